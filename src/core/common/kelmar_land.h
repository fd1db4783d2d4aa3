// Land-kind codes and small appraisal arithmetic of the module KELMAR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/currency.h"

namespace KELMAR {

// 14 -> "住宅地（混在）" ... 0 -> "その他"; empty for a code it does not know.
std::string LandKindNameByCode(const std::string& code);

// 0 valid, -1 an earlier code, -2 not allowed for this case family ("賃貸", "造成"), -3 empty.
// codeInForce: whether the unified code list holds the code (nullopt when the list is missing,
// which marks nothing as earlier).
std::int32_t CheckLandKindCodeWith(const std::string& code, const std::string& family,
                                   std::optional<bool> codeInForce);

// The message of a check result; empty for 0 and anything unknown.
std::string LandKindErrorText(std::int32_t result);

// SO_T01_1 -> SO_T01, Qv_SO_S05 -> SO_S05, Qv_SO_S01 and Qv_SO_Z01 whole.
std::string CaseKindFromFormName(const std::string& formName);

// "都市ガス…" and "簡易ガス…" -> "有"; other texts unchanged.
std::string NormalizeGasText(const std::string& text);
// "2" -> "1"; other texts unchanged.
std::string NormalizeGasCode(const std::string& text);
// The area-division code of the public evaluation format: "4" -> "8", "5" -> "9", others unchanged.
std::string MapAreaDivisionCode(const std::string& text);

// The specific-road addition (Building Standards Act art. 52): (12 - W) x (70 - L) / 70 for
// 6 <= W < 12 and 0 < L <= 70, cut to two decimals; otherwise 0.
core::Currency SpecificRoadAddition(core::Currency frontRoadWidth, core::Currency distance);

// The floor-area-ratio candidate text: (候補= 160％)１住居4.0m×0.4×100 and the like.
std::string FloorAreaRatioCandidateText(const std::string& zone, double frontRoadWidth, double designatedRatio,
                                        core::Currency distance);

// value x (100 / a) x (b / 100) x (100 / c), a rate of 0 counting as a factor 1, to the nearest integer.
double ApplyCorrectionRates(double value, double rateA, double rateB, double rateC);

}  // namespace KELMAR
