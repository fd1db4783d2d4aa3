// The comparison-table records of "SO_HJN.TXT" for tables as values: the same record as the editor
// writes, read back to the same table, and the sibling's records with their item after the cells.
#include <gtest/gtest.h>

#include "exchange_fixture.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_text.h"

namespace {

class TableTextTest : public ExchangeTablesTest {};

}  // namespace

TEST_F(TableTextTest, ValueRecordsMatchTheEditorsAndReadBack) {
    struct Case {
        const char* what;
        T_sisan::HjnTable t;
    };
    T_sisan::HjnTable textRows = table("住宅地", "標準", "街路条件", "方位", 1, 4);
    textRows.category = 1;
    textRows.titles = {"北", "東", "西", "南"};
    T_sisan::HjnTable noMatrix = table("商業地", "標準", "環境条件", "繁華性", 2, 3);
    noMatrix.matrixColumns = 2;
    noMatrix.rates.clear();
    const Case cases[] = {
        {"numeric rows", table("住宅地", "標準", "街路条件", "幅員", 1, 5, 1.5)},
        {"text rows", textRows},
        {"no matrix", noMatrix},
        {"one grade", table("工業地", "O\"Neil", "交通条件", "駅距離", 3, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor's record of the same table.
        SO_HJN_1 ed;
        T_sisan::ClearHjnEditor(false, &ed);
        T_sisan::TableToEditor(ed, c.t);
        ::tables::hjnState().CurrentHjnKey = c.t.key;
        T_sisan::TextRecordWriter fromEditor, fromValue;
        T_sisan::WriteHjnText(fromEditor, &ed);
        T_sisan::WriteHjnTableText(fromValue, c.t);
        // The grid shows numbers with the table's decimals: the texts differ there, the values not.
        auto inE = T_sisan::TextRecordReader::fromUtf8(fromEditor.utf8());
        auto inV = T_sisan::TextRecordReader::fromUtf8(fromValue.utf8());
        const T_sisan::HjnTable a = T_sisan::ReadHjnTableText(inE);
        const T_sisan::HjnTable b = T_sisan::ReadHjnTableText(inV);
        EXPECT_EQ(a.key.zone, b.key.zone);
        EXPECT_EQ(a.key.setName, b.key.setName);
        EXPECT_EQ(a.titles, b.titles);
        EXPECT_EQ(a.differentials, b.differentials);
        EXPECT_EQ(a.matrixColumns, b.matrixColumns);
        EXPECT_EQ(a.rates, b.rates);
        EXPECT_EQ(b.titles, c.t.titles);
        EXPECT_EQ(b.category, c.t.category);
        EXPECT_EQ(b.digits, c.t.digits);
        EXPECT_EQ(b.key.zoneNumber, c.t.key.zoneNumber);
        EXPECT_TRUE(inV.atEnd());
    }
}

// The sibling's lines carry an item after their cells: read and dropped, the next line intact;
// a line without it reads too. Records the editor cannot hold are refused.
TEST_F(TableTextTest, SiblingItemAfterTheCells) {
    auto in = T_sisan::TextRecordReader::fromUtf8(
        "\"a\",\"b\",\"c\",\"d\",1,1,2,2,1,0,1,3,\"5\",\"0\",\"0\",\"extra\"\r\n"
        "\"e\",\"f\",\"g\",\"h\",2,1,2,2,1,0,1,3,\"7\",\"1\",\"0\"\r\n");
    auto one = T_sisan::ReadHjnTableText(in, 1);
    EXPECT_EQ(one.key.zone, "a");
    EXPECT_EQ(one.titles[0], "5");
    auto two = T_sisan::ReadHjnTableText(in, 1);
    EXPECT_EQ(two.key.zone, "e");
    EXPECT_EQ(two.differentials[0], 1);
    EXPECT_TRUE(in.atEnd());
    // Without the allowance the extra item is no part of a record.
    auto strict = T_sisan::TextRecordReader::fromUtf8("\"a\",\"b\",\"c\",\"d\",1,1,2,2,1,0,1,3,\"5\",\"0\",\"0\",\"extra\"\r\n");
    EXPECT_THROW(T_sisan::ReadHjnTableText(strict), T_sisan::TextRecordError);
    for (const char* bad : {"\"a\",\"b\",\"c\",\"d\",1,1,2,2,1,0,101,3\r\n", "\"a\",\"b\",\"c\",\"d\",1,1,2,2,1,0,1,103\r\n",
                            "\"a\",\"b\",\"c\",\"d\",1,1,2,2,1,0,2,3,\"5\",\"0\",\"0\"\r\n", "\"a\",\"b\",\"c\",\"d\",1,1,5,2,1,0,1,3,\"5\",\"0\",\"0\"\r\n"}) {
        SCOPED_TRACE(bad);
        auto r = T_sisan::TextRecordReader::fromUtf8(bad);
        EXPECT_THROW(T_sisan::ReadHjnTableText(r, 1), T_sisan::TextRecordError);
    }
}
