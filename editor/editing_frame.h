#pragma once
// The frame every editor that reads a line runs: prompt on row 21, the
// answer read in yellow on blue, the editor's rows cleared, an empty answer
// aborted with "Function Aborted!".
#include <optional>
#include <string>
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
// Store the record buffer as record CurrentRecord, at once.
void WriteCurrentRecord(EditorState& st);

}  // namespace editor
