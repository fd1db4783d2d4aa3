/*
 * Runs the dialog that lets the user choose one prefecture and one city and reports OK or cancel.
 * Disp resets the answer, puts in the default prefecture and shows the dialog; the buttons set
 * result_ and hide it, which leaves the boxes readable. One list serves both code boxes: it is
 * refilled when either gets the focus, and listFor_ remembers which box a click belongs to. The
 * city list and city name depend on the prefecture code, so that code has to be in its box first.
 */
#include "opinion/KAN_KENCNV.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/pickers.h"
#include "output/print_v7_master.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace {
std::string two(double v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", static_cast<int>(v));
    return b;
}
// The code a picker entry ends with (its last five characters).
double entryCode(const std::string& entry) {
    // Counted in bytes, not characters; an entry of five bytes or fewer is read whole. The blanks
    // go first, so a tail of "   13" gives 13.
    const std::string tail = entry.size() > 5 ? entry.substr(entry.size() - 5) : entry;
    return QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail));
}
}  // namespace

KAN_KENCNV::KAN_KENCNV() : Form("KAN_KENCNV", "県市区町村一括設定") {
    setDialog(true);
    Label1.add(0).setCaption("県");
    Label1.add(1).setCaption("市区町村");
    ImNumber1.add(0).setFormat("00");
    ImNumber1[0].setRange(0, 99);
    ImNumber1.add(1).setFormat("###");
    ImNumber1[1].setRange(0, 99999);
    ImText1.add(0).setSize(1800, 0);
    ImText1.add(1).setSize(3000, 0);
    for (int i = 2; i <= 4; ++i) Label1.add(i).setForeColor(0x0000FF);
    Label1[2].setCaption("入力後『OK』ﾎﾞﾀﾝを押下すると");
    Label1[3].setCaption("印をﾁｪｯｸしたデータを全て設定します。");
    Label1[4].setCaption("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押下すると何もせずに当画面を閉じます。");
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    List1.setVisible(false);
    // The list of the box in hand comes and goes below the buttons: its room stays, so the dialog
    // opens at its size and keeps it.
    List1.setHoldsPlace(true);
    List1.setBackColor(0x808000);
    using forms::stretch;
    row({&Label1[0], &ImNumber1[0], &ImText1[0], stretch()});
    row({&Label1[1], &ImNumber1[1], &ImText1[1], stretch()});
    row({&Label1[2]});
    row({&Label1[3]});
    row({&Label1[4]});
    row({stretch(), &Command1[0], &Command1[1]});
    row({&List1});

    ImNumber1.onGotFocus([this](int i) { openList(i); });
    ImNumber1.onChange([this](int i) {
        if (!isLoading()) codeTyped(i);
    });
    ImText1.onGotFocus([this](int) { List1.setVisible(false); });
    List1.onClick = [this] { listClicked(); };
    List1.onMouseUp = [this](int button, int, int, int) {
        if (button == 2) List1.setVisible(false);
    };
    ImText1[0].onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        ImNumber1[1].setFocus();
    };
    // From the city's code on to its name: back to the prefecture's name, Enter never reached it.
    ImNumber1[1].onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        ImText1[1].setFocus();
    };
    Command1[0].onClick = [this] {
        if (forms::MsgBox("選択したデータの県、市区町村を\n入力した値に一括設定します。\nよろしいですか？",
                          forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
            return;
        // Set before Hide, because Disp returns result_ as soon as the dialog is gone. Answering
        // No leaves the dialog open with its boxes unchanged.
        result_ = -1;
        Hide();
    };
    Command1[1].onClick = [this] {
        result_ = 0;
        Hide();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The window's close box cancels; the caller unloads the dialog after reading it.
        if (mode == 0) {
            cancel = true;
            result_ = 0;
            Hide();
        }
    };
    onLoad = [this] { KELMAR::DisableNumberSpins(*this); };
    // Only the first activation after Disp moves the focus. A later one, such as the return from
    // the confirmation box, leaves the user where they were.
    onActivate = [this] {
        if (!firstActivation_) return;
        firstActivation_ = false;
        ImNumber1[0].setFocus();
    };
}

// The name goes in after the code: a Change raised by the code looks up a name of its own, and the
// stored default has to be the one that stays.
void KAN_KENCNV::SetDefaultPrefecture() {
    const auto& o = core::openFile();
    ImNumber1[0].setValue(QvGlobal::LeadingNumber(o.DefaultPrefectureCode));
    ImText1[0].setText(o.DefaultPrefectureName);
}

// The city boxes are not reset here, so an instance shown twice opens with the city of the time
// before.
int KAN_KENCNV::Disp() {
    firstActivation_ = true;
    result_ = 0;
    SetDefaultPrefecture();
    setCaption(std::string("県市区町村") + "一括設定");
    Show(true);
    return result_;
}

// Runs each time a code box gets the focus, so the list is read anew and follows whatever code
// stands in the prefecture box at that moment.
void KAN_KENCNV::openList(int which) {
    List1.setVisible(false);
    listFor_ = which;
    const std::string folder = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    List1.Clear();
    if (which == 0) {
        KELMAR::FillPickerList(List1, folder + "MST_002.MDB", 2, 8);
        const double preset = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
        // Code 13 marks line index 12, which holds only while the list has one line per prefecture
        // in code order from 1. A default outside the list's lines marks nothing, and a code
        // already in the box is left without a mark.
        if (ImNumber1[0].value() == 0 && preset >= 1 && preset <= List1.ListCount()) {
            // Marked as the starting line, not picked: the code box stays as it is.
            presetting_ = true;
            List1.setListIndex(static_cast<int>(preset) - 1);
            presetting_ = false;
        }
    } else {
        // Each prefecture has a city file of its own: code 3 reads MST_003_03.MDB. The path also
        // stays in the shared CurrentMdbPath after the list is filled.
        const std::string path = folder + "MST_003_" + two(ImNumber1[0].value()) + ".MDB";
        core::openFile().CurrentMdbPath = path;
        KELMAR::FillPickerList(List1, path, 2, 20);
    }
}

void KAN_KENCNV::codeTyped(int which) {
    if (which == 0) {
        // The city boxes are kept: the city list follows the prefecture code when it opens.
        ImText1[0].setText(KELMAR::GetPrefectureName(ImNumber1[0].value()));
    } else if (which == 1) {
        const double city = ImNumber1[1].value();
        // City 0 means none and empties the name. A value that does not convert to a whole number
        // is looked up as 0.
        ImText1[1].setText(city == 0 ? std::string()
                                     : PRINT_V7::GetMasterPrintText(1, static_cast<int>(ImNumber1[0].value()),
                                                                    text::wholeNumber<long>(city).value_or(0), ""));
    }
}

void KAN_KENCNV::listClicked() {
    if (presetting_) return;
    const std::string entry = List1.text();
    if (entry.empty()) return;
    if (listFor_ == 0) {
        // Code first, then name: the code's Change writes a looked-up name, which the entry's own
        // text then replaces. The name is the entry's first 8 Shift-JIS bytes, so 神奈川県, four
        // characters of two bytes, just fits.
        ImNumber1[0].setValue(entryCode(entry));
        ImText1[0].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(entry, 1, 8)));
        List1.setVisible(false);
        // Moving the focus opens the city list through openList, which reads the prefecture code
        // just set; the code must therefore be in its box before this.
        ImNumber1[1].setFocus();
    } else if (listFor_ == 1) {
        const double city = entryCode(entry);
        ImNumber1[1].setValue(city);
        ImText1[1].setText(PRINT_V7::GetMasterPrintText(1, static_cast<int>(ImNumber1[0].value()), text::wholeNumber<long>(city).value_or(0), ""));
        List1.setVisible(false);
        ImText1[1].setFocus();
    }
}
