// SO_PRN_05 (評価書（ゴルフ場用地等）印刷): the print screen of the golf-course report. It lists the
// lands of 宅地区分 5 (見込地) and 6 (ゴルフ) with the pages G-1-1 … G-4; with "チェックはページ番号が
// 入っている所のみ" a page is marked only where the page-number tab holds a number for it.
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_05");
//   dynamic_cast<SO_PRN_05*>(w)->Disp(page, true);    // preview G-2-2 (DirectPrintPage 4) at once
#pragma once

#include <string>

#include "print/series/series_report_screen.h"

class SO_PRN_05 : public print::SeriesReportScreen {
public:
    SO_PRN_05();

    // True when the page of the column may be marked for the land of the row.
    bool HasPageNumber(int col, int row) const;
    bool CanMarkPage(int col, int row) const { return HasPageNumber(col, row); }
    void SetDefaultMark(int col, int row) override;
    void SetColumnMarks(int col, bool on, int row = 0) override;
    void vaSpread1_Click(int col, int row) override;

    // Page printers; each answers the pages it output.
    int PRN_G_1_1(const std::string& number, int duplex, bool startFlag);
    int PRN_G_1_2(const std::string& number, int duplex, bool startFlag);
    int PRN_G_2_1(const std::string& number, int duplex, bool startFlag);
    int PRN_G_2_2(const std::string& number, int duplex, bool startFlag);
    int PRN_G_3(const std::string& kind, const std::string& number, int duplex, bool startFlag);
    int PRN_G_4(const std::string& number, int duplex, bool startFlag);

    // Page readers (the cover's GET_SO_01 and GET_SO_02 are the series screen's).
    void GET_SO_32(const std::string& templateName, const std::string& number);
    void GET_SO_34(const std::string& templateName, const std::string& number);
    void GET_SO_35(const std::string& templateName, const std::string& number);
    void GET_SO_36(const std::string& templateName, const std::string& number);
    void GET_SO_37(const std::string& templateName, const std::string& number);
    void GET_SO_38(const std::string& templateName, const std::string& number);
    void GET_SO_H5(const std::string& templateName, const std::string& number);
    // Readers of the screen no page calls (the development approach and plan pages print nothing).
    void GET_SO_30(const std::string&, const std::string&) {}
    void GET_SO_31(const std::string&, const std::string&) {}
    void GET_SO_33(const std::string&, const std::string&) {}
    void GET_SO_39(const std::string&, const std::string&) {}

protected:
    void CheckLand(const std::string& number) override;
    int PrintColumn(int col, int row, const std::string& number, int duplex) override;
    std::array<std::int16_t, 27> PageStatusOf(const std::string& number) override;
    void NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) override;
    void NumberPages(int row, int leasehold, bool numberCards, int& counter) override;
    const char* CoverTemplate() const override { return "Qv_G-1-1"; }
    const char* LeaseholdCoverTemplate() const override { return ""; }

private:
    // The method chosen on the cost page (頁番号 3, 値番号 0 … 3): the first (or the last) set; -1 none.
    static int costMethod(const store::LoadedPage& page, bool last);
};
