// vaskel: raises every call count below 1 in a board's user file to 1.
#include <iostream>

#include "fixer/usage.h"
#include "fixer/vaskel.h"
#include "platform/terminal.h"
#include "shared/text_rules.h"

int main(int argc, char** argv) {
  if (auto text = fixer::HelpOrVersion(argc, argv)) {
    std::cout << *text;
    return 0;
  }
  std::string commandLine = shared::CommandLineOf(argc, argv);
  return platform::RunOnTerminal([&](platform::Console& con) { fixer::RunFixer(con, commandLine); },
                                 platform::EndOfInput::PressEnter);
}
