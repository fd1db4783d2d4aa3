// The allocation-method sheet's arithmetic and its master's worked example.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cases/allocation_sheet.h"

using namespace cases::allocation;

namespace {

// 昭和 1925, 平成 1988, 令和 2018 (the Western year before era year 1).
int testEras(const std::string& era) {
    if (era == "昭和") return 1925;
    if (era == "平成") return 1988;
    if (era == "令和") return 2018;
    return 0;
}

Sheet clearedSheet(Formula f = Formula::First) {
    Sheet s;
    s.formula = f;
    ClearSheet(s);
    s.activated = true;
    return s;
}

void change(Sheet& s, int col, int row, double v) {
    s.setNumber(col, row, v);
    CellChanged(s, col, row);
}

}  // namespace

TEST(AllocationSheet, ClearingSetsTheDefaultsAndKeepsTitlesAndMemos) {
    Sheet s;
    s.at(8, 5) = "my memo";
    s.at(2, 4) = "土地（単価）";
    s.setNumber(3, 12, 150000);
    s.at(3, 11) = "ＲＣ";
    ClearSheet(s);
    EXPECT_EQ(s.at(8, 5), "my memo");
    EXPECT_EQ(s.at(2, 4), "土地（単価）");
    EXPECT_EQ(s.at(3, 12), "");
    EXPECT_EQ(s.at(3, 11), "");
    EXPECT_EQ(s.number(1), 10);
    EXPECT_EQ(s.at(2, 18), "自動計算");
    EXPECT_EQ(s.at(2, 33), "自動計算");
    EXPECT_EQ(s.at(2, 39), "自動計算");
    EXPECT_EQ(s.at(1, 7), "付帯費用に含める");
    EXPECT_EQ(s.at(2, 42), "建物現価率と同じ");
    EXPECT_EQ(s.check, 1);
    EXPECT_EQ(s.digits, "整数");
    EXPECT_EQ(s.unit, "百万円");

    Sheet two;
    two.formula = Formula::Second;
    ClearSheet(two);
    EXPECT_EQ(two.at(2, 44), "建物現価率と同じ");
}

TEST(AllocationSheet, ChangedCellsFillTheirDependants) {
    Sheet s = clearedSheet();
    change(s, 3, 5, 110000);
    EXPECT_EQ(s.number(6), 10000);  // 110000 - 110000 / 1.1
    EXPECT_EQ(s.number(10), 10000);
    EXPECT_EQ(s.number(9), 110000);
    change(s, 3, 7, 55000);
    EXPECT_EQ(s.number(8), 5000);
    EXPECT_EQ(s.number(10), 15000);
    EXPECT_EQ(s.number(9), 165000);
    change(s, 3, 3, 30000000);
    EXPECT_EQ(s.number(4), 0);  // no land area yet: 0, not a failure
    change(s, 3, 2, 150);
    EXPECT_EQ(s.number(4), 200000);
    EXPECT_EQ(s.number(9), 30165000);
    change(s, 3, 1, 8);
    EXPECT_EQ(s.number(6), 8148);  // 110000 - 110000 / 1.08 = 8148.1
    s.setNumber(3, 35, 120.5);
    change(s, 3, 12, 200000);
    EXPECT_EQ(s.number(13), 24100000);
    EXPECT_FALSE(CellChanged(s, 8, 3));  // a memo recomputes nothing
}

TEST(AllocationSheet, ElapsedYearsRoundWholeMonths) {
    EXPECT_EQ(ElapsedYears(2000, 4, 2000, 4), 0);
    EXPECT_EQ(ElapsedYears(2000, 1, 2001, 6), 1);   // 17 months
    EXPECT_EQ(ElapsedYears(2000, 1, 2001, 7), 2);   // 18 months: 1.5 rounds up
    EXPECT_EQ(WesternYear(testEras, "平成", 10), 1998);
    EXPECT_EQ(WesternYear(testEras, "", 10), 0);
    EXPECT_EQ(WesternYear(testEras, "大正", 10), 0);

    Sheet s = clearedSheet();
    s.at(3, 16) = "平成";
    s.setNumber(4, 16, 10);
    s.setNumber(5, 16, 4);
    s.at(3, 17) = "令和";
    s.setNumber(4, 17, 2);
    s.setNumber(5, 17, 4);
    CalcSheet(s, testEras);
    EXPECT_EQ(s.number(18), 22);  // 1998-04 to 2020-04
    s.at(2, 18) = "手入力";
    s.setNumber(3, 18, 5);
    s.setNumber(3, 22, 50);
    CalcSheet(s, testEras);
    EXPECT_EQ(s.number(18), 5);
    EXPECT_EQ(s.number(19), 45);
}

// A build or contract date without its era or year gives no age: 経過年数, the residual lives and
// everything worked out of them stay blank (a sheet of a card without 建築時期 once showed 2,024
// years and lives of -2,024), and the card is given no building or land price made of them.
TEST(AllocationSheet, ADateNotEnteredWorksOutNoAge) {
    struct Case {
        const char* what;
        const char* buildEra;
        double buildYear;
        const char* contractEra;
        double contractYear;
    };
    const Case cases[] = {
        {"no build date", "", 0, "令和", 6},
        {"a build era without its year", "平成", 0, "令和", 6},
        {"an unknown build era", "大正", 10, "令和", 6},
        {"no contract date", "平成", 10, "", 0},
        {"neither date", "", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s = clearedSheet(Formula::Second);
        s.at(3, 16) = c.buildEra;
        s.setNumber(4, 16, c.buildYear);
        s.setNumber(5, 16, 4);
        s.at(3, 17) = c.contractEra;
        s.setNumber(4, 17, c.contractYear);
        s.setNumber(5, 17, 4);
        s.setNumber(3, 9, 105000000);
        s.setNumber(3, 13, 20000000);
        s.setNumber(3, 15, 10);
        for (int r : {22, 23, 24}) s.setNumber(3, r, 40);
        s.setNumber(3, 25, 40);
        s.setNumber(3, 26, 40);
        CalcSheet(s, testEras);
        for (int row : {18, 19, 20, 21, 28, 29, 30, 31, 33, 34, 36, 37, 38, 39, 44, 45, 46, 47, 48, 49})
            EXPECT_EQ(s.at(3, row), "") << "row " << row;
        EXPECT_EQ(s.number(27), 20);  // 割合 needs no age
        const SheetResult r = Results(s);
        EXPECT_FALSE(r.buildingWorked);
        EXPECT_FALSE(r.landWorked);
        EXPECT_FALSE(r.totalWorked);
        // An age typed by hand works the sheet out without the dates.
        s.at(2, 18) = "手入力";
        s.setNumber(3, 18, 10);
        CalcSheet(s, testEras);
        EXPECT_EQ(s.number(19), 30);
        EXPECT_EQ(s.number(28), 78);  // (1 - 0.9 * 10 / 40) * 100 = 77.5
        EXPECT_NE(s.at(3, 45), "");
        EXPECT_TRUE(Results(s).landWorked);
    }
}

// 代入 writes その他 ([48]) only when the sheet worked it out of what it is made of: the other items
// [7] or an incidental share; a sheet given only a building price leaves the card's その他 alone.
TEST(AllocationSheet, TheOtherPriceIsWorkedOutOnlyOfTheOtherItemsOrTheIncidentalCosts) {
    struct Case {
        const char* what;
        Formula formula;
        std::function<void(Sheet&)> fill;
        bool otherWorked;
        double other;
    };
    const std::vector<Case> cases = {
        {"the building price alone", Formula::Second, [](Sheet& s) { change(s, 3, 5, 15000000); }, false, 0},
        {"the total alone", Formula::Second, [](Sheet& s) { s.setNumber(3, 9, 105000000); }, false, 0},
        {"other items inside the incidental costs", Formula::Second,
         [](Sheet& s) {
             s.setNumber(3, 1, 0);
             change(s, 3, 7, 1500000);
         },
         true, 0},
        {"other items outside them", Formula::First,
         [](Sheet& s) {
             s.setNumber(3, 1, 0);
             s.at(1, 7) = "付帯費用に含めない";
             change(s, 3, 7, 1500000);
             s.setNumber(3, 9, 100000000);
         },
         true, 1500000},
        {"an incidental share", Formula::Second,
         [](Sheet& s) {
             s.setNumber(3, 1, 0);
             s.setNumber(3, 9, 105000000);
             s.setNumber(3, 43, 10);
             s.at(2, 44) = "手入力";
             s.setNumber(3, 44, 50);
         },
         true, 5000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s = clearedSheet(c.formula);
        s.at(2, 18) = "手入力";
        s.setNumber(3, 18, 0);
        c.fill(s);
        CalcSheet(s, testEras);
        const SheetResult r = Results(s);
        EXPECT_TRUE(r.totalWorked);
        EXPECT_TRUE(r.landWorked);
        EXPECT_EQ(r.otherWorked, c.otherWorked);
        if (c.otherWorked) EXPECT_EQ(r.other, c.other);
    }
}

TEST(AllocationSheet, PresentValueRates) {
    Sheet s = clearedSheet();
    s.at(2, 18) = "手入力";
    s.setNumber(3, 18, 10);
    s.setNumber(3, 15, 10);                                // residual 10 %
    for (int r : {22, 23, 24}) s.setNumber(3, r, 0);
    s.setNumber(3, 22, 50);
    s.setNumber(3, 23, 30);
    s.setNumber(3, 24, 8);                                 // life below the age
    s.setNumber(3, 25, 40);
    s.setNumber(3, 26, 40);
    CalcSheet(s, testEras);
    EXPECT_EQ(s.number(27), 20);
    EXPECT_EQ(s.number(28), 82);                           // (1 - 0.9 * 10 / 50) * 100
    EXPECT_EQ(s.number(29), 70);                           // (1 - 0.9 * 10 / 30) * 100
    EXPECT_EQ(s.number(30), 10);                           // the residual rate
    EXPECT_EQ(s.number(31), 63);                           // 32.8 + 28 + 2
    EXPECT_EQ(s.number(33), 63);
    s.setNumber(3, 32, 10);
    s.digits = "小数点1桁";
    CalcSheet(s, testEras);
    EXPECT_DOUBLE_EQ(s.number(31), 62.8);
    EXPECT_DOUBLE_EQ(s.number(33), 56.5);                  // 62.8 * 0.9 = 56.52

    // 割合 設備 stays 0 when 躯体 is 0; rates wait for the first showing.
    Sheet t = clearedSheet();
    t.setNumber(3, 26, 40);
    CalcSheet(t, testEras);
    EXPECT_EQ(t.number(27), 0);
    Sheet hidden = clearedSheet();
    hidden.activated = false;
    hidden.setNumber(3, 33, 77);
    CalcSheet(hidden, testEras);
    EXPECT_EQ(hidden.number(33), 77);
}

TEST(AllocationSheet, SecondFormulaWorkedCase) {
    Sheet s = clearedSheet(Formula::Second);
    s.setNumber(3, 1, 0);
    s.setNumber(3, 9, 105000000);
    s.setNumber(3, 13, 20000000);
    s.at(2, 33) = "手入力";
    s.setNumber(3, 33, 100);
    s.setNumber(3, 43, 10);
    s.at(2, 44) = "手入力";
    s.setNumber(3, 44, 50);
    s.setNumber(3, 2, 400);
    CalcSheet(s, testEras);
    EXPECT_EQ(s.number(34), 20000000);
    EXPECT_EQ(s.number(39), 105000000);
    EXPECT_EQ(s.number(45), 80000000);
    EXPECT_EQ(s.number(46), 200000);
    EXPECT_EQ(s.number(47), 5000000);
    EXPECT_EQ(s.number(48), 5000000);
    EXPECT_EQ(s.number(49), 5);
    const SheetResult r = Results(s);
    EXPECT_EQ(r.land, 80000000);
    EXPECT_EQ(r.landUnit, 200000);
    EXPECT_EQ(r.total, 105000000);
}

TEST(AllocationSheet, FirstFormulaWithTaxAndOtherItems) {
    Sheet s = clearedSheet(Formula::First);
    s.setNumber(3, 7, 1100000);
    CellChanged(s, 3, 7);                 // tax part 100,000
    s.at(1, 7) = "付帯費用に含めない";
    s.setNumber(3, 9, 111100000);
    s.setNumber(3, 13, 20000000);
    s.at(2, 33) = "手入力";
    s.setNumber(3, 33, 50);               // building 10,000,000, tax 1,000,000
    s.setNumber(3, 41, 10);               // share 10 %, present value as the building's 50 %
    s.setNumber(3, 35, 0);
    CalcSheet(s, testEras);
    EXPECT_EQ(s.number(34), 10000000);
    EXPECT_EQ(s.number(36), 0);           // no floor area: no unit price
    EXPECT_EQ(s.number(37), 1000000);
    EXPECT_EQ(s.number(38), 11000000);
    EXPECT_EQ(s.number(39), 110000000);   // 111,100,000 - 1,000,000 - 100,000
    EXPECT_EQ(s.number(40), 1000000);
    EXPECT_EQ(s.number(42), 50);
    // (110,000,000 - 20,000,000 * 0.05 - 10,000,000 - 1,000,000) / 1.05
    EXPECT_EQ(s.number(45), 93333333);
    EXPECT_EQ(s.number(46), 0);           // no land area
    EXPECT_EQ(s.number(47), 110000000 - 93333333 - 10000000 - 1000000);
    EXPECT_EQ(s.number(48), 1000000 + s.number(47));
}

TEST(AllocationSheet, IncidentalRateSelection) {
    Sheet s = clearedSheet();
    s.at(2, 42).clear();
    CalcSheet(s, testEras);               // empty and 総合現価率 0: typed by hand
    EXPECT_EQ(s.at(2, 42), "手入力");
    Sheet t = clearedSheet();
    t.at(2, 33) = "手入力";
    t.setNumber(3, 33, 80);
    CalcSheet(t, testEras);
    EXPECT_EQ(t.at(2, 42), "建物現価率と同じ");
    EXPECT_EQ(t.number(42), 80);
}

namespace {

// The formula-two sheet of the remark's worked example, its lines written once under 上書き
// (with the questionnaire's line unless `check` is 0).
Sheet remarkSheet(int check = 0) {
    Sheet s = clearedSheet(Formula::Second);
    s.setNumber(3, 1, 0);
    s.setNumber(3, 9, 105000000);
    s.setNumber(3, 13, 20000000);
    s.at(2, 33) = "手入力";
    s.setNumber(3, 33, 100);
    s.setNumber(3, 43, 10);
    s.at(2, 44) = "手入力";
    s.setNumber(3, 44, 50);
    s.setNumber(3, 2, 400);
    s.check = check;
    s.option = 1;
    CalcSheet(s, testEras);
    return s;
}

}  // namespace

TEST(AllocationSheet, RemarkText) {
    EXPECT_EQ(RemarkAmount(1000000, "百万円"), "1,000,000円");
    EXPECT_EQ(RemarkAmount(1500000, "百万円"), "1.5百万円");
    EXPECT_EQ(RemarkAmount(2000000, "百万円"), "2百万円");
    EXPECT_EQ(RemarkAmount(1500000, "千円"), "1,500千円");
    EXPECT_EQ(RemarkAmount(1500, "１円"), "1,500円");

    Sheet s = remarkSheet(1);
    EXPECT_EQ(s.remark,
              "建付地価格＝（取引価格１０５百万円÷（１＋付帯１０％×付帯現価５０％）－建物再調達原価２０百万円×建物現価"
              "１００％＝８０百万円\r\n建付地価格（単価）＝８０百万円÷規模４００．００㎡＝２００，０００円／㎡\r\n"
              "アンケート回答　取引価格１０５百万円。");

    // 追加 keeps the text before "建付地価格＝" and appends after a line break.
    s.option = 2;
    s.remark = "前書き";
    s.check = 0;
    MakeTokkiText(s);
    EXPECT_EQ(s.remark.rfind("前書き\r\n建付地価格＝", 0), 0u);
    const std::string once = s.remark;
    MakeTokkiText(s);
    EXPECT_EQ(s.remark, once);
    // なし takes the sheet's lines out; the text typed before them stays.
    s.option = 0;
    MakeTokkiText(s);
    EXPECT_EQ(s.remark, "前書き");
    // No option chosen: 追加 when an incidental rate is set.
    s.option = -1;
    MakeTokkiText(s);
    EXPECT_EQ(s.option, 2);
}

namespace {

// A text as the box on screen gives it back: every CR LF as LF.
std::string lfAlone(std::string t) {
    for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 1);
    return t;
}

// A value typed in column 3 of a row, as the grid's change event takes it.
void recomputed(Sheet& s, int row, double v) {
    change(s, 3, row, v);
    CalcSheet(s, testEras);
}

}  // namespace

// What the user types in その他特記事項 stays through every recomputation under every choice, as
// typed (half width too); the sheet's own lines follow the figures: they replace the lines it wrote
// before wherever the user left them, and なし takes out only them.
TEST(AllocationSheet, TheTypedRemarkStaysAndTheFiguresLinesFollow) {
    const std::string lines80 = remarkSheet().remark;  // [45] 80,000,000
    ASSERT_EQ(lines80.rfind("建付地価格＝", 0), 0u);
    Sheet later = remarkSheet();
    recomputed(later, 9, 126000000);  // [45] 100,000,000
    const std::string lines100 = later.remark;
    ASSERT_NE(lines100, lines80);
    const struct {
        const char* what;
        int option;
        std::function<std::string(const std::string& lines)> typed;  // the box as the user left it
        std::function<std::string(const std::string& lines)> after;  // after [9] changes
    } rows[] = {
        {"なし, typed", 0, [](const std::string&) { return "特記ABC"; }, [](const std::string&) { return "特記ABC"; }},
        {"上書き, typed over the lines", 1, [](const std::string&) { return "特記ABC"; },
         [](const std::string& l) { return "特記ABC\r\n" + l; }},
        {"上書き, untouched", 1, [](const std::string& l) { return l; }, [](const std::string& l) { return l; }},
        {"上書き, a line typed after", 1, [](const std::string& l) { return l + "\r\n補足"; },
         [](const std::string& l) { return l + "\r\n補足"; }},
        {"追加, a line typed before", 2, [](const std::string& l) { return "特記ABC\r\n" + l; },
         [](const std::string& l) { return "特記ABC\r\n" + l; }},
        {"上書き, emptied", 1, [](const std::string&) { return ""; }, [](const std::string& l) { return l; }},
        {"上書き, the lines edited", 1, [](const std::string& l) { return "直した" + l.substr(3); },
         [&](const std::string& l) { return "直した" + lines80.substr(3) + "\r\n" + l; }},
        // The box on screen gives the text back with LF alone once it is typed into.
        {"追加, typed on screen", 2, [](const std::string& l) { return lfAlone("特記ABC\r\n" + l + "\r\n補足"); },
         [](const std::string& l) { return "特記ABC\n" + l + "\n補足"; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Sheet s = remarkSheet();
        s.option = row.option;
        s.remark = row.typed(lines80);
        recomputed(s, 9, 126000000);
        EXPECT_EQ(s.remark, row.after(lines100));
        // A second recomputation of the same figures changes nothing.
        const std::string once = s.remark;
        CalcSheet(s, testEras);
        EXPECT_EQ(s.remark, once);
    }
    // 追加 puts the lines after a typed line, なし takes them out with the line break put before them.
    Sheet s = remarkSheet();
    s.remark = "特記ABC";
    s.option = 2;
    MakeTokkiText(s);
    EXPECT_EQ(s.remark, "特記ABC\r\n" + lines80);
    s.option = 0;
    MakeTokkiText(s);
    EXPECT_EQ(s.remark, "特記ABC");
}

// A sheet loaded again (its remark as stored, the sheet's own lines not known): the lines it would
// write for its figures are its own where the remark holds them, and are replaced, never doubled;
// a remark that holds other words was typed and stays.
TEST(AllocationSheet, ALoadedRemarkKeepsWhatWasTypedAndTheSheetsLinesFollow) {
    const struct {
        const char* what;
        std::function<std::string(const std::string& lines)> stored;
        std::function<std::string(const std::string& lines)> after;
    } rows[] = {
        {"the sheet's lines", [](const std::string& l) { return l; }, [](const std::string& l) { return l; }},
        {"a line typed before them", [](const std::string& l) { return "特記ABC\r\n" + l; },
         [](const std::string& l) { return "特記ABC\r\n" + l; }},
        {"typed alone", [](const std::string&) { return "特記ABC"; },
         [](const std::string& l) { return "特記ABC\r\n" + l; }},
        {"typed on screen (LF alone)", [](const std::string& l) { return lfAlone("特記ABC\r\n" + l); },
         [](const std::string& l) { return "特記ABC\n" + l; }},
    };
    Sheet later = remarkSheet();
    recomputed(later, 9, 126000000);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Sheet s = remarkSheet();
        s.remark = row.stored(s.remark);
        s.remarkLines.clear();
        RecogniseRemarkLines(s);
        recomputed(s, 9, 126000000);
        EXPECT_EQ(s.remark, row.after(later.remark));
    }
}

TEST(AllocationSheet, CardPricesAndFormulaRows) {
    Sheet s = clearedSheet();
    TakeCardPrices(s, {30000000, 200000, 11000000, 2200000, 43200000});
    EXPECT_EQ(s.number(3), 30000000);
    EXPECT_EQ(s.number(4), 200000);
    EXPECT_EQ(s.number(6), 1000000);
    EXPECT_EQ(s.number(8), 200000);
    EXPECT_EQ(s.number(10), 1200000);
    EXPECT_EQ(s.number(9), 43200000);
    EXPECT_TRUE(RowHidden(s, 43));
    EXPECT_FALSE(RowHidden(s, 41));
    s.formula = Formula::Second;
    EXPECT_TRUE(RowHidden(s, 42));
    EXPECT_NE(Row45Note(Formula::First), Row45Note(Formula::Second));
    const auto keys = OptionCells(s);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].key, "その他立木等（税込）");
    EXPECT_EQ(keys[1].key, "経過年数");
    EXPECT_EQ(keys[2].key, "総合現価率");
    EXPECT_EQ(keys[3].key, "複合不動産の取引総額（付帯費用込・税抜）");
    EXPECT_EQ(keys[4].key, "付帯費用現価率");
    EXPECT_EQ(keys[4].row, 44);
}

TEST(AllocationMaster, WorkedGroup) {
    MasterGroup g;
    auto& v = g.value;
    g.buildEra = "平成";
    g.buildYear = 20;
    g.buildMonth = 4;
    g.contractEra = "令和";
    g.contractYear = 2;
    g.contractMonth = 4;   // 12 years
    v[2] = 200000;
    v[3] = 5;
    v[4] = 10;
    v[11] = 60;
    v[12] = 30;
    v[13] = 15;
    v[14] = 40;
    v[15] = 30;
    v[24] = 100;
    v[26] = 10;
    v[28] = 60000000;
    v[30] = 200;
    v[35] = 10;
    std::string option;
    CalcMasterGroup(g, option, testEras);
    EXPECT_EQ(v[7], 12);
    EXPECT_EQ(v[8], 48);
    EXPECT_EQ(v[16], 30);
    EXPECT_EQ(v[17], 82);  // (1 - 0.9 * 12 / 60) * 100
    EXPECT_EQ(v[18], 64);
    EXPECT_EQ(v[19], 28);  // 28.0
    EXPECT_EQ(v[20], 60);  // 32.8 + 19.2 + 8.4 = 60.4
    EXPECT_EQ(v[22], 60);
    EXPECT_EQ(v[23], 126000);
    EXPECT_EQ(v[25], 12600000);
    EXPECT_EQ(v[27], 13860000);
    EXPECT_EQ(v[29], 46140000);
    EXPECT_EQ(v[31], 230700);
    EXPECT_EQ(v[34], 12600000 + 46140000);
    EXPECT_EQ(option, "建物現価率と同じ");
    EXPECT_EQ(v[36], 60);
    EXPECT_EQ(v[37], 42815094);  // 58,740,000 / 1.06 - 12,600,000
    EXPECT_EQ(v[38], 214075);

    v[30] = 0;
    v[35] = 0;
    CalcMasterGroup(g, option, testEras);
    EXPECT_EQ(v[31], 0);
    EXPECT_EQ(v[38], 0);
    EXPECT_EQ(v[37], v[34] - v[25] - v[32]);

    MasterGroup empty;
    std::string o2;
    CalcMasterGroup(empty, o2, testEras);
    EXPECT_EQ(o2, "手入力");
}
