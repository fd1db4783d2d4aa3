// The large-factory report to a print queue of the tests' private print server: with "提出様式（一地点
// ごとに両面印刷）" a land of an odd page count ends its own document, so the next land starts on the
// front of a sheet; a land of an even count goes on in the same document.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/report/print_queue.h"
#include "cases/transaction_databases.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/factory_golf/SO_PRN_04.h"
#include "store/page_databases.h"
#include "print/factory_golf/factory_golf_print.h"
#include "sheets/page_fixture.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

class FactoryReportPrinter : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        std::error_code ec;
        root = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "print-server";
        if (const char* server = std::getenv("MEROVIN_PRINT_SERVER"); server && *server) root = server;
        if (!fs::exists(root)) GTEST_SKIP() << "no print server folder " << root << " (run through ctest)";
        if (fs::exists(root / "skip")) {
            std::ifstream in(root / "skip");
            std::string reason;
            std::getline(in, reason);
            GTEST_SKIP() << "no print server: " << reason;
        }
        SheetFixture::SetUp();
        setenv("CUPS_SERVER", (root / "run/cups.sock").c_str(), 1);
        setenv("CUPS_SERVERROOT", dir.file("cups").c_str(), 1);
        setenv("HOME", dir.str().c_str(), 1);
        fs::create_directories(dir.path() / "cups");
        MduPrint_V7::ResetPrintEngine();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        print::RegisterFactoryGolfPrint();
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        if (!root.empty() && fs::exists(root / "run")) SheetFixture::TearDown();
    }
    // The page count of the new documents of the queue that name each land, waiting for them.
    std::map<std::string, int> documentsOf(const std::set<std::string>& before, const std::vector<std::string>& lands) {
        std::map<std::string, int> pagesOf;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until && pagesOf.size() < lands.size()) {
            for (const auto& f : outputs()) {
                if (before.count(f)) continue;
                const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", f, "-"});
                for (const auto& land : lands) {
                    if (text.find(land) == std::string::npos || pagesOf.count(land)) continue;
                    const std::string info = form_kit::run({"pdfinfo", f});
                    const auto at = info.find("Pages:");
                    if (at != std::string::npos) pagesOf[land] = std::atoi(info.c_str() + at + 6);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return pagesOf;
    }
    std::set<std::string> outputs() {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(root / "out")) out.insert(e.path().string());
        return out;
    }
    fs::path root;
};

}  // namespace

TEST_F(FactoryReportPrinter, AnOddLandEndsItsDocument) {
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 名称１, 価格和暦) VALUES (1, '鑑定所', '令和')");
    }
    addLand(1, "大工場-奇", 4, 1);
    addLand(2, "大工場-偶", 4, 1);
    ASSERT_TRUE(report::setDefaultPrintQueue("MerovinTrays"));
    const auto before = outputs();
    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_03");
    ASSERT_NE(w, nullptr);
    auto& s = static_cast<SO_PRN_03&>(*w);
    s.Disp(nullptr, false);
    s.SSCheck10.setChecked(true);
    for (int c : {7, 8, 9}) s.vaSpread1.SetText(c, 1, "1");
    for (int c : {7, 14}) s.vaSpread1.SetText(c, 2, "1");
    ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_FALSE(s.Marked(7, 1));  // a printer run clears what it printed
    EXPECT_FALSE(s.Marked(14, 2));
    std::map<std::string, int> pagesOf;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until && pagesOf.size() < 2) {
        for (const auto& f : outputs()) {
            if (before.count(f)) continue;
            const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", f, "-"});
            for (const char* land : {"大工場-奇", "大工場-偶"}) {
                if (text.find(land) == std::string::npos || pagesOf.count(land)) continue;
                const std::string info = form_kit::run({"pdfinfo", f});
                const auto at = info.find("Pages:");
                if (at != std::string::npos) pagesOf[land] = std::atoi(info.c_str() + at + 6);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_EQ(pagesOf.size(), 2u);
    EXPECT_EQ(pagesOf["大工場-奇"], 3);  // its own document
    EXPECT_EQ(pagesOf["大工場-偶"], 2);
}

// The case cards the same way: three cards make a land's own document; a printer run clears each mark
// it printed and leaves the income marks, which print nothing.
TEST_F(FactoryReportPrinter, CaseCardsOfAnOddLandEndTheirDocument) {
    // Lands of their own names: the queue's documents are told apart by the lands they name.
    addLand(1, "カード-奇", 4, 1);
    addLand(2, "カード-偶", 4, 1);
    {
        const std::string t02 = (dir.path() / "SOUZO" / "0001" / "SO_T02.MDB").string();
        Sou_jirei::CreateT02Database(t02);
        dao::Database::open(t02).execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES ('V', 1, 1)");
        const std::string path = SOU_SOUZO::PageDatabasePath("SO_17");
        dao::Database page = SOU_SOUZO::CreatePageDatabase("SO_17", path);
        const int pairs[3][2] = {{1, 1}, {4, 13}, {7, 25}};
        for (const char* land : {"カード-奇", "カード-偶"}) {
            page.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {std::string(land)});
            for (const auto& sl : pairs) {
                page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 'V')",
                             {std::string(land), sl[0]});
                page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 1)",
                             {std::string(land), sl[1]});
            }
        }
    }
    ASSERT_TRUE(report::setDefaultPrintQueue("MerovinTrays"));
    const auto before = outputs();
    auto* w = SOU_SOUZO::OpenWindow("SO_PRN_04");
    ASSERT_NE(w, nullptr);
    auto& s = static_cast<SO_PRN_04&>(*w);
    s.Show();
    s.SSCheck10.setChecked(true);
    for (int c : {7, 8, 9}) s.vaSpread1.SetText(c, 1, "1");
    for (int c : {7, 8, 16}) s.vaSpread1.SetText(c, 2, "1");
    // The sparse cases' empty boxes, named before the cards go out and by the run after them: go on.
    for (int i = 0; i < 2; ++i) ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_EQ(s.Text1.caption(), "印刷終了しました！");
    EXPECT_EQ(s.vaSpread1.GetText(7, 1), "0");
    EXPECT_EQ(s.vaSpread1.GetText(8, 2), "0");
    EXPECT_EQ(s.vaSpread1.GetText(16, 2), "1");
    const auto pagesOf = documentsOf(before, {"カード-奇", "カード-偶"});
    ASSERT_EQ(pagesOf.size(), 2u);
    EXPECT_EQ(pagesOf.at("カード-奇"), 3);
    EXPECT_EQ(pagesOf.at("カード-偶"), 2);

    // The per-case list: the printed case's mark is cleared there, the land list untouched.
    s.vaSpread1.SetText(9, 2, "1");
    s.SSCommand1[1].click();
    s.Combo1.setText("取引事例(大規模工場用地)");
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    s.CSCmdBtn1[1].click();
    s.SSActiveToolBars1.run("ID_印刷開始");
    EXPECT_EQ(s.vaSpread2.GetText(11, 1), "0");
    EXPECT_EQ(s.vaSpread1.GetText(9, 2), "1");
}
