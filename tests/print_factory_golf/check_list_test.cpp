// The check list of the large-factory and golf-course report screens comes before anything is output:
// a survey page marked for a land without its sheet, an adopted case without a price, a case number
// that would print blank and an empty leasehold ratio of the leasehold cover are named while no page
// and no file is written yet, and the user may stop there.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "print_factory_golf/report_data.h"
#include "support_print/print_check.h"

namespace {

using fg_testing::ReportData;
namespace fs = std::filesystem;

class CheckListBeforeOutput : public ReportData {
protected:
    // A transaction case of the large-factory or golf master with its price and its card's number.
    void masterCase(const char* master, const std::string& name, double number, double price, const std::string& cardName) {
        const std::string path = folder() + "/" + master;
        if (!fs::exists(path)) {
            if (std::string(master) == "SO_T02.MDB") Sou_jirei::CreateT02Database(path);
            else Sou_jirei::CreateT03Database(path);
        }
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 土地区分, 所在, 取引年号, 取引年, 取引月, "
                   "土地取引価格, 土地事情補正, 土地時点修正, 土地建付減価, 土地標準化補正) "
                   "VALUES (?,?,?,?,1,'千代田区一番町','令和',5,4,?,100,100,100,100)",
                   {name, number, cardName, cardName.empty() ? 0.0 : 500 + number, price});
    }
    // Case a of the land's sales page (SO_17 or SO_34: its key in values 1, its price in value 5).
    void adopt(const char* page, const std::string& land, const std::string& name, double number) {
        store::PageValues v;
        v.texts[{1, 1}] = name;
        v.numbers[{1, 1}] = number;
        v.numbers[{1, 5}] = 50000;
        save(page, land, v);
    }

    // The list as it came up, and what had been output by then.
    struct Shown {
        int times = 0;
        std::vector<std::string> lines;
        bool pdfWritten = false;
        std::size_t pagesFilled = 0;
    };
    // The next list is answered by 中止 (stop) or as a user who goes on.
    void answerList(Shown& shown, const std::string& pdf, bool stop) {
        ui.onModal("frmMsgList", [&shown, pdf, stop, this](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            ++shown.times;
            shown.lines.clear();
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) shown.lines.push_back(l.SSErr_Mess.GetText(1, r));
            shown.pdfWritten = !pdf.empty() && fs::exists(pdf);
            shown.pagesFilled = filled.size();
            if (stop) l.cmdCancel.click();
            else f.Hide();
        });
    }
    static bool has(const Shown& s, const std::string& line) {
        return std::find(s.lines.begin(), s.lines.end(), line) != s.lines.end();
    }
    // The lines of the list a preview of the marked pages brings.
    template <class Screen>
    Shown preview(Screen& s) {
        Shown shown;
        answerList(shown, "", false);
        s.SSActiveToolBars1.run("ID_プレビュー");
        return shown;
    }
};

// The survey page of each series marked for a land without its sheet: named while the PDF is not yet
// written and no page filled; 中止 writes nothing and keeps the marks, going on writes the file.
TEST_F(CheckListBeforeOutput, ASurveyPageWithoutItsSheetIsNamedBeforeThePdfAndTheUserMayStop) {
    struct Series {
        const char* land;
        int kind;
        int surveyColumn;
        const char* line;
    };
    const Series series[] = {
        {"大工場-A", 4, 13, "[大工場-A] の標準宅地調書が入力されていません（F-3は空欄で印刷されます）。確認して下さい！"},
        {"ゴルフ-1", 6, 11, "[ゴルフ-1] の標準宅地調書が入力されていません（G-3は空欄で印刷されます）。確認して下さい！"},
    };
    double seq = 1;
    for (const Series& c : series) {
        addLand(seq++, c.land, c.kind, 1);
        print::SeriesReportScreen& s = c.kind == 4 ? static_cast<print::SeriesReportScreen&>(factory()) : golf();
        collect(s);
        filled.clear();
        const int row = rowOf(s, c.land);
        s.vaSpread1.SetText(c.surveyColumn, row, "1");
        const fs::path out = dir.path() / ("pdf" + std::to_string(c.kind));
        fs::create_directories(out);
        const std::string pdf = (out / "評価書.pdf").string();
        s.PrintMode = 2;
        s.pu_iPdfKbn = 1;
        s.pu_sPdfFolderPath = out.string();
        Shown shown;
        answerList(shown, pdf, true);
        EXPECT_FALSE(s.PRN_MAIN(false)) << c.land;
        EXPECT_EQ(shown.times, 1) << c.land;
        EXPECT_TRUE(has(shown, c.line)) << c.land;
        EXPECT_FALSE(shown.pdfWritten) << c.land;
        EXPECT_EQ(shown.pagesFilled, 0u) << c.land;
        EXPECT_FALSE(fs::exists(pdf)) << c.land;
        EXPECT_TRUE(s.Marked(c.surveyColumn, row)) << c.land;
        EXPECT_NE(s.Text1.caption(), "印刷終了しました！") << c.land;
        // Stopped, the same findings come again; gone on with, the file is written.
        answerList(shown, pdf, false);
        ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
        EXPECT_TRUE(s.PRN_MAIN(false)) << c.land;
        EXPECT_EQ(shown.times, 2) << c.land;
        EXPECT_FALSE(shown.pdfWritten) << c.land;
        EXPECT_TRUE(fs::exists(pdf)) << c.land;
        EXPECT_EQ(s.Text1.caption(), "印刷終了しました！") << c.land;
        EXPECT_TRUE(ui.pending().empty()) << c.land;
        s.PrintMode = 0;
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

// An adopted case whose master holds no price enters no average and prints an empty column: the
// check of the large-factory and the golf sales pages names it, as the page does.
TEST_F(CheckListBeforeOutput, AnAdoptedCaseWithoutAPriceIsNamed) {
    const std::string note =
        "の事例は取引価格がないため計算されません。事例カードの［計算設定］で単価の計算方法を選ぶか、★更地価格等補正を入力してください。";
    addLand(1, "大工場-A", 4, 1);
    masterCase("SO_T02.MDB", "T0", 1, 0, "大規模T0");
    adopt("SO_17", "大工場-A", "T0", 1);
    auto& f = factory();
    f.vaSpread1.SetText(9, rowOf(f, "大工場-A"), "1");  // F-2-1
    EXPECT_TRUE(has(preview(f), "[大工場-A] で採用している、T0－1" + note));
    f.SSActiveToolBars1.run("ID_戻る");

    addLand(2, "ゴルフ-1", 6, 1);
    masterCase("SO_T03.MDB", "G0", 2, 0, "ゴルフG0");
    adopt("SO_34", "ゴルフ-1", "G0", 2);
    auto& g = golf();
    g.vaSpread1.SetText(10, rowOf(g, "ゴルフ-1"), "1");  // G-2-2
    const Shown shown = preview(g);
    EXPECT_TRUE(has(shown, "[ゴルフ-1] で採用している、G0－2" + note));
    // A priced case is not named.
    masterCase("SO_T03.MDB", "G1", 3, 50000, "ゴルフG1");
    adopt("SO_34", "ゴルフ-1", "G1", 3);
    g.SSActiveToolBars1.run("ID_戻る");
    auto& again = golf();
    again.vaSpread1.SetText(10, rowOf(again, "ゴルフ-1"), "1");
    for (const auto& line : preview(again).lines) EXPECT_EQ(line.find("G1－3"), std::string::npos) << line;
}

// While the case numbers print as the cards' own (取引事例番号の印刷: 事例番号), a case whose card has
// none would print a blank number: named; printed by 管理番号 it is not.
TEST_F(CheckListBeforeOutput, ABlankCaseNumberIsNamedWhileTheCardsNumbersPrint) {
    const std::string line = "[大工場-A] で採用している、T5－5の事例カードに事例番号がないため、事例番号が空欄で印刷されます。確認して下さい！";
    addLand(1, "大工場-A", 4, 1);
    masterCase("SO_T02.MDB", "T5", 5, 80000, "");
    adopt("SO_17", "大工場-A", "T5", 5);
    for (const char* option : {"1", "0"}) {
        auto& s = factory();
        s.SSCheck7Value(option);
        s.vaSpread1.SetText(9, rowOf(s, "大工場-A"), "1");
        EXPECT_EQ(has(preview(s), line), std::string(option) == "1") << option;
        frmMsgList::ForgetFindings(s.name());
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

// The leasehold cover prints a leasehold ratio nobody entered blank, not 0: named for the appraised
// (F-4-3's ratio) and for the surveyed land (F-4-5's), not for a land whose ratio is there.
TEST_F(CheckListBeforeOutput, AnEmptyLeaseholdRatioOfTheCoverIsNamed) {
    addLand(1, "大工場-A", 4, 1);
    addLand(2, "大工場-I", 4, 2);
    addLand(3, "大工場-B", 4, 1);
    store::PageValues ratio;
    ratio.numbers[{1, 1}] = 600000;
    ratio.numbers[{1, 2}] = 60;
    save("SO_30", "大工場-B", ratio);
    setting(20, 1);  // ratios by hand: the check keeps the stored one
    auto& s = factory();
    for (const char* land : {"大工場-A", "大工場-I", "大工場-B"}) s.vaSpread1.SetText(14, rowOf(s, land), "1");  // F-4-1
    const Shown shown = preview(s);
    EXPECT_TRUE(has(shown, "[大工場-A] F-4-1の借地権割合・鑑定評価が入力されていません（空欄で印刷されます）"));
    EXPECT_TRUE(has(shown, "[大工場-I] F-4-1の借地権割合・調査報告が入力されていません（空欄で印刷されます）"));
    for (const auto& l : shown.lines) {
        EXPECT_EQ(l.find("[大工場-B] F-4-1の借地権割合"), std::string::npos) << l;
        EXPECT_EQ(l.find("0で印刷されます"), std::string::npos) << l;
    }
}

// A land whose cost and published-price pages hold rows but no figures (as a visit of a later page
// leaves them): its check names the check sheet's "ない" for the 積算価格 and for the 公示価格等規（比）
// 準額 before the output, as the F-5 sheet of the same report answers; the land filled, not.
TEST_F(CheckListBeforeOutput, AFigureThePagesDoNotHoldIsNamedAsItsCheckSheetAnswers) {
    factoryLandA();
    auto& s = factory();
    const int row = rowOf(s, "大工場-A");
    s.vaSpread1.SetText(8, row, "1");  // F-1-2
    auto named = [](const Shown& shown, const char* figure) {
        for (const auto& l : shown.lines)
            if (l.rfind("[大工場-A] のチェックシート項目", 0) == 0 && l.find(figure) != std::string::npos &&
                l.find("（答えは「ない」）") != std::string::npos)
                return true;
        return false;
    };
    Shown full = preview(s);
    EXPECT_FALSE(named(full, "積算価格"));
    EXPECT_FALSE(named(full, "公示価格等規（比）準額"));
    // The rows as a visit leaves them: every figure 0, no reason.
    store::PageValues cost, published;
    for (int v = 1; v <= 28; ++v) cost.numbers[{1, double(v)}] = 0.0;
    cost.memos[{1, 2}] = std::string();
    for (int v = 1; v <= 60; ++v) published.numbers[{1, double(v)}] = 0.0;
    save("SO_19", "大工場-A", cost);
    save("SO_21", "大工場-A", published);
    const Shown shown = preview(s);
    std::string lines;
    for (const auto& l : shown.lines) lines += "\n  " + l;
    EXPECT_TRUE(named(shown, "積算価格")) << shown.times << lines;
    EXPECT_TRUE(named(shown, "公示価格等規（比）準額")) << lines;
}

// The large-factory report's check is found on its own pages: each box the marked pages of a whole
// land write, left blank, is named before anything goes out.
TEST_F(CheckListBeforeOutput, EachBoxTheFactoryPagesWriteIsNamedWhenItWouldPrintBlank) {
    factoryLandA();
    auto& s = factory();
    s.CSCmdBtn1[2].click();  // 全On
    print_check::expectEveryWrittenBlankNamed([&] {
        Shown shown;
        answerList(shown, "", true);
        s.SSActiveToolBars1.run("ID_プレビュー");
        return shown.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
