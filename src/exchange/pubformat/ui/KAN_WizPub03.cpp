/*
 * Runs a three-step wizard that lists adopted cases, writes a history file from the marked rows
 * and copies it to a chosen folder. Prepare fills the appraiser boxes from the ini file and lays
 * out the grid, and the first activation then shows step 0, whose entry loads the list. The run
 * goes from runJob through RIREKI_MAKE and JIREI_PRF to FD_COPY, and copying starts only if
 * writing reported no failure and no stop was requested. Column 1 of the grid holds the marks that
 * the checks, the count and the run rely on, while runFailed_ and writtenRows_ carry the writer's
 * outcome to the later stages.
 */
#include "exchange/pubformat/ui/KAN_WizPub03.h"

#include <cstdio>
#include <ctime>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "core/base/window_pos.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/delivery.h"
#include "exchange/pubformat/ui/history_records.h"
#include "masters/db_access.h"
#include "output/grid_print.h"
#include "output/print_target.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace exchange::pubformat::ui {


namespace {

forms::FormRegistration<KAN_WizPub03> registrationOfKAN_WizPub03("KAN_WizPub03");

const char* const kHistoryTitle = "履歴管理情報作成ウィザード";

// Anything in column 1 except empty text, "0" or "False" counts as a mark, so both "1" and "True"
// do.
bool historyMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

}  // namespace

KAN_WizPub03::KAN_WizPub03()
    : StepWizard("KAN_WizPub03", kHistoryTitle,
                 {"作成したいデータに印を付けます。", "作成先（フォルダ等）の場所を指定します。", "準備完了！"}) {
    setSize(11760, 9390);
    lblTitle[0].setCaption("履歴管理情報作成");
    lblTitle[1].setCaption("　(2025年度形式)");
    lblBanner.add(0).setCaption(std::string("<") + kHistoryFileName + ">");
    lblBanner.add(1).setCaption("※評価書で採用している事例情報が表示されます。　評価員名が空欄の場合は、規定情報設定を確認してください。");
    SSActiveToolBars1.addTool("ID_戻る", "戻る");
    SSActiveToolBars1.addBand("標準", {"ID_戻る"});
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        // Ignored during a run, because the writer's callbacks use this form's controls.
        if (id == "ID_戻る" && !running()) close();
    };

    // STEP 1: the history list and its tools.
    const std::pair<int, const char*> buttons[] = {{0, "全On"}, {1, "全Off"}, {5, "評価員On"}, {10, "ログ番号On"}};
    // The indexes have gaps and must match the cases of the CSCmdBtn1.onClick switch; a button
    // without a case there does nothing.
    for (const auto& [i, caption] : buttons) {
        CSCmdBtn1.add(i).setCaption(caption);
        CSCmdBtn1[i].setParent(&PanWiz[0]);
    }
    cmdPrintSpd.setCaption("印刷");
    lblPrintNote.setCaption("※この印刷物は提出用ではありません。");
    lblBox.add(0).setCaption("県コード");
    lblBox.add(1).setCaption("評価員");
    lblBox.add(2).setCaption("※注意　閲覧者が、本人若しくは空欄（独自事例）＝ＯＫ　　他人の場合＝ＮＧ");
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setVisible(false);
    lblBox[0].setVisible(false);
    ImNumber1.add(2).setFormat("#0");
    ImNumber1[2].setRange(0, 999999);
    ImNumber1[2].setSize(1000, 0);
    ImText1.add(0).setMaxLength(20);
    ImText1[0].setSize(2400, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdPrintSpd, &lblPrintNote, &lblBox[0], &ImNumber1[0], &lblBox[1],
                                                                     &ImNumber1[2], &ImText1[0], &lblBox[2], &vaSpread1})
        c->setParent(&PanWiz[0]);

    // STEP 2: destination and copies.
    SetUpDestinationStep(*this, PanWiz[1], ImTxtDrive, lblDest, cmdRef, cmdExp, ImNumber1.add(1));
    // Must follow the setup above: the layout indexes ImNumber1[1], which is added only in the
    // SetUpDestinationStep call.
    buildLayout();

    // STEP_CHECK shows its own message when it refuses. On the last step, n = 2 of 3, the button
    // does nothing.
    CmdNext.onClick = [this] {
        const int n = currentStep();
        if (n < stepCount() - 1 && STEP_CHECK(n)) ShowStep(n + 1);
    };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        // All On is no plain column fill: it passes the appraiser's code and name on, so rows can
        // be chosen by them.
        case 0: MarkOwnBrowsedRows(); break;
        case 1: KELMAR::SetCheckColumn(vaSpread1, 2, 1); break;
        case 5: markAppraiserRows(); break;
        case 10: MarkLoggedRows(vaSpread1, appraiser(), appraiserName()); break;
        default: break;
        }
    });
    cmdPrintSpd.onClick = [this] { PrintHistoryList(); };
    vaSpread1.onCellClick = [this](int col, int row) { gridClick(col, row); };
    vaSpread1.onButtonClicked = [this](int col, int row, bool down) { markClicked(col, row, down); };
    // Remembers the row being left as the start of a later Shift range. Moving from row 3 to row 8
    // sets the anchor to 3; with Shift held, or when either row is the header (0), it stays as it
    // was.
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (row >= 1 && newRow >= 1 && row != newRow && !forms::ShiftPressed()) anchorRow_ = row;
    };
    onActivate = [this] {
        // Activation can happen again whenever the window regains focus; without this guard the
        // wizard would jump back to step 0 and reload the list, losing the user's place.
        if (activated_) return;
        const std::string last = reading::readerRightTrimmed(KELMAR::LoadLastDrive());
        if (!last.empty()) ImTxtDrive.setText(last);
        activated_ = true;
        const double pref = dao::vbVal(KELMAR::ReadKelmarIni("KenCode", ""));
        if (pref != 0) ImNumber1[0].setValue(pref);
        STEP_DISP(0);
    };
    onUnload = [this] { unloadWizard(); };
}

KAN_WizPub03::~KAN_WizPub03() = default;

void KAN_WizPub03::buildLayout() {
    row({&SSActiveToolBars1});
    row({&lblStep[0]}, &PanWiz[0]);
    row({&lblBox[1], &ImNumber1[2], &ImText1[0], &lblBox[0], &ImNumber1[0], forms::stretch()}, &PanWiz[0]);
    row({&lblBox[2]}, &PanWiz[0]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[5], &CSCmdBtn1[10], forms::stretch(), &cmdPrintSpd, &lblPrintNote}, &PanWiz[0]);
    row({&vaSpread1}, &PanWiz[0]);
    // Works on the row added last, so it must stay directly after the grid's row; otherwise
    // another row would take the spare height.
    layout(&PanWiz[0]).rows.back().expand = true;
    row({&lblStep[1]}, &PanWiz[1]);
    row({&ImTxtDrive, &lblDest[0], &cmdRef, &cmdExp, forms::stretch()}, &PanWiz[1]);
    row({&lblDest[1]}, &PanWiz[1]);
    row({&lblDest[2], &ImNumber1[1], &lblDest[3], forms::stretch()}, &PanWiz[1]);
    row({&lblStep[2]}, &PanWiz[2]);
    finishLayout();
    // The banner goes on under the title with the file and the note.
    for (int i = 0; i < 2; ++i) {
        lblBanner[i].setParent(&picTitle);
        row({&lblBanner[i]}, &picTitle);
    }
}

void KAN_WizPub03::Disp() {
    Prepare();
    Show(true);
}

void KAN_WizPub03::Prepare() {
    if (!isLoaded()) Load();
    KELMAR::DisableNumberSpins(*this);
    ImNumber1[0].setValue(dao::vbVal(KELMAR::ReadKelmarIni("KenCode", "")));
    // This code decides which rows count as the appraiser's own, so it has to be set before step 0
    // loads and marks the list.
    ImNumber1[2].setValue(dao::vbVal(KELMAR::ReadKelmarIni("HyoukainCode", "")));
    ImText1[0].setText(KELMAR::ReadKelmarIni("HyoukainName", ""));
    MduWnd::RestoreWindowPos(*this);
    cmdPrintSpd.setVisible(true);
    LayoutHistoryGrid();
}

double KAN_WizPub03::appraiser() const { return ImNumber1[2].value(); }

std::string KAN_WizPub03::appraiserName() const { return reading::readerRightTrimmed(ImText1[0].text()); }

// --- steps ---

bool KAN_WizPub03::STEP_CHECK(int n) {
    switch (n) {
    case 0:
        // Row 0 is the header, so rows start at 1. One mark is enough, and an empty list ends at
        // the message.
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (historyMarked(vaSpread1, r)) return true;
        forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
        return false;
    case 1: {
        // Trimmed exactly as in FD_COPY, so the folder tested here is the one copied to.
        const std::string dest = reading::readerRightTrimmed(ImTxtDrive.text());
        if (dest.empty()) {
            forms::MsgBox("作成先（フロッピー）の場所が指定されていません。", forms::vbExclamation);
            return false;
        }
        if (!mdlFileOperaiotn::FolderExists(dest)) {
            forms::MsgBox("作成先（フロッピー）の場所が存在しません。", forms::vbExclamation);
            return false;
        }
        return true;
    }
    default: return true;
    }
}

void KAN_WizPub03::enterStep(int n) {
    // n counts from 0, so n = 0 shows "Step 1/3". The 3 is fixed text and must follow the number
    // of step titles given to StepWizard.
    setCaption(std::string(kHistoryTitle) + "　 Step " + std::to_string(n + 1) + "/3");
    if (n == 0) LOAD_DATA();
}

// --- the list ---

void KAN_WizPub03::LayoutHistoryGrid() {
    // The namespace is spelled out because the member of the same name would hide the free
    // function; the other same-named calls below need it too.
    exchange::pubformat::LayoutHistoryGrid(vaSpread1);
}

void KAN_WizPub03::LoadAdoptedCases() {
    exchange::pubformat::LoadAdoptedCases(vaSpread1, KAN_WizPub01::valuationFolder());
}

// The rows must be loaded before MarkLoggedRows can mark them, and the anchor is reset so that a
// Shift range cannot start from a row of the previous list.
void KAN_WizPub03::LOAD_DATA() {
    LoadAdoptedCases();
    vaSpread1.setActiveCell(1, 0);
    anchorRow_ = 0;
    MarkLoggedRows(vaSpread1, appraiser(), appraiserName());
}

void KAN_WizPub03::MarkOwnBrowsedRows() { exchange::pubformat::MarkOwnBrowsedRows(vaSpread1, appraiser(), appraiserName()); }

void KAN_WizPub03::markAppraiserRows() {
    const double own = appraiser();
    // Compares column 11 as a number, so "007" matches 7. Every row is rewritten, which also
    // clears earlier marks on rows that do not match.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(1, r, dao::vbVal(vaSpread1.GetText(11, r)) == own ? "1" : "0");
}

void KAN_WizPub03::gridClick(int col, int row) {
    // Must run before the filter below, which removes disallowed ticks after they are set. If rows
    // 3 to 6 are ticked and row 5 is not allowed, 3, 4 and 6 remain. The filter covers the whole
    // list, not just the range.
    KELMAR::ShiftClickTicks(vaSpread1, anchorRow_, col, row);
    // A range marked with Shift takes only the rows the rule allows.
    if (col == 1 && forms::ShiftPressed())
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (historyMarked(vaSpread1, r) && !OwnBrowsedRow(vaSpread1, r, appraiser())) vaSpread1.SetText(1, r, "0");
}

void KAN_WizPub03::markClicked(int col, int row, bool down) {
    // A row another appraiser browsed may not be marked; unmarking is always allowed.
    if (col != 1 || !down || row < 1 || row > vaSpread1.MaxRows() || OwnBrowsedRow(vaSpread1, row, appraiser())) return;
    // The mark is taken back before the message opens, so the list is already correct while the
    // user reads it.
    vaSpread1.SetText(1, row, "0");
    forms::MsgBox("現在の評価員以外は選択できません！", forms::vbCritical);
}

void KAN_WizPub03::PrintHistoryList() {
    if (vaSpread1.MaxRows() <= 0) {
        forms::MsgBox("データが存在しません。", forms::vbExclamation);
        return;
    }
    // A PDF's file is asked for after the grid's print check.
    output::ChooseCheckedPrintTarget("表示されている内容を印刷します。よろしいですか？", "データ一覧.pdf",
                                     [this](int mode) { PrintHistoryListTo(mode); });
}

void KAN_WizPub03::PrintHistoryListTo(int mode) {
    output::GridPrintOptions o;
    o.jobName = "データ一覧";
    o.header = std::string(kHistoryTitle) + " － " + "履歴情報";
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char now[32];
    // The text is 19 characters plus the terminator for a four-digit year, which fits the 32-byte
    // buffer.
    std::strftime(now, sizeof now, "%Y/%m/%d %H:%M:%S", &tm);
    o.headerRight = now;
    o.border = o.colHeaders = o.rowHeaders = o.gridLines = true;
    o.marginTop = 1000;
    o.marginBottom = 1000;
    o.marginLeft = 80;
    o.marginRight = 80;
    output::PrintGridSheet(vaSpread1, o, mode);
}

// --- the run ---

void KAN_WizPub03::runJob() {
    // Both results are reset so that a second run in the same window does not inherit the failure
    // or rows of the first.
    runFailed_ = false;
    writtenRows_.clear();
    const double copies = ImNumber1[1].value();
    if (!RIREKI_MAKE() || stopRequested()) return;
    // Fractions are cut and values outside 1 to 99 become one copy: 2.7 gives 2, while 0 and 120
    // give 1.
    FD_COPY(copies >= 1 && copies <= 99 ? static_cast<int>(copies) : 1);
}

void KAN_WizPub03::MAIN_BAN() {
    marked_ = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (historyMarked(vaSpread1, r)) ++marked_;
}

bool KAN_WizPub03::RIREKI_MAKE() {
    // Counted afresh here, since JIREI_PRF hands marked_ to the writer and it must agree with the
    // current marks.
    MAIN_BAN();
    if (marked_ == 0) {
        noteFailure("作成したい事例にチェックして下さい！");
        return false;
    }
    SetStatusText("ただいま、履歴管理情報作成中・・");
    JIREI_PRF(KAN_WizPub01::valuationFolder(), "SO_T01.MDB");
    // JIREI_PRF returns nothing, so runFailed_ is the only sign of failure here. A stop without a
    // failure still returns true, and runJob's stopRequested() test then prevents the copy.
    if (runFailed_) {
        SetStatusText("");
        return false;
    }
    SetStatusText("終了しました。");
    return true;
}

void KAN_WizPub03::JIREI_PRF(const std::string& folder, const std::string& databaseName) {
    HistoryRun run;
    run.list = &vaSpread1;
    run.markedCount = marked_;
    run.appraiser = appraiser();
    run.appraiserName = appraiserName();
    run.status = [this](const std::string& t) { SetStatusText(t); };
    run.progress = [this](int value, int max) {
        // A maximum of 0 is replaced by 1 so that the meter never gets an empty range.
        CSMeter1.setRange(0, max > 0 ? max : 1);
        CSMeter1.setValue(value);
    };
    run.stop = [this] {
        // Lets waiting window events through first, so a click made during writing can be seen by
        // the STOP_CHECK that follows.
        forms::DoEvents();
        return STOP_CHECK();
    };
    const HistoryResult result = exchange::pubformat::JIREI_PRF(folder, databaseName, run);
    // Rows are kept only when no failure was reported, so a failed run never leaves rows that look
    // written.
    writtenRows_ = result.failure.empty() ? result.rows : std::vector<int>{};
    if (result.keptEarlier) noteNotWritten(StoppedFileNote(kHistoryFileName));
    if (!result.failure.empty()) {
        runFailed_ = true;
        noteFailure(result.failure);
    }
}

void KAN_WizPub03::FD_COPY(int copies) {
    const DeliveredFile what{kHistoryFileName, "に履歴管理情報を複写しても良いですか？", "ただいま、履歴管理情報", "履歴管理情報のファイル["};
    if (!DeliverCopies(*this, KAN_WizPub01::valuationFolder(), reading::readerRightTrimmed(ImTxtDrive.text()), copies, what,
                       [this](const std::string& t) { SetStatusText(t); }, {&vaSpread1, writtenRows_}))
        requestStop();
}

void KAN_WizPub03::unloadWizard() {
    // A failure to save the last destination is swallowed so that the window position is still
    // saved and the work files are still cleaned up on closing.
    try {
        KELMAR::SaveLastDrive(reading::readerRightTrimmed(ImTxtDrive.text()));
    } catch (const std::exception&) {
    }
    MduWnd::SaveWindowPos(*this);
    KELMAR::CleanWorkFiles(KAN_WizPub01::valuationFolder(), true);
}

}  // namespace exchange::pubformat::ui
