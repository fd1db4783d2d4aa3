// Qv_SO_S05_P01 (【印刷】 収益事例カード（賃貸事例）  印刷): which pages of the rental case card are
// printed and how, and the driver that prints them for the case on the card screen (single run), for
// the ticked rows of a case list (list run), or into a PDF file without a question (CreatePDF, the
// backup writer). The pages are filled from the card screen Qv_SO_S05, which a list run uses as its
// buffer case after case; afterwards the card shows its own case again.
//
//   Qv_SO_S05_P01 dlg;                 // from the card: ID_印刷
//   dlg.Load(); dlg.Show(true);        // the caller form is the active one at Load
//   dlg.Load(); dlg.CreatePDF(path); dlg.Unload();   // backup: one file per loaded case
//
// Pages: the card in the circled layout (PRN_01_4) or the text layout (PRN_01_1), the own format
// (PRN_01_3) and the location map in the current (PRN_01_5) or the older form (PRN_01_2), each on its
// own A4 page, or a card and the map side by side on one sheet of B4, A3 or A4.
#pragma once

#include <memory>
#include <string>

#include "cases/case_state.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace report {
class Page;
}
namespace forms {
class Grid;
}

namespace cases::ui {

class Qv_SO_S05;

// The card's その他特記事項 and 備考 take what the least of the sheets that print them holds whole.
void LimitRentalMemosToTheirPrint(forms::TextBox& notes, forms::TextBox& remarks);

class Qv_SO_S05_P01 : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::Frame Frame1{*this, "Frame1"};  // [H23様式]  賃貸事例
    forms::Frame Frame2{*this, "Frame2"};  // [H23様式]  事例位置図
    forms::Frame Frame3{*this, "Frame3"};  // [H23様式]  賃貸事例（オリジナル）
    forms::Frame Frame4{*this, "Frame4"};  // 用紙
    forms::Frame Frame5{*this, "Frame5"};  // options
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::OptionButton> SSOption3{*this, "SSOption3"};
    forms::ControlArray<forms::OptionButton> SSOptPaperSize{*this, "SSOptPaperSize"};
    forms::CheckBox SSCheck1{*this, "SSCheck1"}, SSCheck2{*this, "SSCheck2"}, SSCheck3{*this, "SSCheck3"},
        SSCheck4{*this, "SSCheck4"}, SSCheck5{*this, "SSCheck5"}, SSCheck6{*this, "SSCheck6"},
        SSCheck7{*this, "SSCheck7"}, SSCheck8{*this, "SSCheck8"}, SSCheck9{*this, "SSCheck9"},
        SSCheck10{*this, "SSCheck10"}, SSCheck11{*this, "SSCheck11"}, SSCheck12{*this, "SSCheck12"},
        SSCheck13{*this, "SSCheck13"}, SSCheck14{*this, "SSCheck14"}, SSCheck17{*this, "SSCheck17"},
        SSCheck20{*this, "SSCheck20"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> imNumber2{*this, "imNumber2"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力

    Qv_SO_S05_P01();
    ~Qv_SO_S05_P01() override;

    // 0 printer, 1 preview, 2 PDF file.
    int PrintMode = 0;
    bool SilentPdf = false;

    // Prints the case on the card screen into the file, asking nothing; false (nothing printed) for
    // an empty path or when nothing could be printed.
    bool CreatePDF(const std::string& path);
    // The combined papers only when the map and exactly one card style are printed.
    void UpdatePaperSizeChoices();
    void PRN_MAIN2(bool duplex);  // single run: the case on the card
    void PRN_MAIN(bool duplex);   // list run: the ticked rows of the caller's grid "vaSpread1"

    // Page printers: page empty -> open, fill and end their own A4 page; given -> fill it only.
    void PRN_01_1(bool duplex, bool firstPage, std::unique_ptr<report::Page>& page);
    void PRN_01_3(bool duplex, bool firstPage, std::unique_ptr<report::Page>& page);
    void PRN_01_4(bool duplex, bool firstPage, std::unique_ptr<report::Page>& page);
    void PRN_01_5(bool duplex, bool firstPage, std::unique_ptr<report::Page>& page);  // map, current form
    void PRN_01_2(bool duplex, bool firstPage, std::unique_ptr<report::Page>& page);  // map, 旧様式(H23公示)
    // Hides every choice circle of the circled layout.
    void PRN_01_4_Cla(std::unique_ptr<report::Page>& page);

    // The form that was active at load; set before Load it takes the place of the active one.
    forms::Form* callerForm() const { return caller_; }
    void setCallerForm(forms::Form* caller) { caller_ = caller; }
    // The number of pages the last run printed.
    int pagesPrinted() const { return pages_; }

private:
    void formLoad();
    void formUnload();
    void restoreOptions();
    void saveOptions();
    void commandClick(int index);
    void pagesOfOneCase(bool duplex, bool& firstPage);
    void mapPage(bool duplex, std::unique_ptr<report::Page>& page, bool current);
    void drawCorrections(std::unique_ptr<report::Page>& page, long offset);
    void putCardHeader(std::unique_ptr<report::Page>& page);
    Qv_SO_S05& card();
    forms::CheckBox* check(int n);

    forms::Form* caller_ = nullptr;
    int pages_ = 0;
};

// The card screen used as the buffer of a list run: load() puts a case on it without saving what it
// held; at the end the card shows its own case again (or is left empty when it was not shown).
class RentalCardBuffer {
public:
    explicit RentalCardBuffer(Qv_SO_S05& card);
    ~RentalCardBuffer();
    RentalCardBuffer(const RentalCardBuffer&) = delete;
    RentalCardBuffer& operator=(const RentalCardBuffer&) = delete;
    void load(const std::string& name, double number);

private:
    Qv_SO_S05& card_;
    bool wasShown_;
    std::string ownName_;
    double ownNumber_;
    cases::CaseKey ownKey_;
    bool used_ = false;
};

// The card screen's "ID_印刷": the print dialog for the case on the card.
void ShowRentalCardPrint(Qv_SO_S05& card);
// The list print of the case list (賃貸): the dialog for the ticked rows of the list form's grid
// "vaSpread1" (column 1 the tick, 2 管理名, 3 管理番号).
void ShowRentalListCardPrint(forms::Form& listForm);
// The development cases' list print: the card dialog for the ticked rows of the list form's vaSpread1.
void ShowDevelopmentListCardPrint(forms::Form& listForm);
// Installs the case list's "カード印刷" of the direct-method, rental and development kinds.
void RegisterListCardPrints();

}  // namespace cases::ui
