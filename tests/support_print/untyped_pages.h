// A report series printed over lands nobody typed into, before and after every page of the series
// was opened from the main menu, stepped through each of its lands and left by 戻る without a key
// typed: the lines the print's check brings, the check sheet's answers of each land and every box of
// every page the print makes. A page that stores its boxes as it is left may do so; what the report
// prints and answers is the same either way.
//
//   const auto before = untyped_pages::picture(screen, ui, lands, answers);
//   untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui);
//   untyped_pages::expectSame(before, untyped_pages::picture(screen, ui, lands, answers));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/print_rehearsal.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/report/page.h"
#include "print/series/series_report_screen.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "support/check_list.h"

namespace untyped_pages {

struct Picture {
    std::vector<std::string> lines;    // the check's list
    std::vector<std::string> answers;  // "<land> <item>=<answer>"
    std::vector<std::string> boxes;    // "<land> <template> <item>=<text>" of each box shown
};

using Answers = std::function<std::array<std::int16_t, 27>(const std::string& land)>;

// Every box a page shows (its item visible, on a layer shown) with what it holds, and every value the
// print drew by a name of the check's.
inline void addBoxes(const report::Page& page, std::vector<std::string>& out) {
    const std::string head = page.writeKey() + " " + std::filesystem::path(page.templ().path).stem().string() + " ";
    for (int i = 0; i < page.itemCount(); ++i) {
        const report::Item& it = page.item(i);
        if (!it.visible || (!it.layer.empty() && !page.layerVisible(it.layer))) continue;
        std::string text = it.text;
        for (const auto& l : it.lines) text += l + "\n";
        out.push_back(head + it.name + "=" + text);
    }
    for (const auto& v : page.namedValues()) out.push_back(head + "(" + v.name + ")=" + v.text);
}

// A preview of every page of every land marked (全On), the check's list gone on from; the screen is
// left by 戻る.
inline Picture picture(print::SeriesReportScreen& s, forms::HeadlessUi& ui, const std::vector<std::string>& lands,
                       const Answers& answers) {
    Picture p;
    MduPrint_V7::SetRehearsalWatcher([&p](const std::vector<MduPrint_V7::RehearsedPage>& pages) {
        if (!p.boxes.empty()) return;
        for (const auto& rp : pages)
            if (rp.page) addBoxes(*rp.page, p.boxes);
    });
    s.CSCmdBtn1[2].click();  // 全On
    testsupport::CheckList list;
    testsupport::answerCheckList(ui, list, s.name());
    s.SSActiveToolBars1.run("ID_プレビュー");
    MduPrint_V7::SetRehearsalWatcher(nullptr);
    p.lines = list.lines;
    for (const auto& land : lands) {
        const auto a = answers(land);
        for (std::size_t n = 1; n < a.size(); ++n) p.answers.push_back(land + " " + std::to_string(n) + "=" + std::to_string(a[n]));
    }
    s.SSActiveToolBars1.run("ID_戻る");
    return p;
}

inline forms::Toolbar* toolbarOf(forms::Form& form) {
    for (forms::Control* c : form.controls())
        if (auto* t = dynamic_cast<forms::Toolbar*>(c)) return t;
    return nullptr;
}

// Whether the registry holds a land a survey sheet lists (every other page: true).
inline bool opensOnALand(const SOU_SOUZO::SheetPage& p) {
    if (p.surveyKind == 0) return true;
    dao::Database registry = dao::Database::open(SOU_SOUZO::RegistryPath());
    const int last = p.surveyKind == 5 ? 6 : p.surveyKind;
    return !registry.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 宅地区分 >= ? AND 宅地区分 <= ?",
                                   {double(p.surveyKind), double(last)})
                .Eof();
}

// Each page of the series opened from the menu, its survey sheets among them (a page whose list holds
// no land closes by itself),
// stepped to each land of its list by 次の宅地 and left by 戻る; a message a page brings is answered
// as it comes and kept in `said`.
inline void visitEveryPage(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui, std::vector<std::string>& said) {
    forms::Form menu("SO_MENU1");
    for (const SOU_SOUZO::SheetPage& p : series.pages) {
        SCOPED_TRACE(std::string(p.window));
        if (!opensOnALand(p)) continue;  // a survey sheet of a land kind no land has says so as it opens
        const std::size_t before = ui.messages().size();
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu);
        ASSERT_NE(page, nullptr) << "the page is not registered";
        if (!page->isLoaded()) continue;  // no land of its list: it closed as it came up
        forms::Toolbar* tools = toolbarOf(*page);
        ASSERT_NE(tools, nullptr);
        auto* list = dynamic_cast<forms::Grid*>(page->find("Spd"));
        for (int row = 2; list && row <= list->MaxRows() && page->isLoaded(); ++row) tools->run("ID_次の宅地");
        if (page->isLoaded()) tools->run("ID_戻る");
        for (std::size_t m = before; m < ui.messages().size(); ++m) said.push_back(std::string(p.window) + ": " + ui.messages()[m].prompt);
        EXPECT_TRUE(ui.pending().empty());
    }
}

// A text typed into a box (ImText1, ImNumber1) of a page.
struct Typing {
    const char* box = nullptr;
    int index = 0;
    const char* typed = nullptr;
};

// The page opened from the menu, stepped to the land, the text typed into its box as a user types
// and the page left by 戻る: what the page stores then, as it stores it.
inline void typeOnPage(forms::HeadlessUi& ui, const char* window, const std::string& land, const char* box, int index,
                       const std::string& text) {
    SCOPED_TRACE(std::string(window) + " " + land);
    forms::Form menu("SO_MENU1");
    forms::Form* page = SOU_SOUZO::OpenPageFromMenu(window, menu);
    ASSERT_NE(page, nullptr);
    forms::Toolbar* tools = toolbarOf(*page);
    auto* header = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
    ASSERT_NE(header, nullptr);
    for (int step = 0; step < 8 && header->text() != land; ++step) tools->run("ID_次の宅地");
    ASSERT_EQ(header->text(), land);
    forms::Control* c = page->find(box, index);
    ASSERT_NE(c, nullptr);
    if (auto* t = dynamic_cast<forms::TextBox*>(c)) ASSERT_TRUE(t->type(text));
    else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) ASSERT_TRUE(n->type(text));
    tools->run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
}

// Each page of the series opened from the menu on the first land of its list, whose row a visit
// stored before (its empty boxes shown as 0), 0 typed into every number box that takes typing (a box
// that refuses 0 as it is left, a month or a day, is emptied again so that the focus may go on; a
// message a page brings is answered OK) and the page left by 戻る: each box that still holds the 0
// typed is stored as 0 where its page stores it, not left empty. What is not: "<page> <land> <box>".
inline std::vector<std::string> typedZerosLeftEmpty(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui) {
    std::vector<std::string> out;
    forms::Form menu("SO_MENU1");
    const auto answerOk = [&] {
        if (ui.pending().empty()) ui.answerMsgBox("", forms::vbOK);
    };
    for (const SOU_SOUZO::SheetPage& p : series.pages) {
        const std::string window(p.window);
        SCOPED_TRACE(window);
        if (!opensOnALand(p)) continue;
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu);
        if (!page || !page->isLoaded()) continue;
        auto* head = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
        if (!head) continue;
        const std::string land = head->text();
        std::vector<forms::NumberBox*> boxes, typed;
        for (forms::Control* c : page->controls())
            if (auto* n = dynamic_cast<forms::NumberBox*>(c); n && n->name() == "ImNumber1") boxes.push_back(n);
        std::vector<int> zeros;
        const auto letGo = [&] {
            auto* held = dynamic_cast<forms::NumberBox*>(page->activeControl());
            if (!held) return;
            held->type("");
            typed.erase(std::remove(typed.begin(), typed.end(), held), typed.end());
            zeros.erase(std::remove(zeros.begin(), zeros.end(), held->index()), zeros.end());
        };
        for (forms::NumberBox* n : boxes) {
            if (!n->enabled() || n->locked() || !n->visibleOnForm()) continue;
            answerOk();
            if (!n->type("0")) {
                letGo();
                answerOk();
                if (!n->type("0")) continue;
            }
            typed.push_back(n);
        }
        for (forms::NumberBox* n : typed)
            if (n->holdsTypedFigure() && n->nullableValue() == 0.0) zeros.push_back(n->index());
        answerOk();
        toolbarOf(*page)->run("ID_戻る");
        if (page->isLoaded()) {
            letGo();
            answerOk();
            toolbarOf(*page)->run("ID_戻る");
        }
        EXPECT_FALSE(page->isLoaded()) << "the page stays open";
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(window));
        const store::LoadedPage row = store::loadPage(db, land, false);
        for (int i : zeros)
            if (const auto it = row.values.numbers.find({1, double(i)}); it != row.values.numbers.end() && !it->second)
                out.push_back(window + " " + land + " ImNumber1(" + std::to_string(i) + ")");
    }
    // The OK scripted for a message that did not come is taken, so that it answers nothing later.
    if (!ui.pending().empty()) forms::MsgBox("（答えの残り）", forms::vbOKOnly);
    return out;
}

// The pages of the series (a survey sheet of a kind no land has aside) whose databases hold no row
// of any of the lands: after the visits, none, as each page stores its row when it is left.
inline std::vector<std::string> pagesWithoutRows(const SOU_SOUZO::SheetSeries& series, const std::vector<std::string>& lands) {
    std::vector<std::string> out;
    for (const SOU_SOUZO::SheetPage& p : series.pages) {
        if (!opensOnALand(p)) continue;
        const std::string path = SOU_SOUZO::PageDatabasePath(std::string(p.window));
        bool stored = false;
        if (std::filesystem::exists(path)) {
            dao::Database db = dao::Database::open(path);
            for (const auto& land : lands)
                stored = stored || !db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {land}).Eof();
        }
        if (!stored) out.emplace_back(p.window);
    }
    return out;
}

inline std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// What one picture holds that the other does not, each way.
inline void expectSameLines(const char* what, std::vector<std::string> before, std::vector<std::string> after) {
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<std::string> gone, come;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(come));
    EXPECT_TRUE(gone.empty() && come.empty()) << what << ": before the visits only" << listed(gone) << "\nafter them only"
                                              << listed(come);
}

// A box printed blank, and what the check calls it.
struct Blank {
    std::string form, item, name;
};
// What a land's report printed: each of `blanks` blank and named on the check's list, each of
// `printed` ("<form> <item>=<text>") as given, and the check sheet's answer to item 13 where one is
// given (0: not asked).
inline void expectLand(const Picture& p, const std::string& land, const std::vector<Blank>& blanks,
                       const std::vector<std::string>& printed, int item13) {
    const auto holds = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const Blank& b : blanks) {
        EXPECT_TRUE(holds(p.boxes, land + " Qv_" + b.form + " " + b.item + "=")) << b.item << listed(p.boxes);
        EXPECT_TRUE(holds(p.lines, "[" + land + "] " + b.form + "の" + MduPrint_V7::NotEntered(b.name))) << b.name << listed(p.lines);
    }
    for (const std::string& b : printed) EXPECT_TRUE(holds(p.boxes, land + " Qv_" + b)) << b << listed(p.boxes);
    if (item13) EXPECT_TRUE(holds(p.answers, land + " 13=" + std::to_string(item13))) << listed(p.answers);
}

// A figure that prints 0 where 0 stands for none (a leasehold ratio): printed so, and named.
inline void expectZeroNamed(const Picture& p, const std::string& land, const Blank& b) {
    const std::string box = land + " Qv_" + b.form + " " + b.item + "=0";
    EXPECT_NE(std::find(p.boxes.begin(), p.boxes.end(), box), p.boxes.end()) << box << listed(p.boxes);
    const std::string line = "[" + land + "] " + b.form + "の" + MduPrint_V7::NotEntered(b.name, "0");
    EXPECT_NE(std::find(p.lines.begin(), p.lines.end(), line), p.lines.end()) << line << listed(p.lines);
}

// A figure nobody entered that its form prints as its unit alone ("㎡"): printed so, and named.
inline void expectUnitAloneNamed(const Picture& p, const std::string& land, const std::string& form, const std::string& item,
                                 const std::string& unit) {
    const std::string box = land + " Qv_" + form + " " + item + "=" + unit;
    EXPECT_NE(std::find(p.boxes.begin(), p.boxes.end(), box), p.boxes.end()) << box << listed(p.boxes);
    const std::string line = "[" + land + "] " + form + "の" + MduPrint_V7::NotEntered(item);
    EXPECT_NE(std::find(p.lines.begin(), p.lines.end(), line), p.lines.end()) << line << listed(p.lines);
}

inline void expectSame(const Picture& before, const Picture& after) {
    EXPECT_FALSE(before.boxes.empty());
    expectSameLines("the check's lines", before.lines, after.lines);
    // The check lists what it finds in the pages' order, the same whichever pages were opened since.
    EXPECT_EQ(before.lines, after.lines) << "the check's lines in their order: before the visits" << listed(before.lines)
                                         << "\nafter them" << listed(after.lines);
    expectSameLines("the check sheet's answers", before.answers, after.answers);
    expectSameLines("the printed boxes", before.boxes, after.boxes);
}

}  // namespace untyped_pages
