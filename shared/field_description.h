#pragma once
// What one field of the user record is, said once for every program that
// reads or changes it: its name on boardusers' command line, the words
// check uses for it, its place and kind, how the record screen's line
// editor takes an answer for it (length, filter, the checks in their order
// with their refusals, the store), and, for a field set with one key, the
// keys with the values they write and the words for those values. The
// table of every field is shared/user_fields.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/user_record.h"

namespace shared {

enum class FieldKind {
  Text,      // code page 437 text up to its NUL
  Date,      // a text stored MM/DD/YY
  LastCall,  // a text stored "MM/DD/YY HH:MM"
  Number16,
  Number32,
  Reserved,  // bytes no field gives a meaning
};

// The line editor's filters: any character 32 to 125, or a whole number.
inline constexpr int kFilterText = 0;
inline constexpr int kFilterWholeNumber = -1;

// What a typed answer must be, judged on its text or on its numeric value.
enum class Rule {
  AtLeast,        // the value at least `least`
  AtMost,         // the value at most `most`
  Between,        // the value from `least` to `most`
  NotZero,        // the value not 0
  NameAllowed,    // not blank; on the file's last record it begins "A" to "z"
  DigitsAnd,      // only digits and `other`
  PhoneForm,      // two dashes and a number at the start
  DateForm,       // two slashes and a number at the start
  LengthAtLeast,  // at least `least` characters
};

struct FieldCheck {
  Rule rule;
  int64_t least = 0;
  int64_t most = 0;
  char other = 0;
  std::string_view refusal;
};

constexpr FieldCheck AtLeast(int64_t least, std::string_view refusal) {
  return {Rule::AtLeast, least, 0, 0, refusal};
}
constexpr FieldCheck AtMost(int64_t most, std::string_view refusal) {
  return {Rule::AtMost, 0, most, 0, refusal};
}
constexpr FieldCheck Between(int64_t least, int64_t most, std::string_view refusal) {
  return {Rule::Between, least, most, 0, refusal};
}
constexpr FieldCheck NotZero(std::string_view refusal) { return {Rule::NotZero, 0, 0, 0, refusal}; }
constexpr FieldCheck NameAllowed(std::string_view refusal) { return {Rule::NameAllowed, 0, 0, 0, refusal}; }
constexpr FieldCheck DigitsAnd(char other, std::string_view refusal) {
  return {Rule::DigitsAnd, 0, 0, other, refusal};
}
constexpr FieldCheck PhoneFormed(std::string_view refusal) { return {Rule::PhoneForm, 0, 0, 0, refusal}; }
constexpr FieldCheck DateFormed(std::string_view refusal) { return {Rule::DateForm, 0, 0, 0, refusal}; }
constexpr FieldCheck LengthAtLeast(int64_t least, std::string_view refusal) {
  return {Rule::LengthAtLeast, least, 0, 0, refusal};
}

// How an answer that passed its checks is stored.
enum class AnswerStore {
  Whole,          // its numeric value rounded into the number field
  NameCased,      // in the board's name case, its blanks kept
  Rename,         // name-cased as well; the index follows the new name
  Trimmed,        // blanks removed at both ends
  BirthDate,      // trimmed, once the date's findings allow it
  FirstCallDate,  // the same
};

// The record screen's line editor for a field: maxLength 0 where it has none.
struct Typing {
  int maxLength = 0;
  int filter = kFilterText;
  std::span<const FieldCheck> checks = {};
  AnswerStore store = AnswerStore::Whole;
};

// One key of a field's question or menu, the value it writes, and the
// word the record screen shows for that value, padded to the width the
// screen gives it so that a shorter word covers a longer one drawn before.
struct Choice {
  unsigned char key;  // upper case
  int16_t value;
  std::string_view word;
};

// Whether show prints a word beside the field's value, and whose.
enum class ShowWord { None, OfChoices, OfProtocolMenu };

struct FieldDescription {
  std::string_view name;   // boardusers': small letters, part of the export's schema
  std::string_view words;  // check's: "the <words> is ..."
  FieldKind kind;
  int offset;
  int size;
  Typing typing = {};
  std::span<const Choice> choices = {};
  std::string_view otherWord = {};  // the word of a value no key writes
  ShowWord showWord = ShowWord::None;
};

constexpr bool IsNumber(const FieldDescription& f) {
  return f.kind == FieldKind::Number16 || f.kind == FieldKind::Number32;
}
constexpr bool IsText(const FieldDescription& f) {
  return f.kind == FieldKind::Text || f.kind == FieldKind::Date || f.kind == FieldKind::LastCall;
}
constexpr bool IsTyped(const FieldDescription& f) { return f.typing.maxLength > 0; }
constexpr bool IsKeyed(const FieldDescription& f) { return !f.choices.empty(); }
constexpr TextField TextOf(const FieldDescription& f) { return {f.offset, f.size}; }

// The values a number field takes, as check judges a stored one.
struct NumberRange {
  int64_t least, most;
};

// From the values its keys write, or from its typed checks (a NotZero at
// an end of the range moves that end by one); nothing for a field that the
// editor does not change, whose every value stands.
constexpr std::optional<NumberRange> RangeOf(const FieldDescription& f) {
  if (!IsNumber(f)) return std::nullopt;
  if (IsKeyed(f)) {
    NumberRange r{f.choices[0].value, f.choices[0].value};
    for (const Choice& c : f.choices)
      r = {std::min<int64_t>(r.least, c.value), std::max<int64_t>(r.most, c.value)};
    return r;
  }
  if (f.typing.checks.empty()) return std::nullopt;
  const bool wide = f.kind == FieldKind::Number32;
  NumberRange r{wide ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int16_t>::min(),
                wide ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int16_t>::max()};
  bool notZero = false;
  for (const FieldCheck& c : f.typing.checks) {
    if (c.rule == Rule::AtLeast || c.rule == Rule::Between) r.least = std::max(r.least, c.least);
    if (c.rule == Rule::AtMost || c.rule == Rule::Between) r.most = std::min(r.most, c.most);
    notZero = notZero || c.rule == Rule::NotZero;
  }
  if (notZero && r.least == 0) r.least = 1;
  if (notZero && r.most == 0) r.most = -1;
  return r;
}

// The stored number.
int64_t NumberOf(const FieldDescription& f, const UserRecord& rec);
// Every byte of the field.
std::string_view BytesOf(const FieldDescription& f, const UserRecord& rec);
// The word for a value of a keyed field, as the record screen shows it.
std::string_view WordOf(const FieldDescription& f, int16_t value);
// The choice of an upper-cased key; nullptr when it is none of them.
const Choice* ChoiceOf(std::span<const Choice> choices, unsigned char key);

}  // namespace shared
