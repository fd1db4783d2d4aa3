// A picture of the newer controls on screen for review (no timing): a report-view list with check
// boxes and a sorted column, an icon view with an image list, shapes and lines, and a pop-up menu
// open at the pointer. Run under a real X server (xvfb-run) so the pop-up is a window of its own:
//   bench_controls [controls.png]
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"

namespace {

class Sample : public forms::Form {
public:
    forms::ListView Lve{*this, "Lve"};
    forms::ListView LveIcons{*this, "LveIcons"};
    forms::ImageList imgIco{*this, "imgIco"};
    forms::Shape shpBox{*this, "shpBox"};
    forms::Shape shpRound{*this, "shpRound"};
    forms::Shape shpCircle{*this, "shpCircle"};
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};
    forms::MenuItem Menu01{*this, "Menu01"};
    forms::ControlArray<forms::MenuItem> Menu01_01{*this, "Menu01_01"};

    Sample() : Form("Sample", "一覧と図形") {
        setSize(9600, 6600);
        Lve.setGeometry(240, 240, 5400, 2880);
        Lve.setView(forms::lvwReport);
        Lve.addColumn("項目名", 2400);
        Lve.addColumn("昇順・降順", 1500);
        Lve.addColumn("桁数", 900, forms::Align::Right);
        Lve.setCheckboxes(true);
        Lve.setMultiSelect(true);
        Lve.setFullRowSelect(true);
        Lve.setGridLines(true);
        Lve.setHideSelection(false);
        const char* rows[][3] = {{"標準地番号", "昇順", "8"}, {"所在地", "", "60"}, {"地積", "降順", "10"},
                                 {"価格", "", "12"}, {"前面道路", "", "20"}};
        for (auto& r : rows) {
            const int i = Lve.add(r[0]);
            Lve.setSubItem(i, 1, r[1]);
            Lve.setSubItem(i, 2, r[2]);
        }
        Lve.setChecked(1, true);
        Lve.setChecked(3, true);
        Lve.clickItem(1);
        Lve.clickItem(3, forms::vbCtrlMask);

        imgIco.add("フォルダ", forms::PictureSource{{}, QDir::tempPath().toStdString()});
        LveIcons.setGeometry(240, 3360, 5400, 2400);
        LveIcons.setIcons(&imgIco);
        LveIcons.setView(forms::lvwIcon);
        for (const char* t : {"令和7年分", "令和8年分", "控え"}) LveIcons.add(t, {}, "フォルダ");

        shpBox.setGeometry(6000, 240, 1500, 1200);
        shpBox.setFillStyle(forms::vbFSSolid);
        shpBox.setFillColor(0xC0FFFF);  // pale yellow
        shpBox.setBorderWidth(2);
        shpRound.setGeometry(7800, 240, 1500, 1200);
        shpRound.setShape(forms::vbShapeRoundedRectangle);
        shpRound.setBorderStyle(forms::vbBSDash);
        shpCircle.setGeometry(6000, 1680, 1500, 1500);
        shpCircle.setShape(forms::vbShapeCircle);
        shpCircle.setFillStyle(forms::vbCross);
        shpCircle.setFillColor(0xFF0000);  // blue hatching
        shpCircle.setBorderColor(0x0000FF);
        shpCircle.setBorderWidth(3);
        Line1.setPoints(7800, 1800, 9300, 3000);
        Line1.setBorderWidth(2);
        Line2.setPoints(6000, 3480, 9300, 3480);
        Line2.setBorderStyle(forms::vbBSDot);

        Menu01.setVisible(false);
        const char* entries[] = {"コピー", "貼り付け", "-", "行の挿入", "行の削除"};
        for (int i = 0; i < 5; ++i) {
            Menu01_01.add(i + 1).setCaption(entries[i]);
            Menu01_01[i + 1].setParent(&Menu01);
        }
        Menu01_01[5].setEnabled(false);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto& qtUi = forms::qt::installQtUi();
    const QString out = QString::fromLocal8Bit(argc > 1 ? argv[1] : "controls.png");
    Sample f;
    f.Show();
    QWidget* window = qtUi.windowOf(f);
    if (!window) return 1;
    window->move(40, 40);
    QTimer::singleShot(400, [&] {
        // The pop-up opens at the pointer over the list; the picture is taken while it is open.
        QCursor::setPos(window->mapToGlobal(QPoint(200, 90)));
        QTimer::singleShot(400, [&] {
            QApplication::processEvents();
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            if (shot.save(out)) std::printf("picture: %s\n", qPrintable(out));
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        f.PopupMenu(f.Menu01);
        f.Unload();
        QApplication::quit();
    });
    return app.exec();
}
