#include "cases/ui/SO_T01_1.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "masters/lookups.h"
#include "platform/forms/form_registry.h"

namespace {

forms::FormRegistration<SO_T01_1> registrationOfSO_T01_1("SO_T01_1");

using cases::BoxRef;
using cases::PickRule;
using cases::PickSource;
using cases::PickWrite;
using cases::picks::code;
using cases::picks::master;

cases::CardSpec generalSpec() {
    cases::CardSpec s;
    s.kind = 1;
    s.formName = "SO_T01_1";
    s.caption = "【一般】　取引事例カード";
    s.supplementName = "SO_T01_2";
    s.sheetName = "Qv_SO_T01_SAR";
    s.caseNameList = 1001;
    s.routes = {{23, "最寄り駅を入力してください。", "駅"},
                {27, "最寄りバス停を入力してください。", "停"},
                {87, "最寄り公共施設を入力してください。", ""},
                {30, "最寄り商業施設を入力してください。", ""},
                {32, "その他を入力してください。", ""}};
    return s;
}

}  // namespace

SO_T01_1::SO_T01_1() : TransactionCardScreen(generalSpec()) {
    buildFrame();
    buildCardBoxes(cardBoxes());
    buildButtons();
    buildTables();
    buildCardLayout();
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

    // Table C: Enter where it does not go to the next box of the same array; from the position on
    // to 郵便番号 and 標高 as the card shows them, then 種別; through the three road prices, the
    // day of each price year and the monthly rates, the time adjustments being worked out from
    // them; from the end of the two price chains on to the 事例番号 and the top of the card again.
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
        {'N', 52, 'T', 78},  {'N', 53, 'T', 81},  {'N', 54, 'T', 84},  {'N', 61, 'T', 30},  {'N', 63, 'T', 98},  {'T', 98, 'N', 71},  {'N', 71, 'T', 3},
        {'N', 65, 'T', 60},  {'N', 68, 'T', 91},  {'N', 69, 'T', 93},  {'N', 73, 'T', 100},  {'N', 75, 'T', 101},
        {'N', 77, 'T', 63},  {'N', 97, 'N', 6},
    };
    for (const auto& o : order) enterOrder_[{o.fa, o.f}] = {o.ta, o.t};

    // Enter steps that do more than move on; the last box of the leasehold chain keeps the focus.
    // The two price sections follow each other, the one of the land class first, from the month's
    // rate on (the time adjustment is worked out of it), then their price levels, and on to the
    // 事例番号.
    enterSteps_ = {
        {{'T', 11}, kRecalc, {'N', 12}},
        {{'T', 21}, 1, {'T', 22}},
        {{'T', 58}, 2, {'N', 42}, true, 3, {'N', 43}},
        {{'N', 37}, 0, {'N', -1}},
        {{'N', 84}, 0, {'N', 43}, true, 0, {'K', 1}},
        {{'N', 93}, 0, {'K', 1}, true, 0, {'N', 42}},
    };

    // Table D: double-click adds the typed text to the box's master list.
    registerLists_ = {{7, 51},  {17, 6},  {22, 9},  {23, 10}, {25, 56},  {26, 57}, {27, 11},
                      {28, 58}, {30, 78}, {39, 14}, {40, 121}, {41, 61}, {42, 62}, {59, 3}};

    // The route buttons; the buttons every card shares are wired by the shared screen.
    Cmd_Eki.onClick = [this] { OpenRoutePage(0); };
    Cmd_Bus.onClick = [this] { OpenRoutePage(1); };
    Cmd_Pulic.onClick = [this] { OpenRoutePage(2); };
    Cmd_Busi.onClick = [this] { OpenRoutePage(3); };
    Cmd_Etc.onClick = [this] { OpenRoutePage(4); };
}

// --- Enter, picks and double-clicks ---------------------------------------------------------------

bool SO_T01_1::textDblClick(int box) {
    if (box != 87) return TransactionCardScreen::textDblClick(box);
    // The public facility is a case master of its own.
    auto& open = core::openFile();
    open.CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_024.MDB";
    KELMAR::AddToCurrentMaster(20, ImText1[87].text());
    HidePickLists();
    ReopenPickList(87);
    return true;
}
