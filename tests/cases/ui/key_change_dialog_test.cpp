// The number replacement dialog on screen: opened from the rental card (case numbers shown) and the
// general card; the prefix, case-number and renumber aids, the sort kept in QvSystem.ini, the
// adopted-case list and the public-format numbers read from a password archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development_cases.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/Qv_SO_S05.h"
#include "core/base/settings.h"
#include "core/db/archive_password.h"
#include "core/filter/FrmSort.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "store/page_databases.h"
#include "support/disk_full.h"

namespace fs = std::filesystem;

namespace {

using D = KAN_JireiKeyChange;

class RentalKeyDialog : public CardFileTest<cases::ui::Qv_SO_S05> {
protected:
    void SetUp() override {
        CardFileTest::SetUp();
        path = inFile("SO_S05.MDB");
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番, 評価員) VALUES "
                   "('R', 1, 'R', 'A町1', ''), ('R', 2, '', 'B町2', ''), ('Q', 1, '甲', 'C町3', '他人')");
        db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('R', 1, 1, 4, 1), ('Q', 1, 1, 4, 8)");
        card->Disp(nullptr, nullptr, 0);
    }
    // Opens the dialog from the card's tool bar; `body` runs in it, then it is closed.
    void withDialog(const std::function<void(D&)>& body) {
        ui.answerMsgBox("規定評価員で呼び出しました！", forms::vbOK);
        ui.onModal("KAN_JireiKeyChange", [&](forms::Form& f) {
            auto& d = static_cast<D&>(f);
            body(d);
            d.Command1[1].click();
        });
        card->SSActiveToolBars1.run("ID_管理・事例番号置換");
        EXPECT_TRUE(ui.pending().empty());
    }
    std::string path;
};

TEST_F(RentalKeyDialog, TheRentalKindShowsCaseNumbersAndConvertsThem) {
    ASSERT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_管理・事例番号置換"));
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        EXPECT_EQ(d.caption(), "収益事例マスタ（賃貸）管理・事例番号置換");
        EXPECT_TRUE(d.JireiNoVisible());
        EXPECT_FALSE(g.colHidden(D::kCaseName));
        EXPECT_FALSE(d.CSCmdBtn2[3].visible());
        EXPECT_FALSE(d.Command1[13].visible());
        // The default appraiser (none set) lists the cases without one.
        ASSERT_EQ(g.MaxRows(), 2);
        EXPECT_EQ(g.GetText(D::kCaseName, 1), "R");
        EXPECT_EQ(g.GetText(D::kCaseNumber, 1), "1");
        EXPECT_EQ(g.GetText(D::kPlace, 2), "B町2");
        d.CSCmdBtn2[1].click();
        ASSERT_EQ(g.MaxRows(), 3);

        // 追加: the boxes and the prefix checked in that order; then every row changes and is ticked.
        struct Prefix {
            bool key, number;
            const char* text;
            const char* message;
        };
        for (const Prefix& p : std::vector<Prefix>{{false, false, "新", "□管理番号,□事例番号を選択してください。"},
                                                  {true, false, "", "追加する文字を入力してください"}}) {
            d.Check1[0].setValue(p.key);
            d.Check1[1].setValue(p.number);
            d.ImText1[5].setText(p.text);
            ui.answerMsgBox(p.message, forms::vbOK);
            d.Command1[5].click();
            EXPECT_NE(g.GetText(D::kMark, 1), "1");
        }
        d.Check1[1].setValue(1);
        d.ImText1[5].setText("新");
        ui.answerMsgBox("管理番号　事例番号　の頭に「新」を追加しても良いですか？", forms::vbYes);
        d.Command1[5].click();
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.GetText(D::kMark, r), "1") << r;
        EXPECT_EQ(g.GetText(D::kNewName, 1), "新Q");
        EXPECT_EQ(g.GetText(D::kNewCaseName, 1), "新甲");

        // 事例番号→管理番号: a row whose case number is empty, or already its key, is unticked.
        ui.answerMsgBox("「管理番号番号」に", forms::vbYes);
        d.Command1[12].click();
        EXPECT_EQ(g.GetText(D::kNewName, 1), "甲");
        EXPECT_EQ(g.GetText(D::kNewNumber, 1), "8");
        EXPECT_EQ(g.GetText(D::kMark, 2), "0");  // R-1: case number R 1 is its key
        EXPECT_EQ(g.GetText(D::kMark, 3), "0");  // R-2: no case number
        g.SetText(D::kMark, 2, "1");  // R-1 goes on with its prefixed values

        // The option unticked: the warning first (No stops), then the conversion.
        d.Check1[3].setValue(0);
        ui.answerMsgBox("紐切れが起きます", forms::vbNo);
        d.Command1[0].click();
        d.Check1[3].setValue(1);
        ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
        ui.answerMsgBox("2件変換しました。", forms::vbOK);
        d.Command1[0].click();
        ASSERT_EQ(g.MaxRows(), 3);
        int found = 0;
        for (int r = 1; r <= 3; ++r) found += g.GetText(D::kName, r) == "甲" && g.GetText(D::kNumber, r) == "8";
        EXPECT_EQ(found, 1);
    });
    auto db = dao::Database::open(path);
    EXPECT_EQ(db.openRecordset("SELECT 事例番号 FROM 賃貸事例１ WHERE 管理１ = '甲' AND 管理２ = 8")[0].toText(), "新甲");
    EXPECT_EQ(db.openRecordset("SELECT 値 FROM 賃貸事例２ WHERE 管理１ = '新R' AND 頁番号 = 1 AND 値番号 = 4")[0].toDouble(), 1);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 賃貸事例１ WHERE 管理１ = 'R' AND 管理２ = 2")[0].toLong(), 1);
}

// 自動的に番号を振りなおす over a block of one change column, and the sort kept between openings.
TEST_F(RentalKeyDialog, RenumberingAndTheSavedSort) {
    const std::string ini = core::folders().ProgramFolder + "/QvSystem.ini";
    QvGlobal::WriteIni("Sort(KAN_JireiKeyChange)", "項目1", ini, "所在及び地番");
    QvGlobal::WriteIni("Sort(KAN_JireiKeyChange)", "ソート順1", ini, "降順");
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        d.CSCmdBtn2[1].click();
        ASSERT_EQ(g.MaxRows(), 3);
        struct Case {
            const char* first;
            int rows;
            const char* prompt;
            std::vector<std::string> below;
        };
        for (const Case& c : std::vector<Case>{{"0", 3, "「」から", {"1", "2"}},
                                               {"999998", 3, "「999998」から", {"999999", "keep"}},
                                               {"5", 1, "「5」から", {}}}) {
            for (int r = 1; r <= 3; ++r) g.SetText(D::kNewNumber, r, r == 1 ? c.first : "keep");
            g.setSelection(D::kNewNumber, 1, D::kNewNumber, c.rows);
            ui.answerPopup("Menu01_01(1)");
            ui.answerMsgBox(c.prompt, forms::vbOK);
            g.rightClickCell(D::kNewNumber, 1);
            EXPECT_EQ(g.GetText(D::kNewNumber, 1), c.first);
            for (std::size_t i = 0; i < c.below.size(); ++i) EXPECT_EQ(g.GetText(D::kNewNumber, 2 + static_cast<int>(i)), c.below[i]);
            EXPECT_NE(g.GetText(D::kMark, 2), "1");  // renumbering ticks nothing
        }
        g.setSelection(D::kNewName, 1, D::kNewNumber, 2);
        ui.answerPopup("Menu01_01(1)");
        ui.answerMsgBox("複数の列を選択できません!", forms::vbOK);
        g.rightClickCell(D::kNewNumber, 1);

        // The saved key (location, descending) is offered; OK sorts and writes it back.
        ui.onModal("FrmSort", [](forms::Form& f) {
            auto& s = static_cast<core::FrmSort&>(f);
            EXPECT_EQ(s.SortKomokuCnt(), 1);
            s.CmdOK.click();
        });
        d.Command1[11].click();
        EXPECT_EQ(g.GetText(D::kPlace, 1), "C町3");
        EXPECT_EQ(g.GetText(D::kPlace, 3), "A町1");
    });
    EXPECT_EQ(QvGlobal::ReadIni("Sort(KAN_JireiKeyChange)", "項目1", ini), "所在及び地番");
    EXPECT_EQ(QvGlobal::ReadIni("Sort(KAN_JireiKeyChange)", "ソート順1", ini), "降順");
}

class GeneralKeyDialog : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Sou_jirei::CreateT01Database(inFile("SO_T01.MDB"));
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (const auto& [n, no, cn, cno] : std::vector<std::tuple<std::string, double, std::string, double>>{
                 {"A", 1, "収", 1}, {"A", 2, "収", 2}, {"A", 3, "収", 2}, {"K", 9, "収", 3}})
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, ?, ?)", {n, no, cn, cno});
        card->Disp(nullptr);
    }
    void withDialog(const std::function<void(D&)>& body) {
        ui.answerMsgBox("規定評価員で呼び出しました！", forms::vbOK);
        ui.onModal("KAN_JireiKeyChange", [&](forms::Form& f) {
            body(static_cast<D&>(f));
            static_cast<D&>(f).Command1[1].click();
        });
        card->SSActiveToolBars1.run("ID_管理・事例番号置換");
        EXPECT_TRUE(ui.pending().empty());
    }
    // A public-format archive written with our own writer and the archive password.
    std::string archive(const std::vector<std::tuple<std::string, double, std::string, double>>& records) {
        const std::string text = dir.file("PTF.TXT");
        exchange::clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        EXPECT_TRUE(rec.FileWriteOpenText(text, true));
        for (const auto& [c1, c2, t1, t2] : records) {
            rec.ClearData();
            rec.setCOLDATA("[収集用事例番号][収集用事例番号1]", c1);
            rec.setCOLDATA("[収集用事例番号][収集用事例番号2]", c2);
            rec.setCOLDATA("[取引事例番号][取引事例番号1]", t1);
            rec.setCOLDATA("[取引事例番号][取引事例番号2]", t2);
            EXPECT_EQ(rec.FileWrite_JireiH23(true), 0) << rec.lastWriteProblem();
        }
        EXPECT_TRUE(rec.FileCloseText());
        const std::string out = dir.file("20250401_SOUZOKU_ZOKUSEI_2025.ptf");
        archives::createZip(out, {{text, "PTF.TXT"}}, KELMAR::ArchivePassword());
        return out;
    }
};

TEST_F(GeneralKeyDialog, PublicFormatNumbersAreProposedForTheFirstMatchingRow) {
    const std::string ptf = archive({{"収", 1, "T", 10},
                                     {"収", 2, "T", 20},
                                     {"収", 2, "T", 21},   // the later record wins, both count
                                     {"収", 3, "K", 9},    // already the key: nothing
                                     {"収", 99, "X", 1}}); // no row
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        EXPECT_TRUE(d.Command1[13].visible());
        EXPECT_TRUE(d.CSCmdBtn2[3].visible());
        EXPECT_FALSE(d.JireiNoVisible());
        ASSERT_EQ(g.MaxRows(), 4);
        ui.answerFileDialog(ptf);
        ui.answerMsgBox("3件のデータを取得しました。", forms::vbOK);
        d.Command1[13].click();
        EXPECT_EQ(g.GetText(D::kNewName, 1), "T");
        EXPECT_EQ(g.GetText(D::kNewNumber, 1), "10");
        EXPECT_EQ(g.GetText(D::kNewNumber, 2), "21");
        EXPECT_EQ(g.GetText(D::kNewName, 3), "");  // the same case number lower down
        EXPECT_NE(g.GetText(D::kMark, 4), "1");
        EXPECT_EQ(g.GetText(D::kMark, 2), "1");
        // An archive with nothing new to propose.
        ui.answerMsgBox("管理番号が異なるデータはありませんでした。", forms::vbOK);
        d.LoadPublicFormatNumbers(archive({{"収", 3, "K", 9}}));
    });
    // The work folder is emptied when the dialog closes.
    EXPECT_FALSE(fs::exists(D::WorkFolder()) && !fs::is_empty(D::WorkFolder()));
}

// Three ticked rows of which one has a new number: the count is of the one that changed, and the
// two left as they were are said as such. A row given its own number again changes nothing either.
TEST_F(GeneralKeyDialog, TheCountIsOfTheRowsThatChanged) {
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        ASSERT_EQ(g.MaxRows(), 4);
        for (int r = 1; r <= 3; ++r) g.SetText(D::kMark, r, "1");
        g.SetText(D::kNewName, 1, "A");
        g.SetText(D::kNewNumber, 1, "11");
        g.SetText(D::kNewName, 3, "A");  // its own key again
        g.SetText(D::kNewNumber, 3, "3");
        ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
        ui.answerMsgBox("1件変換しました。", forms::vbOK);
        d.Command1[0].click();
        EXPECT_EQ(ui.lastMessage(), "1件変換しました。\r\n（印の付いた行のうち2件は、変更する番号が今の番号と同じか事例がないため、そのままにしました。）");
        EXPECT_EQ(ui.messages().back().style & 0xF0, forms::vbInformation);
    });
    auto db = dao::Database::open(inFile("SO_T01.MDB"));
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = 11")[0].toLong(), 1);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 IN (2, 3)")[0].toLong(), 2);
}

// The list shows each case's numbers as the card keeps them: whole numbers as they are, of any
// size or sign, a fraction rounded as whole numbers are written (halves away from zero).
TEST_F(GeneralKeyDialog, TheListShowsTheNumbersAsStored) {
    const struct {
        double number, caseNumber;
        const char* shownNumber;
        const char* shownCaseNumber;
    } cases[] = {
        {0, 0, "0", "0"},
        {-3, -40, "-3", "-40"},
        {123456789012, 999999999999999, "123456789012", "999999999999999"},
        {2.5, 3.5, "3", "4"},
        {1e16, 7, "10000000000000000", "7"},
    };
    {
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (const auto& c : cases)
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES ('数', ?, '収', ?)",
                       {c.number, c.caseNumber});
    }
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        d.ImText1[0].setText("数");
        d.CSCmdBtn2[0].click();
        ASSERT_EQ(g.MaxRows(), static_cast<int>(std::size(cases)));
        for (const auto& c : cases) {
            int row = 0;
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (g.GetText(D::kNumber, r) == c.shownNumber) row = r;
            ASSERT_GT(row, 0) << c.shownNumber;
            EXPECT_EQ(g.GetText(D::kName, row), "数");
            EXPECT_EQ(g.GetText(D::kCaseNumber, row), c.shownCaseNumber) << c.shownNumber;
            EXPECT_EQ(g.GetText(D::kCaseName, row), "収");
        }
    });
}

TEST_F(GeneralKeyDialog, AdoptedCasesAreListedFromTheReportPages) {
    {
        auto reg = SOU_SOUZO::CreateSO02Database(inFile("SO_02.MDB"));
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (1, '0001', 1)");
        auto page = SOU_SOUZO::CreatePageDatabase("SO_03", inFile("SO_03.MDB"));
        page.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('0001')");
        page.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('0001', 1, 1, 'A'), ('0001', 1, 4, 'gone')");
        page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('0001', 1, 1, 2), ('0001', 1, 13, 1)");
    }
    withDialog([&](D& d) {
        auto& g = d.vaSpread1[0];
        d.CSCmdBtn2[3].click();
        ASSERT_EQ(g.MaxRows(), 1);  // the key no case holds is passed over
        EXPECT_EQ(g.GetText(D::kName, 1), "A");
        EXPECT_EQ(g.GetText(D::kNumber, 1), "2");
        // A name no case has: the beep and the message.
        d.ImText1[0].setText("無い");
        ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
        d.CSCmdBtn2[0].click();
        EXPECT_EQ(g.MaxRows(), 0);
        EXPECT_GE(ui.beeps(), 1);
    });
}

}  // namespace

namespace {

// The development master opened for the large-factory series lists only that series' cases that
// have their case-number row, and converts them with their case numbers.
class DevelopmentKeyDialog : public CardFileTest<Qv_SO_Z01> {
protected:
    void TearDown() override {
        if (card && card->isLoaded()) card->Unload();
        CardFileTest<Qv_SO_Z01>::TearDown();
    }
};

TEST_F(DevelopmentKeyDialog, TheSeriesAndTheCaseNumberRowDecideTheList) {
    const std::string path = inFile("Qv_SO_Z01.MDB");
    Sou_jirei::CreateZouseiDatabase("SO_Z01", 0, path);
    {
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 造成１ (管理１, 管理２, 一般大規模区分, 事例番号, 評価員) VALUES "
                   "('大', 1, 1, 'Z1', ''), ('大', 2, 1, 'Z2', ''), ('一', 1, 0, 'Z3', '')");
        db.execute("INSERT INTO 造成２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('大', 1, 1, 4, 11), ('一', 1, 1, 4, 13)");
    }
    card->Disp(nullptr, 1);
    ASSERT_TRUE(card->SSActiveToolBars1.toolEnabled("ID_管理・事例番号置換"));
    ui.answerMsgBox("規定評価員で呼び出しました！", forms::vbOK);
    ui.onModal("KAN_JireiKeyChange", [&](forms::Form& f) {
        auto& d = static_cast<D&>(f);
        auto& g = d.vaSpread1[0];
        EXPECT_EQ(d.caption(), "造成事例マスタ管理・事例番号置換");
        ASSERT_EQ(g.MaxRows(), 1);  // 大-2 has no case-number row; 一-1 is the general series
        EXPECT_EQ(g.GetText(D::kCaseName, 1), "Z1");
        EXPECT_EQ(g.GetText(D::kCaseNumber, 1), "11");
        g.SetText(D::kNewName, 1, "大'改");
        g.SetText(D::kNewNumber, 1, "5");
        g.SetText(D::kNewCaseName, 1, "Z9");
        g.SetText(D::kNewCaseNumber, 1, "19");
        d.MarkChangedRow(1);
        ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
        ui.answerMsgBox("1件変換しました。", forms::vbOK);
        d.Command1[0].click();
        d.Command1[1].click();
    });
    card->SSActiveToolBars1.run("ID_管理・事例番号置換");
    EXPECT_TRUE(ui.pending().empty());
    auto db = dao::Database::open(path);
    EXPECT_EQ(db.openRecordset("SELECT 事例番号 FROM 造成１ WHERE 管理１ = ? AND 管理２ = 5", {std::string("大'改")})[0].toText(), "Z9");
    EXPECT_EQ(db.openRecordset("SELECT 値 FROM 造成２ WHERE 管理１ = ? AND 頁番号 = 1 AND 値番号 = 4", {std::string("大'改")})[0].toDouble(), 19);
}

}  // namespace

// On a disk that fills up the replacement changes no file and says why: its private copies cannot
// be made (here a file-size limit below the case file's size).
TEST_F(RentalKeyDialog, AFullDiskChangesNoFileAndSaysWhy) {
    auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(fileFolder()))
            if (e.is_regular_file()) out[e.path().filename().string()] = testing_support::readFile(e.path());
        return out;
    };
    auto convert = [&](const std::string& end) {
        withDialog([&](D& d) {
            auto& g = d.vaSpread1[0];
            d.CSCmdBtn2[1].click();
            for (int r = 1; r <= g.MaxRows(); ++r) {
                g.SetText(D::kMark, r, "1");
                g.SetText(D::kNewName, r, "新" + g.GetText(D::kName, r));
                g.SetText(D::kNewNumber, r, g.GetText(D::kNumber, r));
            }
            ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
            ui.answerMsgBox(end, forms::vbOK);
            d.Command1[0].click();
        });
    };
    const auto before = files();
    const std::string refused = "番号を変換できませんでした。どのファイルも変更していません。\r\nディスクの空き容量が不足しています。";
    {
        testing_support::DiskFull limit(static_cast<rlim_t>(fs::file_size(path) / 2));
        convert(refused);
    }
    EXPECT_EQ(files(), before);
}
