// Access files of any bytes (short, long, odd states) under the private
// lists and the toggle: a list shows for each private conference the state
// the current user's record holds, and a toggle changes only that record's
// Access bytes, growing a short file with zeros to hold it.
#include <cstdint>
#include <string>

#include "support/board.h"
#include "support/checks.h"
#include "support/key_run.h"

using namespace fuzzsupport;

namespace {
// The access files the input gives, after the flag byte and before the keys.
const char* const kFuzzedFiles[] = {"Board/MWORK/F0001.USR", "Board/MWORK/F0003.USR", "Board/MWORK/F0005.USR",
                                    "Board/MWORK/M0002.LMR", "Board/MWORK/M0005.LMR"};
constexpr size_t kFiles = sizeof kFuzzedFiles / sizeof kFuzzedFiles[0];
constexpr size_t kMaxKeys = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Files& b = DefaultBoard();
  std::vector<std::string> files;
  for (const char* f : kFuzzedFiles) files.push_back(b.at(f));
  auto seed = [&](std::string keys) {
    std::vector<std::string> parts = {std::string(1, '\1')};
    parts.insert(parts.end(), files.begin(), files.end());
    parts.push_back(keys);
    return JoinParts(parts);
  };
  std::vector<std::string> seeds = {seed("P"), seed("EF1\rEF3\rEF5\r"), seed("]]]]EF3\rP"), seed("EM2\rEM5\rR"),
                                    seed("C6\rEF1\rPR")};
  files[0] = "\x02\x00\xff\xff\x01";
  files[3] = "\x00\x00\x01";
  seeds.push_back(seed("PEF1\rC3\rEF1\rP"));
  seeds.push_back(seed("EM2\rR"));
  WriteSeedsIfAsked(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitParts(data, size, kFiles + 2);
  Files board = DefaultBoard();
  for (size_t i = 0; i < kFiles; ++i) board[kFuzzedFiles[i]] = parts[i + 1];
  uint8_t flags = parts[0].empty() ? 0 : static_cast<uint8_t>(parts[0][0]);
  // As many keys as the private menu target takes (scripts/fuzz): every
  // list, page and toggle is a few keys away, and each page shown opens an
  // access file for every row.
  std::string& keys = parts[kFiles + 1];
  if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
  CheckedKeyRun(board, flags, "}" + keys);
  return 0;
}
