// The tool-bar commands of the case-drawing window: batch conversions, size reduction, grey, names,
// the file panel's trash, leaving with scales, the drawing backup and restore, and the JAREA import.
#include "drawing_fixture.h"

#include <functional>
#include <optional>
#include <random>
#include <set>

#include "cases/development/case_map_images.h"
#include "core/base/file_ops.h"
#include "core/base/settings.h"
#include "core/db/backup_sets.h"
#include "core/db/work_files.h"
#include "maps/ui/KAN_JAREA_IMP.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "platform/shell/file_faults.h"
#include "maps/ui/KAN_MAP_rest.h"
#include "platform/archive/archive.h"
#include "platform/shell/launch.h"
#include "platform/shell/replacement.h"
#include "platform/text/cp932.h"
#include "support/disk_full.h"
#include "support/folder_state.h"
#include "support/replace_faults.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"

namespace fs = std::filesystem;
using Window = maps::ui::KAN_MAP;

namespace {

constexpr const char* kT01 = "取引事例(一般の標準地)";

// The first value of the JPEG's first quantisation table: 1 at quality 100, 10 at quality 70.
int firstQuantiser(const std::string& path) {
    const std::string b = testing_support::readFile(path);
    for (std::size_t i = 0; i + 5 < b.size(); ++i)
        if (static_cast<unsigned char>(b[i]) == 0xFF && static_cast<unsigned char>(b[i + 1]) == 0xDB)
            return static_cast<unsigned char>(b[i + 5]);
    return -1;
}

std::string bytesOf(const std::string& path) { return testing_support::readFile(path); }

}  // namespace

class DrawingToolsTest : public DrawingTest {
protected:
    Window& listed(const std::vector<Case>& cases) {
        makeT01(cases);
        return openFromMenu(kT01);
    }
    static void tick(Window& w, int row) { w.vaSpread1.SetText(1, row, "1"); }
    // A rental drawing set made by hand: the drawing text (one name pointing outside) and ok.jpg
    // (noise that does not compress), cut into three pieces in `src`.
    void threePieceSet(std::string& src, std::string& noise) {
        src = elsewhere("set/");
        const std::string work = elsewhere("pack/");
        fs::create_directories(work);
        testing_support::writeFile(work + "SO_MAP.txt", text::toCp932("\"H20\",2\r\n\"賃貸\",\"東京\",12,0,\"ok.jpg\",\"\",\r\n"
                                                                      "\"賃貸\",\"東京\",13,0,\"../evil.jpg\",\"\",\r\n"));
        noise.assign(70000, '\0');
        std::mt19937 gen(7);
        for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
        testing_support::writeFile(work + "ok.jpg", noise);
        std::string out;
        ASSERT_EQ(archives::Unlha("a -n1 -d1 \"" + work + "x.lzh\" \"" + work + "*.*\"", out, 255), 0);
        std::string folder = src;
        fs::create_directories(src);
        int mode = 2, pieces = 0;
        double size = 25000;
        ASSERT_EQ(QvGlobal::SplitFileToPieces(work + "x.lzh", folder, mode, size, pieces), 0);
        ASSERT_EQ(pieces, 3);
        for (int i = 0; i < 3; ++i)
            fs::rename(src + "x.00" + std::to_string(i), src + "Qv_SO_MAPS05_Bk.00" + std::to_string(i));
        core::writeBackupListFile(src + "Qv_SO_MAPS05_Bk.LST", "Merovinバックアップファイル", 3);
    }
    // The three-piece set of `src` listed in the restore window: its question and each disk answered.
    void readSet(maps::ui::KAN_MAP_rest& r, const std::string& src) {
        r.FD_Path.setText(src);
        r.Combo1.setText("賃貸");
        ui.answerMsgBox("より読み込んでも良いですか？", forms::vbOK);
        for (int k = 1; k <= 3; ++k) ui.answerMsgBox(std::to_string(k) + "枚目のディスクをセットして", forms::vbOK);
        ui.answerMsgBox("2件のデータを表示しました！", forms::vbOK);
        r.LOAD_DATA();
    }
};

TEST_F(DrawingToolsTest, FormatConversionsConvertTheTickedDrawingsOfTheirKindOnly) {
    picture(inFile("a.jpeg"), 40, 30, imaging::Format::Jpeg);
    picture(inFile("b.png"), 40, 30, imaging::Format::Png);
    addRow(kT01, "A", 1, "a.jpeg", "b.png");
    auto& w = listed({{"A", 1}});
    ui.answerMsgBox("対象データが選択されていません。", forms::vbOK);
    w.ToolCommand("ID_JPGをBMPへ");
    tick(w, 1);
    ui.answerMsgBox("「.bmp」へ変換します。", forms::vbYes);
    ui.answerMsgBox("1件/1件変換しました。", forms::vbOK);
    w.ToolCommand("ID_JPGをBMPへ");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.bmp");
    EXPECT_EQ(imaging::formatOf(inFile("a.bmp")), imaging::Format::Bmp);
    EXPECT_FALSE(fs::exists(inFile("a.jpeg")));
    EXPECT_TRUE(trashed(dir.str(), "a.jpeg"));
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "b.png");
    // Back to JPEG twice: the second run finds nothing to convert.
    ui.answerMsgBox("「.jpg」へ変換します。", forms::vbYes);
    ui.answerMsgBox("1件/1件変換しました。", forms::vbOK);
    w.ToolCommand("ID_BMPをJPGへ");
    ui.answerMsgBox("「.jpg」へ変換します。", forms::vbYes);
    ui.answerMsgBox("0件/0件変換しました。", forms::vbOK);
    w.ToolCommand("ID_BMPをJPGへ");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.jpg");
    // The plot map's PNG becomes a JPEG only by its own tool.
    ui.answerMsgBox("「.jpg」へ変換します。", forms::vbYes);
    ui.answerMsgBox("1件/1件変換しました。", forms::vbOK);
    w.ToolCommand("ID_PNGをJPGへ");
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "b.jpg");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, AConversionNeverReplacesAnotherDrawingUnaskedNorLosesOneItCannotConvert) {
    picture(inFile("a.bmp"), 40, 30, imaging::Format::Bmp);
    picture(inFile("a.jpg"), 20, 20, imaging::Format::Jpeg);  // another case's drawing
    testing_support::writeFile(inFile("c.bmp"), "not a picture");
    addRow(kT01, "A", 1, "a.bmp", "");
    addRow(kT01, "A", 2, "a.jpg", "");
    addRow(kT01, "A", 3, "c.bmp", "");
    auto& w = listed({{"A", 1}, {"A", 2}, {"A", 3}});
    tick(w, 1);
    tick(w, 3);
    const std::string other = bytesOf(inFile("a.jpg"));
    ui.answerMsgBox("「.jpg」へ変換します。", forms::vbYes);
    ui.answerMsgBox("「a.jpg」は既にあります。", forms::vbNo);
    ui.answerMsgBox("図面を変換しませんでした。\r\n"
                    "同じ名前の図面を置き換えなかったため、次の図面は変換していません（元の図面のままです）。\r\n"
                    "　A-1　a.bmp\r\n変換できなかった図面が1件",
                    forms::vbOK);
    w.ToolCommand("ID_BMPをJPGへ");
    EXPECT_EQ(bytesOf(inFile("a.jpg")), other);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.bmp");
    EXPECT_TRUE(fs::exists(inFile("a.bmp")));
    // The file that cannot be converted keeps its name and stays.
    EXPECT_EQ(w.vaSpread1.GetText(4, 3), "c.bmp");
    EXPECT_TRUE(fs::exists(inFile("c.bmp")));
    EXPECT_TRUE(ui.pending().empty());
}

// はい to replacing another drawing: the other drawing stays until the converted file stands, so a
// conversion that fails leaves it as it was, where it was, and not in the trash.
TEST_F(DrawingToolsTest, AConversionThatFailsKeepsTheDrawingItWasToReplace) {
    testing_support::writeFile(inFile("c.bmp"), "not a picture");
    picture(inFile("c.jpg"), 20, 20, imaging::Format::Jpeg);  // another case's drawing
    addRow(kT01, "A", 1, "c.bmp", "");
    addRow(kT01, "A", 2, "c.jpg", "");
    auto& w = listed({{"A", 1}, {"A", 2}});
    tick(w, 1);
    const std::string other = bytesOf(inFile("c.jpg"));
    ui.answerMsgBox("「.jpg」へ変換します。", forms::vbYes);
    ui.answerMsgBox("「c.jpg」は既にあります。", forms::vbYes);
    ui.answerMsgBox("変換できなかった図面が1件", forms::vbOK);
    w.ToolCommand("ID_BMPをJPGへ");
    EXPECT_EQ(bytesOf(inFile("c.jpg")), other);
    EXPECT_FALSE(trashed(dir.str(), "c.jpg"));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "c.bmp");
    EXPECT_EQ(w.vaSpread1.GetText(4, 2), "c.jpg");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, SizeReductionChecksTheQualityAndReencodesInPlace) {
    picture(inFile("a.bmp"), 64, 48, imaging::Format::Bmp);
    addRow(kT01, "A", 1, "a.bmp", "");
    auto& w = listed({{"A", 1}});
    tick(w, 1);
    KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", "14");
    ui.answerMsgBox("クオリティー設定を行ってください。", forms::vbOK);
    w.ToolCommand("ID_図面ﾌｧｲﾙｻｲｽﾞ縮小");
    EXPECT_EQ(imaging::formatOf(inFile("a.bmp")), imaging::Format::Bmp);
    KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", "70");
    ui.answerMsgBox("70％のクオリティーにて", forms::vbYes);
    ui.answerMsgBox("図面ﾌｧｲﾙｻｲｽﾞ縮小処理が完了しました。", forms::vbOK);
    w.ToolCommand("ID_図面ﾌｧｲﾙｻｲｽﾞ縮小");
    // The name stays, the content is now a JPEG of that quality; the tick stays.
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.bmp");
    EXPECT_EQ(imaging::formatOf(inFile("a.bmp")), imaging::Format::Jpeg);
    EXPECT_EQ(firstQuantiser(inFile("a.bmp")), 10);
    EXPECT_EQ(w.vaSpread1.GetText(1, 1), "1");
    // Grey in place, no question.
    picture(inFile("a.bmp"), 64, 48, imaging::Format::Bmp);
    ui.answerMsgBox("白黒変換処理が完了しました。", forms::vbOK);
    w.ToolCommand("ID_地図ｸﾞﾚｰｽｹｰﾙ");
    EXPECT_EQ(imaging::Image::load(inFile("a.bmp")).colorKind(), imaging::ColorKind::Gray);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, RenamingKeepsJareaDrawingsAndAsksBeforeReplacingAFile) {
    picture(inFile("loc.png"), 40, 30, imaging::Format::Png);
    picture(inFile("H25東京-12-06.png"), 40, 30, imaging::Format::Png);
    makeS05({{"東京", 12}});
    addRow("賃貸", "東京", 12, "loc.png", "H25東京-12-06.png");
    auto& w = openFromMenu("賃貸");
    tick(w, 1);
    ui.answerMsgBox("管理番号と同じに変更しても良いですか？", forms::vbYes);
    ui.answerMsgBox("図面名変更処理が完了しました。", forms::vbOK);
    w.ToolCommand("ID_図面名変更");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "東京-12_SOS05位.png");
    EXPECT_TRUE(fs::exists(inFile("東京-12_SOS05位.png")));
    EXPECT_TRUE(fs::exists(inFile("loc.png")));  // the old file stays, unassigned
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "H25東京-12-06.png");
    EXPECT_EQ(w.vaSpread1.GetText(1, 1), "0");
    // A file of the standard name that belongs elsewhere is replaced only when the user says so.
    w.vaSpread1.SetText(4, 1, "loc.png");
    tick(w, 1);
    ui.answerMsgBox("管理番号と同じに変更しても良いですか？", forms::vbYes);
    ui.answerMsgBox("「東京-12_SOS05位.png」は既にあります。", forms::vbNo);
    ui.answerMsgBox("図面名変更処理が完了しました。", forms::vbOK);
    w.ToolCommand("ID_図面名変更");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "loc.png");
    EXPECT_TRUE(ui.pending().empty());
}

// A rename over a drawing of the standard name the user agreed to replace: the drawing there takes
// the renamed one whole and read back and goes to the trash only then, or stays byte for byte and
// the row keeps its old name, whichever step of the copy fails.
TEST_F(DrawingToolsTest, ARenameOverADrawingOfTheNewNameStandsWholeOrLeavesItAsItWas) {
    makeS05({{"東京", 12}});
    addRow("賃貸", "東京", 12, "loc.jpg", "");
    auto& w = openFromMenu("賃貸");
    std::string oldBytes, newBytes;
    auto lay = [&] {
        fs::remove_all(dir.file("trash-home/Trash"));
        picture(inFile("loc.jpg"), 40, 30, imaging::Format::Jpeg);
        picture(inFile("東京-12_SOS05位.jpg"), 10, 10, imaging::Format::Jpeg);
        oldBytes = bytesOf(inFile("東京-12_SOS05位.jpg"));
        newBytes = bytesOf(inFile("loc.jpg"));
        w.vaSpread1.SetText(4, 1, "loc.jpg");
        tick(w, 1);
    };
    auto run = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"変更しても良いですか", forms::vbYes}, {"置き換えても良いですか", forms::vbYes}});
        w.ToolCommand("ID_図面名変更");
        boxes->uninstall();
    };
    auto state = [&] {
        shell::recoverReplacements(work());  // the next start
        const std::string now = bytesOf(inFile("東京-12_SOS05位.jpg"));
        const std::string cell = w.vaSpread1.GetText(4, 1);
        std::string hidden;
        for (const auto& e : fs::directory_iterator(work()))
            if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
        if (now == oldBytes) return "old, " + cell + (trashed(dir.str(), "東京-12_SOS05位.jpg") ? ", trashed" : "") + hidden;
        if (now == newBytes)
            return "new, " + cell + (trashed(dir.str(), "東京-12_SOS05位.jpg") ? ", the old in the trash" : "") + hidden;
        return "mixed" + hidden;
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, loc.jpg", "new, 東京-12_SOS05位.jpg, the old in the trash",
                                                         [&](const std::string& p) { return p.rfind(work() + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(fs::exists(inFile("loc.jpg"))) << "the renamed drawing's own file stays until the names are saved";
}

// Once the new names are saved, a file a rename left under its old name goes to the trash, unless
// a record of the register (of any kind) still names it.
TEST_F(DrawingToolsTest, TheOldFileOfARenamedDrawingGoesOnceTheNamesAreSaved) {
    picture(inFile("clip1.jpg"), 40, 30, imaging::Format::Jpeg);
    picture(inFile("loc1.jpg"), 40, 30, imaging::Format::Jpeg);
    makeS05({{"東京", 12}});
    addRow("賃貸", "東京", 12, "loc1.jpg", "clip1.jpg");
    addRow(kT01, "他", 1, "clip1.jpg", "");  // another case's drawing is the same file
    auto& w = openFromMenu("賃貸");
    tick(w, 1);
    ui.answerMsgBox("管理番号と同じに変更しても良いですか？", forms::vbYes);
    ui.answerMsgBox("図面名変更処理が完了しました。", forms::vbOK);
    w.ToolCommand("ID_図面名変更");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "東京-12_SOS05位.jpg");
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "東京-12_SOS05地.jpg");
    EXPECT_TRUE(fs::exists(inFile("loc1.jpg"))) << "the register still names it until the window saves";
    ASSERT_TRUE(w.DATA_SAVE());
    EXPECT_FALSE(fs::exists(inFile("loc1.jpg")));
    EXPECT_TRUE(fs::exists(dir.file("trash-home/Trash/files/loc1.jpg")));
    EXPECT_TRUE(fs::exists(inFile("clip1.jpg")));  // named by the other case's record
    EXPECT_TRUE(fs::exists(inFile("東京-12_SOS05位.jpg")));
    EXPECT_TRUE(fs::exists(inFile("東京-12_SOS05地.jpg")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, ClearingNamesEmptiesTheCellsAndKeepsTheFiles) {
    picture(inFile("a.jpg"), 40, 30, imaging::Format::Jpeg);
    picture(inFile("b.jpg"), 40, 30, imaging::Format::Jpeg);
    makeS05({{"東京", 12}});
    addRow("賃貸", "東京", 12, "a.jpg", "b.jpg");
    auto& w = openFromMenu("賃貸");
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_地形図名ｸﾘｱ"));
    ui.answerMsgBox("印欄にチェックを入れてください。", forms::vbOK);
    w.ToolCommand("ID_地形図名ｸﾘｱ");
    tick(w, 1);
    w.vaSpread1.setActiveCell(5, 1);
    ui.answerMsgBox("印の入っている事例の地形図をクリアしても良いですか？", forms::vbYes);
    w.ToolCommand("ID_地形図名ｸﾘｱ");
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.jpg");
    EXPECT_EQ(w.vaSpread1.GetText(1, 1), "0");
    EXPECT_EQ(w.drawnSize(1), (std::pair<int, int>{0, 0}));
    EXPECT_TRUE(fs::exists(inFile("b.jpg")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, TheFilePanelsTrashKeepsAssignedDrawings) {
    for (const char* n : {"used.jpg", "spare1.jpg", "spare2.jpg"}) picture(inFile(n), 20, 20, imaging::Format::Jpeg);
    addRow(kT01, "A", 1, "used.jpg", "");
    auto& w = listed({{"A", 1}});
    w.ImTxtDrive.setText(w.WorkFolder);
    w.ListView1.setMultiSelect(true);
    w.Combo2.setText("*.JPG,*.JPEG");
    ui.answerMsgBox("削除したい図面をマウスで選択してください。", forms::vbOK);
    w.Command2_Click(23);
    for (const char* n : {"used.jpg", "spare1.jpg"}) w.ListView1.setSelected(w.ListView1.findText(n), true);
    ui.answerMsgBox("2件、選択されているデータをゴミ箱に移動します。", forms::vbCancel);
    w.Command2_Click(23);
    EXPECT_TRUE(fs::exists(inFile("spare1.jpg")));
    for (const char* n : {"used.jpg", "spare1.jpg"}) w.ListView1.setSelected(w.ListView1.findText(n), true);
    ui.answerMsgBox("2件、選択されているデータをゴミ箱に移動します。", forms::vbOK);
    ui.answerMsgBox("1件、削除しました。\r\n事例に設定されている図面1件は削除しませんでした。", forms::vbOK);
    w.Command2_Click(23);
    EXPECT_FALSE(fs::exists(inFile("spare1.jpg")));
    EXPECT_TRUE(trashed(dir.str(), "spare1.jpg"));
    EXPECT_TRUE(fs::exists(inFile("used.jpg")));
    EXPECT_TRUE(fs::exists(inFile("SO_MAP.MDB")));
    EXPECT_TRUE(fs::exists(inFile("spare2.jpg")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, LeavingARentalListStoresTheCapturedScalesAfterOneQuestion) {
    makeS05({{"東京", 12}, {"東京", 13}});
    {
        auto& w = openFromMenu("賃貸");
        // No scale captured: no question.
        w.ToolCommand("ID_戻る");
        EXPECT_FALSE(w.isLoaded());
    }
    auto& w = openFromMenu("賃貸");
    w.vaSpread1.SetText(12, 2, "1500");
    w.vaSpread1.SetText(13, 2, "2500");
    ui.answerMsgBox("縮尺を事例カードに保存してもよろしいですか？", forms::vbYes);
    w.ToolCommand("ID_戻る");
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    auto rs = db.openRecordset("SELECT 値番号, 値 FROM 賃貸事例２ WHERE 管理１ = '東京' AND 管理２ = 13 AND 頁番号 = 2 ORDER BY 値番号");
    std::vector<std::pair<int, double>> got;
    for (; !rs.Eof(); rs.MoveNext()) got.emplace_back(rs[0].value().toInt(), rs[1].value().toDouble());
    EXPECT_EQ(got, (std::vector<std::pair<int, double>>{{23, 1500}, {24, 2500}}));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, ABackupOfTickedCasesRestoresIntoAnotherValuationFile) {
    picture(inFile("a1.jpg"), 30, 20, imaging::Format::Jpeg);
    picture(inFile("a2.png"), 30, 20, imaging::Format::Png);
    picture(inFile("b1.bmp"), 30, 20, imaging::Format::Bmp);
    // A comma and a quote in a case name travel whole.
    const std::string odd = "B,\"x";
    addRow(kT01, "A", 1, "a1.jpg", "a2.png");
    addRow(kT01, odd, 2, "b1.bmp", "gone.jpg");
    auto& w = listed({{"A", 1}, {odd, 2}, {"C", 3}});
    const std::string drive = elsewhere("drive");
    fs::create_directories(drive);
    testing_support::writeFile(drive + "/keep.txt", "mine");
    KELMAR::WriteKelmarIni("FD", "Path", drive);
    for (int r = 1; r <= 3; ++r) tick(w, r);
    ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
        auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
        EXPECT_EQ(c.FD_Path.text(), drive);
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("以下の中身を消去してﾊﾞｯｸｱｯﾌﾟを開始しても良いですか？", forms::vbNo);
        ui.answerMsgBox("3件のデータを複写しました。", forms::vbOK);
        std::vector<std::string> status;
        c.Text1.onChange = [&] {
            if (!c.Text1.text().empty()) status.push_back(c.Text1.text());
        };
        c.CSCmdBtn1[0].click();
        // The counters carry no padding.
        ASSERT_GE(status.size(), 3u);
        EXPECT_EQ(status[0].rfind("1／3件 ただ今、「", 0), 0u) << status[0];
        EXPECT_EQ(status[2].rfind("3／3件 ただ今、「", 0), 0u) << status[2];
        EXPECT_NE(status[2].find("　C－3」複写中・・・"), std::string::npos) << status[2];
    });
    w.ToolCommand("ID_FD複写");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(w.TickedCount(), 0);
    EXPECT_EQ(testing_support::readFile(drive + "/keep.txt"), "mine");
    const std::string lst = text::fromCp932(testing_support::readFile(drive + "/Qv_SO_MAPT01_Bk.LST"));
    EXPECT_NE(lst.find("FileType = Merovinバックアップファイル\r\nBackUpDiskCount = 1\r\n"), std::string::npos);
    ASSERT_TRUE(fs::exists(drive + "/Qv_SO_MAPT01_Bk.000"));
    EXPECT_FALSE(fs::exists(dir.path() / "program" / "TMP"));
    // The archive reads in another LZH program.
    {
        const std::string copy = elsewhere("check.lzh");
        fs::copy_file(drive + "/Qv_SO_MAPT01_Bk.000", copy);
        const std::string out = elsewhere("lha-out");
        fs::create_directories(out);
        const auto run = shell::startProgram("lha", {"xqw=" + out, copy}, {}, true);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_TRUE(fs::exists(out + "/SO_MAP.txt"));
        EXPECT_EQ(bytesOf(out + "/a2.png"), bytesOf(inFile("a2.png")));
    }

    // File 8: a restore from the drive, which keeps its files' names, bytes and times.
    core::openFile().CurrentFileNumber = 8;
    fs::create_directories(dir.path() / "0008");
    // Into an office's shared data folder: what the restore makes there is the group's.
    testing_support::SharedDataFolders shared({dir.path() / "0008"}, dir.path() / "program");
    const testing_support::OutsideFiles backup(drive, {});
    auto& r = ui.load<maps::ui::KAN_MAP_rest>();
    r.FD_Path.setText(drive);
    // Without a kind nothing is asked: the kind is asked for first.
    r.Combo1.setText("");
    ui.answerMsgBox("事例の種類を選択してください。", forms::vbOK);
    r.LOAD_DATA();
    EXPECT_EQ(ui.messages().back().prompt, "事例の種類を選択してください。");
    EXPECT_TRUE(ui.pending().empty());
    r.Combo1.setText(kT01);
    ui.answerMsgBox("より読み込んでも良いですか？", forms::vbOK);
    ui.answerMsgBox("3件のデータを表示しました！", forms::vbOK);
    r.LOAD_DATA();
    ASSERT_EQ(r.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(r.vaSpread1.GetText(3, 2), odd);
    EXPECT_EQ(r.vaSpread1.GetText(4, 2), "2");
    EXPECT_EQ(r.vaSpread1.GetText(6, 2), "gone.jpg");
    EXPECT_EQ(r.vaSpread1.GetText(5, 3), "");
    r.CSCmdBtn1[2].click();
    r.cnv_main();
    EXPECT_EQ(r.ImText2[1].text(), "終了しました。");
    const std::string eight = (dir.path() / "0008").string();
    auto db = dao::Database::open(eight + "/SO_MAP.MDB");
    auto rs = db.openRecordset("SELECT 管理番号, 管理番号１, 位置図, 地形図 FROM 図形１ ORDER BY 管理番号１");
    std::vector<std::string> got;
    for (; !rs.Eof(); rs.MoveNext())
        got.push_back(rs[0].value().toText() + "|" + rs[1].value().toText() + "|" + rs[2].value().toText() + "|" + rs[3].value().toText());
    EXPECT_EQ(got, (std::vector<std::string>{"A|1|a1.jpg|a2.png", odd + "|2|b1.bmp|gone.jpg", "C|3||"}));
    for (const char* n : {"a1.jpg", "a2.png", "b1.bmp"}) {
        EXPECT_EQ(bytesOf(eight + "/" + n), bytesOf(inFile(n))) << n;
        // The work folder keeps no second name of a restored drawing.
        EXPECT_FALSE(fs::exists(KELMAR::RunWorkFolder("TMP") + "/" + n)) << n;
        EXPECT_EQ(fs::hard_link_count(eight + "/" + n), 1u) << n;
    }
    EXPECT_EQ(backup.changes(), "");
    EXPECT_EQ(shared.problems(), "");
    EXPECT_TRUE(ui.pending().empty());
}

// ﾌｧｲﾙ複写 given up at any of its questions, or met by a failure at SO_MAP.txt: the ticks stay
// (they once went before the clearing question, so that キャンセル lost the choice), the meter is
// back at 0, the cancel is said, and the destination with the set it held stays as it was. A
// failure answered 継続 writes every ticked case again (once only those still ticked were
// written: none, and the copy said it had copied them).
TEST_F(DrawingToolsTest, ACopyGivenUpOrFailedKeepsTheTicksAndTheDestination) {
    addRow(kT01, "A", 1, "a-not-there.jpg", "");
    addRow(kT01, "B", 2, "", "b-not-there.jpg");
    auto& w = listed({{"A", 1}, {"B", 2}});
    const std::string drive = elsewhere("drive");
    fs::create_directories(drive);
    // An earlier set of the kind at the destination.
    const std::string earlier = elsewhere("earlier");
    fs::create_directories(earlier);
    testing_support::writeFile(earlier + "/SO_MAP.txt", "\"H20\",0\r\n");
    archives::createLzh(drive + "/Qv_SO_MAPT01_Bk.000", archives::filesOf(earlier, "*.*"));
    core::writeBackupListFile(drive + "/Qv_SO_MAPT01_Bk.LST", "Merovinバックアップファイル", 1);
    testing_support::writeFile(drive + "/keep.txt", "mine");
    KELMAR::WriteKelmarIni("FD", "Path", drive);
    std::optional<testing_support::DiskFull> full;
    const char* const cancelled = "処理がｷｬﾝｾﾙされました。";
    struct Run {
        const char* what;
        std::function<void()> answers;
        const char* said;
    };
    const std::vector<Run> runs = {
        {"キャンセル at the clearing question",
         [&] {
             ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
             ui.answerMsgBox("以下の中身を消去して", forms::vbCancel);
             ui.answerMsgBox(cancelled, forms::vbOK);
         },
         cancelled},
        {"いいえ at the question whether to empty a drive that is no floppy disk",
         [&] {
             ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
             ui.answerMsgBox("以下の中身を消去して", forms::vbYes);
             ui.answerMsgBox("このドライブはフロッピーディスクではありません", forms::vbNo);
             ui.answerMsgBox(cancelled, forms::vbOK);
         },
         cancelled},
        {"SO_MAP.txt cannot be written, then キャンセル",
         [&] {
             ui.answerMsgBox("に複写しても良いですか？", forms::vbOK, [&] { full.emplace(16); });
             ui.answerMsgBox("SO_MAP.txt", forms::vbCancel, [&] { full.reset(); });
         },
         "SO_MAP.txt"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        for (int r = 1; r <= 2; ++r) tick(w, r);
        const testing_support::OutsideFiles destination(drive, {});
        ui.clearMessages();
        ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
            auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
            run.answers();
            c.CSCmdBtn1[0].click();
            EXPECT_TRUE(c.isLoaded());
            EXPECT_EQ(c.CSMeter1.value(), 0);
            c.CSCmdBtn1[1].click();
        });
        w.ToolCommand("ID_FD複写");
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_NE(ui.lastMessage().find(run.said), std::string::npos) << ui.lastMessage();
        EXPECT_EQ(w.TickedCount(), 2);
        EXPECT_EQ(destination.changes(), "");
    }
    // A failure at SO_MAP.txt answered 継続 once the disk has room again: both cases in the set.
    ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
        auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK, [&] { full.emplace(16); });
        ui.answerMsgBox("SO_MAP.txt", forms::vbOK, [&] { full.reset(); });
        ui.answerMsgBox("以下の中身を消去して", forms::vbNo);
        ui.answerMsgBox("2件のデータを複写しました。", forms::vbOK);
        c.CSCmdBtn1[0].click();
    });
    w.ToolCommand("ID_FD複写");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(w.TickedCount(), 0);
    const std::string dump = text::fromCp932(archives::readEntry(drive + "/Qv_SO_MAPT01_Bk.000", "SO_MAP.txt"));
    EXPECT_EQ(dump, std::string("\"H20\",2\r\n\"") + kT01 + "\",\"A\",1,0,\"a-not-there.jpg\",\"\",\r\n\"" + kT01 +
                        "\",\"B\",2,0,\"\",\"b-not-there.jpg\",\r\n");
    EXPECT_EQ(testing_support::readFile(drive + "/keep.txt"), "mine");
}

// ﾌｧｲﾙ複写 whose earlier run was given up with its staging left in the program's TMP (a copy of the
// case's drawing among it): the next run clears that staging itself, never into the user's trash
// (outside the program and data folders). キャンセル while the run goes is honoured at its next
// step after its question, the destination and the ticks as they were; one pressed as the set takes
// its names is said to have come too late, beside what was copied.
TEST_F(DrawingToolsTest, ACopysStagingNeverGoesToTheTrashAndACancelIsHonouredOrSaidTruly) {
    picture(inFile("a1.jpg"), 30, 20, imaging::Format::Jpeg);
    addRow(kT01, "A", 1, "a1.jpg", "");
    auto& w = listed({{"A", 1}, {"B", 2}});
    const std::string drive = elsewhere("drive");
    fs::create_directories(drive);
    testing_support::writeFile(drive + "/keep.txt", "mine");
    KELMAR::WriteKelmarIni("FD", "Path", drive);
    const fs::path trash = dir.path() / "trash-home" / "Trash" / "files";
    auto trashedNames = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(trash, ec)) names.push_back(e.path().filename().string());
        return names;
    };
    auto tickBoth = [&] {
        for (int r = 1; r <= 2; ++r) tick(w, r);
    };

    // Given up at the clearing question (the staging stands in TMP), then キャンセル during the rows.
    tickBoth();
    {
        const testing_support::OutsideFiles destination(drive, {});
        ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
            auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
            ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("以下の中身を消去して", forms::vbCancel);
            ui.answerMsgBox("処理がｷｬﾝｾﾙされました。", forms::vbOK);
            c.CSCmdBtn1[0].click();
            ASSERT_TRUE(fs::exists(KELMAR::RunWorkFolder("TMP") + "/a1.jpg")) << "the staging of the run given up";
            // Pressed as the first case is copied.
            bool pressed = false;
            c.Text1.onChange = [&] {
                if (!pressed && c.Text1.text().rfind("1／2件", 0) == 0) {
                    pressed = true;
                    c.CSCmdBtn1[1].click();
                }
            };
            ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
            ui.answerMsgBox("処理を中止します。よろしいですか？", forms::vbYes);
            ui.answerMsgBox("処理を中止しました。\r\n複写先のファイルは元のままです。", forms::vbOK);
            c.CSCmdBtn1[0].click();
            c.Text1.onChange = nullptr;
            EXPECT_TRUE(pressed);
            EXPECT_TRUE(c.isLoaded()) << "キャンセル during the run stops it, not the window";
            EXPECT_EQ(c.CSMeter1.value(), 0);
            c.CSCmdBtn1[1].click();
        });
        w.ToolCommand("ID_FD複写");
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(destination.changes(), "");
        EXPECT_EQ(w.TickedCount(), 2);
        EXPECT_EQ(trashedNames(), std::vector<std::string>{}) << "the staging went to the user's trash";
    }

    // キャンセル as the set takes its names at the destination: too late, and said so.
    maps::ui::KAN_MAP_copy* running = nullptr;
    shell::faults::setStepFailure([&](shell::faults::Step s, const std::string& path) {
        if (s == shell::faults::Step::In && path.rfind(drive, 0) == 0 && running) running->CSCmdBtn1[1].click();
        return 0;
    });
    ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
        auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
        running = &c;
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("以下の中身を消去して", forms::vbNo);
        ui.answerMsgBox("複写は既に終わっていたため、中止できませんでした。\r\n2件のデータを複写しました。", forms::vbOK);
        c.CSCmdBtn1[0].click();
        running = nullptr;
    });
    w.ToolCommand("ID_FD複写");
    shell::faults::setStepFailure(nullptr);
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(w.TickedCount(), 0);
    EXPECT_TRUE(fs::exists(drive + "/Qv_SO_MAPT01_Bk.000"));
    EXPECT_EQ(trashedNames(), std::vector<std::string>{});
}

TEST_F(DrawingToolsTest, ClearingTheDestinationIsRefusedWhereTheProgramKeepsItsData) {
    addRow(kT01, "A", 1, "", "");
    auto& w = listed({{"A", 1}});
    KELMAR::WriteKelmarIni("FD", "Path", dir.str());  // the valuation root itself
    tick(w, 1);
    ui.onModal("KAN_MAP_copy", [&](forms::Form& f) {
        auto& c = static_cast<maps::ui::KAN_MAP_copy&>(f);
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        ui.answerMsgBox("以下の中身を消去して", forms::vbYes);
        ui.answerMsgBox("には評価データやプログラムのファイルがあるため消去できません。", forms::vbOK);
        c.CSCmdBtn1[0].click();
        EXPECT_TRUE(c.isLoaded());  // a refused run leaves the window open
        c.CSCmdBtn1[1].click();
    });
    w.ToolCommand("ID_FD複写");
    EXPECT_TRUE(fs::exists(inFile("SO_MAP.MDB")));
    EXPECT_TRUE(maps::ui::HoldsProgramData(dir.str()));
    EXPECT_TRUE(maps::ui::HoldsProgramData(inFile("")));
    EXPECT_TRUE(maps::ui::HoldsProgramData(dir.file("0003/sub")));
    EXPECT_FALSE(maps::ui::HoldsProgramData(dir.file("backups")));
    testing_support::TempDir other;
    EXPECT_FALSE(maps::ui::HoldsProgramData(other.str()));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingToolsTest, ARestoreTakesAThreePieceSetAndRefusesNamesLeavingTheFolder) {
    std::string src, noise;
    threePieceSet(src, noise);
    if (HasFatalFailure()) return;

    auto& r = ui.load<maps::ui::KAN_MAP_rest>();
    readSet(r, src);
    r.CSCmdBtn1[2].click();
    ui.answerMsgBox("1件の図面名がフォルダの外を指しているため、読み込みませんでした。", forms::vbOK);
    r.cnv_main();
    EXPECT_EQ(bytesOf(inFile("ok.jpg")), noise);
    EXPECT_FALSE(fs::exists(dir.path() / "evil.jpg"));
    EXPECT_TRUE(row("賃貸", "東京", 12).found);
    EXPECT_FALSE(row("賃貸", "東京", 13).found);
    EXPECT_TRUE(ui.pending().empty());
}

// A restore of several pieces joins them in a folder of its own: the set's folder stays as it was,
// the work folder holds only what the archive holds, and the valuation folder gains only the
// restored drawing and its register row.
TEST_F(DrawingToolsTest, AThreePieceRestoreLeavesNoPiecesNorTheJoinedArchiveBehind) {
    std::string src, noise;
    threePieceSet(src, noise);
    if (HasFatalFailure()) return;
    const std::string workFolder = KELMAR::RunWorkFolder("TMP");
    fs::create_directories(workFolder);
    testing_support::writeFile(workFolder + "/left.txt", "an earlier run's file");
    auto names = [](const std::string& folder) {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    };
    const auto setBefore = names(src), fileBefore = names(work());
    const auto storeBefore = testing_support::dumpStore(work());
    const testing_support::OutsideFiles set(src, {});

    auto& r = ui.load<maps::ui::KAN_MAP_rest>();
    readSet(r, src);
    EXPECT_EQ(names(workFolder), (std::set<std::string>{"SO_MAP.txt", "ok.jpg"}));
    r.CSCmdBtn1[2].click();
    ui.answerMsgBox("1件の図面名がフォルダの外を指しているため、読み込みませんでした。", forms::vbOK);
    r.cnv_main();
    EXPECT_EQ(names(workFolder), (std::set<std::string>{"SO_MAP.txt"}));
    EXPECT_EQ(names(src), setBefore);
    EXPECT_EQ(set.changes(), "");
    auto fileAfter = fileBefore;
    fileAfter.insert("ok.jpg");
    EXPECT_EQ(names(work()), fileAfter);
    const auto changes = testing_support::storeChanges(storeBefore, testing_support::dumpStore(work()));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    EXPECT_EQ(changes.added, (std::vector<std::string>{"SO_MAP.MDB\t図形１\t事例区分=\"賃貸\"\t管理番号=\"東京\"\t管理番号１=12\t"
                                                       "管理番号２=0\t位置図=\"ok.jpg\"\t地形図=\"\""}))
        << testing_support::describe(changes);
    EXPECT_EQ(bytesOf(inFile("ok.jpg")), noise);
    EXPECT_TRUE(ui.pending().empty());
}

// A restore over a case whose register row and drawing are there already: the row and the drawing
// it names go in as one set. A folder of the user's at the drawing's name, or a refusal at any step
// of the set, leaves the row, the drawing and the tick as they were and says so; the set that goes
// through brings both.
TEST_F(DrawingToolsTest, ARestoreBringsTheRegisterRowAndItsDrawingWholeOrNeither) {
    std::string src, noise;
    threePieceSet(src, noise);
    if (HasFatalFailure()) return;
    const std::string yesterday = "yesterday's drawing";
    auto& r = ui.load<maps::ui::KAN_MAP_rest>();
    auto restore = [&](const std::function<void()>& during) {
        readSet(r, src);
        r.vaSpread1.SetText(1, 1, "1");
        during();
    };
    auto layBefore = [&] {
        fs::remove_all(inFile("ok.jpg"));
        testing_support::writeFile(inFile("ok.jpg"), yesterday);
        {
            auto db = dao::Database::open(inFile("SO_MAP.MDB"));
            dao::LettingGo go;  // the test lays the file as it wants it
            db.execute("DELETE FROM 図形１");
        }
        addRow("賃貸", "東京", 12, "ok.jpg", "before.png");
    };
    auto asBefore = [&] { return row("賃貸", "東京", 12).b == "before.png" && bytesOf(inFile("ok.jpg")) == yesterday; };
    auto restored = [&] { return row("賃貸", "東京", 12).b.empty() && bytesOf(inFile("ok.jpg")) == noise; };

    // A folder of the user's at the drawing's name.
    layBefore();
    fs::remove(inFile("ok.jpg"));
    testing_support::writeFile(inFile("ok.jpg") + "/mine.txt", "kept");
    restore([&] {
        ui.answerMsgBox("図面を読み込めませんでした。図面台帳と図面は元のままです。", forms::vbOK);
        r.cnv_main();
    });
    EXPECT_EQ(row("賃貸", "東京", 12).b, "before.png");
    EXPECT_EQ(testing_support::readFile(inFile("ok.jpg") + "/mine.txt"), "kept");
    EXPECT_EQ(r.vaSpread1.GetText(1, 1), "1");
    EXPECT_TRUE(ui.pending().empty());

    int steps = 0;
    layBefore();
    restore([&] { steps = testing_support::ReplacementSteps([&] { r.cnv_main(); }); });
    ASSERT_TRUE(restored());
    ASSERT_GT(steps, 3);
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        layBefore();
        std::vector<std::string> said;
        restore([&] {
            testing_support::RefusedStep refused(n);
            auto boxes = testing_support::RuleBoxes::install({});
            r.cnv_main();
            boxes->uninstall();
            said = boxes->prompts;
        });
        const bool failed = !said.empty();
        if (failed) EXPECT_NE(said.back().find("図面を読み込めませんでした。図面台帳と図面は元のままです。"), std::string::npos) << said.back();
        EXPECT_TRUE(failed ? asBefore() : restored());
        EXPECT_EQ(r.vaSpread1.GetText(1, 1), failed ? "1" : "0");
    }
}

TEST_F(DrawingToolsTest, JareaPackagesImportByKeyWithTheHalfWidthRetryQualityAndScales) {
    // H25東京-12.zip holds the folder H25東京-12 with the two drawings and the text record.
    const std::string packages = elsewhere("jarea/");
    const std::string stage = elsewhere("stage/H25東京-12/");
    fs::create_directories(stage);
    picture(stage + "H25東京-12-05.png", 60, 40, imaging::Format::Png);
    picture(stage + "H25東京-12-06.png", 50, 40, imaging::Format::Png);
    testing_support::writeFile(stage + "H25東京-12-04.csv", "x");
    fs::create_directories(packages);
    archives::createZip(packages + "H25東京-12.zip", archives::filesOf(elsewhere("stage/"), "*.*"));
    // A key that would leave the folder is no package.
    archives::createZip(elsewhere("evil-1.zip"), archives::filesOf(elsewhere("stage/"), "*.*"));

    makeS05({{"東京", 12}, {"../evil", 1}});
    {
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        db.execute("UPDATE 賃貸事例１ SET 事例番号 = 'Ｈ２５東京' WHERE 管理２ = 12");
    }
    auto& w = openFromMenu("賃貸");
    ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
    const int tokyo = w.vaSpread1.GetText(2, 1) == "東京" ? 1 : 2, evil = 3 - tokyo;
    for (int r = 1; r <= 2; ++r) tick(w, r);
    w.vaSpread1.SetText(6, tokyo, "Ｈ２５東京");
    w.vaSpread1.SetText(7, tokyo, "12");
    w.vaSpread1.SetText(6, evil, "../evil");
    w.vaSpread1.SetText(7, evil, "1");
    ui.onModal("KAN_JAREA_IMP", [&](forms::Form& f) {
        auto& d = static_cast<maps::ui::KAN_JAREA_IMP&>(f);
        EXPECT_TRUE(d.Option1[0].value());
        EXPECT_EQ(d.Combo1.text(), "位置図");
        EXPECT_DOUBLE_EQ(d.ImN[3].value(), 30);
        d.ImTxtPath.setText(packages);
        d.ImN[1].setValue(500.0);
        EXPECT_DOUBLE_EQ(d.ImN[1].value(), 500);
        d.Check1[7].setValue(1);
        d.Command1[0].click();
    });
    ui.answerMsgBox("JAREA図面の取込が完了しました。", forms::vbOK);
    w.ImportJarea();
    EXPECT_EQ(w.vaSpread1.GetText(4, tokyo), "H25東京-12-05.jpg");
    EXPECT_EQ(w.vaSpread1.GetText(5, tokyo), "H25東京-12-06.jpg");
    EXPECT_EQ(firstQuantiser(inFile("H25東京-12-05.jpg")), 10);
    EXPECT_EQ(w.vaSpread1.GetText(4, evil), "");
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    auto rs = db.openRecordset("SELECT 値番号, 値 FROM 賃貸事例２ WHERE 管理２ = 12 AND 頁番号 = 2");
    std::vector<std::pair<int, double>> got;
    for (; !rs.Eof(); rs.MoveNext()) got.emplace_back(rs[0].value().toInt(), rs[1].value().toDouble());
    EXPECT_EQ(got, (std::vector<std::pair<int, double>>{{23, 500}}));
    // The options are kept for the next import.
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_JAREA_IMP", "ImN(1)"), "500");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_JAREA_IMP", "Option1(0)"), "True");
    EXPECT_TRUE(ui.pending().empty());
}

// A package imported again over the drawings an earlier import made (its PNG and the JPEG made of
// it): each drawing takes the new one whole and read back (the earlier PNG to the trash) or stays
// byte for byte, the row naming one that stands, whichever step of the copies fails; a copy that
// fails is said.
TEST_F(DrawingToolsTest, AJareaDrawingImportedOverAnEarlierOneStandsWholeOrLeavesItAsItWas) {
    const std::string packages = elsewhere("jarea/");
    const std::string stage = elsewhere("stage/H25東京-12/");
    fs::create_directories(stage);
    picture(stage + "H25東京-12-05.png", 60, 40, imaging::Format::Png);
    fs::create_directories(packages);
    archives::createZip(packages + "H25東京-12.zip", archives::filesOf(elsewhere("stage/"), "*.*"));
    makeS05({{"東京", 12}});
    auto& w = openFromMenu("賃貸");
    std::string oldPng, oldJpeg, newJpeg;
    {
        // What the import makes of the package, to tell the new JPEG by its bytes.
        const std::string made = elsewhere("made/H25東京-12-05.png");
        fs::create_directories(elsewhere("made"));
        fs::copy_file(stage + "H25東京-12-05.png", made);
        newJpeg = bytesOf(elsewhere("made/") + KELMAR::ConvertImageFile(made, 5));
    }
    std::vector<std::string> prompts;
    auto lay = [&] {
        fs::remove_all(dir.file("trash-home/Trash"));
        picture(inFile("H25東京-12-05.png"), 10, 10, imaging::Format::Png);
        picture(inFile("H25東京-12-05.jpg"), 10, 10, imaging::Format::Jpeg);
        oldPng = bytesOf(inFile("H25東京-12-05.png"));
        oldJpeg = bytesOf(inFile("H25東京-12-05.jpg"));
        w.vaSpread1.SetText(4, 1, "H25東京-12-05.jpg");
        tick(w, 1);
        w.vaSpread1.SetText(6, 1, "H25東京");
        w.vaSpread1.SetText(7, 1, "12");
    };
    auto run = [&] {
        ui.onModal("KAN_JAREA_IMP", [&](forms::Form& f) {
            auto& d = static_cast<maps::ui::KAN_JAREA_IMP&>(f);
            d.ImTxtPath.setText(packages);
            d.Option1[0].setValue(true);
            d.Combo1.setText("位置図");
            d.Check1[7].setValue(0);
            d.Command1[0].click();
        });
        auto boxes = testing_support::RuleBoxes::install({});
        w.ImportJarea();
        boxes->uninstall();
        prompts = boxes->prompts;
    };
    auto state = [&] {
        shell::recoverReplacements(work());  // the next start
        const std::string png = bytesOf(inFile("H25東京-12-05.png")), jpeg = bytesOf(inFile("H25東京-12-05.jpg"));
        const std::string cell = w.vaSpread1.GetText(4, 1);
        std::string said;
        for (const auto& p : prompts) said += p;
        std::string hidden;
        for (const auto& e : fs::directory_iterator(work()))
            if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
        const bool pngNew = png == bytesOf(stage + "H25東京-12-05.png"), jpegNew = jpeg == newJpeg;
        const bool whole = (pngNew || png == oldPng) && (jpegNew || jpeg == oldJpeg);
        // The old drawing is in the trash exactly when the new one took its name (the JPEG is made of it).
        const bool trash = trashed(dir.str(), "H25東京-12-05.png") == pngNew;
        const bool named = pngNew ? cell == (jpegNew ? "H25東京-12-05.jpg" : "H25東京-12-05.png")
                                  : cell == "H25東京-12-05.jpg" && said.find("を取り込めませんでした") != std::string::npos;
        if (whole && trash && named && hidden.empty()) return std::string("fine");
        return std::string(pngNew ? "png new" : png == oldPng ? "png old" : "png mixed") + (jpegNew ? ", jpeg new" : ", jpeg old?") +
               ", cell " + cell + (trash ? "" : ", trash otherwise") + hidden + " | " + said;
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "fine", "fine",
                                                         [&](const std::string& p) { return p.rfind(work() + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    lay();
    run();
    EXPECT_EQ(bytesOf(inFile("H25東京-12-05.png")), bytesOf(stage + "H25東京-12-05.png"));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "H25東京-12-05.jpg");
    EXPECT_TRUE(ui.pending().empty());
}
