// SO_K02_1 (工業地), SO_K03_1 (大規模工場用地) and SO_K04_1 (ゴルフ場用地): the published land-price
// card with the factor items of their kinds; and how the menu and the pages open any of the four.
#include "cases/published_ui/published_cards.h"

#include "cases/case_state.h"
#include "cases/store_cards.h"
#include "core/base/context.h"
#include "maps/map_windows.h"
#include "masters/commands.h"
#include "platform/forms/form_registry.h"
#include "platform/text/whole_number.h"

namespace {

// These namespace-scope objects register the forms during static initialisation, so no other code
// has to call them. The text must stay equal to formName in the facts of the same card.
forms::FormRegistration<SO_K02_1> registrationOfSO_K02_1("SO_K02_1");
forms::FormRegistration<SO_K03_1> registrationOfSO_K03_1("SO_K03_1");
forms::FormRegistration<SO_K04_1> registrationOfSO_K04_1("SO_K04_1");

using cases::published::Box;
using cases::published::CardFacts;

constexpr forms::Color kCyanBox = forms::rgb(192, 255, 255);
constexpr forms::Color kYellowBox = forms::rgb(255, 255, 128);
constexpr forms::Color kGreyBox = forms::rgb(212, 208, 200);

// The industrial and large-factory cards share their factor items (SO_K03_1 adds a few).
CardFacts factoryFacts(int kind) {
    CardFacts s;
    s.kind = kind;
    // The constructors at the end of the file pass 2 and 3. Any value other than 2 takes the
    // SO_K03_1 branch, so a new kind needs its own case here.
    if (kind == 2) {
        s.formName = "SO_K02_1";
        s.caption = "【一般】　公示地･基準地カード（工業地）";
        s.sectionCaptions = {"  .  街路・接近条件", "  .  環境・行政条件", "  . 画地条件等／補正の内訳"};
        s.sectionColour = forms::rgb(128, 0, 128);
        s.caseNameList = 3002;
        s.environmentFile = "KankyoK02.ini";
    } else {
        s.formName = "SO_K03_1";
        s.caption = "【大規模工場用地】　公示地･基準地カード";
        // The fourth caption belongs to SSPanelBody[3], which FactoryCardBuilder fills for the
        // large card alone. Captions and panels have to stay in the same order.
        s.sectionCaptions = {"  .  街路・接近条件", "  .  環境・行政条件", "  . 画地条件等／補正の内訳", "  .近傍宅地との格差"};
        s.sectionColour = forms::rgb(0, 192, 0);
        s.caseNameList = 3003;
        s.environmentFile = "KankyoK03.ini";
    }
    // T34 to T46 are the thirteen texts of the 環境条件 frame. T42 is among them for SO_K03_1 too,
    // although that card hides it.
    for (int i = 34; i <= 46; ++i) s.environmentTexts.push_back(i);
    // Latitude, longitude and cityBox are ImNumber1 indexes; address, residence and cityNameBox
    // are ImText1 indexes. They must agree with the addPositionFrame call in the builder, where
    // the number boxes start at N35 and end with the city in N38.
    s.latitudeBox = 36;
    s.longitudeBox = 37;
    s.addressBox = 61;
    s.residenceBox = 62;
    s.cityBox = 38;
    s.cityNameBox = 64;
    s.cityOwner = 138;
    s.dispChecksPosition = false;
    // Each entry holds the cmdPointMap index, the facility name, then the boxes it belongs to:
    // name text, distance number, unit text and line-name text, with -1 for no such box. {0, "駅",
    // 23, 17, 24, 22} is button 0 with T23, N17, T24 and T22, the same boxes as its row in the
    // access frame.
    s.facilities = {{0, "駅", 23, 17, 24, 22}, {1, "幹線道路", 0, 0, 1, -1}, {2, "幹線道路", 12, 1, 21, -1},
                    {3, "空港", 26, 2, 59, -1}, {4, "圏域の中心", 28, 18, 29, -1}};
    // Each entry ties a CmdGMap button to the ImText1 box of its destination, with the message
    // that asks for that box to be filled. Button 2 goes with T12, for example.
    s.routes = {{0, 23, "最寄り駅を入力してください。", ""},
                {1, 0, "高速道路ICを入力してください。", ""},
                {2, 12, "幹線道路を入力してください。", ""},
                {3, 26, "空港を入力してください。", ""}};
    return s;
}

CardFacts golfFacts() {
    CardFacts s;
    s.kind = 4;
    s.formName = "SO_K04_1";
    s.caption = "【ゴルフ場用地】公示地･基準地カード";
    s.sectionCaptions = {"  . 公示（基準）地の状態等", "  .  公示（基準）地の画地条件等／補正の内訳"};
    s.sectionColour = forms::rgb(0, 0, 192);
    s.caseNameList = 3004;
    s.environmentFile = "KankyoK04.ini";
    // These are the texts in the golf card's 環境条件 frame, in ascending order rather than screen
    // order. T12 and T1 belong here because this card uses them as the その他 lines, while the
    // factory cards use them for access.
    s.environmentTexts = {1, 12, 35, 36, 37, 38, 40, 41, 42};
    // The position numbers lie one higher than on the factory cards, because N35 is already the
    // distance beside T32. The frame therefore starts at N36, with latitude in N37, longitude in
    // N38 and the city in N39.
    s.latitudeBox = 37;
    s.longitudeBox = 38;
    s.addressBox = 61;
    s.residenceBox = 62;
    s.cityBox = 39;
    s.cityNameBox = 64;
    s.cityOwner = 139;
    s.dispChecksPosition = false;
    // The first value is the button index, not the position in the list: there is no button 2 on
    // this card, so the entries are 0, 1, 3 and 4 as in the builder's buttons array.
    s.facilities = {{0, "駅", 23, 17, 24, 22}, {1, "圏域の中心", 28, 18, 29, -1}, {3, "商業施設", 30, 19, 31, -1},
                    {4, "その他", 32, 35, 21, -1}};
    // Route indexes run without a gap and differ from the facility indexes: T30 has route button 1
    // but search button 3, and T32 has 2 and 4.
    s.routes = {{0, 23, "最寄り駅を入力してください。", ""},
                {1, 30, "最寄り商業施設を入力してください。", ""},
                {2, 32, "その他を入力してください。", ""}};
    return s;
}

// Turns short names into boxes: the first character is the kind and the rest the index, so "N13"
// becomes {'N', 13}. A name without digits would give index 0, so a slip in a list shows up as a
// wrong box and not as an error.
std::vector<Box> boxes(std::initializer_list<const char*> names) {
    std::vector<Box> out;
    for (const char* n : names) out.push_back({n[0], text::leadingWholeNumber<int>(n + 1).value_or(0)});
    return out;
}

}  // namespace

// --- the industrial and large-factory cards ------------------------------------------------------

namespace cases::published {

// Builds SO_K02_1 (large = false) or SO_K03_1 on the shared screen.
class FactoryCardBuilder {
public:
    static void build(CardScreen& c, bool large);
};

// Runs inside the card's constructor, after CardScreen has taken the facts. Boxes are added first,
// then their lists and input order, then buttons, and the layout last, since the rows take
// pointers to controls that must exist by then. The flag large has to agree with the kind given to
// factoryFacts.
void FactoryCardBuilder::build(CardScreen& c, bool large) {
    using forms::caption;
    using forms::stretch;
    c.buildFrame();

    // --- boxes ---
    for (int i : {19, 20, 14, 28, 30, 25, 27, 32, 33, 39, 44, 45, 46, 50, 51, 52, 56, 57, 58, 55}) c.addText(i, 30);
    for (int i : {22, 23, 0, 12, 26, 34, 35, 36}) c.addText(i, 20);
    for (int i : {15, 18, 24, 29, 31, 1, 21, 59, 38}) c.addText(i, 4);
    for (int i : {16, 42, 49, 48}) c.addText(i, 10);
    for (int i : {37, 40, 41}) c.addText(i, 50);
    // On SO_K03_1 this one box holds 地勢・地盤 alone and is longer; SO_K02_1 splits the item between
    // T43 and T42.
    c.addText(43, large ? 30 : 10);
    c.addText(47, 6);
    // The limits are the largest values the format has places for: "##0.0" has three digits and
    // one decimal, hence 999.9 either way. Change the two together.
    c.addNumber(13, "##0.0", -999.9, 999.9);
    for (int i : {0, 1, 2, 17, 18, 19}) c.addNumber(i, "####0.0", -99999.9, 99999.9);
    // N3 is the distance to the public quay. SO_K02_1 has no such box, so its chain and its row
    // below leave it out as well.
    if (large) c.addNumber(3, "####0.0", -99999.9, 99999.9);
    c.addNumber(20, "#######0.00", -99999999.99, 99999999.99);
    c.addNumber(21, "###", -999, 999);
    c.addNumber(22, "####", -9999, 9999);
    c.addNumber(23, "####", -9999, 9999);
    // T60, N33 and N34 hold the time point. The same numbers go to layoutCorrections below and
    // stand in fillBoxesOf in published_fill.cpp, so all three places must change together.
    c.addCorrectionBoxes(60, 33, 34);
    c.addSiteBoxes();
    if (large) {
        // The length 1800 is repeated in SO_K03_1::textDblClick, which passes it to the sentence
        // editor; the two values must stay equal.
        auto& t13 = c.addText(13, 1800);
        t13.setMultiLine(true);
        t13.setSize(12000, 4800);
        c.ImText1[42].setVisible(false);  // stays on the form and in the record, never shown
    }

    // --- tables ---
    c.masterList(15, 4);
    // T16 gets its list entry directly, with its own file name, instead of through masterList.
    c.pickLists_.push_back({16, 0, "CODE_010.MDB", true, 4, 8, forms::rgb(0, 128, 128), true});
    c.masterList(18, 7);
    for (int i : {24, 29, 31, 1, 21, 59}) c.masterList(i, 59);
    // Pairs of ImText1 index and list number, passed to masterList with true as third argument,
    // unlike the plain lists above.
    const int learned[][2] = {{22, 9}, {23, 10}, {28, 58}, {30, 85}, {25, 79}, {0, 34}, {12, 80}, {26, 35}, {34, 36},
                              {35, 37}, {36, 38}, {39, 39}, {37, 41}, {40, 40}, {41, 42}};
    for (const auto& l : learned) c.masterList(l[0], l[1], true);
    c.masterList(38, 4);
    if (large) {
        c.masterList(43, 95, true);
        // T42 is hidden here, so it gets no pick list, but it keeps the same learn list number,
        // 62, that SO_K02_1 passes to masterList.
        c.learnLists_[42] = 62;
    } else {
        c.masterList(43, 61, true);
        c.masterList(42, 62, true);
    }
    c.masterList(49, 81);
    c.masterList(47, 90);
    c.masterList(48, 91);
    // T48 picks from list 91 but has 22 as its learn list, so the entry is set separately after
    // masterList.
    c.learnLists_[48] = 22;

    // The chains follow the rows on the screen, not the box numbers: T14 comes after T20, and T37
    // after T39. The large card adds N3 after T25. In the second pair of chains it drops T42,
    // which is hidden there and must not be a stop.
    if (large)
        c.chain(boxes({"N13", "T15", "T16", "T18", "T19", "T20", "T14", "T22", "T23", "N17", "T24", "T28", "N18", "T29", "T30",
                       "N19", "T31", "T25", "N3", "T0", "N0", "T1", "T12", "N1", "T21", "T26", "N2", "T59", "T27", "T32",
                       "T33"}));
    else
        c.chain(boxes({"N13", "T15", "T16", "T18", "T19", "T20", "T14", "T22", "T23", "N17", "T24", "T28", "N18", "T29", "T30",
                       "N19", "T31", "T25", "T0", "N0", "T1", "T12", "N1", "T21", "T26", "N2", "T59", "T27", "T32", "T33"}));
    // A link joins the last box of one panel to the first box of the next, and its third argument
    // is the index of the panel that holds the target. T33 ends panel 0 and T34 begins panel 1.
    c.link({'T', 33}, {'T', 34}, 1);
    if (large)
        c.chain(boxes({"T34", "T35", "T36", "T38", "T39", "T37", "T40", "T41", "T43", "N20", "T44", "T45", "T46", "T49",
                       "T47", "N21", "N22", "N23", "T48", "T50", "T51", "T52"}));
    else
        c.chain(boxes({"T34", "T35", "T36", "T38", "T39", "T37", "T40", "T41", "T43", "T42", "N20", "T44", "T45", "T46",
                       "T49", "T47", "N21", "N22", "N23", "T48", "T50", "T51", "T52"}));
    c.link({'T', 52}, {'N', 25}, 2);
    c.chain(boxes({"T54", "T56", "T57", "T58", "T55", "N32"}));
    // N4 leads on to panel 3, which exists for the large card alone, so this link must stay under
    // the same condition as T13.
    if (large) c.link({'N', 4}, {'T', 13}, 3);

    // --- buttons ---
    for (int i = 0; i < 5; ++i) {
        c.cmdPointMap.add(i).setCaption("最寄検索");
        // Availability is asked once, while the card is built. A later change does not reach the
        // buttons of a card that already exists.
        c.cmdPointMap[i].setEnabled(frmPointMap1::Available());
    }
    // The button is still created and stays in its row, so indexes 3 and 4 keep matching the
    // facility entries. The route button beside it remains visible.
    if (large) c.cmdPointMap[2].setVisible(false);
    // The handler may hold c by reference because the button array it is stored in belongs to that
    // same card.
    c.cmdPointMap.onClick([&c](int i) { c.NearestFacility(i); });
    for (int i = 0; i < 4; ++i) {
        c.CmdGMap.add(i).setCaption("ルート");
        c.CmdGMap[i].setToolTip("ルート検索");
    }
    c.CmdGMap.onClick([&c](int i) { c.OpenRoute(i); });

    // --- layout ---
    c.layoutHeader();
    static const char* const groups[] = {"街路条件", "接近条件", "環境条件", "行政的条件", "画地条件等", "補正の内訳",
                                         "マップ情報", "近傍宅地との格差"};
    // The names are in frame index order, with 近傍宅地との格差 last, so the smaller card simply stops
    // after seven.
    for (int i = 0; i < (large ? 8 : 7); ++i) c.FrameGroup.add(i).setCaption(groups[i]);
    // A fixed width keeps the boxes in one column. Rows that continue an item pass an empty label
    // for the same reason.
    auto label = [](const char* t) { return caption(t, 2300); };
    auto& T = c.ImText1;
    auto& N = c.ImNumber1;

    forms::Control* street = &c.FrameGroup[0];
    c.row({label("道路幅員"), &N[13], "ｍ", stretch()}, street);
    c.row({label("舗装の有無"), &T[15], caption("道路の種別", 1100), &T[16], caption("道路の系統", 1100), &T[18], stretch()},
          street);
    c.row({label("そ　の　他"), &T[19], stretch()}, street);
    c.row({label(""), &T[20], stretch()}, street);
    c.row({label(""), &T[14], stretch()}, street);

    forms::Control* access = &c.FrameGroup[1];
    c.row({label("最寄り駅への距離"), &T[22], "線", &T[23], "駅", &N[17], &T[24], &c.CmdGMap[0], &c.cmdPointMap[0], stretch()},
          access);
    c.row({label("都心への距離"), &T[28], &N[18], &T[29], &c.cmdPointMap[4], stretch()}, access);
    c.row({label("関連産業との接近性"), &T[30], &N[19], &T[31], stretch()}, access);
    if (large) c.row({label("公共岸壁"), &T[25], &N[3], "ｍ", stretch()}, access);
    else c.row({label("公共岸壁"), &T[25], stretch()}, access);
    c.row({label("高速道路I.C.及び幹線道路"), &T[0], "より", &N[0], &T[1], &c.CmdGMap[1], &c.cmdPointMap[1], stretch()}, access);
    c.row({label("への接近性"), &T[12], &N[1], &T[21], &c.CmdGMap[2], &c.cmdPointMap[2], stretch()}, access);
    c.row({label("空港への接近性"), &T[26], &N[2], &T[59], &c.CmdGMap[3], &c.cmdPointMap[3], stretch()}, access);
    c.row({label("そ　の　他"), &T[27], stretch()}, access);
    c.row({label(""), &T[32], stretch()}, access);
    c.row({label(""), &T[33], stretch()}, access);

    forms::Control* env = &c.FrameGroup[2];
    c.row({label("動力資源及び用排水"), "（動力資源）", &T[34], stretch()}, env);
    c.row({label("に関する費用等"), "（工業用水）", &T[35], "（工場排水）", &T[36], stretch()}, env);
    c.row({label("公害発生の危険性"), &T[38], "（", &T[39], "）", stretch()}, env);
    c.row({label("輸送施設の状況"), "港湾", &T[37], stretch()}, env);
    c.row({label(""), "鉄道", &T[40], stretch()}, env);
    c.row({label(""), "道路", &T[41], stretch()}, env);
    if (large) c.row({label("地　勢　・　地　盤"), &T[43], stretch()}, env);
    else c.row({label("地勢・地盤"), "（", &T[43], "）　（", &T[42], "）", stretch()}, env);
    c.row({label("規　　模"), &N[20], "㎡", stretch()}, env);
    c.row({label("そ　の　他"), &T[44], stretch()}, env);
    c.row({label(""), &T[45], stretch()}, env);
    c.row({label(""), &T[46], stretch()}, env);
    c.row({label(""), &c.CSCmd_T01_2[2], &c.CSCmd_T01_2[3], stretch()}, env);

    forms::Control* admin = &c.FrameGroup[3];
    c.row({label("区　　域"), &T[49], "用途地域", &T[47], stretch()}, admin);
    c.row({label("建　蔽　率"), &N[21], "％", stretch()}, admin);
    c.row({label("容　積　率"), "法定", &N[22], "％　実効", &N[23], "％", stretch()}, admin);
    c.row({label("防 火 規 制"), &T[48], stretch()}, admin);
    c.row({label("そ　の　他"), &T[50], stretch()}, admin);
    c.row({label(""), &T[51], stretch()}, admin);
    c.row({label(""), &T[52], stretch()}, admin);

    // The filled frames now go into the panels: street and access in 0, environment and
    // administration in 1, site, map and corrections in 2. A frame moved to another panel also
    // needs the link calls above adjusted.
    c.row({&c.FrameGroup[0], stretch()}, &c.SSPanelBody[0]);
    c.row({&c.FrameGroup[1], stretch()}, &c.SSPanelBody[0]);
    if (large) {
        c.LabelNote.add(0).setCaption(
            "※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。");
        c.LabelNote[0].setForeColor(forms::rgb(255, 0, 0));
        c.row({&c.LabelNote[0], stretch()}, &c.SSPanelBody[0]);
    }
    c.row({&c.FrameGroup[2], stretch()}, &c.SSPanelBody[1]);
    c.row({&c.FrameGroup[3], stretch()}, &c.SSPanelBody[1]);

    forms::Control* site = &c.FrameGroup[4];
    c.row({label("規　　模"), &N[25], "㎡", stretch()}, site);
    c.row({label("間　　口"), &N[26], "ｍ　奥　行", &N[27], "ｍ", stretch()}, site);
    c.row({label("形　　状"), &T[53], "接面道路", &T[54], stretch()}, site);
    c.row({label("そ　の　他"), &T[56], stretch()}, site);
    // T55 comes last, after T58, as in the chain of the site boxes.
    for (int i : {57, 58, 55}) c.row({label(""), &T[i], stretch()}, site);
    c.layoutCorrections(&c.FrameGroup[5], 60, 33, 34);
    // The first four numbers are texts T61 to T64; the last, 35, is where the number boxes begin,
    // so N35 to N38 must stay free of other uses on these cards.
    c.addPositionFrame(&c.FrameGroup[6], 61, 62, 63, 64, 35);
    c.row({&c.FrameGroup[4], &c.FrameGroup[6], stretch()}, &c.SSPanelBody[2]);
    c.row({&c.FrameGroup[5], stretch()}, &c.SSPanelBody[2]);
    if (large) {
        c.row({"★", &T[13], stretch()}, &c.FrameGroup[7]);
        c.row({&c.FrameGroup[7], stretch()}, &c.SSPanelBody[3]);
    }

    // Colours: the position frame grey and yellow, everything else light cyan.
    for (auto& b : c.ImText1) b.setBackColor(kCyanBox);
    for (auto& b : c.ImNumber1) b.setBackColor(kCyanBox);
    for (int i : {61, 62, 64}) T[i].setBackColor(kGreyBox);
    for (int i : {35, 38}) N[i].setBackColor(kGreyBox);
    T[63].setBackColor(kYellowBox);
    for (int i : {36, 37}) N[i].setBackColor(kYellowBox);
    c.layoutFrame();
}

// Builds SO_K04_1 on the shared screen.
class GolfCardBuilder {
public:
    static void build(CardScreen& c);
};

// Takes the same steps in the same order as the factory builder, but many box numbers mean
// something else here: T35 to T37 are water, sewer and gas, and T46 is the 区域 that the factory
// cards keep in T49. Do not carry an index over from one builder to the other.
void GolfCardBuilder::build(CardScreen& c) {
    using forms::caption;
    using forms::stretch;
    c.buildFrame();

    for (int i : {1, 12, 19, 20, 28, 30, 32, 33, 34, 40, 50, 56, 57}) c.addText(i, 30);
    for (int i : {22, 23}) c.addText(i, 20);
    for (int i : {15, 18, 21, 24, 29, 31, 35, 36, 38}) c.addText(i, 4);
    for (int i : {16, 37, 41, 42, 46, 48}) c.addText(i, 10);
    c.addText(47, 6);
    c.addNumber(13, "##0.0", -999.9, 999.9);
    // N35 is the distance of the その他 access row, with its unit in T21. This is why the position
    // frame begins at N36.
    for (int i : {17, 18, 19, 35}) c.addNumber(i, "####0.0", -99999.9, 99999.9);
    c.addNumber(20, "#######0.00", -99999999.99, 99999999.99);
    c.addNumber(21, "###", -999, 999);
    c.addNumber(22, "####", -9999, 9999);
    c.addNumber(23, "####", -9999, 9999);
    // The same three numbers as on the factory cards, and the ones fillBoxesOf gives for kind 4.
    c.addCorrectionBoxes(60, 33, 34);
    c.addSiteBoxes();

    c.masterList(15, 4);
    c.pickLists_.push_back({16, 0, "CODE_010.MDB", true, 4, 8, forms::rgb(0, 128, 128), true});
    c.masterList(18, 7);
    for (int i : {24, 29, 31, 21}) c.masterList(i, 59);
    const int learned[][2] = {{22, 9}, {23, 10}, {28, 58}, {30, 78}, {38, 4}, {40, 121}, {41, 61}, {42, 62}};
    for (const auto& l : learned) c.masterList(l[0], l[1], true);
    for (int i : {35, 36, 37}) c.masterList(i, 4);
    // The zone uses list 81 here as on the factory cards, only on T46 instead of T49.
    c.masterList(46, 81);
    c.masterList(47, 90);
    c.masterList(48, 91);

    // The order follows the rows again: N35 and T21 come right after T32, and T12 and T1 stand
    // between N20 and T46 because they close the environment frame.
    c.chain(boxes({"N13", "T15", "T16", "T18", "T19", "T20", "T22", "T23", "N17", "T24", "T28", "N18", "T29", "T30", "N19",
                   "T31", "T32", "N35", "T21", "T33", "T34", "T35", "T36", "T37", "T38", "T40", "T41", "T42", "N20", "T12",
                   "T1", "T46", "T47", "N21", "N22", "N23", "T48", "T50"}));
    // This card has two panels, so the site frame with N25 sits in panel 1, not in panel 2.
    c.link({'T', 50}, {'N', 25}, 1);
    c.chain(boxes({"T54", "T56", "T57", "N32"}));

    // Index 2 is left out on purpose of the numbering in golfFacts; NearestFacility receives these
    // indexes, so they must not be closed up.
    static const int buttons[] = {0, 1, 3, 4};
    for (int i : buttons) {
        c.cmdPointMap.add(i).setCaption("最寄検索");
        c.cmdPointMap[i].setEnabled(frmPointMap1::Available());
    }
    c.cmdPointMap.onClick([&c](int i) { c.NearestFacility(i); });
    for (int i = 0; i < 3; ++i) {
        c.CmdGMap.add(i).setCaption("ルート");
        c.CmdGMap[i].setToolTip("ルート検索");
    }
    c.CmdGMap.onClick([&c](int i) { c.OpenRoute(i); });

    c.layoutHeader();
    static const char* const groups[] = {"街路条件", "接近条件", "環境条件", "行政的条件", "画地条件", "補正の内訳", "マップ情報"};
    for (int i = 0; i < 7; ++i) c.FrameGroup.add(i).setCaption(groups[i]);
    auto label = [](const char* t) { return caption(t, 1900); };
    auto& T = c.ImText1;
    auto& N = c.ImNumber1;

    forms::Control* street = &c.FrameGroup[0];
    c.row({label("道路幅員"), &N[13], "ｍ", stretch()}, street);
    c.row({label("舗装の有無"), &T[15], stretch()}, street);
    c.row({label("道路の種別"), &T[16], stretch()}, street);
    c.row({label("道路の系統"), &T[18], stretch()}, street);
    c.row({label("そ　の　他"), &T[19], stretch()}, street);
    c.row({label(""), &T[20], stretch()}, street);

    forms::Control* access = &c.FrameGroup[1];
    c.row({label("最寄り駅への距離"), &T[22], "線", &T[23], "駅", &N[17], &T[24], &c.CmdGMap[0], &c.cmdPointMap[0], stretch()},
          access);
    c.row({label("都心への距離"), &T[28], &N[18], &T[29], &c.cmdPointMap[1], stretch()}, access);
    c.row({label("商業中心への距離"), &T[30], &N[19], &T[31], &c.CmdGMap[1], &c.cmdPointMap[3], stretch()}, access);
    c.row({label("そ　の　他"), &T[32], &N[35], &T[21], &c.CmdGMap[2], &c.cmdPointMap[4], stretch()}, access);
    c.row({label(""), &T[33], stretch()}, access);
    c.row({label(""), &T[34], stretch()}, access);

    forms::Control* env = &c.FrameGroup[2];
    c.row({label("供給処理施設"), "上水道", &T[35], "下水道", &T[36], "ガス", &T[37], stretch()}, env);
    c.row({label("公害嫌悪施設"), &T[38], stretch()}, env);
    c.row({label("区画整理事業等"), &T[40], stretch()}, env);
    c.row({label("地　勢　・　地　盤"), "（", &T[41], "）　（", &T[42], "）", stretch()}, env);
    c.row({label("規　　模"), &N[20], "㎡", stretch()}, env);
    c.row({label("そ　の　他"), &T[12], stretch()}, env);
    c.row({label(""), &T[1], stretch()}, env);
    c.row({label(""), &c.CSCmd_T01_2[2], &c.CSCmd_T01_2[3], stretch()}, env);

    forms::Control* admin = &c.FrameGroup[3];
    c.row({label("区　　域"), &T[46], "用途地域", &T[47], stretch()}, admin);
    c.row({label("建　蔽　率"), &N[21], "％", stretch()}, admin);
    c.row({label("容　積　率"), "法定", &N[22], "％　実効", &N[23], "％", stretch()}, admin);
    c.row({label("防 火 規 制"), &T[48], stretch()}, admin);
    c.row({label("そ　の　他"), &T[50], stretch()}, admin);

    // Two frames share each row here, which is how four frames fit into one panel.
    c.row({&c.FrameGroup[0], &c.FrameGroup[2], stretch()}, &c.SSPanelBody[0]);
    c.row({&c.FrameGroup[1], &c.FrameGroup[3], stretch()}, &c.SSPanelBody[0]);

    forms::Control* site = &c.FrameGroup[4];
    c.row({label("規　　模"), &N[25], "㎡", stretch()}, site);
    c.row({label("間　　口"), &N[26], "ｍ　奥　行", &N[27], "ｍ", stretch()}, site);
    c.row({label("形　　状"), &T[53], "接面道路", &T[54], stretch()}, site);
    c.row({label("そ　の　他"), &T[56], stretch()}, site);
    c.row({label(""), &T[57], stretch()}, site);
    c.layoutCorrections(&c.FrameGroup[5], 60, 33, 34);
    c.addPositionFrame(&c.FrameGroup[6], 61, 62, 63, 64, 36);
    c.row({&c.FrameGroup[4], &c.FrameGroup[6], stretch()}, &c.SSPanelBody[1]);
    c.row({&c.FrameGroup[5], stretch()}, &c.SSPanelBody[1]);

    // Cyan goes on first, then grey and yellow replace it on the position boxes, one number higher
    // than on the factory cards.
    for (auto& b : c.ImText1) b.setBackColor(kCyanBox);
    for (auto& b : c.ImNumber1) b.setBackColor(kCyanBox);
    for (int i : {61, 62, 64}) T[i].setBackColor(kGreyBox);
    for (int i : {36, 39}) N[i].setBackColor(kGreyBox);
    T[63].setBackColor(kYellowBox);
    for (int i : {37, 38}) N[i].setBackColor(kYellowBox);
    c.layoutFrame();
}

// The cast is to a reference, so a form that is not a CardScreen raises std::bad_cast instead of
// giving a null pointer.
CardScreen& publishedCard(int kind) { return dynamic_cast<CardScreen&>(cases::publishedPriceCard(kind).cardForm()); }

// Chooses between a card already on screen and a hidden one. A visible card may have to leave its
// present case first; a hidden one just receives the key and is shown. An empty name with number 0
// means that no case is asked for.
void OpenPublishedCard(int kind, forms::Form* caller, const std::string& name, double number) {
    CardScreen& card = publishedCard(kind);
    if (card.isVisible()) {
        // Already open: it leaves its case for the one asked for.
        if (!name.empty() || number != 0) {
            // If the present case cannot be left, the call ends here: the card keeps its case and
            // its caller, and Disp is not reached.
            if (!card.SaveCurrentKey()) return;
            card.LoadListCase(name, number);
        }
        card.Disp(caller);  // shows the new caller again when it closes
        return;
    }
    // Disp receives only the caller, so the key has to be in place before it runs. With the
    // default arguments this clears the key left from the last use.
    card.currentKey() = {name, number};
    card.Disp(caller);
}

}  // namespace cases::published

// Kind 2 and false belong together: the facts describe the boxes that the builder then creates.
SO_K02_1::SO_K02_1() : CardScreen(factoryFacts(2)) { cases::published::FactoryCardBuilder::build(*this, false); }
SO_K02_1::~SO_K02_1() = default;

// Kind 3 goes with true, which adds N3, T13 and the fourth panel that the facts for this kind rely
// on.
SO_K03_1::SO_K03_1() : CardScreen(factoryFacts(3)) { cases::published::FactoryCardBuilder::build(*this, true); }
SO_K03_1::~SO_K03_1() = default;

// Handles T13 alone and returns false for the other boxes, so they count as not handled here. The
// pickers are hidden before the sentence editor opens.
bool SO_K03_1::textDblClick(int index) {
    if (index != 13) return false;
    HidePickers();
    masters::showSentencesFor(*this, 13, ImText1[13], "BUN_052", 1800);
    return true;
}

SO_K04_1::SO_K04_1() : CardScreen(golfFacts()) { cases::published::GolfCardBuilder::build(*this); }
SO_K04_1::~SO_K04_1() = default;
