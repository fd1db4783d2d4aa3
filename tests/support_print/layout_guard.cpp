#include "support_print/layout_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/print_engine.h"
#include "platform/report/layout_check.h"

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

void inspect(const report::PageImage& page, const std::string& templatePath) {
    const std::string name = std::filesystem::path(templatePath).filename().string();
    dump(page, name);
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

const bool installed = [] {
    MduPrint_V7::SetPageInspector(inspect);
    return true;
}();

}  // namespace

Collect::Collect() : outer_(collecting()) { collecting() = this; }
Collect::~Collect() { collecting() = outer_; }

}  // namespace layout_guard
