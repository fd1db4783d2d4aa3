#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/common/date_boxes.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"

namespace {

class DateForm : public forms::Form {
public:
    forms::TextBox Era{*this, "Era"};
    forms::NumberBox Year{*this, "Year"}, Month{*this, "Month"}, Day{*this, "Day"};
    forms::NumberBox WYear{*this, "WYear"}, WMonth{*this, "WMonth"}, WDay{*this, "WDay"};
    DateForm() : Form("DateForm") {
        for (forms::NumberBox* n : {&Year, &Month, &Day}) n->setFormat("##");
        WYear.setFormat("####");
        core::CheckDateBoxes({&Era, &Year, &Month, &Day});
        core::CheckDateBoxes({nullptr, &WYear, &WMonth, &WDay});
    }
};

const char* const kEras = "この欄に入力できるのは明治、大正、昭和、平成、令和です。";

// What each box says of a figure typed into it, the other boxes holding a date already: nothing
// for a part that makes a real date, the range for one that does not. A year of 0 is taken (the
// title page notes a price time outside its era, as its screen says).
TEST(DateBoxes, EachBoxRefusesAPartThatMakesNoRealDate) {
    struct Case {
        const char* era;
        int year, month, day;  // what the boxes hold (0: empty)
        const char* box;       // typed into
        const char* typed;
        const char* said;      // empty: taken
    };
    const Case cases[] = {
        {"令和", 6, 1, 1, "Month", "13", "この欄に入力できるのは1から12までです。"},
        {"令和", 6, 1, 1, "Month", "0", "この欄に入力できるのは1から12までです。"},
        {"令和", 6, 1, 1, "Month", "12", ""},
        {"令和", 6, 2, 0, "Day", "30", "この欄に入力できるのは1から29までです。\r\n令和6年2月は29日までです。"},
        {"令和", 5, 2, 0, "Day", "29", "この欄に入力できるのは1から28までです。\r\n令和5年2月は28日までです。"},
        {"令和", 6, 2, 0, "Day", "29", ""},
        {"令和", 7, 4, 0, "Day", "31", "この欄に入力できるのは1から30までです。\r\n令和7年4月は30日までです。"},
        {"令和", 7, 0, 0, "Day", "31", ""},
        {"令和", 7, 0, 0, "Day", "0", "この欄に入力できるのは1から31までです。"},
        {"", 0, 2, 0, "Day", "29", ""},
        {"", 0, 2, 0, "Day", "30", "この欄に入力できるのは1から29までです。\r\n2月は29日までです。"},
        {"令和", 0, 1, 1, "Year", "0", ""},
        // The day typed before is left outside the month a later part makes.
        {"令和", 6, 1, 31, "Month", "2", "令和6年2月に31日はありません（29日までです）。"},
        {"令和", 6, 2, 29, "Year", "5", "令和5年2月に29日はありません（28日までです）。"},
        {"令和", 6, 3, 31, "Month", "4", "令和6年4月に31日はありません（30日までです）。"},
        {"令和", 6, 2, 29, "Year", "2", ""},
        // A date that holds no day of its era, whichever part completes it, as far as it is given.
        {"平成", 0, 2, 29, "Year", "32", "平成32年2月29日はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"平成", 0, 0, 0, "Year", "32", "平成32年はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"平成", 0, 0, 0, "Year", "31", ""},
        {"昭和", 64, 1, 0, "Day", "8", "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。"},
        {"昭和", 64, 1, 0, "Day", "7", ""},
        {"平成", 1, 1, 0, "Day", "7", "平成元年1月7日はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"平成", 1, 1, 0, "Day", "8", ""},
        {"平成", 31, 0, 1, "Month", "5", "平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"平成", 31, 0, 0, "Month", "5", "平成31年5月はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"平成", 31, 0, 30, "Month", "4", ""},
        {"令和", 0, 4, 1, "Year", "1", "令和元年4月1日はありません（令和は元年5月1日からです）。"},
        {"令和", 0, 4, 0, "Year", "1", "令和元年4月はありません（令和は元年5月1日からです）。"},
        {"令和", 0, 5, 1, "Year", "1", ""},
        {"", 0, 0, 0, "WMonth", "13", "この欄に入力できるのは1から12までです。"},
        {"", 0, 2, 0, "WDay", "29", ""},
        {"", 0, 0, 0, "WYear", "0", ""},
    };
    for (const Case& c : cases) {
        DateForm f;
        const bool western = c.box[0] == 'W';
        if (!western) {
            f.Era.setText(c.era);
            if (c.year) f.Year.setValue(c.year);
            if (c.month) f.Month.setValue(c.month);
            if (c.day) f.Day.setValue(c.day);
        } else {
            if (c.month) f.WMonth.setValue(c.month);
        }
        forms::NumberBox* box = nullptr;
        for (forms::Control* ctl : f.controls())
            if (ctl->name() == c.box) box = static_cast<forms::NumberBox*>(ctl);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->typedTextProblem(c.typed), c.said) << c.era << c.year << "/" << c.month << "/" << c.day << " " << c.box
                                                         << " " << c.typed;
    }
}

// The era box takes the eras of the list only (an era of a western year typed, a mark or a code
// is refused), an empty one, and an era under which the day typed before stays in its month.
TEST(DateBoxes, TheEraBoxTakesTheErasOfItsList) {
    DateForm f;
    for (const char* era : {"明治", "大正", "昭和", "平成", "令和", "", "令和 "}) EXPECT_EQ(f.Era.typedTextProblem(era), "") << era;
    for (const char* era : {"3", "慶応", "R", "西暦", "令"}) EXPECT_EQ(f.Era.typedTextProblem(era), kEras) << era;
    f.Era.setText("令和");
    f.Year.setValue(6);
    f.Month.setValue(2);
    f.Day.setValue(29);
    EXPECT_EQ(f.Era.typedTextProblem("平成"), "平成6年2月に29日はありません（28日までです）。");
    EXPECT_EQ(f.Era.typedTextProblem("令和"), "");
    // An era under which the date holds none of its days.
    f.Year.setValue(1);
    f.Month.setValue(4);
    f.Day.setValue(1);
    EXPECT_EQ(f.Era.typedTextProblem("令和"), "令和元年4月1日はありません（令和は元年5月1日からです）。");
    EXPECT_EQ(f.Era.typedTextProblem("平成"), "");
    f.Year.setValue(64);
    f.Month.setValue(1);
    f.Day.setValue(8);
    EXPECT_EQ(f.Era.typedTextProblem("昭和"), "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。");
}

// A date loaded into the boxes is not checked as it is put there; asked, the boxes name what it is.
TEST(DateBoxes, ADateLoadedIsNamedWhenItDoesNotExist) {
    DateForm f;
    const core::DateBoxes boxes{&f.Era, &f.Year, &f.Month, &f.Day};
    f.Era.setText("平成");
    f.Year.setValue(31);
    f.Month.setValue(5);
    f.Day.setValue(1);
    EXPECT_EQ(core::DateBoxesProblem(boxes), "平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。");
    f.Month.setValue(2);
    f.Day.setValue(30);
    EXPECT_EQ(core::DateBoxesProblem(boxes), "平成31年2月30日はありません（平成31年2月は28日までです）。");
    f.Day.setValue(28);
    EXPECT_EQ(core::DateBoxesProblem(boxes), "");
    f.Era.setText("");
    f.Year.clear();
    EXPECT_EQ(core::DateBoxesProblem(boxes), "") << "an empty date is no date that does not exist";
}

// On a form: a date that does not exist is said as the box is left and nothing of it is kept.
TEST(DateBoxes, NothingOfADateThatDoesNotExistIsKept) {
    forms::HeadlessUi ui;
    auto& f = ui.load<DateForm>();
    f.Era.focus();
    EXPECT_TRUE(f.Era.type("3"));
    ui.answerMsgBox(kEras, forms::vbOK);
    f.Era.pressEnter();
    EXPECT_TRUE(f.Era.hasFocus());
    f.Era.pressKey(forms::vbKeyEscape);
    EXPECT_EQ(f.Era.text(), "");
    EXPECT_TRUE(f.Era.type("令和"));
    f.Era.pressEnter();
    EXPECT_TRUE(f.Year.type("7"));
    EXPECT_TRUE(f.Month.type("2"));
    // A day its month lacks waits for the date to be left: the month may be put right first.
    EXPECT_FALSE(f.Day.type("30"));
    EXPECT_TRUE(f.Day.isNull());
    ui.answerMsgBox("この欄に入力できるのは1から28までです。\r\n令和7年2月は28日までです。", forms::vbOK);
    EXPECT_FALSE(f.commitEdits());
    EXPECT_TRUE(f.Day.type("28"));
    EXPECT_TRUE(f.commitEdits());
    EXPECT_TRUE(ui.pending().empty());
}

// A part that leaves the date outside the month or the era is held without a word while the
// focus goes to another part of the date, which the user may put right first; the keys go to the
// part the user went to, and once the parts make a day every part held is taken. Leaving the date
// (a box outside it, Tab or Enter from its last part, a command) with a part still held says what
// is wrong and brings the focus back to that part; Escape in any part gives it up.
TEST(DateBoxes, APartOutsideItsDateWaitsWhileAnotherPartIsPutRight) {
    const std::string reiwa = "令和元年4月30日はありません（令和は元年5月1日からです）。";
    struct Case {
        const char* what;
        std::function<void(DateForm&)> act;
        const char* said;  // what leaving or a command said, empty: nothing
        const char* date;  // era/year/month/day the boxes hold after
        const char* focus;
        const char* held;  // the part still holding a text ("" none)
        unsigned times = 1;  // how many times it is said
    };
    auto click = [](forms::Control& c) { c.mouseClick(); };
    const std::vector<Case> cases = {
        {"令和 over 平成31, year 1, a click on the month, 5",
         [&](DateForm& f) { f.Era.focus(); f.Era.type("令和"); f.Year.focus(); f.Year.type("1"); click(f.Month); f.Month.type("5"); },
         "", "令和/1/5/30", "Month", ""},
        {"the screen setting the year's figure again as it is left keeps the 1 typed",
         [&](DateForm& f) {
             f.Year.onLostFocus = [&f] { f.Year.setValue(f.Year.value()); };
             f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); click(f.Month); f.Month.type("5");
         },
         "", "令和/1/5/30", "Month", ""},
        {"year 1, then the 31 it held typed over it again",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); f.Year.type("31"); click(f.WYear); },
         "", "令和/31/4/30", "WYear", ""},
        {"year 1, then the year emptied",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); f.Year.type(""); click(f.WYear); },
         "", "令和/0/4/30", "WYear", ""},
        {"year 1 and Enter, then 5 in the month Enter led to",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); f.Year.pressEnter(); f.Month.type("5"); },
         "", "令和/1/5/30", "Month", ""},
        {"year 1 and Tab, the month left as it is, the day's Enter leaves the date",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); f.Year.pressKey(forms::vbKeyTab); f.Month.pressEnter(); f.Day.pressEnter(); },
         reiwa.c_str(), "令和/31/4/30", "Year", "Year"},
        {"year 1, a click on a box outside the date",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); click(f.WYear); },
         reiwa.c_str(), "令和/31/4/30", "Year", "Year"},
        {"year 1, the month clicked, then a box outside the date",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); click(f.Month); click(f.WYear); },
         reiwa.c_str(), "令和/31/4/30", "Year", "Year"},
        {"year 1, a command with the focus in the month",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); click(f.Month); EXPECT_FALSE(f.commitEdits()); },
         reiwa.c_str(), "令和/31/4/30", "Year", "Year"},
        {"year 1, the month clicked, Escape there",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.focus(); f.Year.type("1"); click(f.Month); f.Month.pressKey(forms::vbKeyEscape); click(f.WYear); },
         "", "令和/31/4/30", "WYear", ""},
        {"the month first: 4 under 令和元年 waits, the year 2 makes a day",
         [&](DateForm& f) {
             f.Era.setText("令和"); f.Year.setValue(1); f.Month.setValue(5); f.Day.setValue(1);
             f.Month.focus(); f.Month.type("4"); click(f.Year); f.Year.type("2"); click(f.WYear);
         },
         "", "令和/2/4/1", "WYear", ""},
        {"平成 typed over 令和元年5月1日 waits for the year",
         [&](DateForm& f) {
             f.Era.setText("令和"); f.Year.setValue(1); f.Month.setValue(5); f.Day.setValue(1);
             f.Era.focus(); f.Era.type("平成"); f.Era.pressEnter(); f.Year.type("30"); click(f.WYear);
         },
         "", "平成/30/5/1", "WYear", ""},
        {"a day February lacks waits for the month",
         [&](DateForm& f) {
             f.Era.setText("令和"); f.Year.setValue(6); f.Day.clear(); f.Month.setValue(2);
             f.Day.focus(); f.Day.type("30"); click(f.Month); f.Month.type("3"); click(f.WYear);
         },
         "", "令和/6/3/30", "WYear", ""},
        {"a day February lacks, left by Enter from the last part",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.setValue(6); f.Day.clear(); f.Month.setValue(2); f.Day.focus(); f.Day.type("30"); f.Day.pressEnter(); },
         "この欄に入力できるのは1から29までです。\r\n令和6年2月は29日までです。", "令和/6/2/0", "Day", "Day"},
        {"a month no date has is refused as it is left, within the date too",
         [&](DateForm& f) { f.Era.setText("令和"); f.Year.setValue(6); f.Month.focus(); f.Month.type("13"); click(f.Day); },
         "この欄に入力できるのは1から12までです。", "令和/6/4/30", "Month", "Month", 2},
    };
    for (const Case& c : cases) {
        forms::HeadlessUi ui;
        auto& f = ui.load<DateForm>();
        f.Era.setText("平成");
        f.Year.setValue(31);
        f.Month.setValue(4);
        f.Day.setValue(30);
        for (unsigned i = 0; *c.said && i < c.times; ++i) ui.answerMsgBox(c.said, forms::vbOK);
        c.act(f);
        EXPECT_TRUE(ui.pending().empty()) << c.what << ": nothing said";
        std::string said;
        for (const forms::MessageBoxRequest& m : ui.messages()) said += m.prompt + " | ";
        EXPECT_EQ(ui.messages().size(), *c.said ? c.times : 0u) << c.what << ": " << said;
        auto part = [](const forms::NumberBox& n) { return n.isNull() ? std::string("0") : std::to_string(int(n.value())); };
        EXPECT_EQ(f.Era.text() + "/" + part(f.Year) + "/" + part(f.Month) + "/" + part(f.Day), c.date) << c.what;
        forms::Control* now = f.activeControl();
        EXPECT_EQ(now ? now->name() : std::string(), c.focus) << c.what;
        std::string held;
        for (forms::Control* ctl : f.controls())
            if ((ctl == &f.Era && f.Era.holdsRefusedText()) ||
                (dynamic_cast<forms::NumberBox*>(ctl) && static_cast<forms::NumberBox*>(ctl)->heldText()))
                held += ctl->name();
        EXPECT_EQ(held, c.held) << c.what;
    }
}

}  // namespace

namespace {

class DateSheet : public forms::Form {
public:
    forms::Grid Sheet{*this, "Sheet"};
    forms::TextBox Other{*this, "Other"};
    DateSheet() : Form("DateSheet") {
        Sheet.setMaxCols(4);
        Sheet.setMaxRows(2);
        for (int col = 2; col <= 4; ++col) {
            Sheet.setCellProp(col, 1, forms::CellProp::CellType, long(forms::CellTypeFloat));
            Sheet.setCellProp(col, 1, forms::CellProp::FloatDecimalPlaces, 0L);
        }
        core::CheckDateCells(Sheet, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    }
};

// A date in a grid's cells: each cell refuses what the boxes refuse; the other cells are none of
// the date's.
TEST(DateCells, EachCellRefusesAPartThatMakesNoRealDate) {
    forms::HeadlessUi ui;
    auto& f = ui.load<DateSheet>();
    forms::Grid& g = f.Sheet;
    g.SetText(1, 1, "令和");
    g.SetText(2, 1, "6");
    EXPECT_EQ(g.typedTextProblem(3, 1, "13"), "この欄に入力できるのは1から12までです。");
    EXPECT_EQ(g.typedTextProblem(1, 1, "3"), kEras);
    EXPECT_EQ(g.typedTextProblem(3, 1, "1.5"), "この欄には整数を入力してください。");
    g.SetText(3, 1, "2");
    EXPECT_EQ(g.typedTextProblem(4, 1, "30"), "この欄に入力できるのは1から29までです。\r\n令和6年2月は29日までです。");
    EXPECT_EQ(g.typedTextProblem(4, 1, "29"), "");
    EXPECT_EQ(g.typedTextProblem(4, 1, ""), "");
    EXPECT_EQ(g.typedTextProblem(2, 2, "13"), "") << "a cell of no date";
    EXPECT_FALSE(g.typeCell(4, 1, "30"));
    EXPECT_EQ(g.GetText(4, 1), "");
    EXPECT_TRUE(g.typeCell(4, 1, "29"));
    EXPECT_EQ(g.GetText(4, 1), "29");
    // A day outside the era of the cells.
    g.SetText(1, 1, "昭和");
    g.SetText(2, 1, "64");
    g.SetText(3, 1, "1");
    g.SetText(4, 1, "");
    const char* const showa = "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。";
    EXPECT_EQ(g.typedTextProblem(4, 1, "8"), showa);
    EXPECT_EQ(g.typedTextProblem(4, 1, "7"), "");
    EXPECT_FALSE(g.typeCell(4, 1, "8"));
    EXPECT_EQ(g.GetText(4, 1), "");
    g.SetText(4, 1, "1");
    EXPECT_EQ(g.typedTextProblem(2, 1, "65"), "昭和65年1月1日はありません（昭和は元年12月25日から64年1月7日までです）。");
    EXPECT_EQ(g.typedTextProblem(1, 1, "平成"), "平成64年1月1日はありません（平成は元年1月8日から31年4月30日までです）。");
}

// The cells of a date are one whole, as the boxes are: a part the other cells leave outside its era
// is held without a word while the active cell moves among the cells of the date (it shows in its
// cell, and is no value of it), and taken once the cells make a day. Leaving the date (a cell
// outside it, another field, a command) with a part still held says what is wrong and makes the
// held cell the active one again; Escape gives it up, and a text set from code replaces it.
TEST(DateCells, APartOutsideItsDateWaitsWhileAnotherCellIsPutRight) {
    const std::string reiwa = "令和元年4月30日はありません（令和は元年5月1日からです）。";
    struct Case {
        const char* what;
        std::function<void(DateSheet&)> act;
        const char* said;  // what leaving or a command said, empty: nothing
        const char* date;  // what the four cells hold after
        const char* held;  // the text still held, as "col:text" ("" none)
        int activeCol, activeRow;
    };
    const std::vector<Case> cases = {
        {"year 1, then 5 typed into the month", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Sheet.typeCell(3, 1, "5"); },
         "", "令和/1/5/30", "", 3, 1},
        {"year 1, then the 31 it held typed again", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Sheet.typeCell(2, 1, "31"); },
         "", "令和/31/4/30", "", 2, 1},
        {"year 1, the month clicked, then a cell outside the date",
         [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Sheet.clickCell(3, 1); f.Sheet.clickCell(2, 2); },
         reiwa.c_str(), "令和/31/4/30", "2:1", 2, 1},
        {"year 1, a command", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); EXPECT_FALSE(f.commitEdits()); }, reiwa.c_str(),
         "令和/31/4/30", "2:1", 2, 1},
        {"year 1, then another field", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Other.focus(); }, reiwa.c_str(),
         "令和/31/4/30", "2:1", 2, 1},
        {"the day 8 of 昭和64年1月, the grid's last cell, and Tab out of the grid",
         [](DateSheet& f) {
             f.Sheet.SetText(1, 1, "昭和");
             f.Sheet.SetText(2, 1, "64");
             f.Sheet.SetText(3, 1, "1");
             f.Sheet.SetText(4, 1, "7");
             f.Sheet.setMaxRows(1);
             f.Sheet.typeCell(4, 1, "8");
             f.Sheet.pressKey(forms::vbKeyTab);
         },
         "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。", "昭和/64/1/7", "4:8", 4, 1},
        {"year 1, Escape", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Sheet.pressKey(forms::vbKeyEscape); f.Other.focus(); },
         "", "令和/31/4/30", "", 2, 1},
        {"year 1, the screen setting the year from code", [](DateSheet& f) { f.Sheet.typeCell(2, 1, "1"); f.Sheet.SetText(2, 1, "3"); f.Other.focus(); },
         "", "令和/3/4/30", "", 2, 1},
        {"a row of the date pasted: 令和, 1 and 5 as typed in turn",
         [](DateSheet& f) {
             f.Sheet.SetText(1, 1, "平成");
             f.Sheet.setActiveCell(1, 1);
             f.Sheet.pasteText(1, 1, 1, 1, "令和\t1\t5");
         },
         "", "令和/1/5/30", "", 1, 1},
        {"a row of the date pasted that makes no day: the year left out, said",
         [](DateSheet& f) {
             f.Sheet.setActiveCell(1, 1);
             f.Sheet.pasteText(1, 1, 1, 1, "令和\t1\t4");
         },
         "「1」（1行2列）：令和元年4月30日はありません", "令和/31/4/30", "", 1, 1},
        {"the month first: 5 under 平成31年 waits for the era 令和",
         [](DateSheet& f) {
             f.Sheet.SetText(1, 1, "平成");
             f.Sheet.typeCell(3, 1, "5");
             f.Sheet.typeCell(1, 1, "令和");
         },
         "", "令和/31/5/30", "", 1, 1},
    };
    for (const Case& c : cases) {
        forms::HeadlessUi ui;
        auto& f = ui.load<DateSheet>();
        forms::Grid& g = f.Sheet;
        g.SetText(1, 1, "令和");
        g.SetText(2, 1, "31");
        g.SetText(3, 1, "4");
        g.SetText(4, 1, "30");
        if (*c.said) ui.answerMsgBox(c.said, forms::vbOK);
        c.act(f);
        EXPECT_TRUE(ui.pending().empty()) << c.what << ": nothing said";
        std::string said;
        for (const forms::MessageBoxRequest& m : ui.messages()) said += m.prompt + " | ";
        EXPECT_EQ(ui.messages().size(), *c.said ? 1u : 0u) << c.what << ": " << said;
        EXPECT_EQ(g.GetText(1, 1) + "/" + g.GetText(2, 1) + "/" + g.GetText(3, 1) + "/" + g.GetText(4, 1), c.date) << c.what;
        std::string held;
        for (int col = 1; col <= 4; ++col)
            if (const std::string* h = g.heldText(col, 1)) held += std::to_string(col) + ":" + *h;
        EXPECT_EQ(held, c.held) << c.what;
        EXPECT_EQ(f.holdingTyping() != nullptr, *c.held != 0) << c.what;
        if (*c.held) EXPECT_EQ(g.ActiveCol() * 10 + g.ActiveRow(), c.activeCol * 10 + c.activeRow) << c.what;
    }
}

// A figure beyond every part (a paste of digits into a part, a key held down) is no part of a
// date: the box or cell refuses it by its own limits, whatever the others hold, and the check of
// the others' parts reads it as none (no figure beyond an int is made one).
TEST(DateBoxes, AFigureBeyondEveryPartIsRefusedByTheBoxItself) {
    forms::HeadlessUi ui;
    for (const char* typed : {"12345678901", "99999999999999999999", "1e300"}) {
        DateForm f;
        f.Era.setText("令和");
        f.Year.setValue(6);
        f.Month.setValue(2);
        f.Day.setValue(29);
        for (forms::NumberBox* box : {&f.Year, &f.Month, &f.Day, &f.WYear})
            EXPECT_NE(box->typedTextProblem(typed), "") << box->name() << " " << typed;
        auto& sheet = ui.load<DateSheet>();
        sheet.Sheet.SetText(1, 1, "令和");
        sheet.Sheet.SetText(3, 1, "2");
        sheet.Sheet.SetText(4, 1, "29");
        // The year cell has no range of its own here: what the era allows is the era's to say.
        sheet.Sheet.typedTextProblem(2, 1, typed);
        for (int col = 3; col <= 4; ++col) EXPECT_NE(sheet.Sheet.typedTextProblem(col, 1, typed), "") << col << " " << typed;
        sheet.Unload();
    }
}

}  // namespace
