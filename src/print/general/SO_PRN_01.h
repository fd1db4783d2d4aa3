// SO_PRN_01 (評価書（一般の標準地）印刷): the print screen of the general report series. It lists the
// standard lands of the open valuation file (住宅地, 商業地, 工業地) with the forms S-1-1 … S-5 that
// apply to each, keeps the output options in the file's Kelmar.ini [SO_PRN_01], and prints the
// marked forms to the preview, a PDF file (one, or one per land), the printer (duplex per land) or
// a workbook per land, after the pre-print check of each land.
//
// The screen is print::SeriesReportScreen over the general series' entry (SO_PRN_01.cpp); the run,
// its page printers and readers are the general's own: every form S-1-1 … S-5 (templates Qv_S-*,
// workbook sheets but S-5's).
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");     // through the series navigator
//   dynamic_cast<SO_PRN_01*>(w)->Disp(page, true);    // preview DirectPrintPage at once
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dao/database.h"
#include "print/series/series_report_screen.h"
#include "print/general/check_sheet.h"

namespace cases {
struct FlatCase;
}
namespace store {
struct LoadedPage;
}

class SO_PRN_01 : public print::SeriesReportScreen {
public:
    SO_PRN_01();

    // Grid columns of vaSpread1.
    static constexpr int kColFirstForm = kColFirstPage, kColLastForm = 19, kColDirect = 20;
    // True for the form columns whose page printer is built.
    static bool FormColumnBuilt(int col) { return col >= kColFirstForm && col <= kColLastForm; }
    // The row of vaSpread4 that holds check item n (rows 14 and 22 are headings).
    static int CheckItemRow(int n);
    // The direct-method column of the land list from the land's SO_04.
    void LOAD_SO_04(const std::string& number, int row) { LoadDirectMethod(number, row); }
    void MarkCellIfApplicable(int col, int row) { SetDefaultMark(col, row); }

    // The print run (false when refused); the blank page is the series screen's PRN_NULL.
    bool PRN_MAIN(bool excel) override;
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

    // Page readers (the covers' GET_SO_01 and GET_SO_02 are the series screen's).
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

protected:
    void CheckLand(const std::string& number) override;
    int PrintColumn(int col, int row, const std::string& number, int duplex) override;
    std::array<std::int16_t, 27> PageStatusOf(const std::string& number) override { return print::CheckSheetAnswersOf(number); }
    void NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) override;
    const char* CoverTemplate() const override { return "Qv_S-1-1"; }
    const char* LeaseholdCoverTemplate() const override { return "Qv_S-4-1"; }

private:
    void readSurveySheet(int cls, const std::string& templateName, const std::string& number);
    // S-2-3 or S-2-4 with the direct-method case the land's income page adopts.
    int printDirectMethodPage(const char* templateName, const char* sheet, const std::string& number, int duplex);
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
    static constexpr int kHeldMs = print::kRunHeldReadMs;
    GeneralRunReads() = default;
    GeneralRunReads(const GeneralRunReads&) = delete;
    GeneralRunReads& operator=(const GeneralRunReads&) = delete;

private:
    dao::ReadScope files_;
};

