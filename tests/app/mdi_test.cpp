#include "app/SO_MDI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "app/SO_FILE.h"
#include "app/SO_MENU1.h"
#include "app/SO_SET_01.h"
#include "app/frm_connect.h"
#include "app/frm_cursol.h"
#include "core/base/frm_msg.h"
#include "app/frm_so_ver.h"
#include "app/frm_ver_check.h"
#include "app/mdu_ftp_ver.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/version.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "platform/shell/instance_lock.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::LocalHttpServer;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const char* const kMapQuestion = "Tovalenサーバーとの接続確認がとれませんでした。";
const char* const kPath = "/VerCheck/MerovinVerCheck/MerovinVer.Ini";

// A version file with the edition's section, as the update server publishes it (Shift-JIS).
std::string versionFile(const std::string& startup, const std::string& dialog = "2000.01.01") {
    return text::toCp932("[Merovin2025]\r\n1=" + startup + "\r\n2=" + dialog +
           "\r\nMsg=新しいバージョン\\nがあります。\r\nMsg2=ダイアログから\\n確認\r\n"
           "DownloadUrl=https://example.org/dl\r\nDownloadUrl2=file:///etc/passwd\r\n");
}

LocalHttpServer::Reply reply(std::string body, int status = 200) {
    LocalHttpServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

class FakeFrame : public MdiFrame {
public:
    MduWnd::FormPlace place() const override {
        MduWnd::FormPlace p;
        p.Left = 300, p.Top = 450, p.Width = 15000, p.Height = 11000;
        p.WindowState = 0;
        return p;
    }
    void showMaximized() override { ++maximized; }
    void showAt(const profile::WindowRect& r) override { shownAt = r, ++placed; }
    void closeFrame() override { ++closed; }
    int maximized = 0, placed = 0, closed = 0;
    profile::WindowRect shownAt;
};

class MdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        core::folders().ProgramName = "merovin";
        KELMAR::ReadFolderSettings();
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "0");  // no instance lock: tests run side by side
        setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        core::resetContext();
    }
    void useServer(const LocalHttpServer& s) { KELMAR::WriteKelmarIni("Update", "Server", s.base()); }
    std::string connectState() { return QvGlobal::ReadIni("接続確認", "接続", SO_MDI::ConnectIniPath()); }
    void setConnectState(const std::string& v) { QvGlobal::WriteIni("接続確認", "接続", SO_MDI::ConnectIniPath(), v); }
    void answerConnect(int button) {
        ui.onModal("FrmConnect", [button](forms::Form& f) { static_cast<FrmConnect&>(f).SSCommand[button].click(); });
    }

    TempDir dir;
    forms::HeadlessUi ui;
    FakeFrame frame;
};

}  // namespace

// ---------------------------------------------------------------- versions

TEST(VersionText, ComparesAsVersionsNotAsText) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"2025.02.09", "2025.02.10", -1}, {"2025.2.1", "2025.02.01", 0},  {"2025.02.01", "2025.2.1", 0},
        {"2025.10.01", "2025.9.30", 1},   {"2024.12.31", "2025.01.01", -1}, {" 2025.02.01 ", "2025.02.01", 0},
        {"2025.02", "2025.02.00", 0},     {"2025.02.01", "2025.02.01.1", -1}, {"10.0.0", "9.99.99", 1},
    };
    for (const Case& c : cases) {
        bool ok = false;
        int r = MduFtpVer::CompareVersions(c.a, c.b, &ok);
        EXPECT_TRUE(ok) << c.a << " vs " << c.b;
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    for (const char* bad : {"", " ", "2025.x.01", "2025..01", "v2025.01.01", "2025.01.01-beta"}) {
        bool ok = true;
        MduFtpVer::CompareVersions(bad, "2025.01.01", &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST_F(MdiTest, OwnVersionIsCompiledInForTheProgramOnly) {
    std::string own = MduFtpVer::GetExeVersionText(dir.file("merovin"));
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(own, MduFtpVer::GetExeVersionText(dir.file("Merovin.exe")));
    EXPECT_EQ(own.size() - own.find('.'), 6u) << own;  // minor and revision in two digits
    EXPECT_EQ(MduFtpVer::GetExeVersionText(dir.file("other.exe")), "");
    EXPECT_EQ(MduFtpVer::CompareVersions(own, SO_VER::VersionLine().substr(8)), 0);
}

TEST_F(MdiTest, NewerOnlyWhenThePublishedVersionIsHigher) {
    std::string own = MduFtpVer::GetExeVersionText(dir.file("merovin"));
    const std::string major = own.substr(0, own.find('.'));
    struct Case {
        std::string published;
        int expected;
    };
    const Case cases[] = {
        {std::to_string(std::stoi(major) + 1) + ".1.0", -1},
        {own, 0},
        {major + ".99.99", -1},
        {"2000.01.01", 0},
        {"", 0},
        {"新版", 0},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const std::string&) { return reply(versionFile(c.published)); });
        useServer(server);
        EXPECT_EQ(MduFtpVer::IsNewerVersionPublished("Merovin2025", dir.file("merovin"), 0), c.expected) << c.published;
        EXPECT_FALSE(core::session().VersionCheckFailed);
        EXPECT_EQ(server.paths(), std::vector<std::string>{kPath});
    }
}

// ---------------------------------------------------------------- the version file and the map functions

TEST_F(MdiTest, OnlyAValidVersionReplySwitchesTheMapFunctionsOn) {
    struct Case {
        int status;
        std::string body;
        int fetched;
        bool maps;
    };
    const Case cases[] = {
        {200, versionFile("2000.01.01"), -1, true},
        {200, "<html>ログインしてください</html>", -1, false},   // a portal's page
        {200, "[OtherEdition]\r\n1=2099.01.01\r\n", -1, false},
        {404, versionFile("2000.01.01"), 0, false},
        {500, "", 0, false},
        {200, std::string(1000001, 'x'), 0, false},                 // over the download buffer
    };
    for (const Case& c : cases) {
        fs::remove(MduFtpVer::VersionIniPath());
        LocalHttpServer server([&](const std::string&) { return reply(c.body, c.status); });
        useServer(server);
        core::session().MapFunctionsEnabled = true;
        EXPECT_EQ(MduFtpVer::DownloadVersionFile(), c.fetched) << c.status << " " << c.body.substr(0, 20);
        EXPECT_EQ(core::session().MapFunctionsEnabled, c.maps) << c.status << " " << c.body.substr(0, 20);
        EXPECT_EQ(fs::exists(MduFtpVer::VersionIniPath()), c.fetched != 0);
    }
}

TEST_F(MdiTest, NoServerConfiguredIsNoAnswerWithoutNetwork) {
    EXPECT_EQ(MduFtpVer::VersionFileUrl(), "");
    EXPECT_EQ(MduFtpVer::IsNewerVersionPublished("Merovin2025", dir.file("merovin"), 0), 0);
    EXPECT_TRUE(core::session().VersionCheckFailed);
    EXPECT_FALSE(core::session().MapFunctionsEnabled);
    KELMAR::WriteKelmarIni("Update", "Server", "http://update.example.jp");
    EXPECT_EQ(MduFtpVer::VersionFileUrl(), std::string("http://update.example.jp") + kPath);
}

TEST_F(MdiTest, FailedFetchKeepsThePreviousCopy) {
    writeFile(MduFtpVer::VersionIniPath(), versionFile("2000.01.01"));
    LocalHttpServer server([](const std::string&) { return reply("gone", 503); });
    useServer(server);
    EXPECT_EQ(MduFtpVer::DownloadVersionFile(), 0);
    EXPECT_EQ(MduFtpVer::ReadVersionIni("Merovin2025", "1"), "2000.01.01");
    EXPECT_EQ(MduFtpVer::ReadVersionIni("Merovin2025", "nokey"), "");
    EXPECT_EQ(MduFtpVer::ReadVersionIni("Nosection", "1"), "");
}

// ---------------------------------------------------------------- the connection check

TEST_F(MdiTest, FirstStartCreatesTheFileAndChecksWithoutAsking) {
    LocalHttpServer server([](const std::string&) { return reply(versionFile("2000.01.01")); });
    useServer(server);
    SO_MDI mdi(frame);
    ASSERT_FALSE(fs::exists(SO_MDI::ConnectIniPath()));
    mdi.ConnectionCheck();  // no FrmConnect, no message: an unscripted one would fail here
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(core::session().MapFunctionsEnabled);
    EXPECT_EQ(connectState(), "0");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MdiTest, UnreachableServerAndNoLeavesMapsOffAndAsksNextTime) {
    int port;
    {
        LocalHttpServer gone([](const std::string&) { return reply(""); });
        port = gone.port();
    }
    KELMAR::WriteKelmarIni("Update", "Server", "http://127.0.0.1:" + std::to_string(port) + "/");
    {
        SO_MDI mdi(frame);
        ui.answerMsgBox(kMapQuestion, forms::vbNo);
        mdi.ConnectionCheck();
        EXPECT_FALSE(core::session().MapFunctionsEnabled);
        EXPECT_EQ(connectState(), "1");
    }
    // The next start asks first; Yes runs the check again, Yes to the map question switches them on.
    SO_MDI next(frame);
    answerConnect(0);
    ui.answerMsgBox(kMapQuestion, forms::vbYes);
    next.ConnectionCheck();
    EXPECT_EQ(next.intSelect, 1);
    EXPECT_TRUE(core::session().MapFunctionsEnabled);
    EXPECT_EQ(connectState(), "1");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MdiTest, DeclinedQuestionMeansNoNetworkAtAll) {
    LocalHttpServer server([](const std::string&) { return reply(versionFile("2099.01.01")); });
    useServer(server);
    setConnectState("1");
    SO_MDI mdi(frame);
    answerConnect(1);
    mdi.ConnectionCheck();
    EXPECT_EQ(mdi.intSelect, 0);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(core::session().MapFunctionsEnabled);
    EXPECT_EQ(connectState(), "1");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(MdiTest, InvalidReplyCountsAsNoAnswer) {
    LocalHttpServer server([](const std::string&) { return reply("<html>portal</html>"); });
    useServer(server);
    SO_MDI mdi(frame);
    ui.answerMsgBox(kMapQuestion, forms::vbNo);
    mdi.ConnectionCheck();
    EXPECT_FALSE(core::session().MapFunctionsEnabled);
    EXPECT_EQ(connectState(), "1");
}

TEST_F(MdiTest, NewerVersionAtStartupShowsTheDialogUnlessSwitchedOff) {
    LocalHttpServer server([](const std::string&) { return reply(versionFile("2999.01.01")); });
    useServer(server);
    std::string shown;
    ui.onModal("FrmVerCheck", [&](forms::Form& f) {
        auto& d = static_cast<FrmVerCheck&>(f);
        shown = d.imTxt.text();
        EXPECT_EQ(d.mode(), 0);
        EXPECT_TRUE(d.Cmd[2].enabled());
        EXPECT_EQ(d.DownloadAddress(), "https://example.org/dl");
        d.Chk.setValue(1);  // do not show again
        d.Cmd[1].click();
    });
    MduMAStartup::CheckForUpdate(1);
    EXPECT_EQ(shown, "新しいバージョン\nがあります。");
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen"), "1");
    // Switched off: the same check shows nothing.
    MduMAStartup::CheckForUpdate(1);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(MdiTest, DialogCheckSaysCurrentOrUnreachable) {
    // The version file lacks the edition's section: current.
    {
        LocalHttpServer server([](const std::string&) { return reply("[Other]\r\n2=2999.01.01\r\n"); });
        useServer(server);
        ui.onModal("FrmVerCheck", [](forms::Form& f) {
            auto& d = static_cast<FrmVerCheck&>(f);
            EXPECT_EQ(d.mode(), 9);
            EXPECT_EQ(d.imTxt.text(), "現在のバージョンは最新です。");
            EXPECT_FALSE(d.Cmd[2].enabled());
            d.Cmd[1].click();
        });
        MduMAStartup::CheckForUpdate(0);
    }
    // Newer for the dialog (key "2"): Msg2, and a download address that is not a web page is not opened.
    {
        LocalHttpServer server([](const std::string&) { return reply(versionFile("2000.01.01", "2999.1.1")); });
        useServer(server);
        ui.onModal("FrmVerCheck", [](forms::Form& f) {
            auto& d = static_cast<FrmVerCheck&>(f);
            EXPECT_EQ(d.mode(), 1);
            EXPECT_EQ(d.imTxt.text(), "ダイアログから\n確認");
            EXPECT_EQ(d.DownloadAddress(), "");
            EXPECT_FALSE(d.Cmd[2].enabled());
            d.Cmd[1].click();
        });
        MduMAStartup::CheckForUpdate(0);
    }
    // No server: the information box.
    KELMAR::WriteKelmarIni("Update", "Server", "");
    ui.answerMsgBox("確認がとれませんでした。", forms::vbOK);
    MduMAStartup::CheckForUpdate(0);
    EXPECT_EQ(ui.lastMessage(), "確認がとれませんでした。\nしばらくして、再度確認をしてください。\n");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MdiTest, VersionCheckDialogTicksFromTheSetting) {
    mdlFileOperaiotn::SaveAppSetting("FrmVerCheck", "ExeOpen", "1");
    FrmVerCheck d;
    ui.onModal("FrmVerCheck", [](forms::Form& f) {
        auto& v = static_cast<FrmVerCheck&>(f);
        EXPECT_EQ(v.Chk.value(), 1);
        v.Chk.setValue(0);
        v.Cmd[1].click();
    });
    d.Disp(9);
    EXPECT_EQ(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen"), "0");
}

// ---------------------------------------------------------------- the frame

TEST_F(MdiTest, DispShowsTheFileListMaximisedOrWhereItWas) {
    {
        SO_MDI mdi(frame);
        ui.answerMsgBox(kMapQuestion, forms::vbNo);
        mdi.Disp(0);  // no WindowPos.ini yet: maximised
        ui.runDeferred();  // the start's checks, run by the event loop once the list is up
        EXPECT_EQ(frame.maximized, 1);
        EXPECT_TRUE(mdi.fileList().isVisible());
        EXPECT_EQ(connectState(), "1");
        ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
        EXPECT_TRUE(mdi.RequestClose(0));
        EXPECT_FALSE(mdi.fileList().isLoaded());
    }
    // Saved position restored at the next start; Shift held (-1) maximises regardless.
    EXPECT_EQ(profile::readString(MduWnd::WindowPosIniPath(), "SO_MDI", "FormLeft"), "300");
    setConnectState("0");
    {
        FakeFrame second;
        SO_MDI mdi(second);
        ui.answerMsgBox(kMapQuestion, forms::vbNo);
        mdi.Disp(0);
        ui.runDeferred();  // the start's checks, run by the event loop once the list is up
        EXPECT_EQ(second.maximized, 0);
        EXPECT_EQ(second.placed, 1);
        EXPECT_EQ(second.shownAt.left, 300);
        EXPECT_EQ(second.shownAt.width, 15000);
    }
    setConnectState("0");
    FakeFrame third;
    SO_MDI mdi(third);
    ui.answerMsgBox(kMapQuestion, forms::vbNo);
    mdi.Disp(-1);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    EXPECT_EQ(third.maximized, 1);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MdiTest, TheFrameOpensMaximisedUntilItHasAPlaceOfItsOwn) {
    // A dialog saved its place before the frame ever closed: the frame still fills the screen.
    profile::saveWindowPlacement(MduWnd::WindowPosIniPath(), "SO_SET_01_KAKAKU", {1500, 300, 0, 0}, false, 0);
    SO_MDI mdi(frame);
    ui.answerMsgBox(kMapQuestion, forms::vbNo);
    mdi.Disp(0);
    ui.runDeferred();  // the start's checks, run by the event loop once the list is up
    EXPECT_EQ(frame.maximized, 1);
    EXPECT_EQ(frame.placed, 0);
}

TEST_F(MdiTest, ClosingQuestionNoCancelsButThePositionIsSaved) {
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    msg1 other;
    other.Show();
    mdi.addChild(other);
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbNo);
    EXPECT_FALSE(mdi.RequestClose(0));
    EXPECT_EQ(frame.closed, 0);
    EXPECT_TRUE(mdi.fileList().isLoaded());
    EXPECT_TRUE(other.isLoaded());
    EXPECT_EQ(profile::readString(MduWnd::WindowPosIniPath(), "SO_MDI", "FormWidth"), "15000");
    EXPECT_EQ(ui.messages().back().style, forms::vbYesNo | forms::vbQuestion);

    // The list's "ID_終了" goes the same way; Yes unloads every form and closes the frame once.
    mdi.fileList().onExitRequested = [&] { mdi.RequestClose(1); };
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    mdi.fileList().RunCommand("ID_終了");
    EXPECT_EQ(frame.closed, 1);
    EXPECT_FALSE(other.isLoaded());
    EXPECT_FALSE(mdi.fileList().isLoaded());
    EXPECT_TRUE(mdi.RequestClose(0));  // already closed: no second question
    EXPECT_EQ(frame.closed, 1);
}

namespace {

// A window with a date and a note: the date's boxes judge the date as it is left.
class DatedWindow : public forms::Form {
public:
    forms::TextBox Era{*this, "ImText1", 0};
    forms::NumberBox Year{*this, "ImNumber1", 0}, Month{*this, "ImNumber1", 1}, Day{*this, "ImNumber1", 2};
    forms::TextBox Note{*this, "ImText1", 1};
    int unloads = 0;
    DatedWindow(const std::string& name, const std::string& caption) : Form(name, caption) {
        core::CheckDateBoxes({&Era, &Year, &Month, &Day});
        onUnload = [this] { ++unloads; };
    }
};

}  // namespace

// Closing the frame while a window holds a typed text it cannot keep (令和元年4月30日 left
// unfinished) asks no question that promises to save and close: it says which window and what
// stands in the way, closes and saves none of the windows (not even those it would close before
// that one), and gives the held part the focus back.
TEST_F(MdiTest, ATypedDateThatNeverWasStopsTheCloseBeforeAnyWindowCloses) {
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    DatedWindow dated("SO_01", "表題入力");
    DatedWindow other("SO_OPT_11", "精通者意見価格調書");
    dated.Show();
    other.Show();
    mdi.addChild(dated);
    mdi.addChild(other);
    dated.Era.setText("令和");
    dated.Year.setValue(31);
    dated.Month.setValue(4);
    dated.Day.setValue(30);
    dated.Year.focus();
    EXPECT_FALSE(dated.Year.type("1"));
    dated.Month.mouseClick();
    ASSERT_TRUE(dated.Month.hasFocus());
    ui.answerMsgBox("Merovinを終了できません。\r\n\r\n画面「表題入力」に、このままでは保存できない入力があります。\r\n"
                    "令和元年4月30日はありません（令和は元年5月1日からです）。\r\n\r\n"
                    "その欄を直すか、Escキーで入力を取り消してから終了してください。\r\n"
                    "どの画面も閉じていません（保存もしていません）。",
                    forms::vbOK);
    EXPECT_FALSE(mdi.RequestClose(0));
    EXPECT_TRUE(ui.pending().empty());
    ASSERT_EQ(ui.messages().size(), 1u) << "no closing question, no second message";
    EXPECT_EQ(ui.messages().back().style, forms::vbExclamation);
    EXPECT_EQ(frame.closed, 0);
    EXPECT_TRUE(dated.isLoaded() && other.isLoaded() && mdi.fileList().isLoaded());
    EXPECT_EQ(dated.unloads + other.unloads, 0);
    EXPECT_TRUE(dated.Year.hasFocus()) << "the part to put right has the focus";
    EXPECT_EQ(dated.Year.heldText().value_or(""), "1");
    // Put right, the program closes as asked.
    EXPECT_TRUE(dated.Year.type("2"));
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    EXPECT_TRUE(mdi.RequestClose(0));
    EXPECT_EQ(frame.closed, 1);
}

namespace {

// A window with a date in the cells of a sheet (the era, year, month and day of row 1).
class DatedSheet : public forms::Form {
public:
    forms::Grid Sheet{*this, "vaSpread1", 0};
    DatedSheet() : Form("Qv_SO_T01_SAR", "配分法") {
        Sheet.setMaxCols(4);
        Sheet.setMaxRows(2);
        for (int col = 2; col <= 4; ++col) {
            Sheet.setCellProp(col, 1, forms::CellProp::CellType, long(forms::CellTypeFloat));
            Sheet.setCellProp(col, 1, forms::CellProp::FloatDecimalPlaces, 0L);
        }
        core::CheckDateCells(Sheet, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    }
};

}  // namespace

// The same over a date in a sheet's cells: the close says which window and what, and the keys go
// back to the held cell, not to the cell the user had moved to within the date.
TEST_F(MdiTest, ADateHeldInASheetsCellsStopsTheCloseAndGetsTheKeysBack) {
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    DatedSheet dated;
    dated.Show();
    mdi.addChild(dated);
    forms::Grid& g = dated.Sheet;
    g.SetText(1, 1, "令和");
    g.SetText(2, 1, "31");
    g.SetText(3, 1, "4");
    g.SetText(4, 1, "30");
    EXPECT_FALSE(g.typeCell(2, 1, "1"));
    g.clickCell(3, 1);
    ASSERT_EQ(g.ActiveCol(), 3);
    ui.answerMsgBox("Merovinを終了できません。\r\n\r\n画面「配分法」に、このままでは保存できない入力があります。\r\n"
                    "令和元年4月30日はありません（令和は元年5月1日からです）。",
                    forms::vbOK);
    EXPECT_FALSE(mdi.RequestClose(0));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(frame.closed, 0);
    EXPECT_TRUE(dated.isLoaded());
    EXPECT_TRUE(g.hasFocus());
    EXPECT_EQ(g.ActiveCol(), 2) << "the held year's cell is the active one again";
    EXPECT_TRUE(g.typeCell(2, 1, "2"));
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    EXPECT_TRUE(mdi.RequestClose(0));
    EXPECT_EQ(frame.closed, 1);
}

TEST_F(MdiTest, ResettingWindowPositionsPutsTheMainWindowAtTheOriginMaximised) {
    FakeFrame frame;
    SO_MDI mdi(frame);
    mdi.SaveWindowPos();
    ASSERT_TRUE(fs::exists(MduWnd::WindowPosIniPath()));
    mdi.fileList().Show();

    ui.answerMsgBox("全ての画面の位置をリセットします。よろしいですか？", forms::vbCancel);
    mdi.fileList().RunCommand("ID_画面の位置をリセット");
    EXPECT_TRUE(fs::exists(MduWnd::WindowPosIniPath()));
    EXPECT_EQ(frame.placed, 0);
    EXPECT_EQ(frame.maximized, 0);
    EXPECT_EQ(ui.messages().back().style, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);

    ui.answerMsgBox("全ての画面の位置をリセットします。よろしいですか？", forms::vbOK);
    mdi.fileList().RunCommand("ID_画面の位置をリセット");
    EXPECT_FALSE(fs::exists(MduWnd::WindowPosIniPath()));
    EXPECT_EQ(frame.placed, 1);
    EXPECT_EQ(frame.shownAt.left, 0);
    EXPECT_EQ(frame.shownAt.top, 0);
    EXPECT_EQ(frame.maximized, 1);
    mdi.fileList().Unload();
}

// ---------------------------------------------------------------- small dialogs

TEST_F(MdiTest, AnswerDialogsStoreTheIndex) {
    auto& session = core::session();
    session.OverwritePromptText = "「A」は既に存在します。上書きしますか？";
    msg1 m1;
    m1.setCaption("上書き確認");
    ui.onModal("msg1", [](forms::Form& f) {
        auto& d = static_cast<msg1&>(f);
        EXPECT_EQ(d.Label1.caption(), "「A」は既に存在します。上書きしますか？");
        d.Command1[2].click();
    });
    m1.Show(true);
    EXPECT_EQ(session.OverwriteChoice, 2);
    // Shown again for the next item with its own prompt.
    session.OverwritePromptText = "「B」は既に存在します。上書きしますか？";
    ui.onModal("msg1", [](forms::Form& f) {
        auto& d = static_cast<msg1&>(f);
        EXPECT_EQ(d.Label1.caption(), "「B」は既に存在します。上書きしますか？");
        d.close();
    });
    m1.Show(true);
    EXPECT_EQ(session.OverwriteChoice, 3);

    session.ConfirmPromptText = "続けますか？";
    msg2 m2;
    ui.onModal("msg2", [](forms::Form& f) {
        auto& d = static_cast<msg2&>(f);
        EXPECT_EQ(d.Label1.caption(), "続けますか？");
        EXPECT_EQ(d.Command1[3].caption(), "中止");
        d.Command1[1].click();
    });
    m2.Show(true);
    EXPECT_EQ(session.ConfirmChoice, 1);
}

TEST_F(MdiTest, VersionDialogShowsTheVersionAndTheSetContactLines) {
    KELMAR::WriteKelmarIni("Contact", "Office1", "本社");
    KELMAR::WriteKelmarIni("Contact", "Tel1", "03-0000-0000");
    KELMAR::WriteKelmarIni("Contact", "Mail", "support@example.jp");
    core::setProgramRevision("r10822");
    auto& v = ui.load<SO_VER>();
    core::setProgramRevision("");
    EXPECT_EQ(v.caption(), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(v.lblVersion[1].caption(), "Version " + core::programVersionText());
    // The revision of the sources below it, as the package's version carries it.
    EXPECT_EQ(v.lblVersion[2].caption(), "ビルド " + core::programVersionText() + "+r10822");
    EXPECT_TRUE(v.lblVersion[2].visible());
    EXPECT_FALSE(ui.load<SO_VER>().lblVersion[2].visible()) << "no line where the revision is not known";
    EXPECT_EQ(v.lblContact[0].caption(), "本社　TEL：03-0000-0000");
    EXPECT_FALSE(v.lblContact[1].visible());
    EXPECT_EQ(v.lblMail.caption(), "E-mail：support@example.jp");
    EXPECT_FALSE(v.lblUrl.visible());
    // The update check from the dialog, with no server: the information box.
    ui.answerMsgBox("確認がとれませんでした。", forms::vbOK);
    v.Command2.click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(MdiTest, CursorDirectionFollowsAndStoresTheSetting) {
    fs::create_directories(core::folders().ValuationRootFolder);
    SO_Cursol d;
    ui.onModal("SO_Cursol", [](forms::Form& f) {
        auto& c = static_cast<SO_Cursol&>(f);
        EXPECT_TRUE(c.Option1[0].value());  // nothing stored: down
        c.Option1[1].click();
        c.Command1.click();
    });
    EXPECT_EQ(d.Disp(), -1);
    EXPECT_EQ(QvGlobal::ReadIni("地域格差", "ｶｰｿﾙ移動", SO_Cursol::SettingsPath()), "右");
    d.Unload();
    ui.onModal("SO_Cursol", [](forms::Form& f) {
        auto& c = static_cast<SO_Cursol&>(f);
        EXPECT_TRUE(c.Option1[1].value());
        c.Option1[0].click();
        c.Command2.click();
    });
    EXPECT_EQ(d.Disp(), 0);
    EXPECT_EQ(SO_Cursol::StoredDirection(), "右");
}

TEST_F(MdiTest, OpenedFileShowsTheMenuWhoseCloseBringsTheListBack) {
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    fs::create_directories(core::folders().MasterFolder);
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
    KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定　太郎");
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    ASSERT_TRUE(mdi.fileList().OpenValuationFile(1, 2));
    ASSERT_NE(mdi.menu(), nullptr);
    EXPECT_TRUE(mdi.menu()->isVisible());
    EXPECT_FALSE(mdi.fileList().isLoaded());

    EXPECT_TRUE(mdi.menu()->Unload());
    EXPECT_TRUE(mdi.fileList().isVisible());

    // Closing the frame with the menu open: the menu goes, the list does not come back.
    ASSERT_TRUE(mdi.fileList().OpenValuationFile(1, 2));
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    EXPECT_TRUE(mdi.RequestClose(0));
    EXPECT_FALSE(mdi.menu()->isLoaded());
    EXPECT_FALSE(mdi.fileList().isLoaded());
    EXPECT_EQ(frame.closed, 1);
    unsetenv("XDG_DATA_HOME");
}

// Closing the frame runs each open window's own unload: the system settings save the choice that
// was changed on them, as closing them from their own window does.
TEST_F(MdiTest, ClosingTheFrameKeepsWhatAnOpenWindowHolds) {
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    fs::create_directories(core::folders().MasterFolder);
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    ASSERT_TRUE(mdi.fileList().OpenValuationFile(1, 3));
    mdi.menu()->SSCommand1[24].click();
    SO_SET_01* settings = mdi.menu()->systemSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->Option1[1].value());
    settings->Option1[1].click();
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    EXPECT_TRUE(mdi.RequestClose(0));
    EXPECT_FALSE(settings->isLoaded());
    EXPECT_EQ(frame.closed, 1);
    EXPECT_EQ(core::fileSettings().Set01Options[1], 1);
    auto db = dao::Database::open((fs::path(core::folders().ValuationRootFolder) / "0003" / "SO_SET01.MDB").string());
    auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = 1");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["値"].toDouble(), 1);
    unsetenv("XDG_DATA_HOME");
}

TEST_F(MdiTest, DuringTheCheckTheNoticeIsShownAndTheStateSaysAsk) {
    SO_MDI* running = nullptr;
    std::string stateDuringCheck;
    bool panelDuringCheck = false;
    LocalHttpServer server([&](const std::string&) {
        stateDuringCheck = QvGlobal::ReadIni("接続確認", "接続", SO_MDI::ConnectIniPath());
        panelDuringCheck = running && running->connectPanel() && running->connectPanel()->isVisible() &&
                           running->isChecking();
        return reply(versionFile("2000.01.01"));
    });
    useServer(server);
    setConnectState("0");
    SO_MDI mdi(frame);
    running = &mdi;
    mdi.ConnectionCheck();
    EXPECT_EQ(stateDuringCheck, "1");  // a check that never ends leads to the question next time
    EXPECT_TRUE(panelDuringCheck);
    EXPECT_FALSE(mdi.connectPanel()->isLoaded());
    EXPECT_FALSE(mdi.isChecking());
    EXPECT_EQ(connectState(), "0");
    EXPECT_EQ(mdi.connectPanel()->Line[2].caption(),
              "Ctrl+Alt+Delでタスクマネージャーを起動し、当システムのタスクを終了をして、");
}

// The start's checks wait for the network behind the list: the list is up and nothing is asked or
// sent before the event loop runs; the check's questions follow in their order.
TEST_F(MdiTest, TheStartAsksItsQuestionsAfterTheListInTheirOrder) {
    setConnectState("1");  // the previous check failed: ask first
    SO_MDI mdi(frame);
    std::vector<std::string> asked;
    ui.onModal("FrmConnect", [&](forms::Form& f) {
        asked.push_back("FrmConnect");
        static_cast<FrmConnect&>(f).SSCommand[0].click();
    });
    ui.answerMsgBox(kMapQuestion, forms::vbNo);
    mdi.Disp(0);
    EXPECT_TRUE(mdi.fileList().isVisible());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(ui.pending().size(), 2u);
    ui.runDeferred();
    EXPECT_EQ(asked, std::vector<std::string>{"FrmConnect"});
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_NE(ui.messages()[0].prompt.find(kMapQuestion), std::string::npos);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(connectState(), "1");
}

TEST_F(MdiTest, TheListTakesInputWhileTheCheckWaitsForTheServer) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    LocalHttpServer server([released](const std::string&) {
        // Held until the test has looked; bounded, so a start that waits for it still ends.
        released.wait_for(std::chrono::seconds(5));
        return reply(versionFile("2000.01.01"));
    });
    useServer(server);
    setConnectState("0");
    SO_MDI mdi(frame);
    mdi.Disp(0);
    EXPECT_TRUE(mdi.fileList().isVisible());
    EXPECT_EQ(server.requestCount(), 0);  // nothing waited for before the list was up
    bool listWhileWaiting = false, noticeWhileWaiting = false;
    ui.defer(0, [&] {
        // The request is out and unanswered: the list answers meanwhile.
        noticeWhileWaiting = mdi.isChecking() && mdi.connectPanel() && mdi.connectPanel()->isVisible();
        mdi.fileList().vaSpread1.setActiveCell(1, 5);
        listWhileWaiting = mdi.fileList().isVisible() && mdi.fileList().vaSpread1.ActiveRow() == 5;
        release.set_value();
    });
    ui.runDeferred();
    EXPECT_TRUE(noticeWhileWaiting);
    EXPECT_TRUE(listWhileWaiting);
    EXPECT_FALSE(mdi.isChecking());
    EXPECT_FALSE(mdi.connectPanel()->isLoaded());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(core::session().MapFunctionsEnabled);
    EXPECT_EQ(connectState(), "0");
    EXPECT_TRUE(ui.messages().empty());
}

// Closing while the server has not answered ends the program at once: the check is dropped, its
// question never comes, and the next start asks before checking.
TEST_F(MdiTest, ClosingDuringTheStartsCheckDoesNotWaitForTheServer) {
    LocalHttpServer server([](const std::string&) {
        LocalHttpServer::Reply r = reply(versionFile("2000.01.01"));
        r.delayMs = 20000;  // ends early when the server stops, at the end of the test
        return r;
    });
    useServer(server);
    setConnectState("0");
    SO_MDI mdi(frame);
    mdi.Disp(0);
    bool closed = false;
    ui.defer(0, [&] {
        ASSERT_TRUE(mdi.isChecking());
        ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
        closed = mdi.RequestClose(0);
    });
    const auto start = std::chrono::steady_clock::now();
    ui.runDeferred();
    EXPECT_TRUE(closed);
    EXPECT_EQ(frame.closed, 1);
    EXPECT_FALSE(mdi.isChecking());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));  // not the server's 20 s
    ASSERT_EQ(ui.messages().size(), 1u);  // the closing question alone
    EXPECT_EQ(connectState(), "1");
}

// A refused second start shows its message alone: the frame never appears.
TEST_F(MdiTest, ARefusedSecondInstanceShowsOnlyItsMessage) {
    fs::create_directories(dir.path() / "run");
    fs::permissions(dir.path() / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", dir.file("run").c_str(), 1);
    shell::InstanceLock other("Merovin-Merovin");
    ASSERT_TRUE(other.owned());
    KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", "1");
    SO_MDI mdi(frame);
    ui.answerMsgBox("は既に起動されています。", forms::vbOK);
    mdi.Disp(0);
    EXPECT_TRUE(mdi.isClosed());
    EXPECT_TRUE(mdi.startRefused()) << "the program ends as one that could not start";
    EXPECT_EQ(frame.maximized + frame.placed, 0);
    EXPECT_EQ(frame.closed, 1);
    EXPECT_TRUE(ui.pending().empty());
    QvGlobal::ReleaseInstanceLock();
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(MdiTest, TheListsCloseBoxAsksToCloseTheProgram) {
    SO_MDI mdi(frame);
    mdi.fileList().Show();
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbNo);
    mdi.fileList().close();
    EXPECT_TRUE(mdi.fileList().isLoaded());
    EXPECT_EQ(frame.closed, 0);
    ui.answerMsgBox("Merovinを終了しても良いですか？", forms::vbYes);
    mdi.fileList().close();
    EXPECT_FALSE(mdi.fileList().isLoaded());
    EXPECT_EQ(frame.closed, 1);
    EXPECT_TRUE(ui.pending().empty());
}
