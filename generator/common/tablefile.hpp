// A table set in the layout of the program's table files, and its file image.
//
// The file is the loader's memory area byte for byte: ISOTAB (LDISO x 4), SATTAB
// (LDSAT x 8), ISOBEG and ISOVAP (LDSAT each), one after another, each array column
// by column, every element 4 bytes little-endian (IEEE single for the two REAL
// tables, two's-complement for the two INTEGER ones), then zeros up to the end of
// the last 1024-byte record. A layout that names its rows in use also carries the
// integrity record (tables/integrity.hpp) in ISOTAB's last unused rows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tablefile {

inline constexpr int RECORD_BYTES = 1024;
inline constexpr int RECORD_ELEMENTS = RECORD_BYTES / 4;

struct Layout {
  int LDISO;       // declared rows of ISOTAB
  int LDSAT;       // declared rows of SATTAB, ISOBEG and ISOVAP
  int records;     // records of the file
  int NISOPT = 0;  // ISOTAB rows in use (0: not known, no integrity record)
  int NSAT = 0;    // SATTAB rows in use

  long table_elements() const { return 4L * LDISO + 8L * LDSAT + 2L * LDSAT; }
  long file_bytes() const { return long(records) * RECORD_BYTES; }
  bool fits() const {
    return LDISO > 0 && LDSAT > 0 && records > 0 && table_elements() <= long(records) * RECORD_ELEMENTS;
  }
  // Byte offsets of the four arrays in the file.
  long isotab_offset() const { return 0; }
  long sattab_offset() const { return 4L * 4 * LDISO; }
  long isobeg_offset() const { return sattab_offset() + 4L * 8 * LDSAT; }
  long isovap_offset() const { return isobeg_offset() + 4L * LDSAT; }
};

inline constexpr Layout STEAM{7500, 200, 125, 7295, 188};  // STEAM.BIN, 128000 bytes
inline constexpr Layout METHANOL{250, 40, 6, 198, 33};     // METHANOL.BIN, 6144 bytes

// The four tables with 1-based, column-major indexing, as the program declares them.
// A generator fills Tables<double>; each value is rounded to float once, when the
// image is made. Reading a file gives Tables<float>. Indices outside the declared
// sizes throw std::out_of_range.
template <class Real>
class Tables {
 public:
  explicit Tables(Layout layout)
      : layout_(check(layout)),
        isotab_(std::size_t(layout.LDISO) * 4),
        sattab_(std::size_t(layout.LDSAT) * 8),
        isobeg_(std::size_t(layout.LDSAT)),
        isovap_(std::size_t(layout.LDSAT)) {}

  const Layout& layout() const { return layout_; }

  Real& iso(int row, int col) { return isotab_[index(row, col, layout_.LDISO, 4)]; }
  Real iso(int row, int col) const { return isotab_[index(row, col, layout_.LDISO, 4)]; }
  Real& sat(int row, int col) { return sattab_[index(row, col, layout_.LDSAT, 8)]; }
  Real sat(int row, int col) const { return sattab_[index(row, col, layout_.LDSAT, 8)]; }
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
