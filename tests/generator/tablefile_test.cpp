// The table-file image: sizes, array offsets, column-major order, byte order, the
// single rounding to float, and the round trip through a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generator/common/tablefile.hpp"
#include "tables/integrity.hpp"

namespace {

using tablefile::Layout;
using tablefile::Tables;

std::uint32_t word(const std::vector<unsigned char>& img, long offset) {
  return std::uint32_t(img[offset]) | std::uint32_t(img[offset + 1]) << 8 | std::uint32_t(img[offset + 2]) << 16 |
         std::uint32_t(img[offset + 3]) << 24;
}

std::uint32_t bits(float f) {
  std::uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

struct LayoutCase {
  const char* name;
  Layout layout;
  long bytes, sattab, isobeg, isovap;
};

TEST(TableFile, SizesAndOffsetsOfBothLayouts) {
  const LayoutCase cases[] = {
      {"steam", tablefile::STEAM, 128000, 120000, 126400, 127200},
      {"methanol", tablefile::METHANOL, 6144, 4000, 5280, 5440},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tables<double> t(c.layout);
    const int ldiso = c.layout.LDISO, ldsat = c.layout.LDSAT;
    t.iso(1, 1) = 1.0;
    t.iso(2, 1) = 2.0;        // next row, same column: the next element
    t.iso(1, 2) = 3.0;        // next column: LDISO elements on
    t.iso(ldiso, 4) = 4.0;    // last element of ISOTAB
    t.sat(1, 1) = 5.0;
    t.sat(1, 2) = 6.0;
    t.sat(ldsat, 8) = 7.0;
    t.isobeg(1) = 1;
    t.isobeg(ldsat) = -2;
    t.isovap(1) = 7295;
    t.isovap(ldsat) = 9;
    const std::vector<unsigned char> img = tablefile::encode(t);
    ASSERT_EQ(long(img.size()), c.bytes);
    EXPECT_EQ(word(img, 0), bits(1.0f));
    EXPECT_EQ(word(img, 4), bits(2.0f));
    EXPECT_EQ(word(img, 4L * ldiso), bits(3.0f));
    EXPECT_EQ(word(img, c.sattab - 4), bits(4.0f));
    EXPECT_EQ(word(img, c.sattab), bits(5.0f));
    EXPECT_EQ(word(img, c.sattab + 4L * ldsat), bits(6.0f));
    EXPECT_EQ(word(img, c.isobeg - 4), bits(7.0f));
    EXPECT_EQ(word(img, c.isobeg), 1u);
    EXPECT_EQ(word(img, c.isovap - 4), 0xFFFFFFFEu);
    EXPECT_EQ(word(img, c.isovap), 7295u);
    EXPECT_EQ(word(img, c.isovap + 4L * (ldsat - 1)), 9u);
    // Everything after ISOVAP is zero padding.
    for (long k = c.isovap + 4L * ldsat; k < c.bytes; ++k) ASSERT_EQ(img[k], 0) << k;
  }
}

TEST(TableFile, LittleEndianBytesAndOneRounding) {
  Tables<double> t(tablefile::STEAM);
  t.iso(1, 1) = 1.0;                 // 0x3F800000
  t.iso(2, 1) = 3208.234755;         // rounded once to the nearest float
  t.iso(3, 1) = -0.0179;
  const std::vector<unsigned char> img = tablefile::encode(t);
  EXPECT_EQ(img[0], 0x00);
  EXPECT_EQ(img[1], 0x00);
  EXPECT_EQ(img[2], 0x80);
  EXPECT_EQ(img[3], 0x3F);
  EXPECT_EQ(word(img, 4), bits(static_cast<float>(3208.234755)));
  EXPECT_EQ(word(img, 8), bits(static_cast<float>(-0.0179)));
}

TEST(TableFile, RoundTripThroughAFile) {
  Tables<double> t(tablefile::METHANOL);
  for (int r = 1; r <= 250; ++r)
    for (int c = 1; c <= 4; ++c) t.iso(r, c) = 0.1 * r + c;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 8; ++c) t.sat(r, c) = -1.5 * r * c;
    t.isobeg(r) = r * 6;
    t.isovap(r) = r * 6 + 2;
  }
  const std::string path = ::testing::TempDir() + "tablefile_roundtrip.bin";
  ASSERT_TRUE(tablefile::write_file(path, t));
  Tables<float> back(tablefile::METHANOL);
  ASSERT_TRUE(tablefile::read_file(path, tablefile::METHANOL, back));
  for (int r = 1; r <= 250; ++r)
    for (int c = 1; c <= 4; ++c)
      if (c != 1 || r < 248) {  // the record
        ASSERT_EQ(back.iso(r, c), static_cast<float>(t.iso(r, c)));
      }
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 8; ++c) ASSERT_EQ(back.sat(r, c), static_cast<float>(t.sat(r, c)));
    ASSERT_EQ(back.isobeg(r), r * 6);
    ASSERT_EQ(back.isovap(r), r * 6 + 2);
  }
  // The steam layout asks for more records than this file has.
  Tables<float> steam(tablefile::STEAM);
  EXPECT_FALSE(tablefile::read_file(path, tablefile::STEAM, steam));
  std::remove(path.c_str());
  EXPECT_FALSE(tablefile::read_file(path, tablefile::METHANOL, back));
}

// The integrity record covers the rows in use, and only those.
TEST(TableFile, IntegrityRecord) {
  Tables<double> t(tablefile::STEAM);
  for (int r = 1; r <= 7295; ++r)
    for (int c = 1; c <= 4; ++c) t.iso(r, c) = r + 0.25 * c;
  for (int j = 1; j <= 188; ++j) {
    for (int c = 1; c <= 8; ++c) t.sat(j, c) = j * c;
    t.isobeg(j) = j;
    t.isovap(j) = j;
  }
  t.isobeg(189) = 7296;
  const auto img = tablefile::encode(t);
  const auto check = [](std::vector<unsigned char> im) { return integrity::verify(im.data(), 7500, 200, 7295, 188); };
  EXPECT_EQ(std::string(img.begin() + 4 * 7497, img.begin() + 4 * 7497 + 8), "HYDRIXC1");
  EXPECT_EQ(check(img), integrity::Check::MATCHES);
  struct Change {
    const char* name;
    long offset;
    integrity::Check result;
  };
  const Change changes[] = {
      {"first ISOTAB element", 0, integrity::Check::DAMAGED},
      {"last used entropy", 4L * (3 * 7500 + 7294), integrity::Check::DAMAGED},
      {"a saturation pressure", 120000 + 4 * 99, integrity::Check::DAMAGED},
      {"ISOBEG(NSAT + 1)", 126400 + 4 * 188, integrity::Check::DAMAGED},
      {"last used ISOVAP", 127200 + 4 * 187, integrity::Check::DAMAGED},
      {"the stored CRC", 4 * 7497 + 8, integrity::Check::DAMAGED},
      {"an unused ISOTAB row", 4L * (7500 + 7295), integrity::Check::MATCHES},
      {"an unused SATTAB row", 120000 + 4 * 188, integrity::Check::MATCHES},
      {"ISOVAP past the rows in use", 127200 + 4 * 188, integrity::Check::MATCHES},
      {"the signature: no record", 4 * 7497, integrity::Check::ABSENT},
  };
  for (const Change& c : changes) {
    auto spoiled = img;
    spoiled[std::size_t(c.offset)] ^= 0x01;
    EXPECT_EQ(check(spoiled), c.result) << c.name;
  }
  // A layout that does not name its rows in use writes no record.
  Tables<double> plain(Layout{7500, 200, 125});
  EXPECT_EQ(check(tablefile::encode(plain)), integrity::Check::ABSENT);
  // The check value of the CRC-32 used.
  const unsigned char digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(integrity::crc32(0, digits, 9), 0xCBF43926u);
}

TEST(TableFile, BadIndicesAndLayoutsAreRejected) {
  Tables<double> t(tablefile::METHANOL);
  EXPECT_THROW(t.iso(0, 1), std::out_of_range);
  EXPECT_THROW(t.iso(251, 1), std::out_of_range);
  EXPECT_THROW(t.iso(1, 5), std::out_of_range);
  EXPECT_THROW(t.sat(41, 1), std::out_of_range);
  EXPECT_THROW(t.sat(1, 9), std::out_of_range);
  EXPECT_THROW(t.isobeg(41), std::out_of_range);
  EXPECT_THROW(t.isovap(0), std::out_of_range);
  // 250 x 4 + 40 x 10 elements need more than 5 records of 256.
  EXPECT_THROW(Tables<double>(Layout{250, 40, 5}), std::invalid_argument);
  EXPECT_THROW(tablefile::decode(std::vector<unsigned char>(6143), tablefile::METHANOL), std::invalid_argument);
}

}  // namespace
