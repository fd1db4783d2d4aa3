// The general card's own commands and guards: factor-grid rows inserted and deleted, the route page
// handed to the desktop as one address, the case saved whenever the card closes and the close
// refused when it cannot be saved, and bad values that leave the prices neutral.
#include <gtest/gtest.h>
#include "support/wait_for.h"
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "cases/transaction_cases.h"
#include "core/base/settings.h"
#include "masters/general_masters.h"
#include "masters/ui/frmListBox.h"

namespace {

namespace fs = std::filesystem;

struct Row {
    const char* condition;
    const char* code;
    const char* item;
    const char* percent;
};

void fillGrid(forms::Grid& g, const std::vector<Row>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.SetText(1, r, rows[i].condition);
        g.SetText(2, r, rows[i].code);
        g.SetText(3, r, rows[i].item);
        g.SetText(5, r, rows[i].percent);
    }
}

std::vector<std::string> column(forms::Grid& g, int col) {
    std::vector<std::string> v;
    for (int r = 1; r <= 12; ++r) v.push_back(g.GetText(col, r));
    return v;
}

TEST_F(CardTest, FactorGridRowsAreInsertedAndDeletedAtTheActiveRow) {
    forms::Grid& g = card->vaSpread1[0];
    card->ImNumber1[0].setValue(100000);  // a price, so the rows make a factor
    const std::vector<Row> rows = {{"街路", "1101", "幅員", "5"}, {"画地", "1141", "角地", "3"}, {"環境", "0", "日照", "0"}};

    struct Case {
        const char* what;
        int button;   // 0 insert, 1 delete
        int row;
        int answer;   // vbOK / vbCancel; 0 when no question is expected
        std::vector<std::string> conditions;
        double street, site, product;
    } cases[] = {
        {"insert at 2", 0, 2, forms::vbOK, {"街路", "", "画地", "環境", "", "", "", "", "", "", "", ""}, 5, 3, 108.2},
        {"insert cancelled", 0, 2, forms::vbCancel, {"街路", "画地", "環境", "", "", "", "", "", "", "", "", ""}, 5, 3, 108.2},
        {"delete 1", 1, 1, forms::vbOK, {"画地", "環境", "", "", "", "", "", "", "", "", "", ""}, 0, 3, 103},
        {"delete cancelled", 1, 1, forms::vbCancel, {"街路", "画地", "環境", "", "", "", "", "", "", "", "", ""}, 5, 3, 108.2},
        {"insert at 12", 0, 12, forms::vbOK, {"街路", "画地", "環境", "", "", "", "", "", "", "", "", ""}, 5, 3, 108.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 1; r <= 12; ++r)
            for (int col = 1; col <= 5; ++col) g.SetText(col, r, "");
        fillGrid(g, rows);
        card->recalculate();
        g.setActiveCell(5, c.row);
        const std::string prompt =
            std::to_string(c.row) + (c.button == 0 ? "行目に行を挿入しても良いですか？" : "行目を削除しても良いですか？");
        ui.answerMsgBox(prompt, c.answer);
        card->CSCmd_T01_4[c.button].click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(ui.lastMessage(), prompt);  // the row number as it is, without padding
        EXPECT_EQ(column(g, 1), c.conditions);
        EXPECT_DOUBLE_EQ(card->ImNumber1[55].value(), c.street);
        EXPECT_DOUBLE_EQ(card->ImNumber1[58].value(), c.site);
        EXPECT_DOUBLE_EQ(card->ImNumber1[33].value(), c.product);
    }

    // A row moved keeps a code and a percentage of 0 as empty cells.
    fillGrid(g, rows);
    g.setActiveCell(5, 1);
    ui.answerMsgBox("1行目に行を挿入しても良いですか？", forms::vbOK);
    card->CSCmd_T01_4[0].click();
    EXPECT_EQ(g.GetText(1, 4), "環境");
    EXPECT_EQ(g.GetText(2, 4), "");
    EXPECT_EQ(g.GetText(5, 4), "");
    EXPECT_EQ(g.GetText(2, 2), "1101");
}

TEST_F(CardTest, DeleteHoseiRowRemovesAFilledRowWithoutAsking) {
    forms::Grid& g = card->vaSpread1[0];
    card->ImNumber1[0].setValue(100000);
    fillGrid(g, {{"街路", "1101", "幅員", "5"}, {"画地", "1141", "角地", "3"}});
    card->recalculate();
    ui.clearMessages();
    card->DeleteHoseiRow(0);
    card->DeleteHoseiRow(3);  // beyond the last row holding data
    EXPECT_EQ(g.GetText(1, 1), "街路");
    EXPECT_EQ(g.GetText(1, 2), "画地");
    card->DeleteHoseiRow(1);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(g.GetText(1, 1), "画地");
    EXPECT_EQ(g.GetText(1, 2), "");
    EXPECT_DOUBLE_EQ(card->ImNumber1[33].value(), 103);
    EXPECT_TRUE(card->AskBeforeRowDelete());
    // The next click asks again.
    g.setActiveCell(5, 1);
    ui.answerMsgBox("1行目を削除しても良いですか？", forms::vbCancel);
    card->CSCmd_T01_4[1].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(g.GetText(1, 1), "画地");
}

TEST(RoutePage, AddressIsTheSettingWithAnEncodedQuery) {
    struct Case {
        const char* base;
        const char* origin;
        const char* destination;
        const char* url;
    } cases[] = {
        {"https://maps.example/route", "35.6581,139.7017", "東京都渋谷 ＪＲ&駅",
         "https://maps.example/route?hl=ja&dirflg=d&saddr=35.6581%2C139.7017&daddr="
         "%E6%9D%B1%E4%BA%AC%E9%83%BD%E6%B8%8B%E8%B0%B7%20%EF%BC%AA%EF%BC%B2%26%E9%A7%85"},
        {"http://x", "1,2", "a?b=c#d/e", "http://x?hl=ja&dirflg=d&saddr=1%2C2&daddr=a%3Fb%3Dc%23d%2Fe"},
        {"http://x", "", "-_.!~*'()", "http://x?hl=ja&dirflg=d&saddr=&daddr=-_.!~*'()"},
    };
    for (const Case& c : cases) EXPECT_EQ(SO_T01_1::RouteUrl(c.base, c.origin, c.destination), c.url) << c.url;
}

TEST_F(CardTest, RoutePageOpensTheAddressAsOneArgument) {
    // The desktop's opener records what it was given.
    const std::string bin = dir.file("bin");
    fs::create_directories(bin);
    const std::string record = dir.file("argv");
    {
        std::ofstream f(bin + "/xdg-open");
        f << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << record << ".tmp'\nmv '" << record << ".tmp' '" << record << "'\n";
    }
    fs::permissions(bin + "/xdg-open", fs::perms(0755));
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);

    // Without a position or a destination the user is told what is missing.
    ui.answerMsgBox("事例地の緯度経度を取得してください。", forms::vbOK);
    card->Cmd_Eki.click();
    card->ImNumber1[62].setValue(35.6581);
    card->ImNumber1[63].setValue(139.7017);
    ui.answerMsgBox("最寄り駅を入力してください。", forms::vbOK);
    card->Cmd_Eki.click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(fs::exists(record));

    // A setting that is not a web address never reaches the opener.
    card->ImText1[23].setText("渋谷");
    for (const char* set : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)"}) {
        KELMAR::WriteKelmarIni("Web", "RouteMap", set);
        ui.answerMsgBox("経路を表示するアドレスが正しくありません", forms::vbOK);
        card->Cmd_Eki.click();
        EXPECT_TRUE(ui.pending().empty()) << set;
    }
    ::usleep(100000);
    EXPECT_FALSE(fs::exists(record));

    KELMAR::WriteKelmarIni("Web", "RouteMap", "https://route.example/dir");
    card->ImText1[23].setText("渋谷 $(touch pwned)");
    card->Cmd_Eki.click();
    EXPECT_TRUE(testing_support::waitFor([&] { return fs::exists(record); })) << "the opener never ran";
    ::setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    const std::string url = got.str();
    EXPECT_EQ(url.rfind("https://route.example/dir?hl=ja&dirflg=d&saddr=35.6581000%2C139.7017000&daddr=", 0), 0u) << url;
    EXPECT_NE(url.find("%20%24(touch%20pwned)%E9%A7%85|"), std::string::npos) << url;
    EXPECT_EQ(std::count(url.begin(), url.end(), '|'), 1);  // one argument
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(CardTest, ClosingSavesTheCaseAndACaseThatCannotBeSavedKeepsTheCardOpen) {
    card->Disp(nullptr);
    cases::caseState().CurrentCaseT01 = {"閉", 1};
    card->ImT1[0].setText("閉");
    card->ImN1[0].setValue(1);
    card->ImText1[59].setText("渋谷区神南");
    card->ImNumber1[10].setValue(150);
    EXPECT_TRUE(card->Unload());
    EXPECT_FALSE(card->isLoaded());
    cases::releaseTransactionCards();

    // Opened again on the case: what was there is there.
    card = &ui.load<SO_T01_1>();
    cases::caseState().CurrentCaseT01 = {"閉", 1};
    card->Disp(nullptr);
    EXPECT_EQ(card->ImText1[59].text(), "渋谷区神南");
    EXPECT_DOUBLE_EQ(card->ImNumber1[25].value(), 150);

    // The database replaced by something that is not one: the close is refused with the reason and
    // the card keeps what it shows.
    card->ImText1[59].setText("変更後");
    cases::releaseTransactionCards();
    fs::remove(inFile("SO_T01.MDB"));
    { std::ofstream(inFile("SO_T01.MDB")) << std::string(4096, 'x'); }
    ui.clearMessages();
    ui.answerMsgBox("", forms::vbOK);
    EXPECT_FALSE(card->Unload());
    EXPECT_TRUE(card->isLoaded());
    EXPECT_FALSE(ui.messages().empty());
    EXPECT_EQ(card->ImText1[59].text(), "変更後");
    EXPECT_EQ(cases::caseState().CurrentCaseT01, (cases::CaseKey{"閉", 1}));

    // Once the file can be written again the close goes through and stores the change.
    fs::remove(inFile("SO_T01.MDB"));
    EXPECT_TRUE(card->Unload());
    cases::releaseTransactionCards();
    card = &ui.load<SO_T01_1>();
    cases::caseState().CurrentCaseT01 = {"閉", 1};
    card->Disp(nullptr);
    EXPECT_EQ(card->ImText1[59].text(), "変更後");
}

// The picture pane: closed until a width is saved; opened without one it is 2925 twips wide, 4390
// while 拡大表示 is ticked; a width saved at closing opens it again at that width, a width of 0
// keeps it closed.
TEST_F(CardTest, PicturePaneOpensAtItsSavedOrItsDefaultWidth) {
    card->Disp(nullptr);
    EXPECT_FALSE(card->PanPic.visible());
    card->ShowPicturePane(true);
    EXPECT_TRUE(card->PanPic.visible());
    EXPECT_EQ(card->Spt.paneSizes().at(2), 2925);
    card->chkZoom.setChecked(true);
    card->ShowPicturePane(false);
    EXPECT_FALSE(card->PanPic.visible());
    card->ShowPicturePane(true);
    EXPECT_EQ(card->Spt.paneSizes().at(2), 4390);
    card->ShowPicturePane(true, 5000);
    EXPECT_TRUE(card->Unload());
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_T01_1", "PanPicWidth"), "5000");
    card = &ui.load<SO_T01_1>();
    card->Disp(nullptr);
    EXPECT_TRUE(card->PanPic.visible());
    EXPECT_EQ(card->Spt.paneSizes().at(2), 5000);
    EXPECT_TRUE(card->Unload());
    KELMAR::WriteKelmarIni("SO_T01_1", "PanPicWidth", "0");
    card = &ui.load<SO_T01_1>();
    card->Disp(nullptr);
    EXPECT_FALSE(card->PanPic.visible());
}

TEST_F(CardTest, ImpossibleValuesLeaveThePricesNeutral) {
    struct Case {
        const char* what;
        double area, price, circumstance;
        const char* kind;
        double estimate;
    } cases[] = {
        {"no area", 0, 20000000, 0, "", 0},
        {"no price", 200, 0, 0, "", 0},
        {"circumstance of -100 %: the factor counts as 1", 200, 20000000, 100, "売急ぎ", 100000},
        {"circumstance beyond -100 %: no estimate", 200, 20000000, 150, "売急ぎ", 0},
        {"a plain case", 200, 20000000, 0, "", 100000},
    };
    setRounding("3", "3");
    card->Option1[0].click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->ImNumber1[10].setValue(c.area);
        card->ImNumber1[6].setValue(c.price);
        card->ImText1[11].setText(c.kind);
        card->ImNumber1[12].setValue(c.circumstance);
        card->recalculate();
        EXPECT_DOUBLE_EQ(card->ImNumber1[34].value(), c.estimate);
        EXPECT_FALSE(card->ImNumber1[34].isNull());
    }
    // A transaction date that does not exist gives no time adjustment beyond the neutral 100.
    card->ImText1[8].setText("令和");
    card->ImNumber1[2].setValue(3);
    card->ImNumber1[3].setValue(2);
    card->ImNumber1[4].setValue(30);
    card->recalculate();
    EXPECT_DOUBLE_EQ(card->ImNumber1[31].value(), 100);
    EXPECT_DOUBLE_EQ(card->ImNumber1[34].value(), 100000);
}

}  // namespace

namespace {

TEST_F(CardTest, ADoubleClickAddsTheTypedWordToTheFieldsMaster) {
    struct Case {
        int box;
        int master;
        const char* word;
        bool added;  // a master of fixed lines takes no new word
    } cases[] = {{23, 10, "新神南駅", true}, {59, 3, "神南一丁目", true}, {41, 61, "平坦", true}, {40, 121, "区画整理中", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        card->ImText1[c.box].setText(c.word);
        card->ImText1[c.box].dblClick();
        std::vector<std::string> texts;
        for (const auto& e : masters::readFreeMaster(c.master)) texts.push_back(e.text);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.word) != texts.end(), c.added);
        // The pick list shows the master with the new word, serving the box; a master of fixed
        // lines that has none yet shows no empty list.
        ASSERT_NE(card->masterList(), nullptr);
        EXPECT_EQ(card->masterList()->isVisible(), c.added);
        EXPECT_EQ(card->PickTarget(), c.box);
    }
    // A box without a master of its own adds nothing.
    card->ImText1[9].setText("売買");
    card->ImText1[9].dblClick();
    EXPECT_EQ(card->ImText1[9].text(), "売買");
}

}  // namespace

namespace {

TEST_F(CardTest, AddressSplitCutsTheLotNumberAndOnRequestTheSmallDistrict) {
    card->ImText1[88].setText("大和郡山市");
    card->ImText1[59].setText("小泉町字東");
    card->ImText1[94].setText("１２３番地");
    card->ImText1[2].setText("手入力");
    struct Case {
        int answer;
        const char* printed;
    } cases[] = {
        {forms::vbCancel, "手入力"},
        {forms::vbYes, "大和郡山市小泉町字東"},
        {forms::vbNo, "大和郡山市小泉町"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ui.answerMsgBox("所在及び地番をカットします。", c.answer);
        card->Command1[0].click();
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(card->ImText1[2].text(), c.printed);
    }
    // Nothing to cut: no question, the print address stays.
    card->ImText1[59].setText("");
    card->ImText1[2].setText("そのまま");
    ui.clearMessages();
    card->Command1[0].click();
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(card->ImText1[2].text(), "そのまま");
}

TEST_F(CardTest, RoadPriceOneIsCopiedIntoAPriceLevelOnYes) {
    card->ImText1[99].setText("令和");
    card->ImNumber1[72].setValue(3);
    card->ImNumber1[73].setValue(98000);
    card->ImNumber1[82].setValue(1);
    card->ImNumber1[0].setValue(100000);
    card->recalculate();

    ui.answerMsgBox("令和3年 1月 98,000円/㎡を複写しても良いですか？", forms::vbNo);
    card->CSCmd_T01_4[3].click();
    EXPECT_EQ(card->ImText1[102].text(), "");
    EXPECT_DOUBLE_EQ(card->ImNumber1[81].value(), 0);

    ui.answerMsgBox("令和3年 1月 98,000円/㎡を複写しても良いですか？", forms::vbYes);
    card->CSCmd_T01_4[3].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(card->ImText1[102].text(), "令和");
    EXPECT_DOUBLE_EQ(card->ImNumber1[78].value(), 3);
    EXPECT_DOUBLE_EQ(card->ImNumber1[79].value(), 1);
    EXPECT_DOUBLE_EQ(card->ImNumber1[81].value(), 98000);
    const double rate = card->ImNumber1[84].value() == 0 ? 1 : card->ImNumber1[84].value() / 100;
    EXPECT_DOUBLE_EQ(card->ImNumber1[85].value(), std::round(98000 * rate));
    // The leasehold level is the other button's; this one left it alone.
    EXPECT_DOUBLE_EQ(card->ImNumber1[90].value(), 0);

    ui.answerMsgBox("を複写しても良いですか？", forms::vbYes);
    card->CSCmd_T01_4[2].click();
    EXPECT_EQ(card->ImText1[103].text(), "令和");
    EXPECT_DOUBLE_EQ(card->ImNumber1[88].value(), 1);
    EXPECT_DOUBLE_EQ(card->ImNumber1[90].value(), 98000);
}

TEST_F(CardTest, ViewingInformationIsLockedUntilReleasedAndClearedEvenWhenLocked) {
    card->ImText1[89].setText("鑑定太郎");
    card->ImNumber1[66].setValue(3);
    EXPECT_TRUE(card->ImText1[89].locked());
    EXPECT_FALSE(card->CSCmdBtn2[6].enabled());
    card->ClearViewingInfo();
    EXPECT_EQ(card->ImText1[89].text(), "");
    EXPECT_DOUBLE_EQ(card->ImNumber1[66].value(), 0);
    card->ToolCommand("ID_閲覧情報ﾛｯｸ解除");
    EXPECT_FALSE(card->ImText1[89].locked());
    EXPECT_TRUE(card->CSCmdBtn2[6].enabled());
    EXPECT_EQ(card->SSPanel3.backColor(), 0xC0C0FF);
}

}  // namespace
