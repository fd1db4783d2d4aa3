// The main window of the headless user-flow tests: a fixed client area, nothing shown, closing noted.
#pragma once

#include "app/SO_MDI.h"

class FlowFrame : public MdiFrame {
public:
    MduWnd::FormPlace place() const override {
        MduWnd::FormPlace p;
        p.Left = 0, p.Top = 0, p.Width = 15000, p.Height = 11000;
        return p;
    }
    void showMaximized() override {}
    void showAt(const profile::WindowRect&) override {}
    void closeFrame() override { closed = true; }
    bool closed = false;
};
