// The database layer: Jet/DAO semantics on SQLCipher. One SQLite file per database, the file
// keeping the name the program gives it ("SO_T01.MDB").
//
//   auto db = dao::Database::open(path);                      // shared, read-write, installation password
//   auto rs = db.openTable("実数テーブル", "IDX1");            // table-type recordset in IDX1 order
//   rs.Seek("=", {"A-1", 1, 5});
//   if (rs.NoMatch()) { rs.AddNew(); rs["標準地番号"] = "A-1"; ... } else rs.Edit();
//   rs["値"] = 12.5;
//   rs.Update();
//   double v = rs["値"].toDouble();                           // Null reads as 0 here; see Variant
//   auto q = db.openRecordset("SELECT * FROM 主テーブル WHERE 所在地 = ?", {userText});
//   for (; !q.Eof(); q.MoveNext()) ...
//   db.execute("DELETE FROM 実数テーブル WHERE 標準地番号 = ?", {no});
//
// Values from users are always bound parameters ('?'). Table and field names resolve as Jet
// resolves them: case and width do not matter ("ＦＡＸ" = "FAX"). Text columns sort and compare
// with the registered "JAPANESE" collation (case- and width-insensitive, as Jet's). SQL may call
// VBLIKE(value, pattern) for Jet's Like and VAL(x) for the leading number of a text (val.h). Errors are dao::DaoError
// with Jet's numbers.
//
// Encryption: a file is either plain SQLite or encrypted with the installation's database
// password (see security.h). Open tells them apart by the file header, so both open the same way.
// Closing a database keeps its SQLite connection idle for the next open of the same file (checked by
// inode, size, time and header, so a replaced or rewritten file is opened afresh); that makes the
// open-for-one-operation pattern cost tens of microseconds. A connection is used by one thread at a time.
//
// Stored queries (query definitions kept in a database): we write none. Where a routine would save a
// query in the user's case file and open it by name (the duplicate and same-area listings, the
// duplicate-location extraction), it runs the same SELECT directly, with the saved query written as a
// subquery or WITH clause; the files stay free of objects other programs would have to know, and there
// is no scratch query to leave behind when a run stops half-way. Case files that hold query
// definitions come from older installations and never reach this layer (they are Jet files: see jet_file.h).
//
// Storage: Currency columns hold the amount itself (read back as int64/10,000, exact to 4 decimals),
// so SQL sums work; Date columns hold the OLE day number; Boolean columns -1/0; Text(n) columns carry
// a CHECK on their length in characters, so SQL INSERTs are held to it as well (error 3163).
#pragma once

#include "platform/dao/recordset.h"
#include "platform/dao/schema.h"
#include "platform/dao/variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace dao {

struct Connection;
class Statement;

struct OpenOptions {
    bool exclusive = false;  // other openers are refused while this one holds the file
    bool readOnly = false;
};

struct CreateOptions {
    bool encrypted = false;  // create already protected with the database password
    // The path is an empty file the caller has just made exclusively (shell::createTemporaryFile);
    // otherwise create makes the file itself, exclusively and never through a link.
    bool reservedFile = false;
};

// What the schema enumeration reports of a table.
struct TableInfo {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// Called on this thread with the file's path (as on disk) before each open: a holder of writes not
// yet committed to the file commits them there, so the new opener reads them. Returns the previous.
using BeforeOpen = void (*)(const std::string& path);
BeforeOpen setBeforeOpen(BeforeOpen hook) noexcept;

// While one lives on this thread, a statement may drop or empty a table of the file outside a
// caller's transaction, attach another file or vacuum into one; without one, such a statement is
// refused (DaoError 3251) and the file stays as it was. Each is made at a call marked as an
// exception with its reason: the check of the program's calls finds every one.
class LettingGo {
public:
    [[gnu::noinline]] LettingGo();
    ~LettingGo();
    LettingGo(const LettingGo&) = delete;
    LettingGo& operator=(const LettingGo&) = delete;
};

class Database {
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file (plain or encrypted). Errors: 3024 missing file, 3031 wrong key,
    // 3343 not a database (random bytes, another format), 3049 damaged, 3045 in use by an
    // exclusive opener.
    static Database open(const std::string& path, const OpenOptions& options = {});
    // Creates a new empty database; 3204 when the file exists, 3044 when its folder does not.
    static Database create(const std::string& path, const CreateOptions& options = {});

    bool isOpen() const noexcept;
    // Its reads share a lock of the file held by this thread's ReadScope.
    bool inReadScope() const noexcept;
    // Its writes wait for the commit of this thread's WriteBatch.
    bool inWriteBatch() const noexcept;
    const std::string& path() const;
    bool isEncrypted() const;
    // Closes the file; recordsets still held become invalid (error 3420 when used). Never throws.
    void close() noexcept;

    // Runs one or more SQL statements; `params` bind to the '?' of the statement that has them.
    // Returns the number of rows the last statement changed (RecordsAffected).
    long long execute(const std::string& sql, const std::vector<Variant>& params = {});
    // The rowid of the row the last INSERT on this database's connection added.
    long long lastInsertRowid() const;
    // One statement prepared for many runs (see Statement).
    Statement prepare(const std::string& sql);

    // Table-type recordset, positioned on the first row of `index` order (rowid order when empty).
    Recordset openTable(const std::string& table, const std::string& index = {});
    // Snapshot of a query's rows: movable, read-only. Use openDynaset to change the rows of a query.
    Recordset openRecordset(const std::string& sql, const std::vector<Variant>& params = {});
    // Updatable recordset over the rows of one table that meet `where` (SQL with '?' parameters),
    // in `orderBy` order; Edit, Update, Delete and AddNew work on the table.
    Recordset openDynaset(const std::string& table, const std::string& where = {},
                          const std::vector<Variant>& params = {}, const std::string& orderBy = {});

    // Transactions (workspace BeginTrans / CommitTrans / Rollback). They nest: an inner one commits
    // into the outer and its rollback undoes only its own writes. In a WriteBatch the outermost one
    // commits into the batch.
    void beginTrans();
    bool inTransaction() const;
    void commitTrans();
    void rollback();

    // Schema. Tables whose names begin with "~merovin" are the program's own records inside a file
    // (its identity, what a page's user typed or chose): no table list, look-up or copy of tables
    // sees them; their owners reach them by SQL.
    std::vector<std::string> tableNames() const;  // user tables, in creation order
    bool hasTable(const std::string& name) const;
    // Whether the file holds the program's own table of that exact name ("~merovin …"): one the
    // connection knows from its schema without a query, one it does not know asked of the file.
    bool hasOwnTable(const std::string& name) const;
    // The table's own spelling of a name given in any case or width; 3078 when there is none.
    std::string tableName(const std::string& name) const;
    TableInfo table(const std::string& name) const;
    void createTable(const TableDef& def);
    void addField(const std::string& table, const FieldDef& field);
    void createIndex(const std::string& table, const IndexDef& index);
    void dropField(const std::string& table, const std::string& field);
    void dropIndex(const std::string& table, const std::string& index);
    void dropTable(const std::string& table);
    void renameTable(const std::string& from, const std::string& to);

    // PRAGMA integrity_check: the problems found, empty when the file is sound.
    std::vector<std::string> integrityCheck();

    // For the layer's own helpers (archive of the schema, tests): the connection behind.
    Connection& connection() const;

private:
    explicit Database(std::shared_ptr<Connection> c);
    std::shared_ptr<Connection> c_;
};

// A statement prepared once and run many times, as a run of row writes does: its parameters ('?',
// from 1) are bound one by one and stay bound from run to run, so what does not change is bound once.
// Runs as execute does (the same errors, batches and scopes); invalid (3420) once its database's
// connection has closed.
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const noexcept { return st_ != nullptr; }
    void bind(int index, const Variant& value);
    // The rows the statement changed (the rows of a query are stepped through and dropped).
    long long run();
    // Runs this statement once for each row of `rows`, a query prepared on another database with its
    // parameters bound: the row's columns bind to this statement's parameters from 1 on, with the values
    // a recordset would read and a bind would write, and without building them (a copy of rows between
    // files). Returns the rows run.
    long long runForEach(Statement& rows);
    long long lastInsertRowid() const;
    // A query read forward, one row at a time, for one pass over more rows than a snapshot should
    // hold: steps to the next row and reads it as a snapshot reads its rows (by the columns'
    // declared types); false after the last row, the query then put to rest (its lock let go) and
    // started again by the next call. The row stays valid until the next step, bind or run.
    bool next();
    const std::vector<Variant>& row() const;
    // The same forward read without the row made (row() is not read then): steps as next does,
    // and the row's columns are read one at a time, each as next reads it.
    bool step();
    Variant column(int index) const;
    // The same into `into`, whose text room serves again (a pass that reads into the same values).
    void columnInto(int index, Variant& into) const;
    long long columnLong(int index) const;  // an integer column (a rowid) as stored
    // Columns as stored, without Variants made, for a pass over many rows that compares or
    // converts them itself: each one's storage class, and its bytes (valid until the next step)
    // or its number.
    enum class Stored : unsigned char { Integer = 1, Real, Text, Blob, Null };  // SQLite's own codes
    struct StoredValue {
        Stored type = Stored::Null;
        std::string_view bytes;  // Text, Blob
        double number = 0;       // Integer, Real
    };
    // Columns first to first + n - 1 into out.
    void stored(int first, int n, StoredValue* out) const;

private:
    friend class Database;
    struct Rows;
    void ready();
    void judgeAgain();
    std::shared_ptr<Connection> c_;
    std::string sql_;
    sqlite3_stmt* st_ = nullptr;
    bool stepped_ = false;
    bool readOnly_ = false;
    bool addsRowsOnly_ = false;
    std::string letsGo_;       // what it lets go of ("" nothing): refused outside a caller's transaction
    bool letsGoOfFile_ = false;  // another file's: refused at all without a LettingGo
    unsigned long long schemaChanges_ = 0;  // the process's count of schema changes when it was judged
    std::unique_ptr<Rows> rows_;  // the columns and the current row of a query read by next()
};

// A scratch folder holds private copies that their owner flushes to the disk once, before they
// take their place (core::FileWorkSet): databases written there skip the flushes of every commit,
// since a crash discards the folder anyway. Registered while the folder is in use.
void addScratchFolder(const std::string& folder);
void removeScratchFolder(const std::string& folder);

// For the build's tools that make the shipped base data: each database made from now on takes an
// identity worked out of `seed` and how many it made before instead of a random one, so that two
// builds of one source give the same files. The program itself never calls it: its files'
// identities stay random, one per file made.
void setBuildIdentitySeed(const std::string& seed);

// A copy the program makes to be a file of its own (a valuation file's settings from the template,
// a valuation folder copied to another row, the base data installed, the build's files made from
// one empty file) is given an identity of its own here before it takes its name, so that no
// batch's record of the file it was copied from, nor of another copy, takes it for theirs. A
// backup, a restore or a file the user puts back in its place is that file and keeps its identity:
// never called for them. Nothing is flushed (the caller flushes the copy as it takes its name).
// False when `path` holds no database this program writes (another program's file, one of another
// password, a damaged one): it is left as it is. DaoError when the file cannot be written.
bool giveOwnIdentity(const std::string& path);
// The same as a change of a replacement's copy (shell::Replacement::copy): "" once given, or why not.
std::string ownIdentityChange(const std::string& work);
// A copy of the database `source` made a file of its own at `target`, which must not be there:
// copied beside it, given its own identity, flushed and named only then. 0, or errno with the reason
// in *why (the target as it was).
int copyAsOwnFile(const std::string& source, const std::string& target, std::string* why = nullptr);

// Closes the idle connections that closed databases leave for quick reopening (before a folder
// is removed or files are swapped by outside means; our own swaps are detected by themselves).
void releaseIdleConnections();

// Asked at every commit of a writing connection, with the database's path as the engine reached it
// (links of the user's resolved, so the file's own folder): a non-empty text (a
// Japanese reason) refuses the commit, which is rolled back and ends in DaoError 3218 carrying that
// text. A commit into a file that was replaced since it was opened (swapped by a file-wide tool) is
// refused the same way, so no acknowledged write lands in a file that is no longer there.
using WriteGuard = std::string (*)(const std::string& path);
void setWriteGuard(WriteGuard guard);

// Several files read under one lock each: while a ReadScope lives on this thread, each file opened
// (not exclusively) keeps one connection in a read transaction from its first open to the scope's end;
// its later opens in the scope take that connection at once and its statements take no lock of their
// own. A write through such a connection, or a writer of this thread that the lock stops, ends that
// file's read first, so writes commit as they would outside a scope. Other programs' writes to the
// files wait for the scope's end: keep it to reads of a moment, never across a wait for the user.
// Recordsets of a database closed inside the scope stay readable until the scope ends. Scopes nest
// (the outermost one ends the reads).
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    // Ends the reads of this thread's scope that have held their lock longer than maxHeldMs; their
    // files take new locks at their next open in the scope (a long run renews its locks as it goes).
    static void renew(int maxHeldMs);
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

// The text SQLite makes of a stored real where it is read as a text (by a text column of a union,
// by CAST(x AS TEXT)): "23.0", "0.1", "1.0e+20". A reader given the real itself writes what such a
// read would have given.
std::string realText(double value);

// A read of a whole file through several queries side by side (a listing of every case, its main
// rows and value rows at once): while one lives, the database's connection keeps up to 64 MB of the
// file's pages in memory instead of SQLite's 2 MB, so the index pages that every case's lookup
// comes back to are not pushed out by the rows streaming past. The connection's own cache is back
// when it ends (a write batch's larger one is left alone).
class WideCache {
public:
    explicit WideCache(Database& db);
    ~WideCache();
    WideCache(const WideCache&) = delete;
    WideCache& operator=(const WideCache&) = delete;

private:
    std::shared_ptr<Connection> c_;
};

// Many saves in a row under one transaction per file: while a WriteBatch lives on this thread, a file
// written through a connection of this thread (not exclusively) keeps that connection and one open
// transaction from its first write to the batch's commit, so the saves pay no commit and disk flush
// each. Every later open of the file on this thread takes that connection (a read-only open too: it
// reads what the batch wrote), and a caller's transaction on it nests in the batch: its rollback undoes
// its own writes alone, the writes before it stay (while it has only added rows, by deleting them;
// from its first other change on, by a savepoint). commit() commits every file now,
// checked as any commit is (the write guard, a file replaced since it was opened), and throws the
// failures (DaoError, naming each file) once every file was tried; the batch goes on, later writes
// starting fresh transactions. Until then other programs' writers wait and their readers see the files
// as before the batch: commit before any wait for the user (commitWriteBatch), and call commit() before
// telling the user the work is saved. A writer or an exclusive opener of this thread on another
// connection, or an open finding the file replaced, ends that file's part first (committed then).
// Batches nest: the outermost one commits at its end, quietly (an exception passing is what the caller
// reports); commit() of any of them commits everything held.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    void commit();
};
// The commit of this thread's batch (nothing outside one). Writes held for several files commit
// together: a commit that fails in one file puts the files committed before it back to their state
// before the batch and gives up the rest, and a program killed in the middle leaves a record that
// the next open of a file of the folder (or the next start, recoverInterruptedCommits) plays back,
// so a batch lands in all its files or in none. Other programs' commits into the files wait for it.
void commitWriteBatch();
// Whether a WriteBatch lives on this thread (a save that must commit by itself makes its own).
bool writeBatchActive() noexcept;

// One unit of saves inside this thread's WriteBatch that spans several files (a case and its
// companion files): what it writes lands together. Without keep() (an exception passing through,
// a case that failed) its end takes back what the unit wrote in every file, while the batch's
// writes from before the unit stay. A transaction begun inside the unit joins the batch at once.
// Outside a batch, and inside another unit, it does nothing.
class BatchUnit {
public:
    BatchUnit();
    ~BatchUnit();
    BatchUnit(const BatchUnit&) = delete;
    BatchUnit& operator=(const BatchUnit&) = delete;
    void keep();
};

// Plays back the unfinished commits of several files that programs which died left in `folder`
// (each file back to its state before that commit). Returns how many were put back.
int recoverInterruptedCommits(const std::string& folder);
// Why a file-wide tool (which copies or swaps the files) cannot run over `folder` now: a commit of
// several files whose record lies there is unfinished (another program's, or one that died and is
// not this user's to put back), naming whose it is; "" when none is. This user's own records of
// programs that died are put back first.
std::string unfinishedCommitsRefusal(const std::string& folder);

// Holds a database's write lock (others read, nobody else commits) from construction to
// destruction; DaoError 3218 naming the file when another writer keeps it past the wait.
class WriteHold {
public:
    explicit WriteHold(const std::string& path, int waitMs = 5000);
    ~WriteHold();
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

private:
    std::shared_ptr<Connection> c_;
};

// True when the file starts as a plain (unencrypted) SQLite database.
bool isPlainDatabaseFile(const std::string& path);

// Copies a whole database into a new file (fresh pages, no free space), keeping its encryption
// state. The target must not exist (3204).
void compactDatabase(const std::string& from, const std::string& to);

}  // namespace dao
