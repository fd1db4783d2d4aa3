/*
 * Converts Jet fixtures into the program's own database format and checks that nothing is lost.
 * Both formats are read through the same TableInfo and Recordset interface, so one helper can walk
 * source and result side by side. The tests then cover texts too long for their declared field,
 * and conversion onto the source's own path, where a refused or interrupted run must leave the
 * original bytes. All output goes to a TempDir, so the fixtures themselves are only read.
 */
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

using namespace dao;
using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

std::string fixture(const std::string& name) { return std::string(MEROVIN_JET_FIXTURES) + "/" + name; }

// Every table of the Jet file against the converted database: fields, indexes and rows.
void expectSameTables(const std::string& jetPath, const std::string& storePath) {
    JetFile jet = JetFile::open(jetPath);
    Database db = Database::open(storePath);
    EXPECT_EQ(db.tableNames(), jet.tableNames());
    for (const auto& name : jet.tableNames()) {
        SCOPED_TRACE(name);
        TableInfo a = jet.table(name), b = db.table(name);
        // The loop below indexes both lists with one counter, so unequal sizes must stop here. An
        // ASSERT leaves only this helper: the remaining tables go unchecked, but the calling test
        // carries on.
        ASSERT_EQ(a.fields.size(), b.fields.size());
        for (std::size_t i = 0; i < a.fields.size(); ++i) {
            EXPECT_EQ(a.fields[i].name, b.fields[i].name);
            EXPECT_EQ(a.fields[i].type, b.fields[i].type) << a.fields[i].name;
        }
        ASSERT_EQ(a.indexes.size(), b.indexes.size());
        for (std::size_t i = 0; i < a.indexes.size(); ++i) {
            EXPECT_EQ(a.indexes[i].name, b.indexes[i].name);
            EXPECT_EQ(a.indexes[i].fields, b.indexes[i].fields);
        }
        Recordset ra = jet.openTable(name), rb = db.openTable(name);
        long long rows = 0;
        // Both recordsets advance in step, so rows are compared by position and a change of order
        // fails too. The ASSERT keeps the loop from reading a converted row that does not exist.
        for (; !ra.Eof(); ra.MoveNext(), rb.MoveNext(), ++rows) {
            ASSERT_FALSE(rb.Eof()) << "row " << rows;
            for (int i = 0; i < ra.fieldCount(); ++i) {
                Variant va = ra[i].value(), vb = rb[i].value();
                // An empty Jet text reads as Null through libmdb either way.
                if (va.isNull()) {
                    EXPECT_TRUE(vb.isNull() || vb.toText().empty()) << rows << ":" << i;
                } else {
                    EXPECT_EQ(va.toText(), vb.toText()) << rows << ":" << i;
                }
            }
        }
        // The loop ends with the Jet rows; this catches surplus rows in the converted table.
        EXPECT_TRUE(rb.Eof());
    }
}

}  // namespace

TEST(JetConvert, FixturesConvertTableByTable) {
    TempDir dir;
    for (const char* name : {"price_package.mdb", "Kouki.mdb"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isJetFile(fixture(name)));
        // The program names its files in one letter case; a copy on disk may spell them in another.
        std::filesystem::copy_file(fixture(name), dir.file(std::string("lower_") + name));
        std::string upper = std::string("LOWER_") + name;
        // For example, lower_Kouki.mdb on disk is asked for as LOWER_KOUKI.MDB. The cast to
        // unsigned char is needed because toupper is undefined for negative char values.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(isJetFile(dir.file(upper)));
        auto report = convertJetDatabase(fixture(name), dir.file(name));
        // The name still ends in .mdb, so the answer has to come from the content.
        EXPECT_FALSE(isJetFile(dir.file(name)));
        EXPECT_GT(report.rows, 0);
        expectSameTables(fixture(name), dir.file(name));
    }
    // Seeks work on the converted indexes, by the Japanese collation.
    Database db = Database::open(dir.file("price_package.mdb"));
    Recordset rs = db.openTable("地価公示", "PrimaryKey");
    rs.Seek("=", {"港-1"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["価格"].toLong(), -1);
}

TEST(JetConvert, TextsLongerThanTheirFieldWidenItInsteadOfFailingHalfWay) {
    TempDir dir;
    auto report = convertJetDatabase(fixture("overlong.mdb"), dir.file("old.mdb"));
    EXPECT_EQ(report.widened, (std::vector<std::string>{"旧事例.管理名", "旧事例.所在"}));
    Database db = Database::open(dir.file("old.mdb"));
    TableInfo t = db.table("旧事例");
    // 7 is the length in characters of the key sought below; in UTF-8 it takes 21 bytes.
    EXPECT_EQ(t.fields[0].size, 7);
    EXPECT_EQ(t.fields[2].type, DataType::Memo);
    Recordset rs = db.openTable("旧事例", "IDX1");
    // Finding the row by its full text through the index shows that neither the stored value nor
    // its key was cut.
    rs.Seek("=", {"東京都千代田区", 1});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["所在"].toText(), "丸の内一丁目");
}

TEST(JetConvert, InPlaceTheSourceStaysWholeUntilTheNewFileIs) {
    TempDir dir;
    // Works on a copy because the conversions below replace their source.
    fs::copy_file(fixture("Kouki.mdb"), dir.file("KO_T01.MDB"));
    const std::string before = readFile(dir.file("KO_T01.MDB"));
    // Not in place unless asked.
    int number = 0;
    try {
        convertJetDatabase(dir.file("KO_T01.MDB"), dir.file("KO_T01.MDB"));
    } catch (const DaoError& e) {
        number = e.number();
    }
    // number starts at 0, so a call that throws nothing fails here as well.
    EXPECT_EQ(number, err::DatabaseExists);
    EXPECT_EQ(readFile(dir.file("KO_T01.MDB")), before);

    // A failure half way (here: the progress callback stops it) leaves the source as it was and
    // no temporary beside it.
    JetConvertOptions stop;
    stop.replaceExisting = true;
    int tables = 0;
    stop.progress = [&](const std::string&, long long) {
        // Two calls return normally and the third throws, so the conversion has begun when it is
        // stopped.
        if (++tables == 3) throw std::runtime_error("disk full");
    };
    EXPECT_THROW(convertJetDatabase(dir.file("KO_T01.MDB"), dir.file("KO_T01.MDB"), stop), std::runtime_error);
    EXPECT_EQ(readFile(dir.file("KO_T01.MDB")), before);
    // Counts directory entries: the source alone gives 1, a leftover temporary would give 2. This
    // must run before junk.mdb is created in the same folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    JetConvertOptions inPlace;
    inPlace.replaceExisting = true;
    convertJetDatabase(dir.file("KO_T01.MDB"), dir.file("KO_T01.MDB"), inPlace);
    EXPECT_FALSE(isJetFile(dir.file("KO_T01.MDB")));
    Database db = Database::open(dir.file("KO_T01.MDB"));
    EXPECT_EQ(db.tableNames().size(), 4u);

    // Something that is no Jet file is refused with 3343 and left alone.
    writeFile(dir.file("junk.mdb"), std::string(4096, 'j'));
    // Cleared so that the number checked below can only come from this call.
    number = 0;
    try {
        // inPlace permits replacing the file, so the refusal comes from its content and not from
        // the target already existing.
        convertJetDatabase(dir.file("junk.mdb"), dir.file("junk.mdb"), inPlace);
    } catch (const DaoError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 3343);
    EXPECT_EQ(readFile(dir.file("junk.mdb")), std::string(4096, 'j'));
}
