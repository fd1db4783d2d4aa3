// The price rows of a public land-price data package (Kouki.mdb, tables "公示価格" and "基準価格"),
// read and checked before anything is listed: a row without a valid price date, without its key or
// price is never listed with a made-up value but named among the damaged points.
#pragma once

#include <string>
#include <vector>

namespace dao {
class JetFile;
class Variant;
}  // namespace dao

namespace cases::kouki {

struct PriceRow {
    double cityCode = 0;
    std::string cityName, number1;
    double number2 = 0, number3 = 0;
    std::string date;  // yyyy/mm/dd
    double price = 0;
};

struct PriceRows {
    std::vector<PriceRow> rows;
    std::vector<std::string> damaged;  // city name, 番号1 and the numbers of each damaged point
};

// The rows of the kind's table (`published`: 公示価格, else 基準価格) in the city (`city` 0: every
// city) and, with a non-empty `date` ("yyyy/mm/dd"), of that price date. Throws dao::DaoError when
// the file or the table cannot be read.
PriceRows ReadPriceRows(dao::JetFile& file, bool published, double city, const std::string& date);

// A price date as "yyyy/mm/dd"; "" for Null and for what no price date can be (beyond the dates a
// Date holds, or before the eras the cards write).
std::string PriceDateText(const dao::Variant& v);
// A number as the listing writes it ("%.15g").
std::string KoukiNumberText(double v);

}  // namespace cases::kouki
