#pragma once
// The line input routine of every typed answer: a field of one row with
// overwrite and insert, deletion, two filters, a mask and the bell.
#include <string>

#include "editor/keyboard.h"
#include "shared/typed_fields.h"

namespace editor {

using shared::kFilterText;
using shared::kFilterWholeNumber;

// Reads its keys from keyboard and draws on the keyboard's console.
void BKINPUT(Keyboard& keyboard, int Row, int Column, int MaxLength, int Filter, int& ExitKey,
             std::string& Text, bool Masked);

}  // namespace editor
