// Writes the methanol table file: methanol_gen <path of METHANOL.BIN>.
#include <cstdio>
#include <exception>

#include "generator/common/tablefile.hpp"
#include "generator/methanol/grid.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: methanol_gen <output file>\n");
    return 2;
  }
  try {
    if (!tablefile::write_file(argv[1], mth::methanol_tables())) {
      std::fprintf(stderr, "methanol_gen: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "methanol_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
