// Every form of the program, as the tests that open them all walk them (the window fit at two
// screen sizes, the entry walk): the forms registered by name and the dialogs their screens make
// themselves, one list for all. And the valuation file they open over: a title page and lands of
// the three series, so windows that list lands show their lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/qt/qt_ui.h"

namespace forms {
class Form;
}
namespace testing_support {
class TempDir;
}

namespace every_form {

using Factory = std::function<std::unique_ptr<forms::Form>()>;

// Each form once, the registered names first (in name order), then the others. A factory may
// answer nullptr (a name whose screen is not linked in).
std::vector<Factory> factories();

// Folders of the program and a valuation file number 1 under `dir`, with its settings, a title page
// and the lands 住宅地-1, 商業地-1, 大工場-1 and ゴルフ-1, and the era, prefecture and municipality
// masters (installation prefecture 13; each prefecture has its municipality master, as installed);
// the context points at them.
void prepareValuationFile(const testing_support::TempDir& dir);
// The context pointed at that file again (as prepareValuationFile leaves it), its files as they are.
void pointAtValuationFile(const testing_support::TempDir& dir);

// The states a user brings about on a shown form, one after the other on the same window: as it
// opens (""), with its list pane shown, then hidden, then with its drawing pane ("ID_一覧表示",
// "ID_一覧非表示", "ID_図面パネル"), then a wizard's later steps ("STEP 2" ... "STEP 6", by 次へ). `visit` is
// called in each (false ends the visit); `settle` lets what the window posted run.
void visitStates(forms::Form& form, const std::function<bool(const std::string& state)>& visit,
                 const std::function<void()>& settle);

// The Qt backend, except that a form another one opens modally (while it loads, or from what a
// walk does on it) is not run: it is noted and put away, as if cancelled, so the form walked
// stays the one in front.
class PutAwayModals : public forms::qt::QtUi {
public:
    using QtUi::QtUi;
    void showForm(forms::Form& form, bool modal) override;
    std::vector<std::string> opened;
};

}  // namespace every_form
