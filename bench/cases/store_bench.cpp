// The case store: a hidden general transaction card filled per case, SaveT01 (one transaction: the
// summary row and every control through the generic transfer), LoadT01 back onto the card, and the
// card's next-case step (StepCardCase, then LoadT01). Only the store's calls are timed.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench_common.h"
#include "cases/case_kinds.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"

namespace bench {

namespace {

// The form name and index ranges match the SO_T01_2 rows of the raw writer: numbers 2 to 91 and
// texts 2 to 57. Changing a range on one side only makes the checksums differ.
struct Supplement : forms::Form {
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    Supplement() : Form("SO_T01_2") {
        ImT1.addRange(0, 1);
        ImN1.addRange(0, 1);
        for (int i = 2; i <= 91; ++i) ImNumber1.add(i).setFormat("#########0.00");
        for (int i = 2; i <= 57; ++i) ImText1.add(i).setMaxLength(100);
    }
};

// Both a form and the card interface of the store, which gets at the two forms through cardForm
// and supplementForm. The index ranges mirror the SO_T01_1 rows written by Writer::save.
struct Card : forms::Form, cases::TransactionCard {
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    Supplement supplement;

    explicit Card(const Workload& w) : Form("SO_T01_1") {
        ImT1.addRange(0, 1);
        ImN1.addRange(0, 1);
        for (int i = 0; i <= 97; ++i) ImNumber1.add(i).setFormat("#########0.00");
        // The limit of 400 also serves as a marker: fill gives a memo text to any box that allows
        // more than 100 characters.
        for (int i = 2; i <= 104; ++i) ImText1.add(i).setMaxLength(i == 50 || i == 60 ? 400 : 100);
        SSCheck1.add(0).setThreeD(true);
        Check1.add(0);
        Option1.addRange(0, 2);
        auto& g = vaSpread1.add(0);
        g.setMaxCols(w.gridCols);
        g.setMaxRows(w.gridRows);
        for (int r = 1; r <= w.gridRows; ++r)
            for (int c = 1; c <= w.gridCols; ++c) {
                const long type = c == 1 ? forms::CellTypeEdit
                                  : c == 9 ? forms::CellTypeCheckBox
                                  : c == 10 ? forms::CellTypeNumber
                                            : forms::CellTypeFloat;
                // The column comes before the row in the grid calls, and both count from 1: (9, 3)
                // is the check box in the third row.
                g.setCellProp(c, r, forms::CellProp::CellType, type);
                g.setCellProp(c, r, forms::CellProp::FloatDecimalPlaces, 2L);
            }
        // Loading the card loads the supplement with it. The lambda keeps a pointer to this
        // object, so a Card must not be copied or moved.
        onLoad = [this] { supplement.Load(); };
    }
    forms::Form& cardForm() override { return *this; }
    forms::Form* supplementForm() override { return &supplement; }
    // These hooks do nothing, so recalculation leaves the filled values alone and no allocation
    // sheet adds work to a save or load.
    void recalculate() override {}
    void loadAllocationSheet(const std::string&) override {}
    void saveAllocationSheet(const std::string&, double) override {}
    void clearAllocationSheet() override {}

    // Puts case c on the one card that all cases share, overwriting the case before. The values
    // come from the same functions with the same arguments as in the raw writer.
    void fill(int c, const Workload& w) {
        ImT1[0].setText("事例");
        ImN1[0].setValue(c + 1);
        for (int i : ImNumber1.indexes()) ImNumber1[i].setValue(numberValue(c, i));
        for (int i : ImText1.indexes())
            ImText1[i].setText(ImText1[i].maxLength() > 100 ? memoValue(c, i) : textValue(c, i));
        SSCheck1[0].setValue(c % 2);
        // Only the chosen option is set; clearing the one from the case before is left to the
        // option buttons. Case 4 selects option 1.
        Option1[c % 3].setValue(true);
        // Cells are set as text, numbers included: row 1, column 2 of case 0 is 12.5 and goes in
        // as "12.500000".
        auto& g = vaSpread1[0];
        for (int r = 1; r <= w.gridRows; ++r)
            for (int col = 1; col <= w.gridCols; ++col)
                g.SetText(col, r, col == 1 ? cellText(c, r, col) : std::to_string(cellNumber(c, r, col)));
        for (int i : supplement.ImNumber1.indexes()) supplement.ImNumber1[i].setValue(numberValue(c, 1000 + i));
        for (int i : supplement.ImText1.indexes()) supplement.ImText1[i].setText(textValue(c, 1000 + i));
    }

    // What the loaded case holds, summed as the raw reader sums its rows.
    double sum(const Workload& w) {
        // The numbers are multiples of 0.25, which a double adds exactly at this size. The total
        // therefore does not depend on the order of adding, and main can compare it with the raw
        // one using !=.
        double s = 0;
        for (int i : ImNumber1.indexes()) s += ImNumber1[i].value();
        for (int i : ImText1.indexes()) s += ImText1[i].text().size();
        s += SSCheck1[0].value();
        for (int i = 0; i <= 2; ++i) s += Option1[i].value() ? 1 : 0;
        // An empty cell counts as 0, because std::stod throws on an empty string.
        auto& g = vaSpread1[0];
        for (int r = 1; r <= w.gridRows; ++r)
            for (int col = 1; col <= w.gridCols; ++col)
                s += col == 1 ? g.GetText(col, r).size() : (g.GetText(col, r).empty() ? 0 : std::stod(g.GetText(col, r)));
        for (int i : supplement.ImNumber1.indexes()) s += supplement.ImNumber1[i].value();
        for (int i : supplement.ImText1.indexes()) s += supplement.ImText1[i].text().size();
        return s;
    }
};

}  // namespace

Timing runStore(const std::string& folder, const Workload& w) {
    forms::HeadlessUi ui;
    // SaveT01 and LoadT01 are given neither a folder nor a card, so the root folder, the file
    // number and the loaded card have to be in place before the first save.
    core::folders().ValuationRootFolder = folder;
    core::openFile().CurrentFileNumber = 1;
    std::filesystem::create_directories(std::filesystem::path(folder) / "0001");
    Card& card = ui.load<Card>(w);
    Timing t;
    for (int c = 0; c < w.cases; ++c) {
        card.fill(c, w);
        // Started after fill, so filling the controls is not counted; the seconds add up case by
        // case.
        Stopwatch sw;
        if (Sou_jirei::SaveT01("事例", c + 1) != cases::SaveResult::Saved) throw std::runtime_error("not saved");
        t.saveSeconds += sw.seconds();
        t.saveCpu += sw.cpuSeconds();
    }
    for (int c = 0; c < w.cases; ++c) {
        // Both readings are taken before the check and the sum, which keeps them out of the load
        // time.
        Stopwatch sw;
        Sou_jirei::LoadT01("事例", c + 1, "", false);
        t.loadSeconds += sw.seconds();
        t.loadCpu += sw.cpuSeconds();
        // After the save loop the card still shows the last case, so with more than one case a
        // load that left the card unchanged would be caught here at once.
        if (card.ImN1[0].value() != c + 1) throw std::runtime_error("case not loaded");
        t.checksum += card.sum(w);
    }
    // These are variables because StepCardCase moves them on to the next case, which LoadT01 then
    // loads. Case 1 is loaded first, so the card and the key agree when stepping starts.
    std::string name = "事例";
    double number = 1;
    Sou_jirei::LoadT01(name, number, "", false);
    {
        Stopwatch sw;
        for (int c = 1; c < w.cases; ++c) {
            Sou_jirei::StepCardCase(card, name, number, "Load_Next");
            Sou_jirei::LoadT01(name, number, "", false);
        }
        t.stepSeconds = sw.seconds();
        t.stepCpu = sw.cpuSeconds();
    }
    // Starting at 1, cases - 1 steps must end on the last number: 999 steps reach 1000. A single
    // case takes no step and passes.
    if (number != w.cases) throw std::runtime_error("steps did not reach the last case");
    return t;
}

}  // namespace bench
