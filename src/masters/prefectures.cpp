/*
 * Answers prefecture names by code, either straight from a constant table or from the program-wide
 * list copied out of it. LoadPrefectureNames must run before PrefectureNameByCode can answer
 * anything but an empty text.
 */
#include "masters/prefectures.h"

#include <array>
#include <cmath>

namespace masters {

namespace {

constexpr std::array<std::string_view, kPrefectureCount> kPrefectures{
    "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県",
    "茨城県", "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県",
    "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県", "岐阜県",
    "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県",
    "奈良県", "和歌山県", "鳥取県", "島根県", "岡山県", "広島県", "山口県",
    "徳島県", "香川県", "愛媛県", "高知県", "福岡県", "佐賀県", "長崎県",
    "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県",
};

// Answers 0 for NaN, infinities, fractions such as 13.5 and codes outside the table. The range is
// tested before the cast, since converting a double that does not fit an int is undefined.
int wholeCode(double code) {
    if (!std::isfinite(code) || code != std::floor(code)) return 0;
    if (code < 1 || code > kPrefectureCount) return 0;
    return static_cast<int>(code);
}

}  // namespace

std::span<const std::string_view> prefectureTable() { return kPrefectures; }

std::string prefectureName(double code) {
    int c = wholeCode(code);
    return c ? std::string(kPrefectures[c - 1]) : std::string();
}

std::vector<std::string>& PrefectureNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace masters

namespace KELMAR {

void LoadPrefectureNames() {
    auto& names = masters::PrefectureNames();
    // One entry more than there are prefectures, so a code is used directly as the index:
    // names[13] is 東京都.
    names.assign(masters::kPrefectureCount + 1, std::string());
    for (int i = 1; i <= masters::kPrefectureCount; ++i) names[i] = masters::prefectureName(i);
}

std::string PrefectureNameByCode(double code) {
    const auto& names = masters::PrefectureNames();
    int c = 0;
    if (std::isfinite(code) && code == std::floor(code) && code >= 1 && code <= masters::kPrefectureCount)
        c = static_cast<int>(code);
    // The size test covers a list that is not loaded yet, which is empty.
    if (c == 0 || static_cast<std::size_t>(c) >= names.size()) return {};
    return names[c];
}

}  // namespace KELMAR
