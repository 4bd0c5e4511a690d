#pragma once
// set: fields of one user changed from the command line, each through the
// editor's own checks and stored as the editor stores it.
#include <iosfwd>
#include <string_view>

#include "admin/board.h"
#include "admin/commands.h"

namespace boardusers {

// RunSet with the system date (MM-DD-YYYY) that the date checks judge by.
int RunSetOn(const Board& board, const Args& args, std::string_view systemDate, std::ostream& out,
             std::ostream& err);

}  // namespace boardusers
