/*
 * Works out the tax-free part of a price from a rate and a rounding choice, and recomputes
 * whenever either the numbers or the options change. Disp fills the boxes from the caller's price
 * and the remembered settings, then waits in a modal Show until assign or cancel has set result_
 * and hidden the form. Hiding does not unload, so the caller can still read the result box
 * afterwards. The settings are written back in formUnload, after a cancel as well as after an
 * assignment.
 */
#include "cases/ui/frmDlgTax.h"

#include "cases/card_calculators.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/forms/pointer.h"

namespace {

forms::FormRegistration<frmDlgTax> registrationOffrmDlgTax("frmDlgTax");

constexpr const char* kTaxSection = "frmDlgTax";
constexpr double kDefaultTaxRate = 10;

}  // namespace

frmDlgTax::frmDlgTax() : Form("frmDlgTax", "税抜価格計算") {
    setDialog(true);
    setSize(7800, 2800);
    ImNumber1.add(0).setFormat("###,###,###,##0");
    ImNumber1[0].setRange(0, 999999999999.0);
    ImNumber1.add(1).setFormat("#0.0");
    ImNumber1[1].setRange(0, 99.9);
    ImNumber1.add(2).setFormat("###,###,###,##0");
    ImNumber1[2].setRange(0, 999999999999.0);
    ImNumber1[2].setLocked(true);
    Frame1.setCaption("端数処理");
    Option1.add(0).setCaption("切り捨て");
    Option1.add(1).setCaption("四捨五入");
    for (int i : {0, 1}) Option1[i].setParent(&Frame1);
    Option1[0].setValue(true);
    Command1.add(0).setCaption("代入");
    Command1.add(1).setCaption("キャンセル");
    for (int i : {0, 1}) Command1[i].setSize(1300, 400);
    Command1[1].setCancel(true);

    row({"税込価格", &ImNumber1[0], "円÷（1＋", "消費税", &ImNumber1[1], "％）", "＝", "税抜価格", &ImNumber1[2], "円"});
    row({&Option1[0], &Option1[1]}, &Frame1);
    row({&Frame1, forms::stretch(), &Command1[0], &Command1[1]});

    ImNumber1.onChange([this](int) { Recalculate(); });
    Option1.onClick([this](int) { Recalculate(); });
    Command1.onClick([this](int i) {
        if (i == 0) assign();
        else cancel();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onUnload = [this] { formUnload(); };
    // With mode 0 the unload is stopped and turned into a cancel, so the form only hides and Disp
    // returns false. Other modes let the unload go on to formUnload.
    onQueryUnload = [this](bool& stop, int mode) {
        if (mode != 0) return;
        stop = true;
        cancel();
    };
}

bool frmDlgTax::Disp(double dZikomiKakaku) {
    {
        forms::BusyPointer busy;
        ImNumber1[0].setValue(dZikomiKakaku);
        result_ = false;
        // Text that does not parse as a number becomes 0, and 0 from either source falls back to
        // kDefaultTaxRate.
        const double rate =
            forms::NumberFormat::parse(KELMAR::ReadKelmarIni(kTaxSection, "ImNumber1(1)")).value_or(0.0);
        ImNumber1[1].setValue(rate != 0 ? rate : kDefaultTaxRate);
        for (int i : {0, 1}) {
            // Only a stored "True" changes anything; otherwise the choice already on the form
            // stands, at first option 0.
            const std::string v = KELMAR::ReadKelmarIni(kTaxSection, "Option1(" + std::to_string(i) + ")");
            if (v == "True") Option1[i].setValue(true);
        }
        Recalculate();
    }
    Show(true);
    return result_;
}

void frmDlgTax::Recalculate() {
    const auto rounding = Option1[0].value() ? cases::TaxRounding::Cut : cases::TaxRounding::HalfUp;
    // A price of 1050 at 10 % is 954.54..., so Cut gives 954 and HalfUp gives 955.
    ImNumber1[2].setValue(cases::TaxExclusivePrice(ImNumber1[0].value(), ImNumber1[1].value(), rounding));
}

// A zero price, a zero rate or a declined question returns with the dialog still open and result_
// still false.
void frmDlgTax::assign() {
    if (ImNumber1[0].value() == 0) {
        forms::MsgBox("税込価格が入力されていません！", forms::vbExclamation);
        return;
    }
    if (ImNumber1[1].value() == 0) {
        forms::MsgBox("消費税率が入力されていません！", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("税抜価格を代入します。\r\nよろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    result_ = true;
    Hide();
}

void frmDlgTax::cancel() {
    result_ = false;
    Hide();
}

void frmDlgTax::formUnload() {
    KELMAR::WriteKelmarIni(kTaxSection, "ImNumber1(1)", ImNumber1[1].text());
    for (int i : {0, 1})
        KELMAR::WriteKelmarIni(kTaxSection, "Option1(" + std::to_string(i) + ")", Option1[i].value() ? "True" : "False");
}
