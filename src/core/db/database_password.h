// The database password as a setting of the installation: read at start from the program folder's
// "KelmarKey.dat" (sealed, never shown nor logged; installations that never set one keep the
// built-in default, so files move between them), and changed by re-keying every protected database
// of the data folders all or nothing.
//
// A change runs in three steps: every encrypted database that opens with the current password is
// copied under a temporary name with the new key and checked (nothing has changed yet; any failure
// ends the change here); a journal beside the password file then lists each database with its new
// copy and a link to the old file, the copies take the databases' places, and the new password is
// stored; last the old files and the journal go. A change that a crash interrupts is finished or
// undone at the next start (RecoverDatabasePasswordChange), before any database is opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace KELMAR {

// Program folder + "KelmarKey.dat".
std::string DatabasePasswordFile();
// Program folder + "KelmarKey.journal": the change in progress, while there is one.
std::string DatabasePasswordJournal();

// Program folder + "KelmarKey.lock": held by the program changing the password, for the whole change
// (a start, a recovery and a second change wait for it).
std::string DatabasePasswordLock();
// Puts the installation's password in effect. False when the password file exists but cannot be
// read (the program must not go on: it would not open its own files).
bool LoadDatabasePassword();
// True when the installation has a password of its own (not the built-in default).
bool HasOwnDatabasePassword();
// A password file LoadDatabasePassword could not read (sealed under another user's key, as a copy
// from another installation is, or damaged) kept under another name beside it
// ("KelmarKey-<date and time>.unreadable"), and the built-in default put in effect in its place,
// as the user agreed: the path it now has, "" when it could not be moved or while a change of the
// password is unfinished (whose recovery needs the password the file held).
std::string SetAsideUnreadablePasswordFile();

// Finishes or undoes a change that did not end; nothing when there is no journal.
void RecoverDatabasePasswordChange();

// The folders whose databases a change re-keys (with their sub-folders): the valuation root (every
// valuation file), the master, sentence-master, unified-code and case-master folders and the data
// root, each once.
std::vector<std::string> DatabasePasswordFolders();

struct PasswordChangeResult {
    bool done = false;
    int databases = 0;     // databases re-keyed
    std::string message;   // why it was refused or failed (Japanese, names the file concerned)
};

// Re-keys every protected database of DatabasePasswordFolders() with newPassword and stores it;
// an empty newPassword returns to the built-in default. progress(done, total) is called per database.
PasswordChangeResult ChangeDatabasePassword(const std::string& newPassword,
                                            const std::function<void(int, int)>& progress = {});

}  // namespace KELMAR
