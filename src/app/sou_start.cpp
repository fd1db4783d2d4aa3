#include "app/sou_start.h"

#include "platform/forms/backend.h"

SOU_START::SOU_START() : Form("SOU_START", "Merovin") {
    setSize(4395, 3450);
    setControlBox(false);
    setDialog(true);
    lblStarting.setCaption("ただ今、起動中 ・ ・ ・");
    lblStarting.setFont("ＭＳ ゴシック", 12, true);
    lblProduct.setCaption("Merovin");
    lblProduct.setFont("ＭＳ ゴシック", 20, true);
    lblProduct.setAlignment(forms::Align::Center);
    lblMsg.setFont("ＭＳ ゴシック", 9);
    row({lblStarting});
    row({lblProduct});
    row({lblMsg});
}

void SOU_START::DispMsg(const std::string& text) {
    lblMsg.setCaption(text);
    forms::DoEvents();
}
