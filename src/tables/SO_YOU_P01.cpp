/*
 * Turns the ticks of a format list into print or preview pages. Disp runs the dialog modally; a
 * start button hands PRN_MAIN to the print check, which decides whether it goes ahead, and the
 * dialog unloads afterwards. PRN_MAIN walks the list's grid and, for each ticked row, calls
 * PRN_04_1, which reads that format from the file and fills one template after another. The list's
 * grid is shared state: its first column is both the input and the record of what is still to be
 * printed.
 */
#include "tables/SO_YOU_P01.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "platform/report/page.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "tables/you4_store.h"

namespace {
constexpr int kYou4LinesPerPage = 40;
}

SO_YOU_P01::SO_YOU_P01(SO_YOU_0& list) : Form("SO_YOU_P01", "【印刷】"), list_(list) {
    setDialog(true);
    setSize(7305, 5535);
    Menu01.addTool("Menu01_01(1)", "印刷設定...");
    Menu01.addTool("Menu01_01(3)", "終了");
    Menu01.addMenu("Menu01", "【ファイル】", {"Menu01_01(1)", "", "Menu01_01(3)"});
    Menu01.addBand("menu", {"Menu01"}, true);
    Menu01.onCommand = [this](const std::string& id) {
        if (id == "Menu01_01(1)") {
            PrinterOpt::ShowFor("SO_YOU_P01");
        } else if (id == "Menu01_01(3)") {
            Unload();
        }
    };
    Frame1.setCaption("要因項目設定");
    Option1.add(0).setCaption("印刷する");
    Option1.add(1).setCaption("印刷しない");
    for (auto& o : Option1) o.setParent(&Frame1);
    Text1.setLocked(true);
    Text1.setSize(6000, 0);
    static const char* const buttons[] = {"印刷開始", "プレビュー", "キャンセル"};
    for (int i = 0; i < 3; ++i) CSCmdBtn1.add(i).setCaption(buttons[i]);
    CSCmdBtn1[2].setCancel(true);
    row({&Option1[0], &Option1[1]}, &Frame1);
    row({&Frame1});
    row({&Text1});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        // Set at every load, so the dialog opens with 印刷する chosen; with 印刷しない a run still goes
        // through the rows but draws no page.
        Option1[0].setValue(true);
    };
    onActivate = [this] { Text1.setText(""); };
    // The button index doubles as the kind given to PRN_MAIN. Index 2 skips the check and goes
    // straight to Unload, while a false result from the check leaves the dialog open.
    CSCmdBtn1.onClick([this](int i) {
        // What the items would print blank comes up before anything goes out.
        if (i <= 1 && !MduPrint_V7::PrintAfterCheck(name(), "要因項目設定", [this, i] { PRN_MAIN(i); })) return;
        Unload();
    });
}

void SO_YOU_P01::Disp(SO_YOU_0& list) {
    SO_YOU_P01 dialog(list);
    dialog.Load();
    dialog.Show(true);
    if (dialog.isLoaded()) dialog.Unload();
}

// The first loop counts with the same test the second one filters by, so the meter ends exactly at
// its maximum: 3 ticked rows give the range 0 to 3. With no tick it returns before BeginPrintJob,
// so no job is left open.
void SO_YOU_P01::PRN_MAIN(int kind) {
    forms::Grid& g = list_.vaSpread1;
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) != 0) ++count;
    CSMeter1.setRange(0, count);
    CSMeter1.setValue(0);
    if (count == 0) return;
    QvGlobal::GetPaperScale("SO_YOU_P01");
    MduPrint_V7::BeginPrintJob(kind, 0);
    // The cast also gives null when ListCallerForm is null, and then rows are counted but PRN_04_1
    // is not called.
    const bool fromEditor = dynamic_cast<SO_YOU_4*>(tables::you4State().ListCallerForm) != nullptr;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
        const std::string zone = g.GetText(2, r), name = g.GetText(3, r);
        if (QvGlobal::FileExists(T_sisan::You4Path())) {
            Text1.setText("ただ今、「" + zone + "－" + name + "」印刷中・・・");
            if (Option1[0].value() && fromEditor) PRN_04_1(zone, name, kind);
        }
        // A rehearsal must keep the ticks, otherwise the real run after it would find nothing to
        // print.
        if (!MduPrint_V7::Rehearsing()) g.SetText(1, r, "0");
        CSMeter1.setValue(CSMeter1.value() + 1);
        forms::DoEvents();
    }
    if (MduPrint_V7::Rehearsing()) {  // the print check's run
        MduPrint_V7::EndPrintJob(kind, 1, 0);
        CSMeter1.setValue(0);
        Text1.setText("");
        return;
    }
    Text1.setText(MduPrint_V7::FinishedRunText(kind));
    MduPrint_V7::EndPrintJob(kind, 1, 0);
}

// Entries are taken in key order and put on consecutive lines, so a gap in the keys leaves no
// blank line. 85 entries in zone digit 3 give "SO_YOU_4-31.crf" with 40, then "SO_YOU_4-32.crf"
// with 40 and again with 5.
void SO_YOU_P01::PRN_04_1(const std::string& zone, const std::string& name, int kind) {
    if (zone.empty() && name.empty()) return;
    auto& o = core::openFile();
    o.CurrentMdbPath = T_sisan::You4Path();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return;
    const auto format = T_sisan::ReadYou4Format(o.CurrentMdbPath, zone, name);
    if (!format) return;
    const int zoneDigit = T_sisan::GetYotoNo(zone);
    auto next = format->rows.begin();
    int pageDigit = 1;
    // The test comes last, so a format without entries still yields one page with its zone and
    // name, and exactly 40 entries do not produce an empty second page.
    do {
        const std::string file = "SO_YOU_4-" + std::to_string(zoneDigit) + std::to_string(pageDigit) + ".crf";
        const std::string path = MduPrint_V7::TemplatePath(file);
        if (!QvGlobal::FileExists(path)) return;
        MduPrint_V7::Page page;
        long bx = 500, by = 500;
        MduPrint_V7::OpenTemplatePage(page, path, kind, bx, by, 0, 0, true, true, "", 0, 0);
        TemplatesUsed.push_back(file);
        MduPrint_V7::SetPageFont(page, 300, 300);
        MduPrint_V7::SetPageFont(page, 310, 310);
        MduPrint_V7::DrawTextInBox(page, 3800, 2200, 3200, 0, 1, zone);
        MduPrint_V7::DrawTextInBox(page, 9500, 2200, 10000, 0, 1, name);
        MduPrint_V7::SetPageFont(page, 280, 280);
        // The line number j restarts on each page while the iterator runs on across pages.
        for (int j = 0; j < kYou4LinesPerPage && next != format->rows.end(); ++j, ++next) {
            const auto& r = next->second;
            MduPrint_V7::SetListLine(page, "項目", j, r.itemName);
            MduPrint_V7::SetListLine(page, "比準項目", j, r.compareItem);
            MduPrint_V7::SetListLine(page, "比準方法", j, r.compareMethod);
            MduPrint_V7::SetListLine(page, "標宅項目", j, r.surveyItem);
            MduPrint_V7::SetListLine(page, "取引項目", j, r.transactionItem);
            MduPrint_V7::SetListLine(page, "公基項目", j, r.publishedItem);
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, kind);
        pageDigit = 2;
    } while (next != format->rows.end());
}
