/*
 * Collects the land numbers ticked in a grid and deletes their rows from a fixed list of
 * databases, choosing the tables by the fields they have rather than by name. The full run first
 * reads which direct-method masters the lands adopted, then asks the user, then edits copies held
 * by one FileWorkSet whose commit comes last. Adoptions are read first because deleting a land
 * also removes the rows they are read from. The two single-database functions use the same helpers
 * but change the database in place.
 */
#include "store/ui/land_deletion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "cases/case_delete.h"
#include "cases/case_state.h"
#include "core/base/paths.h"
#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "store/page_entries.h"
#include "store/creator.h"
#include "store/transaction.h"

namespace fs = std::filesystem;

namespace SOU_SOUZO {

namespace {

constexpr const char* kDirectKind = "(新書式)純収益算定・直接法";

// Works byte by byte. The cast to unsigned char matters because toupper is undefined for negative
// values, which bytes of Japanese text can have as plain char.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// For an empty or all-blank string find_last_not_of returns npos, and npos + 1 wraps to 0, so
// everything is erased. "12  " becomes "12"; only the ASCII space is removed.
std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string folder() { return fs::path(store::valuationFilePath("SO_02.MDB")).parent_path().string(); }

// The folder's own spelling of "<name>.MDB" (names compare without regard to case); empty when missing.
std::string fileOf(const std::string& name) {
    const std::string wanted = upper(name + ".MDB");
    std::error_code ec;
    // With the error_code overloads an unreadable folder ends the loop instead of throwing, so
    // callers get the same empty result as for a missing file.
    for (fs::directory_iterator it(folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (upper(f) == wanted) return f;
    }
    return {};
}

// Data rows start at 1, row 0 being the header. The numbers come back as the grid holds them,
// neither trimmed nor freed of duplicates.
std::vector<std::string> markedLands(forms::Grid& grid) {
    std::vector<std::string> lands;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (grid.GetText(1, r) == "1") lands.push_back(grid.GetText(3, r));
    return lands;
}

// Deletions run over whole databases, so this test decides which tables are touched: a table
// lacking even one of the named fields is passed over.
bool hasFields(dao::Database& db, const std::string& table, std::initializer_list<const char*> names) {
    const auto info = db.table(table);
    for (const char* n : names) {
        bool found = false;
        for (const auto& f : info.fields) found = found || dao::sameName(f.name, n);
        if (!found) return false;
    }
    return true;
}

std::string bracket(const std::string& table) { return "[" + table + "]"; }

// The defaulted comparison orders by name, then number, which lets a master be a set member or map
// key. Lands with the same name and number thus share one master.
struct Master {
    std::string name;
    double number = 0;
    auto operator<=>(const Master&) const = default;
};

// Every land that adopted a direct-method master in one page database (SO_04 or SO_18).
std::map<std::string, Master> adoptions(const std::string& pageDatabase) {
    std::map<std::string, Master> out;
    const std::string file = fileOf(pageDatabase);
    if (file.empty()) return out;
    dao::Database db = dao::Database::open(store::valuationFilePath(file));
    if (!db.hasTable("主テーブル") || !hasFields(db, "主テーブル", {"算定方法"})) return out;
    // The values come from scalar subqueries, not joins, so a land using the method without a
    // stored name or number still gives a row. The Nulls are then read as "" and 0.
    auto rs = db.openRecordset(
        "SELECT h.標準地番号, "
        "(SELECT t.値 FROM 文字テーブル t WHERE t.標準地番号 = h.標準地番号 AND t.頁番号 = 1 AND t.値番号 = 1), "
        "(SELECT n.値 FROM 実数テーブル n WHERE n.標準地番号 = h.標準地番号 AND n.頁番号 = 1 AND n.値番号 = 1) "
        "FROM 主テーブル h WHERE h.算定方法 = 1");
    for (; !rs.Eof(); rs.MoveNext()) {
        Master m;
        m.name = rs[1].value().isNull() ? std::string() : rs[1].toText();
        m.number = rs[2].value().isNull() ? 0 : rs[2].toDouble();
        // Keys are trimmed, so every lookup must trim its land number as well.
        out[trimRight(rs[0].toText())] = m;
    }
    return out;
}

// Reads the adoptions of the whole database for each call and picks out one land. When it returns
// false, name and number keep the values the caller gave them.
bool readDirectMethod(const char* pageDatabase, std::string& name, double& number, const std::string& land) {
    const auto all = adoptions(pageDatabase);
    auto it = all.find(trimRight(land));
    if (it == all.end()) return false;
    name = it->second.name;
    number = it->second.number;
    return true;
}

void deleteMasterRows(dao::Database& db, const Master& m, const char* key1, const char* key2) {
    for (const auto& table : db.tableNames()) {
        if (!hasFields(db, table, {key1, key2})) continue;
        db.execute("DELETE FROM " + bracket(table) + " WHERE " + key1 + " = ? AND " + key2 + " = ?",
                   {dao::Variant(m.name), m.number});
    }
}

}  // namespace

const std::vector<LandDatabase>& LandDatabases() {
    static const std::vector<LandDatabase> list = [] {
        std::vector<LandDatabase> v;
        for (int i = 1; i <= 5; ++i) v.push_back({"SO_H" + std::to_string(i), 0});
        for (int i = 2; i <= 39; ++i) {
            char name[8];
            // Padding to two digits turns 2 into "SO_02" and leaves 39 as "SO_39"; five characters
            // and the terminator fit in the buffer.
            std::snprintf(name, sizeof name, "SO_%02d", i);
            v.push_back({name, 0});
        }
        v.push_back({"SO_HOSEI", 2});
        for (const char* n : {"SO_PAGE", "SO_OPT_02", "SO_OPT_022", "SO_OPT_023", "SO_OPT_03", "SO_TOOL_01"})
            v.push_back({n, 0});
        return v;
    }();
    return list;
}

// Opens no transaction of its own; both callers wrap it in one, so that a failure partway does not
// leave some tables done and others not.
void DeleteLandRows(dao::Database& db, const std::vector<std::string>& lands, int keyMode) {
    for (const auto& table : db.tableNames()) {
        if (keyMode == 2) {
            // 管理番号 alone is not enough in this mode: rows with the same number but another 事例種類
            // must stay, hence the second field in both the test and the DELETE.
            if (!hasFields(db, table, {"管理番号", "事例種類"})) continue;
            for (const auto& land : lands)
                db.execute("DELETE FROM " + bracket(table) + " WHERE 管理番号 = ? AND 事例種類 = 'SO_02'", {land});
        } else {
            if (!hasFields(db, table, {"標準地番号"})) continue;
            for (const auto& land : lands) db.execute("DELETE FROM " + bracket(table) + " WHERE 標準地番号 = ?", {land});
        }
    }
    // What the user typed or chose on the rows goes with them.
    if (keyMode != 2) store::DeleteEntryRecords(db, lands);
}

bool ReadDirectMethodOfSO04(std::string& masterName, double& masterNumber, const std::string& landNumber) {
    return readDirectMethod("SO_04", masterName, masterNumber, landNumber);
}

bool ReadDirectMethodOfSO18(std::string& masterName, double& masterNumber, const std::string& landNumber) {
    return readDirectMethod("SO_18", masterName, masterNumber, landNumber);
}

// False means only that the file is missing; with no land marked it still returns true. An
// exception leaves before the commit and passes to the caller.
bool DeleteLandFromDatabase(forms::Grid& grid, const std::string& databaseName, int keyMode) {
    const std::string file = fileOf(databaseName);
    if (file.empty()) return false;
    dao::Database db = dao::Database::open(store::valuationFilePath(file));
    store::Transaction t(db);
    DeleteLandRows(db, markedLands(grid), keyMode);
    t.commit();
    return true;
}

bool DeleteAdoptedDirectMasters(forms::Grid& grid, const std::string& databaseName, const std::string& caseKind,
                                int reader) {
    const std::string file = fileOf(databaseName);
    if (file.empty()) return false;
    // The file is checked before the kind, so another kind gives true without any change, but only
    // when the database exists.
    if (caseKind != kDirectKind) return true;
    const bool history = upper(databaseName) == upper("Qv_SO_S01_H");
    // The set merges lands that adopted the same master, so each master is deleted once. Unmarked
    // lands using it are not looked at here, unlike in DeleteLandFromAllFiles.
    std::set<Master> masters;
    for (const auto& land : markedLands(grid)) {
        Master m;
        const bool adopted = reader == 0 ? ReadDirectMethodOfSO04(m.name, m.number, land)
                                         : ReadDirectMethodOfSO18(m.name, m.number, land);
        if (adopted) masters.insert(m);
    }
    const std::string path = store::valuationFilePath(file);
    for (const Master& m : masters) {
        // The history database is cleared by its two key fields, one transaction per master; any
        // other database goes through the case store, where a master without a key is skipped
        // rather than treated as a failure.
        if (history) {
            dao::Database db = dao::Database::open(path);
            store::Transaction t(db);
            deleteMasterRows(db, m, "対象地番号", "対象地番号１");
            t.commit();
        } else if (!cases::IsNoKey(m.name, m.number) && !Sou_jirei::DeleteChokusetsuCase(path, m.name, m.number)) {
            throw std::runtime_error("直接法のマスタを削除できませんでした。");
        }
    }
    return true;
}

bool DeleteLandFromAllFiles(forms::Grid& grid) {
    const std::vector<std::string> lands = markedLands(grid);
    if (lands.empty()) {
        forms::MsgBox("削除したい標準地に印をつけて下さい。", forms::vbExclamation);
        return false;
    }
    if (forms::MsgBox("印欄にチェックの入っている標準地を削除しても良いですか？", forms::vbOKCancel) != forms::vbOK)
        return false;

    try {
        // The masters the marked lands adopted, and who else adopts them (read before anything goes).
        std::set<std::string> marked;
        // Trimmed to match the keys of adoptions(); otherwise a marked land with trailing blanks
        // would be taken for an unmarked one and would protect its own master.
        for (const auto& l : lands) marked.insert(trimRight(l));
        // generalMasters is the part of allMasters adopted through SO_04. Only that part is later
        // deleted from Qv_SO_S01_H, while Qv_SO_S01 loses masters from both pages.
        std::set<Master> generalMasters, allMasters;
        std::map<Master, std::set<std::string>> others;
        for (const char* page : {"SO_04", "SO_18"}) {
            for (const auto& [land, m] : adoptions(page)) {
                if (marked.count(land)) {
                    allMasters.insert(m);
                    if (std::string(page) == "SO_04") generalMasters.insert(m);
                } else {
                    others[m].insert(land);
                }
            }
        }
        std::set<Master> go;
        // Without either master database there is nothing to delete, so the question is not asked.
        const bool masterFiles = !fileOf("Qv_SO_S01").empty() || !fileOf("Qv_SO_S01_H").empty();
        if (!allMasters.empty() && masterFiles) {
            std::string question = "直接法で採用しているマスタも削除しますか？";
            std::string kept;
            for (const Master& m : allMasters) {
                auto it = others.find(m);
                if (it == others.end()) continue;
                char num[32];
                std::snprintf(num, sizeof num, "%.15g", m.number);
                // Adds one line per shared master. A master M with number 12 that unmarked lands 5
                // and 7 also adopt gives "M 12：5、7"; %.15g prints 12 without decimals.
                kept += "\r\n" + m.name + " " + num + "：";
                bool first = true;
                for (const auto& l : it->second) kept += (first ? "" : "、") + l, first = false;
            }
            if (!kept.empty())
                question += "\r\n\r\n次のマスタは印のない標準地も採用しているため削除しません。" + kept;
            // No is the default button. Answering No leaves the set empty and the lands are still
            // deleted; answering Yes still leaves out the masters in others.
            if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
                for (const Master& m : allMasters)
                    if (!others.count(m)) go.insert(m);
        }

        // From here on each database is opened through copyOf, so the folder's own files stay as
        // they are until work.commit().
        core::FileWorkSet work(folder(), "標準地削除");
        if (!go.empty()) {
            if (const std::string f = fileOf("Qv_SO_S01"); !f.empty()) {
                const std::string& copy = work.copyOf(f);
                for (const Master& m : go)
                    if (!cases::IsNoKey(m.name, m.number) && !Sou_jirei::DeleteChokusetsuCase(copy, m.name, m.number))
                        throw std::runtime_error("直接法のマスタを削除できませんでした。\n[" + f + "]");
            }
            if (const std::string f = fileOf("Qv_SO_S01_H"); !f.empty()) {
                dao::Database db = dao::Database::open(work.copyOf(f));
                store::Transaction t(db);
                for (const Master& m : go)
                    if (generalMasters.count(m)) deleteMasterRows(db, m, "対象地番号", "対象地番号１");
                t.commit();
                db.close();
            }
        }
        for (const LandDatabase& d : LandDatabases()) {
            const std::string f = fileOf(d.name);
            // A database the valuation file does not have is skipped, not reported as an error.
            if (f.empty()) continue;
            dao::Database db = dao::Database::open(work.copyOf(f));
            store::Transaction t(db);
            DeleteLandRows(db, lands, d.keyMode);
            t.commit();
            db.close();
        }
        // Each copy has been committed and closed by now. An exception earlier in the block skips
        // this line and ends in the failure message.
        work.commit();
    } catch (const std::exception& e) {
        forms::MsgBox(std::string("標準地を削除できませんでした。ファイルは元のままです。\r\n") + forms::errorWords(e), forms::vbCritical);
        return false;
    }
    forms::MsgBox("処理を完了しました。", forms::vbExclamation);
    return true;
}

}  // namespace SOU_SOUZO
