/*
 * Builds, calculates, checks and prints a page of two land entries, each a number, a leasehold
 * ratio, a leasehold price, a land price and a text of grounds. The constructor lays out the boxes
 * and hooks up the toolbar, the Enter key and the load step. The entries share two control arrays,
 * so the index of a box decides its entry and its role, and KEISAN, the blank check and printPages
 * all rely on the same numbering. KEISAN returns its two prices without writing them to the boxes.
 */
#include "opinion/SO_OPT_13.h"

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/document_print.h"
#include "output/print_engine.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace opinion {

SO_OPT_13::SO_OPT_13() : PagedDocument("SO_OPT_13", "地価公示標準地等の借地権割合（価格）の評定根拠") {
    Bounds = {3, 5, -1, -1, -1, -1};
    LongText = [](int i) { return i == 1 || i == 3; };
    setSize(19000, 11000);
    for (int i = 0; i <= 3; ++i) {
        auto& t = ImText1.add(i);
        if (LongText(i)) {
            t.setMultiLine(true);
            t.setMaxLength(32000, forms::LengthUnit::Chars);
            // The item names must match those printPages fills, 評定根拠 followed by the row number.
            MduPrint_V7::LimitToItsPrint(t, {{"OPT-13-1.crf", i == 1 ? "評定根拠1" : "評定根拠2"}});
            TextNames[i] = i == 1 ? "１件目の評定根拠" : "２件目の評定根拠";
            t.setSize(5600, 2400);
        } else {
            t.setMaxLength(40);
            t.setSize(2000, 0);
        }
    }
    for (int i = 0; i <= 5; ++i) {
        auto& b = ImNumber1.add(i);
        // Boxes 0 and 4 are the ratios, not 0 and 3: the second entry holds its price in 3 and its
        // ratio in 4.
        const bool ratio = i == 0 || i == 4;
        b.setFormat(ratio ? "###,###,##0.0" : "###,###,###,##0.0");
        b.setRange(0, ratio ? 999999999.9 : 999999999999.9);
        b.setSize(ratio ? 1000 : 1600, 0);
    }
    BarLayout bar;
    bar.before = pageTools();
    bar.before.insert(bar.before.begin() + 1, {"", ""});
    // Position 3 already counts the separator just inserted, so this one lands after the second
    // page tool.
    bar.before.insert(bar.before.begin() + 3, {"", ""});
    bar.before.push_back({"", ""});
    bar.after = {{"", ""}, {"ID_クリア", "クリア"}, {"", ""}, {"ID_ページ削除", "ページ削除"}};
    bar.menus = {{"ID_ページ", "ページ(&P)", {"ID_新規ページ", "ID_前へ", "ID_次へ", "", "ID_ページ削除"}}};
    addDocumentBar(bar);
    ImText1.onGotFocus([this](int) { HidePickList(); });
    onKeyPress = [this](int& key) {
        if (key != 13) return;
        forms::Control* c = activeControl();
        if (!c || c->kind() == forms::ControlKind::ListBox) return;
        // Enter stays a line break in the grounds texts; elsewhere it is swallowed and moves the
        // focus on.
        if (c->kind() == forms::ControlKind::TextBox && static_cast<forms::TextBox*>(c)->multiLine()) return;
        key = 0;
        if (focus_) focus_->NextControls(c, false);
    };
    using forms::stretch;
    row({&SSActiveToolBars1});
    row({"頁", &ImN1[0], &lblMax, stretch()});
    row({"標準地番号", "借地権割合(％)", "借地権価格(千円)", "更地価格(千円)", "評定根拠", stretch()});
    row({&ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[2], &ImText1[1], stretch()});
    row({&ImText1[2], &ImNumber1[4], &ImNumber1[3], &ImNumber1[5], &ImText1[3], stretch()});
    // The handler set so far is captured before being replaced, and must still run first.
    onLoad = [this, base = onLoad] {
        base();
        focus_ = std::make_unique<core::clsFocus>();
        focus_->SetControls(*this);
    };
}

// Defined here, where clsFocus is a complete type, as its unique_ptr needs.
SO_OPT_13::~SO_OPT_13() = default;

// A ratio of 0 counts as not entered and leaves the land price whole. Land 50,000 at 60 gives
// 30,000; at 0 it gives 50,000.
std::pair<double, double> SO_OPT_13::KEISAN() const {
    auto row = [&](int ratio, int land) {
        const double r = ImNumber1[ratio].value();
        return CALCLIB::RoundByMode(ImNumber1[land].value() * (r == 0 ? 1 : r / 100), CALCLIB::ModeHalfUp, -1);
    };
    return {row(0, 2), row(4, 5)};
}

bool SO_OPT_13::documentCommand(const std::string& id) {
    if (pageCommand(id)) return true;
    if (id != "ID_クリア") return false;
    if (forms::MsgBox("画面をクリアします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) DATA_CLA(0);
    return true;
}

std::vector<BlankBox> SO_OPT_13::blanksBeforePrint() {
    std::vector<BlankBox> blanks;
    const std::string key = caption() + " " + PRINT_V7::FormatPattern(shownPage(), "0") + "頁";
    // An entry prints only with its number and names its own blanks (the print check's rehearsal
    // of the page); a page without any prints nothing of its own.
    const int numbers[] = {0, 2};
    // One number on the page is enough; the blank is reported only when both are missing.
    bool any = false;
    for (int k = 0; k < 2; ++k) any = any || !KELMAR::TrimBlanks(ImText1[numbers[k]].text()).empty();
    if (!any) blanks.push_back({key, NotEntered("標準地番号", {}, "標準地番号のない欄は印刷されません")});
    return blanks;
}

void SO_OPT_13::printPages(int mode) {
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-13-1.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    const double p = shownPage();
    s.key(caption() + " " + PRINT_V7::FormatPattern(p, "0") + "頁");
    s.item("頁番号", PRINT_V7::FormatPattern(p, "0"));
    s.font(300, 300);
    struct Row {
        int number, ratio, lease, land, grounds;
    };
    // Columns follow Row; the second line has ratio 4 before lease 3.
    const Row rows[] = {{0, 0, 1, 2, 1}, {2, 4, 3, 5, 3}};
    for (int r = 1; r <= 2; ++r) {
        const Row& x = rows[r - 1];
        if (ImText1[x.number].text().empty()) continue;
        const std::string k = std::to_string(r);
        // Numbering runs on across pages, two to a page: row 2 of page 3 is (3 - 1) * 2 + 2 = 6. A
        // skipped entry still uses up its number.
        s.item("NO" + k, PRINT_V7::FormatPattern((p - 1) * 2 + r, "0"));
        s.item("標準地番号" + k, ImText1[x.number].text());
        s.item("借地権割合" + k, ImNumber1[x.ratio].text());
        s.item("借地権価格" + k, ImNumber1[x.lease].text());
        s.item("更地価格" + k, ImNumber1[x.land].text());
        s.item("評定根拠" + k, ImText1[x.grounds].text());
    }
    job.close(page);
    job.end();
}

}  // namespace opinion
