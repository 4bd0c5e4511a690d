// vaskel: raises every call count below 1 in a board's user file to 1.
#include "fixer/vaskel.h"
#include "platform/terminal.h"
#include "shared/text_rules.h"

int main(int argc, char** argv) {
  std::string commandLine = shared::CommandLineOf(argc, argv);
  return platform::RunOnTerminal([&](platform::Console& con) { fixer::RunFixer(con, commandLine); },
                                 platform::EndOfInput::PressEnter);
}
