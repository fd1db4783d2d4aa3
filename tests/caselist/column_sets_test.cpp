/*
 * Checks the column layouts that a kind's label gives to the case list. One table states the
 * expected width, hidden columns, locking and sort columns for each label, and the first test
 * applies them in turn to the same grid, so a layout must also undo what was there before. The
 * other tests cover number formats, labels that have no layout, and the setters called directly.
 * Expected widths stand both in the table and in the last test, so a changed layout touches both.
 */
#include <set>

#include "caselist/column_sets.h"
#include "caselist_fixture.h"
#include "platform/forms/grid.h"

using namespace caselist_test;

namespace {

// One expected layout; columns count from 1, and those not listed in hidden must be visible.
struct SetCase {
    const char* label;
    int columns;
    std::set<int> hidden;
    bool locked;        // columns 2.. locked
    bool checkColumn1;  // column 1 is a check box
    // The test looks for the heading ｿｰﾄ事例番号 in the next column, so 59 here also fixes column 60.
    int sortKeyColumn;  // "ｿｰﾄ管理番号"
};

// Several labels share one layout, such as the three with 30 columns, yet 賃貸事例(調査) has 35 columns
// where 賃貸事例(公示) has 36, which moves its sort columns from 33 to 32.
const SetCase kSets[] = {
    {"取引事例(一般の標準地)", 61, {42, 59, 60, 61}, false, false, 59},
    {"取引事例(大規模工場用地)", 64, {45, 62, 63, 64}, false, false, 62},
    {"取引事例(ゴルフ場用地)", 51, {35, 49, 50, 51}, false, false, 49},
    {"(新書式)純収益算定・直接法", 30, {6, 7, 27, 28, 29, 30}, true, false, 27},
    {"直接法(公示)", 30, {6, 7, 27, 28, 29, 30}, true, false, 27},
    {"直接法(調査)", 30, {6, 7, 27, 28, 29, 30}, true, false, 27},
    {"(一般)純収益算定・直接法", 18, {16, 17, 18}, false, false, 16},
    {"(一般)収益事例マスタ(間接法)", 22, {20, 21, 22}, false, false, 20},
    {"(大規模工業用地)純収益算定・直接法", 17, {15, 16, 17}, false, false, 15},
    {"(大規模工場用地)収益事例マスタ(間接法)", 22, {20, 21, 22}, false, false, 20},
    {"賃貸", 36, {21, 33, 34, 35, 36}, false, false, 33},
    {"賃貸事例(公示)", 36, {21, 33, 34, 35, 36}, false, false, 33},
    {"賃貸事例(調査)", 35, {20, 32, 33, 34, 35}, true, true, 32},
    {"造成", 31, {28, 29, 30, 31}, true, true, 28},
    {"(一般)公示地・基準地カード(住宅地・商業地)", 15, {13, 14, 15}, false, false, 13},
    {"(一般)公示地・基準地カード(工業地)", 15, {13, 14, 15}, false, false, 13},
    {"(大規模工業用地)公示地・基準地カード", 15, {13, 14, 15}, false, false, 13},
    {"(ゴルフ場用地)公示地・基準地カード", 15, {13, 14, 15}, false, false, 13},
    {"取引事例(公示)", 31, {29, 30, 31}, false, false, 29},
    {"取引事例(調査)", 31, {29, 30, 31}, false, false, 29},
};

}  // namespace

using ColumnSets = CaseListTest;

TEST_F(ColumnSets, EveryKindLaysOutItsColumnsOverWhatTheGridShowed) {
    auto& g = form.list;
    for (const SetCase& s : kSets) {
        SCOPED_TRACE(s.label);
        // Whatever the grid showed before: rows, another layout, hidden columns.
        g.setMaxCols(70);
        g.setMaxRows(5);
        // 70 columns exceed the widest set of 64, and hiding the even ones means that a set must
        // both show and hide: the first has to show column 2 and hide column 59.
        for (int c = 1; c <= 70; ++c) g.setColHiddenAt(c, c % 2 == 0);
        Sou_jirei::SetJireiListHeader(g, s.label);
        // Stops the test on a mismatch, since the checks below use column numbers that depend on
        // this width.
        ASSERT_EQ(g.MaxCols(), s.columns);
        EXPECT_EQ(g.MaxRows(), 0);
        EXPECT_EQ(g.ColsFrozen(), 3);
        EXPECT_EQ(g.OperationMode(), 3);
        EXPECT_EQ(g.RowHeight(0), 20);
        EXPECT_EQ(g.GetText(1, 0), "印");
        EXPECT_EQ(g.GetText(2, 0), "管　理");
        EXPECT_EQ(g.GetText(3, 0), "番号");
        EXPECT_EQ(g.GetText(s.sortKeyColumn, 0), "ｿｰﾄ管理番号");
        EXPECT_EQ(g.GetText(s.sortKeyColumn + 1, 0), "ｿｰﾄ事例番号");
        for (int c = 1; c <= s.columns; ++c) {
            EXPECT_EQ(g.colHidden(c), s.hidden.count(c) == 1) << "column " << c;
            // The grid has no rows at this point, so row 1 is asked for the format that a row
            // added later would take. Column 1 must stay unlocked even in a locked set.
            EXPECT_EQ(g.cellLong(c, 1, forms::CellProp::Lock) != 0, s.locked && c >= 2) << "column " << c;
        }
        // Column 1 keeps the type it had unless the set makes it a check box.
        if (s.checkColumn1) EXPECT_EQ(g.cellType(1, 1), forms::CellTypeCheckBox);
        EXPECT_EQ(g.cellType(2, 1), forms::CellTypeEdit);
        EXPECT_EQ(g.cellLong(2, 1, forms::CellProp::MaxEditLen), 40);
        EXPECT_EQ(g.cellType(3, 1), forms::CellTypeFloat);
    }
}

TEST_F(ColumnSets, NumberAndTextCellsFormatAsTheirColumnsSay) {
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "取引事例(一般の標準地)");
    // The header call leaves zero rows, so the row is added after it and takes up the column
    // formats.
    g.setMaxRows(1);
    g.SetText(3, 1, "123456");
    g.SetText(14, 1, "1234567");
    g.SetText(13, 1, "2023/04");
    EXPECT_EQ(g.displayText(3, 1), "123456");     // a key number shows no separators
    EXPECT_EQ(g.displayText(14, 1), "1,234,567");  // a price does
    EXPECT_EQ(g.GetText(13, 1), "2023/04");
    EXPECT_EQ(g.cellLong(13, 1, forms::CellProp::HAlign), 1);
    EXPECT_EQ(g.GetText(35, 0), "規模");
    EXPECT_EQ(g.cellLong(35, 1, forms::CellProp::FloatDecimalPlaces), 1);

    // The large-factory set over the general one: four access columns, the municipality name
    // hidden in 45 and 緯度 shown in 42.
    Sou_jirei::SetJireiListHeader(g, "取引事例(大規模工場用地)");
    EXPECT_EQ(g.MaxRows(), 0);
    EXPECT_EQ(g.GetText(38, 0), "都心名");
    EXPECT_EQ(g.GetText(41, 0), "空港名");
    EXPECT_EQ(g.GetText(42, 0), "緯度");
    EXPECT_FALSE(g.colHidden(42));
    EXPECT_EQ(g.GetText(45, 0), "市区町村名");

    Sou_jirei::SetJireiListHeader(g, "取引事例(ゴルフ場用地)");
    EXPECT_EQ(g.GetText(31, 0), "ＩＣ名");
    EXPECT_EQ(g.GetText(24, 0), "土地の種別");
}

// Some of these labels come close to ones that have a set: 大規模工業用地 differs from 大規模工場用地 by one
// character, and 取引事例（公示） has full-width brackets. None may match, so the 31 columns of 造成 must
// still stand after each call.
TEST_F(ColumnSets, LabelsWithoutASetLeaveTheColumnsAsTheyWere) {
    auto& g = form.list;
    Sou_jirei::SetJireiListHeader(g, "造成");
    for (const char* label : {"造成事例(公示)", "造成事例(調査)", "取引事例(大規模工業用地)",
                              "(大規模工場用地)純収益算定・直接法", "取引事例（公示）"}) {
        SCOPED_TRACE(label);
        Sou_jirei::SetJireiListHeader(g, label);
        EXPECT_EQ(g.MaxCols(), 31);
        EXPECT_EQ(g.GetText(9, 0), "団体名");
    }
}

// The kinds' header setters, found by their own names, lay out their kind's columns.
TEST_F(ColumnSets, EachKindsHeaderSetterLaysOutItsSet) {
    auto& g = form.list;
    struct Setter {
        void (*set)(forms::Grid&);
        int columns;
    } setters[] = {{Sou_jirei::SetJireiListHeaderT01, 61},   {Sou_jirei::SetJireiListHeaderT02, 64},
                   {Sou_jirei::SetJireiListHeaderT03, 51},   {Sou_jirei::SetJireiListHeaderKoT01, 31},
                   {Sou_jirei::SetJireiListHeaderK01, 15},   {Sou_jirei::SetJireiListHeaderQvS01, 30},
                   {Sou_jirei::SetJireiListHeaderS01, 18},   {Sou_jirei::SetJireiListHeaderS02, 22},
                   {Sou_jirei::SetJireiListHeaderS03, 17},   {Sou_jirei::SetJireiListHeaderS04, 22},
                   {Sou_jirei::SetJireiListHeaderS05, 36},   {Sou_jirei::SetJireiListHeaderCoS05, 35},
                   {Sou_jirei::SetJireiListHeaderZ01, 31}};
    for (const Setter& s : setters) {
        // No set is one column wide, so a setter that did nothing would fail here instead of
        // passing on an earlier width.
        g.setMaxCols(1);
        s.set(g);
        EXPECT_EQ(g.MaxCols(), s.columns);
    }
}
