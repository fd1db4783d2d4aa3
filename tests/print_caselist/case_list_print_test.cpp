// The transaction case list print: ticked rows of the case list to A4 (8 rows a page, drawn) and B4
// (14 rows a page, named items), driven from the case list as a user would; each case read from a
// hidden card so the user's card keeps what it shows; missing cases, a second run, the factor grid.
#include <gtest/gtest.h>

#include "output/frm_msg_list.h"
#include "support_print/print_check.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/store_cards.h"
#include "cases/transaction_databases.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "output/form_kit.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/SOU_JireiPrn2.h"
#include "print/caselist/SOU_JireiPrn2_form.h"
#include "print/caselist/case_list_print.h"
#include "support/check_list.h"
#include "support/source_data.h"
#include "support_print/layout_guard.h"

namespace {

namespace fs = std::filesystem;
using caselist::ui::KAN_JireiIchiran;
using caselist::ui::KAN_JireiSearch;

struct CaseRow {
    std::string name;
    double number;
    int division;
    std::vector<std::pair<int, std::string>> texts;    // SO_T01_1 文字
    std::vector<std::pair<int, double>> numbers;       // SO_T01_1 実数
};

class CaseListPrint : public CardFileTest<SO_T01_1> {
protected:
    void SetUp() override {
        CardFileTest<SO_T01_1>::SetUp();
        print::RegisterCaseListPrint();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            ++previews;
            for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
        });
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
    }
    void TearDown() override {
        MduPrint_V7::ResetPrintEngine();
        cases::releaseStoreCards();
        CardFileTest<SO_T01_1>::TearDown();
    }

    void add(const CaseRow& c) {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES (?, ?, ?, ?, ?)",
                   {c.name, c.number, c.division, std::string("事例") + c.name, c.number});
        for (const auto& [n, v] : c.texts)
            db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {c.name, c.number, std::string("SO_T01_1"), n, v});
        for (const auto& [n, v] : c.numbers)
            db.execute("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?, ?)", {c.name, c.number, std::string("SO_T01_1"), n, v});
    }
    void addMany(int count) {
        // Whole cases as the list prints them: their place, kind, type and price ratio, area, unit and
        // estimated prices.
        for (int i = 1; i <= count; ++i)
            add({"K", double(i), 1,
                 {{59, "北区" + std::to_string(i) + "丁目"}, {3, "住宅地"}, {61, "更地"}, {47, "1.00"}},
                 {{10, 165.3}, {7, 300000}, {34, 310000}}});
    }

    // 開く on the user's card, 全呼出 in the list, `inList` with the filled list, then 閉じる.
    void withList(const std::function<void(KAN_JireiIchiran&)>& inList) {
        ui.onModal("KAN_JireiSearch", [](forms::Form& f) { static_cast<KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
        ui.onModal("KAN_JireiIchiran", [&](forms::Form& f) {
            auto& w = static_cast<KAN_JireiIchiran&>(f);
            w.CSCmdBtn1[1].click();
            inList(w);
            w.SSActiveToolBars1.run("ID_閉じる");
        });
        card->SSActiveToolBars1.run("ID_開く");
    }
    static void tick(forms::Grid& g, int count) {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, r <= count ? "1" : "0");
    }
    // The list print dialog answered: paper, then the button.
    void answerDialog(bool b4, int button) {
        ui.onModal("SOU_JireiPrn2", [b4, button, this](forms::Form& f) {
            auto& d = static_cast<print::SOU_JireiPrn2&>(f);
            dialogTitle = d.Label2.caption();
            d.SSOptPaperSize[b4 ? 1 : 0].setValue(true);
            d.CSCmdBtn1[button].click();
        });
    }

    static const report::TextCmd* textAt(const report::PageImage& p, const std::string& s, int y = -1) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->text == s && (y < 0 || t->y == y)) return t;
        return nullptr;
    }
    static bool hasText(const report::PageImage& p, const std::string& s) { return textAt(p, s) != nullptr; }

    // The print check list the sparse cases bring, answered as a user who goes on; its lines kept.
    void listGoesOn() { testsupport::answerCheckList(ui, checks, "SOU_JireiPrn2"); }
    testsupport::CheckList checks;

    std::vector<report::PageImage> pages;
    int previews = 0;
    std::string dialogTitle;
};

TEST_F(CaseListPrint, CommandIsOfferedOnceTheDialogIsRegistered) { EXPECT_TRUE(SOU_JireiPrn2::Available()); }

// The case list's check is found on its pages: each box of a row the B4 list writes, left blank, is
// named before anything goes out, under its case.
TEST_F(CaseListPrint, EachBoxTheListWritesIsNamedWhenItWouldPrintBlank) {
    addMany(3);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        withList([&](KAN_JireiIchiran& w) {
            tick(w.vaSpread1, 3);
            ui.onModal("SOU_JireiPrn2", [&](forms::Form& f) {
                auto& d = static_cast<print::SOU_JireiPrn2&>(f);
                d.SSOptPaperSize[1].setValue(true);  // B4
                testsupport::answerCheckList(ui, checkList, "SOU_JireiPrn2", true);
                d.CSCmdBtn1[2].click();  // プレビュー, stopped at the list
                if (d.isLoaded()) d.Unload();
            });
            w.SSActiveToolBars1.run("ID_一覧印刷");
        });
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
}

// 一覧印刷 to a PDF: what the sparse cases' rows would print blank is listed on A4 as on B4, and the
// file is asked for only once the list is gone on from.
TEST_F(CaseListPrint, ThePdfsFileIsAskedForAfterTheListOnEitherPaper) {
    addMany(2);
    std::vector<std::string> lines[2];
    for (bool b4 : {false, true}) {
        SCOPED_TRACE(b4);
        const std::string pdf = dir.file(b4 ? "B4.pdf" : "A4.pdf");
        testsupport::CheckList list;
        print_check::FileAfterCheck order(ui);
        withList([&](KAN_JireiIchiran& w) {
            tick(w.vaSpread1, 2);
            answerDialog(b4, 3);  // PDF出力
            testsupport::answerCheckList(ui, list, "SOU_JireiPrn2");
            ui.answerFileDialog(pdf);
            ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
            w.SSActiveToolBars1.run("ID_一覧印刷");
        });
        EXPECT_EQ(list.shown, 1);
        EXPECT_TRUE(order.checked);
        EXPECT_TRUE(order.fileAskedAfter);
        EXPECT_TRUE(fs::exists(pdf));
        EXPECT_TRUE(ui.pending().empty());
        lines[b4] = list.lines;
    }
    EXPECT_FALSE(lines[0].empty());
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(CaseListPrint, RowsFillPagesOfEightOnA4AndFourteenOnB4) {
    addMany(15);
    struct Case {
        bool b4;
        int ticked;
        std::size_t pages;
        std::string firstOnPage2;
    } runs[] = {{false, 8, 1, ""}, {false, 9, 2, "9"}, {true, 14, 1, ""}, {true, 15, 2, "15"}};
    for (const Case& c : runs) {
        SCOPED_TRACE(std::to_string(c.ticked) + (c.b4 ? " B4" : " A4"));
        pages.clear();
        withList([&](KAN_JireiIchiran& w) {
            ASSERT_EQ(w.vaSpread1.MaxRows(), 15);
            tick(w.vaSpread1, c.ticked);
            answerDialog(c.b4, 2);  // プレビュー
            listGoesOn();           // the sparse cases leave boxes blank on either paper
            w.SSActiveToolBars1.run("ID_一覧印刷");
            // Preview and PDF leave the ticks for another run.
            for (int r = 1; r <= c.ticked; ++r) EXPECT_EQ(w.vaSpread1.GetText(1, r), "1");
        });
        EXPECT_EQ(dialogTitle, "【一般】　一覧印刷");
        ASSERT_EQ(pages.size(), c.pages);
        if (!c.b4) {
            EXPECT_NE(textAt(pages[0], "8", 2000 * 8 + 1700), nullptr);   // running number of row 8
            EXPECT_NE(textAt(pages[0], "北区1丁目", 2000 + 1950), nullptr);  // location of row 1
            EXPECT_NE(textAt(pages[0], "1", 1900), nullptr);               // the page number
        } else {
            EXPECT_TRUE(hasText(pages[0], "【 K － 14 】"));
        }
        if (c.pages == 2) {
            EXPECT_TRUE(hasText(pages[1], c.firstOnPage2));
            EXPECT_TRUE(hasText(pages[1], "【 K － " + c.firstOnPage2 + " 】"));
            EXPECT_FALSE(hasText(pages[1], "【 K － 1 】"));
            if (!c.b4) EXPECT_NE(textAt(pages[1], "9", 2000 + 1700), nullptr);
            EXPECT_EQ(pages[1].setup.paperName, c.b4 ? "B4" : "A4");
        }
    }
    EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn2", "SSOptPaperSize"), "1");
}

TEST_F(CaseListPrint, TheRunReadsAHiddenCardAndTheUsersCardKeepsItsUnsavedEdits) {
    addMany(3);
    card->ImT1[0].setText("K");
    card->ImN1[0].setValue(2.0);
    card->ImText1[59].setText("編集中の所在");  // typed, not saved
    withList([&](KAN_JireiIchiran& w) {
        tick(w.vaSpread1, 3);
        answerDialog(false, 2);
        listGoesOn();
        w.SSActiveToolBars1.run("ID_一覧印刷");
    });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasText(pages[0], "北区3丁目"));
    EXPECT_FALSE(hasText(pages[0], "編集中の所在"));
    EXPECT_EQ(card->ImT1[0].text(), "K");
    EXPECT_EQ(card->ImN1[0].value(), 2);
    EXPECT_EQ(card->ImText1[59].text(), "編集中の所在");
}

TEST_F(CaseListPrint, ACaseMissingFromItsDatabaseAsksNothingAndItsSlotStaysEmpty) {
    add({"A", 1, 1, {{59, "一丁目"}}, {}});
    add({"B", 1, 1, {{59, "二丁目"}}, {}});
    add({"C", 1, 1, {{59, "三丁目"}}, {}});
    std::vector<std::string> messages;
    withList([&](KAN_JireiIchiran& w) {
        tick(w.vaSpread1, 3);
        // Deleted after the list was filled.
        dao::Database::open(inFile("SO_T01.MDB")).execute("DELETE FROM 主テーブル WHERE 管理名 = 'B'");
        answerDialog(false, 2);
        ui.onModal("frmMsgList", [&](forms::Form& f) {
            auto& m = static_cast<frmMsgList&>(f);
            for (int r = 1; r <= m.SSErr_Mess.MaxRows(); ++r) messages.push_back(m.SSErr_Mess.GetText(1, r));
            f.Hide();
        });
        w.SSActiveToolBars1.run("ID_一覧印刷");
    });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(textAt(pages[0], "一丁目", 2000 + 1950), nullptr);
    EXPECT_EQ(textAt(pages[0], "【 B － 1 】"), nullptr);
    EXPECT_EQ(textAt(pages[0], "一丁目", 4000 + 1950), nullptr);  // never the previous case's values
    EXPECT_NE(textAt(pages[0], "三丁目", 6000 + 1950), nullptr);  // the slot stays taken
    EXPECT_NE(textAt(pages[0], "3", 6000 + 1700), nullptr);
    // The missing case is named (with the boxes the sparse cases leave blank).
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.rfind("[B－1] の事例が、取引事例マスタの中に存在しません。", 0) == 0; }),
              1);
    for (const auto& m : messages) EXPECT_EQ(m.rfind("[B－1] ", 0) == 0, m.find("存在しません") != std::string::npos) << m;
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CaseListPrint, NoSecondRunWhileOneIsUnderWay) {
    addMany(2);
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    for (int r = 1; r <= 2; ++r) {
        grid.SetText(1, r, "1");
        grid.SetText(2, r, "K");
        grid.SetText(3, r, std::to_string(r));
    }
    print::SOU_JireiPrn2 d;
    d.Load();
    d.setCaseList(&grid);
    d.Disp(list, "取引事例(一般の標準地)", inFile("SO_T01.MDB"), true, "", 0, "", false);
    d.PrintMode = 1;
    layout_guard::PrintRoutineAlone routine;  // the list's page routine, driven without its print check
    // What a run lets through (page ends, the preview it shows) reaches the buttons: they are off and
    // a second run does not start inside the first.
    int nested = 0, shown = 0;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        ++shown;
        pages.push_back(pv.page(1));
        ASSERT_TRUE(d.running());
        EXPECT_FALSE(d.CSCmdBtn1[2].enabled());
        EXPECT_FALSE(d.CSCmdBtn1[1].enabled());
        d.PRN_MAIN();
        ++nested;
    });
    d.PRN_MAIN();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(shown, 1);  // one job of one page
    EXPECT_TRUE(d.CSCmdBtn1[2].enabled());
    EXPECT_TRUE(d.isLoaded());
    d.Unload();
}

TEST_F(CaseListPrint, PaperChoiceComesBackAndCancelKeepsIt) {
    const struct {
        const char* stored;
        bool b4;
    } rows[] = {{"", false}, {"0", false}, {"1", true}, {"2", true}};
    for (const auto& r : rows) {
        KELMAR::WriteKelmarIni("SOU_JireiPrn2", "SSOptPaperSize", r.stored);
        print::SOU_JireiPrn2 d;
        d.Load();
        d.Disp(*card, "取引事例(一般の標準地)", "", true, "", 0, "", false);
        EXPECT_EQ(d.SSOptPaperSize[1].value(), r.b4) << r.stored;
        d.SSOptPaperSize[r.b4 ? 0 : 1].setValue(true);
        d.CSCmdBtn1[1].click();  // キャンセル
        EXPECT_FALSE(d.isLoaded());
        EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn2", "SSOptPaperSize"), r.b4 ? "0" : "1");
    }
    print::SOU_JireiPrn2 other;
    other.Load();
    other.Disp(*card, "賃貸", "", true, "", 0, "", false);
    EXPECT_EQ(other.Label2.caption(), "一覧印刷");
    EXPECT_FALSE(other.CSCmdBtn1[0].enabled());
    EXPECT_TRUE(other.CSCmdBtn1[1].enabled());
    other.Unload();
}

// One row printed from the card as it stands (the user's card serves as the row's card here).
class CaseListRow : public CaseListPrint {
protected:
    // The card a row of the kind is read from: the user's general card, or a card of the kind's own.
    cases::TransactionCardScreen& kindCard(int kind) {
        if (kind == 1) return *card;
        if (kind == 2) return factory ? *factory : *(factory = &ui.load<SO_T02_1>());
        return golf ? *golf : *(golf = &ui.load<SO_T03_1>());
    }
    cases::TransactionCardScreen* factory = nullptr;
    cases::TransactionCardScreen* golf = nullptr;

    report::PageImage printRow(bool b4, int kind = 1) {
        pages.clear();
        print::SOU_JireiPrn2 d;
        d.Load();
        static const char* const kinds[] = {"", "取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)"};
        d.Disp(kindCard(kind), kinds[kind], "", true, "", 0, "", false);
        d.SSOptPaperSize[b4 ? 1 : 0].setValue(true);
        d.PrintMode = 1;
        d.setRowCard(&kindCard(kind));
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        d.PRN_01_START(1);
        using Row = void (print::SOU_JireiPrn2::*)(int, int);
        const Row a4Rows[] = {&print::SOU_JireiPrn2::PRN_01_7, &print::SOU_JireiPrn2::PRN_01_8, &print::SOU_JireiPrn2::PRN_01_9};
        const Row b4Rows[] = {&print::SOU_JireiPrn2::PRN_01_7B, &print::SOU_JireiPrn2::PRN_01_8B,
                              &print::SOU_JireiPrn2::PRN_01_9B};
        (d.*(b4 ? b4Rows : a4Rows)[kind - 1])(1, 1);
        d.PRN_01_END();
        MduPrint_V7::EndPrintJob(1, 1, 0);
        d.Unload();
        return pages.empty() ? report::PageImage{} : pages[0];
    }
};

TEST_F(CaseListRow, LeaseholdFieldsRightsCorrectionAndDashByTheCard) {
    auto& n = card->ImNumber1;
    n[7].setValue(100000.0);
    n[0].setValue(100000.0);  // equal to the unit price: no 権利等補正後
    n[41].setValue(60000.0);
    n[40].setValue(98.0);
    n[30].setValue(0.0);
    n[32].setValue(95.0);
    card->Check1[0].setValue(1);  // ( － )表示にする
    card->Option1[0].setValue(true);
    report::PageImage p = printRow(false);
    EXPECT_TRUE(hasText(p, "更地等"));
    EXPECT_TRUE(hasText(p, "100,000"));
    EXPECT_FALSE(hasText(p, "60,000"));  // 更地等: no leasehold values
    EXPECT_FALSE(hasText(p, "98.0"));
    EXPECT_NE(textAt(p, "－", 2000 + 1550), nullptr);
    EXPECT_FALSE(hasText(p, "95.0"));
    EXPECT_EQ(std::count_if(p.commands.begin(), p.commands.end(),
                            [](const auto& c) {
                                const auto* t = std::get_if<report::TextCmd>(&c);
                                return t && t->text == "100,000";
                            }),
              1);
    for (const auto& [option, word] : {std::pair{1, "借地権"}, std::pair{2, "更＋借"}}) {
        card->Option1[option].setValue(true);
        n[0].setValue(120000.0);
        p = printRow(true);
        EXPECT_TRUE(hasText(p, word));
        EXPECT_TRUE(hasText(p, "60,000"));
        EXPECT_TRUE(hasText(p, "98.0"));
        EXPECT_TRUE(hasText(p, "120,000"));
    }
}

TEST_F(CaseListRow, LocationNarrowsPastSixtyBytesAndADateNeedsEveryPart) {
    const std::string part(15, 'a');
    struct Case {
        std::string last;
        int width;
    } rows[] = {{std::string(13, 'a'), 300}, {std::string(13, 'a') + "b", 250}};
    for (const auto& r : rows) {
        // The four parts of the location, joined (地番 and その他の地番等 apart): 60 bytes, then 61.
        for (int i : {88, 59, 94}) card->ImText1[i].setText(part);
        card->ImText1[95].setText(r.last);
        const std::string location = part + part + part + "、" + r.last;
        card->ImText1[8].setText("令和");
        card->ImNumber1[2].setValue(5.0);
        card->ImNumber1[3].setValue(4.0);
        card->ImNumber1[4].setValue(0.0);
        const report::PageImage p = printRow(false);
        const report::TextCmd* t = textAt(p, location);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->font.width, r.width);
        EXPECT_EQ(textAt(p, "令和 5. 4   "), nullptr);
        for (const auto& c : p.commands)
            if (const auto* x = std::get_if<report::TextCmd>(&c)) EXPECT_NE(x->text.rfind("令和", 0), 0u) << x->text;
    }
}

TEST_F(CaseListRow, FactorGridStopsAtThePageEdgeAndAnEmptyRateIsNoRate) {
    forms::Grid& g = card->vaSpread1[0];
    g.setMaxRows(14);
    for (int r = 1; r <= 14; ++r) {
        g.SetText(1, r, "街路条件");
        g.SetText(3, r, "内容" + std::to_string(r));
        g.SetText(5, r, r == 2 ? "" : "-2.5");
    }
    card->ImNumber1[55].setValue(0.0);
    report::PageImage p = printRow(false);
    EXPECT_TRUE(hasText(p, "内容12"));
    EXPECT_FALSE(hasText(p, "内容13"));
    // The factor lines end inside the page's frame.
    for (const auto& c : p.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c))
            if (t->y == 2000 + 2800 || t->y == 2000 + 3150) {
                const int right = t->align == report::Align::Right ? t->x + t->w : t->x + 1000;
                EXPECT_LE(right, 27700) << t->text;
            }
    // Row 2 (the even line of column 1, rate ending at 6210) has its group and content but no rate.
    auto rateAt = [&](int y, int edge) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->y == y && t->align == report::Align::Right && t->x + t->w == edge) return t->text;
        return std::string("(none)");
    };
    EXPECT_NE(textAt(p, "内容2", 2000 + 3150), nullptr);
    EXPECT_EQ(rateAt(2000 + 2800, 6210), "-2.5");
    EXPECT_EQ(rateAt(2000 + 3150, 6210), "(none)");
    EXPECT_EQ(rateAt(2000 + 3150, 10410), "-2.5");
    EXPECT_NE(textAt(p, "0.0", 2000 + 1700), nullptr);  // a zero regional factor prints 0.0

    // B4: rows 1-6 in block 1, 7 on in block 2, one line each.
    g.setMaxRows(7);
    p = printRow(true);
    EXPECT_TRUE(hasText(p, "内容7"));
    bool block1 = false;
    for (const auto& c : p.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&c))
            if (t->text.rfind("内容1\r\n内容2", 0) == 0 || t->text.rfind("内容1\n内容2", 0) == 0) block1 = true;
    EXPECT_TRUE(block1);
}

}  // namespace

namespace {

// A case with every field of the row: the PDF of both papers (kept in MEROVIN_FORM_PDFS when set, to
// be looked at).
TEST_F(CaseListPrint, FullRowsToPdfOnBothPapers) {
    for (int i = 1; i <= 9; ++i)
        add({"F", double(i), i % 3 + 1,
             {{88, "東京都"}, {59, "千代田区丸の内"}, {94, std::to_string(i) + "丁目"}, {95, "1番"}, {96, "丸の内1-" + std::to_string(i)},
              {8, "令和"}, {3, "商業地（高度）"}, {61, "更地"}, {47, "0.95"}, {60, "鑑定太郎"}, {63, "北"}, {11, "売急ぎ"}},
             {{2, 5}, {3, 4}, {4, 1}, {10, 250.5}, {13, 6}, {7, 1200000}, {41, 700000}, {30, 100}, {31, 102.5}, {32, 95},
              {33, 101}, {40, 100}, {39, 101.5}, {38, 98}, {37, 99}, {34, 1250000}, {73, 1300000}, {36, 720000},
              {42, 0.25}, {43, -0.1}, {55, 2}, {56, -1.5}, {57, 0}, {58, 1}, {59, 0}, {60, -3}}});
    const fs::path folder = form_kit::keptPdfFolder(dir.path());
    for (bool b4 : {false, true}) {
        const std::string pdf = (folder / (b4 ? "MST_T1_7B.pdf" : "MST_T1_7.pdf")).string();
        fs::remove(pdf);
        withList([&](KAN_JireiIchiran& w) {
            tick(w.vaSpread1, 9);
            answerDialog(b4, 3);  // PDF出力
            ui.answerFileDialog(pdf);
            ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
            w.SSActiveToolBars1.run("ID_一覧印刷");
            EXPECT_EQ(w.vaSpread1.GetText(1, 9), "1");
        });
        ASSERT_TRUE(fs::exists(pdf));
        const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", pdf, "-"});
        EXPECT_NE(text.find("【 F － 9 】"), std::string::npos);
        EXPECT_NE(text.find("1,200,000"), std::string::npos);
        EXPECT_NE(text.find("0.25"), std::string::npos);  // the monthly rate
        const std::string info = form_kit::run({"pdfinfo", pdf});
        EXPECT_NE(info.find(b4 ? "Pages:           1" : "Pages:           2"), std::string::npos) << info;
    }
}

}  // namespace

namespace {

// The other two kinds: their titles, land-class words, and (golf) no leasehold fields.
TEST_F(CaseListRow, LargeFactoryAndGolfKinds) {
    // The four parts of the location and the residence indication, each in the kind's own boxes.
    const int parts[][5] = {{}, {}, {101, 37, 102, 103, 104}, {96, 63, 97, 98, 99}};
    for (int kind : {2, 3}) {
        auto& c = kindCard(kind);
        c.ImNumber1[41].setValue(60000.0);
        c.Option1[1].setValue(true);
        const char* texts[] = {"東京都", "千代田区丸の内", "６１２番１", "６１３番２、６１４番", "丸の内1-1"};
        for (int i = 0; i < 5; ++i) c.ImText1[parts[kind][i]].setText(texts[i]);
    }
    struct Case {
        int kind;
        bool b4;
        const char* landClass;
        bool leasehold;
    } rows[] = {{2, false, "借地権", true}, {2, true, "借地権", true}, {3, false, "更地", false}, {3, true, "更地", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + (r.b4 ? " B4" : " A4"));
        const report::PageImage p = printRow(r.b4, r.kind);
        EXPECT_TRUE(hasText(p, r.landClass));
        EXPECT_EQ(hasText(p, "60,000"), r.leasehold);
        EXPECT_EQ(p.setup.paperName, r.b4 ? "B4" : "A4");
        // 地番 and その他の地番等 apart: "６１２番１６１３番２" would read as 612番16.
        EXPECT_TRUE(hasText(p, "東京都千代田区丸の内６１２番１、６１３番２、６１４番"));
        EXPECT_TRUE(hasText(p, "「丸の内1-1」"));
    }
    print::SOU_JireiPrn2 d;
    d.Load();
    d.Disp(*card, "取引事例(ゴルフ場用地)", "", true, "", 0, "", false);
    EXPECT_EQ(d.Label2.caption(), "【ゴルフ場】　一覧印刷");
    d.Disp(*card, "取引事例(大規模工場用地)", "", true, "", 0, "", false);
    EXPECT_EQ(d.Label2.caption(), "【大規模】　一覧印刷");
    d.Unload();
}

// The A4 list draws its rows where the B4 list has items: what a row would print blank is named the
// same on either paper, under its case, before anything goes out (the large-factory list's A4 among
// them).
TEST_F(CaseListRow, OnA4TheListNamesWhatItsRowsWouldPrintBlankAsOnB4) {
    static const char* const kinds[] = {"", "取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)"};
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        std::set<std::string> named[2];
        for (bool b4 : {false, true}) {
            print::SOU_JireiPrn2 d;
            d.Load();
            d.Disp(kindCard(kind), kinds[kind], "", true, "", 0, "", false);
            d.SSOptPaperSize[b4 ? 1 : 0].setValue(true);
            d.PrintMode = 1;
            d.setRowCard(&kindCard(kind));
            using Row = void (print::SOU_JireiPrn2::*)(int, int);
            const Row rows[] = {&print::SOU_JireiPrn2::PRN_01_7, &print::SOU_JireiPrn2::PRN_01_8, &print::SOU_JireiPrn2::PRN_01_9};
            const Row rowsB4[] = {&print::SOU_JireiPrn2::PRN_01_7B, &print::SOU_JireiPrn2::PRN_01_8B,
                                  &print::SOU_JireiPrn2::PRN_01_9B};
            {
                MduPrint_V7::Rehearsal rehearsal;
                d.PRN_01_START(1);
                (d.*(b4 ? rowsB4 : rows)[kind - 1])(1, 1);
                d.PRN_01_END();
                MduPrint_V7::EndPrintJob(1, 1, 0);
                for (const auto& f : MduPrint_V7::RehearsalFindings(rehearsal, "一覧")) named[b4].insert(f.message);
            }
            d.Unload();
        }
        EXPECT_TRUE(named[0].count(MduPrint_V7::NotEntered("類型"))) << kind;
        EXPECT_EQ(named[0], named[1]);
    }
}

// A row is read from the card of its own kind: the general card, whose boxes of those numbers
// hold other fields (four bytes for 101 to 104), is refused rather than printed cut.
TEST_F(CaseListRow, ARowIsReadFromItsOwnKindsCard) {
    for (int i : {101, 37, 102, 103}) card->ImText1[i].setText("千代田区丸の内");
    print::SOU_JireiPrn2 d;
    d.Load();
    d.Disp(*card, "取引事例(大規模工場用地)", "", true, "", 0, "", false);
    d.PrintMode = 1;
    d.setRowCard(card);
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    d.PRN_01_START(1);
    EXPECT_THROW(d.PRN_01_8(1, 1), std::logic_error);
    d.setRowCard(&kindCard(2));
    EXPECT_NO_THROW(d.PRN_01_8(1, 1));
    d.PRN_01_END();
    MduPrint_V7::EndPrintJob(1, 1, 0);
    d.Unload();
}

}  // namespace

namespace {

// The lists of the three kinds on both papers, eight rows a page (A4) and fourteen (B4), to a PDF
// each with realistic values and with the longest ones the card's boxes take: every page passes the
// template kit's layout check (kept in MEROVIN_FORM_PDFS to be looked at).
TEST_F(CaseListRow, EveryKindToPdfWithRealisticAndLongestValues) {
    // Each kind's boxes of the row: the location's four parts and the residence indication, 類型,
    // 評価員, 前面道路; the rights-corrected price, the price level, the monthly rates, the first
    // regional factor; whether it has leasehold fields.
    struct Boxes {
        int parts[5], type, appraiser, road, rightsCorrected, priceLevel, monthly, leaseholdMonthly, regional;
        bool leasehold;
    };
    static const Boxes kBoxes[] = {{},
                                   {{88, 59, 94, 95, 96}, 61, 60, 63, 0, 73, 42, 43, 55, true},
                                   {{101, 37, 102, 103, 104}, 64, 61, 66, 45, 76, 24, 44, 58, true},
                                   {{96, 63, 97, 98, 99}, 65, 64, 67, 1, 64, 36, -1, 47, false}};
    auto fill = [&](int kind, bool longest) {
        const Boxes& k = kBoxes[kind];
        auto& card = kindCard(kind);
        auto& t = card.ImText1;
        auto& n = card.ImNumber1;
        // The round before left its own rights-corrected price, which the unit price set below
        // would replace with a word: this round sets it afresh after the unit price.
        n[k.rightsCorrected].setValue(std::nullopt);
        // The longest text as much of it as the box takes (a text longer than its box is held whole).
        auto put = [&](forms::TextBox& box, const std::string& plain, const std::string& longText) {
            box.setText(longest ? forms::cutToLength(longText, box.maxLength(), box.lengthUnit()) : plain);
        };
        const std::string words = form_kit::fullWidth(12);
        // Every box as long as it takes (the location's parts 115 characters, the residence
        // indication 35), on both papers.
        const char* plain[] = {"東京都", "千代田区丸の内", "1丁目", "1番", "丸の内1-1"};
        for (int i = 0; i < 5; ++i) {
            t[k.parts[i]].setText(plain[i]);
            if (longest) form_kit::setLongest(t[k.parts[i]], "所");
        }
        put(card.ImT1[0], "一般", form_kit::fullWidth(20, "管"));
        put(card.ImT1[1], "取引", form_kit::fullWidth(10, "事"));
        for (int i : {0, 1}) card.ImN1[i].setValue(longest ? -999999 : 12);
        // The factor grid: its twelve rows at their longest, else three realistic ones.
        forms::Grid& g = card.vaSpread1[0];
        for (int r = 1; r <= 12; ++r)
            for (int col : {1, 3, 4, 5}) g.SetText(col, r, "");  // the content is column 3 while 4 is empty
        for (int r = 1; r <= (longest ? 12 : 3); ++r) {
            g.SetText(1, r, "街路条件");
            g.SetText(3, r, longest ? form_kit::longestCell(g, 3, r, "内") : std::string("幅員"));
            g.SetText(5, r, longest ? form_kit::longestCell(g, 5, r) : "-2.5");
        }
        t[8].setText("令和");
        put(t[3], "工業地（大工場）", words);
        put(t[k.type], "更地", words);
        put(t[47], "0.95", "999.99");
        put(t[k.appraiser], "鑑定太郎", words);
        put(t[k.road], "北", "北北西");
        put(t[11], "売急ぎ", words);
        put(t[13], "", words);
        n[2].setValue(5), n[3].setValue(12), n[4].setValue(31);
        // Every number at the end of its box's range that prints the most characters.
        std::vector<int> numbers{10, 13, 7, 34, 30, 31, 32, 33, k.rightsCorrected, k.priceLevel, k.monthly};
        for (int i = 0; i < 6; ++i) numbers.push_back(k.regional + i);
        if (k.leasehold)
            for (int i : {41, 36, 37, 38, 39, 40, k.leaseholdMonthly}) numbers.push_back(i);
        for (int i : numbers) {
            if (longest) form_kit::setLongest(n[i]);
            else n[i].setValue(i == 10 ? 250.5 : i == 13 ? 6 : (i >= 30 && i <= 33) || (i >= 37 && i <= 40) ? 101.5 : 1200000);
        }
        // The rights-corrected price prints where it differs from the unit price.
        n[k.rightsCorrected].setValue(n[7].value() - 1);
        for (int i : {k.monthly, k.leaseholdMonthly})
            if (!longest && i >= 0) n[i].setValue(0.25);
        for (int i = 0; i < 6 && !longest; ++i) n[k.regional + i].setValue(1.5);
        kindCard(kind).Option1[1].setValue(true);
    };
    static const char* const kinds[] = {"", "取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)"};
    static const char* const names[] = {"", "MST_T1_7", "MST_T2_7", "MST_T3_7"};
    const fs::path folder = form_kit::keptPdfFolder(dir.path());
    for (int kind : {1, 2, 3})
        for (bool b4 : {false, true})
            for (bool longest : {false, true}) {
                layout_guard::AtTheirLongest atLongest(longest);
                fill(kind, longest);
                const std::string pdf =
                    (folder / (std::string(names[kind]) + (b4 ? "B" : "") + (longest ? "-longest" : "") + ".pdf")).string();
                print::SOU_JireiPrn2 d;
                d.Load();
                d.Disp(kindCard(kind), kinds[kind], "", true, "", 0, "", false);
                d.SSOptPaperSize[b4 ? 1 : 0].setValue(true);
                d.PrintMode = 2;
                d.setRowCard(&kindCard(kind));
                MduPrint_V7::printGlobals().PdfOutputPath = pdf;
                using Row = void (print::SOU_JireiPrn2::*)(int, int);
                const Row rows[] = {&print::SOU_JireiPrn2::PRN_01_7, &print::SOU_JireiPrn2::PRN_01_8,
                                    &print::SOU_JireiPrn2::PRN_01_9};
                const Row rowsB4[] = {&print::SOU_JireiPrn2::PRN_01_7B, &print::SOU_JireiPrn2::PRN_01_8B,
                                      &print::SOU_JireiPrn2::PRN_01_9B};
                layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
                d.PRN_01_START(1);
                for (int row = 1; row <= (b4 ? 14 : 8); ++row) (d.*(b4 ? rowsB4 : rows)[kind - 1])(row, 1);
                d.PRN_01_END();
                MduPrint_V7::EndPrintJob(2, 1, 1);
                d.Unload();
                ASSERT_TRUE(fs::exists(pdf)) << pdf;
                const std::string text = form_kit::run({"pdftotext", "-enc", "UTF-8", pdf, "-"});
                EXPECT_NE(text.find(longest ? PRINT_V7::FormatNumber(kindCard(kind).ImNumber1[7].value(), std::string_view("#,###"))
                                            : "1,200,000"),
                          std::string::npos)
                    << pdf;
            }
}

}  // namespace
