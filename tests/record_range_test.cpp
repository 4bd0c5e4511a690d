// Reading many user records in one call, and the start-up pass that reads
// every user's protocol that way: the same values as one record at a time,
// across the batch boundaries and at the end of the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "editor/record_screen.h"
#include "editor/startup.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/scripted_backend.h"
#include "shared/user_file.h"
#include "support/board_fixture.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

namespace {

using shared::UserRecord;
using testsupport::Board;
using testsupport::MakeUser;

TEST(UserFileReadRecords, GivesWhatSingleReadsGiveZerosPastEnd) {
  std::vector<UserRecord> users;
  for (int i = 1; i <= 5; ++i) users.push_back(MakeUser("User " + std::to_string(i)));
  Board board(users);
  // Half a record more: the partial one reads with zeros for its tail.
  std::string bytes = board.usersBytes() + std::string(100, 'x');
  board.dir.Write("MWORK/USERS.DAT", bytes);
  shared::UserFile file(board.userFile());

  std::vector<UserRecord> got(8);
  file.ReadRecords(2, got);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    UserRecord single;
    file.ReadRecord(2 + k, single);
    EXPECT_EQ(std::vector<uint8_t>(got[k].data(), got[k].data() + UserRecord::kSize),
              std::vector<uint8_t>(single.data(), single.data() + UserRecord::kSize));
  }
  EXPECT_EQ(got[1].FieldText(shared::fields::Name), "User 3");
  EXPECT_EQ(got[4].data()[99], 'x');  // record 6, the partial one
  EXPECT_EQ(got[4].data()[100], 0);
  EXPECT_EQ(got[7].data()[0], 0);  // record 9, past the end

  try {
    file.ReadRecords(0, got);
    ADD_FAILURE() << "record 0 was read";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(e.number(), 63);
  }
  platform::faults::Inject(platform::faults::Op::Read, EIO);
  try {
    file.ReadRecords(1, got);
    ADD_FAILURE() << "the failed read went unnoticed";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(e.number(), 57);
  }
  platform::faults::ClearAll();
}

// The protocol shown on the record screen comes from the start-up pass.
// Records on both sides of each batch boundary carry different protocols.
TEST(UserFileReadRecords, StartUpReadsEveryProtocolInBatches) {
  const int kUsers = 1030;
  const char protocols[] = {'X', 'Z', 'Y', 'G', 'K'};
  std::vector<UserRecord> users;
  for (int i = 1; i <= kUsers; ++i) {
    UserRecord u = MakeUser("User " + std::to_string(i));
    u.Set(shared::fields::Protocol, static_cast<int16_t>(protocols[i % 5]));
    users.push_back(u);
  }
  Board board(users);
  testsupport::ChangeDir cwd(board.dir.path());
  const std::map<char, std::string> names = {
      {'X', "Xmodem"}, {'Z', "Zmodem"}, {'Y', "Ymodem"}, {'G', "Ymodem-G"}, {'K', "Xmodem-1K"}};
  for (int record : {1, 511, 512, 513, 1024, 1025, kUsers}) {
    SCOPED_TRACE(record);
    platform::ScriptedBackend backend;
    backend.Type("R" + std::to_string(record) + "\r");
    platform::Console con(backend);
    ASSERT_EQ(editor::RunEditorMain(con, ""), 0);
    const platform::Screen& last = backend.waits().back().screen;
    bool shown = false;
    for (int r = 1; r <= platform::kRows; ++r) {
      std::string row = last.Text(r);
      if (row.find("Current Protocol......: ") == std::string::npos) continue;
      shown = true;
      EXPECT_NE(row.find("Current Protocol......: " + names.at(protocols[record % 5]) + " "), std::string::npos) << row;
    }
    EXPECT_TRUE(shown);
  }
}

// The record screen's name pass reads in batches too: every name lands in
// its own entry on both sides of each boundary, a trailing partial record
// gives its name from the bytes the file holds, and the counter still shows
// every record in turn.
TEST(UserFileReadRecords, NamePassLoadsEveryNameAcrossBatches) {
  const int kUsers = 1030;
  std::vector<UserRecord> users;
  for (int i = 1; i <= kUsers; ++i) users.push_back(MakeUser("User " + std::to_string(i)));
  testsupport::EditorRig rig(users);
  std::string bytes = rig.board.usersBytes();
  bytes.resize(bytes.size() - 100);  // record 1030 keeps its name, loses its tail
  rig.board.dir.Write("MWORK/USERS.DAT", bytes);

  std::vector<std::string> counters;
  rig.backend.onChanged = [&](const platform::Screen& s) {
    std::string shown = s.Text(14, 44, 50);
    shown.erase(shown.find_last_not_of(' ') + 1);
    if (s.Text(14, 30, 43) == "Record #.....:" && !shown.empty() && (counters.empty() || counters.back() != shown))
      counters.push_back(shown);
  };
  rig.backend.Type("}");
  editor::RecordScreen(rig.st);

  ASSERT_EQ(rig.st.UserCount, kUsers);
  for (int record : {1, 511, 512, 513, 1024, 1025, kUsers}) {
    SCOPED_TRACE(record);
    EXPECT_EQ(rig.st.UserNameTable[record], "User " + std::to_string(record));
  }
  ASSERT_EQ(counters.size(), static_cast<size_t>(kUsers));
  for (int i = 1; i <= kUsers; ++i) ASSERT_EQ(counters[i - 1], " " + std::to_string(i));
}

// Where the screen shows nothing between waits (no terminal), the pass
// draws only the last counter: the screen it leaves, and the colours drawn
// after it, are those of a pass that drew every one.
TEST(UserFileReadRecords, NamePassUnseenDrawsOnlyItsLastCount) {
  class Unseen : public testsupport::HookedBackend {
   public:
    bool ShowsChangesBetweenWaits() const override { return false; }
  };
  std::vector<UserRecord> users;
  for (int i = 1; i <= 700; ++i) users.push_back(MakeUser("User " + std::to_string(i)));
  struct Run {
    std::vector<platform::Screen> counters;  // each screen the counter changed on
    float nextColour = 0;
  };
  auto run = [&](testsupport::HookedBackend& backend) {
    platform::Console con(backend);
    testsupport::EditorRig rig(users);
    editor::EditorState st(con);
    st.CommandLine = rig.st.CommandLine;
    st.ConfigEntries = rig.st.ConfigEntries;
    st.ConfigRead = true;
    st.UserFilePath = rig.st.UserFilePath;
    st.UserCount = rig.st.UserCount;
    st.UserNameTable.assign(st.UserCount + 1);
    st.UserProtocolName.assign(st.UserCount + 1);
    st.rnd.Seed(5000.25);
    Run r;
    backend.onChanged = [&](const platform::Screen& s) {
      if (s.Text(14, 30, 43) == "Record #.....:" && s.Text(14, 44, 50) != std::string(7, ' ') &&
          (r.counters.empty() || r.counters.back().Text(14, 44, 50) != s.Text(14, 44, 50)))
        r.counters.push_back(s);
    };
    backend.Type("}");
    editor::RecordScreen(st);
    EXPECT_EQ(st.UserNameTable[700], "User 700");
    r.nextColour = st.rnd.Next();
    return r;
  };
  testsupport::HookedBackend seenBackend;
  Unseen unseenBackend;
  Run seen = run(seenBackend);
  Run unseen = run(unseenBackend);
  ASSERT_EQ(seen.counters.size(), 700u);
  ASSERT_EQ(unseen.counters.size(), 1u);
  EXPECT_EQ(unseen.counters[0], seen.counters.back());
  EXPECT_EQ(unseen.nextColour, seen.nextColour);
}

}  // namespace
