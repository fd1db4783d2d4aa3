// The general master maintenance over a new data folder (the masters as the program ships them):
// the right side always shows the master the catalogue is on and its caption names, and a master
// is written only with what the user changed in it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "fixture.h"
#include "masters/appraisers.h"
#include "masters/base_data.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/master_catalogue.h"
#include "masters/commands.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SO_MST2.h"
#include "platform/dao/busy_wait.h"
#include "platform/dao/database.h"
#include "support/other_password.h"
#include "support/store_dump.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;
namespace fs = std::filesystem;

namespace {

// Another program in the middle of a save into a file: it holds the file's write lock until it is
// let go; `reading` too: it is writing the file out, and no one may read it meanwhile.
class AnotherProgramWriting {
public:
    explicit AnotherProgramWriting(const std::string& path, bool reading = false) {
        int held[2];
        if (::pipe(held) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            // The bytes the engine's writers take: the reserved one, and the pending and shared
            // ones of a writer writing out.
            auto lock = [&](off_t from, off_t length) {
                struct flock l{};
                l.l_type = F_WRLCK;
                l.l_whence = SEEK_SET;
                l.l_start = from;
                l.l_len = length;
                return ::fcntl(fd, F_SETLK, &l) == 0;
            };
            const bool locked = fd >= 0 && lock(0x40000001, 1) && (!reading || (lock(0x40000000, 1) && lock(0x40000002, 510)));
            (void)!::write(held[1], locked ? "l" : "f", 1);
            char c;
            (void)!::read(release_[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        (void)!::read(held[0], &c, 1);
        ::close(held[0]);
        ::close(held[1]);
        locked_ = c == 'l';
    }
    ~AnotherProgramWriting() { letGo(); }
    AnotherProgramWriting(const AnotherProgramWriting&) = delete;
    AnotherProgramWriting& operator=(const AnotherProgramWriting&) = delete;
    bool locked() const { return locked_; }
    void letGo() {
        if (pid_ <= 0) return;
        (void)!::write(release_[1], "g", 1);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        ::close(release_[0]);
        ::close(release_[1]);
    }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = 0;
    bool locked_ = false;
};

class MaintenanceBound : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        const std::string kihon = dir.file("Kihon");
        fs::create_directories(kihon);
        writeMasterBaseCopies(kihon);
        fs::create_directories(dir.file("MST"));
        for (const auto& e : fs::directory_iterator(kihon + "/Mst"))
            fs::copy_file(e.path(), dir.file("MST/" + e.path().filename().string()));
        // Texts longer than their masters take, as an import or an older version stored them.
        auto free = dao::Database::open(findMaster(14));
        free.execute("INSERT INTO 主テーブル (内容) VALUES ('" + std::string(40, 'x') + "')");
        auto reading = dao::Database::open(findMaster(10));
        reading.execute("INSERT INTO 主テーブル (内容, 内容２) VALUES ('" + std::string(30, 'y') + "', 'ワイ')");
    }

    std::string findMaster(int n) const { return findFile(masterPath(n)); }
    std::vector<std::string> stored(const std::vector<std::string>& skip = {}) const {
        return testing_support::dumpStore(dir.file("MST"), skip);
    }

    // The screen shows master n: the catalogue on its row, its file in the caption, its lines.
    void expectShowing(SO_MST2& s, int n, const std::string& step) {
        EXPECT_EQ(s.currentMaster(), n) << step;
        EXPECT_EQ(s.vaSpread1.ActiveRow(), n) << step;
        EXPECT_EQ(s.caption(), "マスタメンテナンス [" + masterPath(n) + "]") << step;
        const MasterCatalogueRow* row = catalogueRow(n);
        if (row->lines) {
            const auto lines = readLinedMaster(n);
            ASSERT_EQ(s.vaSpread2.MaxRows(), row->lines) << step;
            for (int r = 1; r <= row->lines; ++r) EXPECT_EQ(s.vaSpread2.GetText(2, r), lines[static_cast<std::size_t>(r - 1)]) << step << " line " << r;
        } else {
            EXPECT_EQ(static_cast<std::size_t>(s.vaSpread2.MaxRows()), readFreeMaster(n).size()) << step;
        }
    }
};

}  // namespace

// 有無, then 鑑定評価員, 和暦 and 所在地番, as a user clicks them: 鑑定評価員 opens the appraisers'
// own register and the catalogue stays on 有無; each master shows its own lines under its own
// caption, and no master is written.
TEST_F(MaintenanceBound, TheAppraiserRowOpensTheRegisterAndTheScreenStaysOnItsMaster) {
    const auto before = stored();
    auto& s = ui.load<SO_MST2>();
    s.Show();
    expectShowing(s, 2, "as it opens");
    s.vaSpread1.clickCell(1, 4);
    expectShowing(s, 4, "有無");
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "有");
    bool register_ = false;
    ui.onModal("MST_001", [&](forms::Form& f) {
        register_ = true;
        static_cast<MST_001&>(f).SSActiveToolBars1.run("ID_戻る");
    });
    s.vaSpread1.clickCell(1, 1);
    EXPECT_TRUE(register_) << "the appraiser register did not open";
    expectShowing(s, 4, "after the appraiser register");
    s.vaSpread1.clickCell(1, 2);
    expectShowing(s, 2, "和暦");
    EXPECT_EQ(s.vaSpread2.GetText(2, 5), "令和");
    s.vaSpread1.clickCell(1, 3);
    expectShowing(s, 3, "所在地番");
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, stored())), "");
}

// Every master of the catalogue clicked in turn, down and up, a row of each clicked (its text goes
// into the entry boxes, a text longer than the master takes as well), then closed: no master is
// written, no message comes; a lined master edited is written, and only it.
TEST_F(MaintenanceBound, ASweepOfClicksWritesNoMasterAndAnEditOnlyItsOwn) {
    // The texts longer than their masters take are said as they are shown (the untouched-forms
    // compare opens every master with them): this sweep takes the masters as shipped.
    dao::Database::open(findMaster(14)).execute("DELETE FROM 主テーブル WHERE 内容 = '" + std::string(40, 'x') + "'");
    dao::Database::open(findMaster(10)).execute("DELETE FROM 主テーブル WHERE 内容 = '" + std::string(30, 'y') + "'");
    const auto before = stored();
    auto& s = ui.load<SO_MST2>();
    s.Show();
    std::vector<int> order;
    for (int n = 2; n <= kMasterCount; ++n) order.push_back(n);
    for (int n = kMasterCount - 1; n >= 2; --n) order.push_back(n);
    for (int n : order) {
        s.vaSpread1.clickCell(1, n);
        expectShowing(s, n, "master " + std::to_string(n));
        for (int r = 1; r <= std::min(s.vaSpread2.MaxRows(), 3); ++r) s.vaSpread2.clickCell(2, r);
        const int last = s.vaSpread2.MaxRows();
        if (last > 3) s.vaSpread2.clickCell(2, last);
    }
    s.close();
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, stored())), "");

    // An edit is kept, in its own master alone.
    auto& again = ui.load<SO_MST2>();
    again.Show();
    again.vaSpread1.clickCell(1, 5);
    again.vaSpread2.typeCell(2, 1, "市道");
    again.vaSpread1.clickCell(1, 7);
    again.vaSpread1.clickCell(1, 4);
    again.close();
    const auto changes = testing_support::storeChanges(before, stored());
    ASSERT_FALSE(changes.added.empty());
    for (const std::string& line : changes.added) EXPECT_EQ(line.rfind("MST_005.MDB\t", 0), 0u) << line;
    for (const std::string& line : changes.removed) EXPECT_EQ(line.rfind("MST_005.MDB\t", 0), 0u) << line;
    EXPECT_EQ(readLinedMaster(5)[0], "市道");
}

// A master whose file cannot be read: the screen says which, and stays on the master it shows (its
// caption, its row of the catalogue, its lines); the next switch writes nothing into either.
TEST_F(MaintenanceBound, AMasterThatCannotBeReadLeavesTheScreenOnTheMasterItShows) {
    {
        std::ofstream broken(findMaster(5), std::ios::binary | std::ios::trunc);
        broken << "not a database";
    }
    const auto before = stored({"MST_005.MDB"});
    auto& s = ui.load<SO_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 4);
    ui.answerMsgBox("マスタ「道路の種別」を読み込めませんでした。", forms::vbOK);
    s.vaSpread1.clickCell(1, 5);
    EXPECT_TRUE(ui.pending().empty());
    expectShowing(s, 4, "after the refusal");
    s.vaSpread1.clickCell(1, 2);
    expectShowing(s, 2, "和暦");
    s.close();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, stored({"MST_005.MDB"}))), "");
    std::ifstream broken(findMaster(5), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(broken)), {}), "not a database");
}

// A master whose place holds a folder, and one protected with another office's database password:
// the click on its row says what stands in the way and what to do (the words every error box uses
// for it), names the master, and the screen stays on the master it showed.
TEST_F(MaintenanceBound, AMasterThatCannotBeReadSaysWhatStandsInTheWay) {
    KELMAR::InstallCausesInWords();
    const std::string station = findMaster(10);
    fs::remove(station);
    fs::create_directories(station);
    const std::string pollution = findMaster(14);
    fs::remove(pollution);
    testing_support::makeDatabaseOfAnotherPassword(pollution, "主テーブル", "内容");
    const auto before = stored({"MST_010.MDB", "MST_014.MDB"});
    auto& s = ui.load<SO_MST2>();
    s.Show();
    struct Case {
        int row;
        std::string said;
    };
    for (const Case& c : {Case{10, "マスタ「最寄駅名」を読み込めませんでした。\r\n「" + station +
                                       "」の場所に、ファイルではなくフォルダがあります。\r\nこのフォルダを別の場所へ移すか名前を変えてから、"
                                       "もう一度行ってください。"},
                          Case{14, "マスタ「公害・嫌悪施設名」を読み込めませんでした。\r\n" + KELMAR::OtherPasswordText(pollution)}}) {
        SCOPED_TRACE(c.row);
        ui.clearMessages();
        ui.answerMsgBox("を読み込めませんでした。", forms::vbOK);
        s.vaSpread1.clickCell(1, c.row);
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(ui.messages()[0].prompt, c.said);
        expectShowing(s, 2, "after the refusal");
    }
    s.close();
    forms::setCauseDescriber({});
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, stored({"MST_010.MDB", "MST_014.MDB"}))), "");
    EXPECT_TRUE(fs::is_directory(station));
}

// The appraiser register clicked through, line by line, and closed: no line is written (a
// qualification the options do not show stays); a line typed into is written, and a line copied
// by the right button is written though nothing was typed.
TEST_F(MaintenanceBound, TheAppraiserRegisterWritesOnlyTheLinesTypedOrCopied) {
    ensureAppraiserRegister();
    AppraiserLine long_;
    long_.name = std::string(30, 'n');
    long_.details[0] = "東京都世田谷区三軒茶屋一丁目一番地の一〇〇〇〇〇〇〇〇〇〇〇";
    long_.qualification = 7;
    writeAppraiser(1, long_);
    writeAppraiser(2, AppraiserLine{{"a", "b", "c", "d", "e", "f", "g"}, 3, "鑑定一郎"});
    const auto before = stored();
    auto& s = ui.load<MST_001>();
    for (int r = 1; r <= kAppraiserLines; ++r) s.vaSpread1.clickCell(2, r);
    for (int r = kAppraiserLines; r >= 1; --r) s.vaSpread1.clickCell(1 + r % 2, r);
    for (int r = 1; r <= kAppraiserLines; ++r) s.vaSpread1.clickCell(1, r);  // the ticks put back
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, stored())), "");

    auto& again = ui.load<MST_001>();
    again.vaSpread1.clickCell(2, 3);
    again.ImText1[7].type("鑑定三郎");
    again.vaSpread1.clickCell(2, 2);
    ui.answerMsgBox("2行目のデータを5行目に複写しても良いですか？", forms::vbOK);
    again.vaSpread1.rightClickCell(2, 5);
    again.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(readAppraiser(3)->name, "鑑定三郎");
    EXPECT_EQ(readAppraiser(5)->name, "鑑定一郎");
    EXPECT_EQ(readAppraiser(1), long_);
    const auto changes = testing_support::storeChanges(before, stored());
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    EXPECT_EQ(changes.added.size(), 2u) << testing_support::describe(changes);
}

// The municipality registration over the prefectures as installed (Tokyo's file with a few rows):
// prefectures clicked one after another and the window closed write no file; a row typed is written
// with the prefecture it belongs to, and only into its file.
TEST_F(MaintenanceBound, TheMunicipalityRegistrationWritesOnlyTheGridOfAPrefectureEdited) {
    fs::create_directories(dir.file("MST_KAN"));
    for (const auto& e : fs::directory_iterator(dir.file("Kihon/MST_KAN")))
        fs::copy_file(e.path(), dir.file("MST_KAN/" + e.path().filename().string()));
    const std::string tokyo = dir.file("MST_KAN/MST_003_13.MDB");
    createMasterFile(5, tokyo);
    {
        auto db = dao::Database::open(tokyo);
        db.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容, 標準地番号, 基準地番号) VALUES "
                   "(1, 101, '千代田区', '千代田区', '千代田', '千代田'), (2, 102, '中央区', '中央区', '中央', '中央')");
    }
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    const auto before = testing_support::dumpStore(dir.file("MST_KAN"));
    auto files = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.file("MST_KAN"))) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto filesBefore = files();
    auto& s = ui.load<KAN_MST_003>();
    for (int r : {14, 27, 13, 1, 47, 13}) s.vaSpread2.clickCell(1, r);
    s.vaSpread1.clickCell(2, 1);
    s.vaSpread1.clickCell(3, 2);
    s.close();
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(dir.file("MST_KAN")))), "");
    EXPECT_EQ(files(), filesBefore) << "a prefecture only clicked through has no file made";

    auto& again = ui.load<KAN_MST_003>();
    again.vaSpread1.typeCell(2, 3, "港区");
    again.vaSpread2.clickCell(1, 14);
    again.close();
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(dir.file("MST_KAN")));
    for (const std::string& line : changes.added) EXPECT_EQ(line.rfind("MST_003_13.MDB\t", 0), 0u) << line;
    for (const std::string& line : changes.removed) EXPECT_EQ(line.rfind("MST_003_13.MDB\t", 0), 0u) << line;
    auto db = dao::Database::open(tokyo);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toLong(), 200);
    EXPECT_EQ(db.openRecordset("SELECT 内容 FROM マスタ WHERE 行番号 = 3")["内容"].toText(), "港区");
}

// The prefecture masters as installed (the eras and the 47 prefectures, in grids of more rows than
// the files hold), each master of the list clicked in turn, down and up, and the window closed: no
// file is written; a row typed is written into its own master alone.
TEST_F(MaintenanceBound, ThePrefectureMastersWriteOnlyTheMasterEdited) {
    fs::create_directories(dir.file("MST_KAN"));
    for (const auto& e : fs::directory_iterator(dir.file("Kihon/MST_KAN")))
        fs::copy_file(e.path(), dir.file("MST_KAN/" + e.path().filename().string()));
    const auto before = testing_support::dumpStore(dir.file("MST_KAN"));
    ui.onModal("KAN_MST1", [](forms::Form& f) {
        auto& s = static_cast<KAN_MST1&>(f);
        for (int r : {1, 2, 3, 4, 5, 7, 5, 4, 3, 2, 1, 2}) {
            s.vaSpread1.clickCell(1, r);
            EXPECT_EQ(s.currentMaster(), r);
            s.vaSpread2.clickCell(2, 1);
        }
        s.SSActiveToolBars1.run("ID_戻る");
    });
    showPrefectureMasters(1, 13);
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(dir.file("MST_KAN")))), "");

    ui.onModal("KAN_MST1", [](forms::Form& f) {
        auto& s = static_cast<KAN_MST1&>(f);
        s.vaSpread1.clickCell(1, 2);
        s.vaSpread2.typeCell(2, 13, "東京都（都）");
        s.vaSpread1.clickCell(1, 1);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    showPrefectureMasters(1, 13);
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(dir.file("MST_KAN")));
    ASSERT_FALSE(changes.added.empty());
    for (const std::string& line : changes.added) EXPECT_EQ(line.rfind("mst_002.MDB\t", 0), 0u) << line;
    for (const std::string& line : changes.removed) EXPECT_EQ(line.rfind("mst_002.MDB\t", 0), 0u) << line;
}

// The appraiser register's list moved to another line without a click (a drag over it, the keys):
// the fields show that line, which the copy question names; the line left keeps what was typed.
TEST_F(MaintenanceBound, TheAppraiserRegisterShowsTheLineItsListIsOnHoweverItMoves) {
    ensureAppraiserRegister();
    writeAppraiser(7, AppraiserLine{{"所在", "", "名称", "", "03", "", "7"}, 3, "鑑定七郎"});
    auto& s = ui.load<MST_001>();
    s.ImText1[7].type("鑑定一郎");
    ASSERT_TRUE(s.vaSpread1.moveTo(1, 7));
    EXPECT_EQ(s.editingLine(), 7);
    EXPECT_EQ(s.ImText1[7].text(), "鑑定七郎");
    EXPECT_TRUE(s.SSOption1[2].value());
    EXPECT_EQ(readAppraiser(1)->name, "鑑定一郎");
    ui.answerMsgBox("7行目のデータを9行目に複写しても良いですか？", forms::vbCancel);
    s.vaSpread1.rightClickCell(2, 9);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.editingLine(), 7);
    EXPECT_FALSE(readAppraiser(9));
}

// A master another program is saving into as the screen closes: what the user typed (a line of a
// lined master, a text in the entry box of a free master) cannot be saved; the screen says so and
// asks whether to close without it. No keeps the screen, and what was typed, as it was; once the
// file is free, the close saves it. Yes closes and leaves the file as it was.
TEST_F(MaintenanceBound, AnEditTheMasterCannotTakeAsTheScreenClosesIsKeptUnlessTheUserGivesItUp) {
    const dao::BusyWait brief(0);
    struct Case {
        int master;
        int row;  // the line typed into; 0: the entry box of a free master
        const char* text;
    };
    for (const Case c : {Case{2, 6, "試験"}, Case{14, 0, "新しい施設"}}) {
        SCOPED_TRACE(c.master);
        auto& s = ui.load<SO_MST2>();
        s.Show();
        // A line longer than the master takes stands whole in the list, which takes no entry: nothing to say.
        if (c.master != 2) s.vaSpread1.clickCell(1, c.master);
        auto typed = [&] { return c.row ? s.vaSpread2.GetText(2, c.row) : s.ImText1.text(); };
        if (c.row) s.vaSpread2.typeCell(2, c.row, c.text);
        else s.ImText1.type(c.text);
        {
            AnotherProgramWriting other(findMaster(c.master));
            ASSERT_TRUE(other.locked());
            ui.answerMsgBox("マスタに保存できませんでした。", forms::vbOK);
            ui.answerMsgBox("保存せずに閉じますか？", forms::vbNo);
            s.SSActiveToolBars1.run("ID_戻る");
            EXPECT_TRUE(ui.pending().empty());
            ASSERT_TRUE(s.isLoaded()) << "the screen closed over what could not be saved";
            EXPECT_EQ(typed(), c.text);
            EXPECT_EQ(s.currentMaster(), c.master);
            EXPECT_EQ(s.caption(), "マスタメンテナンス [" + masterPath(c.master) + "]");
        }
        s.close();
        EXPECT_FALSE(s.isLoaded());
        if (c.row) EXPECT_EQ(readLinedMaster(c.master)[static_cast<std::size_t>(c.row - 1)], c.text);
        else {
            const auto entries = readFreeMaster(c.master);
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const MasterEntry& e) { return e.text == c.text; }), 1);
        }

        // Given up: the file keeps what it held.
        const auto saved = stored();
        auto& again = ui.load<SO_MST2>();
        again.Show();
        if (c.master != 2) again.vaSpread1.clickCell(1, c.master);
        if (c.row) again.vaSpread2.typeCell(2, c.row, "捨てる");
        else again.ImText1.type("捨てる");
        {
            AnotherProgramWriting other(findMaster(c.master));
            ui.answerMsgBox("マスタに保存できませんでした。", forms::vbOK);
            ui.answerMsgBox("保存せずに閉じますか？", forms::vbYes);
            again.close();
        }
        EXPECT_FALSE(again.isLoaded());
        EXPECT_EQ(testing_support::describe(testing_support::storeChanges(saved, stored())), "");
    }
}

// The appraiser register closed while another program saves into it: the line typed cannot be
// saved; the screen says so and asks, No keeps it on screen and the next close saves it.
TEST_F(MaintenanceBound, AnAppraiserLineTheRegisterCannotTakeAsItClosesIsKeptUnlessGivenUp) {
    const dao::BusyWait brief(0);
    ensureAppraiserRegister();
    auto& s = ui.load<MST_001>();
    s.ImText1[7].type("鑑定一郎");
    {
        AnotherProgramWriting other(appraiserRegisterPath());
        ASSERT_TRUE(other.locked());
        ui.answerMsgBox("ロックされています", forms::vbOK);
        ui.answerMsgBox("保存せずに閉じますか？", forms::vbNo);
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
        ASSERT_TRUE(s.isLoaded()) << "the register closed over what could not be saved";
        EXPECT_EQ(s.ImText1[7].text(), "鑑定一郎");
    }
    s.close();
    EXPECT_FALSE(s.isLoaded());
    ASSERT_TRUE(readAppraiser(1));
    EXPECT_EQ(readAppraiser(1)->name, "鑑定一郎");
}

// The municipality registration moved to a prefecture whose file another program is writing out:
// the screen says the prefecture's municipalities cannot be read and stays on the prefecture it
// shows (its caption, its row of the list, the default prefecture, its grid); once the file is
// free, the next click goes there, and neither file is written.
TEST_F(MaintenanceBound, APrefectureThatCannotBeReadLeavesTheRegistrationOnThePrefectureShown) {
    const dao::BusyWait brief(0);
    fs::create_directories(dir.file("MST_KAN"));
    for (const auto& e : fs::directory_iterator(dir.file("Kihon/MST_KAN")))
        fs::copy_file(e.path(), dir.file("MST_KAN/" + e.path().filename().string()));
    const std::string tokyo = dir.file("MST_KAN/MST_003_13.MDB"), kanagawa = dir.file("MST_KAN/MST_003_14.MDB");
    createMasterFile(5, tokyo);
    createMasterFile(5, kanagawa);
    dao::Database(dao::Database::open(tokyo))
        .execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容, 標準地番号, 基準地番号) VALUES (1, 101, '千代田区', '千代田区', '千代田', '千代田')");
    dao::Database(dao::Database::open(kanagawa))
        .execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容, 標準地番号, 基準地番号) VALUES (1, 101, '横浜市鶴見区', '横浜市鶴見区', '鶴見', '鶴見')");
    dao::releaseIdleConnections();
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    const auto before = testing_support::dumpStore(dir.file("MST_KAN"));
    auto& s = ui.load<KAN_MST_003>();
    auto expectTokyo = [&](const std::string& step) {
        EXPECT_EQ(s.caption(), "県・市区町村登録 [" + tokyo + "]") << step;
        EXPECT_EQ(s.vaSpread2.ActiveRow(), 13) << step;
        EXPECT_EQ(s.ImNumber1[0].value(), 13) << step;
        EXPECT_EQ(s.vaSpread1.GetText(2, 1), "千代田区") << step;
    };
    expectTokyo("as it opens");
    {
        AnotherProgramWriting other(kanagawa, true);
        ASSERT_TRUE(other.locked());
        ui.answerMsgBox("「神奈川県」の市区町村を読み込めませんでした。", forms::vbOK);
        s.vaSpread2.clickCell(1, 14);
        EXPECT_TRUE(ui.pending().empty());
        expectTokyo("after the refusal");
    }
    s.vaSpread2.clickCell(1, 14);
    EXPECT_EQ(s.caption(), "県・市区町村登録 [" + kanagawa + "]");
    EXPECT_EQ(s.vaSpread1.GetText(2, 1), "横浜市鶴見区");
    s.vaSpread2.clickCell(1, 13);
    s.close();
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(dir.file("MST_KAN")))), "");
}

// What was typed into the municipalities of a prefecture whose file another user of the folder took
// away meanwhile is kept as the registration moves on or closes: the file is made again with it.
TEST_F(MaintenanceBound, MunicipalitiesTypedOverAFileTakenAwayAreKeptAsTheRegistrationIsLeft) {
    fs::create_directories(dir.file("MST_KAN"));
    for (const auto& e : fs::directory_iterator(dir.file("Kihon/MST_KAN")))
        fs::copy_file(e.path(), dir.file("MST_KAN/" + e.path().filename().string()));
    const std::string tokyo = dir.file("MST_KAN/MST_003_13.MDB");
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closed" : "another prefecture chosen");
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        createMasterFile(5, tokyo);
        auto& s = ui.load<KAN_MST_003>();
        ASSERT_TRUE(fs::exists(tokyo));
        s.vaSpread1.typeCell(1, 1, "101");
        s.vaSpread1.typeCell(2, 1, "千代田区");
        dao::releaseIdleConnections();
        fs::remove(tokyo);
        if (byClose) s.close();
        else s.vaSpread2.clickCell(1, 14);
        EXPECT_EQ(KELMAR::GetMunicipalityField(13, 101, "内容"), "千代田区");
        if (!byClose) s.close();
        dao::releaseIdleConnections();
        fs::remove(tokyo);
    }
}
