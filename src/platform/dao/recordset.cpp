/*
 * Keeps a cursor over a table, a filtered and sorted view of a table (Dynaset) or rows held in
 * memory (Snapshot), and edits rows in the first two. order lists the rowids, or row numbers for a
 * snapshot, while orderValid and posKnown tell whether that list and the place in it still hold.
 * The first row is fetched only when resolve is called; most moves go through ensureOrder and
 * load, but on a table Seek and stepRelative find rows by key. Edit or AddNew fills buffer, set
 * changes it and Update writes it, and the other recordsets over the same table then mark their
 * order as stale.
 */
#include "platform/dao/recordset.h"

#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset_impl.h"

#include <algorithm>

namespace dao {

// ---- Impl -------------------------------------------------------------------------------------

Recordset::Impl::~Impl() {
    // The connection lists its recordsets by plain pointer, so an attached one has to take itself
    // off before it dies; otherwise a later notifyOthers would reach freed memory.
    if (attached && conn) {
        auto& v = conn->recordsets;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    releaseStmts(attached);
}

// With keep, each statement goes back to the connection together with its SQL text; without it,
// the statement is finalized. Either way the handles stop being ours, hence the clear.
void Recordset::Impl::releaseStmts(bool keep) noexcept {
    for (auto& [key, h] : stmts) {
        if (keep && conn) conn->putBackQuery(h.sql, h.st);
        else sqlite3_finalize(h.st);
    }
    stmts.clear();
}

void Recordset::Impl::attach(std::shared_ptr<Connection> c) {
    conn = std::move(c);
    conn->recordsets.push_back(this);
    attached = true;
}

void Recordset::Impl::detach() noexcept {
    // The connection closes or goes idle in the pool: what it keeps of ours serves the next open.
    releaseStmts(true);
    // From here on check raises ObjectInvalid for a table or dynaset, while a snapshot goes on
    // serving its rows, and the destructor leaves the connection's list alone.
    attached = false;
}

// Statements written for the earlier columns are finalized instead of being handed back for
// another use.
void Recordset::Impl::schemaChanged() noexcept {
    releaseStmts(false);
    dataChanged();
}

// Only the order and the place in it become stale. rowid and row are kept, because they are what
// locate and stepRelative start from to carry on from the same record. Before the first row has
// been fetched there is no place to lose.
void Recordset::Impl::dataChanged() noexcept {
    if (mode == Mode::Snapshot) return;
    orderValid = false;
    if (!pendingFirst) posKnown = false;
}

void Recordset::Impl::check() const {
    if (mode != Mode::Snapshot && (!attached || !conn || !conn->db)) raise(err::ObjectInvalid);
}

// The reverse form flips every column and the rowid too, so it is the exact mirror of the forward
// order. An index on City ascending and Area descending gives "City, Area DESC, rowid" forwards
// and "City DESC, Area, rowid DESC" backwards. Ending in rowid gives rows with equal keys a fixed
// order.
static std::string orderClause(const Recordset::Impl& r, bool reverse) {
    std::string s;
    if (r.index) {
        for (size_t i = 0; i < r.index->columns.size(); ++i) {
            bool desc = r.index->descending[i] != reverse;
            s += quoteId(r.meta->fields[static_cast<size_t>(r.index->columns[i])].def.name) + (desc ? " DESC, " : ", ");
        }
    }
    return s + (reverse ? "rowid DESC" : "rowid");
}

// firstCol skips what stands before the fields, such as a rowid in column 0. The select list has
// to give its columns in the order of fields().
void Recordset::Impl::readRow(sqlite3_stmt* st, int firstCol) {
    const auto& f = fields();
    row.resize(f.size());
    for (size_t i = 0; i < f.size(); ++i) row[i] = readColumn(st, firstCol + static_cast<int>(i), &f[i]);
}

void Recordset::Impl::clearCurrent() {
    hasCurrent = false;
    row.clear();
}

// Fetches the first row that opening or choosing an index put off. A table reads just one row here
// and leaves order unbuilt, so a recordset opened only to Seek never pays for the whole list.
void Recordset::Impl::resolve() {
    if (!pendingFirst) return;
    pendingFirst = false;
    if (mode == Mode::Table) {
        sqlite3_stmt* st = stmt("SELECT rowid, " + meta->selectList + " FROM " + quoteId(meta->name) + " ORDER BY " +
                                orderClause(*this, false) + " LIMIT 1");
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            rowid = sqlite3_column_int64(st, 0);
            readRow(st, 1);
            hasCurrent = true;
            pos = 0;
            posKnown = true;
            eof = bof = false;
        } else {
            if (rc != SQLITE_DONE) fail(conn->db, rc, conn->path);
            clearCurrent();
            eof = bof = true;
            pos = 0;
            posKnown = true;
        }
        sqlite3_reset(st);
        return;
    }
    ensureOrder();
    if (order.empty()) {
        clearCurrent();
        eof = bof = true;
        pos = 0;
        posKnown = true;
    } else {
        eof = bof = false;
        load(0);
    }
}

// Builds order when it is stale. For a snapshot it holds indexes into rows, which load then uses
// as the rowid; the stable sort keeps rows with equal keys in their original sequence, as the
// closing rowid does in the SQL of the other modes.
void Recordset::Impl::ensureOrder() {
    if (orderValid) return;
    order.clear();
    if (mode == Mode::Snapshot) {
        for (size_t i = 0; i < rows.size(); ++i) order.push_back(static_cast<std::int64_t>(i));
        if (index) {
            std::vector<Variant> key(index->columns.size());
            std::stable_sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) {
                const auto& rb = rows[static_cast<size_t>(b)];
                // compareMemKey takes a row and a list of key values, so the key columns of the
                // second row are copied out for it. key has the width of the index and is reused
                // between comparisons.
                for (size_t k = 0; k < key.size(); ++k) key[k] = rb[static_cast<size_t>(index->columns[k])];
                return compareMemKey(rows[static_cast<size_t>(a)], key) < 0;
            });
        }
    } else {
        std::string sql = "SELECT rowid FROM " + quoteId(meta->name);
        if (mode == Mode::Dynaset) {
            if (!where.empty()) sql += " WHERE " + where;
            sql += " ORDER BY " + (orderBy.empty() ? std::string() : orderBy + ", ") + "rowid";
        } else sql += " ORDER BY " + orderClause(*this, false);
        sqlite3_stmt* st = stmt(sql);
        if (mode == Mode::Dynaset) bindAll(st, params);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) order.push_back(sqlite3_column_int64(st, 0));
        if (rc != SQLITE_DONE) fail(conn->db, rc, conn->path);
        sqlite3_reset(st);
    }
    orderValid = true;
}

// Makes pos agree with order, searching for the current rowid from the front only when the place
// is not known. At EOF or BOF there is no current row but posKnown is true, so a move back into
// the rows still gets past the NoCurrentRecord test.
void Recordset::Impl::locate() {
    ensureOrder();
    if (posKnown) return;
    if (!hasCurrent && !deletedCurrent) raise(err::NoCurrentRecord);
    auto it = std::find(order.begin(), order.end(), rowid);
    if (it != order.end()) pos = it - order.begin();
    else {
        // The row left the order (deleted by a statement): continue from where it would stand.
        pos = 0;
        deletedCurrent = true;
    }
    posKnown = true;
}

// at must be an index into order, which has to be valid; the callers check both.
void Recordset::Impl::load(long long at) {
    pos = at;
    posKnown = true;
    rowid = order[static_cast<size_t>(at)];
    deletedCurrent = false;
    if (mode == Mode::Snapshot) {
        row = rows[static_cast<size_t>(rowid)];
        hasCurrent = true;
        return;
    }
    sqlite3_stmt* st = stmt("SELECT " + meta->selectList + " FROM " + quoteId(meta->name) + " WHERE rowid=?");
    sqlite3_bind_int64(st, 1, rowid);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) readRow(st, 0);
    else {
        if (rc != SQLITE_DONE) fail(conn->db, rc, conn->path);
        // A row that is gone from the table since order was read is shown as Nulls in its old
        // place, so the positions of the other rows still hold.
        row.assign(fields().size(), Variant(Null));
    }
    sqlite3_reset(st);
    hasCurrent = true;
}

// Does nothing when no edit is under way, so the moves call it without asking. Only an AddNew (2)
// has a cursor state to put back; an Edit (1) works on the current row and just drops its buffer.
void Recordset::Impl::cancelEdit() {
    if (editMode == 0) return;
    if (editMode == 2) {
        hasCurrent = saved.hasCurrent;
        posKnown = saved.posKnown;
        pendingFirst = saved.pendingFirst;
        eof = saved.eof;
        bof = saved.bof;
        pos = saved.pos;
        rowid = saved.rowid;
    }
    editMode = 0;
    buffer.clear();
    dirty.clear();
}

// dataChanged only sets flags, so the others read their order again when they next need it and not
// on every write. This recordset is left out because Update and Delete adjust their own order.
void Recordset::Impl::notifyOthers() {
    // Only recordsets over the same table can have lost or gained rows.
    for (auto* r : conn->recordsets)
        if (r != this && r->meta && r->meta->name == meta->name) r->dataChanged();
}

// ---- Recordset --------------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Recordset::~Recordset() = default;
// A move hands over the pointer and leaves the Impl at its address, which the connection's list of
// recordsets relies on.
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

bool Recordset::isOpen() const noexcept { return impl_ != nullptr; }
void Recordset::Close() noexcept { impl_.reset(); }

// A closed or moved-from recordset ends here with ObjectInvalid. The reference is not const even
// from a const method, which lets Eof, Bof, get and RecordCount fetch the first row or build the
// order on demand.
Recordset::Impl& Recordset::impl() const {
    if (!impl_) raise(err::ObjectInvalid);
    return *impl_;
}

namespace {

// Index order of values held in memory: Null first, numbers by value before texts, texts by the
// JAPANESE collation (as the index of a stored table orders them).
int compareMemValues(const Variant& a, const Variant& b) {
    if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) {
        bool an = a.isNull() || a.isEmpty(), bn = b.isNull() || b.isEmpty();
        return an == bn ? 0 : an ? -1 : 1;
    }
    if (a.isText() && b.isText()) return compareJapanese(a.text(), b.text());
    double x, y;
    // Reached when at least one side is not text. The text "10" against the number 9 compares as
    // 10 with 9 and is greater; a text that is no number, such as "abc", comes after any number.
    bool ax = a.isText() ? parseNumber(a.text(), x) : (x = a.toDouble(), true);
    bool by = b.isText() ? parseNumber(b.text(), y) : (y = b.toDouble(), true);
    if (ax && by) return x < y ? -1 : x > y ? 1 : 0;
    if (ax != by) return ax ? -1 : 1;
    return compareJapanese(a.toText(), b.toText());
}

}  // namespace

// Compares only as many columns as there are keys, so with one key on a two-column index all rows
// sharing the first value count as equal. The sign speaks of index order: on a descending column
// the larger value comes out as negative, that is, earlier. An index must be set.
int Recordset::Impl::compareMemKey(const std::vector<Variant>& r, const std::vector<Variant>& keys) const {
    for (size_t k = 0; k < keys.size(); ++k) {
        int c = compareMemValues(r[static_cast<size_t>(index->columns[k])], keys[k]);
        if (c) return index->descending[k] ? -c : c;
    }
    return 0;
}

void Recordset::Index(const std::string& name) {
    auto& r = impl();
    if (r.mode == Impl::Mode::Snapshot && !r.memIndexes.empty()) {
        const IndexMeta* ix = nullptr;
        std::string folded = foldText(name);
        for (const auto& m : r.memIndexes)
            if (foldText(m.def.name) == folded) ix = &m;
        if (!ix) raise(err::NotAnIndex, name);
        r.index = ix;
        r.indexName = ix->def.name;
        r.orderValid = false;
        r.posKnown = false;
        r.noMatch = false;
        // A new index leaves no row current by itself; the next read or move fetches the first row
        // in the new order.
        r.pendingFirst = true;
        return;
    }
    if (r.mode != Impl::Mode::Table) raise(err::OperationNotSupported);
    r.check();
    const IndexMeta* ix = r.meta->index(name);
    if (!ix) raise(err::NotAnIndex, name);
    r.cancelEdit();
    // Statements are kept under keys such as "seek0v" or "next1", which do not name the index.
    // Were they left in place, a Seek on the new index would run the SQL of the old one.
    if (r.index != ix) {
        // Seek and step statements are written for one index.
        r.releaseStmts(true);
    }
    r.index = ix;
    r.indexName = ix->def.name;
    r.orderValid = false;
    r.posKnown = false;
    r.noMatch = false;
    r.pendingFirst = true;
}

const std::string& Recordset::Index() const { return impl().indexName; }

void Recordset::Seek(std::string_view op, std::initializer_list<Variant> keys) {
    Seek(op, std::vector<Variant>(keys));
}

void Recordset::Seek(std::string_view op, const std::vector<Variant>& keys) {
    auto& r = impl();
    if (r.mode == Impl::Mode::Snapshot && !r.memIndexes.empty()) {
        if (!r.index) raise(err::NoCurrentIndex);
        if (keys.empty() || keys.size() > r.index->columns.size()) raise(err::InvalidArgument);
        int kind = op == "=" ? 0 : op == ">=" ? 1 : op == ">" ? 2 : op == "<=" ? 3 : op == "<" ? 4 : -1;
        if (kind < 0) raise(err::InvalidArgument);
        r.pendingFirst = false;
        r.ensureOrder();
        auto rowOf = [&](std::int64_t i) -> const std::vector<Variant>& { return r.rows[static_cast<size_t>(i)]; };
        // lower is the first row not before the keys and upper the first row past those equal to
        // them. With values 10, 20, 20, 30 and key 20, lo is 1 and up is 3: "=" and ">=" land on
        // 1, ">" on 3, "<=" on 2 and "<" on 0. The two searches need order sorted by this same
        // index, which ensureOrder has seen to.
        auto lower = std::partition_point(r.order.begin(), r.order.end(),
                                          [&](std::int64_t i) { return r.compareMemKey(rowOf(i), keys) < 0; });
        auto upper = std::partition_point(lower, r.order.end(),
                                          [&](std::int64_t i) { return r.compareMemKey(rowOf(i), keys) == 0; });
        long long at = -1;
        long long lo = lower - r.order.begin(), up = upper - r.order.begin();
        long long size = static_cast<long long>(r.order.size());
        switch (kind) {
        case 0: at = lo < up ? lo : -1; break;
        case 1: at = lo < size ? lo : -1; break;
        case 2: at = up < size ? up : -1; break;
        case 3: at = up - 1; break;
        default: at = lo - 1; break;
        }
        if (at >= 0) {
            r.noMatch = false;
            r.eof = r.bof = false;
            r.load(at);
        } else {
            // A miss leaves no current row but does not set EOF or BOF, so the caller has to ask
            // NoMatch.
            r.clearCurrent();
            r.noMatch = true;
            r.posKnown = false;
        }
        return;
    }
    if (r.mode != Impl::Mode::Table) raise(err::OperationNotSupported);
    r.check();
    if (!r.index) raise(err::NoCurrentIndex);
    size_t n = keys.size();
    if (n == 0 || n > r.index->columns.size() || n > 13) raise(err::InvalidArgument);
    int kind = op == "=" ? 0 : op == ">=" ? 1 : op == ">" ? 2 : op == "<=" ? 3 : op == "<" ? 4 : -1;
    if (kind < 0) raise(err::InvalidArgument);
    r.cancelEdit();
    std::vector<Variant> stored(n);
    // The key spells out all that shapes the SQL for this index: the operator and which values are
    // Null. Seek "=" with 5 and Null gives "seek0vN". Nulls have to show in it because "=" writes
    // them as IS NULL, with no placeholder.
    std::string cacheKey = "seek";
    cacheKey += static_cast<char>('0' + kind);
    for (size_t i = 0; i < n; ++i) {
        const FieldMeta& f = r.meta->fields[static_cast<size_t>(r.index->columns[i])];
        stored[i] = toStorage(f, keys.begin()[i], false);
        cacheKey += stored[i].isNull() ? 'N' : 'v';
    }
    sqlite3_stmt* st = r.keyed(cacheKey, [&] {
        // The text is also kept with the table's metadata under index name and shape, so it need
        // not be put together again for another recordset that shares that metadata. The zero byte
        // keeps the name and the shape from running together.
        std::string& kept = r.meta->seekSql[r.index->sqlName + '\0' + cacheKey];
        if (!kept.empty()) return kept;
        std::string sql = "SELECT rowid, " + r.meta->selectList + " FROM " + quoteId(r.meta->name) + " WHERE ";
        auto col = [&](size_t i) { return quoteId(r.meta->fields[static_cast<size_t>(r.index->columns[i])].def.name); };
        if (kind == 0) {
            for (size_t i = 0; i < n; ++i) {
                if (i) sql += " AND ";
                sql += col(i) + (stored[i].isNull() ? " IS NULL" : " = ?");
            }
        } else {
            std::string cmp = kind == 1 ? ">=" : kind == 2 ? ">" : kind == 3 ? "<=" : "<";
            sql += "(";
            // The columns are compared as one row value, left to right. On an ascending index,
            // ">=" with 5 and 2 accepts (5, 3) and (6, 0) but not (5, 1), which separate
            // conditions per column would get wrong.
            for (size_t i = 0; i < n; ++i) sql += (i ? ", " : "") + col(i);
            sql += ") " + cmp + " (";
            for (size_t i = 0; i < n; ++i) sql += i ? ", ?" : "?";
            sql += ")";
        }
        // For "<=" and "<" the order is reversed, so LIMIT 1 gives the qualifying row nearest the
        // key and not the first row of the table.
        return kept = sql + " ORDER BY " + orderClause(r, kind >= 3) + " LIMIT 1";
    });
    int b = 1;
    // b counts placeholders, not keys: "=" with Null and 7 binds 7 as parameter 1.
    for (size_t i = 0; i < n; ++i)
        if (!stored[i].isNull() || kind != 0) bindVariant(st, b++, stored[i]);
    int rc = sqlite3_step(st);
    r.pendingFirst = false;
    r.deletedCurrent = false;
    if (rc == SQLITE_ROW) {
        r.rowid = sqlite3_column_int64(st, 0);
        r.readRow(st, 1);
        r.hasCurrent = true;
        r.noMatch = false;
        r.eof = r.bof = false;
    } else {
        if (rc != SQLITE_DONE) fail(r.conn->db, rc, r.conn->path);
        r.clearCurrent();
        r.noMatch = true;
    }
    // The row was found by key, so its place in order is not known. The next move either steps on
    // by key or has locate search for it.
    r.posKnown = false;
    sqlite3_reset(st);
}

bool Recordset::NoMatch() const { return impl().noMatch; }

namespace {

// MoveFirst and MoveLast: the first or last row in order, or EOF and BOF together when there is none.
template <class Impl>
void moveToEnd(Impl& r, bool last) {
    r.check();
    r.cancelEdit();
    // Cleared before the move, or a later resolve would take the cursor back to the first row.
    r.pendingFirst = false;
    r.ensureOrder();
    r.noMatch = false;
    if (r.order.empty()) {
        r.clearCurrent();
        r.eof = r.bof = true;
        r.pos = 0;
        r.posKnown = true;
        return;
    }
    r.eof = r.bof = false;
    r.load(last ? static_cast<long long>(r.order.size()) - 1 : 0);
}

}  // namespace

void Recordset::MoveFirst() { moveToEnd(impl(), false); }

void Recordset::MoveLast() { moveToEnd(impl(), true); }

// After rows of the table changed, the next row is found from the current row's key rather than by
// reading the whole order again, so a walk that adds rows as it goes stays linear. One query per key
// level, deepest first (equal prefix, then "greater" on the next field), each served by the index;
// possible for ascending keys whose current values hold no Null.
bool Recordset::Impl::stepRelative(int dir) {
    // Returning false leaves the cursor as it was, and MoveNext goes on through order. That is the
    // way while the list is still valid, and also when the place is known; stepping by key needs a
    // current row to start from.
    if (dir < 0 || mode != Mode::Table || orderValid || !hasCurrent || deletedCurrent || posKnown) return false;
    std::vector<int> cols;
    if (index) {
        for (size_t i = 0; i < index->columns.size(); ++i) {
            if (index->descending[i]) return false;
            // In SQL a comparison with Null is never true, so the queries below would find nothing
            // and pass over rows that do follow.
            if (row[static_cast<size_t>(index->columns[i])].isNull()) return false;
            cols.push_back(index->columns[i]);
        }
    }
    auto name = [&](size_t i) { return quoteId(meta->fields[static_cast<size_t>(cols[i])].def.name); };
    // level == cols.size(): all keys equal, rowid greater; level j < size: first j equal, column j greater.
    for (size_t level = cols.size() + 1; level-- > 0;) {
        // With an index on City and Area and the current row at (1, 2), rowid 7, level 2 asks for
        // City = 1, Area = 2 and rowid > 7, level 1 for City = 1 and Area > 2, and level 0 for
        // City > 1. The first hit is the next row. Without an index only rowid > 7 is asked.
        std::string key = "next" + std::to_string(level);
        sqlite3_stmt* st = keyed(key, [&] {
            std::string where, order;
            for (size_t i = 0; i < level && i < cols.size(); ++i) where += name(i) + " = ? AND ";
            if (level == cols.size()) {
                where += "rowid > ?";
                order = "rowid";
            } else {
                where += name(level) + " > ?";
                for (size_t i = level; i < cols.size(); ++i) order += name(i) + ", ";
                order += "rowid";
            }
            return "SELECT rowid, " + meta->selectList + " FROM " + quoteId(meta->name) + " WHERE " + where +
                   " ORDER BY " + order + " LIMIT 1";
        });
        int b = 1;
        for (size_t i = 0; i < level && i < cols.size(); ++i) bindVariant(st, b++, row[static_cast<size_t>(cols[i])]);
        if (level == cols.size()) sqlite3_bind_int64(st, b, rowid);
        else bindVariant(st, b, row[static_cast<size_t>(cols[level])]);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // posKnown stays false, so the following MoveNext can step by key again without
            // building order.
            rowid = sqlite3_column_int64(st, 0);
            readRow(st, 1);
            sqlite3_reset(st);
            eof = bof = false;
            return true;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) fail(conn->db, rc, conn->path);
    }
    // Off the end: settle the position against the order as it now stands.
    clearCurrent();
    ensureOrder();
    eof = true;
    pos = static_cast<long long>(order.size());
    posKnown = true;
    return true;
}

void Recordset::MoveNext() {
    auto& r = impl();
    r.check();
    r.cancelEdit();
    r.resolve();
    if (r.eof) raise(err::NoCurrentRecord);
    if (r.stepRelative(+1)) return;
    r.locate();
    // Delete takes the row out of order and leaves pos where it was, so pos already names the row
    // that followed. After deleting position 2 of 5, the former row 3 stands at 2; adding one
    // would skip it.
    long long next = r.deletedCurrent ? r.pos : r.pos + 1;
    r.deletedCurrent = false;
    if (next >= static_cast<long long>(r.order.size())) {
        r.clearCurrent();
        r.eof = true;
        // One past the last row, so that MovePrevious from EOF loads the last one.
        r.pos = static_cast<long long>(r.order.size());
        if (r.order.empty()) r.bof = true;
        return;
    }
    r.bof = false;
    r.load(next);
}

void Recordset::MovePrevious() {
    auto& r = impl();
    r.check();
    r.cancelEdit();
    r.resolve();
    if (r.bof) raise(err::NoCurrentRecord);
    r.locate();
    long long prev = r.pos - 1;
    r.deletedCurrent = false;
    if (prev < 0) {
        r.clearCurrent();
        r.bof = true;
        // One before the first row, so that MoveNext from BOF loads row 0.
        r.pos = -1;
        if (r.order.empty()) r.eof = true;
        return;
    }
    if (prev >= static_cast<long long>(r.order.size())) prev = static_cast<long long>(r.order.size()) - 1;
    r.eof = false;
    r.load(prev);
}

// Goes row by row and stops without an error on reaching EOF or BOF; a further step the same way
// raises NoCurrentRecord. Move(0) returns at once and even leaves an edit under way.
void Recordset::Move(long long rows) {
    if (rows == 0) return;
    for (long long i = 0; i < (rows > 0 ? rows : -rows); ++i) {
        if (rows > 0) {
            MoveNext();
            if (Eof()) return;
        } else {
            MovePrevious();
            if (Bof()) return;
        }
    }
}

bool Recordset::Eof() const {
    auto& r = impl();
    r.resolve();
    return r.eof;
}

bool Recordset::Bof() const {
    auto& r = impl();
    r.resolve();
    return r.bof;
}

long long Recordset::RecordCount() const {
    auto& r = impl();
    // The engine counts a table, so its order need not be built for this. The other modes count
    // the order list, reading it first if it is stale, and the moves then use the same list.
    if (r.mode == Impl::Mode::Table) {
        sqlite3_stmt* st = r.stmt("SELECT count(*) FROM " + quoteId(r.meta->name));
        long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_reset(st);
        return n;
    }
    r.check();
    r.ensureOrder();
    return static_cast<long long>(r.order.size());
}

// The bookmark is the rowid, or the row number in a snapshot, and not the position, so it still
// leads to the same record after another index is chosen.
std::int64_t Recordset::Bookmark() const {
    auto& r = impl();
    r.resolve();
    if (!r.hasCurrent) raise(err::NoCurrentRecord);
    return r.rowid;
}

void Recordset::Bookmark(std::int64_t bookmark) {
    auto& r = impl();
    r.check();
    r.cancelEdit();
    r.pendingFirst = false;
    r.ensureOrder();
    auto it = std::find(r.order.begin(), r.order.end(), bookmark);
    if (it == r.order.end()) raise(err::NoCurrentRecord);
    r.eof = r.bof = false;
    r.load(it - r.order.begin());
}

std::int64_t Recordset::LastModified() const { return impl().lastModified; }

int Recordset::EditMode() const { return impl().editMode; }

void Recordset::AddNew() {
    auto& r = impl();
    if (r.mode == Impl::Mode::Snapshot) raise(err::ReadOnly);
    r.check();
    if (r.conn->readOnly) raise(err::ReadOnly, r.conn->path);
    r.cancelEdit();
    // What cancelEdit puts back, both when the new record is given up and after Update has stored
    // it. row is not saved because the new record is built in buffer and leaves it untouched.
    r.saved = {r.hasCurrent, r.posKnown, r.pendingFirst, r.eof, r.bof, r.pos, r.rowid};
    const auto& f = r.fields();
    r.buffer.assign(f.size(), Variant(Null));
    r.dirty.assign(f.size(), 0);
    for (size_t i = 0; i < f.size(); ++i)
        if (!f[i].def.defaultValue.isEmpty() && !f[i].def.autoIncrement) {
            // A default that cannot be converted to the field's type leaves the field Null instead
            // of making AddNew fail. Counters get no default here; while Null they are left out of
            // the INSERT.
            try {
                r.buffer[i] = toStorage(f[i], f[i].def.defaultValue, false);
            } catch (const DaoError&) {
            }
        }
    r.editMode = 2;
}

namespace {

// Edit and Delete act on the current row of a writable recordset; any edit under way is dropped.
template <class Impl>
void requireWritableCurrent(Impl& r) {
    if (r.mode == Impl::Mode::Snapshot) raise(err::ReadOnly);
    r.check();
    if (r.conn->readOnly) raise(err::ReadOnly, r.conn->path);
    // The edit is dropped before resolve, because giving up an AddNew may bring back a first row
    // still to be fetched.
    r.cancelEdit();
    r.resolve();
    if (!r.hasCurrent) raise(err::NoCurrentRecord);
}

}  // namespace

void Recordset::Edit() {
    auto& r = impl();
    requireWritableCurrent(r);
    r.buffer = r.row;
    // No field is marked yet, so Update writes only those that set touches.
    r.dirty.assign(r.buffer.size(), 0);
    r.editMode = 1;
}

void Recordset::Update() {
    auto& r = impl();
    if (r.editMode == 0) raise(err::UpdateWithoutEdit);
    r.check();
    const auto& f = r.fields();
    beforeDataWrite(*r.conn, r.editMode == 2);
    const std::string table = quoteId(r.meta->name);
    if (r.editMode == 2) {
        std::string cols, marks;
        std::vector<size_t> used;
        for (size_t i = 0; i < f.size(); ++i) {
            // A Null counter is left out so that the engine numbers the row. Other Null fields are
            // written as Null, which keeps a column default in the table from filling them in. A
            // missing required value raises before anything is written, with the edit still open.
            if (r.buffer[i].isNull() && f[i].def.autoIncrement) continue;
            if (r.buffer[i].isNull() && f[i].def.required) raise(err::FieldRequired, f[i].def.name);
            if (!used.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += quoteId(f[i].def.name);
            marks += "?";
            used.push_back(i);
        }
        // With no column to name, which happens when the table has nothing but an unset counter,
        // an empty column list would not be valid SQL.
        std::string sql = used.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                       : "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
        sqlite3_stmt* st = r.stmt(sql);
        for (size_t k = 0; k < used.size(); ++k) bindVariant(st, static_cast<int>(k) + 1, r.buffer[used[k]]);
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) fail(r.conn->db, rc, r.conn->path);
        r.lastModified = sqlite3_last_insert_rowid(r.conn->db);
        r.cancelEdit();  // back to the row that was current before AddNew
        // A dynaset takes the new row at the end of its order, whatever its sorting says, until
        // the order is next read. A table must read the order again, since the row belongs where
        // its key puts it. The new row does not become current; LastModified gives its bookmark.
        if (r.mode == Impl::Mode::Dynaset && r.orderValid) r.order.push_back(r.lastModified);
        else {
            r.orderValid = false;
            if (!r.pendingFirst) r.posKnown = false;
        }
        if (r.hasCurrent) {
            // Its values are unchanged; only the position may have moved.
        } else if (!r.pendingFirst && r.eof && r.bof) {
            // The recordset was empty: DAO leaves no current row, but EOF/BOF now clear on the next Move.
        }
        r.notifyOthers();
        return;
    }
    // Edit
    std::string sets;
    std::vector<size_t> used;
    bool keyChanged = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (!r.dirty[i]) continue;
        if (r.buffer[i].isNull() && f[i].def.required) raise(err::FieldRequired, f[i].def.name);
        if (!used.empty()) sets += ", ";
        sets += quoteId(f[i].def.name) + "=?";
        used.push_back(i);
        if (r.index && std::find(r.index->columns.begin(), r.index->columns.end(), static_cast<int>(i)) !=
                           r.index->columns.end())
            keyChanged = true;
    }
    // An Edit that set no field sends no UPDATE and leaves the other recordsets' order alone.
    if (!used.empty()) {
        sqlite3_stmt* st = r.stmt("UPDATE " + table + " SET " + sets + " WHERE rowid=?");
        for (size_t k = 0; k < used.size(); ++k) bindVariant(st, static_cast<int>(k) + 1, r.buffer[used[k]]);
        // The rowid follows the values: with two changed fields it is parameter 3.
        sqlite3_bind_int64(st, static_cast<int>(used.size()) + 1, r.rowid);
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) fail(r.conn->db, rc, r.conn->path);
        r.notifyOthers();
    }
    r.lastModified = r.rowid;
    r.row = r.buffer;
    // Re-read: the stored form (Single precision, counters) is what the next read sees.
    std::int64_t id = r.rowid;
    sqlite3_stmt* st = r.stmt("SELECT " + r.meta->selectList + " FROM " + table + " WHERE rowid=?");
    sqlite3_bind_int64(st, 1, id);
    if (sqlite3_step(st) == SQLITE_ROW) r.readRow(st, 0);
    sqlite3_reset(st);
    r.editMode = 0;
    r.buffer.clear();
    r.dirty.clear();
    // A changed key may move the row within the index, so its old place no longer counts. A
    // dynaset keeps the row where it is until its order is read again.
    if (keyChanged && r.mode == Impl::Mode::Table) {
        r.orderValid = false;
        r.posKnown = false;
    }
}

void Recordset::CancelUpdate() {
    auto& r = impl();
    if (r.editMode == 0) raise(err::UpdateWithoutEdit);
    r.cancelEdit();
}

void Recordset::Delete() {
    auto& r = impl();
    requireWritableCurrent(r);
    // The place has to be found while the row is still in the table; a rebuilt order would no
    // longer contain it.
    r.locate();
    beforeDataWrite(*r.conn);
    sqlite3_stmt* st = r.stmt("DELETE FROM " + quoteId(r.meta->name) + " WHERE rowid=?");
    sqlite3_bind_int64(st, 1, r.rowid);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) fail(r.conn->db, rc, r.conn->path);
    // The row is taken out of our own order, so the list stays valid without a new query. The test
    // makes sure that pos really names the deleted row before anything is erased.
    if (r.posKnown && r.pos >= 0 && r.pos < static_cast<long long>(r.order.size()) &&
        r.order[static_cast<size_t>(r.pos)] == r.rowid)
        r.order.erase(r.order.begin() + r.pos);
    r.clearCurrent();
    r.deletedCurrent = true;
    r.notifyOthers();
}

FieldRef Recordset::operator[](std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0) raise(err::ItemNotFound, std::string(name));
    return FieldRef(*this, i);
}

FieldRef Recordset::operator[](int index) {
    if (index < 0 || index >= fieldCount()) raise(err::ItemNotFound, std::to_string(index));
    return FieldRef(*this, index);
}

int Recordset::fieldCount() const { return static_cast<int>(impl().fields().size()); }

const FieldDef& Recordset::field(int index) const { return impl().fields().at(static_cast<size_t>(index)).def; }

int Recordset::fieldIndex(std::string_view name) const {
    auto& r = impl();
    if (r.meta) return r.meta->fieldIndex(name);
    // An exact name wins over one equal only after folding, which matters when two columns differ
    // just in case or width.
    const auto& f = r.fields();
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].def.name == name) return static_cast<int>(i);
    std::string folded = foldText(name);
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].folded == folded) return static_cast<int>(i);
    return -1;
}

Variant Recordset::get(int index) const {
    auto& r = impl();
    // During an edit the values come from buffer, so a new record can be read back even when the
    // recordset has no current row. The index is not checked here; operator[] has done that.
    if (r.editMode) return r.buffer[static_cast<size_t>(index)];
    r.resolve();
    if (!r.hasCurrent) raise(err::NoCurrentRecord);
    return r.row[static_cast<size_t>(index)];
}

// The reference points into the recordset itself, so its contents change with the next move or the
// end of an edit.
const std::vector<Variant>& Recordset::row() const {
    auto& r = impl();
    if (r.editMode) return r.buffer;
    r.resolve();
    if (!r.hasCurrent) raise(err::NoCurrentRecord);
    return r.row;
}

void Recordset::set(int index, const Variant& v) {
    auto& r = impl();
    if (r.mode == Impl::Mode::Snapshot) raise(err::ReadOnly);
    if (r.editMode == 0) raise(err::UpdateWithoutEdit);
    const FieldMeta& f = r.fields()[static_cast<size_t>(index)];
    // A counter may be given a value in a new record but not changed in an existing one.
    if (f.def.autoIncrement && r.editMode == 1) raise(err::FieldNotUpdatable, f.def.name);
    r.buffer[static_cast<size_t>(index)] = toStorage(f, v, true);
    r.dirty[static_cast<size_t>(index)] = 1;
}

// ---- FieldRef ---------------------------------------------------------------------------------

Variant FieldRef::value() const { return rs_->get(index_); }

// A FieldRef holds no value of its own: assigning goes to set and reading to get, so it follows
// the cursor and must not outlive the recordset.
FieldRef& FieldRef::operator=(const Variant& v) {
    rs_->set(index_, v);
    return *this;
}

const std::string& FieldRef::name() const { return rs_->field(index_).name; }
DataType FieldRef::type() const { return rs_->field(index_).type; }
int FieldRef::size() const { return fieldSizeOf(rs_->field(index_)); }

}  // namespace dao
