// The fill of a published land-price card from one point of the public land-price data package:
// the case key and header, the factor items with their conversions into the boxes of the card's
// kind, the time point of the import, then the save of the kind. The database variant reads the
// items from the point's factor record (公示要因 / 基準要因), the text variant from the point's row of
// the import listing, where field n of the text line stands in column n + 11.
//
//   cases::kouki::PutKoukiKey(card, {"中央", 5, 12}, 1);          // (公)中央5 - 12
//   cases::kouki::K01_Put_CSV(card, grid, row, price, time);      // the items, then SaveK01
#pragma once

#include <functional>
#include <string>

namespace dao {
class Recordset;
}
namespace forms {
class Form;
class Grid;
}  // namespace forms

namespace cases::kouki {

// 番号1, 番号2 and 番号3 of a point.
struct PointNumber {
    std::string number1;
    double number2 = 0;
    double number3 = 0;
};

// The import's time point and kind (1 公示地, 2 基準地).
struct KoukiTime {
    int kind = 1;
    std::string eraName;
    double eraYear = 0;
};

// 管理名 "(公)" / "(基)" + 番号1 + 番号2 ("##", nothing for 0), 管理番号 番号3, the point number and
// the option of the kind.
void PutKoukiKey(forms::Form& card, const PointNumber& point, int kind);
std::string KoukiCaseName(const PointNumber& point, int kind);

// A row of the city list ("101千代田区"): its code digits and the name after them.
void SplitCityItem(const std::string& item, double& code, std::string& name);
// The western year before era year 1 of an era (its first January, or July with july), or 0 for an
// era that began before 1989.
int EraOffset(const std::string& era, bool july);

// The conversions of the items.
std::string ConvertPaving(const std::string& value);
std::string ConvertRoadKind(const std::string& value);
std::string ConvertSupply(const std::string& value);
std::string ConvertZone(const std::string& value, const std::string& useDistrict);
std::string ConvertFireZone(const std::string& value);
std::string ConvertShape(const std::string& value);

// An item by its factor field name and its text field number.
using ItemSource = std::function<std::string(const char* factorField, int textField)>;

// Writes the items into the card of kind 1-4 and saves it under its key (throws what the save throws).
void PutKoukiItems(int kind, forms::Form& card, const ItemSource& item, double price, const KoukiTime& time);

// The database variant: the items from the factor record.
void K01_Put(forms::Form& card, dao::Recordset& record, double price, const KoukiTime& time);
void K02_Put(forms::Form& card, dao::Recordset& record, double price, const KoukiTime& time);
void K03_Put(forms::Form& card, dao::Recordset& record, double price, const KoukiTime& time);
void K04_Put(forms::Form& card, dao::Recordset& record, double price, const KoukiTime& time);
// The text variant: the items from the listing row.
void K01_Put_CSV(forms::Form& card, forms::Grid& listing, int row, double price, const KoukiTime& time);
void K02_Put_CSV(forms::Form& card, forms::Grid& listing, int row, double price, const KoukiTime& time);
void K03_Put_CSV(forms::Form& card, forms::Grid& listing, int row, double price, const KoukiTime& time);
void K04_Put_CSV(forms::Form& card, forms::Grid& listing, int row, double price, const KoukiTime& time);

}  // namespace cases::kouki
