#include "admin/user_choice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "admin/messages.h"
#include "admin/text_output.h"
#include "shared/namecas2.h"
#include "shared/quoted_text.h"
#include "shared/text_rules.h"

namespace boardusers {

namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The records user names: the one of a record number, or every record
// that holds the name, in record order; with the name as sought, for a
// message (empty for a number). Nothing, after the message, for none.
struct Named {
  std::vector<int64_t> records;
  std::string name;
};

std::optional<Named> FindNamed(const shared::UserFile& file, std::string_view fileName, std::string_view user,
                               std::ostream& err) {
  int64_t count = file.Count();
  if (AllDigits(user)) {
    // More digits than any record number has are out of range as well.
    std::string_view digits = user.substr(std::min(user.find_first_not_of('0'), user.size()));
    int64_t n = digits.size() > 9 ? -1 : (digits.empty() ? 0 : std::stoll(std::string(digits)));
    if (n >= 1 && n <= count) return Named{{n}, ""};
    Complain(
        err, fileName,
        "no record " + std::string(user) + " (the file holds records 1 to " + std::to_string(count) + ")");
    return std::nullopt;
  }
  const std::optional<std::string> soughtName = SoughtName(user);
  if (!soughtName) {
    Complain(err, fileName,
             "the name " + shared::Quoted(user) + " has a character the board's code page has not");
    return std::nullopt;
  }
  const std::string& sought = *soughtName;
  Named named{{}, Utf8FromCp437(sought)};
  // Every record, not only up to the first: whether another holds the
  // name too is what a command must know.
  shared::ForEachBatch(file, count, [&](int64_t first, auto recs) {
    for (size_t k = 0; k < recs.size(); ++k)
      if (recs[k].FieldView(shared::fields::Name) == sought)
        named.records.push_back(first + static_cast<int64_t>(k));
  });
  if (named.records.empty()) {
    Complain(err, fileName, "User NOT Found: " + shared::Quoted(named.name));
    return std::nullopt;
  }
  return named;
}

// "records 4, 9 and 12"
std::string RecordList(const std::vector<int64_t>& records) {
  std::string list = "records";
  for (size_t i = 0; i < records.size(); ++i)
    list += (i == 0 ? " " : i + 1 == records.size() ? " and " : ", ") + std::to_string(records[i]);
  return list;
}

}  // namespace

std::optional<std::string> SoughtName(std::string_view name) {
  auto bytes = Cp437FromUtf8(name);
  if (!bytes) return std::nullopt;
  return shared::TrimBlanks(shared::NAMECAS2(*bytes));
}

std::optional<int64_t> ChooseFirstUser(const shared::UserFile& file, std::string_view fileName,
                                       std::string_view user, std::ostream& err) {
  auto named = FindNamed(file, fileName, user, err);
  if (!named) return std::nullopt;
  if (named->records.size() > 1)
    Complain(err, fileName,
             RecordList(named->records) + " hold the name " + shared::Quoted(named->name) +
                 "; this is record " + std::to_string(named->records.front()) +
                 ", the first, as the editor's search finds it");
  return named->records.front();
}

std::optional<int64_t> ChooseOneUser(const shared::UserFile& file, std::string_view fileName,
                                     std::string_view user, std::ostream& err) {
  auto named = FindNamed(file, fileName, user, err);
  if (!named) return std::nullopt;
  if (named->records.size() > 1) {
    Complain(err, fileName,
             RecordList(named->records) + " hold the name " + shared::Quoted(named->name) +
                 "; name the one to change by its record number");
    return std::nullopt;
  }
  return named->records.front();
}

}  // namespace boardusers
