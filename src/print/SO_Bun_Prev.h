// SO_Bun_Prev (置換後のイメージ): the preview of a report page's prose with its price symbols filled
// in by the page's figures. Only what the pages need of it so far: the symbols of page 1 (SO_03):
// ＄Ａ .. ＄Ｅ the trial prices of slots ａ .. ｅ, ＄Ｈ the average, ＄Ｊ the comparative price; the
// other pages' symbols come with their previews.
//
//   SO_Bun_Prev preview;
//   preview.Load();
//   preview.Disp(0, "");     // modal, on the page named CurrentSheetName
#pragma once

#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace dao {
class Recordset;
}

class SO_Bun_Prev : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0) the text as it will print
    forms::Button cmdClose{*this, "cmdClose"};

    SO_Bun_Prev();

    // Shows the prose of the open page (index 0: its reasons text) with its symbols filled in,
    // modally. A title replaces the window caption when given. A page without symbols to fill shows
    // its text as it stands.
    void Disp(int index, const std::string& title);

    // Every symbol of `values` in the text replaced by its figure (longest symbol first, so "＄個性率
    // 内訳" is never read as another symbol); symbols without a value are left as they are.
    static std::string ReplacePriceSymbols(const std::string& text, const std::map<std::string, std::string>& values);
    // The symbols of page 1 and the text of its box `index` (0: 比準価格決定の理由) from the loaded
    // page; false when the page is not loaded.
    static bool SO_03_Bun_Conv(int index, std::string& text);

    // The price placeholder expanders: the text with every "＄" + letter the sheet offers replaced by
    // its figure in the sheet's number pattern; other placeholders stay as typed. Pure functions of
    // their arguments, shared by the preview and the page readers of the prints.
    static std::string SO_03_Bun_Conv(const std::string& strBefore, double aKIN, double bKIN, double cKIN, double dKIN,
                                      double eKIN, double HeiKIN, double HijunKIN);
    static std::string SO_34_Bun_Conv(const std::string& strBefore, double aKIN, double bKIN, double cKIN,
                                      double HeiKIN, double HijunKIN);
    static std::string SO_06_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                      double SekisanKIN, double HyojunKIN);
    static std::string SO_08_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                      double SekisanKIN, double HyojunKIN, double Tiseki, double Kosei,
                                      double KanteiKIN, double m2KanteiKIN);
    static std::string SO_10_Bun_Conv(const std::string& strBefore, double HyojunKIN, double m2KanteiKIN,
                                      double KanteiKIN, double F, double i);
    static std::string SO_25_Bun_Conv(const std::string& strBefore, double HyojunKIN, double m2KanteiKIN,
                                      double KanteiKIN, double F, double i);
    static std::string SO_23_Bun_Conv(const std::string& strBefore, double HijunKIN, double ShuekiKIN,
                                      double SekisanKIN, double HyojunKIN, double m2KanteiKIN, double KanteiKIN);
    static std::string SO_15_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                      double ChinryoKIN, double HyojunKIN, double HyojunKIN2, double Wariai);
    static std::string SO_16_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                      double ChinryoKIN, double HyojunKIN, double KanteiKIN, double Kosei,
                                      double m2KanteiKIN, double Wariai, double Tiseki, double SyakuchikenSougaku);
    static std::string SO_31_Bun_Conv(const std::string& strBefore, double HijunKIN, double ZanyoKIN,
                                      double ChinryoKIN, double HyojunKIN, double KanteiKIN, double Kosei,
                                      double m2KanteiKIN, double Wariai, double Tiseki, double SyakuchikenSougaku);

    // "＄個性率内訳" replaced by the individual-factor breakdown stored on the decision page that the
    // sheet key names ("SO_08", "SO_16"/"SO_14", "SO_22", "SO_31"/"SO_29", "SO_38") for the land
    // 標準地番号 strLoadName. Unknown key, missing database or land: the text as it stands.
    static std::string Kosei_Bun_Conv(const std::string& strBefore, const std::string& strDBname,
                                      const std::string& strLoadName);
    // The value readers of the breakdown: 値 of (標準地番号, 頁番号, 値番号) in an open value table;
    // "" or 0 for a missing row, Null or empty value.
    static std::string GET_DATA_STR(dao::Recordset& rs, const std::string& key, double page, double value);
    static double GET_DATA_DBL(dao::Recordset& rs, const std::string& key, double page, double value);
};
