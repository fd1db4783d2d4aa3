// The preview surface on screen: paints the shown page of a PreviewDocument at its zoom and zoom
// mode, and repaints when the document changes. Hosted by the forms Qt backend for a control that
// has a document attached (preview_attach.h). The surface shares the document: its window goes
// later than the preview screen that filled it (deleted by the event loop), and it may still be
// painted or destroyed after that screen is gone.
#pragma once

#include <QWidget>

#include <memory>

namespace report {

class PreviewDocument;

class PreviewSurface : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSurface(std::shared_ptr<PreviewDocument> document, QWidget* parent = nullptr);
    ~PreviewSurface() override;
    // A whole A4 page at the screen's size: the preview window opens as large as that, within the
    // screen, rather than a small window with a page too small to read.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::shared_ptr<PreviewDocument> doc_;
    double scrollY_ = 0;
};

}  // namespace report
