// The pre-print check chain of a standard land: each page check reopens a page database of the land,
// re-copies what the page takes from the case masters, recomputes the page's results with the sheets'
// own arithmetic, writes the page back and lists every missing or inconsistent input in the shared
// message list. Prints then read the stored, recomputed values.
//
//   SO_KEISAN::StartCheckRun();                         // a print run: the list starts empty
//   SO_KEISAN::CheckReportIppan(form, "住宅地-1");
//   if (SO_KEISAN::CheckMessages().SSErr_Mess.MaxRows() > 0) ...
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dao/database.h"

namespace forms { class Form; }
class frmMsgList;

namespace SO_KEISAN {

// The message list every check writes to (one per program).
frmMsgList& CheckMessages();
// Empties the list before a print run, so lines left by checks run while pages loaded a land are not
// shown as the run's findings.
void StartCheckRun();

// "[" + key + "] " + message as the list's new last row.
void AddCheckMessage(frmMsgList& list, const std::string& key, const std::string& message);

// The print check of a print screen (`screen`, its name) whose run names what it finds on the check
// list: the list started afresh, the run made once without output (`makePages`), what it found and
// what its pages would print blank (under `documentKey` where a page names no land or case) put to
// the user before anything is output or a file asked for. True: go on (the findings gone on with are
// not put again after the run, ShowFindings).
bool ConfirmPrintCheck(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages);

struct SheetValues;
// The line of a report page the land has no row on: `message` with the page's number in its series
// ("の試算価格の調整と標準価格の査定データが存在しません（13頁）。"), as pages of one title differ by it.
std::string NoPageData(const std::string& page, const std::string& message);
// Loads the land's values of a page, creating the page database first where it is missing; a land the
// page lacks adds `missing` (NoPageData) to the check messages and gives false.
bool LoadCheckedPage(const char* page, const std::string& number, SheetValues& r, const char* missing);
// The check of a decision page (SO_08, SO_22, SO_38) of the land: its row loaded as stored, whatever
// it holds (a land with no individual difference has its answer there with nothing typed), worked out
// by `work` from the standard price now there, and saved when the worked row counts (RowCounts); a
// land without the row, or whose worked row does not count, is named as a page never opened.
void CheckDecisionRow(const char* page, const std::string& number, SheetValues& r,
                      const std::function<void()>& work);
// "で採用している、" + the name without outer blanks + "－" + the number as "######" (no digits for 0).
std::string AdoptedCaseLabel(const std::string& name, double number);
// An adopted case that its master no longer holds (deleted since its adoption): the check leaves its
// key and the figures it brought on the page, as the page shows them, and names it at every run, so
// before every output: its label + `ending` ("の事例が、…マスタの中に存在しません。確認をしてください！").
void NoteGoneCase(const std::string& number, const std::string& name, double caseNumber, const std::string& ending);
// The key (name, number), when it is one, looked up in 主テーブル of the case database at `path`; a
// case it does not hold is named (NoteGoneCase) and gives false. A missing or unreadable database
// names nothing and gives true.
bool NameCaseIfGone(const std::string& path, const std::string& number, const std::string& name, double caseNumber,
                    const std::string& ending);
// What follows a case's label when its card's 印刷用所在地 (主テーブル 所在) is blank: the pages
// and cards print its 所在 empty.
const char* EmptyPrintLocationNote();
bool PrintLocationBlank(dao::Recordset& rs);

// What follows a case's label when the case enters no price: its master holds none (as the sales
// pages say beside their cases).
std::string UnpricedCaseNote();

// What a print run asks of the checks beyond the pages' own, set by the print screen around the
// checks of its run (none outside one).
struct PrintRunOptions {
    // The case numbers print as the cards' own 事例番号 (the screen's 取引事例番号の印刷): an adopted
    // case whose card has none would print a blank number and is named.
    bool caseNumbersFromCards = false;
};
class PrintRunChecks {
public:
    explicit PrintRunChecks(PrintRunOptions options);
    ~PrintRunChecks();
    PrintRunChecks(const PrintRunChecks&) = delete;
    PrintRunChecks& operator=(const PrintRunChecks&) = delete;

private:
    PrintRunOptions before_;
};
// What follows the label of the adopted case of the head row `rs` when its card number would print
// blank (see above); empty when it would not.
std::string BlankCardNumberNote(dao::Recordset& rs);
// What follows the label of the adopted case of the head row `rs` when its transaction date (取引年号,
// 取引年, 取引月, 取引日) names a day that never was (brought in, or stored before the cards refused
// it): its time adjustment was worked out of that day. Empty when the date exists as far as it goes.
std::string ImpossibleCaseDateNote(dao::Recordset& rs);

// The fields of a case's row that a page takes over: a Null field leaves the page's value as it was.
struct AdoptedCaseRow {
    SheetValues& r;
    dao::Recordset& rs;
    void text(int v, const char* field) const;
    void num(int v, const char* field) const;
};
// A page's case master, looked for and opened once for all its adopted cases (at the first that needs
// it), closed when the holder goes.
class CaseMaster {
public:
    explicit CaseMaster(std::string path);
    ~CaseMaster();
    CaseMaster(const CaseMaster&) = delete;
    CaseMaster& operator=(const CaseMaster&) = delete;
    bool exists();
    dao::Database* open();  // null when the file is missing or cannot be opened

private:
    bool openInRun();
    std::string path_;
    dao::Database db_;
    int exists_ = -1;
    int state_ = 0;  // 0 not tried, 1 open, -1 failed
};

// Each of a page's three adopted cases copied again from its case master `masterPath`: the key is in
// text value 3k + 1 and number value stride·k + 1. A missing master or case goes to `note`; a case
// the master no longer holds keeps its key and its figures, and is named at every check;
// `copy(k, row, db)` takes a found case and may check it further in `db`. An unreadable master
// leaves the page's figures.
void RecopyAdoptedCases(SheetValues& r, const std::string& masterPath, int stride,
                        const std::function<void(const std::string&)>& note,
                        const std::function<void(int k, const AdoptedCaseRow& row, dao::Database& db)>& copy);

// The leasehold mode of the land (借地権 in the registry; Null, no row or no registry: 0).
int GetShakuchiken(const std::string& standardLandNumber);

// Held by a chain run around one land's steps: the price time's year is read once for the land and
// each page database the steps load and write is opened once and read once (see sheet_values.h).
// Nothing is kept once the last holder is gone; outside a run every read goes to the file.
class CheckLandScope {
public:
    CheckLandScope();
    ~CheckLandScope();
    CheckLandScope(const CheckLandScope&) = delete;
    CheckLandScope& operator=(const CheckLandScope&) = delete;
};
// Held around the chains of many lands in a row (the check-sheet tab's first visit): the pages stay
// open from land to land, each read under a read transaction that ends with its land (and within a
// tenth of a second), and each write is its own short transaction, so another program saving beside
// the run waits only briefly. A write another program keeps out is tried again for a few seconds and
// then listed; a case master another program holds is named once for the run. The print runs hold it
// too, around the checks of all their marked lands before the output.
class CheckRunScope {
public:
    CheckRunScope();
    ~CheckRunScope();
    CheckRunScope(const CheckRunScope&) = delete;
    CheckRunScope& operator=(const CheckRunScope&) = delete;
};
// The year of the title page's price time (KELMAR::GetPriceTimePart("価格年")), read once per land
// while a CheckLandScope is held.
double CheckPriceTimeYear();

// 実数(group, value) of the land on another page (sheets::ReadPageNumber); while a chain runs, read
// from the page as the chain keeps it.
double CheckPageNumber(const std::string& page, const std::string& standardLandNumber, double value, double group = 1);

// One step of a series' chain: the page check of each series (null where the series has none) and
// the leasehold mode it needs (0: every land).
using PageCheck = void (*)(forms::Form* caller, const std::string& standardLandNumber);
struct CheckStep {
    int step = 0;
    int leaseholdMode = 0;
    PageCheck general = nullptr;
    PageCheck largeFactory = nullptr;
    PageCheck golf = nullptr;
};
// The chain in calling order.
const std::vector<CheckStep>& CheckChain();

// Makes the general decision pages (SO_06, SO_08) run CheckReportIppan when they load a land.
void InstallSheetLoadCheck();

// Within a run: the land being checked could not be checked through (a file another program kept, a
// write refused); CheckLandsIppan then answers false.
void MarkLandUnchecked();
// The check-sheet tab's run and a print run's checks: every land's chain in one CheckRunScope, each
// land guarded, so that a land that fails is listed in the check messages and the run goes on (no
// error box). `afterLand` runs after each land's chain. True when every land was checked through.
bool CheckLandsIppan(forms::Form* caller, const std::vector<std::string>& lands,
                     const std::function<void(const std::string&)>& afterLand = {});
// The same for the large-factory and the golf-course report.
bool CheckLandsDaikibo(forms::Form* caller, const std::vector<std::string>& lands,
                       const std::function<void(const std::string&)>& afterLand = {});
bool CheckLandsGolf(forms::Form* caller, const std::vector<std::string>& lands,
                    const std::function<void(const std::string&)>& afterLand = {});

// The drivers of the three series. An empty number does nothing.
void CheckReportIppan(forms::Form* caller, const std::string& standardLandNumber);
void CheckReportDaikibo(forms::Form* caller, const std::string& standardLandNumber);
void CheckReportGolf(forms::Form* caller, const std::string& standardLandNumber);

// Title page and registry entry: messages only.
void CheckPage_SO_01(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_02(forms::Form* caller, const std::string& standardLandNumber);
// Page 1 (sales comparison) of the general and the large-factory report.
void CheckPage_SO_03(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_17(forms::Form* caller, const std::string& standardLandNumber);
// Page 2 (income approach): the adopted direct-method case refreshed and copied, the page recomputed.
void CheckPage_SO_04(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_18(forms::Form* caller, const std::string& standardLandNumber);
// Page 3 (cost approach): the adopted development case copied again, the replacement cost and the
// cost price worked out again.
void CheckPage_SO_05(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_19(forms::Form* caller, const std::string& standardLandNumber);
// Page 5 (published-price standardisation): each adopted point's card copied again, its price time
// checked, the totals and the price worked out again.
void CheckPage_SO_07(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_21(forms::Form* caller, const std::string& standardLandNumber);
// Page 6 (appraised-value decision): the individuality rate, the value per ㎡ and the total.
void CheckPage_SO_08(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_22(forms::Form* caller, const std::string& standardLandNumber);

// Leasehold pages, run for the leasehold mode they belong to. Mode 2: the investigated leasehold
// price (base price x ratio by the file's rule).
void CheckPage_SO_10(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_25(forms::Form* caller, const std::string& standardLandNumber);
// Mode 1: the comparison page's three leasehold cases copied again and their trial prices worked out.
void CheckPage_SO_11(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_26(forms::Form* caller, const std::string& standardLandNumber);
// Mode 1: the land-residual page follows the income page's method and direct-method case.
void CheckPage_SO_12(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_27(forms::Form* caller, const std::string& standardLandNumber);
// Mode 1: the income price by the rent difference.
void CheckPage_SO_13(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_28(forms::Form* caller, const std::string& standardLandNumber);
// Mode 1: the leasehold ratio of the adjustment page (leasehold standard price over the land's).
void CheckPage_SO_15(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_30(forms::Form* caller, const std::string& standardLandNumber);
// Mode 1: the leasehold decision (individuality rate, value per ㎡, ratio).
void CheckPage_SO_16(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_31(forms::Form* caller, const std::string& standardLandNumber);

// The golf-course report: page 1 (cost method) and page 3 (sales comparison) with their golf cases
// copied again, page 4 (income approach) with the registry's area, page 6 (published prices, points of
// SO_K04.MDB) and page 7 (appraised-value decision).
void CheckPage_SO_32(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_34(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_35(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_37(forms::Form* caller, const std::string& standardLandNumber);
void CheckPage_SO_38(forms::Form* caller, const std::string& standardLandNumber);
// Page 2 (development method) has no check and is not worked out again; the golf chain only names a
// case or card it adopted that is gone from its master.
void NameGoneCases_SO_33(forms::Form* caller, const std::string& standardLandNumber);

// A value of an open value table by its first one to three key parts; 0 / "" without a row.
double SeekValueNumber(dao::Recordset& rs, const dao::Variant& key1, const dao::Variant& key2 = dao::Variant(),
                       const dao::Variant& key3 = dao::Variant());
std::string SeekValueText(dao::Recordset& rs, const dao::Variant& key1, const dao::Variant& key2 = dao::Variant(),
                          const dao::Variant& key3 = dao::Variant());

// True when the case's stored time-adjustment rate (land, or leasehold with `leasehold`) equals the
// one the current setting gives from its card, or when the master has no row for the case. `db` is
// the open case master; `cardForm` "SO_T01_1", "SO_T02_1" or "SO_T03_1". The price time is read
// without a message box: with none entered (the title page check reports it) the rate is not judged.
bool CheckJitenSyuuseiRitsu(dao::Database& db, const std::string& cardForm, bool leasehold,
                            const std::string& caseName, double caseNumber);

}  // namespace SO_KEISAN
