// The provisional-value reports on paper: the ticked rows in grid order, the layout's number of
// lines a page, the header from the title page and the window, the H26 and H30 editions with their
// note.
#include <exception>

#include "core/base/general.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_text.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_02.h"
#include "opinion/document_lands.h"
#include "opinion/document_print.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {

std::string two(double v) { return PRINT_V7::FormatNumber(v, std::string_view("##")); }

}  // namespace

// Refills printRows_ from the ticks at every print, and vaSpread2 gets the same row numbers as
// text: ticks on rows 2 and 5 give {2, 5} and the lines "2" and "5". They are grid positions, not
// land numbers, so the grid must not be sorted between this call and printPages.
bool ProvisionalReport::readyToPrint() {
    auto& g = vaSpread1;
    vaSpread2.setMaxRows(0);
    printRows_.clear();
    const int last = g.DataRowCnt();
    for (int r = 1; r <= last; ++r)
        if (g.GetText(1, r) == "1") printRows_.push_back(r);
    vaSpread2.setMaxRows(static_cast<int>(printRows_.size()));
    for (std::size_t i = 0; i < printRows_.size(); ++i) vaSpread2.SetText(1, int(i + 1), std::to_string(printRows_[i]));
    // An empty selection must stop here. In printPages it would still count as (0 - 1) / lines + 1
    // = 1 page, since integer division drops the fraction, and a page with a header alone would
    // come out.
    if (printRows_.empty()) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return false;
    }
    return true;
}

// Collects what is blank and refuses nothing itself. The conditions mirror the choices printPages
// makes, so a header source changed there has to change here too.
std::vector<BlankBox> ProvisionalReport::blanksBeforePrint() {
    auto& g = vaSpread1;
    const TitlePageData title = ReadTitlePage();
    std::vector<BlankBox> blanks;
    auto head = [&](const std::string& what) { blanks.push_back({caption(), NotEntered(what)}); };
    auto blank = [](const std::string& t) { return KELMAR::TrimBlanks(t).empty(); };
    // The submission date is the document's own; the rest of the header comes from the title page.
    if (blank(ImText1[0].text()) || ImNumber1[0].value() == 0 || ImNumber1[1].value() == 0 || ImNumber1[2].value() == 0)
        head("提出日");
    // The typed number is missed only while Option2[1] is on; otherwise printPages puts the page
    // number in its place.
    if (Option2[1].value() && blank(ImText1[3].text())) head("整理番号");
    if (blank(title.appraiserNumber)) head(std::string(title.numberKind == 2 ? "登録番号" : "鑑定評価員番号") + "（表題入力）");
    if (blank(title.appraiserName)) head("氏名（表題入力の評価員名）");
    // One filled firm line is enough; the name is reported only when both are blank.
    if (blank(title.firm1) && blank(title.firm2)) head("鑑定業者名（表題入力の名称）");
    if (blank(title.phone)) head("電話番号（表題入力）");
    // The order of the tests matters: year is optional and is read only after it is known to hold
    // a value.
    if (blank(title.era) || !title.year || *title.year == 0) head("価格時点（表題入力）");
    if (Option1[1].value() ? blank(ImText1[1].text()) && blank(ImText1[2].text())
                           : blank(title.department1) && blank(title.department2))
        head(Option1[1].value() ? "宛先" : "宛先（表題入力の担当部署）");
    // The rows name what they leave blank themselves (the print check's rehearsal of the pages).
    return blanks;
}

// Works from printRows_, so readyToPrint has to run first. Every page repeats the whole header and
// then takes its slice of the rows; the layout record supplies the template, the number of lines
// and the positions.
void ProvisionalReport::printPages(int mode) {
    auto& g = vaSpread1;
    const std::vector<int>& rows = printRows_;
    const TitlePageData title = ReadTitlePage();
    // The marks are checked before a PDF file is asked for.
    DocumentPrintJob job;
    if (!job.begin(mode, *this)) return;
    const int style = layoutIndex();
    // The index of the Option3 button is used directly on the vector, so the layouts must stand in
    // the same order as the buttons.
    const ProvisionalTraits::Layout& L = traits().layouts[static_cast<std::size_t>(style)];
    const bool tenLines = L.lines == 10;
    const bool edition = L.edition != 0;
    // Picks between the two header heights: with bandA the caption of the number lies at 4950,
    // without it at 3550.
    auto Y = [&](long a, long b) { return L.bandA ? a : b; };
    const bool allDecimals = !Option5[0].value();
    // Rounds up without an empty last page: with ten lines, 10 rows give 9 / 10 + 1 = 1 page and
    // 11 rows give 10 / 10 + 1 = 2.
    const int pages = (static_cast<int>(rows.size()) - 1) / L.lines + 1;
    try {
        for (int p = 1; p <= pages; ++p) {
            MduPrint_V7::Page page;
            // A page that does not open ends the run, but job.end below is still reached.
            if (!job.open(page, L.file)) break;
            PrintSheet s(page, L.file);
            s.key({});  // the header is the document's; each row names its land
            s.font(360, 360);
            // A typed number is the same on all pages of the run; the page number counts from 1.
            const std::string no = Option2[1].value() ? ImText1[3].text() : PRINT_V7::FormatNumber(p, std::string_view("###"));
            s.right(19500, tenLines ? 1600 : L.bandA ? 1900 : 800, no, 2000);
            std::string noteDate;
            if (title.found) {
                s.font(353, 353, "ＭＳ 明朝");
                if (title.numberKind == 0 || title.numberKind == 1)
                    s.left(2200, Y(4950, 3550), 2500, "鑑定評価員番号");
                else if (title.numberKind == 2)
                    s.spread(2200, Y(4950, 3550), 2400, "登録番号");
                MduPrint_V7::SetDefaultPageFont(page);
                // More than 28 Shift-JIS bytes, that is 14 full-width characters, takes the
                // narrower setting of 340 to fit the box.
                auto sized = [&](long y, const std::string& t) {
                    s.font(QvGlobal::SjisByteLength(t) > 28 ? 340 : 360, 360);
                    s.left(5000, y, 5000, t);
                };
                sized(Y(4900, 3500), title.appraiserNumber);
                sized(Y(5900, 4500), title.appraiserName);
                s.font(360, 360);
                // Two firm lines straddle the place of a single one: 4700 and 5100 around 4900 in
                // the bandA layouts.
                if (!KELMAR::TrimBlanks(title.firm2).empty()) {
                    s.left(13800, Y(4700, 3300), 6000, title.firm1);
                    s.left(13800, Y(5100, 3700), 6000, title.firm2);
                } else {
                    s.left(13800, Y(4900, 3500), 6000, title.firm1);
                }
                s.left(13800, Y(5900, 4500), 6000, title.phone);
                if (!edition) s.left(10900, Y(8700, 6600), 1000, title.era);
                const bool typed = Option1[1].value();
                const std::string d1 = KELMAR::TrimBlanks(typed ? ImText1[1].text() : title.department1);
                const std::string d2 = KELMAR::TrimBlanks(typed ? ImText1[2].text() : title.department2);
                const long base = Y(27000, 27500);
                // The first department line moves up by 400 when a second one stands at the base
                // line, and by 200 when it is alone.
                s.left(14300, d2.empty() ? base - 200 : base - 400, 5500, d1);
                s.left(14300, base, 5500, d2);
                if (title.year) {
                    const std::string year = KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(*title.year).value_or(0), "##");
                    if (edition) {
                        s.visible("Label23", true);
                        s.font(310, 310);
                        s.text(10000, 8730, 3000, 2, year + "･1･1", 3000);
                        // The date for the note: era 令和 and year text 6 give 令和6年1月1日. It stays
                        // empty when the title page is not found or has no year.
                        noteDate = title.era + year + "年1月1日";
                        if (L.edition == 26) MduPrint_V7::DrawLine(page, 10500, 9100, 12000, 9100);
                        s.font(360, 360);
                    } else {
                        s.right(12900, Y(8700, 6600), year + ".1.1", 1900);
                    }
                }
            }
            s.font(360, 360);
            s.left(14900, Y(4000, 2600), 1000, ImText1[0].text());
            s.right(16300, Y(4000, 2600), KELMAR::FormatEraYear(static_cast<std::int32_t>(ImNumber1[0].value()), "##"), 800);
            s.right(17400, Y(4000, 2600), two(ImNumber1[1].value()), 600);
            s.right(18500, Y(4000, 2600), two(ImNumber1[2].value()), 600);
            if (edition && *traits().note) {
                s.item("Label9", "備考\n\n(鑑定評価額)");
                std::string note = traits().note;
                // Every note that is not empty must contain {date}. Without it find returns npos,
                // replace throws std::out_of_range, and the print ends in the message below.
                note.replace(note.find("{date}"), 6, noteDate);
                s.item("Label12", note);
                s.visible("Label15", false);
                if (L.edition == 26) {
                    MduPrint_V7::DrawLine(page, 17000, 9100, 19700, 9100);
                    if (traits().general) {
                        MduPrint_V7::DrawLine(page, 7100, 25100, 12400, 25100);
                        MduPrint_V7::DrawLine(page, 7200, 25500, 8800, 25500);
                        MduPrint_V7::DrawLine(page, 16800, 25500, 19500, 25500);
                        MduPrint_V7::DrawLine(page, 2000, 25900, 10500, 25900);
                    } else {
                        MduPrint_V7::DrawLine(page, 13000, 24850, 16600, 24850);
                        MduPrint_V7::DrawLine(page, 13800, 25200, 15400, 25200);
                    }
                }
            }
            for (int k = 1; k <= L.lines; ++k) {
                const std::size_t n = static_cast<std::size_t>(L.lines * (p - 1) + k);
                if (n > rows.size()) break;
                const int r = rows[n - 1];
                const long y = L.y0 + static_cast<long>(L.pitch) * (k - 1);
                const std::string K = std::to_string(k);
                s.font(360, 360);
                const std::string number = g.GetText(2, r);
                // Set before the values of the line, so that what is reported about them names
                // this land and not the one before.
                s.key(number);
                // Up to 14 bytes, seven full-width characters, the number is drawn at a computed
                // place; a longer one goes into the template's own field.
                if (QvGlobal::SjisByteLength(number) <= 14)
                    s.value("標準地番号", 2200, y, 2500, 1, number, 2500);
                else
                    s.item("A" + K, number);
                const std::string place = g.GetText(3, r);
                // The narrower characters have to be set on the field before its text is filled in
                // below.
                if (QvGlobal::SjisByteLength(place) > 64) {
                    auto o = MduPrint_V7::CrObjects(page, "B" + K);
                    o.ZenFontWidth(280);
                    o.HanFontWidth(140);
                }
                s.item("B" + K, place);
                const std::string address = g.GetText(8, r);
                if (QvGlobal::SjisByteLength(address) > 64) {
                    auto o = MduPrint_V7::CrObjects(page, "BB" + K);
                    o.ZenFontWidth(260);
                    o.HanFontWidth(130);
                }
                s.item("BB" + K, address);
                if (L.lines == 6) s.item("BBB" + K, g.GetText(userColumn(), r));
                s.font(500, 450);
                const double amount = LeadingAmount(g.GetText(4, r));
                const std::string a = KELMAR::FormatOneDecimal(amount, allDecimals ? -1 : 0);
                // An amount of zero prints as nothing, unlike the ratio below, which prints 0.
                s.value("概報評価額", 0, y, 13200, 2, amount != 0 ? a : std::string(), 2600);
                const double ratio = LeadingAmount(g.GetText(5, r));
                const std::string kind = g.GetText(7, r);
                const char* source = kind == "Ａ" ? traits().leaseholdA : kind == "Ｉ" ? traits().leaseholdI : "";
                // An expected ratio zero or empty prints 0. The check names it only for a land whose
                // report pages give it one (評価 Ａ or Ｉ outside the golf-course report): no golf-course
                // or prospective residential land is asked for a ratio.
                s.value("見込借地権割合", 0, y, 15900, 2,
                        ratio == 0 ? "0" : PRINT_V7::FormatNumber(ratio, std::string_view("##0.#")), 2500, *source != 0);
                if (traits().general) {
                    const std::string remark = g.GetText(9, r);
                    // With Option4[1] on, the remark text is what prints, even if empty. Otherwise
                    // a short remark in column 9 wins over the tick in column 6, which prints 標準価格
                    // only where there is no remark.
                    if (Option4[1].value()) {
                        s.text(17200, y, 3000, 1, remark, 3000, s.depthTo("C" + K, y));
                    } else if (!remark.empty()) {
                        s.item("C" + K, remark);
                    } else if (g.GetText(6, r) == "1") {
                        s.font(360, 360);
                        s.left(17200, y, 3000, "標準価格");
                    }
                } else {
                    // In the other two windows column 6 holds text, not a tick, and prints as it
                    // stands.
                    s.item("C" + K, g.GetText(6, r));
                }
            }
            job.close(page);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("印刷できません。\n" + forms::errorWords(e), forms::vbExclamation);
    }
    // Outside the try block, so the job is ended after a failed page as well.
    job.end();
}

}  // namespace opinion
