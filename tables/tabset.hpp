// Table set of a tabulated substance and the routines that work on it.
//
// Every table is a caller's 1-based, column-major array addressed in place:
// element (i, j) of a table declared with ld rows lies at (i - 1) + (j - 1) * ld.
#pragma once

#include <cstdint>

#include "props/core.hpp"

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the table files hold 32-bit elements");

// Read-only view of a REAL table (ld, ncol).
class Table {
 public:
  constexpr Table(const float* base, int ld) : base_(base), ld_(ld) {}
  float operator()(int i, int j) const { return base_[(i - 1) + (j - 1) * ld_]; }
  // The same table seen from row `row` on: that row becomes row 1.
  Table from(int row) const { return Table(base_ + (row - 1), ld_); }
  const float* data() const { return base_; }
  int ld() const { return ld_; }

 private:
  const float* base_;
  int ld_;
};

// Writable view of a REAL work array (ld, ncol), such as an interpolation result.
class Grid {
 public:
  constexpr Grid(float* base, int ld) : base_(base), ld_(ld) {}
  float& operator()(int i, int j) const { return base_[(i - 1) + (j - 1) * ld_]; }
  float* data() const { return base_; }

 private:
  float* base_;
  int ld_;
};

// Appends the state (P, T, D, H, S) as the next row of a point table that has
// n rows in use and room for cap.
inline void append_point(const Grid& pts, int& n, int cap, float p, float t, float d, float h, float s) {
  if (n >= cap) return;
  ++n;
  pts(n, slot::P) = p;
  pts(n, slot::T) = t;
  pts(n, slot::D) = d;
  pts(n, slot::H) = h;
  pts(n, slot::S) = s;
}

// How far a given value of slot s (T, D, H or S) may lie beyond the table's
// edge (its lowest or highest isobar, its 32 F or 1500 F end) and still be
// taken as on it: the table's own largest interpolation error away from the
// critical point (D relative to the value x). A temperature is never beyond.
inline float edge_tolerance(int s, float x) {
  switch (s) {
    case slot::D: return 2e-3f * x;
    case slot::H: return 0.35f;
    case slot::S: return 3.5e-4f;
    default: return 0.0f;
  }
}

// Read-only view of an INTEGER vector (ISOBEG, ISOVAP), 1-based.
class IntVec {
 public:
  constexpr explicit IntVec(const int* base) : base_(base) {}
  int operator()(int j) const { return base_[j - 1]; }
  const int* data() const { return base_; }

 private:
  const int* base_;
};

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
// caller then makes the LGRNG call. STATUS is not written.
bool LGRNGC(const float& X, const int& LDA, const int& NPTS, const float* A, const int& K,
            const int* C, const int& N, float* V);

// Indexes the strictly monotone runs of every column of A (LDA rows, NCOL
// columns), so that LGRNG may search a window within one run by bisection,
// with the same result as its row-by-row search. RUN (LDA, NCOL) is the
// caller's storage; A and RUN must stay unchanged while LGRNG may see A.
void LGRNGX(const float* A, const int& LDA, const int& NCOL, std::uint16_t* RUN);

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
