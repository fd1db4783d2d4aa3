// Private to the database layer: the state behind a Recordset.
#pragma once

#include "platform/dao/internal.h"

#include <unordered_map>

namespace dao {

struct Recordset::Impl {
    enum class Mode { Table, Snapshot, Dynaset };

    Mode mode = Mode::Snapshot;
    std::shared_ptr<Connection> conn;
    bool attached = false;
    std::shared_ptr<const TableMeta> meta;  // Table and Dynaset
    std::vector<FieldMeta> snapFields;      // Snapshot
    std::shared_ptr<const ResultColumns> columns;  // Snapshot of a query: its columns, shared
    std::vector<std::vector<Variant>> rows; // Snapshot
    // Indexes of a snapshot read whole from an outside file: Index and Seek work on `rows` in memory.
    std::vector<IndexMeta> memIndexes;
    const IndexMeta* index = nullptr;
    std::string indexName;
    std::string where, orderBy;             // Dynaset
    std::vector<Variant> params;

    // Order of the rows (rowids; row numbers for a snapshot), read when a Move needs it.
    std::vector<std::int64_t> order;
    bool orderValid = false;
    long long pos = 0;          // position in `order` (-1 before the first, size() after the last)
    bool posKnown = false;
    bool pendingFirst = false;  // positioned on the first row, not read yet
    bool hasCurrent = false;
    bool deletedCurrent = false;
    std::int64_t rowid = 0;
    bool eof = true, bof = true, noMatch = false;
    std::vector<Variant> row;

    int editMode = 0;
    std::vector<Variant> buffer;
    std::vector<char> dirty;
    struct Saved { bool hasCurrent, posKnown, pendingFirst, eof, bof; long long pos; std::int64_t rowid; } saved{};
    std::int64_t lastModified = 0;

    // Statements this recordset holds while open, by key (the SQL itself, or a short name of a Seek or
    // step form); borrowed from the connection's cache and given back when no longer needed.
    struct Held {
        std::string sql;
        sqlite3_stmt* st;
    };
    std::unordered_map<std::string, Held> stmts;

    ~Impl();
    void attach(std::shared_ptr<Connection> c);
    void detach() noexcept;           // the connection closes
    void schemaChanged() noexcept;
    void dataChanged() noexcept;

    const std::vector<FieldMeta>& fields() const { return meta ? meta->fields : columns ? columns->fields : snapFields; }
    sqlite3_stmt* stmt(const std::string& sql) { return keyed(sql, [&] { return sql; }); }
    // The statement held under `key`, reset; else the connection's one of the text makeSql() gives.
    template <class MakeSql>
    sqlite3_stmt* keyed(const std::string& key, MakeSql&& makeSql) {
        check();
        if (auto it = stmts.find(key); it != stmts.end()) {
            sqlite3_reset(it->second.st);
            sqlite3_clear_bindings(it->second.st);
            return it->second.st;
        }
        std::string sql = makeSql();
        sqlite3_stmt* st = conn->takeQuery(sql);
        stmts.emplace(key, Held{std::move(sql), st});
        return st;
    }
    // Gives the held statements back to the connection (`keep`), or finalizes them (schema changed).
    void releaseStmts(bool keep) noexcept;
    void check() const;
    void resolve();
    void ensureOrder();
    void locate();
    void load(long long at);
    void readRow(sqlite3_stmt* st, int firstCol);
    void clearCurrent();
    void cancelEdit();
    void notifyOthers();
    bool stepRelative(int dir);
    // Snapshot with memIndexes: key comparison of a row with keys (first keys.size() key parts).
    int compareMemKey(const std::vector<Variant>& row, const std::vector<Variant>& keys) const;
};

}  // namespace dao
