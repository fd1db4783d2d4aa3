/*
 * Ticks the rows of a case list that the report pages adopt for registered standard lands, and
 * checks the ticks against small databases built for each test. The registry names the lands that
 * count, the pages hold the adopted cases in numbered slots, and the list is filled last and
 * handed to the marking function. The message box is answered in advance, then the rows with a
 * tick in column 1 are compared. The last test ticks rows by their land type codes instead and
 * needs neither registry nor pages.
 */
#include "caselist/adopted_cases.h"
#include "caselist_fixture.h"
#include "platform/forms/grid.h"

using namespace caselist_test;

namespace {

// The standard-land registry and a report page database of the valuation file.
void registry(const std::string& path, std::vector<std::string> lands) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 20)}, {"標準地番号"}));
    for (auto& l : lands) db.execute("INSERT INTO 主テーブル VALUES (?)", {l});
}

// One filled slot of a page. The case name and the case number are stored in different tables
// under different value numbers, so a slot is known by the pair of indexes, for example 4 for the
// name and 13 for the number.
struct Adoption {
    const char* land;
    int textIndex, numberIndex;
    const char* name;
    double number;
};

// Builds one page database. A land gets a row in the main table only if it is given in methods;
// the transaction tests pass none because their cases are found without a calculation method,
// while the income and cost pages need it.
void page(const std::string& path, std::vector<std::pair<const char*, int>> methods, std::vector<Adoption> slots) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 20), Dbl("算定方法")}, {"標準地番号"}));
    db.createTable(table("文字テーブル", {Txt("標準地番号", 20), Dbl("頁番号"), Dbl("値番号"), Txt("値", 100)},
                         {"標準地番号", "頁番号", "値番号"}));
    db.createTable(table("実数テーブル", {Txt("標準地番号", 20), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                         {"標準地番号", "頁番号", "値番号"}));
    for (auto [land, m] : methods) db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {land, m});
    for (const Adoption& a : slots) {
        // Both values go to page number 1 and share the land, which is what ties the name to its
        // number.
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {a.land, a.textIndex, a.name});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {a.land, a.numberIndex, a.number});
    }
}

}  // namespace

class CrossReference : public CaseListTest {
protected:
    // A list of the kind with the rows given (name, number[, column 4]).
    void listOf(const std::string& kind, std::vector<std::tuple<std::string, double, std::string>> rows) {
        Sou_jirei::SetJireiListHeader(form.list, kind);
        form.list.setMaxRows(static_cast<int>(rows.size()));
        int r = 0;
        for (auto& [n, no, c4] : rows) {
            ++r;
            form.list.SetText(2, r, n);
            // The number is cut to an integer before it becomes text, since std::to_string of a
            // double would give "1.000000" instead of "1".
            form.list.SetText(3, r, std::to_string(static_cast<int>(no)));
            form.list.SetText(4, r, c4);
        }
    }
    // Both spellings of a tick are accepted, because the tests set "True" by hand and the grid may
    // hold "1". Rows are counted from 1 and returned in ascending order.
    std::vector<int> tickedRows() const {
        std::vector<int> out;
        for (int r = 1; r <= form.list.MaxRows(); ++r) {
            const std::string t = form.list.GetText(1, r);
            if (t == "True" || t == "1") out.push_back(r);
        }
        return out;
    }
    // The answer must be registered before the call that shows the message. The last message is
    // then compared in full, because an answer may also match just a part of a prompt.
    void mark(const std::string& kind, const std::string& expectedMessage, int kbn = 0) {
        ui.answerMsgBox(expectedMessage, forms::vbOK);
        Sou_jirei::MarkAdoptedJirei(kind, form.list, "", kbn);
        EXPECT_TRUE(ui.pending().empty());
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.lastMessage(), expectedMessage);
    }
};

TEST_F(CrossReference, TransactionCasesAdoptedOnTheComparisonPagesAreTickedOnce) {
    registry(inFile("SO_02.MDB"), {"L1", "L2"});
    // The slot indexes depend on the page: the second and third slots are 4/13 and 7/25 on SO_03
    // but 4/12 and 7/23 on SO_11. That is how B is found on both pages and F on the second only.
    page(inFile("SO_03.MDB"), {},
         {{"L1", 1, 1, "A", 1}, {"L1", 4, 13, "B", 2}, {"L2", 7, 25, "A", 1}, {"L3", 1, 1, "C", 3},
          {"L2", 13, 49, "E", 5}, {"L2", 2, 2, "D", 4}});
    page(inFile("SO_11.MDB"), {}, {{"L1", 7, 23, "B", 2}, {"L2", 4, 12, "F", 6}});
    listOf("取引事例(一般の標準地)",
           {{"A", 1, ""}, {"B", 2, ""}, {"C", 3, ""}, {"D", 4, ""}, {"E", 5, ""}, {"F", 6, ""}, {"G", 7, ""}});
    form.list.SetText(1, 7, "True");  // ticked by hand: cleared first
    mark("取引事例(一般の標準地)", "4件の該当しました。");
    // A and B adopted twice count once; C's land is not registered; D sits in no slot.
    EXPECT_EQ(tickedRows(), (std::vector<int>{1, 2, 5, 6}));
}

TEST_F(CrossReference, IncomePagesCountOnlyLandsOfTheMethod) {
    registry(inFile("SO_02.MDB"), {"L1", "L2"});
    // D1 and D2 sit in the same slot, but L2 uses method 2, so the direct list ticks D1 alone. The
    // indirect list takes slot 2/10 of the method 2 lands, which ticks I2 and leaves D2.
    page(inFile("SO_04.MDB"), {{"L1", 1}, {"L2", 2}},
         {{"L1", 1, 1, "D1", 1}, {"L2", 1, 1, "D2", 1}, {"L2", 2, 10, "I2", 1}});
    listOf("(一般)純収益算定・直接法", {{"D1", 1, ""}, {"D2", 1, ""}});
    mark("(一般)純収益算定・直接法", "1件の該当しました。");
    EXPECT_EQ(tickedRows(), (std::vector<int>{1}));
    listOf("(一般)収益事例マスタ(間接法)", {{"I2", 1, ""}, {"D2", 1, ""}});
    mark("(一般)収益事例マスタ(間接法)", "1件の該当しました。");
    EXPECT_EQ(tickedRows(), (std::vector<int>{1}));
}

// The 造成 list ticks the development cases the cost page SO_05 adopts (算定方法 1) whichever master
// lists them: the general/large value chooses the databases only for the new-format income and the
// rental lists, so the large-factory development master ticks the same cases.
TEST_F(CrossReference, DevelopmentCasesOfTheCostPageAreTickedForEitherMaster) {
    registry(inFile("SO_02.MDB"), {"L1", "L2", "L3"});
    page(inFile("SO_05.MDB"), {{"L1", 1}, {"L2", 1}, {"L3", 2}},
         {{"L1", 1, 1, "Z1", 1}, {"L2", 1, 1, "Z2", 2}, {"L3", 1, 1, "Z3", 3}});
    // Z4 is adopted on SO_19 only and must stay unticked for both values of kbn. Z3 drops out
    // because its land uses method 2, so the count is 2 each time.
    page(inFile("SO_19.MDB"), {{"L1", 1}}, {{"L1", 1, 1, "Z4", 4}});
    for (int kbn : {0, 1}) {
        SCOPED_TRACE(kbn);
        listOf("造成", {{"Z1", 1, ""}, {"Z2", 2, ""}, {"Z3", 3, ""}, {"Z4", 4, ""}});
        mark("造成", "2件の該当しました。", kbn);
        EXPECT_EQ(tickedRows(), (std::vector<int>{1, 2}));
    }
}

TEST_F(CrossReference, CardsAreToldApartByTheirClass) {
    registry(inFile("SO_02.MDB"), {"L1"});
    // The page adopts K 1 in slot 19/26, which stands for a 基準地 card. Both rows have the same name
    // and number, so only the class in column 4 can decide for row 2.
    page(inFile("SO_07.MDB"), {}, {{"L1", 19, 26, "K", 1}});
    listOf("(一般)公示地・基準地カード(工業地)", {{"K", 1, "公示地"}, {"K", 1, "基準地"}});
    mark("(一般)公示地・基準地カード(工業地)", "1件の該当しました。");
    EXPECT_EQ(tickedRows(), (std::vector<int>{2}));
}

TEST_F(CrossReference, RentalCasesNamedByAdoptedDirectMethodCases) {
    registry(inFile("SO_02.MDB"), {"L1"});
    page(inFile("SO_04.MDB"), {{"L1", 1}}, {{"L1", 1, 1, "D'1", 1}});
    {
        // The search takes two steps: the income page adopts card D'1, and that card names rental
        // case R in its first place with number 5. X is not adopted, so its S 9 stays unticked.
        // The quote in D'1 checks that a name cannot break a query. The block ends the database
        // object before the marking opens the file by its path.
        auto db = flatDb(inFile("Qv_SO_S01.MDB"), "直接法１", "直接法２", "直接法３",
                         {Txt("㎡管理番号１", 40), Txt("㎡管理番号２", 40), Txt("㎡管理番号３", 40)});
        db.execute("INSERT INTO 直接法１ VALUES ('D''1', 1, 'R', 'R', '')");
        db.execute("INSERT INTO 直接法１ VALUES ('X', 1, 'S', '', '')");
        value(db, "直接法２", "D'1", 1, 2, 0, 5);
        value(db, "直接法２", "D'1", 1, 2, 14, 0);  // number 0: not a reference
        value(db, "直接法２", "X", 1, 2, 0, 9);
    }
    listOf("賃貸", {{"R", 5, ""}, {"R", 0, ""}, {"S", 9, ""}});
    mark("賃貸", "1件の該当しました。");
    EXPECT_EQ(tickedRows(), (std::vector<int>{1}));
    mark("賃貸", "該当事例はありません。", 2);  // neither general nor large
}

TEST_F(CrossReference, NothingToTick) {
    listOf("取引事例(一般の標準地)", {});
    mark("取引事例(一般の標準地)", "該当事例はありません。");
    listOf("取引事例(一般の標準地)", {{"A", 1, ""}});
    mark("取引事例(一般の標準地)", "該当事例はありません。");  // no registry in the folder
    // The registry is created only now because the check above needs a folder without one. With A
    // properly adopted, the kind is the only reason left for finding nothing.
    registry(inFile("SO_02.MDB"), {"L1"});
    page(inFile("SO_03.MDB"), {}, {{"L1", 1, 1, "A", 1}});
    mark("取引事例(公示)", "該当事例はありません。");  // a kind without slots
}

TEST_F(CrossReference, FiveTickedRowsAreCounted) {
    registry(inFile("SO_02.MDB"), {"L1"});
    // One land fills all five slots of SO_03 with cases that share a name and differ only in
    // number.
    page(inFile("SO_03.MDB"), {},
         {{"L1", 1, 1, "A", 1}, {"L1", 4, 13, "A", 2}, {"L1", 7, 25, "A", 3}, {"L1", 10, 37, "A", 4},
          {"L1", 13, 49, "A", 5}});
    listOf("取引事例(一般の標準地)", {{"A", 1, ""}, {"A", 2, ""}, {"A", 3, ""}, {"A", 4, ""}, {"A", 5, ""}});
    mark("取引事例(一般の標準地)", "5件の該当しました。");
}

TEST_F(CrossReference, LandTypeCodesMissingOrNotAllowedAreTicked) {
    const std::string path = inFile("SO_S05.MDB");
    {
        // A has a kind and code 14 and is the only row in order. B has no kind, 41 and 52 are not
        // allowed for C and E, and D has no code at all, which makes four.
        auto db = flatDb(path, "賃貸事例１", "賃貸事例２", "賃貸事例３", {Txt("土地の種別", 20)});
        struct C {
            const char *name, *kind;
            double code;  // -1: no code row
        };
        for (const C& c : {C{"A", "住宅地", 14}, C{"B", "", 14}, C{"C", "住宅地", 41}, C{"D", "住宅地", -1},
                           C{"E", "住宅地", 52}}) {
            db.execute("INSERT INTO 賃貸事例１ VALUES (?, 1, ?)", {c.name, c.kind});
            if (c.code >= 0) value(db, "賃貸事例３", c.name, 1, 1, 12, c.code);
            // Every case gets 14 at this place, so reading it by mistake would make C, D and E
            // look right and leave them unticked.
            value(db, "賃貸事例３", c.name, 1, 1, 8, 14);  // the development kinds' place: not read here
        }
    }
    listOf("賃貸", {{"A", 1, ""}, {"B", 1, ""}, {"C", 1, ""}, {"D", 1, ""}, {"E", 1, ""}});
    // The tick on A is set beforehand to show that old ticks are cleared, since A itself has
    // nothing wrong.
    form.list.SetText(1, 1, "True");
    ui.answerMsgBox("4件の該当しました。", forms::vbOK);
    Sou_jirei::MarkJireiByTochiShubetsu(path, "賃貸", form.list);
    EXPECT_EQ(tickedRows(), (std::vector<int>{2, 3, 4, 5}));

    // A missing database: the ticks are cleared and nothing is said.
    Sou_jirei::MarkJireiByTochiShubetsu(inFile("CO_S05.MDB"), "賃貸", form.list);
    EXPECT_TRUE(tickedRows().empty());
    EXPECT_TRUE(ui.pending().empty());
}
