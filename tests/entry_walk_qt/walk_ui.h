// The forms backend the walks run on: the Qt one, with what a key or a click may bring up besides
// the form walked (another form opened modally, an input box, a colour dialog, a pop-up menu, a
// file chooser) given up at once, as if cancelled, so the form walked stays the one in front.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/shell/dialogs.h"
#include "support_qt/every_form.h"

namespace entry_walk {

class NoFiles : public shell::DialogBackend {
public:
    std::string chooseFile(const shell::FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const shell::FolderDialogRequest&) override { return {}; }
};

class WalkUi : public every_form::PutAwayModals {
public:
    using PutAwayModals::PutAwayModals;
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<long> colorDialog(long) override { return std::nullopt; }
    std::optional<std::string> popupMenu(const std::vector<forms::PopupEntry>&, const forms::PopupPlace&) override {
        return std::nullopt;
    }
};

}  // namespace entry_walk
