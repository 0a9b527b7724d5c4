#include "tables/datadir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#ifndef HYDRIX_DATADIR
#define HYDRIX_DATADIR "/usr/local/share/hydrix"
#endif

const char* table_dir() { return HYDRIX_DATADIR; }

std::string table_path(const char* name) {
  struct stat st {};
  // Only a file that is missing here is looked for in the data folder; one
  // that is here but cannot be read is an error of its own.
  if (::stat(name, &st) == 0 || errno != ENOENT) return name;
  return std::string(table_dir()) + "/" + name;
}

std::string table_here() {
  std::array<char, 4096> dir{};
  return ::getcwd(dir.data(), dir.size()) != nullptr ? std::string(dir.data()) : std::string(".");
}
