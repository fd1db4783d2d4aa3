// The sales-comparison pages (SO_03, SO_17, SO_34), the golf-course cost page (SO_32) and the
// leasehold comparison pages (SO_11, SO_26): each adopted case goes into the page slot and, under its
// case key, into the transaction-case master of the land kind (summary fields and card rows).
#include <stdexcept>

#include "core/base/context.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"
#include "platform/dao/errors.h"

namespace xls_import {

namespace {

std::string codePath(const char* file) { return core::folders().UnifiedCodeFolder + "/" + file; }



// The rows of a case: summary fields of 主テーブル and card rows under the card's form name.
struct CaseSink {
    // A reference to the connection that openOrCreate supplies. The sink does not own it and hands
    // it to finish in close().
    dao::Database& db;
    dao::Recordset main;
    ValueTable real, txt, ssReal, ssText;
    std::string form;
    std::string name;
    double number = 0;
    // False while the current slot has no case key. The writing methods below test it and then do
    // nothing, so callers need not check for a key themselves.
    bool has = false;

    // Opens the case database and its tables once for all slots of a sheet. The two SS tables are
    // opened only with withGrid, so gridNum and gridText may be called only on a sink made with
    // it.
    CaseSink(const std::string& file, std::string cardForm, bool withGrid)
        : db(openOrCreate(file)), form(std::move(cardForm)) {
        main = db.openTable("主テーブル", "IDX1");
        real = valueTable(db, "実数テーブル");
        txt = valueTable(db, "文字テーブル");
        if (withGrid) {
            ssReal = valueTable(db, "SS実数テーブル");
            ssText = valueTable(db, "SS文字テーブル");
        }
    }
    // Selects the case that the following writes go to. It must be called for each slot, also for
    // one without a key: otherwise the values of that slot would land in the case of the slot
    // before.
    void key(const std::string& n, double no) {
        name = n;
        number = no;
        has = !(n.empty() && no == 0);
    }
    void field(const std::string& f, const std::string& v) {
        if (has) PutCaseField(main, name, number, f, v);
    }
    // onForm sends the value to another form of the same case, as the leasehold pages do for their
    // supplement; left empty, the card's own form is used.
    void num(double control, const std::string& v, const std::string& onForm = {}) {
        if (has) PutCardNumber(real, name, number, onForm.empty() ? form : onForm, control, v);
    }
    void num(double control, double v, const std::string& onForm = {}) {
        if (has) PutCardNumber(real, name, number, onForm.empty() ? form : onForm, control, v);
    }
    void text(double control, const std::string& v) {
        if (has) PutCardText(txt, name, number, form, control, v);
    }
    // Grid cells share control 0 and are told apart by row and column.
    void gridNum(double r, double c, const std::string& v) {
        if (has) PutCardNumber(ssReal, name, number, form, 0, v, r, c);
    }
    void gridText(double r, double c, const std::string& v) {
        if (has) PutCardText(ssText, name, number, form, 0, v, r, c);
    }
    // Has to be called after the last slot. The tables are closed first, then the database goes to
    // finish.
    void close() {
        ssText.Close();
        ssReal.Close();
        txt.Close();
        real.Close();
        main.Close();
        finish(db);
    }
};

// How the number part of 事例番号 becomes a number.
enum class KeyNumber { Strict, StrictOrEmpty, Leading };

// Accepts a text only when stod uses up all of it: "12" gives 12, while "12a" stops after two of
// three characters and raises the type mismatch error. The error leaves the writer and ends the
// import of the workbook.
double strictNumber(const std::string& t) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(t, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The test for an empty text is needed on its own, because there used and the size are both 0
    // and would count as a full match.
    if (t.empty() || used != t.size()) throw dao::DaoError(13, "型が一致しません。(事例番号「" + t + "」)");
    return v;
}

// Rule 1: the case key of 事例番号. Returns false for a slot without key.
bool caseKey(const std::string& t, KeyNumber how, bool dashIsBlank, bool trimSingle, std::string& name,
             double& number) {
    // Both results are cleared first, so a slot without a key returns an empty name and 0, which
    // CaseSink::key treats as no case.
    name.clear();
    number = 0;
    const std::string tt = trim(t);
    // With Strict a lone dash must be caught here. It would otherwise split into two empty parts,
    // and the empty number part would raise the error.
    if (tt.empty() || (dashIsBlank && tt == "-")) return false;
    const auto dash = t.find('-');
    if (dash == std::string::npos) {
        // Without a dash the whole text is the name and the number stays 0. With trimSingle off,
        // surrounding blanks remain part of the key.
        name = trimSingle ? tt : t;
    } else {
        name = trim(t.substr(0, dash));
        const auto next = t.find('-', dash + 1);
        // The number is the part between the first and second dash: "A-12-3" gives the name A and
        // the number 12, and the 3 is ignored.
        const std::string second = trim(t.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
        if (how == KeyNumber::Strict)
            number = strictNumber(second);
        else if (how == KeyNumber::StrictOrEmpty)
            number = second.empty() ? 0 : strictNumber(second);
        else
            number = R3(second);
    }
    return !(name.empty() && number == 0);
}

std::string eraName(const std::string& mark) { return core::ClsDate().GetEraMark2Era(mark); }

// Rule 4: the type, "その他" with the text beside it when the code list lacks it.
void typeRule(CaseSink& c, int at, const std::string& t) {
    // A type that is in the code list goes into the box at. Any other, an empty one included, sets
    // that box to その他 and puts the text into the next box, so each type box needs at + 1 free as
    // well.
    if (!t.empty() && MasterHasValue(codePath("CODE_052.MDB"), 3, t)) {
        c.text(at, t);
    } else {
        c.text(at, "その他");
        c.text(at + 1, t);
    }
}

// Rule 5: the frontage road.
void roadRule(CaseSink& c, std::string t) {
    const std::string tt = trim(t);
    if (tt == "接面道路なし" || tt == "接面道路無し") {
        // A site without road frontage gets this one mark, and the width, paving and road kind
        // boxes are left as they are.
        c.num(200, 1.0);
        return;
    }
    // The half-width unit is looked for first, the full-width one only if that is missing. The cut
    // after the unit uses its length in bytes, as the full-width letter takes more than one.
    auto p = t.find('m');
    std::size_t unitLen = 1;
    if (p == std::string::npos) {
        p = t.find("ｍ");
        unitLen = std::string("ｍ").size();
    }
    if (p != std::string::npos) {
        c.num(13, KeepDigits(trim(t.substr(0, p))));
        // The width is cut off, so the road kind below is searched in the remaining text.
        t = t.substr(p + unitLen);
    }
    // Paving is assumed unless the text says 未舗装.
    c.text(15, t.find("未舗装") != std::string::npos ? "無" : "有");
    const std::string kind = FindCodeInText(codePath("CODE_010.MDB"), 4, t);
    if (!trim(kind).empty()) c.text(16, kind);
}

// Rule 6: station, distance and unit.
void accessRule(CaseSink& c, std::string t) {
    const auto station = t.find("駅");
    if (station != std::string::npos) {
        c.text(23, trim(t.substr(0, station)));
        // The station name is removed before the units are tried, so letters in it are not taken
        // for a unit.
        t = t.substr(station + std::string("駅").size());
    }
    // The order matters: km and Km must come before m, because "1.2km" also contains an m and
    // would be stored in metres. The first unit found ends the search, and without one the
    // distance and unit are not written.
    for (const std::string unit : {"km", "Km", "㎞", "m", "ｍ"}) {
        const auto p = t.find(unit);
        if (p == std::string::npos) continue;
        c.num(17, KeepDigits(trim(t.substr(0, p))));
        c.text(24, unit);
        return;
    }
}

// Rule 7: area class, zoning, the two ratios and the fire zone.
void legalRule(CaseSink& c, std::string t, int coverageBox) {
    // The first marker found decides the area class, so the order of the list is the precedence.
    static const std::pair<const char*, const char*> kMarkers[] = {
        {"調区", "調整"}, {"非線引", "非線引"}, {"(都)", "非線引"}, {"（都）", "非線引"}, {"都計外", "都計外"}};
    std::string cls = "市街化";
    for (const auto& [mark, word] : kMarkers)
        if (t.find(mark) != std::string::npos) {
            // The marker must be gone before the ratios are read. In "(都)住居(60,200)" the first
            // parenthesis would otherwise be the one around 都, and the ratios would be missed.
            t = removeAll(t, mark);
            cls = word;
            break;
        }
    c.text(46, cls);
    const std::string zoning = FindMasterEntryInText(90, t);
    if (!trim(zoning).empty()) c.text(47, zoning);
    const auto open = t.find('(');
    const auto close = t.find(')');
    if (open != std::string::npos && close != std::string::npos) {
        const std::string inside = trim(close > open ? t.substr(open + 1, close - open - 1) : std::string());
        // "(60,200)" puts 60 into the coverage box and 200 into box 23. A single figure such as
        // "(60)" is taken as the coverage, and box 23 is set to 0.
        const auto comma = inside.find(',');
        if (comma == std::string::npos) {
            c.num(coverageBox, inside);
            c.num(23, 0.0);
        } else {
            c.num(coverageBox, inside.substr(0, comma));
            c.num(23, inside.substr(comma + 1));
        }
    }
    // 準防 is tested first because 準防火 also contains 防火.
    c.text(48, t.find("準防") != std::string::npos ? "準防火" : t.find("防火") != std::string::npos ? "防火" : "無");
}

// Rule 8: the slot's regional factors into the page's breakdown grid.
void breakdownRule(PageDb& p, int n, double table, const int (&rows)[5]) {
    static const char* const kItems[] = {"地域-街路", "地域-交通", "地域-環境", "地域-行政", "地域-他"};
    for (int i = 0; i < 5; ++i)
        PutPageNumber(p.grid, p.no, 2, table, cell(kItems[i] + std::to_string(n)), rows[i], 3 * n + 2);
}

// The registry's 宅地区分 of the target as the series folds it (5 and 6 give 6), read from the
// run's own copy of the registry.
int seriesLandKind() {
    auto& r = run();
    // The file is tested first because openOrCreate would create a missing registry merely to look
    // something up. 0 then means that no kind is known.
    if (r.target.empty() || !r.exists("SO_02.MDB")) return 0;
    // The same connection the registry writers use, so a land registered earlier in this workbook counts.
    auto& db = openOrCreate("SO_02.MDB");
    auto rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {r.target});
    const int kind = rs.NoMatch() || rs["宅地区分"].isNull() ? 0 : rs["宅地区分"].toInt();
    rs.Close();
    finish(db);
    // Kind 5 becomes 6, the others from 1 to 6 stay, and any value outside that range gives 0.
    return kind == 5 ? 6 : kind >= 1 && kind <= 6 ? kind : 0;
}

std::string item(const char* stem, int n) { return std::string(stem) + std::to_string(n); }

// What the comparison pages share of a slot: the case key, 土地区分, 所在, the transaction date, the
// type, the area, the shape, the frontage road, the access and the legal restrictions. The pages
// differ only in the places and conversions of this table.
struct SlotPlan {
    KeyNumber keyNumber;
    bool dashIsBlank;   // a lone "-" is a blank key
    bool trimSingle;    // a key without "-" is trimmed
    int perSlot;        // page numbers per slot (12, 11)
    int keyAt;          // page number of the key's number: perSlot * n - keyAt
    // Distances back from the last number of the slot, like keyAt. With perSlot 12 and yearAt 9
    // the year of slot 2 is number 24 - 9 = 15.
    int yearAt, monthAt;
    int areaAt;         // 0: the area goes to the case only
    const char* landClass;  // 土地区分 of the case
    const char* fixedEra;   // an era written without reading 取引和暦 (nullptr: read it)
    // typeBox also claims the box after it, which typeRule uses for the free text.
    int typeBox, coverageBox;
};

// Writes one slot to the page and to its case. The page part is written with or without a key; the
// case part depends on the c.key call near the top, which has to stay ahead of the first write to
// c. Page texts take three places per slot, so slot 2 uses 4 to 6.
void sharedSlotItems(PageDb& p, CaseSink& c, int n, const SlotPlan& plan) {
    const double b = plan.perSlot * n;
    std::string name;
    double number = 0;
    const bool keyed = caseKey(cell(item("事例番号", n)), plan.keyNumber, plan.dashIsBlank, plan.trimSingle, name, number);
    c.key(name, number);
    if (keyed) {
        p.text(3 * n - 2, name);
        p.num(b - plan.keyAt, number);
        c.field("事例名", name);
        c.field("事例番号", numberText(number));
    }
    c.field("土地区分", plan.landClass);
    const std::string place = cell(item("所在", n));
    p.text(3 * n - 1, place);
    c.field("所在", place);
    const std::string era = plan.fixedEra ? std::string(plan.fixedEra) : eraName(cell(item("取引和暦", n)));
    p.text(3 * n, era);
    c.field("取引年号", era);
    c.text(8, era);
    const std::string year = R6(cell(item("取引年", n)));
    p.num(b - plan.yearAt, year);
    c.field("取引年", year);
    c.num(2, year);
    const std::string month = cell(item("取引月", n));
    p.num(b - plan.monthAt, month);
    c.field("取引月", month);
    c.num(3, month);
    // The slot is read for year and month only, so the first day of the month completes the date.
    c.field("取引日", "1");
    c.num(4, 1.0);
    typeRule(c, plan.typeBox, cell(item("類型", n)));
    // 約 is removed so that "約120" is stored as 120.
    const std::string area = trim(removeAll(cell(item("取引地積", n)), "約"));
    // An areaAt of 0 cannot be used as a distance: it would point at b, the last number of the
    // slot, which the leasehold page needs for the estimated price.
    if (plan.areaAt) p.num(b - plan.areaAt, area);
    c.field("土地規模", area);
    c.num(10, area);
    c.text(53, cell(item("形状", n)));
    roadRule(c, cell(item("接面道路", n)));
    accessRule(c, cell(item("交通施設", n)));
    legalRule(c, cell(item("法令", n)), plan.coverageBox);
}

// The general and large-factory sales comparison (S-2-1, F-2-1).
struct SalesSpec {
    const char* page;
    const char* caseFile;
    const char* form;
    // Chooses between the rules of the two series: rounding to whole numbers, strict case keys and
    // the card grid belong to the general one.
    bool general;
};

// Each slot fills 12 page numbers, so slot 1 uses 1 to 12 and slot 5 uses 49 to 60; the
// comparative price follows at 62. Box numbers of the card differ between the series wherever a
// choice on general stands.
void salesComparison(const SalesSpec& s) {
    auto& r = run();
    PageDb p(s.page, true, true);
    CaseSink c(s.caseFile, s.form, s.general);
    const bool totals = option(68) == 1;
    for (int n = 1; n <= 5; ++n) {
        const auto whole = [&](const std::string& t) { return s.general ? R4(t, "####") : t; };
        double a = R3(whole(cell(item("取引金額", n))));
        // The vacant-land price stands in when there is no positive transaction price. A slot
        // where this gives 0 as well is taken as unused and skipped, so its old page values stay.
        if (a <= 0) a = R3(whole(cell(item("更地金額", n))));
        if (a == 0) continue;
        const double b = 12 * n;
        // The places in the plan and the distances from b below have to be changed together. Here
        // the key number, area, year and month take b - 11 to b - 8, and the lines below fill b -
        // 7 to b.
        sharedSlotItems(p, c, n,
                        {s.general ? KeyNumber::Strict : KeyNumber::Leading, s.general, true, 12, 11, 9, 8, 10, "3",
                         nullptr, s.general ? 61 : 64, s.general ? 45 : 48});
        const std::string price = cell(item("取引金額", n));
        const std::string bare = cell(item("更地金額", n));
        std::string amount = trim(price).empty() ? bare : price;
        // With option 68 off the amount is rounded in both series and goes into box 7; with it on,
        // it goes into box 5 and is rounded for the general series only.
        if (!totals) amount = R4(amount, "####");
        c.field("土地単価", amount);
        c.field("土地取引価格", bare);
        if (!totals) {
            if (!trim(amount).empty()) c.num(7, amount);
        } else {
            c.num(5, s.general ? R4(amount, "####") : amount);
        }
        p.num(b - 7, whole(bare));
        c.num(s.general ? 0 : 45, bare);
        c.num(29, bare);
        static const std::pair<const char*, const char*> kCorrections[] = {
            {"取引事情", "土地事情補正"}, {"取引時点", "土地時点修正"}, {"取引建付", "土地建付減価"}, {"取引標準", "土地標準化補正"}};
        for (int i = 0; i < 4; ++i) {
            const std::string v = slash(cell(item(kCorrections[i].first, n)));
            // The four corrections take b - 6 to b - 3 on the page and boxes 30 to 33 on the card,
            // in the order of the table.
            p.num(b - 6 + i, v);
            c.field(kCorrections[i].second, v);
            c.num(30 + i, v);
        }
        const std::string estimate = cell(item("取引推定", n));
        p.num(b - 2, whole(estimate));
        c.field("土地推定価格", estimate);
        c.num(34, estimate);
        p.num(b - 1, slash(cell(item("取引地域", n))));
        p.num(b, whole(cell(item("取引試算", n))));
        const std::string circumstances = cell(item("事情内容", n));
        // 正常 is stored as an empty text, so the box holds a remark only for a case with special
        // circumstances.
        c.text(11, trim(circumstances) == "正常" ? std::string() : circumstances);
        c.num(s.general ? 42 : 24, cell(item("取引月率", n)));
        static const char* const kStandard[] = {"標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他"};
        static const char* const kLabels[] = {"街路", "交通接近", "環境", "画地", "行政", "その他"};
        for (int i = 0; i < 6; ++i) {
            const std::string v = cell(item(kStandard[i], n));
            c.num((s.general ? 55 : 58) + i, v);
            // The grid tables are open for the general series only, because the sink was made with
            // s.general.
            if (s.general) {
                c.gridNum(i + 1, 5, v);
                c.gridText(i + 1, 1, kLabels[i]);
            }
        }
        // The regional factor is read back as the number just stored, so this has to follow the
        // write to b - 1. A slot whose factor is 0 gets no breakdown.
        if (GetPageNumber(p.real, p.no, 1, b - 1) != 0) {
            if (s.general) {
                static const int kRows[3][5] = {{16, 30, 47, 61, 72}, {16, 29, 48, 62, 73}, {16, 33, 53, 68, 79}};
                // The land kind picks both the table and its row set. The range test also protects
                // the index into kRows, which has three sets.
                if (r.landKind >= 1 && r.landKind <= 3) breakdownRule(p, n, r.landKind, kRows[r.landKind - 1]);
            } else {
                static const int kRows[5] = {16, 32, 48, 63, 74};
                // The factory page uses one row set for each kind and passes the kind as the table
                // number.
                breakdownRule(p, n, seriesLandKind(), kRows);
            }
        }
    }
    const std::string comparative = cell("比準価格");
    p.num(62, s.general ? R4(comparative, "###0") : comparative);
    p.memo(16, cell("比準価格決定"));
    // The case database is finished before the page is saved.
    c.close();
    p.save();
}

}  // namespace

void WriteSO03(const std::string& id) {
    // The comparison sheet is handled completely by salesComparison, which opens the page itself,
    // so the function returns before a second PageDb is made. The summary sheet updates number 62
    // alone.
    if (id == "S-2-1") return salesComparison({"SO_03", "SO_T01.MDB", "SO_T01_1", true});
    PageDb p("SO_03", true, true);
    if (id == "S-1-2") p.num(62, R4(cell("比準価格"), "###0"));
    p.save();
}

void WriteSO17(const std::string& id) {
    if (id == "F-2-1") return salesComparison({"SO_17", "SO_T02.MDB", "SO_T02_1", false});
    PageDb p("SO_17", true, true);
    if (id == "F-1-2") p.num(62, cell("比準価格"));
    p.save();
}

void WriteSO34(const std::string& id) {
    PageDb p("SO_34", true, true);
    if (id == "G-1-2") p.num(35, cell("比準価格"));
    if (id == "G-2-2") {
        CaseSink c("SO_T03.MDB", "SO_T03_1", false);
        const int kind = seriesLandKind();
        for (int n = 1; n <= 3; ++n) {
            const std::string bare = cell(item("更地金額", n));
            // A golf slot is judged by the vacant-land price alone; there is no second price to
            // fall back on.
            if (R3(R4(bare, "####")) == 0) continue;
            // A slot has 11 numbers here: key, area, year and month at b - 10 to b - 7, and the
            // rest from b - 6 to b. Three slots end at 33.
            const double b = 11 * n;
            // Golf-course cases are land without leasehold (土地区分 1): selectable by the comparison pages.
            sharedSlotItems(p, c, n, {KeyNumber::StrictOrEmpty, false, false, 11, 10, 8, 7, 9, "1", "平成", 65, 37});
            p.num(b - 6, bare);
            c.field("土地取引価格", bare);
            for (int box : {1, 7, 29}) c.num(box, bare);
            static const std::pair<const char*, const char*> kCorrections[] = {
                {"取引事情", "土地事情補正"}, {"取引時点", "土地時点修正"}, {"取引建付", "土地建付減価"}, {"取引標準", "土地標準化補正"}};
            for (int i = 0; i < 4; ++i) {
                const std::string v = slash(cell(item(kCorrections[i].first, n)));
                p.num(b - 5 + i, v);
                c.field(kCorrections[i].second, v);
                c.num(30 + i, v);
            }
            const std::string estimate = cell(item("取引推定", n));
            // There is no place left for the estimate within the 11 numbers, so the three slots
            // keep it at 36, 37 and 38, after the comparative price at 35.
            p.num(35 + n, estimate);
            c.field("土地推定価格", estimate);
            c.num(34, estimate);
            p.num(b - 1, slash(cell(item("取引地域", n))));
            p.num(b, cell(item("取引試算", n)));
            const std::string circumstances = cell(item("事情内容", n));
            c.text(11, trim(circumstances) == "正常" ? std::string() : circumstances);
            c.num(36, cell(item("取引月率", n)));
            static const char* const kStandard[] = {"標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他"};
            for (int i = 0; i < 6; ++i) c.num(47 + i, cell(item(kStandard[i], n)));
            static const int kRows[5] = {13, 27, 43, 57, 68};
            // Unlike the sales pages, the breakdown is written without looking at the regional
            // factor.
            breakdownRule(p, n, kind, kRows);
        }
        p.num(35, cell("比準価格"));
        p.memo(10, cell("比準価格決定"));
        c.close();
        p.memo(11, cell("比準価格求めることが出来ない理由"));
    }
    p.save();
}

void WriteSO32(const std::string& id) {
    PageDb p("SO_32", true);
    if (id == "G-1-2") {
        const std::string t = cell("積算価格");
        // A slash in place of the price is stored as 0. The cost sheet G-2-1 writes number 93 too,
        // from 積算価格単価.
        p.num(93, trim(t) == "／" ? 0.0 : R4n(t, "###0"));
    }
    if (id == "G-2-1") {
        CaseSink c("SO_T03.MDB", "SO_T03_1", false);
        p.num(38, cell("直接法1-素地価格"));
        p.num(39, cell("直接法1-造成工事費"));
        const std::string extra = cell("直接法1-付帯費用");
        p.num(37, extra);
        p.num(40, extra);
        p.num(41, cell("直接法1-再調達原価"));
        p.num(94, cell("直接法1-減価修正"));
        p.num(43, cell("直接法1-積算価格"));
        for (int n = 1; n <= 3; ++n) {
            const std::string bare = cell(item("更地金額", n));
            if (R3(R4(bare, "####")) == 0) continue;
            const double b = 10 * n;
            std::string name;
            double number = 0;
            // This page does not use sharedSlotItems, since its slot has 10 numbers and its date
            // is one text. The key handling must still come before typeRule and legalRule, which
            // write to the case chosen here.
            const bool keyed = caseKey(cell(item("事例番号", n)), KeyNumber::Leading, false, true, name, number);
            c.key(name, number);
            if (keyed) {
                p.text(3 * n - 2, name);
                p.num(b - 9, number);
                c.field("事例名", name);
                c.field("事例番号", numberText(number));
            }
            p.text(3 * n - 1, cell(item("所在", n)));
            std::string when = cell(item("取引年月", n));
            if (!when.empty()) {
                const auto c0 = static_cast<unsigned char>(when[0]);
                // Length in bytes of the first UTF-8 character, taken from its lead byte, so that
                // an era mark of several bytes is cut off whole.
                const std::size_t len = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
                const std::string era = eraName(when.substr(0, len));
                // The mark is removed only when it names an era. A text that begins with the year
                // itself keeps its first digit.
                if (!era.empty()) {
                    p.text(3 * n, era);
                    when = when.substr(std::min(len, when.size()));
                }
            }
            // The unit is searched together with the blank before it. Once a mark is gone, "20 年 3
            // 月" gives the year 20, leaves " 3 月" and gives the month 3. The year has to be cut
            // off first, or it would be part of the month.
            const auto y = when.find(" 年");
            if (y != std::string::npos) {
                p.num(b - 7, trim(when.substr(0, y)));
                when = when.substr(y + std::string(" 年").size());
            }
            const auto m = when.find(" 月");
            if (m != std::string::npos) p.num(b - 6, trim(when.substr(0, m)));
            typeRule(c, 65, cell(item("類型", n)));
            p.num(b - 8, trim(removeAll(cell(item("取引地積", n)), "約")));
            legalRule(c, cell(item("法令", n)), 37);
            p.num(b - 5, cell(item("更地金額", n)));
            p.num(b - 4, slash(cell(item("取引事情", n))));
            p.num(b - 3, slash(cell(item("取引時点", n))));
            p.num(b - 2, slash(cell(item("個別条件", n))));
            // The estimated price lies outside the slot's 10 numbers, at 79 to 81.
            p.num(78 + n, cell(item("推定価格", n)));
            p.num(b - 1, slash(cell(item("地域条件", n))));
            p.num(b, slash(cell(item("取引推定", n))));
        }
        static const std::pair<const char*, int> kCost[] = {
            {"素地価格", 32}, {"造成工事費-設計費", 33}, {"造成工事費-伐採工事費", 82}, {"造成工事費-抜根処理工事費", 83},
            {"造成工事費-切盛土工事費", 34}, {"造成工事費-ティーグランド", 84}, {"造成工事費-ﾌｪｱｳｪｲ･ﾗﾌ", 85},
            {"造成工事費-バンカー", 86}, {"造成工事費-ﾊﾟｯﾃｨﾝｸﾞｸﾞﾘｰﾝ", 35}, {"造成工事費-表土採集敷均し工事費", 87},
            {"造成工事費-測量工事費", 88}, {"造成工事費-ﾍﾋﾞｰﾗﾌ整地工事費", 89}, {"造成工事費-その他1", 90}};
        for (const auto& [name, at] : kCost) p.num(at, cell(name));
        p.text(10, cell("造成工事費-その他2文字"));
        p.num(91, cell("造成工事費-その他2"));
        p.num(36, cell("造成工事費"));
        // The costs below belong to the page alone, so the case database can be finished here.
        c.close();
        struct Row {
            const char* item;
            int at;
            // True for the corrections, which pass through slash before they are stored; amounts
            // and dates are stored as read.
            bool slashed;
        };
        static const Row kMethods[] = {
            {"直接法-取得価格", 44, false},   {"直接法-取得価格年", 48, false}, {"直接法-取得価格月", 49, false},
            {"直接法-事情補正", 45, true},    {"直接法-時点修正", 46, true},    {"直接法-補修正後", 47, false},
            {"直接法-造成工事費", 51, false}, {"直接法-標準化補正", 52, true},  {"直接法-時点修正2", 53, true},
            {"直接法-補修正後2", 54, false},  {"直接法-付帯費用", 55, false},   {"直接法-事情補正2", 56, true},
            {"直接法-時点修正3", 57, true},   {"直接法-補修正後3", 58, false},  {"直接法-再調達原価", 59, false},
            {"直接法-積算価格", 60, false},   {"間接法-取得価格", 61, false},   {"間接法-取得価格年", 65, false},
            {"間接法-取得価格月", 66, false}, {"間接法-事情補正", 62, true},    {"間接法-時点修正", 63, true},
            {"間接法-補修正後", 64, false},   {"間接法-造成工事費", 68, false}, {"間接法-標準化補正", 69, true},
            {"間接法-時点修正2", 70, true},   {"間接法-補修正後2", 71, false},  {"間接法-付帯費用", 72, false},
            {"間接法-標準化補正1", 73, true}, {"間接法-時点修正3", 74, true},   {"間接法-補修正後3", 75, false},
            {"間接法-地域格差", 76, true},    {"間接法-再調達原価", 77, false}, {"間接法-積算価格", 78, false}};
        for (const auto& row : kMethods) {
            const std::string v = cell(row.item);
            p.num(row.at, row.slashed ? slash(v) : v);
        }
        p.memo(13, cell("積算価格理由"));
        p.num(92, cell("積算価格"));
        p.num(93, cell("積算価格単価"));
    }
    p.save();
}

// ---- Leasehold comparison ----

namespace {

struct LeaseSpec {
    const char* page;
    const char* sheet;
    const char* caseFile;
    const char* form;
    // Second form of the same case, which takes the price boxes 11, 12 and 14.
    const char* supplement;
    int typeBox;
    int coverageBox;
};

// Shares the case files with the sales pages, so one key reaches the same case from both. The
// leasehold corrections and prices use boxes 36 to 41 of the card, apart from the land boxes 29 to
// 34, and each can be imported without replacing the other.
void leaseholdComparison(const LeaseSpec& s, const std::string& id) {
    PageDb p(s.page, true);
    if (id == s.sheet) {
        CaseSink c(s.caseFile, s.form, false);
        // Either option switches the supplement from box 14 to box 11.
        const bool totals = option(68) == 1 || option(86) == 1;
        for (int n = 1; n <= 3; ++n) {
            const std::string price = cell(item("取引金額", n));
            const std::string bare = cell(item("更地金額", n));
            double a = R3(price);
            if (a <= 0) a = R3(bare);
            if (a == 0) continue;
            const double b = 11 * n;
            // The plan gives the key, year and month b - 10 to b - 8. The area has no page number
            // here and goes to the case only.
            sharedSlotItems(p, c, n, {KeyNumber::Leading, false, true, 11, 10, 9, 8, 0, "3", nullptr, s.typeBox, s.coverageBox});
            const std::string amount = trim(price).empty() ? bare : price;
            if (!totals)
                c.num(14, amount, s.supplement);
            else
                c.num(11, R3(amount) / 1000, s.supplement);
            c.field("借地取引価格", bare);
            p.num(b - 7, bare);
            c.num(41, bare);
            c.num(12, bare, s.supplement);
            static const std::tuple<const char*, const char*, int> kCorrections[] = {
                {"取引事情", "借地事情補正", 40},
                {"取引時点", "借地時点修正", 39},
                {"個別条件", "借地個別条件", 38},
                {"標準化補正-借地条件", "借地借地条件", 37}};
            // The page places rise from b - 6 to b - 3 while the card boxes fall from 40 to 37,
            // which is why the table carries each box number.
            for (int i = 0; i < 4; ++i) {
                const auto& [stem, field, box] = kCorrections[i];
                const std::string v = slash(cell(item(stem, n)));
                p.num(b - 6 + i, v);
                c.field(field, v);
                c.num(box, v);
            }
            p.num(b - 2, slash(cell(item("地域条件", n))));
            p.num(b - 1, slash(cell(item("地域要因-借地条件", n))));
            const std::string estimate = cell(item("取引推定", n));
            p.num(b, estimate);
            c.field("借地推定価格", estimate);
            c.num(36, estimate);
        }
        p.num(35, cell("比準価格"));
        p.memo(10, cell("比準価格決定"));
        c.close();
    }
    p.save();
}

}  // namespace

void WriteSO11(const std::string& id) {
    // The type and coverage boxes are those the sales page of the same series uses on this card
    // (61 and 45 here, 64 and 48 for SO_26), and they must stay equal because both pages write the
    // same form.
    leaseholdComparison({"SO_11", "S-4-2", "SO_T01.MDB", "SO_T01_1", "SO_T01_2", 61, 45}, id);
}
void WriteSO26(const std::string& id) {
    leaseholdComparison({"SO_26", "F-4-2", "SO_T02.MDB", "SO_T02_1", "SO_T02_2", 64, 48}, id);
}

}  // namespace xls_import
