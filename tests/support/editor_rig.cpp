/*
 * Fills an EditorState by hand, so that a test can start at the record screen without running
 * start-up. The constructor must come first, since LoadAsRecordScreen relies on its path, count
 * and tables.
 */
#include "support/editor_rig.h"

namespace testsupport {

EditorRig::EditorRig(const std::vector<shared::UserRecord>& users, const std::string& commandLine) : board(users) {
  st.CommandLine = commandLine;
  // As start-up leaves them read from the board's CORBIEL.CFG.
  st.ConfigEntries[1] = board.userFile();
  st.ConfigEntries[2] = board.mainDir();
  st.ConfigRead = true;
  st.UserFilePath = board.userFile();
  st.UserCount = static_cast<int16_t>(users.size());
  // Users are numbered from 1, so three users need four elements, and element 0 stays unused.
  st.UserProtocol.assign(users.size() + 1, 0);
  st.UserProtocolName.assign(users.size() + 1, "");
  st.UserNameTable.assign(users.size() + 1, "");
}

void EditorRig::LoadAsRecordScreen(int16_t current) {
  st.userFile = shared::UserFile(st.UserFilePath);
  for (int i = 1; i <= st.UserCount; ++i) {
    st.userFile.ReadRecord(i, st.record);
    st.UserNameTable.Set(i, st.record.FieldText(shared::fields::Name));
  }
  st.NamesLoaded = true;
  st.CurrentRecord = current;
  // The loop left the last user's record in the buffer.
  st.userFile.ReadRecord(current, st.record);
  st.recordAsRead = st.record;
}

}  // namespace testsupport
