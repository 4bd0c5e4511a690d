#pragma once
// The line input routine of every typed answer: a field of one row with
// overwrite and insert, deletion, two filters, a mask and the bell.
#include <string>
#include <string_view>

#include "editor/keyboard.h"
#include "shared/typed_fields.h"

namespace editor {

using shared::kFilterText;
using shared::kFilterWholeNumber;

// What the input ends with: the text as it then stood, and the key that
// ended it (Enter, Esc, or one of the exit keys).
struct LineAnswer {
  std::string text;
  int exitKey;
};

// Reads its keys from keyboard and draws on the keyboard's console; the
// field starts with Text. Only with ExitsAllowed do Tab, F1 to F10, Home,
// End and the vertical movement keys end it.
LineAnswer BKINPUT(Keyboard& keyboard, int Row, int Column, int MaxLength, int Filter, std::string_view Text,
                   bool ExitsAllowed, bool Masked);

}  // namespace editor
