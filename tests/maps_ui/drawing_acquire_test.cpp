// Scanning (SANE's "test" backend), pasting, the crop tool, the map capture hand-over, the scanner
// settings dialog and the image conversion.
#include "drawing_fixture.h"
#include "support/replace_faults.h"
#include "support/wait_for.h"

#include "maps/image_conversion.h"
#include "maps/scanner_settings.h"
#include "maps/ui/FrmDlgScanOpt.h"
#include "maps/ui/KAN_MAP_Disp.h"

using Window = maps::ui::KAN_MAP;

namespace {

// SANE reads its configuration once per process: only the "test" backend.
void saneTestOnly() {
    static bool done = [] {
        static testing_support::TempDir d;
        testing_support::writeFile(d.file("dll.conf"), "test\n");
        setenv("SANE_CONFIG_DIR", d.str().c_str(), 1);
        return true;
    }();
    (void)done;
}

}  // namespace

TEST_F(DrawingTest, ScanningNeedsASourceAndWritesTheCellsFile) {
    saneTestOnly();
    makeT01({{"A", 1}});
    addRow("取引事例(一般の標準地)", "A", 1, "old.png", "");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.vaSpread1.setActiveCell(4, 1);
    ASSERT_EQ(w.vaSpread1.GetText(4, 1), "old.png");
    // Refused before any device is chosen (in SANE's words): the case keeps the drawing it named.
    ui.answerMsgBox("old.bmp の名前でスキャンしても良いですか？", forms::vbYes);
    ui.answerMsgBox("スキャナ（SANE の機器）が選ばれていません。", forms::vbOK);
    w.Command2_Click(13);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old.png");
    EXPECT_EQ(ui.messages().back().prompt.find("TWAIN"), std::string::npos);
    // A device that is not there: the failure is reported, the cell stays, and the next scan finds
    // nothing held.
    KELMAR::WriteKelmarIni("スキャナ設定", "TWAINソース", "nosuch:0");
    ui.answerMsgBox("スキャンしても良いですか", forms::vbYes);
    ui.answerMsgBox("画像の取込に失敗しました。ErrNo = ", forms::vbOK);
    w.Command2_Click(13);
    EXPECT_FALSE(w.ScanAddedFile);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old.png");
    EXPECT_FALSE(std::filesystem::exists(inFile("old.bmp")));
    w.vaSpread1.SetText(4, 1, "");
    KELMAR::WriteKelmarIni("スキャナ設定", "TWAINソース", "test:0");
    KELMAR::WriteKelmarIni("スキャナ設定", "解像度", "25");
    KELMAR::WriteKelmarIni("スキャナ設定", "ピクセルタイプ", "1");
    ui.answerMsgBox("A-1_SOT01位.jpg の名前でスキャンしても良いですか？", forms::vbYes);
    w.Command2_Click(13);
    EXPECT_TRUE(w.ScanAddedFile);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "A-1_SOT01位.jpg");
    EXPECT_EQ(imaging::formatOf(inFile("A-1_SOT01位.jpg")), imaging::Format::Jpeg);
    EXPECT_TRUE(ui.pending().empty());
}

// アプリケーションから開く hands the slot's drawing to the desktop's application for its type
// (xdg-open, here a stand-in that notes what it is given); a cell that names no picture opens nothing.
TEST_F(DrawingTest, OpeningADrawingHandsItToTheDesktopsApplication) {
    std::filesystem::create_directories(dir.path() / "bin");
    const std::string log = dir.file("opened.txt");
    testing_support::writeFile(dir.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n");
    std::filesystem::permissions(dir.file("bin/xdg-open"), std::filesystem::perms(0755));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (dir.file("bin") + ":" + path).c_str(), 1);
    struct PutBack {
        std::string path;
        ~PutBack() { setenv("PATH", path.c_str(), 1); }
    } putBack{path};
    makeT01({{"A", 1}});
    picture(inFile("plan.png"), 10, 10, imaging::Format::Png);
    testing_support::writeFile(inFile("note.jpg"), "not a picture");
    addRow("取引事例(一般の標準地)", "A", 1, "note.jpg", "plan.png");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.vaSpread1.setActiveCell(4, 1);
    w.Command2_Click(8);  // the location map names no picture
    w.Command2_Click(9);
    // The stand-in makes its note before it writes the line: the line is waited for whole.
    ASSERT_TRUE(testing_support::waitFor([&] {
        if (!std::filesystem::exists(log)) return false;
        const std::string said = testing_support::readFile(log);
        return !said.empty() && said.back() == '\n';
    }));
    EXPECT_EQ(testing_support::readFile(log), inFile("plan.png") + "\n");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingTest, PastingWritesTheClipboardPictureAndAppliesTheQuality) {
    makeT01({{"A", 1}, {"A", 2}});
    addRow("取引事例(一般の標準地)", "A", 2, "x.png", "");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.vaSpread1.setActiveCell(4, 1);
    ui.answerMsgBox("貼り付けるデータがありませんでした。", forms::vbOK);
    w.Command2_Click(15);
    ui.setClipboardPicture(imaging::Image::blank(60, 40).encode(imaging::Format::Png));
    ui.answerMsgBox("A-1_SOT01位.bmp の名前で貼り付けても良いですか？", forms::vbYes);
    w.Command2_Click(15);
    EXPECT_EQ(imaging::formatOf(inFile("A-1_SOT01位.bmp")), imaging::Format::Bmp);
    // 圧縮 with quality 80: written as BMP, then re-encoded as JPEG under its own name.
    KELMAR::WriteKelmarIni("スキャナ設定", "圧縮", "1");
    KELMAR::WriteKelmarIni("スキャナ設定", "クオリティー", "80");
    ui.answerMsgBox("A-1_SOT01位.bmp の名前で貼り付けても良いですか？", forms::vbYes);
    w.Command2_Click(15);
    EXPECT_EQ(imaging::formatOf(inFile("A-1_SOT01位.bmp")), imaging::Format::Jpeg);
    // A .png cell gives a .jpg name.
    w.vaSpread1.setActiveCell(4, 2);
    ui.answerMsgBox("x.jpg の名前で貼り付けても良いですか？", forms::vbNo);
    w.Command2_Click(15);
    EXPECT_EQ(w.vaSpread1.GetText(4, 2), "x.png");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingTest, TheCropToolFramesThePrintAreaAndHandsTheCutBack) {
    makeT01({{"A", 1}});
    {
        const std::vector<unsigned char> black(2000 * 3 * 2000, 0);
        imaging::Image::fromRows(black.data(), 2000, 2000, 24, 2000 * 3, true, 200).save(inFile("map.jpg"), imaging::Format::Jpeg);
    }
    addRow("取引事例(一般の標準地)", "A", 1, "map.jpg", "");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.CsCmdChange_Click(1);
    w.Command2_Click(17);  // kind 4 for a transaction case
    ASSERT_TRUE(w.cropTool && w.cropTool->isLoaded());
    auto& t = *w.cropTool;
    EXPECT_DOUBLE_EQ(t.imNumber1[0].value(), 36);
    EXPECT_TRUE(t.Command11.enabled());
    t.ClickImage(1000, 1000);
    EXPECT_EQ(std::vector<int>({t.left, t.top, t.right, t.bottom}), std::vector<int>({764, 528, 1236, 1472}));
    // Kind 1 at the same point: 429, 606, 1571, 1394; near the edge the frame reaches past the picture.
    t.widthMm = 145;
    t.heightMm = 100;
    t.ClickImage(1000, 1000);
    EXPECT_EQ(std::vector<int>({t.left, t.top, t.right, t.bottom}), std::vector<int>({429, 606, 1571, 1394}));
    t.ClickImage(1900, 1950);
    EXPECT_GT(t.right, 2000);
    ui.answerMsgBox("map.jpg の名前で貼り付けても良いですか？", forms::vbYes);
    t.Cut();
    EXPECT_FALSE(t.isLoaded());
    const auto cut = imaging::Image::load(inFile("map.jpg"));
    EXPECT_EQ(cut.width(), 1142);
    EXPECT_EQ(cut.height(), 788);
    // The part beyond the picture's corner is white, the picture's own part stays dark.
    EXPECT_EQ(cut.pixel(cut.width() - 5, cut.height() - 5) & 0xF0F0F0, 0xF0F0F0u);
    EXPECT_LT(cut.pixel(5, 5) & 0xFF, 0x20u);
}

TEST_F(DrawingTest, CropToolZoomFollowsTheResolution) {
    struct C {
        double dpi, zoom;
    } cases[] = {{200, 36}, {180, 40}, {350, 20.6}, {72, 100}, {96, 75}};
    makeT01({{"A", 1}});
    auto& w = openFromMenu("取引事例(一般の標準地)");
    for (const C& c : cases) {
        const std::string f = inFile("r" + std::to_string(static_cast<int>(c.dpi)) + ".png");
        picture(f, 100, 100, imaging::Format::Png, c.dpi);
        maps::ui::KAN_MAP_Disp tool(&w);
        tool.Load();
        tool.Disp(&w, 2, 2, f);
        EXPECT_DOUBLE_EQ(tool.imNumber1[0].value(), c.zoom) << c.dpi;
        tool.Unload();
    }
    // A symbol drawing of a JAREA package is not cut.
    picture(inFile("A-05.jpg"), 10, 10, imaging::Format::Jpeg);
    w.vaSpread1.SetText(4, 1, "A-05.jpg");
    w.CsCmdChange_Click(1);
    ui.answerMsgBox("ゼンリンの図面ですので、編集できません。", forms::vbOK);
    w.Command2_Click(17);
    EXPECT_FALSE(w.cropTool && w.cropTool->isLoaded());
}

namespace {

struct StandIn {
    std::string window, db, t1, t3;
    maps::ui::CaptureResult result;
    std::vector<std::string> write;  // hand-over files it writes
};

}  // namespace

TEST_F(DrawingTest, MapCaptureHandsOverThroughAStandInWindow) {
    makeS05({{"東京", 12}});
    picture(inFile("old位.jpg"), 10, 10, imaging::Format::Jpeg);
    picture(inFile("old地.jpg"), 10, 10, imaging::Format::Jpeg);
    addRow("賃貸", "東京", 12, "old位.jpg", "old地.jpg");
    StandIn s;
    struct Uninstall {
        ~Uninstall() { maps::ui::RegisterCaptureWindow({}); }
    } uninstall;
    maps::ui::RegisterCaptureWindow([&](const std::string& window, forms::Form&, const std::string&, double,
                                        const std::string& fid, const std::string& t1, const std::string&,
                                        const std::string& t3) {
        s.window = window;
        s.db = fid;
        s.t1 = t1;
        s.t3 = t3;
        for (const auto& f : s.write) picture(inFile(f), 30, 20, imaging::Format::Bmp);
        return s.result;
    });
    auto& w = openFromMenu("賃貸");
    w.vaSpread1.setActiveCell(4, 1);
    w.UpdateToolAvailability();
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_地図表示"));
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_賃貸(大)地図表示"));
    // Both captured, the combined question answered No: nothing changes.
    s.result = {35.1, 139.2, 1, 1, 16, 17};
    s.write = {"Tmp_位置図.bmp", "Tmp_地形図.bmp"};
    ui.answerMsgBox("位置図･地形図画像ファイルを置き換えてよろしいですか？", forms::vbNo);
    w.ToolCommand("ID_賃貸(大)地図表示");
    EXPECT_EQ(s.window, "FrmMapCaptureL");
    EXPECT_EQ(s.db + s.t1 + s.t3, "SO_S05.MDB賃貸事例１");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old位.jpg");
    EXPECT_EQ(w.vaSpread1.GetText(10, 1), "35.1000000");
    EXPECT_TRUE(std::filesystem::exists(inFile("Tmp_位置図.bmp")));
    // Yes: both old files to the trash, both maps placed, converted at quality 100.
    ui.answerMsgBox("位置図･地形図画像ファイルを置き換えてよろしいですか？", forms::vbYes);
    w.ToolCommand("ID_地図表示");
    EXPECT_EQ(s.window, "FrmMapCapture");
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "東京-12_SOS05位.bmp");
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "東京-12_SOS05地.bmp");
    EXPECT_EQ(w.vaSpread1.GetText(12, 1), "16");
    EXPECT_EQ(imaging::formatOf(inFile("東京-12_SOS05位.bmp")), imaging::Format::Jpeg);
    EXPECT_TRUE(trashed(dir.str(), "old位.jpg"));
    EXPECT_TRUE(w.SSPanel2[1].visible());
    // A hand-over file that is not there leaves the cell as it was (no name of a missing file).
    w.vaSpread1.SetText(5, 1, "");
    s.result = {0, 0, 0, 1, 0, 5};
    s.write = {};
    std::filesystem::remove(inFile("Tmp_地形図.bmp"));
    w.ToolCommand("ID_地図表示");
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "");
    maps::ui::RegisterCaptureWindow({});
    EXPECT_TRUE(ui.pending().empty());
}

// A capture takes the drawing's place only once it stands there whole: refused at any step of
// that (the folder turning read-only there), the row keeps its drawing and its file, and the old
// drawing is not in the trash; the capture stays in its hand-over file.
TEST_F(DrawingTest, ACaptureRefusedAtAnyStepLeavesTheDrawingAsItWas) {
    makeS05({{"東京", 12}});
    StandIn s;
    struct Uninstall {
        ~Uninstall() { maps::ui::RegisterCaptureWindow({}); }
    } uninstall;
    maps::ui::RegisterCaptureWindow([&](const std::string&, forms::Form&, const std::string&, double, const std::string&,
                                        const std::string&, const std::string&, const std::string&) {
        // The capture window's own write of its hand-over file, none of the drawing's steps.
        for (const auto& f : s.write)
            testing_support::writeFile(inFile(f), imaging::Image::blank(30, 20, imaging::ColorKind::Color, 96).encode(imaging::Format::Bmp));
        return s.result;
    });
    picture(inFile("old位.jpg"), 10, 10, imaging::Format::Jpeg);
    addRow("賃貸", "東京", 12, "old位.jpg", "");
    auto& w = openFromMenu("賃貸");
    bool placed = false;
    auto lay = [&] {
        placed = false;
        picture(inFile("old位.jpg"), 10, 10, imaging::Format::Jpeg);
        w.vaSpread1.SetText(4, 1, "old位.jpg");
        std::filesystem::remove_all(dir.file("trash-home/Trash"));
    };
    w.vaSpread1.setActiveCell(4, 1);
    w.UpdateToolAvailability();
    const std::string oldBytes = [&] {
        lay();
        return testing_support::readFile(inFile("old位.jpg"));
    }();
    s.result = {0, 0, 1, 0, 16, 0};
    s.write = {"Tmp_位置図.bmp"};
    auto capture = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"置き換えてよろしいですか", forms::vbYes}});
        w.ToolCommand("ID_地図表示");
        boxes->uninstall();
        return boxes->prompts;
    };
    // The steps of the capture taking the drawing's place, up to its name taken: the re-encoding of
    // the placed drawing that follows is a replacement of its own, of the new drawing.
    auto ofTheFolder = [&](const std::string& path) {
        if (placed) return false;
        placed = path == inFile("東京-12_SOS05位.bmp");
        return path.find("東京-12_SOS05位") != std::string::npos || path.find("Tmp_位置図") != std::string::npos;
    };
    lay();
    const int steps = testing_support::ReplacementSteps([&] { capture(); }, ofTheFolder);
    ASSERT_GE(steps, 3);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "東京-12_SOS05位.bmp");
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("refused at step " + std::to_string(n));
        std::filesystem::remove(inFile("東京-12_SOS05位.bmp"));
        lay();
        std::vector<std::string> prompts;
        {
            testing_support::RefusedStep refused(n, EROFS, ofTheFolder);
            prompts = capture();
        }
        EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old位.jpg");
        EXPECT_EQ(testing_support::readFile(inFile("old位.jpg")), oldBytes);
        EXPECT_FALSE(trashed(dir.str(), "old位.jpg"));
        EXPECT_FALSE(std::filesystem::exists(inFile("東京-12_SOS05位.bmp")));
        EXPECT_TRUE(std::filesystem::exists(inFile("Tmp_位置図.bmp"))) << "the capture is kept";
        ASSERT_FALSE(prompts.empty());
        EXPECT_NE(prompts.back().find("図面は元のままです。"), std::string::npos) << prompts.back();
    }
}

TEST_F(DrawingTest, CaptureCommandsStayOffWithoutTheCaptureWindows) {
    makeS05({{"東京", 12}});
    auto& w = openFromMenu("賃貸");
    w.UpdateToolAvailability();
    EXPECT_FALSE(w.SSActiveToolBars1.toolEnabled("ID_地図表示"));
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_FD複写"));
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_スキャナー設定"));
}

TEST_F(DrawingTest, ScannerSettingsDialogDefaultsAndSources) {
    maps::ui::FrmDlgScanOpt d;
    d.Load();
    EXPECT_TRUE(d.OptUI[0].value());
    EXPECT_EQ(d.Text_Dpi.text(), "180");
    EXPECT_TRUE(d.opt_shubetu[0].value());
    EXPECT_EQ(d.Text_Bit.text(), "1");
    EXPECT_DOUBLE_EQ(d.Num_Cuority.value(), 100);
    EXPECT_EQ(d.Chk_Cuority.value(), 0);
    d.Save();
    for (const auto& [key, def] : maps::ScannerKeys())
        EXPECT_EQ(KELMAR::ReadKelmarIni("スキャナ設定", key), key == "TWAINソース" ? "" : def) << key;
    struct C {
        const char* text;
        std::vector<std::string> listed;
        std::string selected;
    } cases[] = {{"b,a,b,c,", {"a", "b", "c"}, "b"},
                 {"b,a,b,c", {"a", "b"}, "b"},
                 {",a,b,", {"a", "b"}, ""},
                 {"z,a,", {"a"}, ""}};
    for (const C& c : cases) {
        d.ListSourcesFrom(c.text);
        std::vector<std::string> got;
        for (const auto& it : d.Combo1.items()) got.push_back(it.text);
        EXPECT_EQ(got, c.listed) << c.text;
        EXPECT_EQ(d.Combo1.text(), c.selected) << c.text;
    }
    d.Unload();
    // Stored values outside the groups, odd quality and exact-text keys.
    for (auto [k, v] : {std::pair{"用紙サイズ", "7"}, {"クオリティー", "5"}, {"圧縮", "true"}, {"グレースケール", "2"},
                        {"ピクセルタイプ", "3"}})
        KELMAR::WriteKelmarIni("スキャナ設定", k, v);
    KELMAR::WriteKelmarIni("スキャナ設定", "ビットピクセル", "");
    maps::ui::FrmDlgScanOpt e;
    e.Load();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(e.opt_size[i].value());
    EXPECT_DOUBLE_EQ(e.Num_Cuority.value(), 100);
    EXPECT_EQ(e.Chk_Cuority.value(), 0);
    EXPECT_TRUE(e.opt_GrayScale[0].value());
    EXPECT_TRUE(e.opt_shubetu[3].value());
    EXPECT_EQ(e.Text_Bit.text(), "1");
    e.Save();
    EXPECT_EQ(KELMAR::ReadKelmarIni("スキャナ設定", "用紙サイズ"), "");
    e.Unload();
}

TEST_F(DrawingTest, ImageConversionFormatsQualityAndFailures) {
    const std::string src = inFile("p.bmp");
    picture(src, 200, 200, imaging::Format::Bmp);
    MduConvImage::ConvertImage(src, inFile("a.jpg"), "jpg", 120);
    EXPECT_EQ(imaging::formatOf(inFile("a.jpg")), imaging::Format::Jpeg);
    MduConvImage::ConvertImage(src, inFile("b.x"), "JPEG", 50);
    EXPECT_EQ(imaging::formatOf(inFile("b.x")), imaging::Format::Bmp);
    MduConvImage::ConvertImage(src, inFile("c.png"), "PNG", 10);
    EXPECT_EQ(imaging::formatOf(inFile("c.png")), imaging::Format::Png);
    // In place: rewritten whole.
    MduConvImage::ConvertImage(src, src, "JPG", -50);
    EXPECT_EQ(imaging::formatOf(src), imaging::Format::Jpeg);
    ui.answerMsgBox("指定された画像ファイルが存在しません。", forms::vbOK);
    MduConvImage::ConvertImage(work(), inFile("d.jpg"), "JPG", 80);
    // A text named .jpg converted onto itself: reported, and the only copy stays as it was.
    testing_support::writeFile(inFile("t.jpg"), "text");
    ui.answerMsgBox("画像の保存に失敗しました。", forms::vbOK);
    MduConvImage::ConvertImage(inFile("t.jpg"), inFile("t.jpg"), "JPG", 80);
    EXPECT_EQ(testing_support::readFile(inFile("t.jpg")), "text");
    EXPECT_TRUE(ui.pending().empty());
}
