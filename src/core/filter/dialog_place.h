// Where the grid dialogs open: the position saved under the form's name in WindowPos.ini of the
// program folder, restored on load and saved on unload. Without a program folder (tools, tests
// that set none) there is no file and nothing happens.
#pragma once

namespace forms {
class Form;
}

namespace core {

void RestoreDialogPlace(forms::Form& form);
void SaveDialogPlace(const forms::Form& form);

}  // namespace core
