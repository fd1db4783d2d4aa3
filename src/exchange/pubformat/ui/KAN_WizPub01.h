// KAN_WizPub01 (公的評価フォーマット作成): the export wizard of the public evaluation format. STEP 1
// the kind, STEP 2 the case list with its orders, extraction and marking tools, STEP 3 the
// destination and the number of copies, STEP ４ Start: the marked cases are written by the kind's
// writer into the valuation-file folder and the file is copied to the destination once per copy.
//
// Choices where the wizard leaves room:
// - "評価員On" marks the rows whose appraiser (column 7) is the name in the appraiser box.
// - "評価員番号順" orders the transaction lists by appraiser name (column 7), then case key.
// - The prefecture box's reset is its double-click: it sets 0 and offers the prefectures again.
// - A run that could not write every marked case, or whose archive failed its check, says so and
//   copies nothing.
// - The marks of the cases written are cleared once the file has reached the destination, never
//   before: a run that fails, is stopped or is cancelled at a question leaves every mark.
#pragma once

#include "exchange/pubformat/ui/appraiser_picks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters {
class clsUniCode2011;
class clsPubCode2013;
}  // namespace masters

namespace exchange::pubformat {
struct ExportRun;
struct ExportResult;
}  // namespace exchange::pubformat

namespace exchange::pubformat::ui {

class KAN_WizPub01 : public exchange::ui::StepWizard {
public:
    KAN_WizPub01();
    ~KAN_WizPub01() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    // STEP 1
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::Label> lblFile{*this, "lblFile"};
    // STEP 2
    forms::Label lblOrder{*this, "lblOrder"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Button cmdSelect{*this, "cmdSelect"};
    forms::Button cmdPrintSpd{*this, "cmdPrintSpd"};
    forms::ControlArray<forms::Label> lblBox{*this, "lblBox"};  // 0 県コード, 1 評価員
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 prefecture, 1 copies
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 appraiser name
    forms::ListBox List1{*this, "List1"};
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    // STEP 3
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::ControlArray<forms::Label> lblDest{*this, "lblDest"};  // 0 "に複写します。", 1 note, 2 作成部数, 3 部
    forms::Button cmdRef{*this, "cmdRef"};
    forms::Button cmdExp{*this, "cmdExp"};

    // Opens the wizard modally; start option 0 selects 取引事例（一般）.
    void Disp(int startOption);
    // What Disp does before it shows the window.
    void Prepare(int startOption);

    void STEP_DISP(int n) { ShowStep(n); }
    bool STEP_CHECK(int n);
    void KIND_CHANGE();
    void KIND_SET();
    void LOAD_DATA();
    void JIREI_SORT();
    void MAIN_BAN();
    bool MAIN_MAKE();
    bool STOP_CHECK() { return CheckStop(); }
    void FD_COPY(int copies);
    // The writers of the kinds: general, large factory, golf course and rental (kinds 4 and 5).
    void JIREI_T01(const std::string& folder, const std::string& databaseName);
    void JIREI_T02(const std::string& folder, const std::string& databaseName);
    void JIREI_T03(const std::string& folder, const std::string& databaseName);
    void JIREI_S05(const std::string& folder, const std::string& databaseName);
    // The writers' lookups (code lists created by MAIN_MAKE; the appraiser master by a bound value).
    std::string GET_UNI_CODE(int list, const std::string& text, const std::string& group = {}) const;
    std::string GET_PUB_CODE(int list, const std::string& text, const std::string& group, bool fromLast) const;
    double GET_HYOUKAIN_CODE(double prefectureCode, const std::string& name) const;

    int kindCode() const { return kind_; }
    const std::string& listKind() const { return listKind_; }
    int markedCount() const { return marked_; }

    // The valuation-file folder, without a trailing separator.
    static std::string valuationFolder();

private:
    void buildLayout();
    bool checkStep(int n) override { return STEP_CHECK(n); }
    void enterStep(int n) override;
    void runJob() override;
    void unloadWizard();
    void runWriter(pubformat::ExportResult (*writer)(const std::string&, const std::string&, pubformat::ExportRun&),
                   const std::string& folder, const std::string& databaseName);
    void markColumn(int mode);
    void markAppraiserRows();
    void extract();
    void markAdopted();
    void gridClick(int col, int row);
    void prefectureFocus();
    void nameFocus();
    void listPicked();

    int kind_ = 0;
    std::string listKind_;
    std::string caseDatabase_;
    int marked_ = 0;
    bool activated_ = false;
    int anchorRow_ = 0;
    AppraiserPick listServes_ = AppraiserPick::None;
    bool runFailed_ = false;
    std::vector<int> writtenRows_;  // the list rows the file of the run holds (cleared once delivered)
    std::unique_ptr<masters::clsUniCode2011> uni_;
    std::unique_ptr<masters::clsPubCode2013> pub_;
};

}  // namespace exchange::pubformat::ui
