// The boxes of SO_T02_1 with their formats, ranges and lengths, and the card's layout in the order
// of the printed large-factory card.
#include <vector>
#include "masters/lookups.h"

#include "cases/ui/SO_T02_1.h"

namespace t02_layout {

using cases::NumberFormatRow;
using cases::TextLimitRow;

// Colours hold blue in the high byte and red in the low one, so 0x0000FF is red and 0x800000 is a
// dark blue.
constexpr forms::Color kT02Red = 0x0000FF;
constexpr forms::Color kT02Navy = 0x800000;

// Display pattern, lowest and highest value, then the ImNumber1 boxes they apply to. Each index
// from 0 to 100 stands in exactly one row; when a box moves to another row, take it out of the old
// one. By the usual meaning of such patterns, a zero shows as blank under "###,###,###" (box 76)
// and as 0 under "###,###,##0" (box 86).
const std::vector<NumberFormatRow> kT02NumberFormats = {
    {"#", -9, 9, {49, 51, 53}},
    {"##", -99, 99, {2, 3, 4, 64, 65, 66, 71, 75, 77, 79, 81, 82, 83, 84, 85, 92, 93, 94}},
    {"###", -999, 999, {21, 48, 50, 52, 54, 72}},
    {"####", -9999, 9999, {22, 23}},
    {"####0", -99999, 99999, {47}},
    {"######", -999999, 999999, {67}},
    {"00000", -999999, 999999, {68}},
    {"##0.0", -999.9, 999.9, {13, 14, 16, 26, 27, 30, 31, 32, 33, 37, 38, 39, 40, 55, 56, 57, 58, 59, 60, 61, 62, 63, 89, 98}},
    {"##0.0", 0, 999.9, {12}},  // 事情補正 ％ takes no negative value
    {"####0.0", -99999.9, 99999.9, {0, 1, 15, 17, 18, 19, 20, 35, 42, 46}},
    {"#,##0.0", -9999.9, 9999.9, {73}},
    {"#0.00", -99.99, 99.99, {24, 44, 88, 97}},
    {"##0.00", -999.99, 999.99, {11, 87, 91, 96, 100}},
    {"##,###,##0.00", -99999999.99, 99999999.99, {10, 25, 28, 43}},
    {"#0.0000000", -99.9999999, 99.9999999, {69}},
    {"##0.0000000", -999.9999999, 999.9999999, {70}},
    {"###,###,###", -999999999, 999999999, {7, 9, 29, 34, 36, 41, 45, 76, 78, 80}},
    {"###,###,##0", -999999999, 999999999, {86, 90, 95, 99}},
    {"###,###,###,###", -999999999999, 999999999999, {5, 6, 8, 74}},
};

// Greatest length, then the ImText1 boxes it applies to. The indexes run from 0 to 112 with one
// gap: 62 has no row here, and neither the layout nor the Enter order uses it.
const std::vector<TextLimitRow> kT02TextLimits = {
    {2, {68}},
    {4, {8, 15, 18, 24, 25, 27, 29, 31, 40, 41, 42, 49, 66, 72, 73, 77, 80, 83, 86, 87, 90, 93, 97, 107, 108, 109, 110,
         111, 112}},
    {6, {10, 47, 88, 91, 94}},
    {7, {106}},
    {8, {54, 89, 92, 95}},
    {10, {12, 16, 46, 48, 53, 74, 75}},
    {12, {64, 65, 67, 71}},
    {16, {11, 78, 79, 81, 82, 84, 85}},
    {18, {98}},
    {20, {0, 3, 4, 9, 13, 22, 23, 26, 30, 32, 38, 43, 44, 45, 61, 69, 70, 76, 99, 101}},
    {24, {100}},
    {30, {1, 5, 17, 19, 20, 21, 28, 33, 34, 35, 36, 39, 50, 51, 52, 56, 57, 60, 63, 96, 102}},
    {40, {6, 14}},
    {50, {55, 58, 59}},
    {60, {2, 37}},
    {70, {104, 105}},
    {96, {7}},
    {120, {103}},
};

// Every label in a section gets the same width, whatever its text, so the first boxes of the rows
// line up in a column. Continuation rows pass a label without text for the same reason.
constexpr int kT02Label = 2100;       // the label column of a section
constexpr int kT02WideLabel = 2500;   // the label column of the summary
constexpr int kT02ShortLabel = 1300;  // labels inside a row

}  // namespace t02_layout

// Creates the boxes from the two tables, then sets what the tables cannot express: widths,
// locking, colour and input mode. Check boxes and land class options are added at the end.
void SO_T02_1::buildBoxes() {
    using namespace t02_layout;
    // Has to come first, since the lines below look boxes up by index.
    addBoxes(kT02NumberFormats, kT02TextLimits);
    // These six are the boxes whose length limit is 60 or more.
    for (int i : {2, 37, 104, 105, 7, 103}) ImText1[i].setSize(6000, 0);
    // Free-text lines with a limit of 30 or 40. Each has a row to itself in buildLayout, so the
    // extra width pushes no neighbour aside.
    for (int i : {1, 14, 19, 20, 21, 33, 34, 35, 50, 51, 56, 57, 60, 63}) ImText1[i].setSize(4200, 0);
    // Derived and summary boxes are shown, not typed.
    for (int i : {5, 25, 29, 30, 33, 34, 36, 37, 40, 41, 58, 59, 60, 61, 62, 63, 90, 91, 99, 100}) {
        // Locking stops typing but does not by itself take a box out of the Tab sequence, so the
        // tab stop is removed as well.
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    // The two 推定価格 (Ａ) boxes, 34 for land and 36 for the leasehold, stand out as the results of
    // their pages.
    for (int i : {34, 36}) ImNumber1[i].setForeColor(kT02Navy);
    // The municipality name, shown beside its code in ImNumber1[72]; the code is what the user
    // enters.
    ImText1[101].setLocked(true);
    ImText1[101].setTabStop(false);
    // Direction and height-district boxes, usually filled with Japanese text. They are the boxes
    // whose pick rules read CODE_007.MDB or CODE_020.MDB.
    for (int i : {66, 72, 77, 80, 83, 86, 87, 90, 93}) ImText1[i].setImeMode(forms::ImeMode::On);
    ImText1[106].setImeMode(forms::ImeMode::Off);
    // Box 106 is limited to 7, the digits alone, while a code written as 123-4567 has 8
    // characters.
    masters::takePostalCodeWithHyphen(ImText1[106]);

    auto& noRoad = SSCheck1.add(0);
    noRoad.setThreeD(true);
    noRoad.setCaption("接面道路なし");
    // The position becomes the Option1 index. According to the notes in buildLayout, the 土地価格 page
    // is meant for 0 and 2 and the 借地権価格 page for 1 and 2.
    static const char* const classes[] = {"更地等", "借地権等", "更地+借地権等"};
    for (int i = 0; i < 3; ++i) Option1.add(i).setCaption(classes[i]);
}

void SO_T02_1::buildButtons() {
    wireCommonButtons();
    // Set after the shared wiring, so that this card's own caption is the one that stays.
    CSCmdBtn2[6].setCaption("事例番号クリア");
    for (forms::Button* b : {&Cmd_Eki, &Cmd_Bus}) {
        b->setCaption("ルート");
        b->setToolTip("ルート検索");
    }
    // One button for each route entry that follows the station and bus stop. The elements are
    // created here, and buildTables attaches their click handler later.
    for (int i = 0; i < 3; ++i) {
        CmdGMap.add(i).setCaption("ルート");
        CmdGMap[i].setToolTip("ルート検索");
    }
    // The numbering differs from that of the routes: buildLayout puts 0 to 2 beside the CmdGMap
    // buttons, 3 beside the station and 4 beside the bus stop.
    for (int i = 0; i < 5; ++i) cmdPointMap.add(i).setCaption("最寄検索");
    // Called once the five elements exist.
    wirePointMapButtons();
}

// Fills containers from the inside out: rows of boxes go into a FrameGroup, the groups into a
// PanelColumn, and the columns into an SSPanel2 page (0 概要, 1 状態, 2 土地価格, 3 借地権価格). The price
// groups go straight onto their pages. The second argument of row names the container, and
// successive calls for one container give its rows in printed order.
void SO_T02_1::buildLayout() {
    using namespace t02_layout;
    using forms::caption;
    using forms::stretch;
    auto label = [](const char* text) { return caption(text, kT02Label); };
    auto inner = [](const char* text) { return caption(text, kT02ShortLabel); };
    auto wide = [](const char* text) { return caption(text, kT02WideLabel); };

    static const char* const notes[] = {
        "ここでEnter",
        "※ 借地権単独・複合不動産・底地に係わる事例の場合に記入する。",
        "※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。",
        "※　この画面は、土地区分が「更地等」・「更地+借地権等」の場合のみの入力です！",
        "※　この画面は、土地区分が「借地権等」・「更地+借地権等」の場合のみの入力です！",
        "※価格水準は、公的フォーマット項目に含まれません。",
        "※価格水準は、公的フォーマット項目に含まれません。",
        "▼標準化補正の内訳",
        "▼価格水準",
        "▼価格水準",
        "※ 前面道路を除く",
    };
    // A note's position is its LabelNote index. Inserting one in the middle shifts the index lists
    // below and the rows that place the notes, so add new ones at the end.
    for (int i = 0; i < static_cast<int>(std::size(notes)); ++i) LabelNote.add(i).setCaption(notes[i]);
    // The notes that begin with ※; 7 to 9 are the ▼ headings.
    for (int i : {1, 2, 3, 4, 5, 6, 10}) LabelNote[i].setForeColor(kT02Red);
    for (int i : {7, 8, 9}) LabelNote[i].setFont("", 0, true);

    // 接近条件 occurs twice on purpose: group 3 belongs to 概要 and group 9 to 状態, with different boxes.
    static const char* const groups[] = {"管理番号", "閲覧情報", "街路条件", "接近条件", "環境条件", "行政的条件",
                                         "事例地の画地条件等", "土地価格", "借地権価格", "接近条件"};
    for (int i = 0; i < static_cast<int>(std::size(groups)); ++i) FrameGroup.add(i).setCaption(groups[i]);
    // Column numbers do not follow the pages: 0 and 4 stand side by side under 概要, while 1 and 2
    // go one below the other under 状態.
    for (int i = 0; i < 5; ++i) PanelColumn.add(i);

    // --- header: key rows and viewing information ---
    forms::Control* keys = &FrameGroup[0];
    forms::Control* view = &SSPanel3;
    // ImT1 and ImN1 are arrays of their own for the case keys; their index 0 is not the box 0 that
    // the format tables and the Enter order mean.
    row({inner("管理番号"), &ImT1[0], "－", &ImN1[0], &LabelNote[0], &CSCmdBtn1[2], &CSCmdBtn1[0], &CSCmdBtn1[3], stretch()}, keys);
    row({inner("事例番号"), &ImT1[1], "－", &ImN1[1], &CSCmdBtn2[5], stretch()}, keys);
    row({inner("土地区分"), &Option1[0], &Option1[1], &Option1[2], stretch()}, keys);
    // The viewing rows use ImText1 96 to 100 and ImNumber1 64 to 68, the ranges spec() gives as
    // first and last viewing boxes. A viewing box outside them would not be covered.
    row({inner("閲覧評価員"), &ImNumber1[68], &ImText1[96], stretch()}, view);
    row({inner("閲覧日"), &ImText1[97], &ImNumber1[64], "年", &ImNumber1[65], "月", &ImNumber1[66], "日", stretch()}, view);
    row({inner("ログ番号"), &ImText1[98], stretch()}, view);
    row({inner("識別ｺｰﾄﾞ"), &ImText1[100], stretch()}, view);
    row({inner("収集用番号"), &ImText1[99], "－", &ImNumber1[67], &CSCmdBtn2[6], stretch()}, view);
    row({&FrameGroup[0], &SSPanel3, stretch()}, &SSPanel4);

    // --- 概　要 ---
    forms::Control* left = &PanelColumn[0];
    row({wide("県ｺｰﾄﾞ"), &ImNumber1[71], inner("市区町村ｺｰﾄﾞ"), &ImNumber1[72], &ImText1[101], inner("評価員"), &ImText1[61], stretch()}, left);
    row({wide("所在（市区町村名は除く）"), &ImText1[37], stretch()}, left);
    row({wide("地番"), &ImText1[102], stretch()}, left);
    row({wide("その他の地番等"), &ImText1[103], stretch()}, left);
    row({wide("印刷用所在地"), &ImText1[2], &Command1[0], stretch()}, left);
    row({wide("「住居表示」"), &ImText1[104], stretch()}, left);
    row({wide("仮換地番号"), &ImText1[105], stretch()}, left);
    row({wide("位置情報"), "Y座標緯度", &ImNumber1[69], "X座標経度", &ImNumber1[70], &CSCmd_Map, stretch()}, left);
    row({wide("郵便番号"), &ImText1[106], inner("標高"), &ImNumber1[73], "ｍ", stretch()}, left);
    row({wide("種　　別"), &ImText1[3], "混在（", &ImText1[4], "）", stretch()}, left);
    row({wide(""), "その他（", &ImText1[6], "）", stretch()}, left);
    row({wide("類　　型"), &ImText1[64], inner("その他の時"), &ImText1[65], stretch()}, left);
    row({wide("土地の利用の現況"), &ImText1[7], stretch()}, left);
    row({wide("取引時点"), &ImText1[8], &ImNumber1[2], "年", &ImNumber1[3], "月", &ImNumber1[4], "日", stretch()}, left);
    row({wide("規　　模"), &ImNumber1[10], "㎡", inner("建物延床面積"), &ImNumber1[28], "㎡", stretch()}, left);
    row({wide("建築時期"), &ImText1[110], &ImNumber1[81], "年", &ImNumber1[82], "月", stretch()}, left);
    row({wide("取引価格等　土地"), &ImNumber1[6], "円　（", &ImNumber1[7], "円／㎡）", &UnitPriceNote[0], stretch()}, left);
    row({wide("★ 更地価格等補正"), &ImNumber1[45], "円／㎡", stretch()}, left);
    row({wide("建　　物"), &ImNumber1[8], "円　（", &ImNumber1[9], "円／㎡）", &UnitPriceNote[1], stretch()}, left);
    row({wide("そ　の　他"), &ImNumber1[74], "円", &CSCmdHai[1], stretch()}, left);
    row({wide("総　　額"), &ImNumber1[5], "円", &CSCmdHai[2], stretch()}, left);
    row({wide("※ 取引の内容"), &ImText1[9], &LabelNote[1], stretch()}, left);
    row({wide("※ 契約の種類"), &ImText1[10], inner("※借地権割合"), &ImNumber1[11], "％", stretch()}, left);
    row({wide("事 情 補 正"), &ImText1[11], &ImNumber1[12], "％程度", &ImText1[12], stretch()}, left);
    row({wide("その他（　）"), &ImText1[13], stretch()}, left);
    row({wide("理由（　）"), &ImText1[14], stretch()}, left);
    // Three road prices, each with era, year and price. The Enter order follows them row by row:
    // text 107, numbers 75 and 76, then text 108, 77 and 78, then text 109, 79 and 80, and on to
    // the 方位 in text 66.
    row({wide("相続税路線価 ①"), &ImText1[107], &ImNumber1[75], "年", &ImNumber1[76], "円/㎡", stretch()}, left);
    row({wide("予備②"), &ImText1[108], &ImNumber1[77], "年", &ImNumber1[78], "円/㎡", stretch()}, left);
    row({wide("予備③"), &ImText1[109], &ImNumber1[79], "年", &ImNumber1[80], "円/㎡", stretch()}, left);

    forms::Control* street = &FrameGroup[2];
    row({inner("方　　位"), &ImText1[66], &SSCheck1[0], stretch()}, street);
    row({inner("道路幅員等"), &ImNumber1[13], "ｍ", inner("駅前区分"), &ImText1[67], stretch()}, street);
    row({inner("歩道の状態"), &ImText1[68], stretch()}, street);
    row({inner("歩道（接面）"), &ImNumber1[14], "ｍ", inner("歩道（対面）"), &ImNumber1[16], "ｍ", stretch()}, street);
    row({inner("舗装の有無"), &ImText1[15], inner("道路の種別"), &ImText1[16], stretch()}, street);
    row({inner("（路 線 名）"), &ImText1[17], stretch()}, street);
    row({inner("道路の系統"), &ImText1[18], stretch()}, street);
    row({inner("幹線道路への接続"), "（", &ImText1[0], "線）", &ImNumber1[20], "ｍ", stretch()}, street);
    row({inner("そ　の　他"), &ImText1[19], stretch()}, street);
    row({inner(""), &ImText1[20], stretch()}, street);
    row({inner(""), &ImText1[21], stretch()}, street);
    row({inner(""), &ImText1[1], stretch()}, street);
    forms::Control* near = &FrameGroup[3];
    row({inner("最寄り駅"), &ImText1[22], "線", stretch()}, near);
    row({inner(""), &ImText1[23], "駅", &Cmd_Eki, &cmdPointMap[3], stretch()}, near);
    row({inner("近接区分"), &ImText1[71], "方位", &ImText1[72], "へ", &ImNumber1[17], &ImText1[24], stretch()}, near);
    row({inner("ﾊﾞｽ停 社名"), &ImText1[74], "路線", &ImText1[75], stretch()}, near);
    row({inner("停留所"), &ImText1[76], &Cmd_Bus, &cmdPointMap[4], stretch()}, near);
    row({inner("方　　位"), &ImText1[77], "道路距離", &ImNumber1[47], "ｍ", stretch()}, near);
    // The filled groups are stacked in column 4, which the row below sets to the right of the
    // summary column.
    row({&FrameGroup[2]}, &PanelColumn[4]);
    row({&FrameGroup[3]}, &PanelColumn[4]);
    row({&PanelColumn[0], &PanelColumn[4], stretch()}, &SSPanel2[0]);

    // --- 状　態 ---
    forms::Control* access = &FrameGroup[9];
    row({label("都心への距離"), &ImText1[28], "へ", &ImNumber1[18], &ImText1[29], stretch()}, access);
    row({label("関連産業との接近性"), &ImText1[5], "へ", &ImNumber1[0], &ImText1[25], stretch()}, access);
    row({label("公 共 岸 壁"), &ImText1[26], "へ", &ImNumber1[1], &ImText1[27], stretch()}, access);
    row({label("高速道路I.C.及び"), &ImText1[30], "より", &ImNumber1[19], &ImText1[31], &CmdGMap[0], &cmdPointMap[0], stretch()}, access);
    row({label("幹線道路への接近性"), &ImText1[32], "より", &ImNumber1[15], &ImText1[40], &CmdGMap[1], &cmdPointMap[1], stretch()}, access);
    row({label("空港への接近性"), &ImText1[38], "へ", &ImNumber1[42], &ImText1[41], &CmdGMap[2], &cmdPointMap[2], stretch()}, access);
    row({label("そ　の　他"), &ImText1[39], "へ", &ImNumber1[35], &ImText1[42], stretch()}, access);
    row({label(""), &ImText1[33], stretch()}, access);
    row({label(""), &ImText1[34], stretch()}, access);
    row({label("最寄り駅への距離"), &ImText1[69], "線", &ImText1[70], "駅へ", &ImNumber1[46], &ImText1[73], stretch()}, access);
    forms::Control* env = &FrameGroup[4];
    row({label("動力資源及び用排水"), "（動力資源）", &ImText1[43], stretch()}, env);
    row({label("に関する費用等"), "（工業用水）", &ImText1[44], "（工場排水）", &ImText1[45], stretch()}, env);
    row({label("公害発生の危険性"), &ImText1[49], "（", &ImText1[52], "）", stretch()}, env);
    row({label("輸送施設の状況"), "港湾（", &ImText1[55], "）", stretch()}, env);
    row({label(""), "鉄道（", &ImText1[58], "）", stretch()}, env);
    row({label(""), "道路（", &ImText1[59], "）", stretch()}, env);
    row({label("地盤・地質等"), &ImText1[36], stretch()}, env);
    row({label("規　　模"), &ImNumber1[43], "㎡", stretch()}, env);
    row({label("そ　の　他"), &ImText1[60], stretch()}, env);
    row({label("環境条件 そ の 他"), &ImText1[63], stretch()}, env);
    row({label(""), &ImText1[35], stretch()}, env);
    row({label(""), &CSCmd_T01_2[2], &CSCmd_T01_2[3], stretch()}, env);
    row({&FrameGroup[9]}, &PanelColumn[1]);
    row({&FrameGroup[4]}, &PanelColumn[1]);

    forms::Control* admin = &FrameGroup[5];
    row({label("区　　域"), &ImText1[46], "用途地域", &ImText1[47], stretch()}, admin);
    // Effective coverage has index 48, away from its neighbours. Enter still follows the screen:
    // 21, 48, 22 and 23, and then text 48 for the fire regulation.
    row({label("建　蔽　率"), "法定", &ImNumber1[21], "％　実効", &ImNumber1[48], "％", stretch()}, admin);
    row({label(""), &MsgPanel_T01_3[0], stretch()}, admin);
    row({label("容　積　率"), "法定", &ImNumber1[22], "％　実効", &ImNumber1[23], "％", &CSCmd_TOOL[0], &Label_KYouseki_T01_3, stretch()}, admin);
    row({label("防 火 規 制"), &ImText1[48], stretch()}, admin);
    // One pass per regulation. kind, text and height index ImText1, while klass and metres index
    // ImNumber1. The first pass places text 78 and 79, number 49, text 80 and number 50, the same
    // sequence Enter takes. Only that pass carries the caption; the others keep a blank label so
    // that the columns line up.
    for (const auto& [kind, text, klass, height, metres] : {std::tuple{78, 79, 49, 80, 50}, std::tuple{81, 82, 51, 83, 52},
                                                            std::tuple{84, 85, 53, 86, 54}})
        row({label(kind == 78 ? "その他の地域・地区等" : ""), &ImText1[kind], &ImText1[text], &ImNumber1[klass], &ImText1[height], "種",
             &ImNumber1[metres], "ｍ", stretch()},
            admin);
    row({label("そ　の　他"), &ImText1[50], stretch()}, admin);
    row({label(""), &ImText1[51], stretch()}, admin);
    forms::Control* site = &FrameGroup[6];
    row({label("規　　模"), &ImNumber1[25], "㎡", stretch()}, site);
    row({label("間　　口"), &ImNumber1[26], "ｍ　奥　行", &ImNumber1[27], "ｍ", stretch()}, site);
    row({label("形　　状"), &ImText1[53], inner("接面道路"), &ImText1[54], stretch()}, site);
    // One pass per road apart from the front one. dir, a and b index ImText1 and width indexes
    // ImNumber1, so the first pass places text 87, number 55, then text 88 and 89. The indexes
    // match otherRoadWidths and the other-road text range in spec().
    for (const auto& [dir, width, a, b] : {std::tuple{87, 55, 88, 89}, std::tuple{90, 56, 91, 92}, std::tuple{93, 57, 94, 95}})
        row({label(dir == 87 ? "事例地の" : ""), "（", &ImText1[dir], "）方", &ImNumber1[width], "ｍ", &ImText1[a], &ImText1[b],
             stretch()},
            site);
    row({label(""), &LabelNote[10], stretch()}, site);
    row({label("そ　の　他"), &ImText1[56], stretch()}, site);
    row({label(""), &ImText1[57], stretch()}, site);
    row({&FrameGroup[5]}, &PanelColumn[2]);
    row({&FrameGroup[6]}, &PanelColumn[2]);
    // The two columns and the closing note are three separate rows, so they are stacked on the
    // page.
    row({&PanelColumn[1], stretch()}, &SSPanel2[1]);
    row({&PanelColumn[2], stretch()}, &SSPanel2[1]);
    row({&LabelNote[2], stretch()}, &SSPanel2[1]);

    // --- 土地価格 ---
    forms::Control* land = &FrameGroup[7];
    row({&LabelNote[3], stretch()}, land);
    // The captions around the boxes down to (Ａ) read as one formula. With 100, 98, 100 and 105 in
    // boxes 30 to 33, a price of 50,000 reads 50,000 x 100/100 x 98/100 x 100/100 x 100/105, about
    // 46,667.
    row({label("(4) 取引価格"), &ImNumber1[29], "円／㎡", stretch()}, land);
    row({label("(5) 事情補正"), "100 /", &ImNumber1[30], stretch()}, land);
    // The monthly rate stands to the right of the adjustment but is entered first: Enter goes from
    // 30 to 24 and then back to 31, because the adjustment is worked out from the rate.
    row({label("(6) 時点修正"), &ImNumber1[31], "/ 100", inner("月率変動率"), &ImNumber1[24], &CSCmdTuki[0], &CSCmdBtn2[1],
         &Label_Jiten_Syuusei, stretch()},
        land);
    row({label("(7) 建付減価"), "100 /", &ImNumber1[32], &Check1[0], stretch()}, land);
    row({label("(8) 標準化補正"), "100 /", &ImNumber1[33], caption("事例地の個別的要因の標準化補正", 0), stretch()}, land);
    row({label("推定価格 (Ａ)"), &ImNumber1[34], "円／㎡", &SetLabel[0], stretch()}, land);
    row({label(""), &SetLabel[1], stretch()}, land);
    row({&LabelNote[7], stretch()}, land);
    // Boxes 58 to 63 are the breakdown of the 標準化補正 in box 33. All of them are locked, as is box
    // 33 itself.
    row({&CSCmd_T01_4[0], "街路", &ImNumber1[58], "交通・接近", &ImNumber1[59], "環境", &ImNumber1[60], stretch()}, land);
    row({&CSCmd_T01_4[1], "画地", &ImNumber1[61], "行政", &ImNumber1[62], "その他", &ImNumber1[63], stretch()}, land);
    row({forms::grow(vaSpread1[0])}, land);
    row({&MsgPanelYoin[4], stretch()}, land);
    row({&LabelNote[8], &CSCmd_T01_4[3], stretch()}, land);
    // spec().landLevel points at text 111 and numbers 83, 84 and 86 of this block, so a change of
    // index here has to be made there too.
    row({label("価格年"), &ImText1[111], &ImNumber1[83], "年", &ImNumber1[84], "月", &ImNumber1[85], "日", stretch()}, land);
    row({label("相続税路線価"), &ImNumber1[86], "円／㎡", inner("補正率"), &ImNumber1[87], stretch()}, land);
    row({label("月率変動率"), &ImNumber1[88], inner("時点修正率"), &ImNumber1[89], &Label_Jiten_Syuusei_1, stretch()}, land);
    // (Ａ) is box 34 further up this page and (Ｂ) is box 90; the ratio goes to box 91.
    row({label("比準価格水準 (Ｂ)"), &ImNumber1[90], "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), &ImNumber1[91], stretch()}, land);
    row({&LabelNote[5], stretch()}, land);
    row({&FrameGroup[7], stretch()}, &SSPanel2[2]);

    // --- 借地権価格 ---
    forms::Control* lease = &FrameGroup[8];
    row({&LabelNote[4], stretch()}, lease);
    row({&CSCmdBtn1[1], stretch()}, lease);
    // Mirrors the land chain, but the indexes run downward, from 41 for the price to 36 for the
    // result. The monthly rate 44 is again entered before the adjustment in 39.
    row({label("(2) 借地権価格"), &ImNumber1[41], "円/㎡", stretch()}, lease);
    row({label("(3) 事情補正"), "100 /", &ImNumber1[40], stretch()}, lease);
    row({label("(4) 時点修正"), &ImNumber1[39], "/ 100", inner("月率変動率"), &ImNumber1[44], &CSCmdTuki[1], &CSCmdBtn2[2],
         &Label_Jiten_Syuusei2, stretch()},
        lease);
    row({label("(5) a 個別条件"), "100 /", &ImNumber1[38], stretch()}, lease);
    row({label("　　b 借地条件"), "100 /", &ImNumber1[37], stretch()}, lease);
    row({label("推定価格 (Ａ)"), &ImNumber1[36], "円／㎡", &SetLabel[2], stretch()}, lease);
    row({label(""), &SetLabel[3], stretch()}, lease);
    row({&LabelNote[9], &CSCmd_T01_4[2], stretch()}, lease);
    // The same block as on the land page with every number index raised by 9: 83 becomes 92, 86
    // becomes 95 and 91 becomes 100. Only the era is a text box, 112 instead of 111.
    // spec().leaseLevel refers to these boxes.
    row({label("価格年"), &ImText1[112], &ImNumber1[92], "年", &ImNumber1[93], "月", &ImNumber1[94], "日", stretch()}, lease);
    row({label("相続税路線価"), &ImNumber1[95], "円／㎡", inner("補正率"), &ImNumber1[96], stretch()}, lease);
    row({label("月率変動率"), &ImNumber1[97], inner("時点修正率"), &ImNumber1[98], &Label_Jiten_Syuusei2_1, stretch()}, lease);
    row({label("比準価格水準 (Ｂ)"), &ImNumber1[99], "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), &ImNumber1[100], stretch()}, lease);
    row({&LabelNote[6], stretch()}, lease);
    row({&FrameGroup[8], stretch()}, &SSPanel2[3]);

    // Stays last: a row added after this call would not yet exist when it runs.
    adoptLayoutChildren();
}
