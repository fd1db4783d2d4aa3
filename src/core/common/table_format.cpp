#include "core/common/table_format.h"

#include "core/common/mdu_cls_tsub.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

namespace core {

ColumnRangeError::ColumnRangeError() : std::out_of_range("インデックスが有効範囲にありません。") {}

ColumnRef::ColumnRef(std::string text) {
    double d = 0;
    if (dao::parseNumber(text, d)) v_ = static_cast<long>(dao::Variant(d).toLong());
    else v_ = std::move(text);
}

ColumnRef::ColumnRef(const dao::Variant& value) {
    if (value.isText()) {
        *this = ColumnRef(value.text());
        return;
    }
    // Empty and Null read as 0 (a number, outside every table), as numbers do.
    long n = 0;
    try {
        n = static_cast<long>(value.toLong());
    } catch (const std::exception&) {
    }
    v_ = n;
}

long TableFormatObject::ResolveColumn(const ColumnRef& ref) const {
    return ref.isIndex() ? ref.index() : MduClsTSub::FindColumnIndex(*this, ref.name());
}

bool TableFormatObject::CheckIndex(const ColumnRef& ref) const {
    const long i = ResolveColumn(ref);
    return i >= 1 && i <= ItemCount();
}

long TableFormatObject::ColIndex(const std::string& szName) const { return MduClsTSub::FindColumnIndex(*this, szName); }

RecordValue TableFormatObject::ColumnValue(long i) const {
    const dao::Variant v = COLDATA(ColumnRef(i));
    switch (v.kind()) {
    case dao::Variant::Kind::Empty: return RecordValue();
    case dao::Variant::Kind::Null: return RecordValue::null();
    case dao::Variant::Kind::Boolean: return RecordValue::boolean(v.toBool());
    case dao::Variant::Kind::Long:
    case dao::Variant::Kind::Double: return RecordValue::number(v.toDouble());
    case dao::Variant::Kind::Currency: {
        const auto c = Currency::parse(v.toText());
        return c ? RecordValue::currency(*c) : RecordValue::number(v.toDouble());
    }
    case dao::Variant::Kind::Date: {
        int y, m, d, hh, mm, ss;
        dao::splitOleDate(v.toDate(), y, m, d, hh, mm, ss);
        return RecordValue::date(y, m, d, hh, mm, ss);
    }
    case dao::Variant::Kind::Text: return RecordValue::text(v.text());
    }
    return RecordValue();
}

void TableFormatObject::ClearColumns() { MduClsTSub::ClearColumns(*this); }

bool TableFormatObject::SetColumnFromText(long i, const std::string& text) {
    if (i < 1 || i > ItemCount()) return false;
    bool error = false;
    COLDATA(ColumnRef(i), MduClsTSub::ConvertFieldText(*this, text, i, error));
    return true;
}

// --- TableFormatRow --------------------------------------------------------------------------

TableFormatRow::TableFormatRow(std::string tableName, std::vector<ColumnDescriptor> columns)
    : tableName_(std::move(tableName)), pr_rFld(std::move(columns)) {}

TableFormatRow::~TableFormatRow() = default;

TableFormatRow::TableFormatRow(const TableFormatRow& other)
    : TableFormatObject(other), tableName_(other.tableName_), pr_rFld(other.pr_rFld), dirtyEvent_(other.dirtyEvent_) {}

TableFormatRow& TableFormatRow::operator=(const TableFormatRow& other) {
    if (this != &other) {
        tableName_ = other.tableName_;
        pr_rFld = other.pr_rFld;
        dirtyEvent_ = other.dirtyEvent_;
    }
    return *this;
}

long TableFormatRow::ResolveColumn(const ColumnRef& ref) const {
    if (ref.isIndex()) return ref.index();
    for (std::size_t i = 0; i < pr_rFld.size(); ++i)
        if (pr_rFld[i].name == ref.name()) return static_cast<long>(i) + 1;
    return ItemCount() + 1;
}

const ColumnDescriptor& TableFormatRow::at(const ColumnRef& ref) const {
    const long i = ResolveColumn(ref);
    if (i < 1 || i > ItemCount()) throw ColumnRangeError();
    return pr_rFld[static_cast<std::size_t>(i - 1)];
}

std::string TableFormatRow::ColName(long lnIndex) const { return at(ColumnRef(lnIndex)).name; }
std::string TableFormatRow::ColType(const ColumnRef& ref) const { return at(ref).type; }
std::string TableFormatRow::ColTitle(const ColumnRef& ref) const { return at(ref).title; }
dao::Variant TableFormatRow::COLDATA(const ColumnRef& ref) const { return at(ref).value; }
long TableFormatRow::FieldLength(const ColumnRef& ref) const { return at(ref).fieldLength; }
long TableFormatRow::FieldDBLength(const ColumnRef& ref) const { return at(ref).dbLength; }
int TableFormatRow::ColTypeDB(const ColumnRef& ref) const { return MduClsTSub::DaoFieldType(*this, ref); }

void TableFormatRow::COLDATA(const ColumnRef& ref, const dao::Variant& vData) noexcept {
    try {
        const long i = ResolveColumn(ref);
        if (i < 1 || i > ItemCount()) return;
        auto& c = pr_rFld[static_cast<std::size_t>(i - 1)];
        c.value = vData;
        if (dirtyEvent_ && ChangeData) ChangeData(c.name);
    } catch (...) {
        // A write never fails towards its caller.
    }
}

void TableFormatRow::Clear() { MduClsTSub::ClearColumns(*this); }

void TableFormatRow::CopyData(const TableFormatObject& obTFmt) { MduClsTSub::CopyColumns(obTFmt, *this); }
void TableFormatRow::CopyDataETC(const TableFormatObject& obTFmt) { MduClsTSub::CopyColumnsExtra(obTFmt, *this); }

ClsTextFile& TableFormatRow::textFile() {
    if (!text_) text_ = std::make_unique<ClsTextFile>();
    return *text_;
}

bool TableFormatRow::ReadOpenText(const std::string& szPath) { return textFile().ReadOpenText(szPath); }
bool TableFormatRow::WriteOpenText(const std::string& szPath, bool bOpenOutPut) {
    return textFile().WriteOpenText(szPath, bOpenOutPut);  // lets go for its callers
}
void TableFormatRow::CloseText() { textFile().CloseText(); }
bool TableFormatRow::EOFText() const { return !text_ || text_->EOFText(); }

int TableFormatRow::FileRead() {
    try {
        return textFile().FileRead(*this);
    } catch (const std::exception&) {
        return -1;
    }
}

int TableFormatRow::FileReadEx(bool bSkipFlg) {
    try {
        return textFile().FileReadEx(*this, bSkipFlg);
    } catch (const std::exception&) {
        return -1;
    }
}

bool TableFormatRow::FileWrite() {
    try {
        return textFile().FileWrite(*this);
    } catch (const std::exception&) {
        return false;
    }
}

bool TableFormatRow::RsToObj(dao::Recordset& obRs) { return MduClsTSub::RecordToColumns(obRs, *this); }
bool TableFormatRow::ObjToRs(dao::Recordset& obRs) const { return MduClsTSub::ColumnsToRecord(*this, obRs); }
bool TableFormatRow::ReadPrimary(dao::Database& obDB) { return MduClsTSub::ReadPrimary(obDB, *this); }
bool TableFormatRow::InsertRec(dao::Database& obDB) { return MduClsTSub::InsertRecord(obDB, *this, false); }
bool TableFormatRow::UpdateRec(dao::Database& obDB) { return MduClsTSub::UpdateRecord(obDB, *this); }
bool TableFormatRow::DeleteRec(dao::Database& obDB) { return MduClsTSub::DeleteRecord(obDB, *this); }

ColumnDescriptor NumberColumn(std::string name, std::string title, std::string type) {
    ColumnDescriptor d;
    d.name = std::move(name);
    d.title = std::move(title);
    d.type = std::move(type);
    return d;
}

ColumnDescriptor TextColumn(std::string name, std::string title, long length, std::string type) {
    ColumnDescriptor d;
    d.name = std::move(name);
    d.title = std::move(title);
    d.type = std::move(type);
    d.fieldLength = length;
    d.dbLength = length;
    return d;
}

}  // namespace core
