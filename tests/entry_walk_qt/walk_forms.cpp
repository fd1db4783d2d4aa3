#include "walk_forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

#include <exception>

#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/shell/dialogs.h"
#include "support_qt/every_form.h"
#include "support_qt/on_screen.h"

namespace entry_walk {

WalkFrame::WalkFrame(bool paint) {
    auto* mdi = new QMdiArea(&frame_);
    frame_.setCentralWidget(mdi);
    // The program's frame, maximised on the screen as it shows itself.
    frame_.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(forms::qt::guessedFrameMargins()));
    frame_.show();
    forms::qt::installQtUi(mdi);
    ui_ = std::make_shared<WalkUi>(mdi);
    forms::setUiBackend(ui_);
    shell::setDialogBackend(std::make_shared<NoFiles>());
    if (!paint) frame_.setUpdatesEnabled(false);
    on_screen::settle();
}

WalkFrame::~WalkFrame() { forms::setUiBackend(nullptr); }

FormsWalked walkFormsOfShard(WalkFrame& frame, int shard, int shards, const char* only, bool paint,
                             const std::function<void(forms::Form&, const std::string& where)>& walk,
                             const std::function<void(const std::string& name, const std::string& state, long long ms)>& walked) {
    FormsWalked out;
    WalkUi& ui = frame.ui();
    std::set<std::string> seen;
    const std::vector<every_form::Factory> all = every_form::factories();
    auto settle = [] { on_screen::settle(); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!only && static_cast<int>(i % static_cast<std::size_t>(shards)) != shard) continue;
        // Each state on a form freshly opened: what was typed in one state does not stop the way
        // to the next (a wizard refusing 次へ over the values typed on its first step).
        std::vector<std::string> states;
        std::string name;
        for (int round = -1; round < static_cast<int>(states.size()); ++round) {
            std::unique_ptr<forms::Form> form;
            try {
                form = all[i]();
                if (!form) break;
                name = form->name();
                if (round < 0 && !seen.insert(name).second) break;
                if (only && *only && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) break;
                form->Load();
                if (!form->isLoaded()) break;
                form->Show(false);
                // What a walk looks at is where keys and clicks land and what the controls hold:
                // the windows are laid out and shown as a user has them, only not painted (which
                // takes half the walk's time), unless asked.
                if (!paint)
                    if (QWidget* w = ui.windowOf(*form)) w->window()->setUpdatesEnabled(false);
                on_screen::settle();
            } catch (const std::exception& e) {
                out.problems.push_back(name + ": could not be opened (" + e.what() + ")");
                break;
            }
            QElapsedTimer formClock;
            formClock.start();
            int state = 0;
            every_form::visitStates(
                *form,
                [&](const std::string& s) {
                    if (round < 0) {
                        states.push_back(s);
                        return true;
                    }
                    if (state++ < round) return true;
                    out.names.insert(name);
                    walk(*form, name + (s.empty() ? "" : " [" + s + "]"));
                    return false;
                },
                settle);
            if (walked && round >= 0) walked(name, states[static_cast<std::size_t>(round)], formClock.elapsed());
            frame.activate();
            QApplication::processEvents();
            try {
                if (form->isLoaded()) form->Unload();
            } catch (const std::exception&) {
            }
            // One at a time from a fresh list: a form's unload may free others it owns (a picker).
            for (std::set<forms::Form*> tried;;) {
                forms::Form* next = nullptr;
                for (forms::Form* f : forms::loadedForms())
                    if (f != form.get() && !tried.count(f)) next = f;
                if (!next) break;
                tried.insert(next);
                next->Unload();
            }
            form.reset();
            for (int k = 0; k < 3; ++k) QApplication::processEvents();
        }
    }
    return out;
}

}  // namespace entry_walk
