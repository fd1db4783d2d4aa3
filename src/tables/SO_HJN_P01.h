// SO_HJN_P01 (【印刷】): prints the tables ticked in the list SO_HJN_0: each table on one to sixteen
// pages (templates SO_HJN_1.crf, SO_HJN_3.crf, SO_HJN_5.crf) and, for numeric tables, a graph page
// (SO_HJN_2.crf or SO_HJN_4.crf).
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

class SO_HJN_0;

class SO_HJN_P01 : public forms::Form {
public:
    explicit SO_HJN_P01(SO_HJN_0& list);

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Frame Frame1{*this, "Frame1"};                              // 比準表
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};      // 0 比準表を印刷する, 1 グラフを印刷する, 2 (最終ランクまで)
    forms::TextBox Text1{*this, "Text1"};                              // status line
    forms::ProgressMeter ProgressBar1{*this, "ProgressBar1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};    // 0 印刷開始, 1 プレビュー, 2 キャンセル, 3 PDF出力

    static void Disp(SO_HJN_0& list);
    // 0 printer, 1 preview, 2 PDF file: every ticked row of the list, unticked as it is printed.
    void PRN_MAIN(int mode);
    // One table (its pages) and its graph page; nothing for a table that is not there.
    void PRN_01_1(const std::string& zone, const std::string& setName, const std::string& item,
                  const std::string& condition, int duplex, bool firstPage, int mode);
    void PRN_01_2(const std::string& zone, const std::string& setName, const std::string& item,
                  const std::string& condition, int duplex, bool firstPage, int mode);

    // The paper's margin around the pages (1/100 mm): the templates are drawn from the corner of
    // the printable area, and the page is moved in by this much on every device.
    static constexpr int kPageMargin = 500;

    // The template of every page printed since the dialog was loaded, in order.
    std::vector<std::string> TemplatesUsed;

private:
    SO_HJN_0& list_;
};
