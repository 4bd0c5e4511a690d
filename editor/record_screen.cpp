#include "editor/record_screen.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "editor/editing_frame.h"
#include "editor/field_values.h"
#include "editor/handle_record_command.h"
#include "editor/record_fields.h"
#include "editor/user_file_lock.h"
#include "platform/errors.h"
#include "shared/namecas2.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"

namespace editor {

using namespace shared::fields;

namespace {

void LoadNames(EditorState& st) {
  platform::Console& con = st.con;
  st.NamesLoaded = true;
  st.CurrentRecord = 1;
  HoldUserFile(st);  // held since start-up, unless the state was made without it
  int64_t count = st.userFile.Count();
  // The count is a 16-bit number, as at start-up: a file that has grown
  // past it overflows there too.
  if (count > 32767) throw platform::RunTimeError(platform::kOverflow);
  st.UserCount = static_cast<int16_t>(count);
  // The tables were made at start-up for the count it saw; a file that has
  // grown since must not index past them.
  size_t size = static_cast<size_t>(st.UserCount) + 1;
  if (st.UserNameTable.size() < size) st.UserNameTable.resize(size);
  if (st.UserProtocolName.size() < size) st.UserProtocolName.resize(size);

  shared::CENTER(con, "Loading User Names into Arrays....", 13, shared::RandomColour(st.rnd, 15));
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
      int colour = shared::RandomColour(st.rnd, 31);
      if (everyCounter || i == st.UserCount) {
        con.Color(colour, 0);
        con.Locate(14, 44);
        con.Print(shared::NumberChars(i, true).view(), true);
      }
      st.UserNameTable.Set(static_cast<size_t>(i), part[k].FieldView(Name));
    }
  });
  con.Cls();
  st.CurrentRecord = 1;
  ReadShownRecord(st.userFile, st);
}

void Prompt(platform::Console& con) {
  namespace c = record_colours;
  static const std::string keys = PromptKeys();
  con.Locate(25, 1);
  shared::PrintPieces(con, {{"Choose: [", c::kPromptFrame}, {keys, c::kPromptKeys}, {" ]", c::kPromptFrame}},
                      false);
}

// Every item of the screen in the order of its rows, as they stand on it.
const std::vector<const ScreenItem*>& ItemsInScreenOrder() {
  static const std::vector<const ScreenItem*> items = [] {
    std::vector<const ScreenItem*> all;
    for (const ScreenItem& item : RecordScreenFrame()) all.push_back(&item);
    for (const RecordCommand& command : RecordCommands())
      if (command.item) all.push_back(&*command.item);
    std::stable_sort(all.begin(), all.end(), [](const ScreenItem* a, const ScreenItem* b) {
      return a->row != b->row ? a->row < b->row : a->col < b->col;
    });
    return all;
  }();
  return items;
}

void DrawItem(EditorState& st, const ScreenItem& item) {
  st.con.Locate(item.row, item.col);
  bool labelOnly = item.value == nullptr && item.drawValue == nullptr;
  shared::PrintPieces(st.con, std::span<const shared::Piece>(item.label), labelOnly);
  if (item.value) {
    st.con.Color(record_colours::kValue, 0);
    st.con.Print(item.value(st), true);
  } else if (item.drawValue) {
    item.drawValue(st);
  }
}

}  // namespace

void ReadShownRecord(const shared::UserFile& file, ShownRecord& shown) {
  ReadCurrentRecord(file, shown);
  ResetUnknownEditor(shown.record);
}

// The screen is not cleared first: every value is padded to cover a longer
// one of the record shown before.
void DrawRecordScreen(EditorState& st) {
  for (const ScreenItem* item : ItemsInScreenOrder()) DrawItem(st, *item);
}

void RecordScreen(EditorState& st) {
  if (!st.NamesLoaded) LoadNames(st);
  shared::ClearLine(st.con, 14);
  // A failed read is a run-time error that ends the program through the
  // fatal error handler above this screen.
  for (;;) {
    ReadShownRecord(st.userFile, st);
    DrawRecordScreen(st);
    ScreenAfter after;
    do {
      Prompt(st.con);
      int key = st.keyboard.ReadKeyByte();
      after = key == '}' ? ScreenAfter::Leave : HandleRecordCommand(st, static_cast<unsigned char>(key));
      if (after == ScreenAfter::Leave) return;
    } while (after == ScreenAfter::KeepScreen);
  }
}

}  // namespace editor
