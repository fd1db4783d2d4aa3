// The text readers need memory in proportion to their input, with a small factor, whatever the
// shape of the input: a line of nothing but commas must not cost a string object per comma.
#include "alloc_probe.h"
#include "core/common/cls_csv_reader.h"
#include "core/common/cls_text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t kInput = 4 << 20;

double perByte(long long bytes, std::size_t input) { return static_cast<double>(bytes) / static_cast<double>(input); }

TEST(ReaderMemory, CsvLineOfCommas) {
    core::ClsCsvReader r;
    r.OpenBytes(std::string(kInput, ',') + "\r\n");
    alloc_probe::start();
    {
        core::CsvRecord rec = r.ReadLine();
        EXPECT_EQ(rec.Count(), kInput + 1);
        EXPECT_EQ(rec.Item(kInput + 1), "");
    }
    EXPECT_LT(perByte(alloc_probe::peakSinceStart(), kInput), 8.0);
}

TEST(ReaderMemory, CsvReadToEndOfCommas) {
    core::ClsCsvReader r;
    r.OpenBytes(std::string(kInput, ','));
    alloc_probe::start();
    {
        auto recs = r.ReadToEnd();
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].Count(), kInput + 1);
    }
    EXPECT_LT(perByte(alloc_probe::peakSinceStart(), kInput), 8.0);
}

TEST(ReaderMemory, TextFileLineOfCommas) {
    core::ClsTextFile f;
    f.ReadOpenBytes(std::string(kInput, ',') + "\r\n");
    alloc_probe::start();
    ASSERT_EQ(f.FileReadExNonObj(false), 0);
    EXPECT_EQ(f.ColCnt(), static_cast<std::int32_t>(kInput + 1));
    EXPECT_EQ(f.COLDATA(static_cast<std::int32_t>(kInput)), "");
    EXPECT_LT(perByte(alloc_probe::peakSinceStart(), kInput), 8.0);
}

}  // namespace
