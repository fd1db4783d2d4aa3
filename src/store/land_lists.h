// What the standard-land lists show, read from the open valuation file: the lands of the registry
// "SO_02.MDB" that a page or survey sheet lists, with their registry texts, and the result prices
// of each land read from the page databases of its series. Nothing here writes a database.
//
// The windows SO_KIN and SO_TAKU (store/ui) and the side lists of the report pages put these rows
// into their grids.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace store {

// Which lands a list holds, as conditions on 主テーブル.宅地区分 and 借地権. A land whose field is Null
// meets no condition but `Everything`.
struct LandListFilter {
    enum class Kinds {
        Everything,   // no condition at all (Null kinds too)
        AnyKind,      // any stored kind
        General,      // 1, 2 or 3
        Equal,        // = kind
        AtLeast,      // >= kind
    } kinds = Kinds::AnyKind;
    int kind = 0;
    int leasehold = 0;     // 0: any stored mode; 1 or 2: that mode
    bool anyLeasehold = false;  // true: no condition on 借地権 at all
};

// The filter of the standard-land list for the page that calls it (CurrentSheetName) and the
// kind argument: SO_03-SO_08, SO_17-SO_23 every land of their series; SO_09, SO_24 the appraisal
// mode (1), or every land when the leasehold annex is made for every land (settings slot 79 = 1);
// SO_10, SO_25 the survey-report mode (2); SO_11-SO_16, SO_26-SO_31 the appraisal mode (1);
// SO_32-SO_39 kinds 5 and above; any other name the kind argument when not 0 and
// `leaseholdFilter` (ListLeaseholdFilter) when not 0.
LandListFilter StandardLandListFilter(const std::string& sheetName, int kind, int leaseholdFilter);
// The filter of the residential land list for kind k: 1-4 that kind, 5 and 6 that kind and above,
// any other value every land; no leasehold condition.
LandListFilter ResidentialLandListFilter(int kind);

// One land as the lists show it. Registry values that do not exist stay empty.
struct LandListRow {
    std::optional<double> sequenceNumber;  // 整理番号
    std::string number;                    // 標準地番号 as stored
    std::optional<double> kind;            // 宅地区分
    std::optional<double> leasehold;       // 借地権
    // 文字テーブル (page 1): 1 所在及び地番, 2 住居表示, 3 利用者（所有者）名, 4 era of 鑑定評価日, 10 市区町村名.
    std::array<std::optional<std::string>, 11> texts;
    // 実数テーブル (page 1): 1 計算に用いる地積, 2-4 year, month, day of 鑑定評価日, 12 県ｺｰﾄﾞ.
    std::array<std::optional<double>, 13> numbers;
};

// The lands of the open file's registry that meet the filter, ordered by 整理番号 then 標準地番号.
// A missing registry gives none.
std::vector<LandListRow> ReadLandList(const LandListFilter& filter);

// Result prices of the lists (columns 7 to 14: ㎡当価格, 鑑定評価額, 比準価格, 収益価格, 積算価格,
// 標準価格, 公示規準, 標準比準) by the series of the calling page: 1 general (SO_03-SO_16,
// SO_H1-SO_H3), 2 large factory (SO_17-SO_31, SO_H4), 3 golf (SO_32-SO_39, SO_H5), 0 none.
int ResultPriceSeries(const std::string& sheetName);

using ResultPrices = std::array<std::optional<double>, 8>;
// The prices of each land number, in the order given, read from the page databases of the series
// (each opened once; a missing file leaves its columns empty, a land never saved on a page leaves
// its column empty, a stored Null reads 0). The golf series takes the cost price of the chosen
// cost method (頁番号 3, 値番号 0-3 → value 43, 60, 78, none).
std::vector<ResultPrices> ReadResultPrices(int series, const std::vector<std::string>& numbers);

// The land-kind word of the lists ("住宅地" ... "ゴルフ"); empty for any other kind.
std::string LandListKindWord(const std::optional<double>& kind);
// The leasehold letter: 1 "Ａ", 2 "Ｉ"; empty otherwise.
std::string LeaseholdLetter(const std::optional<double>& leasehold);

}  // namespace store
