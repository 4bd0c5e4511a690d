#include "support/session.h"

#include "editor/startup.h"
#include "platform/scripted_backend.h"

namespace fuzzsupport {

namespace {

class LookingBackend : public platform::ScriptedBackend {
 public:
  std::function<void()> beforeKey;
  int NextChar() override {
    if (beforeKey) beforeKey();
    return ScriptedBackend::NextChar();
  }
};

}  // namespace

SessionEnd RunSession(const std::string& commandLine, std::string_view keys, const KeyLook& look) {
  LookingBackend backend;
  for (char c : keys) backend.TypeChar(static_cast<uint8_t>(c));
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
