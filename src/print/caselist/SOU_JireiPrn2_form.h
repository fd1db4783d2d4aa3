// SOU_JireiPrn2 (【一覧印刷】): the transaction cases ticked in the case list, printed as a list, one
// row per case: 8 rows on an A4 page (rows drawn at page positions) or 14 on a B4 page (named items),
// to the printer, the preview or one PDF file. Each case is loaded into a hidden card of the kind
// (a cases::CardRun), never the card the user has open, and its row is printed from that card's
// controls. The paper choice lives in Kelmar.ini [SOU_JireiPrn2] "SSOptPaperSize".
//
//   print::SOU_JireiPrn2 d;  d.Load();
//   d.Disp(list, "取引事例(一般の標準地)", path, true, "", 0, "", true);
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace report {
class Page;
}

namespace print {

class SOU_JireiPrn2 : public forms::Form {
public:
    forms::Panel Picture2{*this, "Picture2"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Frame Frame1{*this, "Frame1"};  // 用紙設定
    forms::ControlArray<forms::OptionButton> SSOptPaperSize{*this, "SSOptPaperSize"};  // 0 A4, 1 B4
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    SOU_JireiPrn2();
    ~SOU_JireiPrn2() override;

    void Disp(forms::Form& callingForm, const std::string& kindLabel, const std::string& fileName, bool listFlag,
              const std::string& keyName, double keyNumber, const std::string& thirdName, bool show);
    void Disp_INI(int panel);
    void PRN_MAIN();
    void PRN_01_START(int pageNumber);
    void PRN_01_END();
    bool CaseFileExists() const;
    void LoadPaperSize();
    void SavePaperSize();
    void LayoutPanels();

    // One row of the list from the kind's card (row on the page, page number).
    void PRN_01_7(int n, int pageNumber);
    void PRN_01_8(int n, int pageNumber);
    void PRN_01_9(int n, int pageNumber);
    void PRN_01_7B(int n, int pageNumber);
    void PRN_01_8B(int n, int pageNumber);
    void PRN_01_9B(int n, int pageNumber);

    // The case list grid (column 1 印, 2 管理名, 3 管理番号); unset: the loaded "KAN_JireiIchiran"'s.
    void setCaseList(forms::Grid* grid) { listGrid_ = grid; }

    // The card a row is read from: set by the run to its hidden card, or by a caller that filled one.
    void setRowCard(forms::Form* card) { rowCard_ = card; }

    int PrintMode = 0;  // 0 printer, 1 preview, 2 PDF
    int OptionPanelNumber = 0;
    int PanelCount = 1;

    // 1 general, 2 large factory, 3 golf course by the kind label; 0 any other.
    int kind() const { return kind_; }
    bool running() const { return running_; }
    bool b4() const { return SSOptPaperSize[1].value(); }
    int rowsPerPage() const { return b4() ? 14 : 8; }

private:
    void printCommand(int index);
    void printRow(int n, int pageNumber, bool b4);
    forms::Grid* caseList();

    forms::Form* callingForm_ = nullptr;
    std::string kindLabel_;
    int kind_ = 0;
    forms::Grid* listGrid_ = nullptr;
    forms::Form* rowCard_ = nullptr;
    std::unique_ptr<report::Page> page_;
    bool running_ = false;
};

}  // namespace print
