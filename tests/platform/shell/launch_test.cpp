/*
 * Checks how documents, URLs and programs are handed to other processes, without starting a real
 * desktop. The fixture puts scripts ahead of the system's tools on PATH; they write their
 * arguments to a file, which the tests read back and compare word for word. The remaining tests
 * cover the text rules behind those calls and start /bin/sh directly to see its arguments and
 * working folder.
 */
#include "platform/shell/launch.h"

#include "env_guard.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

// A fake xdg-open first on PATH that records its arguments, NUL-separated.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(t.file("bin/xdg-open"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                                              t.file("argv") + "'\n");
        // A search along PATH takes only executable files, so without this the call would pass
        // over the script.
        fs::permissions(t.file("bin/xdg-open"), fs::perms(0755));
        const char* old = std::getenv("PATH");
        // The script must exist before PATH points to it, so the guard is made here and not with
        // the fixture. The old PATH stays behind the new folder because the scripts may need tools
        // such as mv from it.
        path = std::make_unique<EnvGuard>("PATH", t.file("bin") + ":" + (old ? old : "/usr/bin:/bin"));
    }
    // Splits the recording at the NUL that ends each argument: "a\0b\0" gives "a" and "b". An
    // argument cannot contain a NUL itself, so blanks, quotes and line breaks inside one are kept,
    // and an empty argument stays an empty string.
    std::vector<std::string> recorded() {
        std::vector<std::string> out;
        std::string s = readFile(t.file("argv"));
        std::size_t pos = 0;
        while (pos < s.size()) {
            std::size_t end = s.find('\0', pos);
            out.push_back(s.substr(pos, end - pos));
            pos = end + 1;
        }
        return out;
    }
    TempDir t;
    // Declared after the folder and so destroyed first: PATH is restored before the folder object
    // goes.
    std::unique_ptr<EnvGuard> path;
};

TEST_F(FakeOpener, HostilePathsReachTheOpenerUnchangedAndUnexecuted) {
    // The names look like options, quoted text or shell commands; each must arrive as one plain
    // argument.
    const std::string names[] = {
        "-h",  "--version", "a b.pdf", "it's \"q\".pdf", "$(touch pwned).pdf", "x; touch pwned;.pdf",
        "`touch pwned`", "報告書 1.pdf",
    };
    for (const std::string& n : names) {
        writeFile(t.file("docs/" + n), "x");
        auto r = shell::openWithDesktop(n, t.file("docs"), true);
        ASSERT_TRUE(r.started) << n;
        EXPECT_EQ(r.exitStatus, 0) << n;
        // A relative name is joined to its folder first, so "-h" arrives as a full path ending in
        // docs/-h and cannot be read as an option. The recording is read at once, so the call must
        // have waited for the opener to end.
        EXPECT_EQ(recorded(), (std::vector<std::string>{t.file("docs/" + n)})) << n;
    }
    // A shell that ran one of the names would leave this file in its working folder, so the likely
    // ones are looked at, the test's own current folder last.
    EXPECT_FALSE(fs::exists(t.file("pwned")));
    EXPECT_FALSE(fs::exists(t.file("docs/pwned")));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, UrlsAndAbsolutePathsPassAsTheyAre) {
    ASSERT_TRUE(shell::openWithDesktop("https://example.com/a b?x=1&y='2'", {}, true).started);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"https://example.com/a b?x=1&y='2'"}));
    writeFile(t.file("-dash dir/f"), "x");
    ASSERT_TRUE(shell::openWithDesktop(t.file("-dash dir"), {}, true).started);
    EXPECT_EQ(recorded(), (std::vector<std::string>{t.file("-dash dir")}));
}

TEST_F(FakeOpener, MissingDocumentIsNotStarted) {
    auto r = shell::openWithDesktop("nothing.pdf", t.str(), true);
    EXPECT_FALSE(r.started);
    // The script creates this file whenever it runs, so its absence shows that the opener was not
    // called.
    EXPECT_FALSE(fs::exists(t.file("argv")));
}

TEST_F(FakeOpener, PropertiesRequestCarriesAnEncodedFileUrl) {
    // The arguments go to a second name first and are then renamed. The test waits for "argv" to
    // appear, and the rename makes it appear complete, not half written.
    writeFile(t.file("bin/dbus-send"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                                           t.file("argv.tmp") + "'\nmv '" + t.file("argv.tmp") + "' '" + t.file("argv") + "'\n");
    fs::permissions(t.file("bin/dbus-send"), fs::perms(0755));
    writeFile(t.file("a,b c.pdf"), "x");
    ASSERT_TRUE(shell::showItemProperties("a,b c.pdf", t.str()).started);
    ASSERT_TRUE(testing_support::waitFor([&] { return fs::exists(t.file("argv")); })) << "the request was never made";
    auto argv = recorded();
    ASSERT_EQ(argv.size(), 9u);
    EXPECT_EQ(argv[1], "--print-reply");
    EXPECT_EQ(argv[6], "org.freedesktop.FileManager1.ShowItemProperties");
    EXPECT_EQ(argv[7], "array:string:" + shell::fileUrl(t.file("a,b c.pdf")));
    // dbus-send separates the items of an array with commas, so a bare comma in the name would
    // turn one file into two items.
    EXPECT_EQ(argv[7].find(','), std::string::npos);
    EXPECT_FALSE(shell::showItemProperties("missing", t.str()).started);
    // No file manager on the bus: the request is reported as not taken.
    writeFile(t.file("bin/dbus-send"), "#!/bin/sh\nexit 1\n");
    EXPECT_FALSE(shell::showItemProperties("a,b c.pdf", t.str()).started);
}

TEST(Launch, ArgumentTexts) {
    EXPECT_TRUE(shell::looksLikeUrl("http://x"));
    EXPECT_TRUE(shell::looksLikeUrl("mailto:a@b"));
    // One letter before the colon is taken as a drive and not as a scheme, which also decides
    // "a:b" below.
    EXPECT_FALSE(shell::looksLikeUrl("C:\\x"));
    EXPECT_FALSE(shell::looksLikeUrl("-x://y"));
    EXPECT_FALSE(shell::looksLikeUrl("a:b"));
    EXPECT_EQ(shell::desktopArgument("-x", "/base"), "/base/-x");
    EXPECT_EQ(shell::desktopArgument("/abs/-x", "/base"), "/abs/-x");
}

TEST(Launch, WindowsParameterSplitting) {
    // Quotes hold blanks together, and a doubled quote inside them gives one quote. A backslash is
    // special only before a quote: in a\\"b c" the pair becomes one backslash and the quote then
    // opens a group, giving a\b c, while a\b stays as it is.
    struct Case { const char* text; std::vector<std::string> args; } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\b", {"a\\b"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::splitParameters(c.text), c.args) << c.text;
}

TEST(Launch, ProgramGetsArgumentListInWorkingFolder) {
    TempDir t;
    // After "-c" and the script, "sh" fills $0, so the last text is $1. It must come through as
    // one argument with its "$(x)" not run.
    auto r = shell::startProgram("/bin/sh", {"-c", "pwd > out; printf '%s' \"$1\" > arg", "sh", "a b;$(x)"}, t.str(), true);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(readFile(t.file("arg")), "a b;$(x)");
    // The temporary folder may be reached through a link, so the path is resolved before it is
    // compared with what pwd printed.
    EXPECT_EQ(readFile(t.file("out")), fs::canonical(t.path()).string() + "\n");
    // A program that cannot be run is reported as not started, not as one that ended with an error
    // status.
    EXPECT_FALSE(shell::startProgram("/no/such/program", {}, {}, true).started);
}

}  // namespace
