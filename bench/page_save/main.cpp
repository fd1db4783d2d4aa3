// bench_page_save: a report page's save as its screen makes it (the page file opened, the land's
// values and its entries record written in one transaction, the file closed), beside its floor: the
// same save of the same values without the entries record, in the same run, the two in turn.
// Every save changes the price the user typed, so every one writes. Two shapes: one file (page 1,
// SO_03), and a batch of three files (pages 1, 3 and 5 of a land saved in one WriteBatch, as the
// pre-print check commits what it worked out). The folder lies where asked: a disk, or a tmpfs
// (/dev/shm) where no save waits for the disk.
//
//   bench_page_save [folder [rounds [lands]]]       (a folder of the temporary directory, 6 rounds, 40 lands)
//   bench_page_save <folder> <rounds> <lands> ours|floor   one side alone, for callgrind
//                                                   (--toggle-collect=*oneSide*)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "support/bench_support.h"
#include "support/screen_saves.h"

namespace fs = std::filesystem;

namespace {

std::string landName(int i) { return "住宅地-" + std::to_string(i); }

// A land's values on each page as its screen holds them (every one typed), the price `price`.
store::PageValues pageValues(const std::string& page, int land, double price) {
    store::PageValues v;
    if (page == "SO_03") {
        for (int s = 1; s <= 5; ++s) {
            v.texts[{1, double(3 * s - 2)}] = std::string("取引");
            v.numbers[{1, double(12 * s - 11)}] = double((land + s) % 50 + 1);
            for (int k = 9; k >= 1; --k) v.numbers[{1, double(12 * s - k)}] = 100 + k;
        }
        v.numbers[{1, 62}] = price;
        v.memos[{1, 16}] = std::string("ａ事例＄Ａ円、ｂ事例＄Ｂ円を重視し、比準価格を＄Ｊ円と決定した。");
    } else if (page == "SO_05") {
        for (int k = 2; k <= 28; ++k) v.numbers[{1, double(k)}] = 100.0 * k;
        v.numbers[{1, 28}] = price;
        v.texts[{1, 4}] = std::string("千代田区一番町");
        v.memos[{1, 2}] = std::string("原価法を適用した。");
    } else {
        v.numbers[{1, 1}] = price;
        v.memos[{1, 1}] = std::string("比準価格＄Ｊ円、収益価格＄Ｓ円を関連づけて標準価格を＄Ｈ円と決定した。");
        v.memos[{1, 2}] = std::string("住宅地域として需要は堅調である。");
    }
    return v;
}

// One page's save as its screen makes it (withRecord) or the same save bare.
void save(const std::string& page, const std::string& land, const store::PageValues& v, bool withRecord) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(page);
    {
        store::Transaction whole(db);
        if (withRecord) store::savePage(db, land, v, bench::typedOnScreen(page, v));
        else store::savePage(db, land, v);
        whole.commit();
    }
    db.close();
}

const std::vector<std::string> kBatch = {"SO_03", "SO_05", "SO_06"};

void prepare(const fs::path& root, int lands) {
    fs::remove_all(root);
    fs::create_directories(root / "SOUZO" / "0001");
    core::resetContext();
    core::resetFileSettings();
    auto& f = core::folders();
    f.ProgramFolder = root.string();
    f.ValuationRootFolder = (root / "SOUZO").string();
    core::openFile().CurrentFileNumber = 1;
    core::openFile().CurrentFileFolder = (root / "SOUZO" / "0001").string();
    // Ours saves lands 1..n, the floor lands n+1..2n: the same rows in the same files.
    for (const std::string& page : kBatch) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(page, SOU_SOUZO::PageDatabasePath(page));
        std::map<std::string, store::PageValues> rows;
        for (int i = 1; i <= 2 * lands; ++i) rows[landName(i)] = pageValues(page, i, 1000);
        bench::saveAsScreens(db, page, rows);
    }
    ::sync();
}

__attribute__((noinline)) void oneSide(const std::function<void(int)>& round, int rounds) {
    for (int r = 0; r < rounds; ++r) round(r);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path base = argc >= 2 ? fs::path(argv[1]) : fs::temp_directory_path();
    const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 6;
    const int lands = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 40;
    const char* onlySide = argc >= 5 ? argv[4] : nullptr;
    const fs::path root = base / ("bench_page_save_" + std::to_string(::getpid()));
    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    prepare(root, lands);
    int turn = 0;  // every save a new price
    auto oneFile = [&](bool withRecord) {
        for (int i = 1; i <= lands; ++i) {
            const int land = withRecord ? i : lands + i;
            save("SO_03", landName(land), pageValues("SO_03", land, 2000 + ++turn), withRecord);
        }
    };
    auto batch = [&](bool withRecord) {
        for (int i = 1; i <= lands; ++i) {
            const int land = withRecord ? i : lands + i;
            const double price = 2000 + ++turn;
            dao::WriteBatch b;
            for (const std::string& page : kBatch) save(page, landName(land), pageValues(page, land, price), withRecord);
            b.commit();
        }
    };
    if (onlySide) {
        const bool ours = std::string(onlySide) == "ours";
        oneSide([&](int) {
            oneFile(ours);
            batch(ours);
        }, rounds);
        fs::remove_all(root);
        return 0;
    }
    oneFile(true), oneFile(false), batch(true), batch(false);  // untimed: every file's pages warm
    struct Side {
        std::vector<double> ours, floor, ratios;
    } one, three;
    auto timed = [&](Side& s, const std::function<void(bool)>& run, int r) {
        double o = 0, f = 0;
        for (bool ours : {r % 2 == 0, r % 2 != 0}) {
            bench::Stopwatch w;
            run(ours);
            (ours ? o : f) = w.seconds() * 1000 / lands;
        }
        s.ours.push_back(o);
        s.floor.push_back(f);
        s.ratios.push_back(o / f);
    };
    for (int r = 0; r < rounds; ++r) {
        timed(one, oneFile, r);
        timed(three, batch, r);
    }
    auto line = [&](const char* what, const Side& s) {
        std::printf("%s: %.3f ms a save with the entries record, %.3f ms without it, %.2fx (rounds", what, bench::median(s.ours),
                    bench::median(s.floor), bench::median(s.ours) / bench::median(s.floor));
        for (double x : s.ratios) std::printf(" %.2f", x);
        std::printf(")\n");
    };
    std::printf("%d lands a round, %d rounds, in %s\n", lands, rounds, base.c_str());
    line("one file (SO_03)", one);
    line("a batch of three files (SO_03, SO_05, SO_06)", three);
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    fs::remove_all(root);
    return 0;
}
