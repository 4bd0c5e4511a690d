#include "platform/ansi_terminal.h"

#include <string>

namespace platform {

TerminalDescription BuiltinAnsiTerminal() {
  TerminalDescription d;
  d.names = std::string(kBuiltinAnsiName) + "|ANSI terminal (built in)";
  // No back_color_erase: a terminal that lacks it would clear in the wrong
  // colour, and blanks written out look the same on one that has it.
  d.flags = {{"am", true}, {"xenl", true}, {"msgr", true}};
  d.numbers = {{"cols", 80}, {"lines", 24}};
  d.strings = {
      {"bel", "\x07"},          {"cr", "\r"},
      {"clear", "\x1b[H\x1b[2J"}, {"el", "\x1b[K"},
      {"ed", "\x1b[J"},         {"cup", "\x1b[%i%p1%d;%p2%dH"},
      {"home", "\x1b[H"},       {"cub1", "\b"},
      {"cud1", "\n"},           {"cuf1", "\x1b[C"},
      {"cuu1", "\x1b[A"},       {"hpa", "\x1b[%i%p1%dG"},
      {"ind", "\n"},            {"civis", "\x1b[?25l"},
      {"cnorm", "\x1b[?25h"},   {"smcup", "\x1b[?1049h"},
      {"rmcup", "\x1b[?1049l"}, {"sgr0", "\x1b[0m"},
      {"bold", "\x1b[1m"},      {"blink", "\x1b[5m"},
      {"rev", "\x1b[7m"},       {"smso", "\x1b[7m"},
      {"rmso", "\x1b[27m"},     {"smul", "\x1b[4m"},
      {"rmul", "\x1b[24m"},     {"op", "\x1b[39;49m"},
      // Keys as a terminal sends them outside its application mode, which
      // this description never asks for.
      {"kbs", "\x7f"},          {"kcbt", "\x1b[Z"},
      {"kcuu1", "\x1b[A"},      {"kcud1", "\x1b[B"},
      {"kcuf1", "\x1b[C"},      {"kcub1", "\x1b[D"},
      {"khome", "\x1b[H"},      {"kend", "\x1b[F"},
      {"kich1", "\x1b[2~"},     {"kdch1", "\x1b[3~"},
      {"kpp", "\x1b[5~"},       {"knp", "\x1b[6~"},
      {"kf1", "\x1bOP"},        {"kf2", "\x1bOQ"},
      {"kf3", "\x1bOR"},        {"kf4", "\x1bOS"},
      {"kf5", "\x1b[15~"},      {"kf6", "\x1b[17~"},
      {"kf7", "\x1b[18~"},      {"kf8", "\x1b[19~"},
      {"kf9", "\x1b[20~"},      {"kf10", "\x1b[21~"},
      {"kf11", "\x1b[23~"},     {"kf12", "\x1b[24~"},
  };
  UseSixteenColours(d);
  return d;
}

bool ShowsBrightColours(std::string_view term) {
  for (std::string_view family : {"xterm", "tmux", "screen", "linux"}) {
    if (term.substr(0, family.size()) != family) continue;
    if (term.size() == family.size() || term[family.size()] == '-' || term[family.size()] == '.') return true;
  }
  return false;
}

void UseSixteenColours(TerminalDescription& d) {
  d.numbers["colors"] = 16;
  d.numbers["pairs"] = 256;
  // Colours 0-7 by SGR 30-37 and 40-47, 8-15 by 90-97 and 100-107.
  d.strings["setaf"] = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  d.strings["setab"] = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  // The older pair, in another order of colours, would be taken for these.
  d.strings.erase("setf");
  d.strings.erase("setb");
}

}  // namespace platform
