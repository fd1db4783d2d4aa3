#include "support_print/layout_guard.h"

#include <gtest/gtest.h>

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

void inspect(const report::PageImage& page, const std::string& templatePath) {
    const std::string name = std::filesystem::path(templatePath).filename().string();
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
