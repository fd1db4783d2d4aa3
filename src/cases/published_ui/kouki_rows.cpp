/*
 * Reads a price table in one pass and gives each record one of three outcomes: damaged, filtered
 * out, or listed. The Null helpers turn a missing text into "" and a missing number into 0, so
 * comparisons and damaged-point labels can use the fields directly. The damage check runs before
 * the date filter, so a damaged point is named even when its date is not the one asked for.
 */
#include "cases/published_ui/kouki_rows.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/dao/jet_file.h"
#include "platform/dao/variant.h"
#include "platform/text/whole_number.h"

namespace cases::kouki {

namespace {

std::string variantText(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }
double variantNumber(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

}  // namespace

std::string KoukiNumberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string PriceDateText(const dao::Variant& v) {
    if (v.isNull()) return {};
    double day = 0;
    try {
        day = v.toDate();
    } catch (const std::exception&) {
        return {};
    }
    if (!text::wholeNumber<long long>(day, -11686, 2958465)) return {};  // 1868/01/01 … 9999/12/31
    return dao::Variant::date(day).toText().substr(0, 10);
}

PriceRows ReadPriceRows(dao::JetFile& file, bool published, double city, const std::string& date) {
    PriceRows out;
    dao::Recordset rs = file.openTable(published ? "公示価格" : "基準価格");
    // The step to the next record sits in the loop header, so the continue lines below still
    // advance.
    for (; !rs.Eof(); rs.MoveNext()) {
        PriceRow r;
        const dao::Variant code = rs["市区町村コード"].value(), priceDate = rs["価格日付"].value(),
                           name1 = rs["番号１"].value(), price = rs["価格"].value();
        r.cityCode = variantNumber(code);
        r.date = PriceDateText(priceDate);
        r.cityName = variantText(rs["市区町村名"].value());
        r.number1 = variantText(name1);
        r.number2 = variantNumber(rs["番号２"].value());
        r.number3 = variantNumber(rs["番号３"].value());
        // The variants themselves are tested because a Null price converted to 0 looks like a real
        // 0.
        if (code.isNull() || name1.isNull() || price.isNull() || r.date.empty() || !std::isfinite(r.cityCode) ||
            !std::isfinite(r.number2) || !std::isfinite(r.number3) || !std::isfinite(variantNumber(price))) {
            // A Null code reads as 0, so such a row is named only when all cities are asked for.
            if (city == 0 || r.cityCode == city)
                out.damaged.push_back(r.cityName + r.number1 + (r.number2 != 0 ? "-" + KoukiNumberText(r.number2) : "") +
                                      (r.number3 != 0 ? "-" + KoukiNumberText(r.number3) : ""));
            continue;
        }
        if (city != 0 && r.cityCode != city) continue;
        if (!date.empty() && r.date != date) continue;
        r.price = variantNumber(price);
        out.rows.push_back(std::move(r));
    }
    return out;
}

}  // namespace cases::kouki
