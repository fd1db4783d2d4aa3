#include "output/print_rehearsal.h"

#include <algorithm>
#include <map>
#include <set>

#include "output/frm_msg_list.h"
#include "output/print_readable.h"
#include "platform/report/template.h"

namespace MduPrint_V7 {

namespace {

Rehearsal*& current() {
    static Rehearsal* r = nullptr;
    return r;
}

std::string& nextKey() {
    static std::string k;
    return k;
}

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

// The text without the blanks around it (ASCII and full-width blanks, tabs, line breaks).
std::string trimmed(const std::string& t) {
    static const std::string ideographic = "\xE3\x80\x80";
    std::size_t b = 0, e = t.size();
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

void noteBlank(const std::string& name, const std::string& text, bool zero, const std::string& key,
               std::vector<Finding>& found, const std::string& hint = {}) {
    if (PrintsBlank(text)) found.push_back({key, NotEntered(name, {}, hint)});
    else if (zero && PrintsZero(text)) found.push_back({key, NotEntered(name, trimmed(text), hint)});
}

}  // namespace

Rehearsal::Rehearsal(bool keepPages)
    : keepPages_(keepPages), globals_(printGlobals()), controlLoaded_(ReportControlLoaded()) {
    current() = this;
    nextKey().clear();
}

void Rehearsal::keep(RehearsedPage page) {
    std::vector<Finding> found;
    for (const PageFinder& f : finders()) f(page, found);
    found_.push_back(std::move(found));
    if (keepPages_ || watcher()) pages_.push_back(std::move(page));
}

Rehearsal::~Rehearsal() {
    if (watcher()) watcher()(pages_);
    current() = nullptr;
    nextKey().clear();
    printGlobals() = globals_;
    SetReportControlLoaded(controlLoaded_);
}

bool Rehearsing() { return current() != nullptr; }

Rehearsal* ActiveRehearsal() { return current(); }

const std::string& NextPrintKey() { return nextKey(); }

void SetPrintKey(Page& page, const std::string& key) {
    if (page) page->setWriteKey(key);
    nextKey() = key;
}

void SetPrintKey(const std::string& key) { nextKey() = key; }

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
    for (std::vector<Finding> found : rehearsal.pageFindings()) {
        for (Finding& f : found) {
            if (f.key.empty()) f.key = documentKey;
            auto& list = byKey[f.key];
            if (list.empty()) keys.push_back(f.key);
            if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(std::move(f));
        }
    }
    std::vector<Finding> out;
    for (const auto& k : keys)
        for (auto& f : byKey[k]) out.push_back(std::move(f));
    return out;
}

void FindBlankItems(const RehearsedPage& rp, std::vector<Finding>& found) {
    const report::Page& page = *rp.page;
    const auto& written = page.itemsWritten();
    auto printed = [](const report::Item& it) {
        if (it.kind != report::ItemList) return it.text;
        std::string text;
        for (const auto& l : it.lines) text += l + "\n";
        return text;
    };
    auto shows = [&](const report::Item& it) {
        return written.count(it.name) && it.visible && (it.layer.empty() || page.layerVisible(it.layer));
    };
    // The rows of a table in which the print wrote something: a row left wholly blank is empty.
    std::set<std::string> rowsUsed;
    for (int i = 0; i < page.itemCount(); ++i)
        if (const report::Item& it = page.item(i); !it.row.empty() && shows(it) && !PrintsBlank(printed(it)))
            rowsUsed.insert(it.row);
    // In the order the print wrote them.
    std::vector<std::pair<int, Finding>> blanks;
    auto note = [&](int order, const std::string& name, const std::string& text, bool zero, const std::string& key,
                    const std::string& hint) {
        std::vector<Finding> one;
        noteBlank(name, text, zero, key, one, hint);
        for (auto& f : one) blanks.emplace_back(order, std::move(f));
    };
    for (int i = 0; i < page.itemCount(); ++i) {
        const report::Item& it = page.item(i);
        if (!shows(it) || it.checkName.empty() || !it.blankReason.empty()) continue;
        if (!it.row.empty() && !rowsUsed.count(it.row)) continue;
        const auto& w = written.at(it.name);
        note(w.order, it.checkName, printed(it), it.zero, w.key, {});
    }
    for (const auto& v : page.namedValues()) note(v.order, v.name, v.text, v.zeroIsBlank, v.key, v.hint);
    std::stable_sort(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, f] : blanks) found.push_back(std::move(f));
}

bool ConfirmBeforeOutput(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages) {
    std::vector<Finding> found;
    {
        Rehearsal rehearsal;
        makePages();
        found = RehearsalFindings(rehearsal, documentKey);
    }
    if (found.empty()) return true;
    frmMsgList list;
    for (const auto& f : found) list.AddMessage(f.key, f.message);
    return list.ConfirmBeforeOutput(screen);
}

void SetRehearsalBlanking(RehearsalBlanking b) { blanking() = std::move(b); }
const RehearsalBlanking& rehearsalBlanking() { return blanking(); }
void SetRehearsalWatcher(RehearsalWatcher w) { watcher() = std::move(w); }

std::string TemplateFileOf(const report::Page& page) {
    const std::string& path = page.templ().path;
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace MduPrint_V7
