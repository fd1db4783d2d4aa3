/*
 * Reads back which cases the report pages adopt and which standard lands adopt them, and checks
 * the table that says which page and slot each reader uses. The tests write a land registry and
 * one or more pages, then ask for a kind of case and compare content and order. Results follow the
 * order of the pages, with repeated cases and lands dropped. The rental kind goes one step
 * further, from adopted income cards to the cases those cards name. The last test holds the
 * in-memory sort against the database's own ordering.
 */
#include "caselist/adopted_slots.h"
#include "caselist/list_support.h"
#include "caselist_fixture.h"

using namespace caselist_test;

namespace {

void landRegistry(const std::string& path, std::vector<std::pair<std::string, int>> lands) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 30), Dbl("宅地区分")}, {"標準地番号"}));
    for (auto& [l, c] : lands) db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {l, c});
}

// The land is held as a bare pointer, so the text it points to must outlive the vector of slots;
// literals do, and so must any string whose c_str() is used.
struct Filled {
    const char* land;
    int textIndex, numberIndex;
    std::string name;
    double number;
};

void sheet(const std::string& path, std::vector<Filled> slots) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 30), Dbl("算定方法")}, {"標準地番号"}));
    db.createTable(table("文字テーブル", {Txt("標準地番号", 30), Dbl("頁番号"), Dbl("値番号"), Txt("値", 255)},
                         {"標準地番号", "頁番号", "値番号"}));
    db.createTable(table("実数テーブル", {Txt("標準地番号", 30), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                         {"標準地番号", "頁番号", "値番号"}));
    for (const Filled& f : slots) {
        // A land may fill several slots but has one row in the main table, so repeats are ignored.
        // Each land gets method 1; a test that needs another one changes it afterwards.
        db.execute("INSERT OR IGNORE INTO 主テーブル VALUES (?, 1)", {f.land});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {f.land, f.textIndex, f.name});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {f.land, f.numberIndex, f.number});
    }
}

}  // namespace

class AdoptedSlots : public CaseListTest {
protected:
    // Joins each case into "name-number" so that order and content are compared together. A case
    // without a name starts with the hyphen: an empty name with number 7 becomes "-7".
    std::vector<std::string> adopted(const std::string& kind) {
        std::vector<std::string> names;
        std::vector<double> numbers;
        const int n = Sou_jirei::GetAdoptedJirei(kind, names, numbers);
        EXPECT_EQ(n, static_cast<int>(names.size()));
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(names[i] + "-" + caselist::numberText(numbers[i]));
        return out;
    }
};

TEST_F(AdoptedSlots, TheTableKeepsTheReadersApart) {
    using namespace caselist;
    // Joins the page files in the order the table gives them, because that order decides the order
    // of the cases and lands found later.
    auto files = [](const std::string& kind, AdoptionReader r, int cls = -1) {
        std::string out;
        for (const AdoptionPage* p : adoptionPages(kind, r, cls)) out += std::string(out.empty() ? "" : ",") + p->file;
        return out;
    };
    // SO_33 is read when lands are looked up, cases are marked or keys change, but not when the
    // adopted cases are listed or selected. The golf course test below relies on this difference.
    EXPECT_EQ(files("取引事例(ゴルフ場用地)", ReadsAdopted), "SO_32.MDB,SO_34.MDB");
    EXPECT_EQ(files("取引事例(ゴルフ場用地)", ReadsLands), "SO_32.MDB,SO_33.MDB,SO_34.MDB");
    EXPECT_EQ(files("取引事例(ゴルフ場用地)", ReadsMark), "SO_33.MDB,SO_34.MDB");
    EXPECT_EQ(files("取引事例(ゴルフ場用地)", ReadsSelect), "SO_32.MDB,SO_34.MDB");
    EXPECT_EQ(files("取引事例(ゴルフ場用地)", ReadsKeyChange), "SO_32.MDB,SO_33.MDB,SO_34.MDB");
    EXPECT_EQ(files("(新書式)純収益算定・直接法", ReadsList), "SO_04.MDB");
    EXPECT_EQ(files("(新書式)純収益算定・直接法", ReadsMark, 1), "SO_18.MDB,SO_27.MDB");
    EXPECT_EQ(files("造成", ReadsAdopted), "SO_05.MDB,SO_19.MDB");
    EXPECT_EQ(files("賃貸", ReadsSelect), "SO_04.MDB");
    // The second page is picked by its position. Its first slot is 1/1, whereas SO_18 holds the
    // indirect case in slot 2/10.
    const AdoptionPage* s27 = adoptionPages("(大規模工場用地)収益事例マスタ(間接法)", ReadsAdopted)[1];
    EXPECT_EQ(std::string(s27->file), "SO_27.MDB");
    EXPECT_EQ(s27->slots[0].text, 1);
    EXPECT_EQ(s27->slots[0].number, 1);
    // The same rental chain leads to different databases depending on the reader, so the reader
    // must always be passed along.
    EXPECT_EQ(std::string(rentalChain("賃貸", ReadsAdopted)->file), "SO_S01.MDB");
    EXPECT_EQ(std::string(rentalChain("賃貸", ReadsList)->file), "Qv_SO_S01.MDB");
    EXPECT_EQ(adoptedKind("(一般)公示地・基準地カード(工業地)")->listLandClasses, std::vector<int>{3});
    // An unknown kind yields a null pointer, which a caller has to test before using the entry.
    EXPECT_EQ(adoptedKind("取引事例(公示)"), nullptr);
}

TEST_F(AdoptedSlots, AdoptedCasesComeOncePageByPage) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 1}, {"0002", 1}, {"0003", 1}});
    // Within a page the cases come sorted by name, so SO_03 gives the nameless 7, then B, then C.
    // SO_11 adds A and U after them, and its B 2 is dropped as already listed.
    sheet(inFile("SO_03.MDB"), {{"0001", 1, 1, "B", 2},
                                {"0003", 7, 25, "B", 2},    // a second land: once
                                {"0001", 4, 13, "C", 3000000000.0},  // beyond 32 bits: kept whole
                                {"0002", 10, 37, "", 7},    // no name, a number: an adoption
                                {"0002", 13, 49, "", 0},    // nothing in the slot
                                {"0009", 1, 1, "U", 1},     // land not registered
                                {"0002", 2, 2, "D", 4}});   // not a slot
    sheet(inFile("SO_11.MDB"), {{"0001", 4, 12, "A", 1}, {"0002", 7, 23, "B", 2}, {"0003", 1, 1, "U", 1}});
    // The second page's own cases follow the first page's, even when they sort first; a case an
    // unregistered land adopts first is still listed once a registered one adopts it.
    EXPECT_EQ(adopted("取引事例(一般の標準地)"), (std::vector<std::string>{"-7", "B-2", "C-3000000000", "A-1", "U-1"}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(AdoptedSlots, GolfCasesOfThePageOfTheDevelopmentMethodOnlyNameTheirLands) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 6}, {"0002", 6}});
    sheet(inFile("SO_32.MDB"), {{"0002", 4, 11, "G", 1}});
    sheet(inFile("SO_33.MDB"), {{"0001", 4, 12, "H", 2}});
    sheet(inFile("SO_34.MDB"), {{"0001", 7, 23, "G", 1}});
    EXPECT_EQ(adopted("取引事例(ゴルフ場用地)"), (std::vector<std::string>{"G-1"}));
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(ゴルフ場用地)", "H", 2), "0001");
    // Lands follow the page order and not their own numbers: 0002 adopts G on SO_32, and 0001 does
    // so only on SO_34.
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(ゴルフ場用地)", "G", 1), "0002,0001");
    std::vector<std::string> names;
    std::vector<double> numbers;
    std::map<std::pair<std::string, double>, std::string> lands;
    EXPECT_EQ(Sou_jirei::GetAdoptedJireiWithLands("取引事例(ゴルフ場用地)", names, numbers, lands), 1);
    EXPECT_EQ(names, std::vector<std::string>{"G"});
    EXPECT_EQ(lands.at({"G", 1.0}), "0002,0001");
    EXPECT_EQ(lands.at({"H", 2.0}), "0001");  // adopted only on SO_33: named, not listed
}

TEST_F(AdoptedSlots, LandsOfACaseInPageOrderEachOnce) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 1}, {"0002", 1}, {"0003", 1}});
    // The name contains a quote and the other case is called just "O", the part before that quote,
    // so a name cut off at the quote would find the wrong lands.
    const std::string name = "O'Brien 1";
    sheet(inFile("SO_03.MDB"), {{"0003", 1, 1, name, 12}, {"0001", 4, 13, name, 12}, {"0001", 7, 25, name, 12},
                                {"0003", 10, 37, "O", 12}});
    // 0002 only on the second page; 0001 on both pages is named once; 0009 is not registered.
    sheet(inFile("SO_11.MDB"), {{"0002", 1, 1, name, 12}, {"0001", 1, 1, name, 12}, {"0009", 4, 12, name, 12}});
    // SO_03 gives 0001 and 0003 in land order although 0003 was written first; SO_11 then adds
    // 0002, while its 0001 is already named.
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", name, 12.0), "0001,0003,0002");
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", "O", 12), "0003");
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", name, 13), "");
    // The whole kind at once gives every case the same text.
    const auto all = Sou_jirei::AdoptingStandardLandsByCase("取引事例(一般の標準地)");
    EXPECT_EQ(all.at({name, 12.0}), "0001,0003,0002");
    EXPECT_EQ(all.at({"O", 12.0}), "0003");
    EXPECT_EQ(all.count({name, 13.0}), 0u);
    // And with the adopted cases, in one pass: the same keys in the same order, the same lands.
    std::vector<std::string> names;
    std::vector<double> numbers;
    std::map<std::pair<std::string, double>, std::string> lands;
    const int n = Sou_jirei::GetAdoptedJireiWithLands("取引事例(一般の標準地)", names, numbers, lands);
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(names[i] + "-" + caselist::numberText(numbers[i]));
    // The combined call must not differ from the two separate ones, neither in the order of the
    // cases nor in the lands given for each.
    EXPECT_EQ(keys, adopted("取引事例(一般の標準地)"));
    EXPECT_EQ(lands, all);
}

TEST_F(AdoptedSlots, NumbersMatchAsStored) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 1}, {"0002", 1}, {"0003", 1}});
    // Printed into the query these would read "1.23457e+06" or lose their fraction.
    sheet(inFile("SO_03.MDB"), {{"0001", 1, 1, "N", 1234567}, {"0002", 1, 1, "N", 12.5}, {"0003", 1, 1, "N", 3000000000.0}});
    // 1234568 and 12 stand in no slot. They are near misses, one too high and one without its
    // fraction, and must find no land.
    const struct {
        double asked;
        const char* lands;
    } cases[] = {{1234567, "0001"}, {1234568, ""}, {12.5, "0002"}, {12, ""}, {3000000000.0, "0003"}};
    for (const auto& c : cases) EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", "N", c.asked), c.lands) << c.asked;
    EXPECT_EQ(adopted("取引事例(一般の標準地)"), (std::vector<std::string>{"N-12.5", "N-1234567", "N-3000000000"}));
}

TEST_F(AdoptedSlots, LargeFactoryIndirectCasesReadTheFirstSlotOfTheResidualPage) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 4}});
    // Each page also has a case in the slot that only the other page uses. X and Y must therefore
    // not appear, which shows that the slots are looked up page by page.
    sheet(inFile("SO_18.MDB"), {{"0001", 2, 10, "I", 1}, {"0001", 1, 1, "X", 9}});
    sheet(inFile("SO_27.MDB"), {{"0001", 1, 1, "J", 2}, {"0001", 2, 10, "Y", 9}});
    EXPECT_EQ(adopted("(大規模工場用地)収益事例マスタ(間接法)"), (std::vector<std::string>{"I-1", "J-2"}));
    EXPECT_EQ(adopted("(一般)純収益算定・直接法"), adopted("(新書式)純収益算定・直接法"));
}

TEST_F(AdoptedSlots, RentalCasesThroughTheIncomeCardsWithoutRegistry) {
    landRegistry(inFile("SO_02.MDB"), {{"0001", 1}});
    // Card D'1 is adopted by a land outside the registry and still leads to its rental case, so R
    // 5 comes first, from SO_04, before the cards of SO_12.
    sheet(inFile("SO_04.MDB"), {{"0009", 1, 1, "D'1", 1}});  // not registered: the chain does not ask
    sheet(inFile("SO_12.MDB"), {{"0001", 1, 1, "E", 2}});
    {
        auto db = keyValueDb(inFile("SO_S01.MDB"), {});
        db.execute("INSERT INTO 主テーブル VALUES ('D''1', 1)");
        db.execute("INSERT INTO 主テーブル VALUES ('E', 2)");
        // On the card page SO_S01_2 the name places 0, 2 and 5 go with the number places 0, 14 and
        // 28. Card E therefore names Q 3 and then R 5, which D'1 has already given; Z is on
        // another card page and is not read.
        text(db, "D'1", 1, "SO_S01_2", 0, "R");
        number(db, "D'1", 1, "SO_S01_2", 0, 5);
        text(db, "D'1", 1, "SO_S01_2", 2, "");
        number(db, "D'1", 1, "SO_S01_2", 14, 0);  // an empty slot
        text(db, "E", 2, "SO_S01_2", 5, "R");
        number(db, "E", 2, "SO_S01_2", 28, 5);  // the same rental case again: once
        text(db, "E", 2, "SO_S01_2", 2, "Q");
        number(db, "E", 2, "SO_S01_2", 14, 3);
        text(db, "E", 2, "SO_S01_1", 0, "Z");  // another card page
        number(db, "E", 2, "SO_S01_1", 0, 9);
    }
    EXPECT_EQ(adopted("賃貸"), (std::vector<std::string>{"R-5", "Q-3"}));
}

TEST_F(AdoptedSlots, NoRegistryOrAnUnknownKind) {
    EXPECT_EQ(adopted("取引事例(一般の標準地)"), std::vector<std::string>{});
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", "A", 1), "");
    EXPECT_TRUE(ui.messages().empty());
    // The registry is put in place first, so the message can only be due to the kind. It comes
    // once for each of the two calls, which is why it is answered twice.
    landRegistry(inFile("SO_02.MDB"), {{"0001", 1}});
    ui.answerMsgBox("事例の種類を選択してください！", forms::vbOK);
    EXPECT_EQ(adopted("取引事例(公示)"), std::vector<std::string>{});
    ui.answerMsgBox("事例の種類を選択してください！", forms::vbOK);
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("その他", "A", 1), "");
    EXPECT_TRUE(ui.pending().empty());
}

// Sorting the slots in memory gives the query's rows and order, also where the collation ties
// names that differ (case, width) and where equal rows stand on different lands.
TEST_F(AdoptedSlots, SlotsSortedInMemoryAsTheQuerySortsThem) {
    using namespace caselist;
    // Several names differ only in case or width, which the collation may treat as equal, and the
    // lands are out of order, so the order of insertion cannot pass for a sorted one.
    const std::vector<std::string> names = {"b", "A", "Ａ", "a", "ｂ", "", "Ｂ1", "b1", "あ", "ア"};
    const std::vector<std::string> lands = {"0009", "0003", "0107", "0001", "0050", "0002"};
    const AdoptionPage five{"SO_03.MDB", {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}}, ReadsSelect};
    // Two slots sharing a text value number are read with one select each.
    const AdoptionPage shared{"SO_03.MDB", {{1, 1}, {1, 13}, {7, 25, "基準地"}, {10, 37}}, ReadsSelect};
    std::vector<Filled> rows;
    int i = 0;
    for (const std::string& land : lands)
        for (auto [t, n] : std::vector<std::pair<int, int>>{{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}}) {
            // Six lands with five slots make 30 rows. Multiplying by 7 runs through all ten names
            // and by 5 through the numbers 0, 2, 1, so each name meets each number once: row 0 is
            // "b" with 0, row 1 is "b1" with 2. The pointer stays valid because land refers to the
            // element in lands and is not a copy.
            rows.push_back({land.c_str(), t, n, names[static_cast<std::size_t>(i * 7 % 10)], static_cast<double>(i * 5 % 3)});
            ++i;
        }
    sheet(inFile("SO_03.MDB"), rows);
    auto db = dao::Database::open(inFile("SO_03.MDB"));
    // A slot with a name and no number, and a land of the other method.
    db.execute("UPDATE 実数テーブル SET 値 = NULL WHERE 標準地番号 = '0050' AND 値番号 = 25");
    // With one land on method 2, methods 1 and 2 both have rows to sort. Method 0 belongs to no
    // land here and still has to return rows.
    db.execute("UPDATE 主テーブル SET 算定方法 = 2 WHERE 標準地番号 = '0003'");
    // The land is part of the text, so rows whose names tie are also compared by the order in
    // which their lands come.
    auto shown = [](const std::vector<caselist::Adoption>& v) {
        std::string out;
        for (const caselist::Adoption& a : v) out += a.land + "|" + a.name + "|" + numberText(a.number) + "|" + a.cls + "\n";
        return out;
    };
    for (const AdoptionPage* p : {&five, &shared})
        for (int method : {0, 1, 2}) {
            // The query's result is the yardstick for the in-memory sort. The check for emptiness
            // keeps two empty results from counting as agreement.
            const auto sorted = readAdoptionsSorted(db, *p, method);
            EXPECT_EQ(shown(sorted), shown(readAdoptions(db, *p, method))) << p->slots.size() << " slots, method " << method;
            EXPECT_FALSE(sorted.empty());
        }
}
