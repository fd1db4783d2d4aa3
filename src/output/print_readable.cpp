/*
 * Turns the values a finished page image shows below their readable width into findings for the
 * print check. The report library measures the widths; here each narrow value gets a name and the
 * key it was written under, captions of the template are passed over, and repeats are merged into
 * one message per name and key. A rehearsal's own readable shares are used while one is active,
 * the library's defaults otherwise.
 */
#include "output/print_readable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/report/layout_check.h"
#include "platform/report/template.h"

namespace MduPrint_V7 {

namespace {

// The first characters of a text, for a value the check has no name of.
std::string quoted(const std::string& text) {
    constexpr std::size_t kShown = 12;
    std::string out;
    std::size_t chars = 0, i = 0;
    while (i < text.size() && chars < kShown) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The UTF-8 lead byte gives the character's length, so the cut never falls inside one. A
        // line break counts towards the twelve but is left out.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (text[i] != '\r' && text[i] != '\n') out.append(text, i, n);
        i += n;
        ++chars;
    }
    return "「" + out + (i < text.size() ? "…" : "") + "」";
}

// Rounds down, so a share just under the floor never reads as the floor itself. The small addend
// absorbs binary error: 0.29 * 100 comes out just below 29 and still gives 29.
int percent(double share) { return int(std::floor(share * 100 + 1e-9)); }

}  // namespace

std::string PrintedTooNarrow(const std::string& what, double share) {
    return what + "は欄に入りきらないため、文字の幅を" + std::to_string(percent(share)) + "％に縮めて印刷されます（読み取れる幅の" +
           std::to_string(percent(report::ValueReadableShare)) + "％を下回ります）";
}

void FindUnreadableValues(const RehearsedPage& rp, std::vector<Finding>& found) {
    const report::Page& page = *rp.page;
    Rehearsal* rehearsal = ActiveRehearsal();
    const auto narrow = rehearsal ? report::valuesBelowReadable(rp.image, rehearsal->readableShares()) : report::valuesBelowReadable(rp.image);
    if (narrow.empty()) return;
    std::map<std::size_t, const report::Page::NamedValue*> drawn;
    for (const auto& v : page.namedValues()) drawn.emplace(v.command, &v);
    std::set<std::string> captions;  // the template's own texts are no values
    for (const auto& layer : page.templ().layers)
        for (const auto& shape : layer.shapes)
            if (shape.kind == report::Shape::Text) captions.insert(shape.text);
    // One finding per box and key, at the narrowest it prints (a list's lines, a text's pages).
    std::vector<std::pair<std::pair<std::string, std::string>, double>> boxes;
    for (const auto& n : narrow) {
        std::string what, key;
        if (!n.item.empty()) {
            const report::Item* it = page.templ().findItem(n.item);
            what = it && !it->checkName.empty() ? it->checkName : quoted(n.text);
            const auto w = page.itemsWritten().find(n.item);
            // The key stored with the written item goes first; the drawing command's key serves an
            // item the print never wrote.
            key = w != page.itemsWritten().end() ? w->second.key : page.keyOfCommand(n.command);
        } else if (const auto d = drawn.find(n.command); d != drawn.end()) {
            what = d->second->name;
            key = d->second->key;
        } else {
            if (captions.count(n.text)) continue;
            what = quoted(n.text);
            key = page.keyOfCommand(n.command);
        }
        // A linear search keeps the boxes in the order the page shows them, which a map would
        // lose.
        auto at = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first == std::pair{key, what}; });
        if (at == boxes.end()) boxes.push_back({{key, what}, n.share});
        else at->second = std::min(at->second, n.share);
    }
    for (const auto& [box, share] : boxes) found.push_back({box.first, PrintedTooNarrow(box.second, share)});
}

}  // namespace MduPrint_V7
