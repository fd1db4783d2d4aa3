/*
 * Asks in a modal dialog for an era date at one of three precisions and keeps it for the caller to
 * read. Disp empties the boxes, shows those the mode needs and blocks until the form hides. Focus
 * on the era box opens a list, and a pick there fills both the era text and eraCode_. ok() tests
 * for missing parts, then for a valid date, then asks for confirmation, and only then lets Disp
 * answer true. The form hides instead of unloading on these ways out, because the accessors read
 * the boxes themselves.
 */
#include "caselist/ui/KAN_YEAR.h"

#include <cmath>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"

namespace {
forms::FormRegistration<KAN_YEAR> yearRegistration("KAN_YEAR");
}

KAN_YEAR::KAN_YEAR() : Form("KAN_YEAR", "一括変換") {
    setDialog(true);
    setSize(5400, 4200);
    Label3.setCaption("変換年");
    ImText1.add(0).setMaxLength(4);
    for (int i = 0; i < 3; ++i) {
        auto& n = ImNumber1.add(i);
        n.setFormat("##");
        // The range is wider than any month or day; the real test is made in ok() on the whole
        // date.
        n.setRange(-99, 99);
        n.setImeMode(forms::ImeMode::Off);
    }
    // The indexes are fixed names, not positions: Disp hides the month and day captions through 68
    // and 70.
    Label1.add(69).setCaption("年");
    Label1.add(68).setCaption("月");
    Label1.add(70).setCaption("日");
    Label2.add(0).setCaption("年を入力後『OK』ﾎﾞﾀﾝを押下すると");
    Label2.add(1).setCaption("印をﾁｪｯｸした事例を全て変換します。");
    Label2.add(2).setCaption("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押下すると何もせずに当画面を閉じます。");
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    List1.setVisible(false);
    List1.setSize(600, 1000);

    using forms::stretch;
    row({&LblTitle, &Label3, stretch()}, &FraTitle);
    row({&ImText1[0], &ImNumber1[0], &Label1[69], &ImNumber1[1], &Label1[68], &ImNumber1[2], &Label1[70], stretch()}, &FraTitle);
    core::CheckDateBoxes({&ImText1[0], &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    row({&FraTitle});
    for (int i = 0; i < 3; ++i) row({&Label2[i]});
    std::vector<forms::LayoutItem> buttons = {stretch(), {}, {}, {}};
    buttons[1].control = &Command1[0];
    buttons[2].control = &Command1[1];
    buttons[3].control = &List1;
    row(buttons);

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] {
        // Disp sets the flag, so the focus goes to the era box once per showing. Later
        // activations, such as after a message box, leave it where the user was.
        if (!activated_) return;
        activated_ = false;
        QvGlobal::FocusControl(*this, ImText1[0]);
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    ImText1.onGotFocus([this](int) { openEraList(); });
    ImText1.onDblClick([this](int) { ClearEra(); });
    ImNumber1.onGotFocus([this](int) { List1.setVisible(false); });
    List1.onClick = [this] {
        const int i = List1.ListIndex();
        // listTarget_ stays -1 until openEraList has filled the list, so a click before that picks
        // nothing.
        if (i < 0 || listTarget_ != 0) return;
        const std::string item = List1.List(i);
        ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(item, 1, 4)));
        // An item carries the era name in its first four Shift-JIS bytes, room for two full-width
        // characters, and the code in its last five bytes. A tail of "   12" gives "12"; one that
        // yields no number gives "0".
        const std::string tail = item.size() >= 5 ? item.substr(item.size() - 5) : item;
        eraCode_ = std::to_string(text::wholeNumber<long>(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail))).value_or(0));
        List1.setVisible(false);
        QvGlobal::FocusControl(*this, ImNumber1[0]);
    };
    List1.onMouseUp = [this](int button, int, int, int) {
        if (button == 2) List1.setVisible(false);
    };
    // Enter walks era → year → month → day → era, skipping nothing hidden.
    auto next = [this](forms::Control& to) {
        // A hidden box is not jumped over: with mode 2, Enter in the month box aims at the hidden
        // day box and the focus stays put.
        if (to.visible()) QvGlobal::FocusControl(*this, to);
    };
    ImText1.onKeyDown([this, next](int, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        // Setting the key to zero consumes the Enter, so it gets no further handling.
        key = 0;
        next(ImNumber1[0]);
    });
    ImNumber1.onKeyDown([this, next](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        if (i == 2) next(ImText1[0]);
        else next(ImNumber1[i + 1]);
    });
    Command1.onClick([this](int i) {
        if (i == 0) return ok();
        result_ = false;
        Hide();
    });
}

KAN_YEAR::~KAN_YEAR() = default;

bool KAN_YEAR::Disp(const std::string& title, int mode) {
    {
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        activated_ = true;
        result_ = false;
        title_ = title;
        mode_ = mode;
        ImText1[0].setText("");
        eraCode_ = "0";
        // The hidden boxes are reset too, so Month() and Day() answer 0 for parts the mode does
        // not ask for.
        for (int i = 0; i < 3; ++i) ImNumber1[i].setValue(0.0);
        const bool month = mode == 1 || mode == 2, day = mode == 1;
        ImNumber1[1].setVisible(month);
        Label1[68].setVisible(month);
        ImNumber1[2].setVisible(day);
        Label1[70].setVisible(day);
        setCaption(title + "一括変換");
        FraTitle.setCaption(title + "一括変換");
        LblTitle.setCaption(title);
    }
    Show(true);
    return result_;
}

std::string KAN_YEAR::Era() const { return ImText1[0].text(); }
int KAN_YEAR::EraCode() const { return text::wholeNumber<int>(QvGlobal::LeadingNumber(eraCode_)).value_or(0); }
int KAN_YEAR::Year() const { return static_cast<int>(std::lround(ImNumber1[0].value())); }
int KAN_YEAR::Month() const { return static_cast<int>(std::lround(ImNumber1[1].value())); }
int KAN_YEAR::Day() const { return static_cast<int>(std::lround(ImNumber1[2].value())); }

void KAN_YEAR::openEraList() {
    List1.setVisible(false);
    // Without a master folder there is nothing to fill the list from, so it stays hidden and the
    // era has to be typed.
    if (core::folders().CaseMasterFolder.empty()) return;
    List1.Clear();
    List1.setBackColor(0x808000);
    List1.setVisible(true);
    KELMAR::FillMasterPicker(902, List1, QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_001.MDB");
    listTarget_ = 0;
}

void KAN_YEAR::ClearEra() {
    ImText1[0].setText("");
    eraCode_ = "0";
    // The list is opened directly because a double-click in a box that already has the focus
    // brings no new focus event.
    openEraList();
}

void KAN_YEAR::ok() {
    // Zero stands for "not entered", and just the parts the mode shows are required.
    const bool missing = Era().empty() || Year() == 0 || ((mode_ == 1 || mode_ == 2) && Month() == 0) || (mode_ == 1 && Day() == 0);
    if (missing) {
        forms::MsgBox(LblTitle.caption() + "は省略できません。", forms::vbExclamation);
        return;
    }
    // A month of 13 or a negative year would be written into every ticked case as a date that
    // does not exist.
    const int precision = mode_ == 1 ? 0 : mode_ == 2 ? 1 : 2;
    // Parts that were not asked for are passed as 1 to complete the date, and precision tells how
    // much of it counts. In mode 2, year 5 and month 13 are tested as 5, 13, 1 with precision 1.
    if (!KELMAR::IsValidEraDate(Era(), Year(), mode_ == 1 || mode_ == 2 ? Month() : 1, mode_ == 1 ? Day() : 1, precision)) {
        forms::MsgBox(LblTitle.caption() + "の日付が正しくありません。", forms::vbExclamation);
        return;
    }
    std::string q = "選択した情報を\n\n" + title_ + " ＝" + Era() + std::to_string(Year()) + "年";
    if (mode_ == 1 || mode_ == 2) q += std::to_string(Month()) + "月";
    if (mode_ == 1) q += std::to_string(Day()) + "日";
    q += "\n\nに変換します。よろしいですか？";
    // Any other answer returns to the open dialog with the entries kept.
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    result_ = true;
    Hide();
}
