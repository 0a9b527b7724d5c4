// Three-point Lagrange interpolation with the row choice of the program's
// interpolation routine, in double precision, for measuring the tables: the search
// for the bracketing rows, the candidate set of three or four rows, the third row
// taken beyond the nearer bracketing row (below it on a tie), the exact-match copy.
#pragma once

#include <cmath>
#include <functional>

namespace steamgen {

struct Lagrange {
  int status = 3;  // 1 success, 2 fewer than 3 points, 3 outside, 4 not monotonic
  int E = 0, L = 0, LU = 0, H = 0;
  double y[8] = {};  // interpolated columns 1..m in y[0..m-1]
};

// at(i, c): element of row i (1-based, 1..n) and column c (1-based).
inline Lagrange lagrange(double x, int m, int n, int k, const std::function<double(int, int)>& at) {
  Lagrange r;
  if (n < 3) return r.status = 2, r;
  constexpr double tiny = 1.0e-30;
  auto a = [&](int i) { return at(i, k); };
  bool inc = true;
  if (std::fabs(x - a(1)) < tiny) {
    r.E = 1, r.L = 1, r.H = 3;
    inc = !(x > a(2));
  } else {
    inc = x > a(1);
    for (int i = 2; i <= n && r.L == 0; ++i) {
      if (std::fabs(x - a(i)) < tiny) {
        r.E = i;
        r.L = i < n ? i - 1 : n - 2, r.H = i < n ? i + 1 : n;
      } else if (inc ? x < a(i) : x > a(i)) {
        if (i == n) r.L = n - 2, r.H = n;
        else if (i == 2) r.L = 1, r.H = 3;
        else r.L = i - 2, r.H = i + 1;
      }
    }
    if (r.L == 0) return r.status = 3, r;
  }
  for (int j = r.L + 1; j <= r.H; ++j) {
    const double d = a(j) - a(j - 1);
    if (std::fabs(d) < tiny || (inc ? d <= 0 : d > 0)) {
      r.status = 4;
      for (int c = 1; c <= m; ++c) r.y[c - 1] = at(r.E ? r.E : r.L, c);
      return r;
    }
  }
  r.LU = r.L;
  if (r.H - r.L == 3 && std::fabs(x - a(r.L + 1)) > std::fabs(x - a(r.L + 2))) r.LU = r.L + 1;
  r.status = 1;
  if (r.E) {
    for (int c = 1; c <= m; ++c) r.y[c - 1] = at(r.E, c);
    return r;
  }
  const int i1 = r.LU, i2 = r.LU + 1, i3 = r.LU + 2;
  const double x1 = a(i1), x2 = a(i2), x3 = a(i3);
  const double c1 = (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3));
  const double c2 = (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3));
  const double c3 = (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2));
  for (int c = 1; c <= m; ++c) r.y[c - 1] = c1 * at(i1, c) + c2 * at(i2, c) + c3 * at(i3, c);
  if (k <= m) r.y[k - 1] = x;
  return r;
}

}  // namespace steamgen
