// The statement of grounds for the highest standard residential lands of a tax office (SO_OPT_12):
// one land a page, any number of pages; the opinion price with the half-year and annual variation
// rates, the expected sale price and leasehold ratio, the price derived from a published price
// (time adjustment, standardisation, regional comparison, each combined from its breakdown by the
// file's combination rule), and three texts of grounds. Its two other layouts, the old one
// (SO_OPT_05) and the regional one (SO_OPT_09, styles 資８－３ / 資９－４), are one-page documents of
// their own that open over it and show it again when they close.
#pragma once

#include <memory>
#include <string>

#include "opinion/document_pages.h"

namespace core {
class clsFocus;
}

namespace opinion {

// The date of a statement: era, then year, month and day each right-aligned in two characters and
// followed by 年, 月, 日; "" without an era. `gannen`: year 1 written 元.
std::string StatementDate(const std::string& era, double year, double month, double day, bool gannen);

class SO_OPT_12 : public PagedDocument {
public:
    SO_OPT_12();
    ~SO_OPT_12() override;

    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::Label lblYoso{*this, "lblYoso"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};

    void DISP_INIT();
    void GET_SO_01();
    void DATA_CLA(int flag = 0) override;
    // Combines ImNumber1(first) ... ImNumber1(last), leaving out skipFirst ... skipLast, by mode
    // "和", "積整" or "積小": figures taken as rates (5.0 = +5 %) or, _Hendo, as percentages (105).
    double KEISAN_SO_OPT_12(const std::string& mode, int first, int last, int skipFirst, int skipLast) const;
    double KEISAN_SO_OPT_12_Hendo(const std::string& mode, int first, int last, int skipFirst, int skipLast) const;
    void KEISAN();
    std::string FormatEraDate(const std::string& era, double year, double month, double day) const {
        return StatementDate(era, year, month, day, true);
    }
    std::string FormatDateText(const std::string& era, double year, double month, double day) const {
        return FormatEraDate(era, year, month, day);
    }
    void pr_fmListBox_ListEnter(const std::string& text) override;
    void PrintGroundsStatement(int mode) { PrintDocument(mode); }
    void NewPage() { AddPage(); }
    void LoadPageCount() { ReadPageCount(); }
    void SetPageCount(int n) { PageCount(n); }

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
    void setDefaults() override;
    void afterLoad() override { KEISAN(); }
    void firstActivation() override;
    bool documentCommand(const std::string& id) override;

private:
    void openLayout(const char* window);
    std::unique_ptr<core::clsFocus> focus_;
};

// The regional layout (福岡書式).
class SO_OPT_09 : public TaxOfficeDocument {
public:
    SO_OPT_09();
    ~SO_OPT_09() override;
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    std::string FormatEraDate(const std::string& era, double year, double month, double day) const {
        return StatementDate(era, year, month, day, false);
    }
    std::string FormatDateText(const std::string& era, double year, double month, double day) const {
        return FormatEraDate(era, year, month, day);
    }
    void pr_fmListBox_ListEnter(const std::string& text) override;
    void PrintStatement(int mode) { PrintDocument(mode); }

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
    void setDefaults() override;
    void beforeUnload() override;
    void handOver() override;
    bool documentCommand(const std::string& id) override;

private:
    std::unique_ptr<core::clsFocus> focus_;
};

// The old layout (旧書式).
class SO_OPT_05 : public TaxOfficeDocument {
public:
    SO_OPT_05();
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    void pr_fmListBox_ListEnter(const std::string& text) override;
    void PrintStatement(int mode) { PrintDocument(mode); }

protected:
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;
    void handOver() override;
    bool documentCommand(const std::string& id) override;
};

}  // namespace opinion
