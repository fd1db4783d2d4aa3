// The survey sheet F-3 of a large-factory land (GET_SO_H4): its SO_H4.MDB page and, for the
// identification block, the registry.
#include "core/base/general.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "output/print_v7_text.h"
#include "print/factory_golf/SO_PRN_03.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "store/page_values.h"
#include "store/store_helpers.h"

using print::reportText::blank;
using print::reportText::FN;
using print::reportText::rtrim;

// Prints box by box from page 1 of the sheet, with distances also drawing on page 2. The registry
// is read after the sheet is known to exist, so a land without one costs no registry read.
void SO_PRN_03::GET_SO_H4(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_H4", number);
    if (templateName != "Qv_F-3") return;
    // A land without its sheet prints the page blank: the run's check names the sheet, not each box.
    if (!lp) return leaveBlank({"*"});
    const store::PageValues& pv = lp->values;
    auto num = [&](double p, double v) { return pv.number({p, v}); };
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_H4", 1, v); };
    // Trailing spaces are cut here, so the comparisons with fixed words further down match a
    // padded text too.
    auto str = [&](double v) { return rtrim(pv.text({1, v})); };
    auto memo = [&](double v) { return rtrim(pv.memo({1, v})); };
    const auto reg = print::ReadRegistryLand(number);
    // Used for the area of the standard lot. The checked pattern keeps two decimals: 1200 prints
    // as 1,200.00.
    const char* areaPattern = SSCheck3.checked() ? "#,##0.00" : "#,###.##";

    putSurveyLand(lp->standardLandNumber, rtrim(MduMap::AddMissingAddressPart(reg.text(10), reg.text(1), "")),
                  rtrim(reg.text(2)), reg.number(1), rtrim(reg.text(3)));

    put("近隣地域", memo(4));
    // The road width, with its remark beside it on the page.
    const std::string remark = PRINT_V7::OtherOrValue(str(49), "");
    // On paper the width and its remark share one box: 6.5 with remark X gives 6.5ｍ(X), and
    // without a width just (X). The workbook, and a width without remark, use the plain box in the
    // other branch.
    if (!ExcelFlag && !blank(remark)) {
        const std::string shown = print::reportText::figureText(figure(2), "#,###.#");
        put("幅員1", (shown.empty() ? std::string() : shown + "ｍ") + "(" + remark + ")");
        noteFigure("幅員1", figure(2).entered);
        visible("Label415", false);
        leaveBlank({"幅員"});  // printed with its remark instead
    } else {
        putFigure("幅員", figure(2), "#,###.#");
    }
    put("舗装", str(5));

    // Road kind.
    const std::string type = str(6);
    // A workbook's ticks are cleared first, because the chain below sets one at most and would
    // leave an earlier tick standing.
    if (ExcelFlag)
        for (const char* c : {"街路-ﾁｪｯｸ-国道", "街路-ﾁｪｯｸ-都道府県道", "街路-ﾁｪｯｸ-市町村道", "街路-ﾁｪｯｸ-私道", "街路-ﾁｪｯｸ-その他"})
            putCheck(c, false);
    std::string otherType;
    // Narrower names fold into the form's classes, 県道 into 都道府県道 for instance. An unlisted name
    // ticks その他 and is kept as text; an empty one ticks nothing.
    if (type == "国道") putCheck("街路-ﾁｪｯｸ-国道", true);
    else if (type == "都道" || type == "道道" || type == "府道" || type == "県道" || type == "都道府県道")
        putCheck("街路-ﾁｪｯｸ-都道府県道", true);
    else if (type == "市道" || type == "町道" || type == "村道" || type == "市町村道" || type == "区道")
        putCheck("街路-ﾁｪｯｸ-市町村道", true);
    else if (type == "私道") putCheck("街路-ﾁｪｯｸ-私道", true);
    else if (!type.empty()) {
        putCheck("街路-ﾁｪｯｸ-その他", true);
        otherType = type;
    }
    // An unlisted kind goes before the remark: 農道 with remark X gives "農道 X". A listed kind leaves
    // the remark alone.
    put("道路の種別-その他", (otherType.empty() ? std::string() : otherType + " ") + str(7));
    // Has to follow the line above, since it replaces that text: the tick for 区道 says just 市町村道.
    if (ExcelFlag && type == "区道") put("道路の種別-その他", "区道");

    put("系統連続性", str(8));
    put("街路-その他", str(9));
    put("交通-幹線", str(10));
    put("交通-駅名", str(11));
    put("交通-駅方位", str(45));
    // A distance is given by a value of page 2 and a figure of page 1. The pairs are 11 with 16, 1
    // with 3, 13 with 17 and 3 with 4.
    putDistance("交通-駅直線距離", num(2, 11), figure(16));
    putDistance("交通-駅道路距離", num(2, 1), figure(3));
    put("交通-バス停", str(12));
    put("交通-バス停方位", str(46));
    putDistance("交通-バス停直線距離", num(2, 13), figure(17));
    putDistance("交通-バス停道路距離", num(2, 3), figure(4));
    put("交通-都心への接近性", str(13));
    put("交通-輸送施設の整備の状況", str(47));
    put("交通-関連産業との関係位置", str(14));
    put("交通-その他", str(19));
    put("環境-動力資源", str(20));
    put("環境-工業用水", str(21));
    put("環境-工場排水", str(22));
    if (ExcelFlag) {
        putCheck("環境-ﾁｪｯｸ-公害-有", false);
        putCheck("環境-ﾁｪｯｸ-公害-無", false);
        put("環境-公害嫌悪施設", "");
    }
    // The facility's text 24 prints with 有 alone. With 無, or with some other text, it stays off
    // the page, and other text ticks neither box.
    if (str(23) == "有") {
        putCheck("環境-ﾁｪｯｸ-公害-有", true);
        put("環境-公害嫌悪施設", str(24));
    } else if (str(23) == "無") {
        putCheck("環境-ﾁｪｯｸ-公害-無", true);
    }
    put("環境-地盤地質等", str(28));
    put("環境-その他", str(29));

    const std::string areaClass = str(30);
    // Starts from the stored text, so a class not listed prints as it was entered. The listed
    // spellings are brought to one form, some longer and some shorter: 市街化 becomes 市街化区域, 準都市計画区域
    // becomes 準都計.
    std::string areaClassText = areaClass;
    if (areaClass == "市街化" || areaClass == "市街化区域") areaClassText = "市街化区域";
    else if (areaClass == "市街化調整" || areaClass == "市街化調整区域") areaClassText = "市街化調整区域";
    else if (areaClass == "未線引" || areaClass == "非線引" || areaClass == "非線引区域") areaClassText = "非線引区域";
    else if (areaClass == "準都計" || areaClass == "準都市計画区域") areaClassText = "準都計";
    else if (areaClass == "都市計画区域外" || areaClass == "都計外") areaClassText = "都計外";
    put("行政-区域区分", areaClassText);
    put("行政-用途地域", str(31));
    const std::string fire = str(33);
    std::string fireText = fire;
    if (fire == "防火" || fire == "防火地域") fireText = "防火";
    else if (fire == "準防火" || fire == "準防火地域") fireText = "準防火";
    else if (fire == "無指定" || fire == "無") fireText = "無指定";
    put("行政-防火地域", fireText);
    putFigure("行政-建蔽率-指定", figure(8), "#,###");
    putFigure("行政-建蔽率-基準", figure(18), "#,###");
    putFigure("行政-容積率-指定", figure(9), "#,###");
    putFigure("行政-容積率-基準", figure(10), "#,###");
    // Read straight from the page rather than through str, so the first text keeps its trailing
    // spaces; trimming happens after the join.
    put("行政-地域地区", rtrim(pv.text({1, 34}) + "\r\n" + pv.text({1, 35})));

    putFigure("標準的-規模", figure(11), areaPattern);
    put("標準的-形状", str(37));
    putFigure("標準的-間口", figure(12), "#,##0.0");
    putFigure("標準的-奥行", figure(13), "#,##0.0");
    const std::string standard = str(38);
    if (ExcelFlag) {
        for (const char* c : {"標準的-ﾁｪｯｸ-中間画地", "標準的-ﾁｪｯｸ-角地", "標準的-ﾁｪｯｸ-その他"}) putCheck(c, false);
        put("標準的-接面関係", "");
    }
    // The words are not printed for these two kinds, so the empty box is declared as intended
    // before the tick is set.
    if (standard == "中間画地" || standard == "角地") leaveBlank({"標準的-接面関係"});  // ticked instead
    if (standard == "中間画地") putCheck("標準的-ﾁｪｯｸ-中間画地", true);
    else if (standard == "角地") putCheck("標準的-ﾁｪｯｸ-角地", true);
    else {
        putCheck("標準的-ﾁｪｯｸ-その他", true);
        put("標準的-接面関係", standard);
        // Nothing chosen marks その他 all the same, as the form has it: named with that mark.
        if (blank(standard)) {
            leaveBlank({"標準的-接面関係"});
            nameUnchosen("標準的画地の接面関係", "その他");
        }
    }
    put("標準的-その他", str(39));
    put("標準的使用", memo(40));

    put("対象地-形状", str(41));
    // Setting 51 widens the subject land's measures to two decimals; the standard lot above stays
    // at one.
    const char* frontage = core::fileSettings().Set01Options[51] == 1 ? "#,##0.00" : "#,##0.0";
    putFigure("対象地-間口", figure(14), frontage);
    putFigure("対象地-奥行", figure(15), frontage);
    const std::string subject = str(42);
    if (ExcelFlag) {
        for (const char* c : {"対象地-ﾁｪｯｸ-中間画地", "対象地-ﾁｪｯｸ-角地", "対象地-ﾁｪｯｸ-方路地", "対象地-ﾁｪｯｸ-その他"})
            putCheck(c, false);
        put("対象地-方路地", "");
        put("対象地-接面関係-その他", "");
    }
    if (subject == "中間画地") putCheck("対象地-ﾁｪｯｸ-中間画地", true);
    else if (subject == "角地") putCheck("対象地-ﾁｪｯｸ-角地", true);
    else if (subject == "二方路地" || subject == "三方路地" || subject == "四方路地") {
        putCheck("対象地-ﾁｪｯｸ-方路地", true);
        // Keeps what stands before 方路地, so 三方路地 prints as 三. The condition above guarantees that
        // find succeeds, and cutting at its position leaves the characters whole.
        put("対象地-方路地", subject.substr(0, subject.find("方路地")));
    } else {
        // Reached by an empty text too, which is why the blank test follows inside.
        putCheck("対象地-ﾁｪｯｸ-その他", true);
        put("対象地-接面関係-その他", subject);
        if (blank(subject)) {
            leaveBlank({"対象地-接面関係-その他"});
            nameUnchosen("対象地の接面関係", "その他");
        }
    }
    put("対象地-その他", str(43));
    put("対象地-最有効使用の判定", memo(44));
}
