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
};
