#include "store/drawing_restore.h"

#include <filesystem>
#include <set>

#include "core/db/file_work.h"
#include "platform/dao/database.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "store/aux_databases.h"

namespace fs = std::filesystem;

namespace store {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool PlaceRestoredDrawings(const std::string& folder, const std::string& work, const std::vector<RestoredDrawing>& rows,
                           std::string& why) {
    if (rows.empty()) return true;
    std::vector<std::string> placed, temporaries;
    try {
        // A file without its register is made first: the set then carries it in as a new file.
        const std::string mapDb = shell::resolveCase(joined(folder, "SO_MAP.MDB"));
        if (!shell::isFile(mapDb)) SOU_SOUZO::CreateDrawingDatabase(mapDb);
        core::FileWorkSet set(folder, "図面の復元");
        {
            auto db = dao::Database::open(set.copyOf(fs::path(mapDb).filename().string()));
            db.beginTrans();
            for (const RestoredDrawing& d : rows) {
                const std::vector<dao::Variant> key = {d.kind, d.name, d.number, d.number2};
                const bool there =
                    !db.openRecordset("SELECT 1 FROM 図形１ WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = ?", key).Eof();
                if (!there)
                    db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, ?, ?, ?, ?)",
                               {d.kind, d.name, d.number, d.number2, d.drawings[0], d.drawings[1]});
                else
                    db.execute("UPDATE 図形１ SET 位置図 = ?, 地形図 = ? WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = ?",
                               {d.drawings[0], d.drawings[1], d.kind, d.name, d.number, d.number2});
            }
            db.commitTrans();
            db.close();
        }
        std::set<std::string> seen;
        for (const RestoredDrawing& d : rows)
            for (const std::string& name : d.drawings) {
                if (name.empty()) continue;
                const std::string from = shell::resolveCase(joined(work, name));
                if (!shell::isFile(from) || !seen.insert(from).second) continue;
                const std::string target = shell::resolveCase(joined(folder, name));
                if (name.find_first_of("/\\") == std::string::npos) {
                    set.copyFrom(fs::path(target).filename().string(), from);
                } else {
                    // A drawing of a folder inside the valuation folder: beside its old one under a
                    // temporary's name, taking its name with the set.
                    int err = 0;
                    const std::string beside = shell::createTemporaryFile(target, &err);
                    if (beside.empty()) throw core::FileWorkError("図面を複写できません。\n[" + target + "]", target, err);
                    temporaries.push_back(beside);
                    std::string copyWhy;
                    // lets go: a copy under a temporary's name made just above, never a file that was there
                    if (const int e = shell::copyFileSafely(from, beside, &copyWhy); e != 0)
                        throw core::FileWorkError("図面を複写できません。\n[" + target + "]\n" + copyWhy, target, e);
                    if (shell::isFile(target)) set.trashWithCommit(target);
                    set.renameWithCommit(beside, target);
                }
                placed.push_back(from);
            }
        set.commit();
    } catch (const std::exception& e) {
        why = e.what();
        std::error_code ec;
        for (const std::string& t : temporaries) fs::remove(t, ec);  // lets go: the temporaries of a set given up
        return false;
    }
    // The unpacked copies have taken their places.
    std::error_code ec;
    // lets go: the unpacked copies in the program's work folder, once placed
    for (const std::string& from : placed) fs::remove(from, ec);
    return true;
}

}  // namespace store
