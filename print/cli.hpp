// Messages and exit statuses of the print programs, in the GNU manner.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace print::cli {

inline constexpr int EXIT_USAGE = 2;

[[noreturn]] inline void usage_error(const char* prog, const std::string& msg) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", prog, msg.c_str(), prog);
  std::exit(EXIT_USAGE);
}

[[noreturn]] inline void fail(const char* prog, const std::string& msg) {
  std::fprintf(stderr, "%s: %s\n", prog, msg.c_str());
  std::exit(1);
}

}  // namespace print::cli
