#include "exchange/pubformat/ui/coming_back.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "platform/dao/val.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"

namespace exchange::pubformat {

namespace {

using reading::readerTrimmed;

enum class Box { Text, Number, SupplementText, GridText, Main };

// A box of the three transaction cards (-1 where a card has none, or its import never writes it).
struct CardBox {
    Box where;
    int general, largeFactory, golf;
    const char* name;
};

// The boxes whose stored value the import makes from a code of its list, through a wording table,
// or works out again from other columns. Boxes it takes as they stand are not named (they come
// back as they left), nor those it never writes (no column: the README lists them).
const std::vector<CardBox>& cardBoxes() {
    static const std::vector<CardBox> boxes = {
        {Box::Main, 3, 3, 3, "種別"},  // 主テーブル's, which the card's text 3 shows
        {Box::Text, 8, 8, 8, "取引時点（年号）"},
        {Box::Text, 9, 9, -1, "取引の内容"},
        {Box::Text, 11, 11, 11, "事情補正"},
        {Box::Text, 12, 12, 12, "事情補正の程度"},
        {Box::Text, 15, 15, 15, "舗装の有無"},
        {Box::Text, 16, 16, 16, "道路の種別"},
        {Box::Text, 18, 18, 18, "道路の系統"},
        {Box::Number, 17, 17, 17, "最寄り駅への距離"},
        {Box::Text, 24, 24, 24, "最寄り駅への距離（単位）"},
        {Box::Number, 18, 18, -1, "都心への距離"},
        {Box::Text, 29, 29, -1, "都心への距離（単位）"},
        {Box::Number, 19, -1, -1, "商業中心への距離"},
        {Box::Text, 31, -1, -1, "商業中心への距離（単位）"},
        {Box::Number, -1, 0, -1, "関連産業との接近性"},
        {Box::Text, -1, 25, -1, "関連産業との接近性（単位）"},
        {Box::Number, -1, 15, -1, "幹線道路への接近性"},
        {Box::Text, -1, 40, -1, "幹線道路への接近性（単位）"},
        {Box::Number, -1, -1, 0, "バス停への距離"},
        {Box::Text, -1, -1, 0, "バス停への距離（単位）"},
        {Box::Number, 35, 35, 35, "その他の施設への距離"},
        {Box::Text, 55, 42, 55, "その他の施設への距離（単位）"},
        {Box::Text, 35, -1, 35, "上水道"},
        {Box::Text, 36, -1, 36, "下水道"},
        {Box::Text, 37, -1, 37, "都市ガス"},
        {Box::Text, -1, 36, -1, "地盤・地質等"},
        {Box::Text, 38, -1, -1, "公害嫌悪施設"},
        {Box::Text, 39, -1, -1, "公害嫌悪施設（施設名）"},
        {Box::Text, -1, 49, -1, "公害発生の危険性"},
        {Box::Text, 46, 46, 46, "区域"},
        {Box::Text, 47, 47, 47, "用途地域"},
        {Box::Text, 48, 48, 48, "防火規制"},
        {Box::Text, 49, -1, -1, "高度制限"},
        {Box::Number, 24, -1, -1, "最高限度"},
        {Box::Text, 68, 78, 73, "その他の地域・地区等①"},
        {Box::Text, 70, 80, 75, "その他の地域・地区等①（高度の区分）"},
        {Box::Text, 71, 81, 76, "その他の地域・地区等②"},
        {Box::Text, 73, 83, 78, "その他の地域・地区等②（高度の区分）"},
        {Box::Text, 74, 84, 79, "その他の地域・地区等③"},
        {Box::Text, 76, 86, 81, "その他の地域・地区等③（高度の区分）"},
        {Box::Text, 53, 53, 53, "形状"},
        {Box::Text, 54, 54, 54, "接面道路"},
        {Box::Text, 77, 87, 82, "側道①（方位）"},
        {Box::Text, 78, 88, 83, "側道①（舗装）"},
        {Box::Text, 79, 89, 84, "側道①（種類）"},
        {Box::Text, 80, 90, 85, "側道②（方位）"},
        {Box::Text, 81, 91, 86, "側道②（舗装）"},
        {Box::Text, 82, 92, 87, "側道②（種類）"},
        {Box::Text, 83, 93, 88, "側道③（方位）"},
        {Box::Text, 84, 94, 89, "側道③（舗装）"},
        {Box::Text, 85, 95, 90, "側道③（種類）"},
        // A 更地 line carries no 建付減価 (the import takes 0), and the price is worked out again.
        {Box::Number, 32, 32, 32, "建付減価"},
        {Box::Number, 34, 34, 34, "推定価格"},
        {Box::Text, 60, 61, 64, "評価員"},
        {Box::Text, 61, 64, 65, "類型"},
        {Box::Text, 63, 66, 67, "前面道路の方位"},
        {Box::Number, 200, 200, 200, "接面道路なし"},  // ticked when the line's direction has no code
        {Box::Text, 64, 67, 68, "駅前区分"},
        {Box::Text, 65, 68, 69, "歩道の状態"},
        {Box::Text, 66, 71, 70, "最寄り駅の近接区分"},
        {Box::Text, 67, 72, 71, "最寄り駅の方位"},
        {Box::Text, 86, 77, 72, "バス停の方位"},
        {Box::Text, 88, 101, 96, "市区町村名"},
        {Box::Text, 89, 96, 91, "閲覧評価員"},
        {Box::Text, 90, 97, 92, "閲覧日（年号）"},
        {Box::Number, 66, 64, 53, "閲覧日（年）"},
        {Box::Text, 99, 107, 102, "路線価①（年号）"},
        {Box::Number, 72, 75, 63, "路線価①（年）"},
        {Box::Text, 100, 108, 103, "路線価②（年号）"},
        {Box::Number, 74, 77, 65, "路線価②（年）"},
        {Box::Text, 101, 109, 104, "路線価③（年号）"},
        {Box::Number, 76, 79, 67, "路線価③（年）"},
        {Box::Text, 104, 110, 105, "建築時期（年号）"},
        {Box::SupplementText, 2, 2, -1, "借地権等の建築時期（年号）"},
        {Box::SupplementText, 10, 10, -1, "借地権等の事情補正"},
        {Box::SupplementText, 14, 14, -1, "借地権等の権利の種類"},
        {Box::GridText, 1, 1, 1, "標準化補正（条件）"},
        {Box::GridText, 3, 3, 3, "標準化補正（項目）"},
    };
    return boxes;
}

// The stored text as the card shows it, a number in its plain form.
std::string shownText(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isText()) return readerTrimmed(v.text());
    return generalNumber(v.toDouble());
}

bool sameNumber(double a, double b) { return std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(a)); }

const char* const kDivisions[] = {"", "更地等", "借地権等", "更地+借地権等"};

}  // namespace

std::string ChangeNote(const std::string& box, const std::string& stored, const std::optional<std::string>& back) {
    // A long text is named by its beginning.
    auto quoted = [](const std::string& t) {
        if (t.empty()) return std::string("（空欄）");
        // The text whole when it has no more than 30 characters (counted, none made), else its first 30.
        std::size_t at = 0;
        for (int n = 0; n < 30 && at < t.size(); ++n) text::utf8::next(t, at);
        if (at >= t.size()) return "「" + t + "」";
        std::string head;
        at = 0;
        for (int n = 0; n < 30; ++n) head += text::utf8::encode(text::utf8::next(t, at));
        return "「" + head + "…」";
    };
    std::string s = box + (stored.empty() ? std::string("（空欄）") : quoted(stored)) + "→";
    if (!back) return s + "（取り込まれません）";
    return s + quoted(*back);
}

std::vector<std::string> TransactionChanges(int kind, const reading::ImportPreview& preview, const HeldValues& held) {
    static const char* const kForms[][2] = {{"SO_T01_1", "SO_T01_2"}, {"SO_T02_1", "SO_T02_2"}, {"SO_T03_1", ""}};
    const int k = kind >= 1 && kind <= 3 ? kind - 1 : 0;
    const std::string form = kForms[k][0], second = kForms[k][1];
    // The tables' names made once, not at every box.
    static const std::string kMain = "主テーブル", kTexts = "文字テーブル", kNumbers = "実数テーブル", kGridTexts = "SS文字テーブル";
    std::vector<std::string> notes;
    // The kind of case: the line tells leasehold from the rest (its 宅地類型), nothing more.
    if (kind != 3) {
        const int stored = text::wholeNumber<int>(dao::vbVal(held.mainField("土地区分"))).value_or(0);
        if (const dao::Variant* back = preview.field(kMain, "土地区分")) {
            const int b = text::wholeNumber<int>(back->toDouble()).value_or(0);
            if ((stored == 2) != (b == 2) && b >= 1 && b <= 3)
                notes.push_back(ChangeNote("土地区分", stored >= 1 && stored <= 3 ? kDivisions[stored] : "", std::string(kDivisions[b])));
        }
    }
    for (const CardBox& box : cardBoxes()) {
        const int control = k == 0 ? box.general : k == 1 ? box.largeFactory : box.golf;
        if (control < 0) continue;
        switch (box.where) {
        case Box::Text:
        case Box::SupplementText: {
            const bool supplement = box.where == Box::SupplementText;
            if (supplement && second.empty()) break;
            const std::string stored = held.text(control, supplement);
            const dao::Variant* back = preview.value(kTexts, {supplement ? second : form, control});
            if (!back) {
                if (!stored.empty()) notes.push_back(ChangeNote(box.name, stored, std::nullopt));
            } else if (std::string shown = shownText(*back); shown != stored) {
                notes.push_back(ChangeNote(box.name, stored, std::move(shown)));
            }
            break;
        }
        case Box::Number: {
            const double stored = held.number(control, false);
            const dao::Variant* back = preview.value(kNumbers, {form, control});
            const double b = back && back->isNumeric() ? back->toDouble() : 0;
            if (!back && stored != 0) notes.push_back(ChangeNote(box.name, generalNumber(stored), std::nullopt));
            else if (back && !sameNumber(stored, b)) notes.push_back(ChangeNote(box.name, generalNumber(stored), generalNumber(b)));
            break;
        }
        case Box::Main: {
            const std::string stored = readerTrimmed(held.mainField(box.name));
            const dao::Variant* back = preview.field(kMain, box.name);
            if (!back) break;
            if (std::string shown = shownText(*back); shown != stored) notes.push_back(ChangeNote(box.name, stored, std::move(shown)));
            break;
        }
        case Box::GridText:
            for (int row = 1; row <= 12; ++row) {
                const std::string stored = held.gridText(row, control);
                // A leasehold line's import leaves the land chain's grid as the case has it.
                const dao::Variant* back = preview.value(kGridTexts, {form, 0, row, control});
                if (!back) continue;
                if (std::string shown = shownText(*back); shown != stored)
                    notes.push_back(ChangeNote(std::string(box.name) + std::to_string(row) + "行目", stored, std::move(shown)));
            }
            break;
        }
    }
    return notes;
}

namespace {

// The rental case's fields the import makes from a code of its list or works out again.
const char* const kRentalAsked[] = {"調査和暦", "土地の種別", "共益費との関係", "駐車場料金との関係", "賃料水準", "契約形態",
                                    "階層１", "階層２", "方位", "賃貸和暦", "契約賃貸", "契約用途", "契約内装", "ＯＡフロアー",
                                    "オートロック", "ＥＶ", "事情の有無", "品等", "構造", "建築和暦", "最寄り駅方位",
                                    "最寄りバス停方位", "区域区分", "用途地域", "所在地番", "特記事項"};

// The rental case's numbers the import works out again from other columns (the dates' eras and
// parts) or rounds (the position to seven decimals).
struct RentalNumberBox {
    int page, value;
    const char* name;
};
const RentalNumberBox kRentalNumbers[] = {{1, 5, "調査年月日（年）"}, {1, 6, "調査年月日（月）"}, {1, 7, "調査年月日（日）"},
                                          {1, 11, "賃貸時点（年）"},   {1, 12, "賃貸時点（月）"},   {1, 13, "賃貸時点（日）"},
                                          {1, 31, "位置情報（緯度）"}, {1, 32, "位置情報（経度）"}};

}  // namespace

std::vector<std::string> RentalChanges(const reading::ImportPreview& preview, const HeldValues& held) {
    std::vector<std::string> notes;
    for (const RentalNumberBox& b : kRentalNumbers) {
        const double stored = held.rentalNumber(b.page, b.value);
        const dao::Variant* back = preview.value("賃貸事例２", {b.page, b.value});
        if (!back) {
            if (stored != 0) notes.push_back(ChangeNote(b.name, generalNumber(stored), std::nullopt));
        } else if (!sameNumber(stored, back->toDouble())) {
            notes.push_back(ChangeNote(b.name, generalNumber(stored), generalNumber(back->toDouble())));
        }
    }
    for (const char* field : kRentalAsked) {
        const std::string stored = readerTrimmed(held.mainField(field));
        const dao::Variant* back = preview.field("賃貸事例１", field);
        if (!back) {
            if (!stored.empty()) notes.push_back(ChangeNote(field, stored, std::nullopt));
        } else if (shownText(*back) != stored) {
            notes.push_back(ChangeNote(field, stored, shownText(*back)));
        }
    }
    return notes;
}

std::vector<AskedBox> AskedBoxes(int kind) {
    std::vector<AskedBox> out;
    if (kind == 4) {
        for (const char* f : kRentalAsked) out.push_back({"賃貸事例１", f, 0, f});
        for (const RentalNumberBox& b : kRentalNumbers) out.push_back({"賃貸事例２", std::to_string(b.page), b.value, b.name});
        return out;
    }
    static const char* const kForms[][2] = {{"SO_T01_1", "SO_T01_2"}, {"SO_T02_1", "SO_T02_2"}, {"SO_T03_1", ""}};
    const int k = kind >= 1 && kind <= 3 ? kind - 1 : 0;
    if (kind != 3) out.push_back({"主テーブル", "土地区分", 0, "土地区分"});
    for (const CardBox& box : cardBoxes()) {
        const int control = k == 0 ? box.general : k == 1 ? box.largeFactory : box.golf;
        if (control < 0) continue;
        switch (box.where) {
        case Box::Text: out.push_back({"文字テーブル", kForms[k][0], control, box.name}); break;
        case Box::Number: out.push_back({"実数テーブル", kForms[k][0], control, box.name}); break;
        case Box::SupplementText:
            if (*kForms[k][1]) out.push_back({"文字テーブル", kForms[k][1], control, box.name});
            break;
        case Box::GridText: out.push_back({"SS文字テーブル", kForms[k][0], control, box.name}); break;
        case Box::Main: out.push_back({"主テーブル", box.name, 0, box.name}); break;
        }
    }
    return out;
}

}  // namespace exchange::pubformat
