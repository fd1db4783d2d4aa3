// KAN_MAP_Disp: the crop tool ("図面切取ツール"). Shows one drawing at its print scale, puts a frame of
// the print area's paper size (in millimetres at the image's resolution) around the point the user
// clicks, and cuts the frame out (white where it leaves the picture) to the clipboard, from where the
// drawing window pastes it into its slot. Not modal. KAN_MAP_DispDlg1 is the wait box of its reads
// and of the scanner, with "中止".
#pragma once

#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image_view.h"
#include "platform/forms/toolbar.h"
#include "platform/imaging/image.h"

namespace maps::ui {

class KAN_MAP;

class KAN_MAP_DispDlg1 : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    forms::Button Command1{*this, "Command1"};

    KAN_MAP_DispDlg1();
    // Shows the box (not modal) with the stop request cleared.
    void Open();
    // The percentage reached; lets pending input run so that "中止" can be pressed.
    void Progress(int percent);
    bool stopRequested() const { return stop_; }

private:
    bool stop_ = false;
};

class KAN_MAP_Disp : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Button Command11{*this, "Command11"};
    forms::ControlArray<forms::NumberBox> imNumber1{*this, "imNumber1"};
    forms::Label LabelCuority{*this, "LabelCuority"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ImageView IkDisp1{*this, "IkDisp1"};

    explicit KAN_MAP_Disp(KAN_MAP* owner);

    void Disp(forms::Form* obFrm, long lnShosiki, int PicNo, const std::string& szFileName);
    void DispIni();
    void Load_File(const std::string& szFileName);
    // A click on the image at an image pixel: the frame of the kind's size centred there.
    void ClickImage(int x, int y);
    // "切り取り".
    void Cut();

    int PicNo = 0;
    int widthMm = 0;
    int heightMm = 0;
    // The frame's corners in image pixels and their count (0 or 4).
    int left = 0, top = 0, right = 0, bottom = 0, corners = 0;

private:
    void toolCommand(const std::string& id);
    void applyZoom();

    KAN_MAP* owner_;
    std::string fileName_;
    imaging::Image IkFile1;  // the image shown, as the reader gave it
};

}  // namespace maps::ui
