/*
 * Turns journal headers and entries into little-endian bytes and back, and builds the records of
 * what changed in a file. An entry's body is written first and then framed by its length and
 * checksum. Decoding checks that frame before it reads a single field, so a half-written tail
 * gives nothing rather than a wrong entry. Encoder and decoder share no table of fields: the order
 * of their calls is the format, and both must change together.
 */
#include "shared/journal_entry.h"

#include <algorithm>

#include "shared/user_index.h"

namespace shared {

namespace {

constexpr std::string_view kMagic = "CORBJNL1";
// Bigger than any journal's size bound: a length beyond it is torn bytes.
constexpr uint32_t kLongestBody = 1u << 30;

// Undo compares CRC32STR of a file's present bytes with the stored crcBefore and crcAfter, so
// another checksum here alone would make those comparisons fail and existing journals unreadable.
uint32_t Crc(std::string_view bytes) { return static_cast<uint32_t>(CRC32STR(bytes)); }

class Writer {
 public:
  void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Little(v, 2); }
  void U32(uint32_t v) { Little(v, 4); }
  void U64(uint64_t v) { Little(v, 8); }
  void Text(std::string_view t) {
    // Length and bytes are cut at the same 65535, so a longer text loses its tail but the fields
    // after it still line up.
    U16(static_cast<uint16_t>(std::min<size_t>(t.size(), 0xFFFF)));
    out.append(t.substr(0, 0xFFFF));
  }
  void Bytes(std::string_view b) { out.append(b); }
  std::string out;

 private:
  void Little(uint64_t v, int n) {
    for (int k = 0; k < n; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  }
};

// Reads what Writer wrote; any read past the end makes ok false, and the
// entry is then torn.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  uint8_t U8() { return static_cast<uint8_t>(Little(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
  uint64_t U64() { return Little(8); }
  std::string Text() { return Bytes(U16()); }
  std::string Bytes(size_t n) {
    if (!Have(n)) return {};
    std::string b(in_.substr(at_, n));
    at_ += n;
    return b;
  }
  bool ok() const { return ok_; }
  size_t at() const { return at_; }

 private:
  bool Have(size_t n) {
    // The subtraction cannot wrap, because at_ moves only after this check has passed. ok_ is
    // never set back to true, so after one short read every later one gives zero or an empty
    // string, and callers may test ok() once at the end.
    if (in_.size() - at_ < n) ok_ = false;
    return ok_;
  }
  uint64_t Little(int n) {
    if (!Have(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    // The cast to uint8_t comes first because a char may be signed: a byte of 0xFF would otherwise
    // widen to all ones and spoil the higher bytes.
    for (int k = 0; k < n; ++k) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[at_ + k])) << (8 * k);
    at_ += static_cast<size_t>(n);
    return v;
  }
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::string_view KindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Field: return "field";
    case ChangeKind::Rename: return "rename";
    case ChangeKind::Toggle: return "toggle";
    case ChangeKind::Set: return "set";
    case ChangeKind::Reindex: return "reindex";
    case ChangeKind::Pass: return "pass";
    case ChangeKind::Undo: return "undo";
    case ChangeKind::Restore: return "restore";
  }
  // Reached for a kind byte outside the enum, which DecodeEntry casts without checking.
  return "unknown";
}

ByteRange DifferingRange(std::string_view before, std::string_view after) {
  size_t start = 0;
  const size_t shorter = std::min(before.size(), after.size());
  while (start < shorter && before[start] == after[start]) ++start;
  // The common end may not reach back into the common start. For "aa" and "aaa" start is 2, which
  // leaves no room for an end, and the range is offset 2, "" before and "a" after; without the
  // limit the lengths below would wrap.
  size_t end = 0;
  while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
  return ByteRange{static_cast<int64_t>(start), std::string(before.substr(start, before.size() - start - end)),
                   std::string(after.substr(start, after.size() - start - end))};
}

FileChange WholeFileChange(BoardFileKind which, std::string name, std::string_view before, std::string_view after) {
  FileChange c;
  c.which = which;
  c.name = std::move(name);
  c.lengthBefore = static_cast<int64_t>(before.size());
  c.lengthAfter = static_cast<int64_t>(after.size());
  c.whole = true;
  c.crcBefore = Crc(before);
  c.crcAfter = Crc(after);
  // Equal contents leave no range, only the lengths and checksums. The width stays 0, since the
  // two sides of the range may differ in length.
  if (before != after) c.ranges.push_back(DifferingRange(before, after));
  return c;
}

std::string EncodeJournalHeader(std::string_view board) {
  Writer w;
  w.Bytes(kMagic);
  w.U32(static_cast<uint32_t>(board.size()));
  w.Bytes(board);
  w.U32(Crc(w.out));
  return w.out;
}

std::optional<JournalHeader> DecodeJournalHeader(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  Reader r(bytes.substr(kMagic.size()));
  const uint32_t length = r.U32();
  if (!r.ok() || length > kLongestBody) return std::nullopt;
  std::string board = r.Bytes(length);
  // Taken before the checksum is read, so that it counts only the bytes the checksum covers. A
  // board path of 10 bytes gives 8 + 4 + 10 = 22, and the first entry begins at 26.
  const size_t covered = kMagic.size() + r.at();
  const uint32_t crc = r.U32();
  if (!r.ok() || crc != Crc(bytes.substr(0, covered))) return std::nullopt;
  return JournalHeader{std::move(board), covered + 4};
}

std::string EncodeEntry(const JournalEntry& e) {
  Writer w;
  w.U64(e.id);
  w.U64(static_cast<uint64_t>(e.time));
  w.U8(static_cast<uint8_t>(e.kind));
  w.U64(static_cast<uint64_t>(e.record));
  w.U64(e.undoes);
  w.Text(e.program);
  w.Text(e.account);
  w.U16(static_cast<uint16_t>(e.files.size()));
  for (const FileChange& f : e.files) {
    w.U8(static_cast<uint8_t>(f.which));
    w.Text(f.name);
    w.U64(static_cast<uint64_t>(f.lengthBefore));
    w.U64(static_cast<uint64_t>(f.lengthAfter));
    w.U8(f.whole ? 1 : 0);
    w.U32(f.crcBefore);
    w.U32(f.crcAfter);
    w.U32(f.width);
    w.U32(static_cast<uint32_t>(f.ranges.size()));
    for (const ByteRange& r : f.ranges) {
      w.U64(static_cast<uint64_t>(r.offset));
      // With a width set, both sides of each range must be exactly that many bytes, as no length
      // is stored to tell the reader otherwise. Two bytes each way then cost 8 + 2 + 2 = 12 bytes
      // instead of 20.
      if (f.width == 0) {
        w.U32(static_cast<uint32_t>(r.before.size()));
        w.U32(static_cast<uint32_t>(r.after.size()));
      }
      w.Bytes(r.before);
      w.Bytes(r.after);
    }
  }
  Writer framed;
  framed.U32(static_cast<uint32_t>(w.out.size()));
  framed.U32(Crc(w.out));
  framed.Bytes(w.out);
  return framed.out;
}

std::optional<DecodedEntry> DecodeEntry(std::string_view bytes) {
  Reader frame(bytes);
  const uint32_t length = frame.U32();
  const uint32_t crc = frame.U32();
  // ok() is tested first: it proves that the 8 frame bytes are there, without which the
  // subtraction would wrap.
  if (!frame.ok() || length > kLongestBody || bytes.size() - 8 < length) return std::nullopt;
  const std::string_view body = bytes.substr(8, length);
  if (Crc(body) != crc) return std::nullopt;
  // This reader sees the body alone, so a bad count inside it cannot run on into the next entry.
  Reader r(body);
  DecodedEntry d;
  JournalEntry& e = d.entry;
  e.id = r.U64();
  e.time = static_cast<int64_t>(r.U64());
  e.kind = static_cast<ChangeKind>(r.U8());
  e.record = static_cast<int64_t>(r.U64());
  e.undoes = r.U64();
  e.program = r.Text();
  e.account = r.Text();
  const uint16_t files = r.U16();
  for (uint16_t k = 0; k < files && r.ok(); ++k) {
    FileChange f;
    f.which = static_cast<BoardFileKind>(r.U8());
    f.name = r.Text();
    f.lengthBefore = static_cast<int64_t>(r.U64());
    f.lengthAfter = static_cast<int64_t>(r.U64());
    f.whole = r.U8() != 0;
    f.crcBefore = r.U32();
    f.crcAfter = r.U32();
    f.width = r.U32();
    const uint32_t ranges = r.U32();
    // A count no body of this length can hold is a fault, not a reserve.
    if (ranges > body.size()) return std::nullopt;
    f.ranges.reserve(ranges);
    for (uint32_t n = 0; n < ranges && r.ok(); ++n) {
      ByteRange range;
      range.offset = static_cast<int64_t>(r.U64());
      const uint32_t before = f.width ? f.width : r.U32();
      const uint32_t after = f.width ? f.width : r.U32();
      range.before = r.Bytes(before);
      range.after = r.Bytes(after);
      f.ranges.push_back(std::move(range));
    }
    e.files.push_back(std::move(f));
  }
  if (!r.ok()) return std::nullopt;
  // Counts the frame too, so adding it to the entry's start gives the start of the next one.
  d.length = 8 + length;
  return d;
}

}  // namespace shared
