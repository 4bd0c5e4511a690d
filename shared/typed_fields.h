#pragma once
// The fields a sysop changes by typing an answer, each described once: what
// the line editor lets him type into it, the checks the answer must pass in
// their order with the words of each refusal, and how an answer that passed
// them goes into the record. The record screen shows the refusals at its
// own places and in its own colours; boardusers gives the same words as its
// messages.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

struct AnswerCheck {
  bool (*passes)(const TypedAnswer& answer);
  std::string_view refusal;
};

struct TypedField {
  std::variant<TextField, Int16Field, Int32Field> field;
  int maxLength;
  int filter;
  std::vector<AnswerCheck> checks;
  AnswerStore store;
};

namespace typed {
const TypedField& Name();
const TypedField& Address();
const TypedField& Password();
const TypedField& PhoneNumber();
const TypedField& BirthDate();
const TypedField& FirstCallDate();
const TypedField& SecurityLevel();
const TypedField& TimeLeftToday();
const TypedField& CallCount();
const TypedField& UploadCount();
const TypedField& DownloadCount();
const TypedField& MessageCount();
const TypedField& KilobytesDownloaded();
const TypedField& KilobytesUploaded();
}  // namespace typed

// The typed field at a record offset; nullptr when none starts there.
const TypedField* TypedFieldAt(int offset);
// The field's offset in the record.
int OffsetOf(const TypedField& field);

// The characters the line editor lets through under a filter: a whole
// number takes digits and "-" (a "-" goes in at the first column only, but
// with insert mode it can be put before what is there, so any mix of them
// can stand in the field).
bool TypableIn(int filter, unsigned char c);
// The first check that the answer fails; nullptr when it passes them all.
const AnswerCheck* FailedCheck(const TypedField& field, const TypedAnswer& answer);
// The answer put into the record as the field stores it.
void StoreAnswer(const TypedField& field, UserRecord& rec, std::string_view answer);
// A new name that the record's name, blanks trimmed, already is but for the
// case of its letters: the rename then changes nothing at all.
bool SameName(const UserRecord& rec, std::string_view answer);

}  // namespace shared
