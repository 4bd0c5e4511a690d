/*
 * Turns users and conferences given by a test into file bytes through the board builder, and lays
 * them out as a board in a temporary directory. The constructor writes the data files first and
 * then the settings file, whose two entries come from the directory's own path.
 */
#include "support/board_fixture.h"

#include "tools/board_builder/board_builder.h"

namespace testsupport {

using boardbuilder::Kind;

shared::UserRecord MakeUser(const std::string& name, int16_t callCount) {
  shared::UserRecord rec = boardbuilder::SampleUser(name);
  // The sample record's own count is replaced, so the caller's value always holds.
  rec.Set(shared::fields::CallCount, callCount);
  return rec;
}

namespace {
std::string DefinitionBytes(Kind kind, const std::vector<Conference>& confs) {
  std::vector<boardbuilder::Conference> defs;
  for (const auto& c : confs) defs.push_back({static_cast<int16_t>(c.isPrivate ? 1 : 0), c.name});
  return boardbuilder::DefinitionFile(kind, defs);
}
}  // namespace

std::string FileAreaBytes(const std::vector<Conference>& areas) { return DefinitionBytes(Kind::FileArea, areas); }
std::string MsgConfBytes(const std::vector<Conference>& confs) { return DefinitionBytes(Kind::MsgConf, confs); }

std::string UserFileBytes(const std::vector<shared::UserRecord>& users) { return boardbuilder::UserFile(users); }

Board::Board(const std::vector<shared::UserRecord>& users, const std::vector<Conference>& fileAreas,
             const std::vector<Conference>& msgConfs) {
  dir.Write(boardbuilder::kUsersFile, UserFileBytes(users));
  dir.Write(boardbuilder::kFileAreasFile, FileAreaBytes(fileAreas));
  dir.Write(boardbuilder::kMsgConfsFile, MsgConfBytes(msgConfs));
  // An empty file, written for the sake of its directory: nothing else here goes into NWORK.
  dir.Write("NWORK/.keep", "");
  dir.Write(boardbuilder::kConfigFile, boardbuilder::ConfigFile(userFile(), mainDir()));
}

}  // namespace testsupport
