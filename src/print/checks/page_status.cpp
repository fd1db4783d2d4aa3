#include "print/checks/page_status.h"

#include <algorithm>
#include <cstdio>
#include "core/base/paths.h"
#include <optional>

#include "core/common/cls_date.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/text/decimal_text.h"
#include "print/checks/sheet_values.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/title_page.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

PageStatusArray PageStatusIppan{};
PageStatusArray PageStatusDaikibo{};
PageStatusArray PageStatusGolf{};

int CountPageStatus(const PageStatusArray& answers, std::int16_t status) {
    return static_cast<int>(std::count(answers.begin() + 1, answers.end(), status));
}

namespace {

using store::PageValues;

constexpr std::int16_t yesNo(bool holds) { return holds ? kPageStatusYes : kPageStatusNo; }

// The land's values of one database (grid cells left out); nothing when the file does not exist. A
// report page's row nobody entered anything on answers as a land the page holds no row for.
std::optional<PageValues> statusValues(const std::string& path, const std::string& number, const std::string& page = {}) {
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
    PageValues v;
    try {
        // No answer looks at a grid cell.
        if (page.empty()) {
            v = store::loadLandValues(db, number, false);
        } else if (store::LoadedPage row = store::loadPage(db, number, false); row.found) {
            if (RowCounts(page, row)) v = std::move(row.values);
        } else {
            v = store::loadLandValues(db, number, false);  // value rows a land keeps without its head row
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return v;
}

std::optional<PageValues> statusPage(const std::string& page, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    // Within a check run the land's page is usually at hand already, as the check left it.
    if (const store::LoadedPage* kept = KeptPage(path, number); kept && kept->found)
        return RowCounts(page, *kept) ? kept->values : PageValues{};
    return statusValues(path, number, page);
}

std::string statusTrimRight(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// Item 1: the appraisal firm's address, name and telephone number on the title page.
std::int16_t titlePageAnswer() {
    const std::string path = SOU_SOUZO::TitlePagePath();
    if (!QvGlobal::FileExists(path)) return kPageStatusNo;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return kPageStatusNo;
    bool holds = false;
    {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (!head.NoMatch()) {
            const auto f = [&](const char* name) { return statusTrimRight(KELMAR::NullToText(head[name].value()).toText()); };
            holds = !(f("所在地１") + f("所在地２")).empty() && !(f("名称１") + f("名称２")).empty() && !f("電話番号").empty();
        }
    }
    KELMAR::CloseDatabase(db);
    return yesNo(holds);
}

// A registry date as "yyyymmdd"; empty when its era is missing or unknown.
std::string registryDate(const PageValues& reg, int era, int year, int month, int day) {
    const std::string eraName = reg.text({1, double(era)});
    if (eraName.empty()) return {};
    std::string wareki;
    for (int v : {year, month, day}) {
        if (!reg.hasNumber({1, double(v)})) continue;
        wareki += text::PaddedWhole(reg.number({1, double(v)}), 2);
    }
    core::ClsDate date;
    date.setEra(eraName);
    date.setWarekiDate(wareki);
    date.GetSeireki();
    const std::string western = date.SeirekiDate();
    return western.size() == 8 ? western : std::string();
}

// Only two entered dates can be in order: with a date not entered the item has no answer.
std::int16_t entryEarlier(const std::string& a, const std::string& b) {
    return a.empty() || b.empty() ? kPageStatusNone : yesNo(a < b);
}

// Whether a figure of a page is there: not 0, or a 0 the user typed (it prints as 0 and is entered).
bool figureThere(std::string_view page, const PageValues& p, int value) {
    const store::ValueKey key{1, double(value)};
    return p.number(key) != 0 || store::EnteredBox(page, p, store::BoxKey::number(key));
}

// The page's 算定方法 (主テーブル; 0 where none is chosen).
double methodOf(const PageValues& p) {
    const auto it = p.head.find("算定方法");
    return it == p.head.end() || it->second.isNull() ? 0.0 : KELMAR::NullToZero(it->second).toDouble();
}

// An item that asks whether two forms agree on a figure they both print from one stored value: they
// agree once the value is entered; not entered, both print blank and the item has no answer.
std::int16_t agreeing(std::string_view name, const std::optional<PageValues>& page, int value) {
    return page && figureThere(name, *page, value) ? kPageStatusYes : kPageStatusNone;
}

// Items 1-6, common to the three series; the registry (nothing when SO_02.MDB is missing).
std::optional<PageValues> answerCommonItems(PageStatusArray& out, const std::string& number) {
    out.fill(kPageStatusNone);
    out[1] = titlePageAnswer();
    auto reg = statusValues(SOU_SOUZO::RegistryPath(), number);
    if (!reg) return std::nullopt;
    const std::string appraisal = registryDate(*reg, 4, 2, 3, 4);
    const std::string issue = registryDate(*reg, 6, 5, 6, 7);
    const std::string survey = registryDate(*reg, 7, 9, 10, 11);
    out[2] = entryEarlier(survey, issue);
    out[3] = entryEarlier(appraisal, issue);
    out[4] = yesNo(!reg->text({1, 14}).empty() && !reg->text({1, 12}).empty());
    return reg;
}

// An item answered from one page: 2 when the page database is missing.
template <class Test>
std::int16_t onPage(const std::optional<PageValues>& page, Test test) {
    return page ? yesNo(test(*page)) : kPageStatusNo;
}

// A half-year's period (its era and year, from the title page) and its rate, typed (0 among them): a
// period shown beside no rate is no rate entered.
bool priceChangeEntered(const PageValues& p) {
    return (!p.text({1, 18}).empty() && p.number({1, 24}) != 0 && store::StoredFigure(p, {1, 25})) ||
           (!p.text({1, 36}).empty() && p.number({1, 49}) != 0 && store::StoredFigure(p, {1, 50}));
}

struct StatusSeries {
    // Items 5 and 6: the figures the cover and the summary page both print (S-1-1 and S-1-2 read the
    // same page value).
    const char* standardPage;
    int standardValue;
    const char* appraisedPage;
    int appraisedValue;
    const char* sales;
    const char* income;
    int incomePrice;
    const char* cost;
    const char* standard;
    const char* published;
    const char* decision;
    const char* conditions;
    const char* survey;
    const char* comparison;
    const char* residual;
    int residualPrice;
    const char* rent;
    int rentPrice;
    const char* reasons;
    const char* ratio;
    const char* leaseDecision;
    int leaseValue, leaseRatio;
    bool factory;
};
constexpr StatusSeries kStatusGeneral{"SO_06", 1, "SO_08", 8, "SO_03", "SO_04", 22, "SO_05", "SO_06", "SO_07", "SO_08", "SO_09", "SO_10", "SO_11",
                                      "SO_12", 24,      "SO_13", 13,   "SO_14", "SO_15", "SO_16", 7,       8,       false};
constexpr StatusSeries kStatusFactory{"SO_20", 1, "SO_22", 8, "SO_17", "SO_18", 19, "SO_19", "SO_20", "SO_21", "SO_22", "SO_24", "SO_25", "SO_26",
                                      "SO_27", 11,      "SO_28", 11,   "SO_29", "SO_30", "SO_31", 1,       2,       true};

void answerSeries(const StatusSeries& s, PageStatusArray& out, const std::string& number) {
    const auto reg = answerCommonItems(out, number);
    if (!reg) return;
    int leasehold = 0;
    {
        // 借地権 of the land's registry row (0 without the row).
        dao::Database db;
        if (KELMAR::OpenDatabase(db, SOU_SOUZO::RegistryPath())) {
            {
                auto head = db.openTable("主テーブル", "IDX1");
                head.Seek("=", {number});
                if (!head.NoMatch()) leasehold = text::wholeNumber<int>(KELMAR::NullToZero(head["借地権"].value()).toDouble()).value_or(0);
            }
            KELMAR::CloseDatabase(db);
        }
    }
    const auto page = [&](const char* name) { return statusPage(name, number); };
    // "の入力があるか": a figure is there once it is not 0 or the user typed it, 0 among them (a typed 0
    // prints as 0).
    const auto there = [](const char* name, int v) { return [name, v](const PageValues& p) { return figureThere(name, p, v); }; };

    out[5] = agreeing(s.standardPage, page(s.standardPage), s.standardValue);
    out[6] = agreeing(s.appraisedPage, page(s.appraisedPage), s.appraisedValue);
    out[7] = onPage(page(s.sales), there(s.sales, 62));
    out[8] = onPage(page(s.cost), [&](const PageValues& p) { return figureThere(s.cost, p, 19) || !p.memo({1, 2}).empty(); });
    out[9] = onPage(page(s.income),
                    [&](const PageValues& p) { return figureThere(s.income, p, s.incomePrice) || !p.memo({1, 3}).empty(); });
    out[10] = onPage(page(s.standard), there(s.standard, 1));
    const auto published = page(s.published);
    out[11] = onPage(published, [&](const PageValues& p) { return figureThere(s.published, p, 8) || figureThere(s.published, p, 33); });
    out[12] = onPage(page(s.decision), [&](const PageValues& p) { return figureThere(s.decision, p, 7) && figureThere(s.decision, p, 8); });
    out[13] = onPage(published, priceChangeEntered);

    if (leasehold == 2) {
        for (int n = 14; n <= 20; ++n) out[n] = kPageStatusNotRequired;
    } else {
        out[14] = agreeing(s.ratio, page(s.ratio), 2);   // S-4-1 and S-4-3 print the one stored ratio
        // Items 15-17: a value page that is missing counts as 0, a missing reasons page as no reason.
        const auto reasons = page(s.reasons);
        const bool reason = reasons && !reasons->memo({1, 2}).empty();
        const auto valueThere = [&](const char* name, int v) {
            const auto p = page(name);
            return p && figureThere(name, *p, v);
        };
        out[15] = yesNo(valueThere(s.comparison, 35) || reason);
        // The land-residual price prints by the page's first method only.
        const auto residual = page(s.residual);
        out[16] = yesNo((residual && methodOf(*residual) == 1 && figureThere(s.residual, *residual, s.residualPrice)) || reason);
        out[17] = yesNo(valueThere(s.rent, s.rentPrice) || reason);
        out[18] = onPage(page(s.ratio), [&](const PageValues& p) { return figureThere(s.ratio, p, 1) && figureThere(s.ratio, p, 2); });
        out[19] = onPage(page(s.leaseDecision), [&](const PageValues& p) {
            return figureThere(s.leaseDecision, p, s.leaseValue) && figureThere(s.leaseDecision, p, s.leaseRatio);
        });
        out[20] = onPage(page(s.conditions), [&](const PageValues& p) {
            const auto box = [&](int v) { return p.number({2, double(v)}) == 1; };
            const bool i = box(0) || box(1);
            const bool ro = box(2) || box(3);
            const bool he = box(4) || box(5) || box(6) || box(7);
            const bool nu = p.number({1, 1}) != 0 || (s.factory && box(10));
            const bool ru = box(8) || box(9);
            return i && ro && he && nu && ru;
        });
    }
    if (leasehold == 1) {
        for (int n = 21; n <= 24; ++n) out[n] = kPageStatusNotRequired;
    } else {
        const auto survey = page(s.survey);
        out[21] = agreeing(s.survey, survey, 2);   // S-4-1 and S-4-5 print the one stored ratio
        out[22] = onPage(survey, [](const PageValues& p) { return !p.memo({1, 1}).empty(); });
        out[23] = onPage(survey, there(s.survey, 1));
        out[24] = onPage(survey, there(s.survey, 2));
    }
}

}  // namespace

void SetPageStatusIppan(const std::string& number) { answerSeries(kStatusGeneral, PageStatusIppan, number); }
void SetPageStatusDaikibo(const std::string& number) { answerSeries(kStatusFactory, PageStatusDaikibo, number); }

void SetPageStatusGolf(const std::string& number) {
    PageStatusArray& out = PageStatusGolf;
    if (!answerCommonItems(out, number)) return;
    const auto page = [&](const char* name) { return statusPage(name, number); };
    // G-1-1 and G-1-2 print the total and the unit price of the one decision page.
    const auto decision = page("SO_38");
    out[5] = agreeing("SO_38", decision, 7);
    out[6] = agreeing("SO_38", decision, 8);
    out[7] = onPage(page("SO_32"), [](const PageValues& p) { return figureThere("SO_32", p, 93) || !p.memo({1, 13}).empty(); });
    out[8] = onPage(page("SO_34"), [](const PageValues& p) { return figureThere("SO_34", p, 35) || !p.memo({1, 11}).empty(); });
    // The reason prints by the page's second method only.
    out[9] = onPage(page("SO_35"), [](const PageValues& p) {
        return figureThere("SO_35", p, 9) || (methodOf(p) == 2 && !p.memo({1, 1}).empty());
    });
    out[10] = onPage(page("SO_36"), [](const PageValues& p) { return figureThere("SO_36", p, 1); });
    const auto published = page("SO_37");
    out[11] = onPage(published, [](const PageValues& p) { return figureThere("SO_37", p, 8) || figureThere("SO_37", p, 33); });
    out[12] = onPage(decision, [](const PageValues& p) { return figureThere("SO_38", p, 8); });
    out[13] = onPage(published, priceChangeEntered);
}

}  // namespace SO_KEISAN
