/*
 * Fills a published land-price card from one price point and stores it as a case. The point comes
 * from a database record or from a row of a listing grid; both are wrapped as an ItemSource, so a
 * single routine, PutKoukiItems, serves either origin and the four card kinds. Small converters
 * turn the source's wording into the card's wording on the way. PutKoukiItems saves under the key
 * it reads back from the card, so the key boxes, which PutKoukiKey writes, must be filled before
 * it runs.
 */
#include "cases/published_ui/published_fill.h"

#include <cstdio>
#include <stdexcept>

#include "cases/flat_store.h"
#include "cases/published_cases.h"
#include "core/base/settings.h"
#include "core/common/kelmar_era.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/recordset.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/text/decimal_text.h"

namespace cases::kouki {

namespace {

// Strips ASCII blanks, tabs and carriage returns at the end only; a full-width space stays.
std::string fillTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

bool fillContains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

double fillNumber(const std::string& text) { return QvGlobal::LeadingNumber(text); }

// The boxes of one card kind that receive the items (-1: the kind receives nothing).
struct FillBoxes {
    int water, sewer, gas;   // ImText1 of the three supply items
    int zone;                // ImText1 of 区域
    int era, year, month;    // the time point
};

// Kinds 2 and 3 take no supply items because T35 to T37 mean industrial water, factory drainage
// and harbour there. An unknown kind throws before PutKoukiItems has written a box.
FillBoxes fillBoxesOf(int kind) {
    switch (kind) {
    case 1: return {35, 36, 37, 46, 58, 36, 37};
    case 2:
    case 3: return {-1, -1, -1, 49, 60, 33, 34};
    case 4: return {35, 36, 37, 46, 60, 33, 34};
    default: throw std::out_of_range("published price kind " + std::to_string(kind));
    }
}

void putText(forms::Form& card, int index, const std::string& text) { cases::setFlatText(card, "ImText1", index, text); }
void putNumber(forms::Form& card, int index, double value) { cases::setFlatNumber(card, "ImNumber1", index, value); }

// Text items read from a factor record: Null as an empty text.
std::string recordText(dao::Recordset& rs, const char* field) {
    const dao::Variant v = rs[field].value();
    return v.isNull() ? std::string() : v.toText();
}

}  // namespace

// Cuts after the leading ASCII digits: "101港区" gives 101 and "港区". A separator between them would
// stay in the name.
void SplitCityItem(const std::string& item, double& code, std::string& name) {
    std::size_t n = 0;
    while (n < item.size() && item[n] >= '0' && item[n] <= '9') ++n;
    code = QvGlobal::LeadingNumber(item.substr(0, n));
    name = item.substr(n);
}

// Gives the number to add to an era year to get the western year. Year 1 of the era is formatted
// as yyyy and reduced by one: 2019 gives 2018, so year 3 is 2021. First years before 1989 give 0.
int EraOffset(const std::string& era, bool july) {
    const int y = QvGlobal::LeadingInt(KELMAR::FormatEraDate(era + (july ? "1年7月" : "1年1月"), "yyyy"));
    return y >= 1989 ? y - 1 : 0;
}

// Here kind 2 means 基準地, not the industrial card. With number1 "港" and number2 5 the name is
// "(公)港5"; a number2 of 0 is left out. number3 is not in the name but forms the second half of the
// key.
std::string KoukiCaseName(const PointNumber& point, int kind) {
    std::string name = kind == 2 ? "(基)" : "(公)";
    name += point.number1;
    if (point.number2 != 0) {
        name += text::FixedDecimals(point.number2, 0);
    }
    return name;
}

// ImT1(0) and ImN1(0) are the key; the remaining boxes show its parts, so number3 is written
// twice.
void PutKoukiKey(forms::Form& card, const PointNumber& point, int kind) {
    cases::setFlatText(card, "ImT1", 0, KoukiCaseName(point, kind));
    cases::setFlatNumber(card, "ImN1", 0, point.number3);
    cases::setFlatText(card, "ImT1", 1, point.number1);
    cases::setFlatNumber(card, "ImN1", 1, point.number2);
    cases::setFlatNumber(card, "ImN1", 2, point.number3);
    cases::setFlatOption(card, "Option1", kind == 2 ? 1 : 0, true);
}

// Any other wording gives an empty text, whereas ConvertRoadKind passes unknown wording through
// unchanged.
std::string ConvertPaving(const std::string& value) {
    const std::string v = fillTrimRight(value);
    if (v == "舗装") return "有";
    if (v == "未舗装") return "無";
    return {};
}

std::string ConvertRoadKind(const std::string& value) {
    const std::string v = fillTrimRight(value);
    if (v == "国道") return "国道";
    if (v == "県道") return "都道府県道";
    if (v == "市道") return "市町村道";
    if (v == "私道") return "私道";
    return value;
}

// A blank item counts as 無, just like one that contains that character.
std::string ConvertSupply(const std::string& value) {
    return fillContains(value, "無") || fillTrimRight(value).empty() ? "無" : "有";
}

// The three special areas are compared whole, brackets included. Otherwise a use district implies
// 市街化, and without one the source text is kept.
std::string ConvertZone(const std::string& value, const std::string& useDistrict) {
    if (value == "「調区」") return "調整";
    if (value == "（都）") return "非線引";
    if (value == "都計外") return "都計外";
    return fillTrimRight(useDistrict).empty() ? value : "市街化";
}

std::string ConvertFireZone(const std::string& value) {
    if (fillTrimRight(value).empty()) return value;
    if (fillContains(value, "無")) return "無";
    // 準防 must be tested before 防火, because "準防火" contains both and would otherwise become 防火.
    if (fillContains(value, "準防")) return "準防火";
    if (fillContains(value, "防火")) return "防火";
    return value;
}

// Everything but the two named shapes, an empty item included, becomes 整形地.
std::string ConvertShape(const std::string& value) {
    if (value == "台形") return "やや不整形";
    if (value == "不整形") return "相当不整形";
    return "整形地";
}

void PutKoukiItems(int kind, forms::Form& card, const ItemSource& item, double price, const KoukiTime& time) {
    const FillBoxes b = fillBoxesOf(kind);
    putNumber(card, 13, fillNumber(item("道路幅員", 24)));
    putText(card, 15, ConvertPaving(item("舗装状況", 25)));
    putText(card, 16, ConvertRoadKind(item("道路種類", 26)));
    putText(card, 23, item("最寄駅名", 32));
    const double distance = fillNumber(item("最寄駅距離", 33));
    putNumber(card, 17, distance);
    // A distance of 0 leaves the unit as it was.
    if (distance != 0) putText(card, 24, "m");
    // The three supply indexes are -1 together, so testing the first is enough.
    if (b.water >= 0) {
        putText(card, b.water, ConvertSupply(item("上水", 29)));
        putText(card, b.sewer, ConvertSupply(item("下水", 30)));
        putText(card, b.gas, ConvertSupply(item("ガス", 31)));
    }
    const std::string useDistrict = item("用途地区", 36);
    putText(card, b.zone, ConvertZone(item("都市計画域", 35), useDistrict));
    putText(card, 47, useDistrict);
    putNumber(card, 21, fillNumber(item("建ぺい率", 37)));
    putNumber(card, 22, fillNumber(item("指定容積率", 38)));
    putNumber(card, 23, fillNumber(item("基準容積率", 39)));
    putText(card, 48, ConvertFireZone(item("防火規制", 40)));
    const double area = fillNumber(item("地積", 11));
    // The area goes both to the 規模 of the environment frame (N20) and to that of the site frame
    // (N25).
    putNumber(card, 20, area);
    putNumber(card, 25, area);
    putText(card, 53, ConvertShape(item("形状", 13)));
    putNumber(card, 32, price);
    putText(card, b.era, time.eraName);
    putNumber(card, b.year, time.eraYear);
    // Kind 2 is dated July and the others January, the same split as the july flag of EraOffset.
    putNumber(card, b.month, time.kind == 2 ? 7 : 1);
    const std::string name = cases::flatText(card, "ImT1", 0);
    const auto* key = dynamic_cast<forms::NumberBox*>(card.find("ImN1", 0));
    // A missing number box gives key number 0. Saving comes last so that the case holds every item
    // written above.
    cases::SavePublishedCase(kind, name, key ? key->value() : 0.0);
}

namespace {

void putFromRecord(int kind, forms::Form& card, dao::Recordset& record, double price, const KoukiTime& time) {
    // A record is read by field name, so the item number is ignored.
    PutKoukiItems(kind, card, [&record](const char* field, int) { return recordText(record, field); }, price, time);
}

void putFromListing(int kind, forms::Form& card, forms::Grid& listing, int row, double price, const KoukiTime& time) {
    // A listing is read by item number, shifted by 11: 道路幅員, item 24, is in column 35. The names
    // are ignored.
    PutKoukiItems(kind, card, [&listing, row](const char*, int field) { return listing.GetText(field + 11, row); }, price,
                  time);
}

}  // namespace

// The wrappers fix the kind, which decides both the box numbers and where the case is saved, so
// the card passed in must be of that kind.
void K01_Put(forms::Form& c, dao::Recordset& r, double p, const KoukiTime& t) { putFromRecord(1, c, r, p, t); }
void K02_Put(forms::Form& c, dao::Recordset& r, double p, const KoukiTime& t) { putFromRecord(2, c, r, p, t); }
void K03_Put(forms::Form& c, dao::Recordset& r, double p, const KoukiTime& t) { putFromRecord(3, c, r, p, t); }
void K04_Put(forms::Form& c, dao::Recordset& r, double p, const KoukiTime& t) { putFromRecord(4, c, r, p, t); }
void K01_Put_CSV(forms::Form& c, forms::Grid& g, int row, double p, const KoukiTime& t) { putFromListing(1, c, g, row, p, t); }
void K02_Put_CSV(forms::Form& c, forms::Grid& g, int row, double p, const KoukiTime& t) { putFromListing(2, c, g, row, p, t); }
void K03_Put_CSV(forms::Form& c, forms::Grid& g, int row, double p, const KoukiTime& t) { putFromListing(3, c, g, row, p, t); }
void K04_Put_CSV(forms::Form& c, forms::Grid& g, int row, double p, const KoukiTime& t) { putFromListing(4, c, g, row, p, t); }

}  // namespace cases::kouki
