/*
 * Prints the rental case card: values are read from the card screen's controls, written into the
 * items of report templates, and sent to the printer, the preview or a PDF. A command button first
 * rehearses the run and then does it for real, through PRN_MAIN2 for the case on the card or
 * PRN_MAIN for the ticked rows of a list. Both hand one case at a time to pagesOfOneCase, which
 * picks the layouts and the paper and calls the page methods. These take no case as an argument,
 * so the case must be on the card before they run; for a list, RentalCardBuffer loads the cases
 * there in turn and puts the card back afterwards. A page method given an empty page opens and
 * ends a sheet of its own, while one given an open page draws onto that shared sheet and leaves
 * ending it to the caller.
 */
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/ui/Qv_SO_S01_P01.h"
#include "cases/development/Qv_SO_Z01_P01.h"
#include "caselist/ui/KAN_JireiIchiran.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/development/case_map_images.h"
#include "cases/rental_cases.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/rental_handover.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/grid/kelmar_controls.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "output/print_v7_master.h"
#include "output/print_v7_text.h"
#include "output/printer_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "platform/text/whole_number.h"

namespace cases::ui {

namespace {
namespace s05prn {

// Settings section for the check boxes, the paper and the PDF quality. The map permit number is
// kept under MAP_SINSEI_NO instead.
const char* const kSection = "Qv_SO_S05_P01";
// The order the check boxes are written in.
const int kSavedChecks[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 6, 17, 20};
// Templates of the sheets printed on their own. The names of the combined sheets are built in
// pagesOfOneCase and built again in LimitRentalMemosToTheirPrint, so a renamed template has to
// change in both places.
const char* const kTextTemplate = "QvCrd_S5_1_A4T_H31KO.crf";
const char* const kOwnTemplate = "QvCRD_S5_3_A4T_H31KO.crf";
const char* const kCircledTemplate = "QvCRD_S5_1_A4M_H31KO.crf";
const char* const kMapTemplate = "QvCrd_S5_2_A4T_H27CO.crf";
const char* const kOldMapTemplate = "QvCrd_S5_2_A4T_H27KO.crf";
// The map half of a combined A3 sheet starts here (1/100 mm).
const long kMapHalf = 20900;

// The circled layout: the card's word, trimmed, shows the circle beside it.
struct CircleWord {
    // Compared through SameWord with the card's text after blanks and tabs are trimmed off both
    // ends.
    const char* word;
    // Name of the template object whose visibility is switched. It must match the template's
    // spelling; show() skips a name that is not found, so a typing error here raises no message.
    const char* item;
};
const CircleWord kLandKind[] = {
    {"住宅地（高級）", "土地の種別_高級"}, {"住宅地（共同）", "土地の種別_共同"}, {"住宅地（戸建）", "土地の種別_戸建"},
    {"住宅地（混在）", "土地の種別_混在"}, {"住宅地（農家）", "土地の種別_農家"},
    {"住宅地（別荘その他）", "土地の種別_別荘その他"}, {"商業地（高度）", "土地の種別_高度"},
    {"商業地（オフィス街）", "土地の種別_オフィス街"}, {"商業地（準高度）", "土地の種別_準高度"},
    {"商業地（普通）", "土地の種別_普通"}, {"商業地（近隣）", "土地の種別_近隣"}, {"商業地（路線）", "土地の種別_路線"},
    {"工業地（工場）", "土地の種別_工場"}, {"工業地（家内）", "土地の種別_家内"},
    {"工業地（流通業務）", "土地の種別_流通業務"}, {"その他", "土地の種別_その他"}};
const CircleWord kRentLevel[] = {{"標準", "賃料水準_標準"}, {"高い", "賃料水準_高い"}, {"安い", "賃料水準_安い"}};
const CircleWord kContract[] = {{"普通借家", "契約形態_普通借家"}, {"定期借家", "契約形態_定期借家"}};
const CircleWord kUse[] = {{"居宅", "用途_居宅"}, {"事務所", "用途_事務所"}, {"店舗", "用途_店舗"}, {"倉庫", "用途_倉庫"},
                           {"工場", "用途_工場"}};
const CircleWord kFloor1[] = {{"地上", "階層_地上１"}, {"地下", "階層_地下１"}};
const CircleWord kFloor2[] = {{"地上", "階層_地上２"}, {"地下", "階層_地下２"}};
// The word and the object need not be spelled alike: the card's 一棟貸し shows the object written with
// the digit, １棟貸し.
const CircleWord kLetting[] = {{"各階の部分", "賃貸形式_各階の部分"}, {"フロア貸し", "賃貸形式_フロア貸し"},
                               {"一棟貸し", "賃貸形式_１棟貸し"}};
const CircleWord kInterior[] = {{"標準的仕様", "内装_標準的仕様"}, {"スケルトン", "内装_スケルトン"}};
const CircleWord kCircumstance[] = {{"無", "事情の有無_無"}, {"有", "事情の有無_有"}};
const CircleWord kGrade[] = {{"上位", "品等_上位"}, {"中位", "品等_中位"}, {"下位", "品等_下位"}};
const CircleWord kStructure[] = {{"ＳＲＣ", "構造_ＳＲＣ"}, {"ＲＣ", "構造_ＲＣ"}, {"Ｓ", "構造_Ｓ"},
                                 {"ＬＳ", "構造_ＬＳ"},   {"Ｗ", "構造_Ｗ"},   {"Ｂ", "構造_Ｂ"}};
// Several wordings can share one circle: 非線引区域, 非線引都市計画区域 and 未線引都市計画区域 lead to the same object. A
// new wording is added as a further line with the existing item.
const CircleWord kArea[] = {{"市街化区域", "区域区分_市街化区域"}, {"市街化調整区域", "区域区分_市街化調整区域"},
                            {"非線引区域", "区域区分_非線引区域"}, {"非線引都市計画区域", "区域区分_非線引区域"},
                            {"未線引都市計画区域", "区域区分_非線引区域"}, {"準都計", "区域区分_準都計"},
                            {"準都市計画区域", "区域区分_準都計"}, {"都計外", "区域区分_都計外"},
                            {"都市計画区域外", "区域区分_都計外"}};
const CircleWord kZone[] = {{"１低専", "用途地域_１低専"}, {"２低専", "用途地域_２低専"}, {"１中専", "用途地域_１中専"},
                            {"２中専", "用途地域_２中専"}, {"１住居", "用途地域_１住居"}, {"２住居", "用途地域_２住居"},
                            {"準住居", "用途地域_準住居"}, {"近商", "用途地域_近商"},     {"商業", "用途地域_商業"},
                            {"工専", "用途地域_工専"},     {"工業", "用途地域_工業"},     {"準工", "用途地域_準工"},
                            {"田園住", "用途地域_田園住"}};
// Circles shown by a text of their own rather than by a word.
const char* const kOtherCircles[] = {"用途_その他", "賃貸形式_その他", "内装_その他", "設備等_ＯＡフロアー",
                                     "設備等_オートロック", "設備等_ＥＶ", "設備等_その他", "構造_その他"};

// A template of Cor_V8 whatever the letter case of its name on disk.
std::string templateFile(const std::string& name) { return shell::resolveCase(MduPrint_V7::TemplatePath(name)); }

// Strips the plain space and the tab; a full-width space is a different character and stays, so
// text made of full-width spaces does not count as blank.
std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}
std::string trim(std::string s) {
    s = rtrim(std::move(s));
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// An empty result matters to the callers: the building year and month are tested for it, so that
// their unit words are left out together with the figure.
std::string num(double v, const char* pattern) { return PRINT_V7::FormatNumber(v, std::string_view(pattern)); }
// A number as held, without a pattern ("12", "12.5").
std::string plain(double v) {
    // std::to_string writes six decimals: 12 gives "12.000000", loses its zeros to become "12."
    // and then its point; 12.5 ends as "12.5" and 0 as "0".
    std::string s = std::to_string(v);
    // Zeros are stripped only behind a decimal point. Without this test a text such as "100" would
    // shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}
// The cast drops a fraction before the era formatting, so the year is cut and not rounded.
std::string eraYear(double v) { return KELMAR::FormatEraYear(static_cast<std::int32_t>(v), "#"); }
std::string distance(double v) { return PRINT_V7::FormatDistance(dao::Variant(v)); }

// Items are written with failures skipped: a missing item keeps the template's content.
void put(MduPrint_V7::Page& page, const std::string& item, const std::string& text) {
    try {
        MduPrint_V7::SetItemText(page, item, text);
    } catch (const std::exception&) {
    }
}
void show(MduPrint_V7::Page& page, const std::string& item, bool visible) {
    try {
        MduPrint_V7::CrObjects(page, item).Visible(visible);
    } catch (const std::exception&) {
    }
}

// The case category: "N_事例区分1" and the ring "事例区分_秘".
void putCategory(Qv_SO_S05& c, MduPrint_V7::Page& page) {
    // If none of the three options is set, neither item is touched and the template's own state
    // prints. mapPage repeats this choice for the map's items, whose names end in 2, so a change
    // to the categories belongs in both.
    if (c.SSOption_S05_1[2].value()) {
        put(page, "N_事例区分1", "");
        show(page, "事例区分_秘", false);
    } else if (c.SSOption_S05_1[3].value()) {
        put(page, "N_事例区分1", "Ｑ");
        show(page, "事例区分_秘", false);
    } else if (c.SSOption_S05_1[4].value()) {
        put(page, "N_事例区分1", "秘");
        show(page, "事例区分_秘", true);
    }
}

// Two digits for the first code and three for the second, padded with zeros: 1 and 102 give
// "01102". Callers that want a blank for a missing code test the sum of the two values first.
std::string cityCode(Qv_SO_S05& c) {
    return num(c.ImN_S05_1[2].value(), "00") + num(c.ImN_S05_1[3].value(), "000");
}

// The typed location alone, or that text passed through the master lookup to gain the city name.
// With either code at 0, or when the lookup throws, the typed text is returned, so the page still
// shows a location.
std::string locationText(Qv_SO_S05& c, bool withCity) {
    const double pref = c.ImN_S05_1[2].value(), city = c.ImN_S05_1[3].value();
    std::string text = c.ImT_S05_1[8].text();
    if (withCity && pref != 0 && city != 0) {
        try {
            // The local string named text does not hide the namespace here: a name in front of ::
            // is looked up among namespaces and types, not variables.
            text = PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(pref).value_or(0), text::wholeNumber<long>(city).value_or(0), text);
        } catch (const std::exception&) {
        }
    }
    return rtrim(text);
}

// A page a printer opened itself: the template's drawing and items, then out.
void endOwnPage(MduPrint_V7::Page& page, int mode) {
    // A template without this layer still gets its page ended. The ending stands outside the try
    // block, so a failure there does reach the caller.
    try {
        MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    } catch (const std::exception&) {
    }
    MduPrint_V7::EndTemplatePage(page, mode);
}

// The first word equal to the trimmed value shows its circle; no match shows none.
template <std::size_t N>
void circle(MduPrint_V7::Page& page, const std::string& value, const CircleWord (&words)[N]) {
    // Shows a circle but hides none. The page must have been through PRN_01_4_Cla first, or a
    // circle visible in the template would stay beside the right one.
    const std::string v = trim(value);
    for (const auto& w : words)
        if (PRINT_V7::SameWord(v, w.word)) {
            show(page, w.item, true);
            return;
        }
}

// The unit words are joined on whatever the figures are. The building date of the own-format page
// is put together separately because it drops the units of missing parts.
std::string pieceDate(const std::string& era, double y, double m, double d) {
    return era + eraYear(y) + "年" + num(m, "#") + "月" + num(d, "#") + "日";
}

}  // namespace s05prn
}  // namespace

using namespace s05prn;

Qv_SO_S05_P01::Qv_SO_S05_P01() : Form("Qv_SO_S05_P01", "【印刷】") {
    setDialog(true);
    setSize(9600, 9800);
    Frame1.setCaption("[H23様式]  賃貸事例");
    Frame2.setCaption("[H23様式]  事例位置図");
    Frame3.setCaption("[H23様式]  賃貸事例（オリジナル）");
    Frame4.setCaption("用紙");
    Frame5.setCaption("オプション");
    // The four captions serve two pairs: options 0 and 1 decide the card page, 2 and 3 the map
    // page. The even index means print, and that is the one the other methods read.
    static const char* const kPrint[] = {"印刷する", "印刷しない", "印刷する", "印刷しない"};
    for (int i = 0; i < 4; ++i) SSOption1.add(i).setCaption(kPrint[i]);
    SSOption3.add(0).setCaption("印刷する");
    SSOption3.add(1).setCaption("印刷しない");
    static const char* const kPaper[] = {"A4", "B4(ｶｰﾄﾞ・位置図を1頁)", "A3(ｶｰﾄﾞ・位置図を1頁)", "A4(ｶｰﾄﾞ・位置図を1頁)"};
    for (int i = 0; i < 4; ++i) SSOptPaperSize.add(i).setCaption(kPaper[i]);
    SSCheck12.setCaption("○付け様式（標準）");
    SSCheck8.setCaption("【事例番号】を印刷する。");
    SSCheck14.setCaption("整理番号を印刷しない");
    SSCheck9.setCaption("右上に【管理番号】を印刷する。");
    SSCheck6.setCaption("旧様式(H23公示)");
    SSCheck13.setCaption("整理番号を印刷しない");
    SSCheck17.setCaption("作成者を印刷しない");
    SSCheck10.setCaption("右上に【管理番号】を印刷する。");
    SSCheck7.setCaption("事例番号・整理番号を印刷をしない");
    SSCheck1.setCaption("市区町村名＋所在地で印刷する");
    SSCheck5.setCaption("事例区分により、『秘』・『Ｑ』を印字する");
    SSCheck4.setCaption("オリジナル書式は特記事項に、他の書式は備考欄に補正の内容を印字する");
    SSCheck2.setCaption("両面印刷する(両面印刷可能なﾌﾟﾘﾝﾀに限る)");
    SSCheck3.setCaption("位置図も印刷する");
    SSCheck11.setCaption("位置図に許諾番号を印刷する");
    SSCheck20.setCaption("地形図に許諾番号を印刷する");
    ImText1.add(0).setSize(5200, 300);
    SO_JRI_PRN::LimitPermitToItsPrint(ImText1[0]);
    imNumber2.add(0).setFormat("0");
    // Quality level for PDF images, 0 the best and 4 the smallest, as the caption beside the box
    // says. The value is passed on whenever a template page is opened.
    imNumber2[0].setRange(0, 4);
    imNumber2[0].setSize(600, 300);
    static const char* const kButtons[] = {"印刷開始", "キャンセル", "プレビュー", "PDF出力"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    // Makes this the button that the Escape key presses, which closes the dialog without printing.
    CSCmdBtn1[1].setCancel(true);
    Label1.setVisible(false);
    CSMeter1.setSize(9000, 250);

    // Each pair of options is one group: its frame.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSOption1[0], &SSOption1[1], &SSCheck12, &SSCheck8, &SSCheck14})
        c->setParent(&Frame1);
    // The parent frame decides which option buttons exclude one another. SSOption1 is a single
    // control array spread over two frames, so choosing the map does not clear the choice of the
    // card.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSOption1[2], &SSOption1[3], &SSCheck6, &SSCheck13,
                                                                    &SSCheck17, &SSCheck3, &SSCheck11, &SSCheck20,
                                                                    &SSCheck9, &ImText1[0]})
        c->setParent(&Frame2);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSOption3[0], &SSOption3[1], &SSCheck7, &SSCheck10})
        c->setParent(&Frame3);
    for (int i = 0; i < 4; ++i) SSOptPaperSize[i].setParent(&Frame4);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&SSCheck1, &SSCheck4, &SSCheck2, &SSCheck5, &imNumber2[0]})
        c->setParent(&Frame5);
    // The rows given a frame lay out its inside; the row holding the frame places it in the
    // dialog. The own-format frame, Frame3, stands above the map frame, Frame2.
    row({&Label1, forms::stretch()});
    row({&SSOption1[0], &SSOption1[1], &SSCheck12, forms::stretch()}, &Frame1);
    row({&SSCheck8, &SSCheck14, forms::stretch()}, &Frame1);
    row({&Frame1});
    row({&SSOption3[0], &SSOption3[1], &SSCheck7, forms::stretch()}, &Frame3);
    row({&SSCheck10, forms::stretch()}, &Frame3);
    row({&Frame3});
    row({&SSOption1[2], &SSOption1[3], &SSCheck6, forms::stretch()}, &Frame2);
    row({&SSCheck13, &SSCheck17, &SSCheck3, forms::stretch()}, &Frame2);
    row({&SSCheck11, &SSCheck20, &SSCheck9, forms::stretch()}, &Frame2);
    row({"地図複製利用許諾申請番号", &ImText1[0], forms::stretch()}, &Frame2);
    row({&Frame2});
    row({&SSOptPaperSize[0], &SSOptPaperSize[1], forms::stretch()}, &Frame4);
    row({&SSOptPaperSize[2], &SSOptPaperSize[3], forms::stretch()}, &Frame4);
    row({&Frame4});
    row({&SSCheck1, forms::stretch()}, &Frame5);
    row({&SSCheck4, forms::stretch()}, &Frame5);
    row({&SSCheck2, forms::stretch()}, &Frame5);
    row({&SSCheck5, forms::stretch()}, &Frame5);
    row({"PDFの画像圧縮の品質レベル", &imNumber2[0], "（0:高～4:低）", forms::stretch()}, &Frame5);
    row({&Frame5});
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[2], &CSCmdBtn1[3], &CSCmdBtn1[1]});

    // Shown nowhere: stored with the others, read by no page.
    for (forms::CheckBox* hidden : {&SSCheck9, &SSCheck10, &SSCheck5}) hidden->setVisible(false);

    // Both arrays need the handler, because the choice of paper depends on the card, the map and
    // the own-format page together.
    SSOption1.onClick([this](int) { UpdatePaperSizeChoices(); });
    SSOption3.onClick([this](int) { UpdatePaperSizeChoices(); });
    CSCmdBtn1.onClick([this](int i) { commandClick(i); });
    onLoad = [this] { formLoad(); };
    onActivate = [this] { Text1.setCaption(""); };
    onUnload = [this] { formUnload(); };
}

Qv_SO_S05_P01::~Qv_SO_S05_P01() = default;

// Asked for anew on each use and not kept. Called from a list with no card open, this creates the
// card hidden, and its controls then serve as the working copy.
Qv_SO_S05& Qv_SO_S05_P01::card() { return rentalCardScreen(); }

// Finds the box through its control name and gives null for a number without a box. Callers use
// the result untested, so a number added to kSavedChecks needs a control SSCheck with that number.
forms::CheckBox* Qv_SO_S05_P01::check(int n) {
    return dynamic_cast<forms::CheckBox*>(find("SSCheck" + std::to_string(n)));
}

// The order matters: defaults first, then the saved settings over them, then the paper, which
// depends on the pages chosen.
void Qv_SO_S05_P01::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    QvGlobal::CenterForm(*this);
    RentalCardReloadPending() = 1;
    // The entry functions set the caller before Load. Otherwise the active form is taken, unless
    // that is this dialog, in which case the caller stays null and the print button outputs
    // nothing.
    if (!caller_) {
        forms::Form* active = forms::activeForm();
        caller_ = active != this ? active : nullptr;
    }
    // The design state, which a missing or unreadable setting leaves.
    for (int n : kSavedChecks) check(n)->setValue(0);
    for (int n : {12, 1, 5, 4}) check(n)->setValue(1);
    SSOption1[0].setValue(true);
    SSOption1[2].setValue(true);
    SSOption3[1].setValue(true);
    SSOptPaperSize[0].setValue(true);
    imNumber2[0].setValue(2);
    // The heading names the one case on the card. A list has no single case to name, so the label
    // stays hidden there.
    if (caller_ && caller_->name() == "Qv_SO_S05") {
        Qv_SO_S05& c = card();
        Label1.setCaption(c.ImT_S05_1[0].text() + "－" + num(c.ImN_S05_1[0].value(), "######") + " 　(" +
                          c.ImT_S05_1[2].text() + "　" + num(c.ImN_S05_1[4].value(), "######") + ")");
        Label1.setVisible(true);
    }
    restoreOptions();
    // The saved paper stays chosen only where the page choices allow it.
    const int paper = SSOptPaperSize[1].value() ? 1 : SSOptPaperSize[2].value() ? 2 : SSOptPaperSize[3].value() ? 3 : 0;
    UpdatePaperSizeChoices();
    if (paper != 0 && SSOptPaperSize[paper].enabled()) SSOptPaperSize[paper].setValue(true);
}

// Which pages to print is neither saved nor restored, so the dialog opens with the card and the
// map chosen, whatever was printed last.
void Qv_SO_S05_P01::restoreOptions() {
    // A setting that cannot be read comes back as an empty string, the same as a missing one, so
    // the callers have a single case to handle.
    auto read = [](const std::string& section, const std::string& key) {
        try {
            return KELMAR::ReadKelmarIni(section, key);
        } catch (const std::exception&) {
            return std::string();
        }
    };
    // An empty value leaves the default. Otherwise a nonzero number ticks the box: the stored "-1"
    // gives 1, "0" gives 0, and text without a leading number counts as 0.
    auto tick = [&](int n) {
        const std::string v = read(kSection, "SSCheck" + std::to_string(n));
        if (!v.empty()) check(n)->setValue(text::leadingWholeNumber<int>(v).value_or(0) != 0 ? 1 : 0);
    };
    // The key of SSCheck1 stands for the whole set: without it no saved check box is read and the
    // defaults remain.
    if (!read(kSection, "SSCheck1").empty())
        for (int n : kSavedChecks) tick(n);
    std::string permit = read("MAP_SINSEI_NO", "ImText1(0)");
    if (permit.empty()) permit = SO_JRI_PRN::GetMapCopyright();
    ImText1[0].setText(permit);
    const std::string paper = read(kSection, "SSOptPaperSize");
    const int p = paper.empty() ? 0 : text::leadingWholeNumber<int>(paper).value_or(0);
    // A number outside 0 to 3 would index past the four options, so it is ignored and the A4
    // default stays.
    if (p >= 0 && p <= 3) SSOptPaperSize[p].setValue(true);
    const std::string q = read(kSection, "imNumber2(0)");
    // A missing value gives level 2, while one without a leading number gives 0.
    imNumber2[0].setValue(q.empty() ? 2 : text::leadingWholeNumber<int>(q).value_or(0));
}

// One try block covers the whole list, so the first failed write ends the saving without a
// message; what was written before it stays written.
void Qv_SO_S05_P01::saveOptions() {
    try {
        for (int n : kSavedChecks) {
            // A tick is stored as -1, not 1. restoreOptions accepts any nonzero number.
            const int v = check(n)->value() != 0 ? -1 : 0;
            KELMAR::WriteKelmarIni(kSection, "SSCheck" + std::to_string(n), std::to_string(v));
        }
        KELMAR::WriteKelmarIni("MAP_SINSEI_NO", "ImText1(0)", ImText1[0].text());
        int paper = 0;
        for (int i = 0; i < 4; ++i)
            if (SSOptPaperSize[i].value()) paper = i;
        KELMAR::WriteKelmarIni(kSection, "SSOptPaperSize", std::to_string(paper));
        KELMAR::WriteKelmarIni(kSection, "imNumber2(0)", std::to_string(static_cast<int>(imNumber2[0].value())));
    } catch (const std::exception&) {
    }
}

// Runs on every unload, Cancel included, so changed options are kept even when nothing was
// printed. Focus leaves the permit and quality boxes before their values are read.
void Qv_SO_S05_P01::formUnload() {
    QvGlobal::FocusControl(*this, CSCmdBtn1[1]);
    saveOptions();
    if (caller_ && caller_->isLoaded() && caller_->name() == "Qv_SO_S05")
        QvGlobal::FocusControl(*caller_, card().SSPanel_S05_1);
}

// A combined sheet has room for one left half and the map, so the map must be on together with
// exactly one of card and own format. Card and map open the three combined papers; card, own
// format and map together fall back to separate A4 sheets.
void Qv_SO_S05_P01::UpdatePaperSizeChoices() {
    const bool combined = SSOption1[2].value() && (SSOption1[0].value() != SSOption3[0].value());
    if (!combined) SSOptPaperSize[0].setValue(true);
    for (int i = 1; i <= 3; ++i) SSOptPaperSize[i].setEnabled(combined);
}

// Cancel closes at once. The other buttons go through the rehearsal, the PDF path if one is
// needed, the real run and the unload, in that order; stopping at either of the first two steps
// leaves the dialog open with its options.
void Qv_SO_S05_P01::commandClick(int index) {
    if (index == 1) {
        Unload();
        return;
    }
    // 0 prints, 1 previews and 2 writes a PDF. The buttons are numbered differently: index 2 is
    // the preview and index 3 the PDF.
    PrintMode = index == 0 ? 0 : index == 2 ? 1 : 2;
    if (PrintMode == 2) SSCheck2.setValue(0);  // PDF output is never double-sided
    // Used for the rehearsal and again for the real run, so both take the same path. It reads
    // caller_ without a test; both calls stand behind one.
    auto run = [this] {
        const bool duplex = SSCheck2.value() != 0;
        if (caller_->name() == "Qv_SO_S05") PRN_MAIN2(duplex);
        else PRN_MAIN(duplex);
    };
    // What the cards would print blank comes up before anything goes out or a file is asked for.
    if (caller_ && !MduPrint_V7::ConfirmBeforeOutput(name(), caption(), [&] {
            try {
                run();
            } catch (const std::exception&) {
                // The run for real says why.
            }
        }))
        return;
    // A scoped object that lives until this method returns, so it covers the path dialog, the real
    // run and the unload.
    MduPrint_V7::CheckedOutput checked;
    if (PrintMode == 2) {
        const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this, "収益事例カード");
        // An empty path means that no file was chosen; the dialog stays open for another try.
        if (path.empty()) return;
        MduPrint_V7::printGlobals().PdfOutputPath = path;
    }
    if (caller_) {
        try {
            run();
        } catch (const std::exception& e) {
            // After the message the dialog closes just as it does after a finished run.
            forms::MsgBox(forms::errorWords(e), forms::vbExclamation);
        }
    }
    Unload();
}

// Writes the case now on the card to the given file, without rehearsal or path dialog and with the
// options as they stand. True means that at least one page was made; an empty path prints nothing
// and gives false. PrintMode stays at PDF afterwards.
bool Qv_SO_S05_P01::CreatePDF(const std::string& path) {
    SilentPdf = true;
    PrintMode = 2;
    MduPrint_V7::printGlobals().PdfOutputPath = path;
    bool done = false;
    if (!path.empty()) {
        MduPrint_V7::QuietCopy copy;  // the backup's copy of the case: nothing is shown
        PRN_MAIN2(SSCheck2.value() != 0);
        done = pages_ > 0;
    }
    SilentPdf = false;
    return done;
}

// firstPage belongs to the whole run, not to the case: the caller sets it true once, and it turns
// false after the first page, so the later cases of a list continue the same job. pages_ counts
// sheets, and a card with its map on one sheet counts as one.
void Qv_SO_S05_P01::pagesOfOneCase(bool duplex, bool& firstPage) {
    const bool circled = SSCheck12.value() != 0, older = SSCheck6.value() != 0;
    auto cardPage = [&](MduPrint_V7::Page& page) {
        if (circled) PRN_01_4(duplex, firstPage, page);
        else PRN_01_1(duplex, firstPage, page);
    };
    auto mapOf = [&](MduPrint_V7::Page& page) {
        if (older) PRN_01_2(duplex, firstPage, page);
        else PRN_01_5(duplex, firstPage, page);
    };
    // 0 means separate sheets. UpdatePaperSizeChoices lets a higher value stand only when exactly
    // one of card and own format goes with the map.
    int paper = 0;
    for (int i = 1; i <= 3; ++i)
        if (SSOptPaperSize[i].value()) paper = i;
    if (paper == 0) {
        // Each page on its own sheet.
        const struct {
            bool chosen;
            std::function<void(MduPrint_V7::Page&)> print;
        } pages[] = {{SSOption1[0].value(), cardPage},
                     {SSOption3[0].value(), [&](MduPrint_V7::Page& p) { PRN_01_3(duplex, firstPage, p); }},
                     {SSOption1[2].value(), mapOf}};
        for (const auto& pg : pages) {
            // The table fixes the order of the sheets within a case: card, own format, map.
            if (!pg.chosen) continue;
            // A fresh empty page for each sheet: the page methods take emptiness as the sign to
            // open their own template and to end it.
            MduPrint_V7::Page page;
            pg.print(page);
            firstPage = false;
            ++pages_;
        }
        return;
    }
    // A card and its map on one sheet: A3 designs the engine fits to the chosen paper.
    static const char* const kPaperText[] = {"", "B4", "A3", "A4"};
    // The ending selects the combined template whose map half suits the map layout. It must follow
    // the same check box as mapOf, because the two layouts use different item names.
    const std::string form = older ? "KO" : "CO";
    // Opens the sheet once, lets the left page and then the map draw on it, and ends it here. As
    // the page is already open, neither method opens or ends it, which would split the sheet in
    // two.
    auto sheet = [&](const std::string& tpl, const std::function<void(MduPrint_V7::Page&)>& left) {
        MduPrint_V7::Page page;
        long bx = 500, by = 400;
        MduPrint_V7::OpenTemplatePage(page, templateFile(tpl), PrintMode, bx, by, duplex ? 1 : 0, 0, true, firstPage,
                                      kPaperText[paper], static_cast<int>(imNumber2[0].value()), 0);
        left(page);
        mapOf(page);
        MduPrint_V7::EndTemplatePage(page, PrintMode);
        firstPage = false;
        ++pages_;
    };
    // The circled layout with the current map gives QvCRD_S5_1_A3M_H31CO.CRF; the text layout with
    // the older map gives QvCRD_S5_1_A3T_H31KO.CRF. The own-format sheet has no circled variant.
    if (SSOption1[0].value()) sheet(std::string("QvCRD_S5_1_A3") + (circled ? "M" : "T") + "_H31" + form + ".CRF", cardPage);
    if (SSOption3[0].value())
        sheet("QvCRD_S5_3_A3T_H31" + form + ".CRF", [&](MduPrint_V7::Page& p) { PRN_01_3(duplex, firstPage, p); });
}

// Lists the places where the two memo fields can print, so that their length can be tied to the
// templates. Three single sheets and six combined ones make nine places for each field. A new
// layout that prints either field needs an entry here.
void LimitRentalMemosToTheirPrint(forms::TextBox& notes, forms::TextBox& remarks) {
    using namespace s05prn;
    // The own-format template calls the notes item by a longer name than the other layouts do.
    MduPrint_V7::PrintedAt n{{kTextTemplate, "その他特記"}, {kCircledTemplate, "その他特記"}, {kOwnTemplate, "その他特記事項"}};
    MduPrint_V7::PrintedAt r{{kMapTemplate, "備考"}, {kOldMapTemplate, "備考"}, {kOwnTemplate, "備考"}};
    for (const char* form : {"CO", "KO"}) {
        for (const char* kind : {"M", "T"}) {
            const std::string sheet = std::string("QvCRD_S5_1_A3") + kind + "_H31" + form + ".CRF";
            n.push_back({sheet, "その他特記"});
            r.push_back({sheet, "備考"});
        }
        const std::string own = std::string("QvCRD_S5_3_A3T_H31") + form + ".CRF";
        n.push_back({own, "その他特記事項"});
        r.push_back({own, "備考"});
    }
    MduPrint_V7::LimitToItsPrint(notes, n);
    MduPrint_V7::LimitToItsPrint(remarks, r);
}

// Prints the case as it stands on the card, unsaved changes included, since the pages read the
// controls. The store file is not read here, but it must exist.
void Qv_SO_S05_P01::PRN_MAIN2(bool duplex) {
    pages_ = 0;
    CSMeter1.setVisible(true);
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    const std::string store = Sou_jirei::GetSoFilePath("S05.MDB");
    core::openFile().CurrentMdbPath = store;
    // pages_ is 0 at this point, which CreatePDF reports as a failure. A rehearsal leaves quietly,
    // so the message comes once, from the real run.
    if (!shell::isFile(store)) {
        // Nothing was printed: say so rather than that printing finished (the run for real).
        Text1.setCaption("");
        if (!MduPrint_V7::Rehearsing())
            forms::MsgBox("賃貸事例のデータファイル（SO_S05.MDB）がありません。印刷できません。", forms::vbExclamation);
        return;
    }
    Qv_SO_S05& c = card();
    Text1.setCaption("ただ今、「" + c.ImT_S05_1[0].text() + "－" + num(c.ImN_S05_1[0].value(), "######") +
                     "」印刷中・・・");
    // Names the case to the print module before its pages are made.
    MduPrint_V7::SetPrintKey(c.ImT_S05_1[0].text() + "－" + num(c.ImN_S05_1[0].value(), "######"));
    bool first = true;
    MduPrint_V7::printGlobals().PrintPageCount = 0;  // PrintPageCounter
    pagesOfOneCase(duplex, first);
    CSMeter1.setValue(1);
    // A rehearsal still has to end its job, but it must not put the finished text on the dialog.
    if (MduPrint_V7::Rehearsing()) {  // the print check's run
        MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
        Text1.setCaption("");
        return;
    }
    // Reached when no kind of page was chosen. No sheet was opened, so there is no job to end.
    if (pages_ == 0) {
        Text1.setCaption("印刷するページがありません。");
        return;
    }
    MduPrint_V7::EndPrintJob(PrintMode, 1, SilentPdf ? 1 : 0);
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
}

// Prints the ticked rows of the grid vaSpread1 on the calling form: column 1 holds the tick,
// column 2 the case name and column 3 its number. Without such a grid, or without a tick, it
// returns with pages_ at 0 and no message.
void Qv_SO_S05_P01::PRN_MAIN(bool duplex) {
    pages_ = 0;
    auto* grid = caller_ ? dynamic_cast<forms::Grid*>(caller_->find("vaSpread1")) : nullptr;
    if (!grid) return;
    CSMeter1.setVisible(true);
    CSMeter1.setValue(0);
    int ticked = 0;
    // Counted ahead so that the meter's range is known; the loop below must use the same test, or
    // the meter would not end full. A nonzero leading number is a tick, so "1" and "-1" both
    // count.
    for (int r = 1; r <= grid->MaxRows(); ++r)
        if (text::leadingWholeNumber<int>(grid->GetText(1, r)).value_or(0) != 0) ++ticked;
    if (ticked == 0) return;
    CSMeter1.setRange(0, ticked);

    bool first = true;
    bool storeMissing = false;
    int done = 0;
    MduPrint_V7::printGlobals().PrintPageCount = 0;  // PrintPageCounter
    {
        // The surrounding block is there for this object: its destructor gives the card its own
        // case back before the job is ended and before a message can appear.
        RentalCardBuffer buffer(card());
        for (int r = 1; r <= grid->MaxRows(); ++r) {
            if (text::leadingWholeNumber<int>(grid->GetText(1, r)).value_or(0) == 0) continue;
            const std::string store = Sou_jirei::GetSoFilePath("S05.MDB");
            core::openFile().CurrentMdbPath = store;
            if (!shell::isFile(store)) {
                // Noted and reported once after the loop, not for each row, and there only if no
                // page was printed.
                storeMissing = true;
                continue;
            }
            const std::string name = grid->GetText(2, r);
            // atof gives 0 for a text that is not a number, so such a row is looked up under
            // number 0.
            const double number = std::atof(grid->GetText(3, r).c_str());
            Text1.setCaption("ただ今、「" + name + "－" + num(number, "######") + "」印刷中・・・");
            MduPrint_V7::SetPrintKey(name + "－" + num(number, "######"));
            buffer.load(name, number);
            // first and pages_ carry over from row to row, which makes the whole list one job.
            pagesOfOneCase(duplex, first);
            CSMeter1.setValue(++done);
            // Lets the window repaint the text and the meter between cases.
            forms::DoEvents();
        }
    }

    if (MduPrint_V7::Rehearsing()) {  // the print check's run
        MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
        Text1.setCaption("");
        return;
    }
    // When nothing was printed the job is not ended and the status text is cleared, so that it
    // does not claim a finished run.
    if (pages_ == 0) {
        Text1.setCaption("");
        if (storeMissing)
            forms::MsgBox("賃貸事例のデータファイル（SO_S05.MDB）がありません。印刷できません。", forms::vbExclamation);
        return;
    }
    MduPrint_V7::EndPrintJob(PrintMode, 1, SilentPdf ? 1 : 0);
    Text1.setCaption(MduPrint_V7::FinishedRunText(PrintMode));
}

// --- the card as the buffer of a list run ------------------------------------------------------

RentalCardBuffer::RentalCardBuffer(Qv_SO_S05& card)
    : card_(card), wasShown_(card.isLoaded() && card.isVisible()), ownName_(card.ImT_S05_1[0].text()),
      ownNumber_(card.ImN_S05_1[0].value()), ownKey_(caseState().CurrentCaseS05) {}

// LoadS05 takes no arguments, so the wanted key goes into the card's own name and number boxes
// first. The pages can be printed once this returns.
void RentalCardBuffer::load(const std::string& name, double number) {
    card_.ImT_S05_1[0].setText(name);
    card_.ImN_S05_1[0].setValue(number);
    // Set before the loading, so that the destructor restores the card even when LoadS05 throws.
    used_ = true;
    // Nothing on the card is saved before the next case is loaded into it.
    caseState().NoSaveBeforeLoadS05 = 1;
    Sou_jirei::LoadS05();
}

RentalCardBuffer::~RentalCardBuffer() {
    auto& st = caseState();
    // Without a load the card was not touched, so nothing is re-read and only the flag is cleared.
    if (used_) {
        // The card shows its own case again, re-read and nothing saved; a card that was not shown
        // is left empty so that no listed case stays in it to be saved later.
        st.NoSaveBeforeLoadS05 = 1;
        // A destructor must not let an exception out, as that would end the program; whatever the
        // restoring throws stops here.
        try {
            // The name and number go back before the reload, because LoadS05 would otherwise run
            // with the last listed case still in the boxes.
            card_.ImT_S05_1[0].setText(ownName_);
            card_.ImN_S05_1[0].setValue(ownNumber_);
            if (wasShown_ && !ownKey_.isNoKey()) Sou_jirei::LoadS05();
            else Sou_jirei::ClearS05Card();
        } catch (...) {
        }
        // Set after the reload or the clearing, so that the key is the original one whatever those
        // calls did to it or if they failed.
        st.CurrentCaseS05 = ownKey_;
    }
    // Put back to 0 last, so that later loads are not affected by this run.
    st.NoSaveBeforeLoadS05 = 0;
}

// --- the text layout card page -------------------------------------------------------------------

// The header both card layouts share: category, numbers, author, survey date and location.
void Qv_SO_S05_P01::putCardHeader(std::unique_ptr<report::Page>& page) {
    Qv_SO_S05& c = card();
    auto& t1 = c.ImT_S05_1;
    auto& n1 = c.ImN_S05_1;
    MduPrint_V7::SetDefaultPageFont(page);
    putCategory(c, page);
    // This box is worded as "do not print", so a tick leaves the two number items out.
    if (SSCheck14.value() == 0) {
        put(page, "T_整理番号1", t1[0].text());
        put(page, "N_整理番号1", num(n1[0].value(), "#"));
    }
    // This box is worded the other way round: a tick prints the number. The hyphen and the slanted
    // line are alternatives, and exactly one of them is switched on.
    const bool caseNumber = SSCheck8.value() != 0;
    if (caseNumber) {
        put(page, "T_事例番号1", t1[2].text());
        put(page, "N_事例番号1", num(n1[4].value(), "#"));
    }
    show(page, "Line斜線事例番号", !caseNumber);
    show(page, "Labelハイフン事例番号", caseNumber);
    // Printed if either code is filled in; with both at 0 the item is left as the template has it,
    // and not as "00000".
    if (n1[2].value() + n1[3].value() != 0) put(page, "N_市区町村コード1", cityCode(c));
    put(page, "T_作成者1", t1[3].text());
    put(page, "T_調査年月日_平成", t1[5].text());
    put(page, "N_調査年月日_年", eraYear(n1[5].value()));
    put(page, "N_調査年月日_月", num(n1[6].value(), "#"));
    put(page, "N_調査年月日_日", num(n1[7].value(), "#"));
    put(page, "T_所在及び地番1", locationText(c, SSCheck1.value() != 0));
    put(page, "T_住居表示", t1[9].text());
    put(page, "T_ビル・アパート名", t1[10].text());
}

// Writes the words of the card as plain text, where PRN_01_4 circles them. The two share the
// header and most of the figures, so a new field usually needs a line in both and often one in
// PRN_01_3.
void Qv_SO_S05_P01::PRN_01_1(bool duplex, bool, std::unique_ptr<report::Page>& page) {
    const bool own = !page;
    if (own) {
        long bx = 500, by = 500;
        MduPrint_V7::OpenTemplatePage(page, templateFile(kTextTemplate), PrintMode, bx, by, duplex ? 1 : 0, 0, true,
                                      true, "", static_cast<int>(imNumber2[0].value()), 0);
    }
    Qv_SO_S05& c = card();
    auto& t1 = c.ImT_S05_1;
    auto& n1 = c.ImN_S05_1;
    auto& t2 = c.ImT_S05_2;
    auto& n2 = c.ImN_S05_2;
    putCardHeader(page);
    put(page, "T_土地の種別", t1[12].text());
    // Pairs a template item with its place in ImN_S05_1. The indexes do not follow the order of
    // the items, so check them one by one when changing the table.
    const struct {
        const char* item;
        int index;
    } amounts[] = {{"N_月額支払賃料", 17}, {"N_月額支払賃料_単価", 18}, {"N_保証金等", 21}, {"N_保証金等_単価", 22},
                   {"N_月額実質賃料", 19}, {"N_月額実質賃料_単価", 20}, {"N_権利金等", 23}, {"N_権利金等_単価", 24}};
    for (const auto& a : amounts) put(page, a.item, num(n1[a.index].value(), "#,###"));
    put(page, "T_共益費との関係", trim(t1[30].text()));
    put(page, "T_駐車場料金との関係", trim(t1[31].text()));
    put(page, "N_共益費", num(n1[29].value(), "#,###"));
    put(page, "N_共益費_単価", num(n1[28].value(), "#,###"));
    put(page, "N_月額駐車場料金", num(n1[30].value(), "#,###"));
    put(page, "T_賃貸水準", trim(t1[32].text()));
    put(page, "T_契約形態", trim(t1[33].text()));
    put(page, "T_賃貸時点_平成", t1[17].text());
    put(page, "N_賃貸時点_年", eraYear(n1[11].value()));
    put(page, "N_賃貸時点_月", num(n1[12].value(), "#"));
    put(page, "N_賃貸時点_日", num(n1[13].value(), "#"));
    put(page, "N_契約期間", num(n1[14].value(), "#"));
    // The pattern has a fixed digit and would print "0.00", so a yield of 0 is left out by this
    // test.
    if (n1[15].value() != 0) put(page, "N_運用利回り", num(n1[15].value(), "#0.00"));
    put(page, "N_償却期間", num(n1[16].value(), "#"));
    put(page, "T_用途", t1[18].text());
    put(page, "T_用途_その他", t1[19].text());
    put(page, "T_階層1", t1[13].text());
    put(page, "N_階層_1", num(n1[8].value(), "#"));
    put(page, "T_階層2", t1[14].text());
    put(page, "N_階層_2", num(n1[9].value(), "#"));
    put(page, "N_契約面積", num(n1[10].value(), "#,##0.00"));
    put(page, "T_方位", t1[15].text());
    put(page, "T_間取り", t1[16].text());
    put(page, "T_賃貸形式", t1[20].text());
    put(page, "T_賃貸形式_その他", t1[21].text());
    put(page, "T_内装", t1[22].text());
    put(page, "T_内装_その他", t1[23].text());
    put(page, "ＯＡフロアー", t1[34].text());
    put(page, "オートロック", t1[35].text());
    put(page, "ＥＶ", t1[36].text());
    if (!trim(t1[27].text()).empty()) put(page, "T_設備等_その他", t1[27].text());
    put(page, "T_事情", t1[28].text());
    put(page, "T_事情の内容", t1[29].text());
    put(page, "N_補正率", PRINT_V7::FormatSignedRate(n1[25].value(), 0));
    put(page, "T_全体建物_用途", t2[0].text());
    put(page, "T_品等", t2[1].text());
    put(page, "T_構造", t2[2].text());
    // The free text stands in full-width brackets behind the structure. The test keeps an empty
    // pair of brackets off the page.
    if (!rtrim(t2[3].text()).empty()) put(page, "T_構造_その他", "（" + rtrim(t2[3].text()) + "）");
    put(page, "N_階層_3", num(n2[0].value(), "#"));
    put(page, "N_階層_4", num(n2[1].value(), "#"));
    put(page, "N_述床面積", num(n2[2].value(), "#,##0.00"));
    put(page, "T_建築時期_年号", t2[4].text());
    // The year and its unit are one text, so they are left out together when there is no year; the
    // month is tested by itself.
    if (!num(n2[3].value(), "#").empty()) put(page, "N_建築時期_年", eraYear(n2[3].value()) + "　年");
    if (!num(n2[4].value(), "#").empty()) put(page, "N_建築時期_月", num(n2[4].value(), "#") + "　月");
    put(page, "T_最寄り駅", t2[8].text());
    put(page, "T_最寄り駅_駅名", t2[9].text());
    put(page, "T_最寄り駅_方位", t2[10].text());
    put(page, "N_最寄駅_道路距離", distance(n2[9].value()));
    put(page, "T_最寄りバス停", t2[11].text());
    put(page, "T_最寄りバス停_方位", t2[12].text());
    put(page, "N_最寄バス停_道路距離", distance(n2[10].value()));
    put(page, "自然環境", t2[13].text());
    put(page, "周辺利用状況", t2[14].text());
    put(page, "T_区域区分", t2[15].text());
    put(page, "T_用途地域", t2[16].text());
    put(page, "N_建蔽率_指定", num(n2[11].value(), "#,###"));
    put(page, "N_容積率_指定", num(n2[13].value(), "#,###"));
    put(page, "その他特記", t2[19].text());
    // A shared sheet is ended in pagesOfOneCase, after the map half has been drawn.
    if (own) endOwnPage(page, PrintMode);
    forms::DoEvents();
}

// --- the circled layout card page ----------------------------------------------------------------

void Qv_SO_S05_P01::PRN_01_4_Cla(std::unique_ptr<report::Page>& page) {
    // Takes arrays of different lengths, hence the auto parameter. Items that stand behind several
    // words are hidden more than once, which changes nothing.
    auto hideAll = [&](const auto& words) {
        for (const auto& w : words) show(page, w.item, false);
    };
    hideAll(kLandKind);
    hideAll(kRentLevel);
    hideAll(kContract);
    hideAll(kUse);
    hideAll(kFloor1);
    hideAll(kFloor2);
    hideAll(kLetting);
    hideAll(kInterior);
    hideAll(kCircumstance);
    hideAll(kGrade);
    hideAll(kStructure);
    hideAll(kArea);
    hideAll(kZone);
    // These circles are in none of the word tables, so a new one must be added to kOtherCircles to
    // be hidden here.
    for (const char* item : kOtherCircles) show(page, item, false);
}

void Qv_SO_S05_P01::PRN_01_4(bool duplex, bool, std::unique_ptr<report::Page>& page) {
    const bool own = !page;
    if (own) {
        long bx = 500, by = 500;
        MduPrint_V7::OpenTemplatePage(page, templateFile(kCircledTemplate), PrintMode, bx, by, duplex ? 1 : 0, 0, true,
                                      true, "", static_cast<int>(imNumber2[0].value()), 0);
    }
    // Has to come before the first circle: the calls below mostly show a matching circle and do
    // not hide the others.
    PRN_01_4_Cla(page);
    Qv_SO_S05& c = card();
    auto& t1 = c.ImT_S05_1;
    auto& n1 = c.ImN_S05_1;
    auto& t2 = c.ImT_S05_2;
    auto& n2 = c.ImN_S05_2;
    putCardHeader(page);
    circle(page, t1[12].text(), kLandKind);
    const struct {
        const char* item;
        int index;
    } amounts[] = {{"N_月額支払賃料", 17}, {"N_月額支払賃料_単価", 18}, {"N_保証金等", 21}, {"N_保証金等_単価", 22},
                   {"N_月額実質賃料", 19}, {"N_月額実質賃料_単価", 20}, {"N_権利金等", 23}, {"N_権利金等_単価", 24}};
    for (const auto& a : amounts) put(page, a.item, num(n1[a.index].value(), "#,###"));
    put(page, "T_共益費との関係", trim(t1[30].text()));
    put(page, "T_駐車場料金との関係", trim(t1[31].text()));
    put(page, "N_共益費", num(n1[29].value(), "#,###"));
    put(page, "N_共益費_単価", num(n1[28].value(), "#,###"));
    put(page, "N_月額駐車場料金", num(n1[30].value(), "#,###"));
    circle(page, t1[32].text(), kRentLevel);
    circle(page, t1[33].text(), kContract);
    put(page, "T_賃貸時点_平成", t1[17].text());
    put(page, "N_賃貸時点_年", eraYear(n1[11].value()));
    put(page, "N_賃貸時点_月", num(n1[12].value(), "#"));
    put(page, "N_賃貸時点_日", num(n1[13].value(), "#"));
    put(page, "N_契約期間", num(n1[14].value(), "#"));
    if (n1[15].value() != 0) put(page, "N_運用利回り", num(n1[15].value(), "#0.00"));
    put(page, "N_償却期間", num(n1[16].value(), "#"));
    // A circle with a text of its own: shown, and the text set, when the text is not blank.
    auto other = [&](const char* mark, const char* item, const std::string& text) {
        // With a blank text the circle stays hidden from PRN_01_4_Cla and the item keeps the
        // template's content.
        if (trim(text).empty()) return;
        show(page, mark, true);
        put(page, item, text);
    };
    circle(page, t1[18].text(), kUse);
    other("用途_その他", "T_用途_その他", t1[19].text());
    circle(page, t1[13].text(), kFloor1);
    put(page, "N_階層_1", num(n1[8].value(), "#"));
    circle(page, t1[14].text(), kFloor2);
    put(page, "N_階層_2", num(n1[9].value(), "#"));
    put(page, "N_契約面積", num(n1[10].value(), "#,##0.00"));
    put(page, "T_方位", t1[15].text());
    put(page, "T_間取り", t1[16].text());
    circle(page, t1[20].text(), kLetting);
    other("賃貸形式_その他", "T_賃貸形式_その他", t1[21].text());
    circle(page, t1[22].text(), kInterior);
    other("内装_その他", "T_内装_その他", t1[23].text());
    // Shown for exactly "有"; blank or another word hides the circle.
    show(page, "設備等_ＯＡフロアー", trim(t1[34].text()) == "有");
    show(page, "設備等_オートロック", trim(t1[35].text()) == "有");
    show(page, "設備等_ＥＶ", trim(t1[36].text()) == "有");
    other("設備等_その他", "T_設備等_その他", t1[27].text());
    circle(page, t1[28].text(), kCircumstance);
    put(page, "T_事情の内容", t1[29].text());
    put(page, "N_補正率", PRINT_V7::FormatSignedRate(n1[25].value(), 0));
    put(page, "T_全体建物_用途", t2[0].text());
    circle(page, t2[1].text(), kGrade);
    circle(page, t2[2].text(), kStructure);
    // Here the text goes in without the brackets that PRN_01_1 puts around it.
    other("構造_その他", "T_構造_その他", t2[3].text());
    put(page, "N_階層_3", num(n2[0].value(), "#"));
    put(page, "N_階層_4", num(n2[1].value(), "#"));
    put(page, "N_述床面積", num(n2[2].value(), "#,##0.00"));
    put(page, "T_建築時期_年号", t2[4].text());
    if (!num(n2[3].value(), "#").empty()) put(page, "N_建築時期_年", eraYear(n2[3].value()) + "　年");
    if (!num(n2[4].value(), "#").empty()) put(page, "N_建築時期_月", num(n2[4].value(), "#") + "　月");
    put(page, "T_最寄り駅", t2[8].text());
    put(page, "T_最寄り駅_駅名", t2[9].text());
    put(page, "T_最寄り駅_方位", t2[10].text());
    put(page, "N_最寄駅_道路距離", distance(n2[9].value()));
    put(page, "T_最寄りバス停", t2[11].text());
    put(page, "T_最寄りバス停_方位", t2[12].text());
    put(page, "N_最寄バス停_道路距離", distance(n2[10].value()));
    put(page, "自然環境", t2[13].text());
    put(page, "周辺利用状況", t2[14].text());
    circle(page, t2[15].text(), kArea);
    circle(page, t2[16].text(), kZone);
    put(page, "N_建蔽率_指定", num(n2[11].value(), "#,###"));
    put(page, "N_容積率_指定", num(n2[13].value(), "#,###"));
    put(page, "その他特記", t2[19].text());
    if (own) endOwnPage(page, PrintMode);
    forms::DoEvents();
}

// --- the location-map pages ----------------------------------------------------------------------

void Qv_SO_S05_P01::PRN_01_5(bool duplex, bool, std::unique_ptr<report::Page>& page) { mapPage(duplex, page, true); }
// The older map sheet. It shares mapPage with the current one and differs in the template, the two
// scales, the permit items and the topographic heading.
void Qv_SO_S05_P01::PRN_01_2(bool duplex, bool, std::unique_ptr<report::Page>& page) { mapPage(duplex, page, false); }

// Draws the map sheet, or the map half of a combined sheet. The shift to the right is used only on
// a shared page at least 41800 wide, which an A3 sheet of 42000 (420 mm) meets; it affects the
// correction block, while the items are placed by the template.
void Qv_SO_S05_P01::mapPage(bool duplex, std::unique_ptr<report::Page>& page, bool current) {
    const bool own = !page;
    if (own) {
        long bx = 500, by = 500;
        MduPrint_V7::OpenTemplatePage(page, templateFile(current ? kMapTemplate : kOldMapTemplate), PrintMode, bx, by,
                                      duplex ? 1 : 0, 0, true, true, "", static_cast<int>(imNumber2[0].value()), 0);
    }
    // The map half of a combined sheet lies right of its card; a map sheet of its own starts at 0.
    const long offset = own || page->templ().pageWidth() < 2 * kMapHalf ? 0 : kMapHalf;
    Qv_SO_S05& c = card();
    auto& t1 = c.ImT_S05_1;
    auto& n1 = c.ImN_S05_1;
    auto& n2 = c.ImN_S05_2;
    MduPrint_V7::SetDefaultPageFont(page);
    // Every item is written with failures skipped, as on the card pages.
    if (c.SSOption_S05_1[2].value()) {
        put(page, "N_事例区分2", "");
        show(page, "事例区分_秘2", false);
    } else if (c.SSOption_S05_1[3].value()) {
        put(page, "N_事例区分2", "Ｑ");
        show(page, "事例区分_秘2", false);
    } else if (c.SSOption_S05_1[4].value()) {
        put(page, "N_事例区分2", "秘");
        show(page, "事例区分_秘2", true);
    }
    // The map has its own box for leaving out the reference number, separate from the card's
    // SSCheck14. The case number further down follows SSCheck8 for both pages.
    if (SSCheck13.value() == 0) {
        put(page, "T_整理番号2", t1[0].text());
        put(page, "N_整理番号2", num(n1[0].value(), "#"));
    }
    const bool caseNumber = SSCheck8.value() != 0;
    if (caseNumber) {
        put(page, "T_事例番号2", t1[2].text());
        put(page, "N_事例番号2", num(n1[4].value(), "#"));
    }
    show(page, "Line斜線事例番号2", !caseNumber);
    show(page, "Label事例番号ﾊｲﾌﾝ", caseNumber);
    if (n1[2].value() + n1[3].value() != 0) put(page, "N_市区町村コード2", cityCode(c));
    if (SSCheck17.value() == 0) put(page, "T_作成者2", t1[3].text());
    put(page, "T_所在及び地番2", locationText(c, SSCheck1.value() != 0));
    // Only the current layout is given the two scales.
    if (current) {
        put(page, "N2_位置図_縮尺", num(n2[23].value(), "#,###"));
        put(page, "N2_地形図_縮尺", num(n2[24].value(), "#,###"));
    }
    try {
        // Must run before holdsImage and the layers below: the permit items depend on which
        // pictures the page now holds. A failure leaves the rest of the page to print.
        SO_JRI_PRN::SetMapImages(page, SSCheck3.value() != 0, "賃貸", t1[0].text(), n1[0].value(), 0, current ? 1 : 0);
    } catch (const std::exception&) {
    }
    const std::string permit = ImText1[0].text();
    // An object counts as holding a picture when it has a file name. One that the template lacks
    // throws and counts as empty, so the same test serves templates with different objects.
    auto holdsImage = [&](const char* object) {
        try {
            return !MduPrint_V7::CrObjects(page, object).fileName().empty();
        } catch (const std::exception&) {
            return false;
        }
    };
    if (current) {
        if (SSCheck11.value() != 0) put(page, "許諾番号", permit);
        if (SSCheck20.value() != 0) put(page, "許諾番号2", permit);
    } else {
        // The permit number goes to the item belonging to the picture that is in use: 許諾番号1 if
        // 位置図1 holds an image, otherwise 許諾番号. The topographic number is printed only beside a
        // topographic picture.
        if (SSCheck11.value() != 0) put(page, holdsImage("位置図1") ? "許諾番号1" : "許諾番号", permit);
        if (SSCheck20.value() != 0 && holdsImage("地形図1")) put(page, "許諾番号2", permit);
        // A location map alone fills both halves of the older sheet: no topographic map, no heading for it.
        show(page, "Label地形図", !holdsImage("位置図"));
    }
    // The remarks or the correction block belong to the own-format page when it is printed.
    if (!SSOption3[0].value()) {
        // One or the other: a tick prints the correction block and leaves out the remarks text.
        // The own-format page makes the same choice, so the content is not printed twice when both
        // pages go out.
        if (SSCheck4.value() != 0) drawCorrections(page, offset);
        else put(page, "備考", c.ImT_S05_2[20].text());
    }
    // The sheet's drawing and items, with the map layers as the images left them.
    for (const char* layer : {"レイヤ1", "方位", "図面記号", "図面記号2"}) {
        // Tried one by one, so a template that lacks one of the layers still gets the others.
        try {
            MduPrint_V7::DrawLayer(page, layer, 0, 0, 0);
        } catch (const std::exception&) {
        }
    }
    if (own) MduPrint_V7::EndTemplatePage(page, PrintMode);
    forms::DoEvents();
}

// --- the own-format page -------------------------------------------------------------------------

void Qv_SO_S05_P01::PRN_01_3(bool duplex, bool, std::unique_ptr<report::Page>& page) {
    // Unlike the other page methods it opens its template with both offsets at 0, not 500.
    const bool own = !page;
    if (own) {
        long bx = 0, by = 0;
        MduPrint_V7::OpenTemplatePage(page, templateFile(kOwnTemplate), PrintMode, bx, by, duplex ? 1 : 0, 0, true,
                                      true, "", static_cast<int>(imNumber2[0].value()), 0);
    }
    Qv_SO_S05& c = card();
    auto& t1 = c.ImT_S05_1;
    auto& n1 = c.ImN_S05_1;
    auto& t2 = c.ImT_S05_2;
    auto& n2 = c.ImN_S05_2;
    const char* const money = "#,###,###,###";
    MduPrint_V7::SetDefaultPageFont(page);
    putCategory(c, page);
    // One box governs both numbers on this page; SSCheck8 and SSCheck14 have no effect here.
    if (SSCheck7.value() == 0) {
        put(page, "整理番号", t1[0].text() + " － " + num(n1[0].value(), "#"));
        // Uses plain() and not the "#" pattern, so a number of 0 appears as "0".
        put(page, "事例番号", t1[2].text() + " － " + plain(n1[4].value()));
    }
    // Written even without a code: the empty text clears what the template holds, whereas the
    // other layouts leave the item alone.
    put(page, "市区町村ｺｰﾄﾞ", n1[2].value() + n1[3].value() != 0 ? cityCode(c) : "");
    put(page, "所在及び地番", locationText(c, SSCheck1.value() != 0));
    put(page, "住居表示", t1[9].text());
    put(page, "ビル・アパート名", t1[10].text());
    put(page, "調査年月日", pieceDate(t1[5].text(), n1[5].value(), n1[6].value(), n1[7].value()));
    put(page, "土地の種別", t1[12].text());
    const struct {
        const char* item;
        int index;
    } amounts[] = {{"月額支払賃料", 17}, {"月額支払賃料単価", 18}, {"保証金等", 21}, {"保証金等単価", 22},
                   {"月額実質賃料", 19}, {"月額実質賃料単価", 20}, {"権利金等", 23}, {"権利金等単価", 24}};
    for (const auto& a : amounts) put(page, a.item, num(n1[a.index].value(), money));
    put(page, "共益費との関係", t1[30].text());
    put(page, "共益費", num(n1[29].value(), money));
    put(page, "共益費単価", num(n1[28].value(), money));
    put(page, "駐車場料金との関係", t1[31].text());
    put(page, "月額駐車場料金", num(n1[30].value(), money));
    put(page, "賃料水準", t1[32].text());
    put(page, "契約形態", t1[33].text());
    put(page, "賃貸時点", pieceDate(t1[17].text(), n1[11].value(), n1[12].value(), n1[13].value()));
    put(page, "契約期間", num(n1[14].value(), "#"));
    // Printed without a test for 0, unlike in the other two layouts.
    put(page, "運用利回り", num(n1[15].value(), "#,###,###,##0.00"));
    put(page, "償却期間", num(n1[16].value(), "#"));
    put(page, "用途", t1[18].text());
    put(page, "用途その他", t1[19].text());
    put(page, "階層１", t1[13].text() + " " + num(n1[8].value(), "#"));
    put(page, "階層２", t1[14].text() + " " + num(n1[9].value(), "#"));
    put(page, "契約面積", num(n1[10].value(), "#,###,###,##0.00"));
    put(page, "方位", t1[15].text());
    put(page, "間取り", t1[16].text());
    put(page, "賃貸形式", t1[20].text());
    put(page, "賃貸形式その他", t1[21].text());
    put(page, "内装", t1[22].text());
    put(page, "内装その他", t1[23].text());
    put(page, "ＯＡフロアー", t1[34].text());
    put(page, "オートロック", t1[35].text());
    put(page, "ＥＶ", t1[36].text());
    put(page, "その他", t1[27].text());
    put(page, "事情の有無", t1[28].text());
    put(page, "事情の内容", t1[29].text());
    put(page, "補正率", PRINT_V7::FormatSignedRate(n1[25].value(), 0));
    put(page, "建物用途", t2[0].text());
    put(page, "品等", t2[1].text());
    // For その他 the free text takes the place of the word. The comparison is exact, with no
    // trimming.
    put(page, "構造", t2[2].text() == "その他" ? t2[3].text() : t2[2].text());
    put(page, "階層地上", num(n2[0].value(), "#"));
    put(page, "階層地下", num(n2[1].value(), "#"));
    put(page, "延床面積", num(n2[2].value(), "#,###,###,##0.00"));
    // The date needs a year: a month without one is not printed, while a year without a month
    // prints alone.
    if (!num(n2[3].value(), "#").empty()) {
        std::string built = t2[4].text() + eraYear(n2[3].value()) + "年";
        if (!num(n2[4].value(), "#").empty()) built += num(n2[4].value(), "#") + "月　　";
        put(page, "建築時期", built);
    }
    put(page, "最寄り駅路線名", t2[8].text());
    put(page, "最寄り駅名", t2[9].text());
    put(page, "最寄り駅方位", t2[10].text());
    put(page, "最寄り駅道路距離", distance(n2[9].value()));
    put(page, "最寄りバス停名", t2[11].text());
    put(page, "最寄りバス停方位", t2[12].text());
    put(page, "最寄りバス停道路距離", distance(n2[10].value()));
    put(page, "日照・景観等の自然環境", t2[13].text());
    put(page, "周辺の利用状況", t2[14].text());
    put(page, "区域区分", t2[15].text());
    put(page, "主たる用途地域", t2[16].text());
    put(page, "指定建蔽率", num(n2[11].value(), "#"));
    put(page, "指定容積率", num(n2[13].value(), "#"));
    put(page, "その他特記事項", t2[19].text());
    // The offset is 0 because this page is either a sheet of its own or the left half of a
    // combined one.
    if (SSCheck4.value() != 0) {
        drawCorrections(page, 0);
    } else {
        put(page, "備考", t2[20].text());
    }
    if (own) endOwnPage(page, PrintMode);
    forms::DoEvents();
}

// The correction of the rent as the card shows it, in two lines at the foot of the page; on a
// combined sheet under the map half.
void Qv_SO_S05_P01::drawCorrections(std::unique_ptr<report::Page>& page, long offset) {
    // Restates the card's figures as one calculation: rent × 100/circumstances × time/100 ×
    // 100/standardisation = corrected rent, with headings on the first line and figures on the
    // second. If drawing fails part way, the pieces already placed stay.
    Qv_SO_S05& c = card();
    auto& n3 = c.ImN_S05_3;
    try {
        MduPrint_V7::SetPageFont(page, 250, 250);
        auto at = [&](long x, long y, long w, int align, const std::string& s) {
            MduPrint_V7::DrawTextInBox(page, x, y, w, 0, align, s);
        };
        // The block restates the correction whole: a factor of 0 reads "0.0", never a gap.
        auto figure = [](double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); };
        // In 1/100 mm, so the lines stand at 260 and 263 mm from the top. On a combined sheet the
        // first heading starts at 20900 + 2000 = 22900, or 229 mm from the left.
        const long y1 = 26000, y2 = 26300;
        constexpr int kLeft = 1, kRight = 3;
        at(offset + 2000, y1, 10000, kLeft, "　実質賃料(支払賃料)円/㎡");
        // The rent, with the paid rent in brackets: 2000 and 1800 print as "2,000 (1,800)".
        at(offset + 3000, y2, 2000, kRight,
           figure(n3[0].value(), "###,###,##0") + " (" + figure(n3[1].value(), "###,###,##0") + ")");
        at(offset + 6000, y1, 10000, kLeft, "　　事情補正");
        at(offset + 6000, y2, 10000, kLeft, "×　100/" + figure(n3[2].value(), "##0.0"));
        at(offset + 8000, y1, 10000, kLeft, "　　時点修正(月率変動率)");
        at(offset + 8000, y2, 10000, kLeft,
           "×　" + figure(n3[4].value(), "##0.0") + "/100 (" + figure(n3[3].value(), "#0.00") + "%)");
        at(offset + 11000, y1, 10000, kLeft, "　　標準化補正");
        at(offset + 11000, y2, 10000, kLeft, "×　100/" + figure(n3[5].value(), "##0.0"));
        at(offset + 13000, y1, 10000, kLeft, "　　補正後価格(支払賃料)円/㎡ ");
        // The results are copied from the card's labels and not calculated again, so the page
        // agrees with the screen to the last digit. The labels must therefore be up to date before
        // printing.
        at(offset + 13000, y2, 20000, kLeft,
           "＝　" + c.Label2_S05_3[0].caption() + " (" + c.Label2_S05_3[1].caption() + ")");
    } catch (const std::exception&) {
    }
}

// --- entry points --------------------------------------------------------------------------------

void ShowRentalCardPrint(Qv_SO_S05& card) {
    // The caller has to be set before Load, because formLoad reads it for the heading and would
    // otherwise fall back on the active form.
    Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(&card);
    dlg.Load();
    dlg.Show(true);
    // The buttons unload the dialog themselves. If it was closed another way and is still loaded,
    // this runs formUnload, which saves the options, before the local object goes out of scope.
    if (dlg.isLoaded()) dlg.Unload();
}

// Uses the same dialog as the card. Since the caller's name is not Qv_SO_S05, the print buttons
// take the PRN_MAIN path and work through the ticked rows.
void ShowRentalListCardPrint(forms::Form& listForm) {
    Qv_SO_S05_P01 dlg;
    dlg.setCallerForm(&listForm);
    dlg.Load();
    dlg.Show(true);
    if (dlg.isLoaded()) dlg.Unload();
}

void ShowDevelopmentListCardPrint(forms::Form& listForm) {
    Qv_SO_Z01_P01 dlg;
    // This dialog is handed its grid directly. The cast gives null if the form has no grid of that
    // name.
    dlg.setCaseList(&listForm, dynamic_cast<forms::Grid*>(listForm.find("vaSpread1")));
    dlg.Load();
    dlg.Show(true);
    if (dlg.isLoaded()) dlg.Unload();
}

// Ties a case kind, by its Japanese name, to the function that opens its print dialog. The names
// are keys and must match the wording used by the case list, full-width characters and brackets
// included.
void RegisterListCardPrints() {
    caselist::ui::RegisterListCardPrint("(新書式)純収益算定・直接法", ShowDirectMethodListCardPrint);
    caselist::ui::RegisterListCardPrint("賃貸", ShowRentalListCardPrint);
    caselist::ui::RegisterListCardPrint("造成", ShowDevelopmentListCardPrint);
}

}  // namespace cases::ui
