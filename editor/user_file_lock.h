#pragma once
// The user file as the editor holds it for the whole run: opened once,
// for writing where the host allows it and for reading only where it does
// not, and locked against every other program that would write it.
#include "editor/editor_state.h"

namespace editor {

// Opens UserFilePath into st.userFile unless it is open already, and takes
// the lock; for a file opened for writing, the board's lock file too. A
// file another program holds (by either) ends the run on the in-use screen
// (status 1); a file system without locks is used as it is, and a stale
// lock file is taken over, with a note after the last screen. A failed
// open is the open's run-time error.
void HoldUserFile(EditorState& st);

// True when the user file is held for reading only: nothing may change.
bool BoardIsReadOnly(const shared::UserFile& file);

}  // namespace editor
