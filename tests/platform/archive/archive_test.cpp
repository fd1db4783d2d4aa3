/*
 * Packs a fixed set of sample files into ZIP and LZH archives, reads them back through the same
 * module and through the outside tools 7z and lha, and compares bytes, names, permissions and
 * refusals. writeSamples puts the set on disk, and later checks call sampleFiles() again for the
 * expected bytes, which works because the set comes out the same at every call. run starts the
 * outside tools and hands back their exit status and output, so 7z and lha must be on the PATH.
 * Tests that touch the disk work in their own TempDir and share no files through it.
 */
#include "platform/archive/archive.h"
#include "platform/text/cp932.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <tuple>
#include <random>

using namespace archives;
using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// status is the tool's own exit code, or -1 when the pipe could not be made or a signal ended the
// tool. The child itself gives 126 when the folder cannot be entered and 127 when the tool cannot
// be started. output holds standard output and standard error in one text.
struct Run { int status; std::string output; };

// Runs an outside tool with an argument list (no shell), in `dir`, and collects what it printed.
Run run(const std::vector<std::string>& args, const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return {-1, "pipe"};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        // The folder is changed in the child only, so the test process keeps its own. Relative
        // arguments such as "../backup.lzh" are resolved from `dir`.
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("LC_ALL", "C.UTF-8", 1);  // the tools write names through the locale
        // The pointers lead into the strings of `args`, which live until execvp replaces the
        // process. execvp needs the closing null pointer to find the end of the list.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit skips the exit handlers and buffered output that
        // the child copied from the test process, which would otherwise run or be printed twice.
        _exit(127);
    }
    // The parent's copy of the write end must go first: while it is open, read never reports the
    // end and the loop below would wait forever.
    close(out[1]);
    std::string text;
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) text.append(buf.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    // Waiting comes after the reading. The other way round, a tool that prints more than the pipe
    // holds would block on its output while the parent blocks here.
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The same seed gives the same bytes on every run, so a test can call randomBytes(40000, 7) again
// for the expected content instead of keeping it.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(g() & 0xFF);
    return s;
}

// Files of every shape the LZH writer must get right.
std::vector<std::pair<std::string, std::string>> sampleFiles() {
    // Lines that resemble one another without being equal: i = 100 gives "行3,東京都港区芝公園100", as 100
    // % 97 is 3. The whole is about 200 KB of text that packs well but is no plain run.
    std::string text;
    for (int i = 0; i < 6000; ++i) text += "行" + std::to_string(i % 97) + ",東京都港区芝公園" + std::to_string(i) + "\n";
    return {
        {"empty.txt", ""},
        {"one.txt", "x"},
        {"same.bin", std::string(100000, 'a')},
        {"random.bin", randomBytes(40000, 7)},
        {"評価書.csv", text},
        {"sub/深い/data.txt", "folder entry\r\n"},
    };
}

void writeSamples(const fs::path& dir) {
    for (const auto& [name, bytes] : sampleFiles()) writeFile(dir / name, bytes);
}

}  // namespace

// Checked from both sides, by the module's own extract and by 7z, since a mistake shared by writer
// and reader would cancel out in a round trip alone.
TEST(Archive, ZipWithPasswordRoundTripsAndOpensIn7z) {
    TempDir dir;
    writeSamples(dir.path() / "in");
    // The space in the password reaches 7z intact because run passes "-p" + pw as one argument,
    // with no shell to split it.
    const std::string pw = "Pass-word 17chars";
    createZip(dir.file("case.zip"), filesOf(dir.file("in"), "*.*"), pw);
    for (const auto& e : list(dir.file("case.zip"), pw)) {
        if (e.size == 0) continue;  // an empty member has nothing to encrypt
        EXPECT_TRUE(e.encrypted) << e.name;
    }
    auto r = extract(dir.file("case.zip"), dir.file("out"), pw);
    EXPECT_TRUE(r.refused.empty());
    for (const auto& [name, bytes] : sampleFiles()) EXPECT_TRUE(readFile(dir.path() / "out" / name) == bytes) << name;
    // 7-Zip reads it with the password and refuses it without.
    auto t = run({"7z", "t", "-p" + pw, "case.zip"}, dir.str());
    EXPECT_EQ(t.status, 0) << t.output;
    EXPECT_NE(t.output.find("Everything is Ok"), std::string::npos) << t.output;
    // -y answers 7z's questions in advance, as nobody is there to type. -mcp=932 names the code
    // page in which the entry names are stored.
    auto x = run({"7z", "x", "-y", "-mcp=932", "-p" + pw, "-o7zout", "case.zip"}, dir.str());
    EXPECT_EQ(x.status, 0) << x.output;
    // (p7zip on Linux cannot turn CP932 names back into Unicode, so look at the plain-named members.)
    EXPECT_TRUE(readFile(dir.path() / "7zout" / "random.bin") == randomBytes(40000, 7));
    EXPECT_TRUE(readFile(dir.path() / "7zout" / "same.bin") == std::string(100000, 'a'));
    // A wrong password is given rather than none, because 7z would ask for a missing one.
    EXPECT_NE(run({"7z", "t", "-pwrong", "case.zip"}, dir.str()).status, 0);
    // ZipCrypto, as the archives installations exchange carry it; names in CP932 without the UTF-8 mark.
    auto l = run({"7z", "l", "-slt", "-p" + pw, "case.zip"}, dir.str());
    // -slt lists every entry with its technical fields, among them the method in which the name of
    // the encryption appears.
    EXPECT_NE(l.output.find("ZipCrypto"), std::string::npos) << l.output;
    // The raw bytes are searched because a listing shows names already decoded. "評価書.csv" stored
    // as UTF-8 would not match its CP932 bytes.
    std::string raw = readFile(dir.path() / "case.zip");
    EXPECT_NE(raw.find(text::toCp932("評価書.csv")), std::string::npos);
    EXPECT_THROW(extract(dir.file("case.zip"), dir.file("bad"), "wrong"), ArchiveError);
}

// An entry read back whole into memory: its very bytes; a missing entry, a wrong password and a
// damaged entry are errors, never a short or empty text.
TEST(Archive, AnEntryReadsBackWhole) {
    TempDir dir;
    writeSamples(dir.path() / "in");
    const std::string pw = "Pass-word 17chars";
    createZip(dir.file("case.zip"), filesOf(dir.file("in"), "*.*"), pw);
    // The set includes empty.txt, so an empty string is also a proper result. That is why failures
    // have to be exceptions and cannot be told by an empty return.
    for (const auto& [name, bytes] : sampleFiles()) EXPECT_TRUE(readEntry(dir.file("case.zip"), name, pw) == bytes) << name;
    EXPECT_THROW(readEntry(dir.file("case.zip"), "無い.txt", pw), ArchiveError);
    // ZipCrypto's own password check is so short that a wrong password can pass it by chance. The
    // checksum of the data then has to catch it.
    EXPECT_THROW(readEntry(dir.file("case.zip"), "random.bin", "wrong"), ArchiveError);
    // The last argument caps the size: random.bin holds 40,000 bytes, so a cap of 1,000 must throw
    // rather than return the first 1,000.
    EXPECT_THROW(readEntry(dir.file("case.zip"), "random.bin", pw, 1000), ArchiveError);
    // One byte of the packed data changed: its checksum fails as it is read.
    std::string raw = readFile(dir.path() / "case.zip");
    // The first hit is the name in the entry's local header, just before its data; the copy in the
    // central directory comes after all entries. 200 bytes further on lies inside the packed text,
    // well past the rest of the header.
    const std::size_t at = raw.find(text::toCp932("評価書.csv"));
    // Must stop the test here: npos + 200 wraps round to 199, and the change would hit an
    // unrelated byte.
    ASSERT_NE(at, std::string::npos);
    raw[at + 200] = static_cast<char>(raw[at + 200] ^ 0x55);
    writeFile(dir.path() / "broken.zip", raw);
    EXPECT_THROW(readEntry(dir.file("broken.zip"), "評価書.csv", pw), ArchiveError);
}

// The archives the program writes carry a user's cases: for their owner only, whether new or
// replacing an archive others could read.
TEST(Archive, ArchivesAreForTheirOwnerOnly) {
    TempDir dir;
    writeSamples(dir.path() / "in");
    const auto entries = filesOf(dir.file("in"), "*.*");
    // Under mask 022 an ordinary new file gets 0644, so a 0600 seen below comes from the writer
    // and not from the mask of whoever runs the tests. The mask belongs to the whole process,
    // hence it is put back at the end.
    const ::mode_t old = ::umask(022);
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"cases.zip", [&](const std::string& p) { createZip(p, entries); }},
        {"locked.zip", [&](const std::string& p) { createZip(p, entries, "pw"); }},
        {"cases.lzh", [&](const std::string& p) { createLzh(p, entries); }},
    };
    for (const auto& [name, write] : writers) {
        const std::string path = dir.file(name);
        // The second round writes over the archive that the first left at 0644. A writer that
        // merely emptied and refilled the old file would keep that mode and fail here.
        for (const char* round : {"new", "replaced"}) {
            write(path);
            EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600)) << name << " " << round;
            fs::permissions(path, fs::perms(0644));
        }
    }
    ::umask(old);
}

// What a private archive holds stays private when extracted: the entries of one with a password
// or of one only its owner may read are 0600; those of an archive others may read keep the usual
// mode.
TEST(Archive, EntriesOfAPrivateArchiveAreForTheirOwnerOnly) {
    TempDir dir;
    writeSamples(dir.path() / "in");
    const auto entries = filesOf(dir.file("in"), "*.*");
    const ::mode_t old = ::umask(022);
    createZip(dir.file("locked.zip"), entries, "pw");
    createLzh(dir.file("backup.lzh"), entries);  // written for its owner only
    createZip(dir.file("shared.zip"), entries);
    // Needed for the third case: createZip leaves the file at 0600, which would make this archive
    // count as private too.
    fs::permissions(dir.file("shared.zip"), fs::perms(0644));
    const std::tuple<const char*, const char*, fs::perms> cases[] = {
        {"locked.zip", "pw", fs::perms(0600)}, {"backup.lzh", "", fs::perms(0600)}, {"shared.zip", "", fs::perms(0644)}};
    for (const auto& [name, password, mode] : cases) {
        const std::string out = dir.file(std::string("out-") + name);
        const auto r = extract(dir.file(name), out, password);
        // Without an extracted entry the loop below would check nothing and the test would pass.
        ASSERT_FALSE(r.extracted.empty()) << name;
        for (const std::string& e : r.extracted)
            EXPECT_EQ(fs::status(fs::path(out) / e).permissions() & fs::perms::all, mode) << name << " " << e;
    }
    ::umask(old);
}

TEST(Archive, ReadsZipCryptoAndAesZipsOf7z) {
    TempDir dir;
    writeFile(dir.path() / "in" / "取引事例.txt", "AES と ZipCrypto\n");
    for (const std::string method : {"ZipCrypto", "AES256"}) {
        // The archive goes to "../", outside the folder being packed, and 7z runs inside "in", so
        // the entry carries the bare file name without a folder.
        std::string zip = "made-" + method + ".zip";
        auto a = run({"7z", "a", "-tzip", "-mx9", "-mem=" + method, "-psecret", "../" + zip, "取引事例.txt"},
                     dir.file("in"));
        ASSERT_EQ(a.status, 0) << a.output;
        auto r = extract(dir.file(zip), dir.file("out-" + method), "secret");
        ASSERT_EQ(r.extracted.size(), 1u) << method;
        EXPECT_EQ(r.extracted[0], "取引事例.txt");
        EXPECT_EQ(readFile(dir.path() / ("out-" + method) / "取引事例.txt"), "AES と ZipCrypto\n");
    }
}

TEST(Archive, LzhWeWriteReadsInLhaAndLibarchive) {
    TempDir dir;
    writeSamples(dir.path() / "in");
    createLzh(dir.file("backup.lzh"), filesOf(dir.file("in"), "*.*"));
    // libarchive
    auto entries = list(dir.file("backup.lzh"));
    // Six entries for six files: the folders sub and sub/深い get no entry of their own.
    EXPECT_EQ(entries.size(), sampleFiles().size());
    auto r = extract(dir.file("backup.lzh"), dir.file("out"));
    EXPECT_EQ(r.extracted.size(), sampleFiles().size());
    for (const auto& [name, bytes] : sampleFiles()) EXPECT_TRUE(readFile(dir.path() / "out" / name) == bytes) << name;
    // lha itself: the listing and an extraction (which checks every member's CRC).
    auto lv = run({"lha", "v", "backup.lzh"}, dir.str());
    EXPECT_EQ(lv.status, 0) << lv.output;
    EXPECT_NE(lv.output.find("random.bin"), std::string::npos) << lv.output;
    EXPECT_NE(lv.output.find("-lh5-"), std::string::npos) << lv.output;  // compressed, not stored
    // Must exist before lha is started there, or run's child cannot enter it and gives 126.
    fs::create_directories(dir.path() / "lhaout");
    auto x = run({"lha", "xq", "../backup.lzh"}, dir.file("lhaout"));
    EXPECT_EQ(x.status, 0) << x.output;
    EXPECT_TRUE(readFile(dir.path() / "lhaout" / "same.bin") == std::string(100000, 'a'));
    EXPECT_TRUE(readFile(dir.path() / "lhaout" / "random.bin") == randomBytes(40000, 7));
    // A real compressor's compression: the repetitive file must have shrunk.
    EXPECT_LT(fs::file_size(dir.path() / "backup.lzh"), 100000u);
}

TEST(Archive, ReadsLzhWrittenByLha) {
    TempDir dir;
    // The differing end after 50,000 equal bytes shows that the data behind a long run is not
    // lost.
    writeFile(dir.path() / "in" / "a.txt", std::string(50000, 'z') + "end");
    auto a = run({"lha", "aq", "../lha.lzh", "a.txt"}, dir.file("in"));
    ASSERT_EQ(a.status, 0) << a.output;
    auto r = extract(dir.file("lha.lzh"), dir.file("out"));
    ASSERT_EQ(r.extracted.size(), 1u);
    EXPECT_TRUE(readFile(dir.path() / "out" / "a.txt") == std::string(50000, 'z') + "end");
}

TEST(Archive, MaliciousEntriesStayOutside) {
    TempDir dir;
    writeFile(dir.path() / "payload", "evil");
    writeFile(dir.path() / "good", "good");
    // The names are stored as given, hostile or not; it is extract that has to sort them out. Five
    // must be refused: two climb out with "..", one is absolute, one uses backslashes and one a
    // drive letter.
    const std::vector<Entry> entries = {
        {dir.file("payload"), "../escaped.txt"},
        {dir.file("payload"), "a/../../escaped2.txt"},
        {dir.file("payload"), "/tmp/merovin-absolute-escape.txt"},
        {dir.file("payload"), "..\\escaped3.txt"},
        {dir.file("payload"), "C:/escaped4.txt"},
        {dir.file("good"), "ok/inside.txt"},
    };
    createZip(dir.file("evil.zip"), entries);
    createLzh(dir.file("evil.lzh"), entries);
    for (const char* arc : {"evil.zip", "evil.lzh"}) {
        // The target lies two levels deep, so an escape would land where the test looks:
        // "../escaped.txt" from target/inner would become target/escaped.txt. Removing it keeps
        // one archive's files from counting for the next.
        fs::remove_all(dir.path() / "target");
        auto r = extract(dir.file(arc), dir.file("target/inner"));
        // Refused entries do not end the extraction: the good one still comes out, and the others
        // are reported in `refused`.
        EXPECT_EQ(r.extracted, (std::vector<std::string>{"ok/inside.txt"})) << arc;
        EXPECT_EQ(r.refused.size(), 5u) << arc;
        for (const char* name : {"escaped.txt", "escaped2.txt", "escaped3.txt", "escaped4.txt"}) {
            EXPECT_FALSE(fs::exists(dir.path() / name)) << arc << " " << name;
            EXPECT_FALSE(fs::exists(dir.path() / "target" / name)) << arc << " " << name;
        }
        EXPECT_FALSE(fs::exists("/tmp/merovin-absolute-escape.txt"));
        EXPECT_EQ(readFile(dir.path() / "target/inner/ok/inside.txt"), "good");
    }
    // A folder inside the target that links outside does not carry files out either.
    fs::remove_all(dir.path() / "target");
    fs::create_directories(dir.path() / "target/inner");
    fs::create_directories(dir.path() / "elsewhere");
    // "ok/inside.txt" is harmless as a name, but with this link it would be written to
    // elsewhere/inside.txt. Checking names is therefore not enough; the folders already on disk
    // count too.
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "target/inner/ok");
    auto r = extract(dir.file("evil.zip"), dir.file("target/inner"));
    EXPECT_TRUE(r.extracted.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere/inside.txt"));
}

TEST(Archive, EntryNameRules) {
    struct Case { const char* name; bool safe; };
    // Dots matter only as a whole path part: "a..b.txt" passes, while "a/../../b" ends up one
    // level above the start. Backslashes and drive letters are refused on every platform, even
    // "C:x" without a separator, and "./a" is allowed.
    const Case cases[] = {{"a.txt", true},       {"sub/a.txt", true},   {"a..b.txt", true}, {"..", false},
                          {"../a", false},       {"a/../../b", false},  {"/etc/x", false},  {"\\x", false},
                          {"C:x", false},        {"", false},           {"..\\a", false},   {"./a", true}};
    for (const auto& c : cases) EXPECT_EQ(isSafeEntryName(c.name), c.safe) << c.name;
}

TEST(Archive, PatternsPickFilesAs7ZipDoes) {
    TempDir dir;
    writeFile(dir.path() / "a.txt", "1");
    writeFile(dir.path() / "b.csv", "2");
    writeFile(dir.path() / "sub" / "c.txt", "3");
    auto names = [](const std::vector<Entry>& v) {
        std::vector<std::string> n;
        for (const auto& e : v) n.push_back(e.name);
        return n;
    };
    // "*.*" goes down into sub, while "*.txt" below takes a.txt and leaves sub/c.txt. The
    // comparison fixes the order of the names as well.
    EXPECT_EQ(names(filesOf(dir.str(), "*.*")), (std::vector<std::string>{"a.txt", "b.csv", "sub/c.txt"}));
    EXPECT_EQ(names(filesOf(dir.str(), "*.txt")), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(names(filesOf(dir.str(), "b.csv")), (std::vector<std::string>{"b.csv"}));
    // A missing folder yields an empty list, whereas a missing archive, next line, is an error.
    EXPECT_TRUE(filesOf(dir.file("missing"), "*.*").empty());
    EXPECT_THROW(extract(dir.file("none.zip"), dir.file("out")), ArchiveError);
    writeFile(dir.path() / "junk.zip", "not an archive at all");
    EXPECT_THROW(extract(dir.file("junk.zip"), dir.file("out")), ArchiveError);
}

// A named pipe under an archive's name (one brought in from a shared folder), or among the files put
// into one, holds nothing up: refused at once, with what it is.
TEST(Archive, ANamedPipeAsAnArchiveOrAnEntryIsRefusedAtOnce) {
    TempDir dir;
    const std::string pipe = testing_support::pipeInPlaceOf(dir.file("case.zip"));
    const std::string source = testing_support::pipeInPlaceOf(dir.file("SO_02.MDB"));
    const std::vector<std::function<void()>> steps = {
        [&] { list(pipe); },
        [&] { extract(pipe, dir.file("out")); },
        [&] { createZip(dir.file("made.zip"), {{source, "SO_02.MDB"}}); },
        [&] { createLzh(dir.file("made.lzh"), {{source, "SO_02.MDB"}}); },
    };
    // The index in the trace tells which call failed: 0 list, 1 extract, 2 createZip, 3 createLzh.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Opening a named pipe for reading normally blocks until a writer comes, so each call runs
        // under a time limit; a hang then becomes a failed check instead of a stuck test run.
        const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] {
            try {
                steps[i]();
            } catch (const ArchiveError& e) {
                return std::string(e.what()).find("名前付きパイプ") != std::string::npos ? 0 : 2;
            }
            return 1;
        });
        EXPECT_FALSE(end.hung);
        EXPECT_EQ(end.exitCode, 0) << "1: went on, 2: the message says not what it is";
    }
}
