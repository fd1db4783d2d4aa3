/*
 * Describes, purely in memory, the tables, fields and keys of the program's databases; nothing
 * here opens or creates one. Small factories make fields and primary keys, table builders combine
 * them into value tables keyed by land or by page, and the database functions put a head table in
 * front of those. Lookups that can fail answer false and write their output argument only on
 * success. The lists returned by reference are built on first use and shared by all callers, while
 * whole database layouts are returned or filled in as copies.
 */
#include "store/layouts.h"

#include <algorithm>

namespace store {

// Only text fields carry a length; the other factories store 0 there.
FieldLayout Txt(std::string name, int size) { return {std::move(name), FieldKind::Text, size, {}}; }
FieldLayout Memo(std::string name) { return {std::move(name), FieldKind::Memo, 0, {}}; }
// The default is kept as text even for a number, so a zero default is written "0" and an empty
// text means that none is given.
FieldLayout Dbl(std::string name, std::string defaultValue) {
    return {std::move(name), FieldKind::Double, 0, std::move(defaultValue)};
}
FieldLayout Int(std::string name) { return {std::move(name), FieldKind::Integer, 0, {}}; }
FieldLayout Lng(std::string name) { return {std::move(name), FieldKind::Long, 0, {}}; }
// Sets both index flags; the secondary index in sentenceDatabase sets neither. The order of the
// fields is the order of the key columns.
IndexLayout Primary(std::vector<std::string> fields, std::string name) {
    return {std::move(name), std::move(fields), true, true};
}

namespace {

// Shared by the land-keyed tables here. The master layouts and pageNumberDatabase spell the same
// name out as a literal, so changing this constant does not reach them.
const char* const kNumber = "標準地番号";

// One row per single value: the key is land, page and value number, so a land holds at most one
// value in each numbered slot of a page. Only the type of the value column differs between the
// tables built this way.
TableLayout landKeyed(const char* table, FieldLayout value) {
    return {table, {Txt(kNumber, 30), Dbl("頁番号"), Dbl("値番号"), std::move(value)},
            {Primary({kNumber, "頁番号", "値番号"})}};
}

// One row per grid cell. SS番号 is part of the key, so several grids on the same page can use the
// same row and column numbers.
TableLayout landKeyedGrid(const char* table, FieldLayout value) {
    return {table,
            {Txt(kNumber, 30), Dbl("頁番号"), Dbl("SS番号"), Dbl("行番号"), Dbl("列番号"), std::move(value)},
            {Primary({kNumber, "頁番号", "SS番号", "行番号", "列番号"})}};
}

// Has no land number: the values belong to a page of the document itself, so a database built on
// this key holds one set of values per page number.
TableLayout pageKeyed(const char* table, FieldLayout value) {
    return {table, {Dbl("頁番号"), Dbl("値番号"), std::move(value)}, {Primary({"頁番号", "値番号"})}};
}

TableLayout pageKeyedGrid(const char* table, FieldLayout value) {
    return {table, {Dbl("頁番号"), Dbl("SS番号"), Dbl("行番号"), Dbl("列番号"), std::move(value)},
            {Primary({"頁番号", "SS番号", "行番号", "列番号"})}};
}

// Puts the head table first and copies the shared value tables behind it; the shared list itself
// must stay unchanged because every later layout is built from it.
std::vector<TableLayout> withValueTables(TableLayout head) {
    std::vector<TableLayout> tables{std::move(head)};
    const auto& v = valueTables();
    tables.insert(tables.end(), v.begin(), v.end());
    return tables;
}

// Same composition with the page-keyed set, for documents whose rows are not tied to a land.
std::vector<TableLayout> withDocumentTables(TableLayout head) {
    std::vector<TableLayout> tables{std::move(head)};
    const auto& v = documentValueTables();
    tables.insert(tables.end(), v.begin(), v.end());
    return tables;
}

// Full-width digits as the cost-method pages write them ("１" ... "１２").
std::string fullWidthNumber(int n) {
    // The digits are strings, not characters, because each takes several bytes. 12 becomes "12"
    // and then "１２". The number must not be negative, since a minus sign has no entry in the
    // table.
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string s = std::to_string(n), out;
    for (char c : s) out += digits[c - '0'];
    return out;
}

struct PageEntry {
    const char* name;
    PageVariant variant;
};

// The only list of page databases: pageVariantOf searches it and pageNames repeats its order. That
// order is not strictly numeric, as SO_10 follows SO_16 and SO_25 follows SO_31.
const std::vector<PageEntry>& pageTable() {
    using V = PageVariant;
    static const std::vector<PageEntry> pages = {
        // general series
        {"SO_03", V::A}, {"SO_04", V::B}, {"SO_05", V::C}, {"SO_06", V::A}, {"SO_07", V::A},
        {"SO_08", V::A}, {"SO_09", V::A}, {"SO_11", V::A}, {"SO_12", V::B}, {"SO_13", V::A},
        {"SO_14", V::A}, {"SO_15", V::A}, {"SO_16", V::A}, {"SO_10", V::A},
        {"SO_H1", V::D}, {"SO_H2", V::D}, {"SO_H3", V::D},
        // large-factory series
        {"SO_17", V::A}, {"SO_18", V::B}, {"SO_19", V::C}, {"SO_20", V::A}, {"SO_21", V::A},
        {"SO_22", V::A}, {"SO_23", V::A}, {"SO_24", V::A}, {"SO_26", V::A}, {"SO_27", V::B},
        {"SO_28", V::A}, {"SO_29", V::A}, {"SO_30", V::A}, {"SO_31", V::A}, {"SO_25", V::A},
        {"SO_H4", V::D},
        // golf-course series
        {"SO_32", V::A}, {"SO_33", V::A}, {"SO_34", V::A}, {"SO_35", V::B}, {"SO_36", V::A},
        {"SO_37", V::A}, {"SO_38", V::A}, {"SO_39", V::A}, {"SO_H5", V::D},
        // outside the series
        {"SO_TOOL_01", V::D},
    };
    return pages;
}

// Uppercases copies of both names byte by byte, so "so_03" matches "SO_03". The unsigned char
// parameter matters: toupper is undefined for negative values, which plain char can give for bytes
// above 127.
bool sameName(const std::string& a, const char* b) {
    std::string x = a, y = b;
    auto up = [](std::string& s) { std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); }); };
    up(x);
    up(y);
    return x == y;
}

}  // namespace

// Stores each kind of value in its own table: numbers, texts and memos by value number, then
// numbers and texts by grid cell. Plain texts may have 255 characters, grid texts only 100.
const std::vector<TableLayout>& valueTables() {
    static const std::vector<TableLayout> tables = {
        landKeyed("実数テーブル", Dbl("値")),
        landKeyed("文字テーブル", Txt("値", 255)),
        landKeyed("メモテーブル", Memo("値")),
        landKeyedGrid("SS実数テーブル", Dbl("値")),
        landKeyedGrid("SS文字テーブル", Txt("値", 100)),
    };
    return tables;
}

// Looks the limit up in the layout instead of repeating it, so it follows a change of the text
// table. It gives 255 now, and 0 only if that table or its value field were renamed or removed.
int pageTextValueLength() {
    for (const TableLayout& t : valueTables())
        if (t.name == "文字テーブル")
            for (const FieldLayout& f : t.fields)
                if (f.name == "値") return f.size;
    return 0;
}

// Differs from valueTables in more than the key: it adds the option and check tables, and plain
// texts are limited to 100 characters instead of 255.
const std::vector<TableLayout>& documentValueTables() {
    static const std::vector<TableLayout> tables = {
        pageKeyed("実数テーブル", Dbl("値")),
        pageKeyed("文字テーブル", Txt("値", 100)),
        pageKeyed("メモテーブル", Memo("値")),
        pageKeyed("オプションテーブル", Dbl("値")),
        pageKeyed("チェックテーブル", Dbl("値")),
        pageKeyedGrid("SS実数テーブル", Dbl("値")),
        pageKeyedGrid("SS文字テーブル", Txt("値", 100)),
    };
    return tables;
}

// The variants differ only in this head table. D has the land number alone, A puts 整理番号 before it,
// B adds 算定方法, and C adds twelve groups of three region fields as well, which makes 39 fields.
TableLayout pageHeadTable(PageVariant variant) {
    TableLayout head{"主テーブル", {}, {Primary({kNumber})}};
    if (variant != PageVariant::D) head.fields.push_back(Dbl("整理番号"));
    head.fields.push_back(Txt(kNumber, 30));
    if (variant == PageVariant::B || variant == PageVariant::C) head.fields.push_back(Int("算定方法"));
    if (variant == PageVariant::C) {
        for (int n = 1; n <= 12; ++n) {
            // The field names end in full-width digits, from 地域条件１ to 地域条件１２; with ordinary digits
            // they would be different names.
            const std::string w = fullWidthNumber(n);
            head.fields.push_back(Txt("地域条件" + w, 8));
            head.fields.push_back(Txt("地域内容" + w, 30));
            head.fields.push_back(Txt("地域その他内容" + w, 28));
        }
    }
    return head;
}

// Every page database gets the same layout name "page", whatever its variant, so the name does not
// tell which page it belongs to.
DatabaseLayout pageDatabase(PageVariant variant) {
    return {"page", withValueTables(pageHeadTable(variant)), true, true};
}

// Ignores case. For an unknown name the caller's variant keeps its former value, so the result
// must be checked before using it.
bool pageVariantOf(const std::string& pageName, PageVariant& variant) {
    for (const auto& p : pageTable()) {
        if (sameName(pageName, p.name)) {
            variant = p.variant;
            return true;
        }
    }
    return false;
}

// Filled once from pageTable, so a page added there appears here without another change.
const std::vector<std::string>& pageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& p : pageTable()) v.emplace_back(p.name);
        return v;
    }();
    return names;
}

// The registry is not in pageTable, so pageVariantOf does not know "SO_02" and its layout must be
// asked for here. The head has one row per land, and the value tables hang on the same land
// number.
DatabaseLayout registryDatabase() {
    TableLayout head{"主テーブル",
                     {Dbl("整理番号"), Txt(kNumber, 30), Int("宅地区分"), Int("借地権"), Int("利害関係")},
                     {Primary({kNumber})}};
    return {"SO_02", withValueTables(std::move(head)), true, true};
}

// Keyed by page number, not by land. Most texts are columns of the head table, so only the number
// table is added instead of the whole document set.
DatabaseLayout titlePageDatabase() {
    TableLayout head{"主テーブル",
                     {Dbl("頁番号"), Txt("タイトル", 40), Txt("価格和暦", 4), Int("利害関係"), Txt("利害内容", 50),
                      Txt("提出和暦", 4), Txt("担当部署1", 255), Txt("担当部署2", 255), Txt("発行番号", 20),
                      Txt("発行和暦", 4), Txt("所在地１", 30), Txt("所在地２", 30), Txt("名称１", 30), Txt("名称２", 30),
                      Txt("電話番号", 30), Txt("ＦＡＸ", 30), Txt("評価員番号", 30), Int("不動産鑑定士"), Txt("評価員名", 30),
                      Int("番号"), Dbl("価格の種類との関係チェック"), Memo("価格の種類との関係"), Dbl("評価条件1チェック"),
                      Memo("評価条件1"), Dbl("評価条件2チェック"), Memo("評価条件2")},
                     {Primary({"頁番号"})}};
    return {"SO_01", {std::move(head), pageKeyed("実数テーブル", Dbl("値"))}, true, true};
}

namespace {

// The page number always comes first and is the whole key; an empty list gives a table with that
// one field.
TableLayout documentHead(std::vector<FieldLayout> extra) {
    TableLayout head{"主テーブル", {Dbl("頁番号")}, {Primary({"頁番号"})}};
    head.fields.insert(head.fields.end(), extra.begin(), extra.end());
    return head;
}

// The era is a text and year, month and day are separate numbers, so the date is not one date
// field.
std::vector<FieldLayout> submissionDate() {
    return {Txt("提出和暦", 4), Dbl("提出年"), Dbl("提出月"), Dbl("提出日")};
}

DatabaseLayout opt11H() {
    TableLayout head{"主テーブル",
                     {Txt(kNumber, 30), Txt("用途区域", 100), Txt("比準表名", 100), Dbl("本年意見価格"),
                      Dbl("比準する価格"), Dbl("街路条件"), Dbl("交通条件"), Dbl("環境条件"), Dbl("行政条件"),
                      Dbl("その他条件"), Dbl("場所的修正"), Dbl("場所的修正比準"), Dbl("意見価格"),
                      Dbl("目標格差"), Lng("行番号")},
                     {Primary({kNumber})}};
    // The line number is outside the key: rows can be renumbered freely, but one land cannot hold
    // the same item twice under the same condition.
    TableLayout sub{"サブテーブル",
                    {Txt(kNumber, 30), Lng("行番号"), Txt("条件", 60), Txt("項目名", 100), Txt("比準項目", 100),
                     Txt("比準方法", 100), Txt("内容", 100), Dbl("格差"), Dbl("比準格差")},
                    {Primary({kNumber, "条件", "項目名"})}};
    return {"SO_OPT_11_H", {std::move(head), std::move(sub)}, true, false};
}

}  // namespace

// Must stay in step with documentDatabase, which has its own comparisons: a name added only here
// would be listed but find no layout.
const std::vector<std::string>& documentNames() {
    static const std::vector<std::string> names = {
        "SO_OPT_01", "SO_OPT_02", "SO_OPT_022", "SO_OPT_023", "SO_OPT_03", "SO_OPT_04", "SO_OPT_05",
        "SO_OPT_06", "SO_OPT_07", "SO_OPT_08", "SO_OPT_09", "SO_OPT_11", "SO_OPT_12", "SO_OPT_13",
        "SO_OPT_11_H"};
    return names;
}

// Compares names without regard to case. The layout takes the name as the caller spelled it,
// except for SO_OPT_11_H, which has a fixed one.
bool documentDatabase(const std::string& name, DatabaseLayout& layout) {
    auto is = [&](const char* n) { return sameName(name, n); };
    if (is("SO_OPT_01") || is("SO_OPT_05") || is("SO_OPT_06") || is("SO_OPT_07") || is("SO_OPT_09") ||
        is("SO_OPT_12") || is("SO_OPT_13")) {
        layout = {name, withDocumentTables(documentHead({})), true, true};
        return true;
    }
    if (is("SO_OPT_04") || is("SO_OPT_08") || is("SO_OPT_11")) {
        layout = {name, withDocumentTables(documentHead({Txt("署", 20), Dbl("最大行")})), true, true};
        return true;
    }
    // The head is keyed by page number, but the value tables are the land-keyed ones, so these
    // documents hold values per land.
    if (is("SO_OPT_02") || is("SO_OPT_022") || is("SO_OPT_023")) {
        layout = {name, withValueTables(documentHead(submissionDate())), true, true};
        return true;
    }
    // The submission date goes between the municipality and the appraiser's name, so the head is
    // assembled piece by piece.
    if (is("SO_OPT_03")) {
        std::vector<FieldLayout> f{Txt("市区町村", 20), Dbl("市区町村区分")};
        for (auto& d : submissionDate()) f.push_back(d);
        f.push_back(Txt("鑑定評価員名", 10));
        f.push_back(Txt("欄外記載事項", 120));
        layout = {name, withValueTables(documentHead(f)), true, true};
        return true;
    }
    if (is("SO_OPT_11_H")) {
        layout = opt11H();
        return true;
    }
    return false;
}

// Table names must match exactly, including case. The grid tables are not those of the documents:
// the key has インデックス番号 instead of SS番号, the value column is called データ, and the key numbers
// default to 0.
bool settingsTable(const std::string& tableName, TableLayout& table) {
    const std::vector<std::string> gridKey{"頁番号", "インデックス番号", "行番号", "列番号"};
    if (tableName == "実数テーブル") {
        table = pageKeyed("実数テーブル", Dbl("値"));
    } else if (tableName == "文字テーブル") {
        table = pageKeyed("文字テーブル", Txt("値", 255));
    } else if (tableName == "SS文字テーブル") {
        table = {"SS文字テーブル",
                 {Dbl("頁番号", "0"), Dbl("インデックス番号", "0"), Dbl("行番号", "0"), Dbl("列番号", "0"),
                  Txt("データ", 100)},
                 {Primary(gridKey)}};
    } else if (tableName == "SS数値テーブル") {
        table = {"SS数値テーブル",
                 {Dbl("頁番号", "0"), Dbl("インデックス番号", "0"), Dbl("行番号", "0"), Dbl("列番号", "0"),
                  Dbl("データ", "0")},
                 {Primary(gridKey)}};
    } else {
        return false;
    }
    return true;
}

DatabaseLayout settingsDatabase() {
    DatabaseLayout db{"SO_SET01", {}, true, true};
    // The result of settingsTable is not looked at, so each name in this list must be one it
    // knows; any other would add a table without name or fields.
    for (const char* t : {"実数テーブル", "文字テーブル", "SS文字テーブル", "SS数値テーブル"}) {
        TableLayout table;
        settingsTable(t, table);
        db.tables.push_back(std::move(table));
    }
    return db;
}

// Exact, case-sensitive match, unlike the page and document lookups.
bool fileListDatabase(const std::string& layoutName, DatabaseLayout& layout) {
    if (layoutName == "SO_FILE") {
        layout = {"SO_FILE",
                  {{"ファイル選択", {Dbl("行番号"), Txt("タイトル", 40), Txt("和暦", 4), Dbl("年")}, {Primary({"行番号"})}}},
                  true, false};
        return true;
    }
    if (layoutName == "SO_MENU1") {
        layout = {"SO_MENU1",
                  {{"相続税評価メニュー", {Dbl("メニュー番号"), Dbl("入力済み"), Dbl("カレント"), Dbl("機能")},
                    {Primary({"メニュー番号"})}}},
                  true, false};
        return true;
    }
    return false;
}

// Accepts 1, 2, 3, 5 and 6; any other number, 4 included, gives false. Layouts 3 and 6 use the
// text itself as key, so an entry cannot occur twice, while layout 2 is keyed by line and allows
// repeated texts.
bool masterDatabase(int layout, DatabaseLayout& out) {
    TableLayout t;
    switch (layout) {
    case 1:
        t = {"主テーブル",
             {Dbl("行番号"), Txt("所在地１", 30), Txt("所在地２", 30), Txt("名称１", 30), Txt("名称２", 30),
              Txt("電話番号", 30), Txt("ＦＡＸ", 30), Txt("評価員番号", 30), Int("不動産鑑定士"), Txt("評価員名", 30),
              Dbl("評価員コード")},
             {Primary({"行番号"})}};
        break;
    case 2: t = {"主テーブル", {Dbl("行番号"), Txt("内容", 255)}, {Primary({"行番号"})}}; break;
    case 3: t = {"主テーブル", {Txt("内容", 255)}, {Primary({"内容"})}}; break;
    case 5:
        t = {"マスタ",
             {Dbl("行番号"), Dbl("コード"), Txt("内容", 255), Txt("印刷内容", 30), Txt("標準地番号", 20),
              Txt("基準地番号", 20), Txt("出力標準地番号", 20)},
             {Primary({"行番号"})}};
        break;
    case 6: t = {"主テーブル", {Txt("内容", 255), Txt("内容２", 100)}, {Primary({"内容"})}}; break;
    default: return false;
    }
    out = {"master", {std::move(t)}, false, false};
    return true;
}

// The numbering is separate from masterDatabase: the text-only table is 4 here and 3 there. The
// length applies only to 内容; layout 2 has no such field and ignores it.
bool prefectureMasterDatabase(int layout, int length, DatabaseLayout& out) {
    TableLayout t{"マスタ", {}, {}};
    switch (layout) {
    case 1:
        t.fields = {Dbl("行番号"), Dbl("コード"), Txt("内容", length)};
        t.indexes = {Primary({"行番号"})};
        break;
    case 2:
        t.fields = {Dbl("コード"), Txt("評価員", 255), Txt("TEL", 255), Txt("住所", 255), Dbl("都道府県コード"),
                    Dbl("分科会コード"), Txt("鑑定士名カナ", 255), Txt("FAX", 255), Txt("自宅住所", 255)};
        t.indexes = {Primary({"コード"})};
        break;
    case 3:
        t.fields = {Dbl("行番号"), Txt("内容", length)};
        t.indexes = {Primary({"行番号"})};
        break;
    case 4:
        t.fields = {Txt("内容", length)};
        t.indexes = {Primary({"内容"})};
        break;
    case 5:
        t.fields = {Dbl("行番号"), Dbl("コード"), Txt("内容", length), Txt("印刷内容", 30), Txt("標準地番号", 20),
                    Txt("基準地番号", 20), Txt("出力標準地番号", 20)};
        t.indexes = {Primary({"行番号"})};
        break;
    default: return false;
    }
    out = {"prefecture-master", {std::move(t)}, false, false};
    return true;
}

// Titles are unique through the primary key. The second index covers line number, then title, so
// sentences can be read in line order.
DatabaseLayout sentenceDatabase() {
    TableLayout t{"文章",
                  {Txt("タイトル", 20), Memo("内容"), Dbl("行番号")},
                  {Primary({"タイトル"}), IndexLayout{"IDX2", {"行番号", "タイトル"}, false, false}}};
    return {"sentence", {std::move(t)}, false, false};
}

// All four tables start with the same six fields. They are listed twice, as fields and as key
// names, and both lists must change together.
DatabaseLayout cardDatabase() {
    const std::vector<FieldLayout> key{Txt("項目", 20), Txt("番号1", 60), Dbl("番号2"), Dbl("番号3"),
                                       Txt("コントロール名", 20), Dbl("インデックス番号")};
    const std::vector<std::string> keyNames{"項目", "番号1", "番号2", "番号3", "コントロール名", "インデックス番号"};
    auto table = [&](const char* name, std::vector<FieldLayout> rest, bool grid) {
        TableLayout t{name, key, {}};
        t.fields.insert(t.fields.end(), rest.begin(), rest.end());
        auto idx = keyNames;
        // The flag must agree with the fields passed in: the key gets row and column only when the
        // table has those columns.
        if (grid) {
            idx.push_back("行番号");
            idx.push_back("列番号");
        }
        t.indexes = {Primary(idx)};
        return t;
    };
    return {"DENTAKU",
            {table("文字テーブル", {Txt("データ", 100)}, false), table("数値テーブル", {Dbl("データ")}, false),
             table("SS文字テーブル", {Dbl("行番号"), Dbl("列番号"), Txt("データ", 100)}, true),
             table("SS数値テーブル", {Dbl("行番号"), Dbl("列番号"), Dbl("データ")}, true)},
            true, false};
}

DatabaseLayout timeAdjustmentDatabase() {
    return {"SO_JITEN",
            {{"時点修正率表", {Dbl("行"), Txt("地域名", 20), Dbl("年間"), Dbl("月率")}, {Primary({"行"})}}},
            true, false};
}

DatabaseLayout rentTableDatabase() {
    return {"SO_CHIN3",
            {{"実質賃料計算表",
              {Dbl("行"), Txt("地域名", 20), Dbl("r"), Dbl("N"), Dbl("cm"), Dbl("dm"), Dbl("kihon_r")},
              {Primary({"行"})}}},
            true, false};
}

// The two tables share no field: the first is keyed by page number, the second by the pair of
// management numbers.
DatabaseLayout incomeSummaryDatabase() {
    return {"SO_TOOL_02",
            {{"収益価格算定内訳一覧表１",
              {Dbl("頁番号"), Dbl("県コード"), Txt("所属分科会", 16), Txt("氏名", 20), Int("区分")},
              {Primary({"頁番号"})}},
             {"収益価格算定内訳一覧表２",
              {Txt("管理番号１", 40), Dbl("管理番号２"), Txt("用途記号", 4), Txt("構造1", 6), Txt("構造2", 6),
               Dbl("見込価格")},
              {Primary({"管理番号１", "管理番号２"})}}},
            true, false};
}

// Both names of the second layout lead to the same result, called "Qv_SO_S01_H" even when
// "SO_S01_H" was asked for.
bool factorBreakdownDatabase(const std::string& name, DatabaseLayout& out) {
    if (name == "SO_HOSEI") {
        out = {"SO_HOSEI",
               {{"主テーブル",
                 {Txt("事例種類", 30), Txt("管理番号", 40), Dbl("番号１"), Dbl("番号２"), Lng("行番号"), Txt("条件", 60),
                  Txt("要因", 60), Txt("内容", 100)},
                 {Primary({"事例種類", "管理番号", "番号１", "番号２", "条件", "要因"})}}},
               true, false};
        return true;
    }
    if (name == "SO_S01_H" || name == "Qv_SO_S01_H") {
        // Everything but the content and the difference belongs to the key, so each pair of
        // subject land and case has one row per condition and factor.
        out = {"Qv_SO_S01_H",
               {{"主テーブル",
                 {Txt("種類", 8), Txt("対象地番号", 40), Dbl("対象地番号１"), Dbl("対象地番号２"), Txt("管理番号", 40),
                  Dbl("番号１"), Dbl("番号２"), Txt("条件", 20), Txt("要因", 30), Txt("内容", 60), Dbl("格差")},
                 {Primary({"種類", "対象地番号", "対象地番号１", "対象地番号２", "管理番号", "番号１", "番号２", "条件",
                           "要因"})}}},
               true, false};
        return true;
    }
    return false;
}

// One row per case holds both drawings as texts of up to 60 characters.
DatabaseLayout drawingDatabase() {
    return {"SO_MAP",
            {{"図形１",
              {Txt("事例区分", 30), Txt("管理番号", 40), Dbl("管理番号１"), Dbl("管理番号２"), Txt("位置図", 60),
               Txt("地形図", 60)},
              {Primary({"事例区分", "管理番号", "管理番号１", "管理番号２"})}}},
            true, false};
}

// A land has one page number for each form name, 0 by default.
DatabaseLayout pageNumberDatabase() {
    return {"SO_Page",
            {{"主テーブル", {Txt("標準地番号", 30), Txt("様式名", 20), Dbl("頁番号", "0")},
              {Primary({"標準地番号", "様式名"})}}},
            true, false};
}

}  // namespace store
