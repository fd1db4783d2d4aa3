// The entry of the web engine module (merovin-web.so) that the program loads on demand
// (engine_on_demand.cpp): the engine prepared once, then a control's widget.
#include <QWidget>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include "platform/browser/qt/page_access.h"
#include "platform/browser/qt/web_view_widget.h"
#include "platform/forms/control.h"

extern "C" __attribute__((visibility("default"))) QWidget* merovin_web_widget(forms::Control& control, QWidget* parent) {
    // Before the first page: the contexts the engine shares with the toolkit's windows (no window of
    // the program has made one yet), and its scheme registered (the engine has not started, so it
    // still may).
    static const bool prepared = [] {
        QtWebEngineQuick::initialize();
        return true;
    }();
    (void)prepared;
    browser::qt::registerPageScheme();
    return new browser::qt::WebViewWidget(static_cast<browser::WebView&>(control), parent);
}
