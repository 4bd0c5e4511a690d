/*
 * Asks for one field of the shown record with a single key and stores the value that belongs to
 * it. The three public editors loop on ReadCapital until the key matches a choice in the field's
 * description or is Q; a match goes through StoreFlag, and Q leaves without writing.
 */
#include "editor/level_editors.h"

#include <span>
#include <string>

#include "editor/editing_frame.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"
#include "shared/user_fields.h"
#include "shared/user_record.h"

namespace editor {

namespace {

namespace f = shared::fields;

const std::string kArrow = "\xC4\xC4> ";  // "──> " in code page 437

// An extended key takes two turns of a caller's loop: first 0, then its scan code, judged like a
// typed character.
unsigned char ReadCapital(EditorState& st) {
  return shared::Capital(static_cast<unsigned char>(st.keyboard.ReadKeyByte()));
}

// The buffer is set first because WriteCurrentRecord writes what the buffer holds. The redraw also
// follows when that write was refused, so the screen does not keep the old value.
ScreenAfter StoreFlag(EditorState& st, shared::Int16Field field, int16_t value) {
  st.record.Set(field, value);
  WriteCurrentRecord(st);
  return ScreenAfter::Redraw;
}

}  // namespace

// Holds the sysop until Y, N or Q; any other key asks again.
ScreenAfter AskYesNo(EditorState& st, const YesNoQuestion& q) {
  for (;;) {
    st.con.Locate(21, q.column);
    st.con.Color(15, 0);
    st.con.Print(q.question, false);
    unsigned char k = ReadCapital(st);
    const shared::Choice* chosen = shared::ChoiceOf(shared::DescriptionOf(q.field).choices, k);
    // Choices are looked up before Q is considered, so a field with a Q choice of its own would
    // store it.
    if (!chosen && k != 'Q') continue;
    for (int row : q.rowsCleared) shared::ClearLine(st.con, row);
    if (!chosen) return ScreenAfter::KeepScreen;
    return StoreFlag(st, q.field, chosen->value);
  }
}

// A menu waits, silently, for one of its letters; "Q" leaves it unchanged.
ScreenAfter AskMenu(EditorState& st, const MenuQuestion& menu) {
  // Drawn once, outside the loop, so a wrong key changes nothing on the screen.
  st.con.Locate(21, menu.lineColumn);
  shared::PrintPieces(st.con, std::span<const shared::Piece>(menu.line), true);
  st.con.Locate(22, menu.arrowColumn);
  shared::PrintPieces(st.con, std::span<const shared::Piece>(menu.arrow), true);
  for (;;) {
    unsigned char k = ReadCapital(st);
    const shared::Choice* chosen = shared::ChoiceOf(shared::DescriptionOf(menu.field).choices, k);
    if (!chosen && k != 'Q') continue;
    shared::ClearLine(st.con, 21);
    shared::ClearLine(st.con, 22);
    if (chosen) return StoreFlag(st, menu.field, chosen->value);
    return ScreenAfter::Redraw;
  }
}

// The chat question echoes the choice's word for a second before the
// redraw.
ScreenAfter ChatStatus(EditorState& st) {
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
    // The line is not ended, so the echoed word follows the arrow: four characters from column 6
    // put it at column 10.
    shared::PrintPieces(st.con, 22, 6, {{kArrow, 8}}, false);
    unsigned char k = ReadCapital(st);
    const shared::Choice* chosen = shared::ChoiceOf(shared::DescriptionOf(f::ChatStatus).choices, k);
    if (!chosen && k != 'Q') continue;
    st.con.Color(15, 0);
    st.con.Print(chosen ? shared::TrimBlanks(chosen->word) : "Quit", true);
    shared::DELAY(st.con, 1);
    shared::ClearLine(st.con, 21);
    shared::ClearLine(st.con, 22);
    if (!chosen) return ScreenAfter::Redraw;
    return StoreFlag(st, f::ChatStatus, chosen->value);
  }
}

}  // namespace editor
