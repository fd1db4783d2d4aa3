// The five survey sheets, each the survey-sheet shell with its table of differences, and their
// registration: once registered, the series navigation opens them by name (page tools of the three
// series, main-menu buttons 114, 115, 116, 215 and 308).
#pragma once

#include "sheets/survey/survey_sheet.h"

namespace survey {

class SO_H1 : public SurveySheet {  // 住宅地
public:
    SO_H1() : SurveySheet(surveySpec(1)) {}
};
class SO_H2 : public SurveySheet {  // 商業地
public:
    SO_H2() : SurveySheet(surveySpec(2)) {}
};
class SO_H3 : public SurveySheet {  // 工業地
public:
    SO_H3() : SurveySheet(surveySpec(3)) {}
};
class SO_H4 : public SurveySheet {  // 大規模工場用地
public:
    SO_H4() : SurveySheet(surveySpec(4)) {}
};
class SO_H5 : public SurveySheet {  // ゴルフ場用地等
public:
    SO_H5() : SurveySheet(surveySpec(5)) {}
};

// Registers SO_H1 ... SO_H5 with the forms registry (once; later calls do nothing).
void RegisterSurveySheets();

}  // namespace survey
