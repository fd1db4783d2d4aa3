/*
 * Turns a click on the loaded picture into a frame of paper size in pixels and cuts that frame
 * out. Disp takes the frame size from the kind and loads the file, ClickImage or a move of the
 * selection fills the corners, and Cut crops by them, fills the clipboard and has the owner paste.
 * The image and the corners with their count are the shared state: loading, cutting and unloading
 * set the count to 0, and Cut does nothing until it is 4 again.
 */
#include "maps/ui/KAN_MAP_Disp.h"

#include <cmath>

#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "maps/scanner_settings.h"
#include "maps/ui/KAN_MAP.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"

namespace maps::ui {

namespace {

struct Frame {
    int width, height;
};
// Paper size in millimetres for a frame kind. An unknown kind gives 0 by 0: a click then puts left
// equal to right, and Cut refuses such a frame.
Frame frameOf(long kind) {
    switch (kind) {
    case 1: return {145, 100};
    case 2: return {145, 95};
    case 3: return {153, 188};
    case 4: return {60, 120};
    default: return {0, 0};
    }
}

// Halves to the even neighbour, as the frame and the quality label round.
double roundEven(double v) { return std::nearbyint(v); }

}  // namespace

// --- wait box ------------------------------------------------------------------------------------

KAN_MAP_DispDlg1::KAN_MAP_DispDlg1() : Form("KAN_MAP_DispDlg1", "しばらくお待ちください・・・・") {
    setDialog(true);
    Label1.setCaption("0");
    Label2.setCaption("％");
    Command1.setCaption("中止");
    Command1.setDefault(true);
    // Sets only a flag; the code that opened the box asks stopRequested and ends its own work.
    Command1.onClick = [this] { stop_ = true; };
    row({&Label1, &Label2, forms::stretch(), &Command1});
}

void KAN_MAP_DispDlg1::Open() {
    stop_ = false;
    if (!isLoaded()) Load();
    QvGlobal::CenterForm(*this);
    Label1.setCaption("0");
    Show();
    forms::DoEvents();
}

void KAN_MAP_DispDlg1::Progress(int percent) {
    Label1.setCaption(std::to_string(percent));
    forms::DoEvents();
}

// --- crop tool -----------------------------------------------------------------------------------

KAN_MAP_Disp::KAN_MAP_Disp(KAN_MAP* owner) : Form("KAN_MAP_Disp", "図面切取ツール"), owner_(owner) {
    setSize(12000, 9000);
    setWindowState(2);  // a drawing is looked at as large as the screen allows
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_ファイルを開く", "ファイルを開く");
    tb.addTool("ID_戻る", "戻る");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_ファイルを開く", "ID_戻る"});
    tb.addBand("MenuBar", {"ID_ﾌｧｲﾙ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_ファイルを開く"});
    tb.onCommand = [this](const std::string& id) { toolCommand(id); };
    Command11.setCaption("切り取り");
    Command11.setEnabled(false);
    Command11.onClick = [this] { Cut(); };
    imNumber1.add(0).setFormat("##0.0");
    imNumber1[0].setRange(1, 1600);
    imNumber1.add(1).setFormat("###0");
    imNumber1[1].setRange(0, 9999);
    for (int i = 0; i < 2; ++i) imNumber1[i].setSize(900, 0);
    // Only the scale box acts at once. The resolution is read at the next click, so a frame
    // already placed keeps its size when the number changes.
    imNumber1.onChange([this](int i) {
        if (i == 0) applyZoom();
    });
    LabelCuority.setCaption("クオリティー設定：");
    Label1.add(0).setCaption("事例地をクリックすると、四角の枠が表示されます。");
    Label1.add(1).setCaption("切り取る位置が定まったら、切り取りボタンをクリックしてください。");
    IkDisp1.setFixedSelectionSize(true);
    IkDisp1.onImageClick = [this](int x, int y) { ClickImage(x, y); };
    // An empty selection leaves the corners as they were, so Load_File zeroes their count itself.
    IkDisp1.onSelectionChange = [this] {
        // The user moved the frame: its corners follow.
        if (const auto& s = IkDisp1.selection()) {
            left = s->x;
            top = s->y;
            right = s->x + s->width;
            bottom = s->y + s->height;
            corners = 4;
        }
    };
    row({&SSActiveToolBars1});
    row({"ｽｹｰﾙ比率", &imNumber1[0], "％", "解 像 度", &imNumber1[1], "DPI", &Command11, &LabelCuority, forms::stretch()});
    row({&Label1[0], forms::stretch()});
    row({&Label1[1], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(IkDisp1)}, nullptr, true);
    onLoad = [this] {
        QvGlobal::CenterForm(*this);
        IkDisp1.clearImage();
        DispIni();
    };
    onUnload = [this] {
        IkFile1 = imaging::Image();
        IkDisp1.clearImage();
        corners = 0;
    };
}

void KAN_MAP_Disp::DispIni() {
    IkDisp1.setRulers(true);
    IkDisp1.setFitToView(false);
}

void KAN_MAP_Disp::Disp(forms::Form*, long lnShosiki, int picNo, const std::string& szFileName) {
    if (!isLoaded()) Load();
    const Frame f = frameOf(lnShosiki);
    widthMm = f.width;
    heightMm = f.height;
    PicNo = picNo;
    DispIni();
    const auto s = ReadScannerSettings();
    // Without compression the label keeps the constructor's caption. With it, a quality from 15 to
    // 100 is shown as a whole number (72.5 becomes 72%), and an empty or out-of-range one blanks
    // the label.
    if (s["圧縮"] == "1") {
        const std::string q = s["クオリティー"];
        const double n = QvGlobal::LeadingNumber(q);
        if (!q.empty() && n >= 15 && n <= 100)
            LabelCuority.setCaption("クオリティー:" + std::to_string(static_cast<int>(roundEven(n))) + "%");
        else
            LabelCuority.setCaption("");
    }
    // Load_File reads the path from this field, so it has to be set before the call. An empty name
    // opens the tool without loading a picture.
    fileName_ = szFileName;
    if (!szFileName.empty()) Load_File(szFileName);
    Show();
}

void KAN_MAP_Disp::Load_File(const std::string&) {
    // The old picture, selection and corners go before the read, so a failed or stopped load
    // leaves an empty view and not a frame over the wrong drawing.
    IkFile1 = imaging::Image();
    IkDisp1.clearImage();
    IkDisp1.setSelection(std::nullopt);
    corners = 0;
    KAN_MAP_DispDlg1 wait;
    wait.Open();
    imaging::Image img;
    try {
        img = imaging::Image::load(fileName_);
    } catch (const imaging::ImageError&) {
    }
    // An unreadable file leaves img null, and a stop is looked at once, after the read; either way
    // the view stays empty.
    const bool stopped = wait.stopRequested();
    wait.Unload();
    if (img.isNull() || stopped) return;
    IkFile1 = img;
    IkDisp1.setImage(fileName_, {img.width(), img.height()}, img.dpiX(), img.dpiY());
    const double dpi = img.dpiX();
    imNumber1[1].setValue(std::round(dpi));
    // At 1 or less the file carries no usable resolution, so the user is asked for it. Returning
    // here also keeps the division below away from zero.
    if (dpi <= 1) {
        forms::MsgBox("解像度を入力してください。", forms::vbInformation);
        QvGlobal::FocusControl(*this, imNumber1[1]);
        return;
    }
    // Print scale on a base of 72 pixels per inch: 300 DPI gives 72 / 300 * 100 = 24.0%.
    imNumber1[0].setValue(CALCLIB::RoundByMode(72.0 / dpi * 100.0, 1, -1));
    DispIni();
    applyZoom();
    Command11.setEnabled(true);
}

void KAN_MAP_Disp::applyZoom() {
    const double z = imNumber1[0].value();
    if (z > 0) IkDisp1.setZoom(z);
}

// p is pixels per millimetre, from the resolution box and not from the file. At 300 DPI p is about
// 11.81, so kind 1 (145 by 100 mm) clicked at (2000, 1500) gives left 1144, right 2856, top 909,
// bottom 2091. Near an edge corners may be negative or beyond the picture.
void KAN_MAP_Disp::ClickImage(int x, int y) {
    const double p = roundEven(imNumber1[1].value()) / 25.4;
    left = static_cast<int>(roundEven(x - p * widthMm / 2));
    right = static_cast<int>(roundEven(x + p * widthMm / 2));
    top = static_cast<int>(roundEven(y - p * heightMm / 2));
    bottom = static_cast<int>(roundEven(y + p * heightMm / 2));
    corners = 4;
    // The change handler is taken off while the selection is set, so it does not write the corners
    // again from within this call.
    const auto keep = IkDisp1.onSelectionChange;
    IkDisp1.onSelectionChange = nullptr;
    IkDisp1.setSelection(forms::PixelRect{left, top, right - left, bottom - top});
    IkDisp1.onSelectionChange = keep;
}

void KAN_MAP_Disp::Cut() {
    if (IkFile1.isNull()) return;
    if (corners != 4 || right <= left || bottom <= top) return;
    imaging::Image IkEffect1;  // the cut-out
    {
        KAN_MAP_DispDlg1 wait;
        wait.Open();
        try {
            // Outside the picture the cut takes white; nothing is read beyond its edges.
            IkEffect1 = IkFile1.crop({left, top, right - left, bottom - top});
        } catch (const std::exception&) {
        }
        wait.Unload();
    }
    // A failed crop leaves the tool open with its frame, so the user can try again.
    if (IkEffect1.isNull()) return;
    imaging::setClipboardImage(IkEffect1);
    corners = 0;
    // Slot and owner are copied first, so nothing is read from this form once it is unloaded. The
    // clipboard must already be filled, as the owner's paste starts by looking there.
    const int slot = PicNo;
    KAN_MAP* owner = owner_;
    Unload();
    if (owner) owner->ClipBrdCopy(slot);
}

void KAN_MAP_Disp::toolCommand(const std::string& id) {
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_ファイルを開く") {
        // The filter holds NUL characters, so its length is given explicitly; without it the
        // string would end at the first one. 92 counts UTF-8 bytes, three for each kana or kanji,
        // and must change with the text.
        static const std::string filter("画像ファイル\0*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.tiff\0すべてのﾌｧｲﾙ (*.*)\0*.*\0", 92);
        const std::string chosen = mdlFileOperaiotn::ShowOpenDialog(this, filter, "", "ファイルを開く");
        if (chosen.empty()) return;
        fileName_ = chosen;
        Load_File(chosen);
    }
}

}  // namespace maps::ui
