// The list window opened by stand-ins of the rental, development and direct-method cards (the
// cards themselves are other screens): the extraction dialog's grid of the kind, the kind's layout
// and orders, a double-click that loads the case on the card, hands the search over and has the
// card fill its side list again by the saved mode.
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist_fixture.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

using namespace caselist_test;
using caselist::ui::KAN_JireiSearch;

namespace {

// What a card of a flat kind offers the list: its key fields, the search boxes, the conditions
// grid, its side list, and the two calls of the caller contract.
class StandInCard : public forms::Form, public KAN_JireiIchiran::Caller {
public:
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    // Conditions passed to Jirei_Kensaku when the card refills. The card's own code never writes
    // them, so whatever it finds here after a run arrived through the list window.
    forms::Grid vaSpread2{*this, "vaSpread2", 0};
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::TextBox keyName{*this, "ImT_key"};
    forms::NumberBox keyNumber{*this, "ImN_key"};

    // The path has to name the same file that Disp is given. The refill searches path_, so with
    // another file the side list and the list window would show different databases.
    StandInCard(std::string kind, std::string path, int landClass)
        : Form("StandIn"), kind_(std::move(kind)), path_(std::move(path)), landClass_(landClass) {}

    // Only records the key handed over; a test reads it back from keyName and keyNumber to learn
    // which row was picked.
    void LoadListCase(const std::string& name, double number) override {
        keyName.setText(name);
        keyNumber.setValue(number);
    }
    // The card's side list by the saved search mode, sorted by the order handed over.
    void ZpfSearchReDisp(bool, const std::string&) override {
        // Both arguments are ignored. The order is read from imTxtSearch, so the refill comes out
        // sorted only if the list has already put the chosen order there.
        ++reDisplays;
        KAN_JireiIchiran::pu_ReDisp_Ini(path_, kind_, landClass_);
        KAN_JireiIchiran::ZpfSetupSpd(vaSpread1, kind_);
        // The section is the kind followed by _検索, so each kind remembers its own mode. "2"
        // repeats the search by conditions; every other value, including the "1" and "3" these
        // tests expect, goes to the search by management name.
        const std::string mode = KELMAR::ReadKelmarIni(kind_ + "_検索", "検索方法");
        if (mode == "2") KAN_JireiIchiran::Jirei_Kensaku(vaSpread2, vaSpread1);
        else KAN_JireiIchiran::KanriBangou_Kensaku(ImTxtKanriNo.text(), vaSpread1, 0);
        // The sort is skipped when the search left no rows.
        if (vaSpread1.MaxRows() > 0) KAN_JireiIchiran::ZpfSpdSort(vaSpread1, imTxtSearch.text(), kind_);
    }
    int reDisplays = 0;

private:
    std::string kind_, path_;
    int landClass_;
};

// Joins columns 2 and 3, the two parts of a case's key, as in "B-1". GetText takes the column
// first and rows count from 1, so an empty grid gives an empty vector.
std::vector<std::string> rowKeys(const forms::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    return out;
}

// One row of the table the first test runs through: what the windows must show for a kind, what is
// typed into them, and the keys that must come out.
struct KindFlow {
    const char* kind;
    const char* caption;  // the window's
    const char* file;
    int grid;    // the dialog's condition grid
    int cols;    // the list's columns
    const char* defaultOrder;
    const char* order;  // chosen in the list
    // Row and column share one number: 122 is row 12, column 2. This works only for columns below
    // 10, since the column is read back as the last digit.
    std::vector<std::pair<int, std::string>> conditions;  // (row, column 2 text) .. as (row*10+col, text)
    std::vector<std::string> expected;                   // in the chosen order
};

}  // namespace

class ListWindowKinds : public CaseListTest {
protected:
    // The list's state is reached without an object and could carry over from an earlier test, so
    // it is emptied before each one.
    void SetUp() override {
        CaseListTest::SetUp();
        KAN_JireiIchiran::state() = {};
    }
    // Writes one case: a row in the main table t1, then its numbers in the two value tables. Each
    // tuple is the index pair p, i followed by the value.
    void add(const std::string& path, const std::string& t1, const std::string& name, double no,
             const std::vector<std::pair<std::string, dao::Variant>>& fields, const std::vector<std::tuple<int, int, double>>& v2,
             const std::vector<std::tuple<int, int, double>>& v3 = {}) {
        auto db = dao::Database::open(path);
        // Cuts the full-width digit at the end, which takes three bytes in UTF-8: 賃貸事例１ becomes
        // 賃貸事例, to which ２ and ３ are added below. A table name ending in an ASCII digit would lose
        // part of its last character.
        const std::string stem = t1.substr(0, t1.size() - 3);
        std::string cols = "管理１, 管理２", qs = "?, ?";
        std::vector<dao::Variant> params = {name, no};
        // Column names, placeholders and parameters must grow in step. Values are bound rather
        // than written into the SQL, which lets a name such as O'Neil go in without escaping.
        for (const auto& [f, v] : fields) {
            cols += ", " + f;
            qs += ", ?";
            params.push_back(v);
        }
        db.execute("INSERT INTO " + t1 + " (" + cols + ") VALUES (" + qs + ")", params);
        for (auto [p, i, v] : v2) value(db, stem + "２", name, no, p, i, v);
        for (auto [p, i, v] : v3) value(db, stem + "３", name, no, p, i, v);
    }
};

TEST_F(ListWindowKinds, EachKindOpensFromItsCardExtractsSortsAndHandsTheCaseBack) {
    const std::string rental = inFile("SO_S05.MDB"), direct = inFile("Qv_SO_S01.MDB"), dev = inFile("Qv_SO_Z01.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rental);
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, direct);
    Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, dev);
    // Rental: rent dates (平成 = 1988 + year) and floors.
    for (auto [name, year, floor, rent] : {std::tuple{"A", 32.0, 3.0, 1200.0}, std::tuple{"B", 33.0, 3.0, 1500.0},
                                           std::tuple{"C", 25.0, 3.0, 900.0}, std::tuple{"D", 32.0, 4.0, 2000.0}})
        add(rental, "賃貸事例１", name, 1, {{"階層１", "地上"}, {"賃貸和暦", "平成"}},
            {{1, 2, 13}, {1, 3, 101}, {1, 8, floor}, {1, 11, year}, {1, 12, 6}, {1, 13, 1}, {3, 0, rent}},
            {{1, 17, 1988}});
    // Development: average plot areas.
    for (auto [name, area] : {std::tuple{"P", 150.0}, std::tuple{"Q", 120.0}, std::tuple{"R", 400.0}})
        add(dev, "造成１", name, 1, {{"一般大規模区分", 0}}, {{1, 2, 13}, {1, 12, area}, {5, 0, area * 100}});
    // Direct method: income prices.
    for (auto [name, price] : {std::tuple{"X", 300000.0}, std::tuple{"Y", 500000.0}, std::tuple{"W", 90000.0}})
        add(direct, "直接法１", name, 1, {{"一般大規模区分", 0}, {"宅地区分", 1}, {"宅地番号", name}},
            {{1, 2, 13}, {1, 4, 1}, {6, 10, price}});

    // Rental: A (1988 + 32 = 2020) and B (2021) are in the period and on floor 3; C falls in 2013
    // and D is on floor 4. Rents of 1500 and 1200 put B first. Development: areas 120 and 150 lie
    // within 100 to 200, 400 does not, and prices 12000 and 15000 put Q first. Direct method:
    // 500000 and 300000 reach the bound of 100000, 90000 does not.
    const std::vector<KindFlow> flows = {
        {"賃貸", "収益事例マスタ（賃貸）データ一覧", "SO_S05.MDB", 4, 45, "管理番号順", "実質賃料の降順",
         {{122, "2020/01/01"}, {124, "2021/12/31"}, {92, "地上"}, {93, "3"}}, {"B-1", "A-1"}},
        {"造成", "造成事例マスタ（新書式）データ一覧", "Qv_SO_Z01.MDB", 5, 32, "管理番号順", "素地の取得価格の昇順", {{102, "100"}, {104, "200"}},
         {"Q-1", "P-1"}},
        {"(新書式)純収益算定・直接法", "収益事例マスタ（新書式）データ一覧", "Qv_SO_S01.MDB", 3, 38, "標準地番号順", "収益価格の降順", {{142, "100000"}},
         {"Y-1", "X-1"}}};
    for (const KindFlow& f : flows) {
        SCOPED_TRACE(f.kind);
        // A new card for each kind, so reDisplays starts at 0 and no key or order is left from the
        // kind before.
        StandInCard card(f.kind, inFile(f.file), 0);
        card.Load();
        std::vector<std::string> shown;
        // Both handlers are registered before Disp, because the windows open and close inside that
        // call.
        ui.onModal("KAN_JireiSearch", [&](forms::Form& d) {
            auto& s = static_cast<KAN_JireiSearch&>(d);
            EXPECT_EQ(s.SpdIndex, f.grid);
            forms::Grid& g = s.vaSpread2[s.SpdIndex];
            // SetText wants the column first: 124 splits into column 4 and row 12, the upper end
            // of the rental period.
            for (const auto& [at, text] : f.conditions) g.SetText(at % 10, at / 10, text);
            s.cmdOK.click();
        });
        ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
            auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
            EXPECT_EQ(list.caption(), f.caption);
            EXPECT_EQ(list.vaSpread1.MaxCols(), f.cols);
            EXPECT_EQ(list.Combo1.text(), f.defaultOrder);
            // The expected keys hold only after this choice; the window opens in the default order
            // checked above.
            list.Combo1.choose(f.order);
            shown = rowKeys(list.vaSpread1);
            EXPECT_EQ(shown, f.expected);
            EXPECT_EQ(list.JireiCount.caption(), KAN_JireiIchiran::CountText(static_cast<int>(f.expected.size())));
            // Column 3, row 2. Picking the second row shows that the clicked case is handed over
            // and not simply the first.
            list.vaSpread1.dblClickCell(3, 2);
        });
        KAN_JireiIchiran::Disp(card, f.kind, inFile(f.file), "", true, 0);
        // Nothing pending means that both windows really opened and used up their handlers.
        EXPECT_TRUE(ui.pending().empty());
        // Guards the index 1 used next; a table entry with another number of cases stops the test
        // here.
        ASSERT_EQ(f.expected.size(), 2u);
        EXPECT_EQ(card.keyName.text() + "-" + std::to_string(static_cast<int>(card.keyNumber.value())), f.expected[1]);
        EXPECT_EQ(card.reDisplays, 1);
        EXPECT_EQ(KELMAR::ReadKelmarIni(std::string(f.kind) + "_検索", "検索方法"), "2");
        EXPECT_EQ(card.imTxtSearch.text(), f.order);
        EXPECT_EQ(card.vaSpread1.MaxCols(), f.cols);
        // The card ran its own search in mode 2, so equal rows in equal order show that both the
        // conditions and the order reached it.
        EXPECT_EQ(rowKeys(card.vaSpread1), shown);
        card.Unload();
    }
}

// Covers the two searches that need no conditions: by name, where the quote in O'Neil must not
// disturb the query, and all cases of the file. Both belong to mode 1.
TEST_F(ListWindowKinds, TheRentalListByNameAndAllCases) {
    const std::string rental = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rental);
    add(rental, "賃貸事例１", "O'Neil", 1, {}, {{1, 2, 13}});
    add(rental, "賃貸事例１", "O'Neil", 2, {}, {});  // no prefecture row: still a case of the file
    add(rental, "賃貸事例１", "Z", 1, {}, {{1, 2, 13}});
    StandInCard card("賃貸", rental, 0);
    card.Load();
    // Leaving the dialog by ID_戻る extracts nothing, which is why the list starts with 0 rows.
    ui.onModal("KAN_JireiSearch", [](forms::Form& d) { static_cast<KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        EXPECT_EQ(list.vaSpread1.MaxRows(), 0);
        list.ImText1[0].setText("O'Neil");
        list.CSCmdBtn1[0].click();
        EXPECT_EQ(rowKeys(list.vaSpread1), (std::vector<std::string>{"O'Neil-1", "O'Neil-2"}));
        list.CSCmdBtn1[1].click();
        EXPECT_EQ(list.JireiCount.caption(), "[表示件数: 3]");
        // Descending order brings Z to row 1, so the double-click below must hand over Z, which
        // was stored last.
        list.Combo1.choose("管理番号降順");
        EXPECT_EQ(list.vaSpread1.GetText(2, 1), "Z");
        list.vaSpread1.dblClickCell(2, 1);
    });
    KAN_JireiIchiran::Disp(card, "賃貸", rental, "", true, 0);
    EXPECT_EQ(card.keyName.text(), "Z");
    EXPECT_EQ(KELMAR::ReadKelmarIni("賃貸_検索", "検索方法"), "1");
    // The refill lists all three cases, not just the two found by name, in line with the last
    // search made in the window.
    EXPECT_EQ(card.vaSpread1.MaxRows(), 3);
    card.Unload();
}

TEST_F(ListWindowKinds, TheOldLandTypeToolListsTheRentalCasesAndRemembersMode3) {
    const std::string rental = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rental);
    add(rental, "賃貸事例１", "A", 1, {{"土地の種別", "住宅地"}}, {{1, 2, 13}}, {{1, 12, 41}});  // code no longer used
    add(rental, "賃貸事例１", "B", 1, {{"土地の種別", "  "}}, {{1, 2, 13}});                    // blank: never
    StandInCard card("賃貸", rental, 0);
    card.Load();
    ui.onModal("KAN_JireiSearch", [](forms::Form& d) { static_cast<KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        EXPECT_TRUE(list.SSActiveToolBars1.toolVisible("ID_土地の種別一括置換"));
        // The listing is followed by the replacement's question; No keeps the listed cases shown.
        ui.answerMsgBox("続けて、土地の種別を一括置換しますか？", forms::vbNo);
        // The answer to the question has to be queued before the tool runs, since the question
        // appears during this call.
        list.SSActiveToolBars1.run("ID_土地の種別一括置換");
        EXPECT_EQ(rowKeys(list.vaSpread1), (std::vector<std::string>{"A-1"}));
        EXPECT_EQ(list.JireiCount.caption(), "[表示件数: 1]");
        list.vaSpread1.dblClickCell(2, 1);
    });
    KAN_JireiIchiran::Disp(card, "賃貸", rental, "", true, 0);
    EXPECT_EQ(card.keyName.text(), "A");
    EXPECT_EQ(KELMAR::ReadKelmarIni("賃貸_検索", "検索方法"), "3");

    // Not offered for the transaction kinds.
    const std::string general = inFile("SO_T01.MDB");
    // A database without cases is enough here: the dialog is left at once and only the visibility
    // of the tool is checked.
    keyValueDb(general, {});
    ui.onModal("KAN_JireiSearch", [](forms::Form& d) { static_cast<KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) {
        auto& list = static_cast<caselist::ui::KAN_JireiIchiran&>(w);
        EXPECT_FALSE(list.SSActiveToolBars1.toolVisible("ID_土地の種別一括置換"));
        list.Unload();
    });
    KAN_JireiIchiran::Disp(card, "取引事例(一般の標準地)", general, "", true, 0);
    card.Unload();
}
