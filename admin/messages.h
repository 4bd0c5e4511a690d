#pragma once
// Every message of boardusers names the file it is about, and the record
// when there is one, so that a sysop reading a cron job's mail knows where
// to look.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace boardusers {

// A file's path as a message or a result line names it: the path came
// from the command line or CORBIEL.CFG, so its control characters are
// shown escaped.
std::string ShownPath(std::string_view path);
// "boardusers: FILE: TEXT"
void Complain(std::ostream& err, std::string_view file, std::string_view text);
// "boardusers: FILE: record N: TEXT"
void Complain(std::ostream& err, std::string_view file, int64_t record, std::string_view text);
// "boardusers: TEXT", for a command line that names no file yet.
void ComplainOfUsage(std::ostream& err, std::string_view text);

}  // namespace boardusers
