// EXTPROT.MNU of any bytes: the menu loads at most its first 15 lines, each
// without its line end; every protocol value gets the built-in name or a
// name taken from one line of the menu that begins with that value, with no
// comma in it; the pass over the users names each as a single lookup does,
// and once the menu is gone only the built-in names are given.
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "editor/protocol_names.h"
#include "platform/scripted_backend.h"
#include "support/board.h"
#include "support/checks.h"

using namespace fuzzsupport;

namespace {

// The built-in protocols as the board offers them: the key letter that
// chooses one, whose character code a user record stores, and its name.
// Stated here by letter, on their own and not taken from the code under
// test, so that a wrong name or code there fails the target.
struct BuiltInProtocol {
  char key;
  const char* name;
};
constexpr BuiltInProtocol kBuiltIn[] = {
    {'X', "Xmodem"}, {'K', "Xmodem-1K"}, {'Y', "Ymodem"}, {'G', "Ymodem-G"}, {'Z', "Zmodem"},
};

std::string BuiltIn(int value) {
  if (value == 0) return "No Default";  // the user chose none
  for (const BuiltInProtocol& p : kBuiltIn)
    if (value == p.key) return p.name;
  return "Undetectable";
}

bool FromMenuLine(const std::string& menu, int value, const std::string& name) {
  if (value < 0 || value > 255) return false;
  if (name.find(',') != std::string::npos || name.find('\n') != std::string::npos) return false;
  for (size_t start = 0; start < menu.size(); start = menu.find('\n', start) + 1) {
    // A line too short to hold a name gives the empty one.
    if (static_cast<uint8_t>(menu[start]) == value &&
        (name.empty() || (start + 2 + name.size() <= menu.size() && menu.compare(start + 2, name.size(), name) == 0)))
      return true;
    if (menu.find('\n', start) == std::string::npos) break;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteSeedsIfAsked({DefaultBoard().at(kMenuFile), "Z Zed Modem\nX Without Comma\r\n\x1aY After End\r\n",
                     "\r\nQ Never,\r\n", "\x01\x02,\n\xff\xfe name,x\n"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string menu(reinterpret_cast<const char*>(data), size);
  ResetTo({{kMenuFile, menu}});
  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.ConfigRead = true;
  st.ConfigEntries[2] = kMainDirDos;
  std::string path = std::string(kMainDirDos) + "NWORK\\EXTPROT.MNU";

  editor::LoadExtProtocolMenu(st);
  Require(st.ExtProtocolLine.size() <= 16, "more than 15 menu lines loaded");
  for (size_t i = 1; i < st.ExtProtocolLine.size(); ++i) {
    const std::string& line = st.ExtProtocolLine[i];
    Require(line.find('\n') == std::string::npos, "a menu line kept its line end");
    Require(menu.find(line) != std::string::npos, "a menu line that the file does not hold");
  }

  std::vector<int16_t> values;
  for (int v = -1; v <= 256; ++v) values.push_back(static_cast<int16_t>(v));
  values.push_back(32767);
  values.push_back(-32768);
  st.UserCount = static_cast<int16_t>(values.size());
  st.UserProtocol.assign(values.size() + 1, 0);
  for (size_t i = 0; i < values.size(); ++i) st.UserProtocol[i + 1] = values[i];
  st.UserProtocolName.assign(values.size() + 1, "");
  editor::ProtocolNamePass(st);
  for (size_t i = 0; i < values.size(); ++i) {
    std::string name = editor::ProtocolNameOf(st, path, values[i]);
    Require(name == BuiltIn(values[i]) || FromMenuLine(menu, values[i], name),
            "a protocol name from nowhere for " + std::to_string(values[i]) + ": " + name);
    Require(st.UserProtocolName[i + 1] == name, "the pass named a protocol unlike a single lookup");
  }
  RequireScreenInBounds(con.screen());

  ResetTo({});
  for (int16_t v : values) Require(editor::ProtocolNameOf(st, path, v) == BuiltIn(v), "a name from a menu that is gone");
  return 0;
}
