// The summary page S-1-2 and the income and cost page S-2-2: the readers of the income page (SO_04),
// the cost page (SO_05) with its development case, the reconciliation (SO_06), the published-price
// comparison (SO_07) and the appraised value (SO_08), and the printers of S-1-2, S-2-2, S-2-3, S-2-4.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include "platform/xlsx/xlsx.h"

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/mdu_output.h"
#include "output/print_v7_text.h"
#include "print/SO_Bun_Prev.h"
#include "print/series/case_cards.h"
#include "print/series/series_direct_method.h"
#include "print/series/series_summary.h"
#include "print/series/report_text.h"
#include "print/general/SO_PRN_01.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "print/checks/sheet_values.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "platform/text/whole_number.h"

namespace so_prn_income {

// While a run prints one land's forms, each page database of the land is read once for all of
// them (the pages are not written between its forms); dropped when the land is done.
struct LandReads {
    int depth = 0;
    std::string land;
    std::map<std::string, std::shared_ptr<const store::LoadedPage>> pages;
    std::optional<std::pair<std::string, double>> directCase;
    std::map<std::pair<std::string, double>, std::shared_ptr<const cases::FlatCase>> directCases;
    std::map<int, double> set01;
    // Every file the land's forms read, under one lock each for the land.
    std::unique_ptr<dao::ReadScope> files;
};
LandReads& incLandReads() {
    static LandReads reads;
    return reads;
}
bool incLandReadsFor(const std::string& number) {
    const auto& r = incLandReads();
    return r.depth > 0 && r.land == number;
}

std::shared_ptr<const store::LoadedPage> incReadLandFromFile(const char* page, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return nullptr;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return nullptr;
    auto lp = std::make_shared<store::LoadedPage>(store::loadPage(db, number));
    KELMAR::CloseDatabase(db);
    if (!SO_KEISAN::RowCounts(page, *lp)) return nullptr;  // nothing that counts: as the page never opened
    return lp;
}

// One land's stored page, null when the database or the land's head row is missing.
std::shared_ptr<const store::LoadedPage> incReadLand(const char* page, const std::string& number) {
    if (!incLandReadsFor(number)) return incReadLandFromFile(page, number);
    auto& pages = incLandReads().pages;
    auto it = pages.find(page);
    if (it == pages.end()) it = pages.emplace(page, incReadLandFromFile(page, number)).first;
    return it->second;
}

// A file setting the land's forms ask for again and again.
double incSet01(int n) {
    auto& r = incLandReads();
    if (r.depth == 0) return KELMAR::GetSet01Value(n);
    const auto it = r.set01.find(n);
    if (it != r.set01.end()) return it->second;
    return r.set01[n] = KELMAR::GetSet01Value(n);
}

// While S-1-2 is filled its readers read the same prices of the other pages again and again: each
// figure a reader has read is kept for the land's page, so a database is opened once per page.
struct PagePriceMemo {
    bool on = false;
    std::string land;
    std::map<std::pair<std::string, double>, double> values;
};
PagePriceMemo& incMemo() {
    static PagePriceMemo memo;
    return memo;
}
void incRemember(const char* page, const std::string& number, double value, double figure) {
    auto& m = incMemo();
    if (m.on && m.land == number) m.values[{page, value}] = figure;
}

// 実数(1, value) of another page; 0 when the file or the row is absent.
double incReadNumber(const char* page, const std::string& number, double value) {
    auto& memo = incMemo();
    if (memo.on && memo.land == number) {
        const auto it = memo.values.find({page, value});
        if (it != memo.values.end()) return it->second;
    }
    // A page the land's forms already read holds the figure (a stray row without its land's head
    // row is still read from the file).
    if (incLandReadsFor(number)) {
        const auto& pages = incLandReads().pages;
        const auto it = pages.find(page);
        if (it != pages.end() && it->second) {
            const double figure = it->second->values.number({1, value});
            incRemember(page, number, value, figure);
            return figure;
        }
    }
    const double figure = print::ReadPageFigure(page, number, value);
    incRemember(page, number, value, figure);
    return figure;
}

// The general series' summary and income/cost pages.
const print::SummarySeries kGeneralSummary{
    "Qv_S-1-2", "Qv_S-2-2",
    /*incomePrice=*/22, /*slashMethod=*/3, /*incomeDefaultFont=*/true,
    {{"総収益", 2}, {"総費用", 3}, {"純収益", 4}, {"建物に帰属する純収益", 5}, {"土地に帰属する純収益", 6}},
    /*unpaidRate=*/7, /*unpaidAmount=*/8, /*capRate=*/21, /*incomeTotal=*/23,
    /*capRateFractionInAnyBook=*/false, /*reasonMemo=*/3, /*reasonMethod=*/0,
    [](print::SeriesReportScreen& s, const std::string& name, double number) {
        static_cast<SO_PRN_01&>(s).LOAD_Qv_SO_Z01(name, number);
    },
    /*standardLargeFont=*/false, /*fontAfterStandard=*/true,
    "SO_08", /*appraisalDefaultFont=*/true, /*zeroRatioAsHundred=*/true,
    "SO_04", "SO_05", "SO_06",
};

}  // namespace so_prn_income

using namespace so_prn_income;

GeneralLandReads::GeneralLandReads(const std::string& number) {
    auto& r = incLandReads();
    if (r.depth++ == 0) {
        r.land = number;
        r.pages.clear();
        r.directCase.reset();
        r.directCases.clear();
        r.set01.clear();
        // Inside a run the run's scope holds the files: its locks are renewed at a land's start.
        dao::ReadScope::renew(GeneralRunReads::kHeldMs);
        r.files = std::make_unique<dao::ReadScope>();
    }
}

std::shared_ptr<const store::LoadedPage> GeneralLandReads::Page(const char* page, const std::string& number) {
    return incReadLand(page, number);
}

std::shared_ptr<const cases::FlatCase> GeneralLandReads::DirectMethodCase(const std::string& caseName, double caseNumber) {
    auto readFile = [&] { return print::ReadDirectMethodCase(caseName, caseNumber); };
    auto& r = incLandReads();
    if (r.depth == 0) return readFile();
    const std::pair<std::string, double> key{caseName, caseNumber};
    auto it = r.directCases.find(key);
    if (it == r.directCases.end()) it = r.directCases.emplace(key, readFile()).first;
    return it->second;
}

double GeneralLandReads::Set01Value(int n) { return incSet01(n); }

GeneralLandReads::~GeneralLandReads() {
    auto& r = incLandReads();
    if (--r.depth == 0) r = {};
}

void SO_PRN_01::GET_SO_04(const std::string& templateName, const std::string& number) {
    const auto lp = incReadLand("SO_04", number);
    if (lp) incRemember("SO_04", number, 22, lp->values.number({1, 22}));
    PutIncomePage(kGeneralSummary, templateName, lp.get());
}

void SO_PRN_01::GET_SO_05(const std::string& templateName, const std::string& number) {
    const auto lp = incReadLand("SO_05", number);
    if (lp) incRemember("SO_05", number, 19, lp->values.number({1, 19}));
    PutCostPage(kGeneralSummary, templateName, lp.get());
}

void SO_PRN_01::LOAD_Qv_SO_Z01(const std::string& caseName, double caseNumber) {
    const std::string path = store::valuationFilePath("Qv_SO_Z01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    KELMAR::OpenDatabase(db_[2], path);
    if (!db_[2].isOpen()) return;
    std::optional<cases::FlatCase> c;
    try {
        c = cases::readFlatCase(db_[2], cases::developmentLayout(), {caseName, caseNumber});
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db_[2]);
    if (!c) return;
    putDevelopmentCase(
        PRINT_V7::CircumstanceText(c->text("事情の内容", false), "", "", c->text("事情の有無", false)),
        [&](double p, double n) { return c->value(p, n).value_or(0); },
        [&](std::string(&contents)[5]) {
            if (!c->side) return false;
            const char* fields[] = {"造成標準内容１", "造成標準内容２", "造成標準内容３", "付帯標準内容１", "付帯標準内容２"};
            for (int k = 0; k < 5; ++k) {
                const auto it = c->side->find(fields[k]);
                contents[k] = it == c->side->end() ? std::string() : KELMAR::NullToText(it->second).toText();
            }
            return true;
        });
}

void SO_PRN_01::GET_SO_06(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_S-1-2") return;
    const auto lp = incReadLand("SO_06", number);
    if (!lp) return;
    const double standard = lp->values.number({1, 1});
    incRemember("SO_06", number, 1, standard);
    PutReconciliation(kGeneralSummary, lp->values,
                      {incReadNumber("SO_03", number, 62), incReadNumber("SO_04", number, 22),
                       incReadNumber("SO_05", number, 19), standard});
}

void SO_PRN_01::GET_SO_07(const std::string& templateName, const std::string& number) {
    using print::reportText::decimalText;
    using print::reportText::F;
    using print::reportText::FN;
    using print::reportText::signedText;
    if (templateName != "Qv_S-1-2") return;
    const auto lp = incReadLand("SO_07", number);
    if (!lp) return;
    const store::PageValues& pv = lp->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const bool excel = ExcelFlag;
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_07", 1, v); };
    // The 公示 point wins when both are priced (a price typed 0 among them).
    int point = num(4) != 0 || figure(4).entered ? 1 : num(29) != 0 || figure(29).entered ? 2 : 0;
    if (point != 0) {
        const bool pub = point == 1;
        auto trimmed = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            const auto e = s.find_last_not_of(' ');
            s.erase(e == std::string::npos ? 0 : e + 1);
            return s;
        };
        put("地域名", trimmed(str(pub ? 2 : 20)));
        put(pub ? "公番号1" : "基番号1", PRINT_V7::FormatCountOrForest(dao::Variant(num(pub ? 2 : 27))));
        put(pub ? "公番号2" : "基番号2", FN(num(pub ? 3 : 28), "#"));
        if (incSet01(38) == 1) put("公示等和暦", str(pub ? 37 : 38));
        put("公示等年", KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(num(pub ? 51 : 53)).value_or(0), "##"));
        put("公示等月", FN(num(pub ? 52 : 54), "##"));
        putFigure("公示価格等", figure(pub ? 4 : 29), "#,###");
        putFigure("時点修正", figure(pub ? 5 : 30), "/.0");
        putFigure("標準化補正", figure(pub ? 6 : 31), "/.0");
        putFigure("地域要因", figure(pub ? 7 : 32), "/.0");
        put("規比準価格", print::reportText::priceText(figure(pub ? 8 : 33), excel));
        noteFigure("規比準価格", figure(pub ? 8 : 33).entered);
        const int t = pub ? 2 : 20, tr = pub ? 8 : 33, s = pub ? 7 : 25, sv = pub ? 13 : 38, r = pub ? 12 : 30,
                  rv = pub ? 18 : 43;
        // The form's time breakdown has lines 2-6 for the page's five, which users type from the
        // first: the lines that hold something print in order, the first one too.
        {
            int row = 2;
            for (int n = 1; n <= 5 && row <= 6; ++n) {
                const std::string text = str(t + n);
                const double v = num(tr + n);
                if (text.empty() && v == 0) continue;
                const std::string k = std::to_string(row++);
                put("時点内訳" + k, text);
                put("時点格差" + k, print::reportText::TimeRateText(v, excel));
                if (v != 0 && print::reportText::blank(text)) nameBlank(print::FactorNameOf("時点修正", n));
            }
        }
        for (int n = 1; n <= 5; ++n) {
            const std::string k = std::to_string(n);
            const std::string stext = str(s + n);
            const double svalue = num(sv + n);
            put("標準内訳" + k, stext);
            if (svalue != 0 || !stext.empty()) put("標準格差" + k, signedText(svalue, "0.0"));
            if (svalue != 0 && print::reportText::blank(stext)) nameBlank(print::FactorNameOf("標準化補正", n));
            const std::string rtext = str(r + n);
            const double rvalue = num(rv + n);
            put("地域内訳" + k, rtext);
            if (!pub && !excel) MduPrint_V7::SetPageFont(page_, 200, 300);
            if (rvalue != 0 || !rtext.empty()) put("地域格差" + k, signedText(rvalue, "0.0"));
            if (rvalue != 0 && print::reportText::blank(rtext)) nameBlank(print::FactorNameOf("地域要因", n));
        }
    }
    auto rate = [&](const char* item, double v) {
        const std::string text = signedText(v, "0.0");
        if (excel && v != 0) put(item, decimalText(std::strtod(text.c_str(), nullptr) / 100));
        else put(item, text);
    };
    // A rate nobody typed prints blank, a typed 0 as 0.0.
    if (const auto first = store::StoredFigure(pv, {1, 25})) rate("地価変動上期", *first);
    if (const auto second = store::StoredFigure(pv, {1, 50})) rate("地価変動下期", *second);
}

void SO_PRN_01::GET_SO_08(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_S-1-2") return;
    const auto lp = incReadLand("SO_08", number);
    if (!lp) return;
    // The land area is the registry's 実数(1, 1) (value 4 holds the appraisal date's day).
    PutAppraisedValue(kGeneralSummary, lp->values,
                      {incReadNumber("SO_03", number, 62), incReadNumber("SO_04", number, 22),
                       incReadNumber("SO_05", number, 19), incReadNumber("SO_06", number, 1),
                       incReadNumber("SO_02", number, 1)});
}

// --- page printers ---------------------------------------------------------------------------------

int SO_PRN_01::PRN_S_1_2(const std::string& number, int duplex, bool) {
    struct Memo {
        explicit Memo(const std::string& land) { incMemo() = {true, land, {}}; }
        ~Memo() { incMemo() = {}; }
    } memo(number);
    return printPage("Qv_S-1-2", "S-1-2", number, duplex, &SO_PRN_01::GET_SO_03, &SO_PRN_01::GET_SO_04,
                     &SO_PRN_01::GET_SO_05, &SO_PRN_01::GET_SO_06, &SO_PRN_01::GET_SO_07, &SO_PRN_01::GET_SO_08);
}

int SO_PRN_01::PRN_S_2_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_S-2-2", "S-2-2", number, duplex, &SO_PRN_01::GET_SO_05, &SO_PRN_01::GET_SO_04);
}

namespace so_prn_income {

// The direct-method case the land's income page adopts; an empty name and 0 without one.
std::pair<std::string, double> incAdoptedDirectCaseFromFile(const std::string& number);

std::pair<std::string, double> incAdoptedDirectCase(const std::string& number) {
    if (!incLandReadsFor(number)) return incAdoptedDirectCaseFromFile(number);
    auto& reads = incLandReads();
    if (!reads.directCase) {
        // The land's income page, read once for all its forms, names the case.
        const auto lp = incReadLand("SO_04", number);
        reads.directCase = lp ? std::pair<std::string, double>{lp->values.text({1, 1}), lp->values.number({1, 1})}
                              : std::pair<std::string, double>{"", 0};
    }
    return *reads.directCase;
}

std::pair<std::string, double> incAdoptedDirectCaseFromFile(const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath("SO_04");
    if (!QvGlobal::FileExists(path)) return {"", 0};
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return {"", 0};
    std::pair<std::string, double> key{"", 0};
    try {
        auto head = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {number});
        if (!head.Eof()) {
            auto t = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 1", {number});
            if (!t.Eof()) key.first = KELMAR::NullToText(t[0].value()).toText();
            auto n = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 1", {number});
            if (!n.Eof()) key.second = KELMAR::NullToZero(n[0].value()).toDouble();
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return key;
}

}  // namespace so_prn_income

int SO_PRN_01::printDirectMethodPage(const char* templateName, const char* sheet, const std::string& number,
                                     int duplex) {
    if (!openPage(templateName, sheet, duplex)) return 0;
    put("ヘッダ標準地番号", number);
    const auto [name, caseNo] = incAdoptedDirectCase(number);
    LOAD_Qv_S01(templateName, name, caseNo);
    return endPage(number);
}

int SO_PRN_01::PRN_S_2_3(const std::string& number, int duplex, bool) {
    return printDirectMethodPage("Qv_S-2-3", "S-2-3", number, duplex);
}

int SO_PRN_01::PRN_S_2_4(const std::string& number, int duplex, bool) {
    return printDirectMethodPage("Qv_S-2-4", "S-2-4", number, duplex);
}
