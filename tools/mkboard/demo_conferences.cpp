#include "tools/mkboard/demo_conferences.h"

#include <algorithm>
#include <cstdio>

#include "tools/board_builder/board_builder.h"

namespace mkboard {

using boardbuilder::Kind;
using boardbuilder::LayoutOf;
using boardbuilder::Put16;
using boardbuilder::Put32;

namespace {

// The name with its NUL; what follows the NUL is left as the caller made it.
void PutName(std::string& rec, size_t at, const std::string& name) {
  rec.replace(at, name.size(), name);
  rec[at + name.size()] = '\0';
}

// Access for user n: the sysop (record 1) may enter everything; the others
// mostly no or yes, now and then a value the board left undetermined.
int16_t DemoAccess(int n, DemoRandom& rng) {
  return n == 1 ? 1 : (rng.Chance(8) ? 2 : static_cast<int16_t>(rng.Chance(35) ? 1 : 0));
}

}  // namespace

// Enough private areas that the list needs a second page; a few flags that
// are neither 0 nor 1 (not private); and one private area whose access file
// the board never made.
const std::vector<DemoConference>& FileAreas() {
  static const std::vector<DemoConference> areas = {
      {1, "General Files", 0, false},           {2, "Sysop Files", 1, true},
      {3, "Utilities", 0, false},               {4, "Communications", 0, false},
      {5, "Games - Arcade", 0, false},          {6, "Beta Test Area", 1, true},
      {7, "Registered Users", 1, true},         {8, "Graphics & GIFs", 0, false},
      {9, "Programming - C", 0, false},         {10, "Programming - Pascal", 0, false},
      {11, "Co-Sysop Uploads", 1, true},        {12, "Adults Only (18+)", 1, true},
      {13, "Windows 3.1", 0, false},            {14, "OS/2 Files", 0, false},
      {15, "Network Mail Packets", 1, true},    {16, "Shareware Authors", 1, true},
      {17, "Music & MODs", 0, false},           {18, "Business & Finance", 2, false},
      {19, "Ham Radio", 0, false},              {20, "Door Game Beta", 1, true},
      {21, "New Uploads (Unchecked)", 1, true}, {22, "Virus Scanners", 0, false},
      {23, "Text Files", 0, false},             {24, "Staff Only", 1, true},
      {25, "Archive of Old Files", 1, false},   {26, "Genealogy", -1, false},
      {27, "Educational", 0, false},            {28, "Moderator Tools", 1, true},
      {29, "Donors Area", 1, true},             {30, "Hardware Drivers", 0, false},
      {31, "Vendor Support", 1, true},
  };
  return areas;
}

const std::vector<DemoConference>& MsgConferences() {
  static const std::vector<DemoConference> confs = {
      {1, "Main Board", 0, false},        {2, "Sysop Chat", 1, true},       {3, "Tech Support", 0, false},
      {4, "For Sale/Wanted", 0, false},   {5, "Beta Testers", 1, true},     {6, "Net Mail", 0, false},
      {7, "Registered Users", 1, true},   {8, "Politics", 0, false},        {9, "Staff Lounge", 1, true},
      {10, "Programmers", 0, false},      {11, "Ham Radio", 2, false},      {12, "Moderators", 1, false},
      {13, "Games", 0, false},            {14, "Donors", 1, true},          {15, "Writers Workshop", 0, false},
  };
  return confs;
}

std::vector<DemoConference> SizedConferences(const std::vector<DemoConference>& demo, int count, bool allPrivate,
                                             const std::string& plainName) {
  std::vector<DemoConference> out = demo;
  if (count > 0) {
    out.resize(std::min(out.size(), static_cast<size_t>(count)));
    for (int k = static_cast<int>(out.size()) + 1; k <= count; ++k)
      out.push_back({k, plainName + " " + std::to_string(k), 0, false});
  }
  if (allPrivate)
    for (auto& c : out) {
      c.privateFlag = 1;
      c.hasAccessFile = true;
    }
  return out;
}

std::string FileAreaFile(const std::vector<DemoConference>& areas) {
  const boardbuilder::ConferenceLayout& layout = LayoutOf(Kind::FileArea);
  std::string out;
  out.reserve(areas.size() * layout.definitionSize);
  for (const auto& a : areas) {
    std::string rec = boardbuilder::DefinitionRecord(Kind::FileArea, {a.privateFlag, ""});
    // A renamed area keeps the tail of its older, longer name behind the
    // NUL, as the board's own editor leaves it.
    if (a.number == 2) PutName(rec, layout.nameAt, "Sysop Files Old Uploads Archive");
    PutName(rec, layout.nameAt, a.name);
    // The board's own fields behind the name: the area's directory.
    char path[48];
    std::snprintf(path, sizeof path, "C:\\DUNVIK\\FILES\\AREA%02d\\", a.number);
    PutName(rec, layout.nameAt + boardbuilder::kConfNameSize, path);
    out += rec;
  }
  return out;
}

std::string MsgConfFile(const std::vector<DemoConference>& confs) {
  std::vector<boardbuilder::Conference> defs;
  defs.reserve(confs.size());
  for (const auto& c : confs) defs.push_back({c.privateFlag, c.name});
  return boardbuilder::DefinitionFile(Kind::MsgConf, defs);
}

std::string FileAccessFile(int users, DemoRandom& rng) {
  std::vector<int16_t> access;
  access.reserve(static_cast<size_t>(users));
  for (int n = 1; n <= users; ++n) access.push_back(DemoAccess(n, rng));
  return boardbuilder::AccessFile(Kind::FileArea, access);
}

std::string MsgAccessFile(int users, DemoRandom& rng) {
  const boardbuilder::ConferenceLayout& layout = LayoutOf(Kind::MsgConf);
  std::string out(static_cast<size_t>(users) * layout.accessSize, '\0');
  for (int n = 1; n <= users; ++n) {
    size_t at = static_cast<size_t>(n - 1) * layout.accessSize;
    int16_t access = DemoAccess(n, rng);
    // The bytes around the access word are the board's (the last message
    // read and its flags); they are filled so that a tool that drops them shows.
    Put16(out, at, static_cast<int16_t>(rng.Between(0, 32767)));
    Put16(out, at + layout.accessAt, access);
    Put32(out, at + 4, rng.Between(0, 250000));
  }
  return out;
}

// Key letter, one character passed over, the name up to the first comma,
// then what the board needs to run the protocol. The Z line gives the
// built-in protocol the name of the driver this board uses.
std::string ExtProtocolMenu() {
  static const char* const kLines[] = {
      "B BiModem,BIMODEM.BAT,Bidirectional,Batch",
      "H HS/Link,HSLINK.BAT,Bidirectional,Batch",
      "J Jmodem,JMODEM.BAT,Single",
      "Z Zmodem (DSZ),DSZ.BAT,Batch",
      "L Lynx,LYNX.BAT,Batch",
      "P Puma,PUMA.BAT,Batch",
      "S SEAlink,CLINK.BAT,Single",
  };
  std::string out;
  for (const char* line : kLines) out += std::string(line) + "\r\n";
  return out;
}

}  // namespace mkboard
