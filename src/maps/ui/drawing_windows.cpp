#include "maps/ui/drawing_windows.h"

#include "maps/map_windows.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/frmMapSetting.h"
#include "platform/forms/form_registry.h"

namespace maps::ui {

void RegisterDrawingWindows() {
    ::KAN_MAP::RegisterWindow([](forms::Form& card, const std::string& name, long number) {
        KAN_MAP::open().Disp(&card, name, number);
    });
    ::KELMAR::RegisterMapWindow(
        [](forms::Form& caller, int flag, forms::Form* previous, bool modal) {
            // A modal opening starts afresh: a map still open for another screen is closed first.
            FrmMapDisp& w = FrmMapDisp::open();
            if (modal && w.isVisible()) w.Unload();
            FrmMapDisp::open().Disp(caller, flag, previous, modal);
        },
        [](const std::string& caller) { return FrmMapDisp::SupportsCaller(caller); });
    ::KELMAR::RegisterMapRefresh([] {
        FrmMapDisp& w = FrmMapDisp::open();
        if (w.isVisible()) w.RefreshData();
    });
    RegisterMapSettingDialog();
}

}  // namespace maps::ui
