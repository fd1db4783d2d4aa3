// The batch tools of the case list's tool bar that work on the ticked cases (conversions of stored
// values, published-price update, positions, case analysis, land-use ticks). Each works on the list
// window's state (kind, database, the card that opened the list, the ticked rows), changes the
// stored cases and refreshes the list as its tool requires. Conversions that recompute a case load
// it on a hidden card of a cases::CardRun, never on the card the user has open; that card reloads
// a case it shows once the store holds newer values of it.
#pragma once

#include <functional>
#include <string>

namespace caselist::ui {
class KAN_JireiIchiran;
}
namespace dao {
class Database;
}
namespace forms {
class Form;
class Grid;
}

namespace KAN_JireiIchiran {

using Window = caselist::ui::KAN_JireiIchiran;

bool BatchToolsAvailable();
// Whether the tool of that tool-bar id is built (the tool bar keeps the others disabled).
bool BatchToolAvailable(const std::string& toolId);
// "ID_収益チェック" opens the income-approach check settings (caller, land-use word); the settings
// window lives above this library and registers itself here. Unset: the tool stays disabled.
std::function<void(forms::Form& caller, const std::string& useWord)>& IncomeCheckOpener();
// The land-use word of FirstCheckedLandUse for the income check: 住宅, 商業, 工業, 大規模, ゴルフ場 or empty.
std::string LandUseWord(int use);

void UpdatePublishedPrices(Window& w);
// The two yearly price files of the open file's price date (paths, whether there, era texts).
void LocatePriceFiles(Window& w);
// The point of a card row looked up in its price file ("公" or "基") and written into the row's
// cells; true when found.
bool FetchPublishedPrice(Window& w, int row, const std::string& letter, double prefecture, const std::string& landNumber,
                         double use, double serial);
void BatchConvertValues(Window& w);
// The writers of one case (the dialog of the run gives the values).
void BatchConvertValuesT01(const std::string& name, double number);
void BatchConvertValuesT02(const std::string& name, double number);
void BatchConvertValuesT03(const std::string& name, double number);
void BatchConvertValuesDirect(const std::string& name, double number);
void BatchConvertValuesRental(const std::string& name, double number);
void BatchConvertValuesS01(const std::string& name, double number);
void BatchConvertValuesS03(const std::string& name, double number);
void BatchConvertTimeAdjustRate(Window& w);
void BatchConvertTimeAdjustRateT01(Window& w);
void BatchConvertTimeAdjustRateT02(Window& w);
void BatchConvertTimeAdjustRateT03(Window& w);
void BatchConvertTimeAdjustRateRental(Window& w);
void BatchConvertTimeAdjustRateDevelopment(Window& w);
void BatchConvertPriceDateDirect(Window& w);
void BatchConvertPriceDateDevelopment(Window& w);
void BatchConvertPriceDateRental(Window& w);
void BatchConvertPriceDateCards(Window& w);
void BatchConvertSurveyDate(Window& w);
void BatchConvertSubcommittee(Window& w);
void SplitLocation(Window& w);
void SplitLocationT01(Window& w);
void SplitLocationRental(Window& w);
void BatchSetDrawingScaleRental(Window& w);
void BatchSetDrawingScaleDevelopment(Window& w);
void CutDirectionCorrection(Window& w);
void CutDirectionCorrectionT01(Window& w);
void CutDirectionCorrectionT02(Window& w);
void CutDirectionCorrectionT03(Window& w);
void ConvertChomeToArabic(Window& w);
void ConvertChomeToKanji(Window& w);
int FirstCheckedLandUse(Window& w);
void CheckRowsByLandUse(Window& w, int use);
void FetchLatLonForChecked(Window& w);
void FetchLatLonT01(Window& w);
void FetchLatLonT02(Window& w);
void FetchLatLonT03(Window& w);
void FetchLatLonRental(Window& w);
// The address of a list row for the geocoding (empty for kinds without a position).
std::string BuildRowGeocodeAddress(Window& w, int row, const forms::Grid& grid);
void ReloadCheckedRows(Window& w);
// One row rewritten from the open database by the kind's row writer; the flat card that opened the
// list reloads the case when it shows it.
void ReloadListRow(Window& w, int row, const std::string& name, double number);
void OpenCaseAnalysis(Window& w);
// The price and price date of one card into the open card database.
void WritePublishedPrice(dao::Database& db, const std::string& name, double number, double price, const std::string& letter);
// 土地の種別一括置換 after its listing: the question, the replacement dialog KAN_SHUBETU and the
// rewrite of the ticked cases' land type and code.
void BatchReplaceLandType(Window& w);
// 法定・実効容積率入替: the two floor-area ratios of the ticked general transaction cases change places.
void Youseki_Chengi(Window& w);

}  // namespace KAN_JireiIchiran
