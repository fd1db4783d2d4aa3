// KAN_EXP: the folder browser ("フォルダ／ドライブ表示"). Lists the folders and files of a location
// with their type and last-modified time, moves through folders, sorts by a column and opens the
// file manager's properties of an entry. It changes nothing on disk.
//
// The list is shown in the report (columns) view; the forms layer has no icon list view, so the
// icon views and the per-type icons are not offered.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class KAN_EXP : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Label Label1{*this, "Label1"};
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::Button cmdFolder{*this, "cmdFolder"};
    forms::Button cmdFolderParent{*this, "cmdFolderParent"};
    forms::Grid ListView1{*this, "ListView1"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    KAN_EXP();

    // Shows the browser modally, at `path` when it is an existing folder.
    void Disp(const std::string& path);
    void RefreshList();
    void ShowProperties();
    void ToolCommand(const std::string& id);
    // Sorts by column 1-3; the same column again reverses the order.
    void SortBy(int column);

    struct Item {
        std::string name;
        std::string type;      // "ファイル フォルダ" for folders
        std::string modified;  // "yyyy/mm/dd hh:mm:ss"
    };
    const std::vector<Item>& items() const { return items_; }
    // The type name an entry shows: folders "ファイル フォルダ", files by their extension.
    static std::string TypeName(const std::string& path, bool folder);

private:
    void AddListItem(const std::string& folder, const std::string& name, bool isFolder);
    void showItems();
    void onItemDblClick(int row);
    void goParent();
    void browse();

    std::vector<Item> items_;
    int selected_ = 0;     // 1-based row of the chosen item, 0 = none
    int sortColumn_ = 0;   // 0 = the order of the file system
    bool descending_ = false;
};
