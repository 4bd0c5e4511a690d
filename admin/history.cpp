// history: the board's journal, newest change first, one line a change.
#include <algorithm>
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/history_words.h"
#include "admin/journal_board.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_choice.h"
#include "shared/user_record.h"

namespace boardusers {

namespace {

void AppendTable(std::string& out, const shared::JournalEntry& e, const ChangeWords& w) {
  out += std::to_string(e.id) + "  " + TimeText(e.time) + "  " + e.program + "  " + e.account + "  " +
         (e.record > 0 ? std::to_string(e.record) : "-") + "  " + (w.user.empty() ? "-" : w.user) + "  " +
         std::string(shared::KindName(e.kind));
  const char* sep = ": ";
  for (const ChangeLine& l : w.lines) {
    out += sep + l.field + " " + l.before + " -> " + l.after;
    sep = "; ";
  }
  if (!w.note.empty()) out += std::string(sep) + w.note;
  out += "\n";
}

void AppendJson(std::string& out, const shared::JournalEntry& e, const ChangeWords& w) {
  out += "{\"id\":";
  AppendNumber(out, static_cast<int64_t>(e.id));
  out += ",\"time\":";
  AppendJsonString(out, TimeText(e.time));
  out += ",\"program\":";
  AppendJsonString(out, e.program);
  out += ",\"account\":";
  AppendJsonString(out, e.account);
  out += ",\"kind\":";
  AppendJsonString(out, shared::KindName(e.kind));
  out += ",\"record\":";
  AppendNumber(out, e.record);
  out += ",\"user\":";
  AppendJsonString(out, w.user);
  out += ",\"changes\":[";
  for (size_t k = 0; k < w.lines.size(); ++k) {
    out += k ? ",{\"field\":" : "{\"field\":";
    AppendJsonString(out, w.lines[k].field);
    out += ",\"old\":";
    AppendJsonString(out, w.lines[k].before);
    out += ",\"new\":";
    AppendJsonString(out, w.lines[k].after);
    out += "}";
  }
  out += "],\"note\":";
  AppendJsonString(out, w.note);
  out += "}";
}

}  // namespace

int RunHistory(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("history", args, {"--since", "--format"}, err);
  if (!options) return kExitRefused;
  if (options->operands.size() > 1) {
    ComplainOfUsage(err, "history: name at most one user, by record number or by name");
    return kExitRefused;
  }
  const std::string format = options->Last("--format", "table");
  if (!FormatAllowed("history", format, {"table", "json"}, err)) return kExitRefused;
  std::optional<int64_t> since;
  if (options->values.count("--since")) {
    since = DateStart(options->Last("--since", ""));
    if (!since) {
      ComplainOfUsage(err, "history: --since takes a date as YYYY-MM-DD");
      return kExitRefused;
    }
  }
  return WithUserFile(board, platform::FileAccess::ReadOnly, err, [&](shared::UserFile& users) {
    std::optional<int64_t> record;
    if (!options->operands.empty()) {
      record = ChooseFirstUser(users, board.userFile, options->operands[0], err);
      if (!record) return kExitRefused;
    }
    auto journal = ReadBoardJournal(board, err);
    if (!journal) return kExitBoardFault;
    const int64_t count = users.Count();
    const std::function<std::string(int64_t)> nameNow = [&](int64_t n) {
      if (n < 1 || n > count) return std::string();
      shared::UserRecord rec;
      users.ReadRecord(n, rec);
      return Utf8FromCp437(rec.FieldText(shared::fields::Name));
    };
    std::string buffer = format == "json" ? "{\"changes\":[" : "";
    bool first = true;
    for (auto it = journal->entries.rbegin(); it != journal->entries.rend(); ++it) {
      if (record && it->record != *record) continue;
      if (since && it->time < *since) continue;
      ChangeWords words = WordsOf(*it, nameNow);
      if (format == "json") {
        if (!first) buffer += ",";
        AppendJson(buffer, *it, words);
      } else {
        AppendTable(buffer, *it, words);
      }
      first = false;
    }
    // How far back the journal reaches: the oldest entry it still holds.
    const auto& entries = journal->entries;
    if (format == "json") {
      buffer += "],\"reaches_back_to\":";
      if (entries.empty()) {
        buffer += "null";
      } else {
        buffer += "{\"id\":";
        AppendNumber(buffer, static_cast<int64_t>(entries.front().id));
        buffer += ",\"time\":";
        AppendJsonString(buffer, TimeText(entries.front().time));
        buffer += "}";
      }
      buffer += "}\n";
    } else if (entries.empty()) {
      buffer += "the journal holds no changes\n";
    } else {
      buffer += "the journal reaches back to entry " + std::to_string(entries.front().id) + " of " +
                TimeText(entries.front().time) + " UTC\n";
    }
    out << buffer << std::flush;
    return kExitOk;
  });
}

}  // namespace boardusers
