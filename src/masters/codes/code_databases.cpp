/*
 * Creates, reads and writes small databases that each hold one table of numbered code rows, and
 * generates the base set of them from the built-in lists. Reading and writing both go through the
 * row-number index, so a row's place in the vector is its 行番号 minus 1. Each of the two has a form
 * that takes a path, opens the file and passes the open database to the other form.
 * writeBaseCodeDatabases joins the parts: it names each database, collects its built-in rows and
 * writes them into a copy of an empty database.
 */
#include "masters/codes/code_databases.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "masters/codes/builtin_lists.h"
#include "masters/db_access.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/safe_file.h"

namespace masters::codes {

namespace {

// The key is three pairs of digits: land class, factor kind, condition. 020103 is 見込地 (02), 個別・標準
// (01), third condition. The two H30 entries at the end have the same list and sub-category as
// 010105 and 010204, so their built-in rows are the same. The order is what factorDatabases()
// hands out, so a new entry shifts what follows it.
constexpr FactorDatabase kFactorDatabases[] = {
    {"010101", "宅地", "個別・標準", "街路条件", 1000, "街路条件"},
    {"010102", "宅地", "個別・標準", "交通・接近条件", 1000, "交通・接近条件"},
    {"010103", "宅地", "個別・標準", "環境条件", 1000, "環境条件"},
    {"010104", "宅地", "個別・標準", "画地条件", 1000, "画地条件"},
    {"010105", "宅地", "個別・標準", "行政的条件", 1000, "行政的条件"},
    {"010106", "宅地", "個別・標準", "その他", 1000, "その他"},
    {"010201", "宅地", "地域要因", "街路条件", 1100, "街路条件"},
    {"010202", "宅地", "地域要因", "交通・接近条件", 1100, "交通・接近条件"},
    {"010203", "宅地", "地域要因", "環境条件", 1100, "環境条件"},
    {"010204", "宅地", "地域要因", "行政的条件", 1100, "行政的条件"},
    {"010205", "宅地", "地域要因", "その他", 1100, "その他"},
    {"020101", "見込地", "個別・標準", "画地条件", 1200, "画地条件"},
    {"020102", "見込地", "個別・標準", "行政的条件", 1200, "行政的条件"},
    {"020103", "見込地", "個別・標準", "その他", 1200, "その他"},
    {"020201", "見込地", "地域要因", "交通・接近条件", 1300, "交通・接近条件"},
    {"020202", "見込地", "地域要因", "環境条件", 1300, "環境条件"},
    {"020203", "見込地", "地域要因", "宅地造成条件", 1300, "宅地造成条件"},
    {"020204", "見込地", "地域要因", "行政的条件", 1300, "行政的条件"},
    {"020205", "見込地", "地域要因", "その他", 1300, "その他"},
    {"030101", "林地", "個別・標準", "交通・接近条件", 1400, "交通・接近条件"},
    {"030102", "林地", "個別・標準", "自然的条件", 1400, "自然的条件"},
    {"030103", "林地", "個別・標準", "宅地化条件", 1400, "宅地化条件"},
    {"030104", "林地", "個別・標準", "行政的条件", 1400, "行政的条件"},
    {"030105", "林地", "個別・標準", "その他", 1400, "その他"},
    {"030201", "林地", "地域要因", "交通・接近条件", 1500, "交通・接近条件"},
    {"030202", "林地", "地域要因", "自然的条件", 1500, "自然的条件"},
    {"030203", "林地", "地域要因", "宅地化条件", 1500, "宅地化条件"},
    {"030204", "林地", "地域要因", "行政的条件", 1500, "行政的条件"},
    {"030205", "林地", "地域要因", "その他", 1500, "その他"},
    {"010107", "宅地", "個別・標準", "行政的条件(H30)", 1000, "行政的条件"},
    {"010206", "宅地", "地域要因", "行政的条件(H30)", 1100, "行政的条件"},
};

// The databases each factor list is read from, in order; the sub-category of each comes with it.
constexpr std::pair<int, std::string_view> kFactorSources[] = {
    {1000, "010101"}, {1000, "010102"}, {1000, "010103"}, {1000, "010104"}, {1000, "010107"}, {1000, "010106"},
    {1100, "010201"}, {1100, "010202"}, {1100, "010203"}, {1100, "010206"}, {1100, "010205"},
    {1200, "020101"}, {1200, "020102"}, {1200, "020103"},
    {1300, "020201"}, {1300, "020202"}, {1300, "020203"}, {1300, "020204"}, {1300, "020205"},
    {1400, "030101"}, {1400, "030102"}, {1400, "030103"}, {1400, "030104"}, {1400, "030105"},
    {1500, "030201"}, {1500, "030202"}, {1500, "030203"}, {1500, "030204"}, {1500, "030205"},
};

// This table only supplies labels. generalCodeLists() goes by the built-in headings instead, so a
// list can have a base copy without a label here.
constexpr GeneralCodeLabel kGeneralLabels[] = {
    {3, "土地用途区分"},         {6, "構造"},                  {7, "方位"},
    {9, "駅前区分"},             {17, "用途地域"},             {40, "区域区分(地価公示)"},
    {41, "区域区分(評価書)"},    {42, "構造(評価書)"},         {51, "土地の種別"},
    {60, "水道詳細"},            {61, "ガス詳細"},             {62, "下水道詳細"},
    {64, "有無"},                {80, "接面状況"},             {81, "縄状態"},
    {82, "舗装の状態(H23)"},     {83, "系統・連続性(H23)"},    {84, "接面状況(H23)"},
    {85, "ＯＡフロアー"},        {86, "オートロック"},         {87, "月額年額区分"},
    {88, "借地開始時期"},        {89, "年号"},                 {90, "測地系区分"},
    {91, "事例区分(賃貸)"},      {92, "賃料水準"},             {93, "契約形態"},
    {94, "エレベーター"},        {95, "配分法の適用"},         {96, "共益費との関係"},
    {97, "駐車場料金との関係"},  {98, "優劣"},                 {100, "賃貸用途"},
    {101, "賃貸階層"},           {102, "賃貸形式"},            {103, "賃貸内装"},
    {104, "賃貸品等"},           {105, "賃貸建築"},            {106, "土地の種別(H28)"},
    {107, "その他の地域・地区等(H29)"}, {110, "ガス詳細(2020)"},
};

// Reading and writing open the table by the index name IDX1 and seek on 行番号, so the index, its
// field and those calls must change together. The text fields are limited to 40, 20 and 20.
dao::TableDef codeTableDef() {
    dao::TableDef t;
    t.name = kCodeTable;
    dao::FieldDef row = dao::FieldDef::of("行番号", dao::DataType::Double);
    row.defaultValue = dao::Variant(0.0);
    dao::FieldDef code = dao::FieldDef::of("コード", dao::DataType::Double);
    code.defaultValue = dao::Variant(0.0);
    t.fields = {row, code, dao::FieldDef::text("内容", 40), dao::FieldDef::text("評価書", 20),
                dao::FieldDef::text("官報公示", 20)};
    t.indexes = {dao::IndexDef{"IDX1", {"行番号"}, true, true}};
    return t;
}

std::string textOf(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }
double numberOf(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

// The padding is a minimum width: 3 gives CODE_003.MDB and 110 gives CODE_110.MDB, while a
// four-digit number would keep all its digits.
std::string codeDatabaseName(int list) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "CODE_%03d.MDB", list);
    return buf;
}

std::string factorDatabaseName(std::string_view key) { return "CODE_026_" + std::string(key) + ".MDB"; }

std::span<const FactorDatabase> factorDatabases() { return kFactorDatabases; }

const FactorDatabase* factorDatabase(std::string_view key) {
    for (const auto& f : kFactorDatabases)
        if (f.key == key) return &f;
    return nullptr;
}

// Keeps the order of the source table. List 1000 gives 010101 to 010104, then 010107, then 010106;
// 010105 is not among them. A list that is not a factor list gives an empty vector.
std::vector<std::string_view> factorSources(int list) {
    std::vector<std::string_view> keys;
    for (const auto& [n, key] : kFactorSources)
        if (n == list) keys.push_back(key);
    return keys;
}

std::span<const GeneralCodeLabel> generalCodeLabels() { return kGeneralLabels; }

std::vector<int> generalCodeLists() {
    std::vector<int> out;
    // The upper bound has to grow with the highest general list number, or a new list gets no base
    // copy. Numbers without a heading are passed over, and kind 4 is left out because factor lists
    // are stored one database per sub-category.
    for (int n = 1; n <= 110; ++n)
        if (uniListHead(n) && uniListHead(n)->kind != 4) out.push_back(n);
    return out;
}

void createCodeDatabase(const std::string& path) {
    dao::Database db = dao::Database::create(path);
    db.createTable(codeTableDef());
    db.close();
}

std::vector<CodeTableRow> readCodeRows(dao::Database& db) {
    dao::Recordset rs = db.openTable(kCodeTable, "IDX1");
    std::vector<CodeTableRow> rows;
    if (rs.Eof()) return rows;
    // In the order of IDX1 the last record carries the highest 行番号, which sets the size of the
    // result; the number of records would be too small when there are gaps.
    rs.MoveLast();
    const double last = numberOf(rs.value("行番号"));
    // The size comes from a stored value, so it is bounded before memory is reserved: zero, a
    // negative number or a million and more gives no rows. A fraction is cut off, 12.7 counting as
    // 12.
    const int count = last > 0 && last < 1e6 ? static_cast<int>(last) : 0;
    rows.resize(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        rs.Seek("=", {dao::Variant(static_cast<double>(i))});
        // A gap keeps its default entry. With 行番号 1, 2 and 4 the result has four entries, and the
        // third has code 0 and empty texts.
        if (rs.NoMatch()) continue;
        rows[static_cast<std::size_t>(i - 1)] = {numberOf(rs.value("コード")), textOf(rs.value("内容")),
                                                 textOf(rs.value("評価書")), textOf(rs.value("官報公示"))};
    }
    return rows;
}

std::vector<CodeTableRow> readCodeRows(const std::string& path) {
    dao::OpenOptions ro;
    ro.readOnly = true;
    dao::Database db = dao::Database::open(path, ro);
    return readCodeRows(db);
}

void writeCodeRows(dao::Database& db, const std::vector<CodeTableRow>& rows) {
    // All rows go in together: an error on any of them rolls back the earlier ones, and the
    // exception still reaches the caller.
    db.beginTrans();
    try {
        dao::Recordset rs = db.openTable(kCodeTable, "IDX1");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double n = static_cast<double>(i + 1);
            // Seeking first makes a repeated save update rows instead of adding duplicates. Saving
            // three rows over five changes 1 to 3 and leaves 4 and 5, so a caller that wants those
            // emptied must pass empty rows for them.
            rs.Seek("=", {dao::Variant(n)});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行番号"] = dao::Variant(n);
            rs["コード"] = dao::Variant(rows[i].code);
            rs["内容"] = dao::Variant(rows[i].text);
            rs["評価書"] = dao::Variant(rows[i].hyoka);
            rs["官報公示"] = dao::Variant(rows[i].kanpo);
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void writeCodeRows(const std::string& path, const std::vector<CodeTableRow>& rows) {
    // The folder has to come first, because creating a database in a missing folder is an error.
    if (!fileExists(path)) {
        ensureFolder(std::filesystem::path(path).parent_path().string());
        createCodeDatabase(path);
    }
    dao::Database db = dao::Database::open(path);
    writeCodeRows(db, rows);
    db.close();
}

std::vector<CodeTableRow> builtInCodeRows(int list) {
    std::vector<CodeTableRow> rows;
    const UniListHead* head = uniListHead(list);
    // Factor lists are refused here since their rows are spread over several databases;
    // builtInFactorRows picks them by sub-category. An unknown list also gives no rows.
    if (!head || head->kind == 4) return rows;
    for (const auto& r : uniRows(list))
        rows.push_back({static_cast<double>(r.code), std::string(r.name), std::string(r.hyoka), std::string(r.kanpo)});
    return rows;
}

std::vector<CodeTableRow> builtInFactorRows(std::string_view key) {
    std::vector<CodeTableRow> rows;
    const FactorDatabase* f = factorDatabase(key);
    if (!f) return rows;
    // The sub-category is compared exactly, so its spelling in kFactorDatabases must match the
    // built-in rows or the database comes out empty.
    for (const auto& r : uniRows(f->list))
        if (r.sub == f->sub)
            rows.push_back({static_cast<double>(r.code), std::string(r.name), std::string(r.hyoka), std::string(r.kanpo)});
    return rows;
}

// Stops at the first failure by exception; files already renamed into place stay. The count
// therefore comes back only when every list was written.
int writeBaseCodeDatabases(const std::string& folder) {
    ensureFolder(folder);
    // One empty database made once and copied for each list: creating a file costs flushes, a
    // copy does not. Each copy is filled beside its place and renamed when whole.
    const std::string empty = joinPath(folder, "empty.new" + std::to_string(::getpid()));
    // Creating fails when the file exists, so a leftover of the same name has to go first.
    std::filesystem::remove(empty);  // lets go: run only by the build's make_base_codes, into the program folder it builds
    createCodeDatabase(empty);
    dao::releaseIdleConnections();
    int written = 0;
    // The copies are filled unflushed (as the engine fills them) and renamed whole.
    struct Scratch {
        std::string folder;
        // Runs on a normal return and on an exception alike, so the folder does not stay
        // registered as a scratch folder.
        ~Scratch() { shell::removeScratchFolder(folder); }
    } scratch{folder};
    shell::addScratchFolder(folder);
    auto write = [&](const std::string& name, const std::vector<CodeTableRow>& rows) {
        const std::string target = joinPath(folder, name);
        // The temporary name lies in the target's own folder, so the rename stays within one file
        // system and the old file remains in place until the new one is complete.
        const std::string temp = target + ".new" + std::to_string(::getpid());
        std::string why;
        // lets go: run only by the build's make_base_codes, into the program folder it builds
        if (shell::copyFileSafely(empty, temp, &why) != 0) throw std::runtime_error(why);
        dao::giveOwnIdentity(temp);  // each list a file of its own, not the empty one's copy
        {
            dao::Database db = dao::Database::open(temp);
            // SQLite keeps this setting per connection and does not store it in the file, so it
            // does not travel with the finished database.
            db.execute("PRAGMA synchronous = OFF");
            writeCodeRows(db, rows);
            db.close();
        }
        dao::releaseIdleConnections();
        // lets go: run only by the build's make_base_codes, into the program folder it builds
        std::filesystem::rename(temp, target);
        ++written;
    };
    try {
        for (int list : generalCodeLists()) write(codeDatabaseName(list), builtInCodeRows(list));
        for (const auto& f : kFactorDatabases) write(factorDatabaseName(f.key), builtInFactorRows(f.key));
    } catch (...) {
        std::filesystem::remove(empty);  // lets go: run only by the build's make_base_codes, into the program folder it builds
        throw;
    }
    std::filesystem::remove(empty);  // lets go: run only by the build's make_base_codes, into the program folder it builds
    return written;
}

}  // namespace masters::codes
