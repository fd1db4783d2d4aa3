/*
 * Lists, searches, sorts and lays out case grids, with the behaviour of each kind taken from one
 * static table looked up by its label. A fill notes the path and scale in a shared state, empties
 * the grid, collects the case keys, and then has the kind's filler write one row per key. The keys
 * come from an SQL query, or, for a Jet file, from an equivalent join made in memory. Both fills
 * show a first screen early when the list is long, then sort and apply the row hiding after the
 * last row is written.
 */
#include "caselist/case_list.h"

#include "caselist/list_support.h"
#include "caselist/searches.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/jet_file.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

#include <map>
#include <set>

namespace caselist {
namespace {

// Adapts a filler that has no use for the label to the table's RowFiller signature by dropping the
// last argument. The filler is a template argument so that each instance is an ordinary function
// whose address fits the table; FillJireiRowK01 takes the label itself and is entered directly.
template <Sou_jirei::RowFillerT F>
void plain(forms::Grid& g, dao::Database& db, int row, const std::string& name, double number, const std::string&) {
    F(g, db, row, name, number);
}

// The same adaptation for searches: the label is dropped. SearchJireiS05, SearchJireiZ01 and
// SearchJireiK01 take it and need no wrapper.
template <void (*S)(forms::Grid&, forms::Grid&)>
void searchOf(forms::Grid& c, forms::Grid& l, const std::string&) {
    S(c, l);
}

using namespace Sou_jirei;

const std::vector<ListKind>& kinds() {
    using S = SetId;
    using L = ListShape;
    // Built on the first call and not changed afterwards, so the pointers findListKind hands out
    // stay valid. Labels may share a column set and filler and still behave differently: of the
    // three QvS01 rows only the first filters by scale and has a search.
    static const std::vector<ListKind> k = {
        {"取引事例(一般の標準地)", S::T01, L::Grouped, &plain<FillJireiRowT01>, &searchOf<SearchJireiT01>, 0},
        {"取引事例(大規模工場用地)", S::T02, L::Grouped, &plain<FillJireiRowT02>, &searchOf<SearchJireiT02>, 1},
        {"取引事例(ゴルフ場用地)", S::T03, L::Grouped, &plain<FillJireiRowT03>, &searchOf<SearchJireiT03>, 2},
        {"(新書式)純収益算定・直接法", S::QvS01, L::FlatWithScale, &plain<FillJireiRowQvS01>,
         &searchOf<SearchJireiQvS01>, 3},
        {"直接法(公示)", S::QvS01, L::Flat, &plain<FillJireiRowQvS01>, nullptr, -1},
        {"直接法(調査)", S::QvS01, L::Flat, &plain<FillJireiRowQvS01>, nullptr, -1},
        {"(一般)純収益算定・直接法", S::S01, L::Grouped, &plain<FillJireiRowS01>, &searchOf<SearchJireiS01>, -1},
        {"(一般)収益事例マスタ(間接法)", S::S02, L::Grouped, &plain<FillJireiRowS02>, &searchOf<SearchJireiS02>, -1},
        {"(大規模工業用地)純収益算定・直接法", S::S03, L::Grouped, &plain<FillJireiRowS03>,
         &searchOf<SearchJireiS03>, -1},
        {"(大規模工場用地)収益事例マスタ(間接法)", S::S04, L::Grouped, &plain<FillJireiRowS04>,
         &searchOf<SearchJireiS04>, -1},
        {"賃貸", S::S05, L::Rental, &plain<FillJireiRowS05>, &SearchJireiS05, 4},
        {"賃貸事例(公示)", S::S05, L::Rental, &plain<FillJireiRowKoS05>, &SearchJireiS05, 4},
        {"賃貸事例(調査)", S::CoS05, L::Rental, &plain<FillJireiRowCoS05>, &SearchJireiS05, 4},
        {"造成", S::Z01, L::FlatWithScale, &plain<FillJireiRowZ01>, &SearchJireiZ01, 5},
        {"造成事例(公示)", std::nullopt, L::Flat, &plain<FillJireiRowZ01>, &SearchJireiZ01, -1},
        {"造成事例(調査)", std::nullopt, L::Flat, &plain<FillJireiRowZ01>, &SearchJireiZ01, -1},
        {"(一般)公示地・基準地カード(住宅地・商業地)", S::K01, L::Grouped, &FillJireiRowK01, &SearchJireiK01, 6},
        {"(一般)公示地・基準地カード(工業地)", S::K01, L::Grouped, &FillJireiRowK01, &SearchJireiK01, 6},
        {"(大規模工業用地)公示地・基準地カード", S::K01, L::Grouped, &FillJireiRowK01, &SearchJireiK01, 6},
        {"(ゴルフ場用地)公示地・基準地カード", S::K01, L::Grouped, &FillJireiRowK01, &SearchJireiK01, 6},
        {"取引事例(公示)", S::KoT01, L::Flat, &plain<FillJireiRowKoT01>, &searchOf<SearchJireiKoT01>, 7},
        {"取引事例(調査)", S::KoT01, L::Flat, &plain<FillJireiRowKoT01>, &searchOf<SearchJireiKoT01>, 7},
    };
    return k;
}

// The list query of a kind: one row per case, its key first. The name filter is a bound value.
std::pair<std::string, std::vector<dao::Variant>> listQuery(ListShape shape, const std::string& t1,
                                                            const std::string& t2, const std::string& nameFilter,
                                                            int daikibo) {
    std::vector<dao::Variant> params;
    std::string sql;
    // These two shapes read t1 alone and differ only in the names of the key columns; t2 and
    // daikibo play no part.
    if (shape == ListShape::Grouped || shape == ListShape::Rental) {
        const std::string a = shape == ListShape::Grouped ? "管理名" : "管理１";
        const std::string b = shape == ListShape::Grouped ? "管理番号" : "管理２";
        sql = "SELECT " + t1 + "." + a + ", " + t1 + "." + b + " FROM " + t1 + " GROUP BY " + t1 + "." + a + ", " +
              t1 + "." + b;
        if (!nameFilter.empty()) {
            // HAVING can test this column because it is one of the grouping columns.
            sql += " HAVING (" + t1 + "." + a + " = ?)";
            params.emplace_back(nameFilter);
        }
        sql += " ORDER BY " + t1 + "." + a + ", " + t1 + "." + b;
        return {sql, params};
    }
    // The inner join leaves out a case that has no value row with 頁番号 1 and 値番号 4.
    sql = "SELECT " + t1 + ".管理１, " + t1 + ".管理２ FROM " + t1 + " INNER JOIN " + t2 + " ON (" + t1 +
          ".管理２ = " + t2 + ".管理２) AND (" + t1 + ".管理１ = " + t2 + ".管理１) WHERE (" + t2 +
          ".頁番号 = 1) AND (" + t2 + ".値番号 = 4)";
    if (shape == ListShape::FlatWithScale) {
        // The placeholders are filled by position, so conditions and parameters must be added in
        // the same order: scale 1 with name "A" gives {1, "A"}.
        sql += " AND (" + t1 + ".一般大規模区分 = ?)";
        params.emplace_back(daikibo);
    }
    if (!nameFilter.empty()) {
        sql += " AND (" + t1 + ".管理１ = ?)";
        params.emplace_back(nameFilter);
    }
    // Grouping folds repeated key pairs into one, so a case is listed once even if the join yields
    // it several times.
    sql += " GROUP BY " + t1 + ".管理１, " + t1 + ".管理２ ORDER BY " + t1 + ".管理１, " + t1 + ".管理２";
    return {sql, params};
}

}  // namespace

const ListKind* findListKind(const std::string& label) {
    for (const auto& k : kinds())
        if (label == k.label) return &k;
    return nullptr;
}

ListState& listState() {
    static ListState s;
    return s;
}

// This also drops the onFirstScreen callback, which has to be set again if it is still wanted.
void resetListState() { listState() = ListState{}; }

void showFirstScreen(forms::Grid& grid, bool wasDrawing, int rows) {
    if (wasDrawing) {
        // Drawing is turned on just long enough for DoEvents to let the pending paint through. If
        // the grid was not drawing before the fill, this is skipped and only the callback runs.
        grid.setReDraw(true);
        forms::DoEvents();
        grid.setReDraw(false);
    }
    if (listState().onFirstScreen) listState().onFirstScreen(rows);
}

int ConditionGridIndex(const std::string& label) {
    // After "賃貸" has set index 4, asking for "(一般)純収益算定・直接法", whose entry is -1, still returns 4.
    // An unknown label does the same.
    if (const ListKind* k = findListKind(label); k && k->conditionGrid >= 0) listState().SpdIndex = k->conditionGrid;
    return listState().SpdIndex;
}

}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

void SetJireiListHeader(forms::Grid& grid, const std::string& kind) {
    core::ClaSpread spd;
    spd.StartObject(grid);
    spd.LoadChkPicture("BMP_CHECK_ON", "BMP_CHECK_OFF", true);
    // A kind without a column set, such as "造成事例(公示)", keeps whatever layout the grid already has.
    if (const ListKind* k = findListKind(kind); k && k->columns) ApplyColumnSet(spd, columnSet(*k->columns));
    spd.ClearChkPicture();
    spd.EndObject();
}

namespace {
// A listing's start: the list emptied and not drawn until the listing ends, the file noted as the
// list's source.
struct ListingStart {
    // The drawing state is read in the initializer list, before the body turns drawing off, and
    // the destructor puts it back on whichever return ends the listing.
    ListingStart(forms::Grid& grid, const std::string& dbPath, int daikiboKbn) : g(grid), redraw(grid.ReDraw()) {
        ListState& st = listState();
        st.JireiListDbPath = dbPath;
        st.JireiDaikiboKbn = daikiboKbn;
        grid.setReDraw(false);
        // Starts at row 1, so the titles in row 0 survive the clearing.
        for (int r = 1; r <= grid.MaxRows(); ++r)
            for (int c = 0; c <= grid.MaxCols(); ++c) grid.SetText(c, r, {});
        grid.setMaxRows(0);
        core::openFile().CurrentMdbPath = dbPath;
    }
    ~ListingStart() { g.setReDraw(redraw); }
    // Not copyable, since a copy's destructor would turn drawing back on before the listing has
    // ended.
    ListingStart(const ListingStart&) = delete;
    ListingStart& operator=(const ListingStart&) = delete;
    forms::Grid& g;
    bool redraw;
};
}  // namespace

void FillJireiList(forms::Grid& grid, const std::string& kind, const std::string& dbPath,
                   const std::string& nameFilter, int daikiboKbn) {
    // Made before the file is checked, so a missing or unreadable file still leaves an emptied
    // list. It must be a named object: a temporary would restore drawing at once.
    const ListingStart restore(grid, dbPath, daikiboKbn);
    if (!QvGlobal::FileExists(dbPath)) return;
    const ListKind* k = findListKind(kind);
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, dbPath)) return;
    // Declared after db and so destroyed before it, which closes the database on every return
    // below.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    ListingNames names;  // one reading of the masters for every row
    // Has to run before JireiTableNames is read, as the query takes its table names from there.
    Sou_jirei::SetJireiTables(kind);
    const auto& tables = cases::caseState().JireiTableNames;
    if (!k) return;
    std::vector<std::pair<std::string, double>> keys;
    {
        // All keys are read first and the recordset ends with this block, before the fillers start
        // using the same database.
        auto [sql, params] = listQuery(k->shape, tables[1], tables[2], nameFilter, daikiboKbn);
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) keys.emplace_back(textOf(rs[0].value()), numberOf(rs[1].value()));
    }
    if (keys.empty()) {
        grid.setMaxRows(0);
        grid.setActiveCell(0, 0);
        emptyResult("評価対象データがありません！", forms::vbExclamation);
        return;
    }
    const int n = static_cast<int>(keys.size());
    grid.setMaxRows(n);
    for (int r = 1; r <= n; ++r) {
        if (k->filler) k->filler(grid, db, r, keys[static_cast<std::size_t>(r - 1)].first,
                                 keys[static_cast<std::size_t>(r - 1)].second, kind);
        // With 40 cases nothing is shown early; with 41 the first 40 appear while the last is
        // still to come. restore.redraw is passed because grid.ReDraw() is already false here.
        if (r == kFirstScreenRows && n > r) showFirstScreen(grid, restore.redraw, r);
    }
    // Sorting waits until the rows are complete, because the fillers address them by number.
    // Hiding also goes by row number and therefore follows the sort.
    grid.sortRows(1, n, {2, 3});
    FlagFilledKeyRows(grid, kind);
    grid.setActiveCell(1, 1);
}

bool FillJireiListFromJet(forms::Grid& grid, const std::string& kind, const std::string& jetPath) {
    // False is returned only before the grid is touched. An empty but readable file counts as
    // handled and returns true.
    if (kind != "取引事例(公示)" && kind != "取引事例(調査)") return false;
    if (!QvGlobal::FileExists(jetPath) || !dao::isJetFile(jetPath)) return false;
    dao::JetFile jet = dao::JetFile::open(jetPath);
    dao::Recordset main = jet.openTable("取引宅地１");
    // The keys as the list query joins them: a main row with a value row of page 1, index 4. A case's
    // value rows are kept in file order and made its values only when its row is filled, so the
    // first screen does not wait for the values of every case.
    using Key = std::pair<std::string, double>;
    struct ValueRow {
        int page, index;
        dao::Variant value;
    };
    std::map<Key, std::vector<ValueRow>> values;
    std::set<Key> listed;
    {
        dao::Recordset rs = jet.openTable("取引宅地２");
        const int f1 = rs.fieldIndex("管理１"), f2 = rs.fieldIndex("管理２"), fp = rs.fieldIndex("頁番号"),
                  fi = rs.fieldIndex("値番号"), fv = rs.fieldIndex("値");
        // The pointer stays good while other cases are added, because a std::map does not move its
        // elements on insertion.
        std::vector<ValueRow>* current = nullptr;  // the rows of a case mostly follow each other
        Key last;
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::Variant name = rs[f1].value(), number = rs[f2].value();
            // A null key never matches in an SQL join, so such rows are left out here too.
            if (name.isNull() || number.isNull()) continue;
            Key key{textOf(name), numberOf(number)};
            // The map is searched only when the key changes; a case whose rows are scattered still
            // finds its earlier vector.
            if (!current || key != last) {
                current = &values[key];
                last = key;
            }
            const int page = text::wholeNumber<int>(numberOf(rs[fp].value())).value_or(0), index = text::wholeNumber<int>(numberOf(rs[fi].value())).value_or(0);
            current->push_back({page, index, rs[fv].value()});
            if (page == 1 && index == 4) listed.insert(std::move(key));
        }
    }
    std::map<Key, long long> rows;  // each case's first main row (its place in the file), in key order
    {
        const int m1 = main.fieldIndex("管理１"), m2 = main.fieldIndex("管理２");
        long long at = 0;
        // The counter also advances over skipped rows, so it remains the row's real place in the
        // file, as moveMain needs.
        for (; !main.Eof(); main.MoveNext(), ++at) {
            const dao::Variant name = main[m1].value(), number = main[m2].value();
            if (name.isNull() || number.isNull()) continue;
            Key key{textOf(name), numberOf(number)};
            // emplace keeps the first entry: a key found at rows 3 and 7 stays at 3.
            if (listed.count(key)) rows.emplace(std::move(key), at);
        }
    }
    // Moves the main recordset onto its row `to`: forward from where it stands (the usual case, a
    // file kept in key order), else from the first row.
    long long standing = -1;
    auto moveMain = [&](long long to) {
        // The scan above left the recordset at its end, so the first call starts from the first
        // row. Targets 5, 8 and 2 then move by 5, by 3, and from the first row again by 2.
        if (standing < 0 || to < standing) {
            main.MoveFirst();
            standing = 0;
        }
        main.Move(to - standing);
        standing = to;
    };

    const ListingStart restore(grid, jetPath, 0);
    ListingNames names;
    Sou_jirei::SetJireiTables(kind);
    if (rows.empty()) {
        grid.setActiveCell(0, 0);
        emptyResult("評価対象データがありません！", forms::vbExclamation);
        return true;
    }
    const int n = static_cast<int>(rows.size());
    grid.setMaxRows(n);
    int r = 0;
    for (auto& [key, at] : rows) {
        ++r;
        moveMain(at);
        FlatValues::Rows caseValues;
        // The values are moved out, which is fine as each key is visited once. If a page and index
        // pair occurs twice, the first value is kept.
        for (ValueRow& v : values[key]) caseValues.emplace(std::make_pair(v.page, v.index), std::move(v.value));
        FillJireiRowKoT01(grid, main, FlatValues(std::move(caseValues)), r, key.first, key.second);
        if (r == kFirstScreenRows && n > r) showFirstScreen(grid, restore.redraw, r);
    }
    grid.sortRows(1, n, {2, 3});
    FlagFilledKeyRows(grid, kind);
    grid.setActiveCell(1, 1);
    return true;
}

void SearchJirei(forms::Grid& grid, const std::string& kind, forms::Grid& conditions) {
    Sou_jirei::SetJireiTables(kind);
    const ListKind* k = findListKind(kind);
    if (!k || !k->search) return;
    // The condition grid goes first here, unlike in SearchJirei's own parameters. Both are
    // forms::Grid&, so the compiler would not notice a swap.
    k->search(conditions, grid, kind);
}

void SortJireiList(forms::Grid& grid, const std::vector<core::SortKey>& keys) {
    std::vector<int> cols;
    std::vector<bool> down;
    for (const core::SortKey& k : keys) {
        for (int c = 1; c <= grid.MaxCols(); ++c) {
            if (grid.GetText(c, 0) != k.item) continue;
            cols.push_back(c);
            // sortRows takes a descending flag, hence the inversion; cols and down grow together
            // so that their entries match.
            down.push_back(!k.ascending);
            break;
        }
    }
    grid.sortRows(1, grid.MaxRows(), cols, down);
}

void FlagFilledKeyRows(forms::Grid& grid, const std::string& kind) {
    if (kind != "取引事例(公示)" && kind != "取引事例(調査)") return;
    const bool redraw = grid.ReDraw();
    grid.setReDraw(false);
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (!grid.GetText(4, r).empty() || leadingNumber(grid.GetText(5, r)) != 0) grid.setRowHiddenAt(r, true);
    grid.setReDraw(redraw);
}

}  // namespace Sou_jirei
