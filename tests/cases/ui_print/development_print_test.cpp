// The development case card printed through its dialog: the text and the circled layouts of the card
// page and the second page, the location map page, copies collated from the card and from a case list
// grid, the silent PDF, and a run without pages. Pages are read back from the preview or the PDF
// (pdftotext); MEROVIN_FORM_PDFS=<folder> keeps the PDFs to look at.
#include <gtest/gtest.h>

#include "output/frm_msg_list.h"
#include "support_print/print_check.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

#include "cases/development/Qv_SO_Z01.h"
#include "cases/development/Qv_SO_Z01_P01.h"
#include "cases/development/Qv_SO_Z01_P02.h"
#include "cases/development_cases.h"
#include "cases/flat_layouts.h"
#include "cases/store_cards.h"
#include "cases/ui/card_fixture.h"
#include "core/base/list_helpers.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "platform/dao/database.h"
#include "store/aux_databases.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "support_print/layout_guard.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace {

namespace fs = std::filesystem;

struct PageText {
    std::vector<std::string> pictures;
    std::vector<std::string> texts;
    std::vector<report::TextCmd> cmds;
    int ellipses = 0;
    bool has(const std::string& s) const { return std::find(texts.begin(), texts.end(), s) != texts.end(); }
    const report::TextCmd* find(const std::string& s) const {
        for (const auto& c : cmds)
            if (c.text == s) return &c;
        return nullptr;
    }
};

std::string runText(const std::vector<std::string>& args) {
    std::string cmd;
    for (const auto& a : args) cmd += "'" + a + "' ";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

class DevelopmentPrint : public CardFileTest<Qv_SO_Z01> {
protected:
    void SetUp() override {
        CardFileTest<Qv_SO_Z01>::SetUp();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int copies) {
            previewCopies = copies;
            for (int p = 1; p <= pv.pageCount(); ++p) {
                PageText t;
                for (const auto& c : pv.page(p).commands) {
                    if (const auto* x = std::get_if<report::TextCmd>(&c)) {
                        t.texts.push_back(x->text);
                        t.cmds.push_back(*x);
                    }
                    if (std::holds_alternative<report::EllipseCmd>(c)) ++t.ellipses;
                    if (const auto* x = std::get_if<report::PictureCmd>(&c)) t.pictures.push_back(x->file);
                }
                pages.push_back(t);
            }
        });
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        CardFileTest<Qv_SO_Z01>::TearDown();
        cases::releaseStoreCards();
    }

    // A case on the card and stored: prefecture 13, city 101, acquisition year 1, correction -5.
    void putCase(const std::string& name, double number, double pref, double city) {
        Qv_SO_Z01& c = *card;
        cases::caseState().CurrentCaseZ01 = {name, number};
        c.ImT_Z01_1[0].setText(name);
        c.ImN_Z01_1[0].setValue(number);
        c.SSOption_Z01_1[3].setValue(true);
        c.ImT_Z01_1[2].setText("市");
        c.ImN_Z01_1[4].setValue(8.0);
        c.ImN_Z01_1[2].setValue(pref);
        c.ImN_Z01_1[3].setValue(city);
        c.ImT_Z01_1[3].setText("鑑定　太郎");
        c.ImT_Z01_1[6].setText("○○町一丁目12番3");
        c.ImT_Z01_1[7].setText("○○ニュータウン " + name);
        c.ImT_Z01_1[8].setText("商業地（普通） ");
        c.ImT_Z01_1[14].setText("売主");
        c.ImT_Z01_1[16].setText("売主");
        c.ImT_Z01_1[18].setText("令和");
        c.ImN_Z01_1[24].setValue(1.0);
        c.ImN_Z01_1[25].setValue(5.0);
        c.ImN_Z01_1[8].setValue(0.0);
        c.ImN_Z01_1[11].setValue(0.0);
        c.ImN_Z01_1[30].setValue(20000.0);
        c.ImN_Z01_1[32].setValue(-5.0);
        c.ImT_Z01_1[22].setText("限定価格");
        c.ImT_Z01_1[23].setText("隣地買収");
        c.vaSpread_Z01_4[0].SetText(1, 1, "整地工事");
        c.vaSpread_Z01_4[0].SetText(2, 1, "30000000");
        for (int r = 1; r <= 12; ++r) c.vaSpread_Z01_4[0].SetText(1, r, "直接" + std::to_string(r));
        c.vaSpread_Z01_4[1].SetText(1, 9, "間接9");
        c.vaSpread_Z01_4[2].SetText(1, 7, "付帯7");
        c.vaSpread_Z01_4[2].SetText(2, 1, "1234");
        c.ImT_Z01_2[1].setText("北");
        c.SSCheck_Z01_2.setValue(1);
        c.ImT_Z01_2[20].setText("都市ガス");
        c.ImT_Z01_2[22].setText("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ");  // 28 full-width: 56 bytes
        c.ImT_Z01_3[0].setText("高");
        c.ImN_Z01_3[6].setValue(1.5);
        c.ImT_Z01_3[12].setText("都市計画区域外");
        c.ImT_Z01_3[13].setText("無");
        c.ImN_Z01_3[3].setValue(12.0);
        c.ImN_Z01_3[4].setValue(0.5);
        c.ImT_Z01_3[24].setText("備考の文");
        c.ImN_Z01_4[4].setValue(-3.0);
        c.CalcZouseiCost();
        saveCase();
        // The second page prints the card's summary as it stands: 90 x 12,345 / 100 -> 11,100.
        c.ImN_Z01_4[14].setValue(90.0);
        c.ImN_Z01_5[16].setValue(12345.0);
    }
    void saveCase() {
        forms::Form::BlockEvents quiet(*card);
        Sou_jirei::SaveZ01();
    }
    std::unique_ptr<Qv_SO_Z01_P01> dialog() {
        auto d = std::make_unique<Qv_SO_Z01_P01>();
        d->Load();
        return d;
    }
    std::string pdfPath(const std::string& stem) {
        // A kept PDF goes into a folder of its own test: tests run side by side and read their PDFs back.
        return (form_kit::keptPdfFolder(dir.path()) / (stem + ".pdf")).string();
    }
    std::vector<std::string> pdfPages(const std::string& pdf) {
        std::vector<std::string> out;
        const std::string all = runText({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"});
        size_t start = 0;
        for (size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1) {
            // Spread captions come back letter by letter: compare without blanks.
            std::string page = all.substr(start, ff - start), squeezed;
            for (size_t i = 0; i < page.size(); ++i) {
                if (page[i] == ' ' || page[i] == '\n') continue;
                if (page.compare(i, 3, "\u3000") == 0) {
                    i += 2;
                    continue;
                }
                squeezed += page[i];
            }
            out.push_back(squeezed);
        }
        return out;
    }

    std::vector<PageText> pages;
    int previewCopies = 0;
};

TEST_F(DevelopmentPrint, TextLayoutsPrintTheCardsValues) {
    putCase("造成A", 1, 13, 101);
    auto d = dialog();
    d->SSCheck12.setValue(0);
    d->SSCheck13.setValue(0);
    d->SSCheck8.setValue(1);
    d->SSCheck1.setValue(0);
    d->imNumber1.setValue(3.0);
    d->PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN2(false);
    ASSERT_EQ(pages.size(), 3u);  // preview: one round whatever the copies
    EXPECT_EQ(previewCopies, 3);
    const PageText& p1 = pages[0];
    EXPECT_TRUE(p1.has("13101"));
    EXPECT_TRUE(p1.has("秘"));
    EXPECT_TRUE(p1.has("95.0"));
    EXPECT_TRUE(p1.has("元"));
    EXPECT_TRUE(p1.has("0"));          // 既存公共用地面積 0 prints the digit
    EXPECT_TRUE(p1.has("契約当事者 ( 売主 )"));
    EXPECT_TRUE(p1.has("契約当事者(売主)"));
    EXPECT_TRUE(p1.has("限定価格 ( 隣地買収 )"));
    EXPECT_TRUE(p1.has("商業地（普通） "));
    EXPECT_TRUE(p1.has("直接12"));
    EXPECT_FALSE(p1.has("直接13"));
    EXPECT_TRUE(p1.has("30,000,000"));
    EXPECT_TRUE(p1.has("100.0"));      // 標準化補正率 0 prints 100.0
    const PageText& p2 = pages[1];
    EXPECT_TRUE(p2.has("11,100"));
    EXPECT_TRUE(p2.has("97.0"));
    EXPECT_TRUE(p2.has("接面道路なし"));
    EXPECT_TRUE(p2.has("付帯7"));
    EXPECT_TRUE(p2.has("1,234"));
    EXPECT_TRUE(p2.has("12"));
    EXPECT_TRUE(p2.has("0.5"));
    EXPECT_TRUE(p2.has("高 ( 0.0 ～ 1.5 m )"));
    const report::TextCmd* longText = p2.find("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ");
    ASSERT_NE(longText, nullptr);
    EXPECT_EQ(longText->font.width, 265);  // 56 bytes: the narrower glyphs
    const report::TextCmd* next = p2.find("無");  // 用途地域 after it, back to the default
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->font.width, 265);
    const PageText& p3 = pages[2];
    EXPECT_TRUE(p3.has("備考の文"));
    EXPECT_TRUE(p3.has("13101"));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, CircledLayoutsShowTheChosenMarks) {
    putCase("造成A", 1, 1, 2);
    card->ImN_Z01_4[14].setValue(100.0);
    card->ImN_Z01_5[16].setValue(8765.0);
    auto d = dialog();
    d->SSCheck8.setValue(0);
    d->PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN2(false);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].has("01002"));
    EXPECT_TRUE(pages[0].has("隣地買収"));
    // 秘, 土地の種別_普通, 素地 売主, 造成 売主, 事情の内容_限定価格
    EXPECT_EQ(pages[0].ellipses, 5);
    EXPECT_TRUE(pages[1].has("8,770"));
    // 接面道路なし, ガス_有, 高低差_高低差 + 高, 区域区分_都計外, 用途地域_記載無し
    EXPECT_EQ(pages[1].ellipses, 6);
    EXPECT_TRUE(pages[1].has("（記載無し）"));
    EXPECT_TRUE(pages[1].has("0.0"));
    EXPECT_TRUE(pages[1].has("1.5"));

    pages.clear();
    card->ImN_Z01_4[14].setValue(90.0);
    card->ImN_Z01_5[16].setValue(950.0);
    d->PRN_01_5(false);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].has("855"));
}

// The second page's case key at the top right, of either layout, only when asked for: right-aligned
// to 18800 and 6 mm below the paper's edge, where printers print (at 2 mm it would be lost).
TEST_F(DevelopmentPrint, TheSecondPageDrawsTheCaseKeyAtTheTopRightWhenAsked) {
    putCase("A-12", 7, 1, 2);
    auto d = dialog();
    d->PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    for (const bool circled : {true, false}) {
        for (const int asked : {0, 1}) {
            pages.clear();
            d->SSCheck9.setValue(asked);
            circled ? d->PRN_01_5(false) : d->PRN_01_2(false);
            MduPrint_V7::EndPrintJob(1, 1, 0);
            ASSERT_EQ(pages.size(), 1u);
            const report::TextCmd* key = pages[0].find("【 A-12 － 7 】");
            if (!asked) {
                EXPECT_EQ(key, nullptr) << circled;
                continue;
            }
            ASSERT_NE(key, nullptr) << circled;
            EXPECT_EQ(key->y, 600);
            EXPECT_EQ(key->x + key->w, 18800);
            EXPECT_EQ(key->align, report::Align::Right);
        }
    }
}

// The pick list writes "住宅地(戸建)" and the form reads "住宅地（戸建）": words that differ in width
// only are one word, and the kind is circled.
TEST_F(DevelopmentPrint, AKindWrittenInHalfWidthIsCircledAllTheSame) {
    putCase("造成A", 1, 1, 2);
    for (const char* kind : {"住宅地(戸建)", "住宅地（戸建）", "住宅地(戸建) "}) {
        card->ImT_Z01_1[8].setText(kind);
        pages.clear();
        auto d = dialog();
        d->SSCheck8.setValue(0);
        d->PrintMode = 1;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d->PRN_MAIN2(false);
        ASSERT_EQ(pages.size(), 3u);
        // 秘, 土地の種別_戸建, 素地 売主, 造成 売主, 事情の内容_限定価格
        EXPECT_EQ(pages[0].ellipses, 5) << kind;
    }
}

// The parties and 事情の有無 are compared trimmed at the right: 「売主 」 is circled as 売主, the
// label 契約当事者 stays and no party is printed as text; a blank before the word is no match.
TEST_F(DevelopmentPrint, APartyOrCircumstanceWithTrailingBlanksIsCircled) {
    putCase("造成A", 1, 1, 2);
    const struct {
        const char* rawParty;
        const char* buildParty;
        const char* presence;
        int ellipses;   // 秘, 土地の種別_普通, 事情の内容_限定価格 while it stands, and the ones circled here
        bool partyAsText;
    } cases[] = {
        {"売主 ", "売主  ", "有 ", 6, false},
        {"立会人   ", "造成業者 ", "無  ", 5, false},   // 無 clears the content on the card
        {"仲介者", "公共団体", "無", 5, false},
        {" 売主", "その他 ", "", 3, true},
    };
    for (const auto& k : cases) {
        card->ImT_Z01_1[14].setText(k.rawParty);
        card->ImT_Z01_1[16].setText(k.buildParty);
        card->ImT_Z01_1[21].setText(k.presence);
        pages.clear();
        auto d = dialog();
        d->SSCheck8.setValue(0);
        d->PrintMode = 1;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d->PRN_MAIN2(false);
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0].ellipses, k.ellipses) << k.rawParty << "/" << k.buildParty << "/" << k.presence;
        // The label gives way to the party's own text only when no choice matches.
        EXPECT_EQ(pages[0].has("契約当事者"), !k.partyAsText) << k.rawParty;
        if (k.partyAsText) EXPECT_TRUE(pages[0].has(k.rawParty));
        else EXPECT_FALSE(std::string(k.rawParty).back() == ' ' && pages[0].has(k.rawParty)) << k.rawParty;
    }
}

TEST_F(DevelopmentPrint, CopiesFromTheCardAreCollatedIntoOnePdf) {
    putCase("造成A", 1, 13, 101);
    saveCase();
    auto d = dialog();
    d->imNumber1.setValue(2.0);
    const std::string pdf = pdfPath("development_card_copies");
    EXPECT_FALSE(d->CreatePDF(""));
    d->PrintMode = 2;
    d->SilentPdf = true;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN2(false);
    const auto texts = pdfPages(pdf);
    ASSERT_EQ(texts.size(), 6u);
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(texts[3 * round].find("造成事例カード"), std::string::npos);
        EXPECT_NE(texts[3 * round + 1].find("付帯費用の内訳"), std::string::npos);
        EXPECT_NE(texts[3 * round + 2].find("事例位置図"), std::string::npos);
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, ListRunPrintsTickedCasesRoundByRoundOnAHiddenCard) {
    putCase("造成A", 1, 13, 101);
    saveCase();
    putCase("造成B", 2, 13, 101);
    saveCase();
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(3);
    const char* names[] = {"造成A", "造成X", "造成B"};
    for (int r = 1; r <= 3; ++r) {
        grid.SetText(1, r, r == 2 ? "0" : "1");
        grid.SetText(2, r, names[r - 1]);
        grid.SetText(3, r, std::to_string(r == 3 ? 2 : r));
    }
    auto d = dialog();
    d->setCaseList(&list, &grid);
    d->SSCheck12.setValue(0);
    d->SSCheck13.setValue(0);
    d->imNumber1.setValue(2.0);
    const std::string pdf = pdfPath("development_list_copies");
    d->PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN(false);
    const auto texts = pdfPages(pdf);
    ASSERT_EQ(texts.size(), 12u);
    const char* order[] = {"造成A", "造成B", "造成A", "造成B"};
    for (int k = 0; k < 4; ++k) EXPECT_NE(texts[3 * k].find(std::string("○○ニュータウン") + order[k]), std::string::npos) << k;
    // The user's card keeps its own case.
    EXPECT_EQ(card->ImT_Z01_1[0].text(), "造成B");
    EXPECT_TRUE(ui.pending().empty());
}

// Opened from the case list the dialog names no case (the ticked rows are printed, not the card's
// case), and on closing the list's grid has the focus again.
TEST_F(DevelopmentPrint, FromTheCaseListTheDialogNamesNoCaseAndGivesTheGridTheFocusBack) {
    putCase("造成A", 1, 13, 101);
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    forms::TextBox other(list, "Text1");
    list.Show();
    QvGlobal::FocusControl(list, other);
    Qv_SO_Z01_P01 d;
    d.setCaseList(&list, &grid);
    d.Load();
    EXPECT_FALSE(d.Label1.visible());
    d.Unload();
    EXPECT_EQ(list.activeControl(), &grid);
}

// The menu bar holds ファイル(&F) with 印刷設定, a separator and 終了; 終了 closes the dialog.
TEST_F(DevelopmentPrint, TheFileMenuHoldsThePrintSettingsAndTheClose) {
    auto d = dialog();
    const auto& bands = d->menu01_01.bands();
    ASSERT_FALSE(bands.empty());
    EXPECT_TRUE(bands[0].menuBar);
    EXPECT_EQ(bands[0].ids, std::vector<std::string>{"ID_ﾌｧｲﾙ"});
    EXPECT_EQ(d->menu01_01.tool("ID_ﾌｧｲﾙ").caption, "ファイル(&F)");
    EXPECT_EQ(d->menu01_01.tool("ID_ﾌｧｲﾙ").children, (std::vector<std::string>{"menu01_01(1)", "", "menu01_01(3)"}));
    EXPECT_EQ(d->menu01_01.tool("menu01_01(1)").caption, "印刷設定");
    d->menu01_01.run("menu01_01(3)");
    EXPECT_FALSE(d->isLoaded());
}

TEST_F(DevelopmentPrint, ARunWithoutPagesLeavesNoFileAndAsksNothing) {
    putCase("造成A", 1, 13, 101);
    auto d = dialog();
    for (auto* o : {&d->SSOption1, &d->SSOption2, &d->SSOption3}) (*o)[1].setValue(true);
    const std::string pdf = pdfPath("development_no_pages");
    fs::remove(pdf);
    d->PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    saveCase();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN2(false);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(d->Text1.caption(), "印刷終了しました！");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, OptionsAreRestoredAndCopiesAndPermitCheckStartFresh) {
    {
        auto d = dialog();
        EXPECT_EQ(d->SSCheck12.value(), 1);  // design-time values before the first save
        EXPECT_EQ(d->SSCheck1.value(), 1);
        EXPECT_EQ(d->imNumber2[0].value(), 2);
        d->SSCheck12.setValue(0);
        d->SSCheck20.setValue(1);
        d->imNumber1.setValue(5.0);
        d->ImText1[0].setText("許諾番号 第123号");
        d->Unload();
    }
    auto d = dialog();
    EXPECT_EQ(d->SSCheck12.value(), 0);
    EXPECT_EQ(d->SSCheck20.value(), 0);
    EXPECT_EQ(d->imNumber1.value(), 1);
    EXPECT_EQ(d->ImText1[0].text(), "許諾番号 第123号");
    ui.answerMsgBox("印刷部数には1以上の数字を指定してください。", forms::vbOK);
    d->imNumber1.setValue(0.0);
    d->PrintCommand(2);
    EXPECT_TRUE(d->isLoaded());
}

TEST_F(DevelopmentPrint, MapPageTakesTheDrawingsByTheirNames) {
    putCase("造成A", 1, 13, 101);
    // The case's drawings: a bitmap location map named -05 and a JPEG topographic map.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("造成A-05.bmp")), "BMP"));
    ASSERT_TRUE(image.save(QString::fromStdString(inFile("造成A-topo.jpg")), "JPEG"));
    SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) "
                   "VALUES ('造成', '造成A', 1, 0, '造成A-05.bmp', '造成A-topo.jpg')");
    }
    card->ImN_Z01_3[15].setValue(10000.0);
    card->ImN_Z01_3[16].setValue(2500.0);
    auto d = dialog();
    d->SSCheck3.setValue(1);
    d->SSCheck11.setValue(1);
    d->ImText1[0].setText("承認番号 R1-123");
    d->PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_01_3(false);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 1u);
    const PageText& p = pages[0];
    ASSERT_EQ(p.pictures.size(), 2u);
    EXPECT_NE(p.pictures[0].find("造成A-05.bmp"), std::string::npos);
    EXPECT_NE(p.pictures[1].find("造成A-topo.jpg"), std::string::npos);
    EXPECT_TRUE(p.has("●"));      // 図面記号 of the location map only
    EXPECT_FALSE(p.has("↑Ｎ"));   // a -05 location map hides the north arrow
    EXPECT_TRUE(p.has("10,000"));
    EXPECT_TRUE(p.has("2,500"));
    EXPECT_TRUE(p.has("承認番号 R1-123"));

    // Without "位置図も印刷する" and with the scales left off: the texts only.
    pages.clear();
    d->SSCheck3.setValue(0);
    d->SSCheck4.setValue(1);
    d->PRN_01_3(false);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].pictures.empty());
    EXPECT_FALSE(pages[0].has("10,000"));
    EXPECT_TRUE(pages[0].has("備考の文"));

    // The page with its drawings as a PDF file.
    const std::string pdf = pdfPath("development_map");
    d->SSCheck3.setValue(1);
    d->SSCheck4.setValue(0);
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    EXPECT_TRUE(d->CreatePDF(pdf));
    EXPECT_EQ(pdfPages(pdf).size(), 3u);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, NineTickedCasesAreListedOnTwoPages) {
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(11);
    for (int k = 1; k <= 10; ++k) {
        putCase("造成" + std::to_string(k), k, 13, 101);
        card->ImT_Z01_1[2].setText("第" + std::to_string(k) + "号");
        saveCase();
        grid.SetText(1, k, k == 5 ? "0" : "1");  // nine ticked
        grid.SetText(2, k, "造成" + std::to_string(k));
        grid.SetText(3, k, std::to_string(k));
    }
    Qv_SO_Z01_P02 p;
    p.Load();
    p.setCaseList(&grid);
    p.PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    p.PRN_MAIN(0);
    ASSERT_EQ(pages.size(), 2u);
    for (const char* serial : {"1", "8"}) EXPECT_TRUE(pages[0].has(serial)) << serial;
    EXPECT_TRUE(pages[0].has("第9号"));   // the eighth ticked row
    EXPECT_FALSE(pages[0].has("第10号"));
    EXPECT_TRUE(pages[1].has("9"));
    EXPECT_TRUE(pages[1].has("第10号"));
    EXPECT_TRUE(pages[1].has("2"));        // the page number
    EXPECT_TRUE(pages[0].has("95.0"));      // 事情補正 of the raw land
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(grid.GetText(1, k), k == 5 ? "0" : "1") << k;  // preview keeps the ticks
    EXPECT_EQ(p.Text1.caption(), "プレビューを表示しました。");  // a preview prints nothing
    // The user's card keeps its own case.
    EXPECT_EQ(card->ImT_Z01_1[0].text(), "造成10");

    const std::string pdf = pdfPath("development_list");
    p.PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    p.PRN_MAIN(0);
    EXPECT_EQ(pdfPages(pdf).size(), 2u);
    EXPECT_TRUE(ui.pending().empty());
}

// The list's form is drawn once on every page and in place, on both sides of a double-sided run
// too: never twice, never with its heading off the paper (the layout check holds every page).
TEST_F(DevelopmentPrint, TheListsFormIsDrawnOnceAndInPlaceOnEveryPage) {
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(9);
    for (int k = 1; k <= 9; ++k) {
        putCase("造成" + std::to_string(k), k, 13, 101);
        saveCase();
        grid.SetText(1, k, "1");
        grid.SetText(2, k, "造成" + std::to_string(k));
        grid.SetText(3, k, std::to_string(k));
    }
    Qv_SO_Z01_P02 p;
    p.Load();
    p.setCaseList(&grid);
    p.PrintMode = 1;
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    const std::string title = "造　成　事　例　一　覧　表";
    const struct {
        int duplex;
        int secondPageShift;
    } runs[] = {{0, 0}, {1, 0}};  // the back page is placed by its own page offset
    for (const auto& r : runs) {
        pages.clear();
        p.PRN_MAIN(r.duplex);
        ASSERT_EQ(pages.size(), 2u);
        std::vector<int> tops[2];
        for (int page = 0; page < 2; ++page)
            for (const auto& c : pages[page].cmds)
                if (c.text == title) tops[page].push_back(c.y);
        ASSERT_EQ(tops[0].size(), 1u) << "duplex " << r.duplex;
        ASSERT_EQ(tops[1].size(), 1u) << "duplex " << r.duplex;
        EXPECT_EQ(tops[1][0] - tops[0][0], r.secondPageShift) << "duplex " << r.duplex;
        for (int k = 1; k <= 9; ++k) grid.SetText(1, k, "1");
    }
}

// A development case whose every box holds the longest it takes, on both card layouts (the words
// and the circled choices), its map page and the case list: every page passes the layout check
// (values whole and readable) and is kept.
TEST_F(DevelopmentPrint, EveryPageWithTheLongestValuesItsBoxesTake) {
    layout_guard::AtTheirLongest atLongest;
    putCase("造成A", 1, 13, 101);
    form_kit::fillAtTheirLongest(*card, "字", {"ImT_Z01_1(0)", "ImN_Z01_1(0)", "imTxtSearch", "ImTxtKanriNo"});
    // A box stored in a field shorter than the box (the eras take 4 characters, the case number 20)
    // holds at most what its field keeps.
    holdToTheirFields(*card, cases::developmentTextBindings(), cases::developmentLayout().caseFields);
    // The cost grids: every item named at its field's 18 characters, both amounts at the end of
    // their cells' range; the card works out the totals.
    for (int g = 0; g < 3; ++g)
        for (int r = 1; r <= cases::DevelopmentCost::kItemRows[g]; ++r) {
            auto& grid = card->vaSpread_Z01_4[g];
            grid.SetText(1, r, form_kit::fullWidth(18));
            for (int col : {2, 3}) grid.SetText(col, r, form_kit::longestCell(grid, col, r));
        }
    card->CalcZouseiCost();
    {
        forms::Form::BlockEvents quiet(*card);
        ASSERT_TRUE(cases::wasSaved(Sou_jirei::SaveZ01()));  // the case list below reads it from the file
    }
    for (int circled : {0, 1}) {
        auto d = dialog();
        d->SSCheck12.setValue(circled);
        d->SSCheck13.setValue(circled);  // the second page's two layouts as well
        d->SSCheck8.setValue(1);
        d->SSCheck3.setValue(1);
        // The permit, one text with the rental card's, takes what the least of both cards' map
        // sheets holds: the older rental sheet's half-width boxes on A4.
        EXPECT_EQ(d->ImText1[0].maxLength(), 2 * MduPrint_V7::ScreenChars({{"QvCRD_S5_3_A3T_H31KO.CRF", "許諾番号"}}));
        d->SSCheck11.setValue(1);
        d->SSCheck20.setValue(1);
        form_kit::setLongest(d->ImText1[0], "許");
        d->PrintMode = 2;
        const std::string pdf = pdfPath(circled ? "longest-circled" : "longest-words");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d->PRN_MAIN2(false);
        EXPECT_GE(pdfPages(pdf).size(), 2u) << pdf;
    }
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(1);
    grid.SetText(1, 1, "1");
    grid.SetText(2, 1, "造成A");
    grid.SetText(3, 1, "1");
    Qv_SO_Z01_P02 p;
    p.Load();
    p.setCaseList(&grid);
    p.PrintMode = 2;
    const std::string pdf = pdfPath("longest-list");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    p.PRN_MAIN(0);
    EXPECT_EQ(pdfPages(pdf).size(), 1u);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, EveryTemplateItemIsWrittenBySomeBranch) {
    putCase("造成A", 1, 13, 101);
    auto coverage = [&](const char* templateFile, const std::function<void(Qv_SO_Z01_P01&)>& branches,
                        std::set<std::string> extra = {}) {
        auto d = dialog();
        d->PrintMode = 1;
        d->SSCheck8.setValue(1);
        d->SSCheck9.setValue(1);
        d->SSCheck10.setValue(1);
        d->SSCheck11.setValue(1);
        d->SSCheck20.setValue(1);
        branches(*d);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        std::set<std::string> written = d->itemsWritten();
        written.insert(extra.begin(), extra.end());
        std::set<std::string> inTemplate;
        for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(templateFile))) inTemplate.insert(k.name);
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(templateFile), written, inTemplate);
    };
    Qv_SO_Z01& c = *card;
    coverage("QvCrd_Z1_1_A4T_H25SO.crf", [&](Qv_SO_Z01_P01& d) {
        c.ImT_Z01_1[14].setText("その他");
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d.PRN_01_1(false);
    });
    coverage("QvCrd_Z1_1_A4M_H28KO.crf", [&](Qv_SO_Z01_P01& d) {
        c.ImT_Z01_1[14].setText("地主");
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d.PRN_01_4(false);
    });
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    coverage("QvCrd_Z1_2_A4T_H31SO.crf", [&](Qv_SO_Z01_P01& d) { d.PRN_01_2(false); });
    coverage("QvCrd_Z1_2_A4M_H31SO.crf", [&](Qv_SO_Z01_P01& d) {
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d.PRN_01_5(false);
        c.SSCheck_Z01_2.setValue(0);
        d.PRN_01_5(false);
    });
    // The four picture objects are SetMapImages' (MapPageTakesTheDrawingsByTheirNames).
    coverage("QvCrd_Z1_3_A4T_H27KO.crf", [&](Qv_SO_Z01_P01& d) { d.PRN_01_3(false); },
             {"位置図", "位置図JAREA", "地形図", "地形図JAREA"});
}

// The development card print's check is found on its pages: each box the three pages of a case write,
// left blank, is named before anything goes out, under the case.
TEST_F(DevelopmentPrint, EachBoxTheCardPagesWriteIsNamedWhenItWouldPrintBlank) {
    putCase("造成A", 1, 13, 101);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        ui.onModal("Qv_SO_Z01_P01", [&](forms::Form& f) {
            auto& d = static_cast<Qv_SO_Z01_P01&>(f);
            testsupport::answerCheckList(ui, checkList, "Qv_SO_Z01_P01", true);
            d.CSCmdBtn1[2].click();  // プレビュー, stopped at the list
            if (d.isLoaded()) d.Unload();
        });
        card->SSActiveToolBars1.run("ID_印刷");
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
}

// The development case list's check is found on its pages: each value its rows draw that the check
// names, left blank, is named before anything goes out, under its case; a printer run that stops
// there keeps every tick.
TEST_F(DevelopmentPrint, EachValueTheListDrawsIsNamedWhenItWouldPrintBlank) {
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    for (int k = 1; k <= 2; ++k) {
        putCase("造成" + std::to_string(k), k, 13, 101);
        saveCase();
        grid.SetText(1, k, "1");
        grid.SetText(2, k, "造成" + std::to_string(k));
        grid.SetText(3, k, std::to_string(k));
    }
    Qv_SO_Z01_P02 p;
    p.Load();
    p.setCaseList(&grid);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, p.name(), true);
        p.PrintCommand(2);  // プレビュー, stopped at the list
        return checkList.lines;
    });
    EXPECT_TRUE(pages.empty());
    testsupport::CheckList checkList;
    testsupport::answerCheckList(ui, checkList, p.name(), true);
    card->ImT_Z01_1[2].setText("");
    cases::caseState().CurrentCaseZ01 = {"造成2", 2};
    saveCase();
    p.PrintCommand(0);  // 印刷開始: the list names the case's blank number, and stopped, nothing is sent
    EXPECT_NE(checkList.listed().find("[造成2－2] 事例番号が入力されていません"), std::string::npos) << checkList.listed();
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(grid.GetText(1, k), "1") << k;
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DevelopmentPrint, TheCardsPrintToolSavesAndShowsTheDialog) {
    putCase("造成A", 1, 13, 101);
    card->ImT_Z01_1[7].setText("印刷前に保存");
    ui.onModal("Qv_SO_Z01_P01", [](forms::Form& f) {
        auto& d = static_cast<Qv_SO_Z01_P01&>(f);
        EXPECT_EQ(d.Label1.caption(), "造成A－1 　(市　8)");
        d.CSCmdBtn1[2].click();  // プレビュー: prints and closes
    });
    // The case is not filled out: what its pages print blank is named first, and the user goes on.
    ui.onModal("frmMsgList", [](forms::Form& f) { static_cast<frmMsgList&>(f).cmdGoOn.click(); });
    card->SSActiveToolBars1.run("ID_印刷");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].has("印刷前に保存"));
    EXPECT_EQ(cases::caseState().NoSaveBeforeLoadZ01, 0);
    auto db = dao::Database::open(inFile("Qv_SO_Z01.MDB"));
    auto rs = db.openRecordset("SELECT 団体名 FROM 造成１ WHERE 管理１ = '造成A'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "印刷前に保存");
    EXPECT_TRUE(ui.pending().empty());
}


// Every choice of the circled card pages circled by some print: each word the pages circle in its
// turn in every choice box of the card (a land kind as the card's list gives it), with the drawings
// (a map of its own and a symbol drawing) and both maps' permits; the text layout with a party of
// その他 and its source. Every page passes the layout check.
TEST_F(DevelopmentPrint, EveryChoiceOfTheCircledPagesIsCircledInItsTurn) {
    putCase("造成A", 1, 13, 101);
    {
        QImage image(160, 100, QImage::Format_RGB32);
        image.fill(QColor(90, 90, 160));
        const std::string folder = dir.file("0007");
        ASSERT_TRUE(image.save(QString::fromStdString(folder + "/D-map.png"), "PNG"));
        ASSERT_TRUE(image.save(QString::fromStdString(folder + "/D-06.png"), "PNG"));
        if (!fs::exists(folder + "/SO_MAP.MDB")) SOU_SOUZO::CreateDrawingDatabase(folder + "/SO_MAP.MDB");
        dao::Database::open(folder + "/SO_MAP.MDB")
            .execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES ('造成', '造成A', 1, 0, 'D-map.png', 'D-06.png')");
    }
    // The words the circled pages circle: the part of each circle's name after its field's, and the
    // land kinds as the card's list has them.
    std::set<std::string> words;
    for (const char* crf : {"QvCrd_Z1_1_A4M_H28KO.crf", "QvCrd_Z1_2_A4M_H31SO.crf"})
        for (const auto& k : form_kit::kitItems(MduPrint_V7::TemplatePath(crf))) {
            if (k.kind != "ellipse") continue;
            std::string w = k.name.substr(k.name.rfind('_') + 1);
            while (!w.empty() && std::isdigit(static_cast<unsigned char>(w.back()))) w.pop_back();
            words.insert(w);
        }
    for (const char* kind : {"住宅地（高級）", "住宅地（共同）", "住宅地（戸建）", "住宅地（混在）", "住宅地（農家）", "住宅地（別荘その他）",
                             "商業地（高度）", "商業地（オフィス街）", "商業地（準高度）", "商業地（普通）", "商業地（近隣）",
                             "商業地（路線）", "工業地（工場）", "工業地（家内）", "工業地（流通業務）", "その他"})
        words.insert(kind);
    ASSERT_GT(words.size(), 60u);
    Qv_SO_Z01& c = *card;
    // The boxes of a choice: the land kind, the parties, the circumstances, and the second page's.
    std::vector<forms::TextBox*> boxes = {&c.ImT_Z01_1[8], &c.ImT_Z01_1[14], &c.ImT_Z01_1[16], &c.ImT_Z01_1[21],
                                          &c.ImT_Z01_1[22]};
    for (int i : {0, 1, 3, 4, 6, 8, 10, 12, 13, 22}) boxes.push_back(&c.ImT_Z01_3[i]);
    for (int i = 2; i <= 21; ++i) boxes.push_back(&c.ImT_Z01_2[i]);
    int n = 0;
    for (const std::string& w : words) {
        // As much of the word as each box takes: a text longer than its box is held whole, and the
        // card refuses to save it.
        for (auto* b : boxes) b->setText(forms::cutToLength(w, b->maxLength(), b->lengthUnit()));
        saveCase();
        auto d = dialog();
        d->SSCheck12.setValue(1);
        d->SSCheck13.setValue(1);
        for (auto* check : {&d->SSCheck3, &d->SSCheck11, &d->SSCheck20}) check->setValue(1);
        d->ImText1[0].setText("承認番号　令元情使、第１２３号");
        d->PrintMode = 2;
        const std::string pdf = dir.file("choice-" + std::to_string(n++) + ".pdf");
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d->PRN_MAIN2(false);
        EXPECT_GE(pdfPages(pdf).size(), 2u) << w;
    }
    // The text layout: a party of その他 prints the case's source.
    c.ImT_Z01_1[14].setText("その他");
    c.ImT_Z01_1[15].setText("知人の紹介");
    saveCase();
    auto d = dialog();
    d->SSCheck12.setValue(0);
    d->PrintMode = 2;
    const std::string pdf = pdfPath("text-other-party");
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d->PRN_MAIN2(false);
    EXPECT_NE(runText({"pdftotext", pdf, "-"}).find("知人の紹介"), std::string::npos);
    EXPECT_TRUE(ui.pending().empty());
}

}  // namespace
