/*
 * Lists registered lands by pointing the open file at the registry, opening it and copying the
 * matching rows into plain structs. The database is needed only during the call, so callers keep
 * no connection to it.
 */
#include "print/cases/listed_lands.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace print {

std::optional<std::vector<ListedLand>> ReadListedLands(int kindMin, int kindMax) {
    auto& o = core::openFile();
    // This is set before the checks below, so the path stays changed even when nothing is
    // returned.
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) {
        forms::MsgBox("先に標準地登録を行ってください。", forms::vbInformation);
        return std::nullopt;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return std::nullopt;
    // From here the result has a value: a range without lands gives an empty list, distinct from
    // the nullopt of the failures above.
    std::vector<ListedLand> lands;
    auto rs = db.openRecordset("SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル WHERE 宅地区分 >= ? "
                               "AND 宅地区分 <= ? AND 借地権 IS NOT NULL ORDER BY 整理番号, 標準地番号",
                               {double(kindMin), double(kindMax)});
    for (; !rs.Eof(); rs.MoveNext())
        lands.push_back({KELMAR::NullToZero(rs["整理番号"].value()).toDouble(),
                         KELMAR::NullToTrimmedText(rs["標準地番号"].value()),
                         text::wholeNumber<int>(KELMAR::NullToZero(rs["宅地区分"].value()).toDouble()).value_or(0),
                         text::wholeNumber<int>(KELMAR::NullToZero(rs["借地権"].value()).toDouble()).value_or(0)});
    KELMAR::CloseDatabase(db);
    return lands;
}

}  // namespace print
