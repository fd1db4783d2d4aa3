// KAN_JireiSaiyo (事例入替ダイアログ): the small dialog in which a sales-comparison page chooses
// the two case slots to exchange ("ａ事例 を ｃ事例 に入替えします。"). Disp shows it modally and
// answers BUTTON_OK (JireiFromRow and JireiToRow then give the slots 1-5) or BUTTON_CANCEL; the
// page performs the exchange and unloads the dialog. The two boxes are drop-down lists, so that
// only the five slot names (or nothing) can be chosen.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace caselist::ui {

inline constexpr int BUTTON_OK = 1;
inline constexpr int BUTTON_CANCEL = 2;

class KAN_JireiSaiyo : public forms::Form {
public:
    forms::ControlArray<forms::ComboBox> Cbo{*this, "Cbo"};  // 0 移行元, 1 移行先
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Button> Cmd{*this, "Cmd"};  // 0 OK, 1 ｷｬﾝｾﾙ

    KAN_JireiSaiyo();
    int Disp();

    static std::string JIREIA() { return "ａ事例"; }
    static std::string JIREIB() { return "ｂ事例"; }
    static std::string JIREIC() { return "ｃ事例"; }
    static std::string JIREID() { return "ｄ事例"; }
    static std::string JIREIE() { return "ｅ事例"; }
    std::string JireiFrom() const { return Cbo[0].text(); }
    std::string JireiTo() const { return Cbo[1].text(); }
    int JireiFromRow() const { return slotNumber(JireiFrom()); }
    int JireiToRow() const { return slotNumber(JireiTo()); }
    // 1-5 for "ａ事例" .. "ｅ事例", 0 for any other text.
    static int slotNumber(const std::string& text);

private:
    void Cmd_Click(int index);
    int result_ = BUTTON_CANCEL;
};

}  // namespace caselist::ui
