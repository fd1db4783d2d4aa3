// Older-layout development cases (造成１, 造成補正, 造成２, 造成３) onto the development card.
#include "exchange/cards/KAN_WizCRD.h"

#include <map>
#include <optional>
#include <vector>

#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/development_cases.h"
#include "cases/flat_cards.h"
#include "cases/time_adjustment.h"
#include "core/common/kelmar_address.h"
#include "exchange/cards/card_boxes.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/text/whole_number.h"

namespace exchange::cards {

namespace {

// Turns full-width digits into ASCII ones so that 管理１ and 管理1 name the same column. In UTF-8 these
// digits are the bytes EF BC 90 to EF BC 99: a third byte of 0x91 gives '0' + 0x91 - 0x90, which
// is '1'. Other bytes are copied unchanged.
std::string devFold(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBC &&
            static_cast<unsigned char>(s[i + 2]) >= 0x90 && static_cast<unsigned char>(s[i + 2]) <= 0x99) {
            out.push_back(static_cast<char>('0' + static_cast<unsigned char>(s[i + 2]) - 0x90));
            // Together with the loop's own step this passes over the three bytes of the digit.
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Trailing blanks only: first half-width blanks and tabs, then full-width blanks, which take three
// bytes each. Leading blanks stay.
std::string devTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
    return s;
}

struct Row {
    // Keys are stored folded by readRow, and get() folds the name it is asked for; both sides must
    // do so or the lookups miss.
    std::map<std::string, dao::Variant> fields;
    std::optional<dao::Variant> get(const std::string& n) const {
        auto it = fields.find(devFold(n));
        if (it == fields.end()) return std::nullopt;
        return it->second;
    }
    // Keeps two cases apart: a column the table lacks gives nothing, a null column gives empty
    // text.
    std::optional<std::string> trimmed(const std::string& n) const {
        auto v = get(n);
        if (!v) return std::nullopt;
        return v->isNull() ? std::string() : devTrim(v->toText());
    }
    // Absent, null and unconvertible values all come back as 0.
    double number(const std::string& n) const {
        auto v = get(n);
        if (!v || v->isNull()) return 0;
        try {
            return v->toDouble();
        } catch (...) {
            return 0;
        }
    }
};

// False means either no row for the key or a failed query, and callers treat the two alike. The
// table name is joined into the SQL because a parameter can't stand for a table; callers pass
// fixed names.
bool readRow(dao::Database& db, const std::string& table, const std::vector<dao::Variant>& key, Row& out) {
    try {
        auto rs = db.openRecordset("SELECT * FROM " + table + " WHERE 管理１ = ? AND 管理２ = ?", key);
        if (rs.Eof()) return false;
        for (int i = 0; i < rs.fieldCount(); ++i) out.fields[devFold(rs.field(i).name)] = rs[i].value();
        return true;
    } catch (const std::exception&) {
        return false;  // a database without the table
    }
}

// Maps page and value number to the value, with null read as 0. A failed query doesn't reach the
// caller: the map then holds the rows read up to that point, or none.
std::map<std::pair<int, int>, double> valueRows(dao::Database& db, const std::string& table,
                                                const std::vector<dao::Variant>& key) {
    std::map<std::pair<int, int>, double> out;
    try {
        auto rs = db.openRecordset("SELECT 頁番号, 値番号, 値 FROM " + table + " WHERE 管理１ = ? AND 管理２ = ?", key);
        for (; !rs.Eof(); rs.MoveNext())
            out[{text::wholeNumber<int>(rs[0].toDouble()).value_or(0), text::wholeNumber<int>(rs[1].toDouble()).value_or(0)}] = rs[2].isNull() ? 0 : rs[2].toDouble();
    } catch (const std::exception&) {
    }
    return out;
}

void devOption(forms::Form& f, int i, bool on) { boxes::option(f, "SSOption_Z01_1", i, on); }

}  // namespace

bool ConvertOldDevelopmentCase(KAN_WizCRD& wizard, const std::string& path, const std::string& caseName, double caseNumber) {
    // Owns the database that db refers to, so it has to live as long as the function reads.
    cases::OpenCaseDatabase source(path);
    dao::Database& db = source.db();
    const std::vector<dao::Variant> key{dao::Variant(caseName), dao::Variant(caseNumber)};
    Row main;
    cases::DevelopmentCard& development = cases::developmentCard();
    forms::Form& card = development.cardForm();
    // Without a main row the card isn't cleared or filled, but the recalculation still runs before
    // the failure is reported.
    if (!readRow(db, "造成１", key, main)) {
        Sou_jirei::CalcJitenSyuusei(card, 0, 0);
        return false;
    }
    const int largeScale = wizard.largeScaleFlag();
    Sou_jirei::ClearZ01Card(largeScale);
    auto& state = cases::caseState();
    const bool wasLoading = state.CardLoadingZ01;
    state.CardLoadingZ01 = true;
    // Covers an exception during the fill; the normal path puts the flag back itself before
    // recalculating.
    struct Restore {
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{state.CardLoadingZ01, wasLoading};
    devOption(card, 4, false);
    devOption(card, 5, false);
    // Both buttons were switched off first, so exactly one of the pair is chosen.
    devOption(card, largeScale == 1 ? 5 : 4, true);
    {
        // 0 chooses button 2 and 9 chooses button 3; another value leaves both off. An absent or
        // null column reads as 0 and so chooses button 2.
        const double published = main.number("事例区分公開");
        devOption(card, 2, false);
        devOption(card, 3, false);
        if (published == 0) devOption(card, 2, true);
        else if (published == 9) devOption(card, 3, true);
    }

    boxes::text(card, "ImT_Z01_1", 0, main.trimmed("管理1"));
    // Box 0 of this array holds the case number, which is why page 1 of the value groups below
    // starts at 1.
    if (auto v = main.get("管理2"); v && !v->isNull()) boxes::number(card, "ImN_Z01_1", 0, v->toDouble());
    // Box 6 is left out here because the address below fills it.
    static const std::pair<const char*, int> first[] = {
        {"KEY和暦", 1},       {"事例番号", 2},     {"評価員", 3},       {"分科会", 4},         {"調査和暦", 5},
        {"団体名", 7},        {"土地の種別", 8},   {"主要道路種類", 9}, {"主要道路名", 10},    {"利用の現況", 11},
        {"付近標準地", 12},   {"付近基準地", 13},  {"素地契約当事者", 14}, {"素地その他収集源", 15}, {"造成契約当事者", 16},
        {"造成その他収集源", 17}, {"取引和暦1", 18}, {"取引和暦2", 19},  {"現況地目", 20},      {"事情の有無", 21},
        {"事情の内容", 22},   {"限定価格", 23},    {"その他事情", 24},  {"造成和暦1", 25},     {"造成和暦2", 26},
        {"販売和暦1", 27},    {"販売和暦2", 28},   {"郵便検索", 29},    {"郵便番号", 30}};
    for (const auto& [f, i] : first) boxes::text(card, "ImT_Z01_1", i, main.trimmed(f));
    // Box 6 takes the address without leading half-width blanks, box 31 what StripLotNumber makes
    // of the same text. If the column is absent, neither box is touched.
    if (auto place = main.trimmed("所在地番")) {
        std::string whole = *place;
        while (!whole.empty() && (whole.front() == ' ')) whole.erase(0, 1);
        boxes::text(card, "ImT_Z01_1", 6, whole);
        boxes::text(card, "ImT_Z01_1", 31, KELMAR::StripLotNumber(whole));
    }
    static const std::pair<const char*, int> second[] = {
        {"地域の特性", 0},   {"街路方位", 1},     {"歩道の状態", 2},   {"舗装の状態", 3},   {"街路種類", 4},
        {"道路名", 5},       {"系統連続性", 6},   {"最寄り駅線", 7},   {"最寄り駅", 8},     {"最寄り駅方位", 9},
        {"最寄りバス停", 10}, {"最寄りバス停方位", 11}, {"最寄り公共施設", 12}, {"最寄り商業施設", 13}, {"最寄りその他", 14},
        {"日照通風等", 15},  {"地質地盤地勢等", 16}, {"眺望景観等", 17}, {"隣接不動産", 18},  {"水道", 19},
        {"ガス", 20},        {"下水道", 21},      {"周辺地域の状況", 22}, {"市街化進行の程度", 23}, {"嫌悪施設", 24},
        {"環境その他", 25}};
    for (const auto& [f, i] : second) boxes::text(card, "ImT_Z01_2", i, main.trimmed(f));
    // The check box is looked up under index -1 first and under 0 only if that finds none.
    if (auto* c = dynamic_cast<forms::CheckBox*>(card.find("SSCheck_Z01_2", -1)))
        c->setValue(main.number("街路接面道路") == 1 ? 1 : 0);
    else if (auto* c0 = dynamic_cast<forms::CheckBox*>(card.find("SSCheck_Z01_2", 0)))
        c0->setValue(main.number("街路接面道路") == 1 ? 1 : 0);
    static const std::pair<const char*, int> third[] = {
        {"高低差", 0},    {"傾斜度", 1},    {"傾斜向", 2},   {"形状", 3},      {"接面状況", 4},  {"接面方位1", 5},
        {"接面舗装1", 6}, {"接面方位2", 7}, {"接面舗装2", 8}, {"接面方位3", 9}, {"接面舗装3", 10}, {"画地その他", 11},
        {"区域区分", 12}, {"主たる用途地域", 13}, {"地域地区1", 14}, {"その他の時1", 15}, {"地域地区2", 16},
        {"その他の時2", 17}, {"地域地区3", 18}, {"その他の時3", 19}, {"地域地区4", 20}, {"その他の時4", 21},
        {"防火地域", 22}, {"その他特記事項", 23}, {"備考", 24}};
    for (const auto& [f, i] : third) boxes::text(card, "ImT_Z01_3", i, main.trimmed(f));
    // Null when the card has no such grid; both loops that use it then pass on to the next one.
    auto gridOf = [&](int g) { return dynamic_cast<forms::Grid*>(card.find("vaSpread_Z01_4", g)); };
    // Column prefix and number of rows: 直接項目1 to 直接項目12 go into column 1 of the first grid, and so
    // on.
    static const std::pair<const char*, int> gridItems[] = {{"直接項目", 12}, {"間接項目", 9}, {"付帯項目", 7}};
    for (int g = 0; g < 3; ++g)
        if (forms::Grid* grid = gridOf(g))
            for (int r = 1; r <= gridItems[g].second; ++r)
                if (auto v = main.trimmed(gridItems[g].first + std::to_string(r))) grid->SetText(1, r, *v);

    Row fix;
    // Optional: without this row the six boxes keep what the clearing left.
    if (readRow(db, "造成補正", key, fix)) {
        for (int i = 1; i <= 3; ++i) {
            // For i = 1 to 3, 造成標準内容 goes to boxes 0 to 2 and 付帯標準内容 to boxes 3 to 5.
            boxes::text(card, "ImT_Z01_4", i - 1, fix.trimmed("造成標準内容" + std::to_string(i)));
            boxes::text(card, "ImT_Z01_4", i + 2, fix.trimmed("付帯標準内容" + std::to_string(i)));
        }
    }
    const auto values = valueRows(db, "造成２", key);
    struct Group {
        int page, first, last;
        const char* array;
    };
    // Page number, first and last value number, and the control array whose index equals the value
    // number.
    static const Group groups[] = {{1, 1, 45, "ImN_Z01_1"}, {2, 0, 8, "ImN_Z01_2"}, {3, 0, 16, "ImN_Z01_3"},
                                   {4, 0, 15, "ImN_Z01_4"}, {5, 0, 16, "ImN_Z01_5"}};
    for (const Group& g : groups)
        for (int n = g.first; n <= g.last; ++n)
            if (auto it = values.find({g.page, n}); it != values.end()) boxes::number(card, g.array, n, it->second);
    // More rows than were labelled above (12, 9 and 7), so amounts can also stand in rows whose
    // first column isn't filled here.
    static const int gridRows[] = {14, 13, 9};
    for (int g = 0; g < 3; ++g)
        if (forms::Grid* grid = gridOf(g))
            for (int r = 1; r <= gridRows[g]; ++r)
                for (int c : {2, 3})
                    if (auto it = values.find({4, 1000 * (g + 1) + 10 * r + c}); it != values.end()) {
                        // The grid cells share page 4 with ImN_Z01_4 but start at 1012, well above
                        // that array's 0 to 15. The number is built from grid, row and column:
                        // second grid (g = 1), row 3, column 2 gives 2000 + 30 + 2 = 2032. A
                        // stored zero is shown as a blank cell.
                        char b[32];
                        std::snprintf(b, sizeof b, "%.10g", it->second);
                        grid->SetText(c, r, it->second == 0 ? std::string() : std::string(b));
                    }
    const auto codeRows = valueRows(db, "造成３", key);
    auto& codes = state.TextCodesZ01;
    // The ranges follow the boxes of ImT_Z01_1, ImT_Z01_2 and ImT_Z01_3, so a code belongs to the
    // text box with the same page and number. The code array takes the number first and the page
    // second, the reverse of the map's key.
    const std::pair<int, std::pair<int, int>> codeGroups[] = {{1, {1, 30}}, {2, {0, 25}}, {3, {0, 24}}};
    for (const auto& [page, range] : codeGroups)
        for (int n = range.first; n <= range.second; ++n)
            if (auto it = codeRows.find({page, n}); it != codeRows.end() && n < 37) codes(n, page) = it->second;
    // Must come before the recalculation, which is meant to run under the earlier flag value. The
    // guard later writes the same value once more.
    state.CardLoadingZ01 = wasLoading;
    Sou_jirei::CalcJitenSyuusei(card, 0, 0);
    return true;
}

}  // namespace exchange::cards
