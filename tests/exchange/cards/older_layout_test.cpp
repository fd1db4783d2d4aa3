// Older-layout 地価公示 data (Jet files of the fixture writer) into the open file's general cases: the
// year list, the list with the cases that carry a public number hidden, the conversion's numbers and
// wordings, the drawings, and the install folder left as it was.
#include "exchange_fixture.h"

#include <map>

#include "cases/card_wordings.h"
#include "cases/flat_cards.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/development_cases.h"
#include "core/common/kelmar_address.h"
#include "exchange/cards/older_card_setters.h"
#include "core/base/frm_msg.h"
#include "core/base/settings.h"
#include "platform/dao/jet_file.h"
#include "platform/dao/val.h"
#include "caselist/case_list.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "core/db/jet_folders.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace {

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        out[fs::relative(e.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return out;
}

}  // namespace

class OlderLayoutExchange : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        install = dir.path() / "dravik";
        fs::copy(fs::path(MEROVIN_JET_FIXTURES) / "older", install, fs::copy_options::recursive);
        writeText((install / "KOUJI/2020/MAP/A1.png").string(), "site A");
        writeText((dir.path() / "outside.png").string(), "not to be touched");
        KELMAR::WriteKelmarIni("Path", "KanteiFolder", install.string());
    }

    // Runs source 2 on the year 2020 with the options given; answers the closing boxes.
    void copyYear(bool chome, bool cut, const std::string& kind = "取引事例(一般の標準地)") {
        wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
        wizard->Prepare(kind == "取引事例(一般の標準地)" ? "SO_T01_1" : "SO_T02_1", kind, 0, 1);
        wizard->Show(false);
        auto& w = *wizard;
        w.SSOption1[2].click();
        EXPECT_TRUE(w.picPath.visible());
        ASSERT_EQ(w.Combo1.ListCount(), 2);  // the row 0 and the untitled year are not listed
        EXPECT_EQ(w.Combo1.List(1), "2020 令和2年地価公示［令和2年］");
        w.Combo1.choose(1);
        w.Check1[2].setValue(chome ? 1 : 0);
        w.Check1[0].setValue(cut ? 1 : 0);
        w.Check1[1].setValue(1);
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
        int shown = 0;
        for (int r = 1; r <= 3; ++r) {
            const bool hidden = w.vaSpread1.rowHidden(r);
            shown += hidden ? 0 : 1;
            EXPECT_EQ(w.vaSpread1.GetText(1, r) == "1", !hidden) << w.vaSpread1.GetText(2, r);
        }
        EXPECT_EQ(shown, 2);
        w.CmdNext.click();
        ui.answerMsgBox("2件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
    }

    fs::path install;
};

TEST_F(OlderLayoutExchange, TheMarkedCasesBecomeGeneralCasesWithTheirNumbersAndWordings) {
    const auto before = snapshot(install);
    copyYear(true, false);
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{"公示A-1", "公示B-2"}));
    // The other program's folder is only read.
    EXPECT_EQ(snapshot(install), before);

    Sou_jirei::LoadT01("公示A", 1, "", false);
    auto& c = *card;
    auto* supp = c.supplementForm();
    auto suppText = [&](int i) { return static_cast<forms::TextBox*>(supp->find("ImText1", i))->text(); };
    auto suppNumber = [&](int i) { return static_cast<forms::NumberBox*>(supp->find("ImNumber1", i))->value(); };
    EXPECT_TRUE(c.Option1[2].value());                      // 更地+借地権等
    EXPECT_EQ(c.ImText1[9].text(), "借地権単独");
    EXPECT_EQ(suppText(14), "借地権");
    EXPECT_EQ(c.ImNumber1[10].value(), 480);                // 規模区分 2: 500 − 20
    EXPECT_EQ(c.ImNumber1[25].value(), 480);
    EXPECT_EQ(suppNumber(7), 480);
    EXPECT_EQ(c.ImText1[12].text(), "低い");                // −5
    EXPECT_EQ(c.ImNumber1[12].value(), 5);
    EXPECT_EQ(c.ImText1[13].text(), "相続");                // 事情の内容 その他
    EXPECT_EQ(c.ImText1[7].text(), "木造2階建の敷地");      // Ｗ with 2 storeys
    EXPECT_EQ(c.ImText1[59].text(), "千代田区神田３丁目５番地");
    EXPECT_EQ(c.ImText1[2].text(), "千代田区神田３丁目");
    EXPECT_EQ(c.ImText1[8].text(), "令和");                 // no contract era: the transaction date
    EXPECT_EQ(c.ImNumber1[2].value(), 3);
    EXPECT_EQ(c.ImNumber1[3].value(), 4);
    EXPECT_EQ(c.ImNumber1[4].value(), 5);
    EXPECT_EQ(c.ImNumber1[5].value(), 53000000);            // recomputed 土地 + 建物, not V(1, 17)
    EXPECT_EQ(suppNumber(25), 53000);
    EXPECT_EQ(c.ImNumber1[17].value(), 800);
    EXPECT_EQ(c.ImText1[24].text(), "ｍ");
    EXPECT_EQ(c.ImNumber1[19].value(), 0);                  // a distance of 0 keeps no unit
    EXPECT_EQ(c.ImText1[31].text(), "");
    const std::pair<int, const char*> words[] = {{15, "有"},     {18, "良"},     {35, "有"},      {36, "有"},
                                                 {37, "無"},     {38, "無"},     {39, ""},        {46, "市街化"},
                                                 {47, "準工業"}, {48, "準防火"}, {49, "有"},      {53, "整形地"},
                                                 {54, "二方路地"}, {41, "平坦"}, {42, "平坦"}};
    for (const auto& [box, word] : words) EXPECT_EQ(c.ImText1[box].text(), word) << "ImText1(" << box << ")";
    EXPECT_EQ(c.ImNumber1[24].value(), 20);                 // 高度地区 最高 20 m
    // 画地その他 of 100 characters: three lines of 30, the last 10 dropped.
    for (int i = 56; i <= 58; ++i) EXPECT_EQ(c.ImText1[i].text(), std::string(30, 'a')) << i;
    // The breakdown without the cut: both rows stay and count.
    EXPECT_EQ(c.vaSpread1[0].GetText(1, 1), "街路");
    EXPECT_EQ(c.vaSpread1[0].GetText(2, 2), "1144");
    EXPECT_EQ(c.ImNumber1[55].value(), -3);
    EXPECT_EQ(c.ImNumber1[58].value(), 2);
    // The drawings: the site drawing comes along; a name leaving the folder does not.
    EXPECT_EQ(readText(dir.file("0007/MAP/A1.png")), "site A");
    EXPECT_EQ(readText(dir.file("outside.png")), "not to be touched");
    cases::OpenCaseDatabase maps(dir.file("0007/SO_MAP.MDB"));
    auto rs = maps.db().openRecordset("SELECT 事例区分, 位置図, 地形図 FROM 図形１ WHERE 管理番号 = '公示A'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "取引事例(一般の標準地)");
    EXPECT_EQ(rs[1].toText(), "MAP/A1.png");
    EXPECT_EQ(rs[2].isNull() ? std::string() : rs[2].toText(), "");

    // A prospective residential case reads page 5.
    Sou_jirei::LoadT01("公示B", 2, "", false);
    EXPECT_EQ(c.ImText1[8].text(), "平成");                 // the contract date
    EXPECT_EQ(c.ImNumber1[2].value(), 30);
    EXPECT_EQ(c.ImNumber1[42].value(), 0.2);
    EXPECT_EQ(c.ImNumber1[31].value(), 101);
    EXPECT_EQ(c.ImNumber1[32].value(), 0);
    EXPECT_EQ(c.Check1[0].value(), 1);                      // 建付減価 0 ticks "( － )表示にする"
    EXPECT_EQ(c.ImText1[102].text(), "平成");
    EXPECT_EQ(c.ImText1[103].text(), "平成");
    EXPECT_EQ(c.vaSpread1[0].GetText(1, 1), "宅地化");
    EXPECT_TRUE(c.SSCheck1[0].value());
    EXPECT_EQ(c.ImText1[7].text(), "更地");
}

// Step 2 lists the year from its copied Jet files; the copy is converted only for a search or the run.
// The list must be the one the converted copy gives, cell for cell, its hidden rows too.
TEST_F(OlderLayoutExchange, TheListFromTheCopiedJetFilesIsTheListOfTheConvertedCopy) {
    const std::string copied = exchange::cards::KAN_WizCRD::workFolder() + "/KO_T01.MDB";
    // The same listing from a converted copy of the year, made apart.
    const fs::path apart = dir.path() / "converted";
    fs::copy(install / "KOUJI/2020", apart, fs::copy_options::recursive);
    KELMAR::ConvertJetFolder(apart.string(), true);
    ASSERT_FALSE(dao::isJetFile((apart / "KO_T01.MDB").string()));
    forms::Form apartForm("KAN_WizCRD_APART");
    forms::Grid expected(apartForm, "vaSpread1");
    Sou_jirei::SetJireiListHeader(expected, "取引事例(公示)");
    Sou_jirei::FillJireiList(expected, "取引事例(公示)", (apart / "KO_T01.MDB").string(), "", 0);
    ASSERT_EQ(expected.MaxRows(), 3);

    // Sources 2 and 4 read the same year folder layout; 4 also offers the search.
    for (int source : {2, 4}) {
        SCOPED_TRACE(source);
        KELMAR::WriteKelmarIni("Path", "BrontalFolder", install.string());
        auto& w = openWizard();
        w.SSOption1[source].click();
        w.Combo1.choose(1);
        ASSERT_TRUE(dao::isJetFile(copied));  // copied at step 1, not yet converted
        w.CmdNext.click();
        EXPECT_TRUE(dao::isJetFile(copied));
        ASSERT_EQ(w.vaSpread1.MaxRows(), expected.MaxRows());
        ASSERT_EQ(w.vaSpread1.MaxCols(), expected.MaxCols());
        for (int r = 1; r <= expected.MaxRows(); ++r) {
            EXPECT_EQ(w.vaSpread1.rowHidden(r), expected.rowHidden(r)) << r;
            for (int c = 2; c <= expected.MaxCols(); ++c)
                EXPECT_EQ(w.vaSpread1.GetText(c, r), expected.GetText(c, r)) << "row " << r << ", column " << c;
        }
        if (source == 4) {
            ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
                static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る");
            });
            w.CSCmdBtn1[3].click();
            EXPECT_FALSE(dao::isJetFile(copied));  // the search reads the converted copy
            EXPECT_EQ(w.vaSpread1.MaxRows(), expected.MaxRows());
        }
        if (source == 4) continue;
        // The run converts the copy it reads.
        w.CmdNext.click();
        ui.answerMsgBox("2件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_FALSE(dao::isJetFile(copied));
        w.Unload();
        EXPECT_EQ(storedKeys(), (std::vector<std::string>{"公示A-1", "公示B-2"}));
    }
}

// A copied year that cannot be converted when the run starts: said so, nothing copied, no completion.
TEST_F(OlderLayoutExchange, ACopyThatCannotBeConvertedStopsTheRunBeforeAnyCase) {
    auto& w = openWizard();
    w.SSOption1[2].click();
    w.Combo1.choose(1);
    w.CmdNext.click();
    ASSERT_EQ(w.vaSpread1.MaxRows(), 3);
    const std::string copied = exchange::cards::KAN_WizCRD::workFolder() + "/KO_T01.MDB";
    const std::string whole = readText(copied);
    writeText(copied, whole.substr(0, 2048));  // still a Jet file by its head, its tables cut off
    w.CmdNext.click();
    ui.answerMsgBox(exchange::cards::KAN_WizCRD::kWorkCopyFailed, forms::vbOK);
    ui.answerMsgBox("処理を中止しました。", forms::vbOK);
    w.CmdOK.click();
    EXPECT_EQ(w.processedCount(), 0);
    EXPECT_TRUE(storedKeys().empty());
}

TEST_F(OlderLayoutExchange, TheDirectionCutEmptiesTheOrientationRowAndLeavesItUncounted) {
    copyYear(false, true);
    Sou_jirei::LoadT01("公示A", 1, "", false);
    auto& c = *card;
    EXPECT_EQ(c.ImText1[59].text(), "千代田区神田三丁目５番地");  // without the chome option
    EXPECT_EQ(c.vaSpread1[0].GetText(1, 2), "");
    EXPECT_EQ(c.vaSpread1[0].GetText(2, 2), "");
    EXPECT_EQ(c.ImNumber1[58].value(), 0);
    EXPECT_EQ(c.ImNumber1[55].value(), -3);
}

TEST_F(OlderLayoutExchange, LargeFactoryCasesTakeTheirOwnBoxes) {
    copyYear(false, false, "取引事例(大規模工場用地)");
    cases::OpenCaseDatabase db(dir.file("0007/SO_T02.MDB"));
    auto value = [&](const char* table, int box) {
        auto rs = db.db().openRecordset(std::string("SELECT 値 FROM ") + table +
                                            " WHERE 管理名 = '公示A' AND 管理番号 = 1 AND フォーム名 = 'SO_T02_1' AND コントロール番号 = ?",
                                        {dao::Variant(box)});
        return rs.Eof() || rs[0].isNull() ? std::string() : rs[0].toText();
    };
    EXPECT_EQ(value("文字テーブル", 7), "住宅地域");        // 地域の特性, no "の敷地"
    EXPECT_EQ(value("文字テーブル", 37), "千代田区神田三丁目５番地");
    EXPECT_EQ(value("文字テーブル", 49), "無");             // 公害発生の危険性
    EXPECT_EQ(value("文字テーブル", 36), "平坦");
    EXPECT_EQ(value("文字テーブル", 56), std::string(30, 'a'));
    EXPECT_EQ(value("文字テーブル", 57), std::string(30, 'a'));
    EXPECT_EQ(value("文字テーブル", 58), "");
    EXPECT_EQ(value("文字テーブル", 35), "");              // no supply boxes on this card
    EXPECT_EQ(dao::vbVal(value("実数テーブル", 24)), 0.5);  // 月率変動率
    EXPECT_EQ(dao::vbVal(value("実数テーブル", 44)), 0.5);
    EXPECT_EQ(dao::vbVal(value("実数テーブル", 58)), -3);   // 街路
    EXPECT_EQ(dao::vbVal(value("実数テーブル", 10)), 480);
}

TEST_F(OlderLayoutExchange, AnExistingCaseIsReplacedOnlyAfterTheQuestion) {
    storeGeneralCase(7, "公示A", 1, 9);
    struct Case {
        int button;  // msg1: 0 上書き, 1 無視
        const char* place;
    } table[] = {{1, "港区南青山9丁目"}, {0, "千代田区神田三丁目５番地"}};
    for (const Case& c : table) {
        ui.onModal("msg1", [&](forms::Form& f) { static_cast<msg1&>(f).Command1[c.button].click(); });
        copyYear(false, false);
        EXPECT_EQ(storedText("公示A", 1, 59), c.place);
    }
}

TEST_F(OlderLayoutExchange, RentalCasesComeWithOrWithoutTheirLotNumbers) {
    auto& rental = ui.load<cases::ui::Qv_SO_S05>();
    auto* extra = &cases::rentalCard().extraItemsForm();
    (void)extra;
    struct Case {
        int answer;
        const char* place;
    } table[] = {{forms::vbYes, "千代田区神田三丁目"}, {forms::vbNo, "千代田区神田三丁目５番地"}};
    for (const Case& c : table) {
        // Emptied before each run, as the card's クリア leaves it: Start refuses a run while the card
        // shows a case it copies.
        rental.ImT_S05_1[0].setText("");
        rental.ImN_S05_1[0].setValue(0);
        cases::caseState().CurrentCaseS05 = {};
        Sou_jirei::ClearS05Card();
        ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
            auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
            EXPECT_TRUE(w.SSOption1[4].value());  // 公示 of the card: the sibling product's 地価公示
            w.SSOption1[2].click();
            w.Combo1.choose(1);
            w.CmdNext.click();
            ASSERT_EQ(w.vaSpread1.MaxRows(), 2);
            w.CmdNext.click();
            ui.answerMsgBox("所在の番地は自動的にカットしてもよろしいですか？", c.answer);
            if (c.answer == forms::vbNo)  // the second run meets the cases of the first
                ui.onModal("msg1", [](forms::Form& m) { static_cast<msg1&>(m).Command1[2].click(); });
            ui.answerMsgBox("2件データを読込しました。", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            w.CmdOK.click();
            w.CmdCancel.click();
        });
        rental.SSActiveToolBars1.run("ID_データ授受公示");
        rental.ImT_S05_1[0].setText("賃R");
        rental.ImN_S05_1[0].setValue(1);
        cases::caseState().CurrentCaseS05 = {"賃R", 1};
        cases::caseState().NoSaveBeforeLoadS05 = 1;
        Sou_jirei::LoadS05(0);
        EXPECT_EQ(rental.ImT_S05_1[8].text(), c.place);
    }
    auto& sfkk = cases::rentalCard().extraItemsForm();
    EXPECT_EQ(rental.ImT_S05_1[1].text(), "令和");
    EXPECT_EQ(rental.ImT_S05_2[2].text(), "ＲＣ");
    EXPECT_EQ(rental.ImT_S05_2[19].text(), "駅近エレベーター有");  // one line, widened
    EXPECT_EQ(rental.ImT_S05_1[36].text(), "有");
    EXPECT_EQ(rental.ImN_S05_1[10].value(), 50);
    EXPECT_EQ(rental.ImN_S05_1[17].value(), 250000);
    EXPECT_EQ(rental.ImN_S05_1[18].value(), 5000);        // recomputed from the area
    EXPECT_EQ(rental.ImN_S05_2[0].value(), 8);
    EXPECT_EQ(rental.ImN_S05_3[5].value(), 102);
    EXPECT_TRUE(static_cast<forms::OptionButton*>(sfkk.find("SSOption1", 1))->value());  // 事例区分 2: 基準
    EXPECT_EQ(static_cast<forms::TextBox*>(sfkk.find("ImText1", 0))->text(), "ｶﾝﾀﾞ");
    EXPECT_EQ(static_cast<forms::CheckBox*>(sfkk.find("SSCheck1", 0))->value(), 1);
    EXPECT_EQ(cases::caseState().TextCodesS05(3, 1), 7);
    EXPECT_EQ(cases::caseState().TextCodesS05(2, 2), 4);
    // A case with Null classes: 公示 and "0.協会公開".
    rental.ImT_S05_1[0].setText("賃S");
    rental.ImN_S05_1[0].setValue(2);
    cases::caseState().CurrentCaseS05 = {"賃S", 2};
    Sou_jirei::LoadS05(0);
    EXPECT_TRUE(rental.SSOption_S05_1[2].value());
    EXPECT_TRUE(static_cast<forms::OptionButton*>(sfkk.find("SSOption1", 0))->value());
    rental.Unload();
    cases::releaseStoreCards();
}

TEST_F(OlderLayoutExchange, ADevelopmentCaseTakesTheCallersScaleAndItsStoredAmounts) {
    KELMAR::WriteKelmarIni("Path", "BrontalFolder", install.string());
    auto& development = ui.load<Qv_SO_Z01>();
    development.Disp(nullptr, 1);  // the large-factory development card
    ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
        auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
        EXPECT_TRUE(w.SSOption1[4].value());
        EXPECT_FALSE(w.SSOption1[2].enabled());  // the older system's folders hold no development cases
        w.Combo1.choose(1);
        w.CmdNext.click();
        ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
        w.CmdNext.click();
        ui.answerMsgBox("1件データを読込しました。", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.CmdCancel.click();
    });
    development.SSActiveToolBars1.run("ID_データ授受公示");
    development.ImT_Z01_1[0].setText("造Z");
    development.ImN_Z01_1[0].setValue(1);
    cases::caseState().CurrentCaseZ01 = {"造Z", 1};
    cases::caseState().NoSaveBeforeLoadZ01 = 1;
    int address = 0;
    Sou_jirei::LoadZ01(0, 1, address);
    EXPECT_EQ(development.ImT_Z01_1[6].text(), "八王子市館町１０９７番地");
    EXPECT_EQ(development.ImT_Z01_1[31].text(), KELMAR::StripLotNumber("八王子市館町１０９７番地"));
    EXPECT_EQ(development.ImT_Z01_1[7].text(), "館ヶ丘団地");
    EXPECT_TRUE(development.SSOption_Z01_1[5].value());   // 大規模, from the calling card
    EXPECT_EQ(development.SSCheck_Z01_2.value(), 1);
    EXPECT_EQ(development.ImT_Z01_4[0].text(), "宅地造成");
    EXPECT_EQ(development.ImT_Z01_4[3].text(), "付帯一");
    EXPECT_EQ(development.ImN_Z01_1[8].value(), 5000);
    EXPECT_EQ(development.ImN_Z01_5[2].value(), 0.3);
    EXPECT_EQ(development.vaSpread_Z01_4[0].GetText(1, 1), "造成工事");
    EXPECT_EQ(development.vaSpread_Z01_4[0].GetText(2, 1), "");  // a stored 0 shows empty
    EXPECT_EQ(dao::vbVal(development.vaSpread_Z01_4[0].GetText(3, 1)), 1500);
    EXPECT_EQ(dao::vbVal(development.vaSpread_Z01_4[0].GetText(2, 2)), 1234);
    development.Unload();
    cases::releaseStoreCards();
}

TEST_F(OlderLayoutExchange, TheCircumstanceSettersCompareAsTheyRead) {
    auto* supp = card->supplementForm();
    auto suppText = [&] { return static_cast<forms::TextBox*>(supp->find("ImText1", 10))->text(); };
    struct Case {
        const char* presence;
        const char* kind;
        const char* t11;
        const char* t12;
        const char* t13;
        const char* supplement;
    } table[] = {
        {"有", "買進み", "買進み", "高い", "理由", "買進み"},
        {"有 ", "買進み", "買進み", "高い", "理由", ""},  // the supplement compares the text as read
        {"有", "その他", "", "", "理由", ""},
        {"無", "", "事情なし", "", "理由", "事情なし"},
    };
    for (const Case& c : table) {
        cases::ClearTransactionCard(1, *card, supp, 1);
        Sou_jirei::SetJijouT01(*card, supp, c.presence, c.kind, "", "理由");
        EXPECT_EQ(card->ImText1[11].text(), c.t11) << c.presence << c.kind;
        EXPECT_EQ(card->ImText1[12].text(), c.t12) << c.presence << c.kind;
        EXPECT_EQ(card->ImText1[13].text(), c.t13) << c.presence << c.kind;
        EXPECT_EQ(suppText(), c.supplement) << c.presence << c.kind;
    }
    // The large-factory card takes nothing for "その他".
    cases::ClearTransactionCard(1, *card, supp, 1);
    Sou_jirei::SetJijouT02(*card, supp, "有", "その他", "", "理由");
    EXPECT_EQ(card->ImText1[13].text(), "");
    // 高度地区 with 最低: "有", the height left alone.
    card->ImNumber1[24].setValue(7);
    Sou_jirei::SetKoudoChiku(*card, "高度地区 ", "最低", 20);
    EXPECT_EQ(card->ImText1[49].text(), "有");
    EXPECT_EQ(card->ImNumber1[24].value(), 7);
}

TEST(OlderWordings, TheNormalisersMapTheOlderWords) {
    using F = std::string (*)(const std::string&);
    struct Case {
        F fn;
        const char* in;
        const char* out;
    } table[] = {
        {Sou_jirei::NormalizeHosou, "アスファルト", "有"},   {Sou_jirei::NormalizeHosou, "他 ", "有"},
        {Sou_jirei::NormalizeHosou, "未舗装", "無"},         {Sou_jirei::NormalizeSekkin, "行き止まり", "劣"},
        {Sou_jirei::NormalizeSekkin, "優", "良"},            {Sou_jirei::NormalizeSekkin, "普通", "普通"},
        {Sou_jirei::NormalizeSuidouGas, "簡易ガス", "有"},   {Sou_jirei::NormalizeSuidouGas, "無", "無"},
        {Sou_jirei::NormalizeSuidouGas, "井戸", "井戸"},     {Sou_jirei::NormalizeNashi, "", "無"},
        {Sou_jirei::NormalizeNashi, "特にナシ", "無"},       {Sou_jirei::NormalizeNashi, "高圧線", "有"},
        {Sou_jirei::NormalizeKuikiKubun, "（都）", "非線引"}, {Sou_jirei::NormalizeKuikiKubun, "「調区」", "調整"},
        {Sou_jirei::NormalizeKuikiKubun, "準都市計画区域", "準都計"}, {Sou_jirei::NormalizeKuikiKubun, "都計外", "都計外"},
        {Sou_jirei::NormalizeJunkou, "無", "指定無"},        {Sou_jirei::NormalizeJunkou, "1住居", "1住居"},
        {Sou_jirei::NormalizeJunbou, "準防", "準防火"},      {Sou_jirei::NormalizeSettou, "四方路", "四方路地"},
        {Sou_jirei::NormalizeSettou, "角地", "角地"},        {Sou_jirei::NormalizeKakuchiKeijou, "ほぼ台形", "やや不整形"},
    };
    for (const Case& c : table) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
    EXPECT_EQ(Sou_jirei::NormalizeDouroShurui("県道 "), "都道府県道");
    EXPECT_EQ(Sou_jirei::NormalizeDouroShurui("村道"), "市町村道");
    EXPECT_EQ(Sou_jirei::NormalizeDouroShurui("私道"), "私道");
    EXPECT_EQ(Sou_jirei::NormalizeSuidouGas("処理区域外"), "有");
    EXPECT_EQ(Sou_jirei::NormalizeNashi("無　"), "有");  // a full-width blank is kept: not in the list
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("ＲＣ ", "x"), "鉄筋コンクリート造");
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("その他", "軽量鉄骨造  "), "その他");   // the other structure is ignored
    // Words the normalisers leave or default: half-width RC and ＲＣ with more after it unchanged, the
    // card's own 市街化 and the empty class unchanged, paving outside the list (舗装, 砂利) and none 無.
    const Case more[] = {
        {Sou_jirei::NormalizeKuikiKubun, "市街化", "市街化"}, {Sou_jirei::NormalizeKuikiKubun, "", ""},
        {Sou_jirei::NormalizeHosou, "", "無"},               {Sou_jirei::NormalizeHosou, "舗装", "無"},
        {Sou_jirei::NormalizeHosou, "砂利", "無"},
    };
    for (const Case& c : more) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("RC", ""), "RC");
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("ＲＣ造", ""), "ＲＣ造");
    // Only half-width blanks are trimmed: a full-width blank (or a tab) after the word is more after it.
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("ＲＣ　", ""), "ＲＣ　");
    EXPECT_EQ(Sou_jirei::NormalizeKouzou("ＲＣ\t", ""), "ＲＣ\t");
    EXPECT_EQ(Sou_jirei::NormalizeKakuchiKeijou("正方形　"), "正方形　");
    EXPECT_EQ(Sou_jirei::NormalizeKakuchiKeijou("不整形 "), "相当不整形");
}

// An older development or rental case whose key the other program padded with spaces is listed, and
// found, under that key: the copy stores it under the key the list shows, so a card open on the trimmed
// key is another case and keeps what was typed, and one open on the listed key refuses the run.
TEST_F(OlderLayoutExchange, APaddedOlderKeyIsCopiedUnderTheKeyTheListShows) {
    KELMAR::WriteKelmarIni("Path", "BrontalFolder", install.string());
    auto& development = ui.load<Qv_SO_Z01>();
    development.Disp(nullptr, 1);
    const auto stored = [&](const std::string& name) {
        const std::string path = (dir.path() / "0007" / "Qv_SO_Z01.MDB").string();
        if (!std::filesystem::exists(path)) return false;
        cases::OpenCaseDatabase db(path);
        return !db.db().openRecordset("SELECT 管理１ FROM 造成１ WHERE 管理１ = ? AND 管理２ = 1", {dao::Variant(name)}).Eof();
    };
    struct Case {
        const char* shown;  // the key on the card
        bool refused;
    } table[] = {{"造Z", false}, {"造Z ", true}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.shown);
        Sou_jirei::ClearZ01Card(1);
        development.ImT_Z01_1[0].setText(c.shown);
        development.ImN_Z01_1[0].setValue(1);
        cases::caseState().CurrentCaseZ01 = {c.shown, 1};
        development.ImT_Z01_1[7].setText("打ち込み中");
        ui.onModal("KAN_WizCRD", [&](forms::Form& f) {
            auto& w = static_cast<exchange::cards::KAN_WizCRD&>(f);
            w.Combo1.choose(1);
            w.CmdNext.click();
            ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
            {
                // The other program's key, padded.
                cases::OpenCaseDatabase db(w.sourceFolder() + w.sourceFileName());
                for (const char* t : {"造成１", "造成補正", "造成２", "造成３"})
                    db.db().execute(std::string("UPDATE ") + t + " SET 管理１ = '造Z ' WHERE 管理１ = '造Z'");
            }
            w.CmdBack.click();
            w.vaSpread1.setMaxRows(0);
            w.CmdNext.click();
            ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
            ASSERT_EQ(w.vaSpread1.GetText(2, 1), "造Z ");
            if (c.refused) {
                ui.answerMsgBox("に複写する事例（造Z －1）が表示されています。何も複写していません。", forms::vbOK);
            } else {
                ui.answerMsgBox("1件データを読込しました。", forms::vbOK);
                ui.answerMsgBox("完了しました。", forms::vbOK);
            }
            w.CmdNext.click();
            w.CmdOK.click();
            w.CmdCancel.click();
        });
        development.SSActiveToolBars1.run("ID_データ授受公示");
        EXPECT_EQ(development.ImT_Z01_1[0].text(), c.shown);
        EXPECT_EQ(development.ImT_Z01_1[7].text(), "打ち込み中");
        EXPECT_TRUE(stored("造Z ")) << "the listed case, under the key the list shows";
    }
    development.Unload();
    cases::releaseStoreCards();
}
