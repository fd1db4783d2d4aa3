// Clearing a case card back to a new case, its drawing pane, the colour of a transaction card's
// case-number fields and the title of the flat cards.
#pragma once

#include <string>

namespace forms { class Form; }

namespace Sou_jirei {

// Resets every control of the card by its name and kind (the first matching rule decides), then puts
// back the form's defaults. keyFlag 1 clears the key boxes (index 0) too; any other value keeps them.
// The case list grid Spd, the hidden condition grid vaSpread2 and the search boxes keep their contents.
void ClearCardForm(forms::Form& card, int keyFlag);

// Empties the drawing-name labels J_Map1 and J_Map2, the pictures Pic(0) and Pic(1), and hides the
// panels SSPanel1(0) and SSPanel1(1) that say a drawing cannot be shown.
void ClearCardMapImages(forms::Form& card);

// Colours ImT1(1) and ImN1(1) of the loaded transaction card of the kind: light grey when both are
// empty, light yellow otherwise. Other kinds, or a card that is not loaded, change nothing.
void MarkCaseNameFields(const std::string& kind);

// The title of the direct-method (Qv_SO_S01), rental (Qv_SO_S05) and development (Qv_SO_Z01) cards
// from their current case key; any other form, or a form without the title controls, stays as it is.
void SetCardTitle(forms::Form& card);
// The same for the loaded form of that name.
void SetCardTitle(const std::string& formName);

}  // namespace Sou_jirei
