#pragma once
// Terminal descriptions of our own, for terminals whose installed one is
// missing, cannot place the cursor, or undersells the colours: written in the
// compiled form the curses library reads into a private directory that lives
// only as long as it takes to load it.
#include <map>
#include <string>

namespace platform {

struct TerminalDescription {
  std::string names;  // "name|long name"; the first is what it is loaded by
  std::map<std::string, bool> flags;
  std::map<std::string, int> numbers;
  std::map<std::string, std::string> strings;
};

// The capability names of the standard set in the library's order (each
// list ends in a null pointer). Names outside them are written as
// extended capabilities.
struct CapabilityOrder {
  const char* const* flags;
  const char* const* numbers;
  const char* const* strings;
};

// The description in the library's compiled format (16-bit numbers, with
// an extended section when any name is outside the standard set).
std::string CompileTerminfo(const TerminalDescription& d, const CapabilityOrder& order);

// The compiled description in a fresh temporary directory, in the layout of
// a terminfo database, removed again when this goes.
class PrivateTerminfo {
 public:
  // Throws std::runtime_error when no temporary directory can be written.
  PrivateTerminfo(const TerminalDescription& d, const CapabilityOrder& order);
  ~PrivateTerminfo();
  PrivateTerminfo(const PrivateTerminfo&) = delete;
  PrivateTerminfo& operator=(const PrivateTerminfo&) = delete;

  const std::string& directory() const { return dir_; }
  const std::string& name() const { return name_; }

 private:
  void Remove();
  std::string dir_, name_, file_;
};

// While this lives, the curses library looks for descriptions in dir first
// (TERMINFO); the variable is given back as it was.
class TerminfoDirectory {
 public:
  explicit TerminfoDirectory(const std::string& dir);
  ~TerminfoDirectory();
  TerminfoDirectory(const TerminfoDirectory&) = delete;
  TerminfoDirectory& operator=(const TerminfoDirectory&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace platform
