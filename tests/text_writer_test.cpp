// The writers that format every user of a board: each against the string
// functions the single records are written with, on texts that mix the
// plain bytes they move eight at a time with those they must change.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "admin/text_output.h"
#include "admin/text_writer.h"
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

template <class Writer>
std::string Written(Writer write, std::string_view text) {
  std::string out(text.size() * kMostPerByte + kQuotes + 8, '\0');
  out.resize(static_cast<size_t>(write(out.data(), text) - out.data()));
  return out;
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

TEST(TextWriterTest, TextsAreWrittenAsTheStringFunctionsWriteThem) {
  for (const std::string& text : Texts()) {
    const std::string utf8 = Utf8Of(text);
    EXPECT_EQ(Written(PutUtf8, text), utf8);
    EXPECT_EQ(Utf8FromCp437(text), utf8);
    std::string json, csv;
    AppendJsonString(json, utf8);
    AppendCsvField(csv, utf8);
    EXPECT_EQ(Written(PutJsonText, text), json);
    EXPECT_EQ(Written(PutCsvText, text), csv);
  }
}

TEST(TextWriterTest, AFieldIsWrittenUpToItsFirstNul) {
  for (const std::string& text : Texts()) {
    const std::string_view upToNul = std::string_view(text).substr(0, text.find('\0'));
    EXPECT_EQ(Written(PutJsonFieldText, text), Written(PutJsonText, upToNul));
  }
}

TEST(TextWriterTest, NumbersAndHexAreTheirDigits) {
  std::vector<int64_t> values = {0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int16_t>::min(), std::numeric_limits<int32_t>::max()};
  // Every power of ten an int64_t holds (up to 10^18), and its neighbours.
  int64_t p = 1;
  for (int i = 0; i <= 18; ++i) {
    for (int64_t v : {p - 1, p, p + 1}) values.insert(values.end(), {v, -v});
    if (i < 18) p *= 10;
  }
  for (int64_t v : values) {
    char want[24], got[kMostDigits + 1];
    std::string_view expected(want, static_cast<size_t>(std::to_chars(want, want + sizeof want, v).ptr - want));
    EXPECT_EQ(std::string_view(got, static_cast<size_t>(PutNumber(got, v) - got)), expected);
  }
  std::string bytes;
  for (int b = 0; b < 256; b += 7) bytes += static_cast<char>(b);
  for (size_t n = 0; n <= bytes.size(); ++n) {
    std::string expected;
    for (unsigned char b : bytes.substr(0, n)) expected += std::string("0123456789abcdef").substr(b >> 4, 1) + "0123456789abcdef"[b & 15];
    std::string got(2 * n, '\0');
    PutHex(got.data(), std::string_view(bytes).substr(0, n));
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
