// The ends of a record's texts found all at once, against the record's own
// reading of each field: its text up to the NUL, the blanks behind it and
// a text of blanks alone, on records of NULs, blanks and letters at random.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "admin/text_marks.h"
#include "admin/user_fields.h"

namespace {

TEST(TextMarks, EveryTextFieldAsTheRecordReadsIt) {
  std::mt19937 rng(128);
  for (int round = 0; round < 20000; ++round) {
    shared::UserRecord rec;
    // Mostly one byte over and over, so that whole fields of it occur too.
    const uint8_t kinds[] = {0, ' ', 'a'};
    const uint8_t usual = kinds[rng() % 3];
    for (uint8_t& b : rec.bytes()) b = rng() % 4 == 0 ? kinds[rng() % 3] : usual;
    const boardusers::TextMarks marks(rec);
    for (const boardusers::UserField& field : boardusers::UserFields()) {
      if (!boardusers::IsText(field)) continue;
      const shared::TextField f{field.offset, field.size};
      const std::string_view text = rec.FieldView(f);
      const std::string_view bytes = boardusers::BytesOf(field, rec);
      ASSERT_EQ(marks.View(rec, f), text) << field.name;
      const bool stored = text.size() == bytes.size() || bytes.find_first_not_of(' ', text.size() + 1) == std::string_view::npos;
      ASSERT_EQ(marks.StoredAsText(f), stored) << field.name;
      ASSERT_EQ(marks.AnyNotBlank(f), text.find_first_not_of(' ') != std::string_view::npos) << field.name;
    }
  }
}

}  // namespace
