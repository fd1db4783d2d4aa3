/*
 * Builds a modal yes/no question around a list of changed values and hands the answer back through
 * yes_, which the buttons and the close box set before hiding the form.
 */
#include "exchange/pubformat/ui/FrmPubChanges.h"

#include "exchange/pubformat/ui/transaction_writer.h"
#include "platform/forms/form_registry.h"

namespace exchange::pubformat::ui {

namespace {
forms::FormRegistration<FrmPubChanges> registrationOfFrmPubChanges("FrmPubChanges");
}

FrmPubChanges::FrmPubChanges() : Form("FrmPubChanges", "公的評価フォーマット作成") {
    setDialog(true);
    setSize(11000, 6600);
    Label1.setWordWrap(true);
    Label1.setSize(10700, 1000);
    List1.setSize(10700, 4100);
    Label2.setCaption("このまま作成しますか？");
    Command1.add(0).setCaption("はい(&Y)");
    Command1.add(1).setCaption("いいえ(&N)");
    for (int i : {0, 1}) Command1[i].setSize(1500, 420);
    // いいえ is both the default and the cancel button, so Enter on opening and Escape decline.
    Command1[1].setDefault(true);
    Command1[1].setCancel(true);
    row({&Label1});
    row(std::vector<forms::LayoutItem>{forms::grow(List1)}, nullptr, true);
    row({&Label2, forms::stretch(), &Command1[0], &Command1[1]});
    Command1.onClick([this](int i) {
        yes_ = i == 0;
        Hide();
    });
    // An unload of the hidden form goes through; a visible one is only hidden, so Show returns to
    // Ask.
    onQueryUnload = [this](bool& cancel, int) {
        // The close box answers いいえ.
        if (!isVisible()) return;
        yes_ = false;
        cancel = true;
        Hide();
    };
}

bool FrmPubChanges::Ask(const std::vector<std::string>& changes) {
    if (!isLoaded()) Load();
    // Reset on each call, so an earlier はい cannot answer a new question.
    yes_ = false;
    Label1.setCaption(ChangesQuestion(changes));
    List1.Clear();
    for (const std::string& c : changes) List1.AddItem(c);
    if (List1.ListCount() > 0) List1.setListIndex(0);
    Show(true);
    return yes_;
}

}  // namespace exchange::pubformat::ui
