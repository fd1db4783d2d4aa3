// The page of a two-column published-price sheet (AS-4-1, AG-2): 公示地 left, 基準地 right.
#pragma once

#include <memory>

namespace forms {
class Form;
}
namespace report {
class Page;
}

namespace SO_JRI_PRN {

class CaseSheet;

namespace published {

// Each column's strike line, from its lower left to its upper right corner.
struct ColumnStrikes {
    long left[4], right[4];
};

// From the card print dialog (or with no page given) the sheet opens a page of its own and strikes the
// column of the other kind (kind 1 the right, 2 the left, any other none); otherwise it fills the
// caller's page. Answers whether the page is the sheet's own.
bool takeColumnPage(CaseSheet& s, forms::Form* form, std::unique_ptr<report::Page>* page, int kind,
                    const ColumnStrikes& strikes);
// Ends the sheet's own page, or hands the caller's back unended for its next card.
void handBackColumnPage(CaseSheet& s, std::unique_ptr<report::Page>* page, bool ownPage);

}  // namespace published
}  // namespace SO_JRI_PRN
