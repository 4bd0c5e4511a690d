// The field table's ranges, which check judges stored numbers by, against
// the checks the editor and set judge a typed answer by: the two are read
// from the same entries in different ways and must agree.
#include "shared/user_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/typed_fields.h"

namespace {

bool Taken(const shared::FieldDescription& field, int64_t value) {
  const std::string text = std::to_string(value);
  return shared::FailedCheck(field, shared::AnswerFor(text, false)) == nullptr;
}

TEST(UserFieldsTable, ATypedNumbersRangeIsWhatItsChecksTake) {
  int judged = 0;
  for (const shared::FieldDescription& field : shared::UserFields()) {
    if (!IsNumber(field) || !IsTyped(field)) continue;
    SCOPED_TRACE(std::string(field.name));
    const auto range = RangeOf(field);
    ASSERT_TRUE(range.has_value());
    EXPECT_TRUE(Taken(field, range->least));
    EXPECT_TRUE(Taken(field, range->most));
    EXPECT_FALSE(Taken(field, range->least - 1));
    EXPECT_FALSE(Taken(field, range->most + 1));
    // Zero is taken exactly where the range holds it.
    EXPECT_EQ(Taken(field, 0), range->least <= 0 && range->most >= 0);
    ++judged;
  }
  EXPECT_GT(judged, 0);
}

}  // namespace
