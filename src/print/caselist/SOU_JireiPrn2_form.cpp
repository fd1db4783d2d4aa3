/*
 * Turns the ticked rows of a case grid into a printed list for one of three transaction kinds.
 * Disp derives the kind from the caller's label, sets up the panel and restores the paper choice.
 * A button leads to printCommand, which hands PRN_MAIN to the print check first and then calls it
 * again for the real output. PRN_MAIN walks the grid once, wraps each page in PRN_01_START and
 * PRN_01_END, and lets printRow fill the slots from the card in rowCard_. The kind, PrintMode and
 * paper size must be settled before a run, and running_ keeps a second one from starting inside
 * it.
 */
#include "print/caselist/SOU_JireiPrn2_form.h"

#include <functional>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/report/page.h"
#include "print/checks/page_checks.h"

namespace print {

namespace {

constexpr const char* kListPrintSection = "SOU_JireiPrn2";

// Entries stand in the order of kind_, so kind 1 is element 0; reordering them changes which
// database and templates a kind uses. Disp compares the label as a whole string.
struct ListPrintKind {
    const char* label;
    const char* database;
    const char* title;
    const char* a4;
    const char* b4;
};
const ListPrintKind kListPrintKinds[] = {
    {"取引事例(一般の標準地)", "SO_T01.MDB", "【一般】　一覧印刷", "MST_T1_7.crf", "MST_T1_7B.crf"},
    {"取引事例(大規模工場用地)", "SO_T02.MDB", "【大規模】　一覧印刷", "MST_T2_7.crf", "MST_T2_7B.crf"},
    {"取引事例(ゴルフ場用地)", "SO_T03.MDB", "【ゴルフ場】　一覧印刷", "MST_T3_7.crf", "MST_T3_7B.crf"},
};

// A throw ends the step and is dropped, so callers give their result a default first: found stays
// false, paperB4 stays A4.
void listPrintQuietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // An unreadable setting or a panel that cannot be placed keeps what it had.
    }
}

// The tick cell may hold "True" or a number: "1" and "-1" both count as ticked, while the "0"
// PRN_MAIN writes back does not.
bool listRowTicked(const forms::Grid& g, int r) {
    const std::string t = g.GetText(1, r);
    return t == "True" || QvGlobal::LeadingNumber(t) != 0;
}

// Kind 2 gives the year's data folder plus SO_T02.MDB; a kind outside 1 to 3 gives an empty path
// instead of reading past the table.
std::string listCaseDatabase(int kind) {
    if (kind < 1 || kind > 3) return {};
    return QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + kListPrintKinds[kind - 1].database;
}

}  // namespace

SOU_JireiPrn2::SOU_JireiPrn2() : Form("SOU_JireiPrn2", "【一覧印刷】") {
    setSize(6000, 3400);
    Label2.setCaption("一覧印刷");
    Label2.setParent(&Picture2);
    row({&Label2, forms::stretch()}, &Picture2);
    SSPanel1.add(1);
    Frame1.setCaption("用紙設定");
    Frame1.setParent(&SSPanel1[1]);
    SSOptPaperSize.add(0).setCaption("A4");
    SSOptPaperSize.add(1).setCaption("B4");
    for (int i : {0, 1}) SSOptPaperSize[i].setParent(&Frame1);
    SSOptPaperSize[0].setValue(true);
    row({&SSOptPaperSize[0], &SSOptPaperSize[1], forms::stretch()}, &Frame1);
    row({&Frame1, forms::stretch()}, &SSPanel1[1]);
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i <= 3; ++i) {
        CSCmdBtn1.add(i).setCaption(kButtons[i]);
        CSCmdBtn1[i].setParent(&SSPanel2);
    }
    // The indexes stay as the click handler knows them; only the display order differs, with キャンセル
    // (1) placed last.
    row({&CSCmdBtn1[0], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[1], forms::stretch()}, &SSPanel2);
    CSCmdBtn1.onClick([this](int i) {
        if (running_) return;  // a run is under way: its events may reach the buttons
        if (i == 1) {
            Unload();
            return;
        }
        printCommand(i);
    });
    using forms::stretch;
    row({&Picture2, stretch()});
    row({&SSPanel1[1], stretch()});
    row({&SSPanel2, stretch()});
    row({&Text1, stretch()});
    row({forms::grow(CSMeter1)});
    onLoad = [this] {
        frmMsgList::ForgetFindings(name());
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this, true);
    };
    onActivate = [this] { Text1.setCaption(""); };
    onResize = [this] { LayoutPanels(); };
    // Runs after a finished print as well as after キャンセル, since both go through Unload, so the
    // paper choice is kept either way.
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        SavePaperSize();
    };
}

SOU_JireiPrn2::~SOU_JireiPrn2() = default;

// The unnamed arguments are ignored. Only the address of the calling form is kept, for caseList to
// search later, so that form has to outlive the run.
void SOU_JireiPrn2::Disp(forms::Form& callingForm, const std::string& kindLabel, const std::string&, bool,
                         const std::string&, double, const std::string&, bool show) {
    if (!isLoaded()) Load();
    callingForm_ = &callingForm;
    kindLabel_ = kindLabel;
    // Cleared first, so that an unknown label ends as 0 and does not keep the kind of an earlier
    // call.
    kind_ = 0;
    for (int k = 1; k <= 3; ++k)
        if (kindLabel == kListPrintKinds[k - 1].label) kind_ = k;
    PanelCount = 1;
    OptionPanelNumber = kind_ != 0 ? 1 : 0;
    Disp_INI(OptionPanelNumber);
    LoadPaperSize();
    LayoutPanels();
    if (show) Show(true);
}

void SOU_JireiPrn2::Disp_INI(int panel) {
    // Panel 0 matches no index, so an unknown kind hides the paper options.
    for (int p = 1; p <= PanelCount; ++p) SSPanel1[p].setVisible(p == panel);
    Label2.setCaption(kind_ != 0 ? kListPrintKinds[kind_ - 1].title : "一覧印刷");
    // Only the three transaction kinds have list pages: any other leaves キャンセル alone.
    for (int i : {0, 2, 3}) CSCmdBtn1[i].setEnabled(kind_ != 0);
}

void SOU_JireiPrn2::LoadPaperSize() {
    bool paperB4 = false;
    listPrintQuietly([&] {
        const std::string v = KELMAR::ReadKelmarIni(kListPrintSection, "SSOptPaperSize");
        paperB4 = !v.empty() && QvGlobal::LeadingNumber(v) != 0;
    });
    // A missing, empty, zero or unreadable setting selects A4; a nonzero number selects B4.
    SSOptPaperSize[paperB4 ? 1 : 0].setValue(true);
}

void SOU_JireiPrn2::SavePaperSize() {
    listPrintQuietly([&] { KELMAR::WriteKelmarIni(kListPrintSection, "SSOptPaperSize", b4() ? "1" : "0"); });
}

void SOU_JireiPrn2::LayoutPanels() {
    // The layer lays the shown panel out under the title at the window's width.
}

bool SOU_JireiPrn2::CaseFileExists() const {
    bool found = false;
    listPrintQuietly([&] { found = kind_ != 0 && QvGlobal::FileExists(listCaseDatabase(kind_)); });
    return found;
}

void SOU_JireiPrn2::printCommand(int index) {
    // Button 0 becomes mode 0 (printer), 2 becomes 1 (preview) and 3 becomes 2 (PDF).
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    // A case gone from its master and what the list would print blank come up before anything goes
    // out or a file is asked for: 中止 leaves the dialog as it was.
    const bool goOn = SO_KEISAN::ConfirmPrintCheck(name(), "事例一覧表", [this] { PRN_MAIN(); });
    // PRN_MAIN may have moved the meter and the caption during the check, so both are cleared
    // before the real run or the return to the dialog.
    CSMeter1.setValue(0);
    Text1.setCaption("");
    if (!goOn) return;
    // Lives until the function returns, so its scope spans the PRN_MAIN call below.
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "事例一覧表");
        // No path chosen: nothing is printed and the dialog stays open.
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    PRN_MAIN();
    Unload();
}

// A grid given through setCaseList wins, then the calling form's, then that of a loaded
// KAN_JireiIchiran. With none of them the result is null and PRN_MAIN prints nothing.
forms::Grid* SOU_JireiPrn2::caseList() {
    if (listGrid_) return listGrid_;
    if (callingForm_ && callingForm_->name() == "KAN_JireiIchiran")
        if (auto* g = dynamic_cast<forms::Grid*>(callingForm_->find("vaSpread1"))) return g;
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "KAN_JireiIchiran")
            if (auto* g = dynamic_cast<forms::Grid*>(f->find("vaSpread1"))) return g;
    return nullptr;
}

// Indexes the kind table unchecked, so kind_ must be 1 to 3; PRN_MAIN returns early on 0.
void SOU_JireiPrn2::PRN_01_START(int pageNumber) {
    const ListPrintKind& k = kListPrintKinds[kind_ - 1];
    long bx = 500, by = 500;
    MduPrint_V7::OpenTemplatePage(page_, MduPrint_V7::TemplatePath(b4() ? k.b4 : k.a4), PrintMode, bx, by, 0, 0, true,
                                  true, b4() ? "B4" : "", 0, 0);
    MduPrint_V7::SetPrintKey(page_, {});  // the page's head is the list's; each row names its case
    // A4 gets its page number drawn at a position, B4 through a named item of the template.
    if (!b4()) {
        MduPrint_V7::SetPageFont(page_, 300, 300);
        MduPrint_V7::DrawTextInBox(page_, 0, 1900, 27500, 0, 3, std::to_string(pageNumber));
    } else {
        listPrintQuietly([&] { MduPrint_V7::SetItemText(page_, "ページ番号", std::to_string(pageNumber)); });
    }
}

void SOU_JireiPrn2::PRN_01_END() {
    // The template's own drawing prints with the page.
    MduPrint_V7::DrawLayer(page_, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page_, PrintMode);
    forms::DoEvents();
}

void SOU_JireiPrn2::PRN_MAIN() {
    forms::Grid* g = caseList();
    CSMeter1.setValue(0);
    if (!g || kind_ == 0 || running_) return;
    const int n = g->MaxRows();
    // The total is needed before the first page, for both the meter's range and the page count.
    int ticked = 0;
    for (int r = 1; r <= n; ++r)
        if (listRowTicked(*g, r)) ++ticked;
    if (ticked == 0) return;

    running_ = true;
    for (int i : {0, 1, 2, 3}) CSCmdBtn1[i].setEnabled(false);
    // Restores the dialog on every way out, exceptions included. Enabling all four buttons agrees
    // with Disp_INI, because a run gets this far only with a known kind.
    struct Done {
        SOU_JireiPrn2& d;
        ~Done() {
            d.running_ = false;
            d.rowCard_ = nullptr;
            for (int i : {0, 1, 2, 3}) d.CSCmdBtn1[i].setEnabled(true);
        }
    } done{*this};

    CSMeter1.setRange(0, ticked);
    const int r = rowsPerPage();
    // Rounds up: 16 ticked rows at 8 a page give 15 / 8 + 1 = 2 pages, 17 give 16 / 8 + 1 = 3.
    const int pages = (ticked - 1) / r + 1;
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    SO_KEISAN::StartCheckRun();

    // The cases go through a hidden card of the run's own: the card the user has open keeps its case
    // and whatever is typed on it.
    cases::CardRun run;
    auto& st = cases::caseState();
    int& background = kind_ == 1 ? st.BackgroundLoadT01 : kind_ == 2 ? st.BackgroundLoadT02 : st.BackgroundLoadT03;
    background = 1;  // no drawings are read for a list row
    cases::TransactionCard& tc = cases::transactionCard(kind_);
    forms::Form& card = tc.cardForm();
    rowCard_ = &card;

    // The run's own look-up of each key: a case missing from its database is listed after the run and
    // its slot stays empty, never a question and never the previous case's values.
    const std::string dbPath = listCaseDatabase(kind_);
    const bool fileThere = CaseFileExists();
    dao::Database db;
    bool dbOpen = false;
    if (fileThere) dbOpen = KELMAR::OpenDatabase(db, dbPath);

    // k is the grid row and carries on across pages, while i counts the slots of the current page
    // and c the finished rows. With 10 rows ticked on A4, page 1 takes the first 8 and page 2
    // resumes at the row after the eighth.
    int k = 0, c = 0;
    for (int p = 1; p <= pages; ++p) {
        PRN_01_START(p);
        int i = 0;
        while (i < r && k < n) {
            ++k;
            if (!listRowTicked(*g, k)) continue;
            ++i;
            if (fileThere) {
                const std::string name = g->GetText(2, k);
                const double number = QvGlobal::LeadingNumber(g->GetText(3, k));
                Text1.setCaption("ただ今、「" + name + "－" + PRINT_V7::FormatPattern(number, "######") + "」印刷中・・・");
                MduPrint_V7::SetPrintKey(page_, name + "－" + PRINT_V7::FormatPattern(number, "######"));
                // A query that throws leaves this false, so the case is reported as missing, just
                // as when the database did not open.
                bool found = false;
                if (dbOpen)
                    listPrintQuietly([&] {
                        auto rs = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?",
                                                   {name, number});
                        found = !rs.Eof();
                    });
                if (found) {
                    auto* keyName = dynamic_cast<forms::TextBox*>(card.find("ImT1", 0));
                    auto* keyNumber = dynamic_cast<forms::NumberBox*>(card.find("ImN1", 0));
                    std::string readName = name;
                    double readNumber = number;
                    if (keyName && keyNumber) {
                        // Holds the card's events back while the key is typed in; the block ends
                        // before the case is loaded.
                        forms::Form::BlockEvents quiet(card);
                        keyName->setText(name);
                        keyNumber->setValue(number);
                        // The load uses the key as the controls hold it after the assignment, or
                        // the grid's own values if either control is absent.
                        readName = keyName->text();
                        readNumber = keyNumber->value();
                    }
                    cases::LoadTransactionCase(kind_, readName, readNumber, "", false);
                    printRow(i, p, b4());
                } else {
                    listPrintQuietly([&] {
                        SO_KEISAN::AddCheckMessage(SO_KEISAN::CheckMessages(),
                                                   name + "－" + PRINT_V7::FormatPattern(number, "######"),
                                                   "の事例が、取引事例マスタの中に存在しません。確認をしてください！");
                    });
                }
            }
            // Only a real print clears the tick. A rehearsal must leave it, because the output run
            // that follows counts the same ticks and would find none.
            if (PrintMode == 0 && !MduPrint_V7::Rehearsing()) g->SetText(1, k, "0");
            // Missing cases count too, so the meter still reaches its end.
            CSMeter1.setValue(++c);
            forms::DoEvents();
        }
        PRN_01_END();
    }
    if (dbOpen) KELMAR::CloseDatabase(db);
    MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    if (MduPrint_V7::Rehearsing()) return;  // the print check's run: its findings go before the output
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
}

// The six entry points fix only the paper; the kind comes from kind_, not from the number in the
// name. A caller outside PRN_MAIN needs an open page and a card set through setRowCard, without
// which printRow returns at once.
void SOU_JireiPrn2::PRN_01_7(int n, int pageNumber) { printRow(n, pageNumber, false); }
void SOU_JireiPrn2::PRN_01_8(int n, int pageNumber) { printRow(n, pageNumber, false); }
void SOU_JireiPrn2::PRN_01_9(int n, int pageNumber) { printRow(n, pageNumber, false); }
void SOU_JireiPrn2::PRN_01_7B(int n, int pageNumber) { printRow(n, pageNumber, true); }
void SOU_JireiPrn2::PRN_01_8B(int n, int pageNumber) { printRow(n, pageNumber, true); }
void SOU_JireiPrn2::PRN_01_9B(int n, int pageNumber) { printRow(n, pageNumber, true); }

}  // namespace print
