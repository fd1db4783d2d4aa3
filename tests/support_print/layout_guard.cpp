#include "support_print/layout_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <array>
#include <fstream>
#include <set>
#include <utility>
#include <sstream>

#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/report/layout_check.h"
#include "platform/report/template.h"

namespace layout_guard {

namespace {

Collect*& collecting() {
    static Collect* c = nullptr;
    return c;
}

// MEROVIN_PAGE_DUMP=<folder>: every page a test prints, drawn command by command, appended to one
// file per test, so that two builds' pages can be compared line for line after code moves.
void dump(const report::PageImage& page, const std::string& name) {
    const char* folder = std::getenv("MEROVIN_PAGE_DUMP");
    if (!folder || !*folder) return;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string id = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-");
    std::string file = id;
    for (char& c : file)
        if (c == '/') c = '_';
    std::ostringstream out;
    out << "page " << name << " " << page.setup.paperName << " " << int(page.setup.orientation) << " "
        << page.setup.scalePercent << " " << page.setup.offsetX << " " << page.setup.offsetY << " "
        << page.setup.duplex << "\n";
    for (const auto& cmd : page.commands) {
        if (const auto* l = std::get_if<report::LineCmd>(&cmd))
            out << "L " << l->x1 << " " << l->y1 << " " << l->x2 << " " << l->y2 << " " << l->pen.style << " "
                << l->pen.width << " " << l->pen.colour << " " << l->lineStyle << " " << l->named << l->strike << "\n";
        else if (const auto* r = std::get_if<report::RectCmd>(&cmd))
            out << "R " << r->x << " " << r->y << " " << r->w << " " << r->h << " " << r->pen.style << " "
                << r->pen.width << " " << r->filled << " " << r->fill << "\n";
        else if (const auto* t = std::get_if<report::TextCmd>(&cmd))
            out << "T " << t->x << " " << t->y << " " << t->w << " " << t->h << " " << t->font.name << " "
                << t->font.width << " " << t->font.height << " " << t->font.bold << " " << int(t->align) << " "
                << int(t->valign) << " " << t->wrap << t->fit << " " << t->pitch << " " << t->halfWidth << " ["
                << t->text << "]\n";
        else if (const auto* pic = std::get_if<report::PictureCmd>(&cmd))
            out << "P " << pic->x << " " << pic->y << " " << pic->w << " " << pic->h << " "
                << std::filesystem::path(pic->file).filename().string() << "\n";
        else if (const auto* e = std::get_if<report::EllipseCmd>(&cmd))
            out << "E " << e->x << " " << e->y << " " << e->w << " " << e->h << " " << e->pen.width << "\n";
    }
    std::ofstream(std::filesystem::path(folder) / file, std::ios::app) << out.str();
}

// What the running test's pages under the check drew, by template file: "item" and the item's name,
// "printed", "own" (texts the print drew itself, neither an item's nor the template's own) and
// "longest" (printed while an AtTheirLongest lived).
std::set<std::array<std::string, 3>>& itemsDrawnByTest() {
    static std::set<std::array<std::string, 3>> drawn;
    return drawn;
}

int& longestPrints() {
    static int n = 0;
    return n;
}

int& testFills() {
    static int n = 0;
    return n;
}

int& routinesAlone() {
    static int n = 0;
    return n;
}

// Whether the page carries texts its print drew at page positions (values the program draws
// itself, not through the template's items), other than the template's own captions.
bool drawsItsOwnTexts(const report::PageImage& page, const std::string& templatePath) {
    std::set<std::string> fixed;
    try {
        for (const auto& layer : report::cachedTemplate(templatePath)->layers)
            for (const auto& shape : layer.shapes)
                if (shape.kind == report::Shape::Text) fixed.insert(shape.text);
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& cmd : page.commands)
        if (const auto* t = std::get_if<report::TextCmd>(&cmd); t && t->item.empty() && !t->text.empty() && !fixed.count(t->text))
            return true;
    return false;
}

// Where PDFs are kept (MEROVIN_FORM_PDFS=<folder>), <folder>/items-drawn/<Suite.Test>.txt lists, when
// a test ends, what its checked pages drew, "<template>\t<what>\t<item>" a line (empty when it
// printed nothing), for the check that every item of every template is drawn by some test's print
// (template_items_printed.py).
class ItemRecord : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { itemsDrawnByTest().clear(); }
    void OnTestEnd(const testing::TestInfo& test) override {
        const char* kept = std::getenv("MEROVIN_FORM_PDFS");
        if (!kept || !*kept) return;
        std::string file = std::string(test.test_suite_name()) + "." + test.name();
        for (char& c : file)
            if (c == '/') c = '_';
        const std::filesystem::path folder = std::filesystem::path(kept) / "items-drawn";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::ofstream out(folder / (file + ".txt"), std::ios::trunc);
        for (const auto& [templ, what, item] : itemsDrawnByTest()) out << templ << "\t" << what << "\t" << item << "\n";
    }
};

void inspect(const report::PageImage& page, const std::string& templatePath, const std::set<std::string>& drawn) {
    const std::string name = std::filesystem::path(templatePath).filename().string();
    dump(page, name);
    // Pages printed with faults on purpose, or filled by the test itself, are no print's record.
    if (!collecting() && testFills() == 0) {
        auto& record = itemsDrawnByTest();
        record.insert({name, "printed", ""});
        for (const auto& item : drawn) record.insert({name, "item", item});
        if (drawsItsOwnTexts(page, templatePath)) record.insert({name, "own", ""});
        if (longestPrints() > 0) record.insert({name, "longest", ""});
    }
    const auto faults = report::layoutFaults(page);
    if (faults.empty()) return;
    if (Collect* c = collecting()) {  // pages printed with faults on purpose: their test looks at them
        for (const auto& f : faults) c->note(name + ": " + f);
        return;
    }
    if (const char* log = std::getenv("MEROVIN_LAYOUT_LOG"); log && *log) {
        std::ofstream out(log, std::ios::app);
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        for (const auto& f : faults)
            out << name << "\t" << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-"))
                << "\t" << f << "\n";
    }
    // MEROVIN_LAYOUT_SURVEY=1: faults go to the log only (a survey of many forms in one run).
    if (const char* survey = std::getenv("MEROVIN_LAYOUT_SURVEY"); survey && std::string(survey) == "1") return;
    for (const auto& f : faults) ADD_FAILURE() << name << ": " << f;
}

// A document's page that goes out without its print check before it fails the test: every print
// runs its pages once as the check's rehearsal and outputs them only after (MduPrint_V7::CheckedOutput).
void unchecked(const std::string& templatePath, const std::string& why) {
    // The test's own filling of a template, its pages with faults on purpose and a print routine it
    // runs alone are no print screen's output.
    if (testFills() > 0 || collecting() || routinesAlone() > 0) return;
    ADD_FAILURE() << std::filesystem::path(templatePath).filename().string() << ": " << why;
}

const bool installed = [] {
    MduPrint_V7::SetPageInspector(inspect);
    MduPrint_V7::SetUncheckedOutput(unchecked);
    testing::UnitTest::GetInstance()->listeners().Append(new ItemRecord);
    return true;
}();

}  // namespace

Collect::Collect() : outer_(collecting()) { collecting() = this; }
FilledByTheTest::FilledByTheTest() { ++testFills(); }
FilledByTheTest::~FilledByTheTest() { --testFills(); }
PrintRoutineAlone::PrintRoutineAlone() { ++routinesAlone(); }
PrintRoutineAlone::~PrintRoutineAlone() { --routinesAlone(); }
AtTheirLongest::AtTheirLongest(bool on) : on_(on) {
    if (on_) ++longestPrints();
}
AtTheirLongest::~AtTheirLongest() {
    if (on_) --longestPrints();
}
Collect::~Collect() { collecting() = outer_; }

}  // namespace layout_guard
