// Extraction under hostile or failing conditions: limits, all-or-nothing, damaged and cut
// archives, names that do not decode.
#include "platform/archive/archive.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace archives;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// Paths below `root`, folders included, sorted because directory iteration has no fixed order. A
// missing root gives an empty list just as an empty folder does, so the tests need not care
// whether extract created the target before it failed.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// Bytes that do not compress: an entry made of them stays about as large in the archive, which the
// offsets and the disk-full case below rely on.
std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
}

// Writes the lowest byte first, over bytes that must already be there: 1000 (0x3E8) in four bytes
// becomes E8 03 00 00.
void putLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A level-0 LZH archive of stored (-lh0-) entries with names given as raw bytes.
std::string lzh0(const std::vector<std::pair<std::string, std::string>>& entries, bool endMark = true) {
    std::string out;
    for (const auto& [name, data] : entries) {
        // body is the header without its two leading bytes, size and checksum, which can be worked
        // out only once the rest is complete. The offsets passed to putLe count from the method
        // name, so the packed size starts at 5, right behind "-lh0-".
        std::string body = "-lh0-";
        body.append(4 + 4 + 4, '\0');
        // Stored data is as long packed as unpacked, so both size fields get the same value.
        putLe(body, 5, static_cast<std::uint32_t>(data.size()), 4);
        putLe(body, 9, static_cast<std::uint32_t>(data.size()), 4);
        putLe(body, 13, 0x50000000u, 4);
        body.push_back(0x20);
        body.push_back(0);
        body.push_back(static_cast<char>(name.size()));
        body += name;
        std::uint16_t crc = crc16(data.data(), data.size());
        body.push_back(static_cast<char>(crc & 0xFF));
        body.push_back(static_cast<char>(crc >> 8));
        unsigned sum = 0;
        for (unsigned char c : body) sum += c;
        // The size leaves out the two leading bytes: for "a.txt" it is 5 + 12 + 3 + 5 + 2 = 27. It
        // has to fit into one byte, which limits a name to 233 bytes.
        out.push_back(static_cast<char>(body.size()));
        out.push_back(static_cast<char>(sum & 0xFF));
        out += body + data;
    }
    // A zero stands where the next header's size would be, which tells a reader that no entry
    // follows.
    if (endMark) out.push_back('\0');
    return out;
}

// Replaces every occurrence of `from` in the file by `to` (same length).
void patch(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readFile(path);
    // Equal lengths keep every offset and size recorded in the archive valid. A failed ASSERT
    // leaves only this function, and the calling test goes on.
    ASSERT_EQ(from.size(), to.size());
    std::size_t at = 0, n = 0;
    // The search resumes at the place just replaced, so `to` must differ from `from` or the loop
    // would not end.
    while ((at = bytes.find(from, at)) != std::string::npos) {
        bytes.replace(at, from.size(), to);
        ++n;
    }
    // Without a hit the archive would stay unchanged and the test would prove nothing about the
    // altered one.
    ASSERT_GT(n, 0u);
    writeFile(path, bytes);
}

TEST(ArchiveSafety, LimitsRefuseBombsBeforeWritingAnything) {
    TempDir t;
    writeFile(t.file("zeros.bin"), std::string(8 << 20, '\0'));
    createZip(t.file("bomb.zip"), {{t.file("zeros.bin"), "zeros.bin"}});
    // 8 MiB packed into less than 64 KiB is a ratio above 128, which puts the limit of 50 used
    // below clearly out of reach.
    ASSERT_LT(fs::file_size(t.file("bomb.zip")), 64u * 1024);
    // A file that was there before shows that a refusal neither adds anything to the folder nor
    // clears it.
    writeFile(t.file("out/keep.txt"), "keep");
    // Zero switches a limit off, as the last row shows with all four at zero. In the third row the
    // 8 MiB stay below the 16 MiB floor, so the ratio is not held against them.
    struct Case { const char* what; ExtractLimits limits; bool refused; } cases[] = {
        {"total", {.maxTotalBytes = 1 << 20, .maxEntries = 0, .maxRatio = 0, .ratioFloorBytes = 0}, true},
        {"ratio", {.maxTotalBytes = 0, .maxEntries = 0, .maxRatio = 50, .ratioFloorBytes = 0}, true},
        {"ratio below its floor", {.maxTotalBytes = 0, .maxEntries = 0, .maxRatio = 50, .ratioFloorBytes = 16 << 20}, false},
        {"entries", {.maxTotalBytes = 0, .maxEntries = 0, .maxRatio = 0, .ratioFloorBytes = 0}, false},
    };
    for (const auto& c : cases) {
        fs::remove(t.file("out/zeros.bin"));
        if (c.refused) {
            EXPECT_THROW(extract(t.file("bomb.zip"), t.file("out"), "", c.limits), ArchiveError) << c.what;
            EXPECT_EQ(tree(t.file("out")), std::vector<std::string>{"keep.txt"}) << c.what;
        } else {
            EXPECT_NO_THROW(extract(t.file("bomb.zip"), t.file("out"), "", c.limits)) << c.what;
            EXPECT_EQ(fs::file_size(t.file("out/zeros.bin")), 8u << 20) << c.what;
        }
    }
    // The defaults refuse what a 1 MB archive would spread over a gigabyte.
    EXPECT_GT(extractLimits().maxRatio, 0);
    // Only the entry count is tightened, so that the two tiny entries can fail on nothing else.
    ExtractLimits few = extractLimits();
    few.maxEntries = 1;
    createZip(t.file("two.zip"), {{t.file("out/keep.txt"), "a"}, {t.file("out/keep.txt"), "b"}});
    EXPECT_THROW(extract(t.file("two.zip"), t.file("out2"), "", few), ArchiveError);
    EXPECT_TRUE(tree(t.file("out2")).empty());
}

TEST(ArchiveSafety, AFalseSizeFieldStopsTheEntry) {
    TempDir t;
    writeFile(t.file("zeros.bin"), std::string(1 << 20, '\0'));
    createZip(t.file("liar.zip"), {{t.file("zeros.bin"), "zeros.bin"}});
    // The uncompressed size in both headers claims 1,000 bytes.
    std::string bytes = readFile(t.file("liar.zip"));
    // The four size bytes as they stand in the headers: 1 << 20 is 00 00 10 00, and 1,000 is E8 03
    // 00 00. The packed data is left alone, so it still unpacks to far more than the headers
    // claim.
    std::string real(4, '\0'), fake(4, '\0');
    putLe(real, 0, 1u << 20, 4);
    putLe(fake, 0, 1000, 4);
    writeFile(t.file("liar.zip"), bytes);
    patch(t.file("liar.zip"), real, fake);
    EXPECT_THROW(extract(t.file("liar.zip"), t.file("out")), ArchiveError);
    EXPECT_TRUE(tree(t.file("out")).empty());
}

TEST(ArchiveSafety, AFailureLeavesTheFolderAsItWas) {
    TempDir t;
    writeFile(t.file("a.txt"), "new a");
    writeFile(t.file("b.bin"), noise(100000, 3));
    writeFile(t.file("c.txt"), "new c");
    // b.bin goes last so that the entries before it have been read without error when the failure
    // comes.
    createZip(t.file("damaged.zip"), {{t.file("a.txt"), "a.txt"}, {t.file("c.txt"), "sub/c.txt"}, {t.file("b.bin"), "b.bin"}});
    // Damage the data of the last entry: its check fails after the first two were read.
    std::string bytes = readFile(t.file("damaged.zip"));
    // Finds the first central directory header, then searches backwards from it for the nearest
    // local header, which is that of the last entry. The bytes from 200 on are past that header
    // and inside the 100,000 bytes of noise.
    std::size_t local = bytes.rfind(std::string("PK\x03\x04", 4), bytes.find(std::string("PK\x01\x02", 4)));
    for (std::size_t i = local + 200; i < local + 400; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    writeFile(t.file("damaged.zip"), bytes);

    // An older a.txt stands in the way of an entry. After the failure it must still hold its old
    // text, and the folder "sub" must not appear either.
    writeFile(t.file("out/a.txt"), "old a");
    EXPECT_THROW(extract(t.file("damaged.zip"), t.file("out")), ArchiveError);
    EXPECT_EQ(tree(t.file("out")), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile(t.file("out/a.txt")), "old a");

    // The same on a disk that fills up while the last entry is written.
    createZip(t.file("whole.zip"), {{t.file("a.txt"), "a.txt"}, {t.file("c.txt"), "sub/c.txt"}, {t.file("b.bin"), "b.bin"}});
    {
        // The two small files fit into this space, the 100,000 bytes of noise do not. The block
        // ends the shortage before the extraction that has to succeed.
        testing_support::DiskFull full(50000);
        EXPECT_THROW(extract(t.file("whole.zip"), t.file("out")), ArchiveError);
    }
    EXPECT_EQ(tree(t.file("out")), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile(t.file("out/a.txt")), "old a");

    // The same folder now takes the whole archive, so neither failure left anything behind that
    // blocks a later run; this time a.txt is replaced.
    auto r = extract(t.file("whole.zip"), t.file("out"));
    EXPECT_EQ(r.extracted.size(), 3u);
    EXPECT_EQ(tree(t.file("out")), (std::vector<std::string>{"a.txt", "b.bin", "sub", "sub/c.txt"}));
    EXPECT_EQ(readFile(t.file("out/a.txt")), "new a");
}

TEST(ArchiveSafety, LzhMustEndWithItsEndMark) {
    TempDir t;
    const std::string whole = lzh0({{"a.txt", "AAA"}, {"c.txt", "CCC"}});
    const std::string cut = lzh0({{"a.txt", "AAA"}, {"c.txt", "CCC"}}, false);
    // In `cut` both entries are complete and only the last zero byte is gone, so nothing but the
    // end mark can reveal the loss. Dropping three bytes takes the mark and two bytes of "CCC".
    // Bytes in front of the first header, as in the stub case, do no harm.
    struct Case { const char* what; std::string bytes; bool ends; } cases[] = {
        {"whole", whole, true},
        {"cut at an entry boundary", cut, false},
        {"cut inside an entry", whole.substr(0, whole.size() - 3), false},
        {"empty", "", false},
        {"behind a stub", std::string(300, 'M') + whole, true},
        {"no header at all", std::string(300, 'M'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(lzhHasEndMark(c.bytes), c.ends) << c.what;

    writeFile(t.file("cut.lzh"), cut);
    EXPECT_THROW(extract(t.file("cut.lzh"), t.file("out")), ArchiveError);
    // Listing refuses the cut archive as well, so a caller is not shown a partial list as if it
    // were complete.
    EXPECT_THROW(list(t.file("cut.lzh")), ArchiveError);
    EXPECT_TRUE(tree(t.file("out")).empty());
    writeFile(t.file("whole.lzh"), whole);
    EXPECT_EQ(extract(t.file("whole.lzh"), t.file("out")).extracted, (std::vector<std::string>{"a.txt", "c.txt"}));
    // Our own writer ends its archives properly.
    writeFile(t.file("x.txt"), "x");
    createLzh(t.file("ours.lzh"), {{t.file("x.txt"), "x.txt"}, {t.file("x.txt"), "sub/y.txt"}});
    EXPECT_TRUE(lzhHasEndMark(readFile(t.file("ours.lzh"))));
}

TEST(ArchiveSafety, DotAndFolderNamedFileEntriesAreRefused) {
    TempDir t;
    writeFile(t.file("p"), "payload");
    // As a file, "." would be the target folder itself and "sub/." the folder sub; neither can be
    // written to as a file.
    createZip(t.file("dots.zip"), {{t.file("p"), "."}, {t.file("p"), "sub/."}, {t.file("p"), "ok.txt"}});
    writeFile(t.file("dots.lzh"), lzh0({{".", "payload"}, {"ok.txt", "fine"}}));
    for (const char* arc : {"dots.zip", "dots.lzh"}) {
        fs::remove_all(t.file("out"));
        auto r = extract(t.file(arc), t.file("out"));
        EXPECT_EQ(r.extracted, std::vector<std::string>{"ok.txt"}) << arc;
        EXPECT_FALSE(r.refused.empty()) << arc;
        // "sub" is missing from the tree too: a refused entry does not even leave its folder.
        EXPECT_EQ(tree(t.file("out")), std::vector<std::string>{"ok.txt"}) << arc;
    }
    // A name whose last part is empty or "." means a folder, with either kind of slash. A leading
    // "./" still names a file.
    struct Case { const char* name; bool file; } cases[] = {{"a.txt", true}, {".", false}, {"a/.", false},
                                                          {"a/", false},    {"./a", true}, {"a\\.", false}};
    for (const auto& c : cases) EXPECT_EQ(isSafeFileEntryName(c.name), c.file) << c.name;
}

TEST(ArchiveSafety, UndecodableNamesComeOutUnderASubstitute) {
    TempDir t;
    writeFile(t.file("a"), "AAA");
    writeFile(t.file("b"), "BBB");
    createZip(t.file("names.zip"), {{t.file("a"), "a.txt"}, {t.file("b"), "QQ.txt"}, {t.file("a"), "東京.txt"}});
    // Two letters make room for two bytes, so the length stays the same. The pair 85 40 is no
    // CP932 character; the name comes out as "_@.txt", the first byte replaced and 40 read as the
    // "@" it is in ASCII.
    patch(t.file("names.zip"), "QQ.txt", "\x85\x40.txt");
    writeFile(t.file("names.lzh"), lzh0({{"a.txt", "AAA"}, {"\x85\x40.txt", "BBB"}, {"\x93\x8c\x8b\x9e.txt", "AAA"}}));
    for (const char* arc : {"names.zip", "names.lzh"}) {
        fs::remove_all(t.file("out"));
        auto r = extract(t.file(arc), t.file("out"));
        EXPECT_TRUE(r.refused.empty()) << arc;
        // Only the changed name is reported; 東京.txt decodes properly and is not in the list.
        EXPECT_EQ(r.substituted, std::vector<std::string>{"_@.txt"}) << arc;
        EXPECT_EQ(tree(t.file("out")), (std::vector<std::string>{"_@.txt", "a.txt", "東京.txt"})) << arc;
        EXPECT_EQ(readFile(t.file("out/_@.txt")), "BBB") << arc;
        auto names = list(t.file(arc));
        ASSERT_EQ(names.size(), 3u) << arc;
        // list must give the same substitute as extract, so that a name picked from the listing
        // matches the file on disk. The index works because entries keep the archive's order.
        EXPECT_EQ(names[1].name, "_@.txt") << arc;
    }
}

}  // namespace
