// The price list on paper: the ticked rows on the chosen form, the reference row of the highest
// standard residential land in the last slot of every page when it is ticked, sheet 1 (prices and
// indexes) and, on the two-sheet forms, sheet 2 (the site data) of every page.
#include <exception>

#include "core/base/general.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_03.h"
#include "opinion/document_lands.h"
#include "opinion/document_print.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace opinion {

namespace {

// Slot k of a page is drawn at y0 + pitch * (k - 1): slot 3 of a form with y0 5350 and pitch 1400
// lies at 8150. shift moves the price columns of sheet 1 to the right.
struct PriceForm {
    const char* sheet1;
    const char* sheet2;  // nullptr: one sheet
    int rows, y0, pitch, shift;
};
// The heading of the appraiser's number, in 明朝: larger than the column headings beside it.
constexpr int kHeadingSize = 353;

// The position in this table is the value of formIndex(), so the entries cannot be reordered.
// printPages also tests those numbers directly: 1 to 3 are the one-sheet forms, and 4 shares both
// templates with 0 and hides what it does not use.
const PriceForm kForms[] = {
    {"OPT-03-1.crf", "OPT-03-2.crf", 15, 5200, 1000, 0},    {"OPT-03-3.crf", nullptr, 15, 5200, 1000, 1200},
    {"OPT-03-3.crf", nullptr, 15, 5200, 1000, 1200},        {"OPT-03-3.crf", nullptr, 15, 5200, 1000, 1200},
    {"OPT-03-1.crf", "OPT-03-2.crf", 15, 5200, 1000, 0},    {"OPT-03-4.crf", "OPT-03-5.crf", 10, 5350, 1400, 0},
    {"OPT-03-6.crf", "OPT-03-7.crf", 10, 5350, 1400, 0},
};

// Indexed by cityKind and joined to the city's name on the one-sheet forms. It has no entry for 5
// or -1, so the caller checks for 0 to 4 before it reads here.
const char* const kCityKinds[] = {"市", "区", "町", "村", "署"};

// The length limits below count Shift_JIS bytes, in which a kanji takes two: a limit of 12 admits
// six kanji or twelve half-width characters.
long bytes(const std::string& t) { return QvGlobal::SjisByteLength(t); }

}  // namespace

// Collects the ticked rows into printRows_, which printPages later reads without looking at the
// ticks again. With nothing ticked it tells the user and returns false.
bool SO_OPT_03::readyToPrint() {
    auto& g = list();
    vaSpread2.setMaxRows(0);
    printRows_.clear();
    const int last = g.DataRowCnt();
    for (int r = 1; r <= last; ++r)
        if (ticked(r)) printRows_.push_back(r);
    vaSpread2.setMaxRows(static_cast<int>(printRows_.size()));
    // The list counts from 0 and the grid from 1, hence i + 1. What is stored is the land's row
    // number in the main grid, as text.
    for (std::size_t i = 0; i < printRows_.size(); ++i) vaSpread2.SetText(1, int(i + 1), std::to_string(printRows_[i]));
    if (printRows_.empty()) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return false;
    }
    return true;
}

std::vector<BlankBox> SO_OPT_03::blanksBeforePrint() {
    // The pages name what they leave blank (the print check's rehearsal of them); the departments
    // are blank only when both lines are.
    std::vector<BlankBox> blanks;
    const int F = formIndex();
    const TitlePageData title = ReadTitlePage();
    // Only forms 1 to 3 print the two department lines, so the others are not asked for them. The
    // lines are trimmed first, so one made of blanks counts as empty.
    if (F >= 1 && F <= 3 && KELMAR::TrimBlanks(title.department1).empty() && KELMAR::TrimBlanks(title.department2).empty())
        blanks.push_back({caption(), NotEntered("担当部署（表題入力）")});
    return blanks;
}

void SO_OPT_03::printPages(int mode) {
    const std::vector<int>& rows = printRows_;
    // The marks are checked before a PDF file is asked for.
    DocumentPrintJob job;
    // A job that does not begin leaves here, before anything is drawn and without reaching
    // job.end() at the bottom.
    if (!job.begin(mode, *this)) return;
    const std::string indexPattern = Option5[1].value() ? "###,###,###,##0.00" : Option5[2].value() ? "###,###,###,##0.0" : "###,###,###.#";
    const TitlePageData title = ReadTitlePage();
    std::string priceDate;
    // Without a title page the date stays empty. With one but no year, the era is printed alone.
    if (title.found) {
        priceDate = title.era + "  ";
        if (title.year) priceDate += PRINT_V7::FormatNumber(*title.year, std::string_view("##"));
    }
    const int F = formIndex();
    const PriceForm& form = kForms[F];
    const bool oneSheet = form.sheet2 == nullptr;
    const bool withReference = text(1, 1, 1) == "1";
    const int d = form.rows;
    // The reference row takes the last slot of each page, so a form of 15 slots then carries 14
    // ticked rows.
    const int u = withReference ? d - 1 : d;
    const int n = static_cast<int>(rows.size());
    // Division rounded up, for n of at least 1: with 14 rows a page, 28 lands give 27 / 14 + 1 = 2
    // pages and 29 give 28 / 14 + 1 = 3.
    const int pages = (n - 1) / u + 1;
    const int flag = Option6[0].value() ? 0 : -1;
    const std::string margin = ImText1[3].text();
    const bool ratioPlusMinus = Option3[1].value();

    // The chosen city kind: the first of 市, 区, 町, 村 (i), or 4 署, or 5 none; -1 when none is chosen.
    int cityKind = -1;
    for (int i = 0; i <= 5 && cityKind < 0; ++i)
        if (Option1[i].value()) cityKind = i;

    // Draws the city's name and its kind. The three x positions differ between the sheets: kindX
    // is for the printed list of kinds, boxX for the frame around the chosen one and officeX for 署
    // alone. With cityKind at -1 only the name is drawn.
    auto cityAndKind = [&](PrintSheet& s, long x, long y, long kindX, long boxX, long officeX) {
        const std::string city = ImText1[0].text();
        // A name of more than 10 bytes, five kanji, gets a narrower face at the same height to
        // stay in its 2200 wide box.
        s.font(bytes(city) > 10 ? 220 : 360, 360);
        s.value("市区町村名", x, y, 2200, 1, city, 2200);
        if (cityKind >= 0 && cityKind <= 3) {
            s.font(315, 315, "ＭＳ 明朝");
            s.left(kindX, y, 3000, "市・区・町・村");
            MduPrint_V7::SetDefaultPageFont(s.page());
            // The four kinds stand 630 apart and the frame is 500 wide. For 町 (cityKind 2) with
            // boxX 26200 it runs from 27460 to 27960.
            MduPrint_V7::DrawRectangle(s.page(), boxX + 630L * cityKind, y - 100, boxX + 500 + 630L * cityKind, y + 400);
        } else if (cityKind == 4) {
            s.font(315, 315, "ＭＳ 明朝");
            s.left(officeX, y, 3150, "署");
            MduPrint_V7::SetDefaultPageFont(s.page());
        } else if (cityKind == 5) {
            // The list is printed without a frame, as none of its four kinds was chosen.
            s.font(315, 315, "ＭＳ 明朝");
            s.left(kindX, y, 3000, "市・区・町・村");
            MduPrint_V7::SetDefaultPageFont(s.page());
        }
    };
    // The era and the three figures go under one name, so they count as parts of the same date.
    // The figures are placed by their right-hand edges, which the caller gives because the forms
    // differ.
    auto submission = [&](PrintSheet& s, long y, long yearEdge, long monthEdge, long dayEdge) {
        s.font(360, 360);
        const char* const date = "提出日（作成日）";
        s.value(date, 22800, y, 1000, 1, ImText1[1].text(), 1000);
        s.value(date, 0, y, yearEdge, 2, KELMAR::FormatEraYear(static_cast<std::int32_t>(ImNumber1[0].value()), "##"), 800);
        s.value(date, 0, y, monthEdge, 2, PRINT_V7::FormatNumber(ImNumber1[1].value(), std::string_view("##")), 600);
        s.value(date, 0, y, dayEdge, 2, PRINT_V7::FormatNumber(ImNumber1[2].value(), std::string_view("##")), 600);
    };
    auto marginNote = [&](PrintSheet& s) {
        s.font(315, 315, "ＭＳ 明朝");
        s.left(2000, F == 5 || F == 6 ? 19500 : 20000, 20000, margin);
        MduPrint_V7::SetDefaultPageFont(s.page());
    };

    // One row of sheet 1 (table R1) from grid gi, row r, at height y.
    auto rowSheet1 = [&](PrintSheet& s, int gi, int r, long y, const std::string& K) {
        const bool f6 = F == 6;
        // The one-sheet forms have their price columns 1200 further right: this year's price ends
        // at 17000 there and at 15800 on the others.
        const int sh = f6 ? 0 : form.shift;
        // gi is 0 for the ticked lands and 1 for the reference row, whose grid ends at kRefCols.
        // Reading goes through cell and value so that a column past that end yields an empty text
        // or 0.
        auto cell = [&](int c) { return gi == 1 && c > kRefCols ? std::string() : text(gi, c, r); };
        auto value = [&](int c) { return gi == 1 && c > kRefCols ? 0.0 : num(gi, c, r); };
        // The reference row has no columns past kRefCols: what they would give prints empty, as
        // the row holds nothing to enter there.
        auto item = [&](const std::string& name, int c, const std::string& t) {
            if (!(gi == 1 && c > kRefCols)) s.item(name, t);
        };
        // Column 27, when filled, takes the place of the number in column 4. Sheet 2 makes the
        // same choice, so a land carries the same number on both sheets.
        const std::string number = cell(27).empty() ? cell(4) : cell(27);
        s.key(gi == 1 ? "最高標準宅地" : number);
        s.font(300, 320);
        item("A" + K, f6 ? 32 : 2, cell(f6 ? 32 : 2));
        const std::string appraiser = cell(3);
        // The column can hold this title of six kanji instead of a number, and it needs a narrower
        // face. The usual size is set again right after it is drawn.
        if (appraiser == "最高標準宅地") s.font(240, 320);
        // Each text keeps clear of its column's rules (the next column's text starts at the box's end).
        s.value(AppraiserNumberKind == 2 ? "登録番号" : "鑑定評価員番号", f6 ? 2500 : 3100, y, f6 ? 1300 : 1800, 1, appraiser,
                f6 ? 1200 : 1600);
        s.font(300, 320);
        // Up to 12 bytes the number is drawn straight onto the page. A longer one goes into the
        // template's own field C of the slot.
        if (bytes(number) <= 12) s.value("標準地番号", f6 ? 3800 : 4800, y, f6 ? 1100 : 1900, 1, number, f6 ? 1100 : 1900);
        else s.item("C" + K, number);
        // Location.
        const std::string printPlace = cell(28);
        // The one-sheet forms print a single text, column 28 or else column 5. The address in
        // column 25 does not appear on them.
        if (F >= 1 && F <= 3) {
            s.item("DDD" + K, printPlace.empty() ? cell(5) : printPlace);
        } else if (!printPlace.empty()) {
            s.item("D" + K, printPlace);
        } else {
            const std::string place = cell(5), address = cell(25);
            // On form 6 either text over 40 bytes joins the two in field DDD. On forms 0, 4 and 5
            // the address alone decides: at 32 bytes it goes to DDD with the place, at 30 the two
            // stay apart in D and DD.
            const bool twoLines = f6 ? bytes(place) > 40 || bytes(address) > 40 : bytes(address) > 30;
            const std::string item = twoLines ? "DDD" + K : "D" + K;
            // The smaller face is set on the very field that will take the place, so item must be
            // settled first and has to stay the same in the lines below.
            if (bytes(place) > 60) {
                auto o = MduPrint_V7::CrObjects(s.page(), item);
                o.ZenFontWidth(240);
                o.ZenFontHeight(240);
                o.HanFontWidth(f6 ? 95 : 100);
                o.DefaultPitch(false);
                o.LinePitch(240);
            }
            if (twoLines) {
                // An empty place is left out together with its line break, so that the address
                // does not start on the second line.
                s.item(item, place.empty() ? address : place + "\n" + address);
            } else {
                s.item("D" + K, place);
                s.item("DD" + K, address);
            }
        }
        const std::string user = cell(29).empty() ? cell(6) : cell(29);
        // Three steps by length: up to 12 bytes drawn directly, 13 to 24 in field E with the
        // template's own face, and above 24 in E with a smaller one.
        if (bytes(user) <= 12) {
            s.value("利用者名", f6 ? 8500 : 11100, y, f6 ? 1400 : 1900, 1, user, f6 ? 1400 : 1900);
        } else {
            if (bytes(user) > 24) {
                auto o = MduPrint_V7::CrObjects(s.page(), "E" + K);
                o.ZenFontWidth(200);
                o.ZenFontHeight(200);
                o.HanFontWidth(100);
                o.DefaultPitch(false);
                o.LinePitch(240);
            }
            s.item("E" + K, user);
        }
        if (f6) {
            s.item("G" + K, KELMAR::TrimBlanks(cell(7)));
            item("J" + K, 33, cell(33));
            item("K" + K, 34, cell(34));
        } else {
            s.item("G" + K, cell(7));
            // Form 6 does not pass here, so its prices and ratio keep the 300 by 320 face until
            // the size is set again before field I.
            s.font(320, 320);
        }
        // Figures of 0 print nothing (the check names them); the ratio "±表示" prints 0.0 beside a price.
        auto price = [&](int c) { return value(c) != 0 ? KELMAR::FormatOneDecimal(value(c), static_cast<std::int16_t>(flag)) : std::string(); };
        auto index = [&](int c) { return value(c) != 0 ? PRINT_V7::FormatNumber(value(c), std::string_view(indexPattern)) : std::string(); };
        s.value("土地価格本年", 0, y, 15800 + sh, 2, price(8), 1500);
        s.value("土地価格前年", 0, y, (f6 ? 17500 : 17400) + sh, 2, price(9), 1500);
        std::string ratio;
        // The two styles differ for an unchanged price. With 1000 last year and a ratio of 0, the
        // ± style prints 0.0 and the other nothing. Without a price for last year the ± style
        // prints nothing.
        if (ratioPlusMinus) {
            if (value(9) != 0) {
                ratio = PRINT_V7::FormatPattern(value(10), "0.0");
            }
        } else if (value(10) != 0) {
            ratio = PRINT_V7::FormatNumber(value(10), std::string_view("##0.0"));
        }
        s.value("対前年比", 0, y, 19000 + sh, 2, ratio, 1500);
        s.value("指数（本年）", 0, y, (f6 ? 20000 : 20300) + sh, 2, index(11), 1200);
        s.value("指数（前年）", 0, y, (f6 ? 21000 : 21600) + sh, 2, index(12), 1000);
        s.item("H" + K, price(13));
        s.font(320, 320);
        s.item("I" + K, index(14));
        // A leasehold ratio zero or empty prints 0, on every land's row. Golf-course and prospective
        // residential lands have no report page that gives them one: the check asks them for neither
        // ratio.
        const int kind = static_cast<int>(value(24));
        const bool asked = kind != 5 && kind != 6;
        if (!(F >= 1 && F <= 3)) {
            const double lease = value(15);
            // The last argument tells the check whether the ratio is expected. For kinds 5 and 6
            // the figure is still printed, but it is not asked for.
            s.value("借地権割合", 0, y, f6 ? 24600 : 25400, 2, lease == 0 ? "0" : PRINT_V7::FormatNumber(lease, std::string_view("##0.#")),
                    1200, asked);
        }
        // Last year's ratio is printed as the text in column 35, so an empty one stays empty,
        // unlike this year's, which becomes 0.
        if (f6 && gi == 0) {
            if (asked) s.value("借地権割合（前年）", 0, y, 26000, 2, cell(35), 1300);
            else s.right(26000, y, cell(35), 1300);
        }
        s.item("F" + K, cell(30));
    };
    // One row of sheet 2 (table R2).
    auto rowSheet2 = [&](PrintSheet& s, int gi, int r, long y, const std::string& K) {
        auto cell = [&](int c) { return gi == 1 && c > kRefCols ? std::string() : text(gi, c, r); };
        s.key(gi == 1 ? "最高標準宅地" : cell(27).empty() ? cell(4) : cell(27));
        s.font(300, 300);
        // The same column of the form shows either the area or a free text, and its three heading
        // lines follow that choice. Each row writes the headings again with the same words.
        if (!Check1[1].checked()) {
            s.item("Men1", "標準地");
            s.item("Men2", "の地積");
            s.item("Men3", "(㎡)");
            const double area = num(gi, 16, r);
            const std::string a = area != 0 ? PRINT_V7::FormatNumber(area, std::string_view("###,###,##0.00")) : std::string();
            const MduPrint_V7::DrawnValue what{"2枚目の標準地の地積", false,
                                               "標準宅地調書(対象地の画地条件)より読込で標準地登録の地積を取り込めます"};
            if (F == 6) {
                s.value(what, 0, y, 2800, 2, a, 1500);
            } else {
                // From 1,000,000.00 upwards the figure has one more group of digits, so it gets a
                // narrower face to fit the same 1900.
                s.font(area > 999999.99 ? 240 : 320, 350);
                s.value(what, 0, y, F == 5 ? 3700 : 4200, 2, a, 1900);
                s.font(300, 300);
            }
        } else {
            // Only half-width blanks at the end are dropped. Leading ones stay, as they may place
            // the text in its field.
            std::string t = cell(31);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            s.item("J" + K, t);
            s.item("Men1", "標準地の");
            s.item("Men2", "地積等");
            s.item("Men3", "(ｍ：㎡)");
        }
        const char* const letters[] = {"B", "C", "D", "E", "F", "G", "H"};
        // Fields B to H take columns 17 to 23 in order, so E, the fourth, shows column 20.
        for (int i = 0; i < 7; ++i) s.item(letters[i] + K, cell(17 + i));
        s.item("I" + K, cell(27).empty() ? cell(4) : cell(27));
        if (!(gi == 1 && F == 6)) s.item("A" + K, cell(F == 6 ? 32 : 2));
    };

    try {
        for (int p = 1; p <= pages; ++p) {
            // Sheet 1.
            MduPrint_V7::Page page;
            if (!job.open(page, form.sheet1)) break;
            {
                // The sheet object lives in a block of its own, so it is gone before job.close()
                // takes the page it draws on.
                PrintSheet s(page, form.sheet1);
                s.key({});  // the header is the document's; each row names its land
                if (oneSheet) {
                    s.font(360, 360);
                    s.right(28000, 2400, PRINT_V7::FormatNumber(p, std::string_view("###")) + "頁", 2000);
                    s.font(kHeadingSize, kHeadingSize, "ＭＳ 明朝");
                    if (AppraiserNumberKind == 1) {
                        s.spread(3100, 3300, 1500, " 評価員 ");
                        s.spread(3100, 4100, 1500, " 番　号 ");
                    } else if (AppraiserNumberKind == 2) {
                        // A heading of one line sits at 3600, between the 3300 and 4100 of the
                        // two-line one. Any other kind leaves the heading out.
                        s.spread(3100, 3600, 1500, "登録番号");
                    }
                    MduPrint_V7::SetDefaultPageFont(page);
                    s.font(430, 430, "ＭＳ 明朝");
                    s.value("価格時点（表題入力）", 0, 1300, 10800, 2, priceDate, 4000);
                    // Indexed by the form number. Only forms 1 to 3 come here, so the empty first
                    // entry just keeps the numbers in step.
                    const char* const groups[] = {"", "（宅　地）", "（大規模工場）", "（ゴルフ場）"};
                    s.left(17500, 1300, 5000, groups[F]);
                    s.font(360, 360);
                    const std::string city = KELMAR::TrimBlanks(ImText1[0].text());
                    // The kind is joined to the name, so 千代田 with kind 1 prints 千代田区. Without a
                    // name nothing is printed, not even the kind.
                    s.value("市区町村名", 2000, 2300, 2200, 1,
                            city.empty() ? city : city + (cityKind >= 0 && cityKind <= 4 ? kCityKinds[cityKind] : ""), 2200);
                    submission(s, 1200, 24400, 25600, 26700);
                    s.left(22800, 1600, 10000, title.department1);
                    s.left(22800, 2000, 10000, title.department2);
                } else {
                    if (Check1[3].checked()) s.visible("Label36", false);
                    if (F != 6) {
                        if (!Check1[2].checked()) s.item("様式", F == 5 ? "(様式９－28－１－Ａ４標準)" : "(資９－28－１－Ａ４標準)");
                        s.font(kHeadingSize, kHeadingSize, "ＭＳ 明朝");
                        if (AppraiserNumberKind == 1) {
                            s.spread(3100, 3300, 1500, "鑑定評価");
                            s.spread(3100, 4100, 1500, "員番号");
                        } else if (AppraiserNumberKind == 2) {
                            s.spread(3100, 3600, 1500, "登録番号");
                        }
                        MduPrint_V7::SetDefaultPageFont(page);
                    }
                    s.font(430, 430);
                    s.value("価格時点（表題入力）", 0, 1300, 12500, 2, priceDate, 4000);
                    // Form 0 also prints the submission date on this sheet, at height 2000, so its
                    // city moves up to 1300.
                    const long Y = F == 0 ? 1300 : 2000;
                    if (F == 4)
                        for (const char* item : {"Line34", "Line36", "Line37", "Line38", "Label4", "Label37", "Label38", "Label39"})
                            s.visible(item, false);
                    if (F == 0) s.visible("Line39", false);
                    if (F != 6) cityAndKind(s, 24000, Y, 26300, 26200, 26100);
                    if (F == 0) submission(s, 2000, 24300, 25500, 26600);
                    s.item("鑑定評価員名", ImText1[2].text());
                }
                for (int k = 1; k <= u; ++k) {
                    // The number of the land over all pages: with 14 rows a page, slot 1 of page 2
                    // is land 15. The last page stops when the lands run out and leaves its other
                    // slots empty.
                    const int j = u * (p - 1) + k;
                    if (j > n) break;
                    rowSheet1(s, 0, rows[static_cast<std::size_t>(j - 1)], form.y0 + form.pitch * (k - 1), std::to_string(k));
                }
                // The slot is fixed at d, whatever the number of lands on the page, so on a form
                // of 15 slots it stays at 5200 + 14 * 1000 = 19200.
                if (withReference) rowSheet1(s, 1, 1, form.y0 + form.pitch * (d - 1), std::to_string(d));
                s.visible("BoxMAX", withReference);
                marginNote(s);
            }
            job.close(page);
            if (oneSheet) continue;
            // Sheet 2.
            MduPrint_V7::Page page2;
            // If this template cannot be opened the loop ends, but sheet 1 of the same page has
            // already been handed to the job.
            if (!job.open(page2, form.sheet2)) break;
            {
                PrintSheet s(page2, form.sheet2);
                s.key({});  // the header is the document's; each row names its land
                if (F != 6 && !Check1[2].checked()) s.item("様式", "(資９－28－２－Ａ４標準)");
                s.font(430, 430);
                s.value("価格時点（表題入力）", 0, 1300, 12500, 2, priceDate, 4000);
                if (F != 6) cityAndKind(s, 2300, 2100, 4700, 4600, 4700);
                if (F == 4)
                    for (const char* item : {"Line30", "Line31", "Line32"}) s.visible(item, false);
                submission(s, F == 6 ? 2300 : 2000, 24300, 25500, 26600);
                s.font(300, 300);
                for (int k = 1; k <= u; ++k) {
                    const int j = u * (p - 1) + k;
                    if (j > n) break;
                    rowSheet2(s, 0, rows[static_cast<std::size_t>(j - 1)], form.y0 + form.pitch * (k - 1) - 100, std::to_string(k));
                }
                if (withReference) rowSheet2(s, 1, 1, form.y0 + form.pitch * (d - 1), std::to_string(d));
                s.visible("BoxMAX", withReference);
                marginNote(s);
            }
            job.close(page2);
        }
    } catch (const std::exception& e) {
        // The handler stands outside the page loop: the first failure ends the printing with one
        // message instead of one for each remaining page.
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    // A template missing part-way ends the job with the pages so far: it never stays open.
    job.end();
}

}  // namespace opinion
