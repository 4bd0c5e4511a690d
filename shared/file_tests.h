#pragma once
// The two file tests that never fail: every problem is the answer false,
// and the operator is never asked anything. A caller may ask instead that
// a file the account may not read be told from a missing one.
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/record_file.h"

namespace shared {

// On DOS this kept a drive that is not ready from stopping the program with
// a question to the operator. A Linux call reports such a condition as an
// error, so the guard has nothing to do; it marks the calls it covers.
class CriticalErrorGuard {
 public:
  CriticalErrorGuard() = default;
  // Declared, not defaulted, so that a guard that does nothing still counts
  // as used where it is put.
  ~CriticalErrorGuard() {}
  CriticalErrorGuard(const CriticalErrorGuard&) = delete;
  CriticalErrorGuard& operator=(const CriticalErrorGuard&) = delete;
};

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
