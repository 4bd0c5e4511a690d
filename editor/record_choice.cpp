/*
 * Turns a step, a typed number or a typed name into a record number from 1 to the user count. The
 * questions give nothing back when no record was chosen, so callers keep the current one.
 */
#include "editor/record_choice.h"

#include <algorithm>
#include <string>

#include "editor/bkinput.h"
#include "editor/editing_frame.h"
#include "shared/namecas2.h"
#include "shared/numeric_value.h"
#include "platform/errors.h"
#include "shared/number_format.h"
#include "shared/text_rules.h"

namespace editor {

int16_t SteppedRecord(int16_t current, int step, int16_t count) {
  // Added as int, so 32767 + 1 is compared as 32768 and wraps to 1 instead of overflowing.
  int next = current + step;
  if (next > count) return 1;
  if (next < 1) return count;
  return static_cast<int16_t>(next);
}

std::optional<int16_t> AskRecordNumber(Keyboard& keyboard, int16_t userCount) {
  auto answer = EditingFrame(keyboard, {"Enter Record Number \xC4\xC4> ", 20, 8, 44, 5, kFilterWholeNumber, {21}});
  if (!answer) return std::nullopt;
  double value = shared::NumericValue(*answer);
  // Tested before the narrowing below: 40000 is refused, not turned into another number.
  if (value == 0 || value > userCount || value < 0) {
    Refuse(keyboard.console(), {"Invalid Record", 30, 9, false, 1});
    return std::nullopt;
  }
  return static_cast<int16_t>(shared::RoundHalfEven(value));
}

std::optional<int16_t> AskUserByName(Keyboard& keyboard, const TextTable& names, int16_t userCount) {
  auto answer = EditingFrame(keyboard, {"Enter Name to Look For \xC4\xC4> ", 20, 14, 47, 30, kFilterText, {21}});
  if (!answer) return std::nullopt;
  std::string sought = shared::TrimBlanks(shared::NAMECAS2(*answer));
  // Slot 0 names nobody, so the last index is size - 1; an empty table gives -1 and no search.
  int last = std::min<int>(userCount, static_cast<int>(names.size()) - 1);
  for (int i = 1; i <= last; ++i)
    if (names[i] == sought) return static_cast<int16_t>(i);
  Refuse(keyboard.console(), {"User NOT Found", 30, 9, false, 1});
  return std::nullopt;
}

// Every change went to the file when it was made: there is nothing to save
// and nothing to ask.
void QuitProgram(platform::Console& con) {
  con.Cls();
  throw platform::ProgramExit{0};
}

}  // namespace editor
