// KAN_WizPub03 (履歴管理情報作成): the history wizard of the public evaluation format. STEP 1 the
// cases the file's report pages adopt, with the browsing record of each and its marking tools,
// STEP 2 the destination and the number of copies, STEP 3 Start: the marked rows are written as
// history records into "SOUZOKU_RIREKI.txt" in the valuation-file folder and copied.
//
// Choices where the wizard leaves room:
// - The list shows columns 1 to 12 (the viewer's name included); the two codes stay hidden.
// - The list's "ログ番号On", and so a fresh list, marks only the rows the viewer rule allows; the
//   writer refuses a marked row another appraiser browsed (see history_records.h).
// - "印刷" offers the printer, the preview and a PDF file (output::ChoosePrintTarget).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace exchange::pubformat::ui {

class KAN_WizPub03 : public exchange::ui::StepWizard {
public:
    KAN_WizPub03();
    ~KAN_WizPub03() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Label> lblBanner{*this, "lblBanner"};  // 0 the file name, 1 the note
    // STEP 1
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 全On 1 全Off 5 評価員On 10 ログ番号On
    forms::Button cmdPrintSpd{*this, "cmdPrintSpd"};
    forms::Label lblPrintNote{*this, "lblPrintNote"};
    forms::ControlArray<forms::Label> lblBox{*this, "lblBox"};             // 0 県コード, 1 評価員, 2 the rule
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 prefecture (hidden), 1 copies, 2 appraiser
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 appraiser name
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    // STEP 2
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::ControlArray<forms::Label> lblDest{*this, "lblDest"};  // 0 "に複写します。", 1 note, 2 作成部数, 3 部
    forms::Button cmdRef{*this, "cmdRef"};
    forms::Button cmdExp{*this, "cmdExp"};

    // Opens the wizard modally.
    void Disp();
    // What Disp does before it shows the window.
    void Prepare();

    void STEP_DISP(int n) { ShowStep(n); }
    bool STEP_CHECK(int n);
    void LOAD_DATA();
    void MAIN_BAN();
    bool RIREKI_MAKE();
    bool STOP_CHECK() { return CheckStop(); }
    void FD_COPY(int copies);
    void JIREI_PRF(const std::string& folder, const std::string& databaseName);
    void LayoutHistoryGrid();
    void LoadAdoptedCases();
    void MarkOwnBrowsedRows();
    // The list printed: 1 preview, 2 PDF, any other value the printer.
    void PrintHistoryList();

    int kindCode() const { return 20; }
    int markedCount() const { return marked_; }


private:
    void buildLayout();
    bool checkStep(int n) override { return STEP_CHECK(n); }
    void enterStep(int n) override;
    void runJob() override;
    void unloadWizard();
    void gridClick(int col, int row);
    void markClicked(int col, int row, bool down);
    void markAppraiserRows();
    double appraiser() const;
    std::string appraiserName() const;

    int marked_ = 0;
    bool activated_ = false;
    int anchorRow_ = 0;
    bool runFailed_ = false;
    std::vector<int> writtenRows_;  // the list rows the file of the run holds (cleared once delivered)
};

}  // namespace exchange::pubformat::ui
