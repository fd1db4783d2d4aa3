/*
 * Runs a sales comparison page of five case slots, from picking the cases to the averages of their
 * trial prices. The constructor hands the shared base class three tables (page traits, slot
 * fields, box moves) and then wires the buttons. The boxes themselves hold the state: each slot
 * takes three text boxes, twelve number boxes and two check boxes, found by index arithmetic.
 * Entering a number, ticking a check or adopting a case leads to KEISAN_SO_03_1, which reworks the
 * slots and then calls CalcCaseAverages. Regional-factor breakdowns live in the page's database
 * and are shifted or dropped there by column group.
 */
#include "sheets/SO_03.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "calc/correction/SO_03_H.h"
#include "caselist/ui/KAN_JireiSaiyo.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/sales_comparison_arithmetic.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace {

const char* const kSlotCapitals[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ"};
const char* const kSlotSmall[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
constexpr const char* kSalesCondition = "((土地区分 = 1) or (土地区分 = 3))";

// What differs between twins here is the page name, caption and series; the box ranges and Enter
// order are the same for each. The index ranges must agree with the arithmetic further down:
// number boxes 1 to 60 are five slots of twelve, and 61 to 63 belong to the whole page.
sheets::SheetTraits so03Traits(const SalesComparisonTwin& twin) {
    using sheets::AfterLoad;
    sheets::SheetTraits t;
    t.formName = twin.page;
    t.caption = twin.caption;
    t.series = twin.series;
    t.numberFirst = 1;
    t.numberLast = 63;
    t.checkFirst = 0;
    t.checkLast = 9;
    t.checksOffOnLoad = {1, 3, 5, 7, 9};
    t.chkFirst = 0;
    t.chkLast = 4;
    t.textFirst = 1;
    t.textLast = 21;
    t.memoTexts = {16};
    t.hintLabels = 5;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu,
                   AfterLoad::MapRefresh};
    t.leaseholdFilter = 0;
    t.tabs = {"取引事例", "比準価格査定の理由の要旨"};
    t.fontBoxes = {{16, 11505, 1260, 15240, 1485}};
    t.longTexts = {{16, 0, 756, 63}};
    // Pairs each slot's location and era boxes with their pick lists. For k = 2 these are text
    // boxes 5 and 6, and the era is tied to number box 15, the slot's year.
    for (int k = 1; k <= 5; ++k) {
        t.pickBoxes.push_back({3 * k - 1, 3, {'T', -1}, true});
        t.pickBoxes.push_back({3 * k, 2, {'N', 12 * k - 9}, false});
    }
    using M = sheets::EnterMove;
    auto T = [](int i) { return sheets::BoxRef{'T', i}; };
    auto N = [](int i) { return sheets::BoxRef{'N', i}; };
    // Text boxes: case name, location and era go to the number box of the same row.
    const int textTo[] = {0, 1, 2, 3, 13, 14, 15, 25, 26, 27, 37, 38, 39, 49, 50, 51};
    // Entry 0 of the table is padding so that i can index it directly. In slot 2, for example,
    // text box 6 (the era) goes on to number box 15 (the year).
    for (int i = 1; i <= 15; ++i) t.enterMoves.push_back(M{T(i), N(textTo[i])});
    // After the factors the case's 地域格差, then its 試算価格 (the next box, as every box of the page
    // goes on to the next), then the next case: a trial price typed puts the differential it implies
    // into 地域格差 itself, so Enter need not go back to it, and the next case is in reach.
    for (int k = 0; k < 5; ++k) {
        // n is the number of boxes before the slot. For k = 2 it is 24, so Enter runs from 33 (the
        // last factor) to 35 (地域格差), 36 (試算価格) and then text box 10, the next case name. The last
        // slot goes from 60 to 62, passing over 61, which is a calculated average.
        const int n = 12 * k;
        t.enterMoves.push_back(M{N(n + 1), T(3 * k + 2)});
        t.enterMoves.push_back(M{N(n + 2), T(3 * k + 3)});
        t.enterMoves.push_back(M{N(n + 9), N(n + 11)});
        t.enterMoves.push_back(M{N(n + 11), N(n + 12)});
        t.enterMoves.push_back(M{N(n + 12), k < 4 ? T(3 * k + 4) : N(62)});
    }
    t.enterMoves.push_back(M{N(62), N(-1)});
    t.enterMoves.push_back(M{N(63), N(-1)});
    t.symbolBoxes = {16};
    t.symbols = {{"ID_円／㎡", "円／㎡"},         {"ID_Ａ事例推定価格", "＄Ａ"}, {"ID_Ｂ事例推定価格", "＄Ｂ"},
                 {"ID_Ｃ事例推定価格", "＄Ｃ"}, {"ID_Ｄ事例推定価格", "＄Ｄ"}, {"ID_Ｅ事例推定価格", "＄Ｅ"},
                 {"ID_平均", "＄Ｈ"},           {"ID_比準価格", "＄Ｊ"},       {"ID_ａ事例", "ａ事例"},
                 {"ID_ｂ事例", "ｂ事例"},       {"ID_ｃ事例", "ｃ事例"},       {"ID_ｄ事例", "ｄ事例"},
                 {"ID_ｅ事例", "ｅ事例"}};
    t.mapTool = true;
    t.directPrintPage = 3;
    return t;
}

std::string so03OneDecimal(double v) {
    return text::FixedDecimals(v, 1);
}

// Maps the fields of a case card to the boxes of a slot. The numbers are positions within a slot,
// not page indexes: 土地取引価格 at 5 is box 5 in the first slot and, with a stride of 12, box 17 in the
// second. KEISAN_SO_03_1 reads the same positions, so a field moved here must be moved there too.
sheets::CaseSlotTable so03Slots(const SalesComparisonTwin& twin) {
    using E = sheets::EmptyField;
    sheets::CaseSlotTable s;
    s.slotCount = 5;
    s.numberStride = 12;
    s.cardLocation = 17;
    s.caseDatabase = twin.caseDatabase;
    s.caseKind = twin.caseKind;
    s.condition = kSalesCondition;
    s.cardForm = twin.cardForm;
    s.cardLocationControl = twin.cardLocationControl;
    s.fields = {{"所在", 'T', 2},
                {"土地規模", 'N', 2, E::Empty},
                {"取引年号", 'T', 3},
                {"取引年", 'N', 3, E::Zero},
                {"取引月", 'N', 4, E::Zero},
                {"土地取引価格", 'N', 5, E::Empty},
                {"土地事情補正", 'N', 6, E::Empty},
                {"土地時点修正", 'N', 7, E::Empty},
                {"土地建付減価", 'N', 8, E::Empty},
                {"土地建付ハイホン", 'H', 0, E::Zero},
                {"土地標準化補正", 'N', 9, E::Empty},
                {"土地推定価格", 'N', 10, E::Empty}};
    s.pathWhenMissing = true;
    s.lockedLast = 9;
    s.slotNumbers = 12;
    // Positions of the five percentage factors within a slot, the same ones that setDefaults and
    // the empty-slot branch of KEISAN_SO_03_1 set to 100.
    s.factors = {6, 7, 8, 9, 11};
    s.letters = kSlotSmall;
    return s;
}

// A slot's nineteen boxes as they move (CaseSlotControls / SlotControlTable): empty prices and
// factors stay empty.
sheets::SlotMoveTable so03Moves() {
    using B = sheets::MovedBox;
    sheets::SlotMoveTable m;
    m.boxes = {{B::Text, 1},           {B::Number, 1, B::Whole32},  {B::Text, 2},
               {B::Number, 2, B::Optional}, {B::Text, 3},           {B::Number, 3, B::Whole16},
               {B::Number, 4, B::Whole16},  {B::Number, 5, B::Optional}, {B::Number, 6, B::Optional},
               {B::Number, 7, B::Optional}, {B::Flag, 0},           {B::Number, 8, B::Optional},
               {B::Number, 9, B::Optional}, {B::Number, 10, B::Optional}, {B::Flag, 1},
               {B::Number, 11, B::Optional}, {B::Number, 12, B::Optional}, {B::CardLocation},
               {B::PriceCheck}};
    return m;
}

// Sets just the correction dialog and leaves the rest of the twin at its defaults. The factory
// must return a new object on each call, because ShowRegionalFactorInput takes ownership of it and
// destroys it.
SalesComparisonTwin so03GeneralTwin() {
    SalesComparisonTwin t;
    t.correctionInput = [] { return new SO_03_H(); };
    return t;
}

}  // namespace

SO_03::SO_03() : SO_03(so03GeneralTwin()) {}

// The tables are built from the parameter, not from twin_, because the base class is constructed
// before this class's members. The button handlers run later and can use twin_.
SO_03::SO_03(const SalesComparisonTwin& twin) : SalesComparisonPage(so03Traits(twin), so03Slots(twin), so03Moves()), twin_(twin) {
    buildBoxes();
    buildCommands();
    buildLayout();
    finishWindow();
}

SO_03::~SO_03() = default;

void SO_03::buildCommands() {
    for (int k = 1; k <= 5; ++k) {
        cmdOpen.add(k).setCaption("表示");
        cmdOpen[k].setToolTip(std::string(kSlotSmall[k - 1]) + "事例のマスタを表示します。");
        cmdInsert.add(k).setCaption("行挿入");
        cmdDelete.add(k).setCaption("行削除");
        CSCmdBtn1.add(k).setCaption("事例クリア");
    }
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1.add(6).setCaption("置換後のイメージ");
    CSCmdBtn2.add(4).setCaption("地域要因補正一覧入力");
    CSCmdBtn2.add(5).setCaption("抽出");
    CSCmdBtn2[5].setToolTip("事例を呼び出します。");
    SSCommand2.add(16).setCaption("　　事例入替");
    SSCommand2[16].setToolTip("※abc予備1・2の事例を入れ替えます。");

    cmdOpen.onClick([this](int k) {
        HidePickList();
        // k counts from 1 here, so slot 2 passes text box 4 (case name) and number box 13 (case
        // number).
        OpenCaseCard(twin_.cardKind, ImText1[3 * k - 2].text(), ImNumber1[12 * k - 11].value());
    });
    cmdInsert.onClick([this](int i) {
        HidePickList();
        if (forms::MsgBox("行挿入します。現在の最後の事例はクリアされます。\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
            InsertCaseSlot(i);
    });
    cmdDelete.onClick([this](int i) {
        HidePickList();
        if (forms::MsgBox("行削除します。現在の事例を削除し、以降の事例を上方向へシフトします。\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
            DeleteCaseSlot(i);
    });
    // One button array serves three purposes by index: 0 opens the sentence editor on text box 16,
    // 1 to 5 clear the slot of that number after a confirmation, and 6 opens the preview of the
    // converted text.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) {
            OpenSentenceEditor("BUN_001", 16);
        } else if (i == 6) {
            SO_Bun_Prev::Open(*this, 0);
        } else if (i >= 1 && i <= 5) {
            if (forms::MsgBox(std::string(kSlotCapitals[i - 1]) + "事例をクリアしますか？",
                              forms::vbOKCancel | forms::vbQuestion) == forms::vbOK)
                ClearCaseSlot(i);
        }
    });
    CSCmdBtn2.onClick([this](int i) {
        HidePickList();
        if (i == 5) {
            AdoptCases();
        } else if (i == 4) {
            ShowRegionalFactorInput();
            // Recalculates after a cancelled or refused input as well, because
            // ShowRegionalFactorInput does not report whether it took any results.
            KEISAN_SO_03_1();
        }
    });
    SSCommand2.onClick([this](int) {
        HidePickList();
        SwapCases();
    });
    // A key on a reset flag that is ticked unticks it.
    for (int k = 1; k <= 5; ++k) {
        // The handler captures the check box itself, not the loop variable k, so it stays valid
        // for as long as the page's control does.
        forms::CheckBox& reset = SSCheck1[2 * k - 1];
        reset.onKeyDown = [&reset](int&, int) {
            if (reset.value() == 1) reset.setValue(0);
        };
    }
}

// --- life cycle -----------------------------------------------------------------------------------

void SO_03::setDefaults() {
    // Sets the five factors of each slot to 100; for k = 2 these are boxes 18, 19, 20, 21 and 23.
    // Prices are not touched.
    for (int k = 1; k <= 5; ++k)
        for (int f : {12 * k - 6, 12 * k - 5, 12 * k - 4, 12 * k - 3, 12 * k - 1}) ImNumber1[f].setValue(100.0);
    for (int k = 0; k < 5; ++k) Label2[k].setCaption("");
}

int SO_03::seriesKind() const { return SOU_SOUZO::GetSeriesLandKind(ImText1[0].text()); }

// --- arithmetic -----------------------------------------------------------------------------------

void SO_03::KEISAN_SO_03_1() {
    const auto& options = core::fileSettings().Set01Options;
    if (options[61] == 1) SetLabel.setVisible(true);
    const bool roundToYen = options[13] == 1;
    std::string failed, unpriced;
    {
        Loading quiet(*this);
        for (int s = 1; s <= 5; ++s) {
            // p is the slot's price box. For s = 2 it is 17, the factors are 18 to 21 and 23, the
            // estimated price is 22 and the trial price is 24.
            const int p = 12 * s - 7;
            sheets::SalesSlotInput in;
            in.price = ImNumber1[p].value();
            in.situation = ImNumber1[p + 1].value();
            in.time = ImNumber1[p + 2].value();
            in.buildingOnLand = ImNumber1[p + 3].value();
            in.standardisation = ImNumber1[p + 4].value();
            in.regional = ImNumber1[p + 6].value();
            const sheets::SalesSlotResult r = sheets::SalesComparisonSlot(in, roundToYen);
            if (r.empty) {
                // An adopted case without a price counts as no case, so its factors show 100 whatever
                // its card holds: the page says why.
                if (!KELMAR::TrimTrailingBlanks(ImText1[3 * s - 2].text()).empty() || ImNumber1[12 * s - 11].value() != 0)
                    unpriced += kSlotSmall[s - 1];
                // An empty slot is put into one fixed state: factors 100, prices 0, both checks
                // off. Whatever was typed into its factors is lost, so a price has to be entered
                // before they can hold.
                for (int f : {p + 1, p + 2, p + 3, p + 4, p + 6}) ImNumber1[f].setValue(100.0);
                for (int f : {p, p + 5, p + 7}) ImNumber1[f].setValue(0.0);
                SSCheck1[2 * s - 2].setValue(0);
                SSCheck1[2 * s - 1].setValue(0);
                continue;
            }
            SSCheck1[2 * s - 2].setValue(r.hyphen ? 1 : 0);
            // Only a differential of 0 is replaced by the one the calculation used; any other
            // value stays as entered.
            if (in.regional == 0) ImNumber1[p + 6].setValue(r.regionalShown);
            // The reset flag works once: checkClicked sets the differential to 100 and
            // recalculates, and the tick is taken off here.
            SSCheck1[2 * s - 1].setValue(0);
            if (!r.computed) {
                // Never a stale figure: the prices of a slot that cannot be computed stay empty.
                ImNumber1[p + 5].clear();
                ImNumber1[p + 7].clear();
                failed += kSlotSmall[s - 1];
                continue;
            }
            ImNumber1[p + 5].setValue(r.estimated);
            ImNumber1[p + 7].setValue(r.trial);
        }
    }
    // Only slots that could not be computed count as a failure; an adopted case without a price
    // just adds a note. If slots 1 and 3 fail, the first message names ａｃ, and a note on unpriced
    // cases follows on a second line.
    calculationFailed_ = !failed.empty();
    std::string warning;
    if (calculationFailed_)
        warning = "※" + failed + "事例は価格が大きすぎて計算できません。推定価格・試算価格は空欄のまま保存されます。";
    if (!unpriced.empty())
        warning += std::string(warning.empty() ? "" : "\n") + "※" + unpriced + sheets::NoCasePriceNote();
    MsgPanel[1].setCaption(warning);
    MsgPanel[1].setVisible(!warning.empty());
    // Copies trial prices from boxes 12, 24, 36, 48 and 60 to the second set of boxes. This and
    // the averages must come after the slot loop, which has just rewritten those prices.
    for (int k = 0; k < 5; ++k) ImNumber2[k].setValue(ImNumber1[12 * (k + 1)].value());
    CalcCaseAverages();
}

// Works from the trial prices as they stand in the boxes, so it does not rework the slots. Box 61
// gets the average over the five prices and box 63 the one that also takes the ticks into account.
// Box 62 is copied to the second set but not written here.
void SO_03::CalcCaseAverages() {
    std::array<double, 5> trials{};
    std::array<bool, 5> ticked{};
    for (int k = 0; k < 5; ++k) {
        trials[k] = ImNumber1[12 * (k + 1)].value();
        ticked[k] = Chk[k].checked();
    }
    Loading quiet(*this);
    ImNumber1[61].setValue(sheets::SalesComparisonAverage(trials));
    ImNumber2[5].setValue(ImNumber1[61].value());
    ImNumber1[63].setValue(sheets::SalesComparisonCheckAverage(trials, ticked));
    ImNumber2[6].setValue(ImNumber1[62].value());
}

// Turns a trial price into the regional differential it implies. Only the trial boxes 12, 24, 36,
// 48 and 60 are accepted; box 24 means slot 2, with its estimated price in 22 and its differential
// in 23. When no differential can be derived, the caption and the boxes stay as they are.
void SO_03::KEISAN_SO_03_2(int boxIndex) {
    if (boxIndex < 12 || boxIndex > 60 || boxIndex % 12 != 0) return;
    const int k = boxIndex / 12;
    const auto d = sheets::ImpliedRegionalDifferential(ImNumber1[boxIndex - 2].value(), ImNumber1[boxIndex].value());
    if (!d) return;
    Label2[k - 1].setCaption("地域格差＝" + so03OneDecimal(*d));
    // The differential the typed price implies goes into the slot's 地域格差 (where Enter goes next),
    // so the price worked out again is the one typed, never thrown away.
    if (!ImNumber1[boxIndex].typedSinceEntered()) return;
    // Reached only if the price was typed since the box was entered. Merely passing through the
    // box updates the caption but leaves the differential alone.
    takeImpliedDifferential(ImNumber1[boxIndex], ImNumber1[boxIndex - 1], *d);
}

void SO_03::numberEnter(int index) {
    // This must run before the recalculation, which overwrites the trial box: the typed price
    // would be gone before its differential was worked out.
    if (index % 12 == 0 && index >= 12 && index <= 60) KEISAN_SO_03_2(index);
    KEISAN_SO_03_1();
}

// Even checks put 0 into the slot's 土地建付減価 box, odd ones put 100 into its 地域格差. Index 2 writes box
// 20 and index 3 box 23, both in slot 2. Unticking returns at once, so the flags that
// KEISAN_SO_03_1 clears change no figures here.
void SO_03::checkClicked(int index) {
    if (index < 0 || index > 9 || !SSCheck1[index].checked()) return;
    const int k = index / 2 + 1;
    if (index % 2 == 0) ImNumber1[12 * k - 4].setValue(0.0);
    else ImNumber1[12 * k - 1].setValue(100.0);
    KEISAN_SO_03_1();
}

// --- case slots -----------------------------------------------------------------------------------

void SO_03::GET_SO_T01(int k, const std::string& caseName, double caseNumber) { copyCaseFromMaster(k, caseName, caseNumber); }

void SO_03::copyAdoptedCases() {
    // One open of the case database for the five slots.
    withCaseDatabase([this](dao::Database& db) {
        for (int k = 0; k < 5; ++k) copyCase(db, k, ImText1[3 * k + 1].text(), ImNumber1[12 * k + 1].value());
    });
}

void SO_03::LockAdoptedCases() { lockSlots(); }

void SO_03::AdoptCases() {
    const bool shown = selectCases([&](int k, const std::string& name, double number) {
        // The slot and its breakdown are cleared before the new case is copied, so nothing of the
        // previous case remains. A choice with no name and number 0 therefore leaves an empty
        // slot. The clearing methods count slots from 1, while k and GET_SO_T01 count from 0.
        ClearCaseSlot(k + 1);
        ClearSlotBreakdown(k + 1);
        if (name.empty() && number == 0) return;
        GET_SO_T01(k, name, number);
        KEISAN_SO_03_1();
    });
    if (shown) LockAdoptedCases();
}

// --- the regional-factor breakdown columns --------------------------------------------------------

void SO_03::ShiftCaseFactorColumns(int a, int b) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin_.page);
    // Without a page database there are no breakdown columns to shift. This and a failed open both
    // return silently, so the caller cannot tell that nothing was moved.
    if (!std::filesystem::exists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    shiftColumns(db, a, b);
    KELMAR::CloseDatabase(db);
}

void SO_03::moveBreakdownGroup(int from, int to) { ShiftCaseFactorColumns(from, to); }

void SO_03::ClearCaseFactorColumns(int g) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin_.page);
    if (!std::filesystem::exists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    // A group outside 1 to 7 drops nothing, but the database is still closed below.
    if (g >= 1 && g <= 7) dropColumns(db, g);
    KELMAR::CloseDatabase(db);
}

void SO_03::ShowRegionalFactorInput() {
    // The land is saved first because the dialog receives only the page and the land's name, not
    // the figures on screen. If saving fails, the dialog does not open. A twin without a
    // correction dialog still has its land saved, as that test comes second.
    if (!SaveShownLand() || !twin_.correctionInput) return;
    std::unique_ptr<SO_03_H> input(twin_.correctionInput());
    input->Load();
    // Results are taken only when Disp reports success, and before the dialog is unloaded.
    if (input->Disp(twin_.page, ImText1[0].text(), 0)) TakeRegionalFactorResults(*input);
    KELMAR::UnloadQuietly(*input);
}
