/*
 * Runs two survey documents of a tax office, one with six long texts on land price trends and one
 * with leasehold ratios for three kinds of land. The constructors lay out the boxes and tie them
 * to the sentence windows and to the fields of the printed forms. Both take the era, year and
 * appraiser name from the title page when they print, and report blanks there before printing. The
 * second document also has pages: it holds one page in its boxes at a time, and a change of page
 * saves the old one before the new one is read.
 */
#include "opinion/SO_OPT_06.h"

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/grid/kelmar_controls.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "opinion/document_lands.h"
#include "output/print_engine.h"
#include "opinion/document_print.h"
#include "platform/report/page.h"
#include "store/creator.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {
constexpr int kLong = 32000;
// Position i belongs to text box i, both as its heading and as the name used in TextNames. The
// order must follow the printed fields A1 to A6.
const char* const kTrendCaptions[] = {"管内の一般的地価動向",
                                      "地価に著しく変動のあった地域とその変動理由",
                                      "土地利用に関する法規制の有無による地域格差",
                                      "今後1月1日～12月31日における地価の見通し",
                                      "署の最高標準宅地の位置の適否",
                                      "その他参考事項"};

}  // namespace

// Gives an empty string when the title page file does not exist and a single blank when it holds
// no record. A record without a year yields the era followed by a blank. The flag chooses between
// the era-year formatting and the plain number, and both prints here pass true.
std::string SurveyYearLine(bool gannen) {
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) return {};
    const TitlePageData t = ReadTitlePage();
    if (!t.found) return " ";
    std::string year;
    if (t.year) {
        year = gannen ? KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(*t.year).value_or(0), "##")
                      : PRINT_V7::FormatNumber(*t.year, std::string_view("##"));
    }
    return t.era + " " + year;
}

// --- SO_OPT_06 ---

SO_OPT_06::SO_OPT_06() : TaxOfficeDocument("SO_OPT_06", "署管内の地価動向等調査書") {
    // The first bound is the last index of the text boxes, 0 to 5 here. SO_OPT_07 has 6 for its
    // texts and 2 for its numbers. Adding a box means raising the bound with it.
    Bounds = {5, -1, -1, -1, -1, -1};
    LongText = [](int) { return true; };
    setSize(17500, 12500);
    BarLayout bar;
    addDocumentBar(bar);
    using forms::stretch;
    row({&SSActiveToolBars1});
    // Boxes and labels count from 0, while buttons and printed fields count from 1. Box 2 thus
    // goes with button 3, field A3 and the sentence window BUN_103.
    for (int i = 0; i <= 5; ++i) {
        auto& t = ImText1.add(i);
        t.setMultiLine(true);
        t.setMaxLength(kLong, forms::LengthUnit::Chars);
        // Ties the box to the form field it is printed in. The field name must be the one
        // printPages uses, or the limit would follow the wrong field.
        MduPrint_V7::LimitToItsPrint(t, {{"OPT-06.crf", "A" + std::to_string(i + 1)}});
        TextNames[i] = kTrendCaptions[i];
        t.setSize(11000, 1300);
        Label1.add(i).setCaption(std::to_string(i + 1) + "　" + kTrendCaptions[i]);
        CSCmdBtn1.add(i + 1).setCaption("文章");
        row({&Label1[i], &CSCmdBtn1[i + 1], stretch()});
        row({&ImText1[i], stretch()});
    }
    CSCmdBtn1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        // The range test keeps i - 1 within the six boxes. The box's own maximum length goes along
        // to the sentence window.
        if (i >= 1 && i <= 6) OpenSentenceWindow("BUN_10" + std::to_string(i), i - 1, ImText1[i - 1].maxLength());
    });
}

std::vector<BlankBox> SO_OPT_06::blanksBeforePrint() {
    std::vector<BlankBox> blanks;
    const TitlePageData t = ReadTitlePage();
    // A year of 0 counts as not entered, like a missing one. Era and year share one message
    // because they are printed as one line.
    if (KELMAR::TrimBlanks(t.era).empty() || !t.year || *t.year == 0)
        blanks.push_back({caption(), NotEntered("年分（表題入力の価格時点）")});
    if (KELMAR::TrimBlanks(t.appraiserName).empty()) blanks.push_back({caption(), NotEntered("氏名（表題入力の評価員名）")});
    // The six texts are named by the page itself (the print check's rehearsal of it).
    return blanks;
}

void SO_OPT_06::printPages(int mode) {
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-06.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    s.font(470, 470);
    s.right(13500, 2500, SurveyYearLine(true), 6000);
    const TitlePageData t = ReadTitlePage();
    const std::string name = t.found ? t.appraiserName : std::string();
    // Above 20 Shift-JIS bytes, ten full-width characters, the name is printed narrower to stay
    // within its place.
    s.font(QvGlobal::SjisByteLength(name) > 20 ? 260 : 360, 360);
    s.left(15700, 4200, 4000, name);
    s.font(360, 360);
    for (int i = 0; i <= 5; ++i) s.item("A" + std::to_string(i + 1), ImText1[i].text());
    job.close(page);
    job.end();
}

// --- SO_OPT_07 ---

SO_OPT_07::SO_OPT_07() : TaxOfficeDocument("SO_OPT_07", "署管内の借地権割合の調査書") {
    Bounds = {6, 2, -1, -1, -1, -1};
    // Of the seven texts just the last, the free text of the survey, is a long one. The six before
    // it are short boxes.
    LongText = [](int i) { return i == 6; };
    setSize(17500, 11000);
    for (int i = 0; i <= 5; ++i) {
        auto& t = ImText1.add(i);
        // Each land has a pair of boxes: the even index is the land number, the odd one the
        // location, which is longer and wider.
        t.setMaxLength(i % 2 ? 100 : 40);
        t.setSize(i % 2 ? 5600 : 2400, 0);
    }
    auto& text = ImText1.add(6);
    text.setMultiLine(true);
    text.setMaxLength(kLong, forms::LengthUnit::Chars);
    MduPrint_V7::LimitToItsPrint(text, {{"OPT-07.crf", "A1"}});
    TextNames = {{6, "調査書の文章"}};
    text.setSize(11000, 4000);
    for (int i = 0; i <= 2; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("##0.0");
        // Zero is the lower end of the range and also stands for "not entered" in the blank check.
        b.setRange(0, 999.9);
        b.setSize(1500, 0);  // as wide as its heading above it
    }
    for (int p = 1; p <= 3; ++p) {
        auto& panel = SSPanelPage.add(p);
        panel.setCaption(std::to_string(p) + "頁");
        panel.setSize(900, 400);
        panel.setBevel(1);
    }
    CSCmdBtn1.add(1).setCaption("文章");
    BarLayout bar;
    addDocumentBar(bar);
    for (int i : {1, 3, 5}) setPickList(i, 3, &ImText1[i], PickTrim::Trailing);
    // Enter follows a row from number to location to ratio, then drops to the next row, and ends
    // in the free text.
    setEnterNext(ImText1[0], ImText1[1]);
    setEnterNext(ImText1[1], ImNumber1[0]);
    setEnterNext(ImNumber1[0], ImText1[2]);
    setEnterNext(ImText1[2], ImText1[3]);
    setEnterNext(ImText1[3], ImNumber1[1]);
    setEnterNext(ImNumber1[1], ImText1[4]);
    setEnterNext(ImText1[4], ImText1[5]);
    setEnterNext(ImText1[5], ImNumber1[2]);
    setEnterNext(ImNumber1[2], ImText1[6]);
    SSPanelPage.onClick([this](int p) { Disp_PanelPage(p); });
    CSCmdBtn1.onGotFocus([this](int) { HidePickList(); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 1) OpenSentenceWindow("BUN_107", 6, ImText1[6].maxLength());
    });
    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&SSPanelPage[1], &SSPanelPage[2], &SSPanelPage[3], "※住・商・工にて、頁替可", stretch()});
    // The headings stand over their boxes: the label column first, then each box's width.
    field("", {forms::caption("標準地番号", 2400), forms::caption("所　　在", 5600), forms::caption("借地権割合(％)", 1500),
               stretch()});
    row({"最高住宅地", &ImText1[0], &ImText1[1], &ImNumber1[0], stretch()});
    row({"最高商業地", &ImText1[2], &ImText1[3], &ImNumber1[1], stretch()});
    row({"最高工業地", &ImText1[4], &ImText1[5], &ImNumber1[2], stretch()});
    row({&CSCmdBtn1[1], stretch()});
    row({&ImText1[6], stretch()});
}

// The page number is 0 while the boxes are being cleared, so the save inside DATA_GET does
// nothing. After that page 1 is read.
void SO_OPT_07::firstActivation() {
    DATA_CLA(0);
    currentPage_ = 0;
    DATA_GET(1.0);
}

bool SO_OPT_07::saveDocument() {
    // With no page loaded there is nothing to store. Answering true lets the first load go on, and
    // the empty boxes are not written as page 0.
    if (currentPage_ == 0) return true;
    return TaxOfficeDocument::saveDocument();
}

// The order matters: typed text is committed and saved while currentPage_ still names the old
// page. Going from page 1 to 2, the boxes are stored as page 1 before 2 is set and read. If the
// save fails, the page and its boxes stay as they are.
void SO_OPT_07::DATA_GET(double page) {
    commitEdits();
    if (!saveDocument()) return;
    currentPage_ = page;
    TaxOfficeDocument::DATA_GET();
}

// The pressed panel gets the highlight colour and the others the button colour. Pressing the page
// already shown saves it and reads it back.
void SO_OPT_07::Disp_PanelPage(int page) {
    HidePickList();
    for (auto& p : SSPanelPage) p.setBackColor(p.index() == page ? 0x80FF : 0x8000000F);
    DATA_GET(static_cast<double>(page));
}

std::vector<BlankBox> SO_OPT_07::blanksBeforePrint() {
    std::vector<BlankBox> blanks;
    // The page's own name: the survey prints the page on screen only.
    const std::string key = caption() + " " + PRINT_V7::FormatNumber(currentPage_, std::string_view("0")) + "頁";
    const TitlePageData t = ReadTitlePage();
    if (KELMAR::TrimBlanks(t.era).empty() || !t.year || *t.year == 0)
        blanks.push_back({key, NotEntered("年分（表題入力の価格時点）")});
    if (KELMAR::TrimBlanks(t.appraiserName).empty()) blanks.push_back({key, NotEntered("氏名（表題入力の評価員名）")});
    const char* const rows[] = {"最高住宅地", "最高商業地", "最高工業地"};
    for (int k = 0; k < 3; ++k) {
        // Row k uses text boxes 2k and 2k + 1 and number box k, so the commercial row, k = 1,
        // reads boxes 2 and 3 and number 1.
        const bool number = !KELMAR::TrimBlanks(ImText1[2 * k].text()).empty();
        const bool place = !KELMAR::TrimBlanks(ImText1[2 * k + 1].text()).empty();
        const bool ratio = ImNumber1[k].value() != 0;
        // A row left out whole is a land the district does not have; a row begun is named box by box.
        if (!number && !place && !ratio) continue;
        if (!number) blanks.push_back({key, NotEntered(std::string(rows[k]) + "の標準地番号")});
        if (!place) blanks.push_back({key, NotEntered(std::string(rows[k]) + "の所在")});
        // With a land number present, printPages prints a zero ratio as 0.0, so the message is
        // given that text. Without a number it is given none.
        if (!ratio) blanks.push_back({key, NotEntered(std::string(rows[k]) + "の借地権割合", number ? "0.0" : "")});
    }
    // Rows left out whole are passed over above, so a page with no land at all would go unreported
    // without this test.
    if (KELMAR::TrimBlanks(ImText1[0].text()).empty() && KELMAR::TrimBlanks(ImText1[2].text()).empty() &&
        KELMAR::TrimBlanks(ImText1[4].text()).empty())
        blanks.push_back({key, NotEntered("標準地番号")});
    return blanks;
}

void SO_OPT_07::printPages(int mode) {
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const char file[] = "OPT-07.crf";
    MduPrint_V7::Page page;
    if (!job.open(page, file)) return;
    PrintSheet s(page, file);
    // Built the same way as the key in blanksBeforePrint, so blanks found by either one are listed
    // under the same page name.
    s.key(caption() + " " + PRINT_V7::FormatNumber(currentPage_, std::string_view("0")) + "頁");
    s.font(470, 470);
    s.right(13800, 2450, SurveyYearLine(true), 6000);
    const TitlePageData t = ReadTitlePage();
    const std::string name = t.found ? t.appraiserName : std::string();
    s.font(QvGlobal::SjisByteLength(name) > 20 ? 260 : 360, 360);
    s.left(15500, 4150, 4000, name);
    for (int k = 1; k <= 3; ++k) {
        // The three rows stand at 5300, 6200 and 7100. Here k counts from 1, hence the k - 1 in
        // the box indexes.
        const long y = 5300 + 900L * (k - 1);
        const std::string number = ImText1[2 * (k - 1)].text();
        const std::string place = ImText1[2 * (k - 1) + 1].text();
        const double ratio = ImNumber1[k - 1].value();
        s.font(360, 360);
        // Up to 16 bytes, eight full-width characters, the number is placed directly. A longer one
        // goes to the form's own field B1 to B3.
        if (QvGlobal::SjisByteLength(number) <= 16)
            s.left(5500, y, 2800, number);
        else
            s.item("B" + std::to_string(k), number);
        // Same choice for the location, with the border at 42 bytes, and C1 to C3 for longer ones.
        if (QvGlobal::SjisByteLength(place) <= 42)
            s.left(9300, y, 7100, place);
        else
            s.item("C" + std::to_string(k), place);
        s.font(420, 420);
        // A zero ratio is written as 0.0 when the row has a land number, because the pattern
        // beside it has no fixed digit to show a zero.
        s.right(19000, y, ratio == 0 && !number.empty() ? "0.0" : PRINT_V7::FormatNumber(ratio, std::string_view("###.#")),
                2300);
    }
    s.item("A1", ImText1[6].text());
    job.close(page);
    job.end();
}

}  // namespace opinion
