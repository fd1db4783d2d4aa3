// SO_K01_1, the published land-price card of residential and commercial land: its boxes, tables
// (pick lists, Enter moves, registration lists) and its two pages.
#include "cases/published_ui/published_cards.h"
#include "maps/map_windows.h"
#include "platform/forms/form_registry.h"

namespace {

forms::FormRegistration<SO_K01_1> registrationOfSO_K01_1("SO_K01_1");

using cases::published::Box;

cases::published::CardFacts k01Facts() {
    cases::published::CardFacts s;
    s.kind = 1;
    s.formName = "SO_K01_1";
    s.caption = "【一般】　公示地･基準地カード（住宅地･商業地）";
    s.sectionCaptions = {"  .  公示地等の状況等", "  .公示地等の画地条件等／補正の内訳"};
    s.sectionColour = forms::rgb(128, 0, 128);
    s.caseNameList = 3001;
    s.environmentFile = "KankyoK01.ini";
    s.environmentTexts = {0, 1, 12, 35, 36, 37, 38, 40, 41, 42};
    s.latitudeBox = 41;
    s.longitudeBox = 42;
    s.addressBox = 60;
    s.residenceBox = 61;
    s.cityBox = 43;
    s.cityNameBox = 63;
    s.cityOwner = 143;
    s.dispChecksPosition = true;
    s.facilities = {{0, "駅", 23, 17, 24, 22}, {1, "圏域の中心", 28, 18, 29, -1}, {2, "公共施設", 59, 38, -1, -1},
                    {3, "商業施設", 30, 19, 31, -1}, {4, "その他", 32, 35, 21, -1}};
    s.routes = {{0, 23, "最寄り駅を入力してください。", "駅"},
                {1, 59, "最寄り公共施設を入力してください。", ""},
                {2, 30, "最寄り商業施設を入力してください。", ""},
                {3, 32, "その他を入力してください。", ""}};
    return s;
}

constexpr forms::Color kK01Grey = forms::rgb(192, 192, 192);

}  // namespace

SO_K01_1::SO_K01_1() : CardScreen(k01Facts()) {
    using forms::caption;
    using forms::stretch;
    buildFrame();

    // --- boxes ---
    for (int i : {0, 1, 12, 19, 20, 28, 30, 32, 33, 34, 40, 50, 51, 52, 56, 57}) addText(i, 30);
    for (int i : {22, 23, 59}) addText(i, 20);
    for (int i : {15, 18, 21, 24, 29, 31, 35, 36, 38}) addText(i, 4);
    for (int i : {16, 37, 41, 42, 46, 48}) addText(i, 10);
    addText(47, 6);
    addNumber(13, "##0.0", -999.9, 999.9);
    for (int i : {17, 18, 19, 35}) addNumber(i, "####0.0", -99999.9, 99999.9);
    addNumber(20, "#######0.00", -99999999.99, 99999999.99);
    addNumber(21, "###", -999, 999);
    addNumber(22, "####", -9999, 9999);
    addNumber(23, "####", -9999, 9999);
    addNumber(38, "#####", -99999, 99999);
    addCorrectionBoxes(58, 36, 37);
    addSiteBoxes();
    ImText1[59].setBackColor(kK01Grey);
    ImNumber1[38].setBackColor(kK01Grey);

    // --- tables ---
    masterList(15, 4);
    pickLists_.push_back({16, 0, "CODE_010.MDB", true, 4, 8, forms::rgb(0, 128, 128), true});
    masterList(18, 7);
    for (int i : {21, 24, 29, 31}) masterList(i, 59);
    masterList(22, 9, true);
    masterList(23, 10, true);
    masterList(28, 58, true);
    masterList(30, 78, true);
    for (int i : {35, 36, 37}) masterList(i, 4);
    masterList(38, 4, true);
    masterList(40, 121, true);
    masterList(41, 61, true);
    masterList(42, 62, true);
    masterList(46, 81);
    masterList(47, 90);
    masterList(48, 91);
    pickLists_.push_back({59, 0, "MST_024.MDB", false, 6, 20, forms::rgb(0, 0, 128), false});
    learnLists_[59] = -24;
    // Enter where it does not go to the next box of the same array.
    const struct {
        char fa;
        int f;
        char ta;
        int t;
    } moves[] = {
        {'T', 0, 'T', 46},  {'T', 1, 'T', 0},   {'T', 12, 'T', 1},  {'T', 16, 'T', 18}, {'T', 20, 'T', 22},
        {'T', 21, 'T', 33}, {'T', 23, 'N', 17}, {'T', 24, 'T', 28}, {'T', 28, 'N', 18}, {'T', 29, 'T', 59},
        {'T', 30, 'N', 19}, {'T', 32, 'N', 35}, {'T', 38, 'T', 40}, {'T', 42, 'N', 20}, {'T', 47, 'N', 21},
        {'T', 48, 'T', 50}, {'T', 54, 'T', 56}, {'T', 57, 'N', 32}, {'T', 59, 'N', 38}, {'N', 13, 'T', 15},
        {'N', 17, 'T', 24}, {'N', 18, 'T', 29}, {'N', 19, 'T', 31}, {'N', 20, 'T', 12}, {'N', 23, 'T', 48},
        {'N', 27, 'T', 53}, {'N', 35, 'T', 21}, {'N', 38, 'T', 30},
    };
    for (const auto& m : moves) link({m.fa, m.f}, {m.ta, m.t});
    link({'T', 52}, {'N', 25}, 1);
    // The city-centre unit's pick goes on to the commercial centre (Enter goes to the public facility).
    pickMoves_[29] = {{'T', 30}, -1, false};

    // --- buttons ---
    for (int i = 0; i < 5; ++i) {
        cmdPointMap.add(i).setCaption("最寄検索");
        cmdPointMap[i].setEnabled(frmPointMap1::Available());
    }
    cmdPointMap.onClick([this](int i) { NearestFacility(i); });
    for (int i = 0; i < 4; ++i) {
        CmdGMap.add(i).setCaption("ルート");
        CmdGMap[i].setToolTip("ルート検索");
    }
    CmdGMap.onClick([this](int i) { OpenRoute(i); });

    // --- layout ---
    layoutHeader();
    for (int i = 0; i < 7; ++i) FrameGroup.add(i);
    static const char* const groups[] = {"街路条件", "接近条件", "環境条件", "行政的条件", "画地条件", "補正の内訳", "マップ情報"};
    for (int i = 0; i < 7; ++i) FrameGroup[i].setCaption(groups[i]);
    LabelNote.add(0).setCaption("※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。");
    LabelNote[0].setForeColor(forms::rgb(255, 0, 0));
    auto label = [](const char* t) { return caption(t, 1900); };

    forms::Control* street = &FrameGroup[0];
    row({label("道路幅員"), &ImNumber1[13], "ｍ", stretch()}, street);
    row({label("舗装の有無"), &ImText1[15], stretch()}, street);
    row({label("道路の種別"), &ImText1[16], stretch()}, street);
    row({label("道路の系統"), &ImText1[18], stretch()}, street);
    row({label("そ　の　他"), &ImText1[19], stretch()}, street);
    row({label(""), &ImText1[20], stretch()}, street);

    forms::Control* access = &FrameGroup[1];
    row({label("最寄り駅への距離"), &ImText1[22], "線", &ImText1[23], "駅", &ImNumber1[17], &ImText1[24], &CmdGMap[0],
         &cmdPointMap[0], stretch()},
        access);
    row({label("都心への距離"), &ImText1[28], &ImNumber1[18], &ImText1[29], &cmdPointMap[1], stretch()}, access);
    row({label("最寄り公共施設"), &ImText1[59], &ImNumber1[38], "ｍ", &CmdGMap[1], &cmdPointMap[2], stretch()}, access);
    row({label("商業中心への距離"), &ImText1[30], &ImNumber1[19], &ImText1[31], &CmdGMap[2], &cmdPointMap[3], stretch()},
        access);
    row({label("そ　の　他"), &ImText1[32], &ImNumber1[35], &ImText1[21], &CmdGMap[3], &cmdPointMap[4], stretch()}, access);
    row({label(""), &ImText1[33], stretch()}, access);
    row({label(""), &ImText1[34], stretch()}, access);

    forms::Control* env = &FrameGroup[2];
    row({label("供給処理施設"), "上水道", &ImText1[35], "下水道", &ImText1[36], "都市ガス", &ImText1[37], stretch()}, env);
    row({label("公害嫌悪施設"), &ImText1[38], stretch()}, env);
    row({label("区画整理事業等"), &ImText1[40], stretch()}, env);
    row({label("地　勢　・　地　盤"), "（", &ImText1[41], "）　（", &ImText1[42], "）", stretch()}, env);
    row({label("規　　模"), &ImNumber1[20], "㎡", stretch()}, env);
    row({label("そ　の　他"), &ImText1[12], stretch()}, env);
    row({label(""), &ImText1[1], stretch()}, env);
    row({label(""), &ImText1[0], stretch()}, env);
    row({label(""), &CSCmd_T01_2[2], &CSCmd_T01_2[3], stretch()}, env);

    forms::Control* admin = &FrameGroup[3];
    row({label("区　　域"), &ImText1[46], "用途地域", &ImText1[47], stretch()}, admin);
    row({label("建　蔽　率"), &ImNumber1[21], "％", stretch()}, admin);
    row({label("容　積　率"), "法定", &ImNumber1[22], "％　実効", &ImNumber1[23], "％", stretch()}, admin);
    row({label("防 火 規 制"), &ImText1[48], stretch()}, admin);
    row({label("そ　の　他"), &ImText1[50], stretch()}, admin);
    row({label(""), &ImText1[51], stretch()}, admin);
    row({label(""), &ImText1[52], stretch()}, admin);

    forms::Control* page1 = &SSPanelBody[0];
    row({&FrameGroup[0], &FrameGroup[2], stretch()}, page1);
    row({&FrameGroup[1], &FrameGroup[3], stretch()}, page1);
    row({&LabelNote[0], stretch()}, page1);

    forms::Control* site = &FrameGroup[4];
    row({label("規　　模"), &ImNumber1[25], "㎡", stretch()}, site);
    row({label("間　　口"), &ImNumber1[26], "ｍ　奥　行", &ImNumber1[27], "ｍ", stretch()}, site);
    row({label("形　　状"), &ImText1[53], "接面道路", &ImText1[54], stretch()}, site);
    row({label("そ　の　他"), &ImText1[56], stretch()}, site);
    row({label(""), &ImText1[57], stretch()}, site);
    layoutCorrections(&FrameGroup[5], 58, 36, 37);
    addPositionFrame(&FrameGroup[6], 60, 61, 62, 63, 40);
    ImNumber1[43].setBackColor(forms::rgb(255, 255, 192));

    forms::Control* page2 = &SSPanelBody[1];
    row({&FrameGroup[4], &FrameGroup[6], stretch()}, page2);
    row({&FrameGroup[5], stretch()}, page2);
    layoutFrame();
}

SO_K01_1::~SO_K01_1() = default;
