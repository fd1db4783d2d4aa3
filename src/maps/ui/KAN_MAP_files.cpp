// KAN_MAP: the file panel, assigning files to cases and the preview of a case's drawings.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/save_failure.h"
#include "core/grid/kelmar_controls.h"
#include "maps/ui/KAN_MAP.h"
#include "maps/ui/drawing_files.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/image.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace maps::ui {

namespace {

constexpr const char* kFolderType = "ファイル フォルダ";

std::string typeName(const std::string& name, bool folder) {
    if (folder) return kFolderType;
    std::string ext = mdlFileOperaiotn::GetExtensionPart(name);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext.empty() ? std::string("ファイル") : ext + " ファイル";
}


// What stands at a drawing's name in the work folder and is no drawing file of it (a folder, a
// link, a pipe; another member may have put it there): said before any question, as nothing can be
// copied over it nor shown from it. Empty when the name is free or a plain file. The words give the
// name as it is spelt there.
std::string noDrawingFileAt(const std::string& target) {
    const std::string found = shell::resolveCase(target);
    struct stat st {};
    if (::lstat(found.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return core::FolderInFilesPlaceText(found);
    return "「" + found + "」の場所に、図面ファイルではないもの（" + shell::typeRefusal(st.st_mode) + "）があります。\r\n"
           "図面は設定していません。これを別の場所へ移すか名前を変えてから、もう一度行ってください。";
}

// A drawing that could not be copied into the work folder is not assigned: the cell would name a
// file that is not there. What took its name meanwhile (another member's folder) is said for what it is.
std::string copyFailure(const std::string& path, const std::string& target, const std::string& why) {
    if (std::string there = noDrawingFileAt(target); !there.empty()) return there;
    return "「" + path + "」を作業フォルダに複写できませんでした。\r\n図面は設定していません。\r\n" + why;
}

const char* kNotImageTail =
    "は対応できない画像形式です。\r\n指定できる画像形式は「BMP」、「JPG」です。\r\n"
    "「JAREA Zip」ファイルは、[JAREA取込]するか、解凍してPNGファイルをドラッグ＆ドロップしてください。。";

// Puts the window back whatever the listing met.
struct ListingGuard {
    KAN_MAP& w;
    forms::BusyPointer busy;
    forms::Form::RunGuard run;  // the window takes no command while it lists
    explicit ListingGuard(KAN_MAP& window) : w(window), busy(window), run(window) {
        w.SSPanel3[0].setVisible(true);
        forms::DoEvents();
    }
    ~ListingGuard() {
        w.SSPanel3[0].setVisible(false);
        w.ListView1.clearSelection();
    }
};

}  // namespace

void KAN_MAP::listTypedFolder() {
    if (!folderTyped_) return;
    folderTyped_ = false;
    FillFileList();
}

void KAN_MAP::FillFileList() {
    // The busy panel lets events run: a request made meanwhile (typing, a filter picked) is served
    // after this listing with the box's text at that time, so an older listing never ends up shown.
    if (listing_) {
        relistAfter_ = true;
        return;
    }
    const std::string folder = ImTxtDrive.text();
    if (folder.empty() || !QvGlobal::FolderExists(folder)) return;
    if (folder == ListedFolder && !SkipSameFolderOnce) {
        SkipSameFolderOnce = true;
        return;
    }
    ListedFolder = folder;
    SkipSameFolderOnce = true;
    {
        struct Listing {
            bool& on;
            explicit Listing(bool& flag) : on(flag) { on = true; }
            ~Listing() { on = false; }
        } listing(listing_);
        relistAfter_ = false;
        ListingGuard guard(*this);
        listFolder(folder);
    }
    if (relistAfter_) {
        relistAfter_ = false;
        FillFileList();
    }
}

void KAN_MAP::listFolder(const std::string& folder) {
    ListView1.clear();
    std::vector<FolderEntry> entries;
    try {
        entries = ListFolderEntries(folder, Combo2.text());
    } catch (const std::exception&) {
    }
    for (const FolderEntry& e : entries) {
        const std::string type = typeName(e.name, e.folder);
        const int i = ListView1.add(e.name);
        ListView1.setTag(i, e.name);
        ListView1.setSubItem(i, 1, type);
        ListView1.setSubItem(i, 2, SizeText(e.size));
        ListView1.setSubItem(i, 3, e.modified);
        if (!imgIco.exists(type)) {
            // The first entry of a type gives the icon of every entry of that type.
            Picture1.setPicture(forms::PictureSource{{}, QvGlobal::AddPathSeparator(folder) + e.name});
            imgIco.add(type, Picture1.picture());
            imgIcoSmall.add(type, Picture1.picture());
        }
        ListView1.setIcon(i, type);
        ListView1.setSmallIcon(i, type);
    }
}

void KAN_MAP::goParentFolder() {
    const std::string location = ImTxtDrive.text();
    if (location.empty() || !QvGlobal::FolderExists(location)) return;
    fs::path p = fs::path(location).lexically_normal();
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    const fs::path root = fs::path(mdlFileOperaiotn::GetDriveRoot(p.string())).lexically_normal();
    if (p == root || !p.has_relative_path()) return;
    const std::string parent = p.parent_path().string();
    if (!parent.empty()) ImTxtDrive.setText(parent);
}

void KAN_MAP::onFileDblClick() {
    const int item = ListView1.selectedItem();
    if (item < 1 || item > ListView1.count()) return;
    const forms::ListViewItem entry = ListView1.item(item);
    const std::string path = QvGlobal::AddPathSeparator(ImTxtDrive.text()) + entry.text;
    if (entry.subItem(1) == kFolderType) {
        ImTxtDrive.setText(path);
        return;
    }
    auto& g = vaSpread1;
    const int col = g.ActiveCol(), row = g.ActiveRow();
    if (row < 1 || row > g.MaxRows()) return;
    if (col != 4 && col != 5) {
        forms::MsgBox("事例一覧のカーソルを【位置図】か【地形図】の欄に移動してください。", forms::vbInformation);
        return;
    }
    const std::string ext = UpperExtension(entry.text);
    if (mdlFileOperaiotn::GetImageType(path) == 0 && ext != "TIF" && ext != "TIFF") {
        forms::MsgBox("このファイルは図面ファィルではありません！", forms::vbInformation);
        SelectAssignedFile(col, row);
        return;
    }
    const std::string name = entry.text;
    if (!DrawingNameFits(name)) {
        forms::MsgBox("ファイル名が長すぎます。60文字までの名前にしてください。", forms::vbInformation);
        return;
    }
    const std::string target = WorkFolder + "/" + name;
    if (const std::string there = noDrawingFileAt(target); !there.empty()) {
        forms::MsgBox(there, forms::vbExclamation);
        SelectAssignedFile(col, row);
        return;
    }
    std::error_code ec;
    if (!fs::equivalent(path, target, ec)) {
        // A drawing is shown from the work folder alone: a name with no file of it there would be
        // stored and never shown, so いいえ then assigns nothing; with a file of the name there,
        // いいえ assigns that file. The question says which.
        const bool there = QvGlobal::FileExists(target);
        const std::string question = std::string("作業フォルダに図面ファイルを複写しても良いですか\r\n\r\n") +
                                     (there ? "［いいえ］を押すと、作業フォルダにある同じ名前の図面が設定されます。"
                                            : "［いいえ］を押すと、図面は設定されません。");
        bool copy = forms::MsgBox(question, forms::vbQuestion | forms::vbYesNo) == forms::vbYes;
        // Looked at again once answered: another member may have put something at the name meanwhile.
        if (copy) {
            if (const std::string odd = noDrawingFileAt(target); !odd.empty()) {
                forms::MsgBox(odd, forms::vbExclamation);
                SelectAssignedFile(col, row);
                return;
            }
            copy = !QvGlobal::FileExists(target) ||
                   forms::MsgBox("このファイルは既に存在しますが上書きしても良いですか？", forms::vbQuestion | forms::vbYesNo) != forms::vbNo;
        }
        if (!copy && !there) {
            SelectAssignedFile(col, row);
            return;
        }
        // The drawing there is replaced whole and read back, and goes to the trash only then.
        if (std::string why; copy && shell::replaceByCopy(path, target, &why, /*trashOld=*/true) != 0) {
            forms::MsgBox(copyFailure(path, target, why), forms::vbExclamation);
            SelectAssignedFile(col, row);
            return;
        }
    }
    g.SetText(col, row, name);
    const bool down = Option1[0].value();
    int nc = col, nr = row;
    if (col == 4) {
        if (down) nr = row + 1; else nc = 5;
    } else {
        nr = row + 1;
        nc = down ? 5 : 4;
    }
    if (nr <= g.MaxRows()) {
        g.setActiveCell(nc, nr);
        Map_Disp(0, nr);
    } else {
        Map_Disp(0, 0);
    }
    SelectAssignedFile(g.ActiveCol(), g.ActiveRow());
}

void KAN_MAP::SetPicFile(const std::string& szFileName, int PicNo) {
    auto& g = vaSpread1;
    const int row = g.ActiveRow();
    if (row < 1 || row > g.MaxRows()) {
        forms::MsgBox("先に事例を呼び出して、\r\n図面を設定する事例にカーソルをあわせてください。\r\n", forms::vbInformation);
        return;
    }
    const int c = PicNo == 1 ? 4 : 5;
    const std::string head = "指定したファイル\r\n「" + szFileName + "」\r\n";
    struct stat st {};
    if (::stat(szFileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        forms::MsgBox(head + "は図面ファイルではありません（" + shell::typeRefusal(st.st_mode) + "）。\r\n"
                             "図面のファイル（BMP、JPG、PNG）をドロップしてください。",
                      forms::vbExclamation);
        return;
    }
    if (!mdlFileOperaiotn::IsFile(szFileName)) {
        forms::MsgBox(head + "は存在しませんでした。", forms::vbExclamation);
        return;
    }
    if (mdlFileOperaiotn::GetImageType(szFileName) == 0) {
        forms::MsgBox(head + kNotImageTail, forms::vbExclamation);
        return;
    }
    const std::string name = mdlFileOperaiotn::GetFileNamePart(szFileName);
    if (!DrawingNameFits(name)) {
        forms::MsgBox(head + "はファイル名が長すぎます。60文字までの名前にしてください。", forms::vbExclamation);
        return;
    }
    const std::string target = WorkFolder + "/" + name;
    if (const std::string there = noDrawingFileAt(target); !there.empty()) {
        forms::MsgBox(there, forms::vbExclamation);
        return;
    }
    std::error_code ec;
    const bool sameFile = fs::equivalent(szFileName, target, ec);
    const std::string current = g.GetText(c, row);
    const std::string caseText = g.GetText(2, row) + "-" + g.GetText(3, row);
    const std::string currentPath = drawingPath(current);
    // The slot's own file is never trashed to make room for itself.
    const bool currentIsSource = !currentPath.empty() && fs::equivalent(currentPath, szFileName, ec);
    if (!current.empty()) {
        if (forms::MsgBox(caseText + "に指定した図面\r\n「" + szFileName + "」\r\nを設定します。\r\n"
                                     "現在登録されている図面は「ごみ箱」へ移動します。\r\nよろしいですか？\r\n",
                          forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
            return;
    } else {
        forms::Beep();
        if (forms::MsgBox(caseText + "に指定した図面\r\n「" + szFileName + "」\r\nを設定します。\r\nよろしいですか？\r\n",
                          forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
            return;
    }
    // Looked at again once answered: another member may have put something at the name meanwhile.
    if (const std::string odd = noDrawingFileAt(target); !odd.empty()) {
        forms::MsgBox(odd, forms::vbExclamation);
        return;
    }
    const bool trashCurrent = !current.empty() && !currentIsSource && !currentPath.empty() && mdlFileOperaiotn::IsFile(currentPath);
    const bool currentIsTarget = trashCurrent && fs::equivalent(currentPath, target, ec);
    // Another drawing of the same name is replaced only when the user says so (asked before anything moves).
    if (!sameFile && !currentIsTarget && QvGlobal::FileExists(target) &&
        forms::MsgBox("このファイルは既に存在しますが上書きしても良いですか？", forms::vbQuestion | forms::vbYesNo) !=
            forms::vbYes)
        return;
    // The old drawing goes to the trash or stays: a failure ends the assignment, nothing lost. It
    // goes once the new one is in the work folder; one the new one takes the name of goes with the
    // copy, once the copy stands whole and read back.
    auto trashOld = [&] {
        if (!trashCurrent || TrashDrawingFile(currentPath)) return true;
        forms::MsgBox("「" + currentPath + "」をごみ箱に移動できませんでした。", forms::vbExclamation);
        return false;
    };
    std::string assigned = name;
    const bool made = !sameFile && !QvGlobal::FileExists(target);
    if (!sameFile) {
        if (std::string why; shell::replaceByCopy(szFileName, target, &why, /*trashOld=*/true) != 0) {
            forms::MsgBox(copyFailure(szFileName, target, why), forms::vbExclamation);
            return;
        }
        forms::DoEvents();
    }
    if (!currentIsTarget && !trashOld()) {
        // The assignment ends as if never begun: the copy made for it goes again.
        // lets go: the copy it has just made for an assignment given up when the old drawing would not go to the trash
        if (made) fs::remove(target, ec);
        return;
    }
    if (UpperExtension(name) == "PNG") {
        const std::string jpeg = KELMAR::ConvertImageFile(target, 5);
        if (!jpeg.empty()) assigned = jpeg;
    }
    g.SetText(c, row, assigned);
    Map_Disp(0, 0);
}

double KAN_MAP::GetBairitu(double SourcePicWidth, double SourcePicHeight, double TransPicWidth, double TransPicHeight) {
    if (TransPicWidth == 0 || TransPicHeight == 0) return 0;
    const double r = std::max(SourcePicWidth / TransPicWidth, SourcePicHeight / TransPicHeight);
    if (TransPicWidth < SourcePicWidth || TransPicHeight < SourcePicHeight) return r == 0 ? 0 : 1 / r;
    return 1;
}

void KAN_MAP::Map_Disp(int, int NewRow) {
    if (ListLoading) return;
    if (!CallerForm && !SSPanel2[1].visible()) return;
    for (int i = 0; i < 2; ++i) {
        SSPanel1[i].setVisible(false);
        Pic[i].Cls();
        Pic[i].setImagePath("");
        drawn_[i] = {0, 0};
    }
    J_Name.setCaption(" 事例番号：");
    J_SYOZAI.setCaption(" 所 在 地：");
    J_Map1.setCaption("");
    J_Map2.setCaption("");
    const auto& g = vaSpread1;
    const int row = NewRow != 0 ? NewRow : g.ActiveRow();
    if (row < 1 || row > g.MaxRows()) return;
    J_Map1.setCaption(g.GetText(4, row));
    J_Map2.setCaption(g.GetText(5, row));
    // A case without a number shows its name alone: "－0" would read as a number it does not have.
    const double number = QvGlobal::LeadingNumber(g.GetText(7, row));
    J_Name.setCaption(" 事例番号：" + g.GetText(6, row) + (number != 0 ? "－" + text::FixedDecimals(number, 0) : std::string()));
    J_SYOZAI.setCaption(" 所 在 地：" + g.GetText(8, row));
    const forms::Label* labels[2] = {&J_Map1, &J_Map2};
    for (int i = 0; i < 2; ++i) {
        const std::string name = labels[i]->caption();
        if (name.empty()) continue;
        const std::string path = drawingPath(name);
        bool shown = false;
        try {
            shown = !path.empty() && mdlFileOperaiotn::GetImageType(path) != 0 && DrawScaledPicture(i, path);
        } catch (...) {
        }
        if (!shown) SSPanel1[i].setVisible(true);
    }
}

bool KAN_MAP::DrawScaledPicture(int index, const std::string& path) {
    const int i = index == 0 ? 0 : 1;
    if (!QvGlobal::FileExists(path)) return false;
    try {
        const auto info = imaging::infoOf(path);
        if (!info || info->width <= 0 || info->height <= 0) return false;
        const int bw = Pic[i].geometry().width / 15, bh = Pic[i].geometry().height / 15;
        const double f = GetBairitu(info->width, info->height, bw, bh);
        const int w = static_cast<int>(info->width * f), h = static_cast<int>(info->height * f);
        if (w <= 0 || h <= 0) return false;
        // The preview is decoded at its drawn size, so a large photograph is never decoded whole.
        const imaging::Image view = imaging::loadForView(path, w, h);
        if (!previews_ || !previews_->ok()) previews_ = std::make_unique<shell::TemporaryFolder>(core::folders().ProgramFolder, "drawings");
        if (!previews_->ok()) return false;
        static int serial = 0;
        const std::string shown = previews_->file("pic" + std::to_string(i) + "_" + std::to_string(++serial) + ".png");
        const std::string old = Pic[i].imagePath();
        view.save(shown, imaging::Format::Png);
        // A case's drawing is the office's: its preview only the user's to read.
        std::error_code ec;
        fs::permissions(shown, fs::perms::owner_read | fs::perms::owner_write, ec);
        Pic[i].Cls();
        Pic[i].setImagePath(shown);
        // lets go: the window's own preview pictures
        if (!old.empty() && old.rfind(previews_->path() + "/", 0) == 0) fs::remove(old, ec);
        drawn_[i] = {w, h};
        return true;
    } catch (const std::exception&) {
        drawn_[i] = {0, 0};
        return false;
    }
}

}  // namespace maps::ui
