#pragma once
// The demo board's file areas, message conferences, the private ones'
// access files and the external protocol menu.
#include <string>
#include <vector>

#include "tools/mkboard/demo_random.h"

namespace mkboard {

struct DemoConference {
  int number;            // record number in its definition file
  std::string name;
  int16_t privateFlag;   // only 1 makes it private
  bool hasAccessFile;
};

const std::vector<DemoConference>& FileAreas();
const std::vector<DemoConference>& MsgConferences();

// The conferences of a board of another size: count > 0 keeps the first
// count of the demo's own list and numbers plain names past its end (up to
// the 9,999 that access file names allow); count 0 keeps the list as it is.
// allPrivate makes every one private, each with its access file, as on the
// largest board the editor has to serve.
std::vector<DemoConference> SizedConferences(const std::vector<DemoConference>& demo, int count, bool allPrivate,
                                             const std::string& plainName);

// Definition files: FAREA.DAT (512-byte records), MCONF.DAT (100-byte).
std::string FileAreaFile(const std::vector<DemoConference>& areas = FileAreas());
std::string MsgConfFile(const std::vector<DemoConference>& confs = MsgConferences());

// One record per user: 2 bytes for a file area, 8 for a message conference.
// The sysop (record 1) may enter everything.
std::string FileAccessFile(int users, DemoRandom& rng);
std::string MsgAccessFile(int users, DemoRandom& rng);

// NWORK\EXTPROT.MNU, lines ended by CR LF.
std::string ExtProtocolMenu();

}  // namespace mkboard
