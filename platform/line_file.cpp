#include "platform/line_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/host_file.h"

namespace platform {

namespace {
// The longest string the console language holds; a line that would pass it
// is error 14 "Out of string space", as LINE INPUT stopped on it, before
// anything more of the file is read.
constexpr size_t kLongestString = 32767;
constexpr int kOutOfStringSpace = 14;

void Append(std::string& line, char c) {
  if (line.size() == kLongestString) throw RunTimeError(kOutOfStringSpace);
  line.push_back(c);
}

struct Fd {
  int fd;
  ~Fd() { ::close(fd); }
};
}  // namespace

std::vector<std::string> ReadLines(std::string_view dosPath, size_t maxLines) {
  Fd file{hostfile::OpenExisting(dosPath, O_RDONLY)};
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;  // a line has begun and not yet ended
  bool sawCr = false;
  char buf[4096];
  while (lines.size() < maxLines) {
    if (int injected = faults::Take(faults::Op::Read)) hostfile::Fail(injected < 0 ? EIO : injected);
    ssize_t r = ::read(file.fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      hostfile::Fail(errno);
    }
    if (r == 0) break;
    for (ssize_t i = 0; i < r && lines.size() < maxLines; ++i) {
      char c = buf[i];
      // A DOS text file may end in Ctrl+Z; nothing after it is text.
      // A CR just before it (or before the end of the file) still ends the
      // line: it is a line end that lost its LF.
      if (c == 26) {
        if (pending) lines.push_back(std::move(line));
        return lines;
      }
      if (c == '\n') {
        lines.push_back(std::move(line));
        line.clear();
        pending = false;
        sawCr = false;
        continue;
      }
      // A CR belongs to the line unless an LF follows it.
      if (sawCr) Append(line, '\r');
      sawCr = c == '\r';
      if (!sawCr) Append(line, c);
      pending = true;
    }
  }
  if (lines.size() < maxLines && pending) lines.push_back(std::move(line));
  return lines;
}

}  // namespace platform
