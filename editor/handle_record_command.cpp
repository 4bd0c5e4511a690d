#include "editor/handle_record_command.h"

#include "editor/editing_frame.h"
#include "shared/text_rules.h"

namespace editor {

namespace {
// Only a to z change: the board's keys beyond ASCII (255 among them) keep
// their codes.
}  // namespace

void HandleRecordCommand(EditorState& st, unsigned char key) {
  key = shared::Capital(key);
  // Navigation first, then the identity and the level editors: the order in
  // which the keys are tried.
  if (RunNavigationCommand(st, key)) return;
  FieldEditor editor = IdentityEditorFor(key);
  if (!editor) editor = LevelEditorFor(key);
  if (editor) {
    // On a board that may only be read, every editor is turned away before
    // it asks anything: nothing the sysop could type would be kept.
    if (!RefusedOnReadOnlyBoard(st)) editor(st);
    return;
  }
  if (key == 255) {
    // The sysop's way to mend a garbled screen: clear it all and let the
    // record screen draw it anew.
    st.con.Cls();
    return;
  }
  // A key without a command (the NUL of an extended key among them) only
  // brings the prompt back.
  st.KeepScreen = true;
}

}  // namespace editor
