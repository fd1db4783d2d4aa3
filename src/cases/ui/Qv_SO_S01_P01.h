// Qv_SO_S01_P01 (【印刷】 収益事例カード（直接法）印刷): prints direct-method income cases as their use
// page and cost pages — the case on the card (card run) or the ticked rows of a case list (list run,
// each case loaded into a hidden card of its own) — to the printer, the preview or a PDF file, the
// whole sequence once per copy.
//
//   cases::ui::ShowDirectMethodCardPrint(card);        // the card's "ID_印刷"
//   cases::ui::ShowDirectMethodListCardPrint(list);    // a case list form with its grid "vaSpread1"
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

class Qv_SO_S01;
namespace report {
class Page;
}

namespace cases::ui {

class Qv_SO_S01_P01 : public forms::Form {
public:
    forms::Toolbar menu01_01{*this, "menu01_01"};  // "ファイル(&F)": (1) 印刷設定, (3) 終了
    forms::Label Label2{*this, "Label2"};
    forms::Label Label1{*this, "Label1"};
    forms::CheckBox Check1{*this, "Check1"};
    forms::Frame Frame1{*this, "Frame1"};  // [H25様式]  最有効使用の判定～
    forms::Frame Frame2{*this, "Frame2"};  // [H25様式]  総費用算出内訳～
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};
    forms::NumberBox ImNumber1{*this, "ImNumber1"};
    forms::CheckBox SSCheck5{*this, "SSCheck5"};
    forms::CheckBox SSCheck2{*this, "SSCheck2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};

    Qv_SO_S01_P01();
    ~Qv_SO_S01_P01() override;

    // 0 printer, 1 preview, 2 PDF file.
    int PrintMode = 0;

    void PRN_MAIN2(int duplex);  // card run: the case on the card
    void PRN_MAIN(int duplex);   // list run: the ticked rows of the caller's grid "vaSpread1"
    void PRN_01_1(int duplex);   // the use page of the case on the card in hand
    void PRN_01_2(const std::string& landKind, int duplex);  // a cost page, "更地" or "借地権"
    // The report print option "賃貸・造成事例番号の印刷": "0" 管理番号, "1" 事例番号, "2" 空欄.
    std::string Option4Value() const;

    // The form that was active at load; set before Load it takes the place of the active one.
    forms::Form* callerForm() const { return caller_; }
    void setCallerForm(forms::Form* caller) { caller_ = caller; }
    int pagesPrinted() const { return pages_; }
    // The template items the pages of this dialog wrote or reached, for checking templates against the printer.
    const std::set<std::string>& itemsWritten() const { return written_; }

private:
    void formLoad();
    void formUnload();
    void commandClick(int index);
    void pagesOfOneCase(const std::string& landKind, int duplex);
    void openPage(std::unique_ptr<report::Page>& page, const std::string& templateName, int duplex);
    void stampSecret(std::unique_ptr<report::Page>& page);
    Qv_SO_S01& card();

    forms::Form* caller_ = nullptr;
    Qv_SO_S01* runCard_ = nullptr;
    int large_ = 0;
    int pages_ = 0;
    std::set<std::string> written_;
};

// The card's "ID_印刷": the print dialog for the case on the card.
void ShowDirectMethodCardPrint(Qv_SO_S01& card);
// The case list's "ID_カード印刷" for direct-method cases: column 1 the tick, 2 管理名, 3 管理番号,
// 5 the land kind ("更地等", "借地権等", "更地＋借地権等").
void ShowDirectMethodListCardPrint(forms::Form& listForm);

// The land kind the card's options give: "更地等", "借地権等", "更地＋借地権等" or "" (none chosen).
std::string DirectMethodLandKind(Qv_SO_S01& card);

}  // namespace cases::ui
