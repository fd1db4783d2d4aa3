/*
 * Hands the forms registry one factory per survey sheet, each returning a newly created sheet that
 * the caller owns.
 */
#include "sheets/survey/survey_sheets.h"

#include <memory>

#include "platform/forms/form_registry.h"

namespace survey {

void RegisterSurveySheets() {
    // SO_H1 stands for the whole set: when it is known, the other four are skipped too.
    if (forms::isFormRegistered("SO_H1")) return;
    forms::registerForm("SO_H1", [] { return std::unique_ptr<forms::Form>(new SO_H1()); });
    forms::registerForm("SO_H2", [] { return std::unique_ptr<forms::Form>(new SO_H2()); });
    forms::registerForm("SO_H3", [] { return std::unique_ptr<forms::Form>(new SO_H3()); });
    forms::registerForm("SO_H4", [] { return std::unique_ptr<forms::Form>(new SO_H4()); });
    forms::registerForm("SO_H5", [] { return std::unique_ptr<forms::Form>(new SO_H5()); });
}

}  // namespace survey
