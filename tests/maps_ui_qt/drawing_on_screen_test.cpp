// The case-drawing window and its crop tool shown by the Qt backend: each opens whole at a sensible
// size and a picture of it can be taken. With MEROVIN_PICTURES set to a folder the pictures are kept
// there for a look by eye (run under xvfb at 1366x768 and 1920x1080).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#include "maps/ui/KAN_JAREA_IMP.h"
#include "maps/ui/KAN_MAP_Disp.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "maps/ui/KAN_MAP_rest.h"
#include "maps_ui/drawing_fixture.h"
#include "platform/forms/qt/qt_ui.h"

class DrawingOnScreen : public DrawingTest {};

TEST_F(DrawingOnScreen, TheWindowAndTheCropToolShowWhole) {
    auto& qt = forms::qt::installQtUi();
    makeS05({{"東京", 12, "新宿区西新宿2-8-1"}, {"東京", 13, "新宿区西新宿2-8-2"}, {"大阪", 1, "北区梅田1-1"}});
    // Pictures with something to see: colour ramps.
    auto ramp = [](const std::string& path, int w, int h, imaging::Format f) {
        std::vector<unsigned char> rows(static_cast<size_t>(w) * 3 * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &rows[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = static_cast<unsigned char>(x * 255 / w);
                p[1] = static_cast<unsigned char>(y * 255 / h);
                p[2] = static_cast<unsigned char>(((x / 40 + y / 40) % 2) * 200);
            }
        imaging::Image::fromRows(rows.data(), w, h, 24, w * 3, true, 200).save(path, f);
    };
    ramp(inFile("東京位.jpg"), 1600, 1200, imaging::Format::Jpeg);
    ramp(inFile("東京地.png"), 900, 700, imaging::Format::Png);
    addRow("賃貸", "東京", 12, "東京位.jpg", "東京地.png");
    auto picture = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(f, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 600) << name;
        EXPECT_GE(size->height, 400) << name;
    };
    maps::ui::KAN_MAP w;
    // Without a window manager nothing maximises a window: the screen's size is given instead.
    const auto screen = QApplication::primaryScreen()->availableGeometry();
    w.setWindowState(0);
    w.setSize(screen.width() * 15, screen.height() * 15);
    w.Load();
    w.Disp(nullptr, "", 0);
    w.Combo1.setText("賃貸");
    w.Command1_Click(0);
    picture(w, "kan_map_files");
    w.vaSpread1.setActiveCell(4, 2);  // 東京 12, after 大阪 1
    w.CsCmdChange_Click(1);
    EXPECT_GT(w.drawnSize(0).first, 0);
    EXPECT_GT(w.drawnSize(1).first, 0);
    picture(w, "kan_map_drawings");
    w.Command2_Click(17);
    ASSERT_TRUE(w.cropTool && w.cropTool->isLoaded());
    w.cropTool->Hide();
    w.cropTool->setWindowState(0);
    w.cropTool->setSize(screen.width() * 15, screen.height() * 15);
    w.cropTool->Show();
    w.cropTool->ClickImage(800, 600);
    picture(*w.cropTool, "kan_map_disp");
    w.cropTool->Unload();
    w.Unload();
}

// Keys a user types quickly wait in the queue together; the listing that a finished path asks for
// lets them run, and no older listing may replace the typed folder's afterwards.
TEST_F(DrawingOnScreen, ATypedFolderIsTheOneListed) {
    auto& qt = forms::qt::installQtUi();
    testing_support::writeFile(inFile("w.jpg"), "x");
    testing_support::writeFile(elsewhere("a.jpg"), "x");
    maps::ui::KAN_MAP w;
    w.Load();
    w.Disp(nullptr, "", 0);
    w.ImTxtDrive.setText(elsewhere(""));
    QApplication::processEvents();
    auto* box = qobject_cast<QLineEdit*>(qt.widgetOf(w, w.ImTxtDrive));
    ASSERT_TRUE(box);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& it : w.ListView1.items()) out.push_back(it.text);
        return out;
    };
    ASSERT_EQ(names(), std::vector<std::string>{"a.jpg"});
    // ".../outside/" becomes ".../0007": back over "outside/", then "0007" and Enter, all queued.
    w.ImTxtDrive.setFocus();
    QApplication::processEvents();
    box->end(false);
    auto post = [&](Qt::Key k, const QString& text = {}) {
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text));
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text));
    };
    for (int i = 0; i < 8; ++i) post(Qt::Key_Backspace);
    for (QChar c : QString("0007")) post(Qt::Key_0, QString(c));
    post(Qt::Key_Return);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(w.ImTxtDrive.text(), work());
    EXPECT_EQ(names(), std::vector<std::string>{"w.jpg"});
    EXPECT_FALSE(w.SSPanel3[0].visible());
    w.Unload();
}

// A rental case shows both drawings in shorter boxes than the window was built with: a drawing cut
// with the crop tool is shown inside its box, from the box's corner, and no box covers the captions.
TEST_F(DrawingOnScreen, ACutDrawingStaysInsideItsBox) {
    auto& qt = forms::qt::installQtUi();
    makeS05({{"東京", 12, "新宿区西新宿2-8-1"}});
    picture(inFile("東京位.jpg"), 2000, 2000, imaging::Format::Jpeg, 200);
    picture(inFile("東京地.jpg"), 2000, 1400, imaging::Format::Jpeg, 200);
    addRow("賃貸", "東京", 12, "東京位.jpg", "東京地.jpg");
    maps::ui::KAN_MAP w;
    w.setWindowState(0);
    w.setSize(1000 * 15, 640 * 15);
    w.Load();
    w.Disp(nullptr, "", 0);
    w.Combo1.setText("賃貸");
    w.Command1_Click(0);
    w.vaSpread1.setActiveCell(4, 1);
    w.CsCmdChange_Click(1);
    w.Command2_Click(17);
    ASSERT_TRUE(w.cropTool && w.cropTool->isLoaded());
    w.cropTool->ClickImage(1000, 1000);
    // The paste asks for the name: Yes, as soon as the question is up.
    std::string asked;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return QTimer::singleShot(0, answer);
        asked = box->text().toStdString();
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::YesRole) return b->click();
    };
    QTimer::singleShot(0, answer);
    w.cropTool->Cut();
    QApplication::processEvents();
    EXPECT_EQ(asked, "東京位.jpg の名前で貼り付けても良いですか？");
    ASSERT_EQ(imaging::Image::load(inFile("東京位.jpg")).width(), 1142);
    QWidget* window = qt.windowOf(w);
    auto rect = [&](const forms::Control& c) {
        QWidget* x = qt.widgetOf(w, c);
        return x ? QRect(x->mapTo(window, QPoint(0, 0)), x->size()) : QRect();
    };
    const std::pair<const forms::Control*, const char*> parts[] = {
        {&w.J_Name, "J_Name"}, {&w.J_SYOZAI, "J_SYOZAI"}, {&w.J_Map1, "J_Map1"}, {&w.J_Map2, "J_Map2"},
        {&w.Pic[0], "Pic0"},   {&w.Pic[1], "Pic1"},       {&w.FraPrintArea, "FraPrintArea"}};
    for (int i = 0; i < 2; ++i) {
        const QRect box = rect(w.Pic[i]);
        // The box is the size the screen gives it (3500 x 2505 twips for a rental case's two drawings).
        EXPECT_EQ(box.height(), 2505 / 15) << i;
        const QRect drawn(box.topLeft(), QSize(w.drawnSize(i).first, w.drawnSize(i).second));
        EXPECT_GT(drawn.width(), 0) << i;
        EXPECT_TRUE(box.contains(drawn)) << i;
        auto* shown = qobject_cast<QLabel*>(qt.widgetOf(w, w.Pic[i]));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->alignment(), Qt::AlignLeft | Qt::AlignTop) << i;
    }
    for (const auto& [a, an] : parts)
        for (const auto& [b, bn] : parts)
            if (a < b) EXPECT_FALSE(rect(*a).intersects(rect(*b))) << an << " / " << bn;
    w.Unload();
}

TEST_F(DrawingOnScreen, TheBackupRestoreAndJareaDialogsShowWhole) {
    auto& qt = forms::qt::installQtUi();
    auto picture = [&](forms::Form& f, const std::string& name) {
        QApplication::processEvents();
        const char* keep = std::getenv("MEROVIN_PICTURES");
        const std::string path = keep ? std::string(keep) + "/" + name + ".png" : dir.file(name + ".png");
        const auto size = qt.captureForm(f, path);
        ASSERT_TRUE(size.has_value()) << name;
        EXPECT_GE(size->width, 400) << name;
        EXPECT_GE(size->height, 150) << name;
    };
    maps::ui::KAN_MAP_copy copy;
    copy.Load();
    copy.FD_Path.setText("/media/usb/図面バックアップ");
    copy.Text1.setText("3／12件 ただ今、「賃貸　東京－12」複写中・・・");
    copy.Show();
    picture(copy, "kan_map_copy");
    copy.Unload();
    maps::ui::KAN_MAP_rest rest;
    rest.Load();
    rest.FD_Path.setText("/media/usb/図面バックアップ");
    rest.Combo1.setText("取引事例(一般の標準地)");
    rest.vaSpread1.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        rest.vaSpread1.SetText(2, r, "取引事例(一般の標準地)");
        rest.vaSpread1.SetText(3, r, "東京");
        rest.vaSpread1.SetText(4, r, std::to_string(r));
        rest.vaSpread1.SetText(5, r, "東京-" + std::to_string(r) + "_SOT01位.jpg");
    }
    rest.Show();
    picture(rest, "kan_map_rest");
    rest.Unload();
    maps::ui::KAN_JAREA_IMP jarea;
    jarea.Load();
    jarea.Show();
    picture(jarea, "kan_jarea_imp");
    jarea.Unload();
}
