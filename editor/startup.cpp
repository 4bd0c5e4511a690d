#include "editor/startup.h"

#include <new>
#include <span>

#include "editor/backup.h"
#include "editor/config.h"
#include "editor/fatal_error.h"
#include "editor/private_menu.h"
#include "editor/protocol_names.h"
#include "editor/record_screen.h"
#include "editor/user_file_lock.h"
#include "platform/dos_colours.h"
#include "platform/errors.h"
#include "platform/record_file.h"
#include "shared/conference_files.h"
#include "shared/drive_hint.h"
#include "shared/file_presence.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"
#include "shared/user_file.h"

namespace editor {

namespace {

// The counts are 16-bit: a file too long for one is an overflow, and a
// table of no entries for a file that holds bytes cannot be made.
int16_t RecordCount(int64_t length, int64_t recordSize) {
  int64_t count = shared::RoundedCount(length, recordSize);
  if (count > 32767) throw platform::RunTimeError(platform::kOverflow);
  if (count == 0) throw platform::RunTimeError(platform::kSubscriptOutOfRange);
  return static_cast<int16_t>(count);
}

// A conference definition file: present (101), not empty (123), counted.
int16_t ConferenceCount(EditorState& st, shared::ConfKind kind) {
  const shared::ConfFileLayout& layout = shared::LayoutOf(kind);
  std::string path = BbsPath(st, layout.definitionFile);
  int64_t length;
  {
    // Only measured: a board whose definitions the sysop may not change
    // still starts.
    auto file = shared::OpenIfFileExists(path, static_cast<size_t>(layout.definitionSize), shared::IfRefused::Throw);
    if (!file) FatalError(st.con, kNoBoardFile);
    length = file->Length();
  }
  if (length == 0) FatalError(st.con, kEmptyConferenceFile);
  return RecordCount(length, layout.definitionSize);
}

// A path whose drive has no DOS_DRIVE_X ends on the screen of a path that
// is not there, as on DOS; the lines after the screen say which variable
// is missing.
void NoteUnmappedDrive(EditorState& st, std::string_view path) {
  for (std::string& line : shared::UnmappedDriveLines("corbiel", path)) st.con.NoteAfterScreen(std::move(line));
}

void CheckMainDirectory(EditorState& st) {
  std::string dir = ConfigLine(st, 2);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (!shared::DirExists(dir, shared::IfRefused::Throw)) {
    NoteUnmappedDrive(st, ConfigLine(st, 2));
    FatalError(st.con, kNoMainDirectory);
  }
}

// Steps 12 to 17: the user file named by entry 1 is there, is user data and
// not a program, ends in a whole record whose name starts with a letter;
// every user's protocol value is read.
void ReadUserFile(EditorState& st) {
  if (!shared::FileExists(st.UserFilePath, shared::IfRefused::Throw)) {
    NoteUnmappedDrive(st, st.UserFilePath);
    PathErrorScreen(st.con);
  }
  // Held from here (or from before the backup) to the end of the run.
  HoldUserFile(st);
  shared::UserFile& file = st.userFile;
  int64_t length = file.Length();
  st.UserCount = RecordCount(length, shared::UserRecord::kSize);
  st.UserProtocol.assign(st.UserCount + 1, 0);

  shared::UserRecord rec;
  file.ReadRecord(1, rec);
  if (rec.data()[0] == 'M' && rec.data()[1] == 'Z') ExecutableFileScreen(st.con);
  file.ReadRecord(st.UserCount, rec);
  if (!shared::EndsAUserFile(rec.data()[0])) FatalError(st.con, platform::kBadRecordLength);
  if (length % shared::UserRecord::kSize != 0) FatalError(st.con, platform::kBadRecordLength);

  // Many records to a read call: a board of 32,767 users would otherwise
  // cost as many calls at every start.
  shared::ForEachBatch(file, st.UserCount, [&](int64_t first, std::span<shared::UserRecord> part) {
    for (size_t k = 0; k < part.size(); ++k) st.UserProtocol[first + k] = part[k].Get(shared::fields::Protocol);
  });
}

// The lock is taken before start-up writes anything (the backup comes
// next), so that an editor that finds the board in use leaves it as it
// was. A user file that is not there, or that cannot be opened, is left to
// the checks further on, which show their screens in their order.
void LockUserFileFirst(EditorState& st) {
  std::string path = ConfigLine(st, 1);
  if (!shared::FileExists(path)) return;
  st.UserFilePath = path;
  try {
    HoldUserFile(st);
  } catch (const platform::RunTimeError&) {
    // Opened again, and failing again, where the user file is read.
  }
}

}  // namespace

void StartEditor(EditorState& st) {
  platform::Console& con = st.con;
  st.rnd.Seed(con.Timer());
  st.CommandLine = shared::CommandLineText(st.CommandLine);
  // The fatal-error handler is in force from here on: every failure unwinds
  // to RunEditorMain, which shows its screen. A file or directory that the
  // editor cannot do without and that is there, but closed to this
  // account, ends on "Permission denied", not on a screen that sends the
  // sysop to look for it.
  con.Cls();
  if (!shared::FileExists("CORBIEL.CFG", shared::IfRefused::Throw)) FatalError(st.con, kNoConfigFile);
  CheckMainDirectory(st);
  LockUserFileFirst(st);
  BackupUserFile(st);

  con.Cls();
  shared::CENTER(con, "Initializing....Please Wait....", 13, shared::RandomColour(st.rnd, 15));
  st.UserFilePath = ConfigLine(st, 1);

  st.FileConfCount = ConferenceCount(st, shared::ConfKind::File);
  st.MsgConfCount = ConferenceCount(st, shared::ConfKind::Msg);

  ReadUserFile(st);
  st.UserProtocolName.assign(st.UserCount + 1);
  st.UserNameTable.assign(st.UserCount + 1);

  LoadExtProtocolMenu(st);  // loaded even when the names are not built
  if (!st.HasSwitch("NOPROTO")) {
    shared::CENTER(con, "Loading User Protocol Data into Arrays....", 14, shared::RandomColour(st.rnd, 31));
    con.Locate(15, 30);
    con.Color(platform::kWhite, platform::kBlack);
    con.Print("Record #......:");
    ProtocolNamePass(st);
    con.Cls();
  }
}

void RunScreens(EditorState& st) {
  // The lists load their names the first time the menu opens, and keep
  // them for the run.
  ConfLists lists(st.FileConfCount, st.MsgConfCount);
  for (;;) {
    RecordScreen(st);
    PrivateConfigMenu({st.con, st.keyboard, st.userFile, st, st.UserNameTable, st.UserCount, BoardPathsOf(st), lists});
  }
}

void RunEditor(EditorState& st) {
  StartEditor(st);
  RunScreens(st);
}

namespace {

// The one place where the editor's ways out meet.
EditorEnd RunToEnd(EditorState& st, void (*run)(EditorState&)) {
  EditorEnd end;
  try {
    try {
      run(st);
    } catch (const platform::RunTimeError& e) {
      end.runTimeError = e.number();
      FatalError(st.con, e.number());
    } catch (const std::bad_alloc&) {
      FatalError(st.con, platform::kOutOfMemory);
    } catch (const platform::InputEnded&) {
      // No more keys can come: the session ends as the quit command ends it.
      st.con.Cls();
      end.inputEnded = true;
    }
  } catch (const platform::ProgramExit& e) {
    end.status = e.status;
  }
  return end;
}

}  // namespace

EditorEnd RunEditorToEnd(EditorState& st) { return RunToEnd(st, RunEditor); }
EditorEnd RunScreensToEnd(EditorState& st) { return RunToEnd(st, RunScreens); }

int RunEditorMain(platform::Console& con, const std::string& commandLine) {
  EditorState st(con);
  st.CommandLine = commandLine;
  return RunEditorToEnd(st).status;
}

}  // namespace editor
