/*
 * Exercises the profile functions mostly on real files in a temporary folder of each test's own: a
 * test plants exact bytes, calls a read or an edit, and compares the value or the file's raw
 * bytes. Names and values pass through the functions as UTF-8 while the disk holds CP932, so cp()
 * builds the expected bytes. The edits are held to one rule throughout: change what was asked,
 * keep the other lines and the existing spelling, and on failure leave the old file whole. The
 * number tests need no file.
 */
#include "platform/profile/ini_file.h"

#include "platform/text/cp932.h"
#include "platform/profile/window_placement.h"
#include "support/disk_full.h"
#include "support/planted.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Files as installations keep them: CP932 bytes, CR LF.
std::string cp(const std::string& utf8) { return text::toCp932(utf8); }

// A line that starts with "=" is an entry whose key name is empty; the section name alone tells
// such entries apart.
TEST(IniFile, EmptyKeyNameUnderOwnSection) {
    TempDir t;
    writeFile(t.file("Kelmar.ini"), "[KenCode]\r\n=13\r\n[KenName]\r\n=" + cp("東京都") + "\r\n");
    EXPECT_EQ(profile::readString(t.file("Kelmar.ini"), "KenCode", ""), "13");
    EXPECT_EQ(profile::readInteger(t.file("Kelmar.ini"), "KenCode", ""), 13);
    EXPECT_EQ(profile::readString(t.file("Kelmar.ini"), "KenName", ""), "東京都");

    ASSERT_TRUE(profile::writeString(t.file("Kelmar.ini"), "HyoukainCode", "", "7"));
    EXPECT_EQ(profile::readString(t.file("Kelmar.ini"), "HyoukainCode", ""), "7");
    EXPECT_NE(readFile(t.file("Kelmar.ini")).find("[HyoukainCode]\r\n=7\r\n"), std::string::npos);
}

TEST(IniFile, Cp932RoundTripOnDisk) {
    TempDir t;
    const std::string f = t.file("a.ini");
    ASSERT_TRUE(profile::writeString(f, "印刷設定", "倍率", "ｶｰｿﾙ移動・①～"));
    // The raw bytes are compared as well, because writing and reading back would also succeed with
    // UTF-8 on disk.
    std::string bytes = readFile(f);
    EXPECT_EQ(bytes, cp("[印刷設定]") + "\r\n" + cp("倍率=ｶｰｿﾙ移動・①～") + "\r\n");
    EXPECT_EQ(profile::readString(f, "印刷設定", "倍率"), "ｶｰｿﾙ移動・①～");
}

TEST(IniFile, LookupIgnoresLetterCaseButNotTrailBytes) {
    TempDir t;
    const std::string f = t.file("a.ini");
    // "ソ" is 0x83 0x5C and "ボ" 0x83 0x7B: trail bytes in the ASCII range must not be folded.
    writeFile(f, "[So_File]\r\nSoCheck=0\r\n[" + cp("ＡＢＣ") + "]\r\n" + cp("ソ") + "=1\r\n" + cp("ボ") + "=2\r\n");
    EXPECT_EQ(profile::readString(f, "SO_FILE", "SOCHECK"), "0");
    EXPECT_EQ(profile::readString(f, "so_file", "socheck"), "0");
    // Letter case is ignored for full-width letters too, not only for ASCII.
    EXPECT_EQ(profile::readString(f, "ａｂｃ", "ソ"), "1");
    // Both keys share the lead byte 0x83, so the trail byte alone keeps this one from returning 1.
    EXPECT_EQ(profile::readString(f, "ＡＢＣ", "ボ"), "2");

    // A write finds the existing key and keeps its spelling.
    ASSERT_TRUE(profile::writeString(f, "SO_FILE", "SOCHECK", "1"));
    EXPECT_NE(readFile(f).find("SoCheck=1\r\n"), std::string::npos);
    // The caller's spelling must appear nowhere: it neither replaced the old name nor came in as a
    // second key.
    EXPECT_EQ(readFile(f).find("SOCHECK"), std::string::npos);
}

TEST(IniFile, ReadCapCutsAtCharacterBoundary) {
    TempDir t;
    const std::string f = t.file("a.ini");
    std::string ascii(300, 'x');
    std::string wide;  // one half-width then full-width: byte 254 falls inside a character
    wide += "a";
    for (int i = 0; i < 150; ++i) wide += "漢";
    // W is 1 + 150 * 2 = 301 bytes in CP932. Its full-width characters start at even byte
    // positions, so byte 254 is the first half of one and the cut falls back to 1 + 126 * 2 = 253.
    writeFile(f, "[S]\r\nA=" + ascii + "\r\nW=" + cp(wide) + "\r\nX=" + std::string(254, 'y') + "\r\n");
    EXPECT_EQ(profile::readString(f, "S", "A"), std::string(254, 'x'));
    std::string w = profile::readString(f, "S", "W");
    // The length is counted in CP932 bytes, not by size(), since the returned text is UTF-8, where
    // each of these characters takes three bytes.
    EXPECT_EQ(text::sjisLength(w), 253u);
    EXPECT_EQ(w, text::sjisLeft(wide, 253));
    // A value of exactly 254 bytes is within the cap and comes back whole.
    EXPECT_EQ(profile::readString(f, "S", "X").size(), 254u);
    // The uncapped read gives the whole value.
    EXPECT_EQ(profile::readValue(f, "S", "A")->size(), 300u);
}

TEST(IniFile, MissingFileSectionKeyOrFolderReadEmpty) {
    TempDir t;
    EXPECT_EQ(profile::readString(t.file("none.ini"), "S", "K"), "");
    EXPECT_EQ(profile::readNumber(t.file("none.ini"), "S", "K"), 0);
    EXPECT_TRUE(profile::readSection(t.file("none.ini"), "S").empty());
    // A folder in place of the file reads as missing.
    EXPECT_EQ(profile::readString(t.str(), "S", "K"), "");
    writeFile(t.file("a.ini"), "[S]\r\nK=1\r\n");
    EXPECT_EQ(profile::readString(t.file("a.ini"), "T", "K"), "");
    EXPECT_EQ(profile::readString(t.file("a.ini"), "S", "L"), "");
    // A write into a folder that does not exist fails and creates nothing.
    EXPECT_FALSE(profile::writeString(t.file("no/such/a.ini"), "S", "K", "1"));
    // Looks at the topmost missing folder, so a write that made only part of the path would show
    // as well.
    EXPECT_FALSE(std::filesystem::exists(t.path() / "no"));
}

// A settings file that is there but cannot be read (no permission to read it, a folder in its
// place) is never written: an edit saves the file whole, and what it holds would go with it.
TEST(IniFile, AnEditOfAFileThatCannotBeReadWritesNothing) {
    TempDir t;
    std::filesystem::create_directories(t.path() / "Kelmar.ini");
    EXPECT_FALSE(profile::writeString(t.file("Kelmar.ini"), "S", "K", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(t.path() / "Kelmar.ini"));
    std::filesystem::create_directories(t.path() / "shut");
    // The folder is open to everyone, so a new file could be put in place of the old one; the
    // refusal has to come from the file being unreadable.
    std::filesystem::permissions(t.path() / "shut", std::filesystem::perms::all);
    const std::string file = t.file("shut/WindowPos.ini"), held = "[HyoukainCode]\r\nCode=1\r\n[KAN_MST1]\r\nFormTop=10\r\n";
    writeFile(file, held);
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Each call adds 1 if it reports success, and all of them run whatever the earlier ones gave,
    // so 0 means that every edit was refused.
    auto edits = [&] {
        int wrote = 0;
        wrote += profile::writeString(file, "KAN_MST1", "FormTop", "20");
        wrote += profile::writeSection(file, "KAN_MST1", {{"FormTop", "30"}});
        wrote += profile::writeSectionLines(file, "KAN_MST1", {"FormTop=40"});
        wrote += profile::deleteKey(file, "HyoukainCode", "Code");
        wrote += profile::deleteSection(file, "HyoukainCode");
        wrote += profile::saveWindowPlacement(file, "KAN_MST1", profile::WindowRect{1, 2, 3, 4}, true, 0);
        // A document loaded from an unreadable file cannot hold its lines, so saving it back would
        // wipe them.
        wrote += profile::IniDocument::load(file).save(file);
        return wrote;
    };
    // Permissions do not stop root from reading, so perms::none would prove nothing for a root
    // process.
    if (::geteuid() != 0) {
        EXPECT_EQ(edits(), 0);
    } else {
        // Root reads any file: the edits run as another user, whose file it is.
        if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
        ASSERT_TRUE(testing_support::giveToOtherUser(file));
        // The count of edits that succeeded comes back as the exit code, which is why 0 is
        // expected below.
        const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] { return edits(); }, true);
        EXPECT_FALSE(end.hung || end.crashed);
        EXPECT_EQ(end.exitCode, 0) << "edits that wrote";
    }
    // Read permission is given back only so that the comparison below can open the file.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(readFile(file), held);
}

TEST(IniFile, LenientNumbers) {
    // Reading stops at the first character that cannot continue the number: "1,5" gives 1, and
    // "1e" gives 1 because an exponent without digits is not taken. Text with no number at its
    // start gives 0.
    struct Case { const char* text; double value; } cases[] = {
        {"12", 12}, {"  12abc", 12}, {"-3.5", -3.5}, {"+4", 4}, {"1e3", 1000}, {"1e", 1},
        {"abc", 0}, {"", 0}, {".5", 0.5}, {"-", 0}, {"1,5", 1}, {"20000.5", 20000.5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(profile::leadingNumber(c.text), c.value) << c.text;
}

// Text that becomes an int is cut toward zero and clamped; a plain cast of 3e+12 is undefined.
TEST(IniFile, NumbersAsIntsClampToTheRange) {
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. 1e400 is beyond even a double and gives 0, not the top of the range as
    // 3e+12 does.
    struct Case { const char* text; int value; } cases[] = {
        {"3e+12", 2147483647}, {"-3e+12", -2147483647 - 1}, {"2147483648", 2147483647},
        {"2147483647", 2147483647}, {"-2147483649", -2147483647 - 1}, {"12.9", 12}, {"-7.9", -7},
        {"abc", 0}, {"1e400", 0}, {" 5x", 5},
    };
    for (const auto& c : cases) EXPECT_EQ(profile::leadingInt(c.text), c.value) << c.text;
    // NaN compares false with both limits, so a clamp made of comparisons alone would let it
    // through to the cast.
    EXPECT_EQ(profile::clampToInt(std::nan("")), 0);
}

TEST(IniFile, ValuesTrimmedAndUnquoted) {
    TempDir t;
    const std::string f = t.file("a.ini");
    // The lines end in LF alone, which is read as well as CR LF. A matching pair of quotes is
    // removed and the blank inside it kept, a lone quote stays, and a line without "=" reads as
    // empty.
    writeFile(f, "  [ S ]  \nK1 =  v 1  \nK2=\"quoted \"\nK3='x\nK4\n");
    EXPECT_EQ(profile::readString(f, "S", "K1"), "v 1");
    EXPECT_EQ(profile::readString(f, "S", "K2"), "quoted ");
    EXPECT_EQ(profile::readString(f, "S", "K3"), "'x");
    EXPECT_EQ(profile::readString(f, "S", "K4"), "");
}

TEST(IniFile, WritesKeepOtherLinesAndAppendInsideSection) {
    TempDir t;
    const std::string f = t.file("a.ini");
    // The third line of [A] is neither an entry nor marked as a comment, and must still survive
    // the edits.
    const std::string before = "; comment\r\n[A]\r\nx=1\r\n" + cp("全角ｺﾒﾝﾄ行") + "\r\n\r\n[B]\r\ny=2\r\n";
    writeFile(f, before);
    ASSERT_TRUE(profile::writeString(f, "A", "z", "3"));
    // The new key goes after the section's last line with text, before the blank line that
    // separates it from [B].
    EXPECT_EQ(readFile(f), "; comment\r\n[A]\r\nx=1\r\n" + cp("全角ｺﾒﾝﾄ行") + "\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(profile::writeString(f, "C", "w", "4"));
    EXPECT_EQ(profile::sectionNames(f), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(profile::deleteKey(f, "A", "z"));
    ASSERT_TRUE(profile::deleteSection(f, "C"));
    EXPECT_EQ(profile::readString(f, "A", "z"), "");
    EXPECT_FALSE(profile::hasSection(f, "C"));
}

TEST(IniFile, AValueWrittenAgainLeavesTheFileAsItIs) {
    TempDir t;
    const std::string f = t.file("a.ini");
    const std::string before = "[S]\r\nk = 1\r\n" + cp("名前") + "=" + cp("値") + "\r\n";
    writeFile(f, before);
    struct stat was {};
    ASSERT_EQ(::stat(f.c_str(), &was), 0);
    // Neither rewritten (its own spacing stays) nor replaced by a new file.
    ASSERT_TRUE(profile::writeString(f, "S", "k", "1"));
    // The section is found as "s" and the value is compared after decoding, so this counts as
    // unchanged too.
    ASSERT_TRUE(profile::writeString(f, "s", "名前", "値"));
    struct stat now {};
    ASSERT_EQ(::stat(f.c_str(), &now), 0);
    EXPECT_EQ(readFile(f), before);
    // A file replaced by rename would have another inode number, so an equal one shows that no new
    // file took its place.
    EXPECT_EQ(now.st_ino, was.st_ino);
    // A changed value, a missing key and a missing file are written as before.
    ASSERT_TRUE(profile::writeString(f, "S", "k", "2"));
    ASSERT_TRUE(profile::writeString(f, "S", "new", "1"));
    EXPECT_EQ(profile::readString(f, "S", "k"), "2");
    EXPECT_EQ(profile::readString(f, "S", "new"), "1");
    // An empty value reads the same as a missing one, so the check for an unchanged value must not
    // skip this write.
    ASSERT_TRUE(profile::writeString(t.file("b.ini"), "S", "k", ""));
    EXPECT_EQ(readFile(t.file("b.ini")), "[S]\r\nk=\r\n");
}

TEST(IniFile, SectionReplaceAndRead) {
    TempDir t;
    const std::string f = t.file("a.ini");
    writeFile(f, "[A]\r\nold1=1\r\nold2=2\r\n\r\n[B]\r\nb=1\r\n");
    ASSERT_TRUE(profile::writeSection(f, "a", {{"n1", "一"}, {"", "空"}}));
    // "a" finds [A] and its header keeps its spelling; the old entries are gone, the new ones
    // stand in the order given, and the blank line before [B] remains.
    EXPECT_EQ(readFile(f), "[A]\r\nn1=" + cp("一") + "\r\n=" + cp("空") + "\r\n\r\n[B]\r\nb=1\r\n");
    EXPECT_EQ(profile::readSection(f, "A"), (std::vector<profile::Entry>{{"n1", "一"}, {"", "空"}}));
    ASSERT_TRUE(profile::writeSection(f, "New", {{"k", "v"}}));
    EXPECT_EQ(profile::readSection(f, "NEW"), (std::vector<profile::Entry>{{"k", "v"}}));
    // An empty replacement leaves the section with no entries.
    ASSERT_TRUE(profile::writeSection(f, "B", {}));
    // The header stays after its entries are gone, which sets an emptied section apart from a
    // deleted one.
    EXPECT_TRUE(profile::hasSection(f, "B"));
    EXPECT_TRUE(profile::readSection(f, "B").empty());
}

TEST(IniFile, RefusesTextsThatWouldBreakLines) {
    TempDir t;
    const std::string f = t.file("a.ini");
    writeFile(f, "[S]\r\nk=1\r\n");
    // Written as it is, this value would bring a section of its own into the file.
    EXPECT_FALSE(profile::writeString(f, "S", "k", "a\r\n[Evil]\r\nx=1"));
    // The line would be "a=b=1", which reads back as key "a" with the value "b=1".
    EXPECT_FALSE(profile::writeString(f, "S", "a=b", "1"));
    EXPECT_FALSE(profile::writeString(f, "S]x", "k", "1"));
    // One bad value refuses the whole replacement, so no part of the section is written.
    EXPECT_FALSE(profile::writeSection(f, "S", {{"k", "1\n2"}}));
    EXPECT_EQ(readFile(f), "[S]\r\nk=1\r\n");
}

TEST(IniFile, SafeWriteKeepsModeAndLeavesNoTemporaryFiles) {
    TempDir t;
    const std::string f = t.file("a.ini");
    writeFile(f, "[S]\r\nk=1\r\n");
    std::filesystem::permissions(f, std::filesystem::perms(0600));
    ASSERT_TRUE(profile::writeString(f, "S", "k", "2"));
    // A file made anew would take its mode from the umask; the 0600 has to be carried over from
    // the old file.
    EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(t.path())) { (void)e; ++count; }
    // The settings file must be the only entry left, so any temporary file beside it would make
    // the count 2.
    EXPECT_EQ(count, 1);
}

TEST(IniFile, NamesCompareAfterDecoding) {
    TempDir t;
    const std::string f = t.file("a.ini");
    // "Ⅰ" and "纊" have two CP932 encodings each (NEC row 13 / NEC-selected IBM, and IBM's own).
    struct Pair { const char* utf8; std::string a, b; } pairs[] = {
        {"Ⅰ", "\x87\x54", "\xFA\x4A"},
        {"纊", "\xED\x40", "\xFA\x5C"},
    };
    for (const auto& p : pairs) {
        // Picks the encoding that cp() does not produce, so comparing the raw bytes of name and
        // file would find nothing.
        const std::string other = cp(p.utf8) == p.a ? p.b : p.a;
        writeFile(f, "[" + other + "]\r\n" + other + "=1\r\n");
        EXPECT_EQ(profile::readString(f, p.utf8, p.utf8), "1") << p.utf8;
        ASSERT_TRUE(profile::writeString(f, p.utf8, p.utf8, "2"));
        EXPECT_EQ(profile::sectionNames(f).size(), 1u) << p.utf8;
        // The edit changes only the value; the header and key keep the bytes they had, though cp()
        // would encode them differently.
        EXPECT_EQ(readFile(f), "[" + other + "]\r\n" + other + "=2\r\n") << p.utf8;
    }
    // Bytes that do not decode still find themselves, and only themselves.
    writeFile(f, "[\x85\x40]\r\nk=1\r\n[\x85\x41]\r\nk=2\r\n");
    auto doc = profile::IniDocument::parse(readFile(f));
    // If undecodable bytes were all turned into one replacement character, the two names would be
    // equal and the sections would merge.
    EXPECT_EQ(doc.sections().size(), 2u);
}

TEST(IniFile, BlanksAroundNamesAreNotPartOfThem) {
    TempDir t;
    const std::string f = t.file("a.ini");
    writeFile(f, "[ SO_FILE ]\r\n SOCHECK = 0\r\n");
    EXPECT_EQ(profile::readString(f, "SO_FILE", "SOCHECK"), "0");
    // Blanks are dropped from the names the caller passes as well as from those in the file.
    EXPECT_EQ(profile::readString(f, " SO_FILE", "SOCHECK "), "0");
    // A name written with blanks is found again without them, and makes no second section.
    ASSERT_TRUE(profile::writeString(f, " 印刷設定 ", " 倍率 ", "2"));
    EXPECT_EQ(profile::readString(f, "印刷設定", "倍率"), "2");
    ASSERT_TRUE(profile::writeString(f, "印刷設定", "倍率", "3"));
    // One section was there and one was added; a third would mean that the second write had missed
    // the name.
    EXPECT_EQ(profile::sectionNames(f).size(), 2u);
    EXPECT_EQ(profile::readString(f, " 印刷設定 ", " 倍率 "), "3");
}

TEST(IniFile, NewFilesFollowTheUmask) {
    TempDir t;
    mode_t old = ::umask(027);
    // The result is kept and the umask put back before it is asserted, because a failing ASSERT
    // returns at once and would leave the mask, which belongs to the whole process, to later
    // tests.
    bool written = profile::writeString(t.file("new.ini"), "S", "k", "1");
    ::umask(old);
    ASSERT_TRUE(written);
    // The usual 0666 less the masked bits 027 is 0640.
    EXPECT_EQ(std::filesystem::status(t.file("new.ini")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
}

TEST(IniFile, FullDiskKeepsTheOldFile) {
    TempDir t;
    const std::string f = t.file("Kelmar.ini");
    std::string body = "[S]\r\n";
    for (int i = 0; i < 2000; ++i) body += "k" + std::to_string(i) + "=value\r\n";
    writeFile(f, body);
    {
        // The limit is half the old file's size, about 12 of 24 thousand bytes, so a whole rewrite
        // fails partway through. The block ends it before the file is read back.
        testing_support::DiskFull full(body.size() / 2);
        EXPECT_FALSE(profile::writeString(f, "S", "added", "x"));
    }
    EXPECT_EQ(readFile(f), body);
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(t.path())) { (void)e; ++count; }
    // The half-written temporary file has to be removed after the failure too, not only after a
    // successful write.
    EXPECT_EQ(count, 1);
}

}  // namespace
