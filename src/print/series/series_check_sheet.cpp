// The page-number tab (numbered with every load of the land list, recalculated, cleared, saved to and
// loaded from the file's SO_Page.MDB) and the check-sheet tab over print::CheckSheetTab (the answers of
// the land shown, a remark per check item kept as SO_02 メモ(1, n), the "no" count of every land).
#include <algorithm>
#include <map>
#include <vector>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "print/checks/page_checks.h"
#include "print/series/series_report_screen.h"
#include "print/series/page_number_commands.h"
#include "store/registry.h"

namespace print {

namespace {

// The item keeps a pointer to the control, so the control must outlive the layout built from it.
forms::LayoutItem checkLayoutOf(forms::Control& c) {
    forms::LayoutItem item;
    item.control = &c;
    return item;
}

// One source for the whole program, created on first use. It is returned by reference so that
// SetPageStatusSource can replace it for all screens at once.
SeriesReportScreen::PageStatusSource& statusSource() {
    static SeriesReportScreen::PageStatusSource source;
    return source;
}

}  // namespace

void SeriesReportScreen::SetPageStatusSource(PageStatusSource source) { statusSource() = std::move(source); }

// An empty source falls back to PageStatusOf. The answer for check item n is at index n, so item
// numbers must stay within 0 to 26.
std::array<std::int16_t, 27> SeriesReportScreen::PageStatus(const std::string& number) {
    return statusSource() ? statusSource()(number) : PageStatusOf(number);
}

void SeriesReportScreen::buildPageNumberTab() {
    auto& g = vaSpread2;
    g.setVisible(true);
    // Six fixed columns come first and the page columns start at 7: with three number columns the
    // grid has nine, and entry i stands in column 7 + i.
    g.setMaxCols(6 + static_cast<int>(config_.numberColumns.size()));
    g.setDisplayRowHeaders(false);
    const char* heads[] = {"", "", "", "整理番号", "標　準　地　番　号", "区分", "評価"};
    for (int c = 1; c <= 6; ++c) g.SetText(c, 0, heads[c]);
    // The heading of a page column is the form name its numbers are stored under.
    for (std::size_t i = 0; i < config_.numberColumns.size(); ++i) {
        g.SetText(7 + static_cast<int>(i), 0, config_.numberColumns[i]);
        g.setColWidth(7 + static_cast<int>(i), config_.pageColumnWidth);
    }
    // The two columns without headings stay in the grid though hidden, which keeps 整理番号 at column
    // 3 and the land number at column 4.
    g.setColHiddenAt(1, true);
    g.setColHiddenAt(2, true);
    g.setColWidth(3, 6);
    g.setColWidth(4, 16);
    g.setColWidth(5, 7);
    g.setColWidth(6, 4);
    g.setImeOpen(false);

    auto& p1 = SSPanel1[1];
    Frame1.add(5).setCaption("ページ番号");
    Frame1[5].setParent(&p1);
    Check1.add(0).setCaption("保存した頁番号を常に表示する");
    Check1[0].setParent(&Frame1[5]);
    // The list order gives the place on the line, and the number is the index in the control
    // array, so the numbers need not ascend.
    const std::pair<int, const char*> buttons[] = {{8, "保存"}, {9, "呼出"}, {10, "クリア"}, {0, "行単位番号計算"}, {11, "連番計算"}};
    std::vector<forms::LayoutItem> line{checkLayoutOf(Check1[0])};
    for (const auto& [i, caption] : buttons) {
        CSCmdBtn1.add(i).setCaption(caption);
        CSCmdBtn1[i].setSize(1500, 380);
        CSCmdBtn1[i].setParent(&Frame1[5]);
        line.push_back(checkLayoutOf(CSCmdBtn1[i]));
    }
    row(line, &Frame1[5]);
    row({&Frame1[5], forms::stretch()}, &p1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread2)}, &p1, true);
}

void SeriesReportScreen::PageNumberButton(int index) {
    // The land-list column of each configured page, in configuration order. The command gets these
    // with both grids and a callback that reloads the list through this screen.
    std::vector<int> marks;
    for (const auto& p : config_.pages) marks.push_back(p.col);
    RunPageNumberCommand(index, {vaSpread1, vaSpread2, Check1[0], kColNumber, marks, config_.publicCardQuestion, config_.lineBreak,
                                 [this](bool cards, bool running) { LOAD_SO_02(cards, running); }});
}

// Turns a check item's number into its grid row by moving it down one row per heading at or above
// it. With headings at rows 1 and 5, item 3 lands on row 4, and item 4 moves to 5 and then to 6.
int SeriesReportScreen::CheckItemRow(int n) const {
    int r = n;
    // The row already moved is what meets the next heading, so the headings must be in ascending
    // order of row.
    for (const auto& [heading, text] : config_.checkHeadings)
        if (r >= heading) ++r;
    return r;
}

void SeriesReportScreen::buildCheckSheet() {
    auto& lands = vaSpread3;
    lands.setVisible(true);
    lands.setMaxCols(7);
    lands.setDisplayRowHeaders(false);
    const bool kind = config_.checkListKindColumn;
    const char* heads[] = {"", kind ? "印" : "", kind ? "印" : "", "整理番号", "標　準　地　番　号", kind ? "区分" : "", "評価", "不正数"};
    for (int c = 1; c <= 7; ++c) lands.SetText(c, 0, heads[c]);
    if (!kind) {
        lands.setColWidth(1, 0);
        lands.setColWidth(2, 0);
    }
    lands.setColHiddenAt(1, true);
    lands.setColHiddenAt(2, true);
    if (!kind) lands.setColHiddenAt(5, true);
    lands.setColWidth(3, 6);
    lands.setColWidth(4, 14);
    if (kind) lands.setColWidth(5, 6);
    lands.setColWidth(6, 4);
    lands.setColWidth(7, 5);
    // Moving sideways within a land keeps its sheet. Row 0 is the heading and is not a land, so it
    // loads nothing.
    lands.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow != row && newRow >= 1) ShowCheckSheetOf(newRow, false);
    };

    vaSpread4.setParent(&SSPanel1[2]);
    // CheckItemRow counts the same checkHeadings that are laid out here; a different list in
    // either place would put the length limits on the wrong rows.
    checkSheet_.buildItems(config_.checkRows, config_.checkHeadings, config_.checkHeadingHeight, config_.checks);
    // A remark takes what its box of the check list prints, and the screen refuses more.
    for (const CheckListSheet& sheet : config_.checkSheets)
        for (int n = sheet.first; n <= sheet.last; ++n)
            if (const int chars = MduPrint_V7::ScreenChars({{std::string(sheet.templateName) + ".crf", "Biko" + std::to_string(n)}}))
                vaSpread4.setCellProp(5, CheckItemRow(n), forms::CellProp::MaxEditLen, 2L * chars);
    row(std::vector<forms::LayoutItem>{checkLayoutOf(vaSpread3), forms::grow(vaSpread4)}, &SSPanel1[2], true);
}

void SeriesReportScreen::SSCommand1_Click(int index) {
    // The sheet goes back to the first land on a click of any tab, before the tab changes. The
    // visit to the check lands below is made for tab 2 alone.
    ShowCheckSheetOf(1, true);
    selectTab(index);
    ArrangeControls();
    if (index != 2) return;
    checkSheet_.visit(vaSpread1, [this](const std::vector<std::string>& lands, const auto& afterLand) {
        return config_.checkLands(this, lands, afterLand);
    });
}

// Answers the number of pages added: 0 for workbook output, a missing or unopened file, or a land
// the file does not hold.
int SeriesReportScreen::printCheckList(const std::vector<CheckListSheet>& sheets, const std::string& number, int duplex) {
    if (ExcelFlag) return 0;
    const std::string path = SOU_SOUZO::RegistryPath();
    // The current path is set before the file is tested, so it changes even when nothing is
    // printed.
    core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) return 0;
    std::map<int, std::string> remarks;
    bool found = false;
    {
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return 0;
        for (auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {number}); !rs.Eof(); rs.MoveNext())
            found = true;
        // The remarks are the memos of page 1, keyed by value number, which is the check item's
        // number. For an unknown land the loop body is not entered.
        for (auto rs = db.openRecordset("SELECT 値番号, 値 FROM メモテーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
             found && !rs.Eof(); rs.MoveNext())
            remarks[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
        KELMAR::CloseDatabase(db);
    }
    if (!found) return 0;
    const auto answers = PageStatus(number);
    int pages = 0;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        // When a later sheet fails to open, the pages already ended still count.
        if (!openPage(sheets[s].templateName, "", duplex)) return pages;
        // The land number is put on the first sheet alone.
        if (s == 0) put("ヘッダ標準地番号", number);
        for (int n = sheets[s].first; n <= sheets[s].last; ++n) {
            const std::string k = std::to_string(n);
            const int status = answers[static_cast<std::size_t>(n)];
            if (status == 1) visible("Yes" + k, true);
            else if (status == 2) visible("No" + k, true);
            else if (status == 3 && s > 0) {
                // Status 3 is struck out with two lines from the second sheet on; on the first
                // sheet such an item shows no mark.
                visible("Line" + k + "-1", true);
                visible("Line" + k + "-2", true);
            }
            const auto it = remarks.find(n);
            // An item without a remark still gets its box put, with an empty text.
            put("Biko" + k, it == remarks.end() ? std::string() : it->second);
        }
        pages += endPage(number);
    }
    return pages;
}

}  // namespace print
