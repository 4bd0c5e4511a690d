#include "editor/protocol_names.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/config.h"
#include "platform/line_file.h"
#include "shared/file_presence.h"
#include "shared/number_format.h"
#include "shared/record_words.h"
#include "shared/screen_helpers.h"

namespace editor {

namespace {

constexpr int kMenuLines = 15;
constexpr const char* kMenuFile = "NWORK\\EXTPROT.MNU";

// Line k (1..15) of the menu; lines the file did not have are empty.
const std::string& MenuLine(const EditorState& st, int k) {
  static const std::string kNone;
  return k < static_cast<int>(st.ExtProtocolLine.size()) ? st.ExtProtocolLine[k] : kNone;
}

void BuildKeys(EditorState& st) {
  int k = 1;
  for (;; ++k) {
    const std::string& line = MenuLine(st, k);
    st.ExtProtocolKey[k] = line.substr(0, 1);
    if (line.empty() || k == kMenuLines) break;
  }
  st.ExtProtocolKeyCount = static_cast<int16_t>(k);
}

// The lookup once the file's presence is known.
std::string NameOf(EditorState& st, bool menuPresent, int16_t value) {
  if (menuPresent) {
    if (st.ExtProtocolKeyCount == 0) BuildKeys(st);
    for (int j = 1; j <= st.ExtProtocolKeyCount; ++j) {
      const std::string& key = st.ExtProtocolKey[j];
      if (key.empty()) break;  // an empty line ends the part of the menu in use
      if (static_cast<unsigned char>(key[0]) == value) return shared::ProtocolNameInLine(MenuLine(st, j));
    }
  }
  return shared::BuiltInProtocolName(value);
}

}  // namespace

void LoadExtProtocolMenu(EditorState& st) {
  std::string path = BbsPath(st, kMenuFile);
  if (!shared::FileExists(path)) return;
  // Only the first 15 lines can ever match, so no more are read.
  auto lines = platform::ReadLines(path, kMenuLines);
  st.ExtProtocolLine.assign(1, std::string());
  for (auto& line : lines) st.ExtProtocolLine.push_back(std::move(line));
}

std::string ProtocolNameOf(EditorState& st, std::string_view path, int16_t value) {
  // Asked on every call: a menu that disappears while the editor runs makes
  // later lookups use the built-in names.
  return NameOf(st, shared::FileExists(path), value);
}

void ProtocolNamePass(EditorState& st) {
  // The menu's presence is asked once for the whole pass, not once per user:
  // on a board of 32,767 users that many file tests would cost most of the
  // start-up time, and the pass takes a fraction of a second.
  bool menuPresent = shared::FileExists(BbsPath(st, kMenuFile));
  bool everyCounter = st.con.ShowsChangesBetweenWaits();
  // Users share a few protocols: each value is named once, and the users
  // after the first with it share that user's entry.
  std::vector<std::pair<int16_t, int>> named;  // value, the first user with it
  for (int i = 1; i <= st.UserCount; ++i) {
    // The colour is drawn for every record, seen or not, so that the
    // colours after the pass are the same.
    int colour = shared::RandomColour(st.rnd, 31);
    if (everyCounter || i == st.UserCount) {
      st.con.Locate(15, 45);
      st.con.ShowCursor(false);
      st.con.Color(colour, 0);
      st.con.Print(shared::NumberChars(i, true).view());
    }
    int16_t value = st.UserProtocol[i];
    auto first = std::find_if(named.begin(), named.end(), [&](const auto& n) { return n.first == value; });
    if (first != named.end()) {
      st.UserProtocolName.SetSameAs(i, first->second);
      continue;
    }
    st.UserProtocolName.Set(i, NameOf(st, menuPresent, value));
    named.emplace_back(value, i);
  }
}

}  // namespace editor
