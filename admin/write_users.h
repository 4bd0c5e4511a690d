#pragma once
// The text a command writes for every user of the file: one pass over the
// records in the user file's batches, each batch's text appended to one
// buffer and written with one write, so that tens of megabytes go out in
// a few dozen writes and no row is a call of its own.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "shared/user_file.h"

namespace boardusers {

// appendUser(text, n, rec) appends what record n gives, in record order.
template <class AppendUser>
void WriteUsers(const shared::UserFile& file, int64_t count, std::ostream& out, AppendUser&& appendUser) {
  std::string text;
  shared::ForEachBatch(file, count, [&](int64_t first, std::span<const shared::UserRecord> recs) {
    text.clear();
    for (size_t k = 0; k < recs.size(); ++k) appendUser(text, first + static_cast<int64_t>(k), recs[k]);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  });
}

}  // namespace boardusers
