// check's look at a glance against its full rules: whatever the look
// calls clean, the rules find nothing on, over every text of the forms'
// characters and over the demo board's odd users, each changed at random.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "admin/check.h"
#include "boardusers_board.h"
#include "shared/user_file.h"
#include "support/test_support.h"

namespace {

namespace f = shared::fields;

// Every text of n characters drawn from alphabet, in turn.
template <class Visit>
void EveryText(std::string_view alphabet, size_t n, Visit&& visit) {
  std::vector<size_t> digit(n, 0);
  std::string text(n, alphabet[0]);
  while (true) {
    visit(text);
    size_t i = 0;
    for (; i < n && ++digit[i] == alphabet.size(); ++i) {
      digit[i] = 0;
      text[i] = alphabet[0];
    }
    if (i == n) return;
    text[i] = alphabet[digit[i]];
  }
}

shared::UserRecord CleanUser() {
  shared::UserRecord rec = boardbuilder::SampleUser("Ann Lee");
  EXPECT_TRUE(boardusers::FindingsByTheRules(rec).empty());
  EXPECT_TRUE(boardusers::PlainlyClean(rec)) << "the sample user is of the common forms";
  return rec;
}

// Every text of n characters from alphabet that plain takes, stored into
// a clean user by store, leaves the rules nothing to find; plain takes some.
void ExpectPlainOnlyWhereTheRulesAgree(std::string_view alphabet, size_t n, bool (*plain)(std::string_view),
                                       void (*store)(shared::UserRecord&, const std::string&)) {
  shared::UserRecord rec = CleanUser();
  int taken = 0;
  EveryText(alphabet, n, [&](const std::string& text) {
    if (!plain(text)) return;
    ++taken;
    store(rec, text);
    ASSERT_TRUE(boardusers::FindingsByTheRules(rec).empty()) << text;
  });
  EXPECT_GT(taken, 0);
}

TEST(BoardusersCheckAtAGlance, EveryDateOfItsCharactersAgrees) {
  // Months and days at and past their bounds, separators anywhere.
  ExpectPlainOnlyWhereTheRulesAgree("01239/", 8, boardusers::PlainDate, [](shared::UserRecord& rec, const std::string& date) {
    rec.StoreText(f::BirthDate, date);
    rec.StoreText(f::FirstCallDate, date);
  });
  for (const char* date : {"01/01/70", "12/31/99", "10/00/00", "09/30/19"}) EXPECT_TRUE(boardusers::PlainDate(date)) << date;
  // Each is either a finding or a form the rules judge in full.
  for (const char* date : {"00/10/70", "13/01/70", "01/32/70", "1/01/70", "01/01/7", "01-01-70", " 1/01/70",
                           "01/01/70 ", "+1/01/70", "01/01/7\xff", "1.1/1/70", "01/01/700"})
    EXPECT_FALSE(boardusers::PlainDate(date)) << date;
}

TEST(BoardusersCheckAtAGlance, EveryPhoneOfItsCharactersAgrees) {
  ExpectPlainOnlyWhereTheRulesAgree("05-", 12, boardusers::PlainPhoneNumber,
                                    [](shared::UserRecord& rec, const std::string& phone) { rec.StoreText(f::PhoneNumber, phone); });
  for (const char* phone : {"555-123-4567", "001-000-0000", "100-999-9999"})
    EXPECT_TRUE(boardusers::PlainPhoneNumber(phone)) << phone;
  for (const char* phone : {"000-123-4567", "555-1234-567", "55-5123-4567", "555-123-456", "555-123-45678",
                            "555 123 4567", "+55-123-4567", "555-123-456\xff", "5.5-123-4567", "-555-12-4567"})
    EXPECT_FALSE(boardusers::PlainPhoneNumber(phone)) << phone;
}

TEST(BoardusersCheckAtAGlance, OddUsersChangedAtRandomAgree) {
  testsupport::TempDir dir;
  const std::string root = dir.str() + "/board";
  ASSERT_EQ(std::system(("'" MKBOARD_PATH "' '" + root + "' --users 300 --seed 5 >/dev/null").c_str()), 0);
  shared::UserFile file(root + "/MWORK/USERS.DAT", platform::FileAccess::ReadOnly);
  std::vector<shared::UserRecord> users(static_cast<size_t>(file.Count()));
  file.ReadRecords(1, users);

  // Bytes that sit on the edges of the rules: the separators, digits,
  // blanks, the NUL, a sign, a point, an exponent and bytes from 128.
  const std::string edges = std::string("/-0159 .+eE\xff\x80") + '\0';
  std::mt19937 rng(12345);
  int plain = 0;
  for (int round = 0; round < 200000; ++round) {
    shared::UserRecord rec = users[rng() % users.size()];
    for (int changes = 1 + static_cast<int>(rng() % 3); changes > 0; --changes) {
      // Mostly within the texts and the numbers the rules read.
      const size_t at = rng() % 4 == 0 ? rng() % shared::UserRecord::kSize : rng() % 190;
      rec.data()[at] = static_cast<uint8_t>(rng() % 2 ? edges[rng() % edges.size()] : rng() % 256);
    }
    if (!boardusers::PlainlyClean(rec)) continue;
    ++plain;
    ASSERT_EQ(boardusers::FindingsByTheRules(rec), std::vector<std::string>{}) << "round " << round;
  }
  EXPECT_GT(plain, 0);
  for (const shared::UserRecord& rec : users)
    EXPECT_EQ(boardusers::RecordFindings(rec), boardusers::FindingsByTheRules(rec));
}

}  // namespace
