#include "props/props.hpp"
#include "tables/tabset.hpp"

// Placeholder: the argument-pair inversion goes here. It finds nothing.
void PRPPVR(const float*, int&, int&, float*, const float*, const float*, const int*, const int*,
            const int&, const int&, const int&, const int&, const int&, const int&) {
  STATUS.SUBSW = 6;
}
