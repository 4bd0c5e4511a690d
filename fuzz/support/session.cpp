#include "support/session.h"

#include "editor/startup.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"

namespace fuzzsupport {

namespace {

// The scripted backend's clock and keys without its record of every wait:
// that keeps a copy of the screen per key, which on a run of a thousand
// keys costs more than the editor itself. The targets look at the state
// before each key instead.
class LookingBackend : public platform::Backend {
 public:
  explicit LookingBackend(std::string_view keys) : keys_(keys) {}
  std::function<void()> beforeKey;
  std::function<void()> atWait;

  void Show(const platform::Screen&) override {}
  int NextChar() override {
    if (beforeKey) beforeKey();
    if (next_ == keys_.size()) return platform::kEndOfInput;
    return static_cast<uint8_t>(keys_[next_++]);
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

 private:
  std::string_view keys_;
  size_t next_ = 0;
  double clock_ = 12 * 3600.0;
};

}  // namespace

SessionEnd RunSession(const std::string& commandLine, std::string_view keys, const KeyLook& look,
                      const std::function<void()>& atWait) {
  LookingBackend backend(keys);
  backend.atWait = atWait;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.CommandLine = commandLine;
  SessionEnd end;
  backend.beforeKey = [&] {
    end.reachedRecordScreen = end.reachedRecordScreen || st.NamesLoaded;
    look(st);
  };
  editor::EditorEnd ended = editor::RunEditorToEnd(st);
  end.status = ended.status;
  end.inputEnded = ended.inputEnded;
  end.runTimeError = ended.runTimeError;
  end.reachedRecordScreen = end.reachedRecordScreen || st.NamesLoaded;
  end.screen = con.screen();
  look(st);
  return end;
}

std::string CommandLineOf(uint8_t flags) {
  std::string line;
  if (flags & 1) line += "NOPROTO ";
  if (flags & 2) line += "/bbs";
  return line;
}

}  // namespace fuzzsupport
