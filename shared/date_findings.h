#pragma once
// What the date editors find wrong in a date that has the form MM/DD/YY,
// judged against the system date: a month or a day no calendar has, a
// birth too recent, a first call after today.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

struct Today {
  int64_t month, day, year;  // year in full
};
// The system date is written MM-DD-YYYY.
Today TodayOf(std::string_view systemDate);

struct DateFindings {
  int64_t month = 0, day = 0;  // as the date gives them
  bool badMonth = false, badDay = false, tooYoung = false, afterToday = false;
  bool any() const { return badMonth || badDay || tooYoung || afterToday; }
};
// A birth date: every finding that holds, all of them shown at once.
DateFindings BirthDateFindings(std::string_view date, const Today& today);
// A first call: only the first finding that holds, of the month, the day
// and a date after today. Today itself is no finding.
DateFindings FirstCallFindings(std::string_view date, const Today& today);

std::string MonthFinding(int64_t month);
std::string DayFinding(int64_t day);
inline constexpr std::string_view kTooYoung = "I Didn't think you were THAT young!!";
inline constexpr std::string_view kAfterToday = "The caller CANNOT have called AFTER TODAY!!";
// The texts of the findings that hold, in the order the editor shows them.
std::vector<std::string> FindingTexts(const DateFindings& findings);

}  // namespace shared
