#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"
#include "support/fault_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace dao;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const std::string kPricePackage = std::string(MEROVIN_JET_FIXTURES) + "/price_package.mdb";

int jetErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(JetFile, TablesFieldsAndIndexesOfAFile) {
    // The name as the program spells it, whatever the file's own letter case.
    auto f = JetFile::open(std::string(MEROVIN_JET_FIXTURES) + "/PRICE_PACKAGE.MDB");
    EXPECT_EQ(f.tableNames(), (std::vector<std::string>{"地価公示", "地点一覧"}));
    EXPECT_TRUE(f.hasTable("ＭＳＹＳＯＢＪＥＣＴＳ"));  // names resolve as Jet's: width and case ignored
    EXPECT_FALSE(f.hasTable("無い表"));
    TableInfo t = f.table("地価公示");
    std::vector<std::pair<std::string, DataType>> fields;
    for (auto& fd : t.fields) fields.emplace_back(fd.name, fd.type);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, DataType>>{
                          {"標準地番号", DataType::Text}, {"所在", DataType::Text}, {"価格", DataType::Long},
                          {"地積", DataType::Double}, {"区分", DataType::Byte}, {"順位", DataType::Integer},
                          {"単価", DataType::Currency}, {"比率", DataType::Single}, {"基準日", DataType::Date},
                          {"更地", DataType::Boolean}, {"備考", DataType::Memo}}));
    EXPECT_EQ(t.fields[0].size, 20);
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_EQ(t.indexes[0].name, "PrimaryKey");
    EXPECT_TRUE(t.indexes[0].unique);
    EXPECT_EQ(t.indexes[1].fields, (std::vector<std::string>{"所在", "価格"}));
    EXPECT_EQ(jetErrorOf([&] { f.table("無い表"); }), err::TableNotFound);
}

TEST(JetFile, ValuesOfEveryKindAndNulls) {
    auto f = JetFile::open(kPricePackage);
    auto rs = f.openTable("地価公示");
    ASSERT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["標準地番号"].toText(), "中央-1");
    EXPECT_EQ(rs["所在"].toText(), "東京都中央区銀座四丁目");
    EXPECT_EQ(rs["価格"].value(), Variant(53000000LL));
    EXPECT_EQ(rs["地積"].toDouble(), 132.25);
    EXPECT_EQ(rs["単価"].value().toCurrencyScaled(), 123456789);  // exact to four decimals
    EXPECT_EQ(rs["比率"].toDouble(), 0.5);
    EXPECT_EQ(rs["基準日"].value(), Variant::date(2024, 1, 1));
    EXPECT_TRUE(rs["更地"].toBool());
    EXPECT_EQ(rs["備考"].toText(), "角地。駅から徒歩2分");
    rs.MoveNext();
    rs.MoveNext();  // 中央-3: everything but its number is Null
    for (const char* name : {"所在", "価格", "地積", "区分", "順位", "単価", "比率", "基準日", "備考"})
        EXPECT_TRUE(rs[name].isNull()) << name;
    EXPECT_FALSE(rs["更地"].toBool());
    rs.MoveNext();
    EXPECT_EQ(rs["価格"].toLong(), -1);
    EXPECT_EQ(rs["区分"].toInt(), 255);
    EXPECT_EQ(rs["順位"].toInt(), -32768);
    EXPECT_EQ(rs["単価"].value().toCurrencyScaled(), -1);
    EXPECT_EQ(rs["備考"].toText(), std::string(300, 'x'));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST(JetFile, TableTypeIndexSeekAndRowsAcrossPages) {
    auto f = JetFile::open(kPricePackage);
    auto rs = f.openTable("地価公示", "PrimaryKey");
    rs.Seek("=", {"港-1"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["所在"].toText(), "東京都港区赤坂'1丁目");
    rs.Seek("=", {"港-9"});
    EXPECT_TRUE(rs.NoMatch());
    rs.Seek(">", {"中央-1"});
    EXPECT_EQ(rs["標準地番号"].toText(), "中央-2");
    rs.Index("IDX2");  // Null 所在 first, then by the collation
    rs.MoveFirst();
    EXPECT_EQ(rs["標準地番号"].toText(), "中央-3");
    rs.Seek(">=", {"東京都中央区日"});
    EXPECT_EQ(rs["標準地番号"].toText(), "中央-2");
    EXPECT_EQ(jetErrorOf([&] { rs.Index("IDX9"); }), err::NotAnIndex);

    auto many = f.openTable("地点一覧");
    EXPECT_EQ(many.RecordCount(), 600);  // several data pages
    long long sum = 0, rows = 0;
    for (; !many.Eof(); many.MoveNext(), ++rows) sum += many["番号"].toLong();
    EXPECT_EQ(rows, 600);
    EXPECT_EQ(sum, 600 * 601 / 2);
    many.MoveLast();
    EXPECT_EQ(many["名称"].toText(), "地点0600");
    EXPECT_EQ(many["値"].toDouble(), 900.0);
}

TEST(JetFile, ConditionsWithoutSqlAndNoWrites) {
    auto f = JetFile::open(kPricePackage);
    struct Case { JetConditions where; std::vector<std::string> numbers; };
    const Case cases[] = {
        {{{"区分", 1}}, {"中央-1", "中央-2"}},
        {{{"区分", 1}, {"更地", true}}, {"中央-1"}},
        {{{"所在", Null}}, {"中央-3"}},
        {{{"標準地番号", "港-１"}}, {"港-1"}},  // width ignored, as the collation does
        {{{"所在", "x' OR '1'='1"}}, {}},        // a value is only ever a value
    };
    for (const auto& c : cases) {
        auto rs = f.openTable("地価公示", c.where);
        std::vector<std::string> got;
        for (; !rs.Eof(); rs.MoveNext()) got.push_back(rs["標準地番号"].toText());
        EXPECT_EQ(got, c.numbers);
    }
    auto rs = f.openTable("地価公示");
    EXPECT_EQ(jetErrorOf([&] { rs.Edit(); }), err::ReadOnly);
    EXPECT_EQ(jetErrorOf([&] { rs.AddNew(); }), err::ReadOnly);
    EXPECT_EQ(jetErrorOf([&] { f.openTable("地価公示", {{"無い欄", 1}}); }), err::ItemNotFound);
}

TEST(JetFile, MissingDamagedAndForeignFiles) {
    testing_support::TempDir dir;
    EXPECT_EQ(jetErrorOf([&] { JetFile::open(dir.file("none.mdb")); }), err::FileNotFound);
    EXPECT_EQ(jetErrorOf([&] { JetFile::open(dir.str()); }), err::FileNotFound);
    {
        std::ofstream(dir.file("text.mdb")) << "not a database at all";
    }
    EXPECT_EQ(jetErrorOf([&] { JetFile::open(dir.file("text.mdb")); }), err::UnrecognizedFormat);
    EXPECT_EQ(jetErrorOf([&] { JetFile::fromBytes(""); }), err::UnrecognizedFormat);

    // Cut or overwritten copies: an error or fewer rows, never a crash.
    const std::string whole = testing_support::readFile(kPricePackage);
    ASSERT_GT(whole.size(), 8192u);
    for (size_t cut : {size_t(100), size_t(4096), size_t(4096 * 3), whole.size() - 4096}) {
        try {
            auto f = JetFile::fromBytes(whole.substr(0, cut));
            for (const auto& name : f.tableNames()) {
                auto rs = f.openTable(name);
                for (; !rs.Eof(); rs.MoveNext()) (void)rs[0].value();
            }
        } catch (const DaoError&) {
        }
    }
    // A usage map pointing at a row its page does not have (libmdb itself would read through a null
    // pointer): the catalog's, then a table's.
    for (size_t page : {size_t(2), size_t(3)}) {
        std::string badMap = whole;
        badMap[page * 4096 + 55] = static_cast<char>(0xC2);
        try {
            auto f = JetFile::fromBytes(badMap);
            EXPECT_NE(page, 2u);
            EXPECT_EQ(jetErrorOf([&] { f.openTable("地価公示"); }), err::CannotOpen);
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), err::UnrecognizedFormat);
        }
    }
    std::string scrambled = whole;
    for (size_t i = 8192; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    try {
        auto f = JetFile::fromBytes(scrambled);
        for (const auto& name : f.tableNames()) (void)f.openTable(name).RecordCount();
    } catch (const DaoError&) {
    }
}

// A table definition whose index count was damaged (eight bytes of a 52 KB file): the reader says
// the file is damaged instead of letting libmdb allocate an entry for each of 16 million indexes,
// whether the file is opened by name or from memory. Run in a child with its memory bounded, as a
// user's machine bounds it.
TEST(JetFile, ADamagedIndexCountIsADamagedFileNotAllTheMemory) {
    testing_support::TempDir dir;
    std::string damaged = testing_support::readFile(kPricePackage);
    // 地価公示's index count, and its definition page naming itself as the page that goes on with it,
    // so that every entry libmdb reads is there.
    const std::uint32_t count = 0x01000000, self = 3;
    std::memcpy(&damaged[3 * 4096 + 47], &count, sizeof count);
    std::memcpy(&damaged[3 * 4096 + 4], &self, sizeof self);
    testing_support::writeFile(dir.file("damaged.mdb"), damaged);
    const auto end = testing_support::RunChild([&] {
        // (The address sanitizer reserves more address space than any bound.)
        if (!kAddressSanitizer) {
            const rlimit limit{1ull << 30, 1ull << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            auto f = fromMemory ? JetFile::fromBytes(damaged) : JetFile::open(dir.file("damaged.mdb"));
            if (jetErrorOf([&] { f.table("地価公示"); }) != err::CannotOpen) throw std::runtime_error("table");
            if (jetErrorOf([&] { f.openTable("地価公示"); }) != err::CannotOpen) throw std::runtime_error("open");
            // The other table of the file is whole.
            if (f.openTable("地点一覧").RecordCount() != 600) throw std::runtime_error("other");
        }
    });
    EXPECT_EQ(end.exitCode, 0) << "killed: " << end.killed;
    try {
        JetFile::open(dir.file("damaged.mdb")).table("地価公示");
        FAIL();
    } catch (const DaoError& e) {
        EXPECT_NE(std::string(e.what()).find("壊れている可能性があります"), std::string::npos) << e.what();
    }
}

// A table definition whose column count was damaged in a file padded to megabytes: the file's
// size no longer bounds the count, the format's own limits do (255 columns and 32 indexes a
// table), so the reader says the file is damaged instead of taking memory by the file's size.
TEST(JetFile, ColumnAndIndexCountsBeyondTheFormatsLimitsAreADamagedTable) {
    testing_support::TempDir dir;
    const std::string whole = testing_support::readFile(kPricePackage);
    struct Case {
        const char* what;
        int offset, bytes;
        std::uint32_t count;
    };
    const Case cases[] = {{"columns", 45, 2, 28000}, {"columns just past the limit", 45, 2, 256},
                          {"indexes", 47, 4, 33}, {"real indexes", 51, 4, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = whole;
        const std::uint32_t self = 3;
        std::memcpy(&damaged[3 * 4096 + c.offset], &c.count, static_cast<std::size_t>(c.bytes));
        std::memcpy(&damaged[3 * 4096 + 4], &self, sizeof self);
        damaged.resize(8u << 20, '\0');  // room in the file for 28000 column entries
        testing_support::writeFile(dir.file("damaged.mdb"), damaged);
        const auto end = testing_support::RunChild([&] {
            if (!kAddressSanitizer) {
                const rlimit limit{768ull << 20, 768ull << 20};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            auto f = JetFile::open(dir.file("damaged.mdb"));
            if (jetErrorOf([&] { f.openTable("地価公示"); }) != err::CannotOpen) throw std::runtime_error("open");
            if (f.openTable("地点一覧").RecordCount() != 600) throw std::runtime_error("other");
        });
        EXPECT_EQ(end.exitCode, 0) << "killed: " << end.killed;
    }
}
