/*
 * Builds the splash with its labels on one coloured picture; the start-up work then reports
 * through DispMsg, which changes only the message line.
 */
#include "app/sou_start.h"

#include "platform/forms/backend.h"

namespace {

constexpr forms::Color kBackground = 0x5A3214;  // a deep blue (&HBBGGRR)
constexpr forms::Color kText = 0xFFFFFF;

}  // namespace

SOU_START::SOU_START() : Form("SOU_START", "Merovin") {
    setSize(4395, 3450);
    setControlBox(false);
    setDialog(true);
    setBorderless(true);
    Picture1.setBackColor(kBackground);
    lblStarting.setCaption("ただ今、起動中 ・ ・ ・");
    lblStarting.setFont("ＭＳ ゴシック", 12, true);
    lblProduct.setCaption("Merovin");
    lblProduct.setFont("ＭＳ ゴシック", 24, true);
    lblProduct.setAlignment(forms::Align::Center);
    lblMsg.setFont("ＭＳ ゴシック", 9);
    lblClose.setCaption("×閉じる");
    // These two get no layout row below, unlike the three visible labels.
    for (forms::Label* l : {&lblClose, &lblMessage}) {
        l->setParent(&Picture1);
        l->setVisible(false);
    }
    for (forms::Label* l : {&lblStarting, &lblProduct, &lblMsg}) {
        l->setParent(&Picture1);
        l->setForeColor(kText);
    }
    row({&lblStarting}, &Picture1);
    row(std::vector<forms::LayoutItem>{forms::LayoutItem{&lblProduct}}, &Picture1, true);
    row({&lblMsg}, &Picture1);
    row(std::vector<forms::LayoutItem>{forms::LayoutItem{&Picture1}}, nullptr, true);
}

void SOU_START::DispMsg(const std::string& text) {
    lblMsg.setCaption(text);
    // The start's work runs on this same thread, so without handling events here the new text
    // could stay unpainted until that work pauses. Other waiting events may be handled inside this
    // call too.
    forms::DoEvents();
}
