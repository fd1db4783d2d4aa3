// The screen of both series: its layout, options, tool-bar commands and the land lists.
#include "print/series/series_report_screen.h"

#include <cstdio>

#include "output/frm_msg_list.h"
#include "output/print_rehearsal.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/so_prn_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/report/page.h"
#include "platform/text/decimal_text.h"
#include "platform/xlsx/xlsx.h"
#include "platform/forms/message_box.h"
#include "print/cases/listed_lands.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_numbers.h"
#include "store/registry.h"

namespace print {

namespace {

constexpr forms::Color kWhite = 0xFFFFFF;
constexpr forms::Color kBlack = 0;
constexpr forms::Color kCurrentLand = forms::rgb(38, 115, 76);

// The file number is padded to at least four digits, so file 12 gives a folder named 0012 under
// the valuation root. iniPath builds on this path, which is why the print choices are kept per
// file and not per user or machine.
std::string fileFolderOf() {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + number;
}

}  // namespace

// The lines each ended by the series' line break.
std::string SeriesReportScreen::lines(std::initializer_list<const char*> texts) const {
    std::string out;
    // The last text gets a break as well, and an empty text yields a blank line.
    for (const char* t : texts) out += std::string(t) + config_.lineBreak;
    return out;
}

namespace {

// Strips half-width spaces only; a full-width space counts as text and stays. " A 1 " becomes "A
// 1". For a string of blanks the first erase already empties it, and the npos case then turns the
// second erase into a harmless erase(0).
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    const auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

}  // namespace

SeriesReportScreen::SeriesReportScreen(const SeriesReportConfig& config)
    : Form(config.window, std::string("評価書印刷　　") + config.seriesWord), config_(config) {
    // The layout has to stand before the form events run: formLoad writes to ImText2[0] and calls
    // selectTab, which index into control arrays that buildLayout fills.
    buildLayout();
    onLoad = [this] {
        frmMsgList::ForgetFindings(name());
        formLoad();
    };
    onActivate = [this] {
        // Activation can come many times while the window is open, but the lands and choices are
        // read on the first one only. formLoad clears the flag, so a new load reads them again.
        if (!activatedOnce_) firstActivate();
    };
    onUnload = [this] { formUnload(); };
    onResize = [this] { ArrangeControls(); };
}

SeriesReportScreen::~SeriesReportScreen() = default;

std::string SeriesReportScreen::iniPath() const { return fileFolderOf() + "/Kelmar.ini"; }

// Looks up the page to go back to by the name of the calling form. 0 means the form is not in the
// series' table; Disp and formLoad then hide the return button, and formUnload goes to the main
// menu.
int SeriesReportScreen::returnPageOf(const std::string& form) const {
    for (const auto& [name, page] : config_.returnPages)
        if (form == name) return page;
    return 0;
}

// Creates the controls once and wires their events. The indices given to the control arrays are
// used as identifiers elsewhere: the click handlers switch on them, and the option indices are
// what the settings file stores, so renumbering them changes behaviour and the meaning of kept
// choices.
void SeriesReportScreen::buildLayout() {
    setMdiChild(true);
    setWindowState(2);  // the screen fills the main window, as the sheets do
    setSize(15000, 10500);
    auto& top = SSPanel2.add(0);
    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(9000, 560);
    // These two boxes are hidden because they carry values and display nothing. LOAD_SO_02 finds
    // the land to highlight by the text of ImText1[0], and formUnload passes both to
    // NavigateSeries when the user returns to the calling sheet.
    ImNumber1.add(0).setVisible(false);
    ImText1.add(0).setVisible(false);
    const char* tabCaptions[] = {config_.listButton, "頁設定", "  チェックシート"};
    for (int i = 0; i < 3; ++i) {
        auto& b = SSCommand1.add(i);
        b.setCaption(tabCaptions[i]);
        b.setSize(config_.tabWidth, 420);
        b.setParent(&top);
    }
    // The button is hidden and not left out, because selectTab colours all three buttons by index.
    if (!config_.pageNumberTab) SSCommand1[1].setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&ImText2[0], &ImNumber1[0], &ImText1[0]}) c->setParent(&top);
    row({&ImText2[0], forms::stretch(), &SSCommand1[0], &SSCommand1[1], &SSCommand1[2]}, &top);
    SSCommand1.onClick([this](int i) { SSCommand1_Click(i); });

    for (int i = 0; i < 3; ++i) SSPanel1.add(i);
    auto& p0 = SSPanel1[0];

    // The land list.
    auto& g = vaSpread1;
    g.setParent(&p0);
    g.setMaxCols(config_.listColumns);
    g.setMaxRows(0);
    g.setDisplayRowHeaders(false);
    g.setColsFrozen(kColClass);
    // Entry 0 is a filler so that the index equals the grid's column number, which starts at 1.
    const char* heads[] = {"", "印", "印", "整理番号", "標　準　地　番　号", "区分", "評価"};
    for (int c = 1; c <= kColClass; ++c) g.SetText(c, 0, heads[c]);
    for (const auto& p : config_.pages) g.SetText(p.col, 0, std::string(p.code) + "\n" + p.title);
    // A list wider than its page columns has one column more at the end, for the direct-method
    // mark that LoadDirectMethod writes and PageAllowed reads.
    if (config_.listColumns > LastPageColumn()) g.SetText(config_.listColumns, 0, "直接法\n採用区分");
    g.setColWidth(kColOn, 3.5);
    g.setColWidth(kColOff, 3.5);
    g.setColWidth(kColSeq, 6);
    g.setColWidth(kColNumber, 16);
    g.setColWidth(kColKind, 7);
    g.setColWidth(kColClass, 4);
    for (const auto& p : config_.pages) g.setColWidth(p.col, config_.pageColumnWidth);
    if (config_.listColumns > LastPageColumn()) g.setColWidth(config_.listColumns, 6);
    g.setRowHeight(0, 26);
    g.onButtonClicked = [this](int col, int row, bool) { vaSpread1_Click(col, row); };
    // Only page columns are passed on. vaSpread1_Click would also act on the On and Off columns,
    // and those are left to onButtonClicked.
    g.onCellClick = [this](int col, int row) {
        if (col >= kColFirstPage && col <= LastPageColumn()) vaSpread1_Click(col, row);
    };

    Label1.setCaption("表示順 ：");
    Combo1.setStyle(2);
    Combo1.onClick = [this] { SortLandGrids(); };
    // The first two entries are fillers: the buttons made here are 2 to 5, and CSCmdBtn1_Click
    // switches on the same numbers.
    const char* buttons[] = {"", "", "全On", "全Off", "列選択On", "列選択OFF"};
    for (int i = 2; i <= 5; ++i) {
        CSCmdBtn1.add(i).setCaption(buttons[i]);
        CSCmdBtn1[i].setSize(1300, 380);
    }
    CSCmdBtn1[4].setToolTip("現在選択されている列をONします");
    CSCmdBtn1[5].setToolTip("現在選択されている列をOFFします");
    CSCmdBtn1.onClick([this](int i) { CSCmdBtn1_Click(i); });
    SetLabel.add(0).setCaption("※直接法-税務署エクセル仕様で実行中");
    SetLabel[0].setForeColor(forms::rgb(255, 0, 0));
    SetLabel[0].setVisible(false);

    SSCheck1.setCaption("チェックはページ番号が入っている所のみ");
    SSCheck2.setCaption("ページ番号をつける");
    SSCheck3.setCaption("地積は、00.00表示");
    SSCheck4.setCaption(config_.check4Caption);
    SSCheck5.setCaption("公基準地カードは印刷しない");
    SSCheck6.setCaption(config_.check6Caption);
    SSCheck7.setCaption("事例は、事例番号を印字する※ｵﾌﾟｼｮﾝﾎﾞﾀﾝに変更。非表示");
    SSCheck8.setCaption("評価方式に関係なく全様式印刷する");
    SSCheck9.setCaption("約をつける");
    SSCheck10.setCaption("提出様式（一地点ごとに両面印刷）");
    SSCheck11.setCaption("表紙の不動産鑑定士名を印刷する");
    // Options no page of these screens reads are kept in the settings but not shown.
    for (auto* hidden : {&SSCheck2, &SSCheck4, &SSCheck5, &SSCheck7}) hidden->setVisible(false);
    // The two options exclude each other by series. Where SSCheck8 is hidden, firstActivate does
    // not read it and keepChoices does not write it, yet PageAllowed still tests it, so it must
    // stay unchecked there.
    if (config_.factoryOptions) SSCheck1.setVisible(false);
    else SSCheck8.setVisible(false);
    SSCheck11.onClick = [this] {
        for (int i = 0; i < 2; ++i) Option3[i].setEnabled(SSCheck11.checked());
    };

    const char* frames[] = {config_.caseNumberFrame, "事例の地積丸め", "評価員名フォント", "賃貸・造成事例番号の印刷", "印刷条件"};
    for (int i = 0; i < 5; ++i) {
        Frame1.add(i).setCaption(frames[i]);
        Frame1[i].setParent(&p0);
    }
    if (!config_.factoryOptions) Frame1[3].setVisible(false);
    if (!config_.fontFrame) Frame1[2].setVisible(false);
    // Option1 and Option4 share these captions, and the position of the chosen one is what is
    // stored. Changing the order would give values already kept another meaning.
    const char* numberChoices[] = {"管理番号", "事例番号", "空欄"};
    for (int i = 0; i < 3; ++i) {
        Option1.add(i).setCaption(numberChoices[i]);
        Option1[i].setParent(&Frame1[0]);
        Option4.add(i).setCaption(numberChoices[i]);
        Option4[i].setParent(&Frame1[3]);
    }
    const char* rounding[] = {"小数点2位", "整数", "1の位を四捨五入", "十の位を四捨五入", "百の位を四捨五入"};
    for (int i = 0; i < 5; ++i) {
        Option2.add(i).setCaption(rounding[i]);
        Option2[i].setParent(&Frame1[1]);
    }
    SSCheck9.setParent(&Frame1[1]);
    Option3.add(0).setCaption("ゴシック体");
    Option3.add(1).setCaption("明朝体");
    for (int i = 0; i < 2; ++i) {
        Option3[i].setParent(&Frame1[2]);
        if (config_.fontFrame) Option3[i].setEnabled(false);
    }
    for (auto* c : {&SSCheck1, &SSCheck3, &SSCheck6, &SSCheck8, &SSCheck10, &SSCheck11}) c->setParent(&Frame1[4]);
    for (auto* c : {&SSCheck2, &SSCheck4, &SSCheck5, &SSCheck7}) c->setParent(&p0);
    // Starting choices. firstActivate replaces them with the stored values, and its fallbacks for
    // a missing Option1, Option2 or Option4 value pick the same buttons as here.
    Option1[1].setValue(true);
    Option2[0].setValue(true);
    Option3[0].setValue(true);
    Option4[0].setValue(true);

    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1, &Combo1, &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[4],
                                                                     &CSCmdBtn1[5], &SetLabel[0]})
        c->setParent(&p0);
    row({&Label1, &Combo1, forms::stretch(), &SetLabel[0], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[4], &CSCmdBtn1[5]}, &p0);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &p0, true);
    row({&Option1[0], &Option1[1], &Option1[2]}, &Frame1[0]);
    row({&Option4[0], &Option4[1], &Option4[2]}, &Frame1[3]);
    row({&Option2[0], &Option2[1], &Option2[2], &Option2[3], &Option2[4]}, &Frame1[1]);
    row({&SSCheck9}, &Frame1[1]);
    row({&Option3[0], &Option3[1]}, &Frame1[2]);
    if (config_.factoryOptions) row({&SSCheck3, &SSCheck8}, &Frame1[4]);
    else row({&SSCheck3, &SSCheck1}, &Frame1[4]);
    row({&SSCheck10, &SSCheck11}, &Frame1[4]);
    row({&SSCheck6}, &Frame1[4]);
    if (config_.factoryOptions) row({&Frame1[0], &Frame1[3], &Frame1[4], forms::stretch()}, &p0);
    else row({&Frame1[0], &Frame1[4], forms::stretch()}, &p0);
    row({&Frame1[1], &Frame1[2], forms::stretch()}, &p0);

    vaSpread2.setParent(&SSPanel1[1]);
    vaSpread3.setParent(&SSPanel1[2]);
    buildPageNumberTab();
    buildCheckSheet();

    Text1.setParent(&Picture1);
    CSMeter1.setParent(&Picture1);
    Text1.setSize(9000, 300);
    row({&Text1, forms::stretch(), &CSMeter1}, &Picture1);

    auto& tb = SSActiveToolBars1;
    // RunToolCommand builds the ids of the column commands from the same p.tool text, so a page's
    // tool name must lead to the same id in both places.
    std::vector<ColumnTool> columnTools;
    for (const auto& p : config_.pages) columnTools.push_back({p.tool, p.code});
    AddPrintToolBar(tb,
                    {{"ID_戻る", "戻る"},
                     {"ID_評価書に戻る", "評価書に戻る"},
                     {"ID_用紙設定", "印刷設定"},
                     {"ID_印刷開始", "印刷開始"},
                     {"ID_エクセル出力", "エクセル出力"},
                     {"ID_PDF出力", "PDF出力"},
                     {"ID_プレビュー", "プレビュー"}},
                    columnTools);
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };

    row({&top});
    // The three tabs' panels share one place; the one shown takes the spare room.
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1[0]), forms::grow(SSPanel1[1]), forms::grow(SSPanel1[2])}, nullptr, true);
    row({&Picture1});
}

// The layout engine places the panels and grids by the rows above; nothing is left to place here.
void SeriesReportScreen::ArrangeControls() {}

// Shows the screen for a calling form. formLoad sets both keptForm_ and previewNow_ afresh, so it
// has to have run before these assignments for the caller and the preview request to last until
// the first activation. A null caller, or the screen itself, leaves the kept form as it is.
void SeriesReportScreen::Disp(forms::Form* caller, bool previewAtOnce) {
    if (caller && caller != this) keptForm_ = caller;
    SSActiveToolBars1.setToolVisible("ID_評価書に戻る", keptForm_ && returnPageOf(keptForm_->name()) != 0);
    previewNow_ = previewAtOnce;
    setCaption(std::string("評価書印刷　　") + config_.seriesWord);
    selectTab(0);
    Show();
}

// Resets everything that belongs to one opening of the window. The lands are not read here but on
// the first activation, when firstActivate also carries out a preview asked for through Disp.
void SeriesReportScreen::formLoad() {
    previewNow_ = false;
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    InitSortCombo();
    selectTab(0);
    // Without this reset a return chosen in an earlier opening would still be in force, and
    // closing the window would jump to a sheet instead of opening the main menu.
    ReturnFlag = 0;
    activatedOnce_ = false;
    checkSheet_.reset();
    keptForm_ = forms::activeForm();
    if (keptForm_ == this) keptForm_ = nullptr;
    SSActiveToolBars1.setToolVisible("ID_評価書に戻る", keptForm_ && returnPageOf(keptForm_->name()) != 0);
}

void SeriesReportScreen::InitSortCombo() {
    Combo1.Clear();
    Combo1.AddItem("整理番号順");
    Combo1.AddItem("標準宅地番号順");
    // The order is stored as the caption itself, not as an index. Any text other than the second
    // caption, including a missing entry, gives the first order.
    const std::string order = QvGlobal::ReadIni(config_.window, "Combo1", iniPath());
    Combo1.choose(order == "標準宅地番号順" ? 1 : 0);
}

// Reads the lands first and the stored choices after them. Check boxes are stored as "-1" or "0",
// and flag takes any number but zero as checked; Check1(0) is the exception and is stored as "1"
// or "0".
void SeriesReportScreen::firstActivate() {
    LOAD_SO_02(true, true);
    const std::string ini = iniPath();
    auto read = [&](const char* key) { return QvGlobal::ReadIni(config_.window, key, ini); };
    auto flag = [&](const char* key) { return QvGlobal::LeadingNumber(read(key)) != 0; };
    if (read("SSCheck4") == "-1") SSCheck4.setChecked(true);
    Check1[0].setChecked(read("Check1(0)") == "1");
    // Has to follow LOAD_SO_02, which empties vaSpread2 and fills it with freshly counted numbers;
    // a load after this point would discard the stored ones.
    if (Check1[0].checked()) SOU_SOUZO::LoadPrintPageNumber(vaSpread2);
    SSCheck1.setChecked(flag("SSCheck1"));
    SSCheck5.setChecked(flag("SSCheck5"));
    // Asked for again at every opening unless the series keeps it like the other options.
    SSCheck6.setChecked(config_.restoresCheck6 && flag("SSCheck6"));
    SSCheck3.setChecked(read("SSCheck3").empty() ? true : flag("SSCheck3"));
    // The key named SSCheck7 holds the choice among the Option1 buttons, not the state of the
    // hidden check box of that name. With nothing stored, button 1 is taken.
    SSCheck7Value(read("SSCheck7").empty() ? "1" : read("SSCheck7"));
    if (config_.factoryOptions) SSCheck8.setChecked(flag("SSCheck8"));
    SSCheck9.setChecked(flag("SSCheck9"));
    Option2Value(read("Option2").empty() ? "0" : read("Option2"));
    if (config_.factoryOptions) Option4Value(read("Option4").empty() ? "0" : read("Option4"));
    SSCheck10.setChecked(flag("SSCheck10"));
    if (!read("SSCheck11").empty()) SSCheck11.setChecked(flag("SSCheck11"));
    // Brings the font buttons into line with SSCheck11 in both cases, whether a value was stored
    // for it or not.
    for (int i = 0; i < 2; ++i) Option3[i].setEnabled(SSCheck11.checked());
    if (!read("HyokainFont").empty()) Option3[read("HyokainFont") == "1" ? 1 : 0].setValue(true);
    SetLabel[0].setVisible(core::fileSettings().Set01Options[65] == 1);
    // Set after the reading, so an exception above leaves it false: the next activation tries
    // again and formUnload writes nothing over the kept choices. Set before the preview, so an
    // activation during the preview does not load the lands a second time.
    activatedOnce_ = true;
    if (previewNow_) {
        // Cleared before the command runs, so the request is carried out once.
        previewNow_ = false;
        RunToolCommand("ID_プレビュー");
    }
}

void SeriesReportScreen::formUnload() {
    // The choices are kept only once they were read: a window whose lands could not be read as it
    // opened shows none of the user's, and leaves the ones kept as they are.
    if (activatedOnce_) keepChoices();
    ShowCheckSheetOf(1, true);
    book_.reset();
    sheet_ = MduOutput::Worksheet{};
    // ReturnFlag is 1 only after the command that goes back to the sheet. The jump target is
    // entered in the open file's state before NavigateSeries is called. If the kept form has no
    // page in the table, control falls through to the main menu.
    if (ReturnFlag == 1) {
        const int page = keptForm_ ? returnPageOf(keptForm_->name()) : 0;
        if (page != 0) {
            auto& o = core::openFile();
            o.PageJumpPending = 1;
            o.PageJumpTarget = static_cast<std::int16_t>(page);
            NavigateSeries(static_cast<int>(ImNumber1[0].value()), ImText1[0].text(), keptForm_);
            return;
        }
    }
    SOU_SOUZO::ShowMainMenu(true);
}

// Counterpart of the reading in firstActivate; keys and value forms must match there. The section
// is the series' window name, so the series do not overwrite each other's choices. SSCheck8 and
// Option4 are written only where the series offers them.
void SeriesReportScreen::keepChoices() {
    const std::string ini = iniPath();
    auto write = [&](const char* key, const std::string& v) { QvGlobal::WriteIni(config_.window, key, ini, v); };
    auto box = [](const forms::CheckBox& c) { return std::string(c.checked() ? "-1" : "0"); };
    write("SSCheck4", box(SSCheck4));
    write("Check1(0)", Check1.exists(0) && Check1[0].checked() ? "1" : "0");
    write("SSCheck1", box(SSCheck1));
    write("SSCheck5", box(SSCheck5));
    write("SSCheck6", box(SSCheck6));
    write("SSCheck3", box(SSCheck3));
    write("SSCheck7", SSCheck7Value());
    if (config_.factoryOptions) write("SSCheck8", box(SSCheck8));
    write("SSCheck9", box(SSCheck9));
    write("Option2", Option2Value());
    if (config_.factoryOptions) write("Option4", Option4Value());
    write("SSCheck10", box(SSCheck10));
    write("SSCheck11", box(SSCheck11));
    write("HyokainFont", Option3[0].value() ? "0" : "1");
    write("Combo1", Combo1.text());
}

// The three panels share one place, so exactly one may be visible; index must be 0 to 2. The
// chosen tab's button is the one in the series' colour with white lettering.
void SeriesReportScreen::selectTab(int index) {
    for (int i = 0; i < 3; ++i) {
        SSPanel1[i].setVisible(i == index);
        SSCommand1[i].setForeColor(i == index ? kWhite : kBlack);
        SSCommand1[i].setBackColor(i == index ? config_.buttonColour : kWhite);
    }
}

// The option groups are stored as the index of the chosen button. Button 0 is never tested: it is
// the answer when no other is set, so a group without a choice also reads as "0".
std::string SeriesReportScreen::SSCheck7Value() const {
    for (int i = 1; i < 3; ++i)
        if (Option1[i].value()) return std::to_string(i);
    return "0";
}
void SeriesReportScreen::SSCheck7Value(const std::string& v) { Option1[v == "1" ? 1 : v == "2" ? 2 : 0].setValue(true); }
std::string SeriesReportScreen::Option2Value() const {
    for (int i = 1; i < 5; ++i)
        if (Option2[i].value()) return std::to_string(i);
    return "0";
}
// Text other than "1" to "4" falls back to button 0, so a damaged or unknown stored value still
// leaves a valid choice.
void SeriesReportScreen::Option2Value(const std::string& v) {
    int i = 0;
    if (v == "1") i = 1;
    else if (v == "2") i = 2;
    else if (v == "3") i = 3;
    else if (v == "4") i = 4;
    Option2[i].setValue(true);
}
std::string SeriesReportScreen::Option4Value() const {
    for (int i = 1; i < 3; ++i)
        if (Option4[i].value()) return std::to_string(i);
    return "0";
}
void SeriesReportScreen::Option4Value(const std::string& v) { Option4[v == "1" ? 1 : v == "2" ? 2 : 0].setValue(true); }

// ---------------------------------------------------------------------------------------------
// The land lists

void SeriesReportScreen::LOAD_SO_02(bool numberCards, bool runningNumbers) {
    auto& o = core::openFile();
    // All three grids are emptied before reading, so a failed read or an empty list leaves no rows
    // of an earlier load behind.
    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);
    vaSpread3.setMaxRows(0);
    const auto read = ReadListedLands(config_.kindMin, config_.kindMax);
    if (!read) return;
    // Row y of each grid belongs to lands[y - 1] during the loop below. That holds only until
    // SortLandGrids runs, so whatever is filled in by row number has to be done before the sort.
    const std::vector<ListedLand>& lands = *read;
    if (lands.empty()) {
        vaSpread1.setActiveCell(1, 1);
        return;
    }
    const int n = static_cast<int>(lands.size());
    int counter = 0;
    for (auto* g : {&vaSpread1, &vaSpread2, &vaSpread3}) g->setMaxRows(n);
    for (int y = 1; y <= n; ++y) {
        const ListedLand& l = lands[static_cast<std::size_t>(y - 1)];
        const std::string seq = text::FixedDecimals(l.seq, 0);
        const std::string evaluation = l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "";
        const std::string kindWord = SOU_SOUZO::LandKindShortWord(l.kind);
        for (auto* g : {&vaSpread1, &vaSpread2, &vaSpread3}) {
            g->SetText(kColSeq, y, seq);
            g->SetText(kColNumber, y, l.number);
            if (g != &vaSpread3 || config_.checkListKindColumn) g->SetText(kColKind, y, kindWord);
        }
        // Only the large-factory lists show 評価: a golf-course land has no appraisal category.
        const std::string shown = config_.factoryOptions ? evaluation : std::string();
        for (auto* g : {&vaSpread1, &vaSpread2, &vaSpread3}) g->SetText(kColClass, y, shown);
        // With running numbers the counter goes on from land to land; otherwise each land starts
        // at page 1 again.
        if (!runningNumbers) counter = 0;
        NumberPages(y, l.leasehold, numberCards, counter);
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::ButtonText, std::string("On"));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::ButtonText, std::string("Off"));
        for (const auto& p : config_.pages) {
            vaSpread1.setCellProp(p.col, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            vaSpread1.setCellProp(p.col, y, forms::CellProp::CheckCenter, 1L);
            // Every page starts unmarked; printing marks are set later by the buttons, the tool
            // bar or a direct page request.
            vaSpread1.SetText(p.col, y, "0");
        }
        // The identifying columns are locked because later steps read them back: the sort uses the
        // number columns, and PageAllowed relies on the class.
        for (int c = kColSeq; c <= kColClass; ++c) vaSpread1.setCellProp(c, y, forms::CellProp::Lock, 1L);
        if (config_.listColumns > LastPageColumn()) vaSpread1.setCellProp(config_.listColumns, y, forms::CellProp::Lock, 1L);
        LoadLandRow(l.number, y);
    }
    SortLandGrids();
    if (config_.activeCellsToTop)
        for (auto* g : {&vaSpread1, &vaSpread2, &vaSpread3}) g->setActiveCell(1, 1);
    // The land of the sheet that opened the screen, and the page it asked to preview.
    const std::string current = trimmed(ImText1[0].text());
    if (current.empty()) return;
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) {
        if (vaSpread1.GetText(kColNumber, y) != current) continue;
        for (int c = 1; c <= vaSpread1.MaxCols(); ++c) {
            vaSpread1.setCellProp(c, y, forms::CellProp::ForeColor, long(kWhite));
            vaSpread1.setCellProp(c, y, forms::CellProp::BackColor, long(kCurrentLand));
        }
        vaSpread1.setActiveCell(kColNumber, y);
        if (o.DirectPrintPage != 0) {
            // Page columns start after the six fixed ones, so page 1 is column 7 and page 5 column
            // 11. The mark is subject to the same rules as any default mark. The request is then
            // cleared so that a later load does not mark it again.
            SetColumnMarks(o.DirectPrintPage + 6, true, y);
            o.DirectPrintPage = 0;
        }
        break;
    }
}

// Sorts the three grids by the same two keys so that a row number stands for the same land in each
// of them. The second key settles equal first keys. Grids without rows are passed over.
void SeriesReportScreen::SortLandGrids() {
    const bool byNumber = Combo1.text() == "標準宅地番号順";
    const std::vector<int> keys = byNumber ? std::vector<int>{kColNumber, kColSeq} : std::vector<int>{kColSeq, kColNumber};
    for (auto* g : {&vaSpread1, &vaSpread2, &vaSpread3})
        if (g->MaxRows() > 0) g->sortRows(1, g->MaxRows(), keys);
}

bool SeriesReportScreen::Marked(int col, int row) const { return vaSpread1.GetText(col, row) == "1"; }

// Tells whether a page applies to the land in a row; SSCheck8 lifts every restriction. Columns 11
// and 12 depend on the direct-method mark, 15 to 18 on the class, and the rest need either class.
// For example, a row of class Ｉ gets column 18, not 15 or 16, and column 17 only while option slot
// 79 is 1.
bool SeriesReportScreen::PageAllowed(int col, int row) const {
    if (SSCheck8.checked()) return true;
    const std::string mark = vaSpread1.GetText(kColClass, row);
    const bool direct = vaSpread1.GetText(config_.listColumns, row) == "直";
    const bool slot79 = core::fileSettings().Set01Options[79] == 1;
    switch (col) {
    case 11:
    case 12: return direct;
    case 15:
    case 16: return mark == "Ａ";
    case 17: return mark == "Ａ" || (mark == "Ｉ" && slot79);
    case 18: return mark == "Ｉ";
    default: return mark == "Ａ" || mark == "Ｉ";
    }
}

// Marks a page if it applies to the land. Only columns 11 and 12 are also set to "0" when it does
// not; elsewhere the cell keeps its old value, so callers that need a fresh result write "0"
// first, as SetColumnMarks does.
void SeriesReportScreen::SetDefaultMark(int col, int row) {
    if (col < kColFirstPage || col > LastPageColumn()) return;
    if (SSCheck8.checked()) {
        vaSpread1.SetText(col, row, "1");
        return;
    }
    if (col == 11 || col == 12) {
        vaSpread1.SetText(col, row, PageAllowed(col, row) ? "1" : "0");
        return;
    }
    if (PageAllowed(col, row)) vaSpread1.SetText(col, row, "1");
}

// Row 0 stands for all rows. Columns outside the page range are ignored, so a page number that has
// no column here does nothing.
void SeriesReportScreen::SetColumnMarks(int col, bool on, int row) {
    if (col < kColFirstPage || col > LastPageColumn()) return;
    const int first = row == 0 ? 1 : row, last = row == 0 ? vaSpread1.MaxRows() : row;
    if (!on) {
        for (int y = first; y <= last; ++y) vaSpread1.SetText(col, y, "0");
        return;
    }
    // Switching on clears the whole column, even when one row is given. Asking for column 7 on row
    // 3 therefore leaves at most row 3 marked in that column, which is what a direct request for
    // one land's page relies on.
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) vaSpread1.SetText(col, y, "0");
    for (int y = first; y <= last; ++y) SetDefaultMark(col, y);
}

// Handles both the On and Off buttons of a row and a tick in a page column. On clears each cell
// before setting its default, since SetDefaultMark does not clear most columns itself.
void SeriesReportScreen::vaSpread1_Click(int col, int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (col == kColOn) {
        for (int c = kColFirstPage; c <= LastPageColumn(); ++c) {
            vaSpread1.SetText(c, row, "0");
            SetDefaultMark(c, row);
        }
        return;
    }
    if (col == kColOff) {
        for (int c = kColFirstPage; c <= LastPageColumn(); ++c) vaSpread1.SetText(c, row, "0");
        return;
    }
    if (col < kColFirstPage || col > LastPageColumn()) return;
    // Only a mark just set is refused; clearing one is always let through.
    if (SSCheck8.checked() || !Marked(col, row)) return;
    const std::string mark = vaSpread1.GetText(kColClass, row);
    std::string refusal;
    // The refusals follow PageAllowed but are narrower: a row without a class is not refused in
    // columns 15 to 18, although the On buttons would leave those cells unmarked. A change to the
    // page rules has to be made in both places.
    if ((col == 11 || col == 12) && vaSpread1.GetText(config_.listColumns, row) != "直")
        refusal = "この宅地は、直接法が非適用の為必要ありません！";
    else if (mark == "Ｉ" && (col == 15 || col == 16 || (col == 17 && core::fileSettings().Set01Options[79] != 1)))
        refusal = "この宅地は、評価区分が調査報告の為必要ありません！";
    else if (mark == "Ａ" && col == 18)
        refusal = "この宅地は、評価区分が鑑定評価書の為必要ありません！";
    if (refusal.empty()) return;
    forms::MsgBox(refusal, forms::vbExclamation);
    vaSpread1.SetText(col, row, "0");
}

// Fills the direct-method column for one land. An empty page name means the series has no such
// data; the pointer itself must not be null. A blank number, a missing database file or one that
// does not open leaves the cell as it was.
void SeriesReportScreen::LoadDirectMethod(const std::string& number, int row) {
    if (!*config_.directMethodPage || number.find_first_not_of(' ') == std::string::npos) return;
    const std::string path = SOU_SOUZO::PageDatabasePath(config_.directMethodPage);
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return;
    try {
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {number});
        if (!rs.NoMatch()) {
            const double method = KELMAR::NullToZero(rs["算定方法"].value()).toDouble();
            // Method 1 gives the mark that PageAllowed looks for in columns 11 and 12. Method 3
            // gives the opposite mark, and other values write nothing.
            if (method == 1) vaSpread1.SetText(config_.listColumns, row, "直");
            else if (method == 3) vaSpread1.SetText(config_.listColumns, row, "非");
        }
    } catch (const std::exception&) {
    }
    // Reached after a caught read error too, so the database is closed and the land stays in the
    // list without a mark. The record set lives inside the try block and is gone before this call.
    KELMAR::CloseDatabase(db);
}

// Numbers one land's pages in vaSpread2, carrying the count in counter. From 0, leasehold 1 gives
// columns 7 to 11 the numbers 1 to 5, skips 12 and gives 13 number 6; leasehold 2 skips column 10,
// so 11 gets 4. Other values use up no numbers. The example assumes the card column is numbered.
void SeriesReportScreen::NumberPages(int row, int leasehold, bool numberCards, int& counter) {
    if (leasehold != 1 && leasehold != 2) return;
    const int skipped = leasehold == 1 ? 12 : 10;  // the survey page of the other category
    for (int c = 7; c <= vaSpread2.MaxCols(); ++c) {
        if (c == skipped) continue;
        if (c == config_.publicCardColumn && !numberCards) {
            // The blank card column takes no number, so the next page follows on without a gap.
            vaSpread2.SetText(c, row, "");
            continue;
        }
        vaSpread2.SetText(c, row, std::to_string(++counter));
    }
}

void SeriesReportScreen::CSCmdBtn1_Click(int index) {
    const int rows = vaSpread1.MaxRows();
    switch (index) {
    case 3:
        for (int y = 1; y <= rows; ++y)
            for (const auto& p : config_.pages) vaSpread1.SetText(p.col, y, "0");
        break;
    case 2:
        // Clears all marks first, because SetDefaultMark leaves an old mark standing on most pages
        // that do not apply.
        CSCmdBtn1_Click(3);
        for (int y = 1; y <= rows; ++y)
            for (const auto& p : config_.pages) SetDefaultMark(p.col, y);
        break;
    case 4:
    case 5:
        MarkSelectedColumns(vaSpread1, kColFirstPage, LastPageColumn(), index == 4,
                            [this](int c, int y) { SetDefaultMark(c, y); });
        break;
    case 0:
    case 8:
    case 9:
    case 10:
    case 11: PageNumberButton(index); break;
    default: break;
    }
}

void SeriesReportScreen::PreviewReport() {
    // PrintMode is set before PRN_MAIN and put back to 0 after it: 1 for the preview, 2 for PDF
    // output, 0 for printing and Excel. Left at another value, it would carry over into the next
    // run.
    PrintMode = 1;
    // The status text is cleared after a successful run. After a refused one it stays only if the
    // series asks for that.
    if (PRN_MAIN(false) || !config_.statusKeptOnRefusal) Text1.setCaption("");
    PrintMode = 0;
}

void SeriesReportScreen::RunToolCommand(const std::string& id) {
    if (isRunning()) {  // a run is under way: it finishes first
        forms::Beep();
        return;
    }
    // Remarks typed on the check sheet are stored before any command acts.
    ShowCheckSheetOf(1, true);
    if (id == "ID_戻る" || id == "ID_評価書に戻る") {
        // Must be set before Unload, since formUnload reads it to decide between the main menu and
        // the calling sheet.
        ReturnFlag = id == "ID_戻る" ? 0 : 1;
        Unload();
        return;
    }
    if (RunPrintToolCommand(id, {*this, [this](const std::string& c) { RunToolCommand(c); }, [this] {
                                     PrintMode = 0;
                                     PRN_MAIN(false);
                                 }}))
        return;
    if (id == "ID_プレビュー") {
        PreviewReport();
        return;
    }
    if (id == "ID_PDF出力") {
        PrintMode = 2;
        {
            // The PDF files' folder is asked for once the print check lets the run go on.
            MduPrint_V7::OutputFileAfterCheck folder([this] { return AskPdfFolder(*this, pu_iPdfKbn, pu_sPdfFolderPath); });
            PRN_MAIN(false);
        }
        PrintMode = 0;
        return;
    }
    if (id == "ID_エクセル出力") {
        SO_PRN_OPT dialog;
        dialog.Load();
        if (core::fileSettings().Set01Options[65] != 1)
            forms::MsgBox(lines({"注意!!", "", "[システム設定]の直接法入力方法が、", "●地価公示仕様に設定されています。", "",
                                 "この設定で入力したデータを、", "「計算式の組み込まれたエクセル」に転送すると",
                                 "エクセル側で再計算されますので、", "入力した値と、エクセル側の値に誤差が生じます。"}),
                          forms::vbInformation);
        // A result of 2 ends the command without output. The dialog may already be unloaded by
        // then, hence the test before Unload here and below.
        if (dialog.Disp(this) == 2) {
            if (dialog.isLoaded()) dialog.Unload();
            return;
        }
        // The answers are copied out while the dialog is still loaded, because PRN_MAIN runs only
        // after it has been unloaded.
        BaseExcelPath = dialog.GetBaseExcelPath();
        NewExcelPath = dialog.GetNewExcelPath();
        ExcelPass = dialog.GetExcelPass();
        ExcelSavePass = dialog.GetExcelSavePass();
        ExcelUpdateFlag = dialog.GetUpdateFlg();
        if (dialog.isLoaded()) dialog.Unload();
        PrintMode = 0;
        PRN_MAIN(true);
        return;
    }
    // What remains are the column commands, which act on all lands through row 0. A page with tool
    // name X answers to "ID_X全てﾁｪｯｸOn" and the same id ending in Off. An id that matches no page
    // does nothing.
    for (const auto& p : config_.pages) {
        const std::string base = std::string("ID_") + p.tool + "全てﾁｪｯｸ";
        if (id == base + "On") SetColumnMarks(p.col, true, 0);
        else if (id == base + "Off") SetColumnMarks(p.col, false, 0);
    }
}

}  // namespace print
