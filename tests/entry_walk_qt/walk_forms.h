// What the walks over every form share: the program's frame (maximised on the screen, the Qt
// backend in it, modal forms and dialogs given up), and each form of a shard opened afresh in each
// state a user brings about on it (every_form::visitStates), handed to a walk, then unloaded with
// whatever it opened.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "walk_ui.h"

namespace forms {
class Form;
}

namespace entry_walk {

class WalkFrame {
public:
    // `paint`: the windows are painted as they are walked (else laid out and shown only).
    explicit WalkFrame(bool paint);
    ~WalkFrame();
    WalkFrame(const WalkFrame&) = delete;
    WalkFrame& operator=(const WalkFrame&) = delete;
    WalkUi& ui() { return *ui_; }
    // The frame made the active window (the off-screen platform keeps a destroyed active window).
    void activate() { frame_.activateWindow(); }

private:
    QMainWindow frame_;
    std::shared_ptr<WalkUi> ui_;
};

struct FormsWalked {
    std::set<std::string> names;        // the forms walked (in any state)
    std::vector<std::string> problems;  // a form that could not be opened, and why
};

// Every form of shard `shard` of `shards` (all of them when `only` is set: those it names, comma
// separated), in each of its states: `walk` gets the form shown on the frame and its name with the
// state ("SO_02 [ID_一覧表示]"); `walked` (may be empty) hears the form's name, state and the
// milliseconds the state took.
FormsWalked walkFormsOfShard(WalkFrame& frame, int shard, int shards, const char* only, bool paint,
                             const std::function<void(forms::Form&, const std::string& where)>& walk,
                             const std::function<void(const std::string& name, const std::string& state, long long ms)>& walked);

}  // namespace entry_walk
