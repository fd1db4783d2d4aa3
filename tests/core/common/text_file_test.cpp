/*
 * Checks the text file class and the CSV reader by writing or laying down exact bytes and reading
 * them back. Row stands in for a table record: it keeps each column as given, so a test sees just
 * what a reader handed over or what a writer made of a value. The text file is read in two ways,
 * item by item with FileRead or line by line with FileReadEx and its relatives, and the two treat
 * stray quotes differently. Both classes take their input as CP932 bytes and return UTF-8, so
 * expected file contents pass through sjis when they hold Japanese text. ClsTextFile reports
 * trouble by return codes and LastError, while ClsCsvReader mostly throws CsvError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/common/cls_csv_reader.h"
#include "core/common/cls_text_file.h"
#include "platform/text/cp932.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

using core::ClsCsvReader;
using core::ClsTextFile;
using core::CsvError;
using core::RecordValue;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A table-format row with typed columns; values kept as texts, conversion as the masters do it.
class Row : public core::TableFormat {
public:
    // values_ takes its size from the member types_, which works because types_ is declared first
    // and so is initialised first. Keep that order of the fields.
    Row(std::vector<std::string> types, std::vector<std::string> titles = {})
        : types_(std::move(types)), titles_(std::move(titles)), values_(types_.size()) {}
    long ItemCount() const override { return static_cast<long>(types_.size()); }
    // Columns count from 1, so 1 is subtracted for the vector. at() throws for 0 or a number past
    // the end; ColTitle therefore throws for a Row built without titles.
    std::string ColType(long i) const override { return types_.at(static_cast<std::size_t>(i - 1)); }
    std::string ColTitle(long i) const override { return titles_.at(static_cast<std::size_t>(i - 1)); }
    RecordValue ColumnValue(long i) const override { return values_.at(static_cast<std::size_t>(i - 1)); }
    void ClearColumns() override {
        ++clears;
        for (auto& v : values_) v = RecordValue();
    }
    // Unlike the getters, a bad column number gives false here instead of an exception. The text
    // is stored whatever the column type is, so a date can land in a Double column without an
    // error.
    bool SetColumnFromText(long i, const std::string& text) override {
        if (i < 1 || i > ItemCount()) return false;
        values_[static_cast<std::size_t>(i - 1)] = RecordValue::text(text);
        return true;
    }
    void set(long i, RecordValue v) { values_.at(static_cast<std::size_t>(i - 1)) = std::move(v); }
    std::string text(long i) const { return values_.at(static_cast<std::size_t>(i - 1)).textValue(); }
    int clears = 0;

private:
    std::vector<std::string> types_;
    std::vector<std::string> titles_;
    std::vector<RecordValue> values_;
};

std::string sjis(const std::string& utf8) { return text::toCp932Strict(utf8); }

TEST(ClsTextFile, WritesTheWriteForm) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    ClsTextFile f;
    ASSERT_TRUE(f.WriteOpenText(path, true));
    EXPECT_NE(f.FileNo(), 0);
    Row row({"String", "Long", "Double", "Boolean", "Date", "String", "Currency"}, {"名前", "数", "率", "有無", "日", "空", "額"});
    row.set(1, RecordValue::text("東京"));
    row.set(2, RecordValue::text("12"));
    row.set(3, RecordValue::text("abc"));   // not a number in a number column: 0
    row.set(4, RecordValue::boolean(true));
    row.set(5, RecordValue::date(2019, 5, 1));
    row.set(7, RecordValue::currency(*core::Currency::parse("12.3456")));
    EXPECT_TRUE(f.FileTitleWrite(row));
    EXPECT_TRUE(f.FileWrite(row));
    // The last argument ends the line when true; with false the next item follows after a comma.
    // The three calls with false and the one with true thus make the single third line, where each
    // inner quote is doubled.
    EXPECT_TRUE(f.FileWriteNonObj(RecordValue::text("say \"hi\""), false));
    EXPECT_TRUE(f.FileWriteNonObj(RecordValue::number(-0.5), false));
    EXPECT_TRUE(f.FileWriteNonObj(RecordValue(), false));
    // A null is written as #NULL#, whereas the empty value before it leaves nothing between its
    // commas.
    EXPECT_TRUE(f.FileWriteNonObj(RecordValue::null(), true));
    f.CloseText();
    EXPECT_EQ(f.FileNo(), 0);
    // Titles are quoted whatever the column type. Column 6 was never set, so its default value
    // appears as the empty place between the date and 12.3456.
    EXPECT_EQ(readFile(path), sjis("\"名前\",\"数\",\"率\",\"有無\",\"日\",\"空\",\"額\"\r\n"
                                   "\"東京\",12,0,#TRUE#,#2019-05-01#,,12.3456\r\n"
                                   "\"say \"\"hi\"\"\",-0.5,,#NULL#\r\n"));

    ASSERT_TRUE(f.WriteOpenText(path, false));   // appends
    EXPECT_TRUE(f.FileWriteNonObj(RecordValue::number(1e20), true));
    f.CloseText();
    // Seven characters are the five of 1E+20 plus CR LF, so only the appended line is compared.
    EXPECT_EQ(readFile(path).substr(readFile(path).size() - 7), "1E+20\r\n");
    EXPECT_FALSE(f.FileWriteNonObj(RecordValue::number(1), true));   // nothing open
}

TEST(ClsTextFile, ReadsRecordsBackItemByItem) {
    TempDir dir;
    const std::string path = dir.file("rt.txt");
    {
        // There is no CloseText in this block: leaving the scope has to complete the file, because
        // a rewritten file shows its new content only once it is closed.
        ClsTextFile f;
        ASSERT_TRUE(f.WriteOpenText(path, true));
        f.FileWriteNonObj(RecordValue::text("a,\"b\""), false);
        f.FileWriteNonObj(RecordValue::number(3.25), false);
        f.FileWriteNonObj(RecordValue(), false);
        f.FileWriteNonObj(RecordValue::boolean(false), true);
        f.FileWriteNonObj(RecordValue::text("二行目"), false);
        f.FileWriteNonObj(RecordValue::date(2020, 1, 2), false);
        f.FileWriteNonObj(RecordValue::null(), false);
        // An empty item at the end of a line is still an item. Without it the second FileRead
        // would find three items for four columns.
        f.FileWriteNonObj(RecordValue(), true);
    }
    ClsTextFile f;
    ASSERT_TRUE(f.ReadOpenText(path));
    Row row({"String", "Double", "String", "Boolean"});
    EXPECT_EQ(f.FileRead(row), 0);
    EXPECT_EQ(row.text(1), "a,\"b\"");
    EXPECT_EQ(row.text(2), "3.25");
    EXPECT_EQ(row.text(3), "");
    EXPECT_EQ(row.text(4), "False");
    EXPECT_EQ(f.FileRead(row), 0);
    EXPECT_EQ(row.text(1), "二行目");
    // The date is written as #2020-01-02# but reaches the column with slashes. The null and the
    // empty item after it both arrive as empty text, so a reader cannot tell them apart here.
    EXPECT_EQ(row.text(2), "2020/01/02");
    EXPECT_EQ(row.text(3), "");
    EXPECT_EQ(row.text(4), "");
    EXPECT_TRUE(f.EOFText());
    EXPECT_EQ(f.FileRead(row), -2);
}

TEST(ClsTextFile, ItemsMayComeFromSeveralLines) {
    TempDir dir;
    // FileRead fills columns, not lines: it takes x from the first line, 12 without its
    // surrounding blanks from the second, and a quoted item that itself runs over a line end.
    writeFile(dir.file("a.txt"), "\"x\"\r\n  12 ,\"y\r\nz\"\r\n");
    ClsTextFile f;
    ASSERT_TRUE(f.ReadOpenText(dir.file("a.txt")));
    Row row({"String", "Long", "String"});
    EXPECT_EQ(f.FileRead(row), 0);
    EXPECT_EQ(row.text(1), "x");
    EXPECT_EQ(row.text(2), "12");
    EXPECT_EQ(row.text(3), "y\r\nz");
    EXPECT_EQ(f.FileRead(row), -2);

    writeFile(dir.file("short.txt"), "\"x\"\r\n");
    ASSERT_TRUE(f.ReadOpenText(dir.file("short.txt")));
    // One item for three columns is an error, -1, since the input ended partway through a record.
    // The -2 above means that nothing was left when the record began.
    EXPECT_EQ(f.FileRead(row), -1);
    EXPECT_FALSE(f.LastError().empty());
}

TEST(ClsTextFile, LineReaders) {
    TempDir dir;
    writeFile(dir.file("l.txt"), sjis("a,\"b,c\",d\r\n\"x\"y\",z\r\n，“引用”,x\r\nlast"));
    ClsTextFile f;
    ASSERT_TRUE(f.ReadOpenText(dir.file("l.txt")));
    Row row({"String", "String", "String"});
    EXPECT_EQ(f.FileReadEx(row, false), 0);
    // Three pieces give a count of 2 here, because FileReadEx leaves out the piece after the last
    // comma. FileReadExNonObj below counts that piece too: its line of two pieces also gives 2,
    // and z is available as COLDATA(2).
    EXPECT_EQ(f.ColCnt(), 2);
    EXPECT_EQ(row.text(1), "a");
    EXPECT_EQ(row.text(2), "b,c");
    EXPECT_EQ(row.text(3), "");   // the piece after the last comma is not stored
    EXPECT_EQ(row.clears, 1);
    EXPECT_EQ(f.FileReadExNonObj(false), 0);
    EXPECT_EQ(f.ColCnt(), 2);
    EXPECT_EQ(f.COLDATA(1), "x\"y");
    EXPECT_EQ(f.COLDATA(2), "z");
    EXPECT_EQ(f.COLDATA(3), "");
    // Numbers outside the pieces read, 0 included, give empty text and no error.
    EXPECT_EQ(f.COLDATA(0), "");
    EXPECT_EQ(f.FileReadExNonObj(false), 0);
    // Full-width commas and curly quotes are plain text; only the ASCII comma before x separates.
    EXPECT_EQ(f.COLDATA(1), "，“引用”");
    // A skipped line is consumed and returns 0, but leaves no pieces. The line counts although no
    // CR LF follows it.
    EXPECT_EQ(f.FileReadExNonObj(true), 0);   // the last line, skipped
    EXPECT_EQ(f.ColCnt(), 0);
    EXPECT_EQ(f.FileReadExNonObj(false), -2);
    EXPECT_EQ(f.FileReadEx(row, true), -2);
    // At the end this returns empty text, the same as for an empty line, so a caller needs EOFText
    // to tell the two apart.
    EXPECT_EQ(f.FileReadGetLine(), "");
}

TEST(ClsTextFile, SplitLine) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ClsTextFile::SplitLine("a,\"b,c\",d"), (V{"a", "b,c", "d"}));
    // A line gives one piece more than it has separating commas, so an empty line gives one empty
    // piece, never none.
    EXPECT_EQ(ClsTextFile::SplitLine(""), (V{""}));
    EXPECT_EQ(ClsTextFile::SplitLine(",,"), (V{"", "", ""}));
    EXPECT_EQ(ClsTextFile::SplitLine("\"a\"\"b\",c"), (V{"a\"b", "c"}));    // doubled by the writer
    // The quote right before the comma closes the piece, and the one before it stays as text.
    EXPECT_EQ(ClsTextFile::SplitLine("\"a\"\",c"), (V{"a\"", "c"}));
    EXPECT_EQ(ClsTextFile::SplitLine("\"\",x"), (V{"", "x"}));
    // A quote that is never closed takes in the rest of the line, comma included.
    EXPECT_EQ(ClsTextFile::SplitLine("\"open,x"), (V{"open,x"}));
    // texts that look like protection tokens stay as they are
    EXPECT_EQ(ClsTextFile::SplitLine("??@@@@@??,()@@@@@()"), (V{"??@@@@@??", "()@@@@@()"}));
}

// Guards the agreement between written() and both readers. The hard case is a quote followed by a
// comma: it is written as three quotes, a comma and a quote, and must come back as one text
// instead of being split at the comma.
TEST(ClsTextFile, WrittenTextsReadBackExactly) {
    const std::vector<std::string> texts = {"a\"", "\",", "\"", "\"\"", "x,\"y\",z", "", "，“”", "a\"\"b"};
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) line += (i ? "," : "") + RecordValue::text(texts[i]).written();
    EXPECT_EQ(ClsTextFile::SplitLine(line), texts);

    std::string bytes;
    for (const std::string& t : texts) bytes += text::toCp932Strict(RecordValue::text(t).written()) + "\r\n";
    ClsTextFile f;
    f.ReadOpenBytes(bytes);
    Row row({"String"});
    for (const std::string& t : texts) {
        ASSERT_EQ(f.FileRead(row), 0);
        EXPECT_EQ(row.text(1), t);
    }
    EXPECT_EQ(f.FileRead(row), -2);
}

// The item reader ends a quoted item at its first undoubled quote and drops what follows up to the
// comma, so the second line gives x. The line readers keep x"y for the same bytes. In the first
// line the two quotes before the comma still end the item, as a and not a".
TEST(ClsTextFile, InputReadsOlderUndoubledQuotes) {
    ClsTextFile f;
    f.ReadOpenBytes("\"a\"\",c\r\n\"x\"y\",z\r\n");
    Row row({"String", "String"});
    EXPECT_EQ(f.FileRead(row), 0);
    EXPECT_EQ(row.text(1), "a");
    EXPECT_EQ(row.text(2), "c");
    EXPECT_EQ(f.FileRead(row), 0);
    EXPECT_EQ(row.text(1), "x");
    EXPECT_EQ(row.text(2), "z");
}

// The CR LF after the last line does not start another one: after two is skipped, the next call
// already reports the end.
TEST(ClsTextFile, SkipOnTheLastLineThenEnd) {
    TempDir dir;
    writeFile(dir.file("s.txt"), "one\r\ntwo\r\n");
    ClsTextFile f;
    ASSERT_TRUE(f.ReadOpenText(dir.file("s.txt")));
    Row row({"String"});
    EXPECT_EQ(f.FileReadGetLine(), "one");
    EXPECT_EQ(f.FileReadEx(row, true), 0);
    EXPECT_EQ(f.FileReadEx(row, true), -2);
    EXPECT_TRUE(f.EOFText());
}

TEST(ClsTextFile, InvalidBytesGiveAClearError) {
    TempDir dir;
    // The explicit length of 11 ends the data after the last a, so the third line has no line end.
    // 0x82 opens a two-byte character that a CR cannot complete.
    writeFile(dir.file("bad.txt"), std::string("ok\r\n\x82\r\n\xff\xfe,a\r\n", 11));
    ClsTextFile f;
    ASSERT_TRUE(f.ReadOpenText(dir.file("bad.txt")));
    EXPECT_EQ(f.FileReadGetLine(), "ok");
    EXPECT_EQ(f.FileReadExNonObj(false), -1);
    EXPECT_NE(f.LastError().find("2行目"), std::string::npos);
    Row row({"String", "String"});
    // A line that failed to decode is used up: this call goes on to the third line, and the
    // message counts lines from 1, the one read by FileReadGetLine included.
    EXPECT_EQ(f.FileReadEx(row, false), -1);
    EXPECT_NE(f.LastError().find("3行目"), std::string::npos);
}

TEST(ClsTextFile, OpenFailures) {
    TempDir dir;
    ClsTextFile f;
    EXPECT_FALSE(f.ReadOpenText(dir.file("missing.txt")));
    // The path is kept even when the open fails, and the object then behaves as if at its end:
    // FileRead gives -2, not -1.
    EXPECT_EQ(f.fullpath(), dir.file("missing.txt"));
    EXPECT_TRUE(f.EOFText());
    EXPECT_FALSE(f.WriteOpenText(dir.file("no/such/folder.txt"), true));
    Row row({"String"});
    EXPECT_EQ(f.FileRead(row), -2);
    EXPECT_FALSE(f.FileWrite(row));
}

TEST(ClsTextFile, RewritingOnAFullDiskKeepsThePreviousFile) {
    TempDir dir;
    const std::string path = dir.file("MST.TXT");
    writeFile(path, "\"previous\",1\r\n");
    {
        ClsTextFile f;
        ASSERT_TRUE(f.WriteOpenText(path, true));
        testing_support::DiskFull full(4096);
        bool all = true;
        // Each line takes 54 bytes, 50 letters with two quotes and CR LF, so 1000 of them would
        // need 54000. The loop stops at the first write that fails.
        for (int i = 0; i < 1000 && all; ++i) all = f.FileWriteNonObj(core::RecordValue::text(std::string(50, 'x')), true);
        EXPECT_FALSE(all);
        // Closing after a failed write must fail too, or the caller would take the cut-off file
        // for a good one and lose the previous content.
        EXPECT_FALSE(f.CloseText());
        EXPECT_FALSE(f.LastError().empty());
    }
    EXPECT_EQ(readFile(path), "\"previous\",1\r\n");
    // Until it is closed the file keeps its old content; then it has the new one, whole.
    ClsTextFile g;
    ASSERT_TRUE(g.WriteOpenText(path, true));
    g.FileWriteNonObj(core::RecordValue::text("new"), true);
    EXPECT_EQ(readFile(path), "\"previous\",1\r\n");
    EXPECT_TRUE(g.CloseText());
    EXPECT_EQ(readFile(path), "\"new\"\r\n");
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    // Just MST.TXT may remain: neither the failed rewrite nor the finished one leaves a work file
    // in the folder.
    EXPECT_EQ(files, 1u);
}

TEST(ClsTextFile, FileNumbersAreDistinctWhileOpen) {
    TempDir dir;
    writeFile(dir.file("x.txt"), "x");
    ClsTextFile a, b;
    ASSERT_TRUE(a.ReadOpenText(dir.file("x.txt")));
    ASSERT_TRUE(b.ReadOpenText(dir.file("x.txt")));
    EXPECT_NE(a.FileNo(), b.FileNo());
}

// ---- ClsCsvReader

std::vector<core::CsvRecord> readAll(const std::string& bytes, bool ignore = false) {
    ClsCsvReader r;
    r.setIgnoreError(ignore);
    r.OpenBytes(bytes);
    // ReadLine throws when called past the end, so the loop asks EndOfStream before each call.
    std::vector<core::CsvRecord> out;
    while (!r.EndOfStream()) out.push_back(r.ReadLine());
    return out;
}

TEST(ClsCsvReader, QuotedFieldsAcrossLines) {
    const auto recs = readAll("a,\"b\"\"c\",,\"d\r\ne\"\r\nx,y");
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].Fields(), (std::vector<std::string>{"a", "b\"c", "", "d\r\ne"}));
    EXPECT_EQ(recs[1].Fields(), (std::vector<std::string>{"x", "y"}));   // last field without a comma kept
}

TEST(ClsCsvReader, ParserCases) {
    using V = std::vector<std::string>;
    bool open = false;
    EXPECT_EQ(ClsCsvReader::ParseRecord("\"\",x", false, open), (V{"", "x"}));
    // A quote pair that ends the record gives a single quote character, whereas the pair before a
    // comma in the first case gives an empty field.
    EXPECT_EQ(ClsCsvReader::ParseRecord("a,\"\"", false, open), (V{"a", "\""}));
    EXPECT_EQ(ClsCsvReader::ParseRecord("", false, open), (V{""}));
    EXPECT_EQ(ClsCsvReader::ParseRecord(",,", false, open), (V{"", "", ""}));
    // A bare CR ends the record, and everything after it is dropped.
    EXPECT_EQ(ClsCsvReader::ParseRecord("a\rb,c", false, open), (V{"a"}));
    // With the second argument true, the one character after a closing quote is dropped instead of
    // raising an error. In the next case that takes 東 and keeps 京.
    EXPECT_EQ(ClsCsvReader::ParseRecord("\"ab\"x,1", true, open), (V{"ab", "1"}));
    // the dropped character goes whole, never half a multi-byte character
    EXPECT_EQ(ClsCsvReader::ParseRecord("\"ab\"東京,1", true, open), (V{"ab京", "1"}));
    EXPECT_FALSE(open);
    // The third argument reports whether a quote was still open where the text ended; the comma
    // inside it is content.
    EXPECT_EQ(ClsCsvReader::ParseRecord("\"ab,", false, open), (V{"ab,"}));
    EXPECT_TRUE(open);
    try {
        ClsCsvReader::ParseRecord("\"ab\"x,1", false, open);
        FAIL() << "no error";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_EQ(e.Source, "ReadLineInternal");
        EXPECT_STREQ(e.what(), "書式が不正です。");
    }
}

TEST(ClsCsvReader, HeaderKeysIgnoreCase) {
    ClsCsvReader r;
    r.OpenBytes(text::toCp932Strict("Name,番号\r\n東京,1\r\n大阪\r\n"));
    r.ReadHeader();
    EXPECT_TRUE(r.HasHeader());
    const auto first = r.ReadLine();
    EXPECT_EQ(first.Item("NAME"), "東京");
    EXPECT_EQ(first.Item("番号"), "1");
    EXPECT_EQ(first.Item(2), "1");
    const auto second = r.ReadLine();
    EXPECT_EQ(second.Item("name"), "大阪");
    // A record may have fewer fields than the header. Find then gives no value for the missing
    // column, while Item throws for it, as it does for a number out of range.
    EXPECT_FALSE(second.Find("番号").has_value());
    EXPECT_THROW(second.Item("番号"), CsvError);
    EXPECT_THROW(second.Item(5), CsvError);
    EXPECT_TRUE(r.EndOfStream());
    try {
        r.ReadLine();
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 62);
    }
}

TEST(ClsCsvReader, HeaderErrors) {
    ClsCsvReader r;
    r.OpenBytes("a,b\r\n1,2,3\r\n");
    r.ReadHeader();
    try {
        r.ReadLine();
        FAIL();
    } catch (const CsvError& e) {
        // More fields than header names is an error, since the third value has no key.
        EXPECT_EQ(e.Number, 9);
    }
    // Opening new bytes makes the same reader usable again. Names that differ only in case clash,
    // but ReadHeader accepts them: the record 1 fills just the first key and passes, and only 1,2
    // brings the second, equal key and the error 457.
    r.OpenBytes("a,A\r\n1\r\n1,2\r\n");
    r.ReadHeader();
    EXPECT_EQ(r.ReadLine().Item("a"), "1");
    try {
        r.ReadLine();
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 457);
    }
}

TEST(ClsCsvReader, UnterminatedQuoteIsReported) {
    ClsCsvReader r;
    r.OpenBytes("a,\"open\r\nmore");
    try {
        r.ReadLine();
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_NE(std::string(e.what()).find("引用符"), std::string::npos);
    }
    // A good record before the broken one does not help: ReadToEnd throws for the whole call, and
    // Source then names ReadToEnd.
    r.OpenBytes("x\r\na,\"open\r\nmore");
    try {
        r.ReadToEnd();
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_EQ(e.Source, "ReadToEnd");
    }
}

TEST(ClsCsvReader, ReadToEnd) {
    ClsCsvReader r;
    r.OpenBytes("h1,h2\r\na,\"b\r\nc\"\r\nd,e\r\n");
    r.ReadLine();
    const auto recs = r.ReadToEnd();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].Fields(), (std::vector<std::string>{"a", "b\r\nc"}));
    EXPECT_EQ(recs[1].Fields(), (std::vector<std::string>{"d", "e"}));
    // ReadToEnd counts an empty record after a final CR LF. Reading by ReadLine until EndOfStream
    // does not, so the two ways differ by one record on such a text.
    EXPECT_EQ(recs[2].Fields(), (std::vector<std::string>{""}));   // the text ended with CR LF
    EXPECT_TRUE(r.EndOfStream());
    EXPECT_TRUE(r.ReadToEnd().empty());
}

TEST(ClsCsvReader, InvalidBytesAndFiles) {
    ClsCsvReader r;
    // 0x81 opens a two-byte character and 0x20 cannot complete it. The first line is still
    // delivered, so the error appears only when the bad line is reached.
    r.OpenBytes(std::string("ok\r\n\x81\x20x\r\n", 8));
    EXPECT_EQ(r.ReadLine().Item(1), "ok");
    try {
        r.ReadLine();
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Number, 5);
        EXPECT_NE(std::string(e.what()).find("2行目"), std::string::npos);
    }
    TempDir dir;
    EXPECT_FALSE(r.OpenStream(dir.file("missing.csv")));
    // After a failed open the reader is at its end, so a loop on EndOfStream reads nothing.
    EXPECT_TRUE(r.EndOfStream());
    writeFile(dir.file("f.csv"), sjis("列1\r\n値\r\n"));
    ASSERT_TRUE(r.OpenStream(dir.file("f.csv")));
    EXPECT_EQ(r.FilePath(), dir.file("f.csv"));
    r.ReadHeader();
    EXPECT_EQ(r.ReadLine().Item("列1"), "値");
    r.CloseStream();
    EXPECT_TRUE(r.EndOfStream());
}

}  // namespace
