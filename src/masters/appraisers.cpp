/*
 * Keeps the appraiser rows of one master database, one row per line number. Each read, write or
 * delete creates the file when it is missing, opens it for that call alone and seeks the line
 * through index IDX1, so nothing is held in memory between calls.
 */
#include "masters/appraisers.h"

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/master_catalogue.h"
#include "platform/dao/database.h"

namespace masters {

namespace {
const char* const kAppraiserTable = "主テーブル";
}

// readAppraiser and writeAppraiser pair entry i with details[i], so a new order here without the
// same order in AppraiserLine would put texts under the wrong fields.
const std::array<const char*, 7>& appraiserDetailFields() {
    static const std::array<const char*, 7> f{"所在地１", "所在地２", "名称１", "名称２", "電話番号", "ＦＡＸ", "評価員番号"};
    return f;
}

std::string appraiserRegisterPath() { return masterPath(1); }

void ensureAppraiserRegister() {
    // The folder comes first because the file is created inside it; a file already there is left
    // as it is.
    ensureFolder(core::folders().MasterFolder);
    if (!fileExists(appraiserRegisterPath()))
        createMasterFile(static_cast<int>(MasterLayout::Appraisers), appraiserRegisterPath());
}

std::optional<AppraiserLine> readAppraiser(int line) {
    ensureAppraiserRegister();
    auto db = openMasterDatabase(appraiserRegisterPath());
    auto rs = db.openTable(kAppraiserTable, "IDX1");
    rs.Seek("=", {static_cast<double>(line)});
    if (rs.NoMatch()) return std::nullopt;
    AppraiserLine out;
    for (std::size_t i = 0; i < out.details.size(); ++i) out.details[i] = rs[appraiserDetailFields()[i]].toText();
    out.qualification = rs["不動産鑑定士"].toInt();
    out.name = rs["評価員名"].toText();
    return out;
}

std::array<std::string, kAppraiserLines> readAppraiserNames() {
    ensureAppraiserRegister();
    std::array<std::string, kAppraiserLines> names;
    auto db = openMasterDatabase(appraiserRegisterPath());
    auto rs = db.openTable(kAppraiserTable, "IDX1");
    for (int line = 1; line <= kAppraiserLines; ++line) {
        rs.Seek("=", {static_cast<double>(line)});
        if (!rs.NoMatch()) names[line - 1] = rs["評価員名"].toText();
    }
    return names;
}

void writeAppraiser(int line, const AppraiserLine& data) {
    ensureAppraiserRegister();
    auto db = openMasterDatabase(appraiserRegisterPath());
    auto rs = db.openTable(kAppraiserTable, "IDX1");
    rs.Seek("=", {static_cast<double>(line)});
    // AddNew and Edit only open a row for writing; the fields set below are stored by Update.
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    rs["行番号"] = static_cast<double>(line);
    for (std::size_t i = 0; i < data.details.size(); ++i) rs[appraiserDetailFields()[i]] = data.details[i];
    rs["不動産鑑定士"] = data.qualification;
    rs["評価員名"] = data.name;
    rs.Update();
}

bool deleteAppraiser(int line) {
    ensureAppraiserRegister();
    auto db = openMasterDatabase(appraiserRegisterPath());
    auto rs = db.openTable(kAppraiserTable, "IDX1");
    rs.Seek("=", {static_cast<double>(line)});
    // Delete acts on the current row, so a failed seek has to leave before it.
    if (rs.NoMatch()) return false;
    rs.Delete();
    return true;
}

}  // namespace masters
