#pragma once
// An editor state on a small board and a scripted console, for tests of
// the record screen and its commands.
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "support/board_fixture.h"

namespace testsupport {

// The scripted backend with a hook that runs just before each key is
// handed over, so a test can act between two keys (change a file the
// program holds open, say) and see whether the program noticed.
class HookedBackend : public platform::ScriptedBackend {
 public:
  std::function<void(int keyNumber)> onKey;  // keyNumber counts from 0
  // Every change of the screen as it happens, between the waits.
  std::function<void(const platform::Screen&)> onChanged;
  void Changed(const platform::Screen& s) override {
    if (onChanged) onChanged(s);
  }
  std::optional<platform::DosKey> NextKey() override {
    if (onKey) onKey(keysRead_);
    ++keysRead_;
    return ScriptedBackend::NextKey();
  }

 private:
  int keysRead_ = 0;
};

struct EditorRig {
  // As start-up leaves the state: the command line, the user file's path,
  // the count and the per-user tables made (names not loaded yet).
  explicit EditorRig(const std::vector<shared::UserRecord>& users, const std::string& commandLine = "");

  // As the record screen's first entry leaves it, without drawing: the
  // user file open, every name in UserNameTable, record CurrentRecord in
  // the buffer.
  void LoadAsRecordScreen(int16_t current = 1);

  HookedBackend backend;
  platform::Console con{backend};
  Board board;
  editor::EditorState st{con};
};

}  // namespace testsupport
