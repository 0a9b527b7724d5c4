// A small table set on which every property is linear in P and T, so that the
// inversion's answers are known exactly: 20 isobars from 10 to 200 psia, the
// critical row at 80 psia, and above it a vapour part that starts on the line
// of constant entropy through the critical point, as on the steam tables.
#pragma once

#include <cmath>
#include <vector>

namespace fx {

inline double D(double p, double t) { return 1.0 + 0.01 * p - 0.0001 * t; }
inline double H(double p, double t) { return 1000.0 + 0.5 * t - 0.05 * p; }
inline double S(double p, double t) { return 2.0 - 0.001 * p + 0.0005 * t; }
// The critical entropy, held exactly by every vapour start above the critical row.
inline constexpr float SC = 2.01f;
// Where the vapour part of an isobar starts: the saturation line up to the
// critical row, then the critical isentrope S = 2.01.
inline double tvap(double p) { return p <= 80.0 ? 100.0 + p : 20.0 + 2.0 * p; }
inline double pres(int j) { return 10.0 * j; }

struct TableSet {
  static constexpr int LDISO = 500, LDSAT = 25;
  // Each table in an allocation of its own, so that the sanitizer sees any
  // access outside it.
  std::vector<float> iso = std::vector<float>(LDISO * 4);
  std::vector<float> sat = std::vector<float>(LDSAT * 8);
  std::vector<int> beg = std::vector<int>(LDSAT), vap = std::vector<int>(LDSAT);
  int nisopt = 0, nsat = 20, jcrit = 8, jhgmax = 8;

  float& I(int r, int c) { return iso[(r - 1) + (c - 1) * LDISO]; }
  float& Sat(int j, int c) { return sat[(j - 1) + (c - 1) * LDSAT]; }
  float I(int r, int c) const { return iso[(r - 1) + (c - 1) * LDISO]; }
  float Sat(int j, int c) const { return sat[(j - 1) + (c - 1) * LDSAT]; }

  TableSet() {
    int r = 0;
    const auto row = [&](double t, double d, double h, double s) {
      ++r;
      I(r, 1) = static_cast<float>(t);
      I(r, 2) = static_cast<float>(d);
      I(r, 3) = static_cast<float>(h);
      I(r, 4) = static_cast<float>(s);
    };
    for (int j = 1; j <= nsat; ++j) {
      const double p = pres(j), tb = tvap(p);
      beg[j - 1] = r + 1;
      for (double t : {tb - 40.0, tb - 20.0}) row(t, 60.0 - 0.01 * t, t - 32.0, 0.001 * t);
      vap[j - 1] = r + 1;
      const double sb = p >= 80.0 ? SC : S(p, tb);
      row(tb, D(p, tb), H(p, tb), sb);
      for (double t = 50.0 * std::floor(tb / 50.0) + 50.0; t <= 800.0; t += 50.0) {
        row(t, D(p, t), H(p, t), S(p, t));
      }
      const double sv[8] = {p, tb, 60.0 - 0.01 * tb, tb - 32.0, 0.001 * tb,
                            D(p, tb), H(p, tb), sb};
      for (int c = 1; c <= 8; ++c) Sat(j, c) = static_cast<float>(sv[c - 1]);
    }
    nisopt = r;
    beg[nsat] = r + 1;
  }
};

}  // namespace fx
