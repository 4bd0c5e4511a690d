#pragma once
// The user a command names: by record number, or by name as the editor's
// search finds one.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "shared/user_file.h"

namespace boardusers {

// The record of user: a number from 1 to the file's record count, or else
// the first record whose name is the name-cased, blank-trimmed user. Nothing,
// after a message naming the file, when it names none.
std::optional<int64_t> ChooseUser(const shared::UserFile& file, std::string_view fileName, std::string_view user,
                                  std::ostream& err);

}  // namespace boardusers
