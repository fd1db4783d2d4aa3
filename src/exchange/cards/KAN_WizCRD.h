// KAN_WizCRD (データ授受ウィザード): copies the cases the user marks into the case master of the card
// that opened it. STEP 1 the source (another valuation file of the same kind, the general-land cases
// of a valuation file converted into the card's kind, or a year of the older record layout of the
// 地価公示 / 地価調査 data), STEP 2 the source's case list with its marks, STEP 3 Start.
//
// Choices where the wizard leaves room:
// - A year folder of the older layout is copied into the program's work folder "TMP" and its Jet
//   files are rewritten there as store databases before anything is listed: the list, the search
//   and the converters read one kind of database, and the other program's folder is only read.
// - The converters fill the hidden cards of a cases::CardRun, never the card the user has open.
// - Start is refused while a card of the kind shows, or has open, the key of a marked row: what is
//   typed there stays, and the card never saves its older values over the copied case.
// - Drawings are files named in 図形１ relative to the data folder; a name that would leave its
//   folder is not copied, and a case kept at the overwrite question keeps its own drawings.
// - A same-kind copy and a cross-kind or older-layout copy onto an existing case ask before they
//   overwrite it.
// - "所在の丁目の漢数字は数字へ変換する" and "標準化補正の方位補正はカットする" are read by the older-layout
//   converters only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "exchange/ui/step_wizard.h"
#include "platform/forms/grid.h"

namespace dao {
class Database;
class Variant;
}

namespace exchange::cards {

class KAN_WizCRD : public exchange::ui::StepWizard {
public:
    KAN_WizCRD();
    ~KAN_WizCRD() override;

    // STEP 1
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};  // 0-5 the sources
    forms::ComboBox Combo1{*this, "Combo1"};                                 // files or years
    forms::Label lblFileNote{*this, "lblFileNote"};
    forms::Panel picPath{*this, "picPath"};
    forms::Label lblPath{*this, "lblPath"};
    forms::TextBox ImTxtPath{*this, "ImTxtPath"};
    forms::Button cmdRef{*this, "cmdRef"};
    forms::Label lblPathHint{*this, "lblPathHint"};
    forms::Label lblChome{*this, "lblChome"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};  // 0 方位補正カット, 1 位置図も含む, 2 丁目
    forms::Panel picNotice{*this, "picNotice"};
    forms::Label lblNotice{*this, "lblNotice"};
    // STEP 2
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 全印 On, 1 全印 Oｆｆ, 2 全表示, 3 抽出
    forms::Label lblOwnOnly{*this, "lblOwnOnly"};
    forms::Label lblOrder{*this, "lblOrder"};
    forms::ComboBox Combo2{*this, "Combo2"};
    forms::Label lblDbPath{*this, "lblDbPath"};
    forms::Grid vaSpread1{*this, "vaSpread1", 0};

    // The entry: caller's window name, target kind label, 大規模区分, source (1, 4, 5; others are 1).
    void Disp(const std::string& callerName, const std::string& kindCaption, int largeScale, int source);
    // Disp without showing the window (tests drive it headless, then call Show themselves).
    void Prepare(const std::string& callerName, const std::string& kindCaption, int largeScale, int source);

    std::string GetSourceKind() const;
    void ResolvePaths();
    void FillFileList();
    bool CopySiblingFolderToWork(const std::string& folder);
    void LoadWholeList();
    // The work copy's Jet files rewritten as store databases, once, before the copy run or a search
    // reads them; false when one could not be rewritten (kWorkCopyFailed is shown by the caller).
    bool ConvertWorkCopy();
    static constexpr const char* kWorkCopyFailed = "作業フォルダ(\\tmp)へ複写できないので作業を続行できません。";
    void SortList();
    bool ValidateStep(int k);
    bool CheckBreak() { return CheckStop(); }
    void COPY_START();
    void MAP_SAVE(const std::string& caseName, double caseNumber);

    // The loaded window of that name (letter case ignored); nullptr for an empty name or none.
    static forms::Form* GetFormObj(const std::string& name);
    bool BreakRequested() const { return stopRequested(); }
    int CurrentStep() const { return currentStep(); }
    int focusRow() const { return FocusRow; }

    const std::string& kindCaption() const { return KindCaption; }
    int sourceOption() const { return SourceOption; }
    int largeScaleFlag() const { return LargeScaleFlag; }
    const std::string& sourceFolder() const { return SourceFolder; }
    const std::string& sourceFileName() const { return SourceFileName; }
    const std::string& targetFolder() const { return TargetFolder; }
    bool chomeToDigits() const { return Check1[2].value() == 1; }
    bool cutDirection() const { return Check1[0].value() == 1; }
    // The answer of the lot-number question of an older-layout rental copy.
    bool lotNumberCut() const { return LotNumberCutFlag; }
    // Rows copied (saved or kept) by the last run.
    int processedCount() const { return processed_; }

    // Called after each processed row with its list row (tests stop a run there).
    std::function<void(int row)> onRowDone;
    // The program's work folder of the older layout (this run's own folder of "TMP" under the program folder).
    static std::string workFolder();

private:
    void buildLayout();
    // Start resolves the paths once more before it checks the steps.
    bool checkStep(int n) override {
        if (n == 0) ResolvePaths();
        return ValidateStep(n);
    }
    // Another valuation file that a later version wrote is not read: the first step stays.
    bool checkLeave(int n) override;
    void enterStep(int n) override;
    void runJob() override { COPY_START(); }
    void SetupForKind();
    void sourceClicked(int index);
    void LoadSourceFolder();
    void fileChosen();
    void browse();
    void search();
    void gridClick(int col, int row);
    void markAll(bool on);
    void closing();
    void restoreOptions();
    void storeOptions();
    std::string fileIni() const;
    bool anyMarked() const;
    bool isOlderLayout(const std::string& kind) const;
    int visibleOptionRows() const;

    // The three loops of the copy run.
    enum class RowOutcome { Saved, Kept, NotFound, Stop };
    void runRows(const std::function<RowOutcome(const std::string&, double)>& copyRow);
    void CopySameKind();
    void CopyCrossKind();
    void CopyOlderSystemCases();
    RowOutcome copySameKindRow(const std::string& name, double number);
    void ResetCardsAfterCopy(const std::string& kind);
    // Start's last check: false, after its message, while a card of the kind shows or has open a marked row's key.
    bool CheckCardsOfCopiedCases();
    std::string drawingCategory(const std::string& sourceKind) const;

    std::string KindCaption;
    std::string CallerFormName;
    int LargeScaleFlag = 0;
    int SourceOption = -1;
    std::string SourceFolder, SourceFileName, SourceMapFileName;
    std::string TargetFolder, TargetFileName, TargetMapFileName;
    std::string SourceDbPath;
    std::string LastCopiedSiblingFolder;
    bool WorkCopyPending = false;  // the work copy still holds the year's Jet files as copied
    int AnchorRow = 0;
    int FocusRow = 0;
    bool LotNumberCutFlag = false;
    int processed_ = 0;
    std::vector<cases::CaseKey> written_;  // the keys of the cases this run has committed
    // The drawings of the rows saved since the last commit (source, target): they replace the
    // target's only once their cases' rows are committed.
    std::vector<std::pair<std::string, std::string>> pendingDrawings_;
    bool placeDrawings();
    bool stopped_ = false;
    bool copyDrawingsAlways_ = false;
};

// The general transaction card of the running CardRun filled from an older-layout case (取引宅地１,
// 取引宅地２, 取引宅地補正 of `db`); false, with nothing filled, when 取引宅地１ lacks the key.
bool ConvertOldTransactionToGeneral(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber);

// The same onto the large-factory transaction card.
bool ConvertOldTransactionToLargeFactory(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName,
                                         double caseNumber);

// The published land-price card of kind 2 (industrial), 3 (large factory) or 4 (golf course) of the
// running CardRun filled from a residential card of `db`; false when 主テーブル lacks the key.
bool ConvertK01ToPublished(int kind, dao::Database& db, const std::string& caseName, double caseNumber);
inline bool ConvertK01ToK02(dao::Database& db, const std::string& n, double k) { return ConvertK01ToPublished(2, db, n, k); }
inline bool ConvertK01ToK03(dao::Database& db, const std::string& n, double k) { return ConvertK01ToPublished(3, db, n, k); }
inline bool ConvertK01ToK04(dao::Database& db, const std::string& n, double k) { return ConvertK01ToPublished(4, db, n, k); }

// A general transaction case of `db` onto the large-factory (kind 2) or golf-course (kind 3) card of
// the running CardRun, with its supplement and allocation sheet; false when 主テーブル lacks the key.
bool ConvertGeneralCase(int kind, KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber);
inline bool ConvertGeneralToLargeFactoryCase(KAN_WizCRD& w, dao::Database& db, const std::string& n, double k) {
    return ConvertGeneralCase(2, w, db, n, k);
}
inline bool ConvertGeneralToGolfCase(KAN_WizCRD& w, dao::Database& db, const std::string& n, double k) {
    return ConvertGeneralCase(3, w, db, n, k);
}

// The rental card of the running CardRun filled from an older-layout rental case (賃貸事例１ to ３);
// false when 賃貸事例１ lacks the key.
bool ConvertOldRentalCase(KAN_WizCRD& wizard, dao::Database& db, const std::string& caseName, double caseNumber);

// The development card of the running CardRun filled from an older-layout development case of the
// database at `path` (opened and closed here); false when 造成１ lacks the key.
bool ConvertOldDevelopmentCase(KAN_WizCRD& wizard, const std::string& path, const std::string& caseName, double caseNumber);

// One value of a source database: the field of the row of `table` whose keys match (管理名, 管理番号
// and, unless key4 is -1 with key3 empty, フォーム名 and コントロール番号, and 行番号 and 列番号 when either
// is not 0); an empty text when no row matches. The converters read each case whole instead; this is
// for single values.
dao::Variant LookupSourceValue(dao::Database& db, const std::string& table, const std::string& key1, double key2,
                               const std::string& key3, double key4, long key5, long key6, const std::string& field);

// Registers the wizard with the entry point the cards call (program start, tests).
void RegisterCaseExchangeWizard();

}  // namespace exchange::cards
