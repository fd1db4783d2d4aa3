// The layout of the three transaction cards as one table: every row of the printed cards, in
// their order, with the cards that have it and each card's box numbers. A row the cards share is
// written once, so changing one of its items changes it on every card that has the row.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/ui/transaction_card_screen.h"
#include "core/common/date_boxes.h"
#include "masters/lookups.h"

namespace cases {

namespace card_rows {

// The cards a row belongs to.
enum Cards : unsigned { T01 = 1, T02 = 2, T03 = 4, AllCards = T01 | T02 | T03 };

// The label columns: a section's (the large-factory and golf captions are longer), the summary's
// and a label inside a row.
constexpr std::array<int, 3> kSectionLabel = {1900, 2100, 2100};
// One width for the three cards, unlike `kSectionLabel`, and used by the rows of the summary
// column; the longest summary captions have to fit it on every card.
constexpr int kWideLabel = 2500;
// This width is not just for labels in mid-row: it also leads the rows of the key, viewing, street
// and station groups, so changing it moves the first box of those rows too.
constexpr int kInnerLabel = 1300;

// A box number of a card that has no such box (its rows leave that card out).
constexpr int no = -1;

// A control by name and index (-1 for a single control); no name: the card has none there.
struct Ref {
    // What this holds depends on the item's kind: the caption text, the control name, or an empty
    // string for a box, where the index alone counts. The pointer is kept as it is in a table that
    // lives until the program ends, so pass string literals, not text built at run time.
    const char* name = nullptr;
    int index = -1;
};

// One place of a row as each card has it: a caption, a box (ImText1, ImNumber1) or a control.
struct Item {
    // The first four kinds become captions and differ in where their width comes from. `Text` and
    // `Number` pick a box by index, `Named` finds a control by name and index, and `Stretch`
    // carries no refs. The `switch` in `buildCardLayout` treats a kind without its own case as a
    // control, so a new caption kind needs a case there.
    enum Kind : unsigned char { Caption, SectionLabel, InnerLabel, WideLabel, Text, Number, Named, Stretch };
    Kind kind = Caption;
    // Subscripted by the card's kind minus one: 0 general, 1 large factory, 2 golf course. The
    // three-argument helpers below take their arguments in this same order.
    std::array<Ref, 3> at{};  // per card: the caption text or the control name, and the index
    // Read for `Caption` items; the label kinds take their width from the constants above and
    // ignore this.
    int width = 0;            // a caption's fixed width
    // Copied to the layout item for boxes and named controls; on a caption or a stretch it has no
    // effect.
    bool grow = false;

    // Left implicit so that a bare literal such as "年" can stand in a row's list and become a
    // caption with width 0 and the same text on the three cards.
    Item(const char* text) : at{Ref{text}, Ref{text}, Ref{text}} {}
    Item(Kind k, std::array<Ref, 3> refs, int w = 0) : kind(k), at(refs), width(w) {}
};

// The base of the label helpers: it fills the three texts and leaves the width at 0, because the
// layout chooses the width from the kind.
Item text3(Item::Kind k, const char* a, const char* b, const char* c) { return Item(k, {Ref{a}, Ref{b}, Ref{c}}); }
Item label(const char* text) { return text3(Item::SectionLabel, text, text, text); }
Item inner(const char* text) { return text3(Item::InnerLabel, text, text, text); }
Item wide(const char* text) { return text3(Item::WideLabel, text, text, text); }
// For a row the cards share under different captions: the first road price reads 相続路線 ① on the
// general card, 相続税路線価 ① on the large-factory card and 路線価 ① on the golf card.
Item wide(const char* t01, const char* t02, const char* t03) { return text3(Item::WideLabel, t01, t02, t03); }
Item caption(const char* text, int width) { return Item(Item::Caption, {Ref{text}, Ref{text}, Ref{text}}, width); }
// The name is empty, not null, since the kind already says which box array to use. A card without
// the box is marked by the index `no` alone, and nothing tests for it at lookup: the row's `cards`
// must leave that card out.
Item box(Item::Kind k, int t01, int t02, int t03) { return Item(k, {Ref{"", t01}, Ref{"", t02}, Ref{"", t03}}); }
// ImText1 and ImNumber1: one number on every card, or each card's own.
Item T(int i) { return box(Item::Text, i, i, i); }
// `T(99, 107, 102)` is ImText1(99) on the general card, ImText1(107) on the large-factory card and
// ImText1(102) on the golf card.
Item T(int t01, int t02, int t03) { return box(Item::Text, t01, t02, t03); }
Item N(int i) { return box(Item::Number, i, i, i); }
Item N(int t01, int t02, int t03) { return box(Item::Number, t01, t02, t03); }
// A control: the same on every card, the same array at each card's index, or each card's own.
Item C(const char* name, int index = -1) { return Item(Item::Named, {Ref{name, index}, Ref{name, index}, Ref{name, index}}); }
// One array, another index per card: `C("SSPanel2", 2, 2, 3)` puts the land prices on panel 2, but
// on panel 3 of the golf card, whose panel 2 holds the course history.
Item C(const char* name, int t01, int t02, int t03) {
    return Item(Item::Named, {Ref{name, t01}, Ref{name, t02}, Ref{name, t03}});
}
// For a place where the cards have different controls. The station row has `Cmd_Eki` on the
// general card and `CmdGMap(0)` on the golf card; the empty `Ref{}` in the middle is never looked
// up because that row leaves the large-factory card out.
Item C(Ref t01, Ref t02, Ref t03) { return Item(Item::Named, {t01, t02, t03}); }
// Works on a copy, so an item shared by several rows is not changed for the others.
Item grow(Item i) {
    i.grow = true;
    return i;
}
// Closes most rows. The rows that put a group into one of the `PanelColumn` columns, and the row
// of the `vaSpread1` grid, leave it out.
const Item S(Item::Stretch, {});

// One line of one container. Rows reach the layout in table order, so rows of the same container
// keep their order even when rows of another one stand between them. A container can itself be an
// item of a later row: the street group is filled first and then placed in a panel.
struct Row {
    // A sum of `Cards` bits. A card outside the mask skips the whole row, which is what makes `no`
    // and `Ref{}` harmless in its place.
    unsigned cards;
    // Resolved per card like any other item, so a shared row can go into a container with a
    // different index on each card.
    Item in;  // the container
    std::vector<Item> items;
    // A date: its first boxes are the era, the year and as many of the month and the day as it
    // has (2 for an era year, 4 for a whole date).
    int dateBoxes = 0;
};
using Rows = std::vector<Row>;

// 相続税路線価 ① and the two spare road prices: the summary of the large-factory card has them
// at its end, the other cards after the land use.
Rows roadPrices(unsigned cards) {
    // The two calls, with T01 | T03 and with T02, give each card these rows exactly once;
    // overlapping masks would place the same boxes twice on one card.
    const Item left = C("PanelColumn", 0);
    // The closing 2 takes the first two boxes of the row as an era year. On the general card these
    // are ImText1(99) and ImNumber1(72); the price in ImNumber1(73) comes third and stays out of
    // the date check.
    return {
        {cards, left, {wide("相続路線 ①", "相続税路線価 ①", "路線価 ①"), T(99, 107, 102), N(72, 75, 63), "年", N(73, 76, 64), "円/㎡", S}, 2},
        {cards, left, {wide("予備②"), T(100, 108, 103), N(74, 77, 65), "年", N(75, 78, 66), "円/㎡", S}, 2},
        {cards, left, {wide("予備③"), T(101, 109, 104), N(76, 79, 67), "年", N(77, 80, 68), "円/㎡", S}, 2},
    };
}

// Puts the table together in printed order: header and start of the summary, road prices of two
// cards, rest of the summary, road prices of the large-factory card, then the condition and price
// sections. The road prices are why the summary is split into separate lists; the order of the
// appends is the order on screen.
Rows build() {
    const Item keys = C("FrameGroup", 0), view = C("SSPanel3");
    const Item left = C("PanelColumn", 0), street = C("FrameGroup", 2), near = C("FrameGroup", 3);
    // The large-factory card uses group 3 for its station and bus stop (`near`), so its other
    // access rows go into group 9. On the other two cards the access rows are group 3.
    const Item access = C("FrameGroup", 3, 9, 3), env = C("FrameGroup", 4), admin = C("FrameGroup", 5);
    const Item site = C("FrameGroup", 6), land = C("FrameGroup", 7), lease = C("FrameGroup", 8);
    // The same group number as `lease`, with another meaning: group 8 is the leasehold price on
    // the general and large-factory cards and the course history on the golf card. The masks keep
    // the two sets of rows apart, so a lease row must not include T03, nor a history row T01 or
    // T02.
    const Item history = C("FrameGroup", 8);
    // The golf card has four land classes, split over two rows, the second under an empty label so
    // that its options line up; the other cards have three in one row. Where the general card has
    // 地番 and その他の地番等 in one row, the others use two, and `no` fills the general card's place in
    // them.
    Rows rows = {
        // --- header: key rows and viewing information ---
        {AllCards, keys, {inner("管理番号"), C("ImT1", 0), "－", C("ImN1", 0), C("LabelNote", 0), C("CSCmdBtn1", 2), C("CSCmdBtn1", 0),
                          C("CSCmdBtn1", 3), S}},
        {AllCards, keys, {inner("事例番号"), C("ImT1", 1), "－", C("ImN1", 1), C("CSCmdBtn2", 5), S}},
        {T01 | T02, keys, {inner("土地区分"), C("Option1", 0), C("Option1", 1), C("Option1", 2), S}},
        {T03, keys, {inner("土地区分"), C("Option1", 0), C("Option1", 1), S}},
        {T03, keys, {inner(""), C("Option1", 2), C("Option1", 3), S}},
        {AllCards, view, {inner("閲覧評価員"), N(70, 68, 57), T(89, 96, 91), S}},
        {AllCards, view, {inner("閲覧日"), T(90, 97, 92), N(66, 64, 53), "年", N(67, 65, 54), "月", N(68, 66, 55), "日", S}, 4},
        // One box a row: the block stands beside the key frame within a 1366-wide screen.
        {AllCards, view, {inner("ログ番号"), T(91, 98, 93), S}},
        {AllCards, view, {inner("識別ｺｰﾄﾞ"), T(93, 100, 95), S}},
        {AllCards, view, {inner("収集用番号"), T(92, 99, 94), "－", N(69, 67, 56), C("CSCmdBtn2", 6), S}},
        {AllCards, C("SSPanel4"), {keys, view, S}},

        // --- 概　要 ---
        {AllCards, left, {wide("県ｺｰﾄﾞ"), N(64, 71, 60), inner("市区町村ｺｰﾄﾞ"), N(65, 72, 61), T(88, 101, 96), inner("評価員"),
                          T(60, 61, 64), S}},
        {AllCards, left, {wide("所在（市区町村名は除く）"), T(59, 37, 63), S}},
        {T01, left, {wide("地番"), T(94), inner("その他の地番等"), T(95), S}},
        {T02 | T03, left, {wide("地番"), T(no, 102, 97), S}},
        {T02 | T03, left, {wide("その他の地番等"), T(no, 103, 98), S}},
        {AllCards, left, {wide("印刷用所在地"), T(2), C("Command1", 0), S}},
        {AllCards, left, {wide("「住居表示」"), T(96, 104, 99), S}},
        {AllCards, left, {wide("仮換地番号"), T(97, 105, 100), S}},
        {AllCards, left, {wide("位置情報"), "Y座標緯度", N(62, 69, 58), "X座標経度", N(63, 70, 59), C("CSCmd_Map"), S}},
        {AllCards, left, {wide("郵便番号"), T(98, 106, 101), inner("標高"), N(71, 73, 62), "ｍ", S}},
        {T01 | T03, left, {wide("種　　別"), T(3), "混在（", T(4), "）", "（", T(5), "）見込地", S}},
        {T02, left, {wide("種　　別"), T(3), "混在（", T(4), "）", S}},
        {AllCards, left, {wide(""), "その他（", T(6), "）", S}},
        {AllCards, left, {wide("類　　型"), T(61, 64, 65), inner("その他の時"), T(62, 65, 66), S}},
        {AllCards, left, {wide("土地の利用の現況"), T(7), S}},
    };
    // These rows follow 土地の利用の現況 on the general and golf cards. The returned list lives until the
    // loop ends, so its rows can be moved out instead of copied.
    for (Row& r : roadPrices(T01 | T03)) rows.push_back(std::move(r));
    // The building date counts three boxes because it has no day: on the large-factory card
    // ImText1(110), ImNumber1(81) and ImNumber1(82) are checked as era, year and month. The
    // transaction date has all four.
    Rows summary = {
        {AllCards, left, {wide("取引時点"), T(8), N(2), "年", N(3), "月", N(4), "日", S}, 4},
        {AllCards, left, {wide("規　　模"), N(10), "㎡", inner("建物延床面積"), N(28), "㎡", S}},
        {AllCards, left, {wide("建築時期"), T(104, 110, 105), N(96, 81, 69), "年", N(97, 82, 70), "月", S}, 3},
        {AllCards, left, {wide("取引価格等　土地"), N(6), "円　（", N(7), "円／㎡）", C("UnitPriceNote", 0), S}},
        {AllCards, left, {wide("★ 更地価格等補正"), N(0, 45, 1), "円／㎡", S}},
        {AllCards, left, {wide("建　　物"), N(8), "円　（", N(9), "円／㎡）", C("UnitPriceNote", 1), S}},
        {AllCards, left, {wide("そ　の　他"), N(1, 74, 11), "円", C("CSCmdHai", 1), S}},
        {AllCards, left, {wide("総　　額"), N(5), "円", C("CSCmdHai", 2), S}},
        {T01 | T02, left, {wide("※ 取引の内容"), T(9), C("LabelNote", 1), S}},
        {T01 | T02, left, {wide("※ 契約の種類"), T(10), inner("※借地権割合"), N(11), "％", S}},
        {AllCards, left, {wide("事 情 補 正"), T(11), N(12), "％程度", T(12), S}},
        {AllCards, left, {wide("その他（　）"), T(13), S}},
        {AllCards, left, {wide("理由（　）"), T(14), S}},
    };
    for (Row& r : summary) rows.push_back(std::move(r));
    // Has to come after the summary: on the large-factory card the road prices stand below the
    // reason row.
    for (Row& r : roadPrices(T02)) rows.push_back(std::move(r));

    // Box numbers are reused between cards for different facts. ImText1(38) is the nuisance
    // facility on the general card, the airport on the large-factory card and the state of the
    // facilities on the golf card, so read a row's mask before moving or renumbering a box. Groups
    // are filled first, then set into columns, then into the `SSPanel2` panels. On the
    // large-factory card street and station share column 4; on the others the street group stands
    // directly beside the summary.
    Rows conditions = {
        {AllCards, street, {inner("方　　位"), T(63, 66, 67), C("SSCheck1", 0), S}},
        {T01 | T03, street, {inner("道路幅員"), N(13), "ｍ", S}},
        {T02, street, {inner("道路幅員等"), N(13), "ｍ", inner("駅前区分"), T(67), S}},
        {T01 | T03, street, {inner("駅前区分"), T(64, no, 68), S}},
        {AllCards, street, {inner("歩道の状態"), T(65, 68, 69), S}},
        {T01, street, {inner("歩道（接面）"), N(14), "ｍ", S}},
        {T01, street, {inner("車　　道"), N(15), "ｍ", S}},
        {T01, street, {inner("歩道（対面）"), N(16), "ｍ", S}},
        {T02, street, {inner("歩道（接面）"), N(14), "ｍ", inner("歩道（対面）"), N(16), "ｍ", S}},
        {T01 | T03, street, {inner("舗装の有無"), T(15), S}},
        {T01 | T03, street, {inner("道路の種別"), T(16), S}},
        {T02, street, {inner("舗装の有無"), T(15), inner("道路の種別"), T(16), S}},
        {AllCards, street, {inner("（路 線 名）"), T(17), S}},
        {AllCards, street, {inner("道路の系統"), T(18), S}},
        {T02, street, {inner("幹線道路への接続"), "（", T(0), "線）", N(20), "ｍ", S}},
        {AllCards, street, {inner("そ　の　他"), T(19), S}},
        {AllCards, street, {inner(""), T(20), S}},
        {AllCards, street, {inner(""), T(21), S}},
        {T02, street, {inner(""), T(1), S}},
        // The large-factory card's station and bus stop stand in its summary.
        {T02, near, {inner("最寄り駅"), T(22), "線", S}},
        {T02, near, {inner(""), T(23), "駅", C("Cmd_Eki"), C("cmdPointMap", 3), S}},
        {T02, near, {inner("近接区分"), T(71), "方位", T(72), "へ", N(17), T(24), S}},
        {T02, near, {inner("ﾊﾞｽ停 社名"), T(74), "路線", T(75), S}},
        {T02, near, {inner("停留所"), T(76), C("Cmd_Bus"), C("cmdPointMap", 4), S}},
        {T02, near, {inner("方　　位"), T(77), "道路距離", N(47), "ｍ", S}},
        {T02, C("PanelColumn", 4), {street}},
        {T02, C("PanelColumn", 4), {near}},
        {T01 | T03, C("SSPanel2", 0), {left, street, S}},
        {T02, C("SSPanel2", 0), {left, C("PanelColumn", 4), S}},

        // --- 状　態 ---
        {T01 | T03, access, {label("最寄り駅への距離"), T(22), "線", T(23), "駅", C(Ref{"Cmd_Eki"}, Ref{}, Ref{"CmdGMap", 0}),
                             C("cmdPointMap", 0), S}},
        {T01 | T03, access, {label("近接区分"), T(66, no, 70), "方位", T(67, no, 71), "へ", N(17), T(24), S}},
        {T01, access, {label("ﾊﾞｽ停 社名"), T(25), "路線", T(26), C("Cmd_Bus"), C("cmdPointMap", 1), S}},
        {T01, access, {label("停留所"), T(27), "方位", T(86), "道路距離", N(44), "ｍ", S}},
        {T01, access, {label("都心への距離"), T(28), N(18), T(29), S}},
        {T01, access, {label("最寄り公共施設"), T(87), N(61), "ｍ", C("Cmd_Pulic"), C("cmdPointMap", 2), S}},
        {T01, access, {label("商業中心への距離"), T(30), N(19), T(31), C("Cmd_Busi"), C("cmdPointMap", 3), S}},
        {T01, access, {label("そ　の　他"), T(32), N(35), T(55), C("Cmd_Etc"), C("cmdPointMap", 4), S}},
        {T03, access, {label("ﾊﾞｽ停 社名"), T(25), "路線", T(26), S}},
        {T03, access, {label("停留所"), T(27), C("CmdGMap", 1), C("cmdPointMap", 1), S}},
        {T03, access, {label("方　　位"), T(72), "へ", N(0), T(0), S}},
        {T03, access, {label("ＩＣからの距離"), T(28), "ＩＣから", N(18), T(29), C("CmdGMap", 2), C("cmdPointMap", 2), S}},
        {T03, access, {label("そ　の　他"), T(32), "へ", N(35), T(55), C("CmdGMap", 3), C("cmdPointMap", 3), S}},
        {T02, access, {label("都心への距離"), T(28), "へ", N(18), T(29), S}},
        {T02, access, {label("関連産業との接近性"), T(5), "へ", N(0), T(25), S}},
        {T02, access, {label("公 共 岸 壁"), T(26), "へ", N(1), T(27), S}},
        {T02, access, {label("高速道路I.C.及び"), T(30), "より", N(19), T(31), C("CmdGMap", 0), C("cmdPointMap", 0), S}},
        {T02, access, {label("幹線道路への接近性"), T(32), "より", N(15), T(40), C("CmdGMap", 1), C("cmdPointMap", 1), S}},
        {T02, access, {label("空港への接近性"), T(38), "へ", N(42), T(41), C("CmdGMap", 2), C("cmdPointMap", 2), S}},
        {T02, access, {label("そ　の　他"), T(39), "へ", N(35), T(42), S}},
        {AllCards, access, {label(""), T(33), S}},
        {AllCards, access, {label(""), T(34), S}},
        {T02, access, {label("最寄り駅への距離"), T(69), "線", T(70), "駅へ", N(46), T(73), S}},
        {T01 | T03, env, {label("供給処理施設"), "上水道", T(35), "下水道", T(36), "都市ガス", T(37), S}},
        {T01, env, {label("公害嫌悪施設"), T(38), "（施設名", T(39), "）", S}},
        {T01 | T03, env, {label("区画整理事業等"), T(40), S}},
        {T01 | T03, env, {label("地　勢　・　地　盤"), "（", T(41), "）　（", T(42), "）", S}},
        {T02, env, {label("動力資源及び用排水"), "（動力資源）", T(43), S}},
        {T02, env, {label("に関する費用等"), "（工業用水）", T(44), "（工場排水）", T(45), S}},
        {T02, env, {label("公害発生の危険性"), T(49), "（", T(52), "）", S}},
        {T02, env, {label("輸送施設の状況"), "港湾（", T(55), "）", S}},
        {T02, env, {label(""), "鉄道（", T(58), "）", S}},
        {T02, env, {label(""), "道路（", T(59), "）", S}},
        {T02, env, {label("地盤・地質等"), T(36), S}},
        {AllCards, env, {label("規　　模"), N(20, 43, 20), "㎡", S}},
        {AllCards, env, {label("そ　の　他"), T(43, 60, 43), S}},
        {T01 | T03, env, {label(""), T(44), S}},
        {T01 | T03, env, {label(""), T(45), S}},
        {T02, env, {label("環境条件 そ の 他"), T(63), S}},
        {T02, env, {label(""), T(35), S}},
        {AllCards, env, {label(""), C("CSCmd_T01_2", 2), C("CSCmd_T01_2", 3), S}},
        {AllCards, C("PanelColumn", 1), {access}},
        {AllCards, C("PanelColumn", 1), {env}},

        {AllCards, admin, {label("区　　域"), T(46), "用途地域", T(47), S}},
        {AllCards, admin, {label("建　蔽　率"), "法定", N(21), "％　実効", N(45, 48, 37), "％", S}},
        {AllCards, admin, {label(""), C("MsgPanel_T01_3", 0), S}},
        {AllCards, admin, {label("容　積　率"), "法定", N(22), "％　実効", N(23), "％", C("CSCmd_TOOL", 0), C("Label_KYouseki_T01_3"), S}},
        {AllCards, admin, {label("防 火 規 制"), T(48), S}},
        {AllCards, admin, {label("その他の地域・地区等"), T(68, 78, 73), T(69, 79, 74), N(46, 49, 38), T(70, 80, 75), "種", N(47, 50, 39), "ｍ", S}},
        {AllCards, admin, {label(""), T(71, 81, 76), T(72, 82, 77), N(48, 51, 40), T(73, 83, 78), "種", N(49, 52, 41), "ｍ", S}},
        {AllCards, admin, {label(""), T(74, 84, 79), T(75, 85, 80), N(50, 53, 42), T(76, 86, 81), "種", N(51, 54, 43), "ｍ", S}},
        {T01 | T03, admin, {label("高 度 制 限"), T(49), "最高限度（", N(24), "）ｍ", S}},
        {AllCards, admin, {label("そ　の　他"), T(50), S}},
        {AllCards, admin, {label(""), T(51), S}},
        {T01 | T03, admin, {label(""), T(52), S}},
        {AllCards, site, {label("規　　模"), N(25), "㎡", S}},
        {AllCards, site, {label("間　　口"), N(26), "ｍ　奥　行", N(27), "ｍ", S}},
        {AllCards, site, {label("形　　状"), T(53), inner("接面道路"), T(54), S}},
        {AllCards, site, {label("事例地の"), "（", T(77, 87, 82), "）方", N(52, 55, 44), "ｍ", T(78, 88, 83), T(79, 89, 84), S}},
        {AllCards, site, {label(""), "（", T(80, 90, 85), "）方", N(53, 56, 45), "ｍ", T(81, 91, 86), T(82, 92, 87), S}},
        {AllCards, site, {label(""), "（", T(83, 93, 88), "）方", N(54, 57, 46), "ｍ", T(84, 94, 89), T(85, 95, 90), S}},
        {AllCards, site, {label(""), C("LabelNote", 10, 10, 7), S}},
        {AllCards, site, {label("そ　の　他"), T(56), S}},
        {AllCards, site, {label(""), T(57), S}},
        {T01 | T03, site, {label(""), T(58), S}},
        {AllCards, C("PanelColumn", 2), {admin}},
        {AllCards, C("PanelColumn", 2), {site}},
        // One column: side by side the conditions would not fit a 1366-pixel screen.
        {AllCards, C("SSPanel2", 1), {C("PanelColumn", 1), S}},
        {AllCards, C("SSPanel2", 1), {C("PanelColumn", 2), S}},
        {AllCards, C("SSPanel2", 1), {C("LabelNote", 2, 2, 1), S}},

        // --- ゴルフ場の歴史 (the golf card's third section) ---
        {T03, history, {C("LabelNote", 2), S}},
        {T03, history, {label("ゴルフ場の歴史"), T(1), S}},
        {T03, history, {label("所属会員数・品格"), T(9), S}},
        {T03, history, {label("デザイン・景観等"), T(10), S}},
        {T03, history, {label("自然環境等の良否"), T(30), S}},
        {T03, history, {label("サーキュレーション"), T(31), S}},
        {T03, history, {label("諸施設の設備状況"), T(38), S}},
        {T03, history, {label("管　理　状　況"), T(39), S}},
        {T03, history, {label("そ　の　他"), T(59), S}},
        {T03, history, {label(""), T(60), S}},
        {T03, history, {label(""), T(61), S}},
        {T03, history, {label(""), T(62), S}},
        {T03, C("SSPanel2", 2), {history, S}},

        // --- 土地価格 ---
        {AllCards, land, {C("LabelNote", 3), S}},
        {AllCards, land, {label("(4) 取引価格"), N(29), "円／㎡", S}},
        {AllCards, land, {label("(5) 事情補正"), "100 /", N(30), S}},
        {AllCards, land, {label("(6) 時点修正"), N(31), "/ 100", inner("月率変動率"), N(42, 24, 36), C("CSCmdTuki", 0), C("CSCmdBtn2", 1),
                          C("Label_Jiten_Syuusei"), S}},
        {AllCards, land, {label("(7) 建付減価"), "100 /", N(32), C("Check1", 0), S}},
        {AllCards, land, {label("(8) 標準化補正"), "100 /", N(33), caption("事例地の個別的要因の標準化補正", 0), S}},
        {AllCards, land, {label("推定価格 (Ａ)"), N(34), "円／㎡", C("SetLabel", 0), S}},
        {AllCards, land, {label(""), C("SetLabel", 1), S}},
        {AllCards, land, {C("LabelNote", 7, 7, 5), S}},
        {AllCards, land, {C("CSCmd_T01_4", 0), "街路", N(55, 58, 47), "交通・接近", N(56, 59, 48), "環境", N(57, 60, 49), S}},
        {AllCards, land, {C("CSCmd_T01_4", 1), "画地", N(58, 61, 50), "行政", N(59, 62, 51), "その他", N(60, 63, 52), S}},
        {AllCards, land, {grow(C("vaSpread1", 0))}},
        {AllCards, land, {C("MsgPanelYoin", 4), S}},
        {AllCards, land, {C("LabelNote", 8, 8, 6), C("CSCmd_T01_4", 3), S}},
        {AllCards, land, {label("価格年"), T(102, 111, 106), N(78, 83, 71), "年", N(79, 84, 72), "月", N(80, 85, 73), "日", S}, 4},
        {AllCards, land, {label("相続税路線価"), N(81, 86, 74), "円／㎡", inner("補正率"), N(82, 87, 75), S}},
        {AllCards, land, {label("月率変動率"), N(83, 88, 76), inner("時点修正率"), N(84, 89, 77), C("Label_Jiten_Syuusei_1"), S}},
        {AllCards, land, {label("比準価格水準 (Ｂ)"), N(85, 90, 78), "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), N(86, 91, 79), S}},
        {AllCards, land, {C("LabelNote", 5, 5, 4), S}},
        {AllCards, C("SSPanel2", 2, 2, 3), {land, S}},

        // --- 借地権価格 (the general and large-factory cards) ---
        {T01 | T02, lease, {C("LabelNote", 4), S}},
        {T01 | T02, lease, {C("CSCmdBtn1", 1), S}},
        {T01 | T02, lease, {label("(2) 借地権価格"), N(41), "円/㎡", S}},
        {T01 | T02, lease, {label("(3) 事情補正"), "100 /", N(40), S}},
        {T01 | T02, lease, {label("(4) 時点修正"), N(39), "/ 100", inner("月率変動率"), N(43, 44, no), C("CSCmdTuki", 1), C("CSCmdBtn2", 2),
                            C("Label_Jiten_Syuusei2"), S}},
        {T01 | T02, lease, {label("(5) a 個別条件"), "100 /", N(38), S}},
        {T01 | T02, lease, {label("　　b 借地条件"), "100 /", N(37), S}},
        {T01 | T02, lease, {label("推定価格 (Ａ)"), N(36), "円／㎡", C("SetLabel", 2), S}},
        {T01 | T02, lease, {label(""), C("SetLabel", 3), S}},
        {T01 | T02, lease, {C("LabelNote", 9), C("CSCmd_T01_4", 2), S}},
        {T01 | T02, lease, {label("価格年"), T(103, 112, no), N(87, 92, no), "年", N(88, 93, no), "月", N(89, 94, no), "日", S}, 4},
        {T01 | T02, lease, {label("相続税路線価"), N(90, 95, no), "円／㎡", inner("補正率"), N(91, 96, no), S}},
        {T01 | T02, lease, {label("月率変動率"), N(92, 97, no), inner("時点修正率"), N(93, 98, no), C("Label_Jiten_Syuusei2_1"), S}},
        {T01 | T02, lease, {label("比準価格水準 (Ｂ)"), N(94, 99, no), "円／㎡", caption("価格比 (Ａ)／(Ｂ)", 1800), N(95, 100, no), S}},
        {T01 | T02, lease, {C("LabelNote", 6), S}},
        {T01 | T02, C("SSPanel2", 3), {lease, S}},
    };
    for (Row& r : conditions) rows.push_back(std::move(r));
    return rows;
}

// The table is built on the first call and then shared by every card of the program. It holds
// names and numbers, no controls, so nothing in it belongs to one open card.
const Rows& cardRows() {
    static const Rows rows = build();
    return rows;
}

// The notes (LabelNote) and groups (FrameGroup) of the cards: each card's index, -1 where it has none.
struct Note {
    // Kept by pointer like the texts of the rows, so a literal is needed here as well.
    const char* text;
    std::array<int, 3> index;
    // Applied to notes; a group takes only its caption from this struct.
    bool red = false, bold = false;
};
// On each card the indexes must run from 0 without a gap, here 0 to 10 on the general and
// large-factory cards and 0 to 7 on the golf card: the layout creates one label per index and
// reads its text without a null test. Removing a note therefore means renumbering the later ones,
// and the `LabelNote` indexes in the rows with them.
const std::vector<Note>& notes() {
    static const std::vector<Note> n = {
        {"ここでEnter", {0, 0, 0}},
        {"※ 借地権単独・複合不動産・底地に係わる事例の場合に記入する。", {1, 1, -1}, true},
        {"※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。", {2, 2, 1}, true},
        {"※　この画面は、土地区分が「更地等」・「更地+借地権等」の場合のみの入力です！", {3, 3, -1}, true},
        {"※　この画面は、土地区分が「借地権等」・「更地+借地権等」の場合のみの入力です！", {4, 4, -1}, true},
        {"※　この画面は、土地区分が「ゴルフ場用地等」の場合のみの入力です！", {-1, -1, 2}, true},
        {"※　この画面は、土地区分が「更地等」の場合のみの入力です！", {-1, -1, 3}, true},
        {"※価格水準は、公的フォーマット項目に含まれません。", {5, 5, 4}, true},
        {"※価格水準は、公的フォーマット項目に含まれません。", {6, 6, -1}, true},
        {"▼標準化補正の内訳", {7, 7, 5}, false, true},
        {"▼価格水準", {8, 8, 6}, false, true},
        {"▼価格水準", {9, 9, -1}, false, true},
        {"※ 前面道路を除く", {10, 10, 7}, true},
    };
    return n;
}
// The same rule of unbroken indexes holds here: 0 to 8 on the general and golf cards, 0 to 9 on
// the large-factory card. That card shows 接近条件 twice, once for the station and bus stop (3) and
// once for the other distances (9).
const std::vector<Note>& groups() {
    static const std::vector<Note> g = {
        {"管理番号", {0, 0, 0}},         {"閲覧情報", {1, 1, 1}},   {"街路条件", {2, 2, 2}},
        {"接近条件", {3, 3, 3}},         {"環境条件", {4, 4, 4}},   {"行政的条件", {5, 5, 5}},
        {"事例地の画地条件等", {6, 6, 6}}, {"土地価格", {7, 7, 7}},   {"借地権価格", {8, 8, -1}},
        {"ゴルフ場の歴史", {-1, -1, 8}},   {"接近条件", {-1, 9, -1}},
    };
    return g;
}
// The columns of the body (PanelColumn): the large-factory card has a fifth for its street and access.
constexpr std::array<int, 3> kColumns = {4, 5, 4};

// The captions of the card's notes or groups in index order.
std::vector<const Note*> byIndex(const std::vector<Note>& all, int card) {
    // Holds pointers into the list passed in, so that list must outlive the result; `notes()` and
    // `groups()` return static lists that never change.
    std::vector<const Note*> out;
    for (const Note& n : all)
        if (n.index[card] >= 0) {
            // Grows to the index just met and fills the slots between with null, so the entries
            // need not stand in index order. An index no entry uses stays null, and of two entries
            // with the same index the later one wins.
            if (static_cast<int>(out.size()) <= n.index[card]) out.resize(n.index[card] + 1, nullptr);
            out[n.index[card]] = &n;
        }
    return out;
}

}  // namespace card_rows

using namespace card_rows;

// Creates the boxes, the no-road check box and the land-class options that the table refers to, so
// it has to run before `buildCardLayout`.
void TransactionCardScreen::buildCardBoxes(const CardBoxes& b) {
    // Must come first: the lines below reach into ImText1 and ImNumber1 by number.
    addBoxes(b.numbers, b.texts);
    // Full-line boxes get width 6000 and half-line boxes 4200; a box in both lists ends up with
    // 4200, since that loop runs second.
    for (int i : b.lineTexts) ImText1[i].setSize(6000, 0);
    for (int i : b.halfLineTexts) ImText1[i].setSize(4200, 0);
    // Results, not input: the user can neither type into them nor stop at them with the Tab key.
    for (int i : b.derivedNumbers) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    for (int i : b.navyNumbers) ImNumber1[i].setForeColor(forms::rgb(0, 0, 128));
    // The municipality name is treated like a derived number, but its box number comes from the
    // card's `spec_`, not from `CardBoxes`.
    ImText1[spec_.municipalityNameBox].setLocked(true);
    ImText1[spec_.municipalityNameBox].setTabStop(false);
    // Era boxes and code boxes take Japanese input; number boxes and the postal code do not.
    for (int i : b.japaneseTexts) ImText1[i].setImeMode(forms::ImeMode::On);
    // Set after the loop, so the postal code keeps the input method off even if its box is also
    // listed in `japaneseTexts`.
    ImText1[b.postalCodeText].setImeMode(forms::ImeMode::Off);
    masters::takePostalCodeWithHyphen(ImText1[b.postalCodeText]);

    auto& noRoad = SSCheck1.add(0);
    noRoad.setThreeD(true);
    noRoad.setCaption("接面道路なし");
    // The position in `landClasses` becomes the option's index. The table places options 0 to 2 on
    // the general and large-factory cards and 0 to 3 on the golf card, so the list needs at least
    // that many captions.
    for (int i = 0; i < static_cast<int>(b.landClasses.size()); ++i) Option1.add(i).setCaption(b.landClasses[i]);
}

// Creates the notes, groups and columns first, since the rows refer to them by name, then walks
// the table and hands each row of this card to `row()` with its container. The buttons, panels and
// other named controls in the table must already exist when this runs.
void TransactionCardScreen::buildCardLayout() {
    // Turns kind 1, 2 or 3 into the subscript of the three-element arrays; another kind would read
    // outside them.
    const int card = spec_.kind - 1;
    const std::vector<const Note*> cardNotes = byIndex(notes(), card);
    for (int i = 0; i < static_cast<int>(cardNotes.size()); ++i) {
        // The label gets the index it has in the table, so `C("LabelNote", 7, 7, 5)` finds the
        // heading of the standardisation details on all three cards.
        forms::Label& l = LabelNote.add(i);
        l.setCaption(cardNotes[i]->text);
        if (cardNotes[i]->red) l.setForeColor(forms::rgb(255, 0, 0));
        if (cardNotes[i]->bold) l.setFont("", 0, true);
    }
    const std::vector<const Note*> cardGroups = byIndex(groups(), card);
    for (int i = 0; i < static_cast<int>(cardGroups.size()); ++i) FrameGroup.add(i).setCaption(cardGroups[i]->text);
    // Only the large-factory card gets a `PanelColumn(4)`, and only rows marked T02 alone mention
    // it.
    for (int i = 0; i < kColumns[card]; ++i) PanelColumn.add(i);

    // Finds the control an item or a container stands for on this card. Boxes are taken straight
    // from their arrays by number; everything else is searched by name and index.
    auto control = [&](const Item& item) -> forms::Control& {
        const Ref& r = item.at[card];
        forms::Control* c = nullptr;
        if (item.kind == Item::Text) c = &ImText1[r.index];
        else if (item.kind == Item::Number) c = &ImNumber1[r.index];
        else if (r.name) c = find(r.name, r.index);
        // A wrong name or a control that was not created stops the building of the card with a
        // message naming it, such as `Cmd_Eki(-1)`, instead of leaving a hole in the row. Boxes do
        // not come this way, as their pointer is set from the array element.
        if (!c) throw std::logic_error(name() + ": no control " + (r.name ? r.name : "") + "(" + std::to_string(r.index) + ") for its layout");
        return *c;
    };
    // Matches the `Cards` values: the golf card has subscript 2, and 1 shifted by 2 is 4, which is
    // `T03`.
    const unsigned bit = 1u << card;
    for (const Row& r : cardRows()) {
        // This test has to precede any lookup, because a skipped row may hold `no` or an empty
        // `Ref` for this card.
        if (!(r.cards & bit)) continue;
        std::vector<forms::LayoutItem> items;
        std::vector<forms::Control*> date;
        for (const Item& i : r.items) {
            switch (i.kind) {
            case Item::Caption: items.push_back(forms::caption(i.at[card].name, i.width)); break;
            case Item::SectionLabel: items.push_back(forms::caption(i.at[card].name, kSectionLabel[card])); break;
            case Item::InnerLabel: items.push_back(forms::caption(i.at[card].name, kInnerLabel)); break;
            case Item::WideLabel: items.push_back(forms::caption(i.at[card].name, kWideLabel)); break;
            case Item::Stretch: items.push_back(forms::stretch()); break;
            // Boxes and named controls end here; a container placed as an item of another row is a
            // named control like a button.
            default: {
                forms::LayoutItem item;
                item.control = &control(i);
                item.grow = i.grow;
                items.push_back(item);
                // Collects the first `dateBoxes` boxes from the left and passes over captions and
                // named controls. With `dateBoxes` at 0 nothing is collected. An extra box placed
                // before the era box would be taken as part of the date.
                if ((i.kind == Item::Text || i.kind == Item::Number) && static_cast<int>(date.size()) < r.dateBoxes)
                    date.push_back(item.control);
            }
            }
        }
        if (!date.empty()) {
            // Parts the row does not have become null: an era year leaves month and day empty, the
            // building date only the day.
            date.resize(4, nullptr);
            // The casts are not checked at run time, so a date row must list its era as a `Text`
            // item first and then year, month and day as `Number` items. A null part stays null
            // through the cast.
            core::CheckDateBoxes({static_cast<forms::TextBox*>(date[0]), static_cast<forms::NumberBox*>(date[1]),
                                  static_cast<forms::NumberBox*>(date[2]), static_cast<forms::NumberBox*>(date[3])});
        }
        // The container goes through the same lookup as the items, so a missing one raises the
        // same error.
        row(std::move(items), &control(r.in));
    }
    // Called once, after the last row, when the containers have received all their rows.
    adoptLayoutChildren();
}

}  // namespace cases
