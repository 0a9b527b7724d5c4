// Design of the steam table grid: the isobars' pressures and the temperatures of
// their liquid and vapour parts, placed by equidistributing an estimate of the error
// of three-point interpolation; and the tables filled from the formulation.
#pragma once

#include <vector>

#include "generator/steam/tables.hpp"
#include "generator/steam/units.hpp"

namespace steamgen {

struct Isobar {
  double P = 0;                    // psia, a float value
  std::vector<double> Tliq, Tvap;  // float values in F; Tliq.back() == Tvap.front()
};

struct Design {
  std::vector<Isobar> isobars;  // NSAT of them, pressures rising
  int jcrit = 0;                // 1-based row of the critical isobar
};

// Interpolation targets the design aims at, per interval. They weigh the look-ups
// against each other: the whole table is scaled to fill its fixed size, and the
// values are set so that the worst ratio of measured error to the accuracy target
// (0.05 Btu/lb, 0.00005 Btu/lb-R, 0.05 %; 0.03 F for vapour temperatures from H
// and S, 0.15 F from D) is as small as the size allows without the saturation
// line, liquid T from D, the near-critical box or the specific heats getting worse;
// scripts/steam-grid-search measures trial values. S is weighed tighter than its
// target: its errors run higher against the estimate than H's do.
struct Targets {
  double H = 0.0497;   // Btu/lb
  double S = 4.34e-5;  // Btu/(lb R)
  double D = 5e-4;     // relative
  double Tsat = 0.05;  // F, saturation and division temperature across isobars
  // F, temperature looked up along an isobar from density in liquid; and in vapour,
  // along and across the isobars, from density, enthalpy and entropy.
  double TofD = 0.752;
  double TofD_vapour = 0.38;
  double TofH = 0.061, TofS = 0.0473;
  // Node densities times those of the estimate: on the liquid parts, on the parts
  // above the critical pressure, and of the isobars above it.
  double liquid = 0.979, above = 0.982, above_isobars = 1.066;
  // Inside the near-critical box (2900-3600 psia, 650-800 F) the targets are this many
  // times wider, so that the box does not take the points the rest of the range needs.
  // The relaxation stops this far inside the box's edges, so that the three-point
  // windows of states just outside it do not reach the box's wide spacing.
  double box = 18;
  double box_margin_P = 30;  // psia
  double box_margin_T = 12;  // F
};

// Entropy of the critical point, Btu/(lb R): the division isentrope above the critical
// pressure. Its float is the critical row's Sf and Sg, and every continuation row's.
double critical_entropy();

// The end of an isobar's liquid part and start of its vapour part: saturated liquid and
// vapour below the critical pressure, the critical point, or (P, S = Sc) above it.
struct Ends {
  ifc67::English liquid, vapour;
};
Ends isobar_ends(double P);
// The formulation's state on a part of the isobar at pressure P; at the part's end
// temperature it is the end state.
ifc67::English part_state(double P, bool liquid, double T);

Design design_grid(const Targets& targets = {});
// The table set, in double precision: the file image rounds each value to float once.
TablesD build_tables(const Design& d);

}  // namespace steamgen
