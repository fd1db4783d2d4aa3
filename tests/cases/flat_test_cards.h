// Test forms carrying the control arrays of the flat-kind cards the store fills and reads, with the
// card routines the store calls counted; and a snapshot of every value a form shows, for round trips.
#pragma once

#include <map>
#include <string>

#include "cases/case_state.h"
#include "cases/flat_cards.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

// A text of two characters, different for each control index (0-44) and salt (0-9): it fits every
// text field of the flat files.
inline std::string shortText(int index, int salt) {
    // The table holds 45 entries, three rows of 15, and the modulus in the return line must match
    // that count: with a shorter table an index such as 44 would read past its end.
    static const char* const kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ",
                                       "た", "ち", "つ", "て", "と", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ",
                                       "ま", "み", "む", "め", "も", "や", "ゆ", "よ", "ら", "り", "る", "れ", "ろ", "わ", "を"};
    // Index 46 with salt 13 gives "い3": 46 % 45 picks entry 1, and 13 % 10 leaves one digit, so
    // the text stays two characters long. Indexes 0 and 45 give the same text, and a negative
    // index would fall outside the table.
    return std::string(kana[index % 45]) + std::to_string(salt % 10);
}

// Every value of the form's number and text boxes, options, check boxes and grid cells, by control.
inline std::map<std::string, std::string> flatSnapshot(forms::Form& f) {
    // Keyed by display name in a sorted map, so two snapshots line up control by control and
    // differences come out in a fixed order. Two controls sharing a display name would share one
    // entry, the later one winning.
    std::map<std::string, std::string> out;
    // A control that matches none of the casts below, such as a label or panel, leaves no entry.
    // An empty number box is written as "(空)" and one holding zero as "0.000000", so losing a null
    // shows up. Numbers carry six decimals, and a smaller difference goes unnoticed. Grid cells
    // count from 1 and are keyed row first, although GetText takes the column first: "[2,5]" is
    // row 2, column 5.
    for (forms::Control* c : f.controls()) {
        const std::string id = c->displayName();
        if (auto* t = dynamic_cast<forms::TextBox*>(c)) out[id] = t->text();
        else if (auto* n = dynamic_cast<forms::NumberBox*>(c)) out[id] = n->isNull() ? "(空)" : std::to_string(n->value());
        else if (auto* b = dynamic_cast<forms::CheckBox*>(c)) out[id] = std::to_string(b->value());
        else if (auto* o = dynamic_cast<forms::OptionButton*>(c)) out[id] = o->value() ? "on" : "off";
        else if (auto* g = dynamic_cast<forms::Grid*>(c))
            for (int r = 1; r <= g->MaxRows(); ++r)
                for (int col = 1; col <= g->MaxCols(); ++col)
                    out[id + "[" + std::to_string(r) + "," + std::to_string(col) + "]"] = g->GetText(col, r);
    }
    return out;
}

// The controls whose values differ, for a readable failure.
inline std::string flatDifferences(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
    // Stays empty when the two maps are equal, so the result can also be printed beside a plain
    // equality check. The arrow reads from a to b, which makes the expected snapshot the natural
    // first argument.
    std::string out;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end()) out += k + " missing; ";
        else if (it->second != v) out += k + ": " + v + " -> " + it->second + "; ";
    }
    // The first pass walks a and so can't see a key that b alone holds. This pass reports just
    // those, as the shared keys have been compared already.
    for (const auto& [k, v] : b)
        if (!a.count(k)) out += k + " added; ";
    return out;
}

// One object is both the form that owns the controls and the card interface the store calls. The
// control names and index ranges stand in for the real card's, so a control the store addresses
// must exist here under the same name and index.
class TestDirectMethodCard : public forms::Form, public cases::DirectMethodCard {
public:
    // Each control array registers itself with the form under its name, which works in a member
    // initialiser because the Form base is built before any member. It starts empty, and the
    // constructor adds its indexes.
    forms::ControlArray<forms::TextBox> ImT_S01_1{*this, "ImT_S01_1"};
    forms::ControlArray<forms::NumberBox> ImN_S01_1{*this, "ImN_S01_1"};
    // Both panels are declared before the option buttons that take them as parents. Members are
    // destroyed in reverse order, so the panels outlive their buttons.
    forms::Panel groupA{*this, "fraKubun"};
    forms::Panel groupB{*this, "fraDaikibo"};
    forms::ControlArray<forms::OptionButton> SSOption_S01_1{*this, "SSOption_S01_1"};
    forms::ControlArray<forms::CheckBox> SSCheck_S01_1{*this, "SSCheck_S01_1"};
    forms::ControlArray<forms::TextBox> ImT_S01_2{*this, "ImT_S01_2"};
    forms::ControlArray<forms::NumberBox> ImN_S01_2{*this, "ImN_S01_2"};
    forms::ControlArray<forms::CheckBox> SSCheck_S01_2{*this, "SSCheck_S01_2"};
    forms::Grid vaSpread_S01_3{*this, "vaSpread_S01_3"};
    forms::ControlArray<forms::TextBox> ImT_S01_3{*this, "ImT_S01_3"};
    forms::ControlArray<forms::NumberBox> ImN_S01_3{*this, "ImN_S01_3"};
    forms::ControlArray<forms::NumberBox> ImN_S01_4{*this, "ImN_S01_4"};
    forms::ControlArray<forms::TextBox> ImT_S01_5{*this, "ImT_S01_5"};
    forms::ControlArray<forms::NumberBox> ImN_S01_5{*this, "ImN_S01_5"};
    forms::ControlArray<forms::TextBox> ImT_S01_6{*this, "ImT_S01_6"};
    forms::ControlArray<forms::NumberBox> ImN_S01_6{*this, "ImN_S01_6"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::Label Label5{*this, "Label5"};
    forms::Label Label_KYouseki_S01_1{*this, "Label_KYouseki_S01_1"};
    forms::Label Kijunkai_S01_3{*this, "Kijunkai_S01_3"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::Panel PanelJituChin_S01_2{*this, "PanelJituChin_S01_2"};
    forms::ControlArray<forms::Panel> SSPanel1_S01_3{*this, "SSPanel1_S01_3"};
    forms::ControlArray<forms::Panel> MsgPanel_S01_1{*this, "MsgPanel_S01_1"};

    TestDirectMethodCard() : Form("Qv_SO_S01", "収益還元マスタ（直接法）") {
        // addRange includes both ends: 0 to 17 makes 18 boxes.
        ImT_S01_1.addRange(0, 17);
        ImN_S01_1.addRange(0, 22);
        // 0-2 the land-right class, 3-4 the district class: two groups.
        for (int i = 0; i <= 4; ++i) SSOption_S01_1.add(i).setParent(i < 3 ? &groupA : &groupB);
        SSCheck_S01_1.addRange(0, 1);
        ImT_S01_2.addRange(0, 5);
        ImN_S01_2.addRange(0, 54);
        SSCheck_S01_2.addRange(0, 2);
        vaSpread_S01_3.setMaxCols(15);
        vaSpread_S01_3.setMaxRows(8);
        // Columns 1 and 8 are check boxes and the other 13 are edit cells, in each of the 8 rows.
        // The loop bounds repeat the grid size set just above, so the two must change together.
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 15; ++c)
                vaSpread_S01_3.setCellProp(c, r, forms::CellProp::CellType,
                                           long(c == 1 || c == 8   ? forms::CellTypeCheckBox
                                                : c == 2 || c == 5 ? forms::CellTypeEdit
                                                                   : forms::CellTypeEdit));
        ImT_S01_3.addRange(0, 2);
        ImN_S01_3.addRange(0, 31);
        ImN_S01_4.addRange(0, 22);
        ImT_S01_5.addRange(0, 2);
        ImN_S01_5.addRange(0, 30);
        // A range from 0 to 0 makes an array with one element, still addressed by index 0 like the
        // larger arrays.
        ImT_S01_6.addRange(0, 0);
        ImN_S01_6.addRange(0, 27);
        ImText2.addRange(0, 0);
        SSPanel1_S01_3.add(0);
        // The indexes may have gaps: 0 and 3 don't exist in this array.
        for (int i : {1, 2, 4}) MsgPanel_S01_1.add(i);
    }
    forms::Form& cardForm() override { return *this; }
    void SetChokusetsuhouLayout() override { ++layouts; }
    // Does no arithmetic, so the values a load puts into the boxes stay as loaded and can be
    // compared. The flag latches: once one calculation has run during loading, later ones outside
    // it don't clear it.
    void CalcChokusetsuhou() override {
        ++calculations;
        calculatedWhileLoading = calculatedWhileLoading || isLoading();
    }
    // The counters run for the card's whole life and nothing here resets them, so a test compares
    // totals or takes a difference.
    int layouts = 0;
    int calculations = 0;
    bool calculatedWhileLoading = false;
};

// The regional extra items SO_SFKK of the rental card.
class TestExtraItems : public forms::Form {
public:
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::CheckBox> SSCheck1{*this, "SSCheck1"};
    TestExtraItems() : Form("SO_SFKK", "埼玉SFKK") {
        SSOption1.addRange(0, 1);
        // Just indexes 0 and 6 are made, and for the number boxes 0 and 21. Nothing fills the gap
        // between them.
        ImText1.add(0);
        ImText1.add(6);
        ImNumber1.add(0);
        ImNumber1.add(21);
        SSCheck1.add(0);
    }
};

// The drawing pane the rental and development cards share with the transaction cards.
#define FLAT_TEST_DRAWING_PANE                                          \
    forms::Label J_Map1{*this, "J_Map1"};                               \
    forms::Label J_Map2{*this, "J_Map2"};                               \
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};              \
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};      \
    forms::Picture picDummy{*this, "picDummy"};

// Two forms work together here: the card itself and its extra items form, which the card owns and
// hands to the store through extraItemsForm.
class TestRentalCard : public forms::Form, public cases::RentalCard {
public:
    forms::ControlArray<forms::TextBox> ImT_S05_1{*this, "ImT_S05_1"};
    forms::ControlArray<forms::NumberBox> ImN_S05_1{*this, "ImN_S05_1"};
    forms::ControlArray<forms::TextBox> ImT_S05_2{*this, "ImT_S05_2"};
    forms::ControlArray<forms::NumberBox> ImN_S05_2{*this, "ImN_S05_2"};
    forms::ControlArray<forms::NumberBox> ImN_S05_3{*this, "ImN_S05_3"};
    forms::ControlArray<forms::OptionButton> SSOption_S05_1{*this, "SSOption_S05_1"};
    forms::Label LabelTop{*this, "LabelTop"};
    // Expands to five members of this class. The macro leaves the Pic and SSPanel1 arrays empty,
    // so the constructor has to add their indexes 0 and 1.
    FLAT_TEST_DRAWING_PANE

    TestRentalCard() : Form("Qv_SO_S05", "収益事例マスタ（賃貸事例カード）") {
        ImT_S05_1.addRange(0, 36);
        ImN_S05_1.addRange(0, 32);
        ImT_S05_2.addRange(0, 20);
        ImN_S05_2.addRange(0, 24);
        ImN_S05_3.addRange(0, 5);
        // The options start at index 2, and no parent is set for them, so all three sit directly
        // on the form.
        SSOption_S05_1.addRange(2, 4);
        Pic.addRange(0, 1);
        SSPanel1.addRange(0, 1);
        // The extra form is loaded along with the card rather than in the constructor. Capturing
        // this is sound because the extra form is a member and lives exactly as long as the card
        // does.
        onLoad = [this] { extra.Load(); };
    }
    forms::Form& cardForm() override { return *this; }
    forms::Form& extraItemsForm() override { return extra; }
    void CalcS05Card() override { ++calculations; }
    // Calls made while the shared loading flag is set are not counted, so landKindChecks shows the
    // checks made outside a load. A flag left set by an earlier step would keep the count at 0.
    void CheckTotiShubetu() override {
        if (!cases::caseState().CardLoadingS05) ++landKindChecks;
    }
    TestExtraItems extra;
    int calculations = 0;
    int landKindChecks = 0;
};

class TestDevelopmentCard : public forms::Form, public cases::DevelopmentCard {
public:
    forms::ControlArray<forms::TextBox> ImT_Z01_1{*this, "ImT_Z01_1"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_1{*this, "ImN_Z01_1"};
    forms::Panel fraKubun{*this, "fraKubun"};
    forms::Panel fraKoukai{*this, "fraKoukai"};
    forms::ControlArray<forms::OptionButton> SSOption_Z01_1{*this, "SSOption_Z01_1"};
    forms::ControlArray<forms::TextBox> ImT_Z01_2{*this, "ImT_Z01_2"};
    // A single check box, not an array, so it is reached without an index.
    forms::CheckBox SSCheck_Z01_2{*this, "SSCheck_Z01_2"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_2{*this, "ImN_Z01_2"};
    forms::ControlArray<forms::TextBox> ImT_Z01_3{*this, "ImT_Z01_3"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_3{*this, "ImN_Z01_3"};
    forms::ControlArray<forms::Grid> vaSpread_Z01_4{*this, "vaSpread_Z01_4"};
    forms::ControlArray<forms::TextBox> ImT_Z01_4{*this, "ImT_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_4{*this, "ImN_Z01_4"};
    forms::ControlArray<forms::NumberBox> ImN_Z01_5{*this, "ImN_Z01_5"};
    forms::Label LabelTop{*this, "LabelTop"};
    forms::Label Label_KYouseki_Z01_3{*this, "Label_KYouseki_Z01_3"};
    FLAT_TEST_DRAWING_PANE

    static constexpr int kGridRows[3] = {14, 13, 9};

    TestDevelopmentCard() : Form("Qv_SO_Z01", "造成事例マスタ") {
        ImT_Z01_1.addRange(0, 31);
        ImN_Z01_1.addRange(0, 45);
        // Options 2 and 3 go under fraKoukai, 4 and 5 under fraKubun, so each pair has its own
        // parent. Indexes 0 and 1 are not made.
        for (int i = 2; i <= 5; ++i) SSOption_Z01_1.add(i).setParent(i < 4 ? &fraKoukai : &fraKubun);
        ImT_Z01_2.addRange(0, 25);
        ImN_Z01_2.addRange(0, 8);
        ImT_Z01_3.addRange(0, 24);
        ImN_Z01_3.addRange(0, 16);
        // The three grids share 3 columns but have 14, 13 and 9 rows. A snapshot therefore holds
        // 36 rows, or 108 cells, for them.
        for (int g = 0; g < 3; ++g) {
            auto& grid = vaSpread_Z01_4.add(g);
            grid.setMaxCols(3);
            grid.setMaxRows(kGridRows[g]);
        }
        ImT_Z01_4.addRange(0, 5);
        ImN_Z01_4.addRange(0, 15);
        ImN_Z01_5.addRange(0, 16);
        Pic.addRange(0, 1);
        SSPanel1.addRange(0, 1);
    }
    forms::Form& cardForm() override { return *this; }
    void CalcZouseiCost() override { ++calculations; }
    // The same guard as on the rental card, with this card's own loading flag.
    void CheckTotiShubetu() override {
        if (!cases::caseState().CardLoadingZ01) ++landKindChecks;
    }
    int calculations = 0;
    int landKindChecks = 0;
};
