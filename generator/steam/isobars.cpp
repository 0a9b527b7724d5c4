// The design tool's look-ups: the evaluator's own isobar interpolation in
// double precision.
#include "generator/steam/isobars.hpp"

namespace steamgen {

namespace {
template <class T, class Get>
std::vector<T> column_major(int rows, int cols, const Get& get) {
  std::vector<T> v(std::size_t(rows) * std::size_t(cols));
  for (int c = 1; c <= cols; ++c)
    for (int r = 1; r <= rows; ++r) v[std::size_t(r - 1) + std::size_t(c - 1) * std::size_t(rows)] = get(r, c);
  return v;
}
}  // namespace

Isobars::Isobars(const Tables& t)
    : iso_(column_major<double>(t.layout().LDISO, tabfmt::ISO_COLS, [&](int r, int c) { return t.iso(r, c); })),
      sat_(column_major<double>(t.layout().LDSAT, tabfmt::SAT_COLS, [&](int r, int c) { return t.sat(r, c); })),
      beg_(column_major<int>(t.layout().LDSAT, 1, [&](int r, int) { return t.isobeg(r); })),
      vap_(column_major<int>(t.layout().LDSAT, 1, [&](int r, int) { return t.isovap(r); })),
      set_{TableView<double>(iso_.data(), t.layout().LDISO), TableView<double>(sat_.data(), t.layout().LDSAT),
           IntVec(beg_.data()), IntVec(vap_.data()), NISOPT, NSAT, steamgen::jcrit(t), steamgen::jhgmax(t)} {}

Lookup Isobars::sat_at(double P) const {
  const isobars::CoreOps<double> ops;
  const int jc = set_.JCRIT;
  Lookup r;
  if (P < set_.SAT(jc, sat::P)) {
    const isobars::Found f = ops.look(P, r.y.data(), 8, jc, set_.SAT, sat::P);
    r.ok = f.ok, r.E = f.E, r.L = f.L, r.H = f.H;
    return r;
  }
  const isobars::Found f = ops.look(P, r.y.data(), 8, NSAT - jc + 1, set_.SAT.from(jc), sat::P);
  r.ok = f.ok, r.L = f.L + jc - 1, r.H = f.H + jc - 1, r.E = f.E != 0 ? f.E + jc - 1 : 0;
  return r;
}

std::optional<Point> Isobars::at(bool liquid, double P, int s, double x) const {
  const Lookup w = sat_at(P);
  if (!w.ok) return std::nullopt;
  isobars::Work<double> g;
  g.Y = w.y;
  isobars::CoreOps<double> ops;
  isobars::Interpolation<double, isobars::CoreOps<double>> interpolation(set_, g, ops);
  if (!interpolation.isobar({true, w.E, w.L, 0, w.H}, liquid, P, s, x)) return std::nullopt;
  return Point{{g.Y[0], g.Y[1], g.Y[2], g.Y[3], g.Y[4]}};
}

}  // namespace steamgen
