// KAN_MAP_copy: the drawing backup ("事例地の図面ファイル保存"). The ticked cases of the case-drawing
// window go, with their register rows in "SO_MAP.txt" and their image files, into one LZH archive in
// the program folder's TMP, cut into pieces that fit the destination and copied disk by disk beside
// the descriptor <name>.LST. KAN_MAP_rest reads the same layout back.
//
//   maps::ui::KAN_MAP_copy w;
//   w.Disp(drawingWindow);        // modal; the ticks of the rows delivered are cleared
//
// キャンセル (or the close box) while the run goes asks it to stop, after a question, at its next step:
// between the cases, between the blocks of the copy and before the set takes its names; one that
// comes while the set takes them is said to have come too late, with what was copied.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace maps::ui {

class KAN_MAP;

class KAN_MAP_copy : public forms::Form {
public:
    forms::TextBox FD_Path{*this, "FD_Path"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Label3{*this, "Label3"};

    KAN_MAP_copy();

    void Disp(KAN_MAP& caller);
    void COPY_START();
    void KAN_MAP_txt();
    // Packs the work folder, cuts and copies it; true when every piece reached the destination.
    bool ARCHIVE_COPY(const std::string& work, const std::string& destination);

    // Rows written in the current run.
    int Processed = 0;

    // The folder and drive browser behind cmdExp(0), installed by the program; the button stays off
    // without it.
    static std::function<void(const std::string& folder)> FolderViewer;

private:
    void browse();
    bool writeDrawingText(const std::string& work, const std::vector<int>& rows);
    bool clearDestination(const std::string& destination);
    // Between the run's steps: false once the user asked to stop (キャンセル or the close box during
    // the run) and confirmed it.
    bool keepGoing();

    KAN_MAP* caller_ = nullptr;
    bool stopAsked_ = false;
};

// The program folder's work folder of the drawing backup and restore (this run's own folder of "TMP").
std::string DrawingWorkFolder();
// Whether trashing everything under the folder could take the program's own data with it: the
// valuation root, a valuation file, the program folder or the work folder, or a folder above one.
bool HoldsProgramData(const std::string& folder);

}  // namespace maps::ui
