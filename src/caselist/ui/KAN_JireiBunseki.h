// KAN_JireiBunseki (事例分析): for the general transaction cases ticked in the case list, the sum,
// the number of cases carrying the value and the average of sixteen values (prices, totals, road
// width, size, frontage, depth), with a print of the table. It only reads: no case and no tick
// changes. Opened by the list's 事例分析 (KAN_JireiIchiran::OpenCaseAnalysis).
#pragma once

#include <string>

#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace caselist::ui {

class KAN_JireiBunseki : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};

    KAN_JireiBunseki();
    ~KAN_JireiBunseki() override;

    // Keeps the list window, its database and kind, runs the analysis and shows the window modally.
    void Disp(forms::Form& caller, const std::string& databasePath, const std::string& kind);
    void RunAnalysis();
    void ClearResults();
    void AnalyseTransactionCases();
    void ComputeAverages();
    void LayoutGrid();
    void HandleToolCommand(const std::string& id);
    // mode: 0 the printer (the tool bar's 印刷), 1 preview, 2 PDF file (PdfOutputPath).
    // 印刷: the table to the printer, the preview or a PDF file, as the user chooses.
    void PrintAnalysis();
    void PrintAnalysisTo(int mode);

private:
    forms::Form* caller_ = nullptr;
    std::string databasePath_, kind_;
};

}  // namespace caselist::ui
