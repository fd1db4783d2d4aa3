// SO_YOU_P01 (【印刷】): prints the regional-factor formats ticked in the format list SO_YOU_0, each on
// the pages "SO_YOU_4-<zone digit><page digit>.crf" of Cor_V8 (page digit 1 first, 2 after), 40 grid
// rows a page from row 3: 項目, 比準項目, 比準方法, 標宅項目, 取引項目, 公基項目.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

class SO_YOU_0;

class SO_YOU_P01 : public forms::Form {
public:
    explicit SO_YOU_P01(SO_YOU_0& list);

    forms::Toolbar Menu01{*this, "Menu01"};                              // 【ファイル】: 印刷設定..., 終了
    forms::Frame Frame1{*this, "Frame1"};                                // 要因項目設定
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 印刷する, 1 印刷しない
    forms::TextBox Text1{*this, "Text1"};                                // progress
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};    // 0 印刷開始, 1 プレビュー, 2 キャンセル

    static void Disp(SO_YOU_0& list);
    // 0 printer, 1 preview: every ticked row of the list, unticked as it goes.
    void PRN_MAIN(int kind);
    // One format's pages.
    void PRN_04_1(const std::string& zone, const std::string& name, int kind);

    // The template of every page printed since the dialog was loaded, in order.
    std::vector<std::string> TemplatesUsed;

private:
    SO_YOU_0& list_;
};
