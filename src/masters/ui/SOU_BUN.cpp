#include "masters/ui/SOU_BUN.h"

#include <algorithm>
#include <cmath>

#include "core/base/window_pos.h"
#include "masters/pick_rows.h"
#include "masters/sentence_print.h"
#include "masters/sentences.h"
#include "output/print_rehearsal.h"
#include "output/print_target.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"

namespace masters::ui {

namespace {

forms::FormRegistration<SOU_BUN> registrationOfSOU_BUN("SOU_BUN");

constexpr int kTitleLength = 20;  // タイトル: characters
constexpr double kRowHeight = 18;
constexpr int kColMark = 1, kColTitle = 2, kColText = 3;

// The three case cards whose sentence box is not an element of ImText1.
struct OwnBox {
    const char* form;
    const char* box;
};
constexpr OwnBox kOwnBoxes[] = {{"Qv_SO_S01", "ImT_S01_1"}, {"Qv_SO_S05", "ImT_S05_2"}, {"Qv_SO_Z01", "ImT_Z01_2"}};

}  // namespace

SOU_BUN::SOU_BUN() : forms::Form("SOU_BUN", "文章メンテナンス") {
    setDialog(true);
    setSize(12000, 8400);
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_代入して閉じる", "代入して閉じる");
    tb.addTool("ID_全ON", "全ON");
    tb.addTool("ID_全OFF", "全OFF");
    tb.addTool("ID_印刷開始", "シート印刷");
    tb.addBand("tools", {"ID_戻る", "ID_代入して閉じる", "", "ID_全ON", "ID_全OFF", "", "ID_印刷開始"});
    tb.onCommand = [this](const std::string& id) { onCommand(id); };

    ImText1.add(0).setMaxLength(kTitleLength, forms::LengthUnit::Chars);
    ImText1.add(1).setMultiLine(true);
    ImText1[0].setImeMode(forms::ImeMode::On);
    ImText1[1].setImeMode(forms::ImeMode::On);
    ImText1[1].setParent(&SSScroll1);
    CSCmdBtn1.add(3).setCaption("文章登録");
    CSCmdBtn1.add(4).setCaption("文章削除");
    CSCmdBtn1.add(7).setCaption("↑上へ");
    CSCmdBtn1.add(8).setCaption("↓下へ");
    Label1.add(0).setCaption("選択する場合・・・印欄でクリック");
    Label1.add(1).setCaption("呼出する場合・・・ダブルクリック");
    Label1.add(2).setCaption("タイトル");

    vaSpread1.setMaxCols(3);
    vaSpread1.setMaxRows(0);
    vaSpread1.SetText(kColMark, 0, "印");
    vaSpread1.SetText(kColTitle, 0, "タイトル");
    vaSpread1.SetText(kColText, 0, "文　　　章");
    vaSpread1.setColWidth(kColMark, 4);
    vaSpread1.setColWidth(kColTitle, 22);
    vaSpread1.setColWidth(kColText, 60);
    vaSpread1.setCol(kColMark);
    vaSpread1.setRow(-1);
    vaSpread1.setCellType(forms::CellTypeCheckBox);
    vaSpread1.setTypeCheckCenter(true);
    vaSpread1.setCol(kColTitle);
    vaSpread1.setLock(true);
    vaSpread1.setCol(kColText);
    vaSpread1.setLock(true);
    vaSpread2.setMaxCols(2);
    vaSpread2.SetText(1, 0, "タイトル");
    vaSpread2.SetText(2, 0, "文　　　章");
    vaSpread2.setVisible(false);

    buildLayout();

    onLoad = [this] { formLoad(); };
    onQueryUnload = [this](bool& cancel, int) {
        const int mode = closeMode_;
        closeMode_ = 0;
        ROW_SAVE();
        MduWnd::SaveWindowPos(*this, true);
        const std::string text = ImText1[1].text();
        if (trimBlanks(text).empty()) return;
        if (mode != -1) {
            const int answer = forms::MsgBox("この文章を評価書に代入しますか？", forms::vbYesNoCancel | forms::vbQuestion);
            if (answer == forms::vbCancel) {
                cancel = true;
                return;
            }
            if (answer != forms::vbYes) return;
        }
        // The whole previous text of the target gives way to the sentence, the user's own.
        if (forms::TextBox* box = target()) {
            const forms::UsersChoice chosen(box);
            box->setText(trimTrailingSpaces(text));
        }
    };

    vaSpread1.onCellDblClick = [this](int, int row) { callUp(row); };
    ImText1[0].onKeyDown = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        ImText1[1].setFocus();
    };
    CSCmdBtn1.onClick([this](int i) {
        switch (i) {
        case 3: BUN_SAVE(); break;
        case 4:
            if (forms::MsgBox("印欄にチェックの入っている文章を削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) ==
                forms::vbYes)
                BUN_DEL();
            break;
        case 7: move(-1); break;
        case 8: move(1); break;
        default: break;
        }
    });
}

void SOU_BUN::buildLayout() {
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &Label1[1], &vaSpread1, &Label1[2], &ImText1[0],
                                                                     &CSCmdBtn1[3], &CSCmdBtn1[4], &CSCmdBtn1[7],
                                                                     &CSCmdBtn1[8], &SSScroll1})
        c->setParent(&SSPanel1);
    row({&ImText1[1], forms::stretch()}, &SSScroll1);
    row({&Label1[0], forms::caption("", 400), &Label1[1], forms::stretch(), &CSCmdBtn1[7], &CSCmdBtn1[8]}, &SSPanel1);
    row({&vaSpread1}, &SSPanel1);
    layout(&SSPanel1).rows.back().expand = true;
    row({&Label1[2], &ImText1[0], &CSCmdBtn1[3], &CSCmdBtn1[4], forms::stretch()}, &SSPanel1);
    row({&SSScroll1}, &SSPanel1);
    layout(&SSPanel1).rows.back().expand = true;
    row({&SSActiveToolBars1});
    row({&SSPanel1});
    layout().rows.back().expand = true;
}

forms::TextBox* SOU_BUN::target() const {
    const auto& p = sentencePick();
    if (!p.SentencePickForm) return nullptr;
    forms::Control* c = nullptr;
    for (const auto& own : kOwnBoxes)
        if (p.SentencePickForm->name() == own.form) {
            // The card's box of that array at the index the card gave.
            c = p.SentencePickForm->find(own.box, p.SentencePickIndex);
            if (!c) c = p.SentencePickForm->find(own.box);
        }
    if (!c) c = p.SentencePickForm->find("ImText1", p.SentencePickIndex);
    return c && c->kind() == forms::ControlKind::TextBox ? static_cast<forms::TextBox*>(c) : nullptr;
}

void SOU_BUN::formLoad() {
    MduWnd::RestoreWindowPos(*this, true);
    const auto& p = sentencePick();
    key_ = p.SentencePickKey;
    maxLength_ = p.SentencePickMaxLength;
    if (!key_.empty()) ensureSentenceLibrary(key_);
    // The sentence box is the target box again: its size, length and font size.
    forms::TextBox& box = ImText1[1];
    const forms::TextBox* t = target();
    chars_ = t && t->lengthUnit() == forms::LengthUnit::Chars;
    box.setMaxLength(maxLength_, chars_ ? forms::LengthUnit::Chars : forms::LengthUnit::Bytes);
    box.setSize(p.SentencePickWidth, p.SentencePickHeight);
    if (t && t->fontSize() > 0) {
        const bool surveySheet = t->form().name().rfind("SO_H", 0) == 0;
        box.setFont(t->fontName(), surveySheet ? std::floor(t->fontSize()) : t->fontSize());
    }
    SSScroll1.setContentSize(std::max(p.SentencePickWidth, 0), std::max(p.SentencePickHeight, 0));
    {
        Form::Loading loading(*this);
        box.setText(p.SentencePickText);
    }
    vaSpread1.setActiveCell(1, 1);
    BUN_LOAD();
}

void SOU_BUN::SPREAD_INIT() {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        for (int c = 0; c <= 3; ++c) vaSpread1.SetText(c, r, "");
        vaSpread1.setRowHeight(r, kRowHeight);
    }
    vaSpread1.setCol(kColTitle);
    vaSpread1.setRow(-1);
    vaSpread1.setCellType(forms::CellTypeEdit);
    vaSpread1.setTypeMaxEditLen(kTitleLength);
    vaSpread1.setCol(kColText);
    vaSpread1.setCellType(forms::CellTypeEdit);
    vaSpread1.setTypeMaxEditLen(maxLength_);
    vaSpread1.setTypeEditMultiLine(true);
}

void SOU_BUN::BUN_LOAD() {
    const int remembered = vaSpread1.ActiveRow();
    const auto sentences = readSentences(key_);
    const int count = static_cast<int>(sentences.size());
    vaSpread1.setReDraw(false);
    vaSpread1.setMaxRows(count);
    SPREAD_INIT();
    for (int i = 0; i < count; ++i) {
        vaSpread1.SetText(kColTitle, i + 1, sentences[static_cast<std::size_t>(i)].title);
        vaSpread1.SetText(kColText, i + 1, sentenceForDisplay(sentences[static_cast<std::size_t>(i)].text, maxLength_, chars_));
    }
    int row = remembered;
    if (row == 0 || row > count) row = count;
    if (count == 0) row = 1;
    vaSpread1.setActiveCell(1, row);
    vaSpread1.setReDraw(true);
}

std::vector<std::string> SOU_BUN::titles() const {
    std::vector<std::string> out;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) out.push_back(vaSpread1.GetText(kColTitle, r));
    return out;
}

void SOU_BUN::ROW_SAVE() { writeSentenceOrder(key_, titles()); }

void SOU_BUN::callUp(int row) {
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    ImText1[0].setText(vaSpread1.GetText(kColTitle, row));
    ImText1[1].setText(trimTrailingSpaces(vaSpread1.GetText(kColText, row)));
}

bool SOU_BUN::BUN_SAVE() {
    const std::string title = ImText1[0].text();
    const std::string text = ImText1[1].text();
    if (trimBlanks(title).empty()) {
        forms::MsgBox("登録する文章のタイトルを入力して下さい！");
        ImText1[0].setFocus();
        return false;
    }
    if (trimBlanks(text).empty()) {
        forms::MsgBox("登録する文章が入力されていません！", forms::vbExclamation);
        ImText1[1].setFocus();
        return false;
    }
    // The order on show is the order kept: the reload below must not undo moves.
    ROW_SAVE();
    bool found = false;
    const Sentence stored = findSentence(key_, title, found);
    if (!found) {
        storeSentence(key_, title, text, vaSpread1.MaxRows() + 1);
        forms::MsgBox("新規に文章を登録しました！");
    } else {
        // A sentence longer than this box holds is listed cut; writing the box back would lose
        // its end.
        if (sentenceForDisplay(stored.text, maxLength_, chars_) != trimTrailingSpaces(stored.text)) {
            forms::MsgBox("この文章はこの入力欄に入りきらない長さで登録されているため、ここでは更新できません。\r\n"
                          "別のタイトルで登録してください。",
                          forms::vbExclamation);
            return false;
        }
        if (forms::MsgBox("すでに同じタイトルの文章が存在します！更新しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return false;
        storeSentence(key_, title, text, stored.position);
        forms::MsgBox("文章を更新しました！");
    }
    BUN_LOAD();
    return true;
}

void SOU_BUN::BUN_DEL() {
    ROW_SAVE();
    std::vector<std::string> marked;
    std::vector<int> rows;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (vaSpread1.GetText(kColMark, r) != "1") continue;
        marked.push_back(vaSpread1.GetText(kColTitle, r));
        rows.push_back(r);
    }
    const auto deleted = deleteSentences(key_, marked);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::find(deleted.begin(), deleted.end(), marked[i]) != deleted.end()) vaSpread1.SetText(kColMark, rows[i], "0");
    BUN_LOAD();
}

void SOU_BUN::move(int delta) {
    const int r = vaSpread1.ActiveRow();
    const int to = r + delta;
    if (r < 1 || to < 1 || to > vaSpread1.MaxRows()) return;
    for (int c : {kColTitle, kColText}) {
        const std::string a = vaSpread1.GetText(c, r);
        vaSpread1.SetText(c, r, vaSpread1.GetText(c, to));
        vaSpread1.SetText(c, to, a);
    }
    vaSpread1.setActiveCell(1, to);
}

void SOU_BUN::markAll(bool on) {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(kColMark, r, on ? "1" : "0");
}

void SOU_BUN::BUN_PRN() {
    vaSpread2.setMaxRows(0);
    std::vector<SentencePrintRow> rows;
    const int last = vaSpread1.DataRowCnt();
    for (int r = 1; r <= last; ++r) {
        if (vaSpread1.GetText(kColMark, r) != "1") continue;
        rows.push_back({vaSpread1.GetText(kColTitle, r), vaSpread1.GetText(kColText, r)});
        vaSpread2.setMaxRows(static_cast<int>(rows.size()));
        vaSpread2.SetText(1, static_cast<int>(rows.size()), rows.back().title);
        vaSpread2.SetText(2, static_cast<int>(rows.size()), rows.back().text);
    }
    if (rows.empty()) {
        forms::MsgBox("印欄にチェックを入れてください！", forms::vbExclamation);
        return;
    }
    // The marks are checked before anything is asked; the question offers printer, preview and PDF.
    // The question offers printer, preview and PDF; a PDF's file is asked for after the print check.
    output::ChooseCheckedPrintTarget("印欄にチェックの入っている文章を印刷しますか？", "文章.pdf", [&](int mode) {
        forms::Form::RunGuard run(*this);
        MduPrint_V7::PrintAfterCheck(name(), caption(), [&] { printSentences(key_, rows, mode); });
    });
}

void SOU_BUN::onCommand(const std::string& id) {
    if (id == "ID_戻る") {
        closeMode_ = 0;
        close();
    } else if (id == "ID_代入して閉じる") {
        closeMode_ = -1;
        close();
    } else if (id == "ID_全ON" || id == "ID_全OFF") {
        markAll(id == "ID_全ON");
    } else if (id == "ID_印刷開始") {
        BUN_PRN();
    }
}

}  // namespace masters::ui
