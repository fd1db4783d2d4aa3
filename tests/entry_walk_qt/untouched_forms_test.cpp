// The untouched-forms compare: every form of the program (the list the entry walk and the window
// fit open), in each state the entry walk reaches, opened over a filled valuation file and left
// without a key typed, by each way a user leaves it: 戻る (or the form's own closing command), the
// window's close box, the next land or case, and a command that leaves for another page. After each
// visit every stored field of every database and every other file of the program and data folders
// is compared with what they held before: nothing may differ but what the list below names (each
// with what the visit writes and why it may). The forms are dealt to shards as in the entry walk.
// Then the forms of a land (the pages of a series, the registry and the series' pre-print check)
// are opened one after another so that every ordered pair of them meets once, on the filled file
// and on a file with empty case slots and pages never opened: neither may undo what the other
// stored, nor leave in memory what makes the next one write.
//
// By hand: MEROVIN_UNTOUCHED_ONLY=SO_03,SO_H2 visits those forms only (in any one shard);
// MEROVIN_UNTOUCHED_LIST=1 prints each visit with its time and the messages it brought up;
// MEROVIN_UNTOUCHED_KEEP=<folder> keeps a copy of the filled valuation file there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/qt/qt_ui.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "app/SO_FILE.h"
#include "print/checks/page_checks.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/sheet_series.h"
#include "support/folder_state.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"
#include "support_qt/every_form.h"
#include "support_qt/user.h"
#include "stored_writes.h"
#include "untouched_fixture.h"
#include "walk_forms.h"

namespace untouched {

namespace fs = std::filesystem;

constexpr int kVisitShards = 6;

using stored_writes::Allowed;
using stored_writes::allowedAs;

// Whether the name ends in the extension, in any letter case (".MDB", ".INI").
bool endsIn(const std::string& name, const char* extension) {
    const std::size_t n = std::char_traits<char>::length(extension);
    if (name.size() < n) return false;
    std::string ext = name.substr(name.size() - n);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == extension;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The boxes, lists and entry cells of the form that show a text the fill typed (its own, "記…")
// cut back from the longer one stored (the text before it was lengthened, stored nowhere as it
// stands): each as "<box> shows 「…」". Words a screen shows of its own are no sign of a cut.
std::vector<std::string> shownCut(const forms::Form& form, const std::set<std::string>& lengthened) {
    std::vector<std::string> out;
    auto check = [&](const forms::Control& c, const std::string& shown, const std::string& where) {
        if (shown.rfind("記", 0) == 0 && lengthened.count(shown))
            out.push_back(c.displayName() + where + " shows 「" + shown + "」, stored as 「" + shown + untouched_fixture::kLengthened + "」");
    };
    for (const forms::Control* c : form.controls()) {
        if (const auto* t = dynamic_cast<const forms::TextBox*>(c)) check(*c, t->text(), "");
        else if (const auto* b = dynamic_cast<const forms::ComboBox*>(c)) check(*c, b->text(), "");
        else if (const auto* g = dynamic_cast<const forms::Grid*>(c); g && !g->locked() && g->OperationMode() == 0)
            // The cells that take entry: a list's cells show what the screen makes of the rows.
            for (int r = 1; r <= g->MaxRows(); ++r)
                for (int col = 1; col <= g->MaxCols(); ++col) {
                    const long type = g->cellLong(col, r, forms::CellProp::CellType);
                    if (g->colHidden(col) || g->cellLong(col, r, forms::CellProp::Lock) ||
                        (type != forms::CellTypeEdit && type != forms::CellTypeComboBox))
                        continue;
                    const std::string v = g->GetText(col, r);
                    if (!v.empty()) check(*c, v, " (" + std::to_string(col) + ", " + std::to_string(r) + ")");
                }
    }
    return out;
}

// A settings file as sorted "[section] key=value" lines.
std::vector<std::string> settingsLines(const fs::path& p) {
    std::vector<std::string> out;
    std::istringstream in(text::fromCp932(readAll(p)));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line;
            continue;
        }
        out.push_back(section + " " + line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The program and data folders of the fixture as they were, and what a visit changed of them.
class Baseline {
public:
    Baseline(const fs::path& root, const fs::path& pristine) : root_(root), pristine_(pristine) {
        fs::copy(root_, pristine_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        state_ = testing_support::folderState(root_, {}, false);
    }

    struct Difference {
        std::string file;
        std::string line;  // "- ..." / "+ ..." or a file-level note
    };

    // What differs from the baseline now; the files are put back as they were, or with `keep` taken
    // into the baseline as they are.
    std::vector<Difference> takeChanges(bool keep = false) {
        dao::releaseIdleConnections();
        const auto now = testing_support::folderState(root_, {}, false);
        std::vector<Difference> out;
        std::set<std::string> touched;
        for (const auto& [name, was] : state_) {
            auto it = now.find(name);
            if (it == now.end() || !(it->second == was)) touched.insert(name);
        }
        for (const auto& [name, s] : now)
            if (!state_.count(name)) touched.insert(name);
        for (const std::string& name : touched) {
            const bool before = state_.count(name) != 0, after = now.count(name) != 0;
            const bool folder = (before && state_.at(name).folder) || (after && now.at(name).folder);
            if (folder) {
                if (!before) out.push_back({name, "+ folder"});
                else if (!after) out.push_back({name, "- folder"});
                continue;
            }
            if (!before) out.push_back({name, "+ file"});
            if (!after) out.push_back({name, "- file"});
            if (endsIn(name, ".MDB")) {
                const auto was = before ? dumpOf(name) : std::vector<std::string>{};
                const auto is = after ? testing_support::dumpDatabase(root_ / name, name) : std::vector<std::string>{};
                const auto c = testing_support::storeChanges(was, is);
                for (const auto& l : c.removed) out.push_back({name, "- " + l});
                for (const auto& l : c.added) out.push_back({name, "+ " + l});
            } else if (endsIn(name, ".INI")) {
                const auto was = before ? settingsLines(pristine_ / name) : std::vector<std::string>{};
                const auto is = after ? settingsLines(root_ / name) : std::vector<std::string>{};
                const auto c = testing_support::storeChanges(was, is);
                for (const auto& l : c.removed) out.push_back({name, "- " + l});
                for (const auto& l : c.added) out.push_back({name, "+ " + l});
            } else if (before && after && readAll(pristine_ / name) != readAll(root_ / name)) {
                out.push_back({name, "~ bytes"});
            }
        }
        if (keep) takeIn(touched);
        else putBack(touched, now);
        return out;
    }

private:
    const std::vector<std::string>& dumpOf(const std::string& name) {
        auto it = dumps_.find(name);
        if (it == dumps_.end()) it = dumps_.emplace(name, testing_support::dumpDatabase(pristine_ / name, name)).first;
        return it->second;
    }
    void takeIn(const std::set<std::string>& touched) {
        for (const std::string& name : touched) {
            std::error_code ec;
            dumps_.erase(name);
            if (!fs::exists(root_ / name)) {
                fs::remove_all(pristine_ / name, ec);
            } else if (fs::is_directory(root_ / name)) {
                fs::create_directories(pristine_ / name, ec);
            } else {
                fs::create_directories((pristine_ / name).parent_path(), ec);
                fs::copy_file(root_ / name, pristine_ / name, fs::copy_options::overwrite_existing, ec);
            }
        }
        state_ = testing_support::folderState(root_, {}, false);
    }
    void putBack(const std::set<std::string>& touched, const testing_support::FolderState& now) {
        // Deepest first, so a folder added goes after what was put in it.
        for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
            const std::string& name = *it;
            std::error_code ec;
            if (!state_.count(name)) {
                fs::remove_all(root_ / name, ec);
                continue;
            }
            if (state_.at(name).folder) {
                fs::create_directories(root_ / name, ec);
                continue;
            }
            if (now.count(name) && !now.at(name).folder) fs::remove(root_ / name, ec);
            fs::copy_file(pristine_ / name, root_ / name, fs::copy_options::overwrite_existing, ec);
        }
        // The times and inodes of what was put back are the baseline's now.
        const auto again = testing_support::folderState(root_, {}, false);
        for (const std::string& name : touched) {
            auto it = again.find(name);
            if (it != again.end()) state_[name] = it->second;
            else state_.erase(name);
        }
        // A folder's time moves when a file in it comes or goes.
        for (auto& [name, s] : state_)
            if (s.folder)
                if (auto it = again.find(name); it != again.end()) s = it->second;
    }

    fs::path root_, pristine_;
    testing_support::FolderState state_;
    std::map<std::string, std::vector<std::string>> dumps_;
};

enum class Way { Back, CloseBox, NextItem, LeaveForPage };

const char* wayName(Way w) {
    switch (w) {
    case Way::Back: return "戻る";
    case Way::CloseBox: return "close box";
    case Way::NextItem: return "next land";
    case Way::LeaveForPage: return "page command";
    }
    return "";
}

forms::Toolbar* toolbarWith(forms::Form& form, const std::string& id) {
    for (forms::Control* c : form.controls())
        if (auto* t = dynamic_cast<forms::Toolbar*>(c); t && t->hasTool(id) && t->toolEnabled(id) && t->toolVisible(id)) return t;
    return nullptr;
}

// Runs the first of the tools that is there and open; false when none is.
bool runTool(forms::Form& form, const std::vector<std::string>& ids) {
    for (const std::string& id : ids)
        if (forms::Toolbar* t = toolbarWith(form, id)) {
            t->run(id);
            return true;
        }
    return false;
}

bool clickButton(forms::Form& form, const std::vector<std::string>& captions) {
    for (const std::string& want : captions)
        for (forms::Control* c : form.controls())
            if (auto* b = dynamic_cast<forms::Button*>(c); b && b->visible() && b->enabled()) {
                std::string caption = b->caption();
                caption.erase(std::remove(caption.begin(), caption.end(), ' '), caption.end());
                if (caption.rfind(want, 0) == 0) {
                    b->click();
                    return true;
                }
            }
    return false;
}

const std::vector<std::string> kBackTools = {"ID_戻る", "ID_評価書に戻る", "ID_終了", "ID_閉じる"};
const std::vector<std::string> kBackButtons = {"戻る", "閉じる", "終了", "キャンセル", "中止"};
const std::vector<std::string> kNextTools = {"ID_次の宅地", "ID_次の事例", "ID_次へ"};

bool leaveBack(forms::Form& form) { return runTool(form, kBackTools) || clickButton(form, kBackButtons); }

// A page tool of the form's series, or a tax-office document's tool of another document, other
// than its own: the page it opens is then left too.
// `leftFor`: the window of the page it left for.
bool leaveForPage(forms::Form& form, std::string& leftFor) {
    std::vector<std::pair<std::string, std::string>> tools;  // window, tool
    if (const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(form.name()))
        for (const SOU_SOUZO::SheetPage& p : series->pages) tools.emplace_back(p.window, p.toolId);
    for (const SOU_SOUZO::DocumentPage& d : SOU_SOUZO::TaxOfficeDocumentPages()) tools.emplace_back(d.window, d.toolId);
    for (const auto& [window, tool] : tools)
        if (window != form.name())
            if (forms::Toolbar* t = toolbarWith(form, tool)) {
                leftFor = window;
                t->run(tool);
                return true;
            }
    return false;
}

// Over lands whose pages were never opened, what a visit of a page or document stores as it is left
// (as every leaving stores it): its database made, with its stamps, and its rows as it showed them.
// A report page's (or survey sheet's) every land's row holds no entry after the visit
// (store::HoldsEntries: every value empty, 0 or the neutral 100, the half-years' periods as each load
// takes them from the title page; `untyped` names those pages); a document and the title page store
// what they show, the defaults they start from among it.
bool storedAsShown(const std::string& file, const std::string& line, const std::vector<std::string>& windows,
                   const std::set<std::string>& untyped) {
    for (const std::string& w : windows) {
        if (w.empty()) continue;
        const std::string db = "SOUZO/0001/" + w + ".MDB";
        if (file == db && line == "+ file") return true;
        if ((file == "SOUZO/0001/KelmarLock.Ini" || file == "SOUZO/0001/SouzoFile.ini") && line.rfind("+ [" + w + ".MDB] Ver=", 0) == 0)
            return true;
        if (file != db || line.rfind("+ " + db + "\t", 0) != 0) continue;
        if (!SOU_SOUZO::SheetSeriesOfWindow(w) || untyped.count(w)) return true;
    }
    return false;
}

// Of the pages (report pages and survey sheets) among `windows`, those whose every land's row holds
// nothing entered as they stand now.
std::set<std::string> untypedPages(const std::vector<std::string>& windows) {
    std::set<std::string> out;
    std::vector<std::string> lands;
    {
        dao::Database registry = dao::Database::open(SOU_SOUZO::RegistryPath());
        for (auto rs = registry.openRecordset("SELECT 標準地番号 FROM 主テーブル"); !rs.Eof(); rs.MoveNext())
            lands.push_back(rs[0].value().toText());
    }
    for (const std::string& w : windows) {
        if (w.empty() || !SOU_SOUZO::SheetSeriesOfWindow(w)) continue;
        const std::string path = SOU_SOUZO::PageDatabasePath(w);
        if (!fs::exists(path)) continue;
        dao::Database db = dao::Database::open(path);
        bool nothing = true;
        for (const std::string& land : lands) nothing = nothing && !store::HoldsEntries(w, store::loadPage(db, land));
        if (nothing) out.insert(w);
    }
    dao::releaseIdleConnections();
    return out;
}

// --- one form of a land after another ---------------------------------------------------------------

// The pre-print check of a series over its lands, visited as a form is.
constexpr const char* kCheckNode = "<pre-print check>";

// The forms of one land of a series, opened one after another: its pages and survey sheets, the
// registry, and the series' pre-print check.
struct LandForms {
    const SOU_SOUZO::SheetSeries* series;
    std::vector<std::string> nodes;
};

std::vector<LandForms> landForms() {
    std::vector<LandForms> out;
    for (const SOU_SOUZO::SheetSeries* s :
         {&SOU_SOUZO::GeneralSheetSeries(), &SOU_SOUZO::LargeFactorySheetSeries(), &SOU_SOUZO::GolfSheetSeries()}) {
        LandForms g{s, {}};
        for (const SOU_SOUZO::SheetPage& p : s->pages) g.nodes.emplace_back(p.window);
        g.nodes.emplace_back("SO_02");
        g.nodes.emplace_back(kCheckNode);
        out.push_back(std::move(g));
    }
    return out;
}

// Node numbers 0..n-1 in an order that holds every ordered pair of two nodes once as neighbours (a
// circuit of the complete directed graph): n(n-1)+1 visits for n(n-1) pairs.
std::vector<int> everyPairOnce(int n) {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(n));
    for (int u = 0; u < n; ++u)
        for (int v = n - 1; v >= 0; --v)
            if (v != u) next[static_cast<std::size_t>(u)].push_back(v);
    std::vector<int> stack{0}, circuit;
    while (!stack.empty()) {
        auto& out = next[static_cast<std::size_t>(stack.back())];
        if (out.empty()) {
            circuit.push_back(stack.back());
            stack.pop_back();
        } else {
            stack.push_back(out.back());
            out.pop_back();
        }
    }
    std::reverse(circuit.begin(), circuit.end());
    return circuit;
}

struct ChainStep {
    const SOU_SOUZO::SheetSeries* series;
    std::string node;
};

// The visits of every land's pairs, the series one after the other.
std::vector<ChainStep> pairChain() {
    std::vector<ChainStep> out;
    for (const LandForms& g : landForms())
        for (int i : everyPairOnce(static_cast<int>(g.nodes.size()))) out.push_back({g.series, g.nodes[static_cast<std::size_t>(i)]});
    return out;
}

// The lands of a series in the registry.
std::vector<std::string> landsOf(const SOU_SOUZO::SheetSeries& series) {
    std::vector<std::string> out;
    dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
    for (auto rs = db.openRecordset("SELECT 標準地番号, 宅地区分 FROM 主テーブル ORDER BY 整理番号"); !rs.Eof(); rs.MoveNext()) {
        const double kind = rs["宅地区分"].value().isNull() ? 0 : rs["宅地区分"].value().toDouble();
        if (kind >= series.kindMin && kind <= series.kindMax) out.push_back(rs["標準地番号"].value().toText());
    }
    return out;
}

// The frame the forms open in, the backend that puts modal forms away and answers the boxes
// carefully.
// The program's frame as the walks have it: input boxes, colour dialogs, pop-up menus and file
// choosers given up at once, modal forms put away; message boxes answered the careful way.
struct Desk {
    entry_walk::WalkFrame frame{false};
    entry_walk::WalkUi* ui = &frame.ui();
    on_screen::RealBoxes boxes;

    Desk() {
        boxes.carefully();
        on_screen::settle();
    }

    static void settle() { on_screen::settle(); }
    void leaveEverything() {
        frame.activate();
        QApplication::processEvents();
        // One at a time, the newest first: unloading a form may take the forms it owns along.
        for (int n = 0; n < 20 && !forms::loadedForms().empty(); ++n) {
            forms::Form* f = forms::loadedForms().back();
            try {
                f->Unload();
            } catch (const std::exception&) {
            }
            settle();
        }
    }
    // A form opened by name over the file and left by 戻る (or its close box); false when it is not
    // linked in or does not open.
    bool openAndLeave(const std::string& name) {
        std::unique_ptr<forms::Form> form = forms::createForm(name);
        if (!form) return false;
        form->Load();
        if (!form->isLoaded()) return false;
        form->Show(false);
        if (QWidget* w = ui->windowOf(*form)) w->window()->setUpdatesEnabled(false);
        settle();
        if (form->isLoaded() && form->isVisible() && !leaveBack(*form)) {
            if (QWidget* w = ui->windowOf(*form)) w->close();
            else form->close();
        }
        settle();
        leaveEverything();
        form.reset();
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
        return true;
    }
};

struct Findings {
    std::string failed;
    int failures = 0;
    int visits = 0;
    void add(const std::string& line) {
        failed += line + "\n";
        ++failures;
    }
};

// What the pre-print check of a series stores over its lands, run as the print screen runs it.
void runCheck(const SOU_SOUZO::SheetSeries& series) {
    const std::vector<std::string> lands = landsOf(series);
    if (&series == &SOU_SOUZO::LargeFactorySheetSeries()) SO_KEISAN::CheckLandsDaikibo(nullptr, lands);
    else if (&series == &SOU_SOUZO::GolfSheetSeries()) SO_KEISAN::CheckLandsGolf(nullptr, lands);
    else SO_KEISAN::CheckLandsIppan(nullptr, lands);
}

// The shard's stretch of every land's pairs: each form (or the check) after the one before it, the
// stored data compared after each with what it was before the stretch began. With `firstUses` the
// forms of the stretch are opened once first, what they make on their first use taken in (and any
// other write named).
void visitPairs(Desk& desk, Baseline& baseline, const testing_support::TempDir& dir, int shard, int shards,
                bool firstUses, Findings& found) {
    const std::vector<ChainStep> chain = pairChain();
    const std::size_t pairs = chain.size() - 1;
    const std::size_t from = pairs * static_cast<std::size_t>(shard) / static_cast<std::size_t>(shards);
    const std::size_t to = pairs * static_cast<std::size_t>(shard + 1) / static_cast<std::size_t>(shards);
    auto visit = [&](const ChainStep& step) {
        every_form::pointAtValuationFile(dir);
        try {
            if (step.node == kCheckNode) runCheck(*step.series);
            else if (!desk.openAndLeave(step.node)) return false;
        } catch (const std::exception& e) {
            found.add(step.node + ": " + e.what());
            desk.leaveEverything();
        }
        return true;
    };
    auto named = [](const ChainStep& s) {
        return s.node == kCheckNode ? std::string(s.series->name) + " " + kCheckNode : s.node;
    };
    if (firstUses) {
        std::set<std::string> seen;
        for (std::size_t i = from; i <= to; ++i) {
            if (!seen.insert(named(chain[i])).second) continue;
            if (!visit(chain[i])) continue;
            // A page left as it came up over a land it was never stored for stores its row as it
            // showed it (with what it works out of the other pages), as every leaving stores the page.
            const std::string ownRow = "+ SOUZO/0001/" + chain[i].node + ".MDB\t";
            for (const auto& d : baseline.takeChanges(true))
                if (!allowedAs(d.file, d.line, chain[i].node, true) && d.line.rfind(ownRow, 0) != 0)
                    found.add(named(chain[i]) + " first: " + d.file + " " + d.line);
        }
    }
    for (std::size_t i = from; i <= to; ++i) {
        if (!visit(chain[i])) continue;
        ++found.visits;
        const std::string where = named(chain[i]) + (i == from ? " (the stretch's first)" : " after " + named(chain[i - 1]));
        for (const auto& d : baseline.takeChanges())
            if (!allowedAs(d.file, d.line, chain[i].node, false)) found.add(where + ": " + d.file + " " + d.line);
    }
}

// The file the forms are visited over: its pages filled through the screens, the same reopened
// after a restart, or its lands registered and their pages never opened.
enum class Start { Filled, Reopened, NeverOpened };

const char* startName(Start s) {
    switch (s) {
    case Start::Filled: return "filled";
    case Start::Reopened: return "reopened after a restart";
    case Start::NeverOpened: return "pages never opened";
    }
    return "";
}

// The program's state as a new start has it (its windows gone, nothing of the filling kept in
// memory), and the file opened from the file list as a user opens it.
void reopenAfterRestart(Desk& desk, const testing_support::TempDir& dir) {
    desk.leaveEverything();
    dao::releaseIdleConnections();
    SO_KEISAN::StartCheckRun();
    core::resetFileSettings();
    every_form::pointAtValuationFile(dir);  // the folders as the start finds them, the context afresh
    auto files = std::make_unique<SO_FILE>();
    files->Load();
    files->Show(false);
    on_screen::settle();
    EXPECT_TRUE(files->OpenValuationFile(1, 1));
    on_screen::settle();
    desk.leaveEverything();
    dao::releaseIdleConnections();
}

// Every form of the shard visited over the file of `start`, each change named.
void compareEveryForm(Start start, int shard, const testing_support::TempDir& dir, const testing_support::TempDir& pristine) {

    QElapsedTimer clock;
    clock.start();
    Desk desk;
    auto& ui = desk.ui;
    auto& boxes = desk.boxes;
    const char* only = std::getenv("MEROVIN_UNTOUCHED_ONLY");
    const bool list = std::getenv("MEROVIN_UNTOUCHED_LIST") != nullptr;

    std::string failed;
    int failures = 0;
    if (start != Start::NeverOpened) {
        std::vector<std::unique_ptr<forms::Form>> made;
        auto open = [&](const std::string& n) -> forms::Form* {
            every_form::pointAtValuationFile(dir);
            auto f = forms::createForm(n);
            if (!f) return nullptr;
            f->Load();
            if (!f->isLoaded()) return nullptr;
            f->Show(false);
            on_screen::settle();
            made.push_back(std::move(f));
            return made.back().get();
        };
    // What the screens take they store: a save refused or failing while filling is a fault
        // (found by the first shard; the others fill the same way).
        std::size_t said = 0;
        QElapsedTimer fillClock;
        fillClock.start();
        auto done = [&](const std::string& form) {
            if (list) std::fprintf(stderr, "FILLED %s %lld ms\n", form.c_str(), static_cast<long long>(fillClock.restart()));
            std::set<std::string> told;
            for (; said < boxes.prompts.size(); ++said) {
                const std::string& p = boxes.prompts[said];
                const bool fault = p.find("保存できません") != std::string::npos || p.find("ｴﾗｰ番号") != std::string::npos;
                if (fault && told.insert(p).second && (shard == 0 || only)) {
                    failed += "filling " + form + ": " + p + "\n";
                    ++failures;
                }
            }
        };
        for (const std::string& n : untouched_fixture::fillEveryPage(open, [] { on_screen::settle(); }, done))
            std::fprintf(stderr, "not filled: %s\n", n.c_str());
    }
    std::set<std::string> lengthened;
    if (start != Start::NeverOpened) lengthened = untouched_fixture::lengthenStoredTexts(dir);
    dao::releaseIdleConnections();
    if (list)
        for (std::size_t p = 0; p < boxes.prompts.size(); ++p) std::fprintf(stderr, "  filling said: %s\n", boxes.prompts[p].c_str());
    if (const char* keep = std::getenv("MEROVIN_UNTOUCHED_KEEP"))
        fs::copy(dir.path(), keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Baseline baseline(dir.path(), pristine.path() / "copy");
    if (start == Start::Reopened) {
        // The program started anew and the file opened from the file list, as a user takes it up
        // the next day: the open writes nothing but what its first use may.
        reopenAfterRestart(desk, dir);
        for (const auto& d : baseline.takeChanges(true)) {
            if (allowedAs(d.file, d.line, "SO_FILE", true)) continue;
            failed += "reopening the file after a restart: " + d.file + " " + d.line + "\n";
            ++failures;
        }
    }
    int visits = 0;
    std::set<std::string> seen;
    const std::vector<every_form::Factory> all = every_form::factories();
    auto settle = [] { on_screen::settle(); };
    auto leaveEverything = [&] { desk.leaveEverything(); };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!only && static_cast<int>(i % kVisitShards) != shard) continue;
        std::vector<std::string> states;
        std::string name;
        for (int round = -1; round < static_cast<int>(states.size()); ++round) {
            for (Way way : {Way::Back, Way::CloseBox, Way::NextItem, Way::LeaveForPage}) {
                if (round < 0 && way != Way::Back) break;
                every_form::pointAtValuationFile(dir);
                std::unique_ptr<forms::Form> form;
                QElapsedTimer visitClock;
                visitClock.start();
                const std::size_t promptsBefore = boxes.prompts.size();
                try {
                    form = all[i]();
                    if (!form) break;
                    name = form->name();
                    if (round < 0 && !seen.insert(name).second) break;
                    if (only && *only && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) break;
                    form->Load();
                    if (form->isLoaded()) {
                        form->Show(false);
                        if (QWidget* w = ui->windowOf(*form)) w->window()->setUpdatesEnabled(false);
                        settle();
                    }
                } catch (const std::exception& e) {
                    failed += name + ": could not be opened (" + e.what() + ")\n";
                    ++failures;
                    leaveEverything();
                    baseline.takeChanges();
                    break;
                }
                // A text stored longer than its box is shown whole: no box, list or cell shows it cut
                // back to what it was before it was lengthened.
                if (round < 0 && form->isLoaded())
                    for (const std::string& cut : shownCut(*form, lengthened)) {
                        failed += name + ": " + cut + "\n";
                        ++failures;
                    }
                // The state of this round, reached on the fresh form.
                std::string stateName, leftFor;
                bool reached = false;
                int state = 0;
                if (form->isLoaded())
                    every_form::visitStates(
                        *form,
                        [&](const std::string& s) {
                            if (round < 0) {
                                states.push_back(s);
                                return true;
                            }
                            if (state++ < round) return true;
                            stateName = s;
                            reached = true;
                            return false;
                        },
                        settle);
                bool applies = reached && form->isLoaded() && form->isVisible();
                if (round < 0) {
                    // The first visit, through every state in turn: it may also make what a screen
                    // makes on its first use, which later visits then find.
                    applies = true;
                    if (form->isLoaded() && form->isVisible() && !leaveBack(*form)) {
                        if (QWidget* w = ui->windowOf(*form)) w->close();
                        else form->close();
                    }
                    settle();
                } else if (applies) {
                    try {
                        switch (way) {
                        case Way::Back: applies = leaveBack(*form); break;
                        case Way::CloseBox:
                            if (QWidget* w = ui->windowOf(*form)) w->close();
                            else form->close();
                            break;
                        case Way::NextItem:
                            applies = runTool(*form, kNextTools);
                            settle();
                            if (applies && form->isLoaded() && !leaveBack(*form)) form->close();
                            break;
                        case Way::LeaveForPage: applies = leaveForPage(*form, leftFor); break;
                        }
                    } catch (const std::exception& e) {
                        failed += name + " [" + stateName + "] " + wayName(way) + ": " + e.what() + "\n";
                        ++failures;
                    }
                    settle();
                }
                leaveEverything();
                form.reset();
                for (int k = 0; k < 3; ++k) QApplication::processEvents();
                const std::set<std::string> untyped =
                    start == Start::NeverOpened ? untypedPages({name, leftFor}) : std::set<std::string>{};
                const auto changes = baseline.takeChanges(round < 0);
                if (!applies) continue;
                ++visits;
                const std::string where = name + (round < 0 ? " first" : "") + (stateName.empty() ? "" : " [" + stateName + "]") +
                                          " by " + (round < 0 ? "leaving" : wayName(way));
                for (const auto& d : changes) {
                    if (allowedAs(d.file, d.line, name, round < 0)) continue;
                    if (start == Start::NeverOpened && storedAsShown(d.file, d.line, {name, leftFor}, untyped)) continue;
                    // The page left for is visited too, over pages never opened the first time.
                    if (start == Start::NeverOpened && !leftFor.empty() && allowedAs(d.file, d.line, leftFor, true)) continue;
                    failed += where + ": " + d.file + " " + d.line + "\n";
                    ++failures;
                }
                if (list) {
                    std::fprintf(stderr, "VISIT %s %lld ms\n", where.c_str(), static_cast<long long>(visitClock.elapsed()));
                    for (std::size_t p = promptsBefore; p < boxes.prompts.size(); ++p)
                        std::fprintf(stderr, "  said: %s\n", boxes.prompts[p].c_str());
                    for (const auto& d : changes)
                        if (const Allowed* a = allowedAs(d.file, d.line, name, round < 0))
                            std::fprintf(stderr, "  wrote: %s %s (%s)\n", d.file.c_str(), d.line.c_str(), a->why);
                }
            }
        }
    }
    std::fprintf(stderr, "untouched forms (%s) shard %d: %d visits, %lld ms\n", startName(start), shard, visits,
                 static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(failures, 0) << failed;
    // Then one form of a land after another over the same file: nothing either leaves in memory for
    // the next, nor two of them storing their own reading of one value by turns.
    if (!only && start == Start::Filled) {
        clock.restart();
        Findings pairs;
        visitPairs(desk, baseline, dir, shard, kVisitShards, false, pairs);
        std::fprintf(stderr, "untouched forms shard %d: %d visits one after another, %lld ms\n", shard, pairs.visits,
                     static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(pairs.failures, 0) << pairs.failed;
    }
}

class UntouchedForms : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { untouched_fixture::prepare(dir); }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
    testing_support::TempDir pristine;
};

}  // namespace untouched

using untouched::UntouchedForms;

TEST_P(UntouchedForms, EveryFormOfTheShardLeftWithoutTypingChangesNothingStored) {
    untouched::compareEveryForm(untouched::Start::Filled, GetParam(), dir, pristine);
}

INSTANTIATE_TEST_SUITE_P(Shards, UntouchedForms, ::testing::Range(0, untouched::kVisitShards));

// The same over the filled file reopened after a restart, and over a file whose pages were never
// opened (its first visit of a page may store the page's row, as every leaving stores it).
using UntouchedReopenedFile = UntouchedForms;
TEST_P(UntouchedReopenedFile, EveryFormOfTheShardLeftWithoutTypingChangesNothingStored) {
    untouched::compareEveryForm(untouched::Start::Reopened, GetParam(), dir, pristine);
}
INSTANTIATE_TEST_SUITE_P(Shards, UntouchedReopenedFile, ::testing::Range(0, untouched::kVisitShards));

using UntouchedUnopenedPages = UntouchedForms;
TEST_P(UntouchedUnopenedPages, EveryFormOfTheShardLeftWithoutTypingChangesNothingStored) {
    untouched::compareEveryForm(untouched::Start::NeverOpened, GetParam(), dir, pristine);
}
INSTANTIATE_TEST_SUITE_P(Shards, UntouchedUnopenedPages, ::testing::Range(0, untouched::kVisitShards));

// The same one after another over a file as a user has it early on: the lands registered, page 1 of
// each series with one case typed and the other slots empty, every other page never opened. A form
// may make on its first use what the list of writes allows; nothing else is stored by a visit.
class UntouchedSparseFile : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { untouched_fixture::prepare(dir); }
    void TearDown() override { core::resetContext(); }
    testing_support::TempDir dir;
    testing_support::TempDir pristine;
};

TEST_P(UntouchedSparseFile, EachFormOfALandAfterEveryOtherChangesNothingStored) {
    using namespace untouched;
    QElapsedTimer clock;
    clock.start();
    Desk desk;
    std::size_t said = 0;
    {
        std::vector<std::unique_ptr<forms::Form>> made;
        auto open = [&](const std::string& n) -> forms::Form* {
            every_form::pointAtValuationFile(dir);
            auto f = forms::createForm(n);
            if (!f) return nullptr;
            f->Load();
            if (!f->isLoaded()) return nullptr;
            f->Show(false);
            on_screen::settle();
            made.push_back(std::move(f));
            return made.back().get();
        };
        untouched_fixture::typeFirstSlots(open, [] { on_screen::settle(); });
        desk.leaveEverything();
    }
    for (; said < desk.boxes.prompts.size(); ++said)
        EXPECT_EQ(desk.boxes.prompts[said].find("保存できません"), std::string::npos) << desk.boxes.prompts[said];
    dao::releaseIdleConnections();
    Baseline baseline(dir.path(), pristine.path() / "copy");
    Findings found;
    visitPairs(desk, baseline, dir, GetParam(), kVisitShards, true, found);
    std::fprintf(stderr, "untouched sparse file shard %d: %d visits, %lld ms\n", GetParam(), found.visits,
                 static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(found.failures, 0) << found.failed;
}

INSTANTIATE_TEST_SUITE_P(Shards, UntouchedSparseFile, ::testing::Range(0, untouched::kVisitShards));
