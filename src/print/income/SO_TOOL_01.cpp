/*
 * Shows and prints a list with one grid column per registered land and forty-one fixed rows of
 * prices, plot data and assumed building. A refresh builds the columns from the registry, fills in
 * the values saved last time, lets the page databases overwrite them and computes the ratio rows
 * last from the cells; this order lets fresh values win. Opened files and lands already read stay
 * in static caches until the refresh ends. Closing the window, or asking for a new refresh, writes
 * the grid back to SO_TOOL_01.MDB first. Printing takes the marked columns and fills a template
 * page slot by slot.
 */
#include "print/income/SO_TOOL_01.h"
#include "output/print_target.h"
#include "print/SO_Bun_Prev.h"
#include "print/income/SO_TOOL_02.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <set>

#include "cases/case_db.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/income_master_sync.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "store/file_list.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace {
namespace tool01 {

// pattern decides more than the looks: a row that has one is right-aligned and saved in the number
// table, a row without one is saved as memo text. An empty item keeps the row off the printed
// page, as for rows 1 and 3.
struct RowSpec {
    const char* header;
    const char* pattern;  // nullptr: a text row
    const char* item;     // the printed item (followed by the slot)
};
// Rows 1-41; row 12 prints "#.0" for 商業地 and row 32 takes the ordinary format.
const RowSpec kRowSpecs[SO_TOOL_01::kRows + 1] = {
    {"", nullptr, ""},
    {"印", nullptr, ""},
    {"鑑定地番号", nullptr, "鑑定地番号"},
    {"宅地区分", nullptr, ""},
    {"所在地 （住居教示）", nullptr, "所在地"},
    {"所有者", nullptr, "ビル名"},
    {"道路(ｍ)", "#.0", "道路"},
    {"実際の面積", "#,##0.00", "面積"},
    {"標準画地規模", "#,###", "規模"},
    {"標準間口(ｍ)", "#.0", "間口"},
    {"標準奥行(ｍ)", "#.0", "奥行"},
    {"法定容積率(％)", "#", "指定容積率"},
    {"実効容積率(％)", "#", "基準容積率"},
    {"用途", nullptr, "用途"},
    {"建築面積(㎡)", "#,##0.00", "建築面積"},
    {"使用建蔽率(％) 建築面積／標準画地規模", "#", "使用建蔽率"},
    {"構造", nullptr, "構造"},
    {"階層", nullptr, "階層"},
    {"延床面積(㎡)", "#,##0.00", "延床面積"},
    {"消化容積率(％) 延床面積／標準画地規模", "#", "消化容積率"},
    {"有効面積(㎡)", "#,##0.00", "有効面積"},
    {"基準階有効率(％)", "#.0", "基準階有効率"},
    {"１階有効率(％)", "#.0", "有効率"},
    {"建築単価(円／㎡)", "#,###", "建築単価"},
    {"１階月額賃料(円／㎡)", "#,###", "階"},
    {"基準階実質賃料(円／㎡)", "#,###", "実質賃料"},
    {"基準階支払賃料(円／㎡)", "#,###", "支払賃料"},
    {"個性率(％)", "#.0", "個性率"},
    {"内訳", nullptr, "内訳"},
    {"①前年鑑定価格", "#,###", "前年鑑定価格"},
    {"②前年標準価格", "#,###", "前年標準価格"},
    {"③本年標準価格", "#,###", "本年標準価格"},
    {"変動率(対標準)", "#.0", "変動率"},
    {"④本年鑑定価格", "#,###", "本年鑑定価格"},
    {"⑤比準価格", "#,###", "比準価格"},
    {"③÷⑤　(％)", "#.0", "比準率"},
    {"⑥収益価格", "#,###", "収益価格"},
    {"⑥÷③　(％)", "#.0", "収益率"},
    {"ｒ　基本利率", "#.0", "基本利率"},
    {"ｇ　賃料の変動率", "#.0", "賃料の変動率"},
    {"ｒ－ｇ　還元利回り", "#.0", "還元利回り"},
    {"未収入期間(年)", "#.0", "未収入期間"},
};
// Indexed by the registry's 宅地区分, 1 to 3. The same words are compared with row 3 of the grid later
// on to tell a column's kind.
const char* const kKinds[] = {"", "住宅地", "商業地", "工業地"};
// Rows the user types into; every other row comes from its source or is computed.
bool editableRow(int row) { return row == 1 || row == 29 || row == 30; }

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}
std::string trim(std::string s) {
    s = rtrim(std::move(s));
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// The page databases a refresh reads, each opened once for all lands of the refresh (opening an
// encrypted file costs more than reading a land from it).
std::map<std::string, std::unique_ptr<dao::Database>>& openPages() {
    static std::map<std::string, std::unique_ptr<dao::Database>> pages;
    return pages;
}

// Every land of a page file with its head and its number, text and memo values, read in one pass
// per table: the list reads every land of the file, and a seek and five queries a land cost more
// than the rows. nullopt when the file cannot be read so (each land is then read alone).
using WholePage = std::map<std::string, store::PageValues, dao::JapaneseLess>;
std::map<std::string, std::optional<WholePage>>& wholePages() {
    static std::map<std::string, std::optional<WholePage>> pages;
    return pages;
}
// Returns the file's lands or nullptr. The entry is made before reading starts, so a failed read
// or a missing 標準地番号 field leaves nullopt behind and later calls give up at once; landValues then
// reads land by land. The pointer is good until the caches are emptied.
const WholePage* wholePage(const std::string& file, dao::Database& db) {
    auto [at, added] = wholePages().try_emplace(file);
    if (!added) return at->second ? &*at->second : nullptr;
    try {
        WholePage lands;
        {
            auto head = db.openRecordset("SELECT * FROM 主テーブル");
            int key = -1;
            for (int i = 0; i < head.fieldCount(); ++i)
                if (dao::sameName(head.field(i).name, "標準地番号")) key = i;
            if (key < 0) return nullptr;
            for (; !head.Eof(); head.MoveNext()) {
                if (head[key].isNull()) continue;
                const std::string land = head[key].toText();
                if (rtrim(land).empty()) continue;
                // The first head row of a land wins. The map orders its keys with JapaneseLess, so
                // numbers which that comparison holds equal share one entry.
                auto [it, fresh] = lands.try_emplace(land);
                if (!fresh) continue;
                for (int i = 0; i < head.fieldCount(); ++i) {
                    const std::string& name = head.field(i).name;
                    // The other fields go into head under their own names; GET_SO_04 looks up 算定方法
                    // there.
                    if (i == key || dao::sameName(name, "整理番号")) continue;
                    it->second.head[name] = head[i].value();
                }
            }
        }
        auto values = [&](const char* table, auto member, auto convert) {
            for (auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table); !rs.Eof(); rs.MoveNext()) {
                if (rs[0].isNull()) continue;
                const auto it = lands.find(rs[0].toText());
                // Values of a land without a head row are dropped: such a land counts as missing
                // from the page.
                if (it == lands.end()) continue;
                (it->second.*member)[{rs[1].toDouble(), rs[2].toDouble()}] = convert(rs[3].value());
            }
        };
        auto number = [](const dao::Variant& v) -> std::optional<double> {
            if (v.isNull() || v.isEmpty()) return std::nullopt;
            return v.toDouble();
        };
        auto text = [](const dao::Variant& v) -> std::optional<std::string> {
            if (v.isNull() || v.isEmpty()) return std::nullopt;
            return v.toText();
        };
        values("実数テーブル", &store::PageValues::numbers, number);
        values("文字テーブル", &store::PageValues::texts, text);
        values("メモテーブル", &store::PageValues::memos, text);
        // Set only after all four tables have been read, so an exception on the way leaves the
        // entry at nullopt and not at half a file.
        at->second = std::move(lands);
        return &*at->second;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Each land's values of a page read once per refresh: the survey sheets and the income page are
// read again by the sync of the adopted records, which takes them from here.
std::map<std::pair<std::string, std::string>, std::optional<store::PageValues>>& readPages() {
    static std::map<std::pair<std::string, std::string>, std::optional<store::PageValues>> pages;
    return pages;
}
// Empties the three caches when it goes out of scope. DATA_GET holds one for its whole run, so the
// next refresh reads the files anew. Pointers from landValues and wholePage must not be kept
// beyond that.
struct PagesOfOneRefresh {
    ~PagesOfOneRefresh() {
        openPages().clear();
        readPages().clear();
        wholePages().clear();
    }
};

// One land's values of a page database; nullptr when the file or the land is missing. The values
// stay until the refresh ends.
const store::PageValues* landValues(const std::string& file, const std::string& land) {
    if (land.empty()) return nullptr;
    auto [at, added] = readPages().try_emplace({file, land});
    if (!added) return at->second ? &*at->second : nullptr;
    const std::string path = store::valuationFilePath(file);
    auto& open = openPages()[file];
    if (!open) {
        if (!QvGlobal::FileExists(path)) {
            openPages().erase(file);
            return nullptr;
        }
        open = std::make_unique<dao::Database>(dao::Database::open(path));
    }
    if (const WholePage* whole = wholePage(file, *open)) {
        const auto it = whole->find(land);
        if (it == whole->end()) return nullptr;
        at->second = it->second;
        return &*at->second;
    }
    store::LoadedPage p = store::loadPage(*open, land);
    if (!p.found) return nullptr;
    at->second = std::move(p.values);
    return &*at->second;
}

// A direct-method record as stored; the master is opened once per refresh like the pages, and read
// through the sync's own connection while a sync runs so that its rows are seen before its commit.
// The record the sync has just read and written for a land is taken as it is, not read again.
struct MasterRecord {
    // owned holds a record read here; known points to one that belongs to the sync run, so a
    // MasterRecord must not outlive that run. owned goes first if both are set.
    std::optional<cases::FlatCase> owned;
    const cases::FlatCase* known = nullptr;  // the sync's, when it knows the master
    const cases::FlatCase* get() const { return owned ? &*owned : known; }
    explicit operator bool() const { return get() != nullptr; }
    const cases::FlatCase* operator->() const { return get(); }
};
// With a sync the run is asked first, then its own connection to the master; a run without a
// master gives an empty result, which tests false. Without a sync the master is opened once and
// kept in openPages beside the page files.
MasterRecord masterRecord(SO_KEISAN::ChokusetsuSyncRun* sync, const std::string& name, double number) {
    MasterRecord m;
    auto read = [&](dao::Database& db) { m.owned = cases::readFlatCase(db, cases::directMethodLayout(), {name, number}); };
    if (sync) {
        if (sync->Record(name, number, m.known)) return m;
        if (dao::Database* db = sync->Master()) read(*db);
        return m;
    }
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    auto& open = openPages()["Qv_SO_S01.MDB"];
    if (!open) {
        if (!QvGlobal::FileExists(path)) {
            openPages().erase("Qv_SO_S01.MDB");
            return m;
        }
        open = std::make_unique<dao::Database>(dao::Database::open(path));
    }
    read(*open);
    return m;
}

// The list's rows saved as store::savePages would save them (a head row per land, then every value),
// in one transaction, but a value the file already holds is not written again and the rest are one
// cached statement each: the file is read once up front instead of a seek per cell.
void saveChangedRows(dao::Database& db, const std::map<std::string, store::PageValues>& lands) {
    using Stored = std::map<std::string, std::map<store::ValueKey, dao::Variant>, dao::JapaneseLess>;
    auto readAll = [&](const char* table) {
        Stored out;
        for (auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table); !rs.Eof(); rs.MoveNext())
            out[rs[0].toText()][{rs[1].toDouble(), rs[2].toDouble()}] = rs[3].value();
        return out;
    };
    // Begun before the stored rows are read, so that the comparison and the writes belong to one
    // transaction.
    store::Transaction t(db);
    const Stored numbers = readAll("実数テーブル"), memos = readAll("メモテーブル");
    std::set<std::string, dao::JapaneseLess> heads;
    for (auto rs = db.openRecordset("SELECT 標準地番号 FROM 主テーブル"); !rs.Eof(); rs.MoveNext()) heads.insert(rs[0].toText());
    auto head = db.openTable("主テーブル", "IDX1");
    // A cell has three cases: without a stored row one is inserted, a different value is updated,
    // an equal one costs no statement. With 250 stored and 250 in the grid nothing runs. A stored
    // row that holds Null is still a row and gets the update.
    auto write = [&](const char* table, const Stored& stored, const dao::Variant& land, const store::ValueKey& k,
                     const dao::Variant& v) {
        const std::string where = " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?";
        const auto rows = stored.find(land.toText());
        const auto was = rows == stored.end() ? nullptr : [&]() -> const dao::Variant* {
            const auto it = rows->second.find(k);
            return it == rows->second.end() ? nullptr : &it->second;
        }();
        if (!was) {
            db.execute(std::string("INSERT INTO ") + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                       {land, k.group, k.index, v});
        } else if (!(*was == v)) {
            db.execute(std::string("UPDATE ") + table + " SET 値 = ?" + where, {v, land, k.group, k.index});
        }
    };
    for (const auto& [number, values] : lands) {
        if (rtrim(number).empty()) continue;
        const dao::Variant land(number);
        // A land new to the file gets its head row before its values. The Seek covers a number
        // that the index finds although heads does not: that row is edited instead of being added
        // twice.
        if (!heads.count(number)) {
            head.Seek("=", {land});
            if (head.NoMatch()) head.AddNew();
            else head.Edit();
            head["標準地番号"] = land;
            head.Update();
            heads.insert(number);
        }
        for (const auto& [k, v] : values.numbers) write("実数テーブル", numbers, land, k, v ? dao::Variant(*v) : dao::Variant(dao::Null));
        for (const auto& [k, v] : values.memos) write("メモテーブル", memos, land, k, v ? dao::Variant(*v) : dao::Variant(dao::Null));
    }
    t.commit();
}

// The master's values GET_Qv_SO_S01 and GetFloorRatios show (頁番号, 値番号): the sync run reads these
// of each record, not all its rows.
std::vector<std::pair<double, double>> masterValuesShown() {
    std::vector<std::pair<double, double>> v = {{1, 7}, {1, 10}, {1, 11}, {1, 13}, {2, 42}, {2, 43}, {2, 44}, {2, 45}, {3, 14},
                                                {4, 0}, {4, 3},  {4, 4},  {4, 8},  {6, 8},  {6, 10}};
    for (int k = 1; k <= 5; ++k)
        for (int n : {3, 4, 7, 10}) v.emplace_back(3, 100 * k + n);
    return v;
}

bool pageExists(const char* file) { return QvGlobal::FileExists(store::valuationFilePath(file)); }

}  // namespace tool01
}  // namespace

using namespace tool01;

// Lays out the window and hooks up its events; the list's files are touched only in the handlers.
// Loading prepares the title and the database, the first activation fills the grid, a changed cell
// recomputes its column and unloading saves.
SO_TOOL_01::SO_TOOL_01() : Form("SO_TOOL_01", "価格・想定建物一覧") {
    setSize(15000, 10000);
    auto& tb = SSActiveToolBars1;
    static const std::pair<const char*, const char*> kTools[] = {
        {"ID_戻る", "戻る"},       {"ID_全ON", "全ON"},         {"ID_全OFF", "全OFF"},     {"ID_用紙設定", "用紙設定"},
        {"ID_印刷開始", "印刷開始"}, {"ID_プレビュー", "プレビュー"}, {"ID_再表示", "再表示"}};
    std::vector<std::string> ids;
    for (const auto& [id, caption] : kTools) {
        tb.addTool(id, caption);
        ids.push_back(id);
    }
    tb.addBand("main", ids);
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };
    vaSpread1.add(0);
    // Hidden helper grid of one column: it holds the column numbers of the marked lands for
    // printing.
    vaSpread2.setVisible(false);
    vaSpread2.setMaxCols(1);
    setupGrid();
    row({&SSActiveToolBars1});
    row({&Label1, forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&grid()).item}, nullptr, true);

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        try {
            KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 0);
        } catch (const std::exception&) {
        }
        Label1.setCaption(core::openFile().FileTitleLine);
        const std::string path = store::valuationFilePath("SO_TOOL_01.MDB");
        try {
            // If the file cannot be created the list still opens, but LoadToolValues and DATA_PUT
            // then find no file and return without doing anything.
            if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateTool01Database(path);
        } catch (const std::exception& e) {
            forms::MsgBox("SO_TOOL_01.MDB を作成できません。" + forms::errorWords(e), forms::vbExclamation);
        }
        core::openFile().CurrentSheetName = "SO_TOOL_01";
        core::openFile().SheetReturnFlag = 0;
    };
    onActivate = [this] {
        // A window can be activated many times; without this flag each return to it would reload
        // the grid and drop what was typed since the last save.
        if (activated_) return;
        activated_ = true;
        DATA_GET();
        if (core::openFile().PageJumpPending == 1) core::openFile().PageJumpPending = 0;
    };
    onUnload = [this] {
        // Saves while the grid still has its columns. When DATA_GET closes the window for want of
        // a registry there are no columns, so no land is written.
        DATA_PUT();
        SOU_SOUZO::NavigateTaxOfficeDocuments();
    };
    grid().onCellChange = [this](int col, int row) {
        // The mark in row 1 enters no ratio. Column 0 holds the headers and must be kept out,
        // since CalcColumnRatios takes 0 to mean all columns.
        if (col >= 1 && row >= 2) CalcColumnRatios(col);
    };
}

SO_TOOL_01::~SO_TOOL_01() = default;

void SO_TOOL_01::setupGrid() {
    forms::Grid& g = grid();
    g.setMaxRows(kRows);
    g.setMaxCols(0);
    g.setColWidth(0, 34);
    for (int r = 1; r <= kRows; ++r) g.SetText(0, r, kRowSpecs[r].header);
    g.setRowHeight(4, 26);
    g.setRowHeight(28, 40);
}

void SO_TOOL_01::Disp(forms::Form* caller) {
    caller_ = caller;
    Show();
}

int SO_TOOL_01::landColumns() const {
    const forms::Grid& g = const_cast<SO_TOOL_01*>(this)->vaSpread1[0];
    return g.MaxCols();
}

// Reads a cell back from its displayed text with the thousands separators taken out: 1,250,000
// gives 1250000. Ratios and saving therefore work with the figure as shown, at the decimals of its
// row.
double SO_TOOL_01::number(int col, int row) {
    std::string digits;
    for (char c : grid().GetText(col, row))
        if (c != ',') digits += c;
    return cases::leadingNumber(digits);
}

void SO_TOOL_01::put(int col, int row, double value, const char* pattern) {
    grid().SetText(col, row, PRINT_V7::FormatNumber(value, std::string_view(pattern)));
}

// Returns false only when the registry file is missing, which makes DATA_GET close the window. A
// registry without lands of kinds 1 to 3 brings a message and returns true with an empty grid.
bool SO_TOOL_01::LoadStandardLandColumns() {
    forms::Grid& g = grid();
    g.setMaxCols(0);
    const std::string registry = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(registry)) {
        forms::MsgBox("標準地の登録を先に行ってください", forms::vbExclamation);
        return false;
    }
    std::vector<std::pair<std::string, int>> lands;
    {
        // The enclosing block ends this connection before landValues opens the same file for the
        // cache.
        dao::Database db = dao::Database::open(registry);
        auto rs = db.openRecordset("SELECT 標準地番号, 宅地区分 FROM 主テーブル WHERE 宅地区分 IN (1, 2, 3) "
                                   "ORDER BY 整理番号, 標準地番号");
        for (; !rs.Eof(); rs.MoveNext()) lands.emplace_back(rtrim(rs["標準地番号"].toText()), rs["宅地区分"].toInt());
    }
    g.setMaxCols(static_cast<int>(lands.size()));
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const auto& [land, kind] = lands[c - 1];
        g.setColWidth(c, 20);
        g.setCellProp(c, 1, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
        g.SetText(c, 2, land);
        g.SetText(c, 3, kKinds[kind]);
        for (int r = 6; r <= kRows; ++r)
            if (kRowSpecs[r].pattern) g.setCellProp(c, r, forms::CellProp::HAlign, 1L);  // numbers to the right
        // Of these rows 29 and 30, last year's two prices, stay open for typing; the rest are
        // locked and grey.
        for (int r = 2; r <= kRows; ++r)
            if (!editableRow(r)) {
                g.setCellProp(c, r, forms::CellProp::Lock, 1L);
                g.setCellProp(c, r, forms::CellProp::BackColor, long(0xE0E0E0));
            }
        // Rows 4, 5 and 7 are taken from the registry on each refresh. Text 2, where there is one,
        // follows the address in brackets on a second line.
        if (const auto v = landValues("SO_02.MDB", land)) {
            const std::string city = v->text({1, 10}), place = v->text({1, 1}), home = v->text({1, 2});
            std::string text = MduMap::AddMissingAddressPart(city, place, "");
            if (!home.empty()) text += "\r\n（" + home + "）";
            g.SetText(c, 4, text);
            g.SetText(c, 5, v->text({1, 3}));
            put(c, 7, v->number({1, 1}), "#,##0.00");
        }
    }
    if (g.MaxCols() > 0) g.setActiveCell(1, 1);
    else forms::MsgBox("対象の宅地が存在しません", forms::vbExclamation);
    return true;
}

// Runs before the page databases are read, so what lasts from here is what they do not replace,
// above all the typed rows 29 and 30. Rows up to 5 and row 7 are passed over because
// LoadStandardLandColumns has just filled them. A number the file lacks leaves its cell empty.
void SO_TOOL_01::LoadToolValues() {
    const std::string path = store::valuationFilePath("SO_TOOL_01.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    forms::Grid& g = grid();
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const std::string land = trim(g.GetText(c, 2));
        if (land.empty()) continue;
        const store::LoadedPage p = store::loadPage(db, land);
        for (int r = 6; r <= kRows; ++r) {
            if (r == 7) continue;
            const store::ValueKey k{1, double(r)};
            if (kRowSpecs[r].pattern) {
                // Shown as the row shows its numbers (the grid's cells format what they hold).
                if (p.values.hasNumber(k)) {
                    if (r == 32) g.SetText(c, r, PRINT_V7::FormatPattern(p.values.number(k), "#.0"));
                    else put(c, r, p.values.number(k), kRowSpecs[r].pattern);
                }
            } else if (p.values.memos.count(k)) {
                g.SetText(c, r, p.values.memo(k));
            }
        }
    }
}

// values lists the sheet's numbers in the order of kRowsOf, that is for rows 6 and 8 to 12. A land
// without a sheet keeps what LoadToolValues put there.
void SO_TOOL_01::surveySheet(int col, const char* file, const int (&values)[6]) {
    const std::string land = trim(grid().GetText(col, 2));
    const auto v = landValues(file, land);
    if (!v) return;
    static const int kRowsOf[] = {6, 8, 9, 10, 11, 12};
    const bool commercial = grid().GetText(col, 3) == "商業地";
    for (int i = 0; i < 6; ++i) {
        const int r = kRowsOf[i];
        put(col, r, v->number({1, double(values[i])}), r == 12 && commercial ? "#.0" : kRowSpecs[r].pattern);
    }
}

void SO_TOOL_01::GetSurveySheetH1(int col) { surveySheet(col, "SO_H1.MDB", {2, 9, 10, 11, 7, 8}); }
void SO_TOOL_01::GetSurveySheetH2(int col) { surveySheet(col, "SO_H2.MDB", {2, 9, 10, 11, 7, 8}); }
// On the industrial sheet five of the six values sit two numbers higher than on the others; the
// road width is 2 on all three.
void SO_TOOL_01::GetSurveySheetH3(int col) { surveySheet(col, "SO_H3.MDB", {2, 11, 12, 13, 9, 10}); }

void SO_TOOL_01::GetSurveySheetValues() {
    forms::Grid& g = grid();
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const std::string kind = g.GetText(c, 3);
        if (kind == kKinds[1]) GetSurveySheetH1(c);
        else if (kind == kKinds[2]) GetSurveySheetH2(c);
        else if (kind == kKinds[3]) GetSurveySheetH3(c);
    }
}

// Rows 31 and 34 show the page's price whenever the page's file exists: empty for a land the page
// lacks, so no price stored from an earlier state of the page stays behind.
void SO_TOOL_01::pagePrice(const char* file, double value, int row) {
    if (!pageExists(file)) return;
    for (int c = 1; c <= grid().MaxCols(); ++c) {
        const std::string land = trim(grid().GetText(c, 2));
        if (land.empty()) continue;
        const auto v = landValues(file, land);
        put(c, row, v ? v->number({1, value}) : 0, "#,###");
    }
}

// Both prices feed CalcColumnRatios: row 34 divides in row 35, and row 31 divides in row 37.
void SO_TOOL_01::GetComparativePrice() { pagePrice("SO_03.MDB", 62, 34); }
void SO_TOOL_01::GET_SO_06() { pagePrice("SO_06.MDB", 1, 31); }

void SO_TOOL_01::GET_SO_08() {
    if (!pageExists("SO_08.MDB")) return;
    for (int c = 1; c <= grid().MaxCols(); ++c) {
        const auto v = landValues("SO_08.MDB", trim(grid().GetText(c, 2)));
        if (!v) continue;
        put(c, 27, v->number({1, 6}), "#.0");
        // The breakdown text with its individuality-rate placeholder filled from the decision page.
        grid().SetText(c, 28, SO_Bun_Prev::Kosei_Bun_Conv(v->memo({1, 7}), "SO_08", trim(grid().GetText(c, 2))));
        put(c, 33, v->number({1, 8}), "#,###");
    }
}

// Fills the building and income rows from the direct-method record that a land's page names by
// text 1 and number 1. A land whose 算定方法 is 1 is synced and then shown, for another method the
// rows are emptied, and a land without the page is left as it is.
void SO_TOOL_01::GET_SO_04() {
    if (!pageExists("SO_04.MDB")) return;
    forms::Grid& g = grid();
    // The survey sheets and the master opened once for all lands, not once a land.
    SO_KEISAN::ChokusetsuSyncRun sync;
    sync.ReadPagesThrough(landValues);
    sync.ReadOnlyValues(masterValuesShown());
    // While this is set, masterRecord reads through the run. clear is declared after sync and so
    // is destroyed before it, also on an exception, which keeps sync_ from pointing at a run that
    // is gone.
    sync_ = &sync;
    struct Clear {
        SO_KEISAN::ChokusetsuSyncRun*& p;
        ~Clear() { p = nullptr; }
    } clear{sync_};
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const std::string land = trim(g.GetText(c, 2));
        const auto v = landValues("SO_04.MDB", land);
        if (!v) continue;
        const auto method = v->head.find("算定方法");
        const bool adopted = method != v->head.end() && !method->second.isNull() && method->second.toDouble() == 1;
        if (!adopted) {
            // Empties rows 13 to 26, 36 and 38 to 41, which this source fills or which follow from
            // it. Rows 27 to 35 have other origins, and 37 is recomputed at the end.
            for (int r = 13; r <= kRows; ++r)
                if (r <= 26 || r == 36 || r >= 38) g.SetText(c, r, "");
            continue;
        }
        // The column's kind is the registry's, read with the columns (1..3 only), so no second look-up.
        for (int kind = 1; kind <= 3; ++kind)
            if (g.GetText(c, 3) == kKinds[kind]) sync.FromSheet(kind, land);
        GET_Qv_SO_S01(v->text({1, 1}), v->number({1, 1}), c);
    }
    sync.Finish();
}

// A blank name with number 0 means that no record is chosen. Then, and when the record is not
// found, the column keeps its present text.
void SO_TOOL_01::GET_Qv_SO_S01(const std::string& name, double number, int col) {
    if (trim(name).empty() && number == 0) return;
    const MasterRecord rec = masterRecord(sync_, name, number);
    if (!rec) return;
    auto value = [&](double p, double n) { return rec->value(p, n).value_or(0); };
    forms::Grid& g = grid();
    g.SetText(col, 13, rec->text("用途２", true));
    put(col, 14, value(1, 7), "#,##0.00");
    g.SetText(col, 16, rec->text("構造２", true));
    std::string floors;
    // A part starts with a blank and is left out when its count is 0: five floors above ground and
    // one below read 5F 1B after a leading blank.
    if (value(1, 10) != 0) floors += " " + PRINT_V7::FormatPattern(value(1, 10), "#") + "F";
    if (value(1, 11) != 0) floors += " " + PRINT_V7::FormatPattern(value(1, 11), "#") + "B";
    g.SetText(col, 17, floors);
    put(col, 18, value(1, 13), "#,##0.00");
    put(col, 20, value(3, 14), "#,##0.00");
    GetFloorRatios(name, number, col);
    put(col, 23, value(4, 8), "#,###");
    put(col, 25, value(2, 42), "#,###");
    put(col, 26, value(2, 43), "#,###");
    put(col, 36, value(6, 10), "#,###");
    put(col, 38, value(4, 0), "#.0");
    put(col, 39, value(4, 4), "#.0");
    put(col, 40, value(6, 8), "#.0");
    put(col, 41, value(4, 3), "#.0");
}

void SO_TOOL_01::GetFloorRatios(const std::string& name, double number, int col) {
    const MasterRecord rec = masterRecord(sync_, name, number);
    if (!rec) return;
    auto value = [&](double p, double n) { return rec->value(p, n).value_or(0); };
    static const char* const kClasses[] = {"", "算出区分１", "算出区分２", "算出区分３", "算出区分４", "算出区分５"};
    // The first line of the breakdown that covers floor t, above ground or below.
    auto find = [&](double t, bool below) {
        // Lines are tried from 1 upwards and the first match wins; 0 means none. 塔屋 and 駐車 lines
        // are passed over, a 地下 line serves only floors below ground, and a line without a class
        // serves either.
        for (int k = 1; k <= 5; ++k) {
            const std::string cls = trim(rec->text(kClasses[k], true));
            if (cls == "塔屋" || cls == "駐車") continue;
            if (!cls.empty() && (cls == "地下") != below) continue;
            const double lo = value(3, 100 * k + 3), hi = value(3, 100 * k + 4);
            bool match = false;
            // Two bounds make a range: 2 and 5 cover floor 3, while a lower bound above the upper
            // one covers nothing. A single bound stands for that one floor. The walk goes in steps
            // of 1 from lo, so the equality test relies on whole floor numbers.
            if (lo != 0 && hi != 0) {
                for (double f = lo; f <= hi && !match; ++f) match = f == t;
            } else if ((lo != 0) != (hi != 0)) {
                match = (lo != 0 ? lo : hi) == t;
            }
            if (match) return k;
        }
        return 0;
    };
    const double F = value(2, 44), B = value(2, 45);
    int k = 0;
    // A floor above ground has precedence; B is looked at only when F is 0.
    if (F != 0) k = find(F, false);
    else if (B != 0) k = find(B, true);
    if (k) put(col, 21, value(3, 100 * k + 7), "#.0");
    if (const int first = find(1, false)) {
        put(col, 22, value(3, 100 * first + 7), "#.0");
        put(col, 24, value(3, 100 * first + 10), "#,###");
    }
}

// Works from the cells as displayed, so the rows it reads must be filled before it runs. Column 0
// stands for all columns. A divisor of 0 gives 0 instead of a division.
void SO_TOOL_01::CalcColumnRatios(int col) {
    forms::Grid& g = grid();
    const int from = col == 0 ? 1 : col, to = col == 0 ? g.MaxCols() : col;
    for (int c = from; c <= to; ++c) {
        const double plot = number(c, 8);
        // A building area of 80 on a plot of 200 gives 100 * 80 / 200 = 40 per cent; row 19 does
        // the same with the total floor area.
        put(c, 15, plot == 0 ? 0 : CALCLIB::RoundByMode(100 * number(c, 14) / plot, 1, 0), "#");
        put(c, 19, plot == 0 ? 0 : CALCLIB::RoundByMode(100 * number(c, 18) / plot, 1, 0), "#");
        const double previous = number(c, 30), now = number(c, 31);
        // 206,000 after 200,000 gives 100 * (1.03 - 1) = 3.0. Without a price for last year the
        // rate is 0, and printPages tells that from an unchanged price by looking at both prices.
        g.SetText(c, 32, PRINT_V7::FormatPattern(previous == 0 ? 0 : CALCLIB::RoundByMode(100 * (now / previous - 1), 1, -1), "#.0"));
        const double comparative = number(c, 34);
        put(c, 35, comparative == 0 ? 0 : CALCLIB::RoundByMode(100 * now / comparative, 1, -1), "#.0");
        put(c, 37, now == 0 ? 0 : CALCLIB::RoundByMode(100 * number(c, 36) / now, 1, -1), "#.0");
    }
}

// pages is declared first so that the caches last for the whole refresh and are emptied on each
// way out. The saved values go in before the sources that overwrite them, and the ratios come last
// because they need rows such as 14, 18, 31, 34 and 36.
void SO_TOOL_01::DATA_GET() {
    PagesOfOneRefresh pages;
    if (!LoadStandardLandColumns()) {
        Unload();
        return;
    }
    LoadToolValues();
    GetSurveySheetValues();
    GetComparativePrice();
    GET_SO_04();
    GET_SO_06();
    GET_SO_08();
    CalcColumnRatios(0);
}

// Saves rows 2 to 41 as displayed; the marks of row 1 are not kept. Returns false when the file is
// missing or, after a message, when writing fails.
bool SO_TOOL_01::DATA_PUT() {
    const std::string path = store::valuationFilePath("SO_TOOL_01.MDB");
    if (!QvGlobal::FileExists(path)) return false;
    forms::Grid& g = grid();
    // A land another program deleted meanwhile keeps no column; the others are saved.
    std::vector<std::string> numbers;
    for (int c = 1; c <= g.MaxCols(); ++c) numbers.push_back(trim(g.GetText(c, 2)));
    const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(numbers);
    std::map<std::string, store::PageValues> lands;
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const std::string land = trim(g.GetText(c, 2));
        if (land.empty() || gone.count(land)) continue;
        store::PageValues& v = lands[land];
        for (int r = 2; r <= kRows; ++r) {
            // Matches LoadToolValues: group 1, the row as index, numbers for rows with a pattern
            // and memos for the others. The row number is thus part of the stored data, and
            // reordering kRowSpecs would put saved values into other rows.
            const store::ValueKey k{1, double(r)};
            if (kRowSpecs[r].pattern) v.numbers[k] = number(c, r);
            else v.memos[k] = g.GetText(c, r);
        }
    }
    try {
        dao::Database db = dao::Database::open(path);
        // Every land's rows or none of them.
        saveChangedRows(db, lands);
    } catch (const std::exception& e) {
        forms::MsgBox("価格・想定建物一覧を保存できません。" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

// Mode 2 previews, other modes print. The marked columns are noted in vaSpread2 first, one per
// row: marks on columns 2, 5 and 9 leave 2, 5, 9, and the slots are filled in that order.
void SO_TOOL_01::PrintList(int mode) {
    pages_ = 0;
    forms::Grid& g = grid();
    vaSpread2.setMaxRows(0);
    for (int c = 1; c <= g.MaxCols(); ++c)
        if (text::leadingWholeNumber<int>(g.GetText(c, 1)).value_or(0) != 0) {
            vaSpread2.setMaxRows(vaSpread2.MaxRows() + 1);
            vaSpread2.SetText(1, vaSpread2.MaxRows(), std::to_string(c));
        }
    const int marked = vaSpread2.MaxRows();
    if (marked == 0) {
        forms::MsgBox("印刷したい宅地に印をつけてください。", forms::vbExclamation);
        return;
    }
    // What the list would print blank or too narrow to read comes up before anything goes out.
    MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { printPages(mode); });
}

// Draws the pages from the list PrintList made, which must hold at least one row. It can also run
// as a rehearsal: messages are then held back and pages_ is not counted.
void SO_TOOL_01::printPages(int mode) {
    forms::Grid& g = grid();
    const int marked = vaSpread2.MaxRows();
    const int engineMode = mode == 2 ? 1 : 0;
    // Rounds up: kSlots marks fill one page, and one more opens a second.
    const int pageCount = (marked - 1) / kSlots + 1;
    const std::string tpl = MduPrint_V7::TemplatePath("Tool-01.crf");
    for (int p = 1; p <= pageCount; ++p) {
        if (!QvGlobal::FileExists(tpl)) {
            if (!MduPrint_V7::Rehearsing()) forms::MsgBox("この様式は印刷出来ません！", forms::vbExclamation);
            return;
        }
        MduPrint_V7::Page page;
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, tpl, engineMode, bx, by, 0, 0, true, true, "", 0, 0);
        MduPrint_V7::SetDefaultPageFont(page);
        MduPrint_V7::SetPageFont(page, 360, 360);
        MduPrint_V7::SetItemText(page, "ページ", std::to_string(p));
        for (int s = 1; s <= kSlots; ++s) {
            const int n = (p - 1) * kSlots + s;
            if (n > marked) break;
            const int c = text::leadingWholeNumber<int>(vaSpread2.GetText(1, n)).value_or(0);
            const std::string slot = std::to_string(s);
            MduPrint_V7::SetPrintKey(page, g.GetText(c, 2));  // the slot's land, by its number
            MduPrint_V7::SetPageFont(page, 360, 360);
            // № is the land's column in the grid, not its slot or its rank among the marked ones.
            MduPrint_V7::SetItemText(page, "№" + slot, std::to_string(c));
            for (int r = 2; r <= kRows; ++r) {
                const RowSpec& spec = kRowSpecs[r];
                if (!*spec.item) continue;
                std::string text;
                if (!spec.pattern) {
                    text = g.GetText(c, r);
                    // An address over 88 bytes in Shift-JIS loses the line break before its
                    // bracketed part and runs on as one line; a shorter one keeps both lines.
                    if (r == 4 && QvGlobal::SjisByteLength(text) > 88) {
                        std::string flat;
                        for (char ch : text)
                            if (ch != '\r' && ch != '\n') flat += ch;
                        text = flat;
                    }
                } else if (r == 32) {
                    // An unchanged price prints as ±0, for example with 200,000 in both years. If
                    // either price is missing the item is not set.
                    const double rate = number(c, 32);
                    if (rate != 0) text = PRINT_V7::FormatNumber(rate, std::string_view("#.0"));
                    else if (number(c, 30) != 0 && number(c, 31) != 0) text = "±0";
                    else continue;
                } else {
                    text = PRINT_V7::FormatNumber(number(c, r), std::string_view(spec.pattern));
                }
                // The template names its items by row and slot: the road width of slot 2 goes to
                // 道路2.
                MduPrint_V7::SetItemText(page, spec.item + slot, text);
            }
        }
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
        MduPrint_V7::EndTemplatePage(page, engineMode);
        if (!MduPrint_V7::Rehearsing()) ++pages_;
    }
    MduPrint_V7::EndPrintJob(engineMode, 1, 0);
    if (engineMode == 0 && !MduPrint_V7::Rehearsing()) forms::MsgBox("印刷終了しました。", forms::vbInformation);
}

void SO_TOOL_01::RunToolCommand(const std::string& id) {
    forms::Grid& g = grid();
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_全ON" || id == "ID_全OFF") {
        for (int c = 1; c <= g.MaxCols(); ++c) g.SetText(c, 1, id == "ID_全ON" ? "1" : "0");
    } else if (id == "ID_用紙設定") {
        PrinterOpt settings;
        settings.Load();
        settings.Disp("SO_TOOL_01");
        if (settings.isLoaded()) settings.Unload();
    } else if (id == "ID_印刷開始") {
        if (!output::PrinterOrCommands(caption(), [this] { PrintList(2); }, {})) return;
        if (forms::MsgBox("印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) PrintList(1);
    } else if (id == "ID_プレビュー") {
        PrintList(2);
    } else if (id == "ID_再表示") {
        // Saving comes first because DATA_GET rebuilds the columns from nothing, and last year's
        // prices typed since the last save would be lost. The marks of row 1 are not stored and do
        // go.
        DATA_PUT();
        DATA_GET();
    }
}

void SO_TOOL_01::pr_fmListBox_ListEnter(const std::string&) {}

namespace print {
// Makes both lists known to the form registry by name; each call of a factory builds a new form
// and hands over its ownership.
void RegisterIncomeLists() {
    forms::registerForm("SO_TOOL_01", [] { return std::unique_ptr<forms::Form>(new SO_TOOL_01()); });
    forms::registerForm("SO_TOOL_02", [] { return std::unique_ptr<forms::Form>(new SO_TOOL_02()); });
}
}  // namespace print
