// Masters, case masters and sentences brought to their current layouts. A master is rebuilt beside
// the old file from today's layout with every row and field kept, checked, and swapped in with its
// stamp; each pass over a folder changes it all or nothing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/base/context.h"
#include "core/base/general.h"
#include "masters/case_masters.h"
#include "masters/master_catalogue.h"
#include "masters/personal_data.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/message_box.h"
#include "store/master_databases.h"
#include "store/rebuild.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"

namespace upgrade {

namespace {

// The cast to unsigned char matters: passing toupper a negative char, as bytes above 0x7F can be,
// is undefined behaviour.
std::string masterUpper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Pads the number to three digits, so 7 gives "mst_007.MDB". The folder may spell the name in
// another letter case; rebuildMaster resolves that through nameOf.
std::string masterFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "mst_%03d.MDB", n);
    return name;
}

// Backups and files of other kinds are never converted.
bool convertibleMaster(const std::string& name) {
    const std::string u = masterUpper(name);
    // The length test stands before the subtraction, since size() - 3 on a shorter name would wrap
    // around and make compare throw.
    return u.rfind("BAK", 0) != 0 && u.size() >= 3 && u.compare(u.size() - 3, 3, "MDB") == 0;
}

// One master into today's layout, made by `create` at a scratch path.
void rebuildMaster(FolderWork& w, const std::string& fileName, const std::string& threshold,
                   const std::function<void(const std::string&)>& create) {
    const std::string name = w.nameOf(fileName);
    // Stamps compare as text, which orders equal-length digit strings correctly: "20050204" <
    // "20231010". A file without a stamp yields an empty string, which is below every threshold,
    // so it is rebuilt.
    if (!convertibleMaster(name) || !w.exists(name) || w.isDamaged(name) || !below(w.stamp(name), threshold)) return;
    {
        // A trial opening: an unreadable file is recorded in damaged() here, before any layout is
        // made for it. The block ends the handle's life before the rebuild reads the same file.
        dao::Database test;
        if (!w.openForRead(name, test)) return;
    }
    if (const auto& hook = progressHook()) hook(name, 0, 0);
    const std::string source = w.readPath(name);
    const std::string target = w.replacementPath(name);
    // The scratch database serves only to yield today's table definitions. It is created, read
    // into `tables` and deleted before any row of the old master is copied.
    const std::string scratch = target + ".layout";
    create(scratch);
    std::vector<dao::TableDef> tables;
    {
        dao::Database db = dao::Database::open(scratch, dao::OpenOptions{false, true});
        for (const auto& t : db.tableNames()) {
            const auto info = db.table(t);
            tables.push_back({info.name, info.fields, info.indexes});
        }
    }
    dao::releaseIdleConnections();
    std::remove(scratch.c_str());
    try {
        store::RebuildDatabaseIntoTables(source, target, &tables, false);
    } catch (const store::RebuildError& e) {
        // An unreadable source costs only this master: it is noted, stays unstamped, and the pass
        // goes on. Any other error is thrown and ends the pass, which also drops the masters
        // already rebuilt in the same work.
        if (e.unreadable) {
            w.noteDamaged(name, e.message);
            return;
        }
        throw UpgradeFailure(e.message, name);
    }
    // Reached only after a successful rebuild. The stamp written is the running version, not
    // `threshold`, and it lands together with the new file at the commit.
    w.stampVersion(name);
}

// Master 1 has a fixed layout and skips the catalogue. For the others a missing catalogue row
// passes 0 as the size.
void createGeneralMaster(int n, const std::string& path) {
    if (n == 1) {
        KELMAR::CreateMasterDatabase(1, 0, path);
        return;
    }
    const auto* row = masters::catalogueRow(n);
    KELMAR::CreateMasterDatabase(static_cast<int>(masters::layoutOf(n)), row ? row->bytes : 0, path);
}

// Rows with kana 1 get layout 6, everything else layout 4; a number without a row falls back to
// layout 4 and 255.
void createCaseMaster(int n, const std::string& path) {
    const auto* row = masters::caseMasterRow(n);
    masters::INIT_MST(row && row->kana == 1 ? 6 : 4, row ? row->bytes : 255, path);
}

// One pass over a folder as one work: -1 done, 0 after a failure (shown, the folder as it was).
int masterPass(const std::string& folder, const std::function<void(FolderWork&)>& body) {
    std::error_code ec;
    // A missing folder counts as done, so callers go on to their next pass. The error_code
    // overload keeps the check itself from throwing outside the try block.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return -1;
    try {
        FolderWork w(folder);
        body(w);
        if (w.changed()) w.commit();
        // Shown after the commit, so the other masters are already in place; damaged files do not
        // turn the result into a failure.
        if (!w.damaged().empty()) {
            std::string text = "次のマスタは読み込めないため、更新せずにそのまま残しました。\n";
            for (const auto& d : w.damaged()) text += "[" + d.file + "]\n";
            forms::MsgBox(text, forms::vbExclamation);
        }
        return -1;
    } catch (const std::exception& e) {
        // By now the FolderWork has been destroyed without a commit, which is why the text can say
        // the files are as they were.
        forms::MsgBox(std::string("マスタの更新ができませんでした。\n") + forms::errorWords(e) + "\nフォルダ内のファイルは元のままです。",
                      forms::vbExclamation);
        return 0;
    }
}

}  // namespace

}  // namespace upgrade

namespace KELMAR {

// Runs three passes in threshold order and returns 0 at the first that fails; what earlier passes
// committed stays. An unstamped master rebuilt by the first pass carries the running version, so
// later passes skip it when that version has reached their thresholds.
int UpgradeMasterDatabases(const std::string& folder) {
    const std::string where = folder.empty() ? core::folders().MasterFolder : folder;
    using upgrade::FolderWork;
    // Each pass commits before the next reads its gate, so a file converted by one is stamped for the next.
    if (upgrade::masterPass(where, [](FolderWork& w) {
            // Master 2's stamp decides whether the list is walked at all; rebuildMaster then still
            // checks each file's own stamp. If master 2 is damaged it stays unstamped, and the
            // list is walked again at the next call.
            if (!upgrade::below(w.stamp("mst_002.MDB"), "20050204")) return;
            for (int n = 2; n <= masters::kMasterCount; ++n)
                upgrade::rebuildMaster(w, upgrade::masterFile(n), "20050204",
                                       [n](const std::string& p) { upgrade::createGeneralMaster(n, p); });
        }) == 0)
        return 0;
    // Runs on every call that gets past the first pass, whether or not that pass converted
    // anything.
    ClearAppraiserPersonalData(true);
    if (upgrade::masterPass(where, [](FolderWork& w) {
            if (!upgrade::below(w.stamp("mst_010.MDB"), "20231010")) return;
            for (int n = 2; n <= masters::kMasterCount; ++n)
                if (masters::isReadingMaster(n))
                    upgrade::rebuildMaster(w, upgrade::masterFile(n), "20231010",
                                           [n](const std::string& p) { upgrade::createGeneralMaster(n, p); });
        }) == 0)
        return 0;
    if (upgrade::masterPass(where, [](FolderWork& w) {
            // A single file needs no separate gate: rebuildMaster's own stamp check is enough.
            upgrade::rebuildMaster(w, upgrade::masterFile(134), "20231026",
                                   [](const std::string& p) { upgrade::createGeneralMaster(134, p); });
        }) == 0)
        return 0;
    return -1;
}

// The number selects the layout and the name selects the file; nothing here checks that they
// belong together. A failure is shown by masterPass and not returned.
void UpgradeMasterFile(int masterNumber, const std::string& fileName, const std::string& threshold, const std::string& folder) {
    const std::string where = folder.empty() ? core::folders().MasterFolder : folder;
    upgrade::masterPass(where, [&](upgrade::FolderWork& w) {
        upgrade::rebuildMaster(w, fileName, threshold,
                               [masterNumber](const std::string& p) { upgrade::createGeneralMaster(masterNumber, p); });
    });
}

int UpgradeCaseMasterDatabases(const std::string& folder) {
    const std::string where = folder.empty() ? core::folders().CaseMasterFolder : folder;
    // The gate is case master 7's stamp, which no pass writes: the list is looked through at every
    // call and each file is converted once, by its own stamp.
    return upgrade::masterPass(where, [](upgrade::FolderWork& w) {
        if (!upgrade::below(w.stamp("mst_007.MDB"), "20231010")) return;
        for (const auto& row : masters::CaseMasterCatalogue()) {
            if (row.kana != 1) continue;
            // Catalogue rows are offset by 7 from file numbers: row 3 is case master 10,
            // "mst_010.MDB".
            const int n = row.row + 7;
            upgrade::rebuildMaster(w, upgrade::masterFile(n), "20231010",
                                   [n](const std::string& p) { upgrade::createCaseMaster(n, p); });
        }
    });
}

void UpgradeCaseMasterFile(int caseMasterNumber, const std::string& fileName, const std::string& threshold,
                           const std::string& folder) {
    const std::string where = folder.empty() ? core::folders().CaseMasterFolder : folder;
    upgrade::masterPass(where, [&](upgrade::FolderWork& w) {
        upgrade::rebuildMaster(w, fileName, threshold,
                               [caseMasterNumber](const std::string& p) { upgrade::createCaseMaster(caseMasterNumber, p); });
    });
}

// Appends to what the target already holds. Tables and fields are matched by name, not position,
// so the target may order its columns differently.
void CopyTableRows(const std::string& targetPath, const std::string& sourcePath) {
    dao::Database from = dao::Database::open(sourcePath, dao::OpenOptions{false, true});
    dao::Database to = dao::Database::open(targetPath);
    // All rows or none: a row the target refuses undoes the copy.
    to.beginTrans();
    try {
        for (const auto& table : from.tableNames()) {
            const auto info = from.table(table);
            auto add = to.openTable(to.tableName(table));
            for (auto q = from.openRecordset("SELECT * FROM [" + info.name + "]"); !q.Eof(); q.MoveNext()) {
                add.AddNew();
                for (const auto& f : info.fields) add[f.name] = q[f.name].value();
                add.Update();
            }
        }
        to.commitTrans();
    } catch (...) {
        // Rethrown after the rollback, so the caller learns that nothing was copied.
        to.rollback();
        throw;
    }
}

// Each file is first inspected read-only and opened for writing only if the field is missing, so
// files already converted are never copied into the work.
void AddSentenceLineNumbers() {
    const std::string folder = core::folders().SentenceMasterFolder;
    upgrade::RunAlone(folder, [](upgrade::FolderWork& w) {
        for (const auto& name : w.folderFiles()) {
            const std::string u = upgrade::masterUpper(name);
            // Eight characters is the shortest name that holds both "BUN_" and ".MDB" without
            // overlap.
            if (u.rfind("BUN_", 0) != 0 || u.size() < 8 || u.compare(u.size() - 4, 4, ".MDB") != 0) continue;
            bool missing = false;
            {
                dao::Database look;
                if (!w.openForRead(name, look)) continue;
                if (!w.guarded(name, [&] {
                        // Without the table, `missing` stays false and the file is passed over
                        // below.
                        if (!look.hasTable("文章")) return;
                        missing = true;
                        for (const auto& f : look.table("文章").fields)
                            if (dao::sameName(f.name, "行番号")) missing = false;
                        look.close();
                    }))
                    continue;
            }
            if (!missing) continue;
            dao::Database db;
            if (!w.openForWrite(name, db)) continue;
            w.guarded(name, [&] {
                // Field, numbers and index form one transaction within the private copy.
                db.beginTrans();
                db.addField("文章", dao::FieldDef::of("行番号", dao::DataType::Double));
                double line = 0;
                // Numbers the sentences 1, 2, 3 and so on in IDX1 order. That index predates the
                // new field, so writing the number cannot move a record during the walk.
                for (auto rs = db.openTable("文章", "IDX1"); !rs.Eof(); rs.MoveNext()) {
                    rs.Edit();
                    rs["行番号"] = ++line;
                    rs.Update();
                }
                db.createIndex(db.tableName("文章"), dao::IndexDef{"IDX2", {"行番号", "タイトル"}, false, false});
                db.commitTrans();
                // Closed inside the guarded body, before RunAlone commits the work.
                db.close();
            });
        }
    });
}

// Repeating this is harmless: files that already have 行番号 are skipped.
void UpgradeSentenceDatabases() { AddSentenceLineNumbers(); }

}  // namespace KELMAR
