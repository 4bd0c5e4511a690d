#include "editor/config.h"

#include "platform/line_file.h"

namespace editor {

namespace {
constexpr int kConfigLines = 15;
}  // namespace

std::string ConfigLine(EditorState& st, int n) {
  if (!st.ConfigRead) {
    // Lines are taken whole (leading blanks, commas and quotes included);
    // a missing file comes back from the line reader as run-time error 53.
    auto lines = platform::ReadLines("CORBIEL.CFG", kConfigLines);
    for (size_t i = 0; i < lines.size() && i < kConfigLines; ++i) st.ConfigEntries[i + 1] = std::move(lines[i]);
    st.ConfigRead = true;
  }
  if (n < 1 || n > kConfigLines) return "";
  return st.ConfigEntries[n];
}

shared::BoardPaths BoardPathsOf(EditorState& st) { return shared::BoardPaths(ConfigLine(st, 2)); }

std::string BbsPath(EditorState& st, std::string_view rel) { return BoardPathsOf(st).File(rel); }

}  // namespace editor
