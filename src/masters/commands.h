// The commands by which the valuation-file list (and later the main menu) opens the master
// screens. Each shows its screen modally and returns when the user closes it, but for the
// factor-code maintenance, which stays open beside the list.
#pragma once

#include <memory>
#include <string>

namespace forms {
class Form;
class TextBox;
}

namespace masters {

// "ID_規定県・市区町村登録": the prefecture and municipality registration (KAN_MST_003). Afterwards
// core::openFile().DefaultPrefectureCode holds the default prefecture; Kelmar.ini KenCode, KenName,
// HyoukainCode and HyoukainName hold the defaults the file list shows.
void showPrefectureRegistration();

// The general master maintenance (SO_MST2), showing master `first` (2 when 0).
void showMasterMaintenance(int first = 2);

// The appraiser registration (MST_001).
void showAppraiserRegistration();

// "ID_事例県別マスタ": the prefecture-specific master maintenance (KAN_MST1) on master `master`
// (1-7) for prefecture `code` (0: the registered default prefecture).
void showPrefectureMasters(int master = 1, double code = 0);

// The sentence window (SOU_BUN) for the call parameters in masters::sentencePick(): a screen
// with a sentence button sets them and calls this; the chosen sentence lands in its box.
void showSentences();
// The same for element `index` of `form`'s box array: `box` is that element, whose text and size
// the window takes; a chosen sentence is cut to `maxLength`.
void showSentencesFor(forms::Form& form, int index, const forms::TextBox& box, const std::string& key,
                      int maxLength);

// "ID_郵便番号マスタ": the postal-code editor (FrmPost) of the prefecture, not modal. The opener is
// hidden and shown again when the editor closes; the caller keeps the editor while it is open.
// Prefecture 0 shows "規定県ｺｰﾄﾞが設定されていません。" and opens nothing (nullptr).
std::unique_ptr<forms::Form> openPostalCodeEditor(forms::Form& opener, double prefectureCode);

// "ID_事例マスタ": the case-master maintenance (KAN_MST2) on catalogue row `row` (master row + 7).
void showCaseMasters(int row = 1);

// "ID_国土交通省統一コード（一般）": the code databases of the general lists (KAN_CODE1), modally.
void showGeneralCodeMaintenance();
// "ID_国土交通省統一コード(要因)": the factor databases (KAN_CODE2), modeless: it returns at once and
// `holder` keeps the screen; a screen still open there is brought forward instead of a second one.
void showFactorCodeMaintenance(std::unique_ptr<forms::Form>& holder);

}  // namespace masters
