// What the land lists (SO_KIN, SO_TAKU) need of the page that called them: the window is found by
// its name (CurrentSheetName) among the loaded windows (KELMAR::FindLoadedForm); its header boxes ImNumber1(0) (整理番号) and
// ImText1(0) (標準地番号) are found by name; and it rebuilds its side list when a land is picked.
//
//   class SO_03 : public forms::Form, public SOU_SOUZO::LandListHost {
//       void Pus_LoadDataList() override;   // SO_KIN::LOAD_SO_02 and LOAD_SO_KIN on the side list
//   };
#pragma once

#include <string>

namespace forms { class Form; }

namespace SOU_SOUZO {

// Whether a window name is one of the survey sheets SO_H1-SO_H5.
bool IsSurveySheetName(const std::string& name);
// The standard-land number in the calling window's header (ImText1(0)); "" without one.
std::string CallerLandNumber(forms::Form* caller);

class LandListHost {
public:
    virtual ~LandListHost() = default;
    // Fills the page's side list and selects the row of the land in its header.
    virtual void Pus_LoadDataList() = 0;
};

}  // namespace SOU_SOUZO
