// The program's main window for the on-screen entry tests: an MDI frame that fills the screen, as
// the program opens it, with the case cards and report pages inside it as the program shows them.
#pragma once

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

#include "app/SO_MDI.h"

class ProgramFrame : public QMainWindow, public MdiFrame {
public:
    ProgramFrame() {
        mdi = new QMdiArea(this);
        setCentralWidget(mdi);
        if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry());
    }
    MduWnd::FormPlace place() const override { return {}; }
    void showMaximized() override { QMainWindow::showMaximized(); }
    void showAt(const profile::WindowRect&) override { show(); }
    void closeFrame() override {}
    QMdiArea* mdi = nullptr;
};
