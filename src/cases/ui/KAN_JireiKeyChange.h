// KAN_JireiKeyChange (管理・事例番号置換): new case keys (管理名, 管理番号) and case numbers for many
// cases of one kind at a time. The dialog lists the cases of the kind of the window that opened it
// (a transaction, published land-price, direct-method, rental or development card, or the main menu
// for the general transaction cases) with their current key and case number; the user fills the
// change columns (by hand, or with the replace, prefix, copy, renumber and public-format aids), ticks
// the rows in column 印 and starts the conversion, which runs the rows from top to bottom as one
// unit over the valuation file (KAN_JireiKeyChange_run.h) and reloads the list.
//
//   KAN_JireiKeyChange dlg;  dlg.Load();   // the active window decides the kind
//   dlg.Disp(false, "");                   // modal; an archive path reads its numbers first
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/popup_menu.h"

namespace cases::keychange {
struct Kind;
}

class KAN_JireiKeyChange : public forms::Form {
public:
    // Grid columns.
    enum Column : int {
        kMark = 1, kName = 2, kNumber = 3, kCaseName = 4, kCaseNumber = 5, kCopy = 6, kNewName = 7, kNewNumber = 8,
        kNewCaseName = 9, kNewCaseNumber = 10, kClear = 11, kPlace = 12, kZone = 13, kAppraiser = 14,
    };

    forms::Frame Frame1{*this, "Frame1"};  // 管理番号
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};  // 呼出, 全呼出, 規定評価員呼出, 採用呼出
    forms::Panel SSPanel1{*this, "SSPanel1"};                          // the case-number replace line
    forms::Frame Frame2{*this, "Frame2"};                              // the prefix line
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ListBox List1{*this, "List1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};  // the bottom panel
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::MenuItem Menu01{*this, "Menu01"};
    forms::MenuItem Menu_Copy{*this, "Menu_Copy"};
    forms::MenuItem Menu_Paste{*this, "Menu_Paste"};
    forms::MenuItem Menu_Clear{*this, "Menu_Clear"};
    forms::ControlArray<forms::MenuItem> Menu01_01{*this, "Menu01_01"};

    KAN_JireiKeyChange();

    // Shows the dialog modally; true once it has closed. showAll lists every case at the first
    // activation (else the default appraiser's where the kind has one); a non-empty archive path
    // reads that public-format archive then.
    bool Disp(bool showAll, const std::string& archivePath);

    // JireiNoVisible: the case-number controls and columns shown.
    bool JireiNoVisible() const { return caseNumbersShown_; }
    void setJireiNoVisible(bool on);

    // The kind caption ("" when the caller opens no kind).
    const std::string& kindLabel() const { return kind_; }
    const cases::keychange::Kind* kind() const { return kindRow_; }

    // Kensaku: the cases of the kind, all (empty name) or those of one 管理名, and with byAppraiser
    // only those of the default appraiser.
    void Kensaku(const std::string& name, bool byAppraiser);
    void Kensaku_SO_S05(const std::string& name, bool byAppraiser);
    void KensakuQv_SO_S01(const std::string& name, bool byAppraiser);
    void KensakuQv_SO_Z01(const std::string& name, bool byAppraiser);
    // JIREI_LOAD_SAIYO: the cases of the kind that the file's report pages adopt.
    void JIREI_LOAD_SAIYO(const std::string& kindCaption, const std::string& name);
    // Bangou_get: the pick list with the distinct values of one field of the first table.
    void Bangou_get(const std::string& field);
    void Mst_Disp(int col, int row);
    // MarkChangedRow: 印 "1" when the row has a new key or case number, empty otherwise.
    void MarkChangedRow(int row);
    void SortGrid();
    void LayoutGrid();

    // Henkan / Henkan_Qv: the conversion of the ticked rows; the count of converted rows.
    int Henkan();
    int Henkan_Qv();

    // LoadPublicFormatNumbers: the transaction case numbers of a public-format archive proposed as
    // new keys of the rows whose case number they were collected under (an empty path asks).
    void LoadPublicFormatNumbers(const std::string& archivePath);
    // FindExtractedFile: the first file of the folder (by name) that is not a ".zip"; "" when none.
    static std::string FindExtractedFile(const std::string& folder);
    // The renumbering of the selected block of one column (Menu01_01(1)).
    void Renumber();

    // The work folder the archive is unpacked into (this run's own folder of the program folder's "TMP").
    static std::string WorkFolder();

private:
    void formLoad();
    void formActivate();
    void formUnload();
    void layoutForm();
    void command(int index);
    void startConversion();
    int convert();
    void copyCurrentToChange(int row);
    void clearChange(int row);
    void replaceLine(bool caseNumber);
    void addPrefix();
    void caseNumberToKey();
    void printTable();
    void printTableTo(int mode);
    void menuCopy();
    void menuPaste();
    void menuClear();
    void pickListFor(int box);
    void pickChosen();
    bool anyMarked() const;
    bool marked(int row) const;
    bool ticked(int row) const;
public:
    // One listed case, as the searches read it.
    struct CaseRow {
        std::string name;
        double number = 0;
        std::string caseText;
        double caseValue = 0;
        std::string place, zone, appraiser;
    };
    // SetGridRow: one grid row of a case (the columns the kind shows).
    void SetGridRow(const std::string& kindCaption, int row, const CaseRow& c);

private:
    std::vector<CaseRow> readCases(const std::string& name, bool byAppraiser, bool& databaseFound, int limit = 0);
    void showRows(const std::vector<CaseRow>& rows);
    // The columns the kind fills, decided once for a whole list.
    struct RowColumns {
        bool caseNumbers = false, place = false, appraiser = false;
    };
    RowColumns rowColumns() const;
    void putRow(int row, const CaseRow& c, const RowColumns& shown);
    void runSearch(const std::string& name, bool byAppraiser);

    std::string caller_, kind_, databasePath_;
    const cases::keychange::Kind* kindRow_ = nullptr;
    int largeClass_ = 0;
    bool showAll_ = false, activated_ = false, result_ = false, caseNumbersShown_ = false;
    std::string archivePath_;
    int listBox_ = -1, anchorRow_ = 0;
};
