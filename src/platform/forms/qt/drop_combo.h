// A combo box whose drop-down list the model can open and that tells the model when the user
// opens or closes it.
#pragma once

#include <QComboBox>
#include <functional>

namespace forms::qt {

class DropCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void(bool open)> onPopup;
    void showPopup() override {
        QComboBox::showPopup();
        if (onPopup) onPopup(true);
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (onPopup) onPopup(false);
    }
};

}  // namespace forms::qt
