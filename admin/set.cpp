#include "admin/set.h"

#include <ostream>

#include "admin/check.h"
#include "admin/choice_names.h"
#include "admin/command_line.h"
#include "admin/field_values.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_choice.h"
#include "platform/errors.h"
#include "platform/terminal_clock.h"
#include "shared/board_paths.h"
#include "shared/date_findings.h"
#include "shared/quoted_text.h"
#include "shared/text_rules.h"
#include "shared/typed_fields.h"
#include "shared/user_index.h"

namespace boardusers {

namespace {

namespace f = shared::fields;

// One FIELD=VALUE of the command line.
struct Assignment {
  const shared::FieldDescription* field;
  std::string value;
  int16_t choice = 0;  // a keyed field's value, once judged
};

// The assignments, each of a field the editor changes, each field once;
// nothing, after a message, for a command line that is refused.
std::optional<std::vector<Assignment>> ParseAssignments(const Args& operands, std::ostream& err) {
  std::vector<Assignment> parsed;
  for (const std::string& arg : operands) {
    size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      ComplainOfUsage(err, "set: FIELD=VALUE expected, not " + shared::Quoted(arg));
      return std::nullopt;
    }
    std::string name = arg.substr(0, eq);
    const shared::FieldDescription* field = shared::FieldNamed(name);
    if (!field && name != "record") {
      ComplainOfUsage(err, "set: no field " + shared::QuotedWhereNeeded(name) + " (the fields it sets: " +
                               shared::ChangeableFieldNames() + ")");
      return std::nullopt;
    }
    if (!field || !EditorChanges(*field)) {
      ComplainOfUsage(err, "set: " + name + " cannot be set: the editor does not change it");
      return std::nullopt;
    }
    for (const Assignment& a : parsed)
      if (a.field == field) {
        ComplainOfUsage(err, "set: " + name + " is given twice");
        return std::nullopt;
      }
    parsed.push_back({field, arg.substr(eq + 1)});
  }
  return parsed;
}

// What the editor's line editor could not take at all: an empty answer
// (the editor aborts), a character its filter drops, more than its field
// holds. Nothing when the answer can be typed there.
std::optional<std::string> Untypable(const shared::Typing& typed, std::string_view value) {
  if (value.empty()) return "an empty answer changes nothing: the editor says \"Function Aborted!\"";
  for (size_t i = 0; i < value.size(); ++i)
    if (!shared::TypableIn(typed.filter, static_cast<unsigned char>(value[i]))) {
      std::string takes = typed.filter == shared::kFilterWholeNumber
                              ? "digits and \"-\""
                              : "the ASCII characters from the blank to \"}\"";
      return "the editor's field takes only " + takes + ", not " + shared::Quoted(CharacterAt(value, i));
    }
  if (value.size() > static_cast<size_t>(typed.maxLength))
    return "longer than the " + std::to_string(typed.maxLength) + " characters the editor's field takes";
  return std::nullopt;
}

std::optional<std::string> JudgeTyped(const Assignment& a, bool lastRecord, const shared::Today& today) {
  const shared::Typing& typing = a.field->typing;
  if (auto untypable = Untypable(typing, a.value)) return untypable;
  const shared::TypedAnswer answer = shared::AnswerFor(a.value, lastRecord);
  if (const shared::FieldCheck* failed = shared::FailedCheck(*a.field, answer))
    return std::string(failed->refusal);
  shared::DateFindings found;
  if (typing.store == shared::AnswerStore::BirthDate) found = shared::BirthDateFindings(a.value, today);
  if (typing.store == shared::AnswerStore::FirstCallDate) found = shared::FirstCallFindings(a.value, today);
  std::string findings;
  for (const std::string& text : shared::FindingTexts(found)) findings += (findings.empty() ? "" : " ") + text;
  if (!findings.empty()) return findings;
  return std::nullopt;
}

// A keyed field takes the keys the editor's question or menu takes, the
// words the record screen shows for their values, or the values
// themselves; case does not matter.
std::optional<std::string> JudgeKeyed(Assignment& a) {
  const std::optional<int16_t> value = ChoiceNamed(*a.field, a.value);
  if (!value) return "takes " + ChoicesTaken(*a.field);
  a.choice = *value;
  return std::nullopt;
}

// The value as the record now holds it, for the report; a password is not
// shown, as the record screen does not show it.
std::string StoredText(const Assignment& a, const shared::UserRecord& rec) {
  if (a.field->offset == f::Password.offset) return "(not shown)";
  std::string text;
  AppendValueText(text, *a.field, rec);
  if (IsKeyed(*a.field)) text += " (" + shared::TrimBlanks(WordOf(*a.field, a.choice)) + ")";
  return IsText(*a.field) ? "\"" + text + "\"" : text;
}

int SetFields(const Board& board, shared::UserFile& users, const std::string& user, std::vector<Assignment>& sets,
              const shared::Today& today, std::ostream& out, std::ostream& err) {
  // No field is changed on a file the editor would not start on for any
  // reason that a new name cannot mend.
  if (ComplainOfFileFindings(users, board.userFile, "; nothing is changed", true, err)) return kExitBoardFault;
  auto chosen = ChooseOneUser(users, board.userFile, user, err);
  if (!chosen) return kExitRefused;
  const int64_t record = *chosen;
  const auto count = static_cast<int16_t>(users.Count());
  shared::UserRecord rec;
  users.ReadRecord(record, rec);

  // Every value first: one refused, nothing is written.
  bool refused = false;
  for (Assignment& a : sets) {
    auto refusal = IsTyped(*a.field) ? JudgeTyped(a, record == count, today) : JudgeKeyed(a);
    if (!refusal) continue;
    Complain(err, board.userFile, record, std::string(a.field->name) + "=" + shared::QuotedWhereNeeded(a.value) + ": " + *refusal);
    refused = true;
  }
  if (refused) return kExitRefused;

  shared::UserRecord changed = rec;
  std::optional<std::string> newName;
  std::string report;
  const std::string shownUsers = ShownPath(board.userFile);
  for (const Assignment& a : sets) {
    std::string where = shownUsers + ": record " + std::to_string(record) + ": " + std::string(a.field->name);
    const shared::AnswerStore store = a.field->typing.store;
    if (IsKeyed(*a.field)) {
      changed.Set(shared::Int16Field{a.field->offset}, a.choice);
    } else if (store == shared::AnswerStore::Rename && shared::SameName(rec, a.value)) {
      // As in the editor: another case of the same letters is no rename.
      report += where + " unchanged: the name differs only in the case of its letters\n";
      continue;
    } else {
      shared::StoreAnswer(*a.field, changed, a.value);
      if (store == shared::AnswerStore::Rename) newName = a.value;
    }
    report += where + " = " + StoredText(a, changed) + "\n";
  }

  const std::string indexPath = IndexFile(board);
  std::string_view writing = board.userFile;  // the file a fault is about
  try {
    if (newName) {
      // The index first, as the editor renames: a rename that fails there
      // leaves the old name in the user file, and a user file taken away,
      // replaced or cut short meanwhile stops it before the index names a
      // user the file does not hold.
      users.CheckStillHolds(record);
      writing = indexPath;
      const shared::RenamedRecord renamed{rec, changed};
      shared::UpdateIndexEntry(shared::BoardPaths(board.mainDir).File("MWORK"), *newName,
                               static_cast<int16_t>(record), count, &renamed);
      writing = board.userFile;
    }
    // All the changes with the one write of the record, flushed.
    if (changed.bytes() != rec.bytes()) users.WriteRecord(record, changed);
  } catch (const platform::RunTimeError& e) {
    Complain(err, writing, record, "set stopped: " + FaultText(e));
    return kExitBoardFault;
  }
  out << report;
  return kExitOk;
}

}  // namespace

int RunSetOn(const Board& board, const Args& args, std::string_view systemDate, std::ostream& out,
             std::ostream& err) {
  auto options = ParseCommandOptions("set", args, {}, err);
  if (!options) return kExitRefused;
  if (options->operands.size() < 2) {
    ComplainOfUsage(err, "set: name one user (by record number or by name) and at least one FIELD=VALUE");
    return kExitRefused;
  }
  Args given(options->operands.begin() + 1, options->operands.end());
  auto sets = ParseAssignments(given, err);
  if (!sets) return kExitRefused;
  const shared::Today today = shared::TodayOf(systemDate);
  return WithUserFile(board, platform::FileAccess::ReadWrite, err, [&](shared::UserFile& users) {
    return SetFields(board, users, options->operands[0], *sets, today, out, err);
  });
}

int RunSet(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  return RunSetOn(board, args, platform::HostDate(), out, err);
}

}  // namespace boardusers
