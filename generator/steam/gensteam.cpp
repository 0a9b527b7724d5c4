// gensteam: writes STEAM.BIN, the steam tables, from the IFC-67 formulation.
// Usage: gensteam OUTPUT
#include <cstdio>

#include "generator/steam/grid.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gensteam OUTPUT\n");
    return 2;
  }
  const steamgen::Design d = steamgen::design_grid();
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
