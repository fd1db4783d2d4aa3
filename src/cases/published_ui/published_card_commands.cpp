// The tool bar, the list pane and the card commands of the published land-price cards.
#include <exception>

#include "cases/case_delete.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/published_ui/published_card_screen.h"
#include "core/base/context.h"
#include "exchange/case_exchange_dialogs.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "core/grid/list_pane.h"
#include "platform/forms/message_box.h"

namespace cases::published {

namespace {

// Drops standard exceptions only, for steps whose failure may leave the defaults standing.
void pubCommandIgnoreErrors(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Gives null for a form that is not one of these cards; runCardCommand relies on that to ignore
// it.
CardScreen* asCard(forms::Form& card) { return dynamic_cast<CardScreen*>(&card); }

}  // namespace

// --- tool bar --------------------------------------------------------------------------------------

void CardScreen::SetCommand(const std::string& id, std::function<void()> command) {
    // An empty function removes the command, and the tool's enabled state then follows what the
    // map holds.
    if (command) commands_[id] = std::move(command);
    else commands_.erase(id);
    if (SSActiveToolBars1.hasTool(id)) SSActiveToolBars1.setToolEnabled(id, commands_.count(id) != 0);
}

void CardScreen::RunToolCommand(const std::string& id) {
    HidePickers();
    // An id without a command does nothing beyond closing the pick lists.
    auto it = commands_.find(id);
    if (it != commands_.end()) it->second();
}

// --- previous, next and the case list ------------------------------------------------------------

void CardScreen::StepCase(bool back) {
    HidePickers();
    // The loaded case is saved before the step; if that fails, the card stays where it is.
    if (!SaveCurrentKey()) return;
    // Rows in the list pane take precedence: the step then follows the list's order and not the
    // database's.
    if (Spd.MaxRows() > 0) {
        StepListRow(back ? "LOAD_BACK" : "LOAD_NEXT");
        return;
    }
    std::string name = ImT1[0].text();
    double number = ImN1[0].value();
    Sou_jirei::GetCardFilePath(*this, name, number, back ? "LOAD_BACK" : "Load_Next");
    // The key to load is read back from the header boxes after the step, not from the two locals.
    dispatch([&] { LoadKey(ImT1[0].text(), ImN1[0].value()); });
}

void CardScreen::OpenCaseList() {
    HidePickers();
    if (!CaseListServesPublished()) return;
    // The save comes before the list window opens, because a choice made there can replace what
    // the card shows.
    if (!SaveCurrentKey()) return;
    KAN_JireiIchiran::Disp(*this, kindLabel_, databasePath(), ImT1[0].text(), true, 0);
    UpdateListPane();
}

// --- the list pane ---------------------------------------------------------------------------------

void CardScreen::StepListRow(const std::string& direction) {
    // Any direction other than "LOAD_BACK" counts as forward. With 5 rows and row 4 active,
    // forward shows row 5; from row 5 it gives the last-row message and loads nothing.
    if (Spd.MaxRows() < 1) return;
    const int r = Spd.ActiveRow();
    if (direction == "LOAD_BACK") {
        if (r <= 1) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return;
        }
        ShowListRow(r - 1);
    } else {
        if (r >= Spd.MaxRows()) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
            return;
        }
        ShowListRow(r + 1);
    }
}

// Loads the case of a list row: saves the loaded case, copies name and number from columns 2 and 3
// into the header, then loads that key. A failed save leaves key boxes and active row as they
// were.
void CardScreen::ShowListRow(int row) {
    // Both search texts are kept here and written back at the end, so loading a case cannot change
    // what the user searched for.
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    if (row < 1 || row > Spd.MaxRows()) {
        // A row past the end moves the active cell without loading; a row below 1 does neither.
        if (row >= 1) Spd.setActiveCell(Spd.ActiveCol() < 1 ? 2 : Spd.ActiveCol(), row);
    } else if (SaveCurrentKey()) {
        ImT1[0].setText(Spd.GetText(2, row));
        ImN1[0].setValue(QvGlobal::LeadingNumber(Spd.GetText(3, row)));
        dispatch([&] { LoadKey(ImT1[0].text(), ImN1[0].value()); });
        Spd.setActiveCell(2, row);
    }
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
}

void CardScreen::ResetList() {
    Spd.setMaxRows(0);
    UpdateListPane();
}

void CardScreen::UpdateListPane() {
    // With no rows left, an open pick list is closed before the pane is laid out again.
    if (Spd.MaxRows() <= 0) HidePickers();
    KELMAR::ShowListPane({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, core::fileSettings().Set01Options[55] == 1);
}

void CardScreen::OpenListPane(bool open) {
    KELMAR::SetListPaneWidth({Spt, PanLeft, Spd, SSActiveToolBars1, name()}, open);
}

void CardScreen::SetupListGrid() {
    KAN_JireiIchiran::ZpfSetupSpd(Spd, kindLabel_);
    Spd.setColsFrozen(0);
    // A grid that comes back from the setup with fewer than 3 columns gets 7, because columns 2
    // and 3 must exist to hold the case key.
    if (Spd.MaxCols() < 3) Spd.setMaxCols(7);
    for (int c = 1; c <= Spd.MaxCols(); ++c) {
        // Columns 2 to 7 are shown; column 1 and whatever lies beyond 7 are hidden.
        Spd.setColHiddenAt(c, c < 2 || c > 7);
        Spd.setCol(c);
        Spd.setRow(-1);
        Spd.setLock(true);
    }
    Spd.setColWidth(2, 16);
    Spd.setOperationMode(3);
    core::ClaSpread spread;
    spread.StartObject(Spd);
    // Saved columns are restored after the default width is set, so they win over it. formUnload
    // stores them under the same form name and "Spd"; if the restore fails, the defaults stay.
    pubCommandIgnoreErrors([&] { spread.RestoreColumns(name(), "Spd"); });
    spread.EndObject();
}

void CardScreen::SortList() {
    if (Spd.MaxRows() < 1 || !CaseListServesPublished()) return;
    KAN_JireiIchiran::ZpfSpdSort(Spd, imTxtSearch.text(), kindLabel_);
}

void CardScreen::PanSearchDisp_Click(int index) {
    HidePickers();
    if (index == 1) OpenListPane(false);
    else if (index == 2) ZpfSearchReDisp(true, "");
    else if (index == 3) ResetList();
}

// Repeats the search named by s_SearchIdx, or the one kept in the settings when that is empty,
// then shows the row that matches the card's key. A mode not handled below runs no search and
// leaves the rows, which are still sorted.
void CardScreen::ZpfSearchReDisp(bool b_Save, const std::string& s_SearchIdx) {
    const std::string search = imTxtSearch.text(), kanri = ImTxtKanriNo.text();
    if (b_Save) SaveCurrentKey();  // the search goes on whatever the save did (it said why)
    std::string mode = s_SearchIdx;
    if (mode.empty()) mode = KELMAR::ReadKelmarIni(kindLabel_ + "_検索", "検索方法");
    // Without the case list's searches for these kinds there is nothing to search with: the rows stay.
    if (CaseListServesPublished()) {
        // The earlier drawing state is put back afterwards, so a caller that had drawing switched
        // off keeps it off.
        const bool drawing = Spd.ReDraw();
        Spd.setReDraw(false);
        KAN_JireiIchiran::pu_ReDisp_Ini(Sou_jirei::GetSoFilePath(std::string("K0") + std::to_string(facts_.kind) + ".MDB"),
                                        kindLabel_, 0);
        if (mode == "0" || mode == "1") {
            KAN_JireiIchiran::KanriBangou_Kensaku(ImTxtKanriNo.text(), Spd, 0);
            KAN_JireiIchiran::PrintSyozai_Close();
        } else if (mode == "2") {
            KAN_JireiIchiran::Jirei_Kensaku(vaSpread2, Spd);
        } else if (mode == "4") {
            KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(Spd);
        } else if (mode == "7") {
            KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
        }
        Spd.setReDraw(drawing);
        // The rows of mode "4" keep the order in which that search delivered them.
        if (mode != "4") SortList();
    }
    // The row of the card's key is shown; without one nothing loads and the card keeps its contents.
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(2, r) == ImT1[0].text() && QvGlobal::LeadingNumber(Spd.GetText(3, r)) == ImN1[0].value()) {
            // The first match is enough. Going through ShowListRow reloads the card from the
            // database, after the usual save of the loaded key.
            ShowListRow(r);
            break;
        }
    UpdateListPane();
    imTxtSearch.setText(search);
    ImTxtKanriNo.setText(kanri);
}

// --- the card commands -----------------------------------------------------------------------------

namespace {

// Runs one menu command, given as group and item, on a card of the expected kind; pairs without a
// branch do nothing. name and number are the key typed in the header, which may differ from the
// loaded one.
void runCardCommand(int kind, forms::Form& form, int group, int item, const std::string& name, double number) {
    CardScreen* card = asCard(form);
    if (!card || card->facts().kind != kind) return;
    if (group == 1 && item == 1) {
        // The card is emptied only after a successful save, so a failed save leaves the input on
        // screen.
        if (!card->SaveUnder(name, number)) return;
        card->ClearCardAndKey();
    } else if (group == 1 && item == 2) {
        card->OpenCaseList();
    } else if (group == 1 && item == 3) {
        // The last argument makes this save recalculate and write even when nothing was changed.
        card->SaveUnder(name, number, true);
    } else if (group == 1 && item == 5) {
        card->Unload();  // the unload saves under the loaded key
    } else if (group == 2 && item == 1) {
        if (forms::MsgBox("画面をクリアしても良いですか", forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
            card->ClearCardAndKey();
    } else if (group == 3 && item == 2) {
        if (!card->SaveUnder(name, number)) return;
        // The sheet name is set before the restore window is asked for, so the open file already
        // points to this card.
        core::openFile().CurrentSheetName = card->name();
        if (SO_TXT_REST_Zip::Available(card->name())) SO_TXT_REST_Zip::Disp(0, 0);
    } else if (group == 4 && (item == 1 || item == 2)) {
        // Group 4 saves the case and marks the card as the current sheet; it opens no window
        // itself.
        if (!card->SaveUnder(name, number)) return;
        core::openFile().CurrentSheetName = card->name();
    }
}

}  // namespace

}  // namespace cases::published

namespace Sou_jirei {
// Each of the four entry points fixes its kind. buildFrame picks one by kind, and a card of
// another kind passed in here is ignored.
void RunK01CardCommand(forms::Form& c, int g, int i, const std::string& n, double no) { cases::published::runCardCommand(1, c, g, i, n, no); }
void RunK02CardCommand(forms::Form& c, int g, int i, const std::string& n, double no) { cases::published::runCardCommand(2, c, g, i, n, no); }
void RunK03CardCommand(forms::Form& c, int g, int i, const std::string& n, double no) { cases::published::runCardCommand(3, c, g, i, n, no); }
void RunK04CardCommand(forms::Form& c, int g, int i, const std::string& n, double no) { cases::published::runCardCommand(4, c, g, i, n, no); }
}  // namespace Sou_jirei
