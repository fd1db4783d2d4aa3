// The text records of comparison tables and factor formats: layouts, round trips, version tags and
// records that are refused before anything changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_store.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"

namespace {

class HjnTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        tables::resetYou4State();
        core::openFile().CurrentFileFolder = dir.str() + "/";
    }
    void TearDown() override {
        tables::resetHjnState();
        tables::resetYou4State();
        core::resetContext();
    }
    // Every field of the text, in order.
    static std::vector<T_sisan::TextField> fields(const std::string& text) {
        auto in = T_sisan::TextRecordReader::fromUtf8(text);
        std::vector<T_sisan::TextField> out;
        while (!in.atEnd()) out.push_back(in.field());
        return out;
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

TEST_F(HjnTextTest, TableRecordRoundTrip) {
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    tables::hjnState().CurrentHjnKey = {"住宅地", "標準", "街路条件", "幅\"員", 1, 1};
    ed.ImNumber1[0].setValue(1);
    ed.ImNumber1[1].setValue(1);
    ed.selectOptions(2, 3, 4);
    for (int i = 1; i <= 5; ++i) {
        ed.SS1.SetText(1, i, i == 2 ? "" : std::to_string(i * 4));
        ed.setCellNumber(2, i, i * 1.5);
        for (int j = 1; j <= 5; ++j)
            if (!(i == 3 && j == 4)) ed.setCellNumber(j + 2, i, j - i);
    }
    T_sisan::TextRecordWriter out;
    T_sisan::WriteHjnText(out, &ed);
    const auto f = fields(out.utf8());
    ASSERT_EQ(f.size(), 12u + 35u);
    EXPECT_EQ(f[3].text, "幅\"員");  // a quote travels as it was typed
    EXPECT_EQ(f[7].text, "3");       // 小数２位
    EXPECT_EQ(f[8].text, "4");
    EXPECT_EQ(f[9].text, "5");
    EXPECT_EQ(f[11].text, "7");
    EXPECT_TRUE(f.back().endsLine);
    EXPECT_EQ(out.utf8().substr(out.utf8().size() - 2), "\r\n");

    // Read back into a cleared editor: the empty cell comes back as 0, the empty title stays empty.
    T_sisan::ClearHjnEditor(false, &ed);
    tables::hjnState().CurrentHjnKey = {};
    auto in = T_sisan::TextRecordReader::fromUtf8(out.utf8());
    T_sisan::ReadHjnText(in, "SO2023", &ed);
    EXPECT_EQ(tables::hjnState().CurrentHjnKey.item, "幅\"員");
    EXPECT_EQ(ed.ImText1[2].text(), "幅\"員");
    EXPECT_EQ(ed.digitsIndex(), 3);
    EXPECT_EQ(ed.categoryIndex(), 2);
    EXPECT_EQ(ed.SS1.GetText(1, 2), "");
    EXPECT_EQ(ed.cellNumber(6, 3), 0);
    EXPECT_EQ(ed.cellNumber(3, 5), -4);
    EXPECT_EQ(ed.SS1.GetText(6, 0), ed.SS1.GetText(1, 4));
    ed.SS1.SetText(1, 1, "");
    ed.Unload();
}

TEST_F(HjnTextTest, TableRecordsOfOldFilesAndBrokenOnes) {
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    // Zeros in the option fields come back as 文字, 整数, 切り捨て; a cell-less record runs on the
    // same line into the next one, as older files wrote it.
    const std::string old =
        "\"商業地\",\"標準\",\"交通条件\",\"空\",2,2,0,0,0,0,0,0,"
        "\"商業地\",\"標準\",\"交通条件\",\"駅\",2,2,1,1,1,1,1,3,\"a\",\"5\",\"0\"\r\n";
    auto in = T_sisan::TextRecordReader::fromUtf8(old);
    T_sisan::ReadHjnText(in, "SO2023", &ed);
    EXPECT_EQ(ed.categoryIndex(), 1);
    EXPECT_EQ(ed.digitsIndex(), 1);
    EXPECT_EQ(ed.roundingIndex(), 1);
    T_sisan::ReadHjnText(in, "SO2023", &ed);
    EXPECT_EQ(ed.ImText1[2].text(), "駅");
    EXPECT_EQ(ed.cellNumber(2, 1), 5);
    EXPECT_TRUE(in.atEnd());

    // Records that must not reach the editor: the editor keeps what it shows.
    const char* broken[] = {
        // announces 2 x 3 cells but holds 3: the next line would be read as its cells
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,1,1,1,2,2,3,\"a\",\"1\",\"0\"\r\n"
        "\"住宅地\",\"標準\",\"街路条件\",\"幅2\",1,1,1,1,1,1,1,3,\"a\",\"1\",\"0\"\r\n",
        // a text where a number belongs
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",\"x\",1,1,1,1,1,1,3,\"a\",\"1\",\"0\"\r\n",
        // ends before its cells
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,1,1,1,1,1,3,\"a\"",
        // an option outside its group
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,3,1,1,1,1,3,\"a\",\"1\",\"0\"\r\n",
        // numbers no conversion can hold: an option, a grade count and a cell that are no figures
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,nan,1,1,1,1,3,\"a\",\"1\",\"0\"\r\n",
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,1,1,1,1,1e300,3,\"a\",\"1\",\"0\"\r\n",
        "\"住宅地\",\"標準\",\"街路条件\",\"幅\",1,1,1,1,1,1,1,3,\"a\",\"inf\",\"0\"\r\n",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        auto bad = T_sisan::TextRecordReader::fromUtf8(text);
        EXPECT_THROW(T_sisan::ReadHjnText(bad, "SO2023", &ed), T_sisan::TextRecordError);
        EXPECT_EQ(ed.ImText1[2].text(), "駅");
        EXPECT_EQ(ed.SS1.GetText(1, 1), "a");
    }
    ed.Unload();
}

TEST_F(HjnTextTest, FormatRecordsByVersionTag) {
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    forms::Grid& g = ed.SS1[2];
    tables::you4State().CurrentYou4Key = {"商業地", "標準", 2};
    ed.ImNumber1[0].setValue(2);
    g.SetText(3, 3, "道路幅員");
    g.SetText(4, 3, "リニア");
    g.SetText(2, 10, "建ぺい率の差");
    g.SetText(9, 3, "1");
    T_sisan::TextRecordWriter out;
    T_sisan::WriteYou4Text(out, &ed);
    const auto f = fields(out.utf8());
    ASSERT_EQ(f.size(), 4u + 73u * 8u);
    EXPECT_EQ(f[3].text, "73");
    // Rows 1 and 2 lie above the first group: every field empty.
    for (int i = 4; i < 20; ++i) EXPECT_EQ(f[static_cast<std::size_t>(i)].text, "");
    EXPECT_EQ(f[20].text, "街路条件");
    EXPECT_EQ(f[27].text, "1");

    // "SO2025": column 9 from the file; "建ぺい率" becomes "建蔽率".
    T_sisan::ResetYou4Grid(2, false, &ed);
    g.SetText(9, 3, "0");
    auto in = T_sisan::TextRecordReader::fromUtf8(out.utf8());
    T_sisan::ReadYou4Text(in, "SO2025", &ed);
    EXPECT_EQ(g.GetText(4, 3), "リニア");
    EXPECT_EQ(g.GetText(9, 3), "1");
    EXPECT_EQ(g.GetText(2, 10), "建蔽率の差");
    EXPECT_EQ(g.GetText(2, 16), "条件格差");
    EXPECT_EQ(tables::you4State().CurrentYou4Key.name, "標準");
    EXPECT_TRUE(g.visible());

    // "SO2023": six fields after the condition; column 9 stays as the caller left it.
    std::string old = "\"商業地\",\"旧\",2,4\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                      "\"街路条件\",\"道路幅員\",\"歩道\",\"マトリクス\",\"\",\"\",\"\"\r\n"
                      "\"街路条件\",\"歩道（接面）\",\"\",\"\",\"\",\"\",\"\"\r\n";
    g.SetText(9, 3, "1");
    auto in2 = T_sisan::TextRecordReader::fromUtf8(old);
    T_sisan::ReadYou4Text(in2, "SO2023", &ed);
    EXPECT_EQ(g.GetText(3, 3), "歩道");
    EXPECT_EQ(g.GetText(9, 3), "1");
    EXPECT_TRUE(in2.atEnd());

    // A row record one field short is refused before the editor changes.
    std::string shortRow = "\"商業地\",\"壊\",2,3\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                           "\"街路条件\",\"道路幅員\",\"X\",\"\",\"\",\"\"\r\n";
    auto in3 = T_sisan::TextRecordReader::fromUtf8(shortRow);
    EXPECT_THROW(T_sisan::ReadYou4Text(in3, "SO2023", &ed), T_sisan::TextRecordError);
    EXPECT_EQ(ed.ImText1[3].text(), "旧");
    EXPECT_EQ(g.GetText(3, 3), "歩道");

    // The writer's file is CP932.
    ASSERT_TRUE(out.saveCp932(dir.file("SO_YOU_4.TXT")));
    auto back = T_sisan::TextRecordReader::fromCp932File(dir.file("SO_YOU_4.TXT"));
    EXPECT_EQ(back.field().text, "商業地");
    tables::you4State().CurrentYou4Key = {};
    ed.Unload();
}

}  // namespace

// Numbers are written as "%.15g" writes them, whole ones and the edges of the exponent form alike,
// so files written before read back the same.
TEST(TextRecordNumbers, WrittenAsFifteenSignificantDigits) {
    const double values[] = {0,      -0.0,    1,        -1,       12.5,    0.1,       1.0 / 3,          -2.75,
                             1e-5,   1.5e-7,  123456.7, 1e14,     999999999999999.0,  1e15,             -1e15,
                             1e16,   2.5e20,  4096,     -300000,  1e300,   99.95,     123456789012345678.0};
    for (double v : values) {
        T_sisan::TextRecordWriter w;
        w.number(v);
        w.number(v);
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.15g", v == 0 ? 0.0 : v);
        EXPECT_EQ(w.utf8(), std::string(expected) + "," + expected) << v;
    }
}

// Every text a backup record carries comes back as it was written, quotes and separators in it
// included; a quote an older file wrote undoubled inside a text stays part of it.
TEST(TextRecords, TextsWithQuotesAndSeparatorsComeBackExactly) {
    const std::vector<std::string> texts = {"路線3号, \"引用\"付", "a\"", "\",", "\"", "\"\"", "x,\"y\",z", "", "，“”",
                                            "a\"\"b", "一行目\r\n\"二行目\"\r\n"};
    T_sisan::TextRecordWriter out;
    for (const std::string& t : texts) out.text(t);
    out.number(12);
    out.endRecord();
    auto in = T_sisan::TextRecordReader::fromUtf8(out.utf8());
    for (const std::string& t : texts) {
        const T_sisan::TextField f = in.field();
        EXPECT_TRUE(f.quoted);
        EXPECT_EQ(f.text, t);
    }
    EXPECT_EQ(in.field().text, "12");
    EXPECT_TRUE(in.atEnd());

    auto older = T_sisan::TextRecordReader::fromUtf8("\"x\"y\",\"幅”員\",3\r\n");
    EXPECT_EQ(older.field().text, "x\"y");
    EXPECT_EQ(older.field().text, "幅”員");
    EXPECT_EQ(older.field().text, "3");
}
