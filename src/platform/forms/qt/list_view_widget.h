// The list view on screen: a tree widget with a header for the report view and a list widget for
// the icon, small-icon and list views, stacked. The ListView object holds items, selection and
// ticks; a click is handed to it (with Ctrl and Shift) and the widgets follow it.
#pragma once

#include <QStackedWidget>

class QListWidget;
class QTreeWidget;

namespace forms {
class ListView;
}

namespace forms::qt {

class ListViewWidget : public QStackedWidget {
public:
    ListViewWidget(ListView& list, QWidget* parent);
    void forget() { list_ = nullptr; }
    // Copies the model in: items (when they changed), selection, ticks, view, sort indicator.
    void sync();
    QTreeWidget* report() const { return report_; }
    QListWidget* icons() const { return icons_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    template <class F>
    void user(F&& f);
    void rebuild();
    void applySelection();
    QIcon iconFor(const std::string& key, bool small) const;
    int itemAt(QObject* viewport, QPoint pos) const;
    ListView* list_;
    QTreeWidget* report_;
    QListWidget* icons_;
    bool syncing_ = false;
    std::vector<std::string> shown_;  // a fingerprint of what the widgets show
};

}  // namespace forms::qt
