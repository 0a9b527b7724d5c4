// The integrity record of a table file: an 8-byte signature and the CRC-32 of
// the data in use, kept in the last three elements of ISOTAB column 1, rows
// the layout leaves unused. The generators write it; the loaders check it when
// the signature is there, and load a file without it (written elsewhere to the
// same layout) as it is. Header-only: the generators and the program share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace integrity {

inline constexpr std::array<unsigned char, 8> SIGNATURE = {'H', 'Y', 'D', 'R', 'I', 'X', 'C', '1'};
inline constexpr long RECORD_BYTES = 12;  // signature, then the CRC little-endian

// Byte offset of the record in the file: ISOTAB(LDISO - 2, 1).
constexpr long record_offset(int LDISO) { return 4L * (LDISO - 3); }
// The record lies in unused rows only when NISOPT leaves three rows free.
constexpr bool record_fits(int LDISO, int NISOPT) { return NISOPT <= LDISO - 3; }

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320), eight bytes a step.
namespace detail {
using Slices = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr Slices make_slices() {
  Slices t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t s = 1; s < 8; ++s)
    for (std::size_t n = 0; n < 256; ++n) t[s][n] = (t[s - 1][n] >> 8) ^ t[0][t[s - 1][n] & 0xFFu];
  return t;
}
inline constexpr Slices SLICES = make_slices();
}  // namespace detail

// Continues a CRC-32 over n more bytes; start with 0.
inline std::uint32_t crc32(std::uint32_t crc, const unsigned char* p, std::size_t n) {
  const auto& t = detail::SLICES;
  crc = ~crc;
  for (; n >= 8; n -= 8, p += 8) {
    const std::uint32_t a = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                   std::uint32_t(p[3]) << 24);
    crc = t[7][a & 0xFFu] ^ t[6][(a >> 8) & 0xFFu] ^ t[5][(a >> 16) & 0xFFu] ^ t[4][a >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// CRC-32 of the data in use, in file order: ISOTAB rows 1..NISOPT of each of
// its 4 columns, SATTAB rows 1..NSAT of each of its 8, ISOBEG 1..NSAT+1,
// ISOVAP 1..NSAT. `image` is the file (or the memory area before any byte
// swapping).
inline std::uint32_t used_crc(const unsigned char* image, int LDISO, int LDSAT, int NISOPT, int NSAT) {
  std::uint32_t crc = 0;
  const auto run = [&](long element, long count) {
    crc = crc32(crc, image + 4 * element, std::size_t(4 * count));
  };
  for (long c = 0; c < 4; ++c) run(c * LDISO, NISOPT);
  const long sat = 4L * LDISO;
  for (long c = 0; c < 8; ++c) run(sat + c * LDSAT, NSAT);
  const long beg = sat + 8L * LDSAT;
  run(beg, NSAT + 1L);
  run(beg + LDSAT, NSAT);
  return crc;
}

enum class Check { ABSENT, MATCHES, DAMAGED };

// Checks the record of a file image of the given layout.
inline Check verify(const unsigned char* image, int LDISO, int LDSAT, int NISOPT, int NSAT) {
  if (!record_fits(LDISO, NISOPT)) return Check::ABSENT;
  const unsigned char* rec = image + record_offset(LDISO);
  if (std::memcmp(rec, SIGNATURE.data(), SIGNATURE.size()) != 0) return Check::ABSENT;
  const std::uint32_t stored = std::uint32_t(rec[8]) | std::uint32_t(rec[9]) << 8 | std::uint32_t(rec[10]) << 16 |
                               std::uint32_t(rec[11]) << 24;
  return stored == used_crc(image, LDISO, LDSAT, NISOPT, NSAT) ? Check::MATCHES : Check::DAMAGED;
}

// Writes the record into a file image of the given layout.
inline void seal(unsigned char* image, int LDISO, int LDSAT, int NISOPT, int NSAT) {
  if (!record_fits(LDISO, NISOPT)) return;
  unsigned char* rec = image + record_offset(LDISO);
  std::memcpy(rec, SIGNATURE.data(), SIGNATURE.size());
  const std::uint32_t crc = used_crc(image, LDISO, LDSAT, NISOPT, NSAT);
  for (int k = 0; k < 4; ++k) rec[8 + k] = static_cast<unsigned char>(crc >> (8 * k));
}

}  // namespace integrity
