// The boxes of SO_T01_1 with their formats, ranges and lengths, and the card's layout: the header,
// the viewing information and the four sections, each in the order of the printed card.
#include <vector>
#include "masters/lookups.h"

#include "cases/ui/SO_T01_1.h"

namespace {

using forms::LayoutItem;

constexpr forms::Color kRed = forms::rgb(255, 0, 0);
constexpr forms::Color kNavy = forms::rgb(0, 0, 128);

using cases::NumberFormatRow;
using cases::TextLimitRow;

// One row per format: the pattern, the lowest and highest value, and the ImNumber1 indices that
// share them. The indices 0 to 97 each occur exactly once; a new box needs its entry here, and an
// index moved to another row has to leave its old one.
const std::vector<NumberFormatRow> kNumberFormats = {
    {"#", -9, 9, {46, 48, 50}},
    {"##", -99, 99, {2, 3, 4, 64, 66, 67, 68, 72, 74, 76, 78, 79, 80, 87, 88, 89, 96, 97}},
    {"###", -999, 999, {21, 45, 47, 49, 51, 65}},
    {"####", -9999, 9999, {22, 23}},
    {"#####", -99999, 99999, {61}},
    {"####0", -99999, 99999, {44}},
    {"######", -999999, 999999, {69}},
    {"00000", -999999, 999999, {70}},
    {"##0.0", -999.9, 999.9, {13, 14, 15, 16, 24, 26, 27, 30, 31, 32, 33, 37, 38, 39, 40, 52, 53, 54, 55, 56, 57, 58, 59, 60, 84, 93}},
    {"##0.0", 0, 999.9, {12}},  // 事情補正 ％ takes no negative value
    {"####0.0", -99999.9, 99999.9, {17, 18, 19, 35}},
    {"#,##0.0", -9999.9, 9999.9, {71}},
    {"#0.00", -99.99, 99.99, {43, 83, 92}},
    {"#0.00", -99.9, 99.99, {42}},
    {"##0.00", -999.99, 999.99, {11, 82, 86, 91, 95}},
    {"##,###,##0.00", -99999999.99, 99999999.99, {10, 20, 25, 28}},
    {"#0.0000000", -99.9999999, 99.9999999, {62}},
    {"##0.0000000", -999.9999999, 999.9999999, {63}},
    {"###,###,###", -999999999, 999999999, {0, 7, 9, 29, 34, 36, 41, 73, 75, 77}},
    {"###,###,##0", -999999999, 999999999, {81, 85, 90, 94}},
    {"###,###,###,###", -999999999999, 999999999999, {1, 5, 6, 8}},
};

// The same scheme for ImText1: a length limit, then the boxes it applies to. The indices 2 to 104
// each occur once. There is no 0 or 1, as the text parts of the 管理番号 and 事例番号 are the separate
// boxes ImT1[0] and ImT1[1].
const std::vector<TextLimitRow> kTextLimits = {
    {2, {65}},
    {4, {8, 15, 18, 24, 29, 31, 35, 36, 37, 38, 49, 55, 63, 67, 70, 73, 76, 77, 80, 83, 86, 90, 99, 100, 101, 102, 103, 104}},
    {6, {10, 47, 78, 81, 84}},
    {7, {98}},
    {8, {54, 79, 82, 85}},
    {10, {12, 16, 25, 26, 41, 42, 46, 48, 53}},
    {12, {61, 62, 64, 66}},
    {16, {11, 68, 69, 71, 72, 74, 75}},
    {18, {91}},
    {20, {3, 4, 5, 6, 9, 13, 22, 23, 27, 39, 60, 87, 88, 92}},
    {24, {93}},
    {30, {17, 19, 20, 21, 28, 30, 32, 33, 34, 40, 43, 44, 45, 50, 51, 52, 56, 57, 58, 89, 94}},
    {40, {14}},
    {50, {7}},
    {60, {2, 59}},
    {70, {96, 97}},
    {120, {95}},
};

constexpr int kSectionLabel = 1900;       // the label column of a section
constexpr int kWideLabel = 2500;   // the label column of the summary, whose captions are longer
constexpr int kShortLabel = 1300;  // labels inside a row

}  // namespace

// Sets up the boxes from the two tables, then adjusts single ones by index. addBoxes has to come
// first, because the lines after it address ImNumber1 and ImText1 entries without adding them. The
// check box and the land class options are not in the tables and are added here.
void SO_T01_1::buildBoxes() {
    addBoxes(kNumberFormats, kTextLimits);
    // Wider boxes where the printed card gives a whole line.
    for (int i : {2, 59, 96, 97, 7}) ImText1[i].setSize(6000, 0);
    ImText1[95].setSize(4200, 0);
    for (int i : {14, 17, 19, 20, 21, 33, 34, 43, 44, 45, 50, 51, 52, 56, 57, 58}) ImText1[i].setSize(4200, 0);
    // Derived and summary boxes are shown, not typed.
    for (int i : {5, 25, 29, 30, 33, 34, 36, 37, 40, 41, 55, 56, 57, 58, 59, 60, 85, 86, 94, 95}) {
        // Locking stops typing but is set together with the tab stop, so that Tab does not halt at
        // a figure the user cannot change. Their values come from the card's recomputation or from
        // other parts of the program.
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    // The two 推定価格 (Ａ) results, 34 in the land section and 36 in the leasehold section, stand out
    // in navy.
    for (int i : {34, 36}) ImNumber1[i].setForeColor(kNavy);
    // Box 88 stands beside the 市区町村ｺｰﾄﾞ (box 65) and is for display only, so it is treated like
    // the derived number boxes.
    ImText1[88].setLocked(true);
    ImText1[88].setTabStop(false);
    // Era boxes and code boxes take Japanese input; number boxes and codes do not.
    for (int i : {63, 67, 77, 80, 83, 86}) ImText1[i].setImeMode(forms::ImeMode::On);
    ImText1[98].setImeMode(forms::ImeMode::Off);
    // A postal code typed as 123-4567 has eight characters while the limit of box 98 is 7, the
    // digits alone, so this box needs its own handling of the hyphen.
    masters::takePostalCodeWithHyphen(ImText1[98]);

    // Check boxes and land class.
    auto& noRoad = SSCheck1.add(0);
    noRoad.setThreeD(true);
    noRoad.setCaption("接面道路なし");
    // The position is the option's index: 0 更地等, 1 借地権等, 2 both. LabelNote[3] and LabelNote[4]
    // tell the user which of these classes each price section is meant for, so a change of wording
    // here concerns those notes too.
    static const char* const classes[] = {"更地等", "借地権等", "更地+借地権等"};
    for (int i = 0; i < 3; ++i) Option1.add(i).setCaption(classes[i]);
}

// Gives the buttons their captions and the shared wiring. The clicks of the five route buttons are
// not set here but in buildTables, where each opens its own route page, 0 to 4.
void SO_T01_1::buildButtons() {
    wireCommonButtons();
    for (forms::Button* b : {&Cmd_Eki, &Cmd_Bus, &Cmd_Pulic, &Cmd_Busi, &Cmd_Etc}) {
        b->setCaption("ルート");
        b->setToolTip("ルート検索");
    }
    // The index matches the route pages: 0 station, 1 bus stop, 2 public facility, 3 business
    // centre, 4 other, and the layout puts each button beside the route button of the same number.
    // All five are added before wirePointMapButtons, which wires them.
    for (int i = 0; i < 5; ++i) cmdPointMap.add(i).setCaption("最寄検索");
    wirePointMapButtons();
}

// Places the controls row by row. A row goes into the container given as its second argument, and
// the containers are then placed as rows of their own: frames into column panels, columns into the
// section panels SSPanel2[0] to SSPanel2[3], and the header into SSPanel4. The order of the calls
// is the order on the screen; box indices follow no such order, so a moved row usually needs a
// matching change in the Enter tables of buildTables.
void SO_T01_1::buildLayout() {
    using forms::caption;
    using forms::stretch;
    // The three helpers differ only in column width. Rows of one container use the same helper so
    // that their boxes line up, and an empty text keeps the column as an indent for continuation
    // lines.
    auto label = [](const char* text) { return caption(text, kSectionLabel); };
    auto inner = [](const char* text) { return caption(text, kShortLabel); };
    auto wide = [](const char* text) { return caption(text, kWideLabel); };

    // The position of a text is its LabelNote index, used for the colours, the fonts and the rows
    // below, so a new note belongs at the end. Equal texts are listed twice because each price
    // section needs a label of its own: 5 and 8 for the land, 6 and 9 for the leasehold.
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
    for (int i = 0; i < static_cast<int>(std::size(notes)); ++i) LabelNote.add(i).setCaption(notes[i]);
    // Red marks the ※ remarks, while 7 to 9 are the ▼ headings and are set in bold instead.
    for (int i : {1, 2, 3, 4, 5, 6, 10}) LabelNote[i].setForeColor(kRed);
    for (int i : {7, 8, 9}) LabelNote[i].setFont("", 0, true);

    static const char* const groups[] = {"管理番号", "閲覧情報", "街路条件", "接近条件", "環境条件", "行政的条件",
                                         "事例地の画地条件等", "土地価格", "借地権価格"};
    // These indices are used directly as parents below, for instance 2 for 街路条件 and 7 for 土地価格, so
    // the order of the captions must not change on its own.
    for (int i = 0; i < static_cast<int>(std::size(groups)); ++i) FrameGroup.add(i).setCaption(groups[i]);
    for (int i = 0; i < 4; ++i) PanelColumn.add(i);

    // --- header: key rows and viewing information ---
    forms::Control* keys = &FrameGroup[0];
    forms::Control* view = &SSPanel3;
    row({inner("管理番号"), &ImT1[0], "－", &ImN1[0], &LabelNote[0], &CSCmdBtn1[2], &CSCmdBtn1[0], &CSCmdBtn1[3], stretch()}, keys);
    row({inner("事例番号"), &ImT1[1], "－", &ImN1[1], &CSCmdBtn2[5], stretch()}, keys);
    row({inner("土地区分"), &Option1[0], &Option1[1], &Option1[2], stretch()}, keys);
    row({inner("閲覧評価員"), &ImNumber1[70], &ImText1[89], stretch()}, view);
    row({inner("閲覧日"), &ImText1[90], &ImNumber1[66], "年", &ImNumber1[67], "月", &ImNumber1[68], "日", stretch()}, view);
    // One box a row: the block stands beside the key frame within a 1366-wide screen.
    row({inner("ログ番号"), &ImText1[91], stretch()}, view);
    row({inner("識別ｺｰﾄﾞ"), &ImText1[93], stretch()}, view);
    row({inner("収集用番号"), &ImText1[92], "－", &ImNumber1[69], &CSCmdBtn2[6], stretch()}, view);
    // The key frame and the viewing panel stand side by side, and both are filled before they are
    // placed in the header.
    row({&FrameGroup[0], &SSPanel3, stretch()}, &SSPanel4);

    // --- 概　要 ---
    forms::Control* left = &PanelColumn[0];
    row({wide("県ｺｰﾄﾞ"), &ImNumber1[64], inner("市区町村ｺｰﾄﾞ"), &ImNumber1[65], &ImText1[88], inner("評価員"), &ImText1[60], stretch()}, left);
    row({wide("所在（市区町村名は除く）"), &ImText1[59], stretch()}, left);
    row({wide("地番"), &ImText1[94], inner("その他の地番等"), &ImText1[95], stretch()}, left);
    row({wide("印刷用所在地"), &ImText1[2], &Command1[0], stretch()}, left);
    row({wide("「住居表示」"), &ImText1[96], stretch()}, left);
    row({wide("仮換地番号"), &ImText1[97], stretch()}, left);
    // A latitude is at most 90 and a longitude at most 180, which is why box 62 is limited to two
    // places before the point and box 63 to three. Both keep seven decimals.
    row({wide("位置情報"), "Y座標緯度", &ImNumber1[62], "X座標経度", &ImNumber1[63], &CSCmd_Map, stretch()}, left);
    row({wide("郵便番号"), &ImText1[98], inner("標高"), &ImNumber1[71], "ｍ", stretch()}, left);
    row({wide("種　　別"), &ImText1[3], "混在（", &ImText1[4], "）", "（", &ImText1[5], "）見込地", stretch()}, left);
    row({wide(""), "その他（", &ImText1[6], "）", stretch()}, left);
    row({wide("類　　型"), &ImText1[61], inner("その他の時"), &ImText1[62], stretch()}, left);
    row({wide("土地の利用の現況"), &ImText1[7], stretch()}, left);
    // Three rows of one pattern: era, year, price per ㎡. Enter runs straight through them, 99 → 72
    // → 73, then 100 → 74 → 75 and 101 → 76 → 77, and from there goes on to 方位 (box 63) in the
    // street frame.
    row({wide("相続路線 ①"), &ImText1[99], &ImNumber1[72], "年", &ImNumber1[73], "円/㎡", stretch()}, left);
    row({wide("予備②"), &ImText1[100], &ImNumber1[74], "年", &ImNumber1[75], "円/㎡", stretch()}, left);
    row({wide("予備③"), &ImText1[101], &ImNumber1[76], "年", &ImNumber1[77], "円/㎡", stretch()}, left);
    row({wide("取引時点"), &ImText1[8], &ImNumber1[2], "年", &ImNumber1[3], "月", &ImNumber1[4], "日", stretch()}, left);
    row({wide("規　　模"), &ImNumber1[10], "㎡", inner("建物延床面積"), &ImNumber1[28], "㎡", stretch()}, left);
    row({wide("建築時期"), &ImText1[104], &ImNumber1[96], "年", &ImNumber1[97], "月", stretch()}, left);
    // From here on the number boxes are entered as 6, 7, 0, 8, 9, 1. As the indices do not ascend
    // with the rows, each of these steps has its own entry in enterOrder_.
    row({wide("取引価格等　土地"), &ImNumber1[6], "円　（", &ImNumber1[7], "円／㎡）", &UnitPriceNote[0], stretch()}, left);
    row({wide("★ 更地価格等補正"), &ImNumber1[0], "円／㎡", stretch()}, left);
    row({wide("建　　物"), &ImNumber1[8], "円　（", &ImNumber1[9], "円／㎡）", &UnitPriceNote[1], stretch()}, left);
    row({wide("そ　の　他"), &ImNumber1[1], "円", &CSCmdHai[1], stretch()}, left);
    // The total is locked, so Enter passes it by and goes from その他 (number box 1) directly to
    // 取引の内容 (text box 9).
    row({wide("総　　額"), &ImNumber1[5], "円", &CSCmdHai[2], stretch()}, left);
    row({wide("※ 取引の内容"), &ImText1[9], &LabelNote[1], stretch()}, left);
    row({wide("※ 契約の種類"), &ImText1[10], inner("※借地権割合"), &ImNumber1[11], "％", stretch()}, left);
    row({wide("事 情 補 正"), &ImText1[11], &ImNumber1[12], "％程度", &ImText1[12], stretch()}, left);
    row({wide("その他（　）"), &ImText1[13], stretch()}, left);
    row({wide("理由（　）"), &ImText1[14], stretch()}, left);

    forms::Control* street = &FrameGroup[2];
    row({inner("方　　位"), &ImText1[63], &SSCheck1[0], stretch()}, street);
    row({inner("道路幅員"), &ImNumber1[13], "ｍ", stretch()}, street);
    row({inner("駅前区分"), &ImText1[64], stretch()}, street);
    row({inner("歩道の状態"), &ImText1[65], stretch()}, street);
    row({inner("歩道（接面）"), &ImNumber1[14], "ｍ", stretch()}, street);
    row({inner("車　　道"), &ImNumber1[15], "ｍ", stretch()}, street);
    row({inner("歩道（対面）"), &ImNumber1[16], "ｍ", stretch()}, street);
    row({inner("舗装の有無"), &ImText1[15], stretch()}, street);
    row({inner("道路の種別"), &ImText1[16], stretch()}, street);
    row({inner("（路 線 名）"), &ImText1[17], stretch()}, street);
    row({inner("道路の系統"), &ImText1[18], stretch()}, street);
    row({inner("そ　の　他"), &ImText1[19], stretch()}, street);
    row({inner(""), &ImText1[20], stretch()}, street);
    row({inner(""), &ImText1[21], stretch()}, street);
    // The summary column and the street frame share one row, so they stand next to each other in
    // the first section.
    row({&PanelColumn[0], &FrameGroup[2], stretch()}, &SSPanel2[0]);

    // --- 状　態 ---
    forms::Control* access = &FrameGroup[3];
    // In this frame each destination row carries its route button and the cmdPointMap button of
    // the same destination; exchanging one without the other would offer two different searches on
    // one line.
    row({label("最寄り駅への距離"), &ImText1[22], "線", &ImText1[23], "駅", &Cmd_Eki, &cmdPointMap[0], stretch()}, access);
    row({label("近接区分"), &ImText1[66], "方位", &ImText1[67], "へ", &ImNumber1[17], &ImText1[24], stretch()}, access);
    row({label("ﾊﾞｽ停 社名"), &ImText1[25], "路線", &ImText1[26], &Cmd_Bus, &cmdPointMap[1], stretch()}, access);
    row({label("停留所"), &ImText1[27], "方位", &ImText1[86], "道路距離", &ImNumber1[44], "ｍ", stretch()}, access);
    row({label("都心への距離"), &ImText1[28], &ImNumber1[18], &ImText1[29], stretch()}, access);
    row({label("最寄り公共施設"), &ImText1[87], &ImNumber1[61], "ｍ", &Cmd_Pulic, &cmdPointMap[2], stretch()}, access);
    row({label("商業中心への距離"), &ImText1[30], &ImNumber1[19], &ImText1[31], &Cmd_Busi, &cmdPointMap[3], stretch()}, access);
    row({label("そ　の　他"), &ImText1[32], &ImNumber1[35], &ImText1[55], &Cmd_Etc, &cmdPointMap[4], stretch()}, access);
    row({label(""), &ImText1[33], stretch()}, access);
    row({label(""), &ImText1[34], stretch()}, access);
    forms::Control* env = &FrameGroup[4];
    row({label("供給処理施設"), "上水道", &ImText1[35], "下水道", &ImText1[36], "都市ガス", &ImText1[37], stretch()}, env);
    row({label("公害嫌悪施設"), &ImText1[38], "（施設名", &ImText1[39], "）", stretch()}, env);
    row({label("区画整理事業等"), &ImText1[40], stretch()}, env);
    row({label("地　勢　・　地　盤"), "（", &ImText1[41], "）　（", &ImText1[42], "）", stretch()}, env);
    row({label("規　　模"), &ImNumber1[20], "㎡", stretch()}, env);
    row({label("そ　の　他"), &ImText1[43], stretch()}, env);
    row({label(""), &ImText1[44], stretch()}, env);
    row({label(""), &ImText1[45], stretch()}, env);
    row({label(""), &CSCmd_T01_2[2], &CSCmd_T01_2[3], stretch()}, env);
    // Both frames go into one column panel, one row each, and so stand one below the other. The
    // panel itself is placed in the section further down.
    row({&FrameGroup[3]}, &PanelColumn[1]);
    row({&FrameGroup[4]}, &PanelColumn[1]);

    forms::Control* admin = &FrameGroup[5];
    row({label("区　　域"), &ImText1[46], "用途地域", &ImText1[47], stretch()}, admin);
    row({label("建　蔽　率"), "法定", &ImNumber1[21], "％　実効", &ImNumber1[45], "％", stretch()}, admin);
    row({label(""), &MsgPanel_T01_3[0], stretch()}, admin);
    row({label("容　積　率"), "法定", &ImNumber1[22], "％　実効", &ImNumber1[23], "％", &CSCmd_TOOL[0], &Label_KYouseki_T01_3, stretch()}, admin);
    row({label("防 火 規 制"), &ImText1[48], stretch()}, admin);
    // Builds three rows of the same shape from their box indices, with the caption on the first
    // only. The first tuple gives text 68 and 69, number 46, text 70 and number 47, which is also
    // the path Enter takes before it goes on to text 71. A changed tuple has to be matched in
    // enterOrder_.
    for (const auto& [kind, text, klass, height, metres] : {std::tuple{68, 69, 46, 70, 47}, std::tuple{71, 72, 48, 73, 49},
                                                            std::tuple{74, 75, 50, 76, 51}})
        row({label(kind == 68 ? "その他の地域・地区等" : ""), &ImText1[kind], &ImText1[text], &ImNumber1[klass], &ImText1[height], "種",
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
    // Again three equal rows, here for the roads other than the front road, as the red note under
    // them says. The first is text 77, number 52, text 78 and 79, and Enter then continues with
    // text 80 in the next row.
    for (const auto& [dir, width, a, b] : {std::tuple{77, 52, 78, 79}, std::tuple{80, 53, 81, 82}, std::tuple{83, 54, 84, 85}})
        row({label(dir == 77 ? "事例地の" : ""), "（", &ImText1[dir], "）方", &ImNumber1[width], "ｍ", &ImText1[a], &ImText1[b],
             stretch()},
            site);
    row({label(""), &LabelNote[10], stretch()}, site);
    row({label("そ　の　他"), &ImText1[56], stretch()}, site);
    row({label(""), &ImText1[57], stretch()}, site);
    row({label(""), &ImText1[58], stretch()}, site);
    row({&FrameGroup[5]}, &PanelColumn[2]);
    row({&FrameGroup[6]}, &PanelColumn[2]);
    // One column: side by side the conditions would not fit a 1366-pixel screen.
    row({&PanelColumn[1], stretch()}, &SSPanel2[1]);
    row({&PanelColumn[2], stretch()}, &SSPanel2[1]);
    row({&LabelNote[2], stretch()}, &SSPanel2[1]);

    // --- 土地価格 ---
    forms::Control* land = &FrameGroup[7];
    row({&LabelNote[3], stretch()}, land);
    row({label("(4) 取引価格"), &ImNumber1[29], "円／㎡", stretch()}, land);
    // The fixed 100 shows on which side of the fraction the entry stands. With 110 in box 30 the
    // row reads 100 / 110, a factor of about 0.909, whereas 98 in box 31 below reads 98 / 100, or
    // 0.98.
    row({label("(5) 事情補正"), "100 /", &ImNumber1[30], stretch()}, land);
    row({label("(6) 時点修正"), &ImNumber1[31], "/ 100", inner("月率変動率"), &ImNumber1[42], &CSCmdTuki[0], &CSCmdBtn2[1],
         &Label_Jiten_Syuusei, stretch()},
        land);
    row({label("(7) 建付減価"), "100 /", &ImNumber1[32], &Check1[0], stretch()}, land);
    row({label("(8) 標準化補正"), "100 /", &ImNumber1[33], caption("事例地の個別的要因の標準化補正", 0), stretch()}, land);
    row({label("推定価格 (Ａ)"), &ImNumber1[34], "円／㎡", &SetLabel[0], stretch()}, land);
    row({label(""), &SetLabel[1], stretch()}, land);
    row({&LabelNote[7], stretch()}, land);
    // The six boxes 55 to 60 are locked in buildBoxes; they show the breakdown of the
    // standardisation correction, and the grid for it follows underneath.
    row({&CSCmd_T01_4[0], "街路", &ImNumber1[55], "交通・接近", &ImNumber1[56], "環境", &ImNumber1[57], stretch()}, land);
    row({&CSCmd_T01_4[1], "画地", &ImNumber1[58], "行政", &ImNumber1[59], "その他", &ImNumber1[60], stretch()}, land);
    row({forms::grow(vaSpread1[0])}, land);
    row({&MsgPanelYoin[4], stretch()}, land);
    row({&LabelNote[8], &CSCmd_T01_4[3], stretch()}, land);
    row({label("価格年"), &ImText1[102], &ImNumber1[78], "年", &ImNumber1[79], "月", &ImNumber1[80], "日", stretch()}, land);
    row({label("相続税路線価"), &ImNumber1[81], "円／㎡", inner("補正率"), &ImNumber1[82], stretch()}, land);
    row({label("月率変動率"), &ImNumber1[83], inner("時点修正率"), &ImNumber1[84], &Label_Jiten_Syuusei_1, stretch()}, land);
    // Box 86 shows the ratio of the two prices as its caption gives it: with 120,000 for (Ａ) in
    // box 34 and 100,000 for (Ｂ) in box 85 it is 1.20. Both 85 and 86 are locked, so Enter leaves
    // this block at box 84, through its entry in enterSteps_.
    row({label("比準価格水準 (Ｂ)"), &ImNumber1[85], "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), &ImNumber1[86], stretch()}, land);
    row({&LabelNote[5], stretch()}, land);
    row({&FrameGroup[7], stretch()}, &SSPanel2[2]);

    // --- 借地権価格 ---
    forms::Control* lease = &FrameGroup[8];
    row({&LabelNote[4], stretch()}, lease);
    row({&CSCmdBtn1[1], stretch()}, lease);
    // Built like the land section, but its indices run backwards, from 41 for the price down to 36
    // for the result. Two factors, 38 and 37, take the place of 建付減価 and 標準化補正.
    row({label("(2) 借地権価格"), &ImNumber1[41], "円/㎡", stretch()}, lease);
    row({label("(3) 事情補正"), "100 /", &ImNumber1[40], stretch()}, lease);
    row({label("(4) 時点修正"), &ImNumber1[39], "/ 100", inner("月率変動率"), &ImNumber1[43], &CSCmdTuki[1], &CSCmdBtn2[2],
         &Label_Jiten_Syuusei2, stretch()},
        lease);
    row({label("(5) a 個別条件"), "100 /", &ImNumber1[38], stretch()}, lease);
    row({label("　　b 借地条件"), "100 /", &ImNumber1[37], stretch()}, lease);
    row({label("推定価格 (Ａ)"), &ImNumber1[36], "円／㎡", &SetLabel[2], stretch()}, lease);
    row({label(""), &SetLabel[3], stretch()}, lease);
    row({&LabelNote[9], &CSCmd_T01_4[2], stretch()}, lease);
    // Mirrors the price level rows of the land section with each number index raised by 9: 78
    // becomes 87, 81 becomes 90 and 86 becomes 95. The era box is text 103 instead of 102. Keep
    // the two blocks alike when one of them changes.
    row({label("価格年"), &ImText1[103], &ImNumber1[87], "年", &ImNumber1[88], "月", &ImNumber1[89], "日", stretch()}, lease);
    row({label("相続税路線価"), &ImNumber1[90], "円／㎡", inner("補正率"), &ImNumber1[91], stretch()}, lease);
    row({label("月率変動率"), &ImNumber1[92], inner("時点修正率"), &ImNumber1[93], &Label_Jiten_Syuusei2_1, stretch()}, lease);
    row({label("比準価格水準 (Ｂ)"), &ImNumber1[94], "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), &ImNumber1[95], stretch()}, lease);
    row({&LabelNote[6], stretch()}, lease);
    row({&FrameGroup[8], stretch()}, &SSPanel2[3]);

    // Stays the last step, after each section has received its rows.
    adoptLayoutChildren();
}
