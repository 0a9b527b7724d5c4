// engine_accuracy: answers of the table engine through PRPRTY against IFC-67,
// over random single-phase states of 0.12-5000 psia and 32-1500 F and random
// saturation states. Run in the folder that holds STEAM.BIN:
//   engine_accuracy [states] [--list]
// Prints, per argument pair and region, the states refused and the largest
// and 99th-percentile errors with where the largest occurs; --list prints
// every refused state.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "generator/steam/units.hpp"
#include "props/props.hpp"

namespace {

using ifc67::English;

// The largest absolute error of one quantity, with the pressure and temperature of the state where
// it occurred. A quantity whose errors are all zero keeps the position (0, 0).
struct Worst {
  double err = 0, P = 0, T = 0;
};
// The vector e holds absolute errors of answered states. The counts n and refused are kept only
// under the "T F" key of a pair and region, so the other quantities print 0 in both columns.
struct Stat {
  std::vector<double> e;
  Worst worst;
  int n = 0, refused = 0;
};
// Errors by "pair / region / quantity".
std::map<std::string, Stat> stats;
bool list = false;

// Takes the vector by value because it sorts it. The index is truncated, not interpolated: 1000
// errors give 0.99 * 999 = 989.01, hence element 989, the 990th smallest.
double p99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))];
}

// The order of the tests matters: the near-critical box wins over either side, and the 50 F test
// comes before the 150 F one, which therefore covers only 50 to 150 F. Above 3208.234755 psia
// there is no saturation temperature to compare with, so entropy decides the side.
std::string region(const English& s, double Tsat) {
  if (s.P >= 2900 && s.P <= 3600 && s.T >= 650 && s.T <= 800) return "near-critical";
  const bool liquid = s.P > 3208.234755 ? s.S < 1.0611600 : s.T < Tsat;
  // Density is flat in cold water and has its maximum near 39 F.
  if (liquid && s.T < 50) return "liquid 32-50 F";
  if (liquid && s.T < 150) return "liquid 50-150 F";
  return liquid ? "liquid" : "vapour";
}

using Row = std::array<float, 7>;

// Evaluates the row; false when refused.
bool ask(Row& r) {
  PRPRTY(0, r.data(), 1, 1, 0);
  return STATUS.SUBSW == 1;
}

void note(const std::string& key, double err, const English& s) {
  Stat& st = stats[key];
  err = std::fabs(err);
  st.e.push_back(err);
  if (err > st.worst.err) st.worst = {err, s.P, s.T};
}

// The given property is compared too, so its line shows how closely the engine hands back its own
// input. Density error is relative, the others absolute.
void compare(const std::string& pair, const std::string& reg, const Row& r, const English& s) {
  const std::string k = pair + " / " + reg + " / ";
  note(k + "T F", r[1] - s.T, s);
  note(k + "D rel", (r[2] - s.D) / s.D, s);
  note(k + "H Btu/lb", r[3] - s.H, s);
  note(k + "S Btu/lb-R", r[4] - s.S, s);
}

void single_phase(std::mt19937& rng, int n) {
  // Pressure is drawn evenly in its logarithm. An even draw in P would put about 98% of the states
  // above 100 psia.
  std::uniform_real_distribution<double> lp(std::log(0.12), std::log(5000.0)), ut(32.0, 1500.0);
  for (int i = 0; i < n; ++i) {
    // Rounded to float before the reference is computed, so that IFC-67 is evaluated at the same P
    // and T the float row can hold.
    const double P = static_cast<float>(std::exp(lp(rng)));
    const double T = static_cast<float>(ut(rng));
    // Stands for no saturation line: at 3208.2 psia and above the distance test below then skips
    // nothing.
    double Tsat = 1e9;
    if (P < 3208.2) Tsat = ifc67::K_to_F(ifc67::Ts_p(ifc67::psia_to_Pa(P)));
    if (std::fabs(T - Tsat) < 0.5) continue;  // the table's saturation line is itself interpolated
    const English s = ifc67::english_PT(P, T);
    const std::string reg = region(s, Tsat);
    const struct {
      const char* name;
      int slot;
      double v;
    } pairs[] = {{"P,T", 2, s.T}, {"P,D", 3, s.D}, {"P,H", 4, s.H}, {"P,S", 5, s.S}};
    for (const auto& p : pairs) {
      Row r;
      // The row starts uninitialised, so this must come before the two given slots are set.
      PRPINZ(r.data(), 1, 1);
      r[0] = static_cast<float>(P);
      r[p.slot - 1] = static_cast<float>(p.v);
      Stat& count = stats[std::string(p.name) + " / " + reg + " / T F"];
      ++count.n;
      if (!ask(r)) {
        ++count.refused;
        if (list)
          std::printf("refused %s: P=%.6g T=%.6g %c=%.9g SUBSW=%d\n", p.name, P, T, "PTDHS"[p.slot - 1],
                      p.v, STATUS.SUBSW);
        continue;
      }
      compare(p.name, reg, r, s);
    }
  }
}

void saturation(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> lp(std::log(0.12), std::log(3208.0));
  for (int i = 0; i < n; ++i) {
    const double P = static_cast<float>(std::exp(lp(rng)));
    const ifc67::Saturation sat = ifc67::saturation_p(ifc67::psia_to_Pa(P));
    for (int code : {1, 2}) {
      const English s = ifc67::to_english(code == 1 ? sat.liquid : sat.vapour);
      for (int by : {1, 2}) {
        Row r;
        PRPINZ(r.data(), 1, 1);
        r[by - 1] = static_cast<float>(by == 1 ? s.P : s.T);
        r[6] = static_cast<float>(code);
        const std::string pair = std::string(by == 1 ? "P,C" : "T,C") + (code == 1 ? "=1" : "=2");
        Stat& count = stats[pair + " / " + (P > 2900 ? "near-critical" : "line") + " / T F"];
        ++count.n;
        if (!ask(r)) {
          ++count.refused;
          continue;
        }
        compare(pair, P > 2900 ? "near-critical" : "line", r, s);
        // Pressure error is of interest only when T was the input.
        if (by == 2) note(pair + " / " + (P > 2900 ? "near-critical" : "line") + " / P rel", (r[0] - s.P) / s.P, s);
      }
    }
  }
}

// Wet states: a random moisture fraction at a random saturation pressure, given
// by P or T with M, H, S or D.
void moisture(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> lp(std::log(0.12), std::log(3200.0)), um(0.02, 0.98);
  for (int i = 0; i < n; ++i) {
    const double P = static_cast<float>(std::exp(lp(rng)));
    const double M = static_cast<float>(um(rng));
    const ifc67::Saturation sat = ifc67::saturation_p(ifc67::psia_to_Pa(P));
    const English f = ifc67::to_english(sat.liquid), g = ifc67::to_english(sat.vapour);
    // Copies P and T, which both phases share, then replaces the mixed properties. Density comes
    // from the mixed volume, since volumes add by mass: M = 0.5 with volumes 0.02 and 4 gives V =
    // 2.01 and D = 0.498, where averaging the densities would give about 25.
    English s = f;
    s.V = M * f.V + (1 - M) * g.V;
    s.D = 1 / s.V;
    s.H = M * f.H + (1 - M) * g.H;
    s.S = M * f.S + (1 - M) * g.S;
    const std::string reg = P > 2900 ? "wet above 2900 psia" : "wet";
    for (int by : {1, 2}) {
      const struct {
        const char* name;
        int slot;
        double v;
      } pairs[] = {{"M", 6, M}, {"D", 3, s.D}, {"H", 4, s.H}, {"S", 5, s.S}};
      for (const auto& p : pairs) {
        if (by == 2 && p.slot == 4 && s.H < 600) continue;  // T,H wet states start at 600 Btu/lb
        Row r;
        PRPINZ(r.data(), 1, 1);
        r[by - 1] = static_cast<float>(by == 1 ? P : f.T);
        r[p.slot - 1] = static_cast<float>(p.v);
        const std::string pair = std::string(by == 1 ? "P," : "T,") + p.name;
        Stat& count = stats[pair + " / " + reg + " / T F"];
        ++count.n;
        if (!ask(r)) {
          ++count.refused;
          if (list) std::printf("refused %s: P=%.6g M=%.6g SUBSW=%d\n", pair.c_str(), P, M, STATUS.SUBSW);
          continue;
        }
        compare(pair, reg, r, s);
        note(pair + " / " + reg + " / M", r[5] - M, s);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int n = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0)
      list = true;
    else
      n = std::atoi(argv[i]);
  }
  // One fixed-seed generator feeds the three runs in turn, so a different state count also changes
  // which saturation and wet states are drawn.
  std::mt19937 rng(19670101);
  std::printf("\r");  // the first request prints the loader's confirmation
  single_phase(rng, n);
  saturation(rng, n / 10);
  moisture(rng, n / 10);
  std::printf("\n%-44s %7s %7s %10s %10s  %s\n", "pair / region / quantity", "states", "refused", "max",
              "p99", "worst at (psia, F)");
  // The map is ordered by key, which keeps the quantities of one pair and region together.
  for (const auto& [key, st] : stats) {
    std::printf("%-44s %7d %7d %10.3g %10.3g  (%.6g, %.6g)\n", key.c_str(), st.n, st.refused, st.worst.err,
                p99(st.e), st.worst.P, st.worst.T);
  }
  // Refusals and large errors do not change the exit code; they show only in the printed table.
  return 0;
}
