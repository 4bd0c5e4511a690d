#include "editor/backup.h"

#include "editor/config.h"
#include "editor/copyfile.h"
#include "editor/fatal_error.h"
#include "platform/dos_colours.h"
#include "platform/dos_path.h"
#include "platform/file_copy.h"
#include "platform/new_file.h"
#include "shared/board_paths.h"
#include "shared/screen_helpers.h"

namespace editor {

void BackupUserFile(EditorState& st) {
  std::string backup = BbsPath(st, "MWORK\\USRS.DAT");
  // The board's own user file is copied, whatever file entry 1 names.
  std::string source = BbsPath(st, shared::kUserFileInMain);
  // An existing copy is never refreshed. Whatever has the copy's name counts
  // as one, a link too, even one that leads nowhere: writing the passwords
  // through a link that another account put there would hand them over.
  if (platform::newfile::NameTaken(platform::CutName(backup))) return;

  st.con.Cls();
  st.con.Locate(13, 26);
  st.con.Color(platform::kYellow + platform::kBlink, platform::kBlack);
  st.con.Print("Backing Up User Data File....");
  shared::DELAY(st.con, 2);

  int16_t result = CopyFile(source, backup, st.con.HooksForFiles());
  if (platform::IsDiskFailure(result)) FatalError(st.con, kBackupFailed);
}

}  // namespace editor
