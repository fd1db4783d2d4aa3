#include "tables/SO_HJN_2.h"

#include <cstdio>

#include "core/base/general.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "platform/text/decimal_text.h"
#include "tables/SO_HJN_1.h"

namespace {

void clearTitlesOf(SO_HJN_1& ed) {
    forms::Grid& g = ed.SS1;
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "");
    // Column 1 has no heading: a blank keeps the grid from showing a column letter there.
    g.SetText(1, 0, " ");
    for (int c = 2; c <= g.MaxCols(); ++c) g.SetText(c, 0, "");
    g.SetText(2, 0, "格差");
}

void putTitleOf(SO_HJN_1& ed, int row, const std::string& title) {
    ed.SS1.SetText(1, row, title);
    if (row + 2 <= ed.SS1.MaxCols()) ed.SS1.SetText(row + 2, 0, title);
}

}  // namespace

SO_HJN_2::SO_HJN_2(SO_HJN_1& editor) : Form("SO_HJN_2", "行ﾀｲﾄﾙ設定    (入力項目)"), editor_(editor) {
    setDialog(true);
    Frame1.add(0).setCaption("ﾀｲﾌﾟ");
    Frame1.add(1).setCaption("ﾀｲﾌﾟ");
    static const char* const gradings[] = {"有無", "優劣３段階", "優劣５段階"};
    for (int i = 0; i < 3; ++i) {
        Option1.add(i).setCaption(gradings[i]);
        Option1[i].setParent(&Frame1[0]);
    }
    static const char* const labels[] = {"開　始", "終　了", "間　隔"};
    for (int i = 0; i < 3; ++i) {
        Label1.add(i).setCaption(labels[i]);
        Label1[i].setParent(&Frame1[1]);
        auto& n = ImNumber1.add(i);
        n.setFormat("#########0");
        n.setRange(-999999999, 999999999);
        n.setImeMode(forms::ImeMode::Off);
        n.setParent(&Frame1[1]);
    }
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("ｷｬﾝｾﾙ");
    Command1[1].setCancel(true);
    for (int i = 0; i < 3; ++i) row({&Option1[i]}, &Frame1[0]);
    for (int i = 0; i < 3; ++i) field(&Label1[i], {&ImNumber1[i]}, &Frame1[1]);
    row({&Frame1[0], &Frame1[1]});
    row({forms::stretch(), &Command1[0], &Command1[1]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        Option1[0].setValue(true);
    };
    Command1.onClick([this](int i) {
        if (i == 0) Set_Data();
        else Unload();
    });
}

void SO_HJN_2::Disp(SO_HJN_1& editor) {
    SO_HJN_2 dialog(editor);
    dialog.Load();
    dialog.Mode = editor.categoryIndex() == 1 ? 1 : 2;
    const bool words = dialog.Mode == 1;
    dialog.Frame1[1].setEnabled(!words);
    for (int i = 0; i < 3; ++i) {
        dialog.Label1[i].setEnabled(!words);
        dialog.ImNumber1[i].setEnabled(!words);
    }
    dialog.Frame1[0].setEnabled(words);
    for (int i = 0; i < 3; ++i) dialog.Option1[i].setEnabled(words);
    dialog.Show(true);
    if (dialog.isLoaded()) dialog.Unload();
}

void SO_HJN_2::Set_Data() {
    SO_HJN_1& ed = editor_;
    if (Mode == 1) {
        static const std::vector<std::string> kGradings[] = {
            {"有", "無"}, {"優る", "普通", "劣る"}, {"優る", "やや優る", "普通", "やや劣る", "劣る"}};
        int chosen = 0;
        for (int i = 0; i < 3; ++i)
            if (Option1[i].value()) chosen = i;
        clearTitlesOf(ed);
        int row = 1;
        for (const std::string& t : kGradings[chosen]) putTitleOf(ed, row++, t);
    } else {
        const double step = ImNumber1[2].value();
        if (step == 0) {
            forms::MsgBox("間隔は必ず入力して下さい！", forms::vbExclamation);
            return;
        }
        double value = ImNumber1[0].value();
        const double end = ImNumber1[1].value() == 0 ? 999999999.0 : ImNumber1[1].value();
        clearTitlesOf(ed);
        for (int row = 1; row <= ed.SS1.MaxRows(); ++row) {
            if (!((step > 0 && value <= end) || (step < 0 && value >= end))) break;
            putTitleOf(ed, row, text::FixedDecimals(value, 0));
            value += step;
        }
    }
    Unload();
}
