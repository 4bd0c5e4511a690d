/*
 * Checks the number that NumericValue takes from the front of a text, whatever follows it.
 */
#include "shared/numeric_value.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  double value;
};

TEST(NumericValue, Table) {
  // Blanks are skipped even between digits, so "4 2" is 42. Reading stops at the first character
  // that cannot continue the number, and D marks an exponent as E does.
  const Case cases[] = {
      {"555-123-456", 555},  {"12/25/60", 12}, {"-", 0},       {"", 0},         {"abc", 0},
      {"  42", 42},          {"4 2", 42},      {"-3", -3},     {"+7", 7},       {"7.5", 7.5},
      {".5", 0.5},           {"1e3", 1000},    {"1E+2x", 100}, {"2D2", 200},    {"12E", 12},
      {"000-555-123", 0},    {"- 5", -5},      {"32768", 32768}, {"2147483648", 2147483648.0},
      {"007", 7},            {"x12", 0},       {"1-2-3", 1},     {"12345678901234567", 12345678901234567.0},
      {"123456789012345/1", 123456789012345.0}, {"1234567890123456-", 1234567890123456.0}, {"12.5/", 12.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(shared::NumericValue(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
