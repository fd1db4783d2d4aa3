/*
 * Exercises file and folder dialogs, the PDF save path, opening files and programs, file name
 * checks and window placement, with no real dialog on screen. The fixture gives a test its own
 * temporary program and configuration folders and installs a dialog backend that returns a preset
 * answer. A dialog test sets that answer, calls the library function, then reads the recorded
 * request by index, so an extra call shifts the later indexes. Remembered folders and window
 * places pass from one call to the next through stored settings, which makes the order of steps
 * within a test matter.
 */
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/window_pos.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "platform/shell/dialogs.h"

#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

class ScriptedDialogs : public shell::DialogBackend {
public:
    std::string chooseFile(const shell::FileDialogRequest& r) override {
        files.push_back(r);
        return answer;
    }
    std::string chooseFolder(const shell::FolderDialogRequest& r) override {
        folders.push_back(r);
        return answer;
    }
    // Empty until a test sets it, which stands for a cancelled dialog. It stays in force for later
    // calls of both kinds until it is changed.
    std::string answer;
    std::vector<shell::FileDialogRequest> files;
    std::vector<shell::FolderDialogRequest> folders;
};

// Sets an environment variable for the life of the object, then puts the earlier state back.
class Env {
public:
    Env(const char* n, const std::string& v) : n_(n) {
        // setenv may invalidate the text getenv returned, so it is copied first. had_ tells a
        // variable that was set but empty, restored as empty, from one that was absent, which is
        // unset again.
        if (const char* o = std::getenv(n)) old_ = o, had_ = true;
        ::setenv(n, v.c_str(), 1);
    }
    ~Env() { had_ ? (void)::setenv(n_, old_.c_str(), 1) : (void)::unsetenv(n_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed
    // here do.
    const char* n_;
    std::string old_;
    bool had_ = false;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = t.str();
        core::folders().ProgramName = "merovin";
        previous = shell::setDialogBackend(dialogs);
    }
    void TearDown() override {
        // Without this the scripted backend would stay installed and answer for whatever test runs
        // next.
        shell::setDialogBackend(previous);
        core::resetContext();
    }
    // Must be declared before config, whose initialiser calls t.file(). Members are destroyed in
    // reverse order, so the variable is restored before the temporary folder object goes.
    TempDir t;
    Env config{"XDG_CONFIG_HOME", t.file("cfg")};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<shell::DialogBackend> previous;
};

TEST_F(Program, DialogDefaultsAndCancel) {
    // The length 10 keeps the embedded nulls that separate description from pattern (3 + 1 + 5 + 1
    // characters); without it the text would end after CSV. The blank and empty arguments must
    // bring the default start folder and title.
    EXPECT_EQ(mdlFileOperaiotn::ShowOpenDialog(nullptr, std::string("CSV\0*.csv\0", 10), "  ", ""), "");
    // Asserted rather than expected, because the lines below index the first element.
    ASSERT_EQ(dialogs->files.size(), 1u);
    EXPECT_EQ(dialogs->files[0].title, "ファイルを開く");
    EXPECT_EQ(dialogs->files[0].startFolder, t.str());
    EXPECT_TRUE(dialogs->files[0].fileMustExist);
    ASSERT_EQ(dialogs->files[0].filters.size(), 1u);
    EXPECT_EQ(dialogs->files[0].filters[0].patterns, "*.csv");

    dialogs->answer = "/x/y.txt";
    EXPECT_EQ(mdlFileOperaiotn::ShowSaveDialog(nullptr, "", "/start", "", "a.txt"), "/x/y.txt");
    // Open and save requests share one list, so this second call is at index 1.
    EXPECT_EQ(dialogs->files[1].title, "ファイルを保存する");
    EXPECT_TRUE(dialogs->files[1].overwritePrompt);
    EXPECT_EQ(dialogs->files[1].defaultName, "a.txt");

    // Twelve characters with a null after the seventh. BrowseFolder and BrowseFolderFrom end the
    // path at the null, giving /chosen.
    dialogs->answer = std::string("/chosen\0junk", 12);
    EXPECT_EQ(QvGlobal::BrowseFolder(nullptr), "/chosen");
    EXPECT_EQ(dialogs->folders[0].title, "該当ののﾌｫﾙﾀﾞを選択して下さい。");
    EXPECT_EQ(QvGlobal::BrowseFolderFrom(nullptr, "", "/s", 1), "/chosen");
    EXPECT_EQ(dialogs->folders[1].title, "該当のﾌｫﾙﾀﾞを選択して下さい。");
    EXPECT_TRUE(dialogs->folders[1].resizable);
    EXPECT_EQ(dialogs->folders[1].startFolder, "/s");
    // ChooseFolder treats the same answer differently: it drops the null but keeps what follows,
    // hence /chosenjunk.
    EXPECT_EQ(QvGlobal::ChooseFolder(nullptr), "/chosenjunk");
    EXPECT_EQ(dialogs->folders[2].title, "ﾌｫﾙﾀﾞを選択してください");
}

TEST_F(Program, PdfSavePathRemembersFolder) {
    dialogs->answer = "/home/u/報告書/新しいﾌｧｲﾙ.pdf";
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(nullptr), "/home/u/報告書/新しいﾌｧｲﾙ.pdf");
    EXPECT_EQ(dialogs->files[0].title, "PDF保存場所");
    EXPECT_EQ(dialogs->files[0].defaultName, "新しいﾌｧｲﾙ.pdf");
    ASSERT_EQ(dialogs->files[0].filters.size(), 1u);
    EXPECT_EQ(dialogs->files[0].filters[0].description, "PDFﾌｧｲﾙ (*.pdf)");
    // The stored folder is the chosen path cut after its last slash, and the slash stays.
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("merovin", "PDF保存場所"), "/home/u/報告書/");

    // A cancelled dialog must start in the stored folder and leave the setting as it was.
    dialogs->answer = "";
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(nullptr), "");
    EXPECT_EQ(dialogs->files[1].startFolder, "/home/u/報告書/");
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("merovin", "PDF保存場所"), "/home/u/報告書/");
}

// The PDF save dialog offers the document's name, in the folder the same print screen's last PDF
// went to: one screen's folder is not offered for another's documents.
TEST_F(Program, PdfSaveOffersTheDocumentsNameInTheScreensOwnFolder) {
    forms::Form factory("SO_PRN_03", "大規模工場用地評価書印刷"), golf("SO_PRN_05", "【印刷】"), list("SO_KIN", "");
    dialogs->answer = "/home/u/ゴルフ/評価書.pdf";
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(&golf, "ゴルフ場用地評価書"), dialogs->answer);
    EXPECT_EQ(dialogs->files[0].defaultName, "ゴルフ場用地評価書.pdf");
    dialogs->answer = "/home/u/工場/a.pdf";
    mdlFileOperaiotn::ChoosePdfSavePath(&factory);
    EXPECT_EQ(dialogs->files[1].defaultName, "大規模工場用地評価書.pdf") << "the caption less 印刷";
    EXPECT_EQ(dialogs->files[1].startFolder, "/home/u/ゴルフ/") << "no folder of its own yet: the last PDF's";
    // Cancelling from here on stores nothing, so both screens can be asked in turn. The last PDF
    // went to 工場, yet golf still starts in ゴルフ: a screen's own folder wins over the most recent
    // one.
    dialogs->answer = "";
    mdlFileOperaiotn::ChoosePdfSavePath(&golf, "ゴルフ場用地評価書");
    EXPECT_EQ(dialogs->files[2].startFolder, "/home/u/ゴルフ/");
    mdlFileOperaiotn::ChoosePdfSavePath(&factory);
    EXPECT_EQ(dialogs->files[3].startFolder, "/home/u/工場/");
    // A name with what a file name cannot hold, a name with its extension, and none at all.
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(&list, "価格一覧表.pdf"), "価格一覧表.pdf");
    // The slash and the colon each become an underscore, and the missing extension is added.
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(&list, "A/B:一覧"), "A_B_一覧.pdf");
    // Taking 印刷 out of 【印刷】 leaves no usable name, so the result is the same default as with no
    // form at all.
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(&golf, ""), "新しいﾌｧｲﾙ.pdf");
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(nullptr, ""), "新しいﾌｧｲﾙ.pdf");
    // A caption spaced out for its title bar names the file without its spaces.
    forms::Form priceList("SO_OPT_03", "鑑 定 標 準 地 の 価 格 一 覧 表"), spaced("SO_X", "比　準　表　印刷");
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(&priceList, ""), "鑑定標準地の価格一覧表.pdf");
    // Both rules together: the wide spaces go and so does the closing 印刷, leaving 比準表.
    EXPECT_EQ(mdlFileOperaiotn::PdfDocumentFileName(&spaced, ""), "比準表.pdf");
}

// The first PDF is offered where the user keeps documents (the desktop's documents folder, else
// the home folder), never in the program folder, which lies hidden in the user's data.
TEST_F(Program, TheFirstPdfIsOfferedInTheDocumentsFolder) {
    const std::string home = t.file("家");
    fs::create_directories(home + "/ドキュメント");
    Env homeVar{"HOME", home};
    // The fixture points XDG_CONFIG_HOME at cfg, so this is the file that gets read. The comment
    // and the desktop entry come first to show that the documents key is picked out, and $HOME
    // must be expanded to the value set above.
    writeFile(t.file("cfg/user-dirs.dirs"), "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
                                            "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
    // Cancelled on purpose: a saved path would be remembered and the home folder case below could
    // not be reached.
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(nullptr), "");
    ASSERT_EQ(dialogs->files.size(), 1u);
    EXPECT_EQ(dialogs->files[0].startFolder, home + "/ドキュメント");

    // A documents folder that is not there: the home folder.
    fs::remove(home + "/ドキュメント");
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(nullptr), "");
    EXPECT_EQ(dialogs->files[1].startFolder, home);

    // Once a PDF was saved, its folder.
    dialogs->answer = home + "/報告書/a.pdf";
    EXPECT_EQ(mdlFileOperaiotn::ChoosePdfSavePath(nullptr), home + "/報告書/a.pdf");
    dialogs->answer = "";
    mdlFileOperaiotn::ChoosePdfSavePath(nullptr);
    EXPECT_EQ(dialogs->files[3].startFolder, home + "/報告書/");
}

TEST_F(Program, ShellOpenPassesPathsAsOneAbsoluteArgument) {
    writeFile(t.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s|' \"$@\" > '" + t.file("argv") + ".tmp'\nmv '" +
                                          t.file("argv") + ".tmp' '" + t.file("argv") + "'\n");
    fs::permissions(t.file("bin/xdg-open"), fs::perms(0755));
    const char* path = std::getenv("PATH");
    // Put in front of the existing PATH so that this opener is found before an installed one,
    // while sh and mv can still be found.
    Env p("PATH", t.file("bin") + ":" + (path ? path : "/usr/bin:/bin"));
    // The leading dash could be read as an option, and the space and quotes would break up under a
    // shell.
    writeFile(t.file("-n 'a'.pdf"), "x");

    EXPECT_EQ(mdlFileOperaiotn::ShellOpenFile(nullptr, "missing.pdf"), 2);
    EXPECT_EQ(mdlFileOperaiotn::ShellOpenFile(nullptr, "-n 'a'.pdf"), 33);
    // The opener runs in the background: wait for its record, bounded.
    EXPECT_TRUE(testing_support::waitFor([&] { return fs::exists(t.file("argv")); })) << "the opener never ran";
    // A single bar at the end proves a single argument, and the relative name has become a full
    // path.
    EXPECT_EQ(readFile(t.file("argv")), t.file("-n 'a'.pdf") + "|");
}

TEST_F(Program, ShellOpenWithParametersStartsTheProgramWithoutShell) {
    // The script writes to a relative name, so finding the result in the program folder also shows
    // that the tool was started there.
    writeFile(t.file("tool"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > out.tmp\nmv out.tmp out\n");
    fs::permissions(t.file("tool"), fs::perms(0755));
    EXPECT_EQ(KELMAR::ShellOpen("tool", "\"a b\" $(touch pwned) c;d", ""), 0);
    EXPECT_TRUE(testing_support::waitFor([&] { return fs::exists(t.file("out")); })) << "the program never ran";
    // Quotes group a b into one argument and other spaces split, so $(touch pwned) arrives as two
    // plain pieces and c;d stays whole.
    EXPECT_EQ(readFile(t.file("out")), "a b|$(touch|pwned)|c;d|");
    // Had a shell expanded the text, touch would have created this file beside the output.
    EXPECT_FALSE(fs::exists(t.file("pwned")));
}

TEST(FileNames, Validity) {
    EXPECT_TRUE(mdlFileOperaiotn::IsValidFileName("報告書 1.pdf"));
    // Comma and semicolon are refused as well, though many file systems accept them.
    for (const char* bad : {"a/b", "a:b", "a,b", "a;b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\\b"})
        EXPECT_FALSE(mdlFileOperaiotn::IsValidFileName(bad)) << bad;
}

TEST_F(Program, WindowPosThroughProgramFolder) {
    MduWnd::FormPlace form{"SO_FILE", 1000, 500, 20000, 6000, true, 0};
    MduWnd::SaveWindowPos(form, "");
    auto p = MduWnd::RestoreWindowPos(form, "", true, {15360, 11520});
    // The saved width 20000 is cut to the screen's 15360, which leaves no room for left 1000, so
    // left becomes 0. Top stays, since 500 + 6000 fits in 11520.
    EXPECT_DOUBLE_EQ(p.rect.width, 15360);
    EXPECT_DOUBLE_EQ(p.rect.left, 0);
    EXPECT_DOUBLE_EQ(p.rect.top, 500);
    EXPECT_TRUE(fs::exists(t.file("WindowPos.ini")));
    // With the saved place gone the same name is centred: (15360 - 6000) / 2 = 4680 and (11520 -
    // 4000) / 2 = 3760.
    fs::remove(t.file("WindowPos.ini"));
    MduWnd::FormPlace small{"SO_FILE", 0, 0, 6000, 4000, false, 0};
    auto c = MduWnd::RestoreWindowPos(small, "", false, {15360, 11520});
    EXPECT_DOUBLE_EQ(c.rect.left, 4680);
    EXPECT_DOUBLE_EQ(c.rect.top, 3760);
}

}  // namespace

TEST_F(Program, AFormKeepsItsPlaceUnderItsName) {
    forms::HeadlessUi ui;  // screen 28800 x 15600 twips
    forms::Form unplaced("FrmFind");
    MduWnd::SaveWindowPos(unplaced);  // never placed: nothing to keep
    EXPECT_FALSE(fs::exists(t.file("WindowPos.ini")));

    forms::Form find("FrmFind");
    find.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(find);  // nothing saved yet: centred
    // (28800 - 6000) / 2 = 11400 across and (15600 - 3000) / 2 = 6300 down.
    EXPECT_EQ(find.left(), 11400);
    EXPECT_EQ(find.top(), 6300);
    find.setPosition(1000, 700);
    MduWnd::SaveWindowPos(find);
    // A form as large as its content (no size of its own) with nothing kept gets no place: the
    // screen centres it on the window it is opened from, not its corner on the middle.
    forms::Form sizeless("FrmReplace");
    MduWnd::RestoreWindowPos(sizeless);
    EXPECT_FALSE(sizeless.hasPosition());
    sizeless.setPosition(2000, 900);
    MduWnd::SaveWindowPos(sizeless);
    forms::Form sizelessAgain("FrmReplace");
    MduWnd::RestoreWindowPos(sizelessAgain);
    EXPECT_EQ(sizelessAgain.left(), 2000);
    EXPECT_EQ(sizelessAgain.top(), 900);
    // A new object with the same name, so the place can only have come from the file.
    forms::Form again("FrmFind");
    again.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(again);
    EXPECT_EQ(again.left(), 1000);
    EXPECT_EQ(again.top(), 700);

    // A sizable form gets its size back; a fixed dialog keeps its own.
    forms::Form prev("SO_PREV");
    prev.setSize(9000, 5000);
    prev.setPosition(300, 200);
    MduWnd::SaveWindowPos(prev, true);
    forms::Form sized("SO_PREV");
    sized.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(sized, true);
    EXPECT_EQ(sized.width(), 9000);
    EXPECT_EQ(sized.height(), 5000);
    EXPECT_EQ(sized.left(), 300);
    forms::Form fixed("SO_PREV");
    fixed.setDialog(true);
    fixed.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(fixed);
    EXPECT_EQ(fixed.width(), 6000);

    // A document window keeps the size the user gave it and its maximised state, per window.
    forms::Form page("SO_03");
    page.setSize(6000, 3000);
    page.setPosition(100, 100);
    page.noteSize(12000, 8000);  // the user enlarged it
    MduWnd::SaveWindowPos(page);
    page.noteWindowState(2);
    // Saved a second time while maximised: the restored form must have both the state and the
    // 12000 width.
    MduWnd::SaveWindowPos(page);
    forms::Form pageAgain("SO_03");
    pageAgain.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(pageAgain);
    EXPECT_EQ(pageAgain.width(), 12000);
    EXPECT_EQ(pageAgain.windowState(), 2);
    forms::Form other("SO_04");
    other.setSize(6000, 3000);
    MduWnd::RestoreWindowPos(other);
    EXPECT_EQ(other.width(), 6000);
    EXPECT_EQ(other.windowState(), 0);

    // Without a program folder there is no file to read or write.
    core::folders().ProgramFolder.clear();
    // FrmFind still has a place in the file on disk, so having no position here shows that the
    // file was not consulted.
    forms::Form loose("FrmFind");
    MduWnd::RestoreWindowPos(loose);
    EXPECT_FALSE(loose.hasPosition());
}
