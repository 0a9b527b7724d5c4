// The evaluator's isobar interpolation as the design tool runs it, in double
// precision on the program's interpolation core: the window of isobars around
// the pressure, on each the point that carries the second value (or the
// saturation or continuation point that stands in for it), and the
// interpolation across them in pressure. The cold end below the density
// maximum, a hot end met with fewer than three points and the top of the
// continuation rows are handled as the evaluator handles them.
#include "generator/steam/isobars.hpp"

#include <algorithm>

namespace steamgen {

Isobars::Isobars(const Tables& t) : t_(t), jc_(steamgen::jcrit(t)), jhg_(steamgen::jhgmax(t)) {}

Lagrange Isobars::sat_rows(double x, int m, int r0, int n, int col) const {
  return lagrange(x, m, n, col, [&](int i, int c) { return double(t_.sat(r0 + i - 1, c)); });
}

Lagrange Isobars::along(int j, bool liquid, int s, double x) const {
  const int r0 = first(j, liquid);
  return lagrange(x, 4, rows(j, liquid), s - 1, [&](int i, int c) { return double(t_.iso(r0 + i - 1, c)); });
}

Lagrange Isobars::sat_at(double P) const {
  if (P < t_.sat(jc_, sat::P)) return sat_rows(P, 8, 1, jc_, 1);
  Lagrange r = sat_rows(P, 8, jc_, NSAT - jc_ + 1, 1);
  r.L += jc_ - 1, r.H += jc_ - 1;
  if (r.E) r.E += jc_ - 1;
  return r;
}

namespace {
Point from_sat(const Lagrange& y, bool vapour) {
  if (vapour) return {{y.y[0], y.y[1], y.y[5], y.y[6], y.y[7]}};
  return {{y.y[0], y.y[1], y.y[2], y.y[3], y.y[4]}};
}
Point from_iso(double P, const Lagrange& y) { return {{P, y.y[0], y.y[1], y.y[2], y.y[3]}}; }
}  // namespace

std::optional<Point> Isobars::collect(bool liquid, double P, int s, double x, int jl, int jh, bool& short_of_points) const {
  Point pts[5];
  int k = 0;
  short_of_points = false;
  auto sat_col = [&](int j, int col) { return double(t_.sat(j, col)); };
  for (int j = jl; j <= jh && k < 5; ++j) {
    const int r0 = first(j, liquid), n = rows(j, liquid);
    if (liquid) {
      const bool reached = s == 3 ? x >= sat_col(j, 3) : x <= sat_col(j, s);
      if (reached) {
        double cold = t_.iso(r0, s - 1);
        if (s == 3)  // water is densest near 39 F, not at the 32 F row
          for (int i = 0; i < n; ++i) cold = std::max(cold, double(t_.iso(r0 + i, 2)));
        const bool in = s == 3 ? x <= cold : x >= cold;
        if (in) {
          const Lagrange y = along(j, true, s, x);
          if (y.status == 1) pts[k++] = from_iso(t_.sat(j, 1), y);
          continue;
        }
        if (k > 0) break;
        continue;
      }
      if (k > 0) continue;
      const bool on_line = s == 3 ? x >= sat_col(jc_, 3) : x <= sat_col(jc_, s);
      if (on_line) {
        pts[k++] = from_sat(sat_rows(x, 5, 1, jc_, s), false);
      } else {
        if (s == 3) return std::nullopt;
        pts[k++] = from_sat(sat_rows(x, 5, jc_, NSAT - jc_ + 1, s), false);
      }
    } else {
      const bool reached = s == 3 ? x <= sat_col(j, 6) : s == 2 ? x >= sat_col(j, 2) : x >= sat_col(j, s + 3);
      if (reached) {
        const double hot = t_.iso(r0 + n - 1, s - 1);
        const bool in = s == 3 ? x >= hot : x <= hot;
        if (!in) {
          short_of_points = k < 3;
          break;
        }
        const Lagrange y = along(j, false, s, x);
        if (y.status == 1) pts[k++] = from_iso(t_.sat(j, 1), y);
        continue;
      }
      if (j > jc_) {  // continuation point: the vapour density column rises over these rows
        pts[k++] = from_sat(sat_rows(x, 8, jc_, NSAT - jc_ + 1, s == 3 ? 6 : s), s == 3);
        break;
      }
      if (s == 4 && j > jhg_) {
        if (k > 0) continue;
        pts[k++] = from_sat(sat_rows(x, 8, jhg_, jc_ - jhg_ + 1, 7), true);
      } else if (s == 4) {
        pts[k++] = from_sat(sat_rows(x, 8, 1, jhg_, 7), true);
        break;
      } else if (s == 2) {
        pts[k++] = from_sat(sat_rows(x, 8, 1, jc_, 2), true);
        break;
      } else {
        if (k > 0) continue;
        pts[k++] = from_sat(sat_rows(x, 8, 1, jc_, s + 3), true);
      }
    }
  }
  if (k < 3) {
    short_of_points = true;
    return std::nullopt;
  }
  int rows = k, row1 = 1;
  for (int i = 2; i <= k; ++i)
    if (pts[i - 1].v[0] > 0 && pts[i - 1].v[0] == pts[i - 2].v[0]) {
      --rows;
      if (i == 2) row1 = 2;
    }
  if (rows < 3) return std::nullopt;
  const Lagrange y = lagrange(P, 5, rows, 1, [&](int i, int c) { return pts[row1 + i - 2].v[c - 1]; });
  if (y.status != 1) return std::nullopt;
  return Point{{y.y[0], y.y[1], y.y[2], y.y[3], y.y[4]}};
}

std::optional<Point> Isobars::at(bool liquid, double P, int s, double x) const {
  const Lagrange w = sat_at(P);
  if (w.status != 1) return std::nullopt;
  if (w.E) {
    const Lagrange y = along(w.E, liquid, s, x);
    if (y.status != 1) return std::nullopt;
    return from_iso(P, y);
  }
  int jl = w.L, jh = w.H;
  if (jh == jc_) {
    if (NSAT != jc_ && jh - jl != 3) ++jh;
  } else if (jl == jc_) {
    if (jh - jl != 3) --jl;
  } else if (jh == NSAT && jh - jl != 3) {
    --jl;
  }
  if (!liquid && s == 4 && x < t_.sat(jhg_, sat::Hg) && P >= t_.sat(jhg_, sat::P))
    while (t_.sat(jl, sat::P) < t_.sat(jhg_, sat::P)) ++jl;
  // A window whose upper isobars end before the value is moved down, one isobar at a
  // time, so that three points are found below it.
  for (int shift = 0; shift <= (liquid ? 0 : 3) && jl - shift >= 1; ++shift) {
    bool short_of_points = false;
    const auto r = collect(liquid, P, s, x, jl - shift, jh - shift, short_of_points);
    if (r || !short_of_points) return r;
  }
  return std::nullopt;
}

}  // namespace steamgen
