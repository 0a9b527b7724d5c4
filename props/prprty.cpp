#include "dialogue/console.hpp"
#include "glycol/pglycl.hpp"
#include "props/props.hpp"
#include "tables/loaders.hpp"

StatusBlock STATUS;

void PRPRTY(const int& KSUB, float* PROPS, const int& IROW, const int& NROWS, const int& ISI) {
  switch (KSUB) {
    case 3:
      MTHNOL(PROPS, IROW, NROWS, ISI);
      return;
    case 4:
      PGLYCL(PROPS, IROW, NROWS, ISI);
      return;
    case 1: case 2: case 5: case 6: case 7: case 8: case 9:
      con::Stmt().newline().lit("In PRPRTY: Substance code (").integer(KSUB, 1).lit(") invalid.").put();
      con::pause("In PRPRTY at 8501.");
      return;
    default:  // 0, and any code outside 0 to 9
      STMWAT(PROPS, IROW, NROWS, ISI);
      return;
  }
}

void PRPINZ(float* PROPS, const int& IROW, const int& NROWS) {
  const Buffer buf(PROPS, NROWS);
  for (int s = 1; s <= 6; ++s) buf.at(IROW, s) = NOTGIV;
  buf.at(IROW, slot::C) = 0.0f;
}
