#include "store/land_steps.h"

#include <vector>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/registry.h"
#include "store/sheet_series.h"

namespace SOU_SOUZO {

namespace {

// The window's lands in print order; false when the registry could not be read.
bool windowLands(const LandFilter& filter, std::vector<std::string>& lands) {
    auto& o = core::openFile();
    o.CurrentMdbPath = RegistryPath();
    // A file without its registry has no land yet (its survey sheets open on it all the same).
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return true;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return false;
    std::string sql = "SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 IS NOT NULL AND 宅地区分 >= ? AND 宅地区分 <= ?";
    std::vector<dao::Variant> params{static_cast<double>(filter.kindMin), static_cast<double>(filter.kindMax)};
    if (filter.leasehold < 0) {
        sql += " AND 借地権 IS NOT NULL";
    } else {
        sql += " AND 借地権 = ?";
        params.emplace_back(static_cast<double>(filter.leasehold));
    }
    sql += " ORDER BY 整理番号, 標準地番号";
    dao::Recordset rs = db.openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) lands.push_back(rs["標準地番号"].toText());
    KELMAR::CloseDatabase(db);
    return true;
}

std::string step(const std::string& windowName, const std::string& number, int direction) {
    LandFilter filter;
    if (!LandFilterOfWindow(windowName, filter)) return {};
    std::vector<std::string> lands;
    if (!windowLands(filter, lands)) return {};
    if (lands.empty()) {
        forms::MsgBox("対象になる宅地は存在しません！", forms::vbExclamation);
        return {};
    }
    long at = -1;
    if (!number.empty()) {
        for (std::size_t i = 0; i < lands.size(); ++i)
            if (lands[i] == number) {
                at = static_cast<long>(i);
                break;
            }
    }
    // An empty or unknown current land starts at the first land, in both directions.
    if (at < 0) return lands.front();
    at += direction;
    if (at >= static_cast<long>(lands.size())) {
        forms::MsgBox("この宅地が最後のデータです", forms::vbInformation);
        return {};
    }
    if (at < 0) {
        forms::MsgBox("この宅地が最初のデータです", forms::vbInformation);
        return {};
    }
    return lands[static_cast<std::size_t>(at)];
}

}  // namespace

std::string NextStandardLand(const std::string& windowName, const std::string& number, int) {
    return step(windowName, number, +1);
}

std::string PreviousStandardLand(const std::string& windowName, const std::string& number, int) {
    return step(windowName, number, -1);
}

}  // namespace SOU_SOUZO
