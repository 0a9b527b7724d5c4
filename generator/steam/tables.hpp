// Sizes and columns of the steam tables, in the table-file layout shared by the
// generators and the program (tables/format.hpp).
#pragma once

#include "generator/common/tablefile.hpp"
#include "tables/format.hpp"

namespace steamgen {

inline constexpr int NISOPT = tabfmt::STEAM.NISOPT;  // ISOTAB rows in use
inline constexpr int NSAT = tabfmt::STEAM.NSAT;      // SATTAB rows in use
inline constexpr float PCRIT = tabfmt::STEAM.PCRIT;

// Columns of ISOTAB and SATTAB.
namespace iso = tabfmt::iso;
namespace sat = tabfmt::sat;

using Tables = tablefile::Tables<float>;  // as read from the file
using TablesD = tablefile::Tables<double>;  // as the generator fills them

// The critical row as the loader finds it, and the row of the Hg maximum.
template <class Real>
int jcrit(const tablefile::Tables<Real>& t) {
  return tabfmt::jcrit([&](int j, int c) { return t.sat(j, c); }, NSAT, PCRIT);
}
template <class Real>
int jhgmax(const tablefile::Tables<Real>& t) {
  return tabfmt::jhgmax([&](int j, int c) { return t.sat(j, c); }, jcrit(t));
}

}  // namespace steamgen
