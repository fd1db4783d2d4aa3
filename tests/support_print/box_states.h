// What a report prints follows its boxes: every box of every page of a series, survey sheets among
// them, put into each state a box can hold (typed, typed 0, chosen, ticked, left empty; what a page
// copies in and works out comes with it), each on a land of its own as the land's only entry, or
// every figure box typed on one land (what the pages work out of several boxes), and the report
// printed over all of them. Then, land by land:
//
// - the check's lines agree with the paper: an item a line calls blank prints blank (no text, no
//   mark of its choice), one it says prints 0 prints 0, one it says prints a mark prints that mark
//   alone (linesAgainstPaper);
// - a figure typed 0 is an entry like any other: wherever the same box typed with another figure
//   prints, the 0 prints too, no line calls it not entered, and the check sheet answers as it does
//   for the other figure (zeroAgainstFigure);
// - the first print after the pages stored their rows writes no stored field (the pages worked out
//   their figures as they were saved: the check works out the same).
//
//   const auto alone = box_states::typeEachBoxAlone(series, ui, "7");
//   const auto printed = print();
//   EXPECT_EQ(box_states::linesAgainstPaper(printed), std::vector<std::string>{});
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "output/print_rehearsal.h"
#include "platform/forms/controls.h"
#include "platform/report/page.h"
#include "support/store_dump.h"
#include "support_print/untyped_pages.h"

namespace box_states {

using untyped_pages::Picture;

// What a line of the check says of a form's item: "[<land>] <form>の<what>が入力されていません（<prints>で印刷されます）".
struct BlankLine {
    std::string land, form, what, prints;
};
inline bool parseBlankLine(const std::string& line, BlankLine& out) {
    static const std::string tail = "が入力されていません（", printed = "で印刷されます）";
    if (line.rfind("[", 0) != 0) return false;
    const auto close = line.find("] ");
    const auto at = line.find(tail);
    if (close == std::string::npos || at == std::string::npos) return false;
    const auto end = line.find(printed, at);
    if (end == std::string::npos) return false;
    out.land = line.substr(1, close - 1);
    const std::string head = line.substr(close + 2, at - close - 2);
    const auto of = head.find("の");
    if (of == std::string::npos) return false;
    out.form = head.substr(0, of);
    out.what = head.substr(of + std::string("の").size());
    out.prints = line.substr(at + tail.size(), end - at - tail.size());
    return true;
}

// What the paper shows of each item the check names, by "<land>\t<form>\t<name>": the texts of
// its items and the marks drawn of its choice ("✓<mark item>").
using Named = std::map<std::string, std::vector<std::string>>;
inline Named namedOnPaper(const Picture& p) {
    Named out;
    for (const std::string& l : p.named) {
        const auto a = l.find('\t'), b = l.find('\t', a + 1), c = l.find('\t', b + 1), d = l.find('\t', c + 1);
        out[l.substr(0, c)].push_back(l.substr(d + 1));
    }
    return out;
}
// The check's name of each printed item of a land: "<template stem> <item>" → "<form>\t<name>".
inline std::map<std::string, std::string> checkNamesOf(const Picture& p, const std::string& land) {
    std::map<std::string, std::string> out;
    for (const std::string& l : p.named) {
        if (l.rfind(land + "\t", 0) != 0) continue;
        const auto a = l.find('\t'), b = l.find('\t', a + 1), c = l.find('\t', b + 1), d = l.find('\t', c + 1);
        const std::string form = l.substr(a + 1, b - a - 1);
        out["Qv_" + form + " " + l.substr(c + 1, d - c - 1)] = form + "\t" + l.substr(b + 1, c - b - 1);
    }
    return out;
}
// Whether a printed text is the figure and nothing else (its thousands commas aside).
inline bool printsFigure(std::string text, double figure) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end && *end == 0 && v == figure;
}

// Each line of the check that names an item blank, printed 0 or printed as a mark, against what the
// paper shows of it: "<line>: <what the paper shows>". Where several items bear the name (a column
// of each case), one of them is the one named.
inline std::vector<std::string> linesAgainstPaper(const Picture& p) {
    const Named named = namedOnPaper(p);
    std::vector<std::string> out;
    for (const std::string& line : p.lines) {
        BlankLine b;
        if (!parseBlankLine(line, b)) continue;
        const auto it = named.find(b.land + "\t" + b.form + "\t" + b.what);
        if (it == named.end()) continue;  // a value the print names by its source, not by an item
        const bool zero = MduPrint_V7::PrintsZero(b.prints);
        const bool mark = b.prints.rfind("「", 0) == 0;
        std::string seen, marks;
        bool texts = false, blankText = false, zeroText = false;
        for (const std::string& v : it->second) {
            if (v.rfind("✓", 0) == 0) {
                marks += (marks.empty() ? "" : " ") + v;
                continue;
            }
            texts = true;
            if (!v.empty()) seen += (seen.empty() ? "" : " | ") + v;
            blankText = blankText || MduPrint_V7::PrintsBlank(v);
            zeroText = zeroText || MduPrint_V7::PrintsZero(v);
        }
        bool agrees;
        if (mark) {
            const std::string word = b.prints.substr(std::string("「").size(), b.prints.find("」") - std::string("「").size());
            agrees = marks.find(word) != std::string::npos && (!texts || blankText);
        } else if (zero) {
            agrees = marks.empty() && zeroText;
        } else {
            agrees = marks.empty() && (!texts || blankText);
        }
        if (!agrees)
            out.push_back(line + ": the paper shows " + (seen.empty() && marks.empty() ? "nothing" : seen + (marks.empty() ? "" : " " + marks)));
    }
    return out;
}

// A box typed alone on a land: where, and on which land.
struct Typed {
    std::string page, land, box;
    int index = 0;
};

// The printed boxes of a land ("<template> <item>" → text) and what it draws as marks.
inline std::map<std::string, std::string> boxesOf(const Picture& p, const std::string& land) {
    std::map<std::string, std::string> out;
    const std::string head = land + " ";
    for (const std::string& b : p.boxes) {
        if (b.rfind(head, 0) != 0) continue;
        const auto eq = b.find('=');
        out[b.substr(head.size(), eq - head.size())] = b.substr(eq + 1);
    }
    for (const std::string& l : p.named) {
        if (l.rfind(land + "\t", 0) != 0) continue;
        const auto last = l.rfind('\t');
        if (l.compare(last + 1, std::string("✓").size(), "✓") == 0) out["mark " + l.substr(last + 1)] = "✓";
    }
    return out;
}
inline std::vector<std::string> linesOf(const Picture& p, const std::string& land) {
    std::vector<std::string> out;
    for (const std::string& l : p.lines)
        if (l.rfind("[" + land + "] ", 0) == 0) out.push_back(l.substr(land.size() + 3));
    return out;
}
inline std::map<std::string, std::string> answersOf(const Picture& p, const std::string& land) {
    std::map<std::string, std::string> out;
    for (const std::string& a : p.answers)
        if (a.rfind(land + " ", 0) == 0) {
            const auto eq = a.find('=');
            out[a.substr(land.size() + 1, eq - land.size() - 1)] = a.substr(eq + 1);
        }
    return out;
}

// The figures of a land the print wrote from a page's box nobody typed (worked out, a start value):
// "<template> <item>".
inline std::set<std::string> untypedFiguresOf(const Picture& p, const std::string& land) {
    std::set<std::string> out;
    for (const std::string& f : p.figures)
        if (f.rfind(land + " ", 0) == 0 && f.size() > 10 && f.compare(f.size() - 10, 10, "=not typed") == 0)
            out.insert(f.substr(land.size() + 1, f.size() - land.size() - 11));
    return out;
}

// A land whose boxes were typed 0 against the same land with the same boxes typed a figure, and as
// nobody typed on it. An item that prints the figure prints a 0 for the typed 0 (never nothing), and
// no line of the check calls it not entered, unless the print wrote it from a box nobody typed (a
// figure worked out of the typed one: 0 there, it shows and prints blank, as its page shows it).
// "<land> (<boxes>): <what>".
inline std::vector<std::string> zeroAgainstFigure(const Picture& figurePrint, const Picture& zeroPrint, const Picture& nonePrint,
                                                  const std::string& land, const std::string& boxes, double figure) {
    std::vector<std::string> out;
    const std::string where = land + " (" + boxes + ")";
    const auto withFigure = boxesOf(figurePrint, land), withZero = boxesOf(zeroPrint, land), withNone = boxesOf(nonePrint, land);
    const auto names = checkNamesOf(zeroPrint, land);
    // Worked out of the typed figure, in either print: a page whose row of that 0 holds no entry prints
    // nothing of it.
    auto workedOut = untypedFiguresOf(zeroPrint, land);
    for (const std::string& f : untypedFiguresOf(figurePrint, land)) workedOut.insert(f);
    std::set<std::string> typedNames, otherNames;
    for (const auto& [item, text] : withFigure) {
        const auto n = withNone.find(item);
        const auto name = names.find(item);
        if (!printsFigure(text, figure) || (n != withNone.end() && n->second == text) || workedOut.count(item)) {
            if (name != names.end()) otherNames.insert(name->second);
            continue;
        }
        if (name != names.end()) typedNames.insert(name->second);
        const auto z = withZero.find(item);
        const std::string zeroText = z == withZero.end() ? std::string() : z->second;
        // "／": a factor's 0 as its form prints it.
        if (!MduPrint_V7::PrintsZero(zeroText) && zeroText != "／")
            out.push_back(where + ": " + item + " prints '" + text + "' for the figure and '" + zeroText + "' for a typed 0");
    }
    // A name several items bear (a column's rows) may be another's.
    for (const std::string& n : otherNames) typedNames.erase(n);
    for (const std::string& l : zeroPrint.lines) {
        BlankLine b;
        if (parseBlankLine(l, b) && b.land == land && typedNames.count(b.form + "\t" + b.what) && b.prints == "空欄")
            out.push_back(where + ": the typed 0 is named as nobody typed it: " + l);
    }
    return out;
}

// A question of the check sheet whether something is entered, by what the paper prints for it: the
// answer "ある" (1) where one of `anyOf` prints (each of its items, "<template> <item>", printed, 0
// among them), "ない" (2) where none does.
struct EnteredQuestion {
    int item;
    std::vector<std::vector<std::string>> anyOf;
};
// Each land's answers against its paper: "<land> item <n>: answers <a>, the paper <prints|prints none of it>".
inline std::vector<std::string> answersAgainstPaper(const Picture& p, const std::vector<std::string>& lands,
                                                    const std::vector<EnteredQuestion>& questions) {
    std::vector<std::string> out;
    for (const std::string& land : lands) {
        const auto printed = boxesOf(p, land);
        auto answers = answersOf(p, land);
        for (const EnteredQuestion& q : questions) {
            const std::string a = answers[std::to_string(q.item)];
            if (a != "1" && a != "2") continue;  // not asked of the land, or no answer
            bool prints = false, struck = false;
            for (const auto& all : q.anyOf) {
                bool each = !all.empty();
                for (const std::string& item : all) {
                    const auto it = printed.find(item);
                    // "／": a method that does not apply (or a price below 0) struck out, which the
                    // sheet answers by the figure and the reason behind it.
                    struck = struck || (it != printed.end() && it->second == "／");
                    each = each && it != printed.end() && !MduPrint_V7::PrintsBlank(it->second) && it->second != "／";
                }
                prints = prints || each;
            }
            if (struck && !prints) continue;
            if ((a == "1") != prints)
                out.push_back(land + " item " + std::to_string(q.item) + ": answers " + (a == "1" ? "ある" : "ない") + ", the paper " +
                              (prints ? "prints it" : "prints none of it"));
        }
    }
    return out;
}

// What is put into the boxes of a run.
enum class Entry { Figure, Zero, Text, Tick, TypedAndCleared };
inline const char* entryName(Entry e) {
    switch (e) {
    case Entry::Figure: return "a figure";
    case Entry::Zero: return "a typed 0";
    case Entry::Text: return "a text";
    case Entry::Tick: return "a tick";
    case Entry::TypedAndCleared: return "a figure typed and cleared";
    }
    return "";
}

// The boxes an entry goes into, page by page in the series' order: "<page>\t<control>\t<index>".
// A plan made by one run is followed by the next, so the same box lands on the same land.
using Plan = std::vector<std::string>;

inline std::string planKey(const std::string& page, const forms::Control& c) {
    return page + "\t" + c.name() + "\t" + std::to_string(c.index());
}

// Whether a control takes the entry: a box the user can reach on the page (not the header's land
// number and 整理番号, nothing locked, greyed or hidden).
inline bool takes(const forms::Control& c, Entry e) {
    if (!c.enabled() || c.locked() || !c.visibleOnForm()) return false;
    if ((c.name() == "ImText1" || c.name() == "ImNumber1") && c.index() == 0) return false;
    switch (e) {
    case Entry::Figure:
    case Entry::Zero:
    case Entry::TypedAndCleared: {
        const auto* n = dynamic_cast<const forms::NumberBox*>(&c);
        return n && !n->refusesTyping();
    }
    case Entry::Text: {
        const auto* t = dynamic_cast<const forms::TextBox*>(&c);
        return t && !t->refusesTyping();
    }
    case Entry::Tick: return dynamic_cast<const forms::CheckBox*>(&c) || dynamic_cast<const forms::OptionButton*>(&c);
    }
    return false;
}

// Each page of the series that opens on a land, opened from the menu on the first land of its list;
// into each of its boxes that takes the entry (or, following `plan`, into its planned boxes), the
// entry, each box on the next land of the page's list, the land left by 次の宅地. A box that refuses
// the entry is emptied again (or left as it is) and its land passed all the same, so that a plan
// puts each box on the same land in every run. Messages the pages bring are answered OK. Each box
// is added to `out` with its land; a plan made when `plan` is empty.
inline void enterEachBoxAlone(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui, Entry entry, Plan& plan,
                              std::vector<Typed>& out, const std::string& figure = "7", const std::string& text = "有") {
    const bool planning = plan.empty();
    untyped_pages::onEveryPage(series, ui, [&](forms::Form& page, const std::string& window, forms::TextBox& head,
                                               const std::vector<forms::NumberBox*>&, const std::function<void()>& answerOk) {
        auto* list = dynamic_cast<forms::Grid*>(page.find("Spd"));
        if (!list) return;
        std::vector<forms::Control*> boxes;
        if (planning) {
            for (forms::Control* c : page.controls())
                if (takes(*c, entry)) {
                    boxes.push_back(c);
                    plan.push_back(planKey(window, *c));
                }
        } else {
            for (const std::string& k : plan) {
                if (k.rfind(window + "\t", 0) != 0) continue;
                const auto a = k.find('\t'), b = k.find('\t', a + 1);
                boxes.push_back(page.find(k.substr(a + 1, b - a - 1), std::stoi(k.substr(b + 1))));
            }
        }
        // The last land stays untyped: a step past it says the list ends.
        EXPECT_LT(static_cast<int>(boxes.size()), list->MaxRows()) << window << " has more boxes than lands to put them on";
        int row = 1;
        for (forms::Control* c : boxes) {
            if (row >= list->MaxRows()) break;
            const std::string land = head.text();
            if (std::getenv("MEROVIN_BOXES_LIST") && c) std::fprintf(stderr, "%s %s %s(%d)\n", entryName(entry), window.c_str(), c->name().c_str(), c->index());
            answerOk();
            bool kept = false;
            if (c && c->enabled() && !c->locked() && c->visibleOnForm()) {
                if (auto* n = dynamic_cast<forms::NumberBox*>(c)) {
                    const std::string typed = entry == Entry::Zero ? "0" : figure;
                    if (n->type(typed)) {
                        answerOk();
                        n->pressKey(forms::vbKeyTab);
                        answerOk();
                        kept = n->typedOrChosen() && n->nullableValue().has_value();
                        if (entry == Entry::TypedAndCleared && n->type("")) {
                            n->pressKey(forms::vbKeyTab);
                            answerOk();
                        }
                    } else if (auto* held = dynamic_cast<forms::NumberBox*>(page.activeControl())) {
                        answerOk();
                        held->type("");
                    }
                } else if (auto* t = dynamic_cast<forms::TextBox*>(c)) {
                    const std::size_t said = ui.messages().size();
                    const bool took = t->type(text);
                    answerOk();
                    if (took) t->pressKey(forms::vbKeyTab);
                    answerOk();
                    kept = took && t->text() == text && ui.messages().size() == said;
                    // A box that refuses the text (an era) is emptied again and left.
                    if (!kept) {
                        answerOk();
                        t->type("");
                        answerOk();
                        t->pressKey(forms::vbKeyTab);
                        answerOk();
                    }
                } else if (dynamic_cast<forms::CheckBox*>(c) || dynamic_cast<forms::OptionButton*>(c)) {
                    c->click();
                    answerOk();
                    kept = true;
                }
            }
            if (kept) out.push_back({window, land, c->name(), c->index()});
            answerOk();
            untyped_pages::toolbarOf(page)->run("ID_次の宅地");
            ++row;
            if (!page.isLoaded()) break;
        }
        answerOk();
        if (page.isLoaded()) untyped_pages::toolbarOf(page)->run("ID_戻る");
    });
}

// Each page of the series opened from the menu on the first land of its list, and every figure box of
// it that takes typing (a part of a date aside) typed a figure of its own (1 to 97, by the page's and the box's places, so that
// the same box of two pages, a price on one and its base on the other, holds two figures; a box that
// refuses it is emptied again): what the pages work out of several boxes (a ratio of two prices, a
// price of a rate) comes to figures no box typed alone gives. Messages the pages bring are answered
// OK. The lands typed on.
inline std::set<std::string> typeEveryBoxOnOneLand(const SOU_SOUZO::SheetSeries& series, forms::HeadlessUi& ui) {
    std::set<std::string> lands;
    int pagePlace = 0;
    untyped_pages::onEveryPage(series, ui, [&](forms::Form& page, const std::string&, forms::TextBox& head,
                                               const std::vector<forms::NumberBox*>&, const std::function<void()>& answerOk) {
        lands.insert(head.text());
        ++pagePlace;
        int place = 0;
        for (forms::Control* c : page.controls()) {
            if (!takes(*c, Entry::Figure)) continue;
            auto* n = dynamic_cast<forms::NumberBox*>(c);
            answerOk();
            const std::string typed = std::to_string(1 + (++place * 37 + pagePlace * 13) % 97);
            if (std::getenv("MEROVIN_BOXES_LIST")) std::fprintf(stderr, "one land %s %s(%d) %s\n", head.text().c_str(), c->name().c_str(), c->index(), typed.c_str());
            if (n->whole()) continue;  // a part of a date (a half-year's year) is no figure of its own
            if (n->type(typed)) {
                answerOk();
                n->pressKey(forms::vbKeyTab);
                answerOk();
            } else if (auto* held = dynamic_cast<forms::NumberBox*>(page.activeControl())) {
                answerOk();
                held->type("");
            }
        }
        answerOk();
        if (page.isLoaded()) untyped_pages::toolbarOf(page)->run("ID_戻る");
    });
    return lands;
}

// The lands a run typed on, each with what it typed there.
inline std::map<std::string, std::vector<Typed>> byLand(const std::vector<Typed>& typed) {
    std::map<std::string, std::vector<Typed>> out;
    for (const Typed& t : typed) out[t.land].push_back(t);
    return out;
}
inline std::string describe(const std::vector<Typed>& typed) {
    std::string out;
    for (const Typed& t : typed) out += (out.empty() ? "" : ", ") + t.page + " " + t.box + "(" + std::to_string(t.index) + ")";
    return out;
}

// A series' report over its lands, every page of the series opened and left on each land first (each
// page's row stored with nothing entered).
struct SeriesRun {
    const SOU_SOUZO::SheetSeries& series;
    forms::HeadlessUi& ui;
    std::filesystem::path folder;  // the valuation file's
    std::vector<std::string> lands;
    std::function<Picture()> print;
    std::vector<EnteredQuestion> questions;
    // The stored fields a print may write: a line of the store's dump that begins with `table` and holds
    // `field`, and why.
    struct CheckWrite {
        std::string table, field, why;
    };
    std::vector<CheckWrite> checkWrites{};
};

// The report printed: the first print writes no stored field (the pages stored what they work out as
// they were left, and the check works out the same), each line of the check agrees with the paper,
// and each answer of the check sheet whether something is entered with what the paper prints.
inline Picture printedAsChecked(const SeriesRun& run, const std::string& what) {
    SCOPED_TRACE(what);
    const auto before = testing_support::dumpStore(run.folder);
    Picture p = run.print();
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(run.folder));
    for (const auto* lines : {&changes.removed, &changes.added})
        for (const std::string& l : *lines) {
            bool allowed = false;
            for (const auto& w : run.checkWrites)
                allowed = allowed || (l.rfind(w.table, 0) == 0 && l.find(w.field) != std::string::npos);
            if (!allowed) ADD_FAILURE() << what << ": the first print wrote " << l;
        }
    for (const std::string& l : linesAgainstPaper(p)) ADD_FAILURE() << what << ": " << l;
    for (const std::string& l : answersAgainstPaper(p, run.lands, run.questions)) ADD_FAILURE() << what << ": " << l;
    return p;
}

inline void visitFirst(const SeriesRun& run) {
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(run.series, run.ui, said);
    untyped_pages::restart();
}

// Every figure box of every page typed a figure, each on a land of its own, and printed; then, from
// the file as the visits left it, the same boxes typed 0 on the same lands: each print as checked, and
// each land's typed 0 against its figure (zeroAgainstFigure).
inline void expectFiguresAndTypedZerosPrintAsChecked(const SeriesRun& run) {
    visitFirst(run);
    const Picture none = printedAsChecked(run, "nothing entered");
    const std::filesystem::path kept = run.folder.parent_path() / (run.folder.filename().string() + ".visited");
    std::filesystem::copy(run.folder, kept, std::filesystem::copy_options::recursive);
    Plan plan;
    std::vector<Typed> figures, zeros;
    enterEachBoxAlone(run.series, run.ui, Entry::Figure, plan, figures);
    EXPECT_GT(figures.size(), 30u);
    const Picture withFigures = printedAsChecked(run, "figures");
    untyped_pages::restart();
    std::filesystem::remove_all(run.folder);
    std::filesystem::copy(kept, run.folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(kept);
    enterEachBoxAlone(run.series, run.ui, Entry::Zero, plan, zeros);
    const Picture withZeros = printedAsChecked(run, "typed 0");
    for (const auto& [land, typed] : byLand(zeros))
        for (const std::string& f : zeroAgainstFigure(withFigures, withZeros, none, land, describe(typed), 7)) ADD_FAILURE() << f;
}

// Every figure box of every page typed on one land (typeEveryBoxOnOneLand) and printed as checked:
// the figures the pages work out of several boxes print as the check says and as the check sheet
// answers, and the first print writes nothing.
inline void expectEveryBoxOnOneLandPrintsAsChecked(const SeriesRun& run) {
    visitFirst(run);
    EXPECT_FALSE(typeEveryBoxOnOneLand(run.series, run.ui).empty());
    untyped_pages::restart();
    printedAsChecked(run, "every figure box on one land");
}

// Every box of every page that takes the entry (a text, a tick) given it, each on a land of its own,
// and printed as checked.
inline void expectEntriesPrintAsChecked(const SeriesRun& run, Entry entry) {
    visitFirst(run);
    Plan plan;
    std::vector<Typed> typed;
    enterEachBoxAlone(run.series, run.ui, entry, plan, typed);
    EXPECT_GT(typed.size(), 10u);
    printedAsChecked(run, entryName(entry));
}

// Every figure box typed and cleared again, each on a land of its own: the report prints, checks and
// answers as over lands nobody typed on.
inline void expectTypedAndClearedAsNeverTyped(const SeriesRun& run) {
    visitFirst(run);
    const Picture none = printedAsChecked(run, "nothing entered");
    Plan plan;
    std::vector<Typed> typed;
    enterEachBoxAlone(run.series, run.ui, Entry::TypedAndCleared, plan, typed);
    EXPECT_GT(typed.size(), 30u);
    untyped_pages::expectSame(none, printedAsChecked(run, entryName(Entry::TypedAndCleared)));
}

}  // namespace box_states
