#include "editor/area_lists.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/editing_frame.h"
#include "editor/fatal_error.h"
#include "shared/conference_files.h"
#include "shared/number_format.h"
#include "shared/numeric_value.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

using shared::CENTER;
using shared::ClearLine;
using shared::DELAY;
using shared::AccessWrite;
using shared::ConfDefinition;
using shared::ConfDefinitionFile;
using shared::ConfKind;
using shared::ConfNameText;
using shared::kHighestAccessNumber;
using shared::ReadAccess;
using shared::WriteAccess;

namespace {

constexpr int kPageSize = 10;

// The lists' colours by role.
namespace c {
constexpr int kHeaderFore = 4;  // on kHeaderBack
constexpr int kHeaderBack = 2;
constexpr int kHeaderTail = 15;
constexpr int kEntry = 15;
constexpr int kNone = 31;  // blinking white
constexpr int kYes = 14;
constexpr int kNo = 28;  // blinking light red
constexpr int kUnknown = 1;
constexpr int kLoading = 9;
constexpr int kRecordCaption = 15;
constexpr int kRecordCounter = 10;
constexpr int kDialog = 7;
constexpr int kTyped = 8;
constexpr int kRefusal = 8;
constexpr int kRangeMessage = 14;
}  // namespace c
constexpr std::string_view kLine = "\xC4";  // code page 437 horizontal line

// Everything in which the file area list and the message conference list
// differ; the algorithm below is the same for both.
struct ListKind {
  ConfKind kind;
  ConfTable ConfLists::*table;
  const char* loadingLine;
  bool loadingLineCentred;  // else at (21,15)
  const char* recordLine;
  bool recordLineCentred;  // else at (22,33)
  const char* header;
  const char* headerTail;
  bool hideCursorForHeader;
  int accessColumn;
  bool hideCursorForAccess;
  // A file area knows "Unknown" (any value but 0 and 1), left alone by the
  // toggle; a message conference reads everything but 1 as "No ".
  bool threeStates;
};

const ListKind kFileList{ConfKind::File,
                         &ConfLists::file,
                         "Please Wait...Loading File Area Data into Arrays...",
                         false,
                         "File Record #....: ",
                         false,
                         "The Following is a List of PRIVATE File Areas:",
                         "       Does the User Have Access?",
                         true,
                         65,
                         true,
                         true};

const ListKind kMsgList{ConfKind::Msg,
                        &ConfLists::msg,
                        "Please Wait...Loading Message Area Data into Arrays...",
                        true,
                        "Message Record #....: ",
                        true,
                        "The Following is a List of PRIVATE Message Areas:",
                        "    Does the User Have Access?",
                        false,
                        70,
                        false,
                        false};

// What the table keeps of a private conference's name field: up to and
// with its first NUL (the whole field when it has none). Only the part
// before the NUL is ever shown, and the NUL kept makes even a name that is
// empty on the screen an entry that is there.
std::string_view ShownPartWithNul(std::string_view field) {
  size_t nul = field.find('\0');
  return nul == std::string_view::npos ? field : field.substr(0, nul + 1);
}

class AreaList {
 public:
  AreaList(const ListState& list, const ListKind& kind, ListStart start = ListStart::Show)
      : list_(list), con_(list.con), lists_(list.lists), table_(list.lists.*kind.table), k_(kind),
        loadOnly_(start == ListStart::LoadOnly), changeMode_(start == ListStart::ChangeMode) {}

  void Run();
  bool CheckChoice(std::string_view text);

 private:
  enum class Outcome { Done, OpenDialog };

  // Only once the list has loaded them.
  TextTable& names() { return *table_.names; }
  std::vector<float>& numbers() { return table_.numbers; }
  int count() const { return table_.count; }

  Outcome ShowList();
  void Load();
  void DrawEntry(int i, int row);
  const std::optional<shared::AccessRecord>& DrawnAccess(int64_t number);
  void ChangeDialog();

  const ListState& list_;
  platform::Console& con_;
  ConfLists& lists_;
  ConfTable& table_;
  const ListKind& k_;
  // Load and rebuild, but draw no list and ask nothing.
  bool loadOnly_;
  // The change dialog at once, without the list; the page prompt's E sets
  // it too, and leaving the dialog clears it.
  bool changeMode_;
  bool accessChanged_ = false;
  // The user's access record of each conference whose row this call has
  // drawn, none where it has no access file: read when its row is first
  // drawn, and what a toggle wrote. A toggle draws the list again from its
  // first page, and on a board on a network share every access file
  // opened again would be a round trip for a record the editor holds.
  // What another program changes meanwhile shows when the list is opened
  // again, or at once after a toggle that found its record changed.
  std::map<int64_t, std::optional<shared::AccessRecord>> drawn_;
  // The conferences of the page on the screen: a change the sysop asks for
  // is made from the record he saw.
  std::set<int64_t> onScreen_;
};

void AreaList::Run() {
  for (;;) {
    if (!changeMode_) {
      if (ShowList() == Outcome::OpenDialog) continue;  // changeMode_ is now set
    } else {
      ChangeDialog();
    }
    changeMode_ = false;
    if (accessChanged_) {
      // Show the new state at once, from the first page.
      accessChanged_ = false;
      continue;
    }
    BlankRows(con_, 21, 23);
    return;
  }
}

AreaList::Outcome AreaList::ShowList() {
  onScreen_.clear();
  BlankRows(con_, 3, 13);
  if (!table_.names) Load();
  if (!loadOnly_) {
    con_.Locate(3, 1);
    if (k_.hideCursorForHeader) con_.ShowCursor(false);
    con_.Color(c::kHeaderFore, c::kHeaderBack);
    con_.Print(k_.header, false);
    con_.Color(c::kHeaderTail, 0);
    con_.Print(k_.headerTail, true);
    lists_.shown = true;
  }

  int privateCount = 0;
  for (int k = 1; k <= count(); ++k)
    if (!names()[k].empty()) numbers()[++privateCount] = static_cast<float>(k);
  for (int k = privateCount + 1; k <= count(); ++k) numbers()[k] = 0;  // the end of the list

  int i = 0;
  int r = 0;
  for (;;) {
    bool ended = false;
    for (;;) {
      ++i;
      ++r;
      if (i > count() || numbers()[i] == 0) {
        ended = true;
        break;
      }
      if (!loadOnly_) DrawEntry(i, 3 + r);
      if (i % kPageSize == 0) {
        r = 0;
        break;
      }
      if (i >= count()) break;
    }
    if (privateCount == 0 && !loadOnly_) {
      con_.Locate(8, 38);
      con_.Color(c::kNone, 0);
      con_.Print("None", true);
    }
    if (loadOnly_ || ended || i >= count() || privateCount == i) return Outcome::Done;

    int key;
    do {
      CENTER(con_, "Press Any Key to See More...", 21, 8);
      CENTER(con_, "OR 'Q' to Stop at this Screen", 22, 7);
      CENTER(con_, "Press 'E' to Change Access Statuses", 23, 15);
      key = shared::Capital(static_cast<unsigned char>(list_.keyboard.ReadKeyByte()));
      // A board that may only be read keeps the page and asks again.
    } while (key == 'E' && RefusedOnReadOnlyBoard(con_, list_.userFile));
    if (key == 'E') {
      BlankRows(con_, 21, 23);
      changeMode_ = true;
      return Outcome::OpenDialog;
    }
    if (key == 'Q') return Outcome::Done;
    onScreen_.clear();
    BlankRows(con_, 4, 13);
  }
}

void AreaList::Load() {
  table_.names.emplace().assign(static_cast<size_t>(count()) + 1);
  std::optional<ConfDefinitionFile> file = ConfDefinitionFile::OpenIfThere(list_.paths, k_.kind);
  if (!file) FatalError(con_, kNoBoardFile);
  int64_t records = file->Count();

  if (k_.loadingLineCentred) {
    CENTER(con_, k_.loadingLine, 21, c::kLoading);
  } else {
    con_.Locate(21, 15);
    con_.Color(c::kLoading, 0);
    con_.Print(k_.loadingLine, true);
  }
  if (k_.recordLineCentred) {
    CENTER(con_, k_.recordLine, 22, c::kRecordCaption);
  } else {
    con_.Locate(22, 33);
    con_.Color(c::kRecordCaption, 0);
    con_.Print(k_.recordLine, false);
  }
  file->ForEachDefinition(records, [&](int64_t k, const ConfDefinition& def) {
    // The tables were sized when start-up measured the file; a record the
    // board added since has no place in them.
    if (def.IsPrivate() && k <= count()) names().Set(k, ShownPartWithNul(def.ConfName));
    con_.Locate(22, 52);
    con_.Color(c::kRecordCounter, 0);
    con_.Print(shared::NumberText(k) + "   ", true);
  });
  BlankRows(con_, 21, 22);
}

void AreaList::DrawEntry(int i, int row) {
  auto number = static_cast<int64_t>(numbers()[i]);
  con_.Locate(row, 3);
  con_.ShowCursor(true);
  con_.Color(c::kEntry, 0);
  con_.Print(shared::ConsoleNumber(number), false);
  con_.NextZone();
  con_.Print(ConfNameText(names()[number]), true);

  const std::optional<shared::AccessRecord>& access = DrawnAccess(number);
  if (!access) return;  // no access file (or no four-digit name): no state to show
  onScreen_.insert(number);
  int16_t value = access->Access();
  con_.Locate(row, k_.accessColumn);
  if (k_.hideCursorForAccess) con_.ShowCursor(false);
  if (value == 1) {
    con_.Color(c::kYes, 0);
    con_.Print("Yes", true);
  } else if (value == 0 || !k_.threeStates) {
    con_.Color(c::kNo, 0);
    con_.Print("No ", true);
  } else {
    con_.Color(c::kUnknown, 0);
    con_.Print("Unknown", true);
  }
}

const std::optional<shared::AccessRecord>& AreaList::DrawnAccess(int64_t number) {
  auto known = drawn_.find(number);
  if (known == drawn_.end())
    known = drawn_.emplace(number, ReadAccess(list_.paths, k_.kind, number, list_.record)).first;
  return known->second;
}

void AreaList::ChangeDialog() {
  con_.Locate(21, 20);
  con_.Color(c::kDialog, 0);
  con_.Print("Enter Conference Number to Change", true);
  // The arrow's three lines grow brighter towards its point.
  shared::PrintPieces(con_, 22, 20, {{kLine, 8}, {kLine, 7}, {kLine, 15}, {"> ", 9}}, false);
  con_.Color(c::kTyped, 0);
  std::string text = list_.keyboard.ReadLine();

  if (text.empty()) {
    BlankRows(con_, 21, 22);
    ShowAborted(con_);
    return;
  }
  if (!CheckChoice(text)) {
    BlankRows(con_, 21, 23);
    CENTER(con_, "That is an Invalid Conference Choice.", 21, c::kRefusal);
    DELAY(con_, 2);
    BlankRows(con_, 21, 21);
    return;
  }
  // A valid choice is a whole number of the list, so the name is formed
  // from the number whatever way it was typed (7, 07, " 7").
  auto number = static_cast<int64_t>(shared::NumericValue(text));
  auto access = ReadAccess(list_.paths, k_.kind, number, list_.record);
  if (!access) FatalError(con_, kNoBoardFile);
  // The change is made from the access the page showed, where it showed
  // this conference; the write then finds out whether the file still holds
  // it.
  const shared::AccessRecord asRead = onScreen_.count(number) ? *drawn_.at(number) : *access;
  shared::AccessRecord changed = asRead;
  int16_t value = changed.Access();
  if (value == 1)
    changed.SetAccess(0);
  else if (value == 0 || !k_.threeStates)
    changed.SetAccess(1);
  AccessWrite written = WriteAccess(list_.paths, k_.kind, number, list_.record, asRead, changed, con_.HooksForFiles());
  if (written == AccessWrite::NoAccessFile) FatalError(con_, kNoBoardFile);
  BlankRows(con_, 21, 23);
  if (written == AccessWrite::ReadOnly) {
    RefuseReadOnlyBoard(con_);
    return;
  }
  // Written or not, the list shows the access as it now stands.
  if (written == AccessWrite::ChangedBehind) {
    RefuseChangedRecord(con_);
    // Another program is changing the access files: every row is read
    // again.
    drawn_.clear();
  } else {
    drawn_[number] = changed;
  }
  accessChanged_ = true;
}

bool AreaList::CheckChoice(std::string_view text) {
  double value = shared::NumericValue(text);
  if (value == 0) {
    BlankRows(con_, 21, 22);
    DELAY(con_, 2);
    return false;
  }
  if (value < 0 || value > kHighestAccessNumber) {
    BlankRows(con_, 21, 22);
    con_.Locate(21, 1);
    con_.Color(c::kRangeMessage, 0);
    con_.Print("You cannot enter conference values above 9,999 or lower than 0!!", true);
    DELAY(con_, 2);
    ClearLine(con_, 21);
    return false;
  }
  for (int i = 1; i <= count(); ++i)
    if (static_cast<double>(numbers()[i]) == value) return true;
  return false;
}

}  // namespace

void FileAreaList(const ListState& list, ListStart start) { AreaList(list, kFileList, start).Run(); }
void MsgAreaList(const ListState& list, ListStart start) { AreaList(list, kMsgList, start).Run(); }
bool CheckFileConfChoice(const ListState& list, std::string_view text) {
  return AreaList(list, kFileList).CheckChoice(text);
}
bool CheckMsgConfChoice(const ListState& list, std::string_view text) {
  return AreaList(list, kMsgList).CheckChoice(text);
}

void BlankRows(platform::Console& con, int first, int last) {
  con.Background(0);
  ClearLine(con, first, last);
}

void BlankNoneWord(platform::Console& con) {
  con.Locate(8, 38);
  con.Background(0);
  con.Print(std::string(8, ' '), false);
}

}  // namespace editor
