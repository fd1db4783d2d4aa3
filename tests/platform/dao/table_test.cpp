#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace dao;

namespace {

int tableErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DaoError& e) {
        return e.number();
    }
    return 0;
}

// A page-store value table: (標準地番号, 頁番号, 値番号) -> 値.
TableDef valueTable(const std::string& name, DataType valueType) {
    TableDef t{name,
               {FieldDef::text("標準地番号", 20), FieldDef::of("頁番号", DataType::Integer),
                FieldDef::of("値番号", DataType::Integer), FieldDef::of("値", valueType)},
               {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}};
    if (valueType == DataType::Text) t.fields[3] = FieldDef::text("値", 10);
    return t;
}

void put(Recordset& rs, const char* no, int page, int item, const Variant& v) {
    rs.Seek("=", {no, page, item});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs["標準地番号"] = no;
        rs["頁番号"] = page;
        rs["値番号"] = item;
    } else rs.Edit();
    rs["値"] = v;
    rs.Update();
}

struct DaoTable : ::testing::Test {
    testing_support::TempDir dir;
    Database db = Database::create(dir.file("SO_01.MDB"));
    DaoTable() {
        db.createTable(valueTable("実数テーブル", DataType::Double));
        db.createTable(valueTable("文字テーブル", DataType::Text));
    }
};

}  // namespace

TEST_F(DaoTable, SeekUpsertAndPerTableIndexNames) {
    auto num = db.openTable("実数テーブル", "IDX1");
    auto txt = db.openTable("文字テーブル", "IDX1");  // same index name in another table of the file
    put(num, "A-1", 1, 5, 12.5);
    put(num, "A-1", 1, 5, 13.5);  // second put edits the same row
    put(txt, "A-1", 1, 5, "東京");
    EXPECT_EQ(num.RecordCount(), 1);
    num.Seek("=", {"a-1", 1, 5});  // text keys compare as Jet's: case does not matter
    ASSERT_FALSE(num.NoMatch());
    EXPECT_EQ(num["値"].toDouble(), 13.5);
    txt.Seek("=", {"A-1", 1, 5});
    EXPECT_EQ(txt["値"].toText(), "東京");
    num.Seek("=", {"A-1", 1, 6});
    EXPECT_TRUE(num.NoMatch());
    EXPECT_EQ(tableErrorOf([&] { num["値"].value(); }), err::NoCurrentRecord);
    EXPECT_EQ(tableErrorOf([&] { put(num, "A-1", 1, 5, "abc"); }), err::ConversionError);
}

TEST_F(DaoTable, SeekOnOneToSevenKeyParts) {
    TableDef t{"SS実数テーブル", {}, {{"IDX1", {}, true, true}}};
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"}) {
        t.fields.push_back(FieldDef::of(k, DataType::Long));
        t.indexes[0].fields.push_back(k);
    }
    t.fields.push_back(FieldDef::of("値", DataType::Double));
    db.createTable(t);
    for (int row = 0; row < 3; ++row)
        db.execute("INSERT INTO SS実数テーブル VALUES (1,2,3,4,5,6,?,?)", {row, row * 10.0});
    auto rs = db.openTable("ｓｓ実数テーブル", "idx1");  // names in any case or width
    std::vector<Variant> keys;
    for (int n = 1; n <= 7; ++n) {
        keys.push_back(n);
        if (n == 7) keys.back() = 2;
        rs.Seek("=", keys);
        ASSERT_FALSE(rs.NoMatch()) << n << " parts";
        // Fewer parts than the index find the first row of the range in index order.
        EXPECT_EQ(rs["値"].toDouble(), n == 7 ? 20.0 : 0.0) << n << " parts";
    }
    keys.back() = 9;
    rs.Seek("=", keys);
    EXPECT_TRUE(rs.NoMatch());
    rs.Seek(">=", {1, 2, 3, 4, 5, 6, 1});
    EXPECT_EQ(rs["値"].toDouble(), 10.0);
    rs.Seek("<", {1, 2, 3, 4, 5, 6, 2});
    EXPECT_EQ(rs["値"].toDouble(), 10.0);
    keys.push_back(1);
    EXPECT_EQ(tableErrorOf([&] { rs.Seek("=", keys); }), err::InvalidArgument);
    // Switching the index switches what a seek of the same shape looks at.
    db.createIndex("SS実数テーブル", {"IDX2", {"値"}, false, false});
    auto rs2 = db.openTable("SS実数テーブル", "IDX1");
    rs2.Seek("=", {1});
    EXPECT_EQ(rs2["値"].toDouble(), 0.0);
    rs2.Index("IDX2");
    rs2.Seek("=", {20});
    ASSERT_FALSE(rs2.NoMatch());
    EXPECT_EQ(rs2["K7"].toInt(), 2);
    EXPECT_EQ(tableErrorOf([&] { rs.Index("IDX9"); }), err::NotAnIndex);
    auto plain = db.openTable("SS実数テーブル");
    EXPECT_EQ(tableErrorOf([&] { plain.Seek("=", {1}); }), err::NoCurrentIndex);
}

TEST_F(DaoTable, MovesFollowIndexOrderWithEofAndBof) {
    auto rs = db.openTable("実数テーブル", "IDX1");
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(tableErrorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);
    for (int item : {3, 1, 2}) put(rs, "B", 1, item, item * 1.0);
    put(rs, "A", 9, 9, 0.5);
    std::vector<double> seen;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) seen.push_back(rs["値"].toDouble());
    EXPECT_EQ(seen, (std::vector<double>{0.5, 1, 2, 3}));
    rs.MovePrevious();  // from EOF back onto the last row
    EXPECT_EQ(rs["値"].toDouble(), 3);
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    // Seek, then walk on from the row found.
    rs.Seek("=", {"B", 1, 2});
    rs.MoveNext();
    EXPECT_EQ(rs["値"].toDouble(), 3);
    // Delete, then MoveNext lands on the row after the deleted one.
    rs.Seek("=", {"B", 1, 1});
    rs.Delete();
    EXPECT_EQ(tableErrorOf([&] { rs["値"].value(); }), err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs["値"].toDouble(), 2);
    EXPECT_EQ(rs.RecordCount(), 3);
    // A new row appears in its place in the order.
    put(rs, "A", 0, 0, -1.0);
    rs.MoveFirst();
    EXPECT_EQ(rs["値"].toDouble(), -1.0);
}

TEST_F(DaoTable, EditRulesAndErrors) {
    auto rs = db.openTable("実数テーブル", "IDX1");
    put(rs, "A", 1, 1, 1.0);
    EXPECT_EQ(tableErrorOf([&] { rs["値"] = 2.0; }), err::UpdateWithoutEdit);
    EXPECT_EQ(tableErrorOf([&] { rs.Update(); }), err::UpdateWithoutEdit);
    rs.AddNew();
    rs["標準地番号"] = "A";
    rs["頁番号"] = 1;
    rs["値番号"] = 1;
    EXPECT_EQ(tableErrorOf([&] { rs.Update(); }), err::DuplicateKey);
    rs.CancelUpdate();
    EXPECT_EQ(tableErrorOf([&] { db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, 1, 0)"); }), err::DuplicateKey);
    rs.Seek("=", {"A", 1, 1});
    rs.Edit();
    rs["値"] = 5.0;
    EXPECT_EQ(rs["値"].toDouble(), 5.0);  // the edit buffer reads back before Update
    rs.CancelUpdate();
    EXPECT_EQ(rs["値"].toDouble(), 1.0);
    rs.Edit();
    rs["頁番号"] = 2;  // a key change moves the row in the order
    rs.Update();
    EXPECT_EQ(rs.LastModified(), rs.Bookmark());
    rs.Seek("=", {"A", 2, 1});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(tableErrorOf([&] { rs["無い"].value(); }), err::ItemNotFound);
}

TEST_F(DaoTable, FieldTypesRoundTripAndLimits) {
    TableDef t{"型", {}, {}};
    t.fields = {FieldDef::counter("番号"),         FieldDef::of("真偽", DataType::Boolean),
                FieldDef::of("バイト", DataType::Byte), FieldDef::of("整数", DataType::Integer),
                FieldDef::of("長整数", DataType::Long), FieldDef::of("単精度", DataType::Single),
                FieldDef::of("倍精度", DataType::Double), FieldDef::of("通貨", DataType::Currency),
                FieldDef::of("日付", DataType::Date),    FieldDef::text("所在地１", 5),
                FieldDef::of("メモ", DataType::Memo),    FieldDef::text("必須", 5, false)};
    t.fields.back().required = true;
    t.fields[6].defaultValue = 0;
    db.createTable(t);
    auto rs = db.openTable("型");
    rs.AddNew();
    EXPECT_EQ(rs["倍精度"].value(), Variant(0.0));  // default value
    rs["真偽"] = true;
    rs["バイト"] = 255;
    rs["整数"] = -32768;
    rs["長整数"] = 2147483647;
    rs["単精度"] = 0.1;
    rs["倍精度"] = 0.1;
    rs["通貨"] = Variant::currency(1234.5678);
    rs["日付"] = Variant::date(2024, 2, 29);
    rs["所在地1"] = "東京都港区";  // five characters fit Text(5), whatever their bytes
    rs["メモ"] = std::string(100000, 'x');
    rs["必須"] = "x";
    rs.Update();
    rs.AddNew();
    rs["必須"] = "y";
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs["番号"].value(), Variant(1));
    EXPECT_EQ(rs["真偽"].value(), Variant(true));
    EXPECT_EQ(rs["バイト"].toInt(), 255);
    EXPECT_EQ(rs["整数"].toInt(), -32768);
    EXPECT_EQ(rs["長整数"].toLong(), 2147483647);
    EXPECT_EQ(rs["単精度"].toDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(rs["倍精度"].toDouble(), 0.1);
    EXPECT_EQ(rs["通貨"].value(), Variant::currencyScaled(12345678));
    EXPECT_EQ(rs["日付"].value(), Variant::date(2024, 2, 29));
    EXPECT_EQ(rs["所在地１"].toText(), "東京都港区");
    EXPECT_EQ(rs["所在地１"].type(), DataType::Text);
    EXPECT_EQ(rs["所在地１"].size(), 5);
    EXPECT_EQ(rs["メモ"].toText().size(), 100000u);
    rs.MoveNext();
    EXPECT_EQ(rs["番号"].value(), Variant(2));
    EXPECT_TRUE(rs["所在地１"].isNull());

    struct Case { const char* field; Variant v; int error; };
    const Case cases[] = {
        {"所在地１", "東京都港区芝", err::FieldTooSmall},
        {"必須", "", err::ZeroLengthString},
        {"バイト", 256, err::NumericOverflow},
        {"バイト", -1, err::NumericOverflow},
        {"整数", 32768, err::NumericOverflow},
        {"長整数", 2147483648LL, err::NumericOverflow},
        {"倍精度", "abc", err::ConversionError},
        {"日付", "someday", err::ConversionError},
        {"番号", 5, err::FieldNotUpdatable},
    };
    for (const auto& c : cases) {
        rs.Edit();
        EXPECT_EQ(tableErrorOf([&] { rs[c.field] = c.v; }), c.error) << c.field;
        rs.CancelUpdate();
    }
    rs.Edit();
    rs["必須"] = Null;
    EXPECT_EQ(tableErrorOf([&] { rs.Update(); }), err::FieldRequired);
    rs.CancelUpdate();
    // SQL is held to the same limits.
    EXPECT_EQ(tableErrorOf([&] { db.execute("UPDATE 型 SET 所在地１ = ?", {"123456"}); }), err::FieldTooSmall);
    EXPECT_EQ(tableErrorOf([&] { db.execute("UPDATE 型 SET 必須 = ''"); }), err::ZeroLengthString);
    // Currency sums in SQL see amounts, not scaled integers.
    auto q = db.openRecordset("SELECT SUM(通貨) AS s FROM 型");
    EXPECT_DOUBLE_EQ(q["s"].toDouble(), 1234.5678);
}

// A reading filter typed in half-width kana with marks finds both widths of the same reading.
TEST_F(DaoTable, LikeFindsHalfWidthKanaWithMarks) {
    auto rs = db.openTable("文字テーブル", "IDX1");
    put(rs, "A", 1, 1, "ﾎﾟｽﾄ");
    put(rs, "B", 1, 1, "ポスト");
    put(rs, "C", 1, 1, "ﾎｽﾄ");
    put(rs, "D", 1, 1, "ｶﾞｲﾄﾞ");
    auto ids = [&](const char* pattern) {
        std::string out;
        auto q = db.openRecordset("SELECT 標準地番号 FROM 文字テーブル WHERE VBLIKE(値, ?) ORDER BY 1", {pattern});
        for (; !q.Eof(); q.MoveNext()) out += q["標準地番号"].toText();
        return out;
    };
    EXPECT_EQ(ids("ﾎﾟ*"), "AB");
    EXPECT_EQ(ids("ポ*"), "AB");
    EXPECT_EQ(ids("ﾎ*"), "C");
    EXPECT_EQ(ids("ｶﾞ*"), "D");
    EXPECT_EQ(ids("[ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ]?ﾄ"), "AB");
    EXPECT_EQ(ids("[ﾊﾟ-ﾎﾟ]?ﾄ"), "ABC");  // ホ lies between パ and ポ
}

TEST_F(DaoTable, SqlRecordsetsBindValues) {
    auto rs = db.openTable("文字テーブル", "IDX1");
    put(rs, "A", 1, 1, "O'Brien");
    put(rs, "B", 1, 1, "東京都");
    put(rs, "C", 1, 1, Null);
    auto q = db.openRecordset("SELECT 標準地番号, 値 FROM 文字テーブル WHERE 値 = ?", {"O'Brien"});
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q["標準地番号"].toText(), "A");
    EXPECT_EQ(q.RecordCount(), 1);
    // A value never becomes SQL.
    auto none = db.openRecordset("SELECT * FROM 文字テーブル WHERE 値 = ?", {"x' OR '1'='1"});
    EXPECT_TRUE(none.Eof() && none.Bof());
    auto like = db.openRecordset("SELECT 標準地番号 FROM 文字テーブル WHERE VBLIKE(値, ?) ORDER BY 1", {"*京*"});
    EXPECT_EQ(like["標準地番号"].toText(), "B");
    auto nul = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = 'C'");
    EXPECT_TRUE(nul["値"].isNull());
    EXPECT_EQ(tableErrorOf([&] { q.Edit(); }), err::ReadOnly);
    EXPECT_EQ(tableErrorOf([&] { db.openRecordset("SELECT * FROM 無いテーブル"); }), err::TableNotFound);
    EXPECT_EQ(tableErrorOf([&] { db.openRecordset("SELECT * FROM 文字テーブル WHERE 値 = ?"); }), err::TooFewParameters);
    EXPECT_EQ(db.execute("UPDATE 文字テーブル SET 値 = ? WHERE 頁番号 = ?", {"x", 1}), 3);
    // A dynaset changes the rows of a query.
    auto dyn = db.openDynaset("文字テーブル", "標準地番号 >= ?", {"B"}, "標準地番号 DESC");
    EXPECT_EQ(dyn.RecordCount(), 2);
    EXPECT_EQ(dyn["標準地番号"].toText(), "C");
    dyn.Edit();
    dyn["値"] = "changed";
    dyn.Update();
    dyn.MoveNext();
    dyn.Delete();
    auto check = db.openRecordset("SELECT 標準地番号, 値 FROM 文字テーブル ORDER BY 1");
    std::vector<std::string> rows;
    for (; !check.Eof(); check.MoveNext()) rows.push_back(check[0].toText() + "=" + check[1].toText());
    EXPECT_EQ(rows, (std::vector<std::string>{"A=x", "C=changed"}));
}

// A reader that reads the real itself gives what the union of texts read: the real's text by
// realText is the one SQLite writes.
TEST_F(DaoTable, RealsReadAsTextsReadAsRealTextWritesThem) {
    auto nums = db.openTable("実数テーブル", "IDX1");
    const double values[] = {23, 0.1, 0.1 + 0.2, -0.0, 1.5, 1e20, 1e-5, 123456789012345678.0, -999999999999999.0, 1e15,
                             1.0 / 3.0, 2.5e-4};
    int i = 0;
    for (double v : values) put(nums, "A", 1, ++i, v);
    auto rs = db.openRecordset("SELECT 値, 値番号 FROM 文字テーブル WHERE 0 UNION ALL SELECT 値, 値番号 FROM 実数テーブル ORDER BY 2");
    i = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++i) {
        ASSERT_TRUE(rs[0].value().isText()) << i;
        EXPECT_EQ(rs[0].toText(), realText(values[i])) << values[i];
    }
    EXPECT_EQ(i, 12);
    EXPECT_EQ(realText(23), "23.0");
    EXPECT_EQ(realText(1e20), "1.0e+20");
}

TEST_F(DaoTable, ClosedDatabaseInvalidatesRecordsets) {
    auto rs = db.openTable("実数テーブル", "IDX1");
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(tableErrorOf([&] { rs.Seek("=", {"A", 1, 1}); }), err::ObjectInvalid);
    EXPECT_EQ(tableErrorOf([&] { db.execute("SELECT 1"); }), err::ObjectInvalid);
}

TEST_F(DaoTable, CopyingRowsBetweenTablesOfOneFileWalksOnce) {
    db.beginTrans();
    for (int i = 0; i < 3000; ++i) db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, ?, ?)", {i, i * 1.0});
    db.commitTrans();
    auto from = db.openTable("実数テーブル", "IDX1");
    auto to = db.openTable("文字テーブル", "IDX1");
    int copied = 0;
    db.beginTrans();
    for (from.MoveFirst(); !from.Eof(); from.MoveNext()) {
        to.AddNew();
        to["標準地番号"] = from["標準地番号"].value();
        to["頁番号"] = from["頁番号"].value();
        to["値番号"] = from["値番号"].value();
        to["値"] = from["値"].toText();
        to.Update();
        ++copied;
    }
    db.commitTrans();
    EXPECT_EQ(copied, 3000);
    EXPECT_EQ(to.RecordCount(), 3000);
}

TEST_F(DaoTable, AddingToTheTableBeingWalked) {
    db.beginTrans();
    for (int i = 0; i < 2000; ++i) db.execute("INSERT INTO 実数テーブル VALUES ('A', 1, ?, ?)", {i, i * 1.0});
    db.commitTrans();
    auto from = db.openTable("実数テーブル", "IDX1");
    auto to = db.openTable("実数テーブル", "IDX1");
    int walked = 0;
    db.beginTrans();
    for (from.MoveFirst(); !from.Eof() && walked < 5000; from.MoveNext()) {
        ++walked;
        if (from["標準地番号"].toText() != "A") continue;
        to.AddNew();
        to["標準地番号"] = "B";  // sorts after every "A" row: the walk meets the copies at its end
        to["頁番号"] = 1;
        to["値番号"] = from["値番号"].value();
        to.Update();
    }
    db.commitTrans();
    EXPECT_EQ(walked, 4000);
}

TEST_F(DaoTable, ValOrdersAndComparesNumericTitles) {
    // Titles are texts; VAL makes "100" come after "20" and compare as a number.
    auto rs = db.openTable("文字テーブル", "IDX1");
    const char* titles[] = {"100", "20", "5未満", "abc", "1 000"};
    int i = 0;
    for (const char* t : titles) put(rs, "A", 1, ++i, t);
    put(rs, "A", 1, ++i, Null);
    auto q = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE VAL(値) > ? ORDER BY VAL(値), 値", {10});
    std::vector<std::string> got;
    for (; !q.Eof(); q.MoveNext()) got.push_back(q[0].toText());
    EXPECT_EQ(got, (std::vector<std::string>{"20", "100", "1 000"}));
    auto n = db.openRecordset("SELECT VAL(NULL) AS a, VAL(12.5) AS b, VAL('abc') AS c");
    EXPECT_TRUE(n["a"].isNull());
    EXPECT_EQ(n["b"].toDouble(), 12.5);
    EXPECT_EQ(n["c"].toDouble(), 0);
}

// Seek and step statements are kept by the connection between recordsets: each open recordset still
// reads with its own, and what is kept never outlives the table or the connection it was made for.
TEST_F(DaoTable, KeptStatementsServeEachRecordsetApart) {
    auto fill = db.openTable("実数テーブル", "IDX1");
    for (int i = 1; i <= 5; ++i) put(fill, "A-1", 1, i, i * 1.5);
    fill.Close();

    // Two recordsets of the same Seek open at once, used in turns.
    auto a = db.openTable("実数テーブル", "IDX1");
    auto b = db.openTable("実数テーブル", "IDX1");
    for (int i = 1; i <= 5; ++i) {
        a.Seek("=", {"A-1", 1, i});
        b.Seek("=", {"A-1", 1, 6 - i});
        ASSERT_FALSE(a.NoMatch());
        ASSERT_FALSE(b.NoMatch());
        EXPECT_EQ(a["値"].toDouble(), i * 1.5);
        EXPECT_EQ(b["値"].toDouble(), (6 - i) * 1.5);
        a.MoveNext();
        EXPECT_EQ(a.Eof(), i == 5);
        if (!a.Eof()) EXPECT_EQ(a["値番号"].toInt(), i + 1);
    }
    b.Close();
    // `a` is still open while the same Seek runs again on new recordsets, one after another.
    for (int i = 1; i <= 3; ++i) {
        auto c = db.openTable("実数テーブル", "IDX1");
        c.Seek(">=", {"A-1", 1, i});
        EXPECT_EQ(c["値番号"].toInt(), i);
        c.Seek("=", {"A-1", 1, 9});
        EXPECT_TRUE(c.NoMatch());
    }
    a.Seek("<", {"A-1", 1, 3});
    EXPECT_EQ(a["値番号"].toInt(), 2);

    // The table changes under a kept statement: dropped, made again with the value as text.
    a.Close();
    {
        LettingGo go;
        db.dropTable("実数テーブル");
    }
    EXPECT_EQ(tableErrorOf([&] { db.openTable("実数テーブル", "IDX1"); }), err::TableNotFound);
    db.createTable(valueTable("実数テーブル", DataType::Text));
    auto t = db.openTable("実数テーブル", "IDX1");
    t.Seek("=", {"A-1", 1, 2});
    EXPECT_TRUE(t.NoMatch());
    put(t, "A-1", 1, 2, "二");
    t.Close();
    db.addField("実数テーブル", FieldDef::text("備考", 10));
    db.execute("UPDATE 実数テーブル SET 備考 = 'x'");
    auto u = db.openTable("実数テーブル", "IDX1");
    u.Seek("=", {"A-1", 1, 2});
    ASSERT_FALSE(u.NoMatch());
    EXPECT_EQ(u["値"].toText(), "二");
    EXPECT_EQ(u["備考"].toText(), "x");

    // The connection closes with a recordset open: that one is gone, the file opens and seeks again.
    std::string path = db.path();
    db.close();
    EXPECT_EQ(tableErrorOf([&] { u.Seek("=", {"A-1", 1, 2}); }), err::ObjectInvalid);
    db = Database::open(path);
    auto v = db.openTable("実数テーブル", "IDX1");
    v.Seek("=", {"A-1", 1, 2});
    EXPECT_EQ(v["値"].toText(), "二");
}

// Another opener changes the table while ours keeps statements for it, open and then idle.
TEST_F(DaoTable, KeptStatementsFollowAnotherOpenersSchemaChange) {
    std::string path = db.path();
    auto num = db.openTable("実数テーブル", "IDX1");
    put(num, "A-1", 1, 1, 2.5);
    num.Seek("=", {"A-1", 1, 1});
    num.Close();
    EXPECT_EQ(db.openRecordset("SELECT * FROM 実数テーブル").fieldCount(), 4);
    {
        auto other = Database::open(path);
        LettingGo go;
        other.dropTable("実数テーブル");
        TableDef t = valueTable("実数テーブル", DataType::Double);
        t.fields.insert(t.fields.begin(), FieldDef::text("備考", 10));  // a column ahead of the rest
        other.createTable(t);
        other.execute("INSERT INTO 実数テーブル VALUES ('new', 'A-1', 1, 1, 7.25)");
    }
    // Ours is still open: the kept SELECT lists the columns the table has now.
    auto q = db.openRecordset("SELECT * FROM 実数テーブル");
    ASSERT_EQ(q.fieldCount(), 5);
    EXPECT_EQ(q["備考"].toText(), "new");
    EXPECT_EQ(q["値"].toDouble(), 7.25);
    q.Close();
    db.close();
    db = Database::open(path);
    auto rs = db.openTable("実数テーブル", "IDX1");
    rs.Seek("=", {"A-1", 1, 1});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["値"].toDouble(), 7.25);
    EXPECT_EQ(rs["備考"].toText(), "new");
}

// A pass over many rows reads each row into the same values and takes the keys as stored: a value
// read into the room of the last row's is the one a fresh read gives, whatever the last row held
// (a long text, a number, a null), and the stored classes, bytes and numbers are SQLite's own.
TEST_F(DaoTable, ValuesReadIntoTheLastRowsRoomAreAFreshReadsValues) {
    db.execute("INSERT INTO 文字テーブル VALUES ('長い番号の標準地', 1, 1, '霞が関一丁目３番')");
    db.execute("INSERT INTO 文字テーブル VALUES ('B', 1, 2, 'x')");
    db.execute("INSERT INTO 文字テーブル VALUES ('C', 1, 3, 42)");  // the column's affinity makes it '42'
    db.execute("INSERT INTO 文字テーブル VALUES ('D', 1, 4, NULL)");
    db.execute("INSERT INTO 文字テーブル VALUES ('E', 1, 5, '')");
    db.execute("INSERT INTO 実数テーブル VALUES ('F', 1, 6, 1.5)");
    db.execute("INSERT INTO 実数テーブル VALUES ('G', 1, 7, 7)");
    db.execute("INSERT INTO 実数テーブル VALUES ('H', 1, 8, 'abc')");  // a text left by outside SQL
    db.execute("INSERT INTO 実数テーブル VALUES ('I', 1, 9, NULL)");
    db.execute("INSERT INTO 実数テーブル VALUES (X'00FF', NULL, 10, -0.25)");
    using Stored = Statement::Stored;
    struct Want {
        Stored name, page;
        std::string bytes;
        double item;
    };
    const std::vector<Want> wanted = {{Stored::Text, Stored::Integer, "長い番号の標準地", 1}, {Stored::Text, Stored::Integer, "B", 2},
                                      {Stored::Text, Stored::Integer, "C", 3},  {Stored::Text, Stored::Integer, "D", 4},
                                      {Stored::Text, Stored::Integer, "E", 5},  {Stored::Text, Stored::Integer, "F", 6},
                                      {Stored::Text, Stored::Integer, "G", 7},  {Stored::Text, Stored::Integer, "H", 8},
                                      {Stored::Text, Stored::Integer, "I", 9},  {Stored::Blob, Stored::Null, std::string("\0\xFF", 2), 10}};
    for (const char* table : {"文字テーブル", "実数テーブル"}) {
        Statement fresh = db.prepare(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table + " ORDER BY 値番号");
        Statement reused = db.prepare(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table + " ORDER BY 値番号");
        Variant into[4];
        int rows = 0;
        while (fresh.step()) {
            ASSERT_TRUE(reused.step());
            Statement::StoredValue key[3];
            reused.stored(0, 3, key);
            const double item = key[2].number;
            const auto w = std::find_if(wanted.begin(), wanted.end(), [&](const Want& x) { return x.item == item; });
            ASSERT_NE(w, wanted.end()) << item;
            EXPECT_EQ(key[0].type, w->name) << item;
            EXPECT_EQ(std::string(key[0].bytes), w->bytes) << item;
            EXPECT_EQ(key[1].type, w->page) << item;
            EXPECT_EQ(key[2].type, Stored::Integer) << item;
            for (int c = 0; c < 4; ++c) {
                reused.columnInto(c, into[c]);
                EXPECT_EQ(into[c], fresh.column(c)) << table << " " << item << " column " << c;
                EXPECT_EQ(into[c].kind(), fresh.column(c).kind()) << table << " " << item << " column " << c;
            }
            ++rows;
        }
        EXPECT_FALSE(reused.step());
        EXPECT_EQ(rows, 5);
    }
    EXPECT_THROW(db.prepare("SELECT 値 FROM 文字テーブル").stored(0, 2, nullptr), DaoError);
}
