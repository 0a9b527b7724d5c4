// The simple Rankine cycle on the IFC-67 formulation: boiler outlet at
// (P1, T1), isentropic turbine to P2, saturated liquid at P2, isentropic pump
// to P1. Prints h1 s1 h2 M2 h3 h4 and the efficiency (Btu/lb, Btu/lb-R).
//   rankine_reference P1 T1 P2        (psia, F, psia)
#include <cstdio>
#include <cstdlib>

#include "bench/reference.hpp"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const double p1 = std::atof(argv[1]), t1 = std::atof(argv[2]), p2 = std::atof(argv[3]);
  const ref::Point in = ref::at_PT(p1, t1);
  const ref::Point f = ref::at_PM(p2, 1.0), g = ref::at_PM(p2, 0.0);
  const double m2 = (g.S - in.S) / (g.S - f.S);  // liquid fraction at the turbine exhaust
  const ref::Point out = ref::at_PM(p2, m2);
  double t4 = 0;
  if (!ref::T_from_P(p1, ref::S, f.S, false, t4)) return 1;
  const ref::Point pump = ref::at_PT(p1, t4);
  const double eff = ((in.H - out.H) - (pump.H - f.H)) / (in.H - pump.H);
  std::printf("%.6f %.7f %.6f %.7f %.6f %.6f %.7f\n", in.H, in.S, out.H, m2, f.H, pump.H, eff);
  return 0;
}
