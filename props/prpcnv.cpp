#include "props/units.hpp"

namespace {
constexpr std::array<float, 12> ones() {
  std::array<float, 12> a{};
  a.fill(1.0f);
  return a;
}
}  // namespace

UnitsTable UNITS = {
    // psia->kPa, degF->degC (difference; stored as 0.5555555, not 5/9), lb/ft3->kg/m3,
    // Btu/lb->kJ/kg, Btu/lb-R->kJ/kg-K, Btu/(h ft F)->W/(m K), 0.1, spares.
    {6.8947573f, 0.5555555f, 16.018463f, 2.326f, 4.1868f, 1.730735f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    ones(),
    ones(),
};

void PRPCNV(const int& KODE) {
  const bool si_in = KODE == 3 || KODE == 4;
  const bool si_out = KODE == 2 || KODE == 4;
  for (int i = 0; i < 12; ++i) {
    // The reciprocal is formed in extended precision and rounded once to float;
    // the spare zero factors give +infinity, which nothing reads.
    UNITS.FIN[i] = si_in ? static_cast<float>(1.0L / static_cast<long double>(UNITS.BASE[i])) : 1.0f;
    UNITS.FOUT[i] = si_out ? UNITS.BASE[i] : 1.0f;
  }
}
