// Window positions of the print windows in WindowPos.ini (MduWnd), under the form's name.
#pragma once

namespace forms {
class Form;
}

namespace output_detail {

// Without a program folder (tools, tests without one) nothing is read or written.
void RestorePlace(forms::Form& form, bool sizable);
void SavePlace(const forms::Form& form, bool sizable);
// Centres the form on the usable screen.
void CentrePlace(forms::Form& form);

}  // namespace output_detail
