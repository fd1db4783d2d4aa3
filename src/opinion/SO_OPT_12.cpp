/*
 * Builds three entry windows for an appraiser's reasons for a tax office's highest standard land,
 * and prints each on its own form. SO_OPT_12 is the paged statement: typed figures go through
 * KEISAN into locked result boxes, and printPages copies boxes to named items of the template.
 * SO_OPT_09 and SO_OPT_05 are other layouts without calculation, which can be opened from the
 * statement; they hand control back to it if it is loaded and otherwise to the menu. Boxes are
 * known by index alone, so constructor, calculation, blank check and print of a window have to
 * agree on the numbering.
 */
#include "opinion/SO_OPT_12.h"

#include <cmath>
#include <exception>
#include <vector>

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/creator.h"
#include "core/common/print_v7_number.h"
#include "core/grid/cls_focus.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/document_lands.h"
#include "output/print_engine.h"
#include "opinion/document_print.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "store/navigation.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {

constexpr int kEnterKey = 13;
// Long texts: kept whole in メモテーブル (counted in characters).
constexpr int kLongChars = 32000;

std::string fmt(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }

// The starts of the UTF-8 characters of a text.
std::vector<std::size_t> charStarts(const std::string& t) {
    // Continuation bytes in UTF-8 have the form 10xxxxxx, so a byte that does not match begins a
    // character. "1年" is four bytes but gives two starts, 0 and 1.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) at.push_back(i);
    return at;
}

std::string twoWide(std::string t) {
    // Right-aligned in two characters, or its last two.
    const auto at = charStarts(t);
    // The padding counts characters, not bytes: "7" and the three-byte "元" both get one blank, and
    // an empty text becomes two.
    if (at.size() < 2) return std::string(2 - at.size(), ' ') + t;
    return t.substr(at[at.size() - 2]);
}

// Checks for null and for the control kind before the cast, which is valid only for a text box.
// The Enter handlers use it to leave the key to boxes that take line breaks.
bool multiLineBox(const forms::Control* c) {
    return c && c->kind() == forms::ControlKind::TextBox && static_cast<const forms::TextBox*>(c)->multiLine();
}

bool okCancel(const std::string& question) {
    return forms::MsgBox(question, forms::vbOKCancel | forms::vbQuestion) == forms::vbOK;
}

}  // namespace

// Composes the date with its parts two characters wide: 令和, 7, 1, 1 gives "令和 7年 1月 1日". Without
// an era the result is empty, whatever the numbers are.
std::string StatementDate(const std::string& era, double year, double month, double day, bool gannen) {
    if (era.empty()) return {};
    // With gannen set, the year goes through FormatEraYear, which needs a whole number; a year
    // that cannot be converted counts as 0.
    const std::string y = gannen ? KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(year).value_or(0), "0") : fmt(year, "0");
    return era + twoWide(y) + "年" + twoWide(fmt(month, "0")) + "月" + twoWide(fmt(day, "0")) + "日";
}

// --- SO_OPT_12 ---

SO_OPT_12::SO_OPT_12() : PagedDocument("SO_OPT_12", "署の最高標準宅地等についての精通者意見価格の評定理由書") {
    // The first two figures equal the last indexes of ImText1 and ImNumber1 as created in the
    // loops below, so a box added there changes them too.
    Bounds = {21, 27, -1, -1, 3, -1};
    LongText = [](int i) { return i == 0 || i == 6 || i == 16 || i == 17; };
    for (int i = 0; i <= 21; ++i) {
        auto& t = ImText1.add(i);
        if (LongText(i)) {
            t.setMultiLine(true);
            t.setMaxLength(kLongChars, forms::LengthUnit::Chars);
        } else {
            t.setMaxLength(i == 3 ? 4 : 40);
        }
    }
    ImText1[3].setSize(700, 0);
    for (int i : {1, 15}) ImText1[i].setSize(2000, 0);
    for (int i : {2, 4, 5, 7, 10}) ImText1[i].setSize(2400, 0);
    for (int i : {8, 9, 11, 18, 19, 12, 13, 14, 20, 21}) ImText1[i].setSize(1900, 0);
    ImText1[6].setSize(8000, 700);
    for (int i : {0, 16, 17}) ImText1[i].setSize(16500, 1300);
    // The long texts take what their boxes of the statement print whole.
    MduPrint_V7::LimitToItsPrint(ImText1[0], {{"OPT-12.crf", "txtBun1"}});
    MduPrint_V7::LimitToItsPrint(ImText1[6], {{"OPT-12.crf", "txtAddress"}});
    MduPrint_V7::LimitToItsPrint(ImText1[16], {{"OPT-12.crf", "txtBun2"}});
    MduPrint_V7::LimitToItsPrint(ImText1[17], {{"OPT-12.crf", "txtBun3"}});
    TextNames = {{0, "評定理由・地価変動要因等"}, {6, "所在地"}, {16, "予想売買価格の評定理由"}, {17, "借地権割合の評定理由"}};
    setSize(19000, 13500);
    for (int i = 0; i <= 27; ++i) {
        auto& b = ImNumber1.add(i);
        // Prices and date parts start at 0, while rates and factor figures may be negative because
        // a price can fall or a factor can count against the land.
        switch (i) {
            case 0: case 21: b.setFormat("###,###,###,##0"); b.setRange(0, 999999999999.0); break;
            case 12: case 23: b.setFormat("###,###,##0"); b.setRange(0, 999999999); break;
            case 3: case 4: case 5: b.setFormat("##"); b.setRange(0, 99); break;
            case 10: case 13: case 22: b.setFormat("###,###,##0.0"); b.setRange(-99999999.9, 99999999.9); break;
            default: b.setFormat("##0.0"); b.setRange(-999.9, 999.9); break;
        }
    }
    for (int i : {1, 2, 6, 8, 9, 11, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 27}) ImNumber1[i].setSize(900, 0);
    // These six boxes hold results that KEISAN writes, so the user can neither type in them nor
    // reach them with Tab.
    for (int i : {6, 10, 11, 13, 17, 23}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
        ImNumber1[i].setForeColor(0x0000FF);
    }
    // Box 7 is created by the loop and keeps its index, but it is hidden and stands in no row of
    // the layout.
    ImNumber1[7].setVisible(false);
    Frame1.add(0).setCaption("採用変動率");
    Frame1.add(1).setCaption("変動率入力方法");
    Option1.add(0).setCaption("年間");
    Option1.add(1).setCaption("下期");
    Option1.add(2).setCaption("百分率(ex:105%)");
    Option1.add(3).setCaption("変動率(ex:5.0%)");
    // The four buttons form two independent choices, one per frame. Without separate parents,
    // choosing 年間 or 下期 would clear the choice between 百分率 and 変動率.
    Option1[0].setParent(&Frame1[0]);
    Option1[1].setParent(&Frame1[0]);
    Option1[2].setParent(&Frame1[1]);
    Option1[3].setParent(&Frame1[1]);
    for (int c = 0; c <= 2; ++c) Label2.add(c).setCaption("和");
    CSCmdBtn1.add(0).setCaption("文章");
    CSCmdBtn1.add(1).setCaption("文章");
    CSCmdBtn1.add(2).setCaption("文章");

    BarLayout bar;
    bar.before = {{"ID_クリア", "クリア"}, {"", ""}};
    // Puts a separator after every page tool, so the tools and the clear command stand apart on
    // the bar.
    for (const auto& t : pageTools()) {
        bar.before.push_back(t);
        bar.before.push_back({"", ""});
    }
    bar.after = {{"", ""}, {"ID_ページ削除", "ページ削除"}};
    bar.fileTools = {{"ID_旧書式", "旧書式"}, {"ID_福岡書式", "福岡書式"}};
    bar.fileMenu = {"ID_用紙設定", "", "ID_旧書式", "", "ID_福岡書式", "", "ID_戻る"};
    bar.menus = {{"ID_ページ", "ページ(&P)", {"ID_新規ページ", "ID_前へ", "ID_次へ", "", "ID_ページ削除"}}};
    addDocumentBar(bar);

    setPickList(3, 2, nullptr, false);
    setPickList(6, 3, nullptr, false);
    setPickList(1, 109, nullptr, false);
    for (int i : {8, 9, 11, 18, 19}) setPickList(i, 47, nullptr, false);
    for (int i : {12, 13, 14, 20, 21}) setPickList(i, 48, nullptr, false);
    CSCmdBtn1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onClick([this](int i) {
        // Button and box numbers differ: button 1 serves text 0, button 0 text 16 and button 2
        // text 17. The limit of the box goes along, so the sentence window receives the same
        // maximum that typing has.
        HidePickList();
        if (i == 1) OpenSentenceWindow("BUN_100", 0, ImText1[0].maxLength());
        if (i == 0) OpenSentenceWindow("BUN_108", 16, ImText1[16].maxLength());
        if (i == 2) OpenSentenceWindow("BUN_109", 17, ImText1[17].maxLength());
    });
    // Switching an option recalculates the results but does not convert what was typed: 105
    // entered as a percentage stays 105 when 変動率 is chosen.
    Option1.onClick([this](int) { KEISAN(); });
    // A figure left by Tab or a click is worked out as Enter works it out, and so is the one being
    // typed when a command runs (a print, a page step, 戻る: the forms leave its box first):
    // screen, save and paper agree.
    ImNumber1.onLostFocus([this](int) {
        // While a page is loading or events are blocked, the boxes can hold a mixture of old and
        // new figures, so nothing is worked out then.
        if (!isLoading() && !eventsBlocked()) KEISAN();
    });
    onKeyPress = [this](int& key) {
        if (key != kEnterKey) return;
        forms::Control* c = activeControl();
        // In a multi-line text Enter has to remain a line break, and in a list box it belongs to
        // the list; both return before the key is cleared.
        if (!c || multiLineBox(c) || c->kind() == forms::ControlKind::ListBox) return;
        // The calculation runs before the focus moves on, so the results are current when the next
        // box is entered. Setting key to 0 then consumes the Enter.
        if (c->name() == "ImNumber1") KEISAN();
        key = 0;
        if (focus_) focus_->NextControls(c, false);
    };

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({"頁", &ImN1[0], &lblMax, stretch(), &ImText1[3], &ImNumber1[5], "年", &ImNumber1[4], "月", &ImNumber1[3], "日現在"});
    // The four boxes are passed in the order era, year, month, day, although the day has the
    // lowest number index.
    core::CheckDateBoxes({&ImText1[3], &ImNumber1[5], &ImNumber1[4], &ImNumber1[3]});
    row({&ImText1[15], "国税局", &ImText1[1], "税務署", stretch()});
    row({"精通者の氏名", &ImText1[2], "（", &ImText1[5], "）", stretch()});
    row({"市(区)町村", &ImText1[4], "標準地番号", &ImText1[7], stretch()});
    row({"所在地", &ImText1[6], stretch()});
    row({"本年意見価格", &ImNumber1[0], "円", stretch()});
    row({"地価変動率", "①上期(1/1～7/1)", &ImNumber1[1], "②下期(7/1～1/1)", &ImNumber1[2], "③年間(①×②)", &ImNumber1[13], "％",
         stretch()});
    row({"予想売買価格", &ImNumber1[21], "円", "借地権割合", &ImNumber1[22], "％", stretch()});
    // The guide the page works out stands under 予想売買価格.
    row({"", &lblYoso, stretch()});
    // The option buttons are laid out inside their frames first; the frames themselves are placed
    // as one row afterwards.
    row({&Option1[0], &Option1[1]}, &Frame1[0]);
    row({&Option1[2], &Option1[3]}, &Frame1[1]);
    row({&Frame1[0], &Frame1[1], stretch()});
    row({"公示地番号等", &ImText1[10], "公示価格等", &ImNumber1[12], "円", stretch()});
    row({"時点修正", &Label2[0], &ImNumber1[6], "上期(1/1～7/1)", &ImNumber1[8], "下期(7/1～1/1)", &ImNumber1[9], "年間",
         &ImNumber1[10], stretch()});
    row({"標準化補正", &Label2[1], &ImNumber1[11], &ImText1[8], &ImNumber1[14], &ImText1[9], &ImNumber1[15], &ImText1[11],
         &ImNumber1[16], stretch()});
    row({"", "", "", &ImText1[18], &ImNumber1[24], &ImText1[19], &ImNumber1[25], stretch()});
    row({"地域要因の比較", &Label2[2], &ImNumber1[17], &ImText1[12], &ImNumber1[18], &ImText1[13], &ImNumber1[19], &ImText1[14],
         &ImNumber1[20], stretch()});
    row({"", "", "", &ImText1[20], &ImNumber1[26], &ImText1[21], &ImNumber1[27], stretch()});
    row({"公示価格等比準額", &ImNumber1[23], "円", stretch()});
    row({"【評定理由・地価変動要因・署の最高標準宅地等の周辺の地価動向と今後の見通し等】", &CSCmdBtn1[1], stretch()});
    row({&ImText1[0], stretch()});
    row({"予想売買価格【評定理由】", &CSCmdBtn1[0], stretch()});
    row({&ImText1[16], stretch()});
    row({"借地権割合【評定理由】", &CSCmdBtn1[2], stretch()});
    row({&ImText1[17], stretch()});

    // The earlier handler is copied into the lambda before onLoad is replaced, so it can still be
    // called from the new one. The options are set up before it runs, and the focus helper comes
    // last; until then focus_ is null, which the handlers test.
    onLoad = [this, base = onLoad] {
        DISP_INIT();
        base();
        focus_ = std::make_unique<core::clsFocus>();
        focus_->SetControls(*this);
    };
}

SO_OPT_12::~SO_OPT_12() = default;

// Sets the three calculation methods from the settings and resets the options to 年間 and 変動率. The
// captions of Label2 are more than display: KEISAN passes them on as the mode of its sums and
// products.
void SO_OPT_12::DISP_INIT() {
    const auto& o = core::fileSettings().Set01Options;
    // Each label has three flags in a row: label 0 uses entries 0 to 2, label 1 entries 3 to 5,
    // label 2 entries 6 to 8. A 1 in entry 4 therefore gives label 1 積整. If several flags are 1
    // the last one wins, and if none is, the caption stays as it was.
    for (int c = 0; c <= 2; ++c) {
        if (o[static_cast<std::size_t>(3 * c)] == 1) Label2[c].setCaption("和");
        if (o[static_cast<std::size_t>(3 * c + 1)] == 1) Label2[c].setCaption("積整");
        if (o[static_cast<std::size_t>(3 * c + 2)] == 1) Label2[c].setCaption("積小");
    }
    Option1[0].setValue(true);
    Option1[3].setValue(true);
}

void SO_OPT_12::firstActivation() {
    DISP_INIT();
    DATA_GET(1.0);
}

// Clears the page through the base class but keeps the user's two option choices, which are read
// before the clearing and set again after it.
void SO_OPT_12::DATA_CLA(int flag) {
    bool kept[4];
    for (int i = 0; i <= 3; ++i) kept[i] = Option1[i].value();
    TaxOfficeDocument::DATA_CLA(flag);
    // Only the chosen buttons are set again; choosing a button clears its partner in the same
    // frame.
    for (int i = 0; i <= 3; ++i)
        if (kept[i]) Option1[i].setValue(true);
}

void SO_OPT_12::setDefaults() {
    ImNumber1[3].setValue(1.0);
    ImNumber1[4].setValue(1.0);
    // 100.0 means no correction. KEISAN returns these same three boxes to 100 when there is no
    // published price.
    for (int i : {6, 11, 17}) ImNumber1[i].setValue(100.0);
    lblYoso.setCaption("");
    GET_SO_01();
}

// Fills a page from the title page data. If no title page is found, the page is left unchanged; a
// missing year leaves the year box alone, while day and month are put at 1 January.
void SO_OPT_12::GET_SO_01() {
    const TitlePageData t = ReadTitlePage();
    if (!t.found) return;
    ImText1[3].setText(t.era);
    if (t.year) ImNumber1[5].setValue(*t.year);
    ImNumber1[4].setValue(1.0);
    ImNumber1[3].setValue(1.0);
    ImText1[2].setText(t.appraiserName);
    // Only the codes 2 and 3 have a text here; with another code box 5 keeps what it holds.
    if (t.qualification == 2) ImText1[5].setText("不動産鑑定士（補）");
    if (t.qualification == 3) ImText1[5].setText("不動産鑑定士");
}

// Combines the figures of boxes first to last, given as changes in percent, on a base of 100. For
// 2 and -3, 和 gives 100 + 2 - 3 = 99, and the product gives 100 * 1.02 * 0.97 = 98.94 before
// rounding. Boxes from skipFirst to skipLast are left out; -1, -1 leaves out none. An unknown mode
// gives 0.
double SO_OPT_12::KEISAN_SO_OPT_12(const std::string& mode, int first, int last, int skipFirst, int skipLast) const {
    const bool sum = mode == "和";
    if (!sum && mode != "積整" && mode != "積小") return 0;
    double r = 100;
    for (int i = first; i <= last; ++i) {
        if (i >= skipFirst && i <= skipLast) continue;
        if (!ImNumber1.exists(i)) continue;
        const double v = ImNumber1[i].value();
        if (v == 0) continue;
        r = sum ? r + v : r * (1 + v / 100);
    }
    if (sum) return r;
    // Rounding happens once, on the finished product, so the errors of single factors do not add
    // up. A sum is returned unrounded.
    return CALCLIB::RoundByMode(r, CALCLIB::ModeHalfUp, mode == "積整" ? 0 : -1);
}

// The counterpart of KEISAN_SO_OPT_12 for figures typed as percentages around 100. For 105 and 98,
// 和 gives 100 + 5 - 2 = 103, and the product gives 100 * 1.05 * 0.98 = 102.9.
double SO_OPT_12::KEISAN_SO_OPT_12_Hendo(const std::string& mode, int first, int last, int skipFirst, int skipLast) const {
    const bool sum = mode == "和";
    if (!sum && mode != "積整" && mode != "積小") return 0;
    double r = 100;
    for (int i = first; i <= last; ++i) {
        if (i >= skipFirst && i <= skipLast) continue;
        if (!ImNumber1.exists(i)) continue;
        const double v = ImNumber1[i].value();
        // An empty box reads as 0 and must be passed over: taken as a percentage it would subtract
        // 100 from the sum or turn the whole product into 0.
        if (v == 0) continue;
        r = sum ? r + (v - 100) : r * (v / 100);
    }
    if (sum) return r;
    return CALCLIB::RoundByMode(r, CALCLIB::ModeHalfUp, mode == "積整" ? 0 : -1);
}

// Works out the result boxes from the typed ones. The order matters: box 6 is taken from box 9 or
// 10, and box 23 needs boxes 6, 11 and 17, so each has to follow its sources. Values pass from
// step to step through the boxes themselves.
void SO_OPT_12::KEISAN() {
    const bool percent = Option1[2].value();
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
            // A step that fails is passed over; the others still follow the inputs.
        }
    };
    // b is the yearly change in percent, without the base of 100, whichever way the figures are
    // typed. It stays 0 if the first step fails.
    double b = 0;
    step([&] {
        if (percent) {
            ImNumber1[13].setValue(KEISAN_SO_OPT_12_Hendo("積小", 1, 2, -1, -1));
            // The box keeps the percentage, and b is taken from the box after it was set: 103 in
            // the box gives b = 3.
            b = ImNumber1[13].value() - 100;
        } else {
            // The product comes back on a base of 100, so 100 is taken off to show a change: 3 and
            // -1 give 101.97 before rounding, that is a rise of just under 2.
            ImNumber1[13].setValue(KEISAN_SO_OPT_12("積小", 1, 2, -1, -1) - 100);
            b = ImNumber1[13].value();
        }
    });
    step([&] {
        // Turns the change into a factor: with b = 2, an opinion price of 200,000 gives a guide of
        // 204,000.
        const double f = b == 0 ? 1 : (b + 100) / 100;
        const double guide = CALCLIB::RoundByMode(ImNumber1[0].value() * f, CALCLIB::ModeHalfUp, 0);
        // Without an opinion price there is no guide: nothing stands under the box (a lone 0 reads
        // as a figure of the line).
        lblYoso.setCaption(guide == 0 ? std::string() : fmt(guide, "#,##0"));
    });
    step([&] {
        const std::string m = Label2[0].caption();
        ImNumber1[10].setValue(percent ? KEISAN_SO_OPT_12_Hendo(m, 8, 9, -1, -1) : KEISAN_SO_OPT_12(m, 8, 9, -1, -1) - 100);
    });
    step([&] {
        // 下期 adopts the second half-year from box 9; 年間 adopts the combined figure that the step
        // above has just put in box 10.
        const double adopted = Option1[1].value() ? ImNumber1[9].value() : ImNumber1[10].value();
        // Box 6 holds the figure on a base of 100 in both entry methods: a change of 2.0 becomes
        // 102.0, a percentage of 102.0 stays as it is.
        ImNumber1[6].setValue(percent ? adopted : adopted + 100);
    });
    // Leaving out 17 to 23 restricts the range to boxes 14, 15, 16, 24 and 25, the same five that
    // printPages lists under 標準化補正.
    step([&] { ImNumber1[11].setValue(KEISAN_SO_OPT_12(Label2[1].caption(), 14, 25, 17, 23)); });
    // Here the range comes down to boxes 18, 19, 20, 26 and 27, matching the 地域要因の比較 breakdown on
    // paper.
    step([&] { ImNumber1[17].setValue(KEISAN_SO_OPT_12(Label2[2].caption(), 18, 27, 21, 25)); });
    const double c = ImNumber1[12].value();
    step([&] {
        // The time adjustment multiplies and the two comparisons divide: 300,000 with 102, 100 and
        // 96 gives 300,000 * 1.02 * 1 * 100 / 96 = 318,750 before rounding. A box at 0 counts as
        // factor 1, which also avoids a division by zero.
        const double t = ImNumber1[6].value() == 0 ? 1 : ImNumber1[6].value() / 100;
        const double s = ImNumber1[11].value() == 0 ? 1 : 100 / ImNumber1[11].value();
        const double r = ImNumber1[17].value() == 0 ? 1 : 100 / ImNumber1[17].value();
        ImNumber1[23].setValue(CALCLIB::RoundBySettings(c * t * s * r, 1, 0));
    });
    // Without a published price there is nothing to correct, so the three totals go back to 100
    // whatever the breakdown boxes hold. This has to come last, because the steps above have just
    // filled those totals.
    if (c == 0)
        for (int i : {6, 11, 17}) ImNumber1[i].setValue(100.0);
}

// Takes the entry chosen in the pick list into the box the list was opened for and moves on to the
// next control. With no valid target the list is closed and no text changes.
void SO_OPT_12::pr_fmListBox_ListEnter(const std::string& text) {
    const int box = ListTargetIndex;
    if (box < 0 || !ImText1.exists(box)) {
        HidePickList();
        return;
    }
    ImText1[box].setText(text);
    if (focus_) focus_->NextControls(&ImText1[box], false, true);
    HidePickList();
}

// Replaces the statement on screen with another layout. Edits are committed first, before this
// window disappears, and it is hidden only once the layout exists, so a layout that cannot be
// opened leaves the statement visible.
void SO_OPT_12::openLayout(const char* window) {
    commitEdits();
    HidePickList();
    forms::Form* layout = SOU_SOUZO::OpenWindow(window);
    if (!layout) return;
    Hide();
    layout->Show();
}

// Page commands are tried first, then the commands of this window. The result says whether the
// command was known here, so a clear that the user cancels still returns true.
bool SO_OPT_12::documentCommand(const std::string& id) {
    if (pageCommand(id)) return true;
    if (id == "ID_クリア") {
        if (okCancel("画面をクリアします。よろしいですか？")) DATA_CLA(0);
    } else if (id == "ID_旧書式") {
        openLayout("SO_OPT_05");
    } else if (id == "ID_福岡書式") {
        openLayout("SO_OPT_09");
    } else {
        return false;
    }
    return true;
}

// In the table the first list holds indexes of text boxes and the second those of number boxes:
// era 3, then year 5, month 4 and day 3.
std::vector<BlankBox> SO_OPT_12::blanksBeforePrint() {
    // The page names its own blanks (the print check's rehearsal of it); the date prints its
    // 年月日 even when none of its parts is entered.
    static const std::vector<PrintedBox> boxes = {
        {"日付（年月日現在）", {3}, {5, 4, 3}},
    };
    std::vector<BlankBox> blanks;
    AddBlankBoxes(blanks, *this, boxes);
    return blanks;
}

void SO_OPT_12::printPages(int mode) {
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-12.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    auto T = [&](int i) { return ImText1[i].text(); };
    auto N = [&](int i) { return ImNumber1[i].value(); };
    s.item("txtDate", FormatEraDate(T(3), N(5), N(4), N(3)));
    s.item("txtZeimu1", T(15));
    s.item("txtZeimu2", T(1));
    s.item("txtName1", T(2));
    s.item("txtName2", T(5));
    s.item("txtSiku", T(4));
    s.item("txtNo1", T(7));
    s.item("txtAddress", T(6));
    s.item("txtIken1", fmt(N(0), "#,##0"));
    s.item("txtRitu1", fmt(N(1), "0.0"));
    s.item("txtRitu2", fmt(N(2), "0.0"));
    s.item("txtRitu3", fmt(N(13), "0.0"));
    s.item("txtKakaku1", fmt(N(21), "#,###"));
    s.item("txtWari", fmt(N(22), "0.0"));
    s.item("txtNo2", T(10));
    s.item("txtKoujiKakaku1", fmt(N(12), "#,##0"));
    s.item("txtJiten", fmt(N(6), "0.0"));
    // Three captions in one item, separated by line breaks. The next item must keep the same order
    // of lines, boxes 8, 9 and 10, for each rate to stand beside its caption.
    s.item("txtJitenUti", "上期(1/1～7/1)\r\n下期(7/1～1/1)\r\n年間");
    s.item("txtJitenRitu", fmt(N(8), "0.0") + "％\r\n" + fmt(N(9), "0.0") + "％\r\n" + fmt(N(10), "0.0") + "％");
    // A factor whose figure prints without its name says nothing of what it corrects: the check names
    // its line (the breakdown's boxes print a line a factor).
    auto breakdown = [&](const char* what, const char* names, const char* figures, std::initializer_list<std::pair<int, int>> pairs) {
        // Names and figures grow as two texts with the same number of lines, since they go to two
        // separate items of the form.
        std::string a, b;
        int line = 0;
        for (const auto& [t, n] : pairs) {
            // A pair with neither name nor figure takes no line, so the factors below it move up;
            // line therefore counts printed lines, not pairs.
            if (T(t).empty() && N(n) == 0) continue;
            ++line;
            if (!a.empty() || !b.empty()) {
                a += "\r\n";
                b += "\r\n";
            }
            a += T(t);
            b += fmt(N(n), "0.0");
            if (KELMAR::TrimBlanks(T(t)).empty() && page)
                page->noteValue(std::string(what) + "の内訳（" + std::to_string(line) + "行目）の要因名", "", false);
        }
        s.item(names, a);
        s.item(figures, b);
    };
    s.item("txtHyojun", fmt(N(11), "0.0"));
    breakdown("標準化補正", "txtHyojunUti", "txtHyojunRitu", {{8, 14}, {9, 15}, {11, 16}, {18, 24}, {19, 25}});
    s.item("txtChiiki", fmt(N(17), "0.0"));
    breakdown("地域要因の比較", "txtChiikiUti", "txtChiikiRitu", {{12, 18}, {13, 19}, {14, 20}, {20, 26}, {21, 27}});
    s.item("txtKoujiKakaku2", fmt(N(23), "#,###"));
    s.item("txtBun1", T(0));
    s.item("txtBun2", T(16));
    s.item("txtBun3", T(17));
    job.close(page);
    job.end();
}

// --- SO_OPT_09 ---

namespace {
std::string settingsFile() { return store::valuationFilePath("Kelmar.ini"); }
// Finds the statement among the loaded forms, or gives null. The cast relies on the name SO_OPT_12
// being used by that class alone.
SO_OPT_12* loadedStatement() {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == "SO_OPT_12") return static_cast<SO_OPT_12*>(f);
    return nullptr;
}
// A layout closed shows the statement it was opened from; opened without one (from the menu's
// document list) it ends at the menu instead of showing a statement that never loaded.
void backToStatement() {
    if (SO_OPT_12* s = loadedStatement()) {
        s->Show();
        return;
    }
    core::openFile().PageJumpPending = 0;
    SOU_SOUZO::NavigateTaxOfficeDocuments(0);
}
}  // namespace

// Builds the layout with two lands side by side in meaning but stacked on screen, each with
// number, price, rate, half-year figure and survey period. Nothing is calculated here; every
// figure is typed.
SO_OPT_09::SO_OPT_09() : TaxOfficeDocument("SO_OPT_09", "最高標準地についての精通者意見価格の評定理由書") {
    Bounds = {12, 20, -1, -1, -1, -1};
    LongText = [](int i) { return i == 0 || i == 6; };
    for (int i = 0; i <= 12; ++i) {
        auto& t = ImText1.add(i);
        if (LongText(i)) {
            t.setMultiLine(true);
            t.setMaxLength(kLongChars, forms::LengthUnit::Chars);
        } else {
            const bool era = i == 3 || i == 8 || i == 9 || i == 11 || i == 12;
            t.setMaxLength(era ? 4 : 40);
            t.setSize(era ? 700 : 2600, 0);
        }
    }
    ImText1[6].setSize(8000, 700);
    ImText1[0].setSize(16500, 2400);
    MduPrint_V7::LimitToItsPrint(ImText1[0], {{"OPT-09.crf", "txtBun"}});
    MduPrint_V7::LimitToItsPrint(ImText1[6], {{"OPT-09.crf", "txtAddress"}});
    TextNames = {{0, "評定理由"}, {6, "所在地"}};
    setSize(19000, 12500);
    for (int i = 0; i <= 20; ++i) {
        auto& b = ImNumber1.add(i);
        // Indexes 0, 1, 12 and 20 take large decimal values and 2 and 13 take rates; the remaining
        // ones are the day, month and year boxes of the five dates.
        if (i == 0 || i == 1 || i == 12 || i == 20) {
            b.setFormat("###,###,##0.0");
            b.setRange(-99999999.9, 99999999.9);
        } else if (i == 2 || i == 13) {
            b.setFormat("##0.0");
            b.setRange(-999.9, 999.9);
        } else {
            b.setFormat("##");
            b.setRange(0, 99);
        }
    }
    for (int i : {0, 1, 12, 20}) ImNumber1[i].setSize(1300, 0);
    Frame1.add(0).setCaption("様式");
    Option3.add(0).setCaption("資８－３－Ａ４標準");
    Option3.add(1).setCaption("資９－４－Ａ４標準");
    for (auto& o : Option3) o.setParent(&Frame1[0]);
    CSCmdBtn1.add(1).setCaption("文章");
    BarLayout bar;
    bar.before = {{"ID_クリア", "クリア"}, {"", ""}};
    bar.documentMenu = false;
    addDocumentBar(bar);
    setPickList(3, 2, nullptr, false);
    for (int i : {8, 9, 11, 12}) setPickList(i, 2, nullptr, false);
    setPickList(6, 3, nullptr, false);
    setPickList(1, 109, nullptr, false);
    CSCmdBtn1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 1) OpenSentenceWindow("BUN_100", 0, ImText1[0].maxLength());
    });
    onKeyPress = [this](int& key) {
        if (key != kEnterKey) return;
        forms::Control* c = activeControl();
        if (!c || multiLineBox(c) || c->kind() == forms::ControlKind::ListBox) return;
        key = 0;
        if (focus_) focus_->NextControls(c, false);
    };

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Option3[0], &Option3[1]}, &Frame1[0]);
    row({&Frame1[0], stretch()});
    row({&ImText1[3], &ImNumber1[5], "年", &ImNumber1[4], "月", &ImNumber1[3], "日現在", stretch()});
    core::CheckDateBoxes({&ImText1[3], &ImNumber1[5], &ImNumber1[4], &ImNumber1[3]});
    row({&ImText1[1], "税務署", stretch()});
    row({"精通者の氏名", &ImText1[2], "（", &ImText1[5], "）", stretch()});
    row({"市区町村名", &ImText1[4], stretch()});
    row({"所在地", &ImText1[6], stretch()});
    // The highest standard land, then the published land it is based on.
    const char* heads[] = {"最　高　標　準　宅　地", "基準とする地価公示標準地"};
    // The box indexes of one land. The era and number fields point into ImText1, the others into
    // ImNumber1, so fromEra and fromY can both be 8 without meaning the same box.
    struct Column {
        int number, price, rate, halfYear, fromEra, fromY, fromM, fromD, toEra, toY, toM, toD;
    };
    // One loop lays out both lands from this table: the second has its number in text 10 and its
    // price in number 12. blanksBeforePrint and printPages repeat these indexes, so a change here
    // has to be made there too.
    const Column cols[] = {{7, 0, 2, 1, 8, 8, 7, 6, 9, 11, 10, 9}, {10, 12, 13, 20, 11, 16, 15, 14, 12, 19, 18, 17}};
    for (int k = 0; k < 2; ++k) {
        const Column& c = cols[k];
        row({heads[k], stretch()});
        row({"標準地の番号", &ImText1[c.number], "意見価格(千円)", &ImNumber1[c.price], "地価変動率(％)", &ImNumber1[c.rate], "（",
             &ImNumber1[c.halfYear], "）", stretch()});
        row({"調査期間", &ImText1[c.fromEra], &ImNumber1[c.fromY], "年", &ImNumber1[c.fromM], "月", &ImNumber1[c.fromD], "日～",
             &ImText1[c.toEra], &ImNumber1[c.toY], "年", &ImNumber1[c.toM], "月", &ImNumber1[c.toD], "日", stretch()});
        core::CheckDateBoxes({&ImText1[c.fromEra], &ImNumber1[c.fromY], &ImNumber1[c.fromM], &ImNumber1[c.fromD]});
        core::CheckDateBoxes({&ImText1[c.toEra], &ImNumber1[c.toY], &ImNumber1[c.toM], &ImNumber1[c.toD]});
    }
    row({"評定理由", &CSCmdBtn1[1], stretch()});
    row({&ImText1[0], stretch()});

    onLoad = [this, base = onLoad] {
        // The form style is remembered between sessions. A stored value whose leading number is 1
        // chooses the second style, and other values fall back to the first, so one button is
        // always chosen.
        const std::string style = QvGlobal::ReadIni("SO_OPT_09", "Option3", settingsFile());
        Option3[QvGlobal::LeadingNumber(style) == 1 ? 1 : 0].setValue(true);
        base();
        focus_ = std::make_unique<core::clsFocus>();
        focus_->SetControls(*this);
    };
}

SO_OPT_09::~SO_OPT_09() = default;

// Sets the day and month of the four survey dates to 1 and leaves their years alone.
void SO_OPT_09::setDefaults() {
    for (int i : {6, 7, 9, 10, 14, 15, 17, 18}) ImNumber1[i].setValue(1.0);
}

// Stores the style as "0" or "1", the form in which onLoad reads it back.
void SO_OPT_09::beforeUnload() {
    QvGlobal::WriteIni("SO_OPT_09", "Option3", settingsFile(), Option3[0].value() ? "0" : "1");
}

void SO_OPT_09::handOver() { backToStatement(); }

void SO_OPT_09::pr_fmListBox_ListEnter(const std::string& text) {
    const int box = ListTargetIndex;
    if (box < 0 || !ImText1.exists(box)) {
        HidePickList();
        return;
    }
    ImText1[box].setText(text);
    if (focus_) focus_->NextControls(&ImText1[box], false);
    HidePickList();
}

// Clear is the one command handled here; it counts as handled even when the user cancels.
bool SO_OPT_09::documentCommand(const std::string& id) {
    if (id != "ID_クリア") return false;
    if (okCancel("画面をクリアします。よろしいですか？")) DATA_CLA(0);
    return true;
}

std::vector<BlankBox> SO_OPT_09::blanksBeforePrint() {
    // The page names its own blanks (the print check's rehearsal of it); the date and the survey
    // periods (style 資８－３ only) print their 年月日 even when none of their parts is entered.
    static const std::vector<PrintedBox> boxes = {
        {"日付（年月日現在）", {3}, {5, 4, 3}},
    };
    // Each entry covers a whole period: two eras, then year, month and day of its start and of its
    // end.
    static const std::vector<PrintedBox> periods = {
        {"最高標準宅地の調査期間", {8, 9}, {8, 7, 6, 11, 10, 9}},
        {"基準とする地価公示標準地の調査期間", {11, 12}, {16, 15, 14, 19, 18, 17}},
    };
    std::vector<BlankBox> blanks;
    AddBlankBoxes(blanks, *this, boxes);
    if (Option3[0].value()) AddBlankBoxes(blanks, *this, periods);
    return blanks;
}

void SO_OPT_09::printPages(int mode) {
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-09.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    auto T = [&](int i) { return ImText1[i].text(); };
    auto N = [&](int i) { return ImNumber1[i].value(); };
    // The style decides more than the heading: the first prints the typed survey periods, the
    // second prints a fixed period text, hides a label for each land and adds the note on the
    // half-year rate.
    const bool eight = Option3[0].value();
    s.item("Label33", eight ? "（資８－３－Ａ４標準）" : "（資９－４－Ａ４標準）");
    // For the second style the note is worked out from the date: with 令和 and year 7 it speaks of
    // 令和6年7月1日 to 令和7年1月1日.
    s.item("txtChuki", eight ? std::string()
                             : "（注）地価変動率のかっこ書きには、" + T(3) + fmt(N(5) - 1, "0") + "年7月1日から" + T(3) +
                                   fmt(N(5), "0") + "年1月1日（半年間）の地価変動率を記入してください。");
    s.item("txtDate", FormatEraDate(T(3), N(5), N(4), N(3)));
    s.item("txtZeimu", T(1));
    s.item("txtName1", T(2));
    s.item("txtName2", T(5));
    s.item("txtSiku", T(4));
    s.item("txtAddress", T(6));
    s.item("txtNo1", T(7));
    s.item("txtIken1", fmt(N(0), "#,##0.0"));
    if (eight) {
        s.item("txtDate11", FormatEraDate(T(8), N(8), N(7), N(6)));
        s.item("txtDate12", FormatEraDate(T(9), N(11), N(10), N(9)));
    } else {
        s.item("txtDate13", "(前年1/1～本年1/1)");
        s.visible("Label13", false);
    }
    s.item("txtRitu1", fmt(N(2), "0.0"));
    s.item("txtKakaku1", fmt(N(1), "0.0") + "　％　");
    s.item("txtNo2", T(10));
    s.item("txtIken2", fmt(N(12), "#,##0.0"));
    if (eight) {
        s.item("txtDate21", FormatEraDate(T(11), N(16), N(15), N(14)));
        s.item("txtDate22", FormatEraDate(T(12), N(19), N(18), N(17)));
    } else {
        s.item("txtDate23", "(前年1/1～本年1/1)");
        s.visible("Label32", false);
    }
    s.item("txtRitu2", fmt(N(13), "0.0"));
    s.item("txtKakaku2", fmt(N(20), "0.0") + "　％　");
    s.item("txtBun", T(0));
    job.close(page);
    job.end();
}

// --- SO_OPT_05 ---

SO_OPT_05::SO_OPT_05() : TaxOfficeDocument("SO_OPT_05", "署の最高標準地の精通者意見価格の評定理由") {
    Bounds = {0, 2, -1, -1, -1, -1};
    LongText = [](int i) { return i == 0; };
    auto& t = ImText1.add(0);
    t.setMultiLine(true);
    t.setMaxLength(kLongChars, forms::LengthUnit::Chars);
    MduPrint_V7::LimitToItsPrint(t, {{"OPT-05.crf", "A1"}});
    TextNames = {{0, "評定理由"}};
    t.setSize(16500, 4000);
    setSize(18500, 10000);
    for (int i = 0; i <= 2; ++i) {
        auto& b = ImNumber1.add(i);
        // Box 2 is the rate, with a limit of 999.9 either way; the two prices share the wider
        // format and range.
        b.setFormat(i == 2 ? "##0.0" : "###,###,##0.0");
        b.setRange(i == 2 ? -999.9 : -99999999.9, i == 2 ? 999.9 : 99999999.9);
    }
    CSCmdBtn1.add(1).setCaption("文章");
    BarLayout bar;
    bar.documentMenu = false;
    addDocumentBar(bar);
    // Enter leads through the three figures and ends in the reason text. This window sets the
    // chain box by box and does not use the focus helper of the other two.
    setEnterNext(ImNumber1[0], ImNumber1[1]);
    setEnterNext(ImNumber1[1], ImNumber1[2]);
    setEnterNext(ImNumber1[2], ImText1[0]);
    ImText1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 1) OpenSentenceWindow("BUN_100", 0, ImText1[0].maxLength());
    });
    using forms::stretch;
    row({&SSActiveToolBars1});
    row({"意　見　価　格", "予想売買価額", &ImNumber1[0], "千円", stretch()});
    row({"", "公示価格水準", &ImNumber1[1], "千円", "地価変動率", &ImNumber1[2], "％", stretch()});
    row({"評定理由", &CSCmdBtn1[1], stretch()});
    row({&ImText1[0], stretch()});
}

void SO_OPT_05::handOver() { backToStatement(); }

// The only text box is number 0, so another target just closes the list. After a choice the focus
// goes to the first price.
void SO_OPT_05::pr_fmListBox_ListEnter(const std::string& text) {
    if (ListTargetIndex != 0) {
        HidePickList();
        return;
    }
    ImText1[0].setText(text);
    QvGlobal::FocusControl(*this, ImNumber1[0]);
}

// Opens the SO_OPT_09 layout in place of this one, which is hidden only if the other window
// exists. The command counts as handled in either case. When SO_OPT_09 closes, it returns to the
// statement or the menu and not to this window.
bool SO_OPT_05::documentCommand(const std::string& id) {
    if (id != "ID_福岡書式") return false;
    forms::Form* layout = SOU_SOUZO::OpenWindow("SO_OPT_09");
    if (!layout) return true;
    Hide();
    layout->Show();
    return true;
}

std::vector<BlankBox> SO_OPT_05::blanksBeforePrint() {
    // The two prices print 0.0 when empty; the price date and the name come from the title page.
    static const std::vector<PrintedBox> boxes = {
        {"予想売買価額", {}, {0}, "0.0"},
        {"公示価格水準", {}, {1}, "0.0"},
    };
    const TitlePageData t = ReadTitlePage();
    std::vector<BlankBox> blanks;
    AddBlankBoxes(blanks, *this, boxes);
    // An era of blanks, a missing year and a year of 0 are all reported as one missing price date,
    // since the form prints era and year together.
    if (KELMAR::TrimBlanks(t.era).empty() || !t.year || *t.year == 0)
        blanks.push_back({caption(), NotEntered("価格時点（表題入力）")});
    if (KELMAR::TrimBlanks(t.appraiserName).empty()) blanks.push_back({caption(), NotEntered("氏名（表題入力の評価員名）")});
    return blanks;
}

// The title page is read again for the print, so the heading follows what is stored there at that
// moment and not what an earlier blank check saw.
void SO_OPT_05::printPages(int mode) {
    const TitlePageData t = ReadTitlePage();
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-05.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    std::string head, name;
    if (t.found) {
        // 令和 and 7 give "令和 7"; without a year the era is followed by the blank alone.
        head = t.era + " " + (t.year ? fmt(*t.year, "##") : std::string());
        name = t.appraiserName;
    } else if (QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) {
        head = " ";
    }
    s.font(470, 470);
    s.right(11450, 3300, head, 4000);
    // A name over 20 Shift-JIS bytes, more than ten full-width characters, takes the smaller first
    // font figure of 260 within the same width of 4000.
    s.font(QvGlobal::SjisByteLength(name) > 20 ? 260 : 360, 360);
    s.left(15500, 4650, 4000, name);
    s.font(420, 420);
    s.right(13000, 6000, KELMAR::FormatOneDecimal(ImNumber1[0].value(), 0), 4000);
    s.right(13000, 7200, KELMAR::FormatOneDecimal(ImNumber1[1].value(), 0), 4000);
    s.right(19000, 6500, fmt(ImNumber1[2].value(), "##0.0"), 2500);
    s.item("A1", ImText1[0].text());
    job.close(page);
    job.end();
}

}  // namespace opinion
