#pragma once
// What every file the programs create has in common. A new file is first a
// temporary file beside its final name, made so that no link is ever
// followed and nothing that exists is ever opened (O_EXCL | O_NOFOLLOW);
// only a whole, flushed file takes the final name. The programs often run as
// root on directories that other accounts can write, so a name that some
// other account planted must never lead them into writing elsewhere.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace platform::newfile {

// A host path split into its directory and its last component.
struct PathParts {
  std::string directory;
  std::string name;
};
PathParts SplitPath(const std::string& hostPath);

// A temporary file for the final name `name` in the directory dirFd.
// Removed when it goes out of
// scope unless Keep was called.
class TempFile {
 public:
  TempFile(int dirFd, std::string name) : dirFd_(dirFd), final_(std::move(name)) {}
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Creates the file with the permission bits mode (less the umask); 0, or
  // the errno of the create. A copy of private data stays 0600 until it has
  // the group it may be shown to.
  int Create(mode_t mode = 0600);
  // The same without the test hooks of fault_injection.h: for a lock file,
  // which the hooks that a test sets for the board's files must not hit.
  int CreateUnhooked(mode_t mode);
  int fd() const { return fd_.get(); }
  const std::string& name() const { return name_; }
  // Closes the descriptor; 0 or the errno of the close.
  int Close();
  // Removes the file now (its descriptor closed first).
  void Drop();
  // The file has taken its final name by a rename: nothing to remove.
  void Keep() { name_.clear(); }

 private:
  int dirFd_;
  std::string final_;
  std::string name_;
  FileDescriptor fd_;
};

// Gives the new file fd the permission bits and the group of the file
// described by source (without that group, no group bits): a file that
// holds what the user file holds (its passwords) may be read by the
// accounts that may read the user file, no others. 0, or the errno of the
// call that failed; a file system that cannot carry an owner is no failure.
int ProtectLike(int fd, const struct stat& source);

// True when anything at all stands at the DOS path: a file, a directory, or
// a symbolic link, even one that leads nowhere. A name that is taken is
// never created anew.
bool NameTaken(std::string_view dosPath);

// Gives the finished file tmp the name `to` in dirFd only while nothing at
// all has that name: a file or a link put there meanwhile is left as it is
// (EEXIST). 0, or the errno of the call that failed. A hard link is the
// first way (tmp's own name then stays, for its owner to drop); a file
// system without hard links (FAT) renames without replacing; one that has
// neither gets the name claimed by an empty file of our own, which alone
// the rename then replaces.
int PlaceWithoutReplacing(int dirFd, TempFile& tmp, const std::string& to);

// Removes the temporary files for name that an interrupted earlier run left
// in dirFd: only entries of exactly that pattern, only regular files, and
// only those that the lock file this process holds says are ours to remove
// (lock_file.h); without that lock, none. On a share another machine may be
// writing one of them at this moment. olderBy, in seconds, is how much
// older than the lock file one must be, for files that are written by
// programs that do not hold the lock yet.
void RemoveLeftovers(int dirFd, const std::string& name, int64_t olderBy = 0);

// True for the failures of fchmod and fchown that mean the file system
// cannot hold permission bits or owners (FAT, some shares), or that this
// account may not give them: the file keeps what the file system gave it.
bool CannotHold(int err);

// Flushes the directory, so that a rename or link in it is on the disk. A
// failure leaves a file that is whole under either name: it is ignored.
void SyncDirectory(int dirFd);

}  // namespace platform::newfile
