// What a table file is: the layout of both substances' files, the columns of
// ISOTAB and SATTAB, which column holds which slot of a property vector, and
// the row numbers derived from SATTAB. The loaders, the evaluator, the
// inversion, the generators and the tests all read this one header; it
// depends on nothing.
//
// A file is its loader's memory area byte for byte: ISOTAB (LDISO x 4), SATTAB
// (LDSAT x 8), ISOBEG and ISOVAP (LDSAT each), one after another, each array
// column by column, every element 4 bytes little-endian, then zeros up to the
// end of the last 1024-byte record.
#pragma once

namespace tabfmt {

inline constexpr int RECORD_BYTES = 1024;
inline constexpr int RECORD_ELEMENTS = RECORD_BYTES / 4;
inline constexpr int ISO_COLS = 4;  // columns of ISOTAB
inline constexpr int SAT_COLS = 8;  // columns of SATTAB

// Sizes of one substance's table set and file.
struct Layout {
  int LDISO;       // declared rows of ISOTAB
  int LDSAT;       // declared rows of SATTAB, ISOBEG and ISOVAP
  int records;     // records of the file
  int NISOPT = 0;  // ISOTAB rows in use (0: not known, no integrity record)
  int NSAT = 0;    // SATTAB rows in use
  float PCRIT = 0.0f;  // psia; the first SATTAB row at or above it is the critical row

  constexpr long table_elements() const {
    return long(ISO_COLS) * LDISO + long(SAT_COLS) * LDSAT + 2L * LDSAT;
  }
  constexpr long file_bytes() const { return long(records) * RECORD_BYTES; }
  // Elements of the last record after ISOVAP.
  constexpr long tail_elements() const { return long(records) * RECORD_ELEMENTS - table_elements(); }
  constexpr bool fits() const {
    return LDISO > 0 && LDSAT > 0 && records > 0 && table_elements() <= long(records) * RECORD_ELEMENTS;
  }
  // Byte offsets of the four arrays in the file.
  constexpr long isotab_offset() const { return 0; }
  constexpr long sattab_offset() const { return 4L * ISO_COLS * LDISO; }
  constexpr long isobeg_offset() const { return sattab_offset() + 4L * SAT_COLS * LDSAT; }
  constexpr long isovap_offset() const { return isobeg_offset() + 4L * LDSAT; }
};

inline constexpr Layout STEAM{7500, 200, 125, 7295, 188, 3208.2f};  // STEAM.BIN, 128000 bytes
inline constexpr Layout METHANOL{250, 40, 6, 198, 33, 1156.2f};     // METHANOL.BIN, 6144 bytes
static_assert(STEAM.fits() && METHANOL.fits());

// Columns of ISOTAB: one row per state of an isobar.
namespace iso {
inline constexpr int T = 1, D = 2, H = 3, S = 4;
}
// Columns of SATTAB: one row per isobar, its saturated liquid (f) and vapour
// (g); above the critical row the two sides of the division.
namespace sat {
inline constexpr int P = 1, T = 2, Df = 3, Hf = 4, Sf = 5, Dg = 6, Hg = 7, Sg = 8;
}

// The ISOTAB column of slot s (T, D, H or S) of a property vector.
constexpr int iso_col(int s) { return s - 1; }
// The SATTAB column of slot s (P to S) on the liquid side, and on the vapour side.
constexpr int liquid_col(int s) { return s; }
constexpr int vapour_col(int s) { return s <= 2 ? s : s + 3; }
static_assert(iso_col(4) == iso::H && liquid_col(3) == sat::Df && vapour_col(5) == sat::Sg &&
              vapour_col(2) == sat::T);

// JCRIT, the critical row: the first row at or above PCRIT (the last row when
// none is). sat(j, c) reads SATTAB.
template <class SatAt>
int jcrit(const SatAt& sat, int nsat, float pcrit) {
  for (int j = 1; j <= nsat; ++j)
    if (sat(j, sat::P) >= pcrit) return j;
  return nsat;
}

// JHGMAX, the row of the saturated vapour's largest enthalpy: the last row
// before Hg first stops rising, at most JCRIT.
template <class SatAt>
int jhgmax(const SatAt& sat, int jcrit) {
  for (int j = 2; j <= jcrit; ++j)
    if (sat(j, sat::Hg) <= sat(j - 1, sat::Hg)) return j - 1;
  return jcrit;
}

}  // namespace tabfmt
