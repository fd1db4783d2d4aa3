// The worksheet's exchange dialogs above the worksheet: the text copy SO_OPT_TXTCOPY (ファイル複写)
// and the restore SO_OPT_TXTREST (ファイル復元) of the current worksheet SO_OPT_11 and the older
// SO_OPT_04, registered with the entry points the worksheet calls (exchange/opinion_exchange.h).
//
// The copy writes the ticked rows into the valuation folder first and then delivers both files of a
// copy to the chosen folder together: each is written whole beside its target before either
// replaces an older copy, so the folder never pairs a new SO_OPT_11.TXT with an older
// SO_OPT_11_H.TXT. The restore lists the records of a copy (every version), and writes the ticked
// ones back; the factor data of a land is found by its number, not by its place in the file.
#pragma once

#include <string>
#include <vector>

#include "exchange/opinion/worksheet_text_copy.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace opinion_exchange {

// Registers the dialogs with their entry points (program start, tests).
void RegisterWorksheetExchange();

class SO_OPT_TXTCOPY : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 複写先
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 参照
    forms::Button cmdExp{*this, "cmdExp"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 複写開始, 1 キャンセル

    SO_OPT_TXTCOPY();
    ~SO_OPT_TXTCOPY() override;

    void Disp(forms::Form& caller);
    void COPY_START();
    bool OPT_11_TXT();
    bool OPT_04_TXT();
    int copiedCount() const { return copied_; }

private:
    bool writeCopy(bool current);
    bool deliver(const std::vector<std::pair<std::string, std::string>>& files);
    forms::Grid* callerGrid() const;
    forms::Form* caller_ = nullptr;
    int copied_ = 0;
};

class SO_OPT_TXTREST : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 復元元
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 参照
    forms::Button cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 表示, 1 全印On, 2 全印Off, 3 復元開始, 4 キャンセル
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};    // 0 the older worksheet, 1 the current
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    SO_OPT_TXTREST();
    ~SO_OPT_TXTREST() override;

    void Disp(forms::Form& caller);
    void Disp_Data();
    void REST_START();
    // The copy of the caller's kind in the folder: which 2 is the factor file of the current worksheet.
    static std::string TextFilePath(const std::string& folder, const std::string& callerName, int which);
    void ZpfResize();
    forms::Grid& list() { return vaSpread1[kind_]; }
    int kind() const { return kind_; }
    int restoredCount() const { return restored_; }

    // One row record of the copy into list row `row` (false at the end of the file): the older
    // worksheet's, the current worksheet's in its layout before "SO2025" and since.
    bool DISP_SO_OPT_04(T_sisan::TextRecordReader& in, int row);
    bool DISP_SO_OPT_11(T_sisan::TextRecordReader& in, int row);
    bool DISP_SO_OPT_11_28(T_sisan::TextRecordReader& in, int row);
    // A list row into row `target` of the worksheet grid: the older worksheet's cells as numbers,
    // the current worksheet's with a zero left empty.
    void LOAD_SO_OPT_04_TXT(int row, forms::Grid& worksheet, int target);
    void LOAD_SO_OPT_11_TXT(int row, forms::Grid& worksheet, int target);
    // The factor records of the restored lands into SO_OPT_11_H.MDB, in one transaction.
    bool LOAD_SO_OPT_11_H_TXT(const std::vector<std::vector<std::string>>& records);

private:
    void loadRow(int row, forms::Grid& worksheet, int target, bool zeroAsEmpty);
    forms::Form* caller_ = nullptr;
    std::vector<CellItem> recordItems_, listItems_;
    int kind_ = 1;
    int restored_ = 0;
    std::string tag_;
};

}  // namespace opinion_exchange
