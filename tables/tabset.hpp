// Table set of a tabulated substance and the routines that work on it, on the
// views of tables/view.hpp.
#pragma once

#include <cstdint>

#include "props/core.hpp"
#include "tables/view.hpp"

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the table files hold 32-bit elements");

using Table = TableView<float>;
using Grid = GridView<float>;

// Three-point Lagrange interpolation of columns 1 to M of A (LDA declared rows,
// rows 1 to NPTS in use) at X in column K. Y is (M, 2): values in column 1,
// derivatives (LGRNG1 only; LGRNG leaves 0) in column 2. U nonzero prints
// diagnostics. Status in STATUS.SUBSW (1 success, 2 NPTS < 3, 3 X outside,
// 4 candidate rows not monotonic); STATUS.E, L, LU, H receive the rows used.
void LGRNG(const float& X, float* Y, const int& LDA, const int& M, const int& NPTS,
           const float* A, const int& K, const int& U);
void LGRNG1(const float& X, float* Y, const int& LDA, const int& M, const int& NPTS,
            const float* A, const int& K, const int& U);

// LGRNG without diagnostics for a caller that needs only some columns: where
// LGRNG would succeed, the values it would leave in Y(C(j), 1) for the N
// columns C go to V(j), its rows are kept as LGRNG keeps them for the next
// call, and the result is true. Elsewhere false, with nothing changed: the
// caller then makes the LGRNG call. STATUS is not written. GUESS, when not 0,
// is the row the caller expects to be the first at or beyond X (X between
// rows GUESS - 1 and GUESS of a rising column): the search checks it first,
// with the same result whatever GUESS holds.
bool LGRNGC(const float& X, const int& LDA, const int& NPTS, const float* A, const int& K,
            const int* C, const int& N, float* V, int GUESS = 0);

// The row numbers E, L, LU, H that the look-ups keep for the next call:
// LGRNGW reads them; LGRNGP sets them and publishes them to STATUS as a
// look-up does on its way out.
void LGRNGW(int* ROWS);
void LGRNGP(const int* ROWS);

// Indexes the strictly monotone runs of every column of A (LDA rows, NCOL
// columns), so that LGRNG may search a window within one run by bisection,
// with the same result as its row-by-row search. RUN (LDA, NCOL) is the
// caller's storage; A and RUN must stay unchanged while LGRNG may see A.
void LGRNGX(const float* A, const int& LDA, const int& NCOL, std::uint16_t* RUN);

// Forms 1/Df and 1/Dg of rows 1 to LDSAT of SATTAB into RECIP (LDSAT, 2), the
// caller's storage, for GRIDEV's wet-steam search on that table, which would
// otherwise form them on every call. SATTAB and RECIP must stay unchanged
// while GRIDEV may see SATTAB; a null RECIP forgets the table.
void GRIDEVX(const float* SATTAB, const int& LDSAT, float* RECIP);

// Converts slots 1 to 5 of row IROW between SI and English units in place;
// a slot holding exactly -1.0 is left alone.
void SI2ENG(float* PROPS, const int& IROW, const int& NROWS);
void ENG2SI(float* PROPS, const int& IROW, const int& NROWS);

// Evaluates row IROW of PROPS against a table set. Status in STATUS.SUBSW.
void GRIDEV(float* PROPS, const int& IROW, const int& NROWS, const int& ISI,
            const float* ISOTAB, const float* SATTAB, const int* ISOBEG, const int* ISOVAP,
            const int& LDISO, const int& LDSAT, const int& NISOPT, const int& NSAT,
            const float& PCRIT, const int& JCRIT, const int& JHGMAX);

// Argument-pair inversion: finds P, T, D, H, S (into RESULT(1..5)) of a vapour
// state given by two slots F < L without pressure, GIVEN(1..5) by slot.
// F and L may come back renumbered. SUBSW 6 when no state is found.
void PRPPVR(const float* GIVEN, int& F, int& L, float* RESULT,
            const float* ISOTAB, const float* SATTAB, const int* ISOBEG, const int* ISOVAP,
            const int& LDISO, const int& LDSAT, const int& NISOPT, const int& NSAT,
            const int& JCRIT, const int& JHGMAX);
