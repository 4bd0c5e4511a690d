#pragma once
// A complete demo board in one directory: the user file and its index, the
// conference definitions and access files, the protocol menu, and the
// editor's settings file pointing at them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/user_record.h"

namespace mkboard {

struct BoardOptions {
  std::filesystem::path dir;
  int users = 200;
  uint64_t seed = 1995;
  // 0: the demo's own file areas and message conferences.
  int fileAreas = 0;
  int msgConfs = 0;
  bool allPrivate = false;
};

// USERS.IDX for these users: one entry per record, keyed by the CRC of the
// name-cased name, in the index's order.
std::string IndexFile(const std::vector<shared::UserRecord>& users);

// Writes the board; throws std::runtime_error naming the file that could
// not be written.
void MakeBoard(const BoardOptions& options);

}  // namespace mkboard
