#pragma once
// The unexpected-error screens of the editor and of the fixer, as a test
// finds them on the screen a run ended on.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace testsupport {

// The editor's: its heading, "Error Number" with the number, the message.
::testing::AssertionResult ShowsUnexpectedError(const platform::Screen& s, int number, const std::string& message);
// The fixer's: "Error Code..:" with the number, "Error Description..:" with
// the message.
::testing::AssertionResult ShowsFixerUnexpectedError(const platform::Screen& s, int number,
                                                     const std::string& message);

}  // namespace testsupport
