// Qv_SO_S05_P02 (【印刷】 収益事例カード（賃貸事例） 一覧印刷): the ticked rows of a case list grid
// ("vaSpread1": column 1 the tick, 2 管理名, 3 管理番号) printed as a list, one band per case, 16 to a
// page on A4 ("MST_S5_4.crf") or 21 on B4 ("MST_S5_4B.crf"). Each case is loaded into the rental card
// screen, which shows its own case again afterwards.
//
//   cases::ui::ShowRentalCaseListPrint(listForm);   // the case list's entry point
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace report {
class Page;
}
namespace forms {
class Grid;
}

namespace cases::ui {

class Qv_SO_S05;

class Qv_SO_S05_P02 : public forms::Form {
public:
    forms::CheckBox SSCheck1{*this, "SSCheck1"};  // 市区町村名＋所在地で印刷する
    forms::CheckBox SSCheck2{*this, "SSCheck2"};  // 両面印刷する
    forms::Frame Frame1{*this, "Frame1"};         // 用紙設定
    forms::ControlArray<forms::OptionButton> SSOptPaperSize{*this, "SSOptPaperSize"};  // 0 A4, 1 B4
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力

    Qv_SO_S05_P02();
    ~Qv_SO_S05_P02() override;

    int PrintMode = 0;  // 0 printer, 1 preview, 2 PDF file

    void PRN_MAIN(int duplex);
    void PRN_01_START(int pageNumber, int duplex, bool start);
    void PRN_01_1(int slot, int pageNumber, bool start);   // A4 band, slot 1-16
    void PRN_01_1B(int slot, int pageNumber, bool start);  // B4 row, slot 1-21
    void PRN_01_END(int duplex, int pageNumber, int pageCount);

    // The list form whose grid is printed; set before Load (else the active form at load).
    void setCallerForm(forms::Form* caller) { caller_ = caller; }
    int pagesPrinted() const { return pages_; }

private:
    void formLoad();
    void formUnload();
    void commandClick(int index);
    bool b4() const { return SSOptPaperSize[1].value(); }
    forms::Grid* grid();

    forms::Form* caller_ = nullptr;
    std::unique_ptr<report::Page> page_;
    int pages_ = 0;
};

// The case list's print of its ticked rental cases (the list form holds the grid "vaSpread1").
void ShowRentalCaseListPrint(forms::Form& listForm);

}  // namespace cases::ui
