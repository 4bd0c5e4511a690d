#pragma once
// Ways to make a board's files unwritable for a test that runs as root: give
// up root's permission override, make a file immutable, mount a directory
// read-only. Each undoes itself at the end of its scope; works() tells
// whether this machine allowed it (a test skips with the reason otherwise).
#include <linux/capability.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Root passes every permission check, so a file made read-only would stop
// nobody. For the scope the process gives that override up, as a sysop's
// ordinary account never had it, and takes it back afterwards.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride();
  ~WithoutPermissionOverride();
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
  bool works() const { return works_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
  bool works_ = false;
};

// The file's immutable attribute (chattr +i): not even root may open it for
// writing.
class ImmutableFile {
 public:
  explicit ImmutableFile(std::filesystem::path path);
  ~ImmutableFile();
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;
  bool works() const { return set_; }
  const std::string& why() const { return why_; }

 private:
  bool SetFlag(bool on);
  std::filesystem::path path_;
  bool set_ = false;
  std::string why_;
};

// The directory mounted read-only over itself, so every path into it stays
// as it was and every write below it is EROFS.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(std::filesystem::path dir);
  ~ReadOnlyMount();
  ReadOnlyMount(const ReadOnlyMount&) = delete;
  ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
  bool works() const { return readOnly_; }
  const std::string& why() const { return why_; }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  bool readOnly_ = false;
  std::string why_;
};

}  // namespace testsupport
