// SO_PRN_03 (評価書（大規模工場用地）印刷): the print screen of the large-factory report. It lists the
// large-factory lands (宅地区分 4) with the pages F-1-1 … F-5 and proposes marks by the land's 評価
// (Ａ appraisal, Ｉ survey report), its income page's direct method (column 20 "直"/"非") and the
// settings; the marked pages print to the preview, PDF, the printer or one workbook per land.
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_03");     // through the series navigator
//   dynamic_cast<SO_PRN_03*>(w)->Disp(page, true);    // preview DirectPrintPage at once
#pragma once

#include <string>

#include "print/series/series_report_screen.h"

class SO_PRN_03 : public print::SeriesReportScreen {
public:
    SO_PRN_03();

    static constexpr int kColDirect = 20;

    // The direct-method column of the land list from the land's income page.
    void LOAD_SO_18(const std::string& number, int row) { LoadDirectMethod(number, row); }

    // Page printers; each answers the pages it output.
    int PRN_F_1_1(const std::string& number, int duplex, bool startFlag);
    int PRN_F_1_2(const std::string& number, int duplex, bool startFlag);
    int PRN_F_2_1(const std::string& number, int duplex, bool startFlag);
    int PRN_F_2_2(const std::string& number, int duplex, bool startFlag);
    int PRN_F_2_3(const std::string& number, int duplex, bool startFlag);
    int PRN_F_2_4(const std::string& number, int duplex, bool startFlag);
    int PRN_F_3(const std::string& kind, const std::string& number, int duplex, bool startFlag);
    int PRN_F_4_1(const std::string& number, int duplex, bool startFlag);
    int PRN_F_4_2(const std::string& number, int duplex, bool startFlag);
    int PRN_F_4_3(const std::string& number, int duplex, bool startFlag);
    int PRN_F_4_4(const std::string& number, int duplex, bool startFlag);
    int PRN_F_4_5(const std::string& number, int duplex, bool startFlag);
    int PRN_F_5(const std::string& number, int duplex, bool startFlag);

    // Page readers (the covers' GET_SO_01 and GET_SO_02 are the series screen's).
    void GET_SO_17(const std::string& templateName, const std::string& number);
    void GET_SO_18(const std::string& templateName, const std::string& number);
    void GET_SO_19(const std::string& templateName, const std::string& number);
    void GET_SO_20(const std::string& templateName, const std::string& number);
    void GET_SO_21(const std::string& templateName, const std::string& number);
    void GET_SO_22(const std::string& templateName, const std::string& number);
    void GET_SO_24(const std::string& templateName, const std::string& number);
    void GET_SO_25(const std::string& templateName, const std::string& number);
    void GET_SO_26(const std::string& templateName, const std::string& number);
    void GET_SO_27(const std::string& templateName, const std::string& number);
    void GET_SO_28(const std::string& templateName, const std::string& number);
    void GET_SO_29(const std::string& templateName, const std::string& number);
    void GET_SO_30(const std::string& templateName, const std::string& number);
    void GET_SO_31(const std::string& templateName, const std::string& number);
    void GET_SO_H4(const std::string& templateName, const std::string& number);
    // The development case adopted on the cost page (F-2-2) and the direct-method income case
    // (F-2-3, F-2-4, F-4-2).
    void LOAD_Qv_SO_Z01(const std::string& caseName, double caseNumber);
    void LOAD_Qv_S01(const std::string& templateName, const std::string& caseName, double caseNumber);
    // F-4-5's prices: the land's standard price (SO_20), appraised value per ㎡ and in total (SO_22).
    struct LeaseholdTextPrices {
        double standardPrice = 0, perSquareMetre = 0, total = 0;
    };
    LeaseholdTextPrices LookupLeaseholdTextPrices(const std::string& number);

protected:
    void CheckLand(const std::string& number) override;
    int PrintColumn(int col, int row, const std::string& number, int duplex) override;
    std::array<std::int16_t, 27> PageStatusOf(const std::string& number) override;
    void NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) override;
    const char* CoverTemplate() const override { return "Qv_F-1-1"; }
    const char* LeaseholdCoverTemplate() const override { return "Qv_F-4-1"; }

private:
    int printDirectMethodPage(const char* templateName, const char* sheet, const std::string& number, int duplex);
    std::string caseArea(double area) const;
};
