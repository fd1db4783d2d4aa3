#include "store/ui/SO_DATE.h"

#include <cstdio>

#include "core/base/general.h"
#include "core/common/date_boxes.h"
#include "core/common/era_days.h"
#include "core/common/kelmar_era.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace store::ui {

namespace {

std::string general(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// What keeps a date of the panel from existing as far as it is given (the year alone, year and
// month, or the whole date in its era): the one rule of the date boxes. Empty when it exists.
std::string dateProblem(const std::string& era, double year, double month, double day) {
    auto whole = [](double v) { return text::wholeNumber<int>(v).value_or(-1); };
    return core::StoredDateProblem(era, whole(year), whole(month), whole(day));
}

}  // namespace

SO_DATE::SO_DATE() : Form("SO_DATE", "日付一括変換") {
    setDialog(true);
    setSize(7380, 3720);
    Label1.setCaption("変換対象の項目にチェックし、それぞれの日付を入力してください。");
    Label2.setCaption("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押下すると何もせずに当画面を閉じます。");
    const char* const checks[] = {"鑑定評価日を変換する", "発行番号を変換する", "発行年月日を変換する",
                                  "実地調査日を変換する"};
    for (int i = 0; i < 4; ++i) Check1.add(i).setCaption(checks[i]);
    for (int i : {0, 4, 6}) {
        ImText1.add(i).setMaxLength(4);
        ImText1[i].setSize(700, 0);
    }
    ImText1.add(5).setMaxLength(20);
    ImText1.add(7);
    for (int i = 0; i <= 8; ++i) {
        auto& n = ImNumber1.add(i);
        n.setFormat("#0");
        n.setRange(0, i == 0 || i == 2 || i == 5 ? 99 : (i == 1 || i == 3 || i == 6 ? 12 : 31));
        n.setZeroAsEmpty(true);
        n.setSize(500, 0);
    }
    List1.setBackColor(0x808000);
    List1.setForeColor(0xFFFFFF);
    List1.setSize(600, 1000);
    List1.setVisible(false);
    List1.setTabStop(false);
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);

    row({&Label1});
    row({&Check1[3], &ImText1[0], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[8], "日", forms::stretch()});
    row({&Check1[0], &ImText1[4], &ImNumber1[2], "年", &ImNumber1[3], "月", &ImNumber1[4], "日", forms::stretch()});
    row({&Check1[1], &ImText1[7], "第", &ImText1[5], "号", forms::stretch()});
    row({&Check1[2], &ImText1[6], &ImNumber1[5], "年", &ImNumber1[6], "月", &ImNumber1[7], "日", forms::stretch()});
    row({&List1, forms::stretch()});
    row({&Label2});
    core::CheckDateBoxes({&ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[8]});
    core::CheckDateBoxes({&ImText1[4], &ImNumber1[2], &ImNumber1[3], &ImNumber1[4]});
    core::CheckDateBoxes({&ImText1[6], &ImNumber1[5], &ImNumber1[6], &ImNumber1[7]});
    row({forms::stretch(), &Command1[0], &Command1[1]});

    // Tab order as the Enter chain runs.
    int tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[8], &ImText1[4], &ImNumber1[2], &ImNumber1[3],
             &ImNumber1[4], &ImText1[7], &ImText1[5], &ImText1[6], &ImNumber1[5], &ImNumber1[6], &ImNumber1[7],
             &Command1[0], &Command1[1]})
        c->setTabIndex(++tab);

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] {
        if (!firstActivation_) return;
        firstActivation_ = false;
        ImText1[0].setFocus();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box answers as "キャンセル".
        if (mode == 0) {
            cancel = true;
            result_ = false;
            Hide();
        }
    };

    ImText1.onGotFocus([this](int i) {
        if (i == 0 || i == 4 || i == 6)
            eraFocus(i);
        else
            List1.setVisible(false);
    });
    ImNumber1.onGotFocus([this](int) { List1.setVisible(false); });
    ImText1.onDblClick([this](int i) {
        ImText1[i].setText("");
        if (i == 0 || i == 4 || i == 6)
            eraFocus(i);
        else
            List1.setVisible(false);
    });
    List1.onClick = [this] { pickEra(); };

    // A change ticks the row's box; part 1 of the issue number ticks nothing.
    auto tick = [this](int box) {
        if (!isLoading()) Check1[box].setValue(1);
    };
    ImText1.onChange([tick](int i) {
        if (i == 0) tick(3);
        if (i == 4) tick(0);
        if (i == 5) tick(1);
        if (i == 6) tick(2);
    });
    ImNumber1.onChange([tick](int i) {
        if (i == 0 || i == 1 || i == 8) tick(3);
        if (i >= 2 && i <= 4) tick(0);
        if (i >= 5 && i <= 7) tick(2);
    });

    // Enter moves along the rows; the last day keeps the focus.
    auto enterTo = [](forms::Control& next) {
        return [&next](int& key) {
            if (key != forms::vbKeyReturn) return;
            key = 0;
            next.setFocus();
        };
    };
    const std::pair<forms::Control*, forms::Control*> chain[] = {
        {&ImText1[0], &ImNumber1[0]}, {&ImNumber1[0], &ImNumber1[1]}, {&ImNumber1[1], &ImNumber1[8]},
        {&ImNumber1[8], &ImText1[4]}, {&ImText1[4], &ImNumber1[2]},   {&ImNumber1[2], &ImNumber1[3]},
        {&ImNumber1[3], &ImNumber1[4]}, {&ImNumber1[4], &ImText1[7]}, {&ImText1[7], &ImText1[5]},
        {&ImText1[5], &ImText1[6]},   {&ImText1[6], &ImNumber1[5]},   {&ImNumber1[5], &ImNumber1[6]},
        {&ImNumber1[6], &ImNumber1[7]}, {&ImNumber1[7], &ImNumber1[7]}};
    for (const auto& [from, to] : chain) from->onKeyPress = enterTo(*to);
    enterOrder = [chain](const forms::Control& from) -> forms::Control* {
        for (const auto& [f, to] : chain)
            if (f == &from) return to;
        return nullptr;
    };

    Command1.onClick([this](int i) {
        if (i == 0) {
            confirm();
        } else {
            result_ = false;
            Hide();
        }
    });
}

bool SO_DATE::Disp() {
    firstActivation_ = true;
    result_ = false;
    Load();
    Show(true);
    return result_;
}

void SO_DATE::eraFocus(int field) {
    List1.setVisible(false);
    eraField_ = field;
    List1.Clear();
    KELMAR::FillMasterPicker(2, List1, "");
    List1.setVisible(true);
}

void SO_DATE::pickEra() {
    if (List1.ListIndex() < 0 || !ImText1.exists(eraField_)) return;
    const std::string line = List1.List(List1.ListIndex());
    ImText1[eraField_].setText(KELMAR::TrimBlanks(QvGlobal::MidBytesWholeChars(line, 1, 4)));
    const int year = eraField_ == 0 ? 0 : (eraField_ == 4 ? 2 : 5);
    List1.setVisible(false);
    ImNumber1[year].setFocus();
}

void SO_DATE::confirm() {
    if (!JichiFlg() && !KanteiFlg() && !HakkoNoFlg() && !HakkoFlg()) {
        forms::MsgBox("変換する項目にﾁｪｯｸをしてください。", forms::vbExclamation);
        return;
    }
    struct Date {
        bool on;
        const char* name;
        std::string era;
        int year, month, day;
    };
    const Date dates[] = {{JichiFlg() == 1, "実地調査日", JichiEra(), JichiYear(), JichiMonth(), JichiDay()},
                          {KanteiFlg() == 1, "鑑定評価日", KanteiEra(), KanteiYear(), KanteiMonth(), KanteiDay()},
                          {HakkoFlg() == 1, "発行年月日", HakkoEra(), HakkoYear(), HakkoMonth(), HakkoDay()}};
    // A date that does not exist in its era is refused before anything is asked.
    for (const Date& d : dates) {
        if (!d.on) continue;
        if (const std::string problem = dateProblem(d.era, d.year, d.month, d.day); !problem.empty()) {
            forms::MsgBox(std::string(d.name) + "が正しくありません。\r\n" + problem, forms::vbExclamation);
            return;
        }
    }
    auto line = [](const Date& d) {
        return std::string(d.name) + " = " + d.era + general(d.year) + "年" + general(d.month) + "月" + general(d.day) +
               "日\r\n";
    };
    std::string q = "選択した情報を\r\n\r\n";
    if (dates[0].on) q += line(dates[0]);
    if (dates[1].on) q += line(dates[1]);
    if (HakkoNoFlg()) q += "発行番号1 = " + HakkoNo1() + "\r\n" + "発行番号2 = " + HakkoNo2() + "\r\n";
    if (dates[2].on) q += line(dates[2]);
    q += "\r\nに変換します。よろしいですか？";
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    result_ = true;
    Hide();
}

}  // namespace store::ui
