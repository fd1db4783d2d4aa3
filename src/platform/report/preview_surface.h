// The preview surface on screen: paints the shown page of a PreviewDocument at its zoom and zoom
// mode, and repaints when the document changes. Hosted by the forms Qt backend for a control that
// has a document attached (preview_attach.h).
#pragma once

#include <QWidget>

namespace report {

class PreviewDocument;

class PreviewSurface : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSurface(PreviewDocument& document, QWidget* parent = nullptr);
    ~PreviewSurface() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PreviewDocument& doc_;
    double scrollY_ = 0;
};

}  // namespace report
