#include "store/land_number_change.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"

namespace fs = std::filesystem;

namespace store {

namespace {

constexpr const char* kNumber = "標準地番号";
constexpr const char* kRegistry = "SO_02.MDB";
constexpr const char* kDirectCards = "Qv_SO_S01.MDB";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string bracket(const std::string& name) { return "[" + name + "]"; }

// One database of the change, open on its work copy for the whole run, in one transaction.
struct Target {
    std::string name;                 // file name as the folder spells it
    dao::Database db;
    std::vector<std::string> tables;  // the tables with a field 標準地番号
    bool directCards = false;
};

// Where an error came from, for the message.
struct FileError {
    std::string file;
    std::string what;
};

[[noreturn]] void fail(const std::string& file, const std::exception& e) { throw FileError{file, e.what()}; }

bool holdsRows(Target& t, const std::string& number) {
    for (const auto& table : t.tables) {
        auto rs = t.db.openRecordset("SELECT 1 FROM " + bracket(table) + " WHERE " + kNumber + " = ? LIMIT 1", {number});
        if (!rs.Eof()) return true;
    }
    return false;
}

void renumber(Target& t, const std::string& from, const std::string& to, bool removeLeftovers) {
    for (const auto& table : t.tables) {
        if (removeLeftovers) t.db.execute("DELETE FROM " + bracket(table) + " WHERE " + kNumber + " = ?", {to});
        t.db.execute("UPDATE " + bracket(table) + " SET " + kNumber + " = ? WHERE " + kNumber + " = ?", {to, from});
    }
}

// ZpfKeyChange_S01: the cards that carry a record key value (page 1, value 4) and a key of their
// own move from the old land number to the new one.
void renumberDirectCards(Target& t, const std::string& from, const std::string& to) {
    t.db.execute(
        "UPDATE 直接法１ SET 宅地番号 = ? WHERE 宅地番号 = ? AND (管理２ <> 0 OR 管理１ <> '') AND EXISTS "
        "(SELECT 1 FROM 直接法２ AS b WHERE b.管理１ = 直接法１.管理１ AND b.管理２ = 直接法１.管理２ "
        "AND b.頁番号 = 1 AND b.値番号 = 4)",
        {to, from});
}

}  // namespace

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
            if (it->is_regular_file(sec)) present.emplace(upper(it->path().filename().string()), it->path().filename().string());
        }
        if (ec) {
            result.failed = true;
            result.message = "フォルダを読めません。\n[" + folder + "]";
            return result;
        }
    }
    std::vector<std::string> names;
    for (const auto& n : LandNumberChangeFiles(withDirectMethodCards))
        if (auto it = present.find(upper(n)); it != present.end()) names.push_back(it->second);
    if (present.find(upper(kRegistry)) == present.end()) {
        result.failed = true;
        result.message = "ファイルが存在しません。\n[" + folder + "/" + kRegistry + "]";
        return result;
    }

    std::vector<Target> targets;
    const int total = static_cast<int>(names.size() + rows.size());
    int done = 0;
    auto advance = [&]() {
        ++done;
        return !hooks.progress || hooks.progress(done, total);
    };
    try {
        core::FileWorkSet work(folder);
        try {
            // 1. A private copy of every database, each open in one transaction.
            for (const auto& name : names) {
                Target t;
                t.name = name;
                t.directCards = upper(name) == upper(kDirectCards);
                try {
                    t.db = dao::Database::open(work.copyOf(name));
                    if (!t.directCards) {
                        for (const auto& table : t.db.tableNames()) {
                            const auto info = t.db.table(table);
                            for (const auto& f : info.fields)
                                if (dao::sameName(f.name, kNumber)) {
                                    if (table.find(']') == std::string::npos) t.tables.push_back(table);
                                    break;
                                }
                        }
                    }
                    t.db.beginTrans();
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
            Target* registry = nullptr;
            for (auto& t : targets)
                if (upper(t.name) == upper(kRegistry)) registry = &t;
            // 2. The rows, in order, each against what the rows before it left.
            for (std::size_t i = 0; i < rows.size() && !result.stopped && registry; ++i) {
                const auto& row = rows[i];
                bool registered = false;
                try {
                    auto rs = registry->db.openRecordset("SELECT 1 FROM 主テーブル WHERE 標準地番号 = ? LIMIT 1",
                                                         {row.newNumber});
                    registered = !rs.Eof();
                } catch (const std::exception& e) {
                    fail(registry->name, e);
                }
                if (registered) {
                    if (hooks.refused) hooks.refused(i, row.newNumber);
                } else {
                    std::vector<std::string> leftovers;
                    for (auto& t : targets) {
                        if (t.directCards) continue;
                        try {
                            if (holdsRows(t, row.newNumber)) leftovers.push_back(t.name);
                        } catch (const std::exception& e) {
                            fail(t.name, e);
                        }
                    }
                    const bool go = leftovers.empty() ||
                                    (hooks.removeLeftovers && hooks.removeLeftovers(i, row.newNumber, leftovers));
                    if (go) {
                        for (auto& t : targets) {
                            try {
                                if (t.directCards)
                                    renumberDirectCards(t, row.oldNumber, row.newNumber);
                                else
                                    renumber(t, row.oldNumber, row.newNumber, !leftovers.empty());
                            } catch (const std::exception& e) {
                                fail(t.name, e);
                            }
                        }
                        ++result.converted;
                        result.convertedRows.push_back(i);
                    }
                }
                if (!advance()) result.stopped = true;
            }
            // 3. Nothing converted or stopped: the copies go and the file stays as it was.
            if (result.stopped || result.converted == 0) {
                for (auto& t : targets) {
                    try {
                        t.db.rollback();
                    } catch (const std::exception&) {
                    }
                    t.db.close();
                }
                targets.clear();
                work.discard();
                if (result.stopped) {
                    result.converted = 0;
                    result.convertedRows.clear();
                }
                return result;
            }
            for (auto& t : targets) {
                try {
                    t.db.commitTrans();
                    t.db.close();
                } catch (const std::exception& e) {
                    fail(t.name, e);
                }
            }
            targets.clear();
            work.commit();
        } catch (...) {
            for (auto& t : targets) {
                try {
                    t.db.rollback();
                } catch (const std::exception&) {
                }
                t.db.close();
            }
            targets.clear();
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
