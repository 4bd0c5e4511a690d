/*
 * Checks the index key made from a user's name, the update that re-keys one record after a rename,
 * and the sort of the whole table. The update tests go through the file's bytes: IndexBytes packs
 * key and record pairs, IndexRig puts them in a temporary MWORK and runs the update, and
 * ParseIndex unpacks what is left. Contents are compared through Sorted where the file order is
 * judged apart by InBoardOrder. The sort is tested in memory against std::sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "shared/user_index.h"

namespace {

using shared::CRC32STR;
using shared::UserIndexEntry;

TEST(UserIndexCrc, KnownValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  // The check value of CRC-32/ISO-HDLC and a few texts whose CRC zlib gives.
  const Case cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
      {"John Smith", 0xCF200718u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  // The key comes back signed, and the cast lets the table give it as unsigned hex: 0xCBF43926 has
  // its top bit set and would be negative.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(CRC32STR(c.text)), c.crc) << "text '" << c.text << "'";
}

TEST(UserIndexCrc, BytesAboveAsciiAndCaseCount) {
  // Code page 437 bytes go in as they are: the ß of a name is byte 225.
  EXPECT_EQ(static_cast<uint32_t>(CRC32STR("\xE1")), 0x050F3D63u);
  // Case changes the key, so the rename tests below expect the key of the recased name and not
  // that of the text passed in.
  EXPECT_NE(CRC32STR("John Smith"), CRC32STR("JOHN SMITH"));
  // The top bit set reads as a negative key.
  EXPECT_LT(CRC32STR("123456789"), 0);
}

}  // namespace

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "shared/namecas2.h"
#include "support/test_support.h"

namespace {

using Entries = std::vector<std::pair<int32_t, int16_t>>;

// An entry is six bytes, the key and then the record number, both low byte first. The unsigned
// copies keep the bit pattern for the shifts: {-5, 1} becomes FB FF FF FF 01 00.
std::string IndexBytes(const Entries& entries) {
  std::string out;
  for (auto [crc, rec] : entries) {
    auto c = static_cast<uint32_t>(crc);
    auto r = static_cast<uint16_t>(rec);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(c >> (8 * k)));
    out.push_back(static_cast<char>(r));
    out.push_back(static_cast<char>(r >> 8));
  }
  return out;
}

// Undoes IndexBytes. A tail of fewer than six bytes is dropped without a word, so tests that care
// about it look at the size as well.
Entries ParseIndex(const std::string& bytes) {
  Entries out;
  for (size_t p = 0; p + 6 <= bytes.size(); p += 6) {
    // Without the step through uint8_t, a byte above 0x7F could be sign-extended where char is
    // signed and spoil the higher bytes of the number.
    auto b = [&](size_t k) { return uint32_t{static_cast<uint8_t>(bytes[p + k])}; };
    out.emplace_back(static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24),
                     static_cast<int16_t>(b(4) | b(5) << 8));
  }
  return out;
}

// The board's order: key ascending as unsigned, equal keys by record
// number descending.
bool InBoardOrder(const Entries& e) {
  // Starting at 1 makes an empty or one-entry table count as ordered. Two identical entries pass
  // too.
  for (size_t k = 1; k < e.size(); ++k) {
    auto a = static_cast<uint32_t>(e[k - 1].first), b = static_cast<uint32_t>(e[k].first);
    if (a > b || (a == b && e[k - 1].second < e[k].second)) return false;
  }
  return true;
}

Entries BoardSorted(Entries e) {
  std::sort(e.begin(), e.end(), [](auto a, auto b) {
    auto ua = static_cast<uint32_t>(a.first), ub = static_cast<uint32_t>(b.first);
    return ua != ub ? ua < ub : a.second > b.second;
  });
  return e;
}

// Plain pair order, with the key signed, so this is not the board's order. Applied to both sides
// of a comparison it ignores position but still counts duplicates.
Entries Sorted(Entries e) {
  std::sort(e.begin(), e.end());
  return e;
}

// The user count is handed to the update as a plain number and need not match any USERS.DAT, which
// most of these tests do not write.
struct IndexRig {
  explicit IndexRig(int16_t users) : userCount(users) {}
  testsupport::TempDir dir;
  int16_t userCount;
  std::string mwork() const { return dir.str() + "/MWORK"; }
  void Write(const std::string& bytes) const { dir.Write("MWORK/USERS.IDX", bytes); }
  std::string Read() const { return dir.Read("MWORK/USERS.IDX"); }
  // The name is a copy because the update writes the recased form back into its argument.
  void Rename(std::string name, int16_t record) { shared::UpdateIndexEntry(mwork(), name, record, userCount); }
};

TEST(UserIndexUpdate, RenameRekeysOnlyThatRecordAndKeepsOrder) {
  IndexRig r(6);
  Entries before;
  for (int16_t rec = 1; rec <= 6; ++rec)
    before.emplace_back(CRC32STR(shared::NAMECAS2("user number " + std::to_string(rec))), rec);
  r.Write(IndexBytes(BoardSorted(before)));

  std::string name = "john smith";
  shared::UpdateIndexEntry(r.mwork(), name, 5, r.userCount);
  EXPECT_EQ(name, "John Smith");

  Entries after = ParseIndex(r.Read());
  EXPECT_EQ(r.Read().size(), 36u);
  EXPECT_TRUE(InBoardOrder(after));
  Entries want = before;
  // The list was built for records 1 to 6 in turn, so index 4 is record 5.
  want[4].first = CRC32STR("John Smith");
  EXPECT_EQ(Sorted(after), Sorted(want));
}

TEST(UserIndexUpdate, NegativeKeysGoLast) {
  // Record 1 gets a key with the top bit set; read as unsigned it is the
  // largest, so the order is record 2, record 3, record 1.
  ASSERT_LT(CRC32STR("John Smith"), 0);
  IndexRig r(3);
  // Record 1 stands first and has to move to the end: its new key 0xCF200718 is above 0x7FFFFFF0
  // only when both are read as unsigned.
  r.Write(IndexBytes({{-5, 1}, {100, 2}, {0x7FFFFFF0, 3}}));
  r.Rename("JOHN SMITH", 1);
  EXPECT_EQ(ParseIndex(r.Read()), (Entries{{100, 2}, {0x7FFFFFF0, 3}, {CRC32STR("John Smith"), 1}}));
}

TEST(UserIndexUpdate, EqualKeysHigherRecordFirstNearKeysKept) {
  const int32_t mary = CRC32STR("Mary Jones");
  IndexRig r(40);
  // Keys 10 and 11 on records 30 and 1: closer than their record numbers.
  r.Write(IndexBytes({{10, 30}, {11, 1}, {mary, 4}, {20, 2}}));
  r.userCount = 30;
  r.Rename("mary jones", 2);
  // Record 2 takes the key that record 4 already has, and the tie puts 4 before 2. Between keys 10
  // and 11 the record numbers have no say.
  EXPECT_EQ(ParseIndex(r.Read()), (Entries{{10, 30}, {11, 1}, {mary, 4}, {mary, 2}}));
}

// What the board's files may hold besides a clean index, and what a rename
// must leave there.
TEST(UserIndexUpdate, FaultyIndexesKeepEveryEntry) {
  const int32_t k = CRC32STR("New Name");
  struct Case {
    const char* what;
    int16_t userCount;
    Entries stored;
    int16_t record;
    Entries want;  // as a set (the order is checked apart)
  };
  // The user count decides whether a missing entry is added: record 9 of 9 gets one, record 3 of 2
  // does not.
  const Case cases[] = {
      {"empty index: the renamed record gets its entry", 3, {}, 2, {{k, 2}}},
      {"record without an entry gets one", 4, {{7, 1}, {8, 2}, {9, 4}}, 3, {{7, 1}, {8, 2}, {k, 3}, {9, 4}}},
      {"index shorter than the user file", 9, {{7, 1}, {8, 2}}, 9, {{7, 1}, {8, 2}, {k, 9}}},
      {"duplicate: the first in file order is re-keyed", 3, {{7, 2}, {8, 1}, {9, 2}}, 2,
       {{k, 2}, {8, 1}, {9, 2}}},
      {"entries for no user are kept as read", 2, {{7, 1}, {8, 0}, {9, -4}, {5, 300}, {6, 2}}, 2,
       {{7, 1}, {8, 0}, {9, -4}, {5, 300}, {k, 2}}},
      {"no entry added for a record the user file lacks", 2, {{7, 1}, {8, 2}}, 3, {{7, 1}, {8, 2}}},
  };
  for (const Case& c : cases) {
    IndexRig r(c.userCount);
    r.Write(IndexBytes(c.stored));
    r.Rename("new name", c.record);
    Entries after = ParseIndex(r.Read());
    // ParseIndex would hide a partial entry at the end, so the length is checked here.
    EXPECT_EQ(r.Read().size() % 6, 0u) << c.what;
    EXPECT_EQ(Sorted(after), Sorted(c.want)) << c.what;
    EXPECT_TRUE(InBoardOrder(after)) << c.what;
  }
}

TEST(UserIndexUpdate, TornLastEntryStaysBehind) {
  IndexRig r(2);
  r.Write(IndexBytes({{9, 1}, {8, 2}}) + std::string("\x01\x02\x03", 3));
  r.Rename("new name", 1);
  std::string after = r.Read();
  // Two whole entries make 12 bytes and the torn one adds 3. The first 12 are re-keyed and sorted,
  // and the tail must not be taken for a key.
  ASSERT_EQ(after.size(), 15u);
  EXPECT_EQ(after.substr(12), std::string("\x01\x02\x03", 3));
  EXPECT_EQ(ParseIndex(after.substr(0, 12)), (Entries{{8, 2}, {CRC32STR("New Name"), 1}}));
}

TEST(UserIndexUpdate, MissingIndexStaysMissing) {
  IndexRig r(3);
  // Three zeroed records of 256 bytes: the user file is there and only the index is missing.
  r.dir.Write("MWORK/USERS.DAT", std::string(768, '\0'));
  std::string name = "new name";
  EXPECT_NO_THROW(shared::UpdateIndexEntry(r.mwork(), name, 2, r.userCount));
  EXPECT_EQ(name, "New Name");
  EXPECT_FALSE(r.dir.Exists("MWORK/USERS.IDX"));
  // A directory that already ends in a separator is not given a second one.
  EXPECT_NO_THROW(shared::UpdateIndexEntry(r.mwork() + "\\", name, 2, r.userCount));
  EXPECT_FALSE(r.dir.Exists("MWORK/USERS.IDX"));
}

TEST(UserIndexUpdate, FailedReplaceLeavesTheOldIndex) {
  IndexRig r(2);
  const std::string old = IndexBytes({{9, 1}, {8, 2}});
  r.Write(old);
  // The new index takes the old one's place by a rename, so a failure at that step must leave the
  // old bytes whole. EIO surfaces as error 57.
  platform::faults::Inject(platform::faults::Op::Rename, EIO);
  try {
    r.Rename("new name", 1);
    ADD_FAILURE() << "the failed rename was not reported";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(e.number(), 57);
  }
  platform::faults::ClearAll();
  EXPECT_EQ(r.Read(), old);
}

// The sort against a plain reference, on the tables that strain a
// last-entry-pivot quicksort: ordered, reversed, all equal, random.
TEST(UserIndexSort, MatchesReferenceOrderOnHardTables) {
  std::mt19937 gen(7);
  // Record numbers are unique within each table, so this order has no ties and there is exactly
  // one right result.
  auto reference = [](std::vector<UserIndexEntry> v) {
    std::sort(v.begin(), v.end(), [](const UserIndexEntry& a, const UserIndexEntry& b) {
      auto ua = static_cast<uint32_t>(a.NameCrc), ub = static_cast<uint32_t>(b.NameCrc);
      return ua != ub ? ua < ub : a.RecordNo > b.RecordNo;
    });
    return v;
  };
  const int n = 6000;
  std::vector<std::pair<const char*, std::vector<UserIndexEntry>>> tables;
  std::vector<UserIndexEntry> ordered, reversed, equal, random, fewKeys;
  for (int k = 1; k <= n; ++k) {
    ordered.push_back({k * 3, static_cast<int16_t>(k)});
    // Runs from -12003 down to -30000. All are negative, so the keys fall as unsigned numbers too.
    reversed.push_back({(n - k) * 3 - 30000, static_cast<int16_t>(k)});
    equal.push_back({0, static_cast<int16_t>(k)});
    random.push_back({static_cast<int32_t>(gen()), static_cast<int16_t>(k)});
    // The keys are -1, 0 and 1, and -1 sorts last as 0xFFFFFFFF.
    fewKeys.push_back({static_cast<int32_t>(gen() % 3) - 1, static_cast<int16_t>(k)});
  }
  tables = {{"ordered", ordered}, {"reversed", reversed}, {"equal", equal}, {"random", random}, {"few keys", fewKeys}};
  for (auto& [what, table] : tables) {
    auto got = shared::SortedIndex(table);
    auto want = reference(table);
    ASSERT_EQ(got.size(), want.size()) << what;
    // This form of std::equal takes its length from got alone, so the size assertion above has to
    // come first.
    bool same = std::equal(got.begin(), got.end(), want.begin(), [](const UserIndexEntry& a, const UserIndexEntry& b) {
      return a.NameCrc == b.NameCrc && a.RecordNo == b.RecordNo;
    });
    EXPECT_TRUE(same) << what;
  }
}

}  // namespace
