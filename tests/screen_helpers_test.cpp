// CENTER, ClearLine and DELAY on the scripted console.
#include <gtest/gtest.h>

#include "shared/screen_helpers.h"
#include "support/test_support.h"

namespace {

using testsupport::ConsoleRig;
using testsupport::HasText;

// The column is 40 minus the rounded half: length 29 halves to 14.5, rounds to 14 and starts at
// 26, while 31 halves to 15.5, rounds to 16 and starts at 24. Length 33 also rounds to 16 and
// shares column 24.
TEST(Center, StartColumnsByLength) {
  struct Case {
    int length;
    int column;
  };
  // Half the length rounded half to even: odd lengths land on the even one
  // of the two columns around the middle.
  const Case cases[] = {{1, 40}, {2, 39}, {3, 38}, {29, 26}, {31, 24}, {33, 24}, {44, 18},
                        {70, 5}, {72, 4},  {74, 3},  {78, 1}};
  for (const Case& c : cases) {
    ConsoleRig rig;
    std::string text(c.length, 'x');
    // Different end marks make a shifted or cut text show. At length 1 both writes hit the same
    // character, which leaves just '>'.
    text.front() = '<';
    text.back() = '>';
    shared::CENTER(rig.con, text, 7, 14);
    EXPECT_TRUE(HasText(rig.con.screen(), 7, c.column, text, 14)) << "length " << c.length;
    // A text that starts in column 1, as length 78 does, has no cell to its left to check.
    if (c.column > 1) {
      EXPECT_EQ(rig.con.screen().at(7, c.column - 1).ch, ' ') << "length " << c.length;
    }
    EXPECT_EQ(rig.con.CursorRow(), 8);
    EXPECT_EQ(rig.con.CursorColumn(), 1);
    EXPECT_FALSE(rig.con.screen().cursorVisible);
  }
}

TEST(Center, ColoursOnBlackAndZeroAsLightGrey) {
  struct Case {
    int colour;
    int shown;
  };
  const Case cases[] = {{0, 7}, {9, 9}, {16, 16}, {31, 31}};
  for (const Case& c : cases) {
    ConsoleRig rig;
    // Other colours are set first, so the black background found below has to come from CENTER
    // itself.
    rig.con.Color(2, 5);
    shared::CENTER(rig.con, "Hi", 3, c.colour);
    EXPECT_TRUE(HasText(rig.con.screen(), 3, 39, "Hi", c.shown, 0)) << "colour " << c.colour;
    // The colours stay set for what follows.
    EXPECT_EQ(rig.con.screen().fg, c.shown);
    EXPECT_EQ(rig.con.screen().bg, 0);
  }
}

TEST(Center, EmptyTextOnlyEndsTheLine) {
  ConsoleRig rig;
  // Starting on row 1 means that ending on row 11 proves CENTER went to row 10 even with nothing
  // to print.
  rig.con.Locate(1, 1);
  shared::CENTER(rig.con, "", 10, 9);
  EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), 10));
  EXPECT_EQ(rig.con.CursorRow(), 11);
  EXPECT_EQ(rig.con.CursorColumn(), 1);
}

TEST(ClearLine, BlanksTheRowInTheCurrentColours) {
  ConsoleRig rig;
  rig.con.Locate(20, 1);
  rig.con.Print(std::string(80, '#'), false);
  rig.con.Color(14, 1);
  // CENTER leaves the cursor hidden, but ClearLine has to leave a visible one showing.
  rig.con.ShowCursor(true);
  shared::ClearLine(rig.con, 20);
  EXPECT_TRUE(HasText(rig.con.screen(), 20, 1, std::string(80, ' '), 14, 1));
  EXPECT_EQ(rig.con.CursorRow(), 21);
  EXPECT_TRUE(rig.con.screen().cursorVisible);
}

TEST(Delay, WaitsOnTheClockWithoutSpinning) {
  struct Case {
    double start;
    int seconds;
  };
  const Case cases[] = {
      {1000.0, 2},
      {86399.5, 3},  // across midnight: the clock restarts at 0
      {86398.0, 2},  // ends exactly at midnight
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.backend.SetClock(c.start);
    rig.con.Locate(5, 1);
    rig.con.Print("Wait for it", false);
    shared::DELAY(rig.con, c.seconds);
    double waited = 0;
    for (const auto& w : rig.backend.sleeps()) waited += w.seconds;
    EXPECT_GE(waited, c.seconds) << "start " << c.start;
    // A busy wait would have called for many small sleeps.
    EXPECT_LE(rig.backend.sleeps().size(), 2u) << "start " << c.start;
    ASSERT_FALSE(rig.backend.sleeps().empty());
    EXPECT_EQ(testsupport::Trimmed(rig.backend.sleeps()[0].screen, 5), "Wait for it");
    double end = c.start + waited;
    // The clock counts seconds since midnight: 86399.5 plus 3 is 86402.5 and reads 2.5, and 86398
    // plus 2 reads 0, not 86400.
    if (end >= 86400) end -= 86400;
    EXPECT_DOUBLE_EQ(rig.backend.Timer(), end);
  }
}

TEST(Delay, ZeroReturnsAtOnce) {
  ConsoleRig rig;
  shared::DELAY(rig.con, 0);
  // The list of waits holds key waits as well as sleeps, so this rules out both.
  EXPECT_TRUE(rig.backend.waits().empty());
}

}  // namespace
