#pragma once
// Whether a file or a directory is there, asked so that the question never
// fails: every problem is the answer false, and the operator is never asked
// anything. A caller may ask instead that a file the account may not read
// be told from a missing one.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/record_file.h"

namespace shared {

// What a test makes of a file or directory that the account may not open
// or search. For most callers it is not there, as every other problem. For
// a file the program cannot do without, it is another matter: told that
// the file is missing, the sysop would look for one that is there, so the
// test throws run-time error 70 "Permission denied", and the program shows
// it as it shows any refused open.
enum class IfRefused { NotThere, Throw };

// True when the path (cut to 79 characters) names a file that can be opened
// for reading; a directory is not such a file.
bool FileExists(std::string_view path, IfRefused refused = IfRefused::NotThere);
// When FileExists(path), the file opened for reading; else nothing. Where
// the test's name is the path itself, the test and the open are one open.
std::optional<platform::RecordFile> OpenIfFileExists(std::string_view path, size_t recordSize,
                                                     IfRefused refused = IfRefused::NotThere);
// True when the path (cut to 79 characters) names an existing directory.
bool DirExists(std::string_view path, IfRefused refused = IfRefused::NotThere);

}  // namespace shared
