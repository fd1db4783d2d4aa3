// KAN_MAP: scanning, pasting, the crop tool, opening a drawing elsewhere and the map capture.
#include <filesystem>
#include <memory>

#include "cases/development/case_map_images.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/grid/kelmar_controls.h"
#include "maps/image_conversion.h"
#include "maps/scanner_settings.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/KAN_MAP_Disp.h"
#include "maps/ui/drawing_files.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/scanner.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace maps::ui {

namespace {

// The capture window's hand-over file, the program's own, goes once its drawing stands.
void dropHandOverFile(const std::string& path) {
    // The error code form does not throw: a file that cannot be removed stays behind and the
    // capture goes on.
    std::error_code ec;
    std::filesystem::remove(path, ec);  // lets go: the capture's hand-over file, once its drawing stands
}

}  // namespace

namespace {

// Kept as a local static so that it exists from the first call, whichever code registers the
// window first.
CaptureWindow& captureWindow() {
    static CaptureWindow w;
    return w;
}

// The JPEG quality the scanner settings ask for after a paste or capture: 100 unless "圧縮" is "1".
int qualityFromSettings(bool* inRange = nullptr) {
    const ScannerSettings s = ReadScannerSettings();
    // The range is reported apart from the returned quality so that the caller can decide what to
    // do. With "圧縮" at "1" an empty quality or 10 gives false; with compression off the result is
    // true whatever the number.
    if (inRange) {
        const double n = QvGlobal::LeadingNumber(s["クオリティー"]);
        *inRange = s["圧縮"] != "1" || (!s["クオリティー"].empty() && n >= 15 && n <= 100);
    }
    return DrawingJpegQuality(s);
}

}  // namespace

void RegisterCaptureWindow(CaptureWindow window) { captureWindow() = std::move(window); }
// False until a window has been registered; MapCapture then returns before touching the grid.
bool CaptureAvailable() { return bool(captureWindow()); }

int KAN_MAP::activeRow() const { return vaSpread1.ActiveRow(); }

// Slot 1 is grid column 4, any other slot column 5; the code below writes names by the same rule.
// The row is not checked here, so callers do it.
std::string KAN_MAP::slotCell(int slot, int row) const { return vaSpread1.GetText(slot == 1 ? 4 : 5, row); }

void KAN_MAP::Command2_Click(int index) {
    switch (index) {
    case 1: ListedFolder.clear(); FillFileList(); break;
    case 2: ListView1.setView(forms::lvwReport); break;
    case 3: ListView1.setView(forms::lvwList); break;
    case 4: ListView1.setView(forms::lvwSmallIcon); break;
    case 5: ListView1.setView(forms::lvwIcon); break;
    case 8: openButton(1); break;
    case 9: openButton(2); break;
    case 10:
    case 11: Map_Disp(0, 0); break;
    case 13: scanButton(1); break;
    case 14: scanButton(2); break;
    case 15: pasteButton(1); break;
    case 16: pasteButton(2); break;
    case 17: {
        // Picks the frame size of the crop tool: 賃貸 and 造成 take kind 1 (145 by 100 mm), the other
        // kinds take kind 4 (60 by 120 mm). Both go to slot 1.
        const std::string kind = KELMAR::TrimBlanks(Combo1.text());
        cropButton(kind == "賃貸" || kind == "造成" ? 1 : 4, 1);
        break;
    }
    case 18: cropButton(3, 1); break;
    case 19: cropButton(2, 2); break;
    case 0: showFileProperties(); break;
    case 20: openInApplication(); break;
    case 23: Map_Del_Select(); break;
    default: break;
    }
}

// --- scanning --------------------------------------------------------------------------------------

void KAN_MAP::scanButton(int slot) {
    // Nothing is written to the grid until the row, the name's length and the user's answer have
    // all passed, so each early return leaves the list as it was.
    const int r = activeRow();
    if (r < 1 || r > vaSpread1.MaxRows()) {
        forms::MsgBox("先に事例を呼び出して、\r\nスキャンする事例にカーソルをあわせてください。\r\n", forms::vbInformation);
        return;
    }
    // A cell whose name resolves to a path keeps its stem and takes the extension of the chosen
    // scan type, so "A1.jpg" becomes "A1.bmp" for BMP. Otherwise a new name is made.
    std::string n = slotCell(slot, r);
    if (n.empty() || !drawingPath(n).size())
        n = GetPicName(slot, 0, "");
    else
        n = QvGlobal::RemoveExtension(n) + (GetType_BMP() ? ".bmp" : ".jpg");
    if (!DrawingNameFits(n)) {
        forms::MsgBox("ファイル名が長すぎます。60文字までの名前にしてください。", forms::vbInformation);
        return;
    }
    if (forms::MsgBox(n + " の名前でスキャンしても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes) return;
    // The old name is taken before the cell is overwritten; keepOnlyAcquired needs it to undo the
    // change.
    const std::string before = slotCell(slot, r);
    // The cell and CurrentPicNo have to be set before the scan: Scan_Start works out its target
    // file from them and not from its arguments.
    vaSpread1.SetText(slot == 1 ? 4 : 5, r, n);
    CurrentPicNo = slot;
    Scan_Start(slot, n);
    keepOnlyAcquired(slot, r, before);
}

void KAN_MAP::keepOnlyAcquired(int slot, int row, const std::string& before) {
    // An acquisition that wrote no picture (refused, stopped or failed) changes nothing: the cell
    // goes back to the drawing it named, so it never names a file that is not there.
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    // The row comes from the caller, so the right cell is restored even if the cursor has moved
    // meanwhile. A name that did not change, or one whose file exists, is kept.
    const std::string now = slotCell(slot, row);
    const std::string path = drawingPath(now);
    if (now == before || (!path.empty() && mdlFileOperaiotn::IsFile(path))) return;
    vaSpread1.SetText(slot == 1 ? 4 : 5, row, before);
    Map_Disp(0, 0);
}

void KAN_MAP::Scan_Start(int, const std::string&) {
    const ScannerSettings s = ReadScannerSettings();
    if (s["TWAINソース"].empty()) {
        forms::MsgBox("スキャナ（SANE の機器）が選ばれていません。メニューバー　－『スキャナ設定』より設定を行ってください。",
                      forms::vbInformation);
        return;
    }
    const ScanSetup setup = ScanSetupFrom(s);
    imaging::ScanOutcome out;
    {
        // The block ends the wait box, the busy pointer and the job before a failure message is
        // shown.
        forms::BusyPointer busy(*this);
        KAN_MAP_DispDlg1 wait;
        wait.Open();
        // The job holds the device for this scan only: whatever happens it is closed when the job
        // ends, so the next scan never finds it busy.
        imaging::ScanJob IkScan1(setup.request);
        // Read once, so all pages of one run are written in the same format.
        const bool bmp = GetType_BMP();
        int page = 0;
        out = IkScan1.run(
            [&](const imaging::Image& img, int) {
                ++page;
                wait.Progress(page);
                // Progress has just let pending input run, so the row is read and checked again
                // for each page. Without a valid row or path the page is skipped.
                const int r = activeRow();
                const std::string name = r >= 1 && r <= vaSpread1.MaxRows() ? slotCell(CurrentPicNo, r) : "";
                const std::string path = drawingPath(name);
                if (path.empty()) return;
                // A failed save must not escape into the scan job. The error ends here, and if no
                // file stands under the new name keepOnlyAcquired puts the old one back.
                try {
                    img.save(path, bmp ? imaging::Format::Bmp : imaging::Format::Jpeg, 100);
                    Map_Disp(0, 0);
                } catch (const std::exception&) {
                }
            },
            [&] { return !wait.stopRequested(); });
        wait.Unload();
    }
    // A stop is the user's own wish and gets no message; only a real failure beeps and reports.
    if (out.cancelled) return;
    if (!out.ok) {
        forms::Beep();
        // SANE's own words for what went wrong, with its status number.
        forms::MsgBox("画像の取込に失敗しました。ErrNo = " + std::to_string(out.errorNumber) +
                          (out.errorText.empty() ? std::string() : "\r\n" + out.errorText),
                      forms::vbOKOnly);
        return;
    }
    // Reached only by a run that was neither cancelled nor failed.
    ScanAddedFile = true;
}

// --- pasting ---------------------------------------------------------------------------------------

void KAN_MAP::pasteButton(int slot) {
    const int r = activeRow();
    if (r < 1 || r > vaSpread1.MaxRows()) {
        forms::MsgBox("先に事例を呼び出して、\r\n貼り付ける事例にカーソルをあわせてください。\r\n", forms::vbInformation);
        return;
    }
    // Asked before a name is made or confirmed, so an empty clipboard costs the user no question.
    if (!imaging::clipboardHasImage()) {
        forms::MsgBox("貼り付けるデータがありませんでした。", forms::vbInformation);
        return;
    }
    // Unlike a scan, a paste takes its format from the existing name: "A1.BMP" becomes "A1.bmp",
    // while any other extension, such as that of "A1.png", becomes ".jpg".
    std::string n = slotCell(slot, r);
    if (n.empty() || drawingPath(n).empty())
        n = GetPicName(slot, r, "");
    else
        n = QvGlobal::RemoveExtension(n) + (UpperExtension(n) == "BMP" ? ".bmp" : ".jpg");
    if (!DrawingNameFits(n)) {
        forms::MsgBox("ファイル名が長すぎます。60文字までの名前にしてください。", forms::vbInformation);
        return;
    }
    if (forms::MsgBox(n + " の名前で貼り付けても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes) return;
    const std::string before = slotCell(slot, r);
    // Written before the paste because Paist_Start reads the name back from this cell through
    // CurrentPicNo.
    vaSpread1.SetText(slot == 1 ? 4 : 5, r, n);
    CurrentPicNo = slot;
    Paist_Start(slot, n);
    keepOnlyAcquired(slot, r, before);
}

void KAN_MAP::Paist_Start(int, const std::string&) {
    // Looked at again because the confirmation was open in between and the clipboard can change
    // during that time.
    if (!imaging::clipboardHasImage()) return;
    const imaging::Image IkFile1 = imaging::clipboardImage();
    const int r = activeRow();
    const std::string n = r >= 1 && r <= vaSpread1.MaxRows() ? slotCell(CurrentPicNo, r) : "";
    const std::string path = drawingPath(n);
    if (path.empty() || IkFile1.isNull()) return;
    try {
        // Saved at full quality and shown first; a failed save returns before any conversion.
        IkFile1.save(path, UpperExtension(n) == "BMP" ? imaging::Format::Bmp : imaging::Format::Jpeg, 100);
        Map_Disp(0, 0);
    } catch (const std::exception&) {
        return;
    }
    const int q = qualityFromSettings();
    // The file is rewritten in place only when the settings ask for less than 100, as at 100 the
    // saved file already has that quality.
    if (q < 100 && QvGlobal::FileExists(path)) {
        MduConvImage::ConvertImage(path, path, "JPG", q);
        Map_Disp(0, 0);
    }
}

// The crop tool calls this once its cut-out is on the clipboard. It takes the path of the paste
// buttons, so the user still confirms the name, and the picture goes to the row active now, which
// may differ from the one the tool was opened on. Other slot numbers do nothing.
void KAN_MAP::ClipBrdCopy(int PicNo) {
    if (PicNo == 1) Command2_Click(15);
    if (PicNo == 2) Command2_Click(16);
}

// --- crop tool and outside editor -----------------------------------------------------------------

void KAN_MAP::cropButton(int frameKind, int slot) {
    if (vaSpread1.MaxRows() < 1) {
        forms::MsgBox("事例を呼び出して、キャプチャーする事例に\r\nカーソルを移動してください。\r\n", forms::vbInformation);
        return;
    }
    // The drawing is taken from the caption on display and not from the grid cell.
    const std::string name = (slot == 1 ? J_Map1 : J_Map2).caption();
    const std::string file = drawingPath(name);
    if (!name.empty() && SO_JRI_PRN::IsSymbolDrawing(file)) {
        forms::MsgBox("ゼンリンの図面ですので、編集できません。", forms::vbInformation);
        return;
    }
    // One tool at a time: a loaded one is unloaded, which releases its picture, before the
    // assignment below destroys it.
    if (cropTool && cropTool->isLoaded()) cropTool->Unload();
    cropTool = std::make_unique<KAN_MAP_Disp>(this);
    // Loading first runs the form's onLoad, which clears the view; Disp then fills it. With an
    // empty path the tool opens without a picture and the user can choose a file there.
    cropTool->Load();
    cropTool->Disp(this, frameKind, slot, file);
}

void KAN_MAP::openButton(int slot) {
    const int r = activeRow();
    if (r < 1 || r > vaSpread1.MaxRows()) return;
    const std::string file = drawingPath(slotCell(slot, r));
    // A cell with no path, a file that is not there or one not recognised as an image ends
    // quietly.
    if (file.empty() || !mdlFileOperaiotn::IsFile(file) || mdlFileOperaiotn::GetImageType(file) == 0) return;
    // The desktop's application for the file (xdg-open); there is no paint program to fall back on.
    mdlFileOperaiotn::ShellOpenFile(this, file, 1);
    Map_Disp(0, 0);
}

// --- map capture -----------------------------------------------------------------------------------

void KAN_MAP::MapCapture(const std::string& id) {
    if (!CaptureAvailable()) return;
    const int r = activeRow();
    if (r < 1) return;
    // What the capture window needs for one kind of case: the kind compared with LoadedKind, the
    // window, the database and its tables. An empty t3 means the kind has two tables.
    struct Target {
        const char* kind;
        const char* window;
        const char* db;
        const char* t1;
        const char* t2;
        const char* t3;
    };
    static const Target targets[] = {
        {"取引事例(一般の標準地)", "FrmMapCaptureS", "SO_T01.MDB", "主テーブル", "文字テーブル", "実数テーブル"},
        {"取引事例(大規模工場用地)", "FrmMapCaptureS", "SO_T02.MDB", "主テーブル", "文字テーブル", "実数テーブル"},
        {"取引事例(ゴルフ場用地)", "FrmMapCaptureS", "SO_T03.MDB", "主テーブル", "文字テーブル", "実数テーブル"},
        {"賃貸", "FrmMapCapture", "SO_S05.MDB", "賃貸事例１", "賃貸事例２", ""},
        {"造成", "FrmMapCapture", "Qv_SO_Z01.MDB", "造成１", "造成２", ""}};
    const Target* t = nullptr;
    for (const Target& x : targets)
        if (LoadedKind == x.kind) t = &x;
    if (!t) return;  // no capture window for the kind: the commands are off
    std::string window = t->window;
    // Only the 賃貸 kind has a second window, chosen by the command that was pressed.
    if (id == "ID_賃貸(大)地図表示" && LoadedKind == "賃貸") window = "FrmMapCaptureL";
    auto& g = vaSpread1;
    const std::string name = g.GetText(2, r);
    const double number = QvGlobal::LeadingNumber(g.GetText(3, r));
    CaptureForm = captureWindow()(window, *this, name, number, t->db, t->t1, t->t2, t->t3);
    // A reference to the member and not a copy, so c shows whatever CaptureForm holds.
    const CaptureResult& c = CaptureForm;
    // The position is written before the maps are looked at, so it stays even when no map was
    // taken or the user refuses a replacement. Seven decimals: 35.5 is written as "35.5000000".
    if (c.pu_lat != 0) g.SetText(10, r, text::FixedDecimals(c.pu_lat, 7));
    if (c.pu_lon > 0) g.SetText(11, r, text::FixedDecimals(c.pu_lon, 7));
    if (c.pu_zu1 == 0 && c.pu_zu2 == 0) return;
    const bool both = c.pu_zu1 != 0 && c.pu_zu2 != 0;
    if (r > g.MaxRows()) return;
    std::vector<std::string> placed;
    // 0 not asked, 1 yes, 2 no (the combined question of both maps).
    int combined = 0;
    // The capture takes the drawing's name once it stands there whole; a drawing of that name goes
    // to the trash only then, and another old one of the row after it (the user agreed to both).
    auto place = [&](int slot, const std::string& handover, double zoom, const std::string& oldPath) {
        const std::string newName = GetPicName(slot, r, "");
        const std::string target = WorkFolder + "/" + newName;
        // A name that is too long leaves the slot, its old drawing and the hand-over file
        // untouched.
        if (!DrawingNameFits(newName)) return;
        shell::Replacement drawing(WorkFolder);
        drawing.keepReplacedInTrash();
        // The grid, the old drawing and the hand-over file are touched only after the commit, so a
        // failure here leaves the row naming the drawing it had.
        if (!drawing.copy(handover, newName) || !drawing.commit()) {
            forms::MsgBox("「" + target + "」に取り込めませんでした。\r\n" + drawing.errorText() + "\r\n図面は元のままです。",
                          forms::vbExclamation);
            return;
        }
        dropHandOverFile(handover);
        g.SetText(slot == 1 ? 4 : 5, r, newName);
        g.SetText(slot == 1 ? 12 : 13, r, text::FixedDecimals(zoom, 0));
        // Remembered for the JPEG conversion at the end, which handles only what this capture
        // placed.
        placed.push_back(target);
        // The old path is compared with the target as both are spelt on disk. If they are the same
        // file it has just been replaced, and moving it to the trash would take the new drawing
        // away.
        if (!oldPath.empty() && shell::resolveCase(oldPath) != shell::resolveCase(target) && QvGlobal::FileExists(oldPath) &&
            !TrashDrawingFile(oldPath))
            forms::MsgBox("「" + oldPath + "」をごみ箱に移動できませんでした。", forms::vbExclamation);
    };
    const std::string t1 = WorkFolder + "/Tmp_位置図.bmp", t2 = WorkFolder + "/Tmp_地形図.bmp";
    if (c.pu_zu1 != 0 && QvGlobal::FileExists(t1)) {
        const std::string old = g.GetText(4, r);
        const std::string oldPath = drawingPath(old);
        bool go = true;
        // The user is asked only when the drawing named in the row really exists; an empty slot is
        // filled without a question.
        if (!old.empty() && !oldPath.empty() && QvGlobal::FileExists(oldPath)) {
            const int a = forms::MsgBox(both ? "位置図･地形図画像ファイルを置き換えてよろしいですか？"
                                             : "位置図画像ファイルを置き換えてよろしいですか？",
                                        forms::vbYesNo);
            // With both maps the one answer serves for slot 2 as well. If slot 1 had no drawing,
            // combined stays 0 and slot 2 asks its own question.
            if (both) combined = a == forms::vbYes ? 1 : 2;
            go = a == forms::vbYes;
        }
        if (go) place(1, t1, c.pu_zoom1, old.empty() ? std::string() : oldPath);
    }
    if (c.pu_zu2 != 0 && QvGlobal::FileExists(t2)) {
        const std::string old = g.GetText(5, r);
        const std::string oldPath = drawingPath(old);
        bool go = true;
        if (!old.empty() && !oldPath.empty() && QvGlobal::FileExists(oldPath)) {
            // 1 and 2 carry over the answer given for slot 1; with 0 the question for this map
            // alone is put.
            if (both && combined == 1) {
                go = true;
            } else if (both && combined == 2) {
                go = false;
            } else {
                go = forms::MsgBox("地形図画像ファイルを置き換えてよろしいですか？", forms::vbYesNo) == forms::vbYes;
            }
        }
        if (go) place(2, t2, c.pu_zoom2, old.empty() ? std::string() : oldPath);
    }
    bool inRange = true;
    const int q = qualityFromSettings(&inRange);
    // The maps are already in place at this point: with a quality out of range they stay as
    // captured and only the conversion and the refresh are left out.
    if (!inRange) {
        forms::MsgBox("メニューバーの[スキャナ等設定]にある\r\nクオリティー設定を行ってください。\r\n", forms::vbExclamation);
    } else {
        // Unlike the paste, this runs at quality 100 too: the placed files are still plain copies
        // of the .bmp hand-over files.
        for (const std::string& f : placed) MduConvImage::ConvertImage(f, f, "JPG", q);
        ListedFolder.clear();
        FillFileList();
        Map_Disp(0, 0);
    }
    // Runs whether or not the maps were converted, but not when the capture brought no map, as
    // that has returned above.
    CsCmdChange_Click(1);
}

}  // namespace maps::ui
