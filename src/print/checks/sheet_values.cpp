#include "print/checks/sheet_values.h"

#include "core/base/paths.h"

#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "store/page_values.h"
#include "store/page_entries.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <utility>

namespace SO_KEISAN {

namespace {

// The figures the check works out and stores in a page are none of the user's: what the user
// entered there stays so (store/page_entries.h).
const store::EntryUpdate kWorkedOut{store::EntryUpdate::By::Code, {}, {}};

// The land's record as the check's write of `written` left it.
std::optional<store::EntryRecord> workedOutRecord(const dao::Database& db, const std::optional<store::EntryRecord>& stored,
                                                  const store::PageValues& written) {
    if (!store::KeepsEntryRecords(store::PageOfDatabase(db))) return stored;
    return store::UpdatedEntryRecord(store::PageOfDatabase(db), stored, written, kWorkedOut, true);
}

}  // namespace

namespace {

// Another program's save waits for our read lock (dao::kDefaultBusyWaitMs): ours end far sooner.
constexpr double kLongestReadHold = 0.1;
// A read or write of ours waits this long (seconds) for other programs' saves before the land is
// listed.
constexpr double kLongestWait = 10.0;

template <class T>
void redimArray(std::vector<std::optional<T>>& a, int count) {
    a.clear();
    if (count >= 0) a.resize(static_cast<std::size_t>(count) + 1);
}

bool usableFile(const std::string& path);

}  // namespace

double SheetValues::num1(int v) const {
    return v >= 0 && v < static_cast<int>(Num1.size()) && Num1[v] ? *Num1[v] : 0.0;
}
double SheetValues::num2(int v) const {
    return v >= 0 && v < static_cast<int>(Num2.size()) && Num2[v] ? *Num2[v] : 0.0;
}
std::string SheetValues::text(int v) const {
    return v >= 0 && v < static_cast<int>(Text.size()) && Text[v] ? *Text[v] : std::string();
}

void RedimSheetValueArrays(SheetValues& r, int nText, int nMemo, int nNum1, int nNum2, int nNum3, int nMethod,
                           int nSpare1, int nSpare2) {
    redimArray(r.Text, nText);
    redimArray(r.Memo, nMemo);
    redimArray(r.Num1, nNum1);
    redimArray(r.Num2, nNum2);
    redimArray(r.Num3, nNum3);
    redimArray(r.Method, nMethod);
    redimArray(r.Spare1, nSpare1);
    redimArray(r.Spare2, nSpare2);
}

namespace {

// While a chain runs for one land, each page it loads keeps its connection and what was read; a
// later load or save of the same land compares against it instead of reading the rows again. The
// connection's data_version tells whether another connection has committed to the file since, in
// which case the rows are read again.
struct PageSnapshot {
    dao::Database db;
    std::string land;
    store::LoadedPage page;
    long long dataVersion = -1;
    bool valid = false;
    bool held = false;  // a transaction open (reads under one lock, writes waiting for their commit)
    bool versionRead = false;  // data_version read since the transaction began
    dev_t dev = 0;
    ino_t ino = 0;
};
struct PageSnapshots {
    bool active = false;
    bool holdCommits = false;
    std::chrono::steady_clock::time_point heldSince;
    std::map<std::string, PageSnapshot> byPath;
    std::vector<std::string> failedCommits;
    dao::BeforeOpen previousHook = nullptr;
    // When a page was last seen written, or kept, by another connection (another program's save).
    std::optional<std::chrono::steady_clock::time_point> othersWrote;
};
PageSnapshots& snapshots() {
    static PageSnapshots s;
    return s;
}
void svOthersWrote() { snapshots().othersWrote = std::chrono::steady_clock::now(); }

// A page the run holds open is there; any other is looked for.
bool usableFile(const std::string& path) {
    if (path.empty()) return false;
    const auto& all = snapshots();
    if (all.active) {
        const auto it = all.byPath.find(path);
        if (it != all.byPath.end() && it->second.db.isOpen()) return true;
    }
    return QvGlobal::FileExists(path);
}

bool anyHeldBut(const PageSnapshot* except) {
    for (const auto& [path, snap] : snapshots().byPath)
        if (snap.held && &snap != except) return true;
    return false;
}
bool anyHeld() { return anyHeldBut(nullptr); }
bool anyBatched() {
    for (const auto& [path, snap] : snapshots().byPath)
        if (snap.db.isOpen() && snap.db.inWriteBatch()) return true;
    return false;
}

void svCommitHeld(PageSnapshot& s) noexcept {
    if (!s.held) return;
    s.held = false;
    s.versionRead = false;
    try {
        s.db.commitTrans();
    } catch (const std::exception&) {
        // Refused or failed: what the page held before the run is what it holds; read it again.
        try {
            if (s.db.isOpen()) s.db.rollback();
        } catch (const std::exception&) {
        }
        s.valid = false;
        snapshots().failedCommits.push_back(s.db.isOpen() ? s.db.path() : std::string());
    }
}

// Another opening of a file whose writes are held commits them first, so it reads what the run
// wrote and can write itself.
void svBeforeOpen(const std::string& path) {
    auto& all = snapshots();
    if (all.previousHook) all.previousHook(path);
    if (!anyHeld() && !anyBatched()) return;
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) return;
    for (auto& [p, snap] : all.byPath) {
        if (snap.dev != sb.st_dev || snap.ino != sb.st_ino) continue;
        svCommitHeld(snap);
        // In a write batch the new opener shares this connection, whose own writes leave data_version
        // as it was: what it may write is read again.
        if (snap.db.isOpen() && snap.db.inWriteBatch()) snap.valid = false;
    }
}

long long svDataVersion(dao::Database& db) {
    auto rs = db.openRecordset("PRAGMA data_version");
    return rs.Eof() ? -1 : text::wholeNumber<long long>(rs[0].value().toDouble()).value_or(0);
}

// The snapshot of the land's page, read now unless it still holds; nullptr when the file cannot be
// opened.
bool svLockRefusal(const dao::DaoError& e) {
    return e.number() == dao::err::Locked || e.number() == dao::err::FileInUse;
}

// A short pause before trying again, of a random length so that two programs do not keep meeting.
void svPause(int attempt) {
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                         static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const int spread = std::min(100, 5 << std::min(attempt, 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + static_cast<int>(random() % static_cast<unsigned>(spread))));
}

// The page's read transaction given up after a refusal: what it read is read again.
void svRelease(PageSnapshot& s) noexcept {
    if (s.held) {
        try {
            if (s.db.isOpen()) s.db.rollback();
        } catch (const std::exception&) {
        }
    }
    s.held = false;
    s.versionRead = false;
    s.valid = false;
}

PageSnapshot* svSnapshotOnce(const std::string& path, const std::string& number) {
    auto& s = snapshots().byPath[path];
    if (!s.db.isOpen()) {
        s.valid = false;
        bool opened = false;
        if (snapshots().holdCommits) {
            // In a run a file another program keeps a moment is waited for, never an error box.
            try {
                s.db = dao::Database::open(path);
                opened = true;
            } catch (const dao::DaoError& e) {
                if (svLockRefusal(e)) {
                    snapshots().byPath.erase(path);
                    throw;
                }
            }
        }
        if (!opened && !KELMAR::OpenDatabase(s.db, path)) {
            snapshots().byPath.erase(path);
            return nullptr;
        }
    }
    if (snapshots().holdCommits && !s.held) {
        struct stat sb {};
        if (::stat(s.db.path().c_str(), &sb) == 0) {
            // One read transaction for the land's reads of the page: they take the file's lock once,
            // not once a statement.
            s.db.beginTrans();
            s.held = true;
            s.dev = sb.st_dev;
            s.ino = sb.st_ino;
            if (!anyHeldBut(&s)) snapshots().heldSince = std::chrono::steady_clock::now();
        }
    }
    // Within one held transaction nobody else can commit: the version read at its start still holds.
    const long long version = s.held && s.versionRead ? s.dataVersion : svDataVersion(s.db);
    if (s.dataVersion >= 0 && s.dataVersion != version) svOthersWrote();
    if (s.held && !s.versionRead) {
        s.versionRead = true;
        if (s.valid && s.dataVersion != version) s.valid = false;
        s.dataVersion = version;
    }
    if (!s.valid || s.land != number || s.dataVersion != version) {
        s.valid = false;
        s.page = store::loadPage(s.db, number, false);
        s.land = number;
        s.dataVersion = version;
        s.valid = true;
    }
    return &s;
}

PageSnapshot* svSnapshot(const std::string& path, const std::string& number) {
    if (!snapshots().holdCommits) return svSnapshotOnce(path, number);
    // A read transaction held too long would keep another program's commit waiting beyond its busy
    // wait: past this age every held one ends (they hold only reads) and the next read begins anew.
    if (HeldPageWritesAge() > kLongestReadHold) CommitHeldPageWrites();
    // A read another program's save keeps out waits and is tried again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestWait);
    for (int attempt = 0;; ++attempt) {
        try {
            return svSnapshotOnce(path, number);
        } catch (const dao::DaoError& e) {
            if (!svLockRefusal(e) || std::chrono::steady_clock::now() >= giveUp) throw;
            svOthersWrote();
            const auto it = snapshots().byPath.find(path);
            if (it != snapshots().byPath.end()) svRelease(it->second);
            svPause(attempt);
        }
    }
}


// Only what differs from the stored row is written: an unchanged page costs no transaction, so a
// chain over lands whose pages already hold their results writes nothing. A stored Null reads as 0
// or as the empty text: writing that over it changes nothing a reader sees, and it stays Null.
template <class T>
bool svReadsTheSame(const std::optional<T>& stored, const std::optional<T>& value) {
    return stored == value || (!stored && value && *value == T{});
}

template <class Key, class T>
void svKeepChanged(std::map<Key, std::optional<T>>& out, const std::map<Key, std::optional<T>>& stored) {
    for (auto it = out.begin(); it != out.end();) {
        const auto s = stored.find(it->first);
        if (s != stored.end() && svReadsTheSame(s->second, it->second)) it = out.erase(it);
        else ++it;
    }
}

void svKeepChangedHead(std::map<std::string, dao::Variant>& out, const std::map<std::string, dao::Variant>& stored) {
    for (auto it = out.begin(); it != out.end();) {
        const auto s = stored.find(it->first);
        const dao::Variant& value = it->second;
        bool same = false;
        if (s != stored.end() && !value.isNull()) {
            if (s->second.isNull()) same = value.isNumber() ? value.toDouble() == 0 : value.toText().empty();
            // Figures compare by value whatever their stored type; anything else must match exactly.
            else same = s->second.isNumber() && value.isNumber() ? s->second.toDouble() == value.toDouble() : s->second == value;
        }
        if (same) it = out.erase(it);
        else ++it;
    }
}

// `out` reduced to what differs from `stored`; true when nothing is left to write.
bool svReduce(store::PageValues& out, const store::LoadedPage& stored, const std::string& number) {
    if (!stored.found || stored.standardLandNumber != number) return false;
    svKeepChanged(out.numbers, stored.values.numbers);
    svKeepChanged(out.texts, stored.values.texts);
    svKeepChanged(out.memos, stored.values.memos);
    svKeepChangedHead(out.head, stored.values.head);
    return out.head.empty() && out.numbers.empty() && out.texts.empty() && out.memos.empty();
}

// The figures of a land whose rows were just read, written by key: one statement each (an update
// where the land holds the value, an insert where it does not) instead of a seek, a write and a read
// back; they move from `out` to `written`. A land stored under another spelling, or a key the insert
// refuses, is left to the store.
void svWriteNumbers(dao::Database& db, const std::string& number, store::PageValues& out,
                    const store::LoadedPage& stored, std::map<store::ValueKey, std::optional<double>>& written) {
    if (!stored.found || stored.standardLandNumber != number) return;
    const dao::Variant land(number);
    for (auto it = out.numbers.begin(); it != out.numbers.end();) {
        const dao::Variant value = it->second ? dao::Variant(*it->second) : dao::Null;
        bool done = false;
        if (stored.values.numbers.count(it->first)) {
            done = db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                              {value, land, it->first.group, it->first.index}) == 1;
        } else {
            try {
                done = db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                                  {land, it->first.group, it->first.index, value}) == 1;
            } catch (const dao::DaoError&) {
                done = false;
            }
        }
        if (!done) {
            ++it;
            continue;
        }
        written.insert(*it);
        it = out.numbers.erase(it);
    }
}

template <class Map>
void svMerge(Map& into, const Map& written) {
    for (const auto& [k, v] : written) into[k] = v;
}

// One write of the land's page in its own short transaction. The page's read transaction ends first,
// so we never wait on another program while it waits on our read lock; a write refused because
// another program holds the file is tried again, from rows read again, until kLongestWait has
// passed (the refusal then reaches the caller, which lists the land).
bool svWrite(PageSnapshot& s, const std::string& number, const store::PageValues& wanted, bool withHead) {
    svCommitHeld(s);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestWait);
    for (int attempt = 0;; ++attempt) {
        store::PageValues out = wanted;
        try {
            if (!s.valid || s.land != number) {
                s.valid = false;
                s.dataVersion = svDataVersion(s.db);
                s.page = store::loadPage(s.db, number, false);
                s.land = number;
                s.valid = true;
            }
            if (svReduce(out, s.page, number)) return true;
            const long long readAt = s.dataVersion;
            s.valid = false;
            bool ok = true;
            std::map<store::ValueKey, std::optional<double>> rewritten;
            {
                store::Transaction t(s.db);
                // The file's write lock first, waiting its turn: a transaction that read first could
                // not wait for it (the engine refuses at once rather than risk a deadlock).
                s.db.execute("DELETE FROM 主テーブル WHERE 0");  // deletes nothing; takes the lock
                svWriteNumbers(s.db, number, out, s.page, rewritten);
                const bool rest = !out.head.empty() || !out.numbers.empty() || !out.texts.empty() || !out.memos.empty() ||
                                  !s.page.found;
                if (rest)
                    ok = withHead ? store::savePage(s.db, number, out, kWorkedOut) : store::saveLandValues(s.db, number, out);
                t.commit();
            }
            // Our own commit leaves data_version as it was: unchanged, nobody else wrote since the rows
            // were read, and the snapshot takes what was written.
            if (ok && s.page.found && svDataVersion(s.db) == readAt) {
                svMerge(s.page.values.numbers, rewritten);
                svMerge(s.page.values.numbers, out.numbers);
                svMerge(s.page.values.texts, out.texts);
                svMerge(s.page.values.memos, out.memos);
                for (const auto& [name, value] : out.head) s.page.values.head[name] = value;
                if (withHead) s.page.values.entries = workedOutRecord(s.db, s.page.values.entries, out);
                s.valid = true;
            }
            return ok;
        } catch (const dao::DaoError& e) {
            s.valid = false;
            // A file replaced under the run refuses for good: no waiting for that.
            struct stat sb {};
            const bool replaced = s.ino != 0 && (::stat(s.db.path().c_str(), &sb) != 0 || sb.st_dev != s.dev ||
                                                 sb.st_ino != s.ino);
            if (svLockRefusal(e)) svOthersWrote();
            if (replaced || !svLockRefusal(e) || std::chrono::steady_clock::now() >= giveUp) {
                snapshots().failedCommits.push_back(s.db.path());  // listed with the land, which is checked again
                throw;
            }
            svPause(attempt);
        }
    }
}

}  // namespace

void BeginPageSnapshots(bool holdCommits) {
    auto& s = snapshots();
    s.active = true;
    if (holdCommits && !s.holdCommits) {
        s.holdCommits = true;
        s.previousHook = dao::setBeforeOpen(&svBeforeOpen);
    }
}

void CommitHeldPageWrites() {
    for (auto& [path, snap] : snapshots().byPath) svCommitHeld(snap);
}

double HeldPageWritesAge() {
    if (!anyHeld()) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - snapshots().heldSince).count();
}

std::vector<std::string> TakeFailedPageCommits() { return std::exchange(snapshots().failedCommits, {}); }

std::vector<std::string> BatchedPagePaths() {
    std::vector<std::string> paths;
    for (const auto& [path, snap] : snapshots().byPath)
        if (snap.db.isOpen() && snap.db.inWriteBatch()) paths.push_back(snap.db.path());
    return paths;
}

double SecondsSincePagesWrittenElsewhere() {
    const auto& at = snapshots().othersWrote;
    if (!at) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - *at).count();
}

void ForgetPageSnapshots() {
    for (auto& [path, snap] : snapshots().byPath) {
        snap.valid = false;
        snap.versionRead = false;
    }
}

void EndPageSnapshots() {
    auto& s = snapshots();
    CommitHeldPageWrites();
    if (s.holdCommits) {
        dao::setBeforeOpen(s.previousHook);
        s.previousHook = nullptr;
        s.holdCommits = false;
    }
    s.active = false;
    for (auto& [path, snap] : s.byPath) KELMAR::CloseDatabase(snap.db);
    s.byPath.clear();
}

bool PageFileThere(const std::string& path) { return usableFile(path); }

bool RowCounts(std::string_view page, const store::LoadedPage& row) {
    // What was entered: the one place the report asks it.
    if (store::HoldsEntries(page, row)) return true;
    static constexpr std::string_view decisions[] = {"SO_08", "SO_22", "SO_38"};
    return row.found && std::find(std::begin(decisions), std::end(decisions), page) != std::end(decisions) &&
           (row.values.number({1, 7}) != 0 || row.values.number({1, 8}) != 0);
}

// The land's row of a page as the checks take it: a row that does not count (RowCounts) is checked
// as the row of a page never opened.
namespace {
bool holdsEntries(const std::string& path, const store::LoadedPage& page) {
    return RowCounts(std::filesystem::path(path).stem().string(), page);
}

// The land's rows as stored, whether or not they count.
bool loadStoredRow(const std::string& path, const std::string& standardLandNumber, store::LoadedPage& out) {
    if (!usableFile(path)) return false;
    if (snapshots().active) {
        const PageSnapshot* s = svSnapshot(path, standardLandNumber);
        if (!s) return false;
        out = s->page;
        return out.found;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    try {
        out = store::loadPage(db, standardLandNumber, false);
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return out.found;
}

void fillSheetValues(const store::LoadedPage& page, SheetValues& r) {
    if (!r.Method.empty()) {
        auto it = page.values.head.find("算定方法");
        r.Method[0] = it == page.values.head.end() || it->second.isNull() ? 0.0 : it->second.toDouble();
    }
    const auto numbers = [&](std::vector<std::optional<double>>& a, double group) {
        for (int v = 0; v <= SafeUBound(a); ++v) {
            auto it = page.values.numbers.find({group, double(v)});
            if (it != page.values.numbers.end()) a[v] = it->second.value_or(0.0);
        }
    };
    numbers(r.Num1, 1);
    numbers(r.Num2, 2);
    numbers(r.Num3, 3);
    const auto texts = [&](std::vector<std::optional<std::string>>& a,
                           const std::map<store::ValueKey, std::optional<std::string>>& stored) {
        for (int v = 0; v <= SafeUBound(a); ++v) {
            auto it = stored.find({1, double(v)});
            if (it != stored.end()) a[v] = it->second.value_or(std::string());
        }
    };
    texts(r.Text, page.values.texts);
    texts(r.Memo, page.values.memos);
}
}  // namespace

const store::LoadedPage* KeptPage(const std::string& path, const std::string& standardLandNumber) {
    if (!snapshots().active || !usableFile(path)) return nullptr;
    const PageSnapshot* s = svSnapshot(path, standardLandNumber);
    return s ? &s->page : nullptr;
}

bool LoadPageValues(const std::string& path, const std::string& standardLandNumber, store::LoadedPage& out) {
    return loadStoredRow(path, standardLandNumber, out) && holdsEntries(path, out);
}

bool SaveChangedPageValues(dao::Database& db, const std::string& standardLandNumber, store::PageValues out,
                           bool withHead) {
    if (svReduce(out, store::loadPage(db, standardLandNumber, false), standardLandNumber)) return true;
    return withHead ? store::savePage(db, standardLandNumber, out, kWorkedOut) : store::saveLandValues(db, standardLandNumber, out);
}

bool SavePageValues(const std::string& path, const std::string& standardLandNumber, store::PageValues out,
                    bool withHead) {
    if (!usableFile(path)) return false;
    if (snapshots().active) {
        PageSnapshot* s = svSnapshot(path, standardLandNumber);
        if (!s) return false;
        if (svReduce(out, s->page, standardLandNumber)) return true;
        if (snapshots().holdCommits) return svWrite(*s, standardLandNumber, out, withHead);
        s->valid = false;
        bool ok = true;
        std::map<store::ValueKey, std::optional<double>> rewritten;
        {
            store::Transaction t(s->db);
            svWriteNumbers(s->db, standardLandNumber, out, s->page, rewritten);
            const bool rest = !out.head.empty() || !out.numbers.empty() || !out.texts.empty() || !out.memos.empty() ||
                              !s->page.found;
            if (rest)
                ok = withHead ? store::savePage(s->db, standardLandNumber, out, kWorkedOut)
                              : store::saveLandValues(s->db, standardLandNumber, out);
            t.commit();
        }
        if (ok && s->page.found) {
            // Our own commit leaves data_version as it was: the snapshot takes what was written.
            svMerge(s->page.values.numbers, rewritten);
            svMerge(s->page.values.numbers, out.numbers);
            svMerge(s->page.values.texts, out.texts);
            svMerge(s->page.values.memos, out.memos);
            for (const auto& [name, value] : out.head) s->page.values.head[name] = value;
            if (withHead) s->page.values.entries = workedOutRecord(s->db, s->page.values.entries, out);
            s->valid = true;
        }
        return ok;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool ok = false;
    try {
        ok = SaveChangedPageValues(db, standardLandNumber, std::move(out), withHead);
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return ok;
}

bool LoadSheetValues(const std::string& path, const std::string& standardLandNumber, SheetValues& r) {
    store::LoadedPage read;
    const store::LoadedPage* kept = KeptPage(path, standardLandNumber);
    if (kept ? !holdsEntries(path, *kept) : !LoadPageValues(path, standardLandNumber, read)) return false;
    fillSheetValues(kept ? *kept : read, r);
    return true;
}

bool LoadStoredSheetValues(const std::string& path, const std::string& standardLandNumber, SheetValues& r,
                           store::LoadedPage& row) {
    if (!loadStoredRow(path, standardLandNumber, row)) return false;
    fillSheetValues(row, r);
    return true;
}

bool SaveSheetValues(const std::string& path, const std::string& standardLandNumber, const SheetValues& r) {
    if (!usableFile(path)) return false;
    store::PageValues out;
    if (!r.Method.empty() && r.Method[0]) out.head["算定方法"] = *r.Method[0];
    const auto numbers = [&](const std::vector<std::optional<double>>& a, double group, int first) {
        for (int v = first; v <= SafeUBound(a); ++v)
            if (a[v]) out.numbers[{group, double(v)}] = *a[v];
    };
    numbers(r.Num1, 1, 1);
    numbers(r.Num2, 2, 0);
    numbers(r.Num3, 3, 0);
    for (int v = 1; v <= SafeUBound(r.Text); ++v)
        if (r.Text[v]) out.texts[{1, double(v)}] = *r.Text[v];
    for (int v = 1; v <= SafeUBound(r.Memo); ++v)
        if (r.Memo[v]) out.memos[{1, double(v)}] = *r.Memo[v];
    try {
        return SavePageValues(path, standardLandNumber, std::move(out), true);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace SO_KEISAN
