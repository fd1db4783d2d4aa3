// The widget of a WebView control: a QWebEngineView that is the control's host. It loads the
// control's page through the page scheme, runs its script calls, takes the page's answers from
// the channel object "host", and draws the page into pictures and PDF files.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/browser/web_view.h"

#include <deque>
#include <functional>

class QQuickWidget;
class QWebChannel;

namespace browser::qt {

// What the page may call on the host: its answers, check items and document events, each numbered
// in the order the page wrote it, and the signal that a requested frame has been painted.
class PageChannel : public QObject {
    Q_OBJECT
public:
    explicit PageChannel(QObject* parent) : QObject(parent) {}
    WebView* control = nullptr;
    std::function<void()> arrived;  // after each message: a wait for it ends at once
    bool paintedFlag = false;

public slots:
    void answer(double serial, const QString& name, const QString& value);
    void check(double serial, const QString& item);
    void documentEvent(double serial, const QString& kind);
    void painted();
};

// Keeps the page where it is: no navigation away from the page scheme, no new windows.
class MapPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};

class WebViewWidget : public QWebEngineView, public WebViewHost {
    Q_OBJECT
public:
    WebViewWidget(WebView& control, QWidget* parent);
    ~WebViewWidget() override;

    void load(const std::string& file) override;
    void runScript(const std::string& script, std::function<void(const ScriptOutcome&)> done) override;
    bool waitUntil(const std::function<bool()>& ready, int timeoutMs) override;
    std::optional<std::string> picture(int width, int height, bool grey, const std::string& format, std::string& error) override;
    bool printToPdf(const std::string& path, std::string& error) override;
    bool waitForPaint(int timeoutMs) override;
    void controlGone() override;

    // The page's own signal that it has painted comes from the page's frames, a little before or
    // after the view takes them up; this is when the view drew them.
    std::int64_t viewFrameSince(std::int64_t wallMs) override;

private:
    bool waitForPainted(int width, int height, int timeoutMs);
    void watchViewFrames();
    void poke();

    WebView* control_;
    MapPage* page_;
    QWebChannel* channel_;
    PageChannel* host_;
    int id_;
    std::string loading_;
    QUrl loadingUrl_;
    std::function<void()> check_;  // the innermost wait's test of its condition
    QPointer<QQuickWidget> framesOf_;
    QMutex framesLock_;
    std::deque<std::int64_t> viewFrames_;  // wall-clock microseconds of the view's latest frames
};

}  // namespace browser::qt
