// The sales-comparison page S-2-1 (and the comparative price of S-1-2): the five adopted cases of
// SO_03 with the values of their cards in the transaction case master.
#include <cstdio>
#include <map>
#include <vector>
#include "platform/xlsx/xlsx.h"

#include "cases/time_adjustment.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_case_blocks.h"
#include "print/SO_Bun_Prev.h"
#include "print/general/SO_PRN_01.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace {

using print::reportText::plain;

// Rows of the regional-factor breakdown grid by land kind: 街路, 交通, 環境, 行政, その他.
const int kRegionalRows[3][5] = {{16, 30, 47, 61, 72}, {16, 29, 48, 62, 73}, {16, 33, 53, 68, 79}};

const print::CaseBlockSeries kGeneralSalesBoxes{
    .roadKind = 63, .roadWidth = 64, .moreRoads = {{77, 52, 78}, {80, 53, 81}, {83, 54, 84}}, .moreRoadCount = 3,
    .widthOther = print::OtherMatch::RightTrimmed, .roadThreeLines = false, .roadKeepsSpaces = false,
    .roadNarrowsTrimmed = true,
    .direction = 67, .railLine = 66, .busStop = 27, .busDirection = 86, .busDistance = 44, .busPattern = "#,##0", .busUnit = -1,
    .railLineOther = print::OtherMatch::AsStored, .railLineKeepsSpaces = true, .distanceKeepsSpaces = false,
    .narrowsWithoutDirection = false,
    .thirdRatio = 45, .districts = {{68, 69, 46, 70, 47}, {71, 72, 48, 73, 49}}, .classMarkAlways = true,
    .suffixPrintedTrimmed = true, .heightText = [](double h) { return plain(h) + "m"; },
    .areaStartsText = false, .headKeepsSpaces = false, .fireJoins = false, .legalThreeLines = false,
};

}  // namespace

void SO_PRN_01::GET_SO_03(const std::string& templateName, const std::string& number) {
    struct Close {
        SO_PRN_01& f;
        ~Close() { f.closeSlots(); }
    } close{*this};
    // The land's page in one read (a page holds some 70 values and the case grid), shared by the
    // land's forms in a run.
    const auto loaded = GeneralLandReads::Page("SO_03", number);
    if (!loaded) return;
    const store::PageValues& pv = loaded->values;
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_03", 1, v); };
    if (templateName == "Qv_S-1-2") {
        put("比準価格", print::reportText::priceText(figure(62), ExcelFlag));
        noteFigure("比準価格", figure(62).entered);
        return;
    }
    if (templateName != "Qv_S-2-1") return;

    // The case master is read when it exists; a print never creates it (card items then print empty).
    const std::string casePath = store::valuationFilePath("SO_T01.MDB");
    if (QvGlobal::FileExists(casePath)) {
        KELMAR::OpenDatabase(db_[2], casePath);
        if (db_[2].isOpen()) {
            rs_[5] = db_[2].openTable("主テーブル", "IDX1");
        }
    }
    const std::string areaOption = Option2Value();
    const bool byDay = GeneralLandReads::Set01Value(60) == 1;
    const bool eraLetter = GeneralLandReads::Set01Value(38) == 1;
    const int landKind = SOU_SOUZO::GetSeriesLandKind(number);
    auto& settings = core::fileSettings().Set01Options;
    double prices[6] = {0, 0, 0, 0, 0, 0};

    // The cards' values of every adopted case in one read per table rather than one seek per control.
    print::CaseCard cardsOf[6];
    if (db_[2].isOpen()) {
        std::string adopted;
        std::vector<dao::Variant> keys;
        for (int i = 1; i <= 5; ++i) {
            if (num(12 * i) == 0) continue;
            adopted += std::string(adopted.empty() ? "" : ", ") + "(" + std::to_string(i) + ", ?, ?)";
            keys.emplace_back(str(3 * i - 2));
            keys.emplace_back(num(12 * i - 11));
        }
        if (!keys.empty()) {
            auto read = [&](const char* table, auto&& into) {
                for (auto rs = db_[2].openRecordset("WITH c(i, n, no) AS (VALUES " + adopted + ") SELECT c.i, v.コントロール番号, v.値 FROM c "
                                                    "JOIN " + table + " v ON v.管理名 = c.n AND v.管理番号 = c.no AND v.フォーム名 = 'SO_T01_1'",
                                                    keys);
                     !rs.Eof(); rs.MoveNext())
                    into(rs[0].toInt(), rs[1].toInt(), rs[2].value());
            };
            read("実数テーブル", [&](int i, int control, const dao::Variant& v) {
                cardsOf[i].numbers[control] = KELMAR::NullToZero(v).toDouble();
            });
            read("文字テーブル", [&](int i, int control, const dao::Variant& v) {
                cardsOf[i].texts[control] = KELMAR::NullToText(v).toText();
            });
        }
    }

    for (int i = 1; i <= 5; ++i) {
        const double price = num(12 * i);
        // A slot without a trial price prints nothing, but for what the user typed into it.
        bool typed = false;
        for (int k = 7; k >= 0; --k) typed = typed || figure(12 * i - k).entered;
        if (price == 0 && !typed) continue;
        prices[i] = price;
        const std::string n = std::to_string(i);
        const std::string name = str(3 * i - 2);
        const double caseNo = num(12 * i - 11);
        const print::CaseCard& card = cardsOf[i];
        auto cardNum = [&](double control) { return card.number(static_cast<int>(control)); };
        auto cardStr = [&](double control) { return card.text(static_cast<int>(control)); };

        putCaseNumber(n, name, caseNo, GET_JIREIMAIN_DATA(5, name, caseNo, "事例名"),
                      GET_JIREIMAIN_DATA(5, name, caseNo, "事例番号"));
        // A case gone from its master has no card left: neither what its card gave nor what the page
        // copied from it prints (never a 0 for a rate it held), and the check names it.
        const bool gone = !JireiMainFound(5, name, caseNo);
        const bool deleted = gone && db_[2].isOpen();  // the master is there and holds it not
        putFromCard(deleted, "所在" + n, str(3 * i - 1));

        // Transaction date.
        putTransactionDate(n, byDay, eraLetter, cardStr(8), cardNum(2), cardNum(3), cardNum(4), str(3 * i), num(12 * i - 9),
                           num(12 * i - 8), deleted);
        if (!gone) put("類型" + n, !cardStr(62).empty() ? cardStr(62) : cardStr(61));

        // Area by the rounding option.
        const double area = num(12 * i - 10);
        std::string areaText;
        if (areaOption == "0") areaText = PRINT_V7::FormatNumber(CALCLIB::RoundByMode(area, 1, -2), std::string_view("#,##0.00"));
        else areaText = plain(CALCLIB::RoundByMode(area, 1, static_cast<std::int16_t>(text::leadingWholeNumber<int>(areaOption).value_or(0) - 1)));
        putFromCard(deleted, "取引地積" + n, (SSCheck9.checked() ? "約 " : "") + areaText);
        if (!gone) {
            put("形状" + n, cardStr(53));
            putCaseBoxes(kGeneralSalesBoxes, card, n);
        }

        // Amount row.
        if (settings[68] == 1) {
            put("取引金額" + n, PRINT_V7::FormatNumber(cardNum(5), std::string_view("#,###")));
        } else if (cardNum(0) != 0 && cardNum(7) != cardNum(0)) {
            put("取引金額" + n, PRINT_V7::FormatNumber(cardNum(7), std::string_view("#,###")));
        } else if (!gone) {
            leaveBlank({"取引金額" + n});  // printed only where it differs from the land's price
        }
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
        putFigure("取引地域" + n, figure(12 * i - 1), "/.0");
        putFigure("取引試算" + n, figure(12 * i), "#,###");

        // Circumstances.
        if (!gone) {
            std::string situation;
            const std::string basic = cardStr(11);
            if (!cardStr(14).empty()) situation = cardStr(14);
            else if (!cardStr(13).empty()) situation = cardStr(13);
            else if (basic != "買進み" && basic != "売急ぎ" && (basic.empty() || basic == "事情なし")) situation = "正常";
            else situation = basic;
            put("事情内容" + n, situation);
            double monthly = cardNum(42);
            if (settings[61] == 1) monthly = CALCLIB::RoundByMode(monthly, 1, -2);
            put("取引月率" + n, PRINT_V7::FormatSignedNumber(monthly, 1, "0.00"));
            const char* standard[] = {"標準-街路", "標準-交通", "標準-環境", "標準-画地", "標準-行政", "標準-他"};
            for (int k = 0; k < 6; ++k) put(standard[k] + n, PRINT_V7::FormatSignedNumber(cardNum(55 + k), 1, "0.0"));
        }
        const char* regional[] = {"地域-街路", "地域-交通", "地域-環境", "地域-行政", "地域-他"};
        if (num(12 * i - 1) == 0 || landKind < 1 || landKind > 3) {
            // No regional difference: its breakdown is not printed.
            for (const char* r : regional) leaveBlank({r + n});
        } else {
            for (int k = 0; k < 5; ++k)
                put(regional[k] + n,
                    PRINT_V7::FormatSignedNumber(
                        pv.gridNumber({2, double(landKind), double(kRegionalRows[landKind - 1][k]), double(3 * i + 2)}), 1,
                        "0.0"));
        }
    }
    putFigure("比準価格", figure(62), "#,##0");
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    put("比準価格決定", SO_Bun_Prev::SO_03_Bun_Conv(pv.memo({1, 16}), prices[1], prices[2], prices[3],
                                                   prices[4], prices[5], num(61), num(62)));
}
