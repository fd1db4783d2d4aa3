// SO_Bun_Prev (文章イメージ): the preview of a report page's prose with its price placeholders
// ("＄Ｊ" ...) filled in by the page's figures and "＄個性率内訳" by the stored breakdown. The
// expanders are pure functions shared with the page readers of the prints, so screen and paper agree.
//
//   SO_Bun_Prev preview;
//   preview.Load();
//   preview.Disp(*this, 6, Label2[13].caption());   // modal; the caller is told, not guessed
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace dao {
class Recordset;
}
namespace store {
struct PageValues;
}

class SO_Bun_Prev : public forms::Form {
public:
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0) the text as it will print
    forms::Panel picBottom{*this, "picBottom"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button& cmdClose = CmdOK;

    SO_Bun_Prev();

    // Shows, modally, the prose box k of the calling page with the page's placeholders filled in,
    // in a copy of the page's box (font, size). A title goes into the caption in brackets. A page
    // that has no prose preview gets an empty box of design size.
    void Disp(forms::Form& caller, int k, const std::string& title);
    // The same for the loaded page named CurrentSheetName.
    void Disp(int k, const std::string& title);
    // A new window for one showing: Disp, then unloaded.
    static void Open(forms::Form& caller, int k, const std::string& title = {});
    void CmdOK_Click();
    void Form_Resize();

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
    // The same from the decision page's values already read for the land.
    static std::string Kosei_Bun_Conv(const std::string& strBefore, const std::string& strDBname,
                                      const store::PageValues& page);
    // The value readers of the breakdown: 値 of (標準地番号, 頁番号, 値番号) in an open value table;
    // "" or 0 for a missing row, Null or empty value.
    static std::string GET_DATA_STR(dao::Recordset& rs, const std::string& key, double page, double value);
    static double GET_DATA_DBL(dao::Recordset& rs, const std::string& key, double page, double value);

    // SO_14_Bun_Conv (general) and SO_29_Bun_Conv (large-factory): the other-methods pages' prose with
    // the leasehold placeholders filled from the stored pages of the land LOADNAME.
    static std::string SO_14_Bun_Conv(const std::string& LOADNAME, const std::string& strBefore);
    static std::string SO_29_Bun_Conv(const std::string& LOADNAME, const std::string& strBefore);

    // The five number patterns of the placeholders.
    static constexpr const char* kWhole = "###,###,###,###,##0";
    static constexpr const char* kOneGrouped = "###,###,###,###,##0.0";
    static constexpr const char* kOnePlain = "##############0.0";
    static constexpr const char* kTwoGrouped = "###,###,###,###,##0.00";
    static constexpr const char* kShortRate = "##0.0";
    struct Placeholder {
        const char* symbol;  // "＄" + letter, as UTF-8
        double figure;
        const char* pattern;
    };
    // Every occurrence of each placeholder replaced by its figure in its pattern, in table order.
    static std::string ExpandPlaceholders(const std::string& text, const std::vector<Placeholder>& table);
};
