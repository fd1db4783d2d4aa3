// The survey sheet S-3, the leasehold pages S-4-2 … S-4-5, the check list S-5, the check-sheet tab
// and the page-number tab of the general print screen, on the headless backend: what each page's
// items receive, the remarks kept in the registry, the page numbers computed and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/form_kit.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/report/template.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/check_sheet.h"
#include "print/general/general_print.h"
#include "sheets/page_fixture.h"
#include "cases/direct_method_cases.h"
#include "cases/transaction_databases.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/page_numbers.h"
#include "store/page_values.h"
#include "support/source_data.h"
#include "support_print/case_blocks_cards.h"

namespace fs = std::filesystem;

namespace {

// What one printed page received: item texts (of the items reached) and visibilities.
struct PrintedPage {
    // Stem of the template's file name, such as "Qv_S-3", so that a test can tell which form a
    // page came from without naming a folder.
    std::string templ;
    std::map<std::string, std::string> text;
    // Filled for all items of the page, reached or not, so `visible.at()` also works for strike
    // lines and labels that the printer hides or shows without giving them text.
    std::map<std::string, bool> visible;
    std::set<std::string> reached;
    // Gives "<unwritten>" for an item the printer did not reach and "" for one it reached with
    // empty text; many expectations depend on that difference. Unlike the map's own operator it
    // adds nothing, so it works on a const page.
    std::string operator[](const std::string& item) const {
        const auto it = text.find(item);
        return it == text.end() ? std::string("<unwritten>") : it->second;
    }
};

// Opens the print screen over a temporary data folder and catches the filled pages in memory. A
// test stores lands and page values first, opens the screen with `screen()`, and then reads what
// `preview()` caught.
class ReportPages : public sheet_testing::SheetFixture {
protected:
    // The base fixture goes first because the folder `dir` is needed for the copy. The form
    // templates are copied into it, the printers are registered, and the preview window is
    // replaced by one that does nothing, so a preview job ends without a display.
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        print::RegisterGeneralPrint();
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        // The lambda holds `this` and looks in `answers` at each call, so a test can fill the map
        // after SetUp. A land without an entry gets a value-initialised set of answers instead of
        // an error.
        print::SetCheckSheetAnswerSource([this](const std::string& number) {
            ++answerCalls;
            const auto it = answers.find(number);
            return it == answers.end() ? print::CheckSheetAnswers{} : it->second;
        });
    }
    // The answer source captured this fixture, so it is taken out before the fixture goes away.
    // The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        print::SetCheckSheetAnswerSource(nullptr);
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }

    // OpenWindow hands back a general window, and the cast relies on the name "SO_PRN_01" giving
    // that class. Call this again after "ID_戻る" for a new opening; do not go on with the reference
    // from before.
    SO_PRN_01& screen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return s;
    }

    // Previews the given form columns of the land through their printers (no pre-print check, so the
    // pages hold what the test stored) and answers the pages filled.
    std::vector<PrintedPage> preview(SO_PRN_01& s, const std::string& land, std::initializer_list<int> cols) {
        std::vector<PrintedPage> pages;
        // Copies texts and visibilities while the page is at hand, since the tests read them after
        // the job has ended. The callback holds the local `pages` by reference, which is why it is
        // cleared again before this method returns.
        s.onPageFilled = [&](report::Page& p) {
            PrintedPage out;
            out.templ = fs::path(p.templ().path).stem().string();
            out.reached = p.itemsReached();
            for (int i = 0; i < p.itemCount(); ++i) {
                const auto& it = p.item(i);
                if (out.reached.count(it.name)) out.text[it.name] = it.text;
                out.visible[it.name] = it.visible;
            }
            pages.push_back(out);
        };
        s.PrintMode = 1;
        // The kind is read from the grid row whose number equals the land. It stays empty if the
        // screen does not list the land, and S-3 alone is given it.
        std::string kind;
        for (int y = 1; y <= s.vaSpread1.MaxRows(); ++y)
            if (s.vaSpread1.GetText(SO_PRN_01::kColNumber, y) == land) kind = s.vaSpread1.GetText(SO_PRN_01::kColKind, y);
        layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
        // The numbers are the form columns of the screen's grid: 13 is S-3, 15 to 18 are S-4-2 to
        // S-4-5, and 19 is S-5. Pages arrive in the order the columns are given, so `{15, 16, 17}`
        // puts S-4-3 at index 1.
        for (int c : cols) {
            switch (c) {
            case 13: s.PRN_S_3(kind, land, 0, true); break;
            case 15: s.PRN_S_4_2(land, 0, true); break;
            case 16: s.PRN_S_4_3(land, 0, true); break;
            case 17: s.PRN_S_4_4(land, 0, true); break;
            case 18: s.PRN_S_4_5(land, 0, true); break;
            case 19: s.PRN_S_5(land, 0, true); break;
            // An unknown column marks the test as failed and shows its number, but the remaining
            // columns are still printed.
            default: ADD_FAILURE() << c;
            }
        }
        // Ends the job in the same mode, 1, that was set before the printers ran. The mode and the
        // callback are then reset so that a second preview on the same screen starts clean.
        MduPrint_V7::EndPrintJob(1, 1, 0);
        s.PrintMode = 0;
        s.onPageFilled = nullptr;
        return pages;
    }

    // Stores one land's survey sheet. Texts, numbers and memos go under first key 1, while the
    // units are numbers under first key 2; number 7 and unit 7 are therefore separate values and
    // do not overwrite each other.
    void surveySheet(const std::string& page, const std::string& land, const std::map<int, std::string>& texts,
                     const std::map<int, double>& numbers, const std::map<int, double>& units = {},
                     const std::map<int, std::string>& memos = {}) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        // An existing database is reopened rather than created anew, so several lands of one class
        // can be stored in the same page database.
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        store::PageValues v;
        for (const auto& [k, t] : texts) v.texts[{1, double(k)}] = t;
        for (const auto& [k, x] : numbers) v.numbers[{1, double(k)}] = x;
        for (const auto& [k, x] : units) v.numbers[{2, double(k)}] = x;
        for (const auto& [k, t] : memos) v.memos[{1, double(k)}] = t;
        store::savePage(db, land, v);
    }

    // The same store for values built by the test itself. It is needed where a page uses `head`
    // entries or first keys that `surveySheet` does not offer, such as 算定方法 or the contract's key
    // 3.
    void page(const std::string& name, const std::string& land, const store::PageValues& v) {
        const std::string path = SOU_SOUZO::PageDatabasePath(name);
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(name, path);
        store::savePage(db, land, v);
    }

    // Check-list answers by land number, with 1 for yes, 2 for no and 3 for not applicable.
    // Entries 1 to 24 belong to the items of the list.
    std::map<std::string, print::CheckSheetAnswers> answers;
    int answerCalls = 0;
};

}  // namespace

// The sheet's 最寄駅 row holds the railway line (文字 10, "交通-幹線") and the station (文字 11,
// "交通-駅名"): on S-3 both print in that row, the line first; no 幹線道路 row takes the line away.
TEST(SurveyForm, TheLineAndTheStationPrintInTheNearestStationRow) {
    // Reads the template from the source data directly, so neither the fixture nor a printed page
    // is needed. `row` points into the loaded template and is valid as long as `t` is.
    const auto t = report::loadTemplate((sourceDataFolder() / "Cor_V8" / "Qv_S-3.crf").string());
    const report::Shape* row = nullptr;
    bool trunkRoadRow = false;
    for (const auto& layer : t->layers)
        for (const auto& shape : layer.shapes) {
            if (shape.kind != report::Shape::Text) continue;
            if (shape.text == "最寄駅") row = &shape;
            if (shape.text == "幹線道路") trunkRoadRow = true;
        }
    // Must stop the test here: the comparisons below read the row's edges through this pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(trunkRoadRow);
    const report::Item* line = t->findItem("交通-幹線");
    const report::Item* station = t->findItem("交通-駅名");
    ASSERT_TRUE(line && station);
    // Both items must lie wholly between the upper and lower edge of the 最寄駅 row, so the height is
    // added before comparing with the lower edge.
    for (const report::Item* item : {line, station}) {
        EXPECT_GE(item->y, row->y1) << item->name;
        EXPECT_LE(item->y + item->height, row->y2) << item->name;
    }
    // The line's right edge has to be strictly left of the station's left edge; touching counts as
    // a failure, since the two texts would run together.
    EXPECT_LT(line->x + line->width, station->x);
}

// S-3 of each class: the class's own value numbers, its strike lines, and the figures.
TEST_F(ReportPages, SurveySheetOfEachClass) {
    // The third argument is the class (1 residential, 2 commercial, 3 industrial) and chooses
    // which of SO_H1 to SO_H3 holds the sheet. The fourth is the kind: 1 for an appraised land
    // (Ａ), 2 for an investigated one (Ｉ).
    addLand(1, "住宅地-1", 1, 1);
    addLand(2, "商業地-1", 2, 1);
    addLand(3, "工業地-1", 3, 1);
    // Text 10 and text 1 are joined without a space into 所在地番: "千代田区" and "一番町1番2" give
    // "千代田区一番町1番2". Text 2 is printed by itself within brackets as 住居表示.
    putRow("SO_02", "文字テーブル", "住宅地-1", 1, 1, "一番町1番2");
    putRow("SO_02", "文字テーブル", "住宅地-1", 1, 10, "千代田区");
    putRow("SO_02", "文字テーブル", "住宅地-1", 1, 2, "一番町1-2");
    putRow("SO_02", "文字テーブル", "住宅地-1", 1, 3, "山田太郎");
    putRow("SO_02", "実数テーブル", "住宅地-1", 1, 1, 165.5);
    // The day has the value 20 so that a mix-up would show: 地積 has to print 165.50, from number 1.
    putRow("SO_02", "実数テーブル", "住宅地-1", 1, 4, 20);  // a date's day, never the area
    // Residential: width note 歩道有, station 1.2 km, ward road, corner standard parcel, 二方路地.
    surveySheet("SO_H1", "住宅地-1",
                {{47, "歩道有"}, {6, "区道"}, {7, "通称一番通り"}, {40, "北東"}, {20, "有"}, {21, "高圧線"}, {25, "未施行"},
                 {22, "平坦"}, {23, " "}, {27, "準都市計画区域"}, {29, "防火地域"}, {30, "高度地区"}, {31, "景観地区"},
                 {33, "角地"}, {37, "二方路地"}, {44, "商店街まで近い"}},
                {{2, 6.5}, {14, 1.2}, {3, 300}, {6, 60}, {9, 200}, {12, 10.25}},
                {{7, 1}, {1, 0}, {9, 2}, {3, 3}}, {{4, "低層住宅地域"}});
    // Commercial: a note holding その他, road kind 農道, empty standard-parcel relation.
    surveySheet("SO_H2", "商業地-1", {{47, "その他"}, {6, "農道"}, {7, "舗装"}, {22, "多い"}, {23, "連続"}, {24, "物販"}, {44, "近い"}},
                {{2, 6}}, {{7, 0}});
    // Industrial: its own value numbers.
    surveySheet("SO_H3", "工業地-1", {{55, "歩道有"}, {44, "南"}, {46, "港湾近接"}, {14, "関連工場"}, {50, "有"}, {32, "準防火"}},
                {{2, 0}, {16, 800}, {8, 60}, {11, 3000}}, {{11, 0}});
    auto& s = screen();
    s.SSCheck3.setChecked(true);

    auto pages = preview(s, "住宅地-1", {13});
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& h1 = pages[0];
    EXPECT_EQ(h1.templ, "Qv_S-3");
    // With a width note the number, ｍ and the note are joined into 幅員1, the fixed label Label415
    // is hidden and 幅員 is not touched. Without a usable note it is the other way round, as the
    // commercial sheet shows with "6".
    EXPECT_EQ(h1["幅員1"], "6.5ｍ(歩道有)");
    EXPECT_FALSE(h1.visible.at("Label415"));
    EXPECT_EQ(h1["幅員"], "<unwritten>");
    // The stored distance is 1.2 and its unit is 1, kilometres, so it prints as 1,200 metres. The
    // road distance 300 has unit 0 and prints unchanged. No distance is stored for the bus stop:
    // 近接 and 接面 come from the unit values 2 and 3 alone.
    EXPECT_EQ(h1["交通-駅直線距離"], "1,200");
    EXPECT_EQ(h1["交通-駅道路距離"], "300");
    EXPECT_EQ(h1["交通-バス停直線距離"], "近接");
    EXPECT_EQ(h1["交通-バス停道路距離"], "接面");
    EXPECT_EQ(h1["交通-駅方位"], "北東");
    EXPECT_TRUE(h1.reached.count("街路-ﾁｪｯｸ-市町村道"));
    EXPECT_EQ(h1["道路の種別-その他"], "通称一番通り");
    EXPECT_TRUE(h1.reached.count("環境-ﾁｪｯｸ-公害-有"));
    EXPECT_EQ(h1["環境-公害嫌悪施設"], "高圧線");
    EXPECT_TRUE(h1.reached.count("環境-ﾁｪｯｸ-計画完了"));
    EXPECT_EQ(h1["環境-自然的状態"], "平坦");  // the second text is blank
    EXPECT_EQ(h1["行政-区域区分"], "準都計");
    EXPECT_EQ(h1["行政-防火地域"], "防火");
    // Two districts are stored as separate texts, 30 and 31, and share one box with a line break
    // between them.
    EXPECT_EQ(h1["行政-地域地区"], "高度地区\r\n景観地区");
    EXPECT_TRUE(h1.reached.count("標準的-ﾁｪｯｸ-角地"));
    EXPECT_TRUE(h1.reached.count("対象地-ﾁｪｯｸ-方路地"));
    EXPECT_EQ(h1["対象地-方路地"], "二");
    // 10.25 lies exactly halfway between two tenths and must go up to 10.3. Plain formatting that
    // rounds ties to the even digit would give 10.2.
    EXPECT_EQ(h1["対象地-間口"], "10.3");
    EXPECT_EQ(h1["交通-最寄商店街への接近性"], "商店街まで近い");
    EXPECT_EQ(h1["近隣地域"], "低層住宅地域");
    EXPECT_EQ(h1["所在地番"], "千代田区一番町1番2");
    EXPECT_EQ(h1["住居表示"], "（ 一番町1-2 ）");
    EXPECT_EQ(h1["地積"], "165.50");
    EXPECT_EQ(h1["標準的-規模"], "200.00");
    EXPECT_EQ(h1["利用者"], "山田太郎");
    EXPECT_EQ(h1["ヘッダ標準地番号"], "住宅地-1");
    // A visible line strikes out a row of the form. The residential sheet strikes the commercial
    // and industrial rows, and of the two shared rows it strikes 繁華性の程度 and leaves 自然的状態 open.
    for (const char* line : {"Line商業地1", "Line商業地2", "Line工業地1", "Line工業地2", "Line繁華性の程度、営業の種類"})
        EXPECT_TRUE(h1.visible.at(line)) << line;
    for (const char* line : {"Line住宅地1", "Line住宅地2", "Line自然的状態"}) EXPECT_FALSE(h1.visible.at(line)) << line;

    // `h1` refers into `pages`, so all checks on it have to come before this assignment. The same
    // holds for `h2` and the next preview.
    pages = preview(s, "商業地-1", {13});
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& h2 = pages[0];
    // The stored note is その他, which does not count as a width note: the number stands alone in 幅員
    // and Label415 stays visible.
    EXPECT_EQ(h2["幅員"], "6");
    EXPECT_TRUE(h2.visible.at("Label415"));
    EXPECT_TRUE(h2.reached.count("街路-ﾁｪｯｸ-その他"));
    EXPECT_EQ(h2["道路の種別-その他"], "農道 舗装");
    // No relation to the road is stored for the standard parcel, so its その他 box is ticked and the
    // text beside it is written as empty, not left unwritten.
    EXPECT_TRUE(h2.reached.count("標準的-ﾁｪｯｸ-その他"));
    EXPECT_EQ(h2["標準的-接面関係"], "");
    EXPECT_EQ(h2["環境-顧客の通行量"], "多い");
    EXPECT_EQ(h2["交通-官公署との接近性"], "近い");
    EXPECT_EQ(h2["地積"], "");  // no registry values for this land
    EXPECT_TRUE(h2.visible.at("Line自然的状態"));
    EXPECT_FALSE(h2.visible.at("Line繁華性の程度、営業の種類"));
    EXPECT_FALSE(h2.visible.at("Line商業地1"));

    pages = preview(s, "工業地-1", {13});
    ASSERT_EQ(pages.size(), 1u);
    const PrintedPage& h3 = pages[0];
    // A width of 0 is left out together with its ｍ, and the note prints alone in its brackets. The
    // note of an industrial sheet is text 55, not 47.
    EXPECT_EQ(h3["幅員1"], "(歩道有)");
    EXPECT_EQ(h3["交通-駅方位"], "南");
    EXPECT_EQ(h3["交通-駅直線距離"], "800");
    EXPECT_EQ(h3["交通-輸送施設の整備の状況"], "港湾近接");
    EXPECT_EQ(h3["交通-関連産業との関係位置"], "関連工場");
    EXPECT_EQ(h3["環境-上水道"], "有");
    EXPECT_EQ(h3["行政-防火地域"], "準防火");
    EXPECT_EQ(h3["行政-建蔽率-指定"], "60");
    EXPECT_EQ(h3["標準的-規模"], "3,000.00");
    // The industrial sheet strikes both shared rows, because neither the natural state nor the
    // business character belongs to this class.
    EXPECT_TRUE(h3.visible.at("Line自然的状態"));
    EXPECT_TRUE(h3.visible.at("Line繁華性の程度、営業の種類"));
}

// "(S-3)①番号～④利用者を印刷しない" is kept across openings and acts: the five items stay unwritten.
TEST_F(ReportPages, SurveyOptionForTheFirstItemsIsKeptAndActs) {
    addLand(1, "住宅地-1", 1, 1);
    putRow("SO_02", "文字テーブル", "住宅地-1", 1, 3, "山田太郎");
    surveySheet("SO_H1", "住宅地-1", {{5, "舗装"}}, {{2, 4}});
    {
        // The first opening sits in its own block so that its reference ends with it. The tick is
        // made here and the screen is closed by its own command; the second opening then has to
        // show it without any help from the test.
        auto& s = screen();
        EXPECT_TRUE(s.SSCheck6.visible());
        EXPECT_FALSE(s.SSCheck6.checked());
        s.SSCheck6.setChecked(true);
        s.ToolCommand("ID_戻る");
    }
    auto& s = screen();
    EXPECT_TRUE(s.SSCheck6.checked());
    const auto pages = preview(s, "住宅地-1", {13});
    ASSERT_EQ(pages.size(), 1u);
    for (const char* item : {"標準地番号", "所在地番", "住居表示", "地積", "利用者"}) EXPECT_EQ(pages[0][item], "<unwritten>") << item;
    // These two values prove that the page was printed at all; without them the five unwritten
    // items would also pass on a page that received nothing.
    EXPECT_EQ(pages[0]["舗装"], "舗装");
    EXPECT_EQ(pages[0]["幅員"], "4");
}

// S-4-2 … S-4-5 of a land appraised (Ａ): the leasehold cases, the land-residual income, the rent
// difference and decision with its prose, the contract and, for an investigated land (Ｉ), S-4-5.
TEST_F(ReportPages, LeaseholdPages) {
    addLand(1, "住宅地-1", 1, 1);
    addLand(2, "住宅地-2", 1, 2);
    // The area is 200 and the day, number 4, is 20. Taking the wrong one would print a leasehold
    // total of 1,000,000 instead of 50,000 × 200 = 10,000,000.
    putRow("SO_02", "実数テーブル", "住宅地-1", 1, 1, 200.0);
    putRow("SO_02", "実数テーブル", "住宅地-1", 1, 4, 20.0);
    {
        // The first slot uses texts 1 to 3 and numbers 1 to 11, the next one texts 4 to 6 and
        // numbers 12 to 22. Text 4 is therefore the name in slot b, and number 35 lies behind the
        // slots and holds the page's own result.
        store::PageValues v;  // one case in slot a; slot b has no price and is skipped
        v.texts[{1, 1}] = "甲";
        v.texts[{1, 2}] = "千代田区一番町";
        v.numbers[{1, 1}] = 7;
        v.numbers[{1, 2}] = 6;
        v.numbers[{1, 3}] = 4;
        v.numbers[{1, 4}] = 300000;
        // Number 5 is given and prints as 100.0, while number 6 is left out on purpose: the
        // missing factor has to print as "／" in 取引時点1.
        v.numbers[{1, 5}] = 100;
        v.numbers[{1, 7}] = 95.5;
        v.numbers[{1, 11}] = 180000;
        v.texts[{1, 4}] = "乙";
        v.numbers[{1, 35}] = 180000;
        v.memos[{1, 10}] = "比準価格を＄Ｊ円とした。";
        page("SO_11", "住宅地-1", v);
    }
    {
        store::PageValues v;  // land residual with a price of 0: rate and prices blank
        v.head["算定方法"] = 1.0;
        v.numbers[{1, 2}] = 5000000;
        // The vacancy rate is a real 0 and prints as 0.0000. That differs from the price of 0 in
        // number 24, which blanks 還元利回り and 土地残-収益価格総額 although 4.5 and 100 are stored beside it.
        v.numbers[{1, 7}] = 0;
        v.numbers[{1, 23}] = 4.5;
        v.numbers[{1, 24}] = 0;
        v.numbers[{1, 25}] = 100;
        page("SO_12", "住宅地-1", v);
    }
    {
        store::PageValues v;
        v.numbers[{1, 1}] = 300000;
        v.numbers[{1, 2}] = 4.5;
        v.numbers[{1, 12}] = 5;
        v.numbers[{1, 13}] = 5000;
        page("SO_13", "住宅地-1", v);
    }
    {
        store::PageValues v;
        v.numbers[{1, 1}] = 190000;
        v.numbers[{1, 2}] = 60;
        page("SO_15", "住宅地-1", v);
    }
    {
        store::PageValues v;  // the leasehold total is the price per ㎡ × the land's area 200 ㎡
        v.numbers[{1, 7}] = 50000;
        v.numbers[{1, 8}] = 62.5;
        // The marks ＄Ｍ and ＄Ｚ are replaced on S-4-3 by the area with two decimals and by the total
        // with thousands separators. The memo of SO_11 is treated differently: its ＄Ｊ reaches
        // S-4-2 untouched.
        v.memos[{1, 6}] = "地積＄Ｍ㎡、総額＄Ｚ円";
        page("SO_16", "住宅地-1", v);
    }
    {
        store::PageValues v;  // both 地上権 and 賃借権 ticked; rent unknown
        // When both rights are ticked 賃借権 is expected to win. Number 10 under key 2 turns the
        // yearly rent into 不明, and number 1 under key 3 selects the second of the two 登記有無
        // circles. No kind of building is ticked, so 使用建物 prints empty.
        v.numbers[{2, 0}] = 1;
        v.numbers[{2, 1}] = 1;
        v.numbers[{2, 10}] = 1;
        v.numbers[{3, 1}] = 1;
        v.texts[{1, 1}] = "2";
        page("SO_09", "住宅地-1", v);
    }
    {
        store::PageValues v;
        v.numbers[{1, 1}] = 120000;
        v.numbers[{1, 2}] = 60;
        v.memos[{1, 1}] = "借地権価格＄Ｆ円";
        page("SO_10", "住宅地-2", v);
    }
    auto& s = screen();
    // One page per form in the order asked for. 還元利回り exists on both S-4-2 and S-4-3 and is filled
    // from different stored pages, so the two are checked separately: blank on the first, 5.0 on
    // the second.
    auto pages = preview(s, "住宅地-1", {15, 16, 17});
    ASSERT_EQ(pages.size(), 3u);
    const PrintedPage& p2 = pages[0];
    EXPECT_EQ(p2.templ, "Qv_S-4-2");
    EXPECT_EQ(p2["所在1"], "千代田区一番町");
    EXPECT_EQ(p2["更地金額1"], "300,000");
    EXPECT_EQ(p2["取引事情1"], "100.0");
    EXPECT_EQ(p2["取引時点1"], "／");
    EXPECT_EQ(p2["個別条件1"], "95.5");
    EXPECT_EQ(p2["取引推定1"], "180,000");
    EXPECT_EQ(p2["事例番号2"], "<unwritten>");
    EXPECT_EQ(p2["比準価格"], "180,000");
    EXPECT_EQ(p2["比準価格決定"], "比準価格を＄Ｊ円とした。");  // printed as stored
    EXPECT_EQ(p2["総収益"], "5,000,000");
    EXPECT_EQ(p2["未収入率"], "0.0000");
    EXPECT_EQ(p2["還元利回り"], "");
    EXPECT_EQ(p2["土地残-収益価格総額"], "");
    EXPECT_FALSE(p2.visible.at("Line土地残-収益価格"));

    const PrintedPage& p3 = pages[1];
    EXPECT_EQ(p3.templ, "Qv_S-4-3");
    EXPECT_EQ(p3["基礎価格"], "300,000");
    EXPECT_EQ(p3["期待利回り"], "4.5");
    EXPECT_EQ(p3["還元利回り"], "5.0");
    EXPECT_EQ(p3["賃料差額-収益価格単価"], "5,000");
    EXPECT_EQ(p3["標準価格-借地権割合"], "60");
    EXPECT_EQ(p3["鑑定評価額-借地権割合"], "62.5");
    EXPECT_EQ(p3["鑑定評価額決定文章"], "地積200.00㎡、総額10,000,000円");

    const PrintedPage& p4 = pages[2];
    EXPECT_EQ(p4["契約形態"], "賃借権");
    EXPECT_EQ(p4["使用建物"], "");
    EXPECT_EQ(p4["年額"], "不明");
    EXPECT_FALSE(p4.visible.at("登記有無1"));
    EXPECT_TRUE(p4.visible.at("登記有無2"));

    // The references `p2`, `p3` and `p4` end here, as `pages` is filled anew with the one page of
    // the investigated land.
    pages = preview(s, "住宅地-2", {18});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["借地権価格"], "120,000");
    EXPECT_EQ(pages[0]["借地権割合"], "60");
    EXPECT_EQ(pages[0]["査定根拠"], "借地権価格120,000円");

    // 算定方法 3 strikes the land-residual block.
    {
        // Stored while the screen is already open. The next preview must show the change, so the
        // printer has to read the page when it prints and not when the screen opens. The block's
        // items then stay unwritten and its strike line appears.
        store::PageValues v;
        v.head["算定方法"] = 3.0;
        page("SO_12", "住宅地-1", v);
    }
    pages = preview(s, "住宅地-1", {15});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].visible.at("Line土地残-収益価格"));
    EXPECT_EQ(pages[0]["総収益"], "<unwritten>");
}

// S-5: Yes/No by status, the strike lines of items that do not apply (second page only), remarks.
TEST_F(ReportPages, CheckListPrintsAnswersAndRemarks) {
    addLand(1, "住宅地-1", 1, 2);
    // Starts with all entries at yes and then changes single ones: 3 and 22 become no, 13 and 14
    // to 20 not applicable, and 21 stays yes so that an open row stands directly behind the struck
    // ones.
    print::CheckSheetAnswers a{};
    for (int n = 1; n <= 24; ++n) a[n] = 1;
    a[3] = 2;
    a[13] = 3;  // never drawn on the first page
    for (int n = 14; n <= 20; ++n) a[n] = 3;
    a[22] = 2;
    answers["住宅地-1"] = a;
    // A remark is kept in the registry's memo table under page 1, with the item's number as its
    // value number: 3 goes to Biko3 on the first page and 24 to Biko24 on the second.
    putRow("SO_02", "メモテーブル", "住宅地-1", 1, 3, "発行日を直す");
    putRow("SO_02", "メモテーブル", "住宅地-1", 1, 24, "割合は60");
    auto& s = screen();
    const auto pages = preview(s, "住宅地-1", {19});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].templ, "Qv_S-5-1");
    EXPECT_EQ(pages[0]["ヘッダ標準地番号"], "住宅地-1");
    EXPECT_TRUE(pages[0].visible.at("Yes1"));
    EXPECT_FALSE(pages[0].visible.at("No1"));
    EXPECT_TRUE(pages[0].visible.at("No3"));
    EXPECT_FALSE(pages[0].visible.at("Yes3"));
    EXPECT_FALSE(pages[0].visible.at("Yes13"));
    EXPECT_FALSE(pages[0].visible.at("No13"));
    EXPECT_EQ(pages[0]["Biko3"], "発行日を直す");
    // An item without a remark is still written, with empty text, so nothing from the template can
    // remain in the box.
    EXPECT_EQ(pages[0]["Biko1"], "");
    EXPECT_EQ(pages[1].templ, "Qv_S-5-2");
    EXPECT_TRUE(pages[1].visible.at("Line20-1"));
    EXPECT_TRUE(pages[1].visible.at("Line20-2"));
    EXPECT_FALSE(pages[1].visible.at("Yes20"));
    EXPECT_FALSE(pages[1].visible.at("No20"));
    EXPECT_FALSE(pages[1].visible.at("Line21-1"));
    EXPECT_TRUE(pages[1].visible.at("No22"));
    EXPECT_EQ(pages[1]["Biko24"], "割合は60");
    // The land's number is printed in the header of the first page alone; the second page has no
    // value for it.
    EXPECT_EQ(pages[1]["ヘッダ標準地番号"], "<unwritten>");
}

// A remark takes what its box of the check list prints readably, and the check sheet refuses more.
TEST_F(ReportPages, CheckSheetRemarksTakeWhatTheirBoxesPrint) {
    addLand(1, "住宅地-1", 1, 2);
    auto& s = screen();
    for (int n = 1; n <= 24; ++n) {
        SCOPED_TRACE(n);
        // Items 1 to 13 are boxes of the first template and 14 to 24 of the second. The limit is
        // taken from the box itself, so the test follows when a box is resized.
        const int chars =
            MduPrint_V7::ScreenChars({{n <= 13 ? "Qv_S-5-1.crf" : "Qv_S-5-2.crf", "Biko" + std::to_string(n)}});
        ASSERT_GT(chars, 0);
        std::string text;
        // Each turn adds one whole character, which takes three bytes in UTF-8. The limit counts
        // characters, so the byte length of the string would be the wrong measure.
        for (int i = 0; i < chars; ++i) text += "備";
        // An empty answer means that the text is accepted. Exactly `chars` characters must pass
        // and one more must be refused, which checks both sides of the limit.
        EXPECT_EQ(s.vaSpread4.typedTextProblem(5, SO_PRN_01::CheckItemRow(n), text), "");
        EXPECT_NE(s.vaSpread4.typedTextProblem(5, SO_PRN_01::CheckItemRow(n), text + "考"), "");
    }
}

// The check-sheet tab: answers painted, "no" answers counted, remarks stored for the land they
// were typed for on a land switch, a command and closing; nothing stored before the tab was used.
TEST_F(ReportPages, CheckSheetTabKeepsRemarksPerLand) {
    addLand(1, "住宅地-1", 1, 2);
    addLand(2, "住宅地-2", 1, 1);
    putRow("SO_02", "メモテーブル", "住宅地-2", 1, 5, "前の備考");
    // For this land the count is 3, from entries 2, 23 and 25. The second land has one no in entry
    // 1, and its 3 in entry 21 must not be counted, so its count is 1.
    print::CheckSheetAnswers a{};
    for (int n = 1; n <= 24; ++n) a[n] = 1;
    for (int n = 14; n <= 20; ++n) a[n] = 3;
    a[2] = 2;
    a[23] = 2;
    a[25] = 2;  // counted: the count reads all 26 entries
    answers["住宅地-1"] = a;
    print::CheckSheetAnswers b{};
    b[1] = 2;
    b[21] = 3;
    answers["住宅地-2"] = b;
    std::string shownAtClose;
    {
        auto& s = screen();
        s.ToolCommand("ID_S-1-1全てﾁｪｯｸOff");  // a command before the tab was used stores nothing
        EXPECT_EQ(countRows("SO_02", "メモテーブル", "住宅地-1"), 0);
        ASSERT_TRUE(s.SSCommand1[2].enabled());
        // The first visit checks every land and shows what it found at once (no title page here).
        int listShown = 0;
        // The handler has to be in place before the click, because the list opens as a modal
        // window during it. Hiding the form ends the modal window, and the counter shows whether
        // later visits open it again.
        ui.onModal("frmMsgList", [&](forms::Form& f) {
            ++listShown;
            f.Hide();
        });
        s.SSCommand1[2].click();
        EXPECT_EQ(listShown, 1);
        s.SSCommand1[0].click();
        s.SSCommand1[2].click();  // later visits check nothing
        EXPECT_EQ(listShown, 1);
        EXPECT_TRUE(s.SSPanel1[2].visible());
        EXPECT_EQ(s.vaSpread3.GetText(7, 1), "3");
        EXPECT_EQ(s.vaSpread3.GetText(7, 2), "1");
        EXPECT_EQ(s.CheckSheetLand(), "住宅地-1");
        EXPECT_EQ(s.vaSpread4.GetText(2, SO_PRN_01::CheckItemRow(20)), "イ､ロ､ヘ､ヌ､ルの括弧内についてすべて\n入力されているか｡");
        EXPECT_EQ(s.vaSpread4.GetText(4, SO_PRN_01::CheckItemRow(20)), "無又は\n不完全");
        // Nine bytes are the first three characters of the heading in UTF-8.
        EXPECT_EQ(s.vaSpread4.GetText(1, 14).substr(0, 9), "借地権");
        // `std::get<long>` throws if the cell holds its colour as another type, so a change of
        // type fails the test instead of comparing wrongly.
        auto back = [&](int col, int n) {
            return std::get<long>(s.vaSpread4.cellProp(col, SO_PRN_01::CheckItemRow(n), forms::CellProp::BackColor));
        };
        auto fore = [&](int col, int n) {
            return std::get<long>(s.vaSpread4.cellProp(col, SO_PRN_01::CheckItemRow(n), forms::CellProp::ForeColor));
        };
        // Column 3 is yes and column 4 is no. The chosen answer gets the dark background while the
        // other stays white; for an item that does not apply the text of both columns is greyed.
        EXPECT_EQ(back(3, 1), long(forms::rgb(128, 0, 0)));
        EXPECT_EQ(back(4, 2), long(forms::rgb(128, 0, 0)));
        EXPECT_EQ(back(3, 2), long(0xFFFFFF));
        EXPECT_EQ(fore(3, 15), long(forms::rgb(128, 128, 128)));
        EXPECT_EQ(fore(4, 15), long(forms::rgb(128, 128, 128)));

        // A remark, then the other land: stored under the first land before the second is shown.
        s.vaSpread4.SetText(5, SO_PRN_01::CheckItemRow(2), "調査日を確認");
        s.SwitchCheckSheetLand(2, false);
        EXPECT_EQ(s.CheckSheetLand(), "住宅地-2");
        EXPECT_EQ(s.vaSpread4.GetText(5, SO_PRN_01::CheckItemRow(5)), "前の備考");
        // The remark just typed for the first land must not stay in the grid under the second one.
        EXPECT_EQ(s.vaSpread4.GetText(5, SO_PRN_01::CheckItemRow(2)), "");
        {
            // Read from the registry file itself, so the check does not depend on what the grid
            // shows or on the screen's own memory.
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            auto rs = db.openRecordset("SELECT 値 FROM メモテーブル WHERE 標準地番号 = '住宅地-1' AND 頁番号 = 1 AND 値番号 = 2");
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs[0].toText(), "調査日を確認");
        }
        // Re-sorting the land grids in between: the remark still goes to the land shown.
        s.vaSpread4.SetText(5, SO_PRN_01::CheckItemRow(24), "割合を確認");
        s.SSCommand1[0].click();
        s.Combo1.choose(1);
        s.SortLandGrids();
        s.SSCommand1[2].click();
        // After sorting, another land may be the one shown on returning to the tab. The test asks
        // for it instead of assuming it, and checks the last remark under that name.
        shownAtClose = s.CheckSheetLand();
        s.ToolCommand("ID_S-1-1全てﾁｪｯｸOff");
        // Typed after the last command and with no land switch behind it, so closing the screen is
        // what has to store it.
        s.vaSpread4.SetText(5, SO_PRN_01::CheckItemRow(21), "閉じる前");
        s.ToolCommand("ID_戻る");
    }
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    auto remark = [&](const std::string& land, int n) {
        auto rs = db.openRecordset("SELECT 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {land, double(n)});
        return rs.Eof() ? std::string("<none>") : rs[0].toText();
    };
    EXPECT_EQ(remark("住宅地-2", 24), "割合を確認");
    EXPECT_EQ(remark(shownAtClose, 21), "閉じる前");
    EXPECT_EQ(remark("住宅地-2", 5), "前の備考");
    // A row with empty text, not a missing one: storing a land's remarks also writes the items
    // left blank. The text of item 24 belongs to 住宅地-2 and must not appear here.
    EXPECT_EQ(remark("住宅地-1", 24), "");
}

// Page numbers: running numbers with AS-4-1 numbered (lands Ａ then Ｉ), per land, saved and loaded.
TEST_F(ReportPages, PageNumbers) {
    addLand(1, "住宅地-1", 1, 1);
    addLand(2, "住宅地-2", 1, 2);
    auto& s = screen();
    // Joins columns 7 to 18 of one row with commas. An empty place between two commas is a form
    // without a page number, so the position of a gap matters as much as the numbers.
    auto numbers = [&](int row) {
        std::string out;
        for (int c = 7; c <= 18; ++c) out += (c > 7 ? "," : "") + s.vaSpread2.GetText(c, row);
        return out;
    };
    EXPECT_FALSE(s.SSCommand1[1].visible());
    // Each land has twelve columns with one gap: the sixth for kind Ａ, the fourth for kind Ｉ. The
    // first land uses 1 to 11, so the second goes on at 12 and ends at 22.
    EXPECT_EQ(numbers(1), "1,2,3,4,5,,6,7,8,9,10,11");
    EXPECT_EQ(numbers(2), "12,13,14,,15,16,17,18,19,20,21,22");

    // Per land, AS-4-1 not numbered; the marks of each land are kept.
    s.vaSpread1.SetText(9, 2, "1");
    // Answers are queued before the click because the boxes are asked during it. Answering No
    // takes the number from AS-4-1, column 13: a second gap appears in both rows, each land ends
    // at 10, and the second starts again at 1.
    ui.answerMsgBox("頁番号を再計算します", forms::vbNo);
    ui.answerMsgBox("頁番号を再計算しました", forms::vbOK);
    s.CSCmdBtn1_Click(0);
    EXPECT_EQ(numbers(1), "1,2,3,4,5,,,6,7,8,9,10");
    EXPECT_EQ(numbers(2), "1,2,3,,4,5,,6,7,8,9,10");
    EXPECT_EQ(s.vaSpread1.GetText(9, 2), "1");

    // The question comes first and the notice after it, in the order the button raises them.
    // Saving also ticks Check1[0], which the next opening must find ticked.
    ui.answerMsgBox("頁番号を保存しても良いですか", forms::vbYes);
    ui.answerMsgBox("頁番号を保存しました", forms::vbOK);
    s.CSCmdBtn1_Click(8);
    EXPECT_TRUE(s.Check1[0].checked());
    s.ToolCommand("ID_戻る");
    auto& again = screen();  // computed anew, then the saved numbers over them
    EXPECT_TRUE(again.Check1[0].checked());
    std::string second;
    // Written out again instead of calling `numbers`, because that lambda reads through `s`, the
    // screen closed above.
    for (int c = 7; c <= 18; ++c) second += (c > 7 ? "," : "") + again.vaSpread2.GetText(c, 2);
    EXPECT_EQ(second, "1,2,3,,4,5,,6,7,8,9,10");
    ui.answerMsgBox("頁番号をクリアしても良いですか", forms::vbYes);
    again.CSCmdBtn1_Click(10);
    // Clearing leaves the cell empty, not 0.
    EXPECT_EQ(again.vaSpread2.GetText(7, 1), "");
}

namespace {

// The items each new form's printer writes, as the readers' lists name them.
std::set<std::string> surveyItems() {
    std::set<std::string> out{
        "ヘッダ標準地番号", "標準地番号", "所在地番", "住居表示", "地積", "利用者", "近隣地域", "幅員", "幅員1", "Label415", "舗装",
        "街路-ﾁｪｯｸ-国道", "街路-ﾁｪｯｸ-都道府県道", "街路-ﾁｪｯｸ-市町村道", "街路-ﾁｪｯｸ-私道", "街路-ﾁｪｯｸ-その他", "道路の種別-その他",
        "系統連続性", "街路-その他", "交通-幹線", "交通-駅名", "交通-駅方位", "交通-駅直線距離", "交通-駅道路距離", "交通-バス停",
        "交通-バス停方位", "交通-バス停直線距離", "交通-バス停道路距離", "交通-都心への接近性", "交通-最寄商店街への接近性",
        "交通-公共施設への接近性", "交通-官公署との接近性", "交通-駐車場等の整備の状態", "交通-輸送施設の整備の状況",
        "交通-関連産業との関係位置", "交通-その他", "環境-上水道", "環境-下水道", "環境-都市ガス", "環境-ﾁｪｯｸ-公害-有",
        "環境-ﾁｪｯｸ-公害-無", "環境-公害嫌悪施設", "環境-ﾁｪｯｸ-施行済", "環境-ﾁｪｯｸ-施行中", "環境-ﾁｪｯｸ-計画完了",
        "環境-ﾁｪｯｸ-事業計画なし", "環境-ﾁｪｯｸ-事業計画あり", "環境-自然的状態", "環境-日照・通風", "環境-顧客の通行量",
        "環境-店舗の連たん性", "環境-営業の種別", "環境-その他", "行政-区域区分", "行政-用途地域", "行政-防火地域",
        "行政-建蔽率-指定", "行政-建蔽率-基準", "行政-容積率-指定", "行政-容積率-基準", "行政-地域地区", "標準的-規模",
        "標準的-形状", "標準的-間口", "標準的-奥行", "標準的-ﾁｪｯｸ-中間画地", "標準的-ﾁｪｯｸ-角地", "標準的-ﾁｪｯｸ-その他",
        "標準的-接面関係", "標準的-その他", "標準的使用", "対象地-形状", "対象地-間口", "対象地-奥行", "対象地-ﾁｪｯｸ-中間画地",
        "対象地-ﾁｪｯｸ-角地", "対象地-ﾁｪｯｸ-方路地", "対象地-ﾁｪｯｸ-その他", "対象地-方路地", "対象地-接面関係-その他",
        "対象地-その他", "対象地-最有効使用の判定", "Line住宅地1", "Line住宅地2", "Line商業地1", "Line商業地2", "Line工業地1",
        "Line工業地2", "Line繁華性の程度、営業の種類", "Line自然的状態"};
    return out;
}

// The per-case items exist once for each of three slots, with the slot number appended to the
// name, such as 所在1 to 所在3. The remaining names occur once on the page.
std::set<std::string> leaseComparisonItems() {
    std::set<std::string> out{"ヘッダ標準地番号", "比準価格", "比準価格決定", "総収益", "総費用", "純収益", "建物に帰属する純収益",
                              "借地権に帰属する純収益", "未収入率", "未収入円", "還元利回り", "土地残-収益価格総額",
                              "土地残-収益価格単価", "Line土地残-収益価格"};
    for (int i = 1; i <= 3; ++i)
        for (const char* base : {"事例番号", "番号", "所在", "取引和暦", "取引年", "取引月", "類型", "取引地積", "形状", "接面道路",
                                 "交通施設", "法令", "取引金額", "更地金額", "取引事情", "取引時点", "個別条件",
                                 "標準化補正-借地条件", "地域条件", "地域要因-借地条件", "取引推定"})
            out.insert(base + std::to_string(i));
    for (const char* n : {"N_修繕費", "N_維持管理費", "N_公租公課_建物", "N_年額支払地代", "N_内訳_年額支払地代1", "N_内訳_年額支払地代2",
                          "N_損害保険料", "N_取壊費用の積立金", "N_その他費用", "N_内訳_総費用", "N_総費用_単価", "N_総費用_経費率",
                          "N_基本利率", "N_賃料の変動率", "N_総収益", "N_総費用", "N_純収益", "N_土地_建物に帰属する純収益",
                          "N_土地に帰属する純収益", "N_未収入期間を考慮した土地に帰属する純収益",
                          "N_未収入期間を考慮した土地に帰属する純収益_単価", "N_還元利回り", "N_土地の収益価格", "N_土地の収益価格_単価"})
        out.insert(n);
    return out;
}

const std::set<std::string> kLeaseDecisionItems{
    "ヘッダ標準地番号", "基礎価格", "期待利回り", "純賃料", "査定公租公課", "実質賃料計", "標準的支払賃料", "賃料差額",
    "借地人に帰属する純収益", "調整額", "還元利回り", "賃料差額-収益価格単価", "評価できなかった理由", "その他手法", "標準価格",
    "標準価格-借地権割合", "標準価格査定", "鑑定評価額", "鑑定評価額-借地権割合", "鑑定評価額決定文章"};
const std::set<std::string> kContractItems{"ヘッダ標準地番号", "契約形態", "使用建物", "階数", "負担区分", "年額", "契約形式", "登記有無1",
                                           "登記有無2"};
const std::set<std::string> kInvestigatedItems{"ヘッダ標準地番号", "借地権価格", "借地権割合", "査定根拠"};

// Sheet 1 covers items 1 to 13 and has the header number but no strike lines. Sheet 2 covers 14 to
// 24 with two strike lines per item, such as Line14-1 and Line14-2, and no header number.
std::set<std::string> checkListItems(int sheet) {
    std::set<std::string> out;
    if (sheet == 1) out.insert("ヘッダ標準地番号");
    for (int n = sheet == 1 ? 1 : 14; n <= (sheet == 1 ? 13 : 24); ++n) {
        for (const char* base : {"Yes", "No", "Biko"}) out.insert(base + std::to_string(n));
        if (sheet == 2) {
            out.insert("Line" + std::to_string(n) + "-1");
            out.insert("Line" + std::to_string(n) + "-2");
        }
    }
    return out;
}

}  // namespace

// Every item of the new templates is written by some branch of its printer and is on the readers'
// lists; every item lies in its cell of a printed page.
TEST_F(ReportPages, NewFormsCoverTheirItems) {
    {
        dao::Database set = SOU_SOUZO::CreateSettingsDatabase(SOU_SOUZO::SettingsPath());
        // The insert below needs this table, so it is added first when the new settings database
        // does not have it.
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 38, 1)");
    }
    // Five survey sheets over the three classes reach every branch of the checks.
    const char* roads[] = {"国道", "県道", "市道", "私道", "農道"};
    const char* projects[] = {"施行済", "施行中", "未施行", "事業計画なし", "事業計画あり"};
    const char* parcels[] = {"中間画地", "角地", "三方路地", "袋地", "中間画地"};
    const char* standards[] = {"中間画地", "角地", "不整形", "中間画地", "角地"};
    for (int i = 0; i < 5; ++i) {
        const std::string land = "地点-" + std::to_string(i + 1);
        // The classes run 1, 2, 3, 1, 2 and the kinds 1, 2, 1, 2, 1. Lands 1 and 4 therefore share
        // SO_H1 and lands 2 and 5 SO_H2, while SO_H3 has land 3 alone.
        const int cls = i % 3 + 1;
        addLand(i + 1, land, cls, i % 2 + 1);
        putRow("SO_02", "文字テーブル", land, 1, 2, "一番町");
        const int note = cls == 3 ? 55 : 47;
        // Every other value filled as well, so the printed page shows each field in use.
        std::map<int, std::string> texts;
        std::map<int, double> numbers;
        // Filler for all fields comes first and the meaningful values are laid over it. In the
        // reverse order the filler would overwrite the words that the check boxes depend on.
        for (int n = 1; n <= 56; ++n) texts[n] = "記載" + std::to_string(n);
        for (int n = 1; n <= 21; ++n) numbers[n] = 10.5 * n;
        // The same question has another number on the industrial sheet. Land 3 keeps its standard
        // parcel in 37 and its own parcel in 41, while the other classes use 33 and 37. Lands 1
        // and 3 get a width note and the others none, so both ways of printing the width occur.
        for (const auto& [k, t] : std::map<int, std::string>{{note, i == 0 || i == 2 ? "歩道有" : ""}, {6, roads[i]},
                                                             {cls == 3 ? 22 : 20, i % 2 ? "有" : "無"}, {cls == 3 ? 53 : 25, projects[i]},
                                                             {cls == 3 ? 37 : 33, standards[i]}, {cls == 3 ? 41 : 37, parcels[i]}})
            texts[k] = t;
        numbers[2] = 6;
        surveySheet("SO_H" + std::to_string(cls), land, texts, numbers, {{1, 0}, {3, 1}, {7, 2}, {9, 3}},
                    {{4, "近隣地域の状況を記載する。"}, {35, "標準的使用の記載"}, {39, "最有効使用の判定の記載"},
                     {43, "最有効使用の判定の記載"}});
    }
    // Leasehold pages: land 1 (Ａ) with every page and every value of it, land 2 (Ｉ) with S-4-5, land 3
    // with 算定方法 3.
    const char* const leaseCases[] = {"甲", "乙", "丙"};
    {
        store::PageValues v;
        // Slot i takes texts 3i-2 to 3i and numbers 11i-10 to 11i. For i = 3 these are texts 7 to
        // 9 and numbers 23 to 33, so the result in number 35 is not overwritten. The name and the
        // number i are the key of the case card stored further down.
        for (int i = 1; i <= 3; ++i) {
            v.texts[{1, double(3 * i - 2)}] = leaseCases[i - 1];
            v.texts[{1, double(3 * i - 1)}] = "千代田区一番町" + std::to_string(i);
            v.texts[{1, double(3 * i)}] = "令和";
            v.numbers[{1, double(11 * i - 10)}] = i;
            v.numbers[{1, double(11 * i - 9)}] = 5;
            v.numbers[{1, double(11 * i - 8)}] = 3 + i;
            v.numbers[{1, double(11 * i - 7)}] = 12345678;
            // Fills the six factors before the last number of the slot. For case 1 these are
            // numbers 5 to 10 with the values 101 down to 96, all different, so two factors in
            // each other's place can be seen on the page.
            for (int k = 6; k >= 1; --k) v.numbers[{1, double(11 * i - k)}] = 95 + k;
            v.numbers[{1, double(11 * i)}] = 1000 * i;
        }
        v.numbers[{1, 35}] = 2000;
        v.memos[{1, 10}] = "比準価格を＄Ｊ円とした。";
        page("SO_11", "地点-1", v);
        store::PageValues r;
        // Text 1 and number 1 point to the record ('直接', 1) of the direct-method database created
        // below, so the two have to be kept equal.
        r.head["算定方法"] = 1.0;
        r.texts[{1, 1}] = "直接";
        r.numbers[{1, 1}] = 1;
        // Number 7 is a rate and the others are amounts, long enough to test the width of their
        // cells: number 2 is 2,469,134 and number 8 is 9,876,536.
        for (int n = 2; n <= 8; ++n) r.numbers[{1, double(n)}] = n == 7 ? 0.0523 : 1234567.0 * n;
        r.numbers[{1, 23}] = 4.5;
        r.numbers[{1, 24}] = 1000;
        r.numbers[{1, 25}] = 200000;
        page("SO_12", "地点-1", r);
        store::PageValues m;
        m.head["算定方法"] = 3.0;
        page("SO_12", "地点-3", m);
        store::PageValues rent;
        // Numbers 2 and 12 are percentages; the rest are six-digit amounts that differ by 1, so
        // each can be recognised on the page.
        for (int n = 1; n <= 13; ++n) rent.numbers[{1, double(n)}] = n == 2 ? 4.5 : n == 12 ? 5.0 : 123456.0 + n;
        page("SO_13", "地点-1", rent);
        store::PageValues others;
        others.memos[{1, 1}] = "その他の手法：比準価格＄Ｊ円。";
        others.memos[{1, 2}] = "評価できなかった理由を記載する。";
        page("SO_14", "地点-1", others);
        store::PageValues standard;
        standard.numbers[{1, 1}] = 600000;
        standard.numbers[{1, 2}] = 62.5;
        standard.memos[{1, 1}] = "比準価格＄Ｊ円、標準価格＄Ｙ円、割合＄Ｗ％。";
        page("SO_15", "地点-1", standard);
        store::PageValues decision;
        decision.numbers[{1, 6}] = 100;
        decision.numbers[{1, 7}] = 375000;
        decision.numbers[{1, 8}] = 62.5;
        decision.memos[{1, 6}] = "借地権の鑑定評価額を＄Ｋ円／㎡、借地権割合を＄Ｗ％と決定した。";
        page("SO_16", "地点-1", decision);
        // The contract: 賃借権, 堅固, the longest of the charges' words, 書面, registered.
        store::PageValues contract;
        // Key 3 has number 0 here, while the other leasehold test sets number 1; together the two
        // tests select both 登記有無 circles.
        for (int n : {1, 2, 7, 8}) contract.numbers[{2, double(n)}] = 1;
        contract.numbers[{3, 0}] = 1;
        contract.texts[{1, 1}] = "12";
        contract.numbers[{1, 1}] = 2400000;
        page("SO_09", "地点-1", contract);
        store::PageValues investigated;
        investigated.numbers[{1, 1}] = 375000;
        investigated.numbers[{1, 2}] = 60;
        investigated.memos[{1, 1}] = "借地権価格は、借地権の取引慣行の成熟の程度等を考慮して査定した。";
        page("SO_10", "地点-2", investigated);
    }
    {
        const std::string path = folder() + "/Qv_SO_S01.MDB";
        Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, path);
        dao::Database db = dao::Database::open(path);
        // The key used by the SO_12 page of land 1. The rows of 直接法２ that follow carry the same
        // key, so a change of name or number has to be made in all three places.
        db.execute("INSERT INTO 直接法１ (管理１, 管理２, 宅地区分) VALUES ('直接', 1, 2)");
        for (const auto& [p, n, x] : std::vector<std::tuple<int, int, double>>{
                 {6, 13, 10}, {6, 15, 10}, {6, 20, 10}, {5, 26, 1200}, {5, 29, 3500}, {5, 30, 18.5}})
            db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('直接', 1, ?, ?, ?)", {double(p), double(n), x});
    }
    {
        const std::string caseDb = folder() + "/SO_T01.MDB";
        Sou_jirei::CreateT01Database(caseDb);
        dao::Database db = dao::Database::open(caseDb);
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('甲', 1, 'SO_T01_2', 14, 5)");
        // The leasehold cases' cards: their kind, area, shape, road, transport and zoning.
        for (int i = 1; i <= 3; ++i) {
            const std::string name = leaseCases[i - 1];
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分) VALUES (?,?,?,?,1)",
                       {name, double(i), "借地" + name, double(2000 + i)});
            // Month 3 + i agrees with the month stored on the SO_11 page. The area grows with the
            // case, 165.25, 330.5 and 495.75, so that the three columns of S-4-2 can be told
            // apart.
            for (const auto& [c, x] : std::map<int, double>{{2, 5}, {3, 3 + i}, {4, 10}, {10, 165.25 * i}, {17, 800}, {64, 6}, {21, 60}, {22, 200}})
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                           {name, double(i), double(c), x});
            // Case 1 already has its value for this control from the insert above, and a second
            // row would be a duplicate. The other two get long amounts: 91,357,800 and
            // 137,036,700.
            if (i > 1)
                db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_2',14,?)",
                           {name, double(i), 45678900.0 * i});
            for (const auto& [c, t] : std::map<int, std::string>{{8, "令和"}, {61, "更地"}, {62, i == 1 ? "底地" : ""}, {53, "ほぼ長方形"},
                                                                 {63, "市道"}, {67, "北"}, {66, "ＪＲ山手線"}, {23, "新宿"},
                                                                 {24, "ｍ"}, {46, "市街化区域"}, {47, "第一種住居地域"}, {48, "準防火地域"}})
                db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,'SO_T01_1',?,?)",
                           {name, double(i), double(c), t});
        }
    }
    // The check sheet's remarks of land 1, one for each of its 24 items, the first of two lines.
    for (int n = 1; n <= 24; ++n)
        putRow("SO_02", "メモテーブル", "地点-1", 1, n, n == 1 ? std::string("実地調査日と発行日を確認した。実地調査日を確認した。") : "項目" + std::to_string(n) + "を確認済み");
    // The check list: yes everywhere on land 1, no on land 2, not applicable on land 3.
    for (int k = 0; k < 3; ++k) {
        print::CheckSheetAnswers a{};
        for (int n = 1; n <= 24; ++n) a[n] = static_cast<std::int16_t>(k == 2 && n >= 14 ? 3 : k + 1);
        answers["地点-" + std::to_string(k + 1)] = a;
    }

    auto& s = screen();
    std::map<std::string, std::set<std::string>> reached;
    // Collects the items by template over all lands, because the branches of one printer are
    // spread over several of them. Pages of the same form add to the same set.
    s.onPageFilled = [&](report::Page& p) {
        reached[fs::path(p.templ().path).stem().string()].insert(p.itemsReached().begin(), p.itemsReached().end());
    };
    layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
    // Every form for every land, straight through the printers (the pages as stored here).
    MduPrint_V7::printGlobals().PdfOutputPath = dir.file("評価書.pdf");
    s.PrintMode = 2;
    // All printers run for all lands, also for those of the other kind, so that the sets hold what
    // any of these lands can reach.
    for (int y = 1; y <= s.vaSpread1.MaxRows(); ++y) {
        const std::string land = s.vaSpread1.GetText(SO_PRN_01::kColNumber, y);
        s.PRN_S_3(s.vaSpread1.GetText(SO_PRN_01::kColKind, y), land, 0, true);
        s.PRN_S_4_2(land, 0, true);
        s.PRN_S_4_3(land, 0, true);
        s.PRN_S_4_4(land, 0, true);
        s.PRN_S_4_5(land, 0, true);
        s.PRN_S_5(land, 0, true);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    form_kit::keepPdf(dir.file("評価書.pdf"), "general_report_pages.pdf");
    const std::map<std::string, std::set<std::string>> listed{
        {"Qv_S-3", surveyItems()},       {"Qv_S-4-2", leaseComparisonItems()}, {"Qv_S-4-3", kLeaseDecisionItems},
        {"Qv_S-4-4", kContractItems},    {"Qv_S-4-5", kInvestigatedItems},     {"Qv_S-5-1", checkListItems(1)},
        {"Qv_S-5-2", checkListItems(2)}};
    // Checked before the loop, because `reached[templ]` would quietly create an empty set for a
    // form that was not printed, and a form outside the list would go unnoticed.
    ASSERT_EQ(reached.size(), listed.size());
    for (const auto& [templ, items] : listed) {
        SCOPED_TRACE(templ);
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(templ + ".crf"), reached[templ], items);
        form_kit::expectPositions(templ + ".crf", dir.file(templ + ".pdf"));
        form_kit::keepPdf(dir.file(templ + ".pdf"), templ + "_positions.pdf");
    }
}

// Every item the new forms write to a worksheet is keyed in both layout files (the strike lines,
// circles and the hidden label act on pages only).
TEST_F(ReportPages, NewWorkbookItemsAreKeyedInBothLayoutFiles) {
    const std::map<std::string, std::set<std::string>> sheets{{"S-3", surveyItems()}, {"S-4-2", leaseComparisonItems()},
                                                              {"S-4-3", kLeaseDecisionItems}, {"S-4-4", kContractItems},
                                                              {"S-4-5", kInvestigatedItems}};
    for (const char* file : {"HyokaExcel_H31.ini", "HyokaExcel_H31ALL.ini"}) {
        const std::string path = (sourceDataFolder() / file).string();
        for (const auto& [sheet, items] : sheets)
            for (const auto& item : items) {
                // `rfind(x, 0) == 0` is true when the name starts with x. These items change how a
                // printed page looks and have no text for a worksheet cell, so no key is expected
                // for them.
                if (item.rfind("Line", 0) == 0 || item.rfind("登記有無", 0) == 0 || item == "Label415") continue;
                // An empty result stands for a missing key as well as for a key without a value;
                // both fail, and the message names the file, the section and the item.
                EXPECT_FALSE(QvGlobal::ReadIni(sheet, item, path).empty()) << file << " [" << sheet << "] " << item;
            }
    }
}

// Case 1's road, transport and legal boxes on the sales page S-2-1 and the leasehold page S-4-2, card by card.
TEST_F(ReportPages, CaseBoxesOfEachCard) {
    using namespace case_blocks_testing;
    // One entry per card, in the same order in both lists, with the road, transport and legal
    // texts first. The same card prints differently on the two forms: the first one shows its
    // height limit as 32m here and as 31.5m on S-4-2, where the fourth road and the 角地 line are
    // also left out.
    const Boxes sales[] = {
        {"市道   その他 未舗装\r\n県道 4 m\r\n私道2.5 m未舗装\r\n国道12 m\r\n角地", "新宿三丁目駅\r\n1,200ｍ\r\nその他 ", "第一種住居地域\r\n(60,200)\r\n準防\r\n高度地区2種無32m\r\n景観地区最高", 160, 0, 160},
        {"", "   ", "地区計画1種10m", 0, 0, 0},
        {"接面道路なし", "東京駅北口方面から方\r\n800ｍ\r\nバス", "商業地域\r\n(600,400)\r\n防火\r\n高度利用地区\r\n特別用途地区南20m", 0, 180, 160},
        {"区道その他\r\n二方路地", "市役所前バス停\r\n90ｍ", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 0, 160},
    };
    const Boxes leases[] = {
        {"市道   その他 未舗装\r\n県道 4 m\r\n私道2.5 m未舗装 ", "新宿三丁目駅\r\n1,200ｍ\r\nその他 ", "第一種住居地域\r\n(60,200) 準防\r\n高度地区2種無31.5m", 160, 0, 160},
        {"    \r\n   ", "   ", "地区計画1種10m", 0, 0, 0},
        {"接面道路なし", "東京駅北口方面から方\r\n800ｍ\r\nバス", "商業地域\r\n(600,400) 防火\r\n高度利用地区", 0, 180, 0},
        {"区道その他\r\n二方路地", "市役所前バス停\r\n90ｍ", "準防\r\n高度地区1種最低15m\r\n風致地区3種", 0, 0, 160},
    };
    addLand(1, "住宅地-1", 1, 1);
    const std::string caseDb = folder() + "/SO_T01.MDB";
    Sou_jirei::CreateT01Database(caseDb);
    {
        dao::Database db = dao::Database::open(caseDb);
        // The key ('甲', 1) is the one stored in text 1 and number 1 of both pages below; through
        // it the printers find the card whose boxes are tested.
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分) VALUES ('甲', 1, '取引甲', 1001, 1)");
    }
    for (const char* name : {"SO_03", "SO_11"}) {
        store::PageValues v;
        v.texts[{1, 1}] = "甲";
        v.numbers[{1, 1}] = 1;
        // The price of the first case is number 12 on SO_03 and number 11 on SO_11. Name, number
        // and this price are all that the pages hold, so the texts in the boxes can come from the
        // card alone.
        v.numbers[{1, std::string(name) == "SO_03" ? 12.0 : 11.0}] = 180000;
        page(name, "住宅地-1", v);
    }
    auto& s = screen();
    layout_guard::PrintRoutineAlone alone;  // the page routines, not the screen's print
    // The first lambda writes one scenario into the card of 甲. Each entry after it joins a print
    // routine with the list its boxes are compared with, so `sales` and `leases` must stay with
    // their own form.
    expectEachCard(
        s, [&](const Scenario& card) { writeCard(caseDb, "SO_T01_1", {"甲"}, generalControls(), card); },
        {{"S-2-1", [&] { s.PRN_S_2_1("住宅地-1", 0, true); }, sales}, {"S-4-2", [&] { s.PRN_S_4_2("住宅地-1", 0, true); }, leases}});
    MduPrint_V7::EndPrintJob(1, 1, 0);
    s.PrintMode = 0;
}

// Another program deletes a land (標準地登録 → 標準地削除) while the print screen lists it: the
// check sheet's remarks of the land shown and the page numbers of the list are refused for it with
// the message, nothing is stored under it, the other land keeps what it is given and the grids stay
// as they were.
TEST_F(ReportPages, ALandDeletedMeanwhileKeepsNoRemarksNorPageNumbers) {
    addLand(1, "住宅地-1", 1, 1);
    addLand(2, "住宅地-2", 1, 1);
    // Has to match the screen's message, since the queued answers below are found by this text.
    constexpr const char* kGone = "標準地「住宅地-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。";
    // Removes the land from the main table and the three value tables, then closes the database
    // and releases idle connections, so that the screen meets the registry as another program
    // would have left it.
    auto deleteElsewhere = [] {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
            db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = '住宅地-1'");
        db.close();
        dao::releaseIdleConnections();
    };
    auto& s = screen();
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSCommand1[2].click();
    ASSERT_EQ(s.CheckSheetLand(), "住宅地-1");
    // The remark is typed while the land still exists and is unsaved when the land is deleted. The
    // switch to the other land is therefore the first attempt to store it.
    s.vaSpread4.SetText(5, SO_PRN_01::CheckItemRow(2), "調査日を確認");
    deleteElsewhere();
    ui.answerMsgBox(kGone, forms::vbOK);
    s.SwitchCheckSheetLand(2, false);
    // No queued answer may be left over: this proves that the message was shown, and not merely
    // that nothing was stored.
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(countRows("SO_02", "メモテーブル", "住宅地-1"), 0);
    // The refusal does not hold the user on the deleted land; the switch goes through and the next
    // remarks belong to 住宅地-2.
    EXPECT_EQ(s.CheckSheetLand(), "住宅地-2");

    s.SSCommand1[0].click();
    // Taken before saving, so that the comparison afterwards shows that the refusal for one land
    // leaves both rows of the grid as they were.
    const std::string numbersBefore = s.vaSpread2.GetText(7, 1) + "," + s.vaSpread2.GetText(7, 2);
    ui.answerMsgBox("頁番号を保存しても良いですか", forms::vbYes);
    // The refusal comes between the question and the notice: one missing land does not stop the
    // save, and the numbers of the remaining land are still reported as saved.
    ui.answerMsgBox(kGone, forms::vbOK);
    ui.answerMsgBox("頁番号を保存しました", forms::vbOK);
    s.CSCmdBtn1_Click(8);
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(s.vaSpread2.GetText(7, 1) + "," + s.vaSpread2.GetText(7, 2), numbersBefore);
    dao::Database db = dao::Database::open(SOU_SOUZO::PageNumberPath());
    EXPECT_TRUE(db.openRecordset("SELECT * FROM 主テーブル WHERE 標準地番号 = '住宅地-1'").Eof());
    // The counterpart to the check above: without it the test would also pass if the save had
    // stored nothing at all.
    EXPECT_FALSE(db.openRecordset("SELECT * FROM 主テーブル WHERE 標準地番号 = '住宅地-2'").Eof());
    db.close();
    s.ToolCommand("ID_戻る");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}
