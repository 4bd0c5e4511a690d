// restore's reader of an export: whole numbers up to what a field can hold,
// refused rather than wrapped round beyond it; escapes become UTF-8.
#include "admin/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonReader, NumbersAreReadWholeOrRefused) {
  struct Case {
    const char* text;
    bool read;
    int64_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"-5", true, -5},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775807", true, -INT64_MAX},
      {"9223372036854775808", false, 0},
      // Past 2^64: wrapped round, it would have read as -5.
      {"18446744073709551611", false, 0},
      {"99999999999999999999999", false, 0},
      {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto v = boardusers::ParseJson(c.text, error);
    ASSERT_EQ(v.has_value(), c.read) << error;
    if (c.read) {
      EXPECT_EQ(v->number, c.value);
    }
  }
}

TEST(JsonReader, EscapesBecomeUtf8) {
  std::string error;
  auto v = boardusers::ParseJson(R"("a\u00e9\u2500\ud83d\ude00")", error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(v->text, "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80");
}

}  // namespace
