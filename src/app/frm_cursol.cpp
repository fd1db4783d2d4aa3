/*
 * Lets the user choose which way the cursor moves and keeps the choice in an ini file. Disp clears
 * the result, loads the form, where the load handler selects the stored direction, and shows it
 * modally. The button and close handlers set the result before they hide the form, because Disp
 * reads it once the modal call returns.
 */
#include "app/frm_cursol.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"

namespace {
constexpr const char* kSection = "地域格差";
constexpr const char* kKey = "ｶｰｿﾙ移動";
}  // namespace

SO_Cursol::SO_Cursol() : Form("SO_Cursol", "カーソルの動き") {
    setDialog(true);
    setSize(3800, 2000);
    Option1.add(0).setCaption("↓　下に移動");
    Option1.add(1).setCaption("→　右に移動");
    Command1.setCaption("OK");
    Command1.setDefault(true);
    Command2.setCaption("キャンセル");
    Command2.setCancel(true);
    for (forms::Button* b : {&Command1, &Command2}) b->setSize(1200, 380);
    row({&Option1[0], forms::stretch()});
    row({&Option1[1], forms::stretch()});
    row({forms::stretch(), &Command1, &Command2});

    onLoad = [this] {
        BlockEvents quiet(*this);
        Option1[StoredDirection() == "右" ? 1 : 0].setValue(true);
    };
    Command1.onClick = [this] {
        // The file is written only here, so cancelling leaves the stored direction as it was.
        QvGlobal::WriteIni(kSection, kKey, SettingsPath(), Option1[1].value() ? "右" : "下");
        result_ = -1;
        Hide();
    };
    Command2.onClick = [this] {
        result_ = 0;
        Hide();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {  // the close box cancels
            cancel = true;
            result_ = 0;
            Hide();
        }
    };
}

int SO_Cursol::Disp() {
    result_ = 0;
    Load();
    Show(true);
    return result_;
}

std::string SO_Cursol::SettingsPath() {
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "Kelmar.ini";
}

std::string SO_Cursol::StoredDirection() {
    // A missing key or unknown text becomes "下", so one of the two options is selected on load.
    return QvGlobal::ReadIni(kSection, kKey, SettingsPath()) == "右" ? "右" : "下";
}
