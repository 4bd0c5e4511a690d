/*
 * Judges a board's user file and its name index, and turns each departure from the rules into a
 * line of text. RunCheck goes through the file as a whole, then the records, then the index; the
 * keys gathered while the records are judged are what the index entries are compared with, so that
 * order matters. Two rule tables made at start-up from the field descriptions serve both the quick
 * test of a record and the full rules. The quick test decides whether the full rules run at all,
 * so the two have to change together.
 */
#include "admin/check.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "shared/field_rules.h"
#include "shared/user_fields.h"
#include "shared/user_file.h"

namespace boardusers {

namespace {

namespace f = shared::fields;

// A text of the board quoted for the sysop's terminal: code page 437 to
// UTF-8.
std::string Quoted(std::string_view text) {
  // The unsigned loop variable keeps bytes from 128 up positive for the code page lookup.
  // EncodeUtf8 fills buf and returns how many bytes it used, at most the four that buf holds.
  std::string out = "\"";
  char buf[4];
  for (unsigned char c : text) out.append(buf, platform::EncodeUtf8(platform::Cp437ToUnicode(c), buf));
  return out + "\"";
}

std::string Hex(int32_t key) {
  char buf[16];
  // The cast prints a negative key as its 32-bit pattern: -1 shows as FFFFFFFF.
  std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(key));
  return buf;
}

// A number field's range, as its description gives it, read in place.
struct NumberRule {
  std::string_view words;
  int offset;
  bool wide;  // 32 bits
  // Both ends belong to the range. They are 64 bits wide so that 16-bit and 32-bit fields are
  // compared by the same code.
  int64_t least, most;
  int64_t ValueIn(const shared::UserRecord& rec) const {
    return wide ? rec.Get(shared::Int32Field{offset}) : rec.Get(shared::Int16Field{offset});
  }
};

// Every number field that has a range, in the record's order: the ranges
// the record screen's editors take, and the values its questions and menus
// write. Made once, before any record is judged.
std::vector<NumberRule> MakeNumberRules() {
  std::vector<NumberRule> all;
  for (const shared::FieldDescription& field : shared::UserFields())
    if (auto range = RangeOf(field))
      all.push_back({field.words, field.offset, field.kind == shared::FieldKind::Number32, range->least,
                     range->most});
  return all;
}
const std::vector<NumberRule> kNumberRules = MakeNumberRules();

// The typed texts, in the record's order: each editor's input stops one
// short of its field, so that the end mark always fits.
std::vector<shared::TextField> MakeEndMarkedTexts() {
  std::vector<shared::TextField> all;
  for (const shared::FieldDescription& field : shared::UserFields())
    if (IsText(field) && IsTyped(field)) all.push_back(TextOf(field));
  return all;
}
const std::vector<shared::TextField> kEndMarkedTexts = MakeEndMarkedTexts();

std::string_view WordsOf(shared::TextField field) { return shared::DescriptionOf(field).words; }

// Adds nothing for a good date, one finding for a bad form, and up to two for a well-formed date,
// since month and day are judged apart.
void DateFindings(shared::TextField field, const shared::UserRecord& rec, std::vector<std::string>& found) {
  const std::string_view date = rec.FieldView(field);
  auto what = [&] { return "the " + std::string(WordsOf(field)) + " " + Quoted(date); };
  // The form is settled first: a text that fails it has no parts worth naming, so the function
  // returns before PartsOf reads it.
  if (date.size() != 8 || !shared::OnlyDigitsAnd(date, '/') || !shared::DateForm(date)) {
    found.push_back(what() + " is not of the form MM/DD/YY");
    return;
  }
  shared::DateParts d = shared::PartsOf(date);
  if (d.month > 12) found.push_back(what() + " has month " + std::to_string(d.month));
  if (d.day > 31) found.push_back(what() + " has day " + std::to_string(d.day));
}

// The positions in at are not checked against the length of s, so a caller tests the size first.
bool Digits(std::string_view s, std::initializer_list<size_t> at) {
  for (size_t i : at)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Holds only where both places are already known to be digits: "07" gives 0 * 10 + 7 = 7.
int TwoDigitsAt(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

}  // namespace

// The size test has to stand first, because the tests after it index up to place 11.
bool PlainPhoneNumber(std::string_view phone) {
  // The group before the first dash is the number the rule reads: 000 reads as none.
  return phone.size() == 12 && phone[3] == '-' && phone[7] == '-' &&
         Digits(phone, {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}) && phone.substr(0, 3) != "000";
}

// Month 00 fails here and is left to the full rules, while day 00 passes. Failing a date that the
// rules accept costs only time; passing one that they refuse would hide a finding.
bool PlainDate(std::string_view date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !Digits(date, {0, 1, 3, 4, 6, 7})) return false;
  const int month = TwoDigitsAt(date, 0), day = TwoDigitsAt(date, 3);
  return month >= 1 && month <= 12 && day <= 31;
}

// A true result ends the judging of the record, so a rule added to FindingsByTheRules needs its
// counterpart here, or records that break only that rule are never reported.
bool PlainlyClean(const shared::UserRecord& rec) {
  for (const NumberRule& r : kNumberRules) {
    const int64_t v = r.ValueIn(rec);
    if (v < r.least || v > r.most) return false;
  }
  // A view as long as its field means that no end mark was met: a 30-byte field may hold at most
  // 29 characters.
  for (const shared::TextField& text : kEndMarkedTexts)
    if (rec.FieldView(text).size() >= static_cast<size_t>(text.size)) return false;
  // The search finds nothing in an empty name as well as in one made of spaces, so both count as
  // blank.
  return rec.FieldView(f::Name).find_first_not_of(' ') != std::string_view::npos &&
         PlainPhoneNumber(rec.FieldView(f::PhoneNumber)) && PlainDate(rec.FieldView(f::BirthDate)) &&
         PlainDate(rec.FieldView(f::FirstCallDate));
}

std::vector<std::string> RecordFindings(const shared::UserRecord& rec) {
  if (PlainlyClean(rec)) return {};
  return FindingsByTheRules(rec);
}

// Does not stop at the first fault: a record gets all its findings in one run, numbers first, then
// missing end marks, the name, the phone number and the dates.
std::vector<std::string> FindingsByTheRules(const shared::UserRecord& rec) {
  std::vector<std::string> found;
  for (const NumberRule& r : kNumberRules) {
    const int64_t v = r.ValueIn(rec);
    if (v < r.least || v > r.most)
      found.push_back("the " + std::string(r.words) + " is " + std::to_string(v) + ", outside " +
                      std::to_string(r.least) + " to " + std::to_string(r.most));
  }
  for (const shared::TextField& text : kEndMarkedTexts)
    if (rec.FieldView(text).size() >= static_cast<size_t>(text.size))
      found.push_back("the " + std::string(WordsOf(text)) + " fills its " + std::to_string(text.size) +
                      " bytes with no end mark (NUL)");
  if (rec.FieldView(f::Name).find_first_not_of(' ') == std::string_view::npos)
    found.push_back("the " + std::string(WordsOf(f::Name)) + " is blank");
  std::string_view phone = rec.FieldView(f::PhoneNumber);
  if (!shared::OnlyDigitsAnd(phone, '-') || !shared::PhoneForm(phone))
    found.push_back("the " + std::string(WordsOf(f::PhoneNumber)) + " " + Quoted(phone) +
                    " is not of the form XXX-XXX-XXXX");
  DateFindings(f::BirthDate, rec, found);
  DateFindings(f::FirstCallDate, rec, found);
  return found;
}

// Works in two passes: the first walks the entries and notes which record each one claims, the
// second reports the records nobody claimed. With three records and entries naming 1, 1 and 3,
// entry 2 repeats the record of entry 1, and record 2 has no entry.
std::vector<IndexFinding> IndexFindings(std::span<const shared::UserIndexEntry> entries,
                                        std::span<const int32_t> keys) {
  std::vector<IndexFinding> found;
  const auto count = static_cast<int64_t>(keys.size());
  // One slot more than there are records, so that record numbers from 1 index it directly. Zero
  // means not yet claimed, which works because entry places start at 1 too.
  std::vector<int64_t> entryOf(keys.size() + 1, 0);  // by record: its first entry
  for (size_t p = 0; p < entries.size(); ++p) {
    const shared::UserIndexEntry& e = entries[p];
    const auto at = static_cast<int64_t>(p) + 1;
    const int64_t r = e.RecordNo;
    // Compares neighbours only, and apart from the tests below, so one entry can be both out of
    // order and, say, stale.
    if (p > 0 && !shared::InIndexOrder(entries[p - 1], e))
      found.push_back({at, r, "out of order after entry " + std::to_string(at - 1)});
    // This test guards the indexing of entryOf and keys in the branches after it; record numbers
    // come from the index file and can be zero, negative or too high.
    if (r < 1 || r > count) {
      found.push_back({at, r, "names a record the user file does not hold (it has " + std::to_string(count) + ")"});
    } else if (entryOf[r] != 0) {
      found.push_back({at, r, "repeats the record of entry " + std::to_string(entryOf[r])});
    } else {
      // A stale entry still claims its record, so the record is not also reported as having none.
      entryOf[r] = at;
      if (e.NameCrc != keys[r - 1])
        found.push_back({at, r, "stale key " + Hex(e.NameCrc) + "; the record's name has the key " + Hex(keys[r - 1])});
    }
  }
  for (int64_t r = 1; r <= count; ++r)
    if (entryOf[r] == 0) found.push_back({0, r, "has no entry: the board cannot find this user by name"});
  return found;
}

// An empty file and a program each return a single finding with noRecords set, and RunCheck relies
// on that finding standing first. The other findings can occur together and leave the records
// worth judging.
std::vector<FileFinding> UserFileFindings(const shared::UserFile& users) {
  constexpr const char* kNoStart = ": the editor will not start on this file";
  const int64_t length = users.Length();
  const int64_t count = users.Count();
  // Has to come before the reads below, which need a first and a last record to exist.
  if (count == 0) return {{0, "holds no record (" + std::to_string(length) + " bytes)" + kNoStart, true}};
  shared::UserRecord rec;
  users.ReadRecord(1, rec);
  if (rec.data()[0] == 'M' && rec.data()[1] == 'Z') return {{1, "begins with \"MZ\": this is a program, not a user file", true}};
  std::vector<FileFinding> found;
  // Reuses rec for the last record as Count sees it, which may be a partial one filled up with
  // zeros.
  users.ReadRecord(count, rec);
  if (!shared::EndsAUserFile(rec.data()[0]))
    found.push_back({count, "the name begins with byte " + std::to_string(rec.data()[0]) + ", outside \"A\" to \"z\"" + kNoStart,
                     false, true});
  // The number is that of the incomplete record: 600 bytes are two whole records of 256 and 88
  // bytes over, so record 3 is torn.
  if (length % shared::UserRecord::kSize != 0)
    found.push_back({length / shared::UserRecord::kSize + 1,
                     "torn: " + std::to_string(length % shared::UserRecord::kSize) + " bytes of a record at the end" + kNoStart});
  // The index holds record numbers in 16 bits, so record 32768 and those after it cannot be named
  // there.
  if (count > std::numeric_limits<int16_t>::max())
    found.push_back({0, std::to_string(count) + " records, more than the index's record numbers reach (32767)"});
  return found;
}

bool ComplainOfFileFindings(const shared::UserFile& users, std::string_view fileName, std::string_view outcome,
                            bool passLastName, std::ostream& err) {
  // Set only when a finding is written: with passLastName, a file whose sole finding is the last
  // name returns false.
  bool told = false;
  for (const FileFinding& finding : UserFileFindings(users)) {
    if (passLastName && finding.lastName) continue;
    const std::string text = finding.text + std::string(outcome);
    if (finding.record == 0)
      Complain(err, fileName, text);
    else
      Complain(err, fileName, finding.record, text);
    told = true;
  }
  return told;
}

namespace {

// The findings as lines, written out at once at the end.
class Report {
 public:
  void Line(std::string_view file, std::string_view where, std::string_view text) {
    text_.append(file).append(": ");
    // An empty where leaves out its part and its colon, giving "file: text" instead of "file:
    // record 3: text".
    if (!where.empty()) text_.append(where).append(": ");
    text_.append(text).push_back('\n');
    ++lines_;
  }
  bool empty() const { return lines_ == 0; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int64_t lines_ = 0;
};

std::string RecordWhere(int64_t r) { return "record " + std::to_string(r); }

// Every record's findings, and the keys of those the index can name into
// keys (by record number from 1).
void JudgeAllRecords(const shared::UserFile& users, int64_t count, const std::string& path, Report& report,
                     std::vector<int32_t>& keys) {
  // Capped at what the index can name: of 40000 records all are judged, but only the first 32767
  // have their keys kept.
  keys.assign(static_cast<size_t>(std::min<int64_t>(count, std::numeric_limits<int16_t>::max())), 0);
  // The batch tells the number of its first record, so with first at 101 the element k = 2 is
  // record 103.
  shared::ForEachBatch(users, count, [&](int64_t first, std::span<const shared::UserRecord> recs) {
    for (size_t k = 0; k < recs.size(); ++k) {
      const int64_t r = first + static_cast<int64_t>(k);
      for (const std::string& finding : RecordFindings(recs[k])) report.Line(path, RecordWhere(r), finding);
      if (r <= static_cast<int64_t>(keys.size())) keys[static_cast<size_t>(r - 1)] = shared::NameKey(recs[k]);
    }
  });
}

}  // namespace

int RunCheck(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  if (!TakesNoArguments("check", args, err)) return kExitRefused;
  return WithUserFile(board, platform::FileAccess::ReadOnly, err, [&](shared::UserFile& users) {
    // Declared outside the try block because reading may view it when the handler below runs.
    const std::string indexPath = IndexFile(board);
    // As the findings name them, once for all of them.
    const std::string shownUsers = ShownPath(board.userFile), shownIndex = ShownPath(indexPath);
    Report report;
    // Moved on to the index path just before the index is read, so that the handler names the file
    // that failed.
    std::string_view reading = board.userFile;  // the file a fault is about
    try {
      std::vector<FileFinding> fileFindings = UserFileFindings(users);
      for (const FileFinding& finding : fileFindings)
        report.Line(shownUsers, finding.record == 0 ? "" : RecordWhere(finding.record), finding.text);
      // Looking at the front is enough, since a finding with noRecords set is returned alone.
      if (!fileFindings.empty() && fileFindings.front().noRecords) {
        out << report.text();
        return kExitBoardFault;
      }
      // Records past the reach of the index's numbers are judged too; the
      // index is judged against those it can name.
      const int64_t count = users.Count();
      std::vector<int32_t> keys;
      JudgeAllRecords(users, count, shownUsers, report, keys);

      reading = indexPath;
      std::optional<std::string> index = shared::ReadIndexFile(indexPath);
      if (!index) {
        report.Line(shownIndex, "", "missing: the board cannot find any user by name (boardusers reindex writes it)");
      } else {
        // The entries are judged even when the index has a torn end, which is reported separately
        // below.
        std::vector<shared::UserIndexEntry> entries = shared::DecodeIndex(*index);
        for (const IndexFinding& finding : IndexFindings(entries, keys)) {
          std::string where = finding.entry == 0 ? RecordWhere(finding.record)
                                                 : "entry " + std::to_string(finding.entry) + " (" +
                                                       RecordWhere(finding.record) + ")";
          report.Line(shownIndex, where, finding.text);
        }
        if (size_t torn = index->size() % shared::kIndexEntrySize)
          report.Line(shownIndex, "entry " + std::to_string(entries.size() + 1),
                      "torn: " + std::to_string(torn) + " bytes of an entry at the end");
      }
    } catch (const platform::RunTimeError& e) {
      out << report.text();
      Complain(err, reading, "check stopped: " + FaultText(e));
      return kExitBoardFault;
    }
    out << report.text();
    return report.empty() ? kExitOk : kExitBoardFault;
  });
}

}  // namespace boardusers
