// Qv_SO_Z01_P01 (【印刷】 造成事例カード印刷): the print dialog of the development case card. Up to three
// pages per case (the card page, the second page "付帯費用の内訳～", the location map), each in the
// text or the circled-choice layout, to the printer, the preview or a PDF file, in any number of copies;
// for the case on the card (PRN_MAIN2) or for the ticked rows of a case list grid (PRN_MAIN), which
// are loaded one by one into a hidden card of a cases::CardRun. CreatePDF writes the card's case to a
// file without asking anything.
//
//   Qv_SO_Z01_P01 dialog;  dialog.Load();  dialog.Show(true);   // from the card's "ID_印刷"
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class Qv_SO_Z01;
namespace report {
class Page;
}

class Qv_SO_Z01_P01 : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::Label Label1{*this, "Label1"};
    forms::Frame fraCard{*this, "fraCard"};
    forms::Frame fraSecond{*this, "fraSecond"};
    forms::Frame fraMap{*this, "fraMap"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::OptionButton> SSOption2{*this, "SSOption2"};
    forms::ControlArray<forms::OptionButton> SSOption3{*this, "SSOption3"};
    forms::CheckBox SSCheck1{*this, "SSCheck1"};
    forms::CheckBox SSCheck2{*this, "SSCheck2"};
    forms::CheckBox SSCheck3{*this, "SSCheck3"};
    forms::CheckBox SSCheck4{*this, "SSCheck4"};
    forms::CheckBox SSCheck5{*this, "SSCheck5"};
    forms::CheckBox SSCheck8{*this, "SSCheck8"};
    forms::CheckBox SSCheck9{*this, "SSCheck9"};
    forms::CheckBox SSCheck10{*this, "SSCheck10"};
    forms::CheckBox SSCheck11{*this, "SSCheck11"};
    forms::CheckBox SSCheck12{*this, "SSCheck12"};
    forms::CheckBox SSCheck13{*this, "SSCheck13"};
    forms::CheckBox SSCheck16{*this, "SSCheck16"};
    forms::CheckBox SSCheck17{*this, "SSCheck17"};
    forms::CheckBox SSCheck20{*this, "SSCheck20"};
    forms::NumberBox imNumber1{*this, "imNumber1"};
    forms::ControlArray<forms::NumberBox> imNumber2{*this, "imNumber2"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 印刷開始, 1 キャンセル, 2 プレビュー, 3 PDF出力
    forms::Toolbar menu01_01{*this, "menu01_01"};  // "ファイル(&F)": (1) 印刷設定, (3) 終了
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    Qv_SO_Z01_P01();
    ~Qv_SO_Z01_P01() override;

    // PrintMode: 0 printer, 1 preview, 2 PDF. The job's page counter (PrintPageCounter) is
    // MduPrint_V7::printGlobals().PrintPageCount; SkipCardSaveOnLoad is the store's NoSaveBeforeLoadZ01.
    int PrintMode = 0;
    bool SilentPdf = false;

    // The case list grid the list run prints from (column 1 the print tick, 2 管理名, 3 管理番号).
    void setCaseList(forms::Form* listForm, forms::Grid* grid);

    void PRN_MAIN2(bool duplex);
    void PRN_MAIN(bool duplex);
    bool CreatePDF(const std::string& path);

    // The page procedures, filled from the development card.
    void PRN_01_1(bool duplex);
    void PRN_01_2(bool duplex);
    void PRN_01_3(bool duplex);
    void PRN_01_4(bool duplex);
    void PRN_01_5(bool duplex);
    void PRN_01_4_Cla(std::unique_ptr<report::Page>& page);
    void PRN_01_5_Cla(std::unique_ptr<report::Page>& page);

    // The print command of CSCmdBtn1(index), 0 printer, 2 preview, 3 PDF.
    void PrintCommand(int index);
    // Pages ended by this dialog's runs, and every item name its pages set or showed (tests read them).
    int pagesPrinted() const { return pages_; }
    const std::set<std::string>& itemsWritten() const { return written_; }

private:
    void formLoad();
    void formUnload();
    void printCase(bool duplex);
    Qv_SO_Z01& card();
    std::unique_ptr<report::Page> openPage(const char* templateFile, bool duplex);
    void endPage(std::unique_ptr<report::Page>& page);
    void endJob(int copies);

    forms::Form* callerForm_ = nullptr;
    std::string callerName_;
    forms::Grid* listGrid_ = nullptr;
    Qv_SO_Z01* runCard_ = nullptr;
    int pages_ = 0;
    std::set<std::string> written_;
};
