// export: read back by a JSON reader, the output gives every byte of every
// record; the CSV form has one column set for every row.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/cp437.h"
#include "support/board_fixture.h"
#include "support/boardusers_run.h"
#include "support/json_value.h"

namespace {

using namespace testsupport;
namespace f = shared::fields;
using boardusers::RunExport;

// The schema as the manual page documents it, apart from the program's own
// table, so that a field exported under the wrong name or offset fails.
struct SchemaField {
  const char* name;
  char kind;  // t text, d date, r reserved, 2 and 4 numbers
  int offset;
  int size;
};
constexpr SchemaField kSchema[] = {
    {"name", 't', 0, 31},           {"password", 't', 31, 16},       {"address", 't', 47, 31},
    {"phone_number", 't', 78, 13},  {"birth_date", 'd', 91, 9},      {"first_call_date", 'd', 100, 9},
    {"last_call", 'd', 109, 15},    {"reserved_124", 'r', 124, 9},   {"security_level", '2', 133, 2},
    {"call_count", '2', 135, 2},    {"time_left_today", '2', 137, 2}, {"reserved_139", 'r', 139, 4},
    {"protocol", '2', 143, 2},      {"help_level", '2', 145, 2},     {"locked_out", '2', 147, 2},
    {"deleted", '2', 149, 2},       {"reserved_151", 'r', 151, 12},  {"net_status", '2', 163, 2},
    {"upload_count", '4', 165, 4},  {"download_count", '4', 169, 4}, {"kilobytes_uploaded", '4', 173, 4},
    {"kilobytes_downloaded", '4', 177, 4}, {"message_count", '4', 181, 4}, {"default_editor", '2', 185, 2},
    {"chat_status", '2', 187, 2},   {"reserved_189", 'r', 189, 67},
};

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  EXPECT_EQ(hex.size() % 2, 0u) << hex;
  return bytes;
}

// UTF-8 back to code page 437 by the code page's own table: each byte's
// character, and the no-break space for 255.
std::string ToCp437(const std::string& utf8) {
  static const std::map<std::string, char> reverse = [] {
    std::map<std::string, char> m;
    for (int b = 1; b < 256; ++b) {
      char buf[4];
      char32_t ch = b == 255 ? U'\u00A0' : platform::Cp437ToUnicode(static_cast<uint8_t>(b));
      m.emplace(std::string(buf, platform::EncodeUtf8(ch, buf)), static_cast<char>(b));
    }
    return m;
  }();
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    auto it = reverse.find(utf8.substr(i, len));
    if (it == reverse.end()) {
      ADD_FAILURE() << "not a code page 437 character in " << utf8;
      return out;
    }
    out.push_back(it->second);
    i += len;
  }
  return out;
}

// The record that a reader of the export builds from one user's object.
shared::UserRecord Rebuilt(const JsonValue& user) {
  shared::UserRecord rec;
  for (const auto& field : kSchema) {
    const JsonValue& v = user[field.name];
    std::string bytesKey = std::string(field.name) + "_bytes";
    if (field.kind == 'r' || user.has(bytesKey)) {
      std::string bytes = FromHex(field.kind == 'r' ? v.text() : user[bytesKey].text());
      EXPECT_EQ(bytes.size(), static_cast<size_t>(field.size)) << field.name;
      std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), field.size), rec.data() + field.offset);
    } else if (field.kind == '2') {
      rec.Set(shared::Int16Field{field.offset}, static_cast<int16_t>(v.number()));
    } else if (field.kind == '4') {
      rec.Set(shared::Int32Field{field.offset}, static_cast<int32_t>(v.number()));
    } else {
      rec.StoreText({field.offset, field.size}, ToCp437(v.text()));
    }
  }
  return rec;
}

// Every record of the export's JSON, in order, and its trailing bytes.
std::string RebuiltFile(const std::string& json) {
  JsonValue doc = ParseJson(json);
  EXPECT_EQ(doc["schema"].text(), "boardusers-export 1");
  std::string bytes;
  int64_t n = 0;
  for (const auto& user : doc["users"].array()) {
    EXPECT_EQ(user["record"].number(), ++n);
    shared::UserRecord rec = Rebuilt(user);
    bytes.append(reinterpret_cast<const char*>(rec.data()), shared::UserRecord::kSize);
  }
  return bytes + FromHex(doc["trailing_bytes"].text());
}

// Users at the edges a reader could lose bytes at: texts that fill their
// field without a NUL, bytes after the NUL, the code page's high and
// control bytes, quotes and backslashes, numbers at their limits.
std::vector<shared::UserRecord> OddUsers() {
  shared::UserRecord full = MakeUser("x");
  full.StoreText(f::Name, "Bartholomew Fitzgerald-Smythe J");  // 31: no NUL
  full.StoreText(f::Password, "abcdefghijklmnop");              // 16: no NUL
  full.Set(f::SecurityLevel, 32767);
  full.Set(f::TimeLeftToday, -32768);
  full.Set(f::DownloadCount, 2147483647);
  full.Set(f::KilobytesDownloaded, -2147483647 - 1);
  full.Set(f::DefaultEditor, 7);

  shared::UserRecord code = MakeUser("Andr\x82 \xB1\xFF \"Q\" \\ \x01\x1B\x7F");
  code.StoreText(f::Address, "Z\x81" "rich \x9A, \xE1");
  code.data()[f::PhoneNumber.offset + 5] = 0;  // a NUL inside the text: what follows is garbage
  code.StoreText(f::BirthDate, "1/2/3");
  code.StoreText(f::LastCall, "");

  shared::UserRecord zeros;  // a record of nothing but zeros
  shared::UserRecord ones;
  ones.bytes().fill(0xFF);
  return {full, code, zeros, ones, MakeUser("John Smith")};
}

TEST(BoardusersExportTest, JsonGivesBackEveryByteOfEveryRecord) {
  Board board(OddUsers());
  CommandRun run = RunCommand(RunExport, board);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(RebuiltFile(run.out), board.usersBytes());
}

TEST(BoardusersExportTest, JsonKeepsTheBytesOfATornLastRecord) {
  Board board({MakeUser("Ann Lee")});
  std::string torn = board.usersBytes() + std::string("Bob\0\x01\x02", 6) + std::string(94, 'x');
  board.dir.Write("MWORK/USERS.DAT", torn);
  CommandRun run = RunCommand(RunExport, board);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ParseJson(run.out)["users"].array().size(), 1u);
  EXPECT_EQ(RebuiltFile(run.out), torn);

  // CSV has no place for them: all else is written, and the status says so.
  CommandRun csv = RunCommand(RunExport, board, {"--format", "csv"});
  EXPECT_EQ(csv.status, 1);
  EXPECT_NE(csv.err.find(board.userFile() + ": record 2: only 100 of its 256 bytes"), std::string::npos) << csv.err;
  EXPECT_NE(csv.out.find("\r\n1,Ann Lee,"), std::string::npos);
}

TEST(BoardusersExportTest, JsonOfAMkboardBoardGivesBackItsFile) {
  TempDir scratch;
  std::string dir = scratch.str() + "/board";
  ASSERT_EQ(std::system(("'" MKBOARD_PATH "' '" + dir + "' --users 300 >/dev/null").c_str()), 0);
  CommandRun run = RunProgram(dir, "export --format=json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(RebuiltFile(run.out), ReadFileBytes(dir + "/MWORK/USERS.DAT"));
}

// A text's bytes stand beside it where the text alone does not give them
// back: where anything but blanks follows its NUL.
TEST(BoardusersExportTest, BytesATextLosesStandBesideIt) {
  struct Case {
    const char* what;
    std::string name;  // the field's 31 bytes
    bool given;
  };
  const Case cases[] = {
      {"the text, its NUL, blanks", std::string("Ann Lee\0", 8) + std::string(23, ' '), false},
      {"the field filled, no NUL", std::string(31, 'x'), false},
      {"blanks alone, no NUL", std::string(31, ' '), false},
      {"a NUL last", std::string(30, 'x') + '\0', false},
      {"a letter after the blanks", std::string("Ann\0", 4) + std::string(26, ' ') + "Z", true},
      {"a second NUL", std::string("Ann\0\0", 5) + std::string(26, ' '), true},
      {"nothing but NULs", std::string(31, '\0'), true},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.name.size(), static_cast<size_t>(f::Name.size)) << c.what;
    shared::UserRecord rec = MakeUser("Ann Lee");
    std::copy(c.name.begin(), c.name.end(), rec.data() + f::Name.offset);
    Board board({rec});
    CommandRun run = RunCommand(RunExport, board);
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue doc = ParseJson(run.out);
    const JsonValue& user = doc["users"].array().at(0);
    EXPECT_EQ(user.has("name_bytes"), c.given) << c.what;
    if (c.given) {
      EXPECT_EQ(FromHex(user["name_bytes"].text()), c.name) << c.what;
    }
  }
}

TEST(BoardusersExportTest, DatesStandBesideTheirReading) {
  struct Case {
    const char* stored;
    const char* field;
    std::optional<std::vector<int>> read;  // month, day, year[, hour, minute]
  };
  const Case cases[] = {
      {"12/25/60", "birth_date", {{12, 25, 60}}},
      {"00/31/99", "first_call_date", {{0, 31, 99}}},  // read by position, ranges are check's
      {"1/2/3", "birth_date", std::nullopt},
      {"", "first_call_date", std::nullopt},
      {"06-14-95 14:35", "last_call", {{6, 14, 95, 14, 35}}},
      {"06-14-95", "last_call", std::nullopt},
      {"06-14-95 2:35", "last_call", std::nullopt},
  };
  for (const auto& c : cases) {
    shared::UserRecord rec = MakeUser("Ann Lee");
    for (const auto& field : kSchema)
      if (std::string(field.name) == c.field) rec.StoreText({field.offset, field.size}, c.stored);
    Board board({rec});
    CommandRun run = RunCommand(RunExport, board);
    ASSERT_EQ(run.status, 0) << run.err;
    JsonValue doc = ParseJson(run.out);
    const JsonValue& user = doc["users"].array().at(0);
    EXPECT_EQ(user[c.field].text(), c.stored);
    const JsonValue& read = user[std::string(c.field) + "_read"];
    if (!c.read) {
      EXPECT_TRUE(read.isNull()) << c.stored;
      continue;
    }
    std::vector<int> got{static_cast<int>(read["month"].number()), static_cast<int>(read["day"].number()),
                         static_cast<int>(read["year"].number())};
    if (read.has("hour")) {
      got.push_back(static_cast<int>(read["hour"].number()));
      got.push_back(static_cast<int>(read["minute"].number()));
    }
    EXPECT_EQ(got, *c.read) << c.stored;
  }
}

// Splits one CSV line (no line ends inside fields) into its fields.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(BoardusersExportTest, CsvRowsFitTheHeaderAndQuoteAsNeeded) {
  Board board(OddUsers());
  CommandRun run = RunCommand(RunExport, board, {"--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<std::string>> rows;
  for (size_t at = 0; at < run.out.size();) {
    size_t end = run.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every row ends in CR LF";
    rows.push_back(CsvFields(run.out.substr(at, end - at)));
    at = end + 2;
  }
  ASSERT_EQ(rows.size(), 6u);
  const auto& header = rows[0];
  for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
  auto column = [&](const std::string& name) {
    size_t i = std::find(header.begin(), header.end(), name) - header.begin();
    EXPECT_LT(i, header.size()) << name;
    return i;
  };
  EXPECT_EQ(rows[2][column("name")], "Andr\u00e9 \u2592\u00a0 \"Q\" \\ \u263a\u2190\u2302");
  EXPECT_EQ(rows[2][column("address")], "Z\u00fcrich \u00dc, \u00df");
  EXPECT_EQ(rows[2][column("name_bytes")], "");  // the text gives its bytes back
  EXPECT_EQ(rows[2][column("phone_number_bytes")].size(), 26u);
  EXPECT_EQ(rows[1][column("kilobytes_downloaded")], "-2147483648");
  EXPECT_EQ(rows[1][column("time_left_today")], "-32768");
  EXPECT_EQ(rows[2][column("birth_date_month")], "");
  EXPECT_EQ(rows[5][column("record")], "5");
}

TEST(BoardusersExportTest, RefusedCommandLinesReadNothing) {
  Board board({MakeUser("Ann Lee")});
  for (std::vector<std::string> args : {std::vector<std::string>{"--format", "xml"}, {"--format", "table"},
                                        {"--where", "a=b"}, {"extra"}, {"--format"}}) {
    CommandRun run = RunCommand(RunExport, board, args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("boardusers: export: "), std::string::npos) << run.err;
  }
}

}  // namespace
