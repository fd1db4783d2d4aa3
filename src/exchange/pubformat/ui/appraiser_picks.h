// The appraiser boxes of both format wizards: a prefecture code and an appraiser's name, each
// filled from the one pick list beside them.
#pragma once

namespace forms {
class Form;
class ListBox;
class NumberBox;
class TextBox;
}  // namespace forms

namespace exchange::pubformat {

// What the pick list serves: the prefecture box or the name box.
enum class AppraiserPick { None = -1, Prefecture = 0, Name = 1 };

// The prefectures, with the default prefecture chosen while the box is still empty.
AppraiserPick ListPrefectures(forms::Form& form, forms::ListBox& list, const forms::NumberBox& prefecture);
// The appraisers of the prefecture in the box.
AppraiserPick ListAppraisers(forms::ListBox& list, const forms::NumberBox& prefecture);
// The picked line goes into the box the list serves.
void TakeAppraiserPick(const forms::Form& form, forms::ListBox& list, AppraiserPick serves,
                       forms::NumberBox& prefecture, forms::TextBox& name);

}  // namespace exchange::pubformat
