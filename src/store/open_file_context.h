// The open valuation file's context as screens and prints read it: the price time entered on the
// title page ("SO_01.MDB"), one text of a standard land in the registry ("SO_02.MDB"). Each reader
// opens its database for the one call and closes it; nothing stays open. The settings value reader
// (GetSet01Value) is in file_settings_store.h.
#pragma once

#include <string>

namespace forms { class CheckBox; }

namespace KELMAR {

// Western year of the open file's price time into core::openFile().PriceTimeYear (0 when not set).
// A missing title page says "表題入力にて価格時点を入力してください。" first.
void LoadPriceTimeYear();
// "価格年": the western year of the price time; "価格月": 1 once the title row exists; any other
// part 0. 0 when the title page or its row is missing.
double GetPriceTimePart(const std::string& partName);
// The month of the price time (1 for every stored price time); 0 when the title row is missing. A
// missing title page says "表題入力で、価格時点を入力して下さい！" first.
double GetPriceTimeMonth();
// -1 when the price time is before 2005 (or unknown), 0 from 2005 on. The check box is cleared
// when the title page is missing or the price time is 2005 or later.
int CheckPriceTimeBefore2005(forms::CheckBox& check);
// The registry text (page 1, value 6) of standard land `number`; empty when missing.
std::string ReadLotText6(const std::string& number);

// Era name and era year (1 January) as the western date "yyyymmdd"; empty when the era is unknown.
std::string PriceTimeWesternDate(const std::string& era, double eraYear);

}  // namespace KELMAR
