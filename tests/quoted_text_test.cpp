// Text from outside as a message repeats it: nothing in it can act on the
// terminal or split the message's line, and the quoted text reads back to
// the bytes given.
#include <gtest/gtest.h>

#include <string>

#include "shared/quoted_text.h"

namespace {

TEST(QuotedText, ControlsAndStrayBytesAreEscapedAndTheRestKept) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"john smith", "\"john smith\""},
      {"\x1b[2J", "\"\\x1b[2J\""},
      {"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
      {"del\x7f", "\"del\\x7f\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\DUNVIK", "\"C:\\\\DUNVIK\""},
      // UTF-8 characters pass, the C1 controls among them do not: U+009B
      // is the one-character form of ESC [.
      {"Ed \xC3\x84" "berg \xE4\xB8\xAD", "\"Ed \xC3\x84" "berg \xE4\xB8\xAD\""},
      {"\xC2\x9B" "2J", "\"\\xc2\\x9b2J\""},
      // Bytes that begin no character are escaped one by one, and what
      // follows them is read afresh.
      {"\x9b" "2J", "\"\\x9b2J\""},
      {"\xff\x1b", "\"\\xff\\x1b\""},
      {"\xE2\x82", "\"\\xe2\\x82\""},
      {"\xE2\x82" "A", "\"\\xe2\\x82A\""},
      // A longer spelling of ESC is no character either.
      {"\xC0\x9B", "\"\\xc0\\x9b\""},
      // Nor are surrogates and what lies past U+10FFFF.
      {"\xED\xA0\x80", "\"\\xed\\xa0\\x80\""},
      {"\xF4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},
  };
  for (const auto& c : cases) EXPECT_EQ(shared::Quoted(c.text), c.quoted) << c.text;
}

TEST(QuotedText, PlainWordsStandBareWhereTheMessageAllowsIt) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"40000", "40000"},
      {"--colour", "--colour"},
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {" lead", "\" lead\""},
      {"\x1b[2J", "\"\\x1b[2J\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
  };
  for (const auto& c : cases) EXPECT_EQ(shared::QuotedWhereNeeded(c.text), c.shown) << c.text;
}

TEST(QuotedText, APathKeepsItsSeparatorsLosesOnlyControls) {
  EXPECT_EQ(shared::EscapedControls("C:\\DUNVIK\\MWORK\\USERS.DAT"), "C:\\DUNVIK\\MWORK\\USERS.DAT");
  EXPECT_EQ(shared::EscapedControls("/srv/\"bbs\"/x"), "/srv/\"bbs\"/x");
  EXPECT_EQ(shared::EscapedControls("b\x1b[2J/MWORK\r\n"), "b\\x1b[2J/MWORK\\r\\n");
}

}  // namespace
