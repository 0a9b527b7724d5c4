// A table set in the layout of the program's table files (tables/format.hpp),
// and its file image: IEEE single for the two REAL tables, two's-complement for
// the two INTEGER ones. A layout that names its rows in use also carries the
// integrity record (tables/integrity.hpp) in ISOTAB's last unused rows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/format.hpp"

namespace tablefile {

inline constexpr int RECORD_BYTES = tabfmt::RECORD_BYTES;
inline constexpr int RECORD_ELEMENTS = tabfmt::RECORD_ELEMENTS;

using tabfmt::Layout;
inline constexpr Layout STEAM = tabfmt::STEAM;
inline constexpr Layout METHANOL = tabfmt::METHANOL;

// The four tables with 1-based, column-major indexing, as the program declares them.
// A generator fills Tables<double>; each value is rounded to float once, when the
// image is made. Reading a file gives Tables<float>. Indices outside the declared
// sizes throw std::out_of_range.
template <class Real>
class Tables {
 public:
  explicit Tables(Layout layout)
      : layout_(check(layout)),
        isotab_(std::size_t(layout.LDISO) * tabfmt::ISO_COLS),
        sattab_(std::size_t(layout.LDSAT) * tabfmt::SAT_COLS),
        isobeg_(std::size_t(layout.LDSAT)),
        isovap_(std::size_t(layout.LDSAT)) {}

  const Layout& layout() const { return layout_; }

  Real& iso(int row, int col) { return isotab_[index(row, col, layout_.LDISO, tabfmt::ISO_COLS)]; }
  Real iso(int row, int col) const { return isotab_[index(row, col, layout_.LDISO, tabfmt::ISO_COLS)]; }
  Real& sat(int row, int col) { return sattab_[index(row, col, layout_.LDSAT, tabfmt::SAT_COLS)]; }
  Real sat(int row, int col) const { return sattab_[index(row, col, layout_.LDSAT, tabfmt::SAT_COLS)]; }
  std::int32_t& isobeg(int j) { return isobeg_[index(j, 1, layout_.LDSAT, 1)]; }
  std::int32_t isobeg(int j) const { return isobeg_[index(j, 1, layout_.LDSAT, 1)]; }
  std::int32_t& isovap(int j) { return isovap_[index(j, 1, layout_.LDSAT, 1)]; }
  std::int32_t isovap(int j) const { return isovap_[index(j, 1, layout_.LDSAT, 1)]; }

 private:
  static Layout check(Layout l) {
    if (!l.fits()) throw std::invalid_argument("tablefile: tables do not fit into the records");
    return l;
  }
  static std::size_t index(int row, int col, int rows, int cols) {
    if (row < 1 || row > rows || col < 1 || col > cols) throw std::out_of_range("tablefile: index");
    return std::size_t(row - 1) + std::size_t(col - 1) * std::size_t(rows);
  }

  Layout layout_;
  std::vector<Real> isotab_, sattab_;
  std::vector<std::int32_t> isobeg_, isovap_;
};

// The file image, exactly layout.file_bytes() long, with its integrity record
// when the layout names its rows in use.
std::vector<unsigned char> encode(const Tables<double>& t);
// Tables from an image; throws std::invalid_argument if it is shorter than the layout.
Tables<float> decode(const std::vector<unsigned char>& image, Layout layout);

// Write the image of t to path (replacing the file); false on any I/O failure.
bool write_file(const std::string& path, const Tables<double>& t);
// Read a table file; false if it cannot be read or is shorter than the layout.
bool read_file(const std::string& path, Layout layout, Tables<float>& out);

}  // namespace tablefile
