// Splitter panes that the user drags, and the lock that keeps a pane shut.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace forms {

// The at() call is there for its range check: a pane that does not exist throws std::out_of_range,
// a negative one too, as it turns into a huge index. A pane beyond the end of locked_ is unlocked.
bool Splitter::paneLocked(int pane) const {
    panes_.at(static_cast<std::size_t>(pane));
    return static_cast<std::size_t>(pane) < locked_.size() && locked_[static_cast<std::size_t>(pane)];
}

void Splitter::setPaneLocked(int pane, bool on) {
    panes_.at(static_cast<std::size_t>(pane));
    // locked_ grows only when a lock is first set, so it may be shorter than panes_ until then.
    if (locked_.size() < panes_.size()) locked_.resize(panes_.size(), false);
    locked_[static_cast<std::size_t>(pane)] = on;
    notify(Prop::State);
}

void Splitter::dragBar(int pane, int twips) {
    requireUsable("drag the bar of");
    // A bar follows its pane, so the last pane has none: three panes have bars 0 and 1.
    if (pane < 0 || pane + 1 >= static_cast<int>(panes_.size()))
        throw UserActionError(displayName() + " has no bar after pane " + std::to_string(pane));
    if (paneLocked(pane)) throw UserActionError(displayName() + ": pane " + std::to_string(pane) + " is locked");
    noteDragged(pane, twips);
}

// Checks no lock; dragBar() does that first.
void Splitter::noteDragged(int pane, int twips) {
    sizes_.at(static_cast<std::size_t>(pane)) = std::max(0, twips);
    fire(onMove);
}

}  // namespace forms
