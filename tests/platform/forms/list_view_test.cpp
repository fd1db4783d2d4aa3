/*
 * Drives a report list and its image list without a window, covering selection, events, sorting,
 * keys and icons. The form's handlers append to one shared log, so a test compares the log to
 * learn which events fired and in what order. Items and clicked columns count from 1, and 0 stands
 * for no item; sub-items and the sort key count the first column as 0, so the second column is
 * sub-item 1.
 */
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

class Keys : public Form {
public:
    ListView Lve{*this, "Lve"};
    ImageList imgIco{*this, "imgIco"};
    std::vector<std::string> log;

    Keys() : Form("Keys", "一覧") {
        Lve.setView(lvwReport);
        Lve.addColumn("名前", 3000);
        Lve.addColumn("種類", 1000);
        Lve.onItemClick = [this](int i) { log.push_back("item " + std::to_string(i)); };
        Lve.onClick = [this] { log.push_back("click"); };
        Lve.onDblClick = [this] { log.push_back("dbl"); };
        Lve.onColumnClick = [this](int c) { log.push_back("column " + std::to_string(c)); };
        Lve.onItemCheck = [this](int i) { log.push_back("check " + std::to_string(i)); };
    }
    void fill(std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (auto& [name, kind] : rows) {
            // The sub-item is set through the index that add returns, since a sorted list may not
            // put the new row last.
            const int i = Lve.add(name, std::string("K") + name);
            Lve.setSubItem(i, 1, kind);
        }
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& it : Lve.items()) out.push_back(it.text);
        return out;
    }
};

}  // namespace

TEST(ListView, ClicksSelectAsTheListDoesWithCtrlAndShift) {
    HeadlessUi ui;
    auto& f = ui.load<Keys>();
    f.fill({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
    struct Step { int item; int shift; std::vector<int> selected; };
    // Multi-selection: a plain click selects one, Ctrl toggles, Shift spans from the anchor.
    f.Lve.setMultiSelect(true);
    // Each step builds on the one before. The Shift-click on 4 spans from 2; the Ctrl-click on 1
    // adds it to 2, 3, 4 and moves the anchor, and the one on 3 takes 3 out but still leaves the
    // anchor there. The last Shift-click therefore replaces 1, 2, 4 with 3 to 5.
    const Step multi[] = {
        {2, 0, {2}},
        {4, vbShiftMask, {2, 3, 4}},
        {1, vbCtrlMask, {1, 2, 3, 4}},
        {3, vbCtrlMask, {1, 2, 4}},
        {5, vbShiftMask, {3, 4, 5}},  // the anchor is the last Ctrl-click (3)
        {2, 0, {2}},
    };
    for (const Step& s : multi) {
        f.Lve.clickItem(s.item, s.shift);
        EXPECT_EQ(f.Lve.selectedItems(), s.selected) << "click " << s.item << " shift " << s.shift;
        // The current item follows the click even when Ctrl has just deselected that item, as with
        // 3.
        EXPECT_EQ(f.Lve.currentItem(), s.item);
    }
    // Single selection: modifiers change nothing.
    f.Lve.setMultiSelect(false);
    // The last multi-selection click left 2 alone selected, and switching the mode keeps it.
    EXPECT_EQ(f.Lve.selectedItems(), std::vector<int>{2});
    f.Lve.clickItem(4, vbShiftMask | vbCtrlMask);
    EXPECT_EQ(f.Lve.selectedItems(), std::vector<int>{4});
    EXPECT_EQ(f.Lve.selectedItem(), 4);
    f.Lve.clickBlank();
    EXPECT_TRUE(f.Lve.selectedItems().empty());
    EXPECT_EQ(f.Lve.selectedItem(), 0);
}

TEST(ListView, EventsFireInTheOrderScreensRelyOn) {
    HeadlessUi ui;
    auto& f = ui.load<Keys>();
    f.fill({{"a", "1"}, {"b", "2"}});
    f.Lve.setCheckboxes(true);
    f.Lve.dblClickItem(2);
    f.Lve.toggleCheck(1);
    f.Lve.clickColumn(2);
    // One double click gives three entries: the item, the click, then the double click.
    EXPECT_EQ(f.log, (std::vector<std::string>{"item 2", "click", "dbl", "check 1", "column 2"}));
    EXPECT_TRUE(f.Lve.checked(1));
    // From code: no events.
    f.log.clear();
    f.Lve.setChecked(2, true);
    f.Lve.setSelected(1, true);
    EXPECT_TRUE(f.log.empty());
    // Keys move the current item; Space ticks it.
    f.Lve.clickItem(1);
    f.Lve.pressKey(vbKeyDown);
    EXPECT_EQ(f.Lve.selectedItem(), 2);
    EXPECT_EQ(f.Lve.scrollRequest(), 2);
    f.Lve.pressKey(vbKeySpace);
    // Item 2 was ticked from code above, so Space clears it rather than setting it.
    EXPECT_FALSE(f.Lve.checked(2));
    f.Lve.setEnabled(false);
    EXPECT_THROW(f.Lve.clickItem(1), UserActionError);
}

TEST(ListView, SortsByColumnAndKeepsTheCurrentItem) {
    HeadlessUi ui;
    auto& f = ui.load<Keys>();
    f.fill({{"beta", "2020/01/02"}, {"Alpha", "2019/12/31"}, {"gamma", "2020/01/01"}});
    f.Lve.clickItem(1);  // "beta"
    // The form's column handler only writes to the log, so the new order comes from the list
    // itself.
    f.Lve.setSortOnHeaderClick(true);
    f.Lve.clickColumn(1);
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));  // letters without case
    // The selection follows the row, not the position: "beta" was clicked as item 1 and is now
    // item 2.
    EXPECT_EQ(f.Lve.item(f.Lve.selectedItem()).text, "beta");
    f.Lve.clickColumn(1);  // the same column again: the other way
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(f.Lve.sortOrder(), lvwDescending);
    f.Lve.clickColumn(2);  // dates sort as texts
    // Another column starts ascending again, although the last sort was descending. Year, month
    // and day with fixed widths make text order the same as date order.
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"Alpha", "gamma", "beta"}));
    EXPECT_EQ(f.Lve.sortKey(), 1);
    EXPECT_EQ(f.Lve.sortOrder(), lvwAscending);
    // A sorted list places new items by the sort and answers where they went.
    EXPECT_EQ(f.Lve.add("delta", "Kdelta"), 1);  // no date: sorts first
    EXPECT_EQ(f.log.back(), "column 2");
}

TEST(ListView, KeysTagsDataAndRemoval) {
    HeadlessUi ui;
    auto& f = ui.load<Keys>();
    f.fill({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(f.Lve.findKey("Kb"), 2);
    // Keys are compared as they stand, with no wildcards: "K?" does not find "Kb".
    EXPECT_EQ(f.Lve.findKey("K?"), 0);
    EXPECT_EQ(f.Lve.findText("c"), 3);
    try {
        // fill has already given "Ka" to the item "a"; the number of the error is checked as well
        // as its type.
        f.Lve.add("x", "Ka");
        FAIL() << "a key used twice was taken";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number(), 35602);
    }
    f.Lve.setTag(2, "b.txt");
    f.Lve.setItemData(2, 42);
    EXPECT_EQ(f.Lve.add("first", "", "", "", 1), 1);
    // Inserting at position 1 pushes "b" from 2 to 3, and its tag, data and sub-items go with it.
    EXPECT_EQ(f.Lve.item(3).tag, "b.txt");
    EXPECT_EQ(f.Lve.item(3).data, 42);
    EXPECT_EQ(f.Lve.item(3).subItem(1), "2");
    // Reading a sub-item that was never set gives an empty text, whereas an item index out of
    // range throws, as below.
    EXPECT_EQ(f.Lve.item(3).subItem(5), "");
    f.Lve.clickItem(4);
    f.Lve.remove(2);
    EXPECT_EQ(f.Lve.selectedItem(), 3);  // the current item moved up with the list
    // This removes the current item itself, so no item is current afterwards; the selection does
    // not pass to a neighbour.
    f.Lve.remove(3);
    EXPECT_EQ(f.Lve.selectedItem(), 0);
    EXPECT_THROW(f.Lve.item(9), std::out_of_range);
    f.Lve.clear();
    EXPECT_EQ(f.Lve.count(), 0);
}

TEST(ImageList, ImagesByKey) {
    HeadlessUi ui;
    auto& f = ui.load<Keys>();
    f.imgIco.add("ファイル フォルダ", PictureSource{{}, "/tmp"});
    EXPECT_TRUE(f.imgIco.exists("ファイル フォルダ"));
    EXPECT_FALSE(f.imgIco.exists("TXT ファイル"));
    EXPECT_THROW(f.imgIco.add("ファイル フォルダ", PictureSource{"a.png", {}}), NumberedError);
    // The refused second picture under the same key leaves the list as it was.
    EXPECT_EQ(f.imgIco.count(), 1);
    f.Lve.setIcons(&f.imgIco);
    f.Lve.setView(lvwIcon);
    const int i = f.Lve.add("Data", "", "ファイル フォルダ", "ファイル フォルダ");
    EXPECT_EQ(f.Lve.item(i).icon, "ファイル フォルダ");
    // An item stores only the key of its icon; the picture is looked up in the attached image
    // list.
    EXPECT_EQ(f.Lve.icons()->find(f.Lve.item(i).icon)->picture.iconOf, "/tmp");
}
