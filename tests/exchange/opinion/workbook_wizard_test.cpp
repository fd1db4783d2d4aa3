// The workbook wizards through the spreadsheet engine: the tax office's password workbook (.xls,
// made by the test) updated from the ticked worksheet rows and read back (items, branch slots,
// the breakdown sheet by method 4), a wrong password, 中止 before the save, a target of a kind the
// engine cannot encrypt, a target that names the source, and the password kept sealed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/settings.h"
#include "exchange/opinion/SO_WizOpt11_OUT.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_exchange.h"
#include "opinion/opinion_fixture.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"

using namespace opinion_testing;

namespace {

constexpr char kPassword[] = "qentam7391";

class WorkbookWizard : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
        opinion_exchange::RegisterWorksheetExchange();
    }
    void TearDown() override {
        ::SO_WizOpt11_OUT::RegisterDialog(nullptr);
        ::SO_WizOpt11_OUTN::RegisterDialog(nullptr);
        ::SO_WizOpt11_IN::RegisterDialog(nullptr);
        ::SO_OPT_TXTCOPY::RegisterDialog(nullptr);
        ::SO_OPT_TXTREST::RegisterDialog(nullptr);
        WorksheetFixture::TearDown();
    }
    // The tax office's workbook: a title row and two lands, the first with a branch in slot 1.
    std::string taxWorkbook() {
        const std::string plain = dir.file("tax.xlsx"), xls = dir.file("ABC_0001T.xls");
        xlsx::NewWorkbook wb(plain);
        wb.addSheet("テーブル");
        wb.addSheet("評定根基テーブル");
        wb.set("テーブル", "D1", std::string("主要標準地番号（連番）"));
        wb.set("テーブル", "D2", std::string("01-1"));
        wb.set("テーブル", "Y2", std::string("01-1-1"));
        wb.set("テーブル", "D3", std::string("01-2"));
        wb.set("テーブル", "L3", 111.0);
        wb.save();
        xlsx::convertWorkbook(plain, "", xls, kPassword);
        return xls;
    }
    void rows() {
        auto& s = open();
        auto put = [&](int col, int row, const std::string& t) { s.vaSpread1.SetText(col, row, t); };
        put(1, 1, "1");
        put(2, 1, "01-1");
        put(7, 1, "312.5");
        put(14, 1, "60");
        put(11, 1, "101.5");
        put(27, 1, "B-1");
        put(28, 1, "300");
        put(35, 1, "85");
        put(36, 1, "255");
        put(1, 2, "1");
        put(2, 2, "01-1-1");
        put(16, 2, "97.5");
        put(2, 3, "01-2");  // not ticked: left as it is
        put(7, 3, "999");
        put(2, 4, "B-1");
        put(18, 4, "公");
        put(22, 4, "320");
        put(24, 4, "101");
    }
};

}  // namespace

TEST_F(WorkbookWizard, TheTaxOfficesWorkbookIsUpdatedAndReadBack) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    const std::string source = taxWorkbook(), target = dir.file("更新後.xls");
    rows();
    auto run = [&](const std::function<void(opinion_exchange::WorkbookWizard&)>& script) {
        ui.onModal("SO_WizOpt11_OUT", [&](forms::Form& f) {
            auto& w = static_cast<opinion_exchange::WorkbookWizard&>(f);
            script(w);
            w.CmdCancel.click();
        });
        sheet->SSActiveToolBars1.run("ID_CSV作成ｳｨｻﾞｰﾄﾞ");
    };
    run([&](opinion_exchange::WorkbookWizard& w) {
        EXPECT_EQ(w.ImText1[2].text(), kPassword);  // the shipped workbook password
        EXPECT_EQ(w.ImText1[3].text(), "テーブル");
        w.ImText1[0].setText(source);
        w.ImText1[1].setText(dir.file("更新後.xlsm"));
        w.Check1[4].setValue(1);
        w.Option1[4].setValue(true);
        w.ShowStep(2);
        ui.answerMsgBox("パスワード付きで保存できるのは.xls形式だけです。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.currentStep(), 0);
        EXPECT_FALSE(fs::exists(dir.file("更新後.xlsm")));
        w.ImText1[1].setText(target);
        w.ShowStep(2);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    ASSERT_TRUE(fs::exists(target));
    auto back = xlsx::openWorkbook(target, kPassword);
    EXPECT_EQ(back->text("テーブル", "L2"), "312.5");
    EXPECT_EQ(back->text("テーブル", "M2"), "60");
    EXPECT_EQ(back->text("テーブル", "S2"), "101.5");
    EXPECT_EQ(back->text("テーブル", "X2"), "0");       // an empty cell is written as 0
    EXPECT_EQ(back->text("テーブル", "AB2"), "97.5");   // branch slot 1: its difference
    EXPECT_EQ(back->text("テーブル", "L3"), "111");     // the unticked land keeps its value
    EXPECT_EQ(back->text("評定根基テーブル", "A2"), "01-1");
    EXPECT_EQ(back->text("評定根基テーブル", "B2"), "320");  // the published base's price
    EXPECT_EQ(back->text("評定根基テーブル", "C2"), "");     // its empty standardisation
    EXPECT_EQ(back->text("評定根基テーブル", "G2"), "85");
    EXPECT_EQ(back->text("評定根基テーブル", "I2"), "環境等 -15.0");
    // The password went into a sealed file, not into the settings.
    EXPECT_EQ(QvGlobal::ReadIni("SO_WizOpt11_OUT", "パスワード", folder() + "/Kelmar.ini"), "");
    EXPECT_TRUE(fs::exists(folder() + "/SO_WizOpt11_OUT.key"));
    std::ifstream sealed(folder() + "/SO_WizOpt11_OUT.key", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(sealed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);

    // A wrong password; 中止 before the save writes nothing; a target naming the source keeps it.
    fs::remove(target);
    run([&](opinion_exchange::WorkbookWizard& w) {
        EXPECT_EQ(w.ImText1[0].text(), source);  // the choices of the last run
        w.ImText1[2].setText("wrong");
        w.ShowStep(2);
        // One last message: what failed, nothing written, and no word of an end.
        ui.answerMsgBox("パスワードが違いますので、入力しなおしてください。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("終了しました"), std::string::npos) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("書き込んだものはありません。"), std::string::npos);
        EXPECT_FALSE(fs::exists(target));
        w.ImText1[2].setText(kPassword);
        ui.onEvents = [&] { w.cmdBreak.click(); };
        ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
        ui.answerMsgBox(" 処理は中断しました。", forms::vbOK);
        w.CmdOK.click();
        ui.onEvents = nullptr;
        EXPECT_FALSE(fs::exists(target));
        // A target it cannot write (a path under a file): the failure is the last word, no end.
        w.ImText1[1].setText(source + "/更新後.xls");
        ui.answerMsgBox("更新後のファイルを閉じて、再実行を行ってください。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("終了しました"), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos);
        w.ImText1[1].setText(source);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        w.CmdOK.click();
    });
    EXPECT_TRUE(fs::exists(source + ".bak"));
    EXPECT_EQ(xlsx::openWorkbook(source + ".bak", kPassword)->text("テーブル", "L2"), "");
    EXPECT_EQ(xlsx::openWorkbook(source, kPassword)->text("テーブル", "L2"), "312.5");
    EXPECT_TRUE(ui.pending().empty());
}

// The breakdown texts of the methods; the checks of step 2.
TEST_F(WorkbookWizard, BreakdownTextsAndTheChecksOfTheSteps) {
    rows();
    auto& s = *sheet;
    s.vaSpread1.SetText(30, 1, "1");
    s.vaSpread1.SetText(32, 1, "-3");
    s.vaSpread1.SetText(38, 1, "駅に近い");
    s.vaSpread1.SetText(39, 1, "交通接近");
    s.vaSpread1.SetText(40, 1, "接近性");
    s.vaSpread1.SetText(41, 1, "-3");
    opinion_exchange::SO_WizOpt11_OUT w;
    w.Load();
    ui.onModal("SO_WizOpt11_OUT", [&](forms::Form& f) {
        struct Case {
            int method;
            bool triangle;
            const char* want;
        };
        for (const Case& c : {Case{0, false, "街路+1.0、環境-3.0"}, Case{5, false, "街+1.0、環▲3.0"}, Case{5, true, "街+1.0、環△3.0"},
                              Case{1, false, "接近性-3.0"}, Case{2, false, "駅に近い"}, Case{3, false, ""}, Case{4, false, "環境等 -15.0"}}) {
            w.Option1[c.method].setValue(true);
            w.Check1[8].setValue(c.triangle ? 1 : 0);
            EXPECT_EQ(w.BreakdownText(1), c.want) << c.method;
        }
        s.vaSpread1.SetText(35, 1, "100");
        EXPECT_EQ(w.BreakdownText(1), "");
        // Only 評定根基 ticked: the main sheet's name is not needed, the breakdown sheet's is.
        for (int i : {0, 1, 7, 2, 3, 4, 5}) w.Check1[i].setValue(0);
        w.ImText1[3].setText("");
        w.ImText1[4].setText("");
        w.ImText1[0].setText(dir.file("none.xls"));
        w.ShowStep(2);
        ui.answerMsgBox("更新元ファイルが指定されていないか存在しません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.currentStep(), 0);
        f.Hide();
    });
    w.Disp(s);
    w.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

// The office's sealed workbook password, sealed under a database password other than this
// installation's: the wizard says it cannot open it, offers neither the settings' plain password
// nor the shipped one in its place, and leaves the office's file as it was when it closes, whether
// the box was left empty or typed into.
TEST_F(WorkbookWizard, TheOfficesSealedPasswordUnderAnotherDatabasePasswordIsLeftAsItWas) {
    struct Case {
        const char* what;
        const char* plainInSettings;  // an older version's password under the settings' key
        const char* typed;            // what the user types into the password box before closing
    };
    const Case cases[] = {
        {"nothing under the settings' key, the box left empty", "", nullptr},
        {"an older plain password under the settings' key, the box left empty", "older-plain", nullptr},
        {"an older plain password under the settings' key, a password typed", "older-plain", "typed-here"},
    };
    rows();
    const std::string key = folder() + "/SO_WizOpt11_OUT.key", ini = folder() + "/Kelmar.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dao::setDatabasePassword("the-office's-database-password");
        ASSERT_TRUE(dao::writePasswordFile(key, "office-workbook", nullptr, dao::Sealing::Office));
        dao::setDatabasePassword("this-installation's-own");
        QvGlobal::WriteIni("SO_WizOpt11_OUT", "パスワード", ini, c.plainInSettings);
        std::ifstream before(key, std::ios::binary);
        const std::string sealed((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
        ui.clearMessages();
        std::string shown = "(the wizard did not open)";
        ui.answerMsgBox("パスワードのファイルを開けません。", forms::vbOK);
        ui.onModal("SO_WizOpt11_OUT", [&](forms::Form& f) {
            auto& w = static_cast<opinion_exchange::WorkbookWizard&>(f);
            shown = w.ImText1[2].text();
            if (c.typed) w.ImText1[2].setText(c.typed);
            w.CmdCancel.click();
        });
        sheet->SSActiveToolBars1.run("ID_CSV作成ｳｨｻﾞｰﾄﾞ");
        EXPECT_EQ(shown, "") << "neither the settings' nor the shipped password stands in for the office's";
        EXPECT_TRUE(ui.pending().empty()) << "the wizard did not say it could not open the office's file";
        std::ifstream after(key, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), sealed);
        dao::setDatabasePassword("the-office's-database-password");
        EXPECT_EQ(dao::readPasswordFile(key, dao::Sealing::Office).value_or(""), "office-workbook");
    }
    dao::setDatabasePassword(dao::defaultDatabasePassword());
}

// Writing over the source workbook itself: its unchanged copy takes the place of the ".bak" of an
// earlier run whole and read back, or, whichever step of that fails, the update stops with both as
// they were and says so.
TEST_F(WorkbookWizard, TheSourcesCopyReplacesAnEarlierBakWholeOrTheUpdateStops) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    const std::string source = taxWorkbook(), bak = source + ".bak";
    const std::string original = testing_support::readFile(source);
    rows();
    std::string last;
    auto lay = [&] {
        testing_support::writeFile(source, original);
        testing_support::writeFile(bak, "the copy of an earlier run");
    };
    auto run = [&] {
        auto boxes = testing_support::RuleBoxes::install({});
        ui.onModal("SO_WizOpt11_OUT", [&](forms::Form& f) {
            auto& w = static_cast<opinion_exchange::WorkbookWizard&>(f);
            w.ImText1[0].setText(source);
            w.ImText1[1].setText(source);
            w.Check1[4].setValue(1);
            w.ShowStep(2);
            w.CmdOK.click();
            w.CmdCancel.click();
        });
        sheet->SSActiveToolBars1.run("ID_CSV作成ｳｨｻﾞｰﾄﾞ");
        boxes->uninstall();
        last = boxes->last();
    };
    auto state = [&] {
        shell::recoverReplacements(fs::path(source).parent_path().string());  // the next start
        if (testing_support::readFile(bak) == "the copy of an earlier run")
            return std::string(testing_support::readFile(source) == original ? "both as they were" : "the source changed") +
                   (last.find("更新元ファイルの控えを作れません。") != std::string::npos ? ", said" : ", told: " + last);
        return std::string(testing_support::readFile(bak) == original ? "the copy taken" : "the copy otherwise");
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "both as they were, said", "the copy taken",
                                                         [&](const std::string& p) { return p.find(".bak") != std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}
