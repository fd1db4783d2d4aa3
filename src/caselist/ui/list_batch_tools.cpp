#include "caselist/ui/list_batch_tools.h"

#include "platform/forms/backend.h"

namespace KAN_JireiIchiran {

namespace {
[[noreturn]] void notYet() { throw forms::NumberedError(5, "この一括処理はまだありません。"); }
}  // namespace

bool BatchToolsAvailable() { return false; }

void UpdatePublishedPrices(Window&) { notYet(); }
void BatchConvertValues(Window&) { notYet(); }
void BatchConvertTimeAdjustRate(Window&) { notYet(); }
void BatchConvertPriceDateDirect(Window&) { notYet(); }
void BatchConvertPriceDateDevelopment(Window&) { notYet(); }
void BatchConvertPriceDateRental(Window&) { notYet(); }
void BatchConvertPriceDateCards(Window&) { notYet(); }
void BatchConvertSurveyDate(Window&) { notYet(); }
void BatchConvertSubcommittee(Window&) { notYet(); }
void SplitLocation(Window&) { notYet(); }
void BatchSetDrawingScaleRental(Window&) { notYet(); }
void BatchSetDrawingScaleDevelopment(Window&) { notYet(); }
void CutDirectionCorrection(Window&) { notYet(); }
void ConvertChomeToArabic(Window&) { notYet(); }
void ConvertChomeToKanji(Window&) { notYet(); }
int FirstCheckedLandUse(Window&) { notYet(); }
void CheckRowsByLandUse(Window&, int) { notYet(); }
void FetchLatLonForChecked(Window&) { notYet(); }
void ReloadCheckedRows(Window&) { notYet(); }
void OpenCaseAnalysis(Window&) { notYet(); }
void BatchReplaceLandType(Window&) { notYet(); }

}  // namespace KAN_JireiIchiran
