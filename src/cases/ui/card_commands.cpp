/*
 * Carries out the tools, buttons and side-list search of the transaction card screen for three
 * kinds of case. InstallCardCommands binds tool IDs to free functions, which look up a per-kind
 * CardCommandSpec, so one function body serves three card layouts. A case key lives in two places:
 * the key boxes ImT1[0] and ImN1[0], which show what is typed, and the open key in the shared case
 * state. Commands such as listing, printing and restoring first save under one of the two and stop
 * if the save fails. Several then refresh the side list, which may load another case onto the
 * card.
 */
#include "cases/ui/card_commands.h"

#include <cstdio>
#include <exception>

#include "calc/KAN_HENDO.h"
#include "calc/SO_JITEN.h"
#include "caselist/KAN_JireiIchiran.h"
#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/time_adjustment.h"
#include "cases/transaction_cases.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/cls_date.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/case_exchange_dialogs.h"
#include "exchange/wizard_entries.h"
#include "maps/map_windows.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "print/SOU_JireiPrn.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace card_commands_detail {

// Returns a reference into the shared case state, so assigning to the result changes which case
// counts as open for this kind. A kind other than 1 or 2 gets the third slot.
CaseKey& openKey(TransactionCardScreen& card) {
    auto& st = caseState();
    const int kind = card.spec().kind;
    return kind == 1 ? st.CurrentCaseT01 : kind == 2 ? st.CurrentCaseT02 : st.CurrentCaseT03;
}

std::string kindLabel(TransactionCardScreen& card) { return transactionKindLabel(card.spec().kind); }

std::string databasePath(TransactionCardScreen& card) {
    return Sou_jirei::GetYearDataPath() + "/" + transactionDatabaseFile(card.spec().kind);
}

// Saved as the card is left: only what changed since the case was shown.
bool saveUnder(TransactionCardScreen& card, const std::string& name, double number) {
    // An exception is shown here and becomes false. Callers test the result before they clear,
    // replace or hide the card, so a failed save leaves the typed data on screen.
    try {
        SaveTransactionCaseIfChanged(card.spec().kind, name, number);
        return true;
    } catch (const std::exception& e) {
        forms::showEventError(e);
        return false;
    }
}

// A negative index or a missing box reads as 0, so callers can pass an unset box from the spec
// without checking it. They treat 0 as "not entered".
double number(TransactionCardScreen& card, int box) {
    return box >= 0 && card.ImNumber1.exists(box) ? card.ImNumber1[box].value() : 0.0;
}

std::string text(TransactionCardScreen& card, int box) {
    return box >= 0 && card.ImText1.exists(box) ? card.ImText1[box].text() : std::string();
}

// The transaction date of the card as a Western "YYYYMMDD" ("" when it cannot be converted).
std::string westernTransactionDate(TransactionCardScreen& card) {
    char buf[16];
    // Era year, month and day come from number boxes 2 to 4, padded to two digits with fractions
    // cut off: 5, 4 and 1 give "050401".
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", static_cast<int>(number(card, 2)), static_cast<int>(number(card, 3)),
                  static_cast<int>(number(card, 4)));
    core::ClsDate date;
    // The era and the date must both be set before GetSeireki runs, since SeirekiDate is read
    // straight after it.
    date.setEra(KELMAR::TrimBlanks(text(card, 8)));
    date.setWarekiDate(buf);
    date.GetSeireki();
    return date.SeirekiDate();
}

// Fills the shared time-adjustment record. OpenMonthlyRate and OpenTimeTable both call it before
// showing their dialog, so that the record matches the card and section at that moment. The
// section indexes rateBox directly and is not range-checked.
void setTimeInputs(TransactionCardScreen& card, int section) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    auto& in = core::timeAdjustment();
    in.MonthlyRate = number(card, s.rateBox[section]);
    const std::string d = westernTransactionDate(card);
    // The date is split only when it has eight characters: "20230401" gives 2023, 4 and 1.
    // Otherwise year, month and day become 0, so nothing from an earlier card stays in the shared
    // record.
    in.TransactionYear = d.size() == 8 ? text::leadingWholeNumber<int>(d.substr(0, 4)).value_or(0) : 0;
    in.TransactionMonth = d.size() == 8 ? text::leadingWholeNumber<int>(d.substr(4, 2)).value_or(0) : 0;
    in.TransactionDay = d.size() == 8 ? text::leadingWholeNumber<int>(d.substr(6, 2)).value_or(0) : 0;
}

// Sets just the facility table; the other fields keep the defaults of CardCommandSpec. A row's
// position is the button number NearestFacility receives, and -1 means this card has no such box
// for that facility.
CardCommandSpec generalCommands() {
    CardCommandSpec s;
    s.facilities[0] = {"駅", 23, 17, 24, 22};
    s.facilities[1] = {"バス停", 27, 44, -1, -1};
    s.facilities[2] = {"公共施設", 87, 61, -1, -1};
    s.facilities[3] = {"商業施設", 30, 19, 31, -1};
    s.facilities[4] = {"その他", 32, 35, 55, -1};
    return s;
}

CardCommandSpec largeFactoryCommands() {
    CardCommandSpec s;
    s.viewingSheet = "SO_T02";
    s.rateBox[0] = 24;
    s.rateBox[1] = 44;
    s.timeSheet[0] = "SO_T02_1-1";
    s.timeSheet[1] = "SO_T02_1-2";
    // Makes OpenDrawings save under the open key instead of the key typed in the boxes.
    s.drawingSavesOpenKey = true;
    s.prefectureBox = 71;
    s.municipalityBox = 72;
    s.addressBox = 37;
    s.lotBox = 102;
    s.latitudeBox = 69;
    s.longitudeBox = 70;
    // Buttons 0 and 1 search for the same kind of facility but fill different boxes, so the order
    // of the rows matters, not just their names.
    s.facilities[0] = {"幹線道路", 30, 19, 31, -1};
    s.facilities[1] = {"幹線道路", 32, 15, 40, -1};
    s.facilities[2] = {"その他", 39, 35, 42, -1};
    s.facilities[3] = {"駅", 23, 17, 24, 22};
    s.facilities[4] = {"バス停", 76, 47, -1, -1};
    return s;
}

CardCommandSpec golfCommands() {
    CardCommandSpec s;
    s.viewingSheet = "SO_T03";
    s.rateBox[0] = 36;
    // A rate box of 0 switches the second section off: OpenMonthlyRate and OpenTimeTable return at
    // once for section 1.
    s.rateBox[1] = 0;
    s.timeSheet[0] = "SO_T03_1";
    s.timeSheet[1] = "";
    // Lets PrintCard go on with an empty category; the flag below it keeps InstallCardCommands
    // from binding the appraisal restores and two of the exchange tools.
    s.landCategory = false;
    s.appraisalRestores = false;
    s.prefectureBox = 60;
    s.municipalityBox = 61;
    s.addressBox = 63;
    s.lotBox = 97;
    s.latitudeBox = 58;
    s.longitudeBox = 59;
    s.facilities[0] = {"駅", 23, 17, 24, 22};
    s.facilities[1] = {"バス停", 27, 0, 0, -1};
    s.facilities[2] = {"幹線道路", 28, 18, 29, -1};
    s.facilities[3] = {"その他", 32, 35, 55, -1};
    // With a count of 4, NearestFacility ignores button 4 and does not read the unfilled fifth
    // row.
    s.facilityCount = 4;
    return s;
}

}  // namespace card_commands_detail

using namespace card_commands_detail;

const CardCommandSpec& commandSpec(int kind) {
    // Built once, on the first call, and kept until the program ends, so callers can hold the
    // returned reference. Kinds 1 to 3 map to entries 0 to 2; another value falls back to the
    // first entry.
    static const CardCommandSpec specs[] = {generalCommands(), largeFactoryCommands(), golfCommands()};
    return specs[kind >= 1 && kind <= 3 ? kind - 1 : 0];
}

bool CaseListAvailable() { return KAN_JireiIchiran::Available(); }
bool MonthlyRateAvailable() { return KAN_HENDO::Available(); }
bool TimeTableAvailable() { return SO_JITEN::Available(); }
bool NearestFacilityAvailable() { return frmPointMap1::Available(); }

// --- saving ----------------------------------------------------------------------------------------

bool SaveShownKey(TransactionCardScreen& card) { return saveUnder(card, card.ImT1[0].text(), card.ImN1[0].value()); }

// Saves under the key the case was opened with, even if the key boxes have been edited since. The
// key is copied first, so the name passed by reference does not alias the shared state during the
// save.
bool SaveOpenKey(TransactionCardScreen& card) {
    const CaseKey key = openKey(card);
    return saveUnder(card, key.name, key.number);
}

// Saves nothing itself, so a caller that must keep the edits has to save before calling it. The
// form is emptied first, then the open key is reset, and the figures are worked out again on the
// empty card.
void ClearCardAndKey(TransactionCardScreen& card) {
    ClearTransactionCard(card.spec().kind, card, card.supplementForm(), 1);
    card.clearAllocationSheet();
    Sou_jirei::ClearCardMapImages(card);
    openKey(card) = {};
    card.recalculate();
    // The candidates worked out for the case shown before go with it.
    for (forms::Label* l : {&card.Label_Jiten_Syuusei, &card.Label_Jiten_Syuusei_1, &card.Label_Jiten_Syuusei2,
                            &card.Label_Jiten_Syuusei2_1})
        l->setCaption("");
    card.ShowFloorAreaRatioCandidate();
    card.ShowCoverageCandidate();
    card.updateKeyTools();
}

// Does nothing unless the list search is active. The empty search index makes ZpfSearchReDisp take
// the search method from the settings. Passing true for save also lets it open the first row when
// the card's case is not in the list.
void RefreshList(TransactionCardScreen& card, bool save) {
    if (card.ListSearchActive()) card.ZpfSearchReDisp(save, "");
}

// Returns the text of the first option that is set, or an empty string when none is. PrintCard
// takes the empty result as a reason to stop.
std::string LandCategoryText(TransactionCardScreen& card) {
    static const char* const texts[] = {"更地等", "借地権等", "更地＋借地権等"};
    for (int i = 0; i < 3; ++i)
        if (card.Option1.exists(i) && card.Option1[i].value()) return texts[i];
    return {};
}

// --- tool commands -------------------------------------------------------------------------------------

void NewCase(TransactionCardScreen& card) {
    // The clear below would discard the typed data, so a failed save ends the command with the
    // card untouched.
    if (!SaveShownKey(card)) return;
    ClearCardAndKey(card);
}

void OpenCaseList(TransactionCardScreen& card) {
    card.HidePickLists();
    if (!SaveOpenKey(card)) return;
    KAN_JireiIchiran::Disp(card, kindLabel(card), databasePath(card), card.ImT1[0].text(), true, 0);
    card.ShowListPane();
}

void SaveCase(TransactionCardScreen& card) {
    // The user's own save writes the card as it stands, worked out (a figure the command took from
    // the box being typed in has not been followed by the arithmetic yet).
    try {
        // Recalculation sits inside the try as well, so an error there is shown and nothing is
        // written.
        card.recalculate();
        SaveTransactionCase(card.spec().kind, card.ImT1[0].text(), card.ImN1[0].value());
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
}

void ClearScreen(TransactionCardScreen& card) {
    if (forms::MsgBox("画面をクリアしても良いですか", forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
        ClearCardAndKey(card);
    // Runs whether or not the answer was yes. False keeps the emptied card from being saved, and
    // keeps the first row from being opened when no row matches.
    RefreshList(card, false);
}

void DeleteCase(TransactionCardScreen& card) {
    if (forms::MsgBox("このデータを削除しても良いですか", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    // The case is identified by the key boxes, not by the open key.
    Sou_jirei::DeleteJirei(databasePath(card), card.ImT1[0].text(), card.ImN1[0].value(), kindLabel(card));
    // Refreshed without saving; a save at this point could write the deleted case back from the
    // card.
    RefreshList(card, false);
    // The refresh ends by opening a list row, so the card is cleared after it. The active row is
    // then loaded, provided the list still has rows.
    ClearCardAndKey(card);
    if (card.Spd.MaxRows() > 0) card.OpenListRow(card.Spd.ActiveRow());
}

void PrintCard(TransactionCardScreen& card) {
    // The print call is handed the database path and the key, so pending edits have to be in the
    // database first.
    if (!SaveShownKey(card)) return;
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    std::string category;
    if (s.landCategory) {
        category = LandCategoryText(card);
        if (category.empty()) return;  // no land category: nothing to print by
    }
    SOU_JireiPrn::Disp(card, kindLabel(card), databasePath(card), 0, card.ImT1[0].text(), card.ImN1[0].value(), category,
                       true);
}

void RestoreFiles(TransactionCardScreen& card, int mode) {
    if (!SaveShownKey(card)) return;
    core::openFile().CurrentSheetName = card.name();
    SO_TXT_REST_Zip::Disp(0, mode);
    RefreshList(card, true);
}

void RestoreAppraisalFiles(TransactionCardScreen& card, int mode) {
    // What the user typed is saved before a restore can replace the case on the card.
    if (!SaveShownKey(card)) return;
    core::openFile().CurrentSheetName = card.name();
    SO_KAN_REST_Zip::Disp(card.name(), mode);
    RefreshList(card, true);
}

void ExchangeWizard(TransactionCardScreen& card, int source) {
    if (!SaveShownKey(card)) return;
    KAN_WizCRD::Disp(card.name(), kindLabel(card), 0, source);
    RefreshList(card, true);
}

void ImportViewingInfo(TransactionCardScreen& card) {
    if (!SaveShownKey(card)) return;
    // The sheet name comes from the spec here, whereas the restore commands use the card's own
    // name. It is set before the import starts.
    core::openFile().CurrentSheetName = commandSpec(card.spec().kind).viewingSheet;
    SO_WizEturan::Disp(kindLabel(card));
    RefreshList(card, true);
}

void ChangeKeys(TransactionCardScreen& card) {
    if (!SaveShownKey(card)) return;
    // The card and its open key are dropped before keys are changed, so that a later save cannot
    // write under a key that has since been replaced.
    ClearCardAndKey(card);
    {
        KAN_JireiKeyChange dialog;  // loaded while the card is the active window: the card's kind
        dialog.Load();
        dialog.Disp(false, "");
        // The dialog is unloaded, and destroyed at the end of this block, before the list is
        // searched again.
        KELMAR::UnloadQuietly(dialog);
    }
    RefreshList(card, true);
}

// Which key the save uses depends on the kind, but the drawing window is given the open key in
// both cases. The card is hidden only after the save succeeds, so a failure leaves it visible. The
// cast to long drops a fraction in the number.
void OpenDrawings(TransactionCardScreen& card) {
    const bool saved = commandSpec(card.spec().kind).drawingSavesOpenKey ? SaveOpenKey(card) : SaveShownKey(card);
    if (!saved) return;
    const CaseKey key = openKey(card);
    card.Hide();
    KAN_MAP::Disp(card, key.name, static_cast<long>(key.number));
}

void ShowMap(TransactionCardScreen& card) {
    if (!SaveOpenKey(card)) return;
    KELMAR::ShowMapWindow(card, 0, nullptr, true);
}

// Binds a tool only when the feature behind it reports itself available, except for the first
// five, which need no such check. The handlers keep a plain pointer to the card, so the card must
// outlive them. The tool states are updated last, once the bindings are in place.
void InstallCardCommands(TransactionCardScreen& card) {
    TransactionCardScreen* c = &card;
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    card.SetCommand("ID_新規作成", [c] { NewCase(*c); });
    card.SetCommand("ID_保存", [c] { SaveCase(*c); });
    card.SetCommand("ID_画面クリア", [c] { ClearScreen(*c); });
    card.SetCommand("ID_ﾃﾞｰﾀ削除", [c] { DeleteCase(*c); });
    card.SetCommand("ID_管理・事例番号置換", [c] { ChangeKeys(*c); });
    if (KAN_JireiIchiran::Available()) card.SetCommand("ID_開く", [c] { OpenCaseList(*c); });
    if (SOU_JireiPrn::Available(card.name())) card.SetCommand("ID_カード印刷", [c] { PrintCard(*c); });
    if (SO_TXT_REST_Zip::Available(card.name())) {
        card.SetCommand("ID_相続税FD復元", [c] { RestoreFiles(*c, 0); });
        card.SetCommand("ID_MerovinZip読込", [c] { RestoreFiles(*c, 1); });
    }
    if (SO_KAN_REST_Zip::Available() && s.appraisalRestores) {
        card.SetCommand("ID_鑑定FD復元", [c] { RestoreAppraisalFiles(*c, 0); });
        card.SetCommand("ID_BrontalZip読込", [c] { RestoreAppraisalFiles(*c, 1); });
    }
    if (SO_WizEturan::Available()) card.SetCommand("ID_閲覧情報取込", [c] { ImportViewingInfo(*c); });
    if (KAN_WizCRD::Available()) {
        // The three exchange tools share one handler and differ in the source number passed on: 1,
        // 4 or 5.
        card.SetCommand("ID_データ授受ウイザード", [c] { ExchangeWizard(*c, 1); });
        if (s.appraisalRestores) {
            card.SetCommand("ID_データ授受公示", [c] { ExchangeWizard(*c, 4); });
            card.SetCommand("ID_データ授受調査", [c] { ExchangeWizard(*c, 5); });
        }
    }
    if (KAN_MAP::Available()) card.SetCommand("ID_図面設定", [c] { OpenDrawings(*c); });
    if (KELMAR::MapWindowAvailable(card.name())) card.SetCommand("ID_地図表示", [c] { ShowMap(*c); });
    card.updateKeyTools();
}

// --- buttons -------------------------------------------------------------------------------------------

void StepCase(TransactionCardScreen& card, bool back) {
    card.HidePickLists();
    if (!SaveOpenKey(card)) return;
    // With rows in the side list the step follows the list; with an empty list it goes by the key
    // in the boxes.
    if (card.Spd.MaxRows() > 0) {
        card.StepListRow(back ? "LOAD_BACK" : "LOAD_NEXT");
    } else {
        std::string name = card.ImT1[0].text();
        double num = card.ImN1[0].value();
        Sou_jirei::StepCardCase(card, name, num, back ? "LOAD_BACK" : "Load_Next");
        // Taken before the load so that a failed load can put back both the open key and the key
        // boxes. The load reads its key from the boxes, not from the local name and num.
        const CaseKey before = openKey(card);
        try {
            LoadTransactionCase(card.spec().kind, card.ImT1[0].text(), card.ImN1[0].value(), "", true);
        } catch (const std::exception& e) {
            // A case that cannot be read leaves the card on the case it showed.
            openKey(card) = before;
            card.ImT1[0].setText(before.name);
            card.ImN1[0].setValue(before.number);
            forms::showEventError(e);
        }
    }
    // Reached after a failed load too, so the tools and the time adjustment match whichever case
    // the card ends up on.
    card.updateKeyTools();
    Sou_jirei::CalcJitenSyuusei(card, 0, 0);
}

void CopyKeyToCaseNumber(TransactionCardScreen& card) {
    if (forms::MsgBox("管理番号を事例番号へコピーします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    // Overwrites the second pair of key boxes with the first, on the card alone; no save is called
    // here.
    card.ImT1[1].setText(card.ImT1[0].text());
    card.ImN1[1].setValue(card.ImN1[0].value());
}

// Lets the user pick a monthly rate for one section, writes it to the section's rate box and
// stores the chosen region name under the open key. It then reworks the card. If the dialog
// returns false, neither the rate box nor the stored region changes.
void OpenMonthlyRate(TransactionCardScreen& card, int section) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    const int rateBox = s.rateBox[section];
    if (rateBox <= 0 || !KAN_HENDO::Available()) return;
    std::string jis;
    const double pref = number(card, s.prefectureBox), city = number(card, s.municipalityBox);
    if (pref != 0 && city != 0) {
        char buf[16];
        // Two digits of prefecture and three of municipality: 1 and 101 give "01101". If either
        // code is 0 the string stays empty.
        std::snprintf(buf, sizeof buf, "%02d%03d", text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<int>(city).value_or(0));
        jis = buf;
    }
    setTimeInputs(card, section);
    // Copied before the dialog opens, so the region name is read and written back under the same
    // case.
    const CaseKey key = openKey(card);
    const std::string region = Sou_jirei::ReadHendoName(kindLabel(card), key.name, key.number);
    if (!KAN_HENDO::Disp(1, jis, region)) return;
    card.ImNumber1[rateBox].setValue(KAN_HENDO::HendoRitu());
    Sou_jirei::WriteHendoName(kindLabel(card), key.name, key.number, KAN_HENDO::ChiikiName());
    // The new rate must already be in its box, because the recalculation and the adjustment after
    // it work from the card. Sections 0 and 1 are passed on as 1 and 2, and the argument before
    // them is 1 only when JitenAutoCalc is 1.
    card.recalculate();
    Sou_jirei::CalcJitenSyuusei(card, caseState().JitenAutoCalc == 1 ? 1 : 0, section + 1);
}

void OpenTimeTable(TransactionCardScreen& card, int section) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    if (s.rateBox[section] <= 0 || !SO_JITEN::Available()) return;
    setTimeInputs(card, section);
    // The section picks the sheet: for kind 2, section 1 gives "SO_T02_1-2". It has to be set
    // before the dialog opens.
    core::openFile().CurrentSheetName = s.timeSheet[section];
    if (!SO_JITEN::Disp()) return;
    card.recalculate();
    Sou_jirei::CalcJitenSyuusei(card, caseState().JitenAutoCalc == 1 ? 1 : 0, section + 1);
}

bool CheckCityCodes(TransactionCardScreen& card) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    // Both codes are needed. A 0 stands for an empty box as well as for one this kind does not
    // have, so either case brings up the message.
    if (number(card, s.prefectureBox) != 0 && number(card, s.municipalityBox) != 0) return true;
    forms::MsgBox("事例地の県コードまたは市区町村コードを入力してください。", forms::vbInformation);
    return false;
}

bool CheckLatLon(TransactionCardScreen& card) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    // A coordinate of exactly 0 counts as not entered.
    if (number(card, s.latitudeBox) != 0 && number(card, s.longitudeBox) != 0) return true;
    forms::MsgBox("事例地の緯度経度を取得してください。", forms::vbInformation);
    return false;
}

// Searches around the case's address and copies the chosen facility into the boxes listed for that
// button. The codes are checked before the coordinates, so one message appears at a time. If the
// search returns false, no box is changed.
void NearestFacility(TransactionCardScreen& card, int button) {
    const CardCommandSpec& s = commandSpec(card.spec().kind);
    if (button < 0 || button >= s.facilityCount) return;
    card.HidePickLists();
    if (!CheckCityCodes(card) || !CheckLatLon(card)) return;
    const CardCommandSpec::Facility& f = s.facilities[button];
    const std::string address = text(card, s.addressBox) + text(card, s.lotBox);
    if (!frmPointMap1::ShowNearestSearch(f.kind, number(card, s.prefectureBox), number(card, s.municipalityBox), address,
                                         number(card, s.latitudeBox), number(card, s.longitudeBox), 0))
        return;
    // A negative index skips that result. For kind 1, button 1 has two boxes set to -1, so two of
    // the four writes are left out.
    if (f.lineBox >= 0 && card.ImText1.exists(f.lineBox)) card.ImText1[f.lineBox].setText(frmPointMap1::SelectRosen());
    if (f.nameBox >= 0 && card.ImText1.exists(f.nameBox)) card.ImText1[f.nameBox].setText(frmPointMap1::SelectName());
    if (f.distanceBox >= 0 && card.ImNumber1.exists(f.distanceBox))
        card.ImNumber1[f.distanceBox].setValue(frmPointMap1::SelectDKyori());
    if (f.unitBox >= 0 && card.ImText1.exists(f.unitBox)) card.ImText1[f.unitBox].setText("ｍ");
}

// --- the drawing pane ----------------------------------------------------------------------------------

void TransactionCardScreen::LayoutPicturePanels() {
    // Sizes depend on the zoom box and on whether the kind is 1. Zoomed, kind 1 gets a 4200 by
    // 8070 panel around a 4050 by 7500 picture; the other kinds get 5750 by 8000 around 5250 by
    // 7500.
    const bool zoom = chkZoom.checked();
    const bool general = spec_.kind == 1;
    const int panelWidth = general ? (zoom ? 4200 : 3200) : (zoom ? 5750 : 4000);
    const int panelHeight = general ? (zoom ? 8070 : 5685) : (zoom ? 8000 : 5685);
    const int picWidth = general ? (zoom ? 4050 : 2700) : (zoom ? 5250 : 3500);
    const int picHeight = zoom ? 7500 : 5000;
    for (int i = 0; i < 2; ++i) {
        sspPanel[i].setSize(panelWidth, panelHeight);
        Pic[i].setSize(picWidth, picHeight);
        SSPanel1[i].setSize(picWidth, SSPanel1[i].geometry().height);
    }
    // The splitter pane is resized only while the picture pane is visible, so a hidden pane is not
    // given width.
    if (PanPic.visible()) Spt.setPaneSize(2, panelWidth);
    const CaseKey key = openKey(*this);
    // The images for the open key are loaded again once the new sizes are in place.
    Sou_jirei::LoadCardMapImages(*this, key.name, key.number);
}

// --- the side list's search ----------------------------------------------------------------------------

void TransactionCardScreen::ZpfSearchReDisp(bool bSave, const std::string& sSearchIdx) {
    listSearched_ = true;
    // Both search texts are kept here and put back at the end, because opening a row in between
    // may change them.
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    if (bSave) SaveCurrentCase();  // the search goes on whatever the save did
    const std::string label = transactionKindLabel(spec_.kind);
    std::string mode = sSearchIdx;
    // An index given by the caller wins; otherwise the method comes from the settings section for
    // this kind. If that is empty too, no search runs, but the sorting and row selection below
    // still do.
    if (mode.empty()) mode = KELMAR::ReadKelmarIni(label + "_検索", "検索方法");
    // Without the case list's extractions there is nothing to search with: the rows stay.
    if (KAN_JireiIchiran::Available() && !mode.empty()) {
        // The earlier redraw state is remembered and restored rather than simply switched on, so a
        // caller that had turned drawing off keeps it off.
        const bool drawing = Spd.ReDraw();
        Spd.setReDraw(false);
        // The path is built from the database file name without its first three characters; substr
        // throws if the name is shorter than that.
        KAN_JireiIchiran::pu_ReDisp_Ini(Sou_jirei::GetSoFilePath(std::string(transactionDatabaseFile(spec_.kind)).substr(3)),
                                        label, 0);
        if (mode == "0" || mode == "1") {
            KAN_JireiIchiran::KanriBangou_Kensaku(ImTxtKanriNo.text(), Spd, 0);
            KAN_JireiIchiran::PrintSyozai_Close();
        } else if (mode == "2") {
            if (spec_.kind == 1) KAN_JireiIchiran::Jirei_Kensaku_T01(vaSpread2, Spd);
            else if (spec_.kind == 2) KAN_JireiIchiran::Jirei_Kensaku_T02(vaSpread2, Spd);
            else KAN_JireiIchiran::Jirei_Kensaku_T03(vaSpread2, Spd);
        } else if (mode == "4") {
            KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(Spd);
        } else if (mode == "5") {
            KAN_JireiIchiran::KanriBangou_Kensaku("", Spd, 1);
        } else if (mode == "6") {
            KAN_JireiIchiran::KanriBangou_Kensaku("", Spd, 3);
        } else if (mode == "7") {
            KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
        }
        Spd.setReDraw(drawing);
    }
    // Method 4 keeps the order its search produced; for the others the list is sorted before a row
    // is looked up, since sorting moves the rows.
    if (mode != "4") SortList();
    int n = 0;
    // Looks for the case in the key boxes: column 2 must equal the name and column 3, read as a
    // number, the number. Rows count from 1, so n at 0 means not found, and the loop stops at the
    // first match.
    for (int r = 1; r <= Spd.MaxRows() && n == 0; ++r)
        if (Spd.GetText(2, r) == ImT1[0].text() && QvGlobal::LeadingNumber(Spd.GetText(3, r)) == ImN1[0].value()) n = r;
    // Without a match, a saving call opens row 1 if the list has rows. Otherwise 0 is passed on,
    // so a card just cleared does not pick up the first case.
    if (n == 0) n = bSave && Spd.MaxRows() > 0 ? 1 : 0;
    OpenListRow(n);
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
}

void TransactionCardScreen::SortList() {
    // Skips an empty list, and leaves the order alone when the case list is not available.
    if (Spd.MaxRows() < 1 || !KAN_JireiIchiran::Available()) return;
    KAN_JireiIchiran::ZpfSpdSort(Spd, imTxtSearch.text(), transactionKindLabel(spec_.kind));
}

void TransactionCardScreen::SearchByKanriNo() {
    if (ImT1[0].text().empty()) {
        forms::MsgBox("管理番号を指定してください！", forms::vbExclamation);
        return;
    }
    // Search method "0" reads its text from this box, so the card's name is copied there first.
    // Passing "0" also bypasses the method in the settings, and true saves the card before the
    // list changes.
    ImTxtKanriNo.setText(ImT1[0].text());
    ZpfSearchReDisp(true, "0");
    ShowListPane();
}

}  // namespace cases
