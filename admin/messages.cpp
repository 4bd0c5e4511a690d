/*
 * Puts messages on err in one shape, the program's name first. File paths go through ShownPath;
 * the text is written as given, so escaping what it quotes is the caller's part.
 */
#include "admin/messages.h"

#include <ostream>

#include "shared/quoted_text.h"

namespace boardusers {

std::string ShownPath(std::string_view path) { return shared::EscapedControls(path); }

void Complain(std::ostream& err, std::string_view file, std::string_view text) {
  err << "boardusers: " << ShownPath(file) << ": " << text << '\n';
}

void Complain(std::ostream& err, std::string_view file, int64_t record, std::string_view text) {
  err << "boardusers: " << ShownPath(file) << ": record " << record << ": " << text << '\n';
}

void ComplainOfUsage(std::ostream& err, std::string_view text) {
  err << "boardusers: " << text << "\nTry 'boardusers --help'.\n";
}

}  // namespace boardusers
