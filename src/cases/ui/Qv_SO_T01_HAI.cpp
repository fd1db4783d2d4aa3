#include "cases/ui/Qv_SO_T01_HAI.h"

#include <filesystem>

#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"

using namespace cases::allocation;

namespace {

constexpr int kMasterCols = 43;

struct MasterTitle {
    const char* c1;
    const char* c2;
    const char* unit;
    const char* rule;
};
const MasterTitle kMasterTitles[kMasterRows + 1] = {
    {"", "", "", ""},
    {"構造", "", "", ""},
    {"建物再調達原価（税抜・付帯費用抜）", "", "円/㎡", ""},
    {"設計監理料", "", "%", ""},
    {"残価率", "", "%", ""},
    {"建築年月日", "", "", ""},
    {"契約年月日", "", "", ""},
    {"経過年数", "", "年", ""},
    {"経済的残存耐用年数", "躯体", "年", ""},
    {"経済的残存耐用年数", "仕上", "年", ""},
    {"経済的残存耐用年数", "設備", "年", ""},
    {"耐用年数", "躯体", "年", ""},
    {"耐用年数", "仕上", "年", ""},
    {"耐用年数", "設備", "年", ""},
    {"割合", "躯体", "%", ""},
    {"割合", "仕上", "%", ""},
    {"割合", "設備", "%", ""},
    {"現価率", "躯体", "%", ""},
    {"現価率", "仕上", "%", ""},
    {"現価率", "設備", "%", ""},
    {"現価率", "", "%", "［13］×［16］+［14］×［17］+［15］×［18］"},
    {"観察減価率", "", "%", ""},
    {"総合現価率", "", "%", "[19]×(100－[20])"},
    {"建物単価（税抜・付帯費用抜）", "", "円/㎡", "［1］×（1＋［2］）×［21］"},
    {"延床面積", "", "㎡", ""},
    {"建物価格（税抜・付帯費用抜）", "", "円", "［22］×［23］"},
    {"消費税", "", "%", ""},
    {"建物価格（税込・付帯費用抜）", "", "円", "［24］×（1+［25］）"},
    {"取引総額（アンケート記載の総額・税込)", "", "円", ""},
    {"土地価格（付帯費用込）", "", "円", "［27］－［26］"},
    {"地積", "", "㎡", ""},
    {"土地単価（付帯費用込）", "", "円/㎡", "［28］÷［29］"},
    {"その他価格（税抜）", "", "円", ""},
    {"その他価格（税込）", "", "円", "［31］×（1+［25］）"},
    {"複合不動産の取引価格（税抜・付帯費用込）", "", "円", "［24］＋［28］＋［31］"},
    {"新築時の付帯費用割合", "", "%", "固定。付帯費用込の建築費を採用する場合は0％。"},
    {"付帯費用現価率", "", "%", ""},
    {"更地価格（付帯費用抜）", "", "円", "［33］÷（1＋［34］×［35］）－［24］－［31］"},
    {"更地価格等補正（付帯費用抜）", "", "円/㎡", "［36］÷［29］　→　更地価格等補正へ"},
};

bool masterComputedRow(int row) {
    switch (row) {
    case 7: case 8: case 9: case 10: case 16: case 17: case 18: case 19: case 20: case 22: case 23:
    case 25: case 27: case 29: case 31: case 33: case 34: case 37: case 38: return true;
    default: return false;
    }
}

bool masterDateRow(int row) { return row == 5 || row == 6; }

int groupOfColumn(int col) { return (col - 3) / 4; }

void clearGroup(MasterGroup& g) {
    const double by = g.buildYear, bm = g.buildMonth, cy = g.contractYear, cm = g.contractMonth;
    g = MasterGroup{};
    g.buildYear = by;
    g.buildMonth = bm;
    g.contractYear = cy;
    g.contractMonth = cm;
}

}  // namespace

Qv_SO_T01_HAI::Qv_SO_T01_HAI() : Form("Qv_SO_T01_HAI", "配分法マスタ") {
    setDialog(false);
    vaSpread1.add(0);
    CSCmdBtn1.add(0).setCaption("OK");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    cmdClear.setCaption("クリア");
    cmdFile.setCaption("データ授受");
    cmdCol.add(0).setCaption("列挿入");
    cmdCol.add(1).setCaption("列削除");
    cmdCol.add(2).setCaption("列クリア");
    buildGrid();
    row({cmdCol[0], cmdCol[1], cmdCol[2], forms::stretch(), cmdClear, cmdFile, CSCmdBtn1[0], CSCmdBtn1[1]});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1[0])}, nullptr, true);

    onLoad = [this] {
        activated_ = false;
        eras_ = LoadEraTable();
        MasterFilePath();
        master_ = DefaultMaster();
        clearGrid();
    };
    onActivate = [this] {
        activated_ = true;
        CalcMaster(0);
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {
            cancel = true;
            Hide();
        }
    };
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) OkCommand();
        else Hide();
    });
    cmdClear.onClick = [this] { ClearCommand(); };
    cmdFile.onClick = [this] { FileCommand(); };
    cmdCol.onClick([this](int i) { ColumnCommand(i); });
    vaSpread1[0].onCellChange = [this](int col, int) {
        if (rendering_) return;
        CalcMaster(col == 2 ? 0 : groupStart(col));
    };
    vaSpread1[0].onGotFocus = [this] { vaSpread1[0].setImeOpen(false); };
}

void Qv_SO_T01_HAI::buildGrid() {
    forms::Grid& g = vaSpread1[0];
    g.setMaxCols(kMasterCols);
    g.setMaxRows(kMasterRows);
    g.setColsFrozen(2);
    g.setColWidth(1, 34);
    g.setColWidth(2, 14);
    g.setColWidth(kMasterCols, 40);
    g.SetText(1, 0, "項目");
    g.SetText(2, 0, "区分");
    g.SetText(kMasterCols, 0, "計算式");
    for (int grp = 0; grp < kMasterGroups; ++grp) {
        const int c = 3 + 4 * grp;
        g.SetText(c, 0, "(" + std::to_string(grp + 1) + ")");
        g.SetText(c + 1, 0, "単位・年");
        g.SetText(c + 2, 0, "月");
        g.SetText(c + 3, 0, "日");
        g.setColWidth(c, 12);
        g.setColWidth(c + 1, 8);
        g.setColWidth(c + 2, 4);
        g.setColWidth(c + 3, 4);
    }
    for (int row = 1; row <= kMasterRows; ++row) {
        const MasterTitle& t = kMasterTitles[row];
        for (int col = 1; col <= kMasterCols; ++col) g.setCellProp(col, row, forms::CellProp::CellType, 5L);
        g.SetText(1, row, t.c1);
        g.SetText(2, row, t.c2);
        g.SetText(kMasterCols, row, t.rule);
        if (row == 36) {
            g.setCellProp(2, row, forms::CellProp::CellType, 8L);
            g.setCellProp(2, row, forms::CellProp::ComboList, std::string("建物現価率と同じ\t手入力"));
        }
        for (int grp = 0; grp < kMasterGroups; ++grp) {
            const int c = 3 + 4 * grp;
            if (row == 1) {
                g.setCellProp(c, row, forms::CellProp::CellType, 8L);
                g.setCellProp(c, row, forms::CellProp::ComboEditable, 1L);
                g.setCellProp(c, row, forms::CellProp::ComboList, std::string("Ｗ\tＬＳ\tＳ\tＲＣ\tＳＲＣ"));
            } else if (masterDateRow(row)) {
                g.setCellProp(c, row, forms::CellProp::CellType, 1L);
                for (int k = 1; k <= 3; ++k) g.setCellProp(c + k, row, forms::CellProp::CellType, 13L);
                core::CheckDateCells(g, {{c, row}, {c + 1, row}, {c + 2, row}, {}});
            } else {
                g.setCellProp(c, row, forms::CellProp::CellType, 13L);
                g.setCellProp(c, row, forms::CellProp::FloatMin, -99999999999.0);
                g.setCellProp(c, row, forms::CellProp::FloatMax, 99999999999.0);
                g.setCellProp(c, row, forms::CellProp::FloatSeparator, 1L);
                g.setCellProp(c, row, forms::CellProp::FloatDecimalPlaces, static_cast<long>(row == 24 || row == 30 ? 2 : 0));
                g.setCellProp(c, row, forms::CellProp::HAlign, 1L);
                if (masterComputedRow(row)) {
                    g.setCellProp(c, row, forms::CellProp::Lock, 1L);
                    g.setCellProp(c, row, forms::CellProp::ForeColor, 0xFF0000L);
                }
                g.SetText(c + 1, row, kMasterTitles[row].unit);
            }
        }
    }
}

int Qv_SO_T01_HAI::groupStart(int col) const {
    if (col < 3) return 0;
    return ((col - 3) / 4) * 4 + 3;
}

void Qv_SO_T01_HAI::capture() {
    if (rendering_) return;
    forms::Grid& g = vaSpread1[0];
    master_.option36 = g.GetText(2, 36);
    for (int grp = 0; grp < kMasterGroups; ++grp) {
        const int c = 3 + 4 * grp;
        MasterGroup& m = master_.groups[grp];
        m.structure = g.GetText(c, 1);
        for (int row = 2; row <= kMasterRows; ++row)
            if (!masterDateRow(row)) m.value[row] = profile::leadingNumber(g.GetText(c, row));
        m.buildEra = g.GetText(c, 5);
        m.buildYear = profile::leadingNumber(g.GetText(c + 1, 5));
        m.buildMonth = profile::leadingNumber(g.GetText(c + 2, 5));
        m.contractEra = g.GetText(c, 6);
        m.contractYear = profile::leadingNumber(g.GetText(c + 1, 6));
        m.contractMonth = profile::leadingNumber(g.GetText(c + 2, 6));
    }
}

void Qv_SO_T01_HAI::render() {
    rendering_ = true;
    forms::Grid& g = vaSpread1[0];
    g.SetText(2, 36, master_.option36);
    const bool manual = master_.option36 == "手入力";
    for (int grp = 0; grp < kMasterGroups; ++grp) {
        const int c = 3 + 4 * grp;
        const MasterGroup& m = master_.groups[grp];
        g.SetText(c, 1, m.structure);
        for (int row = 2; row <= kMasterRows; ++row) {
            if (masterDateRow(row)) continue;
            const double v = m.value[row];
            const bool input = !masterComputedRow(row) && row != 26;
            g.SetText(c, row, v == 0 && input ? "" : NumberText(v));
        }
        g.SetText(c, 5, m.buildEra);
        g.SetText(c + 1, 5, m.buildYear ? NumberText(m.buildYear) : "");
        g.SetText(c + 2, 5, m.buildMonth ? NumberText(m.buildMonth) : "");
        g.SetText(c, 6, m.contractEra);
        g.SetText(c + 1, 6, m.contractYear ? NumberText(m.contractYear) : "");
        g.SetText(c + 2, 6, m.contractMonth ? NumberText(m.contractMonth) : "");
        g.setCellProp(c, 36, forms::CellProp::Lock, manual ? 0L : 1L);
        g.setCellProp(c, 36, forms::CellProp::BackColor, manual ? 0xC0FFFFL : 0xFFFFFFL);
    }
    rendering_ = false;
}

void Qv_SO_T01_HAI::clearGrid() {
    master_ = DefaultMaster();
    render();
}

const Master& Qv_SO_T01_HAI::master() {
    capture();
    return master_;
}

void Qv_SO_T01_HAI::CalcMaster(int column) {
    capture();
    for (int grp = 0; grp < kMasterGroups; ++grp) {
        if (column != 0 && 3 + 4 * grp != column) continue;
        std::string option = master_.option36;
        MasterGroup& m = master_.groups[grp];
        const std::array<double, kMasterRows + 1> before = m.value;
        CalcMasterGroup(m, option, EraTableLookup(eras_));
        // The rates wait for the editor's first showing.
        if (!activated_)
            for (int row : {16, 17, 18, 19, 20, 22}) m.value[row] = before[row];
        if (grp == 0 || column != 0) master_.option36 = option;
    }
    render();
}

void Qv_SO_T01_HAI::CalcGenkaRitsu(int column) {
    if (!activated_ || column < 3) return;
    capture();
    MasterGroup& m = master_.groups[groupOfColumn(column)];
    cases::allocation::CalcGenkaRitsu(m, m.value[7]);
    render();
}

void Qv_SO_T01_HAI::Disp(forms::Form* owner) {
    owner_ = owner;
    LoadData();
    Show(true);
}

void Qv_SO_T01_HAI::LoadData() {
    const std::string path = MasterFilePath();
    capture();
    if (ReadMaster(path, master_)) {
        render();
        CalcMaster(0);
    }
}

bool Qv_SO_T01_HAI::SaveTemplate() {
    capture();
    if (DuplicateStructure(master_)) {
        forms::MsgBox("構造が重複している列があります！", forms::vbExclamation);
        return false;
    }
    WriteMaster(MasterFilePath(), master_);
    return true;
}

void Qv_SO_T01_HAI::OkCommand() {
    if (SaveTemplate()) Hide();
}

void Qv_SO_T01_HAI::ClearCommand() {
    if (forms::MsgBox("クリアします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) !=
        forms::vbOK)
        return;
    clearGrid();
    CalcMaster(0);
}

void Qv_SO_T01_HAI::FileCommand() {
    const int answer = forms::MsgBox("現在のデータを保存しますか？", forms::vbYesNoCancel | forms::vbQuestion);
    if (answer == forms::vbCancel) return;
    if (answer == forms::vbYes && !SaveTemplate()) return;
    Qv_SO_T01_HAI_TXT dialog(this);
    dialog.Load();
    dialog.Show(true);
    if (dialog.isLoaded()) dialog.Unload();
}

void Qv_SO_T01_HAI::ColumnCommand(int which) {
    forms::Grid& g = vaSpread1[0];
    const int col = g.ActiveCol();
    // The columns of the groups only: the sheet's last column belongs to none.
    if (col <= 2 || groupOfColumn(col) >= kMasterGroups) return;
    static const char* const questions[3] = {"現在の列の前へ列を挿入します。最終列は削除されます。\r\nよろしいですか？",
                                             "現在の列を削除します。\r\nよろしいですか？",
                                             "現在の列のデータをクリアします。\r\nよろしいですか？"};
    if (forms::MsgBox(questions[which], forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    capture();
    const int grp = groupOfColumn(col);
    auto& groups = master_.groups;
    if (which == 0) {
        for (int k = kMasterGroups - 1; k > grp; --k) groups[k] = groups[k - 1];
        clearGroup(groups[grp]);
    } else if (which == 1) {
        for (int k = grp; k < kMasterGroups - 1; ++k) groups[k] = groups[k + 1];
        clearGroup(groups[kMasterGroups - 1]);
    } else {
        clearGroup(groups[grp]);
    }
    render();
    CalcMaster(0);
}

// --- the exchange dialog -------------------------------------------------------------------------

Qv_SO_T01_HAI_TXT::Qv_SO_T01_HAI_TXT(Qv_SO_T01_HAI* editor) : Form("Qv_SO_T01_HAI_TXT", "データ授受"), editor_(editor) {
    setDialog(true);
    Option1.add(0).setCaption("ファイル複写");
    Option1.add(1).setCaption("ファイル復元");
    ImText1.add(0);
    cmdTool1.add(0).setCaption("参照");
    cmdExp.add(0).setCaption("表示");
    // The folder browser lives with the main window's tools; here the folder is chosen by 参照.
    cmdExp[0].setEnabled(false);
    CSCmdBtn1.add(0).setCaption("複写開始");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    SSPanel1.add(0).setCaption("複写しています...");
    SSPanel1[0].setVisible(false);
    row({Option1[0], Option1[1]});
    row({"ﾌｧｲﾙの場所：", forms::grow(ImText1[0]), cmdTool1[0], cmdExp[0]});
    row({SSPanel1[0]});
    row({forms::stretch(), CSCmdBtn1[0], CSCmdBtn1[1]});
    onLoad = [this] {
        ImText1[0].setText(KELMAR::LoadLastDrive());
        Option1[0].setValue(true);
        optionChosen();
    };
    Option1.onClick([this](int) { optionChosen(); });
    cmdTool1.onClick([this](int) {
        const std::string typed = ImText1[0].text();
        const std::string start = !typed.empty() && QvGlobal::FolderExists(typed) ? typed : std::string();
        const std::string chosen = QvGlobal::BrowseFolderFrom(this, "フォルダを選択して下さい。", start, 1);
        if (!chosen.empty()) ImText1[0].setText(chosen);
    });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) Start();
        else Unload();
    });
}

void Qv_SO_T01_HAI_TXT::optionChosen() {
    const bool copy = Option1[0].value();
    CSCmdBtn1[0].setCaption(copy ? "複写開始" : "復元開始");
    SSPanel1[0].setCaption(copy ? "複写しています..." : "復元しています...");
}

void Qv_SO_T01_HAI_TXT::Start() {
    const std::string folder = ImText1[0].text();
    const std::string master = MasterFilePath();
    const std::string other = folder + "/" + mdlFileOperaiotn::GetFileNamePart(master);
    if (Option1[0].value()) {
        if (!QvGlobal::FileExists(master)) {
            forms::MsgBox("データが存在しません！", forms::vbExclamation);
            return;
        }
        if (forms::MsgBox("'" + folder + "' に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        SSPanel1[0].setVisible(true);
        std::string why;
        const int rc = shell::replaceByCopy(master, other, &why);
        SSPanel1[0].setVisible(false);
        if (rc != 0) {
            forms::MsgBox("複写できません。\r\n" + why, forms::vbExclamation);
            return;
        }
        try {
            KELMAR::SaveLastDrive(folder);
        } catch (const std::exception&) {
        }
        forms::MsgBox("完了しました。", forms::vbInformation);
        return;
    }
    if (!QvGlobal::FileExists(other)) {
        forms::MsgBox("'" + folder + "' にデータが存在しません！", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("'" + folder + "' から復元しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    // A file that cannot stand as the master is refused before it replaces the one in use.
    CheckMasterFile(other);
    SSPanel1[0].setVisible(true);
    std::string why;
    const int rc = shell::replaceByCopy(other, master, &why);
    SSPanel1[0].setVisible(false);
    if (rc != 0) {
        forms::MsgBox("復元できません。\r\n" + why, forms::vbExclamation);
        return;
    }
    if (editor_) editor_->LoadData();
    forms::MsgBox("完了しました。", forms::vbInformation);
}
