// 県・市区町村登録, the window of the defaults a first valuation file needs: a code typed into either
// box counts however the box is left, as a click on its list does; a window opened and left, or one
// whose files could not be read, changes no setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/base/settings.h"
#include "fixture.h"
#include "masters/db_access.h"
#include "masters/lookups.h"
#include "masters/ui/KAN_MST_003.h"
#include "platform/forms/controls.h"
#include "store/master_databases.h"

namespace fs = std::filesystem;

namespace {

using masters::ui::KAN_MST_003;

class DefaultCodesScreen : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        fs::create_directories(dir.file("MST_KAN"));
    }
    // 東京都's appraisers.
    void appraisers() {
        KELMAR::CreatePrefectureMasterDatabase(2, 0, caseMaster("MST_004_13.MDB"));
        auto db = dao::Database::open(caseMaster("MST_004_13.MDB"));
        db.execute("INSERT INTO マスタ (コード, 評価員) VALUES (1, '鑑定太郎'), (12, '鑑定花子')");
    }
    std::string kelmarIni() const {
        std::ifstream in(dir.file("Kelmar.ini"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The ways a box is left: Enter, Tab, a click on another box, and 戻る straight after the typing.
struct Leaving {
    const char* name;
    std::function<void(KAN_MST_003&, forms::NumberBox&)> leave;
};
const Leaving kLeavings[] = {
    {"Enter", [](KAN_MST_003&, forms::NumberBox& box) { box.pressEnter(); }},
    {"Tab", [](KAN_MST_003&, forms::NumberBox& box) { box.pressKey(forms::vbKeyTab); }},
    {"a click on the folder box", [](KAN_MST_003& s, forms::NumberBox&) { s.ImTxtPath.mouseClick(); }},
    {"戻る", [](KAN_MST_003& s, forms::NumberBox&) { s.SSActiveToolBars1.run("ID_戻る"); }},
};

// A code typed into 規定評価員コード shows its appraiser's name, as a click on the list does, however
// the box is left, and the file list's label then names the appraiser.
TEST_F(DefaultCodesScreen, ATypedAppraiserCodeShowsItsNameHoweverTheBoxIsLeft) {
    appraisers();
    for (const Leaving& way : kLeavings) {
        SCOPED_TRACE(way.name);
        KELMAR::WriteKelmarIni("KenCode", "", "13");
        KELMAR::WriteKelmarIni("HyoukainCode", "", "0");
        KELMAR::WriteKelmarIni("HyoukainName", "", "");
        auto& s = ui.load<KAN_MST_003>();
        s.ImNumber1[1].focus();
        ASSERT_TRUE(s.List1.visible());
        s.ImNumber1[1].type("12");
        way.leave(s, s.ImNumber1[1]);
        if (s.isLoaded()) {
            EXPECT_EQ(s.ImText1[0].text(), "鑑定花子");
            s.SSActiveToolBars1.run("ID_戻る");
        }
        EXPECT_FALSE(s.isLoaded());
        EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainCode", ""), "12");
        EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainName", ""), "鑑定花子");
        EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    }
}

// A code typed into 規定県コード switches the prefecture list and the municipalities to that prefecture
// however the box is left (a click on the list's row of another prefecture then takes that one), so
// the municipalities typed next go into the file of the prefecture the box names.
TEST_F(DefaultCodesScreen, ATypedPrefectureCodeSwitchesTheListHoweverTheBoxIsLeft) {
    struct Way {
        const char* name;
        std::function<void(KAN_MST_003&)> leave;
        int shown;  // the prefecture on show after it
    } const ways[] = {
        {"Enter", [](KAN_MST_003& s) { s.ImNumber1[0].pressEnter(); }, 12},
        {"Tab", [](KAN_MST_003& s) { s.ImNumber1[0].pressKey(forms::vbKeyTab); }, 12},
        {"a click on the municipalities", [](KAN_MST_003& s) { s.vaSpread1.clickCell(2, 1); }, 12},
        {"a click on 神奈川県's row", [](KAN_MST_003& s) { s.vaSpread2.clickCell(1, 14); }, 14},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (const char* f : {"MST_003_01.MDB", "MST_003_12.MDB", "MST_003_14.MDB"}) fs::remove(caseMaster(f));
        KELMAR::WriteKelmarIni("KenCode", "", "0");
        KELMAR::WriteKelmarIni("KenName", "", "");
        auto& s = ui.load<KAN_MST_003>();
        s.ImNumber1[0].focus();
        s.ImNumber1[0].type("12");
        // Enter and Tab go on to 規定評価員コード, which looks for 千葉県's appraisers and says there are
        // none yet.
        const bool next = std::string(way.name) == "Tab" || std::string(way.name) == "Enter";
        if (next) ui.answerMsgBox("千葉県の鑑定評価員：" + caseMaster("MST_004_12.MDB"), forms::vbOK);
        way.leave(s);
        EXPECT_TRUE(ui.pending().empty());
        ui.clearMessages();
        const std::string code = std::to_string(way.shown);
        EXPECT_EQ(s.vaSpread2.ActiveRow(), way.shown);
        EXPECT_EQ(s.ImNumber1[0].value(), way.shown);
        EXPECT_EQ(s.currentFile(), caseMaster("MST_003_" + code + ".MDB"));
        EXPECT_EQ(s.caption(), "県・市区町村登録 [" + caseMaster("MST_003_" + code + ".MDB") + "]");
        s.vaSpread1.typeCell(1, 1, "101");
        s.vaSpread1.typeCell(2, 1, way.shown == 12 ? "千葉市中央区" : "横浜市鶴見区");
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_EQ(KELMAR::GetMunicipalityField(way.shown, 101, "内容"), way.shown == 12 ? "千葉市中央区" : "横浜市鶴見区");
        EXPECT_FALSE(fs::exists(caseMaster("MST_003_01.MDB"))) << "北海道 took what was typed";
        EXPECT_EQ(KELMAR::ReadKelmarIni("KenCode", ""), code);
        EXPECT_EQ(KELMAR::ReadKelmarIni("KenName", ""), way.shown == 12 ? "千葉県" : "神奈川県");
        EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
        ui.clearMessages();
    }
}

// The window opened and left by 戻る without a key typed writes no setting; nor does it after the
// municipalities of the default prefecture could not be read (a damaged file), where the boxes hold
// the settings as they are kept and the grid takes no typing that could not be kept.
TEST_F(DefaultCodesScreen, OpenedAndLeftAfterAFailedReadTheSettingsStayAsTheyWere) {
    appraisers();
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "1");
    KELMAR::WriteKelmarIni("HyoukainName", "", "鑑定太郎");
    const std::string settings = kelmarIni();
    {
        auto& s = ui.load<KAN_MST_003>();
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_EQ(kelmarIni(), settings);
    }
    // 200 damaged bytes at offset 100 of the municipalities' file.
    const std::string tokyo = caseMaster("MST_003_13.MDB");
    masters::createMasterFile(5, tokyo);
    dao::releaseIdleConnections();
    {
        std::fstream f(tokyo, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        for (int i = 0; i < 200; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xFF));
    }
    const std::string damaged = [&] {
        std::ifstream in(tokyo, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ui.answerMsgBox("「東京都」の市区町村を読み込めませんでした。", forms::vbOK);
    auto& s = ui.load<KAN_MST_003>();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.ImNumber1[0].value(), 13);
    EXPECT_EQ(s.ImNumber1[1].value(), 1);
    EXPECT_EQ(s.ImText1[0].text(), "鑑定太郎");
    EXPECT_TRUE(s.vaSpread1.locked());
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(kelmarIni(), settings);
    std::ifstream in(tokyo, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == damaged) << "the damaged file was written";
}

// The default prefecture's municipalities could not be read as the window opened: its code typed
// again (Enter, Tab; said once already), or the code of another prefecture whose file cannot be read
// either (said once), leaves the box on the default prefecture, so that leaving the window writes no
// setting; a prefecture whose file reads is then shown and taken.
TEST_F(DefaultCodesScreen, ACodeTypedAfterAFailedReadLeavesTheDefaultPrefectureAsItIsKept) {
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("KenName", "", "東京都");
    const std::string settings = kelmarIni();
    auto damage = [&](const char* file) {
        masters::createMasterFile(5, caseMaster(file));
        dao::releaseIdleConnections();
        std::fstream f(caseMaster(file), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        for (int i = 0; i < 200; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xFF));
    };
    damage("MST_003_13.MDB");
    damage("MST_003_12.MDB");
    struct Try {
        const char* typed;
        const char* said;
        int key;
    } const tries[] = {{"13", nullptr, forms::vbKeyReturn}, {"13", nullptr, forms::vbKeyTab}, {"12", "「千葉県」", forms::vbKeyReturn},
                       {"12", "「千葉県」", forms::vbKeyTab}};
    for (const Try& t : tries) {
        SCOPED_TRACE(std::string(t.typed) + (t.key == forms::vbKeyTab ? " Tab" : " Enter"));
        ui.answerMsgBox("「東京都」の市区町村を読み込めませんでした。", forms::vbOK);
        auto& s = ui.load<KAN_MST_003>();
        s.ImNumber1[0].focus();
        if (t.said) ui.answerMsgBox(std::string(t.said) + "の市区町村を読み込めませんでした。", forms::vbOK);
        // The focus goes on to 規定評価員コード, which looks for 東京都's appraisers.
        ui.answerMsgBox("東京都の鑑定評価員：" + caseMaster("MST_004_13.MDB"), forms::vbOK);
        s.ImNumber1[0].type(t.typed);
        s.ImNumber1[0].pressKey(t.key);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(s.ImNumber1[0].value(), 13);
        EXPECT_EQ(s.vaSpread2.ActiveRow(), 13);
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_FALSE(s.isLoaded());
        EXPECT_EQ(kelmarIni(), settings);
        ui.clearMessages();
    }
    ui.answerMsgBox("「東京都」の市区町村を読み込めませんでした。", forms::vbOK);
    auto& s = ui.load<KAN_MST_003>();
    s.ImNumber1[0].focus();
    s.ImNumber1[0].type("14");
    s.vaSpread1.clickCell(2, 1);
    EXPECT_EQ(s.currentFile(), caseMaster("MST_003_14.MDB"));
    EXPECT_FALSE(s.vaSpread1.locked());
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenCode", ""), "14");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenName", ""), "神奈川県");
}

}  // namespace
