/*
 * Drives the income pages: it copies figures from an adopted direct-method master or indirect case
 * into numbered boxes, runs the twin's arithmetic over them and writes the results back. Loading,
 * picking from a list and clearing share one pattern: settle the case key in its boxes, copy the
 * figures, calculate, then set the locks. The key boxes are the page's own state, while the shared
 * hand-over record carries keys and picked flags to and from the card and list windows.
 * Programmatic changes are made under BlockEvents, so that filling boxes does not set off the
 * handlers meant for the user.
 */
#include "sheets/income_page.h"

#include <set>

#include "cases/income_master_sync.h"
#include "cases/ui/income_cards.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/sheet_handover.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/ui/frmListBox.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "sheets/income_case_lists.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace sheets {

namespace {

// Marks the shared pick list as holding direct-method masters. openDirectList sets it as the pick
// target, and pageListEnter turns away lines that arrive for another target.
constexpr int kDirectList = 1000;
constexpr const char* kDirectMaster = "収益直接事例マスタ";

// Reads the stored method as option index plus one: 1 is 直接法, 2 is 間接法, 3 is 算定不可能. A missing or
// null entry reads 0, which matches none of them, so callers need no separate test for an unset
// method.
double headMethod(const store::PageValues& v) {
    auto it = v.head.find("算定方法");
    return it == v.head.end() || it->second.isNull() ? 0 : it->second.toDouble();
}

}  // namespace

// The base class is initialised before twin_, so twin.traits is read before the twin is moved
// from. After that only twin_ may be used. The shared controls must exist before the twin's layout
// runs, because the layout places them, and finishWindow comes last, when the controls and their
// key locks are in place.
IncomePage::IncomePage(IncomeTwin twin) : SheetPage(twin.traits), twin_(std::move(twin)) {
    buildControls();
    if (twin_.layout) twin_.layout(*this);
    // The land-residual pages' direct-method key is page 2's, taken again at every load: shown,
    // never typed (a key typed here would be gone at the next showing).
    if (twin_.followsPage)
        for (forms::Control* key : {static_cast<forms::Control*>(&ImText1[1]), static_cast<forms::Control*>(&ImNumber1[1])}) {
            key->setLocked(true);
            key->setTabStop(false);
        }
    finishWindow();
}

IncomePage::~IncomePage() = default;

// Adds box i to ImNumber1 under the given parent and hands it back, so that a layout can go on
// setting it up. The index matters beyond the layout: the twin's master rows, clear ranges, locks
// and arithmetic refer to the box by this number.
forms::NumberBox& IncomePage::numberBox(int i, const char* format, forms::Control& parent) {
    auto& b = ImNumber1.add(i);
    b.setFormat(format);
    b.setParent(&parent);
    return b;
}

void IncomePage::buildReasons(forms::Panel& reasons) {
    CSCmdBtn1[0].setParent(&reasons);
    CSCmdBtn1[3].setParent(&reasons);
    Label4.add(1).setCaption("■収益還元法が適用できない場合その理由");
    Label4[1].setParent(&reasons);
    FontCheck.setParent(&reasons);
    for (int i = 0; i < 2; ++i) {
        MsgPanel.add(i).setParent(&reasons);
        MsgPanel[i].setVisible(false);
        MsgPanel[i].setForeColor(0x0000FF);
    }
    auto& why = ImText1.add(3);
    why.setMultiLine(true);
    why.setMaxLength(0);
    why.setSize(9510, 930);
    why.setParent(&reasons);
    Label1.add(60).setCaption("※１行に全角５２文字、4行まで");
    Label1[60].setParent(&reasons);
}

// The controls every income page has and their events; the twin's layout places them.
void IncomePage::buildControls() {
    SSFrame1.setCaption("算定方法");
    static const char* const kMethods[] = {"直接法", "間接法", "算定不可能"};
    for (int i = 0; i < 3; ++i) {
        // The order of the captions is fixed by the rest of the class: method() maps index 0, 1
        // and 2 to its results, and putExtra stores the index plus one. Reordering them would
        // change the meaning of pages already stored.
        SSOption1.add(i).setCaption(kMethods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSOption1.onClick([this](int i) { optionClicked(i); });
    if (twin_.recopyOnOptionMouse) SSOption1.onMouseUp([this](int i, int, int, int, int) { optionMouse(i); });
    frameDirect.setCaption("直　接　法");
    SSPanel2.setCaption("間　接　法");
    frameIndirect.setCaption("間　接　法");

    auto& area = ImNumber2.add(0);
    area.setFormat("########0.00");
    area.setRange(-999999999.99, 999999999.99);
    area.setParent(&frameDirect);
    // Enter (key 13) in the area box is taken over here: zeroing key stops its usual handling, the
    // page is calculated, and the focus moves only if the twin names a target box. Other keys pass
    // through untouched.
    area.onKeyDown = [this](int& key, int) {
        if (key != 13) return;
        key = 0;
        Calculate();
        if (twin_.areaEnterFocus) focusBox({'N', twin_.areaEnterFocus});
    };
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) openDirectList();
        else if (i == 1) pickIndirectCase();
    });
    cmdNew.setCaption("新規作成");
    cmdNew.setToolTip("直接法カードを表示します。");
    cmdNew.onClick = [this] { openCard(true); };
    cmdOpen.onClick([this](int i) {
        if (i == 1) openCard(false);
    });
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    SetLabel.setVisible(false);
}

// Turns the option buttons into the value the arithmetic expects. None is a normal result, for
// instance after setDefaults, so the twin's routine must accept it.
IncomeMethod IncomePage::method() const {
    if (SSOption1[0].value()) return IncomeMethod::Direct;
    if (SSOption1[1].value()) return IncomeMethod::Indirect;
    if (SSOption1[2].value()) return IncomeMethod::NotComputable;
    return IncomeMethod::None;
}

// Element i holds box i, so the vector has one more entry than there are boxes and n[0] stays 0.
// With numberLast 22 it has 23 entries. Boxes 1 to numberLast must have been added by the layout,
// since each is read here.
std::vector<double> IncomePage::numbers() const {
    std::vector<double> n(static_cast<std::size_t>(twin_.traits.numberLast) + 1, 0.0);
    for (int i = 1; i <= twin_.traits.numberLast; ++i) n[static_cast<std::size_t>(i)] = ImNumber1[i].value();
    return n;
}

void IncomePage::setDefaults() {
    forms::Form::BlockEvents quiet(*this);
    ImNumber2[0].setValue(0.0);
    for (auto& o : SSOption1) o.setValue(false);
    if (twin_.traits.series == Series::General)
        for (int i = 1; i <= twin_.traits.numberLast; ++i) ImNumber1[i].setFont("ＭＳ ゴシック", 11);
    if (twin_.reasons) MsgPanel[0].setVisible(false);
}

void IncomePage::putExtra(store::PageValues& v) {
    // A method is written only while one is chosen; otherwise the stored one stays.
    for (int i = 0; i < 3; ++i)
        if (SSOption1[i].value()) {
            // The stored number is one more than the index, so SSOption1[2] writes 3. headMethod
            // reads it back on this page, and TakeIncomePage reads it from another page's
            // database, so the two sides must keep the same numbering.
            putHead(v, "算定方法", i + 1, SSOption1[i]);
            break;
        }
    put(v, {2, 0}, ImNumber2[0]);
}

void IncomePage::getExtra(const store::LoadedPage& page) {
    // The options are cleared first, because a page stored without a method would otherwise keep
    // showing the one chosen for the land displayed before.
    for (auto& o : SSOption1) o.setValue(false);
    const double m = headMethod(page.values);
    if (m == 1) SSOption1[0].setValue(true);
    else if (m == 3) SSOption1[2].setValue(true);
    if (page.values.hasNumber({2, 0})) ImNumber2[0].setValue(page.values.number({2, 0}));
}

// Runs before the master is read in copyAdoptedCases and pageListEnter, so that the figures copied
// are those left by the sync. Copying first would show the figures from before it.
void IncomePage::syncMaster(const std::string& land) {
    if (twin_.sync == MasterSync::FromSurveySheet) SO_KEISAN::SyncChokusetsuFromH4(land);
    else SO_KEISAN::SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(land), land);
}

void IncomePage::copyAdoptedCases() {
    const std::string land = ImText1[0].text();
    auto& h = core::caseHandOver();
    if (twin_.followsPage) {
        // The key must be taken from page 2 before anything else, because the copy below reads it
        // from ImText1[1] and ImNumber1[1]. Reading those boxes earlier would look up the master
        // of the land shown before.
        TakeIncomePage(land);
        syncMaster(land);
        // The large-factory page copies its master only under 直接法; the general one always
        // (an empty key finds nothing and leaves the figures).
        if (twin_.sync == MasterSync::FromSurveySheet) {
            if (SSOption1[0].value()) {
                h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
                GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
            }
        } else {
            h.OldDirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
            GET_Qv_SO_S01(0, h.OldDirectCaseKey.name, h.OldDirectCaseKey.number);
        }
    } else {
        syncMaster(land);
        h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
        GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
    }
    // The indirect block is copied again from its own key, ImText1[2] with ImNumber1[10],
    // whichever method is chosen. Twins without an indirect source skip this and leave the shared
    // IndirectCaseKey as it was.
    if (twin_.indirect != IndirectSource::None) {
        h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
        GetIndirectCase(h.IndirectCaseKey.name, h.IndirectCaseKey.number);
    }
}

// --- taking over page 2 and the copies ------------------------------------------------------------

void IncomePage::TakeIncomePage(const std::string& numberIn) {
    const std::string number = KELMAR::TrimBlanks(numberIn);
    if (number.empty() || !twin_.followsPage) return;
    {
        // Key and options are emptied before page 2 is looked for. When its file is absent or
        // holds nothing for this land, the page therefore ends with no method and no master
        // instead of those of the previous land.
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText("");
        ImNumber1[1].setValue(0.0);
        for (auto& o : SSOption1) o.setValue(false);
    }
    CSCmdBtn1[1].setVisible(true);
    const std::string path = store::valuationFilePath(std::string(twin_.followsPage) + ".MDB");
    if (!QvGlobal::FileExists(path)) return;
    store::LoadedPage income;
    {
        // The database object lives only inside this block, and the loaded page outlives it. What
        // follows works from the copy in income, including the look-up of the land class, which
        // goes to the valuation folder by itself.
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(twin_.followsPage);
        income = store::loadPage(db, number);
    }
    if (income.found) {
        // Method 1 brings the master key along, and method 3 drops the direct figures. Any other
        // value, such as 2 or 0, leaves the state set above: no option chosen and an empty key.
        const double m = headMethod(income.values);
        if (m == 1) {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
            if (income.values.hasNumber({1, 1})) ImNumber1[1].setValue(income.values.number({1, 1}));
            if (income.values.texts.count({1, 1})) ImText1[1].setText(income.values.text({1, 1}));
        } else if (m == 3) {
            {
                forms::Form::BlockEvents quiet(*this);
                SSOption1[2].setValue(true);
            }
            ClearDirectMethod();
        }
        // A master without a leasehold column gives no leasehold price.
        if (m == 1 && SO_KEISAN::GetChokusetsuTakuchiKubun(store::valuationFileFolder(), ImText1[1].text(),
                                                           ImNumber1[1].value()) == 1) {
            {
                // Land class 1 turns the method just taken from 直接法 into 算定不可能 and drops the key
                // again, so the page ends as if page 2 had stored method 3. ClearDirectMethod then
                // clears the copied figures, recalculates and unlocks the boxes.
                forms::Form::BlockEvents quiet(*this);
                ImText1[1].setText("");
                ImNumber1[1].setValue(0.0);
                SSOption1[0].setValue(false);
                SSOption1[2].setValue(true);
            }
            ClearDirectMethod();
        }
    }
    // The direct clear button is offered only while no key is held. With a key taken from page 2
    // the button is hidden, in line with clearButton, which refuses to clear such a key.
    CSCmdBtn1[1].setVisible(ImNumber1[1].value() == 0 && ImText1[1].text().empty());
}

void IncomePage::GET_Qv_SO_S01(int, const std::string& name, double number) {
    // Three outcomes are kept apart. NoFile returns before touching anything, NotFound writes the
    // key but no figures, and Found writes both. The look-up result is recorded before
    // showGoneCases is called, in both of the last two cases.
    const FlatSource src = readDirectMaster(name, number);
    if (src.state == SourceState::NoFile) return;
    forms::Form::BlockEvents quiet(*this);
    caseLookedUp(kDirectMaster, name, number, src.state == SourceState::Found);
    ImText1[1].setText(name);
    ImNumber1[1].setValue(number);
    // A master deleted since it was adopted stays named, its figures as they were.
    if (src.state == SourceState::NotFound) {
        showGoneCases();
        return;
    }
    const auto& c = src.c;
    // A row the card has not written reads 0: the page never keeps an earlier land's figure.
    for (const MasterRow& r : twin_.masterRows) {
        const auto v = c.value(r.page, r.value);
        if (!v && r.optional) continue;
        ImNumber1[r.box].setValue(v.value_or(0.0));
    }
    if (const auto a = c.value(1, 17)) ImNumber2[0].setValue(*a);
    showGoneCases();
}

// Called after GetIndirectCase, once the list has returned a case. The marks go on both halves of
// the key, and the chosen guard must be alive while the option is set, so that the change counts
// as the user's although events are blocked.
void IncomePage::indirectCaseChosen() {
    // The case picked, and the method it goes with, are the user's choice; what the page copies of
    // it is the case's.
    ImText1[2].setTypedOrChosen(true);
    ImNumber1[10].setTypedOrChosen(true);
    forms::Form::BlockEvents quiet(*this);
    const forms::UsersChoice chosen(&SSOption1[1]);
    SSOption1[1].setValue(true);
}

// Each source has its own file, field table and rule for missing values. In all of them the key is
// written once the file is there, even if the case itself is not found, and the figures are then
// left alone.
void IncomePage::GetIndirectCase(const std::string& name, double number) {
    if (twin_.indirect == IndirectSource::FactoryCase) {
        const std::string path = store::valuationFilePath("SO_S04.MDB");
        if (!QvGlobal::FileExists(path)) return;
        dao::Database db = dao::Database::open(path);
        auto head = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
        forms::Form::BlockEvents quiet(*this);
        caseLookedUp(indirectMaster(), name, number, !head.Eof());
        ImText1[2].setText(name);
        ImNumber1[10].setValue(number);
        showGoneCases();
        if (head.Eof()) return;
        // Pairs run from the stored control number to the box on this page: control 17 fills box
        // 11, control 23 fills box 18. A control without a row leaves its box unchanged, while a
        // row holding null gives 0.
        static const std::pair<double, int> kValues[] = {{17, 11}, {16, 12}, {15, 13}, {14, 14}, {12, 15}, {23, 18}};
        for (const auto& [control, box] : kValues) {
            auto rs = db.openRecordset(
                "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_S04_6' AND コントロール番号 = ?",
                {name, number, control});
            if (!rs.Eof()) ImNumber1[box].setValue(KELMAR::NullToZero(rs["値"].value()).toDouble());
        }
        return;
    }
    if (twin_.indirect == IndirectSource::None) return;
    const IndirectCase c = readIndirectCase(name, number);
    if (c.state == SourceState::NoFile) return;
    forms::Form::BlockEvents quiet(*this);
    caseLookedUp(indirectMaster(), name, number, c.state == SourceState::Found);
    ImText1[2].setText(name);
    ImNumber1[10].setValue(number);
    showGoneCases();
    if (c.state == SourceState::NotFound) return;
    if (twin_.indirect == IndirectSource::IncomeCase) {
        // For this source a named field that the case lacks sets its box to 0. The two rates read
        // after the loop differ: a missing one keeps what boxes 19 or 20 already show.
        static const std::pair<const char*, int> kFields[] = {{"純収益", 11},   {"修正後純収益率", 12}, {"修正後純収益", 13},
                                                              {"事情補正", 14}, {"時点修正", 15},       {"標準化補正", 16}};
        for (const auto& [field, box] : kFields) {
            auto it = c.fields.find(field);
            ImNumber1[box].setValue(it == c.fields.end() ? 0.0 : it->second);
        }
        if (const auto r = c.value("SO_S02_4", 0)) ImNumber1[19].setValue(*r);
        if (const auto g = c.value("SO_S02_4", 4)) ImNumber1[20].setValue(*g);
        // Box 21 is the difference of the two boxes as they now stand, not of the values just
        // read, so it agrees with them even when the case held only one. With 6.5 in box 19 and
        // 1.5 in box 20 it becomes 5.0.
        ImNumber1[21].setValue(ImNumber1[19].value() - ImNumber1[20].value());
        return;
    }
    // Pairs of control number and box again, so control 32 fills box 11. Here a control the case
    // does not hold leaves its box as it was, where the IncomeCase table writes 0.
    static const std::pair<double, int> kControls[] = {{32, 11}, {35, 12}, {36, 13}, {33, 14},
                                                       {34, 15}, {11, 16}, {18, 17}};
    for (const auto& [control, box] : kControls)
        if (const auto v = c.value("SO_S02_6", control)) ImNumber1[box].setValue(*v);
    // The leasehold cap rate typed by hand (file setting 31) keeps r and g.
    if (KELMAR::GetSet01Value(31) != 1) {
        if (const auto r = c.value("SO_S02_4", 0)) ImNumber1[21].setValue(*r);
        if (const auto g = c.value("SO_S02_4", 4)) ImNumber1[22].setValue(*g);
    }
}

bool IncomePage::DirectCardExists(const std::string& name, double number) {
    return readDirectMaster(name, number).state == SourceState::Found;
}

// --- arithmetic -----------------------------------------------------------------------------------

void IncomePage::Calculate() {
    if (!twin_.calculate) return;
    // The routine works on a copy of the boxes. If it returns false nothing is written back, and
    // if it succeeds only computedBoxes are, so a box the routine changes but the twin does not
    // list there keeps its old figure.
    std::vector<double> n = numbers();
    const bool taxOffice = core::fileSettings().Set01Options[65] == 1;
    if (twin_.hideSetLabel) SetLabel.setVisible(taxOffice);
    else if (taxOffice) SetLabel.setVisible(true);
    if (!twin_.calculate(n, ImNumber2[0].value(), method(), taxOffice)) return;
    forms::Form::BlockEvents quiet(*this);
    for (int i : twin_.computedBoxes) ImNumber1[i].setValue(n[static_cast<std::size_t>(i)]);
}

void IncomePage::ShowImpliedFactor() {
    if (!twin_.implied) return;
    // The routine may change n as well as return a factor, and the boxes in impliedRefreshes are
    // written back even when no factor comes out. Without a factor the caption also stays as it
    // was.
    std::vector<double> n = numbers();
    const auto factor = twin_.implied(n);
    {
        forms::Form::BlockEvents quiet(*this);
        for (int i : twin_.impliedRefreshes) ImNumber1[i].setValue(n[static_cast<std::size_t>(i)]);
        // A typed figure keeps: the factor it implies goes into its box, so the figure worked out
        // again is the one typed, never thrown away.
        if (factor && twin_.impliedFactorBox && ImNumber1[twin_.impliedBox].typedSinceEntered())
            takeImpliedDifferential(ImNumber1[twin_.impliedBox], ImNumber1[twin_.impliedFactorBox], *factor);
    }
    if (factor) Label2[0].setCaption(impliedFactorCaption(*factor));
}

void IncomePage::beforePut() {
    // General-series pages are worked out once more before their values are stored, so the
    // computed boxes agree with the inputs saved beside them. Other series store the boxes as they
    // stand.
    if (twin_.traits.series == Series::General) Calculate();
}

void IncomePage::numberEnter(int index) {
    // The implied factor has to be taken before Calculate runs: the arithmetic would otherwise
    // work the typed figure out again from the old factor and overwrite it. An impliedBox of 0
    // means the page has no such box.
    if (twin_.impliedBox && index == twin_.impliedBox) ShowImpliedFactor();
    Calculate();
}

void IncomePage::textChange(int) {
    if (twin_.reasons) DispLabelShuekiBun();
}

// --- method, reasons, locks -----------------------------------------------------------------------

void IncomePage::clearDirect() {
    // Only the name half of the key is cleared by name. The number half, ImNumber1[1], is reset
    // only if a range in directClear covers it. Both ends of a range are included, so {1, 5}
    // clears boxes 1 to 5.
    forms::Form::BlockEvents quiet(*this);
    ImText1[1].setText("");
    for (const auto& [from, to] : twin_.directClear)
        for (int i = from; i <= to; ++i) ImNumber1[i].setValue(0.0);
    ImNumber2[0].setValue(0.0);
}

void IncomePage::clearIndirect() {
    forms::Form::BlockEvents quiet(*this);
    ImText1[2].setText("");
    // The twin's default range {0, -1} makes this loop run zero times, so a page without an
    // indirect block clears no number box here.
    for (int i = twin_.indirectClear.first; i <= twin_.indirectClear.second; ++i) ImNumber1[i].setValue(0.0);
}

void IncomePage::ClearDirectMethod() {
    clearDirect();
    Calculate();
    LockCopiedValues();
}

void IncomePage::optionClicked(int index) {
    // While a page is loading, options may change without the user having clicked, so the question
    // and the recalculation below are skipped.
    if (isLoading()) return;
    HidePickList();
    if (index == 1 && SSOption1[1].value() && !twin_.indirectChoosable) {
        // 間接法 cannot be chosen on this page.
        forms::Form::BlockEvents quiet(*this);
        SSOption1[1].setValue(false);
    }
    if (index == 2 && SSOption1[2].value() && ImNumber1[1].value() != 0 &&
        !KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        if (forms::MsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。\nよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) {
            // On refusal 直接法 is put back with events blocked, so that this handler is not entered
            // again. Returning here skips the clearing and the arithmetic, which leaves the
            // adopted master and its figures untouched.
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
            return;
        }
        clearDirect();
        LockCopiedValues();
    }
    Calculate();
    if (twin_.reasons) DispLabelShuekiBun();
}

void IncomePage::optionMouse(int) {
    if (isLoading()) return;
    auto& h = core::caseHandOver();
    // Acts on the option now set, not on the index passed in. The adopted case is read afresh, so
    // figures changed in the master since the last copy reach the page before it is calculated.
    if (SSOption1[0].value()) {
        h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
        GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
    } else if (SSOption1[1].value()) {
        h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
        GetIndirectCase(h.IndirectCaseKey.name, h.IndirectCaseKey.number);
    }
    Calculate();
}

void IncomePage::DispLabelShuekiBun() {
    if (!twin_.reasons) return;
    MsgPanel[0].setVisible(false);
    std::string reason = ImText1[3].text();
    // Line breaks are removed before trimming, so a text made only of breaks and blanks counts as
    // empty. Under 直接法 a price of 0 without text asks for the reason, the same price with text
    // gives no message, and a price above 0 with text says that none is needed.
    const std::string text = KELMAR::TrimBlanks(QvGlobal::RemoveCrLf(reason));
    const double price = ImNumber1[twin_.priceBox].value();
    std::string message;
    if (SSOption1[2].value() && text.empty())
        message = "↓算定方法が【算定不可能】で文章が未入力です。";
    else if (SSOption1[0].value() && price > 0 && !text.empty())
        message = "↓算定方法が【直接法】の場合、文章入力は不要です。";
    else if (SSOption1[0].value() && price <= 0 && text.empty())
        message = "↓算定方法が【直接法】で収益価格が試算出来なかった場合、その理由記載してください。";
    if (message.empty()) return;
    MsgPanel[0].setCaption(message);
    MsgPanel[0].setVisible(true);
}

void IncomePage::LockCopiedValues() {
    // Either half is enough for a key: a name with number 0 counts as adopted. Copied boxes are
    // read-only while the case still exists; once it is gone they open for typing, since no master
    // can supply them any more.
    const bool direct = !ImText1[1].text().empty() || ImNumber1[1].value() != 0;
    for (int i : twin_.masterLocks) KELMAR::SetControlReadOnly(ImNumber1[i], direct && !adoptedCaseGone(1));
    const bool card = cases::ui::DirectMethodCardAvailable();
    // The two card buttons exclude each other: creating needs an empty key, opening needs an
    // adopted one, and both need the card to be available. Pages that follow page 2 leave cmdNew
    // alone.
    if (!twin_.followsPage) cmdNew.setEnabled(!direct && card);
    cmdOpen[1].setEnabled(direct && card);
    if (twin_.indirect != IndirectSource::None) {
        const bool indirect = !ImText1[2].text().empty() || ImNumber1[10].value() != 0;
        for (int i : twin_.indirectLocks) KELMAR::SetControlReadOnly(ImNumber1[i], indirect && !adoptedCaseGone(2));
    }
    showGoneCases();
}

const char* IncomePage::indirectMaster() const {
    return twin_.indirect == IndirectSource::FactoryCase ? "収益間接事例マスタ" : "収益（間接）事例マスタ";
}

std::vector<AdoptedKey> IncomePage::adoptedKeys() const {
    std::vector<AdoptedKey> keys{{1, 1, "直接法の事例", kDirectMaster}};
    if (twin_.indirect != IndirectSource::None) keys.push_back({2, 10, "間接法の事例", indirectMaster()});
    return keys;
}

void IncomePage::clearButton(int index) {
    HidePickList();
    auto ask = [](const char* q) { return forms::MsgBox(q, forms::vbQuestion | forms::vbOKCancel) == forms::vbOK; };
    switch (index) {
    // Cases 0 and 3 touch only the reason text and return at once. The two clears break out of the
    // switch instead, because emptied figures need the arithmetic and the locks brought up to
    // date.
    case 0: OpenSentenceEditor("BUN_002", 3); return;
    case 1:
        // A key taken from page 2 would come back at the next load, so clearing it here is refused
        // and the user is sent to the page that owns it.
        if (twin_.followsPage && (ImNumber1[1].value() != 0 || !ImText1[1].text().empty())) {
            forms::MsgBox("直接マスタが採用されています。収益還元法で管理番号をクリアしてから実行してください。",
                          forms::vbExclamation);
            return;
        }
        if (!ask(twin_.clearQuestion)) return;
        clearDirect();
        break;
    case 2:
        if (!ask("間接法をクリアしますか？")) return;
        clearIndirect();
        break;
    case 3:
        if (ask("求めることが出来ない理由をクリアしますか？")) ImText1[3].setText("");
        return;
    default: return;
    }
    Calculate();
    LockCopiedValues();
}

void IncomePage::openCard(bool fresh) {
    HidePickList();
    auto& h = core::caseHandOver();
    if (fresh) {
        // The land is saved before the card opens, and a failed save stops everything. The
        // question that follows concerns the key made of the land number and 0, with Cancel as the
        // default button, so a stray Enter does not go ahead.
        if (!SaveShownLand()) return;
        h.IncomeNewCaseKey = {ImText1[0].text(), 0};
        const std::string land = KELMAR::TrimBlanks(ImText1[0].text());
        if (readDirectMaster(land, 0).state == SourceState::Found &&
            forms::MsgBox("[" + land + "－0は既に存在します。新規作成してもよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel | forms::vbDefaultButton2) != forms::vbOK)
            return;
        // The shared key is emptied so that a new card does not start from a master handed over
        // earlier. The other branch passes the adopted key instead.
        h.DirectCaseKey = {};
    } else {
        if (ImText1[1].text().empty() && ImNumber1[1].value() == 0) {
            forms::MsgBox("先に事例を代入してください。", forms::vbExclamation);
            return;
        }
        if (!SaveShownLand()) return;
        // The land-residual page opens the card only under 直接法 (it has been saved either way).
        if (twin_.followsPage && twin_.sync == MasterSync::FromSurveySheet && !SSOption1[0].value()) return;
        h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    }
    if (cases::ui::OpenDirectMethodCard(*this)) core::openFile().SheetReturnFlag = 1;
}

void IncomePage::pickIndirectCase() {
    HidePickList();
    if (twin_.indirect == IndirectSource::FactoryCase) {
        auto& lists = factoryIncomeLists();
        // The list window answers through shared state: the kind is set before it opens, and the
        // picked flag and key are read after Show returns. The flag is reset to 0 at the end so
        // that a later cancelled list is not taken for a pick.
        lists.IncomeListPickKind = 1;
        {
            SO_18_G list;
            list.Load();
            list.Show(true);
            if (list.isLoaded()) list.Unload();
        }
        if (lists.IncomeListPicked == 1) {
            const auto& key = core::caseHandOver().IndirectCaseKey;
            GetIndirectCase(key.name, key.number);
            indirectCaseChosen();
            Calculate();
        }
        LockCopiedValues();
        lists.IncomeListPicked = 0;
        return;
    }
    // Only the two list-backed sources get past this point or the branch above. For IncomeCase and
    // None the button does nothing beyond hiding the pick list.
    if (twin_.indirect != IndirectSource::ResidualCase) return;
    auto& h = core::caseHandOver();
    h.ResidualCasePickKind = 1;
    {
        SO_12_G list;
        list.Show(true);
    }
    if (h.ResidualCasePicked == 1) {
        GetIndirectCase(h.IndirectCaseKey.name, h.IndirectCaseKey.number);
        indirectCaseChosen();
        Calculate();
    }
    LockCopiedValues();
    h.ResidualCasePicked = 0;
}

// --- the list of direct-method masters ------------------------------------------------------------

void IncomePage::openDirectList() {
    HidePickList();
    if (twin_.listKinds.empty()) return;
    // A master picked here would give way to page 2's at the next load: it is adopted there.
    if (twin_.followsPage) {
        forms::MsgBox("直接法の管理番号は、収益還元法で採用した管理番号が採用されます。\n収益還元法で直接法のマスタを採用してください。",
                      forms::vbExclamation);
        return;
    }
    auto* list = pickList();
    if (!list) return;
    setPickTarget(kDirectList);
    list->SetPos(ImText1[1], true);
    list->ScreenWidth(7900);
    list->ScreenHeight(4500);
    list->List1.Clear();
    list->List1.setBackColor(0x80FFFF);
    list->List1.setForeColor(0x000000);
    list->List1.setFont("ＭＳ ゴシック", 9);  // the lines are laid out in fixed byte columns
    list->Label1.setVisible(false);
    LOAD_Qv_SO_S01();
    // The target is tested again because LOAD_Qv_SO_S01 hides the list after its message when
    // there are no masters, and an empty list should not then be brought up.
    if (PickTarget() == kDirectList) list->ShowForm();
}

void IncomePage::LOAD_Qv_SO_S01() {
    // listKeys_ runs parallel to the lines shown: entry i is the whole key of line i. It is
    // emptied first, so keys of an earlier list cannot be matched with new lines, and it stays
    // empty for twins that read the key from the line text.
    listKeys_.clear();
    const std::set<int> kinds(twin_.listKinds.begin(), twin_.listKinds.end());
    std::vector<std::string> lines;
    if (twin_.listKeepsKeys) {
        const auto entries = directMasterListEntries(kinds, twin_.listColumn);
        if (!entries) return;
        for (const auto& e : *entries) {
            lines.push_back(e.line);
            listKeys_.push_back(e.key);
        }
    } else {
        const auto found = directMasterListLines(kinds);
        if (!found) return;
        lines = *found;
    }
    if (lines.empty()) {
        forms::MsgBox("収益事例カード（直接法）マスタデータが存在しません！", forms::vbExclamation);
        HidePickList();
        return;
    }
    for (const auto& line : lines) pickList()->AddItem(line);
}

bool IncomePage::pageListEnter(int target, const std::string& line) {
    if (target != kDirectList) return false;
    auto& h = core::caseHandOver();
    int& pickKind = twin_.followsPage ? h.ResidualCasePickKind : h.CasePickKind;
    int& picked = twin_.followsPage ? h.ResidualCasePicked : h.CasePicked;
    pickKind = 0;
    // The key parsed from the line is the fallback. The stored key replaces it only when the
    // selected index is within listKeys_ and the text at that index equals the entered line,
    // trailing blanks aside.
    PickedKey key = directMasterLineKey(line);
    // The line's own master, not a key read back from its cut columns.
    const int index = pickList()->List1.ListIndex();
    auto trimRight = [](std::string t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        return t;
    };
    if (twin_.listKeepsKeys && index >= 0 && index < static_cast<int>(listKeys_.size()) &&
        trimRight(pickList()->List1.List(index)) == trimRight(line))
        key = listKeys_[static_cast<std::size_t>(index)];
    if (twin_.listChecksLand && key.landNumber != KELMAR::TrimBlanks(ImText1[0].text())) {
        forms::MsgBox("マスタの宅地番号と、作業中の宅地番号が違うので読み込めません。\r\n先にマスタの宅地番号を修正してください。",
                      forms::vbExclamation);
        // True means the line was dealt with, even though it was refused. The list has not been
        // hidden yet, so the user can pick another master.
        return true;
    }
    HidePickList();
    h.DirectCaseKey = {key.name, key.number};
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText(key.name);
        ImNumber1[1].setValue(key.number);
    }
    // The key is already in its boxes, so the save stores the page with the new master named. Then
    // the order counts: sync, copy the figures, choose 直接法, and calculate last, because the
    // arithmetic depends on both the figures and the method.
    if (!SaveShownLand()) return true;
    if (!twin_.followsPage) syncMaster(ImText1[0].text());
    GET_Qv_SO_S01(0, key.name, key.number);
    {
        forms::Form::BlockEvents quiet(*this);
        SSOption1[0].setValue(true);
    }
    LockCopiedValues();
    Calculate();
    picked = 0;
    return true;
}

}  // namespace sheets
