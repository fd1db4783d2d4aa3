/*
 * Prints a list of titled sentences on A4 pages. The rows are first laid out completely into pages
 * of positioned lines, then drawn page by page through the print engine. Layout and drawing share
 * the measures below, so a changed font size or margin affects both the wrapping and the page
 * breaks.
 */
#include "masters/sentence_print.h"

#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/report/page.h"
#include "platform/text/cp932.h"

namespace masters {

namespace {

// A4 portrait, hundredths of a millimetre.
constexpr long kLeft = 1500;
constexpr long kWidth = 18000;
constexpr long kTop = 1500;
constexpr long kBottom = 28000;
constexpr int kTextSize = 330;
constexpr long kIndent = 400;
constexpr long kLinePitch = 520;
constexpr long kTitlePitch = 620;
constexpr long kGap = 350;
// Shift-JIS bytes of one sentence line: a half-width character is half the glyph size wide.
constexpr int kLineBytes = static_cast<int>((kWidth - kIndent) / (kTextSize / 2)) & ~1;

// y is an absolute position on the page; text stays empty for a Rule.
struct Line {
    enum Kind { Title, Text, Rule } kind;
    long y;
    std::string text;
};

// Starts with one page, so an empty list still prints a sheet with its heading. The body begins at
// 1500 + 900 = 2400, below the heading line drawn at 2100.
std::vector<std::vector<Line>> layOut(const std::vector<SentencePrintRow>& rows) {
    std::vector<std::vector<Line>> pages(1);
    long y = kTop + 900;
    // Starts a new page when the next item would pass the bottom margin.
    auto room = [&](long height) {
        if (y + height <= kBottom) return;
        pages.emplace_back();
        y = kTop + 900;
    };
    for (const auto& r : rows) {
        // Asks for the title and one text line together, 620 + 520 = 1140, so a title is not left
        // alone at the foot of a page.
        room(kTitlePitch + kLinePitch);
        pages.back().push_back({Line::Title, y, "【" + r.title + "】"});
        y += kTitlePitch;
        // The width comes to 17600 / 165 = 106 Shift-JIS bytes, or 53 full-width characters.
        for (const auto& l : wrapSentenceLines(r.text, kLineBytes)) {
            room(kLinePitch);
            pages.back().push_back({Line::Text, y, l});
            y += kLinePitch;
        }
        y += kGap / 2;
        // Near the foot the separating line is dropped instead of being drawn in the margin or
        // carried to the next page.
        if (y <= kBottom) pages.back().push_back({Line::Rule, y, {}});
        y += kGap;
    }
    return pages;
}

}  // namespace

// Splits at line ends, then cuts each paragraph to the byte width. Blank lines within the text are
// kept, a final line end adds none, and an empty text gives one empty line.
std::vector<std::string> wrapSentenceLines(const std::string& text, int bytes) {
    std::vector<std::string> out;
    std::string paragraph;
    auto flush = [&] {
        std::string rest = paragraph;
        if (rest.empty()) out.emplace_back();
        while (!rest.empty()) {
            std::string part = text::sjisLeft(rest, static_cast<std::size_t>(bytes));
            // When not even the first character fits, one is taken anyway; otherwise the loop
            // would not advance.
            if (part.empty()) part = rest.substr(0, text::utf8CharLength(rest, 0));
            out.push_back(part);
            // The width is counted in Shift-JIS but the erasing in UTF-8 bytes, so `part` must be
            // an exact prefix of `rest`.
            rest.erase(0, part.size());
        }
        paragraph.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
        } else {
            paragraph.push_back(c);
        }
    }
    if (!paragraph.empty() || out.empty()) flush();
    return out;
}

int printSentences(const std::string& key, const std::vector<SentencePrintRow>& rows, int mode, int quiet) {
    // Laid out before anything is drawn, because every page shows the total, as in "1 / 3".
    const auto pages = layOut(rows);
    MduPrint_V7::printGlobals().PrintPageCount = 0;
    const std::string font = "ＭＳ 明朝";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙.crf"), mode, bx, by, 0, 0, true, true, "", 0, 0);
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::SetPageFont(page, 420, 420, font, 1);
        MduPrint_V7::DrawTextInBox(page, kLeft, kTop, kWidth, 0, 1, "文章一覧　" + key);
        MduPrint_V7::SetPageFont(page, 300, 300, font);
        MduPrint_V7::DrawTextInBox(page, kLeft, kTop + 80, kWidth, 0, 3,
                                   std::to_string(p + 1) + " / " + std::to_string(pages.size()));
        MduPrint_V7::SetPen(page, 0, 30, 0);
        page->drawLine(kLeft, kTop + 600, kLeft + kWidth, kTop + 600);
        for (const auto& l : pages[p]) {
            // Each kind sets its own font or pen, since the line before may have left another one.
            switch (l.kind) {
            case Line::Title:
                MduPrint_V7::SetPageFont(page, 360, 360, font, 1);
                MduPrint_V7::DrawTextInBox(page, kLeft, l.y, kWidth, 0, 1, l.text);
                break;
            case Line::Text:
                MduPrint_V7::SetPageFont(page, kTextSize, kTextSize, font);
                MduPrint_V7::DrawTextInBox(page, kLeft + kIndent, l.y, kWidth - kIndent, 0, 1, l.text);
                break;
            case Line::Rule:
                MduPrint_V7::SetPen(page, 0, 10, 0x808080);
                page->drawLine(kLeft, l.y, kLeft + kWidth, l.y);
                break;
            }
        }
        MduPrint_V7::EndTemplatePage(page, mode);
    }
    // Ends the job once, after every page has been closed.
    MduPrint_V7::EndPrintJob(mode, 1, quiet);
    return static_cast<int>(pages.size());
}

}  // namespace masters
