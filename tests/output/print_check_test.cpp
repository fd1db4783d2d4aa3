// The print check that every document runs before its output (MduPrint_V7::Rehearsal): what a page
// would print blank is found on the page from its template, so it is the same for every template of
// the program folder. Each template's items are written with a value, then each in turn left blank:
// the check names exactly that item, by what its template calls it, unless the template says why it
// may print blank; a zero stands for a blank where the template says so; a row the print leaves wholly
// blank is an empty row, named for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "platform/report/page.h"
#include "platform/report/template.h"
#include "support/source_data.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> everyTemplate() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(sourceDataFolder() / "Cor_V8")) {
        std::string ext = e.path().extension().string();
        for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".crf") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool valueItem(const report::Item& it) {
    return it.kind == report::ItemText || it.kind == report::ItemMemo || it.kind == report::ItemList;
}

// The page of the template with every value item written (a list's every line), a word of every
// option group circled and a word of every choice of ticks ticked, but the choice `untick`.
MduPrint_V7::RehearsedPage filled(const std::shared_ptr<const report::Template>& tpl, const std::string& untick = {}) {
    MduPrint_V7::RehearsedPage p;
    p.page = std::make_unique<report::Page>(tpl);
    std::set<std::string> circled;
    for (const auto& it : tpl->items) {
        if (!it.group.empty() && it.kind == report::ItemEllipse && circled.insert(it.group).second)
            p.page->itemByName(it.name).visible = true;
        if (!it.group.empty() && it.kind == report::ItemLabel && it.group != untick && circled.insert(it.group).second)
            p.page->drawCheckMark(it.name);
        if (!valueItem(it)) continue;
        if (it.kind == report::ItemList)
            for (int l = 0; l < it.lineCount; ++l) p.page->setItemLine(it.name, l, "値");
        else
            p.page->setItemText(it.name, "値");
    }
    return p;
}

std::vector<std::string> found(const MduPrint_V7::RehearsedPage& p) {
    std::vector<MduPrint_V7::Finding> f;
    MduPrint_V7::FindBlankItems(p, f);
    std::vector<std::string> out;
    for (const auto& x : f) out.push_back(x.message);
    return out;
}

}  // namespace

TEST(PrintCheck, EveryTemplateItemLeftBlankInItsTurnIsNamedOrSaysWhyItMayBe) {
    const auto templates = everyTemplate();
    ASSERT_GT(templates.size(), 100u);
    // What a land's, a case's or a point's number or a code is called (crfkit.py, NUMBER_ITEM).
    static const std::regex numberItem("(標準地|鑑定地|基準地|公示地|地点|事例)番号|コード");
    int items = 0, named = 0;
    for (const fs::path& path : templates) {
        SCOPED_TRACE(path.filename().string());
        const auto tpl = report::loadTemplate(path.string());
        MduPrint_V7::RehearsedPage page = filled(tpl);
        ASSERT_TRUE(found(page).empty()) << "a page written whole names nothing";
        for (const auto& it : tpl->items) {
            if (!valueItem(it)) continue;
            ++items;
            SCOPED_TRACE(it.name);
            // Every item of a value is named by the check or says why it may print blank; a number or
            // code is never broken over lines.
            EXPECT_TRUE(!it.checkName.empty() || !it.blankReason.empty());
            if (std::regex_search(it.checkName, numberItem)) EXPECT_TRUE(it.identifier) << it.checkName;
            report::Item& shown = page.page->itemByName(it.name);
            const std::string kept = shown.text;
            const std::vector<std::string> lines = shown.lines;
            if (it.kind == report::ItemList)
                for (int l = 0; l < it.lineCount; ++l) page.page->setItemLine(it.name, l, "");
            else
                page.page->setItemText(it.name, "");
            const auto f = found(page);
            const report::Layer* layer = tpl->findLayer(it.layer);
            if (!it.visible || (layer && !layer->visible)) {
                EXPECT_TRUE(f.empty()) << "hidden until its print shows it";
            } else if (it.blankReason.empty()) {
                ++named;
                EXPECT_EQ(f, std::vector<std::string>{MduPrint_V7::NotEntered(it.checkName)});
            } else {
                EXPECT_TRUE(f.empty());
            }
            // A zero where the template says it stands for no figure is named as well.
            if (it.zero && it.kind != report::ItemList && it.visible && !(layer && !layer->visible)) {
                page.page->setItemText(it.name, "0.0");
                EXPECT_EQ(found(page), std::vector<std::string>{MduPrint_V7::NotEntered(it.checkName, "0.0")});
            }
            if (it.kind == report::ItemList)
                for (int l = 0; l < it.lineCount; ++l) page.page->setItemLine(it.name, l, lines[std::size_t(l)]);
            else
                page.page->setItemText(it.name, kept);
        }
        // An option group none of whose words is circled (nor its question struck out), or a choice of
        // ticks none of whose words is ticked, prints blank: named as a blank item is, or left alone
        // where the template says why it may stay unanswered.
        std::map<std::string, std::vector<const report::Item*>> choices;
        for (const auto& it : tpl->items)
            if (!it.group.empty()) choices[it.group].push_back(&it);
        for (const auto& [group, options] : choices) {
            SCOPED_TRACE(group);
            if (options.front()->kind == report::ItemLabel) {
                const auto f = found(filled(tpl, group));
                if (!options.front()->blankReason.empty()) EXPECT_TRUE(f.empty());
                else EXPECT_EQ(f, std::vector<std::string>{MduPrint_V7::NotEntered(options.front()->checkName)});
                EXPECT_FALSE(options.front()->checkName.empty() && options.front()->blankReason.empty());
                continue;
            }
            std::vector<bool> kept;
            for (const report::Item* o : options) {
                kept.push_back(page.page->itemByName(o->name).visible);
                page.page->itemByName(o->name).visible = false;
            }
            const report::Layer* layer = tpl->findLayer(options.front()->layer);
            const auto f = found(page);
            if ((layer && !layer->visible) || !options.front()->blankReason.empty()) EXPECT_TRUE(f.empty());
            else EXPECT_EQ(f, std::vector<std::string>{MduPrint_V7::NotEntered(options.front()->checkName)});
            EXPECT_TRUE(!options.front()->checkName.empty() || !options.front()->blankReason.empty());
            for (std::size_t i = 0; i < options.size(); ++i) page.page->itemByName(options[i]->name).visible = kept[i];
        }
        // A row left wholly blank is an empty row: its cells are named for nothing.
        std::map<std::string, std::vector<const report::Item*>> rows;
        for (const auto& it : tpl->items)
            if (valueItem(it) && !it.row.empty()) rows[it.row].push_back(&it);
        if (rows.empty()) continue;
        const auto& [row, cells] = *rows.rbegin();
        MduPrint_V7::RehearsedPage emptyRow = filled(tpl);
        for (const report::Item* it : cells) {
            if (it->kind == report::ItemList)
                for (int l = 0; l < it->lineCount; ++l) emptyRow.page->setItemLine(it->name, l, "");
            else
                emptyRow.page->setItemText(it->name, "");
        }
        EXPECT_TRUE(found(emptyRow).empty()) << "row " << row;
    }
    // The program's templates carry thousands of items; most are named.
    EXPECT_GT(items, 5000);
    EXPECT_GT(named, items / 2);
}

// The check's words: a blank, a zero, and what is no zero.
TEST(PrintCheck, BlanksAndZeros) {
    struct Case {
        const char* text;
        bool blank, zero;
    } const cases[] = {{"", true, false},      {" \u3000\r\n", true, false}, {"0", false, true},   {"0.0", false, true},
                       {"０", false, true},     {"0.00", false, true},       {"10", false, false}, {"0.5", false, false},
                       {"-0", false, false},   {"0円", false, false},       {"／", false, false}, {".0", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MduPrint_V7::PrintsBlank(c.text), c.blank) << c.text;
        EXPECT_EQ(MduPrint_V7::PrintsZero(c.text), c.zero) << c.text;
    }
    EXPECT_EQ(MduPrint_V7::NotEntered("借地権割合", "0"), "借地権割合が入力されていません（0で印刷されます）");
}

// A page of a document (its template's items, or values its print draws itself) that goes out with no
// print check before it is heard of; one output under a CheckedOutput after a rehearsal that made a
// page of its template, a quiet copy's and a page of nothing but the template's own captions are not.
TEST(PrintCheck, APageOfValuesOutputWithoutItsCheckIsHeardOf) {
    std::vector<std::string> heard;
    auto previous = MduPrint_V7::SetUncheckedOutput(
        [&](const std::string& path, const std::string& why) { heard.push_back(fs::path(path).filename().string() + ": " + why); });
    const std::string path = (sourceDataFolder() / "Cor_V8" / "A4白紙.crf").string();
    report::Page captions(report::cachedTemplate(path));
    report::Page values(report::cachedTemplate(path));
    values.drawText(1000, 1000, 3000, 400, "世田谷1-1");
    auto rehearse = [&](bool ofThisTemplate) {
        MduPrint_V7::Rehearsal r;
        MduPrint_V7::RehearsedPage p;
        p.templatePath = ofThisTemplate ? path : std::string("other.crf");
        r.keep(std::move(p));
    };

    MduPrint_V7::NoteOutputPage(captions);
    EXPECT_TRUE(heard.empty());
    MduPrint_V7::NoteOutputPage(values);
    {
        MduPrint_V7::CheckedOutput checked;  // no rehearsal ended before it
        MduPrint_V7::NoteOutputPage(values);
    }
    rehearse(false);
    {
        MduPrint_V7::CheckedOutput checked;
        MduPrint_V7::NoteOutputPage(values);
    }
    rehearse(true);
    {
        MduPrint_V7::CheckedOutput checked;
        MduPrint_V7::NoteOutputPage(values);
        MduPrint_V7::CheckedOutput inner;  // a print inside the checked one is part of it
        MduPrint_V7::NoteOutputPage(values);
    }
    {
        MduPrint_V7::CheckedOutput checked;  // the rehearsal went to the run before
        MduPrint_V7::NoteOutputPage(values);
    }
    {
        MduPrint_V7::QuietCopy quiet;
        MduPrint_V7::NoteOutputPage(values);
    }
    MduPrint_V7::SetUncheckedOutput(previous);
    EXPECT_EQ(heard, (std::vector<std::string>{"A4白紙.crf: output with no print check before it",
                                                "A4白紙.crf: a checked output that took no rehearsal",
                                                "A4白紙.crf: a template its rehearsal made no page of",
                                                "A4白紙.crf: a checked output that took no rehearsal"}));
}
