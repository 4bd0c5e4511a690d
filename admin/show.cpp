// show: one user's every field, with the words the record screen uses for
// the coded ones.
#include <optional>
#include <ostream>
#include <vector>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/export.h"
#include "admin/field_values.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_choice.h"
#include "platform/errors.h"
#include "platform/line_file.h"
#include "shared/board_paths.h"
#include "shared/errhndl.h"
#include "shared/file_presence.h"
#include "shared/record_words.h"
#include "shared/text_rules.h"

namespace boardusers {

namespace {

constexpr const char* kMenuFile = "NWORK\\EXTPROT.MNU";

// The board's external protocols, as the editor reads them; a menu that
// cannot be read leaves the built-in names, with a word about why.
std::vector<std::string> ProtocolMenu(const Board& board, std::ostream& err) {
  std::string path = BoardFile(board.mainDir, kMenuFile);
  // A board without the menu file is an ordinary case and gets no message; the empty list makes
  // the built-in names serve.
  if (!shared::FileExists(path)) return {};
  try {
    return platform::ReadLines(path, 15);
  } catch (const platform::RunTimeError& e) {
    // A complaint, but no failure: the user is still shown and the exit code stays that of a
    // success.
    Complain(err, path, shared::ERRHNDL(e.number()) + "; protocols are named by the built-in names");
    return {};
  }
}

// The word shown beside each field's value, by the field's place in the
// table; nothing where the field has none.
using Words = std::vector<std::optional<std::string>>;

// The result has one place per entry of UserFields(), in the same order. AppendText and AppendJson
// look words up by that place, so all three must walk the same table.
Words WordsOf(const shared::UserRecord& rec, const std::vector<std::string>& menu) {
  const auto fields = shared::UserFields();
  Words words(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const shared::FieldDescription& field = fields[i];
    if (field.showWord == shared::ShowWord::None) continue;
    const auto value = static_cast<int16_t>(NumberOf(field, rec));
    if (field.showWord == shared::ShowWord::OfChoices)
      words[i] = shared::TrimBlanks(WordOf(field, value));
    else
      words[i] = Utf8FromCp437(shared::ProtocolNameFromMenu(menu, value));
  }
  return words;
}

void AppendText(std::string& out, int64_t record, int64_t count, const shared::UserRecord& rec, const Words& w) {
  constexpr size_t kLabelWidth = 22;
  // Pads to a fixed column: "record" has 6 letters and gets 16 blanks. No name may be longer than
  // kLabelWidth, as the unsigned subtraction would wrap round to a huge count.
  auto label = [&](std::string_view name) { out += std::string(name) + std::string(kLabelWidth - name.size(), ' '); };
  label("record");
  out += std::to_string(record) + " of " + std::to_string(count) + "\n";
  const auto fields = shared::UserFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const shared::FieldDescription& field = fields[i];
    label(field.name);
    AppendValueText(out, field, rec);
    if (w[i]) out += " (" + *w[i] + ")";
    // When the field's bytes are not what storing its text would write, the text alone would hide
    // the difference, so the raw bytes follow in hex.
    if (IsText(field) && !StoredAsText(field, rec)) {
      out += "  [bytes ";
      AppendHex(out, BytesOf(field, rec));
      out += "]";
    }
    out += "\n";
  }
}

// AppendJsonUserMembers leaves the user's object open; the words are added as its last member, and
// the closing "}}" ends both objects.
void AppendJson(std::string& out, int64_t record, const shared::UserRecord& rec, const Words& w) {
  AppendJsonUserMembers(out, record, rec);
  out += ",\"words\":{";
  // The words of the fields' own keys first, then the protocol's.
  const auto fields = shared::UserFields();
  // Shared by both passes, so the comma is right even when the first pass writes no word.
  bool first = true;
  for (shared::ShowWord whose : {shared::ShowWord::OfChoices, shared::ShowWord::OfProtocolMenu})
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].showWord != whose) continue;
      out += first ? "\"" : ",\"";
      first = false;
      out += std::string(fields[i].name) + "\":";
      // Reading the word without a test holds because WordsOf fills the place of each field whose
      // showWord is not None, and the filter above lets only such fields through.
      AppendJsonString(out, *w[i]);
    }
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
    // Only a warning: the whole records before a torn one can still be shown.
    WarnOfTornLastRecord(file, board.userFile, err);
    auto record = ChooseFirstUser(file, board.userFile, options->operands[0], err);
    if (!record) return kExitRefused;
    shared::UserRecord rec;
    file.ReadRecord(*record, rec);
    // The menu is read only once the user is found, so a refused name brings no complaint about
    // the menu as well.
    Words words = WordsOf(rec, ProtocolMenu(board, err));
    // The text is built whole before any of it is printed, so a fault while reading or formatting
    // leaves no half-shown user on the output.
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
