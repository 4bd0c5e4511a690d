// The user record's layout and text rules, and UserFile's record access.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "platform/errors.h"
#include "shared/number_format.h"
#include "shared/user_file.h"
#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/test_support.h"

namespace {

using namespace shared::fields;
using shared::UserRecord;
using testsupport::TempDir;

using AnyField = std::variant<shared::TextField, shared::Int16Field, shared::Int32Field>;

// One row of the layout. Offset, size and bytes are written out here instead of being taken from
// the field, so a field that moves or changes its encoding fails against them.
struct FieldCase {
  const char* name;
  AnyField field;
  int offset;
  int size;
  // The value a test stores, and the bytes the board's file holds for it.
  std::variant<std::string, int64_t> value;
  std::string bytes;
};

// The low n bytes of v, lowest first; higher bits are dropped. Le(0xFFFB, 2) gives FB FF, the
// stored form of -5.
std::string Le(uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// The stored form of a text: the text, one NUL if there is room, then blanks. "Fjord" in 16 bytes
// is 5 letters, a NUL and 10 blanks. A text that fills the field gets no NUL.
std::string Padded(const std::string& text, int size) {
  std::string out = text;
  if (static_cast<int>(out.size()) < size) out.push_back('\0');
  out.resize(size, ' ');
  return out;
}

const std::vector<FieldCase>& FieldCases() {
  // Built once, so the returned reference stays good for the whole run. A value such as 258,
  // stored as 02 01, has two different bytes and would show a swapped order.
  static const std::vector<FieldCase> cases = {
      {"Name", Name, 0, 31, std::string("Arne Holt"), Padded("Arne Holt", 31)},
      {"Password", Password, 31, 16, std::string("Fjord"), Padded("Fjord", 16)},
      {"Address", Address, 47, 31, std::string("Bergen, No"), Padded("Bergen, No", 31)},
      {"PhoneNumber", PhoneNumber, 78, 13, std::string("555-867-5309"), Padded("555-867-5309", 13)},
      {"BirthDate", BirthDate, 91, 9, std::string("12/31/69"), Padded("12/31/69", 9)},
      {"FirstCallDate", FirstCallDate, 100, 9, std::string("02/29/92"), Padded("02/29/92", 9)},
      {"LastCall", LastCall, 109, 15, std::string("06-14-95 23:59"), Padded("06-14-95 23:59", 15)},
      {"SecurityLevel", SecurityLevel, 133, 2, int64_t{32767}, Le(0x7FFF, 2)},
      {"CallCount", CallCount, 135, 2, int64_t{-5}, Le(0xFFFB, 2)},
      {"TimeLeftToday", TimeLeftToday, 137, 2, int64_t{-32767}, Le(0x8001, 2)},
      {"Protocol", Protocol, 143, 2, int64_t{'Z'}, Le('Z', 2)},
      {"HelpLevel", HelpLevel, 145, 2, int64_t{2}, Le(2, 2)},
      {"LockedOut", LockedOut, 147, 2, int64_t{1}, Le(1, 2)},
      {"Deleted", Deleted, 149, 2, int64_t{258}, Le(0x0102, 2)},
      {"NetStatus", NetStatus, 163, 2, int64_t{-1}, Le(0xFFFF, 2)},
      {"UploadCount", UploadCount, 165, 4, int64_t{0x12345678}, Le(0x12345678, 4)},
      {"DownloadCount", DownloadCount, 169, 4, int64_t{-2}, Le(0xFFFFFFFE, 4)},
      {"KilobytesUploaded", KilobytesUploaded, 173, 4, int64_t{2147483647}, Le(0x7FFFFFFF, 4)},
      {"KilobytesDownloaded", KilobytesDownloaded, 177, 4, int64_t{65536}, Le(0x10000, 4)},
      {"MessageCount", MessageCount, 181, 4, int64_t{-2147483647 - 1}, Le(0x80000000, 4)},
      {"DefaultEditor", DefaultEditor, 185, 2, int64_t{7}, Le(7, 2)},
      {"ChatStatus", ChatStatus, 187, 2, int64_t{1}, Le(1, 2)},
  };
  return cases;
}

// The value's kind must match the field's: a string for a text field, an int64_t for a number. A
// row that mixes them makes std::get throw.
void Store(UserRecord& rec, const FieldCase& c) {
  std::visit(
      [&](auto f) {
        using F = decltype(f);
        // The branches have to be chosen at compile time, since each calls a member that takes
        // just its own kind of field.
        if constexpr (std::is_same_v<F, shared::TextField>)
          rec.StoreText(f, std::get<std::string>(c.value));
        else if constexpr (std::is_same_v<F, shared::Int16Field>)
          rec.Set(f, static_cast<int16_t>(std::get<int64_t>(c.value)));
        else
          rec.Set(f, static_cast<int32_t>(std::get<int64_t>(c.value)));
      },
      c.field);
}

// Numbers are compared with their sign as int64_t, so a stored FB FF has to come back as -5 and
// not as 65531.
void ExpectReadsBack(const UserRecord& rec, const FieldCase& c) {
  std::visit(
      [&](auto f) {
        using F = decltype(f);
        if constexpr (std::is_same_v<F, shared::TextField>)
          EXPECT_EQ(rec.FieldText(f), std::get<std::string>(c.value)) << c.name;
        else
          EXPECT_EQ(rec.Get(f), std::get<int64_t>(c.value)) << c.name;
      },
      c.field);
}

int OffsetOf(const AnyField& f) {
  return std::visit([](auto x) { return x.offset; }, f);
}

// A record whose every byte is distinct from its neighbours, so that a write
// that strays by one byte shows.
UserRecord Patterned() {
  UserRecord rec;
  // The values run from 0x80 to 0xF0 and repeat after 113 bytes. None is a NUL or a blank, so
  // stray padding shows as well.
  for (int i = 0; i < UserRecord::kSize; ++i) rec.data()[i] = static_cast<uint8_t>(0x80 + (i * 7) % 113);
  return rec;
}

TEST(UserRecordLayout, EveryFieldAtItsOffsetWithItsBytes) {
  int covered = 0;
  for (const FieldCase& c : FieldCases()) {
    EXPECT_EQ(OffsetOf(c.field), c.offset) << c.name;
    // Only text fields are asked for their size. The width of a number is proved by the byte loop
    // below, where a write too wide or too narrow differs from the row.
    if (auto* t = std::get_if<shared::TextField>(&c.field)) {
      EXPECT_EQ(t->size, c.size) << c.name;
    }
    covered += c.size;

    UserRecord rec = Patterned();
    const UserRecord before = rec;
    Store(rec, c);
    // The whole record is compared: inside the field with the row's bytes, outside it with the
    // copy taken before the store.
    for (int i = 0; i < UserRecord::kSize; ++i) {
      if (i >= c.offset && i < c.offset + c.size) {
        EXPECT_EQ(rec.data()[i], static_cast<uint8_t>(c.bytes[i - c.offset])) << c.name << " byte " << i;
      } else {
        EXPECT_EQ(rec.data()[i], before.data()[i]) << c.name << " touched byte " << i;
      }
    }
    ExpectReadsBack(rec, c);
  }
  // The reserved ranges make up the rest of the 256 bytes.
  for (auto r : {Reserved124, Reserved139, Reserved151, Reserved189}) covered += r.size;
  // The fields take 164 bytes and the reserved ranges must take the other 92. A size changed on
  // one side alone breaks the sum.
  EXPECT_EQ(covered, UserRecord::kSize);
  EXPECT_EQ(Reserved124.offset, 124);
  EXPECT_EQ(Reserved139.offset, 139);
  EXPECT_EQ(Reserved151.offset, 151);
  EXPECT_EQ(Reserved189.offset, 189);
}

TEST(UserRecordLayout, EveryFieldWrittenToTheFileAndReadBack) {
  TempDir dir;
  UserRecord first = testsupport::MakeUser("First User");
  // The patterned record lies between two others, so a write that strays either way hits a known
  // neighbour.
  dir.Write("USERS.DAT", testsupport::UserFileBytes({first, Patterned(), first}));
  shared::UserFile file(dir.str() + "/USERS.DAT");

  UserRecord rec;
  // Reading before storing brings the reserved bytes into rec. The write then has to put them back
  // unchanged, which the inField loop checks.
  file.ReadRecord(2, rec);
  for (const FieldCase& c : FieldCases()) Store(rec, c);
  file.WriteRecord(2, rec);

  // Read while the UserFile is still open, so the write must have reached the file without waiting
  // for a close.
  std::string bytes = dir.Read("USERS.DAT");
  ASSERT_EQ(bytes.size(), 3u * 256);
  const UserRecord pattern = Patterned();
  std::vector<bool> inField(256, false);
  for (const FieldCase& c : FieldCases()) {
    EXPECT_EQ(bytes.substr(256 + c.offset, c.size), c.bytes) << c.name;
    for (int i = 0; i < c.size; ++i) inField[c.offset + i] = true;
  }
  for (int i = 0; i < 256; ++i) {
    if (!inField[i]) {
      EXPECT_EQ(static_cast<uint8_t>(bytes[256 + i]), pattern.data()[i]) << "reserved byte " << i;
    }
  }
  // The neighbours are as they were.
  std::string firstBytes(reinterpret_cast<const char*>(first.data()), 256);
  EXPECT_EQ(bytes.substr(0, 256), firstBytes);
  EXPECT_EQ(bytes.substr(512, 256), firstBytes);

  // A fresh record, so that the values can only come from the file.
  UserRecord again;
  file.ReadRecord(2, again);
  for (const FieldCase& c : FieldCases()) ExpectReadsBack(again, c);
}

TEST(UserRecordText, ReadRule) {
  struct Case {
    const char* what;
    std::string raw;  // the field's 31 bytes
    std::string text;
  };
  const std::string letters31(31, 'Q');
  // Strings with a NUL inside are built with an explicit length, since a plain literal would end
  // at the NUL. The parts add up to the 31 bytes of Name, such as 4 + 27 and 7 + 24.
  const Case cases[] = {
      {"first byte NUL", std::string("\0Bob", 4) + std::string(27, ' '), ""},
      {"31 letters, no NUL", letters31, letters31},
      {"stops at the first NUL", std::string("Bob\0Al\0", 7) + std::string(24, 'x'), "Bob"},
      {"no NUL keeps trailing blanks", "Ann" + std::string(28, ' '), "Ann" + std::string(28, ' ')},
  };
  for (const Case& c : cases) {
    UserRecord rec;
    // The raw bytes are copied in directly, so the reading rule is judged without StoreText.
    std::copy(c.raw.begin(), c.raw.end(), rec.data() + Name.offset);
    EXPECT_EQ(rec.FieldText(Name), c.text) << c.what;
  }
}

TEST(UserRecordText, StoreRule) {
  struct Case {
    const char* what;
    shared::TextField field;
    std::string text;
    std::string raw;
  };
  const std::string name30(30, 'N');
  // Expected bytes are as long as the field in each row. In the last, 11 characters go into 9
  // bytes, which leaves no room for a NUL.
  const Case cases[] = {
      {"30 characters fill Name with one NUL and no blank", Name, name30, name30 + std::string(1, '\0')},
      {"three letters, a NUL, 27 blanks", Name, "Bob", std::string("Bob\0", 4) + std::string(27, ' ')},
      {"empty text is a NUL and blanks", Password, "", std::string(1, '\0') + std::string(15, ' ')},
      {"31 characters fill Name without a NUL", Name, std::string(31, 'M'), std::string(31, 'M')},
      {"a longer text is cut to the field", BirthDate, "01/02/1993x", "01/02/199"},
  };
  for (const Case& c : cases) {
    UserRecord rec = Patterned();
    const UserRecord before = rec;
    rec.StoreText(c.field, c.text);
    EXPECT_EQ(rec.RawText(c.field), c.raw) << c.what;
    // The byte after the field must survive; for Name that is the first byte of Password. The byte
    // before is checked too, except for Name, which starts at 0.
    EXPECT_EQ(rec.data()[c.field.offset + c.field.size], before.data()[c.field.offset + c.field.size]) << c.what;
    if (c.field.offset > 0) {
      EXPECT_EQ(rec.data()[c.field.offset - 1], before.data()[c.field.offset - 1]) << c.what;
    }
  }
}

TEST(RoundedCount, HalvesGoToTheEvenNeighbour) {
  struct Case {
    int64_t length;
    int64_t count;
  };
  // With 256 to a record, 128 is half and goes to 0, 384 is one and a half and goes to 2, and 640
  // is two and a half and goes back to 2. One byte more, 641, gives 3.
  const Case cases[] = {
      {0, 0},          {128, 0},        {129, 1},         {255, 1},         {256, 1},
      {384, 2},        {383, 1},        {640, 2},         {641, 3},         {768, 3},
      {32767 * 256, 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(shared::RoundedCount(c.length, 256), c.count) << "length " << c.length;
}

// Supplies a directory and a path but no file: each test writes USERS.DAT before it opens it.
class UserFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path() const { return dir.str() + "/USERS.DAT"; }
};

TEST_F(UserFileTest, RecordNStartsAtItsOffset) {
  dir.Write("USERS.DAT", testsupport::UserFileBytes({testsupport::MakeUser("Aa"), testsupport::MakeUser("Bb"),
                                                      testsupport::MakeUser("Cc")}));
  shared::UserFile file(path());
  EXPECT_EQ(file.Count(), 3);
  UserRecord rec;
  file.ReadRecord(3, rec);
  EXPECT_EQ(rec.FieldText(Name), "Cc");
  rec.StoreText(Name, "Zz");
  file.WriteRecord(3, rec);
  std::string bytes = dir.Read("USERS.DAT");
  // Record 3 starts at (3 - 1) * 256 = 512, and Name is at the start of the record. The NUL is
  // part of the comparison; record 2 at 256 must be untouched.
  EXPECT_EQ(bytes.substr(512, 3), std::string("Zz\0", 3));
  EXPECT_EQ(bytes.substr(256, 3), std::string("Bb\0", 3));
}

TEST_F(UserFileTest, RecordNumberBelowOneIsError63) {
  dir.Write("USERS.DAT", testsupport::UserFileBytes({testsupport::MakeUser("Aa")}));
  shared::UserFile file(path());
  UserRecord rec;
  for (int64_t n : {0, -1, -32768}) {
    try {
      file.ReadRecord(n, rec);
      ADD_FAILURE() << "read of record " << n << " did not fail";
    } catch (const platform::RunTimeError& e) {
      EXPECT_EQ(e.number(), 63);
    }
    // Both ways to write are tried, the single record first and then a run of one. Each must
    // refuse the number by itself.
    for (int inRun = 0; inRun < 2; ++inRun) {
      try {
        const platform::RecordRun run{n, 1, rec.data()};
        inRun ? file.WriteRunsWithin(std::span(&run, 1)) : file.WriteRecord(n, rec);
        ADD_FAILURE() << "write of record " << n << " did not fail";
      } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.number(), 63);
      }
    }
  }
  // None of the refused writes may have changed the length of the one-record file.
  EXPECT_EQ(dir.Read("USERS.DAT").size(), 256u);
}

TEST_F(UserFileTest, PartialTrailingRecordReadsZerosKeepsLength) {
  std::string bytes = testsupport::UserFileBytes({testsupport::MakeUser("Aa"), testsupport::MakeUser("Bb")});
  // 456 bytes are about 1.78 records, which rounds to 2, so the partial record is counted and can
  // be read.
  bytes.resize(256 + 200);
  dir.Write("USERS.DAT", bytes);
  shared::UserFile file(path());
  ASSERT_EQ(file.Count(), 2);

  // Filled with the pattern first, so zeros from byte 200 on must come from the read and not from
  // an empty record.
  UserRecord rec = Patterned();
  file.ReadRecord(2, rec);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(rec.data()[i], i < 200 ? static_cast<uint8_t>(bytes[256 + i]) : 0) << "byte " << i;

  // CallCount lies at bytes 135 and 136, within the 200 bytes the file holds, so this change must
  // reach the file.
  rec.Set(CallCount, 9);
  rec.data()[220] = 0x77;  // beyond what the file holds: stays unwritten
  const platform::RecordRun run{2, 1, rec.data()};
  file.WriteRunsWithin(std::span(&run, 1));
  std::string after = dir.Read("USERS.DAT");
  ASSERT_EQ(after.size(), 456u);
  EXPECT_EQ(after.substr(256 + 135, 2), Le(9, 2));
  EXPECT_EQ(after.substr(0, 256 + 135), bytes.substr(0, 256 + 135));
  // From byte 137 to the end the file is as before; a write of the full record would have made it
  // 512 bytes long.
  EXPECT_EQ(after.substr(256 + 137), bytes.substr(256 + 137));
}

// Records are never added to the user file: a record that the file does
// not hold, never or no more since another program cut it short, reads as
// zeros and is not written (75), and the file keeps its length.
TEST_F(UserFileTest, ARecordTheFileDoesNotHoldIsNeverWritten) {
  struct Case {
    const char* what;
    int64_t cutTo;  // bytes left by the other program, after the count
    int64_t record;
  };
  const Case cases[] = {
      {"past the end from the start", 3 * 256, 5},
      {"cut to fewer records", 1 * 256, 3},
      {"cut inside the record", 2 * 256 + 100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("USERS.DAT", testsupport::UserFileBytes({testsupport::MakeUser("Aa"), testsupport::MakeUser("Bb"),
                                                        testsupport::MakeUser("Cc")}));
    shared::UserFile file(path());
    ASSERT_EQ(file.Count(), 3);
    // Cut after the file was opened and counted, so the refusals below cannot rest on the count
    // taken earlier. The first case keeps the length and asks for a record that was not there at
    // all.
    std::filesystem::resize_file(path(), static_cast<uintmax_t>(c.cutTo));
    const std::string before = dir.Read("USERS.DAT");
    UserRecord rec = Patterned();
    file.ReadRecord(c.record, rec);
    const auto at = static_cast<size_t>((c.record - 1) * 256);
    // substr throws when its start is past the end, hence the test. Record 3 starts at 512: in a
    // file of 612 bytes 100 are held and the rest is expected as zeros, in one of 256 none are.
    std::string held = at < before.size() ? before.substr(at) : "";
    held.resize(256, '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), 256), held);
    rec = testsupport::MakeUser("Dd");
    // The first round writes, the second only asks. Both must fail with 75, even where 100 bytes
    // of the record remain.
    for (int check = 0; check < 2; ++check) {
      try {
        check ? file.CheckStillHolds(c.record) : file.WriteRecord(c.record, rec);
        ADD_FAILURE() << (check ? "the check" : "the write") << " went through";
      } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.number(), 75);
      }
    }
    EXPECT_EQ(dir.Read("USERS.DAT"), before);
    // A record the cut file still holds is written as ever.
    file.WriteRecord(1, rec);
    EXPECT_EQ(dir.Read("USERS.DAT").substr(0, 256), std::string(reinterpret_cast<const char*>(rec.data()), 256));
  }
}

}  // namespace
