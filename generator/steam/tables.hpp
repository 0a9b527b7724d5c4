// Sizes and columns of the steam tables, in the table-file layout shared by the
// generators.
#pragma once

#include "generator/common/tablefile.hpp"

namespace steamgen {

inline constexpr int NISOPT = 7295;  // ISOTAB rows in use
inline constexpr int NSAT = 188;     // SATTAB rows in use
inline constexpr float PCRIT = 3208.2f;
static_assert(tablefile::STEAM.NISOPT == NISOPT && tablefile::STEAM.NSAT == NSAT);

// Columns of ISOTAB and SATTAB.
namespace iso { inline constexpr int T = 1, D = 2, H = 3, S = 4; }
namespace sat { inline constexpr int P = 1, T = 2, Df = 3, Hf = 4, Sf = 5, Dg = 6, Hg = 7, Sg = 8; }

using Tables = tablefile::Tables<float>;  // as read from the file
using TablesD = tablefile::Tables<double>;  // as the generator fills them

// The critical row as the loader finds it: the first row at or above PCRIT.
template <class Real>
int jcrit(const tablefile::Tables<Real>& t) {
  for (int j = 1; j <= NSAT; ++j)
    if (t.sat(j, sat::P) >= PCRIT) return j;
  return NSAT;
}

}  // namespace steamgen
