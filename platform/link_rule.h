#pragma once
// Symbolic links on the way to a file that a program writes. The programs
// often run as root on boards whose directories other accounts may write,
// so a link that one of them planted must not lead root's write into a file
// of root's. A link is followed for writing only when
//   - it belongs to the account running the program or to the owner of the
//     directory that holds it (who may put anything there anyway), and
//   - what it leads to belongs to the link's own owner, unless that owner
//     is root or the account running the program: their links lead only
//     where they chose, and the write goes with the running account's own
//     rights.
// Every link on the way counts: one at the file's own name, one in place of
// a directory above it, and every link that a link leads to. Any other link
// is refused with a RefusedLink (errors.h), and nothing is written.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/file_descriptor.h"

namespace platform {

// Where a file that is about to be written lies: the directory that holds
// it, reached by the rule, and the file's name there, which was no link
// when the walk looked at it (or named nothing).
class WritePlace {
 public:
  // Held open for the *at calls only (O_PATH): it cannot be listed or
  // flushed, OpenDirectory gives one that can.
  int dir() const { return dir_.get(); }
  const std::string& name() const { return name_; }
  // True when a link led to the name: a name that holds nothing is then a
  // link that leads nowhere, and nothing is created in its place.
  bool throughLink() const { return !links_.empty(); }
  // Throws RefusedLink unless every link that led to the name may lead to
  // found, the file that was opened or found there. Called on what was
  // opened, not on a look before the open, so that nothing can be put in
  // its place in between.
  void CheckTarget(const struct stat& found) const;
  // The directory opened for reading, to list or flush it: -1 with errno on
  // failure.
  int OpenDirectory() const;

  struct Link {
    std::string path;  // as the walk reached it, for the message
    uid_t owner;
  };

 private:
  friend int ReachForWriting(const std::string& hostPath, WritePlace& place);
  FileDescriptor dir_;
  std::string name_;
  std::vector<Link> links_;  // the links that led to name_, outermost first
  uid_t runner_ = 0;
};

// The one walk by the rule: reaches the last name of hostPath for writing,
// each name looked up in the directory descriptor the walk holds, every
// link followed only as the rule allows. 0, or the errno of a lookup that
// failed (ENOENT for a directory on the way that is not there, ELOOP for
// too many links). Throws RefusedLink for a link of another account.
int ReachForWriting(const std::string& hostPath, WritePlace& place);

// Opens the existing file at hostPath for writing with flags (as for
// open(2)): reached by the rule, opened without following a link at its
// name, and judged by what was opened. -1 with errno on a failed open;
// throws RefusedLink.
int OpenForWriting(const std::string& hostPath, int flags);

// Opens the directory at hostPath for reading, to make files in it, every
// link on the way (its own name too) judged by the rule. -1 with errno;
// throws RefusedLink.
int OpenDirectoryForWriting(const std::string& hostPath);

}  // namespace platform
