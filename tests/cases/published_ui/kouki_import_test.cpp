// The published land-price import: the package's text files (CP932: header test, date and city
// filter, lines that cannot be read, range ticks) and its database (through libmdb), each ticked
// point filled into the card with the conversions and saved as a case of the card's kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases/published_cases.h"
#include "cases/published_ui/SO_KoukiImport.h"
#include "cases/published_ui/published_fill.h"
#include "platform/dao/database.h"
#include "platform/text/cp932.h"
#include "published_fixture.h"

namespace {

using cases::published::CardScreen;

// A point line of a package text file: 45 fields, the ones the import reads filled.
struct TextPoint {
    int city = 101;
    std::string number1 = "中央";
    std::string number2 = "5", number3 = "12";
    std::string date = "2023/1/1";
    std::string price = "250000";
    std::string distance = "800";
    std::string shape = "台形";
};

std::string pointLine(const TextPoint& p) {
    std::vector<std::string> f(45);
    for (int i = 0; i < 45; ++i) f[static_cast<std::size_t>(i)] = "f" + std::to_string(i + 1);
    auto set = [&f](int n, const std::string& v) { f[static_cast<std::size_t>(n - 1)] = v; };
    set(3, std::to_string(p.city));
    set(4, "千代田区");
    set(5, p.number1);
    set(6, p.number2);
    set(7, p.number3);
    set(11, "165.5");
    set(13, p.shape);
    set(24, "6.0");
    set(25, "舗装");
    set(26, "市道");
    set(29, "有");
    set(30, "");
    set(31, "ガス無");
    set(32, "東京");
    set(33, p.distance);
    set(35, "（都）");
    set(36, "1住居");
    set(37, "60");
    set(38, "200");
    set(39, "180");
    set(40, "準防火地域");
    set(42, p.date);
    set(43, p.price);
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "," : "") + f[i];
    return line;
}

class KoukiImportTest : public PublishedCardTest {
protected:
    // Writes a package text file in CP932; raw lines are written as they are (bytes).
    std::string writeTextFile(const std::string& name, const std::string& header, const std::vector<std::string>& lines,
                              const std::vector<std::string>& rawLines = {}) {
        const std::string path = dir.file(name);
        std::ofstream out(path, std::ios::binary);
        std::string titles;
        for (int i = 1; i <= 45; ++i) titles += (i > 1 ? "," : "") + std::string("項目") + std::to_string(i);
        out << text::toCp932(header) << "\r\n" << text::toCp932(titles) << "\r\n";
        for (const auto& l : lines) out << text::toCp932(l) << "\r\n";
        for (const auto& l : rawLines) out << l << "\r\n";
        return path;
    }

    // Opens the import from the card's tool and runs the script inside the dialog.
    void runImport(CardScreen& card, std::function<void(SO_KoukiImport&)> script) {
        bool ran = false;
        ui.onModal("SO_KoukiImport", [&](forms::Form& f) {
            ran = true;
            script(dynamic_cast<SO_KoukiImport&>(f));
            if (f.isLoaded()) f.Unload();
        });
        card.RunToolCommand("ID_公基データ取り込み");
        EXPECT_TRUE(ran);
    }

    static void setTime(SO_KoukiImport& d, int city, const char* era, double offset, double year) {
        d.ImNumber1[0].setValue(city);
        d.ImText1[1].setText(era);
        d.ImNumber1[1].setValue(offset);
        d.ImNumber1[2].setValue(year);
    }
};

TEST_F(KoukiImportTest, TextFileListedByCityAndDateThenTickedPointsSaved) {
    CardScreen& card = openFromMenu(1);
    card.ImT1[0].setText("前");
    card.ImN1[0].setValue(1);
    card.ImText1[22].setText("前の線");
    TextPoint a;  // (公)中央5 - 12
    TextPoint b;
    b.number2 = "0";
    b.number3 = "3";
    b.distance = "0";  // keeps no unit of another point
    b.shape = "";
    TextPoint otherCity;
    otherCity.city = 102;
    TextPoint zeroPadded;
    zeroPadded.date = "2023/01/01";  // does not match 2023/1/1
    TextPoint c;
    c.number1 = "北";
    c.number2 = "1";
    c.number3 = "1";
    std::string shortLine = "a,b,101,千代田区,x";
    std::string badCity = pointLine(a);
    badCity.replace(badCity.find(",101,"), 5, ",abc,");
    const std::string badBytes = "\x81\x20,\xff\xfe";  // not CP932
    const std::string path = writeTextFile("13KOUJI.TXT", "Kouki_Data,x,2023,公示",
                                           {pointLine(a), pointLine(otherCity), pointLine(zeroPadded), pointLine(b),
                                            shortLine, badCity, pointLine(c)},
                                           {badBytes});

    runImport(card, [&](SO_KoukiImport& d) {
        EXPECT_EQ(d.Label2.caption(), SO_KoukiImport::kMdbPrompt);
        d.SSOption1[3].click();
        EXPECT_EQ(d.Label2.caption(), SO_KoukiImport::kTextPrompt);
        ui.answerFileDialog(path);
        d.CSCmdBtn1[5].click();
        EXPECT_EQ(d.Label2.caption(), path);

        // Without a city, then without a time point.
        ui.answerMsgBox("市区町村を指定して下さい。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        d.ImNumber1[0].setValue(101);
        ui.answerMsgBox("価格時点を指定して下さい。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        setTime(d, 101, "令和", 2018, 5);

        // A 公示 file is refused for 基準地 (the option click empties and re-prompts: choose again).
        d.SSOption1[1].click();
        EXPECT_EQ(d.Label2.caption(), SO_KoukiImport::kTextPrompt);
        ui.answerFileDialog(path);
        d.CSCmdBtn1[5].click();
        ui.answerMsgBox("正しいファイルを指定して下さい。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
        d.SSOption1[0].click();
        ui.answerFileDialog(path);
        d.CSCmdBtn1[5].click();

        ui.answerMsgBox("読み取れない行を 3 行読み飛ばしました", forms::vbOK);
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 3);
        EXPECT_EQ(d.vaSpread1.MaxCols(), 11 + 45);
        EXPECT_EQ(d.vaSpread1.GetText(2, 1), "中央");
        EXPECT_EQ(d.vaSpread1.GetText(9, 1), "R05/01/01");
        EXPECT_EQ(d.vaSpread1.GetText(5, 1), "令和");
        EXPECT_EQ(d.vaSpread1.GetText(8, 1), "250000");
        EXPECT_EQ(d.vaSpread1.GetText(2, 3), "北");

        // Shift-click ticks the range from the row left to the row entered.
        d.vaSpread1.moveTo(1, 1);
        ui.setShift(true);
        d.vaSpread1.clickCell(1, 2);
        ui.setShift(false);
        EXPECT_EQ(d.vaSpread1.GetText(1, 1), "1");
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "1");
        EXPECT_EQ(d.vaSpread1.GetText(1, 3), "0");

        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        d.CSCmdBtn1[2].click();
        EXPECT_EQ(d.vaSpread1.GetText(1, 1), "0");  // handled rows are unticked
        EXPECT_EQ(d.vaSpread1.GetText(1, 2), "0");
    });

    // The typed case was saved before the import; the two points are cases of their own.
    Sou_jirei::LoadK01("前", 1, "", false);
    EXPECT_EQ(card.ImText1[22].text(), "前の線");
    Sou_jirei::LoadK01("(公)中央5", 12, "", false);
    EXPECT_EQ(card.ImT1[1].text(), "中央");
    EXPECT_DOUBLE_EQ(card.ImN1[1].value(), 5);
    EXPECT_DOUBLE_EQ(card.ImN1[2].value(), 12);
    EXPECT_TRUE(card.Option1[0].value());
    EXPECT_DOUBLE_EQ(card.ImNumber1[32].value(), 250000);
    EXPECT_EQ(card.ImText1[15].text(), "有");
    EXPECT_EQ(card.ImText1[16].text(), "市町村道");
    EXPECT_EQ(card.ImText1[23].text(), "東京");
    EXPECT_DOUBLE_EQ(card.ImNumber1[17].value(), 800);
    EXPECT_EQ(card.ImText1[24].text(), "m");
    EXPECT_EQ(card.ImText1[35].text(), "有");
    EXPECT_EQ(card.ImText1[36].text(), "無");  // blank
    EXPECT_EQ(card.ImText1[37].text(), "無");  // contains 無
    EXPECT_EQ(card.ImText1[46].text(), "非線引");
    EXPECT_EQ(card.ImText1[47].text(), "1住居");
    EXPECT_EQ(card.ImText1[48].text(), "準防火");
    EXPECT_DOUBLE_EQ(card.ImNumber1[20].value(), 165.5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[25].value(), 166);  // the site area box shows whole ㎡
    EXPECT_EQ(card.ImText1[53].text(), "やや不整形");
    EXPECT_EQ(card.ImText1[58].text(), "令和");
    EXPECT_DOUBLE_EQ(card.ImNumber1[36].value(), 5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[37].value(), 1);
    EXPECT_EQ(card.ImText1[22].text(), "");  // nothing of the case typed before
    EXPECT_EQ(card.lblKakaku.caption(), "250,000");

    Sou_jirei::LoadK01("(公)中央", 3, "", false);
    EXPECT_DOUBLE_EQ(card.ImNumber1[17].value(), 0);
    EXPECT_EQ(card.ImText1[24].text(), "");  // a distance of 0 leaves the unit empty
    EXPECT_EQ(card.ImText1[53].text(), "整形地");
    dao::Database db = dao::Database::open(fileFolder() + "/SO_K01.MDB");
    int cases = 0;
    for (auto rs = db.openRecordset("SELECT 管理名 FROM 主テーブル"); !rs.Eof(); rs.MoveNext()) ++cases;
    EXPECT_EQ(cases, 3);
}

TEST_F(KoukiImportTest, PackageDatabaseListedSortedAndImportedIntoTheIndustrialCard) {
    const std::string mdb = std::string(MEROVIN_JET_FIXTURES) + "/Kouki.mdb";
    CardScreen& card = openFromMenu(2);
    runImport(card, [&](SO_KoukiImport& d) {
        ui.answerMsgBox(std::string(SO_KoukiImport::kMdbPrompt) + "は存在しませんでした。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        ui.answerFileDialog(mdb);
        d.CSCmdBtn1[5].click();
        // No city, no year: every point of the kind, by city code, name, date and numbers.
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 5);
        EXPECT_EQ(d.vaSpread1.GetText(11, 5), "102");
        EXPECT_EQ(d.vaSpread1.GetText(9, 1), "R04/01/01");
        EXPECT_EQ(d.vaSpread1.GetText(2, 2), "O'Brien");
        EXPECT_EQ(d.vaSpread1.GetText(3, 3), "");  // 番号2 of 0 is left blank
        EXPECT_EQ(d.vaSpread1.GetText(4, 3), "3");
        // City 101 in 令和5.
        setTime(d, 101, "令和", 2018, 5);
        d.CSCmdBtn1[4].click();
        ASSERT_EQ(d.vaSpread1.MaxRows(), 3);
        d.CSCmdBtn1[0].click();  // 全印 On
        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        d.CSCmdBtn1[2].click();
        // Nothing ticked: nothing saved, the message still comes.
        ui.answerMsgBox("処理は終了しました", forms::vbOK);
        d.CSCmdBtn1[2].click();
        setTime(d, 101, "令和", 2018, 0);
        ui.answerMsgBox("対象データは存在しません！", forms::vbOK);
        d.ImNumber1[0].setValue(999);
        d.CSCmdBtn1[4].click();
    });

    Sou_jirei::LoadK02("(公)中央5", 12, "", false);
    EXPECT_DOUBLE_EQ(card.ImNumber1[32].value(), 250000);
    EXPECT_EQ(card.ImText1[49].text(), "非線引");  // the zone goes to 49 on the industrial card
    EXPECT_EQ(card.ImText1[35].text(), "");       // no supply items on this card
    EXPECT_EQ(card.ImText1[60].text(), "令和");
    EXPECT_DOUBLE_EQ(card.ImNumber1[33].value(), 5);
    EXPECT_DOUBLE_EQ(card.ImNumber1[34].value(), 1);
    Sou_jirei::LoadK02("(公)中央", 3, "", false);
    EXPECT_EQ(card.ImText1[15].text(), "無");
    EXPECT_EQ(card.ImText1[16].text(), "都道府県道");
    EXPECT_EQ(card.ImText1[49].text(), "調区");  // without its brackets, and no use district
    EXPECT_EQ(card.ImText1[48].text(), "");
    EXPECT_EQ(card.ImText1[24].text(), "");
    // A quote in 番号1 is a value like any other.
    Sou_jirei::LoadK02("(公)O'Brien1", 1, "", false);
    EXPECT_EQ(card.ImT1[1].text(), "O'Brien");
    EXPECT_EQ(card.ImText1[16].text(), "私道");
    EXPECT_EQ(card.ImText1[49].text(), "都計外");
    EXPECT_EQ(card.ImText1[53].text(), "相当不整形");
    EXPECT_DOUBLE_EQ(card.ImNumber1[17].value(), 100);  // "100m": its leading number
}

// A damaged package: points whose price date is no date (1e235, before the eras, missing) or whose
// key or price is missing are never listed with a made-up value; one warning names them, and the
// whole point is listed as it stands.
TEST_F(KoukiImportTest, DamagedPointsAreNamedAndNotListed) {
    const std::string mdb = std::string(MEROVIN_JET_FIXTURES) + "/Kouki_damaged.mdb";
    CardScreen& card = openFromMenu(1);
    runImport(card, [&](SO_KoukiImport& d) {
        ui.answerMsgBox(std::string(SO_KoukiImport::kMdbPrompt) + "は存在しませんでした。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        ui.answerFileDialog(mdb);
        d.CSCmdBtn1[5].click();
        ui.answerMsgBox("価格日付または項目が正しくない地点が 5 件ありました。", forms::vbOK);
        d.CSCmdBtn1[4].click();
        EXPECT_TRUE(ui.pending().empty());
        const std::string warning = ui.lastMessage();
        for (const char* point : {"千代田区中央-5-13", "千代田区中央-5-14", "千代田区中央-5-15", "千代田区-5-16",
                                  "千代田区中央-5-17"})
            EXPECT_NE(warning.find(point), std::string::npos) << point << "\n" << warning;
        ASSERT_EQ(d.vaSpread1.MaxRows(), 1);
        EXPECT_EQ(d.vaSpread1.GetText(4, 1), "12");
        EXPECT_EQ(d.vaSpread1.GetText(9, 1), "R05/01/01");
    });
}

TEST(KoukiFill, KeyAndConversions) {
    using namespace cases::kouki;
    EXPECT_EQ(KoukiCaseName({"中央", 5, 12}, 1), "(公)中央5");
    EXPECT_EQ(KoukiCaseName({"中央", 0, 12}, 1), "(公)中央");
    EXPECT_EQ(KoukiCaseName({"中央", 5, 12}, 2), "(基)中央5");
    EXPECT_EQ(ConvertPaving("舗装  "), "有");
    EXPECT_EQ(ConvertPaving("砂利"), "");
    EXPECT_EQ(ConvertRoadKind("県道"), "都道府県道");
    EXPECT_EQ(ConvertRoadKind("農道"), "農道");
    EXPECT_EQ(ConvertSupply(""), "無");
    EXPECT_EQ(ConvertSupply("有"), "有");
    EXPECT_EQ(ConvertZone("「調区」", ""), "調整");
    EXPECT_EQ(ConvertZone("調区", "1住居"), "市街化");
    EXPECT_EQ(ConvertZone("調区", ""), "調区");
    EXPECT_EQ(ConvertFireZone(""), "");
    EXPECT_EQ(ConvertFireZone("防火地域"), "防火");
    EXPECT_EQ(ConvertFireZone("指定なし"), "指定なし");
    EXPECT_EQ(ConvertShape(""), "整形地");
    // The era offset a chosen era gives: the year before its first year; none before 1989.
    EXPECT_EQ(EraOffset("平成", false), 1988);
    EXPECT_EQ(EraOffset("令和", false), 2018);
    EXPECT_EQ(EraOffset("令和", true), 2018);
    EXPECT_EQ(EraOffset("昭和", false), 0);
    EXPECT_EQ(EraOffset("大正", true), 0);
}

}  // namespace
