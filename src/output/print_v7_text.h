// Print wording (PRINT_V7): stored values of report pages and case cards turned into the texts
// printed on the templates. Number patterns come from core/common/print_v7_number.h (FormatNumber);
// these are the signed, paired and worded forms built on it. All are functions of their arguments
// plus two settings (value 36 of the open file, PrefectureMark); none touches a page.
#pragma once

#include <string>
#include <string_view>

#include "core/common/print_v7_number.h"
#include "platform/dao/variant.h"

namespace PRINT_V7 {

// A print run starts: the pages opened are counted from 0 again.
void MarkPrintRunStart();

// Whether a stored word is the word a print looks for, full-width and half-width forms and letter
// case alike: "住宅地(戸建)" from a pick list is "住宅地（戸建）" of the form. Every print that marks,
// circles or chooses by a word matches through it; blanks count (a print trims where it means to).
bool SameWord(std::string_view value, std::string_view word);

std::string FormatSignedRate(double value, int zeroFlag);
// markFlag -1 (true) prints "▲" before a negative value, otherwise "△".
std::string FormatSignedRateMark(double value, int zeroFlag, int markFlag);
// "+" before positive values only when the file's settings value 36 is 1.
std::string FormatSignedNumber(double value, int zeroFlag, const std::string& pattern);
// 13 (forest land) prints "(林)"; other values by "#".
std::string FormatCountOrForest(const dao::Variant& value);
std::string FormatNumberOrForest(const dao::Variant& value);
// "1.2.3"; a zero part prints three blanks and no "." is written next to it.
std::string FormatDottedTriple(double a, double b, double c);
// "(x,y)" with each override taking the place of its base value when not zero; both zero: empty.
std::string FormatNumberPair(double a, double b, double overrideA, double overrideB);
// A text passes unchanged; zero: empty; below 1000 "n m"; else "n/1000 ㎞".
std::string FormatDistance(const dao::Variant& value);
// Empty text or a zero number: empty; otherwise the value followed by the unit.
std::string AppendUnit(const dao::Variant& value, const std::string& unit);
std::string TerrainRangeText(const std::string& text, double low, double high);

std::string ValueText(const dao::Variant& value, int kind = 0);
std::string PreferSecond(const std::string& first, const std::string& second);
std::string OtherOrValue(const std::string& text, const std::string& detail);
std::string BlankIfNone(const dao::Variant& value);
std::string BlankIfIntermediateLot(const std::string& text);
std::string PavementText(const std::string& text);
std::string AbbreviateFireZone(const std::string& value);
std::string FactorGroupName(const std::string& text);
std::string PlanningAreaAbbrev(const std::string& areaText);
std::string CircumstanceText(const std::string& text, const std::string& override1, const std::string& override2,
                             const std::string& presence);
std::string AppendOtherDetail(const std::string& text, const std::string& limitedDetail, const std::string& otherDetail);
std::string PartyText(const std::string& text, const std::string& detail);
// Kind 13 prints the number alone; otherwise followed by PrefectureMark ("(県)" when it is empty).
std::string StandardLandNumberText(const dao::Variant& number, int kind);

}  // namespace PRINT_V7
