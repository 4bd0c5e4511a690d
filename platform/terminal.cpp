#include "platform/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/plain_backend.h"
#include "platform/terminal_backend.h"

namespace platform {
namespace {

bool LocaleIsUtf8() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;
  bool utf8 = std::strcmp(nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  freelocale(loc);
  return utf8;
}

}  // namespace

int RunOnTerminal(const std::function<void(Console&)>& body, EndOfInput policy) {
  std::unique_ptr<Backend> backend;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    TerminalBackend::Options options;
    options.handleSignals = true;
    try {
      auto terminal = std::make_unique<TerminalBackend>(options);
      // Said before the first screen, so that it is still there above the
      // last one when the program ends.
      if (!terminal->note().empty()) std::fprintf(stderr, "%s\n", terminal->note().c_str());
      backend = std::move(terminal);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s; going on without the full screen.\n", e.what());
    }
  }
  if (!backend) backend = std::make_unique<PlainBackend>(stdin, stdout, LocaleIsUtf8());

  Console console(*backend, policy);
  int status = 0;
  std::string failure;
  try {
    body(console);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const InputEnded&) {
    status = 0;  // the keys ran out: the session is over
  } catch (const std::exception& e) {
    status = 1;
    failure = e.what();
  } catch (...) {
    status = 1;
    failure = "an unexpected failure";
  }
  // The screen as it stands is left for the user on every way out.
  console.Finish();
  backend.reset();
  for (const std::string& note : console.notesAfterScreen()) std::fprintf(stderr, "%s\n", note.c_str());
  if (!failure.empty()) std::fprintf(stderr, "Stopped by %s.\n", failure.c_str());
  return status;
}

}  // namespace platform
