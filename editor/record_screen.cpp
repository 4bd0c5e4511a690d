#include "editor/record_screen.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "editor/handle_record_command.h"
#include "editor/namecas2.h"
#include "editor/numeric_value.h"
#include "editor/user_file_lock.h"
#include "platform/errors.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

using namespace shared::fields;
using shared::NumberText;

namespace {

constexpr int kValueColour = 7;
constexpr int kKeyColour = 9;

// A labelled item: the label's pieces, then the value in the value colour,
// and the line ended.
void Item(platform::Console& con, int row, int col, std::initializer_list<shared::Piece> label,
          std::string_view value) {
  con.Locate(row, col);
  shared::PrintPieces(con, label, false);
  con.Color(kValueColour, 0);
  con.Print(value, true);
}

std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A NUL in video memory shows as an empty cell; the stored fields that are
// shown byte for byte keep theirs, so show it the same way.
std::string Shown(std::string text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}


std::string SignedText(int64_t value) { return value < 0 ? " " + NumberText(value) : NumberText(value); }

std::string BareText(int64_t value) {
  std::string number = NumberText(value);
  std::string bare = number[0] == ' ' ? number.substr(1) : number;
  return bare + std::string(13 - number.size(), ' ');
}

std::string HelpWord(int16_t level) {
  switch (level) {
    case 0: return "Novice      ";
    case 1: return "Expert      ";
    case 2: return "Super-Expert";
    default: return "Beyond Help ";
  }
}

std::string NetWord(int16_t status) {
  switch (status) {
    case 0: return "No      ";
    case 1: return "Yes     ";
    default: return "Unknown ";
  }
}

std::string EditorWord(shared::UserRecord& rec) {
  switch (rec.Get(DefaultEditor)) {
    case 1: return "Line Editor  ";
    case 2: return "Full-Screen  ";
    case 0: return "No Default  ";
    default:
      // The board knows no other editor; the buffer takes the value shown,
      // which reaches the file only with the next change of this record.
      rec.Set(DefaultEditor, 0);
      return "No Default  ";
  }
}

// The stored last call is "date HH:MM" on the 24-hour clock; the screen
// shows the time on the 12-hour clock.
std::string LastCallTime(const std::string& lastCall) {
  size_t blank = lastCall.find(' ');
  std::string t = shared::TrimBlanks(blank == std::string::npos ? lastCall : lastCall.substr(blank + 1));
  auto h = shared::RoundHalfEven(NumericValue(t.substr(0, 2)));
  int64_t hour = h;
  const char* suffix = " AM";
  if (h == 0) {
    hour = 12;
  } else if (h == 12) {
    suffix = " PM";
  } else if (h > 12) {
    hour = h - 12;
    suffix = " PM";
  }
  std::string minutes = t.size() > 2 ? shared::TrimBlanks(t.substr(2, 3)) : "";
  return Shown(NumberText(hour) + minutes + suffix + "     ");
}

std::string LastCallDate(const std::string& lastCall) { return Shown(lastCall.substr(0, lastCall.find(' '))); }

// The widest the time and the date of a last call can be on the screen.
constexpr size_t kLastCallTimeWidth = 14;
constexpr size_t kLastCallDateWidth = 15;

void LoadNames(EditorState& st) {
  platform::Console& con = st.con;
  st.NamesLoaded = true;
  st.CurrentRecord = 1;
  HoldUserFile(st);  // held since start-up, unless the state was made without it
  int64_t count = st.userFile.Count();
  // The count is a 16-bit number, as at start-up: a file that has grown
  // past it overflows there too.
  if (count > 32767) throw platform::RunTimeError(6);
  st.UserCount = static_cast<int16_t>(count);
  // The tables were made at start-up for the count it saw; a file that has
  // grown since must not index past them.
  size_t size = static_cast<size_t>(st.UserCount) + 1;
  if (st.UserNameTable.size() < size) st.UserNameTable.resize(size);
  if (st.UserProtocolName.size() < size) st.UserProtocolName.resize(size);

  shared::CENTER(con, "Loading User Names into Arrays....", 13,
                 static_cast<int>(shared::RoundHalfEven(st.rnd.Next() * 15)));
  con.Color(15, 0);
  con.Locate(14, 30);
  con.Print("Record #.....:", false);
  // The names come in batches, one read call each. The counter shows every
  // record as its name is taken wherever the screen can show it meanwhile;
  // elsewhere only the last is drawn, and the colours are drawn for all.
  bool everyCounter = con.ShowsChangesBetweenWaits();
  shared::ForEachBatch(st.userFile, st.UserCount, [&](int64_t first, std::span<shared::UserRecord> part) {
    for (size_t k = 0; k < part.size(); ++k) {
      int64_t i = first + static_cast<int64_t>(k);
      // Drawn as it comes: 0 is black on black and 16 up blink.
      int colour = static_cast<int>(shared::RoundHalfEven(st.rnd.Next() * 31));
      if (everyCounter || i == st.UserCount) {
        con.Color(colour, 0);
        con.Locate(14, 44);
        con.Print(shared::NumberChars(i, true).view(), true);
      }
      st.UserNameTable.Set(static_cast<size_t>(i), part[k].FieldView(Name));
    }
  });
  con.Cls();
  st.userFile.ReadRecord(1, st.record);
  st.CurrentRecord = 1;
}

void Prompt(platform::Console& con) {
  con.Locate(25, 1);
  shared::PrintPieces(
      con, {{"Choose: [", 15}, {" *,!,},],[,A,C,D,E,F,H,K,L,M,N,O,P,Q,R,S,T,U,W,X,Y", 7}, {" ]", 15}}, false);
}

}  // namespace

void DrawRecordScreen(EditorState& st) {
  platform::Console& con = st.con;
  shared::UserRecord& rec = st.record;

  con.Locate(1, 24);
  shared::PrintPieces(con,
                      {{"Dunvik User File Editor - ", 9},
                       {"1", 10},
                       {"\xFA", 15},
                       {"0", 10},
                       {"\xFA", 15},
                       {"9", 10},
                       {"\xE1", 2}},
                      false);
  con.NewLine();
  con.Locate(2, 24);
  con.Color(1, 0);
  con.Print(std::string(32, '~'), true);

  Item(con, 3, 1, {{"User <", 15}, {"N", kKeyColour}, {">ame.........: ", 15}}, PadTo(rec.FieldText(Name), 31));
  Item(con, 3, 56, {{"<", 15}, {"L", kKeyColour}, {">ocked Out......: ", 15}},
       rec.Get(LockedOut) == 1 ? "Yes " : "No ");
  Item(con, 4, 1, {{"<", 15}, {"A", kKeyColour}, {">ddress...........: ", 15}},
       PadTo(NAMECAS2(rec.FieldText(Address)), 31));
  Item(con, 4, 56, {{"<", 15}, {"U", kKeyColour}, {">ser Deleted....: ", 15}},
       rec.Get(Deleted) == 1 ? "Yes " : "No ");
  // Only the password's length shows, never its characters.
  Item(con, 5, 1, {{"<", 15}, {"P", kKeyColour}, {">assword..........: ", 15}},
       PadTo(std::string(rec.FieldText(Password).size(), '*'), 16));
  Item(con, 5, 43, {{"<", 15}, {"&", kKeyColour}, {"> Help Status.......: ", 15}},
       HelpWord(rec.Get(HelpLevel)) + " ");
  Item(con, 6, 1, {{"P", 15}, {"<", 15}, {"H", kKeyColour}, {">one Number......: ", 15}},
       Shown(rec.RawText(PhoneNumber)));
  Item(con, 6, 43, {{"<", 15}, {"!", kKeyColour}, {"> Net Status........: ", 15}}, NetWord(rec.Get(NetStatus)));
  Item(con, 7, 1, {{"<", 15}, {"D", kKeyColour}, {">ate Of Birth.....: ", 15}}, Shown(rec.RawText(BirthDate)));

  con.Locate(7, 43);
  shared::PrintPieces(con, {{"Current Protocol......: ", 15}}, false);
  if (st.HasSwitch("NOPROTO")) {
    con.Color(10, 0);
    con.Border(0);
    con.Print("N/A", true);
  } else {
    std::string name(st.CurrentRecord < static_cast<int>(st.UserProtocolName.size())
                         ? st.UserProtocolName[st.CurrentRecord]
                         : std::string_view());
    con.Locate(7, 67);
    con.Color(kValueColour, 0);
    con.Print(PadTo(name.substr(0, 14), 14), true);
  }

  Item(con, 8, 1, {{"Date ", 15}, {"<", 15}, {"O", kKeyColour}, {">f First Call: ", 15}},
       Shown(rec.RawText(FirstCallDate)));
  Item(con, 8, 43, {{"Default Ed<", 15}, {"I", kKeyColour}, {">tor......: ", 15}}, EditorWord(rec));
  Item(con, 9, 1, {{"<", 15}, {"S", kKeyColour}, {">ecurity Level....:", 15}},
       NumberText(rec.Get(SecurityLevel)) + "     ");
  Item(con, 9, 43, {{"Numb<", 15}, {"E", kKeyColour}, {">r of Uploads...:", 15}},
       PadTo(SignedText(rec.Get(UploadCount)), 14));
  Item(con, 10, 1, {{"<", 15}, {"T", kKeyColour}, {">ime Left Today...:", 15}},
       SignedText(rec.Get(TimeLeftToday)) + "     ");
  Item(con, 10, 43, {{"Number of Do<", 15}, {"W", kKeyColour}, {">nloads.:", 15}},
       PadTo(SignedText(rec.Get(DownloadCount)), 14));
  Item(con, 11, 1, {{"Number of ", 15}, {"<", 15}, {"C", kKeyColour}, {">alls...:", 15}},
       PadTo(NumberText(rec.Get(CallCount)), 13));
  Item(con, 11, 43, {{"Number of <", 15}, {"M", kKeyColour}, {">essages..: ", 15}},
       BareText(rec.Get(MessageCount)));

  // With no last call there is nothing to show, and blanks keep the time
  // and date of the record shown before from standing beside this one.
  std::string lastCall = rec.RawText(LastCall);
  bool called = !lastCall.empty() && lastCall[0] != '\0';
  Item(con, 12, 1, {{"Last called at......:", 15}},
       called ? LastCallTime(lastCall) : std::string(kLastCallTimeWidth, ' '));
  Item(con, 12, 43, {{"<", 15}, {"K", kKeyColour}, {">ilobytes Downloaded: ", 15}},
       BareText(rec.Get(KilobytesDownloaded)));
  // A shorter date must not leave the tail of a longer one either.
  Item(con, 13, 1, {{"Last called on......: ", 15}},
       PadTo(called ? LastCallDate(lastCall) : std::string(), kLastCallDateWidth));
  Item(con, 13, 43, {{"Kilob<", 15}, {"Y", kKeyColour}, {">tes Uploaded..: ", 15}},
       BareText(rec.Get(KilobytesUploaded)));

  con.Locate(14, 28);
  shared::PrintPieces(con,
                      {{"Record Number", 9},
                       {shared::ConsoleNumber(st.CurrentRecord), 15},
                       {"of", 9},
                       {shared::ConsoleNumber(st.UserCount), 15},
                       {"     ", 15}},
                      false);
  con.NewLine();

  const std::string rule(80, '\xC4');
  con.Locate(15, 1);
  con.Color(7, 0);
  con.Print(rule, true);

  con.Locate(16, 1);
  shared::PrintPieces(con, {{"<", 7}, {"]", 15}, {">", 8}, {" Next Record", 5}}, false);
  con.NewLine();
  con.Locate(16, 20);
  shared::PrintPieces(con, {{"<", 7}, {"[", 15}, {">", 8}, {" Previous Record", 4}}, false);
  con.NewLine();
  con.Locate(16, 43);
  shared::PrintPieces(con, {{"<", 7}, {"R", 15}, {">", 8}, {" Change Record #", 3}}, false);
  con.NewLine();
  con.Locate(16, 65);
  shared::PrintPieces(
      con,
      {{"<", 8}, {"F", 15}, {">", 7}, {" F", 15}, {"i", 10}, {"nd ", 2}, {"U", 15}, {"s", 10}, {"er", 2}},
      false);
  con.NewLine();
  con.Locate(17, 20);
  shared::PrintPieces(con, {{"<", 8}, {"ESC", 15}, {">", 7}, {" Quit", 10}}, false);
  con.NewLine();
  con.Locate(17, 40);
  shared::PrintPieces(con, {{"<", 7}, {"}", 15}, {">", 8}, {" Private Configuration", 3}}, false);
  con.NewLine();

  con.Locate(18, 1);
  con.Color(7, 0);
  con.Print(rule, true);

  Item(con, 19, 1, {{"<", 15}, {"*", kKeyColour}, {">", 15}, {" Chat Status.....: ", 15}},
       rec.Get(ChatStatus) == 0 ? "Available  " : "Unavailable");
}

void RecordScreen(EditorState& st) {
  if (!st.NamesLoaded) LoadNames(st);
  shared::ClearLine(st.con, 14);
  // A failed read is a run-time error that ends the program through the
  // fatal error handler above this screen.
  for (;;) {
    st.userFile.ReadRecord(st.CurrentRecord, st.record);
    DrawRecordScreen(st);
    do {
      st.KeepScreen = false;
      Prompt(st.con);
      int key = st.con.ReadChar();
      if (key == '}') return;
      HandleRecordCommand(st, static_cast<unsigned char>(key));
    } while (st.KeepScreen);
  }
}

}  // namespace editor
