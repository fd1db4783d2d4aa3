// SO_T01_2 and SO_T02_2 (取引事例カード(借地権)（付表）): the leasehold supplement of a transaction
// card, the facts of a leasehold, the land under a lease or a land-and-building deal and the
// lease-condition standardisation whose total becomes the card's standardisation factor. The two
// screens are twins built from one class: the owning card (SO_T01_1 or SO_T02_1, given with
// SetOwnerForm or found by name) loads it hidden, shows it while the card is disabled, and the
// case store clears, fills and saves its boxes with the case under the screen's own name.
//
//   auto sup = forms::createForm("SO_T01_2");   // the card does this when it loads
//   static_cast<SO_T01_2&>(*sup).SetOwnerForm(&card);
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
}

class SO_T01_2 : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel picPage{*this, "picPage"};
    forms::ControlArray<forms::Button> cmdPage{*this, "cmdPage"};
    forms::ScrollPanel SSScrollMain{*this, "SSScrollMain"};
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};
    forms::Panel SSPanelButtom{*this, "SSPanelButtom"};
    forms::ControlArray<forms::Label> LabelKubun{*this, "LabelKubun"};
    forms::ControlArray<forms::TextBox> ImT1{*this, "ImT1"};
    forms::ControlArray<forms::NumberBox> ImN1{*this, "ImN1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};

    // The general card's supplement; the large-factory card's twin is made with kind 2.
    SO_T01_2() : SO_T01_2(1) {}
    explicit SO_T01_2(int kind);
    ~SO_T01_2() override;

    // The owning card (SO_T01_1 or SO_T02_1); when none was given the loaded card of that name.
    void SetOwnerForm(forms::Form* owner) { owner_ = owner; }
    forms::Form* OwnerForm() const;
    int Kind() const { return kind_; }

    // SelectPage: page 0 "地積・建物の状況等" or 1 "借地権割合等".
    void SelectPage(int page);
    int CurrentPage() const { return page_; }
    // The pick list's owner: -1 none, an ImText1 index, 1000 + index for ImT1(0) / ImT1(1).
    int PickTarget() const { return pickTarget_; }
    masters::ui::frmListBox* pickList() const { return list_.get(); }
    void pr_fmListBox_ListEnter(const std::string& text);
    // RunToolCommand: "ID_戻る" and the four rounding commands of the unit price ImNumber1(2).
    void RunToolCommand(const std::string& id);
    // Hides the supplement and enables the card again.
    void BackToCard();

private:
    void buildBoxes();
    void buildLayout();
    void formLoad();
    void formActivate();
    void formUnload();
    void hideList();
    void recalcCard();
    void textGotFocus(int index);
    void textKeyDown(int index, int& key);
    void textDblClick(int index);
    void numberKeyDown(int index, int& key);
    forms::Control* enterTarget(const forms::Control& from) const;
    void keyGotFocus(int index);
    void focusText(int index);
    void focusNumber(int index);

    int kind_;
    forms::Form* owner_ = nullptr;
    int pickTarget_ = -1;
    int page_ = 0;
    std::unique_ptr<masters::ui::frmListBox> list_;
};

// The companion screens of the transaction cards (this supplement, its twin SO_T02_2 and the
// allocation sheet Qv_SO_T01_SAR) in the form registry, so a card creates them by name.
namespace cases {
void registerCompanionScreens();
}
