// English units of the methanol tables: psia, F, lb/ft3, Btu/lb, Btu/(lb R).
#pragma once

#include "generator/methanol/coefficients.hpp"
#include "generator/methanol/methanol.hpp"

namespace mth {

inline constexpr double Pa_per_psi = 6894.757293168;
inline constexpr double kgm3_per_lbft3 = 16.01846337396;
inline constexpr double kJkg_per_Btulb = 2.326;     // IT Btu
inline constexpr double kJkgK_per_BtulbR = 4.1868;

inline double psia_to_Pa(double p) { return p * Pa_per_psi; }
inline double Pa_to_psia(double p) { return p / Pa_per_psi; }
inline double F_to_K(double t) { return (t - 32.0) / 1.8 + 273.15; }
inline double K_to_F(double T) { return (T - 273.15) * 1.8 + 32.0; }

// A state in English units, mass basis.
struct English {
  double P, T, D, H, S;
};
inline English to_english(const State& s) {
  return {Pa_to_psia(s.p), K_to_F(s.T), s.rho * M / kgm3_per_lbft3,
          s.h / M / 1000.0 / kJkg_per_Btulb, s.s / M / 1000.0 / kJkgK_per_BtulbR};
}

}  // namespace mth
