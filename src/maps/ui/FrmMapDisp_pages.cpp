// FrmMapDisp: the lists of whole documents: which readers fill the list for a report page, a survey
// sheet, the registry, the worksheet, the case list and the case selection; the case list's and the
// selection's cases; paging through long lists; the case slots of the selection dialog; and the
// write-back of a position into the document a row came from.
#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/coordinates.h"
#include "maps/map_page.h"
#include "maps/map_settings.h"
#include "maps/map_windows.h"
#include "cases/case_kinds.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/page_entries.h"
#include "store/page_values.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// With %.15g a whole value prints without a decimal point, 12.0 as "12" and 0.5 as "0.5", so a
// number box's content can serve as key text. From 1e15 on the result turns to exponent form.
std::string pageNumberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

bool pageIsOneOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// The index is the slot number, 0 to 4. The letters are full-width and are compared as exact
// strings with the list and the dialog, so they must stay identical to those in
// ChooseSlotMenuItem; the half-width b to e in the menu captions would not match.
const char* const pageKSlotMarks[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};

// Reads one control array element as text whatever its type. A null number box gives "0", while a
// null form, an absent control or another type gives "", so a result alone does not tell an empty
// field from a missing one.
std::string pageControlText(forms::Form* form, const char* array, int index) {
    forms::Control* c = form ? form->find(array, index) : nullptr;
    if (auto* t = dynamic_cast<forms::TextBox*>(c)) return t->text();
    if (auto* b = dynamic_cast<forms::NumberBox*>(c)) return b->isNull() ? std::string("0") : pageNumberText(b->value());
    if (auto* k = dynamic_cast<forms::CheckBox*>(c)) return std::to_string(k->value());
    return {};
}

// Looks for a control of that plain name first and then for element 0 of a control array, since
// pages may hold their grid either way. Null when neither is a grid, which callers must check.
forms::Grid* pageGridOf(forms::Form* form, const char* name) {
    if (!form) return nullptr;
    if (auto* g = dynamic_cast<forms::Grid*>(form->find(name))) return g;
    return dynamic_cast<forms::Grid*>(form->find(name, 0));
}

// The survey sheet that keeps a registered land's position, by its class in the registry (the
// sheet the registry map reads the land from): 1-4 H1-H4, 5 and 6 H5; "" for any other.
std::string surveySheetOfLand(const std::string& folder, const std::string& land) {
    const std::string path = folder + "SO_02.MDB";
    if (!QvGlobal::FileExists(path)) return {};
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return {};
    int kind = 0;
    // An error in the query is caught here so that the close below is still reached; the land then
    // counts as having no class and the result is "".
    try {
        auto rs = db.openRecordset("SELECT 宅地区分 FROM 主テーブル WHERE 標準地番号 = ?", {land});
        if (!rs.Eof()) kind = text::wholeNumber<int>(dao::vbVal(rs[0].value().toText())).value_or(0);
    } catch (const std::exception&) {
        kind = 0;
    }
    KELMAR::CloseDatabase(db);
    if (kind >= 1 && kind <= 4) return "H" + std::to_string(kind);
    return kind == 5 || kind == 6 ? "H5" : "";
}

}  // namespace

// The windows whose rows saveDocumentRow handles; for any other caller it returns false before
// touching anything.
bool FrmMapDisp::isDocumentCaller(const std::string& n) {
    return pageIsOneOf(n, {"SO_03", "SO_07", "SO_17", "SO_21", "SO_34", "SO_37", "Qv_SO_S01", "KAN_JireiSelect", "SO_H1",
                       "SO_H2", "SO_H3", "SO_H4", "SO_H5", "SO_MENU1", "KAN_JireiIchiran", "SO_OPT_11"});
}

// ------------------------------------------------------------------ loading by caller

bool FrmMapDisp::loadDocumentList() {
    // Picks the readers by the window that opened the map. Readers are chained with &&, so the
    // first failure stops the rest and makes the load fail, leaving the rows already read in the
    // list. A caller without a branch loads nothing and still counts as success.
    const std::string& n = callerName_;
    auto hide = [this](std::initializer_list<int> cols) {
        for (int c : cols) SpdList.setColHiddenAt(c, true);
    };
    // The active row of a page's standard-land list: 標準地番号 and the land-use word.
    auto pageRow = [this](forms::Form* page, std::string& land, std::string& use) {
        forms::Grid* spd = pageGridOf(page, "Spd");
        // Without the grid both strings stay empty: SO_03 then matches no land use and reads
        // nothing, while SO_17 goes on with an empty land number.
        if (!spd) return;
        const int r = spd->ActiveRow();
        land = GetGridText(*spd, r, 3);
        use = GetGridText(*spd, r, 4);
    };
    // Kinds other than 2, 3 and 4 fall back to the H1 sheet; saveDocumentRow uses the same
    // fallback for Qv_SO_S01, so the two must change together.
    auto subjectByKind = [this](int kind, const std::string& land) {
        switch (kind) {
            case 2: return ReadSurveySheetH2(land, 0);
            case 3: return ReadSurveySheetH3(land, 0);
            case 4: return ReadSurveySheetH4(land, 0);
            default: return ReadSurveySheetH1(land, 0);
        }
    };
    if (pageIsOneOf(n, {"SO_03", "SO_07"})) {
        std::string land, use;
        pageRow(caller_.get(), land, use);
        if (use == "住宅地") return ReadSurveySheetH1(land, 0) && ReadAdoptedCasesSO03(land) && ReadStandardisationPointsK01(land);
        if (use == "商業地") return ReadSurveySheetH2(land, 0) && ReadAdoptedCasesSO03(land) && ReadStandardisationPointsK01(land);
        if (use == "工業地") return ReadSurveySheetH3(land, 0) && ReadAdoptedCasesSO03(land) && ReadStandardisationPointsK02(land);
        // Any other land use word, or none, leaves the list unfilled without reporting an error.
        return true;
    }
    if (pageIsOneOf(n, {"SO_17", "SO_21"})) {
        std::string land, use;
        pageRow(caller_.get(), land, use);
        return ReadSurveySheetH4(land, 0) && ReadAdoptedCasesSO17(land) && ReadStandardisationPointsK03(land);
    }
    if (pageIsOneOf(n, {"SO_34", "SO_37"})) {
        std::string land, use;
        pageRow(caller_.get(), land, use);
        return ReadSurveySheetH5(land, 0) && ReadAdoptedCasesSO34(land) && ReadStandardisationPointsK04(land);
    }
    if (n == "Qv_SO_S01") {
        const std::string land = pageControlText(caller_.get(), "ImT_S01_1", 2);
        return subjectByKind(SOU_SOUZO::GetSeriesLandKind(land), land) &&
               ReadAdoptedRentalCases(pageControlText(caller_.get(), "ImT_S01_1", 0), pageControlText(caller_.get(), "ImN_S01_1", 0));
    }
    if (n == "KAN_JireiSelect") {
        // A missing check box gives empty text and thus 0, so the candidates are listed as well as
        // the chosen cases.
        const int onlySelected = dao::vbVal(pageControlText(caller_.get(), "Check1", 1)) == 1 ? 1 : 0;
        // The selection dialog does not hold the subject land itself; it is taken from previous_,
        // the page before the dialog. When that is Qv_SO_S01 the cases are rental ones, otherwise
        // the land use in its list decides.
        if (previous_ && previous_->name() == "Qv_SO_S01") {
            const std::string land = pageControlText(previous_.get(), "ImT_S01_1", 2);
            return subjectByKind(SOU_SOUZO::GetSeriesLandKind(land), land) && ReadSelectionRentalCases(onlySelected);
        }
        std::string land, use;
        pageRow(previous_.get(), land, use);
        if (use == "住宅地") return ReadSurveySheetH1(land, 0) && ReadSelectionCasesT01(onlySelected);
        if (use == "商業地") return ReadSurveySheetH2(land, 0) && ReadSelectionCasesT01(onlySelected);
        if (use == "工業地") return ReadSurveySheetH3(land, 0) && ReadSelectionCasesT01(onlySelected);
        if (use == "大工場") return ReadSurveySheetH4(land, 0) && ReadSelectionCasesT02(onlySelected);
        if (use == "見込地" || use == "ゴルフ") return ReadSurveySheetH5(land, 0) && ReadSelectionCasesT03(onlySelected);
        return true;
    }
    // Accepts exactly SO_H1 to SO_H5. The kind is zero-based here, so SO_H3 gives 2.
    if (n.size() == 5 && n.compare(0, 4, "SO_H") == 0 && n[4] >= '1' && n[4] <= '5') {
        hide({3, 6, 7, 8, 71, 72});
        const int kind = n[4] - '1';
        // Flag 1 loads the sheet's whole list and flag 2 just the land typed in the caller's
        // ImText1(0); other flags leave the list as it is.
        if (flag_ == 1) return loadSurveySheetList(kind);
        if (flag_ == 2) return readSurveySheet(kind, pageControlText(caller_.get(), "ImText1", 0), 0);
        return true;
    }
    if (n == "SO_MENU1") {
        hide({3, 6, 7, 8, 71, 72});
        return LoadStandardLandRegistry();
    }
    if (n == "KAN_JireiIchiran") {
        hide({3});
        // These four flags are the ones that lead to the K01 to K04 readers below.
        if (pageIsOneOf(std::to_string(flag_), {"2", "3", "6", "7"})) hide({8, 16});
        switch (flag_) {
            case 1: return ReadCaseListT01();
            case 2: return ReadCaseListK01();
            case 3: return ReadCaseListK02();
            case 4: return ReadCaseListT02();
            case 5: return ReadCaseListT03();
            case 6: return ReadCaseListK03();
            case 7: return ReadCaseListK04();
            case 8: return ReadCaseListRental();
            default: return true;
        }
    }
    if (n == "SO_OPT_11") {
        hide({3, 6, 7, 16, 71, 72});
        // The grid's own SetText and GetText take column then row, so this writes the heading of
        // column 8 in row 0. GetGridText and SetGridText take row then column; mixing the two
        // orders compiles without complaint.
        SpdList.SetText(8, 0, "区分");
        SpdList.setColWidth(5, 8);
        SpdList.setColWidth(8, 4);
        // Unlike the other callers, a worksheet that yields no rows counts as a failed load.
        return ReadOpinionWorksheetRows() && SpdList.MaxRows() > 0;
    }
    return true;
}

// ------------------------------------------------------------------ the case list

bool FrmMapDisp::ReadCaseListT01() { return readCaseList(1); }
bool FrmMapDisp::ReadCaseListK01() { return readCaseList(2); }
bool FrmMapDisp::ReadCaseListK02() { return readCaseList(3); }
bool FrmMapDisp::ReadCaseListT02() { return readCaseList(4); }
bool FrmMapDisp::ReadCaseListT03() { return readCaseList(5); }
bool FrmMapDisp::ReadCaseListK03() { return readCaseList(6); }
bool FrmMapDisp::ReadCaseListK04() { return readCaseList(7); }
bool FrmMapDisp::ReadCaseListRental() { return readCaseList(8); }

// Walks the caller's grid and appends one list row for each row marked there, behind the rows
// already present. A reader that fails ends the walk at once, and the rows added before it remain.
bool FrmMapDisp::readCaseList(int kind) {
    forms::Grid* list = pageGridOf(caller_.get(), "vaSpread1");
    if (!list) {
        QvGlobal::ShowFatalError(5, "事例一覧がありません。");
        return false;
    }
    int next = SpdList.MaxRows() + 1;
    for (int j = 1; j <= list->MaxRows(); ++j) {
        // Column 1 carries the mark of the caller's grid; blank or 0 means the case is not wanted
        // on the map.
        if (dao::vbVal(list->GetText(1, j)) == 0) continue;
        const std::string name = GetGridText(*list, j, 2), number = GetGridText(*list, j, 3);
        bool ok = true;
        switch (kind) {
            case 1: ok = readTransactionCase(0, name, number, next); break;
            case 4: ok = readTransactionCase(1, name, number, next); break;
            case 5: ok = readTransactionCase(2, name, number, next); break;
            case 8:
                // Rental rows are created here before the reader is called; for the other kinds
                // this loop passes the row number without growing the list itself.
                SpdList.setMaxRows(next);
                ok = ReadRentalCase(name, number, next);
                break;
            default: {
                static const int kPublished[] = {0, 0, 1, 0, 0, 2, 3, 0};  // by kind - 1: 2 K01, 3 K02, 6 K03, 7 K04
                // The reader gets its own variable, so next moves on by exactly one per case
                // whatever happens to row.
                int row = next;
                ok = readPublishedPoint(kPublished[kind - 1], name, dao::vbVal(number), row);
                break;
            }
        }
        if (!ok) return false;
        ++next;
        // After the increment next - 1 is the row just filled. At 30 rows per page, row 31 is the
        // first to be hidden; the second test avoids addressing a row that the reader did not
        // create.
        if (next - 1 > rowsPerPage_ && next - 1 <= SpdList.MaxRows()) SpdList.setRowHiddenAt(next - 1, true);
    }
    setPageCount(next - 1);
    return true;
}

// ------------------------------------------------------------------ the case selection

bool FrmMapDisp::ReadSelectionCasesT01(int onlySelected) { return readSelectionCases(0, onlySelected); }
bool FrmMapDisp::ReadSelectionCasesT02(int onlySelected) { return readSelectionCases(1, onlySelected); }
bool FrmMapDisp::ReadSelectionCasesT03(int onlySelected) { return readSelectionCases(2, onlySelected); }

// Lists the cases held in the dialog's five slots first, each with its slot letter in column 3,
// and then the unassigned rows of the dialog's grid as candidates. firstRowOfPage relies on this
// order, because it counts the marked rows at the top.
bool FrmMapDisp::readSelectionCases(int kind, int onlySelected) {
    static const char* const kFiles[] = {"SO_T01.MDB", "SO_T02.MDB", "SO_T03.MDB"};
    // A valuation folder without this case database simply has no cases to show, which is not an
    // error.
    if (!QvGlobal::FileExists(valuationFolder() + "/" + kFiles[kind])) return true;
    int next = SpdList.MaxRows() + 1;
    for (int k = 0; k < 5; ++k) {
        const std::string name = pageControlText(caller_.get(), "ImText1", k), number = pageControlText(caller_.get(), "ImNumber1", k);
        // A slot needs both a name and a non-zero number. Skipped slots leave no gap in the rows,
        // but the letters keep their slot: with the first and third filled, two adjacent rows
        // carry ａ and ｃ.
        if (name.empty() || dao::vbVal(number) == 0) continue;
        SpdList.setMaxRows(next);
        SetGridText(SpdList, next, 3, pageKSlotMarks[k]);
        if (!readTransactionCase(kind, name, number, next)) return false;
        ++next;
    }
    // This exit comes before setPageCount, so the page count is left as it was.
    if (onlySelected == 1) return true;
    int candidates = 0;
    if (forms::Grid* grid = pageGridOf(caller_.get(), "vaSpread1"))
        for (int j = 1; j <= grid->MaxRows(); ++j) {
            // Column 1 of the dialog's grid holds the slot letter of an assigned case. Such a case
            // was already listed from its slot and would otherwise appear twice.
            if (!KELMAR::TrimBlanks(grid->GetText(1, j)).empty()) continue;
            SpdList.setMaxRows(next);
            if (!readTransactionCase(kind, grid->GetText(2, j), grid->GetText(3, j), next)) return false;
            ++candidates;
            // Only candidates count towards a page. With 30 rows per page and three slot rows, all
            // three and the first 30 candidates stay visible, and the 31st candidate is hidden.
            if (candidates > rowsPerPage_) SpdList.setRowHiddenAt(next, true);
            ++next;
        }
    setPageCount(candidates);
    return true;
}

// Works in two passes: the first finds the cases in the database and writes their keys and marks
// into new rows, the second lets ReadRentalCase complete each row from those keys once the
// database is closed again.
bool FrmMapDisp::ReadSelectionRentalCases(int onlySelected) {
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    if (!QvGlobal::FileExists(path)) return true;
    // Marks where the second pass starts, so rows present before this call are not read as rental
    // cases.
    const int first = SpdList.MaxRows() + 1;
    int next = first;
    try {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return false;
        // Closes the database on every way out of the block, exceptions included. It is declared
        // after db and therefore runs before db is destroyed.
        struct Close {
            dao::Database& d;
            ~Close() { KELMAR::CloseDatabase(d); }
        } close{db};
        // The names are bound values: a 管理名 with a quote is found like any other.
        auto append = [&](const std::string& name, double number, const char* mark) {
            auto q = db.openRecordset(
                "SELECT 管理１, 管理２, 所在地番 FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ? ORDER BY 管理１, 管理２",
                {name, number});
            for (; !q.Eof(); q.MoveNext()) {
                const dao::Variant where = q["所在地番"].value();
                // A case without a location takes no row, so one call may add nothing; next only
                // moves for rows really written.
                if (where.isNull() || where.toText().empty()) continue;
                SpdList.setMaxRows(next);
                SetGridText(SpdList, next, 3, mark);
                SetGridText(SpdList, next, 1, "0");
                SetGridText(SpdList, next, 2, "賃貸事例");
                SetGridText(SpdList, next, 11, where.toText());
                SetGridText(SpdList, next, 5, q["管理１"].value().toText());
                SetGridText(SpdList, next, 6, BlankIfZero(pageNumberText(dao::vbVal(q["管理２"].value().toText()))));
                SetGridText(SpdList, next, 7, "");
                ++next;
            }
        };
        // Rental cases use three slots, not five. Only an empty name skips a slot here; a number
        // of 0 is looked up like any other.
        for (int k = 0; k < 3; ++k) {
            const std::string name = pageControlText(caller_.get(), "ImText1", k);
            if (name.empty()) continue;
            append(name, dao::vbVal(pageControlText(caller_.get(), "ImNumber1", k)), pageKSlotMarks[k]);
        }
        if (onlySelected != 1) {
            int count = 0;
            if (forms::Grid* grid = pageGridOf(caller_.get(), "vaSpread1"))
                for (int j = 1; j <= grid->MaxRows(); ++j) {
                    if (!grid->GetText(1, j).empty()) continue;
                    // The difference gives the rows this grid entry really added, which is 0 for a
                    // case that was not found or has no location.
                    const int before = next;
                    append(grid->GetText(2, j), dao::vbVal(grid->GetText(3, j)), "");
                    count += next - before;
                    // Without the test on before, an entry that added nothing would hide the last
                    // row of an earlier case.
                    if (count > rowsPerPage_ && next > before) SpdList.setRowHiddenAt(next - 1, true);
                }
            setPageCount(count);
        }
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
    for (int r = first; r <= SpdList.MaxRows(); ++r)
        if (!ReadRentalCase(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), r)) return false;
    return true;
}

// ------------------------------------------------------------------ paging

int FrmMapDisp::firstRowOfPage(int page) const {
    // Pages count from 1: at 30 rows per page, page 2 starts at row 31 before the marked rows are
    // added.
    int f = rowsPerPage_ * (page - 1) + 1;
    if (callerName_ == "KAN_JireiSelect") {
        int lead = 0;
        for (int r = 1; r <= SpdList.MaxRows(); ++r) {
            if (KELMAR::TrimBlanks(SpdList.GetText(3, r)).empty()) break;
            ++lead;
        }
        // When every row is marked there is no candidate to page through, so page 1 starts at row
        // 1 again instead of behind the end of the list.
        if (lead == SpdList.MaxRows()) lead = 0;
        // With four marked rows and 30 per page, page 1 starts at row 5 and page 2 at row 35.
        f += lead;
    }
    return f;
}

// Shows the given page and hides the neighbouring one being left, then reloads the map and centres
// it on the page's first row. Only that one neighbour is hidden, so pages have to be changed one
// step at a time.
void FrmMapDisp::ShowListPage(int page, int direction) {
    if (!pageIsOneOf(callerName_, {"KAN_JireiSelect", "KAN_JireiIchiran", "SO_H1", "SO_H2", "SO_H3", "SO_H4", "SO_H5",
                               "SO_OPT_11", "SO_MENU1"}))
        return;
    try {
        const int n = rowsPerPage_, f = firstRowOfPage(page);
        // A page that would start behind the last row changes nothing.
        if (f > SpdList.MaxRows()) return;
        const bool redraw = SpdList.ReDraw();
        SpdList.setReDraw(false);
        // Direction -1 hides the page before the new one, any other value the page after it. At 30
        // per page, going to page 2 with -1 hides rows 1 to 30 and shows 31 to 60; going back to
        // page 1 hides 31 to 60.
        const int from = direction == -1 ? f - n : f + n, to = direction == -1 ? f - 1 : f + 2 * n - 1;
        for (int r = std::max(from, 1); r <= std::min(to, SpdList.MaxRows()); ++r) {
            // The marked rows above the first page belong to no page and stay visible whichever
            // page is shown.
            if (callerName_ == "KAN_JireiSelect" && r < firstRowOfPage(1)) continue;
            // Column 1 is reset along with hiding, so no row keeps its setting there while out of
            // sight.
            SpdList.SetText(1, r, "0");
            SpdList.setRowHiddenAt(r, true);
        }
        for (int r = f; r <= std::min(f + n - 1, SpdList.MaxRows()); ++r) SpdList.setRowHiddenAt(r, false);
        SpdList.setReDraw(redraw);
        if (!MduMap::GetMapScale(WebKokudo)) return;
        // The zoom is read before the page is loaded again, because it is put back at the end.
        // Text that gives no whole number counts as 0, and the zoom is then not restored.
        const long zoom = text::wholeNumber<long>(QvGlobal::LeadingNumber(WebKokudo.field("boxZoom"))).value_or(0);
        pump();
        WebKokudo.navigate(MapFolder() + "/index.html");
        if (!fTimerTimer(0)) return;
        pump();
        SpdList.setActiveCell(1, f);
        if (!ShowRowProperties(f)) return;
        const std::string lat = GetGridText(SpdList, f, 26), lon = GetGridText(SpdList, f, 27);
        // Moves to a level that differs from the one to restore, 16 for 17 and 17 for the rest, so
        // the SetZoom after centring is a real change of level.
        if (!MduMap::SetZoom(WebKokudo, zoom == 17 ? 16 : 17)) return;
        if (MduMap::SetMapCenter(WebKokudo, lat, lon) && zoom > 0) MduMap::SetZoom(WebKokudo, zoom);
    } catch (const std::exception&) {
        // A page change that fails ends quietly.
    }
}

// ------------------------------------------------------------------ case slots

void FrmMapDisp::buildSlotMenu() {
    Menu01.setCaption("採用");
    Menu01.setVisible(false);
    // The position is the menu number, and entry 0 is only a filler because the items start at 1.
    // Odd numbers 1 to 9 are the slots and 13 clears; kMarks in ChooseSlotMenuItem and the hidden
    // ranges below depend on these numbers.
    static const char* const kItems[] = {"",  "ａ 事例", "-", "b 事例", "-", "c 事例", "-", "d 事例", "-",
                                         "e 事例", "公示地採用", "基準地採用", "-", "選択解除"};
    for (int i = 1; i <= 13; ++i) {
        Menu01_01.add(i).setCaption(kItems[i]);
        Menu01_01[i].setParent(&Menu01);
    }
    Menu01_01.onClick([this](int i) { ChooseSlotMenuItem(i); });
    SpdList.onRightClick = [this](int, int row) {
        if (!pageIsOneOf(callerName_, {"KAN_JireiSelect", "Qv_SO_S01"}) || SpdList.MaxRows() < 1) return;
        // The clicked row is made active because ChooseSlotMenuItem works on the active row, not
        // on the click position.
        if (row >= 1 && row <= SpdList.MaxRows()) SpdList.setActiveCell(SpdList.ActiveCol() < 1 ? 1 : SpdList.ActiveCol(), row);
        // Row 1 gets no menu, and neither does a list without an active row.
        if (SpdList.ActiveRow() <= 1) return;
        const std::string previous = previous_ ? previous_->name() : std::string();
        for (int i = 1; i <= 13; ++i) {
            bool hidden = false;
            // Opened from Qv_SO_S01 the menu offers the three slots of rental cases and the
            // clearing item. A selection started from Qv_SO_S01 or SO_34 is cut to three slots
            // too, and in the remaining cases only items 10 and 11 disappear.
            if (callerName_ == "Qv_SO_S01") hidden = i >= 7 && i <= 12;
            else if (previous == "Qv_SO_S01" || previous == "SO_34") hidden = i >= 6 && i <= 11;
            else hidden = i == 10 || i == 11;
            Menu01_01[i].setVisible(!hidden);
        }
        PopupMenu(Menu01);
    };
}

void FrmMapDisp::ChooseSlotMenuItem(int index) {
    const int row = SpdList.ActiveRow();
    if (row < 1 || row > SpdList.MaxRows()) return;
    // Menu numbers without an entry, such as the separators, find no mark and end the method. An
    // empty mark is a valid choice that clears the row, which is why a missing one is told apart
    // by a null pointer.
    static const std::pair<int, const char*> kMarks[] = {{1, "ａ"},  {3, "ｂ"},  {5, "ｃ"}, {7, "ｄ"},
                                                         {9, "ｅ"},  {10, "公"}, {11, "基"}, {13, ""}};
    const char* mark = nullptr;
    for (const auto& [i, m] : kMarks)
        if (i == index) mark = m;
    if (!mark) return;
    // Must be read before the mark is overwritten: when clearing, it is the only hint as to which
    // slot of the dialog to empty.
    const std::string previousMark = GetGridText(SpdList, row, 3);
    // A mark stands for one slot and may sit on one row only, so the row that held it loses mark
    // and colour. Clearing skips this, since empty marks may repeat.
    if (*mark)
        for (int r = 1; r <= SpdList.MaxRows(); ++r)
            if (r != row && GetGridText(SpdList, r, 3) == mark) {
                SetGridText(SpdList, r, 3, "");
                SetGridForeColor(SpdList, r, -1, 0);
            }
    SetGridText(SpdList, row, 3, mark);
    SetGridForeColor(SpdList, row, -1, *mark ? 0xFF : 0);
    AssignCaseSlot(index, row, previousMark);
}

// Carries a choice made in the list over to the selection dialog: a slot item copies the row into
// the slot's fields, and item 13 empties the slot that previousMark names.
void FrmMapDisp::AssignCaseSlot(int menuIndex, int row, const std::string& previousMark) {
    if (!pageIsOneOf(callerName_, {"KAN_JireiSelect", "Qv_SO_S01"})) return;
    // When the map was opened from Qv_SO_S01 the dialog may not be loaded; the mark then stays in
    // the list alone.
    forms::Form* dialog = callerName_ == "KAN_JireiSelect" ? caller_.get() : KELMAR::FindLoadedForm("KAN_JireiSelect");
    if (!dialog) return;
    auto text = [&](const char* array, int k) { return dynamic_cast<forms::TextBox*>(dialog->find(array, k)); };
    auto number = [&](const char* array, int k) { return dynamic_cast<forms::NumberBox*>(dialog->find(array, k)); };
    if (menuIndex == 1 || menuIndex == 3 || menuIndex == 5 || menuIndex == 7 || menuIndex == 9) {
        // Menu numbers 1, 3, 5, 7 and 9 become slots 0 to 4; item 5 gives 2, the slot marked ｃ.
        const int k = (menuIndex - 1) / 2;
        if (auto* t = text("ImText1", k)) t->setText(GetGridText(SpdList, row, 5));
        if (auto* b = number("ImNumber1", k)) b->setValue(dao::vbVal(GetGridText(SpdList, row, 6)));
        if (auto* t = text("ImText2", k)) t->setText(GetGridText(SpdList, row, 71));
        if (auto* b = number("ImNumber2", k)) b->setValue(dao::vbVal(GetGridText(SpdList, row, 72)));
        if (auto* t = text("ImText4", k)) t->setText(GetGridText(SpdList, row, 11));
        MarkSelectionSlot(pageKSlotMarks[k], GetGridText(SpdList, row, 5), GetGridText(SpdList, row, 6));
        return;
    }
    // Items 10 and 11 mark the list row only and have no slot fields in the dialog.
    if (menuIndex != 13) return;
    // A previous mark of 公, 基 or nothing equals none of the slot letters, so no fields are
    // emptied.
    for (int k = 0; k < 5; ++k)
        if (previousMark == pageKSlotMarks[k]) {
            for (const char* a : {"ImText1", "ImText2", "ImText4"})
                if (auto* t = text(a, k)) t->setText("");
            for (const char* a : {"ImNumber1", "ImNumber2"})
                if (auto* b = number(a, k)) b->setValue(0.0);
        }
    // The letter is also removed from the dialog's grid. The test for an empty mark matters:
    // without it the first unassigned row would match and lose its colour.
    if (forms::Grid* grid = pageGridOf(dialog, "vaSpread1"))
        for (int r = 1; r <= grid->MaxRows(); ++r)
            if (!previousMark.empty() && grid->GetText(1, r) == previousMark) {
                grid->SetText(1, r, "");
                grid->setRowForeColor(r, 0);
                break;
            }
}

// Moves a slot letter to the grid row of the given case. The old holder is cleared first; in the
// reverse order the new mark would be wiped out again.
void FrmMapDisp::MarkSelectionSlot(const std::string& letter, const std::string& name, const std::string& number) {
    forms::Form* dialog = callerName_ == "KAN_JireiSelect" ? caller_.get() : KELMAR::FindLoadedForm("KAN_JireiSelect");
    forms::Grid* grid = pageGridOf(dialog, "vaSpread1");
    if (!grid) return;
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (grid->GetText(1, r) == letter) {
            grid->SetText(1, r, "");
            grid->setRowForeColor(r, 0);
        }
    // The name must match as text, the number by value, so different spellings of the same number
    // still match. If no row matches, the letter ends up on no row.
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (grid->GetText(2, r) == name && dao::vbVal(grid->GetText(3, r)) == dao::vbVal(number)) {
            grid->SetText(1, r, letter);
            grid->setRowForeColor(r, 0xFF);
            return;
        }
}

// ------------------------------------------------------------------ write-back

bool FrmMapDisp::saveDocumentRow(int r) {
    const std::string& n = callerName_;
    // False means the caller is not one of the document windows. True also covers a row for which
    // nothing was stored, so it does not prove a write.
    if (!isDocumentCaller(n)) return false;
    const std::string layer = GetGridText(SpdList, r, 2);
    const std::string lat = GetGridText(SpdList, r, 26), lon = GetGridText(SpdList, r, 27);
    // One coordinate without the other is no position: nothing is stored, so a sheet's stored
    // value is never replaced by 0.
    if (dao::vbVal(lat) == 0 || dao::vbVal(lon) == 0) return true;
    // A short code for the place of storage: H1 to H5 for a survey sheet, OPT for the worksheet,
    // T, K and S05 codes for the case cards. Its first letter selects the branch further down, and
    // empty means there is nowhere to store.
    std::string target;
    auto pageUse = [&]() -> std::string {
        forms::Grid* spd = pageGridOf(caller_.get(), "Spd");
        return spd ? GetGridText(*spd, spd->ActiveRow(), 4) : std::string();
    };
    const std::string opening = previous_ ? previous_->name() : std::string();
    const bool published = layer == "公示地" || layer == "基準地";
    // The sheet number comes from the caller's name, SO_H3 giving H3, whatever layer the row
    // belongs to.
    if (n.compare(0, 4, "SO_H") == 0) target = "H" + n.substr(4);
    else if (pageIsOneOf(n, {"SO_03", "SO_07"})) {
        const std::string use = pageUse();
        if (layer == "対象地") target = use == "住宅地" ? "H1" : use == "商業地" ? "H2" : use == "工業地" ? "H3" : "";
        else if (layer == "取引事例") target = "T01";
        else if (published)
            target = use == "住宅地" || use == "商業地" ? "K01" : use == "工業地" ? "K02" : use == "大規模" ? "K03"
                     : use == "ゴルフ"                   ? "K04" : "";
    } else if (pageIsOneOf(n, {"SO_17", "SO_21"})) {
        target = layer == "対象地" ? "H4" : layer == "取引事例" ? "T02" : published ? "K03" : "";
    } else if (pageIsOneOf(n, {"SO_34", "SO_37"})) {
        target = layer == "対象地" ? "H5" : layer == "取引事例" ? "T03" : published ? "K04" : "";
    } else if (n == "Qv_SO_S01") {
        if (layer == "対象地") {
            const int kind = SOU_SOUZO::GetSeriesLandKind(pageControlText(caller_.get(), "ImT_S01_1", 2));
            target = kind == 2 ? "H2" : kind == 3 ? "H3" : kind == 4 ? "H4" : "H1";
        } else if (layer == "賃貸事例") target = "S05";
    } else if (pageIsOneOf(n, {"KAN_JireiIchiran", "KAN_JireiSelect"})) {
        // From these two windows the window that opened them decides the target, and it must suit
        // the row's layer. The digit is cut from its name: "SO_H4" gives H4, and character 5 of
        // "SO_T02_1" gives T02.
        if (layer == "対象地" && opening.size() == 5 && opening.compare(0, 4, "SO_H") == 0) target = "H" + opening.substr(4);
        else if (layer == "取引事例" && pageIsOneOf(opening, {"SO_T01_1", "SO_T02_1", "SO_T03_1"})) target = "T0" + opening.substr(5, 1);
        else if (published && pageIsOneOf(opening, {"SO_K01_1", "SO_K02_1", "SO_K03_1", "SO_K04_1"})) target = "K0" + opening.substr(5, 1);
        else if (layer == "賃貸事例") target = "S05";
    } else if (n == "SO_OPT_11") {
        target = "OPT";
    } else if (n == "SO_MENU1" && layer == "対象地") {
        // 全対象地の位置表示: a land's position is kept where its survey sheet keeps it, so that the
        // map, the sheet and the CSV exports find it next time without asking the geocoder again.
        target = surveySheetOfLand(valuationFolder() + "/", GetGridText(SpdList, r, 5));
    }
    // A standard land another program deleted meanwhile is given no sheet row.
    if (layer == "対象地" && (target.empty() ? n == "SO_MENU1" : target[0] == 'H') &&
        SOU_SOUZO::RefuseSaveOfGoneLand(GetGridText(SpdList, r, 5)))
        return true;
    // A row whose layer has no storage place under this caller is passed over as done.
    if (target.empty()) return true;

    // Stores each value under the key with its own number appended as the last part. The key
    // fields are filled by position, so keyFields must name the same parts in the same order as
    // key, plus one more for that number.
    auto writeValues = [&](const std::string& path, const char* table, const std::vector<std::string>& keyFields,
                           std::vector<dao::Variant> key, const std::vector<std::pair<double, std::string>>& values) {
        if (!QvGlobal::FileExists(path)) return false;
        dao::Database* open = writeDatabase(path);
        if (!open) return false;
        dao::Database& db = *open;
        {
            // Both coordinates go in under one commit, so a stored latitude is not left beside a
            // longitude from another position.
            store::Transaction both(db);
            auto rs = db.openTable(table, "IDX1");
            for (const auto& [number, value] : values) {
                // Copied afresh for each value, because the appended number would otherwise pile
                // up in the key.
                std::vector<dao::Variant> seek = key;
                seek.push_back(number);
                rs.Seek("=", seek);
                if (rs.NoMatch()) {
                    rs.AddNew();
                    for (std::size_t i = 0; i < keyFields.size(); ++i) rs[keyFields[i]] = seek[i];
                } else {
                    rs.Edit();
                }
                rs["値"] = dao::vbVal(value);
                rs.Update();
            }
            rs.Close();
            both.commit();
        }
        if (!passDatabases_) KELMAR::CloseDatabase(db);
        return true;
    };
    const std::string folder = valuationFolder() + "/";
    if (target[0] == 'H') {
        // Entry numbers of latitude and longitude in each sheet, indexed by the digit less one: H3
        // takes index 2 and stores under 23 and 24, H4 under 22 and 23, the other sheets under 20
        // and 21.
        static const std::pair<int, int> kPositions[] = {{20, 21}, {20, 21}, {23, 24}, {22, 23}, {20, 21}};
        const auto [la, lo] = kPositions[target[1] - '1'];
        const std::string path = folder + "SO_" + target + ".MDB";
        // A valuation file without the land's sheet database yet gets it, so the position is kept.
        if (n == "SO_MENU1" && !QvGlobal::FileExists(path)) SOU_SOUZO::CreateSurveySheetDatabase(path);
        if (QvGlobal::FileExists(path))
            if (dao::Database* open = writeDatabase(path)) {
                // Through the page store, so a land the sheet does not hold yet gets its head row as
                // well: without it the sheet would not find the land, show the position empty and
                // store 0 over it.
                store::PageValues v;
                v.numbers[{1, double(la)}] = dao::vbVal(lat);
                v.numbers[{1, double(lo)}] = dao::vbVal(lon);
                // The place the user chose on the map.
                store::savePage(*open, GetGridText(SpdList, r, 5), v, store::EntryUpdate{store::EntryUpdate::By::User, {}, {}});
                if (!passDatabases_) KELMAR::CloseDatabase(*open);
            }
    } else if (target == "OPT") {
        // Column 64 of the list holds the worksheet row the entry was read from, which is the row
        // part of the key.
        const int sheetRow = text::wholeNumber<int>(dao::vbVal(GetGridText(SpdList, r, 64))).value_or(0);
        // For worksheet row 12 the two records have the keys 1, 0, 12, 69 for the latitude and 1,
        // 0, 12, 70 for the longitude. The open sheet is touched only if this write succeeds.
        if (writeValues(folder + "SO_OPT_11.MDB", "SS実数テーブル", {"頁番号", "SS番号", "行番号", "列番号"},
                        {1.0, 0.0, static_cast<double>(sheetRow)}, {{69.0, lat}, {70.0, lon}}))
            // Only the two position cells of the open worksheet change: whatever else the user has
            // typed there and not saved yet stays as it is.
            if (forms::Grid* sheet = pageGridOf(caller_.get(), "vaSpread1")) {
                sheet->SetText(69, sheetRow, lat);
                sheet->SetText(70, sheetRow, lon);
            }
    } else {
        // The cards' own targets are the card callers' rule.
        const std::string saved = callerName_;
        // The card is found by characters 3 to 5 of its name, so K02 leads to "SO_K02_1"; S05 has
        // a differently built name and is set beforehand.
        static const char* const kCards[] = {"SO_T01_1", "SO_T02_1", "SO_T03_1", "SO_K01_1", "SO_K02_1", "SO_K03_1", "SO_K04_1"};
        std::string card = target == "S05" ? "Qv_SO_S05" : "";
        for (const char* c : kCards)
            if (target == std::string(c).substr(3, 3)) card = c;
        // SaveRowLatLon runs under the card's name for this one call. n refers to callerName_ and
        // changes with it, so it must not be used for the document caller until the name is
        // restored.
        callerName_ = card;
        try {
            SaveRowLatLon(r);
        } catch (...) {
            // The caller's name is put back before the error travels on; otherwise the window
            // would go on behaving as if a card had opened it.
            callerName_ = saved;
            throw;
        }
        callerName_ = saved;
    }
    return true;
}

}  // namespace maps::ui

namespace maps::ui {

// ID_設定: the settings dialog; after OK (or its close box) the label and line styles go to the page,
// a changed page size reloads the list from page 1, and the map is drawn again.
bool FrmMapDisp::applySettings() {
    // The active row is kept to be selected again after the redraw; 0 stands for no valid row and
    // skips that step.
    const int remembered = SpdList.ActiveRow() >= 1 && SpdList.ActiveRow() <= SpdList.MaxRows() ? SpdList.ActiveRow() : 0;
    MduMap::GetMapScale(WebKokudo);
    // Read before the dialog and the redraw, since the same zoom is restored at the end. An
    // unreadable field gives 0.
    const long zoom = text::wholeNumber<long>(QvGlobal::LeadingNumber(WebKokudo.field("boxZoom"))).value_or(0);
    // A true result from Disp ends the method as a success with no style sent and no redraw.
    if (::frmMapSetting::Disp(*this)) return true;
    const auto label = ::frmMapSetting::GetLabelProperty();
    if (!MduMap::SetLabelProperty(WebKokudo, label.fontName, label.fontSize, label.bold, label.italic, label.strikethrough,
                                  label.underline, label.color) ||
        !MduMap::RefreshProperty(WebKokudo))
        return false;
    const auto line = ::frmMapSetting::GetLineProperty();
    if (!MduMap::SetLineProperty(WebKokudo, line.fontName, line.fontSize, line.bold, line.italic, line.strikethrough,
                                 line.underline, line.color, line.lineColor, line.lineVisible))
        return false;
    int row = remembered;
    // The figure as stored is compared, so a 0 or an empty key reloads from page 1 at 30 rows.
    const int count = QvGlobal::LeadingInt(QvGlobal::ReadIni("ToriJireiSetting", "TORI_COUNT", ::frmMapSetting::SettingsPath()));
    if (count != rowsPerPage_) {
        rowsPerPage_ = count < 1 ? 30 : count;
        // The old page number would mean other rows under the new size: page 3 starts at row 61
        // with 30 per page but at row 101 with 50. For the same reason the remembered row gives
        // way to row 1.
        page_ = 1;
        lblPage.setCaption("1");
        row = 1;
        if (!LoadMapList()) return false;
    }
    if (!fTimerTimer(0)) return false;
    // The distance lines are redrawn only while their tool is switched on. The layer is cleared
    // first, and if that fails nothing is drawn on top of the old lines.
    if (ssToolBars.toolChecked("ID_対象地からの距離計測") &&
        !(MduMap::ClearLayer(WebKokudo, "対象地までの距離") && DrawDistanceLines()))
        return false;
    if (row >= 1 && row <= SpdList.MaxRows()) {
        SpdList.setActiveCell(1, row);
        ShowRowProperties(row);
        // As in ShowListPage, a different level is set first so that restoring the zoom below is a
        // real change.
        if (!MduMap::SetZoom(WebKokudo, zoom == 17 ? 16 : 17)) return false;
        MduMap::SetMapCenter(WebKokudo, GetGridText(SpdList, row, 26), GetGridText(SpdList, row, 27));
    }
    // A zoom of 0 or less means none could be read; the level is then left alone and the call
    // still succeeds.
    return zoom <= 0 || MduMap::SetZoom(WebKokudo, zoom);
}

}  // namespace maps::ui
