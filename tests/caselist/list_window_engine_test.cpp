// The case list window's engine as the cards use it: its layouts and rows, the listings by
// management name, duplicates and same area, the condition extraction and the sort orders.
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist_fixture.h"
#include "cases/transaction_databases.h"
#include "platform/forms/grid.h"

#include <cctype>
#include <algorithm>
#include <fstream>

using namespace caselist_test;

namespace {

std::size_t chars(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

struct EngineCond {
    int row, col;
    const char* text;
};

struct TxCase {
    const char* name;
    double number;
    double division;
    const char* era;
    double year, month, day;
    double price, area;
    const char* place;  // 文字 59 (所在) and 主.所在
    const char* lot;    // 文字 94 (地番); nullptr: no row
};

}  // namespace

class ListEngine : public CaseListTest {
protected:
    void SetUp() override {
        CaseListTest::SetUp();
        path = inFile("SO_T01.MDB");
        Sou_jirei::CreateT01Database(path);
        KAN_JireiIchiran::state() = {};
        KAN_JireiIchiran::pu_ReDisp_Ini(path, kGeneral, 0);
        KAN_JireiIchiran::ZpfSetupSpd_T01(form.list);
    }
    void add(const std::vector<TxCase>& cases) {
        auto db = dao::Database::open(path);
        for (const TxCase& c : cases) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, "
                       "土地取引価格, 土地規模) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {c.name, c.number, c.division, c.place, c.era, c.year, c.month, c.day,
                        c.price < 0 ? dao::Variant(dao::Null) : dao::Variant(c.price), c.area});
            text(db, c.name, c.number, "SO_T01_1", 59, c.place);
            if (c.lot) text(db, c.name, c.number, "SO_T01_1", 94, c.lot);
        }
    }
    static constexpr const char* kGeneral = "取引事例(一般の標準地)";
    std::string path;
};

TEST_F(ListEngine, LayoutsOfTheThreeKindsAndTheirSortOrders) {
    struct Kind {
        const char* label;
        int cols, building, area, orders;
    };
    for (const Kind& k : {Kind{"取引事例(一般の標準地)", 62, 21, 36, 26}, Kind{"取引事例(大規模工場用地)", 65, 21, 36, 26},
                          Kind{"取引事例(ゴルフ場用地)", 52, 20, 28, 22}}) {
        SCOPED_TRACE(k.label);
        KAN_JireiIchiran::ZpfSetupSpd(form.list, k.label);
        EXPECT_EQ(form.list.MaxCols(), k.cols);
        EXPECT_EQ(form.list.GetText(k.building, 0), "建物単価");
        EXPECT_EQ(form.list.GetText(k.area, 0), "規模（地積）");
        EXPECT_EQ(form.list.GetText(k.cols - 2, 0), "ｿｰﾄ管理番号");
        EXPECT_EQ(form.list.GetText(k.cols, 0), "ｿｰﾄ所在");
        EXPECT_TRUE(form.list.colHidden(k.cols - 1));
        EXPECT_EQ(form.list.cellType(1, 1), forms::CellTypeCheckBox);
        EXPECT_EQ(KAN_JireiIchiran::SortOrderNames(k.label).size(), static_cast<std::size_t>(k.orders));
    }
    EXPECT_EQ(KAN_JireiIchiran::CountText(1234), "[表示件数: 1,234]");
    EXPECT_EQ(KAN_JireiIchiran::CountText(0), "[表示件数: 0]");
}

TEST_F(ListEngine, ListRowAndWizardRowAreOneWriterWithTwoColumnMaps) {
    add({{"あいう", 12, 1, "令和", 5, 4, 1, 100000, 200, "中央区", "1-2"}});
    {
        auto db = dao::Database::open(path);
        number(db, "あいう", 12, "SO_T01_1", 9, 55000);  // 建物単価
    }
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    ASSERT_EQ(form.list.MaxRows(), 1);
    EXPECT_EQ(form.list.GetText(13, 1), "2023/04");  // 令和05年04月
    EXPECT_EQ(form.list.GetText(21, 1), "55000");
    EXPECT_EQ(form.list.GetText(18, 1), "100000");
    EXPECT_EQ(chars(form.list.GetText(60, 1)), 109u);
    EXPECT_EQ(chars(form.list.GetText(61, 1)), 89u);
    EXPECT_EQ(chars(form.list.GetText(62, 1)), 109u);

    // The wizard's row of the same case: no 建物単価, every later column one to the left.
    Sou_jirei::SetJireiListHeader(form.list, kGeneral);
    form.list.setMaxRows(1);
    {
        auto db = dao::Database::open(path);
        Sou_jirei::FillJireiRowT01(form.list, db, 1, "あいう", 12);
    }
    EXPECT_EQ(form.list.MaxCols(), 61);
    EXPECT_NE(form.list.GetText(21, 1), "55000");
    EXPECT_EQ(chars(form.list.GetText(59, 1)), 109u);
}

TEST_F(ListEngine, ListingsByNameDuplicatesAndSameArea) {
    add({{"O'Neil", 1, 1, "令和", 4, 5, 1, 100000, 150, "北区", "1"},
         {"B", 2, 1, "令和", 4, 5, 1, 100000, 150, "北区", "1"},   // duplicate of O'Neil-1
         {"B", 1, 1, "令和", 4, 5, 2, 100000, 150, "北区", "1"},   // another day
         {"C", 1, 1, "令和", 4, 5, 1, 100000, 150, "北区", nullptr},  // no 地番 row
         {"D", 1, 1, "令和", 4, 5, 1, -1, 90, "南区", "5"},          // no price: never a duplicate
         {"E", 1, 1, "令和", 4, 5, 1, -1, 90, "南区", "5"},
         {"F", 1, 0, "", 0, 0, 0, 0, 75, "西区", "9"}});
    struct Listing {
        const char* what;
        std::string name;
        int mode;
        std::vector<std::string> expected;
        const char* order;
    };
    for (const Listing& l : std::vector<Listing>{
             {"every case, in key order", "", 0, {"B-1", "B-2", "C-1", "D-1", "E-1", "F-1", "O'Neil-1"}, ""},
             {"a name with a quote", "O'Neil", 0, {"O'Neil-1"}, ""},
             {"a name of no case: an empty list", "Z", 0, {}, ""},
             {"duplicates", "", 1, {"B-2", "O'Neil-1"}, "所在及び地番順"},
             {"same area (a case without its 地番 row takes no part)", "", 3,
              {"B-1", "B-2", "D-1", "E-1", "O'Neil-1"}, "地積の昇順"}}) {
        SCOPED_TRACE(l.what);
        KAN_JireiIchiran::state().sortName.clear();
        ui.clearMessages();
        KAN_JireiIchiran::KanriBangou_Kensaku(l.name, form.list, l.mode);
        EXPECT_EQ(keys(), l.expected);
        EXPECT_EQ(KAN_JireiIchiran::state().sortName, l.order);
        EXPECT_TRUE(ui.messages().empty());
    }
}

TEST_F(ListEngine, AFailedDuplicateQueryNeverListsEveryCase) {
    add({{"A", 1, 1, "令和", 4, 5, 1, 100, 150, "北区", "1"}, {"B", 1, 1, "令和", 4, 5, 1, 200, 150, "北区", "1"}});
    {
        auto db = dao::Database::open(path);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DROP TABLE 文字テーブル");
    }
    EXPECT_ANY_THROW(KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 1));
    EXPECT_EQ(form.list.MaxRows(), 0);
}

TEST_F(ListEngine, ConditionExtractionFaultsMended) {
    add({{"A", 1, 1, "令和", 4, 10, 1, 100000, 150, "中央1'*?#[", "1"},  // 2022/10
         {"B", 1, 1, "令和", 4, 3, 1, 100000, 150, "中央2", "1"},         // 2022/03
         {"C", 1, 1, "", 0, 0, 0, 100000, 150, "中央3", "1"}});           // no transaction date
    struct Extraction {
        const char* what;
        std::vector<EngineCond> cells;
        std::vector<std::string> expected;
    };
    for (const Extraction& e : std::vector<Extraction>{
             {"a bound typed 2022/4 compares as April", {{7, 2, "2022/4"}}, {"A-1"}},
             {"an upper bound alone keeps a case without a date", {{7, 4, "2022/12"}}, {"A-1", "B-1", "C-1"}},
             {"wildcard characters of a place match literally", {{6, 2, "1'*?#["}}, {"A-1"}},
             {"an asterisk alone matches no place without one", {{6, 2, "*"}}, {"A-1"}},
             {"totals are tested by the list (a missing value passes)", {{25, 2, "5"}}, {"A-1", "B-1", "C-1"}}}) {
        SCOPED_TRACE(e.what);
        conditions(43);
        for (const EngineCond& c : e.cells) cond(c.row, c.col, c.text);
        KAN_JireiIchiran::Jirei_Kensaku_T01(form.cond, form.list);
        EXPECT_EQ(keys(), e.expected);
    }
}

TEST_F(ListEngine, AnUnreadableFileIsNeverReportedAsHavingNoCases) {
    const std::string broken = inFile("BROKEN.MDB");
    std::ofstream(broken) << "this is not a database";
    KAN_JireiIchiran::pu_ReDisp_Ini(broken, kGeneral, 0);
    form.list.setMaxRows(2);
    conditions(43);
    try {
        KAN_JireiIchiran::Jirei_Kensaku_T01(form.cond, form.list);
    } catch (...) {
    }
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("評価対象データがありません"), std::string::npos);
}

TEST_F(ListEngine, SortOrdersKeepTicksAndTheGridKeepsItsKeys) {
    add({{"B", 2, 1, "令和", 4, 1, 1, 300, 150, "北区", "1"},
         {"A", 1, 1, "令和", 5, 2, 1, 100, 150, "北区", "1"},
         {"A", 3, 1, "平成", 30, 1, 1, 300, 150, "北区", "1"},
         {"A", 1000000, 1, "令和", 2, 1, 1, 50, 150, "北区", "1"},
         {"A", 999999, 1, "令和", 2, 1, 1, 50, 150, "北区", "1"}});
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    form.list.SetText(1, 2, "1");  // A-3 ticked
    struct Order {
        const char* name;
        std::vector<std::string> expected;
    };
    for (const Order& o : std::vector<Order>{
             {"  管理番号順 ", {"A-1", "A-3", "A-999999", "A-1000000", "B-2"}},
             {"取引時点の降順", {"A-1", "B-2", "A-999999", "A-1000000", "A-3"}},
             {"取引単価の降順", {}},
             {"土地推定価格の昇順", {"A-1", "A-3", "A-999999", "A-1000000", "B-2"}},
             {"管理番号の番号のみ順", {"A-1", "B-2", "A-3", "A-999999", "A-1000000"}}}) {
        SCOPED_TRACE(o.name);
        KAN_JireiIchiran::ZpfSpdSort(form.list, o.name, kGeneral);
        if (!o.expected.empty()) {
            EXPECT_EQ(keys(), o.expected);
        }
        for (int r = 1; r <= form.list.MaxRows(); ++r)
            EXPECT_EQ(form.list.GetText(1, r) == "1", keys()[static_cast<std::size_t>(r - 1)] == "A-3");
    }
    // 土地総額の降順 with equal totals: the larger management key first; a name the kind does not
    // offer sorts by the grid's last keys.
    KAN_JireiIchiran::ZpfSpdSort(form.list, "土地総額の降順", kGeneral);
    EXPECT_EQ(keys(), (std::vector<std::string>{"B-2", "A-1000000", "A-999999", "A-3", "A-1"}));
    KAN_JireiIchiran::ZpfSpdSort(form.list, "管理番号順", kGeneral);
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    form.list.SetText(1, 1, "");
    KAN_JireiIchiran::ZpfSpdSort(form.list, "土地総額の降順", kGeneral);
    KAN_JireiIchiran::ZpfSpdSort(form.list, "", kGeneral);
    EXPECT_EQ(keys().front(), "B-2");
    KAN_JireiIchiran::ZpfSpdSort(form.list, "借地推定価格の昇順", "取引事例(ゴルフ場用地)");
    EXPECT_EQ(keys().front(), "B-2");
}

namespace {

// Every cell of rows 1..MaxRows, row by row: "r:c=text" for each cell that is not empty.
std::string cells(const forms::Grid& g) {
    std::string out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        for (int c = 1; c <= g.MaxCols(); ++c)
            if (!g.GetText(c, r).empty()) out += std::to_string(r) + ":" + std::to_string(c) + "=" + g.GetText(c, r) + "\n";
        out += "--\n";
    }
    return out;
}

}  // namespace

// A listing of more cases than the first screen reads the main table and the value tables once,
// side by side, and writes every cell as the one-case writer writes it, for the three kinds: cases
// whose value rows carry their key in another width or letter case, value rows of other forms (the
// kind's own in small letters too) and of no case, a case without value rows, every control a row reads (texts with blanks, numbers,
// memo pieces); by name as well as all cases. In files the side-by-side read cannot serve (a key
// without its text, two main rows under one key) the listing is still the one-case writer's.
TEST_F(ListEngine, AListingOfManyCasesWritesEveryCellAsTheOneCaseWriter) {
    struct Kind {
        const char* label;
        void (*create)(const std::string&);
        void (*layout)(forms::Grid&);
        void (*write)(dao::Database&, int, const std::string&, double, forms::Grid&);
        const char* form;
    };
    const Kind kinds[] = {
        {"取引事例(一般の標準地)", &Sou_jirei::CreateT01Database, &KAN_JireiIchiran::ZpfSetupSpd_T01,
         &KAN_JireiIchiran::Jirei_Data_Disp_T01, "SO_T01_1"},
        {"取引事例(大規模工場用地)", &Sou_jirei::CreateT02Database, &KAN_JireiIchiran::ZpfSetupSpd_T02,
         &KAN_JireiIchiran::Jirei_Data_Disp_T02, "SO_T02_1"},
        {"取引事例(ゴルフ場用地)", &Sou_jirei::CreateT03Database, &KAN_JireiIchiran::ZpfSetupSpd_T03,
         &KAN_JireiIchiran::Jirei_Data_Disp_T03, "SO_T03_1"}};
    enum Shape { Clean, NullName, TwoRowsOneKey };
    int file = 0;
    for (const Kind& k : kinds) {
        // The files it cannot serve are a matter of keys, not of the kind: shown on the first.
        const std::vector<Shape> shapes = &k == kinds ? std::vector<Shape>{Clean, NullName, TwoRowsOneKey} : std::vector<Shape>{Clean};
        for (Shape shape : shapes) {
            SCOPED_TRACE(std::string(k.label) + " shape " + std::to_string(shape));
            const std::string p = inFile("L" + std::to_string(++file) + ".MDB");
            k.create(p);
            {
                auto db = dao::Database::open(p);
                db.beginTrans();
                if (shape == TwoRowsOneKey) {
                    db.dropIndex("主テーブル", "IDX1");
                    db.createIndex("主テーブル", {"IDX1", {"管理名", "管理番号"}, false, false});
                }
                dao::Statement texts = db.prepare("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)");
                dao::Statement numbers = db.prepare("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?, ?)");
                dao::Statement memos = db.prepare("INSERT INTO メモテーブル VALUES (?, ?, ?, ?, ?)");
                // 43 cases of 管理B, 6 of ab (their value rows keyed ＡＢ), every third without values.
                std::vector<std::pair<std::string, double>> cases;
                for (int i = 1; i <= 43; ++i) cases.emplace_back("管理B", i);
                for (int i = 1; i <= 6; ++i) cases.emplace_back("ab", i * 10);
                for (std::size_t c = 0; c < cases.size(); ++c) {
                    const auto& [name, no] = cases[c];
                    const double x = static_cast<double>(c);
                    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, "
                               "取引月, 土地規模, 土地単価, 土地取引価格, 土地推定価格) VALUES (?, ?, ?, ?, ?, ?, '令和', ?, ?, ?, ?, ?, ?)",
                               {name, no, "事例" + std::to_string(c), x + 1, double(c % 3 + 1), "主の所在" + std::to_string(c),
                                double(c % 5 + 1), double(c % 12 + 1), 100.5 + x, 50000 + x, 1e7 + x, 1.25 * x});
                    const std::string key = name == "ab" ? "ＡＢ" : name;
                    if (c % 3 == 2) {
                        // Rows under the kind's form in small letters: another form to the case read
                        // alone, which finds a form by its exact name.
                        std::string small = k.form;
                        for (char& ch : small) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                        text(db, key, no, small, 59, "小文字の様式");
                        number(db, key, no, small, 6, 66);
                        continue;
                    }
                    for (dao::Statement* t : {&texts, &numbers, &memos}) {
                        t->bind(1, key);
                        t->bind(2, no);
                        t->bind(3, std::string(k.form));
                    }
                    for (int ctl = 0; ctl <= 110; ++ctl) {
                        texts.bind(4, ctl);
                        texts.bind(5, (ctl % 4 == 0 ? "  値" : "値") + std::to_string(ctl + c) + " ");
                        texts.run();
                        numbers.bind(4, ctl);
                        // Whole numbers too, and on a few controls (one a text cell) the reals whose
                        // text is not plain decimal or holds fewer digits than the real.
                        static const double odd[] = {1e20, 1e-5, 0.1 + 0.2, -0.0, 123456789012345678.0, 2.5e-4, -1e15};
                        const bool special = ctl == 5 || ctl == 6 || ctl == 9 || ctl == 23 || ctl == 69;
                        numbers.bind(5, special ? odd[c % 7] : c % 2 ? ctl + x : ctl * 1.5 + x + 0.25);
                        numbers.run();
                        memos.bind(4, ctl);
                        memos.bind(5, "メモ" + std::to_string(ctl) + " ");
                        memos.run();
                    }
                    text(db, key, no, "SO_X99_1", 59, "別の様式");
                    number(db, key, no, "SO_X99_1", 9, 9999);
                }
                // Value rows of no case, before, between and after the cases.
                for (const char* orphan : {"0", "管理A", "管理C", "ｚ"}) {
                    text(db, orphan, 1, k.form, 59, "どの事例でもない");
                    number(db, orphan, 1, k.form, 9, 1);
                }
                if (shape == NullName)
                    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名) VALUES (NULL, 3, '名のない事例')");
                if (shape == TwoRowsOneKey)
                    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 所在) VALUES ('管理B', 7, '二つ目', '二つ目の所在')");
                db.commitTrans();
            }
            KAN_JireiIchiran::pu_ReDisp_Ini(p, k.label, 0);
            for (const std::string name : {"", "管理B"}) {
                SCOPED_TRACE("name '" + name + "'");
                k.layout(form.list);
                KAN_JireiIchiran::KanriBangou_Kensaku(name, form.list, 0);
                // The same listing, case by case.
                ListForm& alone = ui.load<ListForm>();
                k.layout(alone.list);
                std::vector<std::pair<std::string, double>> listed;
                {
                    auto db = dao::Database::open(p);
                    std::string sql = "SELECT 管理名, 管理番号 FROM 主テーブル";
                    if (!name.empty()) sql += " WHERE 管理名 = '" + name + "'";
                    for (auto rs = db.openRecordset(sql + " GROUP BY 管理名, 管理番号 ORDER BY 管理名, 管理番号"); !rs.Eof(); rs.MoveNext())
                        listed.emplace_back(caselist::textOf(rs[0].value()), caselist::numberOf(rs[1].value()));
                    alone.list.setMaxRows(static_cast<int>(listed.size()));
                    for (std::size_t r = 0; r < listed.size(); ++r)
                        k.write(db, static_cast<int>(r) + 1, listed[r].first, listed[r].second, alone.list);
                    alone.list.sortRows(1, alone.list.MaxRows(), {2, 3});
                    // How far the side-by-side read goes: the whole listing, or up to the key it cannot serve.
                    k.layout(alone.cond);
                    alone.cond.setMaxRows(static_cast<int>(listed.size()));
                    const std::size_t served = caselist::FillListedTransactionRows(
                        static_cast<int>(&k - kinds) + 1, db, name, listed, 1, alone.cond);
                    const std::size_t whole = listed.size();
                    // A Null name comes first of all; of the two rows of 管理B-7 the first is served.
                    const std::size_t expected = shape == Clean      ? whole
                                                 : shape == NullName ? (name.empty() ? 0 : whole)
                                                                     : (name.empty() ? 13 : 7);
                    EXPECT_EQ(served, expected);
                }
                ASSERT_EQ(form.list.MaxRows(), static_cast<int>(listed.size()));
                EXPECT_GT(listed.size(), 40u);
                EXPECT_EQ(cells(form.list), cells(alone.list));
                alone.Unload();
            }
        }
    }
}

// The golf-course kind's condition extraction: its rows, bounds that include their value, a bound of
// 0 that cannot be given, the prefecture and municipality tests made first, the land type in the
// query and on the card.
TEST_F(ListEngine, GolfCourseConditionExtraction) {
    path = inFile("SO_T03.MDB");
    Sou_jirei::CreateT03Database(path);
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "取引事例(ゴルフ場用地)", 0);
    KAN_JireiIchiran::ZpfSetupSpd_T03(form.list);
    {
        auto db = dao::Database::open(path);
        struct G {
            const char *name, *place, *kind, *cardKind, *era;
            double division, year, month, price, prefecture, city;
        };
        for (const G& g : {G{"G1", "静岡県御殿場市", "ゴルフ場", "ゴルフ場", "令和", 4, 4, 10, 500, 22, 215},
                           G{"G2", "山梨県北杜市", "山林", "ゴルフ場", "平成", 1, 30, 3, 499, 13, 101},
                           G{"G3", "千葉県市原市", "ゴルフ場", "ゴルフ場", "", 3, 0, 0, 100, 13, 102},  // no date
                           G{"G4", "長野県軽井沢町", "ゴルフ場", "山林", "令和", 2, 3, 6, 800, 20, 321},
                           G{"G0", "茨城県", "ゴルフ場", "ゴルフ場", "令和", 0, 4, 1, 500, 13, 101}}) {  // 土地区分 0
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 種別, 取引年号, 取引年, 取引月, "
                       "土地取引価格) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)",
                       {g.name, g.division, g.place, g.kind, g.era, g.year, g.month, g.price});
            text(db, g.name, 1, "SO_T03_1", 3, g.cardKind);
            number(db, g.name, 1, "SO_T03_1", 60, g.prefecture);
            number(db, g.name, 1, "SO_T03_1", 61, g.city);
        }
    }
    struct Extraction {
        const char* what;
        std::vector<EngineCond> cells;
        std::vector<std::string> expected;  // empty: the empty-result box once
    };
    for (const Extraction& e : std::vector<Extraction>{
             {"no condition: every case whose 土地区分 is not 0", {}, {"G1-1", "G2-1", "G3-1", "G4-1"}},
             {"ゴルフ場用地等", {{1, 2, "ゴルフ場用地等"}}, {"G1-1"}},
             {"素地 or 見込地等", {{1, 2, "原価法における素地"}, {1, 3, "見込地等"}}, {"G2-1", "G3-1"}},
             {"prefecture 13, column 2 only", {{2, 2, "13"}}, {"G2-1", "G3-1"}},
             {"a prefecture in column 3 tests nothing", {{2, 3, "13"}}, {"G1-1", "G2-1", "G3-1", "G4-1"}},
             {"municipalities of rows 3 and 4 are alternatives", {{3, 2, "101"}, {4, 3, "102"}}, {"G2-1", "G3-1"}},
             {"place contains", {{6, 2, "市原"}}, {"G3-1"}},
             {"land type in the query and on the card", {{8, 2, "ゴルフ場"}}, {"G1-1", "G3-1"}},
             {"price from 500 keeps 500 and drops 499", {{11, 2, "500"}}, {"G1-1", "G4-1"}},
             {"price up to 499", {{11, 4, "499"}}, {"G2-1", "G3-1"}},
             {"a lower bound of 0 cannot be given: up to 100", {{11, 2, "0"}, {11, 4, "100"}}, {"G3-1"}},
             {"month from 2020/01 drops a case without a date", {{7, 2, "2020/01"}}, {"G1-1", "G4-1"}},
             // A case without a transaction date converts to "/", below every month.
             {"month up to 2019/12", {{7, 4, "2019/12"}}, {"G2-1", "G3-1"}},
             {"none passes", {{2, 2, "13"}, {11, 2, "500"}}, {}}}) {
        SCOPED_TRACE(e.what);
        conditions(36);
        for (const EngineCond& c : e.cells) cond(c.row, c.col, c.text);
        if (e.expected.empty()) ui.answerMsgBox("評価対象データがありません！", forms::vbOK);
        ui.clearMessages();
        KAN_JireiIchiran::Jirei_Kensaku_T03(form.cond, form.list);
        std::vector<std::string> got = keys();
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, e.expected);
        EXPECT_EQ(ui.messages().size(), e.expected.empty() ? 1u : 0u);
        EXPECT_TRUE(ui.pending().empty());
    }
}

// A large-factory case row: the location from its parts or the summary's, the division word, the
// prefecture name only for a code above 0, Null numbers as 0 except 基準容積率, and the sort keys of
// fixed width with the 管理番号 in six digits.
TEST_F(ListEngine, LargeFactoryRowsOfTheListWindow) {
    path = inFile("SO_T02.MDB");
    Sou_jirei::CreateT02Database(path);
    const std::string longName(45, 'L');
    {
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月) "
                   "VALUES (?, 12, '工場', 3, 0, '主の所在', '令和', 5, 4)",
                   {longName});
        text(db, longName, 12, "SO_T02_1", 101, " 北九州市 ");
        number(db, longName, 12, "SO_T02_1", 71, 0);
        db.execute("INSERT INTO 実数テーブル VALUES (?, 12, 'SO_T02_1', 23, NULL)", {longName});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 12, 'SO_T02_1', 13, NULL)", {longName});
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在) "
                   "VALUES ('M', 1, '倉庫', 1, 2, '主の所在')");
        number(db, "M", 1, "SO_T02_1", 71, 99);  // a code the prefecture list lacks
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(path, "取引事例(大規模工場用地)", 0);
    KAN_JireiIchiran::ZpfSetupSpd_T02(form.list);
    KAN_JireiIchiran::KanriBangou_Kensaku("", form.list, 0);
    auto& g = form.list;
    ASSERT_EQ(g.MaxRows(), 2);
    ASSERT_EQ(g.GetText(2, 1), longName);  // shown whole
    EXPECT_EQ(g.GetText(6, 1), "");        // 土地区分 0: no word
    EXPECT_EQ(g.GetText(6, 2), "借地権等");
    EXPECT_EQ(g.GetText(12, 1), "北九州市");  // the city name alone
    EXPECT_EQ(g.GetText(12, 2), "主の所在");  // no part at all: the summary's
    EXPECT_EQ(g.GetText(13, 1), "2023/04");
    EXPECT_EQ(g.GetText(45, 1), "");  // prefecture code 0
    EXPECT_EQ(g.GetText(45, 2), "");  // a code without a name
    EXPECT_EQ(g.GetText(34, 1), "0.0");  // a Null 幅員 is written as 0 (a column of one decimal)
    EXPECT_EQ(g.GetText(59, 1), "");  // a Null 基準容積率 shows nothing
    const std::string loc = "北九州市" + std::string(60 - 4, ' ');
    EXPECT_EQ(g.GetText(63, 1), std::string(40, 'L') + "000012000" + loc);
    EXPECT_EQ(g.GetText(64, 1), "工場" + std::string(18, ' ') + "000003000" + loc);
    EXPECT_EQ(g.GetText(65, 1), "000" + loc + std::string(40, 'L') + "000012");
}
