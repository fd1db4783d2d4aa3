// The list window's rental, new-format direct-method and development kinds: layouts and orders,
// row writers, extractions, the management-name listing and the old land-type listing, on case
// files built with the case store's own schemas.
#include "core/base/settings.h"
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist_fixture.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/published_cases.h"
#include "cases/rental_cases.h"
#include "platform/forms/grid.h"

#include <tuple>

using namespace caselist_test;

namespace {

// One value row of table 2 or 3, addressed by page and index under the case's key. Dates span both
// tables: {1, 5, 10} in table 2 with {1, 5, 1988} in table 3 gives the year 1988 + 10 = 1998.
struct V {
    int page, index;
    double value;
};

// A condition to type in, row first. The grid's own GetText and SetText take the column first, so
// the two numbers change places between a condition and a cell read back.
struct FlatCond {
    int row, col;
    const char* text;
};

// One search and its outcome. The keys are compared with the sorted keys of the list, so expected
// must be written in sorted order whatever order the search lists its rows in.
struct Extraction {
    const char* what;
    std::vector<FlatCond> conditions;
    std::vector<std::string> expected;  // sorted keys; empty: the empty-result message
};

}  // namespace

// Each test writes a case file, points the list window's module at it with pu_ReDisp_Ini, lays out
// form.list for the kind and then searches or lists into it. The module keeps the chosen path,
// kind and land class in its own state; the search calls receive only grids, so a test that skips
// pu_ReDisp_Ini has no file to search.
class FlatKinds : public CaseListTest {
protected:
    // The module's state is reached through a static function and outlives the fixture. Without
    // this reset the file and kind chosen by one test would still be in force in the next.
    void SetUp() override {
        CaseListTest::SetUp();
        KAN_JireiIchiran::state() = {};
    }
    // A case: table-1 fields (name = value pairs, numbers or texts), values of tables 2 and 3.
    void addCase(const std::string& path, const std::string& t1, const std::string& name, double no,
                 const std::vector<std::pair<std::string, dao::Variant>>& fields, const std::vector<V>& v2,
                 const std::vector<V>& v3 = {}) {
        auto db = dao::Database::open(path);
        // Tables 2 and 3 get their names by dropping the last three bytes of t1, which is one
        // full-width digit in UTF-8: 賃貸事例１ becomes 賃貸事例２ and 賃貸事例３. A name ending in a half-width
        // digit must not be passed, as the cut would go into the character before it.
        const std::string t2 = t1.substr(0, t1.size() - 3) + "２", t3 = t1.substr(0, t1.size() - 3) + "３";
        // A single field "-": no table-1 row (a value row without its case row).
        if (!(fields.size() == 1 && fields[0].first == "-")) {
            // The column list, the placeholders and the parameters grow in step, the two key
            // fields first. Field names go into the statement as they are, while values are bound,
            // so a name such as A' needs no quoting.
            std::string cols = "管理１, 管理２", qs = "?, ?";
            std::vector<dao::Variant> params = {name, no};
            for (const auto& [f, v] : fields) {
                cols += ", " + f;
                qs += ", ?";
                params.push_back(v);
            }
            db.execute("INSERT INTO " + t1 + " (" + cols + ") VALUES (" + qs + ")", params);
        }
        // The value rows are written even when the table-1 row was skipped above; that is how a
        // test gets values without a case.
        for (const V& x : v2) value(db, t2, name, no, x.page, x.index, x.value);
        for (const V& x : v3) value(db, t3, name, no, x.page, x.index, x.value);
    }
    // Runs each entry as a search of its own on the same file. The list of the last entry stays in
    // form.list, and some tests read its cells afterwards, so the order of the entries matters to
    // them.
    void runTable(const std::string& kind, const std::string& path, int rows, int landClass,
                  const std::vector<Extraction>& table) {
        for (const Extraction& e : table) {
            SCOPED_TRACE(e.what);
            // The search below is given only the two grids, so the file, the kind and the land
            // class have to be set here first.
            KAN_JireiIchiran::pu_ReDisp_Ini(path, kind, landClass);
            KAN_JireiIchiran::ZpfSetupSpd(form.list, kind);
            // Every entry starts from blank conditions. In the rental table, municipality 102
            // finds case B, which the 町 condition of an earlier entry would have kept out.
            conditions(rows);
            for (const FlatCond& c : e.conditions) cond(c.row, c.col, c.text);
            // The answer has to be queued before the search, because the message box is raised
            // while the search runs.
            if (e.expected.empty()) ui.answerMsgBox(emptyMessage, forms::vbOK);
            KAN_JireiIchiran::Jirei_Kensaku(form.cond, form.list);
            EXPECT_EQ(sortedListKeys(form.list), e.expected);
            // An answer still waiting means that the empty-result message was expected and did not
            // appear.
            EXPECT_TRUE(ui.pending().empty());
        }
    }
    // A member and not a constant, since the published land price cards report an empty result in
    // other words and their test replaces it.
    std::string emptyMessage = "対象データが存在しません！";
    std::string rentalFile() {
        const std::string path = inFile("SO_S05.MDB");
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        return path;
    }
};

// Needs no case file: headings, hidden columns and the names of the sort orders depend on the kind
// alone.
TEST_F(FlatKinds, LayoutsAndSortOrdersOfTheKinds) {
    // The hidden columns are counted from 1 and listed in ascending order, as the loop below
    // collects them.
    struct Shape {
        const char* kind;
        int cols;
        std::vector<int> hidden;
        std::vector<std::string> orders;
    };
    const std::vector<Shape> shapes = {
        {"賃貸", 45, {23, 42, 43, 44, 45},
         {"管理番号順", "管理番号降順", "事例番号順", "所在地", "評価員順", "実質賃料の昇順", "実質賃料の降順",
          "支払賃料の昇順", "支払賃料の降順", "事情補正の昇順", "事情補正の降順", "管理番号の番号のみ順",
          "事例番号の番号のみ順", "賃貸時点の昇順", "賃貸時点の降順"}},
        {"(新書式)純収益算定・直接法", 38, {4, 7, 8, 14, 35, 36, 37, 38},
         {"管理番号順", "管理番号降順", "標準地番号順", "評価員順", "収益価格の昇順", "収益価格の降順"}},
        {"造成", 32, {29, 30, 31, 32},
         {"管理番号順", "管理番号降順", "事例番号順", "評価員順", "管理番号の番号のみ順", "事例番号の番号のみ順",
          "調査年月日の昇順", "調査年月日の降順", "素地の取得価格の昇順", "素地の取得価格の降順"}},
        {"(ゴルフ場用地)公示地・基準地カード", 24, {19, 20, 21, 22, 23, 24}, {"管理番号順", "宅地番号順"}}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.kind);
        KAN_JireiIchiran::ZpfSetupSpd(form.list, s.kind);
        // Stops the test on a wrong count, since the loop below asks about every column up to
        // s.cols.
        ASSERT_EQ(form.list.MaxCols(), s.cols);
        std::vector<int> hidden;
        // Collecting the hidden columns and comparing the whole list catches both a column that
        // should be hidden and one that should not.
        for (int c = 1; c <= s.cols; ++c)
            if (form.list.colHidden(c)) hidden.push_back(c);
        EXPECT_EQ(hidden, s.hidden);
        // Row 0 is the heading row and column 1 the tick column, in every kind tested here.
        EXPECT_EQ(form.list.GetText(1, 0), "印");
        EXPECT_EQ(KAN_JireiIchiran::SortOrderNames(s.kind), s.orders);
    }
    KAN_JireiIchiran::ZpfSetupSpd_S05(form.list);
    EXPECT_EQ(form.list.GetText(41, 0), "GEO住所");
    // Columns 32 and 34 carry the same heading, so code that needs one of them must go by the
    // number and not by the text.
    EXPECT_EQ(form.list.GetText(32, 0), "道路距離m");
    EXPECT_EQ(form.list.GetText(34, 0), "道路距離m");
    KAN_JireiIchiran::ZpfSetupSpd_Qv_S01(form.list);
    // Column 37 has no heading. It is one of the hidden columns of this kind, as is 38 beside it,
    // which has one.
    EXPECT_EQ(form.list.GetText(37, 0), "");
    EXPECT_EQ(form.list.GetText(38, 0), "評価員ｺｰﾄﾞ");
    KAN_JireiIchiran::ZpfSetupSpd_QV_Z01(form.list);
    EXPECT_EQ(form.list.GetText(27, 0), "防火地域");
}

// Case A fills nearly everything and case B leaves gaps, so each formatted column is seen with its
// values and with some of them missing.
TEST_F(FlatKinds, RentalRowsShowDatesRentsFloorsAndKeys) {
    const std::string path = rentalFile();
    // Three dates are built from value rows and an era offset in table 3: the survey date from (1,
    // 5) to (1, 7), the rent date from (1, 11) to (1, 13) with the offset at (1, 17), and the
    // building month from (2, 3) and (2, 4).
    addCase(path, "賃貸事例１", "A", 1,
            {{"事例番号", "r1"}, {"評価員", "鈴木"}, {"調査和暦", "平成"}, {"賃貸和暦", "平成"}, {"建築和暦", "平成"},
             {"所在地番", "中央町1"}, {"住居表示", "中央町1-1"}, {"階層１", "地上"}, {"階層２", ""},
             {"契約用途", ""}, {"契約用途他", "倉庫"}, {"事例区分公開", 1}},
            {{1, 2, 13}, {1, 3, 101}, {1, 4, 7}, {1, 5, 10}, {1, 6, 4}, {1, 7, 1}, {1, 8, 3}, {1, 11, 10}, {1, 12, 4}, {1, 13, 1},
             {3, 0, 1000}, {3, 1, 800}, {3, 2, 100}, {3, 4, 102}, {3, 5, 0}, {2, 3, 5}, {2, 4, 4}, {1, 31, 35.5},
             {1, 32, 139.25}},
            {{1, 5, 1988}, {1, 17, 1988}, {2, 4, 1988}, {1, 3, 42}});
    // Upper floor only; survey era year 0; no building era; closed.
    addCase(path, "賃貸事例１", "B", 2,
            {{"事例番号", "r2"}, {"調査和暦", "平成"}, {"階層１", ""}, {"階層２", "地上"}, {"契約用途", "店舗"},
             {"事例区分公開", 9}},
            {{1, 2, 13}, {1, 5, 0}, {1, 6, 4}, {1, 9, 5}, {3, 0, 0}}, {{1, 5, 1988}});
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "賃貸", 0);
    KAN_JireiIchiran::ZpfSetupSpd_S05(form.list);
    // An empty name lists every case of the file without looking at the condition grid; A comes
    // out in row 1 and B in row 2, which the checks below rely on.
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    ASSERT_EQ(form.list.MaxRows(), 2);
    auto& g = form.list;
    // 事例区分公開 is stored as a number and shown as a mark: 1 gives Ｑ and 9 gives 秘.
    EXPECT_EQ(g.GetText(4, 1), "Ｑ");
    EXPECT_EQ(g.GetText(4, 2), "秘");
    EXPECT_EQ(g.GetText(11, 1), "1998/04/01");  // 平成10年4月1日
    EXPECT_EQ(g.GetText(12, 1), "1998/04/01");
    EXPECT_EQ(g.GetText(11, 2), "");            // era year 0
    // The corrections are percentages multiplied together, and a 0 is passed over: 1000 x 100/100
    // x 102/100 = 1020. Taken as a factor, the 0 would make the rent 0. The same corrections turn
    // 800 into 816 in the next column.
    EXPECT_EQ(g.GetText(15, 1), "1020");        // 1000 with 100, 102, 0
    EXPECT_EQ(g.GetText(16, 1), "816");
    // A rent row that holds 0 is written as 0 and not left empty.
    EXPECT_EQ(g.GetText(15, 2), "0");
    EXPECT_EQ(g.GetText(26, 1), "地上3階");
    // With only an upper floor given, the lower one is still written, as 0階 without 地上; a lower
    // floor alone, as in case A, gets no range sign.
    EXPECT_EQ(g.GetText(26, 2), "0階～地上5階");
    EXPECT_EQ(g.GetText(29, 1), "倉庫");  // the other use when 契約用途 is empty
    EXPECT_EQ(g.GetText(29, 2), "店舗");
    EXPECT_EQ(g.GetText(35, 1), "1993/04");  // 平成5年4月
    EXPECT_EQ(g.GetText(35, 2), "");
    EXPECT_EQ(g.GetText(37, 1), "35.5000000");
    // The address column takes 住居表示 (中央町1-1), not 所在地番 (中央町1).
    EXPECT_EQ(g.GetText(41, 1), "中央町1-1");
    EXPECT_EQ(g.GetText(45, 1), "42");
    // The hidden columns 42 to 44 hold texts for sorting. Numbers in them are padded with zeros so
    // that comparing text gives numeric order: 000007 comes before 000012, while a bare 7 would
    // come after 12.
    const std::string keyA = g.GetText(42, 1), keyB = g.GetText(43, 1), keyC = g.GetText(44, 1);
    EXPECT_EQ(keyA.substr(0, 1), "A");
    // Management number 1 as six digits, municipality code 101, then the lot address, run together
    // without separators.
    EXPECT_NE(keyA.find("000001101中央町1"), std::string::npos);
    EXPECT_EQ(keyB.substr(0, 2), "r1");
    // This key starts with the case name and uses the case number, 7 from (1, 4), where the first
    // key uses the management number.
    EXPECT_NE(keyB.find("000007101"), std::string::npos);
    // The third key puts the municipality code first.
    EXPECT_EQ(keyC.substr(0, 3), "101");
}

// Three cases that differ in what they lack: A has everything, B has no survey era and C has
// hardly any values, so each entry shows how one condition row treats a missing value.
TEST_F(FlatKinds, RentalExtractionAndItsFaultsMended) {
    const std::string path = rentalFile();
    // A: surveyed 2020/12/31, built January 2000, 3rd floor, rent 1000.
    addCase(path, "賃貸事例１", "A", 1, {{"所在地番", "北町"}, {"評価員", "町"}, {"階層１", "地上"}, {"事例区分公開", 1}},
            {{1, 2, 13}, {1, 3, 101}, {1, 5, 32}, {1, 6, 12}, {1, 7, 31}, {1, 8, 3}, {3, 0, 1000}, {2, 3, 12},
             {2, 4, 1}},
            {{1, 5, 1988}, {2, 4, 1988}});
    // B: survey era offset 0 (no era chosen), built February 2000, floors 3 to 5.
    addCase(path, "賃貸事例１", "B", 1, {{"所在地番", "南"}, {"階層１", "地上"}, {"階層２", "地上"}},
            {{1, 2, 13}, {1, 3, 102}, {1, 5, 10}, {1, 6, 1}, {1, 7, 1}, {1, 8, 3}, {1, 9, 5}, {2, 3, 12}, {2, 4, 2}},
            {{1, 5, 0}, {2, 4, 1988}});
    // C: no prefecture row at all.
    addCase(path, "賃貸事例１", "C", 1, {{"所在地番", "西"}}, {{3, 0, 999}});
    // Dates are compared as year, month and day with 00 for a missing part. A is built 2000/01/00,
    // which is before 2000/01/01, and B 2000/02/00, which is after it. C has no date and passes
    // only upper bounds. A missing rent does not reach a lower bound either: from 1000 leaves B
    // out. Asking for floor 3 alone does not find B, whose floors run from 3 to 5.
    runTable("賃貸", path, 27, 0,
             {{"no condition lists a case without its prefecture row", {}, {"A-1", "B-1", "C-1"}},
              {"prefecture 13", {{1, 2, "13"}}, {"A-1", "B-1"}},
              {"contains 町", {{4, 2, "町"}}, {"A-1"}},
              {"appraiser exactly 町", {{3, 2, "町"}}, {"A-1"}},
              {"net public", {{7, 2, "ネット公開"}}, {"A-1"}},
              {"a word not offered adds no condition", {{7, 2, "全部"}}, {"A-1", "B-1", "C-1"}},
              {"municipality 102", {{2, 2, "102"}}, {"B-1"}},
              {"floor 3 alone", {{9, 2, "地上"}, {9, 3, "3"}}, {"A-1"}},
              {"floors are alternatives",
               {{9, 2, "地上"}, {9, 3, "3"}, {10, 2, "地上"}, {10, 3, "3"}, {10, 5, "地上"}, {10, 6, "5"}},
               {"A-1", "B-1"}},
              {"survey date in 2020", {{6, 2, "2020/01/01"}, {6, 4, "2020/12/31"}}, {"A-1"}},
              // Without an era the era year is the year (0010); without a date the case is 0000/00/00.
              {"survey date up to 2030", {{6, 4, "2030/12/31"}}, {"A-1", "B-1", "C-1"}},
              {"built from 2000/01/01 leaves January 2000 (day 00) out", {{27, 2, "2000/01/01"}}, {"B-1"}},
              {"built up to 2000/01/01", {{27, 4, "2000/01/01"}}, {"A-1", "C-1"}},
              {"rent from 1000", {{13, 2, "1000"}}, {"A-1"}},
              {"rent from 5000", {{13, 2, "5000"}}, {}},
              {"quote and asterisk are literal", {{4, 2, "'*"}}, {}}});
}

// The rent date, the floor rows and the municipality codes are decided in the query: a missing era,
// a day 0 and values that are not whole numbers keep the rules of the per-case test.
TEST_F(FlatKinds, RentalTestsDecidedInTheQueryKeepTheirRules) {
    // The cases put one odd value each into the tests: a half floor in D, a missing era in E, a
    // missing day in F and a fractional month in G.
    const std::string path = rentalFile();
    // D: rented 2020/03/15 (令和2), floor 地上2.5, municipality 201.
    addCase(path, "賃貸事例１", "D", 1, {{"階層１", "地上"}},
            {{1, 2, 13}, {1, 3, 201}, {1, 8, 2.5}, {1, 11, 2}, {1, 12, 3}, {1, 13, 15}}, {{1, 17, 2018}});
    // E: the same date without an era.
    addCase(path, "賃貸事例１", "E", 1, {{"階層１", "地上"}},
            {{1, 2, 13}, {1, 3, 202}, {1, 8, 3}, {1, 11, 2}, {1, 12, 3}, {1, 13, 15}}, {{1, 17, 0}});
    // F: rented 2021/12 without a day, floors 地上3 to 地上5.
    addCase(path, "賃貸事例１", "F", 1, {{"階層１", "地上"}, {"階層２", "地上"}},
            {{1, 2, 13}, {1, 3, 201}, {1, 8, 3}, {1, 9, 5}, {1, 11, 3}, {1, 12, 12}}, {{1, 17, 2018}});
    // G: a month of 11.6 (written as 12).
    addCase(path, "賃貸事例１", "G", 1, {{"階層１", ""}},
            {{1, 2, 13}, {1, 3, 203}, {1, 11, 2}, {1, 12, 11.6}, {1, 13, 1}}, {{1, 17, 2018}});
    // D is 2018 + 2 = 2020/03/15, while E without an era is 0002/03/15 and so fails any modern
    // lower bound. F is 2021/12/00, equal to the upper bound asked for. G's month 11.6 rounds to
    // 12 and meets 2020/12/01; cut to 11 it would not. Codes within the municipality row are
    // alternatives, but separate rows must all hold: 201 with a rent date from 2021 leaves only F.
    runTable("賃貸", path, 27, 0,
             {{"rented in 2020", {{12, 2, "2020/01/01"}, {12, 4, "2020/12/31"}}, {"D-1", "G-1"}},
              {"rented from 2020/12/01", {{12, 2, "2020/12/01"}}, {"F-1", "G-1"}},
              {"rented up to 2021/12/00: day 0 is within, no era is year 0002",
               {{12, 4, "2021/12/00"}},
               {"D-1", "E-1", "F-1", "G-1"}},
              {"a floor that is not a whole number", {{9, 2, "地上"}, {9, 3, "2.5"}}, {"D-1"}},
              {"floors 3 to 5 only", {{9, 2, "地上"}, {9, 3, "3"}, {9, 5, "地上"}, {9, 6, "5"}}, {"F-1"}},
              {"floor 3 alone", {{9, 2, "地上"}, {9, 3, "3"}}, {"E-1"}},
              {"municipalities 201 and 203", {{2, 2, "201"}, {2, 3, "203"}}, {"D-1", "F-1", "G-1"}},
              {"municipality and date together", {{2, 2, "201"}, {12, 2, "2021/01/01"}}, {"F-1"}}});
}

TEST_F(FlatKinds, ARentalValueRowWithoutItsCaseRowIsListedWithItsKey) {
    const std::string path = rentalFile();
    addCase(path, "賃貸事例１", "A", 1, {{"所在地番", "北"}}, {{1, 2, 13}});
    // The field "-" keeps addCase from writing the table-1 row, so Z exists only through its two
    // value rows.
    addCase(path, "賃貸事例１", "Z", 9, {{"-", 0}}, {{1, 2, 13}, {3, 0, 500}});
    runTable("賃貸", path, 27, 0, {{"prefecture 13", {{1, 2, "13"}}, {"A-1", "Z-9"}}});
    // The order of the two rows is not part of what is tested, so Z's row is found by the name in
    // column 2.
    int z = form.list.GetText(2, 1) == "Z" ? 1 : 2;
    EXPECT_EQ(form.list.GetText(13, z), "500");
    // Cells fed from table 1 stay empty for Z, while the rent of 500 from its value row is still
    // shown.
    EXPECT_EQ(form.list.GetText(9, z), "");
    EXPECT_EQ(form.list.GetText(4, z), "");
}

// 一般大規模区分 holds the land class, 0 or 1, and a case is found only under the class given to
// pu_ReDisp_Ini. 宅地区分 decides the type shown: 1 is 更地等 and 2 is 借地権等.
TEST_F(FlatKinds, DirectMethodCasesOfOneLandClass) {
    const std::string path = inFile("Qv_SO_S01.MDB");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
    addCase(path, "直接法１", "A", 1, {{"一般大規模区分", 0}, {"宅地区分", 1}, {"宅地番号", "中央"}, {"評価員", "甲"}},
            {{1, 2, 13}, {1, 3, 101}, {1, 4, 5}, {1, 5, 2}, {6, 10, 300000}, {6, 21, 1}, {1, 17, 150}, {6, 0, 7}},
            {{1, 3, 77}});
    // B is a leasehold case with both sets of income values, and they differ widely: 100 at (6,
    // 10) and 250000 at (6, 21). That shows which of the two a search or a column reads.
    addCase(path, "直接法１", "B", 1, {{"一般大規模区分", 0}, {"宅地区分", 2}, {"宅地番号", "北"}},
            {{1, 2, 13}, {1, 3, 101}, {1, 4, 6}, {6, 10, 100}, {6, 21, 250000}, {6, 11, 9}, {4, 0, 5.5}, {1, 20, 6}});
    addCase(path, "直接法１", "L", 1, {{"一般大規模区分", 1}, {"宅地区分", 1}}, {{1, 2, 13}, {1, 4, 1}});
    // Income price from 200000 drops B, because the search reads its 100 at (6, 10) although the
    // list shows 250000. Width from 5 drops A, which has no row (1, 20) and counts as 0, and keeps
    // B with 6. The standard-land number is split over three cells: 中央, 5 and 2.
    runTable("(新書式)純収益算定・直接法", path, 16, 0,
             {{"no condition: the land class only", {}, {"A-1", "B-1"}},
              {"更地等", {{1, 2, "更地等"}}, {"A-1"}},
              {"a word not offered adds no condition", {{1, 2, "山林"}}, {"A-1", "B-1"}},
              {"standard-land number", {{5, 2, "中央"}, {5, 3, "5"}, {5, 5, "2"}}, {"A-1"}},
              {"standard-land second number differs", {{5, 3, "5"}, {5, 5, "3"}}, {}},
              {"income price compares (6, 10) also for a leasehold case", {{14, 2, "200000"}}, {"A-1"}},
              {"width from 5: a missing row counts as 0", {{11, 2, "5"}}, {"B-1"}}});
    // Same file and no condition; changing only the land class brings up L and hides A and B.
    runTable("(新書式)純収益算定・直接法", path, 16, 1, {{"the other land class", {}, {"L-1"}}});
    // Rows: 借地権等 takes its columns 11 and 20-27 from the leasehold values; 28 is 0 when missing.
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "(新書式)純収益算定・直接法", 0);
    KAN_JireiIchiran::ZpfSetupSpd_Qv_S01(form.list);
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    ASSERT_EQ(form.list.MaxRows(), 2);
    auto& g = form.list;
    EXPECT_EQ(g.GetText(5, 1), "更地等");
    EXPECT_EQ(g.GetText(11, 1), "300000");
    EXPECT_EQ(g.GetText(20, 1), "7");
    // Missing values are not shown alike: for A, column 18 stays empty while column 28 prints 0.0,
    // and for B the missing code in column 38 prints 0.
    EXPECT_EQ(g.GetText(28, 1), "0.0");
    EXPECT_EQ(g.GetText(18, 1), "");
    EXPECT_EQ(g.GetText(38, 1), "77");
    EXPECT_EQ(g.GetText(5, 2), "借地権等");
    EXPECT_EQ(g.GetText(11, 2), "250000");
    EXPECT_EQ(g.GetText(20, 2), "9");
    EXPECT_EQ(g.GetText(28, 2), "5.5");
    EXPECT_EQ(g.GetText(38, 2), "0");
    // Orders: 収益価格の降順, 標準地番号順.
    KAN_JireiIchiran::ZpfSpdSort(g, "収益価格の降順", "(新書式)純収益算定・直接法");
    // Descending by the price shown, so A with 300000 stands before B with 250000.
    EXPECT_EQ(g.GetText(2, 1), "A");
    // The order name is passed with blanks around it, and A with 中央 is expected in row 1.
    KAN_JireiIchiran::ZpfSpdSort(g, " 標準地番号順 ", "(新書式)純収益算定・直接法");
    EXPECT_EQ(g.GetText(6, 1), "中央");
}

// Separates the land classes in the same way as the direct method and adds the kind's own
// publication word, plot range and date rules.
TEST_F(FlatKinds, DevelopmentCasesOfOneLandClass) {
    const std::string path = inFile("Qv_SO_Z01.MDB");
    Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, path);
    addCase(path, "造成１", "A", 1,
            {{"一般大規模区分", 0}, {"所在地番", "北町"}, {"評価員", "町"}, {"調査和暦", "平成"}, {"防火地域", "準防"},
             {"事例区分公開", 9}},
            {{1, 2, 13}, {1, 3, 101}, {1, 5, 10}, {1, 6, 4}, {1, 7, 1}, {1, 12, 150}, {5, 0, 30000}, {2, 3, 400}},
            {{1, 5, 1988}, {1, 3, 5}});
    // B keeps its era offset and month but has era year 0, so its survey date has to come out
    // empty and not as 1988/04.
    addCase(path, "造成１", "B", 1, {{"一般大規模区分", 0}, {"所在地番", "南"}, {"調査和暦", "平成"}, {"事例区分公開", 0}},
            {{1, 2, 13}, {1, 3, 102}, {1, 5, 0}, {1, 6, 4}, {1, 12, 250}}, {{1, 5, 1988}});
    addCase(path, "造成１", "L", 1, {{"一般大規模区分", 1}}, {{1, 2, 13}});
    // The average plot is (1, 12): 150 for A lies between 100 and 200, and 250 for B does not. The
    // word 非公開 stands for the stored 9, while 秘密 is no choice of this row and leaves both cases
    // listed.
    runTable("造成", path, 25, 0,
             {{"no condition", {}, {"A-1", "B-1"}},
              {"contains 町", {{4, 2, "町"}}, {"A-1"}},
              {"appraiser exactly 町", {{3, 2, "町"}}, {"A-1"}},
              {"非公開", {{6, 2, "非公開"}}, {"A-1"}},
              {"a word not offered adds no condition", {{6, 2, "秘密"}}, {"A-1", "B-1"}},
              {"average plot 100 to 200", {{10, 2, "100"}, {10, 4, "200"}}, {"A-1"}},
              {"municipality", {{2, 2, "102"}}, {"B-1"}}});
    runTable("造成", path, 25, 1, {{"the other land class", {}, {"L-1"}}});
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "造成", 0);
    KAN_JireiIchiran::ZpfSetupSpd_QV_Z01(form.list);
    conditions(25);
    KAN_JireiIchiran::Jirei_Kensaku_Qv_Z01(form.cond, form.list);
    // The checks below go by row number, so the list is sorted first to put A in row 1 and B in
    // row 2.
    KAN_JireiIchiran::ZpfSpdSort(form.list, "管理番号順", "造成");
    auto& g = form.list;
    EXPECT_EQ(g.GetText(4, 1), "秘");
    EXPECT_EQ(g.GetText(11, 1), "1998/04/01");
    EXPECT_EQ(g.GetText(11, 2), "");
    EXPECT_EQ(g.GetText(27, 1), "準防");
    EXPECT_EQ(g.GetText(28, 1), "400");
    EXPECT_EQ(g.GetText(32, 1), "5");
}

TEST_F(FlatKinds, ListingByNameAndTheOldLandTypeListing) {
    // Direct method: by name, only the land class's cases with their row (1, 4).
    const std::string direct = inFile("Qv_SO_S01.MDB");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, direct);
    // The three cases share a name and differ in one point each: number 2 has no row (1, 4) and
    // number 3 belongs to the other land class, so only number 1 may be listed. The quote in the
    // name has to reach the query as part of the text.
    addCase(direct, "直接法１", "A'", 1, {{"一般大規模区分", 0}}, {{1, 4, 1}});
    addCase(direct, "直接法１", "A'", 2, {{"一般大規模区分", 0}}, {});
    addCase(direct, "直接法１", "A'", 3, {{"一般大規模区分", 1}}, {{1, 4, 1}});
    KAN_JireiIchiran::pu_ReDisp_Ini(direct, "(新書式)純収益算定・直接法", 0);
    KAN_JireiIchiran::ZpfSetupSpd_Qv_S01(form.list);
    KAN_JireiIchiran::KanriBangou_Kensaku("A'", form.list, 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"A'-1"}));
    // Duplicate modes on a flat kind list by name.
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"A'-1"}));

    // Old land types of the rental kind; the ticks of another grid stay.
    const std::string path = rentalFile();
    addCase(path, "賃貸事例１", "A", 1, {{"土地の種別", "住宅地"}}, {{1, 2, 13}}, {{1, 12, 41}});   // not allowed: -2
    addCase(path, "賃貸事例１", "B", 1, {{"土地の種別", "住宅地"}}, {{1, 2, 13}});                   // no code: -3
    addCase(path, "賃貸事例１", "C", 1, {{"土地の種別", "  "}}, {{1, 2, 13}});                        // blank: never
    addCase(path, "賃貸事例１", "D", 1, {{"土地の種別", "商業地"}}, {{1, 2, 13}}, {{1, 12, 14}});   // no code list: in force
    // The condition grid serves as a second grid with a ticked first cell, to show that the
    // listing below touches only the grid it is given.
    forms::Grid& other = form.cond;
    other.setMaxCols(3);
    other.setMaxRows(1);
    other.SetText(1, 1, "1");
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "賃貸", 0);
    KAN_JireiIchiran::ZpfSetupSpd_S05(form.list);
    KAN_JireiIchiran::Jirei_Kensaku_Shubetu(form.list);
    // Only cases whose land type has no valid code in force are listed. C with a blank type and D
    // with 14 are left out.
    EXPECT_EQ(keys(), (std::vector<std::string>{"A-1", "B-1"}));
    EXPECT_EQ(other.GetText(1, 1), "1");
}

// These cards are stored differently: a main table with one row per card, and entries kept by form
// name and control number in a text table and a number table.
TEST_F(FlatKinds, PublishedLandPriceCardsInTheListWindow) {
    const std::string path = inFile("SO_K02.MDB");
    Sou_jirei::CreateK02Database(path);
    {
        auto db = dao::Database::open(path);
        auto card = [&](const char* name, double no, double cls, double price, const char* point, double n1, double n2) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 公示価格, 事例名, 事例番号, 事例番号２, 用途地域) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, '工業')",
                       {std::string(name), no, cls, price, std::string(point), n1, n2});
        };
        // A and B share the point name and first number and differ in the second, 12 against 1,
        // which settles their order in the sort at the end. Their prices lie on either side of the
        // 100000 asked for.
        card("A", 7, 1, 100000, "工業", 5, 12);
        card("B", 1, 2, 99999, "工業", 5, 1);
        card("C", 1, 0, 500000, "工業", 1, 1);  // class 0: never listed
        for (auto [ctl, v] : {std::pair{49, "市街化区域"}, std::pair{28, "東京 "}, std::pair{60, "令和"}})
            text(db, "A", 7, "SO_K02_1", ctl, v);
        // Entries 33 and 34 are the year and month that go with the era word in entry 60: 令和 5 is
        // 2018 + 5 = 2023, shown as 2023/01.
        for (auto [ctl, v] : {std::pair{33, 5.0}, std::pair{34, 1.0}, std::pair{35, 250.5}, std::pair{36, 35.5},
                              std::pair{38, 101.0}})
            number(db, "A", 7, "SO_K02_1", ctl, v);
        db.execute("INSERT INTO 実数テーブル VALUES ('B', 1, 'SO_K02_1', 36, NULL)");  // a 緯度 row holding Null
    }
    const char* kind = "(一般)公示地・基準地カード(工業地)";
    // Has to be set before runTable, which queues its answer for exactly this text.
    emptyMessage = "評価対象データがありません！";
    runTable(kind, path, 8, 0,
             {{"no condition", {}, {"A-7", "B-1"}},
              {"公示地 alone", {{1, 2, "公示地"}}, {"A-7"}},
              {"price from 100000", {{2, 2, "100000"}}, {"A-7"}},
              {"区域区分 is entry 49 on this kind", {{4, 2, "市街化区域"}}, {"A-7"}},
              {"trailing blanks of 都心名", {{7, 2, "東京"}}, {"A-7"}},
              {"no 最寄り駅名 entry", {{6, 2, "北駅"}}, {}}});
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kind, 0);
    KAN_JireiIchiran::ZpfSetupSpd_K01(form.list);
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    // Listing by management name does not test the division, so C with class 0 appears here
    // although the searches above leave it out; its type cell is empty.
    ASSERT_EQ(keys(), (std::vector<std::string>{"A-7", "B-1", "C-1"}));
    auto& g = form.list;
    EXPECT_EQ(g.GetText(4, 1), "公示地");
    EXPECT_EQ(g.GetText(4, 3), "");
    EXPECT_EQ(g.GetText(8, 1), "2023/01");  // 令和5年1月
    EXPECT_EQ(g.GetText(10, 1), "市街化区域");
    EXPECT_EQ(g.GetText(13, 1), "東京");
    EXPECT_EQ(g.GetText(17, 1), "35.5000000");
    EXPECT_EQ(g.GetText(18, 1), "");
    EXPECT_EQ(g.GetText(17, 2), "0.0000000");  // Null written as 0; no 緯度 row leaves the cell empty
    EXPECT_EQ(g.GetText(17, 3), "");
    EXPECT_EQ(g.GetText(19, 1), "101");
    // Number 7 as six digits followed by 000, even though this card has 101 in entry 38.
    EXPECT_NE(g.GetText(22, 1).find("000007000"), std::string::npos);
    KAN_JireiIchiran::ZpfSpdSort(g, "宅地番号順", kind);
    // C is 1-1, B is 5-1 and A is 5-12 under the same point name, so the first number decides and
    // then the second.
    EXPECT_EQ(keys(), (std::vector<std::string>{"C-1", "B-1", "A-7"}));  // 号 1 before 号 12
}

// A long card list is read a few hundred cards to a query: every row as the one-card writer writes it
// (the first screen and the rest alike).
TEST_F(FlatKinds, ALongCardListReadsAsEachCardAlone) {
    const std::string path = inFile("SO_K01.MDB");
    Sou_jirei::CreateK01Database(path);
    {
        auto db = dao::Database::open(path);
        // One transaction around the inserts, so that several hundred small writes are not
        // committed one by one.
        db.beginTrans();
        for (int i = 1; i <= 95; ++i) {
            // Names alternate between half-width K and full-width Ｋ, so neighbouring cards have
            // keys that differ in width only in the name. The division is 1 or 2, and case numbers
            // repeat every seven cards.
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 公示価格, 事例名, 事例番号, 事例番号２, 用途地域) "
                       "VALUES (?, ?, ?, ?, '北区', ?, 1, '住居')",
                       {std::string(i % 3 ? "K" : "Ｋ"), double(i), double(1 + i % 2), 100000.0 + i, double(i % 7)});
            // Every fourth card has a main row only. If rows of one query were credited to the
            // wrong card, these cards would show values.
            if (i % 4 == 0) continue;  // some cards without values
            text(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 58, "令和");
            number(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 36, 5);
            number(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 37, 1 + i % 12);
            number(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 40, 150.5 + i);
            number(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 41, 35.5);
            text(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 23, "北駅");
            text(db, i % 3 ? "K" : "Ｋ", i, "SO_K01_1", 60, "北区一丁目" + std::to_string(i));
            // Same key and control number as the address above but another form. It must not reach
            // the list, so reading has to go by the form name as well.
            text(db, i % 3 ? "K" : "Ｋ", i, "SO_K02_1", 60, "another card form");
        }
        db.commitTrans();
    }
    const char* kind = "(一般)公示地・基準地カード(住宅地・商業地)";
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kind, 0);
    KAN_JireiIchiran::ZpfSetupSpd_K01(form.list);
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    auto& g = form.list;
    ASSERT_EQ(g.MaxRows(), 95);
    // The condition grid is borrowed as a one-row list with the same layout, so that both writers
    // can be compared cell by cell.
    forms::Grid& one = form.cond;  // one card at a time, laid out as the list
    KAN_JireiIchiran::ZpfSetupSpd_K01(one);
    one.setMaxRows(1);
    auto db = dao::Database::open(path);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        // Clears what the card before left behind; a cell the writer does not touch would
        // otherwise still show the old text. Column 1 holds the tick and is not compared.
        for (int c = 2; c <= g.MaxCols(); ++c) one.SetText(c, 1, "");
        // The key is read back from the list itself, columns 2 and 3, so the comparison does not
        // depend on the order of the rows.
        KAN_JireiIchiran::Jirei_Data_Disp_K01(db, 1, g.GetText(2, r), QvGlobal::LeadingNumber(g.GetText(3, r)), one);
        for (int c = 2; c <= g.MaxCols(); ++c) EXPECT_EQ(g.GetText(c, r), one.GetText(c, 1)) << "row " << r << " column " << c;
    }
    // A fixed value beside the comparison, which two equally empty rows would also pass: card 2
    // has year 2018 + 5 and month 1 + 2 = 3.
    EXPECT_EQ(g.GetText(8, 2), "2023/03");
}

TEST_F(FlatKinds, TablesAndKeysSpelledWithHalfWidthDigits) {
    const std::string path = inFile("SO_S05.MDB");
    {
        // An older file: tables and keys spelled with half-width digits.
        auto db = dao::Database::create(path);
        // Built by hand and not through addCase, which expects a full-width digit at the end of
        // the table name.
        db.createTable(table("賃貸事例1", {Txt("管理1", 40), Dbl("管理2"), Txt("所在地番", 60)}, {"管理1", "管理2"}));
        for (const char* t : {"賃貸事例2", "賃貸事例3"})
            db.createTable(table(t, {Txt("管理1", 40), Dbl("管理2"), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                                 {"管理1", "管理2", "頁番号", "値番号"}));
        db.execute("INSERT INTO 賃貸事例1 (管理1, 管理2, 所在地番) VALUES ('A', 1, '北町')");
        db.execute("INSERT INTO 賃貸事例2 VALUES ('A', 1, 1, 2, 13)");
        db.execute("INSERT INTO 賃貸事例2 VALUES ('A', 1, 3, 0, 1500)");
    }
    // The searches are the same as for a file with full-width names, so the names have to be
    // resolved from the file and not taken as fixed.
    runTable("賃貸", path, 27, 0,
             {{"prefecture 13", {{1, 2, "13"}}, {"A-1"}}, {"contains 町", {{4, 2, "町"}}, {"A-1"}}});
    // Read from the list left by the last search: the rent at (3, 0), found through the half-width
    // key fields.
    EXPECT_EQ(form.list.GetText(13, 1), "1500");
    KAN_JireiIchiran::KanriBangou_Kensaku("A", form.list, 0);
    EXPECT_EQ(keys(), (std::vector<std::string>{"A-1"}));
}
