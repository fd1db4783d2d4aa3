/*
 * Runs two special searches for the case list: cases adopted by the pages of the adoption folder,
 * and cases whose location values occur more than once. Both take the selected kind and the
 * database path from the shared state, collect management name and number pairs first, and only
 * then write grid rows with the writer for that kind. Adopted keys pass a land check and a lookup
 * in the case database, while duplicate keys come from a single query. Two further entry points
 * return the same keys without touching a grid.
 */
#include "caselist/special_extractions.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/adopted_slots.h"
#include "caselist/flat_kinds.h"
#include "caselist/list_support.h"
#include "caselist/row_fillers.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace KAN_JireiIchiran {
namespace {

using RowWriter = void (*)(dao::Database&, int, const std::string&, double, forms::Grid&);

// Opening one also moves the shared CurrentMdbPath, even when the open fails, and closing does not
// put it back. Code that opens further files while a list is in use has to set the path again
// itself.
struct OpenCaseDb {
    dao::Database db;
    bool ok = false;
    explicit OpenCaseDb(const std::string& path) {
        core::openFile().CurrentMdbPath = path;
        // The tests short-circuit, so OpenDatabase is reached only for a non-empty path to an
        // existing file. Test ok before using db.
        ok = !path.empty() && QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path);
    }
    ~OpenCaseDb() { KELMAR::CloseDatabase(db); }
};

// Painting of the grid stays off for the run and comes back as it was.
struct NoPaint {
    forms::Grid& g;
    bool was;
    // Members initialise in declaration order, so the old state is read before painting goes off.
    // A nested guard therefore restores "off" and leaves the outer one in charge.
    explicit NoPaint(forms::Grid& grid) : g(grid), was(grid.ReDraw()) { g.setReDraw(false); }
    ~NoPaint() { g.setReDraw(was); }
};

// A table-1 field as the file spells it ("管理１" or "管理1").
std::string spelled(dao::Database& db, const std::string& table, const std::string& field) {
    for (const auto& f : db.table(table).fields)
        if (dao::sameName(f.name, field)) return f.name;
    // With no matching field the requested spelling goes into the SQL unchanged.
    return field;
}

// The first matching family wins: transaction, flat, then card kinds. A new kind needs a branch
// here, because writeRows calls the result for each key without a null test.
RowWriter writerOfKind(const std::string& kind) {
    if (const int t = transactionKind(kind)) return t == 2 ? &Jirei_Data_Disp_T02 : t == 3 ? &Jirei_Data_Disp_T03 : &Jirei_Data_Disp_T01;
    if (const int f = caselist::flatKind(kind)) return caselist::flatWriter(f);
    if (IsCardKind(kind)) return &Jirei_Data_Disp_K01;
    return nullptr;
}

// Table 1 of the case database, looked up by key for each adopted case.
class CaseKeys {
public:
    // The query text is built once and reused for each lookup. Table and field names cannot be
    // bound as parameters, so they are spliced in, while the key values stay bound.
    CaseKeys(dao::Database& db, const std::string& kind) : db_(db) {
        if (const int f = caselist::flatKind(kind)) {
            const std::string t = caselist::flatMainTable(f);
            sql_ = "SELECT 1 FROM [" + t + "] WHERE [" + spelled(db, t, "管理１") + "] = ? AND [" + spelled(db, t, "管理２") + "] = ?";
        } else {
            sql_ = "SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?";
        }
    }
    bool has(const std::string& name, double number) { return !db_.openRecordset(sql_, {name, number}).Eof(); }

private:
    dao::Database& db_;
    std::string sql_;
};

using Keys = std::vector<std::pair<std::string, double>>;

// Each adopted case once (a set, not a scan of the grid), still in the case database, of a land the
// kind takes, in page order.
Keys adoptedKeys(dao::Database& db, const char* kind) {
    // An unopenable registry, an unknown kind or an unopenable chain file gives an empty list, not
    // an error.
    Keys out;
    const std::string folder = caselist::adoptionFolder();
    caselist::LandRegistry registry;
    if (!registry.open(folder)) return out;
    const caselist::AdoptedKind* k = caselist::adoptedKind(kind);
    if (!k) return out;
    CaseKeys keys(db, kind);
    std::set<std::pair<std::string, double>> listed;
    auto add = [&](const std::string& name, double number) {
        // The set is tested first, so a key costs one lookup even when it is missing from the
        // database. Adoptions A/1, B/2, A/1 cause two lookups and, if both cases exist, yield A/1,
        // B/2.
        if (listed.emplace(name, number).second && keys.has(name, number)) out.emplace_back(name, number);
    };
    // For a kind with a chain, an adoption does not name the listed case itself: it is the key
    // into the chain's file, whose entries name the cases. That file is opened once, before the
    // page loop, and stays open throughout.
    const caselist::RentalChain* chain = caselist::rentalChain(kind, caselist::ReadsList);
    std::unique_ptr<OpenCaseDb> income;
    if (chain) {
        income = std::make_unique<OpenCaseDb>(folder + chain->file);
        if (!income->ok) return out;
    }
    auto takes = [&](const std::string& land) {
        if (!registry.registered(land)) return false;
        // An empty class list accepts every registered land; otherwise the land's class must be
        // among those listed.
        const auto& classes = k->listLandClasses;
        return classes.empty() || std::find(classes.begin(), classes.end(), registry.landClass(land)) != classes.end();
    };
    for (const caselist::AdoptionPage* p : caselist::adoptionPages(kind, caselist::ReadsList)) {
        OpenCaseDb page(folder + p->file);
        // A page whose file cannot be opened is skipped, and the other pages still contribute.
        if (!page.ok) continue;
        for (const caselist::Adoption& a : caselist::readAdoptions(page.db, *p)) {
            if (!takes(a.land)) continue;
            if (!chain) {
                add(a.name, a.number);
                continue;
            }
            for (const caselist::Adoption& r : caselist::readChain(income->db, *chain, a.name, a.number)) add(r.name, r.number);
        }
    }
    return out;
}

// The row count is set before writing, so old rows beyond the new count go and the target rows
// exist. Grid rows count from 1: three keys fill rows 1, 2 and 3.
void writeRows(dao::Database& db, const std::string& kind, const Keys& keys, forms::Grid& g) {
    const RowWriter write = writerOfKind(kind);
    caselist::ListingNames names;  // one reading of the masters for every row
    g.setMaxRows(static_cast<int>(keys.size()));
    int row = 0;
    for (const auto& [name, number] : keys) write(db, ++row, name, number, g);
}

void listAdopted(forms::Grid& g, const char* kind) {
    const State& s = state();
    if (s.szListKubun != kind) return;
    OpenCaseDb cases(s.szListDbPath);
    if (!cases.ok) return;
    writeRows(cases.db, kind, adoptedKeys(cases.db, kind), g);
    // Reading the adoptions opened other files and moved CurrentMdbPath, so it is pointed back at
    // the listed database for the code that runs next.
    core::openFile().CurrentMdbPath = s.szListDbPath;
}

// The duplicate-location kinds: card form, 所在 / 地番 / その他地番 controls (0: none), and the three
// sort columns of the kind's layout.
struct DupKind {
    // A null form marks a flat kind, whose location is a single column of its main table. With a
    // form, the numbers select control values, and a lot of 0 means that the place alone is
    // compared.
    const char* kind;
    const char* form;
    int place, lot, otherLot;
    int sort[3];
};
// Kinds are found by exact caption text, so the captions must equal the values that szListKubun
// takes.
const DupKind kDupKinds[] = {
    {"取引事例(一般の標準地)", "SO_T01_1", 59, 94, 95, {11, 12, 60}},
    {"取引事例(大規模工場用地)", "SO_T02_1", 37, 102, 103, {11, 12, 63}},
    {"取引事例(ゴルフ場用地)", "SO_T03_1", 63, 97, 98, {11, 12, 50}},
    {"賃貸", nullptr, 0, 0, 0, {8, 9, 42}},
    {"造成", nullptr, 0, 0, 0, {8, 9, 29}},
    {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_1", 60, 0, 0, {19, 14, 22}},
    {"(一般)公示地・基準地カード(工業地)", "SO_K02_1", 61, 0, 0, {19, 14, 22}},
    {"(大規模工業用地)公示地・基準地カード", "SO_K03_1", 61, 0, 0, {19, 14, 22}},
    {"(ゴルフ場用地)公示地・基準地カード", "SO_K04_1", 61, 0, 0, {19, 14, 22}},
};

// One query, nothing stored in the case file: each case with its location values, kept when the
// group of its values holds more than one case.
std::pair<std::string, std::vector<dao::Variant>> dupQuery(dao::Database& db, const DupKind& d) {
    if (!d.form) {
        const std::string t = "[" + std::string(caselist::flatMainTable(caselist::flatKind(d.kind))) + "]";
        const std::string place = "[" + spelled(db, caselist::flatMainTable(caselist::flatKind(d.kind)), "所在地番") + "]";
        const std::string k1 = spelled(db, caselist::flatMainTable(caselist::flatKind(d.kind)), "管理１");
        const std::string k2 = spelled(db, caselist::flatMainTable(caselist::flatKind(d.kind)), "管理２");
        // The inner query finds the repeated places and the join brings back their cases. Places
        // X, X, Y and one blank give the two X cases: Y has a count of 1, and blank or NULL places
        // fail the WHERE.
        return {"SELECT m.[" + k1 + "], m.[" + k2 + "] FROM " + t + " m INNER JOIN (SELECT " + place + " AS 所在 FROM " + t +
                    " WHERE " + place + " <> '' GROUP BY " + place + " HAVING COUNT(*) > 1) g ON m." + place +
                    " = g.所在 ORDER BY m.[" + k1 + "], m.[" + k2 + "]",
                {}};
    }
    std::string cols = "a.値 AS 所在", joins, order = "q.所在", on = "q.所在 = g.所在", group = "所在";
    // Values bind by position, so their order must follow the question marks in the joins. For the
    // first kind that is SO_T01_1, 59, SO_T01_1, 94, SO_T01_1, 95.
    std::vector<dao::Variant> params = {d.form, d.place};
    joins = " INNER JOIN 文字テーブル a ON a.管理名 = m.管理名 AND a.管理番号 = m.管理番号 AND a.フォーム名 = ? "
            "AND a.コントロール番号 = ? AND a.値 <> ''";
    // These are inner joins, so a case lacking either lot record drops out. Blank lots are not
    // filtered as blank places are: two cases with the same place and blank lots count as
    // duplicates.
    if (d.lot) {
        joins += " INNER JOIN 文字テーブル b ON b.管理名 = m.管理名 AND b.管理番号 = m.管理番号 AND b.フォーム名 = ? "
                 "AND b.コントロール番号 = ?"
                 " INNER JOIN メモテーブル c ON c.管理名 = m.管理名 AND c.管理番号 = m.管理番号 AND c.フォーム名 = ? "
                 "AND c.コントロール番号 = ?";
        params.insert(params.end(), {d.form, d.lot, d.form, d.otherLot});
        cols += ", b.値 AS 地番, c.値 AS その他地番";
        group += ", 地番, その他地番";
        on += " AND q.地番 = g.地番 AND q.その他地番 = g.その他地番";
        order += ", q.地番, q.その他地番";
    }
    // q is read twice, once for the cases and once for the groups, but its text appears once, so
    // each value is bound only once. The same column list must serve the select, the grouping and
    // the join.
    return {"WITH q AS (SELECT m.管理名 AS 管理名, m.管理番号 AS 管理番号, " + cols + " FROM 主テーブル m" + joins +
                ") SELECT q.管理名, q.管理番号 FROM q INNER JOIN (SELECT " + group + " FROM q GROUP BY " + group +
                " HAVING COUNT(*) > 1) g ON " + on + " ORDER BY " + order + ", q.管理名, q.管理番号",
            params};
}

const DupKind* dupKindOf(const std::string& kind) {
    for (const DupKind& k : kDupKinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

Keys duplicateKeys(dao::Database& db, const DupKind& d) {
    Keys keys;
    auto [sql, params] = dupQuery(db, d);
    auto rs = db.openRecordset(sql, params);
    // Both forms of the query return the management name first and the number second.
    for (; !rs.Eof(); rs.MoveNext()) keys.emplace_back(caselist::textOf(rs[0].value()), caselist::numberOf(rs[1].value()));
    return keys;
}

void listDuplicates(forms::Grid& g, const char* kind) {
    const State& s = state();
    // Does nothing unless the given kind is the selected one and has an entry in the table.
    const DupKind* d = s.szListKubun == kind ? dupKindOf(kind) : nullptr;
    if (!d) return;
    OpenCaseDb cases(s.szListDbPath);
    if (!cases.ok) return;
    // Cleared only after the database has opened, so a failed open leaves the grid as it was.
    g.setMaxRows(0);
    NoPaint quiet(g);
    writeRows(cases.db, kind, duplicateKeys(cases.db, *d), g);
    if (g.MaxRows() < 1) {
        forms::Beep();
        forms::MsgBox("重複データは存在しません！", forms::vbExclamation | forms::vbOKOnly);
    }
    // Replaces the query's order with the layout's own sort columns, the first being the main key:
    // 11, then 12, then 60 for the first kind.
    g.sortRows(1, g.MaxRows(), {d->sort[0], d->sort[1], d->sort[2]});
    g.setActiveCell(1, 1);
}

}  // namespace

// Returns a reference into the shared state, so assigning to the result changes the mode for every
// reader.
int& CaseListSearchMode() { return state().nSearchMode; }

void Jirei_Kensaku_SaiyoJirei(forms::Grid& g) {
    // Clearing comes first, so a kind without a routine, or a database that does not open, ends
    // with an empty grid.
    g.setMaxRows(0);
    {
        NoPaint quiet(g);
        const std::string kind = state().szListKubun;
        using Fn = void (*)(forms::Grid&);
        static const std::pair<const char*, Fn> routines[] = {
            {"取引事例(一般の標準地)", &ListAdoptedT01},
            {"取引事例(大規模工場用地)", &ListAdoptedT02},
            {"取引事例(ゴルフ場用地)", &ListAdoptedT03},
            {"(新書式)純収益算定・直接法", &ListAdoptedQv_S01},
            {"賃貸", &ListAdoptedS05},
            {"造成", &ListAdoptedQv_Z01},
            {"(一般)公示地・基準地カード(住宅地・商業地)", &ListAdoptedK01},
            {"(一般)公示地・基準地カード(工業地)", &ListAdoptedK02},
            {"(大規模工業用地)公示地・基準地カード", &ListAdoptedK03},
            {"(ゴルフ場用地)公示地・基準地カード", &ListAdoptedK04},
        };
        // The labels are distinct, so at most one routine runs, and it checks the selected kind
        // again itself.
        for (const auto& [label, fn] : routines)
            if (kind == label) fn(g);
        // The grid's last sort keys (none: the rows stay in page order).
        g.sortRows(1, g.MaxRows(), {});
        g.setActiveCell(1, 1);
    }
}

// The keys come in page order, before the grid sort that the list search applies.
std::vector<std::pair<std::string, double>> AdoptedCaseKeys() {
    OpenCaseDb cases(state().szListDbPath);
    if (!cases.ok) return {};
    for (const caselist::AdoptedKind& k : caselist::adoptedKinds())
        if (state().szListKubun == k.kind) return adoptedKeys(cases.db, k.kind);
    return {};
}

// The kind is checked before the database is opened. Keys come in the query's order, which can
// differ from the sorted grid.
std::vector<std::pair<std::string, double>> DuplicateLocationKeys() {
    const DupKind* d = dupKindOf(state().szListKubun);
    if (!d) return {};
    OpenCaseDb cases(state().szListDbPath);
    return cases.ok ? duplicateKeys(cases.db, *d) : Keys{};
}

// Each of these wrappers leaves the grid alone unless its own kind is the selected one.
void ListAdoptedT01(forms::Grid& g) { listAdopted(g, "取引事例(一般の標準地)"); }
void ListAdoptedT02(forms::Grid& g) { listAdopted(g, "取引事例(大規模工場用地)"); }
void ListAdoptedT03(forms::Grid& g) { listAdopted(g, "取引事例(ゴルフ場用地)"); }
void ListAdoptedQv_S01(forms::Grid& g) { listAdopted(g, "(新書式)純収益算定・直接法"); }
void ListAdoptedS05(forms::Grid& g) { listAdopted(g, "賃貸"); }
void ListAdoptedQv_Z01(forms::Grid& g) { listAdopted(g, "造成"); }
void ListAdoptedK01(forms::Grid& g) { listAdopted(g, "(一般)公示地・基準地カード(住宅地・商業地)"); }
void ListAdoptedK02(forms::Grid& g) { listAdopted(g, "(一般)公示地・基準地カード(工業地)"); }
void ListAdoptedK03(forms::Grid& g) { listAdopted(g, "(大規模工業用地)公示地・基準地カード"); }
void ListAdoptedK04(forms::Grid& g) { listAdopted(g, "(ゴルフ場用地)公示地・基準地カード"); }

// A kind outside the table keeps its present rows; only the active cell moves.
void Jirei_Kensaku_JufukuShozai(forms::Grid& g) {
    const std::string kind = state().szListKubun;
    for (const DupKind& d : kDupKinds)
        if (kind == d.kind) listDuplicates(g, d.kind);
    g.setActiveCell(1, 1);
}

// Direct entries for one kind each, with the same check of the selected kind as the general
// search.
void ListDuplicateLocationsT01(forms::Grid& g) { listDuplicates(g, "取引事例(一般の標準地)"); }
void ListDuplicateLocationsT02(forms::Grid& g) { listDuplicates(g, "取引事例(大規模工場用地)"); }
void ListDuplicateLocationsT03(forms::Grid& g) { listDuplicates(g, "取引事例(ゴルフ場用地)"); }
void ListDuplicateLocationsRental(forms::Grid& g) { listDuplicates(g, "賃貸"); }
void ListDuplicateLocationsDevelopment(forms::Grid& g) { listDuplicates(g, "造成"); }
void ListDuplicateLocationsK01(forms::Grid& g) { listDuplicates(g, "(一般)公示地・基準地カード(住宅地・商業地)"); }
void ListDuplicateLocationsK02(forms::Grid& g) { listDuplicates(g, "(一般)公示地・基準地カード(工業地)"); }
void ListDuplicateLocationsK03(forms::Grid& g) { listDuplicates(g, "(大規模工業用地)公示地・基準地カード"); }
void ListDuplicateLocationsK04(forms::Grid& g) { listDuplicates(g, "(ゴルフ場用地)公示地・基準地カード"); }

}  // namespace KAN_JireiIchiran
