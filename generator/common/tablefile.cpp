// File image of a table set: 4-byte little-endian elements, whatever the host's order.
#include "generator/common/tablefile.hpp"

#include "tables/integrity.hpp"

#include <bit>
#include <fstream>
#include <iterator>

namespace tablefile {
namespace {

void put_u32(std::vector<unsigned char>& out, long offset, std::uint32_t w) {
  for (int k = 0; k < 4; ++k) out[std::size_t(offset + k)] = static_cast<unsigned char>(w >> (8 * k));
}

std::uint32_t get_u32(const std::vector<unsigned char>& in, long offset) {
  std::uint32_t w = 0;
  for (int k = 0; k < 4; ++k) w |= std::uint32_t(in[std::size_t(offset + k)]) << (8 * k);
  return w;
}

void put_real(std::vector<unsigned char>& out, long offset, double v) {
  put_u32(out, offset, std::bit_cast<std::uint32_t>(static_cast<float>(v)));  // the one rounding
}

}  // namespace

std::vector<unsigned char> encode(const Tables<double>& t) {
  const Layout& l = t.layout();
  std::vector<unsigned char> out(std::size_t(l.file_bytes()), 0);
  long pos = l.isotab_offset();
  for (int col = 1; col <= tabfmt::ISO_COLS; ++col)
    for (int row = 1; row <= l.LDISO; ++row, pos += 4) put_real(out, pos, t.iso(row, col));
  pos = l.sattab_offset();
  for (int col = 1; col <= tabfmt::SAT_COLS; ++col)
    for (int row = 1; row <= l.LDSAT; ++row, pos += 4) put_real(out, pos, t.sat(row, col));
  for (int j = 1; j <= l.LDSAT; ++j) {
    put_u32(out, l.isobeg_offset() + 4L * (j - 1), std::bit_cast<std::uint32_t>(t.isobeg(j)));
    put_u32(out, l.isovap_offset() + 4L * (j - 1), std::bit_cast<std::uint32_t>(t.isovap(j)));
  }
  if (l.NISOPT > 0 && l.NSAT > 0) integrity::seal(out.data(), l.LDISO, l.LDSAT, l.NISOPT, l.NSAT);
  return out;
}

Tables<float> decode(const std::vector<unsigned char>& image, Layout l) {
  Tables<float> t(l);
  if (long(image.size()) < l.file_bytes()) throw std::invalid_argument("tablefile: image too short");
  long pos = l.isotab_offset();
  for (int col = 1; col <= tabfmt::ISO_COLS; ++col)
    for (int row = 1; row <= l.LDISO; ++row, pos += 4) t.iso(row, col) = std::bit_cast<float>(get_u32(image, pos));
  pos = l.sattab_offset();
  for (int col = 1; col <= tabfmt::SAT_COLS; ++col)
    for (int row = 1; row <= l.LDSAT; ++row, pos += 4) t.sat(row, col) = std::bit_cast<float>(get_u32(image, pos));
  for (int j = 1; j <= l.LDSAT; ++j) {
    t.isobeg(j) = std::bit_cast<std::int32_t>(get_u32(image, l.isobeg_offset() + 4L * (j - 1)));
    t.isovap(j) = std::bit_cast<std::int32_t>(get_u32(image, l.isovap_offset() + 4L * (j - 1)));
  }
  return t;
}

bool write_file(const std::string& path, const Tables<double>& t) {
  const std::vector<unsigned char> image = encode(t);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  f.close();
  return bool(f);
}

bool read_file(const std::string& path, Layout layout, Tables<float>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<unsigned char> image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (long(image.size()) < layout.file_bytes()) return false;
  out = decode(image, layout);
  return true;
}

}  // namespace tablefile
