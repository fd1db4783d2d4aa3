// 緯度経度取得 of the residential land list against a fake geocoding service on 127.0.0.1: what is
// stored for a position, for "outside Japan" and "not found", nothing for a failed request (the
// mark stays and the run counts it), the value numbers of each survey sheet, the open sheet's
// boxes, cancelling, and the stop button.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/geocode.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/net/local_http_server.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "store/ui/SO_TAKU.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::LocalHttpServer;

namespace {

// A survey sheet as the list sees it: the header and the two coordinate boxes.
class StandInSheet : public forms::Form {
public:
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    explicit StandInSheet(const std::string& name) : Form(name) {
        ImNumber1.add(0);
        for (int i = 20; i <= 24; ++i) ImNumber1.add(i).setFormat("##0.0000000");
        ImText1.add(0);
        onLoad = [this] {
            core::openFile().CurrentSheetName = this->name();
            core::openFile().ListLandKind = this->name()[4] - '0';
        };
    }
};

LocalHttpServer::Reply reply(std::string body, int status = 200, int delayMs = 0) {
    LocalHttpServer::Reply r;
    r.body = std::move(body);
    r.status = status;
    r.delayMs = delayMs;
    return r;
}

// The fake service answers by the city in the address.
LocalHttpServer::Reply answerFor(const std::string& path) {
    auto has = [&](const char* city) { return path.find(MduMap::EncodeUriComponent(city)) != std::string::npos; };
    if (has("千代田区")) return reply(R"([{"geometry":{"coordinates":[139.767125,35.681236]}}])");
    if (has("パリ市")) return reply(R"([{"geometry":{"coordinates":[2.3522,48.8566]}}])");
    if (has("無名町")) return reply("[]");
    if (has("故障市")) return reply("oops", 500);
    if (has("ごみ市")) return reply("<html>maintenance</html>");
    if (has("遅い市")) return reply("35,139", 200, 3000);
    return reply("[]");
}

class CoordinateFetch : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.ValuationRootFolder = dir.file("SOUZO");
        core::openFile().CurrentFileNumber = 1;
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        KELMAR::WriteKelmarIni("Web", "Geocoder", server.base() + "AddressSearch?q=");
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }

    // A land of kind `kind` in prefecture 13 (Tokyo) and the given city.
    void addLand(const std::string& number, int kind, const std::string& city, bool withPrefecture = true) {
        const std::string path = SOU_SOUZO::RegistryPath();
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO02Database(path);
        auto head = db.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = static_cast<double>(++seq_);
        head["標準地番号"] = number;
        head["宅地区分"] = kind;
        head["借地権"] = 1;
        head.Update();
        auto texts = db.openTable("文字テーブル");
        for (const auto& [i, t] : std::map<int, std::string>{{1, "丸の内1丁目9番"}, {10, city}}) {
            texts.AddNew();
            texts["標準地番号"] = number;
            texts["頁番号"] = 1;
            texts["値番号"] = i;
            texts["値"] = t;
            texts.Update();
        }
        if (withPrefecture) {
            auto numbers = db.openTable("実数テーブル");
            numbers.AddNew();
            numbers["標準地番号"] = number;
            numbers["頁番号"] = 1;
            numbers["値番号"] = 12;
            numbers["値"] = 13;
            numbers.Update();
        }
    }
    void createSheetDatabase(const std::string& sheet) {
        dao::Database db = SOU_SOUZO::CreatePageDatabase(sheet, SOU_SOUZO::PageDatabasePath(sheet));
    }
    std::optional<double> stored(const std::string& sheet, const std::string& number, int valueNumber) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(sheet));
        auto rs = db.openTable("実数テーブル", "IDX1");
        rs.Seek("=", {number, 1, valueNumber});
        if (rs.NoMatch()) return std::nullopt;
        return rs["値"].toDouble();
    }

    // Opens the list for the sheet, marks the rows of the given numbers (all when empty) and runs the
    // fetch; the script may answer what the run asks.
    void run(const std::vector<int>& rows, std::function<void(SO_TAKU&)> inside = {}) {
        ui.onModal("SO_TAKU", [&](forms::Form& f) {
            auto& list = static_cast<SO_TAKU&>(f);
            list.geocodePauseUnitMs = 1;
            for (int r : rows) list.setMarked(r, true);
            if (inside) inside(list);
            list.SSActiveToolBars1.run("ID_戻る");
        });
        SO_TAKU list;
        list.Disp(nullptr, 0);
    }

    int seq_ = 0;
    LocalHttpServer server{answerFor};
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(CoordinateFetch, PositionsZeroesAndFailuresAreToldApart) {
    addLand("A", 1, "千代田区");   // found
    addLand("B", 1, "パリ市");     // outside Japan: 0
    addLand("C", 1, "無名町");     // nothing found: 0
    addLand("D", 1, "千代田区", false);  // no prefecture: not looked up
    addLand("E", 1, "故障市");     // the service fails
    addLand("F", 1, "ごみ市");     // an answer that is no answer
    addLand("G", 1, "千代田区");   // not marked
    createSheetDatabase("SO_H1");
    auto& sheet = ui.load<StandInSheet>("SO_H1");
    sheet.ImText1[0].setText("A");
    sheet.ImNumber1[20].setValue(1.5);

    std::string marksAfter;
    run({1, 2, 3, 4, 5, 6}, [&](SO_TAKU& list) {
        ui.answerMsgBox("印をつけた宅地の緯度経度を取得します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("終了しました。\n緯度経度を取得できなかった宅地：2件（印を残しています。）", forms::vbOK);
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        for (int r = 1; r <= 7; ++r) marksAfter += list.marked(r) ? '1' : '0';
        EXPECT_FALSE(list.cmdStop.visible());
    });
    EXPECT_EQ(marksAfter, "0000110");
    EXPECT_EQ(stored("SO_H1", "A", 20), 35.681236);
    EXPECT_EQ(stored("SO_H1", "A", 21), 139.767125);
    EXPECT_EQ(stored("SO_H1", "B", 20), 0.0);
    EXPECT_EQ(stored("SO_H1", "B", 21), 0.0);
    EXPECT_EQ(stored("SO_H1", "C", 20), 0.0);
    for (const char* nothing : {"D", "E", "F", "G"}) EXPECT_FALSE(stored("SO_H1", nothing, 20)) << nothing;
    // The open sheet shows its land's new position at once.
    EXPECT_EQ(sheet.ImNumber1[20].value(), 35.681236);
    EXPECT_EQ(sheet.ImNumber1[21].value(), 139.767125);
    // One request per land with both names; the failed ones were asked once, the rest not at all.
    EXPECT_EQ(server.requestCount(), 5);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CoordinateFetch, EachSurveySheetKeepsItsOwnValueNumbersAndASecondRunOverwrites) {
    struct Case {
        const char* sheet;
        int kind;
        int latitude;
        int longitude;
    };
    for (const Case& c : {Case{"SO_H2", 2, 20, 21}, Case{"SO_H3", 3, 23, 24}, Case{"SO_H4", 4, 22, 23},
                          Case{"SO_H5", 6, 20, 21}}) {
        SCOPED_TRACE(c.sheet);
        const std::string number = std::string("L-") + c.sheet;
        addLand(number, c.kind, "千代田区");
        createSheetDatabase(c.sheet);
        StandInSheet sheet(c.sheet);
        sheet.Load();
        for (int pass = 0; pass < 2; ++pass) {
            run({1}, [&](SO_TAKU& list) {
                ui.answerMsgBox("よろしいですか？", forms::vbOK);
                ui.answerMsgBox("終了しました。", forms::vbOK);
                list.FetchMarkedLatLon();
            });
        }
        EXPECT_EQ(stored(c.sheet, number, c.latitude), 35.681236);
        EXPECT_EQ(stored(c.sheet, number, c.longitude), 139.767125);
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(c.sheet));
        EXPECT_EQ(db.openRecordset("SELECT * FROM 実数テーブル").RecordCount(), 2);
        sheet.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CoordinateFetch, CancelAndAMissingSheetDatabaseChangeNothing) {
    addLand("A", 1, "千代田区");
    ui.load<StandInSheet>("SO_H1");
    std::string marks;
    run({1}, [&](SO_TAKU& list) {
        ui.answerMsgBox("よろしいですか？", forms::vbCancel);
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        // The sheet's database does not exist: the run ends silently after the question.
        ui.answerMsgBox("よろしいですか？", forms::vbOK);
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        marks += list.marked(1) ? '1' : '0';
    });
    EXPECT_EQ(marks, "1");
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CoordinateFetch, TheStopButtonEndsTheRunAndKeepsTheRestMarked) {
    addLand("A", 1, "千代田区");
    addLand("B", 1, "遅い市");
    addLand("C", 1, "千代田区");
    createSheetDatabase("SO_H1");
    ui.load<StandInSheet>("SO_H1");
    std::string marks;
    run({1, 2, 3}, [&](SO_TAKU& list) {
        // While the slow answer is awaited the user presses 中止.
        list.pumpEvents = [&list] {
            if (list.lblProgress.caption().find("2 / 3") != std::string::npos && list.cmdStop.visible() &&
                list.cmdStop.enabled())
                list.cmdStop.click();
        };
        ui.answerMsgBox("よろしいですか？", forms::vbOK);
        ui.answerMsgBox("中止しました。", forms::vbOK);
        const auto start = std::chrono::steady_clock::now();
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
        for (int r = 1; r <= 3; ++r) marks += list.marked(r) ? '1' : '0';
    });
    EXPECT_EQ(marks, "011");
    EXPECT_TRUE(stored("SO_H1", "A", 20));
    EXPECT_FALSE(stored("SO_H1", "B", 20));
    EXPECT_FALSE(stored("SO_H1", "C", 20));
    EXPECT_TRUE(ui.pending().empty());
}

// A marked land another program deleted from the registry while the list showed it: named, not
// asked of the service, given no sheet row, its mark kept; the other marked land is fetched.
TEST_F(CoordinateFetch, AMarkedLandDeletedMeanwhileIsGivenNoPosition) {
    addLand("A", 1, "千代田区");
    addLand("B", 1, "千代田区");
    createSheetDatabase("SO_H1");
    ui.load<StandInSheet>("SO_H1");
    std::string marks;
    run({1, 2}, [&](SO_TAKU& list) {
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
            for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
                db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = 'B'");
        }
        dao::releaseIdleConnections();
        ui.answerMsgBox("よろしいですか？", forms::vbOK);
        ui.answerMsgBox("標準地「B」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
        ui.answerMsgBox("終了しました。", forms::vbOK);
        list.SSActiveToolBars1.run("ID_緯度経度取得");
        marks += list.marked(1) ? '1' : '0';
        marks += list.marked(2) ? '1' : '0';
    });
    EXPECT_EQ(marks, "01");
    EXPECT_EQ(stored("SO_H1", "A", 20), 35.681236);
    EXPECT_FALSE(stored("SO_H1", "B", 20));
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
    EXPECT_TRUE(db.openRecordset("SELECT * FROM 主テーブル WHERE 標準地番号 = 'B'").Eof());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(ui.pending().empty());
}
