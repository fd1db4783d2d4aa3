/*
 * Lets the user fill in, check and print the cover letter sent with the appraisal documents. Grey
 * boxes are copied from the title page by LOAD_SO_01, while the date, title, ticks and counts are
 * the user's; totals keeps the two sum boxes in step. Check1[5] decides between the title page's
 * addressee and a typed one, and the screen, the blank check and the printing all read that same
 * tick. The box indexes carry meaning: counts of lands start at ImNumber1[3], counts of sheets at
 * ImNumber1[7], and the loops rely on it.
 */
#include "opinion/SO_OPT_01.h"

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/document_lands.h"
#include "opinion/document_print.h"
#include "platform/report/page.h"

namespace opinion {

namespace {
const char kTitle[] = "鑑定評価等送付書";
// The order is that of Check1[0] to Check1[4], and printPages works out each tick's height from
// the same index. Moving an entry would put the tick beside another document.
const char* const kEnclosures[] = {"概報評価額調書", "鑑定評価書", "鑑定標準地の価格一覧表", "鑑定評価書確認書", "その他"};
// The price-year line stands above the ticked list: at the third tick's height it would print over
// that document's name.
constexpr long kYearLineY = 14100;
// The count boxes and their headings share one width, so each heading stands over its box.
constexpr int kCountWidth = 1900;
// Entry k heads the boxes ImNumber1[3 + k] and ImNumber1[7 + k]. The last one is the sum column,
// which blanksBeforePrint leaves out when it compares lands with sheets.
const char* const kGroups[] = {"一般の標準地", "大規模工場用地", "ゴルフ場用地等", "合　　　　　　　計"};
}  // namespace

SO_OPT_01::SO_OPT_01() : TaxOfficeDocument("SO_OPT_01", "鑑定評価額等送付書") {
    Bounds = {7, 10, -1, -1, -1, 5};
    auto& era = ImText1.add(0);
    era.setMaxLength(4);
    era.setSize(700, 0);
    for (int i = 1; i <= 3; ++i) ImText1.add(i).setMaxLength(60);
    for (int i = 4; i <= 6; ++i) ImText1.add(i).setMaxLength(60);
    ImText1.add(7).setMaxLength(60);
    for (int i = 1; i <= 6; ++i) ImText1[i].setSize(4800, 0);
    ImText1[7].setSize(5000, 0);
    setSize(17000, 11500);
    for (int i = 0; i <= 2; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("##");
        b.setRange(0, 99);
    }
    for (int i = 3; i <= 10; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("#,###");
        b.setRange(0, 9999);
        b.setSize(kCountWidth, 0);
    }
    // Boxes 6 and 10 hold the sums that totals writes, so they take no typing.
    ImNumber1[6].setLocked(true);
    ImNumber1[10].setLocked(true);
    for (int i = 0; i <= 4; ++i) Check1.add(i).setCaption(kEnclosures[i]);
    Check1.add(5).setCaption("宛名は手入力する");
    auto& honorific = Combo1.add(0);
    honorific.AddItem("様");
    honorific.AddItem("殿");
    // These boxes show title page data and cannot be edited here; a blank one has to be filled in
    // on the title page, as the messages of blanksBeforePrint say.
    for (int i = 0; i <= 7; ++i) {
        auto& t = ImText2.add(i);
        t.setLocked(true);
        t.setTabStop(false);
        t.setBackColor(0xE0E0E0);
    }
    ImText2[0].setSize(5200, 0);
    ImText2[1].setSize(5200, 0);
    ImText2[4].setSize(4200, 0);
    ImText2[5].setSize(4200, 0);
    ImText2[6].setSize(3000, 0);
    ImText2[2].setSize(3000, 0);
    ImText2[3].setSize(3000, 0);
    ImText2[7].setSize(700, 0);
    auto& year = ImNumber2.add(0);
    year.setFormat("##");
    year.setLocked(true);
    year.setTabStop(false);
    Label1.add(11).setCaption("鑑定評価員番号");
    SSPanelAtena.add(0);
    ImText2[0].setParent(&SSPanelAtena[0]);
    ImText2[1].setParent(&SSPanelAtena[0]);
    CSCmdBtn2.add(0).setCaption("タイトル編集");
    CSCmdBtn2.add(1).setCaption("タイトル確定");
    CSCmdBtn2[1].setVisible(false);

    addDocumentBar(BarLayout{});
    setPickList(0, 2, &ImNumber1[0]);
    for (int i = 1; i <= 3; ++i) setPickList(i, 108);
    setEnterNext(ImText1[0], ImNumber1[0]);
    setEnterNext(ImNumber1[0], ImNumber1[1]);
    setEnterNext(ImNumber1[1], ImNumber1[2]);
    setEnterNext(ImNumber1[2], ImText1[1]);
    setEnterNext(ImText1[1], ImText1[2]);
    setEnterNext(ImText1[2], ImText1[3]);
    setEnterNext(ImText1[3], ImNumber1[3]);
    setEnterNext(ImNumber1[3], ImNumber1[4]);
    setEnterNext(ImNumber1[4], ImNumber1[5]);
    // Enter passes over the locked sum in box 6 and goes from the last count of lands to the first
    // count of sheets.
    setEnterNext(ImNumber1[5], ImNumber1[7]);
    setEnterNext(ImNumber1[6], ImNumber1[7]);
    setEnterNext(ImNumber1[7], ImNumber1[8]);
    setEnterNext(ImNumber1[8], ImNumber1[9]);
    setEnterNext(ImText1[4], ImText1[5]);
    setEnterNext(ImText1[5], ImText1[6]);
    setEnterNext(ImText1[6], ImText1[7]);

    // Boxes 0 to 2 are the date and do not affect the sums. The sum boxes are in the range too, so
    // writing them may call totals again, which works out the same values.
    ImNumber1.onChange([this](int i) {
        if (i >= 3) totals();
    });
    ImNumber1.onDblClick([this](int i) {
        // Double-clicking the empty year box puts in the current year of the era; a year already
        // there is kept. The era name box is not touched.
        if (i != 0 || ImNumber1[0].value() != 0) return;
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee")));
    });
    // Only Check1[5] changes the addressee boxes; for the other ticks the call sets the same
    // visibility again.
    Check1.onClick([this](int) {
        HidePickList();
        ApplyAddresseeMode();
    });
    ImText2.onGotFocus([this](int) { HidePickList(); });
    // Editing is opened by this button alone. The lock has to go before the focus moves, so that
    // the user can type at once.
    CSCmdBtn2[0].onClick = [this] {
        auto& t = ImText1[7];
        t.setLocked(false);
        t.setForeColor(0x000000);
        t.setBackColor(0xFFFFFF);
        CSCmdBtn2[0].setVisible(false);
        CSCmdBtn2[1].setVisible(true);
        t.setFocus();
    };
    CSCmdBtn2[1].onClick = [this] { titleResting(); };
    // Clicking the confirm button can also take the focus from the title, so titleResting may run
    // twice. It sets fixed states only, and the second run changes nothing.
    ImText1[7].onLostFocus = [this] { titleResting(); };
    titleResting();

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({"表題", &ImText1[7], &CSCmdBtn2[0], &CSCmdBtn2[1], stretch()});
    row({stretch(), &ImText1[0], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[2], "日"});
    core::CheckDateBoxes({&ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    row({&ImText2[0], "様"}, &SSPanelAtena[0]);
    row({&ImText2[1]}, &SSPanelAtena[0]);
    row({"宛名", &SSPanelAtena[0], &Check1[5], stretch()});
    row({"", &ImText1[4], &Combo1[0], stretch()});
    row({"", &ImText1[5], stretch()});
    row({"", &ImText1[6], stretch()});
    row({"（", &ImText2[7], &ImNumber2[0], "年分）を次のとおり提出します。", stretch()});
    row({&Label1[11], &ImText2[2], stretch(), "事務所名", &ImText2[4]});
    row({"氏　　名", &ImText2[3], stretch(), "", &ImText2[5]});
    row({stretch(), "電話番号", &ImText2[6]});
    row({"送付書類", &Check1[0], &Check1[1], &Check1[2], &Check1[3], stretch()});
    row({"", &Check1[4], &ImText1[1], stretch()});
    row({"", "", &ImText1[2], stretch()});
    row({"", "", &ImText1[3], stretch()});
    // The headings stand over their boxes: the label column first, then each box's width.
    field("", {forms::caption(kGroups[0], kCountWidth), forms::caption(kGroups[1], kCountWidth),
               forms::caption(kGroups[2], kCountWidth), forms::caption(kGroups[3], kCountWidth), stretch()});
    row({"地点数", &ImNumber1[3], &ImNumber1[4], &ImNumber1[5], &ImNumber1[6], stretch()});
    row({"枚　数", &ImNumber1[7], &ImNumber1[8], &ImNumber1[9], &ImNumber1[10], stretch()});
}

// Locks the title and swaps the two buttons back. The text itself is not touched, so what was
// typed stays.
void SO_OPT_01::titleResting() {
    auto& t = ImText1[7];
    t.setLocked(true);
    t.setForeColor(0x40C0);
    t.setBackColor(0xE0E0E0);
    CSCmdBtn2[0].setVisible(true);
    CSCmdBtn2[1].setVisible(false);
}

// Clearing comes before loading because LOAD_SO_01 returns without writing when there is no title
// page; otherwise the boxes would go on showing earlier values.
void SO_OPT_01::setDefaults() {
    for (auto& t : ImText2) t.setText("");
    ImNumber2[0].setValue(0.0);
    ImText1[7].setText(kTitle);
    Combo1[0].setText("様");
    LOAD_SO_01();
}

// A document stored with an empty title gets the standard one again. The addressee boxes are set
// here because their visibility depends on the tick just loaded.
void SO_OPT_01::afterLoad() {
    if (ImText1[7].text().empty()) ImText1[7].setText(kTitle);
    ApplyAddresseeMode();
}

void SO_OPT_01::LOAD_SO_01() {
    const TitlePageData t = ReadTitlePage();
    if (!t.found) return;
    ImText2[7].setText(t.era);
    ImText2[0].setText(t.department1);
    ImText2[1].setText(t.department2);
    ImText2[4].setText(t.firm1);
    ImText2[5].setText(t.firm2);
    ImText2[6].setText(t.phone);
    // Kinds 0 and 1 both count as the appraiser number, and 2 as the registration number. With
    // another value the heading and AppraiserNumberKind stay as they were. The kind also selects
    // the heading printed and the wording of the blank message.
    if (t.numberKind == 0 || t.numberKind == 1) {
        Label1[11].setCaption("鑑定評価員番号");
        AppraiserNumberKind = 1;
    } else if (t.numberKind == 2) {
        Label1[11].setCaption("登　録　番　号");
        AppraiserNumberKind = 2;
    }
    ImText2[2].setText(t.appraiserNumber);
    ImText2[3].setText(t.appraiserName);
    // The year is optional in the title page data; without one the box keeps its value, which is 0
    // after setDefaults, and blanksBeforePrint reports it.
    if (t.year) ImNumber2[0].setValue(*t.year);
}

// Boxes are hidden, not emptied, so switching back and forth loses neither addressee. The printing
// therefore has to go by the tick and not by which boxes hold text.
void SO_OPT_01::ApplyAddresseeMode() {
    const bool typed = Check1[5].checked();
    SSPanelAtena[0].setVisible(!typed);
    for (int i = 4; i <= 6; ++i) ImText1[i].setVisible(typed);
    Combo1[0].setVisible(typed);
}

// With 12, 3 and 0 lands box 6 becomes 15; box 10 adds up the sheets in the same way.
void SO_OPT_01::totals() {
    ImNumber1[6].setValue(ImNumber1[3].value() + ImNumber1[4].value() + ImNumber1[5].value());
    ImNumber1[10].setValue(ImNumber1[7].value() + ImNumber1[8].value() + ImNumber1[9].value());
}

// Gathers every blank in one list, so the user sees them together; it changes no box and stops
// nothing itself. Text made up of blanks counts as empty.
std::vector<BlankBox> SO_OPT_01::blanksBeforePrint() {
    auto blank = [](const std::string& t) { return KELMAR::TrimBlanks(t).empty(); };
    std::vector<BlankBox> out;
    auto add = [&](const std::string& what, const std::string& hint = {}) { out.push_back({caption(), NotEntered(what, {}, hint)}); };
    // The four date boxes are reported as one entry, however many of them are missing.
    if (blank(ImText1[0].text()) || ImNumber1[0].value() == 0 || ImNumber1[1].value() == 0 || ImNumber1[2].value() == 0)
        add("日付");
    // One filled line is enough for an addressee. Only the lines of the mode in use are looked at,
    // so text left in the hidden boxes does not count.
    if (Check1[5].checked() ? blank(ImText1[4].text()) && blank(ImText1[5].text()) && blank(ImText1[6].text())
                            : blank(ImText2[0].text()) && blank(ImText2[1].text()))
        add(Check1[5].checked() ? "宛名" : "宛名（表題入力の担当部署）");
    if (blank(ImText2[7].text()) || ImNumber2[0].value() == 0) add("年分（表題入力の価格時点）");
    if (blank(ImText2[2].text())) add(std::string(AppraiserNumberKind == 2 ? "登録番号" : "鑑定評価員番号") + "（表題入力）");
    if (blank(ImText2[3].text())) add("氏名（表題入力の評価員名）");
    if (blank(ImText2[4].text()) && blank(ImText2[5].text())) add("鑑定業者の名称（表題入力）");
    if (blank(ImText2[6].text())) add("電話番号（表題入力）");
    bool ticked = false;
    for (int i = 0; i <= 4; ++i) ticked = ticked || Check1[i].checked();
    if (!ticked) add("送付する書類", "送付する書類にチェックを付けてください");
    if (Check1[4].checked() && blank(ImText1[1].text()) && blank(ImText1[2].text()) && blank(ImText1[3].text()))
        add("その他の書類名");
    // A land group's count of standard lands goes with its count of sheets.
    const bool anyLand = ImNumber1[3].value() != 0 || ImNumber1[4].value() != 0 || ImNumber1[5].value() != 0;
    const bool anySheet = ImNumber1[7].value() != 0 || ImNumber1[8].value() != 0 || ImNumber1[9].value() != 0;
    // With all counts at zero this single message appears and the loop below adds none, since it
    // reports only a pair with one side filled. 12 ordinary lands with 0 sheets gives 一般の標準地の枚数.
    if (!anyLand && !anySheet) add("標準地の地点数と枚数");
    for (int k = 0; k < 3; ++k) {
        const bool lands = ImNumber1[3 + k].value() != 0, sheets = ImNumber1[7 + k].value() != 0;
        if (lands && !sheets) add(std::string(kGroups[k]) + "の枚数");
        if (sheets && !lands) add(std::string(kGroups[k]) + "の地点数");
    }
    return out;
}

void SO_OPT_01::printPages(int mode) {
    DocumentPrintJob job;
    // Nothing is drawn until both the job has begun and the form file is open; if either fails,
    // the method returns.
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-01.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    auto blank = [](const std::string& t) { return KELMAR::TrimBlanks(t).empty(); };
    auto sized = [&](long y, const std::string& t) {
        // Text over 28 Shift-JIS bytes, that is 14 full-width characters, gets the narrower 320
        // setting to fit its field: 30 bytes print at 320, 28 still at 360.
        s.font(QvGlobal::SjisByteLength(t) > 28 ? 320 : 360, 360);
        s.left(6700, y, 5000, t);
    };
    MduPrint_V7::SetLineStyle(page, 1);
    MduPrint_V7::SetPen(page, 0, 50, 0);
    if (!ImText1[7].text().empty()) s.item("Label1", ImText1[7].text());
    s.font(353, 353, "ＭＳ 明朝");
    if (AppraiserNumberKind == 1)
        s.spread(3900, 10150, 2500, "鑑定評価員番号");
    else if (AppraiserNumberKind == 2)
        s.spread(3900, 10150, 2500, "登録番号");
    // Undoes the ＭＳ 明朝 chosen for the number heading, so that the text after it prints in the
    // page's default font.
    MduPrint_V7::SetDefaultPageFont(page);
    s.font(400, 400);
    if (!Check1[5].checked()) {
        // A single department line stands at 7500, where the second would be; with both filled the
        // first moves up to 7000. The typed addressee below follows the same rule.
        s.left(4000, blank(ImText2[1].text()) ? 7500 : 7000, 8000, ImText2[0].text());
        s.left(4000, 7500, 8000, ImText2[1].text());
    } else {
        s.left(4000, blank(ImText1[5].text()) ? 7500 : 7000, 8000, ImText1[4].text());
        s.left(4000, 7500, 8000, ImText1[5].text());
        if (!Combo1[0].text().empty()) s.item("Label5", Combo1[0].text());
        s.left(4000, 8200, 8000, ImText1[6].text());
    }
    s.font(360, 360);
    s.left(14300, 6800, 1000, ImText1[0].text());
    s.right(15900, 6800, KELMAR::FormatEraYear(static_cast<std::int32_t>(ImNumber1[0].value()), "##"), 600);
    s.right(17200, 6800, PRINT_V7::FormatNumber(ImNumber1[1].value(), std::string_view("##")), 600);
    s.right(18400, 6800, PRINT_V7::FormatNumber(ImNumber1[2].value(), std::string_view("##")), 600);
    sized(10200, ImText2[2].text());
    sized(12100, ImText2[3].text());
    s.font(350, 350);
    // Here a single firm line stands at 10200, between the two heights 9800 and 10500 used when
    // both are filled.
    s.left(13900, blank(ImText2[5].text()) ? 10200 : 9800, 6000, ImText2[4].text());
    s.left(13900, 10500, 6000, ImText2[5].text());
    s.left(13900, 12100, 6000, ImText2[6].text());
    for (int i = 0; i <= 4; ++i) {
        if (!Check1[i].checked()) continue;
        // Ticks are 1000 apart from 15300, so the third stands at 17300. Its two strokes meet at
        // (4550, 17500): a short one down from the left and a long one up to the right.
        const long y = 15300 + 1000L * i;
        MduPrint_V7::DrawLine(page, 4450, y, 4550, y + 200);
        MduPrint_V7::DrawLine(page, 4550, y + 200, 4950, y - 100);
    }
    // The price year opens the list of what is enclosed, above its first line.
    s.font(360, 360);
    s.left(5200, kYearLineY, 5000, ImText2[7].text());
    s.right(6400, kYearLineY, KELMAR::FormatEraYear(static_cast<std::int32_t>(ImNumber2[0].value()), "##"), 500);
    s.font(350, 350);
    for (int i = 1; i <= 3; ++i) s.left(6900, 19200 + 500L * (i - 1), 5500, ImText1[i].text());
    s.font(500, 500);
    for (int k = 0; k < 4; ++k) {
        // Each column is 4000 wide, and the numbers end at x + 2000. The last, k = 3, takes the
        // sums from boxes 6 and 10 and ends at 18000.
        const long x = 4000 + 4000L * k;
        s.right(x + 2000, 23700, PRINT_V7::FormatNumber(ImNumber1[3 + k].value(), std::string_view("#,###")), 2000);
        s.right(x + 2000, 25700, PRINT_V7::FormatNumber(ImNumber1[7 + k].value(), std::string_view("#,###")), 2000);
    }
    job.close(page);
    job.end();
}

}  // namespace opinion
