#pragma once
#include <string>

namespace shared {

// The message text of a run-time error number.
std::string ERRHNDL(int number);

}  // namespace shared
