// The filter dialog driven headless over its grid: what the user types becomes the filter's
// conditions, and those select the right rows of a fixture database.
#include <gtest/gtest.h>

#include <set>

#include "core/filter/FrmFilter.h"
#include "core/filter/cls_filter.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

using core::ClsFilter;
using core::FrmFilter;

namespace {

// A caller screen like the postal-code master: the prefecture row refills the city choices.
class FrmPostStub : public forms::Form, public core::FilterShiReloadTarget {
public:
    FrmPostStub() : Form("FrmPost", "郵便番号編集") {}
    // The filter is the only input, so the dialog has to store the newly chosen prefecture in it
    // before calling this. The new city choices are written into that same filter, and the dialog
    // then has to take them into its grid.
    void FilterShiReload(ClsFilter& f) override {
        ++reloads;
        const std::string pref = f.COLDATA("F_KEN_NAME", 1);
        // Two outcomes are enough to see a change: 大阪府 gives two cities, and anything else, an
        // empty prefecture included, gives the single Tokyo ward.
        const std::vector<std::string> cities =
            pref == "大阪府" ? std::vector<std::string>{"大阪市", "堺市"} : std::vector<std::string>{"千代田区"};
        // Choice numbers start at 1 in the filter, so index 0 is stored as choice 1. The item is
        // addressed by name here, while the builder below uses its number.
        for (size_t i = 0; i < cities.size(); ++i) f.CboData("フィールド8", static_cast<long>(i) + 1, cities[i]);
    }
    int reloads = 0;
};

// Builds seven items in a fixed order. The order matters because item n becomes grid row n, and
// the tests address rows by number: 1 prefecture, 2 postal number, 3 city, 4 kana, 5 所在, 6 date, 7
// 有効. A new item belongs at the end, or the row numbers in the scripts shift.
ClsFilter dialogPostalFilter() {
    ClsFilter f;
    f.StartObject(false);
    // Column number 0 appends a new item under that name. The calls after it use the number the
    // item received, so the first name becomes 1, the next 2, and so on.
    f.ColName(0, "F_KEN_NAME");
    f.ColType(1, "String");
    f.ColTitle(1, "都道府県");
    f.CboData(1, 1, "東京都");
    f.CboData(1, 2, "大阪府");
    f.ComboEdit(1, 1, false);
    // The prefecture has one usable value. Values 2 and 3 are switched off, so the grid shows grey
    // labels in their place and they are written back empty.
    f.Enable(1, 2, false);
    f.Enable(1, 3, false);
    f.Match(1, core::kMatchYes);
    f.COLDATA(1, 1, "東京都");
    f.ColName(0, "郵便番号");
    f.ColType(2, "Long");
    f.Coded(2, true);
    f.FieldLength(2, 7);
    f.MaxValue(2, 9999999);
    f.Comma(2, false);
    f.ColTitle(2, "郵便番号(-無しで)");
    f.ColName(0, "フィールド8");
    f.ColType(3, "String");
    f.ColTitle(3, "市区町村名");
    f.CboData(3, 1, "千代田区");
    // The list-only setting is given for one value at a time; here it concerns value 1 of the
    // city, and a later test sets value 2 the other way.
    f.ComboEdit(3, 1, false);
    f.ColName(0, "所在ｶﾅ");
    f.ColType(4, "String");
    f.ColTitle(4, "所在ｶﾅ(半角ｶﾅ)");
    f.ColName(0, "所在");
    f.ColType(5, "String");
    f.ColTitle(5, "所在");
    f.ColName(0, "取引時点");
    f.ColType(6, "Date");
    // With the century on, format 3 and the separator \"/\", a stored 20190401 is shown as
    // 2019/04/01.
    f.Century(6, true);
    f.DateFormatKbn(6, 3);
    f.Separator(6, "/");
    f.ColTitle(6, "取引時点");
    f.ColName(0, "有効");
    f.ColType(7, "Boolean");
    f.ColTitle(7, "有効");
    return f;
}

// The members depend on their order: ui has to exist before the two references are bound to the
// forms it loads. The filter lives here and not in the dialog, so one test can open the dialog
// several times over the same conditions.
struct Fixture {
    forms::HeadlessUi ui;
    FrmPostStub& caller = ui.load<FrmPostStub>();
    FrmFilter& dlg = ui.load<FrmFilter>();
    ClsFilter filter = dialogPostalFilter();

    // Opens the dialog once and answers what Disp returned: 1 after OK, 2 after cancel or the
    // close box. The script is registered first because Disp is modal and the script plays the
    // user while it is open, so each script ends by clicking a closing button or closing the form.
    int run(std::function<void(FrmFilter&)> script) {
        // The script is captured by value, so the handler has its own copy. The cast relies on the
        // name \"FrmFilter\" belonging to the FrmFilter form.
        ui.onModal("FrmFilter", [script](forms::Form& f) { script(static_cast<FrmFilter&>(f)); });
        return dlg.Disp(caller, filter);
    }
};

// Answers the text chosen in the row's match combo, which is empty when no mode is set. The call
// also hands back the chosen index through sel; the tests compare texts only, so it is dropped.
std::string mode(FrmFilter& d, long row) {
    long sel = -2;
    return d.spread().CellCboSelValue(FrmFilter::ColMatch, row, sel);
}

}  // namespace

// A filter without items gives a grid without rows. Clearing the active row then has nothing to
// work on and must pass quietly, and OK still answers 1 without adding an item.
TEST(FrmFilter, EmptyFilterOpensAnEmptyGrid) {
    Fixture fx;
    ClsFilter empty;
    fx.ui.onModal("FrmFilter", [](forms::Form& f) {
        auto& d = static_cast<FrmFilter&>(f);
        EXPECT_EQ(d.caption(), "絞込み");
        EXPECT_EQ(d.Spd.MaxRows(), 0);
        d.CsCmd[1].click();  // nothing to clear
        d.CsCmd[3].click();
    });
    EXPECT_EQ(fx.dlg.Disp(fx.caller, empty), 1);
    EXPECT_EQ(empty.ItemCount(), 0);
}

TEST(FrmFilter, GridFollowsTheDescriptors) {
    Fixture fx;
    // Stored as bare digits, to show further down that the cell adds the separators itself.
    fx.filter.COLDATA("取引時点", 1, "20190401");
    fx.run([](FrmFilter& d) {
        forms::Grid& g = d.Spd;
        core::ClaSpread& s = d.spread();
        ASSERT_EQ(g.MaxRows(), 7);
        EXPECT_EQ(g.MaxCols(), 7);
        // The two hidden columns carry the item's name and type, as read back below for row 5.
        // Column 3 is the title, 4 to 6 are the values and 7 is the match mode.
        EXPECT_TRUE(g.colHidden(1));
        EXPECT_TRUE(g.colHidden(2));
        EXPECT_EQ(g.EditEnterAction(), 5);
        // Cell calls take the column before the row, so (1, 5) is the name of the fifth item.
        EXPECT_EQ(s.CellValue(1, 5), "所在");
        EXPECT_EQ(s.CellValue(2, 5), "String");
        EXPECT_EQ(g.GetText(3, 2), "郵便番号(-無しで)");
        EXPECT_EQ(s.CellType(3, 2), forms::CellTypeStaticText);
        EXPECT_EQ(s.CellBackColor(3, 2), 0xE0E0E0);
        // prefecture: a list-only choice, two disabled values as blank grey labels, one mode
        EXPECT_EQ(s.CellType(4, 1), forms::CellTypeComboBox);
        EXPECT_FALSE(g.cellLong(4, 1, forms::CellProp::ComboEditable));
        EXPECT_EQ(s.CellValue(4, 1), "東京都");
        EXPECT_EQ(s.CellType(5, 1), forms::CellTypeStaticText);
        // The disabled cell holds one space, not an empty text. After OK the filter nevertheless
        // gets \"\" for it.
        EXPECT_EQ(g.GetText(5, 1), " ");
        EXPECT_EQ(s.CellBackColor(6, 1), 0xE0E0E0);
        // The prefecture offers a single mode without the blank entry the other text rows start
        // with, so its row cannot be set to no condition.
        EXPECT_EQ(g.comboItems(7, 1), std::vector<std::string>{"に一致する"});
        EXPECT_EQ(mode(d, 1), "に一致する");
        // numeric: two number cells around "～"
        EXPECT_EQ(s.CellType(4, 2), forms::CellTypeFloat);
        EXPECT_EQ(g.GetText(5, 2), "～");
        EXPECT_EQ(s.CellType(6, 2), forms::CellTypeFloat);
        // text without choices: three edit cells
        for (int c = 4; c <= 6; ++c) EXPECT_EQ(s.CellType(c, 5), forms::CellTypeEdit);
        EXPECT_EQ(g.comboItems(7, 5), (std::vector<std::string>{"", "に一致する", "に一致しない"}));
        EXPECT_EQ(mode(d, 5), "");
        // date: date cells showing the value with separators
        EXPECT_EQ(s.CellType(4, 6), forms::CellTypeDate);
        EXPECT_EQ(g.GetText(4, 6), "2019/04/01");
        // another type: empty labels
        for (int c = 4; c <= 6; ++c) EXPECT_EQ(s.CellType(c, 7), forms::CellTypeStaticText);
        d.CsCmd[4].click();
    });
}

// The mode follows the values: the first value typed into a row without a mode sets に一致する, and a
// row whose values are all empty again loses its mode. A mode the user picked himself is not
// overwritten by later typing.
TEST(FrmFilter, TypingSwitchesTheModeAndOkWritesBack) {
    Fixture fx;
    const int answer = fx.run([](FrmFilter& d) {
        forms::Grid& g = d.Spd;
        g.typeCell(5, 5, "港区");
        EXPECT_EQ(mode(d, 5), "に一致する");
        g.typeCell(5, 5, "");
        EXPECT_EQ(mode(d, 5), "");
        g.typeCell(4, 4, "ﾐﾅﾄ");
        // Combo positions count from 0 and the first entry is blank, so 2 is に一致しない.
        g.chooseCombo(7, 4, 2);  // に一致しない
        g.typeCell(6, 4, "ｼﾊﾞ");
        EXPECT_EQ(mode(d, 4), "に一致しない");  // a chosen mode stays
        g.typeCell(4, 2, "1000000");
        EXPECT_EQ(mode(d, 2), "に一致する");
        g.typeCell(4, 6, "2019/04/01");
        g.typeCell(6, 6, "2020/03/31");
        EXPECT_EQ(mode(d, 6), "に一致する");
        // Both dates are emptied before the mode is looked at, because the row counts as empty
        // only when no value is left in it.
        g.typeCell(4, 6, "");
        g.typeCell(6, 6, "");
        EXPECT_EQ(mode(d, 6), "");
        g.typeCell(4, 6, "2020/04/01");
        // the list-only city refuses a text that is not a choice
        EXPECT_FALSE(g.typeCell(4, 3, "新宿区"));
        // Picking from the list sets the mode just as typing does.
        g.chooseCombo(4, 3, 0);
        EXPECT_EQ(mode(d, 3), "に一致する");
        d.CsCmd[3].click();
    });
    EXPECT_EQ(answer, 1);
    ClsFilter& f = fx.filter;
    EXPECT_EQ(f.COLDATA("所在", 1), "");
    EXPECT_EQ(f.Match("所在"), "");
    EXPECT_EQ(f.COLDATA("所在ｶﾅ", 1), "ﾐﾅﾄ");
    // Value 2 was left empty, yet ｼﾊﾞ stays value 3: the filter keeps the cell positions and does
    // not close gaps.
    EXPECT_EQ(f.COLDATA("所在ｶﾅ", 3), "ｼﾊﾞ");
    EXPECT_EQ(f.Match("所在ｶﾅ"), "に一致しない");
    EXPECT_EQ(f.COLDATA("郵便番号", 1), "1000000");
    // Code that reads a numeric item back therefore finds \"0\", not \"\", for a cell the user
    // never touched.
    EXPECT_EQ(f.COLDATA("郵便番号", 2), "0");  // an empty number is 0
    // The date comes back with its separators, unlike the bare digits a caller may have put in.
    // Whoever compares it with stored dates has to cope with both forms.
    EXPECT_EQ(f.COLDATA("取引時点", 1), "2020/04/01");
    EXPECT_EQ(f.COLDATA("フィールド8", 1), "千代田区");
    EXPECT_EQ(f.COLDATA("F_KEN_NAME", 2), "");  // disabled values come back empty
    EXPECT_EQ(f.COLDATA("F_KEN_NAME", 1), "東京都");
}

// Editable or list-only is a property of each value cell and not of the row: the same unknown city
// is refused in column 4 and accepted in column 5.
TEST(FrmFilter, EditableChoiceBesideListOnlyChoice) {
    Fixture fx;
    fx.filter.ComboEdit("フィールド8", 2, true);
    fx.run([](FrmFilter& d) {
        forms::Grid& g = d.Spd;
        EXPECT_FALSE(g.cellLong(4, 3, forms::CellProp::ComboEditable));
        EXPECT_TRUE(g.cellLong(5, 3, forms::CellProp::ComboEditable));
        EXPECT_FALSE(g.typeCell(4, 3, "新宿区"));
        EXPECT_TRUE(g.typeCell(5, 3, "新宿区"));
        d.CsCmd[3].click();
    });
    // A refused text leaves the cell as it was, so nothing of it reaches the filter.
    EXPECT_EQ(fx.filter.COLDATA("フィールド8", 1), "");
    EXPECT_EQ(fx.filter.COLDATA("フィールド8", 2), "新宿区");
}

// Button 1 clears the active row without asking, button 5 clears everything after a question.
// Neither touches the prefecture row, whose value and mode have to survive.
TEST(FrmFilter, ClearingRowsAndEverything) {
    Fixture fx;
    fx.filter.COLDATA("所在", 1, "港区");
    fx.filter.Match("所在", core::kMatchYes);
    fx.filter.COLDATA("所在ｶﾅ", 2, "ﾐﾅﾄ");
    fx.filter.Match("所在ｶﾅ", core::kMatchNo);
    fx.run([&](FrmFilter& d) {
        // The answers are used in the order they are queued: the first click on button 5 gets No,
        // the second gets Yes.
        fx.ui.answerMsgBox("条件を全てｸﾘｱします。よろしいですか？", forms::vbNo);
        fx.ui.answerMsgBox("条件を全てｸﾘｱします。よろしいですか？", forms::vbYes);
        forms::Grid& g = d.Spd;
        d.CsCmd[5].click();  // No: everything stays
        EXPECT_EQ(d.spread().CellValue(4, 5), "港区");
        // The click makes row 5 the active one, which is what button 1 works on.
        g.clickCell(4, 5);
        d.CsCmd[1].click();  // the active row only
        EXPECT_EQ(d.spread().CellValue(4, 5), "");
        EXPECT_EQ(mode(d, 5), "");
        EXPECT_EQ(d.spread().CellValue(5, 4), "ﾐﾅﾄ");
        g.clickCell(4, 1);
        d.CsCmd[1].click();  // the prefecture row is never cleared
        EXPECT_EQ(d.spread().CellValue(4, 1), "東京都");
        d.CsCmd[5].click();  // Yes
        EXPECT_EQ(d.spread().CellValue(5, 4), "");
        EXPECT_EQ(mode(d, 4), "");
        EXPECT_EQ(d.spread().CellValue(4, 1), "東京都");
        EXPECT_EQ(mode(d, 1), "に一致する");
        d.CsCmd[3].click();
    });
    // Both answers were used, and the two messages below are the only ones, so clearing a single
    // row did not ask.
    EXPECT_TRUE(fx.ui.pending().empty());
    ASSERT_EQ(fx.ui.messages().size(), 2u);
    // The second button is the default, so a careless Enter means No and keeps the conditions.
    EXPECT_EQ(fx.ui.messages()[0].style, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    EXPECT_EQ(fx.filter.Match("所在ｶﾅ"), "");
    EXPECT_EQ(fx.filter.Match("F_KEN_NAME"), "に一致する");
}

// Leaving by the close box and by the cancel button are the same: answer 2, and typed values never
// reach the filter. The second opening also shows that the grid is filled anew from the filter,
// since the same dialog object still had 大阪 typed in before.
TEST(FrmFilter, CloseBoxAndCancelKeepTheOldValues) {
    Fixture fx;
    fx.filter.COLDATA("所在", 1, "港区");
    int answer = fx.run([](FrmFilter& d) {
        d.Spd.typeCell(4, 5, "大阪");
        d.close();
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(fx.filter.COLDATA("所在", 1), "港区");
    answer = fx.run([](FrmFilter& d) {
        EXPECT_EQ(d.spread().CellValue(4, 5), "港区");  // shown again from the filter
        d.Spd.typeCell(4, 5, "大阪");
        d.CsCmd[4].click();
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(fx.filter.COLDATA("所在", 1), "港区");
}

// The prefecture is the one value here seen in the filter while the dialog is still open. It has
// to be, because the caller's FilterShiReload reads it there to choose the cities. The new choices
// must then appear in the open grid at once.
TEST(FrmFilter, PrefectureChangeReloadsTheCities) {
    Fixture fx;
    fx.run([&](FrmFilter& d) {
        EXPECT_EQ(d.Spd.comboItems(4, 3), std::vector<std::string>{"千代田区"});
        d.Spd.chooseCombo(4, 1, 1);  // 大阪府
        EXPECT_EQ(fx.caller.reloads, 1);
        EXPECT_EQ(fx.filter.COLDATA("F_KEN_NAME", 1), "大阪府");
        EXPECT_EQ(d.Spd.comboItems(4, 3), (std::vector<std::string>{"大阪市", "堺市"}));
        d.Spd.chooseCombo(4, 3, 1);
        d.CsCmd[3].click();
    });
    EXPECT_EQ(fx.filter.COLDATA("フィールド8", 1), "堺市");
}

// From the dialog to the rows: what the user typed selects exactly the rows it names.
TEST(FrmFilter, TypedConditionsSelectTheRows) {
    // Declared before the database, so it is destroyed after it and the file is closed before its
    // folder goes.
    testing_support::TempDir dir;
    auto db = dao::Database::create(dir.file("MST_POST.MDB"));
    db.execute("CREATE TABLE 郵便 (ID INTEGER, F_KEN_NAME TEXT COLLATE JAPANESE, 郵便番号 TEXT COLLATE JAPANESE,"
               " フィールド8 TEXT COLLATE JAPANESE, 所在ｶﾅ TEXT COLLATE JAPANESE, 所在 TEXT COLLATE JAPANESE,"
               " 取引時点 TEXT, 有効 INTEGER)");
    // Several 所在 texts hold characters that mean something in SQL or in patterns: quotes, a
    // percent sign, brackets and a star. The rows differ just enough that each condition below
    // leaves one id.
    const std::vector<std::vector<dao::Variant>> rows = {
        {1, "東京都", "1050011", "港区", "ｼﾊﾞｺｳｴﾝ", "芝公園(1丁目)", "20190401", -1},
        {2, "東京都", "1000001", "千代田区", "ﾁﾖﾀﾞ", "千代田", "20200331", -1},
        {3, "東京都", "1000005", "千代田区", "ﾏﾙﾉｳﾁ", "丸の内'50%'", "20200401", -1},
        {4, "大阪府", "5300001", "大阪市", "ｳﾒﾀﾞ", "梅田*", "20200401", 0},
    };
    for (const auto& r : rows)
        db.execute("INSERT INTO 郵便 VALUES (?, ?, ?, ?, ?, ?, ?, ?)", r);

    Fixture fx;
    // Builds the WHERE clause as a caller would and answers the ids found. The prefecture
    // comparison stands first, so the other pieces have a condition to join; texts and parameters
    // are added together and so stay in step. The set makes the result independent of the row
    // order.
    auto select = [&]() {
        ClsFilter& f = fx.filter;
        core::SqlPiece where{"(F_KEN_NAME = ?)", {f.COLDATA("F_KEN_NAME", 1)}};
        for (const char* name : {"郵便番号", "フィールド8", "所在ｶﾅ", "所在"}) where += f.GetSQLCaseString(name);
        where += f.GetSQLCaseDate("取引時点");
        std::set<int> ids;
        for (auto rs = db.openRecordset("SELECT ID FROM 郵便 WHERE " + where.text, where.params); !rs.Eof();
             rs.MoveNext())
            ids.insert(rs["ID"].toInt());
        return ids;
    };

    // Only part of the 所在 text is typed, quotes included: row 3 is 丸の内'50%', so a text condition
    // matches inside the value.
    fx.run([](FrmFilter& d) {
        d.Spd.typeCell(4, 5, "'50%'");
        d.CsCmd[3].click();
    });
    EXPECT_EQ(select(), std::set<int>{3});

    // Values in one row are alternatives, while different rows must all hold. (1丁目) names row 1
    // and 千代田 names row 2; the number range 1000000 to 1049999 then drops row 1 with 1050011. Row
    // 3 is in the range but has neither text. The first cell still held '50%' from the run before
    // and is overwritten.
    fx.run([](FrmFilter& d) {
        d.Spd.typeCell(4, 5, "(1丁目)");
        d.Spd.typeCell(5, 5, "千代田");
        d.Spd.typeCell(4, 2, "1000000");
        d.Spd.typeCell(6, 2, "1049999");
        d.CsCmd[3].click();
    });
    EXPECT_EQ(select(), std::set<int>{2});

    // The filter keeps its conditions between runs, so everything is cleared first. The prefecture
    // stays 東京都, which leaves rows 1 to 3, and not 千代田区 leaves row 1.
    fx.run([&](FrmFilter& d) {
        fx.ui.answerMsgBox("条件を全てｸﾘｱします。よろしいですか？", forms::vbYes);
        d.CsCmd[5].click();
        d.Spd.chooseCombo(4, 3, 0);  // 千代田区
        d.Spd.chooseCombo(7, 3, 2);  // に一致しない
        d.CsCmd[3].click();
    });
    EXPECT_EQ(select(), std::set<int>{1});

    // One date alone, typed with slashes, has to meet the bare digits of the table. Rows 1 and 2
    // have earlier dates, and row 4 has the same date but lies in 大阪府.
    fx.run([&](FrmFilter& d) {
        fx.ui.answerMsgBox("条件を全てｸﾘｱします。よろしいですか？", forms::vbYes);
        d.CsCmd[5].click();
        d.Spd.typeCell(4, 6, "2020/04/01");
        d.CsCmd[3].click();
    });
    EXPECT_EQ(select(), std::set<int>{3});

    // The changed prefecture already limits the rows to row 4, whose 梅田* contains the typed star.
    fx.run([&](FrmFilter& d) {
        fx.ui.answerMsgBox("条件を全てｸﾘｱします。よろしいですか？", forms::vbYes);
        d.CsCmd[5].click();
        d.Spd.chooseCombo(4, 1, 1);  // 大阪府
        d.Spd.typeCell(4, 5, "*");
        d.CsCmd[3].click();
    });
    EXPECT_EQ(select(), std::set<int>{4});
}
