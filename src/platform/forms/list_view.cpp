/*
 * Implements a keyed picture list and a list of items with columns, selection, check marks and
 * sorting. Item, column and sub-item numbers count from 1, and 0 in current_, anchor_ or scrollTo_
 * means none. Those three are positions, not references, so code that inserts, removes or reorders
 * items has to adjust them. User actions (clickItem, clickColumn, toggleCheck, handleKey) first
 * check that the control is usable or delegate to one that does, then change the model, notify the
 * view and fire the events last, so handlers see the finished state.
 */
#include "platform/forms/list_view.h"

#include <algorithm>
#include <numeric>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace forms {

namespace {

[[noreturn]] void badIndex(const Control& c, const char* what, int i) {
    throw std::out_of_range(c.displayName() + ": " + what + " " + std::to_string(i) + " does not exist");
}

[[noreturn]] void duplicateKey(const std::string& key) {
    throw NumberedError(35602, "キー「" + key + "」は既に使われています。");
}

// Texts compared as the list compares them: letters without regard to case, then as stored.
int compareText(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared unsigned, so multi-byte characters sort after ASCII instead of
        // turning negative where char is signed. Only A to Z are folded: "Abc" and "abC" compare
        // equal and give 0.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// subItem returns a reference to this for a missing sub-item, so it has to outlive the call; a
// local string would dangle.
const std::string kEmpty;

}  // namespace

// ------------------------------------------------------------------ ImageList

ImageList::ImageList(Form& form, std::string name, int index)
    : Control(form, ControlKind::ImageList, std::move(name), index) {
    setTabStop(false);
}

int ImageList::add(const std::string& key, PictureSource picture) {
    // An empty key means no key, so several pictures may have one; find never matches it.
    if (!key.empty() && exists(key)) duplicateKey(key);
    images_.push_back({key, std::move(picture)});
    notify(Prop::Items);
    // The new picture is last, so the count is also its position counted from 1.
    return count();
}

const ImageList::Image* ImageList::find(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const Image& i : images_)
        if (i.key == key) return &i;
    // The pointer returned above leads into images_ itself and is dead after clear().
    return nullptr;
}

void ImageList::clear() {
    images_.clear();
    notify(Prop::Items);
}

void ImageList::setImageSize(int pixels) {
    size_ = std::max(8, pixels);
    notify(Prop::Items);
}

// ------------------------------------------------------------------ ListView

const std::string& ListViewItem::subItem(int i) const {
    // Sub-item 1 is stored at position 0. A row may hold fewer sub-items than there are columns;
    // the rest read as empty rather than throwing.
    return i >= 1 && i <= static_cast<int>(subItems.size()) ? subItems[static_cast<std::size_t>(i - 1)] : kEmpty;
}

ListView::ListView(Form& form, std::string name, int index)
    : Control(form, ControlKind::ListView, std::move(name), index) {}

void ListView::setView(int mode) {
    view_ = std::clamp(mode, 0, 3);
    notify(Prop::State);
}

int ListView::addColumn(std::string text, int widthTwips, Align alignment, std::string key) {
    columns_.push_back({std::move(text), widthTwips, alignment, std::move(key)});
    notify(Prop::Items);
    return columnCount();
}

const ColumnHeader& ListView::column(int i) const {
    if (i < 1 || i > columnCount()) badIndex(*this, "column", i);
    return columns_[static_cast<std::size_t>(i - 1)];
}

void ListView::setColumnWidth(int i, int twips) {
    // Called for its range check alone, which throws before the unchecked access below.
    column(i);
    columns_[static_cast<std::size_t>(i - 1)].width = std::max(0, twips);
    notify(Prop::Items);
}

void ListView::clearColumns() {
    columns_.clear();
    notify(Prop::Items);
}

void ListView::checkIndex(int i) const {
    if (i < 1 || i > count()) badIndex(*this, "item", i);
}

const ListViewItem& ListView::item(int i) const {
    checkIndex(i);
    return items_[static_cast<std::size_t>(i - 1)];
}

int ListView::add(std::string text, std::string key, std::string icon, std::string smallIcon, int at) {
    // Both checks come before any change, so a rejected add leaves the list as it was.
    if (!key.empty() && findKey(key) != 0) duplicateKey(key);
    if (at != 0 && (at < 1 || at > count() + 1)) badIndex(*this, "item", at);
    ListViewItem it;
    it.text = std::move(text);
    it.key = std::move(key);
    it.icon = std::move(icon);
    it.smallIcon = std::move(smallIcon);
    // 0 appends, and count() + 1 names the same place explicitly.
    const int pos = at == 0 ? count() + 1 : at;
    items_.insert(items_.begin() + (pos - 1), std::move(it));
    // Items from pos onwards move down by one. With current_ at 2, an insert at 1 makes it 3. This
    // has to precede applySort, which translates positions as they stand after the insert.
    if (current_ >= pos) ++current_;
    if (anchor_ >= pos) ++anchor_;
    int index = pos;
    // In a sorted list the item may not stay at pos, so the caller gets its position after
    // sorting.
    if (sorted_) index = applySort()[static_cast<std::size_t>(pos)];
    notify(Prop::Items);
    return index;
}

void ListView::setItemText(int i, std::string text) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].text = std::move(text);
    notify(Prop::Items);
}

void ListView::setSubItem(int i, int sub, std::string text) {
    checkIndex(i);
    if (sub < 1) badIndex(*this, "sub-item", sub);
    auto& subs = items_[static_cast<std::size_t>(i - 1)].subItems;
    // Setting sub-item 3 on a row without sub-items creates 1 and 2 as empty texts.
    if (static_cast<int>(subs.size()) < sub) subs.resize(static_cast<std::size_t>(sub));
    subs[static_cast<std::size_t>(sub - 1)] = std::move(text);
    notify(Prop::Items);
}

void ListView::setTag(int i, std::string tag) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].tag = std::move(tag);
}

void ListView::setItemData(int i, long data) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].data = data;
}

void ListView::setIcon(int i, std::string key) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].icon = std::move(key);
    notify(Prop::Items);
}

void ListView::setSmallIcon(int i, std::string key) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].smallIcon = std::move(key);
    notify(Prop::Items);
}

void ListView::setItemForeColor(int i, Color c) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].foreColor = c;
    notify(Prop::Items);
}

void ListView::setItemBold(int i, bool on) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].bold = on;
    notify(Prop::Items);
}

void ListView::remove(int i) {
    checkIndex(i);
    items_.erase(items_.begin() + (i - 1));
    // A position on the removed item becomes 0, a later one moves up. Removing item 3 turns
    // current_ 5 into 4 and current_ 3 into 0.
    auto shift = [i](int& k) {
        if (k == i) k = 0;
        else if (k > i) --k;
    };
    shift(current_);
    shift(anchor_);
    if (scrollTo_ == i) scrollTo_ = 0;
    notify(Prop::Items);
}

void ListView::clear() {
    items_.clear();
    current_ = anchor_ = scrollTo_ = 0;
    notify(Prop::Items);
}

int ListView::findKey(const std::string& key) const {
    if (key.empty()) return 0;
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].key == key) return i + 1;
    return 0;
}

int ListView::findText(const std::string& text) const {
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].text == text) return i + 1;
    return 0;
}

void ListView::setMultiSelect(bool on) {
    multi_ = on;
    if (!multi_) {
        // The item to keep must be read before the flags are cleared. It is the current item if
        // that is selected, otherwise the first selected one.
        const int keep = selectedItem();
        for (auto& it : items_) it.selected = false;
        if (keep) items_[static_cast<std::size_t>(keep - 1)].selected = true;
    }
    notify(Prop::Value);
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    notify(Prop::Items);
}

void ListView::setSelected(int i, bool on) {
    checkIndex(i);
    if (on && !multi_)
        for (auto& it : items_) it.selected = false;
    items_[static_cast<std::size_t>(i - 1)].selected = on;
    // With multiple selection current_ stays where it is, so a program can mark items without
    // moving the keyboard position.
    if (on && !multi_) current_ = i;
    notify(Prop::Value);
}

void ListView::clearSelection() {
    for (auto& it : items_) it.selected = false;
    notify(Prop::Value);
}

std::vector<int> ListView::selectedItems() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].selected) out.push_back(i + 1);
    return out;
}

int ListView::selectedItem() const {
    // The current item counts only while it is selected. With 2 and 5 selected and current_ 5 the
    // result is 5; once 5 is toggled off with Ctrl, it is 2.
    if (current_ >= 1 && current_ <= count() && items_[static_cast<std::size_t>(current_ - 1)].selected)
        return current_;
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].selected) return i + 1;
    return 0;
}

void ListView::setSelectedItem(int i) {
    // 0 clears the whole selection, with multiple selection too, but leaves anchor_ alone.
    if (i == 0) {
        current_ = 0;
        clearSelection();
        return;
    }
    checkIndex(i);
    // With multiple selection the item joins those already selected; they are not cleared.
    if (!multi_)
        for (auto& it : items_) it.selected = false;
    items_[static_cast<std::size_t>(i - 1)].selected = true;
    current_ = anchor_ = i;
    notify(Prop::Value);
}

void ListView::setChecked(int i, bool on) {
    checkIndex(i);
    items_[static_cast<std::size_t>(i - 1)].checked = on;
    notify(Prop::Value);
}

void ListView::setSorted(bool on) {
    sorted_ = on;
    // Turning sorting off leaves the items in their present order; the order before sorting is not
    // kept.
    if (sorted_) applySort();
    notify(Prop::Items);
}

void ListView::setSortKey(int column) {
    // Key 0 sorts by the item's own text, key n by sub-item n. Rows without that sub-item sort as
    // empty text.
    sortKey_ = std::max(0, column);
    if (sorted_) applySort();
    notify(Prop::Items);
}

void ListView::setSortOrder(int order) {
    sortOrder_ = order == lvwDescending ? lvwDescending : lvwAscending;
    if (sorted_) applySort();
    notify(Prop::Items);
}

// Sorts the items and returns where each one went: the entry at an old position holds the new
// position, both counted from 1, and entry 0 is unused. For the texts "b", "a" ascending, order is
// {1, 0} and the result is {0, 2, 1}. add uses it to find the item it has just inserted.
std::vector<int> ListView::applySort() {
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    const int key = sortKey_;
    const bool down = sortOrder_ == lvwDescending;
    auto text = [&](int k) -> const std::string& {
        const ListViewItem& it = items_[static_cast<std::size_t>(k)];
        return key == 0 ? it.text : it.subItem(key);
    };
    // Stable, so rows with equal texts keep their relative order in both directions. Descending
    // has to test c > 0; negating the ascending test would call equal rows less than each other,
    // which std::stable_sort does not allow.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareText(text(a), text(b));
        return down ? c > 0 : c < 0;
    });
    std::vector<ListViewItem> sortedItems;
    sortedItems.reserve(items_.size());
    std::vector<int> newIndex(items_.size() + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Items are moved out only now, after sorting, because the comparison reads their texts
        // from items_.
        sortedItems.push_back(std::move(items_[static_cast<std::size_t>(order[k])]));
        newIndex[static_cast<std::size_t>(order[k] + 1)] = static_cast<int>(k) + 1;
    }
    items_ = std::move(sortedItems);
    auto remap = [&](int& i) {
        // 0 falls outside the test and stays 0. The selected flags need no remapping, since they
        // travel inside the items.
        if (i >= 1 && i < static_cast<int>(newIndex.size())) i = newIndex[static_cast<std::size_t>(i)];
    };
    remap(current_);
    remap(anchor_);
    remap(scrollTo_);
    return newIndex;
}

void ListView::ensureVisible(int i) {
    checkIndex(i);
    scrollTo_ = i;
    notify(Prop::Value);
}

// Clears the selection and then selects item i; 0 leaves nothing selected. There is no upper range
// check, so callers run checkIndex first.
void ListView::selectOnly(int i) {
    for (auto& it : items_) it.selected = false;
    if (i >= 1) items_[static_cast<std::size_t>(i - 1)].selected = true;
}

void ListView::clickItem(int i, int shift) {
    requireUsable("click an item of");
    checkIndex(i);
    if (canFocus() && !hasFocus()) setFocus();
    const bool ctrl = (shift & vbCtrlMask) != 0;
    const bool range = (shift & vbShiftMask) != 0;
    // Shift selects everything between the anchor and the clicked item, in either direction, and
    // Ctrl with it keeps the earlier selection. The anchor does not move: from anchor 3,
    // Shift-clicking 6 selects 3 to 6, and Shift-clicking 1 next selects 1 to 3. Without an anchor
    // the click is treated as if Shift were up.
    if (multi_ && range && anchor_ >= 1) {
        if (!ctrl) selectOnly(0);
        const int lo = std::min(anchor_, i), hi = std::max(anchor_, i);
        for (int k = lo; k <= hi; ++k) items_[static_cast<std::size_t>(k - 1)].selected = true;
    } else if (multi_ && ctrl) {
        auto& it = items_[static_cast<std::size_t>(i - 1)];
        it.selected = !it.selected;
        anchor_ = i;
    } else {
        selectOnly(i);
        anchor_ = i;
    }
    current_ = i;
    notify(Prop::Value);
    // onItemClick comes before onClick, and both see the new selection.
    if (onItemClick) form().dispatch([&] { onItemClick(i); });
    fire(onClick);
}

void ListView::dblClickItem(int i) {
    clickItem(i);
    fire(onDblClick);
}

void ListView::clickBlank() {
    requireUsable("click");
    if (canFocus() && !hasFocus()) setFocus();
    // current_ and anchor_ survive, so arrow keys and Shift-clicks carry on from the last
    // position.
    selectOnly(0);
    notify(Prop::Value);
    fire(onClick);
}

void ListView::clickColumn(int column) {
    requireUsable("click a column header of");
    if (column < 1 || column > columnCount()) badIndex(*this, "column", column);
    if (headerSort_) {
        // Column 1 shows the item text, which is sort key 0; column 2 is sub-item 1. A second
        // click on the sorted column reverses it, while another column starts ascending.
        const int key = column - 1;
        if (sorted_ && sortKey_ == key) {
            sortOrder_ = sortOrder_ == lvwAscending ? lvwDescending : lvwAscending;
        } else {
            sortKey_ = key;
            sortOrder_ = lvwAscending;
        }
        sorted_ = true;
        applySort();
        notify(Prop::Items);
    }
    // Fires whether or not the header sorts; if it does, the handler already sees the new order.
    if (onColumnClick) form().dispatch([&] { onColumnClick(column); });
}

void ListView::toggleCheck(int i) {
    requireUsable("tick an item of");
    checkIndex(i);
    // This limits the user's action only; setChecked works without visible check boxes.
    if (!checkboxes_) throw UserActionError(displayName() + " shows no check boxes");
    auto& it = items_[static_cast<std::size_t>(i - 1)];
    it.checked = !it.checked;
    notify(Prop::Value);
    if (onItemCheck) form().dispatch([&] { onItemCheck(i); });
}

void ListView::handleKey(int keyCode, int shift, int keyAscii) {
    if (count() > 0) {
        // 0 means the key does not move the position. With current_ 0, Down and Up both give 1; at
        // either end the same item is clicked again and its events fire again.
        int next = 0;
        if (keyCode == vbKeyDown) next = std::min(count(), current_ + 1);
        else if (keyCode == vbKeyUp) next = std::max(1, current_ - 1);
        else if (keyCode == vbKeyHome) next = 1;
        else if (keyCode == vbKeyEnd) next = count();
        if (next >= 1) {
            // Only Shift is passed on, so Shift with an arrow extends the range, while Ctrl does
            // not toggle the item reached.
            clickItem(next, shift & vbShiftMask);
            ensureVisible(next);
            return;
        }
        if (keyAscii == vbKeySpace && checkboxes_ && current_ >= 1) {
            toggleCheck(current_);
            return;
        }
    }
    // Reached for keys not used above, and for all keys when the list is empty.
    Control::handleKey(keyCode, shift, keyAscii);
}

}  // namespace forms
