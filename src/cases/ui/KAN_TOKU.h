// KAN_TOKU (容積率算出): the base floor-area ratio of a site from the width W of its front road,
// the distance L to a specified road and the statutory multiplier of its zone, compared with the
// designated ratio. The transaction cards and the survey sheets open it with their width, zone and
// designated ratio and take the ratio and zone back on "OK".
//
//   KAN_TOKU dlg;  dlg.Load();
//   if (dlg.Disp(ratio, width, 0, zone, 0, designated)) { ratio = dlg.YousekiRatio(); zone = dlg.Youto(); }
//   dlg.Unload();
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class KAN_TOKU : public forms::Form {
public:
    // 0 the result (基準容積率 %), 1 front road width W (m), 2 distance L to the specified road (m),
    // 3 the formula's result, 4 alpha (the road-width addition).
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 主たる用途地域
    forms::Label lblJyousu{*this, "lblJyousu"};   // numerator of the statutory multiplier
    forms::Label LabelAtai{*this, "LabelAtai"};   // caption of the result
    forms::Frame Frame1{*this, "Frame1"};
    forms::Frame Frame2{*this, "Frame2"};         // 入力欄
    forms::Panel sspSiki{*this, "sspSiki"};       // the formula
    forms::Label LabelPicture{*this, "LabelPicture"};
    forms::Label LabelFigure{*this, "LabelFigure"};  // the distance meant, drawn in text
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    KAN_TOKU();

    // Shows the calculator modally; true when the user confirmed "OK".
    bool Disp(std::int16_t nYouseki, double mFukuin, double mTokutei, const std::string& szYouto,
              std::int32_t lnYoutoCode, std::int16_t nShiteiYouseki);
    std::int16_t YousekiRatio() const { return static_cast<std::int16_t>(ImNumber1[0].value()); }
    std::string Youto() const { return ImText1[0].text(); }
    double TokuteiDouro() const { return ImNumber1[2].value(); }
    std::int32_t YoutoCode() const { return zoneCode_; }

    // Recomputes from the width, distance, zone and the designated ratio given to Disp.
    void Compute();
    // The zone list (code table 17 of the unified-code folder) beside the zone box.
    void OpenZoneList();
    void List1_Click();

private:
    void zoneChanged();
    void pressOk();
    void cancel();
    void enterFrom(int box);
    forms::Control* enterTarget(int box);

    bool result_ = false;
    bool firstActivate_ = false;
    bool filling_ = false;
    std::optional<double> computed_;  // the ratio Compute last gave
    std::int16_t designated_ = 0;
    std::int32_t zoneCode_ = 0;
    std::string numerator_;
};
