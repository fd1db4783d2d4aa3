// The case selection dialog of the report pages: its layouts, rows, extractions and orders (on
// case files built with the case store's own schemas), and the dialog as a page works it: slots,
// the right-click menu, 挿入 / 削除 / ｸﾘｱ, 採用's checks, the saved order, options and widths; and the
// slot-swap dialog.
#include <algorithm>
#include <tuple>

#include "caselist/selection.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "caselist_fixture.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "platform/forms/grid.h"
#include "support/select_script.h"

using namespace caselist_test;
namespace sel = caselist::select;
using caselist::ui::KAN_JireiSelect;

namespace {

// The name that selects the first row layout. It is also the key under which the dialog stores its
// order and column widths, so the ini checks further down read entries by this same text.
constexpr const char* kGeneral = "取引事例(一般の標準地)";
// A page condition is SQL text that is joined to the case query. This one admits divisions 1 and
// 3, so of the fixture's cases it leaves A-1, A-3 and B-2, and drops A-2 (2) and B-1 (0).
constexpr const char* kSalesCondition = "((土地区分 = 1) or (土地区分 = 3))";

// A page that opens the dialog: its name decides the slots and the map controls.
class SelStandInPage : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Grid Spd{*this, "Spd"};  // the page's standard-land list (column 3 the land)
    // Creates element 0 of the control array. The form name is passed on unchanged because tests
    // pick the page's behaviour by it, for example SO_03 against SO_11.
    explicit SelStandInPage(const std::string& name) : Form(name) { ImText1.add(0); }
};

// One condition cell, with the row first. The grids' own GetText and SetText take the column
// first, so {6, 2, "O'Hara"} is row 6, column 2, whereas GetText(6, 2) reads column 6 of row 2.
struct SelCell {
    int row, col;
    const char* text;
};

// The standard-land registry and a report page database of the valuation file.
void selRegistry(const std::string& path, std::vector<std::string> lands) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 20), Dbl("宅地区分")}, {"標準地番号"}));
    for (auto& l : lands) db.execute("INSERT INTO 主テーブル VALUES (?, 1)", {l});
}
// One adoption on a page. A case key is split over two tables: text is the value number of its
// name and number that of its 管理番号. {"L2", 4, 13, "A", 3} thus says that land L2 adopts A-3.
struct SelSlot {
    const char* land;
    int text, number;
    const char* name;
    double no;
};
// Creates a page file whose slots lie under 頁番号 1. The three-part primary key admits one value per
// land, page and value number, so two slots of the same land must use different value numbers.
void selPage(const std::string& path, std::vector<SelSlot> slots) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 20), Dbl("算定方法")}, {"標準地番号"}));
    db.createTable(table("文字テーブル", {Txt("標準地番号", 20), Dbl("頁番号"), Dbl("値番号"), Txt("値", 100)},
                         {"標準地番号", "頁番号", "値番号"}));
    db.createTable(table("実数テーブル", {Txt("標準地番号", 20), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                         {"標準地番号", "頁番号", "値番号"}));
    // Both halves of the key are written for every slot, because a name without its number, or the
    // reverse, does not identify a case.
    for (const SelSlot& a : slots) {
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {a.land, a.text, a.name});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {a.land, a.number, a.no});
    }
}

}  // namespace

// Gives each test a fresh case file with five cases, chosen so that divisions, dates, prices and
// card entries tell the filters and orders apart. The expected lists below rest on these values,
// so a change to one case can alter several tests.
class SelectDialog : public CaseListTest {
protected:
    void SetUp() override {
        CaseListTest::SetUp();
        // The accepted flag is global and outlives a dialog, so an adoption in one test would
        // otherwise still read 1 in the next.
        caselist::ui::JireiSelectAccepted() = 0;
        const std::string path = inFile("SO_T01.MDB");
        Sou_jirei::CreateT01Database(path);
        auto db = dao::Database::open(path);
        //      name no  label   caseNo div location                  種別     year mo  price
        addCase(db, "A", 1, "事例1", 11, 1, "東京都千代田区一番町", "住宅地", 5, 3, 100000);
        // Holds the apostrophe for the quoting checks and case number 9, which comes before 10 and
        // 11 as a number but after them as text.
        addCase(db, "A", 2, "事例2", 9, 2, "東京都港区O'Hara町", "商業地", 5, 4, 200000);
        // 令和4 month 12 is 2022/12, the oldest date, although its month is the highest. An order
        // that looked at the month before the year would misplace this case.
        addCase(db, "A", 3, "事例3", 10, 3, "大阪府大阪市北区", "住宅地", 4, 12, 50000);
        // Division 0 is left out by the extraction but listed by 全呼出 when the page gives no
        // condition. B-1 is the case that shows this difference.
        addCase(db, "B", 1, "事例4", 12, 0, "東京都中央区", "住宅地", 5, 3, 70000);
        addCase(db, "B", 2, "事例5", 13, 1, "東京都新宿区", "工業地", 5, 5, 300000);
        // Prefecture and municipality codes, entries 64 and 65 of the card. B-1 gets none.
        for (auto [n, no, pref, city] : {std::tuple{"A", 1, 13, 101}, std::tuple{"A", 2, 13, 103},
                                        std::tuple{"A", 3, 27, 127}, std::tuple{"B", 2, 13, 104}}) {
            number(db, n, no, "SO_T01_1", 64, pref);
            number(db, n, no, "SO_T01_1", 65, city);
        }
        text(db, "A", 1, "SO_T01_1", 23, "四ツ谷");
        text(db, "A", 2, "SO_T01_1", 23, "新宿");
        // The blanks around the station are deliberate: a search for 四ツ谷 has to find this case as
        // well as A-1.
        text(db, "A", 3, "SO_T01_1", 23, " 四ツ谷 ");
        text(db, "A", 1, "SO_T01_1", 3, "住宅地");
        text(db, "A", 3, "SO_T01_1", 3, "住宅地");
        number(db, "A", 1, "SO_T01_1", 9, 5000);   // 建物単価
        number(db, "A", 1, "SO_T01_1", 6, 8000000);  // 土地総額
        number(db, "A", 1, "SO_T01_1", 10, 80);      // 規模
        // A-2 and B-2 have no 規模 entry, which lets the tests tell a case below a bound from a case
        // without a value.
        number(db, "A", 3, "SO_T01_1", 10, 80);
        number(db, "A", 1, "SO_T01_1", 27, 20);  // 奥行
        // A-3 has the smaller 奥行 but the later key, so the 地積 order shows which of the two breaks
        // its tie.
        number(db, "A", 3, "SO_T01_1", 27, 15);
    }
    static void addCase(dao::Database& db, const std::string& name, double no, const std::string& label, double caseNo,
                        double division, const std::string& location, const std::string& kind, double year,
                        double month, double price) {
        // The era is fixed to 令和, whose year 1 is 2019. Year 5, month 3 therefore appears in the
        // grid as 2023/03.
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 種別, 取引年号, 取引年, "
                   "取引月, 土地取引価格) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                   {name, no, label, caseNo, division, location, kind, std::string("令和"), year, month, price});
    }
    // Runs one extraction of the first kind from a fresh condition grid and a fresh layout, so
    // nothing carries over from the previous table entry. The cells, the page condition and the
    // target's station can be given independently.
    void extract(const std::vector<SelCell>& cells, const std::string& where, const std::string& station = {}) {
        conditions(43);
        for (const SelCell& c : cells) cond(c.row, c.col, c.text);
        // The layout comes before the extraction, since the rows are written into the columns it
        // sets up.
        sel::SetupSpd(1, form.list, true);
        sel::Extract(1, form.cond, form.list, inFile("SO_T01.MDB"), where, station);
    }
    KAN_JireiSelect& dialog() {
        // Loaded on first use and then reused, so a second Disp in a test meets the same dialog
        // with its state. Setting dialog_ to nullptr makes the next call load a new one.
        if (!dialog_) dialog_ = &ui.load<KAN_JireiSelect>();
        return *dialog_;
    }
    SelStandInPage& page(const std::string& name) { return ui.load<SelStandInPage>(name); }

    KAN_JireiSelect* dialog_ = nullptr;
};

TEST_F(SelectDialog, LayoutsOfTheFourKinds) {
    struct Shape {
        const char* kind;
        int cols, visibleWithMarks;
        const char* title4;
        int orders;
    };
    // The hidden columns are the difference between the two counts: 55 - 52 = 3 for the general
    // kind and 37 - 33 = 4 for rentals.
    for (const Shape& s : {Shape{kGeneral, 55, 52, "事　例", 26}, Shape{"取引事例(大規模工場用地)", 58, 55, "事　例", 26},
                           Shape{"取引事例(ゴルフ場用地)", 45, 42, "事　例", 22}, Shape{"賃貸", 37, 33, "事例区分", 13}}) {
        SCOPED_TRACE(s.kind);
        // Gives 1 to 4 in the order of this table. Later tests pass these numbers directly, with 3
        // for the golf course and 4 for the rental layout.
        const int k = sel::KindOf(s.kind);
        for (bool marks : {true, false}) {
            sel::SetupSpd(k, form.list, marks);
            ASSERT_EQ(form.list.MaxCols(), s.cols);
            int visible = 0;
            for (int c = 1; c <= s.cols; ++c) visible += !form.list.colHidden(c);
            // Turning the marks off hides exactly one column and leaves MaxCols as it was, so
            // column numbers stay the same in both modes.
            EXPECT_EQ(visible, s.visibleWithMarks - (marks ? 0 : 1));
        }
        // Row 0 is the header row.
        EXPECT_EQ(form.list.GetText(4, 0), s.title4);
        EXPECT_EQ(form.list.ColsFrozen(), 3);
        EXPECT_EQ(static_cast<int>(sel::SortNames(k).size()), s.orders);
    }
    const auto golf = sel::SortNames(3);
    EXPECT_TRUE(std::none_of(golf.begin(), golf.end(), [](const std::string& n) { return n.find("借地") != std::string::npos; }));
    const auto rental = sel::SortNames(4);
    EXPECT_EQ(rental[3], "所在地");
    sel::SetupSpd(4, form.list, true);
    EXPECT_EQ(form.list.GetText(5, 0), "事　例");  // the rental case number's text, one full-width space
    sel::SetupSpd(2, form.list, true);
    EXPECT_EQ(form.list.GetText(34, 0), "都心名");
    EXPECT_EQ(form.list.GetText(58, 0), "ｿｰﾄ所在");
}

// Each entry states the conditions and the cases that must remain. Keys are compared sorted, so
// the order in which the query returns rows does not matter here.
TEST_F(SelectDialog, ExtractionFollowsThePageConditionAndTheConditionGrid) {
    struct Case {
        const char* what;
        std::vector<SelCell> cells;
        std::string where, station;
        std::vector<std::string> expected;
    };
    // Conditions of different rows and the page's condition narrow each other: row 1 asks for
    // divisions 1 and 3, the page for 2 and 3, which leaves A-3. Codes in rows 3 and 4 are
    // alternatives: 101, 127 and 104 find A-1, A-3 and B-2, but not A-2 with 103. Row 31 and the
    // target's station are alternatives too, so 新宿 or 四ツ谷 gives three cases.
    const std::vector<Case> table = {
        {"nothing asked: every case but division 0", {}, "", "", {"A-1", "A-2", "A-3", "B-2"}},
        {"the page's condition", {}, kSalesCondition, "", {"A-1", "A-3", "B-2"}},
        {"row 1 against the page's condition",
         {{1, 2, "更地等"}, {1, 3, "更地＋借地権等"}}, "((土地区分 = 2) or (土地区分 = 3))", "", {"A-3"}},
        {"an apostrophe is itself", {{6, 2, "O'Hara"}}, "", "", {"A-2"}},
        {"* is a wildcard", {{6, 2, "東京都*区"}}, "", "", {"A-1", "A-2", "B-2"}},
        {"? is one character", {{6, 2, "一?町"}}, "", "", {"A-1"}},
        {"土地の種別 on the summary and the card", {{8, 2, "住宅地"}}, "", "", {"A-1", "A-3"}},
        {"lower bound only", {{13, 2, "150000"}}, "", "", {"A-2", "B-2"}},
        {"upper bound only, bound included", {{13, 4, "100000"}}, "", "", {"A-1", "A-3"}},
        {"eight municipality codes",
         {{3, 2, "101"}, {3, 3, "1"}, {3, 4, "2"}, {3, 5, "3"}, {4, 2, "4"}, {4, 3, "5"}, {4, 4, "127"}, {4, 5, "104"}},
         "", "", {"A-1", "A-3", "B-2"}},
        {"prefecture", {{2, 2, "27"}}, "", "", {"A-3"}},
        {"a prefecture outside column 2 is not read", {{2, 3, "27"}}, "", "", {"A-1", "A-2", "A-3", "B-2"}},
        {"bounds of 0 are no bounds", {{13, 2, "0"}, {13, 4, "0"}}, "", "", {"A-1", "A-2", "A-3", "B-2"}},
        {"both bounds, both included", {{13, 2, "50000"}, {13, 4, "100000"}}, "", "", {"A-1", "A-3"}},
        {"規模 from 100: a case without the entry passes", {{40, 2, "100"}}, "", "", {"A-2", "B-2"}},
        {"規模 up to 80 keeps 80", {{40, 4, "80"}}, "", "", {"A-1", "A-2", "A-3", "B-2"}},
        {"最寄り駅名: a case without the text is left out", {{31, 2, "新宿"}}, "", "", {"A-2"}},
        {"取引時点 as the condition dialog writes it", {{7, 2, "2023/03/01"}, {7, 4, "2023/04/30"}}, "", "", {"A-1", "A-2"}},
        {"取引時点 lower only", {{7, 2, "2023/04/01"}}, "", "", {"A-2", "B-2"}},
        {"the target's station (blanks around it ignored)", {}, "", "四ツ谷", {"A-1", "A-3"}},
        {"row 31 and the target's station", {{31, 2, "新宿"}}, "", "四ツ谷", {"A-1", "A-2", "A-3"}},
    };
    // Cases without an entry are treated differently by row. 規模 from 100 drops A-1 and A-3 with 80
    // but keeps A-2 and B-2, which have no entry, whereas a station text drops a case that has
    // none.
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        extract(c.cells, c.where, c.station);
        EXPECT_EQ(sortedListKeys(form.list), c.expected);
        EXPECT_TRUE(ui.pending().empty());
    }
    // Nothing found: the message names the land division when the page gave a condition.
    ui.answerMsgBox("システムで採用できる「土地区分」内での評価対象データがありません！", forms::vbOK);
    extract({{6, 2, "どこにもない"}}, kSalesCondition);
    EXPECT_EQ(form.list.MaxRows(), 0);
    // Without a page condition the wording is the general one, as there is no division to blame
    // for the empty result.
    ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
    extract({{6, 2, "どこにもない"}}, "");
    // A pattern that is not one: a message, never an error from the query.
    conditions(43);
    // An opening bracket without its closing one. The closed form "[a]bc" below is a valid pattern
    // and must give no problem text.
    cond(6, 2, "[abc");
    EXPECT_NE(sel::PatternProblem(1, form.cond), "");
    cond(6, 2, "[a]bc");
    EXPECT_EQ(sel::PatternProblem(1, form.cond), "");
}

TEST_F(SelectDialog, RowsOfTheSelectionGrid) {
    extract({}, "");
    // Sorted first so that row 1 is A-1 and row 2 is A-2. The cell checks below address rows by
    // number.
    sel::Sort(form.list, 1, "管理番号順");
    auto& g = form.list;
    ASSERT_EQ(sortedListKeys(g).size(), 4u);
    EXPECT_EQ(g.GetText(2, 1), "A");
    EXPECT_EQ(g.GetText(4, 1), "事例1");
    EXPECT_EQ(g.GetText(5, 1), "11");
    EXPECT_EQ(g.GetText(6, 1), "更地等");
    EXPECT_EQ(g.GetText(7, 1), "東京都千代田区一番町");  // no address parts: the summary's 所在
    // The era year is converted: 令和5 becomes 2018 + 5 = 2023, with the month padded to two digits.
    EXPECT_EQ(g.GetText(8, 1), "2023/03");
    EXPECT_EQ(g.GetText(13, 1), "100000");
    EXPECT_EQ(g.GetText(14, 1), "8000000");
    EXPECT_EQ(g.GetText(16, 1), "5000");  // 建物単価
    EXPECT_EQ(g.GetText(32, 1), "四ツ谷");
    EXPECT_EQ(g.GetText(6, 2), "借地権等");
    EXPECT_EQ(g.GetText(1, 1), "");  // the mark column is the dialog's
    // The place fills 60 characters in the sort keys: 10 characters of text and 50 spaces. The
    // width counts characters, not bytes, or the Japanese text would be padded too little.
    const std::string loc = "東京都千代田区一番町" + std::string(50, ' ');
    // A key with fixed widths sorts correctly as plain text: 40 characters of name, the number in
    // six digits, three zeros, then the place. Without the zero padding, number 10 would come
    // before number 2.
    EXPECT_EQ(g.GetText(53, 1), "A" + std::string(39, ' ') + "000001000" + loc);
    // The same parts with the place in front, so cases at one place fall back to the order of name
    // and number.
    EXPECT_EQ(g.GetText(55, 1), "000" + loc + "A" + std::string(39, ' ') + "000001");
}

// Writes rows directly instead of extracting them, because the cases here include division 0 and
// Null entries whose display is the point.
TEST_F(SelectDialog, RowsOfTheSelectionGridAtTheirEdges) {
    auto db = dao::Database::open(inFile("SO_T01.MDB"));
    // Five characters longer than the 40 that the sort key keeps, to show that the name is cut and
    // the parts behind it stay in position.
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";  // 45 characters
    // Ten characters longer than the 60 of the key. Column 7 still shows the full text; the cut
    // applies to the key alone.
    const std::string longPlace(70, 'x');
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月) "
               "VALUES (?, 12, '長', 1, 4, ?, '', 0, 0)",
               {longName, longPlace});
    addCase(db, "abc", 7, "短", 2, 0, "東京都", "住宅地", 5, 3, 1000);
    // The three Null entries show that a stored Null depends on its column: entry 6 becomes "0" in
    // column 14, while entry 23 and the text leave their cells empty.
    db.execute("INSERT INTO 実数テーブル VALUES (?, 12, 'SO_T01_1', 6, NULL)", {longName});
    db.execute("INSERT INTO 実数テーブル VALUES (?, 12, 'SO_T01_1', 23, NULL)", {longName});
    db.execute("INSERT INTO 文字テーブル VALUES (?, 12, 'SO_T01_1', 3, NULL)", {longName});
    number(db, longName, 12, "SO_T01_1", 64, 0);
    number(db, "abc", 7, "SO_T01_1", 64, 99);  // a code without a master row

    forms::Grid& g = form.list;
    sel::SetupSpd(1, g, true);
    // WriteRow is given row numbers 1 and 2, so the grid gets its rows beforehand.
    g.setMaxRows(2);
    sel::WriteRow(1, db, 1, longName, 12, g);
    sel::WriteRow(1, db, 2, "abc", 7, g);
    struct Cell {
        const char* what;
        int col, row;
        std::string expected;
    };
    // In the key of ｿｰﾄ事例番号 the label is filled to 20 characters and followed by the case number
    // in six digits: 短 and 19 spaces, then 000002, three zeros and the place filled to 60.
    const std::vector<Cell> cells = {
        {"division 4 has no word in T01", 6, 1, ""},
        {"division 0 has no word", 6, 2, ""},
        {"the summary's 所在 stands whole in column 7", 7, 1, longPlace},
        {"an empty era with year 0: no 取引時点", 8, 1, ""},
        {"a Null number entry shows 0", 14, 1, "0"},
        {"a Null text entry is empty", 26, 1, ""},
        {"a Null 基準容積率 is empty", 49, 1, ""},
        {"prefecture 0: no 県名", 43, 1, ""},
        {"a code without a master row: no 県名", 43, 2, ""},
        {"45 characters cut to 40, 12 as 000012, 60 characters of the place",
         53, 1, longName.substr(0, 40) + "000012000" + longPlace.substr(0, 60)},
        {"3 characters and 37 spaces", 53, 2, "abc" + std::string(37, ' ') + "000007000東京都" + std::string(57, ' ')},
        {"ｿｰﾄ所在", 55, 1, "000" + longPlace.substr(0, 60) + longName.substr(0, 40) + "000012"},
        {"ｿｰﾄ事例番号", 54, 2, "短" + std::string(19, ' ') + "000002000東京都" + std::string(57, ' ')},
    };
    for (const Cell& c : cells) EXPECT_EQ(g.GetText(c.col, c.row), c.expected) << c.what;
}

TEST_F(SelectDialog, OrdersSortByTheColumnsCellTypes) {
    extract({}, "");
    // Sorts the one shared grid and returns its keys from top to bottom. Each call starts from the
    // order the previous call left, which the check with an unknown order name relies on.
    auto order = [&](const char* name) {
        sel::Sort(form.list, 1, name);
        std::vector<std::string> out;
        for (int r = 1; r <= form.list.MaxRows(); ++r) out.push_back(form.list.GetText(2, r) + "-" + form.list.GetText(3, r));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(order("管理番号順"), (V{"A-1", "A-2", "A-3", "B-2"}));
    // The dates are 2023/05, 2023/04, 2023/03 and 2022/12, so A-3 comes last despite its month 12.
    EXPECT_EQ(order("取引時点の降順"), (V{"B-2", "A-2", "A-1", "A-3"}));
    EXPECT_EQ(order("取引単価の昇順"), (V{"A-1", "A-2", "A-3", "B-2"}));  // 土地単価 all 0: by key
    // 事例 (column 4) is a text column: "事例1" < "事例2" ...; 番号のみ by case number then label.
    EXPECT_EQ(order("事例番号の番号のみ順"), (V{"A-2", "A-3", "A-1", "B-2"}));
    // The numbers are 1, 2, 2 and 3. The tie between A-2 and B-2 is settled by name, which puts
    // B-2 before A-3.
    EXPECT_EQ(order("管理番号の番号のみ順"), (V{"A-1", "A-2", "B-2", "A-3"}));
    // 地積: ties by 奥行 ascending (A-3 15 before A-1 20), not by the key.
    EXPECT_EQ(order("地積の降順"), (V{"A-3", "A-1", "A-2", "B-2"}));
    // 土地総額の降順: ties in descending key order.
    EXPECT_EQ(order("土地総額の降順"), (V{"A-1", "B-2", "A-3", "A-2"}));
    // A name the kind lacks keeps the rows as they are.
    EXPECT_EQ(order("収益価格の昇順"), (V{"A-1", "B-2", "A-3", "A-2"}));

    // Column 4 holds texts that read as numbers: they sort as texts.
    form.list.SetText(4, 1, "10");
    form.list.SetText(4, 2, "9");
    form.list.SetText(5, 1, "1");
    form.list.SetText(5, 2, "1");
    // Column 5 is equal in both rows, so column 4 decides. As text "10" comes before "9" and the
    // rows stay; compared as numbers they would change places.
    form.list.sortRowsByCellType(1, 2, {5, 4});
    EXPECT_EQ(form.list.GetText(4, 1), "10");
}

// Rentals keep a case in one row of 賃貸事例１ and its numbers as value rows in 賃貸事例２ and 賃貸事例３. The
// test first checks how the rows are composed from the three tables, then runs the condition grid
// over the same four cases.
TEST_F(SelectDialog, RentalRowsAndExtraction) {
    const std::string path = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    auto db = dao::Database::open(path);
    // Inserts one case from a list of fields and two lists of (page, item, value). Fields that are
    // not given stay out of the INSERT, so the test can tell an empty text from a field never set.
    auto add = [&](const std::string& name, double no, std::vector<std::pair<std::string, dao::Variant>> fields,
                   std::vector<std::tuple<int, int, double>> v2, std::vector<std::tuple<int, int, double>> v3 = {}) {
        std::string cols = "管理１, 管理２", qs = "?, ?";
        std::vector<dao::Variant> params = {name, no};
        // Column names, placeholders and parameters grow together in one loop, which keeps each
        // value at the position of its column.
        for (const auto& [f, v] : fields) {
            cols += ", " + f;
            qs += ", ?";
            params.push_back(v);
        }
        db.execute("INSERT INTO 賃貸事例１ (" + cols + ") VALUES (" + qs + ")", params);
        for (auto [p, i, v] : v2) value(db, "賃貸事例２", name, no, p, i, v);
        for (auto [p, i, v] : v3) value(db, "賃貸事例３", name, no, p, i, v);
    };
    // The building date comes from both value tables: era base 1988 at (2, 4) of 賃貸事例３, plus year
    // 12 at (2, 3) and month 1 at (2, 4) of 賃貸事例２, gives 2000/01.
    add("R", 1, {{"事例番号", "r1"}, {"階層１", ""}, {"階層２", ""}, {"事例区分公開", 1}, {"建築和暦", "平成"},
                 {"所在地番", "北町1"}},
        {{1, 2, 13}, {1, 4, 7}, {1, 8, 3}, {1, 9, 5}, {2, 3, 12}, {2, 4, 1}, {3, 0, 3000}}, {{2, 4, 1988}});
    // R-2: an era base of the building date but no year; a survey date of era year 0.
    add("R", 2, {{"事例番号", "r2"}, {"事例区分公開", 9}, {"所在地番", "南町*2"}, {"契約用途他", "倉庫"}},
        {{1, 2, 13}, {1, 8, 0}, {1, 9, 5}, {3, 0, 2000}, {1, 5, 0}, {1, 6, 4}, {1, 7, 1}}, {{2, 4, 1988}, {1, 5, 2018}});
    // Has a lower floor but no upper one, and 北町 both as the whole 評価員 and as a part of 所在地番. That
    // separates whole-field matching from matching a part.
    add("S", 1, {{"事例番号", "s1"}, {"所在地番", "北町3"}, {"評価員", "北町"}, {"事例区分公開", 0}},
        {{1, 2, 13}, {1, 3, 101}, {1, 8, 3}});
    // A value row without its case row: listed with its key, never with another case's texts.
    value(db, "賃貸事例２", "Z", 9, 1, 2, 13);

    conditions(27);
    sel::SetupSpd(4, form.list, true);
    sel::Extract(4, form.cond, form.list, path, "", "");
    sel::Sort(form.list, 4, "管理番号順");
    ASSERT_EQ(sortedListKeys(form.list), (std::vector<std::string>{"R-1", "R-2", "S-1", "Z-9"}));
    auto& g = form.list;
    // 事例区分公開 is shown as a word: 1 gives Ｑ, 9 gives 秘, and 0 leaves the cell empty.
    EXPECT_EQ(g.GetText(4, 1), "Ｑ");
    EXPECT_EQ(g.GetText(4, 2), "秘");
    EXPECT_EQ(g.GetText(5, 1), "r1");
    EXPECT_EQ(g.GetText(6, 1), "7");
    EXPECT_EQ(g.GetText(13, 1), "3000");
    EXPECT_EQ(g.GetText(24, 1), "3階～5階");
    // A stored lower floor of 0 is shown as a floor, unlike the entry that S-1 does not have,
    // where the range shrinks to "3階".
    EXPECT_EQ(g.GetText(24, 2), "0階～5階");
    EXPECT_EQ(g.GetText(24, 3), "3階");
    EXPECT_EQ(g.GetText(33, 1), "2000/01");
    // Z-9 comes after three complete cases, so a text left over from the row before would show up
    // here.
    EXPECT_EQ(g.GetText(5, 4), "");
    EXPECT_EQ(g.GetText(9, 4), "");
    EXPECT_EQ(g.GetText(4, 3), "") << "事例区分公開 0";
    EXPECT_EQ(g.GetText(27, 2), "倉庫") << "契約用途 empty: 契約用途他";
    EXPECT_EQ(g.GetText(11, 2), "") << "a survey date of era year 0";
    EXPECT_EQ(g.GetText(33, 2), "") << "an era base but no building year";
    // The number starts at offset 40, behind the padded name. A byte offset is right here because
    // the name R takes one byte.
    EXPECT_EQ(g.GetText(34, 1).substr(40, 6), "000001");

    struct RentalCase {
        const char* what;
        std::vector<SelCell> cells;
        std::vector<std::string> expected;
    };
    // Dates are compared as yyyy/mm/dd text. The building date 2000/01/00 is below 2000/01/01, so
    // a lower bound on the first of the month drops it and an upper bound keeps it. Cases without
    // a date compare as 0000/00/00, so they fail lower bounds and pass upper ones.
    const std::vector<RentalCase> table = {
        {"所在地 contains, * a wildcard", {{4, 2, "北町"}}, {"R-1", "S-1"}},
        {"a typed * is a wildcard", {{4, 2, "南*2"}}, {"R-2"}},
        // A building date is day 00 of its month.
        {"建築時期 from 2000/01/01 leaves January 2000 out", {{27, 2, "2000/01/01"}}, {}},
        {"建築時期 from 2000/01/00 keeps it", {{27, 2, "2000/01/00"}}, {"R-1"}},
        {"建築時期 up to 2000/01/01 keeps it", {{27, 4, "2000/01/01"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        {"実質賃料 lower bound", {{13, 2, "2500"}}, {"R-1"}},
        {"実質賃料 from 3000: 3000 itself passes, no entry counts as 0", {{13, 2, "3000"}}, {"R-1"}},
        {"a bound of 0 is no bound", {{13, 2, "0"}, {13, 4, "0"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        {"upper bound 2000 keeps 2000 and the cases without an entry", {{13, 4, "2000"}}, {"R-2", "S-1", "Z-9"}},
        {"survey date up to a day: undated cases (0000/00/00) pass", {{6, 4, "2024/12/31"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        // R-2's era year 0 on its base compares as 2018/04/01 although its column stays empty.
        {"survey date from a day: undated cases fail", {{6, 2, "1990/01/01"}}, {"R-2"}},
        {"survey date from a later day", {{6, 2, "2018/04/02"}}, {}},
        {"prefecture outside column 2 has no effect", {{1, 3, "27"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        {"prefecture in column 2", {{1, 2, "27"}}, {}},
        {"事例区分 outside column 2 has no effect", {{7, 3, "非公開"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        {"事例区分 非公開 is 9", {{7, 2, "非公開"}}, {"R-2"}},
        {"事例区分 協会公開 is 0", {{7, 2, "協会公開"}}, {"S-1"}},
        {"municipality 0 is no alternative", {{2, 2, "0"}}, {"R-1", "R-2", "S-1", "Z-9"}},
        {"municipality: no entry is excluded", {{2, 2, "0"}, {2, 3, "101"}}, {"S-1"}},
        {"評価員 (row 3) matches the whole field", {{3, 2, "北町"}}, {"S-1"}},
        {"the same text in 所在地 (row 4) is contained", {{4, 2, "北町"}}, {"R-1", "S-1"}},
        {"two rows are ANDed", {{3, 2, "北町"}, {4, 2, "北町1"}}, {}},
        {"two alternatives are ORed", {{4, 2, "北町1"}, {4, 3, "北町3"}}, {"R-1", "S-1"}},
        {"floors empty, 3 to empty, 5", {{9, 3, "3"}, {9, 6, "5"}}, {"R-1"}},
        {"floors empty, 3 to empty, 6", {{9, 3, "3"}, {9, 6, "6"}}, {}},
    };
    for (const RentalCase& c : table) {
        SCOPED_TRACE(c.what);
        conditions(27);
        for (const SelCell& x : c.cells) cond(x.row, x.col, x.text);
        // An empty result raises the message box, so its answer is queued for just those entries.
        if (c.expected.empty()) ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
        sel::Extract(4, form.cond, form.list, path, "", "");
        EXPECT_EQ(sortedListKeys(form.list), c.expected);
        // Confirms that the queued answer was used, that is, that the message really appeared for
        // an empty result.
        EXPECT_TRUE(ui.pending().empty());
    }
}

TEST_F(SelectDialog, ADialogOpenedFromPageOneListsMarksAndAdopts) {
    auto& p = page("SO_03");
    auto& d = dialog();
    // The slots hold keys only: A-1 in ａ and A-3 in ｂ. Label, case number and place are left blank
    // on purpose, since the dialog must fetch them itself when it opens.
    d.ImText1[0].setText("A");
    d.ImNumber1[0].setValue(1.0);
    d.ImText1[1].setText("A");
    d.ImNumber1[1].setValue(3.0);
    for (int i = 0; i < 5; ++i) d.Label1[i].setCaption(std::string(i == 0 ? "ａ" : i == 1 ? "ｂ" : i == 2 ? "ｃ" : i == 3 ? "ｄ" : "ｅ"));
    // Handlers are registered before Disp, which runs the search dialog and then the selection
    // dialog and returns once the latter closes. The checks on the open dialog therefore live
    // inside the handlers.
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
        auto& s = static_cast<caselist::ui::KAN_JireiSearch&>(f);
        // Here the column comes first: columns 2 and 3 of row 1. They ask for divisions 1 and 3,
        // which agrees with the page's condition and leaves three cases.
        s.vaSpread2[s.SpdIndex].SetText(2, 1, "更地等");
        s.vaSpread2[s.SpdIndex].SetText(3, 1, "更地＋借地権等");
        s.SSActiveToolBars1.run("ID_抽出開始");
    });
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        // In the order of the keys these are rows 1, 2 and 3, and the row numbers in the mark
        // checks below refer to that.
        EXPECT_EQ(sortedListKeys(d.vaSpread1), (std::vector<std::string>{"A-1", "A-3", "B-2"}));
        EXPECT_EQ(d.JireiCount.caption(), "[表示件数: 3]");
        EXPECT_TRUE(d.sspJirei5.visible());
        EXPECT_FALSE(d.MapButton.enabled());  // no map window yet
        // Both hints of the right-click selection, side by side under the list.
        EXPECT_EQ(d.Label2.caption(), "※マウス右クリックにて事例選択");
        ASSERT_TRUE(d.Label1.exists(11));
        EXPECT_EQ(d.Label1[11].caption(), "※ﾏｳｽの右ｸﾘｯｸで事例選択ﾓｰﾄﾞ解除されます。");
        EXPECT_TRUE(d.Label1[11].visible());
        // The slot refresh took the case label, number and location.
        EXPECT_EQ(d.ImText2[0].text(), "事例1");
        EXPECT_EQ(d.ImNumber2[1].value(), 10);
        EXPECT_EQ(d.ImText4[1].text(), "大阪府大阪市北区");
        // Marks: ａ and ｂ in column 1, their rows red.
        EXPECT_EQ(d.vaSpread1.GetText(1, 1), "ａ");
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "ｂ");
        EXPECT_EQ(d.vaSpread1.shownForeColor(5, 2), 255);
        EXPECT_EQ(d.vaSpread1.shownForeColor(5, 3), 0);
        // B-2 into ｃ by the menu.
        testsupport::putRowInSlot(ui, d, 3, 2);
        EXPECT_EQ(d.ImText1[2].text(), "B");
        EXPECT_EQ(d.ImNumber1[2].value(), 2);
        EXPECT_EQ(d.ImText2[2].text(), "事例5");
        EXPECT_EQ(d.ImText4[2].text(), "東京都新宿区");
        EXPECT_EQ(d.vaSpread1.GetText(1, 3), "ｃ");
        // The row marked ｂ chosen for ａ: ｂ empties, the row is marked ａ, A-1 loses its mark.
        testsupport::putRowInSlot(ui, d, 2, 0);
        EXPECT_EQ(d.ImNumber1[0].value(), 3);
        EXPECT_EQ(d.ImText1[1].text(), "");
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "ａ");
        EXPECT_EQ(d.vaSpread1.GetText(1, 1), "");
        EXPECT_EQ(d.vaSpread1.shownForeColor(5, 1), 0);
        // 採用: passes the checks, closes the dialog, sets the accepted flag to 1 and leaves laidOut
        // true. The other tests close with button 5, which leaves the flag at 0.
        d.CSCmdBtn1[6].click();
    });
    d.Disp(&p, kGeneral, kSalesCondition);
    EXPECT_EQ(caselist::ui::JireiSelectAccepted(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.laidOut());
    EXPECT_TRUE(ui.pending().empty());
}

// Follows the contents of three slots through shifts, a duplicate and a deleted case. The steps
// build on each other, so their order matters.
TEST_F(SelectDialog, SlotButtonsAndTheChecksOfAdopting) {
    auto& p = page("SO_11");
    auto& d = dialog();
    // The page's labels are half-width and are used for the menu, the marks and the duplicate
    // message, whereas the shift messages name the slots in full-width letters.
    const char* const half[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) d.Label1[i].setCaption(half[i]);
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        EXPECT_FALSE(d.sspJirei5.visible());
        EXPECT_FALSE(d.Menu01_01[7].visible());
        EXPECT_FALSE(d.MapButton.visible());
        EXPECT_EQ(d.Menu01_01[1].caption(), "a 事例");
        // Three cases in a-c by the menu, marked with the page's half-width letters.
        for (int r = 1; r <= 3; ++r) testsupport::putRowInSlot(ui, d, r, r - 1);
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "b");
        // Name and number as one text. An empty slot reads "0", from an empty name and the number
        // 0.
        auto key = [&](int i) { return d.ImText1[i].text() + std::to_string(int(d.ImNumber1[i].value())); };
        // 削除 on a: b and c move up, c empties.
        ui.answerMsgBox("ａ事例番号を解除して、上へシフトします。よろしいですか？", forms::vbOK);
        // From A-1, A-2, A-3 to A-2, A-3, empty.
        d.cmdDel[0].click();
        EXPECT_EQ(key(0), "A2");
        EXPECT_EQ(key(1), "A3");
        EXPECT_EQ(key(2), "0");
        // 挿入 on a: the others move down; the last case falls off the end, with a word.
        ui.answerMsgBox("ａ事例を挿入して、下へシフトします。よろしいですか？", forms::vbOK);
        // Slot c was empty, so the shift to empty, A-2, A-3 loses nothing and one message is
        // enough.
        d.cmdIns[0].click();
        EXPECT_EQ(key(0), "0");
        EXPECT_EQ(key(1), "A2");
        ui.answerMsgBox("ａ事例を挿入して、下へシフトします。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("ｃ事例（A－3）は、はみ出したので外しました。", forms::vbOK);
        // Now c holds A-3, which has no slot to move to. The result is empty, empty, A-2, and a
        // second message names the case that dropped out.
        d.cmdIns[0].click();
        // Cancel does nothing.
        ui.answerMsgBox("ｂ事例を挿入して", forms::vbCancel);
        d.cmdIns[1].click();
        EXPECT_EQ(key(2), "A2");
        // Same case label and number in two slots: the case-number message.
        d.ImText2[0].setText("事例2");
        d.ImNumber2[0].setValue(9.0);
        ui.answerMsgBox("【a】事例と【c】事例が同一の事例番号です。", forms::vbOK);
        EXPECT_FALSE(d.Accept());
        // Removes the duplicate, so that the next refusal can come only from the deleted case.
        d.cmdClear[0].click();
        // A case deleted meanwhile is refused by name.
        {
            auto db = dao::Database::open(inFile("SO_T01.MDB"));
            db.execute("DELETE FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = 2");
        }
        // Accept looks the case up in the file again instead of relying on the list, which still
        // shows A-2 from when it was loaded.
        ui.answerMsgBox("【c】事例（A－2）は採用できる事例の中にありません。", forms::vbOK);
        EXPECT_FALSE(d.Accept());
        EXPECT_TRUE(d.isVisible());
        d.CSCmdBtn1[5].click();  // 閉じる
    });
    d.Disp(&p, kGeneral, "");
    EXPECT_EQ(caselist::ui::JireiSelectAccepted(), 0);
    EXPECT_FALSE(d.laidOut());
    EXPECT_TRUE(ui.pending().empty());
}

// Changes order, option, width and column visibility, closes the dialog and checks first the
// stored entries and then a newly loaded dialog.
TEST_F(SelectDialog, OrderOptionsAndWidthsAreKeptPerKind) {
    auto& p = page("SO_03");
    auto& d = dialog();
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        // A fresh QvSystem.ini: every option ticked, 管理番号順.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(d.Check1[i].checked()) << i;
        EXPECT_EQ(d.Combo1.text(), "管理番号順");
        d.Combo1.setText("取引時点の降順");
        // The handler is called explicitly after the text is set, as the sort belongs to the click
        // and not to the assignment.
        d.Combo1_Click();
        EXPECT_EQ(d.vaSpread1.GetText(2, 1) + d.vaSpread1.GetText(3, 1), "B2");
        // The first option controls the mark column. It is hidden through the option, not by the
        // user like column 9 below.
        d.Check1[0].setValue(0);
        EXPECT_TRUE(d.vaSpread1.colHidden(1));
        d.vaSpread1.setColWidth(7, 50);
        d.vaSpread1.setColHiddenAt(9, true);
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, kSalesCondition);
    d.Unload();
    EXPECT_EQ(QvGlobal::ReadIni("事例選択表示順", kGeneral, (dir.path() / "program" / "QvSystem.ini").string()),
              "取引時点の降順");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_JireiSelect", std::string(kGeneral) + "_Col7"), "0,50");
    // The mark column gets no width entry although it is hidden, because its visibility is kept by
    // the option. Column 7, which the user widened, has its width 50 in the entry above.
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_JireiSelect", std::string(kGeneral) + "_Col1"), "");

    // A new dialog (the program started again) comes back with them; another kind does not.
    dialog_ = nullptr;
    auto& again = dialog();
    // Scripted again, since the new dialog goes through the search dialog as well.
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        EXPECT_EQ(again.Combo1.text(), "取引時点の降順");
        EXPECT_FALSE(again.Check1[0].checked());
        EXPECT_TRUE(again.vaSpread1.colHidden(1));
        EXPECT_EQ(again.vaSpread1.ColWidth(7), 50);
        EXPECT_TRUE(again.vaSpread1.colHidden(9));
        EXPECT_EQ(again.vaSpread1.GetText(2, 1) + again.vaSpread1.GetText(3, 1), "B2");
        again.CSCmdBtn1[5].click();
    });
    again.Disp(&p, kGeneral, kSalesCondition);
    EXPECT_TRUE(ui.pending().empty());
}

// The page's condition also limits the number search and the list of names. Name B belongs to
// divisions 0 and 1, outside the condition, so searching for it finds nothing although such cases
// exist.
TEST_F(SelectDialog, NumberSearchAndItsPickList) {
    auto& p = page("SO_11");
    auto& d = dialog();
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        // 全呼出 on page 8: division 1 never listed.
        EXPECT_EQ(sortedListKeys(d.vaSpread1), (std::vector<std::string>{"A-2", "A-3"}));
        // The pick list is filled when the field gets the focus. Its one entry is A, the only name
        // with a case in division 2 or 3.
        d.ImText3[0].focus();
        ASSERT_EQ(d.List1.ListCount(), 1);  // names of the page's division only
        d.ImText3[0].setText("B");
        ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
        d.CSCmdBtn1[0].click();
        EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
        EXPECT_EQ(d.JireiCount.caption(), "[表示件数: 0]");
        d.vaSpread1.rightClickCell(2, 1);  // an empty list shows no menu (none is scripted)
        d.ImText3[0].setText("O'Hara");  // an apostrophe is searched as itself
        ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
        d.CSCmdBtn1[0].click();
        d.ImText3[0].setText("A");
        // A successful search after two empty ones shows that an empty result does not stick to
        // the grid.
        d.CSCmdBtn1[0].click();
        EXPECT_EQ(sortedListKeys(d.vaSpread1), (std::vector<std::string>{"A-2", "A-3"}));
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, "((土地区分 = 2) or (土地区分 = 3))");
    EXPECT_TRUE(ui.pending().empty());
}

// Each refused pair must leave the dialog open, so the test still has to cancel it. The accepted
// pair returns the list indexes as slot numbers.
TEST_F(SelectDialog, TheSwapDialog) {
    struct Swap {
        int from, to;  // list indexes: 0 empty, 1-5 ａ-ｅ
        const char* message;
    };
    // The pair 0 and 0 gets the message for equal slots, so equality is tested before emptiness.
    for (const Swap& s : {Swap{0, 0, "移行元と移行先が同じです。"}, Swap{2, 2, "移行元と移行先が同じです。"},
                          Swap{0, 1, "移行元を選択してください。"}, Swap{1, 0, "移行先を選択してください。"}}) {
        SCOPED_TRACE(s.message);
        caselist::ui::KAN_JireiSaiyo dlg;
        dlg.Load();
        ui.onModal("KAN_JireiSaiyo", [&](forms::Form&) {
            dlg.Cbo[0].setListIndex(s.from);
            dlg.Cbo[1].setListIndex(s.to);
            ui.answerMsgBox(s.message, forms::vbOK);
            dlg.Cmd[0].click();
            EXPECT_TRUE(dlg.isVisible());
            dlg.Cmd[1].click();
        });
        EXPECT_EQ(dlg.Disp(), caselist::ui::BUTTON_CANCEL);
        dlg.Unload();
    }
    caselist::ui::KAN_JireiSaiyo dlg;
    dlg.Load();
    ui.onModal("KAN_JireiSaiyo", [&](forms::Form&) {
        // One blank entry and the five slots, which makes the list index equal to the slot number
        // and 0 equal to nothing chosen.
        EXPECT_EQ(dlg.Cbo[0].ListCount(), 6);
        EXPECT_EQ(dlg.Cbo[0].style(), 2);  // a list: no typed text
        dlg.Cbo[0].setListIndex(3);
        dlg.Cbo[1].setListIndex(1);
        dlg.Cmd[0].click();
    });
    EXPECT_EQ(dlg.Disp(), caselist::ui::BUTTON_OK);
    // Index 3 is ｃ and index 1 is ａ.
    EXPECT_EQ(dlg.JireiFromRow(), 3);
    EXPECT_EQ(dlg.JireiToRow(), 1);
    // A letter beyond the five slots gives 0, the same value as an empty choice.
    EXPECT_EQ(caselist::ui::KAN_JireiSaiyo::slotNumber("ｆ事例"), 0);
    dlg.Unload();
}

// Opening colours the rows once; an activation later (back from a page) reads the pages again.
TEST_F(SelectDialog, ALaterActivationColoursWhatThePagesAdoptNow) {
    selRegistry(inFile("SO_02.MDB"), {"L1", "L2"});
    selPage(inFile("SO_03.MDB"), {{"L2", 1, 1, "A", 2}});
    auto& p = page("SO_03");
    auto& d = dialog();
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        auto& g = d.vaSpread1;
        // Searches the row by key, so the check does not depend on the order. 0xFFFFEE is the
        // background of adopted cases. A case that is not listed counts as a test failure and not
        // just as uncoloured.
        auto adopted = [&](const std::string& key) {
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (g.GetText(2, r) + "-" + g.GetText(3, r) == key) return g.shownBackColor(4, r) == 0xFFFFEE;
            ADD_FAILURE() << key << " not listed";
            return false;
        };
        EXPECT_TRUE(adopted("A-2"));
        EXPECT_FALSE(adopted("A-3"));
        {
            // The inner block ends the test's own database object before the dialog reads the page
            // file again.
            auto db = dao::Database::open(inFile("SO_03.MDB"));
            db.execute("INSERT INTO 文字テーブル VALUES ('L1', 1, 4, 'A')");
            db.execute("INSERT INTO 実数テーブル VALUES ('L1', 1, 13, 3)");
        }
        // Stands for the user coming back from a page. The colours must now include the adoption
        // stored a moment ago, while the earlier one stays.
        d.activate();
        EXPECT_TRUE(adopted("A-3"));
        EXPECT_TRUE(adopted("A-2"));
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, "");
    // 採用呼出 reads each page once for the listing and the colouring; a later activation reads again.
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
        static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_採用呼出");
    });
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        auto& g = d.vaSpread1;
        ASSERT_EQ(sortedListKeys(g), (std::vector<std::string>{"A-2", "A-3"}));
        for (int r = 1; r <= 2; ++r) EXPECT_EQ(g.shownBackColor(4, r), 0xFFFFEE) << r;
        {
            auto db = dao::Database::open(inFile("SO_03.MDB"));
            // Only the name of the adoption by L1 goes; its number row stays in 実数テーブル. A number
            // without a name no longer counts as an adoption of A-3.
            db.execute("DELETE FROM 文字テーブル WHERE 標準地番号 = 'L1'");
        }
        d.activate();
        // The activation refreshes the colours but not the list: A-3 is still there, without the
        // adopted colour.
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(g.shownBackColor(4, r) == 0xFFFFEE, g.GetText(2, r) + "-" + g.GetText(3, r) == "A-2") << r;
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, "");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SelectDialog, AdoptedCasesAreColouredAndListed) {
    // The quote in L'3 checks that a land name reaches the queries as a value, both as a
    // registered land and as the page's own.
    selRegistry(inFile("SO_02.MDB"), {"L1", "L2", "L'3"});
    // A-1 adopted by L1 only (the page's own land), A-3 by L2 and L'3, B-2 by an unregistered land,
    // A-2 in slot ａ of L2 and slot ｃ of L'3 (page 8).
    selPage(inFile("SO_03.MDB"), {{"L1", 1, 1, "A", 1}, {"L2", 4, 13, "A", 3}, {"L9", 1, 1, "B", 2}, {"L2", 1, 1, "A", 2}});
    // Belongs to the other page, yet its adoptions count in a dialog opened from SO_03.
    selPage(inFile("SO_11.MDB"), {{"L'3", 7, 23, "A", 2}, {"L'3", 1, 1, "A", 3}});
    auto& p = page("SO_03");
    p.Spd.setMaxCols(3);
    p.Spd.setMaxRows(2);
    p.Spd.SetText(3, 1, "L1");
    p.Spd.SetText(3, 2, "L'3");
    // Column 1, row 1 makes L1 the page's own land. Its adoptions are left out of the colouring,
    // so A-1, adopted by nobody else, stays plain.
    p.Spd.setActiveCell(1, 1);
    auto& d = dialog();
    testsupport::listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        auto& g = d.vaSpread1;
        // 全呼出 without a page condition lists division 0 too (B-1).
        ASSERT_EQ(sortedListKeys(g), (std::vector<std::string>{"A-1", "A-2", "A-3", "B-1", "B-2"}));
        // Addresses the row by number. In the first order, rows 1 to 5 are A-1, A-2, A-3, B-1 and
        // B-2.
        auto back = [&](int row) { return g.shownBackColor(4, row); };
        EXPECT_NE(back(1), 0xFFFFEE);  // A-1: only the page's own land
        EXPECT_EQ(back(2), 0xFFFFEE);
        EXPECT_EQ(back(3), 0xFFFFEE);
        EXPECT_NE(back(5), 0xFFFFEE);  // B-2: the land is not registered
        // With no land active on the page, the page's own adoptions count too.
        p.Spd.setActiveCell(1, 0);
        d.Jirei_SaiyoColor(kGeneral, g, "");
        EXPECT_EQ(back(1), 0xFFFFEE);
        // A land holding a quote left out as the page's own.
        p.Spd.setActiveCell(1, 2);
        d.Jirei_SaiyoColor(kGeneral, g, "");
        EXPECT_EQ(back(3), 0xFFFFEE);  // still adopted by L2
        // The option off: every row shows its stripe again; the order moves the colours with the cases.
        d.Check1[3].setValue(0);
        // Without the option the row returns to the stripe colour for its position, not to a fixed
        // white.
        EXPECT_EQ(back(2), d.RowBaseColor(2));
        d.Check1[3].setValue(1);
        // Two sorts in a row move the cases to other positions. The colours are compared by key,
        // so a colour that stayed with the row number would fail.
        d.Combo1.setText("管理番号降順");
        d.Combo1_Click();
        d.Combo1.setText("事例番号順");
        d.Combo1_Click();
        for (int r = 1; r <= 5; ++r) {
            const std::string key = g.GetText(2, r) + "-" + g.GetText(3, r);
            EXPECT_EQ(back(r) == 0xFFFFEE, key == "A-2" || key == "A-3" || key == "A-1") << key;
        }
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, "");

    // 採用呼出: the cases registered lands adopt on pages 1 and 8, once each, still in the case store.
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        // L1 still adopts A-1 on the page, but the case is gone from the store and must not be
        // listed.
        db.execute("DELETE FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = 1");
    }
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
        static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_採用呼出");
    });
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        // A-2 and A-3 are each adopted twice, once per page, and listed once. B-2 is left out
        // because its land L9 is not registered.
        EXPECT_EQ(sortedListKeys(d.vaSpread1), (std::vector<std::string>{"A-2", "A-3"}));
        EXPECT_EQ(d.JireiCount.caption(), "[表示件数: 2]");
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, kGeneral, "");
    EXPECT_TRUE(ui.pending().empty());
}

// Calls the row writer directly for three cases: one with values, one with a header but no values,
// and one whose division is Null.
TEST_F(SelectDialog, OlderIncomeRows) {
    auto db = keyValueDb(inFile("SO_S01.MDB"), {Txt("事例名"), Dbl("土地区分")});
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 土地区分) VALUES ('直', 7, '住-1', 1)");
    number(db, "直", 7, "SO_S01_6", 10, 120000);
    number(db, "直", 7, "SO_S01_4", 7, 0.0123);
    number(db, "直", 7, "SO_S01_5", 25, 30);
    text(db, "直", 7, "SO_S01_1", 5, "共同住宅");
    form.list.setMaxCols(26);
    form.list.setMaxRows(1);
    // Works without a loaded dialog. It takes the database, the target row, the key and the grid,
    // so the grid must already have that row and 26 columns.
    KAN_JireiSelect::Jirei_Data_Disp_S01(db, 1, "直", 7, form.list);
    EXPECT_EQ(form.list.GetText(4, 1), "更地等");
    EXPECT_EQ(form.list.GetText(5, 1), "住-1");
    EXPECT_EQ(form.list.GetText(6, 1), "120000");
    EXPECT_EQ(form.list.GetText(10, 1), "共同住宅");
    EXPECT_EQ(form.list.GetText(19, 1), "0.0123");
    EXPECT_EQ(form.list.GetText(23, 1), "30");
    // A value that is not stored leaves the cell empty instead of showing 0.
    EXPECT_EQ(form.list.GetText(16, 1), "");  // no value stored
    EXPECT_EQ(form.list.GetText(24, 1), "直" + std::string(39, ' ') + "000007000");
    // The label fills 20 characters: 3 of text and 17 spaces. The number 7 does not appear in this
    // key, which is why case 8 with the same label has an equal one.
    EXPECT_EQ(form.list.GetText(25, 1), "000住-1" + std::string(17, ' ') + "000000000000");
    EXPECT_EQ(form.list.GetText(26, 1), "000直" + std::string(39, ' ') + "000007");

    // Division 4 and Null leave column 4 empty; a case without value rows shows its key and header
    // only; the same 事例名 gives the same column-25 key.
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 土地区分) VALUES ('直', 8, '住-1', 4)");
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 土地区分) VALUES ('乙', 9, 'x', NULL)");
    form.list.setMaxRows(3);
    KAN_JireiSelect::Jirei_Data_Disp_S01(db, 2, "直", 8, form.list);
    KAN_JireiSelect::Jirei_Data_Disp_S01(db, 3, "乙", 9, form.list);
    EXPECT_EQ(form.list.GetText(4, 2), "");
    EXPECT_EQ(form.list.GetText(4, 3), "");
    EXPECT_EQ(form.list.GetText(3, 2), "8");
    for (int col : {6, 10, 19, 23}) EXPECT_EQ(form.list.GetText(col, 2), "") << col;
    // Two cases with one 事例名 tie in this column, so an order by it alone does not separate them.
    EXPECT_EQ(form.list.GetText(25, 2), form.list.GetText(25, 1));
}

// The older income kinds through the list window's income extraction: the page's condition joins the
// query, the condition grid's rows are tested per case, and the selection's layouts and orders apply.
TEST_F(SelectDialog, OlderIncomeKindsExtractWithThePageCondition) {
    {
        auto db = keyValueDb(inFile("SO_S01.MDB"), {Txt("事例名"), Dbl("土地区分")});
        // The fourth case has division 0 and the highest price. It would turn up under the lower
        // bound if the division were not checked as well.
        for (auto [no, label, division, price, use] :
             {std::tuple{1, "住-1", 1, 120000, "共同住宅"}, {2, "住-2", 2, 90000, "事務所"}, {3, "住-3", 3, 150000, "店舗"},
              {4, "住-4", 0, 200000, "共同住宅"}}) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 土地区分) VALUES ('直', ?, ?, ?)", {no, label, division});
            number(db, "直", no, "SO_S01_6", 10, price);
            text(db, "直", no, "SO_S01_1", 5, use);
        }
    }
    struct Case {
        const char* what;
        std::vector<SelCell> cells;
        std::string where;
        std::vector<std::string> expected;
    };
    // The prices are 120000, 90000 and 150000. The bound of 100000 drops 直-2, and the condition
    // for divisions 2 and 3 then also drops 直-1, which leaves 直-3.
    const std::vector<Case> table = {
        {"nothing asked: every case but division 0", {}, "", {"直-1", "直-2", "直-3"}},
        {"the page's condition", {}, kSalesCondition, {"直-1", "直-3"}},
        {"row 1", {{1, 2, "借地権等"}}, "", {"直-2"}},
        {"a text row", {{2, 2, "共同住宅"}}, "", {"直-1"}},
        {"a lower bound", {{4, 2, "100000"}}, "", {"直-1", "直-3"}},
        {"a bound and the page's condition", {{4, 2, "100000"}}, "((土地区分 = 2) or (土地区分 = 3))", {"直-3"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        conditions(11);
        for (const SelCell& x : c.cells) cond(x.row, x.col, x.text);
        sel::SetupSpd(5, form.list, true);
        sel::Extract(5, form.cond, form.list, inFile("SO_S01.MDB"), c.where, "");
        EXPECT_EQ(sortedListKeys(form.list), c.expected);
        EXPECT_TRUE(ui.pending().empty());
    }
    conditions(11);
    sel::SetupSpd(5, form.list, true);
    sel::Extract(5, form.cond, form.list, inFile("SO_S01.MDB"), "", "");
    EXPECT_EQ(form.list.MaxCols(), 26);
    EXPECT_EQ(form.list.GetText(16, 0), "ｒ");
    EXPECT_TRUE(form.list.colHidden(24) && form.list.colHidden(26));
    EXPECT_EQ(sel::SortNames(5).at(1), "標準地番号順");
    // Descending prices put 住-3 (150000) first, 住-1 (120000) second and 住-2 (90000) third.
    sel::Sort(form.list, 5, "土地の収益価格の降順");
    EXPECT_EQ(form.list.GetText(5, 1), "住-3");
    EXPECT_EQ(form.list.GetText(6, 1), "150000");
    EXPECT_EQ(form.list.GetText(5, 3), "住-2");

    // The two indirect kinds: 土地の収益価格 is (6, 10) in S02 and (6, 22) in S04.
    for (auto [kind, file, form6, land] : {std::tuple{6, "SO_S02.MDB", "SO_S02_6", 10}, {7, "SO_S04.MDB", "SO_S04_6", 22}}) {
        SCOPED_TRACE(file);
        {
            auto db = keyValueDb(inFile(file), {Txt("事例名"), Dbl("事例番号"), Dbl("土地区分")});
            for (auto [name, division, price] : {std::tuple{"甲", 1, 80000}, {"乙", 2, 60000}, {"丙", 1, 40000}}) {
                // The values follow the column order of the table: name, number 1, 事例名, 事例番号 5 and
                // the division.
                db.execute("INSERT INTO 主テーブル VALUES (?, 1, ?, 5, ?)", {name, std::string(name) + "事例", division});
                number(db, name, 1, form6, land, price);
            }
        }
        conditions(11);
        // The bound of 50000 drops 丙 with 40000 and the page's condition drops 乙 with division 2,
        // so each filter has a case of its own to remove.
        cond(3, 2, "50000");
        sel::SetupSpd(kind, form.list, true);
        sel::Extract(kind, form.cond, form.list, inFile(file), "(土地区分 = 1)", "");
        EXPECT_EQ(sortedListKeys(form.list), (std::vector<std::string>{"甲-1"}));
        conditions(11);
        // Extracts again into the grid already laid out. With no condition all three cases return,
        // in ascending order 丙 40000, 乙 60000, 甲 80000.
        sel::Extract(kind, form.cond, form.list, inFile(file), "", "");
        sel::Sort(form.list, kind, "土地の収益価格の昇順");
        EXPECT_EQ(form.list.MaxCols(), 22);
        EXPECT_EQ(form.list.GetText(2, 1), "丙");
        EXPECT_EQ(form.list.GetText(9, 1), "40000");
        EXPECT_EQ(form.list.GetText(2, 3), "甲");
    }

    // The dialog's own extraction keeps the page's condition it was opened with.
    auto& p = page("SO_99");
    auto& d = dialog();
    // Leaves the search dialog by 戻る, without an extraction. The selection dialog still opens,
    // with its layout and order ready and the page's condition kept for later.
    ui.onModal("KAN_JireiSearch",
               [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiSelect", [&](forms::Form&) {
        EXPECT_EQ(d.Combo1.text(), "管理番号順");
        EXPECT_EQ(d.vaSpread1.MaxCols(), 22);
        // An empty condition grid of the size the extraction reads, so that only the page's
        // condition can filter.
        d.vaSpread2.setMaxCols(6);
        d.vaSpread2.setMaxRows(11);
        // No condition is passed in this call, yet 乙 with division 2 is left out, so the dialog
        // used the text it got from Disp. The file is the one the last pass of the loop above
        // created.
        d.Jirei_Kensaku_S04(d.vaSpread2, d.vaSpread1);
        EXPECT_EQ(sortedListKeys(d.vaSpread1), (std::vector<std::string>{"丙-1", "甲-1"}));
        // A row into slot ａ: name, number, case name and case number; no location column here.
        const int row = d.vaSpread1.GetText(2, 1) == "丙" ? 1 : 2;
        testsupport::putRowInSlot(ui, d, row, 0);
        EXPECT_EQ(d.ImText1[0].text(), "丙");
        EXPECT_EQ(d.ImText2[0].text(), "丙事例");
        EXPECT_EQ(d.ImNumber2[0].value(), 5);
        EXPECT_EQ(d.ImText4[0].text(), "");
        d.CSCmdBtn1[5].click();
    });
    d.Disp(&p, "(大規模工場用地)収益事例マスタ(間接法)", "(土地区分 = 1)");
    EXPECT_TRUE(ui.pending().empty());
}
