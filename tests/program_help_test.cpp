// --help and --version of both programs: only as the one argument, spelt
// exactly so; every other command line keeps its meaning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/usage.h"
#include "fixer/usage.h"
#include "shared/program_info.h"
#include "support/test_support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

using HelpFn = std::optional<std::string> (*)(int, const char* const*);

std::optional<std::string> Ask(HelpFn fn, std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  return fn(static_cast<int>(args.size()), args.data());
}

// Three whole numbers between dots, as "1.0.0".
bool IsThreePartVersion(std::string_view v) {
  int parts = 0;
  size_t i = 0;
  for (;;) {
    const size_t start = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    if (i == start) return false;
    ++parts;
    if (i == v.size()) return parts == 3;
    if (v[i++] != '.') return false;
  }
}

TEST(ProgramHelp, OnlyTheExactWordAloneIsAnswered) {
  struct Program {
    HelpFn fn;
    std::string name;
  };
  for (const Program& p : {Program{editor::HelpOrVersion, "corbiel"}, Program{fixer::HelpOrVersion, "vaskel"}}) {
    SCOPED_TRACE(p.name);
    auto help = Ask(p.fn, {"--help"});
    ASSERT_TRUE(help);
    EXPECT_EQ(help->rfind("usage: " + p.name + " ", 0), 0u) << *help;
    EXPECT_EQ(help->back(), '\n');
    EXPECT_EQ(Ask(p.fn, {"--version"}), p.name + " " + std::string(shared::ProgramVersion()) + "\n");

    // Switches, directories and near misses go to the program itself.
    const std::vector<std::vector<const char*>> others = {
        {}, {"--HELP"}, {"-h"}, {"help"}, {"--versions"}, {"--help", "NOPROTO"}, {"NOPROTO", "--help"},
        {"--version", "/BBS"}, {"C:\\DUNVIK"}, {" --help"}};
    for (const auto& args : others) EXPECT_FALSE(Ask(p.fn, args)) << (args.empty() ? "(none)" : args[0]);
  }
  EXPECT_TRUE(IsThreePartVersion(shared::ProgramVersion())) << shared::ProgramVersion();
  for (std::string_view notOne : {"", "1.0", "1.0.0.0", "1..0", "1.0.x", ".1.0", "1.0.0."})
    EXPECT_FALSE(IsThreePartVersion(notOne)) << notOne;
}

struct ProgramRun {
  int status;
  std::string out;
};

// The real program in scratch, input from /dev/null, its output kept.
ProgramRun RunProgram(const TempDir& scratch, const std::string& program, const std::string& args) {
  const auto out = scratch.path() / "out.txt";
  std::string cmd = "cd '" + scratch.str() + "' && '" + program + "' " + args + " </dev/null >'" + out.string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFileBytes(out)};
}

TEST(ProgramHelp, TheProgramsPrintItAndEndWithStatus0) {
  TempDir scratch;
  for (const auto& [path, name] : {std::pair{std::string(CORBIEL_PATH), std::string("corbiel")},
                                   std::pair{std::string(VASKEL_PATH), std::string("vaskel")}}) {
    SCOPED_TRACE(name);
    ProgramRun help = RunProgram(scratch, path, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: " + name + " ", 0), 0u) << help.out;
    ProgramRun version = RunProgram(scratch, path, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " + std::string(shared::ProgramVersion()) + "\n");
  }
  // Anything else is the program's own: no CORBIEL.CFG here is a fatal
  // screen, and so is a directory that does not exist for vaskel.
  ProgramRun editor = RunProgram(scratch, CORBIEL_PATH, "--HELP");
  EXPECT_EQ(editor.status, 1);
  EXPECT_EQ(editor.out.find("usage:"), std::string::npos);
  ProgramRun fixer = RunProgram(scratch, VASKEL_PATH, "--help /nowhere");
  EXPECT_EQ(fixer.status, 1);
  EXPECT_EQ(fixer.out.find("usage:"), std::string::npos);
}

}  // namespace
