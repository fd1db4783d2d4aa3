// What a workbook package may cost to read: its entries are read in pieces and bounded as an
// archive's extraction is, whatever sizes its directory claims, and a damaged entry is named.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/archive/archive.h"
#include "platform/xlsx/xlsx.h"
#include "platform/xlsx/zip_package.h"
#include "support/temp_dir.h"

using xlsx::ZipPackage;
using testing_support::TempDir;

namespace {

// A package of three parts, the middle one compressible far.
std::string writePackage(const TempDir& dir, const std::string& name, std::size_t zeros) {
    ZipPackage pkg;
    pkg.put("[Content_Types].xml", "<Types/>");
    pkg.put("xl/worksheets/sheet1.xml", std::string(zeros, '0'));
    pkg.put("xl/workbook.xml", "<workbook/>");
    const std::string path = dir.file(name);
    pkg.write(path);
    return path;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

// Changes an entry's record in the local header and the central directory: its method and its
// uncompressed size (a value of 0 for either leaves it), or flips a byte of its compressed data.
void patchEntry(const std::string& path, const std::string& entry, std::uint16_t method, std::uint32_t size, bool damageData) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool local = false, central = false;
    for (std::size_t at = 0; at + 46 < bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, entry.size(), entry) == 0) {
            local = true;
            if (method) put16(bytes, at + 8, method);
            if (size) put32(bytes, at + 22, size);
            const std::size_t data = at + 30 + entry.size() +
                                     (static_cast<unsigned char>(bytes[at + 28]) | static_cast<unsigned char>(bytes[at + 29]) << 8);
            if (damageData)
                for (std::size_t k = data + 2; k < data + 12; ++k) bytes[k] = static_cast<char>(bytes[k] ^ 0x5A);
        }
        if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, entry.size(), entry) == 0) {
            central = true;
            if (method) put16(bytes, at + 10, method);
            if (size) put32(bytes, at + 24, size);
        }
    }
    ASSERT_TRUE(local && central) << entry;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The program's limits for the test's time, the defaults again afterwards.
class Limits {
public:
    explicit Limits(const archives::ExtractLimits& l) { archives::setExtractLimits(l); }
    ~Limits() { archives::setExtractLimits(archives::ExtractLimits{}); }
};

// Reads the package in a process with room for what the reading needs, not for the claim of
// almost 4 GB; the exit code says how it ended (0: refused as damaged).
[[noreturn]] void readWithLittleRoom(const std::string& path) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (512ull << 20);
    struct rlimit limit {};
    limit.rlim_cur = room;
    limit.rlim_max = room;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    try {
        (void)ZipPackage::read(path);
        ::_exit(1);
    } catch (const xlsx::XlsxError& e) {
        ::_exit(std::strstr(e.what(), "damaged") ? 0 : 2);
    } catch (...) {
        ::_exit(4);
    }
}

}  // namespace

// A damaged entry is an error that names it (the name read after the package was let go once
// gave freed memory), and reading goes no further.
TEST(XlsxPackageLimits, ADamagedEntryIsNamed) {
    TempDir dir;
    struct Case {
        const char* what;
        std::uint16_t method;
        bool damageData;
    } cases[] = {{"a method the reader lacks", 1, false}, {"compressed data that does not inflate", 0, true}};
    for (const Case& c : cases) {
        const std::string path = writePackage(dir, "damaged.xlsx", 50000);
        patchEntry(path, "xl/worksheets/sheet1.xml", c.method, 0, c.damageData);
        try {
            (void)ZipPackage::read(path);
            ADD_FAILURE() << c.what << ": read";
        } catch (const xlsx::XlsxError& e) {
            EXPECT_NE(std::string(e.what()).find("entry xl/worksheets/sheet1.xml "), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// What the entries expand to together is held to the archive limits (total, and ratio to the
// package's size past the floor); within them the package reads whole.
TEST(XlsxPackageLimits, ExpansionIsHeldToTheArchiveLimits) {
    TempDir dir;
    const std::string path = writePackage(dir, "book.xlsx", 2 << 20);
    EXPECT_EQ(ZipPackage::read(path).get("xl/worksheets/sheet1.xml").size(), std::size_t(2) << 20);
    struct Case {
        std::uint64_t total;
        double ratio;
        std::uint64_t floor;
        const char* said;
    } cases[] = {{1 << 20, 200, 64ull << 20, "上限"}, {16ull << 30, 50, 1 << 20, "大きすぎる"}};
    for (const Case& c : cases) {
        archives::ExtractLimits l;
        l.maxTotalBytes = c.total;
        l.maxRatio = c.ratio;
        l.ratioFloorBytes = c.floor;
        Limits held(l);
        try {
            (void)ZipPackage::read(path);
            ADD_FAILURE() << c.said << ": read";
        } catch (const xlsx::XlsxError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
    archives::ExtractLimits few;
    few.maxEntries = 2;
    Limits held(few);
    EXPECT_THROW((void)ZipPackage::read(path), xlsx::XlsxError);
}

// A small package whose directory claims an entry of almost 4 GB is read as the few bytes it
// holds and refused as damaged, in a process that could not even make room for the claim.
TEST(XlsxPackageLimits, TheSizeTheDirectoryClaimsIsNoMeasure) {
    TempDir dir;
    const std::string path = writePackage(dir, "claims.xlsx", 6000);
    patchEntry(path, "xl/worksheets/sheet1.xml", 0, 0xF0000000u, false);
    EXPECT_EXIT(readWithLittleRoom(path), ::testing::ExitedWithCode(0), "");
}
