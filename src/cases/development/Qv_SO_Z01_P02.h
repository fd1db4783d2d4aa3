// Qv_SO_Z01_P02 (【印刷】 造成事例　一覧印刷): the ticked development cases of a case list grid, eight
// row bands to a landscape page ("MST_Z1_1.crf"), each case loaded into a hidden card of a
// cases::CardRun and drawn from its controls; to the printer, the preview or a PDF file.
//
//   Qv_SO_Z01_P02 list;  list.Load();  list.setCaseList(&grid);  list.Show(true);
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class Qv_SO_Z01;
namespace report {
class Page;
}

class Qv_SO_Z01_P02 : public forms::Form {
public:
    static constexpr int kRowsPerPage = 8;

    forms::Label Label2{*this, "Label2"};
    forms::CheckBox SSCheck1{*this, "SSCheck1"};
    forms::CheckBox SSCheck2{*this, "SSCheck2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    Qv_SO_Z01_P02();
    ~Qv_SO_Z01_P02() override;

    int PrintMode = 0;
    // The case list grid: column 1 the print tick, 2 管理名, 3 管理番号.
    void setCaseList(forms::Grid* grid) { grid_ = grid; }

    void PRN_MAIN(int duplex);
    void PRN_01_1_START(std::unique_ptr<report::Page>& page, int pageNumber, int duplex);
    void PRN_01_1(std::unique_ptr<report::Page>& page, int slot, int pageNumber, bool startFlag);
    void PRN_01_1_END(std::unique_ptr<report::Page>& page, int duplex, int pageNumber, int pageCount);
    void PrintCommand(int index);

private:
    Qv_SO_Z01& card();
    forms::Grid* grid_ = nullptr;
    Qv_SO_Z01* runCard_ = nullptr;
};
