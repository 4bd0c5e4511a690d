// vaskel: raises every call count below 1 in a board's user file to 1.
#include <iostream>

#include "fixer/usage.h"
#include "fixer/vaskel.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  if (auto text = fixer::HelpOrVersion(argc, argv)) {
    std::cout << *text;
    return 0;
  }
  // A refused command line is told before the screen is taken.
  auto commandLine = fixer::ParseCommandLine(argc, argv, std::cerr);
  if (!commandLine) return 2;
  return platform::RunOnTerminal(
      [&](platform::Console& con) { fixer::RunFixer(con, commandLine->mainDir, commandLine->waitSeconds); },
      platform::EndOfInput::PressEnter);
}
