#include "platform/dao/database.h"

#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset_impl.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace fs = std::filesystem;

namespace dao {

namespace {

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, col)))
             : std::string();
}

// DEFAULT clause text as PRAGMA table_info reports it -> value.
Variant parseDefault(const std::string& s) {
    if (s.empty() || s == "NULL") return {};
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            out.push_back(s[i]);
            if (s[i] == '\'' && s[i + 1] == '\'') ++i;
        }
        return Variant(out);
    }
    double d;
    if (parseNumber(s, d)) {
        if (s.find_first_of(".eE") == std::string::npos) return Variant(static_cast<long long>(d));
        return Variant(d);
    }
    return Variant(s);
}

}  // namespace

void Connection::checkSchema() {
    if (!verifySchema && schemaVersion >= 0) return;
    verifySchema = false;
    Stmt st(prepare("PRAGMA schema_version"));
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    if (v != schemaVersion) {
        dropQueries();
        metaCache.clear();
        tableListValid = false;
        schemaVersion = v;
    }
}

std::shared_ptr<const TableMeta> Connection::meta(const std::string& anyName) {
    checkSchema();
    auto hit = metaCache.find(anyName);
    if (hit != metaCache.end()) return hit->second;
    std::string name = resolveTable(anyName);
    std::string key = foldText(name);
    hit = metaCache.find(key);
    if (hit != metaCache.end()) {
        metaCache.emplace(anyName, hit->second);
        return hit->second;
    }
    auto m = std::make_shared<TableMeta>();
    m->name = name;
    std::string createSql;
    {
        Stmt st(prepare("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"));
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) createSql = columnText(st, 0);
    }
    {
        Stmt st(prepare("PRAGMA table_info(" + quoteId(name) + ")"));
        while (sqlite3_step(st) == SQLITE_ROW) {
            FieldMeta f;
            f.def.name = columnText(st, 1);
            std::string decl = columnText(st, 2);
            f.untyped = decl.empty() || !parseDeclType(decl, f.def);
            if (decl.empty()) f.def.type = DataType::Memo;
            f.def.required = sqlite3_column_int(st, 3) != 0;
            f.def.defaultValue = parseDefault(columnText(st, 4));
            f.def.allowZeroLength = createSql.find(quoteId("nz:" + f.def.name)) == std::string::npos;
            f.folded = foldText(f.def.name);
            if (!m->selectList.empty()) m->selectList += ", ";
            m->selectList += quoteId(f.def.name);
            m->fields.push_back(std::move(f));
        }
    }
    {
        Stmt st(prepare("PRAGMA index_list(" + quoteId(name) + ")"));
        std::vector<std::pair<std::string, bool>> list;
        // A partial index (a file's own lookup aid, not a Jet index) is left out: copied as a table's
        // index it would cover every row.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 4) == 0) list.emplace_back(columnText(st, 1), sqlite3_column_int(st, 2) != 0);
        for (auto& [sqlName, unique] : list) {
            IndexMeta ix;
            ix.sqlName = sqlName;
            std::string jet = sqlName;
            bool primary = false;
            auto dot = jet.find('.');
            if (dot != std::string::npos && jet.rfind("sqlite_", 0) != 0) {
                jet = jet.substr(dot + 1);
                if (jet.size() > 3 && jet.compare(jet.size() - 3, 3, ".PK") == 0) {
                    primary = true;
                    jet.resize(jet.size() - 3);
                }
            }
            ix.def.name = jet;
            ix.def.primary = primary;
            ix.def.unique = unique;
            Stmt xi(prepare("PRAGMA index_xinfo(" + quoteId(sqlName) + ")"));
            while (sqlite3_step(xi) == SQLITE_ROW) {
                if (sqlite3_column_int(xi, 5) == 0) continue;  // not a key column
                int cid = sqlite3_column_int(xi, 1);
                if (cid < 0) continue;                          // expression or rowid
                bool desc = sqlite3_column_int(xi, 3) != 0;
                ix.columns.push_back(cid);
                ix.descending.push_back(desc);
                ix.def.fields.push_back((desc ? "-" : "") + m->fields[static_cast<size_t>(cid)].def.name);
            }
            m->indexes.push_back(std::move(ix));
        }
        // index_list reports newest first; keep creation order.
        std::reverse(m->indexes.begin(), m->indexes.end());
    }
    std::shared_ptr<const TableMeta> result = m;
    metaCache.emplace(key, result);
    if (anyName != key) metaCache.emplace(anyName, result);
    return result;
}

// ---- Database ---------------------------------------------------------------------------------

Database::Database() = default;
Database::Database(std::shared_ptr<Connection> c) : c_(std::move(c)) {
    if (c_) ++c_->handles;
}
Database::~Database() { close(); }
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        c_ = std::move(o.c_);
    }
    return *this;
}

namespace {
thread_local BeforeOpen t_beforeOpen = nullptr;
}  // namespace

BeforeOpen setBeforeOpen(BeforeOpen hook) noexcept { return std::exchange(t_beforeOpen, hook); }

Database Database::open(const std::string& pathGiven, const OpenOptions& o) {
    // The names the program uses ignore letter case; the file on disk keeps its own spelling.
    const bool scoped = !o.exclusive && readScopeActive();
    const bool batched = writeBatchActive();
    // A file the batch holds is taken as it is, for reading as well: it holds what the batch wrote.
    if (batched && !o.exclusive) {
        if (auto c = batchedConnection(pathGiven)) {
            shell::noteRead(pathGiven);
            if (t_beforeOpen) t_beforeOpen(pathGiven);
            return Database(std::move(c));
        }
    }
    // A file the scope holds is named as on disk already.
    const std::string path = scoped && scopedConnection(pathGiven, o.readOnly) ? pathGiven : shell::resolveCase(pathGiven);
    shell::noteRead(path);
    if (t_beforeOpen) t_beforeOpen(path);
    if (batched) {
        if (o.exclusive) releaseBatchWrites(path, nullptr);  // the exclusive opener takes the file
        else if (path != pathGiven)
            if (auto c = batchedConnection(path)) return Database(std::move(c));
    }
    if (scoped)
        if (auto c = scopedConnection(path, o.readOnly)) return Database(std::move(c));
    std::shared_ptr<Connection> c;
    if (!o.exclusive) c = takePooled(path, o.readOnly, scoped);  // taken into the scope when pooled
    if (!c) {
        c = openConnection(path, o.readOnly, o.exclusive, false, false);
        if (scoped) holdInScope(c);
    }
    return Database(std::move(c));
}

Database Database::create(const std::string& pathGiven, const CreateOptions& o) {
    // Existing folders in another letter case are used; a file of the name in any case exists (3204).
    const std::string path = shell::resolveCase(pathGiven);
    return Database(openConnection(path, false, false, true, o.encrypted, nullptr, o.reservedFile));
}

bool Database::isOpen() const noexcept { return c_ && c_->db; }
bool Database::inReadScope() const noexcept { return c_ && c_->scopeRead; }
bool Database::inWriteBatch() const noexcept { return c_ && c_->batchWrite; }

const std::string& Database::path() const { return connection().path; }
bool Database::isEncrypted() const { return connection().encrypted; }

void Database::close() noexcept {
    if (!c_) return;
    // Kept by the scope whose read it is in, or by another database of the scope that shares it.
    if (--c_->handles > 0 || c_->scopeRead || c_->batchWrite) {
        c_.reset();
        return;
    }
    if (c_->db && !c_->exclusive && !c_->inTransaction) returnToPool(std::move(c_));
    else if (c_) c_->close();
    c_.reset();
}

Connection& Database::connection() const {
    if (!c_ || !c_->db) raise(err::ObjectInvalid);
    return *c_;
}

// A statement that adds rows and changes no other: undone by deleting what it added.
static bool addsRowsOnly(sqlite3_stmt* st) {
    const char* text = sqlite3_sql(st);
    while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r') ++text;
    if (strncasecmp(text, "INSERT", 6) != 0) return false;
    text += 6;
    while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r') ++text;
    return strncasecmp(text, "INTO", 4) == 0;  // not INSERT OR REPLACE and the like
}

// The statement's first word, past blanks and comments.
static const char* firstWord(sqlite3_stmt* st) {
    const char* text = sqlite3_sql(st);
    for (;;) {
        while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
        if (text[0] == '-' && text[1] == '-') {
            while (*text && *text != '\n') ++text;
        } else if (text[0] == '/' && text[1] == '*') {
            const char* close = std::strstr(text + 2, "*/");
            text = close ? close + 2 : text + std::strlen(text);
        } else {
            return text;
        }
    }
}

static bool isWord(const char* text, const char* word) {
    const std::size_t n = std::strlen(word);
    return strncasecmp(text, word, n) == 0 && !std::isalnum(static_cast<unsigned char>(text[n])) && text[n] != '_';
}

// Whether a statement may change the schema: any but one that reads or writes rows and nothing
// else (SELECT, INSERT, UPDATE, DELETE, REPLACE, WITH, VALUES) or a PRAGMA that only reads.
static bool mayChangeSchema(sqlite3_stmt* st) {
    const char* text = firstWord(st);
    for (const char* word : {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH", "VALUES"})
        if (isWord(text, word)) return false;
    return !(isWord(text, "PRAGMA") && sqlite3_stmt_readonly(st));
}

// A statement whose text is one plain data statement: kept in the connection's cache between
// calls, so a loop of inserts or updates prepares it once.
static bool cacheableStatement(sqlite3_stmt* st, const char* tail, const char* end) {
    while (tail < end && (*tail == ' ' || *tail == '\n' || *tail == '\t' || *tail == '\r' || *tail == ';')) ++tail;
    if (tail != end) return false;
    const char* text = sqlite3_sql(st);
    while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r') ++text;
    return strncasecmp(text, "INSERT", 6) == 0 || strncasecmp(text, "UPDATE", 6) == 0 ||
           strncasecmp(text, "DELETE", 6) == 0 || strncasecmp(text, "REPLACE", 7) == 0;
}

// A statement that may change the schema, watched while it runs: it is taken to have changed the
// schema when the schema's versions moved (or cannot be told), and then the connection's prepared
// statements and table descriptions are made again; one that changed nothing (CREATE … IF NOT
// EXISTS of a table there) leaves them as they are. A data statement is not watched.
namespace {
struct SchemaWatch {
    Connection& c;
    const bool watching;
    const long long before;
    SchemaWatch(Connection& conn, sqlite3_stmt* st) : c(conn), watching(mayChangeSchema(st)), before(watching ? c.schemaStamp() : 0) {}
    bool changed() const { return watching && (before < 0 || c.schemaStamp() != before); }
    // After the statement ran (`done`: to its end without an error, else it may have changed
    // anything): the schema made again where it changed.
    void after(bool done) const {
        if (watching && (!done || changed())) c.invalidateSchema();
    }
};
}  // namespace

long long Database::execute(const std::string& sql, const std::vector<Variant>& params) {
    Connection& c = connection();
    if (sqlite3_stmt* st = c.findQuery(sql)) {
        struct Back {
            Connection& c;
            const std::string& sql;
            sqlite3_stmt* st;
            ~Back() { c.putBackQuery(sql, st); }
        } back{c, sql, st};
        if (sqlite3_bind_parameter_count(st) > 0) bindAll(st, params);
        else if (!params.empty()) raise(err::TooFewParameters);
        if (!sqlite3_stmt_readonly(st)) beforeDataWrite(c, addsRowsOnly(st));
        const SchemaWatch schema(c, st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        schema.after(rc == SQLITE_DONE);
        c.dataChanged();
        if (rc != SQLITE_DONE) fail(c.db, rc, c.path);
        return sqlite3_changes(c.db);
    }
    const char* tail = sql.c_str();
    const char* end = tail + sql.size();
    long long affected = 0;
    bool bound = false;
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        int rc = SQLITE_OK;
        const LetsGo letsGo = judgedPrepare(c.db, tail, static_cast<int>(end - tail), &raw, &tail, &rc);
        if (rc != SQLITE_OK) fail(c.db, rc, c.path);
        if (!raw) continue;  // blank or comment
        Stmt st(raw);
        if (sqlite3_bind_parameter_count(st) > 0) {
            if (bound) raise(err::TooFewParameters);
            bindAll(st, params);
            bound = true;
        }
        if (!sqlite3_stmt_readonly(st)) beforeDataWrite(c, addsRowsOnly(st));
        refuseLettingGo(c, letsGo);
        const SchemaWatch schema(c, st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        schema.after(rc == SQLITE_DONE);
        if (rc != SQLITE_DONE) {
            c.dataChanged();
            fail(c.db, rc, c.path);
        }
        affected = sqlite3_changes(c.db);
        if (!schema.watching && letsGo.what.empty() && (bound || params.empty()) && cacheableStatement(st, tail, end)) {
            c.putBackQuery(sql, st.st);
            st.st = nullptr;
        }
    }
    if (!params.empty() && !bound) raise(err::TooFewParameters);
    c.dataChanged();
    return affected;
}

long long Database::lastInsertRowid() const { return sqlite3_last_insert_rowid(connection().db); }

Statement Database::prepare(const std::string& sql) {
    Connection& c = connection();
    Statement s;
    LetsGo letsGo;
    s.schemaChanges_ = schemaChangesMade.load();
    s.st_ = c.takeQuery(sql, &letsGo);
    s.letsGo_ = std::move(letsGo.what);
    s.letsGoOfFile_ = letsGo.otherFile;
    s.c_ = c_;
    s.sql_ = sql;
    s.readOnly_ = sqlite3_stmt_readonly(s.st_) != 0;
    s.addsRowsOnly_ = addsRowsOnly(s.st_);
    return s;
}

struct Statement::Rows {
    std::shared_ptr<const ResultColumns> columns;  // read after the first step
    std::vector<Variant> row;
    const std::vector<FieldMeta>& fields() const {
        static const std::vector<FieldMeta> none;
        return columns ? columns->fields : none;
    }
};

Statement::Statement() = default;

// One that lets go is never kept for another caller, who would not be told what it does.
static void giveBack(const std::shared_ptr<Connection>& c, const std::string& sql, sqlite3_stmt* st, bool letsGo) {
    if (!c || !st) return;
    if (!letsGo) c->putBackQuery(sql, st);  // finalized there once the connection is gone
    else sqlite3_finalize(st);
}

// Nor is one judged before a change of the schema since.
Statement::~Statement() { giveBack(c_, sql_, st_, !letsGo_.empty() || schemaChanges_ != schemaChangesMade.load()); }

Statement::Statement(Statement&& o) noexcept
    : c_(std::move(o.c_)), sql_(std::move(o.sql_)), st_(std::exchange(o.st_, nullptr)), stepped_(o.stepped_),
      readOnly_(o.readOnly_), addsRowsOnly_(o.addsRowsOnly_), letsGo_(std::move(o.letsGo_)), letsGoOfFile_(o.letsGoOfFile_),
      schemaChanges_(o.schemaChanges_), rows_(std::move(o.rows_)) {}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        giveBack(c_, sql_, st_, !letsGo_.empty() || schemaChanges_ != schemaChangesMade.load());
        c_ = std::move(o.c_);
        sql_ = std::move(o.sql_);
        st_ = std::exchange(o.st_, nullptr);
        stepped_ = o.stepped_;
        readOnly_ = o.readOnly_;
        addsRowsOnly_ = o.addsRowsOnly_;
        letsGo_ = std::move(o.letsGo_);
        letsGoOfFile_ = o.letsGoOfFile_;
        schemaChanges_ = o.schemaChanges_;
        rows_ = std::move(o.rows_);
    }
    return *this;
}

void Statement::ready() {
    if (!st_ || !c_ || !c_->db || sqlite3_db_handle(st_) != c_->db) raise(err::ObjectInvalid);
    if (stepped_) {
        sqlite3_reset(st_);  // keeps the bindings
        stepped_ = false;
    }
}

void Statement::bind(int index, const Variant& value) {
    ready();
    bindVariant(st_, index, value);
}

// After a change of the schema (through any handle on the file) the engine prepares the statement
// anew as it runs: what it does then (a trigger made since that empties a table) is judged again,
// on a copy of it prepared now.
void Statement::judgeAgain() {
    Connection& c = *c_;
    const unsigned long long now = schemaChangesMade.load();
    if (now == schemaChanges_) return;
    c.catchUpSchema();
    sqlite3_stmt* fresh = nullptr;
    int rc = SQLITE_OK;
    const LetsGo letsGo = judgedPrepare(c.db, sql_.c_str(), static_cast<int>(sql_.size()), &fresh, nullptr, &rc);
    const Stmt made(fresh);
    if (rc != SQLITE_OK) fail(c.db, rc, c.path);
    if (!fresh) raise(err::ObjectInvalid);
    letsGo_ = letsGo.what;
    letsGoOfFile_ = letsGo.otherFile;
    readOnly_ = sqlite3_stmt_readonly(fresh) != 0;
    addsRowsOnly_ = addsRowsOnly(fresh);
    schemaChanges_ = now;
}

long long Statement::run() {
    ready();
    judgeAgain();
    Connection& c = *c_;
    if (!readOnly_) beforeDataWrite(c, addsRowsOnly_);
    refuseLettingGo(c, {letsGo_, letsGoOfFile_});
    stepped_ = true;
    const SchemaWatch schema(c, st_);
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    schema.after(rc == SQLITE_DONE);
    if (!readOnly_) c.dataChanged();
    if (rc != SQLITE_DONE) fail(c.db, rc, c.path);
    return sqlite3_changes(c.db);
}

long long Statement::lastInsertRowid() const {
    if (!c_ || !c_->db) raise(err::ObjectInvalid);
    return sqlite3_last_insert_rowid(c_->db);
}

Recordset Database::openTable(const std::string& table, const std::string& index) {
    Connection& c = connection();
    auto impl = std::make_unique<Recordset::Impl>();
    impl->mode = Recordset::Impl::Mode::Table;
    impl->meta = c.meta(table);
    impl->attach(c_);
    Recordset rs(std::move(impl));
    if (!index.empty()) rs.Index(index);
    else rs.impl().pendingFirst = true;
    return rs;
}

namespace {

// What a result column of this name and declared type reads as: worked out once per name and type
// (the same few hundred columns come back from every query), not for every query run.
FieldMeta resultField(const char* name, const char* decl) {
    thread_local std::unordered_map<std::string, FieldMeta> seen;
    std::string key = name ? name : "";
    key += '\0';
    if (decl) key += decl;
    else key += '\1';  // no declared type, unlike an empty one
    if (auto it = seen.find(key); it != seen.end()) return it->second;
    FieldMeta f;
    f.def.name = name ? name : "";
    f.untyped = !decl || !parseDeclType(decl, f.def);
    f.folded = foldText(f.def.name);
    if (seen.size() >= 4096) seen.clear();
    seen.emplace(std::move(key), f);
    return f;
}

// The columns of the statement's rows (read after its first step), as kept for its SQL on the
// connection while they are still the statement's.
std::shared_ptr<const ResultColumns> resultColumns(Connection& c, const std::string& sql, sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    auto& kept = c.resultColumns[sql];
    if (kept && static_cast<int>(kept->fields.size()) == n) {
        bool same = true;
        for (int i = 0; i < n && same; ++i) {
            const char* name = sqlite3_column_name(st, i);
            const char* decl = sqlite3_column_decltype(st, i);
            const auto& d = kept->decls[static_cast<std::size_t>(i)];
            same = name && kept->fields[static_cast<std::size_t>(i)].def.name == name && (decl ? d && *d == decl : !d);
        }
        if (same) return kept;
    }
    auto made = std::make_shared<ResultColumns>();
    made->fields.reserve(static_cast<std::size_t>(n));
    made->decls.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(st, i);
        made->fields.push_back(resultField(sqlite3_column_name(st, i), decl));
        made->decls.push_back(decl ? std::optional<std::string>(decl) : std::nullopt);
    }
    // Queries made of their values (one SQL text each) are not kept for ever.
    if (c.resultColumns.size() > 256) {
        c.resultColumns.clear();
        return made;
    }
    return kept = std::move(made);
}

}  // namespace

// A stored value a recordset read and a bind would hand on unchanged: passed as it is.
static bool passesUnchanged(const FieldMeta& f, int storage) {
    if (storage == SQLITE_NULL) return true;
    if (f.untyped) return storage != SQLITE_BLOB;
    switch (f.def.type) {
    case DataType::Text:
    case DataType::Memo: return storage == SQLITE_TEXT;
    case DataType::Byte:
    case DataType::Integer:
    case DataType::Long: return storage == SQLITE_INTEGER;
    case DataType::Single:
    case DataType::Double:
    case DataType::Date: return storage == SQLITE_FLOAT;
    default: return false;  // Boolean and Currency are brought to their form on the way
    }
}

bool Statement::next() {
    if (!step()) {
        if (rows_) rows_->row.clear();
        return false;
    }
    Rows& r = *rows_;
    const std::vector<FieldMeta>& fields = r.fields();
    const int n = static_cast<int>(fields.size());
    r.row.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) readColumnInto(st_, i, &fields[static_cast<std::size_t>(i)], r.row[static_cast<std::size_t>(i)]);
    return true;
}

void Statement::columnInto(int index, Variant& into) const {
    if (!rows_ || index < 0 || index >= static_cast<int>(rows_->fields().size())) raise(err::ItemNotFound);
    readColumnInto(st_, index, &rows_->fields()[static_cast<std::size_t>(index)], into);
}

Variant Statement::column(int index) const {
    if (!rows_ || index < 0 || index >= static_cast<int>(rows_->fields().size())) raise(err::ItemNotFound);
    return readColumn(st_, index, &rows_->fields()[static_cast<std::size_t>(index)]);
}

long long Statement::columnLong(int index) const {
    if (!rows_ || index < 0 || index >= static_cast<int>(rows_->fields().size())) raise(err::ItemNotFound);
    return sqlite3_column_int64(st_, index);
}

void Statement::stored(int first, int n, StoredValue* out) const {
    if (!rows_ || first < 0 || n < 0 || first + n > static_cast<int>(rows_->fields().size())) raise(err::ItemNotFound);
    static_assert(static_cast<int>(Stored::Integer) == SQLITE_INTEGER && static_cast<int>(Stored::Real) == SQLITE_FLOAT &&
                  static_cast<int>(Stored::Text) == SQLITE_TEXT && static_cast<int>(Stored::Blob) == SQLITE_BLOB &&
                  static_cast<int>(Stored::Null) == SQLITE_NULL);
    for (int i = 0; i < n; ++i, ++out) {
        // Each value taken once (a sqlite3_column_* call takes the connection's lock), as readColumn takes it.
        sqlite3_value* x = sqlite3_column_value(st_, first + i);
        out->type = static_cast<Stored>(sqlite3_value_type(x));
        switch (out->type) {
        case Stored::Integer:
        case Stored::Real: out->number = sqlite3_value_double(x); break;
        case Stored::Text:
        case Stored::Blob: {
            const auto* p = static_cast<const char*>(out->type == Stored::Text ? static_cast<const void*>(sqlite3_value_text(x))
                                                                                 : sqlite3_value_blob(x));
            out->bytes = p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(x))) : std::string_view();
            break;
        }
        default: break;
        }
    }
}

bool Statement::step() {
    if (!st_ || !c_ || !c_->db || sqlite3_db_handle(st_) != c_->db) raise(err::ObjectInvalid);
    if (!readOnly_) raise(err::OperationNotSupported);
    if (!rows_) rows_ = std::make_unique<Rows>();
    Rows& r = *rows_;
    if (!stepped_) {
        stepped_ = true;
        r.columns.reset();
    }
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(st_);  // keeps the bindings
        stepped_ = false;
        if (rc != SQLITE_DONE) fail(c_->db, rc, c_->path);
        return false;
    }
    const int n = sqlite3_column_count(st_);
    // Read after the first step, as a recordset reads them (a kept query may be prepared anew).
    if (!r.columns && n > 0) r.columns = resultColumns(*c_, sql_, st_);
    return true;
}

const std::vector<Variant>& Statement::row() const {
    static const std::vector<Variant> none;
    return rows_ ? rows_->row : none;
}

long long Statement::runForEach(Statement& rows) {
    rows.ready();
    ready();
    if (!rows.readOnly_ || rows.c_ == c_) raise(err::ObjectInvalid);
    sqlite3_stmt* q = rows.st_;
    // The query goes back to rest (its lock let go, its bindings kept) however this ends.
    struct Rest {
        sqlite3_stmt* q;
        ~Rest() { sqlite3_reset(q); }
    } rest{q};
    long long count = 0;
    std::vector<FieldMeta> fields;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        if (fields.empty()) {
            // Read after the first step, as a recordset reads them (a kept query may be prepared anew).
            const int n = sqlite3_column_count(q);
            if (n != sqlite3_bind_parameter_count(st_))
                raise(err::TooFewParameters, std::to_string(sqlite3_bind_parameter_count(st_)) + " != " + std::to_string(n));
            for (int i = 0; i < n; ++i) fields.push_back(resultField(sqlite3_column_name(q, i), sqlite3_column_decltype(q, i)));
        }
        ready();
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            const FieldMeta& f = fields[static_cast<std::size_t>(i)];
            if (passesUnchanged(f, sqlite3_column_type(q, i))) sqlite3_bind_value(st_, i + 1, sqlite3_column_value(q, i));
            else bindVariant(st_, i + 1, readColumn(q, i, &f));
        }
        run();
        ++count;
    }
    if (rc != SQLITE_DONE) fail(rows.c_->db, rc, rows.c_->path);
    return count;
}

Recordset Database::openRecordset(const std::string& sql, const std::vector<Variant>& params) {
    Connection& c = connection();
    // The statement goes back to the connection's cache however this ends.
    LetsGo letsGo;
    struct Borrowed {
        Connection& c;
        const std::string& sql;
        const LetsGo& letsGo;
        sqlite3_stmt* st;
        ~Borrowed() {
            if (letsGo.what.empty()) c.putBackQuery(sql, st);
            else sqlite3_finalize(st);
        }
        operator sqlite3_stmt*() const { return st; }
    } st{c, sql, letsGo, c.takeQuery(sql, &letsGo)};
    bindAll(st, params);
    if (!sqlite3_stmt_readonly(st)) beforeDataWrite(c);
    refuseLettingGo(c, letsGo);
    auto impl = std::make_unique<Recordset::Impl>();
    impl->mode = Recordset::Impl::Mode::Snapshot;
    // Columns are read after the first step: a kept statement is prepared again there when the
    // table changed since ("SELECT *" then lists the columns the table has now).
    const SchemaWatch schema(c, st);
    int rc = sqlite3_step(st);
    if (schema.watching) schema.after(rc == SQLITE_DONE || rc == SQLITE_ROW);
    int n = sqlite3_column_count(st);
    impl->columns = resultColumns(c, sql, st);
    const std::vector<FieldMeta>& fields = impl->columns->fields;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        std::vector<Variant> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = readColumn(st, i, &fields[static_cast<size_t>(i)]);
        impl->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(c.db, rc, c.path);
    impl->pendingFirst = true;
    return Recordset(std::move(impl));
}

Recordset Database::openDynaset(const std::string& table, const std::string& where, const std::vector<Variant>& params,
                                const std::string& orderBy) {
    Connection& c = connection();
    auto impl = std::make_unique<Recordset::Impl>();
    impl->mode = Recordset::Impl::Mode::Dynaset;
    impl->meta = c.meta(table);
    impl->where = where;
    impl->orderBy = orderBy;
    impl->params = params;
    impl->attach(c_);
    impl->ensureOrder();  // fails now on a bad condition, as OpenRecordset would
    impl->pendingFirst = true;
    return Recordset(std::move(impl));
}

namespace {

// After some errors (a full disk, an I/O error) SQLite ends the whole transaction itself: nothing is
// left to commit into or roll back to, whatever depth the callers think they are at.
bool transactionGone(const Connection& c) { return c.transactionDepth > 0 && sqlite3_get_autocommit(c.db); }

void forgetTransaction(Connection& c) {
    c.transactionDepth = 0;
    c.inTransaction = false;
    forgetBatchLevels(c);
}

// The transaction SQLite ended after a failed write, said with that write's cause where it was this
// file's (or as taken back for another file's), and with what of a batch went with it.
DaoError lostTransaction(Connection& c) {
    DaoError e = batchLossError(c);
    forgetTransaction(c);
    if (!c.batchWrite) return e;
    const std::string taken = noteBatchLost(c);
    return taken.empty() ? e : DaoError(e.number(), e.description() + "\n" + taken, e.item());
}

}  // namespace

// A transaction begun inside another is a savepoint of it, as workspace transactions nest: its
// commit keeps the writes for the outer one to commit, its rollback undoes only its own. On a
// connection that holds a WriteBatch's writes every level is one inside the batch's transaction.
void Database::beginTrans() {
    Connection& c = connection();
    if (c.batchWrite && c.transactionDepth == 0 && sqlite3_get_autocommit(c.db)) noteBatchLost(c);
    // Inside a unit the transaction joins the batch at once, so the unit can take it back.
    if (!c.batchWrite && c.transactionDepth == 0 && batchUnitActive()) joinBatch(c);
    if (c.batchWrite) {
        if (batchUnitActive()) enterBatchUnit(c);
        beginBatchLevel(c);
        return;
    }
    const bool savepoint = c.transactionDepth > 0;
    c.exec(savepoint ? "SAVEPOINT trans" + std::to_string(c.transactionDepth) : std::string("BEGIN"));
    if (!savepoint) c.changesAtBegin = sqlite3_total_changes(c.db);
    ++c.transactionDepth;
    c.inTransaction = true;
}

bool Database::inTransaction() const { return connection().transactionDepth > 0; }

void Database::commitTrans() {
    Connection& c = connection();
    if (transactionGone(c)) {
        // Nothing is left to commit: the failed write that ended it is the cause.
        throw lostTransaction(c);
    }
    if (c.batchWrite) {
        if (c.transactionDepth == 0) raise(err::SyntaxError, "cannot commit - no transaction is active");
        commitBatchLevel(c);
        settleBatch(c);  // a batch that ended meanwhile commits with the last level
        return;
    }
    if (c.transactionDepth > 1) {
        c.exec("RELEASE trans" + std::to_string(c.transactionDepth - 1));
        --c.transactionDepth;
        return;
    }
    if (c.transactionDepth == 1 && joinBatchOnCommit(c)) {
        c.transactionDepth = 0;
        c.inTransaction = false;
        return;
    }
    try {
        c.exec("COMMIT");
    } catch (...) {
        // A refused commit rolls the transaction back: nothing is left open to commit later.
        if (sqlite3_get_autocommit(c.db)) forgetTransaction(c);
        throw;
    }
    c.transactionDepth = 0;
    c.inTransaction = false;
}

void Database::rollback() {
    Connection& c = connection();
    if (transactionGone(c)) {
        forgetTransaction(c);
        c.invalidateSchema();
        if (c.batchWrite) noteBatchLost(c);
        return;
    }
    if (c.batchWrite) {
        if (c.transactionDepth == 0) raise(err::SyntaxError, "cannot rollback - no transaction is active");
        rollbackBatchLevel(c);
        c.invalidateSchema();
        settleBatch(c);
        return;
    }
    if (c.transactionDepth > 1) {
        const std::string name = "trans" + std::to_string(c.transactionDepth - 1);
        c.exec("ROLLBACK TO " + name + "; RELEASE " + name);
        --c.transactionDepth;
        c.invalidateSchema();
        return;
    }
    c.exec("ROLLBACK");
    c.transactionDepth = 0;
    c.inTransaction = false;
    c.invalidateSchema();
}

std::vector<std::string> Database::tableNames() const { return connection().tables(); }

bool Database::hasOwnTable(const std::string& name) const {
    Connection& c = connection();
    const auto& own = c.ownTables();
    if (std::find(own.begin(), own.end(), name) != own.end()) return true;
    // Not there when the connection read its schema: another program may have made it since.
    static const std::string sql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?";
    struct Back {
        Connection& c;
        sqlite3_stmt* st;
        ~Back() { c.putBackQuery(sql, st); }
    } back{c, c.takeQuery(sql)};
    sqlite3_bind_text(back.st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(back.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(c.db, rc, c.path);
    if (rc == SQLITE_ROW) c.tableListValid = false;  // the lists are read again
    return rc == SQLITE_ROW;
}

bool Database::hasTable(const std::string& name) const {
    try {
        connection().resolveTable(name);
        return true;
    } catch (const DaoError& e) {
        if (e.number() == err::TableNotFound) return false;
        throw;
    }
}

std::string Database::tableName(const std::string& name) const { return connection().resolveTable(name); }

TableInfo Database::table(const std::string& name) const {
    auto m = connection().meta(name);
    TableInfo t;
    t.name = m->name;
    for (const auto& f : m->fields) t.fields.push_back(f.def);
    for (const auto& ix : m->indexes) t.indexes.push_back(ix.def);
    return t;
}

namespace {

struct SchemaTxn {
    Connection& c;
    bool own;
    bool done = false;
    explicit SchemaTxn(Connection& conn) : c(conn), own(false) {
        // Inside a batch's logged level a schema change needs the savepoint; outside a batch's file
        // it commits at once, as ever.
        if (c.batchWrite) beforeDataWrite(c);
        own = !c.inTransaction;
        if (own) c.exec("SAVEPOINT schema");
    }
    void commit() {
        if (own) c.exec("RELEASE schema");
        done = true;
        c.invalidateSchema();
    }
    ~SchemaTxn() {
        if (!done) {
            if (own) {
                sqlite3_exec(c.db, "ROLLBACK TO schema; RELEASE schema", nullptr, nullptr, nullptr);
            }
            c.invalidateSchema();
        }
    }
};

void checkFieldNames(const std::vector<FieldDef>& fields) {
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = i + 1; j < fields.size(); ++j)
            if (sameName(fields[i].name, fields[j].name)) raise(err::FieldDefinedTwice, fields[j].name);
}

}  // namespace

void Database::createTable(const TableDef& def) {
    Connection& c = connection();
    if (hasTable(def.name)) raise(err::TableExists, def.name);
    checkFieldNames(def.fields);
    SchemaTxn t(c);
    c.exec(createTableSql(def));
    for (const auto& f : def.fields)
        if (f.autoIncrement)
            for (const auto& s : counterTriggerSql(def.name, f)) c.exec(s);
    for (const auto& ix : def.indexes) c.exec(createIndexSql(def.name, ix));
    t.commit();
}

void Database::addField(const std::string& table, const FieldDef& field) {
    Connection& c = connection();
    auto m = c.meta(table);
    if (m->fieldIndex(field.name) >= 0) raise(err::FieldDefinedTwice, field.name);
    SchemaTxn t(c);
    FieldDef f = field;
    c.exec("ALTER TABLE " + quoteId(m->name) + " ADD COLUMN " + columnSql(f));
    if (f.autoIncrement) {
        // Number the rows already there, in their order, then keep numbering new ones.
        c.exec("UPDATE " + quoteId(m->name) + " SET " + quoteId(f.name) + " = rowid");
        for (const auto& s : counterTriggerSql(m->name, f)) c.exec(s);
    }
    t.commit();
}

void Database::createIndex(const std::string& table, const IndexDef& index) {
    Connection& c = connection();
    auto m = c.meta(table);
    if (m->index(index.name)) raise(err::TableExists, index.name);  // Jet: 3375 index already exists
    IndexDef def = index;
    for (auto& f : def.fields) {
        bool desc = !f.empty() && f[0] == '-';
        int i = m->fieldIndex(desc ? f.substr(1) : f);
        if (i < 0) raise(err::ItemNotFound, f);
        f = (desc ? "-" : "") + m->fields[static_cast<size_t>(i)].def.name;
    }
    if (def.primary)
        for (const auto& ix : m->indexes)
            if (ix.def.primary) raise(err::InvalidArgument);  // one primary index per table
    SchemaTxn t(c);
    c.exec(createIndexSql(m->name, def));
    t.commit();
}

void Database::dropIndex(const std::string& table, const std::string& index) {
    Connection& c = connection();
    auto m = c.meta(table);
    const IndexMeta* ix = m->index(index);
    if (!ix) raise(err::ItemNotFound, index);
    std::string sqlName = ix->sqlName;
    SchemaTxn t(c);
    c.exec("DROP INDEX " + quoteId(sqlName));
    t.commit();
}

void Database::dropTable(const std::string& table) {
    Connection& c = connection();
    std::string name = c.resolveTable(table);
    refuseLettingGo(c, {"表「" + name + "」を削除する", false});
    SchemaTxn t(c);
    c.exec("DROP TABLE " + quoteId(name));
    t.commit();
}

namespace {

// Rebuilds a table under the definition `def` (same rows for the fields kept), keeping its indexes.
void rebuildTable(Connection& c, const TableMeta& m, const TableDef& def, const std::string& newName) {
    const std::string tmp = newName + ".rebuild";
    TableDef d = def;
    d.name = tmp;
    d.indexes.clear();
    c.exec(createTableSql(d));
    std::string cols;
    for (const auto& f : def.fields) {
        if (m.fieldIndex(f.name) < 0) continue;
        if (!cols.empty()) cols += ", ";
        cols += quoteId(f.name);
    }
    if (!cols.empty())
        c.exec("INSERT INTO " + quoteId(tmp) + " (rowid, " + cols + ") SELECT rowid, " + cols + " FROM " +
               quoteId(m.name));
    c.exec("DROP TABLE " + quoteId(m.name));
    c.exec("ALTER TABLE " + quoteId(tmp) + " RENAME TO " + quoteId(newName));
    for (const auto& f : def.fields)
        if (f.autoIncrement)
            for (const auto& s : counterTriggerSql(newName, f)) c.exec(s);
    for (const auto& ix : def.indexes) c.exec(createIndexSql(newName, ix));
}

TableDef defOf(const TableMeta& m) {
    TableDef d;
    d.name = m.name;
    for (const auto& f : m.fields) d.fields.push_back(f.def);
    for (const auto& ix : m.indexes)
        if (ix.sqlName.rfind("sqlite_", 0) != 0) d.indexes.push_back(ix.def);
    return d;
}

}  // namespace

void Database::dropField(const std::string& table, const std::string& field) {
    Connection& c = connection();
    auto m = c.meta(table);
    int i = m->fieldIndex(field);
    if (i < 0) raise(err::ItemNotFound, field);
    for (const auto& ix : m->indexes)
        if (std::find(ix.columns.begin(), ix.columns.end(), i) != ix.columns.end())
            raise(err::FieldInIndex, m->fields[static_cast<size_t>(i)].def.name);
    TableDef d = defOf(*m);
    d.fields.erase(d.fields.begin() + i);
    SchemaTxn t(c);
    rebuildTable(c, *m, d, m->name);
    t.commit();
}

void Database::renameTable(const std::string& from, const std::string& to) {
    Connection& c = connection();
    auto m = c.meta(from);
    if (hasTable(to) && !sameName(to, m->name)) raise(err::TableExists, to);
    TableDef d = defOf(*m);
    d.name = to;
    SchemaTxn t(c);
    // Index and trigger names carry the table's name: rebuild so they follow it.
    rebuildTable(c, *m, d, to);
    t.commit();
}

std::vector<std::string> Database::integrityCheck() {
    Connection& c = connection();
    std::vector<std::string> problems;
    Stmt st(c.prepare("PRAGMA integrity_check"));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string s = columnText(st, 0);
        if (s != "ok") problems.push_back(s);
    }
    if (rc != SQLITE_DONE) problems.push_back(sqlite3_errmsg(c.db));
    return problems;
}

}  // namespace dao
