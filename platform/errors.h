#pragma once
// How code below the programs reports failure. A failed host operation
// becomes a RunTimeError carrying the run-time error number that the
// programs' message table knows; the program's own handler turns it into a
// screen. ProgramExit unwinds to main once the last screen is drawn, so that
// every open file is closed by its destructor on the way out.
#include <sys/types.h>

#include <exception>
#include <string>
#include <utility>

namespace platform {

// The run-time error numbers, as the console language numbers them. The
// programs' message table (ERRHNDL) gives each its text; the platform raises
// the ones a host failure comes to.
inline constexpr int kReturnWithoutGosub = 3;
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kStringFormulaTooComplex = 16;
inline constexpr int kNoResume = 19;
inline constexpr int kResumeWithoutError = 20;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kCaseElseExpected = 39;
inline constexpr int kVariableRequired = 40;
inline constexpr int kFieldOverflow = 50;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kFieldStatementActive = 56;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kBadRecordLength = 59;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kCommunicationsBufferOverflow = 69;
inline constexpr int kPermissionDenied = 70;  // EACCES, EPERM (an immutable file among them), EROFS
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kAdvancedFeatureUnavailable = 73;
inline constexpr int kRenameAcrossDisk = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int number) : number_(number), what_("run-time error " + std::to_string(number)) {}
  int number() const { return number_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string what_;
};

// A run-time error of which the file layer can say more than its number's
// text: what happened, in words that name the host path, for a program that
// has a place for them (standard error). The number is what a screen shows.
class FileRefusal : public RunTimeError {
 public:
  FileRefusal(int number, std::string text) : RunTimeError(number), text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// A symbolic link that the rule of link_rule.h does not let a write pass:
// nothing was written through it. Its number is 70, "Permission denied",
// so that a program treats it as a file it may not write; its words name
// the link, its owner and the rule.
class RefusedLink : public FileRefusal {
 public:
  RefusedLink(std::string link, uid_t owner, std::string text)
      : FileRefusal(kPermissionDenied, std::move(text)), link_(std::move(link)), owner_(owner) {}
  const std::string& link() const { return link_; }
  uid_t owner() const { return owner_; }

 private:
  std::string link_;
  uid_t owner_;
};

// Thrown to end the program with an exit status once its screen is final.
struct ProgramExit {
  int status;
};

// Thrown by a key read that meets the end of input when the console is told
// to treat that as the end of the session (the editor quits on it).
struct InputEnded {};

// The run-time error number for a host errno. inDirectoryPart tells whether
// the failure lies in a directory of the path rather than in the file itself
// (ENOENT then means "Path not found", not "File not found").
int ErrorNumberForErrno(int err, bool inDirectoryPart = false);

}  // namespace platform
