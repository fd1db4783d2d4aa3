#include "cases/ui/KAN_JireiKeyChange.h"

#include <cstdio>
#include <exception>

#include "cases/case_db.h"
#include "cases/case_key_change.h"
#include "cases/case_kinds.h"
#include "cases/case_values.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

forms::FormRegistration<KAN_JireiKeyChange> registration("KAN_JireiKeyChange");

struct KeyChangeKind {
    const char* caller;
    const char* caption;
    const char* file;
    const char* kind;
    const char* card;
    int appraiser;  // 文字テーブル control of the appraiser (0: none)
    int zone;       // 文字テーブル control of the zoning category
};

// The key-value kinds. The flat kinds (direct method, rental, development) keep their keys in
// other tables and are not converted here.
const KeyChangeKind kKeyChangeKinds[] = {
    {"SO_T01_1", "取引事例(一般の標準地) 管理番号置換", "SO_T01.MDB", "取引事例(一般の標準地)", "SO_T01_1", 60, 46},
    {"SO_MENU1", "取引事例(一般の標準地) 管理番号置換", "SO_T01.MDB", "取引事例(一般の標準地)", "SO_T01_1", 60, 46},
    {"SO_T02_1", "取引事例(大規模工業用地) 管理番号置換", "SO_T02.MDB", "取引事例(大規模工場用地)", "SO_T02_1", 61, 46},
    {"SO_T03_1", "取引事例(ゴルフ場用地) 管理番号置換", "SO_T03.MDB", "取引事例(ゴルフ場用地)", "SO_T03_1", 64, 46},
    {"SO_K01_1", "(一般)公示地・基準地カード(住宅地・商業地) 管理番号置換", "SO_K01.MDB",
     "(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_1", 0, 46},
    {"SO_K02_1", "(一般)公示地・基準地カード(工業地) 管理番号置換", "SO_K02.MDB", "(一般)公示地・基準地カード(工業地)",
     "SO_K02_1", 0, 49},
    {"SO_K03_1", "(大規模工業用地)公示地・基準地カード 管理番号置換", "SO_K03.MDB",
     "(大規模工業用地)公示地・基準地カード", "SO_K03_1", 0, 49},
    {"SO_K04_1", "(ゴルフ場用地)公示地・基準地カード 管理番号置換", "SO_K04.MDB", "(ゴルフ場用地)公示地・基準地カード",
     "SO_K04_1", 0, 46},
};

constexpr int kKeyChangeCols = 14;

std::string keyChangeNumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

}  // namespace

KAN_JireiKeyChange::KAN_JireiKeyChange() : Form("KAN_JireiKeyChange", "管理・事例番号置換") {
    setDialog(true);
    setSize(15000, 9000);
    Frame1.setCaption("管理番号");
    ImText1.add(0).setMaxLength(50);
    ImText1[0].setParent(&Frame1);
    static const char* const searches[] = {"呼出", "全呼出", "規定評価員呼出"};
    for (int i = 0; i < 3; ++i) {
        CSCmdBtn2.add(i).setCaption(searches[i]);
        CSCmdBtn2[i].setParent(&Frame1);
    }
    static const struct {
        int index;
        const char* caption;
    } commands[] = {{0, "変換開始"}, {1, "閉じる"}, {2, "変更後の内容を一括クリア"}, {7, "全印On"},
                    {8, "全印Oｆｆ"}, {9, "印→複写"}, {10, "印消去"}};
    for (const auto& c : commands) Command1.add(c.index).setCaption(c.caption);
    Command1[1].setCancel(true);
    LabelNote.setCaption("※変更する管理番号を入力し、印をつけて「変換開始」をクリックしてください。");

    auto& g = vaSpread1.add(0);
    g.setMaxCols(kKeyChangeCols);
    g.setMaxRows(0);
    static const char* const headers[] = {"",       "印",           "現在の管理", "番号", "現在の事例", "番号",
                                          "複写",   "変更する管理", "番号",       "変更する事例", "番号", "消去",
                                          "所在及び地番", "区域区分", "評価員"};
    static const double widths[] = {3, 3, 16, 7, 14, 7, 5, 16, 7, 14, 7, 5, 30, 10, 12};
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
    g.setCol(kCopy);
    g.setCellType(forms::CellTypeButton);
    g.setTypeButtonText("複写");
    g.setCol(kClear);
    g.setCellType(forms::CellTypeButton);
    g.setTypeButtonText("消去");
    for (int c : {kNewName, kNewCaseName, kNewNumber, kNewCaseNumber}) {
        g.setCol(c);
        g.setCellType(forms::CellTypeEdit);
        g.setTypeMaxEditLen(c == kNewNumber || c == kNewCaseNumber ? 10 : 50);
        g.setTypeMaxEditLenChars(true);
    }
    // The case numbers are not changed here for the key-value kinds.
    for (int c : {kCaseName, kCaseNumber, kNewCaseName, kNewCaseNumber}) g.setColHiddenAt(c, true);

    row({&ImText1[0], &CSCmdBtn2[0], &CSCmdBtn2[1], &CSCmdBtn2[2], forms::stretch()}, &Frame1);
    row({&Frame1, forms::stretch(), &Command1[2]});
    row({&Command1[7], &Command1[8], &Command1[9], &Command1[10], forms::stretch()});
    {
        forms::LayoutItem grid;
        grid.control = &g;
        row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    }
    row({&LabelNote, forms::stretch(), &Command1[0], &Command1[1]});

    g.onButtonClicked = [this](int col, int row, bool) {
        if (col == kCopy) copyCurrentToChange(row);
        else if (col == kClear) clearChange(row);
    };
    g.onCellChange = [this](int col, int row) {
        if (col > kCopy && col != kClear) MarkChangedRow(row);
    };
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) Kensaku(ImText1[0].text(), false);
        else if (i == 1) Kensaku("", false);
        else Kensaku("", true);
    });
    Command1.onClick([this](int i) {
        auto& grid = vaSpread1[0];
        switch (i) {
        case 0: startConversion(); break;
        case 1: Hide(); break;
        case 2:
            if (forms::MsgBox("変更する内容欄をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
                return;
            for (int r = 1; r <= grid.MaxRows(); ++r) {
                grid.SetText(kMark, r, "");
                for (int c = kNewName; c <= kNewCaseNumber; ++c) grid.SetText(c, r, "");
            }
            break;
        case 7:
        case 8:
            for (int r = 1; r <= grid.MaxRows(); ++r) grid.SetText(kMark, r, i == 7 ? "1" : "0");
            break;
        case 9:
            if (!anyMarked()) {
                forms::MsgBox("対象事例に印をつけてください。", forms::vbExclamation);
                return;
            }
            if (forms::MsgBox("印のついている事例の「変更前番号」を「変更後番号」に\r\n複写しても良いですか？\r\n",
                              forms::vbYesNo | forms::vbInformation) != forms::vbYes)
                return;
            for (int r = 1; r <= grid.MaxRows(); ++r)
                if (marked(r)) {
                    grid.SetText(kNewName, r, grid.GetText(kName, r));
                    grid.SetText(kNewNumber, r, grid.GetText(kNumber, r));
                }
            break;
        case 10:
            if (!anyMarked()) {
                forms::MsgBox("対象事例に印をつけてください。", forms::vbExclamation);
                return;
            }
            if (forms::MsgBox("印のついている「変更後番号」を\r\n消去しても良いですか？\r\n", forms::vbYesNo | forms::vbQuestion) !=
                forms::vbYes)
                return;
            for (int r = 1; r <= grid.MaxRows(); ++r)
                if (marked(r)) clearChange(r);
            break;
        default: break;
        }
    });
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onQueryUnload = [this](bool& stop, int mode) {
        if (mode != 0) return;
        stop = true;
        Hide();
    };
}

void KAN_JireiKeyChange::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    activated_ = false;
    forms::Form* active = forms::activeForm();
    caller_ = active ? active->name() : std::string();
    kind_.clear();
    for (const KeyChangeKind& k : kKeyChangeKinds)
        if (caller_ == k.caller) {
            setCaption(k.caption);
            kind_ = k.kind;
            databaseFile_ = k.file;
            cardName_ = k.card;
            appraiserControl_ = k.appraiser;
            zoneControl_ = k.zone;
        }
    CSCmdBtn2[2].setVisible(appraiserControl_ != 0);
    if (!kind_.empty()) Kensaku("", false);
}

bool KAN_JireiKeyChange::Disp(bool showAll, const std::string&) {
    showAll_ = showAll;
    result_ = false;
    Show(true);
    result_ = true;
    return result_;
}

void KAN_JireiKeyChange::formActivate() {
    if (activated_) return;
    activated_ = true;
    if (kind_.empty()) return;
    if (!showAll_ && appraiserControl_ != 0 && !core::openFile().DefaultAppraiserName.empty()) {
        Kensaku("", true);
        forms::MsgBox("規定評価員で呼び出しました！", forms::vbInformation);
    }
}

void KAN_JireiKeyChange::Kensaku(const std::string& name, bool byAppraiser) {
    auto& g = vaSpread1[0];
    g.setMaxRows(0);
    if (kind_.empty()) return;
    const std::string path = Sou_jirei::GetYearDataPath() + "/" + databaseFile_;
    if (!QvGlobal::FileExists(path)) return;
    cases::OpenCaseDatabase open(path);
    dao::Database& db = open.db();
    const std::string where = name.empty() ? "" : " WHERE 管理名 = ?1";
    auto rs = db.openRecordset("SELECT 管理名, 管理番号, 事例名, 事例番号, 所在 FROM 主テーブル" + where +
                                   " ORDER BY 管理名, 管理番号",
                               name.empty() ? std::vector<dao::Variant>{} : std::vector<dao::Variant>{name});
    auto texts = db.openTable("文字テーブル");
    const std::string appraiser = core::openFile().DefaultAppraiserName;
    int r = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::string caseName = rs[0].toText();
        const double caseNumber = rs[1].toDouble();
        std::string appraiserText;
        if (appraiserControl_ != 0)
            appraiserText = Sou_jirei::GetTableValue(texts, caseName, caseNumber, cardName_, appraiserControl_).toText();
        if (byAppraiser && appraiserText != appraiser) continue;
        ++r;
        g.setMaxRows(r);
        g.SetText(kName, r, caseName);
        g.SetText(kNumber, r, keyChangeNumberText(caseNumber));
        g.SetText(kCaseName, r, rs[2].toText());
        g.SetText(kCaseNumber, r, keyChangeNumberText(rs[3].toDouble()));
        g.SetText(kPlace, r, rs[4].toText());
        g.SetText(kZone, r, Sou_jirei::GetTableValue(texts, caseName, caseNumber, cardName_, zoneControl_).toText());
        g.SetText(kAppraiser, r, appraiserText);
    }
    if (r > 0) g.setActiveCell(1, 1);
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
    MarkChangedRow(row);
}

void KAN_JireiKeyChange::clearChange(int row) {
    auto& g = vaSpread1[0];
    for (int c = kNewName; c <= kNewCaseNumber; ++c) g.SetText(c, row, "");
    MarkChangedRow(row);
}

void KAN_JireiKeyChange::startConversion() {
    if (!anyMarked()) {
        forms::MsgBox("変換可能な番号はありませんでした。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    Henkan();
}

int KAN_JireiKeyChange::Henkan() {
    const std::string path = Sou_jirei::GetYearDataPath() + "/" + databaseFile_;
    if (kind_.empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("事例ファイルが存在しません！", forms::vbInformation);
        return 0;
    }
    auto& g = vaSpread1[0];
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(kMark, r) != "1") continue;
        const cases::CaseKey from{g.GetText(kName, r), QvGlobal::LeadingNumber(g.GetText(kNumber, r))};
        const cases::CaseKey to{g.GetText(kNewName, r), QvGlobal::LeadingNumber(g.GetText(kNewNumber, r))};
        if (!to.name.empty() || to.number != 0) {
            if (Sou_jirei::ChangeCaseKey(kind_, path, from, to) == cases::KeyChange::Taken) {
                forms::MsgBox(to.name + " " + keyChangeNumberText(to.number) +
                                  "の管理番号は既に存在しているので変換できませんでした。",
                              forms::vbExclamation);
                continue;
            }
        }
        ++count;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", count);
    forms::MsgBox(std::string(text) + "件変換しました。", forms::vbInformation);
    ImText1[0].setText("");
    Kensaku("", false);
    return count;
}
