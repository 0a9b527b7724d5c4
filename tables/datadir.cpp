#include "tables/datadir.hpp"

#include <cerrno>
#include <string>

#ifndef HYDRIX_DATADIR
#define HYDRIX_DATADIR "/usr/local/share/hydrix"
#endif

const char* table_dir() { return HYDRIX_DATADIR; }

std::FILE* open_table(const char* name) {
  errno = 0;
  std::FILE* f = std::fopen(name, "rb");
  if (f != nullptr || errno != ENOENT) return f;
  const std::string path = std::string(table_dir()) + "/" + name;
  f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) errno = ENOENT;
  return f;
}
