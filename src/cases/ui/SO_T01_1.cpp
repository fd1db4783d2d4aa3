#include "cases/ui/SO_T01_1.h"

#include <algorithm>
#include <cstdio>

#include "cases/case_state.h"
#include "cases/time_adjustment.h"
#include "cases/ui/card_commands.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/common/kelmar_era.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmListBox_KAN.h"
#include "output/print_v7_master.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

forms::FormRegistration<SO_T01_1> registrationOfSO_T01_1("SO_T01_1");

using cases::BoxRef;
using cases::PickRule;
using cases::PickSource;
using cases::PickWrite;

cases::CardSpec generalSpec() {
    cases::CardSpec s;
    s.kind = 1;
    s.formName = "SO_T01_1";
    s.caption = "【一般】　取引事例カード";
    s.supplementName = "SO_T01_2";
    s.sheetName = "Qv_SO_T01_SAR";
    s.caseNameList = 1001;
    return s;
}

PickRule master(int box, int list) { return {box, PickSource::Master, list, "", 0, 0, PickWrite::Item}; }
PickRule code(int box, const char* file, int kind, int width) {
    return {box, PickSource::CodeList, 0, file, kind, width, PickWrite::Bytes};
}

std::string trimmed(const std::string& s) { return KELMAR::TrimBlanks(s); }

}  // namespace

SO_T01_1::SO_T01_1() : TransactionCardScreen(generalSpec()) {
    buildFrame();
    buildBoxes();
    buildButtons();
    buildTables();
    buildLayout();
    layoutFrame();
}

SO_T01_1::~SO_T01_1() = default;

void SO_T01_1::buildTables() {
    // Table A: boxes that open a pick list, and what a pick writes.
    pickRules_ = {
        master(3, 136), master(7, 51), master(8, 2), master(9, 52), master(10, 53), master(11, 54), master(12, 55),
        master(15, 4), code(16, "CODE_010.MDB", 4, 8), master(17, 6), master(18, 7), master(22, 9), master(23, 10),
        master(24, 59), master(29, 59), master(31, 59), master(55, 59), master(25, 56), master(26, 57), master(27, 11),
        master(28, 58), master(30, 78), master(35, 4), master(36, 4), master(37, 4), master(38, 4), master(39, 14),
        master(40, 121), master(41, 61), master(42, 62), master(46, 81), master(47, 90), master(48, 91), master(49, 4),
        master(50, 63), master(53, 64), master(54, 26), master(59, 3),
        {60, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
        code(61, "CODE_052.MDB", 3, 10), code(63, "CODE_007.MDB", 4, 4), code(64, "CODE_009.MDB", 3, 12),
        code(65, "CODE_064.MDB", 3, 2), code(66, "CODE_015.MDB", 3, 12), code(67, "CODE_007.MDB", 4, 4),
        code(68, "CODE_107.MDB", 5, 16), code(71, "CODE_107.MDB", 5, 16), code(74, "CODE_107.MDB", 5, 16),
        code(70, "CODE_020.MDB", 3, 4), code(73, "CODE_020.MDB", 3, 4), code(76, "CODE_020.MDB", 3, 4),
        code(77, "CODE_007.MDB", 4, 4), code(80, "CODE_007.MDB", 4, 4), code(83, "CODE_007.MDB", 4, 4),
        code(78, "CODE_008.MDB", 3, 6), code(81, "CODE_008.MDB", 3, 6), code(84, "CODE_008.MDB", 3, 6),
        code(79, "CODE_010.MDB", 4, 8), code(82, "CODE_010.MDB", 4, 8), code(85, "CODE_010.MDB", 4, 8),
        code(86, "CODE_007.MDB", 4, 4),
        {87, PickSource::CaseMaster, 0, "MST_024.MDB", 6, 20, PickWrite::Item},
        {89, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
        master(90, 2), master(99, 2), master(100, 2), master(101, 2), master(102, 2), master(103, 2), master(104, 2),
    };

    // Table C: Enter where it does not go to the next box of the same array.
    const struct {
        char fa;
        int f;
        char ta;
        int t;
    } order[] = {
        {'T', 2, 'T', 96},   {'T', 6, 'T', 61},   {'T', 8, 'N', 2},    {'T', 10, 'N', 11},  {'T', 12, 'T', 13},
        {'T', 14, 'T', 99},  {'T', 23, 'T', 66},  {'T', 27, 'T', 86},  {'T', 28, 'N', 18},  {'T', 29, 'T', 87},
        {'T', 30, 'N', 19},  {'T', 32, 'N', 35},  {'T', 42, 'N', 20},  {'T', 47, 'N', 21},  {'T', 48, 'T', 68},
        {'T', 49, 'N', 24},  {'T', 52, 'N', 26},  {'T', 54, 'T', 77},  {'T', 55, 'T', 33},  {'T', 59, 'T', 94},
        {'T', 60, 'T', 59},  {'T', 62, 'T', 7},   {'T', 63, 'N', 13},  {'T', 65, 'N', 14},  {'T', 67, 'N', 17},
        {'T', 69, 'N', 46},  {'T', 70, 'N', 47},  {'T', 72, 'N', 48},  {'T', 73, 'N', 49},  {'T', 75, 'N', 50},
        {'T', 76, 'N', 51},  {'T', 77, 'N', 52},  {'T', 80, 'N', 53},  {'T', 83, 'N', 54},  {'T', 85, 'T', 56},
        {'T', 86, 'N', 44},  {'T', 87, 'N', 61},  {'T', 90, 'N', 66},  {'T', 92, 'N', 69},  {'T', 95, 'T', 2},
        {'T', 97, 'N', 62},  {'T', 99, 'N', 72},  {'T', 100, 'N', 74}, {'T', 101, 'N', 76}, {'T', 102, 'N', 78},
        {'T', 103, 'N', 87}, {'T', 104, 'N', 96}, {'N', 0, 'N', 8},    {'N', 1, 'T', 9},    {'N', 4, 'N', 10},
        {'N', 5, 'T', 9},    {'N', 6, 'N', 7},    {'N', 7, 'N', 0},    {'N', 8, 'N', 9},    {'N', 9, 'N', 1},
        {'N', 10, 'N', 28},  {'N', 11, 'T', 11},  {'N', 12, 'T', 12},  {'N', 13, 'T', 64},  {'N', 16, 'T', 15},
        {'N', 17, 'T', 24},  {'N', 18, 'T', 29},  {'N', 19, 'T', 31},  {'N', 20, 'T', 43},  {'N', 21, 'N', 45},
        {'N', 23, 'T', 48},  {'N', 24, 'T', 50},  {'N', 27, 'T', 53},  {'N', 28, 'T', 104}, {'N', 30, 'N', 42},
        {'N', 35, 'T', 55},  {'N', 38, 'N', 37},  {'N', 39, 'N', 38},  {'N', 40, 'N', 43},  {'N', 41, 'N', 40},
        {'N', 42, 'N', 31},  {'N', 43, 'N', 39},  {'N', 44, 'T', 28},  {'N', 45, 'N', 22},  {'N', 46, 'T', 70},
        {'N', 47, 'T', 71},  {'N', 48, 'T', 73},  {'N', 49, 'T', 74},  {'N', 50, 'T', 76},  {'N', 51, 'T', 49},
        {'N', 52, 'T', 78},  {'N', 53, 'T', 81},  {'N', 54, 'T', 84},  {'N', 61, 'T', 30},  {'N', 63, 'T', 3},
        {'N', 65, 'T', 60},  {'N', 68, 'T', 91},  {'N', 69, 'T', 93},  {'N', 73, 'T', 63},  {'N', 75, 'T', 101},
        {'N', 77, 'T', 63},  {'N', 79, 'N', 81},  {'N', 88, 'N', 90},  {'N', 97, 'N', 6},
    };
    for (const auto& o : order) enterOrder_[{o.fa, o.f}] = {o.ta, o.t};

    // Table D: double-click adds the typed text to the box's master list.
    registerLists_ = {{7, 51},  {17, 6},  {22, 9},  {23, 10}, {25, 56},  {26, 57}, {27, 11},
                      {28, 58}, {30, 78}, {39, 14}, {40, 121}, {41, 61}, {42, 62}, {59, 3}};

    // Buttons of this card's own behaviour; the others stay disabled until their screens exist.
    Command1[0].onClick = [this] { ShozaiBunkatu(-1); };
    Cmd_Eki.onClick = [this] { OpenRoutePage(0); };
    Cmd_Bus.onClick = [this] { OpenRoutePage(1); };
    Cmd_Pulic.onClick = [this] { OpenRoutePage(2); };
    Cmd_Busi.onClick = [this] { OpenRoutePage(3); };
    Cmd_Etc.onClick = [this] { OpenRoutePage(4); };
    CSCmd_T01_2.onClick([this](int i) {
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
        if (i == 1 || i == 2) cases::OpenTimeTable(*this, i - 1);
        else if (i == 5) cases::CopyKeyToCaseNumber(*this);
        else if (i == 6) ClearViewingInfo();
    });
    CSCmd_TOOL.onClick([this](int i) {
        if (i == 0) OpenFloorAreaRatioCalculator();
    });
    CSCmdHai.onClick([this](int i) { ShowAllocationSheet(i == 2); });
    CSCmdBtn1.onClick([this](int i) {
        HidePickLists();
        if (i == 0) {
            cases::OpenCaseList(*this);
        } else if (i == 1) {
            ShowSupplement();
        } else {
            cases::StepCase(*this, i == 2);
            ShowFloorAreaRatioCandidate();
        }
        Sou_jirei::CalcJitenSyuusei(*this, 0, 0);
    });
    CSCmdTuki.onClick([this](int i) { cases::OpenMonthlyRate(*this, i); });
    cmdPointMap.onClick([this](int i) { cases::NearestFacility(*this, i); });
    CSCmd_Map.onClick = [this] { ToolCommand("ID_地図表示"); };
    // Buttons whose screens are not built yet stay disabled until they are.
    CSCmdBtn1[0].setEnabled(cases::CaseListAvailable());
    for (int i : {1, 2}) CSCmdBtn2[i].setEnabled(cases::TimeTableAvailable());
    for (int i : {0, 1}) CSCmdTuki[i].setEnabled(cases::MonthlyRateAvailable());
    for (auto& b : cmdPointMap) b.setEnabled(cases::NearestFacilityAvailable());
}

// --- Enter, picks and double-clicks ---------------------------------------------------------------

bool SO_T01_1::enterSpecial(const BoxRef& from) {
    if (from == BoxRef{'T', 11}) {
        recalc();
        focusBox({'N', 12});
        return true;
    }
    if (from == BoxRef{'T', 21}) {
        MenuButton_Click(1);
        focusBox({'T', 22});
        return true;
    }
    if (from == BoxRef{'T', 58}) {
        if (Option1[0].value()) {
            MenuButton_Click(2);
            focusBox({'N', 31});
        } else {
            MenuButton_Click(3);
            focusBox({'N', 39});
        }
        return true;
    }
    return from == BoxRef{'N', 37};  // the last box of the leasehold chain keeps the focus
}

void SO_T01_1::beforePickList(int box) {
    if (box == 3 && masterList()) masterList()->ScreenWidth(ImText1[3].geometry().width + 600);
}

void SO_T01_1::afterPickListOpened(int box) {
    if (box != 60 || !codeList() || !ImText1[60].text().empty()) return;
    const std::string name = KELMAR::ReadKelmarIni("HyoukainName", "");
    if (!trimmed(name).empty()) KELMAR::SelectListByBytePrefix(codeList()->List1, name, 20);
}

void SO_T01_1::afterPick(int box, const std::string& item) {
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
    } else if (box == 61) {
        const std::string t = trimmed(ImText1[61].text());
        if (t == "建付地" || t == "貸家建付地") {
            Check1[0].setValue(0);
            if (ImNumber1[32].value() == 0) ImNumber1[32].setValue(100.0);
        }
    } else if (box == 89) {
        const std::string t = trimmed(item);
        const std::size_t n = t.size();
        ImNumber1[70].setValue(QvGlobal::LeadingNumber(trimmed(n > 5 ? t.substr(n - 5) : t)));
    }
}

bool SO_T01_1::textDblClick(int box) {
    if (box == 87) {
        auto& open = core::openFile();
        open.CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_024.MDB";
        KELMAR::AddToCurrentMaster(20, ImText1[87].text());
        HidePickLists();
        ReopenPickList(87);
        return true;
    }
    if (box == 8 || (box >= 99 && box <= 104)) {
        ImText1[box].setText(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ggg"));
        return true;
    }
    if ((box == 89 || box == 90) && !ImText1[box].locked()) {
        ImText1[box].setText("");
        if (box == 89) ImNumber1[70].setValue(0.0);
        HidePickLists();
        ReopenPickList(box);
        return true;
    }
    return box == 89 || box == 90;
}

// --- change reactions ------------------------------------------------------------------------------

void SO_T01_1::timeAdjustment(std::initializer_list<int> sections, bool recompute) {
    if (!IsActiveWindow()) return;
    for (int s : sections) Sou_jirei::CalcJitenSyuusei(*this, timeWriteFlag(), s);
    if (recompute) recalc();
}

void SO_T01_1::numberChanged(int i) {
    if (eventsBlocked()) return;
    // Reactions on every change.
    if (i == 13 || i == 22 || i == 52 || i == 53 || i == 54) ShowFloorAreaRatioCandidate();
    if (i == 21 || i == 45) ShowCoverageCandidate();
    if (i == 62 || i == 63) updateKeyTools();
    if (cardLoading()) return;
    switch (i) {
    case 2:
    case 3:
    case 4: timeAdjustment({1, 2}, true); break;
    case 6:
    case 10: CalcTochiTanka(); break;
    case 7: ImNumber1[0].setValue(ImNumber1[7].value()); break;
    case 8:
    case 28: CalcTatemonoTanka(); break;
    case 42: timeAdjustment({1}, true); break;
    case 43: timeAdjustment({2}, true); break;
    case 78:
    case 79:
    case 83: timeAdjustment({3}, true); break;
    case 87:
    case 88:
    case 92: timeAdjustment({4}, true); break;
    case 64:
    case 65: {
        const double pref = ImNumber1[64].value(), city = ImNumber1[65].value();
        ImText1[88].setText(pref == 0 || city == 0 ? std::string()
                                                   : PRINT_V7::GetMasterPrintText(1, static_cast<int>(pref),
                                                                                  static_cast<long>(city), ""));
        break;
    }
    default: break;
    }
}

void SO_T01_1::textChanged(int i) {
    if (eventsBlocked()) return;
    if (i == 47) ShowFloorAreaRatioCandidate();
    if (i == 48 || i == 54) ShowCoverageCandidate();
    if (i == 59 || i == 96) updateKeyTools();
    if (cardLoading()) return;
    switch (i) {
    case 8: timeAdjustment({1, 2}, false); break;
    case 102: timeAdjustment({3}, false); break;
    case 103: timeAdjustment({4}, false); break;
    case 54:
        if (trimmed(ImText1[54].text()) == "中間画地") {
            for (int n : {52, 53, 54}) ImNumber1[n].setValue(0.0);
            for (int t = 77; t <= 85; ++t) ImText1[t].setText("");
        }
        break;
    case 61: applyLotType(); break;
    default: break;
    }
}

// 類型: a site that is not vacant land or leased land carries an existing-building deduction.
void SO_T01_1::applyLotType() {
    const std::string t = trimmed(ImText1[61].text());
    if (t == "更地" || t == "底地") {
        Check1[0].setValue(1);
        ImNumber1[32].setValue(0.0);
    } else {
        if (ImNumber1[32].value() == 0) ImNumber1[32].setValue(100.0);
        Check1[0].setValue(0);
    }
    recalc();
}

void SO_T01_1::ShowFloorAreaRatioCandidate() {
    double widest = 0;
    for (int i : {13, 52, 53, 54}) widest = std::max(widest, ImNumber1[i].value());
    try {
        Label_KYouseki_T01_3.setCaption(KELMAR::FloorAreaRatioCandidateText(ImText1[47].text(), widest,
                                                                            ImNumber1[22].value(), core::Currency()));
    } catch (const std::exception&) {
        Label_KYouseki_T01_3.setCaption("");
    }
}

void SO_T01_1::ShowCoverageCandidate() {
    auto& panel = MsgPanel_T01_3[0];
    panel.setVisible(false);
    const std::string fire = trimmed(ImText1[48].text()), frontage = trimmed(ImText1[54].text());
    const bool fireZone = fire == "防火" || fire == "準防" || fire == "準防火";
    const bool corner = frontage != "中間画地" && frontage != "無道路地";
    const double d = ImNumber1[21].value(), e = ImNumber1[45].value();
    if (d == 0 && e == 0) return;
    auto number = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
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

void SO_T01_1::dispNotices(bool excelMode) {
    if (excelMode) {
        const std::string crlf = "\r\n";
        const std::string notice = "※月率変動率は、小数点2位で、月数は、日を考慮しない時点修正率" + crlf + crlf + "注意！" + crlf +
                                   "地価公示から取り込んだ事例は、上記仕様で時点修正率の変更が必要です。" + crlf + crlf +
                                   "[呼出]データ一覧の" + crlf + "[時点修正率一括変換]にて、" + crlf + "時点修正率を再計算してください。";
        SetLabel[1].setCaption(notice);
        SetLabel[3].setCaption(notice);
    }
    for (auto& l : SetLabel) l.setVisible(excelMode);
}

// --- copies, addresses and routes ------------------------------------------------------------------

void SO_T01_1::copyRoadPriceAsked(int button) {
    HidePickLists();
    const std::string prompt = ImText1[99].text() + PRINT_V7::FormatPattern(ImNumber1[72].value(), "#0") + "年 1月 " +
                               PRINT_V7::FormatNumber(ImNumber1[73].value(), "###,###,##0") + "円/㎡を複写しても良いですか？";
    if (forms::MsgBox(prompt, forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion) != forms::vbYes) return;
    CopySoroKakaku(button == 3 ? 1 : 2);
}

void SO_T01_1::CopySoroKakaku(int kind) {
    if (kind == 1 || kind == 2) {
        const bool land = kind == 1;
        ImText1[land ? 102 : 103].setText(ImText1[99].text());
        ImNumber1[land ? 78 : 87].setValue(ImNumber1[72].value());
        ImNumber1[land ? 79 : 88].setValue(1.0);
        ImNumber1[land ? 81 : 90].setValue(ImNumber1[73].value());
        Sou_jirei::CalcJitenSyuusei(*this, timeWriteFlag(), land ? 3 : 4);
    }
    recalc();
}

void SO_T01_1::ShozaiBunkatu(int mode) {
    if (ImText1[59].text().empty()) return;
    if (mode == -1) {
        const std::string crlf = "\r\n";
        const int answer = forms::MsgBox("所在及び地番をカットします。" + crlf + "[はい] ・・・地番のみカット" + crlf +
                                             "[いいえ] ・・小字＋地番をカット" + crlf + crlf + "よろしいですか？",
                                         forms::vbYesNoCancel | forms::vbQuestion);
        if (answer == forms::vbCancel) return;
        mode = answer == forms::vbYes ? 2 : 1;
    }
    const std::string full = ImText1[88].text() + ImText1[59].text() + ImText1[94].text();
    const std::string withoutLot = KELMAR::StripLotNumber(full);
    const std::string base = MduMap::RemoveAzaName(withoutLot);
    ImText1[2].setText(mode == 2 ? withoutLot : base);
}

std::string SO_T01_1::RouteBaseAddress() {
    const std::string set = trimmed(KELMAR::ReadKelmarIni("Web", "RouteMap"));
    return set.empty() ? "https://maps.google.com/maps" : set;
}

std::string SO_T01_1::RouteUrl(const std::string& base, const std::string& origin, const std::string& destination) {
    return base + "?hl=ja&dirflg=d&saddr=" + MduMap::EncodeUriComponent(origin) +
           "&daddr=" + MduMap::EncodeUriComponent(destination);
}

void SO_T01_1::OpenRoutePage(int line) {
    HidePickLists();
    const double lat = ImNumber1[62].value(), lon = ImNumber1[63].value();
    if (lat == 0 || lon == 0) {
        forms::MsgBox("事例地の緯度経度を取得してください。", forms::vbInformation);
        return;
    }
    static const int boxes[] = {23, 27, 87, 30, 32};
    static const char* const missing[] = {"最寄り駅を入力してください。", "最寄りバス停を入力してください。",
                                          "最寄り公共施設を入力してください。", "最寄り商業施設を入力してください。",
                                          "その他を入力してください。"};
    if (line < 0 || line > 4) return;
    const std::string place = ImText1[boxes[line]].text();
    if (trimmed(place).empty()) {
        forms::MsgBox(missing[line], forms::vbInformation);
        return;
    }
    const std::string origin = ImNumber1[62].text() + "," + ImNumber1[63].text();
    std::string destination = KELMAR::GetPrefectureName(ImNumber1[64].value()) + ImText1[88].text() + " " + place;
    if (line == 0) destination += "駅";
    if (line == 1) destination += "停";
    KELMAR::ShellOpen(RouteUrl(RouteBaseAddress(), origin, destination));
}
