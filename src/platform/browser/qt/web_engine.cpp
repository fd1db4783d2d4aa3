#include "platform/browser/qt/web_engine.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

#include "platform/browser/qt/page_access.h"
#include "platform/browser/qt/web_view_widget.h"
#include "platform/forms/control.h"
#include "platform/forms/qt/qt_ui.h"

namespace browser::qt {

void registerPageScheme() {
    static bool done = false;
    if (done) return;
    done = true;
    QWebEngineUrlScheme scheme(kPageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Script requests of a page to its own folder (the layer files) are allowed; the scheme is
    // neither local (no file access) nor secure (tile hosts on plain http stay reachable).
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void prepareWebEngine() {
    registerPageScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void installWebViewWidgets() {
    forms::qt::registerControlWidget(forms::ControlKind::WebView, [](forms::Control& c, QWidget* parent) -> QWidget* {
        return new WebViewWidget(static_cast<WebView&>(c), parent);
    });
}

}  // namespace browser::qt
