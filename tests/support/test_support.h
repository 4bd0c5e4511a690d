#pragma once
// What the tests share: a temporary directory for board files, a console on
// the scripted backend, and checks of texts and colours on the screen model.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "platform/screen.h"

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // rel uses "/" and may name subdirectories, which are made.
  void Write(std::string_view rel, std::string_view bytes) const;
  std::string Read(std::string_view rel) const;
  bool Exists(std::string_view rel) const;

 private:
  std::filesystem::path path_;
};

// Reads and writes whole files as bytes.
std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, std::string_view bytes);

// Makes the process's working directory dir for the scope.
class ChangeDir {
 public:
  explicit ChangeDir(const std::filesystem::path& dir);
  ~ChangeDir();

 private:
  std::filesystem::path old_;
};

// Sets an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  bool had_;
  std::string old_;
};

struct ConsoleRig {
  explicit ConsoleRig(platform::EndOfInput policy = platform::EndOfInput::Quit) : con(backend, policy) {}
  platform::ScriptedBackend backend;
  platform::Console con;
};

// text stands at (row, col) in foreground fg on background bg.
::testing::AssertionResult HasText(const platform::Screen& s, int row, int col, std::string_view text, int fg,
                                   int bg = 0);
// The row's text with trailing blanks removed.
std::string Trimmed(const platform::Screen& s, int row);
// True when every cell of the row is a blank.
bool RowBlank(const platform::Screen& s, int row);

}  // namespace testsupport
