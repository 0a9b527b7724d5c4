// Design of the methanol tables: the isobars, the points on each, and the
// table set built from the equation of state.
#pragma once

#include <array>

#include "generator/common/tablefile.hpp"

namespace mth {

inline constexpr double T_LOW = 32.0;    // F, the coldest point of every isobar
inline constexpr double T_HIGH = 600.0;  // F, the hottest point of every isobar

// Where the middle point of a three-point part lies, as a fraction of the
// part's temperature span from its cold end. Properties change fastest near
// the saturation line (or the critical isentrope), at the hot end of a liquid
// part and the cold end of a vapour part, so the middle points lean that way;
// these fractions minimise the largest density and enthalpy errors of the
// parabola on most isobars.
inline constexpr double LIQ_MID = 0.6;
inline constexpr double VAP_MID = 0.4;

// Marks the isobar at the equation's own critical pressure (1191.61 psia).
inline constexpr double AT_PC = 0.0;

// One isobar: pressure in psia, and the points of its liquid and vapour parts
// (each part's count includes its end at the saturation line or, above the
// critical pressure, at the critical isentrope).
struct IsobarRow {
  double P;
  int nliq, nvap;
};

// 33 isobars of 6 points (198 in all). The tables hold no isobar between
// 1156.2 psia, from which the library takes the first row as critical, and the
// critical pressure, so the critical row is the critical point itself. Every
// single-isobar look-up needs three points on each part, which uses all 198.
inline constexpr std::array<IsobarRow, tabfmt::METHANOL.NSAT> ISOBARS{{
    {1.0, 3, 3},    {2.0, 3, 3},    {3.0, 3, 3},    {5.0, 3, 3},    {7.5, 3, 3},
    {10.0, 3, 3},   {14.696, 3, 3}, {20.0, 3, 3},   {30.0, 3, 3},   {40.0, 3, 3},
    {50.0, 3, 3},   {60.0, 3, 3},   {80.0, 3, 3},   {100.0, 3, 3},  {125.0, 3, 3},
    {150.0, 3, 3},  {200.0, 3, 3},  {250.0, 3, 3},  {300.0, 3, 3},  {400.0, 3, 3},
    {500.0, 3, 3},  {600.0, 3, 3},  {700.0, 3, 3},  {800.0, 3, 3},  {900.0, 3, 3},
    {1000.0, 3, 3}, {1100.0, 3, 3}, {AT_PC, 3, 3},  {1250.0, 3, 3}, {1500.0, 3, 3},
    {1750.0, 3, 3}, {2000.0, 3, 3}, {2400.0, 3, 3},
}};

// The methanol table set in English units (psia, F, lb/ft3, Btu/lb, Btu/(lb R)).
tablefile::Tables<double> methanol_tables();

}  // namespace mth
