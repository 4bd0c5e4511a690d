// corbiel: the board's user file editor, on the user's terminal.
#include <iostream>

#include "editor/startup.h"
#include "editor/usage.h"
#include "platform/errors.h"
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
  return platform::RunOnTerminal(
      [&](platform::Console& con) {
        int status = editor::RunEditorMain(con, commandLine);
        if (status != 0) throw platform::ProgramExit{status};
      },
      platform::EndOfInput::Quit);
}
