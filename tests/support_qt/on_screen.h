// What the on-screen entry tests share: events let through, text typed as the keyboard sends it,
// and message boxes answered at once with their prompts kept.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/forms/message_box.h"

namespace on_screen {

inline void settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

// Characters as the keyboard (or the input method) sends them, Japanese ones included.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A box entered as a user enters it (a click, which selects what it holds) and a figure typed over
// what it held; leaving it is the caller's (Enter, Tab, a click elsewhere, a command).
inline void clickAndType(QLineEdit* box, const char* figure) {
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    settle();
    box->selectAll();
    QTest::keyClicks(box, figure);
}

class Boxes : public forms::MessageBoxBackend {
public:
    explicit Boxes(int answer = forms::vbOK) : answer_(answer) {}
    int show(const forms::MessageBoxRequest& r) override {
        prompts.push_back(r.prompt);
        return answer_;
    }
    std::vector<std::string> prompts;

private:
    int answer_;
};

}  // namespace on_screen
