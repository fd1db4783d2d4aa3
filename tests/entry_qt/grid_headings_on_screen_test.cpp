// Grid headings on the real widgets: a column the screen gives no heading shows none, not the
// spreadsheet letter of its place (the comparison-table editor, the extraction conditions).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <memory>
#include <string>

#include "caselist/ui/KAN_JireiSearch.h"
#include "core/base/context.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/qt/layout_widgets.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/temp_dir.h"
#include "support_qt/on_screen.h"
#include "tables/SO_HJN_1.h"

namespace {

// Fixture for the tests below: it gives each one a fresh context whose folders lie in a temporary
// directory, and reads headings back from the Qt table model, so a test checks what the widget
// displays and not what the form stored.
class GridHeadings : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        // File 1 is made the open one; its folder carries a trailing slash, unlike the root folder
        // above.
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = dir.file("SOUZO/0001") + "/";
        qt_ = &forms::qt::installQtUi();
        forms::setMessageBoxBackend(std::make_shared<on_screen::Boxes>());
    }
    void TearDown() override {
        forms::setMessageBoxBackend(nullptr);
        core::resetContext();
    }
    // The headings a grid shows, column by column from 1.
    std::vector<std::string> headings(const forms::Form& f, const forms::Control& grid) const {
        auto* view = qobject_cast<QTableView*>(qt_->widgetOf(f, grid));
        std::vector<std::string> out;
        // A control whose widget is no table view gives an empty list, so callers check the size
        // before looping; otherwise their loop would pass with nothing compared.
        if (!view) return out;
        // The model counts columns from 0: the heading of grid column 2 is at index 1 of the
        // result.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out.push_back(view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        return out;
    }
    // True for "A" or "AB"; false for an empty heading and for "格差", whose UTF-8 bytes all lie
    // outside A to Z.
    static bool isColumnLetter(const std::string& h) {
        return !h.empty() && std::all_of(h.begin(), h.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    }
    testing_support::TempDir dir;
    forms::qt::QtUi* qt_ = nullptr;
};

}  // namespace

TEST_F(GridHeadings, TheComparisonTableShowsNoColumnLetters) {
    auto editor = std::make_unique<SO_HJN_1>();
    editor->Load();
    editor->Show();
    on_screen::settle();
    const std::vector<std::string> h = headings(*editor, editor->SS1);
    ASSERT_GT(h.size(), 10u);
    EXPECT_EQ(h[1], "格差");
    for (std::size_t c = 0; c < h.size(); ++c) EXPECT_FALSE(isColumnLetter(h[c])) << "column " << c + 1 << ": " << h[c];
    editor->Unload();
}

TEST_F(GridHeadings, TheExtractionConditionsShowNoColumnLetters) {
    caselist::ui::KAN_JireiSearch dialog;
    dialog.Load();
    std::vector<std::string> h;
    bool ran = false;
    // Queued before Disp so that it fires from the event loop while Disp is still running; it
    // reads the headings and then hides the dialog. SpdIndex is read when this fires, not when it
    // is queued.
    QTimer::singleShot(0, [&] {
        ran = true;
        on_screen::settle();
        h = headings(dialog, dialog.vaSpread2[dialog.SpdIndex]);
        dialog.Hide();
    });
    dialog.Disp(nullptr, "取引事例(一般の標準地)", dir.file("SOUZO/0001/SO_T01.MDB"), true);
    // Shows that the reading took place before Disp returned.
    ASSERT_TRUE(ran);
    ASSERT_GT(h.size(), 2u);
    for (std::size_t c = 0; c < h.size(); ++c) EXPECT_FALSE(isColumnLetter(h[c])) << "column " << c + 1 << ": " << h[c];
    dialog.Unload();
}

// 抽出条件設定 stands inside a 1366x768 screen, its window manager's frame counted, for every kind:
// the grid of the kind with the most conditions scrolls rather than pushing the dialog's foot
// (its 抽出開始 and 閉じる) below the screen.
TEST_F(GridHeadings, TheExtractionConditionsStandOnTheScreenForEveryKind) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* kind : {"取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)",
                             "(新書式)純収益算定・直接法", "賃貸", "造成", "(一般)公示地・基準地カード(住宅地・商業地)",
                             "取引事例(公示)"}) {
        SCOPED_TRACE(kind);
        caselist::ui::KAN_JireiSearch dialog;
        dialog.Load();
        QRect outer;
        QTimer::singleShot(0, [&] {
            on_screen::settle();
            QWidget* w = qt_->windowOf(dialog);
            // Qt's geometry() leaves out the window frame, so estimated margins are added to get
            // the outer rectangle.
            outer = w->geometry().marginsAdded(forms::qt::guessedFrameMargins());
            dialog.Hide();
        });
        dialog.Disp(nullptr, kind, dir.file("SOUZO/0001/x.MDB"), true);
        // If the timer never fired, outer is still a null rectangle, which contains() rejects, so
        // that kind fails too.
        EXPECT_TRUE(room.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        dialog.Unload();
    }
}
