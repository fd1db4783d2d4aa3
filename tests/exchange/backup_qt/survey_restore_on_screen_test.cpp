// The survey-sheet restore from the open sheet on the real widgets: the dialog is modal, its
// message box real, and the sheet is activated again by the desktop when the dialog goes. Every
// stored field of the file is compared before and after, the user moving on to the next land and
// closing the sheet afterwards: only the restored lands' rows change, the last of them one whose
// sheet the backup does not hold.
#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/backup_internal.h"
#include "exchange/backup/survey_backup.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/qt/qt_ui.h"
#include "support/folder_state.h"
#include "support/store_dump.h"
#include "support_qt/user.h"
#include "survey/survey_fixture.h"
#include "tables/hjn_text.h"

namespace {

class SurveyRestoreOnScreen : public survey_testing::SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        backup::RegisterBackupDialogs();
        forms::qt::installQtUi();
    }

    // A survey backup "SO_H1.zip": a residential land with its sheet, its position among its values,
    // then one whose sheet was never saved (its record names no land of its own).
    std::string backupOf(const std::string& land, double latitude, double longitude, const std::string& without) {
        T_sisan::TextRecordWriter w;
        w.text("SO2023_1");
        w.number(2);
        w.endRecord();
        for (const std::string& number : {land, without}) {
            const bool sheet = number == land;
            w.number(number == land ? 3 : 4);
            w.text(number);
            for (double v : {1.0, 1.0, 0.0}) w.number(v);
            for (int i = 1; i <= 13; ++i) w.number(i + 0.5);
            for (int i = 1; i <= 10; ++i) w.text("登" + std::to_string(i));
            for (const backup::SurveySegment& seg : backup::surveySheetLayout(1))
                for (int index : seg.indexes) {
                    if (seg.array == 'K') w.text(sheet ? number : "");
                    else if (seg.array == 'T') w.text(sheet ? "戻" + std::to_string(index) : "");
                    else if (!sheet) w.number(0);
                    else if (seg.array == 'C') w.number(1);
                    else w.number(index == 20 ? latitude : index == 21 ? longitude : index);
                }
            w.emptyItem();
            w.endRecord();
        }
        std::filesystem::create_directories(dir.path() / "usb" / "work");
        const std::string text = dir.file("usb/work/SO_H1.TXT");
        EXPECT_TRUE(w.saveCp932(text));
        const std::string zip = dir.file("usb/SO_H1.zip");
        archives::createZip(zip, {{text, "SO_H1.TXT"}}, dao::databasePassword());
        return zip;
    }
};

}  // namespace

TEST_F(SurveyRestoreOnScreen, TheLandOnScreenKeepsEveryValueWhenTheSheetMovesOnAfterARestore) {
    addLand(7, "世田谷-2", 1);
    addLand(9, "世田谷-9", 1);
    addLand(2, "世田谷-5", 1);
    {
        auto& s = openSheet(1);
        for (const auto& [land, seed] : std::vector<std::pair<std::string, int>>{{"世田谷-2", 5}, {"世田谷-9", 6}, {"世田谷-5", 8}}) {
            s.DATA_CLA(0, 0);
            s.ImText1[0].setText(land);
            for (int i : s.spec().storedNumbers) s.ImNumber1[i].setValue(seed * 100 + i);
            s.ImNumber1[20].setValue(35.7 + seed / 1000.0);
            s.ImNumber1[21].setValue(139.7 + seed / 1000.0);
            // As much as each box takes: a text longer than its box is held whole, and said.
            for (int i : s.spec().storedTexts)
                s.ImText1[i].setText(forms::cutToLength(std::to_string(seed) + "-" + std::to_string(i), s.ImText1[i].maxLength(),
                                                        s.ImText1[i].lengthUnit()));
            s.DATA_PUT(land);
        }
        s.Unload();
    }
    const std::string zip = backupOf("世田谷-2", 35.65514, 139.65341, "世田谷-4");
    const auto before = testing_support::dumpStore(folder());
    // The backup handed to the restore keeps its files' names, bytes and times.
    const testing_support::OutsideFiles backup(dir.path() / "usb", {});

    auto& s = openSheet(1);
    on_screen::settle();
    for (int r = 1; r <= s.Spd.MaxRows(); ++r)
        if (s.Spd.GetText(3, r) == "世田谷-9") ASSERT_TRUE(s.SelectListRow(r));
    ASSERT_EQ(s.shownLand(), "世田谷-9");
    on_screen::RealBoxes boxes;
    boxes.answer({"OK"});
    bool driven = false;
    QTimer::singleShot(100, [&] {
        auto* d = dynamic_cast<backup::SO_H_TXTREST_Zip*>(backup::detail::loadedForm("SO_H_TXTREST_Zip"));
        ASSERT_NE(d, nullptr);
        d->ImText1[0].setText(zip);
        d->Disp_Data();
        ASSERT_EQ(d->vaSpread1.MaxRows(), 2);
        d->vaSpread1.SetText(1, 1, "1");
        d->vaSpread1.SetText(1, 2, "1");
        d->CSCmdBtn1[3].click();  // its message box is answered on screen
        driven = true;
        d->CSCmdBtn1[4].click();
    });
    s.SSActiveToolBars1.run("ID_相続税FD復元");
    on_screen::settle();
    ASSERT_TRUE(driven);
    ASSERT_EQ(boxes.prompts, (std::vector<std::string>{"2件データを復元しました。"}));
    EXPECT_EQ(s.shownLand(), "世田谷-4");  // the last land restored, read from the store
    // The user goes on to the next land and closes the sheet: each save stores what it shows.
    s.SSActiveToolBars1.run("ID_次の宅地");
    on_screen::settle();
    s.Unload();
    EXPECT_EQ(backup.changes(), "");

    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(folder()));
    EXPECT_FALSE(changes.empty());
    for (const auto* side : {&changes.removed, &changes.added})
        for (const std::string& line : *side) {
            const bool restored = line.find("\t標準地番号=\"世田谷-2\"") != std::string::npos ||
                                  line.find("\t標準地番号=\"世田谷-4\"") != std::string::npos;
            EXPECT_TRUE(restored) << line << "\n" << testing_support::describe(changes);
        }
}
