/*
 * Prints the breakdown of regional differentials for the lands marked in a list. LOAD_DATA fills
 * the list from the registry, PRN_MAIN counts the marks and passes printMarked to the print check,
 * and printMarked goes through the marked lands. For each one LoadBreakdown rebuilds a hidden
 * factor grid from the page databases, and PRN_01 copies a run of case blocks from that grid onto
 * template pages. The two share landKind_, seriesKind_ and the grid, so LoadBreakdown must come
 * first for a land. A run can be a rehearsal by the check, so printMarked resets its own counters
 * at the start.
 */
#include "calc/correction/SO_HOSEI_PRN.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "output/print_target.h"
#include "calc/correction/regional_correction.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/report/page.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/you4_store.h"
#include "platform/text/whole_number.h"

namespace {

// Constructing this object ties the dialog to its name; the same name also selects its paper scale
// and printer settings further down.
forms::FormRegistration<SO_HOSEI_PRN> breakdownPrintRegistration("SO_HOSEI_PRN");

// Indexed by column number less one, in step with kListWidths. A new column needs an entry in
// both, and the column constants must agree with the order here.
const char* const kListHeads[] = {" ", " ", "整理番号", "標準地番号", "区分", "取引事例", "公基", "取引事例(5列)"};
const double kListWidths[] = {4, 4, 8, 20, 7, 9, 7, 12};
// Indexed by (first column of the block - 4) / 3: column 4 gives 0, 事例ａ; column 16 gives 4, 事例ｅ;
// column 22 gives 6, 基準地.
const char* const kGroupLabels[] = {"事例ａ", "事例ｂ", "事例ｃ", "事例ｄ", "事例ｅ", "公示地", "基準地"};

std::string kindWord(int kind) {
    static const char* const words[] = {"", "住宅地", "商業地", "工業地", "大工場", "見込地", "ゴルフ"};
    // Index 0 is a blank placeholder so that the kind can be used directly; a kind outside 1 to 6
    // gives an empty cell.
    return kind >= 1 && kind <= 6 ? words[kind] : "";
}

std::string rightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    // Leading blanks are kept; just trailing spaces and tabs go, so that the number read back from
    // the list works as a database key.
    return s;
}

std::string shortest(double v) {
    char buf[64];
    // Ten significant digits without trailing zeros: 12.50 becomes "12.5" and 3 becomes "3". From
    // eleven digits before the point the exponent form appears, for example "1.23456789e+10".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// "0.0": one decimal, half away from zero as the print patterns round.
std::string oneDecimal(double v) { return PRINT_V7::FormatPattern(v, "0.0"); }

// The series page that keeps a land kind's grid and cases, and the page of its 公示/基準 points.
std::string salesPageOf(int kind) { return kind == 4 ? "SO_17" : kind == 5 || kind == 6 ? "SO_34" : "SO_03"; }
std::string pointsPageOf(int kind) { return kind == 4 ? "SO_21" : kind == 5 || kind == 6 ? "SO_37" : "SO_07"; }

// Values of one land on one page of a page database (頁番号 1), by 値番号.
std::map<int, double> numbersOf(dao::Database& db, const std::string& land) {
    // A 値番号 that is no whole number lands under key 0, which no caller asks for, and a null value
    // counts as 0. If a number occurs twice, the later row wins.
    std::map<int, double> out;
    auto rs = db.openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
    for (; !rs.Eof(); rs.MoveNext())
        out[text::wholeNumber<int>(rs["値番号"].toDouble()).value_or(0)] = rs["値"].isNull() ? 0 : rs["値"].toDouble();
    return out;
}
std::map<int, std::string> textsOf(dao::Database& db, const std::string& land) {
    // Same rules as numbersOf, except that a null becomes an empty string.
    std::map<int, std::string> out;
    auto rs = db.openRecordset("SELECT 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {land});
    for (; !rs.Eof(); rs.MoveNext())
        out[text::wholeNumber<int>(rs["値番号"].toDouble()).value_or(0)] = rs["値"].isNull() ? std::string() : rs["値"].toText();
    return out;
}
// The value tables are read only for a land with a row in 主テーブル, so value rows without a head are
// not printed.
bool hasHead(dao::Database& db, const std::string& land) {
    auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {land});
    return !rs.Eof();
}
template <class M>
typename M::mapped_type valueAt(const M& m, int n) {
    // find is used because the map is const and a missing number must not be an error: the caller
    // gets 0 or an empty string.
    auto it = m.find(n);
    return it == m.end() ? typename M::mapped_type() : it->second;
}

}  // namespace

SO_HOSEI_PRN::SO_HOSEI_PRN() : Form("SO_HOSEI_PRN", "地域格差内訳一覧表") {
    setDialog(true);
    auto& t = SSActiveToolBars1;
    t.addTool("ID_印刷設定", "印刷設定");
    t.addTool("ID_印刷", "印刷");
    t.addTool("ID_プレビュー", "プレビュー");
    t.addTool("ID_戻る", "戻る");
    t.addTool("ID_全ON", "全ON");
    t.addTool("ID_全OFF", "全OFF");
    t.addMenu("ID_編集", "編集", {"ID_全ON", "ID_全OFF"});
    t.addBand("メニュー", {"ID_編集"}, true);
    t.addBand("標準", {"ID_印刷設定", "", "ID_印刷", "ID_プレビュー", "", "ID_戻る"});
    t.onCommand = [this](const std::string& id) { TOOL_COMMAND(id); };

    auto& g = vaSpread1;
    g.setMaxCols(kColFiveCases);
    g.setMaxRows(0);
    for (int c = 1; c <= kColFiveCases; ++c) {
        g.SetText(c, 0, kListHeads[c - 1]);
        g.setColWidth(c, kListWidths[c - 1]);
    }
    // Row 0 holds the headings, so a click there is dropped. The two buttons set or clear the
    // three mark columns of their own row.
    g.onButtonClicked = [this](int c, int r, bool) {
        if (r < 1) return;
        if (c == kColOn) markRow(r, "1");
        if (c == kColOff) markRow(r, "0");
    };
    CSCmdBtn1.add(4).setCaption("選択On");
    CSCmdBtn1.add(5).setCaption("選択OFF");
    // The buttons carry the indexes 4 and 5, so anything other than 4 means OFF.
    CSCmdBtn1.onClick([this](int i) { markSelection(i == 4 ? "1" : "0"); });
    Label1.setCaption("[選択ON／選択OFF]：現在選択されている列（複数可）をON／OFFします");
    for (auto* c : {static_cast<forms::Control*>(&CSCmdBtn1[4]), static_cast<forms::Control*>(&CSCmdBtn1[5]),
                    static_cast<forms::Control*>(&Label1), static_cast<forms::Control*>(&vaSpread1)})
        c->setParent(&SSPanel1);
    row({&CSCmdBtn1[4], &CSCmdBtn1[5], &Label1, forms::stretch()}, &SSPanel1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, &SSPanel1, true);
    Text1.setParent(&SSPanel2);
    CSMeter1.setParent(&SSPanel2);
    row({forms::grow(Text1), &CSMeter1}, &SSPanel2);

    // One breakdown grid per series, laid out as its correction window lays out its factor grid.
    for (int k : {1, 2, 3, 4, 6}) {
        // Index 5 is left out on purpose: 宅地見込地 is folded to 6 before a grid is chosen, and
        // BreakdownGrid refuses 5.
        auto& b = vaSpread2.add(k);
        const auto& rows = calc::FactorRowsOf(k);
        b.setMaxCols(calc::kFactorCols);
        // Two rows come before the factors: row 1 holds the case keys, row 2 the totals. The first
        // factor is therefore row 3, which LoadBreakdown and PRN_01 also count on.
        b.setMaxRows(2 + static_cast<int>(rows.size()));
        b.setVisible(false);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = 3 + static_cast<int>(i);
            b.SetText(1, r, rows[i].group);
            if (!rows[i].fixedLabel) continue;
            // The static cell type doubles as a marker. clearGrid and LoadBreakdown test it and
            // leave such a name alone, while the other names in column 2 are replaced by those of
            // the land's format.
            b.setCellProp(2, r, forms::CellProp::CellType, long(forms::CellTypeStaticText));
            b.SetText(2, r, rows[i].item);
        }
    }

    row({&SSActiveToolBars1});
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel1)}, nullptr, true);
    row({forms::grow(SSPanel2)});

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        T_sisan::SetHijunName("");
        setPosition(0, 0);
        setWindowState(2);
    };
}

void SO_HOSEI_PRN::Disp() {
    LOAD_DATA();
    // An empty list has two outcomes: with no registry file the dialog opens empty, with a
    // registry that yields no rows a message is shown and the dialog stays closed.
    if (vaSpread1.MaxRows() == 0 && !QvGlobal::FileExists(SOU_SOUZO::RegistryPath())) {
        // A file without a registry lists nothing; the dialog still opens.
    } else if (vaSpread1.MaxRows() == 0) {
        forms::MsgBox("対象の宅地が存在しません", forms::vbOKOnly);
        return;
    }
    vaSpread1.setActiveCell(1, 1);
    Text1.setCaption("");
    Show(true);
}

void SO_HOSEI_PRN::LOAD_DATA() {
    auto& g = vaSpread1;
    // Emptied before the checks, so that a missing or unopenable registry leaves no rows of an
    // earlier call behind.
    g.setMaxRows(0);
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    auto rs = db.openRecordset("SELECT * FROM 主テーブル ORDER BY 整理番号, 標準地番号");
    for (; !rs.Eof(); rs.MoveNext()) {
        const int r = g.MaxRows() + 1;
        g.setMaxRows(r);
        g.setCellProp(kColOn, r, forms::CellProp::CellType, long(forms::CellTypeButton));
        g.setCellProp(kColOn, r, forms::CellProp::ButtonText, std::string("ON"));
        g.setCellProp(kColOff, r, forms::CellProp::CellType, long(forms::CellTypeButton));
        g.setCellProp(kColOff, r, forms::CellProp::ButtonText, std::string("OFF"));
        g.SetText(kColSeq, r, rs["整理番号"].isNull() ? std::string() : shortest(rs["整理番号"].toDouble()));
        g.SetText(kColNumber, r, rs["標準地番号"].isNull() ? std::string() : rs["標準地番号"].toText());
        g.SetText(kColKind, r, rs["宅地区分"].isNull() ? std::string() : kindWord(text::wholeNumber<int>(rs["宅地区分"].toDouble()).value_or(0)));
        // The number is read back from its cell as the database key when printing, so these
        // columns must not be editable.
        for (int c = kColSeq; c <= kColKind; ++c) g.setCellProp(c, r, forms::CellProp::Lock, 1L);
        for (int c = kColCases; c <= kColFiveCases; ++c) {
            g.setCellProp(c, r, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            // "0" is unmarked. Printing tests the leading number of the cell, so any non-zero
            // value counts as a mark.
            g.SetText(c, r, "0");
        }
    }
    KELMAR::CloseDatabase(db);
    g.setActiveCell(1, 1);
}

void SO_HOSEI_PRN::markRow(int r, const char* value) {
    for (int c = kColCases; c <= kColFiveCases; ++c) vaSpread1.SetText(c, r, value);
}

void SO_HOSEI_PRN::markSelection(const char* value) {
    auto& g = vaSpread1;
    // Without a selection the column of the active cell is used.
    int from = g.ActiveCol(), to = g.ActiveCol();
    if (g.hasSelection()) {
        // A block can be dragged from right to left, so the ends are put in order: from column 7
        // back to 6 gives 6 to 7.
        from = std::min(g.SelBlockCol(), g.SelBlockCol2());
        to = std::max(g.SelBlockCol(), g.SelBlockCol2());
        // A selection of whole rows (column -1) takes every column.
        if (from < 1) from = 1, to = g.MaxCols();
    }
    // The selection decides the columns only; within them the mark is set in every row of the
    // list. The cell type test keeps numbers, names and ON/OFF buttons from being overwritten when
    // the range covers them.
    for (int c = std::max(from, 1); c <= std::min(to, g.MaxCols()); ++c)
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.cellType(c, r) == forms::CellTypeCheckBox) g.SetText(c, r, value);
}

void SO_HOSEI_PRN::TOOL_COMMAND(const std::string& id) {
    if (id == "ID_全ON" || id == "ID_全OFF") {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) markRow(r, id == "ID_全ON" ? "1" : "0");
    } else if (id == "ID_印刷設定") {
        PrinterOpt::ShowFor("SO_HOSEI_PRN");
    } else if (id == "ID_印刷") {
        // A false result ends the command here, so PRN_MAIN(0) is reached only after true. The
        // callback handed over is the preview run, mode 1.
        if (!output::PrinterOrCommands(caption(), [this] { PRN_MAIN(1); }, {})) return;
        PRN_MAIN(0);
    } else if (id == "ID_プレビュー") {
        PRN_MAIN(1);
    } else if (id == "ID_戻る") {
        // The dialog is hidden, not unloaded, but marks do not survive: the next Disp rebuilds the
        // list with "0" in each box.
        Hide();
    }
}

void SO_HOSEI_PRN::PRN_MAIN(int mode) {
    auto& g = vaSpread1;
    // Counts marked boxes, not lands: a land with two forms marked counts as two. The total
    // becomes the range of the progress meter.
    int marks = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = kColCases; c <= kColFiveCases; ++c)
            if (QvGlobal::LeadingNumber(g.GetText(c, r)) != 0) ++marks;
    if (marks == 0) {
        forms::Beep();
        forms::MsgBox("印刷したい様式に印をつけて下さい。", forms::vbExclamation);
        return;
    }
    // What the sheets would print blank comes up before anything goes out.
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { printMarked(mode, marks); });
}

void SO_HOSEI_PRN::printMarked(int mode, int marks) {
    auto& g = vaSpread1;
    // Cleared per run, so the list names the templates of the latest run and does not grow when a
    // rehearsal comes before the real one.
    TemplatesUsed.clear();
    CSMeter1.setRange(0, marks);
    CSMeter1.setValue(0);
    QvGlobal::GetPaperScale("SO_HOSEI_PRN");
    MduPrint_V7::BeginPrintJob(mode, 0);
    int done = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string land = rightTrimmed(g.GetText(kColNumber, r));
        auto marked = [&](int c) { return QvGlobal::LeadingNumber(g.GetText(c, r)) != 0; };
        // Tested before LoadBreakdown, which opens several databases; an unmarked land costs
        // nothing.
        if (!marked(kColCases) && !marked(kColPoints) && !marked(kColFiveCases)) continue;
        MduPrint_V7::SetPrintKey(land);
        // Loaded once per land and shared by up to three forms. PRN_01 only reads the grid, so the
        // forms can follow one another without reloading.
        LoadBreakdown(land);
        const bool golf = landKind_ == 5 || landKind_ == 6;
        for (int c = kColCases; c <= kColFiveCases; ++c) {
            if (!marked(c)) continue;
            Text1.setCaption("ただ今、「" + land + (c == kColPoints ? " 【事例以外】 " : " 【取引事例】 ") + "」印刷中・・・");
            if (c == kColCases) {
                if (golf) {
                    // The golf series has three cases, which fit on one A4 sheet.
                    PRN_01(land, mode, 4, 3, "A4");
                } else {
                    // Five cases do not go on one A4 form here: a to d are printed from column 4
                    // and e on a sheet of its own. Its block starts at 4 + 3 * 4 = 16.
                    PRN_01(land, mode, 4, 4, "A4");
                    PRN_01(land, mode, 16, 1, "A4");
                }
            } else if (c == kColPoints) {
                // The two points occupy the blocks at columns 19 and 22.
                PRN_01(land, mode, 19, 2, "A4");
            } else {
                // On B4 the cases of the series stand side by side, three for golf and five
                // otherwise.
                PRN_01(land, mode, 4, golf ? 3 : 5, "B4");
            }
            CSMeter1.setValue(++done);
            forms::DoEvents();
        }
    }
    if (MduPrint_V7::Rehearsing()) {  // the print check's run
        // A rehearsal ends its job and puts the meter and the text back, so that no finished
        // message appears for pages that were not put out.
        MduPrint_V7::EndPrintJob(mode, 1, 0);
        CSMeter1.setValue(0);
        Text1.setCaption("");
        return;
    }
    Text1.setCaption(MduPrint_V7::FinishedRunText(mode));
    MduPrint_V7::EndPrintJob(mode, 1, 0);
}

forms::Grid* SO_HOSEI_PRN::BreakdownGrid() {
    // Zero, an unfolded 5 and anything above 6 have no grid. Callers test for nullptr, because
    // vaSpread2 must not be indexed with them.
    if (seriesKind_ < 1 || seriesKind_ == 5 || seriesKind_ > 6) return nullptr;
    return &vaSpread2[seriesKind_];
}

void SO_HOSEI_PRN::clearGrid(forms::Grid& g) {
    for (int r = 1; r <= g.MaxRows(); ++r) {
        // Starts at row 1, so the case keys go as well. Up to column kLastCaseCol + 2 means the
        // contents and both differential columns of the last block are included.
        for (int c = 3; c <= calc::kLastCaseCol + 2; ++c) g.SetText(c, r, "");
        if (r > 2 && g.cellType(2, r) != forms::CellTypeStaticText) g.SetText(2, r, "");
    }
}

void SO_HOSEI_PRN::LoadBreakdown(const std::string& land) {
    if (rightTrimmed(land).empty()) return;
    landKind_ = SOU_SOUZO::GetLandKind(land);
    // 5 is folded to 6 for the choice of the grid and the stored SS番号. landKind_ keeps the 5,
    // which the zone of the format and the printed kind name need.
    seriesKind_ = landKind_ == 5 ? 6 : landKind_;
    forms::BusyPointer busy(*this);
    T_sisan::SetHijunName(land);
    forms::Grid* g = BreakdownGrid();
    if (!g) return;
    // Read only after SetHijunName(land), so that the name belongs to this land and not to the one
    // before.
    const std::string tableName = core::openFile().CurrentHijunName;

    // Item names of the land's format.
    const std::string zone = calc::ZoneOfLandKind(landKind_);
    if (!QvGlobal::FileExists(T_sisan::You4Path())) {
        // Without the format file the item names stay blank, but the saved contents are still
        // loaded below.
        clearGrid(*g);
    } else {
        std::optional<T_sisan::You4Format> format;
        try {
            format = T_sisan::ReadYou4Format(T_sisan::You4Path(), zone, tableName);
        } catch (...) {
            // A format that cannot be read is treated like one that does not exist: a beep, and
            // the print goes on without its item names.
            format.reset();
        }
        // Cleared before the format is tested, so that a failure cannot leave the previous land's
        // values under this land's number.
        clearGrid(*g);
        if (!format) {
            forms::Beep();
        } else {
            // The shorter of format and grid sets the end: a format with more rows than the grid
            // is cut off. Row numbers absent from the format are skipped.
            const int last = std::min(format->rowCount, g->MaxRows());
            for (int i = 3; i <= last; ++i) {
                auto it = format->rows.find(i);
                if (it == format->rows.end()) continue;
                g->SetText(calc::kTableItemCol, i, it->second.compareItem);
                g->SetText(calc::kMethodCol, i, it->second.compareMethod);
                if (g->cellType(2, i) != forms::CellTypeStaticText) g->SetText(2, i, it->second.itemName);
            }
        }
    }

    // Case keys (row 1) and the saved cells (rows 2 on) of the series' page, the points' keys: into
    // the grid just cleared.
    const bool golf = seriesKind_ == 6;
    const std::string salesPath = SOU_SOUZO::PageDatabasePath(salesPageOf(landKind_));
    dao::Database db;
    if (QvGlobal::FileExists(salesPath) && KELMAR::OpenDatabase(db, salesPath)) {
        if (hasHead(db, land)) {
            const auto texts = textsOf(db, land);
            const auto numbers = numbersOf(db, land);
            for (int k = 0; k < (golf ? 3 : 5); ++k) {
                // For the second case, k = 1, the block starts at column 7, its key is text 4 and
                // its number is value 13, or value 12 in the golf series, where a case takes 11
                // numbers instead of 12.
                const int c = 3 * k + 4;
                g->SetText(c, 1, valueAt(texts, 3 * k + 1));
                g->SetText(c + 1, 1, shortest(valueAt(numbers, (golf ? 11 : 12) * k + 1)));
            }
            // Stored under the folded kind, so a 宅地見込地 is looked up with SS番号 6.
            const std::vector<dao::Variant> key = {land, double(seriesKind_)};
            auto numeric = db.openRecordset(
                "SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ?", key);
            for (; !numeric.Eof(); numeric.MoveNext()) {
                const int r = text::wholeNumber<int>(numeric["行番号"].toDouble()).value_or(0), c = text::wholeNumber<int>(numeric["列番号"].toDouble()).value_or(0);
                const double v = numeric["値"].isNull() ? 0 : numeric["値"].toDouble();
                // Row 1 is shut out because the keys written above must stay. A row or column
                // number that is not whole has become 0 and falls out here too.
                if (r < 2 || r > g->MaxRows() || c < 3 || c > calc::kLastCaseCol + 2) continue;
                // IsNumericCell decides which of the two tables owns a cell; a value in the other
                // table is ignored. A stored 0 leaves the cell blank.
                if (calc::RegionalCorrection::IsNumericCell(c, r) && v != 0) g->SetText(c, r, shortest(v));
            }
            auto text = db.openRecordset(
                "SELECT 行番号, 列番号, 値 FROM SS文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ?", key);
            for (; !text.Eof(); text.MoveNext()) {
                const int r = text::wholeNumber<int>(text["行番号"].toDouble()).value_or(0), c = text::wholeNumber<int>(text["列番号"].toDouble()).value_or(0);
                if (r < 2 || r > g->MaxRows() || c < 3 || c > calc::kLastCaseCol + 2) continue;
                // The reverse test of the numeric loop, so the two loops do not write to the same
                // cell and their order does not matter.
                if (!calc::RegionalCorrection::IsNumericCell(c, r)) g->SetText(c, r, text["値"].isNull() ? std::string() : text["値"].toText());
            }
        }
        KELMAR::CloseDatabase(db);
    }
    const std::string pointsPath = SOU_SOUZO::PageDatabasePath(pointsPageOf(landKind_));
    // The same database object is used again, which is why the sales page is closed before this
    // point.
    if (QvGlobal::FileExists(pointsPath) && KELMAR::OpenDatabase(db, pointsPath)) {
        if (hasHead(db, land)) {
            const auto texts = textsOf(db, land);
            const auto numbers = numbersOf(db, land);
            g->SetText(19, 1, valueAt(texts, 1));
            g->SetText(20, 1, shortest(valueAt(numbers, 1)));
            // The second point's key and number are text 19 and value 26 of the page; the first
            // point has 1 and 1.
            g->SetText(22, 1, valueAt(texts, 19));
            g->SetText(23, 1, shortest(valueAt(numbers, 26)));
        }
        KELMAR::CloseDatabase(db);
    }
}

// Adds a unit to a distance in metres: "850" becomes "850ｍ", "1000" becomes "1㎞" and "1200"
// becomes "1.2㎞". Text that is not wholly a number comes back unchanged, with its blanks.
std::string SO_HOSEI_PRN::prn_kyori2(const std::string& value) {
    if (value.empty()) return value;
    std::string s = value;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    std::size_t lead = s.find_first_not_of(' ');
    if (lead == std::string::npos) return value;
    s = s.substr(lead);
    char* end = nullptr;
    const double n = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "500m",
    // means the text is no plain number. It also accepts words such as "inf", which isfinite
    // rejects.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(n)) return value;
    return n < 1000 ? shortest(n) + "ｍ" : shortest(n / 1000) + "㎞";
}

std::string SO_HOSEI_PRN::ContentText(const std::string& item, const std::string& value) {
    if (item == "道路幅員") return value.empty() ? value : value + "ｍ";
    // Matched on a part of the name, so that variants such as 都心への距離 and 最寄り駅の接近性 are covered
    // without a list.
    if (item.find("距離") != std::string::npos || item.find("接近性") != std::string::npos) return prn_kyori2(value);
    if (item.find("建蔽率") != std::string::npos || item.find("容積率") != std::string::npos)
        return value.empty() ? value : value + "％";
    // Other items print as stored. In the branches above an empty value stays empty, so no unit
    // stands alone on the sheet.
    return value;
}

// Prints count blocks of the loaded grid, beginning at firstColumn, over as many pages as the rows
// need. It relies on landKind_ and the grid left by LoadBreakdown for the same land, and gives up
// silently when the registry or the grid is missing.
void SO_HOSEI_PRN::PRN_01(const std::string& land, int mode, int firstColumn, int count, const std::string& paper) {
    const std::string registry = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(registry)) return;
    forms::Grid* g = BreakdownGrid();
    if (!g || landKind_ < 1 || landKind_ > 6) return;
    const std::string series = seriesKind_ == 6 ? "06" : "0" + std::to_string(seriesKind_);
    auto templateOf = [&](int pass) {
        // Pass 1 takes the "-1" template and later passes "-2". The first B4 page of kind 3 is
        // \SO_HOSEI_03-1-B4.crf, a continuation page in A4 \SO_HOSEI_03-2.crf.
        return MduPrint_V7::TemplatePath("\\SO_HOSEI_" + series + "-" + (pass == 1 ? "1" : "2") + (paper == "B4" ? "-B4" : "") +
                                         ".crf");
    };

    // The header, from the registry.
    store::LoadedPage head;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, registry)) return;
        head = store::loadPage(db, land);
        KELMAR::CloseDatabase(db);
    }
    const auto& v = head.values;
    std::string address = v.text({1, 1});
    address = MduMap::AddMissingAddressPart(v.text({1, 10}), address, "");
    const std::string residence = v.text({1, 2});
    std::string pattern = "###,###,##0.00";
    // An area that was not stored prints as blank, whereas a stored 0 goes through the pattern.
    const std::string area = v.numbers.count({1, 1}) ? PRINT_V7::FormatNumber(v.number({1, 1}), pattern) : std::string();
    const std::string sequence = head.sequenceNumber ? shortest(*head.sequenceNumber) : std::string();

    const int last = g->MaxRows();
    // The grid row is kept outside the page loop, so a continuation page resumes where the last
    // one stopped. It begins at 3 because rows 1 and 2 go into single fields and not into the
    // list.
    int k = 3;
    for (int pass = 1; k <= last; ++pass) {
        const std::string path = templateOf(pass);
        // Tested per pass: if the continuation template is missing, printing of this form stops
        // after the pages already ended.
        if (!QvGlobal::FileExists(path)) return;
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, path, mode, bx, by, 0, 0, true, false, paper == "B4" ? "A4" : "", 0, 0);
        // Only the file name is kept. A path without a separator gives npos, and npos + 1 is 0, so
        // the whole text is taken.
        TemplatesUsed.push_back(path.substr(path.find_last_of("/\\") + 1));
        MduPrint_V7::SetPageFont(page, 300, 300);
        MduPrint_V7::SetItemText(page, "宅地区分", SOU_SOUZO::LandKindName(landKind_));
        MduPrint_V7::SetItemText(page, "整理番号", sequence);
        MduPrint_V7::SetItemText(page, "標準地番号", head.found ? head.standardLandNumber : land);
        MduPrint_V7::SetItemText(page, "所在", address);
        // 60 bytes are 30 full-width characters in Shift_JIS. A longer text gets a smaller
        // character size, set before the text itself is written.
        if (QvGlobal::SjisByteLength(residence) > 60) {
            auto item = MduPrint_V7::CrObjects(page, "住居");
            item.ZenFontHeight(260);
            item.ZenFontWidth(130);
        }
        MduPrint_V7::SetItemText(page, "住居", residence);
        MduPrint_V7::SetItemText(page, "所有", v.text({1, 3}));
        MduPrint_V7::SetItemText(page, "地積", area);
        for (int j = 2; j <= count + 1; ++j) {
            // Field 1 of a line belongs to the standard land, so the blocks start at field 2. With
            // firstColumn 19, j = 2 gives column 19 and j = 3 gives column 22.
            const int c = firstColumn + 3 * (j - 2);
            const std::string n = std::to_string(j);
            MduPrint_V7::SetItemText(page, "番号" + n, kGroupLabels[(c - 4) / 3]);
            std::string key = g->GetText(c, 1);
            // The number is appended after a hyphen, key "A" and number 3 giving "A-3". A missing
            // number was loaded as "0" and is left off.
            if (const double number = QvGlobal::LeadingNumber(g->GetText(c + 1, 1)); number != 0) key += "-" + shortest(number);
            MduPrint_V7::SetItemText(page, "管理番号" + n, key);
        }
        // Every page, not only the first, ends when its list is full: a grid longer than two pages
        // goes on over further continuation pages.
        const int lines = MduPrint_V7::ListLineCount(page, "内容" + std::to_string(count + 1));
        for (int line = 0; k <= last; ++k, ++line) {
            const std::string item = g->GetText(2, k);
            MduPrint_V7::SetListLine(page, "項目", line, item);
            MduPrint_V7::SetListLine(page, "内容1", line, ContentText(item, g->GetText(3, k)));
            const bool subtotal = item == calc::kSubtotalName;
            for (int j = 2; j <= count + 1; ++j) {
                const int c = firstColumn + 3 * (j - 2);
                const std::string n = std::to_string(j);
                MduPrint_V7::SetListLine(page, "内容" + n, line, ContentText(item, g->GetText(c, k)));
                for (int d = 1; d <= 2; ++d) {
                    const double value = QvGlobal::LeadingNumber(g->GetText(c + d, k));
                    // A zero differential prints as blank to keep the list readable, but a
                    // subtotal row shows it as "0.0". d = 1 is the column after the contents, d =
                    // 2 the one after that.
                    MduPrint_V7::SetListLine(page, (d == 1 ? "格差" : "比準格差") + n, line,
                                             value == 0 && !subtotal ? std::string() : oneDecimal(value));
                }
            }
            // The totals of row 2 are written only on the page that holds the last factor row;
            // earlier pages leave these fields alone.
            if (k == last) {
                for (int j = 2; j <= count + 1; ++j) {
                    const int c = firstColumn + 3 * (j - 2);
                    const std::string n = std::to_string(j);
                    const double check = QvGlobal::LeadingNumber(g->GetText(c, 2));
                    const double total = QvGlobal::LeadingNumber(g->GetText(c + 1, 2));
                    const double ratio = QvGlobal::LeadingNumber(g->GetText(c + 2, 2));
                    // A non-zero check value puts a slash in place of the total. Otherwise the
                    // total is printed with one decimal, and when its leading number is 0 the
                    // cell's own text is taken, blank or not.
                    MduPrint_V7::SetItemText(page, "地域格差" + n,
                                             check != 0 ? "／" : total != 0 ? oneDecimal(total) : g->GetText(c + 1, 2));
                    MduPrint_V7::SetItemText(page, "地域比準格差" + n, ratio != 0 ? oneDecimal(ratio) : g->GetText(c + 2, 2));
                }
            }
            if (line + 1 == lines) {
                // break skips the loop's own ++k, so the row is advanced here; without it the last
                // line of a page would be printed again at the top of the next. If that was the
                // last row, k passes last and no empty page follows.
                ++k;
                break;
            }
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, mode);
    }
}
