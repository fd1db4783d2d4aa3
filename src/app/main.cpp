// merovin: the program. The frame window (a QMainWindow around an MDI area) and the Qt backend of
// the forms; everything the frame does lives in SO_MDI, which this window only carries out.
#include <QApplication>
#include <string>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include "app/SO_FILE.h"
#include "app/SO_MDI.h"
#include "app/startup.h"
#include "core/base/context.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/browser/qt/web_engine.h"
#include "platform/forms/qt/qt_ui.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    // The toolkit's own windows (the file dialog's dates and sizes) read the session's locale
    // rather than the program's default: the session is made to speak Japanese to them too.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if ((!value.isEmpty() || std::string(name) == "LC_TIME") && !value.startsWith("ja"))
            qputenv(name, "ja_JP.UTF-8");
    }
    browser::qt::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merovin"));
    QApplication::setQuitOnLastWindowClosed(false);  // the frame decides when the program ends
    forms::setProgramTitle("Merovin");
    core::folders().ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    core::folders().ProgramName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();

    MainFrame frame;
    forms::qt::installQtUi(frame.mdi());
    browser::qt::installWebViewWidgets();
    if (!MduMAStartup::Main()) return 1;

    SO_MDI mdi(frame);
    frame.setLogic(&mdi);
    mdi.Disp(forms::ShiftPressed() ? -1 : 0);
    if (mdi.isClosed()) return 0;

    // A picture of the screen for review: MEROVIN_SCREENSHOT=<file.png> grabs it once shown, then ends.
    if (const char* shot = std::getenv("MEROVIN_SCREENSHOT")) {
        QString file = QString::fromLocal8Bit(shot);
        QTimer::singleShot(1500, [file] {
            if (QScreen* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(file);
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
