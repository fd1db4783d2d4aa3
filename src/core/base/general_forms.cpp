// Forms by name: QvGlobal.LoadFormByName, IsFormLoaded, UnloadForm, CenterForm and
// KELMAR.FindLoadedForm over the forms layer's registry.
#include <algorithm>
#include <new>

#include "core/base/general.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace QvGlobal {

namespace {

void showLoadError(long number, const std::string& description) {
    // Both numbers stand for a lack of memory and get advice the user can act on instead of an
    // error number.
    if (number == 7 || number == 50003) {
        forms::MsgBox("ﾒﾓﾘが不足しています。\n他のｱﾌﾟﾘｹｰｼｮﾝを終了するか\nこれ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。\n",
                      forms::vbExclamation);
    } else {
        ShowErrorBox(number, description);
    }
}

}  // namespace

std::unique_ptr<forms::Form> LoadFormByName(const std::string& name) {
    try {
        std::unique_ptr<forms::Form> form = forms::createForm(name);
        // Thrown inside the try so that an unregistered name takes the same path to the error box
        // as a failing Load.
        if (!form) throw forms::NumberedError(5, "フォーム「" + name + "」は登録されていません。");
        // If this throws, the form is destroyed before the handler runs, so the caller never
        // receives a half-loaded one.
        form->Load();
        return form;
    } catch (const std::exception& e) {
        showLoadError(forms::errorNumber(e), e.what());
        return nullptr;
    }
}

bool IsFormLoaded(const std::string& name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name) return true;
    return false;
}

// The pointer is only compared until it matches a loaded form, so one that has already left the
// list is not called through.
void UnloadForm(forms::Form* form) {
    if (!form) return;
    for (forms::Form* f : forms::loadedForms()) {
        if (f != form) continue;
        try {
            f->Unload();
        } catch (...) {
        }
        // Leaves the loop at once, since unloading may change the list being walked.
        return;
    }
}

void CenterForm(forms::Form& form) {
    // Screen 15360 and form 6400 give 7680 - 3200 = 4480. A form larger than the screen gives a
    // negative value, which setPosition receives as 0.
    const int left = forms::ui().screenWidthTwips() / 2 - form.width() / 2;
    const int top = forms::ui().screenHeightTwips() / 2 - form.height() / 2;
    form.setPosition(std::max(0, left), std::max(0, top));
}

}  // namespace QvGlobal

namespace KELMAR {

forms::Form* FindLoadedForm(const std::string& name) {
    // Without this test, an empty text would match a form that has no name.
    if (name.empty()) return nullptr;
    for (forms::Form* f : forms::loadedForms())
        if (QvGlobal::TextEqualsIgnoreCase(f->name(), name)) return f;
    return nullptr;
}

}  // namespace KELMAR
