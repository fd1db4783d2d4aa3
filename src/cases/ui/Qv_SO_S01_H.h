// Qv_SO_S01_H (賃貸事例格差計算表): the difference table of the direct-method master. It compares the
// master's assumed building with its up to three adopted rental cases item by item, sums the
// differences per group into correction rates, shows the trial rents and their averages, and writes
// the results back into the master's rental rows when asked. The item texts and differences live in
// "Qv_SO_S01_H.MDB" per master record and case.
//
//   Qv_SO_S01_H table(master);  table.Load();  table.Show(true);   // the master recalculates after
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace dao {
class Recordset;
}

class Qv_SO_S01_H : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};  // the cases ａ, ｂ, ｃ
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the items
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};

    static constexpr int kItemRows = 42;

    // The master card whose controls it reads and writes.
    explicit Qv_SO_S01_H(forms::Form& master);

    void JIREI_SET();
    void LOAD_Qv_SO_S01_H(const std::string& kind, const std::string& targetName, double target1, double target2,
                          const std::string& caseName, double case1, double case2, int column);
    void SAVE_Qv_SO_S01_H(const std::string& kind, const std::string& targetName, double target1, double target2,
                          const std::string& caseName, double case1, double case2, int column);
    void GET_TAISHOU();
    // The rows of the target read from the survey sheet of land kind 1, 2 or 3.
    void GET_TAISHOU1(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land);
    void GET_TAISHOU2(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land);
    void GET_TAISHOU3(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land);
    // 値 of a page value table at (land, page, index); empty when absent.
    static std::string ReadPageValue(dao::Recordset& table, const std::string& land, int page, int index);
    // "1,234.5m", "km", "近接", "接面" by the unit kind; empty for a distance of 0.
    static std::string FormatDistanceText(const std::string& distance, const std::string& unitKind);
    void ArrangeGrids();
    void GET_JIREI();
    static std::string Keika_KEISAN(double y1, double m1, double y2, double m2);
    // Recalculates the case of a rate column (7, 10, 13) in slot 1-3; slot 0 does nothing.
    void KEISAN(int rateColumn, int slot);
    // Writes slot k's results into the master (silent: no message).
    void JIREI_OUT(int slot, bool silent);
    // The group name (条件) of an item row and its stored label (要因).
    static std::string GroupOf(int row);
    static std::string StoredLabelOf(int row);

private:
    void formActivate();
    void formQueryUnload();
    void SetLockedCell(int col, int row, const std::string& value);
    void whiten(int col);
    void fillTargetRows(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land,
                        const std::vector<std::array<int, 3>>& rows);
    bool slotHasKey(int slot) const;
    double masterNumber(const char* array, int index) const;
    std::string masterText(const char* array, int index) const;
    forms::Form& master_;
    bool activated_ = false;
    bool busy_ = false;
};
