/*
 * Describes one card as data and builds its screen from that data. spec() fills a CardSpec with
 * box indexes, captions and triggers, and the constructor hands it to the base class, whose shared
 * behaviour reads it through spec_. The constructor then runs the build steps in a fixed order:
 * frame, menus, boxes, buttons, tables, layout. The tables decide which pick list a box opens,
 * where Enter goes next and which boxes feed a master list. Box numbers are the link between all
 * these parts, so an index changed here has to change in the layout and limit tables too.
 */
#include "cases/ui/SO_T03_1.h"

#include "core/base/context.h"
#include "platform/forms/form_registry.h"

namespace {

// Runs during static initialisation, before any card is asked for by name. The string has to stay
// equal to the formName set in spec().
forms::FormRegistration<SO_T03_1> registrationT03("SO_T03_1");

}  // namespace

namespace t03_card {

// Numbers are indexes into ImText1 or ImNumber1, two separate arrays: text box 63 is the address,
// while number box 63 is the year of the first road price. Check which array the shared code uses
// before changing a value.
cases::CardSpec spec() {
    cases::CardSpec s;
    s.kind = 3;
    s.formName = "SO_T03_1";
    s.caption = "【ゴルフ場用地】　取引事例カード";
    s.supplementName = nullptr;
    s.sheetName = "Qv_SO_T01_SAR";
    s.caseNameList = 1003;
    // The captions follow the order in which buildLayout fills SSPanel2[0] to SSPanel2[3].
    s.sectionCaptions = {"概　要", "状　態", "ゴルフ場の歴史", "土地価格"};
    // Red sits in the low byte of a colour, as kT03Red = 0x0000FF shows, so this value is a dark
    // blue.
    s.chosenSectionColor = 0xC00000;
    s.prefectureBox = 60;
    s.municipalityBox = 61;
    s.municipalityNameBox = 96;
    s.appraiserBox = 64;
    s.starBox = 1;
    s.latitudeBox = 58;
    s.longitudeBox = 59;
    s.addressBox = 63;
    s.residenceBox = 99;
    s.lotNumberBox = 97;
    s.lotTypeBox = 65;
    s.coverageEffectiveBox = 37;
    // Each width belongs to one row of three text boxes in the range 82 to 90. Choosing 中間画地 in
    // text box 54 clears the widths and the whole text range together.
    s.otherRoadWidths = {44, 45, 46};
    s.otherRoadFirstText = 82;
    s.otherRoadLastText = 90;
    s.viewingFirstText = 91;
    s.viewingLastText = 95;
    s.viewingFirstNumber = 53;
    s.viewingLastNumber = 57;
    s.viewingAppraiserText = 91;
    s.viewingEraText = 92;
    s.viewingAppraiserCode = 57;
    // A double-click on one of these boxes writes the era of the current day into it.
    s.eraBoxes = {8, 102, 103, 104, 105, 106};
    // Source of the ①複写 button. CopySoroKakaku copies these three boxes into landLevel: text 102
    // to text 106, number 63 to 71, number 64 to 74, with the month in 72 set to 1.
    s.roadPriceEra = 102;
    s.roadPriceYear = 63;
    s.roadPrice = 64;
    s.landLevel = {106, 71, 72, 74, 3};
    // Stays without boxes because this card has no leasehold price. wireCommonButtons and
    // CopySoroKakaku test its era for >= 0, and a box index here would bring the leasehold buttons
    // and notices into being.
    s.leaseLevel = {};
    // Maps a changed box to the time-adjustment sections to work out again. The transaction date
    // (2, 3, 4) and its monthly rate (36) drive section 1; the price-level year, month and rate
    // (71, 72, 76) drive section 3.
    s.numberTimeSections = {{2, {1}}, {3, {1}}, {4, {1}}, {36, {1}}, {71, {3}}, {72, {3}}, {76, {3}}};
    s.textTimeSections = {{8, {1}}, {106, {3}}};
    // The position in this list is the index of the route button, so the order must match the rows
    // where buildLayout places CmdGMap[0] to CmdGMap[3]. The last string is appended to the place
    // name in the destination.
    s.routes = {{23, "最寄り駅を入力してください。", "駅"},
                {27, "最寄りバス停を入力してください。", "停"},
                {28, "幹線道路を入力してください。", ""},
                {32, "その他を入力してください。", ""}};
    s.dashActsInBatch = true;
    s.releaseMarksSearched = false;
    s.environmentFile = "KankyoT03.ini";
    // These are the text boxes of the 環境条件 group in buildLayout; number box 20 is the group's 規模.
    s.environmentTexts = {35, 36, 37, 40, 41, 42, 43, 44, 45};
    s.environmentNumber = 20;
    return s;
}

}  // namespace t03_card

// The build steps run here and not in the base constructor, because a virtual call made there
// would not yet reach this class.
SO_T03_1::SO_T03_1() : TransactionCardScreen(t03_card::spec()) {
    buildFrame();
    // This card's menus: the restores of the appraisal file and the ministry's unified format in
    // the file menu, no archive or old-format restores.
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_国土交通省統一フォーマット読込", "国土交通省統一フォーマット読込").enabled = false;
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_新規作成", "", "ID_開く", "", "ID_一覧表示", "ID_一覧非表示", "", "ID_保存", "",
                                      "ID_鑑定FD復元", "ID_国土交通省統一フォーマット読込", "", "ID_カード印刷", "", "ID_戻る"});
    tb.addMenu("ID_データ", "データ(&D)", {"ID_データ授受ウイザード", "ID_相続税FD復元", "ID_MerovinZip読込"});
    buildCardBoxes(cardBoxes());
    // Has to come before buildTables, which replaces the click handler that wireCommonButtons puts
    // on Command1[0]. In the other order the shared handler would win and the batch check would be
    // lost.
    buildButtons();
    buildTables();
    buildCardLayout();
    layoutFrame();
}

SO_T03_1::~SO_T03_1() = default;

void SO_T03_1::buildTables() {
    using cases::picks::code;
    using cases::picks::master;
    using cases::PickSource;
    using cases::PickWrite;
    // Boxes that open a pick list, and what a pick writes.
    pickRules_ = {
        master(0, 59), master(24, 59), master(29, 59), master(55, 59), master(1, 97), master(3, 136), master(7, 51),
        master(8, 2), master(92, 2), master(102, 2), master(103, 2), master(104, 2), master(105, 2), master(106, 2),
        master(9, 98), master(10, 99), master(11, 54), master(12, 55), master(15, 4), code(16, "CODE_010.MDB", 4, 8),
        master(17, 6), master(18, 7), master(22, 9), master(23, 10), master(25, 56), master(26, 57), master(27, 11),
        master(28, 34), master(30, 100), master(31, 101), master(38, 102), master(39, 103), master(35, 4),
        master(36, 4), master(37, 4), master(40, 121), master(41, 61), master(42, 62), master(46, 81), master(47, 90),
        master(48, 91), master(49, 4), master(53, 64), master(54, 26), master(63, 3),
        {64, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
        code(65, "CODE_052.MDB", 3, 10), code(67, "CODE_007.MDB", 4, 4), code(71, "CODE_007.MDB", 4, 4),
        code(72, "CODE_007.MDB", 4, 4), code(68, "CODE_009.MDB", 3, 12), code(69, "CODE_064.MDB", 3, 2),
        code(70, "CODE_015.MDB", 3, 12), code(73, "CODE_107.MDB", 5, 16), code(76, "CODE_107.MDB", 5, 16),
        code(79, "CODE_107.MDB", 5, 16), code(75, "CODE_020.MDB", 3, 4), code(78, "CODE_020.MDB", 3, 4),
        code(81, "CODE_020.MDB", 3, 4), code(82, "CODE_007.MDB", 4, 4), code(85, "CODE_007.MDB", 4, 4),
        code(88, "CODE_007.MDB", 4, 4), code(83, "CODE_008.MDB", 3, 6), code(86, "CODE_008.MDB", 3, 6),
        code(89, "CODE_008.MDB", 3, 6), code(84, "CODE_010.MDB", 4, 8), code(87, "CODE_010.MDB", 4, 8),
        code(90, "CODE_010.MDB", 4, 8),
        {91, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
    };

    // Enter where it does not go to the next box of the same array; through the three road
    // prices, the day of the price year and the monthly rate after the time adjustment (worked out
    // of it); from the end of the price level on to the 事例番号 and the top of the card again.
    const struct {
        // 'T' is a text box and 'N' a number box, from the first pair to the second. Boxes without
        // a row simply go on to the next index. Example: T102 goes to N63, N63 has no row and goes
        // to N64, and N64 leads to T103, which is the next road-price line.
        char fa;
        int f;
        char ta;
        int t;
    } order[] = {
        {'T', 0, 'T', 28},   {'T', 1, 'T', 9},    {'T', 2, 'T', 99},   {'T', 6, 'T', 65},   {'T', 8, 'N', 2},
        {'T', 10, 'T', 30},  {'T', 14, 'T', 102}, {'T', 23, 'T', 70},  {'T', 27, 'T', 72},  {'T', 28, 'N', 18},
        {'T', 29, 'T', 32},  {'T', 31, 'T', 38},  {'T', 32, 'N', 35},  {'T', 37, 'T', 40},  {'T', 39, 'T', 59},
        {'T', 42, 'N', 20},  {'T', 47, 'N', 21},  {'T', 48, 'T', 73},  {'T', 49, 'N', 24},  {'T', 52, 'N', 26},
        {'T', 54, 'T', 82},  {'T', 55, 'T', 33},  {'T', 63, 'T', 97},  {'T', 64, 'T', 63},  {'T', 66, 'T', 7},
        {'T', 67, 'N', 13},  {'T', 69, 'T', 15},  {'T', 71, 'N', 17},  {'T', 72, 'N', 0},   {'T', 74, 'N', 38},
        {'T', 75, 'N', 39},  {'T', 77, 'N', 40},  {'T', 78, 'N', 41},  {'T', 80, 'N', 42},  {'T', 81, 'N', 43},
        {'T', 82, 'N', 44},  {'T', 85, 'N', 45},  {'T', 88, 'N', 46},  {'T', 90, 'T', 56},  {'T', 92, 'N', 53},
        {'T', 94, 'N', 56},  {'T', 98, 'T', 2},   {'T', 100, 'N', 58}, {'T', 102, 'N', 63}, {'T', 103, 'N', 65},
        {'T', 104, 'N', 67}, {'T', 105, 'N', 69}, {'T', 106, 'N', 71}, {'N', 0, 'T', 0},    {'N', 1, 'N', 8},
        {'N', 4, 'N', 10},   {'N', 6, 'N', 7},    {'N', 7, 'N', 1},    {'N', 9, 'N', 11},   {'N', 10, 'N', 28},
        {'N', 11, 'T', 11},  {'N', 12, 'T', 12},  {'N', 13, 'T', 68},  {'N', 17, 'T', 24},  {'N', 18, 'T', 29},
        {'N', 20, 'T', 43},  {'N', 21, 'N', 37},  {'N', 23, 'T', 48},  {'N', 24, 'T', 50},  {'N', 27, 'T', 53},
        {'N', 28, 'T', 105}, {'N', 30, 'N', 36},  {'N', 31, 'N', 36},  {'N', 34, 'N', 34},  {'N', 35, 'T', 55},  {'N', 36, 'N', 32},
        {'N', 37, 'N', 22},  {'N', 38, 'T', 75},  {'N', 39, 'T', 76},  {'N', 40, 'T', 78},  {'N', 41, 'T', 79},
        {'N', 42, 'T', 81},  {'N', 43, 'T', 49},  {'N', 44, 'T', 83},  {'N', 45, 'T', 86},  {'N', 46, 'T', 89},
        {'N', 55, 'T', 93},  {'N', 56, 'T', 95},  {'N', 59, 'T', 101}, {'T', 101, 'N', 62}, {'N', 62, 'T', 3},   {'N', 61, 'T', 64},  {'N', 64, 'T', 103},
        {'N', 66, 'T', 104}, {'N', 68, 'T', 67},  {'N', 70, 'N', 6},   {'N', 77, 'K', 1}, 
    };
    // The source box is the key, so if a source were listed twice the later row would replace the
    // earlier one.
    for (const auto& o : order) enterOrder_[{o.fa, o.f}] = {o.ta, o.t};

    // Enter steps that do more than move on; the course's history is entered for raw land of the
    // cost approach.
    enterSteps_ = {
        {{'T', 11}, kRecalc, {'N', 12}},
        {{'T', 21}, 1, {'T', 22}},
        {{'T', 58}, 2, {'T', 1}, true, 3, {'N', 31}},
        {{'T', 62}, 3, {'N', 31}},
    };

    // Double-click adds the typed text to the box's master list.
    registerLists_ = {{1, 97},  {7, 51},   {9, 98},   {10, 99},  {17, 6},   {22, 9},   {23, 10},
                      {25, 56}, {26, 57},  {27, 11},  {28, 34},  {30, 100}, {31, 101}, {38, 102},
                      {39, 103}, {40, 121}, {41, 61}, {42, 62},  {63, 3}};

    // The button index is passed on unchanged as the position in spec_.routes.
    CmdGMap.onClick([this](int i) { OpenRoutePage(i); });
    // The address cut is the user's own: a tool driving the card never asks it.
    Command1[0].onClick = [this] {
        if (core::session().BatchRunning == 1) return;
        // -1 makes ShozaiBunkatu ask how much to cut; modes 1 and 2 cut without a question.
        ShozaiBunkatu(-1);
    };
}
