// File helpers of the case-drawing window: the work folder's files, the file list's entries with
// their size texts, and moving a drawing file to the trash.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace maps::ui {

// The names of the plain files directly in the folder, in listing order.
std::vector<std::string> ListWorkFolderFiles(const std::string& folder);

struct FolderEntry {
    std::string name;
    bool folder = false;
    std::uintmax_t size = 0;  // a folder: the total of the files inside it
    std::string modified;     // "yyyy/mm/dd hh:mm:ss"
};
// The subfolders, then the files whose extension the filter passes. Links are not followed when a
// folder is totalled, and an entry that cannot be read counts 0.
std::vector<FolderEntry> ListFolderEntries(const std::string& folder, const std::string& filter);
// The extensions (upper case) a filter text of the type box lists; empty for an unknown text.
std::vector<std::string> FilterExtensions(const std::string& filter);

// "0KB", "1KB" for 1-1023 bytes, else the size / 1024 rounded, "####,##0" + "KB".
std::string SizeText(std::uintmax_t bytes);

// Moves one file to the trash, without asking (a name is never read as a pattern). True when done.
bool TrashDrawingFile(const std::string& path);

// A register name fits the register's 60 characters.
bool DrawingNameFits(const std::string& name);
// Names as the register compares them: letter case of Latin letters ignored.
std::string FoldCase(const std::string& s);
// The extension after the last "." of a file name, upper-cased; empty when the name has none.
std::string UpperExtension(const std::string& name);
// After a failed step of the drawing backup or restore: beeps and asks "オープンエラー" whether to
// repeat it (OK, true) or stop (Cancel): 71 says the disk is not set, any other number names itself
// and the description.
bool AskRetryDrawingStep(int number, const std::string& description);

// Runs work(0) ... work(count - 1) on up to four threads (the caller's among them) and returns when
// all are done: file work whose time is mostly waiting for the disk overlaps. `work` must not touch
// the screen.
void RunFewAtOnce(std::size_t count, const std::function<void(std::size_t)>& work);

// One value row of a flat case table (管理１, 管理２, 頁番号, 値番号) set to value, added when missing:
// the drawing scales of rental and development cases.
void StoreScaleValue(dao::Database& db, const std::string& table, const std::string& name, double number, int page,
                     int item, double value);

}  // namespace maps::ui
