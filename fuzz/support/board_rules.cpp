/*
 * Judges after each key whether the board's files and a private list on the screen are as the
 * editor may leave them; a breach aborts through Fail. BoardWatch::Step holds the files of the
 * previous key, refreshes a copy where a change was reported, and gives both to JudgeFiles, which
 * picks the rule by the kind of file. ListJudge::Look takes files and a version number from its
 * caller and judges the listed rows against them, so Step has to run first for the same key.
 * Changes are judged against the record that was current at the previous key.
 */
#include "support/board_rules.h"

#include <algorithm>
#include <set>
#include <vector>

#include "shared/conference_files.h"
#include "shared/number_format.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "support/board.h"
#include "support/changes.h"
#include "support/checks.h"

namespace fuzzsupport {

namespace {

using namespace shared::fields;

struct Span {
  int offset, size;
  bool reserved;
};

// Every byte of the record belongs to exactly one of these.
const std::vector<Span>& RecordSpans() {
  // Built once, at the first call. The text and date fields bring their own sizes, the plain
  // numbers take 2 bytes and the counters 4. The order is free, since SpanOf scans the whole list.
  static const std::vector<Span> spans = [] {
    std::vector<Span> s;
    for (auto t : {Name, Password, Address, PhoneNumber, BirthDate, FirstCallDate, LastCall})
      s.push_back({t.offset, t.size, false});
    for (auto t : {Reserved124, Reserved139, Reserved151, Reserved189}) s.push_back({t.offset, t.size, true});
    for (auto i : {SecurityLevel, CallCount, TimeLeftToday, Protocol, HelpLevel, LockedOut, Deleted, NetStatus,
                   DefaultEditor, ChatStatus})
      s.push_back({i.offset, 2, false});
    for (auto i : {UploadCount, DownloadCount, KilobytesUploaded, KilobytesDownloaded, MessageCount})
      s.push_back({i.offset, 4, false});
    return s;
  }();
  return spans;
}

// A span covers offset up to, but not including, offset + size. An offset that no span covers
// aborts, so a field missing from RecordSpans shows up as soon as one of its bytes changes.
const Span& SpanOf(int offset) {
  for (const Span& s : RecordSpans())
    if (offset >= s.offset && offset < s.offset + s.size) return s;
  Fail("a record byte outside every field");
}

// Reads two bytes, low byte first, as a signed number: FF FF gives -1. Bytes past the end count as
// zero, so a record that a short file does not reach reads as 0.
int16_t Int16At(const std::string& b, size_t at) {
  auto byte = [&](size_t i) { return i < b.size() ? static_cast<uint8_t>(b[i]) : 0; };
  return static_cast<int16_t>(byte(at) | byte(at + 1) << 8);
}

struct Entry {
  uint32_t crc;
  int16_t record;
  // Serves only to sort two lists alike before they are compared. It is not the order of the index
  // file, where equal keys stand by falling record number.
  bool operator<(const Entry& o) const { return crc != o.crc ? crc < o.crc : record < o.record; }
  bool operator==(const Entry& o) const = default;
};

// An entry is six bytes: the key in four, low byte first, then the record number in two. A rest
// shorter than six is left out: 20 bytes give three entries and leave 2 bytes.
std::vector<Entry> Entries(const std::string& bytes) {
  std::vector<Entry> out;
  for (size_t p = 0; p + 6 <= bytes.size(); p += 6) {
    uint32_t crc = 0;
    // The cast to uint8_t comes first because a negative char would otherwise fill the higher bits
    // of the key with ones.
    for (int k = 0; k < 4; ++k) crc |= uint32_t{static_cast<uint8_t>(bytes[p + k])} << (8 * k);
    out.push_back({crc, Int16At(bytes, p + 4)});
  }
  return out;
}

const std::string* Find(const Files& files, const std::string& rel) {
  auto it = files.find(rel);
  return it == files.end() ? nullptr : &it->second;
}

}  // namespace

bool IsAccessFile(const std::string& rel, bool& fileKind) {
  std::string name = rel.substr(rel.rfind('/') + 1);
  // One letter, four characters and a four-character ending make nine, as in F0007.USR; the middle
  // four are not checked to be digits. A name of another length leaves fileKind unset, so it may
  // be read only after a true result.
  if (name.size() != 9) return false;
  fileKind = name[0] == 'F';
  return (name[0] == 'F' && name.ends_with(".USR")) || (name[0] == 'M' && name.ends_with(".LMR"));
}

bool IsAccessFile(const std::string& rel) {
  bool fileKind;
  return IsAccessFile(rel, fileKind);
}

void RequireUserFileChange(const std::string& before, const std::string& after, int64_t record) {
  Require(before.size() == after.size(), "USERS.DAT changed its length");
  std::set<int> fields;
  // Byte 300 lies in record 300 / 256 + 1 = 2, at offset 44 of it. The set holds the offsets where
  // fields start, so many changed bytes in one field count as one change.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    Require(static_cast<int64_t>(i / 256) + 1 == record, "a byte changed outside the current record");
    const Span& s = SpanOf(static_cast<int>(i % 256));
    Require(!s.reserved, "a reserved byte of a user record changed");
    if (s.offset != DefaultEditor.offset) fields.insert(s.offset);
  }
  Require(fields.size() <= 1, "one command changed more than one field");
}

void RequireIndexRewrite(const std::string& before, const std::string& after, int16_t record, int32_t crc,
                         int16_t userCount) {
  std::vector<Entry> expected = Entries(before);
  std::string tail = before.substr(expected.size() * 6);
  // Only the first entry of the record takes the new key; further entries for the same record must
  // keep theirs. A record with no entry and outside 1..userCount adds nothing, so the entries must
  // then stay as they were.
  auto first = std::find_if(expected.begin(), expected.end(), [&](const Entry& e) { return e.record == record; });
  if (first != expected.end())
    first->crc = static_cast<uint32_t>(crc);
  else if (record >= 1 && record <= userCount)
    expected.push_back({static_cast<uint32_t>(crc), record});

  // With the length settled first, the cut at expected.size() * 6 below leaves out exactly the
  // torn end.
  Require(after.size() == expected.size() * 6 + tail.size(), "the index lost or gained entries");
  Require(after.ends_with(tail), "the torn end of the index was not kept");
  std::vector<Entry> got = Entries(after.substr(0, expected.size() * 6));
  for (size_t i = 1; i < got.size(); ++i) {
    const Entry& a = got[i - 1];
    const Entry& b = got[i];
    // This has to run before got is sorted below, which loses the file's order. With equal keys,
    // records 9, 4 pass and 4, 9 fail; two identical entries in a row pass as well.
    Require(a.crc < b.crc || (a.crc == b.crc && a.record >= b.record), "the index is out of order");
  }
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  Require(got == expected, "the index does not hold the same entries");
}

void RequireAccessToggle(bool fileKind, const std::string& before, const std::string& after, int64_t user) {
  const shared::ConfFileLayout& layout = shared::LayoutOf(fileKind ? shared::ConfKind::File : shared::ConfKind::Msg);
  size_t size = static_cast<size_t>(layout.accessSize);
  size_t at = static_cast<size_t>(user - 1) * size + static_cast<size_t>(layout.accessAt);
  Require(user >= 1, "an access record below 1 was written");
  // The file grows only if it ends before the user's record does. With records of 4 bytes, say,
  // user 3 needs 12: a file of 8 grows to 12, one of 20 stays at 20.
  Require(after.size() == std::max(before.size(), static_cast<size_t>(user) * size),
          "an access file has the wrong length after a toggle");
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == at || i == at + 1) continue;
    char was = i < before.size() ? before[i] : '\0';
    Require(after[i] == was, "a byte changed outside the user's Access field");
  }
  int16_t old = Int16At(before, at);
  int16_t now = Int16At(after, at);
  // 1 becomes 0 and 0 becomes 1. Another value, say 7, stays 7 in a file area but becomes 1 in a
  // message area. A user beyond the old end counts as 0, so the toggle must give 1.
  int16_t want = old == 1 ? 0 : (old == 0 || !fileKind ? 1 : old);
  Require(now == want, "the access state did not flip as it should");
}

void BoardWatch::Step(const editor::EditorState& st) {
  RequireScreenInBounds(st.con.screen());
  ChangedPaths changed = BoardChanges();
  if (!changed.none()) {
    // The copy is refreshed while last_ still holds the previous key's files, so JudgeFiles has
    // both sides; last_ may be replaced only after it. The version rises with each reported
    // change, even if the bytes came out the same.
    Files now = last_;
    Refresh(now, changed);
    JudgeFiles(now, st.UserCount);
    last_ = std::move(now);
    ++version_;
  }
  if (st.NamesLoaded)
    Require(st.CurrentRecord >= 1 && st.CurrentRecord <= st.UserCount, "CurrentRecord left 1..UserCount");
  // Set last, because a key's writes belong to the record that was current when the key came. Set
  // before JudgeFiles, a key that writes and also moves on would be judged against the wrong
  // record.
  lastRecord_ = st.CurrentRecord;
}

void BoardWatch::JudgeFiles(const Files& now, int16_t userCount) const {
  for (const auto& [rel, bytes] : now) {
    if (!last_.count(rel)) {
      // The one file the editor makes: the backup, a copy of the user file
      // as it stood at the start.
      Require(rel == kBackupFile, "a file appeared on the board: " + rel);
      const std::string* users = Find(start_, kUsersFile);
      Require(users && SameBytes(*users, bytes), "the backup is not the user file");
    }
  }
  for (const auto& [rel, bytes] : last_) {
    const std::string* after = Find(now, rel);
    Require(after != nullptr, "a file disappeared: " + rel);
    if (SameBytes(*after, bytes)) continue;
    bool fileKind = false;
    if (rel == kUsersFile) {
      RequireUserFileChange(bytes, *after, lastRecord_);
    } else if (rel == kIndexFile) {
      // Checked below, with the name the record now holds.
    } else if (IsAccessFile(rel, fileKind)) {
      RequireAccessToggle(fileKind, bytes, *after, lastRecord_);
    } else {
      Fail("a file changed that the editor only reads: " + rel);
    }
  }
  // The loop above has shown that each file of last_ is still there, so Find cannot give null
  // here.
  int changedAccess = 0;
  for (const auto& [rel, bytes] : last_) {
    bool fileKind;
    if (IsAccessFile(rel, fileKind) && !SameBytes(*Find(now, rel), bytes)) ++changedAccess;
  }
  Require(changedAccess <= 1, "more than one access file changed at one key");

  const std::string* idxBefore = Find(last_, kIndexFile);
  const std::string* usersBefore = Find(last_, kUsersFile);
  const std::string* usersAfter = Find(now, kUsersFile);
  if (idxBefore && usersBefore && usersAfter) {
    // Record 3, for example, starts at byte 512. The name is compared from the record's first
    // byte, and the length test before it keeps the comparison within the file.
    size_t at = static_cast<size_t>(lastRecord_ - 1) * 256;
    bool renamed = at + 256 <= usersAfter->size() &&
                   usersBefore->compare(at, Name.size, *usersAfter, at, Name.size) != 0;
    const std::string& idxAfter = *Find(now, kIndexFile);
    // A rename is judged even if the index did not change, so a forgotten rewrite is caught. An
    // index that changed without a rename must fit the name the record still holds.
    if (renamed || !SameBytes(idxAfter, *idxBefore)) {
      Require(at + 256 <= usersAfter->size(), "the index changed for a record the file does not hold");
      shared::UserRecord rec;
      std::copy_n(usersAfter->begin() + static_cast<std::ptrdiff_t>(at), 256, rec.data());
      RequireIndexRewrite(*idxBefore, idxAfter, static_cast<int16_t>(lastRecord_),
                          shared::CRC32STR(rec.FieldText(Name)), userCount);
    }
  }
}

namespace {

// 1 for a list of file areas, 0 for message areas, -1 for no list.
int ListShown(const platform::Screen& s) {
  if (ShowsAt(s, 3, 1, "The Following is a List of PRIVATE File Areas:")) return 1;
  if (ShowsAt(s, 3, 1, "The Following is a List of PRIVATE Message Areas:")) return 0;
  return -1;
}

// A name stands from column 15. The menu blanks the eight columns at
// (8,38) where an empty list's "None" stands before it asks which kind to
// change, whatever the list shows there: a long name on row 8 may have lost
// those columns until the list is drawn again.
bool ShowsNameAt(const platform::Screen& s, int row, std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    int col = 15 + static_cast<int>(i);
    if (col > platform::kCols) return false;
    uint8_t shown = s.at(row, col).ch;
    if (shown == static_cast<uint8_t>(name[i])) continue;
    // These columns hold characters 23 to 30 of the name, counted from 0, so a name of up to 23
    // characters never needs this allowance.
    if (row == 8 && col >= 38 && col <= 45 && shown == ' ') continue;
    return false;
  }
  return true;
}

// Reads the number in columns 3 to 14 and uses it to look up the definition, the name and the
// access file. It checks what a row shows, not that every private conference is listed.
void RequireListRowMatchesBoard(const platform::Screen& s, int row, bool fileKind, const Files& files, int64_t user) {
  const shared::ConfFileLayout& layout = shared::LayoutOf(fileKind ? shared::ConfKind::File : shared::ConfKind::Msg);
  const std::string* defs = Find(files, fileKind ? kFileAreasFile : kMsgConfsFile);
  Require(defs != nullptr, "a list shown without its definition file");
  int64_t count = shared::RoundedCount(static_cast<int64_t>(defs->size()), layout.definitionSize);

  int column = 3;
  while (column <= 14 && s.at(row, column).ch == ' ') ++column;
  // A row blank in these columns lists nothing and passes. Any other text without leading digits
  // leaves number at 0 and fails below.
  if (column > 14) return;
  int64_t number = 0;
  for (; column <= 14 && s.at(row, column).ch >= '0' && s.at(row, column).ch <= '9'; ++column)
    number = number * 10 + (s.at(row, column).ch - '0');
  Require(number >= 1 && number <= count, "a list shows a number the definition file does not hold");
  std::string def = defs->substr(static_cast<size_t>(number - 1) * layout.definitionSize, layout.definitionSize);
  // If the file ends inside this definition, zeros fill the rest, so the flag and the name are
  // read from a full-length record.
  def.resize(static_cast<size_t>(layout.definitionSize), '\0');
  Require(Int16At(def, static_cast<size_t>(layout.privateFlagAt)) == 1, "a list shows a conference that is not private");
  std::string name = shared::ConfNameText(def.substr(static_cast<size_t>(layout.confNameAt), shared::kConfNameSize));
  if (!name.empty()) Require(ShowsNameAt(s, row, name), "a list shows the wrong name");

  const std::string* access = Find(files, AccessFile(fileKind, static_cast<int>(number)));
  // Each wanted text is seven characters wide, so remains of a longer state fail too: "Yes"
  // written over "Unknown" without blanks would leave "Yesnown". An access file too short for the
  // user reads as 0, hence "No".
  std::string_view want = "       ";
  if (access) {
    int16_t v = Int16At(*access, static_cast<size_t>((user - 1) * layout.accessSize + layout.accessAt));
    want = v == 1 ? "Yes    " : (v == 0 || !fileKind ? "No     " : "Unknown");
  }
  Require(ShowsAt(s, row, fileKind ? 65 : 70, want), "a list shows the wrong access state");
}

// A cell is its three bytes, without padding.
static_assert(sizeof(platform::Cell) == 3);
bool SameCells(const std::array<platform::Cell, platform::kCols>& a,
               const std::array<platform::Cell, platform::kCols>& b) {
  return SameBytes({reinterpret_cast<const char*>(a.data()), sizeof a},
                   {reinterpret_cast<const char*>(b.data()), sizeof b});
}

}  // namespace

void ListJudge::Look(const platform::Screen& s, const Files& files, uint64_t filesVersion, int64_t user) {
  int kind = ListShown(s);
  // A row can be unchanged on the screen and still be wrong once the files or the user differ, so
  // any of these has all ten rows judged again.
  bool again = !judged_ || kind != kind_ || filesVersion != filesVersion_ || user != user_;
  // The rows are compared and kept only while a list is shown: when none
  // is, the next list is judged whole, since its kind differs from -1.
  if (kind >= 0) {
    for (int row = kFirstRow; row <= kLastRow; ++row) {
      // Screen rows count from 1 and both arrays from 0: row 4 is cells[3] and rows_[0].
      const auto& now = s.cells[row - 1];
      if (again || !SameCells(now, rows_[row - kFirstRow]))
        RequireListRowMatchesBoard(s, row, kind == 1, files, user);
      rows_[row - kFirstRow] = now;
    }
  }
  judged_ = true;
  kind_ = kind;
  filesVersion_ = filesVersion;
  user_ = user;
}

}  // namespace fuzzsupport
