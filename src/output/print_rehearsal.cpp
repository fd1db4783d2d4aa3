/*
 * Lets a print make its pages as a rehearsal first, gathers what would print blank or unreadable,
 * and allows the real output once the user accepts. Each page a living Rehearsal keeps goes
 * through the finders at once, and RehearsalFindings groups their results by key for the list
 * window. On ending, the rehearsal restores the print globals and leaves its template names as a
 * clearance, which the outermost CheckedOutput takes and NoteOutputPage compares real pages with.
 * The state is held in shared statics, so a rehearsal has to end before the output it clears
 * begins.
 */
#include "output/print_rehearsal.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <variant>

#include "output/frm_msg_list.h"
#include "output/print_readable.h"
#include "platform/report/template.h"

namespace MduPrint_V7 {

namespace {

// Set by the Rehearsal constructor and nulled by its destructor, which restores no earlier one:
// rehearsals do not nest.
Rehearsal*& current() {
    static Rehearsal* r = nullptr;
    return r;
}

// The key last set by SetPrintKey. Like the place below, it is emptied when a rehearsal starts and
// when it ends, so neither leaks into the next print.
std::string& nextKey() {
    static std::string k;
    return k;
}

std::string& nextPlace() {
    static std::string k;
    return k;
}

// Run in this order on each kept page, so a page's blank items are listed before its narrowed
// values; AddPageFinder appends after both.
std::vector<PageFinder>& finders() {
    static std::vector<PageFinder> f{&FindBlankItems, &FindUnreadableValues};
    return f;
}

RehearsalBlanking& blanking() {
    static RehearsalBlanking b;
    return b;
}

RehearsalWatcher& watcher() {
    static RehearsalWatcher w;
    return w;
}

std::function<bool()>& pendingOutputFile() {
    static std::function<bool()> ask;
    return ask;
}

// What the last rehearsal made, for the run for real after it.
struct Clearance {
    bool fresh = false;                   // a rehearsal ended that no run for real took yet
    std::set<std::string> rehearsed;      // the templates of its pages
    int depth = 0;                        // CheckedOutputs living
    bool cleared = false;                 // the outermost took a rehearsal
    std::set<std::string> templates;      // and these are the templates it may output
    int quiet = 0;                        // QuietCopies living
    UncheckedOutput handler;
};
// A rehearsal's destructor fills fresh and rehearsed; the outermost CheckedOutput moves them on to
// cleared and templates.
Clearance& clearance() {
    static Clearance c;
    return c;
}

// A page the check has something to read on: its template's items, a value the print named, or a
// text the print drew itself at a page position (other than the template's own captions).
bool documentPage(const report::Page& page) {
    if (!page.namedValues().empty()) return true;
    // Labels do not count, as their words belong to the template.
    for (int i = 0; i < page.itemCount(); ++i)
        if (const report::Item& it = page.item(i); it.carriesText() && it.kind != report::ItemLabel) return true;
    std::set<std::string> fixed;
    for (const auto& layer : page.templ().layers)
        for (const auto& shape : layer.shapes)
            if (shape.kind == report::Shape::Text) fixed.insert(shape.text);
    // A text with no item was drawn at a position. It is told from a caption by its wording alone,
    // so a drawn text that equals a caption does not count.
    for (const auto& cmd : page.commands())
        if (const auto* t = std::get_if<report::TextCmd>(&cmd); t && t->item.empty() && !t->text.empty() && !fixed.count(t->text))
            return true;
    return false;
}

// The text without the blanks around it (ASCII and full-width blanks, tabs, line breaks).
std::string trimmed(const std::string& t) {
    static const std::string ideographic = "\xE3\x80\x80";
    std::size_t b = 0, e = t.size();
    // Single-byte blanks and the three-byte full-width blank are stripped in turn until neither
    // moves the edge, so a mixture of both goes completely. The length test keeps b from passing
    // e.
    for (bool moved = true; moved;) {
        moved = false;
        while (b < e && (t[b] == ' ' || t[b] == '\t' || t[b] == '\r' || t[b] == '\n')) ++b, moved = true;
        if (e - b >= 3 && t.compare(b, 3, ideographic) == 0) b += 3, moved = true;
    }
    for (bool moved = true; moved;) {
        moved = false;
        while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t' || t[e - 1] == '\r' || t[e - 1] == '\n')) --e, moved = true;
        if (e - b >= 3 && t.compare(e - 3, 3, ideographic) == 0) e -= 3, moved = true;
    }
    return t.substr(b, e - b);
}

// Adds at most one finding. A blank text is reported with printsAs, a zero with the zero as it
// stands, so "0.00" is quoted as such; zeros count only when the caller asks for them.
void noteBlank(const report::Page& page, const std::string& name, const std::string& text, bool zero,
               const std::string& key, std::vector<Finding>& found, const std::string& hint = {},
               const std::string& printsAs = {}) {
    if (PrintsBlank(text)) found.push_back({key, BlankLine(page, name, printsAs, hint)});
    else if (zero && PrintsZero(text)) found.push_back({key, BlankLine(page, name, trimmed(text), hint)});
}

// Whether the rehearsal that ended last made its pages for the preview alone (TakeRehearsalForPreview).
bool& rehearsedForPreview() {
    static bool preview = false;
    return preview;
}

}  // namespace

// Copies the print globals and the control's loaded state, because making the pages changes them
// and the real run must start from the same values.
Rehearsal::Rehearsal(bool keepPages)
    : keepPages_(keepPages), globals_(printGlobals()), controlLoaded_(ReportControlLoaded()) {
    rehearsedForPreview() = false;
    current() = this;
    nextKey().clear();
    nextPlace().clear();
}

// The finders run while the page still owns its image. One list is stored per page, even an empty
// one or that of a null page, and the template name is recorded before the page may be moved away.
void Rehearsal::keep(RehearsedPage page, report::PageImage* image) {
    std::vector<Finding> found;
    if (page.page)
        for (const PageFinder& f : finders()) f(page, found);
    found_.push_back(std::move(found));
    templates_.insert(page.templatePath);
    const bool kept = keepPages_ || watcher();
    // The image is copied only when the page itself is kept for later; otherwise it is handed over
    // by a move, as nothing here reads it again.
    if (image) *image = kept ? page.image : std::move(page.image);
    if (kept) pages_.push_back(std::move(page));
}

void Rehearsal::makePreview() {
    preview_.emplace();
    preview_->document = std::make_shared<report::PreviewDocument>();
}

// The page count has to be read before the destructor puts the old globals back. The preview is
// given out once; a second call returns nothing.
std::optional<RehearsedPreview> Rehearsal::takePreview() {
    if (preview_) preview_->pageCount = printGlobals().PrintPageCount;
    return std::exchange(preview_, std::nullopt);
}

bool RehearsingForPreview() { return current() && current()->previewOf(1); }

// A single page of another mode turns previewOnly_ off for the rest of the rehearsal.
void Rehearsal::noteMode(int mode) {
    anyPage_ = true;
    previewOnly_ = previewOnly_ && mode == 1;
}

// Reading the mark clears it, so one rehearsal answers yes once at most.
bool TakeRehearsalForPreview() { return std::exchange(rehearsedForPreview(), false); }

// The watcher sees the pages while the rehearsal is still current. The preview mark needs at least
// one page, so an empty rehearsal does not count as a preview. Restoring the globals last undoes
// the counters the rehearsed pages advanced.
Rehearsal::~Rehearsal() {
    if (watcher()) watcher()(pages_);
    rehearsedForPreview() = anyPage_ && previewOnly_;
    auto& c = clearance();
    c.fresh = true;
    c.rehearsed = std::move(templates_);
    current() = nullptr;
    nextKey().clear();
    nextPlace().clear();
    printGlobals() = globals_;
    SetReportControlLoaded(controlLoaded_);
}

bool Rehearsing() { return current() != nullptr; }

Rehearsal* ActiveRehearsal() { return current(); }

const std::string& NextPrintKey() { return nextKey(); }

// Sets the open page's key and the one for pages to come; a null page changes only the latter.
void SetPrintKey(Page& page, const std::string& key) {
    if (page) page->setWriteKey(key);
    nextKey() = key;
}

void SetPrintKey(const std::string& key) { nextKey() = key; }

void SetPrintForm(Page& page, const std::string& form) {
    if (!page) return;
    const std::string& place = nextPlace();
    // Place A and form B give "A（B）"; when either is empty the other stands alone.
    page->setCheckForm(place.empty() ? form : form.empty() ? place : place + "（" + form + "）");
    page->setChecksEveryItem(true);
}

void SetPrintPlace(const std::string& place) { nextPlace() = place; }

const std::string& NextPrintPlace() { return nextPlace(); }

std::string BlankLine(const report::Page& page, const std::string& what, const std::string& printsAs, const std::string& hint) {
    const std::string& form = page.checkForm();
    return (form.empty() ? std::string() : form + "の") + NotEntered(what, printsAs, hint);
}

// The value is noted before it is drawn, and noted even when the blanking hook empties it, so
// FindBlankItems reports it like a value the user left out. The hook is asked only during a
// rehearsal; a real print always draws the text given.
void DrawValueInColumn(Page& page, const DrawnValue& value, long x, long y, long width, int alignment,
                       const std::string& text, long room, long depth) {
    if (page) {
        const bool blanked = Rehearsing() && blanking() && blanking()(TemplateFileOf(*page), value.name, text);
        page->noteValue(value.name, blanked ? std::string() : text, value.zeroIsBlank, value.hint);
        if (blanked) return;
    }
    DrawTextInColumn(page, x, y, width, alignment, text, room, depth, value.beyond);
}

std::string NotEntered(const std::string& what, const std::string& printsAs, const std::string& hint) {
    std::string m = what + "が入力されていません（" + (printsAs.empty() ? std::string("空欄") : printsAs) + "で印刷されます）";
    if (!hint.empty()) m += "。" + hint;
    return m;
}

bool PrintsBlank(const std::string& text) { return trimmed(text).empty(); }

// Accepts half-width and full-width zeros with one decimal point after a digit: "0", "０．００" and
// "0." are zeros, while ".0", "-0", "0円" and "0.0.0" are not. An empty text is no zero;
// PrintsBlank covers it.
bool PrintsZero(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    static const std::string zeroWide = "\xEF\xBC\x90", pointWide = "\xEF\xBC\x8E";
    bool digit = false, point = false;
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] == '0') ++i, digit = true;
        else if (t.compare(i, 3, zeroWide) == 0) i += 3, digit = true;
        else if (!point && digit && t[i] == '.') ++i, point = true;
        else if (!point && digit && t.compare(i, 3, pointWide) == 0) i += 3, point = true;
        else return false;
    }
    return digit;
}

void AddPageFinder(PageFinder finder) { finders().push_back(std::move(finder)); }

std::vector<Finding> RehearsalFindings(const Rehearsal& rehearsal, const std::string& documentKey) {
    // Each key's findings together (a land's, a case's), the keys in the order their pages come.
    std::vector<std::string> keys;
    std::map<std::string, std::vector<Finding>> byKey;
    // Each page's list is copied, so the moves below leave the rehearsal's own findings whole.
    for (std::vector<Finding> found : rehearsal.pageFindings()) {
        for (Finding& f : found) {
            if (f.key.empty()) f.key = documentKey;
            auto& list = byKey[f.key];
            // Tested before the push: an empty list means the key is new. Pages with keys A, B, A
            // therefore come out as both of A's, then B's, and a finding repeated under the same
            // key is kept once.
            if (list.empty()) keys.push_back(f.key);
            if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(std::move(f));
        }
    }
    std::vector<Finding> out;
    for (const auto& k : keys)
        for (auto& f : byKey[k]) out.push_back(std::move(f));
    return out;
}

// Collects blanks with an order number, sorts them, and adds the page's own remarks last. Items of
// an option group are judged as a group, the others one by one.
void FindBlankItems(const RehearsedPage& rp, std::vector<Finding>& found) {
    const report::Page& page = *rp.page;
    const auto& written = page.itemsWritten();
    // A list's lines are joined, so it is blank only when all of them are. A single line "0" still
    // counts as zero, since the trailing break is trimmed; two lines of "0" do not.
    auto printed = [](const report::Item& it) {
        if (it.kind != report::ItemList) return it.text;
        std::string text;
        for (const auto& l : it.lines) text += l + "\n";
        return text;
    };
    // What the page shows: the items the print wrote, or on a page that counts every item, each it shows.
    auto shows = [&](const report::Item& it) {
        // A hidden item, or one on a hidden layer, cannot print blank and is left out.
        return (written.count(it.name) || (page.checksEveryItem() && it.carriesText())) && it.visible &&
               (it.layer.empty() || page.layerVisible(it.layer));
    };
    // The rows of a table in which the print wrote something: a row left wholly blank is empty.
    std::set<std::string> rowsUsed;
    for (int i = 0; i < page.itemCount(); ++i)
        if (const report::Item& it = page.item(i); !it.row.empty() && shows(it) && !PrintsBlank(printed(it)))
            rowsUsed.insert(it.row);
    // In the order the print wrote them.
    std::vector<std::pair<int, Finding>> blanks;
    auto note = [&](int order, const std::string& name, const std::string& text, bool zero, const std::string& key,
                    const std::string& hint, const std::string& printsAs = {}) {
        std::vector<Finding> one;
        noteBlank(page, name, text, zero, key, one, hint, printsAs);
        for (auto& f : one) blanks.emplace_back(order, std::move(f));
    };
    // An item the print never wrote comes after those it wrote, in the template's order.
    const int unwritten = std::numeric_limits<int>::max() - 1;
    // The order is one below the maximum, which leaves the maximum for option groups: written
    // items come first, then unwritten ones, then groups.
    for (int i = 0; i < page.itemCount(); ++i) {
        const report::Item& it = page.item(i);
        // A choice's words are the form's own: whether it prints blank is its group's (below).
        if (!shows(it) || it.checkName.empty() || !it.group.empty() || !it.blankReason.empty() || page.leftBlank(it.name))
            continue;
        // With three table rows and only the first filled, a blank item in row one is reported and
        // rows two and three are passed over.
        if (!it.row.empty() && !rowsUsed.count(it.row)) continue;
        if (page.enteredFigure(it.name)) continue;  // a figure the user typed, 0 among them
        const auto w = written.find(it.name);
        // An item never written has no key of its own and takes the page's current one.
        if (w == written.end()) note(unwritten, it.checkName, printed(it), it.zero, page.writeKey(), {});
        else note(w->second.order, it.checkName, printed(it), it.zero, w->second.key, {});
    }
    for (const auto& v : page.namedValues()) note(v.order, v.name, v.text, v.zeroIsBlank, v.key, v.hint, v.printsAs);
    // An option group the print circles none of (nor strikes its question out), or a choice it ticks
    // none of, prints blank too.
    std::vector<const report::Item*> groups;
    std::set<std::string> answered;
    for (int i = 0; i < page.itemCount(); ++i) {
        const report::Item& it = page.item(i);
        if (it.group.empty() || (!it.layer.empty() && !page.layerVisible(it.layer)) || page.leftBlank(it.name)) continue;
        const bool tick = it.kind == report::ItemLabel;
        // A label is a tick choice and answers its group only when something was drawn on it; an
        // item of another kind answers by being visible. An item without a check name can answer
        // too.
        if (it.visible && (!tick || page.itemsDrawn().count(it.name))) answered.insert(it.group);
        // The first named item of a group stands for it, so an unanswered group gives one finding
        // however many choices it has.
        if (!it.checkName.empty() && it.blankReason.empty() &&
            std::none_of(groups.begin(), groups.end(), [&](const report::Item* g) { return g->group == it.group; }))
            groups.push_back(&it);
    }
    for (const report::Item* g : groups)
        if (!answered.count(g->group)) blanks.emplace_back(std::numeric_limits<int>::max(), Finding{page.writeKey(), BlankLine(page, g->checkName)});
    // The sort must be stable: unwritten items share one order number, as do groups, and have to
    // stay in template order.
    std::stable_sort(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, f] : blanks) found.push_back(std::move(f));
    // A remark about the whole document goes without the form's name in front.
    for (const auto& s : page.said())
        found.push_back({s.key, (s.ofDocument || page.checkForm().empty() ? std::string() : page.checkForm() + "の") + s.text});
}

// Holds the question about the output file back until the check is over; the destructor drops it
// if it was never asked.
OutputFileAfterCheck::OutputFileAfterCheck(std::function<bool()> ask) { pendingOutputFile() = std::move(ask); }
OutputFileAfterCheck::~OutputFileAfterCheck() { pendingOutputFile() = nullptr; }

bool AskPendingOutputFile() {
    // Taken out before it is called, so it cannot be asked twice. With no question pending the
    // answer is yes.
    const std::function<bool()> ask = std::exchange(pendingOutputFile(), nullptr);
    return !ask || ask();
}

void DropPendingOutputFile() { pendingOutputFile() = nullptr; }

bool ConfirmBeforeOutput(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages) {
    std::vector<Finding> found;
    {
        // The inner block ends the rehearsal before any window opens, so the globals are restored
        // by then. The findings are copied out first because they live in the rehearsal.
        Rehearsal rehearsal;
        makePages();
        found = RehearsalFindings(rehearsal, documentKey);
    }
    if (found.empty()) {
        // Called only to clear the preview mark.
        TakeRehearsalForPreview();
        return AskPendingOutputFile();
    }
    frmMsgList list;
    for (const auto& f : found) list.AddMessage(f.key, f.message);
    return list.ConfirmBeforeOutput(screen);
}

// makePages runs twice, so it must be repeatable and open the same templates both times. A refusal
// returns false before anything is made for real.
bool PrintAfterCheck(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages) {
    if (!ConfirmBeforeOutput(screen, documentKey, makePages)) return false;
    CheckedOutput checked;
    // The CheckedOutput has to live through this call, or the pages would count as output with no
    // check.
    makePages();
    return true;
}

CheckedOutput::CheckedOutput() {
    rehearsedForPreview() = false;  // the output it was for has gone on
    auto& c = clearance();
    // Only the outermost one takes the clearance; nested ones just count.
    if (c.depth++ > 0) return;
    c.cleared = c.fresh;
    c.templates = c.cleared ? c.rehearsed : std::set<std::string>{};
    // The clearance is used up here, so the next separate output needs a rehearsal of its own.
    c.fresh = false;
}

CheckedOutput::~CheckedOutput() {
    auto& c = clearance();
    if (--c.depth > 0) return;
    c.cleared = false;
    c.templates.clear();
}

// Tells the handler of a real page no rehearsal covers. Pages made in a rehearsal, under a
// QuietCopy or with nothing to check are passed over, and without a handler nothing happens.
// Templates are compared by their path strings.
void NoteOutputPage(const report::Page& page) {
    auto& c = clearance();
    if (Rehearsing() || c.quiet > 0 || !c.handler || !documentPage(page)) return;
    const std::string& path = page.templ().path;
    if (c.depth == 0) c.handler(path, "output with no print check before it");
    else if (!c.cleared) c.handler(path, "a checked output that took no rehearsal");
    else if (!c.templates.count(path)) c.handler(path, "a template its rehearsal made no page of");
}

// A count rather than a flag, so quiet copies may nest.
QuietCopy::QuietCopy() { ++clearance().quiet; }
QuietCopy::~QuietCopy() { --clearance().quiet; }

// Returns the handler it replaces, so a caller can put it back.
UncheckedOutput SetUncheckedOutput(UncheckedOutput handler) { return std::exchange(clearance().handler, std::move(handler)); }

void SetRehearsalBlanking(RehearsalBlanking b) { blanking() = std::move(b); }
const RehearsalBlanking& rehearsalBlanking() { return blanking(); }
void SetRehearsalWatcher(RehearsalWatcher w) { watcher() = std::move(w); }

std::string TemplateFileOf(const report::Page& page) {
    const std::string& path = page.templ().path;
    // Either separator ends the folder part: "Cor_V8\OPT-01.crf" gives "OPT-01.crf", and a bare
    // name comes back unchanged.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace MduPrint_V7
