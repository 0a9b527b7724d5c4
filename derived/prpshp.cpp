#include "derived/derived.hpp"

// Placeholder: the specific-heat routine goes here. It computes nothing.
void PRPSHP(const int&, float*, float& CP) { CP = 0.0f; }
