// Jet (.mdb) files of other systems (published price packages, the sibling product's and the older
// system's databases), read through libmdb (mdbtools) and never written.
//
//   auto f = dao::JetFile::open(path);                  // 3024 missing, 3343 not a Jet file
//   for (auto& t : f.tableNames()) ...
//   auto rs = f.openTable("地価公示", "PrimaryKey");     // table-type: the file's index names
//   rs.Seek("=", {"中央-1"});
//   if (!rs.NoMatch()) price = rs["価格"].toDouble();
//   auto some = f.openTable("地価公示", {{"区分", 1}}); // the rows that meet every condition
//
// A table is read whole when it is opened (these files are read once, in full, by importers) and
// handed out as a read-only Recordset: Move*, Eof/Bof, RecordCount, fields by name (any case or
// width) or position, Index and Seek on the file's own indexes; Edit, AddNew and Delete fail with 3027.
// Values: Text and Memo as text (an empty text reads as Null: libmdb does not tell them apart),
// numbers and Boolean by kind, Date as an OLE day, Currency exact. OLE and binary columns read as
// Null; replication ids as their text; scaled decimals as Double.
#pragma once

#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dao {

// Conditions without SQL: each field equals its value (texts compare as the JAPANESE collation:
// case and width ignored; numbers by value; a Null value matches Null fields).
using JetConditions = std::vector<std::pair<std::string, Variant>>;

class JetFile {
public:
    JetFile();
    ~JetFile();
    JetFile(JetFile&&) noexcept;
    JetFile& operator=(JetFile&&) noexcept;

    // Opens a file read-only, found whatever the letter case of its name parts. Errors: 3024
    // missing, 3343 not a Jet database.
    static JetFile open(const std::string& path);
    // The same from bytes in memory (a file read beforehand, or a test's damaged copy).
    static JetFile fromBytes(std::string bytes);

    bool isOpen() const noexcept;
    const std::string& path() const;

    // User tables (system tables left out), in catalog order.
    std::vector<std::string> tableNames() const;
    bool hasTable(const std::string& name) const;
    // Fields and indexes; 3078 when there is no such table, 3049 when its definition is damaged.
    TableInfo table(const std::string& name) const;

    // The table's rows, in the file's order or, with an index name, in that index's order.
    Recordset openTable(const std::string& table, const std::string& index = {}) const;
    Recordset openTable(const std::string& table, const JetConditions& where, const std::string& index = {}) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// True when the file (its name in any letter case) starts as a Jet (or ACE) database does.
bool isJetFile(const std::string& path);

struct JetConvertOptions {
    bool encrypted = false;        // protect the new database with the database password
    bool replaceExisting = false;  // the target may exist (the source itself, converted in place)
    // Told before each table with its name and row count.
    std::function<void(const std::string& table, long long rows)> progress;
};

struct JetConvertReport {
    std::vector<std::string> tables;
    long long rows = 0;
    // "table.field" of text fields widened (or made Memo) to hold texts longer than their size,
    // of fields whose Null values made them optional, and of unique indexes whose keys the
    // Japanese collation finds equal (kept as plain indexes).
    std::vector<std::string> widened;
    std::vector<std::string> relaxed;
    std::vector<std::string> demotedIndexes;
};

// Rewrites a whole Jet file as a store database at `target`: every user table with its fields,
// indexes and rows. The new file is built beside the target and takes its place only when whole,
// so a failure leaves the target (also the source itself) as it was. Errors: those of
// JetFile::open, 3204 when the target exists and replaceExisting is off.
JetConvertReport convertJetDatabase(const std::string& jetPath, const std::string& target,
                                    const JetConvertOptions& options = {});

}  // namespace dao
