// KAN_WizPub2025 (公的評価フォーマットを事例マスタに読込): the import wizard of the public evaluation
// format. STEP 1 the kind (① first import, ② update) and the target master, STEP 2 the source (one
// archive or a folder tree), STEP 3 the listed cases with their ticking tools and the city picker,
// STEP 4 where the card's traffic-access items come from, STEP 5 the options and Start.
//
// Choices where the wizard leaves room:
// - Rows keep no 16-bit limit: a source of any length lists and imports whole.
// - A stop confirmed during a folder run ends the whole run; later files are not listed.
// - The prefecture box's reset is its double-click: it sets 0 and offers the prefectures again.
// - "完了しました。" follows only a run whose every file was read and whose every case was stored or
//   left alone by the user: a case that cannot be stored ends the run with a message naming it, the
//   cause and how many cases the run stored; cases stored with a value passed over are named. The
//   last message is the frame's, with the cases stored.
#pragma once

#include "exchange/pubformat/ui/appraiser_picks.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters {
class clsPubCode2013;
}
namespace exchange {
class clsPubFmt2025;
}
namespace exchange::pubformat {
struct ImportResult;
}

namespace exchange::pubformat::ui {

class KAN_WizPub2025 : public exchange::ui::StepWizard {
public:
    KAN_WizPub2025();
    ~KAN_WizPub2025() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    // STEP 1
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};  // 0 the kinds, 1 取込先, 3 相続税路線価の価格水準
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 0 ①, 12 ②, 4 賃貸事例
    forms::ControlArray<forms::Label> lblKind{*this, "lblKind"};             // notes beside the kinds
    forms::ControlArray<forms::Label> lblNote{*this, "lblNote"};             // ■二度の取り込みを行う ...
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};  // 0 一般, 1 大規模工場用地, 2 ゴルフ場
    // STEP 2
    forms::ControlArray<forms::OptionButton> SSOption4{*this, "SSOption4"};  // 0 file, 1 folder
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::Button cmdRef{*this, "cmdRef"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};  // 9 the hint
    // STEP 3
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::Label lblOrder{*this, "lblOrder"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Label> lblBox{*this, "lblBox"};  // 0 県コード, 1 評価員：
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 prefecture, 15 rate
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 appraiser name
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // 0 全On 1 全Off 2 評価員On 3 他人On 4 再呼出 5 市区町村選択
    forms::Label lblOthers{*this, "lblOthers"};
    // STEP 4
    forms::Grid vaSpread2{*this, "vaSpread2", 0};
    forms::Label lblTraffic{*this, "lblTraffic"};
    forms::Button cmdDefault{*this, "cmdDefault"};
    // STEP 5
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};  // 0, 1, 11, 15
    forms::Label lblRateFormat{*this, "lblRateFormat"};
    forms::Button cmdKeyChange{*this, "cmdKeyChange"};
    forms::ControlArray<forms::Label> lblReadyNote{*this, "lblReadyNote"};

    // Opens the wizard modally (the menu passes "一般"; the word is not used).
    void Disp(const std::string& kubun);
    void Prepare();

    bool STEP_CHECK(int n);
    void LOAD_CHEK();
    void MAIN_BAN();
    void LOAD_DATA(const std::string& szSrcFile);
    bool MAIN_CNV();
    // What the run does after a reader: counts its cases, shows its failure (then the run ends).
    bool runEnded(const ImportResult& result, bool sourceToTrash);
    // The stop poll of a run: the cases the run holds are committed before the question is asked.
    bool BREAK_CHECK();
    std::string SOURCE_PATTERN() const;
    bool SOURCE_CHECK();
    void SOURCE_LIST();
    int SOURCE_COUNT() const { return static_cast<int>(sources_.size()); }
    std::string SOURCE_FILE(int n) const;
    void SOURCE_LOAD();
    void SOURCE_SAVE();
    void JIREI_SORT();
    std::vector<std::string> GET_KEN_SHI() const;
    // STEP 4
    void KOUTSU_INIT();
    void KOUTSU_KEY();
    void KOUTSU_SAVE();
    void KOUTSU_LOAD();
    void KOUTSU_DEFAULT();
    void KOUTSU_ITEM_LIST();
    void SAMPLE_DISP(int row);
    // The first listed record kept for STEP 4's sample values.
    void SAMPLE_SET(std::shared_ptr<exchange::clsPubFmt2025> record);
    // The land-type check before a rental import: the ticked rows' land types the check refuses,
    // as "code:name" pairs joined by ","; the replacement dialog when there are any.
    std::string GET_SHUBETU_LIST() const;
    bool SHUBETU_CHECK();
    // The listing itself: "T01" a transaction archive, "S05" a rental text.
    void JIREI_Disp(const std::string& szKubun, const std::string& szSrcFile);
    // Each row's number after the listing into column 12 (its place in the file order).
    void SET_ROW_NO();


    int kindCode() const { return kind_; }
    int kindIndex() const { return KIND_INDEX; }
    int tickedCount() const { return ticked_; }
    const std::string& currentTextFile() const { return textFile_; }
    const std::string& trafficWord() const { return trafficWord_; }
    // The last listing's summary of unregistered appraisers (shown in file mode).
    const std::string& lastUnregistered() const { return unregistered_; }

    // The program's case-number replacement dialog (set by the menu; without it the replacement
    // stays unavailable).
    static std::function<void()> KeyChanger;
    static std::string valuationFolder();
    static std::string workFolder();

private:
    void buildLayout();
    bool checkStep(int n) override { return STEP_CHECK(n); }
    void enterStep(int n) override;
    void runJob() override;
    std::string doneMessage() const override;
    std::string nothingDoneMessage() const override;
    std::string sourcesKeptText() const;
    void afterJob() override;
    void next();
    void back();
    void kindClicked(int index);
    void modeClicked(int index);
    void browse();
    void markRows(int how);
    void openCityPicker();
    void gridClick(int col, int row);
    void prefectureFocus();
    void nameFocus();
    void listPicked();
    void unloadWizard();
    void setupListGrid();
    void setupTrafficGrid();
    bool folderMode() const { return SSOption4[1].value(); }
    bool updateKind() const { return SSOption1[12].value(); }

    int kind_ = 0;
    int KIND_INDEX = -1;
    int modeIndex_ = -1;
    int ticked_ = 0;
    int anchorRow_ = 0;
    AppraiserPick listServes_ = AppraiserPick::None;
    bool activated_ = false;
    bool stopAll_ = false;
    // The cases stored by the run so far (every file of a folder run), and whether it ended on a
    // failure already told to the user.
    int storedTotal_ = 0;
    bool failed_ = false;
    std::string textFile_;
    std::string currentSource_;
    // First-import sources left in place, each with why: a case was not stored, or the trash refused it.
    std::vector<std::pair<std::string, bool>> keptSources_;  // (path, every case stored)
    std::string rememberedFolder_;
    std::string trafficWord_;
    std::string unregistered_;
    std::vector<std::string> sources_;
    std::vector<std::string> cityCodes_;  // per row: prefecture "00" + city "000"
    std::unique_ptr<masters::clsPubCode2013> pub_;
    std::shared_ptr<exchange::clsPubFmt2025> sample_;
};

}  // namespace exchange::pubformat::ui
