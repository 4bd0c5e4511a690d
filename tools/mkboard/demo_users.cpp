#include "tools/mkboard/demo_users.h"

#include <cstdio>
#include <functional>
#include <string>

#include "shared/namecas2.h"

namespace mkboard {

using namespace shared::fields;
using shared::UserRecord;

namespace {

// Written the way callers typed them at logon; the board's name case is
// applied afterwards, as the board itself stores names.
const std::vector<std::string> kFirstNames = {
    "james",  "john",    "robert",  "michael", "william", "david",    "richard", "joseph",  "thomas",
    "charles", "daniel", "matthew", "anthony", "mark",    "donald",   "steven",  "paul",    "andrew",
    "joshua", "kenneth", "kevin",   "brian",   "george",  "timothy",  "ronald",  "edward",  "jason",
    "jeffrey", "ryan",   "gary",    "eric",    "stephen", "larry",    "justin",  "scott",   "frank",
    "mary",   "patricia", "jennifer", "linda",  "barbara", "elizabeth", "susan",  "jessica", "sarah",
    "karen",  "nancy",   "lisa",    "betty",   "margaret", "sandra",  "ashley",  "dorothy", "kimberly",
    "emily",  "donna",   "michelle", "carol",  "amanda",  "melissa",  "deborah", "rebecca", "laura",
    "cynthia", "kathleen", "amy",   "angela",  "shirley", "brenda",   "pamela",  "nicole",  "christopher"};

const std::vector<std::string> kSurnames = {
    "smith",    "johnson",  "williams", "brown",     "jones",     "garcia",   "miller",   "davis",
    "rodriguez", "martinez", "hernandez", "lopez",   "gonzalez",  "wilson",   "anderson", "thomas",
    "taylor",   "moore",    "jackson",  "martin",    "lee",       "perez",    "thompson", "white",
    "harris",   "sanchez",  "clark",    "ramirez",   "lewis",     "robinson", "walker",   "young",
    "allen",    "king",     "wright",   "scott",     "torres",    "nguyen",   "hill",     "flores",
    "green",    "adams",    "nelson",   "baker",     "hall",      "rivera",   "campbell", "mitchell",
    "carter",   "roberts",  "o'brien",  "mcdonald",  "van der berg", "st. clair", "fitzpatrick",
    "kowalski", "schneider", "oconnell", "macgregor", "delacroix", "petersen", "yamamoto", "okafor",
    "lindqvist", "brennan", "castellano", "drummond", "hawthorne", "whitaker", "zimmerman"};

// City and state as a caller types them; stored in the board's name case.
const std::vector<std::string> kPlaces = {
    "springfield, il", "columbus, oh",    "austin, tx",       "portland, or",     "boise, id",
    "tulsa, ok",       "omaha, ne",       "des moines, ia",   "raleigh, nc",      "richmond, va",
    "albany, ny",      "buffalo, ny",     "trenton, nj",      "hartford, ct",     "providence, ri",
    "burlington, vt",  "concord, nh",     "augusta, me",      "dover, de",        "baltimore, md",
    "pittsburgh, pa",  "erie, pa",        "toledo, oh",       "flint, mi",        "grand rapids, mi",
    "madison, wi",     "green bay, wi",   "duluth, mn",       "fargo, nd",        "sioux falls, sd",
    "wichita, ks",     "topeka, ks",      "little rock, ar",  "baton rouge, la",  "jackson, ms",
    "mobile, al",      "savannah, ga",    "tallahassee, fl",  "st. petersburg, fl", "knoxville, tn",
    "lexington, ky",   "charleston, wv",  "cheyenne, wy",     "billings, mt",     "santa fe, nm",
    "tucson, az",      "reno, nv",        "salt lake city, ut", "sacramento, ca", "fresno, ca",
    "anchorage, ak",   "honolulu, hi",    "colorado springs, co", "el paso, tx",  "san antonio, tx"};

const std::vector<std::string> kPasswordWords = {
    "eagle",  "modem",   "falcon", "zephyr",  "dragon", "tango",  "rocket", "summer", "winter",
    "maple",  "granite", "cobalt", "pepper",  "violet", "thunder", "harbor", "comet",  "walrus",
    "banjo",  "quasar",  "nimbus", "saturn",  "pixel",  "binary", "kernel", "vortex", "marble"};

// The protocols callers pick at the board: the built-in five, none, the
// external ones that the demo's protocol menu lists, and a key the menu
// does not list, which shows as undetectable.
const std::vector<int16_t> kProtocols = {'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Y', 'Y', 'G', 'X', 'X',
                                         'K', 'K', 0,   0,   'B', 'H', 'J', 'Q'};

const std::vector<int16_t> kSecurityLevels = {10, 10, 20, 20, 20, 20, 30, 30, 50, 50, 100, 0};

std::string TwoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The operands of + are evaluated in no set order, and compilers differ in
// the order they take: every number of a text is drawn in a statement of
// its own, so that a seed gives the same board whatever compiled mkboard.
// They are drawn last part first, the order the demo boards have always had.

// A day that every month has, so no date is impossible.
std::string Date(DemoRandom& rng, int firstYear, int lastYear, char sep) {
  const int year = rng.Between(firstYear, lastYear) % 100;
  const int day = rng.Between(1, 28);
  const int month = rng.Between(1, 12);
  return TwoDigits(month) + sep + TwoDigits(day) + sep + TwoDigits(year);
}

std::string Phone(DemoRandom& rng) {
  const int line = rng.Between(1000, 9999);
  const int exchange = rng.Between(200, 999);
  const int area = rng.Between(201, 989);
  return std::to_string(area) + "-" + std::to_string(exchange) + "-" + std::to_string(line);
}

// A last call on a day of 1995, at a minute of the day.
std::string LastCallTime(DemoRandom& rng) {
  const int minute = rng.Between(0, 59);
  const int hour = rng.Between(0, 23);
  return Date(rng, 1995, 1995, '-') + " " + TwoDigits(hour) + ":" + TwoDigits(minute);
}

std::string MakePassword(DemoRandom& rng) {
  std::string word = rng.Pick(kPasswordWords);
  if (rng.Chance(60)) word += std::to_string(rng.Between(1, 999));
  return shared::NAMECAS2(word);
}

std::string CallerName(DemoRandom& rng) {
  std::string name = rng.Pick(kFirstNames);
  if (rng.Chance(20)) name += std::string(" ") + static_cast<char>('a' + rng.Below(26));
  name += " " + rng.Pick(kSurnames);
  if (rng.Chance(3)) name += rng.Chance(50) ? " jr" : (rng.Chance(50) ? " ii" : " iii");
  // The editor takes at most 30 characters for a name.
  if (name.size() > 30) name.resize(30);
  return shared::NAMECAS2(name);
}

// An everyday caller; a few carry the odd values that boards collect over
// the years, so a large board has them scattered through it too.
UserRecord Caller(DemoRandom& rng) {
  UserRecord rec;
  // Bytes that neither program interprets still hold something, as they do
  // on a board that has run for years, so a tool that clobbers them shows.
  for (auto range : {Reserved124, Reserved139, Reserved151, Reserved189})
    for (int i = 0; i < range.size; ++i) rec.data()[range.offset + i] = rng.Byte();

  rec.StoreText(Name, CallerName(rng));
  rec.StoreText(Password, rng.Chance(2) ? std::string() : MakePassword(rng));
  rec.StoreText(Address, shared::NAMECAS2(rng.Pick(kPlaces)));
  rec.StoreText(PhoneNumber, Phone(rng));
  rec.StoreText(BirthDate, Date(rng, 1930, 1979, '/'));
  rec.StoreText(FirstCallDate, Date(rng, 1988, 1994, '/'));
  if (rng.Chance(3)) {
    rec.StoreText(LastCall, "");  // never completed a call
  } else {
    rec.StoreText(LastCall, LastCallTime(rng));
  }
  rec.Set(SecurityLevel, rng.Pick(kSecurityLevels));
  int16_t calls = static_cast<int16_t>(rng.Chance(50) ? rng.Between(1, 40) : rng.Between(1, 2500));
  if (rng.Chance(4)) calls = static_cast<int16_t>(rng.Between(-3, 0));
  rec.Set(CallCount, calls);
  rec.Set(TimeLeftToday, static_cast<int16_t>(rng.Chance(5) ? rng.Between(-60, -1) : rng.Between(0, 90)));
  rec.Set(Protocol, rng.Pick(kProtocols));
  rec.Set(HelpLevel, static_cast<int16_t>(rng.Chance(1) ? 5 : rng.Between(0, 2)));
  rec.Set(LockedOut, static_cast<int16_t>(rng.Chance(2) ? 1 : 0));
  rec.Set(Deleted, static_cast<int16_t>(rng.Chance(3) ? 1 : 0));
  rec.Set(NetStatus, static_cast<int16_t>(rng.Chance(1) ? 2 : rng.Between(0, 1)));
  int32_t uploads = rng.Chance(40) ? 0 : rng.Between(1, 300);
  int32_t downloads = rng.Between(0, 1500);
  rec.Set(UploadCount, uploads);
  rec.Set(DownloadCount, downloads);
  rec.Set(KilobytesUploaded, uploads * rng.Between(20, 900));
  rec.Set(KilobytesDownloaded, downloads * rng.Between(20, 900));
  rec.Set(MessageCount, rng.Chance(30) ? 0 : rng.Between(1, 4000));
  rec.Set(DefaultEditor, static_cast<int16_t>(rng.Chance(1) ? 7 : rng.Between(0, 2)));
  rec.Set(ChatStatus, static_cast<int16_t>(rng.Chance(1) ? -1 : rng.Between(0, 1)));
  return rec;
}

void Sysop(UserRecord& rec) {
  rec.StoreText(Name, "Sysop");
  rec.StoreText(Password, "Dunvik");
  rec.Set(SecurityLevel, 255);
  rec.Set(CallCount, 1843);
  rec.Set(TimeLeftToday, 999);
  rec.Set(HelpLevel, 2);
  rec.Set(LockedOut, 0);
  rec.Set(Deleted, 0);
  rec.Set(NetStatus, 1);
  rec.Set(DefaultEditor, 2);
  rec.Set(ChatStatus, 0);
  rec.Set(Protocol, 'Z');
}

using Tweak = std::function<void(UserRecord&)>;

// Each of records 2 onward shows some of the values that the editor and the
// fixer must cope with; together they hold every odd value of every coded
// field, so even a small board shows them all.
const std::vector<Tweak>& Showcase() {
  static const std::vector<Tweak> tweaks = {
      [](UserRecord& r) { r.Set(CallCount, 0); r.Set(HelpLevel, 5); r.Set(Protocol, 'X'); },
      [](UserRecord& r) {
        r.StoreText(Name, shared::NAMECAS2("maximilian bartholomew huntley"));
        r.Set(CallCount, -5);
        r.Set(NetStatus, 2);
        r.Set(Protocol, 'K');
      },
      [](UserRecord& r) { r.StoreText(Password, ""); r.Set(DefaultEditor, 7); r.Set(Protocol, 'Y'); },
      [](UserRecord& r) {
        r.Set(ChatStatus, -1);
        r.Set(LockedOut, 1);
        r.StoreText(LastCall, "");
        r.Set(Protocol, 'G');
      },
      [](UserRecord& r) { r.Set(Deleted, 1); r.Set(CallCount, -32768); r.Set(Protocol, 'B'); },
      [](UserRecord& r) {
        r.StoreText(Name, shared::NAMECAS2("reginald t abernathy-moore iii"));
        r.Set(Protocol, 0);
        r.Set(TimeLeftToday, -15);
      },
      [](UserRecord& r) { r.Set(Protocol, 'Q'); r.Set(LockedOut, 2); r.Set(Deleted, 2); },
      [](UserRecord& r) {
        r.StoreText(Name, shared::NAMECAS2("elizabeth montgomery-fairbanks"));
        r.Set(SecurityLevel, 32767);
        r.Set(CallCount, 32767);
        r.Set(TimeLeftToday, -32767);
        r.Set(Protocol, 'Z');
      },
      [](UserRecord& r) {
        r.StoreText(Password, shared::NAMECAS2("correcthorse123"));
        r.StoreText(Address, shared::NAMECAS2("north little rock heights, ar"));
        r.Set(UploadCount, 2147483647);
        r.Set(KilobytesDownloaded, -1);
        r.Set(Protocol, 'H');
      },
      // Two callers of one name: their index keys are equal.
      [](UserRecord& r) { r.StoreText(Name, "John Smith"); r.Set(Protocol, 'J'); },
      [](UserRecord& r) { r.StoreText(Name, "John Smith"); r.Set(CallCount, 0); r.Set(Deleted, 1); },
      [](UserRecord& r) { r.StoreText(LastCall, ""); r.StoreText(Password, ""); r.Set(CallCount, -1); },
  };
  return tweaks;
}

}  // namespace

std::vector<UserRecord> MakeUsers(int count, DemoRandom& rng) {
  std::vector<UserRecord> users;
  users.reserve(static_cast<size_t>(count));
  const auto& showcase = Showcase();
  for (int n = 1; n <= count; ++n) {
    UserRecord rec = Caller(rng);
    if (n == 1) {
      Sysop(rec);
    } else if (static_cast<size_t>(n - 2) < showcase.size()) {
      showcase[static_cast<size_t>(n - 2)](rec);
    }
    users.push_back(rec);
  }
  return users;
}

}  // namespace mkboard
