#include "platform/browser/qt/web_view_widget.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QScopedValueRollback>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>

#include <chrono>
#include <memory>
#include <utility>

#include "platform/browser/qt/page_access.h"
#include "platform/shell/safe_file.h"
#include "platform/text/whole_number.h"

namespace browser::qt {

namespace {

// A frame asked of the page is painted within this (tiles that do not come are given up on by the
// page itself after its own limit).
constexpr int kPaintLimitMs = 8000;
constexpr int kPrintLimitMs = 60000;

int nextViewId() {
    static int n = 0;
    return ++n;
}

}  // namespace

void PageChannel::answer(double serial, const QString& name, const QString& value) {
    if (control) control->pageAnswer(static_cast<std::int64_t>(serial), name.toStdString(), value.toStdString());
    if (arrived) arrived();
}

void PageChannel::check(double serial, const QString& item) {
    if (control) control->pageEvent(static_cast<std::int64_t>(serial), item.toStdString());
    if (arrived) arrived();
}

void PageChannel::documentEvent(double serial, const QString& kind) {
    // The handlers run page functions and wait for their results; inside the channel's own
    // delivery those results would never come, so the event is handed on from the event loop.
    QTimer::singleShot(0, this, [this, serial, kind] {
        if (control) control->pageDocumentEvent(static_cast<std::int64_t>(serial), kind.toStdString());
    });
}

void PageChannel::painted() {
    paintedFlag = true;
    if (arrived) arrived();
}

bool MapPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    (void)isMainFrame;
    return url.scheme() == QLatin1String(kPageScheme);
}

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source) {
    if (level == ErrorMessageLevel && qEnvironmentVariableIsSet("MEROVIN_PAGE_LOG"))
        qWarning("page: %s (%s:%d)", qPrintable(message), qPrintable(source), line);
}

WebViewWidget::WebViewWidget(WebView& control, QWidget* parent)
    : QWebEngineView(parent), control_(&control), id_(nextViewId()) {
    page_ = new MapPage(pageProfile(), this);
    setPage(page_);
    channel_ = new QWebChannel(this);
    host_ = new PageChannel(this);
    host_->control = control_;
    host_->arrived = [this] { poke(); };
    channel_->registerObject(QStringLiteral("host"), host_);
    page_->setWebChannel(channel_);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Only the loading of the control's own page counts (a refused navigation ends as a failed load
    // of another address).
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (!control_ || loading_.empty() || info.url() != loadingUrl_) return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
        const std::string file = loading_;
        watchViewFrames();
        control_->loadFinished(file, info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    control_->attachHost(this);
}

WebViewWidget::~WebViewWidget() {
    if (control_) control_->detachHost(this);
    host_->control = nullptr;
    host_->arrived = nullptr;
    stopServing(id_);
}

void WebViewWidget::controlGone() {
    control_ = nullptr;
    host_->control = nullptr;
}

void WebViewWidget::load(const std::string& file) {
    loading_ = file;
    const QString path = QString::fromStdString(file);
    const QFileInfo info(path);
    if (!control_ || !info.isFile()) {
        // Reported as a failed load once the caller is back in its event loop, as a real load is.
        QTimer::singleShot(0, this, [this, file] {
            if (control_ && loading_ == file) control_->loadFinished(file, false);
        });
        return;
    }
    loadingUrl_ = servePage(id_, info.absolutePath(), info.absoluteFilePath(), control_->tileSource());
    page_->load(loadingUrl_);
}

void WebViewWidget::runScript(const std::string& script, std::function<void(const ScriptOutcome&)> done) {
    page_->runJavaScript(QString::fromStdString(script), [this, done](const QVariant& result) {
        ScriptOutcome o;
        const QVariantMap m = result.toMap();
        o.delivered = result.isValid() && m.contains(QStringLiteral("ok"));
        o.ok = m.value(QStringLiteral("ok")).toBool();
        o.value = m.value(QStringLiteral("value")).toString().toStdString();
        o.error = m.value(QStringLiteral("error")).toString().toStdString();
        o.answers = text::wholeNumber<std::int64_t>(m.value(QStringLiteral("answers")).toDouble()).value_or(0);
        done(o);
        poke();
    });
}

void WebViewWidget::poke() {
    if (check_) check_();
}

bool WebViewWidget::waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    if (ready()) return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    bool met = false, checking = false;
    // Tested on a short clock, and at once when a result or a message of the page arrives.
    const auto check = [&] {
        if (met || checking) return;
        const QScopedValueRollback<bool> busy(checking, true);
        if (ready()) {
            met = true;
            loop.quit();
        } else if (clock.elapsed() >= timeoutMs) {
            loop.quit();
        }
    };
    std::function<void()> outer = std::exchange(check_, check);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
    check_ = std::move(outer);
    return met;
}

bool WebViewWidget::waitForPainted(int width, int height, int timeoutMs) {
    host_->paintedFlag = false;
    page_->runJavaScript(QStringLiteral("window.MerovinBridge&&MerovinBridge.whenPainted&&MerovinBridge.whenPainted(%1,%2)")
                             .arg(width)
                             .arg(height));
    return waitUntil([&] { return host_->paintedFlag; }, timeoutMs);
}

bool WebViewWidget::waitForPaint(int timeoutMs) { return waitForPainted(0, 0, timeoutMs); }

void WebViewWidget::watchViewFrames() {
    // The engine draws the page into a scene widget of its own, made anew with a new page process.
    auto* scene = findChild<QQuickWidget*>();
    if (!scene || scene == framesOf_ || !scene->quickWindow()) return;
    framesOf_ = scene;
    connect(scene->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
        QMutexLocker lock(&framesLock_);
        viewFrames_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
        if (viewFrames_.size() > 64) viewFrames_.pop_front();
    }, Qt::DirectConnection);
}

std::int64_t WebViewWidget::viewFrameSince(std::int64_t wallMs) {
    watchViewFrames();
    QMutexLocker lock(&framesLock_);
    for (std::int64_t at : viewFrames_)
        if (at >= wallMs * 1000) return at;
    return -1;
}

std::optional<std::string> WebViewWidget::picture(int width, int height, bool grey, const std::string& format,
                                                  std::string& error) {
    // The page is laid out at least as large as the picture for the time of the capture.
    const QSize before = size(), minBefore = minimumSize(), maxBefore = maximumSize();
    const bool grow = width > before.width() || height > before.height();
    if (grow) setFixedSize(std::max(width, before.width()), std::max(height, before.height()));

    // The page says when the frame at this size, tiles included, is painted.
    waitForPainted(width, height, kPaintLimitMs);
    // The painted frame reaches the view on the next rounds of events.
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() >= 60; }, 200);

    QImage picture = grab(QRect(0, 0, width, height)).toImage();
    if (grow) {
        setMinimumSize(minBefore);
        setMaximumSize(maxBefore);
        resize(before);
    }
    if (picture.isNull()) {
        error = "地図を画像にできませんでした。";
        return std::nullopt;
    }
    if (picture.size() != QSize(width, height))
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = picture.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format.c_str())) {
        error = "画像を書き出せませんでした。";
        return std::nullopt;
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool WebViewWidget::printToPdf(const std::string& path, std::string& error) {
    bool finished = false, ok = false;
    auto connection = connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
                              [&](const QString&, bool success) {
                                  finished = true;
                                  ok = success;
                              });
    // A4 upright: a printer puts the page on its paper as it is, without turning it. Margins of
    // 10 mm (not the layout's default points), so that a page laid out at 190 x 277 mm fills it.
    // lets go: the file WebView gives it, a replacement's work file or the printed page's own temporary
    page_->printToPdf(QString::fromStdString(path), QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    const bool done = waitUntil([&] { return finished; }, kPrintLimitMs);
    disconnect(connection);
    if (!done || !ok) {
        error = done ? "地図をPDFにできませんでした。" : "地図のPDFが時間内にできませんでした。";
        return false;
    }
    return true;
}

}  // namespace browser::qt
