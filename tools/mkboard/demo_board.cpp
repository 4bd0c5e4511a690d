/*
 * Generates a whole demo board and writes it below one directory. A single random generator,
 * started from the seed, is drawn on first for the users and then for the access files, so
 * changing the order or number of draws changes what is drawn afterwards. A failed write throws
 * and leaves the files already written in place.
 */
#include "tools/mkboard/demo_board.h"

#include <fstream>
#include <stdexcept>

#include "shared/namecas2.h"
#include "tools/board_builder/board_builder.h"
#include "tools/mkboard/demo_conferences.h"
#include "tools/mkboard/demo_random.h"
#include "tools/mkboard/demo_users.h"

namespace mkboard {

namespace fs = std::filesystem;
using shared::UserRecord;

namespace {

// Testing after close() also catches bytes that fail only when the buffer is flushed; the stream
// keeps an earlier open or write failure until then.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string IndexFile(const std::vector<UserRecord>& users) {
  std::vector<std::string> names;
  names.reserve(users.size());
  for (const auto& u : users) names.push_back(shared::NAMECAS2(u.FieldText(shared::fields::Name)));
  return boardbuilder::IndexFile(names);
}

void MakeBoard(const BoardOptions& options) {
  DemoRandom rng(options.seed);
  const fs::path dir = fs::absolute(options.dir).lexically_normal();
  std::error_code ec;
  fs::create_directories((dir / boardbuilder::kUsersFile).parent_path(), ec);
  // Runs only if the first call succeeded, since a success here would clear its error from ec.
  if (!ec) fs::create_directories((dir / boardbuilder::kMenuFile).parent_path(), ec);
  if (ec) throw std::runtime_error("cannot make the board's directories in " + dir.string() + ": " + ec.message());

  const std::vector<UserRecord> users = MakeUsers(options.users, rng);
  WriteFile(dir / boardbuilder::kUsersFile, boardbuilder::UserFile(users));
  WriteFile(dir / boardbuilder::kIndexFile, IndexFile(users));
  const auto areas = SizedConferences(FileAreas(), options.fileAreas, options.allPrivate, "File Area");
  const auto confs = SizedConferences(MsgConferences(), options.msgConfs, options.allPrivate, "Message Conference");
  using boardbuilder::Kind;
  WriteFile(dir / boardbuilder::kFileAreasFile, FileAreaFile(areas));
  WriteFile(dir / boardbuilder::kMsgConfsFile, MsgConfFile(confs));
  // hasAccessFile decides, not the flag: demo area 25 is private but gets no file unless
  // allPrivate is set.
  for (const auto& a : areas)
    if (a.hasAccessFile)
      WriteFile(dir / boardbuilder::AccessFilePath(Kind::FileArea, a.number), FileAccessFile(options.users, rng));
  for (const auto& c : confs)
    if (c.hasAccessFile)
      WriteFile(dir / boardbuilder::AccessFilePath(Kind::MsgConf, c.number), MsgAccessFile(options.users, rng));
  WriteFile(dir / boardbuilder::kMenuFile, ExtProtocolMenu());

  // Host paths, so the editor needs no drive mapping to find this board.
  // "dir/." normalises to "dir/"; the editor takes either form.
  std::string main = dir.string();
  // The length test keeps a root of "/" from becoming an empty path.
  if (main.size() > 1 && main.back() == '/') main.pop_back();
  WriteFile(dir / boardbuilder::kConfigFile, boardbuilder::ConfigFile((dir / boardbuilder::kUsersFile).string(), main));
}

}  // namespace mkboard
