/*
 * Fills a grid with the transaction cases that standard lands have adopted, lets rows be marked,
 * and writes the marked rows to a history file. Loading runs per series: lands and issue numbers
 * come from the registry, the filled adoption slots from the series' pages, and browsing details
 * from the case master. The grid is the state shared by all steps: marking sets column 1, the
 * ownership test reads column 11, and the export takes its values back from the cells by fixed
 * column number. A column that moves therefore has to move in the layout, the loading, the marking
 * and the export together. The expected order is layout, load, mark, write.
 */
#include "exchange/pubformat/ui/history_records.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "caselist/adopted_slots.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace exchange::pubformat {

namespace {

std::string wholeText(double v) {
    return text::FixedDecimals(v, 0);
}

// Strips ASCII spaces and tabs at both ends; full-width spaces stay. Text made up of blanks alone
// gives an empty string, and that early return also keeps the second search from finding nothing.
std::string historyTrimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string textOfValue(const dao::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }
// Null, empty and non-numeric values all become 0, so callers cannot tell a missing number from a
// stored zero.
double numberOfValue(const dao::Variant& v) {
    return v.isNull() || v.isEmpty() || !v.isNumeric() ? 0 : v.toDouble();
}

// Any text in column 1 other than empty, "0" or "False" counts as marked, so both "1" and "-1"
// select the row.
bool historyRowMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

// Where a case master keeps a case's browsing record (form and control numbers).
struct BrowsingControls {
    const char* master;
    const char* form;
    // The year, month, day, browser, pref and city numbers are looked up in the table of real
    // values, while logNumber, era and browserName are looked up in the table of texts. A number
    // filed under the wrong group finds no value.
    int logNumber, era, year, month, day, browser, browserName, pref, city;
};

const BrowsingControls kGeneralRecord{"SO_T01.MDB", "SO_T01_1", 91, 90, 66, 67, 68, 70, 89, 64, 65};
const BrowsingControls kLargeFactoryRecord{"SO_T02.MDB", "SO_T02_1", 98, 97, 64, 65, 66, 68, 96, 71, 72};
const BrowsingControls kGolfRecord{"SO_T03.MDB", "SO_T03_1", 93, 92, 53, 54, 55, 57, 91, 60, 61};

// One grid row of the history list.
struct HistoryRow {
    std::string log, issue, land, name;
    double number = 0;
    std::string caseName, caseNumber, browsedOn, browser, browserName, pref, city;
};

// FillBrowsingRecord of one case master: the case's browsing record, read once per case of a load.
class BrowsingRecords {
public:
    // The controls are kept by reference, so they must outlive this object; the namespace
    // constants do. A master that is not found leaves open_ false, and later lookups then leave
    // their rows untouched. A false return from opening is still accepted when the database
    // reports itself open.
    BrowsingRecords(const std::string& folder, const BrowsingControls& c) : c_(c) {
        const std::string path = masters::findFile(masters::joinPath(folder, c.master));
        if (!path.empty()) open_ = KELMAR::OpenDatabase(db_, path) || db_.isOpen();
    }
    ~BrowsingRecords() { KELMAR::CloseDatabase(db_); }

    // Columns 2 and 8 to 14 of the row; nothing when the key is empty or the case is not in the master.
    void FillBrowsingRecord(const std::string& name, double number, HistoryRow& row) {
        // A name or a number alone is enough for a lookup; only when both are blank is the row
        // left as it is.
        if (!open_ || (name.empty() && number == 0)) return;
        const auto key = std::make_pair(name, number);
        auto it = cache_.find(key);
        // Failed reads are cached too, so a case that is absent from the master is queried once
        // however many lands adopted it.
        if (it == cache_.end()) it = cache_.emplace(key, read(name, number)).first;
        if (!it->second.first) return;
        const HistoryRow& r = it->second.second;
        // The fields are copied one by one because issue, land, name and number were set by the
        // caller and are blank in the cached record.
        row.log = r.log;
        row.caseName = r.caseName;
        row.caseNumber = r.caseNumber;
        row.browsedOn = r.browsedOn;
        row.browser = r.browser;
        row.browserName = r.browserName;
        row.pref = r.pref;
        row.city = r.city;
    }

private:
    // The flag is false when the case has no main record or when any query throws. A half-read
    // record is dropped whole, so a row gets all of the browsing fields or none.
    std::pair<bool, HistoryRow> read(const std::string& name, double number) {
        HistoryRow r;
        try {
            auto main = db_.openRecordset("SELECT 事例名, 事例番号 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
            if (main.Eof()) return {false, r};
            r.caseName = historyTrimmed(textOfValue(main[0].value()));
            r.caseNumber = wholeText(numberOfValue(main[1].value()));
            std::map<int, double> numbers;
            std::map<int, std::string> texts;
            // The values are bound by position: key name, key number and form first, then the six
            // control numbers for the IN list. Adding a control needs both another placeholder and
            // another value.
            auto nums = db_.openRecordset(
                "SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 IN (?, ?, ?, ?, ?, ?)",
                {name, number, c_.form, c_.year, c_.month, c_.day, c_.browser, c_.pref, c_.city});
            // Control numbers arrive as doubles and are rounded to integers to serve as map keys.
            // If a control number occurs twice, emplace keeps the first value.
            for (; !nums.Eof(); nums.MoveNext())
                numbers.emplace(static_cast<int>(std::lround(nums[0].value().toDouble())), numberOfValue(nums[1].value()));
            auto txts = db_.openRecordset(
                "SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 IN (?, ?, ?)",
                {name, number, c_.form, c_.logNumber, c_.era, c_.browserName});
            for (; !txts.Eof(); txts.MoveNext())
                texts.emplace(static_cast<int>(std::lround(txts[0].value().toDouble())), historyTrimmed(textOfValue(txts[1].value())));
            // A control without a stored value reads as 0 here and as empty text in the helper
            // below. A case found without a browser number thus shows "0", which OwnBrowsedRow
            // accepts for any appraiser.
            auto N = [&](int c) { const auto i = numbers.find(c); return i == numbers.end() ? 0.0 : i->second; };
            auto T = [&](int c) { const auto i = texts.find(c); return i == texts.end() ? std::string() : i->second; };
            r.log = T(c_.logNumber);
            r.browsedOn = wholeText(BrowsingDateNumber(T(c_.era), N(c_.year), N(c_.month), N(c_.day)));
            r.browser = wholeText(N(c_.browser));
            r.browserName = T(c_.browserName);
            r.pref = wholeText(N(c_.pref));
            r.city = wholeText(N(c_.city));
        } catch (const std::exception&) {
            return {false, HistoryRow{}};
        }
        return {true, r};
    }

    const BrowsingControls& c_;
    dao::Database db_;
    bool open_ = false;
    // Keyed by case name and number; the flag in the value tells a found record from a remembered
    // miss.
    std::map<std::pair<std::string, double>, std::pair<bool, HistoryRow>> cache_;
};

// A page of a series and whether only lands whose leasehold is valued by appraisal read it.
struct SeriesPage {
    const char* file;
    bool leaseholdOnly;
};

struct Series {
    const char* kind;  // the case kind whose adoption slots the pages hold
    const char* classes;  // 宅地区分 of the series' standard lands, for the query text
    // The order of the pages is the order in which the rows of one land appear in the grid.
    std::vector<SeriesPage> pages;
    const BrowsingControls& record;
};

// A land whose leasehold value is 1 lists its SO_03 cases and then its SO_11 cases; with any other
// value SO_11 is skipped.
const Series kGeneralSeries{"取引事例(一般の標準地)", "1, 2, 3", {{"SO_03.MDB", false}, {"SO_11.MDB", true}}, kGeneralRecord};
const Series kLargeFactorySeries{"取引事例(大規模工場用地)", "4", {{"SO_17.MDB", false}, {"SO_26.MDB", true}}, kLargeFactoryRecord};
const Series kGolfSeries{"取引事例(ゴルフ場用地)", "5, 6", {{"SO_33.MDB", false}, {"SO_32.MDB", false}, {"SO_34.MDB", false}}, kGolfRecord};

// An empty folder stays empty, so file names joined to it remain relative instead of starting at
// the root. "data" becomes "data/", while "data/" and "data\" are returned unchanged.
std::string withSeparator(const std::string& folder) {
    return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
}

void appendRows(forms::Grid& grid, const std::vector<HistoryRow>& rows) {
    if (rows.empty()) return;
    // New rows go below the existing ones, which lets several series share the grid. With 5 rows
    // present and 3 to add, the grid grows to 8 and filling starts at row 6.
    const int first = grid.MaxRows() + 1;
    grid.setMaxRows(grid.MaxRows() + static_cast<int>(rows.size()));
    int r = first;
    for (const HistoryRow& h : rows) {
        // Loaded rows start unmarked; a later marking step or the user selects them.
        grid.SetText(1, r, "0");
        grid.SetText(2, r, h.log);
        grid.SetText(3, r, h.issue);
        grid.SetText(4, r, h.land);
        grid.SetText(5, r, h.name);
        grid.SetText(6, r, wholeText(h.number));
        grid.SetText(7, r, "1");
        grid.SetText(8, r, h.caseName);
        grid.SetText(9, r, h.caseNumber);
        grid.SetText(10, r, h.browsedOn);
        grid.SetText(11, r, h.browser);
        grid.SetText(12, r, h.browserName);
        grid.SetText(13, r, h.pref);
        grid.SetText(14, r, h.city);
        ++r;
    }
}

// Gathers everything in memory before touching the grid. Files that are missing or cannot be
// opened are skipped quietly: without the registry or any lands nothing is added, and without one
// page the others still count. The result is 0 on every path, so it is not a row count.
int collectSeries(forms::Grid& grid, const std::string& folderIn, const Series& series) {
    const std::string folder = withSeparator(folderIn);
    const std::string registryPath = masters::findFile(folder + "SO_02.MDB");
    if (registryPath.empty()) return 0;
    struct Land {
        std::string number;
        double leasehold = 0;
    };
    std::vector<Land> lands;
    std::unordered_map<std::string, std::string> issues;
    {
        dao::Database registry;
        if (!KELMAR::OpenDatabase(registry, registryPath) && !registry.isOpen()) return 0;
        try {
            // The class list is joined into the query text because it is a constant of the series,
            // not input. The ORDER BY decides the order of lands in the grid.
            auto rs = registry.openRecordset(std::string("SELECT 標準地番号, 借地権 FROM 主テーブル WHERE 宅地区分 IN (") + series.classes +
                                             ") ORDER BY 整理番号, 標準地番号");
            for (; !rs.Eof(); rs.MoveNext()) lands.push_back({textOfValue(rs[0].value()), numberOfValue(rs[1].value())});
            auto is = registry.openRecordset("SELECT 標準地番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 = 5");
            for (; !is.Eof(); is.MoveNext()) {
                std::string v = textOfValue(is[1].value());
                while (!v.empty() && v.back() == ' ') v.pop_back();
                // The first issue number found for a land wins, since emplace ignores later
                // duplicates.
                issues.emplace(textOfValue(is[0].value()), v);
            }
        } catch (const std::exception&) {
        }
        // Reached after a failed query as well. Lands read before the failure are kept, so trouble
        // with the second query costs the issue numbers but not the rows.
        KELMAR::CloseDatabase(registry);
    }
    if (lands.empty()) return 0;
    // Each page read once for every land: its filled slots, by land, in name and number order.
    std::vector<std::unordered_map<std::string, std::vector<caselist::Adoption>>> byPage(series.pages.size());
    const auto slots = caselist::adoptionPages(series.kind, caselist::ReadsHistory);
    for (std::size_t p = 0; p < series.pages.size(); ++p) {
        // Slot descriptions are matched to pages by the text of the file name. A page without a
        // description is skipped even if its file exists.
        const caselist::AdoptionPage* page = nullptr;
        for (const caselist::AdoptionPage* s : slots)
            if (std::string(s->file) == series.pages[p].file) page = s;
        const std::string path = masters::findFile(folder + series.pages[p].file);
        if (!page || path.empty()) continue;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path) && !db.isOpen()) continue;
        try {
            for (caselist::Adoption& a : caselist::readAdoptions(db, *page)) byPage[p][a.land].push_back(std::move(a));
        } catch (const std::exception&) {
        }
        KELMAR::CloseDatabase(db);
    }
    BrowsingRecords records(folder, series.record);
    std::vector<HistoryRow> rows;
    // Rows follow land order, then page order, then slot order. Duplicates are kept: a case
    // adopted by two lands, or on two pages of one land, gets a row for each, while its browsing
    // record comes from the cache the second time.
    for (const Land& land : lands) {
        for (std::size_t p = 0; p < series.pages.size(); ++p) {
            if (series.pages[p].leaseholdOnly && land.leasehold != 1) continue;
            const auto it = byPage[p].find(land.number);
            if (it == byPage[p].end()) continue;
            for (const caselist::Adoption& a : it->second) {
                HistoryRow row;
                const auto issue = issues.find(land.number);
                row.issue = issue == issues.end() ? std::string() : issue->second;
                row.land = land.number;
                row.name = a.name;
                row.number = a.number;
                // A case without a browsing record still gets its row, with land, issue, name and
                // number filled and the browsing columns empty.
                records.FillBrowsingRecord(a.name, a.number, row);
                rows.push_back(std::move(row));
            }
        }
    }
    appendRows(grid, rows);
    return 0;
}

}  // namespace

// Sets up the columns and drops any rows, so it has to run before loading. The table must hold
// exactly as many entries as the loop visits, in the order used by appendRows.
void LayoutHistoryGrid(forms::Grid& grid) {
    struct Column {
        const char* header;
        // A negative value makes a check box, and a positive one a text cell with that maximum
        // length. The low and high limits are applied to whole-number cells only.
        int maxText;  // 0: a whole number
        double low, high, width;
    };
    static const Column columns[] = {
        {"印", -1, 0, 0, 3},           {"閲覧ログ番号", 40, 0, 0, 15}, {"発行番号", 40, 0, 0, 10},
        {"標準地", 40, 0, 0, 12},       {"管　理", 40, 0, 0, 18},      {"番号", 0, -999999, 999999, 6},
        {"調査区分", 0, -9, 9, 8},      {"事　例", 20, 0, 0, 16},       {"番号", 0, -999999, 999999, 6},
        {"閲覧日", 20, 0, 0, 8},        {"閲覧", 0, -999999, 999999, 6}, {"閲覧者", 20, 0, 0, 10},
        {"都道府県コード", 0, -999, 999, 4}, {"市区町村コード", 0, -999, 999, 4}};
    grid.setMaxCols(14);
    grid.setMaxRows(0);
    grid.setColsFrozen(1);
    grid.setRowHeight(0, 20);
    grid.setOperationMode(2);
    for (int c = 1; c <= 14; ++c) {
        const Column& k = columns[c - 1];
        grid.SetText(c, 0, k.header);
        grid.setColWidth(c, k.width);
        grid.setCol(c);
        // The grid has no rows yet, so the cell settings that follow are made with row -1 rather
        // than on a particular row.
        grid.setRow(-1);
        if (k.maxText < 0) {
            grid.setCellType(forms::CellTypeCheckBox);
            grid.setTypeCheckCenter(true);
        } else if (k.maxText > 0) {
            grid.setCellType(forms::CellTypeEdit);
            grid.setTypeMaxEditLen(k.maxText);
            grid.setTypeHAlign(0);
        } else {
            grid.setCellType(forms::CellTypeInteger);
            grid.setTypeFloatMin(k.low);
            grid.setTypeFloatMax(k.high);
            grid.setTypeHAlign(1);
        }
        grid.setLock(false);
        grid.setForeColor(0);
        // Columns 13 and 14, the prefecture and city codes, are hidden but still filled, because
        // the export reads them from the grid.
        grid.setColHiddenAt(c, c > 12);
    }
}

// The rows are cleared once here because the three collectors only append. Calling a collector
// again without clearing lists its cases twice.
void LoadAdoptedCases(forms::Grid& grid, const std::string& folder) {
    grid.setMaxRows(0);
    CollectGeneralCases(grid, folder);
    CollectLargeFactoryCases(grid, folder);
    CollectGolfCases(grid, folder);
}

int CollectGeneralCases(forms::Grid& grid, const std::string& folder) { return collectSeries(grid, folder, kGeneralSeries); }
int CollectLargeFactoryCases(forms::Grid& grid, const std::string& folder) {
    return collectSeries(grid, folder, kLargeFactorySeries);
}
int CollectGolfCases(forms::Grid& grid, const std::string& folder) { return collectSeries(grid, folder, kGolfSeries); }

// Looks up a single land with the same page and value numbers that the list loading uses for its
// issue column. An empty land, a missing file, a failed query and an absent value all give an
// empty string.
std::string GetIssueNumber(const std::string& folder, const std::string& land) {
    if (land.empty()) return {};
    const std::string path = masters::findFile(withSeparator(folder) + "SO_02.MDB");
    if (path.empty()) return {};
    dao::Database db;
    std::string out;
    if (KELMAR::OpenDatabase(db, path) || db.isOpen()) {
        try {
            auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 5", {land});
            if (!rs.Eof()) out = textOfValue(rs[0].value());
        } catch (const std::exception&) {
        }
    }
    KELMAR::CloseDatabase(db);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

double BrowsingDateNumber(const std::string& era, double year, double month, double day) {
    return EraDateNumber(era, year, month, day);
}

// A browser number of 0 means nobody is recorded, and such a row passes for every appraiser. For
// appraiser 123, rows with 0 or 123 pass and a row with 456 does not.
bool OwnBrowsedRow(const forms::Grid& grid, int row, double appraiser) {
    const double browser = dao::vbVal(grid.GetText(11, row));
    return browser == 0 || browser == appraiser;
}

std::string ViewerRuleMessage(double appraiser, const std::string& appraiserName) {
    return std::string("閲覧者が") + text::PaddedWhole(appraiser, 5) + ":" + appraiserName + " 様以外なので、履歴管理情報の作成は出来ません。";
}

// Overwrites the marks on all rows, including those set by hand. The message appears once after
// the loop, however many rows belong to others, and the count of those rows is returned.
int MarkOwnBrowsedRows(forms::Grid& grid, double appraiser, const std::string& appraiserName) {
    int others = 0;
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        const bool own = OwnBrowsedRow(grid, r, appraiser);
        grid.SetText(1, r, own ? "1" : "0");
        others += own ? 0 : 1;
    }
    if (others > 0) forms::MsgBox(ViewerRuleMessage(appraiser, appraiserName), forms::vbCritical);
    return others;
}

// Differs from MarkOwnBrowsedRows in that rows without a log number are unmarked and not counted
// as another's. With one logged own row, one logged foreign row and one unlogged foreign row, the
// marks become 1, 0, 0 and the result is 1, where the other function would return 2.
int MarkLoggedRows(forms::Grid& grid, double appraiser, const std::string& appraiserName) {
    int others = 0;
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        const bool logged = !grid.GetText(2, r).empty();
        const bool own = OwnBrowsedRow(grid, r, appraiser);
        grid.SetText(1, r, logged && own ? "1" : "0");
        others += logged && !own ? 1 : 0;
    }
    if (others > 0) forms::MsgBox(ViewerRuleMessage(appraiser, appraiserName), forms::vbCritical);
    return others;
}

// Writes the marked rows to a temporary file and renames it to the final name at the end. The run
// must supply a list, while the progress, status and stop callbacks may be unset. Problems come
// back as text in result.failure instead of being shown here.
HistoryResult JIREI_PRF(const std::string& folder, const std::string&, HistoryRun& run) {
    HistoryResult result;
    forms::Grid& list = *run.list;
    if (run.progress) run.progress(0, run.markedCount);
    // Another appraiser's browsing is never reported.
    for (int r = 1; r <= list.MaxRows(); ++r)
        if (historyRowMarked(list, r) && !OwnBrowsedRow(list, r, run.appraiser)) {
            // Checked again because marks can change after the marking functions ran. One foreign
            // row refuses the whole run, before any file is created.
            result.failure = ViewerRuleMessage(run.appraiser, run.appraiserName);
            return result;
        }
    const std::string finalPath = withSeparator(folder) + kHistoryFileName;
    // Under a temporary's name until whole: a run killed meanwhile leaves what the next start removes.
    const std::string beside = shell::createTemporaryFile(finalPath);
    clsPubFmt2025 rec;
    rec.InitClass(2, 3);
    // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
    if (beside.empty() || !rec.FileWriteOpenText(beside, true)) {
        if (!beside.empty()) {
            std::error_code gone;
            // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
            fs::remove(beside, gone);
        }
        result.failure = "履歴管理情報のファイル[" + finalPath + "]を作成できません。";
        if (const std::string why = shell::createRefusal(); !why.empty()) result.failure += "\n" + why;
        return result;
    }
    std::vector<int> written;
    std::string problem;
    int handled = 0;
    for (int r = 1; r <= list.MaxRows(); ++r) {
        // Asked before every row, marked or not, so a stop falls between records and does not cut
        // one in half.
        if (run.stop && run.stop()) {
            result.stopped = true;
            break;
        }
        if (!historyRowMarked(list, r)) continue;
        if (run.status) run.status("ただいま、履歴管理情報を作成中・・");
        rec.ClearData();
        rec.setCOLDATA("[閲覧ログ番号]", list.GetText(2, r));
        rec.setCOLDATA("[発行番号]", list.GetText(3, r));
        rec.setCOLDATA("[標準宅地番号]", list.GetText(4, r));
        rec.setCOLDATA("[整理番号][整理番号1]", list.GetText(5, r));
        // Columns 6, 9 and 10 are passed as numbers and the rest as text. Column 12, the browser's
        // name, is not exported.
        rec.setCOLDATA("[整理番号][整理番号2]", dao::vbVal(list.GetText(6, r)));
        rec.setCOLDATA("[調査区分]", list.GetText(7, r));
        rec.setCOLDATA("[取引事例番号][取引事例番号1]", list.GetText(8, r));
        rec.setCOLDATA("[取引事例番号][取引事例番号2]", dao::vbVal(list.GetText(9, r)));
        rec.setCOLDATA("[閲覧日]", dao::vbVal(list.GetText(10, r)));
        rec.setCOLDATA("[評価員番号]", list.GetText(11, r));
        rec.setCOLDATA("[都道府県コード]", list.GetText(13, r));
        rec.setCOLDATA("[市区町村コード]", list.GetText(14, r));
        if (rec.FileWrite_JireiH23(true) != 0) {
            problem = rec.lastWriteProblem();
            break;
        }
        // Keeps the grid row number, so the caller can tell which rows reached the file.
        written.push_back(r);
        ++handled;
        if (run.progress) run.progress(handled, run.markedCount);
    }
    // The file is closed before it is removed or renamed, and the result of closing counts: output
    // may still fail at that point, so a failed close is treated like a failed write.
    const bool whole = rec.FileCloseText();
    std::error_code ec;
    // A stop leaves the file of an earlier run as it was: the rows written so far never take its place.
    if (result.stopped && shell::isFile(finalPath)) {
        // Without an earlier file, a stopped run goes on below instead: the rows written so far
        // become the final file, and stopped stays set next to their count.
        result.keptEarlier = true;
        // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
        fs::remove(beside, ec);
        return result;
    }
    if (!problem.empty() || !whole) {
        // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
        fs::remove(beside, ec);
        result.failure = "履歴管理情報のファイル[" + finalPath + "]に書き込めませんでした。" + (problem.empty() ? "" : "\r\n" + problem);
        return result;
    }
    // lets go: the run's file takes its work name in the valuation folder, recorded as a work file and delivered by copy
    fs::rename(beside, finalPath, ec);
    // Renaming replaces an existing file of that name. If it fails, the temporary is removed and
    // the earlier file is left in place.
    if (ec) {
        // lets go: the run's file under a temporary's name in the valuation folder, recorded as a work file
        fs::remove(beside, ec);
        result.failure = "履歴管理情報のファイル[" + finalPath + "]を置けませんでした。";
        return result;
    }
    // Recorded only after the rename has succeeded, when the file exists under its final name.
    KELMAR::RecordWorkFile(finalPath);
    // The count has to be taken before the list is moved into the result on the next line.
    result.lines = static_cast<int>(written.size());
    result.rows = std::move(written);
    if (list.MaxRows() >= 1) list.setActiveCell(1, 1);
    return result;
}

}  // namespace exchange::pubformat
