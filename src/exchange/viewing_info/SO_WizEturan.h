// SO_WizEturan (閲覧情報取込ウィザード): copies the viewing information (the viewing appraiser, the
// viewing date, the viewing log number, the collection case number and the identification code:
// ten card values) of transaction cases of another valuation file into the cases of the open file
// with the same 事例名 and 事例番号. One run handles one transaction kind, given by its label.
// Steps: 1 the source file, 2 the source's cases that carry viewing information, 3 ready.
// The transaction cards open it with their tool "閲覧情報取込".
//
// Choices made:
// - The ten values are written straight into the target case's value tables, all of a run in one
//   transaction; no card is loaded or saved, so every other stored value of the case stays as it was
//   and the kind's CurrentCaseKey stays as the card left it; a card on screen that shows a case the
//   run wrote gets the ten values into its boxes.
// - Every target case with the row's 事例名 and 事例番号 receives the values (cases sharing them are
//   copies of one transaction), not only the first one a query returns.
// - 事例名 and every other value reach SQL as bound parameters.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/grid.h"

namespace dao {
class Database;
}

namespace exchange::viewing {

class SO_WizEturan : public exchange::ui::StepWizard {
public:
    SO_WizEturan();
    ~SO_WizEturan() override;

    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Panel picFile{*this, "picFile"};
    forms::Label lblFilePrompt{*this, "lblFilePrompt"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::Label lblNote{*this, "lblNote"};
    forms::Label lblFullPath{*this, "lblFullPath"};
    forms::Button cmdLoadList{*this, "cmdLoadList"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 全印 ON, 全印 OFF, 選択の反転, 採用 ON

    // Shows the wizard for a transaction kind label, modally.
    void Disp(const std::string& kindLabel);
    // Disp without the modal show.
    void Prepare(const std::string& kindLabel);

    forms::Grid& grid() { return vaSpread1[0]; }
    // The kind: 1 general, 2 large factory, 3 golf; 0 for an unknown label.
    int kind() const { return kind_; }

    void ResolvePaths();
    void FillFileList();
    void LoadList();
    void COPY_START();
    int MarkAdopted();

    // The routine families, one member per kind.
    void LIST_SO_T01_ETSURAN() { listCases(); }
    void LIST_SO_T02_ETSURAN() { listCases(); }
    void LIST_SO_T03_ETSURAN() { listCases(); }
    std::vector<std::pair<std::string, double>> FIND_SO_T01_JIREI(const std::string& name, double number) { return findTargets(name, number); }
    std::vector<std::pair<std::string, double>> FIND_SO_T02_JIREI(const std::string& name, double number) { return findTargets(name, number); }
    std::vector<std::pair<std::string, double>> FIND_SO_T03_JIREI(const std::string& name, double number) { return findTargets(name, number); }
    int MARK_SO_T01_SAIYOU() { return MarkAdopted(); }
    int MARK_SO_T02_SAIYOU() { return MarkAdopted(); }
    int MARK_SO_T03_SAIYOU() { return MarkAdopted(); }
    bool SAVE_SO_T01_ETSURAN(const std::string& name, double number) { return copyCase(name, number); }
    bool SAVE_SO_T02_ETSURAN(const std::string& name, double number) { return copyCase(name, number); }
    bool SAVE_SO_T03_ETSURAN(const std::string& name, double number) { return copyCase(name, number); }

    const std::string& sourceFolder() const { return source_; }
    const std::string& targetFolder() const { return target_; }
    // Cases written by the last run.
    int writtenCount() const { return written_; }
    // Called after each grid row of a run (tests press 中止 there).
    std::function<void(int row)> onRowDone;

protected:
    bool checkStep(int n) override;
    void enterStep(int n) override;
    void runJob() override { COPY_START(); }
    std::string doneMessage() const override;
    std::string nothingDoneMessage() const override;

private:
    struct Viewing;
    void listCases();
    std::vector<std::pair<std::string, double>> findTargets(const std::string& name, double number);
    bool copyCase(const std::string& name, double number);
    void next();
    void fileChosen();
    std::string caseDatabase() const;
    void setupGrid();
    void sortList();
    void showOnCard(forms::Form& card, const Viewing& v);

    std::string label_;
    int kind_ = 0;
    std::string source_, target_;
    int written_ = 0;
    int unmatched_ = 0;  // marked rows of the last run without a case of that 事例名 and 事例番号
    int anchorRow_ = 0;
    // The source case's block that copyCase read, which the run writes into the targets.
    std::unique_ptr<Viewing> held_;
    // The source database while a run reads it (opened once for the run).
    std::unique_ptr<dao::Database> sourceDb_;
};

}  // namespace exchange::viewing
