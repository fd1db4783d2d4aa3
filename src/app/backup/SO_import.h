// SO_import ("評価書結合"): the ticked standard lands of one valuation file merged into another with
// their survey sheet, registry row and the report pages of their series. Opened by the file list's
// "ID_ﾃﾞｰﾀ結合".
//
// Choices made:
// - The whole merge is one change of the target folder (core::FileWorkSet): every database it
//   writes is a private copy until the last land is in, then all take their places together; a
//   failure leaves the target as it was and says why.
// - A land merged takes the source's rows whole: the target's own rows of that 標準地番号 in the
//   databases merged are replaced, so no value of the target's older land stays beside the merged
//   ones. Lands the source does not hold are not touched.
// - Keys reach the queries as bound values.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_import : public forms::Form {
public:
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::Label Label1{*this, "Label1"};
    forms::Label Label3{*this, "Label3"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Panel SSPanel5{*this, "SSPanel5"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    SO_import();

    // Shows the dialog modally with the list's active row as the source.
    void Disp(int sourceRow);
    void DATA_LOAD();
    void main_import();

    // The land's rows of one database ("SO_H1", "SO_02" .. "SO_39") of the source row into the
    // target row's, within the merge run (its databases held open).
    void data_import(const std::string& database, int sourceRow, int targetRow, const std::string& key);

    // The databases a land of that kind word takes along, in order (survey sheet, registry, pages).
    static std::vector<std::string> DatabasesOf(const std::string& kindWord);

private:
    void loadList();
    struct Run;
    Run* run_ = nullptr;
};
