// KAN_WizMST1 (ＣＤ取込ウィザード): fills the prefecture masters of the case-master folder from the
// ministry's master data - municipalities, appraisers, subcommittees and the land-number labels -
// for one prefecture or for all 47. The user points it at the folder of the deciphered LZH
// archives; it unpacks them into a work folder, reads the text files and writes the masters.
#pragma once

#include <string>

#include "exchange/ui/step_wizard.h"
#include "masters/import_wizard.h"

namespace exchange::ui {

class KAN_WizMST1 : public StepWizard, public masters::MasterImportWizard {
public:
    KAN_WizMST1();

    // STEP 1
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0: prefecture code
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0: prefecture name
    forms::Frame Frame1{*this, "Frame1"};                                 // 種類
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};        // the five kinds
    forms::ListBox List1{*this, "List1"};                                // the prefecture pick list
    // STEP 2
    forms::Frame Frame2{*this, "Frame2"};  // ﾃﾞｰﾀ取得元
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Button CsCmdRefer{*this, "CsCmdRefer"};
    forms::Label lblHint{*this, "lblHint"};
    forms::Label lblFile{*this, "lblFile"};
    // STEP 3
    forms::Button CmdAll{*this, "CmdAll"};  // 全国一括取込

    void Disp(double prefectureCode, int masterNumber) override;

    void ZpfResize() {}
    void mst_name(int index);
    int KAN_ListInNo(int index) const { return 0; }
    // The single-prefecture run and the nationwide run.
    void cnv_main();
    void cnv_main2();
    void fail(const std::string& why);
    // One kind, with the bulk flag (no question of its own).
    void TXT_SIKUCHOU(bool bulk) { runKind(3, bulk); }
    void TXT_HYOKAIN(bool bulk) { runKind(4, bulk); }
    void TXT_BUNKAKAI(bool bulk) { runKind(5, bulk); }
    void TXT_HYOJUNTI(bool bulk) { runKind(6, bulk); }
    void TXT_KIJUNTI(bool bulk) { runKind(7, bulk); }

    // The folder the archives are unpacked into: "MinistryImport" in the case-master folder.
    static std::string workFolder();

private:
    void buildLayout();
    bool checkStep(int n) override;
    void enterStep(int n) override;
    void runJob() override;
    bool runKind(int kind, bool bulk);
    // Unpacks the kind's archive into the work folder; the text file's path, empty on failure.
    std::string unpack(int kind, const std::string& archive);
    std::string prefectureLookup(double code);
    void setPrefecture(double code);
    int prefectureCode() const;
    void codeGotFocus();
    void listPicked();
    void hideList() { List1.setVisible(false); }
    void chooseFolder();

    std::string currentPath_;
    double foundRow_ = 0;
    std::string foundName_;
    double tag_ = 0;
};

}  // namespace exchange::ui
