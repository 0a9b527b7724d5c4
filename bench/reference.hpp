// Reference states from the IFC-67 library, in the program's English units,
// and the inverse look-ups the engine's argument pairs need, by iteration.
#pragma once

#include "generator/steam/units.hpp"

namespace ref {

enum Quantity : int { P = 1, T = 2, D = 3, H = 4, S = 5 };

// One state: P psia, T F, D lb/ft3, H Btu/lb, S Btu/lb-R.
struct Point {
  double P = 0, T = 0, D = 0, H = 0, S = 0;
  double get(int q) const;
};

// Single-phase state at (P, T), on the side the state lies.
Point at_PT(double P, double T);
// Saturated mixture at P with moisture (liquid fraction) M.
Point at_PM(double P, double M);

// Vapour side of a state: above its saturation temperature below the critical
// pressure, entropy above the critical entropy above it.
bool vapour_side(double P, double T);

// Inverse look-ups by bisection: T on the isobar P where quantity q has the
// value x (on the state's own side), P on the isotherm T where q has the
// value x, and (P, T) where q1 and q2 have the values x1 and x2 on the vapour
// side. Return false when nothing brackets the value.
bool T_from_P(double P, int q, double x, bool vapour, double& T);
bool P_from_T(double T, int q, double x, double& P);
bool PT_from_pair(int q1, double x1, int q2, double x2, double& P, double& T);

}  // namespace ref
