// Pane 1 of the direct-method master (㎡当たりの月額支払賃料算出根拠): the rental cases a, b and c
// taken from the valuation file's rental store, their locking, selection, clearing and release, the
// hand-over to the rental card and back, the yield and difference tables, the averages and
// candidates put into the standard floor, the regional-factor strike and the standard-floor caption.
#include <cstdlib>

#include "caselist/ui/KAN_JireiSelect.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/Qv_SO_S01_H.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_CHIN3Mst.h"
#include "cases/ui/rental_arithmetic.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "platform/forms/message_box.h"
#include "store/open_file_context.h"

namespace {
namespace pane1 {

constexpr forms::Color p1KLockedBack = 0xC0FFFF;   // light yellow
constexpr forms::Color p1KLockedFore = 0xFF0000;   // blue
constexpr forms::Color p1KWhite = 0xFFFFFF;
const char* const p1KRowLetters[] = {"ａ", "ｂ", "ｃ"};
forms::Cell p1RowLetter(int s) { return forms::Cell(p1KRowLetters[s]); }

std::string p1TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Stored values of a rental case copied into a row: (page, index) → offset from the row's first box.
struct p1Copied {
    int page, index, offset;
};
const p1Copied p1KCopied[] = {{1, 2, 1}, {1, 3, 2}, {1, 4, 3}, {3, 0, 4}, {3, 1, 5}, {3, 2, 6}, {3, 4, 7}, {3, 5, 8}};

}  // namespace pane1
}  // namespace

using namespace pane1;

void Qv_SO_S01::buildRentalPane() {
    static const std::pair<int, const char*> kButtons[] = {
        {11, "賃貸事例選択..."}, {5, "マスタ編集"}, {7, "格差計算表"}, {0, "事例ｸﾘｱ"}, {1, "事例解除"}, {4, "利回り表"},
        {3, "計算表"}, {9, "候補値を、総収益算出内訳に代入する"}, {6, "代入"}, {8, "代入"}, {10, "代入"}};
    for (const auto& [i, caption] : kButtons) CSCmdBtn_S01_2.add(i).setCaption(caption);
    // The direct-method card has no effective-rent worksheet of its own.
    CSCmdBtn_S01_2[3].setEnabled(false);
    for (int i : {5, 0, 1}) CSCmdBtn_S01_2[i].setEnabled(false);
    for (int i = 8; i <= 10; ++i) cmdClear_S01_2.add(i).setCaption("解除");
    for (int i = 1; i <= 3; ++i) {
        shpJirei_S01_2.add(i).setVisible(false);
        shpJirei_S01_2[i].setSize(200, 300);
    }
    // Each case on two lines: its key and case number, then its values ②-⑨.
    using forms::stretch;
    forms::Control* p1 = &SSPanel_S01[1];
    for (int s = 0; s < 3; ++s) {
        const int b = 14 * s;
        ImT_S01_2[2 * s].setSize(2400, 300);
        ImT_S01_2[2 * s + 1].setSize(2000, 300);
        ImN_S01_2[b].setSize(900, 300);
        ImN_S01_2[b + 1].setSize(600, 300);
        ImN_S01_2[b + 2].setSize(800, 300);
        ImN_S01_2[b + 3].setSize(900, 300);
        // Percent factors need five characters; narrower boxes keep the line within the pane at 1366,
        // the case list beside it too.
        for (int k = 4; k <= 13; ++k) ImN_S01_2[b + k].setSize(k == 4 || k == 5 || k >= 12 ? 900 : 660, 300);
        row({&shpJirei_S01_2[s + 1], p1RowLetter(s), "賃貸事例管理番号", &ImT_S01_2[2 * s], "－", &ImN_S01_2[b],
             &cmdClear_S01_2[8 + s], "①事例番号", &ImN_S01_2[b + 1], &ImN_S01_2[b + 2], &ImT_S01_2[2 * s + 1], "－",
             &ImN_S01_2[b + 3], stretch()},
            p1);
        row({"　②実際", &ImN_S01_2[b + 4], "(", &ImN_S01_2[b + 5], ")", "③", &ImN_S01_2[b + 6], "④",
             &ImN_S01_2[b + 7], "⑤", &ImN_S01_2[b + 8], "⑥", &ImN_S01_2[b + 9], "⑦", &ImN_S01_2[b + 10],
             &SSCheck_S01_2[s], "⑧", &ImN_S01_2[b + 11], "⑨査定", &ImN_S01_2[b + 12], "(", &ImN_S01_2[b + 13], ")",
             stretch()},
            p1);
    }
    row({&CSCmdBtn_S01_2[11], &CSCmdBtn_S01_2[5], &CSCmdBtn_S01_2[7], &CSCmdBtn_S01_2[0], &CSCmdBtn_S01_2[1],
         &CSCmdBtn_S01_2[4], &CSCmdBtn_S01_2[3], &CSCmd_MAP, stretch()},
        p1);
    row({"⑨の平均 実質賃料", &ImN_S01_2[46], &CSCmdBtn_S01_2[6], "(支払賃料", &ImN_S01_2[47], ")", &CSCmdBtn_S01_2[8],
         &SSPanel1_S01_2[1], stretch()},
        p1);
    row({"対象基準階の月額実質賃料", &ImN_S01_2[42], "月額支払賃料", &ImN_S01_2[43], "基準階", &ImN_S01_2[44], "F",
         &ImN_S01_2[45], "B", &SSPanel1_S01_2[2], &SSPanel1_S01_2[3], stretch()},
        p1);
    row({"ｒ運用利回り", &ImN_S01_2[48], "ｎ償却期間", &ImN_S01_2[49], "年", "Ｃm", &ImN_S01_2[50], "Ｄm",
         &ImN_S01_2[51], "ｒ基本利率", &ImN_S01_2[53], "※ｒ基本利率は４画面で入力", stretch()},
        p1);
    row({"支払賃料の候補値", &ImN_S01_2[52], &CSCmdBtn_S01_2[9], &PanelJituChin_S01_2, &ImN_S01_2[54],
         &CSCmdBtn_S01_2[10], stretch()},
        p1);
    for (int i : {52, 53, 54}) ImN_S01_2[i].setLocked(true);
    for (int i = 42; i <= 54; ++i) ImN_S01_2[i].setSize(i == 44 || i == 45 ? 600 : 1100, 300);

    CSCmdBtn_S01_2.onClick([this](int i) { rentalButton(i); });
    cmdClear_S01_2.onClick([this](int i) { ReleaseRentalKey(i - 7); });
    auto select = [this](forms::Control& c) {
        if (const int r = ActiveRentalRow(c)) MarkRentalRow(r);
    };
    ImT_S01_2.onGotFocus([this, select](int i) { select(ImT_S01_2[i]); });
    ImN_S01_2.onGotFocus([this, select](int i) { select(ImN_S01_2[i]); });
    ImT_S01_2.onKeyDown([this](int i, int& k, int) { rentalEnter('T', i, k); });
    ImN_S01_2.onKeyDown([this](int i, int& k, int) { rentalEnter('N', i, k); });
    ImT_S01_2.onChange([this](int) {
        if (!isLoading() && !cases::caseState().CardLoadingS01) Chintai_Chk();
    });
    ImN_S01_2.onChange([this](int i) {
        if (isLoading() || cases::caseState().CardLoadingS01) return;
        if (i <= 41) Chintai_Chk();
        if (i >= 43 && i <= 45) DISP_Kijyunkai();
        if (i == 48 || i == 49) {
            // The yield and the years of pane 1 are pane 2's too, as typed.
            ImN_S01_3[3].echo(ImN_S01_2[48]);
            ImN_S01_3[6].echo(ImN_S01_2[48]);
            ImN_S01_3[5].echo(ImN_S01_2[49]);
        }
    });
    SSCheck_S01_2.onClick([this](int s) { ToggleRegionSlash(s); });
}

bool Qv_SO_S01::SO_S05_GET(int s) {
    if (s < 0 || s > 2) return false;
    const int b = 14 * s;
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    if (!QvGlobal::FileExists(path)) return false;
    const auto& h = cases::ui::rentalHandOver();
    std::optional<cases::FlatCase> rental;
    {
        cases::OpenCaseDatabase db(path);
        rental = cases::readFlatCase(db.db(), cases::rentalLayout(), {h.S05KeyName, h.S05KeyNumber});
    }
    // A key that is not stored is not adopted: its values would stay in the averages after the next
    // load cleared the key.
    if (!rental) {
        forms::MsgBox(h.S05KeyName + "－" + PRINT_V7::FormatPattern(h.S05KeyNumber, "######") +
                          "の賃貸事例のカードが存在しません！",
                      forms::vbExclamation);
        return false;
    }
    ImT_S01_2[2 * s].setText(rental->key.name);
    ImN_S01_2[b].setValue(rental->key.number);
    ImT_S01_2[2 * s + 1].setText(rental->text("事例番号", false));
    for (const p1Copied& c : p1KCopied) ImN_S01_2[b + c.offset].setValue(rental->value(c.page, c.index).value_or(0.0));
    for (int k = 9; k <= 11; ++k) ImN_S01_2[b + k].setValue(100.0);
    return true;
}

void Qv_SO_S01::Chintai_Chk() {
    for (int s = 0; s < 3; ++s) {
        const int b = 14 * s;
        const bool linked = !cases::IsNoKey(ImT_S01_2[2 * s].text(), ImN_S01_2[b].value());
        auto paint = [&](forms::Control& c) {
            c.setLocked(linked);
            c.setBackColor(linked ? p1KLockedBack : p1KWhite);
            c.setForeColor(linked ? p1KLockedFore : forms::Color(0));
        };
        for (int k = 1; k <= 8; ++k) paint(ImN_S01_2[b + k]);
        paint(ImT_S01_2[2 * s + 1]);
    }
}

void Qv_SO_S01::DISP_Kijyunkai() {
    Kijunkai_S01_3.setCaption(
        cases::rental::KijunkaiCaption(ImN_S01_2[44].value(), ImN_S01_2[45].value(), ImN_S01_2[43].value()));
}

bool Qv_SO_S01::RentalRowUnchanged(int s, const std::string& name, double number) const {
    return p1TrimRight(ImT_S01_2[2 * s].text()) == p1TrimRight(name) && ImN_S01_2[14 * s].value() == number;
}

void Qv_SO_S01::SelectRentalCases() {
    auto& h = cases::ui::rentalHandOver();
    h.S05KeyName.clear();
    h.S05KeyNumber = 0;
    caselist::ui::KAN_JireiSelect dialog;
    dialog.Load();
    for (int s = 0; s < 3; ++s) {
        dialog.ImText1[s].setText(ImT_S01_2[2 * s].text());
        dialog.ImNumber1[s].setValue(ImN_S01_2[14 * s].value());
    }
    dialog.Disp(this, "賃貸", "");
    int& accepted = caselist::ui::JireiSelectAccepted();
    if (accepted == 1) {
        for (int s = 0; s < 3; ++s) {
            const std::string name = p1TrimRight(dialog.ImText1[s].text());
            const double number = dialog.ImNumber1[s].value();
            if (RentalRowUnchanged(s, name, number)) continue;
            if (cases::IsNoKey(name, number)) {
                ClearRentalRow(s);
                continue;
            }
            h.S05KeyName = name;
            h.S05KeyNumber = number;
            SO_S05_GET(s);
        }
        Chintai_Chk();
    }
    accepted = 0;
    dialog.Unload();
    CalcChokusetsuhou();
}

int Qv_SO_S01::ActiveRentalRow(const forms::Control& c) const {
    const std::string& n = c.name();
    const int i = c.index();
    if (n == "ImT_S01_2" && i >= 0 && i <= 5) return i / 2 + 1;
    if (n == "ImN_S01_2" && i >= 0 && i <= 41) return i / 14 + 1;
    if (n == "SSCheck_S01_2" && i >= 0 && i <= 2) return i + 1;
    if (n == "cmdClear_S01_2" && i >= 8 && i <= 10) return i - 7;
    return 0;
}

void Qv_SO_S01::MarkRentalRow(int r) {
    if (r < 1 || r > 3) return;
    if (rentalRow_ >= 1) shpJirei_S01_2[rentalRow_].setVisible(false);
    shpJirei_S01_2[r].setVisible(true);
    rentalRow_ = r;
    for (int i : {5, 0, 1}) CSCmdBtn_S01_2[i].setEnabled(true);
}

void Qv_SO_S01::ClearRentalRow(int s) {
    if (s < 0 || s > 2) return;
    if (forms::MsgBox(std::string("№") + p1KRowLetters[s] + "の事例をクリアしても良いですか？",
                      forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) {
        const int b = 14 * s;
        for (int k = 0; k <= 13; ++k) ImN_S01_2[b + k].setValue(0.0);
        ImT_S01_2[2 * s].setText("");
        ImT_S01_2[2 * s + 1].setText("");
        SSCheck_S01_2[s].setValue(0);
        Chintai_Chk();
    }
    CalcChokusetsuhou();
}

void Qv_SO_S01::ReleaseRentalKey(int r) {
    if (r < 1 || r > 3) return;
    MarkRentalRow(r);
    if (forms::MsgBox(std::string(p1KRowLetters[r - 1]) + "事例の管理番号を解除してもいいですか？",
                      forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
        ImT_S01_2[2 * (r - 1)].setText("");
        ImN_S01_2[14 * (r - 1)].setValue(0.0);
        Chintai_Chk();
    }
    CalcChokusetsuhou();
}

void Qv_SO_S01::OpenRentalCard() {
    if (rentalRow_ < 1) {
        forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
        return;
    }
    const int s = rentalRow_ - 1;
    const std::string name = ImT_S01_2[2 * s].text();
    const double number = ImN_S01_2[14 * s].value();
    if (cases::IsNoKey(name, number)) {
        forms::MsgBox("先に賃貸事例の管理番号を代入してください。", forms::vbExclamation);
        return;
    }
    auto& h = cases::ui::rentalHandOver();
    h.S05KeyName = p1TrimRight(name);
    h.S05KeyNumber = number;
    h.S05OpenMode = 4;
    h.S05ReturnRow = rentalRow_;
    h.masterKey = {ImT_S01_1[0].text(), ImN_S01_1[0].value()};
    h.masterLargeFactory = large_;
    PageJumpTarget = 6;
    Unload();
    if (isLoaded()) PageJumpTarget = 0;  // the close was refused: the master stays
}

// Called from the close: the record is saved; the rental card opens for the master's caller.
bool Qv_SO_S01::openRentalAfterClose(forms::Form* caller) {
    if (PageJumpTarget != 6) return false;
    PageJumpTarget = 0;
    auto& h = cases::ui::rentalHandOver();
    cases::caseState().CurrentCaseS05 = {h.S05KeyName, h.S05KeyNumber};
    cases::ui::rentalCardScreen().Disp(this, caller, 0);
    return true;
}

void Qv_SO_S01::returnFromRental() {
    auto& h = cases::ui::rentalHandOver();
    Chintai_Chk();
    if (h.S05ReturnRow >= 1) MarkRentalRow(h.S05ReturnRow);
    ShowPane(1);
    CalcChokusetsuhou();
    h.S05OpenMode = 0;
}

void Qv_SO_S01::ToggleRegionSlash(int s) {
    if (s < 0 || s > 2) return;
    forms::CheckBox& box = SSCheck_S01_2[s];
    forms::NumberBox& factor = ImN_S01_2[10 + 14 * s];
    if (box.value() != 0) {
        int allowed = 0;
        try {
            allowed = KELMAR::CheckPriceTimeBefore2005(box);
        } catch (...) {
            box.setValue(0);
        }
        if (allowed == -1 && box.value() != 0) {
            factor.setValue(0.0);
        } else {
            box.setValue(0);
            if (factor.value() == 0) factor.setValue(100.0);
        }
    } else if (factor.value() == 0) {
        factor.setValue(100.0);
    }
    CalcChokusetsuhou();
}

void Qv_SO_S01::ApplyEffectiveRentCandidate() {
    if (forms::MsgBox("候補値 " + PRINT_V7::FormatPattern(ImN_S01_2[54].value(), "###,###,###,##0") +
                          "円/㎡を、\r\n\r\n月額実質賃料に代入しても良いですか？\r\n\r\n",
                      forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
        ImN_S01_2[42].setValue(ImN_S01_2[54].value());
    CalcChokusetsuhou();
}

void Qv_SO_S01::ApplyPaidRentCandidate() {
    const double candidate = ImN_S01_2[52].value();
    if (forms::MsgBox("候補値 " + PRINT_V7::FormatPattern(candidate, "###,###,###,##0") +
                          "円/㎡に確定し、\r\n\r\n総収益算出内訳に代入しても良いですか？\r\n\r\n",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes) {
        CalcChokusetsuhou();
        return;
    }
    ImN_S01_2[43].setValue(candidate);
    int row = Sou_jirei::FindKijunkaiRowOnCard();
    auto& g = vaSpread_S01_3;
    if (row < 1) {
        bool empty = true;
        for (int r = 1; r <= 7 && empty; ++r)
            for (int c = 1; c <= 15 && empty; ++c) {
                const std::string t = p1TrimRight(g.GetText(c, r));
                if (!t.empty() && t != "0" && std::atof(t.c_str()) != 0) empty = false;
                else if (!t.empty() && t != "0" && std::atof(t.c_str()) == 0 && t.find_first_not_of("0. ") != std::string::npos)
                    empty = false;
            }
        if (!empty) {
            forms::MsgBox("(２)総収益算出内訳に、基準階の行が見つかりませんでした。", forms::vbExclamation);
            CalcChokusetsuhou();
            return;
        }
        row = 1;
        g.SetText(1, row, "1");
        g.SetText(2, row, "");
        g.SetText(4, row, cases::cellTextOf(ImN_S01_2[44].value()));
        g.SetText(3, row, cases::cellTextOf(ImN_S01_2[45].value()));
    }
    g.SetText(10, row, cases::cellTextOf(candidate));
    g.SetText(12, row, cases::cellTextOf(ImN_S01_2[50].value()));
    g.SetText(13, row, cases::cellTextOf(ImN_S01_2[51].value()));
    g.SetText(14, row, "");
    g.SetText(15, row, "");
    CalcChokusetsuhou();
}

void Qv_SO_S01::AssignAverage(int button) {
    const bool effective = button == 6;
    const double average = ImN_S01_2[effective ? 46 : 47].value();
    if (average != 0) {
        const std::string q = effective ? "試算実質賃料の平均値を\r\n\r\n基準階の月額実質賃料に代入しても良いですか？\r\n\r\n"
                                        : "試算支払賃料の平均値を\r\n\r\n基準階の月額支払賃料に代入しても良いですか？\r\n\r\n";
        if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
            ImN_S01_2[effective ? 42 : 43].setValue(average);
    }
    CalcChokusetsuhou();
}

void Qv_SO_S01::OpenYieldTable() {
    SO_CHIN3Mst table;
    table.Load();
    if (table.Disp(nullptr) && table.vaSpread1.ActiveRow() > 0) {
        const int r = table.vaSpread1.ActiveRow();
        for (int c = 3; c <= 6; ++c) ImN_S01_2[45 + c].setValue(std::atof(table.vaSpread1.GetText(c, r).c_str()));
    }
    table.Unload();
    CalcChokusetsuhou();
}

void Qv_SO_S01::OpenDifferenceTable() {
    Qv_SO_S01_H table(*this);
    table.Load();
    table.Show(true);
    if (table.isLoaded()) table.Unload();
    Chintai_Chk();
    CalcChokusetsuhou();
}

void Qv_SO_S01::rentalButton(int i) {
    switch (i) {
    case 11: SelectRentalCases(); return;
    case 5: OpenRentalCard(); return;
    case 7: OpenDifferenceTable(); return;
    case 0:
        if (rentalRow_ < 1) {
            forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
            return;
        }
        ClearRentalRow(rentalRow_ - 1);
        return;
    case 1:
        if (rentalRow_ < 1) {
            forms::MsgBox("事例が選択されていません。", forms::vbExclamation);
            return;
        }
        ReleaseRentalKey(rentalRow_);
        return;
    case 4: OpenYieldTable(); return;
    case 6:
    case 8: AssignAverage(i); return;
    case 10: ApplyEffectiveRentCandidate(); return;
    case 9: ApplyPaidRentCandidate(); return;
    default: CalcChokusetsuhou(); return;
    }
}

forms::Control* Qv_SO_S01::rentalNext(char array, int i) const {
    if (array == 'T') {
        static const int kNext[] = {0, 3, 14, 17, 28, 31};
        return i >= 0 && i <= 5 ? &ImN_S01_2[kNext[i]] : nullptr;
    }
    if (i == 2) return &ImT_S01_2[1];
    if (i == 11) return &ImT_S01_2[2];
    if (i == 16) return &ImT_S01_2[3];
    if (i == 25) return &ImT_S01_2[4];
    if (i == 30) return &ImT_S01_2[5];
    if (i == 39) return &ImN_S01_2[44];
    if (i == 42) return &ImN_S01_2[48];
    if (i == 43 || i == 47) return &MenuButton[2];
    if (i == 45) return &ImN_S01_2[42];
    if (i == 51) return &ImN_S01_2[43];
    return ImN_S01_2.exists(i + 1) ? &ImN_S01_2[i + 1] : nullptr;
}

void Qv_SO_S01::rentalEnter(char array, int i, int& key) {
    if (key != 13) return;
    key = 0;
    if (array == 'N' && i <= 47) CalcChokusetsuhou();
    if (forms::Control* to = rentalNext(array, i)) QvGlobal::FocusControl(*this, *to);
}
