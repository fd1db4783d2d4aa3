// The program's side of web_engine.h: the web engine is not linked into the program. Its widget
// lives in a module beside the executable (merovin-web.so, the parent folder's sources), loaded the
// first time a form shows a web page: the engine and the many libraries it pulls in are then paid
// for by the first map shown, not by every start before the file list.
#include "platform/browser/qt/on_demand/engine_on_demand.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QLabel>

#include <cstdio>

#include "platform/browser/qt/web_engine.h"
#include "platform/forms/control.h"
#include "platform/forms/qt/qt_ui.h"

namespace browser::qt {

namespace {

using MakeWidget = QWidget* (*)(forms::Control&, QWidget*);

// The engine's notices that it starts after the toolkit (as it loads, and as the module's entry
// makes its shared contexts then): expected here, they are not passed on.
QtMessageHandler previousMessages = nullptr;
void dropLateStartNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    static const char* const notices[] = {"Qt WebEngine seems to be initialized from a plugin",
                                          "QtWebEngineQuick::initialize() called with QCoreApplication object already created",
                                          "Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created"};
    if (type == QtWarningMsg)
        for (const char* n : notices)
            if (text.startsWith(QLatin1String(n))) return;
    if (previousMessages) previousMessages(type, context, text);
    else qt_message_output(type, context, text);
}

// Runs `f` with those notices left out.
template <class F>
auto withoutLateStartNotices(F&& f) {
    previousMessages = qInstallMessageHandler(dropLateStartNotice);
    struct Restore {
        ~Restore() { qInstallMessageHandler(previousMessages); }
    } restore;
    return f();
}

std::string& folderSet() {
    static std::string folder;
    return folder;
}

// The module's entry, which prepares the engine on its first call (the page scheme registered
// before any page exists) and makes the widget of one control. Null when the module cannot be
// loaded (said once on stderr).
MakeWidget engine() {
    static const MakeWidget make = []() -> MakeWidget {
        const std::string folder =
            folderSet().empty() ? QCoreApplication::applicationDirPath().toStdString() : folderSet();
        const std::string path = folder + "/" + kWebEngineModule;
        // The module's own names stay its own; the program's forms and controls it finds in the
        // program, which offers them (see the module's CMake rules). The engine, loaded after the
        // toolkit started, says so as it loads: its shared contexts are made by the module's entry.
        // lets go: the program's own web engine module beside it, whose calls are read as the program's
        void* module = withoutLateStartNotices([&] { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); });
        // lets go: the module's one entry, whose calls are read in the module
        auto entry = module ? reinterpret_cast<MakeWidget>(::dlsym(module, "merovin_web_widget")) : nullptr;
        if (!entry) std::fprintf(stderr, "merovin: %s: %s\n", path.c_str(), ::dlerror());
        return entry;
    }();
    return make;
}

bool loaded = false;

}  // namespace

void setWebEngineFolder(const std::string& folder) { folderSet() = folder; }

bool webEngineLoaded(bool load) {
    if (load && !loaded) loaded = engine() != nullptr;
    return loaded;
}

void prepareWebEngine() {
    // Nothing before the toolkit starts: asking it for shared contexts then would make it start the
    // window system's OpenGL with every start, before the first window; the module makes them when
    // the first page is shown, before the engine makes any context of its own.
}

void installWebViewWidgets() {
    forms::qt::registerControlWidget(forms::ControlKind::WebView, [](forms::Control& c, QWidget* parent) -> QWidget* {
        if (MakeWidget make = engine()) {
            static bool madeOne = false;
            loaded = true;
            if (madeOne) return make(c, parent);
            madeOne = true;
            return withoutLateStartNotices([&] { return make(c, parent); });
        }
        // Without the engine the page's place says so, rather than the window failing.
        auto* none = new QLabel(QStringLiteral("地図を表示できません（Web エンジンを読み込めません）"), parent);
        none->setAlignment(Qt::AlignCenter);
        return none;
    });
}

}  // namespace browser::qt
