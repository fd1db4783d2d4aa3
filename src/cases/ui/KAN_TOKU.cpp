/*
 * Works out the standard floor-area ratio of a site from road width, distance to a designated road
 * and zone, in a modal dialog that reports whether the user accepted it. Disp fills the boxes and
 * shows the dialog; later changes to these inputs reach Compute, which leaves the arithmetic to
 * cases::ComputeFloorAreaRatio and shows or hides the formula. The zone is typed or picked from a
 * list that opens on focus. OK and cancel only hide the form, and result_ carries the answer back
 * to Disp.
 */
#include "cases/ui/KAN_TOKU.h"

#include <exception>
#include <functional>
#include <tuple>
#include <utility>

#include "cases/card_calculators.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"

namespace {

forms::FormRegistration<KAN_TOKU> registrationOfKAN_TOKU("KAN_TOKU");

constexpr long kZoneListColour = 0x808000;

// Lets one step fail without stopping the ones after it, so the dialog still opens with whatever
// could be filled. Exceptions not derived from std::exception pass through.
void ignoreFailure(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}


}  // namespace

KAN_TOKU::KAN_TOKU() : Form("KAN_TOKU", "容積率算出") {
    setDialog(true);
    setSize(8600, 6400);
    ImNumber1.add(0).setFormat("###0");
    ImNumber1[0].setRange(0, 9999);
    ImNumber1.add(1).setFormat("#0.00");
    ImNumber1[1].setRange(0, 99.99);
    ImNumber1.add(2).setFormat("#0.00");
    ImNumber1[2].setRange(0, 999.99);
    ImNumber1.add(3).setFormat("###0");
    ImNumber1[3].setRange(0, 9999);
    ImNumber1[3].setLocked(true);
    ImNumber1.add(4).setFormat("#0.00");
    ImNumber1[4].setRange(0, 99.99);
    ImNumber1[4].setLocked(true);
    ImText1.add(0).setMaxLength(6);
    Frame2.setCaption("入力欄");
    LabelPicture.setCaption("↓下図『X m』にあたる部分");
    LabelFigure.setCaption("敷地 ─ 前面道路(幅員6m以上12m未満) ─『X m』─ 特定道路(幅員15m以上)");
    LabelFigure.setForeColor(0x800000);
    LabelAtai.setCaption("基準容積率　＝");
    List1.setVisible(false);
    List1.setBackColor(kZoneListColour);
    List1.setGeometry(1100, 1000, 700, 3000);
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    for (int i : {0, 1}) Command1[i].setSize(1300, 400);
    Command1[1].setCancel(true);
    // The width stays outside the input frame: a wide road hides the frame, and a width typed as
    // 12 m by mistake must stay correctable.
    for (forms::Control* c : {static_cast<forms::Control*>(&ImNumber1[2]), static_cast<forms::Control*>(&ImText1[0]),
                              static_cast<forms::Control*>(&LabelPicture), static_cast<forms::Control*>(&LabelFigure)})
        c->setParent(&Frame2);
    for (forms::Control* c : {static_cast<forms::Control*>(&ImNumber1[4]), static_cast<forms::Control*>(&lblJyousu),
                              static_cast<forms::Control*>(&ImNumber1[3])})
        c->setParent(&sspSiki);
    for (forms::Control* c : {static_cast<forms::Control*>(&Frame2), static_cast<forms::Control*>(&sspSiki),
                              static_cast<forms::Control*>(&LabelAtai), static_cast<forms::Control*>(&ImNumber1[0]),
                              static_cast<forms::Control*>(&ImNumber1[1])})
        c->setParent(&Frame1);

    field("前面道路の幅員", {&ImNumber1[1], "m"}, &Frame1);
    field("特定道路までの距離(70m以内を指定)", {&ImNumber1[2], "m"}, &Frame2);
    row({&LabelPicture}, &Frame2);
    row({&LabelFigure}, &Frame2);
    field("主たる用途地域", {&ImText1[0]}, &Frame2);
    row({"α ＝", &ImNumber1[4], "(小数点3位切捨)"}, &sspSiki);
    row({"法定乗数は", &lblJyousu, "/", "10", "です。"}, &sspSiki);
    row({"（道路の幅員 ＋ α） × 法定乗数 ＝ ", &ImNumber1[3], "%", "(小数点切捨)"}, &sspSiki);
    row({&Frame2}, &Frame1);
    row({&sspSiki}, &Frame1);
    row({&LabelAtai, &ImNumber1[0], "%"}, &Frame1);
    row({&Frame1});
    row({forms::stretch(), &Command1[0], &Command1[1]});

    ImText1.onChange([this](int) { zoneChanged(); });
    ImText1.onGotFocus([this](int) { OpenZoneList(); });
    // A double click starts the zone afresh: text, code and multiplier go together, so the ratio
    // is not worked out with the multiplier of a zone no longer shown.
    ImText1.onDblClick([this](int) {
        ImText1[0].setText("");
        zoneCode_ = 0;
        numerator_.clear();
        lblJyousu.setCaption("");
        Compute();
        OpenZoneList();
    });
    ImText1.onKeyDown([this](int, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        enterFrom(3);
    });
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        // In the Enter ring 3 stands for the zone text, not for ImNumber1(3), which is a locked
        // result.
        if (from.name() == "ImText1") return enterTarget(3);
        return from.name() == "ImNumber1" ? enterTarget(from.index()) : nullptr;
    };
    ImNumber1.onChange([this](int i) {
        // Compute writes boxes 0, 3 and 4 itself, so reacting to them would call it again from
        // within. It also lets a ratio typed into box 0 stand until width, distance or zone
        // changes.
        if (i != 0 && i != 3 && i != 4) Compute();
    });
    ImNumber1.onGotFocus([this](int) { List1.setVisible(false); });
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        enterFrom(i);
    });
    List1.onClick = [this] { List1_Click(); };
    List1.onMouseUp = [this](int button, int, int, int) {
        if (button == forms::vbRightButton) List1.setVisible(false);
    };
    Command1.onClick([this](int i) {
        if (i == 0) pressOk();
        else cancel();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    // The focus is placed only on the first activation after Disp; coming back from a message box
    // leaves it where the user was.
    onActivate = [this] {
        if (!firstActivate_) return;
        firstActivate_ = false;
        ImNumber1[2].setFocus();
    };
    // Mode 0 is the window's own close button. The unload is stopped and handled as a cancel, so
    // the form stays loaded and Disp returns false.
    onQueryUnload = [this](bool& stop, int mode) {
        if (mode != 0) return;
        stop = true;
        cancel();
    };
}

// filling_ holds zoneChanged and Compute off while values of an earlier call are cleared and width
// and distance go in. The zone text comes after the flag is dropped, because its multiplier has to
// be looked up. Returns true only after a confirmed OK.
bool KAN_TOKU::Disp(std::int16_t nYouseki, double mFukuin, double mTokutei, const std::string& szYouto,
                    std::int32_t lnYoutoCode, std::int16_t nShiteiYouseki) {
    {
        forms::BusyPointer busy;
        firstActivate_ = true;
        result_ = false;
        filling_ = true;
        ignoreFailure([&] {
            ImText1[0].setText("");
            zoneCode_ = 0;
            numerator_.clear();
            for (int i : {0, 1, 2}) ImNumber1[i].setValue(0.0);
        });
        designated_ = nShiteiYouseki;
        ignoreFailure([&] { ImNumber1[1].setValue(mFukuin); });
        ignoreFailure([&] { ImNumber1[2].setValue(mTokutei); });
        filling_ = false;
        ignoreFailure([&] {
            ImText1[0].setText(szYouto);
            zoneChanged();
        });
        // Without a zone name the code stays 0, whatever the caller passed.
        if (!szYouto.empty()) zoneCode_ = lnYoutoCode;
        ignoreFailure([&] { ImNumber1[0].setValue(static_cast<double>(nYouseki)); });
        computed_.reset();  // the card's ratio gives way to the one worked out, as the dialog opens
        ignoreFailure([&] { Compute(); });
    }
    Show(true);
    return result_;
}

// A numerator of 0 means the text gives no multiplier; it is kept as empty text so that the label
// shows a blank rather than 0/10.
void KAN_TOKU::zoneChanged() {
    if (filling_) return;
    const int n = cases::ZoneMultiplierNumerator(ImText1[0].text());
    numerator_ = n == 0 ? std::string() : std::to_string(n);
    lblJyousu.setCaption(numerator_);
    Compute();
}

void KAN_TOKU::Compute() {
    if (filling_) return;
    const double width = ImNumber1[1].value();
    const int numerator = numerator_.empty() ? 0 : text::leadingWholeNumber<int>(numerator_).value_or(0);
    const cases::FloorAreaRatio r = cases::ComputeFloorAreaRatio(width, ImNumber1[2].value(), numerator, designated_);
    Frame1.setCaption(r.frameCaption);
    // On a wide road the distance, the zone and the formula are hidden, and boxes 3 and 4 keep
    // their last values unseen.
    Frame2.setVisible(!r.wideRoad);
    sspSiki.setVisible(!r.wideRoad);
    LabelAtai.setCaption(r.resultLabel);
    if (!r.wideRoad) {
        ImNumber1[4].setValue(r.alpha);
        ImNumber1[3].setValue(static_cast<double>(r.base));
    }
    // A ratio the user typed that the road and zone now give otherwise is named as it goes.
    ImNumber1[0].replaceTyped(static_cast<double>(r.result), "基準容積率", "前面道路の幅員、特定道路までの距離と用途地域から求めた",
                              computed_);
    // Remembered for the next call, where it separates a ratio worked out here from one the user
    // typed over it.
    computed_ = static_cast<double>(r.result);
}

void KAN_TOKU::OpenZoneList() {
    List1.setGeometry(1100, 1000, 700, 3000);
    List1.Clear();
    List1.setBackColor(kZoneListColour);
    List1.setVisible(true);
    // A code database that cannot be read leaves the list open but empty, and the zone can still
    // be typed.
    ignoreFailure([&] {
        KELMAR::FillPickerList(List1, QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + "CODE_017.MDB", 4,
                               6);
    });
    List1.setVisible(true);
}

void KAN_TOKU::List1_Click() {
    const int i = List1.ListIndex();
    if (i < 0) return;
    const std::string row = List1.List(i);
    // The name is cut by Shift-JIS bytes, not characters: six bytes hold three full-width
    // characters. Setting the text also runs zoneChanged, so the ratio follows the pick.
    ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(row, 1, 6)));
    // A row whose code is not a whole number gives 0.
    zoneCode_ = text::wholeNumber<std::int32_t>(masters::rowCode(row)).value_or(0);
    QvGlobal::FocusControl(*this, ImNumber1[0]);
    List1.setVisible(false);
}

forms::Control* KAN_TOKU::enterTarget(int box) {
    // 0 -> 1 -> 2 -> the zone (3) -> 0, past the boxes a wide road hides.
    auto step = [this](int b) -> std::pair<int, forms::Control*> {
        switch (b) {
        case 0: return {1, &ImNumber1[1]};
        case 1: return {2, &ImNumber1[2]};
        case 2: return {3, &ImText1[0]};
        default: return {0, &ImNumber1[0]};
        }
    };
    auto [at, to] = step(box);
    // With a wide road, Enter in box 1 steps to 2 and then the zone, both hidden, and ends on box
    // 0. The limit of three further steps ends the search even if no box is visible, and the
    // result is never null.
    for (int k = 0; k < 3 && !to->visibleOnForm(); ++k) std::tie(at, to) = step(at);
    return to;
}

void KAN_TOKU::enterFrom(int box) { QvGlobal::FocusControl(*this, *enterTarget(box)); }

// Answering no leaves the dialog open with result_ still false, so the user can go on editing.
void KAN_TOKU::pressOk() {
    const std::string prompt = "選択した情報を\r\n\r\n基準容積率 = " + std::to_string(static_cast<long>(ImNumber1[0].value())) +
                               "%\r\n主たる用途地域 = " + ImText1[0].text() + "\r\n\r\nに変更します。よろしいですか？";
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    result_ = true;
    Hide();
}

void KAN_TOKU::cancel() {
    result_ = false;
    Hide();
}
