#pragma once
// The editor run as corbiel runs it (start-up, then the record screen and
// the private menu in turn) on the scripted backend, with a look at the
// state before every key it takes and once more when it has ended.
#include <functional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "platform/screen.h"

namespace fuzzsupport {

struct SessionEnd {
  int status = 0;           // 0 after a quit or the end of the keys, 1 after a fatal screen
  bool inputEnded = false;  // the keys ran out
  int runTimeError = 0;     // the run-time error that reached the top, if one did
  bool reachedRecordScreen = false;
  platform::Screen screen;  // as the editor left it
  bool operator==(const SessionEnd&) const = default;
};

using KeyLook = std::function<void(editor::EditorState&)>;

// atWait, when given, runs at every timed wait (the DELAY of a message or
// of the "Backing Up" screen), for a target that acts while the editor waits.
SessionEnd RunSession(const std::string& commandLine, std::string_view keys, const KeyLook& look,
                      const std::function<void()>& atWait = {});

// What start-up leaves for the screens on the board in the sandbox: the
// editor's tables, the screen and the clock. Made by the real start-up
// once, so that a key-stream run spends its time on its keys; a start-up
// that does not finish, or asks for a key, is a finding.
struct StartedEditor {
  editor::EditorTables tables;
  platform::Screen screen;
  double clock;
};
StartedEditor StartOnce(const std::string& commandLine);
// The record screen and the private menu in turn on a copy of what start-up
// left, as RunSession runs them after start-up; the user file is opened and
// locked afresh.
SessionEnd RunScreensSession(const StartedEditor& started, std::string_view keys, const KeyLook& look);

// The command line of a target's flag byte: NOPROTO and /BBS.
std::string CommandLineOf(uint8_t flags);

}  // namespace fuzzsupport
