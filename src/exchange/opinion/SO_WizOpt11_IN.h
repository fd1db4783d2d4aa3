// SO_WizOpt11_IN (ＣＳＶデータ取り込みウイザード): brings the lines of the tax office's expert-opinion
// CSV (宅地 "…T.csv" or 農地・山林 "…N.csv", the records of exchange/opinion_csv_record.h) or of any
// CSV mapped column by column into the worksheet's grid, then lets the worksheet refresh its
// published prices, recalculate and sort. Seven steps: backup, file, method, the preview with its
// ticks, key and target row, the number prefixes and the comparison-base option, clear or
// overwrite, ready. The choices are kept in the valuation folder's Kelmar.ini [SO_WizOpt11_IN];
// import templates (.ini) in the program folder's "Template" ("H22CSV.INI", "SO2025CSV_N.ini").
//
// A file that is UTF-8 text, or not CP932, is refused naming its line before any row changes.
#pragma once

#include <string>
#include <unordered_map>

#include "exchange/ui/step_wizard.h"

class SO_OPT_11;
namespace exchange {
class OpinionCsvRecord;
}

namespace opinion_exchange {

class SO_WizOpt11_IN : public exchange::ui::StepWizard {
public:
    // Step 1
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};  // 0 参照, 1 ﾌｧｲﾙ複写, 2-4 全てON/OFF/ｷｰ指定, 5 一括置換, 6 ﾃﾝﾌﾟﾚｰﾄの保存
    // Step 2 and 3
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption3{*this, "SSOption3"};  // 0 宅地, 1 農地・山林
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};           // 0 CSV, 1 標準地番号, 2 基準地番号
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};  // 取込方法
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};            // 0 テンプレート
    // Step 4
    forms::Grid vaSpread1{*this, "vaSpread1"};
    // Step 5 and 6
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 0/1 clear or overwrite, 5/6 比準
    forms::ListBox List1{*this, "List1"};

    SO_WizOpt11_IN();
    ~SO_WizOpt11_IN() override;

    void Disp(forms::Form& caller);

    // --- the window (steps, preview, templates, saved choices) ---
    void LoadCsvPreview();
    void ApplyTemplate();
    void SetKeyColumn(int col);
    int KeyColumn() const;
    void SaveTemplate();
    void SaveWizardState();
    bool templateInUse() const { return templateInUse_; }
    bool residential() const { return SSOption3[0].value(); }

    // --- the run ---
    void RunImport();
    void ImportResidentialCsv() { importLayout(true); }
    void ImportFarmForestCsv() { importLayout(false); }
    void ImportByMapping();
    void ClearPublishedColumnsOfBasedRows();
    bool AbortRequested();
    bool aborted() const { return aborted_; }

protected:
    bool checkStep(int n) override;
    void enterStep(int n) override;
    void runJob() override;
    std::string doneMessage() const override;
    // The follow-ups change the worksheet whether a line was taken or not: the run is complete.
    std::string nothingDoneMessage() const override { return doneMessage(); }
    std::string stoppedMessage() const override { return "ウイザードの処理を中止しました。"; }

private:
    void build();
    void chooseMethod(int index);
    void chooseFile();
    void next();
    void back();
    void restoreState();
    void showPicker(int box);
    void importLayout(bool residential);
    // The worksheet row of a land number (the first row holding it, else the row after the last
    // holding data, with 100 rows added when that reaches the grid's end).
    int rowOf(const std::string& number);
    void indexRows();
    std::string settingsFile() const;
    std::string templateFolder() const;

    SO_OPT_11* sheet_ = nullptr;
    forms::Form* caller_ = nullptr;
    bool templateInUse_ = false;
    bool aborted_ = false;
    int pickerBox_ = -1;
    bool restoring_ = false;
    // During a run: the worksheet's rows by land number, and its last row holding data.
    std::unordered_map<std::string, int> rows_;
    int importedRows_ = 0;  // standard lands a run put into the worksheet
    int lastRow_ = 0;
};

}  // namespace opinion_exchange
