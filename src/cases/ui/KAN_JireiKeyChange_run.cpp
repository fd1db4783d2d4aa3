#include "cases/ui/KAN_JireiKeyChange_run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

#include "caselist/adopted_slots.h"
#include "cases/card_support.h"
#include "cases/case_kinds.h"
#include "cases/development/case_map_images.h"
#include "core/db/file_work.h"
#include "core/db/save_failure.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace cases::keychange {

namespace {

const std::vector<Kind> kKinds = {
    {"SO_T01_1", "取引事例(一般の標準地) 管理番号置換", "SO_T01.MDB", "取引事例(一般の標準地)", "SO_T01_1",
     {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 60, 46, "T01", "SO_T01"},
    {"SO_MENU1", "取引事例(一般の標準地) 管理番号置換", "SO_T01.MDB", "取引事例(一般の標準地)", "SO_T01_1",
     {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 60, 46, "T01", "SO_T01"},
    {"SO_T02_1", "取引事例(大規模工業用地) 管理番号置換", "SO_T02.MDB", "取引事例(大規模工場用地)", "SO_T02_1",
     {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 61, 46, "T02", "SO_T02"},
    {"SO_T03_1", "取引事例(ゴルフ場用地) 管理番号置換", "SO_T03.MDB", "取引事例(ゴルフ場用地)", "SO_T03_1",
     {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 64, 46, "T03", "SO_T03"},
    {"SO_K01_1", "(一般)公示地・基準地カード(住宅地・商業地) 管理番号置換", "SO_K01.MDB",
     "(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_1", {"主テーブル", "文字テーブル", "実数テーブル"}, false,
     false, 0, 46, "", "SO_K01"},
    {"SO_K02_1", "(一般)公示地・基準地カード(工業地) 管理番号置換", "SO_K02.MDB", "(一般)公示地・基準地カード(工業地)",
     "SO_K02_1", {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 0, 49, "", "SO_K02"},
    {"SO_K03_1", "(大規模工業用地)公示地・基準地カード 管理番号置換", "SO_K03.MDB", "(大規模工業用地)公示地・基準地カード",
     "SO_K03_1", {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 0, 49, "", "SO_K03"},
    {"SO_K04_1", "(ゴルフ場用地)公示地・基準地カード 管理番号置換", "SO_K04.MDB", "(ゴルフ場用地)公示地・基準地カード",
     "SO_K04_1", {"主テーブル", "文字テーブル", "実数テーブル"}, false, false, 0, 46, "", "SO_K04"},
    {"Qv_SO_S01", "収益事例マスタ（直接法カード）管理番号置換", "Qv_SO_S01.MDB", "(新書式)純収益算定・直接法", "Qv_SO_S01",
     {"直接法１", "直接法２", "直接法３"}, true, false, 1, 0, "", ""},
    {"Qv_SO_S05", "収益事例マスタ（賃貸）管理・事例番号置換", "SO_S05.MDB", "賃貸", "Qv_SO_S05",
     {"賃貸事例１", "賃貸事例２", "賃貸事例３"}, true, true, 1, 0, "S05", ""},
    {"Qv_SO_Z01", "造成事例マスタ管理・事例番号置換", "Qv_SO_Z01.MDB", "造成", "Qv_SO_Z01", {"造成１", "造成２", "造成３"},
     true, true, 1, 0, "Z01", ""},
};

std::string numberText(double v) {
    return text::FixedDecimals(v, 0);
}

std::string takenMessage(const CaseKey& k) {
    return k.name + " " + numberText(k.number) + "の管理番号は既に存在しているので変換できませんでした。";
}

std::string tooLongMessage(const std::string& text, int limit, const char* what) {
    return "「" + text + "」は" + what + "が長すぎるので変換できませんでした。（" + std::to_string(limit) + "文字まで）";
}

// Keys as the databases compare them (letter case and width ignored).
struct FoldedKey {
    std::string name;
    double number;
    bool operator<(const FoldedKey& o) const { return name != o.name ? name < o.name : number < o.number; }
};
FoldedKey folded(const CaseKey& k) { return {dao::foldText(k.name), k.number}; }

// The private copies of the run, each open in one transaction until the end.
class Copies {
public:
    Copies(core::FileWorkSet& work, std::string folder) : work_(work), folder_(std::move(folder)) {}
    ~Copies() { closeAll(false); }

    // nullptr when the folder holds no such file.
    dao::Database* get(const std::string& name) {
        auto it = open_.find(name);
        if (it != open_.end()) return it->second.get();
        std::unique_ptr<dao::Database> db;
        const std::string onDisk = shell::resolveCase(folder_ + "/" + name);
        if (shell::isFile(onDisk)) {
            db = std::make_unique<dao::Database>(dao::Database::open(work_.copyOf(fs::path(onDisk).filename().string())));
            db->beginTrans();
        }
        return (open_[name] = std::move(db)).get();
    }
    void closeAll(bool commit) {
        for (auto& [name, db] : open_) {
            if (!db) continue;
            try {
                if (commit) db->commitTrans();
                else if (db->inTransaction()) db->rollback();
            } catch (...) {
                db->close();
                if (commit) throw;
            }
            db->close();
        }
        open_.clear();
    }

private:
    core::FileWorkSet& work_;
    std::string folder_;
    std::map<std::string, std::unique_ptr<dao::Database>> open_;
};

bool hasField(dao::Database& db, const std::string& table, const char* field) {
    for (const auto& f : db.table(table).fields)
        if (dao::sameName(f.name, field)) return true;
    return false;
}

// The report-page slots of the run's kind that hold a case, read once per page and kept as the
// rows change them.
struct SlotRef {
    std::string land;
    int text, number;
};
struct PageSlots {
    dao::Database* db = nullptr;
    std::map<FoldedKey, std::vector<SlotRef>> byKey;
};

PageSlots readPage(dao::Database* db, const caselist::AdoptionPage& p, bool byMethod) {
    PageSlots out;
    out.db = db;
    if (!db || !db->hasTable("文字テーブル") || !db->hasTable("実数テーブル")) return out;
    for (const caselist::AdoptionSlot& s : p.slots) {
        std::string sql =
            "SELECT t.標準地番号, t.値, n.値 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
            "AND n.頁番号 = 1 AND n.値番号 = ?1 WHERE t.頁番号 = 1 AND t.値番号 = ?2";
        if (byMethod) sql += " AND t.標準地番号 IN (SELECT 標準地番号 FROM 主テーブル WHERE 算定方法 = 1)";
        auto rs = db->openRecordset(sql, {static_cast<double>(s.number), static_cast<double>(s.text)});
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = rs[1].value().isNull() ? std::string() : rs[1].toText();
            out.byKey[{dao::foldText(name), rs[2].value().isNull() ? 0.0 : rs[2].toDouble()}].push_back(
                {rs[0].toText(), s.text, s.number});
        }
    }
    return out;
}

// What the run knows of the drawing files: each folder listed once (names compared without letter
// case, as the drawing window does), then the names moved away and taken by the renames so far.
class DrawingFiles {
public:
    // The file's path as spelt on disk, or "" when the folder holds no such file now.
    std::string find(const std::string& path) {
        const fs::path p(path);
        Folder& f = folder(p.parent_path().string());
        auto it = f.names.find(lower(p.filename().string()));
        return it == f.names.end() ? std::string() : (p.parent_path() / it->second).string();
    }
    bool exists(const std::string& path) { return !find(path).empty(); }
    // A file that goes to the trash before the renames (its name is free for them).
    void trash(const std::string& path) {
        const fs::path p(path);
        folder(p.parent_path().string()).names.erase(lower(p.filename().string()));
        trash_.push_back(path);
    }
    const std::vector<std::string>& trashed() const { return trash_; }
    void move(const std::string& from, const std::string& to) {
        const fs::path a(from), b(to);
        folder(a.parent_path().string()).names.erase(lower(a.filename().string()));
        folder(b.parent_path().string()).names[lower(b.filename().string())] = b.filename().string();
        moved_[lower(from)] = to;
        plan_.emplace_back(from, to);
    }
    // Where a file that an earlier rename of this run moved now lies ("" when it was not moved).
    std::string movedTo(const std::string& path) const {
        auto it = moved_.find(lower(path));
        return it == moved_.end() ? std::string() : it->second;
    }
    const std::vector<std::pair<std::string, std::string>>& plan() const { return plan_; }

private:
    struct Folder {
        std::map<std::string, std::string> names;  // lower-case name -> name on disk
    };
    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    Folder& folder(const std::string& path) {
        auto [it, added] = folders_.try_emplace(path);
        if (added) {
            std::error_code ec;
            for (fs::directory_iterator d(path, ec), end; !ec && d != end; d.increment(ec))
                if (d->is_regular_file(ec)) {
                    const std::string n = d->path().filename().string();
                    it->second.names.emplace(lower(n), n);
                }
        }
        return it->second;
    }
    std::map<std::string, Folder> folders_;
    std::map<std::string, std::string> moved_;
    std::vector<std::pair<std::string, std::string>> plan_;
    std::vector<std::string> trash_;
};

struct DrawingChange {
    std::string field;     // 位置図 or 地形図
    std::string newValue;  // what the field holds afterwards
    std::string from, to;  // the file rename ("" for none)
    std::string replaced;  // a file of the new name that goes to the trash first ("" for none)
};

class Run {
public:
    Run(const Kind& kind, const Options& o, core::FileWorkSet& work, const Hooks& hooks)
        : kind_(kind), o_(o), copies_(work, o.folder), hooks_(hooks) {}

    void row(const Row& r, Result& result) {
        dao::Database* caseDb = copies_.get(kind_.file);
        if (!caseDb) throw std::runtime_error(std::string("事例ファイルが存在しません！（") + kind_.file + "）");
        const bool asksKey = !r.to.isNoKey();
        const bool moves = asksKey && !(r.to.name == r.from.name && r.to.number == r.from.number);
        // Every refusal first: nothing of a refused row changes.
        std::string refusal;
        std::vector<DrawingChange> drawings;
        bool drawingRecord = false;
        if (r.newCaseNumber && caseNumberCarried()) {
            const int limit = kind_.flat ? kFlatCaseNumberLimit : kCaseNameLimit;
            if (charCount(r.caseText) > limit) refusal = tooLongMessage(r.caseText, limit, "事例番号");
        }
        if (refusal.empty() && moves) refusal = keyRefusal(*caseDb, r, drawings, drawingRecord);
        if (!refusal.empty()) {
            result.refusedRows.push_back(r.gridRow);
            if (hooks_.refused) hooks_.refused(r, refusal);
            if (!asksKey || !moves) return;
            // A taken key still lets the case number go to the case under its old key.
            if (r.newCaseNumber && refusal == takenMessage(r.to)) caseNumber(*caseDb, r.from, r);
            return;
        }
        CaseKey current = r.from;
        bool changed = false;
        // A case no longer stored under its old key moves nothing, nor does anything refer to it anew.
        if (moves && caseExists(*caseDb, r.from)) {
            moveCase(*caseDb, r.from, r.to);
            if (o_.pages) Henkan_HyokaSO(r.from, r.to);
            Henkan_Hosei(r.from, r.to);
            Henkan_S01H(r.from, r.to);
            Henkan_Summary(r.from, r.to);
            if (drawingRecord) Henkan_Map(r.from, r.to, drawings);
            current = r.to;
            changed = true;
        }
        if (r.newCaseNumber && (!moves || changed)) changed = caseNumber(*caseDb, current, r) || changed;
        // The count is of what changed: a ticked row that asks for nothing new is no conversion.
        if (changed) ++result.converted;
        else ++result.unchanged;
    }

    void finish(Result& result, core::FileWorkSet& work) {
        copies_.closeAll(true);
        if (hooks_.beforeCommit) hooks_.beforeCommit(work);
        // The drawing files are renamed by the commit itself, after the databases take their
        // places: the journal carries both, so the next start finishes or undoes them together and
        // the drawing register never names a file under a name it does not have.
        for (const std::string& path : files_.trashed()) work.trashWithCommit(path);
        for (const auto& [from, to] : files_.plan()) work.renameWithCommit(from, to);
        work.commit();
        result.renamedFiles = files_.plan();
        for (const std::string& path : files_.trashed())
            (std::find(work.untrashed().begin(), work.untrashed().end(), path) == work.untrashed().end() ? result.trashedFiles
                                                                                                      : result.untrashedFiles)
                .push_back(path);
    }

private:
    bool caseNumberCarried() const { return !kind_.flat || isRentalKind(kind_) || isDevelopmentKind(kind_); }

    std::string keyRefusal(dao::Database& caseDb, const Row& r, std::vector<DrawingChange>& drawings, bool& drawingRecord) {
        const int limit = kind_.flat ? kFlatNameLimit : kKeyValueNameLimit;
        const int length = charCount(r.to.name);
        if (length > limit) return tooLongMessage(r.to.name, limit, "管理番号");
        const char* keyName = kind_.flat ? "管理１" : "管理名";
        const char* keyNumber = kind_.flat ? "管理２" : "管理番号";
        // A new spelling of the case's own key (letter case, width) is no other case's key.
        const bool respelt = folded(r.to).name == folded(r.from).name && r.to.number == r.from.number;
        if (!respelt) {
            auto rs = caseDb.openRecordset(std::string("SELECT COUNT(*) FROM ") + kind_.tables[0] + " WHERE " + keyName +
                                               " = ?1 AND " + keyNumber + " = ?2",
                                           {r.to.name, r.to.number});
            if (rs[0].toLong() > 0) return takenMessage(r.to);
        }
        bool referenced = false;
        if (*kind_.fileCode) {
            if (dao::Database* map = copies_.get("SO_MAP.MDB"); map && map->hasTable("図形１")) {
                auto taken = map->openRecordset(
                    "SELECT COUNT(*) FROM 図形１ WHERE 事例区分 = ?1 AND 管理番号 = ?2 AND 管理番号１ = ?3 AND 管理番号２ = 0",
                    {std::string(kind_.kind), r.to.name, r.to.number});
                if (!respelt && taken[0].toLong() > 0) return takenMessage(r.to);
                auto rec = map->openRecordset(
                    "SELECT 位置図, 地形図 FROM 図形１ WHERE 事例区分 = ?1 AND 管理番号 = ?2 AND 管理番号１ = ?3 AND 管理番号２ = 0",
                    {std::string(kind_.kind), r.from.name, r.from.number});
                if (!rec.Eof()) {
                    drawingRecord = referenced = true;
                    const std::string fields[2] = {rec[0].value().isNull() ? std::string() : rec[0].toText(),
                                                   rec[1].value().isNull() ? std::string() : rec[1].toText()};
                    for (int i = 0; i < 2; ++i) {
                        DrawingChange c{i == 0 ? "位置図" : "地形図", fields[i], {}, {}};
                        if (o_.drawingFiles) {
                            const std::string why = planDrawing(r.to, i + 1, c);
                            if (!why.empty()) return why;
                        }
                        drawings.push_back(c);
                    }
                }
            }
        }
        if (!referenced && *kind_.correctionCode) {
            if (dao::Database* h = copies_.get("SO_HOSEI.MDB"))
                for (const std::string& t : h->tableNames())
                    if (hasField(*h, t, "管理番号") && hasField(*h, t, "事例種類")) {
                        auto rs = h->openRecordset("SELECT COUNT(*) FROM [" + t +
                                                       "] WHERE 事例種類 = ?1 AND 管理番号 = ?2 AND 番号１ = ?3",
                                                   {std::string(kind_.correctionCode), r.from.name, r.from.number});
                        referenced = referenced || rs[0].toLong() > 0;
                    }
        }
        if (referenced && length > kReferenceNameLimit) return tooLongMessage(r.to.name, kReferenceNameLimit, "管理番号");
        // Claim the renamed files only once the row is sure to go through.
        for (const DrawingChange& c : drawings) {
            if (!c.replaced.empty()) files_.trash(c.replaced);
            if (!c.from.empty()) files_.move(c.from, c.to);
        }
        return {};
    }

    // The new name of one drawing file; a refusal text when the row cannot take it.
    std::string planDrawing(const CaseKey& to, int mapKind, DrawingChange& c) {
        const std::string field = c.newValue;
        if (field.empty() || !SO_JRI_PRN::DrawingNameInFolder(field)) return {};
        // Registered drawings lie in the valuation file's folder (the drawing window copies an
        // assigned file there): only that folder's file is renamed, never the one the user picked it from.
        const std::string p = o_.folder + "/" + field;
        if (const std::string m = files_.movedTo(p); !m.empty()) {
            // Named by two fields or two cases: it follows its first move.
            c.newValue = fs::path(m).filename().string();
            return {};
        }
        const std::string source = files_.find(p);
        // A file not found stays named as it is: the record keeps its reference.
        if (source.empty()) return {};
        const std::string folder = fs::path(source).parent_path().string();
        const std::string generated = Sou_jirei::GetZumenFileName(mapKind, to.name, to.number, kind_.fileCode);
        const std::string stem = fs::path(generated).stem().string();
        std::string extension = fs::path(field).extension().string();
        if (extension.empty()) extension = ".jpg";
        const std::string name = shell::fileNameFor(stem, extension, folder);
        if (name == field) return {};
        if (charCount(name) > kDrawingNameLimit) return tooLongMessage(name, kDrawingNameLimit, "図面ファイル名");
        const std::string target = folder + "/" + name;
        if (const std::string existing = files_.find(target); !existing.empty()) {
            // A file of the new name goes to the trash for the case's file, unless a drawing record
            // names it (it is another case's drawing, or one a row above has just taken).
            if (drawingNamed(fs::path(existing).filename().string()))
                return "図面ファイル「" + name + "」が既に存在しているので変換できませんでした。";
            c.replaced = existing;
        }
        c.newValue = name;
        c.from = source;
        c.to = target;
        return {};
    }

    // True when a record of the drawing register (as the run has left it so far) names the file.
    bool drawingNamed(const std::string& name) {
        dao::Database* map = copies_.get("SO_MAP.MDB");
        if (!map || !map->hasTable("図形１")) return false;
        auto rs = map->openRecordset("SELECT COUNT(*) FROM 図形１ WHERE lower(位置図) = lower(?1) OR lower(地形図) = lower(?1)",
                                     {name});
        return rs[0].toLong() > 0;
    }

    bool caseExists(dao::Database& db, const CaseKey& key) {
        const char* keyName = kind_.flat ? "管理１" : "管理名";
        const char* keyNumber = kind_.flat ? "管理２" : "管理番号";
        auto rs = db.openRecordset(std::string("SELECT COUNT(*) FROM ") + kind_.tables[0] + " WHERE " + keyName + " = ?1 AND " +
                                       keyNumber + " = ?2",
                                   {key.name, key.number});
        return rs[0].toLong() > 0;
    }

    void moveCase(dao::Database& db, const CaseKey& from, const CaseKey& to) {
        const char* keyName = kind_.flat ? "管理１" : "管理名";
        const char* keyNumber = kind_.flat ? "管理２" : "管理番号";
        if (caseTables_.empty())
            for (const std::string& t : db.tableNames())
                if (hasField(db, t, keyName) && hasField(db, t, keyNumber)) caseTables_.push_back(t);
        for (const std::string& t : caseTables_)
            db.execute("UPDATE [" + t + "] SET " + keyName + " = ?1, " + keyNumber + " = ?2 WHERE " + keyName + " = ?3 AND " +
                           keyNumber + " = ?4",
                       {to.name, to.number, from.name, from.number});
        // The allocation sheet of a transaction case goes with it.
        if (const int no = Sou_jirei::GetTorihikiKindNo(kind_.kind)) {
            const std::string file = std::string("SO_T0") + std::to_string(no - 10) + "_DENTAKU.MDB";
            if (dao::Database* a = copies_.get(file))
                for (const char* t : {"文字テーブル", "数値テーブル", "SS文字テーブル", "SS数値テーブル"})
                    if (a->hasTable(t))
                        a->execute(std::string("UPDATE ") + t +
                                       " SET 番号1 = ?1, 番号2 = ?2 WHERE 項目 = '配分法計算表' AND 番号1 = ?3 AND 番号2 = ?4 AND "
                                       "番号3 = ?5",
                                   {to.name, to.number, from.name, from.number, static_cast<double>(no)});
        }
    }

    // Every slot of the kind's report pages that holds the old key.
    void Henkan_HyokaSO(const CaseKey& from, const CaseKey& to) {
        if (!pagesRead_) {
            pagesRead_ = true;
            const bool byMethod = kind_.flat;
            // Both series' pages, whatever the dialog's class: the key is unique over both classes,
            // and a case whose class changed after its adoption stays on the other series' page.
            for (const caselist::AdoptionPage* p : caselist::adoptionPages(kind_.kind, caselist::ReadsKeyChange))
                pages_.push_back(readPage(copies_.get(p->file), *p, byMethod));
        }
        const FoldedKey oldKey = folded(from), newKey = folded(to);
        for (PageSlots& page : pages_) {
            auto it = page.byKey.find(oldKey);
            if (it == page.byKey.end()) continue;
            std::vector<SlotRef> refs = std::move(it->second);
            page.byKey.erase(it);
            for (const SlotRef& s : refs) {
                page.db->execute("UPDATE 文字テーブル SET 値 = ?1 WHERE 標準地番号 = ?2 AND 頁番号 = 1 AND 値番号 = ?3",
                                 {to.name, s.land, static_cast<double>(s.text)});
                page.db->execute("UPDATE 実数テーブル SET 値 = ?1 WHERE 標準地番号 = ?2 AND 頁番号 = 1 AND 値番号 = ?3",
                                 {to.number, s.land, static_cast<double>(s.number)});
            }
            auto& dest = page.byKey[newKey];
            dest.insert(dest.end(), refs.begin(), refs.end());
        }
        // Rental cases: the slots of the income cases that use them, in the direct-method master and
        // in the older income cards.
        if (!isRentalKind(kind_)) return;
        const caselist::AdoptedKind* adopted = caselist::adoptedKind(kind_.kind);
        if (!adopted) return;
        std::set<std::pair<std::string, bool>> done;
        for (const caselist::RentalChain& c : adopted->chains) {
            if (!done.insert({c.file, c.flat}).second) continue;
            if (!c.flat) {
                Henkan_OldIncomeCards(c, from, to);
                continue;
            }
            const caselist::RentalChain* chain = &c;
            {
                if (dao::Database* m = copies_.get(chain->file); m && m->hasTable("直接法１") && m->hasTable("直接法２"))
                    for (const caselist::AdoptionSlot& s : chain->slots) {
                        const std::string field = "㎡管理番号" + std::string(s.text == 1 ? "１" : s.text == 2 ? "２" : "３");
                        auto rs = m->openRecordset(
                            "SELECT a.管理１, a.管理２ FROM 直接法１ a INNER JOIN 直接法２ b ON b.管理１ = a.管理１ AND "
                            "b.管理２ = a.管理２ AND b.頁番号 = 2 AND b.値番号 = ?1 WHERE a." + field + " = ?2 AND b.値 = ?3",
                            {static_cast<double>(s.number), from.name, from.number});
                        std::vector<std::pair<std::string, double>> owners;
                        for (; !rs.Eof(); rs.MoveNext()) owners.emplace_back(rs[0].toText(), rs[1].toDouble());
                        for (const auto& [n, no] : owners) {
                            m->execute("UPDATE 直接法１ SET " + field + " = ?1 WHERE 管理１ = ?2 AND 管理２ = ?3", {to.name, n, no});
                            m->execute("UPDATE 直接法２ SET 値 = ?1 WHERE 管理１ = ?2 AND 管理２ = ?3 AND 頁番号 = 2 AND 値番号 = ?4",
                                       {to.number, n, no, static_cast<double>(s.number)});
                        }
                    }
            }
        }
    }

    // The rental slots of the older income cards (their page SO_S01_2 in "SO_S01.MDB"): a name at
    // a text control and a number at a number control of the same card.
    void Henkan_OldIncomeCards(const caselist::RentalChain& c, const CaseKey& from, const CaseKey& to) {
        dao::Database* m = copies_.get(c.file);
        if (!m || !m->hasTable("文字テーブル") || !m->hasTable("実数テーブル")) return;
        for (const caselist::AdoptionSlot& s : c.slots) {
            auto rs = m->openRecordset(
                "SELECT t.管理名, t.管理番号 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.管理名 = t.管理名 AND "
                "n.管理番号 = t.管理番号 AND n.フォーム名 = 'SO_S01_2' AND n.コントロール番号 = ?1 WHERE t.フォーム名 = 'SO_S01_2' "
                "AND t.コントロール番号 = ?2 AND t.値 = ?3 AND n.値 = ?4",
                {static_cast<double>(s.number), static_cast<double>(s.text), from.name, from.number});
            std::vector<std::pair<std::string, double>> owners;
            for (; !rs.Eof(); rs.MoveNext()) owners.emplace_back(rs[0].toText(), rs[1].toDouble());
            for (const auto& [n, no] : owners) {
                m->execute("UPDATE 文字テーブル SET 値 = ?1 WHERE 管理名 = ?2 AND 管理番号 = ?3 AND フォーム名 = 'SO_S01_2' AND "
                           "コントロール番号 = ?4",
                           {to.name, n, no, static_cast<double>(s.text)});
                m->execute("UPDATE 実数テーブル SET 値 = ?1 WHERE 管理名 = ?2 AND 管理番号 = ?3 AND フォーム名 = 'SO_S01_2' AND "
                           "コントロール番号 = ?4",
                           {to.number, n, no, static_cast<double>(s.number)});
            }
        }
    }

    // The income summary list (SO_TOOL_02) keeps what the user entered for each direct-method
    // record under the record's key.
    void Henkan_Summary(const CaseKey& from, const CaseKey& to) {
        if (!isDirectMethodKind(kind_)) return;
        dao::Database* t = copies_.get("SO_TOOL_02.MDB");
        const char* table = "収益価格算定内訳一覧表２";
        if (!t || !t->hasTable(table)) return;
        auto rs = t->openRecordset(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理番号１ = ?1 AND 管理番号２ = ?2",
                                   {from.name, from.number});
        if (rs[0].toLong() == 0) return;
        // A row left under the new key belongs to no record (the key was free in the master): the
        // moved record's row takes its place.
        const bool respelt = folded(to).name == folded(from).name && to.number == from.number;
        if (!respelt)
            t->execute(std::string("DELETE FROM ") + table + " WHERE 管理番号１ = ?1 AND 管理番号２ = ?2", {to.name, to.number});
        t->execute(std::string("UPDATE ") + table + " SET 管理番号１ = ?1, 管理番号２ = ?2 WHERE 管理番号１ = ?3 AND 管理番号２ = ?4",
                   {to.name, to.number, from.name, from.number});
    }

    // The correction rows of the case (transaction and published land-price kinds).
    void Henkan_Hosei(const CaseKey& from, const CaseKey& to) {
        if (!*kind_.correctionCode) return;
        dao::Database* h = copies_.get("SO_HOSEI.MDB");
        if (!h) return;
        if (hoseiTables_.empty())
            for (const std::string& t : h->tableNames())
                if (hasField(*h, t, "管理番号") && hasField(*h, t, "事例種類")) hoseiTables_.push_back(t);
        for (const std::string& t : hoseiTables_)
            h->execute("UPDATE [" + t + "] SET 管理番号 = ?1, 番号１ = ?2 WHERE 事例種類 = ?3 AND 管理番号 = ?4 AND 番号１ = ?5",
                       {to.name, to.number, std::string(kind_.correctionCode), from.name, from.number});
    }

    // The rent worksheet rows (direct-method and rental kinds).
    void Henkan_S01H(const CaseKey& from, const CaseKey& to) {
        const bool direct = isDirectMethodKind(kind_), rental = isRentalKind(kind_);
        if (!direct && !rental) return;
        dao::Database* w = copies_.get("Qv_SO_S01_H.MDB");
        if (!w || !w->hasTable("主テーブル")) return;
        if (direct)
            w->execute("UPDATE 主テーブル SET 対象地番号 = ?1, 対象地番号１ = ?2 WHERE 対象地番号 = ?3 AND 対象地番号１ = ?4",
                       {to.name, to.number, from.name, from.number});
        else
            w->execute("UPDATE 主テーブル SET 管理番号 = ?1, 番号１ = ?2 WHERE 管理番号 = ?3 AND 番号１ = ?4 AND 種類 = '賃貸事例'",
                       {to.name, to.number, from.name, from.number});
    }

    // The drawing register row and the names of its files.
    void Henkan_Map(const CaseKey& from, const CaseKey& to, const std::vector<DrawingChange>& drawings) {
        dao::Database* map = copies_.get("SO_MAP.MDB");
        std::string sets = "管理番号 = ?1, 管理番号１ = ?2";
        std::vector<dao::Variant> params{to.name, to.number};
        for (const DrawingChange& c : drawings) {
            params.emplace_back(c.newValue);
            sets += ", " + c.field + " = ?" + std::to_string(params.size());
        }
        const std::size_t n = params.size();
        params.emplace_back(std::string(kind_.kind));
        params.emplace_back(from.name);
        params.emplace_back(from.number);
        map->execute("UPDATE 図形１ SET " + sets + " WHERE 事例区分 = ?" + std::to_string(n + 1) + " AND 管理番号 = ?" +
                         std::to_string(n + 2) + " AND 管理番号１ = ?" + std::to_string(n + 3) + " AND 管理番号２ = 0",
                     params);
    }

    // True when it changed what was stored (a case number the case holds already changes nothing).
    bool caseNumber(dao::Database& db, const CaseKey& key, const Row& r) {
        if (!kind_.flat) {
            return db.execute("UPDATE 主テーブル SET 事例名 = ?1, 事例番号 = ?2 WHERE 管理名 = ?3 AND 管理番号 = ?4 AND "
                              "(CAST(事例名 AS BLOB) IS NOT CAST(?1 AS BLOB) OR 事例番号 IS NOT ?2)",
                              {r.caseText, r.caseValue, key.name, key.number}) > 0;
        }
        if (!caseNumberCarried()) return false;
        long long n = db.execute(std::string("UPDATE ") + kind_.tables[0] +
                                     " SET 事例番号 = ?1 WHERE 管理１ = ?2 AND 管理２ = ?3 AND "
                                     "CAST(事例番号 AS BLOB) IS NOT CAST(?1 AS BLOB)",
                                 {r.caseText, key.name, key.number});
        // No value row is added where the case has none.
        n += db.execute(std::string("UPDATE ") + kind_.tables[1] +
                            " SET 値 = ?1 WHERE 管理１ = ?2 AND 管理２ = ?3 AND 頁番号 = 1 AND 値番号 = 4 AND 値 IS NOT ?1",
                        {r.caseValue, key.name, key.number});
        return n > 0;
    }

    const Kind& kind_;
    const Options& o_;
    Copies copies_;
    const Hooks& hooks_;
    DrawingFiles files_;
    std::vector<std::string> caseTables_, hoseiTables_;
    bool pagesRead_ = false;
    std::vector<PageSlots> pages_;
};

}  // namespace

const std::vector<Kind>& kinds() { return kKinds; }

const Kind* kindOfCaller(const std::string& caller) {
    for (const Kind& k : kKinds)
        if (caller == k.caller) return &k;
    return nullptr;
}

bool isTransactionKind(const Kind& k) { return Sou_jirei::GetTorihikiKindNo(k.kind) != 0; }
bool isPublishedKind(const Kind& k) { return !k.flat && !isTransactionKind(k); }
bool isDirectMethodKind(const Kind& k) { return std::string(k.kind) == "(新書式)純収益算定・直接法"; }
bool isRentalKind(const Kind& k) { return std::string(k.kind) == "賃貸"; }
bool isDevelopmentKind(const Kind& k) { return std::string(k.kind) == "造成"; }

int charCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool RenameImageFile(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    if (from == to) return true;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    // Never over a file that holds the name, one that appeared since it was looked at included.
    return shell::renameNoReplace(from, to);
}

Result Convert(const Kind& kind, const std::vector<Row>& rows, const Options& options, const Hooks& hooks) {
    Result result;
    try {
        core::FileWorkSet work(options.folder, "管理・事例番号置換");
        Run run(kind, options, work, hooks);
        int done = 0;
        for (const Row& r : rows) {
            run.row(r, result);
            if (hooks.afterRow) hooks.afterRow(r);
            if (hooks.progress) hooks.progress(++done, static_cast<int>(rows.size()));
        }
        run.finish(result, work);
    } catch (const std::exception& e) {
        Result failed;
        failed.failed = true;
        failed.failure = core::FailureCause(e);
        return failed;
    }
    return result;
}

}  // namespace cases::keychange
