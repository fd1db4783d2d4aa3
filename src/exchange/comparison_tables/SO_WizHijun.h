// SO_WizHijun (比準表・要因項目データ授受ウィザード of one kind): the table editors' "データ授受". The
// comparison-table editor opens it with mode 0, the factor-format editor with mode 3; it copies the
// entries ticked in its list between the open valuation file and the base master or another
// valuation file. Panels: 0 data kinds (fixed), 1 processing, 2 the list with its filters, 3 ready;
// it opens on panel 1. When it closes, the editor that opened it holds the last entry copied.
#pragma once

#include "exchange/comparison_tables/hijun_exchange.h"

namespace exchange::comparison {

class SO_WizHijun : public HijunExchange {
public:
    SO_WizHijun();
    ~SO_WizHijun() override;

    void Disp(forms::Form* caller, int mode);
    void Prepare(forms::Form* caller, int mode);
    bool ValidateStep(int panel) { return ValidateOwnStep(panel); }
    void ResolveFolders() override;
    void RunExchange() override;
    void chooseOption(int index);
    // "全表示" and "抽出　".
    void ShowAll();
    void Extract();

protected:
    std::vector<std::string> dropDownItems(int box) override;
    void takeDropDownItem(int box, const std::string& item) override;
    void enterStep(int n) override;
    // Another valuation file that a later version wrote is not listed: the source step stays.
    bool checkLeave(int n) override;
    bool checkStep(int n) override;
    void runJob() override;

private:
    void listWith(const ListCondition& condition);
    void handLastEntryToEditor();
    void closing();

    forms::Form* caller_ = nullptr;
    // The destination and key of the last entry copied.
    std::string lastPath_;
    std::vector<std::string> lastKey_;
};

}  // namespace exchange::comparison
