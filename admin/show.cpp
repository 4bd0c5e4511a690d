// show: one user's every field, with the words the record screen uses for
// the coded ones.
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/export.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_choice.h"
#include "admin/user_fields.h"
#include "platform/errors.h"
#include "platform/line_file.h"
#include "shared/board_paths.h"
#include "shared/errhndl.h"
#include "shared/file_presence.h"
#include "shared/record_words.h"
#include "shared/text_rules.h"

namespace boardusers {

namespace {

namespace f = shared::fields;
constexpr const char* kMenuFile = "NWORK\\EXTPROT.MNU";

// The board's external protocols, as the editor reads them; a menu that
// cannot be read leaves the built-in names, with a word about why.
std::vector<std::string> ProtocolMenu(const Board& board, std::ostream& err) {
  std::string path = BoardFile(board.mainDir, kMenuFile);
  if (!shared::FileExists(path)) return {};
  try {
    return platform::ReadLines(path, 15);
  } catch (const platform::RunTimeError& e) {
    Complain(err, path, shared::ERRHNDL(e.number()) + "; protocols are named by the built-in names");
    return {};
  }
}

struct Words {
  std::string help, net, editor, protocol;
};

Words WordsOf(const shared::UserRecord& rec, const std::vector<std::string>& menu) {
  return {shared::TrimBlanks(shared::HelpWord(rec.Get(f::HelpLevel))),
          shared::TrimBlanks(shared::NetWord(rec.Get(f::NetStatus))),
          shared::TrimBlanks(shared::EditorWord(rec.Get(f::DefaultEditor))),
          Utf8FromCp437(shared::ProtocolNameFromMenu(menu, rec.Get(f::Protocol)))};
}

// The word shown beside a field's value, if it has one.
const std::string* WordFor(const UserField& field, const Words& w) {
  if (field.name == "help_level") return &w.help;
  if (field.name == "net_status") return &w.net;
  if (field.name == "default_editor") return &w.editor;
  if (field.name == "protocol") return &w.protocol;
  return nullptr;
}

void AppendText(std::string& out, int64_t record, int64_t count, const shared::UserRecord& rec, const Words& w) {
  constexpr size_t kLabelWidth = 22;
  auto label = [&](std::string_view name) { out += std::string(name) + std::string(kLabelWidth - name.size(), ' '); };
  label("record");
  out += std::to_string(record) + " of " + std::to_string(count) + "\n";
  for (const auto& field : UserFields()) {
    label(field.name);
    AppendValueText(out, field, rec);
    if (const std::string* word = WordFor(field, w)) out += " (" + *word + ")";
    if (IsText(field) && !StoredAsText(field, rec)) {
      out += "  [bytes ";
      AppendHex(out, BytesOf(field, rec));
      out += "]";
    }
    out += "\n";
  }
}

void AppendJson(std::string& out, int64_t record, const shared::UserRecord& rec, const Words& w) {
  AppendJsonUserMembers(out, record, rec);
  out += ",\"words\":{\"help_level\":";
  AppendJsonString(out, w.help);
  out += ",\"net_status\":";
  AppendJsonString(out, w.net);
  out += ",\"default_editor\":";
  AppendJsonString(out, w.editor);
  out += ",\"protocol\":";
  AppendJsonString(out, w.protocol);
  out += "}}\n";
}

}  // namespace

int RunShow(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("show", args, {"--format"}, err);
  if (!options) return kExitRefused;
  if (options->operands.size() != 1) {
    ComplainOfUsage(err, "show: name one user, by record number or by name");
    return kExitRefused;
  }
  std::string format = options->Last("--format", "text");
  if (!FormatAllowed("show", format, {"text", "json"}, err)) return kExitRefused;
  return WithUserFile(board, platform::FileAccess::ReadOnly, err, [&](shared::UserFile& file) {
    WarnOfTornLastRecord(file, board.userFile, err);
    auto record = ChooseFirstUser(file, board.userFile, options->operands[0], err);
    if (!record) return kExitRefused;
    shared::UserRecord rec;
    file.ReadRecord(*record, rec);
    Words words = WordsOf(rec, ProtocolMenu(board, err));
    std::string buffer;
    if (format == "json")
      AppendJson(buffer, *record, rec, words);
    else
      AppendText(buffer, *record, file.Count(), rec, words);
    out << buffer << std::flush;
    return kExitOk;
  });
}

}  // namespace boardusers
