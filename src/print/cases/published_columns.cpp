#include "print/cases/published_columns.h"

#include "platform/forms/form.h"
#include "print/cases/sheet_frame.h"

namespace SO_JRI_PRN::published {

bool takeColumnPage(CaseSheet& s, forms::Form* form, std::unique_ptr<report::Page>* page, int kind,
                    const ColumnStrikes& strikes) {
    // The dialog has no page of its own: the sheet opens one and strikes the other kind's column.
    const bool ownPage = (form && form->name() == "SOU_JireiPrn") || !page || !*page;
    if (!ownPage) {
        s.usePage(*page);
        return false;
    }
    s.openPage();
    if (const long* strike = kind == 1 ? strikes.right : kind == 2 ? strikes.left : nullptr)
        s.line(strike[0], strike[1], strike[2], strike[3]);
    return true;
}

void handBackColumnPage(CaseSheet& s, std::unique_ptr<report::Page>* page, bool ownPage) {
    if (ownPage) s.finish();
    else s.returnPage(*page);
}

}  // namespace SO_JRI_PRN::published
