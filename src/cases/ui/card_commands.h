// The commands the three transaction cards share: the tool bar (new, open, save, clear, delete,
// print, restores, exchange, key change, drawings, map), the header buttons (list, previous, next,
// copy the key), the monthly-rate and time-adjustment buttons, the nearest-facility buttons and
// the side list's search. Each command takes the card it works on; what differs between the cards
// is data (`CardCommandSpec`, by the card's kind), so the large-factory and golf-course cards use
// the same commands.
//
//   cases::InstallCardCommands(card);            // the tool bar's commands (in the card's constructor)
//   CSCmdBtn1[2].onClick = [this] { cases::StepCase(*this, true); };
//
// A command that opens another screen (the case list, the print dialog, the restores, the exchange
// wizard, the drawing and map windows, the rate tables, the nearest-facility search) is installed
// when that screen's Available() answers true: the program links and registers every one of them;
// a program without one (a test) keeps the command disabled.
#pragma once

#include <string>

namespace cases {

class TransactionCardScreen;

// The facts in which the three cards' commands differ.
struct CardCommandSpec {
    const char* viewingSheet = "SO_T01";           // CurrentSheetName of ID_閲覧情報取込
    int rateBox[2] = {42, 43};                     // monthly rate of the land / leasehold chain (0 = none)
    const char* timeSheet[2] = {"SO_T01_1-1", "SO_T01_1-2"};
    bool landCategory = true;                      // the print gets the 土地区分 text (golf: always "")
    bool drawingSavesOpenKey = false;              // ID_図面設定 saves under the open key (large factory)
    bool appraisalRestores = true;                 // ID_鑑定FD復元, ID_BrontalZip読込, 公示/調査 exchange
    // Nearest-facility inputs: prefecture, municipality, 所在, 地番, latitude, longitude.
    int prefectureBox = 64, municipalityBox = 65, addressBox = 59, lotBox = 94, latitudeBox = 62, longitudeBox = 63;
    struct Facility {
        const char* kind = "";
        int nameBox = -1, distanceBox = -1, unitBox = -1, lineBox = -1;
    };
    Facility facilities[5];
    int facilityCount = 5;
};
const CardCommandSpec& commandSpec(int kind);

// The tool commands of the shared tool bar; tools whose screen is missing stay disabled.
void InstallCardCommands(TransactionCardScreen& card);

// --- saving (the command goes on unless the save failed; a failure has been shown) ---
// Under the typed key ImT1(0)/ImN1(0) ("save (shown)") or the key of the case last loaded.
bool SaveShownKey(TransactionCardScreen& card);
bool SaveOpenKey(TransactionCardScreen& card);

// --- tool commands ---
void NewCase(TransactionCardScreen& card);             // ID_新規作成
void OpenCaseList(TransactionCardScreen& card);        // ID_開く, CSCmdBtn1(0)
void SaveCase(TransactionCardScreen& card);            // ID_保存
void ClearScreen(TransactionCardScreen& card);         // ID_画面クリア
void DeleteCase(TransactionCardScreen& card);          // ID_ﾃﾞｰﾀ削除
void PrintCard(TransactionCardScreen& card);           // ID_カード印刷
void RestoreFiles(TransactionCardScreen& card, int mode);         // ID_相続税FD復元 (0), ID_MerovinZip読込 (1)
void RestoreAppraisalFiles(TransactionCardScreen& card, int mode);  // ID_鑑定FD復元 (0), ID_BrontalZip読込 (1)
void ExchangeWizard(TransactionCardScreen& card, int source);     // ID_データ授受ウイザード (1), 公示 (4), 調査 (5)
void ImportViewingInfo(TransactionCardScreen& card);   // ID_閲覧情報取込
void ChangeKeys(TransactionCardScreen& card);          // ID_管理・事例番号置換
void OpenDrawings(TransactionCardScreen& card);        // ID_図面設定
void ShowMap(TransactionCardScreen& card);             // ID_地図表示, CSCmd_Map

// The text of the 土地区分 option that is set ("" when none is set).
std::string LandCategoryText(TransactionCardScreen& card);
// Refresh: the side list's search again when one has run.
void RefreshList(TransactionCardScreen& card, bool save);
// The card and its supplement emptied with their key boxes, and the open-case key forgotten.
void ClearCardAndKey(TransactionCardScreen& card);

// --- buttons ---
// CSCmdBtn1(2) / (3): the previous or next case, in the side list when it has rows, else by key.
void StepCase(TransactionCardScreen& card, bool back);
// CSCmdBtn2(5): the management key copied into the case number, after the question.
void CopyKeyToCaseNumber(TransactionCardScreen& card);
// CSCmdTuki(i): the monthly rate of chain i (0 land, 1 leasehold) from the monthly-rate master.
void OpenMonthlyRate(TransactionCardScreen& card, int section);
// CSCmdBtn2(1) / (2): the time-adjustment rate table of chain 0 or 1.
void OpenTimeTable(TransactionCardScreen& card, int section);
// cmdPointMap(i): the nearest facility of row i written into the card.
void NearestFacility(TransactionCardScreen& card, int button);
// CheckCityCodes / CheckLatLon: the guards of the nearest-facility search (each says why it fails).
bool CheckCityCodes(TransactionCardScreen& card);
bool CheckLatLon(TransactionCardScreen& card);

// Whether the screen behind a button exists (its button is enabled only then).
bool CaseListAvailable();
bool MonthlyRateAvailable();
bool TimeTableAvailable();
bool NearestFacilityAvailable();

}  // namespace cases
