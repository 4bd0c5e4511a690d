/*
 * Checks how conference definitions and users' access records are read from and written to the
 * board's files. Apart from the name test, each test builds a fresh two-user board, puts hand-made
 * bytes into MWORK where it needs them, calls the shared functions and compares their results or
 * the raw files. An access change goes in a fixed order: ReadAccess, a copy kept as read,
 * SetAccess, then WriteAccess with both records, so that the write can notice a change made in
 * between. File areas and message conferences are both covered, as their record sizes and offsets
 * differ.
 */
#include "shared/conference_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "private_area_rig.h"

namespace {

using shared::ConfKind;
using testsupport::Bytes;
using testsupport::PrivateAreaRig;

// Both conferences are public, so a test that needs an access file or other definitions writes
// them itself.
PrivateAreaRig SmallBoard() { return PrivateAreaRig({"Ann Able", "Bob Baker"}, {{false, "Public"}}, {{false, "Main"}}); }

// The file's records 1 to Count() as a pass over it hands them over, in
// their order.
std::vector<shared::ConfDefinition> Definitions(const shared::ConfDefinitionFile& file) {
  std::vector<shared::ConfDefinition> defs;
  file.ForEachDefinition(file.Count(), [&](int64_t k, const shared::ConfDefinition& def) {
    // Records are numbered from 1 and defs does not hold the current one yet, so the first call
    // expects 0 + 1. In the result, record 26 is therefore element 25.
    EXPECT_EQ(k, static_cast<int64_t>(defs.size()) + 1);
    defs.push_back(def);
  });
  return defs;
}

TEST(ConferenceFiles, AccessFileNames) {
  struct Case {
    ConfKind kind;
    int64_t number;
    const char* name;
  } cases[] = {
      {ConfKind::File, 7, "F0007.USR"},    {ConfKind::Msg, 7, "M0007.LMR"},  {ConfKind::File, 123, "F0123.USR"},
      {ConfKind::Msg, 123, "M0123.LMR"},   {ConfKind::File, 1234, "F1234.USR"}, {ConfKind::Msg, 9999, "M9999.LMR"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shared::AccessFileName(c.kind, c.number), c.name) << c.number;
    // And back from the name.
    auto id = shared::AccessFileOf(c.name);
    ASSERT_TRUE(id) << c.name;
    EXPECT_EQ(id->kind, c.kind);
    EXPECT_EQ(id->number, c.number);
  }
  // The number has room for four digits: 10000 gets no name rather than a longer or a cut one.
  EXPECT_FALSE(shared::AccessFileName(ConfKind::File, 10000));
  EXPECT_FALSE(shared::AccessFileName(ConfKind::Msg, 12345));
  // The way back wants exactly four digits and the extension that goes with the letter, USR with F
  // and LMR with M.
  for (const char* other : {"F007.USR", "F00x7.USR", "M0007.USR", "F0007.LMR", "USERS.DAT", ""})
    EXPECT_FALSE(shared::AccessFileOf(other)) << other;
}

// File area records are 512 bytes, message conference records 100. 2304 / 512 is 4.5 and goes to
// the even 4, while one byte more gives 5; 2550 / 100 is 25.5 and goes to 26, and so does 26.5.
// Truncating, or always rounding a half up, would fail some of these rows.
TEST(ConferenceFiles, RecordCountsRoundHalfToEven) {
  struct Case {
    ConfKind kind;
    const char* file;
    size_t length;
    int64_t count;
  } cases[] = {
      {ConfKind::File, "FAREA.DAT", 2048, 4}, {ConfKind::File, "FAREA.DAT", 2048 + 256, 4},
      {ConfKind::File, "FAREA.DAT", 2048 + 257, 5}, {ConfKind::Msg, "MCONF.DAT", 2500, 25},
      {ConfKind::Msg, "MCONF.DAT", 2550, 26}, {ConfKind::Msg, "MCONF.DAT", 2650, 26},
  };
  for (const auto& c : cases) {
    PrivateAreaRig r = SmallBoard();
    r.WriteMwork(c.file, std::string(c.length, '\0'));
    EXPECT_EQ(shared::ConfDefinitionFile(r.paths(), c.kind).Count(), c.count) << c.file << " " << c.length;
  }
}

TEST(ConferenceFiles, DefinitionRecordsGiveFlagAndName) {
  PrivateAreaRig r = SmallBoard();
  std::string farea = testsupport::FileAreaBytes({{true, "Sysop Files"}, {false, "Public"}, {true, "x"}, {true, "y"}});
  // The flag is a signed 16-bit number at bytes 4 and 5, low byte first, and only 1 means private.
  farea[512 + 4] = 2;                        // record 2: flag 2 is not private
  farea[3 * 512 + 4] = '\xFF';               // record 4: flag -1 is not private
  farea[3 * 512 + 5] = '\xFF';
  // "Sysop Files" has 11 characters, so the NUL lands at byte 17 and "older" follows it.
  farea.replace(6 + 11, 6, std::string("\0olde", 5) + "r");  // left-overs after the NUL
  farea.replace(2 * 512 + 6, 41, std::string(41, 'Q'));       // record 3: no NUL at all
  r.WriteMwork("FAREA.DAT", farea);

  shared::ConfDefinitionFile file(r.paths(), ConfKind::File);
  ASSERT_EQ(file.Count(), 4);
  const std::vector<shared::ConfDefinition> defs = Definitions(file);
  const shared::ConfDefinition &d1 = defs[0], &d2 = defs[1], &d3 = defs[2], &d4 = defs[3];
  EXPECT_TRUE(d1.IsPrivate());
  EXPECT_EQ(shared::ConfNameText(d1.ConfName), "Sysop Files");
  // ConfName keeps the whole 41-byte field, left-overs included; ConfNameText cuts it at the NUL,
  // or takes all 41 bytes when there is none.
  EXPECT_EQ(d1.ConfName.size(), 41u);
  EXPECT_FALSE(d2.IsPrivate());
  EXPECT_EQ(d2.PrivateFlag, 2);
  EXPECT_TRUE(d3.IsPrivate());
  EXPECT_EQ(shared::ConfNameText(d3.ConfName), std::string(41, 'Q'));
  EXPECT_FALSE(d4.IsPrivate());
  EXPECT_EQ(d4.PrivateFlag, -1);
}

TEST(ConferenceFiles, TrailingPartialRecordReadsZerosAfterIt) {
  PrivateAreaRig r = SmallBoard();
  std::string mconf = testsupport::MsgConfBytes(testsupport::Conferences(25, {}));
  // Half a record: 2550 bytes make 25.5 records, which rounds to 26, so the fragment counts. A
  // message record has its flag at byte 10 and its name from byte 12.
  std::string last(50, '\0');
  last[10] = 1;
  last.replace(12, 38, std::string(38, 'N'));  // the name runs to byte 49, the end of the file
  r.WriteMwork("MCONF.DAT", mconf + last);

  shared::ConfDefinitionFile file(r.paths(), ConfKind::Msg);
  ASSERT_EQ(file.Count(), 26);
  const shared::ConfDefinition d = Definitions(file)[25];
  EXPECT_TRUE(d.IsPrivate());
  EXPECT_EQ(shared::ConfNameText(d.ConfName), std::string(38, 'N'));
}

TEST(ConferenceFiles, AccessRecordsReadWriteInPlace) {
  PrivateAreaRig r = SmallBoard();
  std::string f30;
  for (int i = 0; i < 30; ++i) f30 += Bytes({1, 0});
  r.WriteMwork("F0007.USR", f30);
  r.WriteMwork("M0007.LMR", Bytes({0x12, 0x34, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));

  // Thirty records of 2 bytes end at byte 60, and user 40's would start at 39 * 2 = 78. Reading
  // there gives a zero record, not a failure.
  auto past = shared::ReadAccess(r.paths(), ConfKind::File, 7, 40);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->Access(), 0);
  // The copy has to be taken before SetAccess, since WriteAccess holds it against the file. Zeros
  // as read also match a record that does not exist yet.
  const shared::AccessRecord pastAsRead = *past;
  past->SetAccess(1);
  EXPECT_EQ(shared::WriteAccess(r.paths(), ConfKind::File, 7, 40, pastAsRead, *past), shared::AccessWrite::Written);
  std::string grown = r.ReadMwork("F0007.USR");
  ASSERT_EQ(grown.size(), 80u);
  EXPECT_EQ(grown.substr(0, 60), f30);
  EXPECT_EQ(grown.substr(78), Bytes({1, 0}));

  auto msg = shared::ReadAccess(r.paths(), ConfKind::Msg, 7, 1);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->Access(), 1);
  const shared::AccessRecord msgAsRead = *msg;
  msg->SetAccess(0);
  EXPECT_EQ(shared::WriteAccess(r.paths(), ConfKind::Msg, 7, 1, msgAsRead, *msg), shared::AccessWrite::Written);
  // The access is bytes 2 and 3 of the 8-byte message record; the other six must come through the
  // write unchanged.
  EXPECT_EQ(r.ReadMwork("M0007.LMR"), Bytes({0x12, 0x34, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));

  auto msgPast = shared::ReadAccess(r.paths(), ConfKind::Msg, 7, 3);
  ASSERT_TRUE(msgPast);
  EXPECT_EQ(msgPast->Access(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(msgPast->bytes[i], 0) << i;
}

TEST(ConferenceFiles, MissingAccessFile) {
  PrivateAreaRig r = SmallBoard();
  EXPECT_FALSE(shared::ReadAccess(r.paths(), ConfKind::File, 3, 1));
  EXPECT_FALSE(shared::ReadAccess(r.paths(), ConfKind::File, 10000, 1));
  shared::AccessRecord rec;
  rec.SetAccess(1);
  // A write must not create an access file: its absence is reported and MWORK stays as it was.
  EXPECT_EQ(shared::WriteAccess(r.paths(), ConfKind::File, 3, 1, rec, rec), shared::AccessWrite::NoAccessFile);
  EXPECT_FALSE(r.board.dir.Exists("MWORK/F0003.USR"));
}

// Another program changed the user's record between the read and the
// write: the toggle's whole record would undo that change, so nothing is
// written. For a message conference that is any of its eight bytes, not
// only the access: the rest is the board's own (the last message read).
TEST(ConferenceFiles, AnAccessRecordChangedSinceReadIsKept) {
  struct Case {
    const char* what;
    ConfKind kind;
    const char* file;
    std::string before;  // record 1 as read
    std::string after;   // as another program left it
  };
  const Case cases[] = {
      {"file area, access flipped", ConfKind::File, "F0007.USR", Bytes({1, 0}), Bytes({0, 0})},
      {"message area, access flipped", ConfKind::Msg, "M0007.LMR", Bytes({1, 2, 1, 0, 5, 6, 7, 8}),
       Bytes({1, 2, 0, 0, 5, 6, 7, 8})},
      {"message area, last read moved", ConfKind::Msg, "M0007.LMR", Bytes({1, 2, 1, 0, 5, 6, 7, 8}),
       Bytes({1, 2, 1, 0, 9, 6, 7, 8})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivateAreaRig r = SmallBoard();
    // The second record shows up a write that strays past record 1.
    r.WriteMwork(c.file, c.before + c.before);
    auto rec = shared::ReadAccess(r.paths(), c.kind, 7, 1);
    ASSERT_TRUE(rec);
    const shared::AccessRecord asRead = *rec;
    // In the first two cases the toggle makes the very bytes the other program left, so only the
    // returned value can show the refusal. In the third, a write would put byte 4 back from 9 to
    // 5.
    rec->SetAccess(rec->Access() == 1 ? 0 : 1);
    r.WriteMwork(c.file, c.after + c.before);
    EXPECT_EQ(shared::WriteAccess(r.paths(), c.kind, 7, 1, asRead, *rec), shared::AccessWrite::ChangedBehind);
    EXPECT_EQ(r.ReadMwork(c.file), c.after + c.before);
  }
}

}  // namespace
