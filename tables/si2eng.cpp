// SI/English conversion of slots 1 to 5 of a property vector, in place.
#include <array>

#include "props/core.hpp"
#include "tables/tabset.hpp"

namespace {

// SI units per English unit: kPa/psia, K/R, (kg/m3)/(lb/ft3), (kJ/kg)/(Btu/lb),
// (kJ/kg-K)/(Btu/lb-R). The temperature factor is one unit in the last place
// below the float nearest to 5/9; results depend on it (100 C -> 212.00002 F).
constexpr std::array<float, 5> FACTOR = {6.8947573f, 0.5555555f, 16.018463f, 2.326f, 4.1868f};
constexpr float TZERO = 32.0f;    // added going to English
constexpr float TZERON = -32.0f;  // added going to SI

}  // namespace

void SI2ENG(float* PROPS, const int& IROW, const int& NROWS) {
  const Buffer buf(PROPS, NROWS);
  for (int s = 1; s <= 5; ++s) {
    float& v = buf.at(IROW, s);
    if (v != NOTGIV) v = v / FACTOR[s - 1];
  }
  float& t = buf.at(IROW, slot::T);
  if (t != NOTGIV) t = t + TZERO;
}

void ENG2SI(float* PROPS, const int& IROW, const int& NROWS) {
  const Buffer buf(PROPS, NROWS);
  float& t = buf.at(IROW, slot::T);
  if (t != NOTGIV) t = t + TZERON;
  for (int s = 1; s <= 5; ++s) {
    float& v = buf.at(IROW, s);
    if (v != NOTGIV) v = FACTOR[s - 1] * v;
  }
}
