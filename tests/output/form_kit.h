// The template kit's checks, one call each per printed form (README of platform/report, "Authoring a
// form"): item coverage, positions read back from a PDF, and page pictures against their references.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "output/print_readable.h"
#include "output/print_settings.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/report/devices.h"
#include "platform/report/page.h"
#include "support_print/layout_guard.h"

namespace form_kit {

namespace fs = std::filesystem;

// Runs a program with its arguments (no shell); answers its standard output (and error output when
// asked), "" when it failed.
inline std::string run(const std::vector<std::string>& args, int* status = nullptr, bool withErrors = false) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        if (withErrors) dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    close(pipeFd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// The PDFs the tests print are kept to be looked at when MEROVIN_FORM_PDFS=<folder> is set (the build
// sets it for the printing test programs: <build>/form-pdfs/<program>). Each test keeps its PDFs in a
// folder of its own, <folder>/<Suite>.<Test>, so that no two tests keep a file of one name and tests
// running side by side never read each other's.
// The folder of the running test's kept PDFs (made), or `otherwise` when none are kept.
inline fs::path keptPdfFolder(const fs::path& otherwise) {
    const char* keep = std::getenv("MEROVIN_FORM_PDFS");
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!keep || !*keep || !test) return otherwise;
    const fs::path folder = fs::path(keep) / (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(folder);
    return folder;
}

// Keeps a copy of a printed PDF in the running test's folder (under `name`, else its own file name).
inline void keepPdf(const std::string& pdf, const std::string& name = {}) {
    const fs::path folder = keptPdfFolder({});
    if (folder.empty() || !fs::exists(pdf)) return;
    fs::copy_file(pdf, folder / (name.empty() ? fs::path(pdf).filename().string() : name), fs::copy_options::overwrite_existing);
}

// Keeps pages a test printed to the preview (where a form prints to no PDF) as a PDF of their own.
inline void keepPages(const std::vector<report::PageImage>& pages, const std::string& name) {
    const fs::path folder = keptPdfFolder({});
    if (folder.empty() || pages.empty()) return;
    auto pdf = report::makePdfDevice((folder / name).string(), 0);
    for (const auto& p : pages) pdf->outputPage(p);
    pdf->finish();
}

// --- The longest value a source holds -----------------------------------------------------------
// A print's tests fill its sources at their longest: a number at the end of its range that prints
// the most characters (a negative one where the range has them), a text of as many full-width
// characters as its field holds. The layout check then holds every printed page to print each of
// them whole and readable.

// The end of the range [min, max] that, with `decimals` decimals, is written with more characters.
inline double longestNumber(double min, double max, int decimals) {
    auto width = [&](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.*f", decimals, v);
        return std::string(b).size();
    };
    return width(min) > width(max) ? min : max;
}

// `count` full-width characters (each two Shift-JIS bytes): `fill` repeated.
inline std::string fullWidth(int count, const std::string& fill = "字") {
    std::string out;
    for (int i = 0; i < count; ++i) out += fill;
    return out;
}

// A text box filled to its length; a number box at the longest end of its range.
inline void setLongest(forms::TextBox& box, const std::string& fill = "字") {
    const int n = box.maxLength() > 0 ? box.maxLength() : 100;
    box.setText(fullWidth(box.lengthUnit() == forms::LengthUnit::Chars ? n : n / 2, fill));
}
inline void setLongest(forms::NumberBox& box) {
    box.setValue(longestNumber(box.minValue(), box.maxValue(), box.format().decimals()));
}

// Every text box and number box of a form at its longest (a print's card or page filled the way
// its fields can be at most), but the boxes named in `keep` (keys, search boxes), in the form's
// fixed order of controls.
inline void fillAtTheirLongest(forms::Form& f, const std::string& fill = "字", const std::set<std::string>& keep = {}) {
    for (forms::Control* c : f.controls()) {
        if (keep.count(c->name()) || keep.count(c->name() + "(" + std::to_string(c->index()) + ")")) continue;
        if (c->kind() == forms::ControlKind::TextBox) setLongest(*static_cast<forms::TextBox*>(c), fill);
        else if (c->kind() == forms::ControlKind::NumberBox) setLongest(*static_cast<forms::NumberBox*>(c));
    }
}

// The longest text a grid cell takes as its type has it: a float or number cell the longest end
// of its range with its decimals, an edit cell its length of full-width characters, a combo box
// its longest item; "" for the other kinds.
inline std::string longestCell(const forms::Grid& g, int col, int row, const std::string& fill = "字") {
    switch (g.cellType(col, row)) {
    case forms::CellTypeFloat:
    case forms::CellTypeNumber: {
        const int places = int(g.cellLong(col, row, forms::CellProp::FloatDecimalPlaces));
        auto number = [&](forms::CellProp p) {
            const auto v = g.cellProp(col, row, p);
            return std::holds_alternative<double>(v) ? std::get<double>(v)
                   : std::holds_alternative<long>(v) ? double(std::get<long>(v)) : std::atof(std::get<std::string>(v).c_str());
        };
        const double v = longestNumber(number(forms::CellProp::FloatMin), number(forms::CellProp::FloatMax), places);
        char b[64];
        std::snprintf(b, sizeof b, "%.*f", places, v);
        return b;
    }
    case forms::CellTypeEdit: {
        const int n = int(g.cellLong(col, row, forms::CellProp::MaxEditLen));
        const bool chars = g.cellLong(col, row, forms::CellProp::MaxEditLenChars) != 0;
        return fullWidth(chars ? n : n / 2, fill);
    }
    case forms::CellTypeComboBox: {
        std::string longest;
        for (const auto& item : g.comboItems(col, row))
            if (item.size() > longest.size()) longest = item;
        return longest;
    }
    default:
        return {};
    }
}

// A generated template's items as its description made them: name, kind, the cell it fills and, for
// marks, the option word it ticks.
struct KitItem {
    std::string name, kind, mark;
    int x = 0, y = 0, w = 0, h = 0, lines = 0;
    std::string longest;  // the longest value the item's source holds, where its form says
    bool prose = false;   // a memo whose prose may be cut where its box ends
    bool beyond = false;  // its source holds more than its box shows readably: printed whole, narrowed
    bool identifier = false;  // never broken over lines
    int screenLines = 0, screenChars = 0;  // what its screen takes (prose and beyond items)
};

// The longest text a screen of `lines` lines of `chars` full-width characters takes (0 lines: a
// field of that many characters, however its lines run), in `fill`.
inline std::string screenLongest(int lines, int chars, const std::string& fill = "字") {
    std::string line;
    for (int i = 0; i < chars; ++i) line += fill;
    std::string out = line;
    for (int l = 1; l < lines; ++l) out += "\n" + line;
    return out;
}

// Whether the print check's lines (as its list shows them, "[key] message") name a value printed
// below its readable floor (MduPrint_V7::PrintedTooNarrow, at whatever share): what the check
// calls it, under `key`.
inline bool namesTooNarrow(const std::vector<std::string>& lines, const std::string& key, const std::string& what) {
    const std::string message = MduPrint_V7::PrintedTooNarrow(what, 0);
    const std::string head = "[" + key + "] " + message.substr(0, message.find("0％"));
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
}
// The lines of the check that name values printed too narrow, for a failure's message.
inline std::string tooNarrowLines(const std::vector<std::string>& lines) {
    const std::string mark = MduPrint_V7::PrintedTooNarrow("", 0).substr(0, 12);
    std::string out;
    for (const auto& l : lines)
        if (l.find(mark) != std::string::npos) out += "\n  " + l;
    return out;
}

inline std::vector<KitItem> kitItems(const std::string& crfPath) {
    QFile f(QString::fromStdString(crfPath));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto doc = QJsonDocument::fromJson(f.readAll());
    std::vector<KitItem> out;
    for (const auto& l : doc.object().value("layers").toArray())
        for (const auto& iv : l.toObject().value("items").toArray()) {
            const auto o = iv.toObject();
            KitItem k;
            k.name = o.value("name").toString().toStdString();
            k.kind = o.value("kind").toString("text").toStdString();
            k.mark = o.value("mark").toString().toStdString();
            const auto cell = o.contains("cell") ? o.value("cell").toArray() : o.value("box").toArray();
            k.x = cell[0].toInt(); k.y = cell[1].toInt(); k.w = cell[2].toInt(); k.h = cell[3].toInt();
            k.lines = o.value("lines").toInt(0);
            k.longest = o.value("longest").toString().toStdString();
            k.prose = o.value("prose").toBool(false);
            k.beyond = o.value("beyond").toBool(false);
            k.identifier = o.value("identifier").toBool(false);
            if (const auto screen = o.value("screen").toArray(); screen.size() == 2)
                k.screenLines = screen[0].toInt(), k.screenChars = screen[1].toInt();
            out.push_back(k);
        }
    return out;
}

// Item coverage: the items the form's printer writes over all its branches, the template's items and
// the item list its print screen is written from are one and the same set.
inline void expectItemCoverage(const std::string& crfPath, const std::set<std::string>& written,
                               const std::set<std::string>& listed) {
    std::set<std::string> inTemplate;
    for (const auto& k : kitItems(crfPath)) inTemplate.insert(k.name);
    auto diff = [](const std::set<std::string>& a, const std::set<std::string>& b) {
        std::string out;
        for (const auto& n : a)
            if (!b.count(n)) out += " " + n;
        return out;
    };
    EXPECT_EQ(diff(listed, inTemplate), "") << "listed but not in " << crfPath;
    EXPECT_EQ(diff(inTemplate, listed), "") << "in " << crfPath << " but not listed";
    EXPECT_EQ(diff(listed, written), "") << "listed but never written";
    EXPECT_EQ(diff(written, listed), "") << "written but not listed";
}

// A word of a PDF page as `pdftotext -bbox` reads it, in 1/100 mm.
struct Word {
    int page;
    double x0, y0, x1, y1;
    std::string text;
};

inline std::vector<Word> pdfWords(const std::string& pdf) {
    const std::string html = run({"pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"});
    std::vector<Word> out;
    static const std::regex pageRe("<page ");
    static const std::regex wordRe(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    std::istringstream in(html);
    std::string line;
    const double k = 2540.0 / 72.0;
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, wordRe))
            out.push_back({page, std::stod(m[1]) * k, std::stod(m[2]) * k, std::stod(m[3]) * k, std::stod(m[4]) * k, m[5]});
    }
    return out;
}

// Opens a page of the template in PDF mode (the job collects every page into `pdf`).
inline MduPrint_V7::Page openPdfPage(const std::string& templateName, const std::string& paperOverride = {}) {
    MduPrint_V7::Page page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath(templateName), 2, bx, by, 0, 0, true, true,
                                  paperOverride, 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    return page;
}

// Position check: the blank form printed with each item showing its own name, one page per item (so
// that neighbours cannot run together in the text read back), read back with pdftotext -bbox; each
// name must lie inside its cell (list items: on their first and last line), each mark's option word
// just right of the tick drawn at its item, each circled choice's word inside its circle.
inline void expectPositions(const std::string& templateName, const std::string& pdf) {
    const auto items = kitItems(MduPrint_V7::TemplatePath(templateName));
    ASSERT_FALSE(items.empty()) << templateName;
    MduPrint_V7::printGlobals().PdfOutputPath = pdf;
    // Names stand in for values here, often longer than any value: the layout of these pages is
    // not the form's (the prints with realistic and longest values are checked for that).
    layout_guard::Collect namesOnly;
    for (const auto& k : items) {
        auto page = openPdfPage(templateName);
        // Items standing in for each other in one place (a label the print screen swaps for another)
        // leave the place to the item shown.
        for (const auto& o : items)
            if (&o != &k && o.kind == "label" && o.mark.empty() && o.x < k.x + k.w && k.x < o.x + o.w && o.y < k.y + k.h &&
                k.y < o.y + o.h)
                MduPrint_V7::CrObjects(page, o.name).Visible(false);
        if (k.kind == "list") {
            MduPrint_V7::SetListLine(page, k.name, 0, k.name);
            MduPrint_V7::SetListLine(page, k.name, k.lines - 1, k.name);
        } else if (k.kind == "ellipse") {
            MduPrint_V7::CrObjects(page, k.name).Visible(true);
        } else if (!k.mark.empty()) {
            MduPrint_V7::DrawCheckMark(page, k.name);
        } else if (k.kind != "picture" && k.kind != "line" && k.kind != "rect") {
            // Shown whatever the template starts it as: items that stand in for each other are
            // hidden until the print screen chooses one.
            MduPrint_V7::SetItemText(page, k.name, k.name);
            MduPrint_V7::CrObjects(page, k.name).Visible(true);
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
    }
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const auto words = pdfWords(pdf);
    const double tol = 30;  // 0.3 mm: glyph boxes reach a little past the ink
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& k = items[i];
        // The half-width middle dot comes back from the PDF as the Latin one.
        auto folded = [](std::string t) {
            for (std::size_t p = 0; (p = t.find("\xEF\xBD\xA5", p)) != std::string::npos;) t.replace(p, 3, "\xC2\xB7");
            return t;
        };
        const std::string want = folded(k.mark.empty() ? k.name : k.mark);
        std::vector<const Word*> found;
        for (const auto& w : words)
            if (w.page == int(i) + 1 && w.text == want) found.push_back(&w);
        if (k.kind == "picture" || k.kind == "line" || k.kind == "rect") continue;  // shapes carry no word
        // A spread item comes back letter by letter: the words of one line, left to right, that spell it
        // count as one.
        static std::vector<Word> joined;
        joined.clear();
        if (found.empty() && k.mark.empty()) {
            std::vector<const Word*> onPage;
            for (const auto& w : words)
                if (w.page == int(i) + 1) onPage.push_back(&w);
            joined.reserve(onPage.size());
            for (const Word* first : onPage) {
                std::vector<const Word*> line;
                for (const Word* w : onPage)
                    if (std::abs((w->y0 + w->y1) / 2 - (first->y0 + first->y1) / 2) < 60 && w->x0 >= first->x0) line.push_back(w);
                std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
                std::string s;
                Word m = *first;
                for (const Word* w : line) {
                    s += w->text;
                    m.x1 = std::max(m.x1, w->x1);
                    m.y0 = std::min(m.y0, w->y0);
                    m.y1 = std::max(m.y1, w->y1);
                    if (s.size() >= want.size()) break;
                }
                if (s == want) {
                    m.text = want;
                    joined.push_back(m);
                }
            }
            for (const auto& m : joined) found.push_back(&m);
        }
        // A name too long for its cell at the readable floor comes back over the lines it wrapped
        // onto, or cut, ending in the mark: the words inside the cell, in reading order, that spell it.
        if (found.empty() && k.mark.empty() && k.kind != "ellipse") {
            const int rowH = k.lines > 0 ? k.h / k.lines : k.h;
            for (int row : k.lines > 0 ? std::vector<int>{0, k.lines - 1} : std::vector<int>{0}) {
                const double top = k.y + row * rowH, bottom = top + rowH;
                // The words' boxes reach past the lines' em squares by a share of the font.
                const double reach = std::max(tol, 0.1 * rowH);
                std::vector<const Word*> inside;
                for (const auto& w : words)
                    if (w.page == int(i) + 1 && w.x0 >= k.x - tol && w.x1 <= k.x + k.w + tol && w.y0 >= top - reach &&
                        w.y1 <= bottom + reach)
                        inside.push_back(&w);
                std::sort(inside.begin(), inside.end(), [](const Word* a, const Word* b) {
                    if (std::abs((a->y0 + a->y1) / 2 - (b->y0 + b->y1) / 2) >= 40) return a->y0 < b->y0;
                    return a->x0 < b->x0;
                });
                const std::string mark = "\xE2\x80\xA6";
                bool matched = false;
                for (std::size_t s = 0; s < inside.size() && !matched; ++s) {
                    std::string text;
                    Word m = *inside[s];
                    for (std::size_t e = s; e < inside.size() && text.size() < want.size() && !matched; ++e) {
                        text += inside[e]->text;
                        m.x0 = std::min(m.x0, inside[e]->x0), m.x1 = std::max(m.x1, inside[e]->x1);
                        m.y0 = std::min(m.y0, inside[e]->y0), m.y1 = std::max(m.y1, inside[e]->y1);
                        const std::size_t kept = text.size() - std::min(text.size(), mark.size());
                        const bool cut = kept > 0 && text.compare(kept, mark.size(), mark) == 0 && want.compare(0, kept, text, 0, kept) == 0;
                        if (text == want || cut) {
                            m.text = want;
                            m.y0 = std::max(m.y0, top), m.y1 = std::min(m.y1, bottom);  // inside, by its reach
                            joined.push_back(m);
                            matched = true;
                        }
                    }
                }
            }
            for (const auto& m : joined) found.push_back(&m);
        }
        std::sort(found.begin(), found.end(), [](const Word* a, const Word* b) { return a->y0 < b->y0; });
        // An option word also stands beside the other marks: the one nearest to this item is its own.
        auto nearest = [&]() -> const Word& {
            const Word* best = found.front();
            auto dist = [&](const Word* w) { return std::abs((w->x0 + w->x1) / 2 - (k.x + k.w / 2.0)) + std::abs((w->y0 + w->y1) / 2 - (k.y + k.h / 2.0)); };
            for (const Word* w : found)
                if (dist(w) < dist(best)) best = w;
            return *best;
        };
        if (k.kind == "ellipse") {  // the word inside its circle
            ASSERT_FALSE(found.empty()) << "option word " << want << " of " << k.name << " not printed";
            const Word& w = nearest();
            EXPECT_TRUE(w.x0 >= k.x && w.x1 <= k.x + k.w && w.y0 >= k.y - tol && w.y1 <= k.y + k.h + tol)
                << "option word " << want << " at [" << w.x0 << ", " << w.y0 << ", " << w.x1 << ", " << w.y1
                << "] is not inside the circle " << k.name << " [" << k.x << ", " << k.y << ", " << k.w << ", " << k.h << "]";
            continue;
        }
        if (!k.mark.empty()) {
            // The word follows its tick (drawn from x + 80 to x + 310) on the tick's line; an item
            // may stand between them (方路地's digit).
            ASSERT_FALSE(found.empty()) << "option word " << want << " of " << k.name << " not printed";
            const Word& w = nearest();
            EXPECT_TRUE(w.x0 >= k.x + 250 - tol && w.x0 <= k.x + 700 && w.y1 >= k.y - 40 && w.y0 <= k.y + 160)
                << "option word " << want << " at " << w.x0 << "," << w.y0 << " does not follow the tick of " << k.name;
            continue;
        }
        const int lineH = k.lines > 0 ? k.h / k.lines : k.h;
        const std::vector<int> rows = k.lines > 0 ? std::vector<int>{0, k.lines - 1} : std::vector<int>{0};
        if (found.size() < rows.size()) {
            std::string onPage;
            for (const auto& w : words)
                if (w.page == int(i) + 1) {
                    onPage += " " + w.text;
                    if (w.x1 > k.x - 300 && w.x0 < k.x + k.w + 300 && w.y1 > k.y - 300 && w.y0 < k.y + k.h + 300)
                        onPage += "[" + std::to_string(int(w.x0)) + "," + std::to_string(int(w.y0)) + "-" +
                                  std::to_string(int(w.x1)) + "," + std::to_string(int(w.y1)) + "]";
                }
            FAIL() << k.name << " not printed on its page (cell [" << k.x << ", " << k.y << ", " << k.w << ", " << k.h
                   << "]); the page reads:" << onPage;
        }
        // A one-line item named like a caption of the form (a label cell "地積" beside the item "地積"):
        // its own word is the one nearest to its cell.
        if (k.lines == 0) found.front() = &nearest();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Word& w = *found[r];
            const double top = k.y + rows[r] * lineH, bottom = top + lineH;
            EXPECT_TRUE(w.x0 >= k.x - tol && w.x1 <= k.x + k.w + tol && w.y0 >= top - tol && w.y1 <= bottom + tol)
                << k.name << (k.lines ? " line " + std::to_string(rows[r]) : std::string()) << " printed at ["
                << w.x0 << ", " << w.y0 << ", " << w.x1 << ", " << w.y1 << "], its cell is [" << k.x << ", " << top
                << ", " << k.x + k.w << ", " << bottom << "]";
        }
    }
}

// Page pictures: each page of the PDF rendered at 50 dpi and compared with its committed reference
// (<refFolder>/<stem>-<page>.png) by ImageMagick's compare with a small fuzz. MEROVIN_UPDATE_PICTURES=1
// writes the references instead (look at them before committing).
inline void expectPictures(const std::string& pdf, const fs::path& refFolder, const std::string& stem,
                           const fs::path& work) {
    keepPdf(pdf, stem + ".pdf");  // to look at the form at any resolution
    const std::string prefix = (work / stem).string();
    int st = 0;
    run({"pdftoppm", "-r", "50", "-png", pdf, prefix}, &st);
    ASSERT_EQ(st, 0) << "pdftoppm failed on " << pdf;
    std::vector<fs::path> pages;
    for (const auto& e : fs::directory_iterator(work))
        if (e.path().filename().string().rfind(stem + "-", 0) == 0 && e.path().extension() == ".png")
            pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    ASSERT_FALSE(pages.empty());
    const bool update = std::getenv("MEROVIN_UPDATE_PICTURES") && std::string(std::getenv("MEROVIN_UPDATE_PICTURES")) == "1";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const fs::path ref = refFolder / (stem + "-" + std::to_string(i + 1) + ".png");
        if (update) {
            fs::create_directories(refFolder);
            fs::copy_file(pages[i], ref, fs::copy_options::overwrite_existing);
            continue;
        }
        ASSERT_TRUE(fs::exists(ref)) << "no reference picture " << ref << " (MEROVIN_UPDATE_PICTURES=1 writes it)";
        // compare prints the count of differing pixels on its error output; exit 1 means "different".
        const std::string diff = (work / (stem + "-diff-" + std::to_string(i + 1) + ".png")).string();
        const std::string count =
            run({"compare", "-metric", "AE", "-fuzz", "10%", ref.string(), pages[i].string(), diff}, nullptr, true);
        const double differing = std::atof(count.c_str());
        EXPECT_LT(differing, 200) << "page " << i + 1 << " of " << stem << " differs from " << ref << " in " << count
                                  << " pixels; see " << diff;
    }
}

}  // namespace form_kit
