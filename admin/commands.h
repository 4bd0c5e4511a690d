#pragma once
// The commands of boardusers. Each takes the board and its arguments after
// the command's name, writes its results to out and its messages (each
// naming the file and the record) to err, and returns the exit status.
#include <iosfwd>
#include <string>
#include <vector>

#include "admin/board.h"

namespace boardusers {

using Args = std::vector<std::string>;

int RunList(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunShow(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunExport(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunCheck(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunSet(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunReindex(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunHistory(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunRestore(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunUndo(const Board& board, const Args& args, std::ostream& out, std::ostream& err);
int RunUnlock(const Board& board, const Args& args, std::ostream& out, std::ostream& err);

}  // namespace boardusers
