/*
 * Runs the modal print settings dialog. The constructor lays out the controls and hooks up the
 * events; Disp then fills them from the settings stored for the calling form and from the
 * installed printers. Choosing a printer rebuilds the bin list and the duplex box, which depend on
 * it. Settings, default printer and bin are written only by OK; every way out hides the form, and
 * ShowFor unloads it afterwards.
 */
#include "output/printer_opt.h"

#include <algorithm>

#include "output/print_settings.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"
#include "platform/report/devices.h"
#include "platform/report/print_queue.h"

PrinterOpt::PrinterOpt() : Form("PrinterOpt", "印刷設定") {
    setDialog(true);
    setSize(8400, 6600);
    // Control array elements have to be added before they are used, here and in the rows below.
    Label1.add(3).setCaption("用紙選択");
    Frame1.setCaption("印刷設定");
    Frame2.setCaption("通常使うプリンター");
    // Style 2 is a drop-down list without typing, so the combo texts can only be listed items.
    Combo1.setStyle(2);
    Combo2.setStyle(2);
    Combo3.setStyle(2);
    ImNumber1.add(0).setFormat("##0");
    ImNumber1[0].setRange(50, 400);
    for (int i : {1, 2}) {
        ImNumber1.add(i).setFormat("##0.0");
        ImNumber1[i].setRange(-999.9, 999.9);
    }
    Chk.setCaption("両面印刷を行う");
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[0].setDefault(true);
    Command1[1].setCancel(true);
    for (int i = 0; i < 3; ++i) Combo1.AddItem(std::array<const char*, 3>{"A4", "B4", "A3"}[std::size_t(i)]);

    row({&Label1[3], &Combo1}, &Frame1);
    row({"印刷倍率設定", &ImNumber1[0], "%", "(50%～400%)"}, &Frame1);
    row({"X座標", &ImNumber1[1], "㎜移動", "(ﾏｲﾅｽの場合は左へ移動、ﾌﾟﾗｽは右へ移動)"}, &Frame1);
    row({"Ｙ座標", &ImNumber1[2], "㎜移動", "(ﾏｲﾅｽの場合は上へ移動、ﾌﾟﾗｽは下へ移動)"}, &Frame1);
    row({&Combo2}, &Frame2);
    row({"給紙方法", &Combo3}, &Frame2);
    row({"両面印刷", &Chk}, &Frame2);
    row({&Frame1});
    row({&Frame2});
    row(std::vector<forms::LayoutItem>{forms::stretch(), {&Command1[0]}, {&Command1[1]}});

    onLoad = [this] {
        for (auto& n : ImNumber1) n.setSpinEnabled(false);
        QvGlobal::CenterForm(*this);
    };
    Combo2.onClick = [this] { onPrinterSelected(); };
    Command1.onClick([this](int i) {
        if (i == 0) onOk();
        else Hide();
    });
    onQueryUnload = [this](bool& cancel, int mode) {
        // Other modes are let through, so the form can still be unloaded from code.
        if (mode == 0) {  // the close box works as キャンセル
            cancel = true;
            Hide();
        }
    };
}

void PrinterOpt::ShowFor(const std::string& formName) {
    PrinterOpt dialog;
    dialog.Load();
    dialog.Disp(formName);
    // OK and cancel only hide the form, so it is normally still loaded here.
    if (dialog.isLoaded()) dialog.Unload();
}

int PrinterOpt::Disp(const std::string& formName) {
    Load();
    // Kept for onOk, which stores the settings under the same name.
    formName_ = formName;
    Combo1.setListIndex(-1);
    ImNumber1[0].setValue(100);
    ImNumber1[1].setValue(0);
    ImNumber1[2].setValue(0);
    const auto s = QvGlobal::ReadPrintSettings(formName);
    Combo1.setListIndex(Combo1.findText(s.paper));
    ImNumber1[0].setValue(s.scale);
    ImNumber1[1].setValue(s.shiftX);
    ImNumber1[2].setValue(s.shiftY);

    Combo2.Clear();
    for (const auto& p : report::installedPrinters())
        if (!p.empty()) Combo2.AddItem(p);
    // These two forms have a fixed paper: the choice is greyed out, but OK still writes the paper
    // shown.
    const bool fixedPaper = formName == "Qv_SO_S05_P01" || formName == "SOU_JireiPrn";
    Label1[3].setForeColor(fixedPaper ? 0x808080 : forms::kDefaultColor);
    Combo1.setEnabled(!fixedPaper);
    if (Combo2.ListCount() > 0) {
        const int def = Combo2.findText(report::defaultPrinterName());
        // Falls back to the first printer when the default one is not in the list.
        Combo2.setListIndex(def >= 0 ? def : 0);
    }
    // Called directly so that the bins and the duplex box are also reset when no printer is
    // installed and nothing was selected above.
    onPrinterSelected();
    Show(true);
    return 0;
}

void PrinterOpt::onPrinterSelected() {
    // The bins the queue's driver names, each with its bin number; the bin the queue takes now is
    // chosen when the driver names it as the bin table does.
    Combo3.Clear();
    const std::string name = Combo2.text();
    if (!name.empty()) {
        try {
            // The bin number travels as item data, and onOk reads it back to set the queue's bin.
            for (const report::PaperBin& b : report::queuePaperBins(name)) Combo3.AddItem(b.name, b.number, -1);
            if (Combo3.ListCount() > 0)
                Combo3.setListIndex(Combo3.findText(MduPrint_V7::PaperBinName(report::currentPaperBin(name))));
        } catch (const std::exception&) {
            // A queue that cannot be asked leaves the list as far as it got.
        }
    }
    // Without duplex support the box is both cleared and locked, so a tick from the previously
    // selected printer cannot linger.
    if (!name.empty() && report::printerSupportsDuplex(name)) {
        Chk.setEnabled(true);
        Chk.setValue(MduPrint_V7::printGlobals().DuplexOnSetting == 1 ? 1 : 0);
    } else {
        Chk.setValue(0);
        Chk.setEnabled(false);
    }
}

// The form's settings are saved first and do not depend on the printer steps. The bin is set only
// after the printer was made the default and if a bin is selected; a failure there still closes
// the dialog.
void PrinterOpt::onOk() {
    QvGlobal::WritePrintSettings(formName_, Combo1.text(), ImNumber1[0].value(), ImNumber1[1].value(),
                                 ImNumber1[2].value());
    if (!Combo2.text().empty() && SetDefaultPrinter(Combo2.text()) && Combo3.ListIndex() >= 0)
        report::setQueuePaperBin(Combo2.text(), Combo3.ItemData(Combo3.ListIndex()));  // the queue's jobs take it
    Hide();
}

bool PrinterOpt::SetDefaultPrinter(const std::string& printerName) {
    if (printerName.empty()) return false;
    // The installed printers are read afresh, so one removed since the list was filled is reported
    // instead of being set.
    const auto printers = report::installedPrinters();
    if (std::find(printers.begin(), printers.end(), printerName) == printers.end()) {
        forms::MsgBox(printerName + "プリンタが存在しません！", forms::vbCritical);
        return false;
    }
    return report::setDefaultPrintQueue(printerName);
}
