#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/lsrchint.h"
#include "editor/user_index.h"

namespace {

using editor::CRC32STR;
using editor::UserIndexEntry;

TEST(UserIndexCrc, KnownValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  // The check value of CRC-32/ISO-HDLC and a few texts whose CRC zlib gives.
  const Case cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
      {"John Smith", 0xCF200718u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(CRC32STR(c.text)), c.crc) << "text '" << c.text << "'";
}

TEST(UserIndexCrc, BytesAboveAsciiAndCaseCount) {
  // Code page 437 bytes go in as they are: the ß of a name is byte 225.
  EXPECT_EQ(static_cast<uint32_t>(CRC32STR("\xE1")), 0x050F3D63u);
  EXPECT_NE(CRC32STR("John Smith"), CRC32STR("JOHN SMITH"));
  // The top bit set reads as a negative key.
  EXPECT_LT(CRC32STR("123456789"), 0);
}

TEST(UserIndexSearch, FirstPositionOrLowerBoundLessOne) {
  const std::vector<int16_t> t = {4, 7, 7, -2, 9};
  struct Case {
    int lower;
    int16_t value;
    int want;
  };
  const Case cases[] = {{1, 4, 1}, {1, 7, 2}, {1, -2, 4}, {1, 9, 5}, {1, 5, 0}, {0, 7, 1}, {-3, 8, -4}};
  for (const Case& c : cases)
    EXPECT_EQ(editor::LSRCHINT(t, c.lower, c.value), c.want) << "value " << c.value << " lower " << c.lower;
  EXPECT_EQ(editor::LSRCHINT({}, 1, 3), 0);
}

}  // namespace
