// The start of the program: folder settings, data-folder preparation with the base data shipped
// in the program folder's "Kihon", and the splash window.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace KELMAR {

// Fills the six folder globals from "SETFOLDER.Ini" (defaults for missing or empty keys);
// true when the file exists.
bool ReadFolderSettings();
// Writes all six defaults into "SETFOLDER.Ini".
void WriteDefaultFolderSettings();

}  // namespace KELMAR

namespace MduMAStartup {

// Receives the progress texts of the base-data installation (the splash's message line).
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void DispMsg(const std::string& text) = 0;
};

// The running program's version as twelve digits: major, minor and revision in four digits each.
std::string ProgramVersionStamp();

// Creates the missing data folders, installs the base data and runs the start-up upgrades.
// False when the program must end (its "Kihon" folder is missing).
bool PrepareDataFolders(ProgressSink* progress);
// Creates each missing folder among the data root, valuation root, master, sentence-master and
// unified-code folders; true when all exist afterwards.
bool CreateDataFolders();
// A data folder of the folder settings that this user may not enter or write (an office's shared
// folder of a group the user is not in, or not yet: a group given takes effect at the next login)
// is said with its group and what to do, and this start uses the default folder in its place; the
// settings stay as they are. PrepareDataFolders begins with it.
void UseDefaultsForFoldersOutOfReach();
// Says which masters holding the office's personal data the start encrypted now
// (KELMAR::ProtectPersonalDataMasters); nothing when none. PrepareDataFolders runs both after the
// masters' upgrades.
void TellPersonalDataMastersProtected(const std::vector<std::string>& files);
// Installs the five start-up sub-folders of "Kihon"; false (after the message) when "Kihon" is missing.
bool InstallBaseData(ProgressSink* progress);
// -1 when the target is current or was brought up to date; 0 when the source is missing, the
// target cannot be created or not every file could be copied (after a message; with `incomplete`
// given, an unfinished target is added there instead, for one message about them all). The stamp
// is written only when every file is in place; an unfinished installation is finished by the next
// call, which removes nothing again.
int InstallBaseDataFolder(const std::string& source, const std::string& name, ProgressSink* progress,
                          std::vector<std::string>* incomplete = nullptr);
// Copies the MDB, CRF and INI files of the source that the target lacks; never overwrites. 0 when
// the target holds every one afterwards, else how many it still lacks; -1 when it holds them all
// but their stamps could not be written.
int CopyMissingFiles(const std::string& source, const std::string& target, ProgressSink* progress);

// Whether the program folder is the user's own and one they may write, with no link of another
// user's in it; otherwise says why (the folder another user's even where it lets them write,
// read-only or missing, a planted link; for the installed folder run directly: start it through
// its launcher) and answers false.
bool ProgramFolderUsable();

// The start's answer to a password file it cannot read (copied from another user, or damaged):
// with the user's yes, the file is kept under another name and the start goes on with the built-in
// default until the office's password is set again (said how); otherwise the program ends. Never
// offered while a change of the password is unfinished, nor for a file whose key (KelmarSeal.key)
// is there but not taken as it stands (others may read it, or it is another user's), which is said
// with what to do. True when the start goes on.
bool SetAsideUnreadablePasswordFile();

// What runs of the program that died left half done, finished or undone before any file is used:
// the replacements noted in the program folder, the work files and file-wide changes of the data
// folders, the program's work folders (`onlyRun`: no other run of the program folder lives), a
// data-set restore; then told: what a restore of cases left, and in one message what the start
// finished or undid of the tools that asked to be told (a backup, a conversion), with their folders.
void RecoverInterruptedWork(bool onlyRun);
// The message of the tools' work a start finished or undid (shell::takeRecoveredWork); nothing
// when there was none.
void TellRecoveredWork();

// The splash wait: true once the time of day (as hhmmss) has moved on by more than one from
// the start, or has passed midnight.
bool SplashWaitOver(long startHhmmss, long nowHhmmss);

// What an error that ends the start says: its number and description in a plain box; a cancelled
// dialog says nothing.
void ReportStartError(const std::exception& e);

// The whole start: folders, base data, upgrades, prefecture names. showSplash = false runs it
// without a window (tests). False when the program must end.
bool Main(bool showSplash = true);

}  // namespace MduMAStartup
