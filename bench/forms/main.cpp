// The grid view's scrolling over 10,000 rows, and a picture of the find dialog over the file
// list for review: bench_forms [picture.png]
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "core/grid/cla_spread.h"
#include "core/grid/find_dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"

namespace {

// A file list like the program's first screen.
class FileList : public forms::Form, public core::FindCaller {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label LabelKen{*this, "LabelKen"};
    forms::Label LabelName{*this, "LabelName"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Label Hint{*this, "Hint"};

    FileList() : Form("SO_FILE", "【相続税評価】　ファイル選択 [/home/kantei/Souzoku]") {
        setMdiChild(true);
        setSize(15000, 9600);
        auto& tb = SSActiveToolBars1;
        for (auto [id, caption] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ID_開く", "開く"}, {"ID_ﾃﾞｰﾀ複写", "ﾃﾞｰﾀ複写"}, {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"},
                 {"ID_ﾊﾞｯｸｱｯﾌﾟ", "バックアップ..."}, {"ID_復元", "復元..."}, {"ID_検索", "タイトル検索(&F)"},
                 {"ID_再構築", "再構築"}, {"ID_ﾌｫﾙﾀﾞ設定", "ﾃﾞｰﾀﾌｫﾙﾀﾞ設定"}, {"ID_終了", "終了"}})
            tb.addTool(id, caption);
        // Menus and bands refer to the tools by the ids added above, and the menu band to the
        // menus by theirs. An id has to be spelled the same in each place, half-width kana
        // included.
        tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_開く", "", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ削除", "", "ID_終了"});
        tb.addMenu("ID_編集", "編集(&E)", {"ID_検索"});
        tb.addMenu("ID_ﾒﾝﾃﾅﾝｽ(M)", "ﾒﾝﾃﾅﾝｽ(&M)", {"ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元", "", "ID_再構築", "ID_ﾌｫﾙﾀﾞ設定"});
        tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ﾒﾝﾃﾅﾝｽ(M)"}, true);
        tb.addBand("main", {"ID_開く", "", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ削除", "", "ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元", "",
                            "ID_検索", "", "ID_終了"});
        LabelKen.setCaption("規定県コード：[13]:東京都");
        LabelName.setCaption("規定評価員名：[00012]:鑑定　太郎");
        Hint.setCaption("※編集する行を【ダブルクリック】してください。");
        row({&LabelKen, forms::caption("", 600), &LabelName, forms::stretch()});
        row(std::vector<forms::LayoutItem>{forms::LayoutItem{&vaSpread1}}, nullptr, true);
        row({&Hint, forms::stretch()});

        core::ClaSpread spd;
        // The helper works on the grid given to StartObject, so this call comes before the others
        // on spd. Row 0 holds the headings and the data starts at row 1.
        spd.StartObject(vaSpread1);
        vaSpread1.setMaxCols(2);
        vaSpread1.setMaxRows(200);
        spd.CellValue(1, 0, "タ  イ  ト  ル");
        spd.CellValue(2, 0, "価　格　時　点");
        spd.ColWidth(1, 70);
        spd.ColWidth(2, 18);
        spd.ColWidth(0, 5);
        spd.SetupCellTypeEdit(1, -1, 0, 40, 6, 1, false);
        // The length setting applies to the cells picked by setCol and setRow, here the whole of
        // column 1, so those two calls come first.
        vaSpread1.setCol(1);
        vaSpread1.setRow(-1);
        vaSpread1.setTypeMaxEditLenChars(true);  // a title holds 40 characters
        spd.SetupCellTypeEdit(2, -1, 2, 12, 6, 1, false);
        spd.CellLock(-1, -1, true);
        const char* places[] = {"世田谷区成城", "東京都港区南青山", "横浜市青葉区", "東京都千代田区丸の内",
                                "川崎市中原区", "東京都八王子市", "さいたま市浦和区", "東京都練馬区"};
        // Fills 24 of the 200 rows. r % 8 picks the place, so row 8 gets the first entry. The 東京都
        // places sit at odd positions, which gives 12 titles, the odd rows, for the text main()
        // searches for.
        for (int r = 1; r <= 24; ++r) {
            spd.CellValue(1, r, std::string(places[r % 8]) + "　相続税評価（第" + std::to_string(r) + "号）");
            spd.CellValue(2, r, r % 3 ? "令和 7年" : "令和 6年");
        }
        vaSpread1.setActiveCell(1, 1);
    }
    void SearchValue(core::FrmFind& d) override { core::SearchGrid(vaSpread1, d); }
    void DispHighlightBar() override {
        vaSpread1.setEditModePermanent(false);
        vaSpread1.setEditMode(false);
    }
};

class BigGrid : public forms::Form {
public:
    forms::Grid Spd{*this, "Spd"};
    BigGrid() : Form("BigGrid", "10000行") {
        setSize(12000, 9000);
        row(std::vector<forms::LayoutItem>{forms::LayoutItem{&Spd}}, nullptr, true);
        core::ClaSpread spd;
        spd.StartObject(Spd);
        Spd.setMaxCols(8);
        Spd.setMaxRows(10000);
        spd.SetupCellTypeFloat(3, -1, 1, "999999999", "0", 2, false, true);
        // Columns 1 and 3 alone are filled; the largest number is 10000 * 1234.5 = 12,345,000.
        for (int r = 1; r <= 10000; ++r) {
            spd.CellValue(1, r, "東京都千代田区" + std::to_string(r));
            spd.CellValue(3, r, r * 1234.5);
        }
    }
};

// The frame with a dialog drawn over it at `at`, with the title bar the desktop would draw
// (the capture runs without a window manager).
QPixmap compose(QWidget& frame, QWidget* dialog, QPoint at) {
    QPixmap shot = frame.grab();
    QPainter p(&shot);
    QStyleOptionTitleBar bar;
    // initFrom overwrites the option's state, palette and rectangle with the dialog's, so it runs
    // before the lines that set the title bar's own values. The rectangle follows once the style
    // has given the height.
    bar.initFrom(dialog);
    bar.text = dialog->windowTitle();
    bar.titleBarState = Qt::WindowActive;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    bar.state |= QStyle::State_Active;
    int h = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, dialog);
    bar.rect = QRect(0, 0, dialog->width(), h);
    // Moves the origin up by the bar's height so that the bar ends where the dialog begins. With
    // `at` at y 250 and a height of 24, it covers y 226 to 249. The dialog itself is placed in
    // frame coordinates, hence the reset.
    p.translate(at - QPoint(0, h));
    dialog->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, dialog);
    p.resetTransform();
    p.drawPixmap(at, dialog->grab());
    p.setPen(QColor(0x40, 0x40, 0x40));
    // The outline runs one pixel outside the bar and dialog. drawRect puts its right and bottom
    // lines at left + width and top + height, so the added 1 lands them just past the dialog's
    // edge.
    p.drawRect(QRect(at - QPoint(1, h + 1), QSize(dialog->width() + 1, dialog->height() + h + 1)));
    return shot;
}

// Averages the time of a step over the scroll bar's whole range, advancing by the viewport's
// height. repaint() paints at once, where update() would leave the work to the event loop and
// outside the timer. elapsed() counts whole milliseconds, so the average over many steps is finer
// than one reading.
double scrollMilliseconds(QTableView& view) {
    QElapsedTimer t;
    t.start();
    QScrollBar* bar = view.verticalScrollBar();
    int steps = 0;
    for (int v = 0; v <= bar->maximum(); v += view.viewport()->height(), ++steps) {
        bar->setValue(v);
        view.viewport()->repaint();
    }
    return steps ? static_cast<double>(t.elapsed()) / steps : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    mdi->setBackground(QColor(0x80, 0x80, 0x80));
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin 相続税評価");
    frame.resize(1180, 760);
    frame.move(0, 0);
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();

    // Scrolling through 10,000 rows, a screen at a time.
    {
        BigGrid big;
        big.Show();
        auto* view = qobject_cast<QTableView*>(qtUi.widgetOf(big, big.Spd));
        // Lets the pending layout and paint events finish first, so that they do not count in the
        // scrolling time.
        QApplication::processEvents();
        std::printf("10,000 rows: %.2f ms per screen of rows\n", scrollMilliseconds(*view));
        big.Unload();
    }

    std::string out = argc > 1 ? argv[1] : "find_dialog.png";
    FileList list;
    list.Show();
    // An MDI area wraps a window in a QMdiSubWindow, so place and size are set on that parent.
    // Without such a parent the window stays as it is.
    if (QWidget* w = qtUi.windowOf(list))
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setGeometry(10, 10, 1000, 640);
    QApplication::processEvents();

    core::FrmFind find;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "merovin_find_shot";
    std::filesystem::create_directories(folder);
    // Disp() below returns when the dialog closes, so the work on the open dialog has to be queued
    // before the call. The timer types, searches, takes the picture and then clicks cancel, which
    // lets Disp() return. The captured locals are still alive then, because main() is waiting
    // inside Disp().
    QTimer::singleShot(300, [&] {
        find.ImTxt[0].type("東京都");
        find.cmdOK.click();
        QApplication::processEvents();
        QPixmap shot = compose(frame, qtUi.windowOf(find), QPoint(380, 250));
        shot.save(QString::fromStdString(out));
        std::printf("picture: %s\n", out.c_str());
        find.cmdCancel.click();
    });
    int result = find.Disp(list, folder.string());
    find.Unload();
    std::printf("find dialog closed with %d\n", result);

    // The other grid dialogs, next to the picture of the find dialog.
    std::string base = out.substr(0, out.rfind('/') + 1);
    core::frmReplace replace;
    // Row 3 holds 東京都千代田区丸の内, a title that resembles the text typed below. No timer is needed
    // here, as the code after Disp() works on the dialog while it is open.
    list.vaSpread1.setActiveCell(1, 3);
    replace.Disp(list, list.vaSpread1, 1);
    replace.Combo1[1].type("東京都千代田区大手町");
    QApplication::processEvents();
    compose(frame, qtUi.windowOf(replace), QPoint(380, 250)).save(QString::fromStdString(base + "replace_dialog.png"));
    replace.Unload();
    core::FrmRow rows;
    // Queued before Disp() for the same reason as with the find dialog; the click on OK at the end
    // lets it return.
    QTimer::singleShot(200, [&] {
        rows.ImNum[0].type("3");
        QApplication::processEvents();
        compose(frame, qtUi.windowOf(rows), QPoint(420, 280)).save(QString::fromStdString(base + "row_dialog.png"));
        rows.CmdOK.click();
    });
    int rowResult = rows.Disp();
    std::printf("row dialog: %d, %ld rows\n", rowResult, rows.EntryRow());
    rows.Unload();
    core::FrmSpreadCursor cursor;
    QTimer::singleShot(200, [&] {
        compose(frame, qtUi.windowOf(cursor), QPoint(420, 260)).save(QString::fromStdString(base + "cursor_dialog.png"));
        cursor.CmdCancel.click();
    });
    std::printf("cursor dialog: %d\n", cursor.Disp(5));
    cursor.Unload();
    return 0;
}
