// Look-ups in the steam tables as the program's evaluator makes them, in double
// precision, for measuring the tables against the formulation: along one isobar
// part, and across the isobars around a pressure with the points collected on each.
#pragma once

#include <optional>

#include "generator/steam/lagrange.hpp"
#include "generator/steam/tables.hpp"

namespace steamgen {

struct Point {
  double v[5];  // P, T, D, H, S: the property vector's slots 1 to 5
  double slot(int s) const { return v[s - 1]; }
};

class Isobars {
 public:
  explicit Isobars(const Tables& t);
  int jcrit() const { return jc_; }
  int jhgmax() const { return jhg_; }
  // Part of isobar j: first row and number of rows.
  int first(int j, bool liquid) const { return liquid ? t_.isobeg(j) : t_.isovap(j); }
  int rows(int j, bool liquid) const { return liquid ? t_.isovap(j) - t_.isobeg(j) : t_.isobeg(j + 1) - t_.isovap(j); }

  // The state on part (j, liquid) whose slot s (2..5) has value x.
  Lagrange along(int j, bool liquid, int s, double x) const;
  // The saturation row at pressure P (rows 1..jcrit), or the continuation row above it.
  // Its E, L and H count rows of the whole table.
  Lagrange sat_at(double P) const;
  // The state at pressure P whose slot s has value x, on the given side.
  std::optional<Point> at(bool liquid, double P, int s, double x) const;

 private:
  std::optional<Point> collect(bool liquid, double P, int s, double x, int jl, int jh, bool& short_of_points) const;
  Lagrange sat_rows(double x, int m, int r0, int n, int col) const;
  const Tables& t_;
  int jc_, jhg_;
};

}  // namespace steamgen
