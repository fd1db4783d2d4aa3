/*
 * Keeps one shared table of factor slots for a use and a format, filled in two layers: built-in
 * item names first, then the rows of SO_YOU_4.MDB over them. LoadFactorItems resets the table and
 * runs both layers in that order, so a slot without a row keeps its defaults. Each load replaces
 * the previous one for every holder of the reference. Slot ranges per use give the group names,
 * and CreateYou4Database lays out the tables the loader reads.
 */
#include "store/factor_items.h"

#include <filesystem>
#include <vector>
#include <system_error>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "platform/text/whole_number.h"

namespace KELMAR {

namespace {

// Two alternative item names for one slot; a null pointer means no default, and the slot's text is
// then left as it was.
struct FactorDefaultCell {
    const char* current;
    const char* converted;
};

struct FactorDefaultRow {
    int slot;
    FactorDefaultCell survey, transaction, published;
};

struct FactorDefaultList {
    const char* use;
    std::vector<FactorDefaultRow> rows;
};

const std::vector<FactorDefaultList>& factorDefaults() {
    static const std::vector<FactorDefaultList> lists = {
#include "store/factor_defaults.inc"
    };
    return lists;
}

// 宅地見込地 and ゴルフ場 share one set of lists and groups.
std::string factorUseKey(const std::string& use) { return use == "ゴルフ場" ? "宅地見込地" : use; }

// Inclusive slot bounds of the five groups, in the order of the names arrays in the functions
// below. Slots in the gaps belong to no group: for 住宅地, slot 16 lies between 15 and 17 and gets an
// empty name.
struct FactorGroupRanges {
    const char* use;
    int from[5], to[5];
};

const FactorGroupRanges* factorRanges(const std::string& use) {
    static const FactorGroupRanges ranges[] = {
        {"住宅地", {3, 17, 31, 48, 62}, {15, 29, 46, 60, 71}},
        {"商業地", {3, 17, 30, 49, 63}, {15, 28, 47, 61, 72}},
        {"工業地", {3, 17, 34, 54, 69}, {15, 32, 52, 67, 72}},
        {"大規模工場用地", {3, 17, 33, 49, 64}, {15, 31, 47, 62, 73}},
        {"宅地見込地", {3, 14, 28, 44, 58}, {12, 26, 42, 56, 67}},
    };
    const std::string key = factorUseKey(use);
    for (const auto& r : ranges)
        if (key == r.use) return &r;
    return nullptr;
}

std::string factorText(const dao::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }

}  // namespace

FactorItems& FactorItemTable() {
    static FactorItems table;
    return table;
}

// Layout -1 takes the converted names, any other value the current ones. Nothing is cleared here,
// so slots or items without a default keep what they held.
void FillDefaultFactorItems(const std::string& use, int layout) {
    if (use.empty()) return;
    auto& t = FactorItemTable();
    const bool converted = layout == -1;
    const std::string key = factorUseKey(use);
    for (const auto& list : factorDefaults()) {
        if (key != list.use) continue;
        auto pick = [&](const FactorDefaultCell& c) { return converted ? c.converted : c.current; };
        for (const auto& row : list.rows) {
            auto& slot = t.slots[static_cast<std::size_t>(row.slot)];
            if (const char* a = pick(row.survey)) slot.surveyItem = a;
            if (const char* b = pick(row.transaction)) slot.transactionItem = b;
            if (const char* c = pick(row.published)) slot.publishedItem = c;
        }
    }
    // Slots 24-29 of the residential list follow the item a loaded format names there.
    if (use == "住宅地") {
        // This reads itemName, which LoadFactorItemsFrom sets, so it takes effect when defaults
        // are filled over a table that already holds a loaded format.
        for (int n = 24; n <= 29; ++n) {
            auto& slot = t.slots[static_cast<std::size_t>(n)];
            if (slot.itemName == "最寄商店街への接近性") slot.surveyItem = "最寄商店街への接近性";
            else if (slot.itemName == "その他の距離") slot.surveyItem = "交通その他距離";
        }
    }
}

void LoadFactorItemsFrom(dao::Database& db, const std::string& use, const std::string& formatName) {
    auto& t = FactorItemTable();
    auto rs = db.openTable("サブテーブル1", "IDX1");
    // Row 0 holds the number of item rows, as text in 比準項目. If it is absent or not a number the
    // count stays 0, no item row is read and the defaults remain.
    rs.Seek("=", {use, formatName, 0.0});
    t.itemCount = 0;
    if (!rs.NoMatch()) {
        double count = 0;
        if (dao::parseNumber(factorText(rs["比準項目"].value()), count)) t.itemCount = static_cast<int>(count);
    }
    if (t.itemCount < 0) t.itemCount = 0;
    // A file may lack 精通者項目; expertItem is then 0 in every slot loaded.
    bool expertField = false;
    for (const auto& f : db.table("サブテーブル1").fields) expertField = expertField || dao::sameName(f.name, "精通者項目");
    // Reading stops at slot 80, but itemCount keeps the stored number: a count of 95 reads 80 rows
    // and stays 95.
    for (int n = 1; n <= t.itemCount && n <= 80; ++n) {
        rs.Seek("=", {use, formatName, static_cast<double>(n)});
        if (rs.NoMatch()) continue;
        auto& slot = t.slots[static_cast<std::size_t>(n)];
        slot.group = FactorGroupOfSlot(use, n);
        slot.compareItem = factorText(rs["比準項目"].value());
        slot.compareMethod = factorText(rs["比準方法"].value());
        slot.itemName = factorText(rs["項目名"].value());
        // A row that is found replaces the defaults even where its text is empty; only a missing
        // row leaves them.
        slot.surveyItem = factorText(rs["標宅項目"].value());
        slot.transactionItem = factorText(rs["取引項目"].value());
        slot.publishedItem = factorText(rs["公基項目"].value());
        slot.expertItem = expertField ? text::wholeNumber<int>(NullToZero(rs["精通者項目"].value()).toDouble()).value_or(0) : 0;
    }
}

void LoadFactorItems(const std::string& use, const std::string& formatName, const std::string& folder) {
    std::string from = folder.empty() ? core::openFile().CurrentFileFolder : folder;
    auto& t = FactorItemTable();
    t = FactorItems{};
    t.use = use;
    t.formatName = formatName;
    FillDefaultFactorItems(use, 0);
    const std::string path = QvGlobal::AddPathSeparator(from) + "SO_YOU_4.MDB";
    std::error_code ec;
    // No folder or no file is not an error: the table simply holds the defaults.
    if (from.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    dao::Database db = dao::Database::open(path, dao::OpenOptions{false, true});
    LoadFactorItemsFrom(db, use, formatName);
    db.close();
}

std::string FactorGroupOfSlot(const std::string& use, int slot) {
    static const char* names[] = {"街路条件", "交通条件", "環境条件", "行政条件", "その他条件"};
    if (const auto* r = factorRanges(use))
        for (int g = 0; g < 5; ++g)
            if (slot >= r->from[g] && slot <= r->to[g]) return names[g];
    return {};
}

std::string FactorGroupShortOfSlot(const std::string& use, int slot) {
    static const char* names[] = {"街路", "交通接近", "環境", "行政", "他"};
    // Each range starts one slot later than in FactorGroupOfSlot. For 住宅地, slot 3 gives "街路条件"
    // there but an empty text here, and slot 4 gives "街路".
    if (const auto* r = factorRanges(use))
        for (int g = 0; g < 5; ++g)
            if (slot >= r->from[g] + 1 && slot <= r->to[g]) return names[g];
    return {};
}

}  // namespace KELMAR

namespace T_sisan {

void CreateYou4Database(const std::string&, int, const std::string& path) {
    using namespace store;
    TableLayout head{"主テーブル", {Txt("用途区域", 100), Txt("書式名", 100), Dbl("用途区域番号")}, {Primary({"用途区域", "書式名"})}};
    // The primary key's field order is the one LoadFactorItemsFrom passes to Seek: use, format,
    // row number. Changing one requires changing the other.
    TableLayout rows{"サブテーブル1",
                     {Txt("用途区域", 100), Txt("書式名", 100), Dbl("行番号"), Txt("比準項目", 100), Txt("比準方法", 100),
                      Txt("項目名", 100), Txt("標宅項目", 100), Txt("取引項目", 100), Txt("公基項目", 100), Int("精通者項目")},
                     {Primary({"用途区域", "書式名", "行番号"}), IndexLayout{"IDX2", {"用途区域", "書式名", "比準項目"}, false, false}}};
    createDatabase(path, DatabaseLayout{"SO_YOU_4", {std::move(head), std::move(rows)}, false, false});
}

}  // namespace T_sisan
