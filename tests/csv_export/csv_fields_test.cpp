// The pieces the CSV exports share: the row-range text and the two field styles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/common/cls_csv_reader.h"
#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/row_range.h"
#include "platform/dao/variant.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

using exchange::csv::CsvFieldWriter;

TEST(RowRange, TextsAndTheRowsTheyCover) {
    struct Case {
        const char* text;
        const char* normalised;
        std::vector<long> rows;
    };
    const Case cases[] = {
        {"1-3,5", "1-3,5", {1, 2, 3, 5}},
        {"１－３，５", "1-3,5", {1, 2, 3, 5}},
        {"1, 2", "1,2", {1, 2}},
        {"1 ,2", "1,2", {1, 2}},
        {"10-5", "10-5", {}},
        {"-5", "-5", {0, 1, 2, 3, 4, 5}},
        {"7-", "7-", {}},
        {"2,2", "2,2", {2, 2}},
        {"1-5-9", "1-5-9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"abc", "abc", {0}},
        {"   ", "", {}},
        {",", ",", {}},
        {"2.5,3.5", "2.5,3.5", {2, 4}},  // a half goes to the even neighbour
        {"1-10，15，16，20-30", "1-10,15,16,20-30", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string n = exchange::csv::NormaliseRowRangeText(c.text);
        EXPECT_EQ(n, c.normalised);
        std::vector<long> rows;
        for (const auto& item : exchange::csv::ReadRowRanges(n))
            for (long r = item.first; r <= item.last; ++r) rows.push_back(r);
        if (std::string(c.text) == "1-10，15，16，20-30") {
            EXPECT_EQ(rows.size(), 23u);
            EXPECT_EQ(exchange::csv::CoveredRowCount(exchange::csv::ReadRowRanges(n)), 23);
        } else {
            EXPECT_EQ(rows, c.rows);
        }
    }
    // Bounds beyond the last file number are caught before a run.
    EXPECT_TRUE(exchange::csv::OutOfRangeBound("1-99999999"));
    EXPECT_TRUE(exchange::csv::OutOfRangeBound("40000"));
    EXPECT_FALSE(exchange::csv::OutOfRangeBound("1-9999,0"));
}

TEST(CsvFields, QuotedAndPlainStyles) {
    CsvFieldWriter q;
    q.WriteTextField("ａｂ\r\nｃ  ", 0, false);
    q.WriteTextField("   ", 0, false);
    q.WriteTextField("A\"B,C", 0, false);
    q.WriteNumberField(-5, 1, false);
    q.WriteNumberField(-5, 0, false);
    q.WriteNumberField(0, 2, false);
    q.WriteNumberField(25500, 1, false);
    q.WriteNumberField(1.25e-7, 1, false);
    q.WriteCodeField(dao::Variant(1.0), 3, false);
    q.WriteCodeField(dao::Variant(std::string()), 2, true);
    EXPECT_EQ(q.utf8(), "\"ａｂｃ\",,\"A\"\"B,C\",-5,0,,25500,0.000000125,\"001\",\r\n");
    // A text that is only line breaks is no empty text: quoted, with the pairs removed.
    CsvFieldWriter breaks;
    breaks.WriteTextField("\r\n", 0, false);
    breaks.WriteTextField("\r\n\r\n  ", 0, false);
    breaks.WriteTextField("", 0, true);
    EXPECT_EQ(breaks.utf8(), "\"\",\"\",\r\n");
    // The reader finds every field whole, the doubled quote as one.
    core::ClsCsvReader r;
    r.OpenBytes(text::toCp932(q.utf8()));
    const auto fields = r.ReadLine().Fields();
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[2], "A\"B,C");

    CsvFieldWriter p;
    p.WritePlainTextField("a\tb", 0, false);
    p.WritePlainTextField("千代田区,丸の内", 0, false);
    p.WritePlainTextField("x\ry\nz", 0, false);
    p.WritePlainNumberField(1200, 1, true);
    EXPECT_EQ(p.utf8(), "ab,千代田区，丸の内,xyz,1200\r\n");

    // The byte cut: 2 x maxChars Shift-JIS bytes of a longer text, never half a character.
    EXPECT_EQ(CsvFieldWriter::CleanText(std::string(300, 'a'), 255), std::string(300, 'a'));
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "漢";
    EXPECT_EQ(text::sjisLength(CsvFieldWriter::CleanText(wide, 255)), 510u);
    EXPECT_EQ(CsvFieldWriter::CleanText("a" + wide, 2), "a漢");  // 4 bytes: "a" + one whole 漢, not a half
}

namespace {

// Records over every shape of value the writers meet (numbers of every size and sign, NaN and
// infinities, codes of every kind, texts with quotes, line breaks, tabs, trailing blanks, half and
// full width, characters Shift-JIS lacks, invalid UTF-8, cuts on every limit), with records
// discarded half-way and one left in hand at the save. The sums are of what the writers gave before
// they were made faster.
struct VariedSums {
    std::size_t lines = 0, utf8Bytes = 0, fileBytes = 0, textBytes = 0;
    std::uint64_t utf8Hash = 0, fileHash = 0, textHash = 0;
};

std::uint64_t fnv(std::string_view s, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

VariedSums writeVariedRecords(int records, const std::string& path) {
    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(next() % n); };
    const double inf = std::numeric_limits<double>::infinity();
    const double fixedNumbers[] = {0, -0.0, 1, -1, 7, 13, 25500, 1200, 1500, 0.5, -0.5, 1.25, -2.75, 0.1 + 0.2, 1 / 3.0,
                                   2 / 3.0 * 1e-7, 1e-5, 1.25e-7, 0.0001, 0.00012345, 123456789012.345, 99999999.99,
                                   999999999999999.9, 999999999999999.0, 1e15, 1e15 + 1, 123456789012345678.0, 1e16, 1.5e300,
                                   -1.5e300, 1e62, 1e-300, -1e-300, 5e-324, std::nan(""), inf, -inf, 35.6812346, 139.7671,
                                   1234567.0, 250.5, 1500.008, 4294967296.0, -9007199254740993.0, 0.05, 1e-4 * 0.999};
    auto number = [&]() -> double {
        switch (pick(4)) {
            case 0: return fixedNumbers[pick(std::size(fixedNumbers))];
            case 1: {
                const double scale[] = {1, 10, 100, 1000, 10000, 100000, 1e7};
                const std::size_t shift = 8 + pick(50);
                const auto m = static_cast<long long>(next() >> shift);
                const bool negative = next() & 1;
                return static_cast<double>(negative ? -m : m) / scale[pick(std::size(scale))];
            }
            case 2: {
                const std::uint64_t bits = next();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            default: {
                const auto whole = static_cast<double>(pick(100000));
                return next() & 1 ? whole : whole * 0.25;
            }
        }
    };
    const char* const fragments[] = {"", " ", "  ", "a", "Z9", "所在地", "丸の内一丁目", "A\"B", "\"", "x,y", ",", "\r\n", "\r",
                                     "\n", "\t", "　", "ｱｲｳ", "①", "～", "〜", "😀", "𠮷", "©", "\xff", "\xe6\xbc", "é", "髙",
                                     "¥", "\\", "—", "−", "1-1", "令和 7年 1月 1日", "「調区」", "，", "\"\"", "\r\n\r\n", "  \r\n",
                                     "\xed\xa0\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xf0\x9f", "漢漢漢漢漢漢漢漢漢漢"};
    auto textValue = [&] {
        std::string s;
        const std::size_t n = pick(10) == 0 ? 40 + pick(120) : pick(7);
        for (std::size_t i = 0; i < n; ++i) s += fragments[pick(std::size(fragments))];
        return s;
    };
    const int limits[] = {0, -1, 1, 2, 3, 5, 10, 20, 40, 60, 255, 10000};
    auto limit = [&] { return limits[pick(std::size(limits))]; };
    auto code = [&]() -> dao::Variant {
        switch (pick(16)) {
            case 0: return dao::Variant(dao::Null);
            case 1: return dao::Variant();
            case 2: return dao::Variant(std::string());
            case 3: return dao::Variant(std::string("13"));
            case 4: return dao::Variant(std::string("001"));
            case 5: return dao::Variant(std::string("abc"));
            case 6: return dao::Variant(std::string(" 7"));
            case 7: return dao::Variant(std::string("1e3"));
            case 8: return dao::Variant(std::string("-4"));
            case 9: return dao::Variant(std::string("2.5"));
            case 10: return dao::Variant(2.5);
            case 11: return dao::Variant(-2.5);
            case 12: return dao::Variant(1e20);
            case 13: return dao::Variant(static_cast<long>(pick(100000)));
            case 14: return dao::Variant(true);
            default: return dao::Variant(number());
        }
    };
    const int digits[] = {0, 1, 2, 3, 5, 8};

    VariedSums sum;
    std::string texts;  // what the text routines give alone
    CsvFieldWriter out;
    for (int r = 0; r < records; ++r) {
        const std::size_t fields = 1 + pick(30);
        const bool plain = pick(3) == 0;
        const int ending = static_cast<int>(pick(6));  // 0: EndLine, 1: discarded, else: last field ends it
        for (std::size_t f = 0; f < fields; ++f) {
            const bool last = ending >= 2 && f + 1 == fields;
            switch (pick(plain ? 3 : 5)) {
                case 0: {
                    const double v = number();
                    const int mode = static_cast<int>(pick(3));
                    texts += CsvFieldWriter::NumberText(v, mode) + '|';
                    if (plain) out.WritePlainNumberField(v, mode, last);
                    else out.WriteNumberField(v, mode, last);
                    break;
                }
                case 1:
                case 2: {
                    const std::string t = textValue();
                    const int max = limit();
                    texts += (plain ? CsvFieldWriter::CleanPlainText(t, max) : CsvFieldWriter::CleanText(t, max)) + '|';
                    if (plain) out.WritePlainTextField(t, max, last);
                    else out.WriteTextField(t, max, last);
                    break;
                }
                case 3: {
                    // One draw a statement: the order of two in one call is the compiler's choice.
                    const int width = digits[pick(std::size(digits))];
                    out.WriteCodeField(code(), width, last);
                    break;
                }
                default: out.WriteEmptyField(last); break;
            }
        }
        if (ending == 0) out.EndLine();
        if (ending == 1) out.DiscardRecord();
    }
    out.WriteTextField("手元の記録", 0, false);
    out.WriteNumberField(12.5, 1, false);
    sum.lines = out.lines();
    sum.utf8Bytes = out.utf8().size();
    sum.utf8Hash = fnv(out.utf8());
    sum.textBytes = texts.size();
    sum.textHash = fnv(texts);
    EXPECT_TRUE(out.saveCp932(path));
    const std::string file = testing_support::readFile(path);
    sum.fileBytes = file.size();
    sum.fileHash = fnv(file);
    return sum;
}

}  // namespace

// The writers are tuned for speed; every byte they give stays what it was (the texts that are only
// line breaks written quoted as ""; a number beyond 1e15 or below 1e-4 in the digits it reads as,
// a value that rounds to 0 without a sign, a code that is no number empty).
TEST(CsvFields, VariedRecordsWriteTheBytesTheyAlwaysHad) {
    testing_support::TempDir dir;
    const VariedSums s = writeVariedRecords(3000, dir.file("varied.csv"));
    EXPECT_EQ(s.lines, 2495u);
    EXPECT_EQ(s.utf8Bytes, 680686u);
    EXPECT_EQ(s.utf8Hash, 16556502453816857829ull);
    EXPECT_EQ(s.fileBytes, 528500u);
    EXPECT_EQ(s.fileHash, 15912637543428804423ull);
    EXPECT_EQ(s.textBytes, 736387u);
    EXPECT_EQ(s.textHash, 16262759816302412557ull);
}

// The file is converted a piece at a time: pieces end on whole characters, a piece without a single
// ASCII byte is taken whole, and characters without a Shift-JIS form become "?" wherever they fall.
TEST(CsvFields, TheFileHoldsTheWholeTextsShiftJisForm) {
    testing_support::TempDir dir;
    CsvFieldWriter out;
    std::string kanji;
    for (int i = 0; i < 70000; ++i) kanji += i % 1000 == 999 ? "😀" : "漢";  // 210 KB without ASCII
    out.WriteTextField(kanji, 0, true);
    for (int i = 0; i < 30000; ++i) {
        out.WriteTextField(i % 7 == 0 ? "丸の内©一丁目" : "丸の内一丁目", 255, false);
        out.WriteNumberField(i * 0.5, 1, false);
        out.WritePlainTextField("千代田区,丸の内", 0, true);
    }
    out.WriteTextField(kanji, 0, false);  // the record in hand goes to the file too
    const std::string inHand = "\"" + kanji + "\",";
    testing_support::writeFile(dir.path() / "pieces.csv", "older");
    std::filesystem::permissions(dir.file("pieces.csv"), std::filesystem::perms(0644));
    ASSERT_TRUE(out.saveCp932(dir.file("pieces.csv")));
    // An export of cases, for its owner only even over a file others could read.
    EXPECT_EQ(std::filesystem::status(dir.file("pieces.csv")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
    const std::string file = testing_support::readFile(dir.file("pieces.csv"));
    EXPECT_EQ(file, text::toCp932(std::string(out.utf8()) + inHand));
    EXPECT_EQ(out.lines(), 30001u);
    EXPECT_GT(file.size(), 3u * (std::size_t{1} << 17));

    std::string why;
    EXPECT_FALSE(out.saveCp932(dir.file("no such folder/pieces.csv"), &why));
    EXPECT_FALSE(why.empty());
}
