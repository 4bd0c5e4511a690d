// Key streams into the record screen's command loop, HandleRecordCommand
// and every editor behind it (and the private menu after "}"): between two
// keys only the record on screen changes, in one field and never in a byte
// no field covers; a rename keeps every index entry, sorted; the record
// number stays within the file. The first byte picks NOPROTO and /BBS.
#include <cstdint>
#include <string>

#include "support/board.h"
#include "support/key_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<std::string> keys = {"]]]][[",          "S250\r",        "S99999\r",      "NBo Tran Jr\r",
                                   "]]]Nnew name iv\r", "R4\r",          "R0\r",          "FZed Quorn\r",
                                   "Fnobody\r",       "E12\rW5\rM7\r", "K9\rY-1\r",     "LYUNL N",
                                   "&1*A!1",          "I1I9",          "PNewpass\r",    "H555-222-3333\r",
                                   "H12\r",           "D01/02/80\r",   "D13/40/25\r",   "O01/02/99\r",
                                   "O12/31/29\r",     "AOslo, No\r",   "\xff]",         "C0\rT-5\r",
                                   "}P {S1\r",        "N\x1b",         "N \r",          "[NAlma Vesk\r"};
  std::vector<std::string> seeds;
  for (const std::string& k : keys) seeds.push_back(std::string(1, '\0') + k);
  seeds.push_back("\x02PSecret\rSecret\rbetter\r");
  seeds.push_back("\x01]]S7\r");
  fuzzsupport::WriteSeedsIfAsked(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string keys(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzzsupport::CheckedKeyRun(fuzzsupport::DefaultBoard(), data[0], keys);
  return 0;
}
