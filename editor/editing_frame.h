#pragma once
// The frame every editor that reads a line runs: prompt on row 21, the
// answer read in yellow on blue, the editor's rows cleared, an empty answer
// aborted with "Function Aborted!"; and the refusals that end an editor
// without writing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/screen_after.h"
#include "shared/typed_fields.h"

namespace editor {

struct FrameSpec {
  std::string prompt;
  int promptColumn;
  int promptColour;
  int inputColumn;
  int maxLength;
  int filter;
  std::vector<int> rowsCleared;
  bool masked = false;
};

// The column of a refusal that is centred on row 21.
constexpr int kCentred = 0;

// A refused answer: the message on row 21 at its column (or centred) in its
// colour, the line ended or not, the wait, then row 21 cleared. Nearly every
// refusal shows only the prompt again, so the record stays as it is on
// disk; the one after which the record is drawn again says so.
struct Refusal {
  std::string_view message;
  int column;
  int colour;
  bool lineEnd;
  int seconds;
  ScreenAfter after = ScreenAfter::KeepScreen;
};

// Where, in which colour and for how long the screen shows the refusal of
// one check of a typed field; the words are the field's own.
struct RefusalAt {
  int column;
  int colour;
  bool lineEnd;
  int seconds;
  ScreenAfter after = ScreenAfter::KeepScreen;
};

// An editor that reads a line: what it shows or asks first (false ends the
// command there, and the record is drawn again), its frame, the typed
// field whose checks the answer must pass in order (the first that fails
// refuses, shown as refusals says at the same place in the list; no field,
// no checks), and how it stores an answer that passed them all and writes
// the record (without a store of its own, as the field stores it).
struct LineEditor {
  bool (*before)(EditorState& st);
  FrameSpec frame;
  const shared::FieldDescription* field;
  std::vector<RefusalAt> refusals;
  ScreenAfter (*store)(EditorState& st, const std::string& answer);
};

ScreenAfter RunLineEditor(EditorState& st, const LineEditor& editor);

// The answer, or nothing when it was empty (the abort has then been shown
// and row 21 cleared; only the prompt comes back).
std::optional<std::string> EditingFrame(Keyboard& keyboard, const FrameSpec& frame);
// "Function Aborted!" at (21, 32), one second, row 21 cleared.
ScreenAfter ShowAborted(platform::Console& con);
ScreenAfter Refuse(platform::Console& con, const Refusal& refusal);
// "Read-only board: nothing can be changed" centred on row 21 for two
// seconds, then the prompt again: the one answer to every change asked of
// a board whose files may only be read.
ScreenAfter RefuseReadOnlyBoard(platform::Console& con);
// Refuses as above when the user file is held for reading only, before the
// command asks anything; true when it did.
bool RefusedOnReadOnlyBoard(platform::Console& con, const shared::UserFile& file);
// Record CurrentRecord into the record buffer, its bytes kept as read.
void ReadCurrentRecord(const shared::UserFile& file, ShownRecord& shown);
// True, after the refusal, when the file no longer holds the record as it
// was read (another program changed it since): nothing may be written
// over that change, and the record screen then shows the record as it now
// stands. The refusal reads as the read-only board's does, centred on row
// 21.
bool RecordChangedBehind(platform::Console& con, const shared::UserFile& file, const ShownRecord& shown);
// Store the record buffer as record CurrentRecord, at once, unless the
// record changed behind the editor (then nothing is written, and the
// refusal is shown).
void WriteCurrentRecord(EditorState& st);
// "Record changed by another program: shown as it now stands", as above;
// the screen is then drawn again.
ScreenAfter RefuseChangedRecord(platform::Console& con);
// The answer stored as its field stores it, and the record written.
ScreenAfter StoreTyped(EditorState& st, const shared::FieldDescription& field, const std::string& answer);

}  // namespace editor
