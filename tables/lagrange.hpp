// The interpolation core: three-point Lagrange interpolation of a table's
// columns at a value of one of them, templated on the number type. The
// program's LGRNG and LGRNG1 are its float instance; the generator's design
// tool runs the double instance, so that a design figure is a figure of the
// program's own row choice and arithmetic. Header-only and without
// dependencies. Every sum and product is formed in a fixed order.
#pragma once

#include <cmath>

namespace lagrange {

// Outcome of a look-up, as LGRNG reports it.
enum Status : int { OK = 1, TOO_FEW = 2, OUTSIDE = 3, NOT_MONOTONE = 4 };

// The rows chosen around x: E the row that matches it (0: none), L..H the
// candidate rows, LU the first of the three rows used.
struct Rows {
  int status = OUTSIDE;
  int E = 0, L = 0, LU = 0, H = 0;
  bool increasing = true;
};

// Two abscissae closer than this count as equal; also the zero of the products.
template <class Real>
inline constexpr Real TINY = Real(1.0E-30);

// Candidate rows L..H around X in the column x(1..n), n >= 3: three rows at the
// ends of the column and at an exact match, else four. `first(increasing)`
// gives the first row from 2 on where the row-by-row search may start (2, or
// a row found by bisection on a column known to be monotone); the search
// finds the first row from there that matches X or lies beyond it.
// E and the row numbers keep what `r` held where the search sets none.
template <class Real, class Col, class First>
void candidates(Real X, int n, const Col& x, const First& first, Rows& r) {
  const Real tiny = TINY<Real>;
  r.E = 0;
  if (std::fabs(X - x(1)) < tiny) {
    r.E = 1;
    r.increasing = !(X > x(2));
    r.L = 1;
    r.H = 3;
    r.status = OK;
    return;
  }
  r.increasing = true;
  if (X < x(1)) r.increasing = false;
  if (X > x(1)) r.increasing = true;
  const bool inc = r.increasing;
  for (int I = first(inc); I <= n; ++I) {
    if (std::fabs(X - x(I)) < tiny) {
      r.E = I;
      r.L = I < n ? I - 1 : n - 2;
      r.H = I < n ? I + 1 : n;
      r.status = OK;
      return;
    }
    if ((inc && X < x(I)) || (!inc && X > x(I))) {
      if (I == n) {
        r.L = n - 2;
        r.H = n;
      } else if (I == 2) {
        r.L = 1;
        r.H = 3;
      } else {
        r.L = I - 2;
        r.H = I + 1;
      }
      r.status = OK;
      return;
    }
  }
  r.status = OUTSIDE;
}

// Whether the candidate rows run strictly in the search's direction; if not,
// the set is not usable (NOT_MONOTONE). Else the three rows used: of four
// candidates, the third row lies beyond the bracketing row nearer to X, and
// a tie keeps the lower rows.
template <class Real, class Col>
void choose(Real X, const Col& x, Rows& r) {
  const Real tiny = TINY<Real>;
  for (int J = r.L + 1; J <= r.H; ++J) {
    const bool against = r.increasing ? x(J) <= x(J - 1) : x(J) > x(J - 1);
    if (std::fabs(x(J) - x(J - 1)) < tiny || against) {
      r.status = NOT_MONOTONE;
      return;
    }
  }
  r.LU = r.L;
  if (r.H - r.L == 3) {
    const Real d1 = std::fabs(X - x(r.L + 1));
    const Real d2 = std::fabs(X - x(r.L + 2));
    if (d1 > d2) r.LU = r.L + 1;
  }
}

// Coefficients of the parabola through rows LU..LU+2 at X: values are
// sum c[m] * y(row m), slopes sum e[m] * y(row m). At an exact match (E set)
// the value coefficients are not formed (the matching row is the value).
template <class Real>
struct Weights {
  Real c[3], e[3];
};

template <class Real, class Col>
Weights<Real> weights(Real X, const Col& x, const Rows& r, bool slopes) {
  const Real tiny = TINY<Real>;
  const bool exact = r.E != 0;
  Weights<Real> out{};
  Real xs[3], d[3], w[3], den[3];
  for (int m = 0; m < 3; ++m) {
    xs[m] = x(r.LU + m);
    d[m] = X - xs[m];
  }
  Real P = Real(1);
  for (int m = 0; m < 3; ++m)
    if (std::fabs(d[m]) >= tiny) P = P * d[m];
  for (int m = 0; m < 3; ++m) {
    if (!exact) {
      w[m] = P / d[m];
    } else {
      w[m] = std::fabs(d[m]) <= tiny ? P : Real(0);
    }
  }
  den[0] = (xs[0] - xs[1]) * (xs[0] - xs[2]);
  den[1] = (xs[1] - xs[0]) * (xs[1] - xs[2]);
  den[2] = (xs[2] - xs[0]) * (xs[2] - xs[1]);
  for (int m = 0; m < 3; ++m) out.c[m] = w[m] / den[m];
  if (slopes) {
    for (int m = 0; m < 3; ++m) {
      Real g;
      if (std::fabs(w[m]) >= tiny) {
        // Derivative of the product of (X - xj) over j != m, terms in rising j.
        g = Real(0);
        for (int j = 0; j < 3; ++j)
          if (j != m) g = g + w[m] / d[j];
      } else {
        g = P / d[m];
      }
      out.e[m] = g / den[m];
    }
  }
  return out;
}

// sum k[m] * y(LU + m), in rising m.
template <class Real, class Col>
Real combine(const Real (&k)[3], const Col& y, int LU) {
  Real s = Real(0);
  for (int m = 0; m < 3; ++m) s = s + k[m] * y(LU + m);
  return s;
}

}  // namespace lagrange
