// The image viewer on screen: image at its zoom, rulers, the frame; a drag sets the frame; files
// dropped on a picture reach its handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>

#include "platform/forms/forms.h"
#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/qt_ui.h"

using namespace forms;

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so all three are static.
// A process can hold only one application object, so an existing one is reused.
qt::QtUi& viewerQtUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    // Must run before the QApplication is built, which reads the platform then; a platform already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

// Does nothing unless MEROVIN_SHOTS names a folder. The folder must exist already, and a failed
// save is ignored, so it cannot fail a test.
void keepViewerShot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("MEROVIN_SHOTS");
    if (folder && *folder) image.save(QString::fromStdString(std::string(folder) + "/" + name), "PNG");
}

}  // namespace

TEST(QtImageView, ShowsTheImageWithRulersAndTheFrameAndTakesADrag) {
    viewerQtUi();
    QTemporaryDir tmp;
    // A 400 x 200 picture at 100 dpi: blue left half, yellow right half.
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    // The painter is a temporary: it ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&img).fillRect(200, 0, 200, 200, QColor(255, 255, 0));
    // 100 dots per inch / 0.0254 metres per inch = 3937 dots per metre.
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    const QString path = tmp.filePath("map.png");
    ASSERT_TRUE(img.save(path));

    Form f("Crop", "切り取り");
    // Forms measure in units of 15 to a pixel, so this is 520 x 300 pixels.
    f.setSize(15 * 520, 15 * 300);
    ImageView v(f, "IkDisp1");
    v.setGeometry(0, 0, 15 * 500, 15 * 260);
    v.setImage(path.toStdString(), {400, 200}, 100, 100);
    v.setRulers(true);
    v.setZoom(100);
    f.Show();
    QApplication::processEvents();
    QWidget* w = viewerQtUi().widgetOf(f, v);
    ASSERT_NE(w, nullptr);
    QImage shot = w->grab().toImage();
    // The rulers take the first 20 pixels on each side, and at zoom 100 one image pixel is one
    // widget pixel: image (50, 50) is read at (70, 70).
    EXPECT_EQ(shot.pixelColor(20 + 50, 20 + 50), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(20 + 300, 20 + 50), QColor(255, 255, 0));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(240, 240, 240));  // where the rulers meet

    // A drag with the mouse draws the frame in image pixels.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(30, 40), QPointF(30, 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A move has no button of its own; the held left button in the next argument is what makes it
    // a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 90), QPointF(130, 90), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(130, 90), QPointF(130, 90), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &move);
    QApplication::sendEvent(w, &release);
    ASSERT_TRUE(v.selection());
    // Less the 20 of the rulers, the press at (30, 40) is image (10, 20) and the release at (130,
    // 90) is (110, 70), hence 100 x 50.
    EXPECT_EQ(*v.selection(), (PixelRect{10, 20, 100, 50}));
    QApplication::processEvents();
    shot = w->grab().toImage();
    keepViewerShot(viewerQtUi().windowOf(f)->grab().toImage(), "image_view.png");
    // The picture is blue here, with red 0, so a red of 255 can only come from the frame.
    EXPECT_EQ(shot.pixelColor(20 + 10, 20 + 40).red(), 255);  // the frame's left edge
    f.Unload();
}

TEST(QtImageView, FilesDroppedOnAPictureReachItsHandler) {
    viewerQtUi();
    Form f("Drop", "図面");
    f.setSize(15 * 400, 15 * 300);
    Picture pic(f, "Pic", 0);
    pic.setGeometry(15 * 10, 15 * 10, 15 * 200, 15 * 150);
    std::vector<std::string> got;
    pic.onFilesDropped = [&](const std::vector<std::string>& files, int) { got = files; };
    f.Show();
    QApplication::processEvents();
    auto* window = dynamic_cast<qt::FormWindow*>(viewerQtUi().windowOf(f));
    ASSERT_NE(window, nullptr);
    QWidget* target = viewerQtUi().widgetOf(f, pic);
    ASSERT_NE(target, nullptr);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/東京-12_SOT01位.png")});
    // The events are sent to the window, not to the picture, so the point must be in window
    // coordinates.
    const QPoint at = target->mapTo(window, QPoint(20, 20));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_EQ(got, (std::vector<std::string>{"/tmp/東京-12_SOT01位.png"}));
    f.Unload();
}
