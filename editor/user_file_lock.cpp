#include "editor/user_file_lock.h"

#include "editor/fatal_error.h"
#include "platform/record_file.h"
#include "shared/user_file.h"

namespace editor {

void HoldUserFile(EditorState& st) {
  if (st.userFile.isOpen()) return;
  st.userFile = shared::UserFile::OpenWritableOrReadOnly(st.UserFilePath);
  // The lock lives as long as this open file, to the end of the run: two
  // editors, or the fixer under the editor, would each write over what the
  // other changed.
  if (st.userFile.TryLock() == platform::LockOutcome::InUse) {
    st.userFile.Close();
    BoardInUseScreen(st);
  }
}

bool BoardIsReadOnly(const EditorState& st) { return st.userFile.isOpen() && st.userFile.readOnly(); }

}  // namespace editor
