// The closing pages of the summary sheets (reconciliation, appraised value) and the
// standardisation pages: one family each, a table of differences per series.
#include "exchange/xls_import/writers.h"
#include "exchange/xls_import/xls_import.h"
#include "store/file_settings_store.h"

namespace xls_import {

namespace {

struct SeriesSpec {
    const char* summary;  // source sheet id of the series' summary sheet
    bool general;         // the general series rounds its amounts
};

void reconciliation(const char* page, const std::string& id, const SeriesSpec& s) {
    PageDb p(page, true);
    if (id == s.summary) {
        const std::string price = cell("標準価格");
        p.num(1, s.general ? R4(price, "####") : price);
        p.memo(1, cell("標準価格の決定の理由"));
        p.memo(2, cell("市場の特性"));
    }
    p.save();
}

void appraisedValue(const char* page, const std::string& id, const SeriesSpec& s) {
    PageDb p(page, true);
    if (id == s.summary) {
        p.memo(7, cell("個性率文章"));
        static const std::pair<const char*, const char*> kFactors[] = {
            {"個性街路", "街路"}, {"個性交通", "交通接近"}, {"個性環境", "環境"},
            {"個性画地", "画地"}, {"個性行政", "行政"},    {"個性その他", "その他"}};
        int label = 8, slot = 0, fixed = 10;
        for (const auto& [item, word] : kFactors) {
            const std::string t = cell(item);
            p.num(fixed++, t);
            if (trim(t).empty()) continue;
            ++label;
            if (++slot == 6) slot = 9;
            p.text(label, word);
            p.num(slot, t);
        }
        p.num(16, cell("個性率"));
        const auto amount = [&](const char* item) {
            const std::string t = cell(item);
            return s.general ? R4(t, "###0") : t;
        };
        p.num(7, amount("鑑定評価額"));
        p.num(8, amount("鑑定単価"));
        p.memo(6, cell("鑑定評価額決定の理由"));
    }
    p.save();
}

const SeriesSpec kGeneral{"S-1-2", true};
const SeriesSpec kFactory{"F-1-2", false};
const SeriesSpec kGolf{"G-1-2", false};

// Percent texts ("+1.2%") as the page's rate: every "%" and "+" removed, times 100.
double percentRate(std::string t) {
    for (const std::string mark : {"%", "+"})
        for (auto at = t.find(mark); at != std::string::npos; at = t.find(mark)) t.erase(at, mark.size());
    return R3(t) * 100;
}

struct StandardisationSpec {
    const char* page;
    const char* summary;
    bool rounds;          // SO_07: 公示価格等 "####", 規比準価格 "###0"
    bool blankEraTexts;   // when setting 38 is not 1: empty era texts (SO_07, SO_21) or none (SO_37)
    int firstTimeItem;    // the sheet's time breakdown item read into the page's first of five lines
    int olderTimeLines;   // the lines every earlier layout of the sheet held too
};

void standardisation(const StandardisationSpec& s, const std::string& id) {
    auto& r = run();
    PageDb p(s.page, true);
    if (id == s.summary) {
        int kind = 0;
        if (!trim(cell("公番号1")).empty() || !trim(cell("公番号2")).empty())
            kind = 1;
        else if (!trim(cell("基番号1")).empty() || !trim(cell("基番号2")).empty())
            kind = 2;
        if (kind != 0) {
            const bool k1 = kind == 1;
            p.text(k1 ? 2 : 20, cell("地域名"));
            const std::string first = cell(k1 ? "公番号1" : "基番号1");
            p.num(k1 ? 2 : 27, trim(first) == "(林)" ? std::string("13") : first);
            p.num(k1 ? 3 : 28, cell(k1 ? "公番号2" : "基番号2"));
            p.text(k1 ? 37 : 38, cell("公示等和暦"));
            p.num(k1 ? 51 : 53, R6(cell("公示等年")));
            p.num(k1 ? 52 : 54, cell("公示等月"));
            const std::string price = cell("公示価格等");
            p.num(k1 ? 4 : 29, s.rounds ? R4(price, "####") : price);
            p.num(k1 ? 5 : 30, slash(cell("時点修正")));
            p.num(k1 ? 6 : 31, slash(cell("標準化補正")));
            p.num(k1 ? 7 : 32, slash(cell("地域要因")));
            const std::string standardised = cell("規比準価格");
            p.num(k1 ? 8 : 33, s.rounds ? R4(standardised, "###0") : standardised);
            // A workbook of an earlier layout leaves the later lines' cells empty: those lines are
            // read only from a sheet that fills one of their cells, or the page would lose them.
            const auto filledAt = [&](int n) {
                const std::string item = std::to_string(s.firstTimeItem + n - 1);
                return !trim(cell("時点内訳" + item)).empty() || !trim(cell("時点格差" + item)).empty();
            };
            int lines = s.olderTimeLines;
            for (int n = s.olderTimeLines + 1; n <= 5 && lines < 5; ++n)
                if (filledAt(n)) lines = 5;
            for (int n = 1; n <= lines; ++n) {
                const std::string item = std::to_string(s.firstTimeItem + n - 1);
                p.text(k1 ? n + 2 : n + 20, cell("時点内訳" + item));
                p.num(k1 ? n + 8 : n + 33, percentRate(cell("時点格差" + item)));
            }
            for (int n = 1; n <= 5; ++n) {
                const std::string sn = std::to_string(n);
                p.text(k1 ? n + 7 : n + 25, cell("標準内訳" + sn));
                p.num(k1 ? n + 13 : n + 38, cell("標準格差" + sn));
                p.text(k1 ? n + 12 : n + 30, cell("地域内訳" + sn));
                p.num(k1 ? n + 18 : n + 43, cell("地域格差" + sn));
            }
        }
        const bool showEra = KELMAR::GetSet01Value(38) == 1;
        if (showEra || s.blankEraTexts) p.text(18, showEra ? r.priceEra : std::string());
        p.num(24, r.priceYear - 1);
        p.num(25, percentRate(cell("地価変動上期")));
        if (showEra || s.blankEraTexts) p.text(36, showEra ? r.priceEra : std::string());
        p.num(49, r.priceYear - 1);
        p.num(50, percentRate(cell("地価変動下期")));
    }
    p.save();
}

}  // namespace

void WriteSO06(const std::string& id) { reconciliation("SO_06", id, kGeneral); }
void WriteSO20(const std::string& id) { reconciliation("SO_20", id, kFactory); }
void WriteSO36(const std::string& id) { reconciliation("SO_36", id, kGolf); }
void WriteSO08(const std::string& id) { appraisedValue("SO_08", id, kGeneral); }
void WriteSO22(const std::string& id) { appraisedValue("SO_22", id, kFactory); }
void WriteSO38(const std::string& id) { appraisedValue("SO_38", id, kGolf); }

// The general sheet holds the page's five time lines at items 2-6, the other two series at items
// 1-5, where their prints put them; their earlier layouts held items 1-2 only. The general print
// packs the page's lines from the first, so a line of its workbook need not be the page's line of
// that number: all five are read.
void WriteSO07(const std::string& id) { standardisation({"SO_07", "S-1-2", true, true, 2, 5}, id); }
void WriteSO21(const std::string& id) { standardisation({"SO_21", "F-1-2", false, true, 1, 2}, id); }
void WriteSO37(const std::string& id) { standardisation({"SO_37", "G-1-2", false, false, 1, 2}, id); }

}  // namespace xls_import
