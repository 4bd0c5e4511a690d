#include "shared/typed_fields.h"

#include "shared/field_rules.h"
#include "shared/namecas2.h"
#include "shared/numeric_value.h"
#include "shared/text_rules.h"

namespace shared {

namespace {

// Start-up will not take a board whose last record's name begins outside
// "A" to "z": such a name given to the last record would keep the sysop
// out of the board from the next start on. What counts is the first byte as
// it will be stored, the name-cased answer with the blanks typed before it.
bool NameAllowedFor(const TypedAnswer& a) {
  if (TrimBlanks(a.text).empty()) return false;
  return !a.lastRecord || EndsAUserFile(static_cast<uint8_t>(NAMECAS2(a.text)[0]));
}

// A value that is no number at all fails every comparison of its range.
bool Passes(const FieldCheck& check, const TypedAnswer& a) {
  const auto least = static_cast<double>(check.least), most = static_cast<double>(check.most);
  switch (check.rule) {
    case Rule::AtLeast: return a.value >= least;
    case Rule::AtMost: return a.value <= most;
    case Rule::Between: return a.value <= most && a.value >= least;
    case Rule::NotZero: return a.value != 0;
    case Rule::NameAllowed: return NameAllowedFor(a);
    case Rule::DigitsAnd: return OnlyDigitsAnd(a.text, check.other);
    case Rule::PhoneForm: return PhoneForm(a.text);
    case Rule::DateForm: return DateForm(a.text);
    case Rule::LengthAtLeast: return a.text.size() >= static_cast<size_t>(check.least);
  }
  return false;
}

}  // namespace

TypedAnswer AnswerFor(std::string_view text, bool lastRecord) {
  return {text, NumericValue(text), lastRecord};
}

bool TypableIn(int filter, unsigned char c) {
  if (filter == kFilterWholeNumber) return (c >= '0' && c <= '9') || c == '-';
  return c >= 32 && c <= 125;
}

const FieldCheck* FailedCheck(const FieldDescription& field, const TypedAnswer& answer) {
  for (const FieldCheck& check : field.typing.checks)
    if (!Passes(check, answer)) return &check;
  return nullptr;
}

void StoreAnswer(const FieldDescription& field, UserRecord& rec, std::string_view answer) {
  if (IsText(field)) {
    const AnswerStore store = field.typing.store;
    const bool cased = store == AnswerStore::NameCased || store == AnswerStore::Rename;
    rec.StoreText(TextOf(field), cased ? NAMECAS2(answer) : TrimBlanks(answer));
    return;
  }
  // Only digits and "-" can be typed, so the value is whole, and it fits
  // the field once the checks have let it through.
  const int64_t whole = WholeValue(answer);
  if (field.kind == FieldKind::Number16)
    rec.Set(Int16Field{field.offset}, static_cast<int16_t>(whole));
  else
    rec.Set(Int32Field{field.offset}, static_cast<int32_t>(whole));
}

// Only the record's side is trimmed: for a stored "Bob", "BOB" is the same name but " BOB" is not.
bool SameName(const UserRecord& rec, std::string_view answer) {
  return Capitals(answer) == Capitals(TrimBlanks(rec.FieldText(fields::Name)));
}

}  // namespace shared
