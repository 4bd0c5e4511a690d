/*
 * Writes each complaint to the caller's stream behind the program's name; the usage form adds a
 * second line pointing to --help, and none flushes explicitly.
 */
#include "admin/messages.h"

#include <ostream>

namespace boardusers {

void Complain(std::ostream& err, std::string_view file, std::string_view text) {
  err << "boardusers: " << file << ": " << text << '\n';
}

void Complain(std::ostream& err, std::string_view file, int64_t record, std::string_view text) {
  err << "boardusers: " << file << ": record " << record << ": " << text << '\n';
}

void ComplainOfUsage(std::ostream& err, std::string_view text) {
  err << "boardusers: " << text << "\nTry 'boardusers --help'.\n";
}

}  // namespace boardusers
