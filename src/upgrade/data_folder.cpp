// The data-folder pass: every database of a valuation file's folder brought to the running
// version in one work (upgrade/folder_work.h), so the folder changes all at once or not at all.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <sstream>

#include "cases/case_kinds.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/rebuild.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "upgrade/steps.h"

namespace upgrade {

namespace {

// The names in rebuildThreshold and in the comparisons below are written in capitals, so a
// folder's "Qv_SO_S01.MDB" must pass through here before it can match.
std::string upperName(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The tables a case store's creator makes today, read from a scratch file it builds.
std::vector<dao::TableDef> caseStoreTables(const std::string& upper, const std::string& scratch) {
    // Every name but the first goes to the second creator, so only the two case stores may be
    // passed; rebuildFileLayout keeps to that.
    if (upper == "QV_SO_S01.MDB")
        Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, scratch);
    else
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, scratch);
    // Filled with copies of the definitions, which outlive the scratch file. The inner block ends
    // the life of the database object before the file is removed.
    std::vector<dao::TableDef> defs;
    {
        dao::Database db = dao::Database::open(scratch, dao::OpenOptions{false, true});
        for (const auto& name : db.tableNames()) {
            const auto info = db.table(name);
            defs.push_back({info.name, info.fields, info.indexes});
        }
    }
    dao::releaseIdleConnections();
    std::remove(scratch.c_str());  // lets go: the upgrade's scratch database
    return defs;
}

}  // namespace

// Expects the name in capitals. An empty answer means that the file is not rebuilt by layout, and
// UpgradeValuationFolder picks its scan files by exactly that.
std::string rebuildThreshold(const std::string& u) {
    if (u == "SO_01.MDB") return "20041207";
    if (u == "SO_02.MDB") return "20120901";
    if (u == "SO_03.MDB" || u == "SO_17.MDB" || u == "SO_34.MDB") return "20061101";
    if (u == "SO_H1.MDB" || u == "SO_H2.MDB" || u == "SO_H3.MDB" || u == "SO_H4.MDB") return "20050203";
    if (u == "SO_05.MDB" || u == "SO_19.MDB") return "20120701";
    if (u == "QV_SO_S01.MDB") return "20170922";
    if (u == "SO_S05.MDB") return "20101013";
    return {};
}

// Rebuilds a file whose stamp is older than the threshold into its replacement path. It works at
// file level, from a source path to a target path, and not through openForWrite as the content
// steps do.
void rebuildFileLayout(FolderWork& w, const std::string& fileName, const std::string& threshold) {
    const std::string name = w.nameOf(fileName);
    if (!w.exists(name) || w.isDamaged(name) || !below(w.stamp(name), threshold)) return;
    {
        // Opened only to learn whether the file can be read at all. The block closes it again
        // before the rebuild opens the same path.
        dao::Database test;
        if (!w.openForRead(name, test)) return;
    }
    const std::string u = upperName(name);
    const std::string source = w.readPath(name);
    const std::string target = w.replacementPath(name);
    try {
        // The two case stores take their tables from what their creator builds now; the other
        // files are rebuilt from the layout found under their name in capitals.
        if (u == "QV_SO_S01.MDB" || u == "SO_S05.MDB") {
            const auto tables = caseStoreTables(u, target + ".layout");
            store::RebuildDatabaseIntoTables(source, target, &tables, false);
        } else {
            store::RebuildDatabaseInto(source, target, u, false);
        }
    } catch (const store::RebuildError& e) {
        // An unreadable source concerns this file alone: it is noted as damaged, gets no stamp,
        // and the pass goes on. Any other rebuild error is thrown on as UpgradeFailure and ends
        // the whole pass.
        if (e.unreadable) {
            w.noteDamaged(name, e.message);
            return;
        }
        throw UpgradeFailure(e.message, name);
    }
    // The ratio step that follows stamps these two.
    if (u != "SO_05.MDB" && u != "SO_19.MDB") w.stampVersion(name);
}

// The presence of the table is the only test, so no stamp is needed: once the table is there, the
// call returns after the look.
void addSettingsTextTable(FolderWork& w) {
    const std::string file = "SO_SET01.MDB";
    if (!w.exists(file) || w.isDamaged(file)) return;
    {
        dao::Database look;
        if (!w.openForRead(file, look)) return;
        if (look.hasTable("文字テーブル")) return;
    }
    dao::Database db;
    if (!w.openForWrite(file, db)) return;
    w.guarded(file, [&] {
        store::TableLayout table;
        store::settingsTable("文字テーブル", table);
        store::createTable(db, table);
        db.close();
    });
}

void addDevelopmentPrintLocation(FolderWork& w, const std::string& threshold) {
    const std::string file = "Qv_SO_Z01.MDB";
    if (!w.exists(file) || w.isDamaged(file) || !below(w.stamp(file), threshold)) return;
    // Stays false if the table 造成１ is missing or the field is already there. In both cases the
    // file is stamped below without being opened for writing.
    bool needed = false;
    {
        dao::Database look;
        if (!w.openForRead(file, look)) return;
        if (!w.guarded(file, [&] {
                if (!look.hasTable("造成１")) return;
                bool have = false;
                for (const auto& f : look.table("造成１").fields) have = have || dao::sameName(f.name, "印刷用所在");
                needed = !have;
            }))
            return;
    }
    bool done = true;
    if (needed) {
        dao::Database db;
        if (!w.openForWrite(file, db)) return;
        // The old 地番 field stays with its values: the current card does not read it, and nothing is lost.
        done = w.guarded(file, [&] {
            db.addField("造成１", dao::FieldDef::text("印刷用所在", 60));
            db.close();
        });
    }
    if (done) w.stampVersion(file);
}

// Takes the files from the list of case kinds, so a kind added there is covered here as well. The
// indexes themselves are checked, not a stamp; a file that cannot be opened or read is passed over
// and the others still get theirs.
void valueLookupIndexes(FolderWork& w) {
    for (const cases::JireiKindInfo& kind : cases::jireiKinds()) {
        const std::string file = w.nameOf(kind.file);
        if (!w.exists(file) || w.isDamaged(file)) continue;
        bool lacks = false;
        {
            dao::Database look;
            if (!w.openForRead(file, look)) continue;
            if (!w.guarded(file, [&] { lacks = store::lacksValueLookupIndexes(look); })) continue;
        }
        if (!lacks) continue;
        dao::Database db;
        if (!w.openForWrite(file, db)) continue;
        w.guarded(file, [&] {
            store::makeValueLookupIndexes(db);
            db.close();
        });
    }
}

// Runs every step on one FolderWork and commits once at the end. The steps share that work's view
// of the folder, its stamps and its list of damaged files. Failures are turned into the result's
// message and do not leave as exceptions of the standard kind.
FolderUpgradeResult UpgradeValuationFolder(const std::string& folder, int fileNumber,
                                           const std::function<void(const std::string&, int, int)>& progress) {
    FolderUpgradeResult result;
    try {
        FolderWork w(folder);
        // Asked before any step runs, so a refused folder is left without a change having been
        // prepared.
        if (const std::string refusal = KELMAR::LaterVersionRefusal(w.folder()); !refusal.empty()) {
            result.refused = true;
            result.message = refusal;
            return result;
        }
        // The scan's files first, then the fixed steps.
        std::vector<std::string> scan;
        for (const auto& n : w.folderFiles())
            if (!rebuildThreshold(upperName(n)).empty()) scan.push_back(n);
        const int total = static_cast<int>(scan.size()) + 13;
        int done = 0;
        // Reports the number of steps begun before this one, then counts it: with one scan file
        // the first call says 0 of 14. The progress function may be empty.
        auto step = [&](const std::string& name) {
            if (progress) progress(name, done, total);
            w.step(name);
            ++done;
        };
        for (const auto& n : scan) {
            const std::string u = upperName(n);
            step(n);
            rebuildFileLayout(w, n, rebuildThreshold(u));
            // Must come after the rebuild, and with the same threshold. rebuildFileLayout leaves
            // these two files unstamped for this reason: a new stamp would make landValueStep pass
            // over them and the rate would not be worked out.
            if (u == "SO_05.MDB") landValueStep(w, LandStep::SO05Rate, "20120701");
            if (u == "SO_19.MDB") landValueStep(w, LandStep::SO19Rate, "20120701");
        }
        step("SO_SET01.MDB");
        addSettingsTextTable(w);
        step("SO_OPT_11.MDB");
        taxOfficeDocuments(w, false);
        step("SO_S05.MDB");
        rentalUtilityValues(w);
        step("SO_S01.MDB");
        directMethodCases(w, false, "20120901");
        step("SO_S03.MDB");
        directMethodCases(w, true, "20120901");
        step("SO_15.MDB");
        landValueStep(w, LandStep::SO15Memo, "20120701");
        landValueStep(w, LandStep::SO16Memo, "20120701");
        landValueStep(w, LandStep::SOH1Memo, "20120701");
        step("Qv_SO_Z01.MDB");
        addDevelopmentPrintLocation(w, "20121023");
        step("SO_YOU_3.MDB");
        convertYou3ToYou4(w);
        // Comes before the step for the disaster term because both handle SO_T01 to SO_T03. This
        // one stamps 20180904, which is still below the 20191114 asked next; in the opposite order
        // the later stamp would shut this step out.
        step("SO_HJN.MDB");
        comparisonDatabases(w, false, true);
        step("SO_T01.MDB");
        sedimentDisasterText(w, true);
        // Likewise after sedimentDisasterText, which stamps the same file 20191114, one day below
        // the limit of 20191115 used here.
        gasValues(w, "Qv_SO_Z01.MDB", true);
        step("SO_YOU_4.MDB");
        factorItemFlags(w, "SO_YOU_4.MDB", "20241028");
        // Last, over the files the steps above rebuilt: the case files' value index, so that the
        // condition dialog's pick lists never wait for it.
        step("事例データの索引");
        valueLookupIndexes(w);
        if (progress) progress({}, total, total);
        // Damaged files do not stop the pass: they are reported by name, and the changes to the
        // other files are still committed.
        for (const auto& d : w.damaged()) result.damaged.push_back(d.file);
        result.cuts = w.cuts();
        result.changed = w.changed();
        // A folder brought forward whole says so in its data version ("MDB", which the title page
        // stamps as it is saved): it is the running version's now.
        if (result.changed && result.damaged.empty() && below(w.stamp("MDB"), ProgramStamp())) w.stampVersion("MDB");
        // The only commit of the pass. A refusal returns and a failure jumps out before this line.
        if (result.changed) w.commit();
    } catch (const UpgradeFailure& e) {
        // Starts from an empty result, so that damaged files and cut values collected before the
        // failure are not reported for changes that were not kept.
        result = FolderUpgradeResult{};
        result.failed = true;
        result.message = std::string("データの更新ができませんでした。\n") + e.what() +
                         "\nフォルダ内のファイルは元のままです。";
    } catch (const std::exception& e) {
        result = FolderUpgradeResult{};
        result.failed = true;
        result.message = std::string("データの更新ができませんでした。\n") + e.what() + "\n[" + folder +
                         "]\nフォルダ内のファイルは元のままです。";
    }
    return result;
}

// A refusal or failure gives its own message alone. Otherwise damaged files and shortened values
// are listed, and an empty text means that there is nothing to tell, which UpgradeDataFolder takes
// as no message box.
std::string ResultMessage(const FolderUpgradeResult& result) {
    if (result.refused || result.failed) return result.message;
    std::string text;
    if (!result.damaged.empty()) {
        text += "次のファイルは読み込めないため、更新せずにそのまま残しました。\n";
        for (const auto& f : result.damaged) text += "[" + f + "]\n";
    }
    if (!result.cuts.empty()) {
        text += "次の値は項目の文字数を超えるため、入る文字数までで切り詰めました。\n";
        for (const auto& c : result.cuts) text += c + "\n";
    }
    return text;
}

}  // namespace upgrade

namespace KELMAR {

// Returns false only for a refused folder. After a failed upgrade the user sees the message and
// the answer is still true.
bool UpgradeDataFolder(int fileNumber) {
    const std::string folder = upgrade::valuationFolderOf(fileNumber);
    std::error_code ec;
    // With the error code this form does not throw; a folder that is missing or cannot be examined
    // counts as nothing to upgrade.
    if (!std::filesystem::is_directory(folder, ec)) return true;
    const auto result = upgrade::UpgradeValuationFolder(folder, fileNumber, upgrade::progressHook());
    // The databases the upgrade made are the office's data as the others of the folder are.
    if (!result.refused) KELMAR::KeepFolderDatabasesPrivate(folder);
    const std::string message = upgrade::ResultMessage(result);
    if (!message.empty()) forms::MsgBox(message, forms::vbExclamation);
    return !result.refused;
}

// The threshold comes from the caller, not from rebuildThreshold. For SO_05 and SO_19 this call
// leaves the stamp as it was; UpgradeSO05Rate and UpgradeSO19Rate are what set it.
void RebuildFileLayout(int fileNumber, const std::string& fileName, const std::string& threshold) {
    upgrade::RunAlone(upgrade::valuationFolderOf(fileNumber),
                      [&](upgrade::FolderWork& w) { upgrade::rebuildFileLayout(w, fileName, threshold); });
}

void AddSettingsTextTable(const std::string& folder) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::addSettingsTextTable(w); });
}

void AddDevelopmentPrintLocation(const std::string& folder, int, const std::string& threshold) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::addDevelopmentPrintLocation(w, threshold); });
}

}  // namespace KELMAR
