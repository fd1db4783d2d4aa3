#include "store/land_number_change.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "store/page_entries.h"

namespace fs = std::filesystem;

namespace store {

namespace {

constexpr const char* kLandNumber = "標準地番号";
constexpr const char* kRegistry = "SO_02.MDB";
constexpr const char* kDirectCards = "Qv_SO_S01.MDB";
// The cards that follow a land: a key of their own and a record key value (page 1, value 4).
constexpr const char* kEligibleCard =
    "(管理２ <> 0 OR 管理１ <> '') AND EXISTS (SELECT 1 FROM 直接法２ AS b WHERE b.管理１ = 直接法１.管理１ "
    "AND b.管理２ = 直接法１.管理２ AND b.頁番号 = 1 AND b.値番号 = 4)";

std::string upperText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string bracket(const std::string& name) { return "[" + name + "]"; }

// One database of the change, open on its work copy for the whole run, in one transaction.
struct Target {
    std::string name;                 // file name as the folder spells it
    dao::Database db;
    std::vector<std::string> tables;  // the tables with a field 標準地番号 (直接法１ for the cards)
    std::set<std::string> numbers;    // the numbers it holds, folded
    bool directCards = false;
};

// Where an error came from, for the message.
struct FileError {
    std::string file;
    std::string what;
};

[[noreturn]] void fail(const std::string& file, const std::exception& e) { throw FileError{file, e.what()}; }

// Where the data of each number stands while the rows run: the numbers compare as the databases
// compare them (folded), `at` lists the former numbers whose rows are now under a number.
struct Placement {
    std::map<std::string, std::vector<std::string>> at;
    std::vector<std::string>& under(const std::string& folded) {
        auto it = at.find(folded);
        if (it == at.end()) it = at.emplace(folded, std::vector<std::string>{folded}).first;
        return it->second;
    }
    void move(const std::string& from, const std::string& to) {
        if (from == to) return;
        auto& source = under(from);
        auto& target = under(to);
        target.insert(target.end(), source.begin(), source.end());
        source.clear();
    }
};

// Applies the net renames (former -> final number, as stored spellings) to the listed tables.
// Numbers that are both renamed and a final name go through unique temporary names first, so no
// key collides half-way.
void applyRenames(Target& t, const std::vector<std::pair<std::string, std::string>>& renames, const char* field,
                  const std::string& condition) {
    if (renames.empty() || t.tables.empty()) return;
    std::set<std::string> sources, finals;
    for (const auto& [from, to] : renames) {
        sources.insert(dao::foldText(from));
        finals.insert(dao::foldText(to));
    }
    bool overlap = false;
    for (const auto& f : finals) overlap = overlap || sources.count(f) > 0;
    std::vector<std::vector<std::pair<std::string, std::string>>> steps;
    if (overlap) {
        std::vector<std::pair<std::string, std::string>> first, second;
        for (std::size_t i = 0; i < renames.size(); ++i) {
            const std::string temporary = "\x01" + std::to_string(i);
            first.emplace_back(renames[i].first, temporary);
            second.emplace_back(temporary, renames[i].second);
        }
        steps = {first, second};
    } else {
        steps = {renames};
    }
    const std::string where = condition.empty() ? std::string() : " AND " + condition;
    for (const auto& step : steps) {
        t.db.execute("CREATE TEMP TABLE 番号変換 (旧 VARCHAR(255) COLLATE JAPANESE PRIMARY KEY, 新 VARCHAR(255))");
        for (const auto& [from, to] : step) t.db.execute("INSERT INTO temp.番号変換 VALUES (?, ?)", {from, to});
        for (const auto& table : t.tables)
            t.db.execute("UPDATE " + bracket(table) + " SET " + field + " = (SELECT 新 FROM temp.番号変換 WHERE 旧 = " +
                         bracket(table) + "." + field + ") WHERE " + field + " IN (SELECT 旧 FROM temp.番号変換)" + where);
        t.db.execute("DROP TABLE temp.番号変換");
    }
}

}  // namespace

namespace {
std::function<void(int)>& dialogOpener() {
    static std::function<void(int)> open;
    return open;
}
}  // namespace

void RegisterLandNumberChangeDialog(std::function<void(int mode)> open) { dialogOpener() = std::move(open); }

bool ShowLandNumberChangeDialog(int mode) {
    if (!dialogOpener()) return false;
    dialogOpener()(mode);
    return true;
}

bool LandNumberChangeDialogAvailable() { return static_cast<bool>(dialogOpener()); }

std::vector<std::string> LandNumberChangeFiles(bool withDirectMethodCards) {
    std::vector<std::string> out;
    char name[32];
    for (int n = 2; n <= 39; ++n) {
        std::snprintf(name, sizeof name, "SO_%02d.MDB", n);
        out.push_back(name);
    }
    for (int n = 1; n <= 5; ++n) out.push_back("SO_H" + std::to_string(n) + ".MDB");
    for (int n = 1; n <= 8; ++n) {
        std::snprintf(name, sizeof name, "SO_OPT_%02d.MDB", n);
        out.push_back(name);
    }
    out.push_back("SO_OPT_022.MDB");
    out.push_back("SO_OPT_023.MDB");
    // Keyed by the land number as well: left behind they would give the land's price sheet and
    // page numbers to whichever land is registered under the old number next.
    out.push_back("SO_TOOL_01.MDB");
    out.push_back("SO_PAGE.MDB");
    if (withDirectMethodCards) out.push_back(kDirectCards);
    return out;
}

LandNumberChangeResult ChangeLandNumbers(const std::string& folder, const std::vector<LandNumberChangeRow>& rows,
                                         bool withDirectMethodCards, const LandNumberChangeHooks& hooks) {
    LandNumberChangeResult result;
    // The folder's own spelling of each name (names compare without regard to case).
    std::map<std::string, std::string> present;
    {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code sec;
            if (it->is_regular_file(sec)) present.emplace(upperText(it->path().filename().string()), it->path().filename().string());
        }
        if (ec) {
            result.failed = true;
            result.message = "フォルダを読めません。\n[" + folder + "]";
            return result;
        }
    }
    std::vector<std::string> names;
    for (const auto& n : LandNumberChangeFiles(withDirectMethodCards))
        if (auto it = present.find(upperText(n)); it != present.end()) names.push_back(it->second);
    if (present.find(upperText(kRegistry)) == present.end()) {
        result.failed = true;
        result.message = "ファイルが存在しません。\n[" + folder + "/" + kRegistry + "]";
        return result;
    }

    std::vector<Target> targets;
    const int total = static_cast<int>(names.size() * 2 + rows.size());
    int done = 0;
    auto advance = [&]() {
        ++done;
        return !hooks.progress || hooks.progress(done, total);
    };
    auto closeAll = [&](bool keep) {
        for (auto& t : targets) {
            if (!keep) {
                try {
                    t.db.rollback();
                } catch (const std::exception&) {
                }
            }
            t.db.close();
        }
        targets.clear();
    };
    try {
        core::FileWorkSet work(folder, "標準地番号一括変換");
        try {
            // 1. A private copy of every database, open in one transaction, and the numbers it holds.
            std::set<std::string> registered;  // folded, as the registry holds them
            std::map<std::string, std::string> spelling;  // folded -> a stored spelling
            for (const auto& name : names) {
                Target t;
                t.name = name;
                t.directCards = upperText(name) == upperText(kDirectCards);
                try {
                    t.db = dao::Database::open(work.copyOf(name));
                    t.db.beginTrans();
                    if (t.directCards) {
                        t.tables.push_back("直接法１");
                        auto rs = t.db.openRecordset(std::string("SELECT DISTINCT 宅地番号 AS n FROM 直接法１ WHERE ") + kEligibleCard);
                        for (; !rs.Eof(); rs.MoveNext()) t.numbers.insert(dao::foldText(rs["n"].toText()));
                    } else {
                        // What the user typed or chose on a land's rows goes with them (a table
                        // no list shows).
                        if (KeepsEntryRecords(PageOfDatabase(t.db)) &&
                            !t.db.openRecordset("SELECT 1 FROM sqlite_master WHERE name = ?", {kEntryRecordTable}).Eof())
                            t.tables.push_back(kEntryRecordTable);
                        for (const auto& table : t.db.tableNames()) {
                            bool keyed = false;
                            for (const auto& f : t.db.table(table).fields) keyed = keyed || dao::sameName(f.name, kLandNumber);
                            if (!keyed || table.find(']') != std::string::npos) continue;
                            t.tables.push_back(table);
                            auto rs = t.db.openRecordset("SELECT DISTINCT " + std::string(kLandNumber) + " AS n FROM " + bracket(table));
                            for (; !rs.Eof(); rs.MoveNext()) {
                                if (rs["n"].isNull()) continue;
                                const std::string raw = rs["n"].toText();
                                const std::string folded = dao::foldText(raw);
                                t.numbers.insert(folded);
                                spelling.emplace(folded, raw);
                            }
                        }
                        if (upperText(name) == upperText(kRegistry)) {
                            auto rs = t.db.openRecordset(std::string("SELECT ") + kLandNumber + " AS n FROM 主テーブル");
                            for (; !rs.Eof(); rs.MoveNext())
                                if (!rs["n"].isNull()) registered.insert(dao::foldText(rs["n"].toText()));
                        }
                    }
                } catch (const core::FileWorkError& e) {
                    throw FileError{name, e.what()};
                } catch (const std::exception& e) {
                    fail(name, e);
                }
                targets.push_back(std::move(t));
                if (!advance()) {
                    result.stopped = true;
                    break;
                }
            }
            // 2. The rows, in order, each against what the rows before it left: the registry
            // refuses a number it holds; rows left under a number it does not hold go only when
            // the user agrees. Decided here, written below in one pass per table.
            Placement pages, cards;
            std::set<std::string> deleted;            // former numbers whose rows go
            std::map<std::string, std::string> typed;  // folded number -> the spelling a row gave it
            for (std::size_t i = 0; i < rows.size() && !result.stopped; ++i) {
                const auto& row = rows[i];
                const std::string from = dao::foldText(row.oldNumber), to = dao::foldText(row.newNumber);
                bool isRegistered = false;
                for (const auto& o : pages.under(to)) isRegistered = isRegistered || registered.count(o) > 0;
                if (isRegistered) {
                    if (hooks.refused) hooks.refused(i, row.newNumber);
                } else {
                    std::vector<std::string> leftovers;
                    for (const auto& t : targets) {
                        if (t.directCards) continue;
                        bool holds = false;
                        for (const auto& o : pages.under(to)) holds = holds || t.numbers.count(o) > 0;
                        if (holds) leftovers.push_back(t.name);
                    }
                    const bool go = leftovers.empty() ||
                                    (hooks.removeLeftovers && hooks.removeLeftovers(i, row.newNumber, leftovers));
                    if (go) {
                        for (const auto& o : pages.under(to)) deleted.insert(o);
                        pages.under(to).clear();
                        pages.move(from, to);
                        cards.move(from, to);
                        typed[to] = row.newNumber;
                        ++result.converted;
                        result.convertedRows.push_back(i);
                    }
                }
                if (!advance()) result.stopped = true;
            }
            // 3. Nothing converted or stopped: the copies go and the file stays as it was.
            if (result.stopped || result.converted == 0) {
                closeAll(false);
                work.discard();
                if (result.stopped) {
                    result.converted = 0;
                    result.convertedRows.clear();
                }
                return result;
            }
            // 4. The net effect, written into every copy.
            auto renamesOf = [&](const Placement& p, bool withSpelling) {
                std::vector<std::pair<std::string, std::string>> out;
                for (const auto& [number, formers] : p.at)
                    for (const auto& o : formers) {
                        if (o == number) continue;
                        auto sp = spelling.find(o);
                        const std::string from = withSpelling && sp != spelling.end() ? sp->second : o;
                        out.emplace_back(from, typed.count(number) ? typed[number] : number);
                    }
                return out;
            };
            const auto pageRenames = renamesOf(pages, true);
            const auto cardRenames = renamesOf(cards, false);
            std::vector<std::string> removals;
            for (const auto& d : deleted) {
                auto sp = spelling.find(d);
                removals.push_back(sp != spelling.end() ? sp->second : d);
            }
            for (auto& t : targets) {
                try {
                    if (t.directCards) {
                        // Card numbers compare folded as well; the folded form finds every spelling.
                        applyRenames(t, cardRenames, "宅地番号", kEligibleCard);
                    } else {
                        for (const auto& table : t.tables)
                            for (const auto& r : removals)
                                t.db.execute("DELETE FROM " + bracket(table) + " WHERE " + kLandNumber + " = ?", {r});
                        // A record left under a new number that no row holds (its land deleted
                        // long ago) gives way to the land's own, which takes that number.
                        if (std::find(t.tables.begin(), t.tables.end(), kEntryRecordTable) != t.tables.end()) {
                            std::set<std::string> from;
                            for (const auto& [was, now] : pageRenames) from.insert(dao::foldText(was));
                            std::vector<std::string> stale;
                            for (const auto& [was, now] : pageRenames)
                                if (!from.count(dao::foldText(now))) stale.push_back(now);
                            DeleteEntryRecords(t.db, stale);
                        }
                        applyRenames(t, pageRenames, kLandNumber, {});
                    }
                    t.db.commitTrans();
                    t.db.close();
                } catch (const std::exception& e) {
                    fail(t.name, e);
                }
                if (!advance()) {
                    result.stopped = true;
                    result.converted = 0;
                    result.convertedRows.clear();
                    closeAll(false);
                    work.discard();
                    return result;
                }
            }
            targets.clear();
            work.commit();
        } catch (...) {
            closeAll(false);
            throw;
        }
    } catch (const FileError& e) {
        result = LandNumberChangeResult{};
        result.failed = true;
        result.message = "[" + e.file + "]\n" + e.what;
    } catch (const core::FileWorkError& e) {
        result = LandNumberChangeResult{};
        result.failed = true;
        result.message = e.what();
    } catch (const std::exception& e) {
        result = LandNumberChangeResult{};
        result.failed = true;
        result.message = e.what();
    }
    return result;
}

}  // namespace store
