// The leasehold pages of the general report: S-4-2 (the three leasehold cases of SO_11, the
// land-residual income of SO_12 with its direct-method case), S-4-3 (rent difference SO_13, other
// methods SO_14, standard price SO_15, appraised value SO_16), S-4-4 (contract SO_09) and S-4-5
// (the investigated leasehold SO_10).
#include <cstdio>
#include <map>
#include <string_view>

#include "cases/case_kinds.h"
#include "cases/time_adjustment.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/mdu_output.h"
#include "output/print_v7_text.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_case_blocks.h"
#include "print/SO_Bun_Prev.h"
#include "print/general/SO_PRN_01.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "print/checks/sheet_values.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"
#include "platform/text/whole_number.h"

namespace {

using print::reportText::FN;
using print::reportText::leaseholdRatioText;
using print::reportText::figureOf;

// The plain decimal text of a number (Excel rates: 4.5 % is written 0.045).
std::string decimalText(double v) {
    // Ten significant digits drop the binary noise of a division and any trailing zeros: 4.5 / 100
    // gives 0.045, 12.0 gives 12. From ten thousand million upwards %g would switch to an
    // exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// At most three lines a road or legal box; a road line of spaces stays, with its trailing spaces.
const print::CaseBlockSeries kGeneralLeaseholdBoxes{
    .roadKind = 63, .roadWidth = 64, .moreRoads = {{77, 52, 78}, {80, 53, 81}}, .moreRoadCount = 2,
    .widthOther = print::OtherMatch::RightTrimmed, .roadThreeLines = true, .roadKeepsSpaces = true,
    .roadNarrowsTrimmed = false,
    .direction = 67, .railLine = 66, .busStop = 27, .busDirection = 86, .busDistance = 44, .busPattern = "#,##0", .busUnit = -1,
    .railLineOther = print::OtherMatch::AsStored, .railLineKeepsSpaces = true, .distanceKeepsSpaces = false,
    .narrowsWithoutDirection = false,
    .thirdRatio = 45, .districts = {{68, 69, 46, 70, 47}, {71, 72, 48, 73, 49}}, .classMarkAlways = true,
    .suffixPrintedTrimmed = true, .heightText = [](double h) { return decimalText(h) + "m"; },
    .areaStartsText = false, .headKeepsSpaces = false, .fireJoins = true, .legalThreeLines = true,
};

// One land's page of a page database; found = false when the file or the land is missing.
store::LoadedPage readLandPage(const std::string& pageName, const std::string& number) {
    // The whole page is copied into memory and the database closed before returning, so callers
    // work on values alone. They must test found first: each early return hands back an empty
    // page, not an error.
    const std::string path = SOU_SOUZO::PageDatabasePath(pageName);
    if (!QvGlobal::FileExists(path)) return {};
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return {};
    store::LoadedPage page = store::loadPage(db, number);
    KELMAR::CloseDatabase(db);
    if (!SO_KEISAN::RowCounts(pageName, page)) return {};  // nothing that counts: as the page never opened
    return page;
}

// 実数(1, n) of another page of the land, straight from its value table; 0 when the file or row is absent.
double otherPageNumber(const std::string& pageName, const std::string& number, double value) {
    // Opens and closes the page's database on each call. RowCounts is not asked here, so a stored
    // figure is returned even where readLandPage would treat the page as never opened.
    const std::string path = SOU_SOUZO::PageDatabasePath(pageName);
    if (!QvGlobal::FileExists(path)) return 0;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return 0;
    double out = 0;
    // Without a row out keeps its 0, a Null counts as 0, and of several rows the last one read
    // wins. The recordset lives in the for statement, so it is gone before the database is closed.
    for (auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {number, value});
         !rs.Eof(); rs.MoveNext())
        out = KELMAR::NullToZero(rs[0].value()).toDouble();
    KELMAR::CloseDatabase(db);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// S-4-2: the leasehold sales comparison

void SO_PRN_01::GET_SO_11(const std::string& templateName, const std::string& number) {
    // Joins two sources: the land's page SO_11, which holds the figures of the three slots, and
    // the case master SO_T01.MDB, which holds the cards those slots point to. Another template, or
    // a land without the page, leaves the form untouched.
    if (templateName != "Qv_S-4-2") return;
    const store::LoadedPage loaded = readLandPage("SO_11", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    auto num = [&](double v) { return pv.number({1, v}); };
    auto str = [&](double v) { return pv.text({1, v}); };
    auto figure = [&](double v) { return figureOf(pv, "SO_11", 1, v); };

    // A missing master is no reason to stop, as the page's own figures can still print. Further
    // down cases.isOpen() tells a master that could not be read from a card that is no longer in
    // it.
    dao::Database cases;
    const std::string casePath = store::valuationFilePath("SO_T01.MDB");
    if (QvGlobal::FileExists(casePath)) KELMAR::OpenDatabase(cases, casePath);
    // Closes the master however the function is left, by an exception from a query too. It also
    // runs when the file was missing and nothing was opened.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } close{cases};
    const std::string areaOption = Option2Value();
    // Inside a GeneralLandReads scope Set01Value keeps each setting it has read, so the forms of
    // one land share a single read.
    const bool byDay = GeneralLandReads::Set01Value(60) == 1;
    const bool eraLetter = GeneralLandReads::Set01Value(38) == 1;
    const auto& settings = core::fileSettings().Set01Options;

    // Slot i owns the page numbers 11*i-10 to 11*i and the texts 3*i-2 to 3*i: slot 2 has numbers
    // 12 to 22 and texts 4 to 6. The first number and the first text are the case's key, the last
    // number is its trial price.
    for (int i = 1; i <= 3; ++i) {
        // A slot without a trial price prints nothing, but for what the user typed into it.
        bool typed = false;
        // Looks at 11*i-7 to 11*i, for slot 1 the values 4 to 11. The case number and the two
        // numbers after it are left out, so a slot where only those are filled still counts as
        // empty.
        for (int k = 7; k >= 0; --k) typed = typed || figure(11 * i - k).entered;
        if (num(11 * i) == 0 && !typed) continue;
        const std::string n = std::to_string(i);
        const std::string name = str(3 * i - 2);
        const double caseNo = num(11 * i - 10);
        // The card (SO_T01_1) and its prices (SO_T01_2).
        print::CaseCard cardOne, prices;
        // The suffix n picks the slot's boxes on the form. The card maps are declared inside the
        // loop, so nothing of one case carries over into the next slot.
        std::string caseName, caseNumberText;
        bool gone = true;  // the case's card is gone from its master
        if (cases.isOpen()) {
            // One query fetches the numbers of both forms, and the form name sorts each row into
            // its map by control number. The two must stay apart because both forms number their
            // controls on their own.
            for (auto rs = cases.openRecordset("SELECT フォーム名, コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? "
                                               "AND (フォーム名 = 'SO_T01_1' OR フォーム名 = 'SO_T01_2')",
                                               {name, caseNo});
                 !rs.Eof(); rs.MoveNext()) {
                const std::string form = rs[0].toText();
                if (form == "SO_T01_1" || form == "SO_T01_2")
                    (form == "SO_T01_1" ? cardOne : prices).numbers[rs[1].toInt()] = KELMAR::NullToZero(rs[2].value()).toDouble();
            }
            for (auto rs = cases.openRecordset("SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? "
                                               "AND フォーム名 = 'SO_T01_1'",
                                               {name, caseNo});
                 !rs.Eof(); rs.MoveNext())
                cardOne.texts[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
            // Only a row in 主テーブル proves that the card exists. A card with a head row but no
            // values is therefore still there, and its boxes are filled from empty maps.
            for (auto rs = cases.openRecordset("SELECT 事例名, 事例番号 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, caseNo});
                 !rs.Eof(); rs.MoveNext()) {
                caseName = KELMAR::NullToText(rs[0].value()).toText();
                caseNumberText = KELMAR::NullToText(rs[1].value()).toText();
                gone = false;
            }
        }
        auto card = [&](double control) { return cardOne.number(static_cast<int>(control)); };
        auto cardStr = [&](double control) { return cardOne.text(static_cast<int>(control)); };

        // If the master cannot be opened, gone stays true but deleted is false: what the page
        // copied from the card still prints, while the boxes read straight from the card are
        // skipped.
        const bool deleted = gone && cases.isOpen();  // the master is there and holds it not
        putCaseNumber(n, name, caseNo, caseName, caseNumberText);
        // A case gone from its master has no card left: neither what its card gave nor what the page
        // copied from it prints (never a 0 for an area it held), and the check names it.
        putFromCard(deleted, "所在" + n, str(3 * i - 1));

        // Hands over both sources of the date: the card's text 8 and numbers 2 to 4, and the
        // page's own text 3*i with numbers 11*i-9 and 11*i-8, for slot 1 text 3 and numbers 2 and
        // 3.
        putTransactionDate(n, byDay, eraLetter, cardStr(8), card(2), card(3), card(4), str(3 * i), num(11 * i - 9),
                           num(11 * i - 8), deleted);
        // These boxes have no copy on the page, so without the card they are not touched at all.
        if (!gone) {
            // Text 62 takes precedence, and 61 stands in only when 62 is empty.
            put("類型" + n, !cardStr(62).empty() ? cardStr(62) : cardStr(61));
            const double area = card(10);
            std::string areaText;
            // Option "0" prints two decimals with separators, 1500 as 1,500.00. Any other option
            // passes its number less one to the rounding, "3" as 2, and prints plainly, 1500 as
            // 1500. A text without a leading number counts as 0 and passes -1.
            if (areaOption == "0") areaText = FN(CALCLIB::RoundByMode(area, 1, -2), "#,##0.00");
            else areaText = decimalText(CALCLIB::RoundByMode(area, 1, static_cast<std::int16_t>(text::leadingWholeNumber<int>(areaOption).value_or(0) - 1)));
            put("取引地積" + n, (SSCheck9.checked() ? "約 " : "") + areaText);
            put("形状" + n, cardStr(53));
            putCaseBoxes(kGeneralLeaseholdBoxes, cardOne, n);
        }

        // With neither setting at 1 the price in control 14 prints only if it is not 0 and differs
        // from control 12. If both hold 5,000,000 the box is marked as meant to be blank, unless
        // the card is gone.
        if (settings[68] != 1 && settings[86] != 1) {
            const double total = prices.number(14);
            if (total != 0 && total != prices.number(12)) put("取引金額" + n, FN(total, "#,###"));
            else if (!gone) leaveBlank({"取引金額" + n});  // printed only where it differs from the land's price
        } else {
            // Control 11 is held in thousands: 5000 prints as 5,000,000.
            put("取引金額" + n, FN(prices.number(11) * 1000, "#,###"));
        }
        // The box gets only a text, so whether the user entered the figure is passed on separately
        // by noteFigure. The same pair of calls recurs below for each figure that goes through
        // putFromCard.
        putFromCard(deleted, "更地金額" + n, print::reportText::figureText(figure(11 * i - 7), "#,###"));
        noteFigure("更地金額" + n, figure(11 * i - 7).entered);
        // The first four the page copied from the card, the regional two are its own.
        const std::pair<const char*, int> factors[] = {{"取引事情", 6}, {"取引時点", 5}, {"個別条件", 4},
                                                       {"標準化補正-借地条件", 3}, {"地域条件", 2}, {"地域要因-借地条件", 1}};
        // The second number counts back from the slot's last value: 取引事情 of slot 2 is 22 - 6 = 16.
        // From 3 upwards it also marks the factors copied from the card, so a new entry needs its
        // place in that order checked.
        for (const auto& [item, back] : factors) {
            const print::reportText::Figure f = figure(11 * i - back);
            // In Excel a factor nobody entered is written as 100.0, which means no adjustment. An
            // entered 0 is kept as the user's own figure and goes through figureText like the
            // others.
            putFromCard(deleted && back >= 3, item + n,
                        ExcelFlag && f.value == 0 && !f.entered ? std::string("100.0") : print::reportText::figureText(f, "/.0"));
            noteFigure(item + n, f.entered);
        }
        // This is the trial price that decided above whether the slot prints.
        putFromCard(deleted, "取引推定" + n, print::reportText::figureText(figure(11 * i), "#,###"));
        noteFigure("取引推定" + n, figure(11 * i).entered);
    }
    // Value 35 lies beyond the 33 numbers of the three slots and belongs to the page as a whole.
    // GET_SO_15 and GET_SO_16 read the same value for their texts.
    putFigure("比準価格", pv, "SO_11", 35, "#,###");
    put("比準価格決定", pv.memo({1, 10}));
}

void SO_PRN_01::GET_SO_12(const std::string& templateName, const std::string& number) {
    // The method in the page's head decides what is filled: 1 prints the residual figures and the
    // direct-method case, 0 prints none of them but does not mark their boxes as blank, and 3 also
    // shows a line on the drawn page.
    if (templateName != "Qv_S-4-2") return;
    const store::LoadedPage loaded = readLandPage("SO_12", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    auto num = [&](double v) { return pv.number({1, v}); };
    const double method = print::PageMethod(pv.head);
    // Another method than the land residual's first prints no residual block: its boxes do not apply.
    // None chosen, nobody worked them out: each is named.
    if (method != 1 && method != 0)
        leaveBlank({"総収益", "総費用", "純収益", "建物に帰属する純収益", "借地権に帰属する純収益", "未収入率", "未収入円", "還元利回り",
                    "土地残-*", "N_*"});
    if (method == 1) {
        putFigure("総収益", pv, "SO_12", 2, "#,###");
        putFigure("総費用", pv, "SO_12", 3, "#,###");
        putFigure("純収益", pv, "SO_12", 4, "#,###");
        putFigure("建物に帰属する純収益", pv, "SO_12", 5, "#,###");
        putFigure("借地権に帰属する純収益", pv, "SO_12", 6, "#,###");
        // Written also when it is 0.
        std::string unearned = PRINT_V7::FormatPattern(num(7), "##.0000");
        // The pattern puts no digit before the point for a rate below one, so .9500 becomes
        // 0.9500.
        if (!unearned.empty() && unearned[0] == '.') unearned = "0" + unearned;
        put("未収入率", unearned);
        putFigure("未収入円", pv, "SO_12", 8, "#,###");
        const double rate = num(23);
        const bool rateTyped = figureOf(pv, "SO_12", 1, 23).entered;
        // This kind of Excel output takes the rate as a fraction, 4.5 as 0.045. A rate of 0 goes
        // the other way, where putFigure can tell a typed 0 from an empty one.
        if (ExcelFlag && MduOutput::outputGlobals().ExcelOutputKind == 2 && rate != 0)
            put("還元利回り", PRINT_V7::FormatPattern(rate / 100, "#0.000"));
        else
            putFigure("還元利回り", pv, "SO_12", 23, "#0.0");
        putFigure("土地残-収益価格総額", pv, "SO_12", 25, "#,###");
        putFigure("土地残-収益価格単価", pv, "SO_12", 24, "#,###");
        // Comes after the figures are put, because it overwrites them: without a positive unit
        // price neither the total nor the unit price may stay on the form.
        if (num(24) <= 0) {
            // A rate the user typed prints all the same (a 0 among them).
            if (!rateTyped) put("還元利回り", "");
            put("土地残-収益価格総額", "");
            put("土地残-収益価格単価", "");
        }
        // Text 1 and number 1 of the page are the key of the direct-method case. It is loaded for
        // method 1 only, since the rest of the residual block is built on it.
        LOAD_Qv_S01(templateName, pv.text({1, 1}), num(1));
    }
    // Only the drawn page has this line to show, so Excel output skips it.
    if (!ExcelFlag && method == 3) visible("Line土地残-収益価格", true);
}

// ---------------------------------------------------------------------------------------------
// S-4-3: rent difference, other methods, standard price, appraised value

void SO_PRN_01::GET_SO_13(const std::string& templateName, const std::string& number) {
    // S-4-3 is filled by four readers, this one and those of SO_14, SO_15 and SO_16. Each puts its
    // own boxes and takes other pages' figures from their databases, not from the form, so none
    // relies on what another has put.
    if (templateName != "Qv_S-4-3") return;
    const store::LoadedPage loaded = readLandPage("SO_13", number);
    if (!loaded.found) return;
    auto num = [&](double v) { return loaded.values.number({1, v}); };
    const std::pair<const char*, int> money[] = {{"基礎価格", 1},        {"純賃料", 3},     {"査定公租公課", 4},
                                                 {"実質賃料計", 5},      {"標準的支払賃料", 6}, {"賃料差額", 7},
                                                 {"借地人に帰属する純収益", 8}, {"調整額", 9}, {"賃料差額-収益価格単価", 13}};
    for (const auto& [item, n] : money) putFigure(item, loaded.values, "SO_13", n, "#,###");
    // Excel gets both rates of this page as fractions, 4.5 as 0.045, and a rate nobody entered is
    // written there as 0. On the drawn page putFigure decides how an empty rate looks.
    if (ExcelFlag) put("期待利回り", decimalText(num(2) / 100));
    else putFigure("期待利回り", loaded.values, "SO_13", 2, "##0.0");
    if (ExcelFlag) put("還元利回り", decimalText(num(12) / 100));
    else putFigure("還元利回り", loaded.values, "SO_13", 12, "#0.0");
}

void SO_PRN_01::GET_SO_14(const std::string& templateName, const std::string& number) {
    // Memo 2 prints as it is stored, while memo 1 first passes through the text conversion, which
    // needs the land number.
    if (templateName != "Qv_S-4-3") return;
    const store::LoadedPage loaded = readLandPage("SO_14", number);
    if (!loaded.found) return;
    put("評価できなかった理由", loaded.values.memo({1, 2}));
    put("その他手法", SO_Bun_Prev::SO_14_Bun_Conv(number, loaded.values.memo({1, 1})));
}

void SO_PRN_01::GET_SO_15(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_S-4-3") return;
    const store::LoadedPage loaded = readLandPage("SO_15", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    putFigure("標準価格", pv, "SO_15", 1, "#,###");
    // The ratio is put as a finished text, so noteFigure has to add whether the user entered it.
    put("標準価格-借地権割合", leaseholdRatioText(pv, "SO_15", 2));
    noteFigure("標準価格-借地権割合", figureOf(pv, "SO_15", 1, 2).entered);
    // The memo is combined with the results of SO_11, SO_12, SO_13 and SO_06, then with this
    // page's own price and ratio. All are plain doubles told apart by position only, so a swapped
    // pair would still compile. A page that is absent gives 0.
    put("標準価格査定",
        SO_Bun_Prev::SO_15_Bun_Conv(pv.memo({1, 1}), otherPageNumber("SO_11", number, 35), otherPageNumber("SO_12", number, 24),
                                    otherPageNumber("SO_13", number, 13), otherPageNumber("SO_06", number, 1), pv.number({1, 1}),
                                    pv.number({1, 2})));
}

void SO_PRN_01::GET_SO_16(const std::string& templateName, const std::string& number) {
    if (templateName != "Qv_S-4-3") return;
    const store::LoadedPage loaded = readLandPage("SO_16", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    // Value 7 is the price per square metre. It prints as 鑑定評価額 and is multiplied by the area
    // below to give the total for the text.
    const double perSquareMetre = pv.number({1, 7});
    putFigure("鑑定評価額", pv, "SO_16", 7, "#,###");
    put("鑑定評価額-借地権割合", leaseholdRatioText(pv, "SO_16", 8));
    noteFigure("鑑定評価額-借地権割合", figureOf(pv, "SO_16", 1, 8).entered);
    // The land's area is 地積, SO_02 実数(1, 1): value 4 of the registry is a day of a date.
    const double area = otherPageNumber("SO_02", number, 1);
    // Without an area there is no total, and 0 is passed on. Otherwise 100,000 for each of 150.5
    // square metres makes 15,050,000 before the rounding chosen in the settings.
    const double total = area == 0 ? 0 : CALCLIB::RoundBySettings(perSquareMetre * area, 5, 0);
    const double factor = pv.number({1, 6});
    // As in GET_SO_15 the figures are told apart by position only. A factor of 0 counts as not
    // filled in and is passed as 100, so the text never speaks of a factor of 0.
    const std::string text = SO_Bun_Prev::SO_16_Bun_Conv(
        pv.memo({1, 6}), otherPageNumber("SO_11", number, 35), otherPageNumber("SO_12", number, 24),
        otherPageNumber("SO_13", number, 13), otherPageNumber("SO_15", number, 1), otherPageNumber("SO_08", number, 8),
        factor == 0 ? 100 : factor, perSquareMetre, pv.number({1, 8}), area, total);
    // The second conversion works on the text the first one returned, so the figures have to be in
    // place before it.
    put("鑑定評価額決定文章", SO_Bun_Prev::Kosei_Bun_Conv(text, "SO_16", number));
}

// ---------------------------------------------------------------------------------------------
// S-4-4: the leasehold contract; S-4-5: the investigated leasehold

void SO_PRN_01::GET_SO_09(const std::string& templateName, const std::string& number) {
    // Most of this page is tick boxes: group 2 holds the choices that are turned into words, group
    // 3 the two registration marks.
    if (templateName != "Qv_S-4-4") return;
    const store::LoadedPage loaded = readLandPage("SO_09", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    auto ticked = [&](double group, double n) { return pv.checked({group, n}); };
    // Each text takes the word of the last ticked box of its group.
    auto lastTicked = [&](std::initializer_list<std::pair<int, const char*>> group) {
        // The loop runs on after a hit, so a later box overrides an earlier one: with 0 and 1 both
        // ticked 契約形態 reads 賃借権. With none ticked the text is empty.
        std::string word;
        for (const auto& [n, w] : group)
            if (ticked(2, n)) word = w;
        return word;
    };
    put("契約形態", lastTicked({{0, "地上権"}, {1, "賃借権"}}));
    put("使用建物", lastTicked({{2, "堅固"}, {3, "非堅固"}}));
    put("階数", pv.text({1, 1}));
    put("負担区分", lastTicked({{4, "売主負担"}, {5, "買主負担"}, {6, "その他"}, {7, "地上権で名義書換料の負担なし"}}));
    putFigure("年額", pv, "SO_09", 1, "#,###");
    // Has to follow the amount, as it replaces it. A yearly amount other than 0 stays even when
    // box 10 is ticked.
    if (pv.number({1, 1}) == 0 && ticked(2, 10)) put("年額", "不明");
    put("契約形式", lastTicked({{8, "書面"}, {9, "口頭"}}));
    // The registration marks are shapes shown or hidden on the drawn page. Both are set each time,
    // so a mark never keeps its state from an earlier land.
    if (!ExcelFlag) {
        visible("登記有無1", ticked(3, 0));
        visible("登記有無2", ticked(3, 1));
    }
}

void SO_PRN_01::DATA_GET_KIN_SO_10(const std::string& number, double& standardPrice, double& appraisedValue,
                                    double& perSquareMetre) {
    // All three results are overwritten on every call, with 0 for a page or row that is absent, so
    // the caller cannot tell a missing figure from a stored 0.
    standardPrice = otherPageNumber("SO_06", number, 1);
    appraisedValue = otherPageNumber("SO_08", number, 7);
    perSquareMetre = otherPageNumber("SO_08", number, 8);
}

void SO_PRN_01::GET_SO_10(const std::string& templateName, const std::string& number) {
    // The page gives the price, the ratio and the memo; the land's standard price and appraisal
    // come from SO_06 and SO_08 through DATA_GET_KIN_SO_10.
    if (templateName != "Qv_S-4-5") return;
    const store::LoadedPage loaded = readLandPage("SO_10", number);
    if (!loaded.found) return;
    const store::PageValues& pv = loaded.values;
    putFigure("借地権価格", pv, "SO_10", 1, "#,###");
    put("借地権割合", leaseholdRatioText(pv, "SO_10", 2));
    noteFigure("借地権割合", figureOf(pv, "SO_10", 1, 2).entered);
    double standard = 0, appraised = 0, perSquareMetre = 0;
    DATA_GET_KIN_SO_10(number, standard, appraised, perSquareMetre);
    // The price per square metre goes in before the appraised value, the reverse of the order in
    // which DATA_GET_KIN_SO_10 returns them.
    put("査定根拠", SO_Bun_Prev::SO_10_Bun_Conv(pv.memo({1, 1}), standard, perSquareMetre, appraised, pv.number({1, 1}),
                                               pv.number({1, 2})));
}

// ---------------------------------------------------------------------------------------------
// The printers

int SO_PRN_01::PRN_S_4_2(const std::string& number, int duplex, bool) {
    // The readers are passed as member pointers, and each checks the template name itself, so the
    // name here must match the one they test or the page stays empty.
    return printPage("Qv_S-4-2", "S-4-2", number, duplex, &SO_PRN_01::GET_SO_11, &SO_PRN_01::GET_SO_12);
}

int SO_PRN_01::PRN_S_4_3(const std::string& number, int duplex, bool) {
    // SO_15 and SO_16 quote results of SO_11 to SO_13, which they read from the stored pages, so
    // S-4-3 can be printed without S-4-2.
    return printPage("Qv_S-4-3", "S-4-3", number, duplex, &SO_PRN_01::GET_SO_13, &SO_PRN_01::GET_SO_14,
                     &SO_PRN_01::GET_SO_15, &SO_PRN_01::GET_SO_16);
}

int SO_PRN_01::PRN_S_4_4(const std::string& number, int duplex, bool) {
    return printPage("Qv_S-4-4", "S-4-4", number, duplex, &SO_PRN_01::GET_SO_09);
}

int SO_PRN_01::PRN_S_4_5(const std::string& number, int duplex, bool) {
    // A single reader is enough, as GET_SO_10 fetches the figures of the other pages itself.
    return printPage("Qv_S-4-5", "S-4-5", number, duplex, &SO_PRN_01::GET_SO_10);
}
