// The boxes of SO_T03_1 with their formats, ranges and lengths, and the card's layout in the order
// of the printed golf-course card.
#include <vector>
#include "masters/lookups.h"

#include "cases/ui/SO_T03_1.h"

namespace t03_layout {

using cases::NumberFormatRow;
using cases::TextLimitRow;

// Colours here hold red in the low byte and blue in the high byte, the reverse of web notation.
constexpr forms::Color kT03Red = 0x0000FF;
constexpr forms::Color kT03Navy = 0x800000;

// Each row gives a display format, the lowest and highest value and the boxes that share them.
// addBoxes creates a number box for each index listed, so an index missing here has no box and one
// listed twice would be added twice. The format also sets the width: "##0.0" has five counted
// characters, giving 5 * 110 + 300 = 850 twips. Latitude (58) has two integer digits and longitude
// (59) three, both with seven decimals.
const std::vector<NumberFormatRow> kT03NumberFormats = {
    {"#", -9, 9, {38, 40, 42}},
    {"##", -99, 99, {2, 3, 4, 53, 54, 55, 60, 63, 65, 67, 69, 70, 71, 72, 73}},
    {"###", -999, 999, {21, 37, 39, 41, 43, 61}},
    {"####", -9999, 9999, {22, 23}},
    {"######", -999999, 999999, {56}},
    {"00000", -999999, 999999, {57}},
    {"##0.0", -999.9, 999.9, {13, 24, 26, 27, 30, 31, 32, 33, 44, 45, 46, 47, 48, 49, 50, 51, 52, 77}},
    {"##0.0", 0, 999.9, {12}},  // 事情補正 ％ takes no negative value
    {"###0.0", -9999.9, 9999.9, {17}},
    {"####0.0", -99999.9, 99999.9, {0, 18, 35}},
    {"#,##0.0", -9999.9, 9999.9, {62}},
    {"#0.00", -99.99, 99.99, {36, 76}},
    {"##0.00", -999.99, 999.99, {75, 79}},
    {"##,###,##0.00", -99999999.99, 99999999.99, {10, 20, 28}},
    {"#######0.00", -99999999.99, 99999999.99, {25}},
    {"#0.0000000", -99.9999999, 99.9999999, {58}},
    {"##0.0000000", -999.9999999, 999.9999999, {59}},
    {"###,###,###", -999999999, 999999999, {1, 7, 9, 29, 34, 64, 66, 68}},
    {"###,###,##0", -999999999, 999999999, {74, 78}},
    {"###,###,###,###", -999999999999, 999999999999, {5, 6, 8, 11}},
};

// The first number is the greatest length in bytes, not characters, so a Japanese character uses
// up more than one. It also sets the width: 4 bytes give 4 * 105 + 240 = 660 twips. As with the
// number boxes, an index must be listed once for its box to exist.
const std::vector<TextLimitRow> kT03TextLimits = {
    {2, {69}},
    {4, {0, 8, 15, 18, 24, 29, 35, 36, 37, 49, 55, 67, 71, 72, 75, 78, 81, 82, 85, 88, 92, 102, 103, 104, 105, 106}},
    {6, {47, 83, 86, 89}},
    {7, {101}},
    {8, {54, 84, 87, 90}},
    {10, {12, 16, 25, 26, 41, 42, 46, 48, 53}},
    {12, {65, 66, 68, 70}},
    {16, {11, 73, 74, 76, 77, 79, 80}},
    {18, {93}},
    {20, {3, 4, 5, 6, 13, 22, 23, 27, 28, 64, 94, 96}},
    {24, {95}},
    {30, {1, 9, 10, 17, 19, 20, 21, 30, 31, 32, 33, 34, 38, 39, 40, 43, 44, 45, 50, 51, 52, 56, 57, 58, 59, 60, 61, 62,
          91, 97}},
    {40, {14}},
    {60, {2, 63}},
    {70, {99, 100}},
    {96, {7}},
    {120, {98}},
};

// Rows of one section share a label width so that their first boxes line up. Continuation rows use
// an empty label of the same width for that reason.
constexpr int kT03Label = 2100;       // the label column of a section
constexpr int kT03WideLabel = 2500;   // the label column of the summary
constexpr int kT03ShortLabel = 1300;  // labels inside a row

}  // namespace t03_layout

// Creates the card's boxes from the two tables, then changes the ones that differ from the general
// rule.
void SO_T03_1::buildBoxes() {
    using namespace t03_layout;
    // Must run first: the lines below fetch boxes by index and rely on addBoxes having created
    // them and set their default widths.
    addBoxes(kT03NumberFormats, kT03TextLimits);
    // Long texts would be too wide at their computed size. Box 98 takes 120 bytes, which gives
    // 12840 twips, and box 7 takes 96, which gives 10320; both are cut to 6000. The byte limit is
    // untouched.
    for (int i : {2, 63, 99, 100, 7, 98}) ImText1[i].setSize(6000, 0);
    // Brings the free-text lines to one common width. Those of 30 bytes would otherwise be 3390
    // twips wide, and box 14 with 40 bytes 4440.
    for (int i : {1, 9, 10, 14, 19, 20, 21, 30, 31, 33, 34, 38, 39, 43, 44, 45, 50, 51, 52, 56, 57, 58, 59, 60, 61, 62})
        ImText1[i].setSize(4200, 0);
    // Derived and summary boxes are shown, not typed.
    for (int i : {5, 25, 29, 30, 33, 34, 47, 48, 49, 50, 51, 52, 78, 79}) {
        // Locking keeps the user from typing over a result, while the code can still set the
        // value. Taking the box out of the tab order as well keeps the cursor from stopping where
        // nothing can be entered.
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    ImNumber1[34].setForeColor(kT03Navy);
    // The municipality name is filled by numberChanged from the two codes in number boxes 60 and
    // 61, so typing here would let name and codes disagree.
    ImText1[96].setLocked(true);
    ImText1[96].setTabStop(false);
    // The direction boxes take Japanese text, so the input method is switched on for them. The
    // postal code below takes digits and has it switched off.
    for (int i : {67, 71, 72, 82, 85, 88}) ImText1[i].setImeMode(forms::ImeMode::On);
    ImText1[101].setImeMode(forms::ImeMode::Off);
    // The box holds seven bytes, but a postal code written with its hyphen has eight characters,
    // so a hyphened entry does not fit the plain length limit and needs this extra handling.
    masters::takePostalCodeWithHyphen(ImText1[101]);

    auto& noRoad = SSCheck1.add(0);
    noRoad.setThreeD(true);
    noRoad.setCaption("接面道路なし");
    static const char* const classes[] = {"原価法における素地", "転換後造成後の更地", "見込地等", "ゴルフ場用地等"};
    // The position in the list is the index of the option button, so the order of the four classes
    // must stay as it is. The notes in the history and price sections refer to these classes.
    for (int i = 0; i < 4; ++i) Option1.add(i).setCaption(classes[i]);
}

// Adds the card's own buttons to the shared ones. The click handler of CmdGMap is not set here but
// in buildTables, which runs afterwards.
void SO_T03_1::buildButtons() {
    wireCommonButtons();
    // Four is the number of entries in spec_.routes. A further button would do nothing when
    // clicked, because OpenRoutePage returns for an index past the end of that list.
    for (int i = 0; i < 4; ++i) {
        CmdGMap.add(i).setCaption("ルート");
        CmdGMap[i].setToolTip("ルート検索");
        cmdPointMap.add(i).setCaption("最寄検索");
    }
    // Comes after the loop because it sets the enabled state by walking the buttons that exist at
    // that moment; one added later would be passed over.
    wirePointMapButtons();
}

// Builds the card from rows, each appended to the container given as the last argument. Inner
// groups are filled first and then placed as single items in a row of a larger panel, which nests
// them. Plain strings become texts between the boxes. The order of the calls is the order on the
// screen, and parents are set only at the end.
void SO_T03_1::buildLayout() {
    using namespace t03_layout;
    using forms::caption;
    using forms::stretch;
    auto label = [](const char* text) { return caption(text, kT03Label); };
    auto inner = [](const char* text) { return caption(text, kT03ShortLabel); };
    auto wide = [](const char* text) { return caption(text, kT03WideLabel); };

    static const char* const notes[] = {
        "ここでEnter",
        "※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。",
        "※　この画面は、土地区分が「ゴルフ場用地等」の場合のみの入力です！",
        "※　この画面は、土地区分が「更地等」の場合のみの入力です！",
        "※価格水準は、公的フォーマット項目に含まれません。",
        "▼標準化補正の内訳",
        "▼価格水準",
        "※ 前面道路を除く",
    };
    for (int i = 0; i < static_cast<int>(std::size(notes)); ++i) LabelNote.add(i).setCaption(notes[i]);
    for (int i : {1, 2, 3, 4, 7}) LabelNote[i].setForeColor(kT03Red);
    for (int i : {5, 6}) LabelNote[i].setFont("", 0, true);

    // Frames are also addressed by position. 土地価格 is FrameGroup[7] and the history FrameGroup[8],
    // although the history panel comes before the price panel, so the list order is not the screen
    // order.
    static const char* const groups[] = {"管理番号", "閲覧情報", "街路条件", "接近条件", "環境条件", "行政的条件",
                                         "事例地の画地条件等", "土地価格", "ゴルフ場の歴史"};
    for (int i = 0; i < static_cast<int>(std::size(groups)); ++i) FrameGroup.add(i).setCaption(groups[i]);
    for (int i = 0; i < 4; ++i) PanelColumn.add(i);

    // --- header: key rows and viewing information ---
    forms::Control* keys = &FrameGroup[0];
    forms::Control* view = &SSPanel3;
    // The button indexes are fixed by wireCommonButtons: 2 steps back, 3 steps forward and 0 opens
    // the case list.
    row({inner("管理番号"), &ImT1[0], "－", &ImN1[0], &LabelNote[0], &CSCmdBtn1[2], &CSCmdBtn1[0], &CSCmdBtn1[3], stretch()}, keys);
    row({inner("事例番号"), &ImT1[1], "－", &ImN1[1], &CSCmdBtn2[5], stretch()}, keys);
    row({inner("土地区分"), &Option1[0], &Option1[1], stretch()}, keys);
    row({inner(""), &Option1[2], &Option1[3], stretch()}, keys);
    // Code and name belong together: picking a name in text box 91 writes the code into number box
    // 57, and a double-click on the name clears both.
    row({inner("閲覧評価員"), &ImNumber1[57], &ImText1[91], stretch()}, view);
    row({inner("閲覧日"), &ImText1[92], &ImNumber1[53], "年", &ImNumber1[54], "月", &ImNumber1[55], "日", stretch()}, view);
    row({inner("ログ番号"), &ImText1[93], stretch()}, view);
    row({inner("識別ｺｰﾄﾞ"), &ImText1[95], stretch()}, view);
    row({inner("収集用番号"), &ImText1[94], "－", &ImNumber1[56], &CSCmdBtn2[6], stretch()}, view);
    // Puts the key frame and the viewing panel side by side, now that both have their rows.
    row({&FrameGroup[0], &SSPanel3, stretch()}, &SSPanel4);

    // --- 概　要 ---
    forms::Control* left = &PanelColumn[0];
    // Number boxes 60 and 61 are the key of the name in text box 96; while either is zero the name
    // stays empty.
    row({wide("県ｺｰﾄﾞ"), &ImNumber1[60], inner("市区町村ｺｰﾄﾞ"), &ImNumber1[61], &ImText1[96], inner("評価員"), &ImText1[64], stretch()}, left);
    row({wide("所在（市区町村名は除く）"), &ImText1[63], stretch()}, left);
    row({wide("地番"), &ImText1[97], stretch()}, left);
    row({wide("その他の地番等"), &ImText1[98], stretch()}, left);
    // This address is assembled from municipality, address and lot number by the button beside it,
    // which runs ShozaiBunkatu. The boxes it is taken from are left as they are.
    row({wide("印刷用所在地"), &ImText1[2], &Command1[0], stretch()}, left);
    row({wide("「住居表示」"), &ImText1[99], stretch()}, left);
    row({wide("仮換地番号"), &ImText1[100], stretch()}, left);
    // Both coordinates must be non-zero before a route can be opened, since they are its starting
    // point.
    row({wide("位置情報"), "Y座標緯度", &ImNumber1[58], "X座標経度", &ImNumber1[59], &CSCmd_Map, stretch()}, left);
    row({wide("郵便番号"), &ImText1[101], inner("標高"), &ImNumber1[62], "ｍ", stretch()}, left);
    row({wide("種　　別"), &ImText1[3], "混在（", &ImText1[4], "）", "（", &ImText1[5], "）見込地", stretch()}, left);
    row({wide(""), "その他（", &ImText1[6], "）", stretch()}, left);
    row({wide("類　　型"), &ImText1[65], inner("その他の時"), &ImText1[66], stretch()}, left);
    row({wide("土地の利用の現況"), &ImText1[7], stretch()}, left);
    // This line, marked ①, is the one the ①複写 button copies to the price level. The two lines
    // below have the same shape but are not a source of that copy.
    row({wide("路線価 ①"), &ImText1[102], &ImNumber1[63], "年", &ImNumber1[64], "円/㎡", stretch()}, left);
    row({wide("予備②"), &ImText1[103], &ImNumber1[65], "年", &ImNumber1[66], "円/㎡", stretch()}, left);
    row({wide("予備③"), &ImText1[104], &ImNumber1[67], "年", &ImNumber1[68], "円/㎡", stretch()}, left);
    row({wide("取引時点"), &ImText1[8], &ImNumber1[2], "年", &ImNumber1[3], "月", &ImNumber1[4], "日", stretch()}, left);
    row({wide("規　　模"), &ImNumber1[10], "㎡", inner("建物延床面積"), &ImNumber1[28], "㎡", stretch()}, left);
    row({wide("建築時期"), &ImText1[105], &ImNumber1[69], "年", &ImNumber1[70], "月", stretch()}, left);
    // A change to the land price (6) or the area (10) recalculates the unit price. A change to the
    // unit price (7) is in turn carried on to number box 1 in the next row.
    row({wide("取引価格等　土地"), &ImNumber1[6], "円　（", &ImNumber1[7], "円／㎡）", &UnitPriceNote[0], stretch()}, left);
    row({wide("★ 更地価格等補正"), &ImNumber1[1], "円／㎡", stretch()}, left);
    row({wide("建　　物"), &ImNumber1[8], "円　（", &ImNumber1[9], "円／㎡）", &UnitPriceNote[1], stretch()}, left);
    row({wide("そ　の　他"), &ImNumber1[11], "円", &CSCmdHai[1], stretch()}, left);
    row({wide("総　　額"), &ImNumber1[5], "円", &CSCmdHai[2], stretch()}, left);
    row({wide("事 情 補 正"), &ImText1[11], &ImNumber1[12], "％程度", &ImText1[12], stretch()}, left);
    row({wide("その他（　）"), &ImText1[13], stretch()}, left);
    row({wide("理由（　）"), &ImText1[14], stretch()}, left);

    forms::Control* street = &FrameGroup[2];
    row({inner("方　　位"), &ImText1[67], &SSCheck1[0], stretch()}, street);
    row({inner("道路幅員"), &ImNumber1[13], "ｍ", stretch()}, street);
    row({inner("駅前区分"), &ImText1[68], stretch()}, street);
    row({inner("歩道の状態"), &ImText1[69], stretch()}, street);
    row({inner("舗装の有無"), &ImText1[15], stretch()}, street);
    row({inner("道路の種別"), &ImText1[16], stretch()}, street);
    row({inner("（路 線 名）"), &ImText1[17], stretch()}, street);
    row({inner("道路の系統"), &ImText1[18], stretch()}, street);
    row({inner("そ　の　他"), &ImText1[19], stretch()}, street);
    row({inner(""), &ImText1[20], stretch()}, street);
    row({inner(""), &ImText1[21], stretch()}, street);
    row({&PanelColumn[0], &FrameGroup[2], stretch()}, &SSPanel2[0]);

    // --- 状　態 ---
    forms::Control* access = &FrameGroup[3];
    // Route and nearest-facility buttons carry the index of their line: 0 station, 1 bus stop, 2
    // interchange, 3 other. The same index selects the entry in spec_.routes, so moving a button
    // to another row needs the same change there.
    row({label("最寄り駅への距離"), &ImText1[22], "線", &ImText1[23], "駅", &CmdGMap[0], &cmdPointMap[0], stretch()}, access);
    row({label("近接区分"), &ImText1[70], "方位", &ImText1[71], "へ", &ImNumber1[17], &ImText1[24], stretch()}, access);
    row({label("ﾊﾞｽ停 社名"), &ImText1[25], "路線", &ImText1[26], stretch()}, access);
    row({label("停留所"), &ImText1[27], &CmdGMap[1], &cmdPointMap[1], stretch()}, access);
    row({label("方　　位"), &ImText1[72], "へ", &ImNumber1[0], &ImText1[0], stretch()}, access);
    row({label("ＩＣからの距離"), &ImText1[28], "ＩＣから", &ImNumber1[18], &ImText1[29], &CmdGMap[2], &cmdPointMap[2], stretch()}, access);
    row({label("そ　の　他"), &ImText1[32], "へ", &ImNumber1[35], &ImText1[55], &CmdGMap[3], &cmdPointMap[3], stretch()}, access);
    row({label(""), &ImText1[33], stretch()}, access);
    row({label(""), &ImText1[34], stretch()}, access);
    forms::Control* env = &FrameGroup[4];
    row({label("供給処理施設"), "上水道", &ImText1[35], "下水道", &ImText1[36], "都市ガス", &ImText1[37], stretch()}, env);
    row({label("区画整理事業等"), &ImText1[40], stretch()}, env);
    row({label("地　勢　・　地　盤"), "（", &ImText1[41], "）　（", &ImText1[42], "）", stretch()}, env);
    row({label("規　　模"), &ImNumber1[20], "㎡", stretch()}, env);
    row({label("そ　の　他"), &ImText1[43], stretch()}, env);
    row({label(""), &ImText1[44], stretch()}, env);
    row({label(""), &ImText1[45], stretch()}, env);
    // These two buttons start at index 2; the shared click handler loads the defaults for 2 and
    // saves them otherwise.
    row({label(""), &CSCmd_T01_2[2], &CSCmd_T01_2[3], stretch()}, env);
    row({&FrameGroup[3]}, &PanelColumn[1]);
    row({&FrameGroup[4]}, &PanelColumn[1]);

    forms::Control* admin = &FrameGroup[5];
    row({label("区　　域"), &ImText1[46], "用途地域", &ImText1[47], stretch()}, admin);
    row({label("建　蔽　率"), "法定", &ImNumber1[21], "％　実効", &ImNumber1[37], "％", stretch()}, admin);
    // Row for the coverage message. The panel is hidden until ShowCoverageCandidate finds an
    // effective ratio that differs from the candidate.
    row({label(""), &MsgPanel_T01_3[0], stretch()}, admin);
    row({label("容　積　率"), "法定", &ImNumber1[22], "％　実効", &ImNumber1[23], "％", &CSCmd_TOOL[0], &Label_KYouseki_T01_3, stretch()}, admin);
    row({label("防 火 規 制"), &ImText1[48], stretch()}, admin);
    // Lays out three zoning rows from one pattern. The second tuple, for instance, gives text
    // boxes 76 and 77, number box 40, text box 78 and number box 41. The label is shown for the
    // first row only, which is why the code tests for 73; if the first index changes, that test
    // has to change as well.
    for (const auto& [kind, text, klass, height, metres] : {std::tuple{73, 74, 38, 75, 39}, std::tuple{76, 77, 40, 78, 41},
                                                            std::tuple{79, 80, 42, 81, 43}})
        row({label(kind == 73 ? "その他の地域・地区等" : ""), &ImText1[kind], &ImText1[text], &ImNumber1[klass], &ImText1[height], "種",
             &ImNumber1[metres], "ｍ", stretch()},
            admin);
    row({label("高 度 制 限"), &ImText1[49], "最高限度（", &ImNumber1[24], "）ｍ", stretch()}, admin);
    row({label("そ　の　他"), &ImText1[50], stretch()}, admin);
    row({label(""), &ImText1[51], stretch()}, admin);
    row({label(""), &ImText1[52], stretch()}, admin);
    forms::Control* site = &FrameGroup[6];
    row({label("規　　模"), &ImNumber1[25], "㎡", stretch()}, site);
    row({label("間　　口"), &ImNumber1[26], "ｍ　奥　行", &ImNumber1[27], "ｍ", stretch()}, site);
    row({label("形　　状"), &ImText1[53], inner("接面道路"), &ImText1[54], stretch()}, site);
    // Same pattern for the other roads: direction, width and two descriptions. The first row is
    // text 82, number 44, text 83 and 84. These are the boxes that spec() lists as otherRoadWidths
    // and the text range 82 to 90.
    for (const auto& [dir, width, a, b] : {std::tuple{82, 44, 83, 84}, std::tuple{85, 45, 86, 87}, std::tuple{88, 46, 89, 90}})
        row({label(dir == 82 ? "事例地の" : ""), "（", &ImText1[dir], "）方", &ImNumber1[width], "ｍ", &ImText1[a], &ImText1[b],
             stretch()},
            site);
    row({label(""), &LabelNote[7], stretch()}, site);
    row({label("そ　の　他"), &ImText1[56], stretch()}, site);
    row({label(""), &ImText1[57], stretch()}, site);
    row({label(""), &ImText1[58], stretch()}, site);
    row({&FrameGroup[5]}, &PanelColumn[2]);
    row({&FrameGroup[6]}, &PanelColumn[2]);
    // The two columns of this section go into separate rows, so they stand one below the other,
    // with the note last.
    row({&PanelColumn[1], stretch()}, &SSPanel2[1]);
    row({&PanelColumn[2], stretch()}, &SSPanel2[1]);
    row({&LabelNote[1], stretch()}, &SSPanel2[1]);

    // --- ゴルフ場の歴史 ---
    forms::Control* history = &FrameGroup[8];
    row({&LabelNote[2], stretch()}, history);
    row({label("ゴルフ場の歴史"), &ImText1[1], stretch()}, history);
    row({label("所属会員数・品格"), &ImText1[9], stretch()}, history);
    row({label("デザイン・景観等"), &ImText1[10], stretch()}, history);
    row({label("自然環境等の良否"), &ImText1[30], stretch()}, history);
    row({label("サーキュレーション"), &ImText1[31], stretch()}, history);
    row({label("諸施設の設備状況"), &ImText1[38], stretch()}, history);
    row({label("管　理　状　況"), &ImText1[39], stretch()}, history);
    row({label("そ　の　他"), &ImText1[59], stretch()}, history);
    // Further lines of その他, with an empty label to keep them under the first one.
    for (int i : {60, 61, 62}) row({label(""), &ImText1[i], stretch()}, history);
    row({&FrameGroup[8], stretch()}, &SSPanel2[2]);

    // --- 土地価格 ---
    forms::Control* land = &FrameGroup[7];
    row({&LabelNote[3], stretch()}, land);
    row({label("(4) 取引価格"), &ImNumber1[29], "円／㎡", stretch()}, land);
    // In the fractions of this block the divisors 30, 32 and 33 stand under 100 and the time
    // adjustment 31 stands over 100. A value of 100 therefore means no adjustment, as 100 / 100 is
    // 1.
    row({label("(5) 事情補正"), "100 /", &ImNumber1[30], stretch()}, land);
    row({label("(6) 時点修正"), &ImNumber1[31], "/ 100", inner("月率変動率"), &ImNumber1[36], &CSCmdTuki[0], &CSCmdBtn2[1],
         &Label_Jiten_Syuusei, stretch()},
        land);
    // The checkbox and the value are kept in step by applyLotType: for 更地 and 底地 it ticks the box
    // and sets 0, otherwise it clears the box and replaces a 0 by 100.
    row({label("(7) 建付減価"), "100 /", &ImNumber1[32], &Check1[0], stretch()}, land);
    row({label("(8) 標準化補正"), "100 /", &ImNumber1[33], caption("事例地の個別的要因の標準化補正", 0), stretch()}, land);
    // This notice and the one in the next row take their place in the layout but are visible only
    // after dispNotices(true).
    row({label("推定価格 (Ａ)"), &ImNumber1[34], "円／㎡", &SetLabel[0], stretch()}, land);
    row({label(""), &SetLabel[1], stretch()}, land);
    row({&LabelNote[5], stretch()}, land);
    // The insert button stands in this row and the delete button in the next, above the grid whose
    // rows they change. Boxes 47 to 52 are locked, so they show results and are not typed.
    row({&CSCmd_T01_4[0], "街路", &ImNumber1[47], "交通・接近", &ImNumber1[48], "環境", &ImNumber1[49], stretch()}, land);
    row({&CSCmd_T01_4[1], "画地", &ImNumber1[50], "行政", &ImNumber1[51], "その他", &ImNumber1[52], stretch()}, land);
    row({forms::grow(vaSpread1[0])}, land);
    row({&MsgPanelYoin[4], stretch()}, land);
    // Index 3 is the copy button for the land price. Index 2 is created only for a card with a
    // leasehold price.
    row({&LabelNote[6], &CSCmd_T01_4[3], stretch()}, land);
    // Target of the ①複写 button: era, year and month here and the price in the next row. The month
    // is set to 1.
    row({label("価格年"), &ImText1[106], &ImNumber1[71], "年", &ImNumber1[72], "月", &ImNumber1[73], "日", stretch()}, land);
    row({label("相続税路線価"), &ImNumber1[74], "円／㎡", inner("補正率"), &ImNumber1[75], stretch()}, land);
    row({label("月率変動率"), &ImNumber1[76], inner("時点修正率"), &ImNumber1[77], &Label_Jiten_Syuusei_1, stretch()}, land);
    // Both boxes are locked results; the ratio sets (Ａ), number box 34, against (Ｂ), number box
    // 78.
    row({label("比準価格水準 (Ｂ)"), &ImNumber1[78], "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), &ImNumber1[79], stretch()}, land);
    row({&LabelNote[4], stretch()}, land);
    row({&FrameGroup[7], stretch()}, &SSPanel2[3]);

    // Must be the last step. It walks the rows recorded so far, and a control placed in a row
    // after this call would be left without a parent.
    adoptLayoutChildren();
}
