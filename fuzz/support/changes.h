#pragma once
// Which paths of the sandbox changed, as the kernel tells it (inotify on
// every directory of the sandbox). A key-stream run looks at the board at
// every key; reading all its files each time would cost far more than the
// editor's own work, and nearly every key writes nothing. The kernel
// reports every write, truncation, creation, removal, rename and change of
// mode or time of a file in a watched directory, so the files that no event
// names are byte for byte as they were.
#include <set>
#include <string>

namespace fuzzsupport {

struct ChangedPaths {
  std::set<std::string> paths;  // relative to the sandbox
  // The kernel lost track (its queue overflowed) or a directory came or
  // went: every file may have changed.
  bool all = false;
  bool none() const { return paths.empty() && !all; }
  void Add(const ChangedPaths& other);
};

// What changed since the last call (or since Forget). Both this and
// SinceForget keep counting after the call.
ChangedPaths TakeChanges();
// Everything that changed since the last Forget, including what
// TakeChanges handed out meanwhile.
ChangedPaths SinceForget();
// Drops what is known so far and watches every directory now in the
// sandbox: the sandbox as it stands is the new starting point.
void ForgetChanges();

}  // namespace fuzzsupport
