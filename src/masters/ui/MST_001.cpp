/*
 * Edits a fixed-length register of appraisers: a list of names on one side, and the address,
 * phone, qualification and name of one line in boxes beside it. Moving in the list, clicking a
 * cell, copying, deleting or closing first passes through PUT_MST_001, which stores the boxes if
 * they differ from shown_. showLine then fills the boxes from the register and takes a new shown_
 * snapshot. Code that changes the boxes' line has to keep that order, or typed text is lost or
 * compared with the wrong line.
 */
#include "masters/ui/MST_001.h"
#include "platform/forms/form_registry.h"

#include <cstdio>

#include "core/base/general.h"
#include "masters/appraisers.h"
#include "masters/db_access.h"
#include "platform/forms/message_box.h"

namespace masters::ui {

namespace {
forms::FormRegistration<MST_001> registrationOfMST_001("MST_001");
}  // namespace


namespace {
const char* const kMST001Title = "鑑定評価員登録";
// Indexed like ImText1; the blank entries 1 and 3 are continuation lines of the address and the
// name above them.
const char* const kLabels[8] = {"不動産鑑定業者の所在地", "", "名　　　　称", "", "電 話 番 号", "Ｆ　　Ａ　　Ｘ",
                                "登 録 番 号", "鑑定評価氏名"};
}  // namespace

MST_001::MST_001() : forms::Form("MST_001", kMST001Title) {
    setSize(12000, 8400);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_行削除", "行削除");
    tb.addBand("tools", {"ID_戻る", "", "ID_行削除"});
    tb.onCommand = [this](const std::string& id) { onCommand(id); };

    vaSpread1.setMaxCols(2);
    vaSpread1.setMaxRows(kAppraiserLines);
    vaSpread1.SetText(1, 0, "印");
    vaSpread1.SetText(2, 0, "評　価　員　名");
    vaSpread1.setColWidth(1, 4);
    vaSpread1.setColWidth(2, 24);
    for (int r = 1; r <= kAppraiserLines; ++r) {
        vaSpread1.setCellProp(1, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeCheckBox));
        vaSpread1.setCellProp(1, r, forms::CellProp::CheckCenter, 1L);
        vaSpread1.setCellProp(2, r, forms::CellProp::Lock, 1L);
    }
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setLocked(true);
    for (int i = 0; i <= 7; ++i) {
        ImText1.add(i).setMaxLength(30, forms::LengthUnit::Chars);  // text fields of 30 characters
        ImText1[i].setImeMode(i == 4 || i == 5 || i == 6 ? forms::ImeMode::Off : forms::ImeMode::On);
    }
    SSOption1.add(0).setCaption("不動産鑑定士 (補)を斜線");
    SSOption1.add(1).setCaption("不動産鑑定士（補）");
    SSOption1.add(2).setCaption("不動産鑑定士");
    Frame1.setCaption("資　　　　格");
    for (int i = 0; i < 3; ++i) SSOption1[i].setParent(&Frame1);
    lblNote.setCaption("※H18以降評価書1枚目には記載しない（オプション書式にて必要）");
    buildLayout();

    // The register is ensured before LOAD_MST_001 reads the names and the first line from it.
    onLoad = [this] {
        QvGlobal::CenterForm(*this);
        ensureAppraiserRegister();
        LOAD_MST_001();
    };
    // Closing stores the line being edited while its boxes can still be read.
    onQueryUnload = [this](bool&, int) { PUT_MST_001(); };

    // The checks are toggled here, so the grid's own toggling of unlocked check cells is not used.
    vaSpread1.setLocked(true);
    vaSpread1.onCellClick = [this](int col, int row) {
        if (row < 1 || row > kAppraiserLines) return;
        // A cell holding anything but "1", an empty one included, counts as unmarked and becomes
        // "1".
        if (col == 1) vaSpread1.SetText(1, row, vaSpread1.GetText(1, row) == "1" ? "0" : "1");
        PUT_MST_001();
        GET_MST_001();
    };
    // The fields follow the list's row however it moves (a drag, the keys), not only on a click.
    vaSpread1.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // newRow is handed to showLine directly, so the result does not depend on whether
        // ActiveRow has already moved.
        if (newRow < 1 || newRow > kAppraiserLines || newRow == row) return;
        PUT_MST_001();
        showLine(newRow);
    };
    vaSpread1.onRightClick = [this](int, int r) {
        const int a = vaSpread1.ActiveRow();
        if (r < 1 || r > kAppraiserLines || r == a) return;
        if (forms::MsgBox(std::to_string(a) + "行目のデータを" + std::to_string(r) + "行目に複写しても良いですか？",
                          forms::vbOKCancel) != forms::vbOK)
            return;
        // What was typed for line a is kept there before it is copied.
        PUT_MST_001();
        vaSpread1.setActiveCell(1, r);
        ImNumber1[0].setValue(r);
        writeLine(r, onScreen());
    };
    ImText1.onKeyDown([this](int, int& key, int) {
        // Enter only echoes the name into the list; the register is written by the next
        // PUT_MST_001.
        if (key == forms::vbKeyReturn) vaSpread1.SetText(2, vaSpread1.ActiveRow(), ImText1[7].text());
    });
}

void MST_001::buildLayout() {
    row({&SSActiveToolBars1});
    row({&vaSpread1, "№", &ImNumber1[0]});
    layout().rows.back().expand = true;
    row({kLabels[0], &ImText1[0]});
    row({"", &ImText1[1]});
    row({kLabels[2], &ImText1[2]});
    row({"", &ImText1[3]});
    row({kLabels[4], &ImText1[4]});
    row({kLabels[5], &ImText1[5]});
    row({kLabels[6], &ImText1[6]});
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2]}, &Frame1);
    row({&Frame1});
    row({kLabels[7], &ImText1[7]});
    row({&lblNote});
}

void MST_001::LOAD_MST_001() {
    setCaption(std::string(kMST001Title) + " [" + appraiserRegisterPath() + "]");
    const auto names = readAppraiserNames();
    for (int line = 1; line <= kAppraiserLines; ++line) vaSpread1.SetText(2, line, names[line - 1]);
    vaSpread1.setActiveCell(1, 1);
    ImNumber1[0].setValue(1);
    GET_MST_001();
}

void MST_001::GET_MST_001() { showLine(vaSpread1.ActiveRow()); }

// The line is read before any control changes, so a failed read leaves the boxes and shown_ as
// they were. A line without a record shows empty boxes and no qualification.
void MST_001::showLine(int n) {
    const auto line = readAppraiser(n);
    Form::Loading loading(*this);
    for (int i = 0; i < 3; ++i) SSOption1[i].setValue(false);
    if (line) {
        for (int i = 0; i < 7; ++i) ImText1[i].setText(line->details[i]);
        // Stored qualifications 1 to 3 map to buttons 0 to 2, so 2 selects SSOption1[1]; other
        // values leave all three off.
        if (line->qualification >= 1 && line->qualification <= 3) SSOption1[line->qualification - 1].setValue(true);
        ImText1[7].setText(line->name);
    } else {
        for (int i = 0; i <= 7; ++i) ImText1[i].setText("");
    }
    ImNumber1[0].setValue(n);
    // The snapshot comes from the controls, not from the record, so a text altered by its box does
    // not look like an edit.
    shown_ = onScreen();
}

AppraiserLine MST_001::onScreen() {
    AppraiserLine data;
    for (int i = 0; i < 7; ++i) data.details[static_cast<std::size_t>(i)] = ImText1[i].text();
    for (int i = 0; i < 3; ++i)
        if (SSOption1[i].value()) data.qualification = i + 1;
    data.name = ImText1[7].text();
    return data;
}

void MST_001::PUT_MST_001() {
    const int line = editingLine();
    if (line < 1 || line > kAppraiserLines) return;
    const AppraiserLine data = onScreen();
    // A line only looked at is not written: it stays as stored, texts longer than the boxes too.
    if (data == shown_) return;
    writeLine(line, data);
}

void MST_001::writeLine(int line, const AppraiserLine& data) {
    writeAppraiser(line, data);
    vaSpread1.SetText(2, line, data.name);
    // Set only after the write succeeded: if writeAppraiser throws, the boxes still differ from
    // shown_ and the next PUT_MST_001 tries again.
    shown_ = data;
}

// Touches the register and the list only; the boxes may still show a deleted line, so the caller
// reloads afterwards.
void MST_001::DATA_DEL() {
    for (int r = 1; r <= kAppraiserLines; ++r) {
        if (vaSpread1.GetText(1, r) != "1") continue;
        deleteAppraiser(r);
        vaSpread1.SetText(1, r, "0");
        vaSpread1.SetText(2, r, "");
    }
}

void MST_001::onCommand(const std::string& id) {
    if (id == "ID_戻る") {
        close();
    } else if (id == "ID_行削除") {
        if (forms::MsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYesNo) != forms::vbYes)
            return;
        // The line on show keeps what was typed into it (unless it is deleted now).
        PUT_MST_001();
        // After the PUT above, the boxes equal shown_, so a further PUT before the reload would
        // not write a deleted line back.
        DATA_DEL();
        LOAD_MST_001();
    }
}

}  // namespace masters::ui
