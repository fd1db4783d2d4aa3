// The check-sheet answers of one land: the leasehold groups by the land's mode, the registry dates,
// answers from the report pages, and what a missing database answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "print/checks/page_status.h"
#include "sheets/page_fixture.h"
#include "store/title_page.h"

namespace {

using namespace SO_KEISAN;

class PageStatus : public sheet_testing::SheetFixture {
protected:
    void title(const std::string& phone) {
        const std::string path = SOU_SOUZO::TitlePagePath();
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO01Database(path);
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
        db.execute("INSERT INTO 主テーブル (頁番号, 所在地１, 名称１, 電話番号) VALUES (1, '千代田区', '鑑定所', ?)", {phone});
    }
    void date(const std::string& land, int era, int y, const std::string& name, double year, double month, double day) {
        putRow("SO_02", "文字テーブル", land, 1, era, name);
        putRow("SO_02", "実数テーブル", land, 1, y, year);
        putRow("SO_02", "実数テーブル", land, 1, y + 1, month);
        putRow("SO_02", "実数テーブル", land, 1, y + 2, day);
    }
    static std::vector<int> range(const PageStatusArray& a, int from, int to) {
        return std::vector<int>(a.begin() + from, a.begin() + to + 1);
    }
};

TEST_F(PageStatus, LeaseholdGroupsFollowTheMode) {
    title("03-1234");
    for (const auto& [land, mode] : {std::pair{"A", 1}, std::pair{"I", 2}, std::pair{"N", 0}}) addLand(1, land, 1, mode);
    SetPageStatusIppan("A");
    EXPECT_EQ(PageStatusIppan[14], 0);   // no ratio entered: no answer
    EXPECT_EQ(range(PageStatusIppan, 15, 20), std::vector<int>(6, 2));
    EXPECT_EQ(range(PageStatusIppan, 21, 24), std::vector<int>(4, 3));
    SetPageStatusIppan("I");
    EXPECT_EQ(range(PageStatusIppan, 14, 20), std::vector<int>(7, 3));
    EXPECT_EQ(PageStatusIppan[21], 0);
    EXPECT_EQ(range(PageStatusIppan, 22, 24), std::vector<int>(3, 2));
    SetPageStatusIppan("N");   // mode 0: both groups answered; so is a land without a registry row
    EXPECT_EQ(CountPageStatus(PageStatusIppan, kPageStatusNotRequired), 0);
    EXPECT_EQ(PageStatusIppan[1], 1);
    EXPECT_EQ(PageStatusIppan[25] + PageStatusIppan[26], 0);
    // Items 5, 6, 14 and 21 compare values both forms print from one stored value: never 2, and with
    // nothing entered no answer at all.
    for (int n : {5, 6, 14, 21}) EXPECT_EQ(PageStatusIppan[n], 0) << n;
    SetPageStatusDaikibo("I");
    EXPECT_EQ(range(PageStatusDaikibo, 14, 20), std::vector<int>(7, 3));
}

TEST_F(PageStatus, MissingRegistryAndTitle) {
    SetPageStatusIppan("A");
    EXPECT_EQ(PageStatusIppan[1], 2);   // no title page
    EXPECT_EQ(CountPageStatus(PageStatusIppan, kPageStatusNone), 25);   // items 2-26 unanswered
    title("");
    addLand(1, "A", 1, 0);
    SetPageStatusIppan("A");
    EXPECT_EQ(PageStatusIppan[1], 2);   // no telephone number
    title("03");
    SetPageStatusIppan("A");
    EXPECT_EQ(PageStatusIppan[1], 1);
}

TEST_F(PageStatus, RegistryDates) {
    addLand(1, "A", 1, 0);
    struct Row {
        bool survey, issue;
        double surveyDay, issueDay;
        int want;
    } rows[] = {
        {true, true, 1, 5, 1},
        {true, true, 5, 5, 2},
        {true, true, 9, 5, 2},
        // With a date not entered the order is no answer (compared as text it sorted first and said yes).
        {false, true, 0, 5, 0},
        {true, false, 1, 0, 0},
        {false, false, 0, 0, 0},
    };
    for (const Row& r : rows) {
        std::filesystem::remove(SOU_SOUZO::RegistryPath());
        addLand(1, "A", 1, 0);
        if (r.survey) date("A", 7, 9, "令和", 5, 4, r.surveyDay);
        if (r.issue) date("A", 6, 5, "令和", 5, 4, r.issueDay);
        date("A", 4, 2, "令和", 5, 4, 3);
        SetPageStatusIppan("A");
        EXPECT_EQ(PageStatusIppan[2], r.want) << r.survey << r.issue << r.surveyDay;
        EXPECT_EQ(PageStatusIppan[3], !r.issue ? 0 : r.issueDay > 3 ? 1 : 2);
    }
}

TEST_F(PageStatus, AnswersFromThePages) {
    title("03");
    addLand(1, "A", 1, 0);
    putRow("SO_03", "実数テーブル", "A", 1, 62, -5.0);   // a negative price counts as entered
    putRow("SO_05", "メモテーブル", "A", 1, 2, "適用できない");
    putHead("SO_04", "A");
    putRow("SO_07", "文字テーブル", "A", 1, 36, "＋1.0%");
    putRow("SO_07", "実数テーブル", "A", 1, 49, 1.0);
    putRow("SO_07", "実数テーブル", "A", 1, 50, 0.0);   // the half-year's rate, typed 0.0
    putRow("SO_08", "実数テーブル", "A", 1, 7, 1000.0);   // the unit value is missing
    putRow("SO_14", "メモテーブル", "A", 1, 2, "評価できない");
    for (int box : {0, 2, 5, 8}) putRow("SO_09", "実数テーブル", "A", 2, box, 1.0);
    SetPageStatusIppan("A");
    EXPECT_EQ(range(PageStatusIppan, 7, 13), std::vector<int>({1, 1, 2, 2, 2, 2, 1}));
    // The reason alone answers 15-17, without SO_11 … SO_13; ヌ is missing on the conditions page.
    EXPECT_EQ(range(PageStatusIppan, 15, 20), std::vector<int>({1, 1, 1, 2, 2, 2}));
    putRow("SO_09", "実数テーブル", "A", 1, 1, 30000.0);
    SetPageStatusIppan("A");
    EXPECT_EQ(PageStatusIppan[20], 1);
    EXPECT_EQ(CountPageStatus(PageStatusIppan, kPageStatusNo), 10);

    // The large-factory conditions page also takes its check box for ヌ.
    for (int box : {0, 2, 5, 8, 10}) putRow("SO_24", "実数テーブル", "A", 2, box, 1.0);
    SetPageStatusDaikibo("A");
    EXPECT_EQ(PageStatusDaikibo[20], 1);
}

TEST_F(PageStatus, GolfSeries) {
    title("03");
    addLand(1, "G", 5, 1);
    putRow("SO_32", "メモテーブル", "G", 1, 13, "理由");
    putRow("SO_36", "実数テーブル", "G", 1, 1, 12000.0);
    putRow("SO_37", "実数テーブル", "G", 1, 33, 5000.0);
    SetPageStatusGolf("G");
    EXPECT_EQ(range(PageStatusGolf, 5, 13), std::vector<int>({0, 0, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_EQ(range(PageStatusGolf, 14, 26), std::vector<int>(13, 0));   // no leasehold items
}

// An item that asks whether two forms agree on a figure is worked out from the one stored value
// they both print: entered, they agree; not entered, both print blank and the item has no answer
// (neither word circled, and the print's check names it), in each series.
TEST_F(PageStatus, AnAgreementOfTwoBlanksIsNoAnswer) {
    title("03");
    struct Case {
        const char* series;
        int kind;
        int item;
        const char* page;
        int value;
    } const cases[] = {
        {"general", 1, 5, "SO_06", 1},  {"general", 1, 6, "SO_08", 8},  {"general", 1, 14, "SO_15", 2},
        {"general", 1, 21, "SO_10", 2}, {"factory", 4, 5, "SO_20", 1},  {"factory", 4, 6, "SO_22", 8},
        {"factory", 4, 14, "SO_30", 2}, {"factory", 4, 21, "SO_25", 2}, {"golf", 6, 5, "SO_38", 7},
        {"golf", 6, 6, "SO_38", 8},
    };
    int land = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.series) + " item " + std::to_string(c.item));
        const std::string number = "L" + std::to_string(++land);
        addLand(land, number, c.kind, 0);
        auto answer = [&] {
            if (c.kind == 6) {
                SetPageStatusGolf(number);
                return PageStatusGolf[std::size_t(c.item)];
            }
            if (c.kind == 4) {
                SetPageStatusDaikibo(number);
                return PageStatusDaikibo[std::size_t(c.item)];
            }
            SetPageStatusIppan(number);
            return PageStatusIppan[std::size_t(c.item)];
        };
        EXPECT_EQ(answer(), kPageStatusNone) << "no page";
        putHead(c.page, number);
        EXPECT_EQ(answer(), kPageStatusNone) << "the page's row without the figure";
        putRow(c.page, "実数テーブル", number, 1, c.value, 0.0);
        EXPECT_EQ(answer(), kPageStatusNone) << "the figure stored as 0";
        dao::Database::open(SOU_SOUZO::PageDatabasePath(c.page))
            .execute("UPDATE 実数テーブル SET 値 = 60 WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {number, double(c.value)});
        EXPECT_EQ(answer(), kPageStatusYes) << "entered";
    }
}

}  // namespace

namespace {

// Item 13 asks whether a half-year land-price change was entered: its period (era and year, which
// every load of the page takes from the title page) beside a rate typed, 0 among them; a period
// beside no rate, a rate nobody typed (stored empty) or a rate without its period answers no, in
// each series. And a page row holding no entry (a page opened and left) answers as no row.
TEST_F(PageStatus, Item13AsksForARateTypedBesideItsPeriod) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, dao::Variant>> numbers;  // 実数(1, n)
        std::vector<std::pair<int, std::string>> texts;     // 文字(1, n)
        int want;
    } const rows[] = {
        {"the second period alone", {{49, 7.0}}, {{36, "令和"}}, 2},
        {"the second period, its rate typed 0.0", {{49, 7.0}, {50, 0.0}}, {{36, "令和"}}, 1},
        {"the second period, its rate stored empty", {{49, 7.0}, {50, dao::Null}}, {{36, "令和"}}, 2},
        {"the first period, its rate typed", {{24, 7.0}, {25, -1.5}}, {{18, "令和"}}, 1},
        {"both periods as a page left stores them", {{24, 7.0}, {25, dao::Null}, {49, 7.0}, {50, dao::Null}}, {{18, "令和"}, {36, "令和"}}, 2},
        {"a rate without its period", {{50, 2.0}}, {}, 2},
    };
    title("03");
    for (const auto& [page, kind, answers] : {std::tuple{"SO_07", 1, &PageStatusIppan}, std::tuple{"SO_21", 4, &PageStatusDaikibo},
                                               std::tuple{"SO_37", 6, &PageStatusGolf}}) {
        int n = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(page) + ": " + r.what);
            const std::string land = std::string(page) + "-" + std::to_string(++n);
            addLand(n, land, kind, 0);
            putHead(page, land);
            for (const auto& [v, x] : r.numbers) putRow(page, "実数テーブル", land, 1, v, x);
            for (const auto& [v, t] : r.texts) putRow(page, "文字テーブル", land, 1, v, dao::Variant(t));
            if (kind == 1) SetPageStatusIppan(land);
            else if (kind == 4) SetPageStatusDaikibo(land);
            else SetPageStatusGolf(land);
            EXPECT_EQ((*answers)[13], r.want);
        }
    }
}

}  // namespace
