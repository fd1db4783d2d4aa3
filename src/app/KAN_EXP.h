// KAN_EXP: the folder browser ("フォルダ／ドライブ表示"). Lists the folders and files of a location
// with their type and last-modified time, moves through folders, sorts by a column and opens the
// file manager's properties of an entry. It changes nothing on disk.
//
// The list view shows large icons, small icons, a list or the report columns; each type of entry
// gets the file manager's icon of its first entry, kept in the two image lists under its type name.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/forms/toolbar.h"

class KAN_EXP : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Label Label1{*this, "Label1"};
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::Button cmdFolder{*this, "cmdFolder"};
    forms::Button cmdFolderParent{*this, "cmdFolderParent"};
    forms::ListView ListView1{*this, "ListView1"};
    forms::ImageList imgIco{*this, "imgIco"};
    forms::ImageList imgIcoSmall{*this, "imgIcoSmall"};
    forms::Picture Picture1{*this, "Picture1"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    KAN_EXP();

    // Shows the browser modally, at `path` when it is an existing folder.
    void Disp(const std::string& path);
    void RefreshList();
    void ShowProperties();
    void ToolCommand(const std::string& id);
    // Sorts by column 1-3 as a click on its header does; the same column again reverses the order.
    void SortBy(int column);
    // True when the large image list holds an icon for the type name.
    bool HasTypeIcon(const std::string& typeName) const;
    // Draws the file manager's icon of the entry into Picture1.
    void DrawShellIcon(const std::string& path);

    struct Item {
        std::string name;
        std::string type;      // "ファイル フォルダ" for folders
        std::string modified;  // "yyyy/mm/dd hh:mm:ss"
    };
    // The entries as the list shows them, in its order.
    std::vector<Item> items() const;
    // The type name an entry shows: folders "ファイル フォルダ", files by their extension.
    static std::string TypeName(const std::string& path, bool folder);

private:
    void AddListItem(const std::string& folder, const std::string& name, bool isFolder);
    void onItemDblClick(int item);
    void goParent();
    void browse();
};
