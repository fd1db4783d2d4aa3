#include "store/file_list.h"

#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/version.h"
#include "core/common/kelmar_era.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "platform/text/whole_number.h"

namespace SOU_SOUZO {

namespace {

dao::Database openOrCreate(const char* layoutName, const std::string& path) {
    if (!QvGlobal::FileExists(path)) CreateFileListDatabase(layoutName, path);
    return dao::Database::open(path);
}

}  // namespace

bool CreateFileListDatabase(const std::string& layoutName, const std::string& path) {
    store::DatabaseLayout layout;
    if (!store::fileListDatabase(layoutName, layout)) return false;
    store::createDatabase(path, layout);
    return true;
}

std::string FileListPath() {
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "SO_FILE.MDB";
}

std::string MenuDatabasePath() { return store::valuationFilePath("SO_MENU1.MDB"); }

int ReadLastFileNumber() {
    const std::string path = FileListPath();
    if (!QvGlobal::FileExists(path)) return 1;
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("ファイル選択", "IDX1");
    rs.Seek("=", {0.0});
    if (rs.NoMatch()) return 1;
    double v = 0;
    dao::parseNumber(rs["タイトル"].toText(), v);
    return static_cast<int>(std::lround(v));
}

void WriteLastFileNumber(int fileNumber) {
    dao::Database db = openOrCreate("SO_FILE", FileListPath());
    dao::Recordset rs = db.openTable("ファイル選択", "IDX1");
    rs.Seek("=", {0.0});
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    rs["行番号"] = 0.0;
    // The stored title of a file number has a leading blank before a positive number (" 12").
    char text[16];
    std::snprintf(text, sizeof text, fileNumber >= 0 ? " %d" : "%d", fileNumber);
    rs["タイトル"] = std::string(text);
    rs.Update();
}

std::optional<FileListRow> ReadFileListRow(int fileNumber) {
    // Row 0 is the list's record of the file opened last, no file's row.
    if (fileNumber < 1) return std::nullopt;
    const std::string path = FileListPath();
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("ファイル選択", "IDX1");
    rs.Seek("=", {static_cast<double>(fileNumber)});
    if (rs.NoMatch()) return std::nullopt;
    return FileListRow{rs["タイトル"].toText(), rs["和暦"].toText(), rs["年"].toDouble()};
}

void WriteFileListRow(int fileNumber, const FileListRow& row, const std::string& path) {
    // Row 0 is the list's record of the file opened last (WriteLastFileNumber): no file's title goes there.
    if (fileNumber < 1) return;
    dao::Database db = openOrCreate("SO_FILE", path.empty() ? FileListPath() : path);
    dao::Recordset rs = db.openTable("ファイル選択", "IDX1");
    rs.Seek("=", {static_cast<double>(fileNumber)});
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    rs["行番号"] = static_cast<double>(fileNumber);
    rs["タイトル"] = row.title;
    rs["和暦"] = row.era;
    rs["年"] = row.year;
    rs.Update();
}

std::optional<int> ReadRememberedMenuCode() {
    const std::string path = MenuDatabasePath();
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db = dao::Database::open(path);
    dao::Recordset rs = db.openTable("相続税評価メニュー", "IDX1");
    rs.Seek("=", {-1.0});
    if (rs.NoMatch()) return std::nullopt;
    return static_cast<int>(rs["入力済み"].toLong());
}

void WriteRememberedMenuCode(int menuCode) {
    dao::Database db = openOrCreate("SO_MENU1", MenuDatabasePath());
    dao::Recordset rs = db.openTable("相続税評価メニュー", "IDX1");
    rs.Seek("=", {-1.0});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs["カレント"] = 0.0;
        rs["機能"] = 0.0;
    } else {
        rs.Edit();
    }
    rs["メニュー番号"] = -1.0;
    rs["入力済み"] = static_cast<double>(menuCode);
    rs.Update();
}

int MenuGroupOfCode(int code) {
    if (code >= 0 && code <= 399) return code / 100;
    return 0;
}

}  // namespace SOU_SOUZO

namespace KELMAR {

namespace {

std::string fourDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

}  // namespace

void MakeFileTitleLine(int flag, int fileNumber, int twoLines) {
    if (flag != 1) return;
    auto& o = core::openFile();
    o.FileTitleLine = "№ " + fourDigits(fileNumber);
    auto row = SOU_SOUZO::ReadFileListRow(fileNumber);
    if (!row) return;
    std::string title = row->title;
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    const std::string price = row->era + KELMAR::FormatEraYear(text::wholeNumber<int>(row->year).value_or(0), "##") + "年";
    if (twoLines != 1)
        o.FileTitleLine = "№ " + fourDigits(fileNumber) + " ： 『 " + title + "』 " + " 価格時点：" + price;
    else
        o.FileTitleLine = "№ " + fourDigits(fileNumber) + " ：『 " + title + " 』 \n価格時点：『 " + price + "1月1日 』 ";
}

void StampFileVersion(int fileNumber, const std::string& section, const std::string& folder) {
    std::string target = folder;
    if (target.empty()) {
        if (fileNumber == 0) return;
        target = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + fourDigits(fileNumber);
    }
    char stamp[16];
    const core::ProgramVersion v = core::programVersion();
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", v.majorPart % 10000, v.minorPart % 100, v.revision % 100);
    QvGlobal::WriteIni(section, "Ver", QvGlobal::AddPathSeparator(target) + "SouzoFile.ini", stamp);
}

}  // namespace KELMAR
