// A recordset: a table-type recordset (Seek on an index, live rows in index order), a snapshot of a
// query (read-only), or a dynaset over the rows of one table. Move-only; Close is implicit.
// Method names mirror DAO's so screen code reads like the steps the screens are written from
// (Seek, NoMatch, AddNew ...).
#pragma once

#include "platform/dao/schema.h"
#include "platform/dao/variant.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

class Recordset;

// One field of the current row: reads as a Variant, assigns in Edit/AddNew mode.
class FieldRef {
public:
    FieldRef(Recordset& rs, int index) : rs_(&rs), index_(index) {}
    Variant value() const;
    operator Variant() const { return value(); }
    FieldRef& operator=(const Variant& v);
    FieldRef& operator=(const FieldRef& other) { return *this = other.value(); }

    bool isNull() const { return value().isNull(); }
    std::string toText() const { return value().toText(); }
    double toDouble() const { return value().toDouble(); }
    std::int64_t toLong() const { return value().toLong(); }
    int toInt() const { return value().toInt(); }
    bool toBool() const { return value().toBool(); }

    const std::string& name() const;
    DataType type() const;
    int size() const;
    int index() const { return index_; }

private:
    Recordset* rs_;
    int index_;
};

class Recordset {
public:
    struct Impl;

    Recordset();
    explicit Recordset(std::unique_ptr<Impl> impl);
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const noexcept;
    void Close() noexcept;

    // Table-type only: the current index by its per-table name ("IDX1"); 3800 when it does not exist.
    void Index(const std::string& name);
    const std::string& Index() const;
    // Seek with "=", ">=", ">", "<=", "<" on the first key parts (1 to 7) of the current index.
    // Sets NoMatch; on a match the row becomes current, otherwise there is no current row.
    void Seek(std::string_view op, std::initializer_list<Variant> keys);
    void Seek(std::string_view op, const std::vector<Variant>& keys);
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long long rows);
    bool Eof() const;
    bool Bof() const;
    long long RecordCount() const;
    // Bookmark of the current row (its rowid for tables) and of the row last added or changed.
    std::int64_t Bookmark() const;
    void Bookmark(std::int64_t bookmark);
    std::int64_t LastModified() const;

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    // 0 none, 1 Edit, 2 AddNew (DAO's EditMode).
    int EditMode() const;

    // Fields of the current row, by name (any case or width) or by position.
    FieldRef operator[](std::string_view name);
    FieldRef operator[](int index);
    FieldRef Fields(std::string_view name) { return (*this)[name]; }
    Variant value(std::string_view name) { return (*this)[name].value(); }
    // The values of the current row by position, without a copy: for one pass over many rows.
    // Valid until the recordset moves, changes or closes.
    const std::vector<Variant>& row() const;
    int fieldCount() const;
    const FieldDef& field(int index) const;
    // Position of a field, -1 when there is none.
    int fieldIndex(std::string_view name) const;

    Impl& impl() const;

private:
    friend class FieldRef;
    Variant get(int index) const;
    void set(int index, const Variant& v);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dao
