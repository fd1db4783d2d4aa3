// SO_TOOL_01 (価格・想定建物一覧): one grid column per general standard land of the open valuation file
// and 41 item rows — registry, survey sheet, the adopted direct-method record (brought up to date
// with the survey sheet first), the report pages' prices, two typed previous-year prices and the
// ratios of them — kept per land in "SO_TOOL_01.MDB" and printed seven lands a page ("Tool-01.crf").
//
//   auto& list = ui.load<SO_TOOL_01>();  list.Show();   // the first activation reads everything
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace SO_KEISAN {
class ChokusetsuSyncRun;
}

class SO_TOOL_01 : public forms::Form {
public:
    static constexpr int kRows = 41;
    static constexpr int kSlots = 7;  // lands a printed page

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};  // (0): the list
    forms::Grid vaSpread2{*this, "vaSpread2"};                        // the marked columns while printing
    forms::Label Label1{*this, "Label1"};                             // the file's title line

    SO_TOOL_01();
    ~SO_TOOL_01() override;

    void Disp(forms::Form* caller);
    // Rebuilds the whole grid from its sources; stores the grid.
    void DATA_GET();
    bool DATA_PUT();
    // The source readers.
    bool LoadStandardLandColumns();
    void LoadToolValues();
    void GetSurveySheetValues();
    void GetSurveySheetH1(int col);
    void GetSurveySheetH2(int col);
    void GetSurveySheetH3(int col);
    void GetComparativePrice();
    void GET_SO_04();
    void GET_Qv_SO_S01(const std::string& name, double number, int col);
    void GetFloorRatios(const std::string& name, double number, int col);
    void GET_SO_06();
    void GET_SO_08();
    // Rows 15, 19, 32, 35 and 37 of one column, or of every column for 0.
    void CalcColumnRatios(int col);
    // 1 printer, 2 preview.
    void PrintList(int mode);
    void RunToolCommand(const std::string& id);
    // The pick list's choice: the list has no list field, so a choice only closes it.
    void pr_fmListBox_ListEnter(const std::string& text);

    // A cell's number whatever grouping it shows.
    double number(int col, int row);
    int landColumns() const;
    int pagesPrinted() const { return pages_; }

private:
    void setupGrid();
    void surveySheet(int col, const char* file, const int (&values)[6]);
    // The price, value `value` of page 1 of a page's file, into row `row` of every land.
    void pagePrice(const char* file, double value, int row);
    void put(int col, int row, double value, const char* pattern);
    forms::Grid& grid() { return vaSpread1[0]; }
    // The pages of the marked columns (vaSpread2 lists them), as PrintList's check and run make them.
    void printPages(int mode);

    forms::Form* caller_ = nullptr;
    SO_KEISAN::ChokusetsuSyncRun* sync_ = nullptr;  // while the adopted records are synchronised
    bool activated_ = false;
    int pages_ = 0;
};

namespace print {
// The income-approach lists join the navigation by their window names ("SO_TOOL_01", "SO_TOOL_02").
void RegisterIncomeLists();
}  // namespace print
