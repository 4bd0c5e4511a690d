#pragma once
// A file of the programs' own that is read whole and grows at its end (the
// board's journal of changes): opened by DOS path as a regular file only,
// for writing by the rule for links, and made new the way every new file
// is (new_file.h), never by opening a name that something else holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace platform {

class ByteFile {
 public:
  ByteFile() = default;
  // The existing file for reading and writing: 53 when nothing (or no
  // regular file) is there, RefusedLink for a link the rule refuses, any
  // other failed open its run-time error.
  static ByteFile OpenExisting(std::string_view dosPath);
  // The file for reading only, or one that is not open when the existence
  // test would not find it (file_system.h). Never throws.
  static ByteFile OpenForReadingIfThere(std::string_view dosPath);
  // Makes the file with bytes as its whole content, flushed before it takes
  // its name; false when a name was there meanwhile (nothing replaced).
  // Throws RunTimeError for a directory that cannot be written,
  // RefusedLink for a link on the way.
  // It gets the permission bits and the group of the file at protectedLike
  // (newfile::ProtectLike), and stays private (0600) when that file cannot
  // be looked at.
  static bool CreateNew(std::string_view dosPath, std::string_view bytes, std::string_view protectedLike);

  bool isOpen() const { return fd_.ok(); }
  int64_t Length() const;
  std::string ReadAll() const;
  // Up to size bytes at offset: fewer where the file ends before.
  std::string ReadAt(int64_t offset, size_t size) const;
  // The bytes at offset with one positioned write; a full disk or a short
  // write is 61, as for a board file.
  void WriteAt(int64_t offset, std::string_view bytes);
  void Truncate(int64_t length);
  // The data (and the size) on the device.
  void DataSync();

 private:
  explicit ByteFile(int fd) : fd_(fd) {}
  FileDescriptor fd_;
};

}  // namespace platform
