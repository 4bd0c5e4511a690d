#include "editor/editing_frame.h"

#include <gtest/gtest.h>

#include <variant>

#include "editor/record_fields.h"
#include "support/test_support.h"

namespace {

using testsupport::ConsoleRig;
using testsupport::HasText;

const editor::FrameSpec kSpec{"Enter Something \xC4\xC4> ", 20, 8, 40, 5, -1, {21, 22}};

// A line editor in the frame above that takes every answer as given and
// notes it, as a field editor stores what passed its checks.
std::string stored;
const editor::LineEditor kEditor{
    nullptr, kSpec, nullptr, {}, [](editor::EditorState&, const std::string& answer) {
      stored = answer;
      return editor::ScreenAfter::Redraw;
    }};

TEST(EditingFrame, PromptAndFieldThenAnswer) {
  ConsoleRig rig;
  editor::EditorState st(rig.con);
  rig.backend.Type("250\r");
  stored.clear();
  EXPECT_EQ(editor::RunLineEditor(st, kEditor), editor::ScreenAfter::Redraw);
  EXPECT_EQ(stored, "250");
  // While the answer was typed: the prompt in its colour, the field in
  // yellow on blue.
  const auto& atFirstKey = rig.backend.waits().front().screen;
  EXPECT_TRUE(HasText(atFirstKey, 21, 20, "Enter Something \xC4\xC4> ", 8));
  EXPECT_TRUE(HasText(atFirstKey, 21, 40, "     ", 14, 1));
  // Afterwards the editor's rows are blank.
  EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), 21));
  EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), 22));
}

TEST(EditingFrame, EmptyAnswerAbortsForOneSecond) {
  for (int endKey : {13, 27}) {
    ConsoleRig rig;
    editor::EditorState st(rig.con);
    rig.backend.TypeChar(endKey);
    stored = "untouched";
    EXPECT_EQ(editor::RunLineEditor(st, kEditor), editor::ScreenAfter::KeepScreen);
    EXPECT_EQ(stored, "untouched");
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].seconds, 1);
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, 32, "Function Aborted!", 9));
    EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), 21));
  }
}

TEST(EditingFrame, EscAfterTypingIsAnAnswer) {
  ConsoleRig rig;
  editor::EditorState st(rig.con);
  rig.backend.Type("12\x1b");
  auto answer = editor::EditingFrame(st.keyboard, kSpec);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "12");
}

// The line input keeps its cursor at the column of its text index, the
// place after the last character too: every typed field of the record
// screen must leave that place on its row.
TEST(EditingFrame, EveryTypedFieldEndsOnItsRow) {
  int typed = 0;
  for (const editor::RecordCommand& command : editor::RecordCommands()) {
    const auto* editor = std::get_if<editor::LineEditor>(&command.action);
    if (editor == nullptr) continue;
    ++typed;
    EXPECT_LE(editor->frame.inputColumn + editor->frame.maxLength, platform::kCols) << command.keys;
  }
  EXPECT_GT(typed, 0);
}

}  // namespace
