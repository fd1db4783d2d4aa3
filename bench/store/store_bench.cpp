// Page store through the database layer: SO_03.MDB created by its creator (encrypted), one savePage
// per land (one transaction, seek-and-update per value), one loadPage per land.
#include "bench_common.h"

#include <filesystem>
#include <stdexcept>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace bench {

Timing runStore(const std::string& folder, const Workload& w) {
    core::folders().ValuationRootFolder = folder;
    core::openFile().CurrentFileNumber = 1;
    std::filesystem::create_directories(std::filesystem::path(folder) / "0001");
    Timing t;
    std::vector<store::PageValues> pages(w.lands);
    for (int land = 0; land < w.lands; ++land) {
        auto& v = pages[land];
        for (int i = 0; i < w.numbers; ++i) v.numbers[{1, double(i)}] = numberValue(land, i);
        for (int i = 0; i < w.texts; ++i) v.texts[{1, double(i)}] = textValue(land, i);
        for (int i = 0; i < w.memos; ++i) v.memos[{1, double(i)}] = memoValue(land, i);
    }
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
        Stopwatch sw;
        for (int land = 0; land < w.lands; ++land) store::savePage(db, landNumber(land), pages[land]);
        t.saveSeconds = sw.seconds();
    }
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
        Stopwatch sw;
        double sum = 0;
        for (int land = 0; land < w.lands; ++land) {
            const store::LoadedPage p = store::loadPage(db, landNumber(land));
            if (!p.found || p.values.numbers.size() + p.values.texts.size() + p.values.memos.size() !=
                                static_cast<std::size_t>(w.numbers + w.texts + w.memos))
                throw std::runtime_error("store reload lost rows");
            for (const auto& [k, v] : p.values.numbers) sum += v.value_or(0);
            for (const auto& [k, v] : p.values.texts) sum += v->size();
            for (const auto& [k, v] : p.values.memos) sum += v->size();
        }
        t.loadSeconds = sw.seconds();
        t.checksum = sum;
    }
    return t;
}

}  // namespace bench
