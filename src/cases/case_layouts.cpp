#include "cases/case_layouts.h"

#include <string>

namespace cases {

using store::Dbl;
using store::Memo;
using store::Primary;
using store::Txt;

namespace {

store::TableLayout keyed(const char* name, store::FieldLayout value) {
    return {name, {Txt("管理名", 50), Dbl("管理番号"), Txt("フォーム名", 50), Dbl("コントロール番号"), std::move(value)},
            {Primary({"管理名", "管理番号", "フォーム名", "コントロール番号"})}};
}

store::TableLayout keyedGrid(const char* name, store::FieldLayout value) {
    return {name,
            {Txt("管理名", 50), Dbl("管理番号"), Txt("フォーム名", 50), Dbl("コントロール番号"), Dbl("行番号"),
             Dbl("列番号"), std::move(value)},
            {Primary({"管理名", "管理番号", "フォーム名", "コントロール番号", "行番号", "列番号"})}};
}

}  // namespace

const std::vector<store::TableLayout>& caseValueTables() {
    static const std::vector<store::TableLayout> tables = {
        keyed("実数テーブル", Dbl("値")),
        keyed("文字テーブル", Txt("値", 100)),
        keyed("メモテーブル", Memo("値")),
        keyedGrid("SS文字テーブル", Txt("値", 100)),
        keyedGrid("SS実数テーブル", Dbl("値")),
    };
    return tables;
}

store::TableLayout transactionMainTable(int kind) {
    store::TableLayout t{"主テーブル", {}, {Primary({"管理名", "管理番号"})}};
    auto& f = t.fields;
    f = {Txt("管理名", 50), Dbl("管理番号"), Txt("事例名", 50), Dbl("事例番号"), Dbl("土地区分"), Txt("所在", 100),
         Txt("種別", 50), Txt("種別混在", 50)};
    if (kind != 2) f.push_back(Txt("種別見込地", 50));
    for (auto& x : {Txt("種別その他", 50), Txt("取引年号", 50), Dbl("取引年"), Dbl("取引月"), Dbl("取引日"), Dbl("土地規模"),
                    Dbl("土地単価"), Dbl("土地取引価格"), Dbl("土地事情補正"), Dbl("土地時点修正"), Dbl("土地建付減価"),
                    Dbl("土地建付ハイホン"), Dbl("土地標準化補正"), Dbl("土地推定価格")})
        f.push_back(x);
    if (kind != 3)
        for (auto& x : {Dbl("借地取引価格"), Dbl("借地事情補正"), Dbl("借地時点修正"), Dbl("借地個別条件"),
                        Dbl("借地借地条件"), Dbl("借地推定価格")})
            f.push_back(x);
    return t;
}

store::DatabaseLayout transactionDatabase(int kind) {
    store::DatabaseLayout d{"SO_T0" + std::to_string(kind), {transactionMainTable(kind)}, true, false};
    for (const auto& t : caseValueTables()) d.tables.push_back(t);
    return d;
}

store::TableLayout publishedMainTable() {
    store::TableLayout t{"主テーブル",
                         {Txt("管理名", 50), Dbl("管理番号"), Txt("事例名", 50), Dbl("事例番号"), Dbl("事例番号２"),
                          Dbl("土地区分"), Txt("用途地域", 100), Dbl("公示価格"), Dbl("時点修正"), Dbl("個別補正")},
                         {Primary({"管理名", "管理番号"})}};
    static const char* const digits[] = {"１", "２", "３", "４", "５"};
    for (const char* group : {"時点内訳", "時点補正", "個別内訳", "個別補正"})
        for (const char* d : digits) {
            const std::string name = std::string(group) + d;
            t.fields.push_back(std::string(group).ends_with("内訳") ? Txt(name, 100) : Dbl(name));
        }
    return t;
}

store::DatabaseLayout publishedDatabase(int kind) {
    store::DatabaseLayout d{"SO_K0" + std::to_string(kind), {publishedMainTable()}, true, false};
    for (const auto& t : caseValueTables()) d.tables.push_back(t);
    return d;
}

}  // namespace cases
