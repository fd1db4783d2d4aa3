#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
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

dao::DaoError openError(const std::string& path) {
    try {
        dao::Database::open(path);
    } catch (const dao::DaoError& e) {
        return e;
    }
    ADD_FAILURE() << path << " opened";
    return dao::DaoError(0, "");
}

}  // namespace

// A database of another office's password refused on any route an error reaches the user by (a
// screen's handler, the fatal-error and error boxes, the start) is said as such with how the
// office's password is set, not as an error number to report; a damaged file, which the engine
// refuses the same way, keeps the error box of its route.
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
    KELMAR::InstallOtherPasswordTeller();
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
        EXPECT_NE(ui.messages()[1].prompt.find("3031"), std::string::npos) << ui.messages()[1].prompt;
        EXPECT_TRUE(ui.pending().empty());
    }
    forms::setErrorTeller({});
}
