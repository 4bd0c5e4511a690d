// Key streams into the private configuration menu, its two lists and the
// access toggle: only the Access bytes of the current user's record of one
// access file change at a time, flipped as the board reads them; the lists
// show only private conferences, with the state their files hold. The
// first byte picks NOPROTO and /BBS; the menu is entered with "}".
#include <cstdint>
#include <string>

#include "support/board.h"
#include "support/key_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<std::string> keys = {"P ",        "R ",         "PQ",          "EF1\r",     "EM2\r",
                                   "]EF5\r",    "C3\rEF3\r",  "EF4\r",       "EM3\r",     "FBo Tran\rP",
                                   "P E7\r",    "R E12\r",    "EF99\r",      "EF-1\r",    "EF10000\r",
                                   "EX Q",      "C6\rEF6\rP", "[[EM12\rR",   "{}P",       "EF\r",
                                   "C9\r",      "Fnobody\r",  "EF 07\r",     "EF21\r",    "PE\r"};
  std::vector<std::string> seeds;
  for (const std::string& k : keys) seeds.push_back(std::string(1, '\0') + k);
  fuzzsupport::WriteSeedsIfAsked(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string keys = "}" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzsupport::CheckedKeyRun(fuzzsupport::DefaultBoard(), data[0], keys);
  return 0;
}
