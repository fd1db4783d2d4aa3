/*
 * Reads published land price points from the database file of a card, numbered 1 to 4. A pick kind
 * is first resolved to its card; the card gives the file, and from there either the points of one
 * land class are listed or a single point is read by case name and number. Both readers open the
 * database anew at each call and hand back plain values. An unknown card or an absent file ends
 * the read early with the result's default state, not with an error.
 */
#include "sheets/published_points.h"

#include "cases/case_values.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"

namespace sheets {

namespace {

// The null pointer for other cards is part of the contract: both readers test it before building a
// path.
const char* cardFilePoints(int card) {
    return card == 1   ? "SO_K01.MDB"
           : card == 2 ? "SO_K02.MDB"
           : card == 3 ? "SO_K03.MDB"
           : card == 4 ? "SO_K04.MDB"
                       : nullptr;
}

// Keeps "not entered" apart from an entered 0: null, empty and blank text give no value, while a
// stored 0 comes back as 0.
std::optional<double> optionalNumberPoints(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isText() && KELMAR::NullToTrimmedText(v).empty()) return std::nullopt;
    return v.toDouble();
}

// The field names end in full-width digits, so a number formatted in the ordinary way would not
// match them. Index 0 stands for "１".
const char* const kFullDigitsPoints[] = {"１", "２", "３", "４", "５"};

}  // namespace

// The answer 0 for an unknown kind is a card without a file, so ReadPublishedPoint then returns
// its default result.
int PickKindCard(int pickKind) {
    if (pickKind == kPickPublicK01 || pickKind == kPickBenchmarkK01) return 1;
    if (pickKind == kPickPublicK02 || pickKind == kPickBenchmarkK02) return 2;
    if (pickKind == kPickPublicK03 || pickKind == kPickBenchmarkK03) return 3;
    if (pickKind == kPickPublicK04 || pickKind == kPickBenchmarkK04) return 4;
    return 0;
}

int PickKindLandClass(int pickKind) {
    if (pickKind == kPickPublicK01 || pickKind == kPickPublicK02 || pickKind == kPickPublicK03 ||
        pickKind == kPickPublicK04)
        return 1;
    if (pickKind == kPickBenchmarkK01 || pickKind == kPickBenchmarkK02 || pickKind == kPickBenchmarkK03 ||
        pickKind == kPickBenchmarkK04)
        return 2;
    return 0;
}

// Land kinds 1 and 2 share card 1, and 5 and 6 share card 4. For example, slot 1 with land kind 5
// gives kPickBenchmarkK04, which the functions above resolve to card 4 and land class 2. No match
// is -1 here, not 0.
int PickKindFor(int slot, int landKind) {
    if (slot != 0 && slot != 1) return -1;
    if (landKind == 1 || landKind == 2) return slot == 0 ? kPickPublicK01 : kPickBenchmarkK01;
    if (landKind == 3) return slot == 0 ? kPickPublicK02 : kPickBenchmarkK02;
    if (landKind == 4) return slot == 0 ? kPickPublicK03 : kPickBenchmarkK03;
    if (landKind == 5 || landKind == 6) return slot == 0 ? kPickPublicK04 : kPickBenchmarkK04;
    return -1;
}

PublishedPointList ReadPublishedPoints(int card, int landClass) {
    PublishedPointList list;
    const char* file = cardFilePoints(card);
    if (!file) return list;
    const std::string path = store::valuationFilePath(file);
    if (!QvGlobal::FileExists(path)) return list;
    dao::Database db = dao::Database::open(path);
    // A separate probe, because the filtered query below cannot tell an empty table from one
    // without points of this class.
    if (db.openRecordset("SELECT 1 FROM 主テーブル LIMIT 1").Eof()) {
        list.status = PublishedListStatus::Empty;
        return list;
    }
    // One query in the key order of the card index (a table walk reads and locks row by row).
    auto rs = db.openRecordset(
        "SELECT 事例名, 事例番号, 事例番号２, 公示価格, 管理名, 管理番号 FROM 主テーブル WHERE 土地区分 = ? "
        "ORDER BY 管理名, 管理番号",
        {static_cast<double>(landClass)});
    for (; !rs.Eof(); rs.MoveNext()) {
        PublishedPointRow row;
        // Columns are read by position, so these indexes must follow the order of the SELECT list:
        // 3 is 公示価格, 4 is 管理名. Nulls become empty text or 0 here, whereas the single-point read
        // keeps them as absent.
        row.label = KELMAR::NullToText(rs[0].value()).toText();
        row.number = KELMAR::NullToZero(rs[1].value()).toDouble();
        row.number2 = KELMAR::NullToZero(rs[2].value()).toDouble();
        row.price = KELMAR::NullToZero(rs[3].value()).toDouble();
        row.caseName = KELMAR::NullToText(rs[4].value()).toText();
        row.caseNumber = KELMAR::NullToZero(rs[5].value()).toDouble();
        list.rows.push_back(std::move(row));
    }
    list.status = list.rows.empty() ? PublishedListStatus::NoneOfClass : PublishedListStatus::Listed;
    return list;
}

PublishedPointRead ReadPublishedPoint(int pickKind, const std::string& caseName, double caseNumber) {
    return ReadPublishedPointOfCard(PickKindCard(pickKind), caseName, caseNumber);
}

PublishedPointRead ReadPublishedPointOfCard(int card, const std::string& caseName, double caseNumber) {
    PublishedPointRead read;
    const char* file = cardFilePoints(card);
    if (!file) return read;
    const std::string path = store::valuationFilePath(file);
    if (!QvGlobal::FileExists(path)) return read;
    dao::Database db = dao::Database::open(path);
    auto head = db.openTable("主テーブル", "IDX1");
    // The key parts go in the order of the index, name before number. The fields of head may be
    // read only after NoMatch has been ruled out.
    head.Seek("=", {caseName, caseNumber});
    if (head.NoMatch()) {
        read.lookup = PointLookup::NotFound;
        return read;
    }
    read.lookup = PointLookup::Found;
    PublishedPoint& p = read.point;
    p.caseName = caseName;
    p.caseNumber = caseNumber;
    // Both lambdas read the record head stands on, so head must not be moved while they are in
    // use. This one keeps blank text as a value, whereas number treats it as absent.
    auto text = [&](const std::string& f) -> std::optional<std::string> {
        const dao::Variant v = head[f].value();
        if (v.isNull() || v.isEmpty()) return std::nullopt;
        return v.toText();
    };
    auto number = [&](const std::string& f) { return optionalNumberPoints(head[f].value()); };
    p.label = text("事例名");
    p.number = number("事例番号");
    p.number2 = number("事例番号２");
    p.price = number("公示価格");
    p.timeTotal = number("時点修正");
    p.standardTotal = number("個別補正");
    // The names without a digit, read above, are the totals; with a digit they are the items. At i
    // = 2 the fields are 時点内訳３, 時点補正３, 個別内訳３ and 個別補正３.
    for (int i = 0; i < 5; ++i) {
        const std::string d = kFullDigitsPoints[i];
        p.timeItems[i] = text("時点内訳" + d);
        p.timeRates[i] = number("時点補正" + d);
        p.standardItems[i] = text("個別内訳" + d);
        p.standardRates[i] = number("個別補正" + d);
    }
    // The last branch can only be card 4, since cardFilePoints has turned away the others.
    const char* form = card == 1 ? "SO_K01_1" : card == 2 ? "SO_K02_1" : card == 3 ? "SO_K03_1" : "SO_K04_1";
    // Price era, year and month are looked up by form name and control number, and card 1 uses
    // different numbers from the other three.
    const double eraControl = card == 1 ? 58 : 60;
    const double yearControl = card == 1 ? 36 : 33;
    auto texts = db.openTable("文字テーブル", "IDX1");
    if (const dao::Variant era = Sou_jirei::GetTableValue(texts, caseName, caseNumber, form, eraControl);
        !era.isNull() && !era.isEmpty())
        p.priceEra = KELMAR::NullToTrimmedText(era);
    auto numbers = db.openTable("実数テーブル", "IDX1");
    p.priceYear = optionalNumberPoints(Sou_jirei::GetTableValue(numbers, caseName, caseNumber, form, yearControl));
    // The month is the control after the year: 37 on card 1, 34 on the others. A value that is
    // absent leaves its field unset, and the lookup still counts as Found.
    p.priceMonth = optionalNumberPoints(Sou_jirei::GetTableValue(numbers, caseName, caseNumber, form, yearControl + 1));
    return read;
}

}  // namespace sheets
