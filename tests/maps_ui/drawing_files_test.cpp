// The file panel, assignment by double-click and drop, and the preview.
#include "drawing_fixture.h"

#include "maps/ui/drawing_files.h"

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/db/work_files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "support/replace_faults.h"
#include "support/shared_folder.h"
#include "support/small_disk.h"

using Window = maps::ui::KAN_MAP;

namespace {

std::vector<std::string> names(const forms::ListView& lv) {
    std::vector<std::string> out;
    for (const auto& it : lv.items()) out.push_back(it.text);
    std::sort(out.begin(), out.end());
    return out;
}

// Offers `path` to the first slot of the first row: dropped on it, or chosen in its folder's list.
void offerDrawing(Window& w, const std::string& path, bool drop) {
    w.vaSpread1.setActiveCell(4, 1);
    if (drop) {
        w.Pic[0].dropFiles({path});
        return;
    }
    const std::size_t slash = path.rfind('/');
    w.ImTxtDrive.setText(path.substr(0, slash + 1));
    w.ListView1.setSelectedItem(w.ListView1.findText(path.substr(slash + 1)));
    w.ListView1.dblClick();
}

}  // namespace

TEST_F(DrawingTest, TheFileListFollowsTheTypeFilterAndShowsSizes) {
    const std::string f = elsewhere("");
    for (const char* n : {"a.jpg", "b.JPEG", "c.Jpg", "d.png"}) testing_support::writeFile(f + n, "x");
    testing_support::writeFile(f + "zero.bmp", "");
    testing_support::writeFile(f + "small.bmp", std::string(1023, 'x'));
    testing_support::writeFile(f + "big.bmp", std::string(1536000, 'x'));
    std::filesystem::create_directories(f + "sub");
    testing_support::writeFile(f + "sub/in.txt", std::string(2048, 'x'));
    // A link back to its parent: the folder total must still end.
    std::filesystem::create_directory_symlink(f, f + "sub/loop");
    auto& w = openFromMenu();
    w.Combo2.setText("*.JPG,*.JPEG");
    w.ImTxtDrive.setText(f);
    EXPECT_EQ(names(w.ListView1), (std::vector<std::string>{"a.jpg", "b.JPEG", "c.Jpg", "sub"}));
    w.Combo2.setText("*.GIF");
    EXPECT_EQ(names(w.ListView1), (std::vector<std::string>{"sub"}));
    w.Combo2.setText("*.BMP,*.JPG,*.JPEG,*.PNG");
    std::map<std::string, std::string> sizes;
    for (const auto& it : w.ListView1.items()) sizes[it.text] = it.subItem(2);
    EXPECT_EQ(sizes["zero.bmp"], "0KB");
    EXPECT_EQ(sizes["small.bmp"], "1KB");
    EXPECT_EQ(sizes["big.bmp"], "1,500KB");
    EXPECT_EQ(sizes["sub"], "2KB");
    EXPECT_FALSE(w.SSPanel3[0].visible());
    EXPECT_FALSE(w.isRunning());
}

// A header click turns the order round, also onto another column, and sorts by the texts, so
// 1,500KB comes before 900KB; on an empty list a click changes nothing.
TEST_F(DrawingTest, EveryHeaderClickTurnsTheOrderRound) {
    const std::string f = elsewhere("");
    std::filesystem::create_directories(f + "empty");
    auto& w = openFromMenu();
    w.ImTxtDrive.setText(f + "empty");
    ASSERT_TRUE(w.ListView1.items().empty());
    const int before = w.ListView1.sortOrder();
    w.ListView1.clickColumn(1);
    EXPECT_EQ(w.ListView1.sortOrder(), before);

    testing_support::writeFile(f + "a.jpg", std::string(2048, 'x'));
    testing_support::writeFile(f + "b.jpg", std::string(921600, 'x'));
    testing_support::writeFile(f + "c.jpg", std::string(1536000, 'x'));
    w.ImTxtDrive.setText(f.substr(0, f.size() - 1));
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& it : w.ListView1.items())
            if (it.text != "empty") out.push_back(it.text);
        return out;
    };
    struct Click {
        int column;
        std::vector<std::string> order;
    } clicks[] = {
        {3, {"b.jpg", "a.jpg", "c.jpg"}},  // 900KB, 2KB, 1,500KB
        {3, {"c.jpg", "a.jpg", "b.jpg"}},
        {1, {"c.jpg", "b.jpg", "a.jpg"}},  // a new column goes on the other way
        {1, {"a.jpg", "b.jpg", "c.jpg"}},
    };
    for (const auto& c : clicks) {
        w.ListView1.clickColumn(c.column);
        EXPECT_EQ(shown(), c.order) << c.column;
    }
}

TEST_F(DrawingTest, DoubleClickAssignsAndMovesTheCursor) {
    makeS05({{"A", 1}, {"A", 2}});
    const std::string png = elsewhere("map.png");
    picture(png, 40, 20, imaging::Format::Png);
    testing_support::writeFile(elsewhere("fake.jpg"), "not a picture");
    // The valuation file in an office's shared data folder: the copy assigned is the group's.
    std::optional<testing_support::SharedDataFolders> shared(std::in_place, std::vector<std::filesystem::path>{work()},
                                                            dir.path() / "program");
    auto& w = openFromMenu("賃貸");
    w.ImTxtDrive.setText(elsewhere(""));
    w.Option1[1].setValue(true);  // "→"
    w.vaSpread1.setActiveCell(5, 1);
    const int item = w.ListView1.findText("map.png");
    ASSERT_GT(item, 0);
    w.ListView1.setSelectedItem(item);
    ui.answerMsgBox("作業フォルダに図面ファイルを複写しても良いですか", forms::vbYes);
    w.ListView1.dblClick();
    EXPECT_EQ(w.vaSpread1.GetText(5, 1), "map.png");
    EXPECT_TRUE(std::filesystem::exists(inFile("map.png")));
    EXPECT_EQ(shared->problems(), "");
    shared.reset();
    EXPECT_EQ(w.vaSpread1.ActiveCol(), 4);
    EXPECT_EQ(w.vaSpread1.ActiveRow(), 2);
    // A text named .jpg is no drawing; No to the copy of a drawing whose name already stands in the
    // work folder assigns the file standing there, as the question says.
    w.ListView1.setSelectedItem(w.ListView1.findText("fake.jpg"));
    ui.answerMsgBox("このファイルは図面ファィルではありません！", forms::vbOK);
    w.ListView1.dblClick();
    EXPECT_EQ(w.vaSpread1.GetText(4, 2), "");
    w.ListView1.setSelectedItem(w.ListView1.findText("map.png"));
    ui.answerMsgBox("作業フォルダに図面ファイルを複写しても良いですか\r\n\r\n［いいえ］を押すと、作業フォルダにある同じ名前の図面が設定されます。",
                    forms::vbNo);
    w.ListView1.dblClick();
    EXPECT_EQ(w.vaSpread1.GetText(4, 2), "map.png");
    // Outside the drawing columns.
    w.vaSpread1.setActiveCell(6, 1);
    ui.answerMsgBox("【位置図】か【地形図】の欄に移動してください", forms::vbOK);
    w.ListView1.dblClick();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingTest, DroppingAPngAssignsItsJpeg) {
    makeT01({{"A", 1}});
    const std::string png = elsewhere("x.png");
    picture(png, 40, 20, imaging::Format::Png);
    // The valuation file in an office's shared data folder: the drawing made of the drop is the group's.
    testing_support::SharedDataFolders shared({work()}, dir.path() / "program");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.CsCmdChange_Click(1);
    ui.answerMsgBox("A-1に指定した図面", forms::vbYes);
    const int beeps = ui.beeps();
    w.Pic[0].dropFiles({png});
    EXPECT_EQ(ui.beeps(), beeps + 1);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "x.jpg");
    EXPECT_EQ(imaging::formatOf(inFile("x.jpg")), imaging::Format::Jpeg);
    EXPECT_TRUE(std::filesystem::exists(inFile("x.png")));
    EXPECT_EQ(w.J_Map1.caption(), "x.jpg");
    EXPECT_EQ(shared.problems(), "");
}

TEST_F(DrawingTest, DropsRefuseWhatIsNoPictureAndAskBeforeReplacing) {
    makeT01({{"A", 1}});
    testing_support::writeFile(elsewhere("t.jpg"), "text");
    picture(inFile("old.jpg"), 10, 10, imaging::Format::Jpeg);
    picture(inFile("same.jpg"), 10, 10, imaging::Format::Jpeg);
    picture(elsewhere("new.jpg"), 30, 30, imaging::Format::Jpeg);
    picture(elsewhere("same.jpg"), 50, 50, imaging::Format::Jpeg);
    addRow("取引事例(一般の標準地)", "A", 1, "old.jpg", "");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    ui.answerMsgBox("は対応できない画像形式です。", forms::vbOK);
    w.Pic[0].dropFiles({elsewhere("t.jpg")});
    // No keeps the old drawing where it is.
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbNo);
    w.Pic[0].dropFiles({elsewhere("new.jpg")});
    EXPECT_TRUE(std::filesystem::exists(inFile("old.jpg")));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old.jpg");
    // A different drawing of the same name in the work folder is replaced only when the user says so.
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbYes);
    ui.answerMsgBox("既に存在しますが上書きしても良いですか", forms::vbNo);
    w.Pic[0].dropFiles({elsewhere("same.jpg")});
    EXPECT_TRUE(std::filesystem::exists(inFile("old.jpg")));
    EXPECT_EQ(imaging::infoOf(inFile("same.jpg"))->width, 10);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old.jpg");
    // Yes moves the old drawing to the trash.
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbYes);
    w.Pic[0].dropFiles({elsewhere("new.jpg")});
    EXPECT_FALSE(std::filesystem::exists(inFile("old.jpg")));
    EXPECT_TRUE(trashed(dir.str(), "old.jpg"));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "new.jpg");
    // The slot's own file assigned again is never trashed.
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbYes);
    w.Pic[0].dropFiles({inFile("new.jpg")});
    EXPECT_TRUE(std::filesystem::exists(inFile("new.jpg")));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "new.jpg");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingTest, LongFileNamesAreRefusedRatherThanCut) {
    makeT01({{"A", 1}});
    const std::string longName = std::string(70, 'n') + ".jpg";
    picture(elsewhere(longName), 10, 10, imaging::Format::Jpeg);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    ui.answerMsgBox("ファイル名が長すぎます", forms::vbOK);
    w.SetPicFile(elsewhere(longName), 1);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
    EXPECT_FALSE(std::filesystem::exists(inFile(longName)));
}

TEST_F(DrawingTest, PreviewShrinksToFitAndNeverEnlarges) {
    struct C {
        double sw, sh, tw, th, f;
    } cases[] = {{2000, 1000, 400, 300, 0.2}, {200, 100, 400, 300, 1}, {100, 100, 0, 50, 0}, {100, 100, 50, 0, 0},
                 {1000, 3000, 400, 300, 0.1}};
    for (const C& c : cases) EXPECT_DOUBLE_EQ(Window::GetBairitu(c.sw, c.sh, c.tw, c.th), c.f) << c.sw << "x" << c.sh;
    makeT01({{"A", 1}});
    picture(inFile("big.bmp"), 2000, 1000, imaging::Format::Bmp);
    picture(inFile("small.png"), 200, 100, imaging::Format::Png);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.Pic[0].setSize(400 * 15, 300 * 15);
    ASSERT_TRUE(w.DrawScaledPicture(0, inFile("big.bmp")));
    EXPECT_EQ(w.drawnSize(0), std::make_pair(400, 200));
    ASSERT_TRUE(w.DrawScaledPicture(0, inFile("small.png")));
    EXPECT_EQ(w.drawnSize(0), std::make_pair(200, 100));
    // An empty list clears the captions and draws nothing.
    w.CsCmdChange_Click(1);
    w.vaSpread1.setMaxRows(0);
    w.Map_Disp(0, 0);
    EXPECT_EQ(w.J_Map1.caption(), "");
    EXPECT_EQ(w.drawnSize(0).first, 0);
}

// The previews of a case's drawings stay in a private folder of the program folder, readable by
// the user alone, and go when the window closes; what a run that died left goes at the next start.
TEST_F(DrawingTest, PreviewsArePrivateAndGoWhenTheWindowCloses) {
    makeT01({{"A", 1}});
    picture(inFile("plan.png"), 200, 100, imaging::Format::Png);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.Pic[0].setSize(400 * 15, 300 * 15);
    ASSERT_TRUE(w.DrawScaledPicture(0, inFile("plan.png")));
    const std::filesystem::path shown = w.Pic[0].imagePath();
    const std::filesystem::path folder = shown.parent_path();
    EXPECT_EQ(folder.parent_path(), dir.path() / "program") << shown;
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(shown).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    w.Unload();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "gone with the window";

    // A run that ended without closing the window left its folder: the next start removes it.
    const pid_t dead = ::fork();
    if (dead == 0) {
        shell::TemporaryFolder left((dir.path() / "program").string(), "drawings");
        testing_support::writeFile(left.file("pic0_1.png"), "x");
        std::_Exit(0);  // no clean-up, as a killed run
    }
    int status = 0;
    ::waitpid(dead, &status, 0);
    std::vector<std::filesystem::path> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "program"))
        if (e.is_directory() && e.path().filename().string().find("drawings") != std::string::npos) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    KELMAR::RemoveStaleTemporaries();
    EXPECT_FALSE(std::filesystem::exists(left[0]));
}

TEST_F(DrawingTest, ATypedFolderIsListedWhenTheTypingEnds) {
    const std::string outside = elsewhere("");
    testing_support::writeFile(outside + "a.jpg", "x");
    testing_support::writeFile(inFile("w.jpg"), "x");
    auto& w = openFromMenu();
    w.ImTxtDrive.setText(work());
    ASSERT_EQ(names(w.ListView1), std::vector<std::string>{"w.jpg"});
    // Typed character by character, its first characters name the test's folder: nothing is listed
    // until Enter, which lists the typed folder.
    const std::string typed = outside.substr(0, outside.size() - 1);
    for (std::size_t n = dir.str().size(); n <= typed.size(); ++n) {
        w.ImTxtDrive.type(typed.substr(0, n));
        EXPECT_EQ(names(w.ListView1), std::vector<std::string>{"w.jpg"}) << typed.substr(0, n);
    }
    w.ImTxtDrive.pressEnter();
    EXPECT_EQ(names(w.ListView1), std::vector<std::string>{"a.jpg"});
    // Leaving the box after typing lists too; the busy panel is gone each time.
    w.ImTxtDrive.focus();
    w.ImTxtDrive.type(work());
    EXPECT_EQ(names(w.ListView1), std::vector<std::string>{"a.jpg"});
    w.Combo2.focus();
    EXPECT_EQ(names(w.ListView1), std::vector<std::string>{"w.jpg"});
    EXPECT_FALSE(w.SSPanel3[0].visible());
    EXPECT_FALSE(w.isRunning());
}

TEST_F(DrawingTest, TheHeaderNamesTheCaseAndItsNumberOnlyWhenItHasOne) {
    struct C {
        const char *name, *number, *header;
    } cases[] = {{"R1", "77", " 事例番号：R1－77"},
                 {"事例", "3", " 事例番号：事例－3"},
                 {"R1", "", " 事例番号：R1"},
                 {"R1", "0", " 事例番号：R1"},
                 {"", "", " 事例番号："}};
    makeS05({{"東京", 12}});
    auto& w = openFromMenu("賃貸");
    w.CsCmdChange_Click(1);
    for (const C& c : cases) {
        w.vaSpread1.SetText(6, 1, c.name);
        w.vaSpread1.SetText(7, 1, c.number);
        w.Map_Disp(0, 1);
        EXPECT_EQ(w.J_Name.caption(), c.header) << c.name << "/" << c.number;
    }
}

TEST_F(DrawingTest, ParentFolderGoesUpOneLevel) {
    auto& w = openFromMenu();
    w.ImTxtDrive.setText(elsewhere(""));
    w.cmdFolderParent.click();
    EXPECT_EQ(w.ImTxtDrive.text(), dir.str());
}

TEST_F(DrawingTest, ATiffIsAssignedFromTheListButNotPreviewed) {
    makeT01({{"A", 1}});
    picture(elsewhere("scan.tif"), 40, 30, imaging::Format::Tiff);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.Combo2.setText("*.TIF,*.TIFF");
    w.ImTxtDrive.setText(elsewhere(""));
    w.vaSpread1.setActiveCell(4, 1);
    w.ListView1.setSelectedItem(w.ListView1.findText("scan.tif"));
    ui.answerMsgBox("作業フォルダに図面ファイルを複写しても良いですか", forms::vbYes);
    w.ListView1.dblClick();
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "scan.tif");
    w.CsCmdChange_Click(1);
    EXPECT_TRUE(w.SSPanel1[0].visible());
    EXPECT_EQ(w.drawnSize(0).first, 0);
}

// A drawing picked in a folder of the user's (~/図面) is shown from the work folder alone: いいえ to
// its copy, or a copy that fails, assigns nothing (the register once kept the bare name and the
// window said 「このファイルは表示できません」), and the question says so; はい assigns it, shown.
TEST_F(DrawingTest, ADrawingLeftInItsFolderIsNotAssignedAndACopiedOneIsShown) {
    makeT01({{"A", 1}});
    const std::string mine = elsewhere("図面");
    std::filesystem::create_directories(mine);
    picture(mine + "/地図1.jpg", 40, 30, imaging::Format::Jpeg);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.ImTxtDrive.setText(mine);
    std::optional<testing_support::ReadOnlyFolder> locked;
    struct Pick {
        const char* what;
        std::function<void()> answers;
        std::string cell;  // what the 位置図 cell holds afterwards
    };
    const std::vector<Pick> picks = {
        {"いいえ to the copy",
         [&] { ui.answerMsgBox("［いいえ］を押すと、図面は設定されません。", forms::vbNo); }, ""},
        {"a work folder that cannot be written",
         [&] {
             ui.answerMsgBox("作業フォルダに図面ファイルを複写しても良いですか", forms::vbYes,
                             [&] { locked.emplace(work()); });
             ui.answerMsgBox("を作業フォルダに複写できませんでした。", forms::vbOK, [&] { locked.reset(); });
         },
         ""},
        {"はい", [&] { ui.answerMsgBox("作業フォルダに図面ファイルを複写しても良いですか", forms::vbYes); }, "地図1.jpg"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        w.vaSpread1.setActiveCell(4, 1);
        w.ListView1.setSelectedItem(w.ListView1.findText("地図1.jpg"));
        p.answers();
        w.ListView1.dblClick();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(w.vaSpread1.GetText(4, 1), p.cell);
        EXPECT_EQ(std::filesystem::exists(inFile("地図1.jpg")), !p.cell.empty());
    }
    w.vaSpread1.setActiveCell(4, 1);
    w.CsCmdChange_Click(1);
    EXPECT_FALSE(w.SSPanel1[0].visible());
    EXPECT_GT(w.drawnSize(0).first, 0);
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "地図1.jpg");
    EXPECT_EQ(testing_support::readFile(mine + "/地図1.jpg"), testing_support::readFile(inFile("地図1.jpg")));
}

// A drawing copied into the work folder over one of its name (dropped on the slot it is assigned
// to, or chosen in the list and agreed to replace another): the drawing there takes the new one
// whole and read back and goes to the trash only then, or stays byte for byte and assigned,
// whichever step of the copy fails; the failure is said.
TEST_F(DrawingTest, ADrawingCopiedOverOneOfItsNameStandsWholeOrLeavesItAsItWas) {
    makeT01({{"A", 1}});
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.ImTxtDrive.setText(elsewhere(""));
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped on the slot of the drawing it replaces" : "chosen in the list over another of its name");
        std::string oldBytes, newBytes;
        std::vector<std::string> prompts;
        auto lay = [&] {
            std::filesystem::remove_all(dir.file("trash-home/Trash"));
            picture(inFile("same.jpg"), 10, 10, imaging::Format::Jpeg);
            picture(elsewhere("same.jpg"), 50, 50, imaging::Format::Jpeg);
            oldBytes = testing_support::readFile(inFile("same.jpg"));
            newBytes = testing_support::readFile(elsewhere("same.jpg"));
            w.vaSpread1.SetText(4, 1, drop ? "same.jpg" : "");
        };
        auto run = [&] {
            auto boxes = testing_support::RuleBoxes::install({{"ごみ箱", forms::vbYes}, {"複写しても良いですか", forms::vbYes},
                                                              {"上書きしても良いですか", forms::vbYes}, {"よろしいですか", forms::vbYes}});
            if (drop) {
                w.vaSpread1.setActiveCell(4, 1);
                w.Pic[0].dropFiles({elsewhere("same.jpg")});
            } else {
                w.ImTxtDrive.setText(dir.str());
                w.ImTxtDrive.setText(elsewhere(""));
                w.vaSpread1.setActiveCell(4, 1);
                w.ListView1.setSelectedItem(w.ListView1.findText("same.jpg"));
                w.ListView1.dblClick();
            }
            boxes->uninstall();
            prompts = boxes->prompts;
        };
        auto state = [&] {
            shell::recoverReplacements(work());  // the next start
            const std::string now = testing_support::readFile(inFile("same.jpg"));
            const bool failureSaid = !prompts.empty() && prompts.back().find("複写できませんでした") != std::string::npos;
            std::string hidden;
            for (const auto& e : std::filesystem::directory_iterator(work()))
                if (e.path().filename().string()[0] == '.') hidden += " " + e.path().filename().string();
            const std::string cell = w.vaSpread1.GetText(4, 1);
            if (now == oldBytes)
                return std::string("old") + (trashed(dir.str(), "same.jpg") ? ", trashed" : "") + (failureSaid ? ", said" : "") +
                       (drop == (cell == "same.jpg") ? "" : ", cell " + cell) + hidden;
            if (now == newBytes)
                return std::string("new") + (trashed(dir.str(), "same.jpg") ? ", old in the trash" : "") +
                       (cell == "same.jpg" ? "" : ", cell " + cell) + hidden;
            return "mixed" + hidden;
        };
        const auto refused = testing_support::RefuseEachStep(lay, run, state, "old, said", "new, old in the trash",
                                                             [&](const std::string& p) { return p.rfind(work() + "/", 0) == 0; });
        EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
        EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
        lay();
        run();
        EXPECT_EQ(state(), "new, old in the trash");
    }
}

// A folder of the drawing's name in the work folder: dropped on its slot or chosen in the list,
// the drawing is said to meet a folder, in words and before any question; nothing is assigned,
// copied or moved.
TEST_F(DrawingTest, AFolderOfTheDrawingsNameInTheWorkFolderIsSaidBeforeAnyQuestion) {
    makeT01({{"A", 1}});
    picture(elsewhere("same.jpg"), 50, 50, imaging::Format::Jpeg);
    std::filesystem::create_directories(inFile("same.jpg"));
    testing_support::writeFile(inFile("same.jpg") + "/inside.txt", "kept");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped on the slot" : "chosen in the list");
        auto boxes = testing_support::RuleBoxes::install({{"", forms::vbYes}});
        offerDrawing(w, elsewhere("same.jpg"), drop);
        boxes->uninstall();
        ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
        EXPECT_NE(boxes->prompts[0].find("ファイルではなくフォルダがあります"), std::string::npos) << boxes->prompts[0];
        EXPECT_NE(boxes->prompts[0].find(inFile("same.jpg")), std::string::npos) << boxes->prompts[0];
        EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
        EXPECT_EQ(testing_support::readFile(inFile("same.jpg") + "/inside.txt"), "kept");
        EXPECT_FALSE(trashed(dir.str(), "same.jpg"));
    }
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "");
}

// A case, the picture offered ("same.jpg") and another member's picture, both outside the work folder.
class AtTheDrawingsName : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        makeT01({{"A", 1}});
        picture(elsewhere("same.jpg"), 50, 50, imaging::Format::Jpeg);
        picture(elsewhere("theirs.jpg"), 20, 20, imaging::Format::Jpeg);
        theirs = testing_support::readFile(elsewhere("theirs.jpg"));
    }
    // Nothing assigned, stored, written through or trashed.
    void expectUntouched(Window& w) {
        EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
        EXPECT_EQ(testing_support::readFile(elsewhere("theirs.jpg")), theirs);
        EXPECT_FALSE(trashed(dir.str(), "same.jpg"));
        EXPECT_FALSE(trashed(dir.str(), "theirs.jpg"));
    }
    std::string theirs;
};

// What else may stand at the drawing's name in the work folder, put there by another member: a
// link (to nothing, to a picture or a folder outside) or a named pipe is no drawing file. Whatever
// the user answers, it is said in words before any question, nothing is assigned, and nothing it
// leads to is written, moved or read (a pipe read would never end).
TEST_F(AtTheDrawingsName, WhatIsNoDrawingFileIsSaidBeforeAnyQuestion) {
    namespace fs = std::filesystem;
    fs::create_directories(elsewhere("folder"));
    struct Odd {
        const char* what;
        std::function<void(const std::string& at)> make;
        const char* said;
        const char* at;  // the name the words give
    };
    const std::vector<Odd> odds = {
        {"a link to nothing", [&](const std::string& at) { fs::create_symlink(elsewhere("gone.jpg"), at); }, "リンク", "same.jpg"},
        {"a link to a picture outside", [&](const std::string& at) { fs::create_symlink(elsewhere("theirs.jpg"), at); }, "リンク",
         "same.jpg"},
        {"a link to the very picture chosen", [&](const std::string& at) { fs::create_symlink(elsewhere("same.jpg"), at); }, "リンク",
         "same.jpg"},
        {"a link to a folder outside", [&](const std::string& at) { fs::create_symlink(elsewhere("folder"), at); }, "リンク",
         "same.jpg"},
        {"a named pipe", [&](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "名前付きパイプ", "same.jpg"},
        {"a folder spelt in capitals", [&](const std::string&) { fs::create_directories(inFile("SAME.JPG")); }, "フォルダ",
         "SAME.JPG"},
    };
    auto& w = openFromMenu("取引事例(一般の標準地)");
    for (const Odd& odd : odds) {
        odd.make(inFile("same.jpg"));
        for (const int answer : {forms::vbYes, forms::vbNo})
            for (const bool drop : {true, false}) {
                SCOPED_TRACE(std::string(odd.what) + (drop ? ", dropped on the slot" : ", chosen in the list") +
                             (answer == forms::vbYes ? ", はい" : ", いいえ"));
                auto boxes = testing_support::RuleBoxes::install({{"か", answer}});
                offerDrawing(w, elsewhere("same.jpg"), drop);
                boxes->uninstall();
                ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
                const std::string& said = boxes->prompts[0];
                EXPECT_NE(said.find(odd.said), std::string::npos) << said;
                EXPECT_NE(said.find("「" + inFile(odd.at) + "」"), std::string::npos) << said;
                EXPECT_NE(said.find("もう一度"), std::string::npos) << said;
                expectUntouched(w);
                EXPECT_FALSE(fs::exists(elsewhere("gone.jpg")));
                EXPECT_TRUE(fs::is_empty(elsewhere("folder")));
            }
        std::error_code ec;
        fs::remove(inFile("same.jpg"), ec);
        fs::remove(inFile("SAME.JPG"), ec);
    }
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "");
}

// A folder or a pipe dropped on a slot is said to be what it is, not a missing file or a picture
// of a wrong format, and reading a pipe never waits for a writer.
TEST_F(DrawingTest, AFolderOrAPipeDroppedOnASlotIsSaidForWhatItIs) {
    namespace fs = std::filesystem;
    makeT01({{"A", 1}});
    fs::create_directories(elsewhere("drawings.jpg"));
    ASSERT_EQ(::mkfifo(elsewhere("pipe.jpg").c_str(), 0644), 0);
    auto& w = openFromMenu("取引事例(一般の標準地)");
    const std::vector<std::pair<std::string, std::string>> drops = {{"drawings.jpg", "フォルダ"}, {"pipe.jpg", "名前付きパイプ"}};
    for (const auto& [name, said] : drops) {
        SCOPED_TRACE(name);
        auto boxes = testing_support::RuleBoxes::install({{"か", forms::vbYes}});
        w.vaSpread1.setActiveCell(4, 1);
        w.Pic[0].dropFiles({elsewhere(name)});
        boxes->uninstall();
        ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
        EXPECT_NE(boxes->prompts[0].find(said), std::string::npos) << boxes->prompts[0];
        EXPECT_EQ(boxes->prompts[0].find("存在しませんでした"), std::string::npos) << boxes->prompts[0];
        EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
        EXPECT_FALSE(fs::exists(inFile(name)));
    }
    // Chosen in the list, the pipe is no drawing file either, and is not waited on.
    auto boxes = testing_support::RuleBoxes::install({{"か", forms::vbYes}});
    offerDrawing(w, elsewhere("pipe.jpg"), /*drop=*/false);
    boxes->uninstall();
    ASSERT_EQ(boxes->prompts.size(), 1u) << ::testing::PrintToString(boxes->prompts);
    EXPECT_NE(boxes->prompts[0].find("図面ファィルではありません"), std::string::npos) << boxes->prompts[0];
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "");
}

// Another member makes a folder, a link or a pipe of the drawing's name while the user reads the
// question: the copy is refused, said for what stands there with what to do, and nothing is
// assigned, written through it or moved to the trash.
TEST_F(AtTheDrawingsName, WhatAnotherMemberPutsThereDuringTheQuestionIsSaid) {
    namespace fs = std::filesystem;
    struct Put {
        const char* what;
        std::function<void(const std::string& at)> make;
        const char* said;
    };
    const std::vector<Put> puts = {
        {"a folder", [](const std::string& at) { fs::create_directories(at); }, "フォルダがあります"},
        {"a link to a picture outside", [&](const std::string& at) { fs::create_symlink(elsewhere("theirs.jpg"), at); }, "リンク"},
        {"a named pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, "名前付きパイプ"},
    };
    struct Meanwhile : forms::MessageBoxBackend {
        std::function<void()> act;
        std::vector<std::string> prompts;
        int show(const forms::MessageBoxRequest& r) override {
            prompts.push_back(r.prompt);
            if (r.prompt.find("か") == std::string::npos) return forms::vbOK;
            if (act) std::exchange(act, nullptr)();
            return forms::vbYes;
        }
    };
    auto& w = openFromMenu("取引事例(一般の標準地)");
    for (const Put& put : puts)
        for (const bool drop : {true, false}) {
            SCOPED_TRACE(std::string(put.what) + (drop ? ", dropped on the slot" : ", chosen in the list"));
            auto boxes = std::make_shared<Meanwhile>();
            boxes->act = [&] { put.make(inFile("same.jpg")); };
            auto previous = forms::setMessageBoxBackend(boxes);
            offerDrawing(w, elsewhere("same.jpg"), drop);
            forms::setMessageBoxBackend(std::move(previous));
            ASSERT_FALSE(boxes->prompts.empty());
            for (const std::string& p : boxes->prompts) EXPECT_EQ(p.find("上書き"), std::string::npos) << p;
            const std::string& said = boxes->prompts.back();
            EXPECT_NE(said.find(put.said), std::string::npos) << said;
            EXPECT_NE(said.find("「" + inFile("same.jpg") + "」"), std::string::npos) << said;
            EXPECT_NE(said.find("もう一度"), std::string::npos) << said;
            expectUntouched(w);
            std::error_code ec;
            fs::remove(inFile("same.jpg"), ec);
        }
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "");
}

// A drawing of the same name another member adds while the user reads the question is replaced
// only when the user says so; declined, it stays as it is and nothing is assigned.
TEST_F(AtTheDrawingsName, ADrawingAnotherMemberAddsDuringTheQuestionIsReplacedOnlyWhenSaidSo) {
    namespace fs = std::filesystem;
    auto& w = openFromMenu("取引事例(一般の標準地)");
    auto boxes = testing_support::RuleBoxes::install({{"上書き", forms::vbNo}, {"か", forms::vbYes}});
    struct AddsMeanwhile : forms::MessageBoxBackend {
        std::shared_ptr<testing_support::RuleBoxes> rules;
        std::function<void()> act;
        int show(const forms::MessageBoxRequest& r) override {
            if (act) std::exchange(act, nullptr)();
            return rules->show(r);
        }
    };
    auto meanwhile = std::make_shared<AddsMeanwhile>();
    meanwhile->rules = boxes;
    meanwhile->act = [&] { fs::copy_file(elsewhere("theirs.jpg"), inFile("same.jpg")); };
    auto previous = forms::setMessageBoxBackend(meanwhile);
    offerDrawing(w, elsewhere("same.jpg"), /*drop=*/false);
    forms::setMessageBoxBackend(std::move(previous));
    ASSERT_EQ(boxes->prompts.size(), 2u) << ::testing::PrintToString(boxes->prompts);
    EXPECT_NE(boxes->prompts[1].find("上書き"), std::string::npos) << boxes->prompts[1];
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
    EXPECT_EQ(testing_support::readFile(inFile("same.jpg")), theirs);
    EXPECT_FALSE(trashed(dir.str(), "same.jpg"));
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "");
}
