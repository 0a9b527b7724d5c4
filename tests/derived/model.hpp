// A model substance in place of the property library, for testing where the
// specific-heat routines put their points. It answers every pair they ask for
// in closed form and records each request.
//
//   saturation line  Tsat = 50 + 0.2 P up to Pc = 3000 psia (650 F)
//   vapour           ideal gas D = P / (0.5 (T + 460)),  U = 1000 + 0.4 T + 1e-4 T^2
//   liquid           D = 60 - 0.01 (T - 32) + 1e-3 P,     U = (T - 32) + 1e-4 (T - 32)^2
//                    (isochores rise 10 psi per F)
//   above Pc         vapour side from Tb = 650 + 0.01 (P - 3000), the critical isentrope
//   entropy          0.5 for liquid, 1.5 for vapour (Sc = 1.0)
//   range            32 to 1500 F, 0.12 to 5000 psia; outside it status 6.
#pragma once

#include <array>
#include <vector>

namespace model {

inline constexpr float PC = 3000.0f, SC = 1.0f, PNEXT = 4900.0f, PROW2 = 0.2f;
inline constexpr double R = 0.5, PVBTU = 144.0 / 778.16;

double tsat(double p);
double psat(double t);
double tb(double p);  // critical isentrope above Pc
double dg(double t);  // saturated vapour density
double dliq(double p, double t);
double uvap(double t);
double uliq(double t);
double cv_vap(double t);
double cv_liq(double t);
double cp_vap(double t);
double cp_liq(double p, double t);

// One request as it reached PRPRTY: the seven slots given.
struct Call {
  std::array<float, 7> in;
};
// Everything the fake has seen and what it is told to do.
struct Fake {
  std::vector<Call> calls;
  int fail_call = 0;       // this request (counted from 1) returns status 6
  int fail_from = 0;       // this request and every later one return status 6
  double hscale = 1.0;     // multiplies the temperature dependence of H and U
  void reset();
};
extern Fake FAKE;

// Fills slots 1 to 7 of the state the model gives at (p, t) on one side.
std::array<float, 7> state_pt(double p, double t);

}  // namespace model
