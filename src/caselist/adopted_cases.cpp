/*
 * Ticks column 1 of a case list grid for the cases that report pages use, or for those whose land
 * kind code passes a check, and reports how many rows were newly ticked. MarkAdoptedJirei clears
 * the old ticks, stores the land class in the shared list state and picks a routine by kind label.
 * Those routines all end in markKind, which reads the class back from that state, so it has to be
 * set before them. MarkJireiByTochiShubetsu instead walks the case database itself. Grid rows are
 * matched by name in column 2 and number in column 3.
 */
#include "caselist/adopted_cases.h"


#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "caselist/adopted_slots.h"
#include "caselist/case_list.h"
#include "caselist/list_support.h"
#include "cases/case_state.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_codes.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace caselist {
namespace {

// Accepts both forms written here, "1" for a checkbox cell and "True" for others, and "-1" as
// well.
bool ticked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return t == "1" || t == "True" || t == "-1";
}

// The list rows by key (the first row of a key), so that each adoption is one lookup.
class RowIndex {
public:
    explicit RowIndex(const forms::Grid& g) {
        // Runs from the last row up, so each key's vector is in descending order and tick reads it
        // backwards: rows 4 and 9 of one key are stored as {9, 4}, and row 4 is tried first.
        for (int r = g.MaxRows(); r >= 1; --r) rows_[{g.GetText(2, r), leadingNumber(g.GetText(3, r))}].push_back(r);
    }
    // Ticks the first list row of the key (and class, card lists); true when it was not ticked yet.
    bool tick(forms::Grid& g, const std::string& name, double number, const std::string& cls) const {
        auto it = rows_.find({name, number});
        if (it == rows_.end()) return false;
        for (auto r = it->second.rbegin(); r != it->second.rend(); ++r) {
            // An empty class matches every row of the key.
            if (!cls.empty() && g.GetText(4, *r) != cls) continue;
            // Stops here rather than trying the key's next row, so a case adopted by several pages
            // ticks one row and counts once.
            if (ticked(g, *r)) return false;
            g.SetText(1, *r, g.cellType(1, *r) == forms::CellTypeCheckBox ? "1" : "True");
            return true;
        }
        return false;
    }

private:
    std::map<std::pair<std::string, double>, std::vector<int>> rows_;
};

struct OpenPage {
    dao::Database db;
    bool ok = false;
    // The existence test comes first, so a missing file is never passed to OpenDatabase; callers
    // must look at ok before reading db.
    explicit OpenPage(const std::string& path) { ok = QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path); }
    ~OpenPage() { KELMAR::CloseDatabase(db); }
};

// The ticks of a kind from the slot table: the pages the ticks read for the list's land class, the
// method each page asks of its lands, and for rental cases the chain through the direct-method cases.
int markKind(forms::Grid& grid, const std::string& folder, const char* kind) {
    const int kbn = listState().JireiDaikiboKbn;
    const RentalChain* chain = rentalChain(kind, ReadsMark);
    if (chain && kbn != 0 && kbn != 1) return 0;
    LandRegistry reg;
    if (!reg.open(folder)) return 0;
    // Opened only for kinds with a chain, and kept open across all pages because each adoption is
    // looked up in it.
    std::unique_ptr<OpenPage> income;
    if (chain) {
        income = std::make_unique<OpenPage>(folder + chain->file);
        // Every adoption of a chained kind is resolved through this file, so without it nothing
        // can be ticked.
        if (!income->ok) return 0;
    }
    const RowIndex rows(grid);
    int count = 0;
    for (const AdoptionPage* p : adoptionPages(kind, ReadsMark, kbn)) {
        OpenPage page(folder + p->file);
        // A page file that is missing or does not open is passed over; the other pages still
        // count.
        if (!page.ok) continue;
        for (const Adoption& a : readAdoptions(page.db, *p, p->method)) {
            // Adoptions of a land that the registry does not hold give no tick.
            if (!reg.registered(a.land)) continue;
            if (!chain) {
                if (rows.tick(grid, a.name, a.number, a.cls)) ++count;
                continue;
            }
            // Here the adopted key names a case in the income file, not a list row; the list keys
            // are what the chain returns for it, and one adoption may tick several rows.
            for (const Adoption& r : readChain(income->db, *chain, a.name, a.number))
                if (rows.tick(grid, r.name, r.number, {})) ++count;
        }
    }
    return count;
}

// Finds the row by scanning the grid on each call, without an index; like RowIndex it stops at the
// first row of the key and returns false if that is already ticked.
bool tick(forms::Grid& g, const std::string& name, double number, const char*) {
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(2, r) != name || leadingNumber(g.GetText(3, r)) != number) continue;
        if (ticked(g, r)) return false;
        g.SetText(1, r, g.cellType(1, r) == forms::CellTypeCheckBox ? "1" : "True");
        return true;
    }
    return false;
}

}  // namespace
}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

// The label passed by each of these routines is the key markKind uses to find the kind's pages and
// chain, so it must match the slot table's spelling exactly.
int MarkAdoptedT01(forms::Grid& g, const std::string& f) { return markKind(g, f, "取引事例(一般の標準地)"); }
int MarkAdoptedT02(forms::Grid& g, const std::string& f) { return markKind(g, f, "取引事例(大規模工場用地)"); }
int MarkAdoptedT03(forms::Grid& g, const std::string& f) { return markKind(g, f, "取引事例(ゴルフ場用地)"); }
int MarkAdoptedQvS01(forms::Grid& g, const std::string& f) { return markKind(g, f, "(新書式)純収益算定・直接法"); }
int MarkAdoptedS01(forms::Grid& g, const std::string& f) { return markKind(g, f, "(一般)純収益算定・直接法"); }
int MarkAdoptedS02(forms::Grid& g, const std::string& f) { return markKind(g, f, "(一般)収益事例マスタ(間接法)"); }
int MarkAdoptedS03(forms::Grid& g, const std::string& f) { return markKind(g, f, "(大規模工業用地)純収益算定・直接法"); }
int MarkAdoptedS04(forms::Grid& g, const std::string& f) { return markKind(g, f, "(大規模工場用地)収益事例マスタ(間接法)"); }
int MarkAdoptedZ01(forms::Grid& g, const std::string& f) { return markKind(g, f, "造成"); }
int MarkAdoptedS05(forms::Grid& g, const std::string& f) { return markKind(g, f, "賃貸"); }
int MarkAdoptedK01(forms::Grid& g, const std::string& f) { return markKind(g, f, "(一般)公示地・基準地カード(住宅地・商業地)"); }
int MarkAdoptedK02(forms::Grid& g, const std::string& f) { return markKind(g, f, "(一般)公示地・基準地カード(工業地)"); }
int MarkAdoptedK03(forms::Grid& g, const std::string& f) { return markKind(g, f, "(大規模工業用地)公示地・基準地カード"); }
int MarkAdoptedK04(forms::Grid& g, const std::string& f) { return markKind(g, f, "(ゴルフ場用地)公示地・基準地カード"); }

namespace {

void showCount(int count) {
    forms::MsgBox(count > 0 ? std::to_string(count) + "件の該当しました。" : std::string("該当事例はありません。"),
                  forms::vbInformation);
}

void untickAll(forms::Grid& g) {
    // Writes the "off" value in the form the cell type takes; ticked reads neither "0" nor "False"
    // as a tick.
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, g.cellType(1, r) == forms::CellTypeCheckBox ? "0" : "False");
}

}  // namespace

void MarkAdoptedJirei(const std::string& kind, forms::Grid& grid, const std::string& folder, int daikiboKbn) {
    // Set before any routine runs, since markKind takes the class from here and not from a
    // parameter.
    listState().JireiDaikiboKbn = daikiboKbn;
    int count = 0;
    if (grid.MaxRows() > 0) {
        // Needed for the count too: a tick left from an earlier run would make tick return false
        // and the row would not be counted.
        untickAll(grid);
        const std::string dir = adoptionFolder(folder);
        using Fn = int (*)(forms::Grid&, const std::string&);
        static const std::pair<const char*, Fn> routines[] = {
            {"取引事例(一般の標準地)", &MarkAdoptedT01},
            {"取引事例(大規模工場用地)", &MarkAdoptedT02},
            {"取引事例(ゴルフ場用地)", &MarkAdoptedT03},
            {"(新書式)純収益算定・直接法", &MarkAdoptedQvS01},
            {"(一般)純収益算定・直接法", &MarkAdoptedS01},
            {"(一般)収益事例マスタ(間接法)", &MarkAdoptedS02},
            {"(大規模工業用地)純収益算定・直接法", &MarkAdoptedS03},
            {"(大規模工場用地)収益事例マスタ(間接法)", &MarkAdoptedS04},
            {"造成", &MarkAdoptedZ01},
            {"賃貸", &MarkAdoptedS05},
            {"(一般)公示地・基準地カード(住宅地・商業地)", &MarkAdoptedK01},
            {"(一般)公示地・基準地カード(工業地)", &MarkAdoptedK02},
            {"(大規模工業用地)公示地・基準地カード", &MarkAdoptedK03},
            {"(ゴルフ場用地)公示地・基準地カード", &MarkAdoptedK04},
        };
        // A kind matching no label leaves the count at 0, with the old ticks already cleared.
        for (const auto& [label, fn] : routines)
            if (kind == label) count = fn(grid, dir);
    }
    showCount(count);
    grid.Refresh();
}

void MarkJireiByTochiShubetsu(const std::string& dbPath, const std::string& kind, forms::Grid& grid) {
    int count = 0;
    if (grid.MaxRows() > 0) {
        untickAll(grid);
        // Has to precede the reading of JireiTableNames below, which holds the table names for
        // this kind.
        Sou_jirei::SetJireiTables(kind);
        if (!QvGlobal::FileExists(dbPath)) return;
        const auto& t = cases::caseState().JireiTableNames;
        const int index = kind == "賃貸" ? 12 : 8;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, dbPath)) return;
        struct Close {
            dao::Database& db;
            ~Close() { KELMAR::CloseDatabase(db); }
        } closer{db};
        auto main = db.openTable(t[1], "IDX1");
        auto codes = db.openTable(t[3], "IDX1");
        for (main.MoveFirst(); !main.Eof(); main.MoveNext()) {
            const std::string name = textOf(main["管理１"].value());
            const double number = numberOf(main["管理２"].value());
            // Fresh for each case: when the Seek finds no record the code stays empty instead of
            // carrying over the previous case's value.
            std::string code;
            codes.Seek("=", {name, number, 1, index});
            if (!codes.NoMatch()) code = textOf(codes["値"].value());
            // A blank 土地の種別 in the main record overrides a code found in the other table.
            if (trimBlanks(textOf(main["土地の種別"].value())).empty()) code.clear();
            // The check runs first, so only passing cases search the grid; a passing case that is
            // not in the list adds nothing to the count.
            if (KELMAR::CheckLandKindCode(code, kind) != 0 && tick(grid, name, number, nullptr)) ++count;
        }
    }
    showCount(count);
    grid.Refresh();
}

}  // namespace Sou_jirei
