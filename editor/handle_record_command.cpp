#include "editor/handle_record_command.h"

#include <variant>

#include "editor/editing_frame.h"
#include "editor/level_editors.h"
#include "editor/record_fields.h"
#include "shared/text_rules.h"

namespace editor {

namespace {

struct RunAction {
  EditorState& st;
  // A key without a command (the NUL of an extended key among them) only
  // brings the prompt back.
  ScreenAfter operator()(std::monostate) const { return ScreenAfter::KeepScreen; }
  ScreenAfter operator()(const LineEditor& editor) const { return RunLineEditor(st, editor); }
  ScreenAfter operator()(const YesNoQuestion& question) const { return AskYesNo(st, question); }
  ScreenAfter operator()(const MenuQuestion& menu) const { return AskMenu(st, menu); }
  ScreenAfter operator()(Command command) const { return command(st); }
};

}  // namespace

ScreenAfter HandleRecordCommand(EditorState& st, unsigned char key) {
  // Only a to z change: the board's keys beyond ASCII (255 among them) keep
  // their codes.
  const RecordCommand* command = CommandFor(shared::Capital(key));
  if (command == nullptr) return ScreenAfter::KeepScreen;
  // On a board that may only be read, every editor is turned away before
  // it asks anything: nothing the sysop could type would be kept.
  if (command->changesFile && RefusedOnReadOnlyBoard(st.con, st.userFile)) return ScreenAfter::KeepScreen;
  return std::visit(RunAction{st}, command->action);
}

}  // namespace editor
