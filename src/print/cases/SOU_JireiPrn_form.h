// SOU_JireiPrn (【印刷】): the case card print dialog. Opened by a case card for its own case or by
// the case list for the ticked cases, it prints the sheets chosen on the caller's panel, one case at
// a time, to the printer, the preview or one PDF file; CreatePDF prints one case quietly to a named
// file (the backup writer). Options live in Kelmar.ini [SOU_JireiPrn].
//
//   print::SOU_JireiPrn d;  d.Load();
//   d.Disp(card, "取引事例(一般の標準地)", path, false, "A", 1, "借地権等", true);
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace print {

class SOU_JireiPrn : public forms::Form {
public:
    forms::Label Label2{*this, "Label2"};
    forms::Label Label3{*this, "Label3"};  // the fixed note on symbols and standard-land numbers
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};  // one per pair of options
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::ControlArray<forms::NumberBox> imNumber2{*this, "imNumber2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力
    forms::Toolbar Menu01_01{*this, "Menu01_01"};                     // (1) 印刷設定, (3) 終了
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    SOU_JireiPrn();
    ~SOU_JireiPrn() override;

    void Disp(forms::Form& callingForm, const std::string& kindLabel, const std::string& databasePath, bool listFlag,
              const std::string& caseName, double caseNumber, const std::string& landCategory, bool show);
    void Disp_INI(int panel);
    bool CreatePDF(const std::string& pdfPath, const std::string& caseName, double caseNumber,
                   const std::string& landCategory);
    void PRN_MAIN2();
    void PRN_MAIN();
    void LoadSettings();
    void SaveSettings();
    void ArrangePanel();

    // The grid of the case list the list mode prints from (column 1 印, 2 管理名, 3 管理番号, 6 土地区分);
    // unset: the loaded case list window's vaSpread1.
    void setCaseList(forms::Grid* grid) { listGrid_ = grid; }

    // The card screen name of a panel, "" for the panels no card opens.
    static std::string PanelScreen(int panel);
    static int PanelOfScreen(const std::string& screen);

    int CardPanelNumber = 0;
    int PrintMode = 0;  // 0 printer, 1 preview, 2 PDF
    bool QuietEnd = false;

private:
    void printCommand(int index);
    // The print check: the run's sheets made without output, what they find and would print blank
    // put to the user with このまま出力 (true) and 中止.
    bool confirmBeforeOutput();
    // The sheets of the card's case, or of every ticked row of the case list.
    void runSheets();
    void listSheets();
    std::vector<int> tickedRows();
    void printSheets(const std::string& caseName, double caseNumber, const std::string& landCategory);
    void setProgressText(const std::string& caseName, double caseNumber);
    void endRun();
    forms::Grid* caseList();

    forms::Form* callingForm_ = nullptr;
    std::string screen_;
    std::string kindLabel_;
    std::string databasePath_;
    bool listFlag_ = false;
    std::string caseName_;
    double caseNumber_ = 0;
    std::string landCategory_;
    forms::Grid* listGrid_ = nullptr;
};

}  // namespace print
