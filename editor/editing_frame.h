#pragma once
// The frame every editor that reads a line runs: prompt on row 21, the
// answer read in yellow on blue, the editor's rows cleared, an empty answer
// aborted with "Function Aborted!".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"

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

// The answer, or nothing when it was empty (the abort has then been shown,
// row 21 cleared and KeepScreen set).
std::optional<std::string> EditingFrame(EditorState& st, const FrameSpec& frame);
// "Function Aborted!" at (21, 32), one second, row 21 cleared, KeepScreen set.
void ShowAborted(EditorState& st);
// A refused answer: the message on row 21 from a column in its colour (the
// line ended or not), its wait, then row 21 cleared and KeepScreen set, so
// only the prompt comes back and the record stays as it is on disk.
void RefuseAt(EditorState& st, int column, std::string_view text, int colour, bool lineEnd, int seconds);
// The same with the message centred on row 21.
void RefuseCentred(EditorState& st, std::string_view text, int colour, int seconds);
// "Read-only board: nothing can be changed" centred on row 21 for two
// seconds, then the prompt again: the one answer to every change asked of
// a board whose files may only be read.
void RefuseReadOnlyBoard(EditorState& st);
// Refuses as above when the user file is held for reading only, before the
// command asks anything; true when it did.
bool RefusedOnReadOnlyBoard(EditorState& st);
// Store the record buffer as record CurrentRecord, at once.
void WriteCurrentRecord(EditorState& st);

}  // namespace editor
