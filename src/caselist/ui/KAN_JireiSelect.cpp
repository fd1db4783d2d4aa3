/*
 * Runs the modal choice of cases of one kind: rows are extracted into vaSpread1, and the user puts
 * them into up to five lettered slots. Disp fixes the order of an opening: settings, slot refresh,
 * extraction, sort, marks, then the modal Show. The pair of name and number in columns 2 and 3 is
 * the key by which slots, marks and adoption colours find their rows. The result stays in the slot
 * boxes, and JireiSelectAccepted tells whether they were accepted. Closing hides the form and
 * keeps it loaded, so member state carries over from one opening to the next.
 */
#include "caselist/ui/KAN_JireiSelect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <utility>

#include "caselist/adopted_slots.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "caselist/selection.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/map_windows.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace caselist::ui {

namespace {

// Constructed during static initialisation, which makes the form known under this name without an
// explicit call.
forms::FormRegistration<KAN_JireiSelect> selectRegistration("KAN_JireiSelect");

// These letters become the captions of Label1 0 to 4, and those captions are also the mark text in
// column 1 of the list. Jirei_SelectColor, unmarkRow and AssignSlotFromRow compare cells with the
// captions, so the letters have to stay different from each other and non-empty.
const char* const kFullLetters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
const char* const kHalfLetters[] = {"a", "b", "c", "d", "e"};
// The red part sits in the low byte of a colour value, so 255 is pure red.
constexpr long kRed = 255;
constexpr long kBlack = 0;
// Menu index of each slot: slot i is item 2i+1, so slot 2 is item 5. The even items between them
// are separators.
constexpr int kMenuItems[] = {1, 3, 5, 7, 9};

std::string systemIni() { return core::folders().ProgramFolder + "/QvSystem.ini"; }
// Checked before settings are read or written here: with an empty folder systemIni would give
// "/QvSystem.ini", a path at the root.
bool haveProgramFolder() { return !core::folders().ProgramFolder.empty(); }

// %.10g drops trailing zeros, so 12.50 is written as "12.5". Ten digits with sign, point and
// exponent stay well inside the 32 bytes.
std::string selectWidthText(double w) {
    char b[32];
    std::snprintf(b, sizeof b, "%.10g", w);
    return b;
}

// Event handlers run their work through this, so that a std::exception ends in a message and does
// not travel out into the event dispatch.
template <class F>
void guardedSelect(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
}

// A value read as the option's state: "" counts as ticked.
int optionValue(const std::string& saved) { return saved.empty() ? 1 : text::wholeNumber<int>(QvGlobal::LeadingNumber(saved)).value_or(0); }

}  // namespace

// One flag for the whole process, returned by reference so that the dialog can write it and a
// caller can read it after Disp. Accept sets 1 and CloseDialog sets 0; a refused Accept leaves it
// as it was.
int& JireiSelectAccepted() {
    static int accepted = 0;
    return accepted;
}

// Builds the controls and wires their events. The index given to each add is the one the other
// methods use, for example Label1 0 to 4 for the slots and 12 to 14 for the column heads, so
// renumbering here means changing them too.
KAN_JireiSelect::KAN_JireiSelect() : Form("KAN_JireiSelect", "事例選択") {
    setDialog(true);
    auto& slots = SSPanel2.add(0);
    Label1.add(12).setCaption("管理番号");
    Label1.add(13).setCaption("事例番号");
    Label1.add(14).setCaption("所在");
    // The column heads over the name boxes, the case boxes and the location boxes.
    Label1[12].setSize(3450, 0);
    Label1[13].setSize(2700, 0);
    for (int h : {12, 13, 14}) Label1[h].setParent(&slots);
    row({"   ", &Label1[12], &Label1[13], &Label1[14]}, &slots);
    for (int i = 0; i < 5; ++i) {
        // Slots 0 to 2 lie directly on the slot panel, 3 and 4 on sspJirei5. Hiding that one panel
        // turns the dialog into its three-slot form, and lastSlot reads the number of usable slots
        // back from its visibility.
        forms::Control* panel = i < 3 ? static_cast<forms::Control*>(&slots) : &sspJirei5;
        Label1.add(i).setCaption(kFullLetters[i]);
        auto& name = ImText1.add(i);
        auto& number = ImNumber1.add(i);
        auto& label = ImText2.add(i);
        auto& caseNo = ImNumber2.add(i);
        auto& place = ImText4.add(i);
        // The slots are filled by the menu, the slot buttons and the refresh only.
        for (forms::Control* c : std::initializer_list<forms::Control*>{&name, &number, &label, &caseNo, &place}) {
            KELMAR::SetControlReadOnly(*c, true);
            c->setTabStop(false);
        }
        name.setSize(2600, 0);
        label.setSize(1800, 0);
        place.setSize(4200, 0);
        number.setFormat("######");
        caseNo.setFormat("######");
        cmdIns.add(i).setCaption("挿入");
        cmdDel.add(i).setCaption("削除");
        cmdClear.add(i).setCaption("ｸﾘｱ");
        for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[i], &name, &number, &label, &caseNo,
                                                                       &place, &cmdIns[i], &cmdDel[i], &cmdClear[i]})
            c->setParent(panel);
        row({&Label1[i], &name, &number, &label, &caseNo, &place, &cmdIns[i], &cmdDel[i], &cmdClear[i]},
            i < 3 ? &slots : &sspJirei5);
        // The inner panel is placed once, straight after the third slot's row, so that the fourth
        // and fifth slots follow below it.
        if (i == 2) row({&sspJirei5}, &slots);
    }
    sspJirei5.setParent(&slots);
    cmdIns.onClick([this](int i) { guardedSelect([&] { cmdIns_Click(i); }); });
    cmdDel.onClick([this](int i) { guardedSelect([&] { cmdDel_Click(i); }); });
    cmdClear.onClick([this](int i) { guardedSelect([&] { cmdClear_Click(i); }); });

    Label1.add(5).setCaption("表示順 ：");
    Combo1.setStyle(2);
    Combo1.onClick = [this] { guardedSelect([&] { Combo1_Click(); }); };
    Frame1.add(0).setCaption("管理番号");
    ImText3.add(0).setMaxLength(50);
    ImText3[0].setParent(&Frame1[0]);
    // The numbers are the cases of the switch in CSCmdBtn1_Click, not positions on the screen.
    for (const auto& [i, caption] : {std::pair{0, "呼出"}, std::pair{1, "全呼出"}, std::pair{7, "抽出条件"},
                                     std::pair{5, "閉じる"}, std::pair{6, "採用"}})
        CSCmdBtn1.add(i).setCaption(caption);
    CSCmdBtn1[0].setParent(&Frame1[0]);
    CSCmdBtn1[1].setParent(&Frame1[0]);
    // As the cancel button, 閉じる also answers Escape, and so takes the same way out through
    // CloseDialog.
    CSCmdBtn1[5].setCancel(true);
    CSCmdBtn1.onClick([this](int i) { guardedSelect([&] { CSCmdBtn1_Click(i); }); });
    // The names are read again on each focus. The list is emptied first because KanriBangou_get
    // appends, and shown before the call because that method hides it again when the query finds
    // no name.
    ImText3.onGotFocus([this](int) {
        List1.Clear();
        List1.setBackColor(0x808000);
        List1.setVisible(true);
        KanriBangou_get(select::KindOf(kind_) == 4 ? "管理１" : "管理名");
    });
    ImText3.onLostFocus([this](int) { List1.setVisible(false); });
    List1.setVisible(false);
    // Copies the chosen name into the search box without searching; the search starts with 呼出. An
    // index below 0 means that no item is selected.
    List1.onClick = [this] {
        if (List1.ListIndex() < 0) return;
        ImText3[0].setText(List1.List(List1.ListIndex()));
        List1.setVisible(false);
    };

    const char* const options[] = {"選択事例印を表示する", "選択事例のみ地図表示する", "対象地と同じ最寄駅事例を地図表示する",
                                   "採用済み事例は色を変える"};
    // Other methods read these options by index: 0 shows the marks, 1 limits the map to the
    // selected cases, 2 asks for cases of the same station, 3 colours the adopted cases.
    for (int i = 0; i < 4; ++i) Check1.add(i).setCaption(options[i]);
    Check1.onClick([this](int i) { guardedSelect([&] { Check1_Click(i); }); });
    // The map window and its settings dialog, once installed by the map windows.
    MapButton.setCaption("地図表示");
    MapButton.setEnabled(KELMAR::MapWindowAvailable(name()));
    MapButton.onClick = [this] { guardedSelect([&] { MapButton_Click(); }); };
    SSCommand2.add(0).setCaption("Map設定");
    SSCommand2[0].setEnabled(frmMapSetting::Available());
    SSCommand2.onClick([this](int) { guardedSelect([&] { frmMapSetting::Disp(*this); }); });

    Label2.setCaption("※マウス右クリックにて事例選択");
    Label1.add(11).setCaption("※ﾏｳｽの右ｸﾘｯｸで事例選択ﾓｰﾄﾞ解除されます。");
    Menu01.setCaption("採用");
    Menu01.setVisible(false);
    // Odd items carry a slot and even ones are separators: k = 5 gives letter (5 - 1) / 2 = 2, the
    // third slot. The click handler below skips even k by the same test.
    for (int k = 1; k <= 9; ++k) {
        auto& item = Menu01_01.add(k);
        item.setCaption(k % 2 ? std::string(kFullLetters[(k - 1) / 2]) + " 事例" : "-");
        item.setParent(&Menu01);
    }
    Menu01_01.onClick([this](int k) {
        if (k % 2) guardedSelect([&] { Menu01_01_Click(k); });
    });
    // The clicked row becomes the active one before the menu opens, because AssignSlotFromRow
    // works on the active row. A click outside the data rows keeps the former active row, and the
    // second check stops the menu if that one is not valid either.
    vaSpread1.onRightClick = [this](int, int row) {
        if (vaSpread1.MaxRows() < 1) return;
        if (row >= 1 && row <= vaSpread1.MaxRows()) vaSpread1.setActiveCell(1, row);
        const int active = vaSpread1.ActiveRow();
        if (active < 1 || active > vaSpread1.MaxRows()) return;
        PopupMenu(Menu01);
    };
    // This grid is not for the user: it holds the search conditions that MapButton_Click passes on
    // as its seek grid.
    vaSpread2.setVisible(false);
    JireiCount.setCaption(select::CountText(0));

    row({&slots});
    row({&Frame1[0], &Label1[5], &Combo1, forms::stretch(), &JireiCount}, &SSPanel1);
    row({&ImText3[0], &CSCmdBtn1[0], &CSCmdBtn1[1]}, &Frame1[0]);
    // The list grid takes the spare width; the empty second item is given List1 as its control on
    // the next line and does not grow.
    std::vector<forms::LayoutItem> listRow = {forms::grow(vaSpread1), forms::LayoutItem{}};
    listRow.back().control = &List1;
    row(listRow, &SSPanel1, true);
    row({&Check1[0], &Check1[3], &Check1[1], &Check1[2]}, &SSPanel1);
    row({&Label2, &Label1[11], forms::stretch(), &MapButton, &SSCommand2[0], &CSCmdBtn1[7], &CSCmdBtn1[6], &CSCmdBtn1[5]}, &SSPanel1);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1)}, nullptr, true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Frame1[0], &Label1[5], &Combo1, &JireiCount,
                                                                   &vaSpread1, &List1, &Label2, &Label1[11], &MapButton,
                                                                   &SSCommand2[0], &CSCmdBtn1[7], &CSCmdBtn1[6],
                                                                   &CSCmdBtn1[5]})
        c->setParent(&SSPanel1);
    for (int i = 0; i < 4; ++i) Check1[i].setParent(&SSPanel1);
    Check1[3].setBackColor(0xFFFFEE);  // the legend of the adopted-case colour
    vaSpread1.SetOddEvenRowColor(0xFFFFFF, 0, 0xF2F2F2, 0);
    setSize(18000, 10500);

    onLoad = [this] { MduWnd::RestoreWindowPos(*this, true); };
    onActivate = [this] {
        // The activation that comes with Disp's Show finds the rows just marked and coloured;
        // any later one (back from a page that may have changed) does both again.
        if (shownFresh_) {
            shownFresh_ = false;
            return;
        }
        Jirei_SelectMark();
        Jirei_SaiyoColor(kind_, vaSpread1, "");
    };
    onResize = [this] { ArrangeLayout(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box only hides the dialog: it stays loaded for the page's next use.
        if (mode == 0) {
            cancel = true;
            CloseDialog();
        }
    };
    onUnload = [this] {
        saveOptions(true);
        SaveSpdColumns();
        if (haveProgramFolder()) MduWnd::SaveWindowPos(*this, true);
    };
}

KAN_JireiSelect::~KAN_JireiSelect() = default;

// Returns an index, not a count: 4 with five slots, 2 with three. cmdIns_Click and cmdDel_Click
// shift up to this slot.
int KAN_JireiSelect::lastSlot() const { return sspJirei5.visible() ? 4 : 2; }

// Fits the dialog to the calling page and the kind by visibility alone; no value is changed. The
// slot count and the map controls are decided separately: SO_03 has five slots and the map, SO_34
// three slots and the map. Without a caller the name is empty, which gives five slots and no map
// controls.
void KAN_JireiSelect::applyCallerShape() {
    std::string caller = hyokaForm_ ? hyokaForm_->name() : std::string();
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes above 0x7F can be where char is signed.
    std::transform(caller.begin(), caller.end(), caller.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool three = caller == "SO_11" || caller == "SO_26" || caller == "SO_32" || caller == "SO_33" ||
                       caller == "SO_34" || caller == "QV_SO_S01";
    sspJirei5.setVisible(!three);
    for (int k = 6; k <= 9; ++k) Menu01_01[k].setVisible(!three);
    const bool map = caller == "SO_03" || caller == "SO_17" || caller == "SO_34" || caller == "QV_SO_S01";
    for (forms::Control* c : std::initializer_list<forms::Control*>{&MapButton, &Check1[1], &Check1[2], &SSCommand2[0]})
        c->setVisible(map);
    const bool rental = select::KindOf(kind_) == 4;
    Check1[0].setVisible(!rental);
    for (int i = 0; i < 5; ++i) ImText4[i].setVisible(!rental);
    Label1[14].setVisible(!rental);
}

// Opens the dialog for one page and returns when it is hidden. The keys already in the slot boxes
// are the starting choice and are completed by RefreshSlots, so they have to be set before the
// call. MaeForm is kept as a plain pointer and read again on later events, so it has to outlive
// the use of the dialog.
void KAN_JireiSelect::Disp(forms::Form* MaeForm, const std::string& Kubun, const std::string& szWhere) {
    hyokaForm_ = MaeForm;
    kind_ = Kubun;
    szWhere_ = szWhere;
    const std::string file = Sou_jirei::GetJireiFileName(Kubun);
    // An empty path stands for a kind without a database file; RefreshSlots, the name searches,
    // listAdopted and Accept test for it before opening anything.
    dbPath_ = file.empty() ? std::string() : Sou_jirei::GetYearDataPath() + "/" + file;
    // Holds back Combo1_Click while the sort names are filled in and the first extraction runs.
    // The list is then sorted once, after the saved order has been chosen.
    sortReady_ = false;
    if (!laidOut_) {
        Disp_INI();
        laidOut_ = true;
    }
    applyCallerShape();
    // Without a program folder every setting reads as never saved.
    auto saved = [](const std::string& section, const std::string& key) {
        return haveProgramFolder() ? QvGlobal::ReadIni(section, key, systemIni()) : std::string();
    };
    // Has to be set before the first sort, because Jirei_SaiyoColor reads this option when
    // Combo1_Click calls it.
    Check1[3].setValue(optionValue(saved("Check1(3)", kind_)) ? 1 : 0);
    ArrangeLayout();
    RefreshSlots();
    // Nothing writes the pages between the listing and the colouring below: each page is read once.
    struct KeepSlots {
        KAN_JireiSelect& d;
        explicit KeepSlots(KAN_JireiSelect& s) : d(s) { d.keepSlots_ = true; }
        ~KeepSlots() { d.keepSlots_ = false; d.slotsRead_.clear(); }
    };
    // Held by pointer so that it can be released in the middle of the method, while an exception
    // still switches keeping off and empties slotsRead_. It spans the extraction, where
    // listAdopted stores the pages, and the sort, where colourAdopted looks them up.
    auto keep = std::make_unique<KeepSlots>(*this);
    RunExtraction(true);
    const std::string order = saved("事例選択表示順", kind_);
    // A saved order that the combo does not offer for this kind is ignored, and the default below
    // applies if no text is set.
    if (!order.empty() && Combo1.findText(order) >= 0) Combo1.setText(order);
    // The direct method starts on 標準地番号順, every other kind on 管理番号順.
    if (Combo1.text().empty()) Combo1.setText(select::KindOf(kind_) == 5 ? "標準地番号順" : "管理番号順");
    sortReady_ = true;
    Combo1_Click();
    // From here on the adoptions are read from the files again, so later colourings see what the
    // pages have written meanwhile.
    keep.reset();
    Check1[0].setValue(optionValue(saved("SelectJireiColor", kind_)) ? 1 : 0);
    Check1[1].setValue(1);
    // The map options start ticked; a saved value replaces that only when there is one, and any
    // number other than 0 counts as ticked.
    if (const std::string m1 = saved(kind_, "SelectJireiMap"); !m1.empty())
        Check1[1].setValue(QvGlobal::LeadingInt(m1) ? 1 : 0);
    Check1[2].setValue(1);
    if (const std::string m2 = saved(kind_, "SelectJireiMapTai"); !m2.empty())
        Check1[2].setValue(QvGlobal::LeadingInt(m2) ? 1 : 0);
    // Runs after Check1(0) has its saved value, because it returns at once while that option is
    // off.
    Jirei_SelectMark();
    showCount();
    shownFresh_ = true;
    // The flag lets onActivate skip one refresh. Clearing it when Disp ends, by return or by
    // exception, keeps a leftover flag from swallowing the refresh of a later activation.
    struct Stale {
        bool& fresh;
        ~Stale() { fresh = false; }
    } stale{shownFresh_};
    Show(true);
}

// Sets up what depends on the kind: table names, caption, list columns and sort names. Kind 0, an
// unknown one, leaves the table names empty.
void KAN_JireiSelect::Disp_INI() {
    mainTable_ = textTable_ = numberTable_ = memoTable_ = "";
    condFirstCol_ = 1;
    condLastCol_ = 5;
    Combo1.Clear();
    const int k = select::KindOf(kind_);
    setCaption(select::DialogCaption(k));
    if (k == 4) {
        mainTable_ = "賃貸事例１";
        textTable_ = "賃貸事例２";
        numberTable_ = "賃貸事例３";
    } else if (k) {
        mainTable_ = "主テーブル";
        textTable_ = "文字テーブル";
        numberTable_ = "実数テーブル";
        memoTable_ = "メモテーブル";
    }
    setupSpd(k);
    for (const std::string& n : select::SortNames(k)) Combo1.AddItem(n);
    for (int c = 1; c <= vaSpread2.MaxCols(); ++c) vaSpread2.setColHiddenAt(c, c > condLastCol_);
    if (haveProgramFolder()) core::openFile().DefaultPrefectureCode = KELMAR::ReadKelmarIni("KenCode", "");
    for (int i = 0; i < 5; ++i) Menu01_01[kMenuItems[i]].setCaption(Label1[i].caption() + " 事例");
    // Comes after setupSpd, since the saved widths and hidden flags are laid over the default
    // columns and the column count is taken from the grid.
    LoadSpdColumns();
}

void KAN_JireiSelect::setupSpd(int kind) { select::SetupSpd(kind, vaSpread1, Check1[0].checked()); }

// Writes one entry per column, hidden flag and width: a visible column 2 of width 12.5 becomes
// kind + "_Col2" = "0,12.5". Column 1 is left out because the mark option decides whether it
// shows.
void KAN_JireiSelect::SaveSpdColumns() {
    if (kind_.empty() || !haveProgramFolder() || vaSpread1.MaxCols() < 1) return;
    const std::string file = KELMAR::KelmarIniPath();
    QvGlobal::WriteIni("KAN_JireiSelect", kind_ + "_MaxCols", file, std::to_string(vaSpread1.MaxCols()));
    for (int n = 2; n <= vaSpread1.MaxCols(); ++n)
        QvGlobal::WriteIni("KAN_JireiSelect", kind_ + "_Col" + std::to_string(n), file,
                           std::string(vaSpread1.colHidden(n) ? "1" : "0") + "," + selectWidthText(vaSpread1.ColWidth(n)));
}

// Lays the saved columns over those of setupSpd. Without a saved set, or for a column without an
// entry, the default stays.
void KAN_JireiSelect::LoadSpdColumns() {
    if (kind_.empty() || !haveProgramFolder()) return;
    auto saved = KELMAR::ReadGridColumns("KAN_JireiSelect", kind_, vaSpread1.MaxCols());
    if (!saved) return;
    // Column 1 (the marks) follows the mark option alone.
    for (int n = 2; n <= vaSpread1.MaxCols(); ++n) {
        // The saved entries count from 0 and the grid columns from 1, so column 2 is element 1.
        const auto& c = (*saved)[static_cast<std::size_t>(n - 1)];
        if (!c) continue;
        vaSpread1.setColHiddenAt(n, c->hidden);
        vaSpread1.setColWidth(n, c->width);
    }
}

// Writes the options in the places where Disp reads them: the kind is the key for the sort order,
// the mark option and the adoption colour, but the section for the two map options. Closing and
// accepting write the map options, unloading writes the adoption colour. An empty kind_ means that
// Disp has not run yet, so there is nothing to save.
void KAN_JireiSelect::saveOptions(bool unloading) {
    if (kind_.empty() || !haveProgramFolder()) return;
    const std::string ini = systemIni();
    QvGlobal::WriteIni("事例選択表示順", kind_, ini, Combo1.text());
    QvGlobal::WriteIni("SelectJireiColor", kind_, ini, std::to_string(Check1[0].value()));
    if (unloading) QvGlobal::WriteIni("Check1(3)", kind_, ini, std::to_string(Check1[3].value()));
    else {
        QvGlobal::WriteIni(kind_, "SelectJireiMap", ini, std::to_string(Check1[1].value()));
        QvGlobal::WriteIni(kind_, "SelectJireiMapTai", ini, std::to_string(Check1[2].value()));
    }
}

void KAN_JireiSelect::ArrangeLayout() {
    // The panels follow the form through the row layout; nothing here can fail the opening.
    vaSpread2.setVisible(false);
}

// A slot is empty when it has neither a name nor a number; a blank name with number 5 still counts
// as filled.
bool KAN_JireiSelect::slotEmpty(int i) const {
    return KELMAR::TrimBlanks(ImText1[i].text()).empty() && ImNumber1[i].value() == 0;
}

// Clears the five boxes and leaves the list alone; cmdClear_Click also removes the slot's mark
// there.
void KAN_JireiSelect::emptySlot(int i) {
    ImText1[i].setText("");
    ImNumber1[i].setValue(0.0);
    ImText2[i].setText("");
    ImNumber2[i].setValue(0.0);
    ImText4[i].setText("");
}

void KAN_JireiSelect::copySlot(int from, int to) {
    ImText1[to].setText(ImText1[from].text());
    ImNumber1[to].setValue(ImNumber1[from].value());
    ImText2[to].setText(ImText2[from].text());
    ImNumber2[to].setValue(ImNumber2[from].value());
    ImText4[to].setText(ImText4[from].text());
}

// Completes each slot from the database by its key, since the page may have set just name and
// number. If the case is not found the boxes stay as they are. If the database is missing or does
// not open, nothing changes at all.
void KAN_JireiSelect::RefreshSlots() {
    const int k = select::KindOf(kind_);
    if (!k || dbPath_.empty() || !QvGlobal::FileExists(dbPath_)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath_)) return;
    // Declared after db and so destroyed before it: the connection is closed on each return and on
    // an exception while db still exists.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    for (int i = 0; i < 5; ++i) {
        // An empty slot can still hold a label, a case number or a location, and its letter may
        // stand in the list; cmdClear_Click removes both.
        if (slotEmpty(i)) {
            cmdClear_Click(i);
            continue;
        }
        const std::string name = KELMAR::TrimBlanks(ImText1[i].text());
        const double number = ImNumber1[i].value();
        // Rental cases have other key fields, and their case number comes from value (1, 4) of the
        // second table. If that value is missing the number box is left unchanged; the location
        // box is not used for this kind.
        if (k == 4) {
            auto rs = caselist::mainRow(db, "賃貸事例１", "管理１", "管理２", name, number);
            if (rs.Eof()) continue;
            ImText2[i].setText(caselist::textOf(caselist::field(rs, "事例番号")));
            caselist::FlatValues v(db, "賃貸事例２", "", name, number);
            if (auto x = v.v2(1, 4)) ImNumber2[i].setValue(caselist::numberOf(*x));
            continue;
        }
        auto rs = caselist::mainRow(db, "主テーブル", "管理名", "管理番号", name, number);
        if (rs.Eof()) continue;
        ImText2[i].setText(caselist::textOf(caselist::field(rs, "事例名")));
        ImNumber2[i].setValue(caselist::numberOf(caselist::field(rs, "事例番号")));
        // A location that is already in the box is kept; the database fills a blank one.
        if (KELMAR::TrimBlanks(ImText4[i].text()).empty())
            ImText4[i].setText(caselist::textOf(caselist::field(rs, "所在")));
    }
}

// Shows the condition dialog and fills the list in the way chosen there. When that dialog is
// closed without a choice, Disp returns false and the list stays as it was.
void KAN_JireiSelect::RunExtraction(bool showConditions) {
    KAN_JireiSearch search;
    search.Load();
    // Unloads the dialog on every way out. It is declared after search, so it runs before search
    // is destroyed, and the condition grid used below stays valid until the method returns.
    struct Unload {
        KAN_JireiSearch& d;
        ~Unload() { KELMAR::UnloadQuietly(d); }
    } unload{search};
    if (!search.Disp(this, kind_, dbPath_, showConditions)) return;
    const int k = select::KindOf(kind_);
    switch (search.SeachMode()) {
    case 0:
        // Takes the path of the 全呼出 button, which also clears the name box, sorts, marks and
        // counts.
        CSCmdBtn1_Click(1);
        return;
    case 2:
        Jirei_Kensaku_SaiyoJirei(vaSpread1);
        showCount();
        return;
    default: {
        forms::Grid& conditions = search.vaSpread2[search.SpdIndex];
        // The former redraw state is put back rather than simply switched on, so that an outer
        // step that had switched it off keeps it off.
        const bool redraw = vaSpread1.ReDraw();
        vaSpread1.setReDraw(false);
        // The new list comes from the conditions, so a name from an earlier search must not stay
        // in the box.
        ImText3[0].setText("");
        // The kind numbers do not follow the order of the suffixes: 4 goes to S05, 5 to S01, 6 to
        // S02 and 7 to S04. The last argument 0 keeps the station limit off, which is meant for
        // the map button.
        if (k == 1) Jirei_Kensaku_T01(conditions, vaSpread1, 0);
        else if (k == 2) Jirei_Kensaku_T02(conditions, vaSpread1, 0);
        else if (k == 3) Jirei_Kensaku_T03(conditions, vaSpread1);
        else if (k == 4) Jirei_Kensaku_S05(conditions, vaSpread1);
        else if (k == 5) Jirei_Kensaku_S01(conditions, vaSpread1);
        else if (k == 6) Jirei_Kensaku_S02(conditions, vaSpread1);
        else if (k == 7) Jirei_Kensaku_S04(conditions, vaSpread1);
        Combo1_Click();
        vaSpread1.setReDraw(redraw);
        if (k != 4) Jirei_SelectMark();
        showCount();
        return;
    }
    }
}

namespace {
// The extraction of a kind after the pattern check; a bad pattern ends with its message and the
// list as it was.
void extractChecked(int kind, forms::Grid& seek, forms::Grid& result, const std::string& path,
                    const std::string& where, const std::string& station) {
    if (const std::string problem = select::PatternProblem(kind, seek); !problem.empty()) {
        forms::MsgBox(problem, forms::vbExclamation);
        return;
    }
    select::Extract(kind, seek, result, path, where, station);
}
}  // namespace

void KAN_JireiSelect::Jirei_Kensaku_T01(forms::Grid& seek, forms::Grid& result, int bFlgMap) {
    // The station limit needs three things together: a call from the map button (bFlgMap not 0),
    // "selected cases only" unticked and "same station" ticked. Otherwise an empty station is
    // passed on.
    const bool station = bFlgMap != 0 && Check1[1].value() == 0 && Check1[2].value() == 1;
    extractChecked(1, seek, result, dbPath_, szWhere_, station ? Get_MoyoriEki() : std::string());
}

void KAN_JireiSelect::Jirei_Kensaku_T02(forms::Grid& seek, forms::Grid& result, int bFlgMap) {
    const bool station = bFlgMap != 0 && Check1[1].value() == 0 && Check1[2].value() == 1;
    extractChecked(2, seek, result, dbPath_, szWhere_, station ? Get_MoyoriEki() : std::string());
}

void KAN_JireiSelect::Jirei_Kensaku_T03(forms::Grid& seek, forms::Grid& result) {
    extractChecked(3, seek, result, dbPath_, szWhere_, "");
}

void KAN_JireiSelect::Jirei_Kensaku_S05(forms::Grid& seek, forms::Grid& result) {
    // Rental cases are searched without szWhere_; KanriBangou_Kensaku, KanriBangou_get and Accept
    // leave it out for kind 4 in the same way.
    extractChecked(4, seek, result, dbPath_, "", "");
}

void KAN_JireiSelect::Jirei_Kensaku_S01(forms::Grid& seek, forms::Grid& result) {
    extractChecked(5, seek, result, dbPath_, szWhere_, "");
}
void KAN_JireiSelect::Jirei_Kensaku_S02(forms::Grid& seek, forms::Grid& result) {
    extractChecked(6, seek, result, dbPath_, szWhere_, "");
}
void KAN_JireiSelect::Jirei_Kensaku_S04(forms::Grid& seek, forms::Grid& result) {
    extractChecked(7, seek, result, dbPath_, szWhere_, "");
}

// The kind is fixed by the method and kind_ is not consulted, so the database passed in has to be
// one of this kind. y is the grid row to write.
void KAN_JireiSelect::Jirei_Data_Disp_T01(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    select::WriteRow(1, db, y, n, no, g);
}
void KAN_JireiSelect::Jirei_Data_Disp_T02(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    select::WriteRow(2, db, y, n, no, g);
}
void KAN_JireiSelect::Jirei_Data_Disp_T03(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    select::WriteRow(3, db, y, n, no, g);
}
void KAN_JireiSelect::Jirei_Data_Disp_S05(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    select::WriteRow(4, db, y, n, no, g);
}

void KAN_JireiSelect::Jirei_Data_Disp_S01(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    Sou_jirei::FillJireiRowS01Select(g, db, y, n, no);
}
void KAN_JireiSelect::Jirei_Data_Disp_S02(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    Sou_jirei::FillJireiRowS02(g, db, y, n, no);
}
void KAN_JireiSelect::Jirei_Data_Disp_S04(dao::Database& db, int y, const std::string& n, double no, forms::Grid& g) {
    Sou_jirei::FillJireiRowS04(g, db, y, n, no);
}

void KAN_JireiSelect::showCount() { JireiCount.setCaption(select::CountText(vaSpread1.MaxRows())); }

// Handles all the command buttons by index and refreshes the count at the end, whichever button
// was pressed.
void KAN_JireiSelect::CSCmdBtn1_Click(int index) {
    switch (index) {
    case 0:
    case 1: {
        const bool redraw = vaSpread1.ReDraw();
        vaSpread1.setReDraw(false);
        if (index == 1) ImText3[0].setText("");
        KanriBangou_Kensaku(index == 1 ? std::string() : ImText3[0].text());
        // Sorts and lays the background colours again; the marks are set afterwards, on the final
        // order of the rows.
        Combo1_Click();
        vaSpread1.setReDraw(redraw);
        Jirei_SelectMark();
        break;
    }
    case 7:
        RunExtraction(true);
        break;
    case 5:
        CloseDialog();
        break;
    case 6:
        Accept();
        break;
    default:
        break;
    }
    showCount();
}

// Lists the cases of one name, or of all names when KanriName is empty, as 全呼出 passes it. The list
// is emptied first, so a missing database or an empty result leaves no rows of an earlier search.
void KAN_JireiSelect::KanriBangou_Kensaku(const std::string& KanriName) {
    vaSpread1.setMaxRows(0);
    const int k = select::KindOf(kind_);
    if (!k || dbPath_.empty() || !QvGlobal::FileExists(dbPath_)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath_)) return;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    auto [sql, params] = select::KeyQuery(db, k, KanriName, k == 4 ? std::string() : szWhere_);
    std::vector<std::pair<std::string, double>> keys;
    {
        // The inner block ends the recordset before the rows are written, because WriteRows reads
        // from the same connection.
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) keys.emplace_back(caselist::textOf(rs[0].value()), caselist::numberOf(rs[1].value()));
    }
    if (keys.empty()) {
        caselist::emptyResult("評価対象データがありません！", forms::vbExclamation);
        return;
    }
    // All rows are made at once, so WriteRows can fill them from row 1 without growing the grid.
    vaSpread1.setMaxRows(static_cast<int>(keys.size()));
    select::WriteRows(k, db, 1, keys, vaSpread1);
    // Gives the list an order by name and number of its own, which holds when Combo1_Click does
    // nothing because sortReady_ is still false.
    vaSpread1.sortRowsByCellType(1, vaSpread1.MaxRows(), {2, 3}, {false, false});
    vaSpread1.setActiveCell(1, 1);
}

// The argument is not used: NameQuery chooses the field from the kind. Names are appended, so the
// caller has to clear List1 first.
void KAN_JireiSelect::KanriBangou_get(const std::string&) {
    const int k = select::KindOf(kind_);
    if (!k || dbPath_.empty() || !QvGlobal::FileExists(dbPath_)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath_)) return;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    auto [sql, params] = select::NameQuery(db, k, k == 4 ? std::string() : szWhere_);
    auto rs = db.openRecordset(sql, params);
    if (rs.Eof()) List1.setVisible(false);
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(caselist::textOf(rs[0].value()));
}

void KAN_JireiSelect::Combo1_Click() {
    if (!sortReady_ || vaSpread1.MaxRows() < 1) return;
    forms::BusyPointer busy;
    // Sorting moves the rows, but the odd and even backgrounds belong to positions, so the colours
    // have to be laid again after it.
    select::Sort(vaSpread1, select::KindOf(kind_), Combo1.text());
    Jirei_SaiyoColor(kind_, vaSpread1, "");
}

// Acts on options 0 and 3. The two map options, 1 and 2, have no effect here; they are read when
// the map button is pressed.
void KAN_JireiSelect::Check1_Click(int index) {
    if (index == 3) Jirei_SaiyoColor(kind_, vaSpread1, "");
    if (index == 0) {
        if (Check1[0].checked()) {
            vaSpread1.setColHiddenAt(1, false);
            Jirei_SelectMark();
        } else {
            vaSpread1.setColHiddenAt(1, true);
            // Hiding the column leaves the mark texts in place and takes back the red. The loop
            // starts at row 0, above the first data row.
            for (int r = 0; r <= vaSpread1.MaxRows(); ++r) vaSpread1.setRowForeColor(r, kBlack);
        }
    }
}

// Rebuilds the marks from the slots: all marks and text colours are cleared, then each filled slot
// writes its letter on the first row with its key. A case that is not in the list gets no mark,
// and its slot is left alone.
void KAN_JireiSelect::Jirei_SelectMark() {
    if (!select::KindOf(kind_) || !Check1[0].checked() || vaSpread1.MaxRows() < 1) return;
    const int rows = vaSpread1.MaxRows();
    for (int r = 1; r <= rows; ++r) {
        vaSpread1.setRowForeColor(r, kBlack);
        vaSpread1.SetText(1, r, "");
    }
    // One index of the listed keys (first row of each) rather than a scan per slot.
    std::map<std::pair<std::string, double>, int> firstRow;
    // Goes from the last row to the first so that the lowest row wins: a key in rows 3 and 8 is
    // stored as 8 and then overwritten with 3.
    for (int r = rows; r >= 1; --r)
        firstRow[{vaSpread1.GetText(2, r), caselist::leadingNumber(vaSpread1.GetText(3, r))}] = r;
    for (int c = 0; c < 5; ++c) {
        if (slotEmpty(c)) continue;
        auto it = firstRow.find({ImText1[c].text(), ImNumber1[c].value()});
        if (it != firstRow.end()) vaSpread1.SetText(1, it->second, Label1[c].caption());
    }
    Jirei_SelectColor();
}

// Finds the rows by the letters in column 1, not by the slots, so it has to run after the letters
// are written.
void KAN_JireiSelect::Jirei_SelectColor() {
    if (!select::KindOf(kind_) || !Check1[0].checked() || vaSpread1.MaxRows() < 1) return;
    std::map<std::string, int> marked;
    for (int r = vaSpread1.MaxRows(); r >= 1; --r)
        if (const std::string m = vaSpread1.GetText(1, r); !m.empty()) marked[m] = r;
    for (int c = 0; c < 5; ++c)
        if (auto it = marked.find(Label1[c].caption()); it != marked.end()) vaSpread1.setRowForeColor(it->second, kRed);
}

// Rows count from 1, so the first data row takes the odd colour.
long KAN_JireiSelect::RowBaseColor(int row) const {
    return row % 2 ? vaSpread1.oddRowBackColor() : vaSpread1.evenRowBackColor();
}

namespace {
// The same value as the background of Check1(3), which serves as its legend; change both together.
constexpr long kAdoptedBack = 0xFFFFEE;

// The first row of each listed key, so that each adoption is one lookup rather than a scan.
struct RowKeyHash {
    std::size_t operator()(const std::pair<std::string, double>& k) const {
        return std::hash<std::string>()(k.first) * 31 + std::hash<double>()(k.second);  // -0 hashes as 0
    }
};
using RowsByKey = std::unordered_map<std::pair<std::string, double>, int, RowKeyHash>;

// The first row of each key (管理名, 管理番号) of the grid.
RowsByKey selectRowsByKey(const forms::Grid& g) {
    RowsByKey m;
    // The lower bound of 0 matters because a negative count cast to size_t would ask for a huge
    // reserve.
    m.reserve(static_cast<std::size_t>(std::max(0, g.MaxRows())));
    for (int r = g.MaxRows(); r >= 1; --r) m[{g.GetText(2, r), caselist::leadingNumber(g.GetText(3, r))}] = r;
    return m;
}


// Opens the file if it exists and closes it at the end of the scope. Users have to test ok first:
// a missing file is reported that way and not by an exception.
struct SelectDbFile {
    dao::Database db;
    bool ok = false;
    explicit SelectDbFile(const std::string& path) { ok = QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path); }
    ~SelectDbFile() {
        if (ok) KELMAR::CloseDatabase(db);
    }
};
}  // namespace

// Sets every row back to its base colour before colouring, so a case that is no longer adopted
// loses its colour. Kinds 1 to 4 have a colouring; for the others just the base colours are laid.
// Column -1 addresses the whole row.
void KAN_JireiSelect::Jirei_SaiyoColor(const std::string& kind, forms::Grid& grid, const std::string& folder) {
    if (grid.MaxRows() < 1) return;
    const bool redraw = grid.ReDraw();
    grid.setReDraw(false);
    for (int r = 1; r <= grid.MaxRows(); ++r)
        grid.setCellProp(-1, r, forms::CellProp::BackColor, static_cast<long>(RowBaseColor(r)));
    if (Check1[3].checked()) {
        const std::string dir = caselist::adoptionFolder(folder);
        switch (select::KindOf(kind)) {
        case 1: SaiyoColor_T01(grid, dir); break;
        case 2: SaiyoColor_T02(grid, dir); break;
        case 3: SaiyoColor_T03(grid, dir); break;
        case 4: SaiyoColor_S05(grid, dir); break;
        default: break;
        }
    }
    grid.setReDraw(redraw);
    grid.Refresh();
}

int KAN_JireiSelect::SaiyoColor_T01(forms::Grid& g, const std::string& folder) {
    return colourAdopted("取引事例(一般の標準地)", g, folder);
}
int KAN_JireiSelect::SaiyoColor_T02(forms::Grid& g, const std::string& folder) {
    return colourAdopted("取引事例(大規模工場用地)", g, folder);
}
int KAN_JireiSelect::SaiyoColor_T03(forms::Grid& g, const std::string& folder) {
    return colourAdopted("取引事例(ゴルフ場用地)", g, folder);
}
int KAN_JireiSelect::SaiyoColor_S05(forms::Grid& g, const std::string& folder) { return colourAdopted("賃貸", g, folder); }

// Returns the land in column 3 of the active row of the caller's "Spd" grid, so that colourAdopted
// can leave out what that land itself adopts. Without a caller, such a grid or a valid active row
// the result is empty and no land is left out.
std::string KAN_JireiSelect::SaiyoColor_ExcludeClause() const {
    if (!hyokaForm_) return {};
    auto* spd = dynamic_cast<forms::Grid*>(hyokaForm_->find("Spd"));
    if (!spd || spd->ActiveRow() < 1 || spd->ActiveRow() > spd->MaxRows()) return {};
    return spd->GetText(3, spd->ActiveRow());
}

// Colours the listed cases that registered lands have adopted and returns the number of hits. That
// is not a number of rows: a case adopted by two lands counts twice. Nothing is coloured when the
// registry does not open.
int KAN_JireiSelect::colourAdopted(const std::string& kind, forms::Grid& grid, const std::string& folder) {
    const bool rental = select::KindOf(kind) == 4;
    caselist::LandRegistry registry;
    if (!registry.open(folder)) return 0;
    const auto rows = selectRowsByKey(grid);
    int coloured = 0;
    auto colour = [&](const std::string& name, double number) {
        auto it = rows.find({name, number});
        if (it == rows.end()) return;
        grid.setCellProp(-1, it->second, forms::CellProp::BackColor, kAdoptedBack);
        ++coloured;
    };
    if (rental) {
        // The rental cases of the direct-method masters the general income page adopts; no land is left out.
        SelectDbFile income(folder + "Qv_SO_S01.MDB");
        const caselist::RentalChain* chain = caselist::rentalChain(kind, caselist::ReadsMark);
        if (!income.ok || !chain) return 0;
        // Rental cases are reached in two steps: an adoption on the page names an entry, and
        // readChain follows that entry through the income file to the keys of the cases.
        for (const caselist::AdoptionPage* p : caselist::adoptionPages(kind, caselist::ReadsMark, 0)) {
            SelectDbFile page(folder + p->file);
            if (!page.ok) continue;
            for (const caselist::Adoption& a : caselist::readAdoptions(page.db, *p, p->method)) {
                if (!registry.registered(a.land)) continue;
                for (const caselist::Adoption& r : caselist::readChain(income.db, *chain, a.name, a.number))
                    colour(r.name, r.number);
            }
        }
        return coloured;
    }
    const std::string own = SaiyoColor_ExcludeClause();
    for (const caselist::AdoptionPage* p : caselist::adoptionPages(kind, caselist::ReadsMark)) {
        // Read without the query's sort and duplicate pass in the Japanese collation (or as the
        // listing has just read them); a land naming a case in two slots is counted once here.
        std::unordered_set<std::string> seen;
        // Declared outside the lambda so that its buffer is reused for each adoption. The zero
        // characters keep the parts apart: "ab" with "c" and "a" with "bc" give different keys.
        std::string key;
        auto slot = [&](const caselist::Adoption& a) {
            if (!own.empty() && a.land == own) return;
            if (!registry.registered(a.land)) return;
            // One text of the four parts (the number as its bytes): hashed, not compared as tuples.
            key.assign(a.land).append(1, '\0').append(a.name).append(1, '\0');
            const double number = a.number == 0 ? 0.0 : a.number;  // -0 is 0
            key.append(reinterpret_cast<const char*>(&number), sizeof number).append(a.cls);
            if (!seen.insert(key).second) return;
            colour(a.name, a.number);
        };
        // Pages that listAdopted has stored during this opening are taken from memory. The entry
        // is found by full path and page object, so another folder misses it and the file is read.
        if (const auto read = slotsRead_.find({folder + p->file, p}); read != slotsRead_.end()) {
            for (const caselist::Adoption& a : read->second) slot(a);
        } else {
            SelectDbFile page(folder + p->file);
            if (!page.ok) continue;
            caselist::forEachAdoption(page.db, *p, slot);
        }
    }
    return coloured;
}

// Lists the adopted cases. The grid is emptied first because listAdopted appends to whatever rows
// it finds.
void KAN_JireiSelect::Jirei_Kensaku_SaiyoJirei(forms::Grid& grid) {
    const bool redraw = grid.ReDraw();
    grid.setMaxRows(0);
    grid.setReDraw(false);
    listAdopted(grid);
    grid.sortRowsByCellType(1, grid.MaxRows(), {});
    grid.setActiveCell(1, 1);
    grid.setReDraw(redraw);
}

// Appends the existing cases that registered lands have adopted. If the case database, the
// registry or, for rentals, the income file or its chain is missing, it returns without touching
// the grid.
void KAN_JireiSelect::listAdopted(forms::Grid& grid) {
    const int k = select::KindOf(kind_);
    if (!k || dbPath_.empty()) return;
    SelectDbFile cases(dbPath_);
    if (!cases.ok) return;
    const std::string folder = caselist::adoptionFolder();
    caselist::LandRegistry registry;
    if (!registry.open(folder)) return;
    // Starts with the keys already in the grid and then takes in each new one, so a single insert
    // tells whether a key still has to be added.
    std::set<std::pair<std::string, double>> listed;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        listed.emplace(grid.GetText(2, r), caselist::leadingNumber(grid.GetText(3, r)));
    // The adopted keys first, each once and not already listed; then the existing ones in one query,
    // the grid sized once and their rows written.
    std::vector<std::pair<std::string, double>> keys;
    auto add = [&](const std::string& name, double number) {
        if (listed.emplace(name, number).second) keys.emplace_back(name, number);
    };
    // Stays null for the land kinds, whose adoptions name the case itself; the loop below uses
    // this to choose between the direct and the chained way.
    const caselist::RentalChain* chain = k == 4 ? caselist::rentalChain(kind_, caselist::ReadsSelect) : nullptr;
    std::unique_ptr<SelectDbFile> income;
    if (k == 4) {
        income = std::make_unique<SelectDbFile>(folder + "Qv_SO_S01.MDB");
        if (!income->ok || !chain) return;
    }
    for (const caselist::AdoptionPage* p : caselist::adoptionPages(kind_, caselist::ReadsSelect)) {
        SelectDbFile page(folder + p->file);
        if (!page.ok) continue;
        std::vector<caselist::Adoption> asRead;
        for (const caselist::Adoption& a : caselist::readAdoptionsSorted(page.db, *p, 0, keepSlots_ ? &asRead : nullptr)) {
            if (!registry.registered(a.land)) continue;
            if (!chain) {
                add(a.name, a.number);
                continue;
            }
            for (const caselist::Adoption& r : caselist::readChain(income->db, *chain, a.name, a.number))
                add(r.name, r.number);
        }
        // Kept for the colouring that follows in the same Disp, so that it need not open this page
        // again.
        if (keepSlots_) slotsRead_[{folder + p->file, p}] = std::move(asRead);
    }
    const auto found = select::ExistingCases(cases.db, k, keys);
    int row = grid.MaxRows();
    // The grid grows by exactly the cases found: with 0 rows and 12 cases the new ones are written
    // from row 1 to 12. No case found leaves the grid as it is.
    grid.setMaxRows(row + static_cast<int>(found.size()));
    // One read transaction over the rows' lookups rather than one lock per statement; where the
    // connection is already in one, the rows are read inside it.
    struct ReadTransaction {
        dao::Database& db;
        bool open = false;
        explicit ReadTransaction(dao::Database& d) : db(d) {
            // If beginTrans throws, open stays false, and the destructor then leaves a transaction
            // begun elsewhere alone.
            try {
                db.beginTrans();
                open = true;
            } catch (const std::exception&) {
            }
        }
        ~ReadTransaction() {
            if (!open) return;
            try {
                // Rolling back is enough because nothing was written. An exception is held here
                // because one that leaves a destructor would end the program.
                db.rollback();
            } catch (const std::exception&) {
            }
        }
    } reading(cases.db);
    select::WriteRows(k, cases.db, row + 1, found, grid);
}

// Stops at the first row with the letter, which suffices because a letter is written on one row at
// a time.
void KAN_JireiSelect::unmarkRow(const std::string& label) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (vaSpread1.GetText(1, r) != label) continue;
        vaSpread1.SetText(1, r, "");
        vaSpread1.setRowForeColor(r, kBlack);
        return;
    }
}

// Puts the case of the active row into slot c. The columns depend on the kind: label and case
// number are in 5 and 6 for rentals and in 4 and 5 otherwise. An invalid slot or row changes
// nothing.
void KAN_JireiSelect::AssignSlotFromRow(int c) {
    const int r = vaSpread1.ActiveRow();
    if (c < 0 || c > 4 || r < 1 || r > vaSpread1.MaxRows()) return;
    const int kind = select::KindOf(kind_);
    const bool rental = kind == 4;
    ImText1[c].setText(vaSpread1.GetText(2, r));
    ImNumber1[c].setValue(caselist::leadingNumber(vaSpread1.GetText(3, r)));
    ImText2[c].setText(vaSpread1.GetText(rental ? 5 : 4, r));
    ImNumber2[c].setValue(caselist::leadingNumber(vaSpread1.GetText(rental ? 6 : 5, r)));
    // Only the transaction layouts hold the location in column 7.
    ImText4[c].setText(kind >= 1 && kind <= 3 ? vaSpread1.GetText(7, r) : std::string());
    // With the marks off the row does not tell which slot held it before, so a case standing in
    // two slots is left for Accept to refuse.
    if (!Check1[0].checked()) return;
    // Has to be read before the new letter overwrites it. Example: a row marked ａ is assigned to
    // ｃ; the old ｃ row loses its mark, this row gets ｃ, and slot ａ is emptied below.
    const std::string former = vaSpread1.GetText(1, r);
    const std::string label = Label1[c].caption();
    unmarkRow(label);
    vaSpread1.SetText(1, r, label);
    vaSpread1.setRowForeColor(r, kRed);
    // A case moves between slots rather than standing in two.
    if (former != label)
        for (int other = 0; other < 5; ++other)
            if (other != c && !former.empty() && Label1[other].caption() == former) emptySlot(other);
}

void KAN_JireiSelect::cmdIns_Click(int k) {
    if (forms::MsgBox(std::string(kFullLetters[k]) + "事例を挿入して、下へシフトします。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const int last = lastSlot();
    if (k > last) return;
    // The last slot's case falls off the end: say which, so that it is not lost unseen.
    if (k < last && !slotEmpty(last))
        forms::MsgBox(std::string(kFullLetters[last]) + "事例（" + KELMAR::TrimBlanks(ImText1[last].text()) + "－" +
                          caselist::numberText(ImNumber1[last].value()) + "）は、はみ出したので外しました。",
                      forms::vbInformation);
    // Goes from the end downwards so that no slot is overwritten before it is copied. With last =
    // 4 and k = 1 it copies 3 to 4, 2 to 3 and 1 to 2, then empties slot 1.
    for (int i = last; i >= k + 1; --i) copySlot(i - 1, i);
    emptySlot(k);
}

void KAN_JireiSelect::cmdDel_Click(int k) {
    if (forms::MsgBox(std::string(kFullLetters[k]) + "事例番号を解除して、上へシフトします。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const int last = lastSlot();
    if (k > last) return;
    // Goes upwards for the same reason in the other direction: with last = 2 and k = 0 it copies 1
    // to 0 and 2 to 1, then empties slot 2.
    for (int i = k; i <= last - 1; ++i) copySlot(i + 1, i);
    emptySlot(last);
}

void KAN_JireiSelect::cmdClear_Click(int k) {
    emptySlot(k);
    if (Check1[0].checked()) unmarkRow(Label1[k].caption());
}

// Checks the slots, then saves the settings, hides the dialog and sets the flag. A refusal returns
// false before anything is saved, so the dialog stays open for a correction.
bool KAN_JireiSelect::Accept() {
    // The first pass compares the management keys of all pairs, the second the case label and
    // number. The first match ends the check: equal slots 0 and 2 are reported once, as a and c.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 5; ++j) {
                if (i == j) continue;
                bool same = false;
                if (pass == 0) {
                    // Empty slots are left out, since two of them would otherwise count as the
                    // same case.
                    same = !slotEmpty(i) && !slotEmpty(j) && ImText1[i].text() == ImText1[j].text() &&
                           ImNumber1[i].value() == ImNumber1[j].value();
                } else {
                    auto blank = [&](int s) {
                        return KELMAR::TrimBlanks(ImText2[s].text()).empty() && ImNumber2[s].value() == 0;
                    };
                    same = !blank(i) && !blank(j) && ImText2[i].text() == ImText2[j].text() &&
                           ImNumber2[i].value() == ImNumber2[j].value();
                }
                if (!same) continue;
                forms::MsgBox(std::string("【") + kHalfLetters[i] + "】事例と【" + kHalfLetters[j] + "】事例が同一の" +
                                  (pass == 0 ? "管理番号" : "事例番号") + "です。",
                              forms::vbInformation);
                return false;
            }
        }
    }
    // A case deleted (or moved out of the page's land division) since it was put in a slot would
    // reach the page as a key it cannot load.
    const int k = select::KindOf(kind_);
    if (k && !dbPath_.empty() && QvGlobal::FileExists(dbPath_)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, dbPath_)) {
            std::string refused;
            for (int i = 0; i < 5 && refused.empty(); ++i) {
                if (slotEmpty(i)) continue;
                const std::string name = KELMAR::TrimBlanks(ImText1[i].text());
                if (!select::CaseExists(db, k, name, ImNumber1[i].value(), k == 4 ? std::string() : szWhere_))
                    refused = std::string("【") + kHalfLetters[i] + "】事例（" + name + "－" +
                              caselist::numberText(ImNumber1[i].value()) +
                              "）は採用できる事例の中にありません。\n削除されたか、土地区分が合いません。";
            }
            // Closed before the message, so that the file is not held open while the user reads
            // it.
            KELMAR::CloseDatabase(db);
            if (!refused.empty()) {
                forms::MsgBox(refused, forms::vbExclamation);
                return false;
            }
        }
    }
    saveOptions(false);
    SaveSpdColumns();
    Hide();
    // Hide ends the modal Show inside Disp; the flag is set in the same handler, before control
    // returns to the page.
    JireiSelectAccepted() = 1;
    return true;
}

// Shared by 閉じる and the close box. Options and columns are saved although the choice is not
// accepted, and the slots keep their edits, so the flag 0 is what tells this from Accept.
void KAN_JireiSelect::CloseDialog() {
    saveOptions(false);
    SaveSpdColumns();
    Hide();
    // Makes the next Disp run Disp_INI again and so rebuild columns and sort names for its kind.
    laidOut_ = false;
    JireiSelectAccepted() = 0;
}

// Looks up the station of the land shown on the calling page, for SO_03 alone. Every other case
// gives an empty text: another caller, no land box, no file or no record. An exception is shown
// and then also ends in an empty text.
std::string KAN_JireiSelect::Get_MoyoriEki() {
    std::string caller = hyokaForm_ ? hyokaForm_->name() : std::string();
    std::transform(caller.begin(), caller.end(), caller.begin(), [](unsigned char c) { return std::toupper(c); });
    if (caller != "SO_03") return {};
    try {
        auto* box = dynamic_cast<forms::TextBox*>(hyokaForm_->find("ImText1", 0));
        if (!box) return {};
        const std::string land = box->text();
        const int landKind = SOU_SOUZO::GetSeriesLandKind(land);
        if (landKind < 1 || landKind > 6 || landKind == 5) return {};
        // The land kind picks the file: kind 2 reads SO_H2.MDB, while kind 6 reads SO_H5.MDB. Kind
        // 5 was turned away above.
        const std::string file = landKind == 6 ? "SO_H5.MDB" : "SO_H" + std::to_string(landKind) + ".MDB";
        const std::string path = Sou_jirei::GetYearDataPath() + "/" + file;
        if (!QvGlobal::FileExists(path)) return {};
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return {};
        struct Close {
            dao::Database& db;
            ~Close() { KELMAR::CloseDatabase(db); }
        } closer{db};
        // The value number depends on the file: 10 for land kind 6, otherwise 11. The land is
        // bound as a parameter, so quotes in it cannot break the statement.
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, landKind == 6 ? 10.0 : 11.0});
        return rs.Eof() ? std::string() : caselist::textOf(rs[0].value());
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return {};
    }
}

void KAN_JireiSelect::MapButton_Click() {
    // With "selected cases only" off and "same station" on, the list is extracted again before the
    // map opens. Kinds 1 and 2 have this search; the -1 is the non-zero flag that lets them apply
    // the station.
    if (Check1[1].value() == 0 && Check1[2].value() == 1) {
        const int k = select::KindOf(kind_);
        const bool redraw = vaSpread1.ReDraw();
        vaSpread1.setReDraw(false);
        ImText3[0].setText("");
        if (k == 1) Jirei_Kensaku_T01(vaSpread2, vaSpread1, -1);
        if (k == 2) Jirei_Kensaku_T02(vaSpread2, vaSpread1, -1);
        Jirei_SelectMark();
        Combo1_Click();
        vaSpread1.setReDraw(redraw);
        showCount();
    }
    // Lets pending events, such as the repaint of the new list, run before the map window opens.
    forms::DoEvents();
    KELMAR::ShowMapWindow(*this, 0, hyokaForm_, true);
}

}  // namespace caselist::ui
