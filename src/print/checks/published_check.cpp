// The published-price standardisation page of the general report (SO_07) and of the large-factory
// report (SO_21): each adopted point's card copied again, its price time checked, the three totals and
// the standardised price worked out again with the page's own arithmetic.
#include <cmath>
#include <cstdio>
#include "core/base/paths.h"

#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "platform/text/decimal_text.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/published_points.h"
#include "sheets/standardisation_arithmetic.h"
#include "store/open_file_context.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/sheet_series.h"
#include "store/title_page.h"
#include "store/registry.h"

namespace SO_KEISAN {

namespace {

// Where a block keeps its point on the page.
struct PointBlock {
    int keyText, keyNumber, label, number, number2, price, totals, result, timeText, timeRate, standardText,
        standardRate, regionalRate, eraText, year, month, box;
    double expectedMonth;
    const char *missingMaster, *missingCard, *wrongTime;
};
constexpr PointBlock kPublicBlock{1,  1,  2,  2,  3,  4,  5,  8,  3, 9, 8, 14, 19, 37, 51, 52, 0, 1,
                                  "公示地マスタのファイルが存在しません。",
                                  "の事例が、公示地マスタの中に存在しません。確認をしてください！",
                                  "公示価格の価格時点が前年１月ではありません！"};
constexpr PointBlock kBenchmarkBlock{19, 26, 20, 27, 28, 29, 30, 33, 21, 34, 26, 39, 44, 38, 53, 54, 1, 7,
                                     "基準地マスタのファイルが存在しません。",
                                     "の事例が、基準地マスタの中に存在しません。確認をしてください！",
                                     "基準地の標準価格の価格時点が前年７月ではありません！"};

struct PublishedTwin {
    const char* page;
    int card;   // the one card database of the series; 0: by the land's 宅地区分
    std::int16_t kind, column;
    const char* decision;  // the appraised-value page, which edits the half-year rates too
};
constexpr PublishedTwin kPublishedGeneral{"SO_07", 0, 1, 0, "SO_08"};
constexpr PublishedTwin kPublishedFactory{"SO_21", 3, 7, 1, "SO_22"};
constexpr PublishedTwin kPublishedGolf{"SO_37", 4, 13, 2, "SO_38"};

void publishedNote(const std::string& number, const std::string& text) {
    AddCheckMessage(CheckMessages(), number, text);
}

// A card value that is Null leaves the page's stored value as it was.
void publishedSet(SheetValues& r, int v, const std::optional<double>& x) {
    if (x) r.Num1[v] = *x;
}
void publishedText(SheetValues& r, int v, const std::optional<std::string>& x) {
    if (x) r.Text[v] = *x;
}

void copyPoint(const PointBlock& b, int card, SheetValues& r, const std::string& number) {
    const std::string name = r.text(b.keyText);
    const double caseNumber = r.num1(b.keyNumber);
    if (name.empty() && caseNumber == 0) return;
    const sheets::PublishedPointRead read = sheets::ReadPublishedPointOfCard(card, name, caseNumber);
    if (read.lookup == sheets::PointLookup::NoDatabase) {
        publishedNote(number, b.missingMaster);
        return;
    }
    if (read.lookup == sheets::PointLookup::NotFound) {
        // Gone since its adoption: the page keeps its key and its figures, worked out again.
        NoteGoneCase(number, name, caseNumber, b.missingCard);
        return;
    }
    const sheets::PublishedPoint& p = read.point;
    r.Text[b.keyText] = name;
    r.Num1[b.keyNumber] = caseNumber;
    publishedText(r, b.label, p.label);
    publishedSet(r, b.number, p.number);
    publishedSet(r, b.number2, p.number2);
    publishedSet(r, b.price, p.price);
    publishedSet(r, b.totals, p.timeTotal);
    publishedSet(r, b.totals + 1, p.standardTotal);
    for (int i = 0; i < 5; ++i) {
        publishedText(r, b.timeText + i, p.timeItems[i]);
        publishedSet(r, b.timeRate + i, p.timeRates[i]);
        publishedText(r, b.standardText + i, p.standardItems[i]);
        publishedSet(r, b.standardRate + i, p.standardRates[i]);
    }
    publishedText(r, b.eraText, p.priceEra);
    publishedSet(r, b.year, p.priceYear);
    publishedSet(r, b.month, p.priceMonth);
}

// A point with a price must be priced on 1 January (公示地) or 1 July (基準地) of the year before.
void checkPriceTime(const PointBlock& b, const SheetValues& r, const std::string& number) {
    if (r.num1(b.price) == 0) return;
    const std::string year = text::FixedDecimals(r.num1(b.year), 0);
    const double y = std::atof(KELMAR::FormatEraDate(r.text(b.eraText) + year + "/01/01", "YYYY", 0).c_str());
    if (y != CheckPriceTimeYear() - 1 || r.num1(b.month) != b.expectedMonth)
        publishedNote(number, b.wrongTime);
}

// The block worked out again: totals by the file's rules, the "－" box kept over a regional total
// of 100; without a price the totals as the page holds them.
void computeBlock(const PublishedTwin& twin, const PointBlock& b, SheetValues& r) {
    const auto& o = core::fileSettings().Set01Options;
    sheets::PointSlotInput in;
    in.price = r.num1(b.price);
    const int firsts[3] = {b.timeRate, b.standardRate, b.regionalRate};
    for (int t = 0; t < 3; ++t) {
        in.rules[t] = sheets::RuleCaption(o[3 * t], o[3 * t + 1], o[3 * t + 2]);
        for (int i = 0; i < 5; ++i) in.breakdowns[t][i] = r.num1(firsts[t] + i);
    }
    int box = r.num2(b.box) == 1 ? 1 : 0;
    const sheets::PointSlotResult out = sheets::CheckPointSlot(
        in, box, [&](double v) { return CALCLIB::RoundBySettings(v, twin.kind, twin.column); });
    // A block without a price keeps the totals the page holds (100 where it shows them), so a check
    // between two visits of the page writes nothing over them; its price (0) and its box are put
    // right only where the page holds them, so that a check stores no figure the page never stored.
    const bool priced = in.price != 0;
    if (priced || r.Num2[b.box]) r.Num2[b.box] = static_cast<double>(box);
    if (priced) {
        r.Num1[b.totals] = out.times;
        r.Num1[b.totals + 1] = out.standard;
        r.Num1[b.totals + 2] = out.regional;
    }
    if (priced || r.Num1[b.result]) r.Num1[b.result] = out.price;
}

// A half-year's rate typed for another period than the price time's (the price time changed on the
// title page since): its page shows the new period beside the old rate, and prints the rate as the
// new period's.
void checkHalfYearPeriods(const PublishedTwin& twin, const std::string& path, const std::string& number) {
    store::LoadedPage stored;
    if (!LoadPageValues(path, number, stored)) return;
    struct Half {
        int kind;
        double era, year, rate;
        const char* name;
        const char* span;  // after the year
    } const halves[] = {{1, 18, 24, 25, "前半期", "年1月1日～同年7月1日"}, {2, 36, 49, 50, "後半期", "年7月1日～翌年1月1日"}};
    const auto pageNumber = [](const char* window) {
        const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(window);
        const SOU_SOUZO::SheetPage* p = series ? series->pageOfWindow(window) : nullptr;
        return p ? std::to_string(p->number) + "頁" : std::string();
    };
    const auto trimmed = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    };
    for (const Half& h : halves) {
        if (!store::StoredFigure(stored.values, {1, h.rate})) continue;
        const std::string era = SOU_SOUZO::GetValuationDate(h.kind, "ggg");
        const std::string year = SOU_SOUZO::GetValuationDate(h.kind, "ee");
        if (era.empty() || year.empty()) continue;
        const double y = std::atof(year.c_str());
        const std::string storedEra = trimmed(stored.values.text({1, h.era}));
        const double storedYear = stored.values.number({1, h.year});
        if (storedEra == trimmed(era) && storedYear == y) continue;
        // The year whose 1 July begins an era is one year by either name (平成31年, 令和元年): page 5
        // stores the second half under the era of 1 January, page 6 under that of 1 July.
        const auto western = [](const std::string& e, double v) {
            return KELMAR::EraYearToWesternYear(e, static_cast<std::int32_t>(std::lround(v)));
        };
        if (!storedEra.empty() && storedYear != 0 && !western(storedEra, storedYear).empty() &&
            western(storedEra, storedYear) == western(trimmed(era), y))
            continue;
        const auto period = [&](const std::string& e, double v) {
            return e + KELMAR::FormatEraYear(static_cast<std::int32_t>(std::lround(v)), "##") + h.span;
        };
        // A period stored with a part left blank is said in words: which period it was is not known.
        const bool known = !storedEra.empty() && storedYear != 0;
        const std::string typedFor = known                ? period(storedEra, storedYear) + "について"
                                     : storedYear != 0    ? std::string("期間の和暦が空欄のまま")
                                     : !storedEra.empty() ? std::string("期間の年が空欄のまま")
                                                          : std::string("期間が空欄のまま");
        publishedNote(number, std::string("の地価変動率（") + h.name + "）は" + typedFor + "入力されたもので、価格時点の前年の期間（" +
                                  period(era, y) + "）" + (known ? "のものではありません" : "のものか分かりません") + "（" +
                                  pageNumber(twin.page) + "・" + pageNumber(twin.decision) + "）。確認して下さい！");
    }
}

void checkPublishedPage(const PublishedTwin& twin, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin.page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(twin.page, path);
    SheetValues r;
    RedimSheetValueArrays(r, 38, 38, 54, 1, -1, -1, -1, -1);
    if (!LoadSheetValues(path, number, r)) {
        publishedNote(number, NoPageData(twin.page, "の公示（標準）価格を規（比）準とした価格の査定データが存在しません。"));
        return;
    }
    const int landKind = SOU_SOUZO::GetLandKind(number);
    bool registered = true;
    if (twin.card == 4) {
        // The golf page names a registry that is missing or lacks the land.
        if (!QvGlobal::FileExists(SOU_SOUZO::RegistryPath())) {
            publishedNote(number, "標準地登録のファイルが存在しません。");
            registered = false;
        } else if (!SOU_SOUZO::LoadStandardLandHeader(number).header.found) {
            publishedNote(number, "が、標準地登録の中に存在しません。確認をしてください！");
            registered = false;
        }
    }
    if (!registered) {
        // Neither point is refreshed nor tested; the stored figures are worked out again.
    } else if (landKind == 0) {
        // A line of the run's list rather than a box per land; no card is copied.
        publishedNote(number, "の宅地区分が、標準地登録で登録されていません！");
    } else if (twin.card == 0 && landKind > 3) {
        // No card database of its own: never the one some earlier page happened to choose.
        publishedNote(number, "の宅地区分では、公示地・基準地のカードを選べません。");
    } else {
        const int card = twin.card != 0 ? twin.card : landKind == 3 ? 2 : 1;
        for (const PointBlock* b : {&kPublicBlock, &kBenchmarkBlock}) {
            try {
                copyPoint(*b, card, r, number);
            } catch (const std::exception&) {
                // The card database could not be read: the page's stored copy of the point stays.
            }
            checkPriceTime(*b, r, number);
        }
    }
    checkHalfYearPeriods(twin, path, number);
    computeBlock(twin, kPublicBlock, r);
    computeBlock(twin, kBenchmarkBlock, r);
    if (!SaveSheetValues(path, number, r))
        publishedNote(number, "の公示（標準）価格を規（比）準とした価格の査定データを保存できませんでした。");
}

}  // namespace

void CheckPage_SO_07(forms::Form*, const std::string& number) { checkPublishedPage(kPublishedGeneral, number); }
void CheckPage_SO_21(forms::Form*, const std::string& number) { checkPublishedPage(kPublishedFactory, number); }
void CheckPage_SO_37(forms::Form*, const std::string& number) { checkPublishedPage(kPublishedGolf, number); }

}  // namespace SO_KEISAN
