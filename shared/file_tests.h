#pragma once
// The two file tests that never fail: every problem is the answer false,
// and the operator is never asked anything.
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

// True when the path (cut to 79 characters) names a file that can be opened
// for reading; a directory is not such a file.
bool FileExists(std::string_view path);
// When FileExists(path), the file opened for reading; else nothing. Where
// the test's name is the path itself, the test and the open are one open.
std::optional<platform::RecordFile> OpenIfFileExists(std::string_view path, size_t recordSize);
// True when the path (cut to 79 characters) names an existing directory.
bool DirExists(std::string_view path);

}  // namespace shared
