/*
 * Looks up which cases the report pages of a valuation file adopt, driven by one fixed table of
 * case kinds, page databases and slot numbers. A caption picks a row of the table, the reader bits
 * pick its pages, and pageQuery turns a page's slots into the SQL that the read functions run. The
 * Sou_jirei functions add the land registry of the same folder, which they open before any page,
 * and drop repeats across pages. A page database that is absent or does not open is passed over
 * there, so it counts as a page without adoptions.
 */
#include "caselist/adopted_slots.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <utility>

#include "caselist/list_support.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace caselist {
namespace {

// ReadsHistory is not part of kAll, so a page that the history list reads has to add that bit
// itself.
constexpr unsigned kAll = ReadsMark | ReadsAdopted | ReadsLands | ReadsList | ReadsSelect | ReadsKeyChange;
constexpr unsigned kIncome = ReadsMark | ReadsAdopted | ReadsLands;

// Each pair is {text, number}: {4, 13} finds the name at text value number 4 and the number at
// number value number 13. Texts step by 3 in kFive, kThree and kGolfCost, but numbers step by 12,
// 11 and 10, so a list fits only pages with its own spacing.
const std::vector<AdoptionSlot> kFive = {{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}};
const std::vector<AdoptionSlot> kThree = {{1, 1}, {4, 12}, {7, 23}};
const std::vector<AdoptionSlot> kGolfCost = {{1, 1}, {4, 11}, {7, 21}};
const std::vector<AdoptionSlot> kCards = {{1, 1, "公示地"}, {19, 26, "基準地"}};
const std::vector<AdoptionSlot> kFirst = {{1, 1}};
// SO_04, SO_12 and SO_18 are read at (1, 1) for one kind and at (2, 10) for another; the row of
// the kind decides which pair counts.
const std::vector<AdoptionSlot> kIndirect = {{2, 10}};

// Rows of a kind are read in the order written here, and that order shows in the results. When one
// file stands in two rows of a kind, as SO_05 does, their reader bits must not overlap, or that
// reader would open and read the page twice.
std::vector<AdoptedKind> buildTable() {
    // The rental chains: the new-format direct-method master names its rental cases in 直接法１ and
    // 直接法２ (頁番号 2); the old direct-method card on its page SO_S01_2.
    const std::vector<AdoptionSlot> rentals = {{1, 0}, {2, 14}, {3, 28}};
    // The chains ticks and direct follow the same slots and differ in their last flag: a rental
    // slot with a name but number 0 is no reference for ticks, yet is one for direct. Their reader
    // bits are disjoint because rentalChain returns the first chain that matches.
    const RentalChain ticks{"Qv_SO_S01.MDB", true, rentals, ReadsMark, true, true};
    const RentalChain direct{"Qv_SO_S01.MDB", true, rentals, ReadsList | ReadsSelect | ReadsKeyChange, true};
    // Here registered is false, so GetAdoptedJirei follows income cases even of lands that the
    // registry lacks, unlike its treatment of the kinds without a chain.
    const RentalChain card{"SO_S01.MDB", false, {{0, 0}, {2, 14}, {5, 28}}, ReadsAdopted, false};
    return {
        {"取引事例(一般の標準地)", {{"SO_03.MDB", kFive, kAll | ReadsHistory}, {"SO_11.MDB", kThree, kAll | ReadsHistory}}, {}, {}},
        {"取引事例(大規模工場用地)", {{"SO_17.MDB", kFive, kAll | ReadsHistory}, {"SO_26.MDB", kThree, kAll | ReadsHistory}}, {}, {}},
        // SO_33 is read by the lands of a case, the ticks and the number replacement (its slots hold
        // the case's key as every other page's do); SO_32 by all but the ticks.
        {"取引事例(ゴルフ場用地)",
         {{"SO_32.MDB", kGolfCost, (kAll & ~ReadsMark) | ReadsHistory},
          {"SO_33.MDB", kThree, ReadsMark | ReadsLands | ReadsHistory | ReadsKeyChange},
          {"SO_34.MDB", kThree, kAll | ReadsHistory}},
         {},
         {}},
        {"(新書式)純収益算定・直接法",
         {{"SO_04.MDB", kFirst, kIncome | ReadsList | ReadsKeyChange, 1, 0},
          {"SO_12.MDB", kFirst, kIncome | ReadsKeyChange, 1, 0},
          {"SO_18.MDB", kFirst, ReadsMark | ReadsKeyChange, 1, 1},
          {"SO_27.MDB", kFirst, ReadsMark | ReadsKeyChange, 1, 1}},
         {},
         {}},
        {"(一般)純収益算定・直接法", {{"SO_04.MDB", kFirst, kIncome, 1}, {"SO_12.MDB", kFirst, kIncome, 1}}, {}, {}},
        {"(一般)収益事例マスタ(間接法)",
         {{"SO_04.MDB", kIndirect, kIncome, 2}, {"SO_12.MDB", kIndirect, kIncome, 2}},
         {},
         {}},
        {"(大規模工業用地)純収益算定・直接法",
         {{"SO_18.MDB", kFirst, kIncome, 1}, {"SO_27.MDB", kFirst, kIncome, 1}},
         {},
         {}},
        // SO_27 keeps its one income case at (1, 1) whichever method the page uses.
        {"(大規模工場用地)収益事例マスタ(間接法)",
         {{"SO_18.MDB", kIndirect, kIncome, 2}, {"SO_27.MDB", kFirst, kIncome, 2}},
         {},
         {}},
        {"造成",
         // The ticks read SO_05 for a list of either 大規模区分 (the general and large-factory
         // development masters alike); the number replacement rewrites both SO_05 and SO_19 (a case
         // whose class changed after its adoption stays on the first series' page).
         {{"SO_05.MDB", kFirst, ReadsMark, 1},
          {"SO_05.MDB", kFirst, (kIncome & ~ReadsMark) | ReadsList | ReadsKeyChange, 1, 0},
          {"SO_19.MDB", kFirst, ReadsAdopted | ReadsLands | ReadsKeyChange, 0, 1}},
         {},
         {}},
        {"賃貸",
         {{"SO_04.MDB", kFirst, ReadsMark | ReadsAdopted | ReadsList | ReadsSelect, 1, 0},
          {"SO_18.MDB", kFirst, ReadsMark, 1, 1},
          {"SO_12.MDB", kFirst, ReadsAdopted}},
         {},
         {ticks, direct, card}},
        {"(一般)公示地・基準地カード(住宅地・商業地)", {{"SO_07.MDB", kCards, kAll}}, {1, 2}, {}},
        {"(一般)公示地・基準地カード(工業地)", {{"SO_07.MDB", kCards, kAll}}, {3}, {}},
        {"(大規模工業用地)公示地・基準地カード", {{"SO_21.MDB", kCards, kAll}}, {4}, {}},
        {"(ゴルフ場用地)公示地・基準地カード", {{"SO_37.MDB", kCards, kAll}}, {5, 6}, {}},
    };
}

// One select per slot, joined by UNION (which drops a land's case named in two slots). Only fixed
// numbers of the table enter the text; the method is bound.
bool onePass(const AdoptionPage& p) {
    // True when no two slots share a text value number; kThree gives {1, 4, 7}, three texts for
    // three slots. readAdoptions and readAdoptionsSorted call this as well, because the form of
    // the query decides how many parameters it takes.
    std::set<int> texts;
    for (const AdoptionSlot& s : p.slots) texts.insert(s.text);
    return texts.size() == p.slots.size();
}

// The column order land, name, number, class is fixed: the readers fetch by index 0 to 3. Despite
// its alias, 管理番号1 carries the name. With byMethod the text holds one placeholder in the
// single-pass form and one per slot in the UNION form, and the caller must bind exactly that many.
std::string pageQuery(const AdoptionPage& p, bool byMethod, bool ordered = true) {
    // One pass over the page's text rows: each slot's text value number picks its number value number
    // (a UNION of one select per slot reads the tables once per slot). Slots sharing a text value
    // number keep the UNION.
    const char* method = " AND t.標準地番号 IN (SELECT 標準地番号 FROM 主テーブル WHERE 算定方法 = ?)";
    // A CASE can give only one number per text. Slots {1, 1} and {1, 5} would both stop at the
    // first WHEN 1 and the second would never be read, hence the other form for shared texts.
    if (onePass(p)) {
        std::string numberOf = "CASE t.値番号", classOf = "CASE t.値番号", in;
        for (const AdoptionSlot& s : p.slots) {
            // For kThree this grows to CASE t.値番号 WHEN 1 THEN 1 WHEN 4 THEN 12 WHEN 7 THEN 23; the
            // closing END is added where the whole text is put together.
            numberOf += " WHEN " + std::to_string(s.text) + " THEN " + std::to_string(s.number);
            classOf += " WHEN " + std::to_string(s.text) + " THEN '" + (s.cls ? s.cls : "") + "'";
            in += (in.empty() ? "" : ", ") + std::to_string(s.text);
        }
        // The inner join needs a row in both tables, so a slot with a text row but no number row
        // yields nothing. A name with number 0, or an empty name with a number such as 7, still
        // counts as filled.
        return std::string(ordered ? "SELECT DISTINCT" : "SELECT") +
               " t.標準地番号 AS 標準地番号, t.値 AS 管理番号1, n.値 AS 管理番号2, " + classOf +
               " END AS 公基区分 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
               "AND n.頁番号 = 1 AND n.値番号 = " + numberOf + " END WHERE t.頁番号 = 1 AND t.値番号 IN (" + in +
               ") AND (t.値 <> '' OR n.値 <> 0)" + (byMethod ? method : "") + (ordered ? " ORDER BY 管理番号1, 管理番号2" : "");
    }
    std::string sql;
    for (const AdoptionSlot& s : p.slots) {
        // UNION ALL leaves repeats in and spares the comparison, matching the plain SELECT of the
        // single-pass form when no order is asked for.
        if (!sql.empty()) sql += ordered ? " UNION " : " UNION ALL ";
        char buf[700];
        std::snprintf(buf, sizeof buf,
                      "SELECT t.標準地番号 AS 標準地番号, t.値 AS 管理番号1, n.値 AS 管理番号2, '%s' AS 公基区分 "
                      "FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
                      "AND n.頁番号 = 1 AND n.値番号 = %d "
                      "WHERE t.頁番号 = 1 AND t.値番号 = %d AND (t.値 <> '' OR n.値 <> 0)%s",
                      s.cls ? s.cls : "", s.number, s.text, byMethod ? method : "");
        sql += buf;
    }
    return ordered ? sql + " ORDER BY 管理番号1, 管理番号2" : sql;
}

}  // namespace

const std::vector<AdoptedKind>& adoptedKinds() {
    // Built on the first call and never changed, so the pointers handed out by adoptedKind,
    // adoptionPages and rentalChain stay valid until the program ends. The build copies the slot
    // lists above, which must be initialised by then: do not make the first call from a static
    // initialiser of another source file.
    static const std::vector<AdoptedKind> table = buildTable();
    return table;
}

const AdoptedKind* adoptedKind(const std::string& kind) {
    for (const AdoptedKind& k : adoptedKinds())
        if (kind == k.kind) return &k;
    return nullptr;
}

// A page passes when it has the reader's bit and the land classes do not conflict; -1 on either
// side matches everything. For 造成 and ReadsKeyChange, landClass -1 gives SO_05 and SO_19, and
// landClass 1 gives SO_19 alone. An unknown kind gives an empty list and no message.
std::vector<const AdoptionPage*> adoptionPages(const std::string& kind, AdoptionReader reader, int landClass) {
    std::vector<const AdoptionPage*> out;
    if (const AdoptedKind* k = adoptedKind(kind))
        for (const AdoptionPage& p : k->pages)
            if ((p.readers & reader) && (landClass < 0 || p.landClass < 0 || p.landClass == landClass)) out.push_back(&p);
    return out;
}

// For 賃貸, ReadsMark yields ticks, ReadsList yields direct and ReadsAdopted yields card. ReadsLands
// yields nullptr, as no chain carries that bit.
const RentalChain* rentalChain(const std::string& kind, AdoptionReader reader) {
    if (const AdoptedKind* k = adoptedKind(kind))
        for (const RentalChain& c : k->chains)
            if (c.readers & reader) return &c;
    return nullptr;
}

// The method stored in the page row is not applied here: a caller that wants the restriction
// passes p.method itself, and 0 reads lands of either method.
std::vector<Adoption> readAdoptions(dao::Database& page, const AdoptionPage& p, int method, bool ordered) {
    std::vector<Adoption> out;
    std::vector<dao::Variant> params;
    const std::size_t methodParams = onePass(p) ? 1 : p.slots.size();
    // One value per placeholder of pageQuery: method 1 on a single-pass page binds once, however
    // many slots the page has. With method 0 the loop does not run, as the text then has no
    // placeholder.
    for (std::size_t i = 0; method && i < methodParams; ++i) params.emplace_back(method);
    auto rs = page.openRecordset(pageQuery(p, method != 0, ordered), params);
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({textOf(rs[0].value()), textOf(rs[1].value()), numberOf(rs[2].value()), textOf(rs[3].value())});
    return out;
}

// The reference given to fn is to one object that the next row overwrites, so fn must copy what it
// wants to keep. The recordset is open while fn runs.
void forEachAdoption(dao::Database& page, const AdoptionPage& p, const std::function<void(const Adoption&)>& fn) {
    auto rs = page.openRecordset(pageQuery(p, false, false));
    Adoption a;  // one row's texts, their storage kept from row to row
    for (; !rs.Eof(); rs.MoveNext()) {
        a.land = textOf(rs[0].value());
        a.name = textOf(rs[1].value());
        a.number = numberOf(rs[2].value());
        a.cls = textOf(rs[3].value());
        fn(a);
    }
}

std::vector<Adoption> readAdoptionsSorted(dao::Database& page, const AdoptionPage& p, int method,
                                          std::vector<Adoption>* asRead) {
    // A string and a double cannot hold Null, so the flags remember it for the sort, where Null
    // and an empty text or 0 are different keys.
    struct Row {
        Adoption a;
        bool nullName, nullNumber;
    };
    std::vector<Row> rows;
    {
        std::vector<dao::Variant> params;
        const std::size_t methodParams = onePass(p) ? 1 : p.slots.size();
        for (std::size_t i = 0; method && i < methodParams; ++i) params.emplace_back(method);
        auto rs = page.openRecordset(pageQuery(p, method != 0, false), params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::Variant name = rs[1].value(), number = rs[2].value();
            rows.push_back({{textOf(rs[0].value()), textOf(name), numberOf(number), textOf(rs[3].value())},
                            name.isNull(),
                            number.isNull()});
        }
    }
    // Copied before any sorting or moving, while rows still stand in the order the query gave
    // them.
    if (asRead) {
        asRead->clear();
        asRead->reserve(rows.size());
        for (const Row& r : rows) asRead->push_back(r.a);
    }
    // As the query compares: Null first, texts in the Japanese collation, the class as it stands.
    auto byName = [](const Row& x, const Row& y) {
        if (x.nullName || y.nullName) return x.nullName == y.nullName ? 0 : x.nullName ? -1 : 1;
        return dao::compareJapanese(x.a.name, y.a.name);
    };
    auto byNumber = [](const Row& x, const Row& y) {
        if (x.nullNumber || y.nullNumber) return x.nullNumber == y.nullNumber ? 0 : x.nullNumber ? -1 : 1;
        return x.a.number < y.a.number ? -1 : x.a.number > y.a.number ? 1 : 0;
    };
    auto byRest = [](const Row& x, const Row& y) {
        if (const int c = dao::compareJapanese(x.a.land, y.a.land)) return c;
        return x.a.cls.compare(y.a.cls);
    };
    // Two orders are needed: this one looks at name and number only, so rows that differ just in
    // land or class are ties; the next one breaks those ties as well.
    auto ordered = [&](const Row& x, const Row& y) {
        if (const int c = byName(x, y)) return c < 0;
        return byNumber(x, y) < 0;
    };
    auto all = [&](const Row& x, const Row& y) {
        if (const int c = byName(x, y)) return c < 0;
        if (const int c = byNumber(x, y)) return c < 0;
        return byRest(x, y) < 0;
    };
    std::vector<Adoption> out;
    out.reserve(rows.size());
    if (onePass(p)) {
        // DISTINCT keeps the first of equal rows as they come; the sort keeps ties in that order.
        auto allAt = [&](const Row* x, const Row* y) { return all(*x, *y); };
        // The set holds pointers into rows, so rows must not grow or be reordered while it is in
        // use. Equality is that of the comparator: names or lands that the Japanese collation
        // ranks equal count as the same.
        std::set<const Row*, decltype(allAt)> seen(allAt);
        std::vector<Row> kept;
        kept.reserve(rows.size());
        for (const Row& r : rows)
            if (seen.insert(&r).second) kept.push_back(r);
        // Stability matters here. If case A 12 is read for lands 0003, 0001 and 0003 again, kept
        // holds 0003 then 0001, and they stay in that order because name and number tie.
        std::stable_sort(kept.begin(), kept.end(), ordered);
        for (Row& r : kept) out.push_back(std::move(r.a));
    } else {
        // UNION sorts on every column after the named ones and keeps the first of equal rows.
        std::stable_sort(rows.begin(), rows.end(), all);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || all(rows[i - 1], rows[i])) out.push_back(std::move(rows[i].a));
    }
    return out;
}

// The result has empty land and class: it names cases, not who adopts them. UNION merges a rental
// case that the income case names in two slots, so B 5 in slots 1 and 3 comes once.
std::vector<Adoption> readChain(dao::Database& income, const RentalChain& c, const std::string& name, double number) {
    std::string sql;
    std::vector<dao::Variant> params;
    // Field names end in a full-width digit, so slot text 2 becomes m.㎡管理番号２. A flat chain's text
    // must therefore lie in 1 to 3; the card chain uses its text as a plain control number and
    // does not come here.
    static const char* const digit[] = {"", "１", "２", "３"};
    for (const AdoptionSlot& s : c.slots) {
        if (!sql.empty()) sql += " UNION ";
        if (c.flat) {
            const std::string field = std::string("m.㎡管理番号") + digit[s.text];
            sql += "SELECT " + field + " AS 管理番号1, v.値 AS 管理番号2 FROM 直接法１ m INNER JOIN 直接法２ v "
                   "ON v.管理１ = m.管理１ AND v.管理２ = m.管理２ AND v.頁番号 = 2 AND v.値番号 = " +
                   std::to_string(s.number) + " WHERE m.管理１ = ? AND m.管理２ = ? AND (" + field + " <> '' " + (c.both ? "AND" : "OR") +
                   " v.値 <> 0)";
        } else {
            sql += "SELECT t.値 AS 管理番号1, n.値 AS 管理番号2 FROM 文字テーブル t INNER JOIN 実数テーブル n "
                   "ON n.管理名 = t.管理名 AND n.管理番号 = t.管理番号 AND n.フォーム名 = 'SO_S01_2' "
                   "AND n.コントロール番号 = " +
                   std::to_string(s.number) +
                   " WHERE t.管理名 = ? AND t.管理番号 = ? AND t.フォーム名 = 'SO_S01_2' AND t.コントロール番号 = " +
                   std::to_string(s.text) + " AND (t.値 <> '' " + (c.both ? "AND" : "OR") + " n.値 <> 0)";
        }
        // Each select has its own two placeholders, name before number, so three slots bind six
        // values in the order the selects were written.
        params.emplace_back(name);
        params.emplace_back(number);
    }
    sql += " ORDER BY 管理番号1, 管理番号2";
    std::vector<Adoption> out;
    auto rs = income.openRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext()) out.push_back({{}, textOf(rs[0].value()), numberOf(rs[1].value()), {}});
    return out;
}

struct LandRegistry::Impl {
    // Loaded by open and only searched afterwards; it is empty before the first open and after a
    // failed one, and then no land counts as registered.
    std::unordered_map<std::string, int> lands;  // 標準地番号 → 宅地区分
};

LandRegistry::LandRegistry() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete; in the header the unique_ptr could not delete it.
LandRegistry::~LandRegistry() = default;

// Reads the whole registry into memory and closes the database before returning, so later changes
// to SO_02.MDB are seen only after another open. Clearing first keeps lands of a previous folder
// from surviving a failure.
bool LandRegistry::open(const std::string& folder) {
    impl_->lands.clear();
    const std::string path = folder + "SO_02.MDB";
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    // Declared before the recordset, so it is destroyed after it: the database is closed only once
    // the recordset is gone, also when a read throws.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } closer{db};
    // The registry is small: read once, so that every page row is one lookup in memory.
    auto rs = db.openRecordset("SELECT * FROM 主テーブル");
    const int land = rs.fieldIndex("標準地番号");
    const int cls = rs.fieldIndex("宅地区分");
    // Without the 標準地番号 column nothing is loaded, yet open returns true. A class that is missing
    // or does not convert to an int becomes 0, and of two rows with the same land number the first
    // stays, since emplace does not overwrite.
    for (; land >= 0 && !rs.Eof(); rs.MoveNext())
        impl_->lands.emplace(textOf(rs[land].value()), cls >= 0 ? text::wholeNumber<int>(numberOf(rs[cls].value())).value_or(0) : 0);
    return true;
}

bool LandRegistry::registered(const std::string& land) { return impl_->lands.count(land) != 0; }

// A result of 0 can mean an unregistered land or a registered one whose class is 0 or unreadable;
// ask registered to tell them apart.
int LandRegistry::landClass(const std::string& land) {
    auto it = impl_->lands.find(land);
    return it == impl_->lands.end() ? 0 : it->second;
}

// With no folder given, root D:/data and file number 12 give D:/data/0012/. The number is padded
// to four digits, and a longer one is written in full. A given folder is only completed with a
// separator, since callers append the file name directly.
std::string adoptionFolder(const std::string& folder) {
    std::string dir = folder;
    if (dir.empty()) {
        dir = core::folders().ValuationRootFolder;
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
        char num[16];
        std::snprintf(num, sizeof num, "%04d", static_cast<int>(core::openFile().CurrentFileNumber));
        dir += num;
    }
    if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
    return dir;
}

}  // namespace caselist

namespace Sou_jirei {

using namespace caselist;

namespace {

// Opens a page for one scope, so leaving a loop pass by continue closes it too. Check ok before
// using db; a recordset on it must be declared later, so that it goes first.
struct OpenDb {
    dao::Database db;
    bool ok = false;
    explicit OpenDb(const std::string& path) {
        ok = QvGlobal::FileExists(path) && KELMAR::OpenDatabase(db, path);
    }
    ~OpenDb() { KELMAR::CloseDatabase(db); }
};

void kindNotChosen() { forms::MsgBox("事例の種類を選択してください！", forms::vbInformation | forms::vbOKOnly); }

}  // namespace

// The two lists run in parallel: names[i] belongs with numbers[i]. The registry is tried before
// the kind, so a folder without one returns 0 without the message even for an unknown kind.
int GetAdoptedJirei(const std::string& kind, std::vector<std::string>& names, std::vector<double>& numbers) {
    names.clear();
    numbers.clear();
    const std::string folder = adoptionFolder();
    LandRegistry registry;
    if (!registry.open(folder)) return 0;
    const AdoptedKind* k = adoptedKind(kind);
    if (!k) {
        kindNotChosen();
        return 0;
    }
    // The query yields one row per land, so lands 0001 and 0003 both adopting A 12 give two rows;
    // this set lists the case once, across pages as well.
    std::set<std::pair<std::string, double>> listed;
    auto add = [&](const std::string& name, double number) {
        if (!listed.emplace(name, number).second) return;
        names.push_back(name);
        numbers.push_back(number);
    };
    const RentalChain* chain = rentalChain(kind, ReadsAdopted);
    for (const AdoptionPage* p : adoptionPages(kind, ReadsAdopted)) {
        OpenDb page(folder + p->file);
        if (!page.ok) continue;
        const std::vector<Adoption> rows = readAdoptions(page.db, *p);
        if (!chain) {
            for (const Adoption& a : rows)
                if (registry.registered(a.land)) add(a.name, a.number);
            continue;
        }
        // For a chained kind the rows of the page are income cases, and each is looked up here to
        // reach its rental cases. The output then follows the order of the income cases, and is
        // sorted by rental name and number only within one of them.
        OpenDb income(folder + chain->file);
        if (!income.ok) continue;
        for (const Adoption& a : rows) {
            if (chain->registered && !registry.registered(a.land)) continue;
            for (const Adoption& r : readChain(income.db, *chain, a.name, a.number)) add(r.name, r.number);
        }
    }
    return static_cast<int>(names.size());
}

// No page of 賃貸 carries ReadsLands, so that kind always gives an empty text here.
std::string GetAdoptingStandardLands(const std::string& kind, const std::string& name, double number) {
    const std::string folder = adoptionFolder();
    LandRegistry registry;
    if (!registry.open(folder)) return {};
    if (!adoptedKind(kind)) {
        kindNotChosen();
        return {};
    }
    std::string result;
    // GROUP BY removes repeats within one page; this set removes them between pages. If the first
    // page gives 0001 and 0003 and the second 0001 and 0002, the result is 0001,0003,0002.
    std::set<std::string> named;
    for (const AdoptionPage* p : adoptionPages(kind, ReadsLands)) {
        OpenDb page(folder + p->file);
        if (!page.ok) continue;
        // The case's own key is bound, so a quote in the name or a number of any size matches as stored.
        std::string sql;
        std::vector<dao::Variant> params;
        for (const AdoptionSlot& s : p->slots) {
            if (!sql.empty()) sql += " UNION ";
            sql += "SELECT t.標準地番号 FROM 文字テーブル t INNER JOIN 実数テーブル n ON n.標準地番号 = t.標準地番号 "
                   "AND n.頁番号 = 1 AND n.値番号 = " +
                   std::to_string(s.number) + " WHERE t.頁番号 = 1 AND t.値番号 = " + std::to_string(s.text) +
                   " AND t.値 = ? AND n.値 = ?";
            params.emplace_back(name);
            params.emplace_back(number);
        }
        auto rs = page.db.openRecordset("SELECT 標準地番号 FROM (" + sql + ") GROUP BY 標準地番号 ORDER BY 標準地番号", params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string land = textOf(rs[0].value());
            if (!registry.registered(land) || !named.insert(land).second) continue;
            if (!result.empty()) result += ",";
            result += land;
        }
    }
    return result;
}

std::map<std::pair<std::string, double>, std::string> AdoptingStandardLandsByCase(const std::string& kind) {
    using Key = std::pair<std::string, double>;
    // An entry is made only when a registered land is found, so a case adopted by unregistered
    // lands alone has no key at all; look up with find rather than expecting an empty text.
    std::map<Key, std::string> result;
    const std::string folder = adoptionFolder();
    LandRegistry registry;
    if (!registry.open(folder) || !adoptedKind(kind)) return result;
    std::map<Key, std::set<std::string>> named;
    for (const AdoptionPage* p : adoptionPages(kind, ReadsLands)) {
        OpenDb page(folder + p->file);
        if (!page.ok) continue;
        // Each page's lands in 標準地番号 order, as the single-case query orders them.
        std::map<Key, std::set<std::string>> onPage;
        // The rows come sorted by case, not by land, so the set puts the lands of each case in
        // order. It starts afresh for each page to keep lands of an earlier page ahead of those of
        // a later one.
        for (const Adoption& a : readAdoptions(page.db, *p)) onPage[{a.name, a.number}].insert(a.land);
        for (const auto& [key, lands] : onPage)
            for (const std::string& land : lands) {
                if (!registry.registered(land) || !named[key].insert(land).second) continue;
                std::string& text = result[key];
                if (!text.empty()) text += ",";
                text += land;
            }
    }
    return result;
}

int GetAdoptedJireiWithLands(const std::string& kind, std::vector<std::string>& names, std::vector<double>& numbers,
                             std::map<std::pair<std::string, double>, std::string>& lands) {
    using Key = std::pair<std::string, double>;
    lands.clear();
    const AdoptedKind* k = adoptedKind(kind);
    // Rental kinds reach their cases through the income cards: the two readers stay apart.
    if (!k || rentalChain(kind, ReadsAdopted)) {
        const int n = GetAdoptedJirei(kind, names, numbers);
        if (k) lands = AdoptingStandardLandsByCase(kind);
        return n;
    }
    names.clear();
    numbers.clear();
    const std::string folder = adoptionFolder();
    LandRegistry registry;
    if (!registry.open(folder)) return 0;
    std::set<Key> listed;
    std::map<Key, std::set<std::string>> named;
    for (const AdoptionPage& p : k->pages) {
        // Skips rows that neither result uses. For 造成 this passes over the SO_05 row kept for the
        // ticks, so SO_05 is opened once, through its second row.
        if (!(p.readers & (ReadsAdopted | ReadsLands))) continue;
        OpenDb page(folder + p.file);
        if (!page.ok) continue;
        // One read serves both results: the list of cases takes the rows in query order, while the
        // lands are regrouped by case below. The two reader bits are tested separately, so a page
        // may feed just one of them.
        const std::vector<Adoption> rows = readAdoptions(page.db, p);
        if (p.readers & ReadsAdopted)
            for (const Adoption& a : rows)
                if (registry.registered(a.land) && listed.emplace(a.name, a.number).second) {
                    names.push_back(a.name);
                    numbers.push_back(a.number);
                }
        if (!(p.readers & ReadsLands)) continue;
        std::map<Key, std::set<std::string>> onPage;
        for (const Adoption& a : rows) onPage[{a.name, a.number}].insert(a.land);
        for (const auto& [key, landsOnPage] : onPage)
            for (const std::string& land : landsOnPage) {
                if (!registry.registered(land) || !named[key].insert(land).second) continue;
                std::string& text = lands[key];
                if (!text.empty()) text += ",";
                text += land;
            }
    }
    return static_cast<int>(names.size());
}

}  // namespace Sou_jirei
