#include "cases/ui/KAN_JireiKeyChange.h"

#include "cases/development/Qv_SO_Z01.h"
#include "cases/ui/KAN_JireiKeyChange_run.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

forms::FormRegistration<KAN_JireiKeyChange> registration("KAN_JireiKeyChange");

constexpr int kKeyChangeCols = 14;
constexpr long kPickListColour = 0x808000;

}  // namespace

KAN_JireiKeyChange::KAN_JireiKeyChange() : Form("KAN_JireiKeyChange", "管理・事例番号置換") {
    setDialog(true);
    setSize(17400, 10200);
    Frame1.setCaption("管理番号");
    Frame2.setCaption("");
    for (int i = 0; i <= 5; ++i) ImText1.add(i).setMaxLength(i == 3 || i == 4 ? 20 : 50);
    ImText1[0].setParent(&Frame1);
    static const char* const searches[] = {"呼出", "全呼出", "規定評価員呼出", "採用呼出"};
    for (int i = 0; i < 4; ++i) {
        CSCmdBtn2.add(i).setCaption(searches[i]);
        CSCmdBtn2[i].setParent(&Frame1);
    }
    static const char* const commands[] = {"変換開始", "閉じる", "変更後の内容を一括クリア", "置換", "置換", "追加", "表印刷",
                                           "全印On", "全印Oｆｆ", "印→複写", "印消去", "並替", "事例番号→管理番号",
                                           "属性情報整理番号取得"};
    for (int i = 0; i < 14; ++i) Command1.add(i).setCaption(commands[i]);
    Command1[1].setCancel(true);
    Command1[12].setToolTip("[現在の事例番号]を、[変更する管理番号]欄に代入する。");
    static const char* const checks[] = {"管理番号", "事例番号", "図面（位置図・地形図）のファイル名も、変更する管理番号に合わせる",
                                         "評価書も連動する"};
    for (int i = 0; i < 4; ++i) Check1.add(i).setCaption(checks[i]);
    Check1[0].setParent(&Frame2);
    Check1[1].setParent(&Frame2);
    ImText1[5].setParent(&Frame2);
    Command1[5].setParent(&Frame2);
    ImText1[3].setParent(&SSPanel1);
    ImText1[4].setParent(&SSPanel1);
    Command1[4].setParent(&SSPanel1);
    static const char* const notes[] = {
        "※自動的に番号を振りなおす",
        "変更する番号の列で開始行から終了行までドラッグし、右クリックをしてください。　開始行に入っている番号より自動振りなおしをします。",
        "地価公示等から取り込んだ事例は、事例番号のみを変更し、評価書印刷にて、■事例は、事例番号を印字する　にﾁｪｯｸしてください。"};
    for (int i = 0; i < 3; ++i) {
        Label1.add(i).setCaption(notes[i]);
        Label1[i].setParent(&SSPanel2);
    }
    for (int i : {0, 1, 6}) Command1[i].setParent(&SSPanel2);
    Check1[2].setParent(&SSPanel2);
    Check1[3].setParent(&SSPanel2);

    List1.setBackColor(kPickListColour);
    List1.setVisible(false);

    Menu01.setCaption("編集");
    Menu01.setVisible(false);
    Menu_Copy.setCaption("コピー");
    Menu_Paste.setCaption("貼り付け");
    Menu_Clear.setCaption("クリア");
    Menu01_01.add(1).setCaption("自動的に番号を振りなおす");
    for (forms::MenuItem* m : {&Menu_Copy, &Menu_Paste, &Menu_Clear, &Menu01_01[1]}) m->setParent(&Menu01);

    auto& g = vaSpread1.add(0);
    g.setMaxCols(kKeyChangeCols);
    g.setMaxRows(0);
    static const char* const headers[] = {"",       "印",           "現在の管理", "番号", "現在の事例", "番号",
                                          "複写",   "変更する管理", "番号",       "変更する事例", "番号", "消去",
                                          "所在及び地番", "区域区分", "評価員"};
    static const double widths[] = {4, 3, 16, 7, 14, 7, 5, 16, 7, 14, 7, 5, 28, 10, 12};
    for (int c = 0; c <= kKeyChangeCols; ++c) {
        g.SetText(c, 0, headers[c]);
        g.setColWidth(c, widths[c]);
    }
    g.setRow(-1);
    g.setCol(kMark);
    g.setCellType(forms::CellTypeCheckBox);
    g.setTypeCheckCenter(true);
    for (int c : {kName, kNumber, kCaseName, kCaseNumber, kPlace, kZone, kAppraiser}) {
        g.setCol(c);
        g.setLock(true);
    }
    for (int c : {kCopy, kClear}) {
        g.setCol(c);
        g.setCellType(forms::CellTypeButton);
        g.setTypeButtonText(c == kCopy ? "複写" : "消去");
    }
    for (int c : {kNewName, kNewCaseName, kNewNumber, kNewCaseNumber}) {
        g.setCol(c);
        g.setCellType(forms::CellTypeEdit);
        g.setTypeMaxEditLen(c == kNewNumber || c == kNewCaseNumber ? 10 : 50);
        g.setTypeMaxEditLenChars(true);
    }
    layoutForm();

    g.onButtonClicked = [this](int col, int row, bool) {
        if (col == kCopy) copyCurrentToChange(row);
        else if (col == kClear) clearChange(row);
    };
    g.onCellChange = [this](int col, int row) {
        if (col > kCopy) MarkChangedRow(row);
    };
    g.onCellClick = [this](int col, int row) {
        List1.setVisible(false);
        // A click in 印: the anchor of a range tick, or with Shift the range below it.
        if (col == kMark && row > 0) KELMAR::ShiftClickTicks(vaSpread1[0], anchorRow_, col, row);
    };
    g.onLeaveCell = [this](int, int, int newCol, int newRow, bool&) { Mst_Disp(newCol, newRow); };
    g.onRightClick = [this](int col, int row) {
        if (col >= kNewName && col <= kNewCaseNumber && row > 0) PopupMenu(Menu01);
    };
    g.onGotFocus = [this] { vaSpread1[0].setImeOpen(false); };
    g.onKeyDown = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        auto& grid = vaSpread1[0];
        const int c = grid.ActiveCol(), r = grid.ActiveRow();
        if (c >= kNewName && c <= kNewCaseName) grid.setActiveCell(c + 1, r);
        else if (c == kNewCaseNumber && r < grid.MaxRows()) grid.setActiveCell(kNewName, r + 1);
        else return;
        key = 0;
        grid.setEditMode(true);
        List1.setVisible(false);
    };
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) Kensaku(ImText1[0].text(), false);
        else if (i == 1) Kensaku("", false);
        else if (i == 2) Kensaku("", true);
        else JIREI_LOAD_SAIYO(kind_, "");
    });
    Command1.onClick([this](int i) { command(i); });
    ImText1.onGotFocus([this](int i) { pickListFor(i); });
    List1.onClick = [this] { pickChosen(); };
    Menu_Copy.onClick = [this] { menuCopy(); };
    Menu_Paste.onClick = [this] { menuPaste(); };
    Menu_Clear.onClick = [this] { menuClear(); };
    Menu01_01.onClick([this](int i) {
        if (i == 1) Renumber();
    });
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onUnload = [this] { formUnload(); };
    onResize = [this] { LayoutGrid(); };
    onQueryUnload = [this](bool& stop, int mode) {
        if (mode != 0) return;
        stop = true;
        Hide();
    };
}

void KAN_JireiKeyChange::layoutForm() {
    using forms::stretch;
    auto& g = vaSpread1[0];
    static const int widths[] = {2600, 2000, 2000, 1600, 1600, 1600};
    for (int i = 0; i <= 5; ++i) ImText1[i].setSize(widths[i], 330);
    row({&ImText1[0], &CSCmdBtn2[0], &CSCmdBtn2[1], &CSCmdBtn2[2], &CSCmdBtn2[3]}, &Frame1);
    row({"事例番号", &ImText1[3], "を", &ImText1[4], "へ", &Command1[4]}, &SSPanel1);
    row({&Check1[0], &Check1[1], "の頭に", &ImText1[5], "を", &Command1[5]}, &Frame2);
    row({&Frame1, &Frame2, stretch(), &Command1[2]});
    row({"管理番号", &ImText1[1], "を", &ImText1[2], "へ", &Command1[3], &SSPanel1, stretch()});
    row({&Command1[7], &Command1[8], &Command1[9], &Command1[10], &Command1[11], &Command1[12], &Command1[13], stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(g)}, nullptr, true);
    row({&Label1[0], &Check1[3], &Check1[2], stretch()}, &SSPanel2);
    row({&Label1[1], stretch(), &Command1[6], &Command1[0], &Command1[1]}, &SSPanel2);
    row({&Label1[2], stretch()}, &SSPanel2);
    row({&SSPanel2});
}

void KAN_JireiKeyChange::LayoutGrid() {
    // The layout rows keep the grid between the panels at any size; nothing to place by hand.
}

void KAN_JireiKeyChange::setJireiNoVisible(bool on) {
    if (!on) Check1[1].setValue(0);
    Check1[1].setVisible(on);
    SSPanel1.setVisible(on);
    Command1[12].setVisible(on);
    for (int c : {kCaseName, kCaseNumber, kNewCaseName, kNewCaseNumber}) vaSpread1[0].setColHiddenAt(c, !on);
    caseNumbersShown_ = on;
}

void KAN_JireiKeyChange::formLoad() {
    using namespace cases::keychange;
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    activated_ = false;
    forms::Form* active = forms::activeForm();
    caller_ = active ? active->name() : std::string();
    CSCmdBtn2[3].setVisible(false);
    Check1[2].setValue(1);
    Check1[3].setValue(1);
    Check1[0].setValue(0);
    Check1[1].setValue(0);
    kindRow_ = kindOfCaller(caller_);
    kind_.clear();
    if (!kindRow_) {
        // Opened by a window without a kind: the dialog stays empty.
        Command1[13].setVisible(false);
        setJireiNoVisible(false);
        return;
    }
    const Kind& k = *kindRow_;
    setCaption(k.caption);
    kind_ = k.kind;
    databasePath_ = Sou_jirei::GetYearDataPath() + "/" + k.file;
    largeClass_ = 0;
    if (k.flat && active && !isRentalKind(k)) {
        // The direct-method and development masters were opened for one series.
        if (const auto* s01 = dynamic_cast<const Qv_SO_S01*>(active)) largeClass_ = s01->DaikiboKbn();
        if (const auto* z01 = dynamic_cast<const Qv_SO_Z01*>(active)) largeClass_ = z01->DaikiboKbn();
    }
    Command1[13].setVisible(isTransactionKind(k));
    CSCmdBtn2[3].setVisible(isTransactionKind(k));
    CSCmdBtn2[2].setVisible(!isPublishedKind(k));
    if (isTransactionKind(k)) {
        setJireiNoVisible(false);
    } else if (isPublishedKind(k) || isDirectMethodKind(k)) {
        setJireiNoVisible(false);
        vaSpread1[0].setColHiddenAt(kPlace, isDirectMethodKind(k));
    } else {
        setJireiNoVisible(true);
    }
    const int nameLimit = k.flat ? kFlatNameLimit : kKeyValueNameLimit;
    auto& g = vaSpread1[0];
    g.setRow(-1);
    g.setCol(kNewName);
    g.setTypeMaxEditLen(nameLimit);
    g.setCol(kNewCaseName);
    g.setTypeMaxEditLen(k.flat ? kFlatCaseNumberLimit : kCaseNameLimit);
    ImText1[2].setMaxLength(nameLimit, forms::LengthUnit::Chars);
    Kensaku("", false);
}

bool KAN_JireiKeyChange::Disp(bool showAll, const std::string& archivePath) {
    showAll_ = showAll;
    archivePath_ = archivePath;
    result_ = false;
    Show(true);
    result_ = true;
    return result_;
}

void KAN_JireiKeyChange::formActivate() {
    if (activated_) return;
    activated_ = true;
    if (kind_.empty()) return;
    if (!showAll_ && CSCmdBtn2[2].visible()) {
        Kensaku("", true);
        forms::MsgBox("規定評価員で呼び出しました！", forms::vbInformation);
    } else {
        Kensaku("", false);
    }
    if (!archivePath_.empty()) LoadPublicFormatNumbers(archivePath_);
}

void KAN_JireiKeyChange::formUnload() {
    result_ = true;
    KELMAR::CleanWorkFiles("", true);
}

bool KAN_JireiKeyChange::ticked(int row) const {
    return const_cast<KAN_JireiKeyChange*>(this)->vaSpread1[0].GetText(kMark, row) == "1";
}

bool KAN_JireiKeyChange::marked(int row) const {
    return QvGlobal::LeadingNumber(const_cast<KAN_JireiKeyChange*>(this)->vaSpread1[0].GetText(kMark, row)) != 0;
}

bool KAN_JireiKeyChange::anyMarked() const {
    auto& g = const_cast<KAN_JireiKeyChange*>(this)->vaSpread1[0];
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (marked(r)) return true;
    return false;
}

void KAN_JireiKeyChange::MarkChangedRow(int row) {
    auto& g = vaSpread1[0];
    if (row < 1 || row > g.MaxRows()) return;
    const bool newKey = !g.GetText(kNewName, row).empty() || QvGlobal::LeadingNumber(g.GetText(kNewNumber, row)) != 0;
    const bool newCase =
        !g.GetText(kNewCaseName, row).empty() || QvGlobal::LeadingNumber(g.GetText(kNewCaseNumber, row)) != 0;
    g.SetText(kMark, row, newKey || newCase ? "1" : "");
}

void KAN_JireiKeyChange::copyCurrentToChange(int row) {
    auto& g = vaSpread1[0];
    g.SetText(kNewName, row, g.GetText(kName, row));
    g.SetText(kNewNumber, row, g.GetText(kNumber, row));
    if (!g.colHidden(kCaseName)) {
        g.SetText(kNewCaseName, row, g.GetText(kCaseName, row));
        g.SetText(kNewCaseNumber, row, g.GetText(kCaseNumber, row));
    }
    MarkChangedRow(row);
}

void KAN_JireiKeyChange::clearChange(int row) {
    auto& g = vaSpread1[0];
    for (int c = kNewName; c <= kNewCaseNumber; ++c) g.SetText(c, row, "");
    MarkChangedRow(row);
}

void KAN_JireiKeyChange::Mst_Disp(int, int) { List1.setVisible(false); }

void KAN_JireiKeyChange::command(int i) {
    auto& g = vaSpread1[0];
    auto ask = [](const std::string& text, int flags = forms::vbQuestion) {
        return forms::MsgBox(text, forms::vbYesNo | flags) == forms::vbYes;
    };
    auto needMarks = [&] {
        if (anyMarked()) return true;
        forms::MsgBox("対象事例に印をつけてください。", forms::vbExclamation);
        return false;
    };
    switch (i) {
    case 0: startConversion(); break;
    case 1: Hide(); break;
    case 2:
        if (!ask("変更する内容欄をクリアしても良いですか？")) return;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            g.SetText(kMark, r, "");
            for (int c = kNewName; c <= kNewCaseNumber; ++c) g.SetText(c, r, "");
        }
        break;
    case 3: replaceLine(false); break;
    case 4: replaceLine(true); break;
    case 5: addPrefix(); break;
    case 6: printTable(); break;
    case 7:
    case 8:
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(kMark, r, i == 7 ? "1" : "0");
        break;
    case 9:
        if (!needMarks()) return;
        if (!ask("印のついている事例の「変更前番号」を「変更後番号」に\r\n複写しても良いですか？\r\n", forms::vbInformation)) return;
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (ticked(r)) {
                g.SetText(kNewName, r, g.GetText(kName, r));
                g.SetText(kNewNumber, r, g.GetText(kNumber, r));
                if (JireiNoVisible()) {
                    g.SetText(kNewCaseName, r, g.GetText(kCaseName, r));
                    g.SetText(kNewCaseNumber, r, g.GetText(kCaseNumber, r));
                }
            }
        break;
    case 10:
        if (!needMarks()) return;
        if (!ask("印のついている「変更後番号」を\r\n消去しても良いですか？\r\n")) return;
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (ticked(r)) clearChange(r);
        break;
    case 11: SortGrid(); break;
    case 12: caseNumberToKey(); break;
    case 13: LoadPublicFormatNumbers(""); break;
    default: break;
    }
}

void KAN_JireiKeyChange::replaceLine(bool caseNumber) {
    auto& g = vaSpread1[0];
    const std::string from = ImText1[caseNumber ? 3 : 1].text(), to = ImText1[caseNumber ? 4 : 2].text();
    const std::string what = caseNumber ? " の事例番号を「" : " の管理番号を「";
    if (forms::MsgBox(from + what + to + "」に置き換えますか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    const int match = caseNumber ? kCaseName : kName;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(match, r) != from) continue;
        g.SetText(caseNumber ? kNewCaseName : kNewName, r, to);
        g.SetText(caseNumber ? kNewCaseNumber : kNewNumber, r, g.GetText(caseNumber ? kCaseNumber : kNumber, r));
        MarkChangedRow(r);
    }
}

void KAN_JireiKeyChange::addPrefix() {
    auto& g = vaSpread1[0];
    std::string targets;
    if (Check1[0].checked()) targets += "管理番号　";
    if (Check1[1].checked()) targets += "事例番号　";
    if (targets.empty()) {
        forms::MsgBox("□管理番号,□事例番号を選択してください。", forms::vbInformation);
        return;
    }
    const std::string prefix = ImText1[5].text();
    if (prefix.empty()) {
        forms::MsgBox("追加する文字を入力してください", forms::vbInformation);
        return;
    }
    if (forms::MsgBox(targets + "の頭に「" + prefix + "」を追加しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (Check1[0].checked()) {
            g.SetText(kNewName, r, prefix + g.GetText(kName, r));
            g.SetText(kNewNumber, r, g.GetText(kNumber, r));
        }
        if (Check1[1].checked()) {
            g.SetText(kNewCaseName, r, prefix + g.GetText(kCaseName, r));
            g.SetText(kNewCaseNumber, r, g.GetText(kCaseNumber, r));
        }
        MarkChangedRow(r);
    }
}

void KAN_JireiKeyChange::caseNumberToKey() {
    auto& g = vaSpread1[0];
    if (!anyMarked()) {
        forms::MsgBox("対象事例に印をつけてください。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("印のついている事例の「事例番号」を「管理番号番号」に\r\n複写しても良いですか？\r\n",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!ticked(r)) continue;
        const std::string caseText = KELMAR::TrimBlanks(g.GetText(kCaseName, r));
        const double caseValue = QvGlobal::LeadingNumber(g.GetText(kCaseNumber, r));
        const bool empty = caseText.empty() && caseValue == 0;
        const bool same = KELMAR::TrimBlanks(g.GetText(kName, r)) == caseText &&
                          QvGlobal::LeadingNumber(g.GetText(kNumber, r)) == caseValue;
        if (empty || same) {
            g.SetText(kMark, r, "0");
            continue;
        }
        g.SetText(kNewName, r, g.GetText(kCaseName, r));
        g.SetText(kNewNumber, r, g.GetText(kCaseNumber, r));
    }
}
