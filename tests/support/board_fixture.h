#pragma once
// A small board in a temporary directory, for tests of the editor: the
// user file, the two conference files, the settings file and whatever a
// test adds.
#include <string>
#include <vector>

#include "shared/user_record.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace testsupport {

// A user record with a name, a password and plausible counters.
shared::UserRecord MakeUser(const std::string& name, int16_t callCount = 5);

struct Conference {
  bool isPrivate;
  std::string name;
};

// Bytes of a FAREA.DAT or MCONF.DAT, a private one's flag 1, the others' 0.
std::string FileAreaBytes(const std::vector<Conference>& areas);
std::string MsgConfBytes(const std::vector<Conference>& confs);
std::string UserFileBytes(const std::vector<shared::UserRecord>& users);

// The board lives in dir.path(): MWORK/USERS.DAT, MWORK/FAREA.DAT,
// MWORK/MCONF.DAT, and CORBIEL.CFG whose two entries name the user file and
// the main directory by host path.
struct Board {
  explicit Board(const std::vector<shared::UserRecord>& users,
                 const std::vector<Conference>& fileAreas = {{false, "Public Files"}},
                 const std::vector<Conference>& msgConfs = {{false, "Main Board"}});
  TempDir dir;
  std::string mainDir() const { return dir.str(); }
  std::string userFile() const { return dir.str() + "/" + boardbuilder::kUsersFile; }
  std::string usersBytes() const { return dir.Read(boardbuilder::kUsersFile); }
};

}  // namespace testsupport
