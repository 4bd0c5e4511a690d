#include "support/session.h"

#include "editor/startup.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "support/checks.h"

namespace fuzzsupport {

namespace {

// The scripted backend's clock and keys without its record of every wait:
// that keeps a copy of the screen per key, which on a run of a thousand
// keys costs more than the editor itself. The targets look at the state
// before each key instead.
class LookingBackend : public platform::Backend {
 public:
  LookingBackend(std::string_view keys, double clock) : keys_(keys), clock_(clock) {}
  std::function<void()> beforeKey;
  std::function<void()> atWait;

  void Show(const platform::Screen&) override {}
  // The input is bytes of the DOS key stream.
  std::optional<platform::DosKey> NextKey() override {
    if (beforeKey) beforeKey();
    return platform::ReadStreamKey(
        [this] { return next_ < keys_.size() ? static_cast<uint8_t>(keys_[next_++]) : -1; });
  }
  void Bell() override {}
  double Timer() override { return clock_; }
  std::string Date() override { return "06-15-2026"; }
  void Sleep(double seconds) override {
    if (atWait) atWait();
    clock_ += seconds;
    if (clock_ >= 86400) clock_ -= 86400;
  }
  void Finish(const platform::Screen&) override {}
  double clock() const { return clock_; }

 private:
  std::string_view keys_;
  size_t next_ = 0;
  double clock_;
};

constexpr double kStartClock = 12 * 3600.0;

// Runs the editor on st to its end with a look before every key and one at
// the end.
SessionEnd LookedAtRun(LookingBackend& backend, editor::EditorState& st, const KeyLook& look,
                       editor::EditorEnd (*run)(editor::EditorState&)) {
  SessionEnd end;
  backend.beforeKey = [&] {
    end.reachedRecordScreen = end.reachedRecordScreen || st.NamesLoaded;
    look(st);
  };
  editor::EditorEnd ended = run(st);
  end.status = ended.status;
  end.inputEnded = ended.inputEnded;
  end.runTimeError = ended.runTimeError;
  end.reachedRecordScreen = end.reachedRecordScreen || st.NamesLoaded;
  end.screen = st.con.screen();
  look(st);
  return end;
}

}  // namespace

SessionEnd RunSession(const std::string& commandLine, std::string_view keys, const KeyLook& look,
                      const std::function<void()>& atWait) {
  LookingBackend backend(keys, kStartClock);
  backend.atWait = atWait;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.CommandLine = commandLine;
  return LookedAtRun(backend, st, look, editor::RunEditorToEnd);
}

StartedEditor StartOnce(const std::string& commandLine) {
  LookingBackend backend({}, kStartClock);
  backend.beforeKey = [] { Fail("start-up asked for a key on a sound board"); };
  platform::Console con(backend);
  editor::EditorState st(con);
  st.CommandLine = commandLine;
  try {
    editor::StartEditor(st);
  } catch (...) {
    Fail("start-up did not finish on a sound board");
  }
  // The screens open and lock the user file again for each run; this open
  // would keep every one of them out.
  st.userFile.Close();
  return {st, con.screen(), backend.clock()};
}

SessionEnd RunScreensSession(const StartedEditor& started, std::string_view keys, const KeyLook& look) {
  LookingBackend backend(keys, started.clock);
  platform::Console con(backend, started.screen);
  editor::EditorState st(con, started.tables);
  return LookedAtRun(backend, st, look, editor::RunScreensToEnd);
}

std::string CommandLineOf(uint8_t flags) {
  std::string line;
  if (flags & 1) line += "NOPROTO ";
  if (flags & 2) line += "/bbs";
  return line;
}

}  // namespace fuzzsupport
