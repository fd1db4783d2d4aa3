// "SO_FILE.MDB" (the list of valuation files in the valuation root) and "SO_MENU1.MDB" (the menu group
// remembered in each valuation file): creation and the row conventions their users share.
#pragma once

#include <optional>
#include <string>

namespace SOU_SOUZO {

// Creates "SO_FILE" (table "ファイル選択") or "SO_MENU1" (table "相続税評価メニュー") at path, closed and
// protected. Any other layout name creates nothing and gives false. An existing file is refused (3204).
bool CreateFileListDatabase(const std::string& layoutName, const std::string& path);

std::string FileListPath();   // ValuationRootFolder + "SO_FILE.MDB"
std::string MenuDatabasePath();  // the open file's "SO_MENU1.MDB"

// The file opened last (row 0, "タイトル" holding the number as text); 1 when the row or file is missing.
int ReadLastFileNumber();
// Remembers the file opened last (row 0, " 7" form), creating SO_FILE.MDB when missing.
void WriteLastFileNumber(int fileNumber);

// Row n of the list: title and price time of valuation file n.
struct FileListRow {
    std::string title;
    std::string era;    // 和暦
    double year = 0;    // 0 = none
};
// nullopt for a row below 1: row 0 is the record of the file opened last, no file's.
std::optional<FileListRow> ReadFileListRow(int fileNumber);
// Stores the row of file n (new row when missing, else edited), creating SO_FILE.MDB when missing;
// `path`: another list of that layout (one being built to replace it). Nothing for a row below 1.
void WriteFileListRow(int fileNumber, const FileListRow& row, const std::string& path = {});

// The menu code remembered in the open file (row −1, "入力済み"); empty when not stored.
std::optional<int> ReadRememberedMenuCode();
// Stores the menu code in row −1, creating SO_MENU1.MDB when missing.
void WriteRememberedMenuCode(int menuCode);
// Menu group of a code: 0-99 -> 0, 100-199 -> 1, 200-299 -> 2, 300-399 -> 3, anything else 0.
int MenuGroupOfCode(int menuCode);

}  // namespace SOU_SOUZO

namespace KELMAR {

// FileTitleLine of valuation file n from its list row (only when flag is 1): twoLines = 1 gives
// "№ 0001 ：『 title 』 " / "価格時点：『 令和 7年1月1日 』 ", otherwise one line. A file without a row
// gets "№ 0001" alone.
void MakeFileTitleLine(int flag, int fileNumber, int twoLines);
// Writes the running program's version (major "0000", minor "00", revision "00") as "Ver" of the
// section into "SouzoFile.ini" of the folder (empty: the folder of valuation file n).
void StampFileVersion(int fileNumber, const std::string& section, const std::string& folder);

}  // namespace KELMAR
