/*
 * Drives the print dialog for direct-method income cases from the user's choices to finished
 * pages. formLoad works out who called and restores the saved check boxes, commandClick turns the
 * pressed button into PrintMode and passes one run lambda to the confirmation step before calling
 * it for real, and that lambda picks PRN_MAIN2 or PRN_MAIN by the caller's name. Both go through
 * pagesOfOneCase to the two page writers, which read their figures from whatever card() returns at
 * that moment. The members runCard_, large_, pages_ and PrintMode carry the state between these
 * steps, so the caller must be known before Load and a case must be on the card before a page is
 * written.
 */
#include "cases/ui/Qv_SO_S01_P01.h"

#include <cstdlib>
#include <exception>

#include "caselist/KAN_JireiIchiran.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_cards.h"
#include "cases/flat_store.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/print_v7_text.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "platform/text/whole_number.h"

namespace cases::ui {

namespace {
namespace s01prn {

forms::FormRegistration<Qv_SO_S01_P01> registrationOfQvSOS01P01("Qv_SO_S01_P01");

// Both formLoad and formUnload use this section name; if only one of them changed, the saved check
// boxes would no longer be found.
const char* const kS01Section = "Qv_SO_S01_P01";

// Strips ASCII blanks and tabs only, so full-width spaces stay. Text made of blanks alone becomes
// empty, which the callers use as their test for nothing to print.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// "print" patterns (zero prints nothing, "/.0" prints "／  ") and the ordinary format.
std::string printed(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }
std::string plainNumber(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }

// A grid cell's number, whatever grouping it is shown with.
double cell(forms::Grid& g, int c, int r) {
    std::string t = g.GetText(c, r);
    // Grouping commas are dropped before the number is read, so "12,500" is read from "12500" and
    // cannot end at the comma.
    std::string digits;
    for (char ch : t)
        if (ch != ',') digits += ch;
    return cases::leadingNumber(digits);
}

// Items are written with failures skipped: an item the template lacks keeps nothing.
void putItem(MduPrint_V7::Page& page, const std::string& item, const std::string& text) {
    // Each item has its own try block, so a name the template lacks costs that one item and the
    // rest of the page is still filled.
    try {
        MduPrint_V7::SetItemText(page, item, text);
    } catch (const std::exception&) {
    }
}
void showItem(MduPrint_V7::Page& page, const std::string& item, bool visible) {
    try {
        MduPrint_V7::CrObjects(page, item).Visible(visible);
    } catch (const std::exception&) {
    }
}

// Any nonzero flag selects the second name, so both page writers pass the general template first
// and the large-scale one second.
std::string templateName(const char* general, const char* large, int largeFlag) { return largeFlag != 0 ? large : general; }

// The location of the land in the registry and the appraiser of the title page.
std::string registryLocation(const std::string& land) {
    // A missing database, a missing row and a database error all end in an empty string, so a
    // failed lookup never stops the page. The seek needs all three parts of the key: the land
    // number, then 1 and 1.
    try {
        const std::string path = Sou_jirei::GetSoFilePath("02.MDB");
        if (!QvGlobal::FileExists(path)) return {};
        dao::Database db = dao::Database::open(path);
        auto rs = db.openTable("文字テーブル", "IDX1");
        rs.Seek("=", {land, 1, 1});
        return rs.NoMatch() ? std::string() : trimmed(rs["値"].value().toText());
    } catch (const std::exception&) {
        return {};
    }
}

std::string titleAppraiser() {
    try {
        const std::string path = Sou_jirei::GetSoFilePath("01.MDB");
        if (!QvGlobal::FileExists(path)) return {};
        dao::Database db = dao::Database::open(path);
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {1});
        return rs.NoMatch() ? std::string() : trimmed(rs["評価員名"].value().toText());
    } catch (const std::exception&) {
        // No title row: the page names no appraiser.
        return {};
    }
}

}  // namespace s01prn
}  // namespace

using namespace s01prn;

// Only builds the controls and wires the handlers. Nothing here depends on the caller or on saved
// settings; those are read in formLoad, after setCallerForm has had its chance to run.
Qv_SO_S01_P01::Qv_SO_S01_P01() : Form("Qv_SO_S01_P01", "【印刷】") {
    setDialog(true);
    setSize(7600, 5600);
    Label2.setCaption("収益事例カード（直接法）印刷");
    Check1.setCaption("所在を印刷する");
    Frame1.setCaption("[H25様式]  最有効使用の判定～");
    Frame2.setCaption("[H25様式]  総費用算出内訳～");
    SSOption1.add(0).setCaption("印刷する");
    SSOption1.add(1).setCaption("印刷しない");
    SSOption2.add(0).setCaption("印刷する");
    SSOption2.add(1).setCaption("印刷しない");
    ImNumber1.setFormat("0");
    ImNumber1.setSize(600, 300);
    SSCheck5.setCaption("『秘』を印字する");
    SSCheck2.setCaption("両面印刷する(両面印刷可能なﾌﾟﾘﾝﾀに限る)");
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    CSCmdBtn1[1].setCancel(true);
    Label1.setVisible(false);
    CSMeter1.setSize(7000, 250);
    for (int i = 0; i < 2; ++i) {
        SSOption1[i].setParent(&Frame1);
        SSOption2[i].setParent(&Frame2);
    }
    // Both groups start on "印刷する", and these choices are not among the saved settings, so a new
    // dialog begins with all its pages switched on.
    SSOption1[0].setValue(true);
    SSOption2[0].setValue(true);

    menu01_01.addTool("ID_ﾌｧｲﾙ", "ファイル(&F)");
    menu01_01.addTool("menu01_01(1)", "印刷設定");
    menu01_01.addTool("menu01_01(3)", "終了");
    menu01_01.addBand("menu", {"menu01_01(1)", "menu01_01(3)"}, true);
    menu01_01.onCommand = [this](const std::string& id) {
        if (id == "menu01_01(1)") {
            PrinterOpt settings;
            settings.Load();
            settings.Disp(name());
            // The settings form may already be unloaded when Disp returns, so it is unloaded here
            // only if it is still loaded.
            if (settings.isLoaded()) settings.Unload();
        } else if (id == "menu01_01(3)") {
            Unload();
        }
    };

    using forms::stretch;
    row({&menu01_01});
    row({&Label2, stretch()});
    row({&Label1, stretch()});
    row({&SSOption1[0], &SSOption1[1], stretch()}, &Frame1);
    row({&SSOption2[0], &SSOption2[1], stretch()}, &Frame2);
    row({&Frame1, stretch(), &CSCmdBtn1[0]});
    row({&Frame2, stretch(), &CSCmdBtn1[2]});
    row({&Check1, stretch(), &CSCmdBtn1[3]});
    row({"印刷部数", &ImNumber1, "部", stretch(), &CSCmdBtn1[1]});
    row({&SSCheck5, stretch()});
    row({&SSCheck2, stretch()});
    row({&Text1, stretch()});
    row({&CSMeter1});

    CSCmdBtn1.onClick([this](int i) { commandClick(i); });
    onLoad = [this] { formLoad(); };
    onActivate = [this] { Text1.setCaption(""); };
    onUnload = [this] { formUnload(); };
}

Qv_SO_S01_P01::~Qv_SO_S01_P01() = default;

// Gives the card that pages are read from. While PRN_MAIN is working this is the hidden card in
// runCard_, otherwise the form behind directMethodCard(). The reference cast throws if that form
// is of another type, and the try block in commandClick catches it.
Qv_SO_S01& Qv_SO_S01_P01::card() {
    if (runCard_) return *runCard_;
    return dynamic_cast<Qv_SO_S01&>(cases::directMethodCard().cardForm());
}

void Qv_SO_S01_P01::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    cases::caseState().NoSaveBeforeLoadS01 = 1;
    // A caller set before Load wins. Otherwise the active form is taken, except when that is this
    // dialog itself; caller_ then stays null and the run lambda returns without printing.
    if (!caller_) {
        forms::Form* active = forms::activeForm();
        caller_ = active != this ? active : nullptr;
    }
    // large_ decides which template templateName picks and which section Option4Value reads. It
    // comes from the card for a card run, from the case list's state for any other caller, and
    // stays 0 without a caller.
    large_ = 0;
    if (auto* c = dynamic_cast<Qv_SO_S01*>(caller_)) {
        large_ = c->DaikiboKbn();
        Label1.setCaption(c->ImT_S01_1[0].text() + "－" + plainNumber(c->ImN_S01_1[0].value(), "######") + " 　(" +
                          c->ImT_S01_1[2].text() + ")");
        Label1.setVisible(true);
    } else if (caller_) {
        large_ = KAN_JireiIchiran::state().DaikiboKbn;
    }
    try {
        // Check1 stands for the whole group: if it has no stored value, the other two boxes keep
        // their initial state as well. Any nonzero number counts as ticked, so both "1" and "-1"
        // restore a tick, while text that is not a number restores an empty box.
        if (!KELMAR::ReadKelmarIni(kS01Section, "Check1").empty()) {
            Check1.setValue(text::leadingWholeNumber<int>(KELMAR::ReadKelmarIni(kS01Section, "Check1")).value_or(0) != 0 ? 1 : 0);
            SSCheck2.setValue(text::leadingWholeNumber<int>(KELMAR::ReadKelmarIni(kS01Section, "SSCheck2")).value_or(0) != 0 ? 1 : 0);
            SSCheck5.setValue(text::leadingWholeNumber<int>(KELMAR::ReadKelmarIni(kS01Section, "SSCheck5")).value_or(0) != 0 ? 1 : 0);
        }
    } catch (const std::exception&) {
    }
    Check1.setVisible(true);
    // The number of copies is not saved; it goes back to 1 at each load.
    ImNumber1.setValue(1);
}

// Runs however the dialog is closed, so the boxes are saved after a cancel too. A failed write is
// swallowed so that it cannot keep the dialog from closing or the focus from going back.
void Qv_SO_S01_P01::formUnload() {
    try {
        KELMAR::WriteKelmarIni(kS01Section, "Check1", Check1.value() != 0 ? "1" : "0");
        KELMAR::WriteKelmarIni(kS01Section, "SSCheck2", SSCheck2.value() != 0 ? "-1" : "0");
        KELMAR::WriteKelmarIni(kS01Section, "SSCheck5", SSCheck5.value() != 0 ? "-1" : "0");
    } catch (const std::exception&) {
    }
    // The caller may have been unloaded in the meantime, hence the isLoaded tests before focus is
    // returned. A card gets it on its first pane, another caller on its grid, if it has one.
    if (auto* c = dynamic_cast<Qv_SO_S01*>(caller_); c && c->isLoaded()) {
        QvGlobal::FocusControl(*c, c->SSPanel_S01[0]);  // the first pane, SSPanel_S01_1
    } else if (caller_ && caller_->isLoaded()) {
        if (forms::Control* grid = caller_->find("vaSpread1")) QvGlobal::FocusControl(*caller_, *grid);
    }
}

void Qv_SO_S01_P01::commandClick(int index) {
    if (index == 1) {
        Unload();
        return;
    }
    // Button 0 gives mode 0 (printer), button 2 gives mode 1 (preview) and button 3 gives mode 2
    // (PDF). Button 1 has already returned above.
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    if (ImNumber1.value() <= 0) {
        forms::MsgBox("印刷部数には1以上の数字を指定してください。", forms::vbExclamation);
        return;
    }
    // This must come before run is called, because the lambda reads the box each time it runs.
    if (PrintMode == 2) SSCheck2.setValue(0);  // a PDF is never double-sided
    // The same lambda serves the check and the real output, so both walk through the same pages.
    // It must therefore be repeatable: PRN_MAIN and PRN_MAIN2 reset their page count and meter at
    // the start.
    auto run = [this] {
        if (!caller_) return;
        const int duplex = SSCheck2.value() != 0 ? 1 : 0;
        try {
            // The choice rests on the caller's form name, not its type: the card's name leads to
            // the card run, and any other caller is treated as a list with a grid.
            if (caller_->name() == "Qv_SO_S01") PRN_MAIN2(duplex);
            else PRN_MAIN(duplex);
        } catch (const std::exception& e) {
            if (!MduPrint_V7::Rehearsing()) forms::MsgBox(forms::errorWords(e), forms::vbExclamation);  // the run for real says why
        }
    };
    // What the pages would print blank or too narrow to read comes up before anything goes out or a
    // file is asked for.
    const bool goOn = MduPrint_V7::ConfirmBeforeOutput(name(), caption(), run);
    // Clears the meter and status text that the checking pass left behind, so a declined run does
    // not look like a finished one.
    CSMeter1.setValue(0);
    Text1.setCaption("");
    // A refusal here, like an empty PDF path below, returns without Unload, so the dialog stays
    // open with the choices intact.
    if (!goOn) return;
    // Lives until the end of the function and so spans the path question, the real run and the
    // unload. In a narrower scope it would be gone before run() starts.
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "収益価格（直接法）");
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    run();
    Unload();
}

// The options are tested in order and the first one set wins. The empty result for no choice
// matches neither cost page in pagesOfOneCase, so such a case can print its use page only.
std::string DirectMethodLandKind(Qv_SO_S01& c) {
    if (c.SSOption_S01_1[0].value()) return "更地等";
    if (c.SSOption_S01_1[1].value()) return "借地権等";
    if (c.SSOption_S01_1[2].value()) return "更地＋借地権等";
    return {};
}

// Fixes the page order within a case: use page, land cost page, leasehold cost page. With both
// groups switched on, "更地＋借地権等" gives three pages, while "更地等" or "借地権等" gives two.
void Qv_SO_S01_P01::pagesOfOneCase(const std::string& landKind, int duplex) {
    if (SSOption1[0].value()) PRN_01_1(duplex);
    if (!SSOption2[0].value()) return;
    if (PRINT_V7::SameWord(landKind, "更地等") || PRINT_V7::SameWord(landKind, "更地＋借地権等")) PRN_01_2("更地", duplex);
    if (PRINT_V7::SameWord(landKind, "借地権等") || PRINT_V7::SameWord(landKind, "更地＋借地権等")) PRN_01_2("借地権", duplex);
}

void Qv_SO_S01_P01::PRN_MAIN2(int duplex) {
    // Reset here because the same dialog runs this twice, once as a check and once for output;
    // pages counted in the first pass would hide an empty second one.
    pages_ = 0;
    const int copies = static_cast<int>(ImNumber1.value());
    // The preview and the check need the sequence only once. With 3 copies asked for, the printer
    // and PDF modes go through it three times and the preview once.
    const int sets = PrintMode == 1 || MduPrint_V7::Rehearsing() ? 1 : copies;
    CSMeter1.setVisible(true);
    CSMeter1.setRange(0, sets);
    CSMeter1.setValue(0);
    // Without the year's data file the loop is skipped, pages_ stays 0 and the run ends with the
    // message that there is nothing to print.
    const std::string store = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_S01.MDB";
    if (QvGlobal::FileExists(store)) {
        Qv_SO_S01& c = card();
        for (int n = 0; n < sets; ++n) {
            Text1.setCaption("ただ今、「" + c.ImT_S01_1[0].text() + "－" + plainNumber(c.ImN_S01_1[0].value(), "######") +
                             "」印刷中・・・");
            // Every copy starts on a front page.
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            // The key is the case name and number, the same pair shown in the status text. It is
            // set before the pages are written, so they belong to this case.
            MduPrint_V7::SetPrintKey(c.ImT_S01_1[0].text() + "－" + plainNumber(c.ImN_S01_1[0].value(), "######"));
            pagesOfOneCase(DirectMethodLandKind(c), duplex);
        }
    }
    CSMeter1.setValue(sets);
    if (pages_ == 0) {
        // A job without a page makes no empty file and asks nothing about one.
        Text1.setCaption("印刷するページがありません。");
        return;
    }
    MduPrint_V7::EndPrintJob(PrintMode, copies, 0);
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
}

void Qv_SO_S01_P01::PRN_MAIN(int duplex) {
    pages_ = 0;
    // A caller without a grid named "vaSpread1" ends the run quietly, before the meter or a print
    // job is touched.
    auto* grid = caller_ ? dynamic_cast<forms::Grid*>(caller_->find("vaSpread1")) : nullptr;
    if (!grid) return;
    // An empty or non-numeric tick cell reads as 0 and so counts as not ticked.
    auto ticked = [&](int r) { return text::leadingWholeNumber<int>(grid->GetText(1, r)).value_or(0) != 0; };
    // The ticked rows are counted first because the meter needs its full range before the loop
    // starts, and a list without ticks can stop here. Two ticked rows and three sets give a range
    // of 6.
    int marked = 0;
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (ticked(r)) ++marked;
    if (marked == 0) return;
    const int copies = static_cast<int>(ImNumber1.value());
    const int sets = PrintMode == 1 || MduPrint_V7::Rehearsing() ? 1 : copies;
    CSMeter1.setVisible(true);
    CSMeter1.setRange(0, marked * sets);
    CSMeter1.setValue(0);
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    int done = 0;
    {
        // The cases go through a hidden card of the run's own: the user's card keeps what it shows.
        cases::CardRun run;
        // This must follow the creation of run above, so that the form fetched is the run's own
        // card and not the one the user is looking at.
        runCard_ = &dynamic_cast<Qv_SO_S01&>(cases::directMethodCard().cardForm());
        // Clears runCard_ on every way out of the block, an exception included. As it is declared
        // after run, it is destroyed first, so card() never refers to the hidden card once the
        // card run has ended.
        struct Release {
            Qv_SO_S01*& card;
            ~Release() { card = nullptr; }
        } release{runCard_};
        // Sets are the outer loop and rows the inner one, so the copies come out collated: rows A
        // and B in two copies print as A, B, A, B.
        for (int n = 0; n < sets; ++n)
            for (int r = 1; r <= grid->MaxRows(); ++r) {
                if (!ticked(r)) continue;
                const std::string store = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_S01.MDB";
                if (QvGlobal::FileExists(store)) {
                    const std::string name = grid->GetText(2, r);
                    const double number = std::atof(grid->GetText(3, r).c_str());
                    Text1.setCaption("ただ今、「" + name + "－" + plainNumber(number, "######") + "」印刷中・・・");
                    MduPrint_V7::SetPrintKey(name + "－" + plainNumber(number, "######"));
                    Qv_SO_S01& c = card();
                    // The name and number must be on the card before LoadS01 is called, since its
                    // arguments carry neither. The pages then read the loaded figures from this
                    // same card.
                    c.ImT_S01_1[0].setText(name);
                    c.ImN_S01_1[0].setValue(number);
                    cases::caseState().NoSaveBeforeLoadS01 = 1;
                    int notice = -1;
                    Sou_jirei::LoadS01(std::nullopt, 0, notice);
                    // The land kind comes from the list's column 5, not from the card's options as
                    // in PRN_MAIN2. Blanks around it are trimmed before it is compared.
                    pagesOfOneCase(trimmed(grid->GetText(5, r)), duplex);
                }
                // Stands outside the file test, so a ticked row without a data file still moves
                // the meter and it reaches marked * sets at the end.
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
    }
    // The hidden card has been released by now; only the page count is needed to decide whether
    // there is a job to end.
    if (pages_ == 0) {
        Text1.setCaption("印刷するページがありません。");
        return;
    }
    MduPrint_V7::EndPrintJob(PrintMode, copies, 0);
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
}

// The order matters: the template is opened first, the stamp goes onto that open page, and the
// default font is set last so the items that follow do not start from the stamp's font.
void Qv_SO_S01_P01::openPage(MduPrint_V7::Page& page, const std::string& templateName, int duplex) {
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath(templateName), PrintMode, bx, by, duplex, 0, true, true,
                                  "", 0, 0);
    if (SSCheck5.value() != 0) stampSecret(page);
    MduPrint_V7::SetDefaultPageFont(page);
}

// Draws the character and a frame around it at fixed positions. The two sets of coordinates belong
// together, so moving one means moving the other.
void Qv_SO_S01_P01::stampSecret(MduPrint_V7::Page& page) {
    MduPrint_V7::SetPageFont(page, 400, 400, MduPrint_V7::DefaultFontName(), 1, 0);
    MduPrint_V7::DrawTextInBox(page, 2000, 1300, 400, 1, 1, "秘");
    MduPrint_V7::SetPen(page, 0, 20, 0);
    MduPrint_V7::SetLineStyle(page, 0);
    MduPrint_V7::DrawRectangle(page, 1925, 1200, 2500, 1800);
    MduPrint_V7::SetDefaultPageFont(page);
}

// Only "1" and "2" pass through. A missing file, an empty entry, a read error or any other value
// falls back to "0". The section depends on large_, so general and large-scale cases can have
// different settings.
std::string Qv_SO_S01_P01::Option4Value() const {
    std::string v;
    try {
        v = QvGlobal::ReadIni(large_ != 0 ? "SO_PRN_03" : "SO_PRN_01", "Option4",
                              QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Kelmar.ini");
    } catch (const std::exception&) {
    }
    v = trimmed(v);
    return v == "1" || v == "2" ? v : "0";
}

// Reads only from card(), so the case must be loaded beforehand. The closing order is fixed: fill
// the items, draw the layer, note the items reached, then end the page and count it.
void Qv_SO_S01_P01::PRN_01_1(int duplex) {
    Qv_SO_S01& c = card();
    MduPrint_V7::Page page;
    openPage(page, templateName("Qv_S-2-3.crf", "Qv_F-2-3.crf", large_), duplex);
    auto& t1 = c.ImT_S01_1;
    auto& n1 = c.ImN_S01_1;
    putItem(page, "ヘッダ標準地番号", t1[2].text());
    if (Check1.value() != 0) {
        // The two database lookups are made only when the box is ticked. The heading before the
        // colon is printed even if the lookup finds nothing.
        putItem(page, "T_所在", "所在： " + registryLocation(t1[2].text()));
        putItem(page, "T_評価員名", "評価員名： " + titleAppraiser());
    }
    putItem(page, "T_用途", t1[6].text());
    putItem(page, "N_建築面積", printed(n1[7].value(), "#,##0.00"));
    putItem(page, "T_構造", t1[8].text());
    // The test keeps the unit from printing alone: a zero formats to nothing, and without it the
    // item would read " F" with no number.
    if (n1[10].value() != 0) putItem(page, "T_階層地上", printed(n1[10].value(), "#") + " F");
    if (n1[11].value() != 0) putItem(page, "T_階層地下", printed(n1[11].value(), "#") + " B");
    putItem(page, "N_延床面積", printed(n1[13].value(), "#,##0.00"));
    {
        std::vector<std::string> lines;
        // Blank entries are left out before joining, so the item has no empty lines and at most
        // four lines in all.
        auto add = [&](const std::string& s) {
            if (!trimmed(s).empty()) lines.push_back(s);
        };
        const std::string area = t1[9].text(), zone = t1[10].text();
        // Inside "市街化区域" the zone alone is printed; elsewhere the area comes before it. If both
        // are empty the single blank left over is dropped by add.
        add(PRINT_V7::SameWord(area, "市街化区域") ? zone : area + " " + zone);
        add(PRINT_V7::OtherOrValue(t1[11].text(), t1[12].text()));
        add(PRINT_V7::OtherOrValue(t1[17].text(), t1[12].text()));
        add(PRINT_V7::BlankIfNone(dao::Variant(t1[13].text())));
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        // Only the full four lines need the smaller type and tighter pitch; three or fewer keep
        // the template's own size. The sizes are set before the text is written below.
        if (lines.size() == 4) {
            try {
                auto o = MduPrint_V7::CrObjects(page, "T_用途地域等");
                o.ZenFontHeight(230);
                o.ZenFontWidth(230);
                o.HanFontWidth(115);
                o.LinePitch(230);
                o.DefaultPitch(false);
            } catch (const std::exception&) {
            }
        }
        putItem(page, "T_用途地域等", text);
    }
    putItem(page, "N_基準建蔽率", printed(n1[14].value(), "#"));
    putItem(page, "N_指定容積率", printed(n1[15].value(), "#"));
    putItem(page, "N_基準容積率", printed(n1[16].value(), "#"));
    putItem(page, "N_地積", printed(n1[17].value(), "#,###.##"));
    putItem(page, "N_間口", printed(n1[18].value(), "0.0"));
    putItem(page, "N_奥行", printed(n1[19].value(), "0.0"));
    putItem(page, "T_前面道路", t1[14].text());
    putItem(page, "N_前面道路_距離", printed(n1[20].value(), "0.0"));
    putItem(page, "N_特定道路までの距離", printed(n1[21].value(), "0.0"));
    putItem(page, "T_想定建物の概要", t1[15].text());
    putItem(page, "T_有効率の理由", t1[16].text());
    putItem(page, "N_有効率", printed(n1[22].value(), "0.0"));

    // The breakdown lines: rows 6 and 7 never print, row 8 is the totals row.
    forms::Grid& g = c.vaSpread_S01_3;
    // Finds the last row with any content in its 15 columns. A "0" in column 1 is only an unticked
    // mark and does not count, otherwise empty rows would be treated as filled.
    int last = 0;
    for (int r = 1; r <= 8; ++r)
        for (int col = 1; col <= 15; ++col)
            if (!trimmed(g.GetText(col, r)).empty() && !(col == 1 && g.GetText(col, r) == "0")) last = r;
    for (int r = 1; r <= last; ++r) {
        if (r == 6 || r == 7) continue;
        const std::string i = std::to_string(r);
        // The totals row has no label, floors, months or unit rent, so only its areas and sums are
        // written below.
        if (r != 8) {
            const bool standard = text::leadingWholeNumber<int>(g.GetText(1, r)).value_or(0) != 0;
            putItem(page, "T_区分" + i, (standard ? "○ " : "") + g.GetText(2, r));
            putItem(page, "N_下階" + i, printed(cell(g, 3, r), "#"));
            putItem(page, "N_上階" + i, printed(cell(g, 4, r), "#"));
            putItem(page, "T_内訳用途" + i, g.GetText(5, r));
            // The unit rent is written only above the last filled row. With rows 1 to 3 and the
            // totals row 8 filled, last is 8 and rows 1 to 3 all show theirs.
            if (r < last) putItem(page, "N_内訳1㎡当たり月額支払賃料" + i, printed(cell(g, 10, r), "#,###"));
            putItem(page, "N_保証金等月数" + i, printed(cell(g, 12, r), "0.0"));
            putItem(page, "N_権利金等月数" + i, printed(cell(g, 13, r), "0.0"));
        }
        putItem(page, "N_内訳床面積" + i, printed(cell(g, 6, r), "#,##0.00"));
        putItem(page, "N_内訳有効率" + i, printed(cell(g, 7, r), "#,##0.0"));
        putItem(page, "N_内訳有効面積" + i, printed(cell(g, 9, r), "#,##0.00"));
        putItem(page, "N_内訳月額支払賃料" + i, printed(cell(g, 11, r), "#,###"));
        putItem(page, "N_保証金等" + i, printed(cell(g, 14, r), "#,###"));
        putItem(page, "N_権利金等" + i, printed(cell(g, 15, r), "#,###"));
    }

    auto& n3 = c.ImN_S01_3;
    auto v3 = [&](int i) { return n3[i].value(); };
    putItem(page, "N_内訳_年額支払賃料", printed(v3(0), "#,###"));
    // Results such as this go through plainNumber, so a zero shows as "0", while the factors
    // behind them go through printed and stay blank at zero.
    putItem(page, "N_年額支払賃料", plainNumber(v3(1), "#,##0"));
    putItem(page, "N_内訳_ａ共益費1", printed(v3(13), "#,###"));
    // The second factor appears only beside something to explain: if both the first factor and the
    // result are zero, it is left off even when it has a value itself.
    if (v3(14) != 0 && !(v3(13) == 0 && v3(15) == 0)) putItem(page, "N_内訳_ａ共益費2", printed(v3(14), "0.00"));
    putItem(page, "N_ａ共益費", plainNumber(v3(15), "#,##0"));
    putItem(page, "T_共益費の算出根拠", c.ImT_S01_3[1].text());
    putItem(page, "N_内訳_その他収入1", printed(v3(16), "#,###"));
    putItem(page, "N_内訳_その他収入2", printed(v3(17), "#,###"));
    putItem(page, "N_内訳_その他収入3", printed(v3(29), "#,###"));
    putItem(page, "N_その他収入", plainNumber(v3(10), "#,##0"));
    {
        const std::string loss = c.ImT_S01_3[2].text();
        // Forty Shift_JIS bytes are twenty full-width characters. Longer text gets smaller type
        // before it is written.
        if (QvGlobal::SjisByteLength(loss) > 40) {
            try {
                auto o = MduPrint_V7::CrObjects(page, "T_貸倒れ損失");
                o.ZenFontHeight(300);
                o.ZenFontWidth(270);
                o.HanFontWidth(135);
            } catch (const std::exception&) {
            }
        }
        putItem(page, "T_貸倒れ損失", loss);
    }
    putItem(page, "N_貸倒れ損失", plainNumber(v3(18), "#,##0"));
    // Each amount and its rate are shown as a pair or not at all, depending on whether the rate is
    // nonzero. The same holds for the second pair below.
    if (v3(20) != 0) {
        putItem(page, "N_内訳_損失相当額1", printed(v3(19), "#,###"));
        putItem(page, "N_内訳_損失相当額2", printed(v3(20), "0.0"));
    }
    if (v3(31) != 0) {
        putItem(page, "N_内訳_損失相当額3", printed(v3(30), "#,###"));
        putItem(page, "N_内訳_損失相当額4", printed(v3(31), "0.0"));
    }
    putItem(page, "N_損失相当額", plainNumber(v3(21), "#,##0"));
    putItem(page, "N_以上計", plainNumber(v3(22), "#,##0"));
    // Here the result decides, not a factor: if the yield is zero, the figures it was worked out
    // from stay blank and only the "0" is printed. The next block follows the same rule with its
    // own result.
    if (v3(4) != 0) {
        putItem(page, "N_内訳_保証金等の運用益1", printed(v3(2), "#,###"));
        putItem(page, "N_内訳_保証金等の運用益2", printed(v3(3), "0.00"));
        putItem(page, "N_内訳_保証金等の運用益3", printed(v3(23), "0.0"));
    }
    putItem(page, "N_保証金等の運用益", plainNumber(v3(4), "#,##0"));
    if (v3(9) != 0) {
        putItem(page, "N_償却年数", printed(v3(5), "#"));
        putItem(page, "N_運用利回り", printed(v3(6), "0.00"));
        putItem(page, "N_内訳_権利金等の運用益1", printed(v3(7), "#,###"));
        putItem(page, "N_内訳_権利金等の運用益2", printed(v3(8), "0.0000"));
        putItem(page, "N_内訳_権利金等の運用益3", printed(v3(24), "0.0"));
    }
    putItem(page, "N_権利金等の運用益", plainNumber(v3(9), "#,##0"));
    putItem(page, "N_内訳_その他の収入に係る保証金等の運用益1", printed(v3(25), "#,###"));
    if (v3(28) != 0) {
        putItem(page, "N_内訳_その他の収入に係る保証金等の運用益2", printed(v3(27), "0.00"));
        putItem(page, "N_内訳_その他の収入に係る保証金等の運用益3", printed(v3(26), "0.0"));
    }
    putItem(page, "N_その他の収入に係る保証金等の運用益", plainNumber(v3(28), "#,##0"));
    putItem(page, "N_総収益", printed(v3(11), "#,##0"));
    putItem(page, "N_総収益_単価", printed(v3(12), "#,##0"));

    // The rental cases whose assessed rent is set.
    auto& n2 = c.ImN_S01_2;
    const std::string option = Option4Value();
    for (int s = 0; s < 3; ++s) {
        // Each rental case takes 14 consecutive number boxes: 0 to 13, 14 to 27 and 28 to 41.
        // Boxes 42 to 45 hold figures common to all three and are written after the loop. The text
        // boxes go in pairs, hence 2 * s.
        const int b = 14 * s;
        const std::string j = std::to_string(s + 1);
        // A case is skipped as a whole only if both assessed rents are zero; one of them is enough
        // to print its column.
        if (n2[b + 12].value() == 0 && n2[b + 13].value() == 0) continue;
        // Option "2" matches neither branch, so the number items stay empty while the rents and
        // corrections are still printed.
        if (option == "0") {
            putItem(page, "T_事例番号" + j, c.ImT_S01_2[2 * s].text());
            putItem(page, "N_事例番号_" + j, printed(n2[b].value(), "#"));
        } else if (option == "1") {
            putItem(page, "T_事例番号" + j, c.ImT_S01_2[2 * s + 1].text());
            putItem(page, "N_事例番号_" + j, printed(n2[b + 3].value(), "#"));
        }
        putItem(page, "N_事例の実際実質賃料" + j, printed(n2[b + 4].value(), "#,###"));
        putItem(page, "N_事例の実際支払賃料" + j, printed(n2[b + 5].value(), "#,###"));
        putItem(page, "N_事情補正" + j, plainNumber(n2[b + 6].value(), "0.0"));
        putItem(page, "N_時点修正" + j, plainNumber(n2[b + 7].value(), "0.0"));
        putItem(page, "N_標準化補正" + j, plainNumber(n2[b + 8].value(), "0.0"));
        putItem(page, "N_建物格差修正" + j, printed(n2[b + 9].value(), "/.0"));
        // A ticked box replaces the regional factor with a slash, whatever number the card holds.
        putItem(page, "N_地域要因" + j, c.SSCheck_S01_2[s].value() != 0 ? "／" : plainNumber(n2[b + 10].value(), "0.0"));
        putItem(page, "N_基準階格差修正" + j, plainNumber(n2[b + 11].value(), "0.0"));
        putItem(page, "N_査定実際" + j, printed(n2[b + 12].value(), "#,###"));
        putItem(page, "N_査定実質" + j, printed(n2[b + 13].value(), "#,###"));
    }
    putItem(page, "N_対象基準階の月額実質賃料", printed(n2[42].value(), "#,###"));
    putItem(page, "N_対象基準階の月額支払賃料", printed(n2[43].value(), "#,###"));
    putItem(page, "N_基準階_Ｆ", printed(n2[44].value(), "#"));
    putItem(page, "N_基準階_Ｂ", printed(n2[45].value(), "#"));
    // Our templates keep their drawing and items in the page's layer, which prints when drawn.
    try {
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    } catch (const std::exception&) {
    }
    // Taken after the layer is drawn, so items reached by the drawing are included, and before the
    // page is handed over for closing. As a set it keeps each name once across pages and runs.
    written_.insert(page->itemsReached().begin(), page->itemsReached().end());
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    ++pages_;
    forms::DoEvents();
}

// Writes either cost page from the same card. Everything but "借地権" counts as land; the lease flag
// switches the template, the land tax or ground rent lines, the total boxes and the offset into
// the income boxes.
void Qv_SO_S01_P01::PRN_01_2(const std::string& landKind, int duplex) {
    Qv_SO_S01& c = card();
    const bool lease = PRINT_V7::SameWord(landKind, "借地権");
    MduPrint_V7::Page page;
    openPage(page, lease ? templateName("Qv_S-2-4-2.crf", "Qv_F-2-4-2.crf", large_)
                         : templateName("Qv_S-2-4.crf", "Qv_F-2-4.crf", large_),
             duplex);
    auto& n4 = c.ImN_S01_4;
    auto& n5 = c.ImN_S01_5;
    auto& n6 = c.ImN_S01_6;
    auto v4 = [&](int i) { return n4[i].value(); };
    auto v5 = [&](int i) { return n5[i].value(); };
    putItem(page, "ヘッダ標準地番号", c.ImT_S01_1[2].text());
    putItem(page, "N_修繕費", plainNumber(v5(2), "#,##0"));
    putItem(page, "N_内訳_修繕費1", printed(v5(0), "#,###"));
    putItem(page, "N_内訳_修繕費2", printed(v5(1), "0.0"));
    putItem(page, "N_維持管理費", plainNumber(v5(5), "#,##0"));
    putItem(page, "N_内訳_維持管理費1", printed(v5(3), "#,###"));
    putItem(page, "N_内訳_維持管理費2", printed(v5(4), "0.0"));
    if (!lease) {
        putItem(page, "N_公租公課_土地", plainNumber(v5(6), "#,##0"));
        putItem(page, "T_公租公課_土地", c.ImT_S01_5[0].text());
    } else {
        putItem(page, "N_年額支払地代", plainNumber(v5(25), "#,##0"));
        putItem(page, "N_内訳_年額支払地代1", plainNumber(v5(26), "#,###"));
        putItem(page, "N_内訳_年額支払地代2", plainNumber(v5(27), "0.00"));
    }
    putItem(page, "N_公租公課_建物", plainNumber(v5(10), "#,##0"));
    putItem(page, "N_内訳_公租公課_建物1", printed(v5(7), "#,###"));
    showItem(page, "Label_評価割合", true);
    showItem(page, "Label_公租公課％", true);
    putItem(page, "N_内訳_公租公課_建物2", printed(v5(8), "0.0"));
    const auto& options = core::fileSettings().Set01Options;
    // The rate on the card is per thousand. Shown as a percentage it is divided by ten, so 3.5
    // prints as "0.35", and the labels are switched to match. In that form a zero rate is not
    // written at all.
    const bool taxPercent = options[71] == 1;
    showItem(page, "Label_税率", taxPercent);
    showItem(page, "Label_/1000", !taxPercent);
    showItem(page, "Label_税率％", taxPercent);
    if (!taxPercent) putItem(page, "N_内訳_公租公課_建物3", printed(v5(9), "0.00"));
    else if (v5(9) != 0) putItem(page, "N_内訳_公租公課_建物3", printed(v5(9) / 10, "0.00#"));
    putItem(page, "N_損害保険料", plainNumber(v5(13), "#,##0"));
    putItem(page, "N_内訳_損害保険料1", printed(v5(11), "#,###"));
    putItem(page, "N_内訳_損害保険料2", printed(v5(12), "0.00"));
    putItem(page, "N_取壊費用の積立金", plainNumber(v5(20), "#,##0"));
    putItem(page, "N_内訳_取壊費用の積立金1", printed(v5(18), "#,###"));
    putItem(page, "N_内訳_取壊費用の積立金2", printed(v5(19), "0.00"));
    putItem(page, "N_その他費用", plainNumber(v5(21), "#,##0"));
    putItem(page, "T_その他費用", c.ImT_S01_5[2].text());
    // The leasehold totals sit in boxes 28 to 30 and the land totals in 22 to 24, in the same
    // order: sum, unit amount, expense ratio.
    putItem(page, "N_内訳_総費用", plainNumber(v5(lease ? 28 : 22), "#,##0"));
    putItem(page, "N_総費用_単価", printed(v5(lease ? 29 : 23), "#,###"));
    putItem(page, "N_総費用_経費率", printed(v5(lease ? 30 : 24), "0.0"));

    putItem(page, "N_基本利率", plainNumber(v4(0), "0.0"));
    putItem(page, "N_躯体割合", plainNumber(v4(1), "0"));
    putItem(page, "N_仕上割合", plainNumber(v4(19), "0"));
    putItem(page, "N_設備割合", plainNumber(v4(2), "0"));
    putItem(page, "N_未収入期間", plainNumber(v4(3), "0.0"));
    putItem(page, "N_賃料の変動率", plainNumber(v4(4), "0.0"));
    putItem(page, "N_躯体の経済的耐用年数", plainNumber(v4(5), "0"));
    putItem(page, "N_仕上の経済的耐用年数", plainNumber(v4(20), "0"));
    putItem(page, "N_設備の経済的耐用年数", plainNumber(v4(6), "0"));
    const bool alphaPercent = options[73] == 1;
    showItem(page, "Label_修正率％", alphaPercent);
    // The card holds a plain factor. As a percentage 0.9628 prints as "96.280", otherwise as
    // "0.9628"; the percent label above follows the same option.
    putItem(page, "N_未収入期間を考慮した修正率", alphaPercent ? printed(v4(7) * 100, "0.000") : plainNumber(v4(7), "0.0000"));
    putItem(page, "N_建物等の初期投資額", printed(v4(11), "#,###"));
    putItem(page, "N_内訳_建物等の初期投資額1", printed(v4(8), "#,###"));
    putItem(page, "N_内訳_建物等の初期投資額2", printed(v4(9), "#,##0.00"));
    putItem(page, "N_内訳_設計管理料率", plainNumber(v4(10), "0.00"));
    const bool ratePercent = options[75] == 1;
    // Pairs each template item with its box in ImN_S01_4. The four rates share one option, so they
    // and their percent labels always change together: 0.0512 prints as "5.12" or as "0.0512".
    static const std::pair<const char*, int> kRates[] = {{"N_元利逓増償還率", 16},
                                                         {"N_内訳_元利逓増償還率1", 12},
                                                         {"N_内訳_元利逓増償還率2", 21},
                                                         {"N_内訳_元利逓増償還率3", 14}};
    for (const char* label : {"Label_償還率％", "Label_躯体％", "Label_仕上％", "Label_設備％"}) showItem(page, label, ratePercent);
    for (const auto& [item, i] : kRates) putItem(page, item, ratePercent ? plainNumber(v4(i) * 100, "0.00") : plainNumber(v4(i), "0.0000"));
    putItem(page, "N_内訳_元利逓増償還率_躯体部分", plainNumber(v4(13), "#,##0"));
    putItem(page, "N_内訳_元利逓増償還率_仕上部分", plainNumber(v4(22), "#,##0"));
    putItem(page, "N_内訳_元利逓増償還率_設備部分", plainNumber(v4(15), "#,##0"));
    putItem(page, "N_建物等に帰属する純収益", plainNumber(v4(17), "#,##0"));
    putItem(page, "N_建物等に帰属する純収益_単価", plainNumber(v4(18), "#,##0"));

    // The land's (or the leasehold's) income: the later figures only while the net incomes are not negative.
    const int o = lease ? 11 : 0;
    auto v6 = [&](int i) { return n6[i].value(); };
    putItem(page, "N_総収益", plainNumber(v6(o + 0), "#,##0"));
    putItem(page, "N_総費用", plainNumber(v6(o + 1), "#,##0"));
    putItem(page, "N_純収益", plainNumber(v6(o + 2), "#,##0"));
    // Each level depends on the one before. A negative net income leaves everything below it
    // blank, a negative income for the land stops before the yield, and the price is printed only
    // above zero, so a price of 0 leaves the yield as the last figure.
    if (v6(o + 2) >= 0) {
        putItem(page, "N_土地_建物に帰属する純収益", plainNumber(v6(o + 3), "#,##0"));
        putItem(page, "N_土地に帰属する純収益", plainNumber(v6(o + 4), "#,##0"));
        if (v6(o + 4) >= 0) {
            putItem(page, "N_未収入期間を考慮した土地に帰属する純収益", plainNumber(v6(o + 5), "#,##0"));
            putItem(page, "N_未収入期間を考慮した土地に帰属する純収益_単価", plainNumber(v6(o + 7), "#,##0"));
            if (lease) {
                putItem(page, "N_借地権基本利率", plainNumber(v6(22), "0.0"));
                putItem(page, "N_借地権賃料の変動率", plainNumber(v6(23), "0.0"));
            }
            putItem(page, "N_還元利回り", plainNumber(v6(o + 8), "0.0"));
            if (v6(o + 9) > 0) {
                putItem(page, "N_土地の収益価格", plainNumber(v6(o + 9), "#,##0"));
                putItem(page, "N_土地の収益価格_単価", plainNumber(v6(o + 10), "#,##0"));
            }
        }
    }
    try {
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    } catch (const std::exception&) {
    }
    written_.insert(page->itemsReached().begin(), page->itemsReached().end());
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    ++pages_;
    forms::DoEvents();
}

// The caller has to be set before Load, because formLoad reads it at once. The dialog is a local
// object, so it must be finished when Show returns; commandClick has often unloaded it by then,
// hence the last test.
void ShowDirectMethodCardPrint(Qv_SO_S01& card) {
    Qv_SO_S01_P01 dlg;
    dlg.setCallerForm(&card);
    dlg.Load();
    dlg.Show(true);
    if (dlg.isLoaded()) dlg.Unload();
}

// Same sequence as for the card, but the caller is not a Qv_SO_S01, so formLoad takes the size
// flag from the list's state and the run goes through PRN_MAIN, which expects the grid on this
// form.
void ShowDirectMethodListCardPrint(forms::Form& listForm) {
    Qv_SO_S01_P01 dlg;
    dlg.setCallerForm(&listForm);
    dlg.Load();
    dlg.Show(true);
    if (dlg.isLoaded()) dlg.Unload();
}

}  // namespace cases::ui
