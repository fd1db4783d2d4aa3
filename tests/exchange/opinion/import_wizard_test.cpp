// The CSV import wizard on the headless backend: 簡単取り込み of a tax office's T file written by the
// test (main rows, branches, comparison bases, the zero-ratio question), the manual mapping with its
// key and the step it skips, the refusals (a UTF-8 file, a template of another kind, no key).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/settings.h"
#include "exchange/opinion/SO_WizOpt11_IN.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_csv_record.h"
#include "exchange/opinion_exchange.h"
#include "opinion/opinion_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "support/source_data.h"

using namespace opinion_testing;
using Wizard = opinion_exchange::SO_WizOpt11_IN;

namespace {

class ImportWizard : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        opinion::RegisterOpinionWindows();
        opinion_exchange::RegisterWorksheetExchange();
        fs::copy(sourceDataFolder() / "Template", dir.path() / "Template", fs::copy_options::recursive);
    }
    void TearDown() override {
        ::SO_WizOpt11_IN::RegisterDialog(nullptr);
        ::SO_OPT_TXTCOPY::RegisterDialog(nullptr);
        ::SO_OPT_TXTREST::RegisterDialog(nullptr);
        WorksheetFixture::TearDown();
    }

    struct Line {
        std::string number, kind, point, base, baseKind;
        double published = 0, opinion = 0, lastYear = 0, annual = 0, firstHalf = 0, secondHalf = 0, ratio = 0;
        std::vector<std::pair<std::string, double>> branches;
    };
    std::string taxFile(const std::vector<Line>& lines) {
        const std::string path = dir.file("ABC_0001T.csv");
        clsTFmtOPT_11 w;
        EXPECT_TRUE(w.WriteOpenText(path, true));
        w.FileWriteTitle();
        for (const auto& l : lines) {
            w.Clear();
            auto t = [&](const char* n, const std::string& v) { w.COLDATA(n, dao::Variant(v)); };
            auto d = [&](const char* n, double v) { w.COLDATA(n, dao::Variant(v)); };
            t("F_FILE_ID", "T0001");
            d("F_KYOKUSHO_BANGO", 1);
            t("F_SHUYO_HYOJUNTI_BANGO", l.number);
            t("F_SHUYO_SHOZAI", l.number + "の所在");
            t("F_SHUYO_HYOUJUNCHI_KUBUN", l.kind);
            t("F_KOUKI_BANGO", l.point);
            t("F_HIJUN_HYOJUNTI_BANGO", l.base);
            t("F_HIJUN_KUBUN", l.baseKind);
            d("F_SHUYO_KOUJI_KAKAKU", l.published);
            d("F_IKEN_KAKAKU", l.opinion);
            d("F_SHUYO_ZENNEN_IKEN_KAKAKU", l.lastYear);
            d("F_NENKAN_CHIKA_HENDO", l.annual);
            d("F_KAMIKI_CHIKA_HENDO", l.firstHalf);
            d("F_SHIMOKI_CHIKA_HENDO", l.secondHalf);
            d("F_SHAKUCHI_WARIAI", l.ratio);
            for (std::size_t j = 0; j < l.branches.size(); ++j) {
                const std::string n = std::to_string(j + 1);
                w.COLDATA("F_EDA_HYOJUNTI_BANGO" + n, dao::Variant(l.branches[j].first));
                w.COLDATA("F_EDA_SHOZAI" + n, dao::Variant(l.branches[j].first + "の所在"));
                w.COLDATA("F_EDA_KAKUSA" + n, dao::Variant(l.branches[j].second));
                w.COLDATA("F_EDA_ZENNEN_KAKUSA" + n, dao::Variant(l.branches[j].second - 1));
            }
            w.FileWriteLocal();
        }
        EXPECT_TRUE(w.CloseText());
        return path;
    }
    // Runs the wizard on the worksheet: `script` sets it up on its first step and starts it.
    void wizard(const std::function<void(Wizard&)>& script) {
        ui.onModal("SO_WizOpt11_IN", [&](forms::Form& f) {
            auto& w = static_cast<Wizard&>(f);
            script(w);
            w.CmdCancel.click();
        });
        sheet->SSActiveToolBars1.run("ID_CSV取込ｳｨｻﾞｰﾄﾞ");
    }
    void followUps() {
        ui.answerMsgBox("規定県コード", forms::vbNo);
        ui.answerMsgBox("本年意見価格欄に入っている値は", forms::vbNo);
        ui.answerMsgBox("に並替を行っても良いですか？", forms::vbCancel);
        ui.answerMsgBox("ウイザードは、完了しました。", forms::vbOK);
    }
};

}  // namespace

TEST_F(ImportWizard, EasyImportFillsRowsBranchesAndBases) {
    const std::string path = taxFile({
        {"001", "公", "5-1", "", "", 320, 0, 300, 101.5, 100.5, 101, 0, {{"001-1", 97.5}, {"001-2", 102}}},
        {"002", "基", "3-2", "B-1", "", 150, 180, 170, 99, 99.5, 99.5, 50, {}},
        {"003", "鑑", "", "", "", 0, 0, 400, 100, 0, 0, 40, {}},
        {"004", "鑑", "", "", "", 0, 0, 260, 100, 0, 0, 60, {}},
    });
    auto& s = open();
    s.vaSpread1.SetText(2, 1, "004");
    s.vaSpread1.SetText(7, 1, "250");  // this year's price typed: a 0 in the file keeps it
    s.vaSpread1.SetText(2, 2, "001");
    s.vaSpread1.SetText(14, 2, "55");  // a ratio the file's 0 does not replace after Yes
    ASSERT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_CSV取込ｳｨｻﾞｰﾄﾞ"));
    wizard([&](Wizard& w) {
        EXPECT_EQ(w.caption(), "ＣＳＶデータ取り込みウイザード　 Step 1/7");
        EXPECT_TRUE(w.SSOption3[0].value());
        w.ImText1[0].setText(path);
        EXPECT_TRUE(w.templateInUse());  // 簡単取り込み: the shipped template
        EXPECT_EQ(w.KeyColumn(), 5);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 6);  // the target row, the title line and four lines
        EXPECT_EQ(w.vaSpread1.GetText(1, 2), "0");  // the title line is not imported
        w.vaSpread1.SetText(1, 5, "0");             // 003 unticked
        for (int i = 0; i < 4; ++i) w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 4);
        w.ImText1[1].setText("世田谷");
        w.ImText1[2].setText("目黒");
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("既存の借地権割合を残しますか？", forms::vbYes);
        followUps();
        w.CmdOK.click();
        EXPECT_FALSE(w.aborted());
    });
    auto find = [&](const std::string& n) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (at(2, r) == n) return r;
        return 0;
    };
    const int r1 = find("001"), r11 = find("001-1"), r2 = find("002"), rb = find("B-1");
    ASSERT_EQ(r1, 2);
    EXPECT_EQ(at(4, r1), "001の所在");
    EXPECT_EQ(at(18, r1), "公");
    EXPECT_EQ(at(19, r1), "世田谷");
    EXPECT_EQ(at(20, r1), "5");
    EXPECT_EQ(at(21, r1), "1");
    EXPECT_EQ(at(22, r1), "320.0");
    EXPECT_EQ(at(24, r1), "101.5");  // a published land's annual rate
    EXPECT_EQ(at(14, r1), "55.0");   // kept
    EXPECT_EQ(at(9, r1), "100.5");
    ASSERT_GT(r11, 0);
    EXPECT_EQ(at(3, r11), "1");
    EXPECT_EQ(at(16, r11), "97.5");
    EXPECT_EQ(at(15, r11), "96.5");
    EXPECT_EQ(at(27, r11), "001");
    EXPECT_GT(find("001-2"), 0);
    ASSERT_GT(rb, 0);
    EXPECT_EQ(at(18, rb), "基");
    EXPECT_EQ(at(19, rb), "目黒");
    EXPECT_EQ(at(20, rb), "3");
    EXPECT_EQ(at(22, rb), "150.0");
    ASSERT_GT(r2, 0);
    EXPECT_EQ(at(27, r2), "B-1");
    EXPECT_EQ(at(18, r2), "");  // based on a published land: none of its own
    EXPECT_EQ(at(14, r2), "50.0");
    EXPECT_EQ(find("003"), 0);    // unticked
    EXPECT_EQ(at(7, 1), "250.0");  // 004's typed price kept
    EXPECT_EQ(at(6, 1), "260.0");
    EXPECT_TRUE(ui.pending().empty());
    // The choices come back at the next opening (the kind always starts at 宅地).
    wizard([&](Wizard& w) {
        EXPECT_EQ(w.ImText1[0].text(), path);
        EXPECT_EQ(w.ImText1[1].text(), "世田谷");
        EXPECT_TRUE(w.SSOption2[0].value());
        EXPECT_TRUE(w.SSOption1[1].value());
    });
}

TEST_F(ImportWizard, ManualMappingWithItsKeyAndTheStepItSkips) {
    const std::string path = dir.file("other.csv");
    {
        std::ofstream out(path, std::ios::binary);
        out << text::toCp932("\"番号\",\"所在\",\"価格\"\r\n\"X-1\",\"三軒茶屋，一丁目\",\"1,234.5\"\r\n\"X-2\",\"太子堂\",\"300\"\r\n");
    }
    auto& s = open();
    wizard([&](Wizard& w) {
        w.SSOption2[2].setValue(true);
        EXPECT_FALSE(w.templateInUse());
        w.ImText1[0].setText(path);
        ASSERT_EQ(w.vaSpread1.MaxCols(), 4);
        EXPECT_EQ(w.vaSpread1.GetText(1, 2), "1");  // no template: the first line is a line like any
        EXPECT_EQ(w.vaSpread1.GetText(3, 3), "三軒茶屋，一丁目");
        EXPECT_EQ(w.vaSpread1.GetText(4, 3), "1,234.5");
        w.vaSpread1.setActiveCell(2, 2);
        w.Command1[4].click();
        EXPECT_EQ(w.KeyColumn(), 2);
        // Another column asks before the key moves; the same column asks nothing.
        w.vaSpread1.setActiveCell(3, 2);
        ui.answerMsgBox("2列目がキー指定されています。", forms::vbCancel);
        w.Command1[4].click();
        EXPECT_EQ(w.KeyColumn(), 2);
        w.vaSpread1.setActiveCell(2, 2);
        w.Command1[4].click();
        w.vaSpread1.SetText(3, 1, "  4:所在地番");
        w.vaSpread1.SetText(4, 1, "  7:本年意見価格 （千円）");
        w.vaSpread1.SetText(1, 2, "0");
        for (int i = 0; i < 3; ++i) w.CmdNext.click();
        w.CmdNext.click();
        EXPECT_EQ(w.currentStep(), 5);  // step 5 is the layout methods' only
        w.CmdBack.click();
        EXPECT_EQ(w.currentStep(), 3);
        w.CmdNext.click();
        w.CmdNext.click();
        followUps();
        w.CmdOK.click();
    });
    EXPECT_EQ(at(2, 1), "X-1");
    EXPECT_EQ(at(4, 1), "三軒茶屋，一丁目");
    EXPECT_EQ(at(7, 1), "1234.5");
    EXPECT_EQ(at(2, 2), "X-2");
    EXPECT_TRUE(ui.pending().empty());
}

// A UTF-8 file is refused naming its line; a template of another kind is refused; without a key
// the run does not start. No row changes.
TEST_F(ImportWizard, RefusalsLeaveTheWorksheet) {
    const std::string utf8 = dir.file("utf8T.csv");
    {
        std::ofstream out(utf8, std::ios::binary);
        out << "\"ファイルＩＤ\"\r\n\"T1\",1,1,\"世田谷\"\r\n";
    }
    const std::string other = dir.file("other.ini");
    QvGlobal::WriteIni("Header", "FileType", other, "KAN_WizPub01");
    auto& s = open();
    s.vaSpread1.SetText(2, 1, "001");
    wizard([&](Wizard& w) {
        ui.answerMsgBox("UTF-8のテキストです（1行目）", forms::vbOK);
        w.ImText1[0].setText(utf8);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 1);
        for (int i = 0; i < 6; ++i) w.CmdNext.click();
        ui.answerMsgBox("[キー指定]されていません。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(w.currentStep(), 3);
        w.SSOption2[1].setValue(true);
        ui.answerMsgBox("このファイルはインポートのテンプレートファイルではありません。", forms::vbOK);
        w.Combo1[0].setText(other);
    });
    EXPECT_EQ(at(2, 1), "001");
    EXPECT_EQ(at(2, 2), "");
    EXPECT_TRUE(ui.pending().empty());
}

// The wizard writes into the open worksheet only, so what can fail under it is its source: a file
// that no longer reads by the time the run reads it (a line cut off, not CP932) ends the run with its
// reason and no 「完了」.
TEST_F(ImportWizard, ASourceThatNoLongerReadsEndsTheRunWithoutCompletion) {
    const std::string path = taxFile({{"001", "公", "5-1", "", "", 320, 0, 300, 101.5, 100.5, 101, 0, {}}});
    auto& s = open();
    s.vaSpread1.SetText(2, 1, "009");
    wizard([&](Wizard& w) {
        w.ImText1[0].setText(path);
        w.ImText1[1].setText("世田谷");
        w.ImText1[2].setText("目黒");
        for (int i = 0; i < 6; ++i) w.CmdNext.click();
        {
            std::ifstream in(path, std::ios::binary);
            std::string title;
            std::getline(in, title);
            in.close();
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << title << "\n\"T0001\",1,\"001\",\"\x82\n";
        }
        ui.answerMsgBox("の2行目はShift-JIS(CP932)のテキストではありません。\n処理を終えられませんでした。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_EQ(ui.lastMessage().find("完了"), std::string::npos) << ui.lastMessage();
        EXPECT_NE(ui.lastMessage().find("書き込んだものはありません。"), std::string::npos) << ui.lastMessage();
    });
    EXPECT_EQ(at(2, 1), "009");
    EXPECT_TRUE(ui.pending().empty());
}

// Cancel to the zero-ratio question imports no line, yet the run goes on to its follow-ups: a row
// based on a published land loses its own published columns, the prices, the clearing of this
// year's prices and the sort are asked, and the wizard ends completed.
TEST_F(ImportWizard, CancelToTheRatioQuestionImportsNothingButRunsTheFollowUps) {
    const std::string path = taxFile({{"001", "公", "5-1", "", "", 320, 180, 300, 101.5, 100.5, 101, 0, {}}});
    auto& s = open();
    s.vaSpread1.SetText(2, 1, "P-1");
    s.vaSpread1.SetText(18, 1, "公");
    s.vaSpread1.SetText(2, 2, "002");
    s.vaSpread1.SetText(27, 2, "P-1");
    s.vaSpread1.SetText(18, 2, "基");
    s.vaSpread1.SetText(22, 2, "500");
    wizard([&](Wizard& w) {
        w.ImText1[0].setText(path);
        w.ImText1[1].setText("世田谷");
        w.ImText1[2].setText("目黒");
        for (int i = 0; i < 6; ++i) w.CmdNext.click();
        ui.answerMsgBox("既存の借地権割合を残しますか？", forms::vbCancel);
        followUps();
        w.CmdOK.click();
        EXPECT_FALSE(w.aborted());
    });
    for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r) EXPECT_NE(at(2, r), "001") << "row " << r;
    EXPECT_EQ(at(2, 2), "002");
    EXPECT_EQ(at(18, 2), "");
    EXPECT_EQ(at(22, 2), "");
    EXPECT_TRUE(ui.pending().empty());
}
