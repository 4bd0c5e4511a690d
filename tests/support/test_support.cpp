/*
 * Scope guards for a temporary directory, the working directory and an environment variable, with
 * whole-file helpers and checks on the screen model. Each guard records in its constructor what
 * its destructor needs, so nested guards must end in reverse order, as local variables do. TempDir
 * joins relative names to its root and reads and writes through the same file helpers.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "corbiel-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable buffer, and made points into tmpl.
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken the owner's rights off the directory, which would block its removal.
  // Errors go to ec because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view rel, std::string_view bytes) const {
  auto p = path_ / std::filesystem::path(std::string(rel));
  std::filesystem::create_directories(p.parent_path());
  WriteFileBytes(p, bytes);
}

std::string TempDir::Read(std::string_view rel) const { return ReadFileBytes(path_ / std::string(rel)); }

bool TempDir::Exists(std::string_view rel) const { return std::filesystem::exists(path_ / std::string(rel)); }

std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  // A file that cannot be opened gives an empty string, not an error.
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ChangeDir::ChangeDir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}
ChangeDir::~ChangeDir() {
  // A run as another account may not go back: the tests' own directory can
  // be closed to it (a checkout under /root), and that process ends next.
  std::error_code ignored;
  std::filesystem::current_path(old_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied before setenv, which may invalidate getenv's pointer. had_ tells an
  // unset variable from one set to nothing.
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (had_) old_ = old;
  setenv(name, value.c_str(), 1);
}
ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

::testing::AssertionResult HasText(const platform::Screen& s, int row, int col, std::string_view text, int fg,
                                   int bg) {
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    // With 80 columns, three characters at column 78 end at 80 and fit; at 79 the third would need
    // column 81 and fails before the cell is read.
    if (c > platform::kCols)
      return ::testing::AssertionFailure() << "text runs past column 80 at row " << row;
    const auto& cell = s.at(row, c);
    // The cast matters for code page bytes where char is signed: 0xC4 would compare as -60, not
    // 196.
    if (cell.ch != static_cast<uint8_t>(text[i]) || cell.fg != fg || cell.bg != bg) {
      return ::testing::AssertionFailure()
             << "at row " << row << " column " << c << ": want '" << text << "' in " << fg << " on " << bg
             << ", row reads '" << s.Text(row, col, std::min<int>(platform::kCols, col + static_cast<int>(text.size()) - 1))
             << "', cell " << c << " is '" << static_cast<char>(cell.ch) << "' (" << int(cell.ch) << ") in "
             << int(cell.fg) << " on " << int(cell.bg);
    }
  }
  return ::testing::AssertionSuccess();
}

std::string Trimmed(const platform::Screen& s, int row) {
  std::string t = s.Text(row);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Colours are not looked at, so spaces on a blue background count as blank.
bool RowBlank(const platform::Screen& s, int row) { return Trimmed(s, row).empty(); }

}  // namespace testsupport
