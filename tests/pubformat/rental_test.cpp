// Rental cases through the public format: the marked cases of SO_S05.MDB leave as "PCF.TXT" through
// the export wizard and come back into another valuation file through the import wizard - the
// parking fee times twelve and back, 事情 plus and minus 100, era dates to western dates and back
// with the era codes of the card, the note in four columns - and the splitting of a note (GET_BUN).
#include "caselist/ui/KAN_SHUBETU.h"
#include "cases/rental_cases.h"
#include "core/db/work_files.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "exchange/pubformat/ui/rental_reader.h"
#include "exchange/pubformat/ui/rental_writer.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "import_fixture.h"
#include "masters/codes/code_databases.h"

using namespace import_test;
using exchange::pubformat::ui::KAN_WizPub01;

namespace {

// Repeats the whole string rather than one byte, so that a character of several UTF-8 bytes can be
// repeated too. A count of zero or less gives the empty text.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// Fixture with two valuation files: folder() holds the cases that leave, and fileFolder(8) is the
// one they come back into. The folder USB under dir plays the medium the export copies to.
class RentalTest : public ImportTest {
protected:
    // The base set-up runs first because dir and the code folder are used right after it. The code
    // databases and the eras come next, since the cases hold words and era dates that are turned
    // into codes and back.
    void SetUp() override {
        ImportTest::SetUp();
        masters::codes::writeBaseCodeDatabases(core::folders().UnifiedCodeFolder);
        eraMaster();
        fs::create_directories(dir.file("bin"));
        const std::string opener = dir.file("bin/xdg-open");
        // The stream is a temporary, so the script is written and closed by the end of this
        // statement, before its mode is changed. It does nothing and reports success, so a call to
        // xdg-open opens no window.
        std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
        // The execute bit is needed: a PATH search passes over a file that cannot be run and would
        // go on to a real xdg-open.
        fs::permissions(opener, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        // The stub's folder goes in front of the old PATH, so its xdg-open is found first while
        // every other command is still found where it was.
        setenv("PATH", (dir.file("bin") + ":" + oldPath_).c_str(), 1);
        fs::create_directories(dir.file("USB"));
    }
    void TearDown() override {
        // PATH belongs to the whole process, so it is put back before the next test runs. If it
        // was unset at the start, it is left as the fallback /usr/bin:/bin.
        setenv("PATH", oldPath_.c_str(), 1);
        ImportTest::TearDown();
    }

    // One rental case: its 賃貸事例１ fields, 賃貸事例２ and 賃貸事例３ values by (page, value).
    void addRental(const std::string& path, const std::string& name, double no, const std::map<std::string, std::string>& fields,
                   const std::map<std::pair<int, int>, double>& two, const std::map<std::pair<int, int>, double>& three) {
        // The store is made on the first call for a path. Later calls add their case to the same
        // file, which is how one store comes to hold two cases.
        if (!fs::exists(path)) Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        dao::Database db;
        // A failed ASSERT leaves this helper but not the test that called it. The test then goes
        // on with the case missing.
        ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
        // Column names cannot be bound as parameters, so they are joined into the statement while
        // the values are bound. The three lists must grow together: with one field there are three
        // columns, three marks and three values.
        std::string columns = "管理１, 管理２", marks = "?, ?";
        std::vector<dao::Variant> values = {name, no};
        for (const auto& [f, v] : fields) {
            columns += ", " + f;
            marks += ", ?";
            values.emplace_back(v);
        }
        db.execute("INSERT INTO 賃貸事例１ (" + columns + ") VALUES (" + marks + ")", values);
        for (const auto& [key, v] : two)
            db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)", {name, no, key.first, key.second, v});
        for (const auto& [key, v] : three)
            db.execute("INSERT INTO 賃貸事例３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)", {name, no, key.first, key.second, v});
        KELMAR::CloseDatabase(db);
    }
    // Reads one number of a case from 賃貸事例２ or 賃貸事例３, whose rows are told apart by page and value
    // number after the case's name and number. The table name is joined into the statement, so it
    // must be one of the store's own tables.
    double value(const std::string& db, const char* table, const std::string& name, double no, int page, int v) {
        return number(db, (std::string("SELECT 値 FROM ") + table + " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?").c_str(),
                      {name, no, page, v});
    }
    std::string field(const std::string& db, const std::string& f, const std::string& name, double no) {
        return text(db, ("SELECT " + f + " FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?").c_str(), {name, no});
    }

    // `changes`: a part of the question about values that come back otherwise, answered Yes;
    // `over`: an older PCF.TXT on the medium is replaced after the question.
    void exportRentals(int marks, const std::string& changes = {}, bool over = false) {
        // The handler is registered before Disp, because it drives the dialog while it is shown.
        // Control comes back to the caller only after the handler has cancelled the wizard.
        ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
            auto& w = static_cast<KAN_WizPub01&>(f);
            w.SSOption1[3].setValue(true);
            w.CmdNext.click();
            // A wrong row count leaves the handler at once, since ASSERT returns from the lambda
            // only. The clicks after it, with the closing CmdCancel, are then not made.
            ASSERT_EQ(w.vaSpread1.MaxRows(), marks);
            w.CSCmdBtn1[0].click();
            w.CmdNext.click();
            w.ImTxtDrive.setText(dir.file("USB"));
            w.CmdNext.click();
            // The answers are laid down before CmdOK is clicked, because the boxes come up inside
            // that click. The two optional ones are queued only when the caller expects them, as
            // an answer nobody asks for would stay pending.
            if (!changes.empty()) answerChanges(changes);
            ui.answerMsgBox("に賃貸事例を複写しても良いですか？", forms::vbOK);
            if (over) ui.answerMsgBox("既に同名のファイルが存在しています。", forms::vbYes);
            ui.answerMsgBox("賃貸事例のファイル[PCF.TXT]を複写しました！", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            w.CmdOK.click();
            // Nothing pending means that each prepared question was really asked. Without this
            // check a box that no longer appears would go unnoticed.
            EXPECT_TRUE(ui.pending().empty());
            EXPECT_TRUE(fs::exists(folder() + "/PCF.TXT")) << "the file stays until the wizard closes";
            w.CmdCancel.click();
        });
        KAN_WizPub01 wizard;
        wizard.Load();
        wizard.Disp(0);
    }

    std::vector<std::string> pcfLines(const std::string& path) { return splitLines(readAll(path)); }

    std::string oldPath_;
};

// The exported line is checked first by itself, column by column, then the store the import makes
// of it, and last a second export from that store against the first. An error that export and
// import make in opposite directions would cancel out in the store but shows in the first step.
TEST_F(RentalTest, RentalCasesLeaveAsPcfAndComeBackIntoAnotherFile) {
    const std::string a = folder() + "/SO_S05.MDB";
    // 130 characters fill two columns of 60 and leave 10 for the third, so the fourth must stay
    // empty.
    const std::string note = repeated("あ", 130);
    addRental(a, "渋谷", 1,
              {{"事例番号", "R-1"}, {"評価員", "山田太郎"}, {"調査和暦", "令和"}, {"郵便番号", "1500001"}, {"所在地番", "渋谷区神宮前一丁目"},
               {"住居表示", "神宮前1-2-3"}, {"ビルアパート名", "青山ビル"}, {"土地の種別", "住宅地(戸建)"}, {"階層１", "地上"},
               {"階層２", "地上"}, {"方位", "南"}, {"間取り", "1LDK"}, {"賃貸和暦", "平成"}, {"契約用途", "住宅"},
               {"最寄り駅線", "銀座線"}, {"最寄り駅", "表参道"}, {"最寄り駅方位", "北"}, {"事情の有無", "有"}, {"事情の内容", "親族間"},
               {"建築和暦", "昭和"}, {"特記事項", note}, {"ＯＡフロアー", "有"}, {"オートロック", "あり"}, {"事例区分公開", "1"}},
              {{{1, 2}, 13}, {{1, 3}, 103}, {{1, 4}, 77}, {{1, 5}, 1}, {{1, 6}, 6}, {{1, 7}, 10}, {{1, 8}, 3}, {{1, 9}, 3},
               {{1, 10}, 45.5}, {{1, 11}, 30}, {{1, 12}, 4}, {{1, 13}, 0}, {{1, 14}, 24}, {{1, 17}, 150000}, {{1, 18}, 3300}, {{1, 20}, 3500},
               {{1, 25}, -10}, {{1, 30}, 5000}, {{2, 0}, 10}, {{2, 2}, 1200}, {{2, 3}, 60}, {{2, 4}, 3}, {{2, 9}, 300},
               {{3, 0}, 3500}, {{3, 2}, 90}, {{3, 4}, 101}, {{3, 5}, 100}},
              {{{1, 3}, 101}});
    // A case without circumstance: 事情 0 gives 100; an empty era date gives 0.
    addRental(a, "渋谷", 2, {{"土地の種別", "住宅地(戸建)"}, {"特記事項", "abc"}}, {{{1, 2}, 13}, {{1, 3}, 103}}, {});

    // An older export on the medium that others could read. Two wordings the lists lack are named
    // before the file goes out.
    std::ofstream(dir.file("USB/PCF.TXT")) << "older";
    // The older file is readable by others on purpose: the mode check after the export would fail
    // if the new file took over the mode of the one it replaces.
    fs::permissions(dir.file("USB/PCF.TXT"), fs::perms(0644));
    // The expected question has one line per changed box, giving the case, the box, the stored
    // text and the text that will come back. The last argument has the question about the older
    // file answered with Yes.
    exportRentals(2, "渋谷－1：契約用途「住宅」→「その他」\r\n渋谷－1：オートロック「あり」→「無」\r\n渋谷－2：特記事項「abc」→「ａｂｃ」\r\n", true);
    // The cases went out for their owner only.
    EXPECT_EQ(fs::status(dir.file("USB/PCF.TXT")).permissions() & fs::perms::all, fs::perms(0600));
    const auto lines = pcfLines(dir.file("USB/PCF.TXT"));
    ASSERT_EQ(lines.size(), 2u);
    exchange::clsPubFmt2025 rec;
    // The layout must be set before a line is parsed, and the second export further down is read
    // with the same two arguments so that the columns correspond.
    rec.InitClass(1, 3);
    ASSERT_EQ(rec.ParseLine(lines[0]), 0);
    // The store holds the monthly fee 5000, and the column holds a year of it: 5000 x 12 = 60000.
    EXPECT_EQ(rec.COLDATA("[賃貸契約内容][駐車場料金単価]").toDouble(), 60000);
    // The store keeps the difference from 100 and the format the rate itself: 100 + (-10) = 90.
    EXPECT_EQ(rec.COLDATA("[取引の事情][事情補正率]").toDouble(), 90);
    // 平成30 is 1988 + 30 = 2018, the month is 4 and the day is stored as 0, which gives 2018 04 00.
    // A missing day stays 00 and is not filled in.
    EXPECT_EQ(rec.COLDATA("[時点修正率][賃貸時点]").toDouble(), 20180400);
    EXPECT_EQ(rec.COLDATA("[調査年月日]").toDouble(), 20190610);
    EXPECT_EQ(rec.COLDATA("[特記事項][その他特記事項1]").toText(), repeated("あ", 60));
    EXPECT_EQ(rec.COLDATA("[特記事項][その他特記事項2]").toText(), repeated("あ", 60));
    EXPECT_EQ(rec.COLDATA("[特記事項][その他特記事項3]").toText(), repeated("あ", 10));
    EXPECT_EQ(rec.COLDATA("[特記事項][その他特記事項4]").toText(), "");
    // The equipment columns have three outcomes: a word of the list gives its code, a text the
    // list lacks gives 0, and an empty field stays empty. Empty and 0 must not be mixed up,
    // because 0 comes back as a word.
    EXPECT_EQ(rec.COLDATA("[賃貸物件内容][設備ＯＡフロア]").toText(), "1");
    EXPECT_EQ(rec.COLDATA("[賃貸物件内容][設備オートロック]").toText(), "0") << "a text the list lacks";
    EXPECT_EQ(rec.COLDATA("[賃貸物件内容][設備ＥＶ]").toText(), "") << "an empty field";
    EXPECT_EQ(rec.COLDATA("[区分][識別コード]").toText(), "TOVALEN");
    EXPECT_EQ(rec.COLDATA("[市区町村][郡市区町村名]").toText(), "港区");
    // 3500 x 100 / 90 is 3888.89, and x 101 / 100 it is 3927.78. Cutting off the decimals would
    // give 3927.
    EXPECT_EQ(rec.COLDATA("[補正後価格]").toDouble(), 3928) << "3500 x 100/90 x 101/100, half up";
    ASSERT_EQ(rec.ParseLine(lines[1]), 0);
    EXPECT_EQ(rec.COLDATA("[取引の事情][事情補正率]").toDouble(), 100);
    EXPECT_EQ(rec.COLDATA("[時点修正率][賃貸時点]").toDouble(), 0);

    fs::create_directories(dir.file("in"));
    fs::copy_file(dir.file("USB/PCF.TXT"), dir.file("in/X_PCF.TXT"));
    // File 8 is opened before the wizard so that the import writes there; the checks below read
    // the store in that file's folder.
    openFile(8);
    auto& w = wizard(4, dir.file("in/X_PCF.TXT"));
    ASSERT_EQ(w.currentStep(), 2);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
    EXPECT_EQ(w.vaSpread1.GetText(3, 1), "R-1") << "this system's own number";
    EXPECT_EQ(w.vaSpread1.GetText(9, 1), "山田太郎");
    w.CmdNext.click();
    ASSERT_EQ(w.currentStep(), 4) << "the traffic step is passed over";
    ui.answerMsgBox("完了しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(fs::exists(dir.file("in/X_PCF.TXT"))) << "a rental source stays";

    const std::string b = fileFolder(8) + "/SO_S05.MDB";
    // The way back divides by twelve: 60000 / 12 = 5000. The next line takes 100 off again: 90 -
    // 100 = -10.
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 30), 5000);
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 25), -10);
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 3, 2), 90);
    // The era and its year are worked out from the western date: 2018 falls in 平成, and 2018 - 1988
    // = 30. The day 00 comes back as 0.
    EXPECT_EQ(field(b, "賃貸和暦", "渋谷", 1), "平成");
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 11), 30);
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 12), 4);
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 13), 0);
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 1, 1, 17), 4) << "平成's code";
    EXPECT_EQ(field(b, "調査和暦", "渋谷", 1), "令和");
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 5), 1);
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 1, 1, 5), 4) << "the era of 1 April 2019";
    EXPECT_EQ(field(b, "特記事項", "渋谷", 1), note) << "two full lines run on, and no break follows the last";
    EXPECT_EQ(field(b, "特記事項", "渋谷", 2), "ａｂｃ") << "widened on the way out";
    EXPECT_EQ(field(b, "事例番号", "渋谷", 1), "R-1");
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 1, 1, 4), 77);
    EXPECT_EQ(field(b, "所在地番", "渋谷", 1), "渋谷区神宮前一丁目");
    EXPECT_EQ(field(b, "土地の種別", "渋谷", 1), "住宅地(戸建)");
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 1, 1, 12), 63);
    EXPECT_EQ(field(b, "方位", "渋谷", 1), "南");
    EXPECT_EQ(field(b, "ＯＡフロアー", "渋谷", 1), "有");
    EXPECT_EQ(field(b, "オートロック", "渋谷", 1), "無") << "code 0 of CODE_086";
    EXPECT_EQ(field(b, "建築和暦", "渋谷", 1), "昭和");
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 1, 2, 4), 3);
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 1, 1, 3), 101);
    EXPECT_EQ(value(b, "賃貸事例２", "渋谷", 2, 1, 25), 0) << "事情 100 comes back as 0";
    // A date of 0 must give no era at all: the word stays empty and its code is 0.
    EXPECT_EQ(field(b, "賃貸和暦", "渋谷", 2), "");
    EXPECT_EQ(value(b, "賃貸事例３", "渋谷", 2, 1, 17), 0);

    // Delivered again from B: the same lines but for the texts the store keeps otherwise than the
    // lists name them (the equipment flag read back as 無 goes out as its code 0 as before).
    core::openFile().CurrentFileNumber = 8;
    auto& form = ui.load<ImportListForm>();
    form.list.setMaxCols(3);
    form.list.setMaxRows(2);
    for (int i = 1; i <= 2; ++i) {
        form.list.SetText(1, i, "1");
        form.list.SetText(2, i, "渋谷");
        form.list.SetText(3, i, std::to_string(i));
    }
    // The writer is called without the wizard, so the run carries what the wizard would supply. It
    // holds pointers to the list and the two masters, which must outlive the call, and markedCount
    // has to agree with the ticks in column 1.
    pf::ExportRun r;
    r.list = &form.list;
    r.markedCount = 2;
    r.uni = &uni;
    r.pub = &pub;
    ASSERT_EQ(pf::WriteRentalCases(fileFolder(8), "SO_S05.MDB", r).failure, "");
    const auto again = pcfLines(fileFolder(8) + "/PCF.TXT");
    ASSERT_EQ(again.size(), 2u);
    // Two records are needed because each holds the line it parsed last, and the two exports are
    // compared column by column.
    exchange::clsPubFmt2025 x, y;
    x.InitClass(1, 3);
    y.InitClass(1, 3);
    int compared = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(x.ParseLine(lines[i]), 0);
        ASSERT_EQ(y.ParseLine(again[i]), 0);
        for (int c = 1; c <= x.DataCnt(); ++c) {
            EXPECT_EQ(x.COLDATA(c).toText(), y.COLDATA(c).toText()) << "case " << i + 1 << " " << x.LongName(c);
            ++compared;
        }
    }
    // Two cases of 130 columns each. The count guards against a loop that compares nothing, which
    // would pass if the record reported no columns.
    EXPECT_EQ(compared, 260);
}

// 林地 leaves as an empty land type, so the import has to ask for a replacement before it can store
// the case. Cancelling that dialog must end the run before a store is created in file 8.
TEST_F(RentalTest, ALandTypeRentalCasesMayNotHaveAsksForItsReplacementAndACancelImportsNothing) {
    const std::string a = folder() + "/SO_S05.MDB";
    addRental(a, "林", 1, {{"土地の種別", "林地"}}, {{{1, 2}, 13}}, {});
    exportRentals(1, "林－1：土地の種別「林地」→（空欄）");
    fs::create_directories(dir.file("in"));
    fs::copy_file(dir.file("USB/PCF.TXT"), dir.file("in/PCF.TXT"));
    openFile(8);
    auto& w = wizard(4, dir.file("in/PCF.TXT"));
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    EXPECT_EQ(w.GET_SHUBETU_LIST(), "51:" + w.vaSpread1.GetText(16, 1));
    w.CmdNext.click();
    bool asked = false;
    // The dialog opens inside the click on CmdOK below, so its handler is set first. The flag
    // proves that it was shown, as a handler that never runs would fail nothing by itself.
    ui.onModal("KAN_SHUBETU", [&](forms::Form& f) {
        asked = true;
        auto& d = static_cast<KAN_SHUBETU&>(f);
        EXPECT_EQ(d.Spd.GetText(1, 1), "51");
        d.Command1[1].click();
    });
    ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ui.pending().empty());
    // File 8 had no rental store before, so the absence of the file shows that the cancel came
    // before anything was written.
    EXPECT_FALSE(fs::exists(fileFolder(8) + "/SO_S05.MDB"));
    EXPECT_EQ(w.vaSpread1.GetText(1, 1), "1") << "the row stays ticked";
}

TEST_F(RentalTest, NotesAreSplitAtLineBreaksAndAfterSixtyFullWidthCharacters) {
    // Each entry gives a note and its first four slots; later slots are not looked at, so the
    // fifth line of the five-line note is not checked here. Empty lines between two texts take no
    // slot: abc, two empty lines and def fill slots 1 and 2.
    struct Case {
        std::string note;
        std::vector<std::string> slots;  // the first four
    } cases[] = {
        {"一二三四五六七八九十\r\n一二三四五六七八九十\r\n一二三四五六七八九十", {"一二三四五六七八九十", "一二三四五六七八九十", "一二三四五六七八九十", ""}},
        {repeated("あ", 130), {repeated("あ", 60), repeated("あ", 60), repeated("あ", 10), ""}},
        {"abc\r\n\r\n\r\ndef", {"ａｂｃ", "ｄｅｆ", "", ""}},
        {"1\r\n2\r\n3\r\n4\r\n5", {"１", "２", "３", "４"}},
        {"", {"", "", "", ""}},
        // A character without a Shift-JIS form counts as two bytes and is never cut.
        {repeated("あ", 59) + "𠮷" + "い", {repeated("あ", 59) + "𠮷", "い", "", ""}},
        // Half-width text is widened first: 60 characters fill a slot.
        {repeated("x", 61), {repeated("ｘ", 60), "ｘ", "", ""}},
    };
    for (const auto& c : cases) {
        // The limit of 120 is in Shift-JIS bytes, that is 60 full-width characters of two bytes.
        // In the case with 𠮷, 59 x 2 + 2 = 120 fills the first slot exactly, and い starts the
        // second.
        const auto slots = pf::GET_BUN(c.note, 120);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[static_cast<std::size_t>(i)], c.slots[static_cast<std::size_t>(i)]) << c.note << " slot " << i + 1;
    }
    // Slot 10 filled, the rest is dropped.
    std::string many;
    // Twelve lines marked 1 to 9, 0, 1 and 2. The tenth is the 0, so a later line written over the
    // last slot would show as １ or ２.
    for (int i = 1; i <= 12; ++i) many += std::to_string(i % 10) + "\r\n";
    const auto slots = pf::GET_BUN(many, 120);
    EXPECT_EQ(slots[9], "０");
}

TEST_F(RentalTest, NoStoreWritesNothingAndACaseMissingFromTheStoreIsPassedOver) {
    auto& form = ui.load<ImportListForm>();
    form.list.setMaxCols(3);
    form.list.setMaxRows(2);
    form.list.SetText(1, 1, "1");
    form.list.SetText(2, 1, "渋谷");
    form.list.SetText(3, 1, "1");
    form.list.SetText(1, 2, "1");
    form.list.SetText(2, 2, "渋谷");
    // Row 2 names a case that is in no store here, while row 1 names the one added further down.
    // The same run therefore serves for both the missing store and the missing case.
    form.list.SetText(3, 2, "9");
    pf::ExportRun r;
    r.list = &form.list;
    r.markedCount = 2;
    r.uni = &uni;
    r.pub = &pub;
    std::ofstream(folder() + "/PCF.TXT") << "old";
    EXPECT_EQ(pf::WriteRentalCases(folder(), "SO_S05.MDB", r).failure, "");
    EXPECT_EQ(readAll(folder() + "/PCF.TXT"), "old") << "no store: the earlier file stays";
    EXPECT_EQ(form.list.GetText(1, 1), "1");

    // The three empty maps give a case with nothing but its name and number, which is enough for
    // the writer to make a line of it.
    addRental(folder() + "/SO_S05.MDB", "渋谷", 1, {}, {}, {});
    const auto result = pf::WriteRentalCases(folder(), "SO_S05.MDB", r);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(form.list.GetText(1, 2), "1") << "a case the store lacks is not delivered: it keeps its mark";
    EXPECT_EQ(result.missing, std::vector<std::string>{"渋谷－9"});
    EXPECT_EQ(result.rows, std::vector<int>{1});
    EXPECT_EQ(pcfLines(folder() + "/PCF.TXT").size(), 1u);
    // A stop before the first case, over that file: it stays as it was.
    const std::string earlier = readAll(folder() + "/PCF.TXT");
    // The stop already answers yes the first time it is asked, so no case is written. The result
    // must say both that the run stopped and that the earlier file was kept.
    r.stop = [] { return true; };
    const auto stopped = pf::WriteRentalCases(folder(), "SO_S05.MDB", r);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.keptEarlier);
    EXPECT_EQ(readAll(folder() + "/PCF.TXT"), earlier);
    r.stop = {};
    // The file is the folder's work file: closing a wizard removes it.
    KELMAR::CleanWorkFiles(folder(), false);
    EXPECT_FALSE(fs::exists(folder() + "/PCF.TXT"));
}

TEST_F(RentalTest, ALongAddressKeepsSixtyCharactersAndATooLongTextIsLeftOutAlone) {
    const std::string path = folder() + "/SO_S05.MDB";
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
    exchange::clsPubFmt2025 rec;
    rec.InitClass(1, 3);
    rec.ClearData();
    // The address column is made of both parts, 50 + 20 = 70 characters, and is cut at 60. All of
    // the first part and 10 characters of the second remain.
    rec.setCOLDATA("[所在及び地番][所在地]", repeated("東", 50));
    rec.setCOLDATA("[所在及び地番][地番]", repeated("一", 20));
    rec.setCOLDATA("[賃貸物件内容][間取り]", repeated("Ｌ", 17));  // the field holds 16
    rec.setCOLDATA("[住居表示]", "神宮前1-2-3");
    rec.setCOLDATA("[賃貸契約内容][駐車場料金単価]", 60000.0);
    // The list of passed-over cases is shared and outlives a call. It is emptied first so that the
    // comparison below sees this save alone.
    pf::reading::passedOver().clear();
    // The case still counts as stored although one text was too long: that field stays empty, and
    // the others are kept.
    EXPECT_EQ(pf::SAVE_SO_S05(db, rec, "渋谷", 1), 1);
    EXPECT_EQ(pf::reading::passedOver(), std::vector<std::string>{"渋谷－1"}) << "the case is named for the end message";
    KELMAR::CloseDatabase(db);
    EXPECT_EQ(field(path, "所在地番", "渋谷", 1), repeated("東", 50) + repeated("一", 10));
    EXPECT_EQ(field(path, "間取り", "渋谷", 1), "");
    EXPECT_EQ(field(path, "住居表示", "渋谷", 1), "神宮前1-2-3");
    EXPECT_EQ(value(path, "賃貸事例２", "渋谷", 1, 1, 30), 5000);
}

TEST_F(RentalTest, EachRowStoresTheLineItWasListedFromPastALineTheListingLeftOut) {
    exchange::clsPubFmt2025 rec;
    rec.InitClass(1, 3);
    std::string text;
    for (int i = 1; i <= 3; ++i) {
        // The record is reused, so it is cleared before each case; otherwise a column not set
        // again would carry over from the case before.
        rec.ClearData();
        rec.setCOLDATA("[賃貸事例番号][賃貸事例番号1]", "渋谷");
        rec.setCOLDATA("[賃貸事例番号][賃貸事例番号2]", static_cast<double>(i));
        rec.setCOLDATA("[住居表示]", "case " + std::to_string(i));
        std::string line;
        ASSERT_TRUE(rec.ComposeLine(true, line));
        text += line;
        if (i == 1) text += "\"broken\",\"line\"\r\n";  // read with another column count: not listed
    }
    fs::create_directories(dir.file("in"));
    // Binary mode keeps the line ends as composed, and the temporary stream is closed by the end
    // of the statement, before the file is listed.
    std::ofstream(dir.file("in/PCF.TXT"), std::ios::binary) << text;
    // The work copy is the user's alone, whatever mode the file brought in has.
    for (const auto mode : {fs::perms(0644), fs::perms(0600), fs::perms(0666)}) {
        fs::permissions(dir.file("in/PCF.TXT"), mode);
        const auto copied = pf::ListRentalText(dir.file("in/PCF.TXT"), dir.file("work"));
        ASSERT_TRUE(copied.ok) << copied.failure;
        EXPECT_EQ(fs::status(copied.textPath).permissions() & fs::perms::all, fs::perms(0600)) << static_cast<int>(mode);
    }
    const auto listing = pf::ListRentalText(dir.file("in/PCF.TXT"), dir.file("work"));
    ASSERT_TRUE(listing.ok) << listing.failure;
    ASSERT_EQ(listing.rows.size(), 3u);
    EXPECT_EQ(listing.rows[2].line, 4);
    auto& form = ui.load<ImportListForm>();
    form.list.setMaxCols(17);
    form.list.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) {
        const auto& c = listing.rows[static_cast<std::size_t>(r - 1)];
        // Only the third row is ticked, the one whose row and line numbers differ because of the
        // broken line.
        form.list.SetText(1, r, r == 3 ? "1" : "0");
        form.list.SetText(5, r, c.case1);
        form.list.SetText(6, r, std::to_string(static_cast<int>(c.case2)));
        // Column 17 carries the source line from the listing to the import, which reads the text
        // again and finds the case by it.
        form.list.SetText(17, r, std::to_string(c.line));
    }
    pf::ImportRun run;
    run.list = &form.list;
    // The import must read the work copy the listing was made from, since the line numbers in the
    // list refer to that text.
    run.textPath = listing.textPath;
    run.tickedCount = 1;
    const auto r = pf::JIREI_S05(folder(), "SO_S05.MDB", run);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(field(folder() + "/SO_S05.MDB", "住居表示", "渋谷", 3), "case 3");
    // One row in the store shows that the two rows without a tick were left alone.
    EXPECT_EQ(number(folder() + "/SO_S05.MDB", "SELECT COUNT(*) FROM 賃貸事例１", {}), 1);
}
