// The grounds of the leasehold ratios of published standard lands (SO_OPT_13): two lands a page,
// any number of pages; each with its number, leasehold ratio, leasehold price, unencumbered price
// and the grounds. The printed rows are numbered across the pages (page 3 holds 5 and 6).
#pragma once

#include <memory>
#include <utility>

#include "opinion/document_pages.h"

namespace core {
class clsFocus;
}

namespace opinion {

class SO_OPT_13 : public PagedDocument {
public:
    SO_OPT_13();
    ~SO_OPT_13() override;
    // For each row the leasehold price the ratio and the land price suggest (thousand yen, one
    // decimal): the land price × the ratio / 100 (× 1 without a ratio). Shown nowhere: the page
    // holds what the appraiser typed.
    std::pair<double, double> KEISAN() const;
    void PrintGroundsPage(int mode) { PrintDocument(mode); }

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
    bool documentCommand(const std::string& id) override;

private:
    std::unique_ptr<core::clsFocus> focus_;
};

}  // namespace opinion
