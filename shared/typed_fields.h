#pragma once
// A typed answer judged and stored as its field's description
// (shared/user_fields) says: the checks in their order, each with the words
// of its refusal, then the store. The record screen shows the refusals at
// its own places and in its own colours; boardusers gives the same words
// as its messages.
#include <string_view>

#include "shared/field_description.h"
#include "shared/user_record.h"

namespace shared {

// A typed answer as the checks judge it.
struct TypedAnswer {
  std::string_view text;
  double value;     // its numeric value
  bool lastRecord;  // the record it is for is the user file's last
};
TypedAnswer AnswerFor(std::string_view text, bool lastRecord);

// The characters the line editor lets through under a filter: a whole
// number takes digits and "-" (a "-" goes in at the first column only, but
// with insert mode it can be put before what is there, so any mix of them
// can stand in the field).
bool TypableIn(int filter, unsigned char c);
// The first of the field's checks that the answer fails; nullptr when it
// passes them all.
const FieldCheck* FailedCheck(const FieldDescription& field, const TypedAnswer& answer);
// The answer put into the record as the field stores it.
void StoreAnswer(const FieldDescription& field, UserRecord& rec, std::string_view answer);
// A new name that the record's name, blanks trimmed, already is but for the
// case of its letters: the rename then changes nothing at all.
bool SameName(const UserRecord& rec, std::string_view answer);

}  // namespace shared
