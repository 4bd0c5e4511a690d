#include "editor/private_menu.h"

namespace editor {

// First version: hands back to the record screen on "{" so that start-up can
// alternate the two screens; the menu itself follows.
void PrivateConfigMenu(EditorState& st) {
  for (;;) {
    if (st.con.ReadChar() == '{') return;
  }
}

}  // namespace editor
