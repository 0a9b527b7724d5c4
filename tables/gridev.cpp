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
#include "tables/isobar_core.hpp"
#include "tables/tabset.hpp"

namespace {

namespace iso = tabfmt::iso;
namespace sat = tabfmt::sat;
using tabfmt::iso_col;
using tabfmt::liquid_col;
using tabfmt::vapour_col;

// The table set of the call, as views over the loader's memory.
using Set = isobars::TableSet<float>;
using isobars::Found;

// Working storage, one instance for the run: the isobar interpolation's (its
// result area Y is also the evaluation's) and the request's.
struct GridevWork : isobars::Work<float> {
  std::array<float, 5> GIVEN{};  // slots 1 to 5 after the units-in conversion
  int NGIV = 0;                  // number of given slots
  int F = 0, L = 0;              // first and last given slot
  int ICODE = 0;                 // saturation code
  float XM = 0.0f;               // moisture fraction
  int ICASE = 0;                 // saturation case 0 to 5
  float WMIX = 0.0f;             // mixing value of the lever rule
  int ITRACE = 0;  // interpolation trace: LGRNG's diagnostic switch
  int STRACE = 0;  // step trace: a pause after each look-up
};
GridevWork G;

float& y(int s) { return G.Y[s - 1]; }
Grid ctbl() { return Grid(G.CTBL.data(), 5); }

void trace(const char* where) {
  if (G.STRACE != 0) report::pause(where);
}

// One look-up: columns 1 to M of the window A (first row passed) at x in column K.
Found look(float x, float* into, int M, int NPTS, const Table& A, int K) {
  LGRNG(x, into, A.ld(), M, NPTS, A.data(), K, G.ITRACE);
  return {STATUS.SUBSW == 1, STATUS.E, STATUS.L, STATUS.LU, STATUS.H};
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

// The program's look-ups, step trace and diagnostics for the isobar
// interpolation.
struct ProgramOps {
  Found look(float x, float* into, int M, int NPTS, const Table& A, int K) const {
    return ::look(x, into, M, NPTS, A, K);
  }
  // Without the interpolation trace, the lean look-up of the one column.
  bool value(float x, float* into, int M, int NPTS, const Table& A, int K, int C, float& v) const {
    if (G.ITRACE == 0 && LGRNGC(x, A.ld(), NPTS, A.data(), K, &C, 1, &v)) return true;
    const bool ok = ::look(x, into, M, NPTS, A, K).ok;
    v = into[C - 1];
    return ok;
  }
  void trace(const char* where) const { ::trace(where); }
  void diagnostics(const isobars::Work<float>&, float P, float xL) const { ::diagnostics(P, xL); }
};

// Isobar interpolation at pressure P for slot L = xL on one side, with the
// rows of the saturation or continuation look-up at P; the state in Y.
bool isobar(const Set& t, const Found& at, bool liquid, float P, int L, float xL) {
  const ProgramOps ops;
  return isobars::Interpolation<float, const ProgramOps>(t, G, ops).isobar(at, liquid, P, L, xL);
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

// Reciprocals of the saturated densities of the tables GRIDEVX has seen.
struct Reciprocals {
  const float* sat = nullptr;
  int ld = 0;
  const float* inv = nullptr;  // (ld, 2): 1/Df, 1/Dg
};
std::array<Reciprocals, 4> RECIPS;

// 1/Df and 1/Dg of the rows of SATTAB, or null when they were not formed.
const float* reciprocals(const Table& SAT) {
  for (const Reciprocals& r : RECIPS)
    if (r.sat == SAT.data() && r.ld == SAT.ld()) return r.inv;
  return nullptr;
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
  int above = 0;  // the row above the bracket searched: the look-up's first row beyond p
  const auto g_at = [&](float p, float& gp) {
    float v[4], z[8] = {};
    if (G.ITRACE == 0 && LGRNGC(p, t.SAT.ld(), t.JCRIT, t.SAT.data(), sat::P, cols, 4, v, above)) {
      for (int j = 0; j < 4; ++j) z[cols[j] - 1] = v[j];
      gp = g(z);
      return true;
    }
    if (!look(p, G.Y.data(), 8, t.JCRIT, t.SAT, sat::P).ok) return false;
    gp = g(G.Y.data());
    return true;
  };
  // The qualities on n tabulated rows from J0 on, read in place, each formed
  // as quality_of forms it (a density's from the reciprocals formed at the
  // load where there are, the same floats).
  const float* inv = reciprocals(t.SAT);
  const auto qualities = [&](int s, float v, int J0, int n, float* q) {
    const float* lo = t.SAT.data() + (J0 - 1) + static_cast<std::ptrdiff_t>(liquid_col(s) - 1) * t.SAT.ld();
    const float* hi = t.SAT.data() + (J0 - 1) + static_cast<std::ptrdiff_t>(vapour_col(s) - 1) * t.SAT.ld();
    if (s == slot::D && inv != nullptr) {
      const float* rf = inv + (J0 - 1);
      const float* rg = rf + t.SAT.ld();
      const float rv = 1.0f / v;
      for (int i = 0; i < n; ++i) q[i] = (rf[i] - rv) / (rf[i] - rg[i]);
    } else if (s == slot::D) {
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
    int searched = 0;  // brackets of the block to search
    for (int i = 0; i < n; ++i) {
      const float qlo = QA[i], qhi = QA[i + 1];
      const float glo = qlo - QB[i], ghi = qhi - QB[i + 1];
      const float margin = 0.05f + std::fabs(qhi - qlo);
      const bool beyond = ((qlo > 1.0f + margin) & (qhi > 1.0f + margin)) | ((qlo < -margin) & (qhi < -margin));
      SKIP[i] = beyond | (((glo <= 0.0f) == (ghi <= 0.0f)) & (glo != 0.0f));
      searched += 1 - SKIP[i];
    }
    for (int i = 0; i < n && searched > 0; ++i) {
      if (SKIP[i] != 0) continue;
      --searched;
      const int J = J0 + i;
      const float glo = QA[i] - QB[i], ghi = QA[i + 1] - QB[i + 1];
      float plo = t.SAT(J, sat::P), phi = t.SAT(J + 1, sat::P);
      const bool rising = ghi > glo;
      above = J + 1;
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

// Water is densest near 39 F. A density close to the maximum belongs to two
// temperatures of an isobar, one each side of it, and at the maximum to one;
// the isobar interpolation looks densities up between tabulated points and
// across isobars whose maxima differ, and misses densities within about 1e-4
// of the maximum at the given pressure (at high pressure the maximum is the
// 32 F end). Such a request is solved on the forward interpolation D(T) at
// the given pressure, which the P,T requests use: the colder of the two
// states, or the warmer where the colder one would lie below the tables'
// cold end, or the state of the maximum itself for a density above it by no
// more than the tables' error.
template <class Density>
class DensityMaximum {
 public:
  // Relative error of the tables' densities around the maximum.
  static constexpr float TOLERANCE = 1e-5f;
  // Densities this far below the maximum, relative, are served here; the
  // isobar interpolation finds those further from it.
  static constexpr float BAND = 3e-4f;

  // density(T): the liquid density at the given pressure, 0 where none.
  DensityMaximum(float cold, Density& density) : cold_(cold), density_(density) {}

  // The temperature of the state with density D; false when the forward
  // interpolation has no such state near the maximum.
  bool solve(float D, float& T) {
    const float warm = cold_ + SPAN;
    const float Tmax = maximum(cold_, warm);
    const float Dmax = density_(Tmax);
    if (!(Dmax > 0.0f) || !(D <= Dmax * (1.0f + TOLERANCE)) || !(D >= Dmax * (1.0f - BAND))) return false;
    if (D >= Dmax) {
      T = Tmax;
      return true;
    }
    if (density_(cold_) <= D) return bisect(cold_, Tmax, D, true, T);
    return density_(warm) < D && bisect(Tmax, warm, D, false, T);
  }

 private:
  static constexpr float SPAN = 20.0f;        // F above the cold end searched
  static constexpr float RESOLUTION = 1e-2f;  // F, well inside what a density fixes there

  // Golden-section search for the largest density on lo..hi.
  float maximum(float lo, float hi) {
    constexpr float R = 0.618034f;
    float a = hi - R * (hi - lo), b = lo + R * (hi - lo);
    float da = density_(a), db = density_(b);
    for (int it = 0; it < 60 && hi - lo > RESOLUTION; ++it) {
      if (da < db) {
        lo = a, a = b, da = db;
        b = lo + R * (hi - lo), db = density_(b);
      } else {
        hi = b, b = a, db = da;
        a = hi - R * (hi - lo), da = density_(a);
      }
    }
    return 0.5f * (lo + hi);
  }

  // Bisection for D on lo..hi, where the density rises (or falls) with T.
  bool bisect(float lo, float hi, float D, bool rises, float& T) {
    for (int it = 0; it < 60 && hi - lo > RESOLUTION; ++it) {
      const float mid = 0.5f * (lo + hi);
      const float d = density_(mid);
      if (!(d > 0.0f)) return false;
      ((d < D) == rises ? lo : hi) = mid;
    }
    T = 0.5f * (lo + hi);
    return true;
  }

  float cold_;
  Density& density_;
};

// A P,D request the isobar interpolation refused, solved next to the density
// maximum: P,T evaluations in English units find the temperature, and the
// last one, at that temperature, is the result. A request refused after all
// is left as the isobar interpolation left it.
void near_density_maximum(const Buffer& b, int IROW, int ISI, const Set& t, const float* ISOTAB,
                          const float* SATTAB, const int* ISOBEG, const int* ISOVAP, int LDISO, int LDSAT) {
  const float P = G.GIVEN[slot::P - 1], D = G.GIVEN[slot::D - 1];
  const StatusBlock refused = STATUS;
  std::array<float, NSLOT> given_row{};
  for (int s = 1; s <= NSLOT; ++s) given_row[s - 1] = b.at(IROW, s);
  const auto forward = [&](float T, const Buffer& row, int r) {
    row.at(r, slot::T) = T;
    row.at(r, slot::D) = NOTGIV;
    if (read_request(row, r) != DONE) return 0.0f;
    const Evaluation f{row, r, 0, t, ISOTAB, SATTAB, ISOBEG, ISOVAP, LDISO, LDSAT,
                       G.ICASE, G.F, G.L, G.GIVEN[G.F - 1], G.GIVEN[G.L - 1]};
    // Only a liquid state counts: above the saturation temperature the density drops away.
    return f.run() == DONE && row.at(r, slot::M) == 1.0f ? row.at(r, slot::D) : 0.0f;
  };
  const auto density = [&](float T) {
    PropBuffer<1> scratch{};
    const Buffer row(scratch.data(), 1);
    for (int s = 1; s <= NSLOT; ++s) row.at(1, s) = NOTGIV;
    row.at(1, slot::P) = P;
    row.at(1, slot::C) = 0.0f;
    return forward(T, row, 1);
  };
  float T = 0.0f;
  if (!DensityMaximum(t.ISO(t.BEG(1), iso::T), density).solve(D, T) || !(forward(T, b, IROW) > 0.0f)) {
    for (int s = 1; s <= NSLOT; ++s) b.at(IROW, s) = given_row[s - 1];
    STATUS = refused;
    return;
  }
  b.at(IROW, slot::D) = D;
  if (ISI != 0) ENG2SI(b.data(), IROW, b.rows());
  STATUS.SUBSW = DONE;
}

}  // namespace

void GRIDEVX(const float* SATTAB, const int& LDSAT, float* RECIP) {
  if (RECIP == nullptr) {
    for (Reciprocals& r : RECIPS)
      if (r.sat == SATTAB) r = Reciprocals{};
    return;
  }
  const Table SAT(SATTAB, LDSAT);
  for (int J = 1; J <= LDSAT; ++J) {
    RECIP[J - 1] = 1.0f / SAT(J, sat::Df);
    RECIP[LDSAT + J - 1] = 1.0f / SAT(J, sat::Dg);
  }
  Reciprocals* slot = nullptr;
  for (Reciprocals& r : RECIPS)
    if (r.sat == SATTAB || (slot == nullptr && r.sat == nullptr)) slot = &r;
  if (slot == nullptr) slot = &RECIPS.back();
  *slot = Reciprocals{SATTAB, LDSAT, RECIP};
}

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
  if (STATUS.SUBSW != NO_STATE || G.ICASE != 0 || G.F != slot::P || G.L != slot::D) return;

  near_density_maximum(b, IROW, ISI, t, ISOTAB, SATTAB, ISOBEG, ISOVAP, LDISO, LDSAT);
}
