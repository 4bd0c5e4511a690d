#pragma once
// The editor run start to end on a board directory, and the board's files
// as they stand, so a test can tell that nothing was changed, added or left
// behind.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "support/editor_rig.h"

namespace testsupport {

// Every regular file under root by its path below root, with its bytes: two
// snapshots are equal only when nothing was changed, added or left behind.
using Files = std::map<std::string, std::string>;
Files Snapshot(const std::filesystem::path& root);

// The editor's whole run in dir (where CORBIEL.CFG is), the keys typed one
// after another; the session ends when they run out. onKey runs just before
// each key is read, with its number (from 0); the third form runs act
// before key number `at` only. Injected faults are cleared when the run
// ends.
struct EditorRun {
  HookedBackend backend;
  platform::Console con{backend};
  int status = -1;

  EditorRun(const std::filesystem::path& dir, std::string_view keys, const std::string& commandLine = "");
  EditorRun(const std::filesystem::path& dir, std::string_view keys, const std::function<void(int)>& onKey,
            const std::string& commandLine = "");
  EditorRun(const std::filesystem::path& dir, std::string_view keys, size_t at, const std::function<void()>& act);
  const platform::Screen& screen() const { return con.screen(); }
  // The screen as it stood at the last wait for a key.
  const platform::Screen& lastKeyScreen() const;
};

}  // namespace testsupport
