// Whole Jet files rewritten as store databases.
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/dao/jet_file.h"

#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace dao {

bool isJetFile(const std::string& path) {
    char h[20] = {};
    long long size = 0;
    if (!readDatabaseHead(shell::resolveCase(path), h, sizeof h, &size) || size < 19) return false;
    const std::string head(h + 4, 15);
    return head == "Standard Jet DB" || head == "Standard ACE DB";
}

namespace {

struct JetTableCopy {
    TableInfo info;
    std::vector<std::vector<Variant>> rows;
};

// The table read whole; text fields widened to what their longest value needs (Jet counted some
// texts in bytes of another code page, so a value can pass the size the catalog gives).
JetTableCopy readJetTable(const JetFile& jet, const std::string& name, JetConvertReport& report) {
    JetTableCopy t;
    t.info = jet.table(name);
    Recordset rs = jet.openTable(name);
    const int n = rs.fieldCount();
    std::vector<std::size_t> longest(static_cast<std::size_t>(n), 0);
    std::vector<bool> sawNull(static_cast<std::size_t>(n), false);
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<Variant> row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            Variant v = rs[i].value();
            if (v.isNull()) sawNull[static_cast<std::size_t>(i)] = true;
            else if (t.info.fields[static_cast<std::size_t>(i)].type == DataType::Text)
                longest[static_cast<std::size_t>(i)] = std::max(longest[static_cast<std::size_t>(i)], utf8Length(v.toText()));
            row.push_back(std::move(v));
        }
        t.rows.push_back(std::move(row));
    }
    for (int i = 0; i < n; ++i) {
        FieldDef& f = t.info.fields[static_cast<std::size_t>(i)];
        const std::size_t need = longest[static_cast<std::size_t>(i)];
        const std::size_t size = f.size > 0 ? static_cast<std::size_t>(f.size) : 255;
        if (f.type == DataType::Text && need > size) {
            if (need <= 255) f.size = static_cast<int>(need);
            else f.type = DataType::Memo;
            report.widened.push_back(name + "." + f.name);
        }
        if (f.required && sawNull[static_cast<std::size_t>(i)]) {
            f.required = false;
            report.relaxed.push_back(name + "." + f.name);
        }
        // libmdb reads an empty text as Null: such a field must take the empty text back.
        if (f.type == DataType::Text || f.type == DataType::Memo) f.allowZeroLength = true;
    }
    return t;
}

void writeTable(Database& db, JetTableCopy& t, JetConvertReport& report) {
    TableDef def;
    def.name = t.info.name;
    def.fields = t.info.fields;
    db.createTable(def);
    if (!t.rows.empty()) {
        std::string sql = "INSERT INTO " + quoteId(t.info.name) + " (";
        std::string marks;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            sql += (i ? "," : "") + quoteId(def.fields[i].name);
            marks += i ? ",?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        for (auto& row : t.rows) db.execute(sql, row);
    }
    // Indexes after the rows: one sort each instead of one insert per row.
    for (const auto& idx : t.info.indexes) {
        try {
            db.createIndex(t.info.name, idx);
        } catch (const DaoError& e) {
            if (e.number() != err::DuplicateKey || !(idx.unique || idx.primary)) throw;
            IndexDef plain = idx;
            plain.unique = plain.primary = false;
            db.createIndex(t.info.name, plain);
            report.demotedIndexes.push_back(t.info.name + "." + idx.name);
        }
    }
}

}  // namespace

JetConvertReport convertJetDatabase(const std::string& jetPath, const std::string& target,
                                    const JetConvertOptions& options) {
    namespace fs = std::filesystem;
    JetFile jet = JetFile::open(jetPath);
    std::error_code ec;
    if (!options.replaceExisting && fs::exists(target, ec)) raise(err::DatabaseExists, target);
    const std::string folder = fs::path(target).parent_path().string();
    int e = 0;
    const std::string building = shell::createTemporaryFile(target, &e);
    if (building.empty()) raise(err::InvalidPath, target);
    JetConvertReport report;
    try {
        CreateOptions co;
        co.encrypted = options.encrypted;
        co.reservedFile = true;
        Database db = Database::create(building, co);
        db.beginTrans();  // one write to the disk for the whole file
        for (const auto& name : jet.tableNames()) {
            JetTableCopy t = readJetTable(jet, name, report);
            if (options.progress) options.progress(name, static_cast<long long>(t.rows.size()));
            writeTable(db, t, report);
            report.tables.push_back(name);
            report.rows += static_cast<long long>(t.rows.size());
        }
        db.commitTrans();
        db.close();
        // Only now, whole and on the disk, does the new file take the target's place.
        if (shell::putInPlace(building, target) != 0) raise(err::InvalidPath, target);  // lets go for its callers
    } catch (const DaoError& ex) {
        fs::remove(building, ec);  // lets go: the conversion's own temporary
        fs::remove(building + "-journal", ec);  // lets go: the conversion's own temporary
        std::string text = ex.description();
        for (std::size_t at; (at = text.find(building)) != std::string::npos;) text.replace(at, building.size(), target);
        throw DaoError(ex.number(), text);
    } catch (...) {
        fs::remove(building, ec);  // lets go: the conversion's own temporary
        fs::remove(building + "-journal", ec);  // lets go: the conversion's own temporary
        throw;
    }
    return report;
}

}  // namespace dao
