// A map page on screen for the tests: the program's Map folder copied into a temporary folder, a
// tile server on 127.0.0.1 that draws plain tiles, and a form holding one page control.
#pragma once

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWebEngineView>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/browser/web_view.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/net/local_http_server.h"
#include "support/temp_dir.h"

namespace map_test {

// Pale green tiles with a grey border: the ground colour is what a picture of the map shows
// where no marker stands.
inline const QColor kTileGround(214, 236, 208);

inline std::string tilePng() {
    static const std::string png = [] {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(kTileGround);
        QPainter p(&tile);
        p.setPen(QColor(170, 180, 170));
        p.drawRect(0, 0, 255, 255);
        p.end();
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        tile.save(&b, "PNG");
        return bytes.toStdString();
    }();
    return png;
}

class MapForm : public forms::Form {
public:
    browser::WebView WebKokudo{*this, "WebKokudo"};
    MapForm() : forms::Form("FrmMapTest", "位置表示") {
        setSize(12000, 9000);
        row(std::vector<forms::LayoutItem>{forms::grow(WebKokudo)}, nullptr, true);
    }
};

class MapFixture {
public:
    MapFixture()
        : tiles_([](const std::string& path) {
              testing_support::LocalHttpServer::Reply r;
              if (path.size() > 4 && path.substr(path.size() - 4) == ".png") r.body = tilePng();
              else r.status = 404;
              return r;
          }) {
        std::filesystem::copy(MEROVIN_MAP_DIR, mapFolder(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(mapFolder() + "/Xml");
    }
    std::string mapFolder() const { return dir_.str() + "/Map"; }
    std::string page(const std::string& name = "index.html") const { return mapFolder() + "/" + name; }
    std::string tileTemplate() const { return tiles_.base() + "tiles/{z}/{x}/{y}.png"; }
    testing_support::LocalHttpServer& tileServer() { return tiles_; }
    const testing_support::TempDir& dir() const { return dir_; }

    // Shows the form with the page loaded; false when it did not load in time.
    bool show(MapForm& f, const std::string& pageName = "index.html") {
        f.WebKokudo.setTileSource({tileTemplate(), "テスト地図", 18});
        f.WebKokudo.navigate(page(pageName));
        f.Show();
        return f.WebKokudo.waitForLoad(30000);
    }

private:
    testing_support::TempDir dir_;
    testing_support::LocalHttpServer tiles_;
};

inline forms::qt::QtUi& qtUi() { return static_cast<forms::qt::QtUi&>(forms::ui()); }

inline QWebEngineView* viewOf(MapForm& f) {
    return dynamic_cast<QWebEngineView*>(qtUi().widgetOf(f, f.WebKokudo));
}

// Lets events run for a while (the page lays itself out, tiles arrive).
inline void settle(browser::WebView& v, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    v.waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, ms + 100);
}

inline void keepShot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("MEROVIN_SHOTS");
    if (folder && *folder) image.save(QString::fromStdString(std::string(folder) + "/" + name), "PNG");
}

}  // namespace map_test
