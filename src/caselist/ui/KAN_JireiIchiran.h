// The case list window (データ一覧) of the transaction cards: the cases of one kind listed by
// management name (呼出, 全呼出), by the conditions of the extraction-condition dialog (抽出), as
// duplicates or cases sharing their area (ツール), sorted by the chosen order, ticked in the 印
// column. A double-click hands the case back to the card that opened it, with the search, so that
// the card's side list shows the same rows. Opened by KAN_JireiIchiran::Disp; its state is the
// service state of KAN_JireiIchiran.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace caselist::ui {

class KAN_JireiSearch;

// The card print of a kind whose cards print through a dialog of their own (the direct-method, rental
// and development cards): "カード印刷" shows it for the list window's ticked rows. The cards' library
// installs them; a kind without one prints through the case print dialog.
using ListCardPrint = std::function<void(forms::Form& listWindow)>;
void RegisterListCardPrint(const std::string& kind, ListCardPrint print);

class KAN_JireiIchiran : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::CheckBox ChkLog{*this, "ChkLog"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the conditions of the last 抽出開始 (never shown)
    forms::Label JireiCount{*this, "JireiCount"};
    forms::ListBox List1{*this, "List1"};

    KAN_JireiIchiran();
    ~KAN_JireiIchiran() override;

    // Opens the window modally for the caller's kind (the extraction dialog first).
    void Disp(forms::Form& caller, const std::string& kind, const std::string& fileName, bool copy, int daikiboKbn);
    void Disp_INI();
    void CSCmdBtn1_Click(int index);
    void Combo1_Click();
    void Tool_Menu(const std::string& id);
    // The double-click on a row: the case to the caller, the search handed over, the window closed.
    void vaSpread1_DblClick(int col, int row);
    // A click in the 印 column: the anchor, or with Shift the rows from the anchor down ticked.
    void vaSpread1_Click(int col, int row);
    void KanriBangou_get(const std::string& column);
    void HandSearchToCaller();
    void RerunLastExtraction();
    void refreshCount();
    // Tool-bar commands built here (Tool_Menu.cpp).
    void ExtractAdoptedCases();
    void ExtractDuplicateLocations();
    void CopyListToClipboard();
    // Deletes the ticked cases; false when the user kept them.
    bool Jirei_Data_Del();
    void ResetCardFormsAfterDelete();
    forms::Form* callerForm() const { return caller_; }

private:
    void buildToolBars();
    void showToolsForKind();
    bool anyTicked();
    void runDialog();
    void SaveListColumns();
    void RestoreListColumns();
    forms::Form* caller_ = nullptr;
    bool copy_ = true;
    int nCheckAnchorRow = 0;  // the last plain click in the 印 column (anchor of Shift ranges)
};

// The window while it is open (nullptr otherwise).
KAN_JireiIchiran* openCaseList();

}  // namespace caselist::ui
