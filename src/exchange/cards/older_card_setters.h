// Setters of the general and large-factory transaction cards that turn the older record layout's
// words into the card's: the zoning height limit, the land kind and the circumstances. Each works on
// the card (and supplement) it is given: a card of a CardRun, never the user's.
#pragma once

#include <string>

namespace forms {
class Form;
}

namespace Sou_jirei {

// 高度制限 ImText1(49) "無" when empty; "有" for the district "高度地区", whose "最高" height goes into
// 最高限度 ImNumber1(24).
void SetKoudoChiku(forms::Form& card, const std::string& district, const std::string& heightKind, double height);
// 種別 ImText1(3) = the land kind without trailing blanks; the 見込地 box (ImText1(5) on the general
// card, ImText1(6) on the large-factory card) emptied.
void SetChiikiKubunT01(forms::Form& card, const std::string& landKind);
void SetChiikiKubunT02(forms::Form& card, const std::string& landKind);
// The circumstance boxes ImText1(11) to (14) of the card and 取引にあたっての事情 ImText1(10) of the
// supplement from 事情の有無 / 事情の内容 / その他事情 (限定価格 is not used). The card compares the texts
// without their trailing blanks, the supplement as read. The large-factory card takes nothing for
// the kind "その他".
void SetJijouT01(forms::Form& card, forms::Form* supplement, const std::string& presence, const std::string& content,
                 const std::string& limited, const std::string& other);
void SetJijouT02(forms::Form& card, forms::Form* supplement, const std::string& presence, const std::string& content,
                 const std::string& limited, const std::string& other);

}  // namespace Sou_jirei
