#pragma once
// The record screen described entry by entry: every command key with what
// it shows on the screen (its label's pieces at their place, and how the
// value of its field is shown) and how it edits (the line editor's frame,
// checks and store, a yes/no question, a menu, or a command of its own).
// The screen is drawn by a loop over these items, a key is dispatched by a
// look-up, and the prompt's key list is read from the same table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editor/editing_frame.h"
#include "editor/editor_state.h"
#include "editor/screen_after.h"
#include "shared/screen_helpers.h"
#include "shared/user_record.h"

namespace editor {

// The record screen's colours by role.
namespace record_colours {
constexpr int kLabel = 15;     // the label of a field
constexpr int kKeyLetter = 9;  // the key letter within a label
constexpr int kValue = 7;      // a field's value
constexpr int kNumber = 15;    // the record number and the count
constexpr int kCaption = 9;    // "Record Number", "of"
constexpr int kRule = 7;       // the lines across the screen
constexpr int kPromptFrame = 15;
constexpr int kPromptKeys = 7;
}  // namespace record_colours

// A place on the record screen: the label's pieces from (row, col), then
// the value in the value colour with the line ended; without a value the
// line is ended after the label. A value that is more than one text in one
// colour draws itself after the label.
struct ScreenItem {
  int row;
  int col;
  std::vector<shared::Piece> label;
  std::string (*value)(const EditorState& st) = nullptr;
  void (*drawValue)(EditorState& st) = nullptr;
};

// Y sets the field to 1, N to 0, Q leaves it; any other key asks again.
struct YesNoQuestion {
  std::string_view question;  // at (21, column) in white, the line not ended
  int column;
  std::vector<int> rowsCleared;
  shared::Int16Field field;
};

// A menu of one line and an arrow below it that waits, silently, for one
// of the field's keys; Q leaves the field as it is. Both rows are cleared
// after.
struct MenuQuestion {
  int lineColumn;  // on row 21, the line ended
  std::vector<shared::Piece> line;
  int arrowColumn;  // on row 22, the line ended
  std::vector<shared::Piece> arrow;
  shared::Int16Field field;
};

using Command = ScreenAfter (*)(EditorState& st);

// How a key edits: nothing (the prompt comes back), a line editor, a
// question, a menu, or a command of its own.
using KeyAction = std::variant<std::monostate, LineEditor, YesNoQuestion, MenuQuestion, Command>;

struct RecordCommand {
  std::string_view keys;  // upper-cased; the first is the one the prompt lists
  bool listed;            // in the prompt's key list
  bool changesFile;       // refused on a board that may only be read
  std::optional<ScreenItem> item;
  KeyAction action;
};

// Every command key, in the order the prompt lists them, those it does not
// list last.
std::span<const RecordCommand> RecordCommands();
// What the record screen shows that no key edits: the title, the lines,
// the protocol, the last call, the record number.
std::span<const ScreenItem> RecordScreenFrame();
// The entry of an upper-cased key; nullptr when none has it.
const RecordCommand* CommandFor(unsigned char key);
// The prompt's list of keys: " *,!,},..." as the table lists them.
std::string PromptKeys();

}  // namespace editor
