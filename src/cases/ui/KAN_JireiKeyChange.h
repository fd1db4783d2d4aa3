// KAN_JireiKeyChange (管理・事例番号置換): new case keys for many cases of one kind at a time. The
// dialog lists the cases of the kind of the window that opened it (a transaction card, the main
// menu, a published land-price card) with their current key; the user fills the change columns of
// the rows to rename, ticks them in column 印 and starts the conversion, which gives each case its
// new key in every table of its database, with its drawings and allocation sheet, refusing a key
// another case already holds. The rows are converted from top to bottom.
//
//   KAN_JireiKeyChange dlg;  dlg.Load();   // the active window decides the kind
//   dlg.Disp(false, "");
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class KAN_JireiKeyChange : public forms::Form {
public:
    // Grid columns.
    enum Column : int {
        kMark = 1, kName = 2, kNumber = 3, kCaseName = 4, kCaseNumber = 5, kCopy = 6, kNewName = 7, kNewNumber = 8,
        kNewCaseName = 9, kNewCaseNumber = 10, kClear = 11, kPlace = 12, kZone = 13, kAppraiser = 14,
    };

    forms::Frame Frame1{*this, "Frame1"};  // 管理番号
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};  // 0 呼出, 1 全呼出, 2 規定評価員呼出
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::Label LabelNote{*this, "LabelNote"};

    KAN_JireiKeyChange();

    // Shows the dialog modally; true once it has closed. A show-all flag false lists the default
    // appraiser's cases first where the kind has an appraiser. (An archive path is not read here.)
    bool Disp(bool showAll, const std::string& archivePath);

    // The kind the dialog works on ("" when the caller is not a key-value card).
    const std::string& kindLabel() const { return kind_; }
    // Kensaku: the grid with the cases of the kind, all (empty name) or those of one 管理名, and
    // with byAppraiser only those of the default appraiser.
    void Kensaku(const std::string& name, bool byAppraiser);
    // MarkChangedRow: 印 "1" when the row has a new key or case number, empty otherwise.
    void MarkChangedRow(int row);
    // Henkan: converts the ticked rows; the count of converted rows.
    int Henkan();

private:
    void formLoad();
    void formActivate();
    void startConversion();
    void copyCurrentToChange(int row);
    void clearChange(int row);
    bool anyMarked() const;
    bool marked(int row) const;

    std::string caller_, kind_, databaseFile_, cardName_;
    int appraiserControl_ = 0, zoneControl_ = 0;
    bool showAll_ = false, activated_ = false, result_ = false;
};
