// The grid on screen: a QTableView over a model that reads the forms::Grid object. No widget
// per cell: 10,000 rows scroll as fast as the view draws its visible rows.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

#include "platform/forms/control.h"

namespace forms {
class Grid;
}

namespace forms::qt {

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Re-reads the grid: a reset when its shape changed, otherwise every cell is repainted.
    void refresh();
    Grid* grid() const { return grid_; }
    void detach() { grid_ = nullptr; }

private:
    Grid* grid_;
    int rows_ = 0;
    int cols_ = 0;
};

// Editors by cell type: combo lists, number editors without the input method.
class GridDelegate : public QStyledItemDelegate {
public:
    // The editor holds what it was opened with (typed nothing since).
    static bool leftAsOpened(const Grid& g, QWidget* editor, const QModelIndex& index);
    explicit GridDelegate(GridModel& model, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A figure is shown whole: one wider than its column is drawn narrower until it fits, never
    // cut with "…" (a text may be cut so).
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The font a cell's text is drawn with in a cell of that width (its own, or narrower for a
    // figure that would not fit).
    static QFont shownFont(const QStyleOptionViewItem& option, const QString& text);
    // The width a cell's text has in the cell (inside its margins).
    static int textRoom(const QStyleOptionViewItem& option);
    // A text that is a figure ("985,000.00", "-3.5", "12%", "1,200円").
    static bool isFigure(const QString& text);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    GridModel& model_;
};

// The view with its binding to the model object.
class GridView : public QTableView, public ControlView {
public:
    GridView(Grid& grid, QWidget* parent = nullptr);
    ~GridView() override;
    void changed(Control& control, Prop what) override;
    void detached(Control& control) override;
    // Its window is put away (the form unloaded): the grid is no longer this view's.
    void letGo();
    // Takes the text of an open cell editor into the grid and closes the editor; false (after
    // telling the user) when the cell cannot keep the text as typed, the editor then open with it.
    // Gives up what the cells of a date hold for it (Escape).
    void giveUpHeldParts();
    bool commitEdit();
    // A key that moves the active cell, as the grid moves it (its Tab and Enter rules).
    void moveByKey(int key, bool shift);
    // The editor kept a text the cell cannot take when the focus left it: the user is told once
    // the event that took the focus is done, unless something told them meanwhile.
    void complainLater(QWidget* editor);
    bool complaining() const { return complaining_; }
    // Characters a number cell's editor refused (a key, or a paste at once): the grid says why,
    // and the editor keeps the caret with what it held.
    void refuseCharacters(QWidget* editor, const std::string& text, bool pasted);
    // A grid outside an expanding row is as tall as its rows (up to a screenful); one inside
    // fills the room it gets, its widest column taking the spare width.
    void setFitRows(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool committing_ = false;  // an edit being taken into the grid
    bool complaining_ = false;  // the box that says why a text was not taken is open
    int complaints_ = 0;        // how many times the user was told
    bool pressedActive_ = false;  // a left press on the cell that was already active
    bool moveRefused_ = false;    // the screen kept the active cell where the user moved from
    bool pressSpent_ = false;     // the press the screen refused: it selects and clicks nothing more
    QPersistentModelIndex dragFrom_;  // the cell a left press began a block on
    // Shows the model's block of cells as the view's selection (the active cell alone without one).
    void showBlock();
    void complain(QWidget* editor, const std::string& message);
    // Ctrl+V on a cell that is not being typed in.
    void pasteIntoCell();
    void keepCellInView();
    void applyShape();
    void schedule();
    // Column widths: the grid's own, at least what the heading needs; in an expanding place the
    // widest column takes what is left of the view's width.
    void applyColumnWidths();
    int contentWidth() const;
    int contentHeight(int rows) const;
    Grid* grid_;
    GridModel* model_;
    bool pending_ = false;
    bool syncing_ = false;
    bool fitRows_ = false;
    std::vector<int> widths_;  // each column's width before the spare width was given out
};

}  // namespace forms::qt
