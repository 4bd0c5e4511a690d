/*
 * Turns what a command was given into a record number. An argument made only of digits is taken as
 * a number and never tried as a name; anything else is converted to code page 437, name-cased,
 * trimmed and compared with the stored names. Each failure writes its message to err and returns
 * nothing.
 */
#include "admin/user_choice.h"

#include <algorithm>
#include <string>

#include "admin/messages.h"
#include "admin/text_output.h"
#include "shared/namecas2.h"
#include "shared/text_rules.h"

namespace boardusers {

namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<int64_t> ChooseUser(const shared::UserFile& file, std::string_view fileName, std::string_view user,
                                  std::ostream& err) {
  int64_t count = file.Count();
  if (AllDigits(user)) {
    // More digits than any record number has are out of range as well.
    std::string_view digits = user.substr(std::min(user.find_first_not_of('0'), user.size()));
    // Nine digits at most reach stoll, so it cannot overflow; "000" strips to nothing and becomes
    // 0, which the range test refuses.
    int64_t n = digits.size() > 9 ? -1 : (digits.empty() ? 0 : std::stoll(std::string(digits)));
    if (n >= 1 && n <= count) return n;
    Complain(err, fileName, "no record " + std::string(user) + " (the file holds records 1 to " + std::to_string(count) + ")");
    return std::nullopt;
  }
  auto bytes = Cp437FromUtf8(user);
  if (!bytes) {
    Complain(err, fileName, "the name \"" + std::string(user) + "\" has a character the board's code page has not");
    return std::nullopt;
  }
  std::string sought = shared::TrimBlanks(shared::NAMECAS2(*bytes));
  std::optional<int64_t> found;
  // Testing found on every record keeps the lowest match when a name occurs twice, even across
  // batches.
  shared::ForEachBatch(file, count, [&](int64_t first, auto recs) {
    for (size_t k = 0; k < recs.size() && !found; ++k)
      if (recs[k].FieldView(shared::fields::Name) == sought) found = first + static_cast<int64_t>(k);
  });
  if (!found) Complain(err, fileName, "User NOT Found: \"" + Utf8FromCp437(sought) + "\"");
  return found;
}

}  // namespace boardusers
