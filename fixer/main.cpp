// vaskel: raises every call count below 1 in a board's user file to 1.
#include "fixer/vaskel.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::string commandLine = fixer::MakeCommandLine(argc, argv);
  return platform::RunOnTerminal([&](platform::Console& con) { fixer::RunFixer(con, commandLine); },
                                 platform::EndOfInput::PressEnter);
}
