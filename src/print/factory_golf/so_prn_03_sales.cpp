// The sales comparison of SO_17 on F-1-2 and F-2-1 (GET_SO_17), its five cases read with their cards
// in the large-factory case master.
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "cases/time_adjustment.h"
#include "core/base/general.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "output/print_v7_text.h"
#include "print/series/report_text.h"
#include "print/SO_Bun_Prev.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/series/case_cards.h"
#include "print/series/series_case_blocks.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"
#include "platform/text/whole_number.h"

namespace {

using print::reportText::FN;
using print::reportText::plain;

// GET_SO_17 hands this table to putCaseBoxes together with a case's card. The numbers belong to
// the factory case master: the golf table in this document has the same members with other
// numbers, so copying an entry from one to the other would pick a different column. moreRoadCount
// counts the three triples filled in moreRoads; change both together.
const print::CaseBlockSeries kFactorySalesBoxes{
    .roadKind = 66, .roadWidth = 67, .moreRoads = {{87, 55, 88}, {90, 56, 91}, {93, 57, 94}}, .moreRoadCount = 3,
    .widthOther = print::OtherMatch::Trimmed, .roadThreeLines = false, .roadKeepsSpaces = false, .roadNarrowsTrimmed = false,
    .direction = 72, .railLine = 71, .busStop = 76, .busDirection = 77, .busDistance = 47, .busPattern = "#,##0", .busUnit = -1,
    .railLineOther = print::OtherMatch::Trimmed, .railLineKeepsSpaces = false, .distanceKeepsSpaces = false,
    .narrowsWithoutDirection = false,
    .thirdRatio = 48, .districts = {{78, 79, 49, 80, 50}, {81, 82, 51, 83, 52}}, .classMarkAlways = false,
    .suffixPrintedTrimmed = false, .heightText = [](double h) { return PRINT_V7::AppendUnit(h, "m"); },
    .areaStartsText = true, .headKeepsSpaces = false, .fireJoins = false, .legalThreeLines = false,
};

}  // namespace

// Options "1" to "4" go to RoundByMode as 0 to 3 and the result prints plain; another option
// rounds with -2 and prints two decimals. Option "3", for example, passes 2.
std::string SO_PRN_03::caseArea(double area) const {
    const std::string option = Option2Value();
    std::string text;
    // The comparison with the four strings comes before the parse, so leadingWholeNumber sees just
    // a digit from 1 to 4 and the fallback of 0 is not reached.
    if (option == "1" || option == "2" || option == "3" || option == "4")
        text = plain(CALCLIB::RoundByMode(area, 1, static_cast<std::int16_t>(text::leadingWholeNumber<int>(option).value_or(0) - 1)));
    else
        text = FN(CALCLIB::RoundByMode(area, 1, -2), "#,##0.00");
    return (SSCheck9.checked() ? "約 " : "") + text;
}

// F-1-2 takes one price from the page and returns. F-2-1 first gathers the shown slots, reads
// their cards in one go, then prints slot by slot while collecting the prices that the closing
// sentence needs.
void SO_PRN_03::GET_SO_17(const std::string& templateName, const std::string& number) {
    const auto loaded = landPage("SO_17", number);
    if (!loaded) return;
    const store::PageValues& pv = loaded->values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    // num gives the bare value; figure also tells whether the user entered it, which is how a
    // typed 0 is kept apart from an empty box.
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_17", 1, v); };
    if (templateName == "Qv_F-1-2") {
        put("比準価格", print::reportText::priceText(figure(62), ExcelFlag));
        noteFigure("比準価格", figure(62).entered);
        return;
    }
    if (templateName != "Qv_F-2-1") return;

    // The case master is read when it is there; a print never creates it (the card items then print empty).
    print::CaseCardReader cards("SO_T02.MDB", "SO_T02_1");
    const int landKind = SOU_SOUZO::GetSeriesLandKind(number);
    auto& settings = core::fileSettings().Set01Options;
    // Indexed by slot number, so element 0 stays unused. A slot that is skipped keeps its 0, and
    // that 0 reaches SO_03_Bun_Conv at the end.
    double prices[6] = {0, 0, 0, 0, 0, 0};
    const bool roundMonthly = landSet01(61) == 1;
    const bool byDay = landSet01(60) == 1, eraLetter = landSet01(38) == 1;
    // The adopted cases' cards in one read per table rather than three reads a case.
    // A slot without a trial price prints nothing, but for what the user typed into it.
    const auto shown = [&](int i) {
        bool typed = false;
        // Looks at the last eight numbers of the slot's twelve: 5 to 12 for slot 1, 17 to 24 for
        // slot 2. These are the figures printed below from 更地金額 to 取引試算.
        for (int k = 7; k >= 0; --k) typed = typed || figure(12 * i - k).entered;
        return num(12 * i) != 0 || typed;
    };
    // The key of a case is its name and number: text 1 and number 1 for slot 1, text 4 and number
    // 13 for slot 2.
    std::vector<std::pair<std::string, double>> adopted;
    for (int i = 1; i <= 5; ++i)
        if (shown(i)) adopted.emplace_back(str(3 * i - 2), num(12 * i - 11));
    const std::vector<print::CaseCard> adoptedCards = cards.readAll(adopted);
    // Counts shown slots, not slot numbers. With slots 1 and 3 shown, slot 3 takes
    // adoptedCards[1].
    std::size_t nextCard = 0;

    for (int i = 1; i <= 5; ++i) {
        const double price = num(12 * i);
        // This has to be the same test that filled adopted. If the two differed, nextCard would
        // drift and a slot would print another case's card.
        if (!shown(i)) continue;
        prices[i] = price;
        const std::string n = std::to_string(i);
        const std::string name = str(3 * i - 2);
        const double caseNo = num(12 * i - 11);
        const print::CaseCard& card = adoptedCards[nextCard++];
        auto tn = [&](int c) { return card.number(c); };
        auto ts = [&](int c) { return card.text(c); };

        putCaseNumber(n, name, caseNo, card.field("事例名"), card.field("事例番号"));
        // A case gone from its master has no card left: neither what its card gave nor what the page
        // copied from it prints (never a 0 for a rate it held), and the check names it.
        const bool gone = !card.found;
        // With a master that is not open, gone is true and deleted is false: the items taken from
        // the card are skipped, while the values copied to the page are passed on without the
        // deleted mark.
        const bool deleted = gone && cards.isOpen();  // the master is there and holds it not
        putFromCard(deleted, "所在" + n, str(3 * i - 1));
        // Both sources of the date go in: four fields of the card, and the page's own copy, which
        // for slot 2 is text 6 with numbers 15 and 16.
        putTransactionDate(n, byDay, eraLetter, ts(8), tn(2), tn(3), tn(4), str(3 * i), num(12 * i - 9),
                           num(12 * i - 8), deleted);
        if (!gone) {
            put("類型" + n, PRINT_V7::PreferSecond(ts(64), ts(65)));
            put("形状" + n, ts(53));
            putCaseBoxes(kFactorySalesBoxes, card, n);
        }
        putFromCard(deleted, "取引地積" + n, caseArea(num(12 * i - 10)));

        // Setting 68 prints card field 5. Otherwise field 7 prints when field 45 is filled and
        // differs: 900 against 1000 prints 1,000, while 1000 against 1000 leaves the box blank.
        if (settings[68] == 1) put("取引金額" + n, FN(tn(5), "#,###"));
        else if (tn(45) != 0 && tn(45) != tn(7)) put("取引金額" + n, FN(tn(7), "#,###"));
        else if (!gone) leaveBlank({"取引金額" + n});  // printed only where it differs from the land's price
        // Despite its name, v numbers a value of the page, not of the card. The entered mark is
        // noted separately because putFromCard receives finished text.
        const auto fromCard = [&](const std::string& item, double v, const char* pattern) {
            putFromCard(deleted, item, print::reportText::figureText(figure(v), pattern));
            noteFigure(item, figure(v).entered);
        };
        fromCard("更地金額" + n, 12 * i - 7, "#,###");
        fromCard("取引事情" + n, 12 * i - 6, "/.0");
        fromCard("取引時点" + n, 12 * i - 5, "/.0");
        fromCard("取引建付" + n, 12 * i - 4, "/.0");
        fromCard("取引標準" + n, 12 * i - 3, "/.0");
        fromCard("取引推定" + n, 12 * i - 2, "#,###");
        // These two go without the deleted flag, unlike the six figures above.
        putFigure("取引地域" + n, figure(12 * i - 1), "/.0");
        putFigure("取引試算" + n, figure(12 * i), "#,###");
        if (!gone) {
            const std::string basic = ts(11);
            // The last argument is derived from the text itself: 有 for 買進み and 売急ぎ, 無 for anything
            // else, an empty text included.
            put("事情内容" + n,
                PRINT_V7::CircumstanceText(basic, ts(14), ts(13), basic == "買進み" || basic == "売急ぎ" ? "有" : "無"));
            double monthly = tn(24);
            if (roundMonthly) monthly = CALCLIB::RoundByMode(monthly, 1, -2);
            put("取引月率" + n, PRINT_V7::FormatSignedNumber(monthly, 1, "0.00"));
            // The order of the names follows card fields 58 to 63; moving a name would print its
            // rate under another heading.
            const char* standard[] = {"標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他"};
            for (int k = 0; k < 6; ++k) put(standard[k] + n, PRINT_V7::FormatSignedNumber(tn(58 + k), 1, "0.0"));
        }
        const char* regional[] = {"地域-街路", "地域-交通", "地域-環境", "地域-行政", "地域-他"};
        if (num(12 * i - 1) != 0) {
            // Grid rows in the order of regional. The land kind selects the block, and the column
            // is 3 * i + 2: 5 for slot 1, 17 for slot 5.
            const int rows[] = {16, 32, 48, 63, 74};
            for (int k = 0; k < 5; ++k)
                put(regional[k] + n, PRINT_V7::FormatSignedNumber(
                                         pv.gridNumber({2, double(landKind), double(rows[k]), double(3 * i + 2)}), 1, "0.0"));
        } else {
            // No regional difference: its breakdown is not printed.
            for (const char* r : regional) leaveBlank({r + n});
        }
    }
    putFigure("比準価格", figure(62), "#,##0");
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    // Runs after the loop because it needs the prices of the five slots.
    put("比準価格決定", SO_Bun_Prev::SO_03_Bun_Conv(pv.memo({1, 16}), prices[1], prices[2], prices[3], prices[4], prices[5],
                                                   num(61), num(62)));
}
