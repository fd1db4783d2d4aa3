// The standard-land registry "SO_02.MDB" of the open valuation file: land kinds, leasehold modes and
// the header that a report page shows for a land.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace forms { class Form; }

namespace SOU_SOUZO {

// Land kinds of 宅地区分.
inline constexpr int KindResidential = 1;      // 住宅地
inline constexpr int KindCommercial = 2;       // 商業地
inline constexpr int KindIndustrial = 3;       // 工業地
inline constexpr int KindLargeFactory = 4;     // 大規模工場用地
inline constexpr int KindProspective = 5;      // 宅地見込地
inline constexpr int KindGolfCourse = 6;       // ゴルフ場

// Leasehold modes of 借地権.
inline constexpr int LeaseholdAppraisal = 1;   // "Ａ　「鑑定評価」"
inline constexpr int LeaseholdSurvey = 2;      // "Ｉ　「調査報告」"

// Path of the open file's registry.
std::string RegistryPath();

// The stored 宅地区分 (1-6) of the land; 0 for an empty number (no file touched), a missing file or
// land, or any other stored value.
int GetLandKind(const std::string& number);
// As GetLandKind with 5 folded into 6.
int GetSeriesLandKind(const std::string& number);
// Full name ("住宅地" ... "ゴルフ場"); empty for any other kind.
std::string LandKindName(int kind);
// Short word of page headers and land lists ("住宅地", "商業地", "工業地", "大工場", "見込地", "ゴルフ");
// empty for any other kind.
std::string LandKindShortWord(int kind);

// The registry's 住居表示 as a print shows it, between the print's own brackets (`open`, `close`): the
// registry screen shows the box between "（" and "）", so a text typed with a pair of brackets round
// it as well prints inside one pair only. Empty for a blank text.
std::string ResidenceInBrackets(const std::string& residence, const std::string& open = "（",
                                const std::string& close = "）");
// Whether the registry's 実地調査を行った範囲 says the survey took in the whole land (全部, 全域, 全体,
// 全て ... and no word that leaves a part out, says the survey fell short or hedges: 一部, 除く, のみ,
// できなかった, ほぼ, 約 ...): only then has 実地調査の一部を実施できなかった理由 nothing to hold.
bool SurveyCoveredWholeLand(const std::string& range);

// True when the registry is there and the land is not in it (deleted, by another program perhaps,
// while a page of it was open): a page of such a land is not saved.
bool LandGoneFromRegistry(const std::string& number);
// What a page says when its land is gone from the registry.
std::string LandGoneText(const std::string& number);
// The one refusal of every save keyed by a standard land (a page, a survey sheet, a document's row,
// the correction window, the registry's own dialogs, the check sheet): true, after LandGoneText,
// when the land is gone from the registry; the caller then stores nothing for it and leaves its
// screen as it is.
bool RefuseSaveOfGoneLand(const std::string& number);
// The same for a save of many lands at once: the lands of `numbers` gone from the registry (one read
// of it), said in one message when there are any; the caller stores nothing for them.
std::set<std::string> RefuseSaveOfGoneLands(const std::vector<std::string>& numbers);

// The 宅地区分 and 借地権 of a land as stored (Null as 0); both 0 when the land or the registry is missing.
struct LandModes {
    bool found = false;
    int kind = 0;
    int leasehold = 0;
};
LandModes ReadLandModes(const std::string& number);

// What a report page puts into its header for a land (LoadStandardLandHeader): the page sets
// ImNumber1(0) and ImText1(0) only when `found`, and its LabelTop caption always.
struct StandardLandHeader {
    bool found = false;
    std::optional<double> sequenceNumber;  // 整理番号
    std::string number;                    // 標準地番号 without trailing blanks
    std::string caption;                   // kind word, "[ owner ] ", city and address
};

// Reads the header of a land from the registry. A blank number gives nothing (`applies` false: the
// page leaves its header as it is); a missing registry or land gives an empty caption.
struct HeaderResult {
    bool applies = false;
    StandardLandHeader header;
};
HeaderResult LoadStandardLandHeader(const std::string& number);

// The same applied to a report page: for a non-blank number, `LabelTop` is emptied and set to 8340
// twips wide, then gets the caption; `ImNumber1(0)` and `ImText1(0)` get 整理番号 and 標準地番号 when
// the land is registered. Controls the page lacks are skipped.
void LoadStandardLandHeader(forms::Form& page, const std::string& number);

}  // namespace SOU_SOUZO
