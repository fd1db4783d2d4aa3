#include "cases/old_income_files.h"

#include <stdexcept>

#include "cases/case_layouts.h"
#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "store/creator.h"

namespace cases {

using store::Dbl;
using store::Primary;
using store::Txt;

store::TableLayout oldIncomeMainTable(int kind) {
    store::TableLayout t{"主テーブル", {Txt("管理名", 50), Dbl("管理番号"), Txt("事例名", 50)}, {Primary({"管理名", "管理番号"})}};
    auto add = [&](std::initializer_list<store::FieldLayout> fields) {
        for (const auto& f : fields) t.fields.push_back(f);
    };
    switch (kind) {
    case 1:
        add({Dbl("事例番号"), Dbl("事例番号２"), Dbl("土地区分"), Txt("用途", 100), Dbl("純収益"), Dbl("総費用"),
             Dbl("純収益２"), Dbl("建物純収益"), Dbl("土地純収益"), Dbl("未収入期間１"), Dbl("未収入期間２"),
             Dbl("未収入期間３"), Dbl("還元利回り"), Dbl("収益価格１"), Dbl("収益価格２")});
        break;
    case 2:
        add({Dbl("事例番号"), Dbl("土地区分"), Txt("所在", 100), Dbl("純収益"), Dbl("修正後純収益率"),
             Dbl("修正後純収益"), Dbl("事情補正"), Dbl("時点修正"), Dbl("標準化補正"), Dbl("標準化補正借地１"),
             Dbl("標準化補正借地２")});
        break;
    case 3:
        add({Dbl("土地区分"), Txt("用途", 100), Dbl("土地建物純収益"), Dbl("建物純収益"), Dbl("土地純収益"),
             Dbl("還元利回り"), Dbl("収益価格１"), Dbl("収益価格２")});
        break;
    case 4: add({Dbl("事例番号"), Dbl("土地区分"), Txt("所在", 100)}); break;
    default: throw std::out_of_range("old income kind " + std::to_string(kind));
    }
    return t;
}

store::DatabaseLayout oldIncomeDatabase(int kind) {
    store::DatabaseLayout d{"SO_S0" + std::to_string(kind), {oldIncomeMainTable(kind)}, true, false};
    for (const auto& t : caseValueTables()) d.tables.push_back(t);
    return d;
}

int oldIncomeKindOf(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return 0;
    try {
        auto db = dao::Database::open(path);
        auto rs = db.openTable("主テーブル");
        auto has = [&](const char* field) { return rs.fieldIndex(field) >= 0; };
        if (!has("管理名") || !has("管理番号")) return 0;
        if (has("純収益２")) return 1;
        if (has("修正後純収益率")) return 2;
        if (has("土地建物純収益")) return 3;
        if (has("所在") && rs.fieldCount() == 6) return 4;
    } catch (const std::exception&) {
    }
    return 0;
}

}  // namespace cases

namespace Sou_jirei {

void CreateS01Database(const std::string& path) { store::createDatabase(path, cases::oldIncomeDatabase(1)); }

bool LoadOldS01(const std::string&, double, const std::string&, bool) { return false; }
bool LoadOldS02(const std::string&, double, const std::string&, bool) { return false; }
bool LoadOldS03(const std::string&, double, const std::string&, bool) { return false; }
bool LoadOldS04(const std::string&, double, const std::string&, bool) { return false; }
bool SaveOldS01(const std::string&, double) { return false; }
bool SaveOldS02(const std::string&, double) { return false; }
bool SaveOldS03(const std::string&, double) { return false; }
bool SaveOldS04(const std::string&, double) { return false; }

}  // namespace Sou_jirei
