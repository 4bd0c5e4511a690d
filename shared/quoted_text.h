#pragma once
// Text from outside (a command line's argument, a path a sysop typed) as a
// message repeats it: a message goes to a terminal, where an escape
// sequence in it would act and a line end would split it, and to a cron
// job's mail, where each message must stay one line.
#include <string>
#include <string_view>

namespace shared {

// The text between double quotes, each control character (C0, DEL, the
// C1 range) written as \t, \n, \r or \xHH for each of its bytes, each byte
// that begins no UTF-8 character as \xHH, and the quote and the backslash
// as \" and \\, so that the quoted text reads back to the bytes given.
std::string Quoted(std::string_view text);
// The text as it is where it holds nothing Quoted escapes and no blank,
// and is not empty; else Quoted: for a message that shows plain words bare.
std::string QuotedWhereNeeded(std::string_view text);
// The control characters and stray bytes escaped as Quoted escapes them,
// the rest as it is and no quotes: for a path, whose backslashes are the
// DOS separators the sysop wrote.
std::string EscapedControls(std::string_view text);

}  // namespace shared
