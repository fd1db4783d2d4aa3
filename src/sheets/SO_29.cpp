/*
 * Supplies SO_14 with its box heights and a table of command ids with the text each one stands
 * for, mostly a price placeholder, twice a whole formula block.
 */
#include "sheets/SO_29.h"

namespace sheets {

namespace {

// Holds placeholders, not figures: ＄Ｈ, ＄Ｗ and ＄Ｙ are the same marks the single symbols below use,
// so a mark changed in one place must change in the other.
const char* const kSo29LeaseFormula =
    "\r\n　　　　　　標準価格　　　　　借地権割合　　　借地権の標準価格"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｗ％　　＝　　＄Ｙ円／㎡\r\n";
// Two steps in a chain: ＄Ｋ, the result of the first, is a factor of the second.
const char* const kSo29ValueFormula =
    "\r\n　　　　　　標準価格　　　　　　個性率　　　　　鑑定評価額（単価）"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｒ％　　＝　　＄Ｋ円／㎡"
    "\r\n　　　　　　単　　価　　　　　　地　積　　　　　鑑定評価額（総額）"
    "\r\n　　　　　　＄Ｋ円／㎡　×　　＄Ｍ㎡　　≒　＄Ｚ円\r\n";

OtherMethodsTwin so29Twin() {
    OtherMethodsTwin w;
    w.page = "SO_29";
    w.caption = "その他の手法により求めた価格";
    w.series = Series::LargeFactory;
    w.priceSentences = "BUN_018";
    w.symbols = {{"ID_円／㎡", "円／㎡"},
                 {"ID_標準価格", "＄Ｈ"},
                 {"ID_比準価格", "＄Ｊ"},
                 {"ID_借地権割合", "＄Ｗ"},
                 {"ID_借地権標準価格", "＄Ｙ"},
                 {"ID_土地残余法", "＄Ｔ"},
                 {"ID_賃料差額", "＄Ｃ"},
                 {"ID_鑑定評価額", "＄Ｎ"},
                 {"ID_個性率", "＄Ｒ"},
                 {"ID_㎡鑑定評価額", "＄Ｋ"},
                 {"ID_地積", "＄Ｍ"},
                 {"ID_借地権評価額（総額）", "＄Ｚ"},
                 {"ID_個性率内訳", "＄個性率内訳"},
                 {"ID_借地権標準価格計算式", kSo29LeaseFormula},
                 {"ID_借地権評価額計算式", kSo29ValueFormula}};
    w.priceHeight = 2340;
    w.priceLargeHeight = 2790;
    w.reasonsLargeHeight = 1935;
    return w;
}

}  // namespace

SO_29::SO_29() : SO_14(so29Twin()) {}

}  // namespace sheets
