// Whether a land's row of a report page holds an entry: what a page opened and left without a key
// typed stores (empty boxes, neutral factors, the half-years' periods) holds none; anything a user
// enters, a 0 typed as a half-year's rate among them, does.
#include <gtest/gtest.h>

#include <functional>

#include "store/page_entries.h"

namespace {

TEST(PageEntries, WhatAPageLeftUntouchedStoresHoldsNoEntry) {
    struct Case {
        const char* what;
        const char* page;
        std::function<void(store::PageValues&)> fill;
        bool holds;
    } const cases[] = {
        {"nothing at all", "SO_08", [](store::PageValues&) {}, false},
        {"empty boxes, zeros and neutral factors", "SO_03",
         [](store::PageValues& v) {
             v.numbers[{1, 1}] = std::nullopt;
             v.numbers[{1, 2}] = 0.0;
             v.numbers[{1, 6}] = 100.0;
             v.numbers[{2, 0}] = 0.0;
             v.texts[{1, 1}] = std::string();
             v.memos[{1, 16}] = std::string("\r\n\xE3\x80\x80 ");
             v.head["算定方法"] = dao::Null;
         },
         false},
        {"the half-years' periods from the title page, no rate", "SO_07",
         [](store::PageValues& v) {
             v.texts[{1, 18}] = std::string("令和");
             v.texts[{1, 36}] = std::string("令和");
             v.numbers[{1, 24}] = 7.0;
             v.numbers[{1, 49}] = 7.0;
             v.numbers[{1, 25}] = std::nullopt;
         },
         false},
        {"a half-year's rate typed 0", "SO_21", [](store::PageValues& v) { v.numbers[{1, 50}] = 0.0; }, true},
        {"a figure", "SO_06", [](store::PageValues& v) { v.numbers[{1, 1}] = 998000.0; }, true},
        {"a negative figure", "SO_03", [](store::PageValues& v) { v.numbers[{1, 62}] = -5.0; }, true},
        {"a text", "SO_11", [](store::PageValues& v) { v.texts[{1, 2}] = std::string("千代田区"); }, true},
        {"a memo", "SO_16", [](store::PageValues& v) { v.memos[{1, 6}] = std::string("決定した。"); }, true},
        {"a tick", "SO_09", [](store::PageValues& v) { v.numbers[{2, 3}] = 1.0; }, true},
        {"a method chosen", "SO_04", [](store::PageValues& v) { v.head["算定方法"] = 3.0; }, true},
        {"a grid cell", "SO_05", [](store::PageValues& v) { v.gridTexts[{1, 3, 1, 1}] = std::string("街路"); }, true},
        {"the golf survey sheet's 市街地 as it starts", "SO_H5", [](store::PageValues& v) { v.numbers[{3, 0}] = 1.0; }, false},
        {"its その他 ticked", "SO_H5", [](store::PageValues& v) { v.numbers[{3, 1}] = 1.0; }, true},
        {"a survey sheet's figure", "SO_H1", [](store::PageValues& v) { v.numbers[{1, 20}] = 139.7; }, true},
        {"a year on a page other than the rates' own", "SO_08", [](store::PageValues& v) { v.numbers[{1, 24}] = 7.0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::LoadedPage row;
        row.found = true;
        c.fill(row.values);
        EXPECT_EQ(store::HoldsEntries(c.page, row), c.holds);
        row.found = false;
        EXPECT_FALSE(store::HoldsEntries(c.page, row));
    }
    // A row of another database (the registry, a document) holds entries once found.
    store::LoadedPage other;
    other.found = true;
    EXPECT_TRUE(store::HoldsEntries("SO_02", other));
    EXPECT_TRUE(store::HoldsEntries("SO_OPT_03", other));
}

}  // namespace
