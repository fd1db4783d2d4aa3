// KAN_SHUBETU (土地の種別－置換): one row per old land-type text of the rental or development cases
// (old code, old text, the new land type picked from the unified list 106); OK remembers each
// choice in Kelmar.ini [土地の種別置換] for the next time the same old text occurs, here and in the
// imports. The batch tool and the imports read the choices after Disp answered true.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class KAN_SHUBETU : public forms::Form {
public:
    KAN_SHUBETU();
    ~KAN_SHUBETU() override;

    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::Grid Spd{*this, "Spd"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 OK, 1 キャンセル

    // The rows from the pairs "code:name,code:name" when given, else from the ticked cases of the
    // case list over the database of the kind ("賃貸", "造成").
    bool Disp(const std::string& databasePath, const std::string& kind, const std::string& pairs);

    // The grid row (as text) whose old code is the code; "0" when none.
    std::string GetRow(const std::string& oldCode) const;
    // The new land type of that row ("" when none).
    std::string NewShubetu(const std::string& oldCode) const;
    // Its code in list 106 as a number text; "" for no new land type, "0" for one the list lacks.
    std::string NewShubetuCode(const std::string& oldCode) const;

    // Whether an old land-type text can be a key of Kelmar.ini: one holding "=", "[", "]" or a line
    // break (or starting with ";") would break the section and is not remembered.
    static bool RememberableText(const std::string& text);

private:
    void ok();
    void addRow(const std::string& code, const std::string& text);
    void fillFromCaseList(const std::string& databasePath);
    void fillFromPairs(const std::string& pairs);

    std::string kind_;
    bool result_ = false;
    struct Row {
        std::string code, text, proposal;
    };
    std::vector<Row> rows_;
};
