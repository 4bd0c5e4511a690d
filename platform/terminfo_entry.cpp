/*
 * Builds a compiled terminfo entry in memory and lends it to the curses library through a
 * temporary directory. CompileTerminfo splits the capabilities into standard and extended ones and
 * writes both sections byte by byte. PrivateTerminfo puts the result on disk under the terminal's
 * first name, and TerminfoDirectory points TERMINFO at a directory for as long as it lives. The
 * library has to load the entry while both objects exist, as their destructors undo the work.
 */
#include "platform/terminfo_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

constexpr int kMagic = 0432;  // the 16-bit format
constexpr int kAbsent = -1;

// Low byte first, whatever the host's byte order; kAbsent comes out as FF FF.
void PutShort(std::string& out, int v) {
  auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<char>(u & 0xFF));
  out.push_back(static_cast<char>(u >> 8));
}

void PadToEven(std::string& out) {
  if (out.size() % 2 != 0) out.push_back('\0');
}

// Numbers beyond the format's range are cut to its largest.
int Short(int v) { return v > 32767 ? 32767 : v; }

int IndexOf(const char* const* names, const std::string& name) {
  for (int i = 0; names[i] != nullptr; ++i)
    if (name == names[i]) return i;
  return -1;
}

// The capabilities of one kind: the standard ones by position, up to the
// last one present (null where absent), and the others, which go to the
// extended section in the order of their names.
template <typename T>
struct Split {
  std::vector<const T*> standard;
  std::vector<std::pair<const std::string*, const T*>> extended;
};

// The results point into caps, which must outlive them. Standard names do not arrive in the order
// of their positions, so the vector grows to fit and gaps stay null: with only the third name
// present it holds two nulls and one value.
template <typename T>
Split<T> SplitByOrder(const std::map<std::string, T>& caps, const char* const* order) {
  Split<T> split;
  for (const auto& [name, value] : caps) {
    int i = IndexOf(order, name);
    if (i < 0) {
      split.extended.emplace_back(&name, &value);
      continue;
    }
    auto at = static_cast<size_t>(i);
    if (split.standard.size() <= at) split.standard.resize(at + 1, nullptr);
    split.standard[at] = &value;
  }
  return split;
}

// An offset is where the string starts in the table, so it is taken before the string is appended.
// After "ab" and its NUL, the next one starts at 3.
void PutStrings(std::string& table, std::vector<int>& offsets, const std::string* s) {
  offsets.push_back(s == nullptr ? kAbsent : static_cast<int>(table.size()));
  if (s == nullptr) return;
  table += *s;
  table.push_back('\0');
}

}  // namespace

std::string CompileTerminfo(const TerminalDescription& d, const CapabilityOrder& order) {
  Split<bool> flags = SplitByOrder(d.flags, order.flags);
  Split<int> numbers = SplitByOrder(d.numbers, order.numbers);
  Split<std::string> strings = SplitByOrder(d.strings, order.strings);

  std::string table;
  std::vector<int> offsets;
  for (const std::string* s : strings.standard) PutStrings(table, offsets, s);

  std::string out;
  PutShort(out, kMagic);
  PutShort(out, static_cast<int>(d.names.size() + 1));
  PutShort(out, static_cast<int>(flags.standard.size()));
  PutShort(out, static_cast<int>(numbers.standard.size()));
  PutShort(out, static_cast<int>(offsets.size()));
  PutShort(out, static_cast<int>(table.size()));
  out += d.names;
  out.push_back('\0');
  for (const bool* f : flags.standard) out.push_back(f != nullptr && *f ? 1 : 0);
  // The 16-bit values that follow must start at an even offset, so an odd count of name and flag
  // bytes gets one zero.
  PadToEven(out);
  for (const int* n : numbers.standard) PutShort(out, n == nullptr || *n < 0 ? kAbsent : Short(*n));
  for (int o : offsets) PutShort(out, o);
  out += table;
  if (flags.extended.empty() && numbers.extended.empty() && strings.extended.empty()) return out;

  // The extended section: the values, then the offsets of the string values
  // and of every name, into one table that holds the values and then the
  // names (whose offsets count from where the names begin).
  std::string values, names;
  std::vector<int> valueOffsets, nameOffsets;
  for (const auto& kv : strings.extended) PutStrings(values, valueOffsets, kv.second);
  // Names must follow the order of the values, flags then numbers then strings, because a reader
  // pairs them by position.
  for (const auto& kv : flags.extended) PutStrings(names, nameOffsets, kv.first);
  for (const auto& kv : numbers.extended) PutStrings(names, nameOffsets, kv.first);
  for (const auto& kv : strings.extended) PutStrings(names, nameOffsets, kv.first);

  PadToEven(out);
  PutShort(out, static_cast<int>(flags.extended.size()));
  PutShort(out, static_cast<int>(numbers.extended.size()));
  PutShort(out, static_cast<int>(strings.extended.size()));
  PutShort(out, static_cast<int>(valueOffsets.size() + nameOffsets.size()));
  PutShort(out, static_cast<int>(values.size() + names.size()));
  for (const auto& kv : flags.extended) out.push_back(*kv.second ? 1 : 0);
  PadToEven(out);
  for (const auto& kv : numbers.extended) PutShort(out, *kv.second < 0 ? kAbsent : Short(*kv.second));
  for (int o : valueOffsets) PutShort(out, o);
  for (int o : nameOffsets) PutShort(out, o);
  out += values;
  out += names;
  return out;
}

PrivateTerminfo::PrivateTerminfo(const TerminalDescription& d, const CapabilityOrder& order) {
  name_ = d.names.substr(0, d.names.find('|'));
  if (name_.empty() || name_.find('/') != std::string::npos) throw std::runtime_error("a terminal name that cannot be a file");
  // A full or read-only /tmp must not cost the user the screen.
  const char* tmp = std::getenv("TMPDIR");
  for (const char* base : {tmp != nullptr && *tmp != '\0' ? tmp : "/tmp", "/tmp", "/var/tmp", "/dev/shm"}) {
    std::string pattern = std::string(base) + "/terminfo.XXXXXX";
    // mkdtemp replaces the X's in pattern with the name it made, so dir_ takes the real path.
    if (mkdtemp(pattern.data()) == nullptr) continue;
    dir_ = pattern;
    break;
  }
  if (dir_.empty()) throw std::runtime_error("no temporary directory for the terminal's description");
  // A terminfo directory files each entry under its first letter, as in x/xterm.
  std::string sub = dir_ + "/" + name_.substr(0, 1);
  file_ = sub + "/" + name_;
  std::string bytes = CompileTerminfo(d, order);
  bool written = false;
  if (mkdir(sub.c_str(), 0700) == 0) {
    if (std::FILE* f = std::fopen(file_.c_str(), "wb")) {
      written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      // fclose flushes the buffer, so a full disk may show only here; it comes first in the test
      // so that the file is closed after a failed write too.
      written = std::fclose(f) == 0 && written;
    }
  }
  if (!written) {
    // The destructor does not run when the constructor throws, so the directory has to go here.
    Remove();
    throw std::runtime_error("the terminal's description could not be written");
  }
}

PrivateTerminfo::~PrivateTerminfo() { Remove(); }

// Works from the file outwards, as rmdir takes only empty directories; clearing dir_ makes a
// second call do nothing.
void PrivateTerminfo::Remove() {
  if (dir_.empty()) return;
  ::unlink(file_.c_str());
  ::rmdir(file_.substr(0, file_.rfind('/')).c_str());
  ::rmdir(dir_.c_str());
  dir_.clear();
}

TerminfoDirectory::TerminfoDirectory(const std::string& dir) {
  if (const char* old = std::getenv("TERMINFO")) {
    // An empty TERMINFO differs from an unset one, so had_ records which to restore.
    had_ = true;
    old_ = old;
  }
  setenv("TERMINFO", dir.c_str(), 1);
}

TerminfoDirectory::~TerminfoDirectory() {
  if (had_)
    setenv("TERMINFO", old_.c_str(), 1);
  else
    unsetenv("TERMINFO");
}

}  // namespace platform
