// merovin: the program. The frame window (a QMainWindow around an MDI area) and the Qt backend of
// the forms; everything the frame does lives in SO_MDI, which this window only carries out.
#include <QApplication>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include "app/SO_FILE.h"
#include "app/command_line.h"
#include "app/SO_MDI.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/version.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/browser/qt/web_engine.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/safe_file.h"

#include "merovin_revision.h"  // written by the build

namespace {

// The toolkit looks for a file in the session's runtime folder as it starts and, where the session
// names none of the user's, makes /tmp/runtime-<user> for the look. A start that is refused, or only
// shows a message, leaves nothing behind: the toolkit looks in a private folder made for that
// moment, removed again once it has started, and the session's setting is put back.
class ToolkitRuntimeFolder {
public:
    ToolkitRuntimeFolder() {
        const char* given = std::getenv("XDG_RUNTIME_DIR");
        struct stat st {};
        if (given && *given == '/' && ::stat(given, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 0777) == 0700)
            return;
        if (given) previous_ = given, hadOne_ = true;
        made_ = shell::createTemporaryFolder(shell::systemTemporaryFolder(), "merovin-start");
        if (!made_.empty()) ::setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
    }
    // Once the toolkit has started.
    void done() {
        if (made_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(made_, ec);  // lets go: the private runtime folder the start made for the toolkit
        made_.clear();
        if (hadOne_) ::setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~ToolkitRuntimeFolder() { done(); }

private:
    std::string made_, previous_;
    bool hadOne_ = false;
};

int px(double twips) { return static_cast<int>((twips + 7) / 15); }
double twips(int pixels) { return pixels * 15.0; }

class MainFrame : public QMainWindow, public MdiFrame {
public:
    MainFrame() {
        setWindowTitle(QStringLiteral("Merovin"));
        mdi_ = new QMdiArea(this);
        setCentralWidget(mdi_);
        resize(1024, 720);
    }
    QMdiArea* mdi() const { return mdi_; }
    void setLogic(SO_MDI* logic) { logic_ = logic; }

    MduWnd::FormPlace place() const override {
        MduWnd::FormPlace p;
        const QRect g = isMaximized() ? normalGeometry() : geometry();
        p.Left = twips(g.x()), p.Top = twips(g.y()), p.Width = twips(g.width()), p.Height = twips(g.height());
        p.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        return p;
    }
    void showMaximized() override {
        // Sized to the screen first: without a window manager maximising alone does nothing.
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        QMainWindow::showMaximized();
    }
    void showAt(const profile::WindowRect& r) override {
        setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
        show();
    }
    void closeFrame() override {
        closing_ = true;
        close();
        // exit, not quit: quit would close every window again, asking once more.
        QCoreApplication::exit(0);
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        if (closing_ || !logic_ || logic_->RequestClose(0)) return e->accept();
        e->ignore();
    }

private:
    QMdiArea* mdi_ = nullptr;
    SO_MDI* logic_ = nullptr;
    bool closing_ = false;
};

// Without a display the toolkit would end the program by an abort: it says what is missing.
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void noDisplay(const char* what) {
    std::fprintf(stderr, "merovin: 画面に接続できません（%s）。Merovin はデスクトップの画面で起動してください。\n", what);
}

// A display that is named but cannot be reached ends the toolkit's start in a fatal message: the
// handler, in place while the toolkit starts, says so instead and ends the program plainly.
bool startingToolkit = false;
QtMessageHandler toolkitMessages = nullptr;
void onToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && startingToolkit) {
        noDisplay(qgetenv("DISPLAY").isEmpty() ? "WAYLAND_DISPLAY" : ("DISPLAY=" + qgetenv("DISPLAY")).constData());
        std::_Exit(1);
    }
    if (toolkitMessages) toolkitMessages(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing the program makes is writable by others, whatever the session's umask.
    shell::keepOthersFromWriting();
    core::setProgramRevision(MEROVIN_REVISION);
    const command_line::Request request = command_line::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.kind) {
    case command_line::Request::Kind::Help: std::fputs(command_line::helpText().c_str(), stdout); return 0;
    case command_line::Request::Kind::Version: std::fputs(command_line::versionText().c_str(), stdout); return 0;
    case command_line::Request::Kind::Refused: std::fprintf(stderr, "merovin: %s\n", request.text.c_str()); return 2;
    default: break;
    }
    std::error_code ec;
    std::filesystem::path folder;
    if (!request.programFolder.empty()) {
        folder = std::filesystem::absolute(request.programFolder, ec).lexically_normal();
        if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
        if (ec || !std::filesystem::is_directory(folder, ec)) {
            // A folder on the way that the user may not enter (another user's home) is no missing folder.
            if (ec == std::errc::permission_denied)
                std::fprintf(stderr, "merovin: プログラムフォルダ %s は他の利用者のものか、開く権限がありません。"
                             "ご自分のプログラムフォルダで起動し直してください。\n", request.programFolder.c_str());
            else
                std::fprintf(stderr, "merovin: プログラムフォルダがありません: %s\n", request.programFolder.c_str());
            return 1;
        }
    }
    if (!displayAvailable()) {
        noDisplay("DISPLAY も WAYLAND_DISPLAY も設定されていません");
        return 1;
    }
    // The toolkit's own windows (the file dialog's dates, sizes and texts) read the session's
    // locale rather than the program's default: the session is made to speak Japanese to them too.
    // Its system locale is read while its libraries load, so the package's launcher sets it before
    // the program starts; here it reaches what reads the settings later.
    for (const auto& [name, value] : command_line::japaneseLocale([](const char* n) { return std::getenv(n); }))
        qputenv(name.c_str(), QByteArray::fromStdString(value));
    browser::qt::prepareWebEngine();
    // The toolkit sees no argument: the command line is the program's own.
    int toolkitArgc = 1;
    toolkitMessages = qInstallMessageHandler(onToolkitMessage);
    startingToolkit = true;
    ToolkitRuntimeFolder runtimeFolder;
    QApplication app(toolkitArgc, argv);
    runtimeFolder.done();
    startingToolkit = false;
    qInstallMessageHandler(toolkitMessages);
    QApplication::setApplicationName(QStringLiteral("Merovin"));
    QApplication::setApplicationVersion(QString::fromStdString(core::programVersionText()));
    QApplication::setQuitOnLastWindowClosed(false);  // the frame decides when the program ends
    forms::setProgramTitle("Merovin");
    if (request.kind == command_line::Request::Kind::Message) {
        forms::qt::installQtUi(nullptr);
        forms::MsgBox(request.text, forms::vbExclamation);
        return 0;
    }
    core::folders().ProgramFolder =
        folder.empty() ? QCoreApplication::applicationDirPath().toStdString() : folder.string();
    core::folders().ProgramName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();

    MainFrame frame;
    forms::qt::installQtUi(frame.mdi());
    browser::qt::installWebViewWidgets();
    if (!MduMAStartup::Main()) return 1;

    SO_MDI mdi(frame);
    frame.setLogic(&mdi);
    mdi.Disp(forms::ShiftPressed() ? -1 : 0);
    // A second start could not start: another instance has the files (and has said so).
    if (mdi.isClosed()) return mdi.startRefused() ? 1 : 0;

    // A picture of the screen for review: MEROVIN_SCREENSHOT=<file.png> grabs it once shown, then ends.
    if (const char* shot = std::getenv("MEROVIN_SCREENSHOT")) {
        QString file = QString::fromLocal8Bit(shot);
        QTimer::singleShot(1500, [file] {
            // lets go: the picture of the screen that MEROVIN_SCREENSHOT names, for review
            if (QScreen* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(file);
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
