// Clearing a card, its drawing pane and title, and the small support routines of the cards.
#include <gtest/gtest.h>

#include "case_fixture.h"
#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/case_kinds.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "test_cards.h"

namespace {

// Checks what is emptied, kept or set to a default when a card is cleared, and the helpers that
// build titles, file names, region names, land types and pick lists. This fixture fills a card
// with values that differ from the cleared state, so a control that was skipped shows up. Several
// routines take only a form name or a kind and find the card among the loaded forms, so a card
// must be loaded through the headless UI before they are called. Others work on settings and
// database files in the fixture's folder, and the titles read the shared case state.
class CardClearTest : public CaseStoreTest {
protected:
    void SetUp() override {
        CaseStoreTest::SetUp();
        card.ImT1[0].setText("A");
        card.ImN1[0].setValue(5);
        card.ImT1[1].setText("事例");
        card.ImN1[1].setValue(3);
        // Each box gets its index plus 1, so none starts at 0, and boxes 80 and 89 hold 81 and 90
        // rather than their default of 1.
        for (int i : card.ImNumber1.indexes()) card.ImNumber1[i].setValue(i + 1);
        card.ImText1[20].setText("x");
        // Button 1 is chosen because no card defaults to it; a clear that left the buttons alone
        // would be noticed.
        card.Option1[1].setValue(true);
        card.SSCheck1[0].setValue(1);
        card.Check1[0].setValue(1);
        card.vaSpread1[0].SetText(1, 1, "街路");
        card.vaSpread1[0].SetText(2, 2, "1.5");
        card.Spd.SetText(1, 1, "一覧");
        card.vaSpread2.SetText(1, 1, "条件");
        card.ImTxtKanriNo.setText("A");
        card.J_Map1.setCaption("a位.jpg");
        card.J_Map2.setCaption("a地.jpg");
        card.Pic[0].setImagePath("/x/a位.jpg");
        card.SSPanel1[1].setVisible(true);
    }
    // Must stay declared before card: members are initialised in this order, and card refers to a
    // form that ui loads.
    forms::HeadlessUi ui;
    GeneralCardForm& card = ui.load<GeneralCardForm>();
};

TEST_F(CardClearTest, GeneralCardBackToANewCase) {
    // The second argument decides about the key boxes at index 0: 0 keeps them for the next case,
    // 1 empties them too.
    Sou_jirei::ClearCardForm(card, 0);
    EXPECT_EQ(card.ImT1[0].text(), "A");  // key boxes kept
    EXPECT_EQ(card.ImN1[0].value(), 5);
    EXPECT_EQ(card.ImT1[1].text(), "");
    EXPECT_EQ(card.ImN1[1].value(), 0);
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0C0C0);  // grey: no case number
    for (int i : card.ImNumber1.indexes())
        EXPECT_EQ(card.ImNumber1[i].value(), i == 80 || i == 89 ? 1 : 0) << i;
    EXPECT_EQ(card.ImText1[20].text(), "");
    EXPECT_FALSE(card.Option1[0].value());
    EXPECT_TRUE(card.Option1[2].value());  // the default class after rule 6 chose Option1(0)
    EXPECT_EQ(card.SSCheck1[0].value(), 0);
    EXPECT_EQ(card.Check1[0].value(), 0);
    EXPECT_EQ(card.vaSpread1[0].GetText(1, 1), "");
    EXPECT_EQ(card.vaSpread1[0].GetText(2, 2), "");
    // The list grid, the condition grid and the search box do not belong to the case, so clearing
    // leaves them as they are.
    EXPECT_EQ(card.Spd.GetText(1, 1), "一覧");
    EXPECT_EQ(card.vaSpread2.GetText(1, 1), "条件");
    EXPECT_EQ(card.ImTxtKanriNo.text(), "A");
    EXPECT_EQ(card.J_Map1.caption(), "");
    EXPECT_EQ(card.J_Map2.caption(), "");
    EXPECT_EQ(card.Pic[0].imagePath(), "");

    Sou_jirei::ClearCardForm(card, 1);
    EXPECT_EQ(card.ImT1[0].text(), "");
    EXPECT_EQ(card.ImN1[0].value(), 0);
}

// The same form class is loaded under other names, since the defaults are chosen by form name:
// which number boxes become 1 and which option button is set.
TEST_F(CardClearTest, DefaultsOfEachCard) {
    struct Case {
        const char* form;
        std::vector<int> ones;
        int option;
    };
    for (const Case& c : {Case{"SO_T02_1", {85, 94}, 2}, Case{"SO_T03_1", {73}, 0}, Case{"SO_K01_1", {}, 0}}) {
        SCOPED_TRACE(c.form);
        GeneralCardForm& other = ui.load<GeneralCardForm>(c.form);
        // 7 is neither the cleared value 0 nor the default 1, so both have to be written for the
        // loop below to pass.
        for (int i : other.ImNumber1.indexes()) other.ImNumber1[i].setValue(7);
        other.Option1[1].setValue(true);
        Sou_jirei::ClearCardForm(other, 1);
        for (int i : other.ImNumber1.indexes()) {
            const bool one = std::find(c.ones.begin(), c.ones.end(), i) != c.ones.end();
            EXPECT_EQ(other.ImNumber1[i].value(), one ? 1 : 0) << i;
        }
        EXPECT_TRUE(other.Option1[c.option].value());
    }
}

TEST_F(CardClearTest, DrawingPaneAndCaseNumberColours) {
    // Only the drawing parts are reset: caption, picture path and the pane's visibility. The text
    // box filled in SetUp proves that the case's values stay.
    Sou_jirei::ClearCardMapImages(card);
    EXPECT_EQ(card.J_Map1.caption(), "");
    EXPECT_EQ(card.Pic[0].imagePath(), "");
    EXPECT_FALSE(card.SSPanel1[1].visible());
    EXPECT_EQ(card.ImText1[20].text(), "x");  // nothing else

    // Takes the kind, not the form, and colours the boxes of the loaded card. One colour marks a
    // case number; grey marks that both text and number are empty.
    Sou_jirei::MarkCaseNameFields(cases::kKindT01);
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0FFFF);
    EXPECT_EQ(card.ImN1[1].backColor(), 0xC0FFFF);
    card.ImT1[1].setText("");
    Sou_jirei::MarkCaseNameFields(cases::kKindT01);
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0FFFF);  // the number alone is a case number
    card.ImN1[1].setValue(0);
    // Both boxes are empty by now, so a colour that stays the same shows that this kind was
    // ignored; the same call with the right kind then turns the boxes grey.
    Sou_jirei::MarkCaseNameFields("賃貸");  // other kinds: nothing
    EXPECT_EQ(card.ImT1[1].backColor(), 0xC0FFFF);
    Sou_jirei::MarkCaseNameFields(cases::kKindT01);
    EXPECT_EQ(card.ImN1[1].backColor(), 0xC0C0C0);
}

TEST_F(CaseStoreTest, TitlesOfTheFlatCards) {
    forms::HeadlessUi ui;
    // A minimal card. The names of its two control arrays are passed in because each card uses its
    // own prefix, and the title code looks the controls up by those names.
    struct Card : forms::Form {
        forms::ControlArray<forms::TextBox> T;
        forms::ControlArray<forms::NumberBox> N;
        forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
        forms::Label LabelTop{*this, "LabelTop"};
        explicit Card(const std::string& name, const char* texts, const char* numbers)
            : Form(name), T(*this, texts), N(*this, numbers) {
            T.addRange(0, 5);
            N.addRange(0, 5);
            ImText2.add(0);
        }
    };
    // A reference to the shared state, so the assignments below are what SetCardTitle reads.
    auto& st = cases::caseState();
    Card& rental = ui.load<Card>("Qv_SO_S05", "ImT_S05_1", "ImN_S05_1");
    // The first title line comes from this current case, the second from text box 2 and number box
    // 4 of the card.
    st.CurrentCaseS05 = {"A", 12};
    rental.T[2].setText("B");
    rental.N[4].setValue(3);
    Sou_jirei::SetCardTitle(rental);
    EXPECT_EQ(rental.LabelTop.caption(), "A－12\r\n（B－3）");
    // A number of 0 is shown as nothing after the dash. The call by name reaches the same loaded
    // form.
    st.CurrentCaseS05 = {"A", 0};
    Sou_jirei::SetCardTitle("Qv_SO_S05");
    EXPECT_EQ(rental.LabelTop.caption(), "A－\r\n（B－3）");

    Card& direct = ui.load<Card>("Qv_SO_S01", "ImT_S01_1", "ImN_S01_1");
    // The number is rounded to a whole one in the title: 7.6 appears as 8. This card brackets text
    // box 2 alone and also writes the title on one line into ImText2.
    st.CurrentCaseS01 = {"M", 7.6};
    direct.T[2].setText("中央-1");
    Sou_jirei::SetCardTitle(direct);
    EXPECT_EQ(direct.ImText2[0].text(), "M－8（中央-1）");
    EXPECT_EQ(direct.LabelTop.caption(), "M－8\r\n（中央-1）");

    // A form name without a title rule leaves the label empty.
    Card& other = ui.load<Card>("SO_T01_1", "ImT1", "ImN1");
    Sou_jirei::SetCardTitle(other);
    EXPECT_EQ(other.LabelTop.caption(), "");
    EXPECT_NO_THROW(Sou_jirei::SetCardTitle("Qv_SO_Z01"));  // not loaded
}

TEST_F(CaseStoreTest, RegionNamePerCase) {
    using Sou_jirei::ReadHendoName;
    using Sou_jirei::WriteHendoName;
    // The number is padded to six digits, so 7 becomes 000007. The kind is the section of the
    // settings file and this key the entry.
    EXPECT_EQ(Sou_jirei::HendoNameKey("A", 7), "A-000007");
    // -1 reports that the name was written, 0 that nothing was.
    EXPECT_EQ(WriteHendoName(cases::kKindT01, "A", 7, "住宅地"), -1);
    EXPECT_EQ(QvGlobal::ReadIni(cases::kKindT01, "A-000007", inFile("HendoName.Ini")), "住宅地");
    EXPECT_EQ(ReadHendoName(cases::kKindT01, "A", 7), "住宅地");
    // An empty name is refused instead of stored, so the earlier one survives.
    EXPECT_EQ(WriteHendoName(cases::kKindT01, "A", 7, ""), 0);  // never cleared
    EXPECT_EQ(ReadHendoName(cases::kKindT01, "A", 7), "住宅地");
    // Without a kind, or without a case name and number, there is no key to store under, and
    // nothing is written.
    EXPECT_EQ(WriteHendoName("", "A", 7, "商業地"), 0);
    EXPECT_EQ(WriteHendoName(cases::kKindT01, "", 0, "商業地"), 0);
    EXPECT_EQ(ReadHendoName(cases::kKindT01, "", 0), "");
    // The same case key under another kind is a separate entry.
    EXPECT_EQ(ReadHendoName(cases::kKindT02, "A", 7), "");
}

TEST(CardSupport, SmallRules) {
    struct Fit {
        double iw, ih, pw, ph, ratio;
    };
    // The smaller of the width and height ratios wins, capped at 1 so that small pictures are not
    // enlarged: 400 x 1600 in 400 x 400 gives min(1, 0.25) = 0.25. A pane without width gives 0.
    for (const Fit& f : {Fit{800, 600, 400, 400, 0.5}, Fit{200, 100, 400, 400, 1}, Fit{400, 1600, 400, 400, 0.25},
                         Fit{100, 100, 0, 400, 0}}) {
        EXPECT_DOUBLE_EQ(Sou_jirei::FitRatio(f.iw, f.ih, f.pw, f.ph), f.ratio);
        // The drawn size: 800 x 600 in 400 x 400 gives 400 x 300.
    }
    EXPECT_EQ(static_cast<int>(600 * Sou_jirei::FitRatio(800, 600, 400, 400)), 300);

    struct Lot {
        dao::Variant code;
        int landClass;
    };
    // Codes 2, 3, 6 and 7 give class 2, as text or as a number. Other codes, empty text, Null and
    // text that is no number fall back to 3.
    for (const Lot& l : {Lot{"2", 2}, Lot{"3", 2}, Lot{"6", 2}, Lot{"7", 2}, Lot{"1", 3}, Lot{"", 3},
                         Lot{dao::Null, 3}, Lot{7, 2}, Lot{"x", 3}})
        EXPECT_EQ(Sou_jirei::TochiKubunFromRuikei(l.code), l.landClass) << l.code.toText();

    // The first argument picks the ending: 1 adds 位, 2 adds 地, 3 adds none. The underscore stays
    // even when the last part is empty, and a whole number is written without decimals. Without a
    // case name and number the result is empty.
    EXPECT_EQ(Sou_jirei::GetZumenFileName(1, "A", 12, "x"), "A-12_x位.jpg");
    EXPECT_EQ(Sou_jirei::GetZumenFileName(2, "A", 1.5, ""), "A-1.5_地.jpg");
    EXPECT_EQ(Sou_jirei::GetZumenFileName(3, "A", 1, "x"), "A-1_x.jpg");
    EXPECT_EQ(Sou_jirei::GetZumenFileName(1, "", 0, "x"), "");
}

TEST_F(CaseStoreTest, LandTypeReplacementAndAddressPicks) {
    KELMAR::WriteKelmarIni("土地の種別置換", "宅地見込地", "宅地");
    EXPECT_EQ(Sou_jirei::ReplaceTochiShubetsu("宅地見込地"), "宅地");
    // A type without an entry gives empty text, not the type itself, so callers must tell "no
    // replacement" from a new name.
    EXPECT_EQ(Sou_jirei::ReplaceTochiShubetsu("林地"), "");

    forms::HeadlessUi ui;
    forms::Form f("Qv_SO_S05");
    forms::TextBox box(f, "ImT_S05_1", 3);
    // The seven digits of the postal code in front are cut off. The box is still empty, so no
    // question has to be answered.
    Sou_jirei::SetShozaiFromList(&box, "1600023東京都新宿区西新宿");
    EXPECT_EQ(box.text(), "東京都新宿区西新宿");
    // This list row is a notice, not an address; it is ignored with or without a postal code, and
    // the box keeps its text.
    Sou_jirei::SetShozaiFromList(&box, "以下に掲載がない場合");
    Sou_jirei::SetShozaiFromList(&box, "1234567以下に掲載がない場合");
    EXPECT_EQ(box.text(), "東京都新宿区西新宿");
    // A filled box is overwritten only after a Yes.
    ui.answerMsgBox("所在を上書きしますか？", forms::vbNo);
    Sou_jirei::SetShozaiFromList(&box, "1000001東京都千代田区千代田");
    EXPECT_EQ(box.text(), "東京都新宿区西新宿");
    ui.answerMsgBox("所在を上書きしますか？", forms::vbYes);
    Sou_jirei::SetShozaiFromList(&box, "1000001東京都千代田区千代田");
    EXPECT_EQ(box.text(), "東京都千代田区千代田");
    // The style is a set of flags, so the bit is masked out. The second button is the default,
    // which makes No the answer to a plain Enter.
    EXPECT_EQ(ui.messages().back().style & forms::vbDefaultButton2, forms::vbDefaultButton2);
    EXPECT_NO_THROW(Sou_jirei::SetShozaiFromList(nullptr, "1000001東京都"));
}

TEST_F(CaseStoreTest, StoredLandTypeIsReplacedOnlyWhenItsCodeFails) {
    // A known type gives its code as text; an empty or unknown one gives empty text rather than an
    // error.
    EXPECT_EQ(Sou_jirei::GetTochiShubetsuCode(106, "住宅地(戸建)", ""), "63");
    EXPECT_EQ(Sou_jirei::GetTochiShubetsuCode(106, "", ""), "");
    EXPECT_EQ(Sou_jirei::GetTochiShubetsuCode(106, "どこにもない種別", ""), "");

    // Both types have a replacement on purpose. Only the first may be used below, because the
    // second already has a valid code.
    KELMAR::WriteKelmarIni("土地の種別置換", "宅地見込地", "住宅地(戸建)");
    KELMAR::WriteKelmarIni("土地の種別置換", "住宅地(混在)", "住宅地(戸建)");
    const std::string path = inFile("SO_S05.MDB");
    {
        // Only the two tables the routine needs: the type's text is in the first, its code in the
        // second as a value found by page and value number.
        store::DatabaseLayout layout{"SO_S05",
                                     {{"賃貸事例１", {store::Txt("管理１", 50), store::Dbl("管理２"), store::Txt("土地の種別", 50)}, {}},
                                      {"賃貸事例３",
                                       {store::Txt("管理１", 50), store::Dbl("管理２"), store::Dbl("頁番号"), store::Dbl("値番号"),
                                        store::Dbl("値")},
                                       {}}},
                                     false, false};
        store::createDatabase(path, layout);
        auto db = dao::Database::open(path);
        // A: a prospective-land code a rental case may not carry; B: a valid code whose type the
        // table would replace; C: no code row; D: another key, untouched.
        for (auto [name, number, type] : {std::tuple{"A", 1, "宅地見込地"}, {"B", 2, "住宅地(混在)"}, {"C", 3, "宅地見込地"},
                                          {"D", 4, "宅地見込地"}})
            db.execute("INSERT INTO 賃貸事例１ VALUES (?, ?, ?)", {name, number, type});
        // Page 1, value 12 is where the land type's code is kept. C gets no row here, so that a
        // missing code is covered too.
        for (auto [name, number, code] : {std::tuple{"A", 1, 41}, {"B", 2, 64}, {"D", 4, 41}})
            db.execute("INSERT INTO 賃貸事例３ VALUES (?, ?, 1, 12, ?)", {name, number, code});
    }
    // Z has no record and must pass without an error, as must the missing file below. D is left
    // out, so its unchanged row shows that only the given key is touched.
    for (auto [name, number] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}, {"Z", 9}})
        Sou_jirei::NormalizeTochiShubetsu(path, "賃貸", name, number);
    Sou_jirei::NormalizeTochiShubetsu(inFile("none.MDB"), "賃貸", "A", 1);

    auto db = dao::Database::open(path);
    auto typeOf = [&](const char* name) {
        return db.openRecordset("SELECT 土地の種別 FROM 賃貸事例１ WHERE 管理１ = ?", {name}).Fields("土地の種別").toText();
    };
    auto codeOf = [&](const char* name) {
        return db.openRecordset("SELECT 値 FROM 賃貸事例３ WHERE 管理１ = ?", {name}).Fields("値").toDouble();
    };
    // Type and code must change together: 41 is not valid for a rental case, so A gets the
    // replacement type and that type's code, 63.
    EXPECT_EQ(typeOf("A"), "住宅地(戸建)");
    EXPECT_EQ(codeOf("A"), 63);
    EXPECT_EQ(typeOf("B"), "住宅地(混在)");
    EXPECT_EQ(codeOf("B"), 64);
    EXPECT_EQ(typeOf("C"), "住宅地(戸建)");
    // The type of C was replaced, but no code row is added for it; only an existing row is
    // updated.
    EXPECT_TRUE(db.openRecordset("SELECT 値 FROM 賃貸事例３ WHERE 管理１ = 'C'").Eof());
    EXPECT_EQ(typeOf("D"), "宅地見込地");
    EXPECT_EQ(codeOf("D"), 41);
}

TEST_F(CaseStoreTest, MasterListOfAPrefecture) {
    forms::HeadlessUi ui;
    const std::string master = inFile("MST_003_13.MDB");
    {
        store::DatabaseLayout layout{"MST_003", {{"マスタ",
                                                 {store::Dbl("行番号"), store::Txt("内容", 40), store::Txt("標準地番号", 20),
                                                  store::Txt("基準地番号", 20)},
                                                 {store::Primary({"行番号"})}}},
                                     false, false};
        store::createDatabase(master, layout);
        auto db = dao::Database::open(master);
        // Row number 3 is missing and row 5 has empty content but a filled number column. This
        // tells a gap, which is passed over, from the end of the list, which is decided by the
        // content whichever column is shown.
        for (auto [row, content, std] : {std::tuple{1, "千代田区", "千代田-1"}, {2, "中央区", "中央-1"},
                                         {4, "港区", "港-1"}, {5, "", "空"}, {6, "新宿区", "新宿-1"}})
            db.execute("INSERT INTO マスタ VALUES (?, ?, ?, ?)", {row, content, std, std::string("基") + std});
    }
    struct ListForm : forms::Form {
        forms::ListBox List{*this, "List"};
        explicit ListForm(const std::string& name) : Form(name) {}
    };
    ListForm& list = ui.load<ListForm>("SO_K01_1");
    // The last argument selects the column: 公示地 shows 標準地番号, 基準地 shows 基準地番号, and other words show
    // 内容.
    Sou_jirei::ShowMasterListBox(list, master, "公示地");
    // ASSERT stops here on a wrong count, since the next line reads the third entry.
    ASSERT_EQ(list.List.ListCount(), 3);  // 1, 2 and 4; the empty 5 ends the list
    EXPECT_EQ(list.List.List(2), "港-1");
    EXPECT_EQ(list.List.backColor(), 0x808000);
    Sou_jirei::ShowMasterListBox(list, master, "その他");
    EXPECT_EQ(list.List.List(0), "千代田区");
    Sou_jirei::ShowMasterListBox(list, master, "基準地");
    EXPECT_EQ(list.List.List(1), "基中央-1");

    // A missing file brings a message and then hides the list box on the card.
    ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
    Sou_jirei::ShowMasterListBox(list, inFile("none.MDB"), "公示地");
    EXPECT_FALSE(list.List.visible());
    // The picker form exists only for its list, so here the whole form is hidden while the list
    // box inside stays visible.
    ListForm& picker = ui.load<ListForm>("frmListBox_KAN");
    picker.Show();
    ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
    Sou_jirei::ShowMasterListBox(picker, inFile("none.MDB"), "公示地");
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(picker.List.visible());
}

}  // namespace
