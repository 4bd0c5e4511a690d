/*
 * Keeps one constant table of what each typed field accepts and how it is stored, with the
 * functions that apply it. An answer goes through AnswerFor, which adds its numeric value, then
 * FailedCheck, which runs the field's checks in order. Only when that returns nullptr should it go
 * to StoreAnswer, which writes the record without checking anything again. The typed functions and
 * TypedFieldAt lead to the same table entries, by name or by record offset.
 */
#include "shared/typed_fields.h"

#include <array>

#include "shared/field_rules.h"
#include "shared/namecas2.h"
#include "shared/numeric_value.h"
#include "shared/text_rules.h"

namespace shared {

namespace {

namespace f = fields;
using S = AnswerStore;

// Start-up will not take a board whose last record's name begins outside
// "A" to "z": such a name given to the last record would keep the sysop
// out of the board from the next start on. What counts is the first byte as
// it will be stored, the name-cased answer with the blanks typed before it.
bool NameAllowed(const TypedAnswer& a) {
  // Refusing blank answers first keeps an empty text away from the [0] below. " Bob" begins with a
  // blank (32, below 65), so it is refused for the last record and accepted for others.
  if (TrimBlanks(a.text).empty()) return false;
  return !a.lastRecord || EndsAUserFile(static_cast<uint8_t>(NAMECAS2(a.text)[0]));
}

bool DigitsAndDashes(const TypedAnswer& a) { return OnlyDigitsAnd(a.text, '-'); }
bool PhoneFormed(const TypedAnswer& a) { return PhoneForm(a.text); }
bool DateFormed(const TypedAnswer& a) { return DateForm(a.text); }
bool DateLongEnough(const TypedAnswer& a) { return a.text.size() >= 8; }
bool DigitsAndSlashes(const TypedAnswer& a) { return OnlyDigitsAnd(a.text, '/'); }

// The range every counter of 32 bits keeps to; negative counts pass, the
// board keeps them as they come.
bool Within32Bits(const TypedAnswer& a) { return a.value <= 2147483647.0 && a.value >= -2147483647.0; }

constexpr std::string_view kCounterRange =
    "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!";
constexpr std::string_view kDigitsOnlyDate = "The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]";

// Eleven characters hold "-2147483647" but also 99999999999, so the length alone does not keep an
// answer within the field. The check compares the value as a double, before StoreAnswer narrows
// it.
TypedField Counter(Int32Field field) {
  return {field, 11, kFilterWholeNumber, {{Within32Bits, kCounterRange}}, S::Whole};
}

// Every typed field, made once.
struct Table {
  // In the text fields maxLength is one less than the record field's size, here 30 of 31, so
  // StoreText has room for the NUL after an answer of full length.
  TypedField name{f::Name, 30, kFilterText, {{NameAllowed, "Invalid Name"}}, S::Rename};
  TypedField address{f::Address, 30, kFilterText, {}, S::NameCased};
  TypedField password{f::Password, 15, kFilterText, {}, S::NameCased};
  TypedField phoneNumber{f::PhoneNumber,
                         12,
                         kFilterText,
                         {{DigitsAndDashes, "The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]"},
                          {PhoneFormed, "The Phone Number MUST be in the form XXX-XXX-XXXX!"}},
                         S::Trimmed};
  // DateLongEnough asks for at least 8 characters and maxLength allows at most 8, so a typed date
  // has exactly 8, blanks counted.
  TypedField birthDate{f::BirthDate,
                       8,
                       kFilterText,
                       {{DateFormed, "The Birth Date MUST be in the form 'MM/DD/YY'!"},
                        {DateLongEnough, "The Birth Date MUST be in the form 'MM/DD/YY'!"},
                        {DigitsAndSlashes, kDigitsOnlyDate}},
                       S::BirthDate};
  // The same checks as the birth date's, the length first.
  TypedField firstCallDate{f::FirstCallDate,
                           8,
                           kFilterText,
                           {{DateLongEnough, "The New Date MUST be in the form 'MM/DD/YY'!"},
                            {DateFormed, "The New Date MUST be in the form 'MM/DD/YY'!"},
                            {DigitsAndSlashes, kDigitsOnlyDate}},
                           S::FirstCallDate};
  TypedField securityLevel{f::SecurityLevel,
                           5,
                           kFilterWholeNumber,
                           {{[](const TypedAnswer& a) { return a.value >= 0; }, "A security level is NOT negative!"},
                            {[](const TypedAnswer& a) { return a.value <= 32767; },
                             "Please enter a number in the range of '0' to '32767'."}},
                           S::Whole};
  TypedField timeLeftToday{f::TimeLeftToday,
                           6,
                           kFilterWholeNumber,
                           {{[](const TypedAnswer& a) { return a.value <= 32767 && a.value >= -32767; },
                             "Please enter a number in the range of -32767 to 32767."}},
                           S::Whole};
  // Accepts 1 to 32767. The three refused ranges do not overlap, so the order of these checks does
  // not change which refusal appears.
  TypedField callCount{f::CallCount,
                       5,
                       kFilterWholeNumber,
                       {{[](const TypedAnswer& a) { return a.value >= 0; },
                         "Gee, I've never heard of someone who calls LESS than never! :)"},
                        {[](const TypedAnswer& a) { return a.value <= 32767; },
                         "You cannot enter numbers higher than 32,767!"},
                        {[](const TypedAnswer& a) { return a.value != 0; }, "You cannot enter zero."}},
                       S::Whole};
  TypedField uploadCount = Counter(f::UploadCount);
  TypedField downloadCount = Counter(f::DownloadCount);
  TypedField messageCount = Counter(f::MessageCount);
  TypedField kilobytesDownloaded = Counter(f::KilobytesDownloaded);
  TypedField kilobytesUploaded = Counter(f::KilobytesUploaded);

  // TypedFieldAt searches only this list, so a new field needs an entry here too. The pointers
  // refer to this Table's own members; a copied Table would still point into the one it was copied
  // from.
  std::array<const TypedField*, 14> all{&name,          &address,       &password,      &phoneNumber,
                                        &birthDate,     &firstCallDate, &securityLevel, &timeLeftToday,
                                        &callCount,     &uploadCount,   &downloadCount, &messageCount,
                                        &kilobytesDownloaded, &kilobytesUploaded};
};

const Table& Typed() {
  static const Table table;
  return table;
}

}  // namespace

// The result holds a view of text, not a copy, so text must outlive it.
TypedAnswer AnswerFor(std::string_view text, bool lastRecord) { return {text, NumericValue(text), lastRecord}; }

namespace typed {

const TypedField& Name() { return Typed().name; }
const TypedField& Address() { return Typed().address; }
const TypedField& Password() { return Typed().password; }
const TypedField& PhoneNumber() { return Typed().phoneNumber; }
const TypedField& BirthDate() { return Typed().birthDate; }
const TypedField& FirstCallDate() { return Typed().firstCallDate; }
const TypedField& SecurityLevel() { return Typed().securityLevel; }
const TypedField& TimeLeftToday() { return Typed().timeLeftToday; }
const TypedField& CallCount() { return Typed().callCount; }
const TypedField& UploadCount() { return Typed().uploadCount; }
const TypedField& DownloadCount() { return Typed().downloadCount; }
const TypedField& MessageCount() { return Typed().messageCount; }
const TypedField& KilobytesDownloaded() { return Typed().kilobytesDownloaded; }
const TypedField& KilobytesUploaded() { return Typed().kilobytesUploaded; }

}  // namespace typed

int OffsetOf(const TypedField& field) {
  return std::visit([](const auto& at) { return at.offset; }, field.field);
}

// Only the exact start matches: 91 gives the birth date, 92 gives nullptr, and so does 109, a
// record field that is not typed.
const TypedField* TypedFieldAt(int offset) {
  for (const TypedField* t : Typed().all)
    if (OffsetOf(*t) == offset) return t;
  return nullptr;
}

bool TypableIn(int filter, unsigned char c) {
  if (filter == kFilterWholeNumber) return (c >= '0' && c <= '9') || c == '-';
  return c >= 32 && c <= 125;
}

// For the security level, 40000 passes the first check and fails the second, so the second's words
// are returned. A field with no checks, such as the address, takes every answer.
const AnswerCheck* FailedCheck(const TypedField& field, const TypedAnswer& answer) {
  for (const AnswerCheck& check : field.checks)
    if (!check.passes(answer)) return &check;
  return nullptr;
}

void StoreAnswer(const TypedField& field, UserRecord& rec, std::string_view answer) {
  if (const auto* text = std::get_if<TextField>(&field.field)) {
    // Rename differs from NameCased in nothing here, and the index is not touched. Trimmed and
    // both date stores lose their outer blanks.
    bool cased = field.store == S::NameCased || field.store == S::Rename;
    rec.StoreText(*text, cased ? NAMECAS2(answer) : TrimBlanks(answer));
    return;
  }
  // Only digits and "-" can be typed, so the value is whole, and it fits
  // the field once the checks have let it through.
  int64_t whole = WholeValue(answer);
  // The casts drop high bits without notice: an unchecked 40000 would go into a 16-bit field as
  // -25536.
  if (const auto* n16 = std::get_if<Int16Field>(&field.field))
    rec.Set(*n16, static_cast<int16_t>(whole));
  else
    rec.Set(std::get<Int32Field>(field.field), static_cast<int32_t>(whole));
}

// Only the record's side is trimmed: for a stored "Bob", "BOB" is the same name but " BOB" is not.
bool SameName(const UserRecord& rec, std::string_view answer) {
  return Capitals(answer) == Capitals(TrimBlanks(rec.FieldText(fields::Name)));
}

}  // namespace shared
