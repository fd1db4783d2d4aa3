// Program-wide state that the screens share: the data folders and the open valuation file.
// One instance of each, reached through the accessors below, with one reset for tests.
// The open file's settings (option slots, rounding rules) live in core/common/file_settings.h.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The six data folders read from "SETFOLDER.Ini", and the program folder. Texts without a trailing separator.
struct Folders {
    std::string ProgramFolder;         // folder of the executable
    std::string ProgramName;           // executable base name: the application name of the per-user settings
    std::string RootFolder;            // data root
    std::string ValuationRootFolder;   // valuation-file root
    std::string MasterFolder;
    std::string SentenceMasterFolder;
    std::string UnifiedCodeFolder;
    std::string CaseMasterFolder;
    // Where the unified and public-format code classes load their code databases from, read by
    // each instance when it is created; empty = the built-in lists. Set with the folders above.
    std::string UniCodeLoadFolder;
    std::string PubCodeLoadFolder;
};

// The open valuation file and the navigation state of the menu.
struct OpenFile {
    int CurrentFileNumber = 0;         // 1 to 200; 0 = no file open
    std::string CurrentFileFolder;
    std::string BaseDataFolder;
    std::string CurrentMdbPath;        // rebuilt before each database open
    std::string FileTitleLine;
    std::string PrefectureCodeSetting;
    std::string DefaultPrefectureCode;
    std::string DefaultPrefectureName;
    std::string DefaultAppraiserCode;
    std::string DefaultAppraiserName;
    int SheetMenuCode = 0;             // hundreds give the menu category
    // 1 = a window asked to open PageJumpTarget when it unloads (the series navigators of
    // store/navigation.h), 0 = back to the main menu; the menu clears it on loading.
    int PageJumpPending = 0;
    int PriceTimeYear = 0;
    std::string PrefectureMark;
    // The comparison-table set in force: "標準" (the standard set) or the file's own set named in its
    // settings (SO_SET01.MDB 文字テーブル value 100); pages may override it per standard land.
    std::string CurrentHijunName = "標準";
    // A page number of the series' table, 20 = the series' print window, 21 = the print window
    // previewing DirectPrintPage at once, 0 = none.
    std::int16_t PageJumpTarget = 0;
    std::int16_t DirectPrintPage = 0;
    // The report page, survey sheet or document window that is open ("SO_03" ...).
    std::string CurrentSheetName;
    // The land lists (SO_KIN, SO_TAKU): the land kind a list holds (0 on report pages, the survey
    // sheet's kind 1-5, its SurveyLandClass), the leasehold mode a report page lists (0 = any), and 1 when a land was
    // picked and the calling page is to load it when it is activated again.
    int ListLandKind = 0;
    int ListLeaseholdFilter = 0;
    int SheetReturnFlag = 0;
};

// The state of this run that belongs to no file: the outcome of the update check, which the map
// features test, and the prompts and answers of the shared answer dialogs msg1 and msg2.
struct Session {
    bool MapFunctionsEnabled = false;  // a valid version reply arrived, or the user switched the maps on
    bool VersionCheckFailed = false;   // the version file could not be fetched
    std::string OverwritePromptText;   // OverwriteMessage: the text msg1 shows
    int OverwriteChoice = 0;           // OverwriteAnswer of msg1: 0 上書き, 1 無視, 2 すべて上書き, 3 ｷｬﾝｾﾙ
    std::string ConfirmPromptText;     // msg2: 0 はい, 1 いいえ, 2 すべて上書き, 3 中止
    int ConfirmChoice = 0;
    // BatchRunning (BatchTransferFlag): 1 while a wizard, import, backup or restore tool drives the case stores; they
    // then take the key and CurrentMdbPath as the tool set them and show no drawings.
    int BatchRunning = 0;
};

// TimeAdjustmentContext (also known as JitenInputs): one time adjustment carried between screens.
// The cards, the batch tools and the main menu set it before opening the rate screens; the first
// date is the case's (transaction) date, the second the valuation date, both western. The menu's
// monthly-rate command sets the six dates as the time-adjustment period.
struct TimeAdjustmentContext {
    double MonthlyRate = 0;        // percent per month
    double TransactionYear = 0;    // start of the period
    double TransactionMonth = 0;
    double TransactionDay = 0;
    double ValuationYear = 0;      // end of the period
    double ValuationMonth = 0;
    double ValuationDay = 0;
};

Folders& folders();
OpenFile& openFile();
Session& session();
TimeAdjustmentContext& timeAdjustment();

// Back to a freshly started program: no folders read, no file open, no check made.
void resetContext();

}  // namespace core
