#include "editor/config.h"

#include "platform/line_file.h"

namespace editor {

namespace {
constexpr int kConfigLines = 15;

// The board's paths are DOS paths, but a Linux sysop may end the main
// directory with "/"; both are separators to the path resolver, so both
// count as the final separator here.
bool EndsInSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }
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

std::string BbsPath(EditorState& st, std::string_view rel) {
  std::string path = ConfigLine(st, 2);
  if (!EndsInSeparator(path)) path += '\\';
  path += rel;
  return path;
}

}  // namespace editor
