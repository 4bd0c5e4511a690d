#pragma once
// boardusers as a whole: its command line to its exit status, with its
// results on out and its messages on err. main() runs it on the process's
// streams; the fuzz target and tests run it on their own.
#include <iosfwd>
#include <string>
#include <vector>

namespace boardusers {

// args are the arguments after the program's name.
int RunBoardusers(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace boardusers
