// Look-ups of the design tool: the double instance of the program's
// interpolation core (tables/lagrange.hpp), with its row choice and its order
// of operations, on tables read through an accessor.
#pragma once

#include <functional>

#include "tables/lagrange.hpp"

namespace steamgen {

struct Lagrange {
  int status = 3;  // 1 success, 2 fewer than 3 points, 3 outside, 4 not monotonic
  int E = 0, L = 0, LU = 0, H = 0;
  double y[8] = {};  // interpolated columns 1..m in y[0..m-1]
};

// Columns 1 to m of rows 1 to n at x in column k; at(i, c): element of row i
// (1-based, 1..n) and column c (1-based).
inline Lagrange lagrange(double x, int m, int n, int k, const std::function<double(int, int)>& at) {
  Lagrange out;
  if (n < 3) return out.status = lagrange::TOO_FEW, out;
  const auto col = [&](int i) { return at(i, k); };
  lagrange::Rows r;
  lagrange::candidates(x, n, col, [](bool) { return 2; }, r);
  out.E = r.E, out.L = r.L, out.H = r.H;
  if (r.status == lagrange::OUTSIDE) return out.status = lagrange::OUTSIDE, out;
  lagrange::choose(x, col, r);
  if (r.status == lagrange::NOT_MONOTONE) {
    out.status = lagrange::NOT_MONOTONE;
    for (int c = 1; c <= m; ++c) out.y[c - 1] = at(r.E != 0 ? r.E : r.L, c);
    if (r.E == 0 && k <= m) out.y[k - 1] = x;
    return out;
  }
  out.LU = r.LU;
  out.status = lagrange::OK;
  if (r.E != 0) {
    for (int c = 1; c <= m; ++c) out.y[c - 1] = at(r.E, c);
    return out;
  }
  const lagrange::Weights<double> w = lagrange::weights(x, col, r, false);
  for (int c = 1; c <= m; ++c) out.y[c - 1] = lagrange::combine(w.c, [&](int i) { return at(i, c); }, r.LU);
  if (k <= m) out.y[k - 1] = x;
  return out;
}

}  // namespace steamgen
