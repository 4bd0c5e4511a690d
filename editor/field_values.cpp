#include "editor/field_values.h"

#include "shared/numeric_value.h"
#include "shared/number_format.h"
#include "shared/text_rules.h"
#include "shared/user_fields.h"

namespace editor {

using shared::NumberText;
namespace f = shared::fields;

std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A NUL in video memory shows as an empty cell; the stored fields that are
// shown byte for byte keep theirs, so show it the same way.
std::string Shown(std::string text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

std::string SignedText(int64_t value) { return value < 0 ? " " + NumberText(value) : NumberText(value); }

std::string BareText(int64_t value) {
  std::string number = NumberText(value);
  std::string bare = number[0] == ' ' ? number.substr(1) : number;
  return bare + std::string(13 - number.size(), ' ');
}

void ResetUnknownEditor(shared::UserRecord& rec) {
  const int16_t editor = rec.Get(f::DefaultEditor);
  for (const shared::Choice& known : shared::DescriptionOf(f::DefaultEditor).choices)
    if (known.value == editor) return;
  rec.Set(f::DefaultEditor, 0);
}

namespace {

// The widest the time and the date of a last call can be on the screen.
constexpr size_t kLastCallTimeWidth = 14;
constexpr size_t kLastCallDateWidth = 15;

// With no last call there is nothing to show, and blanks keep the time and
// date of the record shown before from standing beside this one.
bool Called(const std::string& lastCall) { return !lastCall.empty() && lastCall[0] != '\0'; }

}  // namespace

// The stored last call is "date HH:MM" on the 24-hour clock; the screen
// shows the time on the 12-hour clock.
std::string LastCallTimeShown(const shared::UserRecord& rec) {
  std::string lastCall = rec.RawText(f::LastCall);
  if (!Called(lastCall)) return std::string(kLastCallTimeWidth, ' ');
  size_t blank = lastCall.find(' ');
  std::string t = shared::TrimBlanks(blank == std::string::npos ? lastCall : lastCall.substr(blank + 1));
  auto h = shared::RoundHalfEven(shared::NumericValue(t.substr(0, 2)));
  int64_t hour = h;
  const char* suffix = " AM";
  if (h == 0) {
    hour = 12;
  } else if (h == 12) {
    suffix = " PM";
  } else if (h > 12) {
    hour = h - 12;
    suffix = " PM";
  }
  std::string minutes = t.size() > 2 ? shared::TrimBlanks(t.substr(2, 3)) : "";
  return Shown(NumberText(hour) + minutes + suffix + "     ");
}

// A shorter date must not leave the tail of a longer one either.
std::string LastCallDateShown(const shared::UserRecord& rec) {
  std::string lastCall = rec.RawText(f::LastCall);
  std::string date = Called(lastCall) ? Shown(lastCall.substr(0, lastCall.find(' '))) : std::string();
  return PadTo(date, kLastCallDateWidth);
}

}  // namespace editor
