// The protocol names a program without the editor's state finds in the
// board's menu: the same lines count as for the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/record_words.h"

namespace {

TEST(RecordWordsTest, TheMenusLinesInUseNameTheirProtocols) {
  std::vector<std::string> menu = {"Q Quick,q.exe", "R Rest Of Line", "S", "", "T After The Gap,t"};
  struct Case {
    int16_t value;
    std::string name;
  };
  const Case cases[] = {
      {'Q', "Quick"},      {'R', "Rest Of Line"}, {'S', ""},
      {'T', "Undetectable"},  // after the empty line
      {'Z', "Zmodem"},     {0, "No Default"},     {-1, "Undetectable"},
  };
  for (const auto& c : cases) EXPECT_EQ(shared::ProtocolNameFromMenu(menu, c.value), c.name) << c.value;

  std::vector<std::string> full(14, "x filler");
  full.push_back("V Line Fifteen,v");
  full.push_back("U Line Sixteen,u");
  EXPECT_EQ(shared::ProtocolNameFromMenu(full, 'V'), "Line Fifteen");
  EXPECT_EQ(shared::ProtocolNameFromMenu(full, 'U'), "Undetectable");
  EXPECT_EQ(shared::ProtocolNameFromMenu({}, 'X'), "Xmodem");
}

}  // namespace
