// Look-ups in the steam tables as the program's evaluator makes them, for
// measuring the tables against the formulation: the double instance of the
// program's isobar interpolation (tables/isobar_core.hpp) on a double copy of
// the tables read from the file.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "generator/steam/tables.hpp"
#include "tables/isobar_core.hpp"

namespace steamgen {

struct Point {
  double v[5];  // P, T, D, H, S: the property vector's slots 1 to 5
  double slot(int s) const { return v[s - 1]; }
};

// A look-up's result: columns 1 to m in y[0..m-1]; E, L, H rows of the table.
struct Lookup {
  bool ok = false;
  int E = 0, L = 0, H = 0;
  std::array<double, 16> y{};
};

class Isobars {
 public:
  explicit Isobars(const Tables& t);
  int jcrit() const { return set_.JCRIT; }
  int jhgmax() const { return set_.JHGMAX; }
  // Part of isobar j: first row and number of rows.
  int first(int j, bool liquid) const { return liquid ? set_.BEG(j) : set_.VAP(j); }
  int rows(int j, bool liquid) const { return liquid ? set_.VAP(j) - set_.BEG(j) : set_.BEG(j + 1) - set_.VAP(j); }

  // The saturation row at pressure P (rows 1..jcrit), or the continuation row
  // above it, as the evaluator looks it up. Its E, L and H count rows of the
  // whole table.
  Lookup sat_at(double P) const;
  // The state at pressure P whose slot s (2..5) has value x, on the given
  // side, by the evaluator's isobar interpolation.
  std::optional<Point> at(bool liquid, double P, int s, double x) const;

 private:
  std::vector<double> iso_, sat_;
  std::vector<int> beg_, vap_;
  isobars::TableSet<double> set_;
};

}  // namespace steamgen
