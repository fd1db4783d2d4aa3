/*
 * Lays out the grid of check items, runs the checks over the listed lands on the first visit, and
 * moves remarks between that grid and メモテーブル in the registry. Showing a land goes through store,
 * clear and load in that order, and land_ carries the number under which the next store writes
 * what is on the grid. Answers come from table_.answersOf, except that the count after a check run
 * takes those gathered in runAnswers. buildItems has to run before a land is shown, since load and
 * store address the rows it lays out.
 */
#include "print/series/check_sheet_tab.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "print/checks/page_checks.h"
#include "store/registry.h"

namespace print {

namespace {

constexpr forms::Color kAnswerBack = forms::rgb(128, 0, 0);
constexpr forms::Color kAnswerFore = 0xFFFFFF;
constexpr forms::Color kGreyText = forms::rgb(128, 128, 128);

// An empty string counts as blank too, because the search finds no other character in it; a
// full-width space does not.
bool blankNumber(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The registry, opened for a land's remarks: false for a blank number or a registry missing or shut.
bool openRegistryFor(const std::string& number, dao::Database& db) {
    if (blankNumber(number)) return false;
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return false;
    KELMAR::OpenDatabase(db, path);
    return db.isOpen();
}

// Line breaks plus one: "a\nb" gives 2, and an empty text still gives 1.
int lineCount(const char* text) {
    int n = 1;
    for (const char* p = text; *p; ++p)
        if (*p == '\n') ++n;
    return n;
}

}  // namespace

CheckSheetTab::CheckSheetTab(forms::Grid& lands, forms::Grid& items, CheckSheetTable table)
    : lands_(lands), items_(items), table_(std::move(table)) {}

void CheckSheetTab::buildItems(int rows, const std::vector<std::pair<int, const char*>>& headings,
                               double headingHeight, const std::vector<CheckSheetItem>& list) {
    auto& items = items_;
    items.setMaxCols(5);
    items.setMaxRows(rows);
    items.setDisplayRowHeaders(false);
    items.setImeOpen(true);  // remarks are typed in Japanese
    items.SetText(1, 0, "チェック項目");
    items.SetText(2, 0, "　");
    items.SetText(3, 0, "自動チェック欄");
    items.SetText(4, 0, "　");
    items.SetText(5, 0, "備　　考");
    // The questions take what a wider screen adds; the rest fit beside the land list at 1366 pixels.
    items.setColWidth(1, 26);
    items.setColWidth(2, 33);
    items.setColWidth(3, 9);
    items.setColWidth(4, 11);
    items.setColWidth(5, 24);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 5; ++c) items.setCellProp(c, r, forms::CellProp::Lock, 1L);
    for (const auto& [r, text] : headings) {
        items.SetText(1, r, text);
        items.AddCellSpan(1, r, 5, 1);
        if (headingHeight > 0) items.setRowHeight(r, headingHeight);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Items are numbered from 1 but the list starts at 0, so list[0] is item 1 and goes on row
        // rowOf(1).
        const int r = table_.rowOf(static_cast<int>(i) + 1);
        const CheckSheetItem& it = list[i];
        items.SetText(1, r, it.section);
        items.SetText(2, r, it.question);
        items.SetText(3, r, it.yes);
        items.SetText(4, r, it.no);
        items.setCellProp(5, r, forms::CellProp::Lock, 0L);
        // 12.5 per text line: a one-line section beside a three-line question gives 12.5 * 3 =
        // 37.5.
        items.setRowHeight(r, 12.5 * std::max(lineCount(it.section), lineCount(it.question)));
    }
}

void CheckSheetTab::visit(forms::Grid& landList, const CheckLands& checkLands) {
    if (!checkedOnce_) {
        SO_KEISAN::StartCheckRun();
        std::vector<std::string> lands;
        for (int y = 1; y <= landList.MaxRows(); ++y) lands.push_back(landList.GetText(kColNumber, y));
        // The run's result becomes the flag, so a run that returns false is repeated at the next
        // visit. The callback keeps each land's answers as its checks end, for countFailures
        // below.
        checkedOnce_ = checkLands(lands, [this](const std::string& number) {
            if (!blankNumber(number)) runAnswers[number] = table_.answersOf(number);
        });
        auto& list = SO_KEISAN::CheckMessages();
        if (list.SSErr_Mess.MaxRows() > 0) list.Show(true);
    }
    lands_.setFocus();
    show(std::max(1, landList.ActiveRow()), false);
    countFailures();
    // Dropped once counted, so a later countFailures reads current answers through answersOf
    // instead of these.
    runAnswers.clear();
}

void CheckSheetTab::show(int row, bool storeOnly) {
    if (row < 1 || row > lands_.MaxRows()) return;
    // Must come before clear, which empties the very cells store reads the remarks from.
    if (!land_.empty()) store(land_);
    if (storeOnly) return;
    clear();
    // When load finds no such land, land_ stays empty, so the next show does not write the blanked
    // remarks over those of the land shown before.
    land_.clear();
    const std::string number = lands_.GetText(kColNumber, row);
    if (!blankNumber(number)) load(number);
    lands_.setActiveCell(kColSeq, row);
}

void CheckSheetTab::clear() {
    for (int r = 1; r <= items_.MaxRows(); ++r) {
        items_.SetText(5, r, "");
        for (int c = 3; c <= 4; ++c) {
            items_.setCellProp(c, r, forms::CellProp::ForeColor, long(0));
            items_.setCellProp(c, r, forms::CellProp::BackColor, long(0xFFFFFF));
        }
    }
}

void CheckSheetTab::load(const std::string& number) {
    dao::Database db;
    if (!openRegistryFor(number, db)) return;
    bool found = false;
    for (auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {number}); !rs.Eof(); rs.MoveNext())
        found = true;
    if (found) {
        const auto answers = table_.answersOf(number);
        std::map<int, std::string> remarks;
        for (auto rs = db.openRecordset("SELECT 値番号, 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
             !rs.Eof(); rs.MoveNext())
            remarks[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
        for (int n = 1; n <= table_.items; ++n) {
            const int r = table_.rowOf(n);
            const auto it = remarks.find(n);
            items_.SetText(5, r, it == remarks.end() ? std::string() : it->second);
            // Index 0 of the answers goes unused: item n is read at index n.
            const int status = answers[static_cast<std::size_t>(n)];
            auto paint = [&](int col, forms::Color fore, forms::Color back) {
                items_.setCellProp(col, r, forms::CellProp::ForeColor, long(fore));
                items_.setCellProp(col, r, forms::CellProp::BackColor, long(back));
            };
            // Column 3 holds the yes text and column 4 the no text. Status 3 greys both; 0 paints
            // nothing and relies on clear having put the colours back.
            if (status == 1) paint(3, kAnswerFore, kAnswerBack);
            else if (status == 2) paint(4, kAnswerFore, kAnswerBack);
            else if (status == 3) {
                paint(3, kGreyText, 0xFFFFFF);
                paint(4, kGreyText, 0xFFFFFF);
            }
        }
        // Set only for a land with a row in 主テーブル, and from here on the grid's remarks belong to
        // it.
        land_ = number;
    }
    KELMAR::CloseDatabase(db);
}

void CheckSheetTab::store(const std::string& number) {
    // Remarks of a land another program deleted meanwhile would be rows of no land.
    if (SOU_SOUZO::RefuseSaveOfGoneLand(number)) return;
    dao::Database db;
    if (!openRegistryFor(number, db)) return;
    db.beginTrans();
    try {
        auto rs = db.openTable("メモテーブル", "IDX1");
        for (int n = 1; n <= table_.items; ++n) {
            const std::string remark = items_.GetText(5, table_.rowOf(n));
            // The key is land, page 1 and item number, so storing again edits the row already
            // there instead of adding a second one.
            rs.Seek("=", {number, 1.0, double(n)});
            if (rs.NoMatch()) {
                rs.AddNew();
                rs["標準地番号"] = number;
                rs["頁番号"] = 1.0;
                rs["値番号"] = double(n);
            } else {
                rs.Edit();
            }
            // An emptied remark is written as an empty value; its row stays in the table.
            rs["値"] = remark;
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
    } catch (const std::exception&) {
        // Undone before the database is closed, then thrown on: show stops before its clear, and
        // the typed remarks are still on the grid.
        db.rollback();
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

void CheckSheetTab::countFailures() {
    for (int y = 1; y <= lands_.MaxRows(); ++y) {
        const std::string number = lands_.GetText(kColNumber, y);
        if (blankNumber(number)) continue;
        const auto known = runAnswers.find(number);
        const auto answers = known != runAnswers.end() ? known->second : table_.answersOf(number);
        int failures = 0;
        // The count may run past the items shown (26 against 24 by default), so it can include
        // answers with no row on the grid. 26 is also the last index the 27 entries allow.
        for (int n = 1; n <= table_.counted; ++n)
            if (answers[static_cast<std::size_t>(n)] == 2) ++failures;
        lands_.SetText(7, y, std::to_string(failures));
    }
}

}  // namespace print
