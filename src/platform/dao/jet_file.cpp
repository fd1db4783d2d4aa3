#include "platform/dao/jet_file.h"

#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset_impl.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"

#include <mdbtools.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include <cstring>

namespace dao {

namespace {

// Longest text or memo value read (characters beyond are cut by libmdb).
constexpr size_t kJetBindSize = 65536;

struct JetTableCloser {
    void operator()(MdbTableDef* t) const {
        if (t) mdb_free_tabledef(t);
    }
};
using JetTablePtr = std::unique_ptr<MdbTableDef, JetTableCloser>;

DataType jetFieldType(int colType) {
    switch (colType) {
    case MDB_BOOL: return DataType::Boolean;
    case MDB_BYTE: return DataType::Byte;
    case MDB_INT: return DataType::Integer;
    case MDB_LONGINT: return DataType::Long;
    case MDB_MONEY: return DataType::Currency;
    case MDB_FLOAT: return DataType::Single;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return DataType::Double;
    case MDB_DATETIME: return DataType::Date;
    case MDB_TEXT:
    case MDB_REPID: return DataType::Text;
    default: return DataType::Memo;
    }
}

// The types jetValue reads straight from the page, whatever is bound.
bool jetReadsFromPage(int type) {
    return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT || type == MDB_MONEY || type == MDB_FLOAT ||
           type == MDB_DOUBLE || type == MDB_DATETIME;
}

template <class T>
bool jetFixed(const MdbHandle* mdb, const MdbColumn* col, T& out) {
    int start = col->cur_value_start, len = col->cur_value_len;
    if (len < static_cast<int>(sizeof(T)) || start < 0 || start + sizeof(T) > static_cast<size_t>(mdb->fmt->pg_size))
        return false;
    std::memcpy(&out, mdb->pg_buf + start, sizeof(T));
    return true;
}

// The value of a column of the row just fetched: fixed types straight from the page, texts as libmdb
// converted them (UTF-8).
Variant jetValue(MdbHandle* mdb, const MdbColumn* col, const std::string& bound, int boundLen) {
    switch (col->col_type) {
    case MDB_BOOL: return Variant(boundLen > 0 && bound[0] == '1');
    case MDB_BYTE: {
        std::uint8_t v;
        return jetFixed(mdb, col, v) ? Variant(static_cast<int>(v)) : Variant(Null);
    }
    case MDB_INT: {
        std::int16_t v;
        return jetFixed(mdb, col, v) ? Variant(static_cast<int>(v)) : Variant(Null);
    }
    case MDB_LONGINT: {
        std::int32_t v;
        return jetFixed(mdb, col, v) ? Variant(static_cast<long long>(v)) : Variant(Null);
    }
    case MDB_MONEY: {
        std::int64_t v;
        return jetFixed(mdb, col, v) ? Variant::currencyScaled(v) : Variant(Null);
    }
    case MDB_FLOAT: {
        float v;
        return jetFixed(mdb, col, v) ? Variant(static_cast<double>(v)) : Variant(Null);
    }
    case MDB_DOUBLE: {
        double v;
        return jetFixed(mdb, col, v) ? Variant(v) : Variant(Null);
    }
    case MDB_DATETIME: {
        double v;
        return jetFixed(mdb, col, v) ? Variant::date(v) : Variant(Null);
    }
    case MDB_NUMERIC: {
        double v;
        if (boundLen <= 0 || !parseNumber(std::string_view(bound.data(), static_cast<size_t>(boundLen)), v))
            return Variant(Null);
        return Variant(v);
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        if (boundLen <= 0) return Variant(Null);
        return Variant(std::string(bound.data(), strnlen(bound.data(), static_cast<size_t>(boundLen))));
    default: return Variant(Null);
    }
}

// libmdb walks a table's data pages by its usage map without testing that the map was found: in a
// damaged file whose map row is missing or empty it reads through a null pointer. So every table is
// read and its map checked before libmdb walks it; the catalog too, before libmdb lists it.
bool jetWalkable(const MdbTableDef* t) { return t && t->usage_map && t->map_sz >= 5; }

// libmdb takes a table's counts of columns and indexes from its definition as they stand and
// allocates an entry for each before it reads them (and the reader a buffer for each column): a
// damaged count of a few bytes would have them take all memory. A table of the format holds at most
// 255 columns and 32 indexes; each entry fills its bytes of the definition, which lies in the file,
// so the counts of a whole file fit in its size too.
constexpr unsigned kJetMaxColumns = 255;
constexpr unsigned kJetMaxIndexes = 32;

bool jetCountsFit(const MdbTableDef* t, std::uint64_t fileSize) {
    if (t->num_cols > kJetMaxColumns || t->num_idxs > kJetMaxIndexes || t->num_real_idxs > kJetMaxIndexes) return false;
    const MdbHandle* mdb = t->entry->mdb;
    const bool jet3 = IS_JET3(mdb);
    const std::uint64_t logicalIndex = jet3 ? 20 : 28, realIndex = jet3 ? 39 : 52;
    const std::uint64_t need = std::uint64_t(t->num_cols) * mdb->fmt->tab_col_entry_size +
                               std::uint64_t(t->num_real_idxs) * (mdb->fmt->tab_ridx_entry_size + realIndex) +
                               std::uint64_t(t->num_idxs) * logicalIndex;
    return need <= fileSize;
}

bool jetCatalogWalkable(MdbHandle* mdb, std::uint64_t fileSize) {
    MdbCatalogEntry boot{};
    boot.mdb = mdb;
    std::strcpy(boot.object_name, "MSysObjects");
    boot.object_type = MDB_TABLE;
    boot.table_pg = 2;
    JetTablePtr t(mdb_read_table(&boot));
    return jetWalkable(t.get()) && jetCountsFit(t.get(), fileSize);
}

}  // namespace

// Jet 3 files (Access 97) keep texts in the code page of the machine that wrote them: Shift-JIS for
// the Japanese systems these files come from. libmdb reads the name of that code page from the
// environment when a file is opened (Jet 4 files are Unicode and need none).
static void jetCodePage() { ::setenv("MDB_JET3_CHARSET", "CP932", 0); }

struct JetFile::State {
    MdbHandle* mdb = nullptr;
    std::string path;
    std::string bytes;  // the file's bytes when opened from memory (libmdb reads them in place)
    std::uint64_t size = 0;
    int fd = -1;  // the file as it was looked at, kept open while the reader has it
    ~State() {
        if (mdb) mdb_close(mdb);
        if (fd >= 0) shell::closeReadFile(fd);
    }

    MdbCatalogEntry* entry(const std::string& name) const {
        if (!mdb->catalog) return nullptr;
        for (guint i = 0; i < mdb->catalog->len; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE && sameName(e->object_name, name)) return e;
        }
        return nullptr;
    }

    JetTablePtr read(const std::string& name) const {
        MdbCatalogEntry* e = entry(name);
        if (!e) raise(err::TableNotFound, name);
        JetTablePtr t(mdb_read_table(e));
        if (!jetWalkable(t.get()) || !jetCountsFit(t.get(), size) || !mdb_read_columns(t.get()) || !t->columns ||
            t->columns->len != t->num_cols)
            raise(err::CannotOpen, path);
        // mdb_read_indices answers NULL whether or not it read them: its result is in t->indices.
        if (t->num_idxs > 0) mdb_read_indices(t.get());
        return t;
    }
};

JetFile::JetFile() = default;
JetFile::~JetFile() = default;
JetFile::JetFile(JetFile&&) noexcept = default;
JetFile& JetFile::operator=(JetFile&&) noexcept = default;


JetFile JetFile::open(const std::string& given) {
    // Found whatever the letter case of its name parts (the names were written for Windows).
    const std::string path = shell::resolveCase(given);
    // What it holds is copied into the program's files: never a file another user's link leads to.
    refuseForeignLink(path);
    JetFile f;
    f.s_ = std::make_unique<State>();
    f.s_->fd = shell::openToRead(path);
    struct stat st{};
    if (f.s_->fd < 0 || ::fstat(f.s_->fd, &st) != 0) raise(err::FileNotFound, given);
    f.s_->path = path;
    f.s_->size = static_cast<std::uint64_t>(st.st_size);
    jetCodePage();
    // The reader opens a name: the one of the file just looked at, whatever is put under its own
    // name since.
    f.s_->mdb = mdb_open(("/proc/self/fd/" + std::to_string(f.s_->fd)).c_str(), MDB_NOFLAGS);
    if (!f.s_->mdb) raise(err::UnrecognizedFormat, path);
    if (!jetCatalogWalkable(f.s_->mdb, f.s_->size) || !mdb_read_catalog(f.s_->mdb, MDB_TABLE))
        raise(err::UnrecognizedFormat, path);
    mdb_set_bind_size(f.s_->mdb, kJetBindSize);
    mdb_set_boolean_fmt_numbers(f.s_->mdb);
    return f;
}

JetFile JetFile::fromBytes(std::string bytes) {
    JetFile f;
    f.s_ = std::make_unique<State>();
    f.s_->bytes = std::move(bytes);
    if (f.s_->bytes.empty()) raise(err::UnrecognizedFormat);
    f.s_->size = f.s_->bytes.size();
    jetCodePage();
    f.s_->mdb = mdb_open_buffer(f.s_->bytes.data(), f.s_->bytes.size(), MDB_NOFLAGS);
    if (!f.s_->mdb) raise(err::UnrecognizedFormat);
    if (!jetCatalogWalkable(f.s_->mdb, f.s_->size) || !mdb_read_catalog(f.s_->mdb, MDB_TABLE)) raise(err::UnrecognizedFormat);
    mdb_set_bind_size(f.s_->mdb, kJetBindSize);
    mdb_set_boolean_fmt_numbers(f.s_->mdb);
    return f;
}

bool JetFile::isOpen() const noexcept { return s_ && s_->mdb; }

const std::string& JetFile::path() const {
    if (!isOpen()) raise(err::ObjectInvalid);
    return s_->path;
}

std::vector<std::string> JetFile::tableNames() const {
    if (!isOpen()) raise(err::ObjectInvalid);
    std::vector<std::string> names;
    GPtrArray* cat = s_->mdb->catalog;
    for (guint i = 0; cat && i < cat->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(cat, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e)) names.emplace_back(e->object_name);
    }
    return names;
}

bool JetFile::hasTable(const std::string& name) const {
    if (!isOpen()) raise(err::ObjectInvalid);
    return s_->entry(name) != nullptr;
}

namespace {

TableInfo jetTableInfo(MdbTableDef* t) {
    TableInfo info;
    info.name = t->name;
    for (guint i = 0; i < t->columns->len; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        FieldDef f;
        f.name = c->name;
        f.type = jetFieldType(c->col_type);
        // Jet 4 keeps a text's length in bytes of UCS-2.
        if (c->col_type == MDB_TEXT) f.size = c->col_size / 2;
        info.fields.push_back(std::move(f));
    }
    for (guint i = 0; t->indices && i < t->indices->len; ++i) {
        auto* x = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
        IndexDef d;
        d.name = x->name;
        d.primary = x->index_type == 1;
        d.unique = d.primary || (x->flags & MDB_IDX_UNIQUE);
        bool ok = x->num_keys > 0 && x->num_keys <= MDB_MAX_IDX_COLS;
        for (unsigned k = 0; ok && k < x->num_keys; ++k) {
            int col = x->key_col_num[k] - 1;
            if (col < 0 || col >= static_cast<int>(t->columns->len)) {
                ok = false;
                break;
            }
            std::string name = info.fields[static_cast<size_t>(col)].name;
            d.fields.push_back(x->key_col_order[k] == MDB_DESC ? "-" + name : name);
        }
        // Foreign-key entries and entries naming no column are not indexes one can order by.
        if (ok && x->index_type != 2) info.indexes.push_back(std::move(d));
    }
    return info;
}

int jetCompare(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull() ? 0 : 1;
    if (a.isText() && b.isText()) return compareJapanese(a.text(), b.text());
    return a.looseEquals(b) ? 0 : 1;
}

}  // namespace

TableInfo JetFile::table(const std::string& name) const {
    if (!isOpen()) raise(err::ObjectInvalid);
    return jetTableInfo(s_->read(name).get());
}

Recordset JetFile::openTable(const std::string& table, const std::string& index) const {
    return openTable(table, JetConditions{}, index);
}

Recordset JetFile::openTable(const std::string& table, const JetConditions& where, const std::string& index) const {
    if (!isOpen()) raise(err::ObjectInvalid);
    JetTablePtr t = s_->read(table);
    TableInfo info = jetTableInfo(t.get());
    auto impl = std::make_unique<Recordset::Impl>();
    impl->mode = Recordset::Impl::Mode::Snapshot;
    for (auto& f : info.fields) {
        FieldMeta m;
        m.def = f;
        m.folded = foldText(f.name);
        impl->snapFields.push_back(std::move(m));
    }
    auto position = [&](const std::string& name) {
        std::string folded = foldText(name);
        for (size_t i = 0; i < impl->snapFields.size(); ++i)
            if (impl->snapFields[i].folded == folded) return static_cast<int>(i);
        raise(err::ItemNotFound, name);
    };
    std::vector<std::pair<int, Variant>> conditions;
    for (const auto& [field, value] : where) conditions.emplace_back(position(field), value);
    for (const auto& d : info.indexes) {
        IndexMeta m;
        m.def = d;
        for (const auto& f : d.fields) {
            bool desc = !f.empty() && f[0] == '-';
            m.columns.push_back(position(desc ? f.substr(1) : f));
            m.descending.push_back(desc);
        }
        impl->memIndexes.push_back(std::move(m));
    }

    size_t n = t->columns->len;
    std::vector<std::string> bound(n, std::string(kJetBindSize + 1, '\0'));
    std::vector<int> lengths(n, 0);
    // Fixed-size values are read from the page (jetValue); binding them would only have libmdb print
    // each one as text for nothing, most of the cost of reading a table of numbers.
    for (size_t i = 0; i < n; ++i) {
        const int type = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i))->col_type;
        if (!jetReadsFromPage(type)) mdb_bind_column(t.get(), static_cast<int>(i) + 1, bound[i].data(), &lengths[i]);
    }
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
        std::vector<Variant> row(n);
        for (size_t i = 0; i < n; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            row[i] = jetValue(s_->mdb, c, bound[i], lengths[i]);
        }
        bool keep = true;
        for (const auto& [col, value] : conditions)
            if (jetCompare(row[static_cast<size_t>(col)], value) != 0) keep = false;
        if (keep) impl->rows.push_back(std::move(row));
    }
    impl->pendingFirst = true;
    Recordset rs(std::move(impl));
    if (!index.empty()) rs.Index(index);
    return rs;
}

}  // namespace dao
