// Qv_SO_T01_SAR (配分法【第一式】 / 【第二式】): the allocation-method sheet of a transaction case.
// It belongs to the transaction card that loads it (SO_T01_1, SO_T02_1 or SO_T03_1, given with
// SetOwnerForm), is loaded hidden with that card, shown modally by the card's allocation buttons
// and hidden (never unloaded) by its buttons and close box. Its values are the case's: the store
// saves and loads them with the card (DATA_PUT, DATA_GET).
//
//   sheet.SetOwnerForm(&card);
//   sheet.Disp(false);                // first formula; "事例カードへ代入" writes the card's prices
//
// The grid's values live in an allocation::Sheet (cases/allocation_sheet.h), the arithmetic and
// the store work on it; the grid shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cases/allocation_sheet.h"
#include "cases/allocation_store.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace core {
class ClsTextFile;
}

class Qv_SO_T01_SAR : public forms::Form {
public:
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ComboBox Combo1{*this, "Combo1"};                          // 配分法マスタ
    forms::ControlArray<forms::Button> cmdMst{*this, "cmdMst"};        // 0 マスタ編集, 1 読 込
    forms::ControlArray<forms::ComboBox> Combo2{*this, "Combo2"};      // 0 現価率桁数, 1 金額単位
    forms::Frame Frame1{*this, "Frame1"};                              // その他特記事項
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};     // 2 the remark
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};      // 0 アンケート回答を記載
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // なし, 上書き, 追加
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 事例カードへ代入, 1 キャンセル
    forms::Button cmdClear{*this, "cmdClear"};
    forms::ControlArray<forms::Button> cmdTemplate{*this, "cmdTemplate"};  // 0 読込, 1 保存
    forms::Button cmdPrint{*this, "cmdPrint"};
    forms::ControlArray<forms::Button> cmdOption{*this, "cmdOption"};  // 0 規定値読込, 1 規定値保存
    forms::Panel sspRight{*this, "sspRight"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    Qv_SO_T01_SAR();
    ~Qv_SO_T01_SAR() override;

    // Disp(bSogakuOnly): false the first formula, true the second; copies the card in, loads the
    // memos and shows the sheet modally.
    void Disp(bool bSogakuOnly);
    void SetOwnerForm(forms::Form* owner) { owner_ = owner; }
    forms::Form* OwnerForm() const { return owner_; }
    // The formula kind (as the last Disp set it).
    void SetFormulaKind(bool bSogakuOnly);
    bool SogakuOnly() const { return sheet_.formula == cases::allocation::Formula::Second; }

    // GET_KAN: the card's dates and areas into the sheet, then the recomputation. PUT_KAN: the
    // results into the card and the card's recomputation.
    void GET_KAN();
    // GET_KAN when the card's dates or areas differ from those the sheet last took: before a save,
    // so the sheet is stored with the card's figures of that save, while one filled from a backup
    // record after its card stays as it came.
    void TakeChangedCardFacts();
    void PUT_KAN();
    // The prices of the card into the sheet (the button of row 3), after the question.
    void GetCardPrices();
    // ClearData: every value cell emptied, the defaults and the stored calculation conditions.
    void ClearData();
    // ResetSheet: the same clearing (the name the card procedures use).
    void ResetSheet() { ClearData(); }
    // LoadEraTable: the era table of the case-master folder, read once when the sheet loads.
    void LoadEraTable();
    // CalcGenkaRitsu: the present-value rates alone (nothing before the sheet was first shown).
    void CalcGenkaRitsu();
    // LoadHaiMaster: the entry of the structure chosen in Combo1 (the "読 込" button).
    void LoadHaiMaster() { LoadMasterCommand(); }
    // CalcSheet: the recomputation of the whole sheet.
    void CalcSheet();
    int ZpfGetJireiKubunNo() const;

    // DATA_PUT, DATA_GET (force: the general kind), DATA_GET_KAN (a file of another product).
    void DATA_PUT(const std::string& caseName, double caseNumber);
    void DATA_GET(bool forceGeneral, const std::string& path = {});
    void DATA_GET_KAN(const std::string& path);
    // The backup text record of the sheet as it stands.
    bool SAVE_SO_DENTAKU_TXT(const std::string& szVer, core::ClsTextFile& file);
    // SAVE_SO_DENTAKU_TXT of the sheet as its store holds it for the case the sheet holds (a sheet
    // never stored as the card's save of it cleared would store it): a backup carries what is
    // stored, not what the card's figures make of it now. The sheet shown stays as it is.
    bool SaveStoredRecord(core::ClsTextFile& file);
    void LOAD_SO_DENTAKU_TXT(const std::string& szVer, core::ClsTextFile& file, bool bTextCell);
    void LOAD_OLD_DENTAKU_TXT(core::ClsTextFile& file);

    // Commands.
    void PutToCard();           // 事例カードへ代入
    void CancelSheet();         // キャンセル
    void ClearCommand();        // クリア
    void PrintSheet(int mode);  // the grid through the print engine: 1 preview, 2 PDF, else the printer
    void PrintCommand();        // 印刷 (asks first)
    void SaveConditionsCommand();
    void LoadConditionsCommand();
    void LoadMasterCommand();   // 読 込
    void EditMasterCommand();   // マスタ編集
    void SaveTemplateCommand();
    void LoadTemplateCommand();
    // Fills Combo1 with the master's structures, keeping the chosen one when it is still there.
    void FillStructureList();
    // MoveNextCell: the Enter key in the grid.
    void MoveNextCell();

    // The sheet's values as they stand (the grid read first).
    const cases::allocation::Sheet& sheet();
    // The case key the sheet holds (set by DATA_GET and DATA_PUT).
    const std::string& caseName() const { return caseName_; }
    double caseNumber() const { return caseNumber_; }

private:
    void buildGrid();
    void buildLayout();
    void formLoad();
    void formActivate();
    void formUnload();
    void cellChanged(int col, int row);
    // The grid into the sheet's values, and the values back onto the grid.
    void capture();
    void render();
    // A sheet read from its database or a record shown, its remark's own lines found again.
    void tookStoredSheet();
    // CalcSheet on the values as they stand (without reading the grid first).
    void recompute();
    void applyRowStates();
    void rowHeights();
    void eraOptions();
    std::vector<std::string> cardFacts() const;  // the card boxes GET_KAN reads, as texts
    std::string lastTemplateFolder() const;

    cases::allocation::Sheet sheet_;
    std::vector<cases::allocation::EraEntry> eras_;
    forms::Form* owner_ = nullptr;
    std::string caseName_;
    double caseNumber_ = 0;
    std::string lastTemplate_;
    std::vector<std::string> tookFromCard_;  // the card's dates and areas at the last GET_KAN
    bool rendering_ = false;
};
