// SO_JITEN (時点修正率計算表): one time-adjustment rate for the card that opened it, from the months
// between two time points times a monthly change rate, beside the valuation file's table of change
// rates (50 lines of region, annual and monthly rate in "SO_JITEN.MDB"). A double-click on a line
// takes its monthly rate; "事例カードへ代入" writes the rate and the result into the caller's boxes,
// which the caller names in CurrentSheetName; its dates and rate come in core::timeAdjustment().
//
//   core::timeAdjustment().MonthlyRate = 0.43;  ...transaction date...
//   core::openFile().CurrentSheetName = "SO_T02_1-1";
//   if (SO_JITEN::Disp()) recompute();
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/typed_cells.h"
#include "platform/forms/typed_cells.h"

namespace core {
class ClsIME;
}

class SO_JITEN : public forms::Form {
public:
    static constexpr int kLines = 50;

    SO_JITEN();
    ~SO_JITEN() override;

    forms::Panel SSPanel1{*this, "SSPanel1"};          // title panel
    forms::Frame Frame1{*this, "Frame1"};              // 変動率表
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> lblKankbn{*this, "lblKankbn"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> SetLabel{*this, "SetLabel"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 事例カードへ代入, 1 キャンセル
    forms::ControlArray<forms::Button> cmdRow{*this, "cmdRow"};        // 0 行挿入, 1 行削除
    forms::Button cmdExport{*this, "cmdExport"};
    forms::Button cmdImport{*this, "cmdImport"};

    // True: the table can be shown (the cards enable their buttons by it).
    static bool Available() { return true; }
    // Loads the window anew, shows it modally and unloads it: true when "事例カードへ代入" was pressed.
    static bool Disp();

    // DATA_CLA: the calculation fields from core::timeAdjustment(), the grid emptied.
    void DATA_CLA();
    // LOAD_SO_01: the second time point = 1 January of the open file's price year, also into the context.
    void LOAD_SO_01();
    // KEISAN: the months ImNumber1(7) and the rate ImNumber1(8).
    void KEISAN();
    // LOAD_JITEN / SAVE_JITEN: lines 1-50 of "時点修正率表" into the grid and back.
    void LOAD_JITEN();
    void SAVE_JITEN();

    bool result() const { return result_; }
    // The tax-office Excel mode is in force for this caller (its notices shown).
    bool taxOfficeMode() const { return taxOffice_; }

    // The arithmetic: months from the first to the second time point (with the day rule unless in
    // tax-office mode) and 100 + months x rate to one decimal; the rate rounded to two decimals first
    // in tax-office mode.
    struct Result {
        double months = 0;
        double rate = 100;
    };
    static Result Compute(double rate, double y1, double m1, double d1, double y2, double m2, double d2, bool taxOffice);
    // The monthly rate of an annual one: ÷ 12, two decimals.
    static double MonthlyOf(double annual);

private:
    // The monthly rates as the user typed them.
    forms::TypedCells typedCells_;
    void formLoad();
    void formActivate();
    void formUnload();
    std::string databasePath() const;
    void writeToCaller();
    void insertLine();
    void deleteLine();
    int lastDataLine() const;
    void copyLine(int from, int to);
    void clearLine(int line);
    void lockMonthly(int row);

    bool result_ = false;
    bool activated_ = false;
    bool taxOffice_ = false;
    std::unique_ptr<core::ClsIME> ime_;
};
