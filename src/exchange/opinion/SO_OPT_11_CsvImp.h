// SO_OPT_11_CsvImp (外部CSV取込): CSV of any origin into the expert-opinion worksheet. The user maps
// source columns onto 35 worksheet columns and onto the location-correction items of the open
// file's SO_YOU_4.MDB (kept in SO_OPT_11_H.MDB), optionally saves the mapping as a template
// ("CsvTemplate/Imp/<name>.ini" of the data root), and imports record by record: the key column
// finds the land's row or adds one, each mapped cell is written and recalculated as a user's edit,
// and the mapped items become the land's 内容 in SO_OPT_11_H.MDB.
//
// Modeless over the worksheet, which stays usable; the cells written stay unsaved until the
// worksheet saves. A template name that would leave the template folder is refused, and a deleted
// template goes to the trash.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class SO_OPT_11;
namespace core {
class CsvRecord;
}
namespace dao {
class Database;
}

namespace opinion_exchange {

class SO_OPT_11_CsvImp : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> imTxt{*this, "imTxt"};    // 0 the source file
    forms::ControlArray<forms::ComboBox> Cbo{*this, "Cbo"};       // 0 the templates
    forms::ControlArray<forms::Button> Cmd{*this, "Cmd"};         // 0 参照 … 8 設定取込
    forms::ControlArray<forms::Button> CSCmd{*this, "CSCmd"};     // 0 ③ ← 選択
    forms::ControlArray<forms::Grid> Spd{*this, "Spd"};           // 0 the mapping, 1 the source
    forms::ControlArray<forms::CheckBox> Chk{*this, "Chk"};       // 0 the first record is a heading
    forms::ListBox List1{*this, "List1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    SO_OPT_11_CsvImp();
    ~SO_OPT_11_CsvImp() override;

    // InitScreen over the worksheet, then shown modeless.
    void Disp(SO_OPT_11& worksheet);
    void InitScreen();

    // --- the mapping ---
    void FillTemplateList(const std::string& select = {});
    void FillWorksheetTargets();
    void FillFactorTargets();
    void PreviewSource();
    void BrowseSource();
    void Assign();
    void Clear(bool allRows);
    void LoadTemplate();
    // remove: 削除, else 保存.
    void SaveOrDeleteTemplate(bool remove);
    // out: 設定出力, else 設定取込.
    void CopyTemplateFile(bool out);
    void FitGrids();

    // --- the import ---
    void RunImport();
    void ImportWorksheetRow(const core::CsvRecord& record);
    void ImportFactorContents(const core::CsvRecord& record);

    // The folder of the templates; the worksheet column of a mapping row (0 for an item); the first
    // item row; the count of the last import.
    static std::string TemplateFolder();
    int targetColumn(int row) const;
    int firstFactorRow() const { return firstFactorRow_; }
    int importedCount() const { return imported_; }
    SO_OPT_11* worksheet() const { return sheet_; }

    static constexpr int kWorksheetTargets = 35;

private:
    void build();
    bool worksheetLoaded() const;
    int sourceColumn(int row) const;
    std::string field(const core::CsvRecord& record, int n) const;
    int rowOfKey(const std::string& key);
    void indexRows();
    void closeScreen();
    // The source named by a path the user typed, read as soon as the box is left (once per path).
    void previewTypedSource();
    std::string previewed_;

    SO_OPT_11* sheet_ = nullptr;
    int firstFactorRow_ = kWorksheetTargets + 1;
    int imported_ = 0;
    // During an import: the worksheet's rows by their key text, the factor database and the lands
    // whose items could not be written.
    std::unordered_map<std::string, int> rows_;
    bool rowsIndexed_ = false;
    dao::Database* factors_ = nullptr;
    std::vector<std::string> failedLands_;
    std::string failure_;
    std::string stoppedBy_;  // the land whose items a failed write stopped the import at
};

}  // namespace opinion_exchange
