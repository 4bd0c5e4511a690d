#include "editor/editing_frame.h"

#include "editor/bkinput.h"
#include "editor/user_file_lock.h"
#include "shared/screen_helpers.h"

namespace editor {

namespace {
// The answer is typed in yellow on blue; the rows are cleared in white on
// black.
constexpr int kInputFore = 14;
constexpr int kInputBack = 1;
constexpr int kAfterInput = 15;
constexpr int kAborted = 9;
constexpr int kReadOnlyRefusal = 12;
}  // namespace

std::optional<std::string> EditingFrame(Keyboard& keyboard, const FrameSpec& frame) {
  platform::Console& con = keyboard.console();
  con.Locate(21, frame.promptColumn);
  con.Color(frame.promptColour, 0);
  con.Print(frame.prompt, true);
  con.Color(kInputFore, kInputBack);
  // Every caller asks with an empty field and without the exit keys, and
  // Esc hands back what was typed as Enter does.
  const std::string answer =
      BKINPUT(keyboard, 21, frame.inputColumn, frame.maxLength, frame.filter, "", false, frame.masked).text;
  con.Color(kAfterInput, 0);
  for (int row : frame.rowsCleared) shared::ClearLine(con, row);
  if (answer.empty()) {
    ShowAborted(con);
    return std::nullopt;
  }
  return answer;
}

ScreenAfter RunLineEditor(EditorState& st, const LineEditor& editor) {
  if (editor.before && !editor.before(st)) return ScreenAfter::Redraw;
  std::optional<std::string> text = EditingFrame(st.keyboard, editor.frame);
  if (!text) return ScreenAfter::KeepScreen;
  // The name's rule asks whether the record is the file's last.
  const shared::TypedAnswer answer = shared::AnswerFor(*text, st.CurrentRecord == st.UserCount);
  if (const shared::FieldCheck* failed =
          editor.field ? shared::FailedCheck(*editor.field, answer) : nullptr) {
    const RefusalAt& at = editor.refusals[static_cast<size_t>(failed - editor.field->typing.checks.data())];
    return Refuse(st.con, {failed->refusal, at.column, at.colour, at.lineEnd, at.seconds, at.after});
  }
  if (!editor.store) return StoreTyped(st, *editor.field, *text);
  return editor.store(st, *text);
}

ScreenAfter ShowAborted(platform::Console& con) {
  return Refuse(con, {"Function Aborted!", 32, kAborted, true, 1});
}

ScreenAfter Refuse(platform::Console& con, const Refusal& refusal) {
  if (refusal.column == kCentred) {
    shared::CENTER(con, refusal.message, 21, refusal.colour);
  } else {
    con.Locate(21, refusal.column);
    con.Color(refusal.colour, 0);
    con.Print(refusal.message, refusal.lineEnd);
  }
  shared::DELAY(con, refusal.seconds);
  shared::ClearLine(con, 21);
  return refusal.after;
}

ScreenAfter RefuseReadOnlyBoard(platform::Console& con) {
  return Refuse(con, {"Read-only board: nothing can be changed", kCentred, kReadOnlyRefusal, true, 2});
}

bool RefusedOnReadOnlyBoard(platform::Console& con, const shared::UserFile& file) {
  if (!BoardIsReadOnly(file)) return false;
  RefuseReadOnlyBoard(con);
  return true;
}

ScreenAfter RefuseChangedRecord(platform::Console& con) {
  return Refuse(con, {"Record changed by another program: shown as it now stands", kCentred, kReadOnlyRefusal, true,
                     2, ScreenAfter::Redraw});
}

void ReadCurrentRecord(const shared::UserFile& file, ShownRecord& shown) {
  file.ReadRecord(shown.CurrentRecord, shown.record);
  shown.recordAsRead = shown.record;
}

bool RecordChangedBehind(platform::Console& con, const shared::UserFile& file, const ShownRecord& shown) {
  shared::UserRecord now;
  file.ReadRecord(shown.CurrentRecord, now);
  if (now.bytes() == shown.recordAsRead.bytes()) return false;
  RefuseChangedRecord(con);
  return true;
}

void WriteCurrentRecord(EditorState& st) {
  // The lock keeps our own programs out, but not one that ignores it (the
  // board itself, another tool on a share): the whole record goes back, so
  // a change it made since the read would be undone without a word.
  if (RecordChangedBehind(st.con, st.userFile, st)) return;
  st.userFile.WriteRecord(st.CurrentRecord, st.record);
  st.recordAsRead = st.record;
}

ScreenAfter StoreTyped(EditorState& st, const shared::FieldDescription& field, const std::string& answer) {
  shared::StoreAnswer(field, st.record, answer);
  WriteCurrentRecord(st);
  return ScreenAfter::Redraw;
}

}  // namespace editor
