/*
 * Sets up the large-factory card mostly as tables handed to TransactionCardScreen, with little
 * behaviour of its own. spec() goes to the base constructor and names boxes by index; the
 * constructor body then creates boxes and buttons before it fills the tables and lays out the
 * card. buildTables ties box indexes to pick lists, Enter targets and route buttons, and afterPick
 * adds a page switch to one pick. The layout uses the same indexes, so renumbering a box means
 * changing both.
 */
#include "cases/ui/SO_T02_1.h"

#include "platform/forms/form_registry.h"

namespace {

forms::FormRegistration<SO_T02_1> registrationT02("SO_T02_1");

}  // namespace

namespace t02_card {

// The numbers index either ImText1 or ImNumber1, and the same number exists in both. prefectureBox
// 71 is ImNumber1[71], the 県ｺｰﾄﾞ, while ImText1[71] is the 近接区分; municipalityNameBox 101 is a text
// box. Check the array in buildLayout before changing one.
cases::CardSpec spec() {
    cases::CardSpec s;
    s.kind = 2;
    s.formName = "SO_T02_1";
    s.caption = "【大規模工業用地】　取引事例カード";
    s.supplementName = "SO_T02_2";
    s.sheetName = "Qv_SO_T01_SAR";
    s.caseNameList = 1002;
    s.chosenSectionColor = 0xC000;
    s.prefectureBox = 71;
    s.municipalityBox = 72;
    s.municipalityNameBox = 101;
    s.appraiserBox = 61;
    s.starBox = 45;
    s.latitudeBox = 69;
    s.longitudeBox = 70;
    s.addressBox = 37;
    s.residenceBox = 104;
    s.lotNumberBox = 102;
    s.lotTypeBox = 64;
    s.coverageEffectiveBox = 48;
    // Three other roads, one width in ImNumber1 each; the text range 87 to 95 holds three boxes
    // per road, so 55 goes with 87 to 89, 56 with 90 to 92 and 57 with 93 to 95.
    s.otherRoadWidths = {55, 56, 57};
    s.otherRoadFirstText = 87;
    s.otherRoadLastText = 95;
    s.viewingFirstText = 96;
    s.viewingLastText = 100;
    s.viewingFirstNumber = 64;
    s.viewingLastNumber = 68;
    s.viewingAppraiserText = 96;
    s.viewingEraText = 97;
    s.viewingAppraiserCode = 68;
    s.eraBoxes = {8, 107, 108, 109, 110, 111, 112};
    s.roadPriceEra = 107;
    s.roadPriceYear = 75;
    s.roadPrice = 76;
    // Era text box, then year, month and road price number boxes of the 価格水準 block. The closing 3
    // and 4 are the numbers that the two tables below list against boxes of the same block.
    s.landLevel = {111, 83, 84, 86, 3};
    s.leaseLevel = {112, 92, 93, 95, 4};
    // Box index, then the time adjustments that depend on it. The transaction date (2, 3, 4) feeds
    // both 1 and 2, land and leasehold, while the monthly rate in box 24 feeds only 1 and that in
    // box 44 only 2.
    s.numberTimeSections = {{2, {1, 2}}, {3, {1, 2}}, {4, {1, 2}}, {24, {1}},  {44, {2}},  {83, {3}},
                            {84, {3}},    {88, {3}},    {92, {4}},    {93, {4}}, {97, {4}}};
    s.textTimeSections = {{8, {1, 2}}, {111, {3}}, {112, {4}}};
    // The order counts: the click handlers in buildTables pass 0 for the station, 1 for the bus
    // stop and 2 upward for the CmdGMap buttons.
    s.routes = {{23, "最寄り駅を入力してください。", "駅"},
                {76, "最寄りバス停を入力してください。", "停"},
                {30, "高速道路ICを入力してください。", ""},
                {32, "幹線道路を入力してください。", ""},
                {39, "その他を入力してください。", ""}};
    s.releaseMarksSearched = false;
    s.environmentFile = "KankyoT02.ini";
    // These twelve text boxes and the number box below are the ones buildLayout puts in the 環境条件
    // group; keep both places in step.
    s.environmentTexts = {35, 36, 43, 44, 45, 49, 52, 55, 58, 59, 60, 63};
    s.environmentNumber = 43;
    return s;
}

}  // namespace t02_card

SO_T02_1::SO_T02_1() : TransactionCardScreen(t02_card::spec()) {
    buildFrame();
    // This card's menus: the file restore in the file menu, the restore from the appraisal format
    // named after its format, the viewing information first among the tools.
    auto& tb = SSActiveToolBars1;
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_新規作成", "", "ID_開く", "", "ID_保存", "", "ID_一覧表示", "ID_一覧非表示", "",
                                      "ID_相続税FD復元", "", "ID_カード印刷", "", "ID_戻る"});
    tb.setToolCaption("ID_鑑定FD復元", "Brontalファイル復元");
    tb.addMenu("ID_ツール", "ツール(&T)", {"ID_閲覧情報取込", "", "ID_管理・事例番号置換", "ID_データ授受ウイザード"});
    // Boxes and buttons come before the layout, whose rows take the addresses of individual array
    // elements.
    buildCardBoxes(cardBoxes());
    buildButtons();
    buildTables();
    buildCardLayout();
    layoutFrame();
}

SO_T02_1::~SO_T02_1() = default;

// A pick rule starts with an ImText1 index; for master() the second number is the master list. One
// list can serve many boxes: list 2 serves the era boxes 8, 97 and 107 to 112. Each pair in
// registerLists_ repeats the master() pair of the same box, as with 0 and 94, so change both
// together; otherwise typed text is added to a list the box does not open.
void SO_T02_1::buildTables() {
    using cases::picks::code;
    using cases::picks::master;
    using cases::PickSource;
    using cases::PickWrite;
    // Boxes that open a pick list, and what a pick writes.
    pickRules_ = {
        master(0, 94), master(3, 136), master(5, 85), master(7, 51), master(8, 2), master(97, 2), master(107, 2),
        master(108, 2), master(109, 2), master(110, 2), master(111, 2), master(112, 2), master(9, 52), master(10, 53),
        master(11, 54), master(12, 55), master(15, 4), code(16, "CODE_010.MDB", 4, 8), master(17, 6), master(18, 7),
        master(22, 9), master(23, 10), master(69, 9), master(70, 10), master(24, 59), master(25, 59), master(27, 59),
        master(29, 59), master(31, 59), master(40, 59), master(41, 59), master(42, 59), master(73, 59), master(26, 79),
        master(28, 58), master(30, 34), master(32, 80), master(36, 95), master(37, 3), master(38, 35), master(43, 36),
        master(44, 37), master(45, 38), master(46, 81), master(47, 90), master(48, 91), master(49, 4), master(52, 39),
        master(53, 64), master(54, 26), master(55, 41), master(58, 40), master(59, 42),
        {61, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
        code(64, "CODE_052.MDB", 3, 10), code(66, "CODE_007.MDB", 4, 4), code(72, "CODE_007.MDB", 4, 4),
        code(77, "CODE_007.MDB", 4, 4), code(67, "CODE_009.MDB", 3, 12), code(68, "CODE_064.MDB", 3, 2),
        code(71, "CODE_015.MDB", 3, 12), master(74, 56), master(75, 57), master(76, 11),
        code(78, "CODE_107.MDB", 5, 16), code(81, "CODE_107.MDB", 5, 16), code(84, "CODE_107.MDB", 5, 16),
        code(80, "CODE_020.MDB", 3, 4), code(83, "CODE_020.MDB", 3, 4), code(86, "CODE_020.MDB", 3, 4),
        code(87, "CODE_007.MDB", 4, 4), code(90, "CODE_007.MDB", 4, 4), code(93, "CODE_007.MDB", 4, 4),
        code(88, "CODE_008.MDB", 3, 6), code(91, "CODE_008.MDB", 3, 6), code(94, "CODE_008.MDB", 3, 6),
        code(89, "CODE_010.MDB", 4, 8), code(92, "CODE_010.MDB", 4, 8), code(95, "CODE_010.MDB", 4, 8),
        {96, PickSource::CaseMaster, 0, "MST_004_%02d.MDB", 0, 20, PickWrite::Bytes},
    };

    // Enter where it does not go to the next box of the same array; through the three road
    // prices, the second station block, the day of each price year and the monthly rates, the time
    // adjustments being worked out from them; from the end of the two price chains on to the
    // 事例番号 and the top of the card again.
    const struct {
        // From-array and index, then to-array and index; 'T' is ImText1 and 'N' is ImNumber1.
        // Boxes without a row run on by index: {'T', 8, 'N', 2} goes from the era to the year,
        // Enter then passes 3 and 4, and {'N', 4, 'N', 10} leaves the date for the 規模.
        char fa;
        int f;
        char ta;
        int t;
    } order[] = {
        {'T', 0, 'N', 20},   {'T', 1, 'T', 22},   {'T', 2, 'T', 104},  {'T', 4, 'T', 6},    {'T', 5, 'N', 0},
        {'T', 6, 'T', 64},   {'T', 8, 'N', 2},    {'T', 10, 'N', 11},  {'T', 14, 'T', 107}, {'T', 18, 'T', 0},
        {'T', 21, 'T', 1},   {'T', 23, 'T', 71},  {'T', 24, 'T', 74},  {'T', 26, 'N', 1},   {'T', 27, 'T', 30},
        {'T', 28, 'N', 18},  {'T', 29, 'T', 5},   {'T', 30, 'N', 19},  {'T', 32, 'N', 15},  {'T', 34, 'T', 69},
        {'T', 35, 'T', 46},  {'T', 36, 'N', 43},  {'T', 37, 'T', 102}, {'T', 38, 'N', 42},  {'T', 39, 'N', 35},
        {'T', 40, 'T', 38},  {'T', 41, 'T', 39},  {'T', 42, 'T', 33},  {'T', 45, 'T', 49},  {'T', 47, 'N', 21},
        {'T', 48, 'T', 78},  {'T', 49, 'T', 52},  {'T', 51, 'N', 26},  {'T', 52, 'T', 55},  {'T', 54, 'T', 87},
        {'T', 55, 'T', 58},  {'T', 59, 'T', 36},  {'T', 60, 'T', 63},  {'T', 61, 'T', 37},  {'T', 63, 'T', 35},
        {'T', 65, 'T', 7},   {'T', 66, 'N', 13},  {'T', 68, 'N', 14},  {'T', 72, 'N', 17},  {'T', 77, 'N', 47},
        {'T', 79, 'N', 49},  {'T', 80, 'N', 50},  {'T', 82, 'N', 51},  {'T', 83, 'N', 52},  {'T', 85, 'N', 53},
        {'T', 86, 'N', 54},  {'T', 87, 'N', 55},  {'T', 90, 'N', 56},  {'T', 93, 'N', 57},  {'T', 95, 'T', 56},
        {'T', 97, 'N', 64},  {'T', 99, 'N', 67},  {'T', 103, 'T', 2},  {'T', 105, 'N', 69}, {'T', 107, 'N', 75},
        {'T', 108, 'N', 77}, {'T', 109, 'N', 79}, {'T', 110, 'N', 81}, {'T', 111, 'N', 83}, {'T', 112, 'N', 92},
        {'N', 0, 'T', 25},   {'N', 1, 'T', 27},   {'N', 4, 'N', 10},   {'N', 5, 'T', 9},    {'N', 7, 'N', 45},
        {'N', 9, 'N', 74},   {'N', 10, 'N', 28},  {'N', 11, 'T', 11},  {'N', 12, 'T', 12},  {'N', 13, 'T', 67},
        {'N', 14, 'N', 16},  {'N', 15, 'T', 40},  {'N', 16, 'T', 15},  {'N', 17, 'T', 24},  {'N', 18, 'T', 29},
        {'N', 19, 'T', 31},  {'N', 20, 'T', 19},  {'N', 21, 'N', 48},  {'N', 23, 'T', 48},  {'N', 24, 'N', 31},
        {'N', 27, 'T', 53},  {'N', 28, 'T', 110}, {'N', 30, 'N', 24},  {'N', 35, 'T', 42},  {'N', 36, 'N', 36},
        {'N', 37, 'N', 37},  {'N', 38, 'N', 37},  {'N', 39, 'N', 38},  {'N', 40, 'N', 44},  {'N', 41, 'N', 40},
        {'N', 42, 'T', 41},  {'N', 43, 'T', 60},  {'N', 44, 'N', 39},  {'N', 45, 'N', 8},   {'N', 46, 'T', 73},
        {'N', 48, 'N', 22},  {'N', 49, 'T', 80},  {'N', 50, 'T', 81},  {'N', 51, 'T', 83},  {'N', 52, 'T', 84},
        {'N', 53, 'T', 86},  {'N', 54, 'T', 50},  {'N', 55, 'T', 88},  {'N', 56, 'T', 91},  {'N', 57, 'T', 94},
        {'T', 70, 'N', 46},  {'T', 73, 'T', 43},  {'N', 66, 'T', 98},  {'N', 67, 'T', 100}, {'N', 70, 'T', 106}, {'T', 106, 'N', 73}, {'N', 73, 'T', 3},   {'N', 72, 'T', 61},  {'N', 74, 'T', 9},
        {'N', 76, 'T', 108},  {'N', 78, 'T', 109}, {'N', 80, 'T', 66},  {'N', 82, 'N', 6}, 
    };
    // Keyed by the box being left, so a second row for the same box would replace the first. The
    // boxes listed in enterSteps_ below have no row here.
    for (const auto& o : order) enterOrder_[{o.fa, o.f}] = {o.ta, o.t};

    // Enter steps that do more than move on.
    enterSteps_ = {
        {{'T', 11}, kRecalc, {'N', 12}},
        {{'N', 47}, 1, {'T', 28}},
        {{'T', 57}, 2, {'N', 24}, true, 3, {'N', 44}},
        {{'N', 89}, 0, {'N', 44}, true, 0, {'K', 1}},
        {{'N', 98}, 0, {'K', 1}, true, 0, {'N', 24}},
    };

    // Double-click adds the typed text to the box's master list.
    registerLists_ = {{0, 94},  {5, 85},  {7, 51},  {17, 6},  {22, 9},  {23, 10}, {26, 79},
                      {28, 58}, {30, 34}, {32, 80}, {36, 95}, {37, 3},  {38, 35}, {43, 36},
                      {44, 37}, {45, 38}, {52, 39}, {55, 41}, {58, 40}, {59, 42}};

    Cmd_Eki.onClick = [this] { OpenRoutePage(0); };
    Cmd_Bus.onClick = [this] { OpenRoutePage(1); };
    // Entries 0 and 1 belong to the two single buttons above, hence the offset: button 0 opens
    // entry 2.
    CmdGMap.onClick([this](int i) { OpenRoutePage(2 + i); });
}

void SO_T02_1::afterPick(int box, const std::string& item) {
    // The quay's unit keeps the 状態 section in view before Enter moves on.
    if (box == 27) MenuButton_Click(1);
    // Runs for box 27 as well; the page switch is added to the shared handling and does not
    // replace it.
    TransactionCardScreen::afterPick(box, item);
}
