// The report print screen of the three series (general SO_PRN_01, large-factory SO_PRN_03, golf-course
// SO_PRN_05), each a SeriesReportConfig of its differences: the land list with a mark column per report page, the page-number tab, the
// check-sheet tab with a remark per check item kept as SO_02 メモ(1, n), the options kept in the
// file's Kelmar.ini [screen name], the value readers over the slots, the cover reader GET_SO_01 and
// the print run PRN_MAIN (print::ReportRun) to the preview, PDF files, the printer or one workbook
// ("<標準地番号>.xls") per land. Each screen adds its marking rules, page printers and page readers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "platform/shell/files.h"
#include "print/series/check_sheet_tab.h"
#include "print/series/report_slots.h"
#include "print/series/report_text.h"
#include "store/navigation.h"

namespace store {
struct LoadedPage;
struct PageValues;
}
namespace print {
class ReportRun;
struct RegistryLand;
struct DirectMethodSeries;
struct CaseBlockSeries;
struct CaseCard;
struct SummarySeries;
struct LandPrices;
}

namespace print {

// How long a report run keeps the lands' files locked before it lets other programs' saves in: a
// save beside a run waits at most this long (a land's pages take about 10 ms, so the locks are
// taken again about every twentieth land rather than every fifth).
constexpr int kRunHeldReadMs = 200;

// A report page of the series: its mark column, its name and the status label of the run.
struct SeriesPageColumn {
    int col;
    const char* code;    // "F-1-1": the page
    const char* tool;    // "ID_" + tool + "全てﾁｪｯｸOn" marks the column
    const char* title;   // the second heading line of the mark column
    const char* status;  // " 【Ｆ-１-１】 "
};

// A check item of the check sheet.
using SeriesCheckItem = CheckSheetItem;

// A figure of another page of the land on the registry pages: 実数(1, value) of the page, under
// `pattern` (one decimal where none is given), written only when the page's database is there.
struct RegistryFigure {
    const char* page;
    const char* item;
    double value;
    const char* pattern = nullptr;
    // A leasehold ratio prints as the leasehold page that holds it prints it (reportText::leaseholdRatioText).
    bool ratio = false;
};

// A sheet of a land's check list: its template and the check items it prints, first to last.
struct CheckListSheet {
    const char* templateName;
    int first, last;
};
// The print check's line of check item n that the land's sheet answers "no" (`answered`) or leaves
// unanswered: the item's number, the form it asks of, its question and the answer.
std::string CheckSheetAnswerLine(const CheckSheetItem& item, int n, bool answered);

struct SeriesReportConfig {
    const char* window;        // "SO_PRN_03": also the Kelmar.ini section
    const char* caption;       // "評価書（大規模工場用地）印刷"
    const char* listButton;    // "  大規模工場用地一覧"
    const char* seriesWord;    // the text after "評価書印刷　　"
    int kindMin, kindMax;      // 宅地区分 of the listed lands
    int listColumns;           // columns of the land list
    std::vector<SeriesPageColumn> pages;
    std::vector<const char*> numberColumns;  // the page-number tab's columns 7 … (様式名)
    int publicCardColumn;                    // the page-number column of the published-price cards
    const char* publicCardQuestion;          // "AF-4　公示価格・基準地価格カード"
    std::vector<SeriesCheckItem> checks;
    std::vector<std::pair<int, const char*>> checkHeadings;  // grid row, text
    int checkRows;
    int countedChecks;         // the "不正数" counts the "no" answers of items 1 … this
    forms::Color buttonColour; // the pressed tab button
    const char* check4Caption;
    const char* check6Caption;
    bool factoryOptions;       // Option4 and SSCheck8 are shown and kept
    // The report pages the screen returns to, by their page number in the series.
    std::vector<std::pair<const char*, int>> returnPages;
    // The survey-sheet page: its column, its form's name and the sheet's database. A land marked for
    // it without a sheet prints it blank, which the run lists with the check's findings.
    int surveyColumn = 0;
    const char* surveyForm = "";
    const char* surveyDatabase = "";
    // The check-sheet tab's run over the listed lands.
    bool (*checkLands)(forms::Form* caller, const std::vector<std::string>& lands,
                       const std::function<void(const std::string&)>& afterLand) = nullptr;
    // The page database whose 算定方法 fills the land list's direct-method column (the column after
    // the pages); empty when the list has none.
    const char* directMethodPage = "";
    // Where the series differ in their screen's look and keeping.
    int tabWidth = 2200;                       // the tab buttons
    double pageColumnWidth = 7;                // the mark and page-number columns
    bool pageNumberTab = true;                 // its tab button is shown
    const char* caseNumberFrame = "事例番号印刷";
    bool fontFrame = true;                     // the appraiser-name font, its choices off until SSCheck11
    bool checkListKindColumn = true;           // the check-sheet land list shows 区分
    double checkHeadingHeight = 14;            // the check items' heading rows (0: as the items)
    bool restoresCheck6 = false;               // SSCheck6 kept from the last opening, not asked again
    bool activeCellsToTop = true;              // the land lists' first cell made active after a load
    bool statusKeptOnRefusal = true;           // a refused preview leaves the status line's reason
    const char* lineBreak = "\r\n";            // in the screen's messages
    bool readersNameTheirFile = true;          // the readers make the file they read the open file's current one
    // The registry pages (GET_SO_02): the cover's figures, the leasehold cover's of an appraised (借地権
    // 1) and of a surveyed (2) land.
    std::vector<RegistryFigure> coverFigures{}, appraisedFigures{}, surveyedFigures{};
    bool conflictForUnlisted = false;          // "無" printed for a land the registry's 主テーブル lacks
    bool compositeEraYear = true;              // a workbook's 実地調査日/鑑定評価日 year as the era year ("##")
    // The check list's sheets: each item's remark takes what its box there prints.
    std::vector<CheckListSheet> checkSheets{};
    // The column of a page of two sheets (the large-factory check list) that counts two pages toward
    // its land's duplex parity even when it prints none; every other page counts the pages it printed.
    int twoPageColumn = 0;
    // Where the survey sheet's database follows the land's kind (the land list's 区分 word): the word
    // and its database; a land of another kind has no sheet. Empty: `surveyDatabase` for every land.
    std::vector<std::pair<const char*, const char*>> surveyDatabaseByKind{};
};

class SeriesReportScreen : public forms::Form, public SOU_SOUZO::SeriesPrintWindow, public ReportSlots {
public:
    SeriesReportScreen(const SeriesReportConfig& config);
    ~SeriesReportScreen() override;

    // Top strip: the file's title line, the tab buttons, the land of the sheet that opened the screen.
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};  // lands and their marks
    forms::Grid vaSpread2{*this, "vaSpread2"};  // page numbers
    forms::Grid vaSpread3{*this, "vaSpread3"};  // check-sheet lands
    forms::Grid vaSpread4{*this, "vaSpread4"};  // check items of the land shown, with its remarks
    forms::Label Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::CheckBox SSCheck1{*this, "SSCheck1"}, SSCheck2{*this, "SSCheck2"}, SSCheck3{*this, "SSCheck3"},
        SSCheck4{*this, "SSCheck4"}, SSCheck5{*this, "SSCheck5"}, SSCheck6{*this, "SSCheck6"},
        SSCheck7{*this, "SSCheck7"}, SSCheck8{*this, "SSCheck8"}, SSCheck9{*this, "SSCheck9"},
        SSCheck10{*this, "SSCheck10"}, SSCheck11{*this, "SSCheck11"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};
    forms::Panel Picture1{*this, "Picture1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    static constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColClass = 6,
                         kColFirstPage = 7;
    const SeriesReportConfig& config() const { return config_; }
    int LastPageColumn() const { return config_.pages.back().col; }

    // Shown by the navigator; previewAtOnce previews the page DirectPrintPage marked at once.
    void Disp(forms::Form* caller, bool previewAtOnce) override;

    // The option properties the page readers read ("0", "1", "2" …).
    std::string SSCheck7Value() const;
    void SSCheck7Value(const std::string& v);
    std::string Option2Value() const;
    void Option2Value(const std::string& v);
    std::string Option4Value() const;
    void Option4Value(const std::string& v);

    // Every tool-bar command by its id (RunToolCommand, ToolCommand); unknown ids do nothing.
    void RunToolCommand(const std::string& id);
    void ToolCommand(const std::string& id) { RunToolCommand(id); }
    void PreviewReport();
    void RunPreview() { PreviewReport(); }
    void CSCmdBtn1_Click(int index);
    // The page-number tab's buttons: 8 保存, 9 呼出, 10 クリア, 0 行単位番号計算, 11 連番計算.
    void PageNumberButton(int index);
    // The tab buttons: 0 the land list, 1 the page numbers, 2 the check sheet.
    void SSCommand1_Click(int index);
    void ArrangeControls();

    // The land lists; numbers the page-number tab (card column when numberCards, the lands in one
    // run when runningNumbers).
    // Fills the land grids, one LandGridRow per land, and numbers the pages: KoukiPage also numbers the
    // published-price card column, bRenban runs the numbers on over all lands.
    void LOAD_SO_02(bool KoukiPage, bool bRenban);
    void InitSortCombo();
    void SortLandGrids();
    void SortLandLists() { SortLandGrids(); }

    // Marks: by the land's 評価 (Ａ appraisal, Ｉ survey report), the direct-method column, SSCheck8
    // and Set01Options slot 79, unless a screen has its own rules.
    bool Marked(int col, int row) const;
    // True when the rules let the page of the column be marked for the land.
    bool PageAllowed(int col, int row) const;
    virtual void SetDefaultMark(int col, int row);
    // row 0: every row.
    virtual void SetColumnMarks(int col, bool on, int row = 0);
    void MarkPageColumn(int col, bool on, int row) { SetColumnMarks(col, on, row); }
    virtual void vaSpread1_Click(int col, int row);
    // The direct-method column of a land's row from config().directMethodPage.
    void LoadDirectMethod(const std::string& number, int row);

    // The check-sheet tab.
    void ShowCheckSheetOf(int row, bool storeOnly) { checkSheet_.show(row, storeOnly); }
    void SwitchCheckSheetLand(int row, bool storeOnly) { ShowCheckSheetOf(row, storeOnly); }
    void DATA_GET_SO_02(const std::string& number) { checkSheet_.load(number); }
    void DATA_PUT_SO_02(const std::string& number) { checkSheet_.store(number); }
    void ClearCheckSheet() { checkSheet_.clear(); }
    void CountCheckFailures() { checkSheet_.countFailures(); }
    int CheckItemRow(int n) const;
    const std::string& CheckSheetLand() const { return checkSheet_.land(); }

    // The print run (false when refused) and the blank page.
    // b_prtMode: one workbook per land instead of printed pages. The run hands bStartDoc (on before a
    // document's first page) to the page printers and restarts DuplexPageCounter
    // (printGlobals().PrintPageCount) for every land.
    virtual bool PRN_MAIN(bool b_prtMode);
    int PRN_NULL(int duplex, bool bStartDoc);

    // Value readers over the open recordsets, addressed by DATRECNO (print::ReportSlots); the page
    // readers GET_SO_nn fill a page's items, the page printers PRN_F_x_y (PRN_G_x_y) print one page.

    // A land's page databases read once for all its pages, as a run reads them (callers that print a
    // land's pages outside a run: benchmarks).
    void BeginLandReads(const std::string& number);
    void EndLandReads();

    // The cover readers of the series: the title page of the valuation file (GET_SO_01) and the
    // land's registry (GET_SO_02) with the figures the series' table names.
    void GET_SO_01(const std::string& templateName, const std::string& number);
    void GET_SO_02(const std::string& templateName, const std::string& number);

    // Run state (print mode 0 printer, 1 preview, 2 PDF; workbook runs go with mode 0).
    int PrintMode = 0;
    bool ExcelFlag = false;
    short pu_iPdfKbn = 0;
    std::string pu_sPdfFolderPath;
    std::string BaseExcelPath, NewExcelPath, ExcelPass, ExcelSavePass;
    bool ExcelUpdateFlag = false;
    int ReturnFlag = 0;

    // The workbook a land's pages go into: "<標準地番号>.xls" in the output folder, kept in the folder.
    std::string ExcelPathOf(const std::string& standardLandNumber);

    // The check-sheet answers of a land in place of the pre-print check's (tests); empty: the check's.
    using PageStatusSource = std::function<std::array<std::int16_t, 27>(const std::string& number)>;
    static void SetPageStatusSource(PageStatusSource source);
    std::array<std::int16_t, 27> PageStatus(const std::string& number);

    // Called between pages of a run where events are let through (tests act there).
    std::function<void()> onBetweenForms;
    // Called with each filled page before it is output (tests collect the items it reached); not with
    // the pages the print check makes without output, but with a preview's, which its check makes
    // for it.
    std::function<void(report::Page&)> onPageFilled;
    // Called once a run has checked every marked land, and once it has also rehearsed their pages
    // (the whole print check), before the findings are put (benches time the checks).
    std::function<void()> onLandsChecked, onPrintChecked;

protected:
    // What each screen adds.
    virtual void CheckLand(const std::string& number) = 0;
    // The survey-sheet page marked for a land that has no sheet: a line of the check's list. `rows`:
    // the land's rows of the list, in order.
    void CheckSurveySheet(const std::string& number, const std::vector<int>& rows);
    // Each item of the land's check sheet that it answers "no" to, named on the check list.
    void CheckSheetAnswers(const std::string& number);
    virtual int PrintColumn(int col, int row, const std::string& number, int duplex) = 0;
    virtual std::array<std::int16_t, 27> PageStatusOf(const std::string& number) = 0;
    virtual void NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) = 0;
    // After a land row is filled: its direct-method column.
    virtual void LoadLandRow(const std::string& number, int row) { LoadDirectMethod(number, row); }
    // Numbers the page-number columns of a land (counter: the last number given): every column of
    // an appraised (1) or surveyed (2) land but the other category's survey page, the card column
    // only when numberCards.
    virtual void NumberPages(int row, int leasehold, bool numberCards, int& counter);
    // The cover templates GET_SO_01 fills: the cover, and the leasehold cover (empty when none).
    virtual const char* CoverTemplate() const = 0;
    virtual const char* LeaseholdCoverTemplate() const = 0;

    // What every series' run is given: its columns, output, marks, check, blank page, workbooks and
    // page printers (PRN_MAIN adds how the land's files are read and when its workbook is saved).
    void setUpRun(ReportRun& run, bool workbook);
    // Held while a run goes: the page output names to it the lands whose workbook could not be saved;
    // with `saveWithLastPage` a land's workbook is saved once after its last page, else with every page.
    class RunUnderWay {
    public:
        RunUnderWay(SeriesReportScreen& screen, ReportRun& run, bool saveWithLastPage) : screen_(screen) {
            screen_.run_ = &run;
            screen_.savesWithLastPage_ = saveWithLastPage;
        }
        ~RunUnderWay() { screen_.run_ = nullptr; }
        RunUnderWay(const RunUnderWay&) = delete;
        RunUnderWay& operator=(const RunUnderWay&) = delete;

    private:
        SeriesReportScreen& screen_;
    };
    // Page output shared by the page printers. Within a run that keeps one workbook a land the page
    // is saved with the land's last page, else at once.
    bool openPage(const std::string& templateName, const std::string& sheetName, int duplex);
    int endPage(const std::string& number);
    void put(const std::string& item, const dao::Variant& value);
    // One page: opened, the land's number in its header, filled by each reader in turn, ended.
    // Answers the pages output.
    template <class... Screen>
    int printPage(const char* templateName, const char* sheet, const std::string& number, int duplex,
                  void (Screen::*... readers)(const std::string&, const std::string&)) {
        if (!openPage(templateName, sheet, duplex)) return 0;
        put("ヘッダ標準地番号", number);
        (callReader(readers, templateName, number), ...);
        return endPage(number);
    }
    void putCheck(const std::string& item, bool on);
    // A figure of a box of a report page: a 0 the user typed prints as 0, one nobody typed blank
    // (reportText::figureText); the check is told which (report::Page::noteFigure).
    void putFigure(const std::string& item, const reportText::Figure& figure, const char* pattern);
    void putFigure(const std::string& item, const store::PageValues& pv, std::string_view page, double value,
                   const char* pattern, double group = 1);
    // The check is told whether the figure written into `item` is the user's.
    void noteFigure(const std::string& item, bool entered);
    void visible(const std::string& item, bool on);
    // Items of the page that do not apply to the land as it stands (a method not chosen, a setting
    // that prints them not): left blank, the check names them not (report::Page::leaveBlank).
    void leaveBlank(std::initializer_list<std::string> items);
    // A blank the page prints that no item of its template names (a factor's figure without its
    // name): named by the check under `what`.
    void nameBlank(const std::string& what);
    // A choice of the page nobody made for which the form marks a word all the same (「その他」):
    // named by the check under `what`, with the mark it prints.
    void nameUnchosen(const std::string& what, const std::string& markedWord);
    MduPrint_V7::CrObject object(const std::string& item);
    // One land's stored page, null when the database or the land's head row is missing; read once per
    // land while a run prints the land's pages. Without grids when its readers use none.
    std::shared_ptr<const store::LoadedPage> landPage(const std::string& page, const std::string& number,
                                                      bool withGrids = true);
    // 実数(1, value) of another page of the land; 0 when the file or the row is absent.
    double landNumber(const std::string& page, const std::string& number, double value, double group = 1);
    // A file setting (Set01), read once per land while a run prints the land's pages.
    double landSet01(int n);
    bool excelKind2() const;
    // The registry items of a cover page (issue number and dates, survey, interests, the land's
    // number, location, residential address and area), in the order of both covers.
    void putRegistryCover(const RegistryLand& reg, const std::string& number);
    // 事例番号 + k and 番号 + k of a case by the case-number option (SSCheck7): the case's key, its
    // card's own name and number, or nothing; a workbook's 事例番号 carries the number too.
    void putCaseNumber(const std::string& k, const std::string& name, double number, const std::string& cardName,
                       const std::string& cardNumber);
    // 取引和暦・取引年・取引月 of case n: the card's date (era text, year, month, day) when dates are
    // kept by day (Set01 60), else the page's own era text, year and month; the era letter only when
    // eraLetter (Set01 38). Nothing for a case gone from its master (`gone`): the page's date is the
    // card's, copied when it was adopted.
    void putTransactionDate(const std::string& n, bool byDay, bool eraLetter, const std::string& cardEra, double cardYear,
                            double cardMonth, double cardDay, const std::string& pageEra, double pageYear,
                            double pageMonth, bool gone = false);
    // What a page copied from a case's card when it adopted it (its place, area, price, corrections
    // and the card's estimate): a case gone from its master prints none of it, as none of its card's
    // own values; the check names the case and each box it leaves blank.
    void putFromCard(bool gone, const std::string& item, const dao::Variant& value);
    // A registry date: prefix + 和暦, 年 (the era year), 月 and 日 from the land's values.
    void putRegistryDate(const RegistryLand& reg, const char* prefix, int eraNo, int year, int month, int day);
    // 利害関係の有無 (and 利害内容 when there are interests) of a land the registry lists.
    void putRegistryConflict(const RegistryLand& reg);
    // The check list of a land: each sheet's items from its first to its last, answered by the land's
    // page statuses, with the remarks of SO_02 メモ(1, n); nothing in a workbook run or for a land the
    // registry lacks. The second and later sheets carry no header and strike the items that do not
    // apply. Answers the pages printed.
    int printCheckList(const std::vector<CheckListSheet>& sheets, const std::string& number, int duplex);
    // The adopted direct-method case on the series' page of the template (series_direct_method.h);
    // nothing for another template.
    void PutDirectMethodCase(const DirectMethodSeries& series, const std::string& templateName, const std::string& caseName,
                             double caseNumber);
    // Case n's 接面道路, 交通施設 and 法令 from its card by the series' rules (series_case_blocks.h).
    void putCaseBoxes(const CaseBlockSeries& series, const CaseCard& card, const std::string& n);
    // The summary and income/cost pages over the series' row (series_summary.h): the income page, the
    // cost page with its development case, the reconciliation and the appraised value on the summary
    // page. `page` is the land's, null when it has none.
    void PutIncomePage(const SummarySeries& series, const std::string& templateName, const store::LoadedPage* page);
    void PutCostPage(const SummarySeries& series, const std::string& templateName, const store::LoadedPage* page);
    // The cost page's development case: its circumstances, its monthly and standard rates by (頁番号,
    // 値番号), and its standard contents (造成 1-3, 付帯 1-2) when readContents finds the case's row.
    void putDevelopmentCase(const std::string& circumstances, const std::function<double(double, double)>& value,
                            const std::function<bool(std::string (&contents)[5])>& readContents);
    void PutReconciliation(const SummarySeries& series, const store::PageValues& page, const LandPrices& prices);
    void PutAppraisedValue(const SummarySeries& series, const store::PageValues& page, const LandPrices& prices);
    // A survey sheet's land block (標準地番号, 所在地番, 住居表示 when not blank, 地積, 利用者) with the
    // texts as given, unless SSCheck6 leaves it out.
    void putSurveyLand(const std::string& number, const std::string& address, const std::string& residence, double area,
                       const std::string& user);
    // A distance of a survey sheet by its unit: metres (0) or kilometres (1) in metres, 近接 (2), 接面 (3).
    void putDistance(const char* item, double unit, const reportText::Figure& value);

    MduPrint_V7::Page page_;
    MduOutput::Workbook book_;
    MduOutput::Worksheet sheet_;
    std::optional<shell::DistinctFileNames> excelNames_;

private:
    template <class Screen>
    void callReader(void (Screen::*reader)(const std::string&, const std::string&), const std::string& templateName,
                    const std::string& number) {
        (static_cast<Screen*>(this)->*reader)(templateName, number);
    }
    void buildLayout();
    void buildPageNumberTab();
    void buildCheckSheet();
    void formLoad();
    void firstActivate();
    void formUnload();
    void selectTab(int index);
    std::string iniPath() const;
    int returnPageOf(const std::string& form) const;
    std::string lines(std::initializer_list<const char*> texts) const;

    const SeriesReportConfig& config_;
    // The series' items, the "no" count over its counted items.
    CheckSheetTab checkSheet_{vaSpread3, vaSpread4,
                              {static_cast<int>(config_.checks.size()), config_.countedChecks,
                               [this](int n) { return CheckItemRow(n); },
                               [this](const std::string& number) { return PageStatus(number); }}};
    forms::Form* keptForm_ = nullptr;
    bool previewNow_ = false;
    bool activatedOnce_ = false;
    ReportRun* run_ = nullptr;
    bool savesWithLastPage_ = true;
    // The land whose pages a run prints, and its pages read so far.
    std::string readsLand_;
    std::string printingLand_;  // the land a run's page is printed for
    std::map<std::string, std::shared_ptr<const store::LoadedPage>> reads_;
    std::map<std::string, bool> readsGrids_;
    bool readsOn_ = false;
    std::unique_ptr<dao::ReadScope> readScope_;
    std::map<int, double> readsSet01_;
    // A page of the run went into the land's workbook since it was last saved.
    bool workbookPending_ = false;
    void saveLandWorkbook(const std::string& number);
};

}  // namespace print
