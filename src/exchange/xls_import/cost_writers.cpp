// The cost pages (SO_05, SO_19) and the development case master (Qv_SO_Z01.MDB) of the case that the
// cost sheet names.
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"

namespace xls_import {

namespace {

enum CostConv { CAsRead, CWhole, CWholeZero, COneDecimal, CTimes100 };

double costConvert(const std::string& t, CostConv c) {
    switch (c) {
    case CWhole: return R4n(t, "####");
    case CWholeZero: return R4n(t, "###0");
    case COneDecimal: return R4n(t, "0.0");
    case CTimes100: return R3(t) * 100;
    default: return R3(t);
    }
}

std::string withoutLineBreaks(std::string t) {
    for (auto at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n")) t.erase(at, 2);
    return t;
}

void costPage(const char* page, const char* summary, const char* costSheet, const std::string& id) {
    const bool general = std::string(page) == "SO_05";
    PageDb p(page, true);
    if (id == summary) {
        const std::string t = cell("積算価格");
        p.num(19, trim(t) == "／" ? 0.0 : R4n(t, "###0"));
    } else if (id == costSheet) {
        const std::string reason = cell("原価法理由");
        p.memo(2, reason);
        p.main["算定方法"] = trim(general ? reason : withoutLineBreaks(reason)).empty() ? 1 : 3;
        const std::string named = cell("造成事例番号1");
        const bool hasCase = !trim(named).empty();
        std::string name;
        double number = 0;
        if (hasCase) {
            const auto dash = named.find('-');
            name = trim(named.substr(0, dash));
            if (dash != std::string::npos) {
                const auto next = named.find('-', dash + 1);
                number = R3(trim(named.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1)));
            }
            p.text(3, name);
            p.text(1, name);
            p.num(20, number);
            p.num(1, number);
        }
        if (hasCase || !general) {
            const CostConv whole = general ? CWhole : CAsRead;
            const CostConv decimal = general ? COneDecimal : CAsRead;
            p.text(4, cell("造成所在"));
            const std::pair<const char*, std::pair<int, CostConv>> kBlock[] = {
                {"取得価格", {2, whole}},           {"取得価格-事情補正", {3, decimal}},
                {"取得価格-時点修正", {4, decimal}}, {"取得価格-補修正後", {5, whole}},
                {"造成工事費", {6, whole}},         {"造成工事費-標準化補正", {7, decimal}},
                {"造成工事費-時点修正", {8, decimal}}, {"造成工事費-補修正後", {9, whole}},
                {"付帯費用", {10, whole}},          {"付帯費用-事情補正", {11, decimal}},
                {"付帯費用-時点修正", {12, decimal}}, {"付帯費用-補修正後", {13, whole}},
                {"有効率", {27, CTimes100}},         {"有効価格", {28, whole}}};
            for (const auto& [item, spec] : kBlock) p.num(spec.first, costConvert(cell(item), spec.second));
            const double regional = costConvert(cell("地域格差"), decimal);
            p.num(16, regional);
            p.num(26, regional);
            p.num(17, costConvert(cell("再調達原価"), whole));
            p.num(18, costConvert(cell("熟成度修正"), decimal));
            p.num(19, costConvert(cell("積算価格"), general ? CWholeZero : CAsRead));
            if (hasCase) WriteDevelopmentMaster(name, number);
            static const std::tuple<const char*, int, int, const char*, const char*> kFactors[] = {
                {"地域要因-街路", 21, 1105, "地域条件１", "街路"},
                {"地域要因-交通", 22, 1205, "地域条件２", "交通接近"},
                {"地域要因-環境", 23, 1305, "地域条件３", "環境"},
                {"地域要因-行政", 24, 1405, "地域条件４", "行政"},
                {"地域要因-その他", 25, 1505, "地域条件５", "その他"}};
            for (const auto& [item, at, breakdown, label, word] : kFactors) {
                const std::string v = cell(item);
                p.num(at, v);
                p.num(breakdown, v);
                p.main[label] = word;
            }
        }
    }
    p.save();
}

}  // namespace

void WriteSO05(const std::string& id) { costPage("SO_05", "S-1-2", "S-2-2", id); }
void WriteSO19(const std::string& id) { costPage("SO_19", "F-1-2", "F-2-2", id); }

void WriteDevelopmentMaster(const std::string& name, double number) {
    auto& db = openOrCreate("Qv_SO_Z01.MDB");
    auto head = db.openTable("造成１", "IDX1");
    head.Seek("=", {name, number});
    if (head.NoMatch()) {
        head.AddNew();
        head["管理１"] = name;
        head["管理２"] = number;
    } else {
        head.Edit();
    }
    auto values = valueTable(db, "造成２");
    auto notes = db.openTable("造成補正", "IDX1");
    const auto put = [&](int page, int valueNo, double v) { PutFlatNumber(values, name, number, page, valueNo, v); };
    put(1, 30, R3(cell("取得価格")));
    const double circumstances = R3(cell("取得価格-事情補正"));
    if (circumstances != 0) put(1, 32, 100 - circumstances);
    put(1, 33, R3(cell("取得価格-補修正後")));
    put(1, 13, R3(cell("有効率")) * 100);
    static const char* const kGroup5[] = {
        "取得価格", "取得価格-事情補正", "素地-月率変動率", "取得価格-時点修正", "取得価格-補修正後", "造成工事費",
        "造成工事費-標準化補正", "造成工事費-月率変動率", "造成工事費-時点修正", "造成工事費-補修正後", "付帯費用",
        "付帯費用-事情補正", "付帯費用-月率変動率", "付帯費用-時点修正", "付帯費用-補修正後"};
    for (int i = 0; i < 15; ++i) put(5, i, R3(cell(kGroup5[i])));
    put(5, 15, R3(cell("有効率")) * 100);
    put(5, 16, R3(cell("有効価格")));
    const std::string raw = cell("素地-事情の内容");
    const bool normal = trim(raw).empty() || trim(raw) == "正常";
    head["事情の内容"] = normal ? std::string() : raw;
    head["事情の有無"] = normal ? "無" : "有";
    notes.Seek("=", {name, number});
    if (notes.NoMatch())
        notes.AddNew();
    else
        notes.Edit();
    notes["管理１"] = name;
    notes["管理２"] = number;
    for (int i = 1; i <= 3; ++i) notes["造成標準内容" + std::to_string(i)] = cell("造成工事費-標準内容" + std::to_string(i));
    // 付帯標準内容３ has no item on the sheet and keeps what it held.
    notes["付帯標準内容1"] = cell("付帯費用-標準内容1");
    notes["付帯標準内容2"] = cell("付帯費用-標準内容2");
    notes.Update();
    put(4, 0, R3(cell("造成工事費-標準率1")));
    put(4, 1, R3(cell("造成工事費-標準率2")));
    put(4, 2, R3(cell("造成工事費-標準率3")));
    put(4, 4, R3(cell("付帯費用-標準率1")));
    put(4, 5, R3(cell("付帯費用-標準率2")));
    head.Update();
    notes.Close();
    values.Close();
    head.Close();
    finish(db);
}

}  // namespace xls_import
