// Private to the database layer: the SQLite connection and the table descriptions read from it.
#pragma once

#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/dao/schema.h"
#include "platform/dao/variant.h"
#include "platform/shell/found_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dao {

struct FieldMeta {
    FieldDef def;
    std::string folded;
    bool untyped = false;  // column without a declared type: read by storage class
};

// The columns of a query's rows as its readers take them, with the declared types they came of.
struct ResultColumns {
    std::vector<FieldMeta> fields;
    std::vector<std::optional<std::string>> decls;
};

struct IndexMeta {
    IndexDef def;
    std::string sqlName;
    std::vector<int> columns;     // positions in TableMeta::fields
    std::vector<bool> descending;
};

struct TableMeta {
    std::string name;
    std::vector<FieldMeta> fields;
    std::vector<IndexMeta> indexes;
    std::string selectList;  // quoted column list in field order
    // The SQL of each form of Seek made so far (by index and form): made once for the connection.
    mutable std::unordered_map<std::string, std::string> seekSql;
    int fieldIndex(std::string_view name) const;
    const IndexMeta* index(std::string_view name) const;
};

std::string quoteId(std::string_view name);
// SQL index name of a per-table index name.
std::string sqlIndexName(const std::string& table, const IndexDef& def);
// The column definition (type, collation, constraints) of a field.
std::string columnSql(const FieldDef& f);
std::string createTableSql(const TableDef& def);
std::string createIndexSql(const std::string& table, const IndexDef& def);
std::vector<std::string> counterTriggerSql(const std::string& table, const FieldDef& f);
// Declared type -> field type and size.
bool parseDeclType(const std::string& decl, FieldDef& f);

// A field value converted to what the column stores; raises 3421/3349/3163/3315/3314 as Jet did.
Variant toStorage(const FieldMeta& f, const Variant& v, bool checkContent = true);
// Column `col` of the current statement row, read as the field's type.
Variant readColumn(sqlite3_stmt* st, int col, const FieldMeta* f);
// The same into a value that may keep its text's room.
void readColumnInto(sqlite3_stmt* st, int col, const FieldMeta* f, Variant& out);
void bindVariant(sqlite3_stmt* st, int index, const Variant& v);
void bindAll(sqlite3_stmt* st, const std::vector<Variant>& params);
size_t utf8Length(std::string_view s);

// Maps SQLite's result to a DaoError with Jet's number and throws it.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context = {});
// Rolls back a hot rollback journal beside the file (a writer killed mid-transaction), where the
// file can be written; nothing otherwise.
// `file`: where given, the file it must be (a commit record's file played back): no other is read.
void rollBackHotJournal(const std::string& path, const std::string* keySpec, const struct stat* file = nullptr);
// A handle of its own on the file at `path` (where given, only the very file `file`), keyed where
// the file is not plain, that waits for locks as a save does; null when it cannot be opened so.
sqlite3* openHandleOf(const std::string& path, const struct stat* file, const std::string* keySpec);
// Puts the engine's file layer in force that refuses a journal an encrypted file cannot have
// (journal_guard.cpp); once, before the first file is opened.
void installJournalGuard();
// A database is reached only through links of the user's or the system's: a link another member
// put under its name (or a folder's on the way) would have the user's program write into a file of
// their choosing. Throws (3049, naming the file and the link; noted as refused) when one is on the way.
void refuseForeignLink(const std::string& path);
// The first `n` bytes of the file (zeros past its end) and its size: through the engine's own open
// file where this process has it open, so that none of its locks on it ends. False when unreadable.
bool readDatabaseHead(const std::string& path, void* head, int n, long long* size = nullptr);
// The error of a file whose journal the guard refused during this thread's last engine call: in a
// shared folder whose locks do not reach another member there, that refusal (the journal may be
// the member's save under way), else the journal's.
std::optional<DaoError> refusedJournalError(const std::string& file);
// Forgets such a refusal where the call that met it says nothing (a look or a wait of its own).
void forgetRefusedJournal();
// The error of a database the engine's last open on this thread did not get from the file layer
// (a link of another user's on the way, not a regular file), naming `path`; once.
std::optional<DaoError> refusedOpenError(const std::string& path);
// The error of a write lock the file layer refused this thread's engine (whose result was `rc`): a
// shared folder whose locks do not reach another member who uses it (shell::sharedLocksRefusal); once.
std::optional<DaoError> refusedShareError(int rc);
// Throws that refusal (3218, saying why) for a database about to be made at `path` where it applies.
void refuseWhereLocksDoNotReach(const std::string& path);
// The file layer's answer to this file control: the status of the file it reached for the engine.
inline constexpr int kReachedFileControl = 0x4d52564e;
// The file a connection's engine has open ("main"): the very file its open reached.
bool engineFile(sqlite3* db, struct stat& st);
// The first `n` bytes of that file (zeros past its end) and its size, read through the engine's file.
bool engineHead(sqlite3* db, void* head, int n, long long* size = nullptr);
// Gives the rollback journal the engine has open for a connection's file ("main") the second name
// `name` in the folder open as `folderFd`: that very journal, never what lies under its name. 0,
// ENOENT when the engine has none open (nothing written to the file's pages yet), or errno.
int linkEngineJournal(sqlite3* db, int folderFd, const std::string& name);
// While it lives, a rollback journal this thread's engine opens must be that file: any other under
// the journal's name is refused (a commit record's journal being played back).
class ExpectedJournal {
public:
    ExpectedJournal(dev_t dev, ino_t ino);
    ~ExpectedJournal();
    ExpectedJournal(const ExpectedJournal&) = delete;
    ExpectedJournal& operator=(const ExpectedJournal&) = delete;
};
// While it lives, the commit of `db` on this thread, once the commit hook let it through, runs
// `before` just before the engine deletes its rollback journal: the point its pages are all in the
// file, after which a kill leaves it committed. Once at most.
class BeforeJournalGoes {
public:
    BeforeJournalGoes(sqlite3* db, std::function<void()> before);
    ~BeforeJournalGoes();
    BeforeJournalGoes(const BeforeJournalGoes&) = delete;
    BeforeJournalGoes& operator=(const BeforeJournalGoes&) = delete;
    // The commit hook let the commit of `db` through.
    static void letThrough(sqlite3* db) noexcept;
};
// Tells the file layer the identity written inside a connection's file, by which the records of
// unfinished batches of other members hold it: a write they hold is refused as it would take the
// file's write lock (SQLITE_BUSY, waited for by nobody: writeRefusedAsHeld()), and
// heldWriteRefusal() (once) says why.
void noteIdentity(sqlite3* db, const std::string& identity);
std::optional<std::string> heldWriteRefusal();
bool writeRefusedAsHeld();
// This thread plays a record of its user's back (its writes are the record's own).
bool playingBackHere();
// While a file's batch of several files commits, each write of the file's first page is noted in
// the batch's record before it reaches the file (the heads file open as `fd`, the lines naming the
// journal `undo`): so the record knows the file as that batch left it at any kill. `fd` -1: no more.
void watchHeads(sqlite3* db, int fd, const std::string& undo);

// A journal's numbers are written most significant byte first.
inline unsigned bigEndian32(const unsigned char* b) {
    return (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | unsigned(b[3]);
}
// The mark a rollback journal's headers begin with once its transaction is to be played back.
inline constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// What a rollback journal lying beside a file is to the records of batches of several files in the
// file's folder (commit_record.cpp). A batch's journal is played only into the file it was written
// for: the file whose first page is one the batch left there (as the batch found it, as its commit
// wrote it, or as the journal gives it back), whoever opens it.
enum class BatchJournal {
    None,     // no batch's journal (one file's save's, or one a record cannot tell of)
    Fits,     // a batch's journal, and the file is the one it was written for
    Misfits,  // a batch's journal, and another file lies under the name now: never played into it
    Running,  // a batch's journal whose program still runs
};
struct BatchJournalLook {
    BatchJournal kind = BatchJournal::None;
    bool unreadable = false;  // Misfits: a file this user may not read
    bool earlier = false;     // Misfits: by an earlier version's record, which keeps no first pages
};
// The file's first `n` bytes as they stand; false when they cannot be read (errno tells why).
using HeadReader = std::function<bool(int n, std::string& out)>;
// `journal`: the journal's whole path (the engine's name of it, or the one the record's owner found),
// `st` what lies there.
BatchJournalLook lookAtBatchJournal(const std::string& journal, const struct stat& st, const HeadReader& readHead);
// The identity and the batch's mark written inside `file`, read as the file stands (`journal`
// beside it left unseen, never played); nullopt where the file does not read so (a commit cut off
// half way leaves pages that do not fit together).
std::optional<std::pair<std::string, std::string>> markOfFileBeside(const std::string& file, const std::string& journal);
// A batch's journal found not to fit its file goes from beside the file (the record keeps it), so
// that no engine finds it there again: only that very journal, never another put under its name
// meanwhile. False when it could not be taken away.
bool setAsideJournal(const std::string& journal, const struct stat& st);
// Why a file was left as another put it over a batch's file (for shell::noteUntrustedFile).
std::string leftAfterBatchWhy(bool unreadable);
// Why a file was left as it stands beside the journal of an earlier version's unfinished batch.
std::string leftAfterEarlierBatchWhy();
// The file's first page as a rollback journal open as `fd` gives it back (the page as it was before
// the journal's transaction); "" where it holds none.
std::string journalsFirstPage(int fd);
// The digest by which a batch's record knows a file's first page.
std::string headDigest(const void* bytes, std::size_t n);
// The line of a batch's heads file that keeps the first page `bytes` of the file whose journal is
// `undo`: its size, its digest and its sectors' digests.
std::string headsLine(const std::string& undo, const void* bytes, std::size_t n);

// A save into one file keeps in its journal's first header (past the header's own fields, in the
// header's first 512 bytes) the first page the save found the file with and the one its commit
// wrote, each in a slot of its own, so that the journal is played only into the file it was written
// for: the slot's offset, where the slots end, and a slot's bytes for `page` (`written`: as the
// commit wrote it).
std::size_t saveHeadSlot(bool written);
std::size_t saveHeadsEnd();
std::string saveHeadEntry(bool written, const void* page, std::size_t n);
// Whether the file beside a journal holds a first page its save left it with, by the slots of the
// journal's first header `header` (as holdsWhatTheBatchLeft decides for a batch): nullopt where
// the journal keeps none (a journal of an earlier version, or of a save cut off before it kept one).
std::optional<bool> fitsSaveHeads(const std::string& header, const std::string& given, const HeadReader& readHead, bool& unreadable);

// Why the commit hook of this thread last refused a commit.
std::string& commitRefusal();
// The last failed write of this thread (a full disk, a file that may not be written, an I/O error):
// a transaction SQLite ended after it is reported with this cause.
std::optional<DaoError>& lastStorageFailure();

// Every database carries an identity written inside it when it is made (or by the first batch that
// writes it), by which a commit record knows the file whatever path, inode or mount it is reached
// by: the default of a column of a hidden table, so that the open's first read of the schema finds
// it and table listings leave it out.
inline constexpr const char* kIdentityQuery = "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '~merovin'";
// The mark of the last batch of several files that wrote the file (in that batch's transaction).
inline constexpr const char* kBatchMarkQuery = "SELECT batch FROM \"~merovin\" WHERE rowid = 1";
inline constexpr const char* kBatchMarkWrite = "INSERT OR REPLACE INTO \"~merovin\"(rowid, batch) VALUES (1, ?)";
std::string newIdentity();  // 32 random hex digits
std::string newFileIdentity();  // a new file's: random, or worked out of the build's seed
std::string identityTableSql(const std::string& identity);
// The identity a definition of the hidden table gives ("" when it gives none).
std::string identityOfTableSql(const std::string& sql);
// What a statement lets go of ("" for nothing): a table of the file dropped or emptied, or another
// file written (attached, vacuumed into).
struct LetsGo {
    std::string what;
    bool otherFile = false;
};
struct Connection;
// Counts the changes of a schema made through any connection of the process.
extern std::atomic<unsigned long long> schemaChangesMade;
// The identity of a connection's file, given it now (in its open transaction) when it has none.
std::string giveIdentity(Connection& c);

struct Connection : std::enable_shared_from_this<Connection> {
    sqlite3* db = nullptr;
    std::string path;
    bool readOnly = false;
    bool exclusive = false;
    bool encrypted = false;
    bool verifySchema = false;   // a transaction was rolled back: compare schema_version before trusting metaCache
    int schemaVersion = -1;
    // The count of the process's changes of a schema (schemaChangesMade) its kept statements were
    // judged under: after another, through any handle, they are judged again (a trigger made since
    // may have one empty a table, and the engine would make it again unjudged).
    unsigned long long schemaChanges = 0;
    unsigned long long dev = 0, ino = 0;
    std::string identity;  // the one written inside the file as it was opened ("" none)
    long long idleSize = -1, idleMtimeNs = -1, idleCtimeNs = -1;  // the file as it stood when the connection went idle
    std::string keySpec;
    bool inTransaction = false;
    int transactionDepth = 0;  // beginTrans calls not yet committed or rolled back
    bool scopeRead = false;    // held by this thread's ReadScope, in its read transaction
    bool stampCurrent = false; // in a scope's read since its idle stamp was found true: no write since
    long long readSinceNs = 0; // when the scope's read began (steady clock)
    bool batchWrite = false;   // held by this thread's WriteBatch, its writes in the batch's open transaction
    // Never held by a batch: a private copy in a scratch folder (swapped into place by its owner), or
    // a file being created, until its creator closes it (it may rename the file into place).
    bool noBatch = false;
    bool creating = false;
    int changesAtBegin = 0;    // sqlite3_total_changes when the caller's outermost transaction began
    // A caller's transaction in a batch that only adds rows is undone by deleting the rows it added
    // (logged by rowid) rather than kept by a savepoint: the savepoint's page copies, encrypted, cost
    // more than the saves. Its first other change opens the savepoint "batchcase" (at escalatedAt in
    // the log), inside which later transactions are savepoints again.
    struct BatchLevel {
        std::size_t logPos;
        bool savepoint;
    };
    std::vector<BatchLevel> batchLevels;
    std::vector<std::pair<int, long long>> addedRows;  // (index in addedTables, rowid)
    std::vector<std::string> addedTables;
    long long escalatedAt = -1;
    unsigned unitEpoch = 0;    // the BatchUnit whose level is the bottom one (0: none)
    // In a batch: the saves begun in its open transaction (what a loss of another file's takes
    // back), and how its loss was said already: 1 as this file's failure, 2 as taken back for
    // another file's (its caller's levels still open, they find the transaction gone).
    int batchSaves = 0;
    int batchLossSaid = 0;
    int rowLogSchema = -2;     // schemaVersion for which rowLogAllowed was found
    bool rowLogAllowed = false;
    bool undoing = false;
    int handles = 0;           // Database objects open on it (a ReadScope shares one among them)
    int busyMs = 0;            // how long a statement waits for a lock another connection holds
    std::vector<Recordset::Impl*> recordsets;
    std::unordered_map<std::string, std::shared_ptr<const TableMeta>> metaCache;  // by folded name
    std::vector<std::string> tableList;
    std::vector<std::string> ownTableList;  // the program's own ("~merovin …"), read with tableList
    bool tableListValid = false;

    ~Connection() { close(); }
    void close() noexcept;
    void ensureOpen() const;
    void exec(const std::string& sql);
    // `letsGo`, when given, is told what the statement lets go of.
    sqlite3_stmt* prepare(const std::string& sql, LetsGo* letsGo = nullptr);
    // Statements kept prepared while the connection lives (idle in the pool as well), keyed by their
    // SQL text, so the open-for-one-operation pattern does not parse the same SELECT, Seek or INSERT
    // again and again. A statement is taken out while in use (an open recordset keeps its own) and put
    // back reset, its bindings cleared; the least recently used goes when more than kKeptQueries wait.
    static constexpr std::size_t kKeptQueries = 64;
    std::list<std::pair<std::string, sqlite3_stmt*>> queryLru;  // most recently put back first
    std::unordered_map<std::string, std::list<std::pair<std::string, sqlite3_stmt*>>::iterator> queryCache;
    sqlite3_stmt* findQuery(const std::string& sql) noexcept;  // taken out of the cache, or null
    // Cached or prepared now; the cache holds no statement that lets go (`letsGo` left empty for one).
    sqlite3_stmt* takeQuery(const std::string& sql, LetsGo* letsGo = nullptr);
    void catchUpSchema() noexcept;  // after a change of the schema through another handle
    void putBackQuery(const std::string& sql, sqlite3_stmt* st) noexcept;
    void dropQueries() noexcept;
    // The columns of each query read here, by its SQL: every run of a query shares them (a
    // "SELECT *" of a wide table has a hundred), made again when the statement's columns are no
    // longer those (its table changed since).
    std::unordered_map<std::string, std::shared_ptr<const ResultColumns>> resultColumns;
    void invalidateSchema();
    void checkSchema();  // drops the cached schema when the file's schema_version moved
    void dataChanged();  // rows changed behind recordsets' backs
    const std::vector<std::string>& tables();
    const std::vector<std::string>& ownTables();
    // The schema versions of the main and temporary databases as one figure, for telling whether a
    // statement changed the schema (-1 when they cannot be read).
    long long schemaStamp();
    std::string resolveTable(const std::string& name);  // 3078 when missing
    std::shared_ptr<const TableMeta> meta(const std::string& name);
};

// The engine's account of each statement prepared on the connection (its authorizer).
void watchActions(sqlite3* db);
// sqlite3_prepare_v2, telling what the statement prepared lets go of.
LetsGo judgedPrepare(sqlite3* db, const char* sql, int n, sqlite3_stmt** st, const char** tail, int* rc);
// Refuses (DaoError) a statement that lets go outside a caller's transaction (or of another file at
// all) while no LettingGo lives on this thread.
void refuseLettingGo(const Connection& c, const LetsGo& go);

// Statement holder that finalizes.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    Stmt() = default;
    explicit Stmt(sqlite3_stmt* s) : st(s) {}
    Stmt(Stmt&& o) noexcept : st(o.st) { o.st = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept { std::swap(st, o.st); return *this; }
    ~Stmt() { if (st) sqlite3_finalize(st); }
    operator sqlite3_stmt*() const { return st; }
};

bool isPlainDatabaseFile(const std::string& path);

// Registers the JAPANESE collation and the VBLIKE and VAL functions on a connection.
void registerExtensions(sqlite3* db);

// The wait for locks of other connections (as sqlite3_busy_timeout); a lock this thread's ReadScope
// holds on the same file through another connection is given up first.
void setBusyWait(Connection& c, int ms);

// ReadScope: whether one is active on this thread; the connection it holds for a file; a connection
// taken into it (its read transaction begun); a connection's read ended before it writes.
bool readScopeActive() noexcept;
std::shared_ptr<Connection> scopedConnection(const std::string& path, bool readOnly) noexcept;
// `begun`: its read transaction is open already (takePooled with holdRead).
void holdInScope(const std::shared_ptr<Connection>& c, bool begun = false) noexcept;
void endScopeRead(Connection& c) noexcept;
inline void beforeWrite(Connection& c) noexcept {
    if (c.scopeRead) endScopeRead(c);
}

// WriteBatch: whether one is active on this thread; the connection it holds for a path (nothing when
// the file at the path is no longer the one held: that one is committed, its refusal kept for the
// batch's commit); the files' batches given up for a writer or an exclusive opener of this thread.
bool writeBatchActive() noexcept;
std::shared_ptr<Connection> batchedConnection(const std::string& path) noexcept;
bool releaseBatchWrites(const std::string& path, const Connection* except) noexcept;
// Before a statement that changes rows or the schema: a scope's read ends; in a batch the connection
// outside a transaction joins it (a lost transaction of the batch is noted and begun again).
void joinBatch(Connection& c) noexcept;
// Before a change other than adding rows inside a caller's transaction of a batch whose changes so
// far are logged rows: the savepoint that keeps the rest.
void openBatchSavepoint(Connection& c);
// `addsRowsOnly`: the statement adds rows and changes nothing else (a plain INSERT).
// Inside a BatchUnit: a batched connection outside a caller's transaction gets the unit's level
// first, below the levels of its callers (see BatchUnit).
bool batchUnitActive() noexcept;
void enterBatchUnit(Connection& c);
inline void beforeDataWrite(Connection& c, bool addsRowsOnly = false) {
    beforeWrite(c);
    if (c.batchWrite || (c.transactionDepth == 0 && writeBatchActive())) joinBatch(c);
    if (c.batchWrite && batchUnitActive()) enterBatchUnit(c);
    if (c.batchWrite && c.transactionDepth == 0) ++c.batchSaves;  // a save of its own
    if (!addsRowsOnly && c.batchWrite && c.escalatedAt < 0 && !c.batchLevels.empty() && !c.batchLevels.back().savepoint)
        openBatchSavepoint(c);
}
// Caller transactions on a batched connection: begin (a savepoint, or a logged level when the file's
// rows can be undone by rowid), commit and roll back one level.
void beginBatchLevel(Connection& c);
void commitBatchLevel(Connection& c);
void rollbackBatchLevel(Connection& c);
// Forgets the levels and the log (the transaction ended under them).
void forgetBatchLevels(Connection& c) noexcept;
// The caller's outermost transaction ends with rows changed while a batch is active: its writes stay
// in the open transaction, which the batch takes over; false when it commits as usual.
bool joinBatchOnCommit(Connection& c) noexcept;
// The batch's transaction of a connection is gone (SQLite ended it after an I/O error): noted for
// the batch's commit, and begun again while the batch lasts. Every other file's part of the batch
// is taken back with it before anything is said, so that no save of the batch stands in one file
// and not in another: what that took back, in words for the failure's message ("" nothing).
std::string noteBatchLost(Connection& c) noexcept;
// What the failure of a batched connection whose transaction is gone says: its own cause, or that
// it was taken back for another file's failure.
DaoError batchLossError(const Connection& c);
// The commit of a batch's writes to several files, all or nothing (commit_record.cpp): the files'
// journals kept under second names and listed before the first file commits.
class CommitRecord {
public:
    // A file of the batch as its record names it: by what it holds, found in its folder by its name.
    struct File {
        std::string undo;      // the journal's second name in the record
        std::string leaf;      // its name in its folder
        std::string identity;  // the identity written inside it
        std::string state;     // its first page as the batch's commit left it (once committed)
        Connection* c = nullptr;
        std::size_t part = 0;  // the record it lies in (of a batch over several folders)
    };
    // For the connections of `files` (two or more, each in an open transaction of this thread): the
    // record, the batch's mark written into each file. nullopt with `refused` left empty where the
    // disk gives no file a second name (the files commit one by one there); with why (a Japanese
    // text) where the record cannot be kept: then the batch is not to commit at all.
    static std::optional<CommitRecord> begin(const std::vector<Connection*>& files, std::optional<DaoError>& refused);
    CommitRecord(CommitRecord&& o) noexcept;
    CommitRecord& operator=(CommitRecord&&) = delete;
    ~CommitRecord();
    // A listed file's commit is whole on the disk and its journal about to go: its state is kept
    // first, so that no kill finds it committed and its state not kept.
    void keepState(Connection& c) noexcept;
    // A listed file committed: its state is kept (where it was not), and its journal is the
    // record's alone from now on.
    void committed(Connection& c) noexcept;
    // A listed file committed before another one failed goes back to its state before the batch.
    bool takeBack(Connection& c) noexcept;
    // Every file committed: the record goes, and with it the way back.
    void done() noexcept;
    // The batch failed and `held` (committed files) could not be put back: the record stays for
    // the next open of a file of its folder to put them back, as one of a program that ended, and
    // holds them until then; what it kept of the other files goes.
    void leave(const std::vector<Connection*>& held) noexcept;

private:
    // The record in one folder of the batch (the first file's first).
    struct Part {
        shell::FoundFolder records;  // the folder's records
        std::string folder;
        bool shared = false;
        shell::FoundFolder record;   // the record's own folder
        int fd = -1;                 // its descriptor
        int lockFd = -1;
        int headsFd = -1;            // its heads file, open to add to
    };
    CommitRecord() = default;
    void abandon() noexcept;
    void unwatch() noexcept;  // no more writes of the files are the batch's
    std::string name_;
    std::string batch_;  // the mark the batch writes into its files
    std::vector<Part> parts_;
    std::vector<File> files_;
};
// An unfinished commit of several files of another program (or of one that died before its files
// were put back) that lists a file: no commit may land on it meanwhile.
struct UnfinishedCommit {
    std::string owner;  // the record's owner as the file system has it
    std::string host;   // what the record's name says: its computer and process
    long pid = 0;
    bool running = false;  // its program still runs
};
// The records of `folder` (the one the file lies in) that hold the file named `leaf` there whose
// identity is `identity` ("": a file that had none when it was opened, which a batch may have
// given it since). `file`: the file itself, for the records of older programs.
std::optional<UnfinishedCommit> unfinishedCommitOf(const std::string& folder, const std::string& leaf,
                                                   const std::string& identity, const struct stat& file);
// Why a commit into a file such a commit lists is refused (or a file-wide tool over its folder),
// naming whose it is.
std::string unfinishedCommitRefusal(const UnfinishedCommit& u, bool tool = false);

// A connection left holding a batch's writes when the batch ended inside a caller's transaction
// commits them when that transaction ends (DaoError when refused).
void settleBatch(Connection& c);

// Idle connections kept after close, so the next open of the same file costs no SQLite open.
// `holdRead`: the connection comes back in a read transaction that its check began (for a ReadScope).
std::shared_ptr<Connection> takePooled(const std::string& path, bool readOnly, bool holdRead = false);
// `restamp`: the file's size and times are read again (not for a read that found them unchanged and
// held its lock since).
void returnToPool(std::shared_ptr<Connection> c, bool restamp = true);

// Opens the SQLite handle of a path, applying the key (keySpec, else the installation's) when the
// file is not plain. A created file is made exclusively first; `reserved` takes an empty file the
// caller made so (a unique temporary) instead; its commits skip the disk flushes, as in a scratch
// folder (`unflushed`), since the caller flushes the whole file once before it takes its place.
std::shared_ptr<Connection> openConnection(const std::string& path, bool readOnly, bool exclusive, bool create,
                                           bool encryptNew, const std::string* keySpec = nullptr,
                                           bool reserved = false);
std::shared_ptr<Connection> openConnectionOn(const std::string& path, bool readOnly, bool exclusive, bool create,
                                             bool encryptNew, const std::string* keySpec, bool unflushed = false);

}  // namespace dao
