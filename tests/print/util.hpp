// Helpers of the print tests: CSV text read back, programs run.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace printtest {

inline std::vector<std::string> split(const std::string& line, char sep = ',') {
  std::vector<std::string> v;
  std::string cur;
  for (char c : line) {
    if (c == sep) {
      v.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  v.push_back(cur);
  return v;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v = split(text, '\n');
  if (!v.empty() && v.back().empty()) v.pop_back();
  return v;
}

// A CSV cell as a float; NaN when empty.
inline float num(const std::string& s) { return s.empty() ? NAN : std::strtof(s.c_str(), nullptr); }

// What a function writes to a FILE*.
template <class F>
std::string captured(F&& write) {
  char* buf = nullptr;
  std::size_t n = 0;
  std::FILE* f = open_memstream(&buf, &n);
  write(f);
  std::fclose(f);
  std::string s(buf, n);
  std::free(buf);
  return s;
}

struct Ran {
  int status;
  std::string out;
};
// Runs a shell command line; its standard output and exit status.
inline Ran run(const std::string& cmd) {
  Ran r{-1, ""};
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string temp_path(const std::string& name) {
  const char* t = std::getenv("TMPDIR");
  return std::string(t && *t ? t : "/tmp") + "/hydrix-print-test-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace printtest
