#include "platform/link_rule.h"

// The walk holds a descriptor of each directory it passes and looks up the
// next name in it (O_PATH, never following a link on its own): what it
// judges is what it goes on from, so a link planted or swapped while it
// walks is either judged or never used. A link's owner and its text are
// read from one descriptor of the link itself.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/errors.h"
#include "platform/host_facts.h"

namespace platform {

namespace {

// As many links as the kernel follows for one path.
constexpr int kMostLinks = 40;

constexpr std::string_view kRule =
    ": nothing is written through it, as a link is followed for writing only when it belongs to the account "
    "running the program or to the owner of the directory that holds it, and leads to a file of its own owner";

// An account as a message names it: its number, and its name where it has
// one.
std::string Account(uid_t uid) {
  std::string number = "uid " + std::to_string(uid);
  const std::optional<std::string> name = AccountNameOf(uid);
  return name ? number + " (" + *name + ")" : number;
}

// Who may have put the link where it is: the account running the program,
// or the directory's owner.
bool PlacedByTrusted(uid_t link, uid_t directory, uid_t runner) { return link == runner || link == directory; }

// Where the link may lead.
bool LeadsWhereItsOwnerMay(uid_t link, uid_t target, uid_t runner) {
  return link == 0 || link == runner || target == link;
}

[[noreturn]] void RefuseForItsPlace(const std::string& path, uid_t owner, uid_t directory) {
  throw RefusedLink(path, owner,
                    path + " is a symbolic link of " + Account(owner) + " in a directory of " + Account(directory) +
                        std::string(kRule));
}

[[noreturn]] void RefuseForItsTarget(const std::string& path, uid_t owner, uid_t target) {
  throw RefusedLink(path, owner,
                    path + " is a symbolic link of " + Account(owner) + " to a file of " + Account(target) +
                        std::string(kRule));
}

void JudgeTargets(const std::vector<WritePlace::Link>& links, size_t from, const struct stat& target,
                  uid_t runner) {
  for (size_t k = from; k < links.size(); ++k)
    if (!LeadsWhereItsOwnerMay(links[k].owner, target.st_uid, runner))
      RefuseForItsTarget(links[k].path, links[k].owner, target.st_uid);
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

// The names of a path in order. A path that ends in a separator, ".", or
// ".." names a directory: its last name is walked into like the others,
// and "." stands last for the directory itself.
std::vector<std::string> NamesOf(std::string_view path) {
  std::vector<std::string> names;
  std::string_view last;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    last = path.substr(at, end - at);
    if (!last.empty() && last != ".") names.emplace_back(last);
    at = end + 1;
  }
  if (names.empty() || last.empty() || last == "." || last == "..") names.emplace_back(".");
  return names;
}

struct Place {
  FileDescriptor dir;
  std::string name;
};

class Walk {
 public:
  Walk(uid_t runner, std::vector<WritePlace::Link>& links) : runner_(runner), links_(links) {}

  // The directory that holds the last name of path, and that name: from
  // the root for an absolute path, else from the directory `from` (whose
  // path for the messages is fromShown). A link at the last name is
  // followed as well, and stays in links_ for the caller to judge by what
  // it finds there.
  int ToLast(int from, const std::string& fromShown, std::string_view path, Place& out) {
    const bool absolute = !path.empty() && path.front() == '/';
    FileDescriptor dir(::openat(from, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok()) return errno;
    std::string shown = absolute ? "/" : fromShown;
    std::vector<std::string> names = NamesOf(path);
    for (size_t k = 0; k + 1 < names.size(); ++k)
      if (int err = Into(dir, shown, names[k])) return err;
    const std::string& last = names.back();
    if (last != ".") {
      FileDescriptor at(::openat(dir.get(), last.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat st;
      if (!at.ok() && errno != ENOENT) return errno;
      if (at.ok() && ::fstat(at.get(), &st) != 0) return errno;
      if (at.ok() && S_ISLNK(st.st_mode)) return Follow(dir.get(), shown, at.get(), st, Join(shown, last), out);
    }
    out = Place{std::move(dir), last};
    return 0;
  }

 private:
  // Makes dir the directory that name in it leads to.
  int Into(FileDescriptor& dir, std::string& shown, const std::string& name) {
    FileDescriptor at(::openat(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!at.ok()) return errno;
    struct stat st;
    if (::fstat(at.get(), &st) != 0) return errno;
    std::string path = Join(shown, name);
    if (S_ISLNK(st.st_mode)) {
      const size_t mark = links_.size();
      Place target;
      if (int err = Follow(dir.get(), shown, at.get(), st, path, target)) return err;
      at.Reset(::openat(target.dir.get(), target.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!at.ok()) return errno;
      if (::fstat(at.get(), &st) != 0) return errno;
      JudgeTargets(links_, mark, st, runner_);
      links_.resize(mark);
    } else if (!S_ISDIR(st.st_mode)) {
      return ENOTDIR;
    }
    dir = std::move(at);
    shown = std::move(path);
    return 0;
  }

  // Follows the link that linkFd holds (link is its status; it lies in
  // dir, whose path is shown) to the last name of its text.
  int Follow(int dir, const std::string& shown, int linkFd, const struct stat& link, const std::string& path,
             Place& out) {
    struct stat holder;
    if (::fstat(dir, &holder) != 0) return errno;
    if (!PlacedByTrusted(link.st_uid, holder.st_uid, runner_)) RefuseForItsPlace(path, link.st_uid, holder.st_uid);
    if (--linksLeft_ < 0) return ELOOP;
    char text[4096];
    ssize_t size = ::readlinkat(linkFd, "", text, sizeof text);
    if (size < 0) return errno;
    if (static_cast<size_t>(size) == sizeof text) return ENAMETOOLONG;
    if (size == 0) return ENOENT;  // as the kernel takes an empty link
    links_.push_back({path, link.st_uid});
    return ToLast(dir, shown, std::string_view(text, static_cast<size_t>(size)), out);
  }

  uid_t runner_;
  int linksLeft_ = kMostLinks;
  std::vector<WritePlace::Link>& links_;
};

}  // namespace

void WritePlace::CheckTarget(const struct stat& found) const { JudgeTargets(links_, 0, found, runner_); }

int WritePlace::OpenDirectory() const { return ::openat(dir_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

int ReachForWriting(const std::string& hostPath, WritePlace& place) {
  if (hostPath.empty()) return ENOENT;
  const uid_t runner = ::geteuid();
  std::vector<WritePlace::Link> links;
  Place reached;
  if (int err = Walk(runner, links).ToLast(AT_FDCWD, "", hostPath, reached)) return err;
  place.dir_ = std::move(reached.dir);
  place.name_ = std::move(reached.name);
  place.links_ = std::move(links);
  place.runner_ = runner;
  return 0;
}

namespace {
// The name of place opened with flags, never through a link there, and
// judged by what was opened.
int OpenAt(const WritePlace& place, int flags) {
  int fd;
  do fd = ::openat(place.dir(), place.name().c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  FileDescriptor opened(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  place.CheckTarget(st);
  return opened.Release();
}
}  // namespace

int OpenForWriting(const std::string& hostPath, int flags) {
  WritePlace place;
  if (int err = ReachForWriting(hostPath, place)) {
    errno = err;
    return -1;
  }
  return OpenAt(place, flags);
}

int OpenDirectoryForWriting(const std::string& hostPath) {
  WritePlace place;
  if (int err = ReachForWriting(hostPath, place)) {
    errno = err;
    return -1;
  }
  return OpenAt(place, O_RDONLY | O_DIRECTORY);
}

}  // namespace platform
