/*
 * Runs the window of a tax-office document from opening to hand-over, with its tool bar, pick
 * lists, stored page and printing. onLoad resets the state and makes a missing database,
 * onActivate calls firstActivation once, onQueryUnload saves and can keep the window open, and
 * onUnload hands over to the next window. Values go from DATA_GET into the controls and back
 * through screenValues to saveDocument, which leaves out what still equals the snapshot asShown_.
 * A jump to another document leaves its target and a pending flag in core::openFile() and then
 * unloads, so it passes through the same save.
 */
#include "opinion/document_frame.h"

#include <algorithm>
#include <exception>

#include "output/frm_msg_list.h"
#include "output/print_target.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/kelmar_text.h"
#include "store/creator.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "masters/commands.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "opinion/document_print.h"
#include "output/print_rehearsal.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/sheet_series.h"

namespace opinion {

namespace {

// The font of a document's figures.
constexpr const char* kFigureFont = "ＭＳ ゴシック";
constexpr double kFigureSize = 11;

// The ids are the tool ids, and the codes are what jumpTo puts into PageJumpTarget.
// DocumentCodeOfTool returns 0 for an id not listed here and ToolCommand tests for that, so no
// entry may have code 0.
const std::vector<DocumentJump> kJumps = {
    {"ID_鑑定評価等送付書", "鑑定評価等送付書", 1},
    {"ID_概報評価額調書(一般の標準地)", "概報評価額調書(一般の標準地)", 21},
    {"ID_概報評価額調書(大規模工場用地)", "概報評価額調書(大規模工場用地)", 22},
    {"ID_概報評価額調書(ゴルフ場用地等)", "概報評価額調書(ゴルフ場用地等)", 23},
    {"ID_鑑定標準地の価格一覧表", "鑑定標準地の価格一覧表", 3},
    {"ID_精通者意見価格調書(宅地用)の評定根基等明細書", "精通者意見価格調書(宅地用)の評定根基等明細書", 4},
    {"ID_署の最高標準地の精通者意見価格の評定理由", "署の最高標準宅地等の精通者意見価格の評定理由", 5},
    {"ID_署管内の地価動向等調査書", "署管内の地価動向等調査書", 6},
    {"ID_署管内の借地権割合の調査書", "署管内の借地権割合の調査書", 7},
    {"ID_精通者意見価格調書(宅地用)", "精通者意見価格調書(宅地用)", 8},
    {"ID_評定根基等明細書・意見価格調書", "評定根基等明細書・意見価格調書", 25},
    {"ID_地価公示標準地等の借地権割合（価格）の評定根拠", "地価公示標準地等の借地権割合（価格）の評定根拠", 26},
};

constexpr int kEnter = 13;

}  // namespace

const std::vector<DocumentJump>& TaxOfficeDocumentJumps() { return kJumps; }

int DocumentCodeOfTool(const std::string& id) {
    for (const auto& j : kJumps)
        if (id == j.id) return j.code;
    return 0;
}

std::vector<std::string> DocumentMenuIds() {
    std::vector<std::string> ids;
    for (const auto& j : kJumps) ids.push_back(j.id);
    return ids;
}

// The window name also names the database: a window called X keeps its values in X.MDB. The hooks
// of derived documents are called from the handlers set here and not from the constructor body,
// where their overrides would not yet be in force.
TaxOfficeDocument::TaxOfficeDocument(std::string windowName, std::string caption)
    : Form(windowName, std::move(caption)), windowName_(windowName), databaseFile_(windowName + ".MDB") {
    setSize(15000, 10000);
    SSActiveToolBars1.onCommand = [this](const std::string& id) { ToolCommand(id); };
    ImText1.onGotFocus([this](int i) { onTextFocus(i); });
    ImText1.onDblClick([this](int i) {
        auto it = picks_.find(i);
        if (it == picks_.end()) {
            HidePickList();
            return;
        }
        KELMAR::RegisterMasterText(it->second.list, ImText1[i].text());
        if (picker_) picker_->GET_MST(it->second.list);
    });
    ImText1.onKeyPress([this](int i, int& k) { onKeyPressed(ImText1[i], k); });
    ImNumber1.onKeyPress([this](int i, int& k) { onKeyPressed(ImNumber1[i], k); });
    ImNumber1.onGotFocus([this](int) { HidePickList(); });
    Check1.onGotFocus([this](int) { HidePickList(); });
    Check1.onClick([this](int) { HidePickList(); });
    Option1.onGotFocus([this](int) { HidePickList(); });

    onLoad = [this] {
        // The figures stand in their font from the first layout on, so the window opens as large
        // as they need rather than growing once shown.
        for (int i = 0; i <= Bounds.numbers; ++i)
            if (ImNumber1.exists(i)) ImNumber1[i].setFont(kFigureFont, kFigureSize, false);
        ListTargetIndex = -1;
        // A document opened afresh names what it would print blank at its first print again.
        frmMsgList::ForgetFindings(name());
        picker_ = std::make_unique<masters::ui::frmListBox>();
        picker_->Load();
        picker_->ListEnter = [this](const std::string& t) { pr_fmListBox_ListEnter(t); };
        KELMAR::DisableNumberSpins(*this);
        try {
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 0);
        } catch (const std::exception&) {
            // A missing file list leaves the title line as it was.
        }
        try {
            // DATA_GET and saveDocument open this file. If it cannot be made the window still
            // opens, and DATA_GET leaves the page at its defaults.
            if (!QvGlobal::FileExists(databasePath())) SOU_SOUZO::CreateDocumentDatabase(windowName_, databasePath()).close();
        } catch (const std::exception& e) {
            forms::MsgBox(databaseFile_ + " を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        }
        auto& o = core::openFile();
        o.CurrentSheetName = windowName_;
        o.SheetReturnFlag = 0;
        // Stays 0 until firstActivation has run, which keeps onQueryUnload from saving controls
        // that have not been filled yet.
        ScreenActivated = 0;
        SkipSaveOnUnload = false;
        // A document whose window the program does not register stays in the menu, not offered.
        for (const auto& j : kJumps) {
            const auto* doc = SOU_SOUZO::TaxOfficeDocumentByNumber(j.code);
            if (SSActiveToolBars1.hasTool(j.id))
                SSActiveToolBars1.setToolEnabled(j.id, doc && SOU_SOUZO::IsWindowBuilt(doc->window));
        }
    };
    onActivate = [this] {
        if (ScreenActivated != 0) return;
        auto& o = core::openFile();
        firstActivation();
        if (o.PageJumpPending == 1) o.PageJumpPending = 0;
        // firstActivation may itself close the window; onUnload has then set ScreenActivated back
        // to 0, and it must stay so.
        if (isLoaded()) ScreenActivated = 1;
    };
    onQueryUnload = [this](bool& cancel, int) {
        // An edit still open in a control has to reach its value before saveDocument reads it.
        commitEdits();
        if (SkipSaveOnUnload || ScreenActivated == 0) return;
        beforeUnload();
        if (!saveDocument()) {
            // Nothing typed is lost: the window stays open and no switch is pending any more.
            cancel = true;
            core::openFile().PageJumpPending = 0;
        }
    };
    onUnload = [this] {
        HidePickList();
        if (picker_) {
            try {
                if (picker_->isLoaded()) picker_->Unload();
            } catch (const std::exception&) {
                // A pick list that will not go is released with the window.
            }
        }
        ScreenActivated = 0;
        handOver();
    };
}

void TaxOfficeDocument::handOver() { SOU_SOUZO::NavigateTaxOfficeDocuments(core::openFile().PageJumpTarget); }

TaxOfficeDocument::~TaxOfficeDocument() = default;

std::string TaxOfficeDocument::databasePath() const { return store::valuationFilePath(databaseFile_); }

// Places the document's own tools before 印刷開始 (printLast) or after プレビュー. A pair of empty strings
// is a separator, put between the own tools and the print group.
void TaxOfficeDocument::addDocumentBar(const std::vector<std::pair<std::string, std::string>>& own, bool printLast) {
    BarLayout bar;
    std::vector<std::pair<std::string, std::string>> tools = own;
    if (printLast) {
        if (!own.empty()) tools.push_back({"", ""});
        bar.before = tools;
    } else {
        tools.insert(tools.begin(), {"", ""});
        bar.after = tools;
    }
    addDocumentBar(bar);
}

void TaxOfficeDocument::addDocumentBar(const BarLayout& bar) {
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_用紙設定", "印刷設定");
    tb.addTool("ID_印刷開始", "印刷開始");
    tb.addTool("ID_PDF出力", "PDF出力");
    tb.addTool("ID_プレビュー", "プレビュー");
    for (const auto& [id, caption] : bar.fileTools) tb.addTool(id, caption);
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", bar.fileMenu);
    std::vector<std::string> menus{"ID_ﾌｧｲﾙ"};
    if (bar.documentMenu) {
        for (const auto& j : kJumps) tb.addTool(j.id, j.caption);
        tb.addMenu("ID_ﾒﾆｭｰ", "ﾒﾆｭｰ(&M)", DocumentMenuIds());
        menus.push_back("ID_ﾒﾆｭｰ");
    }
    std::vector<std::string> buttons{"ID_戻る", "", "ID_用紙設定", ""};
    auto own = [&](const std::vector<std::pair<std::string, std::string>>& tools) {
        for (const auto& [id, caption] : tools) {
            if (!id.empty()) tb.addTool(id, caption);
            buttons.push_back(id);
        }
    };
    own(bar.before);
    for (const char* id : {"ID_印刷開始", "", "ID_PDF出力", "", "ID_プレビュー"}) buttons.push_back(id);
    own(bar.after);
    for (const auto& m : bar.menus) {
        tb.addMenu(m.id, m.caption, m.ids);
        menus.push_back(m.id);
    }
    tb.addBand("menu", menus, true);
    tb.addBand("buttons", buttons);
}

// Keyed by the control's address, so both controls must stay in place as long as keys are handled.
// A second call for the same control replaces its successor.
void TaxOfficeDocument::setEnterNext(forms::Control& from, forms::Control& to) { enterNext_[&from] = &to; }

void TaxOfficeDocument::setPickList(int box, int list, forms::Control* next, PickTrim trim) {
    picks_[box] = Pick{list, next, trim};
}

void TaxOfficeDocument::onKeyPressed(forms::Control& c, int& key) {
    if (key != kEnter) return;
    auto it = enterNext_.find(&c);
    if (it == enterNext_.end()) return;
    // Zeroing the key swallows Enter, so that the control does not act on it as well. Without a
    // registered successor the key passes through unchanged.
    key = 0;
    QvGlobal::FocusControl(*this, *it->second);
}

void TaxOfficeDocument::onTextFocus(int index) {
    // The box's list is open already; one put away meanwhile (the focus went elsewhere) opens again.
    if (ListTargetIndex == index && picker_ && picker_->isVisible()) return;
    HidePickList();
    auto it = picks_.find(index);
    if (it == picks_.end() || !picker_) return;
    picker_->SetPos(ImText1[index], false);
    // Set after HidePickList, which resets it to -1, and before the list is filled, because
    // pr_fmListBox_ListEnter finds the box to write by this index.
    ListTargetIndex = index;
    picker_->GET_MST(it->second.list);
}

void TaxOfficeDocument::HidePickList() {
    ListTargetIndex = -1;
    if (picker_ && picker_->isLoaded()) picker_->Hide();
}

// Writes the chosen entry into the box the list was opened for. After HidePickList the index is
// -1, which normally matches no pick list, so a late choice changes no box.
void TaxOfficeDocument::pr_fmListBox_ListEnter(const std::string& text) {
    auto it = picks_.find(ListTargetIndex);
    if (it == picks_.end()) {
        HidePickList();
        return;
    }
    const int box = ListTargetIndex;
    const PickTrim trim = it->second.trim;
    ImText1[box].setText(trim == PickTrim::Both       ? KELMAR::TrimBlanks(text)
                         : trim == PickTrim::Trailing ? KELMAR::TrimTrailingBlanks(text)
                                                      : text);
    if (it->second.next) QvGlobal::FocusControl(*this, *it->second.next);
}

// The sentence request of the documents (SentenceSetKey, SentenceTargetForm, SentenceTargetIndex,
// SentenceMaxLength, SentenceText, SentenceBoxWidth, SentenceBoxHeight) is the sentence window's
// own request, masters::sentencePick().
void TaxOfficeDocument::OpenSentenceWindow(const std::string& key, int box, int maxLength) {
    HidePickList();
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

// Target and flag must be set before Unload, since onUnload reads the target. If the save fails,
// onQueryUnload clears the flag and the window stays.
void TaxOfficeDocument::jumpTo(int code) {
    auto& o = core::openFile();
    o.PageJumpTarget = static_cast<std::int16_t>(code);
    o.PageJumpPending = 1;
    Unload();
}

void TaxOfficeDocument::ToolCommand(const std::string& id) {
    // A document that onLoad disabled because its window is not built is refused here too,
    // whichever way the command arrives.
    if (SSActiveToolBars1.hasTool(id) && !SSActiveToolBars1.toolEnabled(id)) return;
    if (id == "ID_戻る") {
        auto& o = core::openFile();
        o.PageJumpPending = 0;
        Unload();
    } else if (const int code = DocumentCodeOfTool(id)) {
        jumpTo(code);
    } else if (id == "ID_用紙設定") {
        PrinterOpt::ShowFor(windowName_);
    } else if (id == "ID_印刷開始") {
        // Held through the question and the printing, for the same reason as in the preview branch
        // below.
        RunGuard run(*this);
        if (!output::PrinterOrCommands(caption(), [this] { PrintDocument(2); }, [this] { PrintDocument(3); })) return;
        if (forms::MsgBox("印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) PrintDocument(1);
    } else if (id == "ID_プレビュー" || id == "ID_PDF出力") {
        // The output lets events through as it writes its pages: the window's commands (戻る above
        // all) wait until it is done and its last question answered.
        RunGuard run(*this);
        PrintDocument(id == "ID_プレビュー" ? 2 : 3);
    } else {
        documentCommand(id);
    }
}

// ToolCommand passes 1 to print, 2 to preview and 3 to write a PDF. printPages runs twice, first
// in rehearsal and then for output, so an override must give the same pages both times and not use
// up state in the first run.
void TaxOfficeDocument::PrintDocument(int mode) {
    commitEdits();
    if (!readyToPrint()) return;
    std::vector<BlankBox> blanks = blanksBeforePrint();
    // A text stored longer than its box takes (a file from elsewhere) is held whole; the print
    // prints what the box of the paper holds of it.
    for (auto& box : ImText1)
        if (box.holdsBeyondLimit()) {
            // A box without an entry in TextNames is reported as 文章. The limit is halved for the
            // message: a maxLength of 80 is given as 40.
            auto name = TextNames.find(box.index());
            blanks.push_back({caption(), StoredBeyondItsBox(name == TextNames.end() ? "文章" : name->second, box.text(),
                                                            box.maxLength() / 2)});
        }
    // What the print itself would leave blank, from its pages' templates: the pages made once
    // without output.
    {
        // The inner block ends the rehearsal before the real run; were it still alive, the pages
        // below would again be made without output.
        MduPrint_V7::Rehearsal rehearsal;
        printPages(mode);
        for (auto& f : MduPrint_V7::RehearsalFindings(rehearsal, caption())) {
            const BlankBox b{f.key, f.message};
            // blanksBeforePrint may have reported the same gap, so a finding with equal key and
            // message is not added again.
            if (std::none_of(blanks.begin(), blanks.end(),
                             [&](const BlankBox& o) { return o.key == b.key && o.message == b.message; }))
                blanks.push_back(b);
        }
    }
    if (!ConfirmBlanks(*this, blanks)) return;
    MduPrint_V7::CheckedOutput checked;
    printPages(mode);
}

std::string TaxOfficeDocument::boxName(const forms::Control& c) const {
    if (c.name() == "ImText1")
        if (auto name = TextNames.find(c.index()); name != TextNames.end()) return name->second;
    return Form::boxName(c);
}

std::string TaxOfficeDocument::heldBeyondNote() const {
    return "印刷では、欄に入る文字数までを印刷します（残りは印刷されません）。全文を印刷に載せるには、その文字数まで文を縮めてください。";
}

// Control indexes may have gaps, hence the exists() checks up to each bound. setDefaults comes
// last because the clearing before it would wipe what it sets.
void TaxOfficeDocument::DATA_CLA(int) {
    for (int i = 0; i <= Bounds.texts; ++i)
        if (ImText1.exists(i)) ImText1[i].setText("");
    for (int i = 0; i <= Bounds.numbers; ++i)
        if (ImNumber1.exists(i)) {
            ImNumber1[i].setValue(0.0);
            ImNumber1[i].setFont(kFigureFont, kFigureSize, false);
        }
    for (int i = 0; i <= Bounds.checks; ++i)
        if (Check1.exists(i)) Check1[i].setValue(0);
    for (int i = 0; i <= Bounds.options; ++i)
        if (Option1.exists(i)) Option1[i].setValue(false);
    for (auto& c : Combo1) c.setText("");
    setDefaults();
}

void TaxOfficeDocument::DATA_GET() {
    Loading quiet(*this);
    // Dropped before anything can fail: if the load stops early, saveDocument finds no snapshot of
    // an earlier load to compare with and writes the whole screen.
    asShown_.reset();
    DATA_CLA(0);
    if (!QvGlobal::FileExists(databasePath())) return;
    const double page = currentPage();
    dao::Database db = dao::Database::open(databasePath());
    const store::DocumentValues v = store::loadDocumentPage(db, page);
    db.close();
    // A missing record and a stored null look alike here. Numbers then keep what DATA_CLA and
    // setDefaults left, while a check box below is unticked whatever its default.
    auto num = [](const auto& m, store::ValueKey k) -> std::optional<double> {
        auto it = m.find(k);
        if (it == m.end() || !it->second) return std::nullopt;
        return *it->second;
    };
    for (int i = 0; i <= Bounds.numbers; ++i)
        if (ImNumber1.exists(i))
            if (auto x = num(v.numbers, {page, double(i)})) ImNumber1[i].setValue(*x);
    for (int i = 0; i <= Bounds.texts; ++i) {
        if (!ImText1.exists(i)) continue;
        const auto& m = LongText(i) ? v.memos : v.texts;
        auto it = m.find({page, double(i)});
        // No record keeps the default text; a record holding null empties the box.
        if (it == m.end()) continue;
        ImText1[i].setText(it->second.value_or(""));
    }
    for (auto& c : Combo1) {
        // Combo texts share the texts map at 100 plus their index, so combo 3 is stored under 103.
        // screenValues uses the same offset, and a short text box must keep an index below 100 to
        // stay clear of these keys.
        auto it = v.texts.find({page, double(100 + c.index())});
        if (it != v.texts.end()) c.setText(it->second.value_or(""));
    }
    for (int i = 0; i <= Bounds.checks; ++i)
        if (Check1.exists(i)) Check1[i].setValue(num(v.checks, {page, double(i)}).value_or(0) == 1 ? 1 : 0);
    for (int i = 0; i <= Bounds.options; ++i)
        if (Option1.exists(i) && num(v.options, {page, double(i)}).value_or(0) == 1) Option1[i].setValue(true);
    // The snapshot is taken before afterLoad, so values that afterLoad changes on screen count as
    // edits and are saved.
    asShown_ = std::make_unique<store::DocumentValues>(store::shownOfStored(screenValues(), v));
    asShownPage_ = page;
    afterLoad();
}

// Builds the same keys that DATA_GET reads; a key changed in one must be changed in the other, or
// stored values stop coming back.
store::DocumentValues TaxOfficeDocument::screenValues() {
    const double page = currentPage();
    store::DocumentValues v;
    for (int i = 0; i <= Bounds.numbers; ++i)
        if (ImNumber1.exists(i)) v.numbers[{page, double(i)}] = ImNumber1[i].value();
    for (int i = 0; i <= Bounds.texts; ++i)
        if (ImText1.exists(i)) (LongText(i) ? v.memos : v.texts)[{page, double(i)}] = ImText1[i].text();
    for (auto& c : Combo1) v.texts[{page, double(100 + c.index())}] = c.text();
    for (int i = 0; i <= Bounds.checks; ++i)
        if (Check1.exists(i)) v.checks[{page, double(i)}] = Check1[i].checked() ? 1.0 : 0.0;
    for (int i = 0; i <= Bounds.options; ++i)
        if (Option1.exists(i)) v.options[{page, double(i)}] = Option1[i].value() ? 1.0 : 0.0;
    return v;
}

bool TaxOfficeDocument::saveDocument() {
    const double page = currentPage();
    store::DocumentValues v = screenValues();
    // The snapshot holds for one page. On that page unchanged values drop out of v; on another
    // page, or without a snapshot, everything on screen is written.
    if (asShown_ && page == asShownPage_) store::dropUnchanged(v, *asShown_);
    try {
        dao::Database db = dao::Database::open(databasePath());
        store::saveDocumentPage(db, page, v);
        db.close();
        // Brought up to date after the write has succeeded, so a failed save leaves the changes to
        // be written at the next attempt.
        if (asShown_ && page == asShownPage_) store::noteWritten(*asShown_, v);
    } catch (const std::exception& e) {
        forms::MsgBox(databaseFile_ + " に保存できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

}  // namespace opinion
