/*
 * Finds, names and creates the prefecture master files from a small fixed catalogue. The catalogue
 * row of a number decides whether the file name carries a prefecture code and which layout and
 * text length a new file gets. ensurePrefectureMaster is the way in when the file must exist; for
 * master 2 it goes through seedPrefectureMaster, which also fills the new file from the table of
 * prefecture names.
 */
#include "masters/prefecture_masters.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/prefectures.h"
#include "platform/dao/database.h"

namespace masters {

namespace {

// Must stay in number order without gaps, because a row is looked up by position, number - 1.
constexpr std::array<PrefectureMasterRow, 7> kPrefectureMasterCatalogue{{
    {1, "和暦", 4, 1, false, 10, true},
    {2, "県コード", 8, 1, false, 50, true},
    {3, "市区町村", 20, 5, true, 200, true},
    {4, "鑑定評価員", 20, 2, true, 600, true},
    {5, "所属分科会", 16, 1, true, 50, true},
    {6, "標準地番号", 20, 3, true, 150, false},
    {7, "基準地番号", 20, 3, true, 150, false},
}};

// Master 3 for prefecture 5 gives "mst_003_05.MDB"; master 1 gives "mst_001.MDB" and ignores the
// prefecture.
std::string fileNameOf(int number, int pref) {
    char buf[40];
    if (prefectureMasterRow(number) && prefectureMasterRow(number)->perPrefecture)
        std::snprintf(buf, sizeof buf, "mst_%03d_%02d.MDB", number, pref);
    else
        std::snprintf(buf, sizeof buf, "mst_%03d.MDB", number);
    return buf;
}

}  // namespace

std::span<const PrefectureMasterRow> PrefectureMasterCatalogue() { return kPrefectureMasterCatalogue; }

const PrefectureMasterRow* prefectureMasterRow(int number) {
    if (number < 1 || number > static_cast<int>(kPrefectureMasterCatalogue.size())) return nullptr;
    return &kPrefectureMasterCatalogue[number - 1];
}

std::string prefectureMasterPath(int number, int prefectureCode) {
    const std::string path = joinPath(core::folders().CaseMasterFolder, fileNameOf(number, prefectureCode));
    // findFile answers the spelling on disk. When it finds nothing, the composed path is returned
    // so that it can be used to create the file.
    std::string found = findFile(path);
    return found.empty() ? path : found;
}

std::string ensurePrefectureMaster(int number, int prefectureCode) {
    const PrefectureMasterRow* row = prefectureMasterRow(number);
    if (!row) throw std::out_of_range("no prefecture master " + std::to_string(number));
    // Not left to the general branch below: that would create an empty file, and seeding fills
    // only a file it has created itself.
    if (number == 2) {
        seedPrefectureMaster();
        return prefectureMasterPath(2);
    }
    ensureFolder(core::folders().CaseMasterFolder);
    const std::string path = prefectureMasterPath(number, prefectureCode);
    if (!fileExists(path)) createPrefectureMasterFile(row->layout, number == 4 ? 0 : row->bytes, path);
    return path;
}

int seedPrefectureMaster() {
    ensureFolder(core::folders().CaseMasterFolder);
    const std::string path = prefectureMasterPath(2);
    const bool created = !fileExists(path);
    if (created) createPrefectureMasterFile(1, prefectureMasterRow(2)->bytes, path);
    // An existing master keeps what its user made of it; only a new one is filled.
    if (!created) return 0;
    auto db = openMasterDatabase(path);
    auto rs = db.openTable("マスタ", "IDX1");
    int added = 0;
    const auto names = prefectureTable();
    db.beginTrans();
    for (int code = 1; code <= kPrefectureCount; ++code) {
        // Looks up the row number, which equals the code here. Code 13 becomes row 13 with
        // names[12]; a row already present is neither changed nor counted.
        rs.Seek("=", {static_cast<double>(code)});
        if (!rs.NoMatch()) continue;
        rs.AddNew();
        rs["行番号"] = static_cast<double>(code);
        rs["コード"] = static_cast<double>(code);
        rs["内容"] = std::string(names[code - 1]);
        rs.Update();
        ++added;
    }
    db.commitTrans();
    return added;
}

}  // namespace masters
