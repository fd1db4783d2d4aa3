// The template kit's layout check over every page the tests print: linked into each test program
// that prints, it looks at each finished page (MduPrint_V7::SetPageInspector) and fails the running
// test for every rule through a character, every character over another, every circle through a
// word and every strike beside its text (report::layoutFaults), naming the page's template.
// MEROVIN_LAYOUT_LOG=<file> also appends each fault there, one line each; with MEROVIN_LAYOUT_SURVEY=1
// the faults are only logged (to survey many forms in one run). MEROVIN_PAGE_DUMP=<folder> writes
// every page drawn, command by command, into one file per test (to compare two builds' pages).
// Where the tests keep their PDFs (MEROVIN_FORM_PDFS), the template items each test's checked pages
// drew are recorded (<folder>/items-drawn/<Suite.Test>.txt), the record that
// tests/support_print/template_items_printed.py holds against every item of every template.
#pragma once

#include <string>
#include <vector>

namespace layout_guard {

// While one lives, pages are not checked but their faults are collected (tests of the check itself
// and of pages printed with faults on purpose, such as the position check's pages of item names);
// they are not logged either, nor recorded as what a print fills.
class Collect {
public:
    Collect();
    ~Collect();
    Collect(const Collect&) = delete;
    Collect& operator=(const Collect&) = delete;
    // "<template file>: <fault>", in the order found.
    const std::vector<std::string>& faults() const { return faults_; }
    void note(std::string fault) { faults_.push_back(std::move(fault)); }

private:
    std::vector<std::string> faults_;
    Collect* outer_;
};

// While one lives, the pages printed are the test's own filling of a template (the kit's sample
// sheets): checked as every page is, but no print's record of what it fills.
class FilledByTheTest {
public:
    FilledByTheTest();
    ~FilledByTheTest();
    FilledByTheTest(const FilledByTheTest&) = delete;
    FilledByTheTest& operator=(const FilledByTheTest&) = delete;
};

// While one lives, the test runs a print's page routines itself, or drives the engine (what the pages
// hold, not how the screen goes about its print): its pages go out without the print check before
// them, as the test means. Any other page of a document that goes out without its check (the pages
// made once as the check's rehearsal, MduPrint_V7::CheckedOutput) fails the running test.
class PrintRoutineAlone {
public:
    PrintRoutineAlone();
    ~PrintRoutineAlone();
    PrintRoutineAlone(const PrintRoutineAlone&) = delete;
    PrintRoutineAlone& operator=(const PrintRoutineAlone&) = delete;
};

// While one lives, the pages a print screen prints hold each value at the longest its source
// holds: recorded as such, for the check that every form whose print draws values of its own (not
// through the template's items) is printed at its longest by a test of its print screen.
class AtTheirLongest {
public:
    // `on` false: nothing (a loop over realistic and longest values holds one each pass).
    explicit AtTheirLongest(bool on = true);
    ~AtTheirLongest();
    AtTheirLongest(const AtTheirLongest&) = delete;
    AtTheirLongest& operator=(const AtTheirLongest&) = delete;

private:
    bool on_;
};

}  // namespace layout_guard
