// The package test's eyes on a whole start of the program. Qt loads it into the program as a
// generic plugin (QT_PLUGIN_PATH names its folder, QT_QPA_GENERIC_PLUGINS=merovinstartprobe), so
// the program runs exactly as its users start it and has no option for being watched. It answers
// what the program asks as a user would and writes one line per step into the file that
// MEROVIN_START_PROBE names:
//   message <text>   a message box was shown; answered いいえ (or its last button), and はい to the
//                    closing question once the probe has asked the program to close
//   dialog <caption> a dialog of the program's own was shown; answered with its いいえ button, or
//                    closed through its close box when it has none
//   list <caption>   the start is over and the valuation-file list is on the screen; the probe
//                    then closes the main window as a user would, through its close box
//   program <path> <version> <locale>  just before: the executable that runs, its version and
//                    the toolkit's locale (what its own windows speak and write dates in)
// With MEROVIN_START_PROBE_OPEN=<row> it opens that row of the list (a double click on it, as a user
// opens a valuation file) instead of closing, notes "opened <caption>" with the window that came
// (or "stayed <caption>" when a question on the way was answered いいえ and the list stayed), then
// closes the program. With MEROVIN_START_PROBE_HOLD naming a file it keeps the program open
// once it reached its last step (the list, or the opened file) until that file exists.
// With MEROVIN_START_PROBE_TIMES naming a second file it also times the start for the benchmark
// (bench/startup), in milliseconds since MEROVIN_START_PROBE_EXEC (CLOCK_MONOTONIC nanoseconds
// taken by the starter just before the program was started), one line per step:
//   <ms> probe           the toolkit has loaded its platform (the probe's own start)
//   <ms> shown <caption> a window first appeared: the list, a message box or dialog (its text)
//   <ms> usable <caption> the list is on the screen and takes input: the program's own event loop
//                    runs with no modal window in front of it
#include <time.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGenericPlugin>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QAbstractItemView>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

class StartProbe : public QObject {
public:
    StartProbe(QString report, QString times) : report_(std::move(report)), times_(std::move(times)) {
        // A look ten times a second: the program's own pace decides when each step is seen.
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
        if (!times_.isEmpty()) {
            exec_ = qEnvironmentVariable("MEROVIN_START_PROBE_EXEC").toLongLong();
            time("probe", {});
            qApp->installEventFilter(this);
            // Looked at whenever the program's events have been dealt with, so the moment the
            // list takes input is seen within a few milliseconds.
            usable_.setInterval(2);
            QObject::connect(&usable_, &QTimer::timeout, this, [this] { lookUsable(); });
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!(w->isWindow() || isList(w)) || seen_.contains(w)) return false;
        seen_.insert(w);
        auto* box = qobject_cast<QMessageBox*>(w);
        time("shown", box ? box->text() : w->windowTitle());
        if (isList(w) && !usable_.isActive() && !listUsable_) usable_.start();
        return false;
    }

private:
    static bool isList(QWidget* w) {
        return qobject_cast<QDialog*>(w) && w->windowTitle().startsWith(QStringLiteral("ファイル選択"));
    }

    void time(const char* step, const QString& text) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double ms = (now.tv_sec * 1e9 + now.tv_nsec - double(exec_)) / 1e6;
        QFile f(times_);
        if (f.open(QIODevice::Append))
            f.write((QString::number(ms, 'f', 1) + ' ' + step + (text.isEmpty() ? QString() : ' ' + text.simplified()) + '\n').toUtf8());
    }

    void lookUsable() {
        if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() != 1) return;
        for (QWidget* form : QApplication::allWidgets()) {
            if (!isList(form) || !form->isVisible() || !form->isEnabled()) continue;
            time("usable", form->windowTitle());
            listUsable_ = true;
            usable_.stop();
            return;
        }
    }

    void note(const QString& kind, const QString& text) {
        QFile f(report_);
        if (f.open(QIODevice::Append)) f.write((kind + ' ' + text.simplified() + '\n').toUtf8());
    }

    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!box->isVisible()) return;
            note("message", box->text());
            ++answered_;
            answer(*box);
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) {
            note("dialog", dialog->windowTitle());
            answer(*dialog);
            return;
        }
        // The start is over once the program's own event loop runs with nothing nested in it: the
        // list alone shows before the start's last steps (the connection check) have run.
        if (QApplication::activeModalWidget() || closing_ || QThread::currentThread()->loopLevel() != 1) return;
        if (held_) return closeWhenLetGo();
        if (opening_) return lookForOpenedFile();
        for (QWidget* w : QApplication::allWidgets()) {
            auto* form = qobject_cast<QDialog*>(w);
            if (!form || !form->isVisible() || !form->windowTitle().startsWith(QStringLiteral("ファイル選択"))) continue;
            note("program", QCoreApplication::applicationFilePath() + ' ' + QCoreApplication::applicationVersion() + ' ' +
                                QLocale::system().name());
            note("list", form->windowTitle());
            const int row = qEnvironmentVariableIntValue("MEROVIN_START_PROBE_OPEN");
            if (row > 0) {
                // Out of this look, so that the looks go on (and answer) while the opening asks.
                opening_ = true;
                answeredBefore_ = answered_;
                QTimer::singleShot(0, this, [this, list = QPointer<QWidget>(form), row] {
                    const bool sent = list && openRow(*list, row);
                    attempted_ = true;
                    if (!sent) {
                        opening_ = false;
                        lastStepReached();
                    }
                });
                return;
            }
            return lastStepReached();
        }
    }

    // A double click on the row's title, where a user opens the file.
    static bool openRow(QWidget& list, int row) {
        for (auto* grid : list.findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = grid->model();
            if (!grid->isVisible() || !model || model->rowCount() < row || model->columnCount() < 1) continue;
            const QRect cell = grid->visualRect(model->index(row - 1, model->columnCount() > 1 ? 1 : 0));
            if (!cell.isValid()) continue;
            const QPointF at = cell.center();
            const QPointF global = grid->viewport()->mapToGlobal(at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &e);
            }
            return true;
        }
        return false;
    }

    // The list went and another window of the program's took its place: the opened file's menu.
    void lookForOpenedFile() {
        if (!attempted_) return;
        for (QWidget* w : QApplication::allWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible() || !dialog->windowTitle().startsWith(QStringLiteral("ファイル選択"))) continue;
            // Refused at a question on the way (answered いいえ): the list stays, and the start is over.
            if (answered_ > answeredBefore_) {
                opening_ = false;
                note("stayed", dialog->windowTitle());
                lastStepReached();
            }
            return;
        }
        QString shown;
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && (qobject_cast<QDialog*>(w) || qobject_cast<QMdiSubWindow*>(w)) && !w->windowTitle().isEmpty())
                shown = w->windowTitle();
        if (shown.isEmpty()) return;
        opening_ = false;
        note("opened", shown);
        lastStepReached();
    }

    void lastStepReached() {
        hold_ = qEnvironmentVariable("MEROVIN_START_PROBE_HOLD");
        held_ = !hold_.isEmpty();
        if (!held_) closeProgram();
    }

    void closeWhenLetGo() {
        if (!QFileInfo::exists(hold_)) return;
        held_ = false;
        closeProgram();
    }

    void closeProgram() {
        closing_ = true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* frame = qobject_cast<QMainWindow*>(top)) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
    }

    void answer(QMessageBox& box) {
        const auto wanted = closing_ ? QMessageBox::YesRole : QMessageBox::NoRole;
        QAbstractButton* pick = nullptr;
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == wanted) pick = b;
        if (!pick && !box.buttons().isEmpty()) pick = box.buttons().last();
        if (pick) pick->click();
    }

    // A dialog of the program's own: its いいえ (はい when closing), or its close box.
    void answer(QDialog& dialog) {
        const QString wanted = closing_ ? QStringLiteral("はい") : QStringLiteral("いいえ");
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove('&').startsWith(wanted)) return b->click();
        dialog.close();
    }

    QString report_, times_;
    QTimer timer_, usable_;
    QSet<QWidget*> seen_;
    qint64 exec_ = 0;
    bool listUsable_ = false;
    bool closing_ = false;
    bool opening_ = false;
    bool attempted_ = false;  // the double click was made (and what it asked answered)
    int answered_ = 0, answeredBefore_ = 0;
    bool held_ = false;
    QString hold_;
};

class StartProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "start_probe.json")
public:
    QObject* create(const QString& key, const QString&) override {
        const QString report = qEnvironmentVariable("MEROVIN_START_PROBE");
        if (key.compare(QLatin1String("merovinstartprobe"), Qt::CaseInsensitive) != 0 || report.isEmpty()) return nullptr;
        return new StartProbe(report, qEnvironmentVariable("MEROVIN_START_PROBE_TIMES"));
    }
};

}  // namespace

#include "start_probe.moc"
