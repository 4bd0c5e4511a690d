#pragma once
#include "editor/editor_state.h"

namespace editor {

// The one-time copy of MWORK\USERS.DAT to MWORK\USRS.DAT, made only while no
// copy exists. Ends with fatal error 186 when the disk is full, not ready or
// damaged; any other failure leaves start-up to go on without a copy.
void BackupUserFile(EditorState& st);

}  // namespace editor
