// The editors of levels, counters and flags: number editors, yes/no
// questions, the two menus and the chat question.
#include <optional>
#include <string>
#include <vector>

#include "editor/bkinput.h"
#include "editor/editing_frame.h"
#include "editor/handle_record_command.h"
#include "editor/numeric_value.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/user_record.h"
#include "shared/text_rules.h"

namespace editor {

namespace {

namespace f = shared::fields;

const std::string kArrow = "\xC4\xC4> ";  // "──> " in code page 437

// The typed number, or nothing when the answer was empty (aborted).
std::optional<double> ReadNumber(EditorState& st, const char* prompt, int promptColumn, int promptColour,
                                 int inputColumn, int maxLength, std::vector<int> rowsCleared) {
  FrameSpec frame{prompt, promptColumn, promptColour, inputColumn, maxLength, kFilterWholeNumber,
                 std::move(rowsCleared)};
  std::optional<std::string> answer = EditingFrame(st, frame);
  if (!answer) return std::nullopt;
  return NumericValue(*answer);
}

void Store16(EditorState& st, shared::Int16Field field, double value) {
  st.record.Set(field, static_cast<int16_t>(shared::RoundHalfEven(value)));
  WriteCurrentRecord(st);
}

void Store32(EditorState& st, shared::Int32Field field, double value) {
  st.record.Set(field, static_cast<int32_t>(shared::RoundHalfEven(value)));
  WriteCurrentRecord(st);
}

void SecurityLevel(EditorState& st) {
  auto v = ReadNumber(st, "Enter the New Security Level \xC4\xC4> ", 20, 8, 53, 5, {21, 22, 23});
  if (!v) return;
  if (*v < 0) return RefuseCentred(st, "A security level is NOT negative!", 9, 2);
  if (*v > 32767) return RefuseAt(st, 14, "Please enter a number in the range of '0' to '32767'.", 9, false, 2);
  Store16(st, f::SecurityLevel, *v);
}

void TimeLeftToday(EditorState& st) {
  auto v = ReadNumber(st, "Enter Time Left Today \xC4\xC4> ", 20, 8, 46, 6, {20, 21, 22});
  if (!v) return;
  if (*v > 32767 || *v < -32767)
    return RefuseAt(st, 15, "Please enter a number in the range of -32767 to 32767.", 9, false, 2);
  Store16(st, f::TimeLeftToday, *v);
}

void CallCount(EditorState& st) {
  auto v = ReadNumber(st, "How many calls has this user made? \xC4\xC4> ", 15, 12, 54, 5, {20, 21, 22});
  if (!v) return;
  if (*v < 0) return RefuseCentred(st, "Gee, I've never heard of someone who calls LESS than never! :)", 14, 4);
  if (*v > 32767) return RefuseAt(st, 15, "You cannot enter numbers higher than 32,767!", 14, true, 2);
  if (*v == 0) return RefuseCentred(st, "You cannot enter zero.", 14, 2);
  Store16(st, f::CallCount, *v);
}

struct CounterEditor {
  unsigned char key;
  const char* prompt;
  int promptColumn, promptColour, inputColumn;
  shared::Int32Field field;
  int messageColour, messageSeconds;
};

const CounterEditor kCounters[] = {
    {'E', "Enter new number of Uploads \xC4\xC4> ", 10, 13, 42, f::UploadCount, 15, 3},
    {'W', "Enter new number of Downloads \xC4\xC4> ", 10, 12, 45, f::DownloadCount, 14, 5},
    {'M', "Enter the Number of Messages Posted \xC4\xC4> ", 10, 7, 50, f::MessageCount, 14, 5},
    {'K', "Enter Kilobytes Downloaded \xC4\xC4> ", 20, 5, 51, f::KilobytesDownloaded, 14, 5},
    {'Y', "Enter Kilobytes Uploaded \xC4\xC4> ", 20, 5, 49, f::KilobytesUploaded, 14, 3},
};

void Counter(EditorState& st, const CounterEditor& e) {
  auto v = ReadNumber(st, e.prompt, e.promptColumn, e.promptColour, e.inputColumn, 11, {21});
  if (!v) return;
  // Negative counts pass: the board keeps them as they come.
  if (*v > 2147483647.0 || *v < -2147483647.0)
    return RefuseCentred(
        st, "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!", e.messageColour,
        e.messageSeconds);
  Store32(st, e.field, *v);
}

struct YesNoQuestion {
  unsigned char key;
  const char* question;
  int column;
  std::vector<int> rowsCleared;
  shared::Int16Field field;
};

const YesNoQuestion kQuestions[] = {
    {'L', "Is this User Locked Out? (Y/N/Q) \xC4\xC4> ", 20, {20, 21, 22}, f::LockedOut},
    {'U', "Should I mark this user for deletion? (Y/N/Q) \xC4\xC4> ", 12, {21, 22, 23}, f::Deleted},
    {'!', "Is this User a NET poster? (Y/N/Q) \xC4\xC4> ", 20, {20, 21, 22}, f::NetStatus},
};

// Holds the sysop until Y, N or Q; any other key asks again.
void AskYesNo(EditorState& st, const YesNoQuestion& q) {
  for (;;) {
    st.con.Locate(21, q.column);
    st.con.Color(15, 0);
    st.con.Print(q.question, false);
    unsigned char k = shared::Capital(static_cast<unsigned char>(st.con.ReadChar()));
    if (k != 'Y' && k != 'N' && k != 'Q') continue;
    for (int row : q.rowsCleared) shared::ClearLine(st.con, row);
    if (k == 'Q') {
      st.KeepScreen = true;
      return;
    }
    st.record.Set(q.field, k == 'Y' ? 1 : 0);
    WriteCurrentRecord(st);
    return;
  }
}

struct MenuChoice {
  unsigned char key;
  int16_t value;
};

// A menu waits, silently, for one of its letters; "Q" leaves it unchanged.
void RunMenu(EditorState& st, shared::Int16Field field, const std::vector<MenuChoice>& choices) {
  for (;;) {
    unsigned char k = shared::Capital(static_cast<unsigned char>(st.con.ReadChar()));
    const MenuChoice* chosen = nullptr;
    for (const MenuChoice& c : choices)
      if (c.key == k) chosen = &c;
    if (!chosen && k != 'Q') continue;
    shared::ClearLine(st.con, 21);
    shared::ClearLine(st.con, 22);
    if (chosen) {
      st.record.Set(field, chosen->value);
      WriteCurrentRecord(st);
    }
    return;
  }
}

void HelpLevel(EditorState& st) {
  shared::PrintPieces(st.con, 21, 10,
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
                      true);
  shared::PrintPieces(st.con, 22, 13, {{"\xC4", 15}, {"\xC4", 9}, {">", 1}}, true);
  RunMenu(st, f::HelpLevel, {{'N', 0}, {'E', 1}, {'S', 2}});
}

void DefaultEditor(EditorState& st) {
  shared::PrintPieces(st.con, 21, 8,
                      {{"<", 15},
                       {"F", 14},
                       {">ull-Screen Editor, <", 7},
                       {"L", 14},
                       {">ine Editor, <", 7},
                       {"N", 14},
                       {">o Default, or <", 7},
                       {"Q", 14},
                       {">uit?", 7}},
                      true);
  shared::PrintPieces(st.con, 22, 10, {{"\xC4", 2}, {"\xC4", 10}, {">", 15}}, true);
  RunMenu(st, f::DefaultEditor, {{'F', 2}, {'L', 1}, {'N', 0}});
}

// The chat question echoes the choice for a second before the redraw.
void ChatStatus(EditorState& st) {
  for (;;) {
    shared::PrintPieces(st.con, 21, 4,
                        {{"Is this User <", 8},
                         {"A", 14},
                         {">vailable or <", 8},
                         {"U", 14},
                         {">navailable for InterNode Chat? <", 8},
                         {"Q", 14},
                         {"> to Quit", 8}},
                        true);
    shared::PrintPieces(st.con, 22, 6, {{kArrow, 8}}, false);
    unsigned char k = shared::Capital(static_cast<unsigned char>(st.con.ReadChar()));
    const char* echo = k == 'A' ? "Available" : k == 'U' ? "Unavailable" : k == 'Q' ? "Quit" : nullptr;
    if (!echo) continue;
    st.con.Color(15, 0);
    st.con.Print(echo, true);
    shared::DELAY(st.con, 1);
    shared::ClearLine(st.con, 21);
    shared::ClearLine(st.con, 22);
    if (k != 'Q') {
      st.record.Set(f::ChatStatus, k == 'A' ? 0 : 1);
      WriteCurrentRecord(st);
    }
    return;
  }
}

}  // namespace

FieldEditor LevelEditorFor(unsigned char key) {
  switch (key) {
    case 'S': return SecurityLevel;
    case 'T': return TimeLeftToday;
    case 'C': return CallCount;
    case '&': return HelpLevel;
    case '*': return ChatStatus;
    case 'I': return DefaultEditor;
    default: break;
  }
  for (const CounterEditor& e : kCounters)
    if (e.key == key) return [&e](EditorState& st) { Counter(st, e); };
  for (const YesNoQuestion& q : kQuestions)
    if (q.key == key) return [&q](EditorState& st) { AskYesNo(st, q); };
  return {};
}

}  // namespace editor
