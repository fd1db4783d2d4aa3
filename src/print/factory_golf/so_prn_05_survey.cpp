// The survey sheet G-3 of a golf-course land (GET_SO_H5): its SO_H5.MDB page and, for the
// identification block, the registry.
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "maps/address.h"
#include "output/print_v7_text.h"
#include "print/factory_golf/SO_PRN_05.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "store/page_values.h"
#include "store/store_helpers.h"

using print::reportText::blank;
using print::reportText::FN;
using print::reportText::rtrim;

// The land page is looked up before the template test, so a call for any other template still
// costs that lookup but puts nothing on the page. A land without its sheet returns before the
// registry is read, so its identification block is blanked along with the rest.
void SO_PRN_05::GET_SO_H5(const std::string& templateName, const std::string& number) {
    const auto lp = landPage("SO_H5", number);
    if (templateName != "Qv_G-3") return;
    // A land without its sheet prints the page blank: the run's check names the sheet, not each box.
    if (!lp) return leaveBlank({"*"});
    const store::PageValues& pv = lp->values;
    // num gives the bare value, while figure also carries whether it was entered, which is how an
    // entered zero is told from an empty box. figure and str always read part 1; num names its
    // part, because the distance choices are in part 2.
    auto num = [&](double p, double v) { return pv.number({p, v}); };
    auto figure = [&](double v) { return print::reportText::figureOf(pv, "SO_H5", 1, v); };
    auto str = [&](double v) { return rtrim(pv.text({1, v})); };
    const auto reg = print::ReadRegistryLand(number);
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);

    putSurveyLand(rtrim(lp->standardLandNumber), rtrim(MduMap::AddMissingAddressPart(reg.text(10), reg.text(1), "")),
                  reg.text(2), reg.number(1), rtrim(reg.text(3)));
    // Either test is enough: a nonzero value prints even without the entered mark, and an entered
    // 0 is still passed on. Only a zero that was not entered leaves the item untouched.
    if (num(1, 9) != 0 || figure(9).entered) putFigure("標準的-間口", figure(9), "#,##0.0");
    if (num(1, 10) != 0 || figure(10).entered) putFigure("標準的-奥行", figure(10), "#,##0.0");
    put("近隣地域", rtrim(pv.memo({1, 4})));
    put("方位", str(33));
    // The road width, with the road's kind beside it on the page.
    const std::string kind = PRINT_V7::OtherOrValue(str(54), "");
    // Width and kind share one item here: a width shown as 6.5 with kind 市道 gives "6.5ｍ(市道)", and
    // an empty width gives "(市道)" without the unit. Workbook output and lands without a kind take
    // the plain 幅員 item instead.
    if (!blank(kind) && !ExcelFlag) {
        const std::string shown = print::reportText::figureText(figure(2), "#,###.#");
        put("幅員1", (shown.empty() ? std::string() : shown + "ｍ") + "(" + kind + ")");
        // put receives finished text, so the entered state of the width has to be passed on
        // separately.
        noteFigure("幅員1", figure(2).entered);
        visible("Label415", false);
        leaveBlank({"幅員"});  // printed with the road's kind instead
    } else {
        putFigure("幅員", figure(2), "#,###.#");
    }
    // Each item is paired with its value number in part 1. The numbers follow neither the page
    // order nor a sequence, so a pair must be moved as a whole.
    const std::pair<const char*, int> texts1[] = {{"舗装", 5},          {"位置", 34},          {"道路の種類", 6},
                                                  {"道路名", 7},         {"接面状況", 35},      {"側道方位", 36},
                                                  {"近接道路-方位", 37}};
    for (const auto& [item, v] : texts1) put(item, str(v));
    putFigure("近接道路-幅員", figure(11), "#,###.#");
    const std::pair<const char*, int> texts2[] = {{"近接道路-舗装", 38}, {"近接道路-位置", 39}, {"近接道路-道路の種類", 40},
                                                  {"近接道路-道路名", 41}};
    for (const auto& [item, v] : texts2) put(item, str(v));
    putFigure("近接道路-道路までの直線距離", figure(12), "#,###.#");
    const std::pair<const char*, int> texts3[] = {{"上水道", 14},    {"下水道", 15},      {"都市ガス", 16},
                                                  {"交通-幹線", 9},  {"交通-駅名", 10},   {"交通-駅方位", 42},
                                                  {"鉄道駅近接区分", 44}};
    for (const auto& [item, v] : texts3) put(item, str(v));
    // Station distances are kept in metres: choice 0 prints them in kilometres.
    auto station = [&](const char* item, const print::reportText::Figure& value, double choice) {
        // 1500 becomes 1.5, and the entered mark passes through the division unchanged. Choices 2
        // and 3 print a word and ignore the distance; a choice outside 0 to 3 puts nothing.
        if (choice == 0) putFigure(item, {value.value / 1000, value.entered}, "#,###.#");
        else if (choice == 1) putFigure(item, value, "#,###.#");
        else if (choice == 2) put(item, "近接");
        else if (choice == 3) put(item, "接面");
    };
    // The straight and road distances have separate choices, so one can print in kilometres while
    // the other prints as a word.
    station("交通-駅直線距離", figure(13), num(2, 11));
    station("交通-駅道路距離", figure(3), num(2, 1));
    put("交通-バス停", str(11));
    put("交通-バス停方位", str(43));
    put("バス停留所近接区分", str(45));
    // putDistance takes the choice before the figure, the reverse of station.
    putDistance("交通-バス停直線距離", num(2, 7), figure(14));
    putDistance("交通-バス停道路距離", num(2, 3), figure(4));
    put("主要道路種類", str(46));
    put("主要道路名", str(47));
    put("主要道路近接区分", str(48));
    putDistance("主要道路直線距離", num(2, 9), figure(15));
    putDistance("主要道路道路距離", num(2, 13), figure(16));
    put("集落接近性", str(49));
    putDistance("集落-直線距離", num(2, 15), figure(17));
    putDistance("集落-道路距離", num(2, 17), figure(18));

    const std::string areaClass = str(21);
    // The stored class is the fallback: a word not listed below prints as it stands, and an empty
    // one stays empty. Both 未線引 and 非線引 print as 非線引都市計画区域.
    std::string printed = areaClass;
    if (areaClass == "市街化") printed = "市街化区域";
    else if (areaClass == "市街化調整") printed = "市街化調整区域";
    else if (areaClass == "未線引" || areaClass == "非線引") printed = "非線引都市計画区域";
    else if (areaClass == "都市計画区域外") printed = "都市計画区域外";
    else if (areaClass == "準都計" || areaClass == "準都市計画区域") printed = "準都市計画区域";
    put("行政-区域区分", printed);
    put("行政-用途地域", str(22));
    put("行政-森林法", str(50));
    put("行政-自然公園法", str(51));
    put("行政-防火地域", str(23));
    putFigure("行政-建蔽率-指定", figure(6), "#,###");
    putFigure("行政-建蔽率-基準", figure(19), "#,###");
    putFigure("行政-容積率-指定", figure(7), "#,###");
    putFigure("行政-容積率-基準", figure(8), "#,###");
    put("行政-自然環境等", str(52));
    // Trimming comes after the join, so any trailing blanks of the first text stay in front of the
    // line break.
    put("行政-地域地区", rtrim(pv.text({1, 24}) + "\r\n" + pv.text({1, 25})));
}
