// The worksheet's exchange with the tax office's expert-opinion CSV (read into rows, written back
// into the file with a backup) and the location data of its rows (prefecture and city in bulk,
// geocoding against a service on 127.0.0.1, clearing), with the faults those must not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/settings.h"
#include "exchange/opinion_csv_record.h"
#include "maps/geocode.h"
#include "opinion/KAN_KENCNV.h"
#include "opinion_fixture.h"
#include "platform/forms/message_box.h"
#include "platform/net/local_http_server.h"
#include "platform/text/cp932.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

using namespace opinion_testing;
using testing_support::LocalHttpServer;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct Branch {
    std::string number, location;
    double lastYear, thisYear;
};

// One line of the tax office's file for a principal with branches.
void record(clsTFmtOPT_11& r, const std::string& number, const std::string& location, double price,
            const std::vector<Branch>& branches) {
    r.Clear();
    r.COLDATA("F_FILE_ID", dao::Variant(std::string("T0001")));
    r.COLDATA("F_KYOKUSHO_BANGO", dao::Variant(101.0));
    r.COLDATA("F_SHUYO_HYOJUNTI_BANGO", dao::Variant(number));
    r.COLDATA("F_SIKUCHOSON_MEI", dao::Variant(std::string("世田谷区")));
    r.COLDATA("F_SHUYO_SHOZAI", dao::Variant(location));
    r.COLDATA("F_SHUYO_ZENNEN_IKEN_KAKAKU", dao::Variant(price));
    r.COLDATA("F_KAMIKI_CHIKA_HENDO", dao::Variant(101.0));
    r.COLDATA("F_SHIMOKI_CHIKA_HENDO", dao::Variant(101.5));
    r.COLDATA("F_SHAKUCHI_WARIAI", dao::Variant(60.0));
    r.COLDATA("F_SHUYO_HYOUJUNCHI_KUBUN", dao::Variant(std::string("鑑")));
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        r.COLDATA("F_EDA_HYOJUNTI_BANGO" + n, dao::Variant(branches[i].number));
        r.COLDATA("F_EDA_SHOZAI" + n, dao::Variant(branches[i].location));
        r.COLDATA("F_EDA_ZENNEN_KAKUSA" + n, dao::Variant(branches[i].lastYear));
        r.COLDATA("F_EDA_KAKUSA" + n, dao::Variant(branches[i].thisYear));
        r.COLDATA("F_EDA_SHAKUCHI_WARIAI" + n, dao::Variant(70.0));
    }
}

class Exchange : public WorksheetFixture {
protected:
    // The tax office's file: two principals, the first with two branches.
    std::string taxOfficeFile(const std::string& name) {
        const fs::path folder = dir.path() / "TaxOffice";
        fs::create_directories(folder);
        const std::string path = (folder / name).string();
        clsTFmtOPT_11 w;
        EXPECT_TRUE(w.WriteOpenText(path, true));
        EXPECT_TRUE(w.FileWriteTitle());
        record(w, "001", "世田谷区太子堂1丁目2番3", 512, {{"001-1", "太子堂2丁目", 98.5, 0}, {"001-2", "三宿1丁目", 102, 0}});
        EXPECT_TRUE(w.FileWrite());
        record(w, "002", "世田谷区若林4丁目5番", 430, {});
        EXPECT_TRUE(w.FileWrite());
        EXPECT_TRUE(w.CloseText());
        return path;
    }
    void readCsv(const std::string& path) {
        ui.answerFileDialog(path);
        sheet->ToolCommand("ID_CSV読み込み");
    }
};

}  // namespace

TEST(OpinionCsvRecord, LayoutsAndTheLineRules) {
    clsTFmtOPT_11 t;
    clsTFmtOPT_11N n;
    EXPECT_EQ(t.ItemCount(), 59);
    EXPECT_EQ(n.ItemCount(), 70);
    EXPECT_EQ(t.ColTitle(59), "枝借地権割合（７）");
    EXPECT_EQ(n.ColTitle(70), "枝格差割合（７）");
    EXPECT_EQ(t.ColName(25), "F_EDA_HYOJUNTI_BANGO1");
    EXPECT_EQ(t.DBSIGN("F_YOSO_BAIBAI_KAKAKU"), 1);
    EXPECT_EQ(t.DBSIGN("F_IKEN_KAKAKU"), 2);
    // Quotes protect commas; a quote inside a quoted field stays when no comma follows it; the
    // full-width marks come through as they are.
    const struct {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"\"a,b\",1,\"\"", {"a,b", "1", ""}},
        {"\"say \"hi\" now\",2", {"say \"hi\" now", "2"}},
        {"“引用”，x,3", {"“引用”，x", "3"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(exchange::OpinionCsvRecord::SplitLine(c.line), c.fields) << c.line;
}

// Both layouts written and read back equal: quoted commas, a quote before a comma, the placeholder
// look-alike, full-width marks, 001 read as 1, zeros of write class 2 written empty.
TEST(OpinionCsvRecord, WrittenFilesReadBackEqual) {
    testing_support::TempDir dir;
    const std::string texts[] = {"世田谷区太子堂1丁目2番3", "a,b", "引用\",の後", "??@@@@@??", "“引用”，x", "say \"hi\""};
    auto roundTrip = [&](exchange::OpinionCsvRecord& w, exchange::OpinionCsvRecord& r, const std::string& file,
                         const char* textColumn, const char* zeroColumn, bool local) {
        const std::string path = dir.file(file);
        ASSERT_TRUE(w.WriteOpenText(path, true));
        ASSERT_TRUE(w.FileWriteTitle());
        for (const auto& t : texts) {
            w.Clear();
            w.COLDATA("F_SHUYO_HYOJUNTI_BANGO", dao::Variant(std::string("001")));
            w.COLDATA(textColumn, dao::Variant(t));
            w.COLDATA("F_KYOKUSHO_BANGO", dao::Variant(1.0));
            w.COLDATA(zeroColumn, dao::Variant(0.0));
            ASSERT_TRUE(local ? w.FileWriteLocal() : w.FileWrite());
        }
        ASSERT_TRUE(w.CloseText());
        ASSERT_TRUE(r.ReadOpenText(path));
        ASSERT_EQ(r.FileReadEx(), 0);  // the title line as a record
        EXPECT_EQ(r.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText(), "主要標準地番号（連番）");
        EXPECT_DOUBLE_EQ(r.COLDATA("F_KYOKUSHO_BANGO").toDouble(), 0);
        for (const auto& t : texts) {
            ASSERT_EQ(r.FileReadEx(), 0);
            EXPECT_EQ(r.LastFieldCount(), r.ItemCount()) << t;
            EXPECT_EQ(r.COLDATA(textColumn).toText(), t);
            EXPECT_EQ(r.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText(), "001");
            EXPECT_DOUBLE_EQ(r.COLDATA(zeroColumn).toDouble(), 0);
        }
        EXPECT_TRUE(r.EOFText());
    };
    clsTFmtOPT_11 tw, tr;
    roundTrip(tw, tr, "ABC_0001T.csv", "F_SHUYO_SHOZAI", "F_IKEN_KAKAKU", true);
    clsTFmtOPT_11N nw, nr;
    roundTrip(nw, nr, "ABC_0001N.csv", "F_EDA_CHIMOKU7", "F_TAITAKUCHI_WARI", false);
    // A zero of write class 2 is an empty field with FileWriteLocal, 0 with FileWrite.
    EXPECT_NE(text::fromCp932([&] {
                  std::ifstream in(dir.file("ABC_0001T.csv"), std::ios::binary);
                  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
              }())
                  .find("\"引用\"\",の後\""),
              std::string::npos);
    // A tax-office number with leading zeros reads as 1; a doubled quote as spreadsheets write it
    // reads as one quote; an EOFText before any file is open.
    clsTFmtOPT_11 r;
    EXPECT_TRUE(r.EOFText());
    const std::string path = dir.file("zeros.csv");
    {
        std::ofstream out(path, std::ios::binary);
        out << text::toCp932("\"title\"\r\n\"T1\",001,2,\"0\"\"1\"\r\n");
    }
    ASSERT_TRUE(r.ReadOpenText(path));
    r.FileReadEx(true);
    ASSERT_EQ(r.FileReadEx(), 0);
    EXPECT_DOUBLE_EQ(r.COLDATA("F_KYOKUSHO_BANGO").toDouble(), 1);
    EXPECT_EQ(r.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText(), "0\"1");
    EXPECT_EQ(r.COLDATA("F_SIKUCHOSON_MEI").toText(), "");
    // A UTF-8 file is refused, naming its first line beyond ASCII.
    const std::string utf8 = dir.file("utf8.csv");
    {
        std::ofstream out(utf8, std::ios::binary);
        out << "\"F\",1\r\n\"T1\",1,1,\"世田谷\"\r\n";
    }
    EXPECT_FALSE(r.ReadOpenText(utf8));
    EXPECT_NE(r.LastError().find("2行目"), std::string::npos) << r.LastError();
}

TEST_F(Exchange, CsvReadWriteAndReadBackKeepsTheValuesAndTheOriginalAsBackup) {
    const std::string path = taxOfficeFile("ABC_0001T.CSV");
    const std::string original = bytesOf(path);
    auto& s = open();
    type(2, 1, "002");
    type(5, 1, "鑑定　花子");  // a column the file does not carry stays
    readCsv(path);
    EXPECT_EQ(at(2, 1), "002");
    EXPECT_EQ(at(5, 1), "鑑定　花子");
    EXPECT_EQ(at(4, 1), "世田谷区若林4丁目5番");
    EXPECT_EQ(at(2, 2), "001");
    EXPECT_EQ(at(6, 2), "512.0");
    EXPECT_EQ(at(3, 2), "");
    EXPECT_EQ(at(2, 3), "001-1");
    EXPECT_EQ(at(3, 3), "1");
    EXPECT_EQ(at(15, 3), "98.5");
    EXPECT_EQ(at(2, 4), "001-2");

    // This year's opinion and the branch ratio typed, then written back into the file.
    type(7, 2, "530");
    type(16, 3, "97.5");
    ui.answerFileDialog(path);
    ui.answerMsgBox("CSVファイルを作成しました!", forms::vbOK);
    s.ToolCommand("ID_CSV作成");
    const std::string backup = (dir.path() / "TaxOffice" / "ABC_0001T.bak").string();
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(bytesOf(backup), original);
    EXPECT_TRUE(fs::exists(folder() + "/ABC_0001T.CSV"));  // the working copy

    clsTFmtOPT_11 in;
    ASSERT_TRUE(in.ReadOpenText(path));
    in.FileReadEx(true);
    ASSERT_EQ(in.FileReadEx(), 0);
    EXPECT_EQ(in.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText(), "001");
    EXPECT_DOUBLE_EQ(in.COLDATA("F_IKEN_KAKAKU").toDouble(), 530);
    EXPECT_DOUBLE_EQ(in.COLDATA("F_EDA_KAKUSA1").toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(in.COLDATA("F_EDA_SHAKUCHI_WARIAI1").toDouble(), 70);  // not the worksheet's: kept
    EXPECT_EQ(in.COLDATA("F_SIKUCHOSON_MEI").toText(), "世田谷区");

    // Read back into a cleared sheet: the same rows again.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= SO_OPT_11::kCols; ++c) s.vaSpread1.SetText(c, r, "");
    readCsv(path);
    EXPECT_EQ(at(2, 1), "001");
    EXPECT_EQ(at(7, 1), "530.0");
    EXPECT_EQ(at(2, 2), "001-1");
    EXPECT_EQ(at(16, 2), "97.5");
    EXPECT_EQ(at(2, 4), "002");
}

TEST_F(Exchange, AFileThatIsNotCp932OrHasAShortLineChangesNoRow) {
    const std::string good = taxOfficeFile("ok.csv");
    std::string title = bytesOf(good);
    title = title.substr(0, title.find("\r\n") + 2);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"utf8.csv", title + text::fromCp932(title).substr(0, 10) + "\xff\xfe,1\r\n", "Shift-JIS"},
        {"short.csv", title + "\"T0001\",101,1,\"003\",\"区\"\r\n", "2行目の項目が足りません"},
    };
    auto& s = open();
    type(2, 1, "003");
    type(4, 1, "元の所在");
    for (const auto& c : cases) {
        const std::string path = (dir.path() / "TaxOffice" / c.name).string();
        writeBytes(path, c.bytes);
        ui.answerFileDialog(path);
        ui.answerMsgBox(c.says, forms::vbOK);
        s.ToolCommand("ID_CSV読み込み");
        EXPECT_EQ(at(4, 1), "元の所在") << c.name;
        EXPECT_EQ(at(2, 2), "") << c.name;
        ui.answerFileDialog(path);
        ui.answerMsgBox(c.says, forms::vbOK);
        s.ToolCommand("ID_CSV作成");
        EXPECT_EQ(bytesOf(path), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists((dir.path() / "TaxOffice" / (std::string(c.name, 0, std::string(c.name).size() - 4) + ".bak"))))
            << c.name;
    }
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(Exchange, TheBackupStaysBesideTheFileWhateverTheCaseOfItsPath) {
    // A folder in capitals: a backup name made by lower-casing the whole path would point into a
    // folder that does not exist here, and the tax office's file must still never be lost.
    const std::string path = taxOfficeFile("TAX_0001T.CSV");
    const std::string original = bytesOf(path);
    auto& s = open();
    readCsv(path);
    type(7, 1, "520");
    ui.answerFileDialog(path);
    ui.answerMsgBox("TaxOffice/TAX_0001T.bak", forms::vbOK);
    s.ToolCommand("ID_CSV作成");
    EXPECT_EQ(bytesOf((dir.path() / "TaxOffice" / "TAX_0001T.bak").string()), original);
    EXPECT_NE(bytesOf(path), original);
    EXPECT_NE(bytesOf(path).find("520"), std::string::npos);
}

TEST_F(Exchange, PrefectureAndCityGoIntoTheMarkedRowsOnly) {
    auto& s = open();
    for (int r = 1; r <= 3; ++r) type(2, r, "10" + std::to_string(r));
    mark(1);
    mark(3);
    // Cancel changes nothing; OK with a prefecture writes the four columns and saves.
    ui.onModal("KAN_KENCNV", [](forms::Form& f) { static_cast<KAN_KENCNV&>(f).Command1[1].click(); });
    s.CSCmdBtn2.click();
    EXPECT_EQ(at(72, 1), "");
    ui.onModal("KAN_KENCNV", [this](forms::Form& f) {
        auto& d = static_cast<KAN_KENCNV&>(f);
        EXPECT_EQ(d.ImText1[0].text(), "東京都");  // the default prefecture
        d.ImNumber1[1].setValue(112);
        d.ImText1[1].setText("世田谷区");
        ui.answerMsgBox("入力した値に一括設定します。", forms::vbYes);
        ui.answerMsgBox("設定終了しました。", forms::vbOK);
        d.Command1[0].click();
    });
    s.CSCmdBtn2.click();
    for (int r : {1, 3}) {
        EXPECT_EQ(QvGlobal::LeadingNumber(at(71, r)), 13) << r;
        EXPECT_EQ(at(72, r), "東京都");
        EXPECT_EQ(QvGlobal::LeadingNumber(at(73, r)), 112);
        EXPECT_EQ(at(74, r), "世田谷区");
    }
    EXPECT_EQ(at(72, 2), "");
    // No prefecture: nothing changes and nothing is said.
    ui.onModal("KAN_KENCNV", [this](forms::Form& f) {
        auto& d = static_cast<KAN_KENCNV&>(f);
        d.ImNumber1[0].setValue(0);
        ui.answerMsgBox("入力した値に一括設定します。", forms::vbYes);
        d.Command1[0].click();
    });
    s.CSCmdBtn2.click();
    EXPECT_EQ(at(74, 1), "世田谷区");
    EXPECT_TRUE(ui.pending().empty());
    // The map button waits for the map window.
    EXPECT_FALSE(s.CSCmd_MAP.enabled());
}

TEST_F(Exchange, GeocodingFillsKnownAddressesKeepsStoredPositionsForUnknownOnesAndClears) {
    LocalHttpServer server([](const std::string& path) {
        LocalHttpServer::Reply r;
        if (path.find(MduMap::EncodeUriComponent("太子堂")) != std::string::npos)
            r.body = R"([{"geometry":{"coordinates":[139.6485,35.6432]}}])";
        else r.body = "[]";
        return r;
    });
    KELMAR::WriteKelmarIni("Web", "Geocoder", "http://127.0.0.1:" + std::to_string(server.port()) + "/?q=");
    auto& s = open();
    const struct {
        const char* number;
        const char* location;
        const char* lat;
    } rows[] = {{"201", "太子堂1丁目2番3", ""}, {"202", "無名町9番", "35.1"}, {"203", "", "35.2"}, {"204", "太子堂5丁目", ""}};
    for (int r = 1; r <= 4; ++r) {
        type(2, r, rows[r - 1].number);
        s.vaSpread1.SetText(4, r, rows[r - 1].location);
        s.vaSpread1.SetText(72, r, "東京都");
        s.vaSpread1.SetText(74, r, "世田谷区");
        s.vaSpread1.SetText(69, r, rows[r - 1].lat);
        if (r <= 3) mark(r);
    }
    ui.answerMsgBox("終了しました。", forms::vbOK);
    s.ToolCommand("ID_緯度経度取得");
    EXPECT_NEAR(QvGlobal::LeadingNumber(at(69, 1)), 35.6432, 1e-6);
    EXPECT_NEAR(QvGlobal::LeadingNumber(at(70, 1)), 139.6485, 1e-6);
    EXPECT_EQ(QvGlobal::LeadingNumber(at(69, 2)), 35.1);  // not found: kept
    EXPECT_EQ(QvGlobal::LeadingNumber(at(69, 3)), 35.2);  // no location: not asked
    EXPECT_EQ(at(69, 4), "");                               // not marked
    EXPECT_FALSE(s.SSMsg.visible());

    // Clearing: No keeps, Yes clears the marked rows only.
    s.vaSpread1.SetText(69, 4, "36.0");
    ui.answerMsgBox("緯度経度をクリアしても良いですか？", forms::vbNo);
    s.ToolCommand("ID_緯度経度ｸﾘｱ");
    EXPECT_NE(at(69, 1), "");
    ui.answerMsgBox("緯度経度をクリアしても良いですか？", forms::vbYes);
    s.ToolCommand("ID_緯度経度ｸﾘｱ");
    EXPECT_EQ(at(69, 1), "");
    EXPECT_EQ(at(70, 1), "");
    EXPECT_EQ(at(69, 2), "");
    EXPECT_EQ(QvGlobal::LeadingNumber(at(69, 4)), 36.0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(Exchange, AFailedServiceStopsTheWalkAndChangesNoPosition) {
    LocalHttpServer server([](const std::string&) {
        LocalHttpServer::Reply r;
        r.status = 500;
        r.body = "oops";
        return r;
    });
    KELMAR::WriteKelmarIni("Web", "Geocoder", "http://127.0.0.1:" + std::to_string(server.port()) + "/?q=");
    auto& s = open();
    type(2, 1, "301");
    s.vaSpread1.SetText(4, 1, "太子堂1丁目");
    s.vaSpread1.SetText(72, 1, "東京都");
    s.vaSpread1.SetText(74, 1, "世田谷区");
    s.vaSpread1.SetText(69, 1, "35.5");
    s.vaSpread1.SetText(70, 1, "139.5");
    mark(1);
    ui.answerMsgBox("緯度経度を取得できませんでした。", forms::vbOK);
    s.ToolCommand("ID_緯度経度取得");
    EXPECT_EQ(QvGlobal::LeadingNumber(at(69, 1)), 35.5);
    EXPECT_EQ(QvGlobal::LeadingNumber(at(70, 1)), 139.5);
    EXPECT_TRUE(ui.pending().empty());
}

// The full recalculation holds the cells while it walks and writes the grid once at the end: it must
// leave every cell and colour exactly as the row-by-row arithmetic does.
TEST_F(Exchange, FullRecalculationEqualsTheRowByRowArithmetic) {
    auto& s = open();
    auto fill = [&] {
        for (int r = 1; r <= 24; ++r)
            for (int c = 1; c <= SO_OPT_11::kCols; ++c) s.vaSpread1.SetText(c, r, "");
        for (int r = 1; r <= 24; ++r) {
            const int base = (r - 1) / 4 * 4 + 1;
            s.vaSpread1.SetText(2, r, "L" + std::to_string(r));
            s.vaSpread1.SetText(6, r, std::to_string(200 + r * 7 % 50));
            if (r == base) {
                s.vaSpread1.SetText(18, r, r % 8 == 1 ? "公" : "鑑");
                s.vaSpread1.SetText(22, r, std::to_string(210 + r % 70) + ".5");
                s.vaSpread1.SetText(23, r, "98.0");
                s.vaSpread1.SetText(24, r, "102.3");
            } else {
                s.vaSpread1.SetText(7, r, std::to_string(205 + r * 3 % 60));
                s.vaSpread1.SetText(27, r, "L" + std::to_string(base));
                s.vaSpread1.SetText(30, r, r % 3 ? "2.0" : "");
                s.vaSpread1.SetText(32, r, "-1.5");
                s.vaSpread1.SetText(34, r, r % 5 ? "1.0" : "-100");
                if (r % 7 == 0) s.vaSpread1.SetText(37, r, "1");
            }
        }
    };
    auto snapshot = [&] {
        std::vector<std::string> cells;
        for (int r = 1; r <= 24; ++r)
            for (int c = 1; c <= SO_OPT_11::kCols; ++c) {
                cells.push_back(s.vaSpread1.GetText(c, r));
                if (c == 7 || c == 9 || c == 10 || c == 11 || c == 25 || c == 36) {
                    cells.push_back(std::to_string(s.vaSpread1.cellLong(c, r, forms::CellProp::ForeColor)));
                    cells.push_back(std::to_string(s.vaSpread1.cellLong(c, r, forms::CellProp::BackColor)));
                }
            }
        return cells;
    };
    for (const char* method : {"相乗小数点1位", "総和整数"}) {
        this->method(method);
        fill();
        for (int r = 1; r <= 24; ++r) s.KEISAN(0, r);
        const auto byRow = snapshot();
        fill();
        s.ReCALC();
        EXPECT_EQ(snapshot(), byRow) << method;
        s.ReCALC();  // a second walk over a computed sheet changes nothing
        EXPECT_EQ(snapshot(), byRow) << method;
    }
}

// The tax office's file and its backup replaced by the CSV made: both take their places whole and
// read back as one set, or both stay byte for byte and the user is told, whichever step fails.
TEST_F(Exchange, TheTaxOfficesFileAndItsBackupAreReplacedAsOneSetOrNotAtAll) {
    const std::string path = taxOfficeFile("ABC_0001T.CSV");
    const std::string original = bytesOf(path);
    const std::string backup = (dir.path() / "TaxOffice" / "ABC_0001T.bak").string();
    auto& s = open();
    readCsv(path);
    type(7, 2, "530");
    std::vector<std::string> prompts;
    auto lay = [&] {
        testing_support::writeFile(path, original);
        testing_support::writeFile(backup, "the backup of last year");
    };
    auto run = [&] {
        ui.answerFileDialog(path);
        auto boxes = testing_support::RuleBoxes::install({});
        s.ToolCommand("ID_CSV作成");
        boxes->uninstall();
        prompts = boxes->prompts;
    };
    auto state = [&] {
        shell::recoverReplacements((dir.path() / "TaxOffice").string());  // the next start
        const std::string last = prompts.empty() ? std::string() : prompts.back();
        if (bytesOf(path) == original && bytesOf(backup) == "the backup of last year")
            return std::string("both old") + (last.find("ファイルのコピーに失敗しました。") != std::string::npos ? ", said" : ", told: " + last);
        if (bytesOf(backup) == original && bytesOf(path) != original)
            return std::string("both new") + (last.find("CSVファイルを作成しました!") != std::string::npos ? ", said" : ", told: " + last);
        return std::string("mixed");
    };
    const auto refused = testing_support::RefuseEachStep(lay, run, state, "both old, said", "both new, said", [&](const std::string& p) {
        return p.rfind((dir.path() / "TaxOffice").string() + "/", 0) == 0;
    });
    EXPECT_GT(refused.steps, 6) << "both go through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    EXPECT_TRUE(ui.pending().empty());
}
