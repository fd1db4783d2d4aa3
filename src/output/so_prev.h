// The print preview window (SO_PREV, "印刷イメージ"): the pages of a preview job on the preview
// surface VsP, paging, zoom, and printing all pages or the shown one in a number of copies.
// VsP's pages live in a report::PreviewDocument; the Qt backend paints it with
// report::PreviewSurface (platform/report/preview_surface.h), found through report::attachPreview.
#pragma once

#include <memory>

#include "platform/forms/forms.h"
#include "platform/report/preview.h"

class SO_PREV : public forms::Form {
public:
    // Takes the pages of the job (a run still making pages gives them as they come into view).
    explicit SO_PREV(std::unique_ptr<report::PreviewDocument> pages = nullptr);
    explicit SO_PREV(std::shared_ptr<report::PreviewDocument> pages);
    ~SO_PREV() override;

    forms::Panel PanHead{*this, "PanHead"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ComboBox cmbZoomMode{*this, "cmbZoomMode"};
    forms::ComboBox cmbZoom{*this, "cmbZoom"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::Button CsCmdPrintAll{*this, "CsCmdPrintAll"};
    forms::Button CsCmdPrintSingle{*this, "CsCmdPrintSingle"};
    forms::Picture VsP{*this, "VsP"};
    forms::Picture Picture1{*this, "Picture1"};
    forms::Button Command1{*this, "Command1"};  // last page
    forms::Button Command2{*this, "Command2"};  // next page
    forms::Button Command3{*this, "Command3"};  // previous page
    forms::Button Command4{*this, "Command4"};  // first page
    forms::Label lblPage{*this, "lblPage"};
    forms::Label lblMaxPage{*this, "lblMaxPage"};
    // Makes the run's further pages while the user looks at the first ones.
    forms::Timer pageMaker{*this, "pageMaker"};

    report::PreviewDocument& surface() { return *doc_; }

    // Shows the preview modally.
    void Disp();
    void Refresh_Botton();

    // Where printed pages go (tests print into a PDF); unset: the default printer.
    std::function<std::unique_ptr<report::Device>()> openPrinter;

private:
    void applyZoomMode();
    void applyZoom();
    void showPage(int page);
    void print(bool all);
    void pagesGrown();
    // Shared with the surface that paints it on screen, which may go after this screen.
    std::shared_ptr<report::PreviewDocument> doc_;
};
