// A tax-office document of any number of pages of one layout (the statement of grounds, the grounds
// of leasehold ratios): one page on screen, its number in the page box `ImN1(0)` and the count in
// `lblMax`; pages numbered 1 ... N without gaps. Every page change saves the page it leaves; a delete
// removes the page and renumbers the pages above it in one transaction.
#pragma once

#include <string>

#include "opinion/document_frame.h"

namespace dao {
class Database;
}

namespace opinion {

// Deletes page `page` of a document database and moves every later page down by one, in the five
// value tables the paged documents use, all or nothing.
void DeleteDocumentPage(dao::Database& db, double page);
// The highest 頁番号 of 主テーブル; 0 when there is none.
int HighestDocumentPage(dao::Database& db);

class PagedDocument : public TaxOfficeDocument {
public:
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::Label lblMax{*this, "lblMax"};

    int PageCount() const { return pageCount_; }
    void PageCount(int count);
    void ReadPageCount();
    // 1 the previous page, 2 the next; any other value only saves the page on screen.
    void MovePage(int direction);
    void AddPage();
    void DeletePage();
    using TaxOfficeDocument::DATA_GET;
    // Clears, shows `page` in the page box and loads it.
    void DATA_GET(double page);
    // Saves `page` (0 saves nothing) from the controls.
    bool DATA_PUT(double page);
    // The page in the page box.
    double shownPage() const { return ImN1[0].value(); }

protected:
    PagedDocument(std::string windowName, std::string caption);
    double currentPage() const override { return ImN1[0].value(); }
    void firstActivation() override { DATA_GET(1.0); }
    bool saveDocument() override;
    // The four page tools, for the tool bars of the paged documents.
    static std::vector<std::pair<std::string, std::string>> pageTools();
    void addPageMenu();
    bool pageCommand(const std::string& id);

private:
    int pageCount_ = 1;
};

}  // namespace opinion
