// The print check of a document, tried on everything the document prints: every text, memo and list
// item its print writes (and every value it draws under a name of the check's), left blank, is named on
// the check list the document brings before its output, unless the item's template says why it may
// print blank. The document's check runs three times, each time with what its print writes left blank
// where it is written (MduPrint_V7::SetRehearsalBlanking; the print never reads back what it wrote, so
// each blank is as one at its source would print): first everything (which tells what the pages write),
// then in two halves, so that a table's row keeps a cell written in each and goes empty in neither (a
// row left wholly blank is an empty row, named for nothing).
//
//   print_check::expectEveryWrittenBlankNamed([&] {
//       answerTheList(stop);               // the check's list answered 中止, its lines kept
//       document.SSActiveToolBars1.run("ID_プレビュー");
//       return lines;
//   });
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/forms/headless.h"
#include "platform/report/page.h"
#include "platform/report/template.h"

namespace print_check {

// Whether the file (or folder) dialog a test scripted was still to be asked when the print's check
// ended: a print with a check asks for its output file only once the check lets it go on.
//
//   print_check::FileAfterCheck order(ui);
//   ui.answerFileDialog(pdf);
//   ... run the print ...
//   EXPECT_TRUE(order.checked && order.fileAskedAfter);
class FileAfterCheck {
public:
    explicit FileAfterCheck(forms::HeadlessUi& ui) {
        MduPrint_V7::SetRehearsalWatcher([&ui, this](const std::vector<MduPrint_V7::RehearsedPage>&) {
            if (checked) return;
            checked = true;
            for (const auto& a : ui.pending())
                fileAskedAfter = fileAskedAfter || a.rfind("file dialog", 0) == 0 || a.rfind("folder dialog", 0) == 0 ||
                                 a.find("FrmOutputPdf") != std::string::npos;
        });
    }
    ~FileAfterCheck() { MduPrint_V7::SetRehearsalWatcher(nullptr); }
    FileAfterCheck(const FileAfterCheck&) = delete;
    FileAfterCheck& operator=(const FileAfterCheck&) = delete;
    bool checked = false;         // a check ran
    bool fileAskedAfter = false;  // its file was still to be asked when the first one ended
};

using Key = std::pair<std::string, std::string>;  // template file, item

struct Written {
    Key key;
    std::string message;
    bool anchor = false;  // its row's first cell written with something
};

// `check` runs the document's check and gives the lines of the list it brought (empty: no list).
inline void expectEveryWrittenBlankNamed(const std::function<std::vector<std::string>()>& check) {
    // Everything blank: which items the pages write, with what, in what order, and the pages.
    std::vector<std::pair<Key, bool>> writes;  // in order; whether something was written
    std::vector<std::unique_ptr<report::Page>> pages;
    MduPrint_V7::SetRehearsalBlanking([&](const std::string& file, const std::string& item, const std::string& text) {
        writes.push_back({{file, item}, !MduPrint_V7::PrintsBlank(text)});
        return true;
    });
    MduPrint_V7::SetRehearsalWatcher([&](const std::vector<MduPrint_V7::RehearsedPage>& made) {
        if (pages.empty())
            for (const auto& p : made) pages.push_back(std::make_unique<report::Page>(*p.page));
    });
    check();
    MduPrint_V7::SetRehearsalWatcher(nullptr);
    MduPrint_V7::SetRehearsalBlanking(nullptr);
    ASSERT_FALSE(pages.empty()) << "the document's check made no page";

    // The items shown on the pages that the check names, each once; a row's anchor apart.
    std::set<Key> filled;
    for (const auto& [key, something] : writes)
        if (something) filled.insert(key);
    std::vector<Written> named;
    std::set<Key> seen;
    // An item the print wrote, or any the page shows where it counts every item (its reader may write
    // nothing: it prints blank all the same), and the print does not leave blank.
    auto shownWritten = [](const report::Page& page, const report::Item& it) {
        return (page.itemsWritten().count(it.name) || (page.checksEveryItem() && it.carriesText())) && it.visible &&
               (it.layer.empty() || page.layerVisible(it.layer)) && !page.leftBlank(it.name);
    };
    for (const auto& page : pages) {
        const std::string file = MduPrint_V7::TemplateFileOf(*page);
        // The cells of each of the page's rows that its print wrote with something.
        std::map<std::string, std::vector<std::string>> rowFilled;
        for (int i = 0; i < page->itemCount(); ++i) {
            const report::Item& it = page->item(i);
            if (!it.row.empty() && page->itemsWritten().count(it.name) && shownWritten(*page, it) && filled.count({file, it.name}))
                rowFilled[it.row].push_back(it.name);
        }
        for (int i = 0; i < page->itemCount(); ++i) {
            const report::Item& it = page->item(i);
            // A choice's words are named by their group, as one choice nobody made.
            if (!shownWritten(*page, it) || it.checkName.empty() || !it.blankReason.empty() || !it.group.empty()) continue;
            bool anchor = false;
            if (!it.row.empty()) {
                const auto& cells = rowFilled[it.row];
                if (cells.empty()) continue;  // a row with nothing written is an empty row
                anchor = cells.front() == it.name;
                if (anchor && cells.size() < 2) continue;  // it cannot go blank without its row
            }
            if (!seen.insert({file, it.name}).second) continue;
            named.push_back({{file, it.name}, MduPrint_V7::BlankLine(*page, it.checkName), anchor});
        }
        for (const auto& v : page->namedValues())
            if (seen.insert({file, v.name}).second)
                named.push_back({{file, v.name}, MduPrint_V7::BlankLine(*page, v.name, {}, v.hint), false});
    }
    ASSERT_FALSE(named.empty()) << "nothing the pages write is named when blank";

    // Each half blank in its turn, the rest as the print writes it.
    for (const bool anchors : {false, true}) {
        std::set<Key> blanked;
        for (const auto& w : named)
            if (w.anchor == anchors) blanked.insert(w.key);
        if (blanked.empty()) continue;
        MduPrint_V7::SetRehearsalBlanking(
            [&](const std::string& file, const std::string& item, const std::string&) { return blanked.count({file, item}) > 0; });
        const std::vector<std::string> lines = check();
        MduPrint_V7::SetRehearsalBlanking(nullptr);
        for (const auto& w : named) {
            if (w.anchor != anchors) continue;
            bool found = false;
            for (const auto& l : lines) found = found || l.find("] " + w.message) != std::string::npos;
            EXPECT_TRUE(found) << w.key.first << " " << w.key.second << ": " << w.message;
        }
    }
}

// What the pages a document's check made leave blank without a word, as "<template> <item>": each
// item a page shows blank that carries a check name and no blank reason and that its print left blank
// (report::Page::leaveBlank, a box it says does not apply), on a page that does not leave every box it
// prints blank so (a page left blank whole is named as one, as the survey sheet a land lacks), and that no
// strike line the page shows runs through (a block struck out says itself that it does not apply).
// Over a land with nothing entered there is none: nothing was chosen that would make a box not apply.
inline std::vector<std::string> blanksLeftUnnamed(const std::function<void()>& check) {
    std::vector<std::unique_ptr<report::Page>> pages;
    MduPrint_V7::SetRehearsalWatcher([&](const std::vector<MduPrint_V7::RehearsedPage>& made) {
        if (pages.empty())
            for (const auto& p : made) pages.push_back(std::make_unique<report::Page>(*p.page));
    });
    check();
    MduPrint_V7::SetRehearsalWatcher(nullptr);
    std::vector<std::string> out;
    for (const auto& page : pages) {
        // The strike lines shown, each segment: a struck item is one a segment runs across.
        std::vector<std::array<int, 4>> struck;
        for (int i = 0; i < page->itemCount(); ++i) {
            const report::Item& it = page->item(i);
            if (!it.strike || !it.visible || (!it.layer.empty() && !page->layerVisible(it.layer))) continue;
            struck.push_back({it.x, it.y, it.x + it.width, it.y + it.height});
            for (const auto& more : it.strikes) struck.push_back(more);
        }
        auto strikes = [&](const report::Item& it) {
            for (const auto& [x1, y1, x2, y2] : struck) {
                const int cy = (y1 + y2) / 2;
                if (cy >= it.y && cy <= it.y + it.height && std::min(x1, x2) <= it.x + it.width && std::max(x1, x2) >= it.x)
                    return true;
            }
            return false;
        };
        std::vector<std::string> left;
        int blanks = 0;
        for (int i = 0; i < page->itemCount(); ++i) {
            const report::Item& it = page->item(i);
            const bool shown = (page->itemsWritten().count(it.name) || (page->checksEveryItem() && it.carriesText())) &&
                               it.visible && (it.layer.empty() || page->layerVisible(it.layer));
            if (!shown || it.checkName.empty() || !it.blankReason.empty()) continue;
            std::string text = it.text;
            for (const auto& l : it.lines) text += l;
            if (!MduPrint_V7::PrintsBlank(text)) continue;
            ++blanks;
            if (page->leftBlank(it.name) && !strikes(it)) left.push_back(it.name);
        }
        if (static_cast<int>(left.size()) == blanks) continue;
        for (const auto& name : left) out.push_back(MduPrint_V7::TemplateFileOf(*page) + " " + name);
    }
    return out;
}

}  // namespace print_check
