/*
 * Builds and runs the rental case card, a form with three stacked sections, a case list on the
 * left and a drawings pane on the right. The constructor creates, lays out and then wires the
 * controls; Disp puts the current key into the card, loads the case and shows the form. Field
 * events pass through small references (array letter and index) that decide the Enter order, the
 * pick list to open and the recalculation to run. Loading, saving and clearing go through
 * Sou_jirei and the shared caseState(), whose CurrentCaseS05 is the key in use and whose
 * NoSaveBeforeLoadS05 steers the next load. Commands that replace the card or open another window
 * generally save first and stop when the save fails.
 */
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "exchange/case_exchange_dialogs.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/transaction_cases.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/case_list.h"
#include "caselist/flat_kinds.h"
#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/time_adjustment.h"
#include "cases/ui/KAN_CHINTAI.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/SO_CHIN3Mst.h"
#include "cases/ui/SO_SFKK.h"
#include "cases/ui/rental_handover.h"
#include "calc/SO_JITEN.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "core/grid/list_pane.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_codes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_land.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "maps/map_windows.h"
#include "masters/case_master_lists.h"
#include "masters/commands.h"
#include "masters/lookups.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/ui/frmListBox_KAN.h"
#include "output/print_v7_master.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/decimal_text.h"
#include "store/file_settings_store.h"
#include "platform/text/whole_number.h"
#include "platform/shell/files.h"

namespace cases::ui {

// One shared object, created on the first call and kept until the program ends. closeToCaller
// reads masterLargeFactory from it and the menu opener resets its S05OpenMode.
RentalHandOver& rentalHandOver() {
    static RentalHandOver h;
    return h;
}

// A reference into the session, so assigning to the result changes the session's own value and not
// a copy.
int& CaseCardBufferMode() { return core::session().BatchRunning; }

namespace {
namespace s05card {

// The registration runs while static objects are initialised, before any form is asked for by this
// name.
forms::FormRegistration<Qv_SO_S05> s05Registration("Qv_SO_S05");

constexpr forms::Color s05KGreen = 0xC000;
constexpr forms::Color s05KPurple = 0x800080;
constexpr forms::Color s05KButtonFace = 0x8000000F;
constexpr forms::Color s05KTeal = 0x808000;
constexpr forms::Color s05KNavy = 0x800000;
constexpr forms::Color s05KRed = 0x0000FF;

// A pick list of the card: group (1 建物の状況, 2 全体建物・立地), owner (text index, number index +
// 100), file and folder, list kind, width, bytes taken (0: the whole line; -1: the code only),
// whether the code is kept, the colour and the field the focus goes to ('a'..'e' as Ref).
struct s05Pick {
    // An owner of 100 or more is a number box: 103 in group 1 is ImN_S05_1[3]. The offset lets one
    // integer name both kinds of box in a section, and gotFocus, openList and
    // pr_fmListBox_ListEnter all rely on it.
    int group, owner;
    char folder;  // 'C' case-master, 'U' unified code, 'V' the valuation file's SO_S05.MDB
    const char* file;
    int kind, width, take;
    bool code, navy;
    char nextArray;
    int nextIndex;
};

// For example, the row {1, 13, 'U', "CODE_101.MDB", 3, 10, 4, true, false, 'b', 8} shows a list 10
// wide, puts the first 4 bytes of the picked line into ImT_S05_1[13], keeps the code and then
// moves the focus to ImN_S05_1[8]. A group and owner pair must stay unique, since the lookup stops
// at the first match.
const s05Pick s05KPicks[] = {
    {1, 0, 'V', "SO_S05.MDB", 2050, 4, 0, false, false, 'b', 0},
    {1, 1, 'C', "MST_001.MDB", 2, 4, 4, true, false, 'b', 1},
    {1, 2, 'C', "MST_009.MDB", 6, 20, 0, false, true, 'b', 4},
    {1, 3, 'C', "MST_004_%02d.MDB", 0, 20, 20, true, false, 'a', 4},
    {1, 4, 'C', "MST_005_%02d.MDB", 2, 16, 16, true, false, 'a', 5},
    {1, 5, 'C', "MST_001.MDB", 2, 4, 4, true, false, 'b', 5},
    {1, 8, 'C', "MST_014.MDB", 6, 60, 0, false, true, 'a', 9},
    {1, 12, 'U', "CODE_106.MDB", 3, 20, 20, true, false, 'a', 13},
    {1, 13, 'U', "CODE_101.MDB", 3, 10, 4, true, false, 'b', 8},
    {1, 14, 'U', "CODE_101.MDB", 3, 10, 4, true, false, 'b', 9},
    {1, 15, 'U', "CODE_007.MDB", 4, 4, 4, true, false, 'a', 16},
    {1, 16, 'C', "MST_066.MDB", 6, 16, 0, false, true, 'a', 17},
    {1, 17, 'C', "MST_001.MDB", 2, 4, 4, true, false, 'b', 11},
    {1, 18, 'U', "CODE_100.MDB", 3, 10, 10, true, false, 'a', 19},
    {1, 20, 'U', "CODE_102.MDB", 3, 10, 10, true, false, 'a', 21},
    {1, 22, 'U', "CODE_103.MDB", 3, 10, 10, true, false, 'a', 23},
    {1, 28, 'U', "CODE_064.MDB", 3, 2, 2, true, false, 'a', 29},
    {1, 29, 'C', "MST_067.MDB", 6, 18, 0, false, true, 'b', 25},
    {1, 30, 'U', "CODE_096.MDB", 3, 40, 40, true, false, 'b', 29},
    {1, 31, 'U', "CODE_097.MDB", 3, 40, 40, true, false, 'b', 30},
    {1, 32, 'U', "CODE_092.MDB", 3, 10, 10, true, false, 'a', 33},
    {1, 33, 'U', "CODE_093.MDB", 3, 10, 10, true, false, 'a', 18},
    {1, 34, 'U', "CODE_085.MDB", 3, 2, 2, true, false, 'a', 35},
    {1, 35, 'U', "CODE_086.MDB", 3, 2, 2, true, false, 'a', 36},
    {1, 36, 'U', "CODE_094.MDB", 3, 2, 2, true, false, 'a', 27},
    {1, 102, 'C', "MST_002.MDB", 2, 8, -1, false, false, 'b', 3},
    {1, 103, 'C', "MST_003_%02d.MDB", 2, 20, -1, false, false, 'a', 2},
    {2, 0, 'C', "MST_068.MDB", 6, 36, 0, false, true, 'c', 1},
    {2, 1, 'U', "CODE_104.MDB", 3, 10, 4, true, false, 'c', 2},
    {2, 2, 'U', "CODE_042.MDB", 4, 6, 6, true, false, 'c', 3},
    {2, 4, 'U', "CODE_089.MDB", 3, 4, 4, true, false, 'd', 3},
    {2, 8, 'C', "MST_021.MDB", 6, 20, 0, false, true, 'c', 9},
    {2, 9, 'C', "MST_022.MDB", 6, 20, 0, false, true, 'c', 10},
    {2, 10, 'U', "CODE_007.MDB", 4, 4, 4, true, false, 'd', 9},
    {2, 11, 'C', "MST_023.MDB", 6, 20, 0, false, true, 'c', 12},
    {2, 12, 'U', "CODE_007.MDB", 4, 4, 4, true, false, 'd', 10},
    {2, 15, 'U', "CODE_041.MDB", 3, 18, 18, true, false, 'c', 16},
    {2, 16, 'U', "CODE_017.MDB", 4, 6, 6, true, false, 'd', 11},
};

// Returns a pointer into the static table, valid for the whole run, or nullptr for a field that
// has no list; callers use that null to close the list or to treat the field as plain text.
const s05Pick* s05FindPick(int group, int owner) {
    for (const s05Pick& p : s05KPicks)
        if (p.group == group && p.owner == owner) return &p;
    return nullptr;
}

// Enter order: the exceptions; every other field moves to index + 1 of its own array. Each amount
// goes on to its figure per ㎡ (worked out of it, typed where no amount gives it), the position after
// 付近の目標物 as the card shows it.
const std::map<std::pair<char, int>, std::pair<char, int>>& s05EnterExceptions() {
    // Traced from 償却期間: b16 goes to b21, through b22 and b23 to b24, back to b17, on to b20 and
    // then to a30, so the deposits are entered before the rents although they stand below them.
    // The pseudo array 'm' ends a section: b25 leads to button 1, d24 to button 2 and e5 back to
    // button 0. When a field is added or moved, both the entry that reaches it and the one that
    // leaves it need checking.
    static const std::map<std::pair<char, int>, std::pair<char, int>> m = {
        {{'a', 0}, {'b', 0}},   {{'a', 1}, {'b', 1}},   {{'a', 2}, {'b', 4}},   {{'a', 5}, {'b', 5}},
        {{'a', 10}, {'a', 12}}, {{'a', 12}, {'b', 31}}, {{'a', 13}, {'b', 8}},  {{'a', 14}, {'b', 9}},  {{'a', 17}, {'b', 11}},
        {{'a', 23}, {'a', 34}}, {{'a', 29}, {'b', 25}}, {{'a', 30}, {'b', 29}}, {{'a', 31}, {'b', 30}},
        {{'a', 33}, {'a', 18}}, {{'a', 36}, {'a', 27}},
        {{'b', 0}, {'a', 1}},   {{'b', 3}, {'a', 2}},   {{'b', 4}, {'a', 3}},   {{'b', 7}, {'a', 6}},
        {{'b', 8}, {'a', 14}},  {{'b', 10}, {'a', 15}}, {{'b', 16}, {'b', 21}},
        {{'b', 20}, {'a', 30}}, {{'b', 24}, {'b', 17}},
        {{'b', 25}, {'m', 1}},  {{'b', 28}, {'a', 31}}, {{'b', 29}, {'b', 28}}, {{'b', 30}, {'a', 32}},
        {{'b', 32}, {'a', 13}},
        {{'c', 3}, {'d', 0}},   {{'c', 4}, {'d', 3}},   {{'c', 5}, {'c', 8}},   {{'c', 10}, {'d', 9}},
        {{'c', 12}, {'d', 10}}, {{'c', 16}, {'d', 11}}, {{'c', 17}, {'d', 17}}, {{'c', 18}, {'d', 21}},
        {{'c', 19}, {'c', 20}}, {{'c', 20}, {'d', 23}},
        {{'d', 2}, {'c', 4}},   {{'d', 4}, {'c', 8}},   {{'d', 8}, {'c', 6}},   {{'d', 9}, {'c', 11}},
        {{'d', 10}, {'c', 13}}, {{'d', 11}, {'d', 13}}, {{'d', 13}, {'c', 19}}, {{'d', 22}, {'c', 19}},
        {{'d', 16}, {'c', 17}}, {{'d', 20}, {'c', 18}}, {{'d', 24}, {'m', 2}},
        {{'e', 5}, {'m', 0}},
    };
    return m;
}

// Trailing spaces and tabs go; leading ones stay, so fixed-width words from a list can be compared
// with typed ones.
std::string s05TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}
// At the front only spaces are removed, not tabs. An all-blank string is already empty after the
// right trim, so substr(0) gives an empty string.
std::string s05TrimBoth(std::string s) {
    s = s05TrimRight(std::move(s));
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

// Prefecture 11 turns "MST_004_%02d.MDB" into MST_004_11.MDB, and a number that gives no whole
// value counts as 0, hence _00. Names without a %02d simply ignore the extra argument. For 'V' the
// pattern is not used: the path is the valuation's own S05.MDB.
std::string s05FolderFile(char folder, const char* pattern, double prefecture) {
    char file[64];
    std::snprintf(file, sizeof file, pattern, text::wholeNumber<int>(prefecture).value_or(0));
    if (folder == 'V') return Sou_jirei::GetSoFilePath("S05.MDB");
    const std::string base = folder == 'U' ? core::folders().UnifiedCodeFolder : core::folders().CaseMasterFolder;
    return QvGlobal::AddPathSeparator(base) + file;
}

// The text a pick of `line` writes into the box of `p`, and the code it keeps for it (the building
// era's code as its year).
std::string s05PickedText(const s05Pick& p, const std::string& line) {
    // The cut is counted in bytes but keeps whole characters, so a double-byte character is never
    // split at the edge of the field.
    return p.take == 0 ? s05TrimRight(line) : s05TrimRight(QvGlobal::MidBytesWholeChars(line, 1, p.take));
}
// The building era is kept as the western year before its year 1, so that adding the typed year
// gives the western year: 1988 + 5 = 1993. An era code other than 1 to 3 becomes 0; all other
// lists keep the row's code unchanged.
double s05PickedCode(const s05Pick& p, const std::string& line) {
    const double code = masters::rowCode(line);
    if (p.group == 2 && p.owner == 4) return code == 1 ? 1925 : code == 2 ? 1988 : code == 3 ? 2018 : 0;
    return code;
}

// The code a word typed into a coded box stands for, as a pick of that word gives it: the code of
// the entry of the box's list that the word is (the postal code its own number); 0 for a word the
// list does not hold.
double s05TypedCode(const s05Pick* p, int index, const std::string& typed, double prefecture) {
    if (!p) return index == 7 ? QvGlobal::LeadingNumber(s05TrimBoth(typed)) : 0;
    masters::CaseMasterListRequest list;
    list.path = s05FolderFile(p->folder, p->file, prefecture);
    list.type = p->kind;
    list.width = p->width;
    const auto row = masters::rowOfTypedWord(list, typed, [p](const std::string& r) { return s05PickedText(*p, r); });
    return row ? s05PickedCode(*p, *row) : 0;
}

// The era code of a picked era (the western year before its year 1), from the picked code, else
// from its name.
double s05EraCode(int page, int index, const std::string& eraText) {
    const double picked = RentalCodeValues()(index, page);
    if (picked != 0) return picked;
    const std::string era = s05TrimBoth(eraText);
    return era.empty() ? 0 : static_cast<double>(KELMAR::EraBaseYear(era));
}

// The last place is a 0 and not a #, so an amount of zero is shown as "0" instead of nothing;
// 1234567 becomes "1,234,567".
std::string s05YenText(double v) { return PRINT_V7::FormatPattern(v, "###,###,###,##0"); }

// Screen arrangement only: a failure leaves the panes as they are.
template <class F>
void s05IgnoreErrorsOf(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace s05card
}  // namespace

using namespace s05card;

// Order matters here: controls must exist before they are placed or wired, and wiring comes last
// so that filling in captions, formats and ranges does not run the change handlers. sfkk_ must
// exist before an address reaches 所在地, because textChanged copies it into that dialog.
Qv_SO_S05::Qv_SO_S05() : Form("Qv_SO_S05", "収益事例マスタ（賃貸事例カード）") {
    setSize(19200, 11400);
    enterOrder = [this](const forms::Control& from) { return enterTarget(from); };
    buildControls();
    layoutCard();
    wireEvents();
    // No box takes more than its field of 賃貸事例１ holds.
    cases::fitTextBoxesToFields(*this, cases::rentalTextBindings(), cases::rentalLayout());
    // The extra-items dialog is the store's buffer from the start, loaded or not.
    sfkk_ = std::make_unique<SO_SFKK>();
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onQueryUnload = [this](bool& cancel, int) { formQueryUnload(cancel); };
    onUnload = [this] { formUnload(); };
}

Qv_SO_S05::~Qv_SO_S05() = default;

// The dialog stays owned by this form; the reference is valid only as long as the card itself.
forms::Form& Qv_SO_S05::extraItemsForm() { return *sfkk_; }

void Qv_SO_S05::buildControls() {
    static const char* const kSections[] = {"  .建物の状況", "  .全体建物・立地", "  .補正の内容"};
    for (int i = 0; i < 3; ++i) {
        MenuButton.add(i).setCaption(QvGlobal::SectionButtonCaption(kSections[i]));
        // The + 3 skips the two spaces and the dot, so "  .建物の状況" is shown on the panel as "建物の状況"
        // while the button caption is made from the full string.
        SSPanel_S05.add(i).setCaption(kSections[i] + 3);
    }
    // The arrays run without gaps because numbers() and putNumbers() walk them by index; a field
    // the card does not use is hidden further down instead of being left out.
    ImN_S05_1.addRange(0, 32);
    ImT_S05_1.addRange(0, 36);
    ImN_S05_2.addRange(0, 24);
    ImT_S05_2.addRange(0, 20);
    ImN_S05_3.addRange(0, 5);
    static const char* const kKubun[] = {"0.協会公開", "1.ネット公開", "9.非公開"};
    // The options are numbered from 2, so the caption is taken at i - 2: option 2 is 協会公開 and
    // option 4 is 非公開.
    for (int i = 2; i <= 4; ++i) {
        SSOption_S05_1.add(i).setCaption(kKubun[i - 2]);
        SSOption_S05_1[i].setParent(&FraKubun);
    }
    FraKubun.setCaption("事例区分");
    // Text boxes as wide as the words they take (Shift-JIS bytes of their lists).
    auto width = [](int bytes) { return std::max(700, bytes * 95 + 200); };
    static const std::pair<int, int> kBytes1[] = {
        {0, 20}, {1, 4},  {2, 20}, {3, 20}, {4, 16}, {5, 4},  {6, 20}, {7, 8},  {8, 60},  {9, 30},  {10, 40}, {12, 20},
        {13, 4}, {14, 4}, {15, 4}, {16, 16}, {17, 4}, {18, 10}, {19, 20}, {20, 10}, {21, 20}, {22, 10}, {23, 20},
        {27, 40}, {28, 2}, {29, 18}, {30, 40}, {31, 40}, {32, 10}, {33, 10}, {34, 2}, {35, 2}, {36, 2}};
    for (const auto& [i, b] : kBytes1) ImT_S05_1[i].setSize(width(b), 300);
    static const std::pair<int, int> kBytes2[] = {{0, 36}, {1, 4},  {2, 6},  {3, 20}, {4, 4},  {8, 20}, {9, 20},
                                                  {10, 4}, {11, 20}, {12, 4}, {13, 80}, {14, 80}, {15, 18}, {16, 6},
                                                  {19, 100}, {20, 100}};
    for (const auto& [i, b] : kBytes2) ImT_S05_2[i].setSize(width(b), 300);
    LimitRentalMemosToTheirPrint(ImT_S05_2[19], ImT_S05_2[20]);
    ImT_S05_1[0].setMaxLength(40);
    masters::takePostalCodeWithHyphen(ImT_S05_1[7]);
    ImN_S05_1[0].setFormat("######");
    ImN_S05_1[0].setRange(0, 999999);

    // Sets the display pattern and the accepted range together, so that a box cannot show one
    // scale and accept another by a forgotten call.
    auto fmt = [](forms::NumberBox& b, const char* f, double lo, double hi) {
        b.setFormat(f);
        b.setRange(lo, hi);
    };
    for (int i : {1, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16}) fmt(ImN_S05_1[i], "##0", 0, 999);
    fmt(ImN_S05_1[2], "#0", 0, 99);
    fmt(ImN_S05_1[3], "####0", 0, 99999);
    fmt(ImN_S05_1[4], "######", 0, 999999);
    fmt(ImN_S05_1[10], "###,##0.00", 0, 999999.99);
    fmt(ImN_S05_1[15], "#0.00", 0, 99.99);
    for (int i : {17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30}) fmt(ImN_S05_1[i], "###,###,###,##0", 0, 99999999999.0);
    fmt(ImN_S05_1[25], "##0.0", -99.9, 999.9);
    fmt(ImN_S05_1[31], "##0.0000000", -90, 90);
    fmt(ImN_S05_1[32], "##0.0000000", -180, 180);
    for (int i : {0, 1, 3, 4, 9, 10, 15, 16, 17, 19, 20, 23, 24}) fmt(ImN_S05_2[i], "###,##0", 0, 999999);
    for (int i : {2, 5, 6, 7}) fmt(ImN_S05_2[i], "###,##0.00", 0, 9999999.99);
    fmt(ImN_S05_2[8], "##0.0", 0, 999.9);
    for (int i : {11, 12, 13, 14}) fmt(ImN_S05_2[i], "##0", 0, 9999);
    for (int i : {18, 22}) fmt(ImN_S05_2[i], "##0", 0, 999);
    fmt(ImN_S05_3[0], "###,###,##0", 0, 999999999);
    fmt(ImN_S05_3[1], "###,###,##0", 0, 999999999);
    fmt(ImN_S05_3[2], "##0.0", 0, 999.9);
    fmt(ImN_S05_3[3], "#0.00", -99.99, 99.99);
    fmt(ImN_S05_3[4], "##0.0", 0, 999.9);
    fmt(ImN_S05_3[5], "##0.0", 0, 999.9);
    // Computed values: shown, not typed.
    for (int i : {26, 27}) ImN_S05_1[i].setLocked(true);
    for (int i : {0, 1, 2}) ImN_S05_3[i].setLocked(true);
    // Fields kept for other systems' formats: on the card, never shown.
    for (int i : {11, 24, 25, 26}) ImT_S05_1[i].setVisible(false);
    for (int i : {5, 6, 7, 17, 18}) ImT_S05_2[i].setVisible(false);
    for (int i : {5, 6, 7, 8, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22}) ImN_S05_2[i].setVisible(false);

    Label2_S05_3.add(0);
    Label2_S05_3.add(1);
    MsgPanelKanriNo.add(0).setVisible(false);
    MsgPanelKanriNo[0].setForeColor(s05KRed);
    MsgPanel_S05_1.add(5).setVisible(false);
    MsgPanel_S05_1[5].setForeColor(s05KRed);
    MsgPanel_S05_1.add(6).setCaption("土地の種別");
    PanelChin1_S05_1.setCaption("支払賃料の候補値");
    PanelChin1_S05_1.setVisible(false);
    PanelChin2_S05_1.setCaption("支払賃料から計算した候補値");
    PanelChin2_S05_1.setVisible(false);
    static const std::pair<int, const char*> kButtons1[] = {
        {0, "事例一覧"}, {9, "抽出"}, {5, "管理番号ｺﾋﾟｰ"}, {8, "事例番号クリア"}, {1, "実質賃料計算表"},
        {4, "利回り表"}, {6, "代入"}, {7, "代入"}, {10, "地図"}, {11, "クリア"}};
    for (const auto& [i, c] : kButtons1) CSCmdBtn_S05_1.add(i).setCaption(c);
    CSCmdBtn_S05_1[9].setToolTip("現在の管理番号で抽出した事例を、左の一覧表に表示します。");
    CSCmdBtn_S05_1[6].setParent(&PanelChin1_S05_1);
    CSCmdBtn_S05_1[7].setParent(&PanelChin2_S05_1);
    CSCmdBtn_S05_2.add(1).setCaption("文章メンテナンス");
    // Availability is asked once, while the form is being built, and the button then keeps that
    // state.
    CSCmdBtn_S05_1[0].setEnabled(KAN_JireiIchiran::Available());
    CSCmdBtn_S05_1[10].setEnabled(KELMAR::MapWindowAvailable(name()));
    CSCmdBtn_S05_2[1].onClick = [this] {
        HidePickList();
        masters::showSentencesFor(*this, 20, ImT_S05_2[20], "BUN_064", 400);
    };

    PanSearchDisp.add(1).setCaption("　検索結果非表示");
    PanSearchDisp[1].setVisible(false);
    PanSearchDisp.add(2).setCaption("最新表示");
    PanSearchDisp.add(3).setCaption("一覧開放　");
    PanSearchDisp[3].setToolTip("一覧表示を開放します。");
    // These three are never shown but are used as stores: the name to extract by, the search text
    // and a second grid handed to one of the extraction methods.
    for (forms::Control* c : {static_cast<forms::Control*>(&ImTxtKanriNo), static_cast<forms::Control*>(&imTxtSearch),
                              static_cast<forms::Control*>(&vaSpread2)})
        c->setVisible(false);
    // The case list window's rental layout: 管理名 and 管理番号 first, columns 2 to 7 shown, nothing typed.
    KAN_JireiIchiran::ZpfSetupSpd_S05(Spd);
    Spd.setColsFrozen(0);
    Spd.setColWidth(2, 16);
    for (int c = 1; c <= Spd.MaxCols(); ++c) {
        Spd.setColHiddenAt(c, c < 2 || c > 7);
        Spd.setCol(c);
        Spd.setRow(-1);
        Spd.setLock(true);
    }
    Spd.setOperationMode(3);

    sspPanel.addRange(0, 1);
    Pic.addRange(0, 1);
    SSPanel1.addRange(0, 1);

    auto& tb = SSActiveToolBars1;
    static const std::pair<const char*, const char*> kTools[] = {
        {"ID_一覧表示", "一覧表示"},       {"ID_一覧非表示", "一覧非表示"},   {"ID_前の事例", "前の事例"},
        {"ID_次の事例", "次の事例"},       {"ID_保存", "保存"},               {"ID_印刷", "印刷"},
        {"ID_終了", "戻る"},               {"ID_クリア", "クリア"},           {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"},
        {"ID_管理・事例番号置換", "管理・事例番号置換"}, {"ID_埼玉SFKK", "埼玉SFKK..."}, {"ID_データ授受", "データ授受..."},
        {"ID_データ授受公示", "データ授受（公示）"}, {"ID_データ授受調査", "データ授受（調査）"},
        {"ID_FD復元", "ﾌｧｲﾙ復元"},         {"ID_MerovinZip読込", "MerovinZip復元"}, {"ID_BrontalZip読込", "BrontalZip読込..."},
        {"ID_BrontalシステムのＦＤ復元", "鑑定ﾌｧｲﾙ復元..."}, {"ID_図面設定", "図面設定"},
        {"ID_図面パネル", "図面表示"}};
    std::vector<std::string> band;
    for (const auto& [id, caption] : kTools) {
        tb.addTool(id, caption);
        band.push_back(id);
    }
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_一覧表示", "ID_一覧非表示", "ID_前の事例", "ID_次の事例", "ID_保存", "ID_印刷", "", "ID_終了"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_クリア", "ID_ﾃﾞｰﾀ削除", "ID_管理・事例番号置換"});
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_埼玉SFKK", "ID_データ授受", "ID_データ授受公示", "ID_データ授受調査", "",
                                         "ID_FD復元", "ID_MerovinZip読込", "", "ID_BrontalZip読込", "ID_BrontalシステムのＦＤ復元"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ツール"}, true);
    tb.addBand("main", {"ID_前の事例", "ID_次の事例", "", "ID_保存", "ID_クリア", "ID_ﾃﾞｰﾀ削除", "", "ID_一覧表示",
                        "ID_一覧非表示", "ID_図面パネル", "", "ID_終了"});
    // The exchange and restore tools stay in the menus and are only greyed when their dialog is
    // not available; ToolCommand asks again for some of them before it acts.
    for (const char* exchange : {"ID_データ授受", "ID_データ授受公示", "ID_データ授受調査"})
        tb.setToolEnabled(exchange, KAN_WizCRD::Available());
    for (const char* restore : {"ID_FD復元", "ID_MerovinZip読込"})
        tb.setToolEnabled(restore, SO_TXT_REST_Zip::Available("Qv_SO_S05"));
    for (const char* restore : {"ID_BrontalZip読込", "ID_BrontalシステムのＦＤ復元"})
        tb.setToolEnabled(restore, SO_KAN_REST_Zip::Available());
    // Starts disabled because no key is present yet; updateKeyTools enables it once the card has a
    // name or a number.
    tb.setToolEnabled("ID_図面設定", false);
    // Three tools start hidden: formLoad shows this one by prefecture, and updateListPane shows
    // one of the two list tools once the list has rows.
    tb.setToolVisible("ID_埼玉SFKK", false);
    tb.setToolVisible("ID_一覧表示", false);
    tb.setToolVisible("ID_一覧非表示", false);
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };
}

void Qv_SO_S05::layoutCard() {
    using forms::stretch;
    row({&SSActiveToolBars1});
    // Pane 0 is the list, 1 the card and 2 the drawings. The splitter pane and the panel inside it
    // are switched together, because updateListPane and formQueryUnload ask the panel whether the
    // pane is open.
    Spt.addPane(PanLeft, 0);
    Spt.addPane(PanRight, 0);
    Spt.addPane(PanPic, 0);
    Spt.setPaneVisible(0, false);
    Spt.setPaneVisible(2, false);
    PanLeft.setVisible(false);
    PanPic.setVisible(false);
    row(std::vector<forms::LayoutItem>{forms::grow(Spt)}, nullptr, true);

    row({&PanSearchDisp[2], &PanSearchDisp[3], stretch()}, &PanLeft);
    row({&Line2}, &PanLeft);
    row(std::vector<forms::LayoutItem>{forms::grow(Spd)}, &PanLeft, true);

    row({&MenuButton[0], &MenuButton[1], &MenuButton[2], &LabelTop, stretch()}, &SSPanelTop);
    row({&SSPanelTop}, &PanRight);
    row(std::vector<forms::LayoutItem>{forms::grow(SSScrollMain)}, &PanRight, true);

    auto& a = ImT_S05_1;
    auto& b = ImN_S05_1;
    for (int i = 0; i < 3; ++i) row({&SSPanel_S05_inner(i)}, &SSPanel_S05[i]);
    forms::Control* p0 = &SSPanel_S05_1;
    // Placement follows the printed card and has no effect on Enter; that order comes from
    // s05EnterExceptions, so a box moved here may also need a change there.
    row({"管理番号（整理番号）　全角１０文字まで", &a[0], "－", &b[0], &CSCmdBtn_S05_1[0], &CSCmdBtn_S05_1[9], &MsgPanelKanriNo[0],
         stretch()},
        p0);
    row({&SSOption_S05_1[2], &SSOption_S05_1[3], &SSOption_S05_1[4]}, &FraKubun);
    row({&FraKubun, "価格時点", &a[1], &b[1], "年", stretch()}, p0);
    row({"事例番号", "県ｺｰﾄﾞ", &b[2], "市区町村ｺｰﾄﾞ", &b[3], &SikuName_S05_1, "(ｽｷｰﾑ)", &a[2], "－", &b[4], &CSCmdBtn_S05_1[5],
         &CSCmdBtn_S05_1[8], stretch()},
        p0);
    row({"評価員", &a[3], "分科会", &a[4], "調査年月日", &a[5], &b[5], "年", &b[6], "月", &b[7], "日", stretch()}, p0);
    row({"郵便番号", "検索文字（半角ｶﾅ）", &a[6], "７桁番号( - ﾅｼ )", &a[7], stretch()}, p0);
    row({"所在地", &a[8], "※大字以降を入力", stretch()}, p0);
    row({"住居表示", "(", &a[9], ")", "ビル・アパート名", &a[10], stretch()}, p0);
    row({"土地の種別", &a[12], &MsgPanel_S05_1[6], &MsgPanel_S05_1[5], stretch()}, p0);
    // Enter from Ｘ座標経度 goes on to 階層 (the card's order): the position stands just above it.
    row({"位置情報", "Y座標緯度", &b[31], "Ｘ座標経度", &b[32], &CSCmdBtn_S05_1[10], &CSCmdBtn_S05_1[11], stretch()}, p0);
    row({"階層", &a[13], &b[8], "階～", &a[14], &b[9], "階", "方位", &a[15], "間取り", &a[16], stretch()}, p0);
    row({"契約面積", &b[10], "㎡", "賃貸時点", &a[17], &b[11], "年", &b[12], "月", &b[13], "日", stretch()}, p0);
    row({"用途", &a[18], "その他", &a[19], "賃貸形式", &a[20], "その他", &a[21], stretch()}, p0);
    row({"内装", &a[22], "その他", &a[23], stretch()}, p0);
    row({"OAフロアー", &a[34], "オートロック", &a[35], "ＥＶ", &a[36], "設備等 その他", &a[27], stretch()}, p0);
    row({"契約形態", &a[33], stretch()}, p0);
    row({"契約内容等", &CSCmdBtn_S05_1[1], "契約期間", &b[14], "年", "運用利回り", &b[15], "％", "償却期間", &b[16], "年",
         &CSCmdBtn_S05_1[4], stretch()},
        p0);
    row({"月額支払賃料", &b[17], "円", &b[18], "円／㎡", "月額実質賃料", &b[19], "円", &b[20], "円／㎡", stretch()}, p0);
    row({&b[26], &CSCmdBtn_S05_1[6]}, &PanelChin1_S05_1);
    row({&b[27], &CSCmdBtn_S05_1[7]}, &PanelChin2_S05_1);
    row({&PanelChin1_S05_1, &PanelChin2_S05_1, stretch()}, p0);
    row({"保証金等", &b[21], "円", &b[22], "円／㎡", "権利金等", &b[23], "円", &b[24], "円／㎡", stretch()}, p0);
    row({"共益費（管理費）", &b[29], "円", &b[28], "円／㎡", "共益費との関係", &a[30], stretch()}, p0);
    row({"月額駐車場料金", &b[30], "円／台", "駐車場料金との関係", &a[31], stretch()}, p0);
    row({"地域水準と比較した賃料水準", &a[32], stretch()}, p0);
    row({"契約の事情", "事情の有無", &a[28], "事情の内容", &a[29], "補正率±", &b[25], "％", stretch()}, p0);

    auto& c = ImT_S05_2;
    auto& d = ImN_S05_2;
    forms::Control* p1 = &SSPanel_S05_2;
    row({"全体建物", "用途", &c[0], "品等", &c[1], stretch()}, p1);
    row({"階層", "地上", &d[0], "階", "地下", &d[1], "階", "延床面積", &d[2], "㎡", stretch()}, p1);
    row({"構造", &c[2], "その他の時", &c[3], "建築時期", &c[4], &d[3], "年", &d[4], "月", stretch()}, p1);
    row({"最寄り駅", &c[8], "線", &c[9], "駅から", &c[10], "道路距離", &d[9], "ｍ", stretch()}, p1);
    row({"最寄りバス停", &c[11], "停留所から", &c[12], "道路距離", &d[10], "ｍ", stretch()}, p1);
    row({"日照、景観等の自然環境", &c[13], stretch()}, p1);
    row({"周辺の利用状況", &c[14], stretch()}, p1);
    row({"区域区分", &c[15], "主たる用途地域", &c[16], "建蔽率", &d[11], "％", "容積率", &d[13], "％", stretch()}, p1);
    row({"その他特記事項", "(全角文字で入力)", &c[19], stretch()}, p1);
    row({"備考", &c[20], &CSCmdBtn_S05_2[1], stretch()}, p1);
    row({"図面縮尺", "位置図面　1／", &d[23], "地形図面　1／", &d[24], stretch()}, p1);
    // The boxes of one date are handed over as a group in the order era, year, month, day; the
    // price date has only era and year, the building date no day.
    core::CheckDateBoxes({&a[1], &b[1]});
    core::CheckDateBoxes({&a[5], &b[5], &b[6], &b[7]});
    core::CheckDateBoxes({&a[17], &b[11], &b[12], &b[13]});
    core::CheckDateBoxes({&c[4], &d[3], &d[4]});

    auto& e = ImN_S05_3;
    forms::Control* p2 = &SSPanel_S05_3;
    for (int i = 0; i <= 5; ++i) e[i].setSize(1300, 300);
    field("事例の実質実際賃料", {&e[0], "円／㎡　（支払賃料）", &e[1], "円／㎡"}, p2);
    field("事情補正", {"100／", &e[2]}, p2);
    field("時点修正", {&e[4], "／100　月率変動率", &e[3], "％", &Label_Jiten_Syuusei_S05_3}, p2);
    field("標準化補正", {"100／", &e[5]}, p2);
    field("補正後価格", {&Label2_S05_3[0], "円／㎡　（", &Label2_S05_3[1], "円／㎡）"}, p2);
    for (int i = 0; i < 3; ++i) row({&SSPanel_S05[i]}, &SSScrollMain);

    Sou_jirei::LayoutPicturePane(*this);
}

// The letters given to the handlers are a and b for the text and number boxes of the first
// section, c and d for those of the second, and e for the numbers of the third. control() turns
// them back into boxes, so both places must agree.
void Qv_SO_S05::wireEvents() {
    MenuButton.onClick([this](int i) { ShowSection(i); });
    ImT_S05_1.onGotFocus([this](int i) { gotFocus({'a', i}); });
    ImN_S05_1.onGotFocus([this](int i) { gotFocus({'b', i}); });
    ImT_S05_2.onGotFocus([this](int i) { gotFocus({'c', i}); });
    ImN_S05_2.onGotFocus([this](int i) { gotFocus({'d', i}); });
    // No field of the third section has a pick list, so entering one closes whatever list is still
    // open from another section.
    ImN_S05_3.onGotFocus([this](int) { HidePickList(); });
    ImT_S05_1.onKeyDown([this](int i, int& k, int) { enter({'a', i}, k); });
    ImN_S05_1.onKeyDown([this](int i, int& k, int) { enter({'b', i}, k); });
    ImT_S05_2.onKeyDown([this](int i, int& k, int) { enter({'c', i}, k); });
    ImN_S05_2.onKeyDown([this](int i, int& k, int) { enter({'d', i}, k); });
    ImN_S05_3.onKeyDown([this](int i, int& k, int) { enter({'e', i}, k); });
    ImT_S05_1.onDblClick([this](int i) { doubleClick({'a', i}); });
    ImN_S05_1.onDblClick([this](int i) { doubleClick({'b', i}); });
    ImT_S05_2.onDblClick([this](int i) { doubleClick({'c', i}); });
    ImN_S05_3.onDblClick([this](int i) { doubleClick({'e', i}); });
    ImT_S05_1.onChange([this](int i) { textChanged(1, i); });
    ImT_S05_2.onChange([this](int i) { textChanged(2, i); });
    ImN_S05_1.onChange([this](int i) { numberChanged(1, i); });
    ImN_S05_3.onChange([this](int i) { numberChanged(3, i); });
    // Leaving a number box recalculates, whichever box it was, so a value typed and left by mouse
    // counts just as one confirmed with Enter.
    ImN_S05_1.onLostFocus([this](int) { CalcS05Card(); });
    ImN_S05_3.onLostFocus([this](int) { CalcS05Card(); });
    CSCmdBtn_S05_1.onClick([this](int i) {
        HidePickList();
        switch (i) {
        case 0: OpenCaseList(); return;
        // Extraction by the card's own name passes method "0" directly, so the stored search
        // method is not consulted. A blank name is refused before the list is touched.
        case 9:
            if (s05TrimRight(ImT_S05_1[0].text()).empty()) {
                forms::MsgBox("管理番号を指定してください！", forms::vbExclamation);
                return;
            }
            ImTxtKanriNo.setText(ImT_S05_1[0].text());
            ZpfSearchReDisp(true, "0");
            return;
        // Both halves of the key are copied, the name into the case number's scheme box and the
        // number into its number box, replacing what was there; hence the question first.
        case 5:
            if (forms::MsgBox("管理番号を事例番号へコピーします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
                forms::vbOK)
                return;
            ImT_S05_1[2].setText(ImT_S05_1[0].text());
            ImN_S05_1[4].setValue(ImN_S05_1[0].value());
            return;
        case 8:
            if (forms::MsgBox("事例番号をクリアします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
                return;
            ImT_S05_1[2].setText("");
            ImN_S05_1[4].setValue(0.0);
            return;
        case 1: openRentWorksheet(); return;
        case 4: openYieldTable(); return;
        case 6: AssignRentCandidate("支払賃料候補値代入", false); return;
        case 7: AssignRentCandidate("支払実質候補値代入", false); return;
        case 10:
            if (!saveShown()) return;
            KELMAR::ShowMapWindow(*this, 0, nullptr, true);
            return;
        case 11:
            // Two zeros mean that no position is set, so there is nothing to clear and no question
            // is asked.
            if (ImN_S05_1[31].value() == 0 && ImN_S05_1[32].value() == 0) return;
            if (forms::MsgBox("位置情報をクリアします。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
                return;
            ImN_S05_1[31].setValue(0.0);
            ImN_S05_1[32].setValue(0.0);
            return;
        default: return;
        }
    });
    PanSearchDisp.onClick([this](int i) {
        HidePickList();
        // An empty method string asks for the search method stored in the settings, while
        // releasing the list below only drops its rows and leaves the card as it is.
        if (i == 2) ZpfSearchReDisp(true, "");
        if (i == 3) {
            Spd.setMaxRows(0);
            updateListPane();
        }
    });
    // Moving to another row loads that case. loadListRow sets the active cell itself, which could
    // bring the event back here, so loadingRow_ keeps the load from starting a second time; a new
    // row below 1 is no case.
    Spd.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow >= 1 && newRow != row && !loadingRow_) {
            loadListRow(newRow);
            if (active()) timeAdjust(0);
        }
    };
    cmdClosePic.onClick = [this] { showPicPane(-1); };
    chkZoom.onClick = [this] {
        if (PanPic.visible()) showPicPane(0);
    };
}

// --- life cycle ------------------------------------------------------------------------------------

void Qv_SO_S05::formLoad() {
    owner1_ = owner2_ = -1;
    listGroup_ = 0;
    searched_ = false;
    // A setting that cannot be read counts as automatic adjustment switched off, so the card still
    // opens.
    try {
        AutoTimeAdjust = KELMAR::GetSet01Value(45) == 1;
    } catch (...) {
        AutoTimeAdjust = false;
    }
    Sou_jirei::LockTimeAdjustments(*this, AutoTimeAdjust ? 1 : 0);
    list_ = std::make_unique<masters::ui::frmListBox_KAN>();
    list_->Load();
    list_->setOwner(this);
    list_->ListEnter = [this](const std::string& line) { pr_fmListBox_ListEnter(line); };
    KELMAR::DisableNumberSpins(*this);
    const std::string folder = Sou_jirei::GetYearDataPath();
    setCaption("収益事例マスタ（賃貸事例カード） [" + folder + "]");
    sfkk_->Load();
    // The extra-items tool is offered only when the default prefecture is number 11, read as the
    // leading digits of the setting.
    const bool saitama = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode) == 11;
    SSActiveToolBars1.setToolVisible("ID_埼玉SFKK", saitama);
    chkZoom.setValue(QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_S05", "chkZoom")) != 0 ? 1 : 0);
    firstActivation_ = true;
}

// The form is loaded first, since its controls and lists are needed below. If the card is already
// on screen, the case shown is saved before the key boxes are overwritten. The key to open is not
// a parameter: the caller puts it into CurrentCaseS05 beforehand.
void Qv_SO_S05::Disp(forms::Form* caller, forms::Form* returnForm, int largeLand) {
    Load();
    if (isVisible()) saveShown();
    caller_ = caller;
    returnForm_ = returnForm;
    large_ = largeLand == 1 ? 1 : 0;
    auto& st = caseState();
    const std::string folder = Sou_jirei::GetYearDataPath();
    shell::createFolders(folder);
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    // A valuation without a rental file gets an empty one built from the schema, so the load below
    // finds a file to read.
    if (!QvGlobal::FileExists(path)) Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    {
        // The key is written with events blocked, so the change handlers do not react to a
        // half-set key with the old case's fields still around it.
        forms::Form::BlockEvents quiet(*this);
        ImT_S05_1[0].setText(st.CurrentCaseS05.name);
        ImN_S05_1[0].setValue(st.CurrentCaseS05.number);
    }
    // While this is 1 the load does not store the card first. The card has just been emptied and
    // already carries the new key, so a save at this point would put blanks over the stored case.
    // It goes back to 0 so that later loads save as usual.
    st.NoSaveBeforeLoadS05 = 1;
    Sou_jirei::ClearS05Card();
    Sou_jirei::LoadS05();
    st.NoSaveBeforeLoadS05 = 0;
    if (st.CurrentCaseS05.isNoKey()) Sou_jirei::SetCardTitle(*this);
    Spd.setMaxRows(0);
    updateListPane();
    zpfInit();
    if (caller_ && caller_->isVisible()) caller_->Hide();
    Show();
    formActivate();
}

void Qv_SO_S05::zpfInit() {
    // Both panes go back to the top for a newly opened case; a pane that cannot scroll yet is left
    // as it is.
    s05IgnoreErrorsOf([&] {
        SSScrollMain.setVPosition(0);
        SSScrollPic.setVPosition(0);
    });
    ImTxtKanriNo.setText("");
    imTxtSearch.setText("");
    s05IgnoreErrorsOf([&] {
        core::ClaSpread spd;
        spd.StartObject(Spd);
        spd.RestoreColumns("Qv_SO_S05", "Spd");
        spd.EndObject();
    });
    updateKeyTools();
    // The bar colour tells the two series apart: green for the large land series, purple
    // otherwise. ShowSection uses the same choice for the selected button.
    const forms::Color bar = large_ == 1 ? s05KGreen : s05KPurple;
    MenuButton[0].setBackColor(bar);
    SSPanelTop.setBackColor(bar);
}

// Runs after opening and at each return from another window, so it must bear repeating. Only the
// first run after a load selects section 0; later ones leave the section the user was in.
void Qv_SO_S05::formActivate() {
    if (!isVisible()) return;
    if (firstActivation_) {
        firstActivation_ = false;
        ShowSection(0);
    }
    const int width = QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_S05", "PanPicWidth"));
    // The settings hold 0 for a pane that was closed, and a setting that was never written should
    // read as 0 too; both become -1, which keeps the pane shut. A positive number reopens it at
    // that width.
    showPicPane(width > 0 ? width : -1);
    ZpfRe_Disp();
    // Back from the drawing window (or any other): the drawings as the register holds them.
    const CaseKey key = caseState().CurrentCaseS05;
    if (!key.isNoKey()) Sou_jirei::LoadCardMapImages(*this, key.name, key.number);
}

void Qv_SO_S05::ZpfRe_Disp() {
    auto& st = caseState();
    // Here a 1 left by another window means that the stored case is newer than the card: it is
    // read again without saving first, and the flag is cleared so that this happens once only.
    if (st.NoSaveBeforeLoadS05 == 1) {
        Sou_jirei::LoadS05();
        st.NoSaveBeforeLoadS05 = 0;
    }
    CalcS05Card();
    timeAdjust(0);
    if (AutoTimeAdjust) ImN_S05_3[4].setForeColor(s05KRed);
}

// Turns an exception into a message and false, so commands can write "if (!saveShown()) return;"
// and leave the typed values on screen. SaveS05 errors go no further than this.
bool Qv_SO_S05::saveShown() {
    try {
        Sou_jirei::SaveS05();
        return true;
    } catch (const std::exception& e) {
        forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
}

void Qv_SO_S05::formQueryUnload(bool& cancel) {
    HidePickList();
    // A failed save keeps the card open with what was typed.
    if (!saveShown()) {
        cancel = true;
        return;
    }
    auto& st = caseState();
    st.CurrentCaseS05 = {};
    // A closed drawings pane is remembered as 0 so that it stays closed next time. The list pane's
    // width is written only while it is open, which keeps the last useful width when it is hidden.
    KELMAR::WriteKelmarIni("Qv_SO_S05", "PanPicWidth", PanPic.visible() ? std::to_string(Spt.paneSizes().at(2)) : "0");
    if (PanLeft.visible()) KELMAR::WriteKelmarIni("Qv_SO_S05", "PanLeftWidth", std::to_string(Spt.paneSizes().at(0)));
    KELMAR::WriteKelmarIni("Qv_SO_S05", "chkZoom", chkZoom.value() ? "1" : "0");
    s05IgnoreErrorsOf([&] {
        core::ClaSpread spd;
        spd.StartObject(Spd);
        spd.SaveColumns("Qv_SO_S05", "Spd");
        spd.EndObject();
    });
}

// The list window names this form as its owner, so it is unloaded and released before control
// returns to the caller.
void Qv_SO_S05::formUnload() {
    if (list_) list_->Unload();
    list_.reset();
    closeToCaller();
}

void Qv_SO_S05::closeToCaller() {
    // The pointers are copied and cleared before the caller is shown, so a repeated call finds no
    // caller and does nothing. Without a caller no window is opened at all.
    forms::Form* caller = caller_;
    forms::Form* back = returnForm_;
    caller_ = nullptr;
    returnForm_ = nullptr;
    if (!caller) return;
    if (auto* master = dynamic_cast<Qv_SO_S01*>(caller)) {
        // The master reopens on its record, in its own series, on the rental row it left.
        master->Disp(back, -1, rentalHandOver().masterLargeFactory);
        return;
    }
    caller->Show();
}

// --- arithmetic ----------------------------------------------------------------------------------

cases::rental::RentalNumbers Qv_SO_S05::numbers() const {
    cases::rental::RentalNumbers v;
    for (int i = 0; i <= 32; ++i) v.n1[i] = ImN_S05_1[i].value();
    for (int i = 0; i <= 5; ++i) v.n3[i] = ImN_S05_3[i].value();
    return v;
}

void Qv_SO_S05::putNumbers(const cases::rental::RentalNumbers& v) {
    // Blocked events keep these writes from running numberChanged for values that were calculated
    // and not typed.
    forms::Form::BlockEvents quiet(*this);
    // Starts at 1 because box 0 is the number of the key, which a calculation must not change.
    // Only boxes that differ are written; an empty box is filled as well, since its value could
    // equal the result while it still shows nothing.
    for (int i = 1; i <= 32; ++i)
        if (ImN_S05_1[i].value() != v.n1[i] || ImN_S05_1[i].isNull()) ImN_S05_1[i].setValue(v.n1[i]);
    for (int i = 0; i <= 5; ++i)
        if (ImN_S05_3[i].value() != v.n3[i] || ImN_S05_3[i].isNull()) ImN_S05_3[i].setValue(v.n3[i]);
}

void Qv_SO_S05::CalcS05Card() {
    // Locking or writing boxes may lead back here through their events; the flag ends such a
    // nested call. It is cleared after the catch, so a failed calculation does not block the next
    // one.
    if (calculating_) return;
    calculating_ = true;
    try {
        cases::rental::RentalNumbers v = numbers();
        // The calculation changes v in place and returns separately what should be visible, so v
        // has to be written back to the boxes afterwards.
        const cases::rental::RentalShown shown = cases::rental::CalcS05Card(v);
        putNumbers(v);
        // Over a contract area the amounts per ㎡ come of their totals: grey, passed by, not typed.
        const bool perArea = v.n1[10] != 0;
        for (int i : {18, 20, 22, 24, 28}) ImN_S05_1[i].setLocked(perArea);
        PanelChin1_S05_1.setVisible(false);
        PanelChin2_S05_1.setVisible(shown.effectiveCandidatePanel);
        // putNumbers blocked the change events, so numberChanged has not refreshed these captions
        // and it is done here.
        updateCorrectedRents();
    } catch (...) {
        // A value that cannot be read counts as 0; the card stays as it is.
    }
    calculating_ = false;
}

void Qv_SO_S05::updateCorrectedRents() {
    auto& e = ImN_S05_3;
    // Row 0 is the effective rent and row 1 the paid rent; both use the same three corrections
    // from boxes 2, 4 and 5. A result of 0 is shown as blank, not as a price.
    for (int r = 0; r < 2; ++r) {
        const double v = cases::rental::CorrectedRent(e[r].value(), e[2].value(), e[4].value(), e[5].value());
        Label2_S05_3[r].setCaption(v == 0 ? std::string() : PRINT_V7::FormatPattern(v, "#,###"));
    }
}

// The kind is matched by its full text, and an unknown one changes nothing. With quiet set no
// question is asked, as for SetChinKoho; otherwise the candidate amount, box 26 for the paid and
// box 27 for the effective rent, is shown for confirmation.
void Qv_SO_S05::AssignRentCandidate(const std::string& kind, bool quiet) {
    cases::rental::RentalNumbers v = numbers();
    if (kind == "支払賃料候補値代入") {
        if (!quiet && forms::MsgBox("候補値 " + s05YenText(v.n1[26]) + "円に確定し、\r\n\r\n月額支払賃料に代入しても良いですか？\r\n\r\n",
                                    forms::vbYesNo | forms::vbInformation) != forms::vbYes)
            return;
    } else if (kind == "支払実質候補値代入") {
        if (!quiet && forms::MsgBox("候補値 " + s05YenText(v.n1[27]) + "円を、\r\n\r\n月額実質賃料に代入しても良いですか？\r\n\r\n",
                                    forms::vbYesNo | forms::vbInformation) != forms::vbYes)
            return;
    } else {
        return;
    }
    cases::rental::AssignRentCandidate(v, kind);
    putNumbers(v);
    // The assigned rent is an input for other figures on the card, so everything is worked out
    // again from the boxes just written.
    CalcS05Card();
}

void Qv_SO_S05::SetChinKoho(const std::string& kind) {
    AssignRentCandidate(kind, true);
    CalcS05Card();
}

void Qv_SO_S05::CheckTotiShubetu() {
    auto& st = caseState();
    // During a load, texts and codes arrive one after the other, so a check in between would judge
    // a mixed state.
    if (CaseCardLoading()) return;
    int result = 0;
    // Without a key the result stays 0, which also removes a warning left by the previous case. A
    // blank box passes an empty code, so a code still kept from an earlier word is not judged.
    if (!st.CurrentCaseS05.isNoKey()) {
        std::string code;
        if (!s05TrimRight(ImT_S05_1[12].text()).empty()) {
            code = text::FixedDecimals(st.TextCodesS05(12, 1), 0);
        }
        result = KELMAR::CheckLandKindCode(code, "賃貸");
    }
    if (result != 0) {
        MsgPanel_S05_1[5].setCaption("←" + KELMAR::LandKindErrorText(result));
        MsgPanel_S05_1[5].setVisible(true);
        MsgPanel_S05_1[6].setBackColor(s05KRed);
        MsgPanel_S05_1[6].setForeColor(0xFFFFFF);
    } else {
        MsgPanel_S05_1[5].setVisible(false);
        MsgPanel_S05_1[6].setBackColor(s05KButtonFace);
        MsgPanel_S05_1[6].setForeColor(0);
    }
}

// True only while the user can be the one making a change: the form is visible and neither the
// card nor the form is being loaded. The change handlers use it to tell typing from values set by
// a load.
bool Qv_SO_S05::active() const { return isVisible() && !CaseCardLoading() && !isLoading(); }

// Mode 1 is passed only where a date or rate has been changed and AutoTimeAdjust is on; opening a
// case and stepping through cases pass 0. Errors are dropped, so an incomplete date does not
// interrupt typing.
void Qv_SO_S05::timeAdjust(int mode) {
    try {
        Sou_jirei::CalcJitenSyuusei(const_cast<Qv_SO_S05&>(*this), mode, 0);
    } catch (...) {
    }
}

// --- sections, panes, key tools ------------------------------------------------------------------

void Qv_SO_S05::ShowSection(int n) {
    if (n < 0 || n > 2) return;
    HidePickList();
    section_ = n;
    const forms::Color bar = large_ == 1 ? s05KGreen : s05KPurple;
    for (int i = 0; i < 3; ++i) {
        MenuButton[i].setBackColor(i == n ? bar : s05KButtonFace);
        MenuButton[i].setForeColor(i == n ? forms::Color(0xFFFFFF) : forms::Color(0));
    }
    s05IgnoreErrorsOf([&] { SSScrollMain.ScrollToControl(SSPanel_S05[n]); });
}

void Qv_SO_S05::updateKeyTools() {
    // The drawing window, once it exists, works on a case with a key.
    const bool key = !s05TrimRight(ImT_S05_1[0].text()).empty() || ImN_S05_1[0].value() != 0;
    SSActiveToolBars1.setToolEnabled("ID_図面設定", key && KAN_MAP::Available());
}

// The callers use three kinds of width: -1 from the close button, 0 from the drawings tool and the
// zoom box, and the saved width at activation.
void Qv_SO_S05::showPicPane(int width) { Sou_jirei::ShowPicturePane(*this, width, chkZoom.value() != 0); }

// Brings the left pane in line with the list and is called after whatever changes the rows. With
// rows and a pane already open nothing changes, so a width set by hand survives a new search.
void Qv_SO_S05::updateListPane() {
    if (Spd.MaxRows() > 0) {
        if (!PanLeft.visible()) {
            // When this option is 1 the pane stays closed and the show tool is offered instead.
            // Exactly one of the two tools is visible while there are rows, and neither when the
            // list is empty.
            const bool hideList = core::fileSettings().Set01Options[55] == 1;
            SSActiveToolBars1.setToolVisible("ID_一覧表示", hideList);
            SSActiveToolBars1.setToolVisible("ID_一覧非表示", !hideList);
            if (!hideList) {
                const int saved = QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_S05", "PanLeftWidth"));
                Spt.setPaneVisible(0, true);
                Spt.setPaneSize(0, saved > 0 ? saved : 3600);
                PanLeft.setVisible(true);
            }
        }
        return;
    }
    HidePickList();
    SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
    SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    Spt.setPaneVisible(0, false);
    PanLeft.setVisible(false);
}

// With save set, the card is stored first and a case from the result is always loaded if there is
// one; without it only a row matching the card's key is loaded. The second form serves commands
// that have just emptied or replaced the card.
void Qv_SO_S05::ZpfSearchReDisp(bool save, const std::string& methodIn) {
    searched_ = true;
    // Both texts are taken before saving and extracting and put back at the end, so nothing done
    // in between can change what the user searched for.
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    if (save) saveShown();
    std::string method = methodIn;
    // A method other than those tested below, including an empty setting, runs no extraction and
    // leaves the rows in the grid as they were.
    if (method.empty()) method = KELMAR::ReadKelmarIni("賃貸_検索", "検索方法");
    const bool drawing = Spd.ReDraw();
    Spd.setReDraw(false);
    KAN_JireiIchiran::pu_ReDisp_Ini(Sou_jirei::GetSoFilePath("S05.MDB"), "賃貸", 0);
    if (method == "0" || method == "1") {
        KAN_JireiIchiran::KanriBangou_Kensaku(kanri, Spd, 0);
        KAN_JireiIchiran::PrintSyozai_Close();
    } else if (method == "2") {
        KAN_JireiIchiran::Jirei_Kensaku_S05(vaSpread2, Spd);
    } else if (method == "3") {
        KAN_JireiIchiran::Jirei_Kensaku_Shubetu(Spd);
    } else if (method == "4") {
        KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(Spd);
    } else if (method == "7") {
        KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
    }
    // Shared locations keep the extraction's own order (by city, location and number).
    if (Spd.MaxRows() > 0 && method != "4") {
        forms::BusyPointer busy;
        KAN_JireiIchiran::ZpfSpdSort(Spd, search, "賃貸");
    }
    int found = 0;
    const std::string name = ImT_S05_1[0].text();
    const std::string number = ImN_S05_1[0].text();
    // The card's case is looked for by name and by the number as shown, with blanks trimmed on
    // both sides, because the grid holds text. The loop ends at the first match.
    for (int r = 1; r <= Spd.MaxRows() && found == 0; ++r)
        if (s05TrimRight(Spd.GetText(2, r)) == s05TrimRight(name) && s05TrimBoth(Spd.GetText(3, r)) == s05TrimBoth(number)) found = r;
    // After a normal search the first row stands in when the card's case is not in the result.
    // Without save, found stays 0, and loadListRow then loads nothing, so an emptied card stays
    // empty.
    if (found == 0 && save && Spd.MaxRows() > 0) found = 1;
    loadListRow(found);
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
    Spd.setReDraw(drawing);
    updateListPane();
}

// Stops when the save fails, since the list window may put another case on the card. Afterwards
// the card is recalculated, or read again if the list asked for that, and the left pane follows
// the rows.
void Qv_SO_S05::OpenCaseList() {
    if (!KAN_JireiIchiran::Available() || !saveShown()) return;
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    core::openFile().CurrentMdbPath = path;
    KAN_JireiIchiran::Disp(*this, "賃貸", path, ImT_S05_1[0].text(), true, 0);
    ZpfRe_Disp();
    updateListPane();
}

// Unlike loadKey this lets a load error pass to its caller, which has to report it.
void Qv_SO_S05::LoadListCase(const std::string& name, double number) {
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_S05_1[0].setText(name);
        ImN_S05_1[0].setValue(number);
    }
    Sou_jirei::LoadS05(std::nullopt);
}

void Qv_SO_S05::loadListRow(int r) {
    // A row outside the list only moves the active cell, with a negative number treated as 0; the
    // card and its key are not touched. This is the path a search without a match takes.
    if (r < 1 || r > Spd.MaxRows()) {
        loadingRow_ = true;
        Spd.setActiveCell(2, r < 0 ? 0 : r);
        loadingRow_ = false;
        return;
    }
    loadingRow_ = true;
    {
        // Name and number must both be in place before the load; with events blocked no handler
        // sees the new name beside the old number. Number text that does not start with digits is
        // read as 0.
        forms::Form::BlockEvents quiet(*this);
        ImT_S05_1[0].setText(s05TrimRight(Spd.GetText(2, r)));
        ImN_S05_1[0].setValue(std::atof(Spd.GetText(3, r).c_str()));
    }
    // Cleared so that the load stores the case being left before it reads the new one, even if
    // some window had asked for a load without saving.
    caseState().NoSaveBeforeLoadS05 = 0;
    loadKey();
    Spd.setActiveCell(2, r);
    loadingRow_ = false;
}

// --- commands ------------------------------------------------------------------------------------

void Qv_SO_S05::loadKey() {
    try {
        Sou_jirei::LoadS05();
    } catch (const std::exception& e) {
        forms::MsgBox("呼び出せませんでした。" + forms::errorWords(e), forms::vbExclamation);
    }
    updateKeyTools();
}

// Direction 1 is back and 2 is forward. With rows in the list the step follows the list: on row 10
// of 10 a 2 gives the message, on row 9 it loads row 10. Without rows the direction is handed to
// the load, which finds the neighbouring case in the file.
void Qv_SO_S05::step(int direction) {
    const int rows = Spd.MaxRows();
    if (rows > 0) {
        const int r = Spd.ActiveRow();
        if (direction == 1 && r <= 1) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
        } else if (direction == 2 && r >= rows) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
        } else {
            loadListRow(direction == 1 ? r - 1 : r + 1);
        }
    } else {
        try {
            Sou_jirei::LoadS05(direction);
        } catch (const std::exception& e) {
            forms::MsgBox("呼び出せませんでした。" + forms::errorWords(e), forms::vbExclamation);
        }
    }
    HidePickList();
    timeAdjust(0);
    // The section button has no pick list, so putting the focus there keeps a list from opening
    // over the new case.
    QvGlobal::FocusControl(*this, MenuButton[0]);
    updateKeyTools();
}

// Does not save; callers that want to keep the card call saveShown first. The key boxes and
// CurrentCaseS05 are both emptied, because a key left in either one could tie the blank card to a
// stored case.
void Qv_SO_S05::clearCard() {
    auto& st = caseState();
    {
        forms::Form::BlockEvents quiet(*this);
        ImT_S05_1[0].setText("");
        ImN_S05_1[0].setValue(0.0);
    }
    st.CurrentCaseS05 = {};
    Sou_jirei::ClearS05Card();
    Sou_jirei::SetCardTitle(*this);
    updateKeyTools();
}

void Qv_SO_S05::deleteCase() {
    // Deletes the case that was loaded, not what currently stands in the key boxes, so a key typed
    // over but not yet loaded is not the one removed. With no case loaded nothing happens.
    const CaseKey key = caseState().CurrentCaseS05;
    if (key.isNoKey()) return;
    if (forms::MsgBox("この事例を削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    try {
        // The key is bound as a value: a name with an apostrophe deletes exactly its own rows.
        Sou_jirei::DeleteChintaiCase(Sou_jirei::GetSoFilePath("S05.MDB"), key.name, key.number);
    } catch (const std::exception& e) {
        forms::MsgBox("削除できませんでした。" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    // The card is emptied first, so the search re-selects nothing; a list kept as it was (no stored
    // search method) loses the deleted case's row, which could never load again.
    clearCard();
    if (searched_) ZpfSearchReDisp(false, "");
    KELMAR::DropListRows(Spd, key.name, key.number);
    updateListPane();
    QvGlobal::FocusControl(*this, ImT_S05_1[0]);
    // The next case to show is the one now standing at the same row, held within the list: active
    // row 5 with 4 rows left gives row 4. With no active row the first one is loaded.
    if (Spd.MaxRows() > 0) loadListRow(Spd.ActiveRow() >= 1 ? std::min(Spd.ActiveRow(), Spd.MaxRows()) : 1);
}

// Commands arrive by tool id from the menus and the toolbar alike. The pick list is closed first
// because it belongs to a field that the command may change or hide. After commands that can alter
// stored cases, the list is searched again only if a search had been made since loading.
void Qv_SO_S05::ToolCommand(const std::string& id) {
    HidePickList();
    if (id == "ID_前の事例") step(1);
    else if (id == "ID_次の事例") step(2);
    else if (id == "ID_保存") {
        // Stored first, a failure said as one (not as a failed load); then read back as stored.
        if (!saveShown()) return;
        loadKey();
        QvGlobal::FocusControl(*this, ImT_S05_1[0]);
    } else if (id == "ID_終了") {
        // Saving is left to formQueryUnload, which can also refuse to close.
        Unload();
    } else if (id == "ID_印刷") {
        // The case is stored (and re-read) first, so the pages show what is saved under its key.
        loadKey();
        ShowRentalCardPrint(*this);
        caseState().NoSaveBeforeLoadS05 = 0;
    } else if (id == "ID_クリア") {
        if (forms::MsgBox("画面をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
            // What is on the card is kept under its key before the card is emptied.
            if (!saveShown()) return;
            clearCard();
        }
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_ﾃﾞｰﾀ削除") {
        deleteCase();
    } else if (id == "ID_管理・事例番号置換") {
        // The case is kept under its key and the card emptied: its key may be the one that changes.
        if (!saveShown()) return;
        clearCard();
        {
            KAN_JireiKeyChange dialog;  // loaded while this card is the active window: the rental kind
            dialog.Load();
            dialog.Disp(false, "");
            // The dialog is unloaded and destroyed at the end of this block, before the search
            // below reads the changed keys.
            KELMAR::UnloadQuietly(dialog);
        }
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_FD復元" || id == "ID_MerovinZip読込") {
        // What is on the card is kept under its key before a restore can replace it.
        if (!saveShown()) return;
        core::openFile().CurrentSheetName = name();
        SO_TXT_REST_Zip::Disp(0, id == "ID_MerovinZip読込" ? 1 : 0);
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_BrontalZip読込" || id == "ID_BrontalシステムのＦＤ復元") {
        if (!SO_KAN_REST_Zip::Available() || !saveShown()) return;
        core::openFile().CurrentSheetName = name();
        SO_KAN_REST_Zip::Disp(name(), id == "ID_BrontalZip読込" ? 1 : 0);
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_データ授受" || id == "ID_データ授受公示" || id == "ID_データ授受調査") {
        if (!KAN_WizCRD::Available() || !saveShown()) return;
        // The last number tells the exchange dialog which command opened it: 4 for 公示, 5 for 調査
        // and 1 for the plain one.
        KAN_WizCRD::Disp(name(), "賃貸", 0, id == "ID_データ授受公示" ? 4 : id == "ID_データ授受調査" ? 5 : 1);
        if (searched_) ZpfSearchReDisp(false, "");
    } else if (id == "ID_埼玉SFKK") {
        sfkk_->Disp();
    } else if (id == "ID_一覧表示") {
        // Uses the width saved at an earlier closing, or 3600 when none is stored, and then swaps
        // the two tools so that the other command is on offer.
        const int saved = QvGlobal::LeadingInt(KELMAR::ReadKelmarIni("Qv_SO_S05", "PanLeftWidth"));
        Spt.setPaneVisible(0, true);
        Spt.setPaneSize(0, saved > 0 ? saved : 3600);
        PanLeft.setVisible(true);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", false);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", true);
    } else if (id == "ID_一覧非表示") {
        Spt.setPaneVisible(0, false);
        PanLeft.setVisible(false);
        SSActiveToolBars1.setToolVisible("ID_一覧表示", true);
        SSActiveToolBars1.setToolVisible("ID_一覧非表示", false);
    } else if (id == "ID_図面パネル") {
        showPicPane(0);
    } else if (id == "ID_図面設定") {
        if (!KAN_MAP::Available() || !saveShown()) return;
        KAN_MAP::Disp(*this, ImT_S05_1[0].text(), static_cast<long>(ImN_S05_1[0].value()));
        // The card is only hidden, not unloaded, so its state is kept; formActivate reads the
        // drawings again when it is shown next.
        Hide();
    }
}

// --- worksheets ----------------------------------------------------------------------------------

void Qv_SO_S05::openYieldTable() {
    SO_CHIN3Mst table;
    table.Load();
    // Only a confirmed choice on a real row is taken: column 3 becomes the yield and column 4 the
    // amortisation years, and the card is recalculated. The grid is read before Unload, while the
    // table still exists.
    if (table.Disp(this) && table.vaSpread1.ActiveRow() > 0) {
        const int r = table.vaSpread1.ActiveRow();
        ImN_S05_1[15].setValue(std::atof(table.vaSpread1.GetText(3, r).c_str()));
        ImN_S05_1[16].setValue(std::atof(table.vaSpread1.GetText(4, r).c_str()));
        CalcS05Card();
    }
    table.Unload();
}

void Qv_SO_S05::openRentWorksheet() {
    core::openFile().CurrentSheetName = "Qv_SO_S05";
    KAN_CHINTAI sheet;
    // The sheet gets its card before it is loaded. It is a local object, so it has to be shown
    // modally: the function may not return while the sheet is open. It may also close itself,
    // hence the isLoaded test.
    sheet.setCard(this);
    sheet.Load();
    sheet.Show(true);
    if (sheet.isLoaded()) sheet.Unload();
    CalcS05Card();
}

void Qv_SO_S05::openTimeTable() {
    auto& in = core::timeAdjustment();
    in.MonthlyRate = ImN_S05_3[3].value();
    // The typed era year plus the era's base year gives the western year, so 2018 + 5 is handed
    // over as 2023.
    in.TransactionYear = ImN_S05_1[11].value() + s05EraCode(1, 17, ImT_S05_1[17].text());
    in.TransactionMonth = ImN_S05_1[12].value();
    in.TransactionDay = ImN_S05_1[13].value();
    in.ValuationYear = ImN_S05_1[1].value() + s05EraCode(1, 1, ImT_S05_1[1].text());
    // The card has only a year for the price date, so 1 January of that year is used.
    in.ValuationMonth = 1;
    in.ValuationDay = 1;
    core::openFile().CurrentSheetName = "Qv_SO_S05";
    // Recalculates only when the dialog reports a result; after a cancel the card stays as it was.
    if (SO_JITEN::Disp()) CalcS05Card();
}

// --- pick lists, Enter, double-clicks, changes ----------------------------------------------------

forms::Control* Qv_SO_S05::control(const Ref& r) {
    switch (r.array) {
    case 'a': return ImT_S05_1.exists(r.index) ? &ImT_S05_1[r.index] : nullptr;
    case 'b': return ImN_S05_1.exists(r.index) ? &ImN_S05_1[r.index] : nullptr;
    case 'c': return ImT_S05_2.exists(r.index) ? &ImT_S05_2[r.index] : nullptr;
    case 'd': return ImN_S05_2.exists(r.index) ? &ImN_S05_2[r.index] : nullptr;
    case 'e': return ImN_S05_3.exists(r.index) ? &ImN_S05_3[r.index] : nullptr;
    case 'm': return MenuButton.exists(r.index) ? &MenuButton[r.index] : nullptr;
    default: return nullptr;
    }
}

// A field that does not exist counts as hidden too, which brings targetOf into its loop, where the
// end of an array is recognised.
bool Qv_SO_S05::hidden(const Ref& r) const {
    auto* c = const_cast<Qv_SO_S05*>(this)->control(r);
    return !c || !c->visible() || c->locked();
}

// Only a table lookup; it does not ask whether the target exists, is visible or can be typed into.
// That is the work of targetOf.
Qv_SO_S05::Ref Qv_SO_S05::nextOf(const Ref& r) const {
    const auto& m = s05EnterExceptions();
    auto it = m.find({r.array, r.index});
    if (it != m.end()) return {it->second.first, it->second.second};
    return {r.array, r.index + 1};
}

void Qv_SO_S05::focusOn(const Ref& to) {
    if (to.array == 'm') {
        QvGlobal::FocusControl(*this, MenuButton[to.index]);
        return;
    }
    if (auto* c = control(to)) QvGlobal::FocusControl(*this, *c);
}

// With a contract area entered, the figures per ㎡ are locked: from b19 the next field b20 is
// passed over and its own entry leads to a30. A section button always ends the search, and the
// limit of 40 steps keeps a loop of hidden fields in the table from running forever.
Qv_SO_S05::Ref Qv_SO_S05::targetOf(const Ref& from) const {
    Ref to = nextOf(from);
    // Hidden and computed fields are passed over along their own order.
    for (int guard = 0; guard < 40 && to.array != 'm' && hidden(to); ++guard) {
        if (!const_cast<Qv_SO_S05*>(this)->control(to)) {
            // Past the end of an array the way goes to the next section's button: from a or b to
            // button 1, from c or d to button 2, and from e round to button 0.
            to = {'m', from.array == 'e' ? 0 : from.array >= 'c' ? 2 : 1};
            break;
        }
        to = nextOf(to);
    }
    return to;
}

void Qv_SO_S05::moveOn(const Ref& from) { focusOn(targetOf(from)); }

// Where Enter goes from a field, looked up only (Tab goes the same way).
forms::Control* Qv_SO_S05::enterTarget(const forms::Control& from) const {
    static const std::pair<const char*, char> kArrays[] = {
        {"ImT_S05_1", 'a'}, {"ImN_S05_1", 'b'}, {"ImT_S05_2", 'c'}, {"ImN_S05_2", 'd'}, {"ImN_S05_3", 'e'}};
    for (const auto& [name, array] : kArrays)
        if (from.name() == name) return const_cast<Qv_SO_S05*>(this)->control(targetOf({array, from.index()}));
    // From a section's button on into the section (Enter on the button brings it to the top).
    if (from.name() == "MenuButton" && SSPanel_S05.exists(from.index())) return firstTypingFieldIn(SSPanel_S05[from.index()]);
    return nullptr;
}

void Qv_SO_S05::enter(const Ref& r, int& key) {
    if (key != 13) return;
    // Setting the key to 0 marks Enter as used, so it is not handled a second time elsewhere.
    key = 0;
    // Recalculated before the move, because the result decides which boxes are locked: a contract
    // area just typed must already lock the figures per ㎡ when targetOf looks for the next field.
    if (r.array == 'b' || r.array == 'e') CalcS05Card();
    // Enter on the number completes the key, so the case is loaded before the focus moves on to
    // the price date.
    if (r.array == 'b' && r.index == 0) {
        loadKey();
        moveOn(r);
        return;
    }
    // Stays on the field and opens the list of postal codes instead; picking a row there moves the
    // focus to 所在地.
    if (r.array == 'a' && r.index == 6) {
        openPostalList();
        return;
    }
    moveOn(r);
}

// Also forgets which field the list belonged to, so code that still needs the group or owner has
// to copy them beforehand.
void Qv_SO_S05::HidePickList() {
    owner1_ = owner2_ = -1;
    listGroup_ = 0;
    if (list_ && list_->isLoaded()) {
        list_->Hide();
        list_->setCaption("");
    }
}

void Qv_SO_S05::gotFocus(const Ref& r) {
    const int group = r.array == 'a' || r.array == 'b' ? 1 : 2;
    const int owner = r.array == 'b' || r.array == 'd' ? r.index + 100 : r.index;
    int& current = group == 1 ? owner1_ : owner2_;
    // The list is already open for this field, for instance when the focus comes back to it;
    // opening it again would lose the position in the list.
    if (listGroup_ == group && current == owner) return;
    if (!s05FindPick(group, owner)) {
        HidePickList();
        return;
    }
    openList(group, owner);
}

void Qv_SO_S05::openList(int group, int owner) {
    const s05Pick* p = s05FindPick(group, owner);
    if (!p || !list_) return;
    // Closing resets the group and both owners, so it has to come before they are set for the new
    // field.
    HidePickList();
    listGroup_ = group;
    (group == 1 ? owner1_ : owner2_) = owner;
    const double pref = ImN_S05_1[2].value();
    const std::string path = s05FolderFile(p->folder, p->file, pref);
    core::openFile().CurrentMdbPath = path;
    list_->List1.setBackColor(p->navy ? s05KNavy : s05KTeal);
    double bunkakai = 0;
    // The appraiser list also receives the code kept for 分科会, box 4 of the first section; the
    // other lists receive 0.
    if (group == 1 && owner == 3) bunkakai = RentalCodeValues()(4, 1);
    try {
        list_->GET_MST(path, p->kind, p->width, "Qv_SO_S05", true, 0, bunkakai);
    } catch (...) {
        // A missing list leaves the field as it is.
        return;
    }
    // Marks the default appraiser only while the box is blank, by comparing the first 20 bytes of
    // the rows, trimmed. The text is not written until the user confirms the row.
    if (group == 1 && owner == 3 && s05TrimRight(ImT_S05_1[3].text()).empty()) {
        const std::string name = s05TrimRight(core::openFile().DefaultAppraiserName);
        if (!name.empty())
            for (int i = 0; i < list_->List1.ListCount(); ++i)
                if (s05TrimRight(QvGlobal::MidBytesWholeChars(list_->List1.List(i), 1, 20)) == name) {
                    list_->Preselect(i);
                    break;
                }
    }
    // The prefecture list is taken to run in code order from 1, so code 11 stands at position 10.
    // A default code of 0, or one beyond the list, marks nothing.
    if (group == 1 && owner == 102 && ImN_S05_1[2].value() == 0) {
        const int pc = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
        if (pc > 0 && pc - 1 < list_->List1.ListCount()) list_->Preselect(pc - 1);
    }
}

void Qv_SO_S05::openPostalList() {
    HidePickList();
    if (!list_) return;
    // The group and owner are set by hand because the search text box has no row in s05KPicks;
    // pr_fmListBox_ListEnter recognises owner 6 before it looks there.
    listGroup_ = 1;
    owner1_ = 6;
    const masters::PickerFill fill =
        KELMAR::ShowPostalCodeList(ImN_S05_1[2].value(), ImN_S05_1[3].value(), s05TrimRight(ImT_S05_1[6].text()));
    list_->List1.Clear();
    for (const std::string& r : fill.rows) list_->AddItem(r);
    // With no rows the list is closed again, which also resets the owner set above.
    if (!fill.visible || fill.rows.empty()) {
        HidePickList();
        return;
    }
    list_->ShowForm(true, 0);
}

void Qv_SO_S05::pr_fmListBox_ListEnter(const std::string& line) {
    auto& codes = RentalCodeValues();
    // Copied at once, since HidePickList below resets them.
    const int group = listGroup_;
    const int owner = group == 1 ? owner1_ : owner2_;
    if (group == 1 && owner == 6) {
        // Postal code: the first seven bytes, its number, and the address into 所在地.
        const std::string code = QvGlobal::MidBytesWholeChars(line, 1, 7);
        ImT_S05_1[7].setText(code);
        codes(7, 1) = std::atof(code.c_str());
        HidePickList();
        Sou_jirei::SetShozaiFromList(&ImT_S05_1[8], line);
        QvGlobal::FocusControl(*this, ImT_S05_1[8]);
        return;
    }
    const s05Pick* p = s05FindPick(group, owner);
    if (!p) {
        HidePickList();
        return;
    }
    if (p->take == -1) {
        // Prefecture and city are number boxes and take the code alone: owner 102 becomes
        // ImN_S05_1[2]. Setting it runs numberChanged, which looks up the city's name.
        forms::NumberBox& box = group == 1 ? ImN_S05_1[owner - 100] : ImN_S05_2[owner - 100];
        box.setValue(masters::rowCode(line));
    } else {
        forms::TextBox& box = group == 1 ? ImT_S05_1[owner] : ImT_S05_2[owner];
        box.setText(s05PickedText(*p, line));
        if (p->code) codes(owner, group) = s05PickedCode(*p, line);
    }
    HidePickList();
    if (group == 1 && (owner == 1 || owner == 17) && !CaseCardLoading()) timeAdjust(AutoTimeAdjust ? 1 : 0);
    // The change event of setText came before the picked code was kept, so the land kind is
    // checked again now that both belong together.
    if (group == 1 && owner == 12) CheckTotiShubetu();
    // Goes to the field named in the pick's own row, not through targetOf, so hidden or locked
    // fields are not passed over here and the row must name a usable one.
    focusOn({p->nextArray, p->nextIndex});
}

void Qv_SO_S05::doubleClick(const Ref& r) {
    auto& codes = RentalCodeValues();
    if (r.array == 'e') {
        if (r.index == 3 || r.index == 4) openTimeTable();
        return;
    }
    if (r.array == 'b') {
        // Fills in the current era year, only while the box is 0, so a year already typed is not
        // replaced.
        if (r.index == 1 && ImN_S05_1[1].value() == 0) {
            const std::time_t t = std::time(nullptr);
            char today[16];
            std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&t));
            ImN_S05_1[1].setValue(std::atof(KELMAR::FormatEraDate(today, "ee").c_str()));
        } else if (r.index == 2 || r.index == 3) {
            // Emptied before the list opens; with the prefecture at 0, openList can mark the
            // default prefecture in it.
            ImN_S05_1[r.index].setValue(0.0);
            openList(1, r.index + 100);
        }
        return;
    }
    const int group = r.array == 'a' ? 1 : 2;
    forms::TextBox& box = group == 1 ? ImT_S05_1[r.index] : ImT_S05_2[r.index];
    // Extendable masters: the typed word is registered once.
    static const std::map<std::pair<int, int>, std::pair<const char*, int>> kMasters = {
        {{1, 2}, {"MST_009.MDB", 20}}, {{1, 8}, {"MST_014.MDB", 60}}, {{1, 11}, {"MST_018.MDB", 30}},
        {{1, 16}, {"MST_066.MDB", 16}}, {{1, 29}, {"MST_067.MDB", 18}}, {{2, 0}, {"MST_068.MDB", 36}},
        {{2, 8}, {"MST_021.MDB", 20}}, {{2, 9}, {"MST_022.MDB", 20}}, {{2, 11}, {"MST_023.MDB", 20}}};
    if (auto it = kMasters.find({group, r.index}); it != kMasters.end()) {
        // AddToCurrentMaster works on the file named here, so the path has to be set before the
        // call. The list is opened again afterwards to show the word just registered.
        core::openFile().CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + it->second.first;
        KELMAR::AddToCurrentMaster(it->second.second, s05TrimRight(box.text()));
        openList(group, r.index);
        return;
    }
    const s05Pick* p = s05FindPick(group, r.index);
    if (p && p->code) {
        // For a list of fixed words the double-click means choosing anew: the text and its code
        // are both cleared, so no code stays behind without its word.
        box.setText("");
        codes(r.index, group) = 0;
        openList(group, r.index);
        if (group == 1 && (r.index == 1 || r.index == 17) && active()) timeAdjust(AutoTimeAdjust ? 1 : 0);
        if (group == 1 && r.index == 12) CheckTotiShubetu();
        return;
    }
    if (list_ && list_->isVisible()) gotFocus(r);
}

void Qv_SO_S05::textChanged(int group, int index) {
    // A word typed into a coded box keeps the code a pick of it would (a pick sets its own code
    // after this), so that the case holds what its words mean - and what the public format brings
    // back for them. Only the user's own change: a loaded card keeps its stored codes.
    if (active()) {
        const s05Pick* p = s05FindPick(group, index);
        if ((p && p->code && p->take >= 0) || (group == 1 && index == 7)) {
            forms::TextBox& box = group == 1 ? ImT_S05_1[index] : ImT_S05_2[index];
            RentalCodeValues()(index, group) = s05TypedCode(p, index, box.text(), ImN_S05_1[2].value());
        }
    }
    if (group == 1) {
        switch (index) {
        case 0: {
            MsgPanelKanriNo[0].setVisible(false);
            // The limit is 20 bytes, which is ten full-width characters; eleven give 22 bytes and
            // bring up the message. The text itself is not cut here.
            const std::string msg = KELMAR::CheckByteLength(s05TrimRight(ImT_S05_1[0].text()), 20);
            if (!msg.empty()) {
                MsgPanelKanriNo[0].setCaption(msg);
                MsgPanelKanriNo[0].setVisible(true);
            }
            updateKeyTools();
            return;
        }
        case 2: Sou_jirei::SetCardTitle(*this); return;
        // The address is copied into the extra-items dialog at each change, also during a load, so
        // both always show the same one.
        case 8: sfkk_->ImText1[6].setText(ImT_S05_1[8].text()); return;
        case 12: CheckTotiShubetu(); return;
        case 28:
            // With no special circumstances there is nothing to correct, so the rate is set to 0
            // and the card recalculated.
            if (s05TrimBoth(ImT_S05_1[28].text()) == "無") {
                ImN_S05_1[25].setValue(0.0);
                CalcS05Card();
            }
            return;
        case 1:
        case 17:
            if (active()) timeAdjust(AutoTimeAdjust ? 1 : 0);
            return;
        default: return;
        }
    }
    // An unknown building date cannot have a year or month, so both are set to 0.
    if (group == 2 && index == 4 && s05TrimBoth(ImT_S05_2[4].text()) == "不詳") {
        ImN_S05_2[3].setValue(0.0);
        ImN_S05_2[4].setValue(0.0);
    }
}

void Qv_SO_S05::numberChanged(int group, int index) {
    if (group == 1) {
        if (index == 0) updateKeyTools();
        if (index == 2 || index == 3) {
            // The name of prefecture and city is looked up at each change of either code; a pair
            // that cannot be found leaves the label blank instead of showing the previous city.
            try {
                SikuName_S05_1.setCaption(PRINT_V7::GetMasterPrintText(1, static_cast<int>(ImN_S05_1[2].value()),
                                                                       static_cast<long>(ImN_S05_1[3].value()), ""));
            } catch (...) {
                SikuName_S05_1.setCaption("");
            }
        }
        if (index == 4) Sou_jirei::SetCardTitle(*this);
        // These are the price year and the year, month and day of the rental date, on which the
        // time adjustment depends. Values set by a load are left out through active().
        if ((index == 1 || (index >= 11 && index <= 13)) && active()) timeAdjust(AutoTimeAdjust ? 1 : 0);
        return;
    }
    if (index == 3 && active()) timeAdjust(AutoTimeAdjust ? 1 : 0);
    // Reached for the boxes of the third section, all of which can affect the corrected rents, so
    // the captions follow while typing and not only after leaving the box.
    updateCorrectedRents();
}

// --- openers -------------------------------------------------------------------------------------

Qv_SO_S05& rentalCardScreen() { return dynamic_cast<Qv_SO_S05&>(cases::rentalCard().cardForm()); }

void OpenRentalCardFromMenu(forms::Form* menu, int largeLand) {
    // The key is cleared first, because Disp opens whatever case CurrentCaseS05 names; from the
    // menu the card therefore starts without one.
    caseState().CurrentCaseS05 = {};
    rentalHandOver().S05OpenMode = 0;
    rentalCardScreen().Disp(menu, nullptr, largeLand);
}

}  // namespace cases::ui

namespace Qv_SO_S05 {
void SetChinKoho(const std::string& kind) {
    auto& card = cases::rentalCard();
    // Uses the pointer form of the cast, so the call does nothing when the card form is another
    // kind of form.
    if (auto* screen = dynamic_cast<cases::ui::Qv_SO_S05*>(&card.cardForm())) screen->SetChinKoho(kind);
}
}  // namespace Qv_SO_S05
