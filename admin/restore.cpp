// restore: records written back, byte for byte, from a JSON export of the
// same board's shape; the index brought in step, what is overwritten
// journaled, so that undo takes the restore back.
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/history_words.h"
#include "admin/json_reader.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_choice.h"
#include "platform/byte_file.h"
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "shared/board_paths.h"
#include "shared/journal.h"
#include "shared/little_endian.h"
#include "shared/quoted_text.h"
#include "shared/user_fields.h"
#include "shared/user_index.h"

namespace boardusers {

namespace {

// Two hex digits give one byte, high half first: with size 2, "0a4b" gives the bytes 10 and 75.
// The length must be exactly twice size and letters must be lower case, so "0A4B" and "0a4" both
// give nothing.
std::optional<std::string> FromHex(std::string_view hex, size_t size) {
  if (hex.size() != size * 2) return std::nullopt;
  std::string out(size, '\0');
  for (size_t k = 0; k < size; ++k) {
    int v = 0;
    for (char h : hex.substr(k * 2, 2)) {
      v <<= 4;
      if (h >= '0' && h <= '9') v |= h - '0';
      else if (h >= 'a' && h <= 'f') v |= h - 'a' + 10;
      else return std::nullopt;
    }
    out[k] = static_cast<char>(v);
  }
  return out;
}

// The record an export's user object gives back; nothing, with the field
// that is not as the export writes it, in why.
std::optional<shared::UserRecord> RecordOf(const JsonValue& user, std::string& why) {
  // Every field in the table is filled from the export or the whole record is given up. why is set
  // before each field is looked at, so an early return leaves it naming the field that failed;
  // after a success it only holds the last field's name.
  shared::UserRecord rec;
  for (const shared::FieldDescription& f : shared::UserFields()) {
    why = std::string(f.name);
    const JsonValue* bytes = user.Member(std::string(f.name) + "_bytes");
    const JsonValue* v = user.Member(f.name);
    // Where a text field also has a "_bytes" member, the hex wins over the readable text, so the
    // field comes back byte for byte. A reserved field may carry its hex under its own name.
    if (f.kind == shared::FieldKind::Reserved || (IsText(f) && bytes)) {
      const JsonValue* hex = bytes ? bytes : v;
      if (!hex || hex->kind != JsonValue::Kind::Text) return std::nullopt;
      auto raw = FromHex(hex->text, static_cast<size_t>(f.size));
      if (!raw) return std::nullopt;
      std::copy(raw->begin(), raw->end(), reinterpret_cast<char*>(rec.data()) + f.offset);
    } else if (IsText(f)) {
      if (!v || v->kind != JsonValue::Kind::Text) return std::nullopt;
      auto text = Cp437FromUtf8(v->text);
      // A text longer than its field is refused rather than cut; a shorter one is filled out by
      // StoreText with a NUL and blanks.
      if (!text || text->size() > static_cast<size_t>(f.size)) return std::nullopt;
      rec.StoreText(TextOf(f), *text);
    } else {
      if (!v || v->kind != JsonValue::Kind::Number) return std::nullopt;
      if (f.kind == shared::FieldKind::Number16) {
        // The range is tested before the narrowing cast: 32768 is refused here, where the cast
        // alone would make it -32768.
        if (v->number < -32768 || v->number > 32767) return std::nullopt;
        shared::StoreInt16(rec.data() + f.offset, static_cast<int16_t>(v->number));
      } else {
        if (v->number < INT32_MIN || v->number > INT32_MAX) return std::nullopt;
        shared::StoreInt32(rec.data() + f.offset, static_cast<int32_t>(v->number));
      }
    }
  }
  return rec;
}

// One record that differs from the export. Both images are kept: now gives the journal its old
// bytes and the index comparison its old name, exported is what gets written.
struct Restored {
  int64_t record;
  shared::UserRecord now, exported;
};

}  // namespace

// Everything is parsed, checked and worked out in memory before the first write, so each refusal
// leaves the board's files as they were. Only the last block, under the try, changes files.
int RunRestore(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  // --dry-run takes no value, unlike the options ParseCommandOptions
  // knows: it is taken out first, wherever it stands before "--".
  bool dryRun = false;
  // After "--" an argument spelled --dry-run is passed on like the others: "restore -- --dry-run"
  // hands both to the option parser and is no dry run.
  Args rest;
  bool ended = false;
  for (const std::string& arg : args) {
    if (arg == "--") ended = true;
    if (!ended && arg == "--dry-run")
      dryRun = true;
    else
      rest.push_back(arg);
  }
  auto options = ParseCommandOptions("restore", rest, {}, err);
  if (!options) return kExitRefused;
  if (options->operands.empty()) {
    ComplainOfUsage(err, "restore: name the export (boardusers export --format json) and, if only some, the users");
    return kExitRefused;
  }
  const std::string exportPath = options->operands[0];
  platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(exportPath);
  if (!file.isOpen()) {
    Complain(err, exportPath, "no export to read");
    return kExitRefused;
  }
  std::string error;
  // Members are looked up only when the text parsed. The parser's own words are added to the
  // message only if it left some; a well-formed JSON text of another schema gets the plain
  // message.
  auto json = ParseJson(file.ReadAll(), error);
  const JsonValue* schema = json ? json->Member("schema") : nullptr;
  const JsonValue* list = json ? json->Member("users") : nullptr;
  if (!json || !schema || schema->text != "boardusers-export 1" || !list || list->kind != JsonValue::Kind::Array) {
    Complain(err, exportPath, "no JSON export of boardusers" + (error.empty() ? "" : " (" + error + ")"));
    return kExitRefused;
  }
  // A dry run reads only, so it does not ask for the write access that keeps names from changing
  // while the index is worked out.
  const auto access = dryRun ? platform::FileAccess::ReadOnly : platform::FileAccess::ReadWrite;
  return WithUserFile(board, access, err, [&](shared::UserFile& users) {
    const int64_t count = users.Count();
    // Two tests: the export must list as many users as the file has records, and the file must end
    // exactly at a record's end, with no partial record after the last.
    if (static_cast<int64_t>(list->items.size()) != count || users.Length() != count * shared::UserRecord::kSize) {
      Complain(err, exportPath,
               "an export of " + std::to_string(list->items.size()) + " records, and the board's user file holds " +
                   std::to_string(users.Length()) + " bytes: not a board of the same shape; nothing is written");
      return kExitRefused;
    }
    // Indexed by record number, so place 0 is unused. With the export as the only operand every
    // record starts chosen; otherwise each named user is switched on, and naming one twice changes
    // nothing.
    std::vector<bool> chosen(static_cast<size_t>(count) + 1, options->operands.size() == 1);
    for (size_t k = 1; k < options->operands.size(); ++k) {
      auto record = ChooseOneUser(users, board.userFile, options->operands[k], err);
      if (!record) return kExitRefused;
      chosen[static_cast<size_t>(*record)] = true;
    }
    std::vector<Restored> changes;
    // Records that were not chosen are decoded too, so one malformed entry anywhere refuses the
    // whole restore before anything is written.
    for (int64_t n = 1; n <= count; ++n) {
      const JsonValue& user = list->items[static_cast<size_t>(n - 1)];
      const JsonValue* number = user.Member("record");
      std::string why;
      // The export must list its users in record order: the entry at place n - 1 has to carry the
      // number n. If it does not, the message names "record"; otherwise it names the field
      // RecordOf stopped at.
      auto exported = number && number->number == n ? RecordOf(user, why) : std::nullopt;
      if (!exported) {
        Complain(err, exportPath, n, (number && number->number == n ? why : "record") + " is not as an export writes it; nothing is written");
        return kExitRefused;
      }
      if (!chosen[static_cast<size_t>(n)]) continue;
      shared::UserRecord now;
      users.ReadRecord(n, now);
      // A record already equal to the export is left out, and so is neither reported, journaled
      // nor written.
      if (now.bytes() != exported->bytes()) changes.push_back({n, now, *exported});
    }

    std::string report;
    shared::JournalEntry entry;
    entry.kind = shared::ChangeKind::Restore;
    shared::FileChange userChange;
    userChange.name = std::string(shared::kUserFileInMain);
    // Each change is first put alone into an entry of its own to get the words for its report
    // line. Its range is then moved into userChange, so the journal gets one entry with all the
    // records, and undo takes them back together.
    for (const Restored& c : changes) {
      shared::FileChange one = shared::RecordChange(c.record, c.now, c.exported);
      shared::JournalEntry single;
      single.files.push_back(one);
      ChangeWords words = WordsOf(single, {});
      report += ShownPath(board.userFile) + ": record " + std::to_string(c.record) + ":";
      const char* sep = " ";
      for (const ChangeLine& l : words.lines) {
        report += sep + l.field + " " + l.before + " -> " + l.after;
        sep = "; ";
      }
      report += "\n";
      userChange.ranges.push_back(std::move(one.ranges[0]));
    }
    if (changes.empty()) report = ShownPath(board.userFile) + ": every record already as exported\n";
    // The report is complete here, so a dry run prints the same lines as a real one. Leaving at
    // this point skips the journal as well as both files.
    if (dryRun || changes.empty()) {
      out << report;
      return kExitOk;
    }
    // With several records changed the entry's record keeps its default, as no single number would
    // fit.
    if (changes.size() == 1) entry.record = changes[0].record;
    entry.files.push_back(std::move(userChange));
    // The index as renames leave it: each restored name's key in its place.
    const std::string indexPath = IndexFile(board);
    std::optional<std::string> index = shared::ReadIndexFile(indexPath);
    // Each rekeying works on the result of the one before, so the names of all restored records
    // end up in one new index. Records whose key stays the same are passed over.
    std::string newIndex = index.value_or("");
    for (const Restored& c : changes)
      if (index && shared::NameKey(c.now) != shared::NameKey(c.exported))
        newIndex = shared::RekeyedIndex(newIndex, shared::NameKey(c.exported), static_cast<int16_t>(c.record),
                                        static_cast<int16_t>(count));
    // An index that was not there stays absent, and one whose bytes come out the same is neither
    // journaled nor replaced.
    const bool indexChanges = index && newIndex != *index;
    if (indexChanges)
      entry.files.push_back(shared::WholeFileChange(shared::BoardFileKind::Index, std::string(shared::kIndexInMain),
                                                    *index, newIndex));
    std::string_view writing = board.userFile;
    try {
      // The journal comes before both files: if appending throws, neither has been touched. The
      // entry is moved away and must not be used after this.
      if (shared::Journal* journal = shared::ActiveJournal()) journal->Append(std::move(entry));
      // The index first, as a rename writes it.
      if (indexChanges) {
        // Checked right before the index is replaced, so that a user file cut short meanwhile
        // stops the restore before the index names records it no longer holds.
        users.CheckStillHolds(count);
        writing = indexPath;
        platform::ReplaceFile(indexPath, newIndex);
        writing = board.userFile;
      }
      // The runs point into changes, which must stay as it is until they are written. They go up
      // in record order, as the changes were collected.
      std::vector<platform::RecordRun> runs;
      for (const Restored& c : changes) runs.push_back({c.record, 1, c.exported.data()});
      users.WriteRunsWithin(runs);
      users.Sync();
    } catch (const platform::RunTimeError& e) {
      Complain(err, writing, "restore stopped: " + FaultText(e));
      return kExitBoardFault;
    }
    // Printed only after the sync, so a restore that stops on a fault does not report its changes
    // as made.
    out << report;
    return kExitOk;
  });
}

}  // namespace boardusers
