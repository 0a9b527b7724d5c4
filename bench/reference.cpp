#include "bench/reference.hpp"

#include <cmath>

namespace ref {

namespace {

constexpr double PLO = 0.12, PHI = 5000.0, TLO = 32.0, THI = 1500.0;

double Pcrit() { return ifc67::Pa_to_psia(ifc67::critical().p); }
double Tcrit() { return ifc67::K_to_F(ifc67::critical().T); }
double Scrit() { return ifc67::critical().s / ifc67::JkgK_per_BtulbR; }

Point from(const ifc67::English& e) { return {e.P, e.T, e.D, e.H, e.S}; }

double Tsat(double P) { return ifc67::K_to_F(ifc67::Ts_p(ifc67::psia_to_Pa(P))); }

// Root of f on [a, b] by false position with the Illinois modification
// (superlinear, and it keeps the bracket); false when f does not change sign.
template <class F>
bool bisect(F f, double a, double b, double& x) {
  double fa = f(a), fb = f(b);
  if (!(fa * fb <= 0.0)) return false;
  int side = 0;
  double last = a;
  for (int i = 0; i < 100; ++i) {
    x = (a * fb - b * fa) / (fb - fa);
    if (!(x > a && x < b)) x = 0.5 * (a + b);
    const double fx = f(x);
    if (fx == 0.0 || std::fabs(x - last) < 1e-10 * (std::fabs(x) + 1e-3)) return true;
    last = x;
    if ((fx < 0.0) == (fa < 0.0)) {
      a = x;
      fa = fx;
      if (side == -1) fb *= 0.5;
      side = -1;
    } else {
      b = x;
      fb = fx;
      if (side == 1) fa *= 0.5;
      side = 1;
    }
  }
  return true;
}

}  // namespace

double Point::get(int q) const {
  switch (q) {
    case ref::P: return P;
    case ref::T: return T;
    case ref::D: return D;
    case ref::H: return H;
    default: return S;
  }
}

Point at_PT(double P, double T) { return from(ifc67::english_PT(P, T)); }

Point at_PM(double P, double M) {
  const auto sat = ifc67::saturation_p(ifc67::psia_to_Pa(P));
  const auto f = ifc67::to_english(sat.liquid), g = ifc67::to_english(sat.vapour);
  Point p;
  p.P = P;
  p.T = f.T;
  p.D = 1.0 / (M * f.V + (1.0 - M) * g.V);
  p.H = M * f.H + (1.0 - M) * g.H;
  p.S = M * f.S + (1.0 - M) * g.S;
  return p;
}

bool vapour_side(double P, double T) {
  if (P < Pcrit()) return T > Tsat(P);
  return at_PT(P, T).S > Scrit();
}

bool T_from_P(double P, int q, double x, bool vapour, double& T) {
  double lo = TLO, hi = THI;
  if (P < Pcrit()) {
    const double ts = Tsat(P);
    if (vapour) lo = ts + 1e-9; else hi = ts - 1e-9;
  }
  return bisect([&](double t) { return at_PT(P, t).get(q) - x; }, lo, hi, T);
}

bool P_from_T(double T, int q, double x, double& P) {
  // Along the isotherm on the vapour side: from the lowest pressure up to the
  // saturation pressure, or to the top of the range above the critical point.
  double hi = PHI;
  if (T < Tcrit()) hi = ifc67::Pa_to_psia(ifc67::ps_T(ifc67::F_to_K(T))) * (1 - 1e-9);
  double lp = 0;
  if (!bisect([&](double l) { return at_PT(std::exp(l), T).get(q) - x; }, std::log(PLO), std::log(hi), lp))
    return false;
  P = std::exp(lp);
  return true;
}

bool PT_from_pair(int q1, double x1, int q2, double x2, double& P, double& T) {
  // For each pressure, the temperature that gives q1; then the pressure at
  // which q2 comes out right.
  auto miss = [&](double l) {
    double t = 0;
    const double p = std::exp(l);
    if (!T_from_P(p, q1, x1, true, t)) return std::nan("");
    return at_PT(p, t).get(q2) - x2;
  };
  // Scan for a bracket on a logarithmic grid, then bisect inside it.
  const int n = 16;
  double a = std::log(PLO), fa = miss(a);
  for (int i = 1; i <= n; ++i) {
    const double b = std::log(PLO) + (std::log(PHI) - std::log(PLO)) * i / n;
    const double fb = miss(b);
    if (std::isfinite(fa) && std::isfinite(fb) && fa * fb <= 0.0) {
      double l = 0;
      if (!bisect(miss, a, b, l)) return false;
      P = std::exp(l);
      return T_from_P(P, q1, x1, true, T);
    }
    a = b;
    fa = fb;
  }
  return false;
}

}  // namespace ref
