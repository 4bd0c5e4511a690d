// corbiel: the board's user file editor, on the user's terminal.
#include <iostream>

#include "editor/startup.h"
#include "editor/usage.h"
#include "platform/terminal.h"
#include "shared/text_rules.h"

int main(int argc, char** argv) {
  if (auto text = editor::HelpOrVersion(argc, argv)) {
    std::cout << *text;
    return 0;
  }
  std::string commandLine = shared::CommandLineOf(argc, argv);
  // The end of input quits, as the quit command does: without a terminal
  // nobody can answer a prompt.
  int status = 0;
  int terminal = platform::RunOnTerminal(
      [&](platform::Console& con) { status = editor::RunEditorMain(con, commandLine); }, platform::EndOfInput::Quit);
  // The terminal's own failure, if it had one, is the status; else the
  // editor's.
  return terminal != 0 ? terminal : status;
}
