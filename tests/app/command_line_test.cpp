/*
 * Checks how argument lists become a Request, what the version and help texts say, and which
 * locale variables have to be set for a Japanese toolkit. Tables of rows feed the parser and the
 * locale helper, which get their input as a vector and a lookup callback, so no row depends on the
 * real command line or environment. The version check does go through shared state: the revision
 * stored in core is read back by versionText, so the order of setting and reading matters there.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

#include "core/base/version.h"

using command_line::Request;

// What the launcher passes and what a user may type; everything else is refused with a reason,
// so nothing unknown starts the program.
TEST(CommandLine, TheProgramsOwnOptionsAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        Request::Kind kind;
        std::string folder, text;
    };
    // A value may follow its option or stand after an equals sign, and may hold spaces. In the row
    // with "/x" and "-V" the version request wins and the folder read before it is dropped, so
    // programFolder is expected empty.
    for (const Case& c : std::vector<Case>{
             {{}, Request::Kind::Run, "", ""},
             {{"--program-folder", "/home/利用者/.local/share/Merovin"}, Request::Kind::Run, "/home/利用者/.local/share/Merovin", ""},
             {{"--program-folder=/a b/c"}, Request::Kind::Run, "/a b/c", ""},
             {{"--help"}, Request::Kind::Help, "", ""},
             {{"-h"}, Request::Kind::Help, "", ""},
             {{"--version"}, Request::Kind::Version, "", ""},
             {{"--program-folder", "/x", "-V"}, Request::Kind::Version, "", ""},
             {{"--message", "HOME が設定されていません。"}, Request::Kind::Message, "", "HOME が設定されていません。"},
             {{"--message=二 語"}, Request::Kind::Message, "", "二 語"},
         }) {
        const Request r = command_line::parse(c.args);
        EXPECT_EQ(r.kind, c.kind) << testing::PrintToString(c.args);
        EXPECT_EQ(r.programFolder, c.folder) << testing::PrintToString(c.args);
        EXPECT_EQ(r.text, c.text) << testing::PrintToString(c.args);
    }
    // The first word that does not fit decides the reason: "-platform offscreen" is refused for
    // "-platform", not for the word after it. An option at the end without its value and one with
    // nothing after the equals sign get different reasons.
    for (const auto& [args, why] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--frobnicate"}, "知らないオプションです: --frobnicate"},
             {{"-platform", "offscreen"}, "知らないオプションです: -platform"},
             {{"報告書.pdf"}, "余分な引数です: 報告書.pdf"},
             {{"--program-folder"}, "--program-folder の後にフォルダがありません。"},
             {{"--program-folder="}, "--program-folder のフォルダが空です。"},
             {{"--message"}, "--message の後に文がありません。"},
         }) {
        const Request r = command_line::parse(args);
        EXPECT_EQ(r.kind, Request::Kind::Refused) << testing::PrintToString(args);
        // The reason is the first line of the text; the hint at --help may stand on a later one.
        // Without a line break, find gives npos and substr takes the whole text.
        EXPECT_EQ(r.text.substr(0, r.text.find('\n')), why);
        EXPECT_NE(r.text.find("merovin --help"), std::string::npos) << r.text;
    }
    // The version with the revision of the sources, as the package's version says it.
    core::setProgramRevision("r10822");
    EXPECT_EQ(command_line::versionText(), "Merovin " + core::programVersionText() + "+r10822\n");
    // An empty revision must take the "+" away with it. It also leaves no revision behind for
    // tests that run later in the same process.
    core::setProgramRevision("");
    EXPECT_EQ(command_line::versionText(), "Merovin " + core::programVersionText() + "\n");
    const std::string help = command_line::helpText();
    EXPECT_NE(help.find("--program-folder"), std::string::npos);
    // Its last line names the manual the package installs.
    const std::string manual = "詳しい説明はパッケージが入れた /usr/share/doc/merovin/README.md にあります。\n";
    // The leading line break makes sure the sentence about the manual starts a line of its own.
    EXPECT_TRUE(help.ends_with("\n" + manual)) << help;
}

// The toolkit's windows speak Japanese whatever the session's language: the settings it reads
// are made Japanese, also LANG where nothing was set (a system without any locale settings).
TEST(CommandLine, TheLocaleTheToolkitReadsIsMadeJapanese) {
    using Env = std::map<std::string, std::string>;
    using Set = std::vector<std::pair<std::string, std::string>>;
    const std::string ja = "ja_JP.UTF-8";
    // The pairs are compared in order, so LC_TIME has to come before LANG. A filled LC_ALL
    // overrides the other variables, so it alone is replaced; an empty one counts as not set.
    // "ja_JP.eucJP" stays, as the language decides and not the encoding.
    for (const auto& row : std::vector<std::pair<Env, Set>>{
             {{}, {{"LANG", ja}}},
             {{{"LANG", "C.UTF-8"}}, {{"LANG", ja}}},
             {{{"LANG", "ja_JP.UTF-8"}}, {}},
             {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", "en_GB.UTF-8"}, {"LC_NUMERIC", "ja_JP.UTF-8"}},
              {{"LC_TIME", ja}, {"LANG", ja}}},
             {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, {{"LC_ALL", ja}}},
             {{{"LC_ALL", "ja_JP.eucJP"}}, {}},
             {{{"LC_ALL", ""}, {"LC_MESSAGES", "POSIX"}}, {{"LC_MESSAGES", ja}, {"LANG", ja}}},
         }) {
        const Env& env = row.first;
        const Set& wanted = row.second;
        // Answers as getenv does: null for a name that is not set, an empty string for one set to
        // nothing. The pointer stays valid because the row's map outlives the call.
        const Set got = command_line::japaneseLocale([&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, wanted) << testing::PrintToString(env);
    }
}
