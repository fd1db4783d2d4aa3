#pragma once

// The second half-year of the standardisation and decision pages follows what is typed into the
// first: its era and, through the first year, its year; an era emptied takes both years with it.

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/controls.h"

namespace testsupport {

// Walks the steps over a page open on a land: the first era ImText1(18) and year ImNumber1(24), the
// second ImText1(36) and ImNumber1(49).
template <class Page>
void walkHalfYearSteps(Page& p, const std::string& label) {
    struct Step {
        const char* what;
        const char* era;   // typed into the first era (nullptr: left as it is)
        const char* year;  // typed into the first year (nullptr: left as it is)
        const char* firstEra;
        double firstYear;
        const char* secondEra;
        double secondYear;
    } steps[] = {
        {"the year typed", nullptr, "5", "令和", 5, "令和", 5},
        {"the era typed", "平成", nullptr, "平成", 5, "平成", 5},
        {"the era emptied", "", nullptr, "", 0, "", 0},
        {"a year without an era", nullptr, "3", "", 3, "", 0},
        {"the era typed again", "令和", "6", "令和", 6, "令和", 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(label + " " + s.what);
        if (s.era) p.ImText1[18].setText(s.era);
        if (s.year) {
            forms::NumberBox& box = p.ImNumber1[24];
            box.focus();
            box.type(s.year);
            box.pressEnter();
        }
        EXPECT_EQ(p.ImText1[18].text(), s.firstEra);
        EXPECT_EQ(p.ImNumber1[24].value(), s.firstYear);
        EXPECT_EQ(p.ImText1[36].text(), s.secondEra);
        EXPECT_EQ(p.ImNumber1[49].value(), s.secondYear);
    }
}

}  // namespace testsupport
