// Key streams into the line input: whatever is typed, the text never
// outgrows its field, nothing is drawn outside the field's row, and the
// input ends only by a key allowed to end it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/bkinput.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int row = 1 + data[0] % 25;
  int maxLength = 1 + data[1] % 40;
  int column = 1 + data[2] % (80 - maxLength);
  int filter = (data[3] & 1) ? -1 : 0;
  bool masked = data[3] & 2;
  bool exitsAllowed = data[3] & 4;

  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::Keyboard keyboard(con);
  backend.Type(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));
  const platform::Screen before = con.screen();

  editor::LineAnswer answer;
  try {
    answer = editor::BKINPUT(keyboard, row, column, maxLength, filter, "", exitsAllowed, masked);
  } catch (const platform::InputEnded&) {
    return 0;
  }
  const std::string& text = answer.text;
  const int exitKey = answer.exitKey;
  if (static_cast<int>(text.size()) > maxLength) std::abort();
  bool plainEnd = exitKey == 13 || exitKey == 27;
  if (!plainEnd && !exitsAllowed) std::abort();
  for (unsigned char c : text) {
    if (c < 32 || c > 125) std::abort();
    if (filter == -1 && !((c >= '0' && c <= '9') || c == '-')) std::abort();
  }
  const platform::Screen& after = con.screen();
  for (int r = 1; r <= platform::kRows; ++r) {
    if (r == row) continue;
    if (after.cells[r - 1] != before.cells[r - 1]) std::abort();
  }
  for (int c = 1; c <= platform::kCols; ++c) {
    bool inField = c >= column && c <= column + maxLength;  // and the blank after it
    if (!inField && after.at(row, c) != before.at(row, c)) std::abort();
  }
  // The field shows the text (or its mask) from its first column.
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t shown = after.at(row, column + static_cast<int>(i)).ch;
    if (shown != (masked ? '*' : static_cast<uint8_t>(text[i]))) std::abort();
  }
  if (after.cursorVisible || after.shapeStart != 7) std::abort();
  return 0;
}
