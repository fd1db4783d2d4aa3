/*
 * Fills a grid with one row per record of 直接法１ in Qv_SO_S01.MDB, lays the values saved in
 * SO_TOOL_02.MDB over it, derives four ratio and unit-price columns and prints the ticked rows on
 * the Tool-02.crf template. The first activation runs loadRows, which sorts on a few key columns
 * before reading the rest, then applySaved, which ends in KEISAN and markKinds for the same rows.
 * The grid itself holds the working data: later steps read their input back from its cells, and
 * columns 32 and 33 are the record key that ties a row to both databases. Closing the list saves
 * it, but not before a load has run to its end. Printing runs the same page loop twice, first as a
 * check and then for real.
 */
#include "print/income/SO_TOOL_02.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "output/print_target.h"
#include "cases/flat_store.h"
#include "cases/ui/income_cards.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "platform/text/whole_number.h"

namespace {
namespace tool02 {

// Where the numbers of a row come from: (table 2 直接法２ / 3 直接法３, 頁番号, 値番号) by column.
struct Source {
    int col, table, page, value;
};
// Columns not listed here are filled elsewhere: 3, 10, 13, 32 and 33 come from 直接法１ itself, 17,
// 22, 29 and 31 from KEISAN, 30 is the expected price, 2 the use word and 1 the tick. For example
// {28, 2, 6, 10} puts value 10 of page 6 of 直接法２ into column 28.
constexpr Source kSources[] = {{4, 2, 1, 4},   {5, 2, 1, 5},   {6, 3, 1, 3},   {7, 2, 1, 17},  {8, 2, 1, 13},
                               {9, 2, 3, 809}, {11, 2, 1, 8},  {12, 2, 1, 9},  {14, 2, 1, 10}, {15, 2, 1, 11},
                               {16, 2, 1, 16}, {18, 2, 1, 22}, {19, 2, 3, 11}, {20, 2, 5, 22}, {21, 2, 2, 43},
                               {23, 2, 5, 24}, {24, 2, 4, 0},  {25, 2, 4, 4},  {26, 2, 4, 8},  {27, 2, 6, 9},
                               {28, 2, 6, 10}, {34, 2, 1, 3}};
// The empty first entry makes the index equal to the grid column, so kHeaders[28] heads column 28.
// A new column has to be added here and in kCols, and the column numbers used in kSources, KEISAN
// and PRN_1 have to follow.
const char* const kHeaders[SO_TOOL_02::kCols + 1] = {
    "", "印", "用途記号", "標準地番号", "区分", "番号", "評価員番号", "地積(㎡)", "延床面積(㎡)", "有効面積(㎡)",
    "現実 構造", "Ｆ", "Ｂ", "想定建物構造", "Ｆ", "Ｂ", "基準容積率", "容積充足率", "ﾚﾝﾀﾌﾞﾙ比", "総収益 (円)",
    "総費用 (円)", "基準階支払賃料", "平均実質賃料", "経費率", "基本利率", "賃料変動率", "建物初期投資額",
    "収益価格(円)", "収益価格  (円/㎡)", "容積1%当たり収益価格", "鑑定見込価格", "対見込価格割合", "管　　理", "番号",
    "市区町村"};
// Options: the word of column 2, the word the income check takes, the heading printed.
struct Kind {
    const char* caption;
    // Compared with the text of column 2, so it has to match the words landKindWords writes
    // character for character, half-width kana included.
    const char* word;
    const char* checkWord;
    const char* heading;
};
// The order is part of the stored data: the index is the option button's, and the header record
// keeps index + 1 as 区分. 商業地 has index 1 and is stored as 2.
constexpr Kind kBreakdownKinds[] = {{"住宅地", "住宅", "住宅", "（住宅地）"},
                           {"商業地", "商業", "商業", "（商業地）"},
                           {"工業地", "工業", "工業", "（工業地）"},
                           {"大規模", "大工", "大規模", "（大規模工場地）"},
                           {"ｺﾞﾙﾌ", "ｺﾞﾙﾌ", "ゴルフ場", "（ゴルフ場）"}};

// Takes off trailing blanks and tabs; a full-width space stays. Key names go through it before
// they are compared, so both sides of a comparison need it.
std::string trimmedRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 gives "0.3", and a whole
// number gets no decimal point. The text also serves as part of the row key in loadRows, so both
// sides of that lookup have to use this function.
std::string numberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The first n characters of a UTF-8 text (the stored width counts characters).
std::string firstChars(const std::string& s, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes the character takes, so a cut never falls inside a
        // whole character: the first 2 characters of "住宅地" are 6 bytes.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    // A sequence broken off at the end of the text can carry i past the end; the minimum brings it
    // back.
    return s.substr(0, std::min(i, s.size()));
}

std::string summaryPath() { return store::valuationFilePath("SO_TOOL_02.MDB"); }

void makeSortIndexes();

}  // namespace tool02
}  // namespace

using namespace tool02;

// Builds the controls and hooks up the handlers. No rows are read here: onLoad prepares the title
// and the summary file, onActivate reads the list, and onUnload saves it.
SO_TOOL_02::SO_TOOL_02() : Form("SO_TOOL_02", "収益価格算定内訳一覧表") {
    setSize(15000, 9800);
    auto& tb = SSActiveToolBars1;
    static const std::pair<const char*, const char*> kTools[] = {
        {"ID_戻る", "戻る"},           {"ID_全印On", "全印On"},   {"ID_採用On", "採用On"},
        {"ID_全印Off", "全印Off"},     {"ID_印刷開始", "印刷開始"}, {"ID_プレビュー", "プレビュー"},
        {"ID_PDF出力", "PDF出力"},     {"ID_収益チェック", "収益チェック"}, {"ID_印刷設定", "印刷設定"}};
    std::vector<std::string> ids;
    for (const auto& [id, caption] : kTools) {
        tb.addTool(id, caption);
        // The printer settings are reached through the menu alone, so their tool is left out of
        // the button band.
        if (std::string(id) != "ID_印刷設定") ids.push_back(id);
    }
    tb.addBand("main", ids);
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_印刷設定", "ID_印刷開始", "ID_プレビュー", "ID_PDF出力", "ID_戻る"});
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };
    ImText2.add(0).setSize(9000, 600);
    ImText2[0].setLocked(true);
    ImNumber1.add(0).setFormat("0");
    ImNumber1[0].setSize(700, 300);
    ImText1.add(0).setSize(2400, 300);
    ImText1.add(1).setSize(2400, 300);
    Frame1.setCaption("印刷区分");
    // The buttons are added in the order of kBreakdownKinds, which lets chosenOption's result
    // index that table directly.
    for (int i = 0; i < 5; ++i) {
        SSOption1.add(i).setCaption(kBreakdownKinds[i].caption);
        SSOption1[i].setParent(&Frame1);
    }
    CSCmdBtn1.add(4).setCaption("収益マスタ再読込");
    CSCmdBtn1.add(5).setCaption("見込欄に1㎡価格を読込");
    Label1.setCaption("※構造が『その他』の場合、編集可能");
    vaSpread1.setMaxCols(kCols);
    vaSpread1.setMaxRows(0);
    for (int c = 1; c <= kCols; ++c) vaSpread1.SetText(c, 0, kHeaders[c]);
    // Character widths: the texts wider, the marks and floor counts narrow.
    for (int c = 1; c <= kCols; ++c) vaSpread1.setColWidth(c, 10);
    for (int c : {1, 11, 12, 14, 15}) vaSpread1.setColWidth(c, 4);
    for (int c : {3, 10, 13, 32}) vaSpread1.setColWidth(c, 12);

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&ImText2[0], stretch()});
    row({"県ｺｰﾄﾞ", &ImNumber1[0], "所属分科会", &ImText1[0], "評価員名", &ImText1[1], stretch()});
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2], &SSOption1[3], &SSOption1[4]}, &Frame1);
    row({&Frame1, &CSCmdBtn1[4], &CSCmdBtn1[5], &Label1, stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item}, nullptr, true);
    row({&Text1, stretch()});
    row({&CSMeter1});

    SSOption1.onClick([this](int) { KUBUN_CHAK(); });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 4) reload();
        else if (i == 5) readExpectedPrices();
    });
    // Row 0 holds the headings and has nothing to derive.
    vaSpread1.onCellChange = [this](int, int row) {
        if (row >= 1) KEISAN(row);
    };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        // A title that cannot be made does not stop the list from opening; the line then shows
        // whatever FileTitleLine holds.
        try {
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
        } catch (const std::exception&) {
        }
        ImText2[0].setText(core::openFile().FileTitleLine);
        try {
            // The file is made before any row is shown, because applySaved and SO_TOOL_02_SAVE
            // skip their work when it does not exist.
            if (!QvGlobal::FileExists(summaryPath())) SOU_SOUZO::CreateIncomeSummaryDatabase(summaryPath());
        } catch (const std::exception& e) {
            forms::MsgBox("SO_TOOL_02.MDB を作成できません。" + forms::errorWords(e), forms::vbExclamation);
        }
        core::openFile().CurrentSheetName = "SO_TOOL_02";
    };
    onActivate = [this] {
        if (activated_) return;
        // Set before the read, since loadRows lets events run after the first screen and a second
        // activation in that time must not start another read.
        activated_ = true;
        // A long list shows its first screen, complete, before the rest of the rows are read.
        int shown = 0;
        // The callback runs in the middle of loadRows, once the first rows are complete. The saved
        // header is applied here, and LOAD_SO_01 follows it so that the valuer's name from
        // SO_01.MDB replaces the saved one.
        loadRows([this, &shown](int rows) {
            shown = rows;
            applySaved(0, 1, rows, true);
            LOAD_SO_01();
        });
        // A count above 0 means the first rows are already done, so the saved values go onto the
        // remaining rows without touching the header again. With 0 the list was short or empty,
        // and one pass covers it all.
        if (shown > 0) {
            applySaved(0, shown + 1, vaSpread1.MaxRows(), false);
        } else {
            SO_TOOL_02_LOAD(0);
            LOAD_SO_01();
        }
        vaSpread1.setActiveCell(0, 0);
        // Set last: if the list is closed or the read fails before this point, the half-filled
        // grid is not written over the saved values.
        readWhole_ = true;
    };
    onUnload = [this] {
        if (readWhole_) SO_TOOL_02_SAVE();
        makeSortIndexes();
        // Resetting both flags makes the next activation read everything again.
        activated_ = false;
        readWhole_ = false;
        SOU_SOUZO::NavigateTaxOfficeDocuments();
    };
}

SO_TOOL_02::~SO_TOOL_02() = default;

// Cells may show grouping, as column 30 does after LOAD_SO_06, so the commas are dropped first and
// "1,250" counts as 1250.
double SO_TOOL_02::number(int col, int row) const {
    std::string digits;
    for (char c : vaSpread1.GetText(col, row))
        if (c != ',') digits += c;
    return cases::leadingNumber(digits);
}

// Gives the index into kBreakdownKinds, or -1 when no category is chosen; callers test for that
// before they index the table.
int SO_TOOL_02::chosenOption() const {
    for (int i = 0; i < 5; ++i)
        if (const_cast<SO_TOOL_02*>(this)->SSOption1[i].value()) return i;
    return -1;
}

// Without a callback the first-screen step is skipped and the rows are filled in one pass. It
// brings in the master's values alone, so the saved values have to be applied afterwards, as
// reload does.
void SO_TOOL_02::LOAD_DATA() { loadRows(nullptr); }

namespace {
namespace tool02 {

// The columns the rows are sorted by (34, 4, 5, 6) are read first, the rest after the sort.
bool sortSource(const Source& s) { return s.col == 34 || s.col == 4 || s.col == 5 || s.col == 6; }

// Small covering indexes of just the sort columns' value rows: every record's sort values are read
// from a few pages instead of an index page and a table page of the large value table per record.
// Partial indexes are kept up to date by the file itself whoever writes a record.
struct SortIndex {
    const char* name;
    int table;
    const char* rows;  // the index's WHERE, repeated in the join so that the index applies
};
// The terms cover exactly the sort entries of kSources: values 3, 4 and 5 of page 1 in 直接法２
// (columns 34, 4 and 5) and value 3 of page 1 in 直接法３ (column 6). Changing a sort source means
// changing the terms here as well, under a new index name, because an index that already exists is
// not rebuilt.
constexpr SortIndex kSortIndexes[] = {{"直接法２_一覧順", 2, "頁番号 = 1 AND 値番号 IN (3, 4, 5)"},
                                      {"直接法３_一覧順", 3, "頁番号 = 1 AND 値番号 = 3"}};

const SortIndex* sortIndexOf(const Source& s) {
    if (!sortSource(s)) return nullptr;
    for (const SortIndex& x : kSortIndexes)
        if (x.table == s.table) return &x;
    return nullptr;
}

bool sortIndexesPresent(dao::Database& db) {
    int found = 0;
    for (auto rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN (?, ?)",
                                    {kSortIndexes[0].name, kSortIndexes[1].name});
         !rs.Eof(); rs.MoveNext())
        ++found;
    // Both have to be there, since one query names both indexes and SQLite refuses a statement
    // whose INDEXED BY names a missing one.
    return found == 2;
}

// Makes the sort indexes where the master lacks them: once per file, a pass over its value tables,
// done when the list closes rather than before its first screen. A file that cannot be written
// (read-only, in use) is read without them.
void makeSortIndexes() {
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        // Leaves before a transaction is begun, so a master that has its indexes is not written
        // to.
        if (sortIndexesPresent(db)) return;
        db.beginTrans();
        try {
            // Both indexes go in under one transaction. IF NOT EXISTS lets a file that already
            // holds one of them get the other.
            for (const SortIndex& x : kSortIndexes)
                db.execute(std::string("CREATE INDEX IF NOT EXISTS \"") + x.name + "\" ON " + (x.table == 2 ? "直接法２" : "直接法３") +
                           " (管理１, 管理２, 頁番号, 値番号, 値) WHERE " + x.rows);
            db.commitTrans();
        } catch (...) {
            db.rollback();
            throw;
        }
    } catch (const std::exception&) {
    }
}

// The record's values of the given sources as one row each: a left join on the value tables' key
// per value, so each is an index seek rather than a pass over every record's rows.
std::string joinedValues(const std::vector<const Source*>& sources, const std::string& where, bool sortIndexes) {
    // Result columns 0 to 4 are the fixed fields of 直接法１, and the value of sources[i] is column 5
    // + i. A value the record lacks comes back as null, because the joins are left joins, and the
    // record still appears.
    std::string cols, joins;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& s = *sources[i];
        const std::string a = "v" + std::to_string(i);
        cols += ", " + a + ".値";
        joins += std::string(" LEFT JOIN ") + (s.table == 2 ? "直接法２ " : "直接法３ ") + a;
        const SortIndex* x = sortIndexes ? sortIndexOf(s) : nullptr;
        // INDEXED BY makes SQLite raise an error when it cannot use the index, instead of quietly
        // scanning the table; loadRows catches that and reads without the indexes.
        if (x) joins += std::string(" INDEXED BY \"") + x->name + "\"";
        joins += " ON " + a + ".管理１ = m.管理１ AND " + a + ".管理２ = m.管理２ AND " + a + ".頁番号 = " + std::to_string(s.page) +
                 " AND " + a + ".値番号 = " + std::to_string(s.value);
        if (x) {
            // The index's own terms, on this alias (they hold for this value anyway).
            std::string rows = x->rows;
            // Replacing zero characters inserts the alias in front of the column name: for v0,
            // "頁番号 = 1 AND 値番号 = 3" becomes "v0.頁番号 = 1 AND v0.値番号 = 3". SQLite takes a partial
            // index when the query's terms imply the index's own, hence the repeat. An index's
            // WHERE has to name both columns, or the replace throws.
            for (const char* column : {"頁番号", "値番号"}) rows.replace(rows.find(column), 0, a + ".");
            joins += " AND " + rows;
        }
    }
    // The where text is put in as it stands, so it is either empty or starts with " WHERE".
    return "SELECT m.管理１, m.管理２, m.宅地番号, m.構造１, m.構造２" + cols + " FROM 直接法１ m" + joins + where + " ORDER BY m.rowid";
}

}  // namespace tool02
}  // namespace

// Reads in two steps: the sort columns of all records, then, after the sort, the remaining values
// placed by record key. With no master file or no records it shows a message and returns without
// calling firstScreen and with the grid's rows as they were.
void SO_TOOL_02::loadRows(const std::function<void(int rows)>& firstScreen) {
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) {
        forms::Beep();
        forms::MsgBox("収益事例マスタ（直接法）のデータが存在しません！", forms::vbExclamation);
        return;
    }
    dao::Database db = dao::Database::open(path);
    std::vector<const Source*> sortSources, restSources;
    // Both lists keep the order of kSources, and that order is also the order of the result
    // columns, so position i in a list belongs to column 5 + i of its query.
    for (const Source& s : kSources) (sortSource(s) ? sortSources : restSources).push_back(&s);
    forms::Grid& g = vaSpread1;
    const bool redraw = g.ReDraw();
    g.setReDraw(false);
    // Puts the former drawing state back on each way out, the early return and exceptions
    // included.
    struct Restore {
        forms::Grid& g;
        bool on;
        ~Restore() { g.setReDraw(on); }
    } restore{g, redraw};
    // Every record with the columns it is sorted by, in the file's order; sorted as the list is.
    int n = 0;
    {
        bool indexed = false;
        try {
            // A failed check counts as having no indexes; the slower query gives the same rows.
            indexed = sortIndexesPresent(db);
        } catch (const std::exception&) {
        }
        auto open = [&](bool withIndexes) { return db.openRecordset(joinedValues(sortSources, "", withIndexes)); };
        auto rs = [&] {
            if (indexed) {
                try {
                    return open(true);
                } catch (const std::exception&) {
                    // Indexes this file's engine cannot use for the join: read as without them.
                }
            }
            return open(false);
        }();
        // The records are held in memory because the grid's row count has to be known before the
        // first cell is written.
        std::vector<std::vector<dao::Variant>> records;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::vector<dao::Variant> row;
            for (int i = 0; i < 5 + static_cast<int>(sortSources.size()); ++i) row.push_back(rs[i].value());
            records.push_back(std::move(row));
        }
        if (records.empty()) {
            forms::Beep();
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            return;
        }
        n = static_cast<int>(records.size());
        // Going through 0 makes a reload start from fresh rows instead of writing over those of
        // the former read.
        g.setMaxRows(0);
        g.setMaxRows(n);
        for (int r = 1; r <= n; ++r) {
            const auto& rec = records[static_cast<std::size_t>(r - 1)];
            g.SetText(32, r, trimmedRight(rec[0].isNull() ? std::string() : rec[0].toText()));
            // A null key number becomes 0 here and in fill below. The two have to agree, or the
            // record's other values would not find their row.
            g.SetText(33, r, numberText(rec[1].isNull() ? 0 : rec[1].toDouble()));
            g.SetText(3, r, trimmedRight(rec[2].isNull() ? std::string() : rec[2].toText()));
            g.SetText(10, r, trimmedRight(rec[3].isNull() ? std::string() : rec[3].toText()));
            g.SetText(13, r, trimmedRight(rec[4].isNull() ? std::string() : rec[4].toText()));
            // A null value leaves its cell empty, so it is not shown as 0.
            for (std::size_t i = 0; i < sortSources.size(); ++i)
                if (!rec[5 + i].isNull()) g.SetText(sortSources[i]->col, r, numberText(rec[5 + i].toDouble()));
        }
    }
    // Sorts by municipality, then land number and columns 4 to 6; the record key at the end gives
    // records of the same land a fixed order. All seven columns have to be filled by now, and row
    // numbers may be remembered only after this line.
    g.sortRows(1, n, {34, 3, 4, 5, 6, 32, 33});
    // Every row has the same cell settings, so they are given after the sort, first screen first.
    auto cellSettings = [&](int from, int to) {
        for (int r = from; r <= to; ++r) {
            g.setCellProp(1, r, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            for (int c = 4; c <= kCols; ++c)
                if (c != 10 && c != 13 && c != 32) g.setCellProp(c, r, forms::CellProp::HAlign, 1L);  // numbers to the right
        }
    };
    // The other values by key: the first screen's rows, shown, then the rest.
    std::unordered_map<std::string, int> rowOfKey;
    auto keyText = [](const std::string& name, const std::string& number) { return name + '\t' + number; };
    for (int r = 1; r <= n; ++r) rowOfKey.emplace(keyText(g.GetText(32, r), g.GetText(33, r)), r);
    auto fill = [&](const std::string& where, const std::vector<dao::Variant>& params, int fromRow) {
        // The partial indexes hold sort values alone, so this query is built without them.
        auto rs = db.openRecordset(joinedValues(restSources, where, false), params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = trimmedRight(rs[0].isNull() ? std::string() : rs[0].toText());
            const auto at = rowOfKey.find(keyText(name, numberText(rs[1].isNull() ? 0 : rs[1].toDouble())));
            // Skips records above fromRow, which the first pass has filled, and records that have
            // no row in the grid.
            if (at == rowOfKey.end() || at->second < fromRow) continue;
            for (std::size_t i = 0; i < restSources.size(); ++i)
                if (!rs[5 + static_cast<int>(i)].isNull())
                    g.SetText(restSources[i]->col, at->second, numberText(rs[5 + static_cast<int>(i)].toDouble()));
        }
    };
    int first = 0;
    // Worth a separate pass only if a caller wants the first screen and there are more rows than
    // fit on it; otherwise first stays 0 and the last two calls handle everything.
    if (firstScreen && n > kFirstScreenRows) {
        first = kFirstScreenRows;
        std::string where;
        std::vector<dao::Variant> params;
        for (int r = 1; r <= first; ++r) {
            where += std::string(where.empty() ? " WHERE " : " OR ") + "(m.管理１ = ? AND m.管理２ = ?)";
            // Two parameters a row, name and then number, in the order of the question marks.
            params.emplace_back(g.GetText(32, r));
            params.emplace_back(number(33, r));
        }
        cellSettings(1, first);
        fill(where, params, 1);
        kindRows_ = first;  // a category restored with the header ticks these rows; the rest come later
        firstScreen(first);
        kindRows_ = 0;
        // Drawing is switched on just long enough to paint the finished rows, and not at all if
        // the caller had it off. Events run here, so handlers can meet a grid whose lower rows
        // hold nothing but their sort and master columns.
        if (redraw) {
            g.setReDraw(true);
            forms::DoEvents();
            g.setReDraw(false);
        }
        if (onFirstScreen) onFirstScreen(first);
    }
    cellSettings(first + 1, n);
    // Queries all records again and drops those above first + 1 by row, which avoids a key
    // condition for each remaining row.
    fill("", {}, first + 1);
}

void SO_TOOL_02::LOAD_SO_02() { landKindWords(1, vaSpread1.MaxRows()); }

// Looks up each row's land number in SO_02.MDB and writes the use word into column 2. A land that
// is not found, or whose 宅地区分 lies outside 1 to 6, keeps the word it has. Errors go to the caller;
// markKinds swallows them.
void SO_TOOL_02::landKindWords(int from, int to) {
    const std::string path = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    auto rs = db.openTable("主テーブル", "IDX1");
    // Indexed by 宅地区分, which has six kinds against five options: 4 and 5 both give 大工, so the 大規模
    // option ticks both.
    static const char* const kWords[] = {"", "住宅", "商業", "工業", "大工", "大工", "ｺﾞﾙﾌ"};
    for (int r = from; r <= to; ++r) {
        rs.Seek("=", {vaSpread1.GetText(3, r)});
        if (rs.NoMatch()) continue;
        const int kind = rs["宅地区分"].isNull() ? 0 : rs["宅地区分"].toInt();
        if (kind >= 1 && kind <= 6) vaSpread1.SetText(2, r, kWords[kind]);
    }
}

// While the first screen is being filled the range ends at kindRows_; at other times it is the
// whole list.
void SO_TOOL_02::KUBUN_CHAK() { markKinds(1, kindRows_ > 0 ? kindRows_ : vaSpread1.MaxRows()); }

// Refreshes the words first, because the ticks depend on them. Ticks in the range are set anew,
// those made by hand included: with 商業地 chosen, rows reading 商業 get "1" and the others "0", and
// with no option chosen all get "0".
void SO_TOOL_02::markKinds(int from, int to) {
    try {
        landKindWords(from, to);
    } catch (const std::exception&) {
    }
    const int option = chosenOption();
    for (int r = from; r <= to; ++r)
        vaSpread1.SetText(1, r, option >= 0 && vaSpread1.GetText(2, r) == kBreakdownKinds[option].word ? "1" : "0");
}

// Fetches the era text and year for the printed page head and the valuer's name. A missing file or
// record leaves the fields as they are, and an error part way keeps what was read up to then.
void SO_TOOL_02::LOAD_SO_01() {
    const std::string path = store::valuationFilePath("SO_01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (head.NoMatch()) return;
        eraText_ = trimmedRight(head["価格和暦"].toText());
        ImText1[1].setText(trimmedRight(head["評価員名"].toText()));
        auto values = db.openTable("実数テーブル", "IDX1");
        values.Seek("=", {1, 0});
        eraYear_ = values.NoMatch() || values["値"].isNull() ? 0 : values["値"].toDouble();
    } catch (const std::exception&) {
    }
}

// Puts value 1 of page 1 of each land into column 30, replacing expected prices typed there. Rows
// without a land number are passed over.
void SO_TOOL_02::LOAD_SO_06() {
    const std::string path = store::valuationFilePath("SO_06.MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        auto rs = db.openTable("実数テーブル", "IDX1");
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            const std::string land = trimmedRight(vaSpread1.GetText(3, r));
            if (land.empty()) continue;
            rs.Seek("=", {land, 1, 1});
            const double price = rs.NoMatch() || rs["値"].isNull() ? 0 : rs["値"].toDouble();
            vaSpread1.SetText(30, r, PRINT_V7::FormatNumber(price, std::string_view("#,###")));
            // Column 31 is derived from the price just written, so the row is worked out again.
            KEISAN(r);
        }
    } catch (const std::exception&) {
    }
}

// Derives columns 17, 22, 29 and 31 of one row from its other cells. A zero divisor, or a result
// of 0, leaves the cell empty.
void SO_TOOL_02::KEISAN(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    const double area = number(7, row), floor = number(8, row), effective = number(9, row), ratio = number(16, row);
    const double income = number(19, row), price = number(28, row), expected = number(30, row);
    auto put = [&](int col, double v) { vaSpread1.SetText(col, row, v == 0 ? std::string() : numberText(v)); };
    // Floor area as a percentage of what the ratio allows: 600 of floor on 200 of land at 400 %
    // gives 600 / 800 * 100 = 75.
    put(17, area == 0 || ratio == 0 ? 0 : CALCLIB::RoundByMode(floor / (area * ratio / 100) * 100, 1, -1));
    // The factor is one twelfth: an income of 12,000,000 over 500 of effective area gives 24,000,
    // and a twelfth of that is 2,000.
    put(22, effective == 0 ? 0 : CALCLIB::RoundByMode(income / effective * 0.08333333333333333, 1, 0));
    // The price for each percent of floor area to land area: 300,000 with 200 of land and 600 of
    // floor, which is 300 %, gives 1,000.
    put(29, floor == 0 ? 0 : CALCLIB::RoundByMode(price * (area / floor) * 0.01, 1, 0));
    // A price of 285,000 against an expected 300,000 gives 95.
    put(31, expected == 0 ? 0 : CALCLIB::RoundByMode(price / expected * 100, 1, -1));
}

void SO_TOOL_02::DATA_CLA() {
    ImText1[0].setText("");
    ImText1[1].setText("");
    ImNumber1[0].setValue(0);
}

void SO_TOOL_02::SO_TOOL_02_LOAD(int keepMasterStructures) { applySaved(keepMasterStructures, 1, vaSpread1.MaxRows(), true); }

// Lays the saved values over rows from to to, then derives, blanks and ticks those rows. A
// keepMasterStructures other than 0 leaves columns 10 and 13 as the master has them, and header
// says whether the header fields are read too.
void SO_TOOL_02::applySaved(int keepMasterStructures, int from, int to, bool header) {
    forms::Grid& g = vaSpread1;
    if (QvGlobal::FileExists(summaryPath())) {
        try {
            dao::Database db = dao::Database::open(summaryPath());
            // During a reload the header fields and the chosen category stay as they are on the
            // screen.
            if (header && !reloading_) {
                auto head = db.openTable("収益価格算定内訳一覧表１", "IDX1");
                head.Seek("=", {1});
                if (head.NoMatch()) {
                    DATA_CLA();
                } else {
                    // The header fields come back with the category.
                    ImNumber1[0].setValue(head["県コード"].isNull() ? 0 : head["県コード"].toDouble());
                    ImText1[0].setText(trimmedRight(head["所属分科会"].toText()));
                    ImText1[1].setText(trimmedRight(head["氏名"].toText()));
                    const int kind = head["区分"].isNull() ? 0 : head["区分"].toInt();
                    if (kind >= 1 && kind <= 5) SSOption1[kind - 1].setValue(true);
                }
            }
            auto rows = db.openTable("収益価格算定内訳一覧表２", "IDX1");
            for (int r = from; r <= to; ++r) {
                rows.Seek("=", {g.GetText(32, r), number(33, r)});
                if (rows.NoMatch()) {
                    // No saved record means no expected price; the cell is emptied before KEISAN
                    // below reads it.
                    g.SetText(30, r, "");
                    continue;
                }
                g.SetText(2, r, trimmedRight(rows["用途記号"].toText()));
                if (keepMasterStructures == 0) {
                    const std::string s1 = trimmedRight(rows["構造1"].toText()), s2 = trimmedRight(rows["構造2"].toText());
                    // A saved structure replaces the master's only where the master says その他, so a
                    // later change in the master to a definite structure wins over the typed text.
                    if (g.GetText(10, r) == "その他" && !s1.empty()) g.SetText(10, r, s1);
                    if (g.GetText(13, r) == "その他" && !s2.empty()) g.SetText(13, r, s2);
                }
                const double expected = rows["見込価格"].isNull() ? 0 : rows["見込価格"].toDouble();
                g.SetText(30, r, expected == 0 ? std::string() : numberText(expected));
            }
        } catch (const std::exception&) {
        }
    }
    // Runs even when the summary file is missing or fails, and after the saved prices are in,
    // because column 31 needs them.
    for (int r = from; r <= to; ++r) {
        KEISAN(r);
        for (int c = 4; c <= kCols; ++c) {
            if (c == 10 || c == 13 || c == 32) continue;
            // Zeros are shown as blanks. The three text columns are skipped above, since a text
            // without a leading number could count as 0 and be wiped.
            if (!g.GetText(c, r).empty() && number(c, r) == 0) g.SetText(c, r, "");
        }
    }
    // Comes last, so that a word from the registry replaces the saved one and the saved one
    // remains for lands the registry does not have.
    markKinds(from, to);
}

// Writes the header record and one record per row, updating by key or adding. Records whose key is
// no longer in the grid are left alone. Returns false without a message if the file does not
// exist, and with one if the write fails.
bool SO_TOOL_02::SO_TOOL_02_SAVE() {
    if (!QvGlobal::FileExists(summaryPath())) return false;
    try {
        dao::Database db = dao::Database::open(summaryPath());
        // The header and every row, or nothing: typed expected prices are not half kept.
        db.beginTrans();
        try {
            auto head = db.openTable("収益価格算定内訳一覧表１", "IDX1");
            head.Seek("=", {1});
            if (head.NoMatch()) {
                head.AddNew();
                head["頁番号"] = 1;
            } else {
                head.Edit();
            }
            head["県コード"] = ImNumber1[0].value();
            head["所属分科会"] = firstChars(ImText1[0].text(), 16);
            head["氏名"] = firstChars(ImText1[1].text(), 20);
            // With no option chosen, an existing record keeps its former 区分.
            if (const int option = chosenOption(); option >= 0) head["区分"] = option + 1;
            head.Update();
            auto rows = db.openTable("収益価格算定内訳一覧表２", "IDX1");
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
                const std::string name = vaSpread1.GetText(32, r);
                const double key2 = number(33, r);
                rows.Seek("=", {name, key2});
                if (rows.NoMatch()) {
                    rows.AddNew();
                    rows["管理番号１"] = name;
                    rows["管理番号２"] = key2;
                } else {
                    rows.Edit();
                }
                // Texts keep to their stored widths rather than failing the whole save.
                rows["用途記号"] = firstChars(vaSpread1.GetText(2, r), 4);
                rows["構造1"] = firstChars(vaSpread1.GetText(10, r), 6);
                rows["構造2"] = firstChars(vaSpread1.GetText(13, r), 6);
                // A blank cell is stored as 0, and applySaved turns 0 back into a blank.
                rows["見込価格"] = number(30, r);
                rows.Update();
            }
            db.commitTrans();
        } catch (...) {
            // Undoes the header and the rows together, then passes the error on to the outer
            // handler, which reports it.
            db.rollback();
            throw;
        }
    } catch (const std::exception& e) {
        forms::MsgBox("収益価格算定内訳一覧表を保存できません。" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

// Takes the master's values afresh, structures included, and then the saved expected prices.
// Prices typed since the last save are replaced by the stored ones.
void SO_TOOL_02::reload() {
    if (forms::MsgBox("表をクリアして再読込を行います。\n良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    LOAD_DATA();
    // Raised around this one call, so that applySaved leaves the header fields alone.
    reloading_ = true;
    SO_TOOL_02_LOAD(1);
    reloading_ = false;
}

void SO_TOOL_02::readExpectedPrices() {
    if (forms::MsgBox("評価書より1㎡価格を読み込んでも良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    LOAD_SO_06();
}

// Clears all ticks, then ticks the rows whose record key a land in one of the four page files has
// adopted. Returns the number of rows ticked; if a file fails part way, the ticks and the count
// reached so far stand.
int SO_TOOL_02::MarkAdoptedRows() {
    forms::Grid& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
    const std::string registry = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(registry)) return 0;
    int count = 0;
    try {
        dao::Database reg = dao::Database::open(registry);
        auto lands = reg.openTable("主テーブル", "IDX1");
        for (const char* page : {"SO_04.MDB", "SO_18.MDB", "SO_12.MDB", "SO_27.MDB"}) {
            const std::string path = store::valuationFilePath(page);
            if (!QvGlobal::FileExists(path)) continue;
            dao::Database db = dao::Database::open(path);
            // The joins fetch both halves of the adopted record's key, text and number, which are
            // stored as value 1 of page 1 in two separate tables.
            auto rs = db.openRecordset(
                "SELECT m.標準地番号 AS 標準地番号, t.値 AS 管理番号1, n.値 AS 管理番号2 FROM 主テーブル m "
                "LEFT JOIN 文字テーブル t ON t.標準地番号 = m.標準地番号 AND t.頁番号 = 1 AND t.値番号 = 1 "
                "LEFT JOIN 実数テーブル n ON n.標準地番号 = m.標準地番号 AND n.頁番号 = 1 AND n.値番号 = 1 "
                "WHERE m.算定方法 = 1 ORDER BY t.値, n.値");
            for (; !rs.Eof(); rs.MoveNext()) {
                lands.Seek("=", {rs["標準地番号"].toText()});
                // Page records whose land is not in the registry are ignored.
                if (lands.NoMatch()) continue;
                const std::string name = trimmedRight(rs["管理番号1"].toText());
                const double key2 = rs["管理番号2"].isNull() ? 0 : rs["管理番号2"].toDouble();
                for (int r = 1; r <= g.MaxRows(); ++r)
                    if (trimmedRight(g.GetText(32, r)) == name && number(33, r) == key2) {
                        // Two lands can adopt the same record; its row is counted once.
                        if (g.GetText(1, r) != "1") ++count;
                        g.SetText(1, r, "1");
                        break;
                    }
            }
        }
    } catch (const std::exception&) {
    }
    return count;
}

void SO_TOOL_02::ArrangeLayout() {}

void SO_TOOL_02::RunToolCommand(const std::string& id) {
    forms::Grid& g = vaSpread1;
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_印刷設定") {
        PrinterOpt settings;
        settings.Load();
        settings.Disp("SO_TOOL_02");
        if (settings.isLoaded()) settings.Unload();
    } else if (id == "ID_印刷開始") {
        // The preview and PDF commands are handed over as alternatives to the printer. A false
        // result ends the command here, so nothing is sent to the printer.
        if (!output::PrinterOrCommands(caption(), [this] { PRN_MAIN(1); }, [this] { RunToolCommand("ID_PDF出力"); })) return;
        PRN_MAIN(0);
    } else if (id == "ID_プレビュー") {
        PRN_MAIN(1);
    } else if (id == "ID_PDF出力") {
        PRN_MAIN(2);
    } else if (id == "ID_全印On" || id == "ID_全印Off") {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, id == "ID_全印On" ? "1" : "0");
    } else if (id == "ID_採用On") {
        MarkAdoptedRows();
    } else if (id == "ID_収益チェック") {
        int ticked = 0;
        // A tick is any text that starts with a whole number other than 0; an empty cell counts as
        // unticked. Printing uses the same test.
        for (int r = 1; r <= g.MaxRows(); ++r) ticked += text::leadingWholeNumber<int>(g.GetText(1, r)).value_or(0) != 0 ? 1 : 0;
        if (ticked == 0) {
            forms::MsgBox("チェックしたい宅地に印をつけて下さい", forms::vbExclamation);
            return;
        }
        const int option = chosenOption();
        // The check takes its own word for the category, which can differ from column 2: 大規模 here
        // against 大工 in the grid. No option passes an empty word, and with no opener registered
        // nothing happens.
        if (auto& open = cases::ui::incomeCheckOpener()) open(*this, option >= 0 ? kBreakdownKinds[option].checkWord : "");
    }
}

bool SO_TOOL_02::CheckTickedLands() {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (text::leadingWholeNumber<int>(vaSpread1.GetText(1, r)).value_or(0) != 0) return true;
    forms::MsgBox("印刷したい宅地に印をつけて下さい", forms::vbExclamation);
    return false;
}

void SO_TOOL_02::PRN_MAIN(int mode) {
    pages_ = 0;
    printMode_ = mode;
    // The ticks, then what the list would print too narrow to read, before a PDF file is asked for.
    if (!CheckTickedLands()) return;
    // printPages runs here as the check, and it moves the status text and the meter, so both are
    // reset before the real run or the return.
    const bool goOn = MduPrint_V7::ConfirmBeforeOutput(name(), caption(), [&] { printPages(mode); });
    Text1.setCaption("");
    CSMeter1.setValue(0);
    if (!goOn) return;
    if (mode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this);
        // An empty path ends the command before any page is made for output.
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    // Lives until PRN_MAIN returns and so spans the whole real run.
    MduPrint_V7::CheckedOutput checked;
    printPages(mode);
}

// Prints the ticked rows in grid order, kRowsPerPage to a page. The caller makes sure that at
// least one row is ticked.
void SO_TOOL_02::printPages(int mode) {
    pages_ = 0;
    forms::Grid& g = vaSpread1;
    auto ticked = [&](int r) { return text::leadingWholeNumber<int>(g.GetText(1, r)).value_or(0) != 0; };
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) count += ticked(r) ? 1 : 0;
    CSMeter1.setVisible(true);
    CSMeter1.setRange(0, count);
    CSMeter1.setValue(0);
    // Rounds up: a count equal to kRowsPerPage gives 1 page, and one row more gives 2.
    const int pageCount = (count - 1) / kRowsPerPage + 1;
    // The row counter is not reset between pages, so each page goes on where the last one stopped.
    int row = 0, done = 0;
    try {
        for (int p = 1; p <= pageCount && row < g.MaxRows(); ++p) {
            long bx = 500, by = 500;
            MduPrint_V7::OpenTemplatePage(page_, MduPrint_V7::TemplatePath("Tool-02.crf"), mode, bx, by, 0, 0, true, true,
                                          "", 0, 0);
            pageRows_ = 0;
            // Unticked rows are passed over without using up a line, because pageRows_ is raised
            // in PRN_1 alone.
            while (pageRows_ < kRowsPerPage && row < g.MaxRows()) {
                ++row;
                const std::string label = g.GetText(3, row) + PRINT_V7::FormatPattern(number(4, row), "##") + "－" +
                                          PRINT_V7::FormatPattern(number(5, row), "######") + "[" +
                                          PRINT_V7::FormatPattern(number(6, row), "######") + "]";
                if (!ticked(row)) continue;
                Text1.setCaption("ただ今、「" + label + " 【収益価格算定内訳一覧表】 」印刷中・・・");
                MduPrint_V7::SetPrintKey(page_, label);  // what its row would print too narrow is named by the land
                PRN_1(row, p == 1);
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
            MduPrint_V7::DrawLayer(page_, "レイヤ1", 0, 0, 0);
            MduPrint_V7::EndTemplatePage(page_, mode);
            ++pages_;
        }
        MduPrint_V7::EndPrintJob(mode, 1, 0);
    } catch (const std::exception& e) {
        // Drops the unfinished page so that it is not carried into the next run.
        page_.reset();
        Text1.setCaption("");
        if (!MduPrint_V7::Rehearsing()) forms::MsgBox(forms::errorWords(e), forms::vbExclamation);  // the run for real says why
        return;
    }
    Text1.setCaption("");
    if (!MduPrint_V7::Rehearsing()) Text1.setCaption(MduPrint_V7::FinishedRunText(printMode_));
}

// Draws one grid row at the line given by pageRows_, and the page head along with the first row of
// each page.
void SO_TOOL_02::PRN_1(int row, bool) {
    MduPrint_V7::Page& page = page_;
    forms::Grid& g = vaSpread1;
    // Alignment as this list names it (1 left, 2 right, 3 centred) in the engine's codes.
    auto draw = [&](int w, int h, long x, long y, long extent, int align, const std::string& text) {
        MduPrint_V7::SetPageFont(page, w, h);
        MduPrint_V7::DrawTextInBox(page, x, y, extent, 1, align == 2 ? 3 : align == 3 ? 2 : 1, text);
    };
    if (pageRows_ == 0) {
        draw(420, 420, 10200, 1800, 5000, 1, eraText_);
        draw(420, 420, 0, 1800, 11700, 2, KELMAR::FormatEraYear(static_cast<std::int32_t>(eraYear_), "##"));
        if (const int option = chosenOption(); option >= 0) draw(330, 330, 1200, 3000, 5000, 1, kBreakdownKinds[option].heading);
        draw(330, 330, 25000, 3100, 5000, 1, trimmedRight(ImText1[1].text()));
    }
    // The rows stand 1300 apart: the first at 6500, the third at 6500 + 2 * 1300 = 9100.
    const long y = 6500 + 1300L * pageRows_;
    // A row's values keep inside their columns' rules, a number narrowed there as far as it must, a
    // text onto the lines down to the row's rule (the row's band ends 900 below its first line).
    auto inColumn = [&](int w, int h, long x, long at, long extent, int align, const std::string& text) {
        MduPrint_V7::SetPageFont(page, w, h);
        // For right-aligned text the extent is the right edge measured from 0, so x is not used;
        // the other alignments start at x.
        if (align == 2) MduPrint_V7::DrawTextInColumn(page, 0, at, extent, 3, text);
        else MduPrint_V7::DrawTextInColumn(page, x, at, extent, align == 3 ? 2 : 1, text, 0, 850);
    };
    inColumn(330, 330, 1200, y, 1000, 3, g.GetText(2, row));
    inColumn(330, 330, 2400, y, 10000, 1, g.GetText(3, row));
    // The shrink rules count the Shift-JIS bytes of the formatted text.
    auto size = [](char rule, long bytes) {
        // Returns the character width for a text of that many bytes. Under rule 'A', "12,345.67"
        // has 9 bytes and keeps 330, while "123,456.78" has 10 and drops to 230.
        if (rule == 'A') return bytes > 15 ? 200 : bytes > 9 ? 230 : 330;
        if (rule == 'S') return bytes > 7 ? 240 : bytes > 5 ? 260 : 330;
        return bytes > 15 ? 200 : bytes > 9 ? 260 : 330;
    };
    auto numberAt = [&](int col, long edge, long at, const char* pattern, char rule) {
        const double v = number(col, row);
        // A zero or empty cell prints nothing.
        if (v == 0) return;
        const std::string text = PRINT_V7::FormatPattern(v, pattern);
        inColumn(size(rule, QvGlobal::SjisByteLength(text)), 330, 0, at, edge, 2, text);
        MduPrint_V7::SetPageFont(page, 330, 330);
    };
    numberAt(7, 6900, y, "###,###,##0.00", 'A');
    std::string floors;
    // With a basement the text reads like "7F1B" for 7 and 1; without one it is the bare number
    // "7".
    if (number(15, row) != 0)
        floors = PRINT_V7::FormatNumber(number(14, row), std::string_view("#")) + "F" +
                 PRINT_V7::FormatNumber(number(15, row), std::string_view("#")) + "B";
    else
        floors = PRINT_V7::FormatNumber(number(14, row), std::string_view("#"));
    inColumn(330, 330, 7200, y, 10000, 1, g.GetText(13, row) + " " + floors);
    numberAt(16, 10400, y, "###", 'S');
    numberAt(17, 11700, y, "##0.0", 'S');
    numberAt(18, 13000, y, "##0.0", 'S');
    numberAt(21, 15200, y, "###,###,###", 'M');
    numberAt(22, 17200, y, "###,###,###", 'M');
    numberAt(23, 18500, y, "##0.0", 'S');
    numberAt(24, 19700, y, "##0.0", 'S');
    numberAt(25, 20900, y, "##0.0", 'S');
    numberAt(26, 22800, y, "###,###,###", 'M');
    numberAt(28, 24600, y, "###,###,###", 'M');
    numberAt(29, 26200, y, "###,###,###", 'M');
    // The expected price and its ratio share one place on the form: the price goes 200 above the
    // row's line and the ratio 300 below it.
    numberAt(30, 28500, y - 200, "###,###,###", 'M');
    numberAt(31, 28100, y + 300, "##0.0", 'S');
    // Raised last, since the head test and y above both need the count of rows already drawn.
    ++pageRows_;
}
