/*
 * Lists the folders and files of one location and moves between folders. The text of ImTxtDrive is
 * the single state behind it: start-up, double-click, parent and browse all just set that text,
 * and its change handler rebuilds the list through RefreshList. Each row carries a type name from
 * TypeName, which serves as the key of its icon in both image lists and tells a double-click
 * whether the row is a folder.
 */
#include "app/KAN_EXP.h"

#include "app/file_properties.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/base/dialogs.h"
#include "core/base/drive_wait.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace {

// Also compared with a row's type column to recognise folders. A file's type is "ファイル" or ends in
// " ファイル", so it cannot equal this text.
constexpr const char* kFolderType = "ファイル フォルダ";

// Gives the local time of the last change, or an empty text when it cannot be read, so such an
// entry is still listed.
std::string modifiedText(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return {};
    // The file clock may count from another epoch than the system clock, so the time is converted
    // before it becomes a time_t.
    const auto sys = std::chrono::file_clock::to_sys(t);
    const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

KAN_EXP::KAN_EXP() : Form("KAN_EXP", "フォルダ／ドライブ表示") {
    setDialog(true);
    setSize(9600, 7200);
    Label1.setCaption("表示する場所：");
    cmdFolder.setCaption("参照");
    cmdFolderParent.setToolTip("1つ上のフォルダへ");
    cmdFolderParent.setCaption("↑");
    cmdCancel.setCaption("閉じる(&C)");
    cmdCancel.setCancel(true);
    // Kept hidden: it is the drawing surface from which AddListItem takes the icons.
    Picture1.setVisible(false);
    Picture1.setSize(540, 540);
    imgIcoSmall.setImageSize(16);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_大きいアイコン", "大きいアイコン");
    tb.addTool("ID_小さいアイコン", "小さいアイコン");
    tb.addTool("ID_リスト", "一覧");
    tb.addTool("ID_レポート", "詳細");
    tb.addTool("ID_再表示", "再表示");
    tb.addTool("ID_プロパティ", "プロパティ");
    tb.addBand("ToolBar1", {"ID_大きいアイコン", "ID_小さいアイコン", "ID_リスト", "ID_レポート", "", "ID_再表示", "",
                            "ID_プロパティ"});
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    row({&Label1, &ImTxtDrive, &cmdFolder, &cmdFolderParent});
    forms::LayoutItem list;
    list.control = &ListView1;
    row(std::vector<forms::LayoutItem>{list}, nullptr, true);
    row({forms::stretch(), &cmdCancel});

    ListView1.setView(forms::lvwReport);
    ListView1.addColumn("名前", 36 * 120);
    ListView1.addColumn("種類", 18 * 120);
    ListView1.addColumn("更新日時", 20 * 120);
    ListView1.setIcons(&imgIco);
    ListView1.setSmallIcons(&imgIcoSmall);
    ListView1.setFullRowSelect(true);
    ListView1.setSortOnHeaderClick(true);

    // Navigation code sets the text and leaves the listing to this handler; without it the list
    // would keep showing the previous folder.
    ImTxtDrive.onChange = [this] { RefreshList(); };
    cmdFolder.onClick = [this] { browse(); };
    cmdFolderParent.onClick = [this] { goParent(); };
    cmdCancel.onClick = [this] { Unload(); };
    ListView1.onDblClick = [this] { onItemDblClick(ListView1.selectedItem()); };
    onLoad = [this] {
        const std::string drive = KELMAR::LoadLastDrive();
        if (!drive.empty()) {
            // Trailing blanks of the stored drive are cut before it is tried as a location.
            std::string d = drive;
            while (!d.empty() && d.back() == ' ') d.pop_back();
            KELMAR::WaitForDrive(ImTxtDrive, d, 2);
        }
    };
}

void KAN_EXP::Disp(const std::string& path) {
    // Loading comes first because the load handler restores the last drive; a valid path set
    // afterwards takes its place.
    Load();
    if (!path.empty() && QvGlobal::FolderExists(path)) ImTxtDrive.setText(path);
    Show(true);
}

// The name comes from the last extension in capitals: "report.pdf" gives "PDF ファイル" and "a.tar.gz"
// gives "GZ ファイル". Without an extension, as in "README" or ".profile", it is plain "ファイル".
std::string KAN_EXP::TypeName(const std::string& path, bool folder) {
    if (folder) return kFolderType;
    std::string ext = fs::path(path).extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext.empty() ? std::string("ファイル") : ext + " ファイル";
}

// A failed lookup counts as no icon, so the caller draws one instead of stopping the listing.
bool KAN_EXP::HasTypeIcon(const std::string& typeName) const {
    try {
        return imgIco.exists(typeName);
    } catch (const std::exception&) {
        return false;
    }
}

void KAN_EXP::DrawShellIcon(const std::string& path) {
    Picture1.Cls();
    Picture1.setPicture(forms::PictureSource{{}, path});
}

// Adds one row: name, type and time, with the name as its tag. The icons are set last because
// their key must be in both image lists by then.
void KAN_EXP::AddListItem(const std::string& folder, const std::string& name, bool isFolder) {
    const std::string full = QvGlobal::AddPathSeparator(folder) + name;
    const std::string type = TypeName(full, isFolder);
    const int i = ListView1.add(name);
    ListView1.setTag(i, name);
    ListView1.setSubItem(i, 1, type);
    ListView1.setSubItem(i, 2, modifiedText(full));
    if (!HasTypeIcon(type)) {
        // The first entry of a type gives the icon of every entry of that type.
        DrawShellIcon(full);
        imgIco.add(type, Picture1.picture());
        imgIcoSmall.add(type, Picture1.picture());
    }
    ListView1.setIcon(i, type);
    ListView1.setSmallIcon(i, type);
}

std::vector<KAN_EXP::Item> KAN_EXP::items() const {
    std::vector<Item> out;
    for (const forms::ListViewItem& it : ListView1.items()) out.push_back({it.text, it.subItem(1), it.subItem(2)});
    return out;
}

// The list is emptied before the location is checked, so an empty or unknown location shows
// nothing rather than the old entries. The image lists are kept, so types already seen need no new
// drawing.
void KAN_EXP::RefreshList() {
    ListView1.clear();
    const std::string location = ImTxtDrive.text();
    if (location.empty() || !QvGlobal::FolderExists(location)) return;
    std::vector<std::string> folders, files;
    std::error_code ec;
    // The error-code forms keep an unreadable folder from throwing: a failure ends the loop, and
    // the entries gathered so far are still shown.
    for (fs::directory_iterator it(location, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // An entry whose kind cannot be read counts as not a folder and is listed among the files.
        std::error_code kindError;
        (it->is_directory(kindError) ? folders : files).push_back(it->path().filename().string());
    }
    // Folders come before files; within each group the order is the one the directory gives, which
    // the standard leaves open.
    for (const auto& f : folders) AddListItem(location, f, true);
    for (const auto& f : files) AddListItem(location, f, false);
}

void KAN_EXP::SortBy(int column) { ListView1.clickColumn(column); }

void KAN_EXP::onItemDblClick(int item) {
    // Rows count from 1, so this also turns away a double-click with nothing selected.
    if (item < 1 || item > ListView1.count()) return;
    const forms::ListViewItem entry = ListView1.item(item);
    if (entry.subItem(1) != kFolderType) return;
    ImTxtDrive.setText(QvGlobal::AddPathSeparator(ImTxtDrive.text()) + entry.text);
}

// Moves one level up: "/home/user/docs/" first loses its trailing separator and then becomes
// "/home/user". At a root, or when the location is not an existing folder, nothing changes.
void KAN_EXP::goParent() {
    const std::string location = ImTxtDrive.text();
    if (location.empty() || !QvGlobal::FolderExists(location)) return;
    fs::path p = fs::path(location).lexically_normal();
    if (p.has_filename() == false && p.has_parent_path()) p = p.parent_path();  // a trailing separator
    const fs::path root = fs::path(mdlFileOperaiotn::GetDriveRoot(p.string())).lexically_normal();
    if (p == root || !p.has_relative_path()) return;  // a drive root
    const std::string parent = p.parent_path().string();
    if (!parent.empty()) ImTxtDrive.setText(parent);
}

void KAN_EXP::browse() {
    const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", ImTxtDrive.text(), 0);
    // An empty answer means no folder was chosen, and the location stays.
    if (!chosen.empty()) ImTxtDrive.setText(chosen);
}

void KAN_EXP::ShowProperties() {
    const int selected = ListView1.selectedItem();
    if (selected < 1) {
        forms::MsgBox("ファイル又はフォルダが選択されていません。", forms::vbExclamation);
        return;
    }
    const std::string path = QvGlobal::AddPathSeparator(ImTxtDrive.text()) + ListView1.item(selected).text;
    // Without a file manager of the desktop that answers, our own dialog shows the properties.
    if (mdlFileOperaiotn::ShowFileProperties(this, path) != 0) {
        FileProperties dialog;
        dialog.Disp(path);
        if (dialog.isLoaded()) dialog.Unload();
    }
}

void KAN_EXP::ToolCommand(const std::string& id) {
    if (id == "ID_大きいアイコン")
        ListView1.setView(forms::lvwIcon);
    else if (id == "ID_小さいアイコン")
        ListView1.setView(forms::lvwSmallIcon);
    else if (id == "ID_リスト")
        ListView1.setView(forms::lvwList);
    else if (id == "ID_レポート")
        ListView1.setView(forms::lvwReport);
    else if (id == "ID_再表示")
        RefreshList();
    else if (id == "ID_プロパティ")
        ShowProperties();
}
