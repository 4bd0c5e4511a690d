#pragma once
// One change to the board as the journal keeps it, and its bytes in the
// journal file. An entry holds, for each board file it changed, the file's
// length before and after and the ranges it changed, each with its bytes
// before and after: enough to tell whether the change reached the file and
// to take it back. The layout of the file:
//
//   header  "CORBJNL1", u32 length, the board's main directory (its host
//           path), u32 CRC-32 of what precedes it
//   entry   u32 length of the body, u32 CRC-32 of the body, the body
//   body    u64 id, i64 time (seconds since 1970, UTC), u8 kind, i64
//           record (0 for a change of no one record), u64 the entry undone
//           (0 for none), text program, text account, u16 files, each:
//           u8 which file, text name, i64 length before, i64 length after,
//           u32 CRC-32 of the whole file before and after (0 for a file
//           written in place), u32 width, u32 ranges, each: u64 offset,
//           then for a width of 0 u32 length before, u32 length after and
//           the bytes, else width bytes before and width after
//
// All numbers little-endian; a text is a u16 length and its bytes. The
// width makes a pass over every record (2 bytes each) cost 12 bytes a
// record and no header of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

enum class ChangeKind : uint8_t { Field = 1, Rename, Toggle, Set, Reindex, Pass, Undo, Restore };
// "field", "rename", ...: as history and the manual page name them.
std::string_view KindName(ChangeKind kind);

enum class BoardFileKind : uint8_t { UserFile = 1, Index, Access };

struct ByteRange {
  int64_t offset = 0;
  std::string before;
  std::string after;
};

struct FileChange {
  BoardFileKind which = BoardFileKind::UserFile;
  std::string name;  // under the main directory, as "MWORK\\USERS.IDX"
  int64_t lengthBefore = 0;
  int64_t lengthAfter = 0;
  // A file written whole (the index): the CRC-32 of all of it before and
  // after, so that the ranges, which hold only what differs, can be judged.
  bool whole = false;
  uint32_t crcBefore = 0;
  uint32_t crcAfter = 0;
  uint32_t width = 0;  // every range this many bytes before and after; 0: each its own
  std::vector<ByteRange> ranges;
};

struct JournalEntry {
  uint64_t id = 0;
  int64_t time = 0;
  ChangeKind kind = ChangeKind::Field;
  int64_t record = 0;
  uint64_t undoes = 0;
  std::string program;
  std::string account;
  std::vector<FileChange> files;
};

// The one range that tells two versions of a whole file apart: what lies
// between their common start and their common end.
ByteRange DifferingRange(std::string_view before, std::string_view after);
// The whole-file change from before to after.
FileChange WholeFileChange(BoardFileKind which, std::string name, std::string_view before, std::string_view after);

std::string EncodeJournalHeader(std::string_view board);
// The board a journal's bytes name, and where its first entry begins;
// nothing for bytes that are no journal.
struct JournalHeader {
  std::string board;
  size_t end = 0;
};
std::optional<JournalHeader> DecodeJournalHeader(std::string_view bytes);

std::string EncodeEntry(const JournalEntry& entry);
// The entry at the start of bytes and its length there; nothing when they
// hold no whole entry with a good checksum (a torn last entry).
struct DecodedEntry {
  JournalEntry entry;
  size_t length = 0;
};
std::optional<DecodedEntry> DecodeEntry(std::string_view bytes);

}  // namespace shared
