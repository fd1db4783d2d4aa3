// Every creator of the store, in one table: the file it makes, the tables, fields and indexes it
// must hold, whether it is protected and left open, and a round trip of one row through every table.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <map>

#include "core/base/context.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/replacement.h"
#include "platform/dao/names.h"
#include "platform/profile/ini_file.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "store/layouts.h"
#include "store/master_databases.h"
#include "store/page_databases.h"
#include "store/page_numbers.h"
#include "store/title_page.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace store;

namespace {

// One row of the table that EveryLayoutIsCreatedCompleteAndRoundTripsItsValues walks. create gets
// the full path to make; expected is compared with the file found there afterwards, and its
// keepOpen and protect flags say what the creator must do with the handle and the file.
struct CreatorCase {
    std::string file;
    std::function<dao::Database(const std::string&)> create;  // returns the handle the creator gives
    DatabaseLayout expected;
    // May be just the leading names: the test cuts the real list to this length before comparing.
    // An empty list skips that check.
    std::vector<std::string> headFields;  // the first table's field names, in order, as the Parts list them
};

// Fits a creator that is run only for the file it makes into CreatorCase::create. Whatever f's
// creator reports is dropped, and a default-constructed handle stands in for the one the test
// looks at.
dao::Database closed(std::function<void()> f) {
    f();
    return dao::Database();
}

// Turns the fill-by-reference call into a value, so a document's layout can be written straight
// into a table row.
DatabaseLayout doc(const char* name) {
    DatabaseLayout l;
    documentDatabase(name, l);
    return l;
}

// The expected layouts come from the store's layout functions, while most headFields lists are
// typed out here, so the first table's leading names are also held against a source outside those
// functions. A new creator needs a row here to be covered by the round trip.
std::vector<CreatorCase> cases() {
    using namespace SOU_SOUZO;
    std::vector<CreatorCase> c;
    // Adds a row for a page made by name. The inner lambda copies the name pointer because it runs
    // long after page has returned; the names passed are string literals, so the pointer stays
    // valid. v decides the expected layout alone: the creator has to find the same variant from
    // the name.
    auto page = [&](const char* name, PageVariant v, std::vector<std::string> head) {
        c.push_back({std::string(name) + ".MDB",
                     [name](const std::string& p) { return CreatePageDatabase(name, p); },
                     pageDatabase(v), std::move(head)});
    };
    // Variants A and D are each tried under two names. D's first table starts with 標準地番号, where A,
    // B and C have 整理番号 before it.
    page("SO_03", PageVariant::A, {"整理番号", "標準地番号"});
    page("SO_04", PageVariant::B, {"整理番号", "標準地番号", "算定方法"});
    page("SO_19", PageVariant::C, {"整理番号", "標準地番号", "算定方法", "地域条件１", "地域内容１", "地域その他内容１"});
    page("SO_H1", PageVariant::D, {"標準地番号"});
    page("SO_TOOL_01", PageVariant::D, {"標準地番号"});
    page("SO_39", PageVariant::A, {"整理番号", "標準地番号"});
    c.push_back({"SO_01.MDB", [](const std::string& p) { return CreateSO01Database(p); }, titlePageDatabase(),
                 {"頁番号", "タイトル", "価格和暦", "利害関係", "利害内容", "提出和暦", "担当部署1", "担当部署2", "発行番号",
                  "発行和暦", "所在地１", "所在地２", "名称１", "名称２", "電話番号", "ＦＡＸ", "評価員番号", "不動産鑑定士",
                  "評価員名", "番号", "価格の種類との関係チェック", "価格の種類との関係", "評価条件1チェック", "評価条件1",
                  "評価条件2チェック", "評価条件2"}});
    c.push_back({"SO_02.MDB", [](const std::string& p) { return CreateSO02Database(p); }, registryDatabase(),
                 {"整理番号", "標準地番号", "宅地区分", "借地権", "利害関係"}});
    for (const char* d : {"SO_OPT_01", "SO_OPT_02", "SO_OPT_022", "SO_OPT_03", "SO_OPT_04", "SO_OPT_11", "SO_OPT_13"}) {
        // 頁番号 is put first by hand and the other names follow in layout order, which makes the
        // test insist that it leads the table. Had a layout X, 頁番号, Y, the list here would be 頁番号,
        // X, Y and the comparison would fail.
        std::vector<std::string> head{"頁番号"};
        const DatabaseLayout layout = doc(d);
        for (const auto& f : layout.tables[0].fields)
            if (f.name != "頁番号") head.push_back(f.name);
        // d is copied into the lambda because the loop variable is gone when the creator runs; it
        // points at a string literal, which lives on.
        c.push_back({std::string(d) + ".MDB", [d](const std::string& p) { return CreateDocumentDatabase(d, p); },
                     doc(d), head});
    }
    c.push_back({"SO_OPT_11_H.MDB", [](const std::string& p) { return closed([&] { CreateOpt11HDatabase(p); }); },
                 doc("SO_OPT_11_H"),
                 {"標準地番号", "用途区域", "比準表名", "本年意見価格", "比準する価格", "街路条件", "交通条件", "環境条件",
                  "行政条件", "その他条件", "場所的修正", "場所的修正比準", "意見価格", "目標格差", "行番号"}});
    c.push_back({"SO_SET01.MDB", [](const std::string& p) { return CreateSettingsDatabase(p); }, settingsDatabase(),
                 {"頁番号", "値番号", "値"}});
    // l is refilled for several of the rows below. push_back stores a copy, so a later refill
    // leaves earlier rows alone, but a layout function has to replace what l held and not add to
    // it.
    DatabaseLayout l;
    fileListDatabase("SO_FILE", l);
    c.push_back({"SO_FILE.MDB", [](const std::string& p) { return closed([&] { CreateFileListDatabase("SO_FILE", p); }); },
                 l, {"行番号", "タイトル", "和暦", "年"}});
    fileListDatabase("SO_MENU1", l);
    c.push_back({"SO_MENU1.MDB",
                 [](const std::string& p) { return closed([&] { CreateFileListDatabase("SO_MENU1", p); }); }, l,
                 {"メニュー番号", "入力済み", "カレント", "機能"}});
    // There is no master layout 4; UnknownLayoutsCreateNothing checks that asking for it is
    // refused. These rows give no head fields, so their field order is checked against the layout
    // alone.
    for (int layout : {1, 2, 3, 5, 6}) {
        masterDatabase(layout, l);
        c.push_back({"MST_" + std::to_string(layout) + ".MDB",
                     [layout](const std::string& p) { return closed([&] { KELMAR::CreateMasterDatabase(layout, 10, p); }); },
                     l, {}});
    }
    // The same 20 goes to the layout function and to the creator; with two different values the
    // expected layout would no longer describe the file made. Layout 1 gives the file
    // mst_001_13.MDB.
    for (int layout : {1, 2, 3, 4, 5}) {
        prefectureMasterDatabase(layout, 20, l);
        c.push_back({"mst_00" + std::to_string(layout) + "_13.MDB",
                     [layout](const std::string& p) {
                         return closed([&] { KELMAR::CreatePrefectureMasterDatabase(layout, 20, p); });
                     },
                     l, {}});
    }
    c.push_back({"BUN_001.MDB", [](const std::string& p) { return closed([&] { KELMAR::CreateSentenceDatabase(p); }); },
                 sentenceDatabase(), {"タイトル", "内容", "行番号"}});
    c.push_back({"SO_T01_DENTAKU.MDB", [](const std::string& p) { return closed([&] { KELMAR::CreateCardDatabase(p); }); },
                 cardDatabase(), {"項目", "番号1", "番号2", "番号3", "コントロール名", "インデックス番号", "データ"}});
    c.push_back({"SO_JITEN.MDB",
                 [](const std::string& p) { return closed([&] { CreateTimeAdjustmentDatabase(p); }); },
                 timeAdjustmentDatabase(), {"行", "地域名", "年間", "月率"}});
    c.push_back({"SO_CHIN3.MDB", [](const std::string& p) { return closed([&] { KELMAR::CreateRentTableDatabase(p); }); },
                 rentTableDatabase(), {"行", "地域名", "r", "N", "cm", "dm", "kihon_r"}});
    c.push_back({"SO_TOOL_02.MDB",
                 [](const std::string& p) { return closed([&] { CreateIncomeSummaryDatabase(p); }); },
                 incomeSummaryDatabase(), {"頁番号", "県コード", "所属分科会", "氏名", "区分"}});
    factorBreakdownDatabase("SO_HOSEI", l);
    c.push_back({"SO_HOSEI.MDB",
                 [](const std::string& p) { return closed([&] { CreateFactorBreakdownDatabase("SO_HOSEI", p); }); }, l,
                 {"事例種類", "管理番号", "番号１", "番号２", "行番号", "条件", "要因", "内容"}});
    // The layout function and the file name carry the Qv_ prefix, while the creator is asked for
    // SO_S01_H without it.
    factorBreakdownDatabase("Qv_SO_S01_H", l);
    c.push_back({"Qv_SO_S01_H.MDB",
                 [](const std::string& p) { return closed([&] { CreateFactorBreakdownDatabase("SO_S01_H", p); }); }, l,
                 {"種類", "対象地番号", "対象地番号１", "対象地番号２", "管理番号", "番号１", "番号２", "条件", "要因", "内容",
                  "格差"}});
    c.push_back({"SO_MAP.MDB", [](const std::string& p) { return closed([&] { CreateDrawingDatabase(p); }); },
                 drawingDatabase(), {"事例区分", "管理番号", "管理番号１", "管理番号２", "位置図", "地形図"}});
    // Built directly from its layout through createDatabase, the call
    // AFailurePartWayLeavesNoFileBehind uses too, and not through a named creator.
    c.push_back({"SO_Page.MDB", [](const std::string& p) {
                     return closed([&] { createDatabase(p, pageNumberDatabase()); });
                 },
                 pageNumberDatabase(), {"標準地番号", "様式名", "頁番号"}});
    return c;
}

// Gives the engine's type for a layout's kind. There is no default label, so a compiler that warns
// about unhandled enumerators points here when a kind is added; the return after the switch only
// serves a value outside the enumeration.
dao::DataType daoType(FieldKind k) {
    switch (k) {
    case FieldKind::Text: return dao::DataType::Text;
    case FieldKind::Memo: return dao::DataType::Memo;
    case FieldKind::Integer: return dao::DataType::Integer;
    case FieldKind::Long: return dao::DataType::Long;
    case FieldKind::Double: return dao::DataType::Double;
    }
    return dao::DataType::Double;
}

// A value that fills the field to its size, so the round trip also proves the sizes.
dao::Variant sample(const FieldLayout& f, int salt) {
    switch (f.kind) {
    case FieldKind::Text: {
        // The size counts characters, not bytes: the first is a multi-byte one, the rest are ASCII
        // letters moved on by salt. Size 3 gives 評bc for salt 0 and 評cd for salt 1. At size 1 both
        // salts give 評, so such a field cannot tell the two rows apart.
        std::string s;
        for (int i = 0; i < f.size; ++i) s += (i == 0 ? "評" : std::string(1, static_cast<char>('a' + (i + salt) % 26)));
        return s;
    }
    // Longer than the 255 characters of a page's text field, and the same for both salts, so a
    // memo cannot distinguish the two rows either.
    case FieldKind::Memo: return std::string(3000, 'm') + "理由";
    case FieldKind::Integer: return 30 + salt;
    // Above 32767, so a field wrongly made as a 16-bit Integer could not hold it.
    case FieldKind::Long: return 70000 + salt;
    // 1.25 and 2.25 are exact in binary, so the comparison after the round trip does not hang on
    // rounding.
    case FieldKind::Double: return 1.25 + salt;
    }
    return dao::Null;
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and the same
// file names can be used again without meeting the refusal of existing files.
class StoreCreators : public ::testing::Test {
protected:
    testing_support::TempDir dir;
};

}  // namespace

// Each case is created, let go, reopened from disk and compared with its layout; then two rows per
// table are written and one is sought by key. The reopening matters: what is checked is what
// reached the file, not what the creator's handle remembers.
TEST_F(StoreCreators, EveryLayoutIsCreatedCompleteAndRoundTripsItsValues) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        {
            // The handle lives only in this block, so a creator that leaves its database open has
            // let go of it before the file is examined and opened again below.
            dao::Database handed = c.create(path);
            EXPECT_EQ(handed.isOpen(), c.expected.keepOpen);
        }
        ASSERT_TRUE(fs::is_regular_file(path));
        // A protected file is one that is not recognised as a plain database; the open that
        // follows must still work on it with nothing but the path.
        EXPECT_EQ(dao::isPlainDatabaseFile(path), !c.expected.protect);

        dao::Database db = dao::Database::open(path);
        // Compared as an ordered list, so a missing, extra or misplaced table fails alike.
        std::vector<std::string> expectedTables;
        for (const auto& t : c.expected.tables) expectedTables.push_back(t.name);
        EXPECT_EQ(db.tableNames(), expectedTables);

        db.beginTrans();  // the checks need no disk writes of their own
        for (const auto& t : c.expected.tables) {
            SCOPED_TRACE(t.name);
            const dao::TableInfo info = db.table(t.name);
            // Must stop the test on a mismatch: the loop below uses the layout's positions to
            // index the file's fields, and a shorter list would be read past its end.
            ASSERT_EQ(info.fields.size(), t.fields.size());
            for (std::size_t i = 0; i < t.fields.size(); ++i) {
                EXPECT_EQ(info.fields[i].name, t.fields[i].name);
                EXPECT_EQ(info.fields[i].type, daoType(t.fields[i].kind)) << t.fields[i].name;
                // Size is compared for text alone; the other kinds are settled by their type.
                if (t.fields[i].kind == FieldKind::Text) {
                    EXPECT_EQ(info.fields[i].size, t.fields[i].size);
                }
            }
            for (const auto& want : t.indexes) {
                // Indexes are matched by name, so their order in the file does not matter, but the
                // order of the fields inside an index does, since Seek takes its key values in
                // that order.
                bool found = false;
                for (const auto& have : info.indexes) {
                    if (have.name != want.name) continue;
                    found = true;
                    EXPECT_EQ(have.fields, want.fields);
                    EXPECT_EQ(have.primary, want.primary);
                }
                EXPECT_TRUE(found) << want.name;
            }
            // One row through every field, and a second row with other keys: both come back.
            for (int salt = 0; salt < 2; ++salt) {
                // A new recordset for each row, closed with the loop body. The two salts give the
                // rows different keys; a table whose key came out the same for both would be
                // refused as a duplicate.
                dao::Recordset rs = db.openTable(t.name);
                rs.AddNew();
                for (const auto& f : t.fields) rs[f.name] = sample(f, salt);
                rs.Update();
            }
            // The table is opened on IDX1 while the key below is put together from indexes[0], so
            // every layout in the table has to list IDX1 as its first index.
            dao::Recordset rs = db.openTable(t.name, "IDX1");
            EXPECT_EQ(rs.RecordCount(), 2);
            std::vector<dao::Variant> key;
            // Collects the second row's values in the order of the index fields, not of the
            // table's. A Long key field contributes 70001, a Double one 2.25.
            for (const auto& k : t.indexes[0].fields) {
                for (const auto& f : t.fields)
                    if (f.name == k) key.push_back(sample(f, 1));
            }
            rs.Seek("=", key);
            // Stops here if the row is not found, because the field comparison needs a current
            // record.
            ASSERT_FALSE(rs.NoMatch());
            for (const auto& f : t.fields) EXPECT_TRUE(rs[f.name].value().looseEquals(sample(f, 1))) << f.name;
        }
        // Takes back the sample rows of all tables. The recordsets belong to the loop body, so
        // none is still open at this point.
        db.rollback();
        if (!c.headFields.empty()) {
            const dao::TableInfo head = db.table(c.expected.tables[0].name);
            std::vector<std::string> names;
            // Both limits are needed: a table with fewer fields than listed ends early, and the
            // shorter name list then fails the comparison instead of running past the end.
            for (std::size_t i = 0; i < head.fields.size() && i < c.headFields.size(); ++i)
                names.push_back(head.fields[i].name);
            EXPECT_EQ(names, c.headFields);
        }
    }
}

// The stamp is a side effect of creation: it goes into KelmarLock.Ini in the database's own
// folder, under a section named after the file. The page database gets a Ver entry there, the
// master database does not.
TEST_F(StoreCreators, ProtectedFilesAreStampedInTheLockFile) {
    SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("SO_03.MDB"));
    // Layout 3 under a file name ending in 009: the layout number and the name are separate
    // arguments, and the stamp is looked up by the name.
    KELMAR::CreateMasterDatabase(3, 0, dir.file("MST_009.MDB"));
    const std::string lock = dir.file("KelmarLock.Ini");
    EXPECT_EQ(profile::readString(lock, "SO_03.MDB", "Ver"), "20220818");
    EXPECT_EQ(profile::readString(lock, "MST_009.MDB", "Ver"), "");
}

// The file in the way is plain text, so the refusal rests on the path being taken and not on
// finding a database there.
TEST_F(StoreCreators, AnExistingFileIsRefusedAndLeftUntouched) {
    const std::string path = dir.file("SO_03.MDB");
    testing_support::writeFile(path, "not a database");
    try {
        SOU_SOUZO::CreatePageDatabase("SO_03", path);
        // Reached only when nothing was thrown. FAIL leaves the test at once, so the content check
        // below runs only after a refusal.
        FAIL() << "creator overwrote an existing file";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::err::DatabaseExists);
    }
    EXPECT_EQ(testing_support::readFile(path), "not a database");
}

TEST_F(StoreCreators, AFailurePartWayLeavesNoFileBehind) {
    // A layout whose second table repeats a field: the engine refuses it after the first table is built.
    DatabaseLayout bad = pageDatabase(PageVariant::A);
    // The repeated field goes into the third table, so the layout is sound up to there and the
    // failure comes in the middle of the work. It relies on variant A having at least three
    // tables.
    bad.tables[2].fields.push_back(bad.tables[2].fields[0]);
    const std::string path = dir.file("SO_05.MDB");
    try {
        createDatabase(path, bad);
        // Records the failure without leaving the test, so the checks on what is left in the
        // folder still run.
        ADD_FAILURE() << "the bad layout was created";
    } catch (const dao::DaoError& e) {
        // The message never names the temporary the database was built under.
        EXPECT_EQ(e.description().find(".~"), std::string::npos) << e.description();
        EXPECT_EQ(e.description().find(".building"), std::string::npos) << e.description();
    }
    EXPECT_FALSE(fs::exists(path));
    // Counts whatever is in the folder, since a leftover could have any name: a temporary, its
    // journal or a lock file. Nothing else has been written there, so the right count is zero.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 0u) << "temporary build file left in the folder";
    // The file can then be created normally.
    EXPECT_TRUE(SOU_SOUZO::CreatePageDatabase("SO_05", path).isOpen());
}

TEST_F(StoreCreators, LeftoversOfAKilledCreationGoAtTheNextCreation) {
    // A creation killed part-way leaves its temporary (and its journal) under the dead process's id.
    pid_t child = ::fork();
    // _exit ends the child without running the parent's exit handlers or flushing its copied
    // output buffers, which would otherwise print test output twice.
    if (child == 0) ::_exit(0);
    // The child has to be waited for: until then it remains as a zombie and its process id still
    // counts as existing. Once reaped, the id belongs to no process, as after a killed creation.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    // The temporary's name holds the database's file name, the process id and a counter. With
    // process id 4321 it would be ~SO_03.MDB.4321-0.building, and the journal adds -journal to
    // that.
    const std::string older = "~SO_03.MDB." + dead + "-0.building";
    testing_support::writeFile(dir.file(older), "half a database");
    testing_support::writeFile(dir.file(older + "-journal"), "journal");
    // Carries this test's own process id, so its owner is alive and the clearing must pass it
    // over.
    const std::string running = "~SO_04.MDB." + std::to_string(::getpid()) + "-0.building";
    testing_support::writeFile(dir.file(running), "being built");
    // A valuation folder, which a start clears as well.
    shell::setFoldersClearedAtStart({dir.str()});
    // Creates SO_05 while the leftovers belong to SO_03: the clearing goes by folder, not by the
    // file being made. EXPECT is used so that a failure here still reaches the reset on the next
    // line.
    EXPECT_TRUE(SOU_SOUZO::CreatePageDatabase("SO_05", dir.file("SO_05.MDB")).isOpen());
    // The list is not part of the fixture and would outlive this test, leaving later ones with a
    // folder that is no longer theirs.
    shell::setFoldersClearedAtStart({});
    EXPECT_FALSE(fs::exists(dir.file(older)));
    EXPECT_FALSE(fs::exists(dir.file(older + "-journal")));
    EXPECT_TRUE(fs::exists(dir.file(running)));  // its process still runs
}

TEST_F(StoreCreators, MissingFolderFailsWithoutCreatingAnything) {
    // Creators make files, not folders: a missing parent is an error and is not filled in.
    EXPECT_THROW(SOU_SOUZO::CreateSO02Database(dir.file("nowhere/SO_02.MDB")), dao::DaoError);
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

TEST_F(StoreCreators, UnknownLayoutsCreateNothing) {
    // Refusal takes two forms. The master, prefecture, factor and file-list creators return false
    // for a layout or name they do not know, while the page creator, which returns a handle,
    // throws.
    EXPECT_FALSE(KELMAR::CreateMasterDatabase(4, 10, dir.file("MST_004.MDB")));
    EXPECT_FALSE(KELMAR::CreatePrefectureMasterDatabase(6, 10, dir.file("mst_006.MDB")));
    EXPECT_FALSE(SOU_SOUZO::CreateFactorBreakdownDatabase("SO_OTHER", dir.file("SO_OTHER.MDB")));
    EXPECT_FALSE(SOU_SOUZO::CreateFileListDatabase("SO_OTHER", dir.file("SO_X.MDB")));
    EXPECT_THROW(SOU_SOUZO::CreatePageDatabase("SO_99", dir.file("SO_99.MDB")), dao::DaoError);
    // The whole folder must be empty, so a refused request may not leave a lock file behind
    // either.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // Layout 3 is a known one, so this gets past the layout check; the 0 makes the creation fail
    // with an error instead of a false return.
    EXPECT_THROW(KELMAR::CreatePrefectureMasterDatabase(3, 0, dir.file("mst_007_13.MDB")), dao::DaoError);
    EXPECT_FALSE(fs::exists(dir.file("mst_007_13.MDB")));
}

// Compares two pairs of files made under different names. Tables, fields, types and sizes are
// compared; indexes and protection are not.
TEST_F(StoreCreators, TwinCreatorsGiveIdenticalLayouts) {
    SOU_SOUZO::CreatePageDatabase("SO_05", dir.file("SO_05.MDB"));
    SOU_SOUZO::CreatePageDatabase("SO_19", dir.file("SO_19.MDB"));
    SOU_SOUZO::CreateDocumentDatabase("SO_OPT_02", dir.file("SO_OPT_02.MDB"));
    SOU_SOUZO::CreateDocumentDatabase("SO_OPT_022", dir.file("SO_OPT_022.MDB"));
    // Gives one line per field, as table.field:type:size, in file order, so a moved field shows up
    // as well as a changed one. The file is reopened for this and closed again on return.
    auto schema = [&](const char* f) {
        dao::Database db = dao::Database::open(dir.file(f));
        std::vector<std::string> out;
        for (const auto& t : db.tableNames())
            for (const auto& fd : db.table(t).fields)
                out.push_back(t + "." + fd.name + ":" + std::to_string(int(fd.type)) + ":" + std::to_string(fd.size));
        return out;
    };
    EXPECT_EQ(schema("SO_05.MDB"), schema("SO_19.MDB"));
    EXPECT_EQ(schema("SO_OPT_02.MDB"), schema("SO_OPT_022.MDB"));
}

// Each page and document creator is found by its own name and makes its own file's layout.
TEST_F(StoreCreators, EveryNamedCreatorMakesItsFilesLayout) {
    using namespace SOU_SOUZO;
    auto schema = [&](const std::string& f) {
        dao::Database db = dao::Database::open(dir.file(f));
        std::vector<std::string> out;
        for (const auto& t : db.tableNames())
            for (const auto& fd : db.table(t).fields)
                out.push_back(t + "." + fd.name + ":" + std::to_string(int(fd.type)) + ":" + std::to_string(fd.size));
        return out;
    };
    // Ties a creator's function to its page name and variant. A plain function pointer is enough
    // because the creators share one signature, taking the path and returning the open database.
    struct PageCreator {
        const char* page;
        dao::Database (*create)(const std::string&);
        PageVariant variant;
    };
    const PageCreator pages[] = {
        {"SO_03", CreateSO03Database, PageVariant::A},
        {"SO_04", CreateSO04Database, PageVariant::B},
        {"SO_05", CreateSO05Database, PageVariant::C},
        {"SO_06", CreateSO06Database, PageVariant::A},
        {"SO_07", CreateSO07Database, PageVariant::A},
        {"SO_08", CreateSO08Database, PageVariant::A},
        {"SO_09", CreateSO09Database, PageVariant::A},
        {"SO_10", CreateSO10Database, PageVariant::A},
        {"SO_11", CreateSO11Database, PageVariant::A},
        {"SO_12", CreateSO12Database, PageVariant::B},
        {"SO_13", CreateSO13Database, PageVariant::A},
        {"SO_14", CreateSO14Database, PageVariant::A},
        {"SO_15", CreateSO15Database, PageVariant::A},
        {"SO_16", CreateSO16Database, PageVariant::A},
        {"SO_17", CreateSO17Database, PageVariant::A},
        {"SO_18", CreateSO18Database, PageVariant::B},
        {"SO_19", CreateSO19Database, PageVariant::C},
        {"SO_20", CreateSO20Database, PageVariant::A},
        {"SO_21", CreateSO21Database, PageVariant::A},
        {"SO_22", CreateSO22Database, PageVariant::A},
        {"SO_23", CreateSO23Database, PageVariant::A},
        {"SO_24", CreateSO24Database, PageVariant::A},
        {"SO_25", CreateSO25Database, PageVariant::A},
        {"SO_26", CreateSO26Database, PageVariant::A},
        {"SO_27", CreateSO27Database, PageVariant::B},
        {"SO_28", CreateSO28Database, PageVariant::A},
        {"SO_29", CreateSO29Database, PageVariant::A},
        {"SO_30", CreateSO30Database, PageVariant::A},
        {"SO_31", CreateSO31Database, PageVariant::A},
        {"SO_32", CreateSO32Database, PageVariant::A},
        {"SO_33", CreateSO33Database, PageVariant::A},
        {"SO_34", CreateSO34Database, PageVariant::A},
        {"SO_35", CreateSO35Database, PageVariant::B},
        {"SO_36", CreateSO36Database, PageVariant::A},
        {"SO_37", CreateSO37Database, PageVariant::A},
        {"SO_38", CreateSO38Database, PageVariant::A},
        {"SO_39", CreateSO39Database, PageVariant::A},
    };
    // Holds the schema of A, B and C only. Looking up a variant that was not filled in here would
    // give an empty list and fail the comparison, so a row with variant D would need D in this
    // loop too.
    std::map<PageVariant, std::vector<std::string>> reference;
    for (PageVariant v : {PageVariant::A, PageVariant::B, PageVariant::C}) {
        const std::string file = "ref_" + std::to_string(int(v)) + ".MDB";
        CreatePageDatabase(v, dir.file(file));
        reference[v] = schema(file);
    }
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        const std::string file = std::string(c.page) + ".MDB";
        // The returned handle is a temporary that is gone at the end of this statement, before
        // schema opens the same file.
        EXPECT_TRUE(c.create(dir.file(file)).isOpen());
        EXPECT_EQ(schema(file), reference[c.variant]);
    }
    struct DocumentCreator {
        const char* document;
        dao::Database (*create)(const std::string&);
    };
    const DocumentCreator documents[] = {
        {"SO_OPT_01", CreateOpt01Database},
        {"SO_OPT_02", CreateOpt02Database},
        {"SO_OPT_03", CreateOpt03Database},
        {"SO_OPT_04", CreateOpt04Database},
        {"SO_OPT_05", CreateOpt05Database},
        {"SO_OPT_06", CreateOpt06Database},
        {"SO_OPT_07", CreateOpt07Database},
        {"SO_OPT_08", CreateOpt08Database},
        {"SO_OPT_09", CreateOpt09Database},
        {"SO_OPT_11", CreateOpt11Database},
        {"SO_OPT_12", CreateOpt12Database},
        {"SO_OPT_13", CreateOpt13Database},
    };
    for (const auto& c : documents) {
        SCOPED_TRACE(c.document);
        const std::string file = std::string(c.document) + ".MDB";
        EXPECT_TRUE(c.create(dir.file(file)).isOpen());
        // The ref_ prefix keeps the second file clear of the first; creating it under the same
        // name would be refused because the file exists.
        CreateDocumentDatabase(c.document, dir.file("ref_" + file));
        EXPECT_EQ(schema(file), schema("ref_" + file));
    }
    // One creator serves the three provisional-value tables.
    CreateOpt02Database(dir.file("SO_OPT_023.MDB"));
    // SO_OPT_022 is held against SO_OPT_02 in TwinCreatorsGiveIdenticalLayouts; this adds the
    // third name.
    EXPECT_EQ(schema("SO_OPT_023.MDB"), schema("SO_OPT_02.MDB"));
}

TEST_F(StoreCreators, KeysAndSizesAsTheFormatsSay) {
    // Document 文字テーブル holds 100 characters, the pages' 255.
    {
        dao::Database db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_01", dir.file("SO_OPT_01.MDB"));
        dao::Recordset rs = db.openTable("文字テーブル");
        rs.AddNew();
        rs["頁番号"] = 1.0;
        rs["値番号"] = 1.0;
        // The text is one character over the limit. Assignment and Update are both inside the
        // statement because either step may be the one that refuses it.
        EXPECT_THROW(
            {
                rs["値"] = std::string(101, 'x');
                rs.Update();
            },
            dao::DaoError);
    }
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", dir.file("SO_03.MDB"));
        dao::Recordset rs = db.openTable("文字テーブル");
        rs.AddNew();
        rs["標準地番号"] = "A";
        rs["頁番号"] = 1.0;
        rs["値番号"] = 1.0;
        // Exactly at the limit: 255 characters must still go in.
        rs["値"] = std::string(255, 'x');
        EXPECT_NO_THROW(rs.Update());
    }
    // SO_OPT_11_H: sub-rows differing only in 項目名 are two rows; same 条件 and 項目名 collide.
    SOU_SOUZO::CreateOpt11HDatabase(dir.file("SO_OPT_11_H.MDB"));
    dao::Database db = dao::Database::open(dir.file("SO_OPT_11_H.MDB"));
    // 標準地番号 and 条件 stay the same on each call, so the item name alone decides whether two rows
    // collide.
    auto add = [&](const char* item) {
        dao::Recordset rs = db.openTable("サブテーブル");
        rs.AddNew();
        rs["標準地番号"] = "A";
        rs["条件"] = "街路条件";
        rs["項目名"] = item;
        rs.Update();
    };
    add("幅員");
    add("系統");
    try {
        add("幅員");
        FAIL();
    } catch (const dao::DaoError& e) {
        // The number is checked so that only a key collision passes, not some other error on the
        // way.
        EXPECT_EQ(e.number(), dao::err::DuplicateKey);
    }
    // The sentence index IDX2 is not unique; タイトル is.
    KELMAR::CreateSentenceDatabase(dir.file("BUN_001.MDB"));
    dao::Database bun = dao::Database::open(dir.file("BUN_001.MDB"));
    // 行番号 is 1 on each call, so the rows differ in タイトル alone. The second title shows that a
    // repeated 行番号 is accepted; the repeated first title is then refused.
    auto sentence = [&](const char* title) {
        dao::Recordset rs = bun.openTable("文章");
        rs.AddNew();
        rs["タイトル"] = title;
        rs["行番号"] = 1.0;
        rs.Update();
    };
    sentence("一");
    EXPECT_NO_THROW(sentence("二"));
    EXPECT_THROW(sentence("一"), dao::DaoError);
}

TEST_F(StoreCreators, FieldNamesResolveInEitherWidth) {
    SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", dir.file("SO_HOSEI.MDB"));
    dao::Database db = dao::Database::open(dir.file("SO_HOSEI.MDB"));
    {
        dao::Recordset rs = db.openTable("主テーブル");
        rs.AddNew();
        rs["事例種類"] = "SO_T01";
        rs["管理番号"] = "甲";
        rs["番号1"] = 3.0;  // half-width spelling of "番号１"
        rs["番号2"] = 0.0;
        rs["条件"] = "";
        rs["要因"] = "合計格差";
        rs.Update();
    }
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    // The six values follow the index's field order; 行番号 is not part of the key. Finding the row
    // by 3.0 shows that the value written under the half-width name reached the indexed field.
    rs.Seek("=", {"SO_T01", "甲", 3.0, 0.0, "", "合計格差"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["番号１"].toDouble(), 3.0);
}

TEST_F(StoreCreators, RentTableGetsItsBaseRateFieldOnce) {
    // A file made by the effective-rent worksheet: the same table without "kihon_r".
    DatabaseLayout older = rentTableDatabase();
    // kihon_r is the last of the table's seven fields, so dropping the last one gives the older
    // file with six and leaves the rest of the layout as it is.
    older.tables[0].fields.pop_back();
    const std::string path = dir.file("SO_CHIN3.MDB");
    createDatabase(path, older);
    {
        // A row is stored before the field is added, to show that existing data survives the
        // change. The block closes the database before the file is altered by path.
        dao::Database db = dao::Database::open(path);
        dao::Recordset rs = db.openTable("実質賃料計算表");
        rs.AddNew();
        rs["行"] = 1.0;
        rs["地域名"] = "北区";
        rs.Update();
    }
    KELMAR::AddRentBaseRateField(path);
    // The second call must find the field and leave the table alone: six fields plus one make
    // seven, where a blind repeat would fail or give eight.
    KELMAR::AddRentBaseRateField(path);
    dao::Database db = dao::Database::open(path);
    const auto fields = db.table("実質賃料計算表").fields;
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields.back().name, "kihon_r");
    dao::Recordset rs = db.openTable("実質賃料計算表", "IDX1");
    rs.Seek("=", {1.0});
    ASSERT_FALSE(rs.NoMatch());
    // The older row gets null in the new field, not zero, so a rate that was not entered can be
    // told from one of 0.
    EXPECT_TRUE(rs["kihon_r"].isNull());
    // A missing file is passed over quietly: no error, and no new file made in its place.
    KELMAR::AddRentBaseRateField(dir.file("missing.MDB"));
    EXPECT_FALSE(fs::exists(dir.file("missing.MDB")));
}

TEST_F(StoreCreators, OpenOrCreateMakesTheFileOnceThenOpensIt) {
    const std::string path = dir.file("SO_MAP.MDB");
    {
        dao::Database db = openOrCreate(path, drawingDatabase());
        ASSERT_TRUE(db.isOpen());
        dao::Recordset rs = db.openTable("図形１");
        rs.AddNew();
        rs["事例区分"] = "賃貸";
        rs["管理番号"] = "甲";
        rs["管理番号１"] = 1.0;
        rs["管理番号２"] = 0.0;
        rs["位置図"] = "a.png";
        rs.Update();
    }
    // The same call with the same layout now has to open the file. The row stored above is the
    // proof: a file made anew would be empty.
    dao::Database db = openOrCreate(path, drawingDatabase());
    dao::Recordset rs = db.openTable("図形１", "IDX1");
    rs.Seek("=", {"賃貸", "甲", 1.0, 0.0});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["位置図"].toText(), "a.png");
}

TEST_F(StoreCreators, TheFolderProtectionPassLeavesNewDatabasesAsTheyAre) {
    {
        // The handle is limited to this block so that the pass over the folder meets a closed file
        // with a committed row in it.
        dao::Database db = SOU_SOUZO::CreateSO02Database(dir.file("SO_02.MDB"));
        db.execute("INSERT INTO 主テーブル (標準地番号, 宅地区分) VALUES (?, 1)", {"A-1"});
    }
    SOU_SOUZO::CreateTimeAdjustmentDatabase(dir.file("SO_JITEN.MDB"));
    // Runs over files their creators have already finished with, so a second treatment must
    // neither fail nor change them.
    EXPECT_TRUE(KELMAR::ProtectFolderDatabases(dir.str()));
    dao::Database db;
    // Opens through KELMAR::OpenDatabase, which fills the handle passed in and reports success as
    // a bool, so this route is tried as well as the plain dao one.
    ASSERT_TRUE(KELMAR::OpenDatabase(db, dir.file("SO_02.MDB")));
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {"A-1"});
    EXPECT_FALSE(rs.NoMatch());
    // Catches a pass that would undo protection already in place: the file must still not read as
    // a plain database.
    EXPECT_FALSE(dao::isPlainDatabaseFile(dir.file("SO_JITEN.MDB")));
}
