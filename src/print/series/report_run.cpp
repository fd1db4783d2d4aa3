#include "print/series/report_run.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "core/base/file_ops.h"
#include "platform/xlsx/xlsx.h"
#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/report/preview.h"
#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "print/tool_commands.h"

namespace print {

ReportRun::ReportRun(forms::Form& screen, forms::Grid& lands, int numberColumn, forms::Label& status,
                     forms::ProgressMeter& meter, frmMsgList& messages)
    : noMarkIcon(forms::vbExclamation), screen_(screen), lands_(lands), numberColumn_(numberColumn), status_(status),
      meter_(meter), messages_(messages) {}

bool ReportRun::rowHasMark(int row) const {
    for (const auto& c : columns)
        if (marked(c.col, row)) return true;
    return false;
}

void ReportRun::workbookNotSaved(const std::string& number) {
    for (const auto& n : notSaved_)
        if (n == number) return;
    notSaved_.push_back(number);
}

bool ReportRun::run() {
    if (screen_.isRunning()) return false;
    notSaved_.clear();
    status_.setCaption("ただ今、印刷準備中・・・");
    meter_.setValue(0);
    const int rows = lands_.MaxRows();
    int total = 0;
    for (int r = 1; r <= rows; ++r)
        for (const auto& c : columns)
            if (marked(c.col, r)) ++total;
    if (total == 0) {
        forms::Beep();
        status_.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", noMarkIcon);
        return false;
    }
    // The user's commands wait until the run is over; the run lets events through between pages.
    forms::Form::RunGuard guard(screen_);
    meter_.setRange(0, total);

    // Every marked land is checked, once and in the list's order, before anything is output: what
    // the checks find is put to the user while nothing is printed or written yet, and every page then
    // prints its land's recomputed values.
    try {
        std::vector<std::string> checked;
        for (int r = 1; r <= rows; ++r)
            if (rowHasMark(r)) checked.push_back(lands_.GetText(numberColumn_, r));
        if (checkLands) checkLands(checked);
        if (!workbook || rehearseAsPages) rehearse(rows);
        if (printChecked) printChecked();
    } catch (const std::exception& e) {
        keptPreview_.reset();
        status_.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    findingsShown_ = false;
    if (!messages_.ConfirmBeforeOutput(screen_.name(), &findingsShown_)) {
        keptPreview_.reset();
        status_.setCaption("");
        return false;
    }
    MduPrint_V7::CheckedOutput checked;
    if (pdfTarget) pdfTarget(pdfKind, pdfFolder);

    const std::string folder = FolderWithSlash(pdfFolder);
    // Names from 標準地番号 stay in the chosen folder, and two lands never share a file.
    shell::DistinctFileNames pdfNames(folder, "の評価書.pdf");
    auto pdfOf = [&](const std::string& number) { return pdfNames.pathFor(number); };
    auto refuse = [&](const std::string& path) {
        status_.setCaption("");
        forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
        return false;
    };
    if (printMode == 2 && pdfKind == 1) {
        MduPrint_V7::printGlobals().PdfOutputPath = folder + "評価書.pdf";
        // The old file stays until the new one replaces it whole: a print that fails keeps it.
        if (!mdlFileOperaiotn::CanReplaceFile(MduPrint_V7::printGlobals().PdfOutputPath))
            return refuse(MduPrint_V7::printGlobals().PdfOutputPath);
    }
    if (printMode == 2 && pdfKind == 0) {
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string path = pdfOf(lands_.GetText(numberColumn_, r));
            if (!mdlFileOperaiotn::CanReplaceFile(path)) return refuse(path);
        }
    }
    if (workbook) MduOutput::ClearFailedWrites();

    int printed = 0;
    int previousPages = 0;
    int pagesOut = 0;    // pages that went into a document
    int landsWritten = 0;  // workbooks saved
    bool jobOpen = false;
    // The marks of what was sent to the printer or written to a workbook, cleared only once the job
    // has reached the print queue or the workbook has been saved: a run that fails keeps them.
    std::vector<std::pair<int, int>> sent;
    auto clearSent = [&] {
        for (const auto& [c, r] : sent) clearMark(c, r);
        sent.clear();
    };
    auto closeBook = [&] {
        if (book) book->reset();
    };
    auto savedLand = [&](const std::string& number) {
        return std::find(notSaved_.begin(), notSaved_.end(), number) == notSaved_.end();
    };
    bool previewShown = false;
    // One land's pages, or its workbook; false when the run failed on it (the message is shown).
    auto land = [&](int r) {
        const std::string number = lands_.GetText(numberColumn_, r);
        const bool landMarked = rowHasMark(r);
        if (workbook && landMarked) {
            const std::string update = workbookPathOf(number);
            const std::string source = updateOnly && QvGlobal::FileExists(update) ? update : baseWorkbook;
            if (!MduOutput::OpenExcelWorkbook(*book, source, readPassword)) {
                forms::MsgBox("更新元のエクセルファイルが開けませんでした。", forms::vbExclamation);
                status_.setCaption("");
                closeBook();
                if (jobOpen) MduPrint_V7::EndPrintJob(printMode, 1, 1);
                return false;
            }
        }
        // Each land starts on the front of a sheet: a blank page after a land of odd page count.
        if (!workbook && landMarked && printed < total && previousPages % 2 == 1 &&
            ((printMode == 1 && duplex == 1) || (printMode == 2 && pdfKind == 1 && duplex == 1))) {
            blankPage(duplex);
            jobOpen = true;
        }
        if (printMode == 2 && pdfKind == 0) MduPrint_V7::printGlobals().PdfOutputPath = pdfOf(number);
        // Every land starts on a front page of its own count.
        MduPrint_V7::printGlobals().PrintPageCount = 0;
        int pages = 0;
        if (landStarts) landStarts(number);
        for (const auto& c : columns) {
            if (!marked(c.col, r)) continue;
            // Pages made while the preview already shows the first ones leave its status alone.
            if (!previewShown) status_.setCaption("ただ今、「" + number + c.status + "」印刷中・・・");
            const int out = printPage(c.col, r, number, duplex);
            pages += parityPages ? parityPages(c.col, out) : out;
            pagesOut += out;
            if (out > 0) jobOpen = true;
            if (printMode == 0 && (workbook || out > 0)) sent.emplace_back(c.col, r);
            ++printed;
            meter_.setValue(printed);
            forms::DoEvents();
            if (betweenPages) betweenPages();
        }
        if (!workbook && printMode == 2 && pdfKind == 0 && pages > 0) {
            MduPrint_V7::EndPrintJob(2, 1, 1);
            jobOpen = false;
        }
        if (!workbook && printMode == 0 && duplex == 1 && pages % 2 == 1) {
            MduPrint_V7::EndPrintJob(0, 1, 0);
            jobOpen = false;
            clearSent();
        }
        if (workbook && landMarked) {
            if (workbookDone) workbookDone(number);
            closeBook();
            // A land whose workbook could not be saved keeps its marks.
            if (savedLand(number)) {
                clearSent();
                ++landsWritten;
            }
            sent.clear();
        }
        if (landMarked) previousPages = pages;
        if (landEnds) landEnds();
        return true;
    };
    // A preview whose pages its check's rehearsal made shows those: none is laid out again.
    if (keptPreview_) {
        try {
            status_.setCaption(MduPrint_V7::FinishedRunText(printMode));
            MduPrint_V7::OutputRehearsedPreview(std::move(*std::exchange(keptPreview_, std::nullopt)));
            MduPrint_V7::EndPrintJob(printMode, 1, 0);
        } catch (const std::exception& e) {
            status_.setCaption("");
            forms::MsgBox("印刷できませんでした。\n" + forms::errorWords(e), forms::vbExclamation);
            return false;
        }
        finish(std::exchange(keptPages_, 0) > 0);
        return true;
    }
    // A preview shows its window once the first land's pages are made; the window asks for the
    // other lands' pages as they come into view and between the user's moves. Each such land reads
    // its files under locks of its own, none kept while the window waits for the user.
    const bool lazy = printMode == 1 && !workbook;
    int next = 1;
    std::exception_ptr failed;
    try {
        for (; next <= rows; ++next) {
            if (!land(next)) return false;
            if (lazy && pagesOut > 0) {
                ++next;
                break;
            }
        }
        if (landsDone) landsDone();
        if (!workbook && !(printMode == 2 && pdfKind == 0) && (jobOpen || MduPrint_V7::ReportControlLoaded())) {
            // The preview window shows the run's pages as they are made; a PDF file or a printer job
            // is finished only once its last page is written and the job is handed over.
            if (printMode == 1) status_.setCaption(MduPrint_V7::FinishedRunText(printMode));
            if (lazy && next <= rows) {
                if (report::PreviewDocument* pv = MduPrint_V7::PreviewSurface()) {
                    pv->more = [&] {
                        if (failed) return false;
                        try {
                            while (next <= rows && !rowHasMark(next)) ++next;
                            if (next <= rows) {
                                previewShown = true;
                                land(next++);
                                if (landsDone) landsDone();
                            }
                        } catch (...) {
                            failed = std::current_exception();
                            if (landsDone) landsDone();
                            return false;
                        }
                        return next <= rows;
                    };
                }
            }
            MduPrint_V7::EndPrintJob(printMode, 1, printMode == 2 ? 1 : 0);
            jobOpen = false;
            clearSent();
            if (failed) std::rethrow_exception(failed);
            if (printMode == 2) {
                status_.setCaption(MduPrint_V7::FinishedRunText(printMode));
                const std::string& path = MduPrint_V7::printGlobals().PdfOutputPath;
                if (!path.empty() && pagesOut > 0) MduPrint_V7::OfferToOpenPdf(path);
            }
        }
    } catch (const std::exception& e) {
        if (landsDone) landsDone();
        closeBook();
        if (jobOpen) {
            try {
                MduPrint_V7::EndPrintJob(printMode, 1, 1);
            } catch (const std::exception&) {
            }
        }
        status_.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    finish(workbook ? landsWritten > 0 : pagesOut > 0);
    return true;
}

void ReportRun::rehearse(int rows) {
    // What the pages would print blank, from their templates: every marked page made once without
    // output, under its land's key, and named with the checks' findings. A preview's pages are made
    // as its output makes them (each land from its own page count, after its blank back) and kept as
    // the preview's: the output then shows them and lays out none again. Not while a test has the
    // rehearsal write some items blank: those pages are not the output's.
    keptPreview_.reset();
    keptPages_ = 0;
    const bool forPreview = printMode == 1 && !workbook && !MduPrint_V7::rehearsalBlanking();
    std::vector<MduPrint_V7::Finding> found;
    // A workbook's cells are the items of the pages: what they would leave blank is what the pages would.
    struct AsPages {
        std::function<void(bool)> set;
        explicit AsPages(std::function<void(bool)> s) : set(std::move(s)) {
            if (set) set(true);
        }
        ~AsPages() {
            if (set) set(false);
        }
    } asPages(workbook ? rehearseAsPages : nullptr);
    {
        MduPrint_V7::Rehearsal rehearsal;
        if (forPreview) rehearsal.makePreview();
        int previousPages = 0, printed = 0;
        auto shownAt = std::chrono::steady_clock::now() - std::chrono::seconds(1);
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string number = lands_.GetText(numberColumn_, r);
            if (forPreview) {
                // As the output's land (see run): a blank back after a land of odd page count, and
                // every land's page count from its first page.
                if (duplex == 1 && previousPages % 2 == 1) blankPage(duplex);
                MduPrint_V7::printGlobals().PrintPageCount = 0;
            }
            int pages = 0;
            if (landStarts) landStarts(number);
            for (const auto& c : columns) {
                if (!marked(c.col, r)) continue;
                // The preview's pages are made here: the run says how far it is and lets events
                // through as its output does, a few times a second (the pages come faster than a
                // screen shows them).
                const bool show = forPreview && std::chrono::steady_clock::now() - shownAt >= std::chrono::milliseconds(100);
                if (show) status_.setCaption("ただ今、「" + number + c.status + "」印刷中・・・");
                const int out = printPage(c.col, r, number, duplex);
                pages += parityPages ? parityPages(c.col, out) : out;
                if (!forPreview) continue;
                keptPages_ += out;
                ++printed;
                if (show) {
                    meter_.setValue(printed);
                    forms::DoEvents();
                    shownAt = std::chrono::steady_clock::now();
                }
                if (betweenPages) betweenPages();
            }
            if (landEnds) landEnds();
            previousPages = pages;
        }
        if (landsDone) landsDone();
        found = MduPrint_V7::RehearsalFindings(rehearsal, screen_.caption());
        // A preview of no page at all ends as its output would have ended it.
        if (forPreview && keptPages_ > 0) keptPreview_ = rehearsal.takePreview();
    }
    for (const auto& f : found) messages_.AddMessage(f.key, f.message);
}

void ReportRun::finish(bool output) {
    // Nothing printed or written is never reported as a finished print.
    status_.setCaption(output ? MduPrint_V7::FinishedRunText(printMode) : "出力するページがありませんでした。");
    meter_.setValue(meter_.max());  // finished: the meter is full
    if (workbook) {
        if (book) book->reset();
        // Items the layout file could not write are named, never passed over.
        const auto& failed = MduOutput::FailedWrites();
        if (!failed.empty()) {
            std::string text = "エクセルに出力できなかった項目があります。";
            for (std::size_t i = 0; i < failed.size() && i < 20; ++i) text += "\n" + failed[i];
            forms::MsgBox(text, forms::vbExclamation);
        }
        // A land whose workbook could not be saved is no finished land.
        if (!notSaved_.empty()) {
            std::string text = "次の標準地のエクセルファイルを保存できませんでした。";
            for (const auto& n : notSaved_) text += "\n" + n;
            status_.setCaption("保存できなかったエクセルファイルがあります。");
            forms::MsgBox(text, forms::vbExclamation);
        }
    } else if (printMode == 2 && pdfKind == 0 && output) {
        if (forms::MsgBox("PDFの作成が完了しました。\n\n" + pdfFolder + "を開きますか？",
                          forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
            mdlFileOperaiotn::ExploreFolder(&screen_, pdfFolder);
    }
    // Findings the output itself added (the checks' were put before it) come after the run; those
    // the user went on with at the last run are not shown again, and the status line says so.
    if (messages_.SSErr_Mess.MaxRows() > 0 && !messages_.ShowFindings(screen_.name()) && !findingsShown_ && output)
        status_.setCaption(MduPrint_V7::FinishedRunText(printMode) + "（印刷チェックメッセージは前回と同じです）");
}

}  // namespace print
