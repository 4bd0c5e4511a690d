// The editor's tables of texts: what is set is what is read back, whatever
// its length or bytes, and an entry never changes through another one, not
// even one that shares its text.
#include "editor/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using editor::TextTable;

TEST(TextTable, GivesBackEveryTextAsSet) {
  TextTable t;
  t.assign(6);
  const std::string longText(300, 'L');  // past what an entry's own length holds
  const std::string withNuls("Two\0after", 9);
  t.Set(1, "Alice Ames");
  t.Set(2, longText);
  t.Set(3, withNuls);
  t.SetSameAs(4, 1);
  t.Set(5, std::string(254, 'x'));
  EXPECT_EQ(t[0], "");
  EXPECT_EQ(t[1], "Alice Ames");
  EXPECT_EQ(t[2], longText);
  EXPECT_EQ(t[3], withNuls);
  EXPECT_EQ(t[4], "Alice Ames");
  EXPECT_EQ(t[5], std::string(254, 'x'));

  // A change of one entry leaves the others, shared texts included.
  t.Set(1, "Al");
  EXPECT_EQ(t[4], "Alice Ames");
  t.Set(4, "Someone Far Longer Than Before");
  t.Set(2, "");
  EXPECT_EQ(t[1], "Al");
  EXPECT_EQ(t[4], "Someone Far Longer Than Before");
  EXPECT_EQ(t[2], "");
  EXPECT_EQ(t[3], withNuls);

  t.resize(8);
  EXPECT_EQ(t.size(), 8u);
  EXPECT_EQ(t[7], "");
  EXPECT_EQ(t[3], withNuls);
  t.push_back("Last");
  EXPECT_EQ(t[8], "Last");
  EXPECT_THROW((void)t[9], std::out_of_range);

  t.assign(3, "Fill");
  EXPECT_EQ(t.size(), 3u);
  t.Set(0, "Other");
  EXPECT_EQ(t[0], "Other");
  EXPECT_EQ(t[2], "Fill");

  t = {"", "Zmodem", "Xmodem"};
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1], "Zmodem");
  EXPECT_EQ(t[2], "Xmodem");
}

}  // namespace
