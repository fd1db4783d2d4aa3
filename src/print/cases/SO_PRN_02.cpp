/*
 * Runs the print screen where the user ticks, per land, which card sheets to print, with a second
 * grid for the adopted cases. Events are mostly passed on to card-screen functions together with
 * table(), controls() and callbacks; the code here adds the columns and the rules on which cells
 * may be ticked. LOAD_SO_02 has the lands loaded and lockLandCells then locks income cells that do
 * not apply, and the marking methods check that lock afterwards. The reason for a lock is kept in
 * the cell's note, which refuseCell reads back to choose its message.
 */
#include "print/cases/SO_PRN_02.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <variant>

#include "output/frm_msg_list.h"
#include "caselist/adopted_slots.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace print {

namespace {

constexpr const char* kPrn02Section = "SO_PRN_02";
constexpr forms::Color kPrn02Purple = forms::rgb(128, 0, 128);
constexpr forms::Color kPrn02Grey = forms::rgb(224, 224, 224);
// Doubles as a marker: refuseCell compares a cell's note with this text to tell a missing case
// from an unsuitable method.
constexpr const char* kPrn02NoCase = "この宅地の頁には、この様式で印刷する事例がありません。";
// These are both cell notes and parts of the refusal message. The note names the method the land
// does use, so 間接法 appears on the direct column 15.
constexpr const char* kMethodIndirect = "間接法";
constexpr const char* kMethodDirect = "直接法";
constexpr const char* kMethodNone = "算定不可能";

constexpr const char* kKindTransaction = "取引事例(一般の標準地)";
constexpr const char* kKindHousing = "(一般)公示地・基準地カード(住宅地・商業地)";
constexpr const char* kKindIndustrial = "(一般)公示地・基準地カード(工業地)";

// The first number is the grid column. Columns 15 to 18 are the income cards, and leaseholdColumn,
// lockLandCells and refuseCell test such numbers literally, so a moved column must be changed
// there as well.
const std::vector<CardColumn> kCardColumns = {
    {7, "AS-1-1\n(a）", "AS-1-1(A)"},       {8, "AS-1-1\n（b）", "AS-1-1(B)"},
    {9, "AS-1-1\n（c）", "AS-1-1(C)"},      {10, "AS-1-1\n（d）", "AS-1-1(D)"},
    {11, "AS-1-1\n（e）", "AS-1-1(E)"},     {12, "AS-1-2\n（a）", "AS-1-2(X)"},
    {13, "AS-1-2\n（b）", "AS-1-2(Y)"},     {14, "AS-1-2\n（c）", "AS-1-2(Z)"},
    {15, "AS-2-1,2\n(直）", "AS-2-1,2(直)"}, {16, "AS-2-1,2\n(残）", "AS-2-1,2(残)"},
    {17, "AS-3-1,2\n(間）", "AS-3-1,2(間)"}, {18, "AS-3-1,2\n(残）", "AS-3-1,2(残)"},
    {19, "AS-4-1\n(公基）", "AS-4-1(公基)"},
};

const std::vector<const char*> kPrn02Legend = {
    "※AS-1-1　取引事例カード",     "AS-1-1　取引事例カード(借地権)", "AS-1-2　取引事例カード（付表）",
    "AS-2-1,2　純収益算定・直接法", "AS-3-1,2　収益事例(間接法)",     "AS-4-1　公示地・基準地カード"};

// Where this screen looks unlike the other series' card screens.
const CardLook kPrn02Look{4600,
                          {"短辺", "長辺"},
                          {nullptr, "印", "印", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "事例記号", "宅地番号",
                           nullptr, nullptr},
                          false};

// Columns a land of 評価 "Ｉ" (survey report) needs no card for.
bool leaseholdColumn(int col) { return col == 12 || col == 13 || col == 14 || col == 16 || col == 18; }

// Removes ASCII spaces only; a full-width space stays. Text made up of spaces becomes empty, since
// the first erase then removes everything.
std::string prn02Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    const auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}


}  // namespace

// Built at the first call and shared from then on. The kinds listed here also fill Combo1 and
// decide CaseKindBuilt, so a new kind needs only a row here to appear in both.
const CardTable& SO_PRN_02::table() {
    static const CardTable t{kPrn02Section,
                             kColLastCard,
                             {{kKindTransaction, "SO_T01.MDB", false, "AS-1-1"},
                              {kKindHousing, "SO_K01.MDB", true, "AS-4-1", "住宅地"},
                              {kKindIndustrial, "SO_K02.MDB", true, "AS-4-1", "工業地"}},
                             kCaseMark,
                             forms::vbInformation,
                             false,
                             1,
                             3,
                             true};
    return t;
}

// Frame1[0] comes into being through the callback in buildLayout, so the layout must be built
// before this is called.
CardControls SO_PRN_02::controls() {
    return {*this, vaSpread1, vaSpread2, Combo1, SSCheck10, Frame1[0], Option1, ImNumber2[0], Text1, CSMeter1};
}

bool SO_PRN_02::CaseKindBuilt(const std::string& kind) { return CardKindOf(table(), kind) != nullptr; }

SO_PRN_02::SO_PRN_02() : Form("SO_PRN_02", "事例カード（一般の標準地）印刷") {
    // The controls have to exist before the load, activation and unload handlers are wired to work
    // on them.
    buildLayout();
    WireCardScreen(
        *this, activatedOnce_, [this] { formLoad(); }, [this] { LOAD_SO_02(); }, [this] { formUnload(); });
}

SO_PRN_02::~SO_PRN_02() = default;

void SO_PRN_02::buildLayout() {
    // The controls go in by position, so their order must match the receiving structure. The
    // callbacks capture this form and are valid only as long as it exists.
    BuildCardScreen({*this, Picture3, SSPanel2, ImText2, SSCommand1, SSPanel1, vaSpread1, vaSpread2, Label1, Combo1,
                     CSCmdBtn1, SSCheck10, [this]() -> forms::Frame& { return Frame1.add(0); }, Option1, Frame2, ImNumber2,
                     Picture2, Picture1, Text1, CSMeter1, SSActiveToolBars1},
                    kCardColumns, kPrn02Legend, kColLastCard, kPrn02Look,
                    {[this](int i) { SelectTab(i); }, [this](int col, int row) { vaSpread1_Click(col, row); },
                     [this](int col, int row) { vaSpread2_Click(col, row); }, [this](int i) { CSCmdBtn1_Click(i); },
                     [this](int col, int row) { return locked(vaSpread1, col, row); },
                     [this](const std::string& id) { ToolCommand(id); }});
}

void SO_PRN_02::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    restoreSettings();
    // Comes before the caption is set, because the title line is read from the open file's
    // FileTitleLine.
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    // WireCardScreen was given this flag together with the LOAD_SO_02 handler, so it is cleared on
    // each load and not just at construction.
    activatedOnce_ = false;
    Combo1.Clear();
    for (const auto& k : table().kinds) Combo1.AddItem(k.kind);
    // The case grid starts empty; its rows come later through LoadCaseList, once a kind is chosen.
    vaSpread2.setMaxRows(0);
    SelectTab(0);
}

void SO_PRN_02::restoreSettings() { LoadCardOptions(controls(), table()); }

void SO_PRN_02::formUnload() {
    // The options are stored before the main menu is shown again.
    SaveCardOptions(controls(), table());
    SOU_SOUZO::ShowMainMenu(true);
}

void SO_PRN_02::SelectTab(int index) {
    tab_ = index;
    SelectCardTab(SSPanel1, SSCommand1, index, kPrn02Purple);
}

// ---------------------------------------------------------------------------------------------
// The land grid

void SO_PRN_02::lockCell(forms::Grid& g, int col, int row, const std::string& note) {
    g.setCellProp(col, row, forms::CellProp::Lock, 1L);
    g.setCellProp(col, row, forms::CellProp::BackColor, long(kPrn02Grey));
    g.setCellProp(col, row, forms::CellProp::Note, note);
    // Clears an earlier tick, so locking a cell also takes it out of what Marked reports.
    g.SetText(col, row, "0");
}

bool SO_PRN_02::locked(const forms::Grid& g, int col, int row) const {
    return g.cellLong(col, row, forms::CellProp::Lock) != 0;
}

// Exactly "1" counts as marked; blank and "0" do not.
bool SO_PRN_02::Marked(const forms::Grid& g, int col, int row) const { return g.GetText(col, row) == "1"; }

void SO_PRN_02::LOAD_SO_02() {
    LoadCardLands(controls(), table(), [this](const std::vector<std::string>& numbers) { lockLandCells(numbers); });
}

// Locks the income cells of each land. numbers[0] belongs to grid row 1, so the list must be in
// the same order as the rows. A land without an income page, or a missing SO_04 file, counts as
// method 0, and both method columns are locked.
void SO_PRN_02::lockLandCells(const std::vector<std::string>& numbers) {
    // 算定方法 of each land's income page (SO_04), read once.
    std::map<std::string, int> methods;
    const std::string so04 = SOU_SOUZO::PageDatabasePath("SO_04");
    if (QvGlobal::FileExists(so04)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, so04)) {
            try {
                auto rs = db.openRecordset("SELECT 標準地番号, 算定方法 FROM 主テーブル");
                // Keys are trimmed land numbers, and a later record with the same number replaces
                // the earlier one. A null or unconvertible method becomes 0.
                for (; !rs.Eof(); rs.MoveNext())
                    methods[KELMAR::NullToTrimmedText(rs["標準地番号"].value())] =
                        text::wholeNumber<int>(KELMAR::NullToZero(rs["算定方法"].value()).toDouble()).value_or(0);
            } catch (const std::exception&) {
            }
            // Placed after the catch, so the database is closed whether the read finished or
            // threw; the methods read up to then are still used.
            KELMAR::CloseDatabase(db);
        }
    }
    for (int y = 1; y <= static_cast<int>(numbers.size()); ++y) {
        const std::string& number = numbers[static_cast<std::size_t>(y - 1)];
        const auto m = methods.find(number);
        // Method 1 is direct and 2 indirect. With 1, column 17 is locked with the note 直接法 and
        // column 15 stays open; with 0, both are locked with 算定不可能.
        const int method = m == methods.end() ? 0 : m->second;
        // The income method decides which income card a land can have; the reason is the cell's note.
        if (method != 2) lockCell(vaSpread1, 17, y, method == 1 ? kMethodDirect : kMethodNone);
        if (method != 1) lockCell(vaSpread1, 15, y, method == 2 ? kMethodIndirect : kMethodNone);
        // An income column whose page adopts no case for it would print nothing: no tick there.
        for (int c = 15; c <= 18; ++c)
            if (!locked(vaSpread1, c, y) && !IncomeColumnPrints(number, c)) lockCell(vaSpread1, c, y, kPrn02NoCase);
    }
}

// Marks one cell under the land's rules. For a land of class Ｉ, column 16 gets "0" because it is a
// leasehold column, while column 15 gets "1" unless it is locked.
void SO_PRN_02::MarkCellIfApplicable(int col, int row) {
    if (locked(vaSpread1, col, row)) {
        vaSpread1.SetText(col, row, "0");
        return;
    }
    const bool survey = vaSpread1.GetText(kColClass, row) == "Ｉ";
    vaSpread1.SetText(col, row, leaseholdColumn(col) && survey ? "0" : "1");
}

void SO_PRN_02::SetColumnMarks(int col, bool on) {
    for (int y = 1; y <= vaSpread1.MaxRows(); ++y) {
        bool mark = on && !locked(vaSpread1, col, y);
        // Marking a whole column takes only class Ａ lands for the leasehold columns, whereas
        // MarkCellIfApplicable rules out only Ｉ. A land of another class can therefore still be
        // marked singly.
        if (mark && leaseholdColumn(col)) mark = prn02Trim(vaSpread1.GetText(kColClass, y)) == "Ａ";
        vaSpread1.SetText(col, y, mark ? "1" : "0");
    }
}

void SO_PRN_02::vaSpread1_Click(int col, int row) {
    // Two callbacks go along: one sets a mark under the land's rules, the other takes it back and
    // tells the user why.
    ClickCardLand(
        controls(), table(), col, row, [this](int c, int y) { MarkCellIfApplicable(c, y); },
        [this](int c, int y) { refuseCell(c, y); });
}

void SO_PRN_02::refuseCell(int col, int row) {
    if (locked(vaSpread1, col, row)) {
        vaSpread1.SetText(col, row, "0");
        // Only the two method columns have a message; other locked cells are just set back to "0".
        if (col != 15 && col != 17) return;
        const forms::PropValue noteValue = vaSpread1.cellProp(col, row, forms::CellProp::Note);
        const std::string* note = std::get_if<std::string>(&noteValue);
        if (note && *note == kPrn02NoCase) return;
        // "Both" means the method allows neither income card; a column without a case says nothing of it.
        const int other = col == 15 ? 17 : 15;
        const forms::PropValue otherNote = vaSpread1.cellProp(other, row, forms::CellProp::Note);
        const std::string* otherText = std::get_if<std::string>(&otherNote);
        // With method 0 both columns carry 算定不可能 and the message says so. With method 1 and a
        // click on column 17, column 15 is open or locked merely for want of a case, so the
        // message names 直接法.
        const bool both = locked(vaSpread1, other, row) && !(otherText && *otherText == kPrn02NoCase);
        forms::MsgBox(std::string("この宅地は、算定方法が") + (both ? kMethodNone : col == 15 ? kMethodIndirect : kMethodDirect) +
                          "の為必要ありません！",
                      forms::vbExclamation);
        return;
    }
    // Reached only for unlocked cells: the land's class, not its income method, makes the card
    // unnecessary here.
    if (leaseholdColumn(col) && vaSpread1.GetText(kColClass, row) == "Ｉ") {
        forms::MsgBox("この宅地は、評価区分が調査報告の為必要ありません！", forms::vbExclamation);
        vaSpread1.SetText(col, row, "0");
    }
}

void SO_PRN_02::CSCmdBtn1_Click(int index) {
    PressCardButton(
        controls(), table(), index, [this](int c, int y) { MarkCellIfApplicable(c, y); }, [this] { LoadCaseList(); });
}

// ---------------------------------------------------------------------------------------------
// The case grid

void SO_PRN_02::vaSpread2_Click(int col, int row) { ClickCardCase(controls(), col, row); }

void SO_PRN_02::setCaseHeaders(const std::string& kind) { SetCaseHeads(vaSpread2, CardKindOf(table(), kind)); }

void SO_PRN_02::LoadCaseList() {
    vaSpread2.setVisible(true);
    // Heads and rows are both taken from the kind in Combo1, so the columns fit the cases loaded
    // below them.
    setCaseHeaders(Combo1.text());
    JIREI_LOAD_SAIYO(Combo1.text());
}

void SO_PRN_02::JIREI_LOAD_SAIYO(const std::string& kind) { LoadAdoptedCases(controls(), table(), kind); }

// ---------------------------------------------------------------------------------------------
// Commands

void SO_PRN_02::ToolCommand(const std::string& id) {
    // ToolCommand passes itself along, so one command can trigger another. Printing and preview
    // both use PRN_MAIN, the preview by wrapping it in PreviewCards.
    RunCardCommand(*this, id,
                   {PrintMode, pu_iPdfKbn, pu_sPdfFolderPath, tab_, kCardColumns,
                    [this](const std::string& c) { ToolCommand(c); }, [this] { return PRN_MAIN(); },
                    [this] { PreviewCards(PrintMode, Text1, [this] { return PRN_MAIN(); }); },
                    [this](int col, bool on) { SetColumnMarks(col, on); }});
}

}  // namespace print
