#pragma once
// `reindex`: USERS.IDX written anew from the user file, one entry per
// record under its name's key in the index's order, by the same whole-file
// replace as a rename's. RunReindex (admin/commands.h) is the command; this
// is the bytes it writes.
#include <string>

#include "shared/user_file.h"

namespace boardusers {

// The index that records 1 to count of users call for, as bytes.
std::string IndexBytes(const shared::UserFile& users, int64_t count);

}  // namespace boardusers
