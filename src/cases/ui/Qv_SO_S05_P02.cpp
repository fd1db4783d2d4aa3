/*
 * Prints the ticked rows of the calling form's grid as a table, up to 16 cases to an A4 page or 21
 * to a B4 page. A button sets the print mode and hands the run to a check before the real output.
 * PRN_MAIN opens a page, loads one case after another onto the card screen, and the row printers
 * read the values back from that screen's controls, so a case must be loaded before its row is
 * filled. These steps share the open page and the print mode through the dialog's members.
 */
#include "cases/ui/Qv_SO_S05_P02.h"

#include <cstdlib>
#include <exception>

#include "cases/case_kinds.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/print_v7_master.h"
#include "output/print_v7_text.h"
#include "output/printer_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"

namespace cases::ui {

namespace {
namespace s05list {

const char* const kListSection = "Qv_SO_S05_P02";
constexpr int kLeft = 1, kRight = 3;  // the engine's alignments

std::string rtrimL(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}
std::string numL(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }

// Column 1 holds the tick as text: a nonzero whole number at its start counts as ticked, while
// "0", an empty cell or text without a leading number does not.
bool ticked(forms::Grid& g, int row) { return text::leadingWholeNumber<int>(g.GetText(1, row)).value_or(0) != 0; }

// The master's text is asked for only when both the prefecture and the city code are set. When the
// lookup throws, the assignment never happens and the card's own location text is printed instead.
std::string listLocation(Qv_SO_S05& c, bool withCity) {
    const double pref = c.ImN_S05_1[2].value(), city = c.ImN_S05_1[3].value();
    std::string text = c.ImT_S05_1[8].text();
    if (withCity && pref != 0 && city != 0) {
        try {
            text = PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), text);
        } catch (const std::exception&) {
        }
    }
    return text;
}

// 建築時期: era + year "##" + "年" + month "##" + "月"; empty when nothing but the units is left.
std::string builtText(Qv_SO_S05& c) {
    std::string t = c.ImT_S05_2[4].text() + numL(c.ImN_S05_2[3].value(), "##") + "年" +
                    numL(c.ImN_S05_2[4].value(), "##") + "月";
    // The trimmed copy serves only the comparison, so a text that is kept goes out with its own
    // spacing. Blank era, year and month leave just "年月", which would otherwise print as a date
    // without figures.
    std::string trimmed = rtrimL(t);
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
    return trimmed == "年月" ? std::string() : t;
}

// 構造 with its detail in brackets; the font size it needs (0: the default).
std::string structureText(Qv_SO_S05& c, int& size) {
    std::string t = rtrimL(c.ImT_S05_2[2].text());
    size = 0;
    const std::string detail = rtrimL(c.ImT_S05_2[3].text());
    if (!detail.empty()) {
        t += "(" + detail + ")";
        size = 270;
    }
    // This test comes last so that the smaller size wins: a structure with a detail starts at 270
    // and drops to 220 once the whole text is longer than 16. A long structure without a detail
    // drops to 220 as well.
    if (text::sjisLength(t) > 16) size = 220;
    return t;
}

// The index picks the rent, 0 for 実質賃料 and 1 for 実際賃料, and both get the same three rates from
// fields 2, 4 and 5. Field 3, the monthly rate of change, is printed in the list but takes no part
// in this calculation.
std::string corrected(Qv_SO_S05& c, int rent) {
    auto& n3 = c.ImN_S05_3;
    return numL(KELMAR::ApplyCorrectionRates(n3[rent].value(), n3[2].value(), n3[4].value(), n3[5].value()), "#,###");
}

}  // namespace s05list
}  // namespace

using namespace s05list;

Qv_SO_S05_P02::Qv_SO_S05_P02() : Form("Qv_SO_S05_P02", "【印刷】") {
    setDialog(true);
    setSize(6600, 4200);
    SSCheck1.setCaption("市区町村名＋所在地で印刷する");
    SSCheck2.setCaption("両面印刷する(両面印刷可能なﾌﾟﾘﾝﾀに限る)");
    Frame1.setCaption("用紙設定");
    // The index is what counts: 0 is A4 and 1 is B4, the same numbers that are stored in the
    // settings and used to select the button at load.
    SSOptPaperSize.add(0).setCaption("A4");
    SSOptPaperSize.add(1).setCaption("B4");
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    CSCmdBtn1[1].setCancel(true);
    CSMeter1.setSize(6000, 250);
    SSOptPaperSize[0].setParent(&Frame1);
    SSOptPaperSize[1].setParent(&Frame1);
    row({"収益事例カード（賃貸事例） 一覧印刷", forms::stretch()});
    row({&SSOptPaperSize[0], &SSOptPaperSize[1], forms::stretch()}, &Frame1);
    row({&Frame1});
    row({&SSCheck1, forms::stretch()});
    row({&SSCheck2, forms::stretch()});
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    // The order on screen differs from the indexes: cancel is index 1 but stands last.
    // commandClick goes by the index, so moving a button here does not change what it does.
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[1]});
    CSCmdBtn1.onClick([this](int i) { commandClick(i); });
    onLoad = [this] { formLoad(); };
    onActivate = [this] { Text1.setCaption(""); };
    onUnload = [this] { formUnload(); };
}

Qv_SO_S05_P02::~Qv_SO_S05_P02() = default;

// Gives null when there is no caller or when its "vaSpread1" is missing or not a grid; PRN_MAIN
// then returns without printing.
forms::Grid* Qv_SO_S05_P02::grid() {
    return caller_ ? dynamic_cast<forms::Grid*>(caller_->find("vaSpread1")) : nullptr;
}

void Qv_SO_S05_P02::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    RentalCardReloadPending() = 1;
    // A caller set before Load is kept. Otherwise the active form is taken, except when that is
    // this dialog itself, which has no list to print.
    if (!caller_) {
        forms::Form* active = forms::activeForm();
        caller_ = active != this ? active : nullptr;
    }
    // A setting that cannot be read counts as empty, so a failed read leads to the defaults below
    // and does not keep the dialog from opening.
    auto read = [](const std::string& key) {
        try {
            return KELMAR::ReadKelmarIni(kListSection, key);
        } catch (const std::exception&) {
            return std::string();
        }
    };
    const std::string c1 = read("SSCheck1");
    // An empty SSCheck1 is taken as nothing saved yet, and both check boxes then keep the state
    // they were created with. SSCheck2 is therefore read only when SSCheck1 has a value.
    if (!c1.empty()) {
        SSCheck1.setValue(text::leadingWholeNumber<int>(c1).value_or(0) != 0 ? 1 : 0);
        SSCheck2.setValue(text::leadingWholeNumber<int>(read("SSCheck2")).value_or(0) != 0 ? 1 : 0);
    }
    // One paper button is selected in every case: an empty, unreadable or zero setting gives index
    // 0, A4, and another number gives index 1, B4.
    SSOptPaperSize[text::leadingWholeNumber<int>(read("SSOptPaperSize")).value_or(0) != 0 ? 1 : 0].setValue(true);
}

void Qv_SO_S05_P02::formUnload() {
    // A setting that cannot be written must not stop the dialog from closing; the writes after the
    // failing one are skipped too.
    try {
        KELMAR::WriteKelmarIni(kListSection, "SSCheck1", SSCheck1.value() ? "-1" : "0");
        KELMAR::WriteKelmarIni(kListSection, "SSCheck2", SSCheck2.value() ? "-1" : "0");
        KELMAR::WriteKelmarIni(kListSection, "SSOptPaperSize", b4() ? "1" : "0");
    } catch (const std::exception&) {
    }
    // The caller may have been closed in the meantime, so the focus goes back to its grid only
    // while it is still loaded. A grid that was found also proves that caller_ is not null.
    if (auto* g = grid(); g && caller_->isLoaded()) QvGlobal::FocusControl(*caller_, *g);
}

void Qv_SO_S05_P02::commandClick(int index) {
    if (index == 1) {
        Unload();
        return;
    }
    // Button indexes become print modes: 0 stays 0 (printer), 2 becomes 1 (preview) and 3 becomes
    // 2 (PDF). This has to be set before the check below, because the run reads it.
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    if (PrintMode == 2) SSCheck2.setValue(0);
    // Used for the check and for the real output alike. Exceptions end here, so a failed run still
    // reaches the Unload at the end of this method.
    auto run = [this] {
        try {
            PRN_MAIN(SSCheck2.value() != 0 ? 1 : 0);
        } catch (const std::exception& e) {
            if (!MduPrint_V7::Rehearsing()) forms::MsgBox(forms::errorWords(e), forms::vbExclamation);  // the run for real says why
        }
    };
    // What the list would print blank or too narrow to read comes up before anything goes out or a
    // file is asked for.
    const bool goOn = MduPrint_V7::ConfirmBeforeOutput(name(), caption(), run);
    // The check may already have moved the meter and written a progress text, so both are reset,
    // also when the user decides not to go on and the dialog stays open.
    CSMeter1.setValue(0);
    Text1.setCaption("");
    if (!goOn) return;
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "収益事例カード一覧");
        // Without a path nothing is printed and the dialog stays open, so another button can still
        // be chosen.
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    run();
    Unload();
}

void Qv_SO_S05_P02::PRN_MAIN(int duplex) {
    pages_ = 0;
    forms::Grid* g = grid();
    CSMeter1.setValue(0);
    if (!g) return;
    int count = 0;
    for (int r = 1; r <= g->MaxRows(); ++r)
        if (ticked(*g, r)) ++count;
    // Needed before the page count below: with no ticks, (0 - 1) / 16 + 1 gives 1 in whole-number
    // division, and a page without cases would be printed.
    if (count == 0) return;
    // One store holds every rental case: without it nothing can be printed, so no job of empty
    // bands is started and no tick is cleared.
    if (!shell::isFile(Sou_jirei::GetSoFilePath("S05.MDB"))) {
        if (!MduPrint_V7::Rehearsing())
            forms::MsgBox("賃貸事例のデータファイル（SO_S05.MDB）がありません。印刷できません。", forms::vbExclamation);
        return;
    }
    CSMeter1.setRange(0, count);
    const int perPage = b4() ? 21 : 16;
    // Rounds up to whole pages: on A4, 16 ticks give 15 / 16 + 1 = 1 page and 17 give 16 / 16 + 1
    // = 2. On B4 the second page starts with the 22nd tick.
    const int pageCount = (count - 1) / perPage + 1;
    MduPrint_V7::printGlobals().PrintPageCount = 0;  // PrintPageCounter
    const bool printer = PrintMode != 1 && PrintMode != 2;
    // The row lives outside the page loop, so each page goes on in the grid where the one before
    // it stopped.
    int done = 0, row = 1;
    bool storeMissing = false;
    {
        // The block bounds the buffer's life: its destructor runs before EndPrintJob, and also
        // when an exception leaves the loop.
        RentalCardBuffer buffer(rentalCardScreen());
        for (int p = 1; p <= pageCount && row <= g->MaxRows(); ++p) {
            PRN_01_START(p, duplex, p == 1);
            int slot = 0;
            for (; row <= g->MaxRows() && slot < perPage; ++row) {
                // An unticked row is passed over before the slot is counted, so the printed rows
                // close up without gaps.
                if (!ticked(*g, row)) continue;
                ++slot;
                const std::string store = Sou_jirei::GetSoFilePath("S05.MDB");
                core::openFile().CurrentMdbPath = store;
                // The file is tested again for each case because it can vanish during a run. Such
                // a case still uses up its slot and number, its row stays blank and its tick
                // remains.
                if (shell::isFile(store)) {
                    const std::string name = g->GetText(2, row);
                    const double number = std::atof(g->GetText(3, row).c_str());
                    Text1.setCaption("ただ今、「" + name + "－" + numL(number, "######") + "」印刷中・・・");
                    buffer.load(name, number);
                    MduPrint_V7::SetPrintKey(page_, name + "－" + numL(number, "######"));
                    if (b4()) PRN_01_1B(slot, p, p == 1);
                    else PRN_01_1(slot, p, p == 1);
                    // Only a printed case loses its tick on the printer.
                    if (printer && !MduPrint_V7::Rehearsing()) g->SetText(1, row, "0");
                } else {
                    storeMissing = true;
                }
                // Cases left blank count as well, so the meter reaches its full range at the end
                // of the list.
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
            PRN_01_END(duplex, p, pageCount);
        }
    }
    MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    Text1.setCaption(storeMissing ? "賃貸事例のデータファイル（SO_S05.MDB）がないため、空欄の事例があります。"
                                  : MduPrint_V7::FinishedRunText(PrintMode));
}

void Qv_SO_S05_P02::PRN_01_START(int pageNumber, int duplex, bool) {
    long bx = 500, by = 500;
    // The template has to match the row printer chosen in PRN_MAIN: the B4 form is filled through
    // named items, the A4 form by drawing at positions.
    const std::string name = b4() ? "MST_S5_4B.crf" : "MST_S5_4.crf";
    MduPrint_V7::OpenTemplatePage(page_, shell::resolveCase(MduPrint_V7::TemplatePath(name)), PrintMode, bx, by, duplex,
                                  0, true, true, b4() ? "B4" : "", 0, 0);
    ++pages_;
    if (b4()) {
        MduPrint_V7::SetDefaultPageFont(page_);
        try {
            MduPrint_V7::SetItemText(page_, "ページ番号", numL(pageNumber, "#"));
        } catch (const std::exception&) {
        }
    } else {
        MduPrint_V7::SetPageFont(page_, 300, 300);
        MduPrint_V7::DrawTextInBox(page_, 0, 2100, 28400, 0, kRight, numL(pageNumber, "#"));
    }
}

void Qv_SO_S05_P02::PRN_01_1(int slot, int pageNumber, bool) {
    Qv_SO_S05& c = rentalCardScreen();
    auto& p = page_;
    // Slots start at 1 and rows are 1000 apart: slot 1 has its upper line at 1000 + 2600 = 3600
    // and its lower one at 4100, and slot 16 has them at 18600 and 19100.
    const long y0 = slot * 1000L;
    // Each value keeps inside its column's rules: what is wider narrows there, a text onto the lines
    // down to the value below it (`depth`) where one line would be too narrow to read.
    auto right = [&](long y, long x, const std::string& t) { MduPrint_V7::DrawTextInColumn(p, 0, y, x, kRight, t); };
    auto left = [&](long y, long x, const std::string& t, long w = 10000, long depth = 0) {
        MduPrint_V7::DrawTextInColumn(p, x, y, w, kLeft, t, 0, depth);
    };
    // The values the print check names when blank, by the words of the B4 layout's items.
    auto rightNamed = [&](const char* name, long y, long x, const std::string& t) {
        MduPrint_V7::DrawValueInColumn(p, {name}, 0, y, x, kRight, t);
    };
    auto leftNamed = [&](const char* name, long y, long x, const std::string& t, long w = 10000, long depth = 0) {
        MduPrint_V7::DrawValueInColumn(p, {name}, x, y, w, kLeft, t, 0, depth);
    };
    // From the upper line to the lower one's ink (a little below its top); from the lower line to
    // the row's rule.
    constexpr long kToNextLine = 520, kToRowEnd = 400;
    auto font = [&](int w) { MduPrint_V7::SetPageFont(p, w, 300); };
    // Each step on its own: a value that cannot be printed is skipped.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    MduPrint_V7::SetDefaultPageFont(p);
    // The number runs on over the pages: slot 3 on page 2 is (2 - 1) * 16 + 3 = 19. The 16 must
    // agree with the rows per page in PRN_MAIN.
    step([&] { right(y0 + 3100, 1900, numL((pageNumber - 1) * 16 + slot, "#")); });
    step([&] { leftNamed("事例番号", y0 + 2600, 2300, c.ImT_S05_1[2].text(), 10000, kToNextLine); });
    step([&] { right(y0 + 3100, 3700, numL(c.ImN_S05_1[4].value(), "#")); });
    step([&] {
        const std::string loc = listLocation(c, SSCheck1.value() != 0);
        // Only a location longer than 60 gets the smaller font; the default is set again
        // afterwards because the font stays on the page for the next values.
        if (text::sjisLength(loc) > 60) font(230);
        leftNamed("所在", y0 + 2600, 5350, loc, 10000, kToNextLine);
        MduPrint_V7::SetDefaultPageFont(p);
    });
    step([&] { left(y0 + 3100, 5350, c.ImT_S05_1[10].text(), 10000, kToRowEnd); });
    step([&] { leftNamed("契約用途", y0 + 2600, 11900, c.ImT_S05_1[18].text()); });
    step([&] { rightNamed("契約面積", y0 + 3100, 13900, numL(c.ImN_S05_1[10].value(), "#,##0.00")); });
    step([&] {
        leftNamed("賃貸時点", y0 + 3100, 16300,
             PRINT_V7::FormatDottedTriple(c.ImN_S05_1[11].value(), c.ImN_S05_1[12].value(), c.ImN_S05_1[13].value()));
    });
    step([&] {
        const std::string built = builtText(c);
        if (!built.empty()) {
            font(200);
            leftNamed("建築時期", y0 + 2600, 16300, built, 3000, kToNextLine);
            MduPrint_V7::SetDefaultPageFont(p);
        }
    });
    step([&] {
        int size = 0;
        const std::string s = structureText(c, size);
        if (size) font(size);
        leftNamed("構造", y0 + 2600, 14100, s, 3000, kToNextLine);
        MduPrint_V7::SetDefaultPageFont(p);
    });
    step([&] { rightNamed("延床面積", y0 + 3100, 16100, numL(c.ImN_S05_2[2].value(), "#,##0.00")); });
    step([&] {
        font(270);
        leftNamed("区域区分", y0 + 2600, 17700, c.ImT_S05_2[15].text(), 10000, kToNextLine);
        leftNamed("用途地域", y0 + 3100, 17700, c.ImT_S05_2[16].text(), 10000, kToRowEnd);
        MduPrint_V7::SetDefaultPageFont(p);
    });
    step([&] { rightNamed("実質賃料", y0 + 2600, 22400, numL(c.ImN_S05_3[0].value(), "#,###")); });
    step([&] { rightNamed("実際賃料", y0 + 3100, 22400, numL(c.ImN_S05_3[1].value(), "#,###")); });
    step([&] { right(y0 + 3000, 23700, numL(c.ImN_S05_3[2].value(), "0.0")); });
    step([&] { right(y0 + 2600, 24900, "(" + numL(c.ImN_S05_3[3].value(), "0.00") + ")"); });
    step([&] { right(y0 + 3100, 24800, numL(c.ImN_S05_3[4].value(), "0.0")); });
    step([&] { right(y0 + 3000, 25900, numL(c.ImN_S05_3[5].value(), "0.0")); });
    step([&] { right(y0 + 2600, 28200, corrected(c, 0)); });
    step([&] { right(y0 + 3100, 28200, corrected(c, 1)); });
}

void Qv_SO_S05_P02::PRN_01_1B(int slot, int pageNumber, bool) {
    Qv_SO_S05& c = rentalCardScreen();
    auto& p = page_;
    const std::string s = std::to_string(slot);
    // Item names in the B4 form end in the slot number, so "所在" in slot 3 is "所在3" and "事例番号1-"
    // becomes "事例番号1-3". An item that cannot be set is skipped, and size 0 leaves the form's own
    // font size.
    auto put = [&](const std::string& base, const std::string& text, int size = 0) {
        try {
            MduPrint_V7::SetItemText(p, base + s, text);
            if (size) MduPrint_V7::CrObjects(p, base + s).FontSize(size);
        } catch (const std::exception&) {
        }
    };
    MduPrint_V7::SetDefaultPageFont(p);
    // As on A4 but with 21 rows to the page: slot 3 on page 2 is 21 + 3 = 24.
    put("番号", numL((pageNumber - 1) * 21 + slot, "#"));
    put("事例番号1-", c.ImT_S05_1[2].text());
    put("事例番号2-", numL(c.ImN_S05_1[4].value(), "#"));
    put("管理番号1-", "【 " + c.ImT_S05_1[0].text() + " － " + numL(c.ImN_S05_1[0].value(), "#") + " 】");
    const std::string loc = listLocation(c, SSCheck1.value() != 0);
    put("所在", loc, text::sjisLength(loc) > 60 ? 230 : 0);
    put("ビルアパート", c.ImT_S05_1[10].text());
    put("契約用途", c.ImT_S05_1[18].text());
    put("契約面積", numL(c.ImN_S05_1[10].value(), "#,##0.00"));
    put("賃貸時点",
        PRINT_V7::FormatDottedTriple(c.ImN_S05_1[11].value(), c.ImN_S05_1[12].value(), c.ImN_S05_1[13].value()));
    const std::string built = builtText(c);
    if (!built.empty()) put("建築時期", built);
    int size = 0;
    const std::string structure = structureText(c, size);
    put("構造", structure, size);
    put("延床面積", numL(c.ImN_S05_2[2].value(), "#,##0.00"));
    put("区域区分", c.ImT_S05_2[15].text(), 270);
    put("用途地域", c.ImT_S05_2[16].text());
    put("実質賃料", numL(c.ImN_S05_3[0].value(), "#,###"));
    put("実際賃料", numL(c.ImN_S05_3[1].value(), "#,###"));
    put("事情", numL(c.ImN_S05_3[2].value(), "0.0"));
    put("月率変動率", "(" + numL(c.ImN_S05_3[3].value(), "0.00") + ")");
    put("時点", numL(c.ImN_S05_3[4].value(), "0.0"));
    put("標準", numL(c.ImN_S05_3[5].value(), "0.0"));
    put("実質補正後賃料", corrected(c, 0));
    put("実際補正後賃料", corrected(c, 1));
}

void Qv_SO_S05_P02::PRN_01_END(int, int, int) {
    // The form in place on both sides: the back pages of a double-sided job are placed by the
    // page's own offset, and 15 mm higher the heading would leave the paper.
    MduPrint_V7::DrawLayer(page_, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page_, PrintMode);
    forms::DoEvents();
}

void ShowRentalCaseListPrint(forms::Form& listForm) {
    Qv_SO_S05_P02 dlg;
    // Has to come before Load, which would otherwise take whichever form is active as the source
    // of the rows.
    dlg.setCallerForm(&listForm);
    dlg.Load();
    dlg.Show(true);
    // The buttons may already have unloaded the dialog. If it is still loaded here, unloading it
    // also saves the options through formUnload.
    if (dlg.isLoaded()) dlg.Unload();
}

}  // namespace cases::ui
