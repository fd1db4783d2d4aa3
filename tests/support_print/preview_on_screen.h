// Print screens on the Qt backend (off-screen) with the real preview window: while a run is going,
// the preview window that opens is closed by its "閉じる" button as a user closes it, and the
// pre-print check's message list, which asks before the output, by its このまま出力 (after a run by
// its close box). After the run the memory the preview let go
// of is taken and scribbled over, as the next work of a long session does, before the windows
// closed during the run are deleted: a surface still pointing into the freed pages then fails.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/print_engine.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/report/preview.h"

namespace preview_on_screen {

struct Closed {
    int previews = 0;   // preview windows closed by their 閉じる button
    int messageLists = 0;
    std::vector<std::string> otherWindows;  // titles of any other window that stood in the way
};

// Runs `act` (a command that previews) with the real preview window; every window the run opens
// modally is closed as described above.
inline Closed runClosingPreviews(const std::function<void()>& act) {
    MduPrint_V7::SetPreviewWindow(nullptr);
    Closed closed;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const std::string title = w->windowTitle().toStdString();
            if (title.rfind("印刷イメージ", 0) == 0) {
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == "閉じる" && b->isVisible()) {
                        ++closed.previews;
                        b->click();
                        return;
                    }
            } else if (title.rfind("印刷チェックメッセージ", 0) == 0) {
                // Before the output the list asks whether to go on: the user goes on; after a run
                // it is closed.
                ++closed.messageLists;
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text().startsWith(QString::fromUtf8("このまま出力")) && b->isVisible()) {
                        b->click();
                        return;
                    }
                w->close();
                return;
            } else if (QApplication::activeModalWidget() == w) {
                closed.otherWindows.push_back(title);
                w->close();
                return;
            }
        }
    });
    watcher.start();
    act();
    watcher.stop();
    // The pages' memory, freed with the preview screen, in use again.
    std::vector<std::unique_ptr<unsigned char[]>> reuse;
    for (int i = 0; i < 4096; ++i) {
        reuse.emplace_back(new unsigned char[sizeof(report::PreviewDocument)]);
        std::memset(reuse.back().get(), 0xA5, sizeof(report::PreviewDocument));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return closed;
}

}  // namespace preview_on_screen
