// GRIDEV: evaluates one property vector of a tabulated substance from its
// table set, on the saturation line, in the moisture region, and along and
// across the isobars in the single-phase regions (the isobar interpolation).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "dialogue/report.hpp"
#include "props/core.hpp"
#include "tables/format.hpp"
#include "tables/tabset.hpp"

namespace {

namespace iso = tabfmt::iso;
namespace sat = tabfmt::sat;
using tabfmt::iso_col;
using tabfmt::liquid_col;
using tabfmt::vapour_col;

// The table set of the call, as views over the loader's memory.
struct Set {
  Table ISO, SAT;
  IntVec BEG, VAP;
  int NISOPT, NSAT, JCRIT, JHGMAX;
};

// Working storage, one instance for the run.
struct GridevWork {
  std::array<float, 5> GIVEN{};  // slots 1 to 5 after the units-in conversion
  int NGIV = 0;                  // number of given slots
  int F = 0, L = 0;              // first and last given slot
  int ICODE = 0;                 // saturation code
  float XM = 0.0f;               // moisture fraction
  int ICASE = 0;                 // saturation case 0 to 5
  float WMIX = 0.0f;             // mixing value of the lever rule
  std::array<float, 16> Y{};     // result area (8, 2)
  std::array<float, 10> W{};     // point area (5, 2)
  std::array<float, 25> CTBL{};  // collected points (5, 5): P, T, D, H, S
  std::array<float, 20> ETBL{};  // end rows of the window's isobars (4, 5)
  int NPT = 0;                   // points collected
  bool WARM = false;             // densities near the maximum: the warmer twin
  int ROWS = 0, ROW1 = 0, NN = 0;
  int J = 0, JL = 0, JH = 0;
  int ITRACE = 0;  // interpolation trace: LGRNG's diagnostic switch
  int STRACE = 0;  // step trace: a pause after each look-up
};
GridevWork G;

float& y(int s) { return G.Y[s - 1]; }
float& w(int s) { return G.W[s - 1]; }
Grid ctbl() { return Grid(G.CTBL.data(), 5); }

void trace(const char* where) {
  if (G.STRACE != 0) report::pause(where);
}

// What a look-up found: whether it succeeded, and the rows it used (as LGRNG
// reports them on return).
struct Found {
  bool ok;
  int E, L, LU, H;
};

// One look-up: columns 1 to M of the window A (first row passed) at x in column K.
Found look(float x, float* into, int M, int NPTS, const Table& A, int K) {
  LGRNG(x, into, A.ld(), M, NPTS, A.data(), K, G.ITRACE);
  return {STATUS.SUBSW == 1, STATUS.E, STATUS.L, STATUS.LU, STATUS.H};
}

// Never full: one point per isobar of a 4-row window.
void append(float p, float t, float d, float h, float s) { append_point(ctbl(), G.NPT, 5, p, t, d, h, s); }
void append_w() { append(w(1), w(2), w(3), w(4), w(5)); }
// A saturated-vapour point, from the vapour columns of a saturation row in Y.
void append_vapour() { append(y(sat::P), y(sat::T), y(sat::Dg), y(sat::Hg), y(sat::Sg)); }

// Largest density of isobar J's liquid part: water is densest near 39 F, not
// at the 32 F end.
int densest_row(const Set& t, int J) {
  const int r0 = t.BEG(J);
  const int r1 = t.VAP(J) > r0 ? t.VAP(J) - 1 : r0;
  int m = r0;
  for (int r = r0 + 1; r <= r1; ++r)
    if (t.ISO(r, iso::D) > t.ISO(m, iso::D)) m = r;
  return m;
}
float densest(const Set& t, int J) { return t.ISO(densest_row(t, J), iso::D); }

// A density between that of the cold end and the maximum belongs to two
// states of the isobar, one each side of the maximum.
bool two_states(const Set& t, int J, float xL) {
  const int r0 = t.BEG(J);
  return densest_row(t, J) > r0 && xL >= t.ISO(r0, iso::D) && xL <= densest(t, J);
}

// T, D, H, S into `into` where the density of isobar J's liquid part is xL,
// by the forward interpolation D(T) between the coldest pair of neighbouring
// rows whose densities bracket xL, solved by bisection. Near water's density
// maximum D(T) is flat and folds back, so the inverse parabola T(D) through
// three rows can run outside them, below 32 F included.
bool liquid_density(const Set& t, int J, float xL, float* into, bool warm) {
  const int r0 = t.BEG(J), r1 = t.VAP(J) - 1;
  if (r1 - r0 < 2) return false;
  for (int r = warm ? densest_row(t, J) : r0; r < r1; ++r) {
    const float da = t.ISO(r, iso::D), db = t.ISO(r + 1, iso::D);
    if (!(std::min(da, db) <= xL && xL <= std::max(da, db))) continue;
    const Table rows = t.ISO.from(std::clamp(r - 1, r0, r1 - 2));
    float lo = t.ISO(r, iso::T), hi = t.ISO(r + 1, iso::T);
    const bool rises = db > da;
    for (int it = 0; it < 40 && hi - lo > 1e-4f; ++it) {
      const float mid = 0.5f * (lo + hi);
      if (!look(mid, into, 4, 3, rows, iso::T).ok) return false;
      ((into[iso::D - 1] < xL) == rises ? lo : hi) = mid;
    }
    if (!look(0.5f * (lo + hi), into, 4, 3, rows, iso::T).ok) return false;
    into[iso::D - 1] = xL;
    return true;
  }
  return false;
}

// Along the liquid part of isobar J at slot L = xL into `into` (T, D, H, S).
// A density that belongs to two states of the isobar is solved on the branch
// the collection chose; a temperature from a density below the cold end, or,
// around a density maximum inside the part (water near 39 F), outside the
// rows it came from, is found again from the forward interpolation.
bool liquid_along(const Set& t, int J, int L, float xL, float* into, const char* where) {
  const int r0 = t.BEG(J);
  if (L == slot::D && two_states(t, J, xL)) return liquid_density(t, J, xL, into, G.WARM);
  const Found f = look(xL, into, 4, t.VAP(J) - r0, t.ISO.from(r0), iso_col(L));
  trace(where);
  if (L != slot::D) return f.ok;
  if (f.ok && into[iso::T - 1] >= t.ISO(r0, iso::T)) {
    const int u = r0 + f.LU - 1;
    if (!(t.ISO(r0 + 1, iso::D) > t.ISO(r0, iso::D)) || u > r0 + 3) return true;
    if (into[iso::T - 1] >= t.ISO(u, iso::T) && into[iso::T - 1] <= t.ISO(u + 2, iso::T)) return true;
  }
  return liquid_density(t, J, xL, into, G.WARM);
}

// The state on the isotherm at one end of the isobars (the hot end of their
// vapour parts or the cold end of their liquid parts) whose slot L equals xL,
// across the end rows of the window's isobars, into W.
bool end_point(const Set& t, bool hot, int L, float xL) {
  const Grid Er(G.ETBL.data(), 4);
  int n = 0;
  for (int J = G.JL; J <= G.JH && n < 4; ++J) {
    const int row = hot ? t.BEG(J + 1) - 1 : t.BEG(J);
    ++n;
    Er(n, slot::P) = t.SAT(J, sat::P);
    for (int s = slot::T; s <= slot::S; ++s) Er(n, s) = t.ISO(row, iso_col(s));
  }
  const bool found = look(xL, G.W.data(), 5, n, Table(G.ETBL.data(), 4), L).ok;
  trace(hot ? "In GRIDEV @ 2260." : "In GRIDEV @ 1710.");
  return found;
}


// The end point just appended closes the collection above P. When it lands
// at or below P the given value lies beyond the isobars' end at P itself:
// within the table's error of that end it is taken as on it, and the end
// state at P, with the given value, replaces the point.
void close_at_end(const Set& t, bool hot, float P, int L, float xL) {
  const Grid C = ctbl();
  if (G.NPT == 0 || C(G.NPT, slot::P) > P) return;
  if (!end_point(t, hot, slot::P, P)) return;
  if (!(std::fabs(w(L) - xL) <= edge_tolerance(L, xL))) return;
  w(L) = xL;
  for (int c = 1; c <= 5; ++c) C(G.NPT, c) = w(c);
}

// The state at P on the saturation line (the division above the critical
// pressure), on the given side, carrying the given value xL of slot L, into W.
bool line_point(const Set& t, bool liquid, float P, int L, float xL) {
  std::array<float, 16> Z{};
  const bool found = P >= t.SAT(t.JCRIT, sat::P)
                         ? look(P, Z.data(), 8, t.NSAT - t.JCRIT + 1, t.SAT.from(t.JCRIT), sat::P).ok
                         : look(P, Z.data(), 8, t.JCRIT, t.SAT, sat::P).ok;
  if (!found) return false;
  w(slot::P) = P;
  w(slot::T) = Z[sat::T - 1];
  for (int s = slot::D; s <= slot::S; ++s)
    w(s) = Z[static_cast<std::size_t>((liquid ? liquid_col(s) : vapour_col(s)) - 1)];
  w(L) = xL;
  return true;
}

// A saturation or division point stands in where an isobar does not reach
// the value: first, below P, or last, above it. The line's temperature and
// pressure columns are not exact inverses of each other, so within the
// table's resolution of the line the point can come out on the wrong side of
// P, and the cross-isobar look-up could not bracket P. The state is then on
// the line at P within that resolution: that state, with the given value,
// replaces the point.
void keep_side(const Set& t, bool liquid, float P, int L, float xL) {
  if (G.NPT == 0) return;
  const Grid C = ctbl();
  const float p = C(G.NPT, slot::P);
  if (G.NPT == 1 ? p < P : p > P) return;
  if (!line_point(t, liquid, P, L, xL)) return;
  for (int c = 1; c <= 5; ++c) C(G.NPT, c) = w(c);
}

// The saturation or division point that stands in where an isobar does not
// reach the value: SATTAB rows first to first + rows - 1 looked up at xL in
// column col, appended with the vapour columns of the row (`vapour`) or its
// first five, and kept on its side of P.
void stand_in(const Set& t, bool liquid, float P, int L, float xL, bool vapour, int first, int rows,
              int col, const char* where) {
  const bool found = vapour ? look(xL, G.Y.data(), 8, rows, t.SAT.from(first), col).ok
                            : look(xL, G.W.data(), 5, rows, t.SAT.from(first), col).ok;
  trace(where);
  if (!found) return;
  if (vapour) append_vapour();
  else append_w();
  keep_side(t, liquid, P, L, xL);
}

void diagnostics(float P, float xL) {
  if (G.STRACE == 0) return;
  const Grid C = ctbl();
  for (int I = 1; I <= 5; ++I) {
    con::Stmt s;
    s.newline().lit(" I= ").integer(I, 1).lit(" CTBL=");
    for (int c = 1; c <= 5; ++c) s.blanks(1).fixed(C(I, c), 11, 5);
    report::message(s);
  }
  report::message(con::Stmt()
      .newline()
      .lit(" K= ")
      .integer(G.NPT, 1)
      .lit(" NN= ")
      .integer(G.NN, 1)
      .lit(": ROWS= ")
      .integer(G.ROWS, 1)
      .lit(" ROW1= ")
      .integer(G.ROW1, 1)
      .lit(" D(F)= ")
      .fixed(P, 9, 4)
      .lit(" D(L)= ")
      .fixed(xL, 9, 4));
}

// Liquid side: collects the points of slot L = xL on the isobars of the window.
// Returns false on failure.
bool collect_liquid(const Set& t, float P, int L, float xL) {
  for (G.J = G.JL; G.J <= G.JH; ++G.J) {
    const int J = G.J;
    const bool reached = L == slot::D ? xL >= t.SAT(J, sat::Df) : xL <= t.SAT(J, liquid_col(L));
    if (reached) {
      const bool in_range = L == slot::D ? xL <= densest(t, J) : xL >= t.ISO(t.BEG(J), iso_col(L));
      if (!in_range) {
        if (G.NPT == 0) continue;
        // Within a fraction of a degree of 32 F the next isobar may start above
        // the value (H and S of cold water rise with pressure): close the
        // collection with the point on the cold-end isotherm.
        if (G.NPT < 3 && L != slot::D && end_point(t, false, L, xL)) {
          append_w();
          close_at_end(t, false, P, L, xL);
        }
        break;
      }
      if (liquid_along(t, J, L, xL, G.W.data() + 1, "In GRIDEV @ 1700.")) {
        w(slot::P) = t.SAT(J, sat::P);
        append_w();
        continue;
      }
      // A failed look-up (around the density maximum) counts as not reached:
      // its fallback row is no point of the isobar.
    }
    if (G.NPT > 0) {
      if (reached || L != slot::D || J <= t.JCRIT) continue;
      // Above the critical pressure the division's density rises with
      // pressure: the isobars above the state fall short, and its point at the
      // given density closes the collection.
      stand_in(t, true, P, L, xL, false, t.JCRIT, t.NSAT - t.JCRIT + 1, sat::Df, "In GRIDEV @ 1728.");
      break;
    }
    if (L == slot::D ? xL >= t.SAT(t.JCRIT, sat::Df) : xL <= t.SAT(t.JCRIT, liquid_col(L))) {
      stand_in(t, true, P, L, xL, false, 1, t.JCRIT, liquid_col(L), "In GRIDEV @ 1720.");
    } else if (L == slot::D) {
      return false;
    } else {
      stand_in(t, true, P, L, xL, false, t.JCRIT, t.NSAT - t.JCRIT + 1, liquid_col(L), "In GRIDEV @ 1728.");
    }
  }
  return true;
}

// Vapour side: as the liquid side, from the saturated-vapour end of each isobar.
bool collect_vapour(const Set& t, float P, int L, float xL) {
  for (G.J = G.JL; G.J <= G.JH; ++G.J) {
    const int J = G.J;
    const bool reached = L == slot::D ? xL <= t.SAT(J, sat::Dg) : xL >= t.SAT(J, vapour_col(L));
    if (reached) {
      const int hot = t.BEG(J + 1) - 1;
      const bool in_range = L == slot::D ? xL >= t.ISO(hot, iso::D) : xL <= t.ISO(hot, iso_col(L));
      if (!in_range) {
        // Near the hot end the next isobar may end before the value: close the
        // collection with the point on the hot-end isotherm, as the saturated
        // vapour closes it at the other end.
        if (G.NPT < 3 && end_point(t, true, L, xL)) {
          append_w();
          close_at_end(t, true, P, L, xL);
        }
        break;
      }
      const bool found = look(xL, G.W.data() + 1, 4, t.BEG(J + 1) - t.VAP(J), t.ISO.from(t.VAP(J)), iso_col(L)).ok;
      trace("In GRIDEV @ 2240.");
      if (found) {
        w(slot::P) = t.SAT(J, sat::P);
        append_w();
        continue;
      }
    }
    // The isobar falls short: the value lies on its liquid or moisture side.
    if (J > t.JCRIT && L == slot::D) {
      // The division's density rises with pressure, so the isobars below the
      // state fall short: its point at the given density comes first, as the
      // saturated vapour does below the critical pressure.
      if (G.NPT > 0) continue;
      stand_in(t, false, P, L, xL, true, t.JCRIT, t.NSAT - t.JCRIT + 1, sat::Dg, "In GRIDEV @ 2390.");
      continue;
    }
    if (J > t.JCRIT) {
      stand_in(t, false, P, L, xL, false, t.JCRIT, t.NSAT - t.JCRIT + 1, liquid_col(L), "In GRIDEV @ 2390.");
      break;
    }
    // Above the pressure of the Hg maximum the saturated vapour with the
    // given H lies on the falling branch, the maximum's own isobar included.
    if (L == slot::H && (J > t.JHGMAX || (J == t.JHGMAX && P > t.SAT(J, sat::P)))) {
      if (G.NPT > 0) continue;
      stand_in(t, false, P, L, xL, true, t.JHGMAX, t.JCRIT - t.JHGMAX + 1, sat::Hg, "In GRIDEV @ 2310.");
      continue;
    }
    if (L == slot::H) {
      stand_in(t, false, P, L, xL, true, 1, t.JHGMAX, sat::Hg, "In GRIDEV @ 2280.");
      break;
    }
    if (L == slot::T) {
      stand_in(t, false, P, L, xL, true, 1, t.JCRIT, sat::T, "In GRIDEV @ 2330.");
      break;
    }
    if (G.NPT > 0) continue;
    stand_in(t, false, P, L, xL, true, 1, t.JCRIT, vapour_col(L), "In GRIDEV @ 2350.");
  }
  return true;
}

// Near water's density maximum a density belongs to a colder and a warmer
// state of each isobar. The points across the isobars j0..j1 must all be the
// same twin: the colder one, unless an isobar of the window has only the
// warmer one (the density is below that of its 32 F water or of its
// saturated liquid). True for the warmer.
bool warm_twin(const Set& t, int j0, int j1, float xL) {
  bool warm = false;
  for (int J = j0; J <= j1; ++J) {
    const int r0 = t.BEG(J);
    // (An isobar that does not reach the density contributes the saturated
    // liquid, warmer than the maximum on every isobar of the table.)
    if (densest_row(t, J) > r0 && xL <= densest(t, J) && (xL < t.ISO(r0, iso::D) || xL < t.SAT(J, sat::Df)))
      warm = true;
  }
  return warm;
}

// Isobar interpolation at pressure P for slot L = xL on one side, with the
// rows E, L, H of the saturation or continuation look-up at P (rows of the
// whole SATTAB). On success Y(1) to Y(5) hold the state.
bool isobar(const Set& t, const Found& at, bool liquid, float P, int L, float xL) {
  const int JE = at.E;
  G.JL = at.L;
  G.JH = at.H;
  // The rows come from a look-up over the saturation or continuation rows;
  // anything else (a table whose columns do not rise) is refused.
  if (JE < 0 || JE > t.NSAT || G.JL < 1 || G.JH > t.NSAT || G.JH - G.JL < 1 || G.JH - G.JL > 3)
    return false;

  G.WARM = liquid && L == slot::D && warm_twin(t, JE != 0 ? JE : G.JL, JE != 0 ? JE : G.JH, xL);

  if (JE != 0) {
    if (liquid) {
      const bool found = liquid_along(t, JE, L, xL, G.Y.data() + 1, "In GRIDEV @ 1900.");
      y(slot::P) = P;
      return found;
    }
    const bool found = look(xL, G.Y.data() + 1, 4, t.BEG(JE + 1) - t.VAP(JE), t.ISO.from(t.VAP(JE)), iso_col(L)).ok;
    trace("In GRIDEV @ 3060.");
    y(slot::P) = P;
    return found;
  }

  // The saturation look-up sees rows 1 to JCRIT only and the continuation
  // look-up rows JCRIT to NSAT only: a 3-row window that stops at the critical
  // row is extended across it.
  const bool four = G.JH - G.JL == 3;
  if (G.JH == t.JCRIT) {
    if (t.NSAT != t.JCRIT && !four) ++G.JH;
  } else if (G.JL == t.JCRIT) {
    if (!four && G.JL > 1) --G.JL;
  }

  // Below the highest Hg the isobars under its pressure cannot hold the value.
  if (!liquid && L == slot::H && xL < t.SAT(t.JHGMAX, sat::Hg) && P >= t.SAT(t.JHGMAX, sat::P)) {
    while (G.JL < G.JH && t.SAT(G.JL, sat::P) < t.SAT(t.JHGMAX, sat::P)) ++G.JL;
  }

  G.NPT = 0;
  if (!(liquid ? collect_liquid(t, P, L, xL) : collect_vapour(t, P, L, xL))) return false;
  if (G.NPT < 2) return false;

  // Two points at the same pressure (a substitute on a tabulated isobar).
  const Grid C = ctbl();
  G.ROWS = G.NPT;
  G.ROW1 = 1;
  for (int I = 2; I <= G.NPT; ++I) {
    G.NN = C(I, slot::P) > 0.0f && C(I, slot::P) == C(I - 1, slot::P) ? 1 : 0;
    if (G.NN != 0) {
      --G.ROWS;
      if (I == 2) G.ROW1 = 2;
    }
    G.NN = 0;
  }
  diagnostics(P, xL);
  if (G.ROWS < 2) return false;

  if (G.ROWS == 2) {
    // At the edges of the table (between the two lowest isobars next to the
    // saturation line, between the two highest next to the division) only two
    // points exist: the straight line between them, where they lie within 15 %
    // of each other in pressure.
    const int a = G.ROW1, b = G.ROW1 + 1;
    const float pa = C(a, slot::P), pb = C(b, slot::P);
    const float plo = std::min(pa, pb), phi = std::max(pa, pb);
    if (!(plo <= P && P <= phi && phi <= 1.15f * plo) || pa == pb) return false;
    const float f = (P - pa) / (pb - pa);
    for (int s = slot::T; s <= slot::S; ++s) y(s) = C(a, s) + f * (C(b, s) - C(a, s));
    y(slot::P) = P;
  } else {
    const bool found = look(P, G.Y.data(), 5, G.ROWS, Table(G.CTBL.data(), 5).from(G.ROW1), slot::P).ok;
    trace("In GRIDEV @ 7200.");
    if (!found) return false;
  }
  // Never a temperature beyond the ends of the isobars the points came from
  float tlo = t.ISO(t.BEG(G.JL), iso::T), thi = t.ISO(t.BEG(G.JL + 1) - 1, iso::T);
  for (int J = G.JL + 1; J <= G.JH; ++J) {
    tlo = std::min(tlo, t.ISO(t.BEG(J), iso::T));
    thi = std::max(thi, t.ISO(t.BEG(J + 1) - 1, iso::T));
  }
  // (Points that all carry the given temperature interpolate to it within
  // rounding.)
  constexpr float ROUND = 1e-3f;
  if (!(y(slot::T) >= tlo - ROUND && y(slot::T) <= thi + ROUND)) return false;
  y(slot::T) = std::clamp(y(slot::T), tlo, thi);
  y(L) = xL;  // every point carries it
  return true;
}

// Quality (vapour mass fraction) that gives the mixture slot s the value x on
// the saturation row Z (8 columns); for density on specific volumes.
// z(c) reads column c of the row.
template <class Row>
float quality_of(const Row& z, int s, float x) {
  if (s == slot::D) return (1.0f / z(sat::Df) - 1.0f / x) / (1.0f / z(sat::Df) - 1.0f / z(sat::Dg));
  return (x - z(liquid_col(s))) / (z(vapour_col(s)) - z(liquid_col(s)));
}
float quality(const float* Z, int s, float x) {
  return quality_of([&](int c) { return Z[static_cast<std::size_t>(c - 1)]; }, s, x);
}

// Wet steam by two properties without pressure (H,S; D,H; D,S): on the
// saturation line both give the same quality, one equation in the pressure.
// Its root is bracketed between neighbouring SATTAB rows and found by
// bisection on the saturation-line look-up; the saturation row at the root
// is left in Y. False when no row pair brackets a root with the quality in
// 0..1: the state is not wet.
bool wet_pressure(const Set& t, int a, float xa, int b, float xb, float& x) {
  const auto g = [&](const float* row) { return quality(row, a, xa) - quality(row, b, xb); };
  // The bisection needs only the four columns of the two qualities: without
  // the diagnostics it reads them alone, and makes the full look-up only
  // where that one would fail and at the root.
  const int cols[4] = {a == slot::D ? sat::Df : liquid_col(a), a == slot::D ? sat::Dg : vapour_col(a),
                       b == slot::D ? sat::Df : liquid_col(b), b == slot::D ? sat::Dg : vapour_col(b)};
  const auto g_at = [&](float p, float& gp) {
    float v[4], z[8] = {};
    if (G.ITRACE == 0 && LGRNGC(p, t.SAT.ld(), t.JCRIT, t.SAT.data(), sat::P, cols, 4, v)) {
      for (int j = 0; j < 4; ++j) z[cols[j] - 1] = v[j];
      gp = g(z);
      return true;
    }
    if (!look(p, G.Y.data(), 8, t.JCRIT, t.SAT, sat::P).ok) return false;
    gp = g(G.Y.data());
    return true;
  };
  // The qualities on n tabulated rows from J0 on, read in place, each formed
  // as quality_of forms it.
  const auto qualities = [&](int s, float v, int J0, int n, float* q) {
    const float* lo = t.SAT.data() + (J0 - 1) + static_cast<std::ptrdiff_t>(liquid_col(s) - 1) * t.SAT.ld();
    const float* hi = t.SAT.data() + (J0 - 1) + static_cast<std::ptrdiff_t>(vapour_col(s) - 1) * t.SAT.ld();
    if (s == slot::D) {
      for (int i = 0; i < n; ++i) q[i] = (1.0f / lo[i] - 1.0f / v) / (1.0f / lo[i] - 1.0f / hi[i]);
    } else {
      for (int i = 0; i < n; ++i) q[i] = (v - lo[i]) / (hi[i] - lo[i]);
    }
  };
  // The quality varies little and smoothly from one row to the next: a
  // bracket where it lies beyond 0..1 at both rows, by more than its change
  // across the bracket, holds no wet root. Superheated states meet such
  // brackets, and the search is skipped; so is a bracket where the
  // difference of the qualities keeps its sign.
  constexpr int BLOCK = 64;
  float QA[BLOCK + 1], QB[BLOCK + 1];
  int SKIP[BLOCK];
  // Brackets J, J + 1 from J = 1 to JCRIT - 2: the critical row has no quality.
  for (int J0 = 1; J0 + 1 < t.JCRIT; J0 += BLOCK) {
    const int n = std::min(BLOCK, t.JCRIT - 1 - J0);
    qualities(a, xa, J0, n + 1, QA);
    qualities(b, xb, J0, n + 1, QB);
    for (int i = 0; i < n; ++i) {
      const float qlo = QA[i], qhi = QA[i + 1];
      const float glo = qlo - QB[i], ghi = qhi - QB[i + 1];
      const float margin = 0.05f + std::fabs(qhi - qlo);
      const bool beyond = ((qlo > 1.0f + margin) & (qhi > 1.0f + margin)) | ((qlo < -margin) & (qhi < -margin));
      SKIP[i] = beyond | (((glo <= 0.0f) == (ghi <= 0.0f)) & (glo != 0.0f));
    }
    for (int i = 0; i < n; ++i) {
      if (SKIP[i] != 0) continue;
      const int J = J0 + i;
      const float glo = QA[i] - QB[i], ghi = QA[i + 1] - QB[i + 1];
      float plo = t.SAT(J, sat::P), phi = t.SAT(J + 1, sat::P);
      const bool rising = ghi > glo;
      for (int it = 0; it < 40; ++it) {
        const float pm = 0.5f * (plo + phi);
        if (pm <= plo || pm >= phi) break;
        float gm;
        if (!g_at(pm, gm)) return false;
        ((gm < 0.0f) == rising ? plo : phi) = pm;
      }
      if (!look(0.5f * (plo + phi), G.Y.data(), 8, t.JCRIT, t.SAT, sat::P).ok) return false;
      x = quality(G.Y.data(), a, xa);
      if (x >= 0.0f && x <= 1.0f) return true;
    }
  }
  return false;
}

// Status codes of an evaluation.
constexpr int DONE = 1;          // the row holds the state
constexpr int NONE_GIVEN = 3;    // fewer slots given than the case needs
constexpr int TOO_MANY = 4;      // more slots given than the case needs
constexpr int BAD_STATEMENT = 5;  // saturation code and moisture fraction disagree
constexpr int NO_STATE = 6;      // no state of the table has the given values
constexpr int M_WITH_FIVE = 2;   // a moisture fraction beside five given slots

// Saturation case from the code's integer part and the moisture fraction XM
// (negative when not given); XM is set where the code implies it. -1: the two
// disagree.
int saturation_case(int code, float& XM) {
  if (!(XM >= 0.0f)) {
    if (code == 1) XM = 1.0f;
    if (code == 2) XM = 0.0f;
    return code == 0 ? 0 : code == 1 ? 2 : 4;
  }
  if (XM == 0.0f) return code == 0 ? 5 : code == 1 ? -1 : 4;
  if (XM < 1.0f) return code == 0 ? 3 : -1;
  if (XM == 1.0f) return code == 0 ? 1 : code == 1 ? 2 : -1;
  return -1;
}

// Reads the row's given slots, its saturation statement and their count into
// G; DONE when they describe a case GRIDEV evaluates, else the status.
int read_request(const Buffer& b, int IROW) {
  G.NGIV = 0;
  G.F = 0;
  G.L = 0;
  for (int s = slot::P; s <= slot::S; ++s) {
    G.GIVEN[s - 1] = b.at(IROW, s);
    if (G.GIVEN[s - 1] >= 0.0f) {
      ++G.NGIV;
      if (G.F == 0) G.F = s;
      G.L = s;
    }
  }
  if (G.NGIV == 0) return NONE_GIVEN;
  // The code's integer part must be 0, 1 or 2.
  const float code = b.at(IROW, slot::C);
  if (!(code > -1.0f && code < 3.0f)) return BAD_STATEMENT;
  G.ICODE = static_cast<int>(code);
  G.XM = b.at(IROW, slot::M);
  if (G.XM >= 0.0f && G.NGIV == 5) return M_WITH_FIVE;
  G.ICASE = saturation_case(G.ICODE, G.XM);
  if (G.ICASE < 0) return BAD_STATEMENT;
  const int need = (G.ICASE == 2 || G.ICASE == 3 || G.ICASE == 4) ? 1 : 2;
  if (G.NGIV < need) return NONE_GIVEN;
  if (G.NGIV > need) return TOO_MANY;
  // D,S and H,S are decided by S; a single H keeps F = L = 4.
  if ((G.F == slot::D && G.L == slot::S) || G.F == slot::H) std::swap(G.F, G.L);
  return DONE;
}

// One evaluation: the row, the table set, and the request read from the row.
// Each step returns the status the evaluation ends with.
struct Evaluation {
  const Buffer& b;
  int IROW, ISI;
  const Set& t;
  const float *ISOTAB, *SATTAB;
  const int *ISOBEG, *ISOVAP;
  int LDISO, LDSAT;
  int CASE, F, L;
  float xF, xL;

  // Write-out: the state in Y (with the vapour columns for saturated vapour).
  int done(bool vapour) const {
    for (int s = slot::P; s <= slot::S; ++s) b.at(IROW, s) = y(vapour ? vapour_col(s) : s);
    b.at(IROW, slot::M) = G.XM;
    if (ISI != 0) ENG2SI(b.data(), IROW, b.rows());
    return DONE;
  }

  // Wet steam by H,S, D,H or D,S: the mixture at the pressure where both
  // give the same quality, written as the moisture mixing writes it.
  bool wet() const {
    if (CASE != 0 || F < slot::D || L < slot::D) return false;
    float x = 0.0f;
    if (!wet_pressure(t, F, xF, L, xL, x)) return false;
    y(sat::Df) = 1.0f / y(sat::Df);
    y(sat::Dg) = 1.0f / y(sat::Dg);
    for (int s = slot::D; s <= slot::S; ++s) y(s) = y(s) - x * (y(s) - y(vapour_col(s)));
    y(sat::Df) = 1.0f / y(sat::Df);
    y(F) = xF;
    y(L) = xL;
    G.XM = 1.0f - x;
    done(false);
    return true;
  }

  // A pair without pressure: wet steam, or else the argument-pair inversion.
  int handover() const {
    if (wet()) return DONE;
    if (G.F > G.L) std::swap(G.F, G.L);
    G.XM = 0.0f;
    PRPPVR(G.GIVEN.data(), G.F, G.L, G.Y.data(), ISOTAB, SATTAB, ISOBEG, ISOVAP, LDISO, LDSAT,
           t.NISOPT, t.NSAT, t.JCRIT, t.JHGMAX);
    if (STATUS.SUBSW == NO_STATE) return NO_STATE;
    return done(false);
  }

  // Single phase on the liquid or the vapour side of the line, with the
  // rows of the look-up at the first given value.
  int side(bool liquid, const Found& at) const {
    if (liquid ? CASE == 5 : CASE == 1) return NO_STATE;
    G.XM = liquid ? 1.0f : 0.0f;
    if (F == slot::T) return handover();
    if (!isobar(t, at, liquid, xF, L, xL)) return NO_STATE;
    return done(false);
  }

  // Moisture mixing on the saturation row in Y, by M or by the lever-rule value.
  int mixing() const {
    y(sat::Df) = 1.0f / y(sat::Df);
    y(sat::Dg) = 1.0f / y(sat::Dg);
    float x;
    if (CASE == 3) {
      x = 1.0f - G.XM;
    } else {
      x = (y(L) - G.WMIX) / (y(L) - y(vapour_col(L)));
      G.XM = 1.0f - x;
    }
    y(L) = xL;
    for (int s = slot::D; s <= slot::S; ++s)
      if (s != L) y(s) = y(s) - x * (y(s) - y(vapour_col(s)));
    if (L != slot::D) y(sat::Df) = 1.0f / y(sat::Df);
    return done(false);
  }

  int liquid_line() const {
    if (CASE == 5 || CASE == 4) return NO_STATE;
    look(xF, G.Y.data(), 5, t.JCRIT, t.SAT, liquid_col(F));
    trace("In GRIDEV @ 1110.");
    if (CASE == 2) return done(false);
    return handover();
  }

  int vapour_line() const {
    if (CASE == 1) return NO_STATE;
    look(xF, G.Y.data(), 8, t.JCRIT, t.SAT, vapour_col(F));
    trace("In GRIDEV @ 0940.");
    if (CASE == 4) return done(true);
    return handover();
  }

  // Second value a density, against the saturation row in Y.
  int by_density(const Found& at) const {
    const float Df = y(sat::Df), Dg = y(sat::Dg);
    if (xL == Df) {
      if (CASE == 5) return NO_STATE;
      G.XM = 1.0f;
      return done(false);
    }
    if (xL > Df) return side(true, at);
    if (xL < Dg) return side(false, at);
    if (xL == Dg) {
      if (CASE == 1) return NO_STATE;
      G.XM = 0.0f;
      return done(true);
    }
    if (CASE == 5 || CASE == 1) return NO_STATE;
    G.WMIX = 1.0f / xL;  // the lever rule on specific volumes
    return mixing();
  }

  // P or T below the critical point: the saturation row, then the side of the
  // line the second value lies on.
  int saturation() const {
    const Found at = look(xF, G.Y.data(), 8, t.JCRIT, t.SAT, liquid_col(F));
    trace("In GRIDEV @ 1200.");
    if (CASE == 2) return done(false);
    if (CASE == 4) return done(true);
    if (CASE == 3) return mixing();
    if (L == slot::D) return by_density(at);
    if (xL < y(L)) return side(true, at);
    if (xL == y(L)) {
      if (L == slot::T) {
        // P with its saturation temperature leaves the point on the line open.
        if (CASE == 1) return done(false);
        if (CASE == 5) return done(true);
        return NO_STATE;
      }
      if (CASE == 5) return NO_STATE;
      G.XM = 1.0f;
      return done(false);
    }
    if (L == slot::T) return side(false, at);
    if (xL == y(vapour_col(L))) {
      if (CASE == 1) return NO_STATE;
      G.XM = 0.0f;
      return done(true);
    }
    if (xL > y(vapour_col(L))) return side(false, at);
    if (CASE == 5 || CASE == 1) return NO_STATE;
    G.WMIX = xL;
    return mixing();
  }

  // P or T above the critical point: the division between liquid and vapour.
  int continuation() const {
    if (G.NGIV == 1) return NO_STATE;
    if (xF > t.SAT(t.NSAT, liquid_col(F))) return F == slot::P ? NO_STATE : handover();
    Found at = look(xF, G.Y.data(), 5, t.NSAT - t.JCRIT + 1, t.SAT.from(t.JCRIT), liquid_col(F));
    trace("In GRIDEV @ 1040.");
    // Rows of the whole SATTAB from here on, also as published.
    at.L += t.JCRIT - 1;
    at.H += t.JCRIT - 1;
    if (at.E != 0) at.E += t.JCRIT - 1;
    STATUS.L = at.L;
    STATUS.H = at.H;
    STATUS.E = at.E;
    const bool liquid = L == slot::D ? xL > y(sat::Df) : xL < y(L);
    const bool vapour = L == slot::D ? xL < y(sat::Df) : xL > y(L);
    if (liquid) return side(true, at);
    if (vapour) return side(false, at);
    if (CASE == 0) G.XM = 1.0f;
    return done(false);
  }

  // Where the first given value lies against the saturation line decides
  // the way on.
  int run() const {
    const Table& SAT = t.SAT;
    if (F != slot::D) {
      if (xF < SAT(1, liquid_col(F))) return NO_STATE;
      if (xF < SAT(t.JCRIT, liquid_col(F))) return F <= slot::T ? saturation() : liquid_line();
      // The critical point itself, by P or T with either code, or by S as liquid.
      if (xF == SAT(t.JCRIT, liquid_col(F)) && (F <= slot::T ? CASE == 2 || CASE == 4 : F == slot::S && CASE == 2))
        return F <= slot::T ? saturation() : liquid_line();
      if (F == slot::H || CASE == 2) return NO_STATE;
      if (F <= slot::T) return continuation();
      // F = S: an entropy at or above the critical-point Sf.
      if (xF <= SAT(1, sat::Sg)) return vapour_line();
      if (G.NGIV == 1 || CASE == 1) return NO_STATE;
      return handover();
    }
    // F = D: D alone, or the pair D,H.
    if (xF > SAT(1, sat::Df)) return NO_STATE;
    if (xF >= SAT(t.JCRIT, sat::Df)) return liquid_line();
    if (CASE == 2) return NO_STATE;
    if (xF < SAT(1, sat::Dg)) {
      if (G.NGIV == 1 || CASE == 1) return NO_STATE;
      return handover();
    }
    return vapour_line();
  }
};

}  // namespace

void GRIDEV(float* PROPS, const int& IROW, const int& NROWS, const int& ISI, const float* ISOTAB,
            const float* SATTAB, const int* ISOBEG, const int* ISOVAP, const int& LDISO,
            const int& LDSAT, const int& NISOPT, const int& NSAT, const float& /*PCRIT*/,
            const int& JCRIT, const int& JHGMAX) {
  const Buffer b(PROPS, NROWS);
  const Set t{Table(ISOTAB, LDISO), Table(SATTAB, LDSAT), IntVec(ISOBEG), IntVec(ISOVAP),
              NISOPT, NSAT, JCRIT, JHGMAX};
  if (ISI != 0) SI2ENG(PROPS, IROW, NROWS);
  const int request = read_request(b, IROW);
  if (request != DONE) {
    STATUS.SUBSW = request;
    return;
  }
  const Evaluation e{b, IROW, ISI, t, ISOTAB, SATTAB, ISOBEG, ISOVAP, LDISO, LDSAT,
                     G.ICASE, G.F, G.L, G.GIVEN[G.F - 1], G.GIVEN[G.L - 1]};
  STATUS.SUBSW = e.run();
}
