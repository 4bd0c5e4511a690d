#include "editor/backup.h"

#include "editor/config.h"
#include "editor/copyfile.h"
#include "editor/fatal_error.h"
#include "platform/file_copy.h"
#include "shared/file_tests.h"
#include "shared/screen_helpers.h"

namespace editor {

void BackupUserFile(EditorState& st) {
  std::string backup = BbsPath(st, "MWORK\\USRS.DAT");
  // The board's own user file is copied, whatever file entry 1 names.
  std::string source = BbsPath(st, "MWORK\\USERS.DAT");
  if (shared::FileExists(backup)) return;  // an existing copy is never refreshed

  st.con.Cls();
  st.con.Locate(13, 26);
  st.con.Color(30, 0);
  st.con.Print("Backing Up User Data File....");
  shared::DELAY(st.con, 2);

  int16_t result = CopyFile(source, backup);
  if (platform::IsDiskFailure(result)) FatalError(st, 186);
}

}  // namespace editor
