#include "props/core.hpp"

StatusBlock STATUS;

void PRPINZ(float* PROPS, const int& IROW, const int& NROWS) {
  const Buffer buf(PROPS, NROWS);
  for (int s = 1; s <= 6; ++s) buf.at(IROW, s) = NOTGIV;
  buf.at(IROW, slot::C) = 0.0f;
}
