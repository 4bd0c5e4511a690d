#include "tools/mkboard/demo_board.h"

#include <fstream>
#include <stdexcept>

#include "shared/namecas2.h"
#include "shared/user_index.h"
#include "tools/mkboard/demo_conferences.h"
#include "tools/mkboard/demo_random.h"
#include "tools/mkboard/demo_users.h"

namespace mkboard {

namespace fs = std::filesystem;
using shared::UserRecord;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string UserFileBytes(const std::vector<UserRecord>& users) {
  std::string out;
  out.reserve(users.size() * UserRecord::kSize);
  for (const auto& u : users) out.append(reinterpret_cast<const char*>(u.data()), UserRecord::kSize);
  return out;
}

}  // namespace

std::string IndexFile(const std::vector<UserRecord>& users) {
  std::vector<shared::UserIndexEntry> entries;
  entries.reserve(users.size());
  for (size_t i = 0; i < users.size(); ++i) {
    std::string name = shared::NAMECAS2(users[i].FieldText(shared::fields::Name));
    entries.push_back({shared::CRC32STR(name), static_cast<int16_t>(i + 1)});
  }
  std::string out;
  out.reserve(entries.size() * 6);
  for (const auto& e : shared::SortedIndex(std::move(entries))) {
    auto crc = static_cast<uint32_t>(e.NameCrc);
    auto rec = static_cast<uint16_t>(e.RecordNo);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((crc >> (8 * b)) & 0xFF);
    out += static_cast<char>(rec & 0xFF);
    out += static_cast<char>(rec >> 8);
  }
  return out;
}

void MakeBoard(const BoardOptions& options) {
  DemoRandom rng(options.seed);
  const fs::path dir = fs::absolute(options.dir).lexically_normal();
  const fs::path mwork = dir / "MWORK";
  const fs::path nwork = dir / "NWORK";
  std::error_code ec;
  fs::create_directories(mwork, ec);
  if (!ec) fs::create_directories(nwork, ec);
  if (ec) throw std::runtime_error("cannot make the board's directories in " + dir.string() + ": " + ec.message());

  const std::vector<UserRecord> users = MakeUsers(options.users, rng);
  WriteFile(mwork / "USERS.DAT", UserFileBytes(users));
  WriteFile(mwork / "USERS.IDX", IndexFile(users));
  const auto areas = SizedConferences(FileAreas(), options.fileAreas, options.allPrivate, "File Area");
  const auto confs = SizedConferences(MsgConferences(), options.msgConfs, options.allPrivate, "Message Conference");
  WriteFile(mwork / "FAREA.DAT", FileAreaFile(areas));
  WriteFile(mwork / "MCONF.DAT", MsgConfFile(confs));
  for (const auto& a : areas)
    if (a.hasAccessFile) WriteFile(mwork / FileAccessName(a.number), FileAccessFile(options.users, rng));
  for (const auto& c : confs)
    if (c.hasAccessFile) WriteFile(mwork / MsgAccessName(c.number), MsgAccessFile(options.users, rng));
  WriteFile(nwork / "EXTPROT.MNU", ExtProtocolMenu());

  // Host paths, so the editor needs no drive mapping to find this board.
  // "dir/." normalises to "dir/"; the editor takes either form.
  std::string main = dir.string();
  if (main.size() > 1 && main.back() == '/') main.pop_back();
  WriteFile(dir / "CORBIEL.CFG", (mwork / "USERS.DAT").string() + "\r\n" + main + "\r\n");
}

}  // namespace mkboard
