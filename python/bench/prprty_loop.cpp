// The bare library calls of a batch, for the Python module's benchmark: one
// PRPINZ and PRPRTY per P,T state read from a file of float32 pairs; then
// the same with PRPSHP and PRPSHV after each answered state.
//   prprty_loop FILE    prints the seconds per state of both loops and the
//                       states answered
#include <chrono>
#include <cstdio>
#include <vector>

#include "derived/derived.hpp"
#include "props/props.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prprty_loop FILE\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<float> pt;
  float buf[2];
  while (std::fread(buf, sizeof(float), 2, f) == 2) pt.insert(pt.end(), buf, buf + 2);
  std::fclose(f);
  const std::size_t n = pt.size() / 2;
  if (n == 0) return 1;

  // The first call loads the table file; it is not part of the cost.
  PropBuffer<1> row;
  PRPINZ(row.data(), 1, 1);
  row[slot::P - 1] = pt[0];
  row[slot::T - 1] = pt[1];
  PRPRTY(0, row.data(), 1, 1, 0);

  long answered = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < n; ++i) {
    PRPINZ(row.data(), 1, 1);
    row[slot::P - 1] = pt[2 * i];
    row[slot::T - 1] = pt[2 * i + 1];
    STATUS.SUBSW = 0;
    PRPRTY(0, row.data(), 1, 1, 0);
    answered += STATUS.SUBSW == 1;
  }
  const double alone = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  float cp = 0.0f, cv = 0.0f;
  double sum = 0.0;  // printed, so that no call is left out
  t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < n; ++i) {
    PRPINZ(row.data(), 1, 1);
    row[slot::P - 1] = pt[2 * i];
    row[slot::T - 1] = pt[2 * i + 1];
    STATUS.SUBSW = 0;
    PRPRTY(0, row.data(), 1, 1, 0);
    if (STATUS.SUBSW != 1) continue;
    PRPSHP(0, row.data(), cp);
    PRPSHV(0, row.data(), cv);
    sum += cp + cv;
  }
  const double heats = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto per = static_cast<double>(n);
  std::fprintf(stderr, "sum of Cp and Cv %g\n", sum);
  std::printf("%.9g %.9g %ld\n", alone / per, heats / per, answered);
  return 0;
}
