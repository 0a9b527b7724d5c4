#include "glycol/pglycl.hpp"

#include "props/props.hpp"

// Placeholder: the glycol table goes here. It evaluates nothing.
void PGLYCL(float*, const int&, const int&, const int&) { STATUS.SUBSW = 6; }
