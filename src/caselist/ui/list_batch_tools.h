// The batch tools of the case list's tool bar that work on the ticked cases (conversions of stored
// values, published-price update, positions, map display, case analysis, land-use ticks). Only
// their entry points are here: they are not built yet, so BatchToolsAvailable() is false, the tool
// bar keeps their commands disabled, and each call refuses with an error rather than pretend a
// result.
#pragma once

namespace caselist::ui {
class KAN_JireiIchiran;
}

namespace KAN_JireiIchiran {

using Window = caselist::ui::KAN_JireiIchiran;

bool BatchToolsAvailable();

void UpdatePublishedPrices(Window& w);
void BatchConvertValues(Window& w);
void BatchConvertTimeAdjustRate(Window& w);
void BatchConvertPriceDateDirect(Window& w);
void BatchConvertPriceDateDevelopment(Window& w);
void BatchConvertPriceDateRental(Window& w);
void BatchConvertPriceDateCards(Window& w);
void BatchConvertSurveyDate(Window& w);
void BatchConvertSubcommittee(Window& w);
void SplitLocation(Window& w);
void BatchSetDrawingScaleRental(Window& w);
void BatchSetDrawingScaleDevelopment(Window& w);
void CutDirectionCorrection(Window& w);
void ConvertChomeToArabic(Window& w);
void ConvertChomeToKanji(Window& w);
int FirstCheckedLandUse(Window& w);
void CheckRowsByLandUse(Window& w, int use);
void FetchLatLonForChecked(Window& w);
void ReloadCheckedRows(Window& w);
void OpenCaseAnalysis(Window& w);
// 土地の種別一括置換 after its listing: the question, the replacement dialog KAN_SHUBETU and the
// rewrite of the ticked cases' land type and code.
void BatchReplaceLandType(Window& w);

}  // namespace KAN_JireiIchiran
