/*
 * Holds the record screen as data: a table of commands, each found by its key, and a frame of
 * items that no key chooses. A command entry joins what is drawn for a field to what its key does,
 * which may be a typed editor, a yes/no question, a menu, a plain function or nothing. Lengths,
 * filters and checks of typed answers come from the shared field descriptions, while this table
 * adds only where prompts and refusals appear. Both tables are built on first use and then shared
 * by the lookup and the prompt's key list.
 */
#include "editor/record_fields.h"

#include <stdexcept>

#include "editor/bkinput.h"
#include "editor/field_values.h"
#include "editor/identity_editors.h"
#include "editor/level_editors.h"
#include "shared/namecas2.h"
#include "editor/navigation.h"
#include "shared/number_format.h"
#include "shared/user_fields.h"

namespace editor {

namespace {

namespace f = shared::fields;
namespace c = record_colours;
using shared::Piece;

// "──> " in code page 437: the arrow that ends every prompt.
#define ARROW "\xC4\xC4> "

// A field's label: the key letter after its "<" in the key colour, the
// rest in the label colour.
std::vector<Piece> FieldLabel(std::string_view text) {
  // "P<H>one Number" becomes "P<", "H" and ">one Number". Exactly one character after the "<" is
  // taken as the key, and a label ending in "<" would make the last substr throw.
  size_t open = text.find('<');
  // Labels without a key, such as "Last called at", stay one piece in the label colour.
  if (open == std::string_view::npos) return {{text, c::kLabel}};
  return {{text.substr(0, open + 1), c::kLabel},
          {text.substr(open + 1, 1), c::kKeyLetter},
          {text.substr(open + 2), c::kLabel}};
}

// The value is a plain function pointer, so the lambdas given here cannot capture; whatever they
// show has to come from the state passed in.
ScreenItem Field(int row, int col, std::string_view label, std::string (*value)(const EditorState&)) {
  return {row, col, FieldLabel(label), value};
}

// The word the field's description gives for the value the record holds.
std::string WordIn(const EditorState& st, shared::Int16Field field) {
  // The words live with the field's description, so the screen's wording for a stored value is
  // changed there, not in this table.
  return std::string(shared::WordOf(shared::DescriptionOf(field), st.record.Get(field)));
}

// The prompt of a typed field's editor, and what follows the answer.
struct Asked {
  // Includes the arrow and its closing blank, which count towards the prompt's width.
  std::string prompt;
  int promptColumn;
  int promptColour;
  // Set by hand, not worked out from the prompt, so a longer prompt needs a larger number. "Enter
  // New Address " with its arrow is 22 characters: from column 20 it ends at 41, and the input
  // starts at 42.
  int inputColumn;
  std::vector<int> rowsCleared;
  // Only the password's entry sets this.
  bool masked = false;
};

// The editor of the typed field at a layout constant: its length, filter
// and checks are the field's description's, and shown holds where each of
// its checks' refusals shows.
template <class LayoutField>
LineEditor Typed(LayoutField at, bool (*before)(EditorState&), Asked asked, std::vector<RefusalAt> shown,
                 ScreenAfter (*store)(EditorState&, const std::string&) = nullptr) {
  // The layout constant alone ties the entry to its description, so the field drawn and the field
  // edited agree only if the entry names the same constant in both places.
  const shared::FieldDescription& field = shared::DescriptionOf(at);
  // Both tests run while the command table is being built, so a mismatch shows at the table's
  // first use and not when a user happens to press that key.
  if (!IsTyped(field))
    throw std::logic_error("the record screen types into a field that takes no typed answer");
  // Refusals are matched to checks by position. A check added to a field's description needs a
  // refusal added at the same place in its entry here; the address, with an empty list, states
  // that its field has no checks.
  if (shown.size() != field.typing.checks.size())
    throw std::logic_error("a check of a typed field is shown nowhere");
  // Only a pointer to the description is kept, so the description has to outlive the command
  // table, which lasts for the run.
  return {before,
          {std::move(asked.prompt), asked.promptColumn, asked.promptColour, asked.inputColumn,
           field.typing.maxLength, field.typing.filter, std::move(asked.rowsCleared), asked.masked},
          &field,
          std::move(shown),
          store};
}

// The counters' one range refusal, centred.
std::vector<RefusalAt> CounterRange(int colour, int seconds) { return {{kCentred, colour, true, seconds}}; }

// The order of entries matters twice: the prompt lists the keys in this order, and a key that
// stood in two entries would reach only the first. Of the two flags after the keys, the first
// lists the key at the prompt, and the second is true for the entries that edit a field of the
// user's record.
std::vector<RecordCommand> MakeCommands() {
  using S = EditorState;
  // An entry can hold several keys: "Q\x1B" answers to both Q and Escape. Blanks after a value are
  // there to cover the end of a longer one drawn before it: when a security level of 10 follows
  // 1000, two old digits would otherwise remain. Positions are row, then column, and items sharing
  // a row must leave each other room, as the left fields do for those starting at column 43.
  return {
      {"*", true, true,
       ScreenItem{19, 1, FieldLabel("<*> Chat Status.....: "),
                  [](const S& st) { return WordIn(st, f::ChatStatus); }},
       Command{ChatStatus}},
      {"!", true, true,
       Field(6, 43,
             "<!> Net Status........: ", [](const S& st) { return WordIn(st, f::NetStatus); }),
       YesNoQuestion{"Is this User a NET poster? (Y/N/Q) " ARROW, 20, {20, 21, 22}, f::NetStatus}},
      // The record screen's own key, which never reaches the handler.
      {"}", true, false, ScreenItem{17, 40, {{"<", 7}, {"}", 15}, {">", 8}, {" Private Configuration", 3}}},
       std::monostate{}},
      {"]", true, false, ScreenItem{16, 1, {{"<", 7}, {"]", 15}, {">", 8}, {" Next Record", 5}}},
       Command{NextRecord}},
      {"[", true, false, ScreenItem{16, 20, {{"<", 7}, {"[", 15}, {">", 8}, {" Previous Record", 4}}},
       Command{PreviousRecord}},
      {"A", true, true,
       Field(4, 1, "<A>ddress...........: ",
             [](const S& st) { return PadTo(shared::NAMECAS2(st.record.FieldText(f::Address)), 31); }),
       Typed(f::Address, ShowAddressForm, {"Enter New Address " ARROW, 20, 7, 42, {20, 21}},
             {})},
      {"C", true, true,
       Field(11, 1, "Number of <C>alls...:",
             [](const S& st) { return PadTo(shared::NumberText(st.record.Get(f::CallCount)), 13); }),
       Typed(f::CallCount, nullptr,
             {"How many calls has this user made? " ARROW, 15, 12, 54, {20, 21, 22}},
             {{kCentred, 14, true, 4}, {15, 14, true, 2}, {kCentred, 14, true, 2}})},
      {"D", true, true,
       Field(7, 1,
             "<D>ate Of Birth.....: ", [](const S& st) { return Shown(st.record.RawText(f::BirthDate)); }),
       Typed(f::BirthDate, nullptr,
             {"Enter the New Birth Date " ARROW, 20, 11, 49, {20, 21, 22}},
             {{kCentred, 9, true, 2}, {kCentred, 9, true, 2}, {kCentred, 9, true, 4}}, StoreBirthDate)},
      {"E", true, true,
       Field(9, 43, "Numb<E>r of Uploads...:",
             [](const S& st) { return PadTo(SignedText(st.record.Get(f::UploadCount)), 14); }),
       Typed(f::UploadCount, nullptr, {"Enter new number of Uploads " ARROW, 10, 13, 42, {21}},
             CounterRange(15, 3))},
      {"F", true, false,
       ScreenItem{16,
                  65,
                  {{"<", 8},
                   {"F", 15},
                   {">", 7},
                   {" F", 15},
                   {"i", 10},
                   {"nd ", 2},
                   {"U", 15},
                   {"s", 10},
                   {"er", 2}}},
       Command{FindUser}},
      {"H", true, true,
       Field(6, 1,
             "P<H>one Number......: ", [](const S& st) { return Shown(st.record.RawText(f::PhoneNumber)); }),
       Typed(f::PhoneNumber, nullptr,
             {"Enter the New Phone Number " ARROW, 20, 10, 52, {20, 21}},
             {{9, 9, false, 4}, {15, 9, false, 2}})},
      {"K", true, true,
       Field(12, 43, "<K>ilobytes Downloaded: ",
             [](const S& st) { return BareText(st.record.Get(f::KilobytesDownloaded)); }),
       Typed(f::KilobytesDownloaded, nullptr,
             {"Enter Kilobytes Downloaded " ARROW, 20, 5, 51, {21}}, CounterRange(14, 5))},
      {"L", true, true,
       Field(3, 56, "<L>ocked Out......: ", [](const S& st) { return WordIn(st, f::LockedOut) + " "; }),
       YesNoQuestion{"Is this User Locked Out? (Y/N/Q) " ARROW, 20, {20, 21, 22}, f::LockedOut}},
      {"M", true, true,
       Field(11, 43, "Number of <M>essages..: ",
             [](const S& st) { return BareText(st.record.Get(f::MessageCount)); }),
       Typed(f::MessageCount, nullptr,
             {"Enter the Number of Messages Posted " ARROW, 10, 7, 50, {21}}, CounterRange(14, 5))},
      {"N", true, true,
       Field(3, 1,
             "User <N>ame.........: ", [](const S& st) { return PadTo(st.record.FieldText(f::Name), 31); }),
       Typed(f::Name, nullptr, {"Enter New Name " ARROW, 20, 10, 39, {21}},
             {{kCentred, 9, true, 1, ScreenAfter::Redraw}}, RenameUser)},
      {"O", true, true,
       Field(8, 1, "Date <O>f First Call: ",
             [](const S& st) { return Shown(st.record.RawText(f::FirstCallDate)); }),
       Typed(f::FirstCallDate, nullptr,
             {"Enter the Date of the First Call " ARROW, 15, 11, 52, {20, 21, 22}},
             {{kCentred, 9, true, 2}, {kCentred, 9, true, 2}, {kCentred, 9, true, 4}}, StoreFirstCallDate)},
      // Only the password's length shows, never its characters.
      {"P", true, true,
       Field(
           5, 1, "<P>assword..........: ",
           [](const S& st) { return PadTo(std::string(st.record.FieldText(f::Password).size(), '*'), 16); }),
       Typed(f::Password, OldPasswordIfAsked,
             {"Enter the New Password " ARROW, 20, 10, 47, {20, 21}, true}, {})},
      {"Q\x1B", true, false, ScreenItem{17, 20, {{"<", 8}, {"ESC", 15}, {">", 7}, {" Quit", 10}}},
       Command{Quit}},
      {"R", true, false, ScreenItem{16, 43, {{"<", 7}, {"R", 15}, {">", 8}, {" Change Record #", 3}}},
       Command{GoToRecord}},
      {"S", true, true,
       Field(9, 1, "<S>ecurity Level....:",
             [](const S& st) { return shared::NumberText(st.record.Get(f::SecurityLevel)) + "     "; }),
       Typed(f::SecurityLevel, nullptr,
             {"Enter the New Security Level " ARROW, 20, 8, 53, {21, 22, 23}},
             {{kCentred, 9, true, 2}, {14, 9, false, 2}})},
      {"T", true, true,
       Field(10, 1, "<T>ime Left Today...:",
             [](const S& st) { return SignedText(st.record.Get(f::TimeLeftToday)) + "     "; }),
       Typed(f::TimeLeftToday, nullptr,
             {"Enter Time Left Today " ARROW, 20, 8, 46, {20, 21, 22}}, {{15, 9, false, 2}})},
      {"U", true, true,
       Field(4, 56, "<U>ser Deleted....: ", [](const S& st) { return WordIn(st, f::Deleted) + " "; }),
       YesNoQuestion{"Should I mark this user for deletion? (Y/N/Q) " ARROW, 12, {21, 22, 23}, f::Deleted}},
      {"W", true, true,
       Field(10, 43, "Number of Do<W>nloads.:",
             [](const S& st) { return PadTo(SignedText(st.record.Get(f::DownloadCount)), 14); }),
       Typed(f::DownloadCount, nullptr,
             {"Enter new number of Downloads " ARROW, 10, 12, 45, {21}}, CounterRange(14, 5))},
      // Listed, but with no command: the prompt simply comes back.
      {"X", true, false, std::nullopt, std::monostate{}},
      {"Y", true, true,
       Field(13, 43, "Kilob<Y>tes Uploaded..: ",
             [](const S& st) { return BareText(st.record.Get(f::KilobytesUploaded)); }),
       Typed(f::KilobytesUploaded, nullptr,
             {"Enter Kilobytes Uploaded " ARROW, 20, 5, 49, {21}}, CounterRange(14, 3))},

      {"&", false, true,
       Field(5, 43, "<&> Help Status.......: ",
             [](const S& st) { return WordIn(st, f::HelpLevel) + " "; }),
       MenuQuestion{10,
                    {{"Is this user a: ", 8},
                     {"<", 7},
                     {"N", 14},
                     {">ovice, <", 7},
                     {"E", 14},
                     {">xpert, or <", 7},
                     {"S", 14},
                     {">uper-Expert? (<", 7},
                     {"Q", 14},
                     {">uit)", 7}},
                    13,
                    {{"\xC4", 15}, {"\xC4", 9}, {">", 1}},
                    f::HelpLevel}},
      {"I", false, true,
       Field(8, 43, "Default Ed<I>tor......: ",
             [](const S& st) { return WordIn(st, f::DefaultEditor); }),
       MenuQuestion{8,
                    {{"<", 15},
                     {"F", 14},
                     {">ull-Screen Editor, <", 7},
                     {"L", 14},
                     {">ine Editor, <", 7},
                     {"N", 14},
                     {">o Default, or <", 7},
                     {"Q", 14},
                     {">uit?", 7}},
                    10,
                    {{"\xC4", 2}, {"\xC4", 10}, {">", 15}},
                    f::DefaultEditor}},
      // The sysop's way to mend a garbled screen: clear it all and let the
      // record screen draw it anew.
      {"\xFF", false, false, std::nullopt, Command{ClearWholeScreen}},
  };
}

const std::string& Rule() {
  // Fills a row from column 1 to 80. Being static, the string outlasts the frame's use of it, even
  // for a piece that only refers to its text.
  static const std::string rule(80, '\xC4');
  return rule;
}

// A current record beyond the end of the name table is drawn as blanks instead of being read out
// of range.
void DrawProtocol(EditorState& st) {
  platform::Console& con = st.con;
  // This branch does not place the cursor, so "N/A" lands where the last printing ended. Right
  // after the label, which starts at column 43 and is 24 characters long, that is column 67, the
  // same place the name takes below.
  if (st.HasSwitch("NOPROTO")) {
    con.Color(10, 0);
    con.Border(0);
    con.Print("N/A", true);
    return;
  }
  // From the table start-up filled, not from the record.
  std::string name(st.CurrentRecord < static_cast<int>(st.UserProtocolName.size())
                       ? st.UserProtocolName[st.CurrentRecord]
                       : std::string_view());
  con.Locate(7, 67);
  con.Color(c::kValue, 0);
  // Fourteen characters from column 67 end exactly at column 80. A longer name is cut so that it
  // cannot run past the row's end.
  con.Print(PadTo(name.substr(0, 14), 14), true);
}

void DrawRecordNumber(EditorState& st) {
  // Prints from wherever the cursor stands, so it has to follow its label directly. The five
  // closing blanks cover what a longer number leaves behind: wrapping from record 1000 to 1
  // shortens the text by three characters.
  shared::PrintPieces(st.con,
                      {{shared::ConsoleNumber(st.CurrentRecord), c::kNumber},
                       {"of", c::kCaption},
                       {shared::ConsoleNumber(st.UserCount), c::kNumber},
                       {"     ", c::kNumber}},
                      true);
}

// An item here has a function that returns its value's text, a function that draws the value
// itself, or neither when the text is fixed. The null before a drawing function fills the place of
// the value function.
std::vector<ScreenItem> MakeFrame() {
  return {
      {1,
       24,
       {{"Dunvik User File Editor - ", 9},
        {"1", 10},
        {"\xFA", 15},
        {"0", 10},
        {"\xFA", 15},
        {"9", 10},
        {"\xE1", 2}}},
      {2, 24, {{"~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~", 1}}},
      {7, 43, FieldLabel("Current Protocol......: "), nullptr, DrawProtocol},
      {12, 1, FieldLabel("Last called at......:"),
       [](const EditorState& st) { return LastCallTimeShown(st.record); }},
      {13, 1, FieldLabel("Last called on......: "),
       [](const EditorState& st) { return LastCallDateShown(st.record); }},
      {14, 28, {{"Record Number", c::kCaption}}, nullptr, DrawRecordNumber},
      {15, 1, {{Rule(), c::kRule}}},
      {18, 1, {{Rule(), c::kRule}}},
  };
}

}  // namespace

std::span<const RecordCommand> RecordCommands() {
  // Built on the first call and kept for the run, so the span, and the pointers CommandFor hands
  // out, stay valid. If an entry fails its tests in Typed, the exception leaves from here and the
  // next call tries to build the table again.
  static const std::vector<RecordCommand> commands = MakeCommands();
  return commands;
}

std::span<const ScreenItem> RecordScreenFrame() {
  // Kept for the run like the commands, so callers may hold on to the span.
  static const std::vector<ScreenItem> frame = MakeFrame();
  return frame;
}

// Letters are matched exactly as the table has them, in capitals, so 'a' finds nothing where 'A'
// finds the address. The cast makes the byte 255 compare equal to the table's "\xFF" whether char
// is signed or not.
const RecordCommand* CommandFor(unsigned char key) {
  for (const RecordCommand& command : RecordCommands())
    if (command.keys.find(static_cast<char>(key)) != std::string_view::npos) return &command;
  // Null means the key is unknown. That differs from X, which is found but whose entry holds no
  // command, so callers have to handle both.
  return nullptr;
}

// The result begins " *,!,},],[,A": a blank before the first key, then commas without blanks.
std::string PromptKeys() {
  std::string keys;
  for (const RecordCommand& command : RecordCommands()) {
    // Leaves out "&", "I" and "\xFF", which CommandFor still finds.
    if (!command.listed) continue;
    keys += keys.empty() ? " " : ",";
    // Only the first key of an entry is listed, so Escape does not appear beside Q. A listed entry
    // must have at least one key, because front() on empty text is undefined.
    keys += command.keys.front();
  }
  return keys;
}

}  // namespace editor
