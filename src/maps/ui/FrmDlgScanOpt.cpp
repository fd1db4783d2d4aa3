/*
 * Runs the scanner settings dialog: the constructor builds the option groups and the layout,
 * loading fills the controls from the ini file, and 決定 writes them back. An option group is stored
 * as the position of its chosen button, so the order of the captions is part of the stored format.
 * One dialog object is reused through open(), and its buttons only hide it. The device list comes
 * from ScannerSourceText as one comma-separated text, which ListSourcesFrom splits into the combo
 * box.
 */
#include "maps/ui/FrmDlgScanOpt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "maps/scanner_settings.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// The leading number of a stored text rounded to the even neighbour; nullopt when there is none.
std::optional<int> storedIndex(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    // No number was read. An empty text counts as choice 0, while a text such as "abc" gives no
    // choice.
    if (end == s) return text.empty() ? std::optional<int>(0) : std::nullopt;
    return text::wholeNumber<int>(std::nearbyint(v));
}

void tick(forms::ControlArray<forms::OptionButton>& group, int count, const std::string& text) {
    // A number outside the group changes nothing, so the button chosen before stays on.
    const auto i = storedIndex(text);
    if (i && *i >= 0 && *i < count) group[*i].setValue(true);
}

std::string ticked(forms::ControlArray<forms::OptionButton>& group, int count) {
    for (int i = 0; i < count; ++i)
        if (group[i].value()) return std::to_string(i);
    // With no button on, the empty text is stored as it is; WriteScannerSettings does not replace
    // it with a default.
    return {};
}

void setBox(forms::TextBox& box, const std::string& stored, const char* def) { box.setText(stored.empty() ? def : stored); }

}  // namespace

FrmDlgScanOpt& FrmDlgScanOpt::open() {
    static FrmDlgScanOpt* dialog = nullptr;
    if (!dialog) dialog = new FrmDlgScanOpt();  // kept for the run: later openings show it as it was left
    if (!dialog->isLoaded()) dialog->Load();
    return *dialog;
}

FrmDlgScanOpt::FrmDlgScanOpt() : Form("FrmDlgScanOpt", "設定") {
    setDialog(true);
    // Each button's index is its position in the caption list, and Save stores that index. A
    // caption inserted in the middle would change the meaning of settings already stored and of
    // the numbers ScanSetupFrom tests.
    auto group = [&](forms::ControlArray<forms::OptionButton>& g, forms::Frame& frame, const char* caption,
                     std::initializer_list<const char*> items) {
        frame.setCaption(caption);
        int i = 0;
        for (const char* text : items) {
            g.add(i).setCaption(text);
            g[i].setParent(&frame);
            ++i;
        }
    };
    group(opt_GrayScale, FraGray, "グレースケール", {"カラー", "白黒"});
    group(OptUI, FraUI, "UI表示", {"UI非表示", "UI表示(複合機)", "UI表示(閉じる)"});
    group(opt_size, FraSize, "用紙サイズ", {"A4", "B5", "A5", "A3"});
    group(opt_shubetu, FraPixel, "ピクセルタイプ", {"白黒2値 bmp", "グレースケール jpg", "パレットカラー bmp", "ＲＧＢカラー jpg"});
    group(opt_kyushi, FraFeed, "給紙方法", {"原稿台", "ADF片面", "ADF両面"});
    group(opt_unit, FraUnit, "取込単位", {"ｲﾝﾁ", "ｾﾝﾁﾒｰﾄﾙ", "ﾋﾟｸｾﾙ"});
    group(opt_meter, FraMeter, "インジケータ", {"非表示", "表示"});
    // Gives these groups a choice before loading, so one remains when the stored text names no
    // valid button.
    for (auto* g : {&opt_shubetu, &opt_GrayScale, &opt_kyushi, &opt_meter, &opt_unit}) (*g)[0].setValue(true);
    FraQuality.setCaption("クオリティー設定");
    Num_Cuority.setFormat("##0");
    // The same limits DrawingJpegQuality accepts; a value outside them would count as 100 there.
    Num_Cuority.setRange(15, 100);
    Num_Cuority.setValue(100.0);
    Chk_Cuority.setCaption("切り取り直後に画質を変更する");
    FraDevice.setCaption("デバイス");
    FraSource.setCaption("スキャナ (SANE)");
    Combo1.setStyle(2);
    Combo1.setSize(4000, 0);
    cmd_get.setCaption("取得");
    Unit_Check.setCaption("IK6 Mode");
    FraImage.setCaption("イメージ情報");
    cmdOK.setCaption("決定");
    cmdCancel.setCaption("ｽｷｬﾝ設定中止");
    cmdCancel.setCancel(true);
    // Hidden but still in use: readSettings fills the controls in these frames and Save writes
    // them back, so valid stored choices for feeding, unit and indicator survive a save.
    for (forms::Frame* hidden : {&FraFeed, &FraUnit, &FraImage, &FraMeter}) hidden->setVisible(false);

    opt_shubetu.onClick([this](int i) {
        // The usual depth of each pixel type, by button index: 1 bit for black and white, 8 for
        // grey and palette, 24 for RGB. The box can still be changed afterwards.
        static const char* bits[] = {"1", "8", "8", "24"};
        if (i >= 0 && i < 4) Text_Bit.setText(bits[i]);
    });
    cmd_get.onClick = [this] { ListSources(); };
    cmdOK.onClick = [this] {
        Save();
        Hide();
    };
    // Nothing is written, but the controls keep what was entered, since the settings are read on
    // loading and not on each showing.
    cmdCancel.onClick = [this] { Hide(); };

    row({&opt_GrayScale[0], &opt_GrayScale[1]}, &FraGray);
    row({&Num_Cuority, "％", "15％低画質～100％高画質"}, &FraQuality);
    row({&Chk_Cuority}, &FraQuality);
    row({&OptUI[0], &OptUI[1], &OptUI[2]}, &FraUI);
    row({&opt_size[0], &opt_size[1], &opt_size[2], &opt_size[3]}, &FraSize);
    row({"解像度(DPI)", &Text_Dpi}, &FraDevice);
    row({&opt_shubetu[0], &opt_shubetu[1]}, &FraPixel);
    row({&opt_shubetu[2], &opt_shubetu[3]}, &FraPixel);
    row({"BitPixel", &Text_Bit}, &FraPixel);
    row({&Combo1, &cmd_get}, &FraSource);
    row({&opt_kyushi[0], &opt_kyushi[1], &opt_kyushi[2]}, &FraFeed);
    row({&opt_unit[0], &opt_unit[1], &opt_unit[2], &Unit_Check}, &FraUnit);
    row({&opt_meter[0], &opt_meter[1]}, &FraMeter);
    row({&FraGray, &FraUI});
    row({&FraQuality, &FraSize});
    row({&FraDevice, &FraPixel});
    row({&FraSource});
    row({forms::stretch(), &cmdOK, &cmdCancel});
    onLoad = [this] {
        QvGlobal::CenterForm(*this);
        readSettings();
    };
}

void FrmDlgScanOpt::readSettings() {
    const ScannerSettings s = ReadScannerSettings();
    tick(OptUI, 3, s["UI表示"]);
    setBox(Text_Dpi, s["解像度"], "180");
    {
        const auto i = storedIndex(s["ピクセルタイプ"]);
        if (i && *i >= 0 && *i < 4) opt_shubetu[*i].setValue(true);
        // Set after the button above, so the stored depth stands even if choosing the button runs
        // the click handler that fills this box.
        Text_Bit.setText(s["ビットピクセル"].empty() ? "1" : s["ビットピクセル"]);
    }
    tick(opt_size, 4, s["用紙サイズ"]);
    tick(opt_kyushi, 3, s["給紙方法"]);
    tick(opt_unit, 3, s["取込単位"]);
    // Numbers other than 0 and 1 leave the check box as it is.
    if (const auto v = storedIndex(s["IK6 Mode"]); v && (*v == 0 || *v == 1)) Unit_Check.setValue(*v);
    setBox(Text_Bright, s["ブライトネス"], "0");
    setBox(Text_Contrast, s["コントラスト"], "0");
    setBox(Text_Gamma, s["ガンマ"], "2.2");
    setBox(Text_Highlight, s["ハイライト"], "255");
    setBox(Text_Thres, s["しきい値"], "128");
    setBox(Text_shadow, s["シャドウ"], "0");
    tick(opt_meter, 2, s["インジケータ"]);
    {
        const std::string q = s["クオリティー"];
        const double n = QvGlobal::LeadingNumber(q);
        // An empty or out-of-range quality shows as 100, in line with DrawingJpegQuality: "12"
        // shows 100, "80" shows 80.
        Num_Cuority.setValue(q.empty() || n < 15 || n > 100 ? 100.0 : n);
    }
    Chk_Cuority.setValue(s["圧縮"] == "1" ? 1 : 0);
    opt_GrayScale[s["グレースケール"] == "1" ? 1 : 0].setValue(true);
    // The list has to be filled before the stored device is selected: ListSourcesFrom clears the
    // combo box and selects the default device, which would undo an earlier selection.
    ListSources();
    QvGlobal::SelectComboText(Combo1, s["TWAINソース"]);
}

void FrmDlgScanOpt::Disp() { Show(true); }

void FrmDlgScanOpt::ListSources() {
    std::optional<std::string> text;
    {
        // The block ends the busy pointer as soon as the devices are read, before the list is
        // filled.
        forms::BusyPointer busy(*this);
        text = ScannerSourceText();
    }
    // Without a scanner the combo box keeps its present entries and selection.
    if (!text) return;
    // The text is cut at 1024 bytes. A name split by the cut has no comma after it, so the loop in
    // ListSourcesFrom drops it and does not list half a name.
    ListSourcesFrom(text->substr(0, 1024));
}

void FrmDlgScanOpt::ListSourcesFrom(const std::string& text) {
    const auto first = text.find(',');
    // The part before the first comma is the default device and is not listed from here:
    // "test:0,test:0,test:1," preselects "test:0" and lists "test:0" and "test:1". A text that
    // starts with a comma preselects nothing.
    const std::string preselect = first != std::string::npos && first >= 1 ? text.substr(0, first) : std::string();
    Combo1.Clear();
    if (first != std::string::npos) {
        size_t from = first + 1;
        for (;;) {
            const auto comma = text.find(',', from);
            // Ends at a name without a closing comma and also at an empty name, so anything after
            // two commas in a row is not listed.
            if (comma == std::string::npos || comma == from) break;
            Combo1.AddItem(text.substr(from, comma - from));
            from = comma + 1;
        }
    }
    QvGlobal::SelectComboText(Combo1, preselect);
}

void FrmDlgScanOpt::Save() {
    // Starts empty and sets each key of ScannerKeys below. A key added to that table but not here
    // would be reset to its default on every save.
    ScannerSettings s;
    s.set("UI表示", ticked(OptUI, 3));
    // An emptied box is stored empty; readSettings shows the default in its place at the next
    // load.
    s.set("解像度", Text_Dpi.text());
    s.set("ピクセルタイプ", ticked(opt_shubetu, 4));
    s.set("ビットピクセル", Text_Bit.text());
    s.set("用紙サイズ", ticked(opt_size, 4));
    s.set("給紙方法", ticked(opt_kyushi, 3));
    s.set("取込単位", ticked(opt_unit, 3));
    s.set("IK6 Mode", std::to_string(Unit_Check.value()));
    s.set("ブライトネス", Text_Bright.text());
    s.set("コントラスト", Text_Contrast.text());
    s.set("ガンマ", Text_Gamma.text());
    s.set("ハイライト", Text_Highlight.text());
    s.set("しきい値", Text_Thres.text());
    s.set("シャドウ", Text_shadow.text());
    s.set("インジケータ", ticked(opt_meter, 2));
    char q[32];
    // "%g" writes a whole value without decimals, "80" and not "80.000000" as std::to_string
    // would.
    std::snprintf(q, sizeof q, "%g", Num_Cuority.value());
    s.set("クオリティー", q);
    s.set("圧縮", Chk_Cuority.value() == 1 ? "1" : "0");
    // The second button alone decides: 白黒 gives "1", the text GrayCapture compares with.
    s.set("グレースケール", opt_GrayScale[1].value() ? "1" : "0");
    s.set("TWAINソース", QvGlobal::SelectedListText(Combo1));
    WriteScannerSettings(s);
}

}  // namespace maps::ui
