#include "store/land_lists.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/registry.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace store {

namespace {

// The number of a page "SO_nn"; 0 for any other name.
int pageNumber(const std::string& name) {
    if (name.size() != 5 || name.rfind("SO_", 0) != 0) return 0;
    if (name[3] < '0' || name[3] > '9' || name[4] < '0' || name[4] > '9') return 0;
    return (name[3] - '0') * 10 + (name[4] - '0');
}

// The survey sheet "SO_Hn": n 1-5; 0 otherwise.
int surveySheet(const std::string& name) {
    if (name.size() != 5 || name.rfind("SO_H", 0) != 0 || name[4] < '1' || name[4] > '5') return 0;
    return name[4] - '0';
}

std::optional<double> listNumberOf(const dao::Variant& v) {
    if (v.isNull()) return std::nullopt;
    return KELMAR::NullToZero(v).toDouble();
}

}  // namespace

LandListFilter StandardLandListFilter(const std::string& sheetName, int kind, int leaseholdFilter) {
    LandListFilter f;
    const int n = pageNumber(sheetName);
    const bool annexForAll = core::fileSettings().Set01Options[79] == 1;
    auto general = [&](int leasehold) {
        f.kinds = LandListFilter::Kinds::General;
        f.leasehold = leasehold;
    };
    auto largeFactory = [&](int leasehold) {
        f.kinds = LandListFilter::Kinds::Equal;
        f.kind = SOU_SOUZO::KindLargeFactory;
        f.leasehold = leasehold;
    };
    if (n >= 3 && n <= 8) general(0);
    else if (n == 9) general(annexForAll ? 0 : 1);
    else if (n == 10) general(2);
    else if (n >= 11 && n <= 16) general(1);
    else if (n >= 17 && n <= 23) largeFactory(0);
    else if (n == 24) largeFactory(annexForAll ? 0 : 1);
    else if (n == 25) largeFactory(2);
    else if (n >= 26 && n <= 31) largeFactory(1);
    else if (n >= 32 && n <= 39) {
        f.kinds = LandListFilter::Kinds::AtLeast;
        f.kind = SOU_SOUZO::KindProspective;
    } else {
        f.kinds = kind != 0 ? LandListFilter::Kinds::Equal : LandListFilter::Kinds::AnyKind;
        f.kind = kind;
        f.leasehold = leaseholdFilter;
    }
    return f;
}

LandListFilter ResidentialLandListFilter(int kind) {
    LandListFilter f;
    f.anyLeasehold = true;
    if (kind >= 1 && kind <= 4) {
        f.kinds = LandListFilter::Kinds::Equal;
    } else if (kind == 5 || kind == 6) {
        f.kinds = LandListFilter::Kinds::AtLeast;
    } else {
        f.kinds = LandListFilter::Kinds::Everything;
    }
    f.kind = kind;
    return f;
}

std::vector<LandListRow> ReadLandList(const LandListFilter& filter) {
    std::vector<LandListRow> rows;
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return rows;

    std::string where;
    std::vector<dao::Variant> params;
    auto add = [&](const std::string& condition) { where += (where.empty() ? "" : " AND ") + condition; };
    switch (filter.kinds) {
    case LandListFilter::Kinds::Everything: break;
    case LandListFilter::Kinds::AnyKind: add("宅地区分 IS NOT NULL"); break;
    case LandListFilter::Kinds::General: add("(宅地区分 = 1 OR 宅地区分 = 2 OR 宅地区分 = 3)"); break;
    case LandListFilter::Kinds::Equal:
        add("宅地区分 = ?");
        params.push_back(filter.kind);
        break;
    case LandListFilter::Kinds::AtLeast:
        add("宅地区分 >= ?");
        params.push_back(filter.kind);
        break;
    }
    if (!filter.anyLeasehold) {
        if (filter.leasehold == 0) {
            add("借地権 IS NOT NULL");
        } else {
            add("借地権 = ?");
            params.push_back(filter.leasehold);
        }
    }

    dao::Database db = dao::Database::open(o.CurrentMdbPath);
    auto head = db.openRecordset("SELECT * FROM 主テーブル" + (where.empty() ? std::string() : " WHERE " + where) +
                                     " ORDER BY 整理番号, 標準地番号",
                                 params);
    // The header values of every land in two reads (not a seek per value): the first row of a key
    // in index order counts, as a seek finds it.
    std::map<std::pair<std::string, int>, std::optional<std::string>> textValues;
    std::map<std::pair<std::string, int>, double> numberValues;
    {
        auto texts = db.openRecordset(
            "SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 4, 10) "
            "ORDER BY 標準地番号, 頁番号, 値番号, rowid");
        for (; !texts.Eof(); texts.MoveNext())
            textValues.emplace(std::make_pair(texts["標準地番号"].toText(), text::wholeNumber<int>(texts["値番号"].value().toDouble()).value_or(0)),
                               KELMAR::NullToText(texts["値"].value()).toText());
        auto numbers = db.openRecordset(
            "SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 IN (1, 2, 3, 4, 12) "
            "ORDER BY 標準地番号, 頁番号, 値番号, rowid");
        for (; !numbers.Eof(); numbers.MoveNext())
            numberValues.emplace(std::make_pair(numbers["標準地番号"].toText(), text::wholeNumber<int>(numbers["値番号"].value().toDouble()).value_or(0)),
                                 KELMAR::NullToZero(numbers["値"].value()).toDouble());
    }
    for (; !head.Eof(); head.MoveNext()) {
        LandListRow row;
        row.sequenceNumber = listNumberOf(head["整理番号"].value());
        row.number = KELMAR::NullToText(head["標準地番号"].value()).toText();
        row.kind = listNumberOf(head["宅地区分"].value());
        row.leasehold = listNumberOf(head["借地権"].value());
        for (int i : {1, 2, 3, 4, 10})
            if (auto it = textValues.find({row.number, i}); it != textValues.end()) row.texts[i] = it->second;
        for (int i : {1, 2, 3, 4, 12})
            if (auto it = numberValues.find({row.number, i}); it != numberValues.end()) row.numbers[i] = it->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

int ResultPriceSeries(const std::string& sheetName) {
    const int n = pageNumber(sheetName);
    const int h = surveySheet(sheetName);
    if ((n >= 3 && n <= 16) || (h >= 1 && h <= 3)) return 1;
    if ((n >= 17 && n <= 31) || h == 4) return 2;
    if ((n >= 32 && n <= 39) || h == 5) return 3;
    return 0;
}

namespace {

struct PriceSource {
    int column;          // 0-7: list columns 7-14
    const char* page;    // its page database
    int valueNumber;     // 値番号 under 頁番号 1; 0 = the golf cost method decides
};

const std::vector<PriceSource>& sourcesOf(int series) {
    static const std::vector<PriceSource> general = {
        {0, "SO_08", 8}, {1, "SO_08", 7}, {2, "SO_03", 62}, {3, "SO_04", 22},
        {4, "SO_05", 19}, {5, "SO_06", 1}, {6, "SO_07", 8}, {7, "SO_07", 33},
    };
    static const std::vector<PriceSource> largeFactory = {
        {0, "SO_22", 8}, {1, "SO_23", 1}, {2, "SO_17", 62}, {3, "SO_18", 19},
        {4, "SO_19", 19}, {5, "SO_20", 1}, {6, "SO_21", 8}, {7, "SO_21", 33},
    };
    static const std::vector<PriceSource> golf = {
        {0, "SO_38", 8}, {1, "SO_38", 7}, {2, "SO_34", 35}, {3, "SO_35", 9},
        {4, "SO_32", 0}, {5, "SO_36", 1}, {6, "SO_37", 8}, {7, "SO_37", 33},
    };
    static const std::vector<PriceSource> none;
    return series == 1 ? general : series == 2 ? largeFactory : series == 3 ? golf : none;
}

struct OpenPage {
    dao::Database db;
    // The seeks of every land under one lock of the file rather than one a seek.
    std::unique_ptr<ReadBurst> reads;
    dao::Recordset values;
};

// The value number of the golf cost price: the last of options 0-3 (頁番号 3) stored as 1 decides.
int chosenCostValue(dao::Recordset& values, const std::string& number) {
    static const int byOption[] = {43, 60, 78, 0};
    int chosen = 0;
    for (int i = 0; i < 4; ++i) {
        values.Seek("=", {number, 3.0, static_cast<double>(i)});
        if (!values.NoMatch() && KELMAR::NullToZero(values["値"].value()).toDouble() == 1) chosen = byOption[i];
    }
    return chosen;
}

}  // namespace

std::vector<ResultPrices> ReadResultPrices(int series, const std::vector<std::string>& numbers) {
    std::vector<ResultPrices> prices(numbers.size());
    const auto& sources = sourcesOf(series);
    if (sources.empty() || numbers.empty()) return prices;
    // Each page database once per fill, whatever the number of lands.
    std::vector<std::pair<std::string, std::unique_ptr<OpenPage>>> pages;
    auto pageOf = [&](const std::string& name) -> OpenPage* {
        for (auto& [n, p] : pages)
            if (n == name) return p.get();
        std::unique_ptr<OpenPage> page;
        const std::string path = valuationFilePath(name + ".MDB");
        if (QvGlobal::FileExists(path)) {
            page = std::make_unique<OpenPage>();
            page->db = dao::Database::open(path);
            page->reads = std::make_unique<ReadBurst>(page->db);
            page->values = page->db.openTable("実数テーブル", "IDX1");
        }
        pages.emplace_back(name, std::move(page));
        return pages.back().second.get();
    };
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        for (const PriceSource& s : sources) {
            OpenPage* page = pageOf(s.page);
            if (!page) continue;
            const int valueNumber = s.valueNumber != 0 ? s.valueNumber : chosenCostValue(page->values, numbers[r]);
            if (valueNumber == 0) continue;
            page->values.Seek("=", {numbers[r], 1.0, static_cast<double>(valueNumber)});
            if (!page->values.NoMatch()) prices[r][s.column] = KELMAR::NullToZero(page->values["値"].value()).toDouble();
        }
    }
    return prices;
}

std::string LandListKindWord(const std::optional<double>& kind) {
    const auto whole = kind ? text::exactWholeNumber<int>(*kind) : std::nullopt;
    if (!whole) return {};
    return SOU_SOUZO::LandKindShortWord(*whole);
}

std::string LeaseholdLetter(const std::optional<double>& leasehold) {
    if (leasehold && *leasehold == 1) return "Ａ";
    if (leasehold && *leasehold == 2) return "Ｉ";
    return {};
}

}  // namespace store
