#pragma once
// The user a command names: by record number, or by name as the editor's
// search finds one.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "shared/user_file.h"

namespace boardusers {

// A name as the editor's search seeks it among the records' names: in the
// board's name case, its blanks at both ends trimmed, in code page 437.
// Nothing when it has a character the code page has not.
std::optional<std::string> SoughtName(std::string_view name);

// For a command that only reads: the record of user, a number from 1 to
// the file's record count, or else the first record whose name is the
// name-cased, blank-trimmed user, as the editor's search finds it; when
// other records hold the name too, a word on err says which. Nothing,
// after a message naming the file, when it names none.
std::optional<int64_t> ChooseFirstUser(const shared::UserFile& file, std::string_view fileName, std::string_view user,
                                       std::ostream& err);
// For a command that writes, which must change the one user meant: the
// same, but a name that several records hold is refused, with a message
// that lists them, so that a script can name the one by its number.
std::optional<int64_t> ChooseOneUser(const shared::UserFile& file, std::string_view fileName, std::string_view user,
                                     std::ostream& err);

}  // namespace boardusers
