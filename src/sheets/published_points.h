// Reading the published land-price points (公示地 / 基準地) that page 5 adopts: the rows of the pick
// list SO_07_G (LOAD_SO_K01 / LOAD_SO_K02) and the figures of one point that the page copies into a
// slot (GET_SO_K0), straight from the card databases SO_K01.MDB (住宅地・商業地) and SO_K02.MDB
// (工業地) of the open valuation file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sheets {

// The pick kinds of page 5 (PublishedPickKind): 0 公示地 from SO_K01, 1 公示地 from SO_K02, 2 基準地
// from SO_K01, 3 基準地 from SO_K02.
inline constexpr int kPickPublicK01 = 0;
inline constexpr int kPickPublicK02 = 1;
inline constexpr int kPickBenchmarkK01 = 2;
inline constexpr int kPickBenchmarkK02 = 3;
// The large-factory page SO_21: 4 公示地 and 5 基準地 from SO_K03.
inline constexpr int kPickPublicK03 = 4;
inline constexpr int kPickBenchmarkK03 = 5;
// The golf page SO_37: 6 公示地 and 7 基準地 from SO_K04.
inline constexpr int kPickPublicK04 = 6;
inline constexpr int kPickBenchmarkK04 = 7;
// 1, 2, 3 or 4 (the card database) of a pick kind; 0 for any other kind.
int PickKindCard(int pickKind);
// 1 公示地 or 2 基準地 (土地区分 of the card) of a pick kind; 0 for any other kind.
int PickKindLandClass(int pickKind);
// The pick kind of a slot (0 公示地, 1 基準地) for a land of 宅地区分 1-6; -1 for any other land kind.
int PickKindFor(int slot, int landKind);

struct PublishedPointRow {
    std::string label;       // 事例名: municipality label of the point number
    double number = 0;       // 事例番号
    double number2 = 0;      // 事例番号2
    double price = 0;        // 公示価格
    std::string caseName;    // 管理名
    double caseNumber = 0;   // 管理番号
};

enum class PublishedListStatus {
    NoDatabase,   // the card database is missing: the list opens empty
    Empty,        // "公示地基準地データが存在しません！"
    NoneOfClass,  // "対象事例データが存在しません！"
    Listed,
};
struct PublishedPointList {
    PublishedListStatus status = PublishedListStatus::NoDatabase;
    std::vector<PublishedPointRow> rows;   // in the order of the index (管理名, 管理番号)
};
// The points of one 土地区分 (1 公示地, 2 基準地) of card database 1 (SO_K01) or 2 (SO_K02).
PublishedPointList ReadPublishedPoints(int card, int landClass);

// The figures of one point as a slot copies them; an empty card field stays empty (nullopt / "").
struct PublishedPoint {
    std::string caseName;
    double caseNumber = 0;
    // A field that is Null, or a price-time value the card does not hold, is empty.
    std::optional<std::string> label;
    std::optional<double> number, number2, price, timeTotal, standardTotal;
    std::array<std::optional<std::string>, 5> timeItems;
    std::array<std::optional<double>, 5> timeRates;
    std::array<std::optional<std::string>, 5> standardItems;
    std::array<std::optional<double>, 5> standardRates;
    std::optional<std::string> priceEra;    // the card's date of the price: era, year, month
    std::optional<double> priceYear, priceMonth;
};
enum class PointLookup { NoDatabase, NotFound, Found };
struct PublishedPointRead {
    PointLookup lookup = PointLookup::NoDatabase;
    PublishedPoint point;
};
// Reads the point of a pick kind by its key. Any other pick kind reads nothing (NoDatabase).
PublishedPointRead ReadPublishedPoint(int pickKind, const std::string& caseName, double caseNumber);
// The same by card database: 1 SO_K01, 2 SO_K02, 3 SO_K03 (大規模工場用地, card "SO_K03_1"), 4 SO_K04
// (ゴルフ場用地, card "SO_K04_1").
PublishedPointRead ReadPublishedPointOfCard(int card, const std::string& caseName, double caseNumber);

}  // namespace sheets
