/*
 * Checks how program arguments become one command text in capitals, and how blanks are cut from
 * texts, by comparing results with fixed expectations.
 */
#include "shared/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, JoinedTrimmedAndInCapitals) {
  struct Case {
    std::vector<std::string> args;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"   "}, ""},
      {{"noproto"}, "NOPROTO"},
      {{"  /bbs", "NoProto"}, "/BBS NOPROTO"},
      {{"", "", "x"}, "X"},  // empty arguments still give their blanks, then the lead is cut
      {{"a  b "}, "A  B "},  // blanks inside and behind stay
      {{"  c:\\dunvik"}, "C:\\DUNVIK"},
      {{"c:\\a", "b c"}, "C:\\A B C"},
      {{"/srv/Bbs/"}, "/SRV/BBS/"},
      {{"\x82t\xe9", "z"}, "\x82T\xe9 Z"},  // only a to z change
  };
  for (const auto& c : cases) {
    // The strings own the bytes that argv points into, so all are in place before the first
    // pointer is taken; growing the vector later could move them. The program's own name comes
    // first and must not show up in the result.
    std::vector<std::string> store = {"program"};
    store.insert(store.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& s : store) argv.push_back(s.data());
    EXPECT_EQ(shared::CommandLineOf(static_cast<int>(argv.size()), argv.data()), c.want);
  }
}

TEST(TextRules, TrimsOnlyBlanks) {
  EXPECT_EQ(shared::TrimBlanks("  John Smith  "), "John Smith");
  EXPECT_EQ(shared::TrimBlanks("   "), "");
  // A tab is no blank here, so it also shields whatever stands behind it.
  EXPECT_EQ(shared::TrimBlanks("\tx\t"), "\tx\t");
  EXPECT_EQ(shared::TrimTrailingBlanks("  pass  "), "  pass");
  EXPECT_EQ(shared::TrimTrailingBlanks(""), "");
}

}  // namespace
