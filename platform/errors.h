#pragma once
// How code below the programs reports failure. A failed host operation
// becomes a RunTimeError carrying the run-time error number that the
// programs' message table knows; the program's own handler turns it into a
// screen. ProgramExit unwinds to main once the last screen is drawn, so that
// every open file is closed by its destructor on the way out.
#include <exception>
#include <string>

namespace platform {

class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int number) : number_(number), what_("run-time error " + std::to_string(number)) {}
  int number() const { return number_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string what_;
};

// Thrown to end the program with an exit status once its screen is final.
struct ProgramExit {
  int status;
};

// Thrown by a key read that meets the end of input when the console is told
// to treat that as the end of the session (the editor quits on it).
struct InputEnded {};

// The number that a refused access comes to: EACCES, EPERM (an immutable
// file among them) and EROFS.
constexpr int kPermissionDenied = 70;

// The run-time error number for a host errno. inDirectoryPart tells whether
// the failure lies in a directory of the path rather than in the file itself
// (ENOENT then means "Path not found", not "File not found").
int ErrorNumberForErrno(int err, bool inDirectoryPart = false);

}  // namespace platform
