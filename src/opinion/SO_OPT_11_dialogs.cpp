/*
 * Builds three forms in code and handles their input. Each Disp shows its form modally and returns
 * a result: the rate form and the search form keep theirs in result_, which the button handlers
 * set, while the procedure form returns a constant. The rate form fills its controls from an ini
 * file before showing and writes them back on unload, so its getters and the file share one
 * encoding. The search form instead calls back into the worksheet while it stays open.
 */
#include "opinion/SO_OPT_11_dialogs.h"

#include <cmath>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace {
// The path is worked out on each call from the folder of the open file, so the stored choices
// belong to that folder.
std::string folderIni() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini"; }
}  // namespace

// --- 変動率代入 ---

SO_OPT_11_Hendo::SO_OPT_11_Hendo() : Form("SO_OPT_11_Hendo", "変動率代入") {
    setDialog(true);
    // The number given to add() is the index used everywhere later, not a position: Label1 is
    // filled in display order 4, 3, 2, 5, 0, 6, 1, so renumbering one breaks the captions set in
    // Disp.
    Frame1.add(0).setCaption("計算区分");
    Frame1.add(1).setCaption("端数処理");
    SSOpt.add(0).setCaption("主要標準地の変動率(上期or下期)を複写する");
    SSOpt.add(1).setCaption("年間変動率に、割合をかける");
    Label1.add(4).setCaption("（設定事項より）：下期を優先");
    Label1[4].setForeColor(0xFF0000);
    Label1.add(3).setCaption("年間変動率の");
    ImNumber1.add(0).setFormat("##0.0");
    ImNumber1[0].setRange(0, 999.9);
    Label1.add(2).setCaption("％");
    Label1.add(5).setCaption("を");
    Label1.add(0).setCaption("上期変動率");
    Label1[0].setForeColor(0xFF0000);
    Label1.add(6).setCaption("とする");
    ImNumber1.add(1).setFormat("##0.0");
    // Hidden, but still part of the data: Wari2() reads this box, and its value makes the round
    // trip through the ini file.
    ImNumber1[1].setVisible(false);
    Label1.add(1).setCaption("（下期）");
    Label1[1].setVisible(false);
    Option3.add(0).setCaption("小数点2位四捨五入");
    Option3.add(1).setCaption("小数点2位切り捨て");
    // Holds only until Disp, which clears both options and selects one from the ini file.
    Option3[0].setValue(true);
    for (auto& o : SSOpt) o.setParent(&Frame1[0]);
    for (auto& o : Option3) o.setParent(&Frame1[1]);
    cmdOK.setCaption("OK");
    cmdCancel.setCaption("キャンセル");
    using forms::stretch;
    row({&SSOpt[0]}, &Frame1[0]);
    row({&Label1[4]}, &Frame1[0]);
    row({&SSOpt[1]}, &Frame1[0]);
    row({&Label1[3], &ImNumber1[0], &Label1[2], &Label1[5], &Label1[0], &Label1[6], &ImNumber1[1], &Label1[1], stretch()},
        &Frame1[0]);
    row({&Option3[0], &Option3[1]}, &Frame1[1]);
    row({&Frame1[0]});
    row({&Frame1[1]});
    row({stretch(), &cmdOK, &cmdCancel});
    cmdOK.onClick = [this] {
        // A refused input leaves the form open and result_ at 2, so the user can correct the ratio
        // and press OK again.
        if (!CheckInput()) return;
        result_ = 1;
        Hide();
    };
    cmdCancel.onClick = [this] {
        result_ = 2;
        Hide();
    };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this);
    };
    onUnload = [this] {
        // The handler does not look at result_, so what the controls hold at unload is stored
        // after a cancel as well.
        WriteSettings();
        MduWnd::SaveWindowPos(*this);
    };
}

int SO_OPT_11_Hendo::Disp(bool lowerPriority) {
    // Preset to cancel, so closing the form by any way other than OK counts as a cancel.
    result_ = 2;
    ClearControls();
    // One word feeds both captions, replacing the constructor's texts: with lowerPriority true
    // they become 下期変動率を優先（設定事項より） and 下期変動率.
    const std::string w = PriorityHalfWord(lowerPriority);
    Label1[4].setCaption(w + "変動率を優先（設定事項より）");
    Label1[0].setCaption(w + "変動率");
    ReadSettings();
    Show(true);
    return result_;
}

int SO_OPT_11_Hendo::CalcType() const { return SSOpt[1].value() ? 1 : 0; }
void SO_OPT_11_Hendo::setCalcType(int v) { SSOpt[v == 1 ? 1 : 0].setValue(true); }
int SO_OPT_11_Hendo::CALCFG() const { return Option3[1].value() ? 2 : 1; }
// Only 2 selects rounding down; any other value selects rounding half up. A stored 0 therefore
// reads back through CALCFG() as 1, and 1 is what gets written.
void SO_OPT_11_Hendo::setCALCFG(int v) { Option3[v == 2 ? 1 : 0].setValue(true); }

void SO_OPT_11_Hendo::ClearControls() {
    for (auto& n : ImNumber1) n.clear();
    for (auto& o : SSOpt) o.setValue(false);
    for (auto& o : Option3) o.setValue(false);
}

void SO_OPT_11_Hendo::ReadSettings() {
    const std::string f = folderIni();
    auto num = [&](const char* key) { return QvGlobal::LeadingNumber(QvGlobal::ReadIni("SO_OPT_11_Hendo", key, f)); };
    auto ratio = [&](const char* key) {
        const std::string v = QvGlobal::ReadIni("SO_OPT_11_Hendo", key, f);
        // A blank entry means 50 percent, while a stored 0 stays 0 and is left for CheckInput to
        // refuse.
        return KELMAR::TrimBlanks(v).empty() ? 50.0 : QvGlobal::LeadingNumber(v);
    };
    setCalcType(text::wholeNumber<int>(num("CalcType")).value_or(0));
    setWari1(ratio("Wari1"));
    setWari2(ratio("Wari2"));
    setCALCFG(text::wholeNumber<int>(num("CALCFG")).value_or(0));
}

void SO_OPT_11_Hendo::WriteSettings() {
    const std::string f = folderIni();
    QvGlobal::WriteIni("SO_OPT_11_Hendo", "CalcType", f, std::to_string(CalcType()));
    QvGlobal::WriteIni("SO_OPT_11_Hendo", "Wari1", f, opinion::NumberText(Wari1()));
    QvGlobal::WriteIni("SO_OPT_11_Hendo", "Wari2", f, opinion::NumberText(Wari2()));
    QvGlobal::WriteIni("SO_OPT_11_Hendo", "CALCFG", f, std::to_string(CALCFG()));
}

bool SO_OPT_11_Hendo::CheckInput() {
    // The ratio matters only when the yearly rate is multiplied, so copying the standard lot's
    // rate passes with a ratio of 0.
    if (SSOpt[1].value() && ImNumber1[0].value() == 0) {
        forms::MsgBox("割合(％)を入力してください！", forms::vbExclamation);
        return false;
    }
    return true;
}

// --- 検索 ---

SO_OPT_11_Search::SO_OPT_11_Search() : Form("SO_OPT_11_Search", "検索") {
    setDialog(true);
    Frame1.setCaption("検索区分");
    SSOpt.add(0).setCaption("主要標準地番号列で検索");
    SSOpt.add(1).setCaption("比準する主要標準地番号列で検索");
    for (auto& o : SSOpt) o.setParent(&Frame1);
    Label1.setCaption("検索する番号");
    ImTxt.setMaxLength(30, forms::LengthUnit::Chars);
    ImTxt.setSize(2400, 0);
    cmdOK.setCaption("次を検索(&O)");
    cmdCancel.setCaption("閉じる(&Q)");
    cmdCancel.setCancel(true);
    using forms::stretch;
    row({&SSOpt[0], &SSOpt[1]}, &Frame1);
    row({&Frame1});
    row({&Label1, &ImTxt, stretch()});
    row({stretch(), &cmdOK, &cmdCancel});
    cmdOK.onClick = [this] {
        // The form is not hidden here, so each click searches again. Passing the form itself lets
        // the worksheet read SearchString(); the 0 or 1 matches the lnKBN that Prepare takes.
        if (caller_) caller_->SearchValue(*this, SSOpt[0].value() ? 0 : 1);
        result_ = 1;
    };
    cmdCancel.onClick = [this] {
        result_ = 2;
        Hide();
    };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this); };
    onActivate = [this] {
        // Focus is set on the first activation only; later ones leave it where the user put it.
        if (activated_) return;
        activated_ = true;
        ImTxt.setFocus();
    };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this);
        // Drops the borrowed pointer, which the null test in the OK handler relies on.
        caller_ = nullptr;
    };
}

int SO_OPT_11_Search::Disp(SO_OPT_11& obFrm, int lnKBN, const std::string& szName) {
    result_ = 2;
    // Must be set before Show, because the OK handler uses it while the form is up. The form does
    // not own the worksheet.
    caller_ = &obFrm;
    Prepare(lnKBN, szName);
    Show(true);
    return result_;
}

void SO_OPT_11_Search::ClearControls() {
    ImTxt.setText("");
    for (auto& o : SSOpt) o.setValue(false);
}

void SO_OPT_11_Search::Prepare(int lnKBN, const std::string& szName) {
    ClearControls();
    // Anything but 1 falls back to searching the main number column.
    SSOpt[lnKBN == 1 ? 1 : 0].setValue(true);
    if (!szName.empty()) ImTxt.setText(szName);
}

// --- 作成の手順 ---

namespace {
// One label of the procedure text. The flag picks the array, Label5 for highlighted and Label4 for
// plain, and index must be unique within that array only.
struct HelpLine {
    bool highlighted;
    int index, left, top;
    // Null marks a sentence with a gap, whose text is put together at run time.
    const char* text;
};
const std::string kGap7 = "　　　　　　　";
const std::string kGap12 = "　　　　　　　　　　　　";
}  // namespace

SO_OPT_11_HELP::SO_OPT_11_HELP() : Form("SO_OPT_11_HELP", "精通者意見価格調書(宅地用)の評定根基等明細書　作成の手順") {
    setDialog(true);
    setSize(12600, 9000);
    auto& body = SSPanelBody.add(2);
    body.setParent(&SSScroll1);
    body.setSize(12000, 19995);
    const std::string l6 = "初めに、公示地基準地等の" + kGap7 + "を決定してください。";
    const std::string l7 = "同時に、" + kGap12 + "の値が代入されます。";
    const std::string l17 = "③にて入力した公示地基準地等の" + kGap12 + "を参照し、子の変動率を入力してください。";
    const std::string l22 = "シート表示は、" + kGap7 + "にし、■比準列優先表示に印をつけると、入力した本年意見価格と、";
    const HelpLine lines[] = {
        {false, 0, 120, 60, "【ＣＳＶを取り込んだ後の操作手順】"},
        {false, 1, 420, 480, "① 設定事項を行う"},
        {false, 3, 840, 780, "意見価格の端数処理・・・税務署の指示に従って設定を行ってください。"},
        {false, 19, 840, 1020, "場所的修正・・・・・・・条件の内訳を求められている場合は、最初は、●環境条件を逆算するに設定することをお勧めします。"},
        {false, 21, 3000, 1260, "(場所的修正を行う時点で、●内訳より計算モードに切り替えが可能です。)"},
        {false, 20, 840, 1500, "予想売買価格・・・・・・率を入力すれば本年価格を入力すると同時に計算されます。"},
        {false, 2, 420, 1860, "② Excel拡張機能にて、ＣＳＶデータを取り込む"},
        {false, 4, 840, 2160, "税務署から配布されたエクセルを開いて、CSV作成をしてください。"},
        {false, 32, 840, 2400, "メニューバーの[Excel拡張機能]－[意見価格調書CSV取込］をクリックし、ウイザードに従って操作をしてください。"},
        {false, 31, 840, 2655, "標準地番号・所在地番・公示地基準地の情報・比準する標準地番号が代入されます。"},
        {false, 5, 420, 3060, "③ 公示地基準地等の標準化補正・時点修正を行う"},
        {false, 11, 1140, 3405, "主要標準地区分＋標準地番号順に並替を行うと、公示地基準地等が1行目から表示されます。"},
        {true, 1, 3060, 3690, "①意見価格"},
        {false, 6, 855, 3720, nullptr},
        {true, 0, 1560, 4005, "変動率（上期・下期・年間）"},
        {false, 7, 870, 4020, nullptr},
        {false, 8, 855, 4320, "公示地の時点修正率は、年間変動率に反映されます。上期・下期の変動率を調整してください。"},
        {false, 10, 870, 4545, "※[設定事項]に■変動率は、下期を優先にする設定があります。"},
        {false, 9, 885, 4830, "基準地の変動率は、前年価格と本年価格にて、年間変動率が計算され、時点修正率は、下期に反映されます。"},
        {false, 12, 480, 5400, "④ 比準する主要標準地の本年意見価格を入力する"},
        {false, 13, 1155, 5805, "比準する主要標準地番号順に並替を行うをクリックしてください。"},
        {false, 14, 870, 6120, "公基準地の次の行に、その公基準地から比準する標準地が表示されます。（親・子・子・・親・子・のイメージ）"},
        {false, 15, 900, 6405, "（比準する主要標準地番号選択欄には、既に標準地番号が入っています。）"},
        {false, 16, 900, 6720, "前年意見価格と本年意見価格を入力すると年間変動率が計算されます。"},
        {false, 17, 960, 7080, nullptr},
        {true, 2, 3660, 7080, "変動率（上期・下期）"},
        {false, 33, 960, 7440, "【計算】メニューに、変動率代入機能で、年間変動率より一括計算することができます。"},
        {false, 18, 600, 7920, "⑤ 場所的修正を入力する"},
        {true, 3, 2145, 8220, "●全体表示"},
        {false, 22, 960, 8280, nullptr},
        {false, 23, 960, 8520, "場所的修正後の②意見価格が同時に見えます。"},
        {false, 28, 960, 8880, "●環境条件を逆算するに設定をしていた場合、補正率は環境条件にて調整されます。"},
        {false, 24, 960, 9120, "端数処理が整数の場合、意見価格と場所的修正後の②意見価格に誤差が生じますので調整を行ってください。"},
        {false, 29, 960, 9480, "②意見価格を本年意見価格にコピーする場合は、メニューバーの[ツール]－[②意見価格を本年へ］をクリックしてください。"},
        {false, 25, 540, 10080, "⑥ Excel拡張機能にて、エクセルデータを更新する"},
        {false, 26, 960, 10440, "既存の意見調書エクセルファイルに、このシステムで入力したデータを転送します。"},
        {false, 27, 960, 10680, "エクセルファイルを上書きしますので、必要に応じて先にバックアップをして下さい。"},
        {false, 30, 960, 11040, "転送方法は、メニューバーの[Excel拡張機能]－[意見価格調書Excel作成］をクリックし、ウイザードに従って操作をしてください。"},
    };
    for (const auto& l : lines) {
        auto& label = l.highlighted ? Label5.add(l.index) : Label4.add(l.index);
        std::string t = l.text ? l.text : "";
        // Index 22 is the fallback, so another entry with null text needs its own case here or it
        // shows that sentence.
        if (!l.text) t = l.index == 6 ? l6 : l.index == 7 ? l7 : l.index == 17 ? l17 : l22;
        label.setCaption(t);
        label.setParent(&body);
        // The width shrinks as the indent grows, so every label ends at 11500, inside the 12000
        // wide body: left 840 gives 10660.
        label.setGeometry(l.left, l.top, 11500 - l.left, 240);
        if (l.highlighted) {
            label.setForeColor(0x0000C0);
            label.setFont("", 9, true);
        }
    }
    // The lowest label starts at 11040 and is 240 high, ending at 11280; text added below that
    // needs a larger height here to be scrolled into view.
    SSScroll1.setContentSize(12000, 11400);
    cmdOK.setCaption("閉じる(&C)");
    cmdOK.setParent(&sspBottom);
    using forms::stretch;
    row(std::vector<forms::LayoutItem>{forms::Cell(&SSScroll1).item}, nullptr, true);
    row({stretch(), &cmdOK}, &sspBottom);
    row({&sspBottom});
    // Unloads instead of hiding, since no caller reads a choice back from this form.
    cmdOK.onClick = [this] { Unload(); };
    onLoad = [this] { KELMAR::DisableNumberSpins(*this); };
    onResize = [this] { ZpfResize(); };
}

int SO_OPT_11_HELP::Disp(forms::Form& obFrm) {
    caller_ = &obFrm;
    Show(true);
    return 2;
}
