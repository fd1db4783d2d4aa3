/*
 * Shows a print job's pages in a modal window with paging, zoom and printing. The document may
 * still be producing pages: a timer makes more while the window is open, and the document reports
 * growth through a callback that updates the page count and buttons. Commands that need a page not
 * yet made have it made first. Zoom mode, zoom and copies are read from the ini when the window is
 * shown and written back on unload. The document is shared and may outlive the window, so
 * callbacks into the window must be removed before it goes.
 */
#include "output/so_prev.h"

#include <cstdlib>

#include "core/base/settings.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"
#include "platform/report/devices.h"
#include "platform/report/preview_attach.h"
#include "platform/text/whole_number.h"

namespace {
constexpr const char* kSection = "SO_PREV";
}

// Hands ownership over to a shared pointer. A null argument becomes an empty document in both
// constructors, so doc_ can be used without null checks.
SO_PREV::SO_PREV(std::unique_ptr<report::PreviewDocument> pages)
    : SO_PREV(pages ? std::shared_ptr<report::PreviewDocument>(std::move(pages)) : std::make_shared<report::PreviewDocument>()) {}

SO_PREV::SO_PREV(std::shared_ptr<report::PreviewDocument> pages)
    : Form("SO_PREV", "印刷イメージ"), doc_(pages ? std::move(pages) : std::make_shared<report::PreviewDocument>()) {
    // Uses doc_, because pages may already have been moved from.
    report::attachPreview(&VsP, doc_);
    CSCmdBtn1.add(0).setCaption("閉じる");
    ImNumber1.add(1).setFormat("##0");
    ImNumber1[1].setRange(0, 999);
    CsCmdPrintAll.setCaption("全ページ印刷");
    CsCmdPrintSingle.setCaption("表示ページ印刷");
    cmbZoomMode.setStyle(2);
    cmbZoom.setStyle(0);
    Command4.setCaption("|<");
    Command3.setCaption("<");
    Command2.setCaption(">");
    Command1.setCaption(">|");
    lblPage.setCaption("1");

    row({&CSCmdBtn1[0], &cmbZoomMode, &cmbZoom, "印刷部数", &ImNumber1[1], &CsCmdPrintAll, &CsCmdPrintSingle}, &PanHead);
    row({&PanHead});
    row(std::vector<forms::LayoutItem>{{&VsP}}, nullptr, true);
    row({&Command4, &Command3, &lblPage, &Command2, &Command1, "／", &lblMaxPage}, &Picture1);
    row({&Picture1});

    setSize(12000, 9000);
    onLoad = [this] {
        MduWnd::RestoreWindowPos(*this, true);
        cmbZoomMode.Clear();
        for (const char* m : {"表示倍率", "画面幅", "２ページを横表示", "ページ全体", "画面幅とページ幅",
                              "画面幅に合わせてページを伸張"})
            cmbZoomMode.AddItem(m);
        {
            // Setting the index would otherwise fire onClick and apply the mode here; Disp applies
            // the zoom itself once the stored values are in.
            BlockEvents quiet(*this);
            cmbZoomMode.setListIndex(report::PreviewDocument::ZoomWholePage);
        }
        cmbZoom.Clear();
        for (int z = report::PreviewDocument::kMinZoom; z <= report::PreviewDocument::kMaxZoom; z += 25)
            cmbZoom.AddItem(std::to_string(z));
        ImNumber1[1].setSpinEnabled(false);
    };
    onActivate = [this] { lblMaxPage.setCaption(std::to_string(doc_->pageCount())); };
    // A run that shows its first pages before it has made them all makes the rest between the
    // user's moves; a page asked for (next, last, print) is made at once.
    pageMaker.onTimer = [this] {
        doc_->makeMore();
        // Once the run is complete the timer is switched off, as there is nothing left to make.
        if (doc_->whole()) pageMaker.setInterval(0);
    };
    onUnload = [this] {
        // Timer and callback are stopped before anything else, since both reach into this form.
        pageMaker.setInterval(0);
        doc_->grown = nullptr;
        MduWnd::SaveWindowPos(*this, true);
        KELMAR::WriteKelmarIni(kSection, "ズームモード", std::to_string(cmbZoomMode.ListIndex()));
        KELMAR::WriteKelmarIni(kSection, "ズーム倍率", cmbZoom.text());
        KELMAR::WriteKelmarIni(kSection, "部数", ImNumber1[1].text());
    };
    cmbZoomMode.onClick = [this] { applyZoomMode(); };
    cmbZoom.onClick = [this] { applyZoom(); };
    cmbZoom.onChange = [this] { applyZoom(); };
    CSCmdBtn1.onClick([this](int) { Unload(); });
    Command4.onClick = [this] { showPage(1); };
    Command1.onClick = [this] {
        // The number of the last page is known only when the run is complete, so all pages are
        // made before the count is read.
        doc_->makeAll();
        showPage(doc_->pageCount());
    };
    Command3.onClick = [this] {
        if (doc_->previewPage() > 1) showPage(doc_->previewPage() - 1);
    };
    Command2.onClick = [this] {
        // Makes just the one page needed. If page 3 is shown and only 3 exist so far, page 4 is
        // asked for; the count is then checked again because the run may have ended at 3.
        doc_->makeUpTo(doc_->previewPage() + 1);
        if (doc_->pageCount() >= doc_->previewPage() + 1) showPage(doc_->previewPage() + 1);
    };
    CsCmdPrintAll.onClick = [this] { print(true); };
    CsCmdPrintSingle.onClick = [this] { print(false); };
}

SO_PREV::~SO_PREV() {
    // Repeated here for a window destroyed without onUnload having run: the callback captures
    // this, and the shared document can live on.
    doc_->grown = nullptr;
    report::attachPreview(&VsP, nullptr);
}

void SO_PREV::Disp() {
    Load();
    MduWnd::RestoreWindowPos(*this, true);
    doc_->setZoom(100);
    const std::string mode = KELMAR::ReadKelmarIni(kSection, "ズームモード");
    const int m = text::leadingWholeNumber<int>(mode).value_or(0);  // missing or empty reads as 0
    // A stored index outside the list is ignored and the current choice stays.
    if (m >= 0 && m < cmbZoomMode.ListCount()) {
        BlockEvents quiet(*this);
        cmbZoomMode.setListIndex(m);
    }
    const std::string zoom = KELMAR::ReadKelmarIni(kSection, "ズーム倍率");
    {
        BlockEvents quiet(*this);
        cmbZoom.setText(zoom.empty() ? "100" : zoom);
    }
    const std::string copies = KELMAR::ReadKelmarIni(kSection, "部数");
    // Text that is not a number reads as 0, which print() treats as one copy.
    if (!copies.empty()) ImNumber1[1].setValue(std::atof(copies.c_str()));
    // Events were blocked while the stored values were set, so both have to be applied explicitly.
    applyZoomMode();
    applyZoom();
    Refresh_Botton();
    doc_->viewing = true;
    if (!doc_->whole()) {
        // The callback is in place before the timer starts, so growth from the first tick already
        // reaches the window. A complete document needs neither.
        doc_->grown = [this] { pagesGrown(); };
        pageMaker.setInterval(1);
    }
    Show(true);
}

// While the run is unfinished, next and last stay enabled even on the newest page, as more may
// follow. On page 3 of 3 they go off only when the document is whole. First and previous depend
// only on the page shown, which growth does not change.
void SO_PREV::pagesGrown() {
    lblMaxPage.setCaption(std::to_string(doc_->pageCount()));
    const bool last = doc_->whole() && doc_->previewPage() >= doc_->pageCount();
    Command2.setEnabled(!last);
    Command1.setEnabled(!last);
}

void SO_PREV::Refresh_Botton() {
    lblPage.setCaption("1");
    lblMaxPage.setCaption(std::to_string(doc_->pageCount()));
    // An unfinished run counts as several pages even if only one has been made yet.
    const bool several = doc_->pageCount() >= 2 || !doc_->whole();
    for (auto* b : {&Command1, &Command2, &Command3, &Command4}) b->setEnabled(several);
}

void SO_PREV::applyZoomMode() {
    dispatch([this] { doc_->setZoomMode(cmbZoomMode.ListIndex()); });
}

void SO_PREV::applyZoom() {
    dispatch([this] {
        // An emptied box, as while typing a new value, leaves the zoom unchanged.
        if (!cmbZoom.text().empty()) doc_->setZoom(text::leadingWholeNumber<int>(cmbZoom.text()).value_or(0));
    });
}

void SO_PREV::showPage(int page) {
    dispatch([this, page] {
        doc_->setPreviewPage(page);
        // The label and buttons follow the page the document reports, not the number asked for.
        lblPage.setCaption(std::to_string(doc_->previewPage()));
        const bool last = doc_->whole() && doc_->previewPage() >= doc_->pageCount();
        const bool first = doc_->previewPage() <= 1;
        Command2.setEnabled(!last);
        Command1.setEnabled(!last);
        Command3.setEnabled(!first);
        Command4.setEnabled(!first);
    });
}

void SO_PREV::print(bool all) {
    int n = int(ImNumber1[1].value());
    // The box allows 0, which prints one copy; the prompt already shows the corrected number.
    if (n == 0) n = 1;
    const std::string prompt = all ? "全ページを［" + std::to_string(n) + "部］印刷します。　よろしいですか？"
                                   : "表示しているページを［" + std::to_string(n) + "部］印刷します。　よろしいですか？";
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    dispatch([&] {
        // Has to come before pageCount is read below, or only the pages made so far would be
        // printed. It runs after the user has agreed, so declining costs no page making.
        if (all) doc_->makeAll();
        const int from = all ? 1 : doc_->previewPage();
        const int to = all ? doc_->pageCount() : doc_->previewPage();
        doc_->printRange(from, to, n, openPrinter ? openPrinter : [] {
            return report::makePrinterDevice(report::PrintOptions{});
        });
    });
}
