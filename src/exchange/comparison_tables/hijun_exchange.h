// What the three comparison-table exchange wizards share (SO_WizHijunAll, SO_WizHijun and
// SO_WizHijunFDAll): the data-kind boxes with their group buttons, the processing options, the
// file-row list, the filter boxes with their drop-down list, the selection grid, and the listing
// and copy of comparison tables (比準表, "SO_HJN.MDB") and regional-factor formats (地域格差比準項目,
// "SO_YOU_4.MDB") between a source and a destination folder.
//
// Choices made:
// - A table is copied as a value (T_sisan::ReadHjnTable / WriteHjnTable between the two files,
//   each opened once for the run), and an own format likewise (ReadYou4Format / WriteYou4Format):
//   no shared folder or database path is switched per entry, so an interrupted copy leaves the open
//   file's CurrentFileFolder and CurrentMdbPath as they were. A sibling format still passes through
//   a hidden format editor (T_sisan::LoadYou4Factors lays its lines over this system's default rows).
// - Filter values reach SQL as bound parameters.
// - On a failure the "読込エラー" question's OK repeats the entry that failed, never the entries
//   already copied; Cancel ends the run (" 処理は中断しました。", then "処理を中止しました。").
// - An entry that vanished between listing and copying is passed over (counted, not copied).
// - The 用途区域番号 of a copied table follows the base master's list of use zones in the all-kinds
//   wizard; a zone the list lacks keeps the table's own number (own sources) or takes the number the
//   destination already uses for that zone, else 0 (sibling sources, a zone typed in the mapping).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "platform/forms/popup_menu.h"
#include "tables/hjn_store.h"

class SO_YOU_4;

namespace exchange::comparison {

class HijunExchange : public exchange::ui::StepWizard {
public:
    ~HijunExchange() override;

    // STEP 1: the data kinds (0 比準表, 1 地域格差 and 2 個性率 hidden, 3 地域格差比準項目) and their
    // group buttons (0 比準表, 1 要因項目) with the pop-up "チェックON" / "チェックOFF".
    forms::Frame fraKind{*this, "fraKind"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Button> Command2{*this, "Command2"};
    forms::MenuItem pop1{*this, "pop1"};
    forms::ControlArray<forms::MenuItem> pop1_1{*this, "pop1_1"};
    // STEP 2: the processing options and the file-row list.
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Label lblSource{*this, "lblSource"};
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    // STEP 3: the filter boxes (2 用途区分, 3 比準表名), their labels, "抽出　" and the grid area.
    forms::ControlArray<forms::TextBox> ImText1;
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Button cmdExtract{*this, "cmdExtract"};
    forms::ControlArray<forms::Button> cmdList{*this, "cmdList"};  // 0 全ON, 1 全OFF, 2 全表示
    forms::Label lblPath{*this, "lblPath"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    // The drop-down list the boxes share.
    forms::ListBox List1{*this, "List1"};

    // What a run lists and copies.
    struct ListCondition {
        std::string setName;  // 比準表名 (書式名 for own formats), empty = any
        std::string zone;     // 用途区域, empty = any
    };
    ListCondition BuildListCondition(int kind) const;
    // Fill the selection grid from the source folder; false when the source database is missing.
    bool ListComparisonTables(const ListCondition& condition);
    bool ListFactorFormats(int kind, const ListCondition& condition);
    // Copy the ticked rows; false when the run is to end (a confirmed stop or an abandoned failure).
    bool CopyComparisonTables();
    bool CopyFactorFormats(int kind);
    virtual void RunExchange() = 0;
    // The sibling folder copied into the work folder "TMP" (program folder), its Jet files converted.
    bool PrepareWorkCopy(const std::string& folder);
    // The base master's use zones: the mapping grid's choices and the numbers of the zones.
    void LoadUseZoneChoices();
    std::string MapUseZone(const std::string& zone) const;
    std::string MapTableName(const std::string& name) const;
    std::string UseZoneNumber(const std::string& zone) const;
    // Source and destination by the chosen option; both with a trailing separator.
    virtual void ResolveFolders() = 0;

    int option() const { return option_; }
    int mode() const { return mode_; }
    const std::string& sourceFolder() const { return source_; }
    const std::string& destinationFolder() const { return dest_; }
    bool listLoaded() const { return listLoaded_; }
    // Entries written by the last run, and entries passed over because the source no longer held them.
    int copiedCount() const { return copied_; }
    int vanishedCount() const { return vanished_; }
    const std::string& zoneChoices() const { return zoneItems_; }
    // Called after each grid row a run has passed (tests press 中止 there).
    std::function<void(int row)> onRowDone;

protected:
    // boxArray: the control name of the text boxes ("ImText1", or "imText1" in the file wizard).
    HijunExchange(const std::string& name, const std::string& title, const std::vector<std::string>& instructions,
                  const std::string& boxArray);

    // The sibling product's data folders as sources (options 3 and 4 of the all-kinds wizard).
    virtual bool siblingSource() const { return false; }
    // The all-kinds wizard's mapping of sibling use zones and its table name box.
    virtual std::string mappedZone(const std::string& zone) const { return zone; }
    virtual std::string mappingTableName() const { return {}; }
    // Whether copied tables take the base master's zone numbers (the all-kinds wizards).
    bool allKinds() const { return mode_ == -1; }

    // The shared layouts of STEP 1 and of the STEP 3 filters and grid area.
    void buildKindStep(int panel);
    void buildFilterStep(int panel, bool withGridArea, forms::Control* zoneNote = nullptr);
    void setupSelectionGrid();
    // Options 0-2: 基本マスタから読込, データを基本マスタへ転送, 別のファイルから読込 (the file row of Combo1(1)).
    void resolveOwnFolders();
    // The checks of panels 0-2 for those options (panel 2: a ticked row unless all kinds); false after
    // the message.
    bool ValidateOwnStep(int panel);
    // The file-row list of option 2 (SO_FILE.MDB) or of a sibling list file; item 0 the prompt.
    void FillSourceFileList(const std::string& listPath);
    void clearSelection();
    // The drop-down list under box i (2, 3 or 0) and the click on one of its items.
    virtual std::vector<std::string> dropDownItems(int box) = 0;
    void showDropDown(int box);
    // The list that serves box i (List1 under the filter boxes; the wizards may have another).
    virtual forms::ListBox& dropDownList(int box) { return List1; }
    void hideDropDown();
    void dropDownChosen();
    // What a click on an item puts into its box, and where the focus goes.
    virtual void takeDropDownItem(int box, const std::string& item);
    // The "読込エラー" question; true when OK asks to repeat the failed step.
    bool askReadError(const std::exception& e);
    // The copies of one kind a run made into `to`, and those the source no longer held, into the notes.
    void tellCopies(const char* what, const std::string& to, int copied, int vanished);
    // Sets the meter's range (panel-start: 0 .. n) and value.
    void meterRange(int n);
    void meterValue(int v);
    // A kind box's caption ("地域格差比準項目").
    std::string kindCaption(int index) { return Check1[index].caption(); }

    int option_ = -1;
    int mode_ = -1;
    std::string source_, dest_;
    long fileRow_ = 0;
    bool listLoaded_ = false;
    int copied_ = 0;
    int vanished_ = 0;
    // The base master's zones: the first number of each, and the tab-separated choices.
    std::map<std::string, double> zoneNumbers_;
    std::string zoneItems_;
    // The last entry written: the table as saved, or the format's zone and name.
    std::optional<T_sisan::HjnTable> lastTable_;
    std::optional<std::pair<std::string, std::string>> lastFormat_;
    int listBox_ = -1;  // the box the drop-down list serves
    bool listBlankZones_ = true;
    // The file wizard's question writes its error number after a blank ("エラー番号 75").
    bool spacedErrorNumber_ = false;
    int groupButton_ = 0;

private:
    double zoneNumberFor(const std::string& zone, double loaded, const std::string& destinationPath) const;
    std::unique_ptr<SO_YOU_4> factorEditor_;
};

// The base master's use zones ("SO_HJN.MDB" of the base-data folder): the first 用途区域番号 of
// each, and the zones in number order joined by TAB characters. Empty when the file is missing.
void ReadBaseUseZones(std::map<std::string, double>& numbers, std::string& items);
// The 用途区域番号 the destination's comparison tables already give the zone, 0 when none.
double DestinationZoneNumber(const std::string& zone, const std::string& destinationPath);

// Two folders the same, whatever their trailing separators.
bool SameFolder(const std::string& a, const std::string& b);

// The distinct non-empty values of a text field of 主テーブル whose fields equal the given values, in
// the order of the smallest `orderField` of each (then by the value); a Jet file is read through
// libmdb, a store database by SQL with bound values. Empty for a missing file.
std::vector<std::string> DistinctValues(const std::string& path, const std::string& field,
                                        const std::vector<std::pair<std::string, std::string>>& equal,
                                        const std::string& orderField);

// The sibling's tables as rows, whatever the file is (its own Jet file, or a converted copy).
struct SiblingRow {
    std::map<std::string, std::string> text;
    std::map<std::string, double> number;
};
std::vector<SiblingRow> ReadRows(const std::string& path, const std::string& table, const std::vector<std::string>& texts,
                                 const std::vector<std::string>& numbers);

}  // namespace exchange::comparison
