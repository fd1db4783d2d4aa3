// ListView and ImageList: the list of items in four views (large icons, small icons, list, and
// the report view with column headers), with check boxes, single or free multi-selection (Ctrl
// toggles, Shift extends), sorting by a column, item keys, tags and data, and icons from image
// lists. Indexes of columns and items count from 1, as the screens count them; 0 = none.
//
//   Lve.addColumn("項目名", 3000);  Lve.addColumn("昇順・降順", 1000);
//   Lve.setView(forms::lvwReport);  Lve.setMultiSelect(true);  Lve.setFullRowSelect(true);
//   int i = Lve.add("所在地", "K1");  Lve.setSubItem(i, 1, "昇順");
//   Lve.onItemClick = [this](int item) { ... };
//   // tests: Lve.clickItem(2); Lve.clickItem(3, forms::vbShiftMask); Lve.clickColumn(1);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/picture_source.h"

namespace forms {

enum ListViewMode : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

// Images by key, for the icons of a list view (ImageList control; no window of its own).
class ImageList : public Control {
public:
    ImageList(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "ImageList"; }
    bool canFocus() const override { return false; }

    struct Image {
        std::string key;
        PictureSource picture;
    };
    // Adds an image; a key already present is error 35602 ("キーが重複しています。").
    int add(const std::string& key, PictureSource picture);
    bool exists(const std::string& key) const { return find(key) != nullptr; }
    const Image* find(const std::string& key) const;
    int count() const { return static_cast<int>(images_.size()); }
    const std::vector<Image>& images() const { return images_; }
    void clear();
    // Size the images are shown at, in pixels (32 for large icons, 16 for small).
    int imageSize() const { return size_; }
    void setImageSize(int pixels);

private:
    std::vector<Image> images_;
    int size_ = 32;
};

struct ColumnHeader {
    std::string text;
    int width = 1440;  // twips
    Align alignment = Align::Left;
    std::string key;
};

struct ListViewItem {
    std::string key;
    std::string text;
    std::vector<std::string> subItems;  // SubItems(1) is the second column
    std::string tag;
    long data = 0;
    std::string icon;       // key in the large-icon list
    std::string smallIcon;  // key in the small-icon list
    bool checked = false;
    bool selected = false;
    Color foreColor = kDefaultColor;
    bool bold = false;
    // "" beyond the sub-items set.
    const std::string& subItem(int i) const;
};

class ListView : public Control {
public:
    ListView(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "ListView"; }

    int view() const { return view_; }
    void setView(int mode);

    // --- columns (ColumnHeaders) ---
    int addColumn(std::string text, int widthTwips = 1440, Align alignment = Align::Left, std::string key = {});
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const ColumnHeader& column(int i) const;
    void setColumnWidth(int i, int twips);
    void clearColumns();

    // --- items (ListItems) ---
    int count() const { return static_cast<int>(items_.size()); }
    // Adds an item at the end (or before item `at`); a key already present is error 35602. In a
    // sorted list the item takes its place by the sort. Answers its index.
    int add(std::string text, std::string key = {}, std::string icon = {}, std::string smallIcon = {}, int at = 0);
    const ListViewItem& item(int i) const;
    const std::vector<ListViewItem>& items() const { return items_; }
    void setItemText(int i, std::string text);
    void setSubItem(int i, int sub, std::string text);
    void setTag(int i, std::string tag);
    void setItemData(int i, long data);
    void setIcon(int i, std::string key);
    void setSmallIcon(int i, std::string key);
    void setItemForeColor(int i, Color c);
    void setItemBold(int i, bool on);
    void remove(int i);
    void clear();
    // Index of the item with that key or text; 0 when none.
    int findKey(const std::string& key) const;
    int findText(const std::string& text) const;

    // --- selection and check boxes ---
    bool multiSelect() const { return multi_; }
    void setMultiSelect(bool on);
    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    bool fullRowSelect() const { return fullRow_; }
    void setFullRowSelect(bool on) { fullRow_ = on; notify(Prop::State); }
    bool hideSelection() const { return hideSel_; }
    void setHideSelection(bool on) { hideSel_ = on; notify(Prop::State); }
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on) { gridLines_ = on; notify(Prop::State); }
    bool selected(int i) const { return item(i).selected; }
    // From code, without events; a single-selection list keeps one item selected at most.
    void setSelected(int i, bool on);
    void clearSelection();
    std::vector<int> selectedItems() const;
    // The current item when it is selected, else the first selected one; 0 when none.
    int selectedItem() const;
    // Selects the item (alone in a single-selection list) and makes it current; 0 clears.
    void setSelectedItem(int i);
    int currentItem() const { return current_; }
    bool checked(int i) const { return item(i).checked; }
    // From code, without ItemCheck.
    void setChecked(int i, bool on);

    // --- sorting ---
    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    // Column of the sort, 0 = the item texts, n = SubItems(n).
    int sortKey() const { return sortKey_; }
    void setSortKey(int column);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    // A header click sorts by its column (again: the other way) before ColumnClick fires.
    bool sortOnHeaderClick() const { return headerSort_; }
    void setSortOnHeaderClick(bool on) { headerSort_ = on; }

    // --- scrolling ---
    // Asks the view to scroll the item into view.
    void ensureVisible(int i);
    int scrollRequest() const { return scrollTo_; }
    void clearScrollRequest() { scrollTo_ = 0; }

    // --- icons ---
    ImageList* icons() const { return icons_; }
    void setIcons(ImageList* list) { icons_ = list; notify(Prop::Items); }
    ImageList* smallIcons() const { return smallIcons_; }
    void setSmallIcons(ImageList* list) { smallIcons_ = list; notify(Prop::Items); }

    // --- events ---
    std::function<void(int item)> onItemClick;
    std::function<void(int column)> onColumnClick;
    std::function<void(int item)> onItemCheck;

    // --- user actions ---
    // A click on an item: alone it selects only the item; with Ctrl (multi-selection) it
    // toggles it; with Shift it selects from the anchor to it. ItemClick, then Click.
    void clickItem(int i, int shift = 0);
    // A double click on an item: the click, then DblClick.
    void dblClickItem(int i);
    // A click where no item is: the selection is cleared, Click fires.
    void clickBlank();
    void clickColumn(int column);
    // A click on an item's check box: the tick flips and ItemCheck fires.
    void toggleCheck(int i);

private:
    void handleKey(int keyCode, int shift, int keyAscii) override;
    void checkIndex(int i) const;
    // Sorts the items; answers the new index of each old one (1-based, [0] unused).
    std::vector<int> applySort();
    void selectOnly(int i);
    std::vector<ColumnHeader> columns_;
    std::vector<ListViewItem> items_;
    int view_ = lvwIcon;
    bool multi_ = false;
    bool checkboxes_ = false;
    bool fullRow_ = false;
    bool hideSel_ = true;
    bool gridLines_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool headerSort_ = false;
    int current_ = 0;
    int anchor_ = 0;
    int scrollTo_ = 0;
    ImageList* icons_ = nullptr;
    ImageList* smallIcons_ = nullptr;
};

}  // namespace forms
