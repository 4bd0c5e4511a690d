#include "editor/editing_frame.h"

#include "editor/bkinput.h"
#include "editor/user_file_lock.h"
#include "shared/screen_helpers.h"

namespace editor {

std::optional<std::string> EditingFrame(EditorState& st, const FrameSpec& frame) {
  st.con.Locate(21, frame.promptColumn);
  st.con.Color(frame.promptColour, 0);
  st.con.Print(frame.prompt, true);
  st.con.Color(14, 1);
  // Every caller asks with an empty field and without the exit keys, and
  // Esc hands back what was typed as Enter does.
  int exitKey = 0;
  std::string answer;
  BKINPUT(st.con, 21, frame.inputColumn, frame.maxLength, frame.filter, exitKey, answer, frame.masked);
  st.con.Color(15, 0);
  for (int row : frame.rowsCleared) shared::ClearLine(st.con, row);
  if (answer.empty()) {
    ShowAborted(st);
    return std::nullopt;
  }
  return answer;
}

void ShowAborted(EditorState& st) {
  st.con.Locate(21, 32);
  st.con.Color(9, 0);
  st.con.Print("Function Aborted!", true);
  shared::DELAY(st.con, 1);
  shared::ClearLine(st.con, 21);
  st.KeepScreen = true;
}

void RefuseAt(EditorState& st, int column, std::string_view text, int colour, bool lineEnd, int seconds) {
  st.con.Locate(21, column);
  st.con.Color(colour, 0);
  st.con.Print(text, lineEnd);
  shared::DELAY(st.con, seconds);
  shared::ClearLine(st.con, 21);
  st.KeepScreen = true;
}

void RefuseCentred(EditorState& st, std::string_view text, int colour, int seconds) {
  shared::CENTER(st.con, text, 21, colour);
  shared::DELAY(st.con, seconds);
  shared::ClearLine(st.con, 21);
  st.KeepScreen = true;
}

void RefuseReadOnlyBoard(EditorState& st) { RefuseCentred(st, "Read-only board: nothing can be changed", 12, 2); }

bool RefusedOnReadOnlyBoard(EditorState& st) {
  if (!BoardIsReadOnly(st)) return false;
  RefuseReadOnlyBoard(st);
  return true;
}

void WriteCurrentRecord(EditorState& st) { st.userFile.WriteRecord(st.CurrentRecord, st.record); }

}  // namespace editor
