/*
 * Leads the user through four steps that write ticked cases to a public-format file and copy it to
 * a chosen folder. The option picked in step 1 sets kind_, listKind_ and caseDatabase_, and from
 * these follow the list, its sort orders, the writer and the delivered file. Next goes on only
 * when STEP_CHECK accepts the step being left. The run counts the ticks, makes the code tables and
 * calls one writer through runWriter; the copies follow only if the writing neither failed nor was
 * declined or stopped.
 */
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/FrmPubChanges.h"

#include <cmath>
#include <cstdio>

#include "caselist/adopted_cases.h"
#include "caselist/case_list.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/case_kinds.h"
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
#include "exchange/pubformat/ui/appraiser_picks.h"
#include "exchange/pubformat/ui/delivery.h"
#include "exchange/pubformat/ui/rental_writer.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "masters/codes/uni_code.h"
#include "masters/db_access.h"
#include "masters/pickers.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace exchange::pubformat::ui {


namespace {

forms::FormRegistration<KAN_WizPub01> registrationOfKAN_WizPub01("KAN_WizPub01");

const char* const kNoKind = "呼び出したい事例を、表示選択の中から選択して下さい！";

struct Kind {
    const char* caption;
    int code;
    const char* listKind;
    const char* database;  // for GetSoFilePath
    const char* file;      // the delivered file
    const char* status;    // while creating
    const char* copyStatus;
    const char* copyQuestion;
    const char* fileMessage;
    bool built;
};

// The constructor and KIND_SET use this table by option index, kindOf by code, so the rows must
// stay in the order of the option buttons. The two rental kinds share list kind, database and file
// and differ only in their texts.
const Kind kKinds[] = {
    {"取引事例（一般）", 1, "取引事例(一般の標準地)", "T01.MDB", kTransactionArchiveName, "ただいま、取引事例（一般）",
     "ただいま、取引事例（一般）", "に取引事例（一般）を複写しても良いですか？", "取引事例（一般）のファイル[", true},
    {"取引事例（大規模）", 2, "取引事例(大規模工場用地)", "T02.MDB", kTransactionArchiveName, "ただいま、取引事例（大規模）",
     "ただいま、取引事例（大規模）", "に取引事例（大規模）を複写しても良いですか？", "取引事例（大規模）のファイル[", true},
    {"取引事例（ゴルフ場）", 3, "取引事例(ゴルフ場用地)", "T03.MDB", kTransactionArchiveName, "ただいま、取引事例（ゴルフ場）",
     "ただいま、取引事例（ゴルフ場）", "に取引事例（ゴルフ場）を複写しても良いですか？", "取引事例（ゴルフ場）のファイル[", true},
    {"賃貸事例", 4, "賃貸", "S05.MDB", "PCF.TXT", "ただいま、賃貸事例", "ただいま、賃貸事例", "に賃貸事例を複写しても良いですか？",
     "賃貸事例のファイル[", true},
    {"賃貸事例（ゴルフ場）", 5, "賃貸", "S05.MDB", "PCF.TXT", "ただいま、賃貸事例", "ただいま、賃貸事例（大規模）",
     "に賃貸事例（大規模）を複写しても良いですか？", "賃貸事例（大規模）のファイル[", true},
};

// nullptr for kind_ 0, which means no option is chosen; callers must test for it.
const Kind* kindOf(int code) {
    for (const Kind& k : kKinds)
        if (k.code == code) return &k;
    return nullptr;
}

// The columns the orders use, by list: 一般, 大規模, ゴルフ場, 賃貸 (0: the list has none).
struct OrderColumns {
    // The tables below fill these members by position, so a member inserted in the middle shifts
    // every number after it in all four.
    int name = 2, number = 3, label, labelNumber, place, time, estimate, price, circumstance, width, area, depth,
        sortKey, sortCase, sortPlace, appraiser, survey, realRent, paidRent, floorArea, contractArea, appraiserCode;
};
const OrderColumns kGeneralColumns{2, 3, 4, 5, 12, 13, 14, 18, 21, 33, 35, 58, 59, 60, 61, 7, 0, 0, 0, 0, 0, 0};
const OrderColumns kLargeColumns{2, 3, 4, 5, 12, 13, 14, 18, 21, 33, 35, 61, 62, 63, 64, 7, 0, 0, 0, 0, 0, 0};
const OrderColumns kGolfColumns{2, 3, 4, 5, 12, 13, 14, 17, 20, 25, 27, 48, 49, 50, 51, 7, 0, 0, 0, 0, 0, 0};
// Rental lists have no transaction time, price or appraiser column (0), but do have survey, rent
// and floor columns and the appraiser's code in column 36.
const OrderColumns kRentalColumns{2, 3, 5, 6, 9, 0, 0, 0, 15, 0, 0, 0, 33, 34, 35, 0, 11, 13, 14, 22, 23, 36};

const OrderColumns& columnsOf(int kind) {
    switch (kind) {
    case 2: return kLargeColumns;
    case 3: return kGolfColumns;
    case 4:
    case 5: return kRentalColumns;
    default: return kGeneralColumns;
    }
}

std::string qvSystemIni() { return masters::joinPath(core::folders().ProgramFolder, "QvSystem.ini"); }
// Together with listKind_ as the key, this is where the last sort order of a list is kept. Kinds 4
// and 5 have the same listKind_ and so share one remembered order.
std::string orderSection() { return "事例表示順-KAN_WizPub01"; }

// An unticked box may read as empty, "0" or "False"; any other text counts as ticked.
bool isMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

}  // namespace

KAN_WizPub01::KAN_WizPub01()
    : StepWizard("KAN_WizPub01", "公的評価フォマット作成ウィザード",
                 {"事例の種類を選択します。", "作成したいデータに印を付けます。", "作成先（フォルダ等）の場所を指定します。",
                  "準備完了！"}) {
    setSize(11760, 9390);
    lblTitle[0].setCaption("公的評価フォーマット作成");
    lblTitle[1].setCaption("　(2025年度形式)");
    lblStep[3].setCaption("STEP ４ 準備完了！");
    SSActiveToolBars1.addTool("ID_戻る", "戻る");
    SSActiveToolBars1.addBand("標準", {"ID_戻る"});
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        if (id == "ID_戻る") close();
    };

    // STEP 1: the kinds, with the file each one produces.
    for (int i = 0; i < 5; ++i) {
        SSOption1.add(i).setCaption(kKinds[i].caption);
        SSOption1[i].setParent(&PanWiz[0]);
        // A kind whose built is false shows but cannot be chosen; Prepare respects this too.
        SSOption1[i].setEnabled(kKinds[i].built);
        lblFile.add(i).setParent(&PanWiz[0]);
        lblFile[i].setCaption(i < 3 ? std::string("<") + kTransactionArchiveName + ">" : i == 3 ? "<PCF.txt>" : "");
    }
    SSOption1.onClick([this](int) { KIND_CHANGE(); });

    // STEP 2: the case list and its tools.
    lblOrder.setCaption("表示順 ：");
    Combo1.setStyle(2);
    Combo1.setSize(2800, 0);
    // The numbers are the control indexes that the click handler, Prepare and buildLayout use; the
    // gaps are harmless, but renumbering one means changing it in all of them.
    const std::pair<int, const char*> buttons[] = {{0, "全On"}, {1, "全Off"}, {2, "再表示"}, {5, "評価員On"}, {8, "採用On"}, {9, "反転"}};
    for (const auto& [i, caption] : buttons) {
        CSCmdBtn1.add(i).setCaption(caption);
        CSCmdBtn1[i].setParent(&PanWiz[1]);
    }
    cmdSelect.setCaption("抽出 ");
    cmdPrintSpd.setCaption("印刷");
    cmdPrintSpd.setVisible(false);
    lblBox.add(0).setCaption("県コード");
    lblBox.add(1).setCaption("評価員");
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setSize(700, 0);
    ImText1.add(0).setMaxLength(20);
    ImText1[0].setSize(2400, 0);
    List1.setFont("ＭＳ ゴシック", 9);
    List1.setVisible(false);
    // These controls are put on the panel of step 2, so that they come and go with it.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblOrder, &Combo1, &cmdSelect, &cmdPrintSpd, &lblBox[0],
                                                                     &ImNumber1[0], &lblBox[1], &ImText1[0], &List1, &vaSpread1})
        c->setParent(&PanWiz[1]);
    vaSpread1.setMaxCols(3);

    // STEP 3: destination and copies.
    SetUpDestinationStep(*this, PanWiz[2], ImTxtDrive, lblDest, cmdRef, cmdExp, ImNumber1.add(1));
    // Has to come after all the add calls and SetUpDestinationStep, because it takes the controls
    // by index, ImNumber1[1] (the number of copies) among them.
    buildLayout();

    // Next checks the step it leaves.
    CmdNext.onClick = [this] {
        const int n = currentStep();
        // The last step has no next one, so there the button does nothing and no check runs.
        if (n < stepCount() - 1 && STEP_CHECK(n)) ShowStep(n + 1);
    };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 0: markColumn(1); break;
        case 1: markColumn(2); break;
        case 2: LOAD_DATA(); break;
        case 5: markAppraiserRows(); break;
        case 8: markAdopted(); break;
        case 9: markColumn(3); break;
        default: break;
        }
    });
    cmdSelect.onClick = [this] { extract(); };
    Combo1.onClick = [this] { JIREI_SORT(); };
    vaSpread1.onCellClick = [this](int col, int row) { gridClick(col, row); };
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // While Shift is held the start of the range stays where it is; otherwise a move between
        // two data rows makes the row just left the new start.
        if (row >= 1 && newRow >= 1 && row != newRow && !forms::ShiftPressed()) anchorRow_ = row;
    };
    ImNumber1.onGotFocus([this](int i) {
        if (i == 0) prefectureFocus();
        else List1.setVisible(false);
    });
    ImNumber1.onDblClick([this](int i) {
        if (i != 0) return;
        // Emptied before the list is built, since prefectureFocus hands this same field to
        // ListPrefectures.
        ImNumber1[0].setValue(0.0);
        prefectureFocus();
    });
    ImText1.onGotFocus([this](int) { nameFocus(); });
    ImText1.onLostFocus([this](int) { List1.setVisible(false); });
    vaSpread1.onGotFocus = [this] { List1.setVisible(false); };
    List1.onClick = [this] { listPicked(); };
    onActivate = [this] {
        // Activation can come again whenever the window returns to the front; without this guard
        // the saved folder and prefecture would replace what the user has typed since.
        if (activated_) return;
        const std::string last = reading::readerRightTrimmed(KELMAR::LoadLastDrive());
        if (!last.empty()) ImTxtDrive.setText(last);
        activated_ = true;
        const double pref = dao::vbVal(KELMAR::ReadKelmarIni("KenCode", ""));
        // A missing or zero KenCode leaves the field as it is.
        if (pref != 0) ImNumber1[0].setValue(pref);
    };
    onUnload = [this] { unloadWizard(); };
}

KAN_WizPub01::~KAN_WizPub01() = default;

void KAN_WizPub01::buildLayout() {
    row({&lblStep[0]}, &PanWiz[0]);
    for (int i = 0; i < 5; ++i) row({forms::caption("", 400), &SSOption1[i], &lblFile[i], forms::stretch()}, &PanWiz[0]);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&lblOrder, &Combo1, &cmdSelect, forms::stretch(), &lblBox[0], &ImNumber1[0], &lblBox[1], &ImText1[0]}, &PanWiz[1]);
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[9], &CSCmdBtn1[5], &CSCmdBtn1[8], &CSCmdBtn1[2], &cmdPrintSpd,
         forms::stretch(), &List1},
        &PanWiz[1]);
    row({&vaSpread1}, &PanWiz[1]);
    // Marks the row added last, which must be the one with the case list, so that the list takes
    // the spare height; a row added in between would get it instead.
    layout(&PanWiz[1]).rows.back().expand = true;
    row({&lblStep[2]}, &PanWiz[2]);
    row({&ImTxtDrive, &lblDest[0], &cmdRef, &cmdExp, forms::stretch()}, &PanWiz[2]);
    row({&lblDest[1]}, &PanWiz[2]);
    row({&lblDest[2], &ImNumber1[1], &lblDest[3], forms::stretch()}, &PanWiz[2]);
    row({&lblStep[3]}, &PanWiz[3]);
    row({&SSActiveToolBars1});
    finishLayout();
}

// The folder of the open valuation file: number 12 gives "0012" under the root folder. The
// writers, the delivery, the adopted-case marks and the clean-up on unload all use it, so they
// must agree on the number while the wizard is open.
std::string KAN_WizPub01::valuationFolder() {
    char no[16];
    std::snprintf(no, sizeof no, "%04d", core::openFile().CurrentFileNumber);
    return masters::joinPath(core::folders().ValuationRootFolder, no);
}

void KAN_WizPub01::Disp(int startOption) {
    Prepare(startOption);
    Show(true);
}

// Everything Disp does short of showing the form. Loading comes first, so that the fields are
// filled on a loaded form.
void KAN_WizPub01::Prepare(int startOption) {
    if (!isLoaded()) Load();
    KELMAR::DisableNumberSpins(*this);
    ImText1[0].setText(KELMAR::ReadKelmarIni("HyoukainName", ""));
    MduWnd::RestoreWindowPos(*this);
    STEP_DISP(0);
    // A start option outside 0 to 4, or a disabled one, is ignored and the choice is left to the
    // user.
    if (startOption >= 0 && startOption < 5 && SSOption1[startOption].enabled()) SSOption1[startOption].setValue(true);
    CSCmdBtn1[9].setVisible(true);
    CSCmdBtn1[2].setVisible(true);
    cmdPrintSpd.setVisible(false);
}

// --- steps ---

bool KAN_WizPub01::STEP_CHECK(int n) {
    // n is the zero-based step being left: the kind must be chosen, at least one case ticked, and
    // the destination an existing folder. Steps without a check pass.
    switch (n) {
    case 0:
        for (int i = 0; i < 5; ++i)
            if (SSOption1[i].value()) return true;
        forms::MsgBox("事例の種類が選択されていません。", forms::vbExclamation);
        return false;
    case 1:
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (isMarked(vaSpread1, r)) return true;
        forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
        return false;
    case 2: {
        // Trimmed the same way as in FD_COPY, so the folder checked here is the one the copies go
        // to.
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

void KAN_WizPub01::enterStep(int n) {
    setCaption("公的評価フォマット作成ウィザード　 Step " + std::to_string(n + 1) + "/4");
    // Step index 1 is the case list. It is read from the master again on every entry, so it always
    // fits the kind chosen in step 1.
    if (n == 1) LOAD_DATA();
}

// --- kinds and the list ---

void KAN_WizPub01::KIND_CHANGE() {
    // The rows go first, so that cases of the former kind never stand under the headings of the
    // new one.
    vaSpread1.setMaxRows(0);
    KIND_SET();
    if (listKind_.empty()) return;
    Sou_jirei::SetJireiListHeader(vaSpread1, listKind_);
    // The mark is a check box here: the list is for ticking.
    vaSpread1.setCol(1);
    // Row -1 means the whole column, so the rows LOAD_DATA fills in later have the check box as
    // well.
    vaSpread1.setRow(-1);
    vaSpread1.setCellType(forms::CellTypeCheckBox);
    vaSpread1.setTypeCheckCenter(true);
}

// Reads the choice from the option buttons anew and rebuilds the list of orders to suit it. With
// no option chosen, kind_ stays 0 and both texts stay empty, which the callers take as "no kind".
void KAN_WizPub01::KIND_SET() {
    kind_ = 0;
    listKind_.clear();
    caseDatabase_.clear();
    for (int i = 0; i < 5; ++i) {
        if (!SSOption1[i].value()) continue;
        kind_ = kKinds[i].code;
        listKind_ = kKinds[i].listKind;
        caseDatabase_ = Sou_jirei::GetSoFilePath(kKinds[i].database);
    }
    Combo1.Clear();
    // JIREI_SORT recognises the orders by these very texts, some whole and some by their
    // beginning, so a changed wording must be changed there as well.
    for (const char* o : {"管理番号順", "管理番号降順", "事例番号順", "評価員番号順", "管理番号の番号のみ順", "事例番号の番号のみ順"})
        Combo1.AddItem(o);
    if (kind_ >= 1 && kind_ <= 3) {
        for (const char* o : {"取引時点の昇順", "取引時点の降順", "所在及び地番順", "推定価格の昇順", "推定価格の降順", "取引価格の昇順",
                              "取引価格の降順", "幅員の昇順", "幅員の降順", "地積の昇順", "地積の降順", "事情補正の昇順", "事情補正の降順"})
            Combo1.AddItem(o);
    } else if (kind_ == 4 || kind_ == 5) {
        for (const char* o : {"調査年月日の昇順", "調査年月日の降順", "実質賃料の昇順", "実質賃料の降順", "支払賃料の昇順", "支払賃料の降順",
                              "事情補正の昇順", "事情補正の降順", "所在及び地番順", "延床面積の昇順", "延床面積の降順", "契約面積の昇順",
                              "契約面積の降順"})
            Combo1.AddItem(o);
    }
    {
        Form::Loading loading(*this);  // the box's own Click would sort an empty list
        // The default is set first, so it stands when no order is remembered for this list.
        Combo1.setText("管理番号順");
        const std::string remembered = listKind_.empty() ? std::string() : QvGlobal::ReadIni(orderSection(), listKind_, qvSystemIni());
        if (!remembered.empty()) Combo1.setText(remembered);
    }
}

void KAN_WizPub01::LOAD_DATA() {
    if (kind_ == 0) {
        forms::MsgBox(kNoKind, forms::vbExclamation);
        return;
    }
    Sou_jirei::FillJireiList(vaSpread1, listKind_, caseDatabase_, "", 0);
    JIREI_SORT();
    vaSpread1.setActiveCell(1, 0);
    // The rows have been filled and sorted anew, so the old start row of a Shift-click would now
    // point at another case.
    anchorRow_ = 0;
}

// Turns the text of the order box into sort columns for the current kind and sorts the rows in
// place. Nothing happens when the list is empty, the text is unknown or the list lacks the column.
// For example, 取引価格の降順 on the general list sorts by column 18 descending, then by column 59
// ascending.
void KAN_WizPub01::JIREI_SORT() {
    if (vaSpread1.MaxRows() < 1) return;
    const OrderColumns& c = columnsOf(kind_);
    std::string order = Combo1.text();
    while (!order.empty() && order.back() == ' ') order.pop_back();
    if (order.empty()) order = "管理番号順";
    // Six bytes, since each of the two characters takes three in UTF-8.
    const bool down = order.size() >= 6 && order.compare(order.size() - 6, 6, "降順") == 0;
    std::vector<int> cols;
    // The sort key column breaks ties, so equal prices or dates still come in a fixed order. A
    // column of 0 leaves cols empty, and the rows stay as they are.
    auto key2 = [&](int first) {
        if (first > 0) cols = {first, c.sortKey};
    };
    // Whole names are tested before the beginnings, which cover the ascending and descending form
    // of an order at once. The rental kinds take the appraiser's code column because their
    // appraiser column is 0.
    if (order == "管理番号順" || order == "管理番号降順") cols = {c.sortKey};
    else if (order == "事例番号順") cols = {c.sortCase};
    else if (order == "評価員番号順") cols = {kind_ >= 4 ? c.appraiserCode : c.appraiser, c.sortKey};
    else if (order == "管理番号の番号のみ順") cols = {c.number, c.name};
    else if (order == "事例番号の番号のみ順") cols = {c.labelNumber, c.label};
    else if (order == "所在及び地番順") cols = {c.place};
    else if (order.rfind("取引時点", 0) == 0) key2(c.time);
    else if (order.rfind("推定価格", 0) == 0) key2(c.estimate);
    else if (order.rfind("取引価格", 0) == 0) key2(c.price);
    else if (order.rfind("幅員", 0) == 0) key2(c.width);
    else if (order.rfind("地積", 0) == 0) key2(c.area);
    else if (order.rfind("事情補正", 0) == 0) key2(c.circumstance);
    else if (order.rfind("調査年月日", 0) == 0) key2(c.survey);
    else if (order.rfind("実質賃料", 0) == 0) key2(c.realRent);
    else if (order.rfind("支払賃料", 0) == 0) key2(c.paidRent);
    else if (order.rfind("延床面積", 0) == 0) key2(c.floorArea);
    else if (order.rfind("契約面積", 0) == 0) key2(c.contractArea);
    if (cols.empty() || cols[0] <= 0 || cols[0] > vaSpread1.MaxCols()) return;
    std::vector<bool> desc(cols.size(), false);
    // Only the first key is reversed; the tie-breaker stays ascending in both directions.
    desc[0] = down;
    vaSpread1.sortRows(1, vaSpread1.MaxRows(), cols, desc);
}

// Mode 1 ticks all rows, 2 clears them and 3 inverts them, as the buttons' captions say.
void KAN_WizPub01::markColumn(int mode) {
    KELMAR::SetCheckColumn(vaSpread1, mode, 1);
}

// Sets every row, so ticks made before are replaced rather than added to. With no name entered all
// ticks are cleared; rows without an appraiser are not taken as a match for an empty name.
void KAN_WizPub01::markAppraiserRows() {
    const std::string name = reading::readerRightTrimmed(ImText1[0].text());
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        vaSpread1.SetText(1, r, !name.empty() && reading::readerRightTrimmed(vaSpread1.GetText(7, r)) == name ? "1" : "0");
}

void KAN_WizPub01::markAdopted() { Sou_jirei::MarkAdoptedJirei(listKind_, vaSpread1, valuationFolder(), 0); }

void KAN_WizPub01::extract() {
    if (kind_ < 1 || kind_ > 5) return;
    const std::string path = caseDatabase_;
    // Put into the shared state before the dialog loads, so that both it and the path passed to
    // Disp name the same case database.
    core::openFile().CurrentMdbPath = path;
    caselist::ui::KAN_JireiSearch dialog;
    dialog.Load();
    const bool chosen = dialog.Disp(this, listKind_, path, true);
    if (chosen) {
        // Mode 1 searches with the conditions in the dialog's current grid; any other mode lists
        // all cases again. Either way the rows change, hence the sort that follows.
        if (dialog.SeachMode() == 1)
            Sou_jirei::SearchJirei(vaSpread1, listKind_, dialog.vaSpread2[dialog.SpdIndex]);
        else
            Sou_jirei::FillJireiList(vaSpread1, listKind_, path, "", 0);
        JIREI_SORT();
    }
    // Unloaded only now, since the search above still reads the conditions from the dialog's grid.
    dialog.Unload();
}

void KAN_WizPub01::gridClick(int col, int row) {
    KELMAR::ShiftClickTicks(vaSpread1, anchorRow_, col, row);
}

// --- pickers ---

void KAN_WizPub01::prefectureFocus() { listServes_ = ListPrefectures(*this, List1, ImNumber1[0]); }

// One list box serves both fields; listServes_ remembers which one it was filled for, so that
// listPicked puts the pick in the right place.
void KAN_WizPub01::nameFocus() { listServes_ = ListAppraisers(List1, ImNumber1[0]); }

void KAN_WizPub01::listPicked() { TakeAppraiserPick(*this, List1, listServes_, ImNumber1[0], ImText1[0]); }

// --- the run ---

void KAN_WizPub01::runJob() {
    // Both are left from an earlier run of the same wizard and must not leak into this one.
    runFailed_ = false;
    writtenRows_.clear();
    const double copies = ImNumber1[1].value();
    if (!MAIN_MAKE() || stopRequested()) return;
    // A number of copies outside 1 to 99 counts as 1, and a fraction is cut: 2.7 makes 2 copies.
    FD_COPY(copies >= 1 && copies <= 99 ? static_cast<int>(copies) : 1);
}

void KAN_WizPub01::MAIN_BAN() {
    marked_ = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (isMarked(vaSpread1, r)) ++marked_;
}

// Returns true only when the writer reported no failure; a stop request is tested separately by
// runJob. The code tables must be made before the switch, because runWriter passes plain pointers
// to them.
bool KAN_WizPub01::MAIN_MAKE() {
    MAIN_BAN();
    if (marked_ == 0) {
        noteFailure("作成したい事例にチェックして下さい！");
        return false;
    }
    KIND_SET();
    const Kind* k = kindOf(kind_);
    if (!k) {
        noteFailure(kNoKind);
        return false;
    }
    // Each load folder is set before its table object is made, as the constructors are given no
    // path.
    core::folders().UniCodeLoadFolder = core::folders().UnifiedCodeFolder;
    uni_ = std::make_unique<masters::clsUniCode2011>();
    core::folders().PubCodeLoadFolder = QvGlobal::AddPathSeparator(core::folders().MasterFolder);
    pub_ = std::make_unique<masters::clsPubCode2013>();
    SetStatusText(std::string(k->status) + "作成中・・");
    switch (kind_) {
    case 1: JIREI_T01(valuationFolder(), "SO_T01.MDB"); break;
    case 2: JIREI_T02(valuationFolder(), "SO_T02.MDB"); break;
    case 3: JIREI_T03(valuationFolder(), "SO_T03.MDB"); break;
    case 4:
    case 5: JIREI_S05(valuationFolder(), "SO_S05.MDB"); break;
    default: break;
    }
    // The JIREI_ methods return nothing; runWriter reports through runFailed_.
    if (runFailed_) {
        SetStatusText("");
        return false;
    }
    SetStatusText("終了しました。");
    CSMeter1.setValue(0);
    return true;
}

// Common frame of all kinds: it fills an ExportRun with the list, the tables and the callbacks,
// calls the writer and turns its result into notes and flags. The run holds pointers to members
// and callbacks that use this wizard, so it must not outlive the call.
void KAN_WizPub01::runWriter(ExportResult (*writer)(const std::string&, const std::string&, ExportRun&),
                             const std::string& folder, const std::string& databaseName) {
    ExportRun run;
    run.list = &vaSpread1;
    run.markedCount = marked_;
    run.uni = uni_.get();
    run.pub = pub_.get();
    run.status = [this](const std::string& t) { SetStatusText(t); };
    run.progress = [this](int value, int max) {
        CSMeter1.setRange(0, max);
        CSMeter1.setValue(value);
    };
    run.stop = [this] {
        // Pending events are handled first; otherwise a click on the stop button would wait until
        // the writer had finished and STOP_CHECK would not see it.
        forms::DoEvents();
        return STOP_CHECK();
    };
    // The answer goes back to the writer; the form lives only for this one question and is
    // unloaded before it is destroyed.
    run.confirmChanges = [](const std::vector<std::string>& changes) {
        FrmPubChanges question;
        const bool yes = question.Ask(changes);
        if (question.isLoaded()) question.Unload();
        return yes;
    };
    const ExportResult result = writer(folder, databaseName, run);
    // FD_COPY passes these rows on with the grid, so after a failure there must be none that pass
    // for written.
    writtenRows_ = result.failure.empty() ? result.rows : std::vector<int>{};
    if (const Kind* k = kindOf(kind_); k && result.keptEarlier) noteNotWritten(StoppedFileNote(k->file));
    // A marked case the master no longer holds is said, and keeps its mark.
    for (const std::string& c : result.missing) noteNotWritten(c + "（事例マスタにないため書き込みませんでした）");
    if (!result.failure.empty()) {
        // Set for a declined run as well, since result.failure is filled then too; this is what
        // keeps MAIN_MAKE from reporting success and the copies from starting.
        runFailed_ = true;
        // Declined by the user at the question of the changes: the run stops, nothing failed.
        if (result.declined) {
            requestStop();
            noteNotWritten(result.failure);
        } else {
            noteFailure(result.failure);
        }
    }
}

// This and the three methods after it only choose the writer; the work is done in runWriter.
void KAN_WizPub01::JIREI_T01(const std::string& folder, const std::string& databaseName) {
    runWriter(WriteGeneralCases, folder, databaseName);
}

void KAN_WizPub01::JIREI_T02(const std::string& folder, const std::string& databaseName) {
    runWriter(WriteLargeFactoryCases, folder, databaseName);
}

void KAN_WizPub01::JIREI_T03(const std::string& folder, const std::string& databaseName) {
    runWriter(WriteGolfCases, folder, databaseName);
}

void KAN_WizPub01::JIREI_S05(const std::string& folder, const std::string& databaseName) {
    runWriter(WriteRentalCases, folder, databaseName);
}

// Empty until MAIN_MAKE has made the tables; GET_PUB_CODE behaves the same way.
std::string KAN_WizPub01::GET_UNI_CODE(int list, const std::string& text, const std::string& group) const {
    return uni_ ? UniCode(*uni_, list, text, group) : std::string();
}

std::string KAN_WizPub01::GET_PUB_CODE(int list, const std::string& text, const std::string& group, bool fromLast) const {
    return pub_ ? PubCode(*pub_, list, text, group, fromLast) : std::string();
}

double KAN_WizPub01::GET_HYOUKAIN_CODE(double prefectureCode, const std::string& name) const {
    return AppraiserCode(prefectureCode, name);
}

// Takes the finished file from the valuation folder to the destination. The kind is read again, so
// the file name and the texts of the questions match the option as it stands now.
void KAN_WizPub01::FD_COPY(int copies) {
    KIND_SET();
    const Kind* k = kindOf(kind_);
    if (!k) {
        noteFailure(kNoKind);
        return;
    }
    const DeliveredFile what{k->file, k->copyQuestion, k->copyStatus, k->fileMessage};
    // A delivery that answers false ends the run as a stop, without a failure being noted here.
    if (!DeliverCopies(*this, valuationFolder(), reading::readerRightTrimmed(ImTxtDrive.text()), copies, what,
                       [this](const std::string& t) { SetStatusText(t); }, {&vaSpread1, writtenRows_}))
        requestStop();
}

void KAN_WizPub01::unloadWizard() {
    // A folder that cannot be saved must not keep the window position, the sort order and the
    // clean-up below from being done.
    try {
        KELMAR::SaveLastDrive(reading::readerRightTrimmed(ImTxtDrive.text()));
    } catch (const std::exception&) {
    }
    MduWnd::SaveWindowPos(*this);
    // Without a chosen kind there is no key to store the order under. KIND_SET reads it back from
    // the same section and key.
    if (!listKind_.empty()) QvGlobal::WriteIni(orderSection(), listKind_, qvSystemIni(), Combo1.text());
    KELMAR::CleanWorkFiles(valuationFolder(), true);
}

}  // namespace exchange::pubformat::ui
