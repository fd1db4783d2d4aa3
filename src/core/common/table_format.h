// Table-format objects: one row of one database table held as an ordered list of named, typed
// columns (ClsTKen, ClsTShi, ClsTPost of the masters, the exchange records of later work). The
// column routines of MduClsTSub (mdu_cls_tsub.h) reach an object only through the members of
// TableFormatObject, so the filter and the text-file reader take part as well.
//
//   masters::ClsTPost row;
//   row.COLDATA("フィールド3", "8100001");      // stored as given, no conversion
//   row.COLDATA(1)                              // by number; a text that reads as a number is one too
//   row.Clear();                                // every column to the empty value of its type
//
// Reading a column outside 1..ItemCount throws ColumnRangeError; writing one is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/common/cls_text_file.h"
#include "platform/dao/variant.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace core {

// "インデックスが有効範囲にありません。" - the runtime's subscript error (number 9).
class ColumnRangeError : public std::out_of_range {
public:
    ColumnRangeError();
    int number() const { return 9; }
};

// A column reference: a value that reads as a number is the 1-based column number; any other
// text is a column name (the first column of that exact name).
class ColumnRef {
public:
    ColumnRef(int index) : v_(static_cast<long>(index)) {}
    ColumnRef(long index) : v_(index) {}
    ColumnRef(const char* text) : ColumnRef(std::string(text ? text : "")) {}
    ColumnRef(std::string text);
    ColumnRef(const dao::Variant& value);

    bool isIndex() const { return std::holds_alternative<long>(v_); }
    long index() const { return std::get<long>(v_); }
    const std::string& name() const { return std::get<std::string>(v_); }

private:
    std::variant<long, std::string> v_;
};

// The member interface every table-format object offers; MduClsTSub uses nothing else.
class TableFormatObject : public TableFormat {
public:
    virtual std::string TableName() const = 0;
    long ItemCount() const override = 0;
    // Name of column lnIndex; throws ColumnRangeError outside the table.
    virtual std::string ColName(long lnIndex) const = 0;
    // The column's number, ItemCount() + 1 when the reference resolves to none.
    virtual long ResolveColumn(const ColumnRef& ref) const;
    // True when the reference resolves to a column in 1..ItemCount.
    bool CheckIndex(const ColumnRef& ref) const;
    // The first column of that exact name, ItemCount() + 1 when none (MduClsTSub.FindColumnIndex).
    long ColIndex(const std::string& szName) const;

    // Column properties; throw ColumnRangeError outside the table.
    virtual std::string ColType(const ColumnRef& ref) const = 0;
    virtual std::string ColTitle(const ColumnRef& ref) const = 0;
    virtual dao::Variant COLDATA(const ColumnRef& ref) const = 0;
    // Stores the value as it is; outside the table nothing happens. Never throws.
    virtual void COLDATA(const ColumnRef& ref, const dao::Variant& vData) noexcept = 0;

    // The switch of the change event; objects without one answer false and ignore the write.
    virtual bool DirtyEvent() const { return false; }
    virtual void DirtyEvent(bool) {}

    // TableFormat, in terms of the members above (what ClsTextFile reads and fills).
    std::string ColType(long i) const final { return ColType(ColumnRef(i)); }
    std::string ColTitle(long i) const final { return ColTitle(ColumnRef(i)); }
    RecordValue ColumnValue(long i) const final;
    void ClearColumns() override;
    bool SetColumnFromText(long i, const std::string& text) override;
};

// One column descriptor of a row object.
struct ColumnDescriptor {
    dao::Variant value;       // COLDATA; empty until first written
    std::string name;         // ColName
    std::string title;        // ColTitle
    std::string type;         // ColType (szFieldType)
    long fieldLength = 0;     // FieldLength: input length in characters (0 for numbers)
    long dbLength = 0;        // FieldDBLength: size of the text field in the database
};

// A row object with its descriptor table, the text-file members and the database members.
// Subclasses give the table name and the columns.
class TableFormatRow : public TableFormatObject {
public:
    TableFormatRow(std::string tableName, std::vector<ColumnDescriptor> columns);
    ~TableFormatRow() override;
    TableFormatRow(const TableFormatRow& other);
    TableFormatRow& operator=(const TableFormatRow& other);

    using TableFormatObject::ColTitle;
    using TableFormatObject::ColType;
    using TableFormatObject::COLDATA;

    // Text records through the object's own ClsTextFile (created on first use).
    bool ReadOpenText(const std::string& szPath);
    bool WriteOpenText(const std::string& szPath, bool bOpenOutPut);
    void CloseText();
    int FileRead();
    int FileReadEx(bool bSkipFlg);
    bool FileWrite();
    bool EOFText() const;

    // Database transfer and statements (see mdu_cls_tsub.h).
    bool RsToObj(dao::Recordset& obRs);
    bool ObjToRs(dao::Recordset& obRs) const;
    bool ReadPrimary(dao::Database& obDB);
    bool InsertRec(dao::Database& obDB);
    bool UpdateRec(dao::Database& obDB);
    bool DeleteRec(dao::Database& obDB);

    void Clear();
    void CheckClass() const {}

    std::string TableName() const override { return tableName_; }
    long ItemCount() const override { return static_cast<long>(pr_rFld.size()); }
    std::string ColName(long lnIndex) const override;
    long ResolveColumn(const ColumnRef& vIndexOrString) const override;
    std::string ColType(const ColumnRef& vIndexOrString) const override;
    std::string ColTitle(const ColumnRef& vIndexOrString) const override;
    dao::Variant COLDATA(const ColumnRef& vIndexOrString) const override;
    void COLDATA(const ColumnRef& vIndexOrString, const dao::Variant& vData) noexcept override;
    int ColTypeDB(const ColumnRef& vIndexOrString) const;
    long FieldLength(const ColumnRef& vIndexOrString) const;
    long FieldDBLength(const ColumnRef& vIndexOrString) const;

    bool DirtyEvent() const override { return dirtyEvent_; }
    void DirtyEvent(bool bEvent) override { dirtyEvent_ = bEvent; }

    // Copies from another table-format object by position / by column name.
    void CopyData(const TableFormatObject& obTFmt);
    void CopyDataETC(const TableFormatObject& obTFmt);

    // ChangeData(szFldName): raised by a value write while DirtyEvent is on.
    std::function<void(const std::string& szFldName)> ChangeData;

private:
    const ColumnDescriptor& at(const ColumnRef& ref) const;
    ClsTextFile& textFile();

    std::string tableName_;
    std::vector<ColumnDescriptor> pr_rFld;  // the column descriptors, 1..ItemCount
    bool dirtyEvent_ = true;
    std::unique_ptr<ClsTextFile> text_;
};

// Shorthands for the column tables of row objects.
ColumnDescriptor NumberColumn(std::string name, std::string title, std::string type = "Long");
ColumnDescriptor TextColumn(std::string name, std::string title, long length, std::string type = "String");

}  // namespace core
