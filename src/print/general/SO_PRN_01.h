// SO_PRN_01 (評価書（一般の標準地）印刷): the print screen of the general report series. It lists the
// standard lands of the open valuation file (住宅地, 商業地, 工業地) with the forms S-1-1 … S-5 that
// apply to each, keeps the output options in the file's Kelmar.ini [SO_PRN_01], and prints the
// marked forms to the preview, a PDF file (one, or one per land), the printer (duplex per land) or
// a workbook per land, after the pre-print check of each land.
//
// Built: every form S-1-1 … S-5 (templates Qv_S-*, workbook sheets but S-5's), the check-sheet tab
// and the page-number tab (its button hidden).
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");     // through the series navigator
//   dynamic_cast<SO_PRN_01*>(w)->Disp(page, true);    // preview DirectPrintPage at once
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "platform/shell/files.h"
#include "print/checks/check_sheet_tab.h"
#include "print/general/check_sheet.h"
#include "print/report_slots.h"
#include "store/navigation.h"

namespace cases {
struct FlatCase;
}
namespace store {
struct LoadedPage;
}

class SO_PRN_01 : public forms::Form, public SOU_SOUZO::SeriesPrintWindow, public print::ReportSlots {
public:
    SO_PRN_01();
    ~SO_PRN_01() override;

    // Top strip: the file's title line, the tab buttons, the current land (hidden).
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    // Panel 0: the land grid and the options.
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // page numbers (kept, its tab not shown)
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
    // Bottom strip: status line and progress meter.
    forms::Panel Picture1{*this, "Picture1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    // Grid columns of vaSpread1.
    static constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColClass = 6,
                         kColFirstForm = 7, kColLastForm = 19, kColDirect = 20;
    // True for the form columns whose page printer is built.
    static bool FormColumnBuilt(int col);

    // Shown by the navigator; previewAtOnce previews DirectPrintPage on the first activation.
    void Disp(forms::Form* caller, bool previewAtOnce) override;

    // The option properties the page readers read ("0", "1", "2" …).
    std::string SSCheck7Value() const;
    void SSCheck7Value(const std::string& v);
    std::string Option2Value() const;
    void Option2Value(const std::string& v);
    std::string Option4Value() const;
    void Option4Value(const std::string& v);

    // Every tool-bar command arrives here by its key; unknown keys do nothing.
    void ToolCommand(const std::string& id);
    void CSCmdBtn1_Click(int index);
    // The page-number tab's buttons: 8 保存, 9 呼出, 10 クリア, 0 行単位番号計算, 11 連番計算.
    void PageNumberButton(int index);
    void vaSpread1_Click(int col, int row);

    void LOAD_SO_02(bool numberAS41, bool runningNumbers);
    // The check-sheet tab: tab buttons, the land shown, its remarks (SO_02 メモ(1, n)).
    void SSCommand1_Click(int index);
    void SwitchCheckSheetLand(int newRow, bool saveOnly) { checkSheet_.show(newRow, saveOnly); }
    void CountCheckFailures() { checkSheet_.countFailures(); }
    void ClearCheckSheet() { checkSheet_.clear(); }
    void DATA_GET_SO_02(const std::string& number) { checkSheet_.load(number); }
    void DATA_PUT_SO_02(const std::string& number) { checkSheet_.store(number); }
    // The row of vaSpread4 that holds check item n (rows 14 and 22 are headings).
    static int CheckItemRow(int n);
    const std::string& CheckSheetLand() const { return checkSheet_.land(); }
    void LOAD_SO_04(const std::string& number, int row);
    void SortLandGrids();
    void MarkCellIfApplicable(int col, int row);
    // row 0: every row.
    void SetColumnMarks(int col, bool mark, int row = 0);
    bool Marked(int col, int row) const;

    // The print run (false when refused) and the blank page.
    bool PRN_MAIN(bool excel);
    void PRN_NULL(int duplex, bool startFlag);
    // Page printers; each answers the pages it output.
    int PRN_S_1_1(const std::string& number, int duplex, bool startFlag);
    int PRN_S_2_1(const std::string& number, int duplex, bool startFlag);
    int PRN_S_4_1(const std::string& number, int duplex, bool startFlag);
    int PRN_S_1_2(const std::string& number, int duplex, bool startFlag);
    int PRN_S_2_2(const std::string& number, int duplex, bool startFlag);
    int PRN_S_2_3(const std::string& number, int duplex, bool startFlag);
    int PRN_S_2_4(const std::string& number, int duplex, bool startFlag);
    // The survey sheet S-3 (by the land-kind word), the leasehold pages S-4-2 … S-4-5 and the check
    // list S-5 (two pages).
    int PRN_S_3(const std::string& kindWord, const std::string& number, int duplex, bool startFlag);
    int PRN_S_4_2(const std::string& number, int duplex, bool startFlag);
    int PRN_S_4_3(const std::string& number, int duplex, bool startFlag);
    int PRN_S_4_4(const std::string& number, int duplex, bool startFlag);
    int PRN_S_4_5(const std::string& number, int duplex, bool startFlag);
    int PRN_S_5(const std::string& number, int duplex, bool startFlag);

    // Value readers over the recordset slots: print::ReportSlots.

    // Page readers.
    void GET_SO_01(const std::string& templateName, const std::string& number);
    void GET_SO_02(const std::string& templateName, const std::string& number);
    void GET_SO_03(const std::string& templateName, const std::string& number);
    void GET_SO_04(const std::string& templateName, const std::string& number);
    void GET_SO_05(const std::string& templateName, const std::string& number);
    void GET_SO_06(const std::string& templateName, const std::string& number);
    void GET_SO_07(const std::string& templateName, const std::string& number);
    void GET_SO_08(const std::string& templateName, const std::string& number);
    // The adopted direct-method case on S-2-3, S-2-4 (and the leasehold page S-4-2); the adopted
    // development case's own items on S-2-2.
    void LOAD_Qv_S01(const std::string& templateName, const std::string& caseName, double caseNumber);
    void LOAD_Qv_SO_Z01(const std::string& caseName, double caseNumber);
    void GET_SO_H1(const std::string& templateName, const std::string& number);
    void GET_SO_H2(const std::string& templateName, const std::string& number);
    void GET_SO_H3(const std::string& templateName, const std::string& number);
    void GET_SO_09(const std::string& templateName, const std::string& number);
    void GET_SO_10(const std::string& templateName, const std::string& number);
    void GET_SO_11(const std::string& templateName, const std::string& number);
    void GET_SO_12(const std::string& templateName, const std::string& number);
    void GET_SO_13(const std::string& templateName, const std::string& number);
    void GET_SO_14(const std::string& templateName, const std::string& number);
    void GET_SO_15(const std::string& templateName, const std::string& number);
    void GET_SO_16(const std::string& templateName, const std::string& number);
    void DATA_GET_KIN_SO_10(const std::string& number, double& standardPrice, double& appraisedValue, double& perSquareMetre);

    // Run state (print mode 0 printer, 1 preview, 2 PDF; Excel output runs with mode 0).
    int PrintMode = 0;
    bool ExcelFlag = false;
    short pu_iPdfKbn = 0;
    std::string pu_sPdfFolderPath;
    std::string BaseExcelPath, NewExcelPath, ExcelPass, ExcelSavePass;
    bool ExcelUpdateFlag = false;
    int ReturnFlag = 0;

    // The workbook a land's output takes in the chosen folder: named from its 標準地番号 so that no
    // name leaves the folder, and different lands of one run never share a file.
    std::string ExcelPathOf(const std::string& standardLandNumber);
    std::optional<shell::DistinctFileNames> excelNames_;

    // Called between forms of a run where events are let through (tests start a second command
    // there).
    std::function<void()> onBetweenForms;
    // Called with each filled page before it is output (tests collect the items it reached).
    std::function<void(report::Page&)> onPageFilled;

private:
    void buildLayout();
    void formLoad();
    void firstActivate();
    void formUnload();
    void selectTab(int index);
    std::string iniPath() const;
    void lockUnbuiltColumns(int row);
    void put(const std::string& item, const dao::Variant& value);
    // 取引和暦・取引年・取引月 of case n: the card's date (era text, year, month, day) when dates are
    // kept by day, else the page's own era text, year and month.
    void putTransactionDate(const std::string& n, bool byDay, bool eraLetter, const std::string& cardEra, double cardYear,
                            double cardMonth, double cardDay, const std::string& pageEra, double pageYear,
                            double pageMonth);
    void visible(const std::string& item, bool on);
    bool openPage(const std::string& templateName, const std::string& sheetName, int duplex);
    int endPage(const std::string& number);
    void closeWorkbook();
    void readSurveySheet(int cls, const std::string& templateName, const std::string& number);
    void buildCheckSheet();
    void buildPageNumberTab();
    // Numbers the forms of one land of vaSpread2; counter is the last number given.
    void numberPages(int row, bool numberAS41, int& counter);
    // 24 items, the "no" count over entries 1-26. Its runAnswers are the answers the first visit works
    // out for each land right after its check, while its pages are still at hand; used once by
    // CountCheckFailures.
    print::CheckSheetTab checkSheet_{vaSpread3, vaSpread4, {24, 26, CheckItemRow, print::CheckSheetAnswersOf}};

    forms::Form* keptForm_ = nullptr;
    bool previewNow_ = false;
    bool activatedOnce_ = false;

    MduPrint_V7::Page page_;
    MduOutput::Workbook book_;
    MduOutput::Worksheet sheet_;
};

// Held by a run around one land's forms: the readers read each of the land's page databases once
// for all those forms instead of once per form, and every file they open is read under one lock for
// the land (dao::ReadScope: no waits for the user while a holder lives). Nothing is kept once the
// last holder is gone.
class GeneralLandReads {
public:
    explicit GeneralLandReads(const std::string& number);
    ~GeneralLandReads();
    // A file setting (Set01), read once per land while a holder lives.
    static double Set01Value(int n);
    // One land's stored page (SO_03 ... SO_08), null when the database or the land's head row is
    // missing; read once per land while a holder for it lives.
    static std::shared_ptr<const store::LoadedPage> Page(const char* page, const std::string& number);
    // The direct-method case of Qv_SO_S01, null when the file or the case is missing; read once per
    // land while a holder lives.
    static std::shared_ptr<const cases::FlatCase> DirectMethodCase(const std::string& caseName, double caseNumber);
    GeneralLandReads(const GeneralLandReads&) = delete;
    GeneralLandReads& operator=(const GeneralLandReads&) = delete;
};

// Held by a print run around its lands (never across a wait for the user): the files the lands read
// keep their locks from one land to the next instead of taking them anew for each, renewed at the
// start of a land once held for kHeldMs, so another program's save waits no longer than that.
class GeneralRunReads {
public:
    static constexpr int kHeldMs = 50;
    GeneralRunReads() = default;
    GeneralRunReads(const GeneralRunReads&) = delete;
    GeneralRunReads& operator=(const GeneralRunReads&) = delete;

private:
    dao::ReadScope files_;
};

