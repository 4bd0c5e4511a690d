#include "editor/user_file_lock.h"

#include "editor/config.h"
#include "editor/fatal_error.h"
#include "platform/record_file.h"
#include "shared/board_lock.h"
#include "shared/user_file.h"

namespace editor {

void HoldUserFile(EditorState& st) {
  if (st.userFile.isOpen()) return;
  st.userFile = shared::UserFile::OpenWritableOrReadOnly(st.UserFilePath, st.con.HooksForFiles());
  // The lock lives as long as this open file, to the end of the run: two
  // editors, or the fixer under the editor, would each write over what the
  // other changed.
  if (st.userFile.TryLock() == platform::LockOutcome::InUse) {
    st.userFile.Close();
    BoardInUseScreen(st.con);
  }
  // A board that may only be read changes nothing, and takes no lock file
  // that would keep the board's writers out.
  if (st.userFile.readOnly()) return;
  platform::LockFileAttempt taken = shared::TakeBoardLockFile(BoardPathsOf(st), "corbiel", st.boardLock);
  if (taken.outcome == platform::LockFileTake::HeldByOther) {
    st.userFile.Close();
    BoardInUseScreen(st.con, shared::HolderLine(taken.holder));
  }
  if (taken.outcome == platform::LockFileTake::TookOver)
    st.con.NoteAfterScreen("corbiel: " + shared::TookOverText(taken.holder) + ".");
  platform::Console& con = st.con;
  st.journal.emplace(shared::Journal::Open(
      shared::BoardFiles(BoardPathsOf(st), st.UserFilePath), "corbiel", shared::ChangeKind::Field,
      [&con](const std::string& why) { con.NoteAfterScreen("corbiel: " + why + "."); }, con.HooksForFiles()));
  st.journalInUse.emplace(*st.journal);
}

bool BoardIsReadOnly(const shared::UserFile& file) { return file.isOpen() && file.readOnly(); }

}  // namespace editor
