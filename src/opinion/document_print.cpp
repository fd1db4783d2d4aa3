/*
 * Runs a print job over template pages and collects the blanks to confirm before it. A job goes
 * through begin, then open, drawing and close for each page, and last end; the engine mode chosen
 * in begin serves them all. A rehearsal takes the same path without the PDF question or the
 * messages. Drawing goes through PrintSheet, which translates the alignment codes and records the
 * template items written in a map shared by the whole program.
 */
#include "opinion/document_print.h"

#include <algorithm>
#include <map>

#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/document_frame.h"
#include "output/frm_msg_list.h"
#include "output/print_settings.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"

namespace opinion {

// Asking for a template not seen before adds an empty set, so callers need no check. A std::map
// keeps its elements in place, so a returned reference stays valid as other templates are added.
std::set<std::string>& ItemsWrittenTo(const std::string& templateName) {
    static std::map<std::string, std::set<std::string>> m;
    return m[templateName];
}

PrintSheet::PrintSheet(MduPrint_V7::Page& p, std::string templateName) : page_(p), template_(std::move(templateName)) {}

void PrintSheet::font(int w, int h, const std::string& face) {
    MduPrint_V7::SetPageFont(page_, w, h, face);
}

void PrintSheet::text(long x, long y, long w, int align, const std::string& t, long room, long depth) {
    // The documents' codes 1 left, 2 right, 4 spread; the engine's are 1 left, 3 right, 4 spread.
    const int engineAlign = align == 2 ? 3 : align == 4 ? 4 : 1;
    // Without a given room, a right-aligned text gets w - x, as w counts as its right edge: x 500
    // and w 2000 leave 1500, where a left-aligned text gets the full 2000.
    MduPrint_V7::DrawTextInColumn(page_, x, y, w, engineAlign, t, room > 0 ? room : (align == 2 ? w - x : w), depth);
}

// For an item at y 1000 with height 600, a text starting at 1200 has 400 left. A start below the
// foot and an unknown item name both give 0.
long PrintSheet::depthTo(const std::string& name, long y) const {
    const report::Item* it = page_->templ().findItem(name);
    return it ? std::max(0L, long(it->y + it->height) - y) : 0;
}

void PrintSheet::key(const std::string& k) { MduPrint_V7::SetPrintKey(page_, k); }

void PrintSheet::value(const MduPrint_V7::DrawnValue& what, long x, long y, long w, int align, const std::string& t,
                       long room) {
    // The same code mapping and default room as in text(); a change to one belongs in both.
    const int engineAlign = align == 2 ? 3 : align == 4 ? 4 : 1;
    MduPrint_V7::DrawValueInColumn(page_, what, x, y, w, engineAlign, t, room > 0 ? room : (align == 2 ? w - x : w));
}

void PrintSheet::item(const std::string& name, const std::string& t) {
    MduPrint_V7::SetItemText(page_, name, t);
    ItemsWrittenTo(template_).insert(name);
}

void PrintSheet::visible(const std::string& name, bool on) {
    MduPrint_V7::CrObjects(page_, name).Visible(on);
    ItemsWrittenTo(template_).insert(name);
}

std::string StoredBeyondItsBox(const std::string& what, const std::string& stored, int holds) {
    // Shift_JIS takes two bytes for a full-width character and one for a half-width one, and an
    // odd byte rounds up: 21 full-width and 1 half-width make 43 bytes, reported as 22.
    const std::size_t chars = (QvGlobal::SjisByteLength(stored) + 1) / 2;
    return what + "は保存されている全角" + std::to_string(chars) + "文字のうち、欄に入る全角" + std::to_string(holds) +
           "文字までを印刷します（残りは印刷されません）";
}

void AddBlankBoxes(std::vector<BlankBox>& blanks, const TaxOfficeDocument& d, const std::vector<PrintedBox>& boxes) {
    for (const PrintedBox& b : boxes) {
        // One empty part is enough to list the box, and it is listed once: a date with its year
        // entered but month and day empty gives a single line.
        bool empty = false;
        for (int i : b.texts) empty = empty || KELMAR::TrimBlanks(d.ImText1[i].text()).empty();
        for (int i : b.numbers) empty = empty || d.ImNumber1[i].value() == 0;
        if (empty) blanks.push_back({d.caption(), NotEntered(b.name, b.printsAs)});
    }
}

bool ConfirmBlanks(const forms::Form& document, const std::vector<BlankBox>& blanks) {
    if (blanks.empty()) return true;
    frmMsgList list;
    for (const BlankBox& b : blanks) list.AddMessage(b.key, b.message);
    return list.ConfirmBeforeOutput(document.name());
}

bool DocumentPrintJob::begin(int m, const forms::Form& owner) {
    mode = m;
    // Modes 1, 2 and 3 become engine modes 0, 1 and 2; any other value falls to the printer.
    engine = m == 2 ? 1 : m == 3 ? 2 : 0;
    if (m == 3 && !MduPrint_V7::Rehearsing()) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(&owner);
        // Cancelling leaves `started` as it was, so an end() called on a fresh job does nothing.
        if (path.empty()) return false;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    return true;
}

bool DocumentPrintJob::open(MduPrint_V7::Page& page, const std::string& file) {
    const std::string path = MduPrint_V7::TemplatePath(file);
    if (!QvGlobal::FileExists(path)) {
        // The run for real says so; its rehearsal only stops.
        if (!MduPrint_V7::Rehearsing()) forms::MsgBox("この様式は印刷出来ません！");
        return false;
    }
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, path, engine, bx, by, 0, 0, true, true, "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    // Set only once a page has opened. If the first template is missing, end() does nothing; if a
    // later one is, end() still finishes the job with the pages before it.
    started = true;
    return true;
}

void DocumentPrintJob::close(MduPrint_V7::Page& page) {
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, engine);
}

void DocumentPrintJob::end() {
    if (!started) return;
    // Cleared before the engine call, so a second end() neither ends the job again nor repeats the
    // message.
    started = false;
    MduPrint_V7::EndPrintJob(engine, 1, 0);
    if (mode == 1 && !MduPrint_V7::Rehearsing()) forms::MsgBox("印刷終了しました。", forms::vbInformation);
}

}  // namespace opinion
