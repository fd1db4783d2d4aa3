// The behaviour the three transaction cards share, driven by each card's CardSpec: the change
// reactions, the picks and double-clicks every card has, the candidates of the administrative
// conditions, the route-price copy, the address split, the route page and the time-adjustment table.
#include <algorithm>
#include <cstdio>

#include "cases/case_state.h"
#include "cases/time_adjustment.h"
#include "cases/ui/transaction_card_screen.h"
#include "cases/ui/card_commands.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_era.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "maps/web_addresses.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "output/print_v7_master.h"
#include "platform/forms/message_box.h"
#include "masters/pick_rows.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace card_behaviour {

constexpr forms::Color kRed = forms::rgb(255, 0, 0);
constexpr forms::Color kNavy = forms::rgb(0, 0, 128);

// Used wherever a box text is compared with a fixed word, so that blanks around it do not prevent
// a match.
std::string trimmed(const std::string& s) { return KELMAR::TrimBlanks(s); }

bool contains(const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// "%g" drops trailing zeros, so 70.0 is shown as 70 and 62.5 as 62.5. It keeps six significant
// digits, which is ample for a percentage but not for prices.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace card_behaviour


// --- boxes and layout ---------------------------------------------------------------------------

// Widths in twips: a byte of text about 105 twips, a digit of a number box about 110.
int TransactionCardScreen::textBoxWidth(int bytes) { return bytes * 105 + 240; }

// Counts the visible places of a format and leaves other characters out. "#,##0.0" has seven,
// which gives 7 * 110 + 300 = 1070 twips. A minus sign is not counted and has to fit in the fixed
// 300.
int TransactionCardScreen::numberBoxWidth(const std::string& format) {
    int chars = 0;
    for (char c : format)
        if (c == '#' || c == '0' || c == ',' || c == '.') ++chars;
    return chars * 110 + 300;
}

// Creates the boxes of a card from its two tables. Code that refers to a box by index can run only
// after this.
void TransactionCardScreen::addBoxes(const std::vector<NumberFormatRow>& numbers, const std::vector<TextLimitRow>& texts) {
    for (const NumberFormatRow& r : numbers)
        for (int i : r.boxes) {
            auto& n = ImNumber1.add(i);
            n.setFormat(r.format);
            n.setRange(r.min, r.max);
            n.setSize(numberBoxWidth(r.format), 0);
            // Number boxes take digits, so Japanese input is switched off for each of them.
            n.setImeMode(forms::ImeMode::Off);
        }
    for (const TextLimitRow& r : texts)
        for (int i : r.boxes) {
            auto& t = ImText1.add(i);
            // Length and width come from the same byte count; a card may change the width later
            // without affecting the limit.
            t.setMaxLength(r.bytes);
            t.setSize(textBoxWidth(r.bytes), 0);
        }
}

// Gives each control placed in a layout the container whose row holds it as its parent. A control
// that already has a parent keeps it, so when one appears in two layouts the first container
// reached wins. Items that are plain text have no control and are skipped.
void TransactionCardScreen::adoptLayoutChildren() {
    // The list is fetched once before the walk, so that setting parents does not disturb the
    // sequence being iterated.
    const std::vector<forms::Control*> all = controls();
    for (forms::Control* container : all)
        if (const forms::Layout* l = findLayout(container))
            for (const forms::LayoutRow& r : l->rows)
                for (const forms::LayoutItem& item : r.items)
                    if (item.control && item.control->parent() == nullptr) item.control->setParent(container);
}

// --- buttons -------------------------------------------------------------------------------------

void TransactionCardScreen::wireCommonButtons() {
    // Decides which optional controls exist. Without a leasehold price the supplement button, the
    // second table buttons, the second copy button and notices 2 and 3 are never added, so other
    // code must not fetch those indexes unchecked.
    const bool leasehold = spec_.leaseLevel.era >= 0;
    CSCmdBtn1.add(0).setCaption("抽出");
    if (leasehold) CSCmdBtn1.add(1).setCaption("（付表）取引事例ｶｰﾄﾞ（借地権単独・複合不動産・底地）");
    CSCmdBtn1.add(2).setCaption("◀");
    CSCmdBtn1[2].setToolTip("前のデータ");
    CSCmdBtn1.add(3).setCaption("▶");
    CSCmdBtn1[3].setToolTip("次のデータ");
    // The indexes have gaps on purpose: the click handlers below recognise a button by its number,
    // not by its position.
    CSCmdBtn2.add(1).setCaption("計算表");
    if (leasehold) CSCmdBtn2.add(2).setCaption("計算表");
    CSCmdBtn2.add(5).setCaption("管理番号ｺﾋﾟｰ");
    CSCmdBtn2.add(6).setCaption("閲覧情報クリア");
    CSCmd_Map.setCaption("位置表示");
    Command1.add(0).setCaption("字・番地カット");
    CSCmdHai.add(1).setCaption("計算表");
    CSCmdHai[1].setToolTip("配分法 第一式");
    CSCmdHai.add(2).setCaption("計算表");
    CSCmdHai[2].setToolTip("配分法 第二式");
    CSCmd_T01_2.add(2).setCaption("規定値読込");
    CSCmd_T01_2.add(3).setCaption("規定値保存");
    CSCmd_TOOL.add(0).setCaption("計算表");
    CSCmdTuki.add(0).setCaption("計算表");
    if (leasehold) CSCmdTuki.add(1).setCaption("計算表");
    CSCmd_T01_4.add(0).setCaption("行挿入");
    CSCmd_T01_4.add(1).setCaption("行削除");
    if (leasehold) CSCmd_T01_4.add(2).setCaption("①複写");
    CSCmd_T01_4.add(3).setCaption("①複写");

    MsgPanel_T01_3.add(0).setForeColor(card_behaviour::kRed);
    // Starts hidden; ShowCoverageCandidate makes it visible when it has something to say.
    MsgPanel_T01_3[0].setVisible(false);
    MsgPanel_T01_3[0].setBevel(1);
    // Two notices for each price block. The captions for 2 and 3 are set only under the same
    // condition, because those labels do not exist otherwise.
    const int notices = leasehold ? 4 : 2;
    for (int i = 0; i < notices; ++i) {
        SetLabel.add(i).setForeColor(card_behaviour::kRed);
        SetLabel[i].setWordWrap(true);
        SetLabel[i].setVisible(false);
    }
    SetLabel[0].setCaption("※税務署エクセル仕様で実行中");
    SetLabel[1].setCaption("※月率変動率は、小数点2位で、月数は、日を考慮しない時点修正率");
    if (leasehold) {
        SetLabel[2].setCaption("※税務署エクセル仕様で実行中");
        SetLabel[3].setCaption("※月率変動率は、小数点1位で、月数は、日を考慮しない時点修正率");
    }
    for (forms::Label* l : {&Label_Jiten_Syuusei, &Label_Jiten_Syuusei_1, &Label_Jiten_Syuusei2, &Label_Jiten_Syuusei2_1})
        l->setForeColor(card_behaviour::kNavy);
    Label_KYouseki_T01_3.setForeColor(card_behaviour::kNavy);

    // Default action for the address cut. A card that needs a condition in front of it assigns its
    // own handler after this method has run.
    Command1[0].onClick = [this] { ShozaiBunkatu(-1); };
    CSCmd_T01_2.onClick([this](int i) {
        // An open master list is closed first, so that it does not stay in front of boxes whose
        // values are about to change.
        if (masterList() && masterList()->isVisible()) masterList()->Hide();
        if (i == 2) LoadEnvironmentDefaults();
        else SaveEnvironmentDefaults();
    });
    CSCmd_T01_4.onClick([this](int i) {
        if (i == 0) InsertFactorRow();
        else if (i == 1) DeleteFactorRow();
        else copyRoadPriceAsked(i);
    });
    CSCmdBtn2.onClick([this](int i) {
        // Button 1 opens table 0 and button 2 opens table 1, hence i - 1.
        if (i == 1 || i == 2) cases::OpenTimeTable(*this, i - 1);
        else if (i == 5) cases::CopyKeyToCaseNumber(*this);
        else if (i == 6) ClearViewingInfo();
    });
    CSCmd_TOOL.onClick([this](int i) {
        if (i == 0) OpenFloorAreaRatioCalculator();
    });
    // Button 2 is 第二式 and passes true; button 1 is 第一式 and passes false.
    CSCmdHai.onClick([this](int i) { ShowAllocationSheet(i == 2); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickLists();
        if (i == 0) {
            cases::OpenCaseList(*this);
        } else if (i == 1) {
            ShowSupplement();
        } else {
            // Only buttons 2 and 3 reach this branch; true stands for the step back. The new case
            // has other road widths and zoning, so the floor-area candidate is refreshed
            // afterwards.
            cases::StepCase(*this, i == 2);
            ShowFloorAreaRatioCandidate();
        }
        // Runs after each of the branches above, not just after a step. It passes 0 where the
        // change reactions pass timeWriteFlag().
        Sou_jirei::CalcJitenSyuusei(*this, 0, 0);
    });
    CSCmdTuki.onClick([this](int i) { cases::OpenMonthlyRate(*this, i); });
    CSCmd_Map.onClick = [this] { ToolCommand("ID_地図表示"); };
    // Buttons of screens a program does not register (a test) stay disabled.
    CSCmdBtn1[0].setEnabled(cases::CaseListAvailable());
    // Walks the existing buttons instead of naming indexes, because button 2 may not have been
    // created. Buttons 5 and 6 need no other screen and are left alone.
    for (auto& b : CSCmdBtn2)
        if (b.index() == 1 || b.index() == 2) b.setEnabled(cases::TimeTableAvailable());
    for (auto& b : CSCmdTuki) b.setEnabled(cases::MonthlyRateAvailable());
}

// The nearest-facility buttons of a card, once the card has added them.
void TransactionCardScreen::wirePointMapButtons() {
    cmdPointMap.onClick([this](int i) { cases::NearestFacility(*this, i); });
    for (auto& b : cmdPointMap) b.setEnabled(cases::NearestFacilityAvailable());
}

// --- picks and double-clicks ---------------------------------------------------------------------

void TransactionCardScreen::beforePickList(int box) {
    // The list is made as wide as the box plus 600 twips, so it follows the width the card has
    // given box 3.
    if (box == 3 && masterList()) masterList()->ScreenWidth(ImText1[3].geometry().width + 600);
}

void TransactionCardScreen::afterPickListOpened(int box) {
    // Preselects only in an empty appraiser box; a name already entered is not overridden by the
    // setting.
    if (box != spec_.appraiserBox || !codeList() || !ImText1[box].text().empty()) return;
    const std::string name = KELMAR::ReadKelmarIni("HyoukainName", "");
    // Compares the first 20 bytes of the name. With no name in the settings nothing is selected.
    if (!card_behaviour::trimmed(name).empty()) KELMAR::SelectListByBytePrefix(codeList()->List1, name, 20);
}

void TransactionCardScreen::afterPick(int box, const std::string& item) {
    // The reason picked in text box 11 fixes the direction in text box 12: 買進み gives 高い and 売急ぎ
    // gives 低い, and the percentage already entered stays. Any other reason clears both the
    // direction and the percentage.
    if (box == 11) {
        const std::string kind = ImText1[11].text();
        if (kind == "買進み") {
            ImText1[12].setText("高い");
        } else if (kind == "売急ぎ") {
            ImText1[12].setText("低い");
        } else {
            ImText1[12].setText("");
            ImNumber1[12].setValue(0.0);
        }
        recalc();
    } else if (box == 12) {
        recalc();
    } else if (box == spec_.lotTypeBox) {
        const std::string t = card_behaviour::trimmed(ImText1[box].text());
        if (t == "建付地" || t == "貸家建付地") {
            Check1[0].setValue(0);
            // Fills in 100 only when nothing is set, so a percentage the user has entered survives
            // the pick.
            if (ImNumber1[32].value() == 0) ImNumber1[32].setValue(100.0);
        }
    } else if (box == spec_.viewingAppraiserText) {
        // The code is taken from the picked row itself and overwrites whatever the text change
        // before it had set.
        ImNumber1[spec_.viewingAppraiserCode].setValue(masters::rowCode(item));
    }
}

bool TransactionCardScreen::textDblClick(int box) {
    // Era boxes are dealt with first. The viewing era box is not in this card list for SO_T03_1,
    // so there it takes the path below, which clears it and opens the list.
    if (card_behaviour::contains(spec_.eraBoxes, box)) {
        ImText1[box].setText(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ggg"));
        return true;
    }
    if (box != spec_.viewingAppraiserText && box != spec_.viewingEraText) return false;
    // Reports the double-click as handled but changes nothing in a locked box.
    if (ImText1[box].locked()) return true;
    ImText1[box].setText("");
    // The code must go with the name, or the old number would remain beside an empty or different
    // name.
    if (box == spec_.viewingAppraiserText) ImNumber1[spec_.viewingAppraiserCode].setValue(0.0);
    HidePickLists();
    ReopenPickList(box);
    return true;
}

// --- change reactions ----------------------------------------------------------------------------

void TransactionCardScreen::timeAdjustment(const std::vector<int>& sections, bool recompute) {
    // While the window is not active no section is recalculated, and neither is the total.
    if (!IsActiveWindow()) return;
    for (int s : sections) Sou_jirei::CalcJitenSyuusei(*this, timeWriteFlag(), s);
    // The sections are all brought up to date before the one recalculation that uses them.
    if (recompute) recalc();
}

void TransactionCardScreen::numberChanged(int i) {
    // The reactions come in two stages. The candidates, key tools and unit-price notes up to the
    // cardLoading test only refresh displays, so they also run while a case is being loaded; what
    // follows changes other boxes and must not.
    if (eventsBlocked()) return;
    // Reactions on every change.
    if (i == 13 || i == 22 || card_behaviour::contains(spec_.otherRoadWidths, i)) ShowFloorAreaRatioCandidate();
    if (i == 21 || i == spec_.coverageEffectiveBox) ShowCoverageCandidate();
    if (i == spec_.latitudeBox || i == spec_.longitudeBox) updateKeyTools();
    if (i == 6 || i == 7 || i == 8 || i == 9 || i == 10 || i == 28) ShowUnitPriceNotes();
    // Stops here during loading: recalculating now would overwrite stored values with results from
    // a half-filled card.
    if (cardLoading()) return;
    // The time table is looked up first, and the chain runs a single branch for each change. A box
    // listed there therefore never reaches the branches below.
    if (auto it = spec_.numberTimeSections.find(i); it != spec_.numberTimeSections.end()) {
        timeAdjustment(it->second, true);
    } else if (i == 6 || i == 10) {
        CalcTochiTanka();
    } else if (i == 8 || i == 28) {
        CalcTatemonoTanka();
    } else if (i == 7) {
        // Passes the previous unit price along with the new one, with 0 standing in when there was
        // none.
        ImNumber1[spec_.starBox].replaceTyped(ImNumber1[7].value(), "★ 更地価格等補正", "土地単価の",
                                              ImNumber1[7].valueBefore().value_or(0));
    } else if (i == spec_.prefectureBox || i == spec_.municipalityBox) {
        // Prefecture and municipality are needed together. If either is 0 the name is emptied, so
        // a name from an earlier code does not remain.
        const double pref = ImNumber1[spec_.prefectureBox].value(), city = ImNumber1[spec_.municipalityBox].value();
        ImText1[spec_.municipalityNameBox].setText(
            pref == 0 || city == 0 ? std::string()
                                   : PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), ""));
    }
}

void TransactionCardScreen::textChanged(int i) {
    if (eventsBlocked()) return;
    if (i == 47) ShowFloorAreaRatioCandidate();
    if (i == 48 || i == 54) ShowCoverageCandidate();
    if (i == spec_.addressBox || i == spec_.residenceBox) updateKeyTools();
    // Same division as in numberChanged: displays are refreshed above, other boxes are changed
    // only below.
    if (cardLoading()) return;
    // A name typed as the user's own change keeps the code a pick of it would (a pick sets its own
    // after this).
    if (i == spec_.viewingAppraiserText && isVisible()) typedViewingAppraiser();
    // An era change adjusts its sections without the full recalculation that a number change
    // brings, because false is passed.
    if (auto it = spec_.textTimeSections.find(i); it != spec_.textTimeSections.end()) {
        timeAdjustment(it->second, false);
    } else if (i == 54) {
        // A 中間画地 has a road on one side only, so widths and descriptions of other roads are
        // emptied. This comes after the loading test, so stored entries of a loaded case are not
        // wiped.
        if (card_behaviour::trimmed(ImText1[54].text()) == "中間画地") {
            for (int n : spec_.otherRoadWidths) ImNumber1[n].setValue(0.0);
            for (int t = spec_.otherRoadFirstText; t <= spec_.otherRoadLastText; ++t) ImText1[t].setText("");
        }
    } else if (i == spec_.lotTypeBox) {
        applyLotType();
    }
}

// Keeps checkbox and percentage of the 建付減価 consistent with the lot type. Changing from 更地 to 建付地
// clears the tick and turns the 0 into 100, while a percentage such as 95 stays. An empty type is
// treated like the built-up ones.
void TransactionCardScreen::applyLotType() {
    const std::string t = card_behaviour::trimmed(ImText1[spec_.lotTypeBox].text());
    if (t == "更地" || t == "底地") {
        Check1[0].setValue(1);
        ImNumber1[32].setValue(0.0);
    } else {
        if (ImNumber1[32].value() == 0) ImNumber1[32].setValue(100.0);
        Check1[0].setValue(0);
    }
    recalc();
}

void TransactionCardScreen::ShowFloorAreaRatioCandidate() {
    // The widest road counts, whichever side it is on. With 6.0 in box 13 and 4.0, 8.0 and 0 for
    // the others, 8.0 is used; empty widths are 0 and never win.
    double widest = ImNumber1[13].value();
    for (int i : spec_.otherRoadWidths) widest = std::max(widest, ImNumber1[i].value());
    // An exception while the candidate is worked out leaves an empty label and does not reach the
    // change event that called this.
    try {
        Label_KYouseki_T01_3.setCaption(KELMAR::FloorAreaRatioCandidateText(ImText1[47].text(), widest,
                                                                            ImNumber1[22].value(), core::Currency()));
    } catch (const std::exception&) {
        Label_KYouseki_T01_3.setCaption("");
    }
}

void TransactionCardScreen::ShowCoverageCandidate() {
    auto& panel = MsgPanel_T01_3[0];
    // Hidden first, so each early return below leaves no message from earlier values on the
    // screen.
    panel.setVisible(false);
    const std::string fire = card_behaviour::trimmed(ImText1[48].text()), frontage = card_behaviour::trimmed(ImText1[54].text());
    const bool fireZone = fire == "防火" || fire == "準防" || fire == "準防火";
    // Corner here means anything except the two named frontages, and an empty box counts too.
    const bool corner = frontage != "中間画地" && frontage != "無道路地";
    const double d = ImNumber1[21].value(), e = ImNumber1[spec_.coverageEffectiveBox].value();
    // With neither ratio entered there is nothing to compare.
    if (d == 0 && e == 0) return;
    using card_behaviour::number;
    // The candidate is the statutory ratio plus 10 for a fire zone or a corner and plus 20 for
    // both. With 60 entered, 準防 and a corner give 80. The message stays empty when the effective
    // ratio already equals the candidate.
    std::string message;
    if (fireZone && corner) {
        if (e != d + 20)
            message = "防火／準防火地域で接面状況が中間画地または無道路地以外の場合、基準建蔽率　候補値" + number(d + 20) + "％";
    } else if (fireZone) {
        if (e != d + 10) message = "防火地域が防火／準防火の場合、基準建蔽率　候補値" + number(d + 10) + "％";
    } else if (corner) {
        if (e != d + 10) message = "接面状況が中間画地または無道路地以外の場合、基準建蔽率　候補値" + number(d + 10) + "％";
    }
    if (message.empty()) return;
    panel.setCaption(message);
    panel.setVisible(true);
}

void TransactionCardScreen::dispNotices(bool excelMode) {
    if (excelMode) {
        const std::string crlf = "\r\n";
        const std::string notice = "※月率変動率は、小数点2位で、月数は、日を考慮しない時点修正率" + crlf + crlf + "注意！" + crlf +
                                   "地価公示から取り込んだ事例は、上記仕様で時点修正率の変更が必要です。" + crlf + crlf +
                                   "[呼出]データ一覧の" + crlf + "[時点修正率一括変換]にて、" + crlf + "時点修正率を再計算してください。";
        // Notice 3 exists only on cards with a leasehold price, so its existence is tested first.
        // The longer text stays in the labels afterwards; only their visibility is switched back.
        for (int i : {1, 3})
            if (SetLabel.exists(i)) SetLabel[i].setCaption(notice);
    }
    for (auto& l : SetLabel) l.setVisible(excelMode);
}

// --- copies, addresses and routes ------------------------------------------------------------------

void TransactionCardScreen::copyRoadPriceAsked(int button) {
    HidePickLists();
    // Shows exactly what will be copied. Year 5 and a price of 120000 appear as "5年 1月
    // 120,000円/㎡", after the era.
    const std::string prompt = ImText1[spec_.roadPriceEra].text() +
                               PRINT_V7::FormatPattern(ImNumber1[spec_.roadPriceYear].value(), "#0") + "年 1月 " +
                               PRINT_V7::FormatNumber(ImNumber1[spec_.roadPrice].value(), "###,###,##0") +
                               "円/㎡を複写しても良いですか？";
    // The second button, No, is the default, so pressing Enter by habit does not overwrite the
    // price level.
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion) != forms::vbYes) return;
    // Button 3 copies to the land level (kind 1), button 2 to the leasehold level (kind 2).
    CopySoroKakaku(button == 3 ? 1 : 2);
}

void TransactionCardScreen::CopySoroKakaku(int kind) {
    // Another kind gives no level, and a level without boxes has a negative era. In both cases
    // nothing is copied, but the recalculation at the end still runs.
    const PriceLevelBoxes* level = kind == 1 ? &spec_.landLevel : kind == 2 ? &spec_.leaseLevel : nullptr;
    if (level && level->era >= 0) {
        ImText1[level->era].setText(ImText1[spec_.roadPriceEra].text());
        ImNumber1[level->year].setValue(ImNumber1[spec_.roadPriceYear].value());
        // The road price is taken as of January, which matches the "1月" in the question.
        ImNumber1[level->month].setValue(1.0);
        ImNumber1[level->price].setValue(ImNumber1[spec_.roadPrice].value());
        // Called directly because the change reactions do nothing while the window is inactive;
        // this way the section is up to date before recalc in either case.
        Sou_jirei::CalcJitenSyuusei(*this, timeWriteFlag(), level->section);
    }
    recalc();
}

// Writes the printing address to text box 2. Mode 2 removes only the lot number, mode 1 also the
// 小字, and -1 asks first. Without an address nothing happens, so an existing printing address is
// kept.
void TransactionCardScreen::ShozaiBunkatu(int mode) {
    if (ImText1[spec_.addressBox].text().empty()) return;
    if (mode == -1) {
        const std::string crlf = "\r\n";
        const int answer = forms::MsgBox("所在及び地番をカットします。" + crlf + "[はい] ・・・地番のみカット" + crlf +
                                             "[いいえ] ・・小字＋地番をカット" + crlf + crlf + "よろしいですか？",
                                         forms::vbYesNoCancel | forms::vbQuestion);
        if (answer == forms::vbCancel) return;
        mode = answer == forms::vbYes ? 2 : 1;
    }
    // The three parts are joined before cutting, so the lot number is removed even when it was
    // typed into the address box.
    const std::string full =
        ImText1[spec_.municipalityNameBox].text() + ImText1[spec_.addressBox].text() + ImText1[spec_.lotNumberBox].text();
    const std::string withoutLot = KELMAR::StripLotNumber(full);
    // Works on the text already freed of its lot number.
    const std::string base = MduMap::RemoveAzaName(withoutLot);
    ImText1[2].setText(mode == 2 ? withoutLot : base);
}

std::string TransactionCardScreen::RouteBaseAddress() {
    const std::string set = card_behaviour::trimmed(KELMAR::ReadKelmarIni("Web", "RouteMap"));
    // A blank setting counts as not set and gives the built-in map address.
    return set.empty() ? "https://maps.google.com/maps" : set;
}

std::string TransactionCardScreen::RouteUrl(const std::string& base, const std::string& origin,
                                            const std::string& destination) {
    // The query is appended with its own "?", so the base must not contain one already. Both
    // places are encoded, since they contain commas, spaces and Japanese text that would break the
    // query.
    return base + "?hl=ja&dirflg=d&saddr=" + MduMap::EncodeUriComponent(origin) +
           "&daddr=" + MduMap::EncodeUriComponent(destination);
}

void TransactionCardScreen::OpenRoutePage(int line) {
    HidePickLists();
    // Cards differ in the number of routes, so an index outside the list is ignored.
    if (line < 0 || line >= static_cast<int>(spec_.routes.size())) return;
    const double lat = ImNumber1[spec_.latitudeBox].value(), lon = ImNumber1[spec_.longitudeBox].value();
    // 0 means that no position has been entered; both coordinates are required.
    if (lat == 0 || lon == 0) {
        forms::MsgBox("事例地の緯度経度を取得してください。", forms::vbInformation);
        return;
    }
    const RouteLine& r = spec_.routes[line];
    const std::string place = ImText1[r.box].text();
    if (card_behaviour::trimmed(place).empty()) {
        forms::MsgBox(r.missing, forms::vbInformation);
        return;
    }
    // Uses the text of the boxes rather than their values, so the coordinates go out with the
    // decimals of the box format.
    const std::string origin = ImNumber1[spec_.latitudeBox].text() + "," + ImNumber1[spec_.longitudeBox].text();
    // Prefecture and municipality narrow the search, since names of stations and stops recur
    // elsewhere. For the station line a place "中央" ends the destination as "中央駅"; a line with an
    // empty suffix sends the place as typed.
    const std::string destination = KELMAR::GetPrefectureName(ImNumber1[spec_.prefectureBox].value()) +
                                    ImText1[spec_.municipalityNameBox].text() + " " + place + r.suffix;
    // Only a web page reaches the desktop opener: a file, a program or another scheme in the setting
    // is refused.
    MduMap::OpenWebPage(RouteUrl(RouteBaseAddress(), origin, destination), "経路を表示する", "RouteMap");
}

}  // namespace cases
