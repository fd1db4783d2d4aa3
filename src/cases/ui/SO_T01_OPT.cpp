/*
 * Asks how the two unit prices are to be rounded and stores the answer. Disp reads the stored pair
 * of indexes, checks the matching options and blocks in a modal Show until pressOk or cancel hides
 * the form. Those two leave the outcome in result_, which Disp returns. Only pressOk writes the
 * file, so cancelling keeps the stored settings.
 */
#include "cases/ui/SO_T01_OPT.h"

#include "cases/card_calculators.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/form_registry.h"

namespace {

forms::FormRegistration<SO_T01_OPT> registrationOfSO_T01_OPT("SO_T01_OPT");

// The position in this table is the number kept in the settings file, so reordering the captions
// changes what stored values mean.
const char* const kRoundingCaptions[] = {"なし", "上3桁四捨五入に設定", "上3桁切り捨てに設定", "小数点第一位四捨五入に設定",
                                         "小数点第一位切り捨てに設定"};

// The index of the chosen option of a frame, 0 when none is chosen.
int chosenIndex(forms::ControlArray<forms::OptionButton>& options) {
    for (int i = 0; i < 5; ++i)
        if (options[i].value()) return i;
    return 0;
}

void choose(forms::ControlArray<forms::OptionButton>& options, int setting) {
    for (int i = 0; i < 5; ++i) options[i].setValue(false);
    // A stored value outside 0 to 4 leaves nothing chosen: 7 clears all five options, chosenIndex
    // then finds none, and OK writes 0.
    if (setting >= 0 && setting <= 4) options[setting].setValue(true);
}

}  // namespace

SO_T01_OPT::SO_T01_OPT() : Form("SO_T01_OPT", "計算設定") {
    setDialog(true);
    setSize(5200, 4600);
    Frame1.setCaption("土地単価計算方式");
    Frame2.setCaption("建物単価計算方式");
    for (int i = 0; i < 5; ++i) {
        Option1.add(i).setCaption(kRoundingCaptions[i]);
        Option1[i].setParent(&Frame1);
        Option2.add(i).setCaption(kRoundingCaptions[i]);
        Option2[i].setParent(&Frame2);
    }
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    for (int i : {0, 1}) Command1[i].setSize(1300, 400);
    Command1[0].setDefault(true);
    Command1[1].setCancel(true);

    row({"土地価格÷規模の後の丸め"}, &Frame1);
    for (int i = 0; i < 5; ++i) row({&Option1[i]}, &Frame1);
    row({"建物価格÷建物延床面積の後の丸め"}, &Frame2);
    for (int i = 0; i < 5; ++i) row({&Option2[i]}, &Frame2);
    row({&Frame1});
    row({&Frame2});
    row({forms::stretch(), &Command1[0], &Command1[1]});

    Command1.onClick([this](int i) {
        if (i == 0) pressOk();
        else cancel();
    });
    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };
    // Mode 0 counts as a cancel: the unload is stopped and the form only hidden, so Disp returns
    // false and the unloading is left to its caller.
    onQueryUnload = [this](bool& stop, int mode) {
        if (mode != 0) return;  // unloaded by its caller
        stop = true;
        cancel();
    };
}

void SO_T01_OPT::formLoad() {
    result_ = true;
    KELMAR::DisableNumberSpins(*this);
    MduWnd::RestoreWindowPos(*this);
}

void SO_T01_OPT::formUnload() { MduWnd::SaveWindowPos(*this); }

bool SO_T01_OPT::Disp() {
    // A file that cannot be read leaves both settings at 0.
    const cases::RoundingSettings s = cases::ReadRoundingSettings(cases::CalcSettingsFile());
    choose(Option1, s.land);
    choose(Option2, s.building);
    Show(true);
    return result_;
}

void SO_T01_OPT::pressOk() {
    cases::WriteRoundingSettings(cases::CalcSettingsFile(), {chosenIndex(Option1), chosenIndex(Option2)});
    result_ = true;
    Hide();
}

void SO_T01_OPT::cancel() {
    result_ = false;
    Hide();
}
