// Small services the cards and the import and restore tools share: the region of the monthly
// change-rate master remembered per case ("HendoName.Ini"), the land class of an imported lot type,
// the land-type replacement table, drawing file names and panes, addresses picked from a list, and a
// card's list of a prefecture's municipality numbering.
#pragma once

#include <string>

#include "platform/dao/variant.h"

namespace dao {
class Database;
}
namespace forms {
class Form;
class TextBox;
}  // namespace forms

namespace Sou_jirei {

// Writes the region name for the case into "HendoName.Ini" of the open valuation file (section = kind,
// key = 管理名 + "-" + 管理番号 as "000000"); -1 when written, 0 (nothing written) for an empty kind,
// no key or an empty region name, so an entry is never cleared.
int WriteHendoName(const std::string& kind, const std::string& caseName, double caseNumber,
                   const std::string& regionName);
// The region name remembered for the case; "" for an empty kind, no key or no entry.
std::string ReadHendoName(const std::string& kind, const std::string& caseName, double caseNumber);
// The "HendoName.Ini" key of a case.
std::string HendoNameKey(const std::string& caseName, double caseNumber);

// 土地区分 of an imported lot-type code: 2 for the codes 2, 3, 6 and 7, else 3 (Null and "" read as 0).
int TochiKubunFromRuikei(const dao::Variant& lotTypeCode);

// The replacement of a land type from section "土地の種別置換" of Kelmar.ini; "" when it names none.
std::string ReplaceTochiShubetsu(const std::string& landType);
// The code of a land type in a unified code list (always list 106 with no sub-list) as a decimal
// text; "" for an empty land type or one the list does not hold.
std::string GetTochiShubetsuCode(int listNumber, const std::string& landType, const std::string& subList);
// Re-applies the land-type replacement to one stored case of a flat kind (the rental cases of an
// import or a restore): only when the stored land-type code fails the check for the kind are 土地の種別
// of table 1 and the code (値番号 12 of page 1 in table 3) replaced. Errors go to the caller's loop.
void NormalizeTochiShubetsu(const std::string& databasePath, const std::string& kind, const std::string& caseName,
                            double caseNumber);
// The same on a database the caller holds open (inside the transaction that stored the case).
void NormalizeTochiShubetsu(dao::Database& db, const std::string& kind, const std::string& caseName, double caseNumber);

// The drawing file name of a case: 管理名 + "-" + 管理番号 + "_" + text + "位" (kind 1, location map)
// or "地" (kind 2, topographic map) + ".jpg"; "" for no key.
std::string GetZumenFileName(int mapKind, const std::string& caseName, double caseNumber, const std::string& text);

// Shows the image file in the card's picture pane Pic(index); -1 shown, 0 when the path is no image
// file or on any error. The view draws it shrunk to the pane by FitRatio.
int ShowCardMapImage(forms::Form& card, int paneIndex, const std::string& imagePath);
// The drawing pane of a card (pane 2 of its splitter Spt, the panel PanPic): closed for a width below
// 0, else open at that width (0: the default, 5970 twips zoomed or 3795), its frames sspPanel(0, 1)
// 5750 x 4258 or 4000 x 3010 with their pictures Pic(0, 1) 5250 x 3758 or 3500 x 2505.
void ShowPicturePane(forms::Form& card, int width, bool zoom);
// The rows of that pane: "<< 閉じる" (cmdClosePic) and 拡大表示 (chkZoom) over the scroll area
// SSScrollPic with the frames sspPanel(0) 【位置図】 and sspPanel(1) 【地形図】, each with its picture,
// file name (J_Map1, J_Map2), size note and "このファイルは表示できません" panel SSPanel1(i).
void LayoutPicturePane(forms::Form& card);
// The scale that fits an image into a pane without enlarging it: 1 / the larger of the width and
// height ratios when the image is wider or higher, else 1; 0 for a pane of width 0.
double FitRatio(double imageWidth, double imageHeight, double paneWidth, double paneHeight);

// Puts the address of a picked list line (its text from the eighth Shift-JIS byte on; the first seven
// are the postal code) into the box, asking "所在を上書きしますか？" when the box holds text. Nothing
// for a missing box, an empty text or "以下に掲載がない場合".
void SetShozaiFromList(forms::TextBox* box, const std::string& line);

// Fills the form's list `List` from table マスタ of the master at the path, in 行番号 order: the field
// 標準地番号 for "公示地", 基準地番号 for "基準地", else 内容; a row with an empty 内容 ends the list.
// A missing master: "対象のファイルが存在しません！" and the list (or, for frmListBox_KAN, the form) is hidden.
void ShowMasterListBox(forms::Form& listForm, const std::string& masterPath, const std::string& kind);

}  // namespace Sou_jirei
