// A DOS path whose drive has no DOS_DRIVE_X names nothing: each real program
// ends as it does on a path that is not there, and then says on standard
// error which path named which drive and how to set its variable.
#include <gtest/gtest.h>

#include <string>

#include "support/boardusers_run.h"
#include "support/test_support.h"

namespace {

using testsupport::CommandRun;
using testsupport::RunExecutable;
using testsupport::ScopedEnv;
using testsupport::TempDir;

std::string HintLines(const std::string& program, const std::string& path, const std::string& state) {
  return program + ": " + path + " names drive Q:, and DOS_DRIVE_Q " + state + "\n" + program +
         ": set DOS_DRIVE_Q to the directory that drive Q: stands for, e.g. DOS_DRIVE_Q=/srv/bbs " + program + "\n";
}

TEST(UnmappedDrive, EachProgramNamesThePathAndTheVariable) {
  TempDir scratch;
  scratch.Write("CORBIEL.CFG", "Q:\\DUNVIK\\MWORK\\USERS.DAT\r\nQ:\\DUNVIK\r\n");
  const std::string userFile = "Q:\\DUNVIK\\MWORK\\USERS.DAT";
  struct Case {
    const char* program;
    std::string args;
    std::string messageBefore;  // what standard error said before the hint
    std::string screenText;     // a line of the last screen, on standard output
  };
  const Case cases[] = {
      {CORBIEL_PATH, "", "", "You have entered an incorrect pathname in the CORBIEL.CFG file."},
      {VASKEL_PATH, "'Q:\\DUNVIK'", "", "I Couldn't Find the Directory Specified on the Command Line."},
      {BOARDUSERS_PATH, "list", "boardusers: " + userFile + ": File not found\n", ""},
  };
  const std::string names[] = {"corbiel", "vaskel", "boardusers"};
  for (const char* state : {"is not set", "is empty"}) {
    ::unsetenv("DOS_DRIVE_Q");
    std::optional<ScopedEnv> empty;
    if (std::string(state) == "is empty") empty.emplace("DOS_DRIVE_Q", "");
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(names[i] + " with DOS_DRIVE_Q " + state);
      CommandRun run = RunExecutable(c.program, scratch.str(), c.args);
      EXPECT_EQ(run.status, 1);
      const std::string path = names[i] == "boardusers" ? userFile : "Q:\\DUNVIK";
      EXPECT_EQ(run.err, c.messageBefore + HintLines(names[i], path, state));
      EXPECT_NE(run.out.find(c.screenText), std::string::npos) << run.out;
    }
  }
  // A mapped drive whose directory is not there is a missing path and no
  // more: the programs say what they said before.
  ScopedEnv mapped("DOS_DRIVE_Q", scratch.str());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(names[i] + " with DOS_DRIVE_Q mapped");
    CommandRun run = RunExecutable(cases[i].program, scratch.str(), cases[i].args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cases[i].messageBefore);
  }
}

}  // namespace
