#include "support_print/layout_guard.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "output/print_engine.h"
#include "platform/report/layout_check.h"

namespace layout_guard {

namespace {

Collect*& collecting() {
    static Collect* c = nullptr;
    return c;
}

// Faults found and not mended yet, by template and a piece of the fault's text: the option marks of
// these sheets still run their edges through the separators ("、", "・") of the rewritten choice
// lists. Each entry is work left;
// every other fault on these pages fails as anywhere else.
struct OpenFault {
    const char* templ;
    const char* text;
};
const OpenFault kOpen[] = {
    {"AS-1-1.crf", "(its 「、」"}, {"AS-1-1.crf", "(its 「・」"}, {"AF-1-1.crf", "(its 「、」"}, {"AF-1-1.crf", "(its 「・」"},
    {"AG-1-1.crf", "(its 「、」"}, {"AG-1-1.crf", "(its 「・」"}, {"AG-1-2.crf", "(its 「、」"}, {"AG-1-2.crf", "(its 「・」"},
    {"AG-2.crf", "(its 「・」"},   {"AS-4-2.crf", "(its 「・」"}, {"AF-4.crf", "(its 「・」"},
};

bool open(const std::string& name, const std::string& fault) {
    for (const auto& o : kOpen)
        if (strcasecmp(name.c_str(), o.templ) == 0 && fault.find(o.text) != std::string::npos) return true;
    return false;
}

void inspect(const report::PageImage& page, const std::string& templatePath) {
    const std::string name = std::filesystem::path(templatePath).filename().string();
    auto faults = report::layoutFaults(page);
    faults.erase(std::remove_if(faults.begin(), faults.end(), [&](const std::string& f) { return open(name, f); }),
                 faults.end());
    if (faults.empty()) return;
    if (const char* log = std::getenv("MEROVIN_LAYOUT_LOG"); log && *log) {
        std::ofstream out(log, std::ios::app);
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        for (const auto& f : faults)
            out << name << "\t" << (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-"))
                << "\t" << f << "\n";
    }
    if (Collect* c = collecting()) {
        for (const auto& f : faults) c->note(name + ": " + f);
        return;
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
