// The factor-item tables: formats of the older SO_YOU_3.MDB brought into SO_YOU_4.MDB with their
// source items, and the flag 精通者項目 added and set once.
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "store/factor_items.h"
#include "store/file_settings_store.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "upgrade/steps.h"

namespace upgrade {

namespace {

// Compared as text with the stored value. An empty value sorts below it, so a folder without
// QvSystem.ini counts as not yet converted.
constexpr const char* kYou3Version = "201700100023";

// The open file's base folder, or KIHON under the valuation root when none is set.
std::string factorBaseFolder() {
    const std::string& base = core::openFile().BaseDataFolder;
    return base.empty() ? QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "KIHON" : base;
}

}  // namespace

// Runs only with an older recorded version, a readable SO_YOU_3.MDB and no SO_YOU_4.MDB. An
// existing SO_YOU_4.MDB is never overwritten, and a pass that stops at these tests leaves the
// recorded version as it is.
void convertYou3ToYou4(FolderWork& w) {
    if (!(w.readIni("QvSystem.ini", "SOUZO\\Kihon", "ﾊﾞｰｼﾞｮﾝ") < kYou3Version)) return;
    const std::string you3 = w.nameOf("SO_YOU_3.MDB");
    const std::string you4 = w.nameOf("SO_YOU_4.MDB");
    if (!w.exists(you3) || w.exists(you4) || w.isDamaged(you3)) return;
    dao::Database old;
    if (!w.openForRead(you3, old)) return;
    struct Format {
        dao::Variant use, name, number;
    };
    // Everything is read into memory and the old database closed before the new file is made, so
    // an unreadable SO_YOU_3.MDB ends the step with nothing created.
    std::vector<Format> formats;
    std::vector<std::vector<dao::Variant>> rows;
    if (!w.guarded(you3, [&] {
            for (auto q = old.openRecordset("SELECT 用途区域, 書式名, 用途区域番号 FROM 主テーブル ORDER BY 用途区域, 書式名"); !q.Eof();
                 q.MoveNext())
                formats.push_back({q[0].value(), q[1].value(), q[2].value()});
            for (auto q = old.openRecordset("SELECT 用途区域, 書式名, 行番号, 比準項目, 比準方法, 項目名 FROM サブテーブル1"); !q.Eof();
                 q.MoveNext())
                rows.push_back({q[0].value(), q[1].value(), q[2].value(), q[3].value(), q[4].value(), q[5].value()});
            old.close();
        }))
        return;
    const std::string path = w.writePath(you4);
    // The file has to stand at the work's path before openForWrite can open it.
    T_sisan::CreateYou4Database("SO_YOU", 0, path);
    dao::Database db;
    if (!w.openForWrite(you4, db)) return;
    const bool done = w.guarded(you4, [&] {
        db.beginTrans();
        for (const auto& f : formats) {
            const std::vector<dao::Variant> key = {f.use, f.name};
            // Rows with this key already in the new database go first, so the old format takes
            // their place instead of standing beside them.
            db.execute("DELETE FROM 主テーブル WHERE 用途区域 = ? AND 書式名 = ?", key);
            db.execute("DELETE FROM サブテーブル1 WHERE 用途区域 = ? AND 書式名 = ?", key);
            db.execute("INSERT INTO 主テーブル (用途区域, 書式名, 用途区域番号) VALUES (?, ?, ?)", {f.use, f.name, f.number});
            for (const auto& r : rows) {
                // Picks this format's rows out of the full list, Null counting as empty text. Rows
                // whose format has no entry in 主テーブル match nothing and are not carried over.
                if (!dao::sameName(r[0].isNull() ? std::string() : r[0].toText(), f.use.isNull() ? std::string() : f.use.toText()) ||
                    !dao::sameName(r[1].isNull() ? std::string() : r[1].toText(), f.name.isNull() ? std::string() : f.name.toText()))
                    continue;
                db.execute("INSERT INTO サブテーブル1 (用途区域, 書式名, 行番号, 比準項目, 比準方法, 項目名) VALUES (?, ?, ?, ?, ?, ?)", r);
            }
            // The rows read back, then the converted layout's source items where they name one.
            const std::string use = f.use.isNull() ? std::string() : f.use.toText();
            const std::string name = f.name.isNull() ? std::string() : f.name.toText();
            // This is the shared factor-item table, not a local one. It is blanked for each format
            // so that no slot of the previous one is left, and it still holds the last format when
            // the loop ends.
            auto& t = KELMAR::FactorItemTable();
            t = KELMAR::FactorItems{};
            t.use = use;
            t.formatName = name;
            // The load must stay between the two fills: the source items written below are those
            // standing in the slots after the second fill.
            KELMAR::FillDefaultFactorItems(use, 0);
            KELMAR::LoadFactorItemsFrom(db, use, name);
            KELMAR::FillDefaultFactorItems(use, -1);
            auto rs = db.openTable("サブテーブル1", "IDX1");
            // Slot n belongs to 行番号 n, counted from 1, and the loop stops at 80 even if itemCount
            // is higher. A slot without a row is skipped, not added.
            for (int n = 1; n <= t.itemCount && n <= 80; ++n) {
                rs.Seek("=", {use, name, static_cast<double>(n)});
                if (rs.NoMatch()) continue;
                const auto& slot = t.slots[static_cast<std::size_t>(n)];
                rs.Edit();
                // Empty items are left out, so they do not blank what the row already has.
                if (!slot.surveyItem.empty()) rs["標宅項目"] = slot.surveyItem;
                if (!slot.transactionItem.empty()) rs["取引項目"] = slot.transactionItem;
                if (!slot.publishedItem.empty()) rs["公基項目"] = slot.publishedItem;
                rs.Update();
            }
        }
        db.commitTrans();
        db.close();
    });
    // The version is recorded only after a complete conversion, and through the same work, so it
    // lands together with SO_YOU_4.MDB.
    if (!done) return;
    w.writeIni("QvSystem.ini", "SOUZO\\kihon", "ﾊﾞｰｼﾞｮﾝ", kYou3Version);
}

// Whether the step is due is judged by the field itself, not by the stamp, which is only written
// after the field was added. A file without サブテーブル1, or with the field already there, is left
// unstamped.
void factorItemFlags(FolderWork& w, const std::string& fileName, const std::string& stamp) {
    const std::string name = w.nameOf(fileName);
    if (!w.exists(name) || w.isDamaged(name)) return;
    bool missing = false;
    {
        // The read-only look has its own scope, so its handle is closed on every path before the
        // file is opened for writing.
        dao::Database look;
        if (!w.openForRead(name, look)) return;
        if (!w.guarded(name, [&] {
                if (!look.hasTable("サブテーブル1")) return;
                // Set only once the table is known to exist, then cleared if a field of that name
                // turns up.
                missing = true;
                for (const auto& f : look.table("サブテーブル1").fields)
                    if (dao::sameName(f.name, "精通者項目")) missing = false;
                look.close();
            }))
            return;
    }
    if (!missing) return;
    dao::Database db;
    if (!w.openForWrite(name, db)) return;
    const bool done = w.guarded(name, [&] {
        db.beginTrans();
        db.addField("サブテーブル1", dao::FieldDef::of("精通者項目", dao::DataType::Integer));
        // The field must exist before it can be set. The last item is listed with a half-width and
        // a full-width digit to cover both spellings.
        db.execute("UPDATE サブテーブル1 SET 精通者項目 = 1 WHERE 項目名 IN ('道路幅員', '最寄り駅の性格', '最寄り駅への接近性', "
                   "'用途地域', '建蔽率（法定）', '容積率（法定）', 'その他1', 'その他１')");
        db.commitTrans();
        db.close();
    });
    if (done) w.stampValue(name, stamp);
}

}  // namespace upgrade

namespace KELMAR {

// An empty folder means KIHON under the valuation root, without asking for the open file's base
// folder as factorBaseFolder does. The rounding settings are loaded again whenever RunAlone gives
// true, even if nothing was converted.
void ConvertYou3ToYou4(const std::string& folder) {
    const std::string where = folder.empty() ? QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "KIHON" : folder;
    if (upgrade::RunAlone(where, [&](upgrade::FolderWork& w) { upgrade::convertYou3ToYou4(w); }))
        SOU_SOUZO::LoadRoundingSettings();
}

void UpgradeFactorItemFlags(const std::string& folder, const std::string& fileName, const std::string& stamp) {
    upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) { upgrade::factorItemFlags(w, fileName, stamp); });
}

// The 0 says nothing about success: a failure is shown by RunAlone and not passed on.
int UpgradeBaseFactorTables() {
    UpgradeFactorItemFlags(upgrade::factorBaseFolder(), "SO_YOU_4.MDB", "20241028");
    return 0;
}

}  // namespace KELMAR
