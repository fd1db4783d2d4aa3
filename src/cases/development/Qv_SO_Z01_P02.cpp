#include "cases/development/Qv_SO_Z01_P02.h"

#include <functional>
#include <optional>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development_cases.h"
#include "cases/store_cards.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_master.h"
#include "output/print_v7_text.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace {

forms::FormRegistration<Qv_SO_Z01_P02> registrationOfQvSOZ01P02("Qv_SO_Z01_P02");

constexpr const char* kP02Section = "Qv_SO_Z01_P02";
// The engine's alignment codes: 1 left, 3 right.
constexpr int kRight = 3;
// A value keeps this far from the rules of its column.
constexpr long kClear = 60;

void p02Quietly(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        // A value that cannot be drawn is skipped; the band goes on.
    }
}

std::string p02Number(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }

}  // namespace

Qv_SO_Z01_P02::Qv_SO_Z01_P02() : Form("Qv_SO_Z01_P02", "【印刷】") {
    setSize(7200, 3600);
    Label2.setCaption("造成事例　一覧印刷");
    SSCheck1.setCaption("市区町村名＋所在地で印刷する");
    SSCheck2.setCaption("両面印刷する(両面印刷可能なﾌﾟﾘﾝﾀに限る)");
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i <= 3; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    CSCmdBtn1.onClick([this](int i) {
        if (i == 1) {
            Unload();
            return;
        }
        PrintCommand(i);
    });
    using forms::stretch;
    row({&Label2, stretch()});
    row({&SSCheck1, stretch(), &CSCmdBtn1[0]});
    row({&SSCheck2, stretch(), &CSCmdBtn1[2]});
    row({stretch(), &CSCmdBtn1[3]});
    row({stretch(), &CSCmdBtn1[1]});
    row({&Text1, stretch()});
    row({&CSMeter1});
    onLoad = [this] {
        cases::caseState().NoSaveBeforeLoadZ01 = 1;
        const std::string stored = KELMAR::ReadKelmarIni(kP02Section, "SSCheck1");
        if (!stored.empty()) {
            SSCheck1.setValue(QvGlobal::LeadingNumber(stored) != 0 ? 1 : 0);
            SSCheck2.setValue(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(kP02Section, "SSCheck2")) != 0 ? 1 : 0);
        }
    };
    onActivate = [this] { Text1.setCaption(""); };
    onUnload = [this] {
        p02Quietly([&] { KELMAR::WriteKelmarIni(kP02Section, "SSCheck1", SSCheck1.value() == 1 ? "-1" : "0"); });
        p02Quietly([&] { KELMAR::WriteKelmarIni(kP02Section, "SSCheck2", SSCheck2.value() == 1 ? "-1" : "0"); });
    };
}

Qv_SO_Z01_P02::~Qv_SO_Z01_P02() = default;

Qv_SO_Z01& Qv_SO_Z01_P02::card() {
    if (runCard_) return *runCard_;
    return dynamic_cast<Qv_SO_Z01&>(cases::developmentCard().cardForm());
}

void Qv_SO_Z01_P02::PrintCommand(int index) {
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    if (PrintMode == 2) SSCheck2.setValue(0);
    auto run = [this] { PRN_MAIN(SSCheck2.value() == 1 ? 1 : 0); };
    // What the list would print blank or too narrow to read comes up before anything goes out or a
    // file is asked for.
    const bool goOn = MduPrint_V7::ConfirmBeforeOutput(name(), caption(), run);
    CSMeter1.setValue(0);
    Text1.setCaption("");
    if (!goOn) return;
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "造成事例一覧");
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    run();
    Unload();
}

void Qv_SO_Z01_P02::PRN_01_1_START(std::unique_ptr<report::Page>& page, int pageNumber, int duplex) {
    long bx = 500, by = 500;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("MST_Z1_1.crf"), PrintMode, bx, by, duplex, 0, true,
                                  true, "", 0, 0);
    MduPrint_V7::SetPageFont(page, 300, 300);
    p02Quietly([&] { MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0); });
    p02Quietly([&] { MduPrint_V7::DrawTextInBox(page, 0, 2100, 27500, 1, kRight, std::to_string(pageNumber)); });
}

void Qv_SO_Z01_P02::PRN_01_1(std::unique_ptr<report::Page>& page, int slot, int pageNumber, bool) {
    Qv_SO_Z01& c = card();
    const long y0 = long(slot) * 2000;
    p02Quietly([&] { MduPrint_V7::SetPageFont(page, 300, 300); });
    // Each value keeps to its column of the band (the heading's columns; the band itself has no
    // rules between them) at the place the list draws it: a right-aligned number from its column's
    // left rule to its right end, a text from its start to where its column or the next value on its
    // line begins. What is wider narrows there, a text onto the lines down to the value below it.
    auto right = [&](long y, long x, long columnLeft, const std::string& text) {
        p02Quietly([&] { MduPrint_V7::DrawTextInColumn(page, 0, y0 + y, x, kRight, text, x - columnLeft - kClear); });
    };
    auto left = [&](long y, long x, long end, long depth, const std::string& text) {
        p02Quietly([&] { MduPrint_V7::DrawTextInColumn(page, x, y0 + y, 10000, 1, text, end - kClear - x, depth); });
    };
    // The values the print check names when blank (a zero where the figure is not there), by the
    // words of the list's headings.
    auto rightNamed = [&](const char* name, long y, long x, long columnLeft, const std::string& text) {
        p02Quietly([&] {
            MduPrint_V7::DrawValueInColumn(page, {name, true}, 0, y0 + y, x, kRight, text, x - columnLeft - kClear);
        });
    };
    auto leftNamed = [&](const char* name, long y, long x, long end, long depth, const std::string& text) {
        p02Quietly([&] { MduPrint_V7::DrawValueInColumn(page, {name}, x, y0 + y, 10000, 1, text, end - kClear - x, depth); });
    };
    auto signedRate = [](double v) { return PRINT_V7::FormatSignedNumber(v, 0, "0.00"); };
    auto& n1 = c.ImN_Z01_1;
    auto& n5 = c.ImN_Z01_5;
    right(2100, 1900, 1000, p02Number((pageNumber - 1) * kRowsPerPage + slot, "#"));
    leftNamed("事例番号", 1600, 2300, 5100, 500, c.ImT_Z01_1[2].text());
    right(2100, 5000, 1900, p02Number(n1[4].value(), "#"));
    p02Quietly([&] {
        std::string location = c.ImT_Z01_1[6].text();
        if (SSCheck1.value() == 1 && n1[2].value() != 0 && n1[3].value() != 0)
            location = PRINT_V7::GetMasterPrintText(1, int(n1[2].value()), long(n1[3].value()), location);
        MduPrint_V7::SetPageFont(page, 280, 300);
        leftNamed("所在及び地番", 1600, 5500, 11200, 500, location);
        MduPrint_V7::SetPageFont(page, 300, 300);
    });
    rightNamed("造成全面積", 2100, 11100, 5100, p02Number(n1[8].value(), "#,##0.00"));
    // 素地価格, 事情/時点/変動率, 造成工事費, 標準化/時点/変動率, 付帯費用, 標準化/時点/変動率,
    // 有効宅地化率 / 除した価格: the heading's column rules.
    constexpr long kLand = 11200, kLandRates = 16800, kWorks = 18000, kWorksRates = 20400, kExtra = 21600,
                   kExtraRates = 23800, kRatio = 25000;
    rightNamed("素地価格", 1600, 16700, kLand, p02Number(n5[0].value(), "#,###"));
    right(2100, 16700, kLand, p02Number(n5[4].value(), "#,###"));
    right(1600, 17750, kLandRates, p02Number(n5[1].value(), "0.0"));
    right(1900, 17750, kLandRates, p02Number(n5[3].value(), "0.0"));
    right(2200, 17900, kLandRates, signedRate(n5[2].value()));
    rightNamed("造成工事費", 1600, 20300, kWorks, p02Number(n5[5].value(), "#,###"));
    right(2100, 20300, kWorks, p02Number(n5[9].value(), "#,###"));
    right(1600, 21300, kWorksRates, p02Number(n5[6].value(), "0.0"));
    right(1900, 21300, kWorksRates, p02Number(n5[8].value(), "0.0"));
    right(2200, 21450, kWorksRates, signedRate(n5[7].value()));
    right(1600, 23700, kExtra, p02Number(n5[10].value(), "#,###"));
    right(2100, 23700, kExtra, p02Number(n5[14].value(), "#,###"));
    right(1600, 24750, kExtraRates, p02Number(n5[11].value(), "0.0"));
    right(1900, 24750, kExtraRates, p02Number(n5[13].value(), "0.0"));
    right(2200, 24900, kExtraRates, signedRate(n5[12].value()));
    rightNamed("有効宅地化率", 1600, 26800, kRatio, p02Number(n5[15].value(), "0.0"));
    rightNamed("有効宅地化率で除した価格", 2100, 26800, kRatio, p02Number(n5[16].value(), "#,###"));
    // The 標準化補正± items: each name up to its rate, which takes the room of "-999.9".
    constexpr long kRate = 1000;
    auto& t4 = c.ImT_Z01_4;
    auto& n4 = c.ImN_Z01_4;
    auto item = [&](long y, long x, long rateEnd, const std::string& name, double rate) {
        left(y, x, rateEnd - kRate, 450, name);
        right(y, rateEnd, rateEnd - kRate - kClear, p02Number(rate, "0.0"));
    };
    item(2600, 8700, 14200, t4[0].text(), n4[0].value());
    item(2600, 14500, 20300, t4[1].text(), n4[1].value());
    item(2600, 20600, 27500, t4[2].text(), n4[2].value());
    item(3100, 8700, 14200, t4[3].text(), n4[4].value());
    item(3100, 14500, 20300, t4[4].text(), n4[5].value());
}

void Qv_SO_Z01_P02::PRN_01_1_END(std::unique_ptr<report::Page>& page, int, int, int) {
    // The form was drawn in place when the page opened, on both sides of a double-sided job: a
    // second draw 15 mm higher would print it twice and its heading off the paper.
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    forms::DoEvents();
}

void Qv_SO_Z01_P02::PRN_MAIN(int duplex) {
    CSMeter1.setValue(0);
    if (!grid_) return;
    forms::Grid& g = *grid_;
    auto ticked = [&](int r) { return QvGlobal::LeadingNumber(g.GetText(1, r)) != 0; };
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (ticked(r)) ++count;
    if (count == 0) return;
    CSMeter1.setRange(0, count);
    const int pages = (count - 1) / kRowsPerPage + 1;
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    cases::CardRun run;
    runCard_ = &dynamic_cast<Qv_SO_Z01&>(cases::developmentCard().cardForm());
    struct Release {
        Qv_SO_Z01*& card;
        ~Release() { card = nullptr; }
    } release{runCard_};
    auto& st = cases::caseState();
    int row = 1, done = 0;
    for (int p = 1; p <= pages; ++p) {
        std::unique_ptr<report::Page> page;
        PRN_01_1_START(page, p, duplex);
        int slot = 0;
        for (; row <= g.MaxRows() && slot < kRowsPerPage; ++row) {
            if (!ticked(row)) continue;
            ++slot;
            const std::string file = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath()) + "Qv_SO_Z01.MDB";
            core::openFile().CurrentMdbPath = file;
            if (QvGlobal::FileExists(file)) {
                const std::string name = g.GetText(2, row);
                const double number = QvGlobal::LeadingNumber(g.GetText(3, row));
                Text1.setCaption("ただ今、「" + name + "－" + p02Number(number, "######") + "」印刷中・・・");
                {
                    forms::Form::BlockEvents quiet(*runCard_);
                    runCard_->ImT_Z01_1[0].setText(name);
                    runCard_->ImN_Z01_1[0].setValue(number);
                }
                st.NoSaveBeforeLoadZ01 = 1;
                int address = 0;
                Sou_jirei::LoadZ01(std::nullopt, 0, address);
                MduPrint_V7::SetPrintKey(page, name + "－" + p02Number(number, "######"));
                PRN_01_1(page, slot, p, true);
                // Only a printed case loses its tick: one whose file was missing stays ticked to print again.
                if (PrintMode == 0 && !MduPrint_V7::Rehearsing()) g.SetText(1, row, "0");
            }
            CSMeter1.setValue(++done);
            forms::DoEvents();
        }
        PRN_01_1_END(page, duplex, p, pages);
    }
    MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
}
