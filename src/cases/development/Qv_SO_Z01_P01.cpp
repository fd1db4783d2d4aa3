/*
 * Prints development case cards as up to three pages per case: the card, the incidental cost
 * breakdown and the map page. A button sets PrintMode, then PRN_MAIN runs over the ticked rows of
 * a case list, or PRN_MAIN2 over the one open card; both end in printCase. Each PRN_01 method
 * opens a template, copies card fields into named items, draws the layers and closes the page, and
 * endJob finishes the job. The circled layouts hide their marks first and then show the matching
 * ones. Single steps run through p01Quietly, so one failure costs one item, not the page.
 */
#include "cases/development/Qv_SO_Z01_P01.h"

#include <functional>
#include <optional>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development/case_map_images.h"
#include "cases/development_cases.h"
#include "cases/flat_store.h"
#include "cases/store_cards.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_master.h"
#include "output/print_v7_text.h"
#include "output/printer_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"

namespace {

// The object's constructor runs during static initialisation, before any form is asked for. The
// same string is passed to the Form base and used as the ini section, so the three are changed
// together.
forms::FormRegistration<Qv_SO_Z01_P01> registrationOfQvSOZ01P01("Qv_SO_Z01_P01");

constexpr const char* kP01Section = "Qv_SO_Z01_P01";

// The check boxes kept in Kelmar.ini, in the order they are written.
std::vector<std::pair<const char*, forms::CheckBox*>> storedChecks(Qv_SO_Z01_P01& d) {
    // formLoad and formUnload both walk this list, so a box added here is read and written without
    // further code. The first text is the ini key: renaming it drops the user's stored choice. The
    // pointers refer to members of d and are good only while that form lives.
    return {{"SSCheck1", &d.SSCheck1},   {"SSCheck2", &d.SSCheck2},   {"SSCheck3", &d.SSCheck3},
            {"SSCheck5", &d.SSCheck5},   {"SSCheck8", &d.SSCheck8},   {"SSCheck9", &d.SSCheck9},
            {"SSCheck10", &d.SSCheck10}, {"SSCheck11", &d.SSCheck11}, {"SSCheck12", &d.SSCheck12},
            {"SSCheck13", &d.SSCheck13}, {"SSCheck16", &d.SSCheck16}, {"SSCheck4", &d.SSCheck4},
            {"SSCheck17", &d.SSCheck17}};
}

// An exception ends only the function passed in, so the size of the lambda decides how much is
// lost. Wrap one independent step at a time; later statements in the same lambda are skipped
// together with the one that threw.
void p01Quietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // A step that fails (an item the template lacks, a value that cannot be read) is skipped.
    }
}

std::string num(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }

std::string plainNumber(double v) {
    // "#,##0": the ordinary format, 0 prints "0".
    std::string pattern = "#,##0";
    // Zero is answered before FormatNumber is asked, so the result for 0 does not depend on how
    // that function treats it.
    if (v == 0) return "0";
    return PRINT_V7::FormatNumber(v, pattern);
}

// The cast drops any fraction: 5.9 becomes year 5.
std::string eraYear(double y) { return KELMAR::FormatEraYear(std::int32_t(y), "#"); }

// Removes only the ASCII blank, and only at the end: "売主  " becomes "売主", while a leading blank or
// a full-width one stays. A text of blanks alone becomes empty, which callers use as the test for
// "nothing entered".
std::string rightTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The width comes from the caller, and the sign is dropped. With width 3, 7 becomes "007"; a
// number with more digits than the width is returned whole, not cut.
std::string twoDigits(int v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    while (int(s.size()) < width) s.insert(0, "0");
    return s;
}

// Item access of one page: every assignment stands alone.
struct PageItems {
    // A reference to the caller's pointer, not a share in it: the page has to outlive this object,
    // and the caller keeps the right to close it.
    std::unique_ptr<report::Page>& page;
    // Optional and not owned. The page methods pass written_, so the names add up over all pages
    // of the form.
    std::set<std::string>* written = nullptr;
    void set(const std::string& name, const std::string& text) {
        // The name is recorded before the assignment is tried, so an item the template lacks is in
        // the set too. show does the same, which means that hidden marks are recorded as well.
        if (written) written->insert(name);
        p01Quietly([&] { MduPrint_V7::SetItemText(page, name, text); });
    }
    void show(const std::string& name, bool on) {
        if (written) written->insert(name);
        p01Quietly([&] { MduPrint_V7::CrObjects(page, name).Visible(on); });
    }
};

}  // namespace

Qv_SO_Z01_P01::Qv_SO_Z01_P01() : Form("Qv_SO_Z01_P01", "【印刷】") {
    setSize(9600, 8400);
    Label2.add(1).setCaption("造成事例カード印刷");
    fraCard.setCaption("[H23様式]　造成事例カード");
    fraSecond.setCaption("[H23様式]　付帯費用の内訳～");
    fraMap.setCaption("[H23様式]　事例位置図");
    for (auto* a : {&SSOption1, &SSOption2, &SSOption3})
        for (int i = 0; i <= 1; ++i) a->add(i).setCaption(i == 0 ? "印刷する" : "印刷しない");
    // add has to come first: the loop above creates elements 0 and 1 of each array, and only then
    // can they be indexed here. Index 0 is "print" and 1 is "do not print", which PrintCommand and
    // printCase rely on.
    for (int i = 0; i <= 1; ++i) {
        SSOption1[i].setParent(&fraCard);
        SSOption2[i].setParent(&fraSecond);
        SSOption3[i].setParent(&fraMap);
    }
    SSCheck12.setCaption("○付け様式");
    SSCheck8.setCaption("【事例番号】を印刷する。");
    SSCheck9.setCaption("右上に【管理番号】を印刷する。");
    SSCheck13.setCaption("○付け様式");
    SSCheck10.setCaption("【事例番号】を印刷する。");
    SSCheck17.setCaption("作成者を印刷しない。");
    SSCheck1.setCaption("市区町村名＋所在地で印刷する");
    SSCheck2.setCaption("両面印刷する(両面印刷可能なﾌﾟﾘﾝﾀに限る)");
    SSCheck3.setCaption("位置図も印刷する");
    SSCheck4.setCaption("縮尺を印刷しない");
    SSCheck5.setCaption("事例区分により、『秘』を印字する");
    SSCheck16.setCaption("『焼』を印字する");
    SSCheck5.setVisible(false);
    SSCheck16.setVisible(false);
    SSCheck11.setCaption("位置図に許諾番号を印刷する");
    SSCheck20.setCaption("地形図に許諾番号を印刷する");
    for (auto* c : {&SSCheck8, &SSCheck12}) c->setParent(&fraCard);
    for (auto* c : {&SSCheck9, &SSCheck13}) c->setParent(&fraSecond);
    for (auto* c : {&SSCheck10, &SSCheck17}) c->setParent(&fraMap);
    imNumber1.setFormat("##0");
    imNumber1.setRange(0, 999);
    imNumber2.add(0).setFormat("0");
    SO_JRI_PRN::LimitPermitToItsPrint(ImText1.add(0));
    ImText1[0].setSize(6000, 300);
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i <= 3; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    // The index is the position in kButtons: 0 prints, 1 cancels, 2 previews and 3 writes a PDF.
    // Cancel must return at once after Unload and never reach PrintCommand, which would take 1 for
    // the PDF button.
    CSCmdBtn1.onClick([this](int i) {
        if (i == 1) {
            Unload();
            return;
        }
        PrintCommand(i);
    });
    // Design-time values: every page printed, the circled layouts, the municipality name.
    SSOption1[0].setValue(true);
    SSOption2[0].setValue(true);
    SSOption3[0].setValue(true);
    for (auto* c : {&SSCheck1, &SSCheck5, &SSCheck12, &SSCheck13}) c->setValue(1);

    menu01_01.addTool("menu01_01(1)", "印刷設定");
    menu01_01.addTool("menu01_01(3)", "終了");
    menu01_01.addMenu("ID_ﾌｧｲﾙ", "ファイル(&F)", {"menu01_01(1)", "", "menu01_01(3)"});
    menu01_01.addBand("menu", {"ID_ﾌｧｲﾙ"}, true);
    menu01_01.onCommand = [this](const std::string& id) {
        if (id == "menu01_01(1)") {
            // The settings form is a local object, so it is unloaded here if it is still loaded
            // when Disp returns, before its destructor runs.
            PrinterOpt settings;
            settings.Load();
            settings.Disp(name());
            if (settings.isLoaded()) settings.Unload();
        } else if (id == "menu01_01(3)") {
            Unload();
        }
    };
    using forms::stretch;
    row({&menu01_01});
    row({&SSOption1[0], &SSOption1[1]}, &fraCard);
    row({&SSCheck12, &SSCheck8}, &fraCard);
    row({&SSOption2[0], &SSOption2[1]}, &fraSecond);
    row({&SSCheck9, &SSCheck13}, &fraSecond);
    row({&SSOption3[0], &SSOption3[1]}, &fraMap);
    row({&SSCheck10, &SSCheck17}, &fraMap);
    row({&Label2[1], stretch()});
    row({&Label1, stretch()});
    row({&fraCard, stretch(), &CSCmdBtn1[0]});
    row({&fraSecond, stretch(), &CSCmdBtn1[2]});
    row({&fraMap, stretch(), &CSCmdBtn1[3]});
    row({"PDFの画像圧縮の品質レベル", &imNumber2[0], "（0:高～4:低）", stretch(), &CSCmdBtn1[1]});
    row({&SSCheck1, stretch(), "印刷部数", &imNumber1, "部"});
    row({&SSCheck2, &SSCheck5, stretch()});
    row({&SSCheck3, &SSCheck4, &SSCheck16, stretch()});
    row({&SSCheck11, &SSCheck20, stretch()});
    row({"地図複製利用許諾申請番号", &ImText1[0], stretch()});
    row({&Text1, stretch()});
    row({&CSMeter1});
    Label1.setVisible(false);

    // The handlers are attached after the design-time values are set, so formLoad can replace
    // those values with the stored ones and leave them alone when nothing is stored.
    onLoad = [this] { formLoad(); };
    onActivate = [this] { Text1.setCaption(""); };
    onUnload = [this] { formUnload(); };
}

Qv_SO_Z01_P01::~Qv_SO_Z01_P01() = default;

// The grid decides the mode of the whole form: with a grid the ticked rows are printed, with null
// the open card is. Neither pointer is owned, and formUnload still uses both, so the list form and
// its grid must live until this form is unloaded.
void Qv_SO_Z01_P01::setCaseList(forms::Form* listForm, forms::Grid* grid) {
    callerForm_ = listForm;
    callerName_ = listForm ? listForm->name() : std::string();
    listGrid_ = grid;
}

// The page methods reach the case only through here, so the same code serves both modes. During a
// list run it is the card that run loads into, otherwise the user's open one. The cast is to a
// reference, so a form of another type throws std::bad_cast instead of giving null.
Qv_SO_Z01& Qv_SO_Z01_P01::card() {
    if (runCard_) return *runCard_;
    return dynamic_cast<Qv_SO_Z01&>(cases::developmentCard().cardForm());
}

void Qv_SO_Z01_P01::formLoad() {
    // Set before the card is touched at all; PRN_MAIN sets it again before each of its loads.
    cases::caseState().NoSaveBeforeLoadZ01 = 1;
    // From the case list the ticked rows are printed: the card's case is not named.
    if (!listGrid_) {
        callerName_ = "Qv_SO_Z01";
        // The caption reads several card fields, and the label becomes visible only after all of
        // them were read. If one read throws, the label stays hidden instead of showing half a
        // key.
        p01Quietly([&] {
            Qv_SO_Z01& c = card();
            Label1.setCaption(c.ImT_Z01_1[0].text() + "－" + num(c.ImN_Z01_1[0].value(), "######") + " 　(" +
                              c.ImT_Z01_1[2].text() + "　" + num(c.ImN_Z01_1[4].value(), "######") + ")");
            Label1.setVisible(true);
        });
    }
    // SSCheck1 stands for the whole section: if its key is empty, nothing was stored yet and the
    // constructor's values stay. Otherwise every box is read, and any non-zero number ticks it, so
    // the "-1" that formUnload writes comes back as 1. The init-captures are needed because a
    // structured binding cannot be captured by its plain name in C++17.
    if (!KELMAR::ReadKelmarIni(kP01Section, "SSCheck1").empty())
        for (auto& [key, box] : storedChecks(*this))
            p01Quietly([key = key, box = box] {
                box->setValue(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(kP01Section, key)) != 0 ? 1 : 0);
            });
    p01Quietly([&] {
        std::string permit = KELMAR::ReadKelmarIni("MAP_SINSEI_NO", "ImText1(0)");
        // A stored permit number wins; GetMapCopyright is only the fallback for an empty entry.
        // The section is not this form's own one, and formUnload writes the edited text back to
        // it.
        if (permit.empty()) permit = SO_JRI_PRN::GetMapCopyright();
        ImText1[0].setText(permit);
    });
    // The number of copies is not stored: it starts at 1 on each load, so a large count from an
    // earlier run is not repeated by accident.
    imNumber1.setValue(1.0);
    p01Quietly([&] {
        const std::string q = KELMAR::ReadKelmarIni(kP01Section, "imNumber2(0)");
        // Without a stored value the level is 2, the middle of the 0 to 4 shown beside the box. A
        // stored value is not limited here; openPage does that.
        imNumber2[0].setValue(q.empty() ? 2.0 : QvGlobal::LeadingNumber(q));
    });
}

void Qv_SO_Z01_P01::formUnload() {
    // The focus goes back to the caller: the card's first section.
    for (auto& [key, box] : storedChecks(*this))
        p01Quietly([key = key, box = box] { KELMAR::WriteKelmarIni(kP01Section, key, box->value() == 1 ? "-1" : "0"); });
    // Each entry is written in a step of its own, so a failed write does not stop the next one or
    // the return of the focus.
    p01Quietly([&] { KELMAR::WriteKelmarIni("MAP_SINSEI_NO", "ImText1(0)", ImText1[0].text()); });
    p01Quietly([&] { KELMAR::WriteKelmarIni(kP01Section, "imNumber2(0)", cases::cellTextOf(imNumber2[0].value())); });
    if (!listGrid_)
        p01Quietly([&] {
            // Looks only among the loaded cards, with a test that accepts any of them, so closing
            // this form does not create a card just to give it the focus. If none is loaded, or
            // the panel is not found, the focus is left alone.
            if (forms::Form* c = cases::loadedStoreCard("Qv_SO_Z01", [](forms::Form&) { return true; }))
                if (auto* panel = c->find("SSPanel_Z01_1")) QvGlobal::FocusControl(*c, *panel);
        });
    else if (callerForm_)
        p01Quietly([&] { QvGlobal::FocusControl(*callerForm_, *listGrid_); });
}

void Qv_SO_Z01_P01::PrintCommand(int index) {
    // Buttons 0, 2 and 3 become modes 0 (print), 1 (preview) and 2 (PDF). The mode is set first
    // because the check run, openPage and endJob all read it.
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    // Checked before any page is opened; the form stays open so that the number can be corrected.
    if (imNumber1.value() <= 0) {
        forms::MsgBox("印刷部数には1以上の数字を指定してください。", forms::vbExclamation);
        return;
    }
    // A PDF is made without duplex. The box itself is cleared, not a copy of it, so run sees the
    // new value and formUnload stores it.
    if (PrintMode == 2) SSCheck2.setValue(0);
    // Duplex only when all three pages print.
    if (SSOption1[1].value() || SSOption2[1].value() || SSOption3[1].value()) SSCheck2.setValue(0);
    // Reads PrintMode and the duplex box when it is called, not when it is defined, so both must
    // be settled above. It is handed to ConfirmBeforeOutput and also called below for the real
    // output, so it must be able to run more than once.
    auto run = [this] {
        if (listGrid_)
            PRN_MAIN(SSCheck2.value() == 1);
        else
            PRN_MAIN2(SSCheck2.value() == 1);
    };
    // What the cards would print blank comes up before anything goes out or a file is asked for.
    if (!MduPrint_V7::ConfirmBeforeOutput(name(), caption(), run)) return;
    MduPrint_V7::CheckedOutput checked;
    // The path is asked for only after the confirmation. A cancelled dialog gives an empty path
    // and leaves the form open with its settings; PdfOutputPath is then not changed.
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "造成事例カード");
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    run();
    // Reached only after a completed run. Each early return above keeps the form open.
    Unload();
}

// Creates the page in the current PrintMode and hands its ownership to the caller, who must pass
// it to endPage. Calls for one job have to use the same mode throughout, as endPage and endJob
// read PrintMode again.
std::unique_ptr<report::Page> Qv_SO_Z01_P01::openPage(const char* templateFile, bool duplex) {
    std::unique_ptr<report::Page> page;
    long bx = 500, by = 500;
    int quality = int(imNumber2[0].value());
    // Levels outside 0 to 4 fall back to 0, so a stored 7 prints like 0, the high quality end of
    // the scale.
    if (quality < 0 || quality > 4) quality = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath(templateFile), PrintMode, bx, by, duplex ? 1 : 0, 0,
                                  true, true, "", quality, 0);
    return page;
}

// Closes one page but not the job, so further pages can follow. DoEvents lets the progress text
// and meter repaint between pages.
void Qv_SO_Z01_P01::endPage(std::unique_ptr<report::Page>& page) {
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    ++pages_;
    forms::DoEvents();
}

void Qv_SO_Z01_P01::endJob(int copies) {
    // A job that got no page (every case skipped) leaves no empty file and asks nothing.
    if (!MduPrint_V7::ReportControlLoaded()) return;
    // The last argument is 1 only during CreatePDF, which sets SilentPdf for the length of its
    // run.
    MduPrint_V7::EndPrintJob(PrintMode, copies, SilentPdf ? 1 : 0);
}

void Qv_SO_Z01_P01::printCase(bool duplex) {
    // The options choose whether a page prints, the check boxes which layout it gets: circled when
    // ticked, plain text otherwise. The order card, costs, map is the order of the sheets, and
    // duplex printing depends on it.
    if (SSOption1[0].value()) SSCheck12.value() == 1 ? PRN_01_4(duplex) : PRN_01_1(duplex);
    if (SSOption2[0].value()) SSCheck13.value() == 1 ? PRN_01_5(duplex) : PRN_01_2(duplex);
    if (SSOption3[0].value()) PRN_01_3(duplex);
}

// Prints the case in the open card as it stands, without loading anything. CreatePDF uses it too,
// so it must not ask the user for input itself.
void Qv_SO_Z01_P01::PRN_MAIN2(bool duplex) {
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    const int copies = int(imNumber1.value());
    // Copies are made by repeating the pages: 3 copies give 3 rounds when printing or writing a
    // PDF. A preview or a rehearsal needs the pages just once, so it gets 1 round whatever the
    // number. The max keeps at least one round.
    const int rounds = PrintMode == 1 || MduPrint_V7::Rehearsing() ? 1 : std::max(1, copies);
    CSMeter1.setRange(0, rounds);
    auto& open = core::openFile();
    open.CurrentMdbPath = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_Z01.MDB";
    // Without the year's database no page is opened and endJob is not called, but the meter and
    // the closing text below are still set.
    if (QvGlobal::FileExists(open.CurrentMdbPath)) {
        for (int r = 0; r < rounds; ++r) {
            Qv_SO_Z01& c = card();
            Text1.setCaption("ただ今、「" + c.ImT_Z01_1[0].text() + "－" + num(c.ImN_Z01_1[0].value(), "######") +
                             "」印刷中・・・");
            // The print key names the case that the following pages belong to, so it is set before
            // printCase opens the first of them.
            MduPrint_V7::SetPrintKey(c.ImT_Z01_1[0].text() + "－" + num(c.ImN_Z01_1[0].value(), "######"));
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            printCase(duplex);
        }
        endJob(copies);
    }
    CSMeter1.setRange(0, 1);
    // A rehearsal leaves the meter at 0 and the text empty, so that the form looks untouched when
    // the real run starts.
    CSMeter1.setValue(MduPrint_V7::Rehearsing() ? 0 : 1);
    Text1.setCaption(MduPrint_V7::Rehearsing() ? std::string() : MduPrint_V7::FinishedRunText(PrintMode));
}

// Prints each ticked row by loading its case into a separate card. Returns without opening a job
// if there is no grid or no row is ticked.
void Qv_SO_Z01_P01::PRN_MAIN(bool duplex) {
    if (!listGrid_) return;
    forms::Grid& g = *listGrid_;
    // The rows are gathered before printing starts: the meter needs their number, and ticks
    // changed while DoEvents runs cannot alter the run. Grid rows count from 1, and any non-zero
    // number in column 1 is a tick.
    std::vector<int> rows;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) != 0) rows.push_back(r);
    if (rows.empty()) return;
    const int copies = int(imNumber1.value());
    const int rounds = PrintMode == 1 || MduPrint_V7::Rehearsing() ? 1 : std::max(1, copies);
    // One step per case and round: 4 ticked rows with 2 copies make a range of 8.
    CSMeter1.setRange(0, double(rows.size()) * rounds);
    CSMeter1.setValue(0);
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    auto& st = cases::caseState();
    // The cases load into a hidden card of their own: the user's card and its case stay as they are.
    cases::CardRun run;
    // Taken after run is created, so that cardForm gives that run's card. From here on card()
    // returns it, and the page methods follow without knowing about the list.
    runCard_ = &dynamic_cast<Qv_SO_Z01&>(cases::developmentCard().cardForm());
    int done = 0;
    try {
        // The rounds are the outer loop, so the copies come out collated: rows 2 and 5 with two
        // copies print as 2, 5, 2, 5.
        for (int round = 0; round < rounds; ++round)
            for (int r : rows) {
                auto& open = core::openFile();
                open.CurrentMdbPath = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_Z01.MDB";
                if (QvGlobal::FileExists(open.CurrentMdbPath)) {
                    // Column 2 holds the name and column 3 the number, which together are the key
                    // of the case.
                    const std::string name = g.GetText(2, r);
                    const double number = QvGlobal::LeadingNumber(g.GetText(3, r));
                    Text1.setCaption("ただ今、「" + name + "－" + num(number, "######") + "」印刷中・・・");
                    MduPrint_V7::SetPrintKey(name + "－" + num(number, "######"));
                    Qv_SO_Z01& c = *runCard_;
                    {
                        // Events are held back while the two key fields are set, so no handler
                        // acts on a new name paired with the old number. The inner braces end the
                        // block before LoadZ01, which runs with events on.
                        forms::Form::BlockEvents quiet(c);
                        c.ImT_Z01_1[0].setText(name);
                        c.ImN_Z01_1[0].setValue(number);
                    }
                    // Set before every load and not once before the loop, so the result does not
                    // depend on what an earlier LoadZ01 did with the flag.
                    st.NoSaveBeforeLoadZ01 = 1;
                    int address = 0;
                    Sou_jirei::LoadZ01(std::nullopt, 0, address);
                    printCase(duplex);
                }
                // Counted even if the database was not found and nothing printed, so the meter
                // still reaches its end.
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
    } catch (...) {
        // runCard_ points to a card that belongs to the local run, so it is cleared on the error
        // path as well as the normal one. A pointer left set would make card() return that card
        // after the run has ended.
        runCard_ = nullptr;
        throw;
    }
    runCard_ = nullptr;
    // The job is ended once for all cases, so they form one output. An exception above skips this,
    // as it leaves the method.
    endJob(copies);
    if (MduPrint_V7::Rehearsing()) CSMeter1.setValue(0);
    Text1.setCaption(MduPrint_V7::Rehearsing() ? std::string() : MduPrint_V7::FinishedRunText(PrintMode));
}

// Writes the open card to the given path without going through PrintCommand, so there is no
// confirmation and no file dialog. False is returned only for an empty path; true means that
// PRN_MAIN2 ran to its end without throwing.
bool Qv_SO_Z01_P01::CreatePDF(const std::string& path) {
    SilentPdf = true;
    PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = path;
    if (path.empty()) {
        SilentPdf = false;
        return false;
    }
    // Resets SilentPdf on every way out from here, an exception included. It is created after the
    // test for an empty path, which is why that branch resets the flag by hand.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{SilentPdf};
    MduPrint_V7::QuietCopy copy;  // the backup's copy of the case: nothing is shown
    PRN_MAIN2(SSCheck2.value() == 1);
    return true;
}

// --- pages -----------------------------------------------------------------------------------------

namespace {

// What the text and the circled card pages share: the secret mark, the keys, codes, dates, areas,
// roads, nearby land, acquisition, works and sales periods.
void fillCardHeader(PageItems& p, Qv_SO_Z01& c, bool caseNumber, bool withMunicipality, const char* prefix = "") {
    // Only whether the prefix is empty matters. Empty gives the item names of the card page (T_,
    // N_); any other text gives those of the map page (T2_, N2_).
    const std::string px = prefix;
    p01Quietly([&] {
        // Option 2 clears the mark and hides its frame, option 3 prints 秘 and shows it. With
        // neither chosen the items stay as the template has them.
        if (c.SSOption_Z01_1[2].value()) {
            p.set(px.empty() ? "N_事例区分" : "N2_事例区分", "");
            p.show(px.empty() ? "事例区分_秘" : "事例区分_秘2", false);
        } else if (c.SSOption_Z01_1[3].value()) {
            p.set(px.empty() ? "N_事例区分" : "N2_事例区分", "秘");
            p.show(px.empty() ? "事例区分_秘" : "事例区分_秘2", true);
        }
    });
    const std::string t = px.empty() ? "T_" : "T2_";
    const std::string n = px.empty() ? "N_" : "N2_";
    p.set(t + "整理番号1", c.ImT_Z01_1[0].text());
    p.set(n + "整理番号2", num(c.ImN_Z01_1[0].value(), "#"));
    if (caseNumber) {
        p.set(t + "事例番号1", c.ImT_Z01_1[2].text());
        p.set(n + "事例番号2", num(c.ImN_Z01_1[4].value(), "#"));
    }
    // Exactly one of the two is visible: the diagonal line strikes out the field when no case
    // number is printed, and the hyphen joins the two parts when it is.
    p.show("Line斜線事例番号", !caseNumber);
    p.show("Labelハイフン事例番号", caseNumber);
    const double pref = c.ImN_Z01_1[2].value(), city = c.ImN_Z01_1[3].value();
    // Two digits for the first part and three for the second, so the code always lines up: 13 and
    // 101 give "13101", 1 and 2 give "01002". With both at 0 the item is not written, so no
    // "00000" appears.
    if (pref + city > 0) p.set(n + "市区町村コード", twoDigits(text::wholeNumber<int>(pref).value_or(0), 2) + twoDigits(text::wholeNumber<int>(city).value_or(0), 3));
    (void)withMunicipality;
}

// Puts the municipality in front of the location only if it is wanted and both code parts are set.
// The result starts as the plain location, so a failed lookup in the master still prints that.
std::string locationText(Qv_SO_Z01& c, bool withMunicipality) {
    const std::string location = c.ImT_Z01_1[6].text();
    const double pref = c.ImN_Z01_1[2].value(), city = c.ImN_Z01_1[3].value();
    if (!withMunicipality || pref == 0 || city == 0) return location;
    std::string out = location;
    p01Quietly([&] { out = PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), location); });
    return out;
}

// Relies on year, month and day being three consecutive number boxes: a yearBox of 24 reads 24, 25
// and 26, and the next date starts at 27. The era is a text box and has an index of its own.
void fillPeriod(PageItems& p, Qv_SO_Z01& c, const std::string& era, const std::string& year, const std::string& month,
                const std::string& day, int eraBox, int yearBox) {
    p.set(era, c.ImT_Z01_1[eraBox].text());
    p.set(year, eraYear(c.ImN_Z01_1[yearBox].value()));
    p.set(month, num(c.ImN_Z01_1[yearBox + 1].value(), "#"));
    p.set(day, num(c.ImN_Z01_1[yearBox + 2].value(), "#"));
}

// Fills the part that both layouts of the card page share. With circled set, choices are shown as
// marks and nothing is hidden here, so PRN_01_4_Cla has to run first.
void fillCardBody(PageItems& p, Qv_SO_Z01& c, bool circled, bool withMunicipality) {
    p.set("T_作成者", c.ImT_Z01_1[3].text());
    p.set("T_調査年月日_年号", c.ImT_Z01_1[5].text());
    p.set("N_調査年月日_年", eraYear(c.ImN_Z01_1[5].value()));
    p.set("N_調査年月日_月", num(c.ImN_Z01_1[6].value(), "#"));
    p.set("N_調査年月日_日", num(c.ImN_Z01_1[7].value(), "#"));
    p.set("T_所在及び地番", locationText(c, withMunicipality));
    p.set("T_名称", c.ImT_Z01_1[7].text());
    if (circled) {
        static const std::pair<const char*, const char*> kKinds[] = {
            {"住宅地（高級）", "高級"}, {"住宅地（共同）", "共同"},     {"住宅地（戸建）", "戸建"},
            {"住宅地（混在）", "混在"}, {"住宅地（農家）", "農家"},     {"住宅地（別荘その他）", "別荘その他"},
            {"商業地（高度）", "高度"}, {"商業地（オフィス街）", "オフィス街"}, {"商業地（準高度）", "準高度"},
            {"商業地（普通）", "普通"}, {"商業地（近隣）", "近隣"},     {"商業地（路線）", "路線"},
            {"工業地（工場）", "工場"}, {"工業地（家内）", "家内"},     {"工業地（流通業務）", "流通業務"},
            {"その他", "その他"}};
        const std::string kind = KELMAR::TrimBlanks(c.ImT_Z01_1[8].text());
        // The whole text must match, including the group before the brackets. A text that is not
        // in the table leaves all marks hidden and prints nothing in their place.
        for (const auto& [text, mark] : kKinds)
            if (PRINT_V7::SameWord(kind, text)) p.show(std::string("土地の種別_") + mark, true);
    } else {
        p.set("T_土地の種別", c.ImT_Z01_1[8].text());
    }
    p.set("N_造成全面積", num(c.ImN_Z01_1[8].value(), "#,###"));
    p.set("N_分譲可能面積", num(c.ImN_Z01_1[9].value(), "#,###"));
    p.set("N_区画数", num(c.ImN_Z01_1[10].value(), "#,###"));
    // Formatted apart from its neighbours because 0 is a real answer here and has to appear as
    // "0".
    p.set("N_既存公共用地面積", plainNumber(c.ImN_Z01_1[11].value()));
    p.set("N_1画地平均面積", num(c.ImN_Z01_1[12].value(), "#,###"));
    p.set("N_有効宅地化率", num(c.ImN_Z01_1[13].value(), "0.0"));
    p.set("T_主要接続道路種類", c.ImT_Z01_1[9].text());
    p.set("T_道路名", c.ImT_Z01_1[10].text());
    p.set("N_接続道路の幅員", num(c.ImN_Z01_1[14].value(), "0.0"));
    p.set("N_接続道路までの距離", PRINT_V7::FormatDistance(c.ImN_Z01_1[15].value()));
    p.set("T_土地の利用の現況", c.ImT_Z01_1[11].text());
    p.set("T_標準地番号", c.ImT_Z01_1[12].text());
    p.set("N_標準地番号1", PRINT_V7::FormatCountOrForest(c.ImN_Z01_1[18].value()));
    p.set("N_標準地番号2", num(c.ImN_Z01_1[19].value(), "#"));
    p01Quietly([&] {
        const std::string name = c.ImT_Z01_1[13].text();
        p.set("T_基準地番号", name.empty() ? std::string() : PRINT_V7::StandardLandNumberText(name, int(c.ImN_Z01_1[22].value())));
    });
    p.set("N_基準地番号1", PRINT_V7::FormatNumberOrForest(c.ImN_Z01_1[22].value()));
    p.set("N_基準地番号2", num(c.ImN_Z01_1[23].value(), "#"));
    const std::string party = c.ImT_Z01_1[14].text();
    if (circled) {
        // The parties and the circumstances are compared trimmed at the right, the land kind at both ends.
        bool marked = false;
        for (const char* choice : {"売主", "買主", "仲介者", "立会人"})
            if (PRINT_V7::SameWord(rightTrim(party), choice)) {
                p.show(std::string("素地_契約当事者_") + choice, true);
                marked = true;
            }
        if (!marked && !rightTrim(party).empty()) {
            p.show("Label_契約当事者", false);
            p.set("T_契約当事者", party);
        }
        p.set("T_事例収集源その他", c.ImT_Z01_1[15].text());
        for (const char* choice : {"売主", "買主", "仲介業者", "造成業者", "公共団体", "その他"})
            if (PRINT_V7::SameWord(rightTrim(c.ImT_Z01_1[16].text()), choice)) p.show(std::string("造成_契約当事者_") + choice, true);
        p.set("T_造成工事等その他", c.ImT_Z01_1[17].text());
    } else {
        // A text containing その他 is printed as it is, together with the collected source. Any other
        // text is wrapped, so 売主 becomes "契約当事者 ( 売主 )". A blank one leaves the item unwritten, so
        // no empty brackets appear.
        if (party.find("その他") != std::string::npos) {
            p.set("T_契約当事者", party);
            p.set("T_事例収集源その他", c.ImT_Z01_1[15].text());
        } else if (!rightTrim(party).empty()) {
            p.set("T_契約当事者", "契約当事者 ( " + party + " )");
        }
        p.set("T_造成工事等", PRINT_V7::PartyText(c.ImT_Z01_1[16].text(), c.ImT_Z01_1[17].text()));
    }
    p.set("T_現況地目", c.ImT_Z01_1[20].text());
    fillPeriod(p, c, "T_取得時点和暦1", "N_取得時点_年1", "N_取得時点_月1", "N_取得時点_日1", 18, 24);
    fillPeriod(p, c, "T_取得時点和暦2", "N_取得時点_年2", "N_取得時点_月2", "N_取得時点_日2", 19, 27);
    p.set("N_取得価格", num(c.ImN_Z01_1[30].value(), "#,###"));
    p.set("N_時点修正", num(c.ImN_Z01_1[31].value(), "0.0"));
    if (circled) {
        for (const char* choice : {"無", "有"})
            if (PRINT_V7::SameWord(rightTrim(c.ImT_Z01_1[21].text()), choice)) p.show(std::string("事情の有無_") + choice, true);
        const std::string content = rightTrim(c.ImT_Z01_1[22].text());
        for (const char* choice : {"買進み", "売急ぎ", "限定価格"})
            if (PRINT_V7::SameWord(content, choice)) p.show(std::string("事情の内容_") + choice, true);
        // The detail belongs to 限定価格 alone, so it is not printed beside another choice even if the
        // card still holds a text for it.
        if (PRINT_V7::SameWord(content, "限定価格")) p.set("T_限定価格その他", c.ImT_Z01_1[23].text());
        p.set("T_事情の内容_その他の入力", c.ImT_Z01_1[24].text());
    } else {
        p.set("T_事情の有無", c.ImT_Z01_1[21].text());
        p.set("T_事情の内容",
              PRINT_V7::AppendOtherDetail(c.ImT_Z01_1[22].text(), c.ImT_Z01_1[23].text(), c.ImT_Z01_1[24].text()));
    }
    // The card holds the deviation from 100 and the page shows the full rate: -5 prints as 95.0
    // and 0 as 100.0. The standardisation rates further down are handled in the same way.
    p.set("N_事情補正率", num(c.ImN_Z01_1[32].value() + 100, "##0.0"));
    p.set("N_補正後の価格", num(c.ImN_Z01_1[33].value(), "#,###"));
    fillPeriod(p, c, "T_造成工事期間_和暦1", "N_造成工事期間_年1", "N_造成工事期間_月1", "N_造成工事期間_日1", 25, 34);
    fillPeriod(p, c, "T_造成工事期間_和暦2", "N_造成工事期間_年2", "N_造成工事期間_月2", "N_造成工事期間_日2", 26, 37);
    fillPeriod(p, c, "T_販売期間_和暦1", "N_販売期間_年1", "N_販売期間_月1", "N_販売期間_日1", 27, 40);
    fillPeriod(p, c, "T_販売期間_和暦2", "N_販売期間_年2", "N_販売期間_月2", "N_販売期間_日2", 28, 43);

    // The construction cost grids.
    auto cellNumber = [](forms::Grid& g, int col, int row) { return QvGlobal::LeadingNumber(g.GetText(col, row)); };
    p01Quietly([&] {
        forms::Grid& d = c.vaSpread_Z01_4[0];
        const int n = d.MaxRows();
        for (int i = 1; i <= n; ++i) {
            const std::string r = std::to_string(i);
            // The last two rows are written as figures only; their labels are not touched. With 8
            // rows, labels go to rows 1 to 6 and amounts to all 8.
            if (i < n - 1) p.set("T_直接工事費_項目" + r, d.GetText(1, i));
            p.set("N_直接工事費_実額" + r, num(cellNumber(d, 2, i), "#,###"));
            p.set("N_直接工事費_標準化補正後の額" + r, num(cellNumber(d, 3, i), "#,###"));
        }
    });
    p01Quietly([&] {
        forms::Grid& g = c.vaSpread_Z01_4[1];
        const int n = g.MaxRows();
        // The last four rows are totals and unit prices with item names of their own. With 12
        // rows, 1 to 8 are numbered items, and the loop below takes 9 to 12 as n - 3 + k.
        for (int i = 1; i <= n - 4; ++i) {
            const std::string r = std::to_string(i);
            p.set("T_間接工事費_項目" + r, g.GetText(1, i));
            p.set("N_間接工事費_実額" + r, num(cellNumber(g, 2, i), "#,###"));
            p.set("N_間接工事費_標準化補正後の額" + r, num(cellNumber(g, 3, i), "#,###"));
        }
        const std::pair<const char*, const char*> closing[] = {{"N_間接工事費_実額計", "N_間接工事費_標準化補正後の額計"},
                                                               {"N_間接工事費_実額_単価", "N_間接工事費_標準化補正後の額_単価"},
                                                               {"N_実額合計", "N_標準化補正後の額合計"},
                                                               {"N_実額_単価", "N_標準化補正後の額_単価"}};
        for (int k = 0; k < 4; ++k) {
            const int row = n - 3 + k;
            p.set(closing[k].first, num(cellNumber(g, 2, row), "#,###"));
            p.set(closing[k].second, num(cellNumber(g, 3, row), "#,###"));
        }
    });
    p.set("N_標準化補正率", num(c.ImN_Z01_4[3].value() + 100, "##0.0"));
}

}  // namespace

// The text layout of the card page. The items must be filled before the layer is drawn, and the
// page closed last.
void Qv_SO_Z01_P01::PRN_01_1(bool duplex) {
    std::unique_ptr<report::Page> page = openPage("QvCrd_Z1_1_A4T_H25SO.crf", duplex);
    MduPrint_V7::SetDefaultPageFont(page);
    PageItems p{page, &written_};
    Qv_SO_Z01& c = card();
    fillCardHeader(p, c, SSCheck8.value() == 1, SSCheck1.value() == 1);
    fillCardBody(p, c, false, SSCheck1.value() == 1);
    // Our engine puts a template's drawing and items on the page when its layer is drawn.
    p01Quietly([&] { MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0); });
    endPage(page);
}

// Hides each mark that fillCardBody may show, so that only the matching ones appear. A word added
// there has to be added here too, otherwise its mark keeps the visibility the template gives it.
void Qv_SO_Z01_P01::PRN_01_4_Cla(std::unique_ptr<report::Page>& page) {
    PageItems p{page, &written_};
    for (const char* k : {"高級", "共同", "戸建", "混在", "農家", "別荘その他", "高度", "オフィス街", "準高度", "普通", "近隣",
                          "路線", "工場", "家内", "流通業務", "その他"})
        p.show(std::string("土地の種別_") + k, false);
    for (const char* k : {"売主", "買主", "仲介者", "立会人"}) p.show(std::string("素地_契約当事者_") + k, false);
    for (const char* k : {"売主", "買主", "仲介業者", "造成業者", "公共団体", "その他"})
        p.show(std::string("造成_契約当事者_") + k, false);
    for (const char* k : {"事情の有無_無", "事情の有無_有", "事情の内容_買進み", "事情の内容_売急ぎ", "事情の内容_限定価格"})
        p.show(k, false);
}

void Qv_SO_Z01_P01::PRN_01_4(bool duplex) {
    std::unique_ptr<report::Page> page = openPage("QvCrd_Z1_1_A4M_H28KO.crf", duplex);
    // Must come before the filling: run afterwards it would hide the circles just set.
    PRN_01_4_Cla(page);
    MduPrint_V7::SetDefaultPageFont(page);
    PageItems p{page, &written_};
    Qv_SO_Z01& c = card();
    fillCardHeader(p, c, SSCheck8.value() == 1, SSCheck1.value() == 1);
    fillCardBody(p, c, true, SSCheck1.value() == 1);
    p01Quietly([&] { MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0); });
    endPage(page);
}

namespace {

// A choice group of the circled second page: the card's text, the words and their marks.
struct Z01Choice {
    // Both pointers are borrowed, so they have to stay valid for the length of the showChoice
    // call.
    const char* text;
    const char* mark;
};

// Goes through all entries and does not stop at the first match. One word can therefore show two
// marks, and several words can share one. It only shows, so the marks must have been hidden
// before.
void showChoice(PageItems& p, const std::string& value, std::initializer_list<Z01Choice> choices) {
    const std::string v = rightTrim(value);
    for (const auto& ch : choices)
        if (PRINT_V7::SameWord(v, ch.text)) p.show(ch.mark, true);
}

// The long texts of the second page print narrower beyond 54 Shift-JIS bytes.
void setLongText(PageItems& p, const std::string& item, const std::string& text) {
    // A full-width character takes two bytes in Shift-JIS, so 27 of them make 54 bytes and keep
    // the normal font, while 28 make 56 and are narrowed.
    const bool narrow = KELMAR::AnsiByteLength(text) > 54;
    if (narrow) {
        p01Quietly([&] { MduPrint_V7::SetPageFont(p.page, 265, 300); });
        // The engine's page font governs drawn text only: the item takes the narrower glyphs itself.
        p01Quietly([&] {
            auto object = MduPrint_V7::CrObjects(p.page, item);
            object.ZenFontHeight(300);
            object.ZenFontWidth(265);
        });
    }
    p.set(item, text);
    // The page font is shared by what follows, so it goes back to the default once the long text
    // is set.
    if (narrow) p01Quietly([&] { MduPrint_V7::SetDefaultPageFont(p.page); });
}

// Fills both layouts of the second page and draws the layer as its last step, so callers only open
// and close the page. With circled set, the marks must already be hidden by PRN_01_5_Cla.
void fillSecondPage(PageItems& p, Qv_SO_Z01& c, bool keyAtTop, bool circled) {
    if (keyAtTop)
        p01Quietly([&] {
            // Right-aligned: the engine's code 3. At y 600, below the 5 mm of the paper's top edge
            // that printers leave blank, as the other cards put it (at y 200 it would not print).
            MduPrint_V7::DrawTextInBox(p.page, 0, 600, 18800, 1, 3,
                                       "【 " + c.ImT_Z01_1[0].text() + " － " + num(c.ImN_Z01_1[0].value(), "#") + " 】");
        });
    p01Quietly([&] {
        forms::Grid& g = c.vaSpread_Z01_4[2];
        for (int i = 1; i <= g.MaxRows(); ++i) {
            const std::string r = std::to_string(i);
            // Only the first seven rows have an item for their label; the amounts are written for
            // every row of the grid.
            if (i <= 7) p.set("T_項目" + r, g.GetText(1, i));
            p.set("N_実額" + r, num(QvGlobal::LeadingNumber(g.GetText(2, i)), "#,###"));
            p.set("N_標準化補正後の額" + r, num(QvGlobal::LeadingNumber(g.GetText(3, i)), "#,###"));
        }
    });
    auto& n4 = c.ImN_Z01_4;
    auto& n5 = c.ImN_Z01_5;
    p.set("N_標準化補正率", num(n4[7].value() + 100, "##0.0"));
    p.set("N_素地価格", num(n5[4].value(), "#,###"));
    p.set("N_造成工事費", num(n5[9].value(), "#,###"));
    p.set("N_付帯費用", num(n5[14].value(), "#,###"));
    // Added up from the three parts printed just above it, so the sum on the page agrees with the
    // unrounded values behind them.
    p.set("N_合計④", num(n5[4].value() + n5[9].value() + n5[14].value(), "#,###"));
    p.set("N_有効宅地化率", num(n5[15].value(), "0.0"));
    p.set("N_再調達原価", num(n5[16].value(), "#,###"));
    p.set("N_減価修正", num(n4[14].value(), "0.0"));
    // The depreciation figure is a percentage that remains, not one that is taken off: 90 with a
    // cost of 51,234 gives 46,110.6, which is then rounded by the three-figure mode.
    p.set("N_積算価格",
          num(CALCLIB::RoundByMode(n4[14].value() / 100 * n5[16].value(), CALCLIB::ModeThreeFigures, 0), "#,###"));

    auto& t2 = c.ImT_Z01_2;
    auto& m2 = c.ImN_Z01_2;
    auto& t3 = c.ImT_Z01_3;
    auto& m3 = c.ImN_Z01_3;
    auto dist = [](double v) { return PRINT_V7::FormatDistance(v); };
    p.set("T_地域の特性", t2[0].text());
    if (circled) {
        // A ticked box means there is no road in front. The circled layout marks that and leaves
        // the direction unwritten; the text layout prints the box's own caption in place of the
        // direction.
        if (c.SSCheck_Z01_2.value() == 1)
            p.show("前面道路_接面道路なし", true);
        else
            p.set("T_前面道路_方位", t2[1].text());
    } else {
        p.set("T_前面道路_方位", c.SSCheck_Z01_2.value() == 1 ? c.SSCheck_Z01_2.caption() : t2[1].text());
    }
    p.set("N_幅員", num(m2[0].value(), "0.0"));
    if (circled) {
        showChoice(p, t2[2].text(), {{"有", "歩道の状態_有"}, {"無", "歩道の状態_無"}});
        showChoice(p, t2[3].text(),
                   {{"アスファルト", "舗装の状態_アスファルト"}, {"コンクリート", "舗装の状態_コンクリート"}, {"未舗装", "舗装の状態_未舗装"}});
    } else {
        p.set("T_歩道の状態", t2[2].text());
        p.set("T_舗装の状態", t2[3].text());
    }
    p.set("T_種類", t2[4].text());
    p.set("T_道路名", t2[5].text());
    if (circled)
        showChoice(p, t2[6].text(),
                   {{"良", "系統連続性_良"}, {"否", "系統連続性_否"}, {"普通", "系統連続性_普通"}, {"行き止まり", "系統連続性_行き止まり"}});
    else
        p.set("T_系統・連続性", t2[6].text());
    p.set("T_最寄り駅", t2[7].text());
    p.set("T_最寄り駅_方位", t2[9].text());
    p.set("T_最寄り駅名", t2[8].text());
    p.set("N_最寄り駅_道路距離", dist(m2[1].value()));
    p.set("N_最寄り駅_直線距離", dist(m2[2].value()));
    p.set("T_最寄りバス停", t2[10].text());
    p.set("T_最寄りバス停_方位", t2[11].text());
    p.set("N_最寄りバス停_道路距離", dist(m2[3].value()));
    p.set("N_最寄りバス停_直線距離", dist(m2[4].value()));
    p.set("T_最寄り公共施設", t2[12].text());
    p.set("N_最寄公共施設_道路距離", dist(m2[5].value()));
    p.set("T_最寄り商業施設", t2[13].text());
    p.set("N_最寄り商業施設_道路距離", dist(m2[6].value()));
    p.set("T_交通・接近条件_その他", t2[14].text());
    p.set("N_交通･接近条件_その他道路距離", dist(m2[7].value()));
    if (circled) {
        showChoice(p, t2[15].text(), {{"良", "日照_良"}, {"否", "日照_否"}, {"普通", "日照_普通"}});
        showChoice(p, t2[16].text(), {{"良", "地質_良"}, {"否", "地質_否"}, {"普通", "地質_普通"}});
        showChoice(p, t2[17].text(), {{"良", "眺望_良"}, {"否", "眺望_否"}, {"普通", "眺望_普通"}});
    } else {
        p.set("T_日照・通風等", t2[15].text());
        p.set("T_地質", t2[16].text());
        p.set("T_眺望", t2[17].text());
    }
    p.set("T_隣接不動産", t2[18].text());
    if (circled) {
        showChoice(p, t2[19].text(), {{"水道", "水道_水道"}, {"専用水道", "水道_専用水道"}, {"引込可", "水道_引込可"}, {"無", "水道_無"}});
        // The card knows more kinds of gas supply than the form has circles: 都市ガス and 簡易ガス both
        // show the mark for 有.
        showChoice(p, t2[20].text(),
                   {{"有", "ガス_有"}, {"都市ガス", "ガス_有"}, {"簡易ガス", "ガス_有"}, {"引込可", "ガス_引込可"}, {"無", "ガス_無"}});
        showChoice(p, t2[21].text(),
                   {{"処理区域内", "公共下水道_処理区域内"}, {"処理区域外", "公共下水道_処理区域外"}, {"無", "公共下水道_無"}});
    } else {
        p.set("T_水道", t2[19].text());
        p.set("T_ガス", t2[20].text());
        p.set("T_下水道", t2[21].text());
    }
    setLongText(p, "T_周辺地域の状態", t2[22].text());
    // Only the text layout narrows this item when it is long; the circled one sets it in the
    // normal font.
    if (circled)
        p.set("T_市街化進行の程度", t2[23].text());
    else
        setLongText(p, "T_市街化進行の程度", t2[23].text());
    p.set("T_危険・嫌悪施設の状態", t2[24].text());
    p.set("N_危険・嫌悪施設の状態_道路距離", dist(m2[8].value()));
    p.set("T_環境条件_その他", t2[25].text());

    p.set("N_公簿", num(m3[0].value(), "#,##0.00"));
    p.set("N_実測", num(m3[1].value(), "#,##0.00"));
    p.set("N_私道", num(m3[2].value(), "#,##0.00"));
    p.set("N_間口", num(m3[3].value(), "#.#"));
    p.set("N_奥行", num(m3[4].value(), "#.#"));
    if (circled) {
        const std::string h = rightTrim(t3[0].text());
        // Kept as a lambda because the two figures belong only to 高 and 低. 高 shows the general
        // mark, its own mark and both figures; 等高 shows a single mark without figures; any other
        // text shows nothing.
        auto range = [&] {
            auto plain = [](double v) { return text::FixedDecimals(v, 1); };
            p.set("N_高低差1", plain(m3[5].value()));
            p.set("N_高低差2", plain(m3[6].value()));
        };
        if (PRINT_V7::SameWord(h, "高") || PRINT_V7::SameWord(h, "低")) {
            p.show("高低差_高低差", true);
            p.show(PRINT_V7::SameWord(h, "高") ? "高低差_高" : "高低差_低", true);
            range();
        } else if (PRINT_V7::SameWord(h, "等高")) {
            p.show("高低差_等高", true);
        }
        showChoice(p, t3[1].text(), {{"有", "傾斜度_有"}, {"無", "傾斜度_無"}});
        // The two layouts use the same card fields under different item names. In the circled one
        // T_傾斜度 takes the third text, as the second is shown as a mark; in the text layout it
        // takes the second, and the third goes to T_傾斜度方位.
        p.set("T_傾斜度", t3[2].text());
    } else {
        p.set("T_高低差", PRINT_V7::TerrainRangeText(t3[0].text(), m3[5].value(), m3[6].value()));
        p.set("T_傾斜度", t3[1].text());
        p.set("T_傾斜度方位", t3[2].text());
    }
    p.set("N_傾斜度", num(m3[7].value(), "#"));
    if (circled) {
        showChoice(p, t3[3].text(),
                   {{"正方形", "形状_正方形"}, {"ほぼ正方形", "形状_ほぼ正方形"}, {"長方形", "形状_長方形"}, {"ほぼ長方形", "形状_ほぼ長方形"},
                    {"台形", "形状_台形"}, {"ほぼ台形", "形状_ほぼ台形"}, {"不整形", "形状_不整形"}, {"ほぼ整形", "形状_ほぼ整形"}});
        showChoice(p, t3[4].text(),
                   {{"角地", "接面状況_角地"}, {"準角地", "接面状況_準角地"}, {"二方路", "接面状況_二方路"}, {"三方路", "接面状況_三方路"},
                    {"四方路", "接面状況_四方路"}, {"中間画地", "接面状況_中間画地"}});
    } else {
        p.set("T_形状", t3[3].text());
        p.set("T_接面関係", t3[4].text());
    }
    // Direction and paving alternate in the text boxes, so side k reads 5 + 2k and 6 + 2k, while
    // the distance is in number box 8 + k. For the third side that is 9, 10 and 10.
    for (int k = 0; k < 3; ++k) {
        const std::string r = std::to_string(k + 1);
        p.set("T_接面状況_方位" + r, t3[5 + 2 * k].text());
        p.set("N_接面状況_距離" + r, num(m3[8 + k].value(), "0.0"));
        // The mark names are temporary strings, and c_str stays valid because temporaries live to
        // the end of the whole showChoice statement. Storing the choices in a variable first would
        // leave dangling pointers.
        if (circled)
            showChoice(p, t3[6 + 2 * k].text(),
                       {{"舗装", ("接面状況_舗装" + r).c_str()}, {"未舗装", ("接面状況_未舗装" + r).c_str()}});
        else
            p.set("T_接面舗装" + r, PRINT_V7::BlankIfNone(t3[6 + 2 * k].text()));
    }
    p.set("T_接面状況_その他", t3[11].text());
    if (circled) {
        // Different wordings of one zone lead to the same mark: 非線引区域, 非線引都市計画区域 and 未線引都市計画区域 all
        // show 区域区分_非線引区域.
        showChoice(p, t3[12].text(),
                   {{"市街化区域", "区域区分_市街化区域"}, {"市街化調整区域", "区域区分_市街化調整区域"},
                    {"非線引区域", "区域区分_非線引区域"}, {"非線引都市計画区域", "区域区分_非線引区域"},
                    {"未線引都市計画区域", "区域区分_非線引区域"}, {"準都計", "区域区分_準都計"},
                    {"準都市計画区域", "区域区分_準都計"}, {"都計外", "区域区分_都計外"}, {"都市計画区域外", "区域区分_都計外"}});
        // 無 is listed twice on purpose of the output: it needs both the label and its circle, and
        // showChoice applies every entry that matches.
        showChoice(p, t3[13].text(),
                   {{"１低専", "用途地域_１低専"}, {"２低専", "用途地域_２低専"}, {"１中専", "用途地域_１中専"},
                    {"２中専", "用途地域_２中専"}, {"１住居", "用途地域_１住居"}, {"２住居", "用途地域_２住居"},
                    {"準住居", "用途地域_準住居"}, {"近商", "用途地域_近商"}, {"商業", "用途地域_商業"},
                    {"工専", "用途地域_工専"}, {"工業", "用途地域_工業"}, {"準工", "用途地域_準工"},
                    {"田園住", "用途地域_田園住"}, {"無", "Lab記載無し"}, {"無", "用途地域_記載無し"}});
    } else {
        p.set("T_区域区分", t3[12].text());
        p.set("T_用途地域", t3[13].text());
    }
    // Four pairs of neighbouring texts, 14 and 15 up to 20 and 21, each give one item. Box 22 is
    // already the fire zone.
    for (int k = 0; k < 4; ++k)
        p.set("T_その他の地域・地区等" + std::to_string(k + 1),
              PRINT_V7::OtherOrValue(t3[14 + 2 * k].text(), t3[15 + 2 * k].text()));
    p.set("N_建蔽率_指定", num(m3[11].value(), "#"));
    p.set("N_建蔽率_基準", num(m3[12].value(), "#"));
    p.set("N_容積率_指定", num(m3[13].value(), "#"));
    p.set("N_容積率_基準", num(m3[14].value(), "#"));
    if (circled)
        showChoice(p, t3[22].text(),
                   {{"防火", "防火地域_防火"}, {"準防火", "防火地域_準防火"}, {"準防", "防火地域_準防火"},
                    {"無", "防火地域_無指定"}, {"無指定", "防火地域_無指定"}});
    else
        p.set("T_防火地域", t3[22].text());
    p.set("T_その他特記事項", t3[23].text());
    // Drawn after every item is set, since the layer takes the items as they are at that moment.
    p01Quietly([&] { MduPrint_V7::DrawLayer(p.page, "レイヤ1", 0, 0, 0); });
}

// The 78 marks of the circled second page.
const std::vector<std::string>& secondPageMarks() {
    // Built once, on the first call, and returned by reference from then on. The names have to
    // equal those that fillSecondPage passes to show, letter for letter; a mark missing here would
    // not be hidden before the page is filled.
    static const std::vector<std::string> marks = [] {
        std::vector<std::string> m = {"前面道路_接面道路なし", "歩道の状態_有", "歩道の状態_無", "舗装の状態_アスファルト",
                                      "舗装の状態_コンクリート", "舗装の状態_未舗装", "系統連続性_良", "系統連続性_否",
                                      "系統連続性_普通", "系統連続性_行き止まり"};
        for (const char* g : {"日照", "地質", "眺望"})
            for (const char* w : {"良", "否", "普通"}) m.push_back(std::string(g) + "_" + w);
        for (const char* w : {"水道", "専用水道", "引込可", "無"}) m.push_back(std::string("水道_") + w);
        for (const char* w : {"処理区域内", "処理区域外", "無"}) m.push_back(std::string("公共下水道_") + w);
        for (const char* w : {"有", "引込可", "無"}) m.push_back(std::string("ガス_") + w);
        for (const char* w : {"等高", "高低差", "高", "低"}) m.push_back(std::string("高低差_") + w);
        for (const char* w : {"有", "無"}) m.push_back(std::string("傾斜度_") + w);
        for (const char* w : {"正方形", "ほぼ正方形", "長方形", "ほぼ長方形", "台形", "ほぼ台形", "不整形", "ほぼ整形"})
            m.push_back(std::string("形状_") + w);
        for (const char* w : {"角地", "準角地", "二方路", "三方路", "四方路", "中間画地"}) m.push_back(std::string("接面状況_") + w);
        for (int k = 1; k <= 3; ++k) {
            m.push_back("接面状況_舗装" + std::to_string(k));
            m.push_back("接面状況_未舗装" + std::to_string(k));
        }
        for (const char* w : {"市街化区域", "市街化調整区域", "非線引区域", "準都計", "都計外"}) m.push_back(std::string("区域区分_") + w);
        for (const char* w : {"１低専", "２低専", "１中専", "２中専", "１住居", "２住居", "準住居", "近商", "商業", "工専", "工業",
                              "準工"})
            m.push_back(std::string("用途地域_") + w);
        m.push_back("Lab記載無し");
        m.push_back("用途地域_記載無し");
        m.push_back("用途地域_田園住");
        for (const char* w : {"防火", "準防火", "無指定"}) m.push_back(std::string("防火地域_") + w);
        return m;
    }();
    return marks;
}

}  // namespace

// The text layout has no marks to hide, so the page is filled straight after opening.
// fillSecondPage also draws the layer.
void Qv_SO_Z01_P01::PRN_01_2(bool duplex) {
    std::unique_ptr<report::Page> page = openPage("QvCrd_Z1_2_A4T_H31SO.crf", duplex);
    MduPrint_V7::SetDefaultPageFont(page);
    PageItems p{page, &written_};
    fillSecondPage(p, card(), SSCheck9.value() == 1, false);
    endPage(page);
}

void Qv_SO_Z01_P01::PRN_01_5_Cla(std::unique_ptr<report::Page>& page) {
    PageItems p{page, &written_};
    for (const auto& m : secondPageMarks()) p.show(m, false);
}

void Qv_SO_Z01_P01::PRN_01_5(bool duplex) {
    std::unique_ptr<report::Page> page = openPage("QvCrd_Z1_2_A4M_H31SO.crf", duplex);
    // Hides all marks before fillSecondPage shows the matching ones; the other order would leave
    // the page without circles.
    PRN_01_5_Cla(page);
    MduPrint_V7::SetDefaultPageFont(page);
    PageItems p{page, &written_};
    fillSecondPage(p, card(), SSCheck9.value() == 1, true);
    endPage(page);
}

// The map page. It shares the header code with the card page through the prefix "2", then adds
// scales, remarks, permit numbers and the images before any layer is drawn.
void Qv_SO_Z01_P01::PRN_01_3(bool duplex) {
    std::unique_ptr<report::Page> page = openPage("QvCrd_Z1_3_A4T_H27KO.crf", duplex);
    p01Quietly([&] { MduPrint_V7::SetPageFont(page, 300, 300); });
    PageItems p{page, &written_};
    Qv_SO_Z01& c = card();
    fillCardHeader(p, c, SSCheck10.value() == 1, SSCheck1.value() == 1, "2");
    // The box is worded as a negative, so the author is printed unless it is ticked. The scales
    // below work the same way; a suppressed item is not written at all.
    if (SSCheck17.value() != 1) p.set("T2_作成者", c.ImT_Z01_1[3].text());
    p.set("T2_所在及び地番", locationText(c, SSCheck1.value() == 1));
    if (SSCheck4.value() != 1) {
        p.set("N2_位置図_縮尺", num(c.ImN_Z01_3[15].value(), "#,###"));
        p.set("N2_地形図_縮尺", num(c.ImN_Z01_3[16].value(), "#,###"));
    }
    p.set("備考", c.ImT_Z01_3[24].text());
    // Both permit items take the same text from the form; the two boxes only decide under which
    // picture it appears.
    if (SSCheck11.value() == 1) p.set("許諾番号", ImText1[0].text());
    if (SSCheck20.value() == 1) p.set("許諾番号2", ImText1[0].text());
    p01Quietly([&] {
        // The images are found by the case's name and number, and they must be in place before the
        // layers are drawn. If this step throws, the page still prints with its texts.
        SO_JRI_PRN::SetMapImages(page, SSCheck3.value() == 1, "造成", c.ImT_Z01_1[0].text(), c.ImN_Z01_1[0].value(), 0);
    });
    // The map symbols' layers print as SetMapImages left them.
    for (const char* layer : {"レイヤ1", "方位", "図面記号", "図面記号2"})
        p01Quietly([&] { MduPrint_V7::DrawLayer(page, layer, 0, 0, 0); });
    endPage(page);
}
