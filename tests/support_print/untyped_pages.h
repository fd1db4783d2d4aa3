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
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "support/check_list.h"
#include "support/store_dump.h"

namespace untyped_pages {

struct Picture {
    std::vector<std::string> lines;    // the check's list, in its order
    std::vector<std::string> answers;  // "<land> <item>=<answer>"
    std::vector<std::string> boxes;    // "<land> <template> <item>=<text>" of each box shown
    std::vector<std::string> drawn;    // "<land> <template> <what>" of each thing drawn on the paper
    // "<land>\t<form>\t<name>\t<item>\t<text>" of each item and value the check names by a name (a
    // mark of a choice: "✓<item>" where it is drawn, else empty), as the check's lines name the form.
    std::vector<std::string> named;
    // "<land> <template> <item>=typed|not typed" of each figure the print wrote from a page's box
    // (report::Page::noteFigure).
    std::vector<std::string> figures;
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

// What the page shows of each item or value the check names, under the check's names.
inline void addNamed(const report::Page& page, std::vector<std::string>& out) {
    const std::string head = page.writeKey() + "\t" + page.checkForm() + "\t";
    for (int i = 0; i < page.itemCount(); ++i) {
        const report::Item& it = page.item(i);
        if (it.checkName.empty() || !it.visible || (!it.layer.empty() && !page.layerVisible(it.layer))) continue;
        if (!it.group.empty() && it.kind == report::ItemLabel) {
            out.push_back(head + it.checkName + "\t" + it.name + "\t" + (page.itemsDrawn().count(it.name) ? "✓" + it.name : std::string()));
            continue;
        }
        if (!it.carriesText()) continue;
        std::string text = it.text;
        for (const auto& l : it.lines) text += l + "\n";
        out.push_back(head + it.checkName + "\t" + it.name + "\t" + text);
    }
    for (const auto& v : page.namedValues())
        out.push_back(v.key + "\t" + page.checkForm() + "\t" + v.name + "\t(" + v.name + ")\t" + v.text);
}
inline void addFigures(const report::Page& page, std::vector<std::string>& out) {
    const std::string head = page.writeKey() + " " + std::filesystem::path(page.templ().path).stem().string() + " ";
    for (const auto& [item, entered] : page.figures()) out.push_back(head + item + (entered ? "=typed" : "=not typed"));
}

// Every thing a page draws on the paper (texts, rules, frames, marks, circles, pictures) where it
// stands, as the devices receive it.
inline void addDrawn(const report::Page& page, const report::PageImage& image, std::vector<std::string>& out) {
    const std::string head = page.writeKey() + " " + std::filesystem::path(page.templ().path).stem().string() + " ";
    const auto at = [](int a, int b, int c, int d) {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
    };
    for (const report::DrawCmd& c : image.commands) {
        if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(head + "text " + at(t->x, t->y, t->w, t->h) + " " + t->text);
        else if (const auto* l = std::get_if<report::LineCmd>(&c))
            out.push_back(head + (l->strike ? "strike " : "line ") + at(l->x1, l->y1, l->x2, l->y2));
        else if (const auto* r = std::get_if<report::RectCmd>(&c))
            out.push_back(head + (r->mark ? "mark " : "frame ") + at(r->x, r->y, r->w, r->h));
        else if (const auto* e = std::get_if<report::EllipseCmd>(&c)) out.push_back(head + "circle " + at(e->x, e->y, e->w, e->h));
        else if (const auto* p = std::get_if<report::PictureCmd>(&c)) out.push_back(head + "picture " + at(p->x, p->y, p->w, p->h) + " " + p->file);
    }
}

// A preview of every page of every land marked (全On), the check's list gone on from; the screen is
// left by 戻る.
inline Picture picture(print::SeriesReportScreen& s, forms::HeadlessUi& ui, const std::vector<std::string>& lands,
                       const Answers& answers) {
    Picture p;
    MduPrint_V7::SetRehearsalWatcher([&p](const std::vector<MduPrint_V7::RehearsedPage>& pages) {
        if (!p.boxes.empty()) return;
        for (const auto& rp : pages)
            if (rp.page) {
                addBoxes(*rp.page, p.boxes);
                addDrawn(*rp.page, rp.image, p.drawn);
                addNamed(*rp.page, p.named);
                addFigures(*rp.page, p.figures);
            }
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

// The registry's values of a land that its pages copy in as they show it (所在及び地番, 住居表示, 利用者,
// the municipality, 地積, the prefecture's and municipality's codes), as a registered land has them.
inline void fillRegistry(const std::string& land, double area) {
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    const std::pair<int, const char*> texts[] = {{1, "市原市五井字大堀１２３４番５"}, {2, "五井中央東１丁目２番３号"}, {3, "市原　太郎"}, {10, "市原市"}};
    for (const auto& [index, text] : texts)
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, double(index), std::string(text)});
    const std::pair<int, double> numbers[] = {{1, area}, {12, 12}, {13, 219}};
    for (const auto& [index, value] : numbers)
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, double(index), value});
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

// Each page of the series that opens on a land, opened from the menu on the first land of its list
// and handed to `visit` with its header, its figure boxes (ImNumber1) and an answer to a message it
// may bring (OK); the OK scripted for a message that did not come is taken at the end, so that it
// answers nothing later.
inline void onEveryPage(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui,
                        const std::function<void(forms::Form& page, const std::string& window, forms::TextBox& head,
                                                 const std::vector<forms::NumberBox*>& boxes,
                                                 const std::function<void()>& answerOk)>& visit) {
    forms::Form menu("SO_MENU1");
    const std::function<void()> answerOk = [&] {
        if (ui.pending().empty()) ui.answerMsgBox("", forms::vbOK);
    };
    for (const SOU_SOUZO::SheetPage& p : series.pages) {
        const std::string window(p.window);
        SCOPED_TRACE(window);
        if (!opensOnALand(p)) continue;
        forms::Form* page = SOU_SOUZO::OpenPageFromMenu(p.window, menu);
        if (!page || !page->isLoaded()) continue;
        auto* head = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
        if (!head || !toolbarOf(*page)) continue;
        std::vector<forms::NumberBox*> boxes;
        for (forms::Control* c : page->controls())
            if (auto* n = dynamic_cast<forms::NumberBox*>(c); n && n->name() == "ImNumber1") boxes.push_back(n);
        visit(*page, window, *head, boxes, answerOk);
    }
    if (!ui.pending().empty()) forms::MsgBox("（答えの残り）", forms::vbOKOnly);
}

// Each page of the series opened from the menu on the first land of its list, whose row a visit
// stored before (its empty boxes shown as 0), 0 typed into every number box that takes typing (a box
// that refuses 0 as it is left, a month or a day, is emptied again so that the focus may go on; a
// message a page brings is answered OK) and the page left by 戻る: each box that still holds the 0
// typed is stored as 0 where its page stores it, not left empty. What is not: "<page> <land> <box>".
inline std::vector<std::string> typedZerosLeftEmpty(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui) {
    std::vector<std::string> out;
    onEveryPage(series, ui, [&](forms::Form& page, const std::string& window, forms::TextBox& head,
                                const std::vector<forms::NumberBox*>& boxes, const std::function<void()>& answerOk) {
        const std::string land = head.text();
        std::vector<forms::NumberBox*> typed;
        std::vector<int> zeros;
        const auto letGo = [&] {
            auto* held = dynamic_cast<forms::NumberBox*>(page.activeControl());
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
        toolbarOf(page)->run("ID_戻る");
        if (page.isLoaded()) {
            letGo();
            answerOk();
            toolbarOf(page)->run("ID_戻る");
        }
        EXPECT_FALSE(page.isLoaded()) << "the page stays open";
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(window));
        const store::LoadedPage row = store::loadPage(db, land, false);
        for (int i : zeros)
            if (const auto it = row.values.numbers.find({1, double(i)}); it != row.values.numbers.end() && !it->second)
                out.push_back(window + " " + land + " ImNumber1(" + std::to_string(i) + ")");
    });
    return out;
}

// A figure typed into a box of a page as the only entry of a land's row.
struct TypedAlone {
    std::string page, land;
    int box = 0;
    double value = 0;
};

// Each page of the series opened from the menu on the first land of its list (whose rows a visit
// stored with nothing entered), `typed` typed into each of its figure boxes that takes typing, each
// box on a land of its own as the land's only entry, each land left by 次の宅地 (the box a figure
// refuses is emptied again and passed, one whose figure the page's own rule replaces as it is left is
// passed too); a message a page brings is answered OK. Each box typed is added to `out`.
inline void typeEachBoxAlone(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui, const std::string& typed,
                             std::vector<TypedAlone>& out) {
    onEveryPage(series, ui, [&](forms::Form& page, const std::string& window, forms::TextBox& head,
                                const std::vector<forms::NumberBox*>& boxes, const std::function<void()>& answerOk) {
        auto* list = dynamic_cast<forms::Grid*>(page.find("Spd"));
        if (!list) return;
        int row = 1;
        for (forms::NumberBox* n : boxes) {
            // The last land of the list stays untyped: a step past it says the list ends.
            if (row >= list->MaxRows()) break;
            // A part of a date (a half-year's year) is no figure of its own.
            if (n->index() == 0 || !n->enabled() || n->locked() || !n->visibleOnForm() || n->whole()) continue;
            answerOk();
            if (!n->type(typed)) {
                if (auto* held = dynamic_cast<forms::NumberBox*>(page.activeControl())) held->type("");
                answerOk();
                continue;
            }
            // Left as a user leaves a box: a figure the page's own rule puts in its place (a slot
            // without a case keeps its factors at 100) is none typed.
            const double value = n->value();
            n->pressKey(forms::vbKeyTab);
            answerOk();
            if (!n->typedOrChosen() || n->nullableValue() != std::optional<double>(value)) continue;
            out.push_back({window, head.text(), n->index(), value});
            answerOk();
            toolbarOf(page)->run("ID_次の宅地");
            ++row;
            if (!page.isLoaded()) break;
        }
        answerOk();
        if (page.isLoaded()) toolbarOf(page)->run("ID_戻る");
    });
}

// The page whose row keeps what a box of `page` holds: the appraised-value pages keep the half-year
// rates in their published-price page's row.
inline std::string pageKeeping(const std::string& page, int box) {
    static const std::map<std::string, std::string> ratesKept{{"SO_08", "SO_07"}, {"SO_22", "SO_21"}, {"SO_38", "SO_37"}};
    const auto kept = ratesKept.find(page);
    return kept != ratesKept.end() && (box == 25 || box == 50) ? kept->second : page;
}

// The boxes typed alone that their page keeps in a row (not a figure it shows from elsewhere and
// keeps nowhere, such as the registry's figures a survey sheet shows).
inline std::vector<TypedAlone> keptBoxes(const std::vector<TypedAlone>& typed) {
    std::vector<TypedAlone> out;
    for (const TypedAlone& t : typed) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(pageKeeping(t.page, t.box)));
        if (store::loadPage(db, t.land, false).values.hasNumber({1, double(t.box)})) out.push_back(t);
    }
    return out;
}

// What of the boxes typed alone does not read as typed: the stored row of the land holds no entry
// (as the print, the check and the check sheet read it), the box's figure is not an entry, or the
// page shown again does not show the figure typed. "<page> <land> ImNumber1(<box>): <what>".
inline std::vector<std::string> typedAloneMisread(forms::HeadlessUi& ui, const std::vector<TypedAlone>& typed) {
    std::vector<std::string> out;
    forms::Form menu("SO_MENU1");
    std::string shownPage;
    forms::Form* page = nullptr;
    for (const TypedAlone& t : typed) {
        const std::string where = t.page + " " + t.land + " ImNumber1(" + std::to_string(t.box) + ")";
        {
            const std::string stored = pageKeeping(t.page, t.box);
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(stored));
            const store::LoadedPage row = store::loadPage(db, t.land);
            if (!store::HoldsEntries(stored, row)) out.push_back(where + ": the row reads as nothing entered");
            if (!store::EnteredBox(stored, row.values, store::BoxKey::number({1, double(t.box)})))
                out.push_back(where + ": the figure is none of the user's");
            if (store::StoredFigure(row.values, {1, double(t.box)}) != std::optional<double>(t.value))
                out.push_back(where + ": stored otherwise");
        }
        // The page shown again on the land.
        if (shownPage != t.page) {
            if (page && page->isLoaded()) toolbarOf(*page)->run("ID_戻る");
            page = SOU_SOUZO::OpenPageFromMenu(t.page.c_str(), menu);
            shownPage = t.page;
        }
        if (!page || !page->isLoaded()) continue;
        auto* head = dynamic_cast<forms::TextBox*>(page->find("ImText1", 0));
        for (int step = 0; step < 200 && head->text() != t.land; ++step) toolbarOf(*page)->run("ID_次の宅地");
        auto* box = dynamic_cast<forms::NumberBox*>(page->find("ImNumber1", t.box));
        if (head->text() != t.land || !box) {
            out.push_back(where + ": not shown again");
            continue;
        }
        if (box->nullableValue() != std::optional<double>(t.value) || box->text() != box->format().format(t.value))
            out.push_back(where + ": shown as '" + box->text() + "'");
    }
    if (page && page->isLoaded()) toolbarOf(*page)->run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty());
    return out;
}

// The boxes typed alone whose page the report's check says holds nothing for the land ("…データが存在
// しません（n頁）", a survey sheet's "…標準宅地調書が入力されていません"): "<page> <land>: <line>".
inline std::vector<std::string> typedAloneNamedMissing(const SOU_SOUZO::SheetSeries& series, const Picture& printed,
                                                       const std::vector<TypedAlone>& typed) {
    std::vector<std::string> out;
    for (const TypedAlone& t : typed) {
        const SOU_SOUZO::SheetPage* p = series.pageOfWindow(pageKeeping(t.page, t.box));
        if (!p) continue;
        const std::string said = p->surveyKind ? "の標準宅地調書が入力されていません" : "データが存在しません（" + std::to_string(p->number) + "頁）";
        for (const std::string& line : printed.lines)
            if (line.rfind("[" + t.land + "] ", 0) == 0 && line.find(said) != std::string::npos)
                out.push_back(t.page + " " + t.land + ": " + line);
    }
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

// A figure typed 0 (a leasehold ratio): printed as typed, and named nowhere as not entered.
inline void expectTypedZero(const Picture& p, const std::string& land, const Blank& b) {
    const std::string box = land + " Qv_" + b.form + " " + b.item + "=0";
    EXPECT_NE(std::find(p.boxes.begin(), p.boxes.end(), box), p.boxes.end()) << box << listed(p.boxes);
    for (const std::string& printsAs : {std::string("0"), std::string()}) {
        const std::string line = "[" + land + "] " + b.form + "の" + MduPrint_V7::NotEntered(b.name, printsAs);
        EXPECT_EQ(std::find(p.lines.begin(), p.lines.end(), line), p.lines.end()) << line;
    }
}

// A figure nobody entered that its form prints as its unit alone ("㎡"): printed so, and named.
inline void expectUnitAloneNamed(const Picture& p, const std::string& land, const std::string& form, const std::string& item,
                                 const std::string& unit) {
    const std::string box = land + " Qv_" + form + " " + item + "=" + unit;
    EXPECT_NE(std::find(p.boxes.begin(), p.boxes.end(), box), p.boxes.end()) << box << listed(p.boxes);
    const std::string line = "[" + land + "] " + form + "の" + MduPrint_V7::NotEntered(item);
    EXPECT_NE(std::find(p.lines.begin(), p.lines.end(), line), p.lines.end()) << line << listed(p.lines);
}

// The same lines in the same order: where they first part, with what stands there each way.
inline void expectSameOrder(const char* what, const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    if (at == before.size() && at == after.size()) return;
    const auto from = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (std::size_t i = at; i < lines.size() && i < at + 3; ++i) out.push_back(lines[i]);
        return listed(out);
    };
    std::string moved;
    if (at < after.size()) {
        const auto it = std::find(before.begin(), before.end(), after[at]);
        moved = it == before.end() ? "\n(new)" : "\n(it stood at line " + std::to_string(it - before.begin() + 1) + " before)";
    }
    ADD_FAILURE() << what << " part at line " << at + 1 << ": before the visits" << from(before) << "\nafter them" << from(after)
                  << moved;
}

inline void expectSame(const Picture& before, const Picture& after) {
    EXPECT_FALSE(before.boxes.empty());
    EXPECT_FALSE(before.drawn.empty());
    expectSameLines("the check's lines", before.lines, after.lines);
    expectSameOrder("the check's lines", before.lines, after.lines);
    expectSameLines("the check sheet's answers", before.answers, after.answers);
    expectSameLines("the printed boxes", before.boxes, after.boxes);
    expectSameLines("what the paper shows", before.drawn, after.drawn);
}

// The bytes of every database of a folder, by file name.
inline std::map<std::string, std::string> storedBytes(const std::filesystem::path& folder) {
    dao::releaseIdleConnections();
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string ext = e.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext != ".MDB" || !e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// The files whose bytes differ between two states, each named (a file made or gone too).
inline std::vector<std::string> filesChanged(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [name, bytes] : after) {
        const auto it = before.find(name);
        if (it == before.end()) {
            out.push_back(name + " (made)");
        } else if (it->second != bytes) {
            std::size_t at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
            out.push_back(name + " (from byte " + std::to_string(at) + ")");
        }
    }
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) out.push_back(name + " (gone)");
    return out;
}

// The program started anew over the same file: every window closed, no connection kept, so what the
// pages show next comes from the files alone.
inline void restart() {
    SOU_SOUZO::CloseAllWindows();
    dao::releaseIdleConnections();
}

// The report printed, every page of the series opened and left, printed again; the program started
// anew and every page opened and left once more: the report prints, checks and answers as before
// the visits, and the second round writes no byte of any database of the file.
inline void expectOpenedAndLeftChangesNothing(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui,
                                              const std::filesystem::path& folder, const std::vector<std::string>& lands,
                                              const std::function<Picture()>& print) {
    const Picture before = print();
    std::vector<std::string> said;
    visitEveryPage(series, ui, said);
    EXPECT_EQ(pagesWithoutRows(series, lands), std::vector<std::string>{});
    {
        SCOPED_TRACE("after the visits");
        expectSame(before, print());
    }
    const auto bytes = storedBytes(folder);
    const auto fields = testing_support::dumpStore(folder);
    restart();
    visitEveryPage(series, ui, said);
    EXPECT_EQ(filesChanged(bytes, storedBytes(folder)), std::vector<std::string>{})
        << "the visits after a restart\n"
        << testing_support::describe(testing_support::storeChanges(fields, testing_support::dumpStore(folder)));
    {
        SCOPED_TRACE("after a restart and the visits again");
        expectSame(before, print());
    }
    for (const auto& l : said) ADD_FAILURE() << l;
}

}  // namespace untyped_pages
