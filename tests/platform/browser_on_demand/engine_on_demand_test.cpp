// The program's web engine, loaded on demand: a test program that, like the program, does not link
// the engine starts without it, and its first web page loads the engine module from the program
// folder of the build, which then shows the map page and answers a call.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/browser/qt/on_demand/engine_on_demand.h"
#include "platform/browser/qt/web_engine.h"
#include "platform/browser/web_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"  // tests/platform/net
#include "support/temp_dir.h"
#include "support/web_engine_app.h"

namespace {

QApplication* makeApp() {
    QApplication* app = testing_support::makeWebEngineApp("test_platform_browser_on_demand");
    browser::qt::setWebEngineFolder(MEROVIN_PROGRAM_DIR);
    return app;
}
QApplication* const app = makeApp();

// Whether the engine's library is in this process.
bool engineInProcess() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libQt6WebEngineCore") != std::string::npos) return true;
    return false;
}

class MapForm : public forms::Form {
public:
    browser::WebView WebKokudo{*this, "WebKokudo"};
    MapForm() : forms::Form("FrmMapTest", "位置表示") {
        setSize(12000, 9000);
        row(std::vector<forms::LayoutItem>{forms::grow(WebKokudo)}, nullptr, true);
    }
};

}  // namespace

TEST(WebEngineOnDemand, TheFirstPageShownLoadsTheEngineWhichShowsThePageAndAnswersACall) {
    EXPECT_FALSE(engineInProcess());
    EXPECT_FALSE(browser::qt::webEngineLoaded());
    testing_support::TempDir dir;
    std::filesystem::copy(MEROVIN_MAP_DIR, dir.str() + "/Map", std::filesystem::copy_options::recursive);
    testing_support::LocalHttpServer tiles([](const std::string&) {
        testing_support::LocalHttpServer::Reply r;
        r.status = 404;  // no tiles: the page stands without them
        return r;
    });
    {
        // A form without a page leaves the engine where it is.
        forms::Form plain("FrmPlain", "一覧");
        plain.Show();
        EXPECT_FALSE(engineInProcess());
        plain.Unload();
    }
    MapForm f;
    f.WebKokudo.setTileSource({tiles.base() + "tiles/{z}/{x}/{y}.png", "テスト地図", 18});
    f.WebKokudo.navigate(dir.str() + "/Map/index.html");
    f.Show();
    ASSERT_TRUE(f.WebKokudo.waitForLoad(30000)) << f.WebKokudo.lastError();
    EXPECT_TRUE(browser::qt::webEngineLoaded());
    EXPECT_TRUE(engineInProcess());
    const browser::CallResult zoom = f.WebKokudo.call("setZoom", {std::int64_t{16}});
    ASSERT_TRUE(zoom.ok) << zoom.error;
    EXPECT_EQ(zoom.value, "16");
    f.Unload();
}
