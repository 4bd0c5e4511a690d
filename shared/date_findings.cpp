#include "shared/date_findings.h"

#include "shared/field_rules.h"
#include "shared/number_format.h"

namespace shared {

namespace {

// Dates are kept as MM/DD/YY. A two-digit year is 20YY when that is not
// after the current year, otherwise 19YY: comparing the two digits alone
// would make everybody born before 2000 "too young" and put every first call
// before 2000 after today. (A board clock still in the 1990s reads 99 as
// 1999, as the digits alone did.)
int64_t FullYear(int64_t yy, int64_t currentYear) { return 2000 + yy <= currentYear ? 2000 + yy : 1900 + yy; }

DateFindings CalendarFindings(const DateParts& d) {
  DateFindings found;
  found.month = d.month;
  found.day = d.day;
  found.badMonth = d.month > 12;
  found.badDay = d.day > 31;
  return found;
}

}  // namespace

Today TodayOf(std::string_view systemDate) {
  DateParts p = PartsOf(systemDate);
  return {p.month, p.day, WholeValue(systemDate.size() >= 4 ? systemDate.substr(systemDate.size() - 4) : systemDate)};
}

DateFindings BirthDateFindings(std::string_view date, const Today& today) {
  DateParts d = PartsOf(date);
  DateFindings found = CalendarFindings(d);
  found.tooYoung = today.year - FullYear(d.yy, today.year) <= 10;
  return found;
}

DateFindings FirstCallFindings(std::string_view date, const Today& today) {
  DateParts d = PartsOf(date);
  DateFindings found = CalendarFindings(d);
  if (found.badMonth) {
    found.badDay = false;
  } else if (!found.badDay) {
    int64_t year = FullYear(d.yy, today.year);
    found.afterToday = year > today.year || (year == today.year && d.month > today.month) ||
                       (year == today.year && d.month == today.month && d.day > today.day);
  }
  return found;
}

std::string MonthFinding(int64_t month) { return "A year does NOT have" + ConsoleNumber(month) + "months!!"; }

std::string DayFinding(int64_t day) { return "A month does NOT have" + ConsoleNumber(day) + "days!!"; }

std::vector<std::string> FindingTexts(const DateFindings& found) {
  std::vector<std::string> texts;
  if (found.badMonth) texts.push_back(MonthFinding(found.month));
  if (found.badDay) texts.push_back(DayFinding(found.day));
  if (found.tooYoung) texts.emplace_back(kTooYoung);
  if (found.afterToday) texts.emplace_back(kAfterToday);
  return texts;
}

}  // namespace shared
