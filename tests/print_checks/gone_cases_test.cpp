// Every page slot that adopts a case, over the three series: a case (transaction, income, development
// or published card) adopted on the page and then deleted through its master's own delete stays
// named in its slot with its figures; the page shows it gone; the visit stores nothing changed; and
// the report check of the series names it at every run, so before every output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "cases/case_delete.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "output/frm_msg_list.h"
#include "platform/forms/toolbar.h"
#include "print/checks/page_checks.h"
#include "sheets/case_store_fixture.h"
#include "sheets/general_sheets.h"
#include "sheets/golf_sheets.h"
#include "sheets/large_factory_sheets.h"
#include "sheets/page_fixture.h"
#include "sheets/sheet_page.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "support/store_dump.h"

namespace {

namespace fs = std::filesystem;

enum class Series { General, LargeFactory, Golf };

struct Slot {
    const char* page;
    Series series;
    int text, number;            // the key boxes (ImText1, ImNumber1) and value numbers
    const char* master;          // the case database
    const char* kind;            // the kind label its delete takes
    const char* what;            // how the page's line names the slot
    const char* ending;          // what the check says after the case's label
    double method = 0;           // 主テーブル 算定方法 of the page (and of the page it follows)
    const char* follows = nullptr;
    std::vector<std::pair<int, double>> pageNumbers{};   // further figures of the page as stored
};

const char* const kTransaction = "の事例が、取引事例マスタの中に存在しません。確認をしてください！";

const Slot kSlots[] = {
    {"SO_03", Series::General, 4, 13, "SO_T01.MDB", "取引事例(一般の標準地)", "ｂ事例",
     "の事例が、取引事例マスタの中に存在しません。確認して下さい！"},
    {"SO_11", Series::General, 4, 12, "SO_T01.MDB", "取引事例(一般の標準地)", "ｂ事例", kTransaction},
    {"SO_04", Series::General, 1, 1, "Qv_SO_S01.MDB", "(新書式)純収益算定・直接法", "直接法の事例",
     "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！", 1},
    {"SO_04", Series::General, 2, 10, "SO_S02.MDB", "(一般)収益事例マスタ(間接法)", "間接法の事例",
     "の収益（間接）事例が、事例マスタの中に存在しません。確認をしてください！", 2},
    {"SO_12", Series::General, 1, 1, "Qv_SO_S01.MDB", "(新書式)純収益算定・直接法", "直接法の事例",
     "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！", 1, "SO_04"},
    {"SO_12", Series::General, 2, 10, "SO_S02.MDB", "(一般)収益事例マスタ(間接法)", "間接法の事例",
     "の収益（間接）事例が、事例マスタの中に存在しません。確認をしてください！", 2},
    {"SO_05", Series::General, 1, 1, "Qv_SO_Z01.MDB", "造成", "造成事例",
     "の事例が、造成事例マスタの中に存在しません。確認をしてください！", 1},
    {"SO_07", Series::General, 1, 1, "SO_K01.MDB", "(一般)公示地・基準地カード(住宅地・商業地)", "公示地",
     "の事例が、公示地マスタの中に存在しません。確認をしてください！", 0, nullptr, {{4, 300000}}},
    {"SO_07", Series::General, 19, 26, "SO_K01.MDB", "(一般)公示地・基準地カード(住宅地・商業地)", "基準地",
     "の事例が、基準地マスタの中に存在しません。確認をしてください！", 0, nullptr, {{29, 300000}}},
    {"SO_17", Series::LargeFactory, 4, 13, "SO_T02.MDB", "取引事例(大規模工場用地)", "ｂ事例", kTransaction},
    {"SO_26", Series::LargeFactory, 4, 12, "SO_T02.MDB", "取引事例(大規模工場用地)", "ｂ事例", kTransaction},
    {"SO_18", Series::LargeFactory, 1, 1, "Qv_SO_S01.MDB", "(新書式)純収益算定・直接法", "直接法の事例",
     "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！", 1},
    {"SO_18", Series::LargeFactory, 2, 10, "SO_S04.MDB", "(大規模工場用地)収益事例マスタ(間接法)", "間接法の事例",
     "の事例が、収益間接事例マスタの中に存在しません。確認をしてください！", 2},
    {"SO_27", Series::LargeFactory, 1, 1, "Qv_SO_S01.MDB", "(新書式)純収益算定・直接法", "直接法の事例",
     "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！", 1, "SO_18"},
    {"SO_19", Series::LargeFactory, 1, 1, "Qv_SO_Z01.MDB", "造成", "造成事例",
     "の事例が、造成事例マスタの中に存在しません。確認をしてください！", 1},
    {"SO_21", Series::LargeFactory, 19, 26, "SO_K03.MDB", "(大規模工業用地)公示地・基準地カード", "基準地",
     "の事例が、基準地マスタの中に存在しません。確認をしてください！", 0, nullptr, {{29, 300000}}},
    {"SO_32", Series::Golf, 4, 11, "SO_T03.MDB", "取引事例(ゴルフ場用地)", "b事例", kTransaction},
    {"SO_33", Series::Golf, 4, 12, "SO_T03.MDB", "取引事例(ゴルフ場用地)", "ｂ事例", kTransaction},
    {"SO_33", Series::Golf, 15, 77, "SO_K04.MDB", "(ゴルフ場用地)公示地・基準地カード", "公示地・基準地",
     "の事例が、公示地・基準地マスタの中に存在しません。確認をしてください！"},
    {"SO_34", Series::Golf, 4, 12, "SO_T03.MDB", "取引事例(ゴルフ場用地)", "ｂ事例", kTransaction},
    {"SO_37", Series::Golf, 1, 1, "SO_K04.MDB", "(ゴルフ場用地)公示地・基準地カード", "公示地",
     "の事例が、公示地マスタの中に存在しません。確認をしてください！", 0, nullptr, {{4, 300000}}},
};

class GoneCases : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        sheets::RegisterGeneralSheets();
        sheets::RegisterLargeFactorySheets();
        sheets::RegisterGolfSheets();
        addLand(1, "住-1", 1, 1);
        addLand(2, "大-1", 4, 1);
        addLand(3, "ゴ-1", 5, 0);
    }

    static const char* landOf(Series s) { return s == Series::General ? "住-1" : s == Series::LargeFactory ? "大-1" : "ゴ-1"; }

    // The case "消えた"-8 in the slot's master, with a price and the factors of a plain case.
    void addCase(const Slot& s) {
        const std::string path = folder() + "/" + s.master;
        const std::string file = s.master;
        const std::string name = "消えた";
        if (file.rfind("SO_T0", 0) == 0) {
            if (!fs::exists(path)) {
                if (file == "SO_T01.MDB") Sou_jirei::CreateT01Database(path);
                else if (file == "SO_T02.MDB") Sou_jirei::CreateT02Database(path);
                else Sou_jirei::CreateT03Database(path);
            }
            dao::Database db = dao::Database::open(path);
            db.execute(
                "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格, "
                "土地事情補正, 土地時点修正, 土地建付減価, 土地建付ハイホン, 土地標準化補正, 土地推定価格) "
                "VALUES (?, 8, 3, '本町', '令和', 6, 4, 200, 100000, 100, 100, 100, 0, 100, 0)",
                {name});
            if (file != "SO_T03.MDB")
                db.execute("UPDATE 主テーブル SET 借地取引価格 = 50000, 借地事情補正 = 100, 借地時点修正 = 100, 借地個別条件 = 100, "
                           "借地借地条件 = 100, 借地推定価格 = 0");
        } else if (file == "Qv_SO_S01.MDB") {
            // A land with a leasehold (宅地区分 3), so that the land-residual pages take it.
            case_store_testing::putDirectMaster(folder(), name, 8, 3, landOf(s.series),
                                                {{{1, 17}, 200}, {{6, 0}, 5'000'000}, {{6, 1}, 1'200'000}},
                                                s.series == Series::General ? 0 : 1);
        } else if (file == "SO_S02.MDB" || file == "SO_S04.MDB") {
            case_store_testing::putOldIncomeCase(folder(), file == "SO_S02.MDB" ? 2 : 4, name, 8, {});
        } else if (file == "Qv_SO_Z01.MDB") {
            case_store_testing::putDevelopmentCase(folder(), name, 8, {{"事例番号", "造-8"}}, {{{5, 0}, 30000}, {{5, 16}, 40000}});
        } else {
            if (!fs::exists(path)) {
                if (file == "SO_K01.MDB") Sou_jirei::CreateK01Database(path);
                else if (file == "SO_K03.MDB") Sou_jirei::CreateK03Database(path);
                else Sou_jirei::CreateK04Database(path);
            }
            dao::Database db = dao::Database::open(path);
            // Every field a card's save writes (a field left empty would be stored empty by the page).
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, "
                       "個別補正, 時点補正１, 時点補正２, 時点補正３, 時点補正４, 時点補正５, 個別補正１, 個別補正２, 個別補正３, "
                       "個別補正４, 個別補正５) VALUES (?, 8, '中央', 5, 0, 1, 300000, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                       {name});
        }
    }

    // The slot's key (and the page's method) as a save of the page leaves them; without `key` the
    // page and its method alone.
    void adopt(const Slot& s, bool key = true) {
        const std::string land = landOf(s.series);
        for (const char* page : {s.page, s.follows}) {
            if (!page) continue;
            putHead(page, land);
            if (key) {
                putRow(page, "文字テーブル", land, 1, s.text, std::string("消えた"));
                putRow(page, "実数テーブル", land, 1, s.number, 8.0);
            }
            for (const auto& [v, x] : s.pageNumbers) putRow(page, "実数テーブル", land, 1, v, x);
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
            if (s.method != 0) db.execute("UPDATE 主テーブル SET 算定方法 = ? WHERE 標準地番号 = ?", {s.method, land});
        }
        if (std::string(s.page) == "SO_33") putRow("SO_33", "実数テーブル", land, 3, 0, 1.0);   // 標準地
    }

    sheets::SheetPage& open(const Slot& s) {
        forms::Form menu("SO_MENU1");
        auto* page = dynamic_cast<sheets::SheetPage*>(SOU_SOUZO::OpenPageFromMenu(s.page, menu));
        EXPECT_NE(page, nullptr) << s.page;
        return *page;
    }
    static void leave(sheets::SheetPage& p) { p.SSActiveToolBars1.run("ID_戻る"); }

    // "<start>…マスタにありません。": what is known of a key its master lacks, and no more.
    static bool saysNotInItsMaster(const std::string& text, const std::string& start) {
        const std::string tail = "マスタにありません。";
        return text.rfind(start, 0) == 0 && text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
               text.find("採用") == std::string::npos && text.find("削除") == std::string::npos;
    }

    // Which value boxes of the page take no typing now.
    static std::vector<std::string> lockedBoxes(sheets::SheetPage& p) {
        std::vector<std::string> out;
        for (auto& b : p.ImText1)
            if (b.locked()) out.push_back("ImText1(" + std::to_string(b.index()) + ")");
        for (auto& b : p.ImNumber1)
            if (b.locked()) out.push_back("ImNumber1(" + std::to_string(b.index()) + ")");
        for (auto& c : p.SSCheck1)
            if (!c.enabled()) out.push_back("SSCheck1(" + std::to_string(c.index()) + ")");
        return out;
    }

    std::vector<std::string> checkLines(Series series, const std::string& land) {
        SO_KEISAN::StartCheckRun();
        if (series == Series::General) SO_KEISAN::CheckReportIppan(nullptr, land);
        else if (series == Series::LargeFactory) SO_KEISAN::CheckReportDaikibo(nullptr, land);
        else SO_KEISAN::CheckReportGolf(nullptr, land);
        std::vector<std::string> out;
        auto& g = SO_KEISAN::CheckMessages().SSErr_Mess;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(1, r));
        return out;
    }

    std::pair<std::string, double> storedKey(const Slot& s) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(s.page));
        const auto v = store::loadLandValues(db, landOf(s.series));
        const auto t = v.texts.find({1, double(s.text)});
        const auto n = v.numbers.find({1, double(s.number)});
        return {t == v.texts.end() || !t->second ? "" : *t->second, n == v.numbers.end() || !n->second ? 0 : *n->second};
    }
};

TEST_F(GoneCases, EveryAdoptingSlotKeepsAGoneCaseShowsItAndTheCheckNamesIt) {
    for (const Slot& s : kSlots) {
        SCOPED_TRACE(std::string(s.page) + " " + s.what);
        const std::string land = landOf(s.series);
        addCase(s);
        adopt(s);
        auto& first = open(s);
        ASSERT_EQ(first.ImText1[0].text(), land);
        EXPECT_FALSE(first.adoptedCaseGone(s.text));
        EXPECT_FALSE(first.GoneCaseLine.visible());
        leave(first);

        ASSERT_TRUE(Sou_jirei::DeleteJirei(folder() + "/" + s.master, "消えた", 8, s.kind));
        const auto before = testing_support::dumpStore(folder());
        auto& page = open(s);
        EXPECT_EQ(page.ImText1[s.text].text(), "消えた");
        EXPECT_EQ(page.ImNumber1[s.number].value(), 8);
        EXPECT_TRUE(page.adoptedCaseGone(s.text));
        EXPECT_EQ(page.ImText1[s.text].foreColor(), 0x0000FF);
        EXPECT_EQ(page.ImNumber1[s.number].foreColor(), 0x0000FF);
        EXPECT_TRUE(saysNotInItsMaster(page.ImText1[s.text].toolTip(), "この事例は")) << page.ImText1[s.text].toolTip();
        EXPECT_TRUE(page.GoneCaseLine.visible());
        EXPECT_NE(page.GoneCaseLine.caption().find(std::string("※") + s.what + "は"), std::string::npos)
            << page.GoneCaseLine.caption();
        for (const auto& [v, x] : s.pageNumbers) EXPECT_EQ(page.ImNumber1[v].value(), x) << v;
        leave(page);
        const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(folder()));
        EXPECT_TRUE(changes.empty()) << testing_support::describe(changes);

        const std::string line = "[" + land + "] " + SO_KEISAN::AdoptedCaseLabel("消えた", 8) + s.ending;
        for (int run = 0; run < 2; ++run) {
            const auto lines = checkLines(s.series, land);
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
            EXPECT_EQ(storedKey(s), (std::pair<std::string, double>{"消えた", 8}));
        }
        // The next slot starts from pages without this one's case.
        for (const char* page : {s.page, s.follows})
            if (page) fs::remove(SOU_SOUZO::PageDatabasePath(page));
    }
}

// A key typed by hand into every adopting slot, naming no case of its master (which holds another):
// kept as typed, the slot shows that its master has no such case, and says no more (it was never
// adopted, so nothing was deleted); the boxes beside it take typing as in a slot without a key; the
// visit stores nothing changed.
TEST_F(GoneCases, EveryAdoptingSlotTypedWithAKeyItsMasterLacksStaysTheUsersToType) {
    std::vector<std::string> typedInto;
    for (const Slot& s : kSlots) {
        if (s.follows) continue;  // its key comes from the page it follows
        SCOPED_TRACE(std::string(s.page) + " " + s.what);
        const std::string land = landOf(s.series);
        addCase(s);
        adopt(s, false);
        auto& first = open(s);
        ASSERT_EQ(first.ImText1[0].text(), land);
        const auto unkeyed = lockedBoxes(first);
        // The tab the key stands on, and the key boxes it shows (a page whose list fills the 管理名
        // shows only the number).
        for (auto& tab : first.cmdPage) {
            if (first.ImText1[s.text].visibleOnForm() || first.ImNumber1[s.number].visibleOnForm()) break;
            tab.click();
        }
        const std::pair<std::string, double> typed{first.ImText1[s.text].visibleOnForm() ? "手入力" : "",
                                                   first.ImNumber1[s.number].visibleOnForm() ? 9 : 0};
        if (typed.first.empty() && typed.second == 0) {
            // Keyed through its list alone: no key to type.
            leave(first);
            ASSERT_TRUE(Sou_jirei::DeleteJirei(folder() + "/" + s.master, "消えた", 8, s.kind));
            fs::remove(SOU_SOUZO::PageDatabasePath(s.page));
            continue;
        }
        if (!typed.first.empty()) {
            first.ImText1[s.text].type(typed.first);
            first.ImText1[s.text].pressEnter();
        }
        if (typed.second != 0) {
            first.ImNumber1[s.number].type("9");
            first.ImNumber1[s.number].pressEnter();
        }
        leave(first);
        typedInto.push_back(std::string(s.page) + " " + s.what);
        EXPECT_EQ(storedKey(s), typed);

        const auto before = testing_support::dumpStore(folder());
        auto& page = open(s);
        EXPECT_EQ(page.ImText1[s.text].text(), typed.first);
        EXPECT_EQ(page.ImNumber1[s.number].value(), typed.second);
        EXPECT_TRUE(page.adoptedCaseGone(s.text));
        EXPECT_EQ(lockedBoxes(page), unkeyed);
        EXPECT_TRUE(saysNotInItsMaster(page.ImText1[s.text].toolTip(), "この事例は")) << page.ImText1[s.text].toolTip();
        EXPECT_TRUE(saysNotInItsMaster(page.GoneCaseLine.caption(), std::string("※") + s.what + "は")) << page.GoneCaseLine.caption();
        leave(page);
        const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(folder()));
        EXPECT_TRUE(changes.empty()) << testing_support::describe(changes);
        // The next slot starts from its master and pages without this one's.
        ASSERT_TRUE(Sou_jirei::DeleteJirei(folder() + "/" + s.master, "消えた", 8, s.kind));
        fs::remove(SOU_SOUZO::PageDatabasePath(s.page));
    }
    // Every slot but the one its list alone keys (the large-factory page's indirect case).
    EXPECT_EQ(typedInto.size(), 18u);
}

}  // namespace
