#include "caselist/ui/KAN_JireiSaiyo.h"

#include "platform/forms/message_box.h"

namespace caselist::ui {

namespace {
const char* const kSwapLetters[] = {"ａ事例", "ｂ事例", "ｃ事例", "ｄ事例", "ｅ事例"};
}

KAN_JireiSaiyo::KAN_JireiSaiyo() : Form("KAN_JireiSaiyo", "事例入替") {
    setDialog(true);
    FraFrom.setCaption("入れ替える事例");
    FraTo.setCaption("入れ替え先の事例");
    for (int i = 1; i <= 5; ++i) {
        auto& from = OptFrom.add(i);
        from.setCaption(kSwapLetters[i - 1]);
        from.setParent(&FraFrom);
        row({&from}, &FraFrom);
        auto& to = OptTo.add(i);
        to.setCaption(kSwapLetters[i - 1]);
        to.setParent(&FraTo);
        row({&to}, &FraTo);
    }
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdCancel.setCaption("キャンセル");
    cmdCancel.setCancel(true);
    row({&FraFrom, "⇔", &FraTo});
    row({forms::stretch(), &cmdOK, &cmdCancel});
    cmdOK.onClick = [this] {
        int from = 0, to = 0;
        for (int i = 1; i <= 5; ++i) {
            if (OptFrom[i].value()) from = i;
            if (OptTo[i].value()) to = i;
        }
        if (from == 0 || to == 0) {
            forms::MsgBox("入れ替える二つの事例を選んでください。", forms::vbExclamation);
            return;
        }
        if (from == to) {
            forms::MsgBox("同じ事例どうしは入れ替えできません。", forms::vbExclamation);
            return;
        }
        JireiFromRow = from;
        JireiToRow = to;
        result_ = BUTTON_OK;
        Hide();
    };
    cmdCancel.onClick = [this] {
        result_ = BUTTON_CANCEL;
        Hide();
    };
}

int KAN_JireiSaiyo::Disp() {
    result_ = BUTTON_CANCEL;
    JireiFromRow = JireiToRow = 0;
    Show(true);
    return result_;
}

}  // namespace caselist::ui
