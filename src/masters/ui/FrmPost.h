// FrmPost (郵便番号編集): the postal-code table (KEN_ALL) of one prefecture's postal-code database
// yuu_<pp>.mdb in the case-master folder. Rows are shown after 全件表示 or 絞込み, narrowed by
// prefecture, postal code, municipality and text, sorted, searched, inserted, marked, deleted
// and saved through the row object ClsTPost. The last grid row is always an empty "*" row.
// A save that fails keeps the rows marked as changed and says so; nothing typed is lost.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/filter/FrmFilter.h"
#include "core/grid/find_dialogs.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace core {
class ClsFilter;
}

namespace dao {
class Database;
}

namespace masters {
class ClsTKen;
class ClsTShi;
class ClsTPost;
}  // namespace masters

namespace masters::ui {

class FrmPost : public forms::Form, public core::FindCaller, public core::FilterShiReloadTarget {
public:
    // Grid columns.
    enum Column : int {
        ColCode = 1,      // F_CODE (hidden)
        ColSortWork = 2,  // ｿｰﾄ用作業領域 (hidden)
        ColEdited = 3,    // 編集 (hidden)
        ColMark = 4,      // 印
        ColPostal = 5,    // フィールド3
        ColCity = 6,      // フィールド8
        ColKana = 7,      // フィールド6
        ColTown = 8,      // フィールド9
    };

    FrmPost();
    ~FrmPost() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanelTitle{*this, "SSPanelTitle"};
    forms::Label LabelTitle{*this, "LabelTitle"};
    forms::Panel SSPanelGuide{*this, "SSPanelGuide"};
    forms::Label LabelGuide{*this, "LabelGuide"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Panel SSPanelHint{*this, "SSPanelHint"};
    forms::Label LabelHint{*this, "LabelHint"};
    forms::Label StatusBar1{*this, "StatusBar1"};

    // Keeps the opening form, the folder of the sort and find settings and the prefecture, sets the
    // window up and shows it (not modally).
    void Disp(forms::Form* obFrm, const std::string& szPath, int nDefaultKenCode);

    // core::FindCaller
    void DispHighlightBar() override;
    void SearchValue(core::FrmFind& obFrm) override;
    // core::FilterShiReloadTarget
    void FilterShiReload(core::ClsFilter& obFilter) override;

    // Saves the changed rows; false when some could not be saved (they stay marked, after a message).
    bool Save();
    // Loads the rows of the current prefecture, narrowed by the filter when `filtered`.
    void LoadRows(bool filtered);

    int currentPrefecture() const { return kenCode_; }
    core::ClsFilter& filter() { return *filter_; }
    // The tab-separated print names that every municipality cell offers.
    const std::string& municipalityChoices() const { return printNames_; }

private:
    void buildToolbar();
    void buildGrid();
    void buildLayout();
    void onCommand(const std::string& id);
    void loadPrefectures();
    void loadMunicipalities();
    void buildFilter();
    std::string databasePath() const;
    // Opens the postal-code database; false (after the message) when it is missing or unreadable.
    bool openDatabase(dao::Database& db);
    // One grid row: the texts of columns 0 (row header) to 8 and the municipality choices.
    struct GridRow {
        std::array<std::string, 9> texts;
        std::string choices;
    };
    GridRow rowAt(int r) const;
    void putRow(int r, const GridRow& row);
    GridRow emptyRow() const;
    int appendRow(const ClsTPost* row);
    void insertRows(int at, int count);
    void removeRow(int at);
    void renumber();
    void deleteMarked();
    void setMarks(int how);
    void sortRows();
    void chooseCursor();
    void find();
    void filterRows();
    void closing(bool& cancel);

    forms::Form* opener_ = nullptr;
    std::string settingsFolder_;
    int kenCode_ = 0;
    std::vector<ClsTKen> prefectures_;
    std::vector<ClsTShi> municipalities_;
    std::string printNames_;
    std::unique_ptr<core::ClsFilter> filter_;
    std::unique_ptr<ClsTPost> work_;
};

}  // namespace masters::ui
