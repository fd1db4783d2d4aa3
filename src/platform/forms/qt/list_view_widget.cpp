/*
 * Shows a ListView model in two stacked Qt views, a tree for the report view and a list widget for
 * the others. The model decides: clicks, keys and ticks go through user(), which runs the matching
 * model call and then sync(), which copies the model's state back into the widgets. Dragging a
 * column border is the exception and writes the width straight to the model. syncing_ is set while
 * the widgets are being filled, so the signals this raises are not taken for the user's doing.
 * Model items and columns count from 1, Qt's rows and sections from 0.
 */
#include "platform/forms/qt/list_view_widget.h"
#include "platform/forms/qt/user_action.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

#include "platform/forms/list_view.h"
#include "platform/forms/qt/convert.h"

namespace forms::qt {

namespace {

// Item index (1-based) kept on each widget item.
constexpr int kIndexRole = Qt::UserRole + 1;

// Other modifiers, such as Alt, are dropped; Shift and Ctrl together give both bits.
int listShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0);
}

Qt::Alignment alignmentOf(Align a) {
    return (a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// A picture file goes before the icon the system shows for a path. With neither set the result is
// a null icon, which draws nothing. The provider is made on first use and kept for later calls.
QIcon pictureIcon(const PictureSource& p) {
    if (!p.file.empty()) return QIcon(qs(p.file));
    if (!p.iconOf.empty()) {
        static QFileIconProvider provider;
        return provider.icon(QFileInfo(qs(p.iconOf)));
    }
    return {};
}

}  // namespace

ListViewWidget::ListViewWidget(ListView& list, QWidget* parent)
    : QStackedWidget(parent), list_(&list), report_(new QTreeWidget(this)), icons_(new QListWidget(this)) {
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSelectionMode(QAbstractItemView::NoSelection);
    report_->header()->setSectionsClickable(true);
    report_->header()->setStretchLastSection(false);
    icons_->setSelectionMode(QAbstractItemView::NoSelection);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setMovement(QListView::Static);
    icons_->setWordWrap(true);
    addWidget(report_);
    addWidget(icons_);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
        // Mouse events arrive at a view's viewport and key events at the view itself, so the
        // filter has to sit on both; eventFilter tells them apart by the object.
        v->viewport()->installEventFilter(this);
        v->installEventFilter(this);
        // The model's selection is painted as selected even though Qt's own selection is off.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    QObject::connect(report_->header(), &QHeaderView::sectionClicked, this,
                     [this](int section) { user([&] { list_->clickColumn(section + 1); }); });
    // rebuild() sets widths too, and syncing_ keeps those from being written back as if dragged.
    // The tree keeps one section even when the model has no columns, hence the check on section.
    QObject::connect(report_->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (syncing_ || !list_ || section >= list_->columnCount()) return;
        syncing_ = true;
        list_->setColumnWidth(section + 1, twips(size));
        syncing_ = false;
    });
    // Qt has already flipped the box when this comes, and it comes for other changes of an item as
    // well. Only a box that differs from the model's state is a tick by the user; the index test
    // turns away an item without a valid index, whose data reads as 0.
    QObject::connect(report_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (syncing_ || !list_ || column != 0 || !list_->checkboxes()) return;
        const int i = item->data(0, kIndexRole).toInt();
        if (i >= 1 && i <= list_->count() && (item->checkState(0) == Qt::Checked) != list_->checked(i))
            user([&] { list_->toggleCheck(i); });
    });
    QObject::connect(icons_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_ || !list_ || !list_->checkboxes()) return;
        const int i = item->data(kIndexRole).toInt();
        if (i >= 1 && i <= list_->count() && (item->checkState() == Qt::Checked) != list_->checked(i))
            user([&] { list_->toggleCheck(i); });
    });
    sync();
}

QSize ListViewWidget::sizeHint() const { return {320, 200}; }

// Runs one user action on the model and then refreshes the widgets. The refresh follows a refused
// action too, so a tick Qt has already drawn goes back to what the model holds. An action that
// arrives during a sync is dropped. f may leave list_ null, which sync() checks for itself.
template <class F>
void ListViewWidget::user(F&& f) {
    if (!list_ || syncing_) return;
    const UserActionUnderWay underWay;
    try {
        f();
    } catch (const std::exception&) {
        // A list a user cannot reach (disabled meanwhile): nothing happens.
    }
    sync();
}

// The other image list stands in only when the wanted one is not set at all. A key that the chosen
// list lacks gives a null icon, without a look in the other list.
QIcon ListViewWidget::iconFor(const std::string& key, bool small) const {
    const ImageList* images = small ? (list_->smallIcons() ? list_->smallIcons() : list_->icons())
                                    : (list_->icons() ? list_->icons() : list_->smallIcons());
    if (!images || key.empty()) return {};
    const ImageList::Image* i = images->find(key);
    return i ? pictureIcon(i->picture) : QIcon();
}

// Brings both views in line with the model. The order matters: rebuild() may delete every item, so
// selection, ticks and scrolling come after it.
void ListViewWidget::sync() {
    if (!list_) return;
    syncing_ = true;
    const int view = list_->view();
    QWidget* shown = view == lvwReport ? static_cast<QWidget*>(report_) : icons_;
    setCurrentWidget(shown);
    // Focus given to this widget lands on the view now shown, which is where the key filter
    // listens.
    setFocusProxy(shown);
    if (view != lvwReport) {
        const bool large = view == lvwIcon;
        const int size = large ? (list_->icons() ? list_->icons()->imageSize() : 32)
                               : (list_->smallIcons() ? list_->smallIcons()->imageSize() : 16);
        icons_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        icons_->setFlow(view == lvwSmallIcon || large ? QListView::LeftToRight : QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(size, size));
        // Icons of 32 get cells of 96 by 72, icons of 64 cells of 112 by 104. The empty size turns
        // the grid off for the other views, so items take their own size.
        icons_->setGridSize(large ? QSize(std::max(96, size + 48), size + 40) : QSize());
    }
    rebuild();
    applySelection();
    if (list_->sorted()) {
        report_->header()->setSortIndicatorShown(true);
        // The sort key goes in unshifted as a section number: 0 marks the first column.
        report_->header()->setSortIndicator(list_->sortKey(),
                                            list_->sortOrder() == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    } else {
        report_->header()->setSortIndicatorShown(false);
    }
    // 0 means no request. It is cleared once served, or each later sync would pull the view back
    // to that item after the user had scrolled away.
    if (const int to = list_->scrollRequest()) {
        if (to <= report_->topLevelItemCount()) report_->scrollToItem(report_->topLevelItem(to - 1));
        if (to <= icons_->count()) icons_->scrollToItem(icons_->item(to - 1));
        list_->clearScrollRequest();
    }
    syncing_ = false;
}

// Fills both views with the same items in the same order, so item i stands at row i - 1 in each;
// sync(), applySelection() and eventFilter() count on that. Selection and ticks are left out of
// the fingerprint, so a click that changes only these does not throw the items away.
void ListViewWidget::rebuild() {
    // A fingerprint of everything the widgets show of the items; unchanged lists are left alone.
    std::vector<std::string> now;
    now.reserve(static_cast<std::size_t>(list_->count() + list_->columnCount() + 2));
    // The image counts are part of it so that items get their icons when pictures are added to a
    // list after them.
    std::string head = std::to_string(list_->view()) + (list_->checkboxes() ? "c" : "") +
                       (list_->icons() ? std::to_string(list_->icons()->count()) : "-") +
                       (list_->smallIcons() ? std::to_string(list_->smallIcons()->count()) : "-");
    now.push_back(head);
    for (int c = 1; c <= list_->columnCount(); ++c) {
        const ColumnHeader& h = list_->column(c);
        // The separators keep neighbouring fields apart: without them "ab" next to "c" would read
        // the same as "a" next to "bc", and a change could go unnoticed.
        now.push_back(h.text + '\x1f' + std::to_string(h.width) + '\x1f' + std::to_string(int(h.alignment)));
    }
    for (const ListViewItem& it : list_->items()) {
        std::string line = it.text + '\x1f' + it.icon + '\x1f' + it.smallIcon + '\x1f' + std::to_string(it.foreColor) +
                           (it.bold ? "b" : "");
        for (const std::string& s : it.subItems) line += '\x1e' + s;
        now.push_back(std::move(line));
    }
    if (now == shown_) return;
    shown_ = std::move(now);

    report_->clear();
    QStringList headers;
    for (int c = 1; c <= list_->columnCount(); ++c) headers << qs(list_->column(c).text);
    // Without columns the tree still needs one to show the item texts in; the header is hidden
    // then.
    report_->setColumnCount(std::max(1, list_->columnCount()));
    report_->setHeaderLabels(headers);
    report_->header()->setVisible(list_->columnCount() > 0);
    const QFontMetrics headerFont(report_->header()->font());
    for (int c = 1; c <= list_->columnCount(); ++c) {
        // At least as wide as its caption: the widths in the layout tables are for a smaller font.
        const int caption = headerFont.horizontalAdvance(qs(list_->column(c).text)) + 16;
        // A caption 70 pixels wide keeps its column at 86 or more, whatever the model's width.
        report_->setColumnWidth(c - 1, std::max(px(list_->column(c).width), caption));
        report_->headerItem()->setTextAlignment(c - 1, alignmentOf(list_->column(c).alignment));
    }
    QList<QTreeWidgetItem*> rows;
    icons_->clear();
    const int columns = std::max(1, list_->columnCount());
    for (int i = 1; i <= list_->count(); ++i) {
        const ListViewItem& it = list_->item(i);
        auto* row = new QTreeWidgetItem;
        row->setText(0, qs(it.text));
        for (int c = 1; c < columns; ++c) {
            // Sub-item 1 stands in tree column 1, which is the model's column 2, so the alignment
            // comes from c + 1.
            row->setText(c, qs(it.subItem(c)));
            row->setTextAlignment(c, alignmentOf(list_->column(c + 1).alignment));
        }
        // The report falls back to the large icon's key when an item has no small one; the cells
        // of the small views below do not.
        row->setIcon(0, iconFor(it.smallIcon.empty() ? it.icon : it.smallIcon, true));
        row->setData(0, kIndexRole, i);
        auto* cell = new QListWidgetItem(iconFor(list_->view() == lvwIcon ? it.icon : it.smallIcon,
                                                 list_->view() != lvwIcon),
                                         qs(it.text));
        cell->setData(kIndexRole, i);
        if (list_->view() == lvwIcon) cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const QColor fore = toQColor(it.foreColor);
        // Items with neither a colour of their own nor bold text keep the view's colours and font.
        if (fore.isValid() || it.bold) {
            QFont f = font();
            f.setBold(it.bold);
            for (int c = 0; c < columns; ++c) {
                if (fore.isValid()) row->setForeground(c, fore);
                row->setFont(c, f);
            }
            if (fore.isValid()) cell->setForeground(fore);
            cell->setFont(f);
        }
        // The flag only lets the user tick the box; the box itself appears when applySelection()
        // gives the item a check state.
        if (list_->checkboxes()) {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
        }
        rows << row;
        icons_->addItem(cell);
    }
    // The rows join the tree together, once they are complete: until then they belong to no view
    // and raise no itemChanged.
    report_->addTopLevelItems(rows);
}

void ListViewWidget::applySelection() {
    // Qt's own selection is off (the model decides); the selected items are marked as selected so
    // the style paints them so.
    for (int i = 1; i <= list_->count() && i <= report_->topLevelItemCount(); ++i) {
        const ListViewItem& it = list_->item(i);
        QTreeWidgetItem* row = report_->topLevelItem(i - 1);
        QListWidgetItem* cell = icons_->item(i - 1);
        row->setSelected(it.selected);
        cell->setSelected(it.selected);
        // Setting the state raises itemChanged when it differs, so this must run with syncing_
        // set, as it does from sync().
        if (list_->checkboxes()) {
            row->setCheckState(0, it.checked ? Qt::Checked : Qt::Unchecked);
            cell->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    const int current = list_->currentItem();
    if (current >= 1 && current <= report_->topLevelItemCount()) {
        // NoUpdate moves the current item alone and leaves the selection marks set above as they
        // are.
        report_->setCurrentItem(report_->topLevelItem(current - 1), 0, QItemSelectionModel::NoUpdate);
        icons_->setCurrentItem(icons_->item(current - 1), QItemSelectionModel::NoUpdate);
    }
}

// Gives the model's index of the item at a point in viewport coordinates, or 0 for blank space. A
// viewport other than the report's is taken to be that of the icons.
int ListViewWidget::itemAt(QObject* viewport, QPoint pos) const {
    if (viewport == report_->viewport()) {
        QTreeWidgetItem* row = report_->itemAt(pos);
        return row ? row->data(0, kIndexRole).toInt() : 0;
    }
    QListWidgetItem* cell = icons_->itemAt(pos);
    return cell ? cell->data(kIndexRole).toInt() : 0;
}

// Mouse presses are passed to the model and then still reach Qt (false). Keys the model knows stop
// here (true).
bool ListViewWidget::eventFilter(QObject* o, QEvent* e) {
    if (!list_) return false;
    const bool viewport = o == report_->viewport() || o == icons_->viewport();
    if (viewport && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint pos = m->position().toPoint();
        const int i = itemAt(o, pos);
        // A press on an item's check box ticks it; Qt's own handling does that.
        if (i >= 1 && list_->checkboxes() && o == report_->viewport()) {
            const QRect r = report_->visualItemRect(report_->topLevelItem(i - 1));
            // With an indicator 13 pixels wide, a press in the first 19 pixels of the row counts
            // as on the box. It skips clickItem, and the tick reaches the model through
            // itemChanged.
            if (pos.x() - r.left() < report_->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6) return false;
        }
        // The second press of a double click comes as its own event type, after the first has
        // already gone to clickItem. On blank space it counts as another clickBlank. A right press
        // on an item already selected changes nothing, so a selection of several items survives
        // it.
        if (m->button() == Qt::LeftButton) {
            if (e->type() == QEvent::MouseButtonDblClick && i >= 1) user([&] { list_->dblClickItem(i); });
            else if (i >= 1) user([&] { list_->clickItem(i, listShiftOf(m->modifiers())); });
            else user([&] { list_->clickBlank(); });
        } else if (m->button() == Qt::RightButton && i >= 1 && !list_->selected(i)) {
            // A right click picks the item under the pointer first, as the file managers do.
            user([&] { list_->clickItem(i); });
        }
        // list_ is tested again because the action just run may have cleared it. The viewport's
        // parent is the view, which takes the focus only if the model allows it.
        if (list_ && list_->canFocus() && list_->enabled()) static_cast<QWidget*>(o)->parentWidget()->setFocus();
        return false;
    }
    if (!viewport && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = 0;
        switch (k->key()) {
        case Qt::Key_Up: code = vbKeyUp; break;
        case Qt::Key_Down: code = vbKeyDown; break;
        case Qt::Key_Home: code = vbKeyHome; break;
        case Qt::Key_End: code = vbKeyEnd; break;
        case Qt::Key_Space: code = vbKeySpace; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: code = vbKeyReturn; break;
        case Qt::Key_Escape: code = vbKeyEscape; break;
        case Qt::Key_Tab: code = vbKeyTab; break;
        default: break;
        }
        // Keys without a code, such as letters and Page Down, are left to Qt.
        if (!code) return false;
        user([&] { list_->pressKey(code, listShiftOf(k->modifiers())); });
        // Stopping the key here keeps Qt from moving its own current item as well, or from moving
        // the focus on Tab. This holds even when the model refused the key.
        return true;
    }
    return false;
}

}  // namespace forms::qt
