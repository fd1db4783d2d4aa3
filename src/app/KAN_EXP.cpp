#include "app/KAN_EXP.h"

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
#include "core/grid/cla_spread.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderType = "ファイル フォルダ";

std::string modifiedText(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return {};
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
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_再表示", "再表示");
    tb.addTool("ID_プロパティ", "プロパティ");
    tb.addBand("ToolBar1", {"ID_再表示", "", "ID_プロパティ"});
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    row({&Label1, &ImTxtDrive, &cmdFolder, &cmdFolderParent});
    forms::LayoutItem list;
    list.control = &ListView1;
    row(std::vector<forms::LayoutItem>{list}, nullptr, true);
    row({forms::stretch(), &cmdCancel});

    core::ClaSpread spd;
    spd.StartObject(ListView1);
    ListView1.setMaxCols(3);
    ListView1.setMaxRows(0);
    spd.ColWidth(0, 0);
    spd.ColWidth(1, 36);
    spd.ColWidth(2, 18);
    spd.ColWidth(3, 20);
    spd.CellValue(1, 0, "名前");
    spd.CellValue(2, 0, "種類");
    spd.CellValue(3, 0, "更新日時");
    spd.EndObject();

    ImTxtDrive.onChange = [this] { RefreshList(); };
    cmdFolder.onClick = [this] { browse(); };
    cmdFolderParent.onClick = [this] { goParent(); };
    cmdCancel.onClick = [this] { Unload(); };
    ListView1.onCellClick = [this](int col, int row) {
        if (row == 0) {
            if (col >= 1 && col <= 3) SortBy(col);
        } else if (row <= static_cast<int>(items_.size())) {
            selected_ = row;
        }
    };
    ListView1.onCellDblClick = [this](int, int row) { onItemDblClick(row); };
    onLoad = [this] {
        const std::string drive = KELMAR::LoadLastDrive();
        if (!drive.empty()) {
            std::string d = drive;
            while (!d.empty() && d.back() == ' ') d.pop_back();
            KELMAR::WaitForDrive(ImTxtDrive, d, 2);
        }
    };
}

void KAN_EXP::Disp(const std::string& path) {
    Load();
    if (!path.empty() && QvGlobal::FolderExists(path)) ImTxtDrive.setText(path);
    Show(true);
}

std::string KAN_EXP::TypeName(const std::string& path, bool folder) {
    if (folder) return kFolderType;
    std::string ext = fs::path(path).extension().string();
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext.empty() ? std::string("ファイル") : ext + " ファイル";
}

void KAN_EXP::AddListItem(const std::string& folder, const std::string& name, bool isFolder) {
    const std::string full = QvGlobal::AddPathSeparator(folder) + name;
    items_.push_back(Item{name, TypeName(full, isFolder), modifiedText(full)});
}

void KAN_EXP::RefreshList() {
    items_.clear();
    selected_ = 0;
    const std::string location = ImTxtDrive.text();
    if (!location.empty() && QvGlobal::FolderExists(location)) {
        std::vector<std::string> folders, files;
        std::error_code ec;
        for (fs::directory_iterator it(location, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code kindError;
            (it->is_directory(kindError) ? folders : files).push_back(it->path().filename().string());
        }
        for (const auto& f : folders) AddListItem(location, f, true);
        for (const auto& f : files) AddListItem(location, f, false);
        if (sortColumn_ != 0) {
            const int col = sortColumn_;
            auto key = [col](const Item& i) -> const std::string& {
                return col == 1 ? i.name : col == 2 ? i.type : i.modified;
            };
            std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
                return descending_ ? key(b) < key(a) : key(a) < key(b);
            });
        }
    }
    showItems();
}

void KAN_EXP::showItems() {
    ListView1.setMaxRows(static_cast<int>(items_.size()));
    for (std::size_t r = 0; r < items_.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        ListView1.SetText(1, row, items_[r].name);
        ListView1.SetText(2, row, items_[r].type);
        ListView1.SetText(3, row, items_[r].modified);
    }
}

void KAN_EXP::SortBy(int column) {
    if (column == sortColumn_) {
        descending_ = !descending_;
    } else {
        sortColumn_ = column;
        descending_ = false;
    }
    RefreshList();
}

void KAN_EXP::onItemDblClick(int row) {
    if (row < 1 || row > static_cast<int>(items_.size())) return;
    const Item item = items_[row - 1];
    if (item.type != kFolderType) return;
    ImTxtDrive.setText(QvGlobal::AddPathSeparator(ImTxtDrive.text()) + item.name);
}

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
    if (!chosen.empty()) ImTxtDrive.setText(chosen);
}

void KAN_EXP::ShowProperties() {
    if (selected_ < 1 || selected_ > static_cast<int>(items_.size())) {
        forms::MsgBox("ファイル又はフォルダが選択されていません。", forms::vbExclamation);
        return;
    }
    mdlFileOperaiotn::ShowFileProperties(this, QvGlobal::AddPathSeparator(ImTxtDrive.text()) + items_[selected_ - 1].name);
}

void KAN_EXP::ToolCommand(const std::string& id) {
    if (id == "ID_再表示")
        RefreshList();
    else if (id == "ID_プロパティ")
        ShowProperties();
}
