#include "shared/user_fields.h"

#include <array>
#include <stdexcept>

namespace shared {

namespace {

namespace f = fields;
using K = FieldKind;
using S = AnswerStore;

constexpr FieldDescription Text(std::string_view name, std::string_view words, K kind, TextField t,
                                Typing typing = {}) {
  return {name, words, kind, t.offset, t.size, typing};
}
constexpr FieldDescription Reserved(std::string_view name, TextField t) {
  return {name, "reserved bytes", K::Reserved, t.offset, t.size};
}
constexpr FieldDescription Number(std::string_view name, std::string_view words, Int16Field t,
                                  Typing typing = {}, ShowWord show = ShowWord::None) {
  return {name, words, K::Number16, t.offset, 2, typing, {}, {}, show};
}
constexpr FieldDescription Number(std::string_view name, std::string_view words, Int32Field t,
                                  Typing typing) {
  return {name, words, K::Number32, t.offset, 4, typing};
}
constexpr FieldDescription Keyed(std::string_view name, std::string_view words, Int16Field t,
                                 std::span<const Choice> choices, std::string_view otherWord,
                                 ShowWord show = ShowWord::None) {
  return {name, words, K::Number16, t.offset, 2, {}, choices, otherWord, show};
}

// The checks of the typed fields, each in the order the editor applies them.
constexpr FieldCheck kNameChecks[] = {NameAllowed("Invalid Name")};
constexpr FieldCheck kPhoneChecks[] = {
    DigitsAnd('-', "The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]"),
    PhoneFormed("The Phone Number MUST be in the form XXX-XXX-XXXX!"),
};
constexpr std::string_view kDigitsOnlyDate = "The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]";
constexpr FieldCheck kBirthDateChecks[] = {
    DateFormed("The Birth Date MUST be in the form 'MM/DD/YY'!"),
    LengthAtLeast(8, "The Birth Date MUST be in the form 'MM/DD/YY'!"),
    DigitsAnd('/', kDigitsOnlyDate),
};
// The same checks as the birth date's, the length first.
constexpr FieldCheck kFirstCallDateChecks[] = {
    LengthAtLeast(8, "The New Date MUST be in the form 'MM/DD/YY'!"),
    DateFormed("The New Date MUST be in the form 'MM/DD/YY'!"),
    DigitsAnd('/', kDigitsOnlyDate),
};
constexpr FieldCheck kSecurityLevelChecks[] = {
    AtLeast(0, "A security level is NOT negative!"),
    AtMost(32767, "Please enter a number in the range of '0' to '32767'."),
};
constexpr FieldCheck kTimeLeftChecks[] = {
    Between(-32767, 32767, "Please enter a number in the range of -32767 to 32767."),
};
constexpr FieldCheck kCallCountChecks[] = {
    AtLeast(0, "Gee, I've never heard of someone who calls LESS than never! :)"),
    AtMost(32767, "You cannot enter numbers higher than 32,767!"),
    NotZero("You cannot enter zero."),
};
// Every counter of 32 bits keeps to this range; negative counts pass, the
// board keeps them as they come.
constexpr FieldCheck kCounterChecks[] = {
    Between(-2147483647, 2147483647,
            "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!"),
};

constexpr Typing TypedText(int maxLength, std::span<const FieldCheck> checks, AnswerStore store) {
  return {maxLength, kFilterText, checks, store};
}
constexpr Typing TypedNumber(int maxLength, std::span<const FieldCheck> checks) {
  return {maxLength, kFilterWholeNumber, checks, S::Whole};
}
constexpr Typing kCounter = TypedNumber(11, kCounterChecks);

// Locked out and marked for deletion: "Yes" for 1, "No" for any other.
constexpr Choice kYesNo[] = {{'Y', 1, "Yes"}, {'N', 0, "No"}};
// A net poster is asked with the same keys; its words are its own.
constexpr Choice kNetPoster[] = {{'Y', 1, "Yes     "}, {'N', 0, "No      "}};
constexpr Choice kHelpLevel[] = {
    {'N', 0, "Novice      "}, {'E', 1, "Expert      "}, {'S', 2, "Super-Expert"}};
constexpr Choice kEditor[] = {{'F', 2, "Full-Screen  "}, {'L', 1, "Line Editor  "}, {'N', 0, "No Default  "}};
constexpr Choice kChat[] = {{'A', 0, "Available  "}, {'U', 1, "Unavailable"}};

// The names are the record's fields in small letters, for scripts; they are
// part of the export's documented schema and are not renamed.
constexpr std::array kFields = {
    Text("name", "name", K::Text, f::Name, TypedText(30, kNameChecks, S::Rename)),
    Text("password", "password", K::Text, f::Password, TypedText(15, {}, S::NameCased)),
    Text("address", "address", K::Text, f::Address, TypedText(30, {}, S::NameCased)),
    Text("phone_number", "phone number", K::Text, f::PhoneNumber, TypedText(12, kPhoneChecks, S::Trimmed)),
    Text("birth_date", "birth date", K::Date, f::BirthDate, TypedText(8, kBirthDateChecks, S::BirthDate)),
    Text("first_call_date", "date of first call", K::Date, f::FirstCallDate,
         TypedText(8, kFirstCallDateChecks, S::FirstCallDate)),
    Text("last_call", "last call", K::LastCall, f::LastCall),
    Reserved("reserved_124", f::Reserved124),
    Number("security_level", "security level", f::SecurityLevel, TypedNumber(5, kSecurityLevelChecks)),
    Number("call_count", "number of calls", f::CallCount, TypedNumber(5, kCallCountChecks)),
    Number("time_left_today", "time left today", f::TimeLeftToday, TypedNumber(6, kTimeLeftChecks)),
    Reserved("reserved_139", f::Reserved139),
    // Its words are the board's protocol menu's.
    Number("protocol", "protocol", f::Protocol, {}, ShowWord::OfProtocolMenu),
    Keyed("help_level", "help level", f::HelpLevel, kHelpLevel, "Beyond Help ", ShowWord::OfChoices),
    Keyed("locked_out", "locked out flag", f::LockedOut, kYesNo, "No"),
    Keyed("deleted", "deleted flag", f::Deleted, kYesNo, "No"),
    Reserved("reserved_151", f::Reserved151),
    Keyed("net_status", "net status", f::NetStatus, kNetPoster, "Unknown ", ShowWord::OfChoices),
    Number("upload_count", "number of uploads", f::UploadCount, kCounter),
    Number("download_count", "number of downloads", f::DownloadCount, kCounter),
    Number("kilobytes_uploaded", "kilobytes uploaded", f::KilobytesUploaded, kCounter),
    Number("kilobytes_downloaded", "kilobytes downloaded", f::KilobytesDownloaded, kCounter),
    Number("message_count", "number of messages", f::MessageCount, kCounter),
    Keyed("default_editor", "default editor", f::DefaultEditor, kEditor, "No Default  ", ShowWord::OfChoices),
    Keyed("chat_status", "chat status", f::ChatStatus, kChat, "Unavailable"),
    Reserved("reserved_189", f::Reserved189),
};

// The table covers the record byte for byte, in order: an export that
// writes every field writes every byte.
constexpr bool CoversTheRecord() {
  int at = 0;
  for (const auto& field : kFields) {
    if (field.offset != at) return false;
    at += field.size;
  }
  return at == UserRecord::kSize;
}
static_assert(CoversTheRecord());

// What check reads from a description holds: a typed text leaves room
// for its end mark, a field's keys write the values of one unbroken range
// (check judges a stored value by its ends), and zero refused lies outside
// the range its checks give.
constexpr bool DescriptionsHold() {
  for (const auto& field : kFields) {
    if (IsText(field) && IsTyped(field) && field.typing.maxLength >= field.size) return false;
    if (IsKeyed(field)) {
      const NumberRange r = *RangeOf(field);
      if (r.most - r.least + 1 != static_cast<int64_t>(field.choices.size())) return false;
    }
    for (const FieldCheck& c : field.typing.checks)
      if (c.rule == Rule::NotZero && RangeOf(field)->least <= 0 && RangeOf(field)->most >= 0) return false;
  }
  return true;
}
static_assert(DescriptionsHold());

}  // namespace

std::span<const FieldDescription> UserFields() { return kFields; }

const FieldDescription* FieldNamed(std::string_view name) {
  for (const auto& field : kFields)
    if (field.name == name) return &field;
  return nullptr;
}

std::string FieldNames() {
  std::string names;
  for (const auto& field : kFields) {
    if (!names.empty()) names += ",";
    names += field.name;
  }
  return names;
}

const FieldDescription& DescriptionAt(int offset) {
  for (const auto& field : kFields)
    if (field.offset == offset) return field;
  throw std::logic_error("no field of the user record starts at " + std::to_string(offset));
}

}  // namespace shared
