#include "maps/ui/drawing_windows.h"

#include "maps/map_windows.h"
#include "maps/ui/FrmMapCapture.h"
#include "maps/ui/frmPointMap1.h"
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
    RegisterCaptureWindow([](const std::string& window, forms::Form& caller, const std::string& kanri1, double kanri2,
                             const std::string& fid, const std::string& fnm1, const std::string& fnm2,
                             const std::string& fnm3) {
        FrmMapCapture& w = FrmMapCapture::open(window);
        w.Disp(caller, kanri1, kanri2, fid, fnm1, fnm2, fnm3);
        CaptureResult r{w.pu_lat, w.pu_lon, w.pu_zu1, w.pu_zu2, w.pu_zoom1, w.pu_zoom2};
        if (w.isLoaded()) w.Unload();
        return r;
    });
    ::frmPointMap1::RegisterWindow([](const std::string& kind, double prefecture, double city, const std::string& address,
                                      double latitude, double longitude, int mode, ::frmPointMap1::Selection& taken) {
        frmPointMap1 w;
        w.Load();
        const bool ok = w.ShowNearestSearch(kind, prefecture, city, address, latitude, longitude, mode);
        taken = {w.SelectRow(), w.SelectName(), w.SelectName2(), w.SelectRosen(), w.SelectDKyori(), w.SelectCKyori(),
                 w.KenName(),   w.SikuName()};
        if (w.isLoaded()) w.Unload();
        return ok;
    });
    RegisterMapSettingDialog();
}

}  // namespace maps::ui
