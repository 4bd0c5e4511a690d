#include "editor/handle_record_command.h"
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
  if (RunIdentityEditor(st, key)) return;
  if (RunLevelEditor(st, key)) return;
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
