/*
 * Keeps an allocation sheet on disk and brings it back: per-case values in yearly MDB databases,
 * master groups, templates and conditions in INI files. Within a database, a value's control name
 * and grid cell type choose one of four tables, and the writing and reading paths share that
 * choice, so a value is sought where it was put. DATA_PUT sends a whole sheet through one
 * ValueTables in one transaction; DATA_GET gathers the rows into maps first and then fills the
 * sheet by its present cell types. INI keys are built from the sheet's own row titles, so a
 * selection that is part of a title has to be set before its row is read. Problems meant for the
 * user leave through fail() as numbered errors, while a missing file usually just answers false or
 * an empty result.
 */
#include "cases/allocation_store.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_text_file.h"
#include "core/common/record_value.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "store/aux_databases.h"
#include "store/owner_rows.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

namespace cases::allocation {

namespace {

// These texts are part of what is stored (row keys, section names, a file name); changing one
// leaves values saved earlier out of reach.
const char* const kItem = "配分法計算表";
const char* const kGrid = "vaSpread1";
const char* const kMasterName = "更地等価格テンプレート.ini";
const char* const kSheetForm = "Qv_SO_T01_SAR";
const char* const kMasterSection = "Qv_SO_T01_HAI";

// Counted in code points, not bytes: DATA_PUT decodes the remark to UTF-32 before cutting it, so a
// piece never ends inside a character.
constexpr std::size_t kRemarkPiece = 100;

// Failures shown to the user carry this number (the program's own, not a database error).
constexpr int kAllocationError = 31001;

// Does not return, so callers go straight on after it without a return of their own.
[[noreturn]] void fail(const std::string& message) { throw forms::NumberedError(kAllocationError, message); }

// Labels and buttons take their texts from the grid layout and are not data. CellType answers
// kLabel outside the grid, so a position off the grid is refused here as well, which DATA_GET
// relies on before it indexes the cells.
bool storedCell(int col, int row, int lastCol) {
    if (col > lastCol) return false;
    const int t = CellType(col, row);
    return t != kLabel && t != kButton;
}

// A file's bytes when they are CP932 text without NUL bytes; otherwise a message naming the file.
void checkCp932File(const std::string& path, const std::string& what) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) fail(what + "を開けません。\r\n" + (why.empty() ? path : why));
    if (bytes.find('\0') != std::string::npos) fail(what + "の内容が壊れています。\r\n" + path);
    // The decoded text is thrown away; only whether the strict conversion throws matters.
    try {
        (void)text::fromCp932Strict(bytes);
    } catch (const std::exception&) {
        fail(what + "の文字コードがシフトJISではありません。\r\n" + path);
    }
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found at every
// position and the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

// Title and second column joined. Where column 2 is a selection, the key changes with the choice
// made, so the same row has a different key under each item.
std::string rowKey(const Sheet& s, int row) { return s.at(1, row) + s.at(2, row); }

// The cast to unsigned char is needed because tolower is undefined for negative values, which the
// bytes of Japanese UTF-8 text can be as plain char.
std::string lowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The enumerators also index the two five-element arrays of ValueTables; a further table needs
// those arrays enlarged.
enum class SheetTable { None, Text, Number, GridText, GridNumber };

// Where a value goes by its control name (any letter case) and, for grid cells, the cell type.
SheetTable sheetValueTable(const std::string& control, const std::string& cellType) {
    // The cell type counts for grid controls only, so other controls may pass any. For example
    // vaSpread1 with type "13" goes to the grid number table and with "8" to the grid text table,
    // while type "5", a label, has no table.
    const std::string name = lowerAscii(control);
    if (name == "imtext1" || name == "combo1" || name == "combo2") return SheetTable::Text;
    if (name == "imnumber1" || name == "check1" || name == "option1" || name == "imn_t01_s") return SheetTable::Number;
    if (name == "vspread1" || name == "ss1" || name == "vaspread1") {
        const std::string t = cellType;
        if (t == "1" || t == "8") return SheetTable::GridText;
        if (t == "2" || t == "10" || t == "13") return SheetTable::GridNumber;
    }
    return SheetTable::None;
}

// Null for None, which GET_DENTAKU uses as its test for a control that is not stored.
const char* sheetTableName(SheetTable t) {
    switch (t) {
    case SheetTable::Text: return "文字テーブル";
    case SheetTable::Number: return "数値テーブル";
    case SheetTable::GridText: return "SS文字テーブル";
    case SheetTable::GridNumber: return "SS数値テーブル";
    default: return nullptr;
    }
}

// The four tables of one open sheet database: the rows of one sheet (項目, 番号1 to 番号3) read once
// per table, then written by prepared statements.
class ValueTables {
public:
    // Keeps only a reference, so the database must outlive this object.
    explicit ValueTables(dao::Database& db) : db_(db) {}

    // Answers false, with nothing written, when the control and cell type have no table. For the
    // number tables the text is turned into a number first.
    bool put(const std::string& item, const SheetKey& key, double kind, const std::string& control, double index,
             int col, int row, const std::string& cellType, const std::string& value) {
        const SheetTable where = sheetValueTable(control, cellType);
        if (where == SheetTable::None) return false;
        const bool grid = where == SheetTable::GridText || where == SheetTable::GridNumber;
        const bool number = where == SheetTable::Number || where == SheetTable::GridNumber;
        // The order of these values must match the field lists in table(): control, index, then
        // for grid cells the two positions.
        std::vector<dao::Variant> k{control, index};
        // 行番号 holds the grid column and 列番号 the row; stored sheets depend on this order.
        if (grid) {
            k.emplace_back(static_cast<double>(col));
            k.emplace_back(static_cast<double>(row));
        }
        // Owner values in the order of ownerFields: 項目, 番号1, 番号2, 番号3.
        store::OwnerRows& rows = table(where, {item, key.name, key.number, kind});
        if (number) rows.put(k, profile::leadingNumber(value));
        else rows.put(k, value);
        return true;
    }

    // The remark's pieces of the sheet from `first` on (ImText1 at 2, 1002, 2002, ...).
    void dropRemarkPieces(const std::string& item, const SheetKey& key, double kind, double first) {
        table(SheetTable::Text, {item, key.name, key.number, kind}).dropIf([&](const std::vector<dao::Variant>& k) {
            return k[0].isText() && dao::compareJapanese(k[0].text(), "ImText1") == 0 && k[1].isNumber() &&
                   k[1].toDouble() >= first;
        });
    }

private:
    // Each table has one slot, reused while the owner stays the same, so a whole sheet needs one
    // reading per table. Another owner replaces the slot, and a reference handed out before for
    // that table is then dangling.
    store::OwnerRows& table(SheetTable t, std::vector<dao::Variant> owner) {
        auto& slot = open_[static_cast<int>(t)];
        if (!slot || owner_[static_cast<int>(t)] != owner) {
            static const std::vector<std::string> ownerFields{"項目", "番号1", "番号2", "番号3"};
            static const std::vector<std::string> item{"コントロール名", "インデックス番号"};
            static const std::vector<std::string> cell{"コントロール名", "インデックス番号", "行番号", "列番号"};
            const bool grid = t == SheetTable::GridText || t == SheetTable::GridNumber;
            // Must come before the owner is moved into owner_ below, as it still needs the values.
            slot = std::make_unique<store::OwnerRows>(db_, sheetTableName(t), ownerFields, owner, grid ? cell : item, "データ");
            owner_[static_cast<int>(t)] = std::move(owner);
        }
        return *slot;
    }
    dao::Database& db_;
    std::array<std::unique_ptr<store::OwnerRows>, 5> open_;
    std::array<std::vector<dao::Variant>, 5> owner_;
};

}  // namespace

// Kind 1 gives "SO_T01_DENTAKU.MDB" in the year's data folder.
std::string AllocationDatabasePath(int kind) {
    return Sou_jirei::GetYearDataPath() + "/SO_T0" + std::to_string(kind) + "_DENTAKU.MDB";
}

// The owner name must match exactly, letter case included; an unlisted one gives 0.
int ZpfGetJireiKubunNo(const std::string& owner) {
    if (owner == "SO_T01_1") return Sou_jirei::IsTorihikiKind(kKindT01);
    if (owner == "SO_T02_1") return Sou_jirei::IsTorihikiKind(kKindT02);
    if (owner == "SO_T03_1") return Sou_jirei::IsTorihikiKind(kKindT03);
    return 0;
}

// Writes a single value with tables opened for this call alone and begins no transaction. For many
// values of one sheet, share one ValueTables as DATA_PUT does, so that the sheet's rows are not
// read again for each value.
bool PUT_DENTAKU(dao::Database& db, const std::string& item, const SheetKey& key, double kind,
                 const std::string& control, double index, int col, int row, const std::string& cellType,
                 const std::string& value) {
    ValueTables tables(db);
    return tables.put(item, key, kind, control, index, col, row, cellType, value);
}

// No value means that the control has no table or that no row exists. A row whose data is null
// does answer: "0" from a number table, an empty text from a text table.
std::optional<std::string> GET_DENTAKU(dao::Database& db, const std::string& item, const SheetKey& key, double kind,
                                       const std::string& control, double index, int col, int row,
                                       const std::string& cellType) {
    const SheetTable where = sheetValueTable(control, cellType);
    const char* table = sheetTableName(where);
    if (!table) return std::nullopt;
    // Seek matches these to the index fields by position, so the order is fixed: item, name,
    // number, kind, control, index, then for grid cells column and row.
    std::vector<dao::Variant> k{item, key.name, key.number, kind, control, index};
    const bool grid = where == SheetTable::GridText || where == SheetTable::GridNumber;
    if (grid) {
        k.emplace_back(static_cast<double>(col));
        k.emplace_back(static_cast<double>(row));
    }
    dao::Recordset rs = db.openTable(table, "IDX1");
    rs.Seek("=", k);
    if (rs.NoMatch()) return std::nullopt;
    const dao::Variant v = rs["データ"].value();
    if (where == SheetTable::Number || where == SheetTable::GridNumber)
        return NumberText(v.isNull() ? 0 : v.toDouble());
    return v.isNull() ? std::string() : v.toText();
}

// Stores the sheet completely or not at all, creating the database first when the file does not
// exist.
void DATA_PUT(const Sheet& s, const std::string& path, const SheetKey& key, int kind) {
    // Skipped only if name, number and kind are all empty or zero; one of them set is enough to
    // store.
    if (key.name.empty() && key.number == 0 && kind == 0) return;
    if (!QvGlobal::FileExists(path)) KELMAR::CreateCardDatabase(path);
    cases::OpenCaseDatabase open(path);
    dao::Database& db = open.db();
    db.beginTrans();
    try {
        // Declared inside the try so that it is gone, with the row objects it owns, before the
        // handler rolls back.
        ValueTables tables(db);
        auto put = [&](const char* control, double index, int col, int row, int type, const std::string& value) {
            tables.put(kItem, key, kind, control, index, col, row, std::to_string(type), value);
        };
        // The remark is longer than the 100 characters of データ: its first piece stays where every
        // reader looks, the rest follows under indexes 1002, 2002, ... that older readers pass by. The
        // pieces of a longer remark before go first.
        const std::u32string remark = text::utf8::decode(s.remark);
        // Rounded up, and at least one. A remark of 250 characters gives (250 + 99) / 100 = 3
        // pieces at 2, 1002 and 2002, so stored pieces from 3002 on are dropped.
        const std::size_t pieces = std::max<std::size_t>(1, (remark.size() + kRemarkPiece - 1) / kRemarkPiece);
        tables.dropRemarkPieces(kItem, key, kind, 2 + 1000.0 * pieces);
        // The test for piece 0 lets an empty remark run the loop once, which overwrites an earlier
        // first piece with an empty text.
        for (std::size_t piece = 0, at = 0; piece == 0 || at < remark.size(); ++piece, at += kRemarkPiece)
            put("ImText1", 2 + 1000.0 * piece, 0, 0, 0, text::utf8::encode(remark.substr(at, kRemarkPiece)));
        // One row per choice, with 1 on the chosen one. An option of -1 stores three zeros, which
        // DATA_GET reads as no choice.
        for (int i = 0; i < 3; ++i) put("Option1", i, 0, 0, 0, s.option == i ? "1" : "0");
        put("Check1", 100, 0, 0, 0, s.check ? "1" : "0");
        put("Combo2", 0, 0, 0, 0, s.digits);
        put("Combo2", 1, 0, 0, 0, s.unit);
        // Columns 1 to 4 only; the memos of column 8 are kept by SaveMemos in a file of their own.
        for (int row = 1; row <= kRows; ++row)
            for (int col = 1; col <= 4; ++col)
                if (storedCell(col, row, 4)) put(kGrid, 0, col, row, CellType(col, row), s.at(col, row));
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

// False only when the database file is missing; a case without rows still answers true. Cells,
// option and check that have no stored value keep what the sheet held, so clear the sheet first if
// nothing of another case may remain. The remark, the digits and the unit are always set anew.
bool DATA_GET(Sheet& s, const std::string& path, const SheetKey& key, int kind, bool allColumns) {
    if (!QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    dao::Database& db = open.db();
    const std::vector<dao::Variant> params{std::string(kItem), key.name, key.number, static_cast<double>(kind)};
    const std::string where = " WHERE 項目 = ? AND 番号1 = ? AND 番号2 = ? AND 番号3 = ?";
    // Every row of the case in one query per table; names compare without regard to letter case.
    std::map<std::pair<std::string, int>, dao::Variant> controls;
    // Both tables fill one map, keyed by the lower-case control name and the index.
    for (const char* table : {"文字テーブル", "数値テーブル"}) {
        dao::Recordset rs = db.openRecordset(std::string("SELECT コントロール名, インデックス番号, データ FROM ") + table + where, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string name = rs["コントロール名"].value().toText();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            controls[{name, text::wholeNumber<int>(rs["インデックス番号"].value().toDouble()).value_or(0)}] = rs["データ"].value();
        }
    }
    std::map<std::pair<int, int>, dao::Variant> cells;
    for (const char* table : {"SS文字テーブル", "SS数値テーブル"}) {
        dao::Recordset rs = db.openRecordset(
            std::string("SELECT コントロール名, 行番号, 列番号, データ FROM ") + table + where + " AND インデックス番号 = 0", params);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string name = rs["コントロール名"].value().toText();
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name != "vaspread1") continue;
            // The same exchange of the two fields as in ValueTables::put.
            const int col = text::wholeNumber<int>(rs["行番号"].value().toDouble()).value_or(0);
            const int row = text::wholeNumber<int>(rs["列番号"].value().toDouble()).value_or(0);
            const bool numeric = std::string(table) == "SS数値テーブル";
            cells[{col, row}] = rs["データ"].value();
            // Settled here because the map no longer tells which table a value came from; a null
            // from the text table stays null and becomes an empty text later.
            if (numeric && cells[{col, row}].isNull()) cells[{col, row}] = dao::Variant(0.0);
        }
    }

    // A null pointer means no such row, which is different from a row whose data is null. The
    // pointer leads into the map above, so the map must not change while it is used.
    auto control = [&](const char* name, int index) -> const dao::Variant* {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = controls.find({lower, index});
        return it == controls.end() ? nullptr : &it->second;
    };
    s.remark.clear();
    // Pieces are joined by rising index until the first one missing; a piece with null data adds
    // nothing but does not end the remark.
    for (int piece = 0; piece < 50; ++piece) {
        const dao::Variant* part = control("ImText1", 2 + 1000 * piece);
        if (!part) break;
        if (!part->isNull()) s.remark += part->toText();
    }
    for (int i = 0; i < 3; ++i)
        if (const dao::Variant* v = control("Option1", i); v && !v->isNull() && v->toDouble() == 1) s.option = i;
    if (const dao::Variant* v = control("Check1", 100); v && !v->isNull()) s.check = v->toDouble() != 0 ? 1 : 0;
    const dao::Variant* d = control("Combo2", 0);
    s.digits = d && !d->isNull() ? d->toText() : "整数";
    const dao::Variant* u = control("Combo2", 1);
    s.unit = u && !u->isNull() ? u->toText() : "百万円";
    // All columns means up to 8, beyond the four that DATA_PUT writes.
    const int lastCol = allColumns ? kCols : 4;
    for (const auto& [at, value] : cells) {
        const auto [col, row] = at;
        // Keeps stored positions outside the grid away from the array, and stored values away from
        // cells that are now labels or buttons.
        if (row < 1 || row > kRows || !storedCell(col, row, lastCol)) continue;
        // The cell's present type decides how the value is taken, not the table it was read from.
        if (CellType(col, row) == kNumber) s.setNumber(col, row, value.isNull() ? 0 : value.toDouble());
        else s.at(col, row) = value.isNull() ? "" : value.toText();
    }
    return true;
}

// ---- the era table ----

std::vector<EraEntry> LoadEraTable() {
    // An empty table stands for a missing file and for a failed reading alike; EraTableLookup then
    // answers 0 for every era.
    std::vector<EraEntry> out;
    const std::string path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_001.MDB";
    if (!QvGlobal::FileExists(path)) return out;
    try {
        dao::OpenOptions ro;
        ro.readOnly = true;
        dao::Database db = dao::Database::open(path, ro);
        // Codes above 0 only, since 0 is the lookup's answer for an unknown era. The rising order
        // matters to EraTableLookup, which searches from the end.
        dao::Recordset rs = db.openRecordset("SELECT コード, 内容 FROM マスタ WHERE コード > 0 ORDER BY コード");
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::Variant name = rs["内容"].value();
            out.push_back({name.isNull() ? std::string() : name.toText(), text::wholeNumber<int>(rs["コード"].toDouble()).value_or(0)});
        }
    } catch (const std::exception&) {
        // Drops the rows read before the failure, so that a partial table is not taken for the
        // full one.
        out.clear();
    }
    return out;
}

// The returned function owns its table and can outlive the caller's. Searching backwards means
// that of two entries with the same name the later one, with the higher code after LoadEraTable,
// is taken.
EraBase EraTableLookup(std::vector<EraEntry> table) {
    return [table = std::move(table)](const std::string& era) {
        for (auto it = table.rbegin(); it != table.rend(); ++it)
            if (it->name == era) return it->code;
        return 0;
    };
}

// ---- the allocation master ----

std::string MasterFilePath() {
    // The program folder stands in when no root folder is set. Asking for the path also creates
    // the template folder if it does not exist.
    std::string root = core::folders().RootFolder;
    if (root.empty()) root = core::folders().ProgramFolder;
    const std::string folder = root + "/Template/HAI";
    if (!QvGlobal::FolderExists(folder)) QvGlobal::CreateFolderPath(folder);
    return folder + "/" + kMasterName;
}

Master DefaultMaster() {
    Master m;
    const char* names[] = {"Ｗ", "ＬＳ", "Ｓ", "ＲＣ", "ＳＲＣ"};
    // Only the first five groups get a structure name, but all of them get the value 10 in row 26.
    for (int g = 0; g < kMasterGroups; ++g) {
        if (g < 5) m.groups[g].structure = names[g];
        m.groups[g].value[26] = 10;
    }
    m.option36 = "建物現価率と同じ";
    return m;
}

// Row 36 has the selection as part of its key, so its figure is filed under the selection in
// force: with "手入力" the key ends in "手入力".
std::string MasterKey(const MasterRow& r, const std::string& option36) {
    return r.row == 36 ? std::string(r.key) + option36 : std::string(r.key);
}

// False, with m untouched, when there is no file; a file that cannot be read as CP932 text throws.
bool ReadMaster(const std::string& path, Master& m) {
    if (!QvGlobal::FileExists(path)) return false;
    CheckMasterFile(path);
    // Filled as a copy and moved over at the end, so an exception on the way leaves m as it was.
    // Rows the file does not keep retain the values of m.
    Master out = m;
    // Has to be read before the groups, because MasterKey builds the key of row 36 from it.
    out.option36 = profile::readString(path, kMasterSection, "付帯費用現価率");
    for (int g = 0; g < kMasterGroups; ++g) {
        const std::string section = std::to_string(g + 1);
        for (const MasterRow& r : MasterKeptRows()) {
            const std::string value = profile::readString(path, section, MasterKey(r, out.option36));
            if (r.row == 1) out.groups[g].structure = value;
            else out.groups[g].value[r.row] = profile::leadingNumber(value);
        }
    }
    m = std::move(out);
    return true;
}

// Names the first structure that occurs a second time; groups without a name may repeat. Names
// must be unique because LoadHaiMaster stops at the first group that matches.
std::optional<std::string> DuplicateStructure(const Master& m) {
    std::set<std::string> seen;
    for (const MasterGroup& g : m.groups) {
        if (g.structure.empty()) continue;
        if (!seen.insert(g.structure).second) return g.structure;
    }
    return std::nullopt;
}

void WriteMaster(const std::string& path, const Master& m) {
    // Tested before the first write, so a refused master leaves the file unchanged.
    if (DuplicateStructure(m)) fail("構造が重複している列があります！");
    bool ok = profile::writeString(path, kMasterSection, "付帯費用現価率", m.option36);
    for (int g = 0; g < kMasterGroups && ok; ++g) {
        std::vector<profile::Entry> entries;
        for (const MasterRow& r : MasterKeptRows()) {
            std::string value;
            // Zero is written as a blank, except in row 36, where it is written out as "0".
            if (r.row == 1) value = m.groups[g].structure;
            else if (m.groups[g].value[r.row] != 0 || r.row == 36) value = NumberText(m.groups[g].value[r.row]);
            entries.emplace_back(MasterKey(r, m.option36), value);
        }
        ok = profile::writeSection(path, std::to_string(g + 1), entries);
    }
    if (!ok) fail("配分法マスタを保存できません。\r\n" + path);
}

void CheckMasterFile(const std::string& path) { checkCp932File(path, "配分法マスタのファイル"); }

std::vector<std::string> MasterStructures(const std::string& path) {
    std::vector<std::string> out;
    if (!QvGlobal::FileExists(path)) return out;
    for (int g = 1; g <= kMasterGroups; ++g) {
        const std::string name = profile::readString(path, std::to_string(g), "構造");
        if (!name.empty()) out.push_back(name);
    }
    return out;
}

bool HasMasterStructure(const std::string& path, const std::string& structure) {
    // An empty name is refused up front, since it would match a group written without a structure.
    if (structure.empty() || !QvGlobal::FileExists(path)) return false;
    for (int g = 1; g <= kMasterGroups; ++g)
        if (profile::readString(path, std::to_string(g), "構造") == structure) return true;
    return false;
}

// Copies one master group into column 3 of the sheet. False, with the sheet unchanged, when the
// name is empty, the file is missing or no group has that structure. Derived rows are not
// recomputed here.
bool LoadHaiMaster(Sheet& s, const std::string& path, const std::string& structure) {
    if (structure.empty() || !QvGlobal::FileExists(path)) return false;
    std::string section;
    for (int g = 1; g <= kMasterGroups && section.empty(); ++g)
        if (profile::readString(path, std::to_string(g), "構造") == structure) section = std::to_string(g);
    if (section.empty()) return false;
    // The incidental share goes to row 41 or 43, depending on the formula.
    std::vector<int> rows{12, 14, 15, 22, 23, 24, 25, 26, 27, 32, s.rowA()};
    for (int row : rows) {
        std::string key = rowKey(s, row);
        // The master files this share under a longer title than the sheet's row has.
        if (key == "付帯費用割合") key = "新築時の付帯費用割合";
        s.setNumber(3, row, profile::leadingNumber(profile::readString(path, section, key)));
    }
    // Brings over only the selection of the rate row, which the master keeps once for all groups;
    // the rate in column 3 is left alone.
    s.at(2, s.rowB()) = profile::readString(path, kMasterSection, s.at(1, s.rowB()));
    return true;
}

// ---- templates, defaults and memos ----

std::string TemplateFolder(Formula f) {
    return core::folders().ProgramFolder + (f == Formula::First ? "/Template/SAR" : "/Template/SOU");
}

std::string FirstFreeTemplateName(const std::string& folder) {
    // Tries the plain name, then the numbers from 1. At 1000 the search ends and that name is
    // returned without a look at the disk.
    for (int n = 0; n <= 1000; ++n) {
        const std::string name = std::string("更地等価格テンプレート") + (n == 0 ? "" : std::to_string(n)) + ".ini";
        if (n == 1000 || !QvGlobal::FileExists(folder + "/" + name)) return name;
    }
    return kMasterName;
}

namespace {
// Shared by saving and loading, so both handle the same rows of the 総額 section.
const std::vector<int> kTotalRows{13, 14, 15, 22, 23, 24, 25, 26, 27, 32, 1, 9};
}

// Writes both sections whichever formula the sheet has. Once a write fails, the short-circuit on
// ok skips the remaining ones, and the error is raised at the end.
void SaveSheetTemplate(const Sheet& s, const std::string& path) {
    const std::string folder = mdlFileOperaiotn::GetFolderPart(path);
    if (!folder.empty() && !QvGlobal::FolderExists(folder)) QvGlobal::CreateFolderPath(folder);
    bool ok = true;
    for (int row : kTotalRows) ok = ok && profile::writeString(path, "総額", rowKey(s, row) + "-Data", s.at(3, row));
    ok = ok && profile::writeString(path, "更地", rowKey(s, s.rowA()) + "-Data", s.at(3, s.rowA()));
    const int b = s.rowB();
    // Filed under the title alone, as the full row key already contains the selection and could
    // not be built before it is known.
    ok = ok && profile::writeString(path, "更地", s.at(1, b) + "-Combo", s.at(2, b));
    ok = ok && profile::writeString(path, "更地", rowKey(s, b) + "-Data", s.at(3, b));
    if (!ok) fail("テンプレートを保存できません。\r\n" + path);
}

void LoadSheetTemplate(Sheet& s, const std::string& path) {
    checkCp932File(path, "テンプレートファイル");
    // An absent or blank entry leaves the cell as it is instead of setting it to 0.
    auto data = [&](const char* section, int row) {
        const std::string v = profile::readString(path, section, rowKey(s, row) + "-Data");
        if (!v.empty()) s.setNumber(3, row, profile::leadingNumber(v));
    };
    // Each formula takes only its own section: the second the 総額 rows, the first the two
    // incidental-cost rows.
    if (s.formula == Formula::Second) {
        for (int row : kTotalRows) data("総額", row);
    } else {
        data("更地", s.rowA());
        // The selection must be in column 2 before the rate is read, because the rate's key
        // includes it.
        const std::string combo = profile::readString(path, "更地", s.at(1, s.rowB()) + "-Combo");
        if (!combo.empty()) s.at(2, s.rowB()) = combo;
        data("更地", s.rowB());
    }
}

void SaveCalcConditions(const Sheet& s) {
    KELMAR::WriteKelmarIni(kSheetForm, "Combo2(0)", s.digits);
    // OptionCells lists only the rows the formula shows, so the conditions of the other formula's
    // hidden rows are not written.
    for (const OptionCell& c : OptionCells(s)) KELMAR::WriteKelmarIni(kSheetForm, c.key, s.at(c.col, c.row));
    // No choice (-1) is saved as 0, so it comes back as "なし".
    KELMAR::WriteKelmarIni(kSheetForm, "Option1", std::to_string(s.option >= 0 && s.option <= 2 ? s.option : 0));
    KELMAR::WriteKelmarIni(kSheetForm, "Check1(0)", std::to_string(s.check ? 1 : 0));
    KELMAR::WriteKelmarIni(kSheetForm, "Combo2(1)", s.unit);
}

// A key that is absent or blank leaves the sheet's value alone, so defaults set beforehand remain
// in force.
void LoadCalcConditions(Sheet& s) {
    // One reading of the file for every key: a sheet is cleared with each case a run loads.
    const profile::IniDocument ini = profile::IniDocument::load(KELMAR::KelmarIniPath());
    auto read = [&](const std::string& key) { return ini.readString(kSheetForm, key); };
    if (auto v = read("Combo2(0)"); !v.empty()) s.digits = v;
    for (const OptionCell& c : OptionCells(s))
        if (auto v = read(c.key); !v.empty()) s.at(c.col, c.row) = v;
    // Anything but these three digits is ignored, which keeps the option within its range.
    if (auto v = read("Option1"); v == "0" || v == "1" || v == "2") s.option = v[0] - '0';
    if (auto v = read("Check1(0)"); !v.empty()) s.check = profile::leadingNumber(v) != 0 ? 1 : 0;
    if (auto v = read("Combo2(1)"); !v.empty()) s.unit = v;
}

// The path holds neither case nor year, so one set of memos serves all cases.
std::string MemoFilePath() { return core::folders().ProgramFolder + "/Qv_SO_T01_SAR.Ini"; }

void SaveMemos(const Sheet& s) {
    const std::string path = MemoFilePath();
    std::vector<profile::Entry> entries;
    for (int row = 1; row <= kRows; ++row) {
        // A line break would end the INI entry, so a marker takes its place. CR LF is replaced
        // before the lone LF; the other way round, a CR would be left in front of each marker.
        std::string memo = replaceAll(s.at(8, row), "\r\n", "##RETURN##");
        memo = replaceAll(memo, "\n", "##RETURN##");
        entries.emplace_back("Memo" + twoDigits(row), memo);
    }
    profile::writeSection(path, kSheetForm, entries);
}

// Without the file the memos stay as they are; with it, a row that has no entry is emptied. Line
// breaks come back as CR LF, even those that were a lone LF when saved.
void LoadMemos(Sheet& s) {
    const std::string path = MemoFilePath();
    if (!QvGlobal::FileExists(path)) return;
    for (int row = 1; row <= kRows; ++row) {
        const auto v = profile::readValue(path, kSheetForm, "Memo" + twoDigits(row));
        s.at(8, row) = v ? replaceAll(*v, "##RETURN##", "\r\n") : "";
    }
}

}  // namespace cases::allocation
