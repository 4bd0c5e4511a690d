#include "tools/mkboard/demo_conferences.h"

#include <algorithm>
#include <cstdio>

namespace mkboard {

namespace {

void Put16(std::string& rec, size_t at, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  rec[at] = static_cast<char>(u & 0xFF);
  rec[at + 1] = static_cast<char>(u >> 8);
}

void Put32(std::string& rec, size_t at, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (size_t i = 0; i < 4; ++i) rec[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The name with its NUL; what follows the NUL is left as the caller made it.
void PutName(std::string& rec, size_t at, const std::string& name) {
  rec.replace(at, name.size(), name);
  rec[at + name.size()] = '\0';
}

std::string AccessName(char prefix, int number, const char* extension) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%04d%s", prefix, number, extension);
  return buf;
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
  std::string out;
  out.reserve(areas.size() * 512);
  for (const auto& a : areas) {
    std::string rec(512, '\0');
    Put16(rec, 4, a.privateFlag);
    // A renamed area keeps the tail of its older, longer name behind the
    // NUL, as the board's own editor leaves it.
    if (a.number == 2) PutName(rec, 6, "Sysop Files Old Uploads Archive");
    PutName(rec, 6, a.name);
    char path[48];
    std::snprintf(path, sizeof path, "C:\\DUNVIK\\FILES\\AREA%02d\\", a.number);
    PutName(rec, 47, path);
    out += rec;
  }
  return out;
}

std::string MsgConfFile(const std::vector<DemoConference>& confs) {
  std::string out;
  out.reserve(confs.size() * 100);
  for (const auto& c : confs) {
    std::string rec(100, '\0');
    Put16(rec, 10, c.privateFlag);
    PutName(rec, 12, c.name);
    out += rec;
  }
  return out;
}

std::string FileAccessName(int number) { return AccessName('F', number, ".USR"); }
std::string MsgAccessName(int number) { return AccessName('M', number, ".LMR"); }

std::string FileAccessFile(int users, DemoRandom& rng) {
  std::string out(static_cast<size_t>(users) * 2, '\0');
  for (int n = 1; n <= users; ++n) {
    // Mostly no or yes; now and then a value the board left undetermined.
    int16_t access = n == 1 ? 1 : (rng.Chance(8) ? 2 : static_cast<int16_t>(rng.Chance(35) ? 1 : 0));
    Put16(out, static_cast<size_t>(n - 1) * 2, access);
  }
  return out;
}

std::string MsgAccessFile(int users, DemoRandom& rng) {
  std::string out(static_cast<size_t>(users) * 8, '\0');
  for (int n = 1; n <= users; ++n) {
    size_t at = static_cast<size_t>(n - 1) * 8;
    int16_t access = n == 1 ? 1 : (rng.Chance(8) ? 2 : static_cast<int16_t>(rng.Chance(35) ? 1 : 0));
    // The bytes around the access word are the board's (the last message
    // read and its flags); they are filled so that a tool that drops them shows.
    Put16(out, at, static_cast<int16_t>(rng.Between(0, 32767)));
    Put16(out, at + 2, access);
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
