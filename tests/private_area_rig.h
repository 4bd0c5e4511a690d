#pragma once
// An editor state on the scripted console over a small board, as the
// private configuration menu and its lists find it after start-up.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/area_lists.h"
#include "editor/private_menu.h"
#include "editor/editor_state.h"
#include "shared/board_paths.h"
#include "support/board_fixture.h"
#include "support/test_support.h"

namespace testsupport {

// Numbering starts at 1: Conferences(3, {2}) gives "Area 1", "Area 2" and "Area 3", of which only
// the second is private.
inline std::vector<Conference> Conferences(int count, const std::vector<int>& privateOnes,
                                           const std::string& stem = "Area") {
  std::vector<Conference> out;
  for (int k = 1; k <= count; ++k) {
    bool isPrivate = std::find(privateOnes.begin(), privateOnes.end(), k) != privateOnes.end();
    out.push_back({isPrivate, stem + " " + std::to_string(k)});
  }
  return out;
}

inline std::vector<shared::UserRecord> Users(const std::vector<std::string>& names) {
  std::vector<shared::UserRecord> out;
  for (const auto& n : names) out.push_back(MakeUser(n));
  return out;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

struct PrivateAreaRig {
  PrivateAreaRig(const std::vector<std::string>& names, const std::vector<Conference>& areas,
                 const std::vector<Conference>& confs)
      : board(Users(names), areas, confs), st(rig.con) {
    st.ConfigRead = true;
    st.ConfigEntries[1] = board.userFile();
    st.ConfigEntries[2] = board.mainDir();
    st.UserFilePath = board.userFile();
    st.UserCount = static_cast<int16_t>(names.size());
    st.UserNameTable.assign(1, "");
    for (const auto& n : names) st.UserNameTable.push_back(n);
    st.FileConfCount = static_cast<int16_t>(areas.size());
    st.MsgConfCount = static_cast<int16_t>(confs.size());
    lists = editor::ConfLists(st.FileConfCount, st.MsgConfCount);
    st.userFile = shared::UserFile(board.userFile());
  }

  shared::BoardPaths paths() const { return shared::BoardPaths(board.mainDir()); }
  // The menu and the lists on the state above, as the editor hands them.
  editor::MenuState menu() { return {st.con, st.keyboard, st.userFile, st, st.UserNameTable, st.UserCount, paths(), lists}; }
  editor::ListState list() {
    mainPaths = paths();
    return {st.con, st.keyboard, st.userFile, mainPaths, st.CurrentRecord, lists};
  }
  void WriteMwork(const std::string& name, const std::string& bytes) { board.dir.Write("MWORK/" + name, bytes); }
  std::string ReadMwork(const std::string& name) { return board.dir.Read("MWORK/" + name); }
  const platform::Screen& screen() { return rig.con.screen(); }
  platform::ScriptedBackend& backend() { return rig.backend; }

  ConsoleRig rig;
  Board board;
  editor::EditorState st;
  // As the menu's owner makes them, from the counts above.
  editor::ConfLists lists{0, 0};
  shared::BoardPaths mainPaths{""};
};

// The screens of the program's waits, of one kind, in order.
inline std::vector<platform::Screen> ScreensAt(const platform::ScriptedBackend& b,
                                               platform::ScriptedBackend::Wait::Kind kind) {
  std::vector<platform::Screen> out;
  for (const auto& w : b.waits())
    if (w.kind == kind) out.push_back(w.screen);
  return out;
}

}  // namespace testsupport
