/*
 * Runs a six-step guide window that prepares a copied valuation file for the new round. The chosen
 * option decides which steps are in force (inForce_), ShowStep moves between their panels, and the
 * ticks and the option are kept in an ini file in the valuation folder, read on load and written
 * on unload. Steps 2 to 4 open other windows; step 5 works on a grid that LOAD_LIST fills from
 * SO_02.MDB and whose ticked rows the deletion and clearing buttons take as input. Clearing runs
 * from ClearAdoptedCases through ClearAdoptedCasesOfLand to ClearSheetCases, which changes working
 * copies that are committed together for each land.
 */
#include "app/navigator/SO_WizFile.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "app/SO_DEL.h"
#include "app/SO_KeyChange.h"
#include "app/SO_SET_01.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/file_work.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "maps/address.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/ui/SO_01.h"
#include "store/ui/land_deletion.h"
#include "platform/text/whole_number.h"

namespace {

constexpr const char* kMenuLabels[6] = {"処理選択", "不要データ削除", "表題入力", "システム設定", "標準地整理", "完了"};
constexpr const char* kPanelTitles[6] = {"STEP 1 処理を選択します。",         "STEP 2 不要データを削除します。",
                                         "STEP 3 表題入力を編集します。",     "STEP 4 システム設定を編集します。",
                                         "STEP 5 標準地を整理します。",       "STEP 6 完了！"};
constexpr const char* kGuide =
    "ファイル選択で、前年のデータを複写して、今回の評価書を作成する場合、\r\n"
    "最初のデータ整備を、再評価ナビが操作のナビゲーションを致します。\r\n\r\n"
    "選択した、処理選択により左のナビメニューが変わります。\r\n\r\n"
    "処理が終了したら、処理済みチェックを手動で入れてください。\r\n"
    "途中でナビを中断した場合、次回は次の工程から始まります。\r\n\r\n"
    "次のステップに進む場合は、画面下の[次へ]をクリックしてください。";

const forms::Color kLightRed = forms::rgb(0xFF, 0xC0, 0xC0);
const forms::Color kRed = forms::rgb(0xFF, 0x00, 0x00);
const forms::Color kStepOffGrey = forms::rgb(0xE0, 0xE0, 0xE0);
const forms::Color kGreyText = forms::rgb(0x80, 0x80, 0x80);

// A range of value numbers, with the numbers left out.
struct Numbers {
    // Both ends of a range belong to it. Ranges of one entry must not overlap, or list() would
    // return a number twice.
    std::vector<std::pair<int, int>> ranges;
    std::set<int> except;
    // Expands the ranges in order and drops the exceptions: {1, 39} without 35 gives 38 numbers, 1
    // to 34 and 36 to 39.
    std::vector<int> list() const {
        std::vector<int> out;
        for (auto [a, b] : ranges)
            for (int i = a; i <= b; ++i)
                if (!except.count(i)) out.push_back(i);
        return out;
    }
};

// Which values of a sheet database hold the adopted cases of a land.
struct SheetClearing {
    // Also the key for finding an entry, compared exactly, so the upper-case extension matters.
    const char* file;
    Numbers realPage1;
    Numbers realPage2;
    Numbers textPage1;
    // True when the land's rows in the two SS tables have to go as well, not only the numbered
    // values.
    bool gridRows;
};

// Each entry gives the numbers to zero on page 1, those to zero on page 2, the text numbers to
// blank on page 1, and gridRows. For SO_32.MDB the first group is 1 to 31 plus 79 to 81, 34 values
// in all. A wrong number here wipes a value that is not part of an adopted case.
const SheetClearing kSheets[] = {
    {"SO_03.MDB", {{{1, 61}}, {}}, {{{0, 9}}, {}}, {{{1, 21}}, {16}}, true},
    {"SO_11.MDB", {{{1, 34}}, {}}, {{{0, 5}}, {}}, {{{1, 13}}, {10}}, false},
    {"SO_17.MDB", {{{1, 61}}, {}}, {{{0, 9}}, {}}, {{{1, 21}}, {16}}, true},
    {"SO_26.MDB", {{{1, 34}}, {}}, {{{0, 5}}, {}}, {{{1, 13}}, {10}}, false},
    {"SO_32.MDB", {{{1, 31}, {79, 81}}, {}}, {{{0, 2}}, {}}, {{{1, 9}, {14, 16}}, {}}, false},
    {"SO_34.MDB", {{{1, 39}}, {35}}, {{{0, 5}}, {}}, {{{1, 14}}, {10, 11}}, true},
};

// The result points into kSheets and stays valid for the whole run. A name that is not in the
// table gives nullptr, which callers do not test, so names used in sheetsOfKind must have an entry
// above.
const SheetClearing* sheet(const char* file) {
    for (const auto& s : kSheets)
        if (std::string(s.file) == file) return &s;
    return nullptr;
}

// The two sheet databases a land kind's adopted cases live in (none for other kinds).
std::vector<const SheetClearing*> sheetsOfKind(const std::string& kind) {
    // These texts must match the kinds LOAD_LIST writes into column 4, because that cell is what
    // ClearAdoptedCases passes on.
    if (kind == "住宅地" || kind == "商業地" || kind == "工業地") return {sheet("SO_03.MDB"), sheet("SO_11.MDB")};
    if (kind == "大工場") return {sheet("SO_17.MDB"), sheet("SO_26.MDB")};
    if (kind == "見込地" || kind == "ゴルフ") return {sheet("SO_32.MDB"), sheet("SO_34.MDB")};
    return {};
}

// Removes ASCII blanks and tabs only; a full-width space stays and counts as text.
std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Clears one land's adopted cases in one sheet database (a private copy); -1 when the land was
// there and cleared, 0 when the sheet does not hold it. Errors reach the caller.
int ClearSheetCases(const SheetClearing& s, const std::string& path, const std::string& land) {
    auto db = dao::Database::open(path);
    {
        // The block closes off the lookup, so the table object is gone before the transaction
        // begins. A land that is not found leaves without any write.
        auto main = db.openTable("主テーブル", "IDX1");
        main.Seek("=", {land});
        if (main.NoMatch()) return 0;
    }
    db.beginTrans();
    try {
        // Makes sure that each listed number has a row holding the given value: an existing row is
        // overwritten, a missing one is added. The table is opened once per call and searched by
        // land, page and number.
        auto write = [&](const char* table, int page, const std::vector<int>& numbers, const dao::Variant& value) {
            auto rs = db.openTable(table, "IDX1");
            for (int n : numbers) {
                rs.Seek("=", {land, static_cast<double>(page), static_cast<double>(n)});
                if (rs.NoMatch()) rs.AddNew();
                else rs.Edit();
                // The key columns are written in both cases, since a row from AddNew does not have
                // them yet.
                rs["標準地番号"] = land;
                rs["頁番号"] = static_cast<double>(page);
                rs["値番号"] = static_cast<double>(n);
                rs["値"] = value;
                rs.Update();
            }
        };
        // Numbers are reset to 0 and texts to an empty string, so the value rows themselves stay
        // in place.
        write("実数テーブル", 1, s.realPage1.list(), dao::Variant(0.0));
        write("実数テーブル", 2, s.realPage2.list(), dao::Variant(0.0));
        write("文字テーブル", 1, s.textPage1.list(), dao::Variant(std::string()));
        if (s.gridRows) {
            // Grid cells are deleted instead of being blanked, and only in columns 4 to 18 of page
            // 2; the other columns of the grid are kept.
            for (const char* t : {"SS実数テーブル", "SS文字テーブル"})
                db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = ? AND 頁番号 = 2 AND 列番号 >= 4 AND 列番号 < 19",
                           {land});
        }
        db.commitTrans();
    } catch (...) {
        // Undoes the tables already written, then passes the error on so that the caller does not
        // commit this copy.
        db.rollback();
        throw;
    }
    return -1;
}

// Null gives an empty cell while 0 gives "0". Ten significant digits without trailing zeros turn
// 330.50 into "330.5".
std::string numberText(const dao::Variant& v) {
    if (v.isNull()) return {};
    const double d = v.toDouble();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

// Holds the one navigator of the program; empty until open() is first called.
std::unique_ptr<SO_WizFile>& instance() {
    static std::unique_ptr<SO_WizFile> inst;
    return inst;
}

// Step windows still open when their navigator was released live on here.
std::vector<std::unique_ptr<forms::Form>>& keptWindows() {
    static std::vector<std::unique_ptr<forms::Form>> kept;
    return kept;
}

}  // namespace

SO_WizFile& SO_WizFile::open() {
    auto& inst = instance();
    // A window that was closed is still held here but no longer loaded, so it is replaced by a new
    // one. The reset comes first: the old destructor hands over its open step windows before the
    // next navigator is built.
    if (!inst || !inst->isLoaded()) {
        inst.reset();
        inst = std::make_unique<SO_WizFile>();
        inst->Load();
    }
    return *inst;
}

bool SO_WizFile::isOpen() { return instance() && instance()->isLoaded(); }

std::string SO_WizFile::NaviIniPath() {
    // Pads the file number to four digits, so file 12 has its state in folder "0012". The path
    // follows the current file and is worked out anew on each call.
    char num[16];
    std::snprintf(num, sizeof num, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num + "/SO_Navi.Ini";
}

SO_WizFile::SO_WizFile() : Form("SO_WizFile", "再評価ナビ") {
    setSize(12000, 8400);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addBand("ToolBar1", {"ID_戻る"});
    tb.onCommand = [this](const std::string& id) {
        if (id == "ID_戻る") close();
    };
    lblNaviTitle.setCaption("再評価ナビ");
    lblNaviTitle.setFont("ＭＳ ゴシック", 15.75, true);
    lblNaviTitle.setParent(&picTitle);
    picTitle.setBackColor(0xFFFFFF);
    cmdDone.add(0).setCaption("処理済み全ON");
    cmdDone.add(1).setCaption("処理済み全OFF");
    // One index runs through all these control arrays, inForce_ and step_: index i is the step
    // shown to the user as i + 1. The panels and position marks start hidden, and ShowStep reveals
    // one of each.
    for (int i = 0; i < 6; ++i) {
        chkStep.add(i).setCaption(kMenuLabels[i]);
        Shape1.add(i).setBackColor(kLightRed);
        lblStep.add(i).setCaption(std::to_string(i + 1));
        lblStep[i].setParent(&Shape1[i]);
        lblStep[i].setAlignment(forms::Align::Center);
        sspStepPos.add(i).setCaption("Step⇒");
        sspStepPos[i].setVisible(false);
        PanWiz.add(i).setVisible(false);
        lblPanelTitle.add(i).setCaption(kPanelTitles[i]);
        lblPanelTitle[i].setForeColor(0xC00000);
        lblPanelTitle[i].setFont("ＭＳ ゴシック", 9.75, true);
        lblPanelTitle[i].setParent(&PanWiz[i]);
    }
    Frame1.setCaption("処理選択");
    Option1.add(0).setCaption("当システムで、前回のデータを複写し、評価書を作成する。");
    Option1.add(1).setCaption("新規に評価書を作成する。");
    const char* notes[] = {"ファイル選択で、前回のデータを複写しておいてください。", "前回の担当ポイントとほぼ同じ。",
                           "一部ポイントが入れ替わるが、同一ポイントもある。"};
    for (int i = 0; i < 3; ++i) lblNote.add(i).setCaption(notes[i]);
    lblGuide.setWordWrap(true);
    // The indexes are step numbers, because openStepWindow gets them unchanged. Steps 0 and 4 have
    // no button here, and 5 closes the window.
    cmdStep.add(1).setCaption("一括削除...");
    cmdStep.add(2).setCaption("表題入力...");
    cmdStep.add(3).setCaption("システム設定...");
    cmdStep.add(5).setCaption("閉じる(&C)");
    const char* texts[] = {"前回の取引事例や賃貸事例など不要なデータを削除します。",
                           "既に、今回の取引事例など作成中の場合は、一括削除画面の事例のチェックを解除してください。",
                           "タイトル・価格時点等を変更します。", "計算方法や端数処理などのシステム設定を行います。",
                           "評価準備が完了しました。", "1.事例カードの準備", "2.評価書作成", "3.評価書＆事例印刷",
                           "の順にて、評価書を作成してください。"};
    for (int i = 0; i < 9; ++i) lblText.add(i).setCaption(texts[i]);
    const char* landButtons[] = {"標準地完全削除...", "標準地番号一括変換...", "採用取引事例クリア", "全ON", "全OFF"};
    for (int i = 0; i < 5; ++i) cmdLand.add(i).setCaption(landButtons[i]);
    const char* landTexts[] = {"・不要な標準地に印をつけて実行してください。", "・標準地番号の一括変換", "標準地番号の変更を行います。",
                               "・採用取引事例クリア", "取引事例比較法で採用している事例番号をクリアします。"};
    for (int i = 0; i < 5; ++i) lblLand.add(i).setCaption(landTexts[i]);
    CmdBack.setCaption("< 戻る(&B)...");
    CmdNext.setCaption("次へ(&N) >...");
    CmdCancel.setCaption("ｷｬﾝｾﾙ");

    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(15);
    vaSpread1.setMaxRows(0);
    const char* heads[] = {"印", "整理番号", "標準地番号", "区分", "標準地の所在及び地番", "（住　居　表　示）", "地　積 (㎡)",
                           "利用者名", "借地権割合", "鑑定評価", "年", "月", "日", "発行番号1", "発行番号2"};
    const double widths[] = {3, 6, 10, 6, 30, 20, 9, 14, 6, 8, 4, 3, 3, 10, 10};
    for (int c = 1; c <= 15; ++c) {
        // Row 0 is the heading row, so the captions survive when LOAD_LIST sets the number of data
        // rows to 0.
        spd.CellValue(c, 0, heads[c - 1]);
        spd.ColWidth(c, widths[c - 1]);
    }
    // Starts at 2 so that the tick in column 1 stays editable; the rest is for reading only.
    for (int c = 2; c <= 15; ++c) spd.CellLock(c, -1, true);

    // Layout.
    row({&lblNaviTitle, forms::stretch()}, &picTitle);
    row({&cmdDone[0]}, &sspLeft);
    row({&cmdDone[1]}, &sspLeft);
    for (int i = 0; i < 6; ++i) {
        row({&lblStep[i]}, &Shape1[i]);
        row({&sspStepPos[i], &Shape1[i], &chkStep[i], forms::stretch()}, &sspLeft);
    }
    row({&lblPanelTitle[0]}, &PanWiz[0]);
    row({&Option1[0]}, &Frame1);
    for (int i = 0; i < 3; ++i) row({forms::caption("", 400), &lblNote[i]}, &Frame1);
    row({&Option1[1]}, &Frame1);
    row({&Frame1}, &PanWiz[0]);
    row({&lblGuide}, &PanWiz[0]);
    row({&lblPanelTitle[1]}, &PanWiz[1]);
    row({&lblText[0]}, &PanWiz[1]);
    row({&lblText[1]}, &PanWiz[1]);
    row({&cmdStep[1], forms::stretch()}, &PanWiz[1]);
    row({&lblPanelTitle[2]}, &PanWiz[2]);
    row({&lblText[2]}, &PanWiz[2]);
    row({&cmdStep[2], forms::stretch()}, &PanWiz[2]);
    row({&lblPanelTitle[3]}, &PanWiz[3]);
    row({&lblText[3]}, &PanWiz[3]);
    row({&cmdStep[3], forms::stretch()}, &PanWiz[3]);
    row({&lblPanelTitle[4]}, &PanWiz[4]);
    row({&lblLand[0], forms::stretch(), &cmdLand[0]}, &PanWiz[4]);
    row({&lblLand[1], &lblLand[2], forms::stretch(), &cmdLand[1]}, &PanWiz[4]);
    row({&lblLand[3], &lblLand[4], forms::stretch(), &cmdLand[2]}, &PanWiz[4]);
    row({&cmdLand[3], &cmdLand[4], forms::stretch()}, &PanWiz[4]);
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, &PanWiz[4], true);
    row({&lblPanelTitle[5]}, &PanWiz[5]);
    for (int i = 4; i < 9; ++i) row({&lblText[i]}, &PanWiz[5]);
    row({&cmdStep[5], forms::stretch()}, &PanWiz[5]);
    row({forms::stretch(), &CmdBack, &CmdNext, &CmdCancel}, &PanCtl);
    row({&SSActiveToolBars1});
    row({&picTitle});
    // The menu and all six step panels share one row. Since just one panel is visible at a time,
    // each may be set to grow without taking room from another.
    std::vector<forms::LayoutItem> middle(7);
    middle[0].control = &sspLeft;
    for (int i = 0; i < 6; ++i) {
        middle[static_cast<std::size_t>(i + 1)].control = &PanWiz[i];
        middle[static_cast<std::size_t>(i + 1)].grow = true;  // the step panel takes the width the menu leaves
    }
    row(std::move(middle), nullptr, true);
    row({&PanCtl});

    // Handlers.
    Option1.onClick([this](int) { optionClicked(); });
    // Switching all on skips the steps that are not in force, while switching all off clears their
    // ticks too.
    cmdDone.onClick([this](int i) {
        for (int s = 0; s < 6; ++s) {
            if (i == 1) chkStep[s].setValue(0);
            else if (inForce_[s]) chkStep[s].setValue(1);
        }
    });
    CmdNext.onClick = [this] {
        // Moving on ends the hold that an opened step window puts on Disp(), which may then choose
        // the step again.
        stepWindow_ = false;
        // Steps not in force are passed over: with the second option, Next goes from index 0 to 2
        // and from 3 to 5.
        for (int s = step_ + 1; s <= 5; ++s)
            if (inForce_[s]) return ShowStep(s);
    };
    CmdBack.onClick = [this] {
        for (int s = step_ - 1; s >= 0; --s)
            if (inForce_[s]) return ShowStep(s);
    };
    CmdCancel.onClick = [this] { close(); };
    cmdStep.onClick([this](int i) {
        if (i == 5) close();
        else openStepWindow(i);
    });
    cmdLand.onClick([this](int i) {
        switch (i) {
        case 0: stepWindow_ = true; DEL_SO_02(); break;
        case 1: {
            stepWindow_ = true;
            SO_KeyChange dialog;
            dialog.Load();
            dialog.Disp(1);
            if (dialog.isLoaded()) dialog.Unload();
            // The dialog may have changed land numbers, so the grid is read again before a later
            // button uses its column 3.
            LOAD_LIST("");
            break;
        }
        case 2: stepWindow_ = true; ClearAdoptedCases(); break;
        case 3:
        case 4:
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(1, r, i == 3 ? "1" : "0");
            break;
        default: break;
        }
    });
    onResize = [this] { lblGuide.setCaption(kGuide); };
    onLoad = [this] {
        setPosition((forms::ui().screenWidthTwips() - width()) / 2, (forms::ui().screenHeightTwips() - height()) / 2);
        step_ = 0;
        // Sets a defined state before readState() replaces it with what the ini file holds. step_
        // has to be valid by then, because optionClicked() repaints the menu around it.
        Option1[0].setValue(true);
        optionClicked();
        stepWindow_ = false;
        readState();
        lblGuide.setCaption(kGuide);
    };
    onActivate = [this] { LOAD_LIST(""); };
    onUnload = [this] { formUnload(); };
}

// The title and settings windows may outlive the navigator. Moving them out keeps the unique_ptr
// members from destroying a window the user still has open; windows already closed are destroyed
// with the navigator.
SO_WizFile::~SO_WizFile() {
    for (auto* w : {&titlePage_, &settings_})
        if (*w && (*w)->isLoaded()) keptWindows().push_back(std::move(*w));
}

void SO_WizFile::readState() {
    const std::string ini = NaviIniPath();
    const std::string mode = QvGlobal::ReadIni("SO_WizFile", "Mode", ini);
    // Anything but 1 selects the first option, which is also the result for a file without stored
    // state.
    const bool option1 = QvGlobal::LeadingNumber(mode) == 1;
    Option1[option1 ? 1 : 0].setValue(true);
    // Called directly so that inForce_ agrees with the option just set, whether or not setValue
    // raises a click.
    optionClicked();
    for (int i = 0; i < 6; ++i) {
        const double v = QvGlobal::LeadingNumber(QvGlobal::ReadIni("SO_WizFile", "chkStep(" + std::to_string(i) + ")", ini));
        chkStep[i].setValue(v != 0 ? 1 : 0);
    }
}

void SO_WizFile::writeState() {
    const std::string ini = NaviIniPath();
    // Without the valuation folder there is nothing to keep the state for, so nothing is written.
    if (!QvGlobal::FolderExists(mdlFileOperaiotn::GetFolderPart(ini))) return;
    QvGlobal::WriteIni("SO_WizFile", "Mode", ini, Option1[1].value() ? "1" : "0");
    for (int i = 0; i < 6; ++i)
        QvGlobal::WriteIni("SO_WizFile", "chkStep(" + std::to_string(i) + ")", ini, chkStep[i].value() != 0 ? "1" : "0");
}

void SO_WizFile::formUnload() { writeState(); }

// Finds the first step that is in force and not ticked. With the second option and steps 0 and 2
// ticked it returns 3, as 1 is out of force. When all are ticked the guide starts again at 0.
int SO_WizFile::startStep() const {
    for (int i = 0; i <= 5; ++i)
        if (inForce_[i] && chkStep[i].value() == 0) return i;
    return 0;
}

void SO_WizFile::Disp() {
    // While the user is working in a window opened from a step, a further call must not move the
    // guide to another step.
    if (stepWindow_ && isVisible()) return;
    ShowStep(startStep());
    Show(false);
}

// Takes the highlight from the old step before giving it to n. This order also makes a call with n
// equal to step_ come out right, because the second half sets again what the first half removed.
void SO_WizFile::ShowStep(int n) {
    if (n < 0 || n > 5) return;
    setCaption("再評価ナビ　 Step " + std::to_string(n + 1) + "/6");
    PanWiz[step_].setVisible(false);
    PanWiz[n].setVisible(true);
    vaSpread1.setVisible(true);
    CmdBack.setEnabled(n != 0);
    CmdNext.setEnabled(n != 5);
    Shape1[step_].setBackColor(kLightRed);
    lblStep[step_].setForeColor(0);
    lblStep[step_].setFont("", 9, false);
    sspStepPos[step_].setVisible(false);
    Shape1[n].setBackColor(kRed);
    lblStep[n].setForeColor(0xFFFFFF);
    lblStep[n].setFont("", 9, true);
    sspStepPos[n].setVisible(true);
    // Must be set before repaintMenu(), which leaves the colours of the current step alone and
    // would otherwise turn the new red mark back.
    step_ = n;
    repaintMenu();
}

void SO_WizFile::optionClicked() {
    for (bool& f : inForce_) f = true;
    // A newly made valuation has no copied data, so deleting old data (1) and tidying the lands
    // (4) drop out. Index 5 stays in force under both options, which gives Next an end to reach.
    if (Option1[1].value()) inForce_[1] = inForce_[4] = false;
    repaintMenu();
}

void SO_WizFile::repaintMenu() {
    // Index 5 is left out because it is never out of force; ShowStep alone colours it.
    for (int i = 0; i <= 4; ++i) {
        if (i == step_) {
            // The current step keeps its tick box usable even if a change of option has just put
            // it out of force.
            chkStep[i].setEnabled(true);
            continue;
        }
        Shape1[i].setBackColor(inForce_[i] ? kLightRed : kStepOffGrey);
        lblStep[i].setForeColor(inForce_[i] ? 0 : kGreyText);
        chkStep[i].setEnabled(inForce_[i]);
    }
}

void SO_WizFile::openStepWindow(int step) {
    stepWindow_ = true;
    if (step == 1) {
        SO_DEL dialog;
        dialog.Load();
        dialog.Disp(0);
        if (dialog.isLoaded()) dialog.Unload();
    } else if (step == 2) {
        // A window that is still loaded is brought back rather than built a second time, so its
        // unsaved entries are not lost.
        if (titlePage_ && titlePage_->isLoaded()) {
            titlePage_->Show();
            return;
        }
        auto page = std::make_unique<SO_01>();
        page->Load();
        page->Disp(this);
        // Stored only after loading and display went through; the assignment also destroys an
        // earlier page that was closed.
        titlePage_ = std::move(page);
    } else if (step == 3) {
        if (settings_ && settings_->isLoaded()) {
            settings_->Show();
            return;
        }
        auto window = std::make_unique<SO_SET_01>();
        window->Disp();
        settings_ = std::move(window);
    }
}

// ---------------------------------------------------------------------------------------------
// STEP 5

void SO_WizFile::LOAD_LIST(const std::string& landNumber) {
    // Reads everything into memory first and touches the grid afterwards, so a missing file or a
    // failed read leaves the old list standing. A successful reload sets all ticks back to 0.
    // landNumber may name the row to make active; empty leaves the active cell as it is.
    const std::string path = mdlFileOperaiotn::GetFolderPart(NaviIniPath()) + "/SO_02.MDB";
    if (!QvGlobal::FileExists(path)) return;
    struct Land {
        std::string number, order, kind, lease;
    };
    std::vector<Land> lands;
    // Keyed by land number, then by value number. Two queries fill the maps for all lands, which
    // saves a search per land and cell.
    std::map<std::string, std::map<int, std::string>> texts;
    std::map<std::string, std::map<int, dao::Variant>> reals;
    try {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return;
        static const char* const kinds[] = {"", "住宅地", "商業地", "工業地", "大工場", "見込地", "ゴルフ"};
        for (auto rs = db.openRecordset("SELECT * FROM 主テーブル ORDER BY 整理番号, 標準地番号"); !rs.Eof(); rs.MoveNext()) {
            Land l;
            // Trimmed the same way as the map keys below; otherwise the lookups by l.number would
            // miss.
            l.number = KELMAR::NullToTrimmedText(rs["標準地番号"]);
            l.order = numberText(rs["整理番号"].value());
            const double k = rs["宅地区分"].toDouble();
            // Only whole numbers from 1 to 6 have a name: 4 gives 大工場, while 0 or 2.5 leaves the
            // kind empty, and such a land is not cleared later.
            if (k >= 1 && k <= 6 && k == static_cast<int>(k)) l.kind = kinds[static_cast<int>(k)];
            const double lease = rs["借地権"].toDouble();
            l.lease = lease == 1 ? "Ａ" : lease == 2 ? "Ｉ" : "";
            lands.push_back(std::move(l));
        }
        for (auto rs = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 4, 5, 9, 10)");
             !rs.Eof(); rs.MoveNext())
            texts[KELMAR::NullToTrimmedText(rs["標準地番号"])][text::wholeNumber<int>(rs["値番号"].toDouble()).value_or(0)] =
                KELMAR::NullToTrimmedText(rs["値"]);
        for (auto rs = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 4)");
             !rs.Eof(); rs.MoveNext())
            reals[KELMAR::NullToTrimmedText(rs["標準地番号"])][text::wholeNumber<int>(rs["値番号"].toDouble()).value_or(0)] = rs["値"].value();
        KELMAR::CloseDatabase(db);
    } catch (const std::exception&) {
        return;
    }
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(0);
    if (lands.empty()) return;
    vaSpread1.setMaxRows(static_cast<int>(lands.size()));
    spd.SetupCellTypeCheck(1, -1, true, "");
    int active = 0;
    for (std::size_t i = 0; i < lands.size(); ++i) {
        const int r = static_cast<int>(i + 1);
        const auto& l = lands[i];
        // A land without stored values gets an empty map here, and its cells come out blank.
        auto& t = texts[l.number];
        auto& n = reals[l.number];
        // Tests for the key first, so a missing value shows as blank and not as a number.
        auto real = [&](int k) { return n.count(k) ? numberText(n[k]) : std::string(); };
        vaSpread1.SetText(1, r, "0");
        vaSpread1.SetText(2, r, l.order);
        vaSpread1.SetText(3, r, l.number);
        vaSpread1.SetText(4, r, l.kind);
        vaSpread1.SetText(5, r, MduMap::AddMissingAddressPart(t[10], t[1], ""));
        vaSpread1.SetText(6, r, t[2]);
        vaSpread1.SetText(7, r, real(1));
        vaSpread1.SetText(8, r, t[3]);
        vaSpread1.SetText(9, r, l.lease);
        vaSpread1.SetText(10, r, t[4]);
        vaSpread1.SetText(11, r, real(2));
        vaSpread1.SetText(12, r, real(3));
        vaSpread1.SetText(13, r, real(4));
        vaSpread1.SetText(14, r, t[9]);
        vaSpread1.SetText(15, r, t[5]);
        if (!landNumber.empty() && l.number == landNumber) active = r;
    }
    if (active > 0) vaSpread1.setActiveCell(1, active);
}

void SO_WizFile::DEL_SO_02() {
    // The list is read again only when the deletion reports that it took place.
    if (SOU_SOUZO::DeleteLandFromAllFiles(vaSpread1)) LOAD_LIST("");
}

// Returns -1 when both sheets of the kind held the land and were cleared, otherwise 0. An unknown
// kind or a blank number returns before any working copy is made; errors are thrown to the caller.
int SO_WizFile::ClearAdoptedCasesOfLand(const std::string& landNumber, const std::string& kind) {
    const auto sheets = sheetsOfKind(kind);
    if (sheets.empty() || rtrim(landNumber).empty()) return 0;
    const std::string folder = mdlFileOperaiotn::GetFolderPart(NaviIniPath());
    // Both sheets change in private copies that take the files' places together.
    core::FileWorkSet work(folder, "採用取引事例クリア");
    int found = 0;
    for (const auto* s : sheets) {
        if (!QvGlobal::FileExists(QvGlobal::AddPathSeparator(folder) + s->file)) continue;
        if (ClearSheetCases(*s, work.copyOf(s->file), landNumber) == -1) ++found;
    }
    // Reached only when neither sheet threw, so an error in the second file also keeps the change
    // to the first from being stored.
    work.commit();
    return found == 2 ? -1 : 0;
}

// Works through the ticked rows in a fixed order: refuse while a sheet is open, ask, clear land by
// land, then report.
void SO_WizFile::ClearAdoptedCases() {
    long ticked = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (vaSpread1.GetText(1, r) == "1") ++ticked;
    int cleared = 0;
    if (ticked > 0) {
        // A report page open on these sheets would write its old values back when it closes.
        for (forms::Form* f : forms::loadedForms()) {
            // Form names are the file names without extension, so an open SO_03 blocks the run.
            // All sheets in the table are checked, whatever the kinds of the ticked lands.
            for (const auto& s : kSheets) {
                if (f->name() + ".MDB" == s.file) {
                    forms::MsgBox("[" + f->caption() + "] の画面が開いています。\r\n画面を閉じてから実行してください。",
                                  forms::vbExclamation);
                    return;
                }
            }
        }
        // Cancel is the default button, so pressing Enter by habit does not clear anything.
        if (forms::MsgBox("印の入っているデータの事例選択情報をクリアします。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
            return;
        std::vector<std::string> failed;
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (vaSpread1.GetText(1, r) != "1") continue;
            const std::string land = vaSpread1.GetText(3, r);
            // Caught per land, so that one failure does not stop the lands after it.
            try {
                if (ClearAdoptedCasesOfLand(land, vaSpread1.GetText(4, r)) == -1) {
                    // Only a cleared land loses its tick. The others stay marked and can be run
                    // again once the cause is gone.
                    vaSpread1.SetText(1, r, "0");
                    ++cleared;
                }
            } catch (const std::exception& e) {
                failed.push_back(land + "：" + e.what());
            }
        }
        if (!failed.empty()) {
            std::string text = "次の標準地はクリアできませんでした（元のままです）。";
            for (const auto& f : failed) text += "\r\n" + f;
            forms::MsgBox(text, forms::vbExclamation);
        }
        if (cleared > 0) {
            forms::MsgBox(std::to_string(cleared) + "件のデータをクリアしました。", forms::vbInformation);
            return;
        }
    }
    forms::MsgBox("対象のデータに印を付けてください。", forms::vbExclamation);
}
