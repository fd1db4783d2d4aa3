#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

using namespace forms;

namespace {

class Card : public Form {
public:
    ControlArray<TextBox> ImText1{*this, "ImText1"};
    ControlArray<NumberBox> ImNumber1{*this, "ImNumber1"};
    ControlArray<OptionButton> Option1{*this, "Option1"};
    ControlArray<OptionButton> Option2{*this, "Option2"};
    Frame Frame1{*this, "Frame1"};
    CheckBox Check1{*this, "Check1"};
    Label Label1{*this, "Label1"};
    Button cmdOK{*this, "cmdOK"};
    std::vector<std::string> log;

    Card() : Form("Card", "カード") {
        ImText1.add(2).setMaxLength(10);
        ImText1.add(5);
        ImNumber1.add(6).setFormat("###,###,###,###");
        ImNumber1.add(7).setFormat("###,###,###");
        ImNumber1.add(10).setFormat("##,###,##0.00");
        Option1.addRange(0, 2);
        Option2.addRange(0, 1);
        for (auto& o : Option2) o.setParent(&Frame1);
        ImNumber1.onChange([this](int i) {
            log.push_back("change " + std::to_string(i));
            if (isLoading()) return;
            if (i == 6 || i == 10)
                ImNumber1[7].setValue(ImNumber1[10].value() == 0 ? 0 : ImNumber1[6].value() / ImNumber1[10].value());
        });
    }
};

}  // namespace

TEST(NumberBox, KeepsOnlyTheDecimalsItsFormatAllows) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& area = f.ImNumber1[10];
    struct Case { const char* typed; double value; const char* shown; bool exact; };
    const Case cases[] = {
        {"200", 200, "200.00", true},
        {"1,234.5", 1234.5, "1,234.50", true},
        {"-0.5", -0.5, "-0.50", true},
        {"１２３", 123, "123.00", true},        // full-width digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area.type(c.typed), c.exact) << c.typed;
        EXPECT_DOUBLE_EQ(area.value(), c.value) << c.typed;
        EXPECT_EQ(area.text(), c.shown) << c.typed;
    }
    area.setValue(2.675);  // from code: rounded half away from zero
    EXPECT_DOUBLE_EQ(area.value(), 2.68);
    // A third decimal is never dropped unseen: the user is told and the text waits for correction.
    ui.answerMsgBox("この欄の小数点以下は2桁までです。", vbOK);
    EXPECT_FALSE(area.type("12.345"));
    EXPECT_DOUBLE_EQ(area.value(), 2.68);
    ui.answerMsgBox("数値を入力してください。", vbOK);
    EXPECT_FALSE(area.type("abc"));
    EXPECT_DOUBLE_EQ(area.value(), 2.68);
    EXPECT_TRUE(area.type(""));
    EXPECT_TRUE(area.isNull());
    EXPECT_EQ(area.text(), "");
}

// A figure the box cannot keep as typed is never clamped or cut: the user is told what the box
// holds, the value stays, the text is held for correction, and Enter, Tab, a click elsewhere and
// the form's commit wait until it is put right (taken then) or given up with Escape.
TEST(NumberBox, AFigureBeyondItsRangeIsSaidAndHeldNeverClamped) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& price = f.ImNumber1[7];  // "###,###,###": no range of its own
    auto& other = f.ImNumber1[6];
    struct Case { bool ranged; const char* typed; const char* said; const char* corrected; double taken; };
    const Case cases[] = {
        {false, "1,000,000,000", "この欄に入力できるのは-999,999,999から999,999,999までです。", "999,999,999", 999999999},
        {true, "150", "この欄に入力できるのは0から100までです。", "100", 100},
        {true, "-5", "この欄に入力できるのは0から100までです。", "0", 0},
        {true, "12.5", "この欄には整数を入力してください。", "12", 12},
    };
    for (const Case& c : cases) {
        if (c.ranged) price.setRange(0, 100);
        price.setValue(40);
        ui.answerMsgBox(c.said, vbOK);
        EXPECT_FALSE(price.type(c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(price.value(), 40) << c.typed;
        EXPECT_EQ(price.heldText().value_or(""), c.typed);
        // Leaving waits and says it again, the focus staying in the box.
        for (auto leave : {+[](NumberBox& b, NumberBox&) { b.pressKey(vbKeyTab); },
                           +[](NumberBox& b, NumberBox&) { b.pressEnter(); },
                           +[](NumberBox&, NumberBox& o) { o.mouseClick(); },
                           +[](NumberBox&, NumberBox& o) { o.type("7"); }}) {
            ui.answerMsgBox(c.said, vbOK);
            leave(price, other);
            EXPECT_TRUE(price.hasFocus()) << c.typed;
            EXPECT_DOUBLE_EQ(price.value(), 40) << c.typed;
        }
        ui.answerMsgBox(c.said, vbOK);
        EXPECT_FALSE(f.commitEdits()) << c.typed;
        EXPECT_TRUE(ui.pending().empty()) << c.typed;
        // Put right, the figure is taken and the box lets go.
        EXPECT_TRUE(price.type(c.corrected)) << c.typed;
        EXPECT_DOUBLE_EQ(price.value(), c.taken) << c.typed;
        EXPECT_FALSE(price.heldText());
        EXPECT_TRUE(f.commitEdits());
    }
    EXPECT_NE(other.value(), 7);
    // Escape gives the typed text up: the box keeps what it had and the focus may move on.
    price.setValue(40);
    ui.answerMsgBox("この欄に入力できるのは0から100までです。", vbOK);
    EXPECT_FALSE(price.type("500"));
    price.pressKey(vbKeyEscape);
    EXPECT_FALSE(price.heldText());
    EXPECT_DOUBLE_EQ(price.value(), 40);
    EXPECT_TRUE(f.commitEdits());
    other.mouseClick();
    EXPECT_TRUE(other.hasFocus());
    EXPECT_TRUE(ui.messages().size() == 4 * 6 + 1);
}

// A number box's own check speaks before its range, with the narrower limits (a month box whose
// range reaches 99 says 1 to 12); an empty text and figures from code pass it by.
TEST(NumberBox, ItsEntryCheckIsSaidBeforeItsRangeAndHoldsTheFigure) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& month = f.ImNumber1[7];
    month.setRange(0, 99);
    month.setEntryCheck([](double v) { return v >= 1 && v <= 12 ? std::string() : std::string("1から12まで"); });
    month.setValue(4);
    for (const char* typed : {"13", "0", "150"}) {
        EXPECT_EQ(month.typedTextProblem(typed), "1から12まで") << typed;
        ui.answerMsgBox("1から12まで", vbOK);
        EXPECT_FALSE(month.type(typed)) << typed;
        EXPECT_DOUBLE_EQ(month.value(), 4) << typed;
        ui.answerMsgBox("1から12まで", vbOK);
        month.pressEnter();
        EXPECT_TRUE(month.hasFocus()) << typed;
        month.pressKey(vbKeyEscape);
        EXPECT_FALSE(month.heldText()) << typed;
    }
    EXPECT_EQ(month.typedTextProblem("1.5"), "この欄には整数を入力してください。");
    EXPECT_TRUE(month.type(""));
    EXPECT_TRUE(month.isNull());
    month.setValue(13);
    EXPECT_DOUBLE_EQ(month.value(), 13) << "a stored figure is shown as it is";
    EXPECT_TRUE(month.type("12"));
    EXPECT_TRUE(ui.pending().empty());
}

// A text box's check refuses, as the box is left, what the user typed: the text stays for
// correction and every way of leaving waits, the box saying what it takes; put right it lets go,
// Escape gives it up for the last text it took, and a text from code (a pick from its list) takes
// its place. The screen hears (Change) of the texts the box takes only.
TEST(TextBox, ItsEntryCheckRefusesWhatIsTypedAsTheBoxIsLeft) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& era = f.ImText1[5];
    auto& other = f.ImNumber1[6];
    const std::string said = "この欄に入力できるのは昭和、平成、令和です。";
    era.setEntryCheck([&](const std::string& t) {
        return t.empty() || t == "昭和" || t == "平成" || t == "令和" ? std::string() : said;
    });
    int changes = 0;
    era.onChange = [&] { ++changes; };
    era.setText("平成");
    era.focus();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(era.type("3")) << "typing itself is not refused";
    EXPECT_TRUE(era.holdsRefusedText());
    EXPECT_EQ(changes, 1) << "nothing is worked out from a text the box refuses";
    for (auto leave : {+[](TextBox& b, NumberBox&) { b.pressKey(vbKeyTab); }, +[](TextBox& b, NumberBox&) { b.pressEnter(); },
                       +[](TextBox&, NumberBox& o) { o.mouseClick(); }, +[](TextBox&, NumberBox& o) { o.type("7"); }}) {
        ui.answerMsgBox(said, vbOK);
        leave(era, other);
        EXPECT_TRUE(era.hasFocus());
        EXPECT_EQ(era.text(), "3");
    }
    ui.answerMsgBox(said, vbOK);
    EXPECT_FALSE(f.commitEdits());
    EXPECT_NE(other.value(), 7);
    // Put right, it lets go.
    EXPECT_TRUE(era.type("令和"));
    EXPECT_FALSE(era.holdsRefusedText());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(f.commitEdits());
    era.pressKey(vbKeyTab);
    EXPECT_FALSE(era.hasFocus());
    // Escape: what it held as it was entered.
    era.focus();
    era.type("慶応");
    era.pressKey(vbKeyEscape);
    EXPECT_EQ(era.text(), "令和");
    EXPECT_FALSE(era.holdsRefusedText());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(f.commitEdits());
    // A text from code (a line picked from its list) takes the place of the refused one.
    era.focus();
    era.type("X");
    era.setText("昭和");
    EXPECT_FALSE(era.holdsRefusedText());
    EXPECT_TRUE(f.commitEdits());
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(ui.messages().size(), 5u);
    EXPECT_EQ(changes, 3);
}

// The display format is no range, and what code computes or loads is never cut to a range: a
// ratio of 1,200.0 % in a "##0.0" box whose range reaches 999,999,999 is 1,200.0, not 999.9.
TEST(NumberBox, FormatIsNoRangeAndCodeValuesAreNeverClamped) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& ratio = f.ImNumber1.add(20);
    ratio.setFormat("##0.0");
    struct Case { bool ranged; double min, max; double set; double held; const char* typed; double taken; bool exact; };
    const Case cases[] = {
        // The range the screen gives holds for typing too.
        {true, -999999999, 999999999, 1200, 1200, "1200", 1200, true},
        // Without one the format's digits limit typing only.
        {false, 0, 0, 1200, 1200, "1200", 1200, false},
        {false, 0, 0, 1200, 1200, "999.9", 999.9, true},
        // A range narrower than a stored figure: the figure stays; typing keeps within it.
        {true, 0, 100, -5, -5, "150", -5, false},
        {true, 0, 100, 123.45, 123.5, "99.99", 123.5, false},
        {true, 0, 100, 123.45, 123.5, "99.9", 99.9, true},
    };
    for (const Case& c : cases) {
        NumberBox& box = f.ImNumber1.add(30 + static_cast<int>(&c - cases));
        box.setFormat("##0.0");
        if (c.ranged) box.setRange(c.min, c.max);
        box.setValue(c.set);
        EXPECT_DOUBLE_EQ(box.value(), c.held) << c.set;
        // What typing cannot keep is said and held, never clamped; Escape gives it up.
        if (!c.exact) ui.answerMsgBox("この欄", vbOK);
        EXPECT_EQ(box.type(c.typed), c.exact) << c.typed;
        EXPECT_DOUBLE_EQ(box.value(), c.taken) << c.typed;
        box.pressKey(vbKeyEscape);
    }
    ratio.setRange(-999999999, 999999999);
    ratio.setValue(150000.0 / 12500 * 100);
    EXPECT_EQ(ratio.text(), "1200.0");
    EXPECT_EQ(ratio.maxValue(), 999999999);
}

// A box that holds a figure unrounded shows it through its format and gives it back whole.
TEST(NumberBox, HoldsAnUnroundedFigureAndShowsItsFormat) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& e = f.ImNumber1.add(36);
    e.setFormat("###,###,##0.00");
    e.setHoldsUnrounded(true);
    e.setValue(259793.31073993383);
    EXPECT_DOUBLE_EQ(e.value(), 259793.31073993383);
    EXPECT_EQ(e.text(), "259,793.31");
    e.setFormat("###,###,##0.0");
    EXPECT_DOUBLE_EQ(e.value(), 259793.31073993383);
    EXPECT_EQ(e.text(), "259,793.3");
    // Typing keeps the format's decimals: a second one is said, never cut.
    ui.answerMsgBox("この欄の小数点以下は1桁までです。", vbOK);
    EXPECT_FALSE(e.type("1.239"));
    EXPECT_DOUBLE_EQ(e.value(), 259793.31073993383);
    EXPECT_TRUE(e.type("1.2"));
    EXPECT_DOUBLE_EQ(e.value(), 1.2);
}

TEST(NumberBox, ChangeDrivesDerivedBoxesUnlessLoading) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    f.ImNumber1[6].type("10,000,000");
    f.ImNumber1[10].type("200");
    EXPECT_EQ(f.ImNumber1[7].value(), 50000);
    {
        Form::Loading loading(f);
        f.ImNumber1[6].setValue(1);
    }
    EXPECT_EQ(f.ImNumber1[7].value(), 50000);
    f.log.clear();
    {
        Form::BlockEvents block(f);
        f.ImNumber1[6].setValue(2);
    }
    EXPECT_TRUE(f.log.empty());
}

TEST(TextBox, RefusesBytesBeyondItsShiftJisLength) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& box = f.ImText1[2];  // 10 bytes
    EXPECT_TRUE(box.type("ABCDE"));
    // Typing beyond the limit is refused whole, never stored cut, and said once.
    ui.answerMsgBox("この欄に入力できるのは全角5文字（半角10文字）までです。", vbOK);
    EXPECT_FALSE(box.type("東京都千代田区"));  // 14 bytes
    EXPECT_EQ(box.text(), "ABCDE");
    EXPECT_FALSE(box.type("ABC東京都千代田"));  // 15 bytes: refused again, without a second message
    EXPECT_EQ(box.text(), "ABCDE");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(box.type("東京都千代"));  // exactly 10 bytes
    box.setText("ｱｲｳｴｵｶｷｸｹｺ");  // from code, half-width kana one byte each
    box.setSelection(10, 0);
    box.setSelText("X");  // no room left
    EXPECT_EQ(box.text(), "ｱｲｳｴｵｶｷｸｹｺ");
}

// A text from code longer than the box takes (a stored text of a file from elsewhere) is held whole,
// never cut as it is shown: typing and pasting may shorten or change it, never make it longer, in
// Shift-JIS bytes or in characters, than it came. The user is told once the action that loaded it
// is done, never while the form loads or is hidden, and not again for the same text.
TEST(TextBox, ATextFromCodeBeyondItsLimitIsHeldWholeAndToldOnce) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    f.Show();
    auto& box = f.ImText1[2];  // 10 bytes
    const std::string stored = "東京都千代田区丸の内";  // 20 bytes
    const std::string told = "入力し直さない限りそのまま保存します。\r\n・ImText1(2)：全角10文字（欄に入るのは全角5文字（半角10文字）まで）";
    auto load = [&](const std::string& t) {
        f.dispatch([&] {
            Form::LoadingRecord loading(f);
            box.setText(t);
        });
    };
    ui.answerMsgBox(told, vbOK);
    load(stored);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(box.text(), stored);
    EXPECT_TRUE(box.holdsBeyondLimit());
    load(stored);  // the same text again: nothing more said
    // Shortened and changed as the user likes; never longer in bytes or in characters.
    ui.answerMsgBox("それより長くする入力は受け付けません。", vbOK);
    EXPECT_FALSE(box.type(stored + "一"));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(box.type("東京都千代田区丸のAB"));  // as many bytes, one character more
    EXPECT_TRUE(box.type("東京都中央区丸の内"));
    EXPECT_EQ(box.text(), "東京都中央区丸の内");
    EXPECT_TRUE(box.type("東京都中央区日本橋一"));
    box.setSelection(10, 0);
    ui.answerMsgBox("入りきらない「丁目」（2文字）は入力されていません。", vbOK);
    box.paste("丁目");
    EXPECT_EQ(box.text(), "東京都中央区日本橋一");
    EXPECT_TRUE(ui.pending().empty());
    // A text within the limit says nothing; another long one is told again.
    load("丸の内");
    EXPECT_FALSE(box.holdsBeyondLimit());
    ui.answerMsgBox("・ImText1(2)：全角7文字（", vbOK);
    load("千代田区丸の内");
    EXPECT_TRUE(ui.pending().empty());
    // A form loaded hidden (to print) says nothing until it is shown.
    Card hidden;
    hidden.Load();
    hidden.dispatch([&] { hidden.ImText1[2].setText(stored); });
    EXPECT_EQ(hidden.ImText1[2].text(), stored);
    ui.answerMsgBox(told, vbOK);
    hidden.Show();
    EXPECT_TRUE(ui.pending().empty());
    hidden.Unload();
}

namespace {
class Choices : public Form {
public:
    ComboBox Combo1{*this, "Combo1"};
    ComboBox Combo2{*this, "Combo2"};
    Choices() : Form("Choices") {
        Combo1.setStyle(2);
        for (const char* t : {"住宅", "商業"}) Combo1.AddItem(t);
        Combo2.setStyle(0);
        Combo2.setMaxLength(4);
    }
};
}  // namespace

// A drop-down list given a value its list no longer offers (a stored choice of a list changed since)
// keeps it, shows it and gives it back, and says so once; a line chosen replaces it. An editable
// combo holds a stored text longer than it takes whole, as a text box does.
TEST(ComboBox, AStoredValueTheListDoesNotOfferOrLongerThanTheBoxIsKept) {
    HeadlessUi ui;
    auto& f = ui.load<Choices>();
    f.Show();
    auto load = [&](const std::string& choice, const std::string& typed) {
        f.dispatch([&] {
            Form::LoadingRecord loading(f);
            f.Combo1.setText(choice);
            f.Combo2.setText(typed);
        });
    };
    ui.answerMsgBox("・Combo1：「工業」（一覧にない値です）\r\n・Combo2：全角3文字（欄に入るのは全角2文字（半角4文字）まで）", vbOK);
    load("工業", "丸の内");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(f.Combo1.text(), "工業");
    EXPECT_EQ(f.Combo1.ListIndex(), -1);
    EXPECT_EQ(f.Combo2.text(), "丸の内");
    load("工業", "丸の内");  // the same again: nothing more said
    EXPECT_TRUE(f.Combo2.type("大手町"));
    EXPECT_EQ(f.Combo2.text(), "大手町");
    f.Combo1.setListIndex(1);
    EXPECT_EQ(f.Combo1.text(), "商業");
    load("住宅", "");
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

// Entered by Enter, Tab, a click or code, a one-line box selects what it holds: what goes in next
// replaces it. A multi-line box keeps its caret.
TEST(TextBox, EnteringSelectsTheWholeTextSoWhatGoesInReplacesIt) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& name = f.ImText1[2];
    auto& note = f.ImText1[5];
    name.setText("山田");
    note.setText("備考");
    note.setMultiLine(true);
    name.focus();
    EXPECT_EQ(name.selText(), "山田");
    name.setSelText("鈴木");
    EXPECT_EQ(name.text(), "鈴木");
    name.pressKey(vbKeyTab);  // onwards in tab order: the multi-line note keeps its caret
    ASSERT_TRUE(note.hasFocus());
    EXPECT_EQ(note.selLength(), 0);

    name.mouseClick();
    EXPECT_EQ(name.selText(), "鈴木");
    // A right press leaves the focus where it was: nothing is selected behind the user's back.
    note.focus();
    name.mouseDown(vbRightButton);
    EXPECT_TRUE(note.hasFocus());
}

// Captions keep the default colour on coloured grounds only where they read: black on light
// grounds, white on dark ones (the main menu's category colours).
TEST(Colours, TextOnAGroundIsBlackOrWhiteWhicheverReads) {
    const Color black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    const std::pair<Color, Color> cases[] = {
        {rgb(255, 128, 0), black},   {rgb(128, 0, 128), white}, {rgb(0, 192, 0), black},
        {rgb(0, 0, 192), white},     {rgb(0, 128, 0), white},   {rgb(128, 128, 0), black},
        {rgb(0, 192, 192), black},   {rgb(255, 255, 255), black}, {kDefaultColor, black},
    };
    for (auto [back, text] : cases) EXPECT_EQ(readableTextOn(back), text) << std::hex << back;
}

// What a box holds is stored and exchanged as Shift-JIS: a character it cannot hold is refused
// with a message and the text stays as it was; characters Shift-JIS has are taken as typed.
TEST(TextBox, RefusesCharactersShiftJisCannotHold) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& box = f.ImText1[5];
    EXPECT_TRUE(box.type("髙﨑①～"));
    ui.answerMsgBox("「😀」は入力できない文字です。", vbOK);
    EXPECT_FALSE(box.type("東京😀"));
    EXPECT_EQ(box.text(), "髙﨑①～");
    box.setSelection(4, 0);
    ui.answerMsgBox("入力できない文字", vbOK);
    box.setSelText("한");
    EXPECT_EQ(box.text(), "髙﨑①～");
    box.setSelText("町");
    EXPECT_EQ(box.text(), "髙﨑①～町");
}

// A limit counts what the stored field counts: Shift-JIS bytes, or characters.
TEST(TextBox, LimitsCountBytesOrCharactersAsTheFieldDoes) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    // What fits is taken whole; what does not is refused whole (never stored cut), said once per box.
    struct Case {
        LengthUnit unit;
        int limit;
        const char* typed;
        bool fits;
    } cases[] = {
        {LengthUnit::Chars, 10, "札幌市中央区", true},
        {LengthUnit::Bytes, 10, "札幌市中央区", false},
        {LengthUnit::Chars, 3, "ABCDE", false},
        {LengthUnit::Chars, 4, "ｱｲ東京", true},
        {LengthUnit::Bytes, 4, "ｱｲ東京", false},
        {LengthUnit::Bytes, 4, "ｱｲ東", true},
    };
    ui.answerMsgBox("この欄に入力できるのは全角5文字（半角10文字）までです。", vbOK);
    for (const Case& c : cases) {
        auto& box = f.ImText1[5];
        box.setText("");
        box.setMaxLength(c.limit, c.unit);
        EXPECT_EQ(box.type(c.typed), c.fits) << c.typed;
        EXPECT_EQ(box.text(), c.fits ? c.typed : "") << c.typed;
    }
    EXPECT_TRUE(ui.pending().empty());
    // Pasting what does not fit into a character-limited box is refused too; what fits goes in.
    auto& box = f.ImText1[5];
    box.setMaxLength(6, LengthUnit::Chars);
    box.setText("札幌市");
    box.setSelection(3, 0);
    box.setSelText("中央区北");
    EXPECT_EQ(box.text(), "札幌市");
    box.setSelText("中央区");
    EXPECT_EQ(box.text(), "札幌市中央区");
}

// A paste goes in over the selection as far as the box holds and says what it left out, once for
// each paste, in the unit the box counts; a paste that fits says nothing.
TEST(TextBox, APasteKeepsWhatFitsAndSaysWhatItLeftOut) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& box = f.ImText1[5];
    const struct {
        LengthUnit unit;
        int limit;
        const char* had;
        int selStart, selLength;
        const char* pasted;
        const char* kept;
        const char* said;  // the part left out, as the message names it; "" for none
    } cases[] = {
        {LengthUnit::Chars, 6, "札幌市", 3, 0, "中央区北一条", "札幌市中央区", "「北一条」（3文字）"},
        {LengthUnit::Bytes, 10, "札幌", 0, 2, "札幌市中央区", "札幌市中央", "「区」（1文字）"},
        {LengthUnit::Bytes, 10, "ﾀﾞｲ", 1, 0, "ABCDEFGHIJ", "ﾀABCDEFGﾞｲ", "「HIJ」（3文字）"},
        {LengthUnit::Chars, 6, "札幌市", 0, 3, "函館市", "函館市", ""},
        {LengthUnit::Chars, 3, "", 0, 0, "あいうえおかきくけこさしすせそたちつてと", "あいう",
         "「えおかきくけこさしすせそたちつてと」（17文字）"},
        {LengthUnit::Chars, 2, "", 0, 0, "あいうえおかきくけこさしすせそたちつてとなにぬ", "あい",
         "「うえおかきくけこさしすせそたちつてとなに…」（21文字）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        box.focus();
        box.setMaxLength(c.limit, c.unit);
        box.setText(c.had);
        box.setSelection(c.selStart, c.selLength);
        if (*c.said) ui.answerMsgBox(std::string("貼り付けた文字のうち、入りきらない") + c.said, vbOK);
        box.paste(c.pasted);
        EXPECT_EQ(box.text(), c.kept);
        EXPECT_TRUE(ui.pending().empty());
    }
    // The box full: every paste is said, not only the first.
    ui.answerMsgBox("入りきらない「あ」（1文字）", vbOK);
    box.paste("あ");
    ui.answerMsgBox("入りきらない「い」（1文字）", vbOK);
    box.paste("い");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(box.text(), "あい");
}

// A paste into a one-line box goes in as typing the same text would, or says what it changed: each
// line break and tab becomes a space and is said, a line end after the last line (a sheet's cell
// copied) is none of the text; what the box's check refuses typed it refuses pasted. A multi-line
// box keeps the lines.
TEST(TextBox, APasteOfLinesOrTabsSaysItMadeThemSpaces) {
    const struct {
        const char* pasted;
        const char* kept;
        const char* said;  // "" for nothing
        bool multiLine = false;
    } cases[] = {
        {"11番\n3号", "11番 3号", "貼り付けた文字の改行（1か所）は、1行の欄には入らないため空白にしました。"},
        {"11番\r\n3号\r\n", "11番 3号", "改行（1か所）は"},
        {"11\r3\n5", "11 3 5", "改行（2か所）は"},
        {"北\t一条\t西", "北 一条 西", "タブ（2か所）は"},
        {"北\t一条\n西", "北 一条 西", "改行（1か所）とタブ（1か所）は"},
        {"11番3号\r\n", "11番3号", ""},
        {" 11番 ", " 11番 ", ""},
        {"11番\n3号", "11番\n3号", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        HeadlessUi ui;
        auto& f = ui.load<Card>();
        auto& box = f.ImText1[2];
        box.setMultiLine(c.multiLine);
        box.focus();
        if (*c.said) ui.answerMsgBox(c.said, vbOK);
        box.paste(c.pasted);
        EXPECT_EQ(box.text(), c.kept);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(ui.messages().size(), *c.said ? 1u : 0u);
    }
    // Both changes in one message: the line breaks made spaces, then what did not fit.
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& box = f.ImText1[2];  // 10 bytes
    box.focus();
    ui.answerMsgBox("貼り付けた文字の改行（1か所）は、1行の欄には入らないため空白にしました。\r\nこの欄に入力できるのは全角5文字（半角10文字）までです。\r\n"
                    "貼り付けた文字のうち、入りきらない「 3号」（3文字）は入力されていません。",
                    vbOK);
    box.paste("札幌市11番\n3号");
    EXPECT_EQ(box.text(), "札幌市11番");
    EXPECT_TRUE(ui.pending().empty());
    // A name of a list: the line end of a copied cell is none of it; a name the list lacks is held
    // as typed is, and said as the box is left.
    box.setEntryCheck([](const std::string& t) { return t == "令和" || t.empty() ? std::string() : std::string("この欄に入力できるのは令和です。"); });
    box.setText("");
    box.paste("令和\r\n");
    EXPECT_EQ(box.text(), "令和");
    EXPECT_FALSE(box.holdsRefusedText());
    box.setSelection(0, 2);
    box.paste("平成");
    EXPECT_TRUE(box.holdsRefusedText());
    ui.answerMsgBox("この欄に入力できるのは令和です。", vbOK);
    EXPECT_FALSE(f.commitEdits());
    EXPECT_TRUE(ui.pending().empty());
}

// A paste into a number box is what typing the same figure gives (a figure the box refuses typed,
// a negative below its range written with a full-width minus, is refused the same way and the box
// keeps its figure), the blanks and line end around a figure carrying nothing; a text no figure is
// written with is refused whole and said.
TEST(NumberBox, APasteIsTakenOrRefusedAsTypingTheSameFigure) {
    const struct {
        const char* pasted;
        const char* typed;  // the same figure typed; nullptr: no keys make it (refused before the box)
    } cases[] = {
        {"－５", "-5"},        {"-5", "-5"},         {"１２３", "123"},   {"２５０．５０", "250.50"},
        {" 12 \r\n", "12"},   {"\u3000１２\t", "12"}, {"12345", "12345"}, {"１２．３４５", "12.345"},
        {"1 2", nullptr},      {"12\n34", nullptr},   {"abc", nullptr},   {"   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        auto outcome = [&](bool paste) {
            HeadlessUi ui;
            auto& f = ui.load<Card>();
            auto& area = f.ImNumber1[10];
            area.setRange(0, 9999.99);
            area.setValue(7);
            area.focus();
            // Whatever is said is answered; the outcome is what was said and what the box holds.
            for (int i = 0; i < 2; ++i) ui.answerMsgBox("", vbOK);
            if (paste) area.paste(c.pasted);
            else area.type(c.typed);
            std::string said;
            for (const MessageBoxRequest& m : ui.messages()) said += m.prompt + "|";
            return said + " => " + area.text() + (area.heldText() ? " holding " + *area.heldText() : "");
        };
        const std::string pasted = outcome(true);
        if (c.typed) {
            EXPECT_EQ(pasted, outcome(false));
        } else {
            EXPECT_EQ(pasted, refusedCharactersMessage(c.pasted, true) + "| => 7.00") << "refused whole, said, the figure kept";
        }
    }
}

TEST(OptionButton, OptionsOfOneContainerExcludeEachOther) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    f.Option1[0].setValue(true);
    f.Option2[1].click();
    f.Option1[2].click();
    EXPECT_FALSE(f.Option1[0].value());
    EXPECT_TRUE(f.Option1[2].value());
    EXPECT_TRUE(f.Option2[1].value());  // another container
    f.Option2[0].setValue(true);
    EXPECT_FALSE(f.Option2[1].value());
    EXPECT_TRUE(f.Option1[2].value());
}

TEST(ControlArray, IsSparseAndNamesMissingIndexes) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    EXPECT_TRUE(f.ImText1.exists(2));
    EXPECT_FALSE(f.ImText1.exists(3));
    EXPECT_EQ(f.ImText1.LBound(), 2);
    EXPECT_EQ(f.ImText1.UBound(), 5);
    EXPECT_EQ(f.ImText1.Count(), 2);
    try {
        f.ImText1[3];
        FAIL();
    } catch (const UserActionError& e) {
        EXPECT_NE(std::string(e.what()).find("ImText1(3)"), std::string::npos);
    }
    std::vector<std::string> order;
    for (Control* c : f.controls()) order.push_back(c->displayName());
    EXPECT_EQ(order.front(), "ImText1(2)");
}

TEST(NumberBox, AFigureTypedThatCodeSetsOtherwiseIsNotedUnlessTheBoxSaysSo) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& price = f.ImNumber1[6];
    auto& unit = f.ImNumber1[7];
    auto& area = f.ImNumber1[10];
    price.type("1000");
    area.type("10");
    EXPECT_TRUE(f.takeSilentReplacements().empty());  // 100 worked out of nothing typed there
    unit.type("150");
    EXPECT_TRUE(unit.holdsTypedFigure());
    area.type("20");  // the card works the unit price out again over the 150 typed
    EXPECT_EQ(f.takeSilentReplacements(), std::vector<std::string>{"ImNumber1(7): '150' -> '50'"});
    EXPECT_FALSE(unit.holdsTypedFigure());
    area.type("40");  // a figure the card put there itself: nothing typed is replaced
    EXPECT_TRUE(f.takeSilentReplacements().empty());

    // A box gone grey over the figure typed in it: the figure is still the user's.
    unit.type("150");
    area.focus();
    unit.setLocked(true);
    unit.setValue(1.0);
    unit.setLocked(false);
    EXPECT_EQ(f.takeSilentReplacements(), std::vector<std::string>{"ImNumber1(7): '150' -> '1'"});

    // Another record shown, the box being typed in: no one's figure replaced.
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case quiet[] = {
        {"another record", [&] { Form::ShowingRecord r(f); unit.setValue(2.0); }},
        {"focused", [&] { unit.focus(); unit.setValue(3.0); }},
    };
    for (const Case& c : quiet) {
        unit.type("150");
        area.focus();
        c.set();
        EXPECT_TRUE(f.takeSilentReplacements().empty()) << c.what;
    }

    // Said: the message names the box and both figures, and nothing is noted.
    unit.type("150");
    area.focus();
    ui.answerMsgBox("単価に入力された 150 を、価格と面積から求めた 25 に置き換えました。", vbOK);
    unit.replaceTyped(25.0, "単価", "価格と面積から求めた");
    EXPECT_DOUBLE_EQ(unit.value(), 25);
    EXPECT_TRUE(f.takeSilentReplacements().empty());
    const std::size_t said = ui.messages().size();
    unit.replaceTyped(26.0, "単価", "価格と面積から求めた");  // its own figure: nothing to say
    EXPECT_EQ(ui.messages().size(), said);
}

// What the user typed, pasted, ticked or chose is the user's own; a value code sets in its place is
// not, the same value set again stays so; a choice handed to a box (a pick list's line) is; a 0 the
// user typed shows as 0 where a box shows nobody's 0 as empty.
TEST(Controls, WhatTheUserTypedOrChoseIsTheUsersOwnAndWhatCodeSetIsNot) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    auto& n = f.ImNumber1[10];
    n.setZeroAsEmpty(true);
    n.setValue(0.0);
    EXPECT_FALSE(n.typedOrChosen());
    EXPECT_EQ(n.text(), "");
    ASSERT_TRUE(n.type("0"));
    EXPECT_TRUE(n.typedOrChosen());
    EXPECT_EQ(n.text(), "0.00");
    n.setValue(0.0);  // the same figure from code: still the user's
    EXPECT_TRUE(n.typedOrChosen());
    ASSERT_TRUE(n.paste("１２"));
    EXPECT_TRUE(n.typedOrChosen());
    n.setValue(5.0);  // another from code: the page's
    EXPECT_FALSE(n.typedOrChosen());
    auto& t = f.ImText1[2];
    t.setText("市原市");
    EXPECT_FALSE(t.typedOrChosen());
    ASSERT_TRUE(t.type("五井"));
    EXPECT_TRUE(t.typedOrChosen());
    t.setText("市原市");
    EXPECT_FALSE(t.typedOrChosen());
    {
        // A line the user picked from a list for this box, and nothing else code sets meanwhile.
        const UsersChoice picked(&t);
        t.setText("千代田区");
        f.ImText1[5].setText("copied");
    }
    EXPECT_TRUE(t.typedOrChosen());
    EXPECT_FALSE(f.ImText1[5].typedOrChosen());
    // A record shown: its boxes are what the record says of them, and nothing code set meanwhile is
    // chosen.
    {
        const UsersChoice any;
        const Form::ShowingRecord showing(f);
        f.ImText1[5].setText("loaded");
    }
    EXPECT_FALSE(f.ImText1[5].typedOrChosen());
    f.ImText1[5].setTypedOrChosen(true);
    EXPECT_TRUE(f.ImText1[5].typedOrChosen());
    // Ticks and options: the one clicked is the user's, one code switched off is not.
    f.Check1.click();
    EXPECT_TRUE(f.Check1.typedOrChosen());
    f.Check1.setValue(0);
    EXPECT_FALSE(f.Check1.typedOrChosen());
    f.Option1[0].click();
    f.Option1[1].click();
    EXPECT_TRUE(f.Option1[1].typedOrChosen());
    EXPECT_FALSE(f.Option1[0].typedOrChosen());
    f.Option1[2].setValue(true);
    EXPECT_FALSE(f.Option1[2].typedOrChosen());
}

TEST(Controls, ACellOrAListLineTheUserChoseIsTheUsersOwn) {
    HeadlessUi ui;
    auto& f = ui.load<Card>();
    Grid g(f, "vaSpread1");
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.SetText(1, 1, "code");
    EXPECT_FALSE(g.cellTypedOrChosen(1, 1));
    ASSERT_TRUE(g.typeCell(1, 1, "typed"));
    EXPECT_TRUE(g.cellTypedOrChosen(1, 1));
    EXPECT_FALSE(g.cellTypedOrChosen(2, 1));
    g.SetText(1, 1, "typed");
    EXPECT_TRUE(g.cellTypedOrChosen(1, 1));
    g.SetText(1, 1, "other");
    EXPECT_FALSE(g.cellTypedOrChosen(1, 1));
    g.pasteText(1, 2, 1, 2, "pasted");
    EXPECT_TRUE(g.cellTypedOrChosen(1, 2));
    ComboBox c(f, "Combo1");
    c.AddItem("㎡");
    c.AddItem("m");
    c.setListIndex(0);
    EXPECT_FALSE(c.typedOrChosen());
    c.choose(1);
    EXPECT_TRUE(c.typedOrChosen());
    c.setListIndex(0);
    EXPECT_FALSE(c.typedOrChosen());
}

namespace {

// A rule as the program installs one: here a figure is never below 0 where "UNIT" follows it or
// "LABEL" comes before it. Installed while it lives; the one before comes back.
bool testRule(const FigureWords& w) { return w.after == "UNIT" || w.before == "LABEL"; }
struct RuleInstalled {
    RuleInstalled() : was(setNeverBelowZeroRule(&testRule)) {}
    ~RuleInstalled() { setNeverBelowZeroRule(was); }
    NeverBelowZeroRule was;
};

class Row : public Form {
public:
    ControlArray<NumberBox> ImNumber1{*this, "ImNumber1"};
    Label unit{*this, "unit"};
    Row() : Form("Row") {
        for (int i = 0; i < 4; ++i) ImNumber1.add(i).setFormat("###,##0");
        unit.setCaption("UNIT");
        row({"LABEL", &ImNumber1[0], "other", &ImNumber1[1], &unit});
        row({"other", &ImNumber1[2], "other"});
    }
};

}  // namespace

// The forms layer hands the words of a box's row to the rule the program installs and holds typing
// to its answer, asked as the box is typed into (a unit label captioned anew counts); the screen's
// own word for a box goes first; what code sets is held whatever the rule says; with no rule
// installed every figure may be below 0.
TEST(NumberBox, TheInstalledRuleOverItsRowsWordsHoldsTypingToZeroAndUp) {
    HeadlessUi ui;
    auto& f = ui.load<Row>();
    const NeverBelowZeroRule before = setNeverBelowZeroRule(nullptr);
    EXPECT_FALSE(f.ImNumber1[0].takesNothingBelowZero()) << "no rule installed";
    EXPECT_TRUE(f.ImNumber1[0].typedTextProblem("-5").empty());
    {
        RuleInstalled installed;
        const auto words = f.wordsBeside(f.ImNumber1[1]);
        ASSERT_TRUE(words);
        EXPECT_EQ(words->before, "other");
        EXPECT_EQ(words->after, "UNIT");
        EXPECT_FALSE(f.wordsBeside(f.ImNumber1[3])) << "in no row";
        const struct {
            int box;
            bool never;  // never below 0
        } rows[] = {{0, true}, {1, true}, {2, false}, {3, false}};
        for (const auto& r : rows) {
            NumberBox& box = f.ImNumber1[r.box];
            SCOPED_TRACE(r.box);
            EXPECT_EQ(box.takesNothingBelowZero(), r.never);
            EXPECT_EQ(box.minValue(), r.never ? 0 : -999999);
            box.setValue(-5);
            EXPECT_DOUBLE_EQ(box.value(), -5) << "set by code, held as it is";
            EXPECT_EQ(box.typedTextProblem("-5").empty(), !r.never);
            if (r.never) {
                ui.answerMsgBox("この欄に入力できるのは0から999,999までです。", vbOK);
                EXPECT_FALSE(box.type("-6"));
                EXPECT_DOUBLE_EQ(box.value(), -5);
                box.pressKey(vbKeyEscape);
            } else {
                EXPECT_TRUE(box.type("-6"));
                EXPECT_DOUBLE_EQ(box.value(), -6);
            }
            EXPECT_TRUE(box.type("6"));
        }
        f.unit.setCaption("other");
        EXPECT_FALSE(f.ImNumber1[1].takesNothingBelowZero()) << "its unit captioned anew";
        f.ImNumber1[0].setNeverBelowZero(false);
        EXPECT_FALSE(f.ImNumber1[0].takesNothingBelowZero()) << "the screen's own word";
        f.ImNumber1[3].setNeverBelowZero(true);
        EXPECT_TRUE(f.ImNumber1[3].takesNothingBelowZero()) << "the screen's own word";
        f.ImNumber1[0].setNeverBelowZero(std::nullopt);
        EXPECT_TRUE(f.ImNumber1[0].takesNothingBelowZero()) << "as its words say again";
        EXPECT_TRUE(ui.pending().empty());
    }
    EXPECT_FALSE(f.ImNumber1[0].takesNothingBelowZero()) << "the rule taken away";
    setNeverBelowZeroRule(before);
}

namespace {

class KeyRow : public Form {
public:
    ControlArray<NumberBox> ImNumber1{*this, "ImNumber1"};
    ControlArray<TextBox> ImText1{*this, "ImText1"};
    Label blank{*this, "blank"};
    Button button{*this, "button"};
    KeyRow() : Form("KeyRow") {
        for (int i = 0; i < 6; ++i) ImNumber1.add(i).setFormat("###,##0");
        for (int i = 0; i < 4; ++i) ImText1.add(i);
        row({"管理番号", &ImText1[0], "－", &ImNumber1[0]});
        row({"都心への距離", &ImText1[1], &ImNumber1[1], &ImText1[2]});
        row({"間口", &ImNumber1[2], &ImNumber1[3], "ｍ"});
        row({"管理番号", &button, &ImNumber1[4]});
        row({"管理番号", stretch(), &blank, &ImNumber1[5]});
    }
};

}  // namespace

// The caption that names a box is the nearest one before it in its row, past the text boxes, empty
// labels and joining signs between ("管理番号 [name] － [number]"), never past another figure, a
// button or a stretch.
TEST(NumberBox, ItsCaptionIsTheNearestOneBeforeItPastTextBoxesAndJoiningSigns) {
    HeadlessUi ui;
    auto& f = ui.load<KeyRow>();
    const struct {
        int box;
        const char* before;
        const char* after;
    } rows[] = {{0, "管理番号", ""}, {1, "都心への距離", ""}, {2, "間口", ""}, {3, "", "ｍ"}, {4, "", ""}, {5, "", ""}};
    for (const auto& r : rows) {
        const auto words = f.wordsBeside(f.ImNumber1[r.box]);
        ASSERT_TRUE(words) << r.box;
        EXPECT_EQ(words->before, r.before) << r.box;
        EXPECT_EQ(words->after, r.after) << r.box;
    }
    // The caption its row starts with goes along, for a box its own words do not name.
    EXPECT_EQ(f.wordsBeside(f.ImNumber1[3])->rowLabel, "間口");
    EXPECT_EQ(f.wordsBeside(f.ImNumber1[1])->rowLabel, "都心への距離");
}
