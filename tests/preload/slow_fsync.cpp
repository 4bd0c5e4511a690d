// Loaded into a program under test (LD_PRELOAD) to make the disk slow where
// a test needs to watch the screen while a file is flushed, or to catch a
// program in the middle of its work: fsync and fdatasync of a file whose
// path holds SLOW_FSYNC_MATCH sleep SLOW_FSYNC_SECONDS first.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
bool Matches(int fd) {
  const char* match = std::getenv("SLOW_FSYNC_MATCH");
  if (match == nullptr || *match == '\0') return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return false;
  path[n] = '\0';
  return std::strstr(path, match) != nullptr;
}

void SleepIfSlow(int fd) {
  if (!Matches(fd)) return;
  const char* text = std::getenv("SLOW_FSYNC_SECONDS");
  double seconds = text != nullptr ? std::atof(text) : 1.0;
  timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<long>(seconds)) * 1e9)};
  nanosleep(&t, nullptr);
}
}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  SleepIfSlow(fd);
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  using Fsync = int (*)(int);
  static Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fdatasync"));
  SleepIfSlow(fd);
  return real(fd);
}
