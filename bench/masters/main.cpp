// A picture of the master pick list beside the field it serves, for review:
// bench_masters [picture.png]. The list is a tool window that leaves the focus in the field; the
// Qt backend places it and tells the screen size, as in the running program.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/context.h"
#include "masters/general_masters.h"
#include "masters/pick_rows.h"
#include "masters/case_masters.h"
#include "masters/sentence_print.h"
#include "masters/sentences.h"
#include "exchange/ui/KAN_WizMST1.h"
#include "masters/commands.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/FrmPost.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/dao/database.h"
#include "store/master_databases.h"
#include "masters/ui/SOU_BUN.h"
#include "output/print_settings.h"
#include "masters/ui/KAN_MST2.h"
#include "masters/ui/KAN_CODE1.h"
#include "masters/ui/KAN_CODE2.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SO_MST2.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/forms.h"
#include "platform/forms/qt/qt_ui.h"

namespace {

// A case card's neighbourhood section with two master-backed fields.
class Card : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Label Hint{*this, "Hint"};
    forms::ListBox Dummy{*this, "Dummy"};

    // Fields 0 and 1 carry text, while field 2, the station name, stays empty because the pick
    // lists are attached to it. Dummy is hidden and placed in no row.
    Card() : Form("SO_T01_1", "取引事例カード（一般の標準地）") {
        setMdiChild(true);
        setSize(9000, 5200);
        // add returns the new box, so its length limit can be set in the same statement.
        for (int i = 0; i < 4; ++i) ImText1.add(i).setMaxLength(30);
        ImText1[0].setText("東京都渋谷区神南一丁目");
        ImText1[1].setText("ＪＲ山手線");
        Hint.setCaption("※入力した文字をダブルクリックするとリストに追加されます");
        Dummy.setVisible(false);
        row({forms::caption("所在地", 1400), &ImText1[0], forms::stretch()});
        row({forms::caption("最寄駅・路線名", 1400), &ImText1[1], forms::stretch()});
        row({forms::caption("最寄駅名", 1400), &ImText1[2], forms::stretch()});
        row({forms::caption("距離", 1400), &ImText1[3], forms::stretch()});
        row({&Hint, forms::stretch()});
        row(std::vector<forms::LayoutItem>{forms::stretch()}, nullptr, true);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::setProgramTitle("Merovin");
    const std::string out = argc > 1 ? argv[1] : "picklist.png";

    // The folder name is fixed, so leftovers are removed first; entries from an earlier run would
    // otherwise show up in the lists.
    std::filesystem::path data = std::filesystem::temp_directory_path() / "merovin_picklist_shot";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The folders must point into the temporary directory before the first master is written, so
    // that the sample entries stay out of any other master files.
    core::folders().ProgramFolder = data.string();
    core::folders().MasterFolder = (data / "MST").string();
    core::folders().CaseMasterFolder = (data / "MST_KAN").string();
    core::folders().UnifiedCodeFolder = (data / "CODE").string();
    // Each pair is a station name and its katakana reading. The same pairs fill general master 10
    // here and case master 22 further down.
    const char* stations[][2] = {{"渋谷", "シブヤ"},       {"原宿", "ハラジュク"}, {"代々木", "ヨヨギ"},
                                 {"恵比寿", "エビス"},     {"目黒", "メグロ"},     {"五反田", "ゴタンダ"},
                                 {"表参道", "オモテサンドウ"}, {"明治神宮前", "メイジジングウマエ"},
                                 {"神泉", "シンセン"},     {"代官山", "ダイカンヤマ"}};
    for (auto& s : stations) masters::putMasterText(10, s[0], s[1]);

    QMainWindow frame;
    // The frame is the area's Qt parent and deletes it, so nothing here frees it.
    auto* mdi = new QMdiArea(&frame);
    mdi->setBackground(QColor(0x80, 0x80, 0x80));
    frame.setCentralWidget(mdi);
    frame.setWindowTitle("Merovin 相続税評価");
    frame.resize(1000, 620);
    // The frame sits at the screen's origin with a size of 1000 x 620, the same rectangle the
    // screen grabs below cut out. Moving or resizing it means changing those grabs too.
    frame.move(0, 0);
    // The backend is given the MDI area before any form exists, so the card, an MDI child, can be
    // shown inside it.
    auto& qtUi = forms::qt::installQtUi(mdi);
    frame.show();
    frame.activateWindow();

    Card card;
    card.Show();
    // An MDI child's widget is wrapped in a QMdiSubWindow, and it is that wrapper which has to be
    // moved. If the parent is something else, the cast yields null and the geometry is left alone.
    if (QWidget* w = qtUi.windowOf(card))
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setGeometry(20, 20, 640, 360);
    // The new geometry has to take effect before the list is positioned beside a field of this
    // card.
    QApplication::processEvents();

    masters::ui::frmListBox list;
    list.Load();
    std::string picked;
    // Installed before any row can be chosen. The handler keeps the row's text in picked, which is
    // printed after choose(2).
    list.ListEnter = [&](const std::string& s) { picked = masters::rowText(s); };
    card.ImText1[2].focus();
    list.SetPos(card.ImText1[2], false);
    QApplication::processEvents();
    // Noted just before the list is filled, so the later comparison can tell whether the list took
    // the activation away from the frame.
    QWidget* activeBefore = QApplication::activeWindow();
    list.GET_MST(10);

    // The delay lets the event loop paint the windows before they are grabbed. Capturing by
    // reference works because main stays in app.exec() until this handler calls quit, so its
    // locals are still alive.
    QTimer::singleShot(400, [&] {
        // Window id 0 grabs the screen rather than one widget, so the list's separate window
        // appears in the picture together with the card.
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1000, 620);
        shot.save(QString::fromStdString(out));
        std::printf("picture: %s\n", out.c_str());
        std::printf("list at %d,%d %dx%d twips, %d entries, field focused: %s\n", list.placement().left,
                    list.placement().top, list.placement().width, list.placement().height, list.List1.ListCount(),
                    card.ImText1[2].hasFocus() ? "yes" : "no");
        std::printf("focus: model %s, window %s\n", card.activeControl() ? card.activeControl()->displayName().c_str() : "-",
                    QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toUtf8().constData() : "-");
        std::printf("active window kept: %s\n", QApplication::activeWindow() == activeBefore ? "yes" : "no");
        if (QWidget* w = qtUi.windowOf(list))
            std::printf("window %d,%d %dx%d visible %d model %d\n", w->x(), w->y(), w->width(), w->height(), w->isVisible(),
                        list.isVisible());
        // How a highlighted row reads on the list's colours (no pick while the events rest).
        const std::string stem = out.substr(0, out.rfind('.'));
        {
            // The guard ends with this block, so events are held back only while the row is
            // highlighted.
            forms::Form::BlockEvents quiet(list);
            list.List1.setListIndex(3);
        }
        QApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1000, 620).save(QString::fromStdString(stem + "_selected.png"));
        {
            // Clears the highlight under the same guard, so the real pick below starts from no
            // selection and with events running again.
            forms::Form::BlockEvents quiet(list);
            list.List1.setListIndex(-1);
        }
        // Events are live here, so the handler has to fill picked during this call for the next
        // line to print it.
        list.List1.choose(2);
        std::printf("picked: %s\n", picked.c_str());

        // The three maintenance screens, each pictured beside the first picture.
        auto picture = [&](forms::Form& f, const std::string& name) {
            // The caller loads the form first and may prepare it between Load and this call. The
            // form is unloaded at the end, so it cannot be used afterwards without another Load.
            f.Show();
            QApplication::processEvents();
            // grab renders the form's own widget, so windows lying over it do not matter. Without
            // a widget there is no picture, but the form is still unloaded.
            if (QWidget* w = qtUi.windowOf(f)) {
                w->grab().save(QString::fromStdString(stem + "_" + name + ".png"));
                std::printf("picture: %s_%s.png (%dx%d)\n", stem.c_str(), name.c_str(), w->width(), w->height());
            }
            f.Unload();
        };
        masters::ui::SO_MST2 maintenance;
        maintenance.Load();
        picture(maintenance, "SO_MST2");
        masters::ui::MST_001 appraisers;
        appraisers.Load();
        picture(appraisers, "MST_001");
        masters::ui::KAN_MST_003 registration;
        registration.Load();
        picture(registration, "KAN_MST_003");
        masters::ui::KAN_CODE1 generalCodes;
        generalCodes.Load();
        picture(generalCodes, "KAN_CODE1");
        masters::ui::KAN_CODE2 factorCodes;
        factorCodes.Load();
        picture(factorCodes, "KAN_CODE2");
        // Master 22 is the file mst_022.MDB that the case pick list opens later. These entries
        // have an empty reading and must be stored before the screen loads.
        for (const char* s : {"博多", "天神", "薬院", "西鉄平尾"}) masters::putCaseMasterText(22, s, "");
        masters::ui::KAN_MST2 caseMasters;
        caseMasters.Load();
        // Shown here already because the click has to come before the picture; the Show inside the
        // helper then finds it open.
        caseMasters.Show();
        caseMasters.vaSpread1.clickCell(1, 15);
        picture(caseMasters, "KAN_MST2");
        core::folders().SentenceMasterFolder = (data / "BUN").string();
        masters::storeSentence("BUN_001", "住宅地域", "中規模一般住宅が建ち並ぶ住宅地域である。", 1);
        // The line break inside the text gives the sentence grid and the printed list an entry of
        // more than one line.
        masters::storeSentence("BUN_001", "商業地域", "駅前の店舗、事務所ビル等が建ち並ぶ商業地域で、\r\n繁華性は高い。", 2);
        masters::storeSentence("BUN_001", "工業地域", "中小規模の工場、倉庫等が混在する工業地域である。", 3);
        // A reference to shared parameters, not a copy: they tell the sentence window which master
        // to show and which form, field and text it works for. They are filled before that window
        // loads.
        auto& pickParams = masters::sentencePick();
        pickParams.SentencePickKey = "BUN_001";
        pickParams.SentencePickMaxLength = 200;
        pickParams.SentencePickForm = &card;
        pickParams.SentencePickIndex = 0;
        pickParams.SentencePickText = "駅前の店舗が建ち並ぶ。";
        pickParams.SentencePickWidth = 7000;
        pickParams.SentencePickHeight = 1200;
        masters::ui::SOU_BUN sentences;
        sentences.Load();
        sentences.Show();
        sentences.vaSpread1.clickCell(1, 2);
        QApplication::processEvents();
        if (QWidget* w = qtUi.windowOf(sentences)) w->grab().save(QString::fromStdString(stem + "_SOU_BUN.png"));
        sentences.ImText1[1].setText("");  // nothing to put into the card on closing
        sentences.Unload();
        {
            // The printed list, as a PDF beside the pictures.
            std::filesystem::create_directories(data / "Cor_V8");
            // The template is looked up from the program's own path, two levels up:
            // build/bench/bench_masters leads to build/Merovin/Cor_V8. If it is not there,
            // copy_file throws.
            std::filesystem::copy_file(std::filesystem::path(argv[0]).parent_path().parent_path() / "Merovin/Cor_V8/A4白紙.crf",
                                       data / "Cor_V8/A4白紙.crf");
            // The output path belongs to the shared print settings, so it has to be set before
            // printSentences runs.
            MduPrint_V7::printGlobals().PdfOutputPath = stem + "_SOU_BUN.pdf";
            std::vector<masters::SentencePrintRow> rows;
            for (const auto& s : masters::readSentences("BUN_001")) rows.push_back({s.title, s.text});
            // Runs of 30 and 120 Latin letters without a space surround Japanese text, so the
            // wrapping has to cope with both in one entry.
            rows.push_back({"長文", std::string(30, 'x') + "長い文章は用紙の幅で折り返して印刷されます。" + std::string(120, 'y')});
            masters::printSentences("BUN_001", rows, 2, 1);
            std::printf("pdf: %s_SOU_BUN.pdf\n", stem.c_str());
        }
        {
            // The postal-code editor of prefecture 40 with a few rows.
            masters::seedPrefectureMaster();
            // The 40 in this file name and in yuu_40.mdb is the prefecture passed to
            // openPostalCodeEditor below; the three have to agree.
            KELMAR::CreatePrefectureMasterDatabase(5, 20, (data / "MST_KAN/mst_003_40.MDB").string());
            auto m = dao::Database::open((data / "MST_KAN/mst_003_40.MDB").string());
            // The printed names, such as 福岡市東区, are spelled exactly as the city names in フィールド8 of
            // the postal rows below, so the two tables can be matched by name.
            m.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 131, '東区', '福岡市東区'), "
                      "(2, 132, '博多区', '福岡市博多区'), (3, 133, '中央区', '福岡市中央区')");
            auto y = dao::Database::create((data / "MST_KAN/yuu_40.mdb").string());
            // With the two loops the table gets 16 columns: F_CODE and フィールド1 as numbers, 2 to 9
            // as text, 10 to 15 as numbers. The postal code sits in フィールド3 and is therefore text.
            dao::TableDef t{"KEN_ALL", {dao::FieldDef::of("F_CODE", dao::DataType::Long), dao::FieldDef::of("フィールド1", dao::DataType::Long)}, {}};
            for (int i = 2; i <= 9; ++i) t.fields.push_back(dao::FieldDef::text("フィールド" + std::to_string(i), 255));
            for (int i = 10; i <= 15; ++i) t.fields.push_back(dao::FieldDef::of("フィールド" + std::to_string(i), dao::DataType::Long));
            y.createTable(t);
            y.execute("INSERT INTO KEN_ALL (F_CODE, フィールド3, フィールド6, フィールド8, フィールド9) VALUES "
                      "(1, '8100001', 'ﾃﾝｼﾞﾝ', '福岡市中央区', '天神'), (2, '8120011', 'ﾊｶﾀｴｷﾏｴ', '福岡市博多区', '博多駅前'), "
                      "(3, '8130001', 'ｶｼｲ', '福岡市東区', '香椎'), (4, '8100041', 'ﾀﾞｲﾐｮｳ', '福岡市中央区', '大名')");
            // Closed before the editor opens, so the rows are written and this code no longer
            // holds the file.
            y.close();
            auto editor = masters::openPostalCodeEditor(card, 40);
            // The cast is not checked at run time: it holds only as long as openPostalCodeEditor
            // creates a FrmPost. post refers to the object behind editor and must not outlive it.
            auto& post = static_cast<masters::ui::FrmPost&>(*editor);
            QApplication::processEvents();
            // Taken before any command runs, so it shows the editor as it opens. The second
            // picture follows the toolbar command and a click in row 2.
            if (QWidget* w = qtUi.windowOf(post)) w->grab().save(QString::fromStdString(stem + "_FrmPost_hint.png"));
            post.SSActiveToolBars1.run("ID_DATA_ALLDISP");
            post.vaSpread1.clickCell(masters::ui::FrmPost::ColMark, 2);
            QApplication::processEvents();
            if (QWidget* w = qtUi.windowOf(post)) {
                w->grab().save(QString::fromStdString(stem + "_FrmPost.png"));
                std::printf("picture: %s_FrmPost.png (%dx%d)\n", stem.c_str(), w->width(), w->height());
            }
            post.Unload();
        }
        {
            // The case-master pick list beside the station field, filtered by reading.
            for (auto& st : stations) masters::putCaseMasterText(22, st[0], st[1]);
            // The first list is attached to the same field, so it has to go before the screen is
            // grabbed again.
            list.Hide();
            masters::ui::frmListBox_KAN kan;
            kan.Load();
            kan.setOwner(&card);
            card.ImText1[2].focus();
            kan.GET_MST((data / "MST_KAN/mst_022.MDB").string(), 6, 20);
            // The filter text is a half-width ｼ, while the stored readings are full-width, such as
            // シブヤ and シンセン. The picture thus also shows whether the search treats both widths
            // alike.
            kan.ImText1[0].setText("ｼ");
            kan.cmdFillter[1].click();
            QApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1000, 620).save(QString::fromStdString(stem + "_KAN.png"));
            std::printf("picture: %s_KAN.png, %d entries\n", stem.c_str(), kan.List1.ListCount());
            kan.Hide();
            kan.Unload();
        }
        // Set before the wizard and the prefecture screens are created, and equal to the 40 typed
        // into the wizard.
        core::openFile().DefaultPrefectureCode = "40";
        {
            exchange::ui::KAN_WizMST1 wizard;
            wizard.Load();
            wizard.ImTxtPath.setText("/media/cdrom/DATA/DATA40");
            wizard.Check1[0].setValue(1);
            wizard.Check1[1].setValue(1);
            wizard.ImNumber1[0].setValue(40);
            wizard.ImText1[0].setText("福岡県");
            wizard.Show();
            // Steps count from 0 and file names from 1, so step 0 is saved as _KAN_WizMST1_1.png.
            for (int step : {0, 1, 2}) {
                wizard.ShowStep(step);
                QApplication::processEvents();
                if (QWidget* w = qtUi.windowOf(wizard))
                    w->grab().save(QString::fromStdString(stem + "_KAN_WizMST1_" + std::to_string(step + 1) + ".png"));
            }
            wizard.Unload();
        }
        // The number serves as the row to click and as the file suffix. A new form is made for
        // each pass because the picture helper unloads it.
        for (int master : {3, 4}) {
            masters::ui::KAN_MST1 prefectureMasters;
            prefectureMasters.Load();
            prefectureMasters.vaSpread1.setRowHiddenAt(6, true);
            prefectureMasters.vaSpread1.setRowHiddenAt(7, true);
            prefectureMasters.Show();
            prefectureMasters.vaSpread1.clickCell(1, master);
            // Written after the click, so whatever the click puts into the second grid cannot
            // replace these sample values.
            prefectureMasters.vaSpread2.SetText(2, 1, master == 3 ? "福岡市東区" : "鑑定太郎");
            prefectureMasters.vaSpread2.SetText(1, 1, master == 3 ? "131" : "12");
            picture(prefectureMasters, "KAN_MST1_" + std::to_string(master));
        }
        // Ends app.exec(); the list and the card, which the handler uses throughout, are unloaded
        // only after that.
        app.quit();
    });
    app.exec();
    list.Unload();
    card.Unload();
    // The pictures and the PDF lie beside the output name, not in this folder, so they outlast the
    // run.
    std::filesystem::remove_all(data);
    return 0;
}
