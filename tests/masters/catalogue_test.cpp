/*
 * Checks the fixed tables behind the master lists and the small functions that build and read
 * their rows, mostly without a form or a database. The catalogue gives a master its name, byte
 * width and layout; SetMasterSpec turns a master number into a list kind and text width and leaves
 * both in the shared pickState(). The tests compare these sources with a table written out here
 * and with one another, so that a change to one of them shows up. The last tests cover row
 * padding, reading a code back from a row, and the factor groups with their lot product.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "masters/factor_groups.h"
#include "masters/master_catalogue.h"
#include "masters/master_spec.h"
#include "masters/pick_rows.h"
#include "platform/text/cp932.h"

using namespace masters;

namespace {

// Both ends are included: range(141, 146) gives six numbers.
std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST(MasterCatalogue, HoldsAllRowsWithTheirLayouts) {
    ASSERT_EQ(MasterCatalogue().size(), 136u);
    EXPECT_EQ(catalogueRow(1)->name, "鑑定評価員");
    EXPECT_EQ(catalogueRow(50)->name, "種　　　　　　別");
    EXPECT_EQ(catalogueRow(27)->bytes, 148);
    EXPECT_EQ(catalogueRow(136)->name, "土地の種別(H28)");
    // Numbers outside 1 to 136 give a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_EQ(catalogueRow(0), nullptr);
    EXPECT_EQ(catalogueRow(137), nullptr);

    EXPECT_EQ(layoutOf(1), MasterLayout::Appraisers);
    EXPECT_EQ(layoutOf(59), MasterLayout::Lined);
    EXPECT_EQ(catalogueRow(59)->lines, 50);
    EXPECT_EQ(layoutOf(10), MasterLayout::Reading);
    EXPECT_EQ(layoutOf(14), MasterLayout::FreeText);
    EXPECT_EQ(layoutOf(111), MasterLayout::Lined);

    std::set<int> reading;
    // Collects the numbers from the catalogue itself, so that a reading master missing from the
    // expected ranges fails as much as one too many.
    for (const auto& row : MasterCatalogue())
        if (isReadingMaster(row.number)) reading.insert(row.number);
    std::set<int> expected;
    // The pairs are first and last number, both included; {85, 85} stands for a single master.
    for (auto r : {std::pair{9, 13}, {32, 35}, {56, 58}, {78, 80}, {85, 85}, {92, 92}, {112, 114},
                   {124, 127}, {132, 132}, {134, 135}})
        for (int n = r.first; n <= r.second; ++n) expected.insert(n);
    EXPECT_EQ(reading, expected);
    EXPECT_EQ(masterFileName(59), "MST_059.MDB");
    // The number is filled up to three digits but never cut, so four digits make a longer name.
    EXPECT_EQ(masterFileName(1001), "MST_1001.MDB");
}

// The kind and width table of the picker, grouped as (kind, length) -> numbers.
TEST(MasterSpec, MatchesTheListTable) {
    std::map<std::pair<int, int>, std::vector<int>> table = {
        {{1, 30}, {1}},
        {{2, 4}, {2, 4, 7, 59, 120}},
        {{2, 6}, {15, 21, 53, 65, 69, 70, 77, 82, 90}},
        {{2, 8}, {26}},
        {{2, 10}, {5, 22, 54, 55, 64, 76, 81, 91, 131}},
        {{2, 12}, {84}},
        {{2, 14}, {72}},
        {{2, 20}, {18, 23, 31, 44, 50, 52, 67, 68, 75, 93, 104, 121, 122, 136}},
        {{2, 30}, {20, 63}},
        {{2, 36}, {66}},
        {{3, 4}, {105}},
        {{3, 10}, {56, 61, 62}},
        // 57 is listed at the 14 bytes its field accepts.
        {{3, 14}, {57, 71}},
        {{3, 20}, {9, 10, 11, 25, 29, 34, 35, 36, 37, 38, 47, 48, 80, 86, 87, 88, 89, 94, 109, 112}},
        {{3, 24}, {106, 107}},
        {{3, 30}, {6, 14, 16, 30, 39, 58, 60, 78, 79, 85, 95, 97, 98, 99, 100, 101, 102, 103, 108, 117, 118, 119}},
        {{3, 36}, {73, 74}},
        {{3, 40}, {46, 49, 111, 116}},
        {{3, 50}, {8, 12, 13, 17, 19, 28, 32, 33, 40, 41, 42, 43, 45, 51, 92, 113, 114, 115}},
        {{3, 60}, {3, 24, 83, 96}},
        {{3, 90}, {110}},
        {{3, 100}, {123, 124, 125, 126, 127, 128, 129, 130, 132, 133, 134, 135}},
        {{3, 148}, {27}},
        {{4, 4}, {902}},
    };
    // Gathers the numbers tested, so the check after the loop can find a master that the table
    // forgot.
    std::set<int> seen;
    for (const auto& [spec, numbers] : table) {
        for (int n : numbers) {
            // The result lies in shared state that the next call overwrites, so it is read
            // straight after the call.
            KELMAR::SetMasterSpec(n);
            EXPECT_EQ(pickState().MasterKind, spec.first) << n;
            EXPECT_EQ(pickState().MasterTextLength, spec.second) << n;
            seen.insert(n);
        }
    }
    for (int n = 1; n <= 136; ++n) EXPECT_TRUE(seen.count(n)) << "master " << n << " not in the table";
    for (int n : range(141, 146)) {
        KELMAR::SetMasterSpec(n);
        // From 141 on the kind is the number itself and not one of the kinds 1 to 4.
        EXPECT_EQ(pickState().MasterKind, n);
        EXPECT_EQ(pickState().MasterTextLength, 20);
    }
    for (int n : {1001, 1003, 2001, 2005, 3001, 3004}) {
        KELMAR::SetMasterSpec(n);
        EXPECT_EQ(pickState().MasterKind, n);
        EXPECT_EQ(pickState().MasterTextLength, 60);
    }
    // The loop before ended with kind 3004 and length 60, so the zeros show that an unknown number
    // clears the old values instead of leaving them.
    for (int n : {0, 137, 140, 147, 901, 1004, 2006, -1}) {
        KELMAR::SetMasterSpec(n);
        EXPECT_EQ(pickState().MasterKind, 0) << n;
        EXPECT_EQ(pickState().MasterTextLength, 0) << n;
    }
}

// Every listed width is at least what the maintenance screen accepts, so no picked text is cut.
TEST(MasterSpec, NoMasterIsListedNarrowerThanItAccepts) {
    for (const auto& row : MasterCatalogue()) {
        // Master 1 has the Appraisers layout and a list kind of its own, so its width is not
        // compared.
        if (row.number == 1) continue;
        // Equal widths are enough: master 27 accepts 148 bytes and is listed at 148.
        EXPECT_GE(masterSpecOf(row.number).length, row.bytes) << row.number;
    }
}

TEST(PickRows, PadsCutsAndReadsBack) {
    EXPECT_EQ(paddedText("abc", 6), "abc   ");
    EXPECT_EQ(paddedText("abcdefgh", 4), "abcd");
    // 30 bytes hold 15 full-width characters.
    std::string longText;
    for (int i = 0; i < 20; ++i) longText += "字";
    std::string cut = paddedText(longText, 30);
    EXPECT_EQ(text::sjisLength(cut), 30u);
    // Twenty characters take 40 bytes in Shift-JIS and 15 of them fit into 30. In the UTF-8 string
    // each of these takes three bytes, hence 15 * 3.
    EXPECT_EQ(cut, longText.substr(0, 15 * 3));
    // A cut inside a double-byte character leaves a blank in its place.
    EXPECT_EQ(paddedText("a字字", 4), "a字 ");
    EXPECT_EQ(paddedText("", 3), "   ");

    EXPECT_EQ(codeColumn(7), "\t\t    7");
    // The column has five places and keeps the last five digits, so a six-digit code loses its
    // first.
    EXPECT_EQ(codeColumn(123456), "\t\t23456");
    EXPECT_EQ(codeColumn(12), "\t\t   12");
    EXPECT_EQ(rowCode(paddedText("東京都", 8) + codeColumn(13)), 13);
    EXPECT_EQ(rowText("河川敷   "), "河川敷");
    EXPECT_EQ(rowCode("abc"), 0);
    // The last five characters, not bytes: full-width text before the code never cuts into it.
    struct CodeCase {
        const char* row;
        // Each row tests the step back of five characters. In the second they are "101  ", and the
        // blanks after the number do no harm; in the last they are " 12号室", where reading stops at
        // the first character that is not a digit.
        double code;
    } codes[] = {{"東京都\t\t   13", 13}, {"市区町村\t\t  101  ", 101}, {"長い市区町村名\t\t 1101", 1101},
                 {"  12号室", 12}};
    for (const CodeCase& c : codes) EXPECT_EQ(rowCode(c.row), c.code) << c.row;
    EXPECT_EQ(leadingNumber(" 12abc"), 12);
    // The number must stand at the start, after blanks at most; otherwise the result is 0.
    EXPECT_EQ(leadingNumber("x12"), 0);
    // Full-width blanks at both ends are cut as well, while the blank inside stays.
    EXPECT_EQ(trimBlanks("　 a b　 "), "a b");
}

// The reading-order test of the pickers is the catalogue's カナ column, master by master.
TEST(MasterCatalogue, ReadingSortedMastersAreTheCatalogueRowsWithAReading) {
    // Two functions answer the same question. The range goes past both ends of the catalogue so
    // that they also agree on numbers without a row.
    for (int n = 0; n <= 140; ++n) EXPECT_EQ(isReadingMaster(n), SOU_SOUZO::IsReadingSortedMaster(n)) << n;
    struct Case { int n; bool master; };
    const Case cases[] = {{9, true}, {13, true}, {14, false}, {21, false}, {26, false}, {85, true}, {92, true},
                          {133, false}, {134, true}, {135, true}, {136, false}, {0, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(SOU_SOUZO::IsReadingSortedMaster(c.n), c.master) << c.n;
}

// The factor groups by name, and the 画地 product of report pages 6 and 13 and of the cards.
TEST(FactorGroups, NamesAndTheLotProduct) {
    // Blanks around a name, full-width ones included, are ignored, but the rest must match whole:
    // 交通 does not find 交通接近.
    struct Named {
        const char* text;
        int group;
    } names[] = {{"街路", 0}, {" 交通接近　", 1}, {"環境", 2}, {"画地", 3}, {"行政", 4}, {"その他", 5},
                 {"交通", -1}, {"自然", -1}, {"", -1}};
    for (const Named& n : names) EXPECT_EQ(FactorGroupOf(n.text), n.group) << n.text;

    // The total is the product of the factors 1 + p/100, as a percentage rounded to one decimal:
    // 10 and 10 give 1.1 × 1.1 = 1.21, so 21; -3 and -2 give 0.97 × 0.98 = 0.9506, so -4.9.
    struct Lot {
        std::vector<double> percents;
        double total;
    } lots[] = {{{}, 0},          {{5}, 5},           {{-3, -2}, -4.9},   {{10, 10}, 21},
                {{-100, 20}, -100}, {{2.5, -1.5}, 1}, {{33.33, 33.33}, 77.8}};
    for (const Lot& l : lots) {
        LotProduct p;
        for (double v : l.percents) p.add(v);
        // any() tells no lines at all from lines whose product comes to 0 percent.
        EXPECT_EQ(p.any(), !l.percents.empty());
        EXPECT_DOUBLE_EQ(p.total(), l.total) << l.percents.size();
    }
    // The cards' product: a product of 0 counts as none and the next line starts afresh.
    const Lot restarted[] = {{{-100}, 0}, {{-100, -5}, -5}, {{-100, 20}, 20}, {{-5, -100}, 0}, {{-3, -2}, -4.9}};
    // With -100 the product becomes 0. Here that gives 0 instead of -100, and a following 20
    // counts alone as 20, where the other mode stays at -100.
    for (const Lot& l : restarted) {
        LotProduct p(LotProduct::AfterZero::Restarts);
        for (double v : l.percents) p.add(v);
        EXPECT_DOUBLE_EQ(p.total(), l.total) << l.percents.size();
    }
}
