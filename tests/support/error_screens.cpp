/*
 * Checks an error screen piece by piece, each at a fixed row, column and colour, and returns the
 * first mismatch so that the failure names the piece that is wrong.
 */
#include "support/error_screens.h"

#include "shared/number_format.h"
#include "support/test_support.h"

namespace testsupport {

::testing::AssertionResult ShowsUnexpectedError(const platform::Screen& s, int number, const std::string& message) {
  if (auto r = HasText(s, 2, 1, "UNEXPECTED ERROR!! Please report the following information to the author:", 15); !r)
    return r;
  if (auto r = HasText(s, 3, 1, "Error Number " + shared::ConsoleNumber(number), 9); !r) return r;
  if (auto r = HasText(s, 4, 1, "Error Message: ", 14); !r) return r;
  // The label's 15 characters fill columns 1 to 15, so the message starts at 16.
  return HasText(s, 4, 16, message, 2);
}

::testing::AssertionResult ShowsFixerUnexpectedError(const platform::Screen& s, int number,
                                                     const std::string& message) {
  if (auto r = HasText(s, 4, 6, "Error Code..:", 8); !r) return r;
  if (auto r = HasText(s, 4, 19, shared::ConsoleNumber(number), 14); !r) return r;
  if (auto r = HasText(s, 5, 6, "Error Description..: ", 9); !r) return r;
  // The label takes 21 characters from column 6, which puts the description at 27.
  return HasText(s, 5, 27, message, 14);
}

}  // namespace testsupport
