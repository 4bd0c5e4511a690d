#pragma once

namespace editor {

// What a command of the record screen leaves the screen to do next.
enum class ScreenAfter {
  Redraw,      // read the record shown again and draw the whole screen
  KeepScreen,  // only the prompt again; the record buffer stays as it is
  Leave,       // leave the record screen for the private configuration menu
};

}  // namespace editor
