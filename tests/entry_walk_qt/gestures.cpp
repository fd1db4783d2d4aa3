#include "gestures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QSplitterHandle>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <sstream>

#include "platform/forms/form.h"
#include "platform/forms/qt/form_window.h"

namespace gestures {

namespace {

std::atomic<std::uint64_t> progressCount{0};

const char* buttonName(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton: return "right";
    case Qt::MiddleButton: return "middle";
    default: return "left";
    }
}

std::string modsText(Qt::KeyboardModifiers m) {
    std::string out;
    if (m & Qt::ShiftModifier) out += " shift";
    if (m & Qt::ControlModifier) out += " ctrl";
    if (m & Qt::AltModifier) out += " alt";
    if (m & Qt::KeypadModifier) out += " keypad";
    return out;
}

// A text on one line: backslashes, tabs and line breaks written out.
std::string escaped(const QString& text) {
    std::string out;
    for (char c : text.toStdString()) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

QString unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return QString::fromStdString(out);
}

QString keyName(int key) { return QKeySequence(key).toString(QKeySequence::PortableText); }

bool visibleWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && w->windowHandle() && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

// The widgets of a window a hand can reach, with the weight a strip, a handle or a bar is drawn by.
std::vector<std::pair<QWidget*, int>> reachable(QWidget* window) {
    std::vector<std::pair<QWidget*, int>> out;
    const QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || w->width() <= 0 || w->height() <= 0) continue;
        if (!room.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) continue;
        int weight = 1;
        if (qobject_cast<QSplitterHandle*>(w)) weight = 6;
        else if (qobject_cast<QScrollBar*>(w) || qobject_cast<QHeaderView*>(w) || qobject_cast<QAbstractItemView*>(w)) weight = 3;
        else if (qobject_cast<QTabBar*>(w) || qobject_cast<QMdiSubWindow*>(w) || qobject_cast<QGroupBox*>(w)) weight = 2;
        out.push_back({w, weight});
    }
    return out;
}

// The keyboard's own keys for a character, where it has one.
int keyOf(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return Qt::Key_0 + (c.unicode() - '0');
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return Qt::Key_A + (c.unicode() - 'a');
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return Qt::Key_A + (c.unicode() - 'A');
    if (c == QLatin1Char(' ')) return Qt::Key_Space;
    if (c == QLatin1Char('-')) return Qt::Key_Minus;
    if (c == QLatin1Char('.')) return Qt::Key_Period;
    if (c == QLatin1Char(',')) return Qt::Key_Comma;
    if (c == QLatin1Char('/')) return Qt::Key_Slash;
    return 0;
}

// A key as a keyboard sends it, the modifiers held round it; nothing else runs in between (the
// window system delivers them one after the other).
void sendKey(QWindow* window, int key, Qt::KeyboardModifiers mods, QString text = QString()) {
    QPointer<QWindow> w = window;
    if (!w) return;
    if (text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const char a = QTest::keyToAscii(static_cast<Qt::Key>(key));
        if (a) text = QString(QChar::fromLatin1(a));
        if (mods & Qt::ShiftModifier) text = text.toUpper();
    }
    const std::pair<Qt::KeyboardModifier, int> held[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    Qt::KeyboardModifiers down = Qt::NoModifier;
    for (const auto& [m, k] : held)
        if (mods & m && w) {
            qt_handleKeyEvent(w, QEvent::KeyPress, k, down);
            down |= m;
        }
    if (w) qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, text);
    if (w) qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, text);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        if (mods & it->first && w) qt_handleKeyEvent(w, QEvent::KeyRelease, it->second, down);
}

// A window hidden meanwhile takes no keys (the off-screen platform may keep it as the focus window).
QWindow* keyWindow() {
    if (QWindow* w = QGuiApplication::focusWindow(); w && w->isVisible()) return w;
    QWidget* front = frontWindow();
    return front ? front->windowHandle() : nullptr;
}

// The clock the window system stamps its events with; a click stands apart from the one before,
// so two make no double click unless they are one.
ulong stamp(int advance) {
    QTest::lastMouseTimestamp += advance;
    return static_cast<ulong>(QTest::lastMouseTimestamp);
}

void mouse(QWindow* w, QPoint global, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type,
           Qt::KeyboardModifiers mods, int advance) {
    if (!w) return;
    qt_handleMouseEvent(w, w->mapFromGlobal(global), global, held, button, type, mods, static_cast<int>(stamp(advance)));
}

}  // namespace

std::string toLine(const Gesture& g) {
    std::ostringstream o;
    switch (g.kind) {
    case Gesture::Click: o << "click " << g.at.x() << ' ' << g.at.y() << ' ' << buttonName(g.button) << modsText(g.mods); break;
    case Gesture::DoubleClick: o << "dblclick " << g.at.x() << ' ' << g.at.y(); break;
    case Gesture::Drag: o << "drag " << g.at.x() << ' ' << g.at.y() << ' ' << g.to.x() << ' ' << g.to.y(); break;
    case Gesture::Wheel: o << "wheel " << g.at.x() << ' ' << g.at.y() << ' ' << g.notches; break;
    case Gesture::Key: o << "key " << keyName(g.key).toStdString() << modsText(g.mods); break;
    case Gesture::Type: o << "type " << escaped(g.text); break;
    case Gesture::Paste: o << "paste " << escaped(g.text); break;
    case Gesture::Close: o << "close"; break;
    case Gesture::PutAway: o << "putaway"; break;
    }
    return o.str();
}

std::optional<Gesture> fromLine(const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    Gesture g;
    if (word == "type" || word == "paste") {
        g.kind = word == "type" ? Gesture::Type : Gesture::Paste;
        g.text = unescaped(rest);
        return g;
    }
    std::istringstream in(rest);
    std::vector<std::string> parts;
    for (std::string p; in >> p;) parts.push_back(p);
    auto number = [&](std::size_t i) { return i < parts.size() ? std::atoi(parts[i].c_str()) : 0; };
    auto mods = [&](std::size_t from) {
        Qt::KeyboardModifiers m = Qt::NoModifier;
        for (std::size_t i = from; i < parts.size(); ++i) {
            if (parts[i] == "shift") m |= Qt::ShiftModifier;
            if (parts[i] == "ctrl") m |= Qt::ControlModifier;
            if (parts[i] == "alt") m |= Qt::AltModifier;
            if (parts[i] == "keypad") m |= Qt::KeypadModifier;
        }
        return m;
    };
    if (word == "click" && parts.size() >= 3) {
        g.kind = Gesture::Click;
        g.at = QPoint(number(0), number(1));
        g.button = parts[2] == "right" ? Qt::RightButton : parts[2] == "middle" ? Qt::MiddleButton : Qt::LeftButton;
        g.mods = mods(3);
    } else if (word == "dblclick" && parts.size() >= 2) {
        g.kind = Gesture::DoubleClick;
        g.at = QPoint(number(0), number(1));
    } else if (word == "drag" && parts.size() >= 4) {
        g.kind = Gesture::Drag;
        g.at = QPoint(number(0), number(1));
        g.to = QPoint(number(2), number(3));
    } else if (word == "wheel" && parts.size() >= 3) {
        g.kind = Gesture::Wheel;
        g.at = QPoint(number(0), number(1));
        g.notches = number(2);
    } else if (word == "key" && !parts.empty()) {
        g.kind = Gesture::Key;
        const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(parts[0]), QKeySequence::PortableText);
        if (seq.isEmpty()) return std::nullopt;
        g.key = seq[0].key();
        g.mods = mods(1);
    } else if (word == "close") {
        g.kind = Gesture::Close;
    } else if (word == "putaway") {
        g.kind = Gesture::PutAway;
    } else {
        return std::nullopt;
    }
    return g;
}

QWidget* frontWindow() {
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    if (QWidget* a = QApplication::activeWindow(); a && visibleWindow(a) && a->windowType() != Qt::Tool) return a;
    QWidget* widest = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (visibleWindow(w) && w->windowType() != Qt::Tool &&
            (!widest || w->width() * w->height() > widest->width() * widest->height()))
            widest = w;
    return widest;
}

QWidget* windowAt(QPoint global) {
    // A pop-up takes every press while it is up (one outside puts it away).
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    QWidget* best = nullptr;
    int bestRank = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!visibleWindow(w) || !w->frameGeometry().contains(global)) continue;
        const int rank = (w == QApplication::activeModalWidget() || w->isModal())  ? 3
                         : w->windowType() == Qt::Tool                             ? 2
                         : w == QApplication::activeWindow()                       ? 1
                                                                                   : 0;
        // Of two alike, the smaller stands over the larger (a dialog over the frame).
        if (rank > bestRank ||
            (rank == bestRank && best && w->width() * w->height() < best->width() * best->height())) {
            best = w;
            bestRank = rank;
        }
    }
    return best;
}

void play(const Gesture& g) {
    switch (g.kind) {
    case Gesture::Click:
    case Gesture::DoubleClick:
    case Gesture::Drag: {
        QWidget* top = windowAt(g.at);
        QPointer<QWindow> w = top ? top->windowHandle() : nullptr;
        if (!w) return;
        const Qt::MouseButton b = g.kind == Gesture::Click ? g.button : Qt::LeftButton;
        mouse(w, g.at, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, g.mods, 600);
        const int presses = g.kind == Gesture::DoubleClick ? 2 : 1;
        for (int i = 0; i < presses && w; ++i) {
            mouse(w, g.at, b, b, QEvent::MouseButtonPress, g.mods, i == 0 ? 600 : 60);
            if (g.kind == Gesture::Drag)
                for (int step = 1; step <= 6 && w; ++step)
                    mouse(w, g.at + (g.to - g.at) * step / 6, b, Qt::NoButton, QEvent::MouseMove, g.mods, 16);
            if (w) mouse(w, g.kind == Gesture::Drag ? g.to : g.at, Qt::NoButton, b, QEvent::MouseButtonRelease, g.mods, 40);
        }
        break;
    }
    case Gesture::Wheel: {
        QWidget* top = windowAt(g.at);
        if (!top) return;
        // A window under a modal one hears nothing.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && top != modal && !QApplication::activePopupWidget()) return;
        QWidget* w = top->childAt(top->mapFromGlobal(g.at));
        if (!w) w = top;
        QWheelEvent e(QPointF(w->mapFromGlobal(g.at)), QPointF(g.at), QPoint(), QPoint(0, -120 * g.notches), Qt::NoButton,
                      g.mods, Qt::NoScrollPhase, false);
        e.setTimestamp(stamp(200));
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(w, &e);
        break;
    }
    case Gesture::Key:
        sendKey(keyWindow(), g.key, g.mods);
        break;
    case Gesture::Type:
        for (QChar c : g.text) {
            QPointer<QWindow> w = keyWindow();
            if (!w) return;
            const int key = keyOf(c);
            QObject* focus = QGuiApplication::focusObject();
            // A character the keyboard has no key for comes from the input method, where the field takes one.
            if (!key && focus && focus->isWidgetType() &&
                static_cast<QWidget*>(focus)->testAttribute(Qt::WA_InputMethodEnabled)) {
                QInputMethodEvent e;
                e.setCommitString(QString(c));
                QApplication::sendEvent(focus, &e);
                continue;
            }
            const Qt::KeyboardModifiers mods = c.isUpper() && key ? Qt::ShiftModifier : Qt::NoModifier;
            sendKey(w, key ? key : Qt::Key_unknown, mods, QString(c));
        }
        break;
    case Gesture::Paste:
        QApplication::clipboard()->setText(g.text);
        sendKey(keyWindow(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Gesture::Close: {
        QWidget* front = frontWindow();
        if (!front) return;
        if (auto* main = qobject_cast<QMainWindow*>(front)) {
            // The frame itself stays; its child window in front is closed.
            if (auto* mdi = qobject_cast<QMdiArea*>(main->centralWidget()))
                if (QMdiSubWindow* child = mdi->activeSubWindow()) child->close();
            return;
        }
        if (QWindow* w = front->windowHandle()) w->close();
        break;
    }
    case Gesture::PutAway: putAwayFront(); break;
    }
}

QAbstractButton* carefulButton(QMessageBox* box) {
    if (QAbstractButton* b = box->escapeButton()) return b;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::RejectRole || box->buttonRole(b) == QMessageBox::NoRole) return b;
    if (QAbstractButton* b = box->defaultButton()) return b;
    return box->buttons().isEmpty() ? nullptr : box->buttons().front();
}

bool putAwayFront() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    // Counted on the window itself: a question it asks as it closes is put away in between.
    const int tries = modal->property("gestureTries").toInt();
    modal->setProperty("gestureTries", tries + 1);
    if (tries == 0) {
        sendKey(modal->windowHandle(), Qt::Key_Escape, Qt::NoModifier);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* b = carefulButton(box);
        if (b && tries < 3) b->click();
        else box->done(QMessageBox::Cancel);
    } else if (tries == 1) {
        if (QWindow* w = modal->windowHandle()) w->close();
    } else if (auto* fw = dynamic_cast<forms::qt::FormWindow*>(modal); fw && fw->form()) {
        try {
            fw->form()->Hide();
        } catch (const std::exception&) {
        }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->hide();
    }
    return true;
}

// --- making them ---------------------------------------------------------------------------------

int Maker::below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

QPoint Maker::pointIn(QWidget* window) {
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect room(origin, window->size());
    auto inRoom = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), room.left(), room.right()), std::clamp(p.y(), room.top(), room.bottom()));
    };
    auto anywhere = [&](QRect r) { return QPoint(r.left() + below(r.width()), r.top() + below(r.height())); };
    const auto widgets = reachable(window);
    if (widgets.empty() || chance(30)) return anywhere(room);
    int total = 0;
    for (const auto& [w, weight] : widgets) total += weight;
    int pick = below(total);
    QWidget* w = widgets.front().first;
    for (const auto& [c, weight] : widgets) {
        if (pick < weight) {
            w = c;
            break;
        }
        pick -= weight;
    }
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    const int how = below(100);
    if (how < 45) return inRoom(anywhere(r));
    if (how < 75) {
        // On its edge or just beside it: a frame's line, the strip between it and its neighbour.
        const int off = below(6) - 2;  // -2 .. 3: inside to outside
        switch (below(4)) {
        case 0: return inRoom(QPoint(r.left() - off, r.top() + below(r.height())));
        case 1: return inRoom(QPoint(r.right() + off, r.top() + below(r.height())));
        case 2: return inRoom(QPoint(r.left() + below(r.width()), r.top() - off));
        default: return inRoom(QPoint(r.left() + below(r.width()), r.bottom() + off));
        }
    }
    // Past a list's last row or column, else anywhere in it.
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        QWidget* port = view->viewport();
        const QRect pr(port->mapToGlobal(QPoint(0, 0)), port->size());
        const int rows = view->model()->rowCount(view->rootIndex()), cols = view->model()->columnCount(view->rootIndex());
        int y = pr.top(), x = pr.left();
        if (rows > 0) y = port->mapToGlobal(view->visualRect(view->model()->index(rows - 1, 0, view->rootIndex())).bottomLeft()).y() + 1;
        if (cols > 0) x = port->mapToGlobal(view->visualRect(view->model()->index(0, cols - 1, view->rootIndex())).topRight()).x() + 1;
        if (chance(70) && y <= pr.bottom()) return inRoom(QPoint(pr.left() + below(pr.width()), y + below(pr.bottom() - y + 1)));
        if (x <= pr.right()) return inRoom(QPoint(x + below(pr.right() - x + 1), pr.top() + below(pr.height())));
    }
    return inRoom(anywhere(r));
}

QString Maker::textToType() {
    static const QStringList pool = {
        "1", "12", "123", "0", "00", "-1", "-", ".", "1.5", "3.14159", "1,234", "999999999", "99999999999999999999",
        "1e5", "１２３", "－３", "２５０．５０", "a", "abc", "ABC", "ｱｲｳ", "世田谷", "記", "令和", "平成31", "13", "2/30",
        "R1", "😀", " ", "  x  ", "%s%n", "'", "\"", "\\", "〒", "①", "髙",
        "東京都世田谷区三軒茶屋一丁目一番地の一〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇〇",
    };
    if (chance(70)) return pool[below(static_cast<int>(pool.size()))];
    static const QString chars = QStringLiteral("0123456789.-,abcXYZ あア亜ｱ１－．／%'\\😀");
    QString out;
    const int n = 1 + below(chance(10) ? 300 : 8);
    for (int i = 0; i < n; ++i) {
        const int at = below(static_cast<int>(chars.size()));
        // The emoji is two units: taken whole.
        if (chars[at].isSurrogate()) out += chars.mid(chars[at].isHighSurrogate() ? at : at - 1, 2);
        else out += chars[at];
    }
    return out;
}

Gesture Maker::mouseGesture(Gesture::Kind kind, QWidget* target) {
    Gesture g;
    g.kind = kind;
    g.at = pointIn(target);
    if (kind == Gesture::Click) {
        const int b = below(100);
        g.button = b < 84 ? Qt::LeftButton : b < 95 ? Qt::RightButton : Qt::MiddleButton;
        if (chance(12)) g.mods = chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;
    } else if (kind == Gesture::Drag) {
        g.to = chance(50) ? pointIn(target) : g.at + QPoint(below(201) - 100, below(201) - 100);
    } else if (kind == Gesture::Wheel) {
        g.notches = (1 + below(5)) * (chance(50) ? 1 : -1);
        if (chance(10)) g.mods = Qt::ControlModifier;
    }
    return g;
}

QWidget* Maker::mouseTarget(QWidget* front) {
    if (!chance(20)) return front;
    std::vector<QWidget*> tools;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (visibleWindow(w) && w->windowType() == Qt::Tool) tools.push_back(w);
    std::sort(tools.begin(), tools.end(), [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
    return tools.empty() ? front : tools[below(static_cast<int>(tools.size()))];
}

Gesture Maker::nextClick(QWidget* front) {
    Gesture g;
    if (!front || QApplication::activePopupWidget() || qobject_cast<QMenu*>(front)) {
        g.kind = Gesture::PutAway;
        return g;
    }
    if (auto* box = qobject_cast<QMessageBox*>(front)) {
        QAbstractButton* b = carefulButton(box);
        if (!b) {
            g.kind = Gesture::PutAway;
            return g;
        }
        g.kind = Gesture::Click;
        g.at = b->mapToGlobal(b->rect().center());
        return g;
    }
    QWidget* target = mouseTarget(front);
    const int kind = below(100);
    if (kind < 2) {
        g.kind = Gesture::Close;
        return g;
    }
    // Aimed again where the first aim would enter a value or run a command that writes.
    const Gesture::Kind mouseKind = kind < 55   ? Gesture::Click
                                    : kind < 70 ? Gesture::DoubleClick
                                    : kind < 82 ? Gesture::Drag
                                                : Gesture::Wheel;
    for (int tries = 0; tries < 40; ++tries) {
        g = mouseGesture(mouseKind, target);
        if (!takes_ || takes_(g)) return g;
    }
    // The wheel takes no value anywhere.
    g.kind = Gesture::Wheel;
    g.notches = chance(50) ? 1 : -1;
    g.mods = Qt::NoModifier;
    return g;
}

Gesture Maker::next() {
    Gesture g;
    QWidget* front = frontWindow();
    if (hand_ == Hand::Clicks) return nextClick(front);
    if (!front) {
        g.kind = Gesture::Key;
        g.key = Qt::Key_Escape;
        return g;
    }
    // A message box is answered more often than not, a menu picked from or put away.
    if (auto* box = qobject_cast<QMessageBox*>(front); box && chance(70)) {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!buttons.isEmpty() && chance(75)) {
            QAbstractButton* b = buttons[below(static_cast<int>(buttons.size()))];
            g.kind = Gesture::Click;
            g.at = b->mapToGlobal(b->rect().center());
            return g;
        }
        g.kind = Gesture::Key;
        static const int keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Right};
        g.key = keys[below(5)];
        return g;
    }
    if (auto* menu = qobject_cast<QMenu*>(front); menu && chance(70)) {
        const QList<QAction*> actions = menu->actions();
        if (!actions.isEmpty() && chance(60)) {
            const QRect r = menu->actionGeometry(actions[below(static_cast<int>(actions.size()))]);
            g.kind = Gesture::Click;
            g.at = menu->mapToGlobal(r.center());
            return g;
        }
        g.kind = Gesture::Key;
        static const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape};
        g.key = keys[below(4)];
        return g;
    }
    // Where the mouse goes: the window in front, now and then a pick list beside it.
    QWidget* target = mouseTarget(front);
    const int kind = below(100);
    if (kind < 64) {
        g = mouseGesture(kind < 38 ? Gesture::Click : kind < 48 ? Gesture::DoubleClick : kind < 55 ? Gesture::Drag : Gesture::Wheel,
                         target);
    } else if (kind < 85) {
        g.kind = Gesture::Key;
        struct K {
            int key;
            Qt::KeyboardModifiers mods;
            int weight;
        };
        static const K keys[] = {
            {Qt::Key_Return, Qt::NoModifier, 14}, {Qt::Key_Tab, Qt::NoModifier, 10},     {Qt::Key_Backtab, Qt::ShiftModifier, 6},
            {Qt::Key_Escape, Qt::NoModifier, 5},  {Qt::Key_Up, Qt::NoModifier, 4},       {Qt::Key_Down, Qt::NoModifier, 4},
            {Qt::Key_Left, Qt::NoModifier, 3},    {Qt::Key_Right, Qt::NoModifier, 3},    {Qt::Key_PageUp, Qt::NoModifier, 2},
            {Qt::Key_PageDown, Qt::NoModifier, 2}, {Qt::Key_Home, Qt::NoModifier, 2},    {Qt::Key_End, Qt::NoModifier, 2},
            {Qt::Key_Delete, Qt::NoModifier, 3},  {Qt::Key_Backspace, Qt::NoModifier, 3}, {Qt::Key_Space, Qt::NoModifier, 3},
            {Qt::Key_F2, Qt::NoModifier, 3},      {Qt::Key_F4, Qt::NoModifier, 2},       {Qt::Key_Down, Qt::AltModifier, 2},
            {Qt::Key_Z, Qt::ControlModifier, 2},  {Qt::Key_A, Qt::ControlModifier, 2},   {Qt::Key_C, Qt::ControlModifier, 1},
            {Qt::Key_X, Qt::ControlModifier, 1},  {Qt::Key_V, Qt::ControlModifier, 2},   {Qt::Key_Insert, Qt::NoModifier, 1},
            {Qt::Key_Enter, Qt::KeypadModifier, 2}, {Qt::Key_F, Qt::AltModifier, 1},     {Qt::Key_E, Qt::AltModifier, 1},
            {Qt::Key_Down, Qt::ShiftModifier, 1}, {Qt::Key_Home, Qt::ControlModifier, 1}, {Qt::Key_F5, Qt::NoModifier, 1},
            {Qt::Key_F1, Qt::NoModifier, 1},      {Qt::Key_F4, Qt::AltModifier, 1},      {Qt::Key_Y, Qt::NoModifier, 1},
        };
        int total = 0;
        for (const K& k : keys) total += k.weight;
        int pick = below(total);
        for (const K& k : keys) {
            if (pick < k.weight) {
                g.key = k.key;
                g.mods = k.mods;
                break;
            }
            pick -= k.weight;
        }
    } else if (kind < 94) {
        g.kind = Gesture::Type;
        g.text = textToType();
    } else if (kind < 99) {
        g.kind = Gesture::Paste;
        static const QStringList pastes = {"1\t2\n3\t4", "abc\n", "12,345,678", "", "令和\t5\t13\t40"};
        g.text = chance(50) ? pastes[below(static_cast<int>(pastes.size()))] : textToType();
        if (chance(5)) g.text = QString(5000, QChar(u'記'));
    } else {
        g.kind = Gesture::Close;
    }
    return g;
}

// --- playing them --------------------------------------------------------------------------------

std::uint64_t Run::progress() { return progressCount.load(); }

int Run::play(const std::function<bool()>& goOn, std::string* stuck) {
    // Deeper than this many modal windows the front one is put away instead.
    constexpr int kDeepest = 5;
    QEventLoop loop;
    bool ending = false;
    int depth = 0, played = 0, waits = 0;
    std::function<void()> step, unwind;
    step = [&] {
        if (ending) return;
        ++progressCount;
        std::optional<Gesture> g;
        if (goOn()) g = source_();
        if (!g) {
            ending = true;
            QTimer::singleShot(0, &loop, unwind);
            return;
        }
        if (depth >= kDeepest && g->kind != Gesture::PutAway) {
            g = Gesture();
            g->kind = Gesture::PutAway;
        }
        // The next gesture once what this one sets off has had its turn, also from inside a
        // modal loop this one opens.
        QTimer::singleShot(1, &loop, step);
        journal_(*g);
        ++played;
        ++depth;
        gestures::play(*g);
        --depth;
    };
    unwind = [&] {
        const bool front = QApplication::activePopupWidget() || QApplication::activeModalWidget();
        if (!front && depth == 0) {
            loop.quit();
            return;
        }
        // The next try first: putting a window away may bring up another (a question as it closes).
        QTimer::singleShot(front ? 1 : 10, &loop, unwind);
        if (front) {
            ++progressCount;
            waits = 0;
            putAwayFront();
        } else if (++waits == 3000 && stuck) {
            // A gesture still waits in a loop of its own with no window in front.
            *stuck = "a gesture waits with no window in front";
        }
    };
    QTimer::singleShot(0, &loop, step);
    loop.exec();
    if (stuck && stuck->empty() && QApplication::activeModalWidget())
        *stuck = "a modal window stays: " + QApplication::activeModalWidget()->windowTitle().toStdString();
    return played;
}

}  // namespace gestures
