#pragma once
// Files of fixed-size records, numbered from 1, opened by DOS path. A record
// read past the end reads as zeros; a record written past the end extends
// the file. Every failure throws RunTimeError with its run-time number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class RecordFile {
 public:
  RecordFile() = default;
  // Opens for reading and writing, as DOS random access does.
  RecordFile(std::string_view dosPath, size_t recordSize);
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  bool isOpen() const { return fd_ >= 0; }
  int64_t Length() const;
  size_t recordSize() const { return recordSize_; }
  // Record n (n >= 1) into buf (recordSize bytes); zeros where the file
  // holds nothing.
  void Read(int64_t n, uint8_t* buf) const;
  // Records first to first + count - 1 into buf (count * recordSize bytes)
  // with as few read calls as the host allows, for a pass over many
  // records; zeros where the file holds nothing.
  void ReadRange(int64_t first, int64_t count, uint8_t* buf) const;
  // Record n from buf, with one positioned write.
  void Write(int64_t n, const uint8_t* buf);
  // Like Write, but only the bytes that the file already holds: a trailing
  // partial record stays partial and the file never grows.
  void WriteWithin(int64_t n, const uint8_t* buf);
  // Flush what was written to the device.
  void Sync();
  void Close();

 private:
  int fd_ = -1;
  size_t recordSize_ = 0;
};

}  // namespace platform
