#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The database layer's error of what is tried on a file.
dao::DaoError errorOf(const std::string& path, const std::function<void()>& tried) {
    try {
        tried();
    } catch (const dao::DaoError& e) {
        return e;
    }
    ADD_FAILURE() << path << " took it";
    return dao::DaoError(0, "");
}

dao::DaoError openError(const std::string& path) {
    return errorOf(path, [&] { dao::Database::open(path); });
}

}  // namespace

// A database of another office's password refused on any route an error reaches the user by (a
// screen's handler, the fatal-error and error boxes, the start) is said as such with how the
// office's password is set, not as an error number to report; a damaged file, which the engine
// refuses the same way, is said as damaged.
TEST(ErrorBoxes, EveryRouteSaysADatabaseOfAnotherPasswordAsSuch) {
    TempDir dir;
    forms::HeadlessUi ui;
    const std::string office = dir.file("0001/SO_MENU1.MDB"), damaged = dir.file("0001/SO_SET01.MDB");
    fs::create_directories(dir.file("0001"));
    const std::string own = dao::defaultDatabasePassword();
    dao::setDatabasePassword("office-key-1");
    {
        auto db = dao::Database::create(office, {.encrypted = true});
        db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
    }
    dao::releaseIdleConnections();
    dao::setDatabasePassword(own);
    writeFile(damaged, std::string(4096, 'x'));
    const dao::DaoError ofOffice = openError(office), ofDamage = openError(damaged);
    ASSERT_EQ(ofOffice.number(), dao::err::InvalidPassword);
    ASSERT_EQ(ofDamage.number(), dao::err::InvalidPassword);

    forms::Form screen("SO_MENU");
    const std::vector<std::pair<const char*, std::function<void(const dao::DaoError&)>>> routes = {
        {"a screen's handler", [&](const dao::DaoError& e) { screen.dispatch([&] { throw e; }); }},
        {"the fatal-error box", [](const dao::DaoError& e) { QvGlobal::ShowFatalError(e.number(), e.description()); }},
        {"the error box", [](const dao::DaoError& e) { QvGlobal::ShowErrorBox(e.number(), e.description()); }},
        {"the start", [](const dao::DaoError& e) { MduMAStartup::ReportStartError(e); }},
    };
    KELMAR::InstallCausesInWords();
    for (const auto& [route, show] : routes) {
        SCOPED_TRACE(route);
        ui.clearMessages();
        ui.answerMsgBox(KELMAR::OtherPasswordText(office), forms::vbOK);
        show(ofOffice);
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].prompt, KELMAR::OtherPasswordText(office));
        EXPECT_NE(ui.messages()[0].title, "致命的ｴﾗｰ");
        ui.answerMsgBox(damaged, forms::vbOK);
        show(ofDamage);
        ASSERT_EQ(ui.messages().size(), 2u);
        EXPECT_EQ(ui.messages()[1].prompt.find("別のデータベースのパスワード"), std::string::npos) << ui.messages()[1].prompt;
        EXPECT_NE(ui.messages()[1].prompt.find("壊れている"), std::string::npos) << ui.messages()[1].prompt;
        EXPECT_EQ(ui.messages()[1].prompt.find("3031"), std::string::npos) << ui.messages()[1].prompt;
        EXPECT_TRUE(ui.pending().empty());
    }
    forms::setCauseDescriber({});
}

namespace {

// The database layer's refusal of a write (3027) and of a create (3204) as the engine gives them
// (a file the user may not write reaches the engine as a file it may only read, also where the
// tests run with the rights of an administrator, whom the file system lets write anything).
dao::DaoError writeError(const std::string& path) {
    return errorOf(path, [&] { dao::Database::open(path, {.readOnly = true}).execute("INSERT INTO T (v) VALUES ('x')"); });
}

dao::DaoError createError(const std::string& path) {
    return errorOf(path, [&] { dao::Database::create(path); });
}

}  // namespace

// A folder standing where a database belongs, a database marked read-only and one in a folder
// that may not be written, on each route an error reaches the user by: said in words, naming the
// file and what to do, never as an error number to report.
TEST(ErrorBoxes, EveryRouteSaysAFolderInAFilesPlaceAndAReadOnlyFileInWords) {
    TempDir dir;
    forms::HeadlessUi ui;
    fs::create_directories(dir.file("MST/MST_010.MDB"));
    fs::create_directories(dir.file("ro"));
    fs::create_directories(dir.file("shut"));
    for (const char* name : {"ro/SO_02.MDB", "shut/SO_02.MDB"}) {
        auto db = dao::Database::create(dir.file(name));
        db.createTable({"T", {dao::FieldDef::text("v", 20)}, {}});
    }
    dao::releaseIdleConnections();
    fs::permissions(dir.file("ro/SO_02.MDB"), fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(dir.file("shut"), fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        dao::DaoError error;
        std::vector<std::string> said;  // parts of the words
    };
    const std::vector<Case> cases = {
        {"a folder in a master's place", createError(dir.file("MST/MST_010.MDB")),
         {"「" + dir.file("MST/MST_010.MDB") + "」の場所に、ファイルではなくフォルダがあります。", "別の場所へ移すか名前を変えて"}},
        {"a database marked read-only", writeError(dir.file("ro/SO_02.MDB")),
         {"「" + dir.file("ro/SO_02.MDB") + "」は読み取り専用のため、書き込めません。", "書き込みの許可を与えてから"}},
        {"a database in a folder that may not be written", writeError(dir.file("shut/SO_02.MDB")),
         {"フォルダ「" + dir.file("shut") + "」に書き込みの許可がない", "もう一度行ってください。"}},
        // The engine's refusal of an edit it was never given: a fault of the program, no file named.
        {"a read-only refusal that names no file", dao::DaoError(dao::err::ReadOnly, dao::errorText(dao::err::ReadOnly)),
         {"データベースが読み取り専用のため、書き込めません。"}},
    };
    dao::releaseIdleConnections();
    forms::Form screen("SO_02");
    const std::vector<std::pair<const char*, std::function<void(const dao::DaoError&)>>> routes = {
        {"a screen's handler", [&](const dao::DaoError& e) { screen.dispatch([&] { throw e; }); }},
        {"the fatal-error box", [](const dao::DaoError& e) { QvGlobal::ShowFatalError(e.number(), e.description()); }},
        {"the start", [](const dao::DaoError& e) { MduMAStartup::ReportStartError(e); }},
    };
    KELMAR::InstallCausesInWords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.error.number(), 0);
        for (const auto& [route, show] : routes) {
            SCOPED_TRACE(route);
            ui.clearMessages();
            ui.answerMsgBox(c.said.front(), forms::vbOK);
            show(c.error);
            ASSERT_EQ(ui.messages().size(), 1u);
            const std::string& prompt = ui.messages()[0].prompt;
            for (const std::string& part : c.said) EXPECT_NE(prompt.find(part), std::string::npos) << prompt;
            EXPECT_EQ(prompt.find("ｴﾗｰ番号"), std::string::npos) << prompt;
            EXPECT_EQ(prompt.find(std::to_string(c.error.number())), std::string::npos) << prompt;
            EXPECT_NE(ui.messages()[0].title, "致命的ｴﾗｰ");
        }
    }
    forms::setCauseDescriber({});
    fs::permissions(dir.file("shut"), fs::perms::owner_all);
    fs::permissions(dir.file("ro/SO_02.MDB"), fs::perms::owner_read | fs::perms::owner_write);
}

// A damaged database (of either kind, its bytes changed where the engine reads them first), an
// emptied one, one the user may not read and a sound one without the table read from it (another
// file under its name), on each route an error reaches the user by: said in
// words naming the file and the cause, with what mends it where the file lies (a master's, a
// valuation file's backup restored; the file list made anew by 再構築), never as an engine number
// or text, and never as another password.
TEST(ErrorBoxes, EveryRouteSaysADamagedEmptiedUnreadableOrForeignFileInWordsWithWhatMendsIt) {
    TempDir dir;
    forms::HeadlessUi ui;
    for (const char* d : {"SOUZO/0001", "MST", "MST_KAN"}) fs::create_directories(dir.file(d));
    core::Folders& folders = core::folders();
    const core::Folders was = folders;
    folders.ValuationRootFolder = dir.file("SOUZO");
    folders.MasterFolder = dir.file("MST");
    folders.CaseMasterFolder = dir.file("MST_KAN");
    auto database = [&](const char* name, bool encrypted) {
        {
            auto db = dao::Database::create(dir.file(name), {.encrypted = encrypted});
            db.createTable({"T", {dao::FieldDef::text("v", 200)}, {}});
            for (int i = 0; i < 20; ++i) db.execute("INSERT INTO T (v) VALUES ('" + std::string(150, 'a') + "')");
        }
        dao::releaseIdleConnections();
        return dir.file(name);
    };
    auto damage = [](const std::string& path) {
        std::string bytes = testing_support::readFile(path);
        for (std::size_t i = 100; i < 300; ++i) bytes[i] = static_cast<char>((i * 7919) & 0xFF);
        writeFile(path, bytes);
    };
    auto readError = [&](const std::string& path) {
        return errorOf(path, [&] {
            auto db = dao::Database::open(path);
            auto rs = db.openRecordset("SELECT * FROM T");
            while (!rs.Eof()) rs.MoveNext();
        });
    };
    const std::string page = database("SOUZO/0001/SO_04.MDB", true), municipalities = database("MST_KAN/MST_003_13.MDB", false),
                      list = database("SOUZO/SO_FILE.MDB", true), master = database("MST/MST_005.MDB", false),
                      locked = database("MST_KAN/mst_004_13.MDB", false);
    // A sound database under a master's name that holds another table (a general master copied in).
    const std::string foreign = dir.file("MST_KAN/MST_021.MDB");
    {
        auto db = dao::Database::create(foreign, {.encrypted = false});
        db.createTable({"主テーブル", {dao::FieldDef::text("内容", 20)}, {}});
    }
    dao::releaseIdleConnections();
    damage(page);
    damage(municipalities);
    fs::resize_file(list, 0);
    damage(master);
    fs::permissions(locked, fs::perms::none);
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"a damaged page database of a valuation file", page, {"」は壊れているため", "ﾌｧｲﾙ(F) →「復元...」"}},
        {"a damaged master of municipalities", municipalities, {"」は壊れているため", "「事例マスタ復元...」"}},
        {"a damaged general master", master, {"」は壊れているため", "「マスタ復元...」"}},
        {"an emptied file list", list, {"」は中身のない空のファイル", "「再構築」"}},
        {"a master the user may not read", locked, {"」を読む許可がないため", "読み取りの許可を与えて"}},
        {"a master without the table read from it", foreign, {"」には読み込む表がないため", "「事例マスタ復元...」"}},
    };
    forms::Form screen("KAN_MST1");
    const std::vector<std::pair<const char*, std::function<void(const dao::DaoError&)>>> routes = {
        {"a screen's handler", [&](const dao::DaoError& e) { screen.dispatch([&] { throw e; }); }},
        {"the fatal-error box", [](const dao::DaoError& e) { QvGlobal::ShowFatalError(e.number(), e.description()); }},
        {"the start", [](const dao::DaoError& e) { MduMAStartup::ReportStartError(e); }},
        {"a screen's own message", [](const dao::DaoError& e) { forms::MsgBox("読み込めませんでした。\r\n" + forms::errorWords(e)); }},
    };
    KELMAR::InstallCausesInWords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool asRoot = ::geteuid() == 0 && c.file == locked;
        if (asRoot) continue;  // root reads any file: the sweep of the screens holds root to the modes
        const dao::DaoError error = readError(c.file);
        ASSERT_NE(error.number(), 0);
        for (const auto& [route, show] : routes) {
            SCOPED_TRACE(route);
            ui.clearMessages();
            ui.answerMsgBox(c.file, forms::vbOK);
            show(error);
            ASSERT_EQ(ui.messages().size(), 1u);
            const std::string& prompt = ui.messages()[0].prompt;
            EXPECT_NE(prompt.find("「" + c.file + c.said[0]), std::string::npos) << prompt;
            for (const std::string& part : c.said) EXPECT_NE(prompt.find(part), std::string::npos) << prompt;
            for (const char* engine : {"ｴﾗｰ番号", "3049", "3343", "3031", "3051", "3078", "可能性があります", "パスワード", "見つかりませんでした"})
                EXPECT_EQ(prompt.find(engine), std::string::npos) << prompt;
        }
    }
    forms::setCauseDescriber({});
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
    folders = was;
}

// One action of the user's that meets the same unreadable file twice (a screen that reads it as it
// opens and again as it shows) says it once; the next action says it again.
TEST(ErrorBoxes, OneActionSaysTheSameCauseOnce) {
    TempDir dir;
    forms::HeadlessUi ui;
    const std::string file = dir.file("SO_04.MDB");
    writeFile(file, std::string(4096, 'x'));
    const dao::DaoError error = openError(file);
    forms::Form screen("SO_04");
    KELMAR::InstallCausesInWords();
    ui.answerMsgBox(file, forms::vbOK);
    screen.dispatch([&] {
        screen.dispatch([&] { throw error; });
        forms::toldOtherwise(error);
        throw error;
    });
    EXPECT_EQ(ui.messages().size(), 1u);
    ui.answerMsgBox(file, forms::vbOK);
    screen.dispatch([&] { throw error; });
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_TRUE(ui.pending().empty());
    forms::setCauseDescriber({});
}
