// SO_HJN_G (グラフ): the editor's numeric table as a step graph: the grade bounds along the bottom,
// the differentials cumulated upward, drawn on the picture Pic1 in units of 22000 x 12000.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_HJN_1;

class SO_HJN_G : public forms::Form {
public:
    explicit SO_HJN_G(SO_HJN_1& editor);

    forms::Label Label1{*this, "Label1"};
    forms::Picture Pic1{*this, "Pic1"};
    forms::CheckBox Chk1{*this, "Chk1"};  // 最終ランクをグラフ化する。

    // Shows the graph window modally over the editor.
    static void Disp(SO_HJN_1& editor);
    // Draws the graph (text titles: a message, and the window closes).
    void Graph_Disply();

private:
    SO_HJN_1& editor_;
    bool drawn_ = false;
};
