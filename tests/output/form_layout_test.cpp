// The template kit's layout check on forms whose marks the print screens show one at a time: here
// every strike line and every circle of the form is shown at once, every text item written at its
// longest, and the page must still read cleanly (strikes through the middle of their questions,
// circles clear of their words, nothing over a rule or over other text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "form_kit.h"
#include "output/print_engine.h"
#include "output/print_readable.h"
#include "output/print_rehearsal.h"
#include "platform/report/layout_check.h"
#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/report/template.h"
#include "support/source_data.h"
#include "support/temp_dir.h"
#include "support_print/layout_guard.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    testing_support::TempDir dir;
    Folder() {
        core::resetContext();
        core::resetFileSettings();
        MduPrint_V7::ResetPrintEngine();
        core::folders().ProgramFolder = dir.str();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    }
    ~Folder() { MduPrint_V7::ResetPrintEngine(); }
};

// A remark longer than its box takes (shortened by shownWhole), and the header's number.
std::string longText(const form_kit::KitItem& k) {
    if (k.kind == "memo") {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "備考の文";
        return s;
    }
    return "住宅地-999";
}

// A named slanting line strikes out an empty cell (a case without its number): the print shows it
// instead of the cell's values and their marks, so the pages that fill the cell leave it hidden.
void hideStrikeOuts(MduPrint_V7::Page& page, const std::vector<form_kit::KitItem>& items) {
    for (const auto& k : items)
        if (k.kind == "line" && k.w > 0 && k.h > 0) MduPrint_V7::CrObjects(page, k.name).Visible(false);
}

// The memos' texts shortened to what their boxes print whole (the others as given): the longest
// text a memo's box shows, as the engine lays it out.
std::map<std::string, std::string> shownWhole(const std::string& form, std::map<std::string, std::string> memos) {
    const auto tpl = report::cachedTemplate(MduPrint_V7::TemplatePath(form));
    for (bool shortened = true; shortened;) {
        shortened = false;
        report::Page page(tpl);
        for (const auto& [name, v] : memos) page.setItemText(name, v);
        for (const auto& l : tpl->layers) page.drawLayer(l.name, 0, 0);
        for (const auto& c : page.commands()) {
            const auto* t = std::get_if<report::TextCmd>(&c);
            if (!t || !t->wrap || !memos.count(t->item)) continue;
            std::size_t printed = 0;
            bool cut = false;
            for (const auto& line : report::layoutText(*t)) {
                printed += line.size();
                if (!line.empty() && line.back().ch == U'\u2026') cut = true;
            }
            if (!cut && printed >= QString::fromStdString(t->text).toUcs4().size()) continue;
            QString kept = QString::fromStdString(memos[t->item]);
            const QList<uint> ucs = kept.toUcs4();
            const qsizetype keep = std::max<qsizetype>(1, qsizetype(printed) - 1);
            memos[t->item] = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), std::min(keep, ucs.size())).toStdString();
            shortened = true;
        }
    }
    return memos;
}

}  // namespace

TEST(FormLayout, CheckSheetWithEveryStrikeAndCircleShown) {
    Folder folder;
    for (const char* form : {"Qv_S-5-1.crf", "Qv_S-5-2.crf"}) {
        const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath(form));
        ASSERT_FALSE(items.empty()) << form;
        MduPrint_V7::printGlobals().PdfOutputPath = folder.dir.file(std::string(form) + ".pdf");
        layout_guard::Collect collect;
        auto page = form_kit::openPdfPage(form);
        int strikes = 0, circles = 0;
        std::map<std::string, std::string> memos;
        for (const auto& k : items)
            if (k.kind == "memo") memos[k.name] = k.longest.empty() ? longText(k) : k.longest;
        memos = shownWhole(form, memos);
        for (const auto& k : items) {
            if (k.kind == "line") {
                MduPrint_V7::CrObjects(page, k.name).Visible(true);
                ++strikes;
            } else if (k.kind == "ellipse") {
                MduPrint_V7::CrObjects(page, k.name).Visible(true);
                ++circles;
            } else if (k.kind == "text" || k.kind == "memo") {
                MduPrint_V7::SetItemText(page, k.name, k.kind == "memo" ? memos[k.name] : longText(k));
            }
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        form_kit::keepPdf(folder.dir.file(std::string(form) + ".pdf"));
        EXPECT_GT(circles, 0) << form;
        if (std::string(form) == "Qv_S-5-2.crf") EXPECT_GT(strikes, 0);
        std::string found;
        for (const auto& f : collect.faults()) found += "\n  " + f;
        EXPECT_TRUE(collect.faults().empty()) << form << ":" << found;
    }
}

// The circled choices and marks of the forms that have them, every one shown at once (the print
// screens show one of each group): each circle keeps 0.5 pt clear of its word, and the circle around
// a case's 秘 keeps clear of the 秘 its item prints.
TEST(FormLayout, EveryCircleShownKeepsClearOfItsWord) {
    Folder folder;
    for (const char* form : {"Qv_F-4-4.crf", "Qv_S-4-4.crf", "Qv_F-5-1.crf", "Qv_F-5-2.crf", "Qv_G-4.crf",
                             "QvCrd_Z1_1_A4M_H28KO.crf", "QvCrd_Z1_1_A4T_H25SO.crf", "QvCrd_Z1_2_A4M_H31SO.crf",
                             "QvCrd_Z1_3_A4T_H27KO.crf", "QvCRD_S5_1_A4M_H31KO.crf"}) {
        const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath(form));
        ASSERT_FALSE(items.empty()) << form;
        MduPrint_V7::printGlobals().PdfOutputPath = folder.dir.file(std::string(form) + ".pdf");
        layout_guard::Collect collect;
        auto page = form_kit::openPdfPage(form);
        hideStrikeOuts(page, items);
        int circles = 0;
        for (const auto& k : items) {
            if (k.kind != "ellipse") continue;
            MduPrint_V7::CrObjects(page, k.name).Visible(true);
            ++circles;
            if (!k.mark.empty()) continue;  // a circled choice: its word is the template's own
            for (const auto& t : items)  // the item whose value the circle goes around
                if (t.kind == "text" && t.x <= k.x + k.w / 2 && k.x + k.w / 2 <= t.x + t.w && t.y <= k.y + k.h / 2 &&
                    k.y + k.h / 2 <= t.y + t.h)
                    MduPrint_V7::SetItemText(page, t.name, "秘");
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        EXPECT_GT(circles, 0) << form;
        std::string found;
        for (const auto& f : collect.faults()) found += "\n  " + f;
        EXPECT_TRUE(collect.faults().empty()) << form << ":" << found;
    }
}

namespace {

// The longest value an item's box shows at the item's own size: its width full of characters (a
// memo: every line it holds). The print screens' own tests print their values beyond that, which
// the engine narrows, wraps or cuts.
std::string filling(const form_kit::KitItem& k, int size, int boxWidth) {
    const int perLine = std::max(1, boxWidth / std::max(1, size));
    const int lines = k.kind == "memo" ? std::max(1, int(k.h / (1.2 * std::max(1, size)))) : 1;
    const char32_t pattern[] = U"所在及び地番評価格差標準価格";
    std::u32string s;
    for (int i = 0; i < perLine * lines; ++i) s += pattern[i % 14];
    std::string out;
    for (char32_t c : s) out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    return out;
}

}  // namespace

// Every template of the program folder, each item written at the longest value its source holds
// where its form says (a number box's range in its print format, a field's length: printed whole),
// and prose or a text beyond its box at the longest its screen lets the user enter (lines of
// full-width characters), else full, as the longest value its box shows at the item's size: every
// box keeps its text clear of the form's rules and of the other texts, inside the printable margin,
// uncut, above its readable floor or, a value the engine narrows further to print it whole, named
// by the print check before anything is output (what its template calls it, under the land it was
// written for). Items that stand in for each other in one place are written one of them only; an
// item with a mark of the form inside its box (a circle or frame around its value) takes the one
// character the mark is made for; the items the print screens show hidden stay as the template has
// them; every option word is ticked. The pages are the print check's: made once without output,
// and kept as PDFs to be looked at. MEROVIN_UNREADABLE_LIST=<file> lists what the check names.
TEST(FormLayout, EveryTemplateReadsWithItsItemsAtTheirLongest) {
    Folder folder;
    std::vector<std::string> templates;
    for (const auto& e : fs::directory_iterator(sourceDataFolder() / "Cor_V8")) {
        std::string ext = e.path().extension().string();
        for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".crf") templates.push_back(e.path().filename().string());
    }
    std::sort(templates.begin(), templates.end());
    ASSERT_GT(templates.size(), 150u);
    std::string found, unnamed, listed;
    for (const auto& form : templates) {
        const auto items = form_kit::kitItems(MduPrint_V7::TemplatePath(form));
        const auto tpl = report::cachedTemplate(MduPrint_V7::TemplatePath(form));
        std::vector<const form_kit::KitItem*> written;
        std::map<std::string, std::string> values;
        for (const auto& k : items) {
            if (k.kind != "text" && k.kind != "memo" && k.kind != "list") continue;
            const report::Item* it = tpl->findItem(k.name);
            if (!it || !it->visible) continue;
            bool shared = false;
            for (const auto* o : written)
                if (o->x < k.x + k.w && k.x < o->x + o->w && o->y < k.y + k.h && k.y < o->y + o->h) shared = true;
            if (shared) continue;
            written.push_back(&k);
            bool marked = false;
            for (const auto& o : items)
                if ((o.kind == "rect" || o.kind == "ellipse") && tpl->findItem(o.name)->visible && o.x >= k.x &&
                    o.x + o.w <= k.x + k.w && o.y >= k.y && o.y + o.h <= k.y + k.h)
                    marked = true;
            values[k.name] = marked                  ? std::string("秘")
                             : !k.longest.empty()    ? k.longest
                             : k.screenChars > 0     ? form_kit::screenLongest(k.screenLines, k.screenChars)
                                                     : filling(k, it->fontHeight, it->width);
        }
        std::map<std::string, std::string> memos;
        for (const auto* k : written)
            if (k->kind == "memo" && k->longest.empty() && k->screenChars == 0 && values[k->name] != "秘")
                memos[k->name] = values[k->name];
        for (const auto& [name, v] : shownWhole(form, memos)) values[name] = v;

        MduPrint_V7::Rehearsal rehearsal(true);
        const std::string land = "標準地-" + form;
        MduPrint_V7::SetPrintKey(land);
        auto page = form_kit::openPdfPage(form);
        hideStrikeOuts(page, items);
        // The comparison-table pages are drawn from the corner of the printable area: their print
        // moves them in by 5 mm (SO_HJN_P01::kPageMargin).
        if (form.rfind("SO_HJN_", 0) == 0) page->setup().offsetX += 500, page->setup().offsetY += 500;
        for (const auto* k : written) {
            if (k->kind == "list") {
                for (int line = 0; line < k->lines; ++line) MduPrint_V7::SetListLine(page, k->name, line, values[k->name]);
            } else {
                MduPrint_V7::SetItemText(page, k->name, values[k->name]);
            }
        }
        // Every option word ticked: each tick keeps clear of its word and of the words beside it.
        for (const auto& k : items)
            if (!k.mark.empty() && k.kind == "label") MduPrint_V7::DrawCheckMark(page, k.name);
        for (const auto& layer : page->templ().layers) MduPrint_V7::DrawLayer(page, layer.name, 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
        ASSERT_EQ(rehearsal.pages().size(), 1u) << form;
        const MduPrint_V7::RehearsedPage& kept = rehearsal.pages().front();
        form_kit::keepPages({kept.image}, form + ".pdf");  // each template at its longest, to be looked at
        for (const auto& f : report::layoutFaults(kept.image)) found += "\n  " + form + ": " + f;
        // What prints below its readable floor is named, by its template's words, under its land.
        std::vector<MduPrint_V7::Finding> named;
        MduPrint_V7::FindUnreadableValues(kept, named);
        std::map<std::string, double> narrowest;
        for (const auto& n : report::valuesBelowReadable(kept.image)) {
            if (n.item.empty()) continue;  // the template's own texts, which the layout check holds to the floor
            const report::Item* it = tpl->findItem(n.item);
            if (!it || it->checkName.empty()) {
                unnamed += "\n  " + form + ": " + n.item;
                continue;
            }
            auto [at, fresh] = narrowest.emplace(it->checkName, n.share);
            if (!fresh) at->second = std::min(at->second, n.share);
        }
        for (const auto& [what, share] : narrowest) {
            const MduPrint_V7::Finding want{land, MduPrint_V7::PrintedTooNarrow(what, share)};
            EXPECT_NE(std::find(named.begin(), named.end(), want), named.end()) << form << ": " << want.message;
            char pct[16];
            std::snprintf(pct, sizeof pct, "%.0f %%", share * 100);
            listed += form + "\t" + what + "\t" + pct + "\n";
        }
        EXPECT_EQ(named.size(), narrowest.size()) << form;
    }
    EXPECT_EQ(found, "");
    EXPECT_EQ(unnamed, "") << "items printed below their readable floor that the print check has no name for";
    if (const char* list = std::getenv("MEROVIN_UNREADABLE_LIST"); list && *list) std::ofstream(list) << listed;
}

// Every item a template fills from a stored value, a number box or a code says the longest value
// its source holds (a number box's range in its print format, a field's length), which the test
// above prints whole; only a memo of prose may be cut, and it says so; an item whose source holds
// more than the box its form fixes can show readably says so too (printed whole, narrowed).
TEST(FormLayout, EveryItemSaysTheLongestValueOfItsSource) {
    std::string undeclared;
    for (const auto& e : fs::directory_iterator(sourceDataFolder() / "Cor_V8")) {
        std::string ext = e.path().extension().string();
        for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".crf") continue;
        std::string missing;
        for (const auto& k : form_kit::kitItems(e.path().string()))
            if ((k.kind == "text" || k.kind == "memo" || k.kind == "list") && k.longest.empty() && !k.prose && !k.beyond)
                missing += " " + k.name;
        if (!missing.empty()) undeclared += "\n  " + e.path().filename().string() + ":" + missing;
    }
    EXPECT_EQ(undeclared, "") << "items without the longest value of their source";
}
