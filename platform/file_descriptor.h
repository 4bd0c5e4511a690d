#pragma once
// The one holder of an open host file descriptor in the platform: whatever
// path a failure takes out of the code that opened it, the descriptor is
// closed.

namespace platform {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now; 0 or -1 with errno, as close(2), for a caller to whom a
  // failed close means data that did not reach the file.
  int Close();
  // Takes over fd; a descriptor it held is closed, its close not looked at.
  void Reset(int fd = -1);
  // Gives the descriptor up without closing it.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace platform
