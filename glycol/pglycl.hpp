// Propylene glycol from its built-in table.
#pragma once

void PGLYCL(float* PROPS, const int& IROW, const int& NROWS, const int& ISI);
