// The web page control on screen: browser::WebView shown by a QWebEngineView, with the page's
// answers coming back over a QWebChannel. Only programs that link this library carry the engine.
//
//   browser::qt::prepareWebEngine();          // before the QApplication is made
//   QApplication app(argc, argv);
//   forms::qt::installQtUi(mdi);
//   browser::qt::installWebViewWidgets();     // WebView controls get their widget from now on
//
// The page is served from its own folder under a scheme of the program's own ("merovin-page://"):
// no file:// address is loaded, and a page reads nothing outside its folder. The only other place a
// page may reach is the host of its tile service (WebView::tileSource): every other request is
// refused, and so is every navigation away from the page.
//
// The engine as the super-user needs QTWEBENGINE_DISABLE_SANDBOX=1 (set by the tests only).
#pragma once

namespace browser::qt {

// Registers the page scheme; call once before the QApplication exists.
void prepareWebEngine();
// Lets the Qt forms backend build a QWebEngineView for every WebView control.
void installWebViewWidgets();

}  // namespace browser::qt
