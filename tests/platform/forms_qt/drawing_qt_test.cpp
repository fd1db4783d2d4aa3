// On screen: a grid with alternating row colours and a picture with a graph drawn in its user scale.
// With MEROVIN_SHOTS set to a folder, the pictures taken are kept there as PNG files to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTableView>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"

using namespace forms;

namespace {

qt::QtUi& drawingQtUi() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                        : new QApplication(argc, argv);
    (void)app;
    return qt::installQtUi();
}

void keepShot(const QImage& image, const std::string& name) {
    const char* folder = std::getenv("MEROVIN_SHOTS");
    if (folder && *folder) image.save(QString::fromStdString(std::string(folder) + "/" + name), "PNG");
}

// The comparison-table graph as its window draws it: a dark surface of 22000 x 12000 units, dotted
// grid lines, axes, a cyan step line with red drops and yellow dots, labels.
void drawStepGraph(Picture& pic, const std::vector<double>& titles, const std::vector<double>& grades) {
    pic.Scale(0, 0, 22000, 12000);
    pic.Cls();
    const Color grey = rgb(192, 192, 192), cyan = rgb(0, 255, 255), yellow = rgb(255, 255, 0), red = rgb(255, 0, 0);
    pic.setDrawWidth(1);
    pic.setDrawStyle(2);
    for (int y = 1500; y <= 9500; y += 1000) pic.Line(1500, y, 21500, y, grey);
    pic.setDrawStyle(0);
    pic.setDrawWidth(2);
    pic.Line(1500, 10500, 1500, 500, grey);
    pic.Line(1500, 10500, 21500, 10500, grey);
    pic.setForeColor(yellow);
    pic.setFont("ＭＳ Ｐ明朝", 13);
    pic.PrintAt(200, 4500, "格");
    pic.PrintAt(200, 6000, "差");
    pic.setForeColor(grey);
    pic.PrintAt(9500, 11200, "カ テ ゴ リ ー");
    const std::size_t c = titles.size();
    const double o = 19500 / std::abs(titles[c - 1] - titles[0]);
    const double m = 10000 / std::abs(grades[c - 1] - grades[0]);
    double r = 1500, y = 10500;
    for (std::size_t i = 0; i + 1 < c; ++i) {
        const double x = r + o * std::abs(std::abs(titles[i]) - std::abs(titles[i + 1]));
        pic.setDrawWidth(1);
        pic.setDrawStyle(2);
        pic.Line(x, 10500, x, 500, grey);
        pic.setDrawStyle(0);
        pic.setFont("ＭＳ Ｐゴシック", 9);
        pic.setForeColor(grey);
        pic.PrintAt(x, i % 2 == 0 ? 10800 : 10500, std::to_string(static_cast<int>(titles[i + 1])));
        const double y2 = y - m * std::abs(std::abs(grades[i]) - std::abs(grades[i + 1]));
        pic.Line(r, y, x, y2, cyan);
        pic.setFont("ＭＳ Ｐゴシック", 11);
        pic.setForeColor(yellow);
        pic.PrintAt(x, y2, std::to_string(static_cast<int>(grades[i + 1])));
        pic.Line(r, y2, x, y2, red);
        pic.Line(r, 10500, r, y2, red);
        pic.Line(x, 10500, x, y2, red);
        pic.setDrawWidth(6);
        pic.Circle(r, y, 10, yellow);
        r = x;
        y = y2;
    }
    pic.setDrawWidth(6);
    pic.Circle(r, y, 10, yellow);
}

}  // namespace

TEST(QtDrawing, AGridShowsItsAlternatingRowColours) {
    drawingQtUi();
    Form f("Stripes", "一覧");
    Grid g(f, "vaSpread1");
    g.setMaxCols(4);
    g.setMaxRows(12);
    const char* headers[] = {"標準地番号", "所在", "地積", "価格"};
    for (int c = 1; c <= 4; ++c) {
        g.SetText(c, 0, headers[c - 1]);
        g.setColWidth(c, c == 2 ? 30 : 12);
    }
    for (int r = 1; r <= 12; ++r) {
        g.SetText(1, r, "中央-" + std::to_string(r));
        g.SetText(2, r, "東京都中央区銀座" + std::to_string(r) + "丁目");
        g.SetText(3, r, std::to_string(100 + r * 7));
        g.SetText(4, r, std::to_string(500000 + r * 1000));
    }
    const Color odd = rgb(255, 255, 255), even = rgb(224, 236, 255);
    g.SetOddEvenRowColor(odd, kDefaultColor, even, kDefaultColor);
    g.setRowForeColor(3, rgb(255, 0, 0));
    f.row(std::vector<LayoutItem>{LayoutItem{&g}}, nullptr, true);
    f.Show();
    auto* view = dynamic_cast<QTableView*>(drawingQtUi().widgetOf(f, g));
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    keepShot(drawingQtUi().windowOf(f)->grab().toImage(), "grid_stripes.png");
    auto colourAt = [&](int row, int col) {
        const QRect cell = view->visualRect(view->model()->index(row - 1, col - 1));
        return shot.pixelColor(cell.right() - 2, cell.center().y());  // beside the text
    };
    EXPECT_EQ(colourAt(1, 2), QColor(255, 255, 255));
    EXPECT_EQ(colourAt(2, 2), QColor(224, 236, 255));
    EXPECT_EQ(colourAt(4, 1), QColor(224, 236, 255));
    EXPECT_EQ(view->model()->data(view->model()->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    g.resetOddEvenRowColor();
    QApplication::processEvents();
    EXPECT_NE(view->viewport()->grab().toImage().pixelColor(view->visualRect(view->model()->index(1, 1)).right() - 2,
                                                            view->visualRect(view->model()->index(1, 1)).center().y()),
              QColor(224, 236, 255));
    f.Unload();
}

TEST(QtDrawing, APictureShowsItsGraphInItsUserScale) {
    drawingQtUi();
    Form f("Graph", "グラフ");
    f.setSize(11400, 6600);
    Picture pic(f, "Pic1");
    pic.setGeometry(120, 120, 11000, 6000);  // 733 x 400 pixels
    pic.setBackColor(rgb(0, 0, 64));
    f.Show();
    drawStepGraph(pic, {10, 20, 30, 50, 80}, {0, 5, 12, 20, 35});
    QWidget* canvas = drawingQtUi().widgetOf(f, pic);
    ASSERT_NE(canvas, nullptr);
    QApplication::processEvents();
    const QImage shot = canvas->grab().toImage();
    keepShot(drawingQtUi().windowOf(f)->grab().toImage(), "picture_graph.png");
    const double fx = shot.width() / 22000.0, fy = shot.height() / 12000.0;
    auto px = [&](double x, double y) { return shot.pixelColor(static_cast<int>(x * fx), static_cast<int>(y * fy)); };
    // A vertical line of that colour crosses the row at x (within a pixel either side).
    auto lineAt = [&](double x, double y, QColor colour) {
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.pixelColor(static_cast<int>(x * fx) + dx, static_cast<int>(y * fy)) == colour) return true;
        return false;
    };
    EXPECT_EQ(px(20000, 2000), QColor(0, 0, 64));  // the surface where nothing is drawn
    EXPECT_TRUE(lineAt(1500, 5000, QColor(192, 192, 192)));  // the vertical axis
    // The first red drop runs up from the axis at the second title's step (x = 1500 + 19500 / 70 * 10).
    EXPECT_TRUE(lineAt(1500 + 19500.0 / 70 * 10, 10000, QColor(255, 0, 0)));
    pic.Cls();
    QApplication::processEvents();
    const QImage cleared = canvas->grab().toImage();
    for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(cleared.pixelColor(static_cast<int>(1500 * fx) + dx, static_cast<int>(5000 * fy)), QColor(0, 0, 64));
    f.Unload();
}
