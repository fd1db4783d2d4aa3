// SO_PRN_02 (事例カード（一般の標準地）印刷): the case cards of the general report. Per land, one
// check column per slot of the report pages that adopt a case (AS-1-1 a–e from SO_03, the leasehold
// view a–c from SO_11, the income cards, the published-price cards of SO_07); per case, the distinct
// cases one kind's lands adopt (Sou_jirei::GetAdoptedJirei). The marked cards print to the preview,
// a PDF file (one, or one per land) or the printer, each land starting on a front page when duplex
// is on. Options live in the file's Kelmar.ini [SO_PRN_02]. The options, the case list and the runs
// are the routines all three series' card screens share (card_screen_parts.h), over this screen's table.
//
//   auto* w = SOU_SOUZO::OpenWindow("SO_PRN_02");  w->Show();   // menu 124
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "print/cases/card_screen_parts.h"

namespace print {

class SO_PRN_02 : public forms::Form {
public:
    SO_PRN_02();
    ~SO_PRN_02() override;

    forms::Panel Picture3{*this, "Picture3"};  // the file's title line
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};  // (0): the tab buttons
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};  // 0 事例種類：, 1 the hint, 2.. the legend
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::CheckBox SSCheck10{*this, "SSCheck10"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::ControlArray<forms::NumberBox> ImNumber2{*this, "ImNumber2"};
    forms::Panel Picture2{*this, "Picture2"};  // the output options both tabs share
    forms::Panel Picture1{*this, "Picture1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    // Columns of vaSpread1.
    static constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColClass = 6,
                         kColFirstCard = 7, kColLastCard = 19;
    // Columns of vaSpread2.
    static constexpr int kCaseName = 3, kCaseNumber = 4, kCaseLands = 10, kCaseMark = 11, kCaseLast = 12;
    // True when income column 15-18 of the land prints a card: its income page (SO_04 for 15 and
    // 17, SO_12 for 16 and 18) uses the column's method and adopts a case for it.
    static bool IncomeColumnPrints(const std::string& land, int col);
    // True for the case kinds of the case tab whose sheets print.
    static bool CaseKindBuilt(const std::string& kind);

    void ToolCommand(const std::string& id);
    void CSCmdBtn1_Click(int index);
    void vaSpread1_Click(int col, int row);
    void vaSpread2_Click(int col, int row);
    void SelectTab(int index);
    int ShownTab() const { return tab_; }

    void LOAD_SO_02();
    void MarkCellIfApplicable(int col, int row);
    void SetColumnMarks(int col, bool on);
    bool Marked(const forms::Grid& g, int col, int row) const;
    void LoadCaseList();
    void JIREI_LOAD_SAIYO(const std::string& kind);

    // The print run (false when refused) and the per-case run; the blank page.
    bool PRN_MAIN();
    bool PRN_MAIN2();
    void PRN_NULL(int duplex);
    // Card routines; each answers the pages it added.
    int PRN_AS_1_1(const std::string& land, int col, int duplex, int longEdge);
    int PRN_AS_1_2(const std::string& land, int col, int duplex, int longEdge);
    // Columns 15-18: the income case a land's SO_04 / SO_12 adopts, front and back sheet.
    int PRN_AS_2(const std::string& land, int col);
    // The direct-method case's sheets for a given key, its record brought up to date first.
    int PRN2_AS_2(const std::string& caseName, double caseNumber, const std::string& lands);
    // AS-2-1 and AS-2-2 of a direct-method record, after its check; the pages printed.
    int printDirectSheets(const std::string& caseName, double caseNumber, const std::string& lands);
    int PRN2_AS_1_1(const std::string& caseName, double caseNumber, const std::string& lands);
    // The published-price cards: a land's two cards of SO_07 on one AS-4-1 page (住宅地, 商業地) or an
    // AS-4-2 page each (工業地), one card of the case tab; pages printed.
    int PRN_AS_4_1(const std::string& land, const std::string& landKind, int duplex, int longEdge);
    int PRN2_AS_4_1(const std::string& caseName, double caseNumber, const std::string& lands, const std::string& landKind);

    // Print mode (0 printer, 1 preview, 2 PDF) and the land tab's PDF choice (1 one file, 0 per land).
    int PrintMode = 0;
    short pu_iPdfKbn = 1;
    std::string pu_sPdfFolderPath;

    // Called after each printed column (tests act between cards).
    std::function<void()> onBetweenCards;

private:
    void buildLayout();
    void formLoad();
    void formUnload();
    void restoreSettings();
    void lockCell(forms::Grid& g, int col, int row, const std::string& note);
    bool locked(const forms::Grid& g, int col, int row) const;
    void lockLandCells(const std::vector<std::string>& numbers);
    void refuseCell(int col, int row);
    static const CardTable& table();
    CardControls controls();
    CardRun run();
    void setCaseHeaders(const std::string& kind);

    int tab_ = 0;
    bool activatedOnce_ = false;
};

}  // namespace print
