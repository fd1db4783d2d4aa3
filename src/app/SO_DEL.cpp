/*
 * Builds the batch delete dialog from one static table of kinds, whose index is also the grid's
 * row number, and moves the files of the ticked rows to the trash. The constructor copies the
 * table into the grid; from then on the grid is the working state, since the check commands write
 * its mark column and the deletion reads both marks and file names back from its cells. Range
 * selection, preset ticks and hidden rows all refer to rows by number, so they depend on the order
 * of the table. A deletion asks first, releases idle database connections, then handles one row at
 * a time and undoes a row that fails part way. Failures are collected over the whole run and
 * reported together at the end.
 */
#include "app/SO_DEL.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "app/SO_FILE.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/window_pos.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/trash.h"

namespace {

// Columns 3 to 6 give a kind room for four names or patterns. filesOfRow reads the same span, so
// both the display and the deletion follow these bounds.
constexpr int kColMark = 1, kColKind = 2, kColFirstFile = 3, kColLastFile = 6;

// A non-empty heading makes the row a group heading without a check box, even if kind is filled
// too, as in row 23. checkRow tests nothing but the heading.
struct RowDef {
    std::string heading;  // group heading rows: the text of column 1
    std::string kind;
    std::vector<std::string> files;
};

// The table of kinds, row 1 to 88 (index 0 unused).
const std::vector<RowDef>& rows() {
    static const std::vector<RowDef> table = [] {
        // Starts with one empty entry so that the first push lands at index 1 and every index
        // equals its grid row.
        std::vector<RowDef> t(1);
        auto heading = [&](const char* text, const char* kind = "") { t.push_back({text, kind, {}}); };
        auto kind = [&](const char* name, std::vector<std::string> files) { t.push_back({"", name, std::move(files)}); };
        heading("■　基本事項");
        kind("システム設定", {"SO_SET01.MDB"});
        kind("表題入力", {"SO_01.MDB"});
        kind("標準地登録", {"SO_02.MDB"});
        kind("比準表", {"SO_HJN.MDB"});
        kind("地域格差比準項目", {"SO_YOU_4.MDB"});
        heading("■　事例カード");
        kind("取引事例マスタ(一般)", {"SO_T01.MDB", "SO_T01_DENTAKU.MDB"});
        kind("取引事例マスタ(大規模)", {"SO_T02.MDB", "SO_T02_DENTAKU.MDB"});
        kind("取引事例マスタ(ゴルフ場)", {"SO_T03.MDB", "SO_T03_DENTAKU.MDB"});
        kind("収益（直接法）マスタ(新書式)一般・大規模", {"Qv_SO_S01.MDB", "Qv_SO_S01_H.MDB", "SO_CHIN3.MDB"});
        // Rows 12 to 15 stay hidden but hold their places, so the row numbers after them keep
        // their meaning. Row 12 shares SO_CHIN3.MDB with the visible row 11, so ticking row 11
        // removes that file for both.
        kind("収益（直接法）マスタ(一般)", {"SO_S01.MDB", "SO_S01_H.MDB", "SO_CHIN3.MDB"});
        kind("収益（間接法）マスタ(一般)", {"SO_S02.MDB"});
        kind("収益（直接法）マスタ(大規模)", {"SO_S03.MDB"});
        kind("収益（間接法）マスタ(大規模)", {"SO_S04.MDB"});
        kind("賃貸事例マスタ", {"SO_S05.MDB"});
        kind("造成事例マスタ", {"Qv_SO_Z01.MDB"});
        kind("公・基準地マスタ(住・商)", {"SO_K01.MDB"});
        kind("公・基準地マスタ(工業地)", {"SO_K02.MDB"});
        kind("公・基準地マスタ(大規模)", {"SO_K03.MDB"});
        kind("公・基準地マスタ(ゴルフ場)", {"SO_K04.MDB"});
        kind("時点修正", {"SO_JITEN.MDB"});
        heading("■　事例カード", "標準宅地調書");
        kind("住宅地", {"SO_H1.MDB"});
        kind("商業地", {"SO_H2.MDB"});
        kind("工業地", {"SO_H3.MDB"});
        kind("大規模工場用地", {"SO_H4.MDB"});
        kind("ゴルフ場用地等", {"SO_H5.MDB"});
        heading("■　評価書作成");
        // Six full-width spaces, the same length as each series label below with its padding, so
        // the titles line up under the first one.
        const std::string indent = "　　　　　　";
        // Titles and files are paired by position and the loop runs over the titles, so both lists
        // need the same length. The file numbers don't simply ascend: SO_10 belongs to the last
        // title of the first series and SO_25 to the last of the second.
        auto series = [&](const char* first, std::vector<const char*> titles, std::vector<const char*> files) {
            for (std::size_t i = 0; i < titles.size(); ++i)
                t.push_back({"", (i == 0 ? std::string(first) : indent) + titles[i], {std::string(files[i]) + ".MDB"}});
        };
        // Fourteen entries, rows 30 to 43; the next series takes rows 44 to 58 and the third rows
        // 59 to 66. Adding or removing a title shifts every row after it.
        series("【一般】　　",
               {"取引事例比較法", "収益還元法", "原価法", "標準価格の査定", "公示(標準)価格からの査定", "鑑定評価額の決定",
                "【付表】借地権としての評価条件", "比準価格", "土地残余法により求める収益価格",
                "賃料差額により求める収益価格", "その他の手法により求めた価格", "試算価格の調整と標準価格の査定",
                "鑑定評価額及び借地権割合", "鑑定評価によらなかった査定根拠"},
               {"SO_03", "SO_04", "SO_05", "SO_06", "SO_07", "SO_08", "SO_09", "SO_11", "SO_12", "SO_13", "SO_14",
                "SO_15", "SO_16", "SO_10"});
        series("【大規模】　",
               {"取引事例比較法", "収益還元法", "原価法", "標準価格の査定", "公示(標準)価格からの査定", "鑑定評価額の決定",
                "５万㎡の宅地としての価格の決定", "【付表】借地権としての評価条件", "比準価格",
                "土地残余法により求める収益価格", "賃料差額により求める収益価格", "その他の手法により求めた価格",
                "試算価格の調整と標準価格の査定", "鑑定評価額及び借地権割合", "鑑定評価によらなかった査定根拠"},
               {"SO_17", "SO_18", "SO_19", "SO_20", "SO_21", "SO_22", "SO_23", "SO_24", "SO_26", "SO_27", "SO_28",
                "SO_29", "SO_30", "SO_31", "SO_25"});
        series("【ゴルフ場】",
               {"原価法", "開発法から求める手法・更地想定価格", "取引事例比較法", "収益還元法", "標準価格の査定",
                "公示(標準)価格からの査定", "鑑定評価額の決定", "標準的な土地開発計画の概要"},
               {"SO_32", "SO_33", "SO_34", "SO_35", "SO_36", "SO_37", "SO_38", "SO_39"});
        kind("補正一覧", {"SO_HOSEI.MDB"});
        kind("頁設定", {"SO_PAGE.MDB"});
        heading("■　その他");
        kind("鑑定評価等送付書", {"SO_OPT_01.MDB"});
        kind("概報評価額調書(一般の標準地)", {"SO_OPT_02.MDB"});
        kind("概報評価額調書(大規模工業用地)", {"SO_OPT_022.MDB"});
        kind("概報評価額調書(ゴルフ場用地等)", {"SO_OPT_023.MDB"});
        kind("鑑定標準地の価格一覧表", {"SO_OPT_03.MDB"});
        kind("精通者意見価格調書(宅地用)の評定根基等明細書", {"SO_OPT_04.MDB"});
        kind("署の最高標準地の精通者意見価格の評定理由(旧書式)", {"SO_OPT_05.MDB"});
        kind("最高標準地についての精通者意見価格の評定理由書(福岡)", {"SO_OPT_09.MDB"});
        kind("署の最高標準地等についての精通者意見価格の評定理由書", {"SO_OPT_12.MDB"});
        kind("署管内の地価動向等調査書", {"SO_OPT_06.MDB"});
        kind("署管内の借地権割合の調査書", {"SO_OPT_07.MDB"});
        kind("精通者意見価格調書(宅地用)一覧表", {"SO_OPT_08.MDB"});
        kind("評定根基等明細書・精通者意見価格調書(宅地用)", {"SO_OPT_11.MDB", "SO_OPT_11_H.MDB"});
        kind("地価公示標準地等の借地権割合(価格)の評定根拠", {"SO_OPT_13.MDB"});
        kind("価格・想定建物一覧", {"SO_TOOL_01.MDB"});
        kind("全てのテキストファイル", {"*.txt"});
        kind("図面設定", {"SO_MAP.MDB", "*.bmp", "*.jpg", "*.jpeg"});
        kind("変動率マスタ", {"KAN_HENDO_*.ini"});
        kind("収益チェックマスタ", {"KAN_OPT_002_*.ini"});
        return t;
    }();
    return table;
}

// An inclusive span of grid rows that the check-all and uncheck-all commands work on.
struct Range {
    const char* caption;
    int first, last;  // last 0: the last row
};
// The numbers are table positions counted by hand, and the headings at rows 7, 23, 29 and 69 fall
// between the group spans. A change to the table means adjusting these, the presets in
// CheckCommand, hiddenRow and kRows together.
const Range kRanges[] = {{"(全て)", 2, 0},        {"基本的事項", 2, 6},   {"事例カード", 8, 22},
                         {"標準宅地調書", 24, 28}, {"評価書作成", 30, 68}, {"その他", 70, 0}};

// The number is padded to four digits, so file 7 lives in the subfolder 0007 of the valuation
// root. The result carries no trailing separator; filesOfRow adds it.
std::string fileFolder() {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + number;
}

// lstat looks at the entry itself and doesn't follow a link, so a symbolic link is rejected even
// when it points to a regular file. Missing paths and folders give false as well.
bool isPlainFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SO_DEL::SO_DEL() : Form("SO_DEL", "一括削除"), spd_(std::make_unique<core::ClaSpread>()) {
    // The deletion relies on this contract: true means the file has gone and trashedAs says where,
    // which is needed to bring it back; false leaves the reason in why.
    trashFile = [](const std::string& path, std::string* why, std::string* trashedAs) {
        // lets go: 一括削除: the files the user ticked to delete go to the trash, as asked
        return shell::moveToTrash(path, why, trashedAs);
    };
    setDialog(true);
    setSize(13500, 9000);
    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(0, 700);
    Combo1.add(0).setStyle(2);
    // Items are added in the order of kRanges, because comboRange uses the list index directly as
    // an index into that array.
    for (const auto& r : kRanges) Combo1[0].AddItem(r.caption);
    // The array indexes 0, 7 and 8 are the command numbers: onClick passes the index straight to
    // CheckCommand.
    Command2.add(0).setCaption("再評価対象ON");
    Command2.add(7).setCaption("全ON");
    Command2.add(8).setCaption("全OFF");
    cmdGetAll.setCaption("削除開始(&G)");
    cmdDeleteTmp.setCaption("作業ﾌｧｲﾙ削除");
    cmdCancel.setCaption("閉じる(&C)");
    cmdCancel.setCancel(true);
    Label1.add(0).setCaption("データファイルごとに削除したい場合に有効です。");
    Label1.add(1).setCaption("削除したデータはごみ箱へ移動します。");
    for (int i : {0, 1}) {
        Label1[i].setWordWrap(true);
        Label1[i].setSize(1600, 700);
    }
    for (forms::Button* b : {&Command2[0], &Command2[7], &Command2[8], &cmdGetAll, &cmdDeleteTmp, &cmdCancel})
        b->setSize(1600, 420);
    fillGrid();

    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblMsg, &CSMeter2}) c->setParent(&picBottom);
    row({&lblMsg, forms::stretch()}, &picBottom);
    row({&CSMeter2}, &picBottom);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Command2[0], &Command2[7], &Command2[8], &Label1[0],
                                                                     &cmdGetAll, &Label1[1], &cmdDeleteTmp, &cmdCancel})
        c->setParent(&SSPanelRight);
    SSPanelRight.setSize(1700, 0);
    // The close button is left out here and placed after the stretch row, which expands and so
    // pushes it to the bottom of the panel.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Command2[0], &Command2[7], &Command2[8], &Label1[0],
                                                                     &cmdGetAll, &Label1[1], &cmdDeleteTmp})
        row({c}, &SSPanelRight);
    row({forms::stretch()}, &SSPanelRight);
    layout(&SSPanelRight).rows.back().expand = true;
    row({&cmdCancel}, &SSPanelRight);
    row({&ImText2[0]});
    row({forms::caption("範囲：", 700), &Combo1[0], forms::stretch()});
    {
        forms::LayoutItem grid, side;
        grid.control = &ssHyotaku;
        side.control = &SSPanelRight;
        row(std::vector<forms::LayoutItem>{grid, side}, nullptr, true);
    }
    row({&picBottom});

    Command2.onClick([this](int i) { CheckCommand(i); });
    cmdGetAll.onClick = [this] { DeleteChecked(); };
    cmdDeleteTmp.onClick = [this] { DeleteWorkFiles(); };
    cmdCancel.onClick = [this] { Unload(); };
    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };
}

SO_DEL::~SO_DEL() = default;

// The range test must come first, since it keeps rows() from being indexed outside the table. It
// also excludes index 0, whose empty heading would otherwise pass as a checkable row.
bool SO_DEL::checkRow(int row) { return row >= 1 && row <= kRows && rows()[row].heading.empty(); }

void SO_DEL::fillGrid() {
    auto& g = ssHyotaku;
    g.setMaxCols(kColLastFile);
    g.setMaxRows(kRows);
    g.SetText(kColMark, 0, "印");
    g.SetText(kColKind, 0, "ファイル種類");
    for (int c = kColFirstFile; c <= kColLastFile; ++c) g.SetText(c, 0, "ファイル名");
    g.setColWidth(kColMark, 4);
    g.setColWidth(kColKind, 46);
    for (int c = kColFirstFile; c <= kColLastFile; ++c) g.setColWidth(c, 18);
    g.setDisplayRowHeaders(false);
    for (int r = 1; r <= kRows; ++r) {
        const RowDef& def = rows()[r];
        // Column -1 addresses the whole row. Everything is locked first and only the mark cell is
        // unlocked further down, so the user can't edit the file names that the deletion later
        // reads.
        g.setCol(-1);
        g.setRow(r);
        g.setLock(true);
        if (!def.heading.empty()) {
            g.setCol(kColMark);
            g.setCellType(forms::CellTypeStaticText);
            g.SetText(kColMark, r, def.heading);
            g.SetText(kColKind, r, def.kind);
            g.setCellProp(kColMark, r, forms::CellProp::FontBold, 1L);
            // The heading spreads over the kind column only when that column is empty; row 23 has
            // text there that a span would cover.
            if (def.kind.empty()) g.AddCellSpan(kColMark, r, 2, 1);
            continue;
        }
        g.setCol(kColMark);
        g.setCellType(forms::CellTypeCheckBox);
        g.setTypeCheckCenter(true);
        g.setLock(false);
        g.SetText(kColKind, r, def.kind);
        // Names beyond the fourth would not reach the grid and so would not be deleted either. Row
        // 86 uses all four columns.
        for (std::size_t i = 0; i < def.files.size() && kColFirstFile + static_cast<int>(i) <= kColLastFile; ++i)
            g.SetText(kColFirstFile + static_cast<int>(i), r, def.files[i]);
        if (hiddenRow(r)) g.setRowHiddenAt(r, true);
    }
}

void SO_DEL::formLoad() {
    // Attaches the helper to the grid; formUnload ends that attachment, so the two calls belong
    // together.
    spd_->StartObject(ssHyotaku);
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    MduWnd::RestoreWindowPos(*this, true);
    Combo1[0].setListIndex(0);
}

void SO_DEL::formUnload() { spd_->EndObject(); }

// The ticks are set before the modal Show, so the dialog appears with them in place. Any mode
// other than 0, 7 or 8 leaves the marks as they are.
void SO_DEL::Disp(int mode) {
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    if (mode == 0 || mode == 7 || mode == 8) CheckCommand(mode);
    Show(true);
}

std::pair<int, int> SO_DEL::comboRange() const {
    const int i = Combo1[0].ListIndex();
    // An index outside the list, such as when nothing is selected yet, falls back to the first
    // entry, which covers everything. With kRows at 88 that entry gives rows 2 to 88, and the last
    // one rows 70 to 88.
    const Range& r = kRanges[i >= 0 && i < static_cast<int>(std::size(kRanges)) ? i : 0];
    return {r.first, r.last == 0 ? kRows : r.last};
}

void SO_DEL::CheckCommand(int index) {
    auto& g = ssHyotaku;
    g.setReDraw(false);
    if (index == 0) {
        for (int r = 1; r <= kRows; ++r) {
            if (hiddenRow(r) || !checkRow(r)) continue;
            // These are the three sales case masters (8 to 10), the rental and development cases
            // (16, 17) and the map settings (86). Every other visible check row is set to 0, so
            // earlier ticks are replaced, and the selected range plays no part.
            const bool on = r == 8 || r == 9 || r == 10 || r == 16 || r == 17 || r == 86;
            g.SetText(kColMark, r, on ? "1" : "0");
        }
    } else if (index == 7 || index == 8) {
        const auto [first, last] = comboRange();
        for (int r = first; r <= last; ++r) {
            if (!checkRow(r)) continue;
            // Hidden rows are never ticked in bulk, but unticking does reach them.
            if (index == 7 && hiddenRow(r)) continue;
            g.SetText(kColMark, r, index == 7 ? "1" : "0");
        }
    }
    g.setReDraw(true);
}

// The names come from the grid cells, not from the table. A name that matches nothing adds nothing
// and is not an error, so a ticked kind without files simply passes.
std::vector<std::string> SO_DEL::filesOfRow(const std::string& folder, int row) const {
    std::vector<std::string> out;
    const std::string base = QvGlobal::AddPathSeparator(folder);
    for (int c = kColFirstFile; c <= kColLastFile; ++c) {
        const std::string text = ssHyotaku.GetText(c, row);
        // Names of this folder only: nothing with a separator reaches another folder.
        if (text.empty() || text.find('/') != std::string::npos || text == "." || text == "..") continue;
        std::vector<std::string> found;
        if (shell::hasWildcard(text)) {
            found = shell::expandPattern(base + text);
        } else if (isPlainFile(base + text)) {
            found.push_back(base + text);
        } else {
            // Names differ only in letter case from what an older program wrote: match as it did.
            found = shell::expandPattern(base + text + "*");
            // The added star also lets in longer names, such as SO_01.MDB.bak for SO_01.MDB.
            // Comparing the bare file name with the text without the star drops those.
            found.erase(std::remove_if(found.begin(), found.end(),
                                       [&](const std::string& p) { return !shell::wildcardMatch(text, p.substr(base.size())); }),
                        found.end());
        }
        // Checks every match again, since a pattern can also hit folders or links, and keeps a
        // file only once when several cells of the row match it.
        for (const auto& p : found)
            if (isPlainFile(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

void SO_DEL::DeleteChecked() {
    if (forms::MsgBox("注意!\r\n\r\n□チェックの入っているファイルを削除しても良いですか？\r\n\r\n(データファイルは、ごみ箱へ移動します。)\r\n\r\n",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    // Cleared only after the user agrees, so a declined question keeps the list of the previous
    // run.
    failures_.clear();
    // DoEvents below lets clicks through while files are moving; the disabled button keeps a
    // second run from starting inside this one.
    cmdGetAll.setEnabled(false);
    const int count = ssHyotaku.DataRowCnt();
    CSMeter2.setRange(0, count);
    CSMeter2.setValue(0);
    const std::string folder = fileFolder();
    // Idle connections kept for quick reopening would hold the files: they go first.
    dao::releaseIdleConnections();
    for (int r = 1; r <= count; ++r) {
        CSMeter2.setValue(r);
        // The hidden test applies to the deletion itself, so a mark in a hidden row has no effect.
        if (!checkRow(r) || ssHyotaku.GetText(kColMark, r) != "1" || ssHyotaku.rowHidden(r)) continue;
        // Collected anew for each row, so a failure undoes only its own kind; kinds finished
        // earlier stay in the trash.
        std::vector<std::pair<std::string, std::string>> moved;  // where it was, where it went
        for (const auto& path : filesOfRow(folder, r)) {
            std::string progress = "'";
            progress.append(path, path.rfind('/') + 1, std::string::npos).append("'を削除しています...");
            lblMsg.setCaption(progress);
            forms::DoEvents();
            std::string why, trashedAs;
            if (trashFile(path, &why, &trashedAs)) {
                moved.emplace_back(path, trashedAs);
                continue;
            }
            // For row 8, if SO_T01.MDB has moved and SO_T01_DENTAKU.MDB fails, the second is
            // recorded here and the first is restored below. The break then skips the rest of this
            // row, and the loop goes on with the next one.
            failures_.push_back({path, why});
            // The kind stays whole: what went to the trash already comes back.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::string back;
                // A file that can't be restored gets its own entry with its place in the trash, so
                // the user can find it there by hand.
                if (!shell::restoreFromTrash(it->second, it->first, &back))
                    failures_.push_back({it->first, "ごみ箱から戻せません（" + it->second + "）: " + back});
            }
            break;
        }
    }
    if (!failures_.empty()) {
        std::string text = "次のファイルは削除できませんでした。その種類のファイルは元のままです。\r\n";
        for (const auto& f : failures_) text += "\r\n" + f.file + "\r\n　" + f.reason;
        forms::MsgBox(text, forms::vbExclamation);
    }
    forms::MsgBox("完了しました！", forms::vbInformation);
    lblMsg.setCaption("");
    CSMeter2.setValue(0);
    cmdGetAll.setEnabled(true);
}

// Independent of the ticks and the selected range: it works on the whole folder of the open file.
// The closing message appears only when CleanWorkFiles returns true.
void SO_DEL::DeleteWorkFiles() {
    if (forms::MsgBox("ファイル内の一時ファイルを削除します。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    if (KELMAR::CleanWorkFiles(fileFolder(), true)) forms::MsgBox("正常に終了しました！", forms::vbInformation);
}
