// gensteam: writes STEAM.BIN, the steam tables, from the IFC-67 formulation.
// Usage: gensteam OUTPUT [NAME=VALUE]...
// NAME=VALUE sets one of the design's targets or node density factors
// (steamgen::Targets) for a trial design; the build runs it without them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generator/steam/grid.hpp"

namespace {

struct Field {
  const char* name;
  double steamgen::Targets::* value;
};
constexpr Field FIELDS[] = {
    {"H", &steamgen::Targets::H},
    {"S", &steamgen::Targets::S},
    {"D", &steamgen::Targets::D},
    {"Tsat", &steamgen::Targets::Tsat},
    {"TofD", &steamgen::Targets::TofD},
    {"TofD_vapour", &steamgen::Targets::TofD_vapour},
    {"TofH", &steamgen::Targets::TofH},
    {"TofS", &steamgen::Targets::TofS},
    {"liquid", &steamgen::Targets::liquid},
    {"above", &steamgen::Targets::above},
    {"above_isobars", &steamgen::Targets::above_isobars},
    {"box", &steamgen::Targets::box},
    {"box_margin_P", &steamgen::Targets::box_margin_P},
    {"box_margin_T", &steamgen::Targets::box_margin_T},
};

// NAME=VALUE into targets; false if NAME is not a field or VALUE not a positive number.
bool set_field(steamgen::Targets& targets, const char* arg) {
  const char* eq = std::strchr(arg, '=');
  if (!eq) return false;
  const std::string name(arg, eq);
  char* end = nullptr;
  const double v = std::strtod(eq + 1, &end);
  if (end == eq + 1 || *end != '\0' || !(v > 0)) return false;
  for (const Field& f : FIELDS)
    if (name == f.name) {
      targets.*f.value = v;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  steamgen::Targets targets;
  bool ok = argc >= 2;
  for (int i = 2; ok && i < argc; ++i) ok = set_field(targets, argv[i]);
  if (!ok) {
    std::fprintf(stderr, "usage: gensteam OUTPUT [NAME=VALUE]...\nNAME is one of:");
    for (const Field& f : FIELDS) std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const steamgen::Design d = steamgen::design_grid(targets);
  const steamgen::TablesD t = steamgen::build_tables(d);
  if (t.isobeg(steamgen::NSAT + 1) != steamgen::NISOPT + 1 || steamgen::jcrit(t) != d.jcrit) {
    std::fprintf(stderr, "gensteam: the grid does not fill the table sizes\n");
    return 1;
  }
  if (!tablefile::write_file(argv[1], t)) {
    std::fprintf(stderr, "gensteam: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("gensteam: %s, %d isobars (critical row %d), %d points\n", argv[1], steamgen::NSAT, d.jcrit,
              steamgen::NISOPT);
  return 0;
}
