// The four published land-price cards, each a CardScreen with its boxes, tables and layout:
// SO_K01_1 (住宅地・商業地), SO_K02_1 (工業地), SO_K03_1 (大規模工場用地), SO_K04_1 (ゴルフ場用地).
// Each registers itself by its form name, so the case store creates it hidden when it needs it.
#pragma once

#include "cases/published_ui/published_card_screen.h"

class SO_K01_1 : public cases::published::CardScreen {
public:
    SO_K01_1();
    ~SO_K01_1() override;
};

class SO_K02_1 : public cases::published::CardScreen {
public:
    SO_K02_1();
    ~SO_K02_1() override;
};

class SO_K03_1 : public cases::published::CardScreen {
public:
    SO_K03_1();
    ~SO_K03_1() override;

protected:
    // The differential to neighbouring residential land (T13) opens the sentence editor.
    bool textDblClick(int index) override;
};

class SO_K04_1 : public cases::published::CardScreen {
public:
    SO_K04_1();
    ~SO_K04_1() override;
};

namespace cases::published {
// The card of kind 1-4 as the case store keeps it (loaded hidden when no window shows it).
CardScreen& publishedCard(int kind);
// The main menu and the report pages: the card of the kind on the case of the key (empty: none),
// shown modeless for the caller.
void OpenPublishedCard(int kind, forms::Form* caller, const std::string& name = {}, double number = 0);
}  // namespace cases::published
