// What the income and cost pages read of the case stores: the pick-list lines and their keys, the
// copies of a master, an income case and a development case, and the
// old-format income case lists.
#include <gtest/gtest.h>

#include "core/base/general.h"
#include "case_store_fixture.h"
#include "sheets/case_sources.h"

namespace {

using P = std::pair<double, double>;

// Adds nothing to the shared fixture; the tests rely on its put helpers and on starting with no
// case files in the folder.
class CaseSources : public CaseStoreSheetTest {};

// The order matters: every NoFile check runs before putDirectMaster creates the direct-method
// store. From then on the same kind of lookup with an unknown number gives NotFound instead.
TEST_F(CaseSources, MissingFilesAreToldApartFromMissingKeys) {
    EXPECT_EQ(sheets::readDirectMaster("A", 1).state, sheets::SourceState::NoFile);
    EXPECT_EQ(sheets::readIndirectCase("A", 1).state, sheets::SourceState::NoFile);
    EXPECT_EQ(sheets::readDevelopmentCase("A", 1).state, sheets::SourceState::NoFile);
    // With no file the list functions give a result that tests false, not an empty list.
    EXPECT_FALSE(sheets::directMasterListLines({1, 3}));
    EXPECT_FALSE(sheets::developmentListLines(0));
    EXPECT_EQ(sheets::LOAD_SO_S02({2, 3}).outcome, sheets::IncomeListOutcome::NoFile);
    putDirectMaster("M", 1, 3, "L-1", {{P{6, 0}, 5}});
    EXPECT_EQ(sheets::readDirectMaster("M", 2).state, sheets::SourceState::NotFound);
    const auto m = sheets::readDirectMaster("M", 1);
    ASSERT_EQ(m.state, sheets::SourceState::Found);
    EXPECT_EQ(m.c.value(6, 0), 5);
    // A value row that was never written reads as no value, not as 0.
    EXPECT_FALSE(m.c.value(6, 1));
}

// The pair {1, 3} selects freehold masters and {2, 3} leasehold ones, so a master of land kind 3
// belongs to both lists. Of the five masters, 東京マスタ and 更地のみ make the first list, 借地のみ and 東京マスタ
// the second.
TEST_F(CaseSources, DirectMasterListByLandKindAndItsKeys) {
    // The value at (1, 3) is the municipality code that orders the lines; it differs between
    // masters so that the order can be checked.
    auto rows = [](double pref, double city) {
        return std::map<P, double>{{P{1, 2}, pref}, {P{1, 3}, city}, {P{1, 4}, 1}, {P{1, 5}, 0}};
    };
    putDirectMaster("東京マスタ", 12, 3, "中央-1", rows(13, 101));
    putDirectMaster("更地のみ", 3, 1, "中央-2", rows(13, 100));
    putDirectMaster("借地のみ", 4, 2, "中央-3", rows(13, 100));
    // Land kind 3 would fit both lists; the large-factory flag 1 alone keeps this master out.
    putDirectMaster("大規模", 5, 3, "中央-4", rows(13, 100), 1);
    // Also of kind 3, but with only the (1, 2) row of the four, so neither list shows it.
    putDirectMaster("行不足", 6, 3, "中央-5", {{P{1, 2}, 13}});

    const auto freehold = sheets::directMasterListLines({1, 3});
    ASSERT_TRUE(freehold);
    ASSERT_EQ(freehold->size(), 2u);  // ordered by municipality code: 100 before 101
    const auto k = sheets::directMasterLineKey((*freehold)[1]);
    EXPECT_EQ(k.landNumber, "中央-1");
    EXPECT_EQ(k.name, "東京マスタ");
    EXPECT_EQ(k.number, 12);
    // Positions count Shift JIS bytes: the full-width dash takes 2 and the number is right-aligned
    // in 6, so 12 has four spaces before it.
    EXPECT_EQ(QvGlobal::MidSjisBytes((*freehold)[1], 63, 8), "－    12");
    EXPECT_EQ(sheets::directMasterLineKey((*freehold)[0]).name, "更地のみ");

    const auto leasehold = sheets::directMasterListLines({2, 3});
    ASSERT_EQ(leasehold->size(), 2u);
    EXPECT_EQ(sheets::directMasterLineKey((*leasehold)[0]).name, "借地のみ");
}

TEST_F(CaseSources, DevelopmentListLinesAndKeys) {
    putDevelopmentCase("造成Ａ", 1'234'567, {{"一般大規模区分", 0}, {"事例番号", "市-"}, {"印刷用所在", "○○市△△"}},
                       {{P{1, 4}, 8}});
    // In Shift JIS this name is 30 + 7 x 2 = 44 bytes; the cut at 40 leaves the x's and five of
    // the seven characters.
    putDevelopmentCase(std::string(30, 'x') + "長い名前の事例", 2, {{"一般大規模区分", 0}}, {});
    putDevelopmentCase("大規模", 3, {{"一般大規模区分", 1}}, {});
    const auto lines = sheets::developmentListLines(0);
    ASSERT_TRUE(lines);
    // The case written second comes first, so the indexes below do not follow the order of
    // writing.
    ASSERT_EQ(lines->size(), 2u);
    // A seven-digit number keeps its last six digits, and picking the line looks that number up.
    const auto a = sheets::developmentLineKey((*lines)[1]);
    EXPECT_EQ(a.name, "造成Ａ");
    EXPECT_EQ(a.number, 234'567);
    // The case number is padded to 20 bytes (市- is 3, plus 17 spaces), and the 8 is the value
    // stored at (1, 4).
    EXPECT_NE((*lines)[1].find("（市-" + std::string(17, ' ') + "－     8）  ○○市△△"), std::string::npos);
    // A name longer than 40 bytes is cut there.
    EXPECT_EQ(sheets::developmentLineKey((*lines)[0]).name, std::string(30, 'x') + "長い名前の");
    // The argument is matched with 一般大規模区分: 1 finds just the large-factory case that list 0 left
    // out.
    EXPECT_EQ(sheets::developmentListLines(1)->size(), 1u);
}

TEST_F(CaseSources, IndirectCaseFieldsAndCardValues) {
    // 時点修正 is left out of the fields on purpose, so its column stays Null in the inserted row.
    putOldIncomeCase(2, "間接", 7, {{"土地区分", 3}, {"純収益", 2000}, {"修正後純収益率", 0.9}, {"事情補正", 105}},
                     {{{"SO_S02_6", 32}, 1500}, {{"SO_S02_4", 0}, 5.5}});
    const auto c = sheets::readIndirectCase("間接", 7);
    ASSERT_EQ(c.state, sheets::SourceState::Found);
    EXPECT_EQ(c.fields.at("純収益"), 2000);
    EXPECT_EQ(c.fields.at("時点修正"), 0);  // Null reads as 0
    EXPECT_EQ(c.value("SO_S02_6", 32), 1500);
    EXPECT_EQ(c.value("SO_S02_4", 0), 5.5);
    // Unlike a Null field, a card value with no row stays absent.
    EXPECT_FALSE(c.value("SO_S02_4", 4));
    EXPECT_EQ(sheets::readIndirectCase("間接", 8).state, sheets::SourceState::NotFound);
}

TEST_F(CaseSources, IncomeCaseListsByLandKind) {
    // On form SO_S02_6, control 9 supplies the list's price and control 10 its unit price.
    putOldIncomeCase(2, "A", 1, {{"土地区分", 1}, {"事例名", "公示"}, {"事例番号", 12}}, {{{"SO_S02_6", 9}, 1234567}});
    // The stored 0 at control 10 must show as "0", in contrast to case A, which has no such row.
    putOldIncomeCase(2, "B", 2, {{"土地区分", 3}}, {{{"SO_S02_6", 10}, 0}});
    putOldIncomeCase(2, "C", 3, {{"土地区分", 2}});
    const auto freehold = sheets::LOAD_SO_S02({1, 3});
    ASSERT_EQ(freehold.outcome, sheets::IncomeListOutcome::Rows);
    ASSERT_EQ(freehold.rows.size(), 2u);
    EXPECT_EQ(freehold.rows[0].caseLabel, "公示－12");
    EXPECT_EQ(freehold.rows[0].price, "1,234,567");
    EXPECT_EQ(freehold.rows[0].unitPrice, "");  // no value: empty, not 0
    EXPECT_EQ(freehold.rows[1].caseLabel, "");  // neither name nor number
    EXPECT_EQ(freehold.rows[1].unitPrice, "0");
    const auto leasehold = sheets::LOAD_SO_S02({2, 3});
    ASSERT_EQ(leasehold.rows.size(), 2u);
    EXPECT_EQ(leasehold.rows[0].name, "B");
    EXPECT_EQ(leasehold.rows[1].name, "C");
    EXPECT_EQ(leasehold.rows[1].number, 3);
}

// The steps build on one another: the file is first without cases, then holds one case of the
// wrong land kind.
TEST_F(CaseSources, IncomeCaseListOutcomes) {
    // The database is created directly because putOldIncomeCase would insert a case as well.
    store::createDatabase(inFile("SO_S02.MDB"), cases::oldIncomeDatabase(2));
    EXPECT_EQ(sheets::LOAD_SO_S02({2, 3}).outcome, sheets::IncomeListOutcome::EmptyMaster);
    putOldIncomeCase(2, "A", 1, {{"土地区分", 1}});
    EXPECT_EQ(sheets::LOAD_SO_S02({2, 3}).outcome, sheets::IncomeListOutcome::NoCaseOfKind);
    // Kind 1 goes to SO_S01.MDB, so case A of the other file cannot appear. Here both prices come
    // from fields of the main table, not from card values.
    putOldIncomeCase(1, "旧", 4, {{"土地区分", 3}, {"事例名", "旧直接"}, {"収益価格１", 5000000}, {"収益価格２", 50000}});
    const auto old = sheets::LOAD_SO_S01({1, 3});
    ASSERT_EQ(old.rows.size(), 1u);
    // With a name but no case number the label has no joining dash.
    EXPECT_EQ(old.rows[0].caseLabel, "旧直接");
    EXPECT_EQ(old.rows[0].price, "5,000,000");
    EXPECT_EQ(old.rows[0].unitPrice, "50,000");
}

}  // namespace
