/*
 * Keeps the report series and the tax-office documents as constant tables and answers lookups over
 * them by page number, window, land kind or document number. A window leads to its series, the
 * series to the page, and the page's mark to the filter of lands to step through. The answers
 * point into these tables, so callers do not free them, and a pointer answer is nullptr when
 * nothing matches. No window name occurs in two series, so the order in which the series are
 * searched does not affect the result.
 */
#include "store/sheet_series.h"

namespace SOU_SOUZO {

namespace {

using M = PageMark;

// A row's position must match its number, because SheetSeries::page indexes the table instead of
// searching it. Window names do not follow the page order: SO_10 is page 14, with menu code 100 +
// 14 - 1 = 113. Rows without a mark are Plain.
constexpr SheetPage kGeneral[] = {
    {1, "SO_03", "取引事例比較法", "ID_1.取引事例", 100},
    {2, "SO_04", "収益還元法", "ID_2.収益還元法", 101},
    {3, "SO_05", "原価法", "ID_3.原価法", 102},
    {4, "SO_06", "試算価格の調整と標準価格の査定", "ID_4.標準価格の査定", 103},
    {5, "SO_07", "公示（標準）価格を規（比）準とした価格の査定", "ID_5.公示（標準）価格からの査定", 104},
    {6, "SO_08", "対象標準地の鑑定評価額の決定", "ID_6.鑑定評価額の決定", 105},
    {7, "SO_09", "【付表】借地権としての評価条件", "ID_7.【付表】借地権としての評価条件", 106, M::Annex},
    {8, "SO_11", "比準価格", "ID_8.(鑑)比準価格", 107, M::Appraisal},
    {9, "SO_12", "土地残余法により求める収益価格", "ID_9.(鑑)土地残余法より求める収益価格", 108, M::Appraisal},
    {10, "SO_13", "賃料差額により求める収益価格", "ID_10.(鑑)賃料差額により求める収益価格", 109, M::Appraisal},
    {11, "SO_14", "評価できなかった理由・その他の手法により求めた価格", "ID_11.(鑑)その他の手法により求めた価格", 110, M::Appraisal},
    {12, "SO_15", "試算価格の調整と標準価格の査定", "ID_12.(鑑)試算価格の調整と標準価格の査定", 111, M::Appraisal},
    {13, "SO_16", "鑑定評価額及び借地権割合の決定", "ID_13.(鑑)鑑定評価額及び借地権割合決定", 112, M::Appraisal},
    {14, "SO_10", "鑑定評価によらなかった査定根拠", "ID_14.(調)鑑定評価によらなかった理由", 113, M::SurveyReport},
    {15, "SO_H1", "標準宅地調書（一般の標準地・住宅地）", "ID_15.標準宅地調書(住宅地)", 114, M::SurveySheet, 1},
    {16, "SO_H2", "標準宅地調書（一般の標準地・商業地）", "ID_16.標準宅地調書(商業地)", 115, M::SurveySheet, 2},
    {17, "SO_H3", "標準宅地調書（一般の標準地・工業地）", "ID_17.標準宅地調書(工業地)", 116, M::SurveySheet, 3},
};

// Page 7 has no counterpart in the general series, so the numbers after it shift: the annex is
// page 8 here and page 7 there. A page number therefore identifies a page only together with its
// series.
constexpr SheetPage kLargeFactory[] = {
    {1, "SO_17", "取引事例比較法", "ID_1.取引事例", 200},
    {2, "SO_18", "収益還元法", "ID_2.収益還元法", 201},
    {3, "SO_19", "原価法", "ID_3.原価法", 202},
    {4, "SO_20", "試算価格の調整と標準価格の査定", "ID_4.標準価格の査定", 203},
    {5, "SO_21", "公示（標準）価格を規（比）準とした価格の査定", "ID_5.公示（標準）価格からの査定", 204},
    {6, "SO_22", "対象標準地の鑑定評価額の決定", "ID_6.鑑定評価額の決定", 205},
    {7, "SO_23", "５万㎡の宅地としての価格の決定", "ID_7.５万㎡の宅地としての価格の決定", 206},
    {8, "SO_24", "【付表】借地権としての評価条件", "ID_8.【付表】借地権としての評価条件", 207, M::Annex},
    {9, "SO_26", "比準価格", "ID_9.(鑑)比準価格", 208, M::Appraisal},
    {10, "SO_27", "土地残余法により求める収益価格", "ID_10.(鑑)土地残余法より求める収益価格", 209, M::Appraisal},
    {11, "SO_28", "賃料差額により求める収益価格", "ID_11.(鑑)賃料差額により求める収益価格", 210, M::Appraisal},
    {12, "SO_29", "その他の手法により求めた価格", "ID_12.(鑑)その他の手法により求めた価格", 211, M::Appraisal},
    {13, "SO_30", "試算価格の調整と標準価格の査定", "ID_13.(鑑)試算価格の調整と標準価格の査定", 212, M::Appraisal},
    {14, "SO_31", "鑑定評価額及び借地権割合の決定", "ID_14.(鑑)鑑定評価額及び借地権割合決定", 213, M::Appraisal},
    {15, "SO_25", "鑑定評価によらなかった査定根拠", "ID_15.(調)鑑定評価によらなかった理由", 214, M::SurveyReport},
    {16, "SO_H4", "標準宅地調書（大規模工場用地）", "ID_16.標準宅地調書(大規模工場用地)", 215, M::SurveySheet, 4},
};

constexpr SheetPage kGolf[] = {
    {1, "SO_32", "原価法", "ID_1.原価法", 300},
    {2, "SO_33", "開発法から求める手法・転換後造成後の更地を想定した価格", "ID_2.開発法から求める手法", 301},
    {3, "SO_34", "取引事例比較法", "ID_3.取引事例比較法", 302},
    {4, "SO_35", "収益還元法", "ID_4.収益還元法", 303},
    {5, "SO_36", "試算価格の調整と標準価格の査定", "ID_5.標準価格の査定", 304},
    {6, "SO_37", "公示（標準）価格を規（比）準とした価格の査定", "ID_6.公示（標準）価格からの査定", 305},
    {7, "SO_38", "対象標準地の鑑定評価額の決定", "ID_7.鑑定評価額の決定", 306},
    {8, "SO_39", "標準的な土地の開発計画の概要", "ID_8.土地開発計画の概要", 307},
    {9, "SO_H5", "標準宅地調書（ゴルフ場用地等）", "ID_9.標準宅地調書(ゴルフ場用地等)", 308, M::SurveySheet, 5},
};

const SheetSeries kGeneralSeries{"一般の標準地", "SO_PRN_01", kGeneral, 1, 3, "ID_S-2-1印刷", 3};
const SheetSeries kLargeFactorySeries{"大規模工場用地", "SO_PRN_03", kLargeFactory, 4, 4, "ID_F-2-1印刷", 3};
// INT_MAX leaves the upper end open, so the land filter of these pages also takes kinds above 6,
// whereas SheetSeriesOfLandKind leads here for 5 and 6 only.
const SheetSeries kGolfSeries{"ゴルフ場用地等", "SO_PRN_05", kGolf, 5, INT_MAX, "ID_G-2-2印刷", 4};

// The numbers have gaps, so this table is searched, not indexed. Numbers 4 and 25 share one title
// but open different windows, so a title cannot serve as a key.
constexpr DocumentPage kDocuments[] = {
    {1, "SO_OPT_01", "ID_鑑定評価等送付書", "鑑定評価額等送付書"},
    {3, "SO_OPT_03", "ID_鑑定標準地の価格一覧表", "鑑定標準地の価格一覧表"},
    {4, "SO_OPT_04", "ID_精通者意見価格調書(宅地用)の評定根基等明細書", "精通者意見価格調書(宅地用)の評定根基等明細書"},
    {5, "SO_OPT_12", "ID_署の最高標準地の精通者意見価格の評定理由",
     "署の最高標準宅地等についての精通者意見価格の評定理由書"},
    {6, "SO_OPT_06", "ID_署管内の地価動向等調査書", "署管内の地価動向等調査書"},
    {7, "SO_OPT_07", "ID_署管内の借地権割合の調査書", "署管内の借地権割合の調査書"},
    {8, "SO_OPT_08", "ID_精通者意見価格調書(宅地用)", "精通者意見価格調書(宅地用)"},
    {21, "SO_OPT_02", "ID_概報評価額調書(一般の標準地)", "概報評価額調書 (一般の標準地)"},
    {22, "SO_OPT_022", "ID_概報評価額調書(大規模工場用地)", "概報評価額調書 (大規模工業用地)"},
    {23, "SO_OPT_023", "ID_概報評価額調書(ゴルフ場用地等)", "概報評価額調書 (ゴルフ場用地等)"},
    {25, "SO_OPT_11", "ID_評定根基等明細書・意見価格調書", "精通者意見価格調書(宅地用)の評定根基等明細書"},
    {26, "SO_OPT_13", "ID_地価公示標準地等の借地権割合（価格）の評定根拠",
     "地価公示標準地等の借地権割合（価格）の評定根拠"},
};

}  // namespace

const SheetPage* SheetSeries::page(int number) const {
    // The range is tested before the cast to size_t, which would turn 0 - 1 into a huge index.
    if (number < 1 || number > static_cast<int>(pages.size())) return nullptr;
    return &pages[static_cast<std::size_t>(number - 1)];
}

const SheetPage* SheetSeries::pageOfWindow(std::string_view window) const {
    for (const SheetPage& p : pages)
        if (p.window == window) return &p;
    return nullptr;
}

const SheetPage* SheetSeries::surveySheetOfKind(int kind) const {
    // Fallback for a kind without a sheet of its own, returned only when the whole list holds no
    // exact match. In the golf series kind 6 falls back to SO_H5, since 5 < 6 and 6 is in range.
    // In the large-factory series kind 5 gets nullptr, because it lies above kindMax 4.
    const SheetPage* last = nullptr;
    for (const SheetPage& p : pages) {
        if (p.mark != PageMark::SurveySheet) continue;
        if (p.surveyKind == kind) return &p;
        // The golf-course sheet serves its kind and every kind above it.
        if (p.surveyKind < kind && kind >= kindMin && kind <= kindMax) last = &p;
    }
    return last;
}

const SheetSeries& GeneralSheetSeries() { return kGeneralSeries; }
const SheetSeries& LargeFactorySheetSeries() { return kLargeFactorySeries; }
const SheetSeries& GolfSheetSeries() { return kGolfSeries; }

const SheetSeries* SheetSeriesOfLandKind(int kind) {
    if (kind >= 1 && kind <= 3) return &kGeneralSeries;
    if (kind == 4) return &kLargeFactorySeries;
    if (kind == 5 || kind == 6) return &kGolfSeries;
    return nullptr;
}

const SheetSeries* SheetSeriesOfWindow(std::string_view window) {
    for (const SheetSeries* s : {&kGeneralSeries, &kLargeFactorySeries, &kGolfSeries})
        if (s->pageOfWindow(window)) return s;
    return nullptr;
}

bool LandFilterOfWindow(std::string_view window, LandFilter& filter) {
    const SheetSeries* series = SheetSeriesOfWindow(window);
    if (!series) return false;
    // Not null here: the series was found by this same window lookup.
    const SheetPage& page = *series->pageOfWindow(window);
    // Filled in only once the window is known, so a false answer leaves the caller's filter as it
    // was. Plain pages, the annex and the survey sheets keep -1.
    filter = LandFilter{series->kindMin, series->kindMax, -1};
    // For example, SO_11 gives kinds 1-3 with leasehold 1, SO_H2 gives kind 2 alone, and SO_H5
    // keeps 5 and above.
    switch (page.mark) {
    case PageMark::Appraisal: filter.leasehold = 1; break;
    case PageMark::SurveyReport: filter.leasehold = 2; break;
    case PageMark::SurveySheet:
        // The general series has one sheet per land kind; the others one for the whole series.
        if (series == &kGeneralSeries) filter.kindMin = filter.kindMax = page.surveyKind;
        break;
    default: break;
    }
    return true;
}

std::span<const DocumentPage> TaxOfficeDocumentPages() { return kDocuments; }

const DocumentPage* TaxOfficeDocumentByNumber(int number) {
    for (const DocumentPage& d : kDocuments)
        if (d.number == number) return &d;
    return nullptr;
}

}  // namespace SOU_SOUZO
