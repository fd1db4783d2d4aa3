#include "platform/forms/qt/grid_view.h"

#include <QPointer>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <variant>

#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/forms/qt/convert.h"
#include "platform/forms/qt/figure_keys.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/user_action.h"

namespace forms::qt {
namespace {

constexpr int kPixelsPerWidthUnit = 8;
constexpr int kMostHintWidth = 1600;  // the widest a grid asks to be

bool numericType(int t) {
    return t == CellTypeFloat || t == CellTypeInteger || t == CellTypeNumber || t == CellTypePercent;
}

// What is wrong with the text an editor holds as it is left: nothing when it holds what the cell
// held (opened on a stored text longer than the cell takes, or a figure beyond its range, and left
// as it was: nothing was typed to refuse, and the cell keeps what it held); else what the cell
// says of a text typed.
std::string editProblem(const Grid& g, int col, int row, const std::string& text) {
    const std::string held = g.GetText(col, row);
    if (text == held) return {};
    if (numericType(g.cellType(col, row))) {
        const auto typed = NumberFormat::parse(text), stored = NumberFormat::parse(held);
        if (typed && stored && *typed == *stored) return {};
    }
    return g.typedTextProblem(col, row, text);
}

Qt::Alignment alignment(long h, long v) {
    Qt::Alignment a = h == 1 ? Qt::AlignRight : h == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    a |= v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// The text an editor holds (a line edit, or the text of a combo box).
QString editorText(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    if (auto* box = qobject_cast<QComboBox*>(editor)) return box->currentText();
    return {};
}

QLineEdit* editorLine(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* box = qobject_cast<QComboBox*>(editor)) return box->lineEdit();
    return nullptr;
}

constexpr const char* kFilled = "merovinFilled";
// The cell's text as the editor was opened on it.
constexpr const char* kOpenedOn = "merovinOpenedOn";

}  // namespace

// ------------------------------------------------------------------ model

GridModel::GridModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(&grid) {
    rows_ = grid.MaxRows();
    cols_ = grid.MaxCols();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    int c = index.column() + 1, r = index.row() + 1;
    const Grid& g = *grid_;
    switch (role) {
    case Qt::DisplayRole:
        // A part held for its date shows as typed until the date takes it or it is given up.
        if (const std::string* held = g.heldText(c, r)) return qs(*held);
        return qs(g.displayText(c, r));
    case Qt::EditRole: return qs(g.typedText(c, r));
    case Qt::CheckStateRole:
        if (g.cellType(c, r) != CellTypeCheckBox) return {};
        return g.GetText(c, r) == "1" ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
        long back = g.cellType(c, r) == CellTypeButton ? g.cellLong(c, r, CellProp::ButtonColor)
                                                       : g.shownBackColor(c, r);
        QColor q = toQColor(back);
        if (!q.isValid() && g.cellType(c, r) == CellTypeButton) q = toQColor(0x8000000FL);
        return q.isValid() ? QVariant(q) : QVariant();
    }
    case Qt::ForegroundRole: {
        QColor q = toQColor(g.cellType(c, r) == CellTypeButton ? g.cellLong(c, r, CellProp::ButtonTextColor)
                                                               : g.shownForeColor(c, r));
        return q.isValid() ? QVariant(q) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        int t = g.cellType(c, r);
        if (t == CellTypeButton || (t == CellTypeCheckBox && g.cellLong(c, r, CellProp::CheckCenter)))
            return static_cast<int>(Qt::AlignCenter);
        return static_cast<int>(alignment(g.cellLong(c, r, CellProp::HAlign), g.cellLong(c, r, CellProp::VAlign)));
    }
    case Qt::FontRole:
        if (g.cellLong(c, r, CellProp::FontBold)) {
            QFont f = uiFont();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ToolTipRole: {
        PropValue v = g.cellProp(c, r, CellProp::Note);
        auto note = std::get_if<std::string>(&v);
        return note && !note->empty() ? QVariant(qs(*note)) : QVariant();
    }
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!grid_) return {};
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? qs(grid_->displayText(section + 1, 0))
                                             : qs(grid_->displayText(0, section + 1));
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!grid_ || !index.isValid()) return Qt::NoItemFlags;
    int c = index.column() + 1, r = index.row() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    int t = grid_->cellType(c, r);
    // A hidden cell takes no typing: keys never land where the user cannot see them.
    bool locked = grid_->cellLong(c, r, CellProp::Lock) || grid_->OperationMode() == 1 || grid_->locked() ||
                  grid_->colHidden(c) || grid_->rowHidden(r);
    if (!locked && t != CellTypeStaticText && t != CellTypeButton && t != CellTypeCheckBox) f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!grid_ || !index.isValid() || role != Qt::EditRole) return false;
    return userAction([&] { grid_->typeCell(index.column() + 1, index.row() + 1, ss(value.toString())); });
}

void GridModel::refresh() {
    if (!grid_) return;
    if (grid_->MaxRows() != rows_ || grid_->MaxCols() != cols_) {
        beginResetModel();
        rows_ = grid_->MaxRows();
        cols_ = grid_->MaxCols();
        endResetModel();
    } else if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }
}

// ------------------------------------------------------------------ delegate

GridDelegate::GridDelegate(GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

bool GridDelegate::isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+△▲]?[0-9,]*\\.?[0-9]+\\s*(%|％|円|㎡|m|ｍ|倍|年|月|日)?\\s*$"));
    return !text.isEmpty() && figure.match(text).hasMatch();
}

int GridDelegate::textRoom(const QStyleOptionViewItem& option) {
    const QWidget* w = option.widget;
    const QStyle* style = w ? w->style() : QApplication::style();
    return option.rect.width() - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1);
}

QFont GridDelegate::shownFont(const QStyleOptionViewItem& option, const QString& text) {
    QFont font = option.font;
    if (!isFigure(text)) return font;
    const int room = textRoom(option);
    if (room <= 0) return font;
    for (int step = 0; step < 40 && QFontMetrics(font).horizontalAdvance(text) > room; ++step) {
        const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
        const qreal smaller = size * 0.92;
        if (font.pointSizeF() > 0) font.setPointSizeF(smaller);
        else font.setPixelSize(std::max(1, static_cast<int>(smaller)));
    }
    return font;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (isFigure(opt.text)) {
        opt.font = shownFont(opt, opt.text);
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.textElideMode = Qt::ElideNone;
    } else if (Grid* g = model_.grid(); g && index.isValid() && g->cellLong(index.column() + 1, index.row() + 1, CellProp::TextWordWrap)) {
        // A text cell that wraps its words shows them on as many lines as its row holds.
        opt.features |= QStyleOptionViewItem::WrapText;
        opt.textElideMode = Qt::ElideNone;
    }
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Grid* g = model_.grid();
    if (!g) return nullptr;
    int c = index.column() + 1, r = index.row() + 1;
    int t = g->cellType(c, r);
    if (t == CellTypeComboBox) {
        auto* box = new QComboBox(parent);
        for (const std::string& item : g->comboItems(c, r)) box->addItem(qs(item));
        box->setEditable(g->cellLong(c, r, CellProp::ComboEditable) != 0);
        return box;
    }
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (numericType(t) || !g->imeOpen()) {
            // Number cells and number grids take no Japanese input.
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
            edit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (numericType(t)) {
            // The characters a figure is written with; any other key or paste is refused, and said.
            auto* keys = new FigureKeys(edit);
            edit->setValidator(keys);
            QPointer<GridView> view = dynamic_cast<GridView*>(QObject::parent());
            new RefusedCharacters(
                edit, keys,
                [view, edit](const QString& put, bool pasted) {
                    if (view) view->refuseCharacters(edit, ss(put), pasted);
                },
                true);
        }
    }
    return w;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // An open editor holds what the user is typing: the grid repainting its cells (a neighbour
    // computed, a colour set) never puts the cell's old text back over it.
    if (editor->property(kFilled).toBool()) return;
    editor->setProperty(kFilled, true);
    if (Grid* g = model_.grid()) editor->setProperty(kOpenedOn, qs(g->GetText(index.column() + 1, index.row() + 1)));
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        Grid* g = model_.grid();
        if (!g) return;
        box->setCurrentIndex(g->comboSel(index.column() + 1, index.row() + 1));
        if (box->isEditable()) box->setEditText(qs(g->GetText(index.column() + 1, index.row() + 1)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    auto* view = dynamic_cast<GridView*>(parent());
    if (!editor || !view) return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int key = k->key();
        // Enter ends the edit here, through the view that opened it, before the key goes on to the
        // view and moves the grid: left to the base delegate, the commit would come a turn later,
        // after the grid had left the cell (its LeaveCell seeing the cell without the typed text)
        // and the move had closed the editor. A text the cell cannot keep stays for correction.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(object))
            return !view->commitEdit();
        // Escape gives up what the date's cells hold for it, as the editor gives up its text.
        if (key == Qt::Key_Escape) view->giveUpHeldParts();
        // Tab ends the edit and moves as the grid moves (past hidden and locked cells), opening
        // no editor there: what is typed next replaces the cell it lands on.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (view->commitEdit()) view->moveByKey(vbKeyTab, key == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the editor by a click elsewhere takes the text, unless the cell cannot keep it:
        // then the editor stays open with it, and the user is told once the click is done.
        if (view->complaining()) return true;
        const QModelIndex at = view->currentIndex();
        if (Grid* g = model_.grid(); g && at.isValid() &&
            !editProblem(*g, at.column() + 1, at.row() + 1, ss(editorText(editor))).empty()) {
            view->complainLater(editor);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::leftAsOpened(const Grid& g, QWidget* editor, const QModelIndex& index) {
    const QString text = editorText(editor);
    const QVariant opened = editor->property(kOpenedOn);
    return text == (opened.isValid() ? opened.toString() : qs(g.GetText(index.column() + 1, index.row() + 1)));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    Grid* g = model_.grid();
    if (!g) return;
    // A text the cell cannot keep is never stored cut or clamped (the view has told the user).
    if (!editProblem(*g, index.column() + 1, index.row() + 1, ss(editorText(editor))).empty()) return;
    // An editor left as it was opened stores nothing: a stored text longer than the cell takes stays
    // whole, and the text of a record the screen has since replaced in the cell goes nowhere.
    if (qobject_cast<QLineEdit*>(editor) && leftAsOpened(*g, editor, index)) return;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int c = index.column() + 1, r = index.row() + 1;
        int chosen = box->currentIndex();
        userAction([&] {
            if (box->isEditable() && box->currentText() != box->itemText(chosen)) g->typeCell(c, r, ss(box->currentText()));
            else if (chosen != g->comboSel(c, r)) g->chooseCombo(c, r, chosen);
        });
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// ------------------------------------------------------------------ view

GridView::GridView(Grid& grid, QWidget* parent) : QTableView(parent), grid_(&grid) {
    model_ = new GridModel(grid, this);
    setModel(model_);
    setItemDelegate(new GridDelegate(*model_, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: #c0c0c0; selection-background-color: #0a246a; }"
                                 "QHeaderView::section { background: #ece9d8; border: 1px solid #a0a0a0; padding: 2px; }"));
    // A header click is a click on row 0 of that column (screens sort by it).
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (grid_ && grid_->enabled()) {
            commitEdit();
            userAction([&] { grid_->clickCell(section + 1, 0); });
        }
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (grid_ && !(model_->flags(i) & Qt::ItemIsEditable)) userAction([&] { grid_->dblClickCell(i.column() + 1, i.row() + 1); });
    });
    grid.setView(this);
    applyShape();
}

GridView::~GridView() {
    if (grid_ && grid_->view() == this) grid_->setView(nullptr);
}

void GridView::detached(Control&) {
    grid_ = nullptr;
    model_->detach();
}

void GridView::letGo() {
    if (!grid_) return;
    if (grid_->view() == this) grid_->setView(nullptr);
    detached(*grid_);
}

void GridView::schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        applyShape();
    });
}

void GridView::applyShape() {
    if (!grid_) return;
    syncing_ = true;
    model_->refresh();
    Grid& g = *grid_;
    horizontalHeader()->setVisible(g.DisplayColHeaders());
    verticalHeader()->setVisible(g.DisplayRowHeaders());
    // Row numbers are never cut: the header is at least as wide as the largest number needs.
    const int numbers = fontMetrics().horizontalAdvance(QString::number(std::max(g.MaxRows(), 1))) + 14;
    verticalHeader()->setFixedWidth(
        g.ColWidth(0) > 0 ? std::max(static_cast<int>(g.ColWidth(0) * kPixelsPerWidthUnit) + 8, numbers) : 0);
    if (g.ColWidth(0) <= 0) verticalHeader()->setVisible(false);
    for (int c = 1; c <= g.MaxCols(); ++c) setColumnHidden(c - 1, g.colHidden(c));
    applyColumnWidths();
    double defaultHeight = g.RowHeight(g.MaxRows() + 1);
    verticalHeader()->setDefaultSectionSize(static_cast<int>(defaultHeight * 96 / 72) + 4);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.rowHidden(r)) setRowHidden(r - 1, true);
        else if (isRowHidden(r - 1)) setRowHidden(r - 1, false);
        if (g.RowHeight(r) != defaultHeight) setRowHeight(r - 1, static_cast<int>(g.RowHeight(r) * 96 / 72) + 4);
    }
    clearSpans();
    for (const CellSpan& s : g.spans())
        if (s.row >= 1 && s.col >= 1) setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    setEnabled(g.enabled());
    setVisible(g.visible());
    if (g.ActiveRow() >= 1 && g.ActiveCol() >= 1) setCurrentIndex(model_->index(g.ActiveRow() - 1, g.ActiveCol() - 1));
    showBlock();
    int sc, sr;
    if (g.takeScrollRequest(sc, sr) && sr >= 1 && sc >= 1) scrollTo(model_->index(sr - 1, sc - 1));
    updateGeometry();
    syncing_ = false;
}

void GridView::changed(Control&, Prop what) {
    if (!grid_) return;
    if (what == Prop::Focus && !syncing_) {
        syncing_ = true;
        Grid& g = *grid_;
        if (g.ActiveRow() >= 1 && g.ActiveCol() >= 1) {
            QModelIndex i = model_->index(g.ActiveRow() - 1, g.ActiveCol() - 1);
            if (currentIndex() != i) setCurrentIndex(i);
            else if (!g.hasSelection() && selectionModel() && selectionModel()->selectedIndexes().size() > 1)
                selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);  // a block let go
        }
        showBlock();
        int sc, sr;
        if (g.takeScrollRequest(sc, sr) && sr >= 1 && sc >= 1) scrollTo(model_->index(sr - 1, sc - 1));
        if (g.hasFocus() && !hasFocus() && window()->isActiveWindow()) setFocus();
        syncing_ = false;
        // A part held for its date given the keys back: its cell open with the text held, selected.
        int ec, er;
        if (g.takeEditRequest(ec, er)) {
            const QModelIndex i = model_->index(er - 1, ec - 1);
            if (currentIndex() != i) setCurrentIndex(i);
            if (state() != QAbstractItemView::EditingState) edit(i);
            if (QLineEdit* line = editorLine(indexWidget(i))) {
                line->setText(qs(g.typedText(ec, er)));
                line->selectAll();
                line->setFocus(Qt::OtherFocusReason);
            }
        }
        keepCellInView();
        return;
    }
    schedule();
}

void GridView::keepCellInView() {
    // The cell being typed into stays in view in the scrolling areas around the grid too (a
    // window narrower than its grid), as a focused field does; a click is on a cell in view.
    if (!currentIndex().isValid() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QWidget* f = QApplication::focusWidget();
    if (!f || (f != this && !isAncestorOf(f))) return;
    const QRect cell = visualRect(currentIndex());
    if (!cell.isValid() || cell.isEmpty()) return;
    keepInView(this, QRect(viewport()->mapTo(this, cell.topLeft()), cell.size()));
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !grid_ || !current.isValid()) return;
    keepCellInView();
    bool moved = false;
    userAction([&] { moved = grid_->moveTo(current.column() + 1, current.row() + 1); });
    if (!moved && grid_) {
        moveRefused_ = true;
        syncing_ = true;
        setCurrentIndex(model_->index(grid_->ActiveRow() - 1, grid_->ActiveCol() - 1));
        syncing_ = false;
    }
}

void GridView::applyColumnWidths() {
    if (!grid_) return;
    Grid& g = *grid_;
    const QFontMetrics heading(horizontalHeader()->font());
    widths_.assign(static_cast<std::size_t>(g.MaxCols()), 0);
    int widest = -1, total = 0;
    for (int c = 1; c <= g.MaxCols(); ++c) {
        int w = static_cast<int>(g.ColWidth(c) * kPixelsPerWidthUnit);
        // A heading of several lines needs the width of its longest line.
        if (w > 0 && g.DisplayColHeaders())
            for (const QString& line : qs(g.displayText(c, 0)).split(QLatin1Char('\n')))
                w = std::max(w, heading.horizontalAdvance(line) + 12);
        widths_[c - 1] = w;
        if (!g.colHidden(c) && w > 0) {
            if (widest < 0 || w > widths_[widest]) widest = c - 1;
            total += w;
        }
    }
    // The spare width goes to the widest column (the main text of a list), not to a blank strip.
    const int spare = fitRows_ || widest < 0 ? 0 : viewport()->width() - total;
    for (int c = 0; c < g.MaxCols(); ++c) setColumnWidth(c, widths_[c] + (c == widest && spare > 0 ? spare : 0));
}

int GridView::contentWidth() const {
    // Measured before the window shows too: the headings count once they are to be shown.
    int w = 2 * frameWidth() + (verticalHeader()->isVisibleTo(this) ? verticalHeader()->width() : 0);
    for (std::size_t c = 0; c < widths_.size(); ++c)
        if (!isColumnHidden(static_cast<int>(c))) w += widths_[c];
    return w;
}

int GridView::contentHeight(int rows) const {
    int h = 2 * frameWidth() + (horizontalHeader()->isVisibleTo(this) ? horizontalHeader()->sizeHint().height() : 0);
    // Columns wider than the grid bring a scroll bar below the rows: it takes no row's room. Before
    // it is shown the grid is taken to get the width it asks for.
    const int shownWidth = isVisible() ? width() : std::min(contentWidth(), kMostHintWidth);
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && contentWidth() > shownWidth)
        h += horizontalScrollBar()->sizeHint().height();
    const int count = model_ ? model_->rowCount() : 0;
    for (int r = 0, shown = 0; r < count && shown < rows; ++r) {
        if (isRowHidden(r)) continue;
        h += rowHeight(r);
        ++shown;
    }
    return h;
}

void GridView::setFitRows(bool on) {
    fitRows_ = on;
    applyColumnWidths();
    updateGeometry();
}

QSize GridView::sizeHint() const {
    const int rows = fitRows_ ? 30 : 12;
    int w = contentWidth();
    const int count = model_ ? model_->rowCount() : 0;
    if (count > rows) w += verticalScrollBar()->sizeHint().width();
    return QSize(std::min(w, kMostHintWidth), contentHeight(rows));
}

QSize GridView::minimumSizeHint() const {
    // A grid that shows all its rows keeps them (its place scrolls instead); others may shrink.
    if (fitRows_) return QSize(std::min(contentWidth(), 240), contentHeight(30));
    return QSize(120, contentHeight(3));
}

void GridView::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    // The heading has its height only now: the size the layout holds for the grid is renewed.
    updateGeometry();
}

void GridView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    if (!fitRows_) applyColumnWidths();
    // Narrower or wider than its columns now: the room for the scroll bar below the rows changes.
    if (fitRows_ && (contentWidth() > e->oldSize().width()) != (contentWidth() > e->size().width())) updateGeometry();
}

bool GridView::commitEdit() {
    if (!grid_ || committing_ || state() != QAbstractItemView::EditingState) return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return true;
    // A text the cell cannot keep as typed (beyond its range, too many decimals, too long) is
    // never cut or clamped on the way in: the user is told, and the editor keeps it to be put right.
    const QModelIndex at = currentIndex();
    const int col = at.column() + 1, row = at.row() + 1;
    const std::string text = ss(editorText(editor));
    // Typed anew: what the cell held for its date goes; a part its date alone refuses is held
    // again, without a word, while the user goes to another cell of the date.
    const bool wasHeld = grid_->heldText(col, row) != nullptr;
    if (wasHeld) userAction([&] { grid_->releaseHeld(col, row); });
    const std::string problem = editProblem(*grid_, col, row, text);
    // An editor left as it opened on a stored text keeps that text; a held one is judged again.
    if (!problem.empty() && (wasHeld || !(qobject_cast<QLineEdit*>(editor) && GridDelegate::leftAsOpened(*grid_, editor, at)))) {
        bool held = false;
        userAction([&] { held = grid_->holdForItsDate(col, row, text); });
        if (held) {
            committing_ = true;
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            committing_ = false;
            return true;
        }
        complain(editor, problem);
        return false;
    }
    // Taking the value into the grid runs the screen's handlers, which may ask for this same
    // commit again or end the edit themselves: the editor is closed once, by this view, and only
    // while it is still this view's.
    QPointer<QWidget> open = editor;
    committing_ = true;
    commitData(editor);
    if (open && state() == QAbstractItemView::EditingState && indexWidget(currentIndex()) == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    committing_ = false;
    return true;
}

void GridView::giveUpHeldParts() {
    if (grid_ && grid_->holdsForTheWhole()) userAction([&] { grid_->giveUpHeldTyping(); });
}

void GridView::complain(QWidget* editor, const std::string& message) {
    ++complaints_;
    QPointer<QWidget> open = editor;
    {
        // The box takes the focus from the editor: that is no leaving of the cell.
        complaining_ = true;
        MsgBox(message, vbExclamation);
        complaining_ = false;
    }
    if (!open) return;
    open->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* line = editorLine(open)) line->selectAll();
}

void GridView::refuseCharacters(QWidget* editor, const std::string& text, bool pasted) {
    if (!grid_) return;
    const QModelIndex at = currentIndex();
    QPointer<QWidget> open = editor;
    {
        // The box takes the focus from the editor: that is no leaving of the cell.
        complaining_ = true;
        try {
            grid_->refuseCharacters(at.column() + 1, at.row() + 1, text, pasted);
        } catch (const std::exception&) {
        }
        complaining_ = false;
    }
    if (open && open->isVisible()) open->setFocus(Qt::OtherFocusReason);
}

void GridView::complainLater(QWidget* editor) {
    const int before = complaints_;
    QPointer<QWidget> open = editor;
    // After the click that left the editor has done its work: a button it pressed may already
    // have told the user (a refused command); otherwise the user hears it now.
    QTimer::singleShot(0, this, [this, open, before] {
        if (!open || !grid_ || complaints_ != before || state() != QAbstractItemView::EditingState ||
            indexWidget(currentIndex()) != open)
            return;
        const QModelIndex at = currentIndex();
        const std::string problem = editProblem(*grid_, at.column() + 1, at.row() + 1, ss(editorText(open)));
        if (problem.empty()) commitEdit();
        else complain(open, problem);
    });
}

void GridView::moveByKey(int key, bool shift) {
    if (!grid_) return;
    try {
        grid_->pressKey(key, shift ? vbShiftMask : 0);
    } catch (const std::exception&) {
        // A grid the user cannot reach: nothing happens.
    }
}

void GridView::mousePressEvent(QMouseEvent* e) {
    QModelIndex i = indexAt(e->pos());
    pressedActive_ = false;
    // A press elsewhere ends the edit first; a text the cell cannot keep holds the editor.
    if (state() == QAbstractItemView::EditingState && i != currentIndex() && !commitEdit()) {
        e->accept();
        return;
    }
    if (e->button() == Qt::RightButton) {
        // A right click leaves the active cell where it is: the screen decides what it means
        // (a copy to the clicked row, a menu) from the row it is told.
        e->accept();
        if (grid_ && i.isValid()) {
            commitEdit();
            userAction([&] { grid_->rightClickCell(i.column() + 1, i.row() + 1); });
        }
        return;
    }
    dragFrom_ = QPersistentModelIndex();
    // Shift with a click selects the block from the active cell to the cell clicked.
    if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier) && grid_ && grid_->takesBlocks() &&
        i.isValid() && currentIndex().isValid()) {
        e->accept();
        commitEdit();
        try {
            grid_->extendSelection(i.column() + 1, i.row() + 1);
        } catch (const std::exception&) {
        }
        return;
    }
    pressedActive_ = e->button() == Qt::LeftButton && i.isValid() && i == currentIndex() &&
                     state() != QAbstractItemView::EditingState;
    moveRefused_ = false;
    pressSpent_ = false;
    QTableView::mousePressEvent(e);
    if (moveRefused_ && grid_) {
        // The screen kept the cell it stands on (it said why, or showed something else first): the
        // click is spent. It is not tried again as a click, which would ask the screen a second
        // time, and the cell pressed is not left highlighted as if it were the one on show.
        pressSpent_ = true;
        pressedActive_ = false;
        syncing_ = true;
        if (currentIndex().isValid() && selectionModel())
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        showBlock();
        syncing_ = false;
        return;
    }
    if (!grid_ || !i.isValid()) return;
    // A part held for its date kept the active cell in the date (and said so): the click is spent.
    if (grid_->holdsForTheWhole() && currentIndex() != i) return;
    userAction([&] { grid_->clickCell(i.column() + 1, i.row() + 1); });
    if (e->button() == Qt::LeftButton && grid_ && grid_->takesBlocks()) dragFrom_ = i;
}

void GridView::mouseMoveEvent(QMouseEvent* e) {
    // A press the screen refused drags no selection over the cells either.
    if (pressSpent_ && (e->buttons() & Qt::LeftButton)) {
        e->accept();
        return;
    }
    // A drag from a cell selects the block of cells it covers; the cell pressed stays the active one.
    if (grid_ && dragFrom_.isValid() && (e->buttons() & Qt::LeftButton) && state() != QAbstractItemView::EditingState &&
        grid_->takesBlocks()) {
        const QModelIndex i = indexAt(e->pos());
        e->accept();
        if (!i.isValid()) return;
        pressedActive_ = false;
        try {
            grid_->extendSelection(i.column() + 1, i.row() + 1);
        } catch (const std::exception&) {
        }
        return;
    }
    QTableView::mouseMoveEvent(e);
}

void GridView::showBlock() {
    if (!grid_ || !selectionModel()) return;
    const Grid& g = *grid_;
    if (!g.hasSelection()) return;
    const int c1 = g.SelBlockCol() < 1 ? 1 : g.SelBlockCol(), c2 = g.SelBlockCol() < 1 ? g.MaxCols() : g.SelBlockCol2();
    const int r1 = g.SelBlockRow() < 1 ? 1 : g.SelBlockRow(), r2 = g.SelBlockRow() < 1 ? g.MaxRows() : g.SelBlockRow2();
    if (c2 < c1 || r2 < r1) return;
    selectionModel()->select(QItemSelection(model_->index(r1 - 1, c1 - 1), model_->index(r2 - 1, c2 - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
    if (pressSpent_) {
        pressSpent_ = false;
        pressedActive_ = false;
        e->accept();
        return;
    }
    QTableView::mouseReleaseEvent(e);
    // A click on the cell that is already the active one opens it for typing with its text
    // selected: typing replaces it, an arrow key or a second click places the caret.
    const QModelIndex i = indexAt(e->pos());
    if (pressedActive_ && e->button() == Qt::LeftButton && i.isValid() && i == currentIndex() &&
        state() != QAbstractItemView::EditingState && (model_->flags(i) & Qt::ItemIsEditable))
        edit(i);
    pressedActive_ = false;
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
    // A screen that handles double-clicks gets them on every cell, editable ones too (taking a
    // rate from a table); only a grid without a handler opens the cell editor on a double-click.
    const QModelIndex i = indexAt(e->pos());
    if (grid_ && grid_->onCellDblClick && e->button() == Qt::LeftButton && i.isValid()) {
        e->accept();
        try {
            grid_->dblClickCell(i.column() + 1, i.row() + 1);
        } catch (const std::exception&) {
            // A grid the user cannot reach: nothing happens.
        }
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void GridView::focusInEvent(QFocusEvent* e) {
    // Entering a grid that has no active cell (a list with no row chosen) by the keyboard chooses
    // none: the toolkit would make the first cell current, a move to row 1 the user never made
    // (a list then loads its first line). The arrows and a click choose.
    const bool none = grid_ && (grid_->ActiveRow() < 1 || grid_->ActiveCol() < 1) && !currentIndex().isValid();
    const bool wasSyncing = syncing_;
    if (none) syncing_ = true;
    QTableView::focusInEvent(e);
    if (none) {
        if (currentIndex().isValid() && selectionModel()) selectionModel()->clearCurrentIndex();
        syncing_ = wasSyncing;
    }
    if (grid_ && !grid_->hasFocus() && grid_->enabled()) grid_->setFocus();
    // A cell open for typing keeps the keys (a window brought back after a message hands the focus
    // to the grid, and keys typed then would reach no cell).
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()); editor && editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
}

void GridView::pasteIntoCell() {
    const QString clip = QGuiApplication::clipboard()->text();
    const QModelIndex at = currentIndex();
    if (!grid_ || clip.isEmpty() || !at.isValid()) return;
    QString text = clip;
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) text.chop(1);
    if (text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n'))) {
        // Rows and columns copied from a sheet go over the cells from the active one on, as the
        // edit menu's paste puts them.
        try {
            grid_->Action(ActionClipboardPaste);
        } catch (const std::exception&) {
        }
        return;
    }
    if (!(model_->flags(at) & Qt::ItemIsEditable)) {
        QApplication::beep();
        return;
    }
    // A text that is no figure opens no number cell: the cell keeps its figure, and the grid says why.
    const int c = at.column() + 1, r = at.row() + 1;
    if (numericType(grid_->cellType(c, r))) {
        // The blanks around a figure carry nothing: it goes in as its keys would type it.
        text = text.trimmed();
        QString figure = text;
        int pos = 0;
        if (text.isEmpty() || FigureKeys().validate(figure, pos) != QValidator::Acceptable) {
            try {
                grid_->refuseCharacters(c, r, ss(clip), true);
            } catch (const std::exception&) {
            }
            return;
        }
    }
    // One text: the cell is opened with it in place of what it held, as if typed, and left as a
    // typed cell is (what it cannot keep is said then).
    edit(at);
    if (QLineEdit* line = editorLine(indexWidget(at))) {
        line->selectAll();
        line->insert(text);
    }
}

void GridView::keyPressEvent(QKeyEvent* e) {
    if (!grid_) return QTableView::keyPressEvent(e);
    if (e->matches(QKeySequence::Paste) && !indexWidget(currentIndex())) {
        pasteIntoCell();
        e->accept();
        return;
    }
    // Ctrl+A on a cell of a grid that takes typing selects the cell's text (the editor opened with
    // it selected, as a click on the active cell does), never the whole sheet.
    if (e->matches(QKeySequence::SelectAll) && !indexWidget(currentIndex()) && grid_->OperationMode() == 0) {
        const QModelIndex at = currentIndex();
        if (at.isValid() && (model_->flags(at) & Qt::ItemIsEditable)) {
            edit(at);
            if (QLineEdit* line = editorLine(indexWidget(at))) line->selectAll();
        }
        e->accept();
        return;
    }
    int key = 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = vbKeyReturn; break;
    case Qt::Key_Up: key = vbKeyUp; break;
    case Qt::Key_Down: key = vbKeyDown; break;
    case Qt::Key_Left: key = vbKeyLeft; break;
    case Qt::Key_Right: key = vbKeyRight; break;
    case Qt::Key_Tab: key = vbKeyTab; break;
    case Qt::Key_Escape: key = vbKeyEscape; break;
    // Delete goes to the screen (the worksheet clears the cells of its block).
    case Qt::Key_Delete: key = vbKeyDelete; break;
    case Qt::Key_Space:
        if (grid_->cellType(grid_->ActiveCol(), grid_->ActiveRow()) == CellTypeCheckBox) key = vbKeySpace;
        break;
    default: break;
    }
    if (e->key() == Qt::Key_Backtab) key = vbKeyTab;
    if (!key) {
        // A key typed where no editor opens (a locked or computed cell) is not taken silently.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && state() != QAbstractItemView::EditingState && currentIndex().isValid() &&
            !(model_->flags(currentIndex()) & Qt::ItemIsEditable) &&
            grid_->cellType(currentIndex().column() + 1, currentIndex().row() + 1) != CellTypeCheckBox) {
            QApplication::beep();
            e->accept();
            return;
        }
        return QTableView::keyPressEvent(e);
    }
    // What an editor still holds belongs to the cell before the key moves on.
    if (!commitEdit()) {
        e->accept();
        return;
    }
    int shift = (e->modifiers() & Qt::ShiftModifier || e->key() == Qt::Key_Backtab ? vbShiftMask : 0) |
                (e->modifiers() & Qt::ControlModifier ? vbCtrlMask : 0);
    userAction([&] { grid_->pressKey(key, shift); });
    e->accept();
}

}  // namespace forms::qt
