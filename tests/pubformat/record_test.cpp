// The public-format record: its three layouts, the keys that find a column, and one CSV line
// written and read in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "exchange/pubformat/clsPubFmt2025.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"
#include "varied_lines.h"

using exchange::clsPubFmt2025;

namespace {

// The line the record writes for its current values, in UTF-8.
std::string line(clsPubFmt2025& rec, bool end = true) {
    // ComposeLine hands back CP932 bytes and returns false when a value cannot be written. A
    // helper that returns a value cannot use gtest's ASSERT macros, so a refusal is reported with
    // its reason and the caller's test runs on.
    std::string cp932;
    EXPECT_TRUE(rec.ComposeLine(end, cp932)) << rec.lastWriteProblem();
    return text::fromCp932(cp932);
}

// Field n (1-based) of a line written by the record (no commas inside the values used here).
std::string field(const std::string& l, int n) {
    // A failed comma search gives npos, and npos + 1 wraps to 0, so n must not exceed the number
    // of fields: beyond it the walk starts over at the first field. Stopping at "\r" as well keeps
    // the line end out of the last field.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = l.find(',', start) + 1;
    std::size_t end = l.find_first_of(",\r", start);
    return l.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(PubFmtRecord, LayoutsHoldTheirColumnsByPositionFieldAndLongName) {
    clsPubFmt2025 rec;
    // Before InitClass the record has no columns: reads come back empty, a field type is "0" and a
    // write is dropped without an error.
    EXPECT_EQ(rec.DataCnt(), 0);
    EXPECT_EQ(rec.COLDATA(1).toText(), "");
    EXPECT_EQ(rec.FieldType("[土地][土地の種別]"), "0");
    rec.setCOLDATA(1, "x");  // nothing to write into

    // The first argument picks the layout: 0 has 292 columns, 1 has 130 and 2 has 12. The second
    // comes back unchanged from StartColNo.
    ASSERT_TRUE(rec.InitClass(0, 3));
    EXPECT_EQ(rec.DataCnt(), 292);
    EXPECT_EQ(rec.StartColNo(), 3);
    // Field names pad the position to two digits and grow beyond that: 1 gives COLDATA01, 203
    // gives COLDATA203. The keys below must match this spelling exactly.
    EXPECT_EQ(rec.FieldName(1), "COLDATA01");
    EXPECT_EQ(rec.FieldName(203), "COLDATA203");
    EXPECT_EQ(rec.LongName(203), "[交通接近情報][最寄圏域中心距離]");
    EXPECT_EQ(rec.LongName(292), "[システム識別][識別コード]");
    EXPECT_EQ(rec.ColName(37), "接面状況");
    EXPECT_EQ(rec.ColName(238), "地区2コード名");
    EXPECT_EQ(rec.ColName(272), "数値予備6");
    // The limits are texts, not numbers. The upper one carries two decimals, in step with
    // SmallNum.
    EXPECT_EQ(rec.MinValue(22), "0");
    EXPECT_EQ(rec.MaxValue(22), "99999999.99");
    EXPECT_EQ(rec.SmallNum(22), 2);
    EXPECT_EQ(rec.NaviNo(17), 106);
    EXPECT_EQ(rec.Length(17), 2);
    EXPECT_EQ(rec.FieldType(2), "Long");

    // Position 0 stands for a key that must find no column.
    struct Key {
        dao::Variant key;
        int position;
    };
    // A number, or a text that is a number, counts as a position from 1 to DataCnt. Other texts
    // must equal a field name, in the same case and with its zero ("COLDATA3" finds nothing), or a
    // long name of the current layout.
    const Key keys[] = {
        {17, 17},
        {"17", 17},
        {17.5, 18},  // halves to even
        {16.5, 16},
        {"COLDATA17", 17},
        {"COLDATA03", 3},
        {"coldata03", 0},
        {"COLDATA3", 0},
        {"[土地][土地の種別]", 17},
        {"[画地条件][側道１方位]", 43},       // a full-width digit
        {"［土地］［土地の種別］", 0},          // only a half-width "[" marks a long name
        {"[区分][識別コード]", 0},            // a rental column
        {0, 0},
        {-1, 0},
        {293, 0},
        {"293", 0},
        {"[システム識別][識別コード]", 292},
        {"COLDATA292", 292},
    };
    // The probe is stored by position first and then overwritten through the key. Reading "set"
    // back by position proves that the key reached that very column, not merely that it finds its
    // own value again. A key without a column must lose the write and read as empty.
    for (const Key& k : keys) {
        rec.ClearData();
        const int pos = k.position;
        if (pos > 0) rec.setCOLDATA(pos, "probe");
        rec.setCOLDATA(k.key, "set");
        EXPECT_EQ(rec.COLDATA(k.key).toText(), pos > 0 ? "set" : "") << k.key.toText();
        if (pos > 0) {
            EXPECT_EQ(rec.COLDATA(pos).toText(), "set") << k.key.toText();
        }
    }

    // A layout number that does not exist makes InitClass fail and leaves both columns and values
    // as they were. A successful call empties the values, even when it picks the layout already in
    // use.
    rec.setCOLDATA("[取引価格][土地単価]", 5.0);
    EXPECT_FALSE(rec.InitClass(3, 3));
    EXPECT_EQ(rec.DataCnt(), 292);
    EXPECT_EQ(rec.COLDATA("[取引価格][土地単価]").toDouble(), 5.0);
    ASSERT_TRUE(rec.InitClass(0, 3));
    EXPECT_EQ(rec.DataCnt(), 292);
    EXPECT_TRUE(rec.COLDATA("[取引価格][土地単価]").isEmpty());

    // The same record object is switched to another layout, and from here on the long names of
    // layout 0 no longer find anything.
    ASSERT_TRUE(rec.InitClass(1, 3));
    EXPECT_EQ(rec.DataCnt(), 130);
    EXPECT_EQ(rec.FieldName(99), "COLDATA99");
    EXPECT_EQ(rec.FieldName(100), "COLDATA100");
    EXPECT_EQ(rec.LongName(130), "[区分][識別コード]");
    EXPECT_EQ(rec.Length(130), 24);
    EXPECT_EQ(rec.NaviNo(28), 106);
    EXPECT_EQ(rec.ColName(40), "賃貸用途その他");
    // The long name of column 40 differs from its ColName: it has a blank where ColName has 途. A
    // half-width or a full-width blank finds the column, but ColName put in brackets does not.
    rec.setCOLDATA("[賃貸物件内容][賃貸用 その他]", "倉庫");
    EXPECT_EQ(rec.COLDATA(40).toText(), "倉庫");
    EXPECT_EQ(rec.COLDATA("[賃貸物件内容][賃貸用　その他]").toText(), "倉庫");  // a full-width blank
    EXPECT_EQ(rec.COLDATA("[賃貸物件内容][賃貸用途その他]").toText(), "");
    EXPECT_EQ(rec.COLDATA("[取引価格][総額]").toText(), "");

    // Long names here may be a single bracketed part, so the two-part prefecture key of layout 0
    // finds nothing.
    ASSERT_TRUE(rec.InitClass(2, 3));
    EXPECT_EQ(rec.DataCnt(), 12);
    EXPECT_EQ(rec.LongName(1), "[閲覧ログ番号]");
    EXPECT_EQ(rec.FieldName(12), "COLDATA12");
    EXPECT_EQ(rec.COLDATA("[市区町村][都道府県コード]").toText(), "");
}

TEST(PubFmtRecord, LinesAreWrittenFieldByFieldByTheColumnsRules) {
    clsPubFmt2025 rec;
    ASSERT_TRUE(rec.InitClass(2, 3));
    rec.ClearData();
    // An empty record still writes all twelve fields. Numeric columns give a bare 0, texts give
    // empty quotes, and some code columns are filled with zeros to their width while others stay
    // empty.
    EXPECT_EQ(line(rec), "\"000000000000000000\",\"\",\"\",\"\",0,\"0\",\"\",0,0,\"00000\",\"\",\"\"\r\n");
    // The number 1 is padded to each column's own width, "01" and "001". The date goes to a
    // numeric column that takes no negative numbers, so -20230415 is written as 0.
    rec.setCOLDATA("[都道府県コード]", 1);
    rec.setCOLDATA("[市区町村コード]", 1);
    rec.setCOLDATA("[閲覧日]", -20230415.0);
    const std::string l = line(rec);
    EXPECT_EQ(field(l, 11), "\"01\"");
    EXPECT_EQ(field(l, 12), "\"001\"");
    EXPECT_EQ(field(l, 9), "0");
    // Without the line end the last field is followed by a comma, so more fields can be joined on.
    // The six characters compared are the quoted 001 and that comma.
    const std::string open = line(rec, false);
    EXPECT_EQ(open.substr(open.size() - 6), "\"001\",");

    ASSERT_TRUE(rec.InitClass(0, 3));
    struct Case {
        const char* column;
        dao::Variant value;
        std::string written;
    };
    // Each あ takes two bytes in CP932, so 45 of them make 90 bytes. The column holds 80, which
    // leaves 40 characters.
    const std::string fortyFive = repeat("あ", 45);
    // In texts a half-width quote becomes a full-width one, so it cannot close the field early;
    // line breaks and tabs vanish and trailing blanks are cut. In codes the width is a minimum, so
    // 123456 stays whole in a five-digit column, and a text that is no number passes unpadded. The
    // two 評価員番号 columns differ when empty: one writes five zeros, the other nothing.
    const Case cases[] = {
        {"[画地条件][高低差・自]", -5.0, "0"},                 // sign rule 0: a negative number becomes 0
        {"[月率変動率]", -5.0, "-5"},                          // sign rule 1 keeps it
        {"[月率変動率]", 0.5, "0.5"},
        {"[取引価格][土地単価]", 12.5, "12.5"},
        {"[取引価格][土地単価]", 0.25, "0.25"},
        {"[取引価格][土地単価]", 123456789.0, "123456789"},
        {"[取引価格][土地単価]", "", "0"},
        {"[取引価格][土地単価]", "42", "42"},
        {"[数字フリー項目][数値予備6]", -3.0, "0"},
        {"[所在及び地番][所在地]", "A\"B", "\"A”B\""},
        {"[所在及び地番][所在地]", "ab\r\ncd", "\"abcd\""},
        {"[所在及び地番][所在地]", "ab\tcd", "\"abcd\""},
        {"[所在及び地番][所在地]", "   ", "\"\""},
        {"[所在及び地番][所在地]", "x  ", "\"x\""},
        {"[所在及び地番][所在地]", fortyFive, "\"" + repeat("あ", 40) + "\""},
        {"[所在及び地番][所在地]", repeat("a", 60), "\"" + repeat("a", 60) + "\""},
        // A cut at 80 bytes inside the 40th double-byte character leaves it out.
        {"[所在及び地番][所在地]", "a" + repeat("あ", 40), "\"a" + repeat("あ", 39) + "\""},
        {"[市区町村][都道府県コード]", 5, "\"05\""},
        {"[市区町村][都道府県コード]", "5", "\"05\""},
        {"[市区町村][都道府県コード]", "", "\"\""},
        {"[市区町村][都道府県コード]", "東", "\"東\""},
        {"[収集者][評価員番号]", "", "\"00000\""},
        {"[収集者][評価員番号]", 123456, "\"123456\""},
        {"[閲覧情報][評価員番号]", 12, "\"00012\""},
        {"[閲覧情報][評価員番号]", "", "\"\""},
        {"[閲覧情報][閲覧ログ番号]", "000123", "\"000123\""},
        {"[システム識別][識別コード]", "TOVALEN", "\"TOVALEN\""},
    };
    // Every column writes exactly one field, so the position found by long name is also the field
    // number in the line. This holds only while no value in the table contains a comma.
    for (const Case& c : cases) {
        rec.ClearData();
        rec.setCOLDATA(c.column, c.value);
        const int pos = rec.GetIndexFromLongName(c.column);
        ASSERT_GT(pos, 0) << c.column;
        EXPECT_EQ(field(line(rec), pos), c.written) << c.column << " " << c.value.toText();
    }
    rec.ClearData();
    const std::string empty = line(rec);
    // 292 fields need 291 commas, because the last one is followed by the line end instead.
    EXPECT_EQ(std::count(empty.begin(), empty.end(), ','), 291);
}

// A code column given a number of any size writes all its digits, zero-padded to the width, and
// nothing else: a value of 64 digits or more once carried bytes from beyond its digits.
TEST(PubFmtRecord, CodesOfNumbersOfEveryLengthAreWrittenWhole) {
    clsPubFmt2025 rec;
    ASSERT_TRUE(rec.InitClass(0, 3));
    const char* const column = "[市区町村][都道府県コード]";
    const int pos = rec.GetIndexFromLongName(column);
    ASSERT_GT(pos, 0);
    for (double v : {7.0, 1e17, 1e18, 123456789012345678901.0, 1e63, 1e64, 1e70, -1e70, 1e200, 1.5e300,
                     std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        // The largest double has 309 digits before the decimal point, so 400 characters hold any
        // value of the list.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", std::fabs(std::round(v)));
        std::string expected = digits;
        // Padding counts digits only, so the zeros go in before the sign is put in front. 7
        // becomes 07.
        if (expected.size() < 2) expected.insert(0, 2 - expected.size(), '0');
        if (v < 0) expected.insert(0, "-");
        rec.ClearData();
        rec.setCOLDATA(column, v);
        EXPECT_EQ(field(line(rec), pos), "\"" + expected + "\"") << v;
    }
}

TEST(PubFmtRecord, ALineThatCannotBeWrittenWritesNothingAndSaysWhy) {
    testing_support::TempDir dir;
    const std::string path = dir.file("ptf");
    clsPubFmt2025 rec;
    ASSERT_TRUE(rec.InitClass(0, 3));
    ASSERT_TRUE(rec.FileWriteOpenText(path, true));
    EXPECT_NE(rec.TextFileNo(), 0);
    struct Bad {
        const char* column;
        dao::Variant value;
        const char* reason;
    };
    const Bad bad[] = {
        {"[取引価格][土地単価]", std::numeric_limits<double>::quiet_NaN(), "「土地単価」の値が数値として扱えません。"},
        {"[取引価格][土地単価]", std::numeric_limits<double>::infinity(), "「土地単価」の値が数値として扱えません。"},
        {"[取引価格][土地単価]", "高い", "「土地単価」の値「高い」は数値ではありません。"},
        {"[所在及び地番][所在地]", "東京都😀区", "「所在地」に Shift-JIS で書けない文字「😀」があります。"},
    };
    // The first column gets a valid "A" before the bad value is set. If a refused line were
    // written field by field as it went, that "A" would be left in the file and the check on the
    // file's beginning would fail.
    for (const Bad& b : bad) {
        rec.ClearData();
        rec.setCOLDATA("[取引事例番号][取引事例番号1]", "A");
        rec.setCOLDATA(b.column, b.value);
        EXPECT_EQ(rec.FileWrite_JireiH23(true), -1) << b.reason;
        EXPECT_EQ(rec.lastWriteProblem(), b.reason);
    }
    rec.ClearData();
    rec.setCOLDATA("[取引事例番号][取引事例番号1]", "ok");
    EXPECT_EQ(rec.FileWrite_JireiH23(true), 0);
    EXPECT_TRUE(rec.FileCloseText());
    EXPECT_EQ(rec.TextFileNo(), 0);
    // Only the good line is in the file, whole.
    std::ifstream in(path, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // rfind from position 0 can only match at the very start, so this asks whether the file begins
    // with the good line. A question mark would betray a replaced character; no double-byte CP932
    // character contains that byte, so the search cannot hit by accident.
    EXPECT_EQ(all.rfind("\"ok\",", 0), 0u);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1);
    EXPECT_EQ(all.find('?'), std::string::npos);
}

TEST(PubFmtRecord, LinesAreReadBackByTheProtectionRules) {
    clsPubFmt2025 rec;
    ASSERT_TRUE(rec.InitClass(2, 3));
    // PRF: column 4 is text, 5 numeric, 6 text; the other nine fields stay as they are.
    auto prf = [](const std::string& f456, int extra = 0) {
        // Three fields, the three given ones and six more make the twelve of layout 2. Extra ones
        // are appended at the end.
        std::string l = "\"1\",\"2\",\"3\"," + f456;
        for (int i = 0; i < 6 + extra; ++i) l += ",\"z\"";
        return l;
    };
    struct Case {
        std::string line;
        int result;
        std::string c4;
        double c5;
        std::string c6;
    };
    const Case cases[] = {
        {prf("\"a,b\",12,\"x\""), 0, "a,b", 12, "x"},
        {prf("abc,1 2,"), 0, "abc", 12, ""},
        {prf("\"he said \"\"hi\"\"\",0,\"\""), 0, "he said \"\"hi\"\"", 0, ""},
        {prf("\"a，b\",3.5e1,\"”q”\""), 0, "a，b", 35, "”q”"},
        {prf("\"“x”\",abc,\"\""), 0, "“x”", 0, ""},
        {prf("\"x??@@@@@??y\",-2.5,\"\""), 0, "x,y", -2.5, ""},
        {prf("\"p\",7,\"q\"", 1), -3, "p", 7, "q"},  // one field too many: the first twelve are kept
    };
    // The record is not cleared between cases, so an expected empty text also shows that an empty
    // field overwrites the value of the line before.
    for (const Case& c : cases) {
        EXPECT_EQ(rec.ParseLine(c.line), c.result) << c.line;
        EXPECT_EQ(rec.COLDATA(4).toText(), c.c4) << c.line;
        EXPECT_DOUBLE_EQ(rec.COLDATA(5).toDouble(), c.c5) << c.line;
        EXPECT_EQ(rec.COLDATA(6).toText(), c.c6) << c.line;
        // Even "abc" must leave a number in column 5, not the text or an empty value.
        EXPECT_TRUE(rec.COLDATA(5).isNumber());
    }
    // A short line keeps the values of the columns it does not reach; an empty line changes nothing.
    rec.setCOLDATA(3, "kept");
    EXPECT_EQ(rec.ParseLine("\"a\",\"b\""), -3);
    EXPECT_EQ(rec.COLDATA(2).toText(), "b");
    EXPECT_EQ(rec.COLDATA(3).toText(), "kept");
    EXPECT_EQ(rec.ParseLine(""), -3);
    EXPECT_EQ(rec.COLDATA(1).toText(), "a");
}

TEST(PubFmtRecord, AFileWrittenReadsBackAndAFailedOpenEndsTheReading) {
    testing_support::TempDir dir;
    const std::string path = dir.file("round.txt");
    clsPubFmt2025 out;
    ASSERT_TRUE(out.InitClass(0, 3));
    ASSERT_TRUE(out.FileWriteOpenText(path, true));
    // The address holds a comma and half-width quotes: the comma survives because the field is
    // quoted, while the quotes come back full-width.
    for (int i = 1; i <= 3; ++i) {
        out.ClearData();
        out.setCOLDATA("[取引事例番号][取引事例番号1]", "東京A");
        out.setCOLDATA("[取引事例番号][取引事例番号2]", i);
        out.setCOLDATA("[所在及び地番][所在地]", "港区, \"南青山\"");
        out.setCOLDATA("[取引価格][土地単価]", 1234.5);
        out.setCOLDATA("[市区町村][都道府県コード]", 13);
        ASSERT_EQ(out.FileWrite_JireiH23(true), 0);
    }
    ASSERT_TRUE(out.FileCloseText());

    clsPubFmt2025 in;
    ASSERT_TRUE(in.InitClass(0, 3));
    ASSERT_TRUE(in.FileReadOpenText(path));
    int lines = 0;
    // The end is tested before each read. The running number stored in each line also proves that
    // the lines come back in order.
    while (!in.FileEOFText()) {
        ASSERT_EQ(in.FileReadExJIREI(0), 0);
        ++lines;
        EXPECT_EQ(in.COLDATA("[取引事例番号][取引事例番号1]").toText(), "東京A");
        EXPECT_EQ(in.COLDATA("[取引事例番号][取引事例番号2]").toDouble(), lines);
        EXPECT_EQ(in.COLDATA("[所在及び地番][所在地]").toText(), "港区, ”南青山”");
        EXPECT_EQ(in.COLDATA("[取引価格][土地単価]").toDouble(), 1234.5);
        EXPECT_EQ(in.COLDATA("[市区町村][都道府県コード]").toText(), "13");
    }
    EXPECT_EQ(lines, 3);
    // Reading past the end gives -2, which differs from the -1 of a file that never opened.
    EXPECT_EQ(in.FileReadExJIREI(0), -2);
    in.FileCloseText();

    clsPubFmt2025 missing;
    ASSERT_TRUE(missing.InitClass(0, 3));
    // A failed open still takes a file number but reports the end of the file at once, so a loop
    // like the one above ends without a read. FileCloseText is still needed to bring the number
    // back to 0.
    EXPECT_FALSE(missing.FileReadOpenText(dir.file("nothing.txt")));
    EXPECT_NE(missing.TextFileNo(), 0);
    EXPECT_TRUE(missing.FileEOFText());
    EXPECT_EQ(missing.FileReadExJIREI(0), -1);
    missing.FileCloseText();
    EXPECT_EQ(missing.TextFileNo(), 0);
}

TEST(PubFmtRecord, PathsSplitAtTheLastSeparator) {
    // The separator belongs to neither part. A path ending in one has an empty file name, and a
    // bare name has an empty folder.
    EXPECT_EQ(clsPubFmt2025::GetFileName("C:\\a\\b.txt"), "b.txt");
    EXPECT_EQ(clsPubFmt2025::GetDirName("C:\\a\\b.txt"), "C:\\a");
    EXPECT_EQ(clsPubFmt2025::GetFileName("b.txt"), "b.txt");
    EXPECT_EQ(clsPubFmt2025::GetDirName("b.txt"), "");
    EXPECT_EQ(clsPubFmt2025::GetFileName("C:\\a\\"), "");
    EXPECT_EQ(clsPubFmt2025::GetDirName("C:\\a\\"), "C:\\a");
    EXPECT_EQ(clsPubFmt2025::GetExistSimbolNameFromFileName("PTF.TXT"), "PTF");
    // Only what follows the last dot is removed.
    EXPECT_EQ(clsPubFmt2025::GetExistSimbolNameFromFileName("a.b.c"), "a.b");
    EXPECT_EQ(clsPubFmt2025::GetExistSimbolNameFromFileName("PTF"), "PTF");
}

TEST(PubFmtRecord, NumbersAreWrittenAsFifteenSignificantDigitsWould) {
    // The values sit on both sides of the points where %G changes its form: 0.0001 stays plain
    // while 1e-5 becomes 1E-05, and 1e15 already becomes 1E+15. 0.1 + 0.2 must give 0.3, as its
    // error lies beyond the fifteenth digit.
    for (double v : {12.5, 0.25, 0.1 + 0.2, 1e-5, 0.0001, 0.00012345, 123456789012.5, 1e15, 1e16, 1.5e300, -2.75,
                     1 / 3.0, 99999999.99, 35.6812346, -0.5, 1234567.0, 2.0 / 3.0 * 1e-7, 999999999999.0}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", v);
        EXPECT_EQ(exchange::pubformat::generalNumber(v), expected) << v;
    }
    // Checked apart from the list because printf would write -0.
    EXPECT_EQ(exchange::pubformat::generalNumber(-0.0), "0");
    // Values with a few decimals, as rates, areas and prices carry them, take a shorter road: the
    // same text for every size and sign.
    std::uint64_t seed = 12345;
    // A fixed seed and arithmetic modulo 2^64 give the same sequence on every run, so a failure
    // can be repeated.
    auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull; };
    for (int i = 0; i < 20000; ++i) {
        const int k = static_cast<int>(next() >> 60) % 6;
        const double scale[] = {1, 10, 100, 1000, 10000, 100000};
        // The shift of 20 to 59 bits leaves numbers of 44 down to 5 bits, hence at most 14 digits.
        // Fifteen significant digits therefore show each quotient in full: 12345 with scale 100
        // gives 123.45.
        const long long m = static_cast<long long>(next() >> (20 + next() % 40)) * ((next() & 1) ? 1 : -1);
        const double v = static_cast<double>(m) / scale[k];
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", v == 0 ? 0.0 : v);
        ASSERT_EQ(exchange::pubformat::generalNumber(v), expected) << m << " / " << scale[k];
    }
}

// The writer is tuned for speed; the bytes of its lines stay what they have always been.
TEST(PubFmtRecord, VariedLinesComposeToTheBytesTheyAlwaysHad) {
    // Written and refused lines add up to 900. The hash reveals a change in the bytes, while the
    // counts and the byte total help to tell whether lines were refused differently, changed in
    // length or only in content.
    const auto sum = pubformat_test::composeVariedLines(150);
    EXPECT_EQ(sum.written, 724);
    EXPECT_EQ(sum.refused, 176);
    EXPECT_EQ(sum.bytes, 932392u);
    EXPECT_EQ(sum.hash, 5719469360789472614ull);
}
