// Pages saved as their screens save them: each land's row with its record of what the user typed
// (store::PageEntryUpdate over every box the row holds, each typed), so that what the benchmarks
// read, check and print carries the entries record the program keeps beside every row it saves.
#pragma once

#include <map>
#include <string>

#include "platform/dao/database.h"
#include "store/page_entries.h"
#include "store/page_values.h"

namespace bench {

// What a page's own save tells the record when the user typed every value of `values`.
inline store::EntryUpdate typedOnScreen(const std::string& page, const store::PageValues& values) {
    return store::PageEntryUpdate(page, values, [](const store::BoxKey&) { return true; });
}

// Every land's row of the page `page` saved in one transaction, each with its entries record.
inline void saveAsScreens(dao::Database& db, const std::string& page, const std::map<std::string, store::PageValues>& lands) {
    std::map<std::string, store::EntryUpdate> entries;
    for (const auto& [land, values] : lands) entries.emplace(land, typedOnScreen(page, values));
    store::savePages(db, lands, entries);
}

// One land's row saved as its screen saves it.
inline void saveAsScreen(dao::Database& db, const std::string& page, const std::string& land, const store::PageValues& values) {
    store::savePage(db, land, values, typedOnScreen(page, values));
}

}  // namespace bench
