// A board's texts as UTF-8, JSON strings and CSV fields, and numbers and
// bytes as digits: against the code page's own table a byte at a time, on
// texts that mix the plain bytes written a run at a time with those that
// change, and against texts written out by hand.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "admin/text_output.h"
#include "platform/cp437.h"

namespace {

using namespace boardusers;

// The UTF-8 of a code page 437 text, a byte at a time from the code page.
std::string Utf8Of(std::string_view cp437) {
  std::string out;
  for (unsigned char b : cp437) {
    char buf[4];
    out.append(buf, platform::EncodeUtf8(b == 255 ? U'\u00A0' : platform::Cp437ToUnicode(b), buf));
  }
  return out;
}

// A UTF-8 text as a CSV field: quoted where it holds a comma, a quote or
// a line end, its quotes doubled.
std::string CsvOf(const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Every byte alone, then texts of every length up to 40 with the bytes
// that change at every place among plain ones.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  const std::string odd = std::string("\0,\"\\\x1f\x7f\x80\x8e\xff \r\n", 13);
  std::mt19937 random(437);
  for (int length = 0; length <= 40; ++length) {
    for (int k = 0; k < 30; ++k) {
      std::string text;
      for (int i = 0; i < length; ++i)
        text += random() % 4 == 0 ? odd[random() % odd.size()] : static_cast<char>('a' + random() % 26);
      texts.push_back(text);
    }
  }
  return texts;
}

template <class Append>
std::string Appended(Append append, std::string_view text) {
  std::string out = "before";  // what stands in the buffer already stays
  append(out, text);
  EXPECT_EQ(out.substr(0, 6), "before");
  return out.substr(6);
}

TEST(TextOutputTest, ATextIsEachOfItsBytesAsTheCodePageHasIt) {
  for (const std::string& text : Texts()) {
    const std::string utf8 = Utf8Of(text);
    EXPECT_EQ(Appended(AppendUtf8, text), utf8);
    EXPECT_EQ(Utf8FromCp437(text), utf8);
    EXPECT_EQ(Appended(AppendJsonText, text), Appended(AppendJsonString, utf8));
    EXPECT_EQ(Appended(AppendCsvText, text), CsvOf(utf8));
    // A NUL shows as the blank it was on the screen; every other byte
    // reads back as itself.
    if (text.find('\0') == std::string::npos) {
      EXPECT_EQ(Cp437FromUtf8(utf8), text) << "read back";
    }
  }
}

TEST(TextOutputTest, JsonAndCsvQuoteWhatTheyMust) {
  struct Case {
    const char* what;
    std::string_view text;  // UTF-8 for the JSON string, code page 437 for the others
    const char* json;
    const char* jsonText;
    const char* csv;
  };
  const Case cases[] = {
      {"plain", "Ann Lee", "\"Ann Lee\"", "\"Ann Lee\"", "Ann Lee"},
      {"empty", "", "\"\"", "\"\"", ""},
      {"quotes and a backslash", "a \"b\" \\", "\"a \\\"b\\\" \\\\\"", "\"a \\\"b\\\" \\\\\"", "\"a \"\"b\"\" \\\""},
      {"a comma", "Smith, John", "\"Smith, John\"", "\"Smith, John\"", "\"Smith, John\""},
      // Control bytes are the screen's glyphs in the code page, so a board's
      // text holds no line end; a UTF-8 text may.
      {"line ends", "a\r\nb", "\"a\\u000d\\u000ab\"", "\"a\u266a\u25d9b\"", "a\u266a\u25d9b"},
      // A NUL was a blank on the screen, and so it is in a board's text.
      {"NUL and escape", std::string_view("\0\x1b", 2), "\"\\u0000\\u001b\"", "\" \u2190\"", " \u2190"},
      {"high bytes", "\x82\xe1\xff", "\"\x82\xe1\xff\"", "\"\u00e9\u00df\u00a0\"", "\u00e9\u00df\u00a0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Appended(AppendJsonString, c.text), c.json) << c.what;
    EXPECT_EQ(Appended(AppendJsonText, c.text), c.jsonText) << c.what;
    EXPECT_EQ(Appended(AppendCsvText, c.text), c.csv) << c.what;
  }
}

TEST(TextOutputTest, NumbersAndBytesAreTheirDigits) {
  struct Case {
    int64_t value;
    const char* digits;
  };
  const Case numbers[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {32767, "32767"},
      {-32768, "-32768"},
      {2147483647, "2147483647"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& c : numbers) {
    std::string out = "x";
    AppendNumber(out, c.value);
    EXPECT_EQ(out, std::string("x") + c.digits);
  }
  std::string hex = "x";
  AppendHex(hex, std::string_view("\x00\x0f\x10\xa5\xff", 5));
  EXPECT_EQ(hex, "x000f10a5ff");
}

}  // namespace
