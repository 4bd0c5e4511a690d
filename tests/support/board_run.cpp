/*
 * Runs the editor to its end inside a constructor, so a finished EditorRun already holds the exit
 * status, the last screen and the recorded waits. Two of the constructors delegate to the one that
 * sets the backend up and calls the editor. Snapshot reads a directory independently of any run.
 */
#include "support/board_run.h"

#include <gtest/gtest.h>

#include "editor/startup.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"

namespace testsupport {

namespace fs = std::filesystem;

Files Snapshot(const fs::path& root) {
  Files out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = ReadFileBytes(e.path());
  return out;
}

EditorRun::EditorRun(const fs::path& dir, std::string_view keys, const std::string& commandLine)
    : EditorRun(dir, keys, std::function<void(int)>{}, commandLine) {}

EditorRun::EditorRun(const fs::path& dir, std::string_view keys, const std::function<void(int)>& onKey,
                     const std::string& commandLine) {
  // Keys and hook must be in place before the editor starts, since the call returns only when the
  // session is over.
  backend.Type(keys);
  backend.onKey = onKey;
  ChangeDir cd(dir);
  status = editor::RunEditorMain(con, commandLine);
  platform::faults::ClearAll();
}

EditorRun::EditorRun(const fs::path& dir, std::string_view keys, size_t at, const std::function<void()>& act)
    : EditorRun(dir, keys, [at, act](int n) {
        if (static_cast<size_t>(n) == at && act) act();
      }) {}

const platform::Screen& EditorRun::lastKeyScreen() const {
  // Searched from the newest wait backwards, because waits of other kinds may follow the last key.
  for (auto it = backend.waits().rbegin(); it != backend.waits().rend(); ++it)
    if (it->kind == platform::ScriptedBackend::Wait::Key) return it->screen;
  ADD_FAILURE() << "the editor never waited for a key";
  return con.screen();
}

}  // namespace testsupport
