// Every text box a screen keeps in a sized text field holds no more than that field takes: checked
// over every form the program opens against the store's layouts (the field each box goes to), so a
// box can never take what its save would then refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SO_MENU1.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_layouts.h"
#include "cases/rental_cases.h"
#include "opinion/document_frame.h"
#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/headless.h"
#include "sheets/sheet_page.h"
#include "store/layouts.h"

namespace {

// Returns the size of the first match, or 0 when the table or field is not found; the caller must
// rule out 0 before using it as a limit.
int fieldSize(const std::vector<store::TableLayout>& tables, const std::string& table, const std::string& field) {
    for (const auto& t : tables)
        if (t.name == table)
            for (const auto& f : t.fields)
                if (f.name == field) return f.size;
    return 0;
}

// "form box: holds N, field M" for a box that takes more than the field, or takes any length.
void check(const forms::Form& form, const forms::TextBox& box, int fieldChars, std::vector<std::string>& faults) {
    // A limit of 0 or less means any length. For a field of 50, a box of 50 passes, while boxes of
    // 51 or 0 are reported.
    const int limit = box.maxLength();
    if (limit > 0 && limit <= fieldChars) return;
    faults.push_back(form.name() + " " + box.displayName() + ": takes " + (limit > 0 ? std::to_string(limit) : "any length") +
                     ", its field holds " + std::to_string(fieldChars) + " characters");
}

void checkFlatCard(const forms::Form& form, const std::vector<cases::TextBinding>& bindings, const cases::FlatLayout& layout,
                   std::vector<std::string>& faults) {
    for (const auto& b : bindings) {
        // The cast gives null when the control is missing or is not a text box. Such bindings, and
        // fields without a size, are passed over without a fault.
        auto* box = dynamic_cast<forms::TextBox*>(form.find(b.array, b.index));
        const int size = cases::flatFieldSize(layout, b.field);
        if (box && size > 0) check(form, *box, size, faults);
    }
}

}  // namespace

TEST(BoxLengths, EveryStoredTextBoxHoldsNoMoreThanItsField) {
    forms::HeadlessUi ui;
    // All text boxes of a page share one field, 値 of 文字テーブル, so one limit serves them all;
    // documents take theirs from a separate set of tables. On the flat cards each box has its own
    // field and size.
    const int pageText = fieldSize(store::valueTables(), "文字テーブル", "値");
    const int documentText = fieldSize(store::documentValueTables(), "文字テーブル", "値");
    ASSERT_GT(pageText, 0);
    ASSERT_GT(documentText, 0);
    std::vector<std::string> faults;
    int pages = 0, documents = 0, flat = 0;
    for (const std::string& name : forms::registeredFormNames()) {
        // Each form is destroyed at the end of its turn, so forms do not pile up over the loop.
        std::unique_ptr<forms::Form> form = forms::createForm(name);
        if (!form) continue;
        if (auto* page = dynamic_cast<sheets::SheetPage*>(form.get())) {
            ++pages;
            const auto& t = page->traits();
            // textLast is included, and the control array may have gaps, hence the exists test.
            // Boxes listed in memoTexts are exempt from the limit.
            for (int i = t.textFirst; i <= t.textLast; ++i)
                if (page->ImText1.exists(i) && std::find(t.memoTexts.begin(), t.memoTexts.end(), i) == t.memoTexts.end())
                    check(*page, page->ImText1[i], pageText, faults);
        } else if (auto* doc = dynamic_cast<opinion::TaxOfficeDocument*>(form.get())) {
            ++documents;
            // Bounds.texts is the last index, not a count, so the loop includes it; long texts are
            // exempt here.
            for (int i = 0; i <= doc->Bounds.texts; ++i)
                if (doc->ImText1.exists(i) && !doc->LongText(i)) check(*doc, doc->ImText1[i], documentText, faults);
        } else if (name == "Qv_SO_S05") {
            ++flat;
            checkFlatCard(*form, cases::rentalTextBindings(), cases::rentalLayout(), faults);
        } else if (name == "Qv_SO_Z01") {
            ++flat;
            checkFlatCard(*form, cases::developmentTextBindings(), cases::developmentLayout(), faults);
        } else if (name == "Qv_SO_S01") {
            ++flat;
            checkFlatCard(*form, cases::directMethodTextBindings(), cases::directMethodLayout(), faults);
        }
    }
    // Without these counts the test would pass with nothing checked, for instance if the forms
    // were not registered or a cast stopped matching.
    EXPECT_GT(pages, 40);
    EXPECT_GT(documents, 10);
    EXPECT_EQ(flat, 3);
    // Faults are gathered and shown together, so one run names every box to correct.
    std::string list;
    for (const std::string& f : faults) list += f + "\n";
    EXPECT_TRUE(faults.empty()) << list;
}
